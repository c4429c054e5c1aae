/*
 * TQ3220 table control library: public interface.
 *
 * Call TB_InitTable once with the application's instance, then create child
 * windows of the class "VORTQ3220". The table holds no cell data: it asks its
 * notification window (by default its parent) for every cell through
 * WM_COMMAND notifications that point at one shared CellRecord.
 *
 * Plain C: compiles as C89 to C17 and as C++98 to C++20. Resource scripts may
 * include it for the constants (the declarations are left out under
 * RC_INVOKED).
 */
#ifndef TQ3220_H
#define TQ3220_H

/* The version of this header and of the TQ3220.dll it came with; the DLL's
 * version resource and image version and the CMake package carry the same
 * numbers. TQ3220_VERSION is one number to compare: 10203 for 1.2.3. */
#define TQ3220_VERSION_MAJOR  1
#define TQ3220_VERSION_MINOR  0
#define TQ3220_VERSION_PATCH  0
#define TQ3220_VERSION        (TQ3220_VERSION_MAJOR * 10000 + TQ3220_VERSION_MINOR * 100 + TQ3220_VERSION_PATCH)

#include <windows.h>

/* Window classes */
#define TQ3220_CLASS      "VORTQ3220"
#define TQ3220_EDIT_CLASS "VOR_Edit"
/* The masked edit's wide form: a Unicode window class whose messages carry
 * UTF-16 strings (WM_SETTEXT, WM_GETTEXT and the TEM_ texts). */
#define TQ3220_EDIT_CLASSW L"VOR_EditW"

/* Styles of a VORTQ3220 window (low word) */
#define TBS_HEADING     0x0010  /* a heading strip, not a table */
#define TBS_3D          0x0020  /* heading strips: button-face colours and raised cells */
#define TBS_ROWHEADING  0x0040  /* with TBS_HEADING: a row heading strip */
#define TBS_UNICODE     0x0080  /* a table that is Unicode from its creation (TBM_SETUNICODEFORMAT) */

/* Table messages */
#define TBM_SETROWCOUNT        (WM_USER + 110)
#define TBM_SETCOLCOUNT        (WM_USER + 111)
#define TBM_SETCOLWIDTH        (WM_USER + 112)
#define TBM_SETCURROW          (WM_USER + 113)
#define TBM_SETCURCOL          (WM_USER + 114)
#define TBM_GETCURROW          (WM_USER + 115)
#define TBM_ENABLECOLRESIZE    (WM_USER + 116)
#define TBM_SETROWSPACING      (WM_USER + 118)
#define TBM_ATTACHHEADING      (WM_USER + 119)
#define TBM_GETCURCOL          (WM_USER + 127)
#define TBM_GETCOLWIDTH        (WM_USER + 128)
#define TBM_GETCELLRECT        (WM_USER + 130)
#define TBM_GETAVECHARWIDTH    (WM_USER + 131)
#define TBM_GETTEXTWIDTH       (WM_USER + 132)
#define TBM_GETROWCOUNT        (WM_USER + 133)
#define TBM_GETCOLCOUNT        (WM_USER + 134)
#define TBM_GETHEADING         (WM_USER + 135)
#define TBM_GETFONT            (WM_USER + 136)
#define TBM_SETCOLWIDTHCHARS   (WM_USER + 137)
#define TBM_GETDC              (WM_USER + 138)
#define TBM_SETCOLLINES        (WM_USER + 140)
#define TBM_GETCELLRECORD      (WM_USER + 141)
#define TBM_SETHIGHLIGHT       (WM_USER + 142)
#define TBM_SETROWLINES        (WM_USER + 143)
#define TBM_SETROWHEIGHT       (WM_USER + 144)
#define TBM_GETVISIBLEROWS     (WM_USER + 145)
#define TBM_SETROWSELECT       (WM_USER + 146)
#define TBM_SETFRAMEWIDTH      (WM_USER + 147)
#define TBM_SETDRAGSELECT      (WM_USER + 148)
#define TBM_SETTOPROW          (WM_USER + 149)
#define TBM_GETTOPROW          (WM_USER + 150)
#define TBM_SETREDRAW          (WM_USER + 151)
#define TBM_SETTEXTMARGIN      (WM_USER + 152)
#define TBM_SETLINEPEN         (WM_USER + 153)
#define TBM_GETROWHEIGHT       (WM_USER + 154)
#define TBM_SETFILLLAST        (WM_USER + 155)
#define TBM_ACCEPTDROPS        (WM_USER + 156)
#define TBM_REDRAWROW          (WM_USER + 157)
#define TBM_GETHITX            (WM_USER + 158)
#define TBM_GETHITY            (WM_USER + 159)
#define TBM_GETEDITWINDOW      (WM_USER + 160)
#define TBM_REDRAWCELL         (WM_USER + 161)
#define TBM_DRAWRAISED         (WM_USER + 162)
#define TBM_DRAWSUNKEN         (WM_USER + 163)
#define TBM_SETNOTIFYWINDOW    (WM_USER + 164)
#define TBM_ADDROWS            (WM_USER + 165)
#define TBM_SETBKCOLOR         (WM_USER + 166)
#define TBM_SETTEXTCOLOR       (WM_USER + 167)
#define TBM_SETPROPSCROLL      (WM_USER + 168)
#define TBM_SETCOLCAPACITY     (WM_USER + 169)
#define TBM_SETTHUMBTRACK      (WM_USER + 170)
#define TBM_SETHSCROLLLIMIT    (WM_USER + 171)
#define TBM_SETTRACKMODE       (WM_USER + 172)
#define TBM_HIDECURROW         (WM_USER + 173)
#define TBM_SETCLEARMARGIN     (WM_USER + 174)
#define TBM_SETMULTILINE       (WM_USER + 175)
#define TBM_SETSHADOWCOLOR     (WM_USER + 176)
#define TBM_SETLIGHTCOLOR      (WM_USER + 177)
#define TBM_SETMESSAGEHOOK     (WM_USER + 190)
#define TBM_GETEDIT            (WM_USER + 200)
#define TBM_GETEDITTEXT        (WM_USER + 201)
#define TBM_SETEDITTEXT        (WM_USER + 202)
#define TBM_SETCOPYMODE        (WM_USER + 203)  /* w = 1: Ctrl+C and Ctrl+Insert copy (below) */
#define TBM_GETCOPYMODE        (WM_USER + 204)
/* TBM_GETEDITTEXT and TBM_SETEDITTEXT with UTF-16 texts (w = buffer size in
 * UTF-16 units); the table's own edit of a Unicode table, VOR_EditW, answers
 * the units copied. */
