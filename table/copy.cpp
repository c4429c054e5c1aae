// Copying cells to the clipboard. Each cell is asked of the parent without a
// device context, for the text alone, with the record's text at its own
// buffer; the parent's pointer is put back when the copy ends.
#include "copy.h"
#include "answer_text.h"
#include "copy_text.h"
#include "lookup.h"
#include "notify.h"
#include "options.h"
#include "selection.h"
#include "../edit/clipboard.h"

#include <cstring>
#include <functional>
#include <iterator>
#include <string>

namespace {

// The length of the cell text the parent answered: within the record's own
// buffer no further than its end; elsewhere (a buffer of the parent's) as
// painting measures it, with lstrlenA or lstrlenW, which also survive a
// pointer the parent left dangling.
size_t SystemLength(const char* text)
{
    return size_t(lstrlenA(text));
}

size_t SystemLength(const char16_t* text)
{
    return size_t(lstrlenW(reinterpret_cast<const WCHAR*>(text)));
}

template <typename Answer>
size_t AnsweredLength(Answer& record)
{
    using Unit = AnswerUnit<Answer>;
    const Unit* text = AnswerTextOf(record);
    if (!text)
        return 0;
    const Unit* buffer = AnswerBufferOf(record);
    const Unit* bufferEnd = buffer + std::size(record.textBuffer);
    if (text >= buffer && text < bufferEnd) {
        const Unit* zero = std::char_traits<Unit>::find(text, size_t(bufferEnd - text), Unit());
        return size_t((zero ? zero : bufferEnd) - text);
    }
    return SystemLength(text);
}

// Told after each row that is complete in the text, with that row; answers
// as a progress function does: 1 cancels, 2 stops there, other goes on. An
// empty one is never asked.
using RowProgress = std::function<int(int row)>;

// Asks for the cells row by row and collects their text from the record the
// parent answers in. TBC_COPIED or TBC_STOPPED (by the progress) when the
// text is complete; 0 when the parent destroyed the table or removed cells of
// the range; else the failure.
template <typename Answer>
int CollectCells(TableState* table, const CellRange& range, const RowProgress& progress, Answer& answer,
                 CopiedText<AnswerUnit<Answer>>& text)
{
    static constexpr AnswerUnit<Answer> empty[1] = {};
    for (int row = range.firstRow; row <= range.lastRow; ++row) {
        if (!text.StartRow())
            return TBC_TOOLARGE;
        for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
            // The parent may remove rows or columns while it answers: cells
            // that are gone are never asked for, and the copy is no copy.
            if (row >= table->rowCount || range.lastColumn >= table->columnCount)
                return 0;
            PresetTextRequest(table, row, column);
            if (!SendNotification(table, TBN_GETCELL))
                return 0;
            if (!text.AddCell(answer.text ? AnswerTextOf(answer) : empty, AnsweredLength(answer)))
                return TBC_TOOLARGE;
        }
        if (!progress)
            continue;
        int answered = progress(row);
        if (TableDead(table))
            return 0;
        if (answered == 1)
            return TBC_CANCELLED;
        if (answered == 2)
            return TBC_STOPPED;
    }
    return TBC_COPIED;
}

bool PlaceOnClipboard(HWND owner, const std::string& text)
{
    return PlaceTextOnClipboard(owner, text.data(), text.size());
}

bool PlaceOnClipboard(HWND owner, const std::u16string& text)
{
    return PlaceTextOnClipboard(owner, reinterpret_cast<const WCHAR*>(text.data()), text.size());
}

// The clipboard changes only when every cell asked for is in the text, in
// the form of the table: CF_TEXT for an ANSI table, CF_UNICODETEXT for a
// Unicode one; the system offers the other form from it. The limit counts
// the bytes of the text in its form. Where the parent points the record's
// text during the copy belongs to the cell it answers; afterwards text points
// where it did before, so a parent that keeps it at a buffer of its own (to
// take the text of an ended edit, say) finds it there.
int CopyRange(TableState* table, const CellRange& range, const RowProgress& progress)
{
    return WithAnswerRecord(table, [&](auto& answer) {
        CopiedText<AnswerUnit<std::remove_reference_t<decltype(answer)>>> text(TBC_MAXTEXT);
        auto* parentText = answer.text;
        int result = CollectCells(table, range, progress, answer, text);
        answer.text = parentText;
        if (result != TBC_COPIED && result != TBC_STOPPED)
            return result;
        if (!PlaceOnClipboard(table->window, text.text()))
            return TBC_NOCLIPBOARD;
        return result;
    });
}

