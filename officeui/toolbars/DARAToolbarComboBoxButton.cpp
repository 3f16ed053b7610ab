// The toolbar's combo box button and the edit window over its field.
#include "officeui/toolbars/DARAToolbarComboBoxButton.h"

#include "officeui/controls/DARAComboBox.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARARegistry.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/toolbars/DARAContextMenuManager.h"
#include "officeui/toolbars/DARAToolBar.h"

#include <oleacc.h>

#include <algorithm>

// Keeps a combo box's items, selection and text in a toolbar button and mirrors them in child
// windows: a combo box that supplies the drop-down list and, for the CBS_DROPDOWN style, an edit
// window over the painted field. Items can be added before the windows exist; OnChangeParentWnd
// creates the windows and fills them. Changes in the windows meet in OnControlNotify, which
// updates the button and the other combo buttons with the same command id. For display,
// CalculateSize settles whether the field is shown, Reposition sets the field rectangles, and
// OnDraw paints them. CDARAComboEdit holds a reference to its button and turns typing, keys and
// focus into calls on it.
IMPLEMENT_SERIAL(CDARAToolbarComboBoxButton, CDARAToolbarButton, 1)

namespace {

// CBS_NOINTEGRALHEIGHT keeps Windows from trimming the list to whole items, so it gets the height
// it is given.
constexpr DWORD kDefaultStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_NOINTEGRALHEIGHT | CBS_DROPDOWNLIST;
constexpr int kContextMenuVersion = 0x60410;

// Serialize asks this both when storing and when loading, so that the menu id is read exactly
// where it was written. Without a workspace state the id is left out.
BOOL StoresContextMenu()
{
    CDARAWorkspaceState* state = DARAGetWorkspaceState();
    return state && state->GetDataVersion() >= kContextMenuVersion;
}

}  // namespace

CDARAToolbarComboBoxButton::CDARAToolbarComboBoxButton() : m_dwStyle(kDefaultStyle) {}

// The child, visible and scroll bar bits are added to whatever style the caller gives. A width of
// 0 means 150.
CDARAToolbarComboBoxButton::CDARAToolbarComboBoxButton(UINT uiID, int iImage, DWORD dwStyle, int iWidth)
    : CDARAToolbarButton(uiID, iImage), m_dwStyle(dwStyle | WS_CHILD | WS_VISIBLE | WS_VSCROLL),
      m_iWidth(iWidth ? iWidth : 150)
{
}

CDARAToolbarComboBoxButton::~CDARAToolbarComboBoxButton()
{
    DestroyWindows();
}

// The two windows have different owners: the edit frees itself in PostNcDestroy, while the combo
// object has to be deleted here. Calling this again does no harm, as both pointers end up null.
void CDARAToolbarComboBoxButton::DestroyWindows()
{
    if (m_pWndEdit) {
        m_pWndEdit->DestroyWindow();  // deletes itself
        m_pWndEdit = nullptr;
    }
    if (m_pWndCombo) {
        m_pWndCombo->DestroyWindow();
        delete m_pWndCombo;
        m_pWndCombo = nullptr;
    }
}

CComboBox* CDARAToolbarComboBoxButton::GetComboBox() const
{
    return m_pWndCombo;
}

HWND CDARAToolbarComboBoxButton::GetHwnd()
{
    return m_pWndCombo ? m_pWndCombo->GetSafeHwnd() : nullptr;
}

CEdit* CDARAToolbarComboBoxButton::GetEditCtrl()
{
    return m_pWndEdit;
}

// Writing to the edit raises EN_CHANGE, which leads through OnControlNotify to the sibling buttons
// and their SetEditText. The comparison ends that chain: once a field shows the text, it isn't
// written again.
void CDARAToolbarComboBoxButton::SetEditText(const CString& text)
{
    m_strEdit = text;
    if (m_pWndEdit && m_pWndEdit->GetSafeHwnd()) {
        CString shown;
        m_pWndEdit->GetWindowText(shown);
        if (shown != text)
            m_pWndEdit->SetWindowText(text);
    }
}

// Returns the first match without regard to case, or -1; a null pointer is looked up as an empty
// string.
int CDARAToolbarComboBoxButton::FindItem(LPCTSTR lpszText) const
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].CompareNoCase(lpszText ? lpszText : L"") == 0)
            return static_cast<int>(i);
    }
    return -1;
}

int CDARAToolbarComboBoxButton::AddItem(LPCTSTR lpszItem, DWORD_PTR dwData)
{
    // The first text added to an empty field also becomes the field's text.
    if (m_strEdit.IsEmpty())
        SetEditText(lpszItem);
    // Items and data are parallel lists, so a push to one needs a push to the other. A text that
    // differs only in case counts as present and adds nothing.
    if (FindItem(lpszItem) < 0) {
        m_items.push_back(lpszItem);
        m_itemData.push_back(dwData);
    }
    if (m_pWndCombo && m_pWndCombo->GetSafeHwnd()) {
        // Searches from the start for the whole string, ignoring case as FindItem does, so the
        // combo gets no second entry either.
        int index = static_cast<int>(m_pWndCombo->SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                              reinterpret_cast<LPARAM>(lpszItem)));
        if (index == CB_ERR)
            index = static_cast<int>(m_pWndCombo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszItem)));
        m_pWndCombo->SendMessage(CB_SETCURSEL, index);
        m_pWndCombo->SendMessage(CB_SETITEMDATA, index, static_cast<LPARAM>(dwData));
        // A low word of 0xFFFF is -1 to CB_SETEDITSEL, which removes the selection in the text.
        m_pWndCombo->SendMessage(CB_SETEDITSEL, 0, 0xFFFF);
    }
    return GetCount() - 1;
}

int CDARAToolbarComboBoxButton::AddSortedItem(LPCTSTR lpszItem, DWORD_PTR dwData)
{
    if (m_strEdit.IsEmpty())
        SetEditText(lpszItem);
    int position = FindItem(lpszItem);
    if (position < 0) {
        position = GetCount();
        // Looks for the first item that the new one sorts before, so the list must already be in
        // CompareItems order. Adding D to A, C, E stops at E and gives position 2; with no larger
        // item it goes to the end.
        for (size_t i = 0; i < m_items.size(); ++i) {
            if (CompareItems(lpszItem, m_items[i]) < 0) {
                position = static_cast<int>(i);
                break;
            }
        }
        m_items.insert(m_items.begin() + position, lpszItem);
        m_itemData.insert(m_itemData.begin() + position, dwData);
    }
    if (m_pWndCombo && m_pWndCombo->GetSafeHwnd()) {
        int index = static_cast<int>(m_pWndCombo->SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                              reinterpret_cast<LPARAM>(lpszItem)));
        // CB_INSERTSTRING puts the string at exactly this position even in a sorting combo, which
        // keeps the combo's indexes in step with m_items.
        if (index == CB_ERR)
            index = static_cast<int>(
                m_pWndCombo->SendMessage(CB_INSERTSTRING, position, reinterpret_cast<LPARAM>(lpszItem)));
        m_pWndCombo->SendMessage(CB_SETCURSEL, index);
        m_pWndCombo->SendMessage(CB_SETITEMDATA, index, static_cast<LPARAM>(dwData));
        m_pWndCombo->SendMessage(CB_SETEDITSEL, 0, 0xFFFF);
    }
    return position;
}

