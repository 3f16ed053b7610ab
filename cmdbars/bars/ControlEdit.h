// The typing field of a bar: CTKPEdit is the edit window used inside bars
// (rich edit when the library loads, a plain edit otherwise) and
// CTKPControlEdit the control that owns one, with an optional label, a
// hint shown while empty and the bar's keyboard focus handling.
#pragma once

#include "cmdbars/bars/Control.h"

#include <richedit.h>

class CTKPEdit;
class CTKPShellAutoComplete;

// Sent to an edit when the shell's suggestion list appeared.
constexpr UINT TKPM_AUTOSUGGESTSHOWN = 10354;
// Answered 1 by windows that are controls hosted in a bar.
constexpr UINT TKPM_ISHOSTEDCONTROL = 10824;

// The rich-edit library of the process, loaded on first use.
struct TKPRICHEDITLIBRARY {
    HMODULE module = nullptr;
    CString className;
    BOOL richEdit2 = FALSE;
};
// RICHED20 ("RichEdit20W", version 2), else RICHED32 ("RICHEDIT"), else
// none: plain edits.
const TKPRICHEDITLIBRARY& TKPGetRichEditLibrary();
// The library record for the given DLL names, tried in turn (a seam).
TKPRICHEDITLIBRARY TKPLoadRichEditLibrary(LPCWSTR first, LPCWSTR second);

// The side of an edit or combo-box control that its edit window works
// with: the window, the text read back when the window changed it, the hint
// shown while empty, the text before editing, and the shell's completion.
class CTKPEditHost {
public:
    virtual ~CTKPEditHost();
    virtual CTKPControl* GetHostControl() = 0;
    virtual void OnEditSetFocus(HWND oldFocus) = 0;
    virtual void OnEditKillFocus() = 0;
    virtual void OnEditChanged() = 0;
    virtual void MarkTextStale() { m_bTextStale = TRUE; }
    // The colours for the window (the hint greyed).
    virtual void GetCharFormat(CHARFORMAT2W* format);
    // The window is going: its text is kept.
    virtual void OnEditDestroy(const CString& text) { m_strText = text; }
    // The right button went down outside customization (the combo box
    // closes its list first).
    virtual void OnEditRightButton() {}
    // The shell's suggestion list showed.
    virtual void OnAutoSuggestShown() {}

    // The text; empty while the hint shows.
    virtual CString GetEditText();
    // Empty text shows the hint.
    void SetEditText(const CString& text);
    CString GetEditHint() const { return m_strEditHint; }
    void SetEditHint(const CString& hint);
    void EnableShellAutoComplete(DWORD flags);
    CTKPEdit* GetEditCtrl() const { return m_pEdit; }
    CTKPShellAutoComplete* GetAutoCompleter() const { return m_pAutoComplete; }
    // Whether the window shows the hint now.
    BOOL IsHintShown() const;

    CTKPEdit* m_pEdit = nullptr;
    CString m_strEditHint;
    CString m_strLastText;  // restored by Esc
    CString m_strText;
    BOOL m_bTextStale = TRUE;
    CTKPShellAutoComplete* m_pAutoComplete = nullptr;
    DWORD m_dwShellAutoCompleteFlags = 0;

protected:
    // The field takes the focus: the hint goes, the text is kept for Esc,
    // and the bar is to return the focus to oldFocus (or the site).
    void BeginEditing(HWND oldFocus);
    // The field let go of the focus: an empty field shows its hint again.
    void EndEditing();
    // The first steps of placing the window for the control's rectangle:
    // the window is made (again) as the bar's child when needed and given
    // the bar's font and colours. FALSE when nothing is left to do.
    BOOL PrepareEditWindow(const CRect& rect, BOOL relayoutPending);
    void DestroyEditWindow();

    // What the edit and the combo box do alike as controls, done for the
    // host control: enabling (the window and its colours follow), hiding
    // (the window shows or hides in place), hovering (no highlight while a
    // field holds the capture loop), and losing the selection (the focus
    // goes too).
    void SetHostEnabled(BOOL enabled);
    void SetHostHideFlags(DWORD flags);
    void OnHostMouseHover();
    BOOL OnHostSetSelected(int state);
    // The focus steps of SetFocused both controls take: the window gets the
    // focus and the bar tracks the control, holding the capture loop; or the
    // window hands the focus back to the bar's m_hwndFocus and the loop is
    // let go.
    void TakeHostFocus();
    void ReturnHostFocus();
};

