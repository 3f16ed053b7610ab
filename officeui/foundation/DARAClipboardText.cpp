/*
 * Copies the text into movable global memory and hands that to the clipboard, freeing the block
 * only when the clipboard has not taken it.
 */
#include "officeui/foundation/DARAClipboardText.h"

#include <cstring>
#include <cwchar>

BOOL DARASetClipboardText(HWND hwndOwner, LPCWSTR text)
{
    if (!text || !::OpenClipboard(hwndOwner))
        return FALSE;
    ::EmptyClipboard();
    // Counts the terminating null: two characters need 3 * 2 = 6 bytes.
    const size_t bytes = (wcslen(text) + 1) * sizeof(WCHAR);
    BOOL placed = FALSE;
    if (HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        if (void* target = ::GlobalLock(memory)) {
            memcpy(target, text, bytes);
            ::GlobalUnlock(memory);
            // The clipboard owns the memory once it has taken it.
            placed = ::SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        }
        if (!placed)
            ::GlobalFree(memory);
    }
    ::CloseClipboard();
    return placed;
}
