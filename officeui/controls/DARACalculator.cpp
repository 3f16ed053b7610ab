// CDARACalculator: buttons, layout, painting and the window's input.
#include "officeui/controls/DARACalculator.h"
#include "officeui/controls/DARAEdit.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"

#include <algorithm>

// Builds the calculator's bar of buttons, lays it out, paints it and routes mouse and keyboard
// input to it. The buttons are made in a fixed order, the display first, backspace second and the
// grid after them, and the layout and the display's refresh find them by those positions. Keys
// reach ProcessCalcKey through PreTranslateMessage, while mouse presses go through the toolbar's
// own handlers. A parent edit field turns the window into a popup: it holds the mouse capture,
// closes on a press outside unless told to stay open, and gives the focus back when destroyed.
IMPLEMENT_DYNCREATE(CDARACalculatorButton, CDARAToolbarButton)
IMPLEMENT_DYNCREATE(CDARACalculatorDisplay, CDARAToolbarButton)
IMPLEMENT_DYNCREATE(CDARACalculator, CDARAPopupMenuBar)

#ifndef AFX_IDS_IDLEMESSAGE
#define AFX_IDS_IDLEMESSAGE 0xE001
#endif

CDARACalculatorButton::CDARACalculatorButton(LPCTSTR lpszLabel, int nCommand, int nDigit, UINT uiKey, UINT uiKey2,
                                             BOOL bVirtualKey, BOOL bCtrl, CDARACalculator* pCalculator,
                                             BOOL bUserCommand)
    : m_nDigit(static_cast<short>(nDigit)), m_nCommand(nCommand), m_uiKey(uiKey), m_uiKey2(uiKey2),
      m_bIsVirtualKey(bVirtualKey), m_bIsCtrl(bCtrl), m_pCalculator(pCalculator), m_bIsUserCommand(bUserCommand)
{
    m_nID = CDARACalculator::kKeyId;
    m_strText = lpszLabel;
}

BEGIN_MESSAGE_MAP(CDARACalculator, CDARAPopupMenuBar)
    ON_WM_CREATE()
    ON_MESSAGE(WM_NCPAINT, OnNcPaint)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_MOUSELEAVE()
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

// Digits all share idCommandNone, so the digit is needed to tell them apart: (idCommandNone, 7)
// finds the "7" key, while idCommandNone with the default -1 finds nothing. The cast skips the
// display, which is not a calculator key.
CDARACalculatorButton* CDARACalculator::FindCommand(int nCommand, int nDigit) const
{
    for (int i = 0; i < GetCount(); ++i) {
        auto* button = DYNAMIC_DOWNCAST(CDARACalculatorButton, GetButton(i));
        if (button && button->m_nCommand == nCommand && button->m_nDigit == nDigit)
            return button;
    }
    return nullptr;
}

// Makes every button afresh, so pointers to earlier keys must not be kept across a call. The
// window need not exist for this; positions come later from AdjustLocations.
void CDARACalculator::RebuildButtons()
{
    RemoveAllButtons();
    // A button the bar refuses (its command forbidden) is not kept.
    auto add = [this](CDARAToolbarButton* button) {
        if (InsertButton(button) < 0)
            delete button;
    };
    auto* display = new CDARACalculatorDisplay;
    display->m_pCalculator = this;
    add(display);

    struct Key {
        LPCTSTR label;
        int command, digit;
        UINT key, key2;
        BOOL virtualKey, ctrl;
    };
    // The order is the layout: backspace stands beside the display, and the other 25 keys fill
    // five rows of five from left to right. The two flags keep equal codes apart: 'R' as a virtual
    // key with Ctrl is MR, while a typed 'R' or 'r' is 1/x.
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
    for (const Key& k : keys)
        add(new CDARACalculatorButton(k.label, k.command, k.digit, k.key, k.key2, k.virtualKey, k.ctrl, this));
    // A user key's command is idCommandUser plus its place in the list, so the first label sends
    // 100 and the second 101. Reordering the list therefore changes what each label sends.
    int n = 0;
    for (POSITION pos = m_lstAdditionalCommands.GetHeadPosition(); pos; ++n) {
        const CString label = m_lstAdditionalCommands.GetNext(pos);
        UINT key = 0;
        const int amp = label.Find(L'&');
        // The character after the ampersand, in upper case, becomes the key: "&Tax" gives 'T'. A
        // label without an ampersand, or with one only at its end, keeps key 0.
        if (amp >= 0 && amp < label.GetLength() - 1)
            key = static_cast<UINT>(reinterpret_cast<UINT_PTR>(::CharUpperW(reinterpret_cast<LPWSTR>(static_cast<UINT_PTR>(label[amp + 1])))));
        add(new CDARACalculatorButton(label, idCommandUser + n, -1, key, 0, FALSE, FALSE, this, TRUE));
    }
    m_nColumns = 5;
    // The count includes the display and backspace, which take no grid cell; adding a half after
    // the division makes up for them and rounds up to whole rows. One extra command gives 28
    // buttons, 6.1, so 6 rows; five give 32, 6.9, still 6; a sixth gives 33, 7.1, so 7.
    m_nRows = m_lstAdditionalCommands.IsEmpty() ? 5 : static_cast<int>(GetCount() * 0.2 + 0.5);
    // The new display button starts with the text "0", so the current value has to be written into
    // it again.
    UpdateDisplay();
}