class CTKPEdit : public CEdit {
    DECLARE_DYNCREATE(CTKPEdit)
public:
    CTKPEdit() = default;

    // Cut, Copy and Paste for the control's bar; FALSE when there is no
    // menu to show (the default handling then runs).
    virtual BOOL ShowContextMenu(CTKPControl* control, CPoint point);
    // Rich edit (plain text, single undo) when the library is there, else a
    // plain edit with id 0.
    virtual BOOL CreateEdit(DWORD style, CWnd* parent);
    // Navigation and deletion keys go through the window's dialog-message
    // handling; TRUE when it took the key.
    BOOL ProcessKey(UINT key, LPARAM keyData);
    // Whether the edit commands are available now.
    BOOL IsEditCommandEnabled(UINT id);
    BOOL RunEditCommand(UINT id);

    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

    BOOL m_bComposing = FALSE;
    BOOL m_bRichEdit2 = FALSE;  // set by CreateEdit

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The edit window of an edit or combo-box control.
class CTKPControlEditWnd : public CTKPEdit {
public:
    explicit CTKPControlEditWnd(CTKPEditHost* host) : m_pHost(host) {}

    // The owner's colours, in the record size of the window's class.
    void ApplyCharFormat();

    CTKPEditHost* m_pHost;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class CTKPControlEdit : public CTKPControl, public CTKPEditHost {
    DECLARE_SERIAL(CTKPControlEdit)
public:
    CTKPControlEdit();
    ~CTKPControlEdit() override;

    BOOL GetReadOnly() const { return m_bReadOnly; }
    void SetReadOnly(BOOL readOnly);
    BOOL GetShowLabel() const { return m_bShowLabel; }
    void ShowLabel(BOOL show) { m_bShowLabel = show; DelayLayout(); }
    int GetWidth() const { return m_nWidth; }

    virtual CTKPEdit* CreateEditWindow();

    // CTKPEditHost
    CTKPControl* GetHostControl() override { return this; }
    void OnEditSetFocus(HWND oldFocus) override;
    void OnEditKillFocus() override;
    void OnEditChanged() override;

    void SetEnabled(BOOL enabled) override;
    void SetFocused(BOOL focused) override;
    BOOL IsFocused() const override { return m_bFocused; }
    void SetRect(const CRect& rect) override;
    BOOL IsCaptionVisible() override { return m_bShowLabel && !GetCaption().IsEmpty(); }
    BOOL Compare(CTKPControl* other) override;
    void SetHideFlags(DWORD flags) override;
    void OnCalcDynamicSize(DWORD layoutFlags) override;
    void OnUnderlineActivate() override { SetFocused(TRUE); }
    BOOL IsFocusable() const override { return m_pEdit && m_pEdit->GetSafeHwnd(); }
    int OnHookKeyDown(UINT key, LPARAM keyData) override;
    void SetParent(CTKPCommandBar* bar) override;
    void Copy(CTKPControl* source, BOOL recursive = FALSE) override;
    void OnClick(BOOL keyboard, CPoint point) override;
    void OnMouseHover() override;
    BOOL OnSetSelected(int state) override;
    BOOL IsCustomizeResizeAllow() const override { return TRUE; }
    int GetCustomizeMinWidth() const override { return m_bShowLabel ? m_nLabelWidth + 10 : 10; }
    void SetWidth(int width) override;
    // The field's values with its text.
    void DoPropExchange(CTKPPropExchange* px) override;

    int m_nWidth = 100;
    BOOL m_bShowLabel = TRUE;
    BOOL m_bReadOnly = FALSE;
    int m_nLabelWidth = 0;
    BOOL m_bDelayReposition = FALSE;
    BOOL m_bFocused = FALSE;
};

// The colours of an in-bar edit: text 18 (17 with the hint or disabled) on
// 5 (15 disabled), from the colour table.
void TKPFillEditCharFormat(CHARFORMAT2W* format, BOOL enabled, BOOL hintShown);
// Places a hosted window in the rectangle (after the label and borders)
// and shows it, or hides it when hidden.
void TKPPlaceHostedWindow(HWND hwnd, const CRect& rect, BOOL hidden);
// Shows or hides a hosted window in place.
void TKPShowHostedWindow(HWND hwnd, BOOL show);
