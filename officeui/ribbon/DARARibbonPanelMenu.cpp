#include "officeui/ribbon/DARARibbonPanelMenu.h"

#include "officeui/foundation/DARABufferedDC.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/ribbon/DARARibbonBar.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CDARARibbonPanelMenuBar, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_KEYDOWN()
    ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CDARARibbonPanelMenu, CWnd)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDARARibbonPanelMenu* CDARARibbonPanelMenu::s_pActive = nullptr;

// ---- the bar ----

CDARARibbonPanelMenuBar::~CDARARibbonPanelMenuBar() = default;

void CDARARibbonPanelMenuBar::SetPanel(CDARARibbonPanel& source)
{
    m_pSource = &source;
    m_pPanel = std::make_unique<CDARARibbonPanel>();
    m_pPanel->CopyFrom(source);
    m_pPanel->m_pParentMenuBar = this;
    m_pPanel->m_arWidths.RemoveAll();
    for (int i = 0; i < m_pPanel->GetCount(); ++i)
        m_pPanel->GetElement(i)->SetParentMenu(this);
    m_pPanel->m_btnLaunch.SetParentMenu(this);
}

void CDARARibbonPanelMenuBar::SetElements(const CDARARibbonElementArray& arElements)
{
    m_pSource = nullptr;
    m_pPanel = std::make_unique<CDARARibbonPanel>();
    m_pPanel->m_bFloatyMode = TRUE;
    m_pPanel->m_pParentMenuBar = this;
    for (INT_PTR i = 0; i < arElements.GetSize(); ++i) {
        CDARABaseRibbonElement* element = arElements[i];
        auto* copy = static_cast<CDARABaseRibbonElement*>(element->GetRuntimeClass()->CreateObject());
        if (!copy)
            continue;
        copy->CopyFrom(*element);
        copy->SetOriginal(element);
        copy->SetParentMenu(this);
        if (!m_pPanel->Add(copy))
            delete copy;
        if (!m_pPanel->m_pParent)
            m_pPanel->m_pParent = element->m_pParent;
    }
}

CDARARibbonBar* CDARARibbonPanelMenuBar::GetRibbonBar() const
{
    if (!m_pSource) {
        // A floaty: the ribbon of the elements it copies.
        for (int i = 0; m_pPanel && i < m_pPanel->GetCount(); ++i)
            if (CDARABaseRibbonElement* original = m_pPanel->GetElement(i)->m_pOriginal)
                if (CDARARibbonBar* bar = original->GetTopLevelRibbonBar())
                    return bar;
        return nullptr;
    }
    CDARARibbonCategory* category = m_pSource->GetParentCategory();
    return category ? category->GetParentRibbonBar() : nullptr;
}

CDARARibbonPanelMenu* CDARARibbonPanelMenuBar::GetPopup() const
{
    return static_cast<CDARARibbonPanelMenu*>(GetSafeHwnd() ? GetParent() : nullptr);
}

CSize CDARARibbonPanelMenuBar::CalcSize()
{
    CDARARibbonBar* bar = GetRibbonBar();
    CWnd* measure = bar && bar->GetSafeHwnd() ? static_cast<CWnd*>(bar) : CWnd::GetDesktopWindow();
    CClientDC dc(measure);
    CFont* old = dc.SelectObject(bar ? bar->GetRibbonFont() : &DARAGlobals().m_fontRegular);
    CDARARibbonCategory* category = m_pSource ? m_pSource->GetParentCategory() : nullptr;
    if (m_pPanel->m_bFloatyMode) {
        // Compact elements in rows: the panel finds its own height.
        m_pPanel->Reposition(&dc, CRect(0, 0, m_nRowWidth, 32767));
        m_pPanel->OnAfterChangeRect(&dc);
        dc.SelectObject(old);
        return CSize(m_pPanel->m_nUsedWidth + 2 * m_pPanel->m_nXMargin, m_pPanel->m_rect.Height());
    }
    // The height the panel has on the ribbon: the tallest of its category.
    int height = m_pPanel->GetHeight(&dc);
    for (int i = 0; category && i < category->GetPanelCount(); ++i)
        height = std::max(height, category->GetPanel(i)->GetHeight(&dc));
    m_pPanel->RecalcWidths(&dc, height);
    const int widest = m_pPanel->m_arWidths.GetSize() ? m_pPanel->m_arWidths[0] : 0;
    m_pPanel->m_nCurrWidthIndex = 0;
    m_pPanel->m_bForceCollapse = FALSE;
    m_pPanel->Reposition(&dc, CRect(0, 0, widest + 2 * m_pPanel->m_nXMargin, height));
    m_pPanel->OnAfterChangeRect(&dc);
    dc.SelectObject(old);
    return m_pPanel->m_rect.Size();
}

