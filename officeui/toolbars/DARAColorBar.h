// A palette of colour boxes laid out as a toolbar: optionally an automatic
// button first, the palette's boxes in rows, a group of document colours,
// and an other-colours button that opens a colour dialog, followed by a box
// for a selected colour found nowhere else. It lives inside a colour popup,
// torn off as a bar of its own, or as a child control of a dialog; a chosen
// colour goes to whoever owns it.
#pragma once

#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARAToolBarColorButton.h"

#include <algorithm>
#include <map>
#include <vector>

class CDARAColorMenuButton;
class CDARAGridCtrl;

class CDARAColorBar : public CDARAPopupMenuBar {
    DECLARE_SERIAL(CDARAColorBar)
public:
    CDARAColorBar();
    CDARAColorBar(const std::vector<COLORREF>& colors, COLORREF color, LPCTSTR lpszAutoColor, LPCTSTR lpszOtherColor,
                  LPCTSTR lpszDocColors, const std::vector<COLORREF>& lstDocColors, int nColumns, int nRowsDockHorz,
                  int nColDockVert, COLORREF colorAutomatic, UINT nCommandID);
    // The torn-off copy of a popup's bar.
    CDARAColorBar(const CDARAColorBar& src, UINT uiCommandID);
    ~CDARAColorBar() override;

    // ---- creation ----
    // Colours from the palette (the 20 system colours without one) when the
    // bar has none yet; the layout numbers count only then.
    virtual BOOL CreateColorBar(CWnd* pParentWnd, DWORD dwStyle, UINT nID, CPalette* pPalette = nullptr,
                                int nColumns = 0, int nRowsDockHorz = 0, int nColDockVert = 0);
    // The bar as a child control filling the rectangle of a dialog.
    virtual BOOL CreateControl(CWnd* pParentWnd, const CRect& rect, UINT nID, int nColumns = -1,
                               CPalette* pPalette = nullptr);

    // ---- colours ----
    void SetColor(COLORREF color);
    COLORREF GetColor() const { return m_colorSelected; }
    void ShowAutomaticButton(LPCTSTR lpszLabel, COLORREF colorAutomatic = (COLORREF)-1, BOOL bShow = TRUE);
    void ShowOtherButton(LPCTSTR lpszLabel, BOOL bAltColorDlg = TRUE, BOOL bShow = TRUE);
    void SetVertMargin(int nVertMargin);
    void SetHorzMargin(int nHorzMargin);
    // The colour dialog: TRUE and the colour when the user chose one.
    virtual BOOL OpenColorDialog(const COLORREF colorDefault, COLORREF& colorRes);
    // Recreates every button from the colours and captions.
    virtual void Rebuild();

    static int InitColors(CPalette* pPalette, std::vector<COLORREF>& arColors);
    static BOOL BuildPalette(const std::vector<COLORREF>& arColors, CPalette& palette);
    CPalette* SelectPalette(CDC* pDC);
    // A colour list in saved state: its count, then each colour (4 bytes).
    static void SerializeColors(CArchive& ar, std::vector<COLORREF>& colors);

    // ---- layout ----
    // Columns and rows of the boxes for the bar's docking state.
    CSize GetColumnsAndRows(BOOL bVertDock) const;
    int GetExtraHeight(int nColumns) const;
    CSize CalcSize(BOOL bVertDock) override;
    void AdjustLocations() override;
    // Boxes as large as the client allows, centred when asked.
    void FitBoxesToClient(BOOL bSquare, BOOL bCenter);
    CSize GetBoxSize() const { return m_sizeBox; }
    int GetTextRowHeight() const { return m_nTextRowHeight; }

    // ---- commands ----
    BOOL OnSendCommand(const CDARAToolbarButton* pButton) override;
    BOOL OnKey(UINT nChar) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The grid-owned bar's closing keys and presses, in every message loop.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    void DoPaint(CDC* pDC) override;
    void Serialize(CArchive& ar) override;
    // The colour menu button whose popup holds the bar, or null.
    CDARAColorMenuButton* GetParentMenuButton() const;

    // ---- process-wide ----
    // Names shown as the tips of boxes of those colours.
    static void SetColorName(COLORREF color, const CString& strName);
    static BOOL GetColorName(COLORREF color, CString& strName);
    static void ClearColorNames();
    // The colour last chosen for a command; -1 when none was.
    static COLORREF GetLastColor(UINT uiCmdID);
    static std::map<UINT, COLORREF>& LastColors();

    int m_nColumns = 0;
    int m_nHorzDockRows = 0;
    int m_nVertDockColumns = 0;
    std::vector<COLORREF> m_Colors;
    CPalette m_Palette;
    CSize m_sizeBox = CSize(0, 0);
    int m_nTextRowHeight = 0;
    COLORREF m_colorSelected = (COLORREF)-1;
    COLORREF m_colorAutomatic = (COLORREF)-1;
    CString m_strAutomaticCaption;
    CString m_strOtherCaption;
    CString m_strDocColorsCaption;
    std::vector<COLORREF> m_documentColors;
    UINT m_nCommandID = 0;
    BOOL m_bSystemColorDialog = FALSE;
    BOOL m_bEnabled = TRUE;
    BOOL m_bTearOff = TRUE;
    BOOL m_bShowDocColors = FALSE;
    // The grid whose colour item opened the popup: the bar then holds the
    // mouse and closes on Escape, a system key or a click outside it.
    CDARAGridCtrl* m_pOwnerGrid = nullptr;
    int m_nHorzOffset = 0;
    int m_nVertOffset = 0;
    BOOL m_bActiveInCustomizeMode = FALSE;
    int m_nVertMargin = 4;
    int m_nHorzMargin = 4;
    // Seam for tests and hosts: asked instead of a real colour dialog when set.
    static BOOL (*s_pfnColorDialog)(const CDARAColorBar* pBar, COLORREF colorInit, COLORREF& colorRes);

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // A grid owner hears that its colour popup closed.
    void OnDestroy();
    // Whether the message ends a grid-owned popup: Escape, a system key, a context menu, a press
    // outside the bar.
    BOOL ClosesGridPopup(const MSG& msg) const;
    void OnMouseMove(UINT nFlags, CPoint point);
    // A bar of its own has the toolbar's borders and gripper; inside a
    // popup the popup draws the frame and the bar is all client.
    void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    LRESULT OnNcPaint(WPARAM wParam, LPARAM lParam);
    void OnMouseLeave();
    // The hot box drops its highlight and the message line goes idle.
    void ClearHotOnLeave();
    // Every box stands for the bar's command: its prompt, or the idle one.
    void ShowCommandPrompt(UINT uiCmd) override;
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    BOOL OnQueryNewPalette();
    void OnPaletteChanged(CWnd* pFocusWnd);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    DECLARE_MESSAGE_MAP()

    BOOL IsStandAlone() const { return m_bTearOff; }
    BOOL ShowsDocumentGroup() const { return m_bShowDocColors || IsFloating(); }
    CDARAToolBarColorButton* AddColorButton(COLORREF color, BOOL bChecked, LPCTSTR lpszText);
    void ReportColor(COLORREF color);
};
