// OLE controls in dialog templates. An item whose class is a CLSID in
// braces ("{...}") names an OLE control, which the system's dialog manager
// cannot make: the dialog is made from a copy of the template without those
// items, and the controls are hosted in it when it gets WM_INITDIALOG,
// before OnInitDialog, each with its item's id, place, style, text and
// place in the tab order. DDX_Control and SubclassDlgItem then hand such a
// control to the member that stands for it. A control that cannot be made
// fails the dialog's creation, as an unknown window class would.
#pragma once

#include "classlib/Geometry.h"
#include "classlib/String.h"

#include <objbase.h>

#include <vector>

class CWnd;

struct GwTemplateControl {
    CLSID clsid;
    UINT id;
    DWORD style;
    DWORD exStyle;
    CRect dialogUnits;   // the item's rectangle in dialog units
    CString text;
    UINT itemsBefore;    // items of the template that come before it
};

class GwDialogTemplate {
public:
    explicit GwDialogTemplate(LPCDLGTEMPLATEW source);
    GwDialogTemplate(const GwDialogTemplate&) = delete;
    GwDialogTemplate& operator=(const GwDialogTemplate&) = delete;

    // The template to make the dialog from: the source itself when it
    // names no OLE control.
    LPCDLGTEMPLATEW Get() const;
    const std::vector<GwTemplateControl>& Controls() const { return m_controls; }

private:
    LPCDLGTEMPLATEW m_source;
    std::vector<DWORD> m_stripped;  // DWORD-aligned, as templates must be
    std::vector<GwTemplateControl> m_controls;
};

// Holds a template's controls for the dialog made on this thread while the
// scope lives; the dialog procedures host them at WM_INITDIALOG.
class GwTemplateControlScope {
public:
    explicit GwTemplateControlScope(const GwDialogTemplate& dialogTemplate);
    ~GwTemplateControlScope();
    GwTemplateControlScope(const GwTemplateControlScope&) = delete;
    GwTemplateControlScope& operator=(const GwTemplateControlScope&) = delete;
    // A control could not be made: the dialog must not be used.
    bool Failed() const { return m_failed; }

private:
    friend BOOL GwCreateTemplateControls(HWND dialog);
    const std::vector<GwTemplateControl>& m_controls;
    GwTemplateControlScope* m_outer;
    bool m_done = false;
    bool m_failed = false;
};

// Called by the dialog procedures at WM_INITDIALOG: hosts the controls of
// the scope of this thread (once); FALSE when one could not be made.
BOOL GwCreateTemplateControls(HWND dialog);

// Hands the OLE control in the window (made from a template) to the
// object; FALSE when the window holds no such control.
BOOL GwTakeOverTemplateControl(HWND control, CWnd& wnd);
