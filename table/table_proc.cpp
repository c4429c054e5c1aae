// The table window procedure: finds the table's state and routes each message.
#include "dragdrop.h"
#include "draw.h"
#include "copy.h"
#include "../edit/incell.h"
#include "keyboard.h"
#include "lifecycle.h"
#include "lookup.h"
#include "messages.h"
#include "mouse.h"
#include "notify.h"
#include "options.h"
#include "paint.h"
#include "readers.h"
#include "scrolling.h"
#include "selection.h"
#include "wheel.h"

// Each message for a table enters at TableProc, which finds the state behind the window, keeps it
// alive for the length of the call, offers the message to the hook when one is on, and then hands
// it to RouteMessage. There one switch answers plain queries and simple settings straight from the
// record and gives the rest to handlers, all working on that same record. Without a state only
// WM_NCCREATE does table work; other messages take the default course. Handlers may be re-entered,
// as a parent can send the table messages while it is being notified.
template <typename Field>
static LRESULT Store(Field& field, Field value)
{
    // Both arguments must deduce the same Field, so callers cast to the field's exact type:
    // int(wParam) for columnLines, HWND(wParam) for notifyWindow. A bare wParam would not compile
    // for either.
    field = value;
    // The answer is the value just stored, not the previous one. The cast takes handles and
    // colours as well as ints.
    return LRESULT(field);
}

