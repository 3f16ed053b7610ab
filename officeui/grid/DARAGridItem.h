// A cell of the library's grid: its value, the in-place editor that edits
// it, and the row and column it belongs to. The grid code fills in the rest;
// the typed items of the controls derive from it.
#pragma once

#include "classlib/Afx.h"
#include "classlib/OleVariant.h"

class CDARAGridCtrl;

class CDARAGridItem : public CObject {
    DECLARE_DYNCREATE(CDARAGridItem)
public:
    CDARAGridItem() = default;
    ~CDARAGridItem() override = default;

    // The text the grid draws and puts into the in-place editor.
    virtual CString GetDisplayText() const;
    // Takes the in-place editor's text as the value; FALSE refuses it (the
    // grid keeps the editor open).
    virtual BOOL ApplyEditorText();

    const COleVariant& GetValue() const { return m_varValue; }
    void SetValue(const VARIANT& value) { m_varValue = value; }
    // Whether the value may be stored: TRUE without a grid, else the grid's
    // current permission.
    BOOL CanStoreValue() const;
    BOOL IsChanged() const { return m_bChanged; }

    CWnd* m_pWndInPlace = nullptr;  // the in-place editor while an edit runs
    CDARAGridCtrl* m_pGridCtrl = nullptr;
    int m_nRow = -1;
    int m_nColumn = -1;

protected:
    // The owning row reports the change to its grid; the item is marked.
    void ReportChange();

    COleVariant m_varValue;
    BOOL m_bChanged = FALSE;
};
