// The standard controls: static text and pictures, buttons, edit boxes,
// list and combo boxes, scroll bars. Each is a CWnd over the system class;
// Create makes a child control, SubclassDlgItem or DDX_Control attaches one
// from a dialog template.
#pragma once

#include "classlib/Gdi.h"
#include "classlib/Wnd.h"

#include <commctrl.h>

// The text of a list or combo box item (LB_/CB_ length and text messages);
// empty for an index out of range.
CString GwListItemText(HWND control, UINT lengthMessage, UINT textMessage, int index);

// Makes a child control of a system class.
#define GW_CONTROL_CREATE(className)                                                   \
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)                  \
    {                                                                                  \
        return CWnd::Create(className, nullptr, style, rect, parent, id);              \
    }

// Wraps the STATIC class. The picture setters return the handle they replace, so the caller can
// dispose of it. The style must match the kind of picture, such as SS_BITMAP for a bitmap, for it
// to show.
class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF)
    {
        return CWnd::Create(L"STATIC", text, style, rect, parent, id);
    }
    HICON SetIcon(HICON icon) { return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon))); }
    HICON GetIcon() const { return reinterpret_cast<HICON>(::SendMessageW(m_hWnd, STM_GETICON, 0, 0)); }
    HBITMAP SetBitmap(HBITMAP bitmap)
    {
        return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    }
    HBITMAP GetBitmap() const
    {
        return reinterpret_cast<HBITMAP>(::SendMessageW(m_hWnd, STM_GETIMAGE, IMAGE_BITMAP, 0));
    }
    HCURSOR SetCursor(HCURSOR cursor)
    {
        return reinterpret_cast<HCURSOR>(SendMessage(STM_SETIMAGE, IMAGE_CURSOR, reinterpret_cast<LPARAM>(cursor)));
    }
    HENHMETAFILE SetEnhMetaFile(HENHMETAFILE meta)
    {
        return reinterpret_cast<HENHMETAFILE>(SendMessage(STM_SETIMAGE, IMAGE_ENHMETAFILE, reinterpret_cast<LPARAM>(meta)));
    }
};

// Wraps the BUTTON class, which covers push buttons, check boxes, radio buttons and group boxes;
// the style passed to Create picks the kind.
class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::Create(L"BUTTON", text, style, rect, parent, id);
    }
    // The result is a set of bits: a checked, pushed button with the focus gives BST_CHECKED |
    // BST_PUSHED | BST_FOCUS = 1 + 4 + 8 = 0xD.
    UINT GetState() const { return static_cast<UINT>(::SendMessageW(m_hWnd, BM_GETSTATE, 0, 0)); }
    // Changes only the pushed look; the parent gets no BN_CLICKED, unlike with Click.
    void SetState(BOOL highlight) { SendMessage(BM_SETSTATE, highlight); }
    int GetCheck() const { return static_cast<int>(::SendMessageW(m_hWnd, BM_GETCHECK, 0, 0)); }
    void SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
    // The low word holds the button kind and its flags together: BS_AUTOCHECKBOX | BS_MULTILINE
    // reads as 0x2003. Mask with BS_TYPEMASK before comparing the kind.
    UINT GetButtonStyle() const { return static_cast<UINT>(GetStyle() & 0xFFFF); }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE) { SendMessage(BM_SETSTYLE, style, redraw); }
    HICON SetIcon(HICON icon) { return reinterpret_cast<HICON>(SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon))); }
    HICON GetIcon() const { return reinterpret_cast<HICON>(::SendMessageW(m_hWnd, BM_GETIMAGE, IMAGE_ICON, 0)); }
    HBITMAP SetBitmap(HBITMAP bitmap)
    {
        return reinterpret_cast<HBITMAP>(SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    }
    HBITMAP GetBitmap() const { return reinterpret_cast<HBITMAP>(::SendMessageW(m_hWnd, BM_GETIMAGE, IMAGE_BITMAP, 0)); }
    // Simulates a press and release, so the parent's BN_CLICKED handler runs before this returns.
    void Click() { SendMessage(BM_CLICK); }
    // Owner-drawn buttons draw themselves (reflected WM_DRAWITEM).
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
};

