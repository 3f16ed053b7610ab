/*
 * Keeps strings and their data values in two parallel arrays, together with a selected index and
 * the text shown. Layout splits the rectangle into label, text box and arrow, and creates the edit
 * control the first time a parent window exists. DropDownList copies the strings into a popup
 * list; a choice comes back through OnSelectItem, which selects the item, repeats the selection in
 * the ribbon's other combos with the same ID and then sends the command. The font variant fills
 * the same arrays from a font enumeration and stores a heap-allocated font entry as each item's
 * data, so emptying the list has to go through ClearData first.
 */
#include "officeui/ribbon/DARARibbonComboBox.h"

#include "officeui/controls/DARAFontList.h"
#include "officeui/controls/DARAFontListComboBox.h"
#include "officeui/controls/DARAToolbarFontCombo.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAResourceScope.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/toolbars/DARAToolbarMenuButton.h"
#include "officeui/ribbon/DARARibbonBar.h"
#include "officeui/ribbon/DARARibbonCategory.h"
#include "officeui/ribbon/DARARibbonPanel.h"
#include "officeui/ribbon/DARARibbonPanelMenu.h"

#include <algorithm>
#include <cmath>
#include <map>

IMPLEMENT_DYNCREATE(CDARARibbonComboBox, CDARARibbonEdit)
IMPLEMENT_DYNCREATE(CDARARibbonFontComboBox, CDARARibbonComboBox)

// The font lists of dialogs and of the ribbon follow one setting.
BOOL& CDARARibbonFontComboBox::m_bDrawUsingFont = CDARAFontListComboBox::m_bDrawUsingFont;

CDARARibbonComboBox::CDARARibbonComboBox() { m_bHasDropDownList = TRUE; }

CDARARibbonComboBox::CDARARibbonComboBox(UINT nID, BOOL bHasEditBox, int nWidth, LPCTSTR lpszLabel, int nImage)
    : CDARARibbonEdit(nID, nWidth == -1 ? 108 : nWidth, lpszLabel, nImage), m_bHasEditBox(bHasEditBox)
{
    m_bHasDropDownList = TRUE;
}

CDARARibbonComboBox::~CDARARibbonComboBox() = default;

// Scans from the front and ignores case, so the first match wins. Null is searched for as the
// empty string; no match gives -1.
int CDARARibbonComboBox::FindItem(LPCTSTR lpszText) const
{
    for (INT_PTR i = 0; i < m_lstItems.GetSize(); ++i)
        if (m_lstItems[i].CompareNoCase(lpszText ? lpszText : L"") == 0)
            return (int)i;
    return -1;
}

int CDARARibbonComboBox::AddItem(LPCTSTR lpszItem, DWORD_PTR dwData)
{
    // For a text already listed, dwData is not stored. A caller that passes an owned pointer must
    // compare the returned index with the earlier count to learn whether the list took it.
    const int existing = FindItem(lpszItem);
    if (existing >= 0)
        return existing;
    // Both arrays grow together, because an item and its data are matched by index alone.
    m_lstItems.Add(lpszItem ? lpszItem : L"");
    m_lstItemData.Add(dwData);
    return GetCount() - 1;
}

LPCTSTR CDARARibbonComboBox::GetItem(int nIndex) const
{
    // With no selection m_iSelIndex is itself -1, so the range check below answers null. The
    // returned pointer refers to the stored string and holds only until the list changes.
    if (nIndex == -1)
        nIndex = m_iSelIndex;
    return nIndex >= 0 && nIndex < GetCount() ? m_lstItems[nIndex].GetString() : nullptr;
}

DWORD_PTR CDARARibbonComboBox::GetItemData(int nIndex) const
{
    if (nIndex == -1)
        nIndex = m_iSelIndex;
    return nIndex >= 0 && nIndex < GetCount() ? m_lstItemData[nIndex] : 0;
}

void CDARARibbonComboBox::RemoveAllItems()
{
    // Must come before the arrays are emptied: the font combo's override deletes the entries that
    // the item data point to.
    ClearData();
    m_lstItems.RemoveAll();
    m_lstItemData.RemoveAll();
    m_strEdit.Empty();
    if (m_pWndEdit && m_pWndEdit->GetSafeHwnd())
        m_pWndEdit->SetWindowText(L"");
    m_iSelIndex = -1;
    Redraw();
}

