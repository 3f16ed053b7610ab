// The common controls (comctl32): list and tree views, tabs, tool tips,
// spin buttons, progress bars, sliders, date and calendar pickers, headers,
// status bars, toolbars, rebars and rich edit boxes.
#pragma once

#include "classlib/ControlsBasic.h"
#include "classlib/WndClasses.h"

#include <richedit.h>

#include <string>
#include <type_traits>

// Thin C++ classes over the comctl32 and rich edit windows. The classes here declare no data of
// their own: an inline method packs its arguments into a window message, sends it to m_hWnd and
// casts the answer, so the state lives in the control itself. The window must therefore exist,
// through Create or by attaching, before the other methods mean anything. The Create methods made
// by the macro register the window classes first, then hand over to CWnd. Sending is synchronous,
// so handlers in the parent may run before a method returns.
class CImageList;
class CHeaderCtrl;

// Common controls need their classes registered before the first is made.
#define GW_COMMON_CONTROL_CREATE(className)                                        \
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)              \
    {                                                                              \
        AfxDeferRegisterClass(AFX_WNDCOMMCTLS_REG);                                \
        return CWnd::Create(className, nullptr, style, rect, parent, id);          \
    }                                                                              \
    BOOL CreateEx(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id) \
    {                                                                              \
        AfxDeferRegisterClass(AFX_WNDCOMMCTLS_REG);                                \
        return CWnd::CreateEx(exStyle, className, nullptr, style | WS_CHILD, rect, parent, id); \
    }

// A message's result as the type it stands for.
template <class T>
inline T GwMessageResult(LRESULT result)
{
    // static_cast cannot turn an integer into a pointer, and reinterpret_cast cannot narrow one,
    // so the type picks the cast and the other branch is discarded when compiled. An HTREEITEM or
    // HWND takes the first path; an int takes the second and keeps the low 32 bits, so an answer
    // of -1 stays -1.
    if constexpr (std::is_pointer<T>::value)
        return reinterpret_cast<T>(result);
    else
        return static_cast<T>(result);
}

// The C-style casts let one macro take numbers, handles and pointers alike; an int of -1 is
// sign-extended to the full width of WPARAM. It names m_hWnd, so it works inside CWnd members, and
// it is undefined again at the end of the header.
#define GW_SEND(type, message, wParam, lParam) \
    GwMessageResult<type>(::SendMessageW(m_hWnd, message, (WPARAM)(wParam), (LPARAM)(lParam)))

