// The menu bar's help question box: a combo box button with a prompt.
#include "officeui/toolbars/DARAHelpComboBoxButton.h"

IMPLEMENT_SERIAL(CDARAHelpComboBoxButton, CDARAToolbarComboBoxButton, VERSIONABLE_SCHEMA | 1)

CDARAHelpComboBoxButton::CDARAHelpComboBoxButton() : CDARAToolbarComboBoxButton(0, -1, CBS_DROPDOWN, 0) {}

// A null prompt becomes an empty string.
CDARAHelpComboBoxButton::CDARAHelpComboBoxButton(UINT uiID, int iImage, DWORD dwStyle, int iWidth,
                                                 LPCTSTR lpszPrompt)
    : CDARAToolbarComboBoxButton(uiID, iImage, dwStyle, iWidth), m_strPrompt(lpszPrompt ? lpszPrompt : L"")
{
}

void CDARAHelpComboBoxButton::CopyFrom(const CDARAToolbarButton& src)
{
    CDARAToolbarComboBoxButton::CopyFrom(src);
    // A source of another class passes on only the base data and leaves the prompt here unchanged.
    // The cast drops const because the macro takes a plain pointer.
    if (const auto* other = DYNAMIC_DOWNCAST(CDARAHelpComboBoxButton, const_cast<CDARAToolbarButton*>(&src)))
        m_strPrompt = other->m_strPrompt;
}

void CDARAHelpComboBoxButton::Serialize(CArchive& ar)
{
    // The base data comes first in both directions; the prompt must stay behind it.
    CDARAToolbarComboBoxButton::Serialize(ar);
    if (ar.IsStoring())
        ar << m_strPrompt;
    else
        ar >> m_strPrompt;
}
