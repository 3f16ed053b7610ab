/*
 * Hosts a calculator as the bar of a popup and lets it be torn off. The base class creates the
 * bar's window during its own OnCreate, and only then can the calculator's owner and style be set.
 * Tearing off does not move that window: a second calculator is built on the frame and takes over
 * the value, operand, memory and display text.
 */
#include "officeui/controls/DARACalculatorPopup.h"

IMPLEMENT_DYNAMIC(CDARACalculatorPopup, CDARAControlPopup)

namespace {
constexpr DWORD kCalculatorStyle = 0x50402808;
}  // namespace

BEGIN_MESSAGE_MAP(CDARACalculatorPopup, CDARAControlPopup)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CDARACalculatorPopup::CDARACalculatorPopup(double dblValue, UINT uiID, CDARAEdit* pParentEdit)
    : m_wndCalculator(dblValue, uiID, pParentEdit)
{
}

CDARACalculatorPopup::~CDARACalculatorPopup()
{
    // The window goes while the popup's members are still intact, before the calculator member
    // itself is destroyed.
    if (m_wndCalculator.GetSafeHwnd())
        m_wndCalculator.DestroyWindow();
}

int CDARACalculatorPopup::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The popup menu's creation makes its bar, which is this popup's
    // calculator: child 1, hidden while the animation will show it.
    if (CDARAControlPopup::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_wndCalculator.GetSafeHwnd())
        return -1;
    m_wndCalculator.SetOwner(GetParent());
    m_wndCalculator.m_dwStyle |= 0x10;
    FinishCreate();
    return 0;
}

CDARAToolBar* CDARACalculatorPopup::CreateTearOffBar(CFrameWnd* pWndMain, UINT uiID, LPCTSTR lpszName)
{
    auto* calculator = new CDARACalculator;
    // Without a frame, or when creation fails, the new object is freed here and the caller gets
    // null.
    if (!pWndMain || !calculator->Create(pWndMain, kCalculatorStyle, uiID)) {
        delete calculator;
        return nullptr;
    }
    calculator->m_uiCmdID = m_wndCalculator.GetDlgCtrlID();
    calculator->SetValue(m_wndCalculator.m_dblValue);
    calculator->SetAdditionalCommands(m_wndCalculator.GetAdditionalCommands());
    calculator->m_dblSecondValue = m_wndCalculator.m_dblSecondValue;
    calculator->m_dblMemValue = m_wndCalculator.m_dblMemValue;
    // The text is copied as it stands, so a half-typed "1.50" keeps its zero.
    calculator->m_strDisplay = m_wndCalculator.m_strDisplay;
    calculator->UpdateDisplay();
    calculator->SetWindowText(lpszName);
    calculator->m_dwStyle |= 0x30;
    calculator->EnableDocking(0);
    return calculator;
}
