/*
 * Runs a dialog whose look and extra input handling come from the companion object m_Impl. The
 * message handlers mostly ask m_Impl first and go on to CDialog when it gives no answer. Style and
 * glass settings made before the window exists are kept in m_Impl and applied in OnInitDialog,
 * once there are controls. OnEraseBkgnd paints in layers: a fill, then the bitmap, then the glass
 * strips. The resource scope lives from DoModal to PreInitDialog, and a bitmap the dialog owns is
 * freed in OnDestroy or, failing that, in the destructor.
 */
#include "officeui/controls/DARADialog.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAResourceScope.h"
#include "officeui/foundation/DARAVisualManager.h"

namespace {

// The number is assigned at run time, so it cannot be a compile-time constant; the message map
// refers to this variable instead.
const UINT kChangeVisualManager = ::RegisterWindowMessageW(L"VUZU_CHANGEVISUALMANAGER");

}  // namespace

IMPLEMENT_DYNAMIC(CDARADialog, CDialog)

BEGIN_MESSAGE_MAP(CDARADialog, CDialog)
    ON_WM_ACTIVATE()
    ON_WM_NCACTIVATE()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_WM_CTLCOLOR()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_SETTINGCHANGE()
    ON_WM_SIZE()
    ON_WM_NCPAINT()
    ON_WM_NCMOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDOWN()
    ON_WM_NCHITTEST()
    ON_WM_NCCALCSIZE()
    ON_WM_MOUSEMOVE()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_GETMINMAXINFO()
    ON_MESSAGE(WM_DWMCOMPOSITIONCHANGED, OnDWMCompositionChanged)
    ON_REGISTERED_MESSAGE(kChangeVisualManager, OnChangeVisualManager)
    ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()

CDARADialog::CDARADialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd), m_Impl(*this)
{
}

// Catches what the normal path has not released: the scope if PreInitDialog did not run, the
// bitmap if OnDestroy did not. Both of those reset their pointer or handle, so nothing is freed
// twice.
CDARADialog::~CDARADialog()
{
    delete m_pLocaRes;
    if (m_bAutoDestroyBmp && m_hBkgrBitmap)
        ::DeleteObject(m_hBkgrBitmap);
}

void CDARADialog::EnableVisualManagerStyle(BOOL bEnable, BOOL bNCArea, const CList<UINT, UINT>* plstNonSubclassedItems)
{
    m_Impl.EnableVisualManagerLook(bEnable, bEnable && bNCArea, plstNonSubclassedItems);
    if (bEnable && bNCArea)
        m_Impl.OnChangeVisualManager();
}

INT_PTR CDARADialog::DoModal()
{
    // Has to exist before the base class loads the dialog template, which happens inside
    // CDialog::DoModal.
    if (m_bIsLocal && !m_pLocaRes)
        m_pLocaRes = new CDARAResourceScope;
    return CDialog::DoModal();
}

void CDARADialog::PreInitDialog()
{
    // MFC calls this while handling WM_INITDIALOG, when the template is loaded and the controls
    // exist, so the scope is no longer needed. The null pointer lets a later DoModal create a new
    // one.
    delete m_pLocaRes;
    m_pLocaRes = nullptr;
    CDialog::PreInitDialog();
}

BOOL CDARADialog::OnInitDialog()
{
    // The base call comes first because its data exchange may attach the dialog's own control
    // objects. The look wraps only children that have no permanent object yet.
    CDialog::OnInitDialog();
    m_Impl.m_bHasBorder = (GetStyle() & WS_BORDER) != 0;
    if (m_Impl.m_bVisualManagerStyle)
        m_Impl.EnableVisualManagerLook(TRUE, m_Impl.m_bVisualManagerNCArea, nullptr);
    // An EnableAero call made before the window existed could only store the margins; this applies
    // them.
    if (m_Impl.HasAeroMargins()) {
        MARGINS margins = m_Impl.m_AeroMargins;
        m_Impl.EnableAero(margins);
    }
    return TRUE;
}

