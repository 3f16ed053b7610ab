// CDARACalculator: buttons, layout, painting and the window's input.
#include "officeui/controls/DARACalculator.h"
#include "officeui/controls/DARAEdit.h"

#include "officeui/foundation/DARABufferedDC.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CDARACalculatorButton, CDARAToolbarButton)
IMPLEMENT_DYNCREATE(CDARACalculatorDisplay, CDARAToolbarButton)
IMPLEMENT_DYNCREATE(CDARACalculator, CDARAPopupMenuBar)

#ifndef AFX_IDS_IDLEMESSAGE
#define AFX_IDS_IDLEMESSAGE 0xE001
#endif

CDARACalculatorButton::CDARACalculatorButton(LPCTSTR lpszLabel, int nCommand, int nDigit, UINT uiKey, UINT uiKey2,
                                             BOOL bVirtualKey, BOOL bCtrl, CDARACalculator* pCalculator,
                                             BOOL bUserCommand)
    : m_strText(lpszLabel), m_nDigit(static_cast<short>(nDigit)), m_nCommand(nCommand), m_uiKey(uiKey),
      m_uiKey2(uiKey2), m_bIsVirtualKey(bVirtualKey), m_bIsCtrl(bCtrl), m_pCalculator(pCalculator),
      m_bIsUserCommand(bUserCommand)
{
}

BEGIN_MESSAGE_MAP(CDARACalculator, CDARAPopupMenuBar)
    ON_WM_CREATE()
    ON_MESSAGE(WM_NCPAINT, OnNcPaint)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_MOUSELEAVE()
    ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
END_MESSAGE_MAP()

CDARACalculator::CDARACalculator()
{
    CommonInit(0.0);
}

CDARACalculator::CDARACalculator(double dblValue, UINT uiID, CDARAEdit* pParentEdit)
{
    m_uiCmdID = uiID;
    m_pParentEdit = pParentEdit;
    CommonInit(dblValue);
}

CDARACalculator::~CDARACalculator()
{
    RemoveAllButtons();
}

void CDARACalculator::RemoveAllButtons()
{
    while (!m_lstButtons.IsEmpty())
        delete m_lstButtons.RemoveHead();
    m_nHighlighted = m_nPressed = -1;
}

CDARAToolbarButton* CDARACalculator::GetButton(int nIndex) const
{
    POSITION pos = nIndex >= 0 ? m_lstButtons.FindIndex(nIndex) : nullptr;
    return pos ? static_cast<CDARAToolbarButton*>(m_lstButtons.GetAt(pos)) : nullptr;
}

CDARACalculatorButton* CDARACalculator::FindCommand(int nCommand, int nDigit) const
{
    for (POSITION pos = m_lstButtons.GetHeadPosition(); pos;) {
        auto* button = DYNAMIC_DOWNCAST(CDARACalculatorButton, m_lstButtons.GetNext(pos));
        if (button && button->m_nCommand == nCommand && button->m_nDigit == nDigit)
            return button;
    }
    return nullptr;
}