static LRESULT RouteMessage(TableState* table, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // Window life
    case WM_CREATE:            return OnCreate(table, window);
    case WM_SIZE:              return OnSize(table);
    case WM_WINDOWPOSCHANGING: return OnWindowPosChanging(table, reinterpret_cast<WINDOWPOS*>(lParam));
    case WM_SETFONT:           return OnSetFont(table, HFONT(wParam));
    case WM_GETFONT:
    // 0 means no font was set, which WM_GETFONT callers read as the system font.
    case TBM_GETFONT:          return LRESULT(table->font);
    case WM_SETFOCUS:          return OnSetFocus(table, HWND(wParam), wParam, lParam);
    case WM_KILLFOCUS:         return OnKillFocus(table, HWND(wParam));
    case WM_MOUSEACTIVATE:     return OnMouseActivate(table, wParam, lParam);
    case WM_GETDLGCODE:        return OnGetDlgCode(wParam);
    case WM_DESTROY:           return OnDestroy(table);
    case WM_NCDESTROY:         return OnNcDestroy(table, window);
    case WM_PAINT:             return OnPaint(table);
    case WM_GETOBJECT:         return Readers().answerObject(table, wParam, lParam);
    // The column -1 stands for the whole row. Rows travel in lParam and columns in wParam:
    // TBM_REDRAWCELL with wParam 2 and lParam 5 becomes RedrawRow(table, 5, 2), and with wParam -1
    // it does the same as TBM_REDRAWROW.
    case TBM_REDRAWROW:        return RedrawRow(table, int(lParam), -1);
    case TBM_REDRAWCELL:       return RedrawRow(table, int(lParam), int(wParam));
    case TBM_DRAWRAISED:       return DrawTableFrame(table, HDC(wParam), reinterpret_cast<const RECT*>(lParam), true);
    case TBM_DRAWSUNKEN:       return DrawTableFrame(table, HDC(wParam), reinterpret_cast<const RECT*>(lParam), false);

    // Keyboard and scroll bars
    case WM_KEYDOWN:           return OnKeyDown(table, wParam, lParam);
    case WM_CHAR:              return OnChar(table, wParam, lParam);
    case WM_VSCROLL:           return OnVerticalScroll(table, wParam);
    case WM_HSCROLL:           return OnHorizontalScroll(table, wParam);
    case WM_MOUSEWHEEL:        return OnMouseWheel(table, wParam, lParam);
    case WM_MOUSEHWHEEL:       return OnMouseTilt(table, wParam, lParam);

    // Mouse
    case WM_MOUSEMOVE:         return OnMouseMove(table, wParam, lParam);
    case WM_LBUTTONDOWN:       return OnLeftButtonDown(table, wParam, lParam);
    case WM_LBUTTONUP:         return OnButtonUp(table, TBN_LBUTTON, lParam);
    case WM_LBUTTONDBLCLK:     return OnLeftDoubleClick(table, lParam);
    case WM_RBUTTONDOWN:       return OnRightButtonDown(table, lParam);
    case WM_RBUTTONUP:         return OnButtonUp(table, TBN_RBUTTON, lParam);
    // The timer's id is not looked at here, so another timer set on the table's window would run
    // this handler too.
    case WM_TIMER:             return OnTrackTimer(table);

    // Structure and current cell
    case TBM_SETROWCOUNT:      return SetRowCount(table, int(lParam));
    case TBM_ADDROWS:          return AddRows(table, int(lParam));
    // The cast to unsigned turns -1 into 4294967295, far past MaxColumnCapacity, so a handler can
    // refuse negative and too large values with one upper bound.
    case TBM_SETCOLCOUNT:      return SetColumnCount(table, unsigned(wParam));
    case TBM_SETCOLWIDTH:      return SetColumnWidth(table, unsigned(wParam), int(lParam));
    case TBM_GETCOLWIDTH:      return GetColumnWidth(table, unsigned(wParam));
    case TBM_SETCOLWIDTHCHARS: return SetColumnWidthChars(table, unsigned(wParam), int(lParam));
    case TBM_SETCOLCAPACITY:   return SetColumnCapacity(table, unsigned(wParam));
    case TBM_SETCURROW:        return SetCurrentRow(table, int(lParam));
    case TBM_SETCURCOL:        return SetCurrentColumn(table, int(wParam));
    case TBM_SETTOPROW:        return SetTopRow(table, int(lParam));
    case TBM_HIDECURROW:       return HideCurrentRow(table);
    case TBM_GETCELLRECT:      return GetCellRect(table, reinterpret_cast<CellGeometry*>(lParam));
    // The message, not the table's Unicode setting, decides how the text is read; the wrapper type
    // carries that choice into the shared GetTextWidth.
    case TBM_GETTEXTWIDTH:     return GetTextWidth(table, NarrowText(reinterpret_cast<const char*>(lParam)));
    case TBM_GETTEXTWIDTHW:    return GetTextWidth(table, WideText(reinterpret_cast<const WCHAR*>(lParam)));
    case TBM_ATTACHHEADING:    return AttachHeading(table, wParam, HWND(lParam));
    // WM_USER itself is one message here, and wParam picks the query.
    case WM_USER:              return AnswerQuery(table, wParam);

    // Simple queries
    case TBM_GETCURROW:        return table->rowCount ? table->currentRow : -1;
    // The count is tested first because a table without columns may still hold 0 in currentColumn,
    // which would pass for a real column; the answer is then -1. TBM_GETCURROW does the same with
    // the rows.
    case TBM_GETCURCOL:        return table->columnCount ? table->currentColumn : -1;
    case TBM_GETROWCOUNT:      return table->rowCount;
    case TBM_GETCOLCOUNT:      return table->columnCount;
    case TBM_GETTOPROW:        return table->topRow;
    case TBM_GETVISIBLEROWS:   return table->visibleRows;
    // Any wParam but 0 gives the row heading.
    case TBM_GETHEADING:       return LRESULT(wParam == 0 ? table->columnHeading : table->rowHeading);
    case TBM_GETHITX:          return table->hitX;
    case TBM_GETHITY:          return table->hitY;
    case TBM_GETEDITWINDOW:
    case TBM_GETEDIT:          return LRESULT(table->editWindow);
    case TBM_GETCELLRECORD:    return LRESULT(PublishedCellRecord(table));
    case TBM_GETAVECHARWIDTH:  return MeasureAveCharWidth(table);
    // The DC goes out to the sender and nothing here releases it; the sender has to, with
    // ReleaseDC.
    case TBM_GETDC:            return LRESULT(GetTableDC(table));
    case TBM_GETROWHEIGHT:     return table->rowHeight;
    case TBM_SETNOTIFYWINDOW:  return LRESULT(Store(table->notifyWindow, HWND(wParam)));
    // The A and W pairs differ in the form of the sender's text; the system converts when the edit
    // window uses the other form. Without an edit window the send fails and answers 0.
    case TBM_GETEDITTEXT:      return SendMessageA(table->editWindow, WM_GETTEXT, wParam, lParam);
    case TBM_SETEDITTEXT:      return SendMessageA(table->editWindow, WM_SETTEXT, wParam, lParam);
    case TBM_GETEDITTEXTW:     return SendMessageW(table->editWindow, WM_GETTEXT, wParam, lParam);
    case TBM_SETEDITTEXTW:     return SendMessageW(table->editWindow, WM_SETTEXT, wParam, lParam);
    // The child's handle in lParam is dropped, so the handler has only the id and the notification
    // code packed in wParam.
    case WM_COMMAND:           return OnChildCommand(table, wParam);

    // Appearance and options
    case TBM_ENABLECOLRESIZE:  return EnableColumnResize(table, wParam);
    case TBM_SETROWSPACING:    return SetRowSpacing(table, int(wParam));
    case TBM_SETROWHEIGHT:     return SetRowHeightMessage(table, int(wParam));
    // Invalidating before the store works only because the painting comes later, when the new
    // value is in place. A paint at once would need the store first.
    case TBM_SETCOLLINES:      InvalidateTable(table); return Store(table->columnLines, int(wParam));
    case TBM_SETROWLINES:      InvalidateTable(table); return Store(table->rowLines, int(wParam));
    case TBM_SETHIGHLIGHT:
        InvalidateTable(table);
        // The row heading is marked along with the table; a table without one is fine, since
        // InvalidateWindow ignores 0.
        InvalidateWindow(table->rowHeading);
        return Store(table->highlightSelection, int(wParam));
    // Unlike the line and highlight settings above, this one and the stores after it ask for no
    // repaint.
    case TBM_SETROWSELECT:     return Store(table->rowSelect, int(wParam));
    case TBM_SETFRAMEWIDTH:    return Store(table->frameWidth, int(wParam));
    case TBM_SETDRAGSELECT:    return Store(table->dragSelect, int(wParam));
    case TBM_SETTHUMBTRACK:    return Store(table->thumbTrack, int(wParam));
    case TBM_SETFILLLAST:      return Store(table->fillLastColumn, NonzeroFlag(wParam));
    case TBM_ACCEPTDROPS:      return Store(table->acceptDrops, NonzeroFlag(wParam));

    // Drag and drop
    case MSG_DROPQUERY:
    case QueryDropObjectMessage: return table->acceptDrops;
    case DropObjectMessage:    return DropFilesAnswer;
    case WM_DROPFILES:         return OnDropFiles(table, HDROP(wParam));
    case TBM_SETCLEARMARGIN:   return Store(table->clearMargin, ExactlyOneFlag(wParam));
    case TBM_SETMULTILINE:     return Store(table->multiLine, ExactlyOneFlag(wParam));
    // A change counts from the next message on, as TableProc has already tested the flag for this
    // one. While the hook is on, the request to end it passes through the hook as well.
    case TBM_SETMESSAGEHOOK:   return Store(table->forwardMessages, ExactlyOneFlag(wParam));
    // The colour comes in lParam and no repaint is asked for, so it shows where the table is next
    // painted.
    case TBM_SETBKCOLOR:       return Store(table->backColor, COLORREF(lParam));
    case TBM_SETTEXTCOLOR:     return Store(table->textColor, COLORREF(lParam));
    case TBM_SETUNICODEFORMAT: return SetUnicodeFormat(table, wParam);
    case TBM_GETUNICODEFORMAT: return TableIsUnicode(table);
    case TBM_SETREDRAW:        return SetRedraw(table, wParam);
    case TBM_SETTEXTMARGIN:    return SetTextMargin(table, wParam);
    case TBM_SETLINEPEN:       return SetLinePen(table, wParam, HPEN(lParam));
    case TBM_SETPROPSCROLL:    return SetPropScroll(table, wParam);
    case TBM_SETHSCROLLLIMIT:  return SetHScrollLimit(table, wParam);
    case TBM_SETTRACKMODE:     return SetTrackMode(table, wParam);
    case TBM_SETSHADOWCOLOR:   return ReplacePen(&table->shadowPen, COLORREF(lParam));
    case TBM_SETLIGHTCOLOR:    return ReplacePen(&table->lightPen, COLORREF(lParam));

    // Copying to the clipboard
    case TBM_SETCOPYMODE:      return SetCopyMode(table, wParam);
    case TBM_GETCOPYMODE:      return table->copyMode;

    // Selecting a range
    case TBM_SETSELECTMODE:    return SetSelectMode(table, wParam);
    case TBM_GETSELECTMODE:    return SelectionOn(table);
    case TBM_GETSELECTION:     return GetSelection(table, reinterpret_cast<TableRange*>(lParam));
    case TBM_SETSELECTION:     return SetSelection(table, reinterpret_cast<const TableRange*>(lParam));
    }
    // Unicode tables come here too: their setting concerns the cell texts, not the form of the
    // default procedure.
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT TableProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    TableState* table = LookUpTable(window);
    // RouteMessage reads the record without a null test, so a window with no state must be turned
    // away here.
    if (!table)
        return message == WM_NCCREATE ? OnNcCreate(window) : DefWindowProcA(window, message, wParam, lParam);
    // The state outlives a WM_NCDESTROY that arrives while this message is
    // handled; the last handler to return frees it.
    RunningHandler<TableState> running(table);
    // The hook gets addresses and may rewrite the message and both parameters, so the routing
    // below acts on what it left. When it gives false the sender receives 0 and no handler runs.
    // This stands after the RunningHandler because the forwarding itself may end in the table's
    // destruction.
    if (table->forwardMessages && !ForwardMessage(table, &message, &wParam, &lParam))
        return 0;
    // The result is computed before running goes out of scope, so a handler can still read the
    // record after a parent has destroyed the window.
    return RouteMessage(table, window, message, wParam, lParam);
}
