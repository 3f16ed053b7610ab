#include "officeui/controls/DARAFontListComboBox.h"

#include "officeui/controls/DARAToolbarFontCombo.h"

#include "officeui/controls/DARAFontList.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/toolbars/DARAToolBar.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CDARAFontListComboBox, CDARAComboBox)

BOOL CDARAFontListComboBox::m_bDrawUsingFont = FALSE;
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
    m_bToolBarMode = parent && parent->IsKindOf(RUNTIME_CLASS(CDARAToolBar));
    if (!m_bToolBarMode)
        Setup();
}

void CDARAFontListComboBox::PreSubclassWindow()
{
    CDARAComboBox::PreSubclassWindow();
    Init();
}

int CDARAFontListComboBox::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDARAComboBox::OnCreate(lpCreateStruct) == -1)
        return -1;
    return 0;
}

void CDARAFontListComboBox::CleanUp()
{
    if (m_bToolBarMode || !GetSafeHwnd())
        return;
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
        if (FindStringExact(-1, text) != CB_ERR)
            continue;
        const auto* entry = reinterpret_cast<const CDARAFontEntry*>(fonts.GetItemData(i));
        const int index = AddString(text);
        if (index >= 0 && entry)
            SetItemData(index, reinterpret_cast<DWORD_PTR>(new CDARAFontEntry(*entry)));
    }
    return TRUE;
}

void CDARAFontListComboBox::OnDestroy()
{
    CleanUp();
    CDARAComboBox::OnDestroy();
}

LRESULT CDARAFontListComboBox::OnReflectMeasureItem(WPARAM, LPARAM lParam)
{
    auto* measure = reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam);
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
    auto* compare = reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam);
    auto* a = reinterpret_cast<CDARAFontEntry*>(compare->itemData1);
    auto* b = reinterpret_cast<CDARAFontEntry*>(compare->itemData2);
    if (!a || !b)
        return 0;
    return a->m_strName.CompareNoCase(b->m_strName);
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
    dc->SetTextColor(::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    dc->SetBkMode(TRANSPARENT);
    if (static_cast<int>(draw->itemID) < 0)
        return TRUE;
    auto* entry = reinterpret_cast<CDARAFontEntry*>(draw->itemData);
    if (entry && (entry->m_nType & (DEVICE_FONTTYPE | TRUETYPE_FONTTYPE))) {
        // A small mark where the font-type picture goes: "T" for TrueType.
        CRect mark(rect.left + 2, rect.CenterPoint().y - 6, rect.left + 14, rect.CenterPoint().y + 6);
        const BOOL trueType = (entry->m_nType & TRUETYPE_FONTTYPE) && !(entry->m_nType & DEVICE_FONTTYPE);
        dc->DrawText(trueType ? L"T" : L"P", &mark, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
    CString text;
    GetLBText(static_cast<int>(draw->itemID), text);
    CRect textRect = rect;
    textRect.left += 22;
    CFont own;
    CFont* old = nullptr;
    if (m_bDrawUsingFont && entry && entry->CreateNameFont(own))
        old = dc->SelectObject(&own);
    dc->DrawText(text, &textRect, DT_SINGLELINE | DT_VCENTER);
    if (old)
        dc->SelectObject(old);
    return TRUE;
}