#define TBM_GETEDITTEXTW       (WM_USER + 206)
#define TBM_SETEDITTEXTW       (WM_USER + 207)

/* A table is ANSI unless made Unicode, by the style TBS_UNICODE or by
 * TBM_SETUNICODEFORMAT with w nonzero (w = 0 makes it ANSI again), which
 * answers the format it replaced; TBM_GETUNICODEFORMAT answers the format
 * now (a heading's: that of its table): 1 Unicode, 0 ANSI. The
 * notifications of a Unicode table and of its headings come through the wide
 * record CellRecordW, whose address TBM_GETCELLRECORD then answers. The
 * values are those of the common controls' format messages; commctrl.h
 * gives its trackbar's format messages the same names and values, so an
 * application that includes it first keeps its definitions. */
#ifndef TBM_SETUNICODEFORMAT
#define TBM_SETUNICODEFORMAT   0x2005
#endif
#ifndef TBM_GETUNICODEFORMAT
#define TBM_GETUNICODEFORMAT   0x2006
#endif

/* Wide forms of the text messages (see TBM_SETUNICODEFORMAT above) */
#define TBM_GETTEXTWIDTHW      (WM_USER + 205)  /* l = WCHAR* text; its width in the table's font */

/* Sent by a drag to the window under the pointer: a table answers whether it
 * accepts drops (TBM_ACCEPTDROPS). */
#define MSG_DROPQUERY  0x0069

/* Sub-codes of the WM_USER query message (in wParam) */
#define TBQ_LINK           101  /* lParam: HeadingLink* to attach a heading, 0 to detach */
#define TBQ_GETSTATE       102  /* address of the table's state record */
#define TBQ_GETCELLRECORD  103  /* address of the CellRecord (CellRecordW for a Unicode table) */
#define TBQ_ISTABLE        104  /* 1 from a table */
#define TBQ_ACCEPTSDROPS   105  /* the table's drop acceptance flag */

/* Notification codes: high word of wParam of WM_COMMAND to the notification window */
/* TBN_GETCELL also comes when nothing is painted: from TB_BestFit,
 * TB_CopyCells, the copy keys, and when a screen reader asks for a cell's or
 * heading caption's name. Such a request has an empty rect (all zero) and
 * param1 0 (row heading captions: 1). TB_BestFit's has a device context to
 * measure with; a copy's and a screen reader's have hdc 0. A screen reader's
 * never goes through the cell text cache (param2 0). A parent that draws
 * cells itself draws nothing then; the text it writes is what is measured,
 * copied or said. */
#define TBN_GETCELL         1144
#define TBN_ROWCHANGED      1145
#define TBN_COLCHANGED      1146
#define TBN_KEY             1148
#define TBN_LBUTTON         1150
#define TBN_RBUTTON         1151
#define TBN_DBLCLK          1152
#define TBN_ENTER           1153
#define TBN_CLICKCURRENT    1154
#define TBN_SETFOCUS        1155
#define TBN_KILLFOCUS       1156
#define TBN_SELCHANGED      1157
#define TBN_DROP            1158
#define TBN_BEGINRESIZE     1159
#define TBN_COMMAND         1160
#define TBN_TOPROWCHANGED   1161
#define TBN_LEFTCOLCHANGED  1162
#define TBN_ENDRESIZE       1163
#define TBN_PASTEND         1164
#define TBN_PASTSTART       1165
#define TBN_RESIZING        1166
#define TBN_TRACK           1167
#define TBN_KEYDOWN         1168
#define TBN_EDITKEY         1174
#define TBN_EDITCHANGE      1175
#define TBN_EDITEND         1176
#define TBN_EDITSTART       1177
#define TBN_MESSAGE         1216