CDARABaseRibbonElement* CDARARibbonPanelMenuBar::FindByOrigin(CDARABaseRibbonElement* pOriginal) const
{
    for (int i = 0; m_pPanel && i < m_pPanel->GetCount(); ++i)
        if (CDARABaseRibbonElement* found = m_pPanel->GetElement(i)->FindByOriginal(pOriginal))
            return found;
    return nullptr;
}

void CDARARibbonPanelMenuBar::OnClickButton(CDARARibbonButton* pButton, CPoint)
{
    // The popup goes first: the command may change the ribbon under it.
    CDARARibbonPanelMenu* popup = GetPopup();
    const BOOL hasCommand = pButton && DARAIsRibbonCommand(pButton->GetID());
    CDARABaseRibbonElement* root = pButton ? (pButton->m_pOriginal ? pButton->m_pOriginal : pButton) : nullptr;
    if (popup) {
        popup->OnCommandClicked();
        if (popup->ClosesOnCommand())
            popup->CloseMenu();
    }
    if (hasCommand && root)
        root->NotifyCommand(TRUE);
}

void CDARARibbonPanelMenuBar::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CDARABufferedDC buffered(&paint, client);
    CDC* pDC = buffered.GetDrawDC();
    pDC->FillRect(&client, &DARAGlobals().m_brBarFace);
    pDC->SetBkMode(TRANSPARENT);
    CDARARibbonBar* bar = GetRibbonBar();
    CFont* old = pDC->SelectObject(bar ? bar->GetRibbonFont() : &DARAGlobals().m_fontRegular);
    if (m_pPanel)
        m_pPanel->OnDraw(pDC);
    pDC->SelectObject(old);
}

void CDARARibbonPanelMenuBar::OnMouseMove(UINT, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    if (m_pPanel)
        m_pPanel->Highlight(client.PtInRect(point), point);
}

void CDARARibbonPanelMenuBar::OnLButtonDown(UINT, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point)) {
        // A click anywhere else ends the popup.
        if (CDARARibbonPanelMenu* popup = GetPopup())
            popup->CloseMenu();
        return;
    }
    if (m_pPanel) {
        m_pPanel->Highlight(TRUE, point);
        m_pPanel->MouseButtonDown(point);
    }
}

void CDARARibbonPanelMenuBar::OnLButtonUp(UINT, CPoint point)
{
    HWND self = m_hWnd;
    if (m_pPanel)
        m_pPanel->MouseButtonUp(point);
    // The click may have closed the popup and with it this window.
    CDARARibbonPanelMenu* popup = ::IsWindow(self) ? GetPopup() : nullptr;
    if (popup && popup->CapturesMouse() && ::GetCapture() != self)
        SetCapture();
}

void CDARARibbonPanelMenuBar::OnKeyDown(UINT nChar, UINT, UINT)
{
    if (nChar == VK_ESCAPE)
        if (CDARARibbonPanelMenu* popup = GetPopup())
            popup->CloseMenu();
}