// Items are addressed by zero-based index. Inserting, deleting or sorting shifts the indexes, so a
// caller that must find an item again later should go by its item data.
class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    GW_COMMON_CONTROL_CREATE(WC_LISTVIEWW)
    int GetItemCount() const { return GW_SEND(int, LVM_GETITEMCOUNT, 0, 0); }
    // The caller sets mask, iItem and iSubItem first; for text it also supplies pszText and
    // cchTextMax, since the control copies into that buffer.
    BOOL GetItem(LVITEMW* item) const { return GW_SEND(BOOL, LVM_GETITEMW, 0, item); }
    BOOL SetItem(const LVITEMW* item) { return GW_SEND(BOOL, LVM_SETITEMW, 0, item); }
    // Returns the index the item really got, or -1 on failure. A sorting list may place it
    // elsewhere than iItem asked, so use the result for later calls on the item.
    int InsertItem(const LVITEMW* item) { return GW_SEND(int, LVM_INSERTITEMW, 0, item); }
    int InsertItem(int index, LPCWSTR text);
    int InsertItem(int index, LPCWSTR text, int image);
    BOOL DeleteItem(int index) { return GW_SEND(BOOL, LVM_DELETEITEM, index, 0); }
    BOOL DeleteAllItems() { return GW_SEND(BOOL, LVM_DELETEALLITEMS, 0, 0); }
    CString GetItemText(int index, int subItem) const;
    BOOL SetItemText(int index, int subItem, LPCWSTR text);
    DWORD_PTR GetItemData(int index) const;
    BOOL SetItemData(int index, DWORD_PTR data);
    // The mask picks the state bits wanted; the others come back as zero.
    UINT GetItemState(int index, UINT mask) const { return GW_SEND(UINT, LVM_GETITEMSTATE, index, mask); }
    BOOL SetItemState(int index, UINT state, UINT mask);
    BOOL GetItemRect(int index, LPRECT rect, UINT code) const
    {
        // The message reads the wanted part (an LVIR_ code) from rect->left and then writes the
        // rectangle over it. The code must be stored before sending, and rect must not be null.
        rect->left = static_cast<LONG>(code);
        return GW_SEND(BOOL, LVM_GETITEMRECT, index, rect);
    }
    BOOL GetSubItemRect(int index, int subItem, int area, CRect& rect) const
    {
        // Here too the rectangle carries input: the column goes in top and the part in left, and
        // both are overwritten by the answer.
        rect.top = subItem;
        rect.left = area;
        // The cast asks CRect for a pointer to itself; the macro's own cast to LPARAM needs a
        // pointer, not an object.
        return GW_SEND(BOOL, LVM_GETSUBITEMRECT, index, static_cast<LPRECT>(rect));
    }
    // The search begins after start, so -1 includes the first item. To visit the selected items,
    // pass -1 with LVNI_SELECTED, then pass each result back in until -1 comes out.
    int GetNextItem(int start, int flags) const { return GW_SEND(int, LVM_GETNEXTITEM, start, MAKELPARAM(flags, 0)); }
    POSITION GetFirstSelectedItemPosition() const;
    int GetNextSelectedItem(POSITION& position) const;
    UINT GetSelectedCount() const { return GW_SEND(UINT, LVM_GETSELECTEDCOUNT, 0, 0); }
    int GetSelectionMark() const { return GW_SEND(int, LVM_GETSELECTIONMARK, 0, 0); }
    // Returns the previous mark; an index of -1 removes the mark.
    int SetSelectionMark(int index) { return GW_SEND(int, LVM_SETSELECTIONMARK, 0, index); }
    // With partialOK TRUE, an item that is partly in view counts as visible and nothing scrolls.
    BOOL EnsureVisible(int index, BOOL partialOK) { return GW_SEND(BOOL, LVM_ENSUREVISIBLE, index, partialOK); }
    CEdit* EditLabel(int index);
    CEdit* GetEditControl() const;
    // The caller fills info->pt in client coordinates. The result is the item's index or -1, and
    // info->flags tells which part was hit.
    int HitTest(LVHITTESTINFO* info) const { return GW_SEND(int, LVM_HITTEST, 0, info); }
    int HitTest(CPoint point, UINT* flags = nullptr) const;
    // Also fills info->iSubItem with the column, which the plain hit test does not report.
    int SubItemHitTest(LVHITTESTINFO* info) { return GW_SEND(int, LVM_SUBITEMHITTEST, 0, info); }
    int InsertColumn(int column, const LVCOLUMNW* info) { return GW_SEND(int, LVM_INSERTCOLUMNW, column, info); }
    int InsertColumn(int column, LPCWSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    BOOL DeleteColumn(int column) { return GW_SEND(BOOL, LVM_DELETECOLUMN, column, 0); }
    int GetColumnWidth(int column) const { return GW_SEND(int, LVM_GETCOLUMNWIDTH, column, 0); }
    // The width travels as a 16-bit word. The special width LVSCW_AUTOSIZE, -1, goes out as
    // 0xFFFF, the same form the ListView_SetColumnWidth macro sends.
    BOOL SetColumnWidth(int column, int width) { return GW_SEND(BOOL, LVM_SETCOLUMNWIDTH, column, MAKELPARAM(width, 0)); }
    BOOL GetColumn(int column, LVCOLUMNW* info) const { return GW_SEND(BOOL, LVM_GETCOLUMNW, column, info); }
    BOOL SetColumn(int column, const LVCOLUMNW* info) { return GW_SEND(BOOL, LVM_SETCOLUMNW, column, info); }
    DWORD GetExtendedStyle() const { return GW_SEND(DWORD, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0); }
    // The zero wParam means no mask, so the whole set of extended styles is replaced. To add one
    // style, combine it with GetExtendedStyle() first. The previous set is returned.
    DWORD SetExtendedStyle(DWORD style) { return GW_SEND(DWORD, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, style); }
    // The state image index sits in bits 12 to 15: 1 is an empty box, 2 a ticked one. 0x2000 gives
    // 2 - 1 = 1, so TRUE; 0x1000 gives 0, so FALSE. With no state image, 0 - 1 wraps to the
    // largest UINT, which is FALSE as well.
    BOOL GetCheck(int index) const { return ((GetItemState(index, LVIS_STATEIMAGEMASK) >> 12) - 1) == 1; }
    // Writes image 2 (0x2000) or image 1 (0x1000). The mask confines the change to those bits, so
    // selection and focus stay as they are.
    BOOL SetCheck(int index, BOOL check = TRUE) { return SetItemState(index, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), LVIS_STATEIMAGEMASK); }
    CImageList* SetImageList(CImageList* list, int type);
    CImageList* GetImageList(int type) const;
    int GetTopIndex() const { return GW_SEND(int, LVM_GETTOPINDEX, 0, 0); }
    int GetCountPerPage() const { return GW_SEND(int, LVM_GETCOUNTPERPAGE, 0, 0); }
    // The amounts are relative. In report view the control rounds the vertical one to whole lines.
    BOOL Scroll(CSize size) { return GW_SEND(BOOL, LVM_SCROLL, size.cx, size.cy); }
    BOOL RedrawItems(int first, int last) { return GW_SEND(BOOL, LVM_REDRAWITEMS, first, last); }
    BOOL Update(int index) { return GW_SEND(BOOL, LVM_UPDATE, index, 0); }
    // The callback receives the item data of the two items, not their indexes, so the data must be
    // set to something comparable before sorting. The message takes data in wParam and the
    // function in lParam, the reverse of the order here.
    BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR data) { return GW_SEND(BOOL, LVM_SORTITEMS, data, compare); }
    // For a list with LVS_OWNERDATA this sets how many items it shows; for other lists it merely
    // reserves room and adds no items.
    BOOL SetItemCount(int count) { return GW_SEND(BOOL, LVM_SETITEMCOUNT, count, 0); }
    COLORREF GetBkColor() const { return GW_SEND(COLORREF, LVM_GETBKCOLOR, 0, 0); }
    BOOL SetBkColor(COLORREF color) { return GW_SEND(BOOL, LVM_SETBKCOLOR, 0, color); }
    BOOL SetTextColor(COLORREF color) { return GW_SEND(BOOL, LVM_SETTEXTCOLOR, 0, color); }
    BOOL SetTextBkColor(COLORREF color) { return GW_SEND(BOOL, LVM_SETTEXTBKCOLOR, 0, color); }
    CHeaderCtrl* GetHeaderCtrl() const;
    // The item at start is left out of the search and -1 begins at the top; the answer is -1 when
    // nothing matches. info->flags must say what to compare.
    int FindItem(LVFINDINFOW* info, int start = -1) const { return GW_SEND(int, LVM_FINDITEMW, start, info); }
};