/* CellRecord.flags bits of a TBN_GETCELL answer */
#define TBF_RAISED     0x0001
#define TBF_SUNKEN     0x0002
#define TBF_CHECKED    0x0004
#define TBF_UNCHECKED  0x0008

/* Edit control messages */
#define TEM_SETPROMPT     (WM_USER + 100)
#define TEM_GETPROMPT     (WM_USER + 101)
#define TEM_GETMASK       (WM_USER + 102)
#define TEM_SETMASK       (WM_USER + 103)
#define TEM_GETEXITKEY    (WM_USER + 104)
#define TEM_SETMARGIN     (WM_USER + 105)
#define TEM_SETTEXTCOLOR  (WM_USER + 106)
#define TEM_SETBKCOLOR    (WM_USER + 107)

/* Edit control notifications (high word of wParam of WM_COMMAND) */
#define TEN_EXITKEY    100
#define TEN_SETFOCUS   256
#define TEN_KILLFOCUS  512
#define TEN_CHANGE     768

/* Edit exit keys (TEM_GETEXITKEY) */
#define TEK_RETURN    1
#define TEK_TAB       2
#define TEK_BACKTAB   3
#define TEK_UP        4
#define TEK_DOWN      5
#define TEK_PAGEUP    6
#define TEK_PAGEDOWN  7
#define TEK_ESCAPE    8
#define TEK_F1        11
#define TEK_F2        12
#define TEK_F3        13
#define TEK_F4        14
#define TEK_F5        15
#define TEK_F6        16
#define TEK_F7        17
#define TEK_F8        18
#define TEK_F9        19

/* Edit control styles */
#define TES_WANTRETURN     0x0100
#define TES_WANTTAB        0x0200
#define TES_SELECTONFOCUS  0x0400

#ifndef RC_INVOKED

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Functions are imported from TQ3220.dll; the library's own build defines
 * TQ3220_API empty. */
#ifndef TQ3220_API
#define TQ3220_API DECLSPEC_IMPORT
#endif

/* TQ3220_LAYOUT(condition) checks a record's layout when the header is
 * compiled: with the language's static assertion where it has one (C11, and
 * C++11 or Microsoft's compiler from Visual C++ 2010 on, whose __cplusplus
 * stays 199711L without /Zc:__cplusplus), elsewhere with an array type whose
 * size turns negative when the condition fails. */
#if defined(__cplusplus) && (__cplusplus >= 201103L || (defined(_MSC_VER) && _MSC_VER >= 1600))
#define TQ3220_LAYOUT(condition) static_assert(condition, "TQ3220 record layout: " #condition)
#elif !defined(__cplusplus) && defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#define TQ3220_LAYOUT(condition) _Static_assert(condition, "TQ3220 record layout: " #condition)
#else
#define TQ3220_LAYOUT_NAME(line) TQ3220_LAYOUT_JOIN(tq3220_layout_, line)
#define TQ3220_LAYOUT_JOIN(prefix, line) prefix##line
#define TQ3220_LAYOUT(condition) typedef char TQ3220_LAYOUT_NAME(__LINE__)[(condition) ? 1 : -1]
#endif

/*
 * The one notification record of the process. Its address comes from
 * TBM_GETCELLRECORD; its contents are valid only during a notification.
 * The byte layout is fixed for each architecture: on x86 every field is 32
 * bits; on x64 the fields that carry an address, a handle or a message's
 * wParam and lParam (param1, param2, text, bitmap, hdc) are 64 bits.
 */
typedef struct CellRecord {
    int code;          /* TBN_ code; for TBN_MESSAGE the window message */
    INT_PTR param1;    /* TBN_MESSAGE: wParam; TBN_DROP: the drag's value or the number of files */
    INT_PTR param2;    /* TBN_MESSAGE: lParam; TBN_DROP: the address of the strings */
    int column;
    int row;
    COLORREF textColor;
    COLORREF backColor;
    int alignment;     /* 0 left, 2 right, 6 centred */
    char* text;        /* cell text; points at textBuffer unless repointed */
    int flags;         /* TBF_ bits */
    HBITMAP bitmap;
    int ownerDrawn;
    HDC hdc;
    RECT rect;
    int hitX;
    int hitY;
    char textBuffer[1028];
} CellRecord;

