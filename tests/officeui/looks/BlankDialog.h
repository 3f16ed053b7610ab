// An empty modeless dialog made from an in-memory template, for tests of
// how the looks treat dialogs.
#pragma once

#include "officeui/controls/DARADialog.h"

inline BOOL CreateBlankDialog(CDARADialog& dialog, DWORD style = WS_POPUP | WS_CAPTION)
{
    // The template's header and its three empty arrays (menu, class, title).
    struct alignas(4) {
        DLGTEMPLATE dlg;
        WORD menu, windowClass, title;
    } blank = {{style, 0, 0, 0, 0, 100, 60}, 0, 0, 0};
    return dialog.CreateIndirect(&blank.dlg, nullptr);
}