// Items are addressed by handle, and a null handle stands for none. Handles survive sorting but
// not deletion, so drop stored ones when an item or its parent goes.
class CTreeCtrl : public CWnd {
    DECLARE_DYNAMIC(CTreeCtrl)
public:
    GW_COMMON_CONTROL_CREATE(WC_TREEVIEWW)
    HTREEITEM InsertItem(LPTVINSERTSTRUCTW insert) { return GW_SEND(HTREEITEM, TVM_INSERTITEMW, 0, insert); }
    HTREEITEM InsertItem(LPCWSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
    HTREEITEM InsertItem(LPCWSTR text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
                         HTREEITEM after = TVI_LAST);
    HTREEITEM InsertItem(UINT mask, LPCWSTR text, int image, int selectedImage, UINT state, UINT stateMask,
                         LPARAM data, HTREEITEM parent, HTREEITEM after);
    // Deletes the whole branch below the item too, so the handles of its descendants become
    // invalid with it.
    BOOL DeleteItem(HTREEITEM item) { return GW_SEND(BOOL, TVM_DELETEITEM, 0, item); }
    // Deleting the special handle TVI_ROOT empties the tree.
    BOOL DeleteAllItems() { return GW_SEND(BOOL, TVM_DELETEITEM, 0, TVI_ROOT); }
    // FALSE need not mean a fault: expanding an item without children also answers zero.
    BOOL Expand(HTREEITEM item, UINT code) { return GW_SEND(BOOL, TVM_EXPAND, code, item); }
    // The single walker behind the named lookups below; code picks the relation. It answers null
    // at the end, so walking one level means GetChildItem once, then GetNextSiblingItem until
    // null.
    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const { return GW_SEND(HTREEITEM, TVM_GETNEXTITEM, code, item); }
    HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUS); }
    HTREEITEM GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
    // The item is null because the first visible item belongs to the tree as a whole, not to
    // another item; the same holds for the caret, drop target and root lookups.
    HTREEITEM GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
    HTREEITEM GetNextVisibleItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXTVISIBLE); }
    HTREEITEM GetPrevVisibleItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUSVISIBLE); }
    HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
    HTREEITEM GetDropHilightItem() const { return GetNextItem(nullptr, TVGN_DROPHILITE); }
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
    // The code decides what moves: the selection, the drop highlight or the scroll position.
    // Moving the selection notifies the parent, so its TVN_SELCHANGING and TVN_SELCHANGED handlers
    // run before this returns, and the first can refuse the change.
    BOOL Select(HTREEITEM item, UINT code) { return GW_SEND(BOOL, TVM_SELECTITEM, code, item); }
    BOOL SelectItem(HTREEITEM item) { return Select(item, TVGN_CARET); }
    // Pass null to take the highlight away when a drag ends.
    BOOL SelectDropTarget(HTREEITEM item) { return Select(item, TVGN_DROPHILITE); }
    BOOL SelectSetFirstVisible(HTREEITEM item) { return Select(item, TVGN_FIRSTVISIBLE); }
    // hItem and mask must be set beforehand, and a text buffer with its size when text is wanted.
    BOOL GetItem(TVITEMW* item) const { return GW_SEND(BOOL, TVM_GETITEMW, 0, item); }
    BOOL SetItem(TVITEMW* item) { return GW_SEND(BOOL, TVM_SETITEMW, 0, item); }
    CString GetItemText(HTREEITEM item) const;
    BOOL SetItemText(HTREEITEM item, LPCWSTR text);
    DWORD_PTR GetItemData(HTREEITEM item) const;
    BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
    BOOL GetItemImage(HTREEITEM item, int& image, int& selectedImage) const;
    BOOL SetItemImage(HTREEITEM item, int image, int selectedImage);
    UINT GetItemState(HTREEITEM item, UINT mask) const { return GW_SEND(UINT, TVM_GETITEMSTATE, item, mask); }
    BOOL SetItemState(HTREEITEM item, UINT state, UINT mask);
    // The message expects the item's handle in the first bytes of the rectangle buffer and then
    // writes the result there. In a 64-bit build the handle covers left and top. If the item is
    // not visible the answer is FALSE and rect holds no usable rectangle. textOnly limits the
    // result to the label instead of the whole line.
    BOOL GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const
    {
        *reinterpret_cast<HTREEITEM*>(rect) = item;
        return GW_SEND(BOOL, TVM_GETITEMRECT, textOnly, rect);
    }
    BOOL GetCheck(HTREEITEM item) const { return ((GetItemState(item, TVIS_STATEIMAGEMASK) >> 12) - 1) == 1; }
    // Unticking writes image 1 (0x1000) and not zero: image 0 means no state image, which would
    // remove the box itself.
    BOOL SetCheck(HTREEITEM item, BOOL check = TRUE) { return SetItemState(item, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), TVIS_STATEIMAGEMASK); }
    BOOL ItemHasChildren(HTREEITEM item) const;
    UINT GetCount() const { return GW_SEND(UINT, TVM_GETCOUNT, 0, 0); }
    UINT GetVisibleCount() const { return GW_SEND(UINT, TVM_GETVISIBLECOUNT, 0, 0); }
    UINT GetIndent() const { return GW_SEND(UINT, TVM_GETINDENT, 0, 0); }
    void SetIndent(UINT indent) { ::SendMessageW(m_hWnd, TVM_SETINDENT, indent, 0); }
    HTREEITEM HitTest(CPoint point, UINT* flags = nullptr) const;
    // The item found is both returned and left in info->hItem; null means the point is over no
    // item.
    HTREEITEM HitTest(TVHITTESTINFO* info) const { return GW_SEND(HTREEITEM, TVM_HITTEST, 0, info); }
    CImageList* SetImageList(CImageList* list, int type);
    CImageList* GetImageList(int type) const;
    CEdit* EditLabel(HTREEITEM item);
    CEdit* GetEditControl() const;
    // Opens parents or scrolls as needed. The result is nonzero just when the tree scrolled
    // without expanding anything, so FALSE does not mean failure.
    BOOL EnsureVisible(HTREEITEM item) { return GW_SEND(BOOL, TVM_ENSUREVISIBLE, 0, item); }
    // Sorts by label, and the zero wParam keeps it to the item's immediate children; deeper levels
    // need their own calls.
    BOOL SortChildren(HTREEITEM item) { return GW_SEND(BOOL, TVM_SORTCHILDREN, 0, item); }
};

// The control draws the tabs and keeps the current index. Showing and hiding the pages is up to
// the owner, who places them with AdjustRect.
class CTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CTabCtrl)
public:
    GW_COMMON_CONTROL_CREATE(WC_TABCONTROLW)
    int GetItemCount() const { return GW_SEND(int, TCM_GETITEMCOUNT, 0, 0); }
    BOOL GetItem(int index, TCITEMW* item) const { return GW_SEND(BOOL, TCM_GETITEMW, index, item); }
    BOOL SetItem(int index, TCITEMW* item) { return GW_SEND(BOOL, TCM_SETITEMW, index, item); }
    LONG InsertItem(int index, LPCWSTR text, int image = -1);
    LONG InsertItem(int index, TCITEMW* item) { return GW_SEND(LONG, TCM_INSERTITEMW, index, item); }
    BOOL DeleteItem(int index) { return GW_SEND(BOOL, TCM_DELETEITEM, index, 0); }
    BOOL DeleteAllItems() { return GW_SEND(BOOL, TCM_DELETEALLITEMS, 0, 0); }
    int GetCurSel() const { return GW_SEND(int, TCM_GETCURSEL, 0, 0); }
    // Returns the previously selected index or -1. The parent gets no TCN_SELCHANGE for this, so
    // code that calls it must switch the page itself.
    int SetCurSel(int index) { return GW_SEND(int, TCM_SETCURSEL, index, 0); }
    int GetCurFocus() const { return GW_SEND(int, TCM_GETCURFOCUS, 0, 0); }
    // Unlike SetCurSel, on a control without TCS_BUTTONS this also changes the selection and does
    // notify the parent.
    void SetCurFocus(int index) { ::SendMessageW(m_hWnd, TCM_SETCURFOCUS, static_cast<WPARAM>(index), 0); }
    BOOL GetItemRect(int index, LPRECT rect) const { return GW_SEND(BOOL, TCM_GETITEMRECT, index, rect); }
    // Changes rect in place. With larger TRUE it grows a page area into the window rectangle
    // needed around it; with FALSE it shrinks a window rectangle to the area left for the page.
    void AdjustRect(BOOL larger, LPRECT rect) { ::SendMessageW(m_hWnd, TCM_ADJUSTRECT, larger, reinterpret_cast<LPARAM>(rect)); }
    int GetRowCount() const { return GW_SEND(int, TCM_GETROWCOUNT, 0, 0); }
    int HitTest(TCHITTESTINFO* info) const { return GW_SEND(int, TCM_HITTEST, 0, info); }
    CImageList* SetImageList(CImageList* list);
    CImageList* GetImageList() const;
};

