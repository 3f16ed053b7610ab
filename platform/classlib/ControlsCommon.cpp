/*
 * Wraps messages of the Windows common controls and the rich edit control in typed calls:
 * arguments go into the structure a control expects, and its LRESULT comes back as a number,
 * string or wrapper pointer. Items, texts, images and tools live in the control's window, so that
 * window must exist before anything but a creation call is made. Short overloads fill a zeroed
 * structure and hand it to the overload that takes the structure. Image list setters share one
 * swap helper, and tool tip calls that name a tool by window and id share one that builds this
 * identity. Creation calls for rebars, tool tips and rich edits make the window class available
 * first.
 */
#include "classlib/ControlsCommon.h"

#include "classlib/ImageList.h"
#include "classlib/WinApp.h"

#include <vector>

// Supplies the run-time class data behind IsKindOf; each entry must name the same base class as
// the C++ declaration, or type checks follow the wrong chain.
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CDateTimeCtrl, CWnd)
IMPLEMENT_DYNAMIC(CMonthCalCtrl, CWnd)
IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CStatusBarCtrl, CWnd)
IMPLEMENT_DYNAMIC(CToolBarCtrl, CWnd)
IMPLEMENT_DYNAMIC(CReBarCtrl, CWnd)
IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

namespace {

// Image list messages return the handle as a plain LRESULT, so it is cast back before being
// wrapped.
CImageList* ImageListFrom(LRESULT handle)
{
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(handle));
}

// Gives a control an image list; the one it had, wrapped.
CImageList* SwapImageList(HWND control, UINT message, WPARAM which, CImageList* list)
{
    return ImageListFrom(
        ::SendMessageW(control, message, which, reinterpret_cast<LPARAM>(list ? list->m_hImageList : nullptr)));
}

}  // namespace

// --- List view --------------------------------------------------------------

int CListCtrl::InsertItem(int index, LPCWSTR text)
{
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = index;
    // The structure's text pointer is non-const because it also serves for reading; on insertion
    // the control just reads the string.
    item.pszText = const_cast<LPWSTR>(text);
    return InsertItem(&item);
}

int CListCtrl::InsertItem(int index, LPCWSTR text, int image)
{
    LVITEMW item{};
    // The control looks only at fields named in the mask, so without LVIF_IMAGE the image index
    // would be ignored.
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = index;
    item.pszText = const_cast<LPWSTR>(text);
    item.iImage = image;
    return InsertItem(&item);
}

CString CListCtrl::GetItemText(int index, int subItem) const
{
    // Grow the buffer until the text fits.
    std::vector<wchar_t> buffer(256);
    // Cut-off text fills the buffer up to its terminator, so a length of size - 1 may mean
    // truncation and is read again. With 256 characters of room, 254 characters return at once;
    // 255 could be complete or cut, so the buffer doubles to 512, where 255 is below 511 and is
    // accepted.
    for (;;) {
        LVITEMW item{};
        item.iSubItem = subItem;
        item.pszText = buffer.data();
        item.cchTextMax = static_cast<int>(buffer.size());
        // The item index travels in wParam, so neither iItem nor a mask is set; the message
        // returns the number of characters copied.
        int length = static_cast<int>(::SendMessageW(m_hWnd, LVM_GETITEMTEXTW, static_cast<WPARAM>(index),
                                                     reinterpret_cast<LPARAM>(&item)));
        if (length < static_cast<int>(buffer.size()) - 1)
            return CString(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

BOOL CListCtrl::SetItemText(int index, int subItem, LPCWSTR text)
{
    LVITEMW item{};
    item.iSubItem = subItem;
    item.pszText = const_cast<LPWSTR>(text);
    return static_cast<BOOL>(::SendMessageW(m_hWnd, LVM_SETITEMTEXTW, static_cast<WPARAM>(index),
                                            reinterpret_cast<LPARAM>(&item)));
}

DWORD_PTR CListCtrl::GetItemData(int index) const
{
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    // The result is not checked: if the item cannot be read, lParam keeps its zero, so callers
    // cannot tell a failed read from stored data of 0.
    GetItem(&item);
    return static_cast<DWORD_PTR>(item.lParam);
}

BOOL CListCtrl::SetItemData(int index, DWORD_PTR data)
{
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    item.lParam = static_cast<LPARAM>(data);
    return SetItem(&item);
}

// Changes just the state bits set in mask and leaves the others alone: state 0 with mask
// LVIS_SELECTED deselects the item. An index of -1 applies the change to all items.
BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask)
{
    LVITEMW item{};
    item.state = state;
    item.stateMask = mask;
    return static_cast<BOOL>(::SendMessageW(m_hWnd, LVM_SETITEMSTATE, static_cast<WPARAM>(index),
                                            reinterpret_cast<LPARAM>(&item)));
}

// Encodes the position as index + 1, so that item 0 becomes 1 and stays distinct from null, which
// means no selection.
POSITION CListCtrl::GetFirstSelectedItemPosition() const
{
    int first = GetNextItem(-1, LVNI_SELECTED);
    return first < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<UINT_PTR>(first + 1));
}

// Returns the item the position stands for and moves the position to the next selected one. With
// items 0 and 4 selected, the position starts at 1; the first call returns 0 and leaves 5, the
// second returns 4 and leaves null. The position must be non-null on entry. Since it holds a plain
// index, inserting or deleting items during the loop makes it point at a different row.
int CListCtrl::GetNextSelectedItem(POSITION& position) const
{
    int index = static_cast<int>(reinterpret_cast<UINT_PTR>(position)) - 1;
    int next = GetNextItem(index, LVNI_SELECTED);
    position = next < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<UINT_PTR>(next + 1));
    return index;
}