BOOL CDARADialog::PreTranslateMessage(MSG* pMsg)
{
    if (m_Impl.PreTranslateMessage(pMsg))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

BOOL CDARADialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (m_Impl.OnCommand(wParam, lParam))
        return TRUE;
    return CDialog::OnCommand(wParam, lParam);
}

void CDARADialog::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    m_Impl.OnActivate(nState, pWndOther);
    CDialog::OnActivate(nState, pWndOther, bMinimized);
}

BOOL CDARADialog::OnNcActivate(BOOL bActive)
{
    // The look takes bActive by reference and may change it, so the default procedure draws the
    // caption in the state the look decided on.
    m_Impl.OnNcActivate(bActive);
    return static_cast<BOOL>(DefWindowProc(WM_NCACTIVATE, bActive, 0));
}

void CDARADialog::DrawBackgroundBitmap(CDC* pDC, const CRect& client)
{
    const CSize size = m_sizeBkgrBitmap;
    // A zero size would also keep the tiling loops below from advancing.
    if (size.cx <= 0 || size.cy <= 0)
        return;
    auto draw = [&](int x, int y) {
        pDC->DrawState(CPoint(x, y), size, m_hBkgrBitmap, DSS_NORMAL);
    };
    switch (m_nBkgrLocation) {
    case BACKGR_TILE:
        // Tiles start at the top left and may run over the edge: a client 250 wide with a bitmap
        // 100 wide is drawn at 0, 100 and 200.
        for (int x = client.left; x < client.right; x += size.cx)
            for (int y = client.top; y < client.bottom; y += size.cy)
                draw(x, y);
        break;
    case BACKGR_TOPRIGHT:
        draw(client.right - size.cx, client.top);
        break;
    case BACKGR_BOTTOMLEFT:
        draw(client.left, client.bottom - size.cy);
        break;
    case BACKGR_BOTTOMRIGHT:
        draw(client.right - size.cx, client.bottom - size.cy);
        break;
    default:
        draw(client.left, client.top);
        break;
    }
}

BOOL CDARADialog::OnEraseBkgnd(CDC* pDC)
{
    const BOOL hasBrush = m_brBkgr.GetSafeHandle() != nullptr;
    if (!hasBrush && !m_hBkgrBitmap && !m_Impl.m_bVisualManagerStyle)
        return CDialog::OnEraseBkgnd(pDC);
    CRect client;
    GetClientRect(&client);
    // A tiled bitmap covers the whole client area, so the fill is skipped. Otherwise the brush
    // comes first, then the visual manager, and the default erase if the manager declines.
    if (m_nBkgrLocation != BACKGR_TILE || !m_hBkgrBitmap) {
        if (hasBrush)
            pDC->FillRect(&client, &m_brBkgr);
        else if (!m_Impl.m_bVisualManagerStyle ||
                 !CDARAVisualManager::GetInstance()->OnFillDialog(pDC, this, client))
            CDialog::OnEraseBkgnd(pDC);
    }
    if (m_hBkgrBitmap)
        DrawBackgroundBitmap(pDC, client);
    // Comes last, because the bitmap would otherwise cover the glass strips.
    m_Impl.ClearAeroAreas(pDC);
    return TRUE;
}

void CDARADialog::OnDestroy()
{
    if (m_bAutoDestroyBmp && m_hBkgrBitmap) {
        ::DeleteObject(m_hBkgrBitmap);
        m_hBkgrBitmap = nullptr;
    }
    // The child windows still exist during WM_DESTROY, so the look can detach its wrappers from
    // them here.
    m_Impl.OnDestroy();
    CDialog::OnDestroy();
}