// A tool is a window, or a rectangle in one, known by the pair of window and id. Later calls must
// give the same pair as AddTool did. Mouse messages must reach the control, for example through
// RelayEvent, before it can show a tip.
class CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    BOOL Create(CWnd* parent, DWORD style = 0);
    BOOL CreateEx(CWnd* parent, DWORD style = 0, DWORD exStyle = 0);
    void Activate(BOOL activate) { ::SendMessageW(m_hWnd, TTM_ACTIVATE, activate, 0); }
    // LPSTR_TEXTCALLBACKW is comctl32's marker for text that is fetched through TTN_GETDISPINFO
    // when a tip is due, rather than stored in advance.
    BOOL AddTool(CWnd* wnd, LPCWSTR text = LPSTR_TEXTCALLBACKW, LPCRECT rect = nullptr, UINT_PTR id = 0);
    BOOL AddTool(CWnd* wnd, UINT textId, LPCRECT rect = nullptr, UINT_PTR id = 0);
    // The record is passed on untouched, so the caller must fill in cbSize, as well as hwnd and
    // uId, which identify the tool.
    BOOL AddTool(TOOLINFOW* info) { return GW_SEND(BOOL, TTM_ADDTOOLW, 0, info); }
    void DelTool(CWnd* wnd, UINT_PTR id = 0);
    void DelTool(TOOLINFOW* info) { ::SendMessageW(m_hWnd, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(info)); }
    BOOL GetToolInfo(TOOLINFOW& info, CWnd* wnd, UINT_PTR id = 0) const;
    void SetToolInfo(TOOLINFOW* info) { ::SendMessageW(m_hWnd, TTM_SETTOOLINFOW, 0, reinterpret_cast<LPARAM>(info)); }
    void SetToolRect(CWnd* wnd, UINT_PTR id, LPCRECT rect);
    int GetToolCount() const { return GW_SEND(int, TTM_GETTOOLCOUNT, 0, 0); }
    void UpdateTipText(LPCWSTR text, CWnd* wnd, UINT_PTR id = 0);
    void UpdateTipText(UINT textId, CWnd* wnd, UINT_PTR id = 0);
    void GetText(CString& text, CWnd* wnd, UINT_PTR id = 0) const;
    // Passes a mouse message on so the control can time its tip.
    void RelayEvent(LPMSG msg) { ::SendMessageW(m_hWnd, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg)); }
    // Takes down a tip that is showing; the tools stay registered.
    void Pop() { ::SendMessageW(m_hWnd, TTM_POP, 0, 0); }
    void Update() { ::SendMessageW(m_hWnd, TTM_UPDATE, 0, 0); }
    // Setting a width is what allows a tip to run over several lines; -1 lets it be of any width.
    // Returns the previous width.
    int SetMaxTipWidth(int width) { return GW_SEND(int, TTM_SETMAXTIPWIDTH, 0, width); }
    int GetMaxTipWidth() const { return GW_SEND(int, TTM_GETMAXTIPWIDTH, 0, 0); }
    // The four members are margins in pixels on each side, not the corners of a rectangle.
    void SetMargin(LPRECT rect) { ::SendMessageW(m_hWnd, TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(rect)); }
    void GetMargin(LPRECT rect) const { ::SendMessageW(m_hWnd, TTM_GETMARGIN, 0, reinterpret_cast<LPARAM>(rect)); }
    void SetTipBkColor(COLORREF color) { ::SendMessageW(m_hWnd, TTM_SETTIPBKCOLOR, color, 0); }
    void SetTipTextColor(COLORREF color) { ::SendMessageW(m_hWnd, TTM_SETTIPTEXTCOLOR, color, 0); }
    COLORREF GetTipBkColor() const { return GW_SEND(COLORREF, TTM_GETTIPBKCOLOR, 0, 0); }
    COLORREF GetTipTextColor() const { return GW_SEND(COLORREF, TTM_GETTIPTEXTCOLOR, 0, 0); }
    // One number sets all three delays in fixed proportion: 500 gives 500 ms before the first tip,
    // 5000 ms on show and 100 ms when moving between tools.
    void SetDelayTime(UINT delay) { ::SendMessageW(m_hWnd, TTM_SETDELAYTIME, TTDT_AUTOMATIC, MAKELPARAM(delay, 0)); }
    // Sets the one delay that which names. The time travels in a 16-bit word, so it has to fit:
    // 70000 would arrive as 70000 - 65536 = 4464.
    void SetDelayTime(DWORD which, int delay) { ::SendMessageW(m_hWnd, TTM_SETDELAYTIME, which, MAKELPARAM(delay, 0)); }
    int GetDelayTime(DWORD which) const { return GW_SEND(int, TTM_GETDELAYTIME, which, 0); }
    // The title must stay under 100 characters, terminator included.
    BOOL SetTitle(UINT icon, LPCWSTR title) { return GW_SEND(BOOL, TTM_SETTITLEW, icon, title); }
    BOOL HitTest(CWnd* wnd, CPoint point, TOOLINFOW* info) const;
};

// An up-down control, usually tied to a buddy window that shows its value. Positions and ranges go
// through the 32-bit messages, except in SetRange, whose message packs two 16-bit limits.
class CSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    GW_COMMON_CONTROL_CREATE(UPDOWN_CLASSW)
    CWnd* SetBuddy(CWnd* buddy) { return CWnd::FromHandle(GW_SEND(HWND, UDM_SETBUDDY, buddy ? buddy->m_hWnd : nullptr, 0)); }
    CWnd* GetBuddy() const { return CWnd::FromHandle(GW_SEND(HWND, UDM_GETBUDDY, 0, 0)); }
    int SetPos(int pos) { return GW_SEND(int, UDM_SETPOS32, 0, pos); }
    // The null lParam declines the control's error flag, so a position that could not be read
    // looks the same as a real one.
    int GetPos() const { return GW_SEND(int, UDM_GETPOS32, 0, 0); }
    // The message wants the upper limit in the low word: 0 to 100 is sent as 0x00000064. An upper
    // limit below the lower one is allowed and reverses the direction of the arrows.
    void SetRange(short lower, short upper) { ::SendMessageW(m_hWnd, UDM_SETRANGE, 0, MAKELPARAM(upper, lower)); }
    void SetRange32(int lower, int upper) { ::SendMessageW(m_hWnd, UDM_SETRANGE32, static_cast<WPARAM>(lower), upper); }
    void GetRange32(int& lower, int& upper) const { ::SendMessageW(m_hWnd, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper)); }
    // The base is 10 or 16; any other is refused with 0. Otherwise the previous base is returned.
    int SetBase(int base) { return GW_SEND(int, UDM_SETBASE, base, 0); }
    // The entries must be sorted by nSec, shortest time first.
    BOOL SetAccel(int count, UDACCEL* accel) { return GW_SEND(BOOL, UDM_SETACCEL, count, accel); }
};