void CDARACalculator::RebuildButtons()
{
    RemoveAllButtons();
    auto* display = new CDARACalculatorDisplay;
    display->m_pCalculator = this;
    display->m_pWndParent = this;
    m_lstButtons.AddTail(display);

    struct Key {
        LPCTSTR label;
        int command, digit;
        UINT key, key2;
        BOOL virtualKey, ctrl;
    };
    static const Key keys[] = {
        {L"<-", idCommandBackspace, -1, VK_BACK, 0, TRUE, FALSE},
        {L"MC", idCommandMemClear, -1, 'L', 0, TRUE, TRUE},
        {L"MR", idCommandMemRead, -1, 'R', 0, TRUE, TRUE},
        {L"M+", idCommandMemAdd, -1, 'P', 0, TRUE, TRUE},
        {L"C", idCommandClear, -1, VK_ESCAPE, 0, TRUE, FALSE},
        {L"CE", idCommandClearEntry, -1, VK_DELETE, 0, TRUE, FALSE},
        {L"7", idCommandNone, 7, '7', 0, FALSE, FALSE},
        {L"8", idCommandNone, 8, '8', 0, FALSE, FALSE},
        {L"9", idCommandNone, 9, '9', 0, FALSE, FALSE},
        {L"/", idCommandDiv, -1, '/', 0, FALSE, FALSE},
        {L"*", idCommandMult, -1, '*', 0, FALSE, FALSE},
        {L"4", idCommandNone, 4, '4', 0, FALSE, FALSE},
        {L"5", idCommandNone, 5, '5', 0, FALSE, FALSE},
        {L"6", idCommandNone, 6, '6', 0, FALSE, FALSE},
        {L"+/-", idCommandSign, -1, VK_F9, 0, TRUE, FALSE},
        {L"-", idCommandSub, -1, '-', 0, FALSE, FALSE},
        {L"1", idCommandNone, 1, '1', 0, FALSE, FALSE},
        {L"2", idCommandNone, 2, '2', 0, FALSE, FALSE},
        {L"3", idCommandNone, 3, '3', 0, FALSE, FALSE},
        {L"Sqrt", idCommandSqrt, -1, '@', 0, FALSE, FALSE},
        {L"+", idCommandAdd, -1, '+', 0, FALSE, FALSE},
        {L"0", idCommandNone, 0, '0', 0, FALSE, FALSE},
        {L".", idCommandDot, -1, '.', ',', FALSE, FALSE},
        {L"=", idCommandResult, -1, VK_RETURN, 0, TRUE, FALSE},
        {L"%", idCommandPercent, -1, '%', 0, FALSE, FALSE},
        {L"1/x", idCommandOneDiv, -1, 'R', 'r', FALSE, FALSE},
    };
    for (const Key& k : keys) {
        auto* button = new CDARACalculatorButton(k.label, k.command, k.digit, k.key, k.key2, k.virtualKey, k.ctrl, this);
        button->m_pWndParent = this;
        m_lstButtons.AddTail(button);
    }
    int n = 0;
    for (POSITION pos = m_lstAdditionalCommands.GetHeadPosition(); pos; ++n) {
        const CString label = m_lstAdditionalCommands.GetNext(pos);
        UINT key = 0;
        const int amp = label.Find(L'&');
        if (amp >= 0 && amp < label.GetLength() - 1)
            key = static_cast<UINT>(reinterpret_cast<UINT_PTR>(::CharUpperW(reinterpret_cast<LPWSTR>(static_cast<UINT_PTR>(label[amp + 1])))));
        auto* button = new CDARACalculatorButton(label, idCommandUser + n, -1, key, 0, FALSE, FALSE, this, TRUE);
        button->m_pWndParent = this;
        m_lstButtons.AddTail(button);
    }
    m_nColumns = 5;
    m_nRows = m_lstAdditionalCommands.IsEmpty() ? 5 : static_cast<int>(GetCount() * 0.2 + 0.5);
    UpdateDisplay();
}

// The font the toolbars write their labels in.
CFont* CDARACalculator::SelectLabelFont(CDC* pDC) const
{
    return pDC->SelectObject(&DARAGlobals().m_fontRegular);
}

