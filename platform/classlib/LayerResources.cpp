/*
 * Supplies framework strings and cursors in two steps: the Afx functions try the module's
 * resources first, and the Gw functions serve built-in data when that fails. Strings come from a
 * constant table searched by id. Four cursors are drawn from text pictures on first use and cached
 * under a mutex, while other known ids map to standard system cursors. Callers normally need only
 * the Afx functions, since these call the Gw ones themselves.
 */
#include "classlib/LayerResources.h"

#include "classlib/AfxRes.h"
#include "classlib/WinApp.h"

#include <mutex>

namespace {

struct LayerString {
    UINT id;
    LPCWSTR text;
};

// Searched from the top, so an id listed twice would only ever give its first text. Command
// entries hold a long description, a newline and a short name, as in "Open an existing
// document\nOpen". Placeholders such as %1 and %u are copied out unfilled, so a changed text must
// keep the same ones.
const LayerString kStrings[] = {
    { AFX_IDS_APP_TITLE, L"Application" },
    { AFX_IDS_IDLEMESSAGE, L"Ready" },
    { AFX_IDS_HELPMODEMESSAGE, L"Select an object on which to get Help" },
    { AFX_IDS_SCSIZE, L"Change the window size" },
    { AFX_IDS_SCMOVE, L"Change the window position" },
    { AFX_IDS_SCMINIMIZE, L"Reduce the window to an icon" },
    { AFX_IDS_SCMAXIMIZE, L"Enlarge the window to full size" },
    { AFX_IDS_SCNEXTWINDOW, L"Switch to the next document window" },
    { AFX_IDS_SCPREVWINDOW, L"Switch to the previous document window" },
    { AFX_IDS_SCCLOSE, L"Close the active window and prompt to save the documents" },
    { AFX_IDS_SCRESTORE, L"Restore the window to normal size" },
    { AFX_IDS_SCTASKLIST, L"Activate Task List" },
    { AFX_IDS_MDICHILD, L"Activate this window" },
    { ID_INDICATOR_EXT, L"EXT" },
    { ID_INDICATOR_CAPS, L"CAP" },
    { ID_INDICATOR_NUM, L"NUM" },
    { ID_INDICATOR_SCRL, L"SCRL" },
    { ID_INDICATOR_OVR, L"OVR" },
    { ID_INDICATOR_REC, L"REC" },
    { ID_FILE_NEW, L"Create a new document\nNew" },
    { ID_FILE_OPEN, L"Open an existing document\nOpen" },
    { ID_FILE_CLOSE, L"Close the active document\nClose" },
    { ID_FILE_SAVE, L"Save the active document\nSave" },
    { ID_FILE_SAVE_AS, L"Save the active document with a new name\nSave As" },
    { ID_FILE_PRINT, L"Print the active document\nPrint" },
    { ID_FILE_PRINT_PREVIEW, L"Display full pages\nPrint Preview" },
    { ID_APP_ABOUT, L"Display program information, version number and copyright\nAbout" },
    { ID_APP_EXIT, L"Quit the application; prompt to save documents\nExit" },
    { ID_VIEW_TOOLBAR, L"Show or hide the toolbar\nToggle ToolBar" },
    { ID_VIEW_STATUS_BAR, L"Show or hide the status bar\nToggle StatusBar" },
    { ID_CONTEXT_HELP, L"Display help for clicked on buttons, menus and windows\nHelp" },
    { AFX_IDS_PREVIEW_CLOSE, L"Close print preview mode\nCancel Preview" },
    { AFX_IDS_ONEPAGE, L"&One Page" },
    { AFX_IDS_TWOPAGE, L"&Two Page" },
    { AFX_IDS_PRINTPAGENUM, L"Page %u" },
    { AFX_IDS_PREVIEWPAGEDESC, L"Page %u\nPages %u-%u\n" },
    { AFX_IDS_OPENFILE, L"Open" },
    { AFX_IDS_SAVEFILE, L"Save As" },
    { AFX_IDS_SAVEFILECOPY, L"Save As" },
    { AFX_IDS_UNNAMED_FILE, L"an unnamed file" },
    { AFX_IDS_UNTITLED, L"Untitled" },
    { AFX_IDS_HIDE, L"&Hide" },
    { AFX_IDS_ALLFILTER, L"All Files (*.*)" },
    { AFX_IDP_INVALID_FILENAME, L"Invalid filename." },
    { AFX_IDP_FAILED_TO_OPEN_DOC, L"Failed to open document." },
    { AFX_IDP_FAILED_TO_SAVE_DOC, L"Failed to save document." },
    { AFX_IDP_ASK_TO_SAVE, L"Save changes to %1?" },
    { AFX_IDP_FAILED_TO_CREATE_DOC, L"Failed to create empty document." },
    { AFX_IDP_FILE_TOO_LARGE, L"The file is too large to open." },
    { AFX_IDP_FAILED_TO_START_PRINT, L"Could not start print job." },
    { AFX_IDP_FAILED_TO_LAUNCH_HELP, L"Failed to launch help." },
    { AFX_IDP_INTERNAL_FAILURE, L"Internal application error." },
    { AFX_IDP_COMMAND_FAILURE, L"Command failed." },
    { AFX_IDP_FAILED_MEMORY_ALLOC, L"Insufficient memory to perform operation." },
    { AFX_IDP_PARSE_INT, L"Please enter an integer." },
    { AFX_IDP_PARSE_REAL, L"Please enter a number." },
    { AFX_IDP_PARSE_INT_RANGE, L"Please enter an integer between %1 and %2." },
    { AFX_IDP_PARSE_REAL_RANGE, L"Please enter a number between %1 and %2." },
    { AFX_IDP_PARSE_STRING_SIZE, L"Please enter no more than %1 characters." },
    { AFX_IDP_PARSE_RADIO_BUTTON, L"Please select a button." },
    { AFX_IDP_PARSE_BYTE, L"Please enter an integer between 0 and 255." },
    { AFX_IDP_PARSE_UINT, L"Please enter a positive integer." },
    { AFX_IDP_PARSE_DATETIME, L"Please enter a date and/or time." },
    { AFX_IDP_PARSE_CURRENCY, L"Please enter a currency." },
};

// 32 x 32 monochrome cursors drawn from rows of text: '#' black, '.' white,
// anything else transparent.
struct CursorShape {
    // The id is matched by GwLoadLayerCursor, whose cache uses the position in kShapes as its
    // index.
    UINT id;
    // The hot spot is counted in pixels from the top left, starting at 0. At 15, 15 it sits near
    // the middle of the 32 x 32 square.
    int hotX, hotY;
    // Rows are listed from the top. A shape with fewer than 32 rows leaves the remaining pointers
    // null, and a row may be shorter than 32 characters; MakeCursor leaves the uncovered pixels
    // transparent.
    const char* rows[32];
};

// Two parallel bars with arrows pointing away from them (the bars run in
// the direction of the splitter they move).
const CursorShape kShapes[] = {
    { AFX_IDC_HSPLITBAR, 15, 15,
      { "", "", "", "", "", "", "",
        "              .#.#.",
        "              .#.#.",
        "              .#.#.",
        "      .       .#.#.       .",
        "     .#.      .#.#.      .#.",
        "    .##.      .#.#.      .##.",
        "   .###........#.#........###.",
        "  .####################.#####.",
        " .#####################.######.",
        "  .####################.#####.",
        "   .###........#.#........###.",
        "    .##.      .#.#.      .##.",
        "     .#.      .#.#.      .#.",
        "      .       .#.#.       .",
        "              .#.#.",
        "              .#.#.",
        "              .#.#." } },
    { AFX_IDC_VSPLITBAR, 15, 15,
      { "", "",
        "               .",
        "              .#.",
        "             .###.",
        "            .#####.",
        "           .#######.",
        "              .#.",
        "              .#.",
        "              .#.",
        "              .#.",
        "       .................",
        "       #################",
        "       .................",
        "       #################",
        "       .................",
        "              .#.",
        "              .#.",
        "              .#.",
        "              .#.",
        "           .#######.",
        "            .#####.",
        "             .###.",
        "              .#.",
        "               ." } },
    { AFX_IDC_NODROPCRSR, 15, 15,
      { "", "", "", "", "", "", "", "",
        "           .......",
        "         ..#######..",
        "        .##.....##.",
        "       .##.     ..##.",
        "       .#.##.     .#.",
        "       .#. .##.   .#.",
        "       .#.   .##. .#.",
        "       .#.     .##.#.",
        "       .##..     .##.",
        "        .##.....##.",
        "         ..#######..",
        "           ......." } },
    { AFX_IDC_SMALLARROWS, 15, 15,
      { "", "", "", "", "", "", "", "", "", "",
        "               .",
        "              .#.",
        "             .###.",
        "            .#####.",
        "           ....#....",
        "          .#...#...#.",
        "         .###########.",
        "          .#...#...#.",
        "           ....#....",
        "            .#####.",
        "             .###.",
        "              .#.",
        "               ." } },
};

// Turns a text picture into the two bit masks that CreateCursor takes. Each row of 32 pixels fills
// 32 / 8 = 4 bytes, so a mask is 32 * 4 = 128 bytes.
HCURSOR MakeCursor(const CursorShape& shape)
{
    // AND mask 1 = keep screen; XOR 1 = invert/white.
    BYTE andMask[32 * 4], xorMask[32 * 4];
    // Both masks start out fully transparent (AND 1, XOR 0), so the loop only has to touch the
    // drawn pixels.
    memset(andMask, 0xFF, sizeof andMask);
    memset(xorMask, 0, sizeof xorMask);
    for (int y = 0; y < 32; ++y) {
        const char* row = shape.rows[y];
        // Stops at a null row, at column 32 or at the end of the text, so short rows and missing
        // rows are both fine.
        for (int x = 0; row && x < 32 && row[x]; ++x) {
            // The leftmost pixel is the highest bit of its byte. For x = 15 and y = 2 the bit is
            // 0x80 >> 7 = 0x01 in byte 2 * 4 + 15 / 8 = 9.
            BYTE bit = static_cast<BYTE>(0x80 >> (x % 8));
            if (row[x] == '#') {
                // Black: the AND bit is cleared to drop the screen pixel, and the XOR bit stays 0.
                andMask[y * 4 + x / 8] &= ~bit;
            } else if (row[x] == '.') {
                // White needs both changes. With the XOR bit alone, the AND bit still at 1 would
                // invert the screen instead.
                andMask[y * 4 + x / 8] &= ~bit;
                xorMask[y * 4 + x / 8] |= bit;
            }
        }
    }
    return ::CreateCursor(::GetModuleHandleW(nullptr), shape.hotX, shape.hotY, 32, 32, andMask, xorMask);
}

}  // namespace

