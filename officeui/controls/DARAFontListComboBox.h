// A combo box of installed fonts (a themed combo), with an icon for TrueType
// and printer fonts; outside a toolbar it fills itself.
#pragma once

#include "officeui/controls/DARAComboBox.h"

class CDARAFontListComboBox : public CDARAComboBox {
    DECLARE_DYNCREATE(CDARAFontListComboBox)
public:
    CDARAFontListComboBox() = default;
    ~CDARAFontListComboBox() override;

    // Fills the box with the fonts of the given types; FALSE on a toolbar
    // (the toolbar button fills it there).
    BOOL Setup(int nFontType = DEVICE_FONTTYPE | RASTER_FONTTYPE | TRUETYPE_FONTTYPE,
               BYTE nCharSet = DEFAULT_CHARSET, BYTE nPitchAndFamily = 0);
    // Names drawn in their own faces; the ribbon's font combos follow it.
    static BOOL m_bDrawUsingFont;
    static int m_nFontHeight;

protected:
    void PreSubclassWindow() override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    LRESULT OnReflectDrawItem(WPARAM wParam, LPARAM lParam);
    LRESULT OnReflectMeasureItem(WPARAM wParam, LPARAM lParam);
    LRESULT OnReflectCompareItem(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void Init();
    void CleanUp();
    // The text of an item, or of one being added (not yet in the list).
    CString ItemText(UINT nIndex, ULONG_PTR data);
    BOOL m_bToolBarMode = FALSE;
    BOOL m_bInitialized = FALSE;
    // The font-type pictures, made on first use.
    CImageList m_Images;
};