void CDARACalculator::AdjustLocations()
{
    if (!GetSafeHwnd() || m_lstButtons.IsEmpty())
        return;
    CRect client;
    GetClientRect(&client);
    const int m = (client.Width() < 150 || client.Height() < 150) ? 1 : 3;
    m_nHorzMargin = m_nVertMargin = m;
    client.DeflateRect(m, m);
    const int w = std::max<int>(25, client.Width() / m_nColumns);

    CClientDC dc(this);
    CFont* old = SelectLabelFont(&dc);
    TEXTMETRIC tm = {};
    dc.GetTextMetrics(&tm);
    dc.SelectObject(old);

    CRect row(client.left, client.top, client.right, client.top + tm.tmHeight + 4 * m + 2);
    row.DeflateRect(m, m);
    auto* display = static_cast<CDARAToolbarButton*>(m_lstButtons.GetHead());
    CDARAToolbarButton* back = GetButton(1);
    back->m_rect.SetRect(row.right - w + m, row.top, row.right - m, row.bottom);
    display->m_rect.SetRect(row.left, row.top, back->m_rect.left - m, row.bottom);
    m_rectDisplay = display->m_rect;

    const int h = std::max<int>(25, (client.bottom - (row.bottom + m)) / m_nRows);
    int x = client.left, y = row.bottom + m, column = 0;
    for (int i = 2; i < GetCount(); ++i) {
        CDARAToolbarButton* button = GetButton(i);
        button->m_rect.SetRect(x, y, x + w, y + h);
        button->m_rect.DeflateRect(m, m);
        x += w;
        if (++column == m_nColumns) {
            // The backspace key stands over the last column of the grid.
            back->m_rect.left = button->m_rect.left;
            back->m_rect.right = button->m_rect.right;
            display->m_rect.right = back->m_rect.left - 2 * m;
            m_rectDisplay = display->m_rect;
            column = 0;
            x = client.left;
            y += h;
        }
    }
}

CSize CDARACalculator::CalcSize() const
{
    if (m_lstButtons.IsEmpty())
        return CSize(0, 0);
    CWindowDC dc(nullptr);
    CFont* old = SelectLabelFont(&dc);
    CSize widest(0, 0);
    for (POSITION pos = m_lstButtons.GetHeadPosition(); pos;) {
        if (auto* button = DYNAMIC_DOWNCAST(CDARACalculatorButton, m_lstButtons.GetNext(pos))) {
            const CSize extent = dc.GetTextExtent(button->m_strText);
            widest.cx = std::max<int>(widest.cx, extent.cx);
            widest.cy = std::max<int>(widest.cy, extent.cy);
        }
    }
    dc.SelectObject(old);
    const int mx = m_nHorzMargin, my = m_nVertMargin;
    const int cellW = std::max<int>(widest.cx + 2 * mx + 8, 2 * mx + 25);
    const int cellH = std::max<int>(widest.cy + 2 * my + 8, 2 * my + 25);
    return CSize(m_nColumns * cellW + 2 * mx, m_nRows * cellH + DARAGlobals().m_nTextHeight + 6 * my);
}

void CDARACalculator::Serialize(CArchive& ar)
{
    CDARAPopupMenuBar::Serialize(ar);
    if (ar.IsLoading()) {
        RebuildButtons();
        AdjustLocations();
    }
}

void CDARACalculator::SetValue(double dblValue)
{
    m_dblValue = dblValue;
    FormatValue();
    UpdateDisplay();
}

void CDARACalculator::SetAdditionalCommands(const CStringList& lstCommands)
{
    m_lstAdditionalCommands.RemoveAll();
    for (POSITION pos = lstCommands.GetHeadPosition(); pos;)
        m_lstAdditionalCommands.AddTail(lstCommands.GetNext(pos));
    if (GetSafeHwnd()) {
        RebuildButtons();
        AdjustLocations();
        RedrawWindow();
    }
}