TQ3220_LAYOUT(offsetof(CellRecord, code) == 0);
#if defined(_WIN64)
TQ3220_LAYOUT(offsetof(CellRecord, param1) == 8);
TQ3220_LAYOUT(offsetof(CellRecord, param2) == 16);
TQ3220_LAYOUT(offsetof(CellRecord, column) == 24);
TQ3220_LAYOUT(offsetof(CellRecord, row) == 28);
TQ3220_LAYOUT(offsetof(CellRecord, textColor) == 32);
TQ3220_LAYOUT(offsetof(CellRecord, backColor) == 36);
TQ3220_LAYOUT(offsetof(CellRecord, alignment) == 40);
TQ3220_LAYOUT(offsetof(CellRecord, text) == 48);
TQ3220_LAYOUT(offsetof(CellRecord, flags) == 56);
TQ3220_LAYOUT(offsetof(CellRecord, bitmap) == 64);
TQ3220_LAYOUT(offsetof(CellRecord, ownerDrawn) == 72);
TQ3220_LAYOUT(offsetof(CellRecord, hdc) == 80);
TQ3220_LAYOUT(offsetof(CellRecord, rect) == 88);
TQ3220_LAYOUT(offsetof(CellRecord, hitX) == 104);
TQ3220_LAYOUT(offsetof(CellRecord, hitY) == 108);
TQ3220_LAYOUT(offsetof(CellRecord, textBuffer) == 112);
TQ3220_LAYOUT(sizeof(CellRecord) == 1144);
#else
TQ3220_LAYOUT(offsetof(CellRecord, param1) == 4);
TQ3220_LAYOUT(offsetof(CellRecord, param2) == 8);
TQ3220_LAYOUT(offsetof(CellRecord, column) == 12);
TQ3220_LAYOUT(offsetof(CellRecord, row) == 16);
TQ3220_LAYOUT(offsetof(CellRecord, textColor) == 20);
TQ3220_LAYOUT(offsetof(CellRecord, backColor) == 24);
TQ3220_LAYOUT(offsetof(CellRecord, alignment) == 28);
TQ3220_LAYOUT(offsetof(CellRecord, text) == 32);
TQ3220_LAYOUT(offsetof(CellRecord, flags) == 36);
TQ3220_LAYOUT(offsetof(CellRecord, bitmap) == 40);
TQ3220_LAYOUT(offsetof(CellRecord, ownerDrawn) == 44);
TQ3220_LAYOUT(offsetof(CellRecord, hdc) == 48);
TQ3220_LAYOUT(offsetof(CellRecord, rect) == 52);
TQ3220_LAYOUT(offsetof(CellRecord, hitX) == 68);
TQ3220_LAYOUT(offsetof(CellRecord, hitY) == 72);
TQ3220_LAYOUT(offsetof(CellRecord, textBuffer) == 76);
TQ3220_LAYOUT(sizeof(CellRecord) == 1104);
#endif

/*
 * The wide record of the process, beside the ANSI one: a Unicode table
 * (TBM_SETUNICODEFORMAT) and its headings notify through it, and
 * TBM_GETCELLRECORD of such a table answers its address. The fields are those
 * of CellRecord at the same offsets; text points at UTF-16 text and
 * textBuffer holds 1027 characters and the terminating zero.
 */
typedef struct CellRecordW {
    int code;
    INT_PTR param1;
    INT_PTR param2;
    int column;
    int row;
    COLORREF textColor;
    COLORREF backColor;
    int alignment;
    WCHAR* text;
    int flags;
    HBITMAP bitmap;
    int ownerDrawn;
    HDC hdc;
    RECT rect;
    int hitX;
    int hitY;
    WCHAR textBuffer[1028];
} CellRecordW;

TQ3220_LAYOUT(offsetof(CellRecordW, code) == offsetof(CellRecord, code));
TQ3220_LAYOUT(offsetof(CellRecordW, param1) == offsetof(CellRecord, param1));
TQ3220_LAYOUT(offsetof(CellRecordW, param2) == offsetof(CellRecord, param2));
TQ3220_LAYOUT(offsetof(CellRecordW, column) == offsetof(CellRecord, column));
TQ3220_LAYOUT(offsetof(CellRecordW, row) == offsetof(CellRecord, row));
TQ3220_LAYOUT(offsetof(CellRecordW, textColor) == offsetof(CellRecord, textColor));
TQ3220_LAYOUT(offsetof(CellRecordW, backColor) == offsetof(CellRecord, backColor));
TQ3220_LAYOUT(offsetof(CellRecordW, alignment) == offsetof(CellRecord, alignment));
TQ3220_LAYOUT(offsetof(CellRecordW, text) == offsetof(CellRecord, text));
TQ3220_LAYOUT(offsetof(CellRecordW, flags) == offsetof(CellRecord, flags));
TQ3220_LAYOUT(offsetof(CellRecordW, bitmap) == offsetof(CellRecord, bitmap));
TQ3220_LAYOUT(offsetof(CellRecordW, ownerDrawn) == offsetof(CellRecord, ownerDrawn));
TQ3220_LAYOUT(offsetof(CellRecordW, hdc) == offsetof(CellRecord, hdc));
TQ3220_LAYOUT(offsetof(CellRecordW, rect) == offsetof(CellRecord, rect));
TQ3220_LAYOUT(offsetof(CellRecordW, hitX) == offsetof(CellRecord, hitX));
TQ3220_LAYOUT(offsetof(CellRecordW, hitY) == offsetof(CellRecord, hitY));
TQ3220_LAYOUT(offsetof(CellRecordW, textBuffer) == offsetof(CellRecord, textBuffer));
#if defined(_WIN64)
TQ3220_LAYOUT(sizeof(CellRecordW) == 2168);
#else
TQ3220_LAYOUT(sizeof(CellRecordW) == 2132);
#endif