// SetPos, OffsetPos, SetStep and StepIt return the previous value, not the new one; use GetPos to
// see where the bar stands.
class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    GW_COMMON_CONTROL_CREATE(PROGRESS_CLASSW)
    void SetRange(short lower, short upper) { SetRange32(lower, upper); }
    void SetRange32(int lower, int upper) { ::SendMessageW(m_hWnd, PBM_SETRANGE32, static_cast<WPARAM>(lower), upper); }
    void GetRange(int& lower, int& upper) const
    {
        // The message's own result holds one limit, chosen by wParam, so both are read from the
        // record it fills. Starting from zeros gives 0 and 0 if the window does not answer.
        PBRANGE range{};
        ::SendMessageW(m_hWnd, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
        lower = range.iLow;
        upper = range.iHigh;
    }
    int GetPos() const { return GW_SEND(int, PBM_GETPOS, 0, 0); }
    // A position outside the range is moved to the nearest limit.
    int SetPos(int pos) { return GW_SEND(int, PBM_SETPOS, pos, 0); }
    int OffsetPos(int delta) { return GW_SEND(int, PBM_DELTAPOS, delta, 0); }
    int SetStep(int step) { return GW_SEND(int, PBM_SETSTEP, step, 0); }
    // Advances by the amount given to SetStep, 10 if none was set, and starts over from the
    // beginning after passing the upper limit.
    int StepIt() { return GW_SEND(int, PBM_STEPIT, 0, 0); }
    // A bar drawn with visual styles ignores this. Returns the previous colour.
    COLORREF SetBarColor(COLORREF color) { return GW_SEND(COLORREF, PBM_SETBARCOLOR, 0, color); }
    COLORREF SetBkColor(COLORREF color) { return GW_SEND(COLORREF, PBM_SETBKCOLOR, 0, color); }
};

class CSliderCtrl : public CWnd {
    DECLARE_DYNAMIC(CSliderCtrl)
public:
    GW_COMMON_CONTROL_CREATE(TRACKBAR_CLASSW)
    int GetPos() const { return GW_SEND(int, TBM_GETPOS, 0, 0); }
    // Moves the thumb and redraws. The parent gets no scroll message for it, so handlers that
    // follow the user's dragging do not run.
    void SetPos(int pos) { ::SendMessageW(m_hWnd, TBM_SETPOS, TRUE, pos); }
    int GetRangeMin() const { return GW_SEND(int, TBM_GETRANGEMIN, 0, 0); }
    int GetRangeMax() const { return GW_SEND(int, TBM_GETRANGEMAX, 0, 0); }
    void GetRange(int& lower, int& upper) const { lower = GetRangeMin(); upper = GetRangeMax(); }
    // Two messages are used because TBM_SETRANGE packs both limits into 16-bit words; this way 0
    // to 100000 arrives whole. The first does not redraw, so the control is painted at most once,
    // with both limits in place.
    void SetRange(int lower, int upper, BOOL redraw = FALSE)
    {
        ::SendMessageW(m_hWnd, TBM_SETRANGEMIN, FALSE, lower);
        ::SendMessageW(m_hWnd, TBM_SETRANGEMAX, redraw, upper);
    }
    void SetRangeMin(int lower, BOOL redraw = FALSE) { ::SendMessageW(m_hWnd, TBM_SETRANGEMIN, redraw, lower); }
    void SetRangeMax(int upper, BOOL redraw = FALSE) { ::SendMessageW(m_hWnd, TBM_SETRANGEMAX, redraw, upper); }
    int GetLineSize() const { return GW_SEND(int, TBM_GETLINESIZE, 0, 0); }
    // The line size is the step for an arrow key and the page size that for Page Up, Page Down or
    // a click in the channel. Both setters return the previous size.
    int SetLineSize(int size) { return GW_SEND(int, TBM_SETLINESIZE, 0, size); }
    int GetPageSize() const { return GW_SEND(int, TBM_GETPAGESIZE, 0, 0); }
    int SetPageSize(int size) { return GW_SEND(int, TBM_SETPAGESIZE, 0, size); }
    // Takes effect on sliders with TBS_AUTOTICKS. A frequency of 5 over 0 to 100 puts a mark at
    // every fifth value.
    void SetTicFreq(int frequency) { ::SendMessageW(m_hWnd, TBM_SETTICFREQ, static_cast<WPARAM>(frequency), 0); }
    BOOL SetTic(int position) { return GW_SEND(BOOL, TBM_SETTIC, 0, position); }
    // The marks at both ends are the control's own and remain.
    void ClearTics(BOOL redraw = FALSE) { ::SendMessageW(m_hWnd, TBM_CLEARTICS, redraw, 0); }
    void GetChannelRect(LPRECT rect) const { ::SendMessageW(m_hWnd, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(rect)); }
    void GetThumbRect(LPRECT rect) const { ::SendMessageW(m_hWnd, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(rect)); }
};

class CDateTimeCtrl : public CWnd {
    DECLARE_DYNAMIC(CDateTimeCtrl)
public:
    GW_COMMON_CONTROL_CREATE(DATETIMEPICK_CLASSW)
    // GDT_VALID with the time, GDT_NONE when the box is unchecked.
    DWORD GetTime(LPSYSTEMTIME time) const { return GW_SEND(DWORD, DTM_GETSYSTEMTIME, 0, time); }
    // Without a time the control is set to no date, which needs the DTS_SHOWNONE style; with one,
    // the date is shown and its box ticked.
    BOOL SetTime(LPSYSTEMTIME time = nullptr) { return GW_SEND(BOOL, DTM_SETSYSTEMTIME, time ? GDT_VALID : GDT_NONE, time); }
    // times must have room for two entries, earliest then latest. The GDTR_MIN and GDTR_MAX bits
    // in the answer tell which of them is really set.
    DWORD GetRange(LPSYSTEMTIME times) const { return GW_SEND(DWORD, DTM_GETRANGE, 0, times); }
    BOOL SetRange(const SYSTEMTIME* minTime, const SYSTEMTIME* maxTime);
    // A null format goes back to the default one for the control's style.
    BOOL SetFormat(LPCWSTR format) { return GW_SEND(BOOL, DTM_SETFORMATW, 0, format); }
    // The calendar exists while the control is dropped down, so ask for it then and do not keep
    // the pointer.
    CWnd* GetMonthCalCtrl() const { return CWnd::FromHandle(GW_SEND(HWND, DTM_GETMONTHCAL, 0, 0)); }
};