// The list view creates this edit window and destroys it when editing ends, so the pointer must
// not be kept beyond that. The list view needs the focus before the call.
CEdit* CListCtrl::EditLabel(int index)
{
    return static_cast<CEdit*>(CWnd::FromHandle(reinterpret_cast<HWND>(
        ::SendMessageW(m_hWnd, LVM_EDITLABELW, static_cast<WPARAM>(index), 0))));
}

CEdit* CListCtrl::GetEditControl() const
{
    return static_cast<CEdit*>(CWnd::FromHandle(reinterpret_cast<HWND>(::SendMessageW(m_hWnd, LVM_GETEDITCONTROL, 0, 0))));
}

int CListCtrl::HitTest(CPoint point, UINT* flags) const
{
    LVHITTESTINFO info{};
    info.pt = point;
    // The control fills info.flags during this call, so the flags can be copied out only
    // afterwards.
    int index = HitTest(&info);
    if (flags)
        *flags = info.flags;
    return index;
}

int CListCtrl::InsertColumn(int column, LPCWSTR heading, int format, int width, int subItem)
{
    LVCOLUMNW info{};
    info.mask = LVCF_FMT | LVCF_TEXT;
    info.fmt = format;
    info.pszText = const_cast<LPWSTR>(heading);
    // Here -1 means "not given": the mask bit stays off and the control uses its own default. A
    // width of 0 is a real value and is passed on.
    if (width != -1) {
        info.mask |= LVCF_WIDTH;
        info.cx = width;
    }
    if (subItem != -1) {
        info.mask |= LVCF_SUBITEM;
        info.iSubItem = subItem;
    }
    return InsertColumn(column, &info);
}

CImageList* CListCtrl::SetImageList(CImageList* list, int type)
{
    return SwapImageList(m_hWnd, LVM_SETIMAGELIST, static_cast<WPARAM>(type), list);
}

CImageList* CListCtrl::GetImageList(int type) const
{
    return ImageListFrom(::SendMessageW(m_hWnd, LVM_GETIMAGELIST, static_cast<WPARAM>(type), 0));
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl() const
{
    return static_cast<CHeaderCtrl*>(CWnd::FromHandle(reinterpret_cast<HWND>(::SendMessageW(m_hWnd, LVM_GETHEADER, 0, 0))));
}

// --- Tree view --------------------------------------------------------------

HTREEITEM CTreeCtrl::InsertItem(UINT mask, LPCWSTR text, int image, int selectedImage, UINT state, UINT stateMask,
                                LPARAM data, HTREEITEM parent, HTREEITEM after)
{
    // The mask decides which of the item fields count, so the shorter overloads can pass zeros for
    // whatever they leave out.
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = mask;
    insert.item.pszText = const_cast<LPWSTR>(text);
    insert.item.iImage = image;
    insert.item.iSelectedImage = selectedImage;
    insert.item.state = state;
    insert.item.stateMask = stateMask;
    insert.item.lParam = data;
    return InsertItem(&insert);
}

HTREEITEM CTreeCtrl::InsertItem(LPCWSTR text, HTREEITEM parent, HTREEITEM after)
{
    return InsertItem(TVIF_TEXT, text, 0, 0, 0, 0, 0, parent, after);
}

HTREEITEM CTreeCtrl::InsertItem(LPCWSTR text, int image, int selectedImage, HTREEITEM parent, HTREEITEM after)
{
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, image, selectedImage, 0, 0, 0, parent, after);
}