/* Filled by TBM_GETCELLRECT, in the table's client coordinates. Seven ints
 * on both architectures. */
typedef struct CellGeometry {
    int column;      /* in */
    int row;         /* in */
    int left;
    int top;
    int right;
    int bottom;
    int visibility;  /* 1 wholly left of the right edge, 2 reaches beyond it, 0 row not shown */
} CellGeometry;

TQ3220_LAYOUT(offsetof(CellGeometry, column) == 0);
TQ3220_LAYOUT(offsetof(CellGeometry, row) == 4);
TQ3220_LAYOUT(offsetof(CellGeometry, left) == 8);
TQ3220_LAYOUT(offsetof(CellGeometry, top) == 12);
TQ3220_LAYOUT(offsetof(CellGeometry, right) == 16);
TQ3220_LAYOUT(offsetof(CellGeometry, bottom) == 20);
TQ3220_LAYOUT(offsetof(CellGeometry, visibility) == 24);
TQ3220_LAYOUT(sizeof(CellGeometry) == 28);

/* Sent by address with WM_USER / TBQ_LINK to attach a heading to a table:
 * two addresses, 32 bits each on x86 and 64 on x64. */
typedef struct HeadingLink {
    void* tableState;         /* the table's state record (TBQ_GETSTATE) */
    CellRecord* cellRecord;
} HeadingLink;

TQ3220_LAYOUT(offsetof(HeadingLink, tableState) == 0);
#if defined(_WIN64)
TQ3220_LAYOUT(offsetof(HeadingLink, cellRecord) == 8);
TQ3220_LAYOUT(sizeof(HeadingLink) == 16);
#else
TQ3220_LAYOUT(offsetof(HeadingLink, cellRecord) == 4);
TQ3220_LAYOUT(sizeof(HeadingLink) == 8);
#endif

/* Exported functions (the standard calling convention on x86; x64 has only one) */
TQ3220_API LRESULT WINAPI MainTableProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
TQ3220_API int WINAPI TB_InitTable(HINSTANCE instance);

/* Layout functions. Each returns 0 and does nothing when the window is not a table. */

/* Attaches the headings (0 = none), enables column resizing, sets the row
 * spacing, the column and row counts and, when widths is not null, the width
 * of each column; then redraws. */
TQ3220_API int WINAPI TB_SetupTable(HWND table, HWND columnHeading, HWND rowHeading, int rows, int columns,
                         const int* widths, int rowSpacing, int allowColumnResize);

/* Called by TB_BestFit after each measured row; answers 1 to cancel (nothing
 * changes), 2 to stop and apply the widths measured so far, else continue. */
typedef int (CALLBACK *BestFitProgressProc)(int rowsDone, int endRow);

/* Sets each column to its widest cell text (plus a row height for a check
 * box and one for a bitmap) + margin + 2. rowsToScan 0 measures every row,
 * otherwise that many rows from the top row. progress may be null. 1 when
 * the widths were applied; 0 for an empty table or a cancelled scan. */
TQ3220_API int WINAPI TB_BestFit(HWND table, int margin, int rowsToScan, BestFitProgressProc progress);

/* Scales the widths of the first count columns (0 = all, at most 200) to
 * fill the client width. 0, changing nothing, when the table has no columns,
 * count is negative or above 200, or the columns' widths sum to 0 or cannot
 * take the remaining pixels. */
TQ3220_API int WINAPI TB_FitToWindow(HWND table, int count);

/* Moves the column heading (which 0) above or the row heading (which 1)
 * left of the table, gap pixels away, its client area as wide (high) as the
 * table's. 1 also when that heading is not attached. */
TQ3220_API int WINAPI TB_FitHeadingToTable(HWND table, int which, int gap);

/* Invalidates the table and its headings; they repaint with the next WM_PAINT. */
TQ3220_API int WINAPI TB_RedrawTable(HWND table);

/* For a TBN_GETCELL handler: sets the record's alignment and colours. 0 for a null record. */
TQ3220_API int WINAPI TB_ExtendText(CellRecord* record, int alignment, COLORREF textColor, COLORREF backColor);
/* The same for the wide record of a Unicode table. */
TQ3220_API int WINAPI TB_ExtendTextW(CellRecordW* record, int alignment, COLORREF textColor, COLORREF backColor);

/*
 * Formatting. Both write into the caller's buffer and return 1.
 *
 * TB_CurrencyToString: "-" when negative, the symbol, a space and the amount
 * with exactly two decimals, cut (not rounded) after the second; a nonzero
 * group inserts commas: -1234.5, 1, "EUR" gives "-EUR 1,234.50". The buffer
 * needs the sign, the symbol, a space and 35 characters of number. Amounts of
 * 10^24 and above with grouping (10^28 without), infinities and NaN write
 * "###" in place of the number (with the sign of the value).
 *
 * TB_DateToString: DD and MM two digits, Y two digits or, with format bit
 * 0x10, four ("10000" from 10000 on); the layout is format & 15 with bit 0x10,
 * else format itself:
 *   1 DD sep MM sep Y        2 MM sep DD sep Y
 *   3 DD sep Mon sep Y       4 Mon sep DD sep Y
 *   5 DD Month sep Y         6 Month DD sep Y   (5 and 6: a space after DD or
 *   any other: Y alone                          Month and after sep)
 * A month outside 1..12 has an empty name.
 *
 * TB_CurrencyToStringW and TB_DateToStringW write the same texts in UTF-16,
 * the buffer counted in WCHARs: the symbol or separator is copied unit for
 * unit (surrogate pairs and combining marks stay whole), and every other
 * character is the ASCII one of the ANSI form.
 */