// An index of -1 means the current selection, taken from the combo when it exists and from
// m_iSelIndex otherwise. No selection gives null. The pointer refers to the stored string, so it
// must not be kept across a change to the items.
LPCTSTR CDARAToolbarComboBoxButton::GetItem(int iIndex) const
{
    if (iIndex == -1)
        iIndex = m_pWndCombo && m_pWndCombo->GetSafeHwnd() ? static_cast<int>(m_pWndCombo->SendMessage(CB_GETCURSEL))
                                                           : m_iSelIndex;
    if (iIndex < 0 || iIndex >= GetCount())
        return nullptr;
    return m_items[static_cast<size_t>(iIndex)];
}

DWORD_PTR CDARAToolbarComboBoxButton::GetItemData(int iIndex) const
{
    const BOOL combo = m_pWndCombo && m_pWndCombo->GetSafeHwnd();
    if (iIndex == -1)
        iIndex = combo ? static_cast<int>(m_pWndCombo->SendMessage(CB_GETCURSEL)) : m_iSelIndex;
    if (iIndex < 0 || iIndex >= GetCount())
        return 0;
    // With a live combo its own item data is the current one; m_itemData answers when there is no
    // window.
    if (combo)
        return static_cast<DWORD_PTR>(m_pWndCombo->SendMessage(CB_GETITEMDATA, iIndex));
    return m_itemData[static_cast<size_t>(iIndex)];
}

// Takes -1, or anything below it, as no selection, and refuses an index past the end without
// changing anything. With no combo window it just records the index and leaves the field's text
// alone.
BOOL CDARAToolbarComboBoxButton::SelectItem(int iIndex, BOOL bNotify)
{
    if (iIndex >= GetCount())
        return FALSE;
    m_iSelIndex = (std::max)(iIndex, -1);
    if (!m_pWndCombo || !m_pWndCombo->GetSafeHwnd())
        return TRUE;
    SetEditText(m_iSelIndex >= 0 ? m_items[static_cast<size_t>(m_iSelIndex)] : CString());
    // When the combo already stands on the item there is no notification, even if bNotify is set.
    if (static_cast<int>(m_pWndCombo->SendMessage(CB_GETCURSEL)) == m_iSelIndex)
        return TRUE;
    // CB_SETCURSEL returns CB_ERR for -1 even though clearing worked, so the result counts as a
    // failure for a real index only.
    if (m_pWndCombo->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(m_iSelIndex)) == CB_ERR && m_iSelIndex >= 0)
        return FALSE;
    // Runs the same path as a choice in the list, which also passes the selection on to the
    // sibling buttons.
    if (bNotify)
        OnControlNotify(CBN_SELENDOK);
    return TRUE;
}

CComboBox* CDARAToolbarComboBoxButton::CreateCombo(CWnd* pWndParent, const CRect& rect)
{
    auto* combo = new CDARAComboBox;
    // The combo's control id is the button's command id, so what it sends carries the command.
    // OnChangeParentWnd casts the result to CDARAComboBox, so the object made here has to be of
    // that class.
    if (!combo->Create(m_dwStyle, rect, pWndParent, m_nID)) {
        delete combo;
        return nullptr;
    }
    return combo;
}

CEdit* CDARAToolbarComboBoxButton::CreateEdit(CWnd* pWndParent, const CRect& rect, DWORD dwEditStyle)
{
    // The edit keeps a reference to this button, so its window must be gone before the button is;
    // the destructor sees to that through DestroyWindows.
    auto* edit = new CDARAComboEdit(*this);
    if (!edit->Create(dwEditStyle, rect, pWndParent, m_nID)) {
        delete edit;  // no window: PostNcDestroy never runs
        return nullptr;
    }
    return edit;
}

void CDARAToolbarComboBoxButton::OnChangeParentWnd(CWnd* pWndParent)
{
    CDARAToolbarButton::OnChangeParentWnd(pWndParent);
    if (m_pWndCombo && m_pWndCombo->GetSafeHwnd()) {
        // Same parent: the windows, with their text and selection, stay as they are.
        if (m_pWndCombo->GetParent() == pWndParent)
            return;
    }
    // Done before the check of the new parent, so a button taken off its bar loses its windows
    // too.
    DestroyWindows();
    if (!pWndParent || !pWndParent->GetSafeHwnd())
        return;
    const BOOL disabled = CDARAToolBar::s_bCustomizing || (m_nStyle & DARA_TBBS_DISABLED);
    CRect rect = m_rect;
    rect.DeflateRect(2, 0);
    // The height given to a drop-down combo covers its open list, not just the closed field.
    rect.bottom = rect.top + m_nDropDownHeight;
    m_pWndCombo = static_cast<CDARAComboBox*>(CreateCombo(pWndParent, rect));
    if (!m_pWndCombo)
        return;
    m_pWndCombo->EnableWindow(!disabled);
    m_pWndCombo->RedrawWindow();
    CFont& font = DARAGlobals().m_fontRegular;
    // The low two bits of the style hold the combo's type. CBS_DROPDOWN gets an edit of its own;
    // the other types do without.
    if ((m_dwStyle & 0x3) == CBS_DROPDOWN) {
        DWORD editStyle = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | ES_WANTRETURN;
        if (m_dwStyle & WS_TABSTOP)
            editStyle |= WS_TABSTOP;
        // Created with an empty rectangle, as Reposition below gives it its place.
        m_pWndEdit = static_cast<CDARAComboEdit*>(CreateEdit(pWndParent, CRect(0, 0, 0, 0), editStyle));
        if (m_pWndEdit) {
            m_pWndEdit->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()));
            // The bar's owner (the frame) gets what the field sends.
            CWnd* owner = pWndParent->GetOwner();
            m_pWndEdit->SetOwner(owner ? owner : pWndParent->GetParent());
            m_pWndEdit->EnableWindow(!disabled);
            m_pWndEdit->RedrawWindow();
        }
    }
    Reposition();
    m_pWndCombo->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()));
    // An empty combo is filled from the button's lists. If creation already put items into it, the
    // combo is the source and the button's lists are replaced.
    if (m_pWndCombo->SendMessage(CB_GETCOUNT) == 0) {
        m_pWndCombo->SendMessage(CB_RESETCONTENT);
        for (size_t i = 0; i < m_items.size(); ++i) {
            const int index = static_cast<int>(
                m_pWndCombo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(m_items[i]))));
            // Uses the index that CB_ADDSTRING returned, not i, because a sorting combo may put
            // the string elsewhere.
            m_pWndCombo->SendMessage(CB_SETITEMDATA, index, static_cast<LPARAM>(m_itemData[i]));
        }
        m_pWndCombo->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(m_iSelIndex));
    } else {
        ItemsFromCombo();
        m_iSelIndex = static_cast<int>(m_pWndCombo->SendMessage(CB_GETCURSEL));
    }
    // Brings the field's text into line with the selection; without a valid selection m_strEdit
    // stays as it was.
    if (m_iSelIndex >= 0 && m_iSelIndex < GetCount()) {
        SetEditText(m_items[static_cast<size_t>(m_iSelIndex)]);
        m_pWndCombo->SetWindowText(m_strEdit);
    }
}