BOOL CDARARibbonComboBox::SelectItem(int nIndex)
{
    // Only the upper end is refused. With 3 items, 3 answers FALSE, while -5 is raised to -1 and
    // clears both the selection and the text.
    if (nIndex >= GetCount())
        return FALSE;
    m_iSelIndex = std::max(-1, nIndex);
    m_strEdit = m_iSelIndex >= 0 ? m_lstItems[m_iSelIndex] : CString();
    if (m_pWndEdit && m_pWndEdit->GetSafeHwnd())
        m_pWndEdit->SetWindowText(m_strEdit);
    // The flag is set on each other combo around its SelectItem call, so that combo does not
    // mirror back and the calls cannot recurse without end. The index is passed on, not the text,
    // so the combos need equal lists; one with too few items refuses and keeps its selection. IDs
    // 0 and -1 are not mirrored, since unrelated elements can share them.
    if (!m_bMirroring && m_nID != 0 && m_nID != (UINT)-1) {
        if (CDARARibbonBar* bar = GetTopLevelRibbonBar()) {
            CDARARibbonElementArray same;
            bar->GetElementsByID(m_nID, same, TRUE);
            for (INT_PTR i = 0; i < same.GetSize(); ++i) {
                auto* other = dynamic_cast<CDARARibbonComboBox*>(same[i]);
                if (!other || other == this)
                    continue;
                other->m_bMirroring = TRUE;
                other->SelectItem(nIndex);
                other->m_bMirroring = FALSE;
            }
        }
    }
    Redraw();
    return TRUE;
}

CSize CDARARibbonComboBox::GetIntermediateSize(CDC* pDC)
{
    CSize size = CDARARibbonEdit::GetIntermediateSize(pDC);
    size.cx += GetDropDownImageWidth() + 2 * m_nArrowPadding + 1;
    return size;
}

void CDARARibbonComboBox::OnAfterChangeRect(CDC* pDC)
{
    // Calls the button's version directly; the text box, the arrow and the edit control are placed
    // here instead.
    CDARARibbonButton::OnAfterChangeRect(pDC);
    // An empty rectangle means the element is not shown. The edit control is a window of its own
    // and would stay on screen unless hidden here.
    if (m_rect.IsRectEmpty()) {
        if (m_pWndEdit && m_pWndEdit->GetSafeHwnd())
            m_pWndEdit->ShowWindow(SW_HIDE);
        m_rectDropDown.SetRectEmpty();
        return;
    }
    m_rectDropDown = m_rect;
    // For a rectangle from 0 to 150, a label of 40, an arrow of 9 and a padding of 3, the arrow
    // part starts at 135 and the text box runs from 40 to 135. If GetBoxWidth gives 80, the box
    // starts at 55 instead, so it stays against the arrow.
    m_rectDropDown.left = m_rect.right - 2 * m_nArrowPadding - GetDropDownImageWidth();
    const CRect previous = m_rectEdit;
    m_rectEdit = CRect(m_rect.left + m_nLabelWidth, m_rect.top, m_rectDropDown.left, m_rect.bottom);
    const int box = GetBoxWidth();
    if (m_rectEdit.Width() > box)
        m_rectEdit.left = m_rectEdit.right - box;
    m_rectCommand = m_rectEdit;
    m_rectDropDown.DeflateRect(1, 1);
    if (!m_bHasEditBox)
        return;
    // The edit control is made late because it needs a parent window. Without one the method
    // returns, and the next layout tries again.
    if (!m_pWndEdit) {
        CWnd* host = GetParentWnd();
        if (!host || !host->GetSafeHwnd())
            return;
        m_pWndEdit = CreateEdit(host, WS_CHILD | WS_TABSTOP | ES_WANTRETURN | ES_AUTOHSCROLL);
        if (!m_pWndEdit)
            return;
        // A rich edit control accepts a change of text mode only while it is empty, so this
        // precedes SetWindowText.
        m_pWndEdit->SendMessage(EM_SETTEXTMODE, TM_PLAINTEXT);
        if (CDARARibbonBar* bar = GetTopLevelRibbonBar())
            m_pWndEdit->SendMessage(WM_SETFONT, bar->SendMessage(WM_GETFONT), TRUE);
        m_pWndEdit->SetWindowText(m_strEdit);
    } else if (previous == m_rectEdit && m_pWndEdit->IsWindowVisible()) {
        // Same place and already visible: leaving the window alone avoids needless moves.
        return;
    }
    CRect place = m_rectEdit;
    place.DeflateRect(m_szMargin.cx, m_szMargin.cy, 0, m_szMargin.cy);
    m_pWndEdit->SetWindowPos(nullptr, place.left, place.top, place.Width(), place.Height(),
                             SWP_NOZORDER | SWP_NOACTIVATE);
    m_pWndEdit->ShowWindow(SW_SHOWNOACTIVATE);
}