/*
 * Cell text cache. TB_StartCache switches on a cache of 1..31 kilobytes
 * (15 cells of up to 24 characters per kilobyte, 16 on x64) for the table; afterwards
 * every TBN_GETCELL of that table carries param2 1 when the record is already
 * pre-filled from the cache, and 0 when the parent must supply the cell, which
 * is then stored unless it is highlighted (param1 1, or TBF_SELECTED with the
 * highlight on) or owner-drawn. While range selection is on, TBF_SELECTED is
 * neither stored nor served: a served cell has the bit of its own request.
 * Result:
 * 1 on, 0 no memory (or not a table), -1 already on. Cached texts longer than
 * 255 characters come back empty. TB_RefreshCache empties it; always 1.
 * A Unicode table's cache stores the texts of CellRecordW exactly, as UTF-16
 * code units (15 cells of up to 11 units per kilobyte, 7 on x64), and
 * pre-fills the wide record; its limit of 255 counts code units, and a text is
 * served whole or empty, never with a surrogate pair split. Changing a
 * table's format (TBM_SETUNICODEFORMAT) empties its cache. The block's
 * layout for both forms is in the reference.
 */
TQ3220_API int WINAPI TB_StartCache(HWND table, int kilobytes);
TQ3220_API int WINAPI TB_RefreshCache(HWND table);

/*
 * Drag and drop. Call TB_DragStart while the left button is down over the
 * source table (for example in its TBN_LBUTTON or TBN_CLICKCURRENT): it runs
 * until the button is released, showing dragCursor over tables that accept
 * drops and the no-drop cursor elsewhere. Released over an accepting table,
 * that table's parent gets TBN_DROP with the cell under the pointer in column
 * and row (-1 outside the cells), param1 = value, param2 = strings (an
 * address: a handler reads it back with (char**)record->param2) and a copy
 * of strings[0] in text (cut to 1027 characters in the record's own buffer),
 * and the result is 1; otherwise 0. The drag also ends, with 0, when the
 * source loses the capture or is destroyed. Files dropped from the shell on
 * a table are reported the same way: param1 = the number of files, param2 =
 * their names, text = the first name; both valid only during TBN_DROP.
 *
 * TB_DragStartW drags UTF-16 strings. A Unicode table (TBM_SETUNICODEFORMAT)
 * hears of any drop in the wide record: text is a copy of the first string
 * (cut to 1027 WCHARs, never inside a surrogate pair) and param2 addresses
 * WCHAR* strings; shell files keep their names whole, whatever the code page.
 * A drag between the forms, TB_DragStart onto a Unicode table or
 * TB_DragStartW onto an ANSI one, hands the target copies converted by the
 * ANSI code page (CP_ACP; a character it lacks becomes its default, "?"):
 * param2 then addresses the copies of the strings up to the first null
 * address, itself ended by a null, so such a drag's array must end with a
 * null pointer. The copies are valid only during TBN_DROP.
 */
TQ3220_API int WINAPI TB_DragStart(HWND source, HCURSOR dragCursor, char** strings, INT_PTR value);
TQ3220_API int WINAPI TB_DragStartW(HWND source, HCURSOR dragCursor, WCHAR** strings, INT_PTR value);

TQ3220_API int WINAPI TB_CurrencyToString(char* destination, double value, int group, const char* symbol);
TQ3220_API int WINAPI TB_DateToString(char* destination, int day, int month, int year, const char* separator, int format);
TQ3220_API int WINAPI TB_CurrencyToStringW(WCHAR* destination, double value, int group, const WCHAR* symbol);
TQ3220_API int WINAPI TB_DateToStringW(WCHAR* destination, int day, int month, int year, const WCHAR* separator,
                                       int format);
/* In-cell editing. Each returns 0 and does nothing when the window is not a table. */

/* Places the table's edit over a cell and gives it the focus: a running edit
 * ends first (TBN_EDITEND for its cell); column and row of 0 or above become
 * current, -1 keeps the current one. Null strings count as "". Text "" asks
 * the parent for the cell's text with TBN_GETCELL. A printable first
 * character is typed into the edit once the start is done. 1 when the edit
 * started; 0 when the cell is not shown or the table has no current cell. */
TQ3220_API int WINAPI TB_StartEditEx(HWND table, const char* text, const char* mask, const char* prompt,
                          int firstCharacter, int column, int row);

/* TB_StartEditEx on the current cell. */
TQ3220_API int WINAPI TB_StartEdit(HWND table, const char* text, const char* mask, const char* prompt, int firstCharacter);