// Uses the same doubling as the list view version, but TVM_GETITEM reports success rather than a
// length, so the text is measured after each read. An item that cannot be read gives an empty
// string.
CString CTreeCtrl::GetItemText(HTREEITEM item) const
{
    std::vector<wchar_t> buffer(256);
    for (;;) {
        TVITEMW info{};
        info.mask = TVIF_TEXT;
        info.hItem = item;
        info.pszText = buffer.data();
        info.cchTextMax = static_cast<int>(buffer.size());
        if (!GetItem(&info))
            return CString();
        int length = lstrlenW(buffer.data());
        if (length < static_cast<int>(buffer.size()) - 1)
            return CString(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, LPCWSTR text)
{
    TVITEMW info{};
    info.mask = TVIF_TEXT;
    info.hItem = item;
    info.pszText = const_cast<LPWSTR>(text);
    return SetItem(&info);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const
{
    TVITEMW info{};
    info.mask = TVIF_PARAM;
    info.hItem = item;
    // As in the list view, a failed read yields 0, the same as an item whose data is 0.
    GetItem(&info);
    return static_cast<DWORD_PTR>(info.lParam);
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data)
{
    TVITEMW info{};
    info.mask = TVIF_PARAM;
    info.hItem = item;
    info.lParam = static_cast<LPARAM>(data);
    return SetItem(&info);
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const
{
    TVITEMW info{};
    info.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    info.hItem = item;
    // Both outputs are written even when the read fails, and then hold the structure's initial
    // zeros. As 0 is also a valid image index, callers have to test the returned value.
    BOOL ok = GetItem(&info);
    image = info.iImage;
    selectedImage = info.iSelectedImage;
    return ok;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage)
{
    TVITEMW info{};
    info.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    info.hItem = item;
    info.iImage = image;
    info.iSelectedImage = selectedImage;
    return SetItem(&info);
}

BOOL CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT mask)
{
    TVITEMW info{};
    // Only bits present in stateMask change, so one state can be cleared by passing it in mask
    // with state 0.
    info.mask = TVIF_STATE;
    info.hItem = item;
    info.state = state;
    info.stateMask = mask;
    return SetItem(&info);
}

// Reports the item's cChildren value, which a program may set by itself to show an expand button
// before any child has been inserted. A failed read counts as no children.
BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const
{
    TVITEMW info{};
    info.mask = TVIF_CHILDREN;
    info.hItem = item;
    GetItem(&info);
    return info.cChildren != 0;
}

HTREEITEM CTreeCtrl::HitTest(CPoint point, UINT* flags) const
{
    TVHITTESTINFO info{};
    info.pt = point;
    HTREEITEM item = HitTest(&info);
    if (flags)
        *flags = info.flags;
    return item;
}

CImageList* CTreeCtrl::SetImageList(CImageList* list, int type)
{
    return SwapImageList(m_hWnd, TVM_SETIMAGELIST, static_cast<WPARAM>(type), list);
}

CImageList* CTreeCtrl::GetImageList(int type) const
{
    return ImageListFrom(::SendMessageW(m_hWnd, TVM_GETIMAGELIST, static_cast<WPARAM>(type), 0));
}

// The tree carries the item in lParam, where the list view takes its index in wParam. The edit
// window belongs to the tree and goes away when editing ends.
CEdit* CTreeCtrl::EditLabel(HTREEITEM item)
{
    return static_cast<CEdit*>(CWnd::FromHandle(reinterpret_cast<HWND>(
        ::SendMessageW(m_hWnd, TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(item)))));
}

CEdit* CTreeCtrl::GetEditControl() const
{
    return static_cast<CEdit*>(CWnd::FromHandle(reinterpret_cast<HWND>(::SendMessageW(m_hWnd, TVM_GETEDITCONTROL, 0, 0))));
}

// --- Tabs, headers, toolbars ------------------------------------------------

LONG CTabCtrl::InsertItem(int index, LPCWSTR text, int image)
{
    TCITEMW item{};
    // A negative image leaves the flag out, so the tab gets no picture and iImage is ignored; 0 is
    // the first image in the list.
    item.mask = TCIF_TEXT | (image >= 0 ? TCIF_IMAGE : 0);
    item.pszText = const_cast<LPWSTR>(text);
    item.iImage = image;
    return InsertItem(index, &item);
}

CImageList* CTabCtrl::SetImageList(CImageList* list)
{
    return SwapImageList(m_hWnd, TCM_SETIMAGELIST, 0, list);
}

CImageList* CTabCtrl::GetImageList() const
{
    return ImageListFrom(::SendMessageW(m_hWnd, TCM_GETIMAGELIST, 0, 0));
}

CImageList* CHeaderCtrl::SetImageList(CImageList* list)
{
    return SwapImageList(m_hWnd, HDM_SETIMAGELIST, 0, list);
}

CImageList* CToolBarCtrl::SetImageList(CImageList* list)
{
    return SwapImageList(m_hWnd, TB_SETIMAGELIST, 0, list);
}

CImageList* CToolBarCtrl::SetHotImageList(CImageList* list)
{
    return SwapImageList(m_hWnd, TB_SETHOTIMAGELIST, 0, list);
}

CImageList* CToolBarCtrl::SetDisabledImageList(CImageList* list)
{
    return SwapImageList(m_hWnd, TB_SETDISABLEDIMAGELIST, 0, list);
}

CToolTipCtrl* CToolBarCtrl::GetToolTips() const
{
    return static_cast<CToolTipCtrl*>(CWnd::FromHandle(reinterpret_cast<HWND>(::SendMessageW(m_hWnd, TB_GETTOOLTIPS, 0, 0))));
}

CString CStatusBarCtrl::GetText(int pane, int* type) const
{
    // One reply carries two values: the text length in the low word and the drawing type in the
    // high word. For example, 0x01000005 means 5 characters with type 0x0100.
    LRESULT info = ::SendMessageW(m_hWnd, SB_GETTEXTLENGTHW, static_cast<WPARAM>(pane), 0);
    int length = LOWORD(info);
    if (type)
        *type = HIWORD(info);
    CString text;
    // An empty pane needs no second message. Otherwise the control writes straight into the
    // string's buffer, and ReleaseBuffer must follow so that the string takes its length from the
    // terminator.
    if (length > 0) {
        ::SendMessageW(m_hWnd, SB_GETTEXTW, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(text.GetBuffer(length)));
        text.ReleaseBuffer();
    }
    return text;
}

BOOL CReBarCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // The rebar class has to be registered before a window of that class can be created.
    AfxDeferRegisterClass(AFX_WNDCOMMCTLS_REG);
    return CWnd::Create(REBARCLASSNAMEW, nullptr, style, rect, parent, id);
}

// --- Tool tips --------------------------------------------------------------

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style)
{
    return CreateEx(parent, style, 0);
}

BOOL CToolTipCtrl::CreateEx(CWnd* parent, DWORD style, DWORD exStyle)
{
    AfxDeferRegisterClass(AFX_WNDCOMMCTLS_REG);
    // Tool tips are popup windows, so WS_POPUP is added whatever style the caller gives, and
    // parent becomes the owner window rather than a containing one.
    BOOL ok = CWnd::CreateEx(exStyle, TOOLTIPS_CLASSW, nullptr, WS_POPUP | style, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, parent ? parent->m_hWnd : nullptr, nullptr);
    if (ok)
        SetOwner(parent);
    return ok;
}

namespace {

// Builds the pair of window and id by which the control recognises a tool. Adding, changing and
// deleting must pass the same pair, or the control finds no match. It clears the whole structure,
// so callers set the rectangle, text and further flags after this call.
void FillToolInfo(TOOLINFOW& info, CWnd* wnd, UINT_PTR id)
{
    info = TOOLINFOW{};
    info.cbSize = sizeof info;
    info.hwnd = wnd ? wnd->m_hWnd : nullptr;
    info.uId = id;
    if (id == 0 && wnd) {
        // A window as a whole is a tool named by its handle.
        info.uFlags = TTF_IDISHWND;
        info.uId = reinterpret_cast<UINT_PTR>(wnd->m_hWnd);
    }
}

}  // namespace

BOOL CToolTipCtrl::AddTool(CWnd* wnd, LPCWSTR text, LPCRECT rect, UINT_PTR id)
{
    TOOLINFOW info;
    FillToolInfo(info, wnd, id);
    // With an id and no rectangle, the tool covers the client area as it is now; it does not
    // follow later resizing, which calls for SetToolRect. With id 0 the whole window is the tool
    // and the control ignores the rectangle.
    if (rect)
        info.rect = *rect;
    else if (wnd && id != 0)
        ::GetClientRect(wnd->m_hWnd, &info.rect);
    // Lets the tool tip watch the window's mouse messages itself; without this flag the program
    // would have to relay them. It is or-ed in to keep TTF_IDISHWND.
    info.uFlags |= TTF_SUBCLASS;
    // Null text makes the control ask for the text by notification each time it needs it.
    info.lpszText = const_cast<LPWSTR>(text ? text : LPSTR_TEXTCALLBACKW);
    return AddTool(&info);
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, UINT textId, LPCRECT rect, UINT_PTR id)
{
    TOOLINFOW info;
    FillToolInfo(info, wnd, id);
    if (rect)
        info.rect = *rect;
    else if (wnd && id != 0)
        ::GetClientRect(wnd->m_hWnd, &info.rect);
    info.uFlags |= TTF_SUBCLASS;
    // The string id means something only together with the module that holds the resource, so both
    // are stored and the control loads the text from there.
    info.hinst = AfxGetResourceHandle();
    info.lpszText = MAKEINTRESOURCEW(textId);
    return AddTool(&info);
}

void CToolTipCtrl::DelTool(CWnd* wnd, UINT_PTR id)
{
    TOOLINFOW info;
    FillToolInfo(info, wnd, id);
    DelTool(&info);
}

BOOL CToolTipCtrl::GetToolInfo(TOOLINFOW& info, CWnd* wnd, UINT_PTR id) const
{
    FillToolInfo(info, wnd, id);
    return static_cast<BOOL>(::SendMessageW(m_hWnd, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)));
}