HBRUSH CDARADialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (m_brBkgr.GetSafeHandle() || m_hBkgrBitmap || m_Impl.m_bVisualManagerStyle) {
        if (HBRUSH brush = m_Impl.OnCtlColor(pDC, pWnd, nCtlColor))
            return brush;
    }
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CDARADialog::OnSysColorChange()
{
    CDialog::OnSysColorChange();
    // The shared values are refreshed by the main window alone, not once per open dialog.
    if (AfxGetMainWnd() == this)
        DARAGlobals().UpdateSysColors();
}

void CDARADialog::OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
{
    CDialog::OnSettingChange(uFlags, lpszSection);
    if (AfxGetMainWnd() == this)
        DARAGlobals().UpdateWorkAreaAndTaskbar();
}

void CDARADialog::OnSize(UINT nType, int cx, int cy)
{
    LRESULT result = 0;
    // The look sees the message but its answer is not used: SizeNeedsDefault alone decides whether
    // the base class runs.
    CaptionAnswers(result);
    if (CDARADialogLook::SizeNeedsDefault(nType, m_bIsMinimized))
        CDialog::OnSize(nType, cx, cy);
}

LRESULT CDARADialog::OnChangeVisualManager(WPARAM, LPARAM)
{
    m_Impl.OnChangeVisualManager();
    return 0;
}

LRESULT CDARADialog::OnDWMCompositionChanged(WPARAM, LPARAM)
{
    m_Impl.OnDWMCompositionChanged();
    return 0;
}

LRESULT CDARADialog::OnSetText(WPARAM, LPARAM)
{
    // The default handling stores the new text first, so the look is told when it is already in
    // place.
    const LRESULT result = Default();
    m_Impl.OnSetText(result);
    return result;
}

// Takes the message from MFC's record of the one being dispatched on this thread, because the
// handlers receive their parameters already unpacked. It therefore works only inside a message
// handler; called from elsewhere it would pass on some other message.
BOOL CDARADialog::CaptionAnswers(LRESULT& result)
{
    const MSG& msg = AfxGetThreadState()->m_lastSentMsg;
    return m_Impl.HandleCaptionMessage(msg.message, msg.wParam, msg.lParam, result);
}

void CDARADialog::OnNcPaint()
{
    LRESULT result = 0;
    if (!CaptionAnswers(result))
        CDialog::OnNcPaint();
}

void CDARADialog::OnNcMouseMove(UINT nHitTest, CPoint point)
{
    LRESULT result = 0;
    if (!CaptionAnswers(result))
        CDialog::OnNcMouseMove(nHitTest, point);
}

void CDARADialog::OnLButtonUp(UINT nFlags, CPoint point)
{
    LRESULT result = 0;
    if (!CaptionAnswers(result))
        CDialog::OnLButtonUp(nFlags, point);
}

void CDARADialog::OnLButtonDown(UINT nFlags, CPoint point)
{
    LRESULT result = 0;
    if (!CaptionAnswers(result))
        CDialog::OnLButtonDown(nFlags, point);
}

LRESULT CDARADialog::OnNcHitTest(CPoint point)
{
    LRESULT result = 0;
    // Here the look's result matters, as it is the hit code; the void handlers around this one
    // drop it.
    if (CaptionAnswers(result))
        return result;
    return CDialog::OnNcHitTest(point);
}

void CDARADialog::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    LRESULT result = 0;
    if (!CaptionAnswers(result))
        CDialog::OnNcCalcSize(bCalcValidRects, lpncsp);
}

void CDARADialog::OnMouseMove(UINT nFlags, CPoint point)
{
    LRESULT result = 0;
    if (!CaptionAnswers(result))
        CDialog::OnMouseMove(nFlags, point);
}

void CDARADialog::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    LRESULT result = 0;
    if (!CaptionAnswers(result))
        CDialog::OnWindowPosChanged(lpwndpos);
}

void CDARADialog::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    LRESULT result = 0;
    if (!CaptionAnswers(result))
        CDialog::OnGetMinMaxInfo(lpMMI);
}