// Rebuilds both lists from the combo, which may have been changed directly through GetComboBox.
// Without a window the lists stay untouched.
void CDARAToolbarComboBoxButton::ItemsFromCombo()
{
    if (!m_pWndCombo || !m_pWndCombo->GetSafeHwnd())
        return;
    // Called while the old data values are still in the list, so whoever handles them can still
    // reach them.
    OnBeforeItemDataCleared();
    m_items.clear();
    m_itemData.clear();
    const int count = static_cast<int>(m_pWndCombo->SendMessage(CB_GETCOUNT));
    for (int i = 0; i < count; ++i) {
        CString text;
        m_pWndCombo->GetLBText(i, text);
        m_items.push_back(text);
        m_itemData.push_back(static_cast<DWORD_PTR>(m_pWndCombo->SendMessage(CB_GETITEMDATA, i)));
    }
}

void CDARAToolbarComboBoxButton::Reposition()
{
    // Empty rectangles tell OnDraw that there is no drop button to paint, and leave nothing of an
    // earlier position behind.
    if (!m_pWndCombo || !m_pWndCombo->GetSafeHwnd() || m_rect.IsRectEmpty() || !m_bShown) {
        m_rectCombo.SetRectEmpty();
        m_rectButton.SetRectEmpty();
        return;
    }
    m_pWndCombo->SetWindowPos(nullptr, m_rect.left + 1, m_rect.top, m_rect.Width() - 2, m_nDropDownHeight,
                              SWP_NOZORDER | SWP_NOACTIVATE);
    m_pWndCombo->SendMessage(CB_SETEDITSEL, 0, static_cast<LPARAM>(-1));
    CRect combo;
    // A combo sets the height of its closed field itself, whatever height was asked for, so the
    // real rectangle is read back, in the parent's coordinates.
    m_pWndCombo->GetWindowRect(&combo);
    m_pWndCombo->GetParent()->ScreenToClient(&combo);
    m_rectCombo = combo;
    m_rectButton = combo;
    // The drop button is two glyphs wide before its margin. With a combo from 11 to 159 and a 9
    // pixel glyph it starts at 141 and, after the 2 pixel margin, covers 143 to 157.
    m_rectButton.left = m_rectButton.right - 2 * CDARAMenuGlyphs::GetGlyphSize().cx;
    m_rectButton.DeflateRect(2, 2);
    // Undoes the one pixel margins from above, so a second call ends with the same width. The
    // field's height replaces the button's unless a caption stands below it, because then m_rect
    // must hold both.
    m_rect.left = combo.left - 1;
    m_rect.right = combo.right + 1;
    if (!(m_bTextBelow && !m_strText.IsEmpty())) {
        m_rect.top = combo.top;
        m_rect.bottom = combo.bottom;
    }
    // Sits 3 pixels inside the combo and stops short of the drop button. For m_rect from 10 to 160
    // and a button 14 wide, the edit starts at 14 and is 150 - 14 - 8 = 128 wide, ending at 142.
    if (m_pWndEdit && m_pWndEdit->GetSafeHwnd())
        m_pWndEdit->SetWindowPos(nullptr, combo.left + 3, m_rect.top + 3,
                                 m_rect.Width() - m_rectButton.Width() - 8, combo.Height() - 6,
                                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDARAToolbarComboBoxButton::OnSize(int iSize)
{
    // Stored first, because CalculateSize returns m_iWidth and would otherwise bring back the old
    // width at the next layout.
    m_iWidth = iSize;
    m_rect.right = m_rect.left + iSize;
    Reposition();
}

CSize CDARAToolbarComboBoxButton::CalculateSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz)
{
    m_sizeText = CSize(0, 0);
    // The field works in horizontal bars only. Reposition, OnShow, OnClick and the tooltip code go
    // by this flag, so it has to be set before them.
    m_bShown = bHorz;
    const BOOL combo = m_pWndCombo && m_pWndCombo->GetSafeHwnd();
    const BOOL edit = m_pWndEdit && m_pWndEdit->GetSafeHwnd();
    if (!IsVisible()) {
        if (edit)
            m_pWndEdit->ShowWindow(SW_HIDE);
        if (combo)
            m_pWndCombo->ShowWindow(SW_HIDE);
        return CSize(0, 0);
    }
    if (combo)
        m_pWndCombo->ShowWindow(SW_HIDE);  // the button paints the field itself
    if (!bHorz) {
        if (edit)
            m_pWndEdit->ShowWindow(SW_HIDE);
        // In a vertical bar the button is measured, and later drawn, as an ordinary one.
        return CDARAToolbarButton::CalculateSize(pDC, sizeDefault, bHorz);
    }
    int textHeight = 0;
    if (m_bTextBelow && !m_strText.IsEmpty()) {
        // The caption wraps within the field's width, so it adds to the height and not to the
        // width.
        CRect measure(0, 0, m_iWidth, sizeDefault.cy);
        pDC->DrawText(m_strText, &measure, DT_CALCRECT | DT_CENTER | DT_WORDBREAK);
        m_sizeText = measure.Size();
        textHeight = measure.Height();
    }
    int height = sizeDefault.cy;
    // The closed combo's real height replaces the default, so the bar's row fits the field that
    // Windows made.
    if (combo) {
        CRect rect;
        m_pWndCombo->GetWindowRect(&rect);
        height = rect.Height();
    }
    // Shows the edit without moving it or taking the focus; its place comes from Reposition.
    if (edit && !IsHidden() && !(combo && m_pWndCombo->IsWindowVisible()))
        m_pWndEdit->SetWindowPos(nullptr, 0, 0, 0, 0,
                                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return CSize(m_iWidth, height + textHeight);
}

void CDARAToolbarComboBoxButton::OnDraw(CDC* pDC, const CRect& rect, CDARAImageStrip* pImages, BOOL bHorz,
                                        BOOL bCustomizeMode, BOOL bHighlight, BOOL bDrawBorder,
                                        BOOL bGrayDisabledButtons)
{
    // With no combo window or in a vertical bar there is no field, and the base class draws an
    // ordinary button.
    if (!m_pWndCombo || !m_pWndCombo->GetSafeHwnd() || !bHorz) {
        CDARAToolbarButton::OnDraw(pDC, rect, pImages, bHorz, bCustomizeMode, bHighlight, bDrawBorder,
                                   bGrayDisabledButtons);
        return;
    }
    CDARAGlobals& g = DARAGlobals();
    CDARAVisualManager* look = CDARAVisualManager::GetInstance();
    // While customizing, the style bit is passed over and a field looks disabled when it can't be
    // edited.
    const BOOL disabled = bCustomizeMode ? !IsEditable() : (m_nStyle & DARA_TBBS_DISABLED) != 0;
    // This also colours the field's text, because DrawButtonText uses the DC's colour when it
    // isn't on glass.
    pDC->SetTextColor(disabled     ? g.m_clrGrayText
                      : bHighlight ? CDARAToolBar::GetHotTextColor()
                                   : g.m_clrButtonText);
    // Widened after the text colour is chosen: a hot edit lights up the border, the drop button
    // and the caption below, but not the field's text.
    bHighlight = bHighlight || m_bIsHotEdit;
    const BOOL dropped = static_cast<BOOL>(m_pWndCombo->SendMessage(CB_GETDROPPEDSTATE));
    const CRect field = m_rectCombo;
    look->OnDrawComboBorder(pDC, field, disabled, dropped, bHighlight, this);
    CRect inside = field;
    inside.DeflateRect(2, 2);
    if (disabled) {
        pDC->FillSolidRect(&inside, g.m_clrBarFace);
        pDC->Draw3dRect(&inside, g.m_clrBarFace, g.m_clrBarFace);
    } else {
        pDC->FillSolidRect(&inside, g.m_clrWindow);
    }
    CRect dropButton = m_rectButton;
    // Left out when Reposition emptied the rectangle or when the field is too narrow to leave room
    // before the button.
    if (!dropButton.IsRectEmpty() && dropButton.left > inside.left + 1) {
        CRect drawn = dropButton;
        if (g.m_bIsWhiteHighContrast)
            drawn.DeflateRect(1, 1);
        look->OnDrawComboDropButton(pDC, drawn, disabled, dropped, bHighlight, this);
    }
    // With an edit window the text is that window's to draw; painting it here as well would show
    // it twice.
    if (!m_strEdit.IsEmpty() && !(m_pWndEdit && m_pWndEdit->GetSafeHwnd())) {
        CRect text = inside;
        if (!dropButton.IsRectEmpty())
            text.right = dropButton.left;
        text.DeflateRect(2, 2);
        if (m_dwStyle & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
            // The combo draws its own items: it draws the field's too.
            DRAWITEMSTRUCT item{};
            item.CtlType = ODT_COMBOBOX;
            item.CtlID = m_nID;
            // With no selection this is CB_ERR, so DrawItem gets an itemID of (UINT)-1 and has to
            // cope with it.
            item.itemID = static_cast<UINT>(m_pWndCombo->SendMessage(CB_GETCURSEL));
            item.itemAction = ODA_DRAWENTIRE;
            item.itemState = ODS_COMBOBOXEDIT | (disabled ? ODS_DISABLED : 0);
            item.hwndItem = m_pWndCombo->GetSafeHwnd();
            item.hDC = pDC->GetSafeHdc();
            item.rcItem = text;
            item.itemData = static_cast<ULONG_PTR>(m_pWndCombo->SendMessage(CB_GETITEMDATA, item.itemID));
            m_pWndCombo->DrawItem(&item);
        } else {
            DrawButtonText(pDC, m_strEdit, text, DT_SINGLELINE | DT_VCENTER, g.m_clrWindowText, 0);
        }
    }
    if (m_bTextBelow && !m_strText.IsEmpty()) {
        const int state = bHighlight ? 2 : (m_nStyle & DARA_TBBS_CHECKED_OR_PRESSED) ? 1 : 0;
        pDC->SetTextColor(look->GetToolbarButtonTextColor(this, state));
        CRect caption = rect;
        // Centres the caption between the field and the button's lower edge. With the field ending
        // at 22, the button at 40 and a 13 pixel caption, it starts at (22 + 40 - 13) / 2 = 24.
        caption.top = (m_rectCombo.bottom + rect.bottom - m_sizeText.cy) / 2;
        pDC->DrawText(m_strText, &caption, DT_CENTER | DT_WORDBREAK);
    }
}

BOOL CDARAToolbarComboBoxButton::OnClick(CWnd* pWnd, BOOL /*bDelay*/)
{
    if (!m_pWndCombo || !m_pWndCombo->GetSafeHwnd() || !m_bShown)
        return FALSE;
    // The focus goes to the field before the list opens, so that typing lands in the edit when
    // there is one.
    if (m_pWndEdit && m_pWndEdit->GetSafeHwnd())
        m_pWndEdit->SetFocus();
    else
        m_pWndCombo->SetFocus();
    m_pWndCombo->SendMessage(CB_SHOWDROPDOWN, TRUE);
    if (pWnd)
        pWnd->InvalidateRect(&m_rect);
    return TRUE;
}

// Collects the other combo buttons with this command id. The list is made anew for each use, so it
// holds no pointers to buttons that have gone since. Buttons of other classes are passed over.
std::vector<CDARAToolbarComboBoxButton*> CDARAToolbarComboBoxButton::Siblings() const
{
    std::vector<CDARAToolbarComboBoxButton*> siblings;
    CObList buttons;
    CDARAToolBar::GetCommandButtons(m_nID, buttons);
    for (POSITION pos = buttons.GetHeadPosition(); pos;) {
        auto* other = DYNAMIC_DOWNCAST(CDARAToolbarComboBoxButton, buttons.GetNext(pos));
        if (other && other != this)
            siblings.push_back(other);
    }
    return siblings;
}

// The meeting point for the combo's messages, the edit's calls and SelectItem. It needs a combo
// window and returns FALSE for codes it doesn't know.
BOOL CDARAToolbarComboBoxButton::OnControlNotify(int code)
{
    if (!m_pWndCombo || !m_pWndCombo->GetSafeHwnd())
        return FALSE;
    // CDARAComboEdit posts the command for Enter with code 0, which changes nothing here.
    if (code == 0)
        return TRUE;
    if (m_pWndParent && m_pWndParent->GetSafeHwnd())
        m_pWndParent->InvalidateRect(&m_rectCombo);
    switch (code) {
    // Sent while the user moves through the list. The edit follows, but m_iSelIndex waits for
    // CBN_SELENDOK, so a choice that is given up doesn't become the button's.
    case CBN_SELCHANGE: {
        const int sel = static_cast<int>(m_pWndCombo->SendMessage(CB_GETCURSEL));
        if (m_pWndEdit && sel >= 0 && sel < GetCount())
            m_pWndEdit->SetWindowText(m_items[static_cast<size_t>(sel)]);
        return TRUE;
    }
    // Hands the focus on from the hidden combo to the edit. The edit calls this too when it gets
    // the focus, and then it already has it.
    case CBN_SETFOCUS:
        if (m_pWndEdit && m_pWndEdit->GetSafeHwnd())
            m_pWndEdit->SetFocus();
        return TRUE;
    case CBN_EDITCHANGE: {
        m_pWndCombo->GetWindowText(m_strEdit);
        if (m_pWndEdit && m_pWndEdit->GetSafeHwnd()) {
            // What the edit holds replaces the combo's text read just before, since the user types
            // into the edit.
            m_pWndEdit->GetWindowText(m_strEdit);
            const int start = static_cast<int>(m_pWndCombo->SendMessage(CB_GETCURSEL));
            // Looks for the whole text first and for an item that begins with it second. Both
            // searches start after the current item and wrap round, so the current item is tried
            // last.
            int found = static_cast<int>(m_pWndCombo->SendMessage(
                CB_FINDSTRINGEXACT, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(m_strEdit))));
            if (found == CB_ERR)
                found = static_cast<int>(m_pWndCombo->SendMessage(
                    CB_FINDSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(m_strEdit))));
            if (found != CB_ERR)
                m_pWndCombo->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(found));
            // Selecting an item also puts its full text into the combo. If "Ar" found "Arial",
            // this line brings the typed "Ar" back.
            m_pWndCombo->SetWindowText(m_strEdit);
        }
        // Buttons of the same command on other bars show the typed text as well. Their own change
        // notices come back here, but SetEditText stops when the text is already equal.
        for (CDARAToolbarComboBoxButton* other : Siblings()) {
            other->SetEditText(m_strEdit);
            if (other->m_pWndCombo && other->m_pWndCombo->GetSafeHwnd())
                other->m_pWndCombo->SetWindowText(m_strEdit);
        }
        return TRUE;
    }
    case CBN_KILLFOCUS:
    case CBN_EDITUPDATE: return TRUE;
    case CBN_SELENDOK: {
        m_iSelIndex = static_cast<int>(m_pWndCombo->SendMessage(CB_GETCURSEL));
        // No item is selected, so text and siblings are left alone.
        if (m_iSelIndex < 0)
            return FALSE;
        // The combo can hold more items than m_items if it was filled directly, so the index is
        // checked before it is used.
        SetEditText(m_items.size() > static_cast<size_t>(m_iSelIndex) ? m_items[static_cast<size_t>(m_iSelIndex)]
                                                                      : CString());
        for (CDARAToolbarComboBoxButton* other : Siblings()) {
            // FALSE keeps the siblings from notifying in turn, which would send the selection
            // round among the buttons.
            other->SelectItem(m_iSelIndex, FALSE);
            if (other->m_pWndParent && other->m_pWndParent->GetSafeHwnd())
                other->m_pWndParent->InvalidateRect(&other->m_rect);
        }
        if (m_pWndEdit && m_pWndEdit->GetSafeHwnd())
            m_pWndEdit->SetFocus();
        return TRUE;
    }
    default: return FALSE;
    }
}