void CDARACalculator::UpdateDisplay()
{
    if (m_lstButtons.IsEmpty())
        return;
    if (auto* display = DYNAMIC_DOWNCAST(CDARACalculatorDisplay, m_lstButtons.GetHead())) {
        display->m_strText = GetDisplayText();
        display->m_bMem = IsMemoryShown();
        if (GetSafeHwnd())
            RedrawWindow(&display->m_rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

void CDARACalculator::ClosePopup()
{
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_CLOSE);
}

void CDARACalculator::ShowCommandPrompt(UINT uiCmd)
{
    if (CWnd* owner = GetOwner())
        owner->SendMessage(WM_SETMESSAGESTRING, uiCmd == (UINT)-1 ? AFX_IDS_IDLEMESSAGE : uiCmd);
}

// The bar's own non-client painter, not the menu's (which leaves it to the
// popup round it).
LRESULT CDARACalculator::OnNcPaint(WPARAM wParam, LPARAM lParam)
{
    return CDARAToolBar::OnNcPaint(wParam, lParam);
}

BOOL CDARACalculator::CreateControl(CWnd* pParentWnd, const CRect& rect, UINT nID)
{
    if (!pParentWnd)
        return FALSE;
    SetBooleanOption(FALSE);
    if (!CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW)), L"",
                  WS_CHILD | WS_VISIBLE | 0x2000, rect, pParentWnd, nID))
        return FALSE;
    m_dwBarStyle &= ~(CBRS_BORDER_ANY | CBRS_GRIPPER);
    SetWindowPos(&CWnd::wndTop, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOACTIVATE);
    SetOwner(pParentWnd);
    m_uiCmdID = nID;
    // A control's commands go to its owner, not through the frame.
    m_bCommandsToFrame = FALSE;
    SetControlVisualMode(pParentWnd);
    AdjustLocations();
    return TRUE;
}

int CDARACalculator::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDARAPopupMenuBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_rectDisplay.SetRectEmpty();
    RebuildButtons();
    if (m_pParentEdit)
        SetCapture();
    return 0;
}

void CDARACalculator::OnDestroy()
{
    if (m_pParentEdit) {
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        m_pParentEdit->OnCalculatorClosed();
        if (m_pParentEdit->GetSafeHwnd())
            m_pParentEdit->SetFocus();
    }
    CDARAPopupMenuBar::OnDestroy();
}

void CDARACalculator::OnSize(UINT nType, int cx, int cy)
{
    CDARAPopupMenuBar::OnSize(nType, cx, cy);
    AdjustLocations();
    Invalidate();
}

int CDARACalculator::HitTest(CPoint point) const
{
    int index = 0;
    for (POSITION pos = m_lstButtons.GetHeadPosition(); pos; ++index) {
        auto* button = static_cast<CDARAToolbarButton*>(m_lstButtons.GetNext(pos));
        if (index > 0 && button->m_rect.PtInRect(point))
            return index;
    }
    return -1;
}

void CDARACalculator::OnMouseMove(UINT nFlags, CPoint point)
{
    const int hit = HitTest(point);
    if (hit != m_nHighlighted) {
        m_nHighlighted = hit;
        Invalidate();
        CDARAToolbarButton* button = GetButton(hit);
        ShowCommandPrompt(button ? m_uiCmdID : (UINT)-1);
    }
    if (!m_bTracking) {
        TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, m_hWnd, 0};
        m_bTracking = ::TrackMouseEvent(&track);
    }
    CDARAPopupMenuBar::OnMouseMove(nFlags, point);
}

void CDARACalculator::OnMouseLeave()
{
    m_bTracking = FALSE;
    if (m_nHighlighted >= 0) {
        m_nHighlighted = -1;
        Invalidate();
    }
    ShowCommandPrompt((UINT)-1);
}

void CDARACalculator::OnLButtonDown(UINT, CPoint point)
{
    SetFocus();
    m_nPressed = HitTest(point);
    if (m_nPressed >= 0)
        Invalidate();
}

void CDARACalculator::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    OnLButtonDown(nFlags, point);
}

void CDARACalculator::OnLButtonUp(UINT, CPoint point)
{
    const int pressed = m_nPressed;
    m_nPressed = -1;
    if (pressed >= 0) {
        Invalidate();
        if (HitTest(point) == pressed)
            OnSendCommand(GetButton(pressed));
    }
}