// The style decides which calls work: with MCS_MULTISELECT the selection is read and set as a
// range, and the single-date pair fails; without it the reverse holds.
class CMonthCalCtrl : public CWnd {
    DECLARE_DYNAMIC(CMonthCalCtrl)
public:
    GW_COMMON_CONTROL_CREATE(MONTHCAL_CLASSW)
    BOOL GetCurSel(LPSYSTEMTIME time) const { return GW_SEND(BOOL, MCM_GETCURSEL, 0, time); }
    BOOL SetCurSel(const SYSTEMTIME* time) { return GW_SEND(BOOL, MCM_SETCURSEL, 0, time); }
    BOOL GetToday(LPSYSTEMTIME time) const { return GW_SEND(BOOL, MCM_GETTODAY, 0, time); }
    // A null time makes the control follow the system date again.
    void SetToday(const SYSTEMTIME* time) { ::SendMessageW(m_hWnd, MCM_SETTODAY, 0, reinterpret_cast<LPARAM>(time)); }
    BOOL GetMinReqRect(LPRECT rect) const { return GW_SEND(BOOL, MCM_GETMINREQRECT, 0, rect); }
    int GetFirstDayOfWeek(BOOL* local = nullptr) const;
    BOOL SetFirstDayOfWeek(int day, int* old = nullptr);
    BOOL SetRange(const SYSTEMTIME* minTime, const SYSTEMTIME* maxTime);
    // times must hold two entries, the first and the last selected day.
    BOOL GetSelRange(LPSYSTEMTIME times) const { return GW_SEND(BOOL, MCM_GETSELRANGE, 0, times); }
    BOOL SetSelRange(const SYSTEMTIME* times) { return GW_SEND(BOOL, MCM_SETSELRANGE, 0, times); }
};

// Item indexes are in order of creation, while the user may drag the items into another order on
// screen; the order array connects the two.
class CHeaderCtrl : public CWnd {
    DECLARE_DYNAMIC(CHeaderCtrl)
public:
    GW_COMMON_CONTROL_CREATE(WC_HEADERW)
    int GetItemCount() const { return GW_SEND(int, HDM_GETITEMCOUNT, 0, 0); }
    // An index at or past the end appends. Returns the new item's index or -1.
    int InsertItem(int index, HDITEMW* item) { return GW_SEND(int, HDM_INSERTITEMW, index, item); }
    BOOL DeleteItem(int index) { return GW_SEND(BOOL, HDM_DELETEITEM, index, 0); }
    BOOL GetItem(int index, HDITEMW* item) const { return GW_SEND(BOOL, HDM_GETITEMW, index, item); }
    BOOL SetItem(int index, HDITEMW* item) { return GW_SEND(BOOL, HDM_SETITEMW, index, item); }
    BOOL GetItemRect(int index, LPRECT rect) const { return GW_SEND(BOOL, HDM_GETITEMRECT, index, rect); }
    // Moves nothing: the control reads the space available from layout->prc, writes its own place
    // to layout->pwpos and takes it off prc. The caller then positions the window.
    BOOL Layout(HDLAYOUT* layout) { return GW_SEND(BOOL, HDM_LAYOUT, 0, layout); }
    int HitTest(HDHITTESTINFO* info) { return GW_SEND(int, HDM_HITTEST, 0, info); }
    // Entry 0 is the item shown leftmost: { 2, 0, 1 } shows item 2, then 0, then 1. The array
    // needs count entries. Note that the setter below takes its two arguments in the opposite
    // order.
    BOOL GetOrderArray(LPINT order, int count) const { return GW_SEND(BOOL, HDM_GETORDERARRAY, count, order); }
    BOOL SetOrderArray(int count, LPINT order) { return GW_SEND(BOOL, HDM_SETORDERARRAY, count, order); }
    CImageList* SetImageList(CImageList* list);
};

// Panes are zero-based. SetText joins the pane number in the low byte with the drawing type above
// it: pane 2 with SBT_NOBORDERS (0x0100) becomes 0x0102, so a type must keep out of the low byte.
class CStatusBarCtrl : public CWnd {
    DECLARE_DYNAMIC(CStatusBarCtrl)
public:
    GW_COMMON_CONTROL_CREATE(STATUSCLASSNAMEW)
    BOOL SetText(LPCWSTR text, int pane, int type) { return GW_SEND(BOOL, SB_SETTEXTW, pane | type, text); }
    CString GetText(int pane, int* type = nullptr) const;
    // Each entry is the right edge of a pane in client coordinates, and -1 runs to the end of the
    // bar: { 100, 200, -1 } makes two panes of 100 and one with the rest.
    BOOL SetParts(int count, LPINT edges) { return GW_SEND(BOOL, SB_SETPARTS, count, edges); }
    // The result is the number of panes in the bar, which may exceed the count copied.
    int GetParts(int count, LPINT edges) const { return GW_SEND(int, SB_GETPARTS, count, edges); }
    // borders must have room for three integers: the horizontal border, the vertical border and
    // the gap between panes.
    BOOL GetBorders(LPINT borders) const { return GW_SEND(BOOL, SB_GETBORDERS, 0, borders); }
    // The new height shows after the bar next handles WM_SIZE.
    void SetMinHeight(int height) { ::SendMessageW(m_hWnd, SB_SETMINHEIGHT, static_cast<WPARAM>(height), 0); }
    // Simple mode shows a single text, set under the pane number SB_SIMPLEID; the other panes keep
    // theirs for the way back.
    BOOL SetSimple(BOOL simple = TRUE) { return GW_SEND(BOOL, SB_SIMPLE, simple, 0); }
    BOOL GetRect(int pane, LPRECT rect) const { return GW_SEND(BOOL, SB_GETRECT, pane, rect); }
    // The tip appears on bars made with SBARS_TOOLTIPS, when the pane holds just an icon or its
    // text is cut off.
    void SetTipText(int pane, LPCWSTR text) { ::SendMessageW(m_hWnd, SB_SETTIPTEXTW, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(text)); }
    // The bar does not take ownership, so the caller keeps the icon alive while it shows and
    // destroys it afterwards. A null icon clears it.
    BOOL SetIcon(int pane, HICON icon) { return GW_SEND(BOOL, SB_SETICON, pane, icon); }
};