// The rectangle is read without a test and must not be null, unlike the optional one in AddTool.
void CToolTipCtrl::SetToolRect(CWnd* wnd, UINT_PTR id, LPCRECT rect)
{
    TOOLINFOW info;
    FillToolInfo(info, wnd, id);
    info.rect = *rect;
    ::SendMessageW(m_hWnd, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(LPCWSTR text, CWnd* wnd, UINT_PTR id)
{
    TOOLINFOW info;
    FillToolInfo(info, wnd, id);
    info.lpszText = const_cast<LPWSTR>(text);
    ::SendMessageW(m_hWnd, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(UINT textId, CWnd* wnd, UINT_PTR id)
{
    TOOLINFOW info;
    FillToolInfo(info, wnd, id);
    info.hinst = AfxGetResourceHandle();
    info.lpszText = MAKEINTRESOURCEW(textId);
    ::SendMessageW(m_hWnd, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::GetText(CString& text, CWnd* wnd, UINT_PTR id) const
{
    // The zeroed buffer makes the result an empty string when no such tool exists. Texts are
    // limited to 1023 characters plus the terminator, matching the size sent in wParam.
    wchar_t buffer[1024] = {};
    TOOLINFOW info;
    FillToolInfo(info, wnd, id);
    info.lpszText = buffer;
    ::SendMessageW(m_hWnd, TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&info));
    text = buffer;
}

BOOL CToolTipCtrl::HitTest(CWnd* wnd, CPoint point, TOOLINFOW* info) const
{
    TTHITTESTINFOW hit{};
    hit.hwnd = wnd ? wnd->m_hWnd : nullptr;
    hit.pt = point;
    // The control checks the size of the embedded structure, so it must be set even though the
    // tool data is output here.
    hit.ti.cbSize = sizeof(TOOLINFOW);
    BOOL found = static_cast<BOOL>(::SendMessageW(m_hWnd, TTM_HITTESTW, 0, reinterpret_cast<LPARAM>(&hit)));
    if (found && info)
        *info = hit.ti;
    return found;
}

// --- Dates ------------------------------------------------------------------

BOOL CDateTimeCtrl::SetRange(const SYSTEMTIME* minTime, const SYSTEMTIME* maxTime)
{
    // The slots are fixed, minimum first and maximum second, and the flags say which of them hold
    // a limit. With only a maximum, slot 0 stays zeroed and GDTR_MIN stays off, so it is not taken
    // for a date.
    SYSTEMTIME times[2] = {};
    WPARAM flags = 0;
    if (minTime) {
        times[0] = *minTime;
        flags |= GDTR_MIN;
    }
    if (maxTime) {
        times[1] = *maxTime;
        flags |= GDTR_MAX;
    }
    return static_cast<BOOL>(::SendMessageW(m_hWnd, DTM_SETRANGE, flags, reinterpret_cast<LPARAM>(times)));
}

int CMonthCalCtrl::GetFirstDayOfWeek(BOOL* local) const
{
    DWORD result = static_cast<DWORD>(::SendMessageW(m_hWnd, MCM_GETFIRSTDAYOFWEEK, 0, 0));
    // A high word of zero means the control follows the user's locale setting; nonzero means
    // another day was set. The low word is the day, with 0 for Monday.
    if (local)
        *local = HIWORD(result) == 0;
    return LOWORD(result);
}

BOOL CMonthCalCtrl::SetFirstDayOfWeek(int day, int* old)
{
    DWORD result = static_cast<DWORD>(::SendMessageW(m_hWnd, MCM_SETFIRSTDAYOFWEEK, 0, day));
    if (old)
        *old = LOWORD(result);
    // This describes the earlier setting, not success: it is TRUE when the day in force before the
    // call differed from the locale's.
    return HIWORD(result) != 0;
}

BOOL CMonthCalCtrl::SetRange(const SYSTEMTIME* minTime, const SYSTEMTIME* maxTime)
{
    SYSTEMTIME times[2] = {};
    WPARAM flags = 0;
    if (minTime) {
        times[0] = *minTime;
        flags |= GDTR_MIN;
    }
    if (maxTime) {
        times[1] = *maxTime;
        flags |= GDTR_MAX;
    }
    return static_cast<BOOL>(::SendMessageW(m_hWnd, MCM_SETRANGE, flags, reinterpret_cast<LPARAM>(times)));
}

// --- Rich edit --------------------------------------------------------------

namespace {
// Read position shared by successive callbacks of one load; it points to the caller's bytes
// without copying them.
struct RichEditSource {
    const std::string* bytes;
    size_t at;
};

// Hands over the next piece, at most the wanted size. For 10000 bytes asked for 4096 at a time,
// the calls give 4096, 4096, 1808 and then 0, and that 0 ends the load.
DWORD CALLBACK ReadRichEditSource(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* given)
{
    auto* source = reinterpret_cast<RichEditSource*>(cookie);
    const size_t left = source->bytes->size() - source->at;
    const size_t n = left < static_cast<size_t>(wanted) ? left : static_cast<size_t>(wanted);
    memcpy(buffer, source->bytes->data() + source->at, n);
    source->at += n;
    *given = static_cast<LONG>(n);
    // Zero means no error and keeps the transfer going; a nonzero value would abort it.
    return 0;
}
}  // namespace

// EM_STREAMIN runs the callback before it returns, so the source can live on the stack and the
// bytes need to last just for this call. The format flags must match the contents, such as SF_RTF
// for RTF. Returns the number of characters read.
long AfxStreamInRichEdit(HWND richEdit, const std::string& bytes, int format)
{
    RichEditSource source{&bytes, 0};
    EDITSTREAM stream{};
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
    stream.pfnCallback = &ReadRichEditSource;
    return static_cast<long>(::SendMessageW(richEdit, EM_STREAMIN, format, reinterpret_cast<LPARAM>(&stream)));
}

BOOL CRichEditCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // The rich edit window class comes from a library that must be loaded first; if that fails, no
    // window is attempted.
    if (!AfxInitRichEdit2())
        return FALSE;
    return CWnd::Create(RICHEDIT_CLASSW, nullptr, style, rect, parent, id);
}

long CRichEditCtrl::GetTextLengthEx(DWORD flags, UINT codePage) const
{
    // Unlike most structures here, this one goes in wParam. The code page sets the units in which
    // the length is counted, and a request the control rejects returns E_INVALIDARG, which is
    // negative as a long.
    GETTEXTLENGTHEX info = { flags, codePage };
    return static_cast<long>(::SendMessageW(m_hWnd, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&info), 0));
}