void CDARARibbonComboBox::OnDraw(CDC* pDC)
{
    if (m_rect.IsRectEmpty())
        return;
    OnDrawLabelAndImage(pDC);
    // The visual manager is handed the element itself, so the highlight flag and the rectangle are
    // changed for the drawing and restored at the end. An early return added in between would
    // leave them altered.
    const BOOL highlighted = m_bIsHighlighted;
    const CRect rect = m_rect;
    if (m_bIsFocused)
        m_bIsHighlighted = TRUE;
    // Tested after the focus, so a disabled combo is drawn without highlight even when focused.
    if (m_bIsDisabled)
        m_bIsHighlighted = FALSE;
    m_rect.left += m_nLabelWidth;
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    vm->OnFillRibbonButton(pDC, this);
    // Once the edit control exists it shows the text itself.
    if (!m_pWndEdit || !m_pWndEdit->GetSafeHwnd()) {
        CRect text = m_rectEdit;
        text.DeflateRect(m_szMargin);
        DrawRibbonText(pDC, m_strEdit, text, DT_SINGLELINE | DT_VCENTER);
    }
    vm->OnDrawRibbonButtonBorder(pDC, this);
    const BOOL hot = (m_bIsHighlighted && !m_bIsDisabled) || m_bIsFocused || m_bHasFocus ||
                     (highlighted && !m_bHasEditBox);
    vm->OnDrawComboDropButton(pDC, m_rectDropDown, m_bIsDisabled, m_bIsDroppedDown, hot, this);
    m_bIsHighlighted = highlighted;
    m_rect = rect;
}

void CDARARibbonComboBox::OnLButtonDown(CPoint point)
{
    CDARABaseRibbonElement::OnLButtonDown(point);
    // With an edit box only the arrow opens the list, as a click in the text is for editing;
    // without one a click anywhere does.
    if ((m_rectDropDown.PtInRect(point) || !m_bHasEditBox) && !m_bIsDroppedDown)
        DropDownList();
}

namespace {

// The combo's list: tells the combo when it is gone, so that the combo no
// longer shows dropped down.
class CComboDropList : public CDARADropDownList {
public:
    explicit CComboDropList(CDARARibbonComboBox* pCombo) : CDARADropDownList(pCombo), m_pCombo(pCombo) {}

protected:
    void PostNcDestroy() override
    {
        // The combo may already point to a newer list, and only the current one may clear the
        // pointer.
        if (m_pCombo && m_pCombo->GetPopupMenu() == this)
            m_pCombo->SetDroppedDown(nullptr);
        CDARADropDownList::PostNcDestroy();
    }
    CDARARibbonComboBox* m_pCombo;
};

}  // namespace