// Wraps the EDIT class. Character positions and line numbers count from zero, and several messages
// pack two 16-bit values into one result.
class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    GW_CONTROL_CREATE(L"EDIT")
    BOOL CanUndo() const { return static_cast<BOOL>(::SendMessageW(m_hWnd, EM_CANUNDO, 0, 0)); }
    BOOL Undo() { return static_cast<BOOL>(SendMessage(EM_UNDO)); }
    void EmptyUndoBuffer() { SendMessage(EM_EMPTYUNDOBUFFER); }
    int GetLineCount() const { return static_cast<int>(::SendMessageW(m_hWnd, EM_GETLINECOUNT, 0, 0)); }
    BOOL GetModify() const { return static_cast<BOOL>(::SendMessageW(m_hWnd, EM_GETMODIFY, 0, 0)); }
    void SetModify(BOOL modified = TRUE) { SendMessage(EM_SETMODIFY, modified); }
    void GetRect(LPRECT rect) const { ::SendMessageW(m_hWnd, EM_GETRECT, 0, reinterpret_cast<LPARAM>(rect)); }
    // Packs the start in the low word and the end in the high word: 3 to 7 gives 0x00070003. Past
    // 65535 the result is -1; the overload below gives full 32-bit positions.
    DWORD GetSel() const { return static_cast<DWORD>(::SendMessageW(m_hWnd, EM_GETSEL, 0, 0)); }
    void GetSel(int& start, int& end) const
    {
        DWORD s = 0, e = 0;
        ::SendMessageW(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
        start = static_cast<int>(s);
        end = static_cast<int>(e);
    }
    // A start of 0 with an end of -1 selects all the text; a start of -1 removes the selection.
    // The caret is scrolled into view unless noScroll is set.
    void SetSel(int start, int end, BOOL noScroll = FALSE)
    {
        SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end);
        if (!noScroll)
            SendMessage(EM_SCROLLCARET);
    }
    // Takes the packing that GetSel() returns. The casts to short turn 0xFFFF into -1, so
    // MAKELONG(0, -1) = 0xFFFF0000 selects all. They also limit plain positions to 32767; use the
    // other overload beyond that.
    void SetSel(DWORD selection, BOOL noScroll = FALSE)
    {
        SetSel(static_cast<short>(LOWORD(selection)), static_cast<short>(HIWORD(selection)), noScroll);
    }
    void ReplaceSel(LPCWSTR text, BOOL canUndo = FALSE) { SendMessage(EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text)); }
    void SetPasswordChar(wchar_t ch) { SendMessage(EM_SETPASSWORDCHAR, ch); }
    wchar_t GetPasswordChar() const { return static_cast<wchar_t>(::SendMessageW(m_hWnd, EM_GETPASSWORDCHAR, 0, 0)); }
    void SetReadOnly(BOOL readOnly = TRUE) { SendMessage(EM_SETREADONLY, readOnly); }
    // A value of 0 stands for the control's largest limit. The limit holds for what the user
    // enters, not for text set by the program or already there.
    void LimitText(int maxChars = 0) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(maxChars)); }
    void SetLimitText(UINT maxChars) { SendMessage(EM_SETLIMITTEXT, maxChars); }
    UINT GetLimitText() const { return static_cast<UINT>(::SendMessageW(m_hWnd, EM_GETLIMITTEXT, 0, 0)); }
    // Both margins are in pixels: 4 and 6 travel as 0x00060004, the same form GetMargins returns.
    void SetMargins(UINT left, UINT right) { SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(left, right)); }
    DWORD GetMargins() const { return static_cast<DWORD>(::SendMessageW(m_hWnd, EM_GETMARGINS, 0, 0)); }
    int LineFromChar(int index = -1) const { return static_cast<int>(::SendMessageW(m_hWnd, EM_LINEFROMCHAR, static_cast<WPARAM>(index), 0)); }
    // Gives the index of the line's first character. An argument of -1 means the caret's line, and
    // a line past the end gives -1.
    int LineIndex(int line = -1) const { return static_cast<int>(::SendMessageW(m_hWnd, EM_LINEINDEX, static_cast<WPARAM>(line), 0)); }
    int LineLength(int line = -1) const { return static_cast<int>(::SendMessageW(m_hWnd, EM_LINELENGTH, static_cast<WPARAM>(line), 0)); }
    // EM_GETLINE reads the buffer's capacity in characters from its first word, so that word is
    // written before the call; maxLength must fit in 16 bits. The text comes back without a
    // terminating null, and the returned count tells where it ends.
    int GetLine(int index, LPWSTR buffer, int maxLength) const
    {
        *reinterpret_cast<WORD*>(buffer) = static_cast<WORD>(maxLength);
        return static_cast<int>(::SendMessageW(m_hWnd, EM_GETLINE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
    }
    // The message wants characters in wParam and lines in lParam, the reverse of the parameter
    // order here. Both are relative; negative values scroll up or left.
    void LineScroll(int lines, int chars = 0) { SendMessage(EM_LINESCROLL, static_cast<WPARAM>(chars), lines); }
    int GetFirstVisibleLine() const { return static_cast<int>(::SendMessageW(m_hWnd, EM_GETFIRSTVISIBLELINE, 0, 0)); }
    void Clear() { SendMessage(WM_CLEAR); }
    void Copy() { SendMessage(WM_COPY); }
    void Cut() { SendMessage(WM_CUT); }
    void Paste() { SendMessage(WM_PASTE); }
    // CPoint unpacks signed words, so text scrolled out above or to the left gives negative client
    // coordinates.
    CPoint PosFromChar(UINT index) const
    {
        return CPoint(static_cast<LPARAM>(::SendMessageW(m_hWnd, EM_POSFROMCHAR, index, 0)));
    }
    int CharFromPos(CPoint point) const
    {
        return static_cast<int>(::SendMessageW(m_hWnd, EM_CHARFROMPOS, 0, MAKELPARAM(point.x, point.y)));
    }
    // FALSE makes the hint vanish as soon as the edit gets the focus, even while it is empty.
    BOOL SetCueBanner(LPCWSTR text) { return static_cast<BOOL>(SendMessage(EM_SETCUEBANNER, FALSE, reinterpret_cast<LPARAM>(text))); }
};

// Wraps the LISTBOX class. Indexes count from zero and failures come back as negative values such
// as LB_ERR (-1). The const methods also send messages to the window, so a derived WindowProc can
// change their answers, as CCheckListBox does for item data.
class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    GW_CONTROL_CREATE(L"LISTBOX")
    int GetCount() const { return static_cast<int>(::SendMessageW(m_hWnd, LB_GETCOUNT, 0, 0)); }
    // Meant for single selection, with LB_ERR when nothing is selected. A multiple-selection list
    // gives the item with the focus rectangle instead.
    int GetCurSel() const { return static_cast<int>(::SendMessageW(m_hWnd, LB_GETCURSEL, 0, 0)); }
    // An index of -1 clears the selection, and LB_ERR is then the normal result. The parent gets
    // no LBN_SELCHANGE.
    int SetCurSel(int index) { return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index))); }
    int GetSel(int index) const { return static_cast<int>(::SendMessageW(m_hWnd, LB_GETSEL, static_cast<WPARAM>(index), 0)); }
    // For multiple-selection lists; an index of -1 applies to every item.
    int SetSel(int index, BOOL select = TRUE) { return static_cast<int>(SendMessage(LB_SETSEL, select, index)); }
    int GetSelCount() const { return static_cast<int>(::SendMessageW(m_hWnd, LB_GETSELCOUNT, 0, 0)); }
    int GetSelItems(int max, LPINT items) const { return static_cast<int>(::SendMessageW(m_hWnd, LB_GETSELITEMS, static_cast<WPARAM>(max), reinterpret_cast<LPARAM>(items))); }
    int GetTopIndex() const { return static_cast<int>(::SendMessageW(m_hWnd, LB_GETTOPINDEX, 0, 0)); }
    int SetTopIndex(int index) { return static_cast<int>(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(index))); }
    // LB_ERR comes back as the largest DWORD_PTR, so it looks the same as stored data of -1.
    DWORD_PTR GetItemData(int index) const { return static_cast<DWORD_PTR>(::SendMessageW(m_hWnd, LB_GETITEMDATA, static_cast<WPARAM>(index), 0)); }
    int SetItemData(int index, DWORD_PTR data) { return static_cast<int>(SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data))); }
    void* GetItemDataPtr(int index) const { return reinterpret_cast<void*>(GetItemData(index)); }
    int SetItemDataPtr(int index, void* data) { return SetItemData(index, reinterpret_cast<DWORD_PTR>(data)); }
    int GetItemRect(int index, LPRECT rect) const { return static_cast<int>(::SendMessageW(m_hWnd, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect))); }
    // The buffer must hold GetTextLen(index) + 1 characters; the CString overload sizes its own.
    int GetText(int index, LPWSTR buffer) const { return static_cast<int>(::SendMessageW(m_hWnd, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer))); }
    void GetText(int index, CString& text) const;
    int GetTextLen(int index) const { return static_cast<int>(::SendMessageW(m_hWnd, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0)); }
    int GetItemHeight(int index) const { return static_cast<int>(::SendMessageW(m_hWnd, LB_GETITEMHEIGHT, static_cast<WPARAM>(index), 0)); }
    int SetItemHeight(int index, UINT height) { return static_cast<int>(SendMessage(LB_SETITEMHEIGHT, static_cast<WPARAM>(index), MAKELONG(height, 0))); }
    int GetCaretIndex() const { return static_cast<int>(::SendMessageW(m_hWnd, LB_GETCARETINDEX, 0, 0)); }
    int SetCaretIndex(int index, BOOL scroll = TRUE) { return static_cast<int>(SendMessage(LB_SETCARETINDEX, static_cast<WPARAM>(index), MAKELONG(scroll, 0))); }
    // In pixels. The list box doesn't measure its text, so the range of a WS_HSCROLL bar depends
    // on this value.
    void SetHorizontalExtent(int extent) { SendMessage(LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(extent)); }
    // Takes client coordinates. The result names the nearest item even when the point is off the
    // list, so test outside before using it.
    UINT ItemFromPoint(CPoint point, BOOL& outside) const
    {
        DWORD result = static_cast<DWORD>(::SendMessageW(m_hWnd, LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y)));
        outside = HIWORD(result);
        return LOWORD(result);
    }
    // With LBS_SORT the item may land anywhere, so use the returned index for later calls.
    int AddString(LPCWSTR text) { return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
    int DeleteString(UINT index) { return static_cast<int>(SendMessage(LB_DELETESTRING, index)); }
    // An index of -1 appends. The list is not sorted, even with LBS_SORT.
    int InsertString(int index, LPCWSTR text) { return static_cast<int>(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text))); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    // Matches a prefix without regard to case, starting after startAfter and wrapping round; -1
    // searches from the top.
    int FindString(int startAfter, LPCWSTR text) const { return static_cast<int>(::SendMessageW(m_hWnd, LB_FINDSTRING, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text))); }
    int FindStringExact(int startAfter, LPCWSTR text) const { return static_cast<int>(::SendMessageW(m_hWnd, LB_FINDSTRINGEXACT, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text))); }
    int SelectString(int startAfter, LPCWSTR text) { return static_cast<int>(SendMessage(LB_SELECTSTRING, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text))); }
    // Owner-drawn lists (reflected messages).
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
    virtual void MeasureItem(LPMEASUREITEMSTRUCT) {}
    virtual int CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
    virtual void DeleteItem(LPDELETEITEMSTRUCT) {}
};

