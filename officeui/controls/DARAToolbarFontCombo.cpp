/*
 * Fills toolbar combo boxes with the installed fonts. When the static list is empty, a button has
 * the fonts enumerated into it through AddFont; later buttons only filter that list into their own
 * items, whose data point at the shared entries. A use count keeps those entries until the last
 * counted button is destroyed. A button built on an external list enumerates into that one and
 * gets no items at construction. Loading restores the settings first, then refills the items and
 * selects.
 */
#include "officeui/controls/DARAToolbarFontCombo.h"

#include "officeui/controls/DARAFontList.h"
#include "officeui/controls/DARAFontListComboBox.h"

IMPLEMENT_SERIAL(CDARAToolbarFontCombo, CDARAToolbarComboBoxButton, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CDARAToolbarFontSizeCombo, CDARAToolbarComboBoxButton, VERSIONABLE_SCHEMA | 1)

CObList CDARAToolbarFontCombo::s_lstFonts(10);
int CDARAToolbarFontCombo::s_nFontsUsers = 0;

CDARAToolbarFontCombo::CDARAToolbarFontCombo()
{
    // Made by its class before loading: a user of the shared list, which
    // the load builds when it is still empty.
    m_bUsesShared = TRUE;
    ++s_nFontsUsers;
}

CDARAToolbarFontCombo::CDARAToolbarFontCombo(UINT uiID, int iImage, int nFontType, BYTE nCharSet, DWORD dwStyle,
                                             int iWidth, BYTE nPitchAndFamily)
    : CDARAToolbarComboBoxButton(uiID, iImage, dwStyle, iWidth), m_nFontType(nFontType), m_nCharSet(nCharSet),
      m_nPitchAndFamily(nPitchAndFamily)
{
    UseSharedFonts();
    FillFontList();
}

CDARAToolbarFontCombo::CDARAToolbarFontCombo(CObList* pLstFontsExternal, int nFontType, BYTE nCharSet,
                                             BYTE nPitchAndFamily)
    : m_nFontType(nFontType), m_nCharSet(nCharSet), m_nPitchAndFamily(nPitchAndFamily),
      m_pLstFontsExternal(pLstFontsExternal)
{
    // The caller's list is filled without joining the use count, so the destructor leaves its
    // entries to the caller.
    RebuildFonts();
}

CDARAToolbarFontCombo::~CDARAToolbarFontCombo()
{
    // The flag is tested first, so a button that never joined the count does not lower it. Items
    // elsewhere point at these entries, hence the wait for zero.
    if (m_bUsesShared && --s_nFontsUsers == 0)
        CDARAFontEnumerator::DeleteEntries(s_lstFonts);
}

void CDARAToolbarFontCombo::UseSharedFonts()
{
    // The flag counts each button once: one made by the default constructor and then loaded is
    // already a user, so the count stays at 1.
    if (!m_bUsesShared) {
        m_bUsesShared = TRUE;
        ++s_nFontsUsers;
    }
    if (s_lstFonts.IsEmpty())
        RebuildFonts();
}

BOOL CDARAToolbarFontCombo::AddFont(const LOGFONT& font, int nFontType, LPCTSTR lpszScript)
{
    CObList& list = m_pLstFontsExternal ? *m_pLstFontsExternal : s_lstFonts;
    return CDARAFontEnumerator::AddFont(list, font, nFontType, lpszScript, m_nPitchAndFamily,
                                        ::GetSystemMetrics(SM_DBCSENABLED) != 0);
}

void CDARAToolbarFontCombo::RebuildFonts()
{
    CDARAFontEnumerator::EnumerateFonts(
        m_nCharSet, [this](const LOGFONT& font, int type, LPCTSTR script) { AddFont(font, type, script); });
}

void CDARAToolbarFontCombo::FillFontList()
{
    for (POSITION pos = s_lstFonts.GetHeadPosition(); pos;) {
        auto* entry = static_cast<CDARAFontEntry*>(s_lstFonts.GetNext(pos));
        // The types are bit flags: with a mask of TRUETYPE_FONTTYPE (4), a raster entry (1) gives
        // 1 & 4 = 0 and is left out.
        if (!(entry->m_nType & m_nFontType))
            continue;
        // A face listed more than once shows its script to tell them apart.
        int sameName = 0;
        // The entry also meets itself, so a unique face counts 1. The search stops at 2, which is
        // enough to choose the full name.
        for (POSITION other = s_lstFonts.GetHeadPosition(); other && sameName < 2;)
            sameName += static_cast<CDARAFontEntry*>(s_lstFonts.GetNext(other))->m_strName == entry->m_strName;
        AddItem(sameName > 1 ? entry->GetFullName() : entry->m_strName, reinterpret_cast<DWORD_PTR>(entry));
    }
}

namespace {

// The font boxes' combo window; null (and nothing left) when it cannot be made.
CComboBox* CreateFontListCombo(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    auto* combo = new CDARAFontListComboBox;
    if (!combo->Create(style, rect, parent, id)) {
        // Create failed, so no caller will ever receive this object and it must be deleted here.
        delete combo;
        return nullptr;
    }
    return combo;
}

}  // namespace

CComboBox* CDARAToolbarFontCombo::CreateCombo(CWnd* pWndParent, const CRect& rect)
{
    return CreateFontListCombo(m_dwStyle | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, rect, pWndParent, m_nID);
}

CComboBox* CDARAToolbarFontSizeCombo::CreateCombo(CWnd* pWndParent, const CRect& rect)
{
    return CreateFontListCombo(m_dwStyle, rect, pWndParent, m_nID);
}

void CDARAToolbarFontCombo::CopyFrom(const CDARAToolbarButton& src)
{
    CDARAToolbarComboBoxButton::CopyFrom(src);
    // The cast yields null for a source of another class, and the font settings then stay as they
    // were.
    if (const auto* other = DYNAMIC_DOWNCAST(CDARAToolbarFontCombo, const_cast<CDARAToolbarButton*>(&src))) {
        m_nCharSet = other->m_nCharSet;
        m_nFontType = other->m_nFontType;
        m_nPitchAndFamily = other->m_nPitchAndFamily;
    }
}

void CDARAToolbarFontCombo::Serialize(CArchive& ar)
{
    // The button's base is called directly, and the combo's fields follow here. Reading must keep
    // the exact order and types of writing.
    CDARAToolbarButton::Serialize(ar);
    if (ar.IsStoring()) {
        CComboBox* combo = GetComboBox();
        // A live combo window knows the current selection; without one the stored index is saved.
        const int selected = combo && combo->GetSafeHwnd() ? combo->GetCurSel() : m_iSelIndex;
        ar << static_cast<LONG>(m_iWidth) << static_cast<DWORD>(m_dwStyle) << static_cast<LONG>(selected);
        ar << m_strEdit;
        ar << static_cast<LONG>(m_nDropDownHeight) << static_cast<LONG>(m_nFontType) << m_nCharSet;
        return;
    }
    LONG width = 0, selected = -1, height = 0, types = 0;
    DWORD style = 0;
    ar >> width >> style >> selected;
    ar >> m_strEdit;
    ar >> height >> types >> m_nCharSet;
    m_iWidth = width;
    m_dwStyle = style;
    m_nDropDownHeight = height;
    m_nFontType = types;
    m_rect.right = m_rect.left + m_iWidth;
    UseSharedFonts();
    // Old items must go before the refill, or a second load would list each font twice.
    m_items.clear();
    m_itemData.clear();
    m_iSelIndex = -1;
    FillFontList();
    // The saved selection is an index into the items, so it can be applied only after they are
    // filled.
    SelectItem(selected, TRUE);
}