void CDARARibbonComboBox::DropDownList()
{
    // An edit control that exists but is hidden means the combo is not laid out at present, so
    // there is no place to drop the list from.
    if (m_bIsDisabled || (m_pWndEdit && m_pWndEdit->GetSafeHwnd() && !m_pWndEdit->IsWindowVisible()))
        return;
    // Another menu open: this click only closes it.
    if (auto* open = DYNAMIC_DOWNCAST(CDARAPopupMenu, CDARAFrameImpl::GetActivePopupMenu())) {
        // A combo that itself sits in a popup menu may open its list over that menu; any other
        // open menu is closed instead.
        if (open->GetMenuBar() != static_cast<CDARAPopupMenuBar*>(m_pParentMenu)) {
            open->SendMessage(WM_CLOSE);
            return;
        }
    }
    // Runs before the items are read, so changes it makes to them appear in the list.
    OnShowPopupMenu();
    CWnd* parent = GetParentWnd();
    if (!parent || !parent->GetSafeHwnd())
        return;
    auto* list = new CComboDropList(this);
    for (int i = 0; i < GetCount(); ++i)
        list->AddString(m_lstItems[i]);
    list->SetCurSel(m_iSelIndex);
    list->m_nMinWidth = m_nDropDownWidth;
    list->m_nItemWidth = m_rect.Width();
    CRect under = m_rectEdit.IsRectEmpty() ? m_rect : m_rectEdit;
    parent->ClientToScreen(&under);
    const BOOL rtl = (parent->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    // Set before Track, so that a list destroyed during Track can clear this pointer in
    // PostNcDestroy. The check at the end then touches the list only while the combo still points
    // to it.
    SetDroppedDown(list);
    // The list takes over from the highlight.
    m_bIsHighlighted = FALSE;
    if (CDARARibbonPanel* panel = GetParentPanel(); panel && panel->m_pHighlighted == this)
        panel->m_pHighlighted = nullptr;
    // All text is selected, so typing replaces it.
    if (m_pWndEdit && m_pWndEdit->GetSafeHwnd()) {
        m_pWndEdit->SetFocus();
        m_pWndEdit->SetSel(0, -1);
    }
    if (m_bResizeDropDownList)
        list->EnableVertResize(2 * DARAGlobals().m_nTextHeight);
    CWnd* owner = parent->GetOwner() ? parent->GetOwner() : parent->GetParent();
    list->Track(rtl ? under.right : under.left, under.bottom, owner ? owner : parent);
    // A list that could not open deleted itself or never came to be.
    if (GetPopupMenu() == list && !::IsWindow(list->GetSafeHwnd()))
        SetDroppedDown(nullptr);
}

CWnd* CDARARibbonComboBox::GetDropListEditWnd() const
{
    return m_pWndEdit && m_pWndEdit->GetSafeHwnd() ? m_pWndEdit : nullptr;
}

BOOL CDARARibbonComboBox::OnDrawDropListItem(CDC*, int, CDARAToolbarMenuButton*, BOOL) { return FALSE; }

CSize CDARARibbonComboBox::OnGetDropListItemSize(CDC*, int, CDARAToolbarMenuButton*, CSize) { return CSize(0, 0); }

void CDARARibbonComboBox::OnSelectItem(int nItem)
{
    // Selecting comes before notifying, so a command handler that asks for the current selection
    // gets the new one.
    SelectItem(nItem);
    NotifyCommand(TRUE);
    if (m_pParentMenu && m_pParentMenu->GetSafeHwnd()) {
        // Posted, not sent, so the menu holding this combo closes only after the current call has
        // returned.
        if (CWnd* popup = m_pParentMenu->GetParent())
            popup->PostMessage(WM_CLOSE);
    } else if (m_pWndEdit && m_pWndEdit->GetSafeHwnd()) {
        if (CFrameWnd* frame = m_pWndEdit->GetTopLevelFrame()) {
            // The command has already gone out above, so the flag is cleared before the focus
            // leaves the edit control.
            m_bNotifyOnKillFocus = FALSE;
            frame->SetFocus();
        }
    }
    Redraw();
}

void CDARARibbonComboBox::CopyFrom(const CDARABaseRibbonElement& src)
{
    CDARARibbonEdit::CopyFrom(src);
    const auto* combo = dynamic_cast<const CDARARibbonComboBox*>(&src);
    if (!combo)
        return;
    m_strEdit = combo->m_strEdit;
    m_bHasEditBox = combo->m_bHasEditBox;
    // The edit control belongs to the old state. OnAfterChangeRect makes a new one if the copied
    // state has an edit box.
    DestroyCtrl();
    m_lstItems.RemoveAll();
    m_lstItemData.RemoveAll();
    m_lstItems.Append(combo->m_lstItems);
    // Data values are copied as they are. For a font combo these are pointers to the source's
    // entries, so the source must keep them alive while the copy uses them.
    m_lstItemData.Append(combo->m_lstItemData);
    m_iSelIndex = combo->m_iSelIndex;
    m_nDropDownWidth = combo->m_nDropDownWidth;
    m_bResizeDropDownList = combo->m_bResizeDropDownList;
}

// ---- font combo box ---------------------------------------------------------

CDARARibbonFontComboBox::CDARARibbonFontComboBox() = default;

CDARARibbonFontComboBox::CDARARibbonFontComboBox(UINT nID, int nFontType, BYTE nCharSet, BYTE nPitchAndFamily,
                                                 int nWidth)
    : CDARARibbonComboBox(nID, TRUE, nWidth)
{
    // The list is still empty here, so this enumerates the fonts during construction.
    Setup(nFontType, nCharSet, nPitchAndFamily);
}

// Needed in this class: once its destructor has finished, a virtual call would reach the base's
// empty ClearData, and the arrays would drop the pointers without deleting the entries.
CDARARibbonFontComboBox::~CDARARibbonFontComboBox() { ClearData(); }

void CDARARibbonFontComboBox::ClearData()
{
    // A set m_pOriginal marks a copy, whose entries are not its own to delete.
    if (m_pOriginal)
        return;
    for (INT_PTR i = 0; i < m_lstItemData.GetSize(); ++i)
        delete reinterpret_cast<CDARAFontEntry*>(m_lstItemData[i]);
    m_lstItemData.RemoveAll();
    m_lstItems.RemoveAll();
}

void CDARARibbonFontComboBox::Setup(int nFontType, BYTE nCharSet, BYTE nPitchAndFamily)
{
    if (GetCount() > 0 && nFontType == m_nFontType && nCharSet == m_nCharSet && nPitchAndFamily == m_nPitchAndFamily)
        return;
    m_nFontType = nFontType;
    m_nCharSet = nCharSet;
    m_nPitchAndFamily = nPitchAndFamily;
    RebuildFonts();
}

void CDARARibbonFontComboBox::RebuildFonts()
{
    RemoveAllItems();
    CObList found;
    {
        CDARAToolbarFontCombo enumerator(&found, m_nFontType, m_nCharSet, m_nPitchAndFamily);
    }
    // Counts how often each face name was found, before the type filter. A name found once is
    // listed plainly; one found twice or more is listed by full names, which tell its entries
    // apart.
    std::map<CString, int> faces;
    for (POSITION pos = found.GetHeadPosition(); pos;) {
        auto* entry = static_cast<CDARAFontEntry*>(found.GetNext(pos));
        ++faces[entry->m_strName];
    }
    for (POSITION pos = found.GetHeadPosition(); pos;) {
        auto* entry = static_cast<CDARAFontEntry*>(found.GetNext(pos));
        // From here on each entry has one fate: it becomes item data, or it is deleted in this
        // loop.
        if (!(entry->m_nType & m_nFontType)) {
            delete entry;
            continue;
        }
        const CString text = faces[entry->m_strName] > 1 ? entry->GetFullName() : entry->m_strName;
        // With 5 items listed, a new name gets index 5 and its entry is kept; a repeated name gets
        // an index below 5.
        const int before = GetCount();
        const int index = AddItem(text, (DWORD_PTR)entry);
        // A name listed already keeps its first entry.
        if (index < before)
            delete entry;
    }
}

void CDARARibbonFontComboBox::DropDownList()
{
    // Fills a list that is still empty, as after default construction; a filled one is left as it
    // is.
    Setup(m_nFontType, m_nCharSet, m_nPitchAndFamily);
    CDARARibbonComboBox::DropDownList();
}

void CDARARibbonFontComboBox::CopyFrom(const CDARABaseRibbonElement& src)
{
    CDARARibbonComboBox::CopyFrom(src);
    if (const auto* font = dynamic_cast<const CDARARibbonFontComboBox*>(&src)) {
        // With the filters copied as well, Setup finds a filled copy up to date and does not
        // enumerate again.
        m_nFontType = font->m_nFontType;
        m_nCharSet = font->m_nCharSet;
        m_nPitchAndFamily = font->m_nPitchAndFamily;
    }
}

BOOL CDARARibbonFontComboBox::OnDrawDropListItem(CDC* pDC, int nIndex, CDARAToolbarMenuButton* pItem, BOOL)
{
    if (!pDC || !pItem)
        return FALSE;
    CDARAFontEntry::LoadTypeImages(m_Images);
    const auto* font = reinterpret_cast<const CDARAFontEntry*>(GetItemData(nIndex));
    // GetItem would take -1 as the current selection, so negative indexes are kept out here.
    const LPCTSTR text = nIndex >= 0 ? GetItem(nIndex) : nullptr;
    if (!text || !font)
        return FALSE;
    font->DrawListEntry(pDC, pItem->m_rect, text, m_Images, m_bDrawUsingFont);
    return TRUE;
}

CSize CDARARibbonFontComboBox::OnGetDropListItemSize(CDC*, int, CDARAToolbarMenuButton*, CSize sizeDefault)
{
    return CSize(sizeDefault.cx + CDARAFontEntry::kTextIndent, sizeDefault.cy);
}
