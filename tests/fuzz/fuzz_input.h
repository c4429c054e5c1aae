// Reading a fuzz input as a stream of small values. Past the end every read
// answers zero, so any input decodes to some run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <memory>
#include <string>

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool Empty() const { return position_ >= size_; }

    std::uint8_t Byte() { return position_ < size_ ? data_[position_++] : 0; }

    template <typename Value>
    Value Raw()
    {
        Value value{};
        std::size_t count = size_ - position_ < sizeof value ? size_ - position_ : sizeof value;
        std::memcpy(&value, data_ + position_, count);
        position_ += count;
        return value;
    }

    // The bytes up to the next zero byte (consumed) or the end.
    std::string String()
    {
        std::string text;
        while (position_ < size_ && data_[position_] != 0)
            text.push_back(char(data_[position_++]));
        if (position_ < size_)
            ++position_;
        return text;
    }

    // Whatever is left, as one string cut at its first zero.
    std::string Rest()
    {
        std::string text;
        while (position_ < size_ && data_[position_] != 0)
            text.push_back(char(data_[position_++]));
        position_ = size_;
        return text;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

// A heap block of exactly `size` characters, so that the address sanitizer
// reports any access past it.
template <typename Char = char>
std::unique_ptr<Char[]> ExactBlock(std::size_t size)
{
    return std::unique_ptr<Char[]>(new Char[size]);
}

// A copy of `text` with its zero in a block of exactly that size.
template <typename Char>
std::unique_ptr<Char[]> ExactString(const std::basic_string<Char>& text)
{
    auto block = ExactBlock<Char>(text.size() + 1);
    std::memcpy(block.get(), text.c_str(), (text.size() + 1) * sizeof(Char));
    return block;
}

// A broken invariant is a finding: say which and stop the run.
#define FUZZ_CHECK(condition)                                                          \
    do {                                                                               \
        if (!(condition)) {                                                            \
            std::fprintf(stderr, "%s:%d: broken invariant: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                              \
        }                                                                              \
    } while (0)