// The font the toolbars write their labels in.
CFont* CDARACalculator::SelectLabelFont(CDC* pDC) const
{
    // Returns the font that was selected before; the caller must select it back before the device
    // context goes away.
    return pDC->SelectObject(&DARAGlobals().m_fontRegular);
}

void CDARACalculator::AdjustLocations()
{
    // Buttons 0 and 1 are used below without a check, so both must exist.
    if (!GetSafeHwnd() || GetCount() < 2)
        return;
    CRect client;
    GetClientRect(&client);
    // A window under 150 pixels in either direction gets the narrow margin. The margin is stored
    // because CalcSize uses it too.
    const int m = (client.Width() < 150 || client.Height() < 150) ? 1 : 3;
    m_nHorzMargin = m_nVertMargin = m;
    client.DeflateRect(m, m);
    // The 25-pixel minimum wins over fitting, so in a very narrow window the last columns run past
    // the right edge.
    const int w = std::max<int>(25, client.Width() / m_nColumns);

    CClientDC dc(this);
    CFont* old = SelectLabelFont(&dc);
    TEXTMETRIC tm = {};
    dc.GetTextMetrics(&tm);
    dc.SelectObject(old);

    CRect row(client.left, client.top, client.right, client.top + tm.tmHeight + 4 * m + 2);
    row.DeflateRect(m, m);
    CDARAToolbarButton* display = GetButton(0);
    CDARAToolbarButton* back = GetButton(1);
    // Only a first placing: the loop below moves backspace and the display's right edge once a
    // full row shows where the last column really lies.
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
        // Rounding the cell width down leaves spare pixels at the right. In a client area 200 wide
        // the margin is 3 and cells are 38, so backspace first spans 159 to 191; the fifth key
        // spans 158 to 190, backspace takes those edges, and the display ends at 152.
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
    UpdateTooltips();
}