// A list box whose items carry check boxes (owner-drawn). A click on the
// box, or the space bar, toggles it and tells the parent (CLBN_CHKCHANGE).
#define CLBN_CHKCHANGE 40

// The data slot of an added item holds a pointer to an ItemState, and WindowProc presents the
// caller's own data in its place. For an index without a state, the check and enable setters do
// nothing and their getters return 0.
class CCheckListBox : public CListBox {
    DECLARE_DYNAMIC(CCheckListBox)
public:
    CCheckListBox() = default;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // Only BS_3STATE and BS_AUTO3STATE allow the value 2; other styles act as two-state. Existing
    // checks are neither changed nor redrawn.
    void SetCheckStyle(UINT style) { m_nStyle = style; }
    UINT GetCheckStyle() const { return m_nStyle; }
    // Redraws the item but tells the parent nothing; only ToggleCheck notifies.
    void SetCheck(int index, int check);
    int GetCheck(int index) const;
    // A disabled item is drawn grey and ignores ToggleCheck, yet SetCheck still changes it.
    void Enable(int index, BOOL enabled = TRUE);
    BOOL IsEnabled(int index) const;
    // The check box's rectangle within an item's rectangle.
    CRect CheckBoxRect(const CRect& item) const;
    void DrawItem(LPDRAWITEMSTRUCT draw) override;
    void MeasureItem(LPMEASUREITEMSTRUCT measure) override;
    void PreSubclassWindow() override;
    // Toggles the check of an item as a click would and notifies.
    void ToggleCheck(int index);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The parent's WM_DRAWITEM and WM_MEASUREITEM come back reflected
    // through the message map (not the window procedure): the items are
    // drawn and measured here.
    LRESULT OnReflectDrawItem(WPARAM wParam, LPARAM lParam);
    LRESULT OnReflectMeasureItem(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
    UINT m_nStyle = BS_AUTOCHECKBOX;
    // Checks and enabled state live beside the caller's item data.
    struct ItemState {
        DWORD_PTR data = 0;
        int check = 0;
        BOOL enabled = TRUE;
    };
    // The list owns the state: don't keep the pointer past a deletion, a reset or the window's
    // destruction, which free it.
    ItemState* StateOf(int index) const;
};

// Wraps the COMBOBOX class. It works much like CListBox, with CB_ERR (-1) for failures; the edit
// methods need a style with an edit field, so not CBS_DROPDOWNLIST.
class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    GW_CONTROL_CREATE(L"COMBOBOX")
    int GetCount() const { return static_cast<int>(::SendMessageW(m_hWnd, CB_GETCOUNT, 0, 0)); }
    int GetCurSel() const { return static_cast<int>(::SendMessageW(m_hWnd, CB_GETCURSEL, 0, 0)); }
    // An index of -1 clears the selection and the edit field. The parent gets no CBN_SELCHANGE.
    int SetCurSel(int index) { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index))); }
    DWORD GetEditSel() const { return static_cast<DWORD>(::SendMessageW(m_hWnd, CB_GETEDITSEL, 0, 0)); }
    BOOL LimitText(int maxChars) { return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(maxChars))); }
    BOOL SetEditSel(int start, int end) { return static_cast<BOOL>(SendMessage(CB_SETEDITSEL, 0, MAKELONG(start, end))); }
    DWORD_PTR GetItemData(int index) const { return static_cast<DWORD_PTR>(::SendMessageW(m_hWnd, CB_GETITEMDATA, static_cast<WPARAM>(index), 0)); }
    int SetItemData(int index, DWORD_PTR data) { return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data))); }
    int GetLBText(int index, LPWSTR text) const { return static_cast<int>(::SendMessageW(m_hWnd, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text))); }
    void GetLBText(int index, CString& text) const;
    int GetLBTextLen(int index) const { return static_cast<int>(::SendMessageW(m_hWnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0)); }
    // An index of -1 sets the height of the selection field; 0 sets that of the list items, unless
    // CBS_OWNERDRAWVARIABLE gives each its own.
    int SetItemHeight(int index, UINT height) { return static_cast<int>(SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(index), height)); }
    int GetItemHeight(int index) const { return static_cast<int>(::SendMessageW(m_hWnd, CB_GETITEMHEIGHT, static_cast<WPARAM>(index), 0)); }
    BOOL GetDroppedState() const { return static_cast<BOOL>(::SendMessageW(m_hWnd, CB_GETDROPPEDSTATE, 0, 0)); }
    void ShowDropDown(BOOL show = TRUE) { SendMessage(CB_SHOWDROPDOWN, show); }
    void GetDroppedControlRect(LPRECT rect) const { ::SendMessageW(m_hWnd, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(rect)); }
    int SetDroppedWidth(UINT width) { return static_cast<int>(SendMessage(CB_SETDROPPEDWIDTH, width)); }
    int GetDroppedWidth() const { return static_cast<int>(::SendMessageW(m_hWnd, CB_GETDROPPEDWIDTH, 0, 0)); }
    // CB_OKAY (0) means success, so don't test the result as a BOOL.
    int SetExtendedUI(BOOL extended = TRUE) { return static_cast<int>(SendMessage(CB_SETEXTENDEDUI, extended)); }
    int AddString(LPCWSTR text) { return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
    int DeleteString(UINT index) { return static_cast<int>(SendMessage(CB_DELETESTRING, index)); }
    int InsertString(int index, LPCWSTR text) { return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text))); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    int FindString(int startAfter, LPCWSTR text) const { return static_cast<int>(::SendMessageW(m_hWnd, CB_FINDSTRING, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text))); }
    int FindStringExact(int startAfter, LPCWSTR text) const { return static_cast<int>(::SendMessageW(m_hWnd, CB_FINDSTRINGEXACT, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text))); }
    int SelectString(int startAfter, LPCWSTR text) { return static_cast<int>(SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text))); }
    void Clear() { SendMessage(WM_CLEAR); }
    void Copy() { SendMessage(WM_COPY); }
    void Cut() { SendMessage(WM_CUT); }
    void Paste() { SendMessage(WM_PASTE); }
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
    virtual void MeasureItem(LPMEASUREITEMSTRUCT) {}
};