void CDARAToolbarComboBoxButton::CopyFrom(const CDARAToolbarButton& src)
{
    // Runs for a source of either kind; the fields below need a source that is a combo button
    // itself. The windows are not copied, as they belong to the button that made them.
    CDARAToolbarButton::CopyFrom(src);
    // Only a combo button has a combo's fields to give.
    const auto* other = DYNAMIC_DOWNCAST(CDARAToolbarComboBoxButton, const_cast<CDARAToolbarButton*>(&src));
    if (!other)
        return;
    // Comes before the old data is overwritten, and OnItemsChanged after both lists are in place,
    // so neither hook sees items and data of different lengths.
    OnBeforeItemDataCleared();
    m_items = other->m_items;
    m_itemData = other->m_itemData;
    OnItemsChanged();
    m_dwStyle = other->m_dwStyle;
    m_iWidth = other->m_iWidth;
    m_iSelIndex = other->m_iSelIndex;
    m_nDropDownHeight = other->m_nDropDownHeight;
    m_uiMenuResID = other->m_uiMenuResID;
    m_dwReserved1 = other->m_dwReserved1;
    m_dwReserved2 = other->m_dwReserved2;
}

void CDARAToolbarComboBoxButton::OnAddToCustomizeList()
{
    // The first button of the command on any bar, when it is of this class.
    CObList buttons;
    if (CDARAToolBar::GetCommandButtons(m_nID, buttons) == 0)
        return;
    auto* first = static_cast<CDARAToolbarButton*>(buttons.GetHead());
    // Asks for exactly this button's class. A relative of it would match IsKindOf alone but could
    // hold other data under the same command.
    if (first != this && first->IsKindOf(GetRuntimeClass()) && GetRuntimeClass() == first->GetRuntimeClass())
        CopyFrom(*first);
}

