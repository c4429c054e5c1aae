// Enumerating a range of cells without holding them.
#include "selected_cells.h"
#include "counted_object.h"
#include "platform.h"
#include "range_cells.h"
#include "../table/lookup.h"

#include <algorithm>
#include <new>

int UsableColumns(const TableState* table)
{
    // The column count can exceed what the width array holds, so the smaller of the two bounds
    // every column handed to a reader.
    return std::min(table->columnCount, table->columnCapacity);
}

CellRange ReadableCells(const TableState* table, const CellRange& range)
{
    return Within(range, table->rowCount, UsableColumns(table));
}

namespace {

class SelectedCells final : public CountedObject<IEnumVARIANT> {
public:
    SelectedCells(HWND window, const TableState* record, const CellRange& range, CellObjectMaker makeCell,
                  long long position)
        : window_(window), record_(record), range_(range), makeCell_(makeCell), position_(position)
    {
    }

    // IEnumVARIANT
    HRESULT STDMETHODCALLTYPE Next(ULONG wanted, VARIANT* cells, ULONG* fetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
    HRESULT STDMETHODCALLTYPE Reset() override
    {
        position_ = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** copy) override
    {
        // The copy starts at this enumerator's position with its own reference, owned by the
        // caller; afterwards the two walk independently.
        if (!copy)
            return E_POINTER;
        *copy = new (std::nothrow) SelectedCells(window_, record_, range_, makeCell_, position_);
        return *copy ? S_OK : E_OUTOFMEMORY;
    }

private:
    bool AnswersTo(REFIID id) const override
    {
        return IsEqualGUID(id, EnumVariantInterfaceId) || IsEqualGUID(id, UnknownInterfaceId);
    }

    // The window handle is the only way back to the table. The record found must be the one this
    // object was made for, so a handle that now belongs to another table gives null, as does a
    // dying table.
    TableState* LiveTable() const
    {
        TableState* table = TableOfWindow(window_);
        return table == record_ && !TableDead(table) ? table : nullptr;
    }

    HWND window_;
    const TableState* record_;  // compared with the window's record, never read through
    CellRange range_;
    CellObjectMaker makeCell_;
    long long position_;  // cells fetched or skipped since the start
};

HRESULT SelectedCells::Next(ULONG wanted, VARIANT* cells, ULONG* fetched)
{
    // Cleared before the first return, so the caller reads 0 after any failure.
    if (fetched)
        *fetched = 0;
    if (wanted == 0)
        return S_OK;
    if (!cells)
        return E_POINTER;
    TableState* table = LiveTable();
    if (!table)
        return CO_E_OBJNOTCONNECTED;
    // The cells still in the table, in the order the positions number.
    CellRange walked = ReadableCells(table, range_);
    // Counted anew on each call, since the table may have shrunk since the last one.
    long long count = CellCount(walked);
    const long long start = position_;
    ULONG given = 0;
    while (given < wanted && position_ < count) {
        CellPlace place = CellAt(walked, position_);
        IDispatch* cell = makeCell_(table, place.row, place.column);
        if (!cell) {
            // Nothing half-given: the cells made so far go back.
            while (given > 0) {
                // The index falls before it is used, so this walks back from the last filled slot;
                // VT_EMPTY keeps the caller from releasing the cell again.
                cells[--given].pdispVal->Release();
                cells[given].vt = VT_EMPTY;
            }
            // The failed call leaves the position where it was, so a retry fetches the same cells.
            position_ = start;
            return E_OUTOFMEMORY;
        }
        cells[given].vt = VT_DISPATCH;
        cells[given].pdispVal = cell;
        ++given;
        ++position_;
    }
    if (fetched)
        *fetched = given;
    // With 5 cells, position 3 and 4 wanted, two are given, the position becomes 5 and the answer
    // is S_FALSE.
    return given == wanted ? S_OK : S_FALSE;
}

HRESULT SelectedCells::Skip(ULONG count)
{
    TableState* table = LiveTable();
    if (!table)
        return CO_E_OBJNOTCONNECTED;
    // The position can lie beyond the count after the table shrank; without the 0 it would move
    // backwards.
    long long left = std::max(0LL, CellCount(ReadableCells(table, range_)) - position_);
    position_ += std::min<long long>(count, left);
    return count <= left ? S_OK : S_FALSE;
}

}  // namespace

IEnumVARIANT* NewSelectedCells(TableState* table, const CellRange& range, CellObjectMaker makeCell)
{
    return new (std::nothrow) SelectedCells(table->window, table, range, makeCell, 0);
}