/* Ends a running edit: the edit hides, the table takes the focus and the
 * parent hears TBN_EDITEND with the text. 1 for every table. */
TQ3220_API int WINAPI TB_EndEdit(HWND table);

/* Replaces the table's edit by a new window of the class (after ending a
 * running edit). The class must answer WM_SETFONT, WM_SETTEXT and WM_GETTEXT
 * and report EN_SETFOCUS and EN_KILLFOCUS; the platform's EDIT class does.
 * 0, after the message box "New Edit Class Not Found!", when no window of
 * the class could be made: the table then has no edit until a later call
 * succeeds. */
TQ3220_API int WINAPI TB_SetEditClassEx(HWND table, const char* className, DWORD style);

/* TB_SetEditClassEx with the style WS_CHILD | TES_WANTRETURN | TES_WANTTAB. */
TQ3220_API int WINAPI TB_SetEditClass(HWND table, const char* className);

/* The wide forms, for texts beyond the ANSI code page. A Unicode table edits
 * with VOR_EditW: a mask position holds one character (a surrogate pair is
 * one), the classes follow the Unicode character categories, and
 * TBN_EDITEND hands the text over in CellRecordW. The first character is a
 * code point (one beyond the BMP is typed as its two halves). Either form
 * works with either kind of table: texts of the other form are converted by
 * the ANSI code page, and only an ASCII first character is typed. */
TQ3220_API int WINAPI TB_StartEditExW(HWND table, const WCHAR* text, const WCHAR* mask, const WCHAR* prompt,
                           int firstCharacter, int column, int row);
TQ3220_API int WINAPI TB_StartEditW(HWND table, const WCHAR* text, const WCHAR* mask, const WCHAR* prompt,
                         int firstCharacter);
TQ3220_API int WINAPI TB_SetEditClassExW(HWND table, const WCHAR* className, DWORD style);
TQ3220_API int WINAPI TB_SetEditClassW(HWND table, const WCHAR* className);

/*
 * Copying cells to the clipboard as text.
 *
 * Copying by key is off until TBM_SETCOPYMODE switches it on (w = 1 on, any
 * other value off; both messages answer the mode now stored, 0 or 1). While
 * it is on, Ctrl+C and Ctrl+Insert (without Shift or Alt) copy the current
 * cell, or in row-select mode the whole current row, as TB_CopyCells does;
 * with the selection mode on (TBM_SETSELECTMODE, below) they copy the
 * selected range instead, reporting as they go (TBN_COPYPROGRESS).
 * The key is reported first as always (TBN_KEYDOWN, and TBN_KEY for Insert);
 * a parent that destroys the table there, or a message hook that rewrites the
 * key, stops the copy.
 *
 * A copy of the selected range by key sends TBN_COPYPROGRESS after each row,
 * as TB_CopyCells calls its progress function: param1 the rows done, param2
 * the rows of the range, rect the range (first column, first row, last
 * column, last row), row and column the last cell copied, flags 0. The
 * parent answers in flags: TBCP_CANCEL cancels, TBCP_STOP stops and copies
 * the rows done, other goes on. Escape pressed during the copy cancels it as
 * TBCP_CANCEL does:
 * after each row's report the table looks at the next key press waiting in
 * the thread's input queue, without dispatching any message, and takes it out
 * when it is Escape, so the key reaches no window; other keys wait their turn
 * (an Escape behind one of them waits too). Last comes one more
 * TBN_COPYPROGRESS with flags TBCP_RESULT, param1 the result as TB_CopyCells
 * answers it (TBC_COPIED, TBC_TOOLARGE..., 0 when the parent removed cells of
 * the range during the copy), param2 the rows done and rect the range, so the
 * parent can tell the user; none comes when the parent destroyed the table.
 * Copying the current cell or row with the selection mode off sends no
 * TBN_COPYPROGRESS. Any range takes the same memory: the text alone, at most
 * TBC_MAXTEXT bytes.
 *
 * TB_CopyCells copies the cells of columns firstColumn..lastColumn and rows
 * firstRow..lastRow (all four included; -1 as the last column or row means
 * the table's last; the range is checked against the table when the call
 * starts). Each cell is asked of the parent with TBN_GETCELL, row by row, as
 * TB_BestFit asks (param1 0; flags, bitmap, ownerDrawn, alignment and rect 0;
 * the table's colours), but with hdc 0: a request with hdc 0 is for the text
 * alone and nothing must be drawn. With the cache on, the cache answers as it
 * does for painting. The text has a tab between the cells of a
 * row and CR LF between rows (none after the last), in the ANSI code page as
 * CF_TEXT; the system offers it as CF_UNICODETEXT too. A Unicode table's text
 * goes exactly as the parent answered it, as CF_UNICODETEXT, the one format
 * placed; the system offers it as CF_TEXT too, converted to the ANSI code
 * page. A cell text that holds
 * a tab, CR or LF, or starts with a double quote, is put in double quotes
 * with each of its double quotes doubled, as spreadsheets read it back.
 * progress, when not null, is called after each row with (row + 1,
 * lastRow + 1) and answers as for TB_BestFit: 1 cancels, 2 stops and copies
 * the rows done so far, other goes on. A running in-cell edit is left alone:
 * the parent's answer for its cell is what is copied.
 *
 * The clipboard's contents are replaced only when the result is TBC_COPIED
 * or TBC_STOPPED; every other result leaves them as they were:
 *   TBC_COPIED       1  the clipboard holds exactly the range's text
 *   TBC_STOPPED      2  the progress function stopped the copy: the clipboard
 *                       holds the rows up to and including that row
 *   0                   not a table, a range outside the table or reversed,
 *                       or the parent destroyed the table, or removed rows
 *                       or columns of the range, during the copy
 *   TBC_CANCELLED   -1  the progress function cancelled
 *   TBC_TOOLARGE    -2  the text would take more than TBC_MAXTEXT bytes with
 *                       its terminating zero (a Unicode table's: two bytes a
 *                       UTF-16 code unit); no cell is asked for after the
 *                       one that passes the limit
 *   TBC_NOCLIPBOARD -3  no memory for the text, or the clipboard could not be
 *                       opened (another window holds it open); should the
 *                       system refuse the text after the clipboard was
 *                       emptied, the clipboard is left empty
 */