BOOL CDARACalculator::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->hwnd == m_hWnd) {
        if (pMsg->message == WM_CHAR && ProcessCalcKey(static_cast<UINT>(pMsg->wParam), FALSE))
            return TRUE;
        if (pMsg->message == WM_KEYDOWN && ProcessCalcKey(static_cast<UINT>(pMsg->wParam), TRUE))
            return TRUE;
    }
    if (m_pParentEdit && !m_bStayOpen) {
        const UINT message = pMsg->message;
        BOOL close = message == WM_CONTEXTMENU || message == WM_SYSKEYDOWN;
        if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
            message == WM_NCLBUTTONDOWN || message == WM_NCRBUTTONDOWN) {
            CPoint point;
            ::GetCursorPos(&point);
            CRect window;
            GetWindowRect(&window);
            close = !window.PtInRect(point);
        }
        if (close) {
            ClosePopup();
            return TRUE;
        }
    }
    return CDARAPopupMenuBar::PreTranslateMessage(pMsg);
}

BOOL CDARACalculator::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

BOOL CDARACalculator::DrawButton(CDC* pDC, CRect rect, CDARACalculatorButton* pButton, int nState, int nCommand)
{
    return CDARAVisualManager::GetInstance()->OnDrawCalculatorButton(pDC, rect, pButton, nState, nCommand);
}

BOOL CDARACalculator::DrawDisplay(CDC* pDC, CRect rect, const CString& strText, BOOL bMem)
{
    return CDARAVisualManager::GetInstance()->OnDrawCalculatorDisplay(pDC, rect, strText, bMem);
}

void CDARACalculator::DrawItem(CDC* pDC, CDARAToolbarButton* pButton)
{
    if (auto* display = DYNAMIC_DOWNCAST(CDARACalculatorDisplay, pButton)) {
        if (!DrawDisplay(pDC, display->m_rect, display->m_strText, display->m_bMem))
            return;
        CRect text = display->m_rect;
        text.DeflateRect(4, 2);
        CRect mem = text;
        if (display->m_bMem)
            text.left += pDC->GetTextExtent(L"M").cx;
        pDC->SetTextColor(DARAGlobals().m_clrWindowText);
        pDC->DrawText(display->m_strText, &text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        if (display->m_bMem)
            pDC->DrawText(L"M", &mem, DT_SINGLELINE);
        return;
    }
    auto* button = DYNAMIC_DOWNCAST(CDARACalculatorButton, pButton);
    if (!button)
        return;
    int state = 0;
    int position = 0;
    for (POSITION pos = m_lstButtons.GetHeadPosition(); pos; ++position)
        if (m_lstButtons.GetNext(pos) == pButton)
            break;
    // While toolbars are customized the keys show no state.
    if (!s_bCustomizing) {
        if (position == m_nPressed)
            state = 1;
        else if (position == m_nHighlighted)
            state = 2;
    }
    if (!DrawButton(pDC, button->m_rect, button, state, button->m_nCommand))
        return;
    COLORREF color = RGB(255, 0, 0);
    if (button->m_nDigit >= 0 || button->m_nCommand == idCommandDot)
        color = RGB(0, 0, 255);
    else if (button->m_bIsUserCommand)
        color = RGB(255, 0, 255);
    pDC->SetTextColor(color);
    CRect rect = button->m_rect;
    pDC->DrawText(button->m_strText, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

LRESULT CDARACalculator::OnPrintClient(WPARAM wParam, LPARAM)
{
    CDC* pDC = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, DARAGlobals().m_clrBarFace);
    CFont* old = SelectLabelFont(pDC);
    pDC->SetBkMode(TRANSPARENT);
    for (POSITION pos = m_lstButtons.GetHeadPosition(); pos;)
        DrawItem(pDC, static_cast<CDARAToolbarButton*>(m_lstButtons.GetNext(pos)));
    pDC->SelectObject(old);
    return 0;
}

void CDARACalculator::OnPaint()
{
    CPaintDC paintDC(this);
    CDARABufferedDC buffered(&paintDC, this);
    OnPrintClient(reinterpret_cast<WPARAM>(buffered.GetDrawDC()->GetSafeHdc()), 0);
}