// The order and width of the fields are the storage format: whatever changes in the storing half
// has to change in the same place in the loading half.
void CDARAToolbarComboBoxButton::Serialize(CArchive& ar)
{
    CDARAToolbarButton::Serialize(ar);
    if (ar.IsStoring()) {
        if (m_pWndCombo && m_pWndCombo->GetSafeHwnd()) {
            // Items may have been added to the combo directly, so the lists are brought up to date
            // before they are written.
            ItemsFromCombo();
            // What the combo shows is what is kept.
            m_iSelIndex = static_cast<int>(m_pWndCombo->SendMessage(CB_GETCURSEL));
        }
        ar << static_cast<LONG>(m_iWidth) << static_cast<DWORD>(m_dwStyle) << static_cast<LONG>(m_iSelIndex);
        ar << m_strEdit;
        ar << static_cast<LONG>(m_nDropDownHeight);
        if (StoresContextMenu())
            ar << static_cast<DWORD>(m_uiMenuResID);
        // One count serves both lists: the texts follow it, then as many data values. The loading
        // loops rely on the lists being equally long.
        ar.WriteCount(m_items.size());
        for (const CString& item : m_items)
            ar << item;
        for (DWORD_PTR data : m_itemData)
            ar << static_cast<DWORD>(data);
        return;
    }
    LONG width = 0, sel = -1, height = 0;
    DWORD style = 0;
    ar >> width >> style >> sel;
    ar >> m_strEdit;
    ar >> height;
    if (StoresContextMenu()) {
        DWORD menu = 0;
        ar >> menu;
        m_uiMenuResID = menu;
    }
    m_iWidth = width;
    m_dwStyle = style;
    m_nDropDownHeight = height;
    // Gives the rectangle the loaded width at once, without waiting for the next layout.
    m_rect.right = m_rect.left + m_iWidth;
    const DWORD_PTR count = ar.ReadCount();
    m_items.clear();
    for (DWORD_PTR i = 0; i < count; ++i) {
        CString item;
        ar >> item;
        m_items.push_back(item);
    }
    // Called before the old data values are dropped, as in CopyFrom.
    OnBeforeItemDataCleared();
    m_itemData.clear();
    for (DWORD_PTR i = 0; i < count; ++i) {
        DWORD data = 0;
        ar >> data;
        m_itemData.push_back(data);
    }
    OnItemsChanged();
    // Has to come last, because SelectItem checks the index against the loaded items and refuses
    // one past the end.
    SelectItem(sel, TRUE);
}

