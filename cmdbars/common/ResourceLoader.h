// The one place through which the toolkit loads its strings, menus,
// toolbars, bitmaps, cursors and dialog templates: all come from the
// application's current resource module.
#pragma once

#include "classlib/Afx.h"

class CTKPResourceLoader {
public:
    virtual ~CTKPResourceLoader() = default;
    static CTKPResourceLoader* Get();

    virtual BOOL LoadString(CString& text, UINT id);
    virtual BOOL LoadMenu(CMenu& menu, UINT id);
    virtual BOOL LoadToolBar(CToolBar& toolBar, UINT id);
    virtual BOOL LoadBitmap(CBitmap& bitmap, UINT id);
    virtual HCURSOR LoadCursor(UINT id);
    // The locked template: the program's own module first, then the
    // resource module.
    virtual LPCDLGTEMPLATEW LoadDialogTemplate(UINT id);
    // No separate resource library is ever loaded.
    virtual void FreeResourceLibrary() {}

    // The string in a message box; an empty text when the string is missing.
    int ShowMessageBox(UINT id, UINT type);
};