// Some methods take a button's command id, such as those for its state, and others its position,
// such as GetButton, GetItemRect and DeleteButton. CommandToIndex turns the first into the second.
// Positions count separators too, and shift when buttons are inserted or deleted.
class CToolBarCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolBarCtrl)
public:
    GW_COMMON_CONTROL_CREATE(TOOLBARCLASSNAMEW)
    BOOL EnableButton(int id, BOOL enable = TRUE) { return GW_SEND(BOOL, TB_ENABLEBUTTON, id, MAKELPARAM(enable, 0)); }
    BOOL CheckButton(int id, BOOL check = TRUE) { return GW_SEND(BOOL, TB_CHECKBUTTON, id, MAKELPARAM(check, 0)); }
    BOOL PressButton(int id, BOOL press = TRUE) { return GW_SEND(BOOL, TB_PRESSBUTTON, id, MAKELPARAM(press, 0)); }
    BOOL HideButton(int id, BOOL hide = TRUE) { return GW_SEND(BOOL, TB_HIDEBUTTON, id, MAKELPARAM(hide, 0)); }
    BOOL Indeterminate(int id, BOOL indeterminate = TRUE) { return GW_SEND(BOOL, TB_INDETERMINATE, id, MAKELPARAM(indeterminate, 0)); }
    BOOL IsButtonEnabled(int id) const { return GW_SEND(BOOL, TB_ISBUTTONENABLED, id, 0); }
    BOOL IsButtonChecked(int id) const { return GW_SEND(BOOL, TB_ISBUTTONCHECKED, id, 0); }
    BOOL IsButtonPressed(int id) const { return GW_SEND(BOOL, TB_ISBUTTONPRESSED, id, 0); }
    BOOL IsButtonHidden(int id) const { return GW_SEND(BOOL, TB_ISBUTTONHIDDEN, id, 0); }
    // Replaces the whole set of flags: a state without TBSTATE_ENABLED greys the button, whatever
    // it was before.
    BOOL SetState(int id, UINT state) { return GW_SEND(BOOL, TB_SETSTATE, id, MAKELPARAM(state, 0)); }
    int GetState(int id) const { return GW_SEND(int, TB_GETSTATE, id, 0); }
    BOOL GetButton(int index, LPTBBUTTON button) const { return GW_SEND(BOOL, TB_GETBUTTON, index, button); }
    int GetButtonCount() const { return GW_SEND(int, TB_BUTTONCOUNT, 0, 0); }
    BOOL GetItemRect(int index, LPRECT rect) const { return GW_SEND(BOOL, TB_GETITEMRECT, index, rect); }
    BOOL AddButtons(int count, LPTBBUTTON buttons) { return GW_SEND(BOOL, TB_ADDBUTTONSW, count, buttons); }
    BOOL InsertButton(int index, LPTBBUTTON button) { return GW_SEND(BOOL, TB_INSERTBUTTONW, index, button); }
    BOOL DeleteButton(int index) { return GW_SEND(BOOL, TB_DELETEBUTTON, index, 0); }
    // An unknown id gives -1, which arrives here as 0xFFFFFFFF; check for that before using it as
    // a position.
    UINT CommandToIndex(UINT id) const { return GW_SEND(UINT, TB_COMMANDTOINDEX, id, 0); }
    // Zero or more is the index of the button under the point. A negative answer means no button
    // is there, so test the sign, not for -1.
    int HitTest(LPPOINT point) const { return GW_SEND(int, TB_HITTEST, 0, point); }
    // Width goes in the low word and height in the high one: 24 by 22 is sent as 0x00160018.
    BOOL SetButtonSize(CSize size) { return GW_SEND(BOOL, TB_SETBUTTONSIZE, 0, MAKELPARAM(size.cx, size.cy)); }
    BOOL SetBitmapSize(CSize size) { return GW_SEND(BOOL, TB_SETBITMAPSIZE, 0, MAKELPARAM(size.cx, size.cy)); }
    void AutoSize() { ::SendMessageW(m_hWnd, TB_AUTOSIZE, 0, 0); }
    // Tells the control which TBBUTTON layout the caller was built with, and so must come before
    // any button is added.
    void SetButtonStructSize(int size) { ::SendMessageW(m_hWnd, TB_BUTTONSTRUCTSIZE, static_cast<WPARAM>(size), 0); }
    int GetRows() const { return GW_SEND(int, TB_GETROWS, 0, 0); }
    // larger allows more rows than asked when the buttons cannot be split into exactly that many;
    // rect receives the resulting size.
    void SetRows(int rows, BOOL larger, LPRECT rect) { ::SendMessageW(m_hWnd, TB_SETROWS, MAKEWPARAM(rows, larger), reinterpret_cast<LPARAM>(rect)); }
    // The message answers the button's index, and 0 is a valid one, so success is judged against
    // -1. The caller sets cbSize and dwMask.
    BOOL GetButtonInfo(int id, TBBUTTONINFOW* info) const { return GW_SEND(BOOL, TB_GETBUTTONINFOW, id, info) != -1; }
    BOOL SetButtonInfo(int id, TBBUTTONINFOW* info) { return GW_SEND(BOOL, TB_SETBUTTONINFOW, id, info); }
    DWORD SetExtendedStyle(DWORD style) { return GW_SEND(DWORD, TB_SETEXTENDEDSTYLE, 0, style); }
    DWORD GetExtendedStyle() const { return GW_SEND(DWORD, TB_GETEXTENDEDSTYLE, 0, 0); }
    CImageList* SetImageList(CImageList* list);
    CImageList* SetHotImageList(CImageList* list);
    CImageList* SetDisabledImageList(CImageList* list);
    CToolTipCtrl* GetToolTips() const;
    // A null argument detaches the tips. Set them before adding buttons: those added earlier are
    // not registered with the tip control.
    void SetToolTips(CToolTipCtrl* tips) { ::SendMessageW(m_hWnd, TB_SETTOOLTIPS, reinterpret_cast<WPARAM>(tips ? tips->m_hWnd : nullptr), 0); }
};

