// Font boxes for toolbars: a combo-box button listing the installed fonts,
// gathered once into a list that every such button shares, and a font-size
// box with the same combo window and no items of its own.
#pragma once

#include "officeui/toolbars/DARAToolbarComboBoxButton.h"

class CDARAFontEntry;

class CDARAToolbarFontCombo : public CDARAToolbarComboBoxButton {
    DECLARE_SERIAL(CDARAToolbarFontCombo)
public:
    CDARAToolbarFontCombo();
    CDARAToolbarFontCombo(UINT uiID, int iImage, int nFontType = DEVICE_FONTTYPE | RASTER_FONTTYPE | TRUETYPE_FONTTYPE,
                          BYTE nCharSet = DEFAULT_CHARSET, DWORD dwStyle = CBS_DROPDOWN, int iWidth = 0,
                          BYTE nPitchAndFamily = DEFAULT_PITCH);
    // Enumerates into the caller's list only; the button gets no items.
    CDARAToolbarFontCombo(CObList* pLstFontsExternal, int nFontType, BYTE nCharSet, BYTE nPitchAndFamily);
    ~CDARAToolbarFontCombo() override;

    // Offers one enumerated font to the button's list; FALSE when refused.
    virtual BOOL AddFont(const LOGFONT& font, int nFontType, LPCTSTR lpszScript);

    void Serialize(CArchive& ar) override;
    void CopyFrom(const CDARAToolbarButton& src) override;
    CComboBox* CreateCombo(CWnd* pWndParent, const CRect& rect) override;

    // The list every font button shares, and how many buttons use it.
    static const CObList& GetSharedFonts() { return s_lstFonts; }
    static int GetSharedUsers() { return s_nFontsUsers; }

    int m_nFontType = DEVICE_FONTTYPE | RASTER_FONTTYPE | TRUETYPE_FONTTYPE;
    BYTE m_nCharSet = DEFAULT_CHARSET;
    BYTE m_nPitchAndFamily = DEFAULT_PITCH;

protected:
    void RebuildFonts();
    void FillFontList();
    // Becomes a user of the shared list, building it when it is empty.
    void UseSharedFonts();

    CObList* m_pLstFontsExternal = nullptr;
    BOOL m_bUsesShared = FALSE;

    static CObList s_lstFonts;
    static int s_nFontsUsers;
};

class CDARAToolbarFontSizeCombo : public CDARAToolbarComboBoxButton {
    DECLARE_SERIAL(CDARAToolbarFontSizeCombo)
public:
    CDARAToolbarFontSizeCombo() = default;
    CDARAToolbarFontSizeCombo(UINT uiID, int iImage, DWORD dwStyle = CBS_DROPDOWN, int iWidth = 0)
        : CDARAToolbarComboBoxButton(uiID, iImage, dwStyle, iWidth)
    {
    }
    CComboBox* CreateCombo(CWnd* pWndParent, const CRect& rect) override;
};
