// Plain text onto the clipboard, as every control that copies hands it out.
#pragma once

#include <windows.h>

// Replaces the clipboard's content with the text (CF_UNICODETEXT), the
// clipboard opened for the owner window. FALSE when the clipboard cannot be
// had or the text cannot be placed; the clipboard is closed in every case.
BOOL DARASetClipboardText(HWND hwndOwner, LPCWSTR text);