#define TBC_COPIED        1
#define TBC_STOPPED       2
#define TBC_CANCELLED     (-1)
#define TBC_TOOLARGE      (-2)
#define TBC_NOCLIPBOARD   (-3)
#define TBC_MAXTEXT       0x1000000  /* 16 MiB */

#define TBN_COPYPROGRESS  1218

/* flags of TBN_COPYPROGRESS */
#define TBCP_CANCEL       1      /* answer to a row's report: cancel */
#define TBCP_STOP         2      /* answer to a row's report: copy the rows done */
#define TBCP_RESULT       0x100  /* the last report: param1 is the result */

TQ3220_API int WINAPI TB_CopyCells(HWND table, int firstColumn, int firstRow, int lastColumn, int lastRow,
                        BestFitProgressProc progress);

/*
 * Selecting a range of cells.
 *
 * Off until TBM_SETSELECTMODE switches it on (w = 1 on, any other value off;
 * both messages answer the mode now stored, 0 or 1); while it is off, keys,
 * the mouse, painting and notifications are as without it. While it is on,
 * the table keeps one rectangle of cells between an anchor cell and the
 * active end, which is always the current cell: a move or a click without
 * Shift collapses the range onto the current cell (also a key at an end of
 * the table and a click on the current cell); Shift with the arrows and
 * Page Up/Down, Shift+click and a drag with the left button (drag selection
 * on or off) extend it from the anchor; Ctrl+A selects every cell; a click on a column heading's caption
 * selects that column, on a row heading's caption that row (Shift+click
 * extends). In row-select mode the range is a run of whole rows.
 *
 * TBM_GETSELECTION (l = TableRange*) fills in the range and answers 1, or
 * answers 0 with every field -1 when there is none (the mode off, no rows or
 * columns, or no current row). TBM_SETSELECTION (l = const TableRange*) reads
 * the anchor, the active end and the flags, makes the active end the current
 * cell, and answers 1; 0 leaves everything as it was (the mode off, a cell
 * outside the table). TBSR_WHOLECOLUMNS stretches the range over all rows,
 * TBSR_WHOLEROWS over all columns, also as rows are added.
 *
 * TBN_RANGECHANGED reports a changed range at the next paint, as the row and
 * column changes are reported, also when lowering the row or column count
 * pulled it back inside the table: column and row are the active end, param1
 * and param2 the anchor's column and row, rect the first column, first row,
 * last column and last row (all included), flags the TBSR_ bits; -1
 * everywhere when the table has no range any more.
 *
 * A cell request for a cell of the range has TBF_SELECTED in flags (the
 * table sets it before asking; the answer's bit is not read); with the
 * highlight on (TBM_SETHIGHLIGHT) such a cell is preset to the highlight
 * colours the current cell has.
 */
#define TBM_SETSELECTMODE   (WM_USER + 208)
#define TBM_GETSELECTMODE   (WM_USER + 209)
#define TBM_GETSELECTION    (WM_USER + 210)
#define TBM_SETSELECTION    (WM_USER + 211)

#define TBN_RANGECHANGED    1217

#define TBF_SELECTED        0x0010

#define TBSR_WHOLEROWS      0x0001
#define TBSR_WHOLECOLUMNS   0x0002

typedef struct TableRange {
    int anchorColumn;
    int anchorRow;
    int activeColumn;  /* the current cell */
    int activeRow;
    int flags;         /* TBSR_ bits */
    int firstColumn;   /* filled in by TBM_GETSELECTION, not read by TBM_SETSELECTION */
    int firstRow;
    int lastColumn;
    int lastRow;
} TableRange;

TQ3220_LAYOUT(offsetof(TableRange, flags) == 16);
TQ3220_LAYOUT(offsetof(TableRange, lastRow) == 32);
TQ3220_LAYOUT(sizeof(TableRange) == 36);

#ifdef __cplusplus
}
#endif

#endif /* RC_INVOKED */

#endif /* TQ3220_H */