BOOL CDARAToolbarComboBoxButton::ExportToMenuItem(CDARAToolbarMenuButton& menuItem) const
{
    // The command's string, whole.
    const wchar_t* resource = nullptr;
    // With a buffer size of 0 LoadStringW hands back a pointer into the resource itself. That text
    // isn't null-terminated, so the returned length is needed to copy it.
    const int length = ::LoadStringW(AfxGetResourceHandle(), m_nID, reinterpret_cast<LPWSTR>(&resource), 0);
    if (length > 0 && resource) {
        const CString text(resource, length);
        // The part after the first newline becomes the menu text: "Font size\nFont" gives "Font".
        // Without a newline the item keeps the text it has.
        const int newline = text.Find(L'\n');
        if (newline >= 0)
            menuItem.m_strText = text.Mid(newline + 1);
    }
    return TRUE;
}

void CDARAToolbarComboBoxButton::OnShow(BOOL bShow)
{
    // A field in a vertical bar stays hidden even when the bar is shown, because CalculateSize
    // cleared m_bShown there.
    const BOOL show = m_bShown && bShow;
    // Placed before it is shown, so the edit doesn't appear for a moment at its old position.
    if (show)
        Reposition();
    // The combo stays hidden in both cases; OnDraw paints its field and the window is needed for
    // the list.
    if (m_pWndCombo && m_pWndCombo->GetSafeHwnd())
        m_pWndCombo->ShowWindow(SW_HIDE);
    if (m_pWndEdit && m_pWndEdit->GetSafeHwnd())
        m_pWndEdit->ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void CDARAToolbarComboBoxButton::SetStyle(UINT nStyle)
{
    CDARAToolbarButton::SetStyle(nStyle);
    // While customizing, IsEditable decides instead of the disabled bit, as in OnDraw, so the
    // windows and the painted field agree.
    const BOOL disabled = CDARAToolBar::s_bCustomizing ? !IsEditable() : (nStyle & DARA_TBBS_DISABLED) != 0;
    for (CWnd* wnd : {static_cast<CWnd*>(m_pWndCombo), static_cast<CWnd*>(m_pWndEdit)}) {
        if (wnd && wnd->GetSafeHwnd()) {
            wnd->EnableWindow(!disabled);
            wnd->Invalidate();
        }
    }
}

BOOL CDARAToolbarComboBoxButton::IsControlVisible()
{
    return (m_pWndCombo && m_pWndCombo->GetSafeHwnd() && m_pWndCombo->IsWindowVisible()) ||
           (m_pWndEdit && m_pWndEdit->GetSafeHwnd() && m_pWndEdit->IsWindowVisible());
}

// The child test also covers windows inside the combo, such as an edit that Windows makes for it.
BOOL CDARAToolbarComboBoxButton::OwnsWindow(HWND hwnd)
{
    // HasFocus passes on the result of GetFocus, which is null when no window of this thread has
    // the focus.
    if (!hwnd)
        return FALSE;
    for (CWnd* wnd : {static_cast<CWnd*>(m_pWndCombo), static_cast<CWnd*>(m_pWndEdit)}) {
        HWND own = wnd ? wnd->GetSafeHwnd() : nullptr;
        if (own && (hwnd == own || ::IsChild(own, hwnd)))
            return TRUE;
    }
    return FALSE;
}

BOOL CDARAToolbarComboBoxButton::HasFocus()
{
    // An open list counts as focus wherever the keyboard focus is.
    if (m_pWndCombo && m_pWndCombo->GetSafeHwnd() && m_pWndCombo->SendMessage(CB_GETDROPPEDSTATE))
        return TRUE;
    return OwnsWindow(::GetFocus());
}

BOOL CDARAToolbarComboBoxButton::FillAccessibilityData(CWnd* pParent, CDARAAccessibilityData& data)
{
    CDARAToolbarButton::FillAccessibilityData(pParent, data);
    data.m_nAccRole = (m_dwStyle & 0x3) == CBS_DROPDOWNLIST ? ROLE_SYSTEM_DROPLIST : ROLE_SYSTEM_COMBOBOX;
    // Assigned, not added, so it replaces the state that the base class filled in.
    data.m_bAccState = STATE_SYSTEM_FOCUSABLE | (HasFocus() ? STATE_SYSTEM_FOCUSED : 0);
    data.m_strAccDefAction = L"Open";
    data.m_strAccValue = m_strEdit;
    return TRUE;
}

HBRUSH CDARAToolbarComboBoxButton::OnCtlColor(CDC* pDC, UINT /*nCtlColor*/)
{
    CDARAGlobals& g = DARAGlobals();
    pDC->SetTextColor(g.m_clrWindowText);
    pDC->SetBkColor(g.m_clrWindow);
    // The brush belongs to the globals and must not be deleted by the caller. It has the same
    // colour source as the text background, so no seam shows behind the letters.
    return static_cast<HBRUSH>(g.m_brWindow.GetSafeHandle());
}

void CDARAToolbarComboBoxButton::OnFontsChanged()
{
    // WM_SETFONT hands over a handle, not a copy, so the global font has to outlive the windows.
    // They need the new handle as soon as the fonts are rebuilt.
    const WPARAM font = reinterpret_cast<WPARAM>(DARAGlobals().m_fontRegular.GetSafeHandle());
    for (CWnd* wnd : {static_cast<CWnd*>(m_pWndCombo), static_cast<CWnd*>(m_pWndEdit)}) {
        if (wnd && wnd->GetSafeHwnd())
            wnd->SendMessage(WM_SETFONT, font);
    }
}

// Affects the windows alone: m_nStyle keeps its disabled bit, and the next SetStyle sets the
// windows by that bit again.
void CDARAToolbarComboBoxButton::EnableControl(BOOL bEnable)
{
    for (CWnd* wnd : {static_cast<CWnd*>(m_pWndCombo), static_cast<CWnd*>(m_pWndEdit)}) {
        if (wnd && wnd->GetSafeHwnd())
            wnd->EnableWindow(bEnable);
    }
}

void CDARAToolbarComboBoxButton::SetOnGlass(BOOL bOnGlass)
{
    CDARAToolbarButton::SetOnGlass(bOnGlass);
    // Windows returns the same number for the same string throughout the session, so it is looked
    // up once and kept. The string has to match the receiver's letter for letter.
    static const UINT s_message = ::RegisterWindowMessageW(L"VUZU_ONSETCONTROLAERO");
    if (m_pWndEdit && m_pWndEdit->GetSafeHwnd())
        m_pWndEdit->SendMessage(s_message, static_cast<WPARAM>(bOnGlass));
}

int CDARAToolbarComboBoxButton::DrawInCommandList(CDC* pDC, const CRect& rect, BOOL bSelected)
{
    const int drawn = CDARAToolbarButton::DrawInCommandList(pDC, rect, bSelected);
    // A miniature combo at the right: after the row's content when that
    // leaves 20 pixels, else the last 20.
    CRect combo = rect;
    // In a row from 0 to 200 a content width of 72 puts the field at 82. A width of 175 would
    // leave 15 pixels, so the field starts at 180 instead.
    combo.left = rect.right - (rect.left + drawn + 10) >= 20 ? rect.left + drawn + 10 : rect.right - 20;
    combo.DeflateRect(1, 1);
    DrawCommandListField(pDC, combo);
    // As wide as the field is high, which makes the drop button a square at the right end.
    CRect button(combo.right - combo.Height(), combo.top, combo.right, combo.bottom);
    button.DeflateRect(1, 1);
    CDARAVisualManager::GetInstance()->OnDrawComboDropButton(pDC, button, FALSE, FALSE, FALSE, this);
    // The field reaches the right edge, so the whole row counts as drawn.
    return rect.Width();
}

BOOL CDARAToolbarComboBoxButton::OnUpdateToolTip(CWnd* pWndParent, int iButtonIndex, CToolTipCtrl& tool,
                                                  CString& text)
{
    if (!m_bShown || !CDARAToolBar::s_bShowTooltips || !pWndParent || !tool.GetSafeHwnd())
        return FALSE;
    CString custom;
    // A custom text replaces the caller's, also for the caller itself, because text is passed by
    // reference.
    if (GetCustomToolTipText(custom))
        text = custom;
    TOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.hwnd = pWndParent->GetSafeHwnd();
    info.lpszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(text));  // the control keeps its own copy
    if ((m_dwStyle & 0x3) == CBS_DROPDOWN) {
        // The field is the edit window over the painted combo.
        if (!m_pWndEdit || !m_pWndEdit->GetSafeHwnd())
            return TRUE;
        // The tool is the edit window itself, named by its handle, since that window and not the
        // bar gets the mouse over the field. TTF_SUBCLASS lets the tooltip watch those messages on
        // its own.
        info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        info.uId = reinterpret_cast<UINT_PTR>(m_pWndEdit->GetSafeHwnd());
    } else {
        info.uFlags = TTF_SUBCLASS;
        // One more than the index, so the first button doesn't get the id 0.
        info.uId = static_cast<UINT_PTR>(iButtonIndex) + 1;
        info.rect = m_rect;
    }
    tool.SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    return TRUE;
}

