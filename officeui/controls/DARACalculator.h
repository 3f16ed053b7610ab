// A four-function calculator drawn as a bar of buttons under a display:
// digits, the four operations, square root, percent, reciprocal, sign,
// memory, clear and clear-entry, backspace, and extra buttons that send user
// commands. Shown in a popup under an edit field, or as a child control;
// keyboard input works as on a desk calculator.
#pragma once

#include "officeui/toolbars/DARAToolBar.h"

class CDARACalculator;
class CDARAEdit;

// One key of the calculator, a button of its bar; command codes as
// CDARACalculator::Command. Its text is its label.
class CDARACalculatorButton : public CDARAToolbarButton {
    DECLARE_DYNCREATE(CDARACalculatorButton)
public:
    CDARACalculatorButton() = default;
    CDARACalculatorButton(LPCTSTR lpszLabel, int nCommand, int nDigit, UINT uiKey, UINT uiKey2, BOOL bVirtualKey,
                          BOOL bCtrl, CDARACalculator* pCalculator, BOOL bUserCommand = FALSE);

    // Whether a key (a typed character, or a virtual key) presses the button.
    BOOL MatchesKey(UINT key, BOOL bVirtualKey, BOOL bCtrlDown) const;

    // The face through the calculator's DrawButton, then the label in the
    // key's colour.
    void OnDraw(CDC* pDC, const CRect& rect, CDARAImageStrip* pImages, BOOL bHorz = TRUE, BOOL bCustomizeMode = FALSE,
                BOOL bHighlight = FALSE, BOOL bDrawBorder = TRUE, BOOL bGrayDisabledButtons = TRUE) override;
    // A key belongs to its calculator: it is made again with the bar, never
    // saved, dragged or copied to another bar (a copy would have no
    // calculator to work for).
    BOOL CanBeSaved() const override { return FALSE; }
    BOOL IsCustomizable() const override { return FALSE; }

    short m_nDigit = -1;
    int m_nCommand = 0;
    UINT m_uiKey = 0;
    UINT m_uiKey2 = 0;
    BOOL m_bIsVirtualKey = FALSE;
    BOOL m_bIsCtrl = FALSE;
    CDARACalculator* m_pCalculator = nullptr;
    BOOL m_bIsUserCommand = FALSE;
};

// The display: the first button of the calculator's bar.
class CDARACalculatorDisplay : public CDARAToolbarButton {
    DECLARE_DYNCREATE(CDARACalculatorDisplay)
public:
    void OnDraw(CDC* pDC, const CRect& rect, CDARAImageStrip* pImages, BOOL bHorz = TRUE, BOOL bCustomizeMode = FALSE,
                BOOL bHighlight = FALSE, BOOL bDrawBorder = TRUE, BOOL bGrayDisabledButtons = TRUE) override;
    BOOL CanBeSaved() const override { return FALSE; }
    BOOL IsCustomizable() const override { return FALSE; }

    CString m_strText{L"0"};
    BOOL m_bMem = FALSE;
    CDARACalculator* m_pCalculator = nullptr;
};

class CDARACalculator : public CDARAPopupMenuBar {
    DECLARE_DYNCREATE(CDARACalculator)
public:
    enum Command {
        idCommandNone = 0,  // digits carry their value
        idCommandClearEntry = 1,
        idCommandClear = 2,
        idCommandMemClear = 3,
        idCommandMemRead = 4,
        idCommandMemAdd = 5,
        idCommandAdd = 6,
        idCommandSub = 7,
        idCommandMult = 8,
        idCommandDiv = 9,
        idCommandSign = 10,
        idCommandDot = 11,
        idCommandSqrt = 12,
        idCommandPercent = 13,
        idCommandResult = 14,
        idCommandOneDiv = 15,
        idCommandBackspace = 16,
        idCommandUser = 100,
    };

    CDARACalculator();
    CDARACalculator(double dblValue, UINT uiID, CDARAEdit* pParentEdit);

    // The id every key carries: the bar runs only a pressed button with a
    // command, and ids from 0xFF00 on take no part in command updates, usage
    // counts or customizing.
    static constexpr UINT kKeyId = 0xFFFF;

    using CDARAPopupMenuBar::Create;
    // The display's place is found again by the first layout.
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = 0xE800) override;
    BOOL CreateControl(CWnd* pParentWnd, const CRect& rect, UINT nID);
    void SetValue(double dblValue);
    double GetValue() const { return m_dblValue; }
    void SetAdditionalCommands(const CStringList& lstCommands);
    const CStringList& GetAdditionalCommands() const { return m_lstAdditionalCommands; }
    // What the display shows ("Error" in the error state).
    CString GetDisplayText() const;
    BOOL IsMemoryShown() const;
    BOOL IsError() const { return m_bIsError; }
    int GetRows() const { return m_nRows; }
    int GetColumns() const { return m_nColumns; }
    const CRect& GetDisplayRect() const { return m_rectDisplay; }

    // The key with that command (and digit), or null; the display is the
    // bar's first button.
    CDARACalculatorButton* FindCommand(int nCommand, int nDigit = -1) const;
    CSize CalcSize() const;
    CSize CalcSize(BOOL /*bVertDock*/) override { return CalcSize(); }
    void AdjustLocations() override;

    virtual void OnUserCommand(UINT /*uiCmd*/) {}
    virtual BOOL DrawButton(CDC* pDC, CRect rect, CDARACalculatorButton* pButton, int nState, int nCommand);
    virtual BOOL DrawDisplay(CDC* pDC, CRect rect, const CString& strText, BOOL bMem);
    virtual void RebuildButtons();
    virtual void PushDigit(int nDigit);
    virtual BOOL ProcessCalcKey(UINT uiKey, BOOL bIsVirtualKey);
    // A button pressed or its key typed; FALSE for buttons not of the
    // calculator.
    BOOL OnSendCommand(const CDARAToolbarButton* pButton) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The keys are the calculator's own: after loading they are made again.
    void Serialize(CArchive& ar) override;

    // Keeps the popup open on clicks outside (a torn-off calculator).
    BOOL m_bStayOpen = FALSE;

    double m_dblValue = 0;
    double m_dblSecondValue = 0;
    double m_dblMemValue = 0;
    CString m_strDisplay;
    int m_Operation = 0;
    UINT m_uiCmdID = 0;
    CDARAEdit* m_pParentEdit = nullptr;
    int m_nVertMargin = 3;
    int m_nHorzMargin = 3;
    CRect m_rectDisplay;
    BOOL m_bIsFirstInput = TRUE;
    BOOL m_bIsError = FALSE;
    BOOL m_bSeqResult = FALSE;
    int m_nRows = 5;
    int m_nColumns = 5;
    CStringList m_lstAdditionalCommands;

    // The value as the display writes it; overflow and not-a-number give an
    // empty text and set the error flag.
    void FormatValue();
    void UpdateDisplay();

protected:
    void CommonInit(double dblValue);
    void Evaluate();
    void ClosePopup();
    // The bar's status text: the calculator's command id, or the idle
    // message for -1, to the owner.
    void ShowCommandPrompt(UINT uiCmd) override;
    CFont* SelectLabelFont(CDC* pDC) const;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // The toolbar's mouse handling; a press takes the focus first.
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    void OnMouseLeave();
    LRESULT OnNcPaint(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