// Bands are addressed by position, which changes when the user drags them, while the wID given at
// insertion stays. Look the position up with IDToIndex just before using it.
class CReBarCtrl : public CWnd {
    DECLARE_DYNAMIC(CReBarCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    UINT GetBandCount() const { return GW_SEND(UINT, RB_GETBANDCOUNT, 0, 0); }
    // The record's size is this build's REBARBANDINFO (cbSize set here).
    BOOL GetBandInfo(UINT band, REBARBANDINFOW* info) const
    {
        // Writes into the caller's record, so that is why info is not const; fMask is still the
        // caller's to set, as it selects the fields to fetch.
        info->cbSize = sizeof(REBARBANDINFOW);
        return GW_SEND(BOOL, RB_GETBANDINFOW, band, info);
    }
    BOOL SetBandInfo(UINT band, REBARBANDINFOW* info)
    {
        info->cbSize = sizeof(REBARBANDINFOW);
        return GW_SEND(BOOL, RB_SETBANDINFOW, band, info);
    }
    BOOL InsertBand(UINT band, REBARBANDINFOW* info)
    {
        // A band of (UINT)-1 appends at the end.
        info->cbSize = sizeof(REBARBANDINFOW);
        return GW_SEND(BOOL, RB_INSERTBANDW, band, info);
    }
    BOOL DeleteBand(UINT band) { return GW_SEND(BOOL, RB_DELETEBAND, band, 0); }
    UINT GetBarHeight() const { return GW_SEND(UINT, RB_GETBARHEIGHT, 0, 0); }
    UINT GetRowCount() const { return GW_SEND(UINT, RB_GETROWCOUNT, 0, 0); }
    // Receives border widths, not the band's position; GetRect gives the position.
    void GetBandBorders(UINT band, LPRECT rect) const { ::SendMessageW(m_hWnd, RB_GETBANDBORDERS, band, reinterpret_cast<LPARAM>(rect)); }
    BOOL GetRect(UINT band, LPRECT rect) const { return GW_SEND(BOOL, RB_GETRECT, band, rect); }
    void MaximizeBand(UINT band) { ::SendMessageW(m_hWnd, RB_MAXIMIZEBAND, band, 0); }
    void MinimizeBand(UINT band) { ::SendMessageW(m_hWnd, RB_MINIMIZEBAND, band, 0); }
    int IDToIndex(UINT id) const { return GW_SEND(int, RB_IDTOINDEX, id, 0); }
    BOOL ShowBand(UINT band, BOOL show = TRUE) { return GW_SEND(BOOL, RB_SHOWBAND, band, show); }
};

// Streams the bytes into a rich edit window (EM_STREAMIN in the format, SF_RTF or SF_TEXT);
// answers what the window answers, the number of characters it read.
long AfxStreamInRichEdit(HWND richEdit, const std::string& bytes, int format);

// Character positions go through the EM_EX messages, which carry them as 32-bit values rather than
// packed in 16-bit words.
class CRichEditCtrl : public CWnd {
    DECLARE_DYNAMIC(CRichEditCtrl)
public:
    // Rich edit 2.0 (riched20) unless the class is given.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    BOOL CanUndo() const { return GW_SEND(BOOL, EM_CANUNDO, 0, 0); }
    BOOL Undo() { return GW_SEND(BOOL, EM_UNDO, 0, 0); }
    void GetSel(CHARRANGE& range) const { ::SendMessageW(m_hWnd, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range)); }
    void SetSel(long start, long end)
    {
        // 0 to -1 selects the whole text; equal values just place the caret.
        CHARRANGE range = { start, end };
        ::SendMessageW(m_hWnd, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    }
    // By default the replacement cannot be undone; pass TRUE for edits the user should be able to
    // take back.
    void ReplaceSel(LPCWSTR text, BOOL canUndo = FALSE) { ::SendMessageW(m_hWnd, EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text)); }
    long GetTextLength() const { return GW_SEND(long, WM_GETTEXTLENGTH, 0, 0); }
    long GetTextLengthEx(DWORD flags, UINT codePage = 1200) const;
    void SetReadOnly(BOOL readOnly = TRUE) { ::SendMessageW(m_hWnd, EM_SETREADONLY, readOnly, 0); }
    DWORD GetEventMask() const { return GW_SEND(DWORD, EM_GETEVENTMASK, 0, 0); }
    // The parent is told of changes and selection moves just for the ENM_ bits set here. The mask
    // is replaced as a whole and the old one returned, so it can be cleared for a bulk change and
    // put back after.
    DWORD SetEventMask(DWORD mask) { return GW_SEND(DWORD, EM_SETEVENTMASK, 0, mask); }
    // With sysColor nonzero the control uses the system window colour and ignores color.
    COLORREF SetBackgroundColor(BOOL sysColor, COLORREF color) { return GW_SEND(COLORREF, EM_SETBKGNDCOLOR, sysColor, color); }
    BOOL SetDefaultCharFormat(CHARFORMAT2W& format)
    {
        // The size tells the control which version of the record it is given. dwMask stays the
        // caller's: fields not named there are ignored.
        format.cbSize = sizeof format;
        return GW_SEND(BOOL, EM_SETCHARFORMAT, SCF_DEFAULT, &format);
    }
    BOOL SetSelectionCharFormat(CHARFORMAT2W& format)
    {
        // With nothing selected, the format applies to what is typed next at the caret.
        format.cbSize = sizeof format;
        return GW_SEND(BOOL, EM_SETCHARFORMAT, SCF_SELECTION, &format);
    }
    // The control calls stream.pfnCallback repeatedly before this returns, so a buffer behind
    // dwCookie need not outlive the call. A callback's failure is left in stream.dwError; check
    // that, not the count alone.
    long StreamIn(int format, EDITSTREAM& stream) { return GW_SEND(long, EM_STREAMIN, format, &stream); }
    long StreamOut(int format, EDITSTREAM& stream) { return GW_SEND(long, EM_STREAMOUT, format, &stream); }
    // Zero means the control's default limit of 64K characters, not an unlimited text.
    void LimitText(long max = 0) { ::SendMessageW(m_hWnd, EM_EXLIMITTEXT, 0, max); }
    int GetLineCount() const { return GW_SEND(int, EM_GETLINECOUNT, 0, 0); }
    // An index of -1 asks for the line where the selection starts.
    int LineFromChar(long index) const { return GW_SEND(int, EM_EXLINEFROMCHAR, 0, index); }
    BOOL GetModify() const { return GW_SEND(BOOL, EM_GETMODIFY, 0, 0); }
    void SetModify(BOOL modified = TRUE) { ::SendMessageW(m_hWnd, EM_SETMODIFY, modified, 0); }
    void HideSelection(BOOL hide, BOOL permanent) { ::SendMessageW(m_hWnd, EM_HIDESELECTION, hide, permanent); }
    void Copy() { ::SendMessageW(m_hWnd, WM_COPY, 0, 0); }
    void Cut() { ::SendMessageW(m_hWnd, WM_CUT, 0, 0); }
    void Paste() { ::SendMessageW(m_hWnd, WM_PASTE, 0, 0); }
    void Clear() { ::SendMessageW(m_hWnd, WM_CLEAR, 0, 0); }
};

#undef GW_SEND