// -1 stands for the last index; anything else must lie within 0..count-1 and
// not before `first`.
bool ResolveLast(int first, int& last, int count)
{
    if (last == -1)
        last = count - 1;
    return first >= 0 && first <= last && last < count;
}

// The cells the copy keys copy without the selection: the current cell, or
// the current row in row-select mode; empty without a current cell.
CellRange CurrentCellRange(const TableState* table)
{
    if (table->rowCount <= 0 || table->columnCount <= 0 || table->currentRow < 0)
        return {};
    CellRange range = {table->currentColumn, table->currentRow, table->currentColumn, table->currentRow};
    if (table->rowSelect) {
        range.firstColumn = 0;
        range.lastColumn = table->columnCount - 1;
    }
    if (range.firstColumn < 0 || range.lastColumn >= table->columnCount || range.lastRow >= table->rowCount)
        return {};
    return range;
}

// Whether Escape is the next key press waiting in this thread's input queue.
// It is taken out, so it ends the copy and reaches no window; every other
// message stays where it is: the look is limited to the input queue and to
// key presses, and dispatches nothing.
bool TakeEscape()
{
    constexpr UINT look = PM_NOYIELD | PM_QS_INPUT;
    MSG message;
    if (!PeekMessageA(&message, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE | look) ||
        message.wParam != VK_ESCAPE)
        return false;
    PeekMessageA(&message, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE | look);
    return true;
}

void PresetCopyReport(const CellRange& range)
{
    CellRecord& record = g_cellRecord;
    record.rect = {range.firstColumn, range.firstRow, range.lastColumn, range.lastRow};
    record.flags = 0;
}

// TBN_COPYPROGRESS after a row of a copy by key; the parent answers in flags
// as a progress function does, and Escape pressed meanwhile cancels.
int ReportCopiedRow(TableState* table, const CellRange& range, int row)
{
    CellRecord& record = g_cellRecord;
    PresetCopyReport(range);
    record.param1 = row - range.firstRow + 1;
    record.param2 = range.lastRow - range.firstRow + 1;
    record.row = row;
    record.column = range.lastColumn;
    if (!SendNotification(table, TBN_COPYPROGRESS))
        return 0;
    if (record.flags == TBCP_CANCEL || record.flags == TBCP_STOP)
        return record.flags;
    return TakeEscape() ? TBCP_CANCEL : 0;
}

// The last TBN_COPYPROGRESS of a copy by key, so the parent can tell the
// user what came of it.
void ReportCopyResult(TableState* table, const CellRange& range, int result, int rowsDone)
{
    CellRecord& record = g_cellRecord;
    PresetCopyReport(range);
    record.flags = TBCP_RESULT;
    record.param1 = result;
    record.param2 = rowsDone;
    SendNotification(table, TBN_COPYPROGRESS);
}

}  // namespace

LRESULT SetCopyMode(TableState* table, WPARAM on)
{
    return table->copyMode = ExactlyOneFlag(on);
}

bool IsCopyKey(WPARAM key)
{
    if (key != 'C' && key != VK_INSERT)
        return false;
    return GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_MENU) >= 0;
}

void CopyByKey(TableState* table)
{
    if (!SelectionOn(table)) {
        CellRange range = CurrentCellRange(table);
        if (!range.empty())
            CopyRange(table, range, nullptr);
        return;
    }
    CellRange range = SyncSelection(table);
    if (range.empty())
        return;
    int rowsDone = 0;
    int result = CopyRange(table, range, [&](int row) {
        rowsDone = row - range.firstRow + 1;
        return ReportCopiedRow(table, range, row);
    });
    if (!TableDead(table))
        ReportCopyResult(table, range, result, rowsDone);
}

extern "C" int WINAPI TB_CopyCells(HWND window, int firstColumn, int firstRow, int lastColumn, int lastRow,
                                   BestFitProgressProc progress)
{
    TableState* table = TableOfWindow(window);
    if (!table)
        return 0;
    RunningHandler<TableState> running(table);
    CellRange range = {firstColumn, firstRow, lastColumn, lastRow};
    if (!ResolveLast(range.firstColumn, range.lastColumn, table->columnCount) ||
        !ResolveLast(range.firstRow, range.lastRow, table->rowCount))
        return 0;
    RowProgress reportRow;
    if (progress)
        reportRow = [&](int row) { return progress(row + 1, range.lastRow + 1); };
    return CopyRange(table, range, reportRow);
}
