// What every COM object of the library shares: its reference count, which
// ends it at the last Release, and the answer to QueryInterface for the
// interfaces it names.
#pragma once

#include <windows.h>

template <typename Interface>
class CountedObject : public Interface {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (AnswersTo(id)) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++references_); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        LONG left = --references_;
        if (left == 0)
            delete this;
        return ULONG(left);
    }

protected:
    CountedObject() = default;
    virtual ~CountedObject() = default;
    CountedObject(const CountedObject&) = delete;
    CountedObject& operator=(const CountedObject&) = delete;

    // Whether the object is (also) the interface of this id.
    virtual bool AnswersTo(REFIID id) const = 0;

private:
    LONG references_ = 1;
};