// A scroll bar that is a window of its own, not the bar on another window's edge: SB_CTL makes the
// API calls act on m_hWnd itself. The leading :: is needed because the members share the API names
// and would hide them.
class CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)
public:
    GW_CONTROL_CREATE(L"SCROLLBAR")
    int GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
    int SetScrollPos(int pos, BOOL redraw = TRUE) { return ::SetScrollPos(m_hWnd, SB_CTL, pos, redraw); }
    void GetScrollRange(LPINT minPos, LPINT maxPos) const { ::GetScrollRange(m_hWnd, SB_CTL, minPos, maxPos); }
    void SetScrollRange(int minPos, int maxPos, BOOL redraw = TRUE) { ::SetScrollRange(m_hWnd, SB_CTL, minPos, maxPos, redraw); }
    void ShowScrollBar(BOOL show = TRUE) { ::ShowScrollBar(m_hWnd, SB_CTL, show); }
    BOOL EnableScrollBar(UINT arrows = ESB_ENABLE_BOTH) { return ::EnableScrollBar(m_hWnd, SB_CTL, arrows); }
    // Fills in cbSize, but the caller must set fMask to say which fields count. The API's own
    // result, the thumb position, is not passed on.
    BOOL SetScrollInfo(LPSCROLLINFO info, BOOL redraw = TRUE)
    {
        info->cbSize = sizeof(SCROLLINFO);
        ::SetScrollInfo(m_hWnd, SB_CTL, info, redraw);
        return TRUE;
    }
    BOOL GetScrollInfo(LPSCROLLINFO info, UINT mask = SIF_ALL)
    {
        info->cbSize = sizeof(SCROLLINFO);
        info->fMask = mask;
        return ::GetScrollInfo(m_hWnd, SB_CTL, info);
    }
    // The highest position the thumb can reach, which is below nMax when a page size is set: a
    // range of 0 to 99 with a page of 10 gives 99 - 9 = 90, and without a page 99. A page larger
    // than the range would go below nMin (0 to 5 with a page of 10 gives -4), so the result is
    // held at nMin.
    int GetScrollLimit()
    {
        SCROLLINFO info{};
        if (!GetScrollInfo(&info, SIF_RANGE | SIF_PAGE))
            return 0;
        int limit = info.nMax - (info.nPage ? static_cast<int>(info.nPage) - 1 : 0);
        return limit < info.nMin ? info.nMin : limit;
    }
};