// On a miss it returns FALSE and leaves text as it was.
BOOL GwLoadLayerString(UINT id, CString& text)
{
    for (const LayerString& s : kStrings)
        if (s.id == id) {
            text = s.text;
            return TRUE;
        }
    return FALSE;
}

HCURSOR GwLoadLayerCursor(UINT id)
{
    // Guards the cache, so two threads asking for the same shape at once cannot both create it.
    static std::mutex mutex;
    // One slot for each entry of kShapes, at the same index. The handles are shared by all
    // callers, so none of them may destroy a cursor it gets from here.
    static HCURSOR made[sizeof kShapes / sizeof kShapes[0]] = {};
    std::lock_guard<std::mutex> lock(mutex);
    for (size_t i = 0; i < sizeof kShapes / sizeof kShapes[0]; ++i)
        if (kShapes[i].id == id) {
            // A failed creation leaves the slot null, so the next request tries again.
            if (!made[i])
                made[i] = MakeCursor(kShapes[i]);
            return made[i];
        }
    // These are shared system cursors, which the system keeps itself, so they need no slot in the
    // cache and must not be destroyed either.
    switch (id) {
    case AFX_IDC_CONTEXTHELP: return ::LoadCursorW(nullptr, IDC_HELP);
    case AFX_IDC_TRACKNWSE: return ::LoadCursorW(nullptr, IDC_SIZENWSE);
    case AFX_IDC_TRACKNESW: return ::LoadCursorW(nullptr, IDC_SIZENESW);
    case AFX_IDC_TRACKNS: return ::LoadCursorW(nullptr, IDC_SIZENS);
    case AFX_IDC_TRACKWE: return ::LoadCursorW(nullptr, IDC_SIZEWE);
    case AFX_IDC_TRACK4WAY:
    case AFX_IDC_MOVE4WAY: return ::LoadCursorW(nullptr, IDC_SIZEALL);
    default: return nullptr;
    }
}

// Gives an empty string when neither the resources nor the table has the id.
CString AfxLoadFrameworkString(UINT id)
{
    CString text;
    WCHAR buffer[1024];
    // String resources are stored in blocks of sixteen, numbered from 1, so the module is looked
    // up by block and the text by id. Id 100 lies in block (100 >> 4) + 1 = 7.
    int length = ::LoadStringW(AfxFindResourceHandle(MAKEINTRESOURCEW((id >> 4) + 1), MAKEINTRESOURCEW(6)), id,
                               buffer, 1024);
    // LoadStringW returns the number of characters copied and 0 when there is no such string. A
    // text too long for the buffer is cut to 1023 characters plus the terminator.
    if (length > 0)
        text = CString(buffer, length);
    else
        GwLoadLayerString(id, text);
    return text;
}

HCURSOR AfxLoadFrameworkCursor(UINT id)
{
    HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(12) /* RT_GROUP_CURSOR */);
    HCURSOR cursor = ::LoadCursorW(module, MAKEINTRESOURCEW(id));
    // The built-in cursor is asked for only after the load has failed, so a shape that the program
    // supplies itself is not drawn for this call.
    return cursor ? cursor : GwLoadLayerCursor(id);
}