void CDARAToolbarComboBoxButton::SetHot(BOOL bHot)
{
    // Just sets the flag that OnDraw reads; the repaint has to come from the caller.
    m_bIsHotEdit = bHot;
}

// --- the edit window ---------------------------------------------------------------------------

void CDARAComboEdit::PostNcDestroy()
{
    // Compared first, because the button may already point to a different edit, and that pointer
    // must stay.
    if (m_combo.m_pWndEdit == this)
        m_combo.m_pWndEdit = nullptr;
    // Has to be the last step, as no member may be touched afterwards. The edit must therefore be
    // made with new.
    delete this;
}

BOOL CDARAComboEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // MFC hands the parent's WM_COMMAND back to the control here. Returning TRUE ends the
    // handling, so the parent doesn't treat the change as a command of its own.
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
        if (m_bControlAero)
            Invalidate();
        m_combo.OnControlNotify(CBN_EDITCHANGE);
        return TRUE;
    }
    return CDARAEdit::OnChildNotify(message, wParam, lParam, pResult);
}

BOOL CDARAComboEdit::PreTranslateMessage(MSG* pMsg)
{
    CComboBox* combo = m_combo.m_pWndCombo;
    // Without a combo there is nothing to steer, and messages for other windows are left to the
    // base class.
    if (!combo || !combo->GetSafeHwnd() || pMsg->hwnd != m_hWnd)
        return CDARAEdit::PreTranslateMessage(pMsg);
    const BOOL dropped = static_cast<BOOL>(combo->SendMessage(CB_GETDROPPEDSTATE));
    // The edit has the focus, so the wheel arrives here although the user means to scroll the open
    // list.
    if (pMsg->message == WM_MOUSEWHEEL && dropped) {
        combo->SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
        return TRUE;
    }
    // A negative key state means the key is down. Combinations with Alt or Ctrl are left to the
    // base class, so shortcuts still work.
    if (pMsg->message != WM_KEYDOWN || ::GetKeyState(VK_MENU) < 0 || ::GetKeyState(VK_CONTROL) < 0)
        return CDARAEdit::PreTranslateMessage(pMsg);
    const WPARAM key = pMsg->wParam;
    const BOOL listKey = key == VK_PRIOR || key == VK_NEXT || key == VK_END || key == VK_HOME || key == VK_UP ||
                         key == VK_DOWN;
    // With the list open these keys go to the combo, which moves its selection or, for Enter,
    // takes the item. With it closed Enter sends the command, and Home, End and the page keys move
    // within the text as usual.
    if (key == VK_RETURN || (listKey && dropped)) {
        SetFocus();
        if (dropped) {
            combo->SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
            return TRUE;
        }
        // The typed text is the button's; its command goes to the owner once.
        GetWindowText(m_combo.m_strEdit);
        CWnd* owner = combo->GetOwner();
        if (!owner)
            owner = combo->GetParent();
        // Posted, not sent, so the command's handler runs after this function has returned and may
        // even destroy the edit.
        if (owner)
            owner->PostMessage(WM_COMMAND, MAKEWPARAM(m_combo.m_nID, 0), reinterpret_cast<LPARAM>(combo->GetSafeHwnd()));
        return TRUE;
    }
    switch (key) {
    case VK_TAB: {
        // On to the next tab stop of the window that holds the bar.
        CWnd* bar = GetParent();
        // The bar is one stop in its holder's tab order, so the search starts from the bar and not
        // from the edit. The key is used up even when no next stop is found.
        CWnd* holder = bar ? bar->GetParent() : nullptr;
        if (holder) {
            HWND next = ::GetNextDlgTabItem(holder->GetSafeHwnd(), bar->GetSafeHwnd(), FALSE);
            if (next)
                ::SetFocus(next);
        }
        return TRUE;
    }
    case VK_ESCAPE:
        // Closes the list if it is open and gives the keyboard back to the frame. The typed text
        // stays in the field.
        combo->SendMessage(CB_SHOWDROPDOWN, FALSE);
        if (CWnd* frame = GetTopLevelFrame())
            frame->SetFocus();
        return TRUE;
    // The list is closed when this point is reached, since an open one got the key above; the
    // arrow opens it.
    case VK_UP:
    case VK_DOWN:
        combo->SendMessage(CB_SHOWDROPDOWN, TRUE);
        // The drop button is painted differently while the list is open, so the button needs a
        // repaint.
        if (CWnd* bar = m_combo.GetParentWnd(); bar && bar->GetSafeHwnd())
            bar->InvalidateRect(&m_combo.m_rect);
        return TRUE;
    default: break;
    }
    return CDARAEdit::PreTranslateMessage(pMsg);
}