// Sizes all cells for the largest label, with a floor of 25 pixels plus margins. With a widest
// label of 30 by 13 and margins of 3, a cell is 44 by 31, and five columns need 226 pixels with
// the outer margins. The screen's device context is used, so no window is needed.
CSize CDARACalculator::CalcSize() const
{
    if (GetCount() == 0)
        return CSize(0, 0);
    CWindowDC dc(nullptr);
    CFont* old = SelectLabelFont(&dc);
    CSize widest(0, 0);
    for (int i = 0; i < GetCount(); ++i) {
        if (auto* button = DYNAMIC_DOWNCAST(CDARACalculatorButton, GetButton(i))) {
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
    // The text must be formed, and the error flag settled, before the display is refreshed from
    // them.
    FormatValue();
    UpdateDisplay();
}

void CDARACalculator::SetAdditionalCommands(const CStringList& lstCommands)
{
    m_lstAdditionalCommands.RemoveAll();
    for (POSITION pos = lstCommands.GetHeadPosition(); pos;)
        m_lstAdditionalCommands.AddTail(lstCommands.GetNext(pos));
    // Before the window exists the labels are only stored; OnCreate makes their keys.
    if (GetSafeHwnd()) {
        RebuildButtons();
        AdjustLocations();
        RedrawWindow();
    }
}

void CDARACalculator::UpdateDisplay()
{
    if (auto* display = DYNAMIC_DOWNCAST(CDARACalculatorDisplay, GetButton(0))) {
        display->m_strText = GetDisplayText();
        display->m_bMem = IsMemoryShown();
        // RDW_UPDATENOW paints the display at once instead of waiting for the next WM_PAINT.
        if (GetSafeHwnd())
            RedrawWindow(&display->m_rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

void CDARACalculator::ClosePopup()
{
    // The popup is the parent window. The message is posted, not sent, so the window is not
    // destroyed while PreTranslateMessage is still running in it.
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_CLOSE);
}

void CDARACalculator::ShowCommandPrompt(UINT uiCmd)
{
    // Every key of the calculator prompts with the calculator's own id.
    const UINT prompt = uiCmd == (UINT)-1 || m_uiCmdID == (UINT)-1 ? AFX_IDS_IDLEMESSAGE : m_uiCmdID;
    if (CWnd* owner = GetOwner())
        owner->SendMessage(WM_SETMESSAGESTRING, prompt);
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
    if (!Create(pParentWnd, WS_CHILD | WS_VISIBLE | 0x2000, nID))
        return FALSE;
    m_dwStyle &= ~(CBRS_BORDER_ANY | CBRS_GRIPPER);
    SetWindowPos(&CWnd::wndTop, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOACTIVATE);
    SetOwner(pParentWnd);
    m_uiCmdID = nID;
    // A control's commands go to its owner, not through the frame.
    m_bCommandsToFrame = FALSE;
    SetControlVisualMode(pParentWnd);
    AdjustLocations();
    return TRUE;
}

BOOL CDARACalculator::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    m_rectDisplay.SetRectEmpty();
    return CDARAPopupMenuBar::Create(pParentWnd, dwStyle, nID);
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
        // The capture is released only if it is still this window's; another window may have taken
        // it meanwhile.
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

void CDARACalculator::OnMouseMove(UINT nFlags, CPoint point)
{
    // Calls the toolbar's handler directly, passing over the popup menu bar's, as the press,
    // double-click and release handlers below also do.
    CDARAToolBar::OnMouseMove(nFlags, point);
}

void CDARACalculator::OnMouseLeave()
{
    if (!m_pParentEdit) {
        CDARAToolBar::OnMouseLeave();
        return;
    }
    m_bLeaveTracked = FALSE;
    m_ptMouseLast = CPoint(-1, -1);
    if (!s_bCustomizing && GetDroppedDownMenu())
        return;
    // The index is kept because SetHot(-1) clears it, and the old button still has to be repainted
    // without its highlight.
    const int hot = m_nHotIndex;
    if (hot >= 0) {
        SetHot(-1);
        InvalidateButton(hot);
        UpdateWindow();
    }
    if (CWnd* owner = GetOwner())
        owner->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
}

void CDARACalculator::OnLButtonDown(UINT nFlags, CPoint point)
{
    // PreTranslateMessage takes calculator keys only from messages addressed to this window, so it
    // needs the focus for typing to work.
    SetFocus();
    CDARAToolBar::OnLButtonDown(nFlags, point);
}

void CDARACalculator::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CDARAToolBar::OnLButtonDblClk(nFlags, point);
}

void CDARACalculator::OnLButtonUp(UINT nFlags, CPoint point)
{
    // The release may run a command that destroys the window, so the handle is copied first and
    // tested with IsWindow before any member is read.
    const HWND self = m_hWnd;
    CDARAToolBar::OnLButtonUp(nFlags, point);
    // The bar lets the mouse go after a press; a popup calculator keeps it,
    // so that a press elsewhere still reaches it and closes the popup.
    if (::IsWindow(self) && m_pParentEdit && ::GetCapture() != self)
        SetCapture();
}

BOOL CDARACalculator::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->hwnd == m_hWnd) {
        // Characters and virtual keys are matched separately because their codes overlap: 0x2E is
        // '.' as a character but VK_DELETE, the CE key, as a virtual key.
        if (pMsg->message == WM_CHAR && ProcessCalcKey(static_cast<UINT>(pMsg->wParam), FALSE))
            return TRUE;
        // A key press handled here is never translated, so it produces no WM_CHAR that could press
        // a second button.
        if (pMsg->message == WM_KEYDOWN && ProcessCalcKey(static_cast<UINT>(pMsg->wParam), TRUE))
            return TRUE;
    }
    if (m_pParentEdit && !m_bStayOpen) {
        const UINT message = pMsg->message;
        BOOL close = message == WM_CONTEXTMENU || message == WM_SYSKEYDOWN;
        const BOOL clientPress = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
        const BOOL framePress =
            message == WM_NCLBUTTONDOWN || message == WM_NCRBUTTONDOWN || message == WM_NCMBUTTONDOWN;
        // The casts to short keep coordinates left of or above the origin negative: a low word of
        // 0xFFF6 is -10, not 65526.
        if (clientPress || framePress) {
            // Where the press was, in this window's client coordinates (the
            // calculator holds the mouse, so a press anywhere comes here).
            CPoint point(static_cast<short>(LOWORD(pMsg->lParam)), static_cast<short>(HIWORD(pMsg->lParam)));
            // Frame presses carry screen coordinates and client presses those of the window
            // addressed, so each needs its own conversion; a press addressed to the calculator
            // itself needs none.
            if (framePress)
                ScreenToClient(&point);
            else if (pMsg->hwnd != m_hWnd)
                ::MapWindowPoints(pMsg->hwnd, m_hWnd, &point, 1);
            CRect client;
            GetClientRect(&client);
            close = !client.PtInRect(point);
        }
        // The message that closes the popup is swallowed, so the same press does not also act
        // elsewhere.
        if (close) {
            ClosePopup();
            return TRUE;
        }
    }
    return CDARAPopupMenuBar::PreTranslateMessage(pMsg);
}

BOOL CDARACalculator::DrawButton(CDC* pDC, CRect rect, CDARACalculatorButton* pButton, int nState, int nCommand)
{
    return CDARAVisualManager::GetInstance()->OnDrawCalculatorButton(pDC, rect, pButton, nState, nCommand);
}

BOOL CDARACalculator::DrawDisplay(CDC* pDC, CRect rect, const CString& strText, BOOL bMem)
{
    return CDARAVisualManager::GetInstance()->OnDrawCalculatorDisplay(pDC, rect, strText, bMem);
}

void CDARACalculatorDisplay::OnDraw(CDC* pDC, const CRect& rect, CDARAImageStrip*, BOOL, BOOL, BOOL, BOOL, BOOL)
{
    // A FALSE from DrawDisplay means that no text is to be drawn over the face.
    if (!m_pCalculator || !m_pCalculator->DrawDisplay(pDC, rect, m_strText, m_bMem))
        return;
    CRect text = rect;
    text.DeflateRect(4, 2);
    // Copied before the left edge moves, so the M stands at the far left and the number's area
    // starts after it. With an M 10 wide in a display from 0 to 100, the number gets 14 to 96.
    CRect mem = text;
    if (m_bMem)
        text.left += pDC->GetTextExtent(L"M").cx;
    pDC->SetTextColor(DARAGlobals().m_clrWindowText);
    pDC->DrawText(m_strText, &text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    if (m_bMem)
        pDC->DrawText(L"M", &mem, DT_SINGLELINE);
}

void CDARACalculatorButton::OnDraw(CDC* pDC, const CRect& rect, CDARAImageStrip*, BOOL, BOOL bCustomizeMode,
                                   BOOL bHighlight, BOOL, BOOL)
{
    if (!m_pCalculator)
        return;
    // While toolbars are customized the keys show no state.
    int state = 0;
    // State 1 is pressed or checked and 2 is highlighted; pressed wins when both hold.
    if (!bCustomizeMode && !CDARAToolBar::s_bCustomizing) {
        if (m_nStyle & DARA_TBBS_CHECKED_OR_PRESSED)
            state = 1;
        else if (bHighlight)
            state = 2;
    }
    if (!m_pCalculator->DrawButton(pDC, rect, this, state, m_nCommand))
        return;
    // Red is for operations, blue for digits and the decimal point, magenta for user commands. The
    // point is tested by command because its digit is -1.
    COLORREF color = RGB(255, 0, 0);
    if (m_nDigit >= 0 || m_nCommand == CDARACalculator::idCommandDot)
        color = RGB(0, 0, 255);
    else if (m_bIsUserCommand)
        color = RGB(255, 0, 255);
    pDC->SetTextColor(color);
    CRect label = rect;
    // DrawText treats an ampersand as a prefix, so "&Tax" shows as Tax with the T underlined,
    // matching the key that presses it.
    pDC->DrawText(m_strText, &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
