/*
 * Fills an owner-drawn combo box with the installed fonts and draws its rows. Init runs once, from
 * PreSubclassWindow for an existing control or from OnCreate for a new one, and calls Setup unless
 * the parent is a toolbar. Setup gives the items their own copies of the font entries as item
 * data; CleanUp frees them before a refill and when the window is destroyed. The reflected
 * messages measure, compare and draw the items from that data.
 */
#include "officeui/controls/DARAFontListComboBox.h"

#include "officeui/controls/DARAToolbarFontCombo.h"

#include "officeui/controls/DARAFontList.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/toolbars/DARAToolBar.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CDARAFontListComboBox, CDARAComboBox)

BOOL CDARAFontListComboBox::m_bDrawUsingFont = FALSE;
// Shared by the boxes of this class; 0 leaves the row height to the other two values in
// OnReflectMeasureItem.
int CDARAFontListComboBox::m_nFontHeight = 0;

BEGIN_MESSAGE_MAP(CDARAFontListComboBox, CDARAComboBox)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_REFLECT_BASE + WM_DRAWITEM, OnReflectDrawItem)
    ON_MESSAGE(WM_REFLECT_BASE + WM_MEASUREITEM, OnReflectMeasureItem)
    ON_MESSAGE(WM_REFLECT_BASE + WM_COMPAREITEM, OnReflectCompareItem)
END_MESSAGE_MAP()

CDARAFontListComboBox::~CDARAFontListComboBox() = default;

void CDARAFontListComboBox::Init()
{
    if (m_bInitialized)
        return;
    m_bInitialized = TRUE;
    CWnd* parent = GetParent();
    // In a toolbar the box is neither filled nor emptied here: Setup and CleanUp both return at
    // once, so item data set by others is not deleted.
    m_bToolBarMode = parent && parent->IsKindOf(RUNTIME_CLASS(CDARAToolBar));
    if (!m_bToolBarMode)
        Setup();
}

void CDARAFontListComboBox::PreSubclassWindow()
{
    CDARAComboBox::PreSubclassWindow();
    // A window being created cannot take items yet: WM_CREATE fills it.
    if (AfxGetWindowBeingCreated() != this)
        Init();
}

int CDARAFontListComboBox::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDARAComboBox::OnCreate(lpCreateStruct) == -1)
        return -1;
    Init();
    return 0;
}

void CDARAFontListComboBox::CleanUp()
{
    if (m_bToolBarMode || !GetSafeHwnd())
        return;
    // The entries must be deleted before ResetContent, which drops the pointers to them.
    for (int i = 0; i < GetCount(); ++i)
        delete reinterpret_cast<CDARAFontEntry*>(GetItemData(i));
    ResetContent();
}

BOOL CDARAFontListComboBox::Setup(int nFontType, BYTE nCharSet, BYTE nPitchAndFamily)
{
    if (m_bToolBarMode || !GetSafeHwnd())
        return FALSE;
    CleanUp();
    // A passing font button builds the shared list (or finds it built); the
    // combo keeps copies of the entries it shows.
    CDARAToolbarFontCombo fonts(0, -1, nFontType, nCharSet, CBS_DROPDOWN, 0, nPitchAndFamily);
    for (int i = 0; i < fonts.GetCount(); ++i) {
        const CString text = fonts.GetItem(i);
        // A text already in the box is skipped, so it appears once.
        if (FindStringExact(-1, text) != CB_ERR)
            continue;
        const auto* entry = reinterpret_cast<const CDARAFontEntry*>(fonts.GetItemData(i));
        // The data goes to the index AddString returns, as a sorted box may not place the item at
        // the end. A negative result means the item was not added, and no copy is made.
        const int index = AddString(text);
        if (index >= 0 && entry)
            SetItemData(index, reinterpret_cast<DWORD_PTR>(new CDARAFontEntry(*entry)));
    }
    return TRUE;
}

void CDARAFontListComboBox::OnDestroy()
{
    // Must come before the base handler, while the window can still return its item data.
    CleanUp();
    CDARAComboBox::OnDestroy();
}

LRESULT CDARAFontListComboBox::OnReflectMeasureItem(WPARAM, LPARAM lParam)
{
    auto* measure = reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam);
    // 16 is the height of the type picture, so with a text height of 13 and m_nFontHeight at 0 the
    // row is 16 high.
    measure->itemHeight = static_cast<UINT>(std::max({DARAGlobals().m_nTextHeight, m_nFontHeight, 16}));
    CRect window;
    if (GetSafeHwnd()) {
        GetWindowRect(&window);
        measure->itemWidth = static_cast<UINT>(window.Width());
    }
    return TRUE;
}

LRESULT CDARAFontListComboBox::OnReflectCompareItem(WPARAM, LPARAM lParam)
{
    const auto* compare = reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam);
    // The order ignores case. An item being added has no index yet and comes as -1, which is why
    // ItemText also takes the data.
    return ItemText(compare->itemID1, compare->itemData1).CompareNoCase(ItemText(compare->itemID2, compare->itemData2));
}

CString CDARAFontListComboBox::ItemText(UINT nIndex, ULONG_PTR data)
{
    CString text;
    if (static_cast<int>(nIndex) >= 0 && static_cast<int>(nIndex) < GetCount())
        GetLBText(static_cast<int>(nIndex), text);
    else if (data)
        text = reinterpret_cast<LPCWSTR>(data);  // an item being added: the text CB_ADDSTRING got
    return text;
}

LRESULT CDARAFontListComboBox::OnReflectDrawItem(WPARAM, LPARAM lParam)
{
    auto* draw = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
    CDC* dc = CDC::FromHandle(draw->hDC);
    CRect rect(draw->rcItem);
    if (draw->itemState & ODS_FOCUS)
        dc->DrawFocusRect(&rect);
    const BOOL selected = (draw->itemState & ODS_SELECTED) != 0;
    dc->FillSolidRect(&rect, selected ? ::GetSysColor(COLOR_HIGHLIGHT) : dc->GetBkColor());
    if (selected)
        dc->SetTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
    dc->SetBkMode(TRANSPARENT);
    // An item number of -1 means there is no item, as in an empty box: the background is painted
    // but no text is read.
    if (static_cast<int>(draw->itemID) < 0)
        return TRUE;
    auto* entry = reinterpret_cast<CDARAFontEntry*>(draw->itemData);
    CString text;
    GetLBText(static_cast<int>(draw->itemID), text);
    // An item without an entry still shows its text at the same indent, only without picture or
    // own typeface.
    if (entry)
        entry->DrawListEntry(dc, rect, text, m_Images, m_bDrawUsingFont);
    else
        dc->DrawText(text, CRect(rect.left + CDARAFontEntry::kTextIndent, rect.top, rect.right, rect.bottom),
                     DT_SINGLELINE | DT_VCENTER);
    return TRUE;
}