// FALSE lets WindowProc go on to the edit's standard menu. That happens when the button has no
// menu id, the resource doesn't load or it has no first submenu.
BOOL CDARAComboEdit::ShowContextMenu()
{
    if (m_combo.m_uiMenuResID == 0)
        return FALSE;
    CMenu menu;
    if (!menu.LoadMenu(m_combo.m_uiMenuResID))
        return FALSE;
    // A menu resource loads as a menu bar, so the popup to show is its first submenu.
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return FALSE;
    CPoint point;
    ::GetCursorPos(&point);  // the menu opens at the cursor
    CWnd* owner = GetOwner();
    if (!owner)
        owner = GetParent();
    if (CDARAContextMenuManager* manager = DARAGetContextMenuManager())
        manager->ShowContextMenu(popup->GetSafeHmenu(), point.x, point.y, owner, FALSE, TRUE, FALSE);
    else
        ::TrackPopupMenu(popup->GetSafeHmenu(), TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, 0,
                         owner ? owner->GetSafeHwnd() : nullptr, nullptr);
    return TRUE;
}

void CDARAComboEdit::DrawPrompt(HDC hdc, const CString& prompt)
{
    CDC* dc = CDC::FromHandle(hdc);
    CRect client;
    GetClientRect(&client);
    CDARAGlobals& g = DARAGlobals();
    if (m_bControlAero) {
        CDARADCPainter(*dc).DrawPixelRect(client, g.m_clrWindow, static_cast<COLORREF>(-1));
    } else {
        // An empty string with ETO_OPAQUE draws no letters and just fills the rectangle with the
        // background colour.
        dc->SetBkColor(g.m_clrWindow);
        dc->ExtTextOut(0, 0, ETO_OPAQUE, &client, L"", 0, nullptr);
    }
    // The DC doesn't come with the edit's font, so it is selected here. The old one is put back at
    // the end, as the DC may belong to the caller.
    HGDIOBJ old = ::SelectObject(hdc, reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
    dc->SetTextColor(g.m_clrGrayText);
    dc->SetBkMode(TRANSPARENT);
    client.DeflateRect(1, 1);
    if (m_bControlAero) {
        // DrawButtonText picks its glass path by the painter's flag, so the call is made inside
        // this scope. Its own choice of white text doesn't depend on the prompt.
        CDARAPainterSwitchScope glass(TRUE);
        m_combo.DrawButtonText(dc, prompt, client, DT_SINGLELINE | DT_VCENTER, g.m_clrGrayText, 0);
    } else {
        dc->DrawText(prompt, &client, DT_SINGLELINE | DT_VCENTER);
    }
    ::SelectObject(hdc, old);
}

LRESULT CDARAComboEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETDLGCODE:
        // Enter and Esc are the edit's own: the bar's dialog navigation
        // must not take them for its default buttons.
        return CEdit::WindowProc(message, wParam, lParam) | DLGC_WANTALLKEYS;
    case WM_SETFOCUS:
        // Set before the notification, because OnControlNotify invalidates the field and the
        // repaint should find it hot.
        m_combo.SetHot(TRUE);
        m_combo.OnControlNotify(CBN_SETFOCUS);
        break;
    case WM_KILLFOCUS:
        // Follows the same order as gaining the focus: the flag first, then the call that repaints
        // the field.
        if (m_combo.m_pWndCombo && m_combo.m_pWndCombo->GetSafeHwnd()) {
            m_combo.SetHot(FALSE);
            m_combo.OnControlNotify(CBN_KILLFOCUS);
        }
        break;
    case WM_MOUSEMOVE:
        m_combo.SetHot(TRUE);
        // Windows reports the leaving mouse once per request. The flag saves asking again on each
        // move and is cleared when the report comes.
        if (!m_bTracked) {
            TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hWnd, 0};
            m_bTracked = ::TrackMouseEvent(&track);
        }
        break;
    case WM_MOUSELEAVE:
        m_bTracked = FALSE;
        // A field that still has the focus stays hot after the mouse has left.
        if (::GetFocus() != m_hWnd)
            m_combo.SetHot(FALSE);
        break;
    case WM_CONTEXTMENU:
        if (ShowContextMenu())
            return 0;
        break;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
        // An empty, unfocused field shows the button's prompt in grey (also
        // when asked to draw into another DC).
        const CString prompt = m_combo.GetPrompt();
        if (GetWindowTextLength() == 0 && !prompt.IsEmpty() && ::GetFocus() != m_hWnd) {
            PAINTSTRUCT ps;
            // For WM_PRINTCLIENT the caller's DC comes in wParam. BeginPaint and EndPaint belong
            // to WM_PAINT alone, where they also mark the window as painted; without them the
            // message would keep coming.
            HDC hdc = message == WM_PAINT ? ::BeginPaint(m_hWnd, &ps) : reinterpret_cast<HDC>(wParam);
            DrawPrompt(hdc, prompt);
            if (message == WM_PAINT)
                ::EndPaint(m_hWnd, &ps);
            return 0;
        }
        break;
    }
    default: break;
    }
    // Messages that merely updated the hot state above still get their normal handling here.
    return CDARAEdit::WindowProc(message, wParam, lParam);
}
