// The element a ribbon status bar shows: a text with an optional icon, a
// width reserved in advance by a sample text, an alignment, a static form
// that never looks hot, pressed or disabled, and an optional animation made
// of the frames of an image strip.
#pragma once

#include "officeui/foundation/DARAImageStrip.h"
#include "officeui/ribbon/DARARibbonButton.h"

class CDARARibbonStatusBarPane : public CDARARibbonButton {
    DECLARE_DYNCREATE(CDARARibbonStatusBarPane)
public:
    CDARARibbonStatusBarPane();
    CDARARibbonStatusBarPane(UINT nCmdID, LPCTSTR lpszText, BOOL bIsStatic = FALSE, HICON hIcon = nullptr,
                             LPCTSTR lpszAlmostLargeText = nullptr);
    ~CDARARibbonStatusBarPane() override;

    CString GetToolTipText() const override;
    CSize GetIntermediateSize(CDC* pDC) override;
    BOOL HasLargeMode() const override { return FALSE; }
    BOOL HasIntermediateMode() const override { return TRUE; }
    BOOL HasCompactMode() const override { return FALSE; }
    void CopyFrom(const CDARABaseRibbonElement& src) override;
    void OnDraw(CDC* pDC) override;
    void OnCalcTextSize(CDC* pDC) override;
    BOOL CanBeStretched() override { return TRUE; }
    void OnRTLChanged(BOOL bIsRTL) override;
    COLORREF OnFillBackground(CDC* pDC) override;
    void OnDrawBorder(CDC*) override {}
    // The gap between image and text: half the horizontal margin.
    int GetImageToTextGap() const override { return m_szMargin.cx / 2; }
    // The margins stay 9 and 0.
    void SetMargin(const CSize&) override { m_szMargin = CSize(9, 0); }
    BOOL ShowsToolTipImage() const override { return m_AnimImages.GetCount() == 0; }

    // The text in rect, aligned by the pane's alignment, ellipsis at the end.
    virtual void DrawPaneText(CDC* pDC, const CString& strText, CRect rect);
    virtual void OnAnimationStopped() {}

    void SetAlmostLargeText(LPCTSTR lpszText) { m_strAlmostLargeText = lpszText ? lpszText : L""; }
    const CString& GetAlmostLargeText() const { return m_strAlmostLargeText; }
    void SetTextAlign(int nAlign) { m_nTextAlign = nAlign; }
    int GetTextAlign() const { return m_nTextAlign; }
    BOOL IsStatic() const { return m_bIsStatic; }
    BOOL IsTextClipped() const { return m_bTextIsTruncated; }

    // Shows the strip's frames one after the other every uiFrameDelay ms
    // until stopped; FALSE without frames or when no timer can be made.
    BOOL StartAnimation(UINT uiFrameDelay = 500);
    void StopAnimation();
    BOOL IsAnimating() const { return m_nAnimTimerID != 0; }
    int GetAnimationFrame() const { return m_nAnimationIndex; }
    // One tick of the animation timer (what the timer procedure does).
    static void OnAnimationTimer(UINT_PTR nTimerID);
    static int GetAnimationCount();

    BOOL m_bIsStatic = TRUE;
    BOOL m_bIsExtended = FALSE;
    CString m_strAlmostLargeText;
    int m_nTextAlign = TA_LEFT;
    BOOL m_bTextIsTruncated = FALSE;
    CDARAImageStrip m_AnimImages;
    UINT_PTR m_nAnimTimerID = 0;
    int m_nAnimationIndex = -1;
    int m_nAnimationDuration = 0;
    int m_nAnimationStart = 0;

protected:
    void CommonInit();
};
