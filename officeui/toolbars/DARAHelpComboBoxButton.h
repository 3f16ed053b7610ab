// The "type a question" box a menu bar may carry at its right end: a
// drop-down combo box button that shows a grey prompt while it is empty.
// It is not customizable: it cannot be dragged off the bar or copied.
#pragma once

#include "officeui/toolbars/DARAToolbarComboBoxButton.h"

class CDARAHelpComboBoxButton : public CDARAToolbarComboBoxButton {
    DECLARE_SERIAL(CDARAHelpComboBoxButton)
public:
    CDARAHelpComboBoxButton();
    CDARAHelpComboBoxButton(UINT uiID, int iImage, DWORD dwStyle, int iWidth, LPCTSTR lpszPrompt);

    CString GetPrompt() const override { return m_strPrompt; }
    void CopyFrom(const CDARAToolbarButton& src) override;
    void Serialize(CArchive& ar) override;
    BOOL IsCustomizable() const override { return FALSE; }

    CString m_strPrompt;
};