void CDARARibbonPanelMenuBar::OnCaptureChanged(CWnd* pWnd)
{
    // Another window took the mouse: the popup is no longer in charge.
    if (pWnd && pWnd->GetSafeHwnd() != m_hWnd && !::IsChild(m_hWnd, pWnd->GetSafeHwnd()))
        if (CDARARibbonPanelMenu* popup = GetPopup())
            popup->PostMessage(WM_CLOSE);
}

// ---- the popup ----

CDARARibbonPanelMenu* CDARARibbonPanelMenu::ShowElements(CWnd* pOwner, CPoint ptScreen,
                                                         const CDARARibbonElementArray& arElements,
                                                         CDARARibbonButton* pButton, int nRowWidth)
{
    auto* popup = new CDARARibbonPanelMenu;
    popup->m_wndMenuBar.m_nRowWidth = nRowWidth;
    popup->m_wndMenuBar.SetElements(arElements);
    CDARARibbonPanel* panel = popup->m_wndMenuBar.GetPanel();
    if (panel)
        panel->m_bIsQATPopup = TRUE;
    if (!panel || panel->GetCount() == 0 || !popup->Create(pOwner, ptScreen, pButton)) {
        delete popup;
        return nullptr;
    }
    return popup;
}

BOOL CDARARibbonPanelMenu::Create(CWnd* pOwner, CPoint ptScreen, CDARARibbonButton* pButton)
{
    if (s_pActive)
        s_pActive->CloseMenu();
    const CSize size = m_wndMenuBar.CalcSize();
    CRect rect(ptScreen, CSize(size.cx + 2, size.cy + 2));
    MONITORINFO info{sizeof(info)};
    if (::GetMonitorInfoW(::MonitorFromPoint(ptScreen, MONITOR_DEFAULTTONEAREST), &info)) {
        const CRect work = info.rcWork;
        if (rect.right > work.right)
            rect.OffsetRect(work.right - rect.right, 0);
        if (rect.bottom > work.bottom)
            rect.OffsetRect(0, work.bottom - rect.bottom);
    }
    const CString className = AfxRegisterWndClass(CS_DROPSHADOW | CS_SAVEBITS, ::LoadCursorW(nullptr, IDC_ARROW),
                                                  (HBRUSH)(COLOR_BTNSHADOW + 1));
    if (!CreateEx(m_dwExStyle, className, L"", WS_POPUP, rect,
                  pOwner ? pOwner->GetTopLevelParent() : nullptr, 0))
        return FALSE;
    if (!m_wndMenuBar.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(1, 1, 1 + size.cx, 1 + size.cy), this, 1)) {
        DestroyWindow();
        return FALSE;
    }
    m_bAutoDelete = TRUE;
    m_pButton = pButton;
    if (pButton) {
        pButton->m_bIsDroppedDown = TRUE;
        if (auto* panelButton = DYNAMIC_DOWNCAST(CDARARibbonDefaultPanelButton, pButton))
            panelButton->m_pPopup = this;
        pButton->Redraw();
    }
    s_pActive = this;
    ShowWindow(SW_SHOWNOACTIVATE);
    if (CapturesMouse())
        m_wndMenuBar.SetCapture();
    return TRUE;
}

void CDARARibbonPanelMenu::CloseMenu()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

void CDARARibbonPanelMenu::OnDestroy()
{
    if (s_pActive == this)
        s_pActive = nullptr;
    if (m_pButton) {
        m_pButton->m_bIsDroppedDown = FALSE;
        m_pButton->m_bIsPressed = m_pButton->m_bIsHighlighted = FALSE;
        if (auto* panelButton = DYNAMIC_DOWNCAST(CDARARibbonDefaultPanelButton, m_pButton))
            panelButton->m_pPopup = nullptr;
        m_pButton->Redraw();
        m_pButton = nullptr;
    }
    if (::GetCapture() == m_wndMenuBar.GetSafeHwnd())
        ::ReleaseCapture();
    CWnd::OnDestroy();
}
