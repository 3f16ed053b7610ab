/*
 * Runs an edit control with an optional browse button that lies in the non-client area at its
 * right end. RecalcBrowseLayout sets the button width, OnNcCalcSize cuts that width from the
 * client area, and OnNcPaint draws the button and stores its rectangle in client coordinates for
 * hit testing. Hovering takes the capture, so press and release arrive as client messages, and a
 * release over the button runs DoBrowse. DoBrowse opens a calculator, a file dialog or a folder
 * browser; a picked path goes back through SetTextAndNotify. On glass the text is drawn through a
 * buffer.
 */
#include "officeui/controls/DARAEdit.h"

#include "officeui/controls/DARACalculatorPopup.h"

#include "officeui/controls/DARAShellHelper.h"
#include "officeui/controls/DARAWnd.h"
#include "officeui/foundation/DARABufferedDC.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAResourceScope.h"
#include "officeui/foundation/DARAVisualManager.h"

#include "classlib/LayerResources.h"

#include <cstdio>

IMPLEMENT_DYNAMIC(CDARAEdit, CEdit)


namespace {


// The library's browse pictures: folder, file and calculator, 16 x 16 on
// magenta.
const UINT kBrowseImagesHighColor = 17049;
const UINT kBrowseImagesLowColor = 17032;
const UINT kIdsInvalidFileName = 61696;

UINT ImageListColorFlag(int bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 4: return ILC_COLOR4;
    case 8: return ILC_COLOR8;
    case 16: return ILC_COLOR16;
    case 24: return ILC_COLOR24;
    default: return ILC_COLOR32;
    }
}

}  // namespace

BOOL DARAAllowsHighColorImages()
{
    // The global switch m_bUse32BitImages must be on as well; with it, a 16-bit screen passes and
    // an 8-bit one does not.
    const CDARAGlobals& g = DARAGlobals();
    return g.m_bUse32BitImages && g.m_nBitsPerPixel >= 16 && !g.m_bIsBlackHighContrast && !g.m_bIsWhiteHighContrast;
}

BEGIN_MESSAGE_MAP(CDARAEdit, CEdit)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_CANCELMODE()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_NCHITTEST()
    ON_WM_NCMOUSEMOVE()
    ON_WM_NCLBUTTONDBLCLK()
    ON_WM_PAINT()
    ON_CONTROL_REFLECT_EX(EN_CHANGE, OnChange)
    ON_REGISTERED_MESSAGE(VUZU_ONSETCONTROLVMMODE, OnSetControlVMMode)
    ON_REGISTERED_MESSAGE(VUZU_ONSETCONTROLAERO, OnSetControlAero)
END_MESSAGE_MAP()

LRESULT CDARAEdit::OnSetControlVMMode(WPARAM wParam, LPARAM)
{
    m_bControlVMMode = static_cast<BOOL>(wParam);
    return 0;
}

LRESULT CDARAEdit::OnSetControlAero(WPARAM wParam, LPARAM)
{
    m_bControlAero = static_cast<BOOL>(wParam);
    return 0;
}

// ---------------------------------------------------------------- set-up

void CDARAEdit::ShowBrowseButton(BOOL bEnable, LPCTSTR lpszLabel)
{
    m_nBrowseMode = bEnable ? BrowseCustom : BrowseNone;
    m_strBrowseCaption = lpszLabel ? lpszLabel : L"";
    m_BrowseImages.DeleteImageList();
    m_sizeBrowseImage = CSize(0, 0);
    RecalcBrowseLayout();
}

void CDARAEdit::ShowCalculatorButton(const CStringList* pAdditionalCommands)
{
    m_nBrowseMode = BrowseCalculator;
    // A second call replaces the extra commands instead of adding to them. AddTail copies the
    // strings, so the caller's list need not outlive this call.
    m_lstExtraCommands.RemoveAll();
    if (pAdditionalCommands)
        m_lstExtraCommands.AddTail(const_cast<CStringList*>(pAdditionalCommands));

    m_BrowseImages.DeleteImageList();
    CDARAResourceScope scope;
    const UINT id = DARAAllowsHighColorImages() ? kBrowseImagesHighColor : kBrowseImagesLowColor;
    HBITMAP bitmap = static_cast<HBITMAP>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0,
                                                        0, LR_CREATEDIBSECTION));
    // If the bitmap did not load, info stays zero, the colour flag falls to ILC_COLOR32 and the
    // image list is created empty.
    BITMAP info{};
    if (bitmap)
        ::GetObjectW(bitmap, sizeof(info), &info);
    m_BrowseImages.Create(16, 16, ImageListColorFlag(info.bmBitsPixel) | ILC_MASK, 0, 0);
    if (bitmap) {
        ::ImageList_AddMasked(m_BrowseImages.GetSafeHandle(), bitmap, RGB(255, 0, 255));
        ::DeleteObject(bitmap);
    }
    m_bLibraryImages = TRUE;
    m_sizeBrowseImage = CSize(16, 16);
    RecalcBrowseLayout();
}

void CDARAEdit::RecalcBrowseLayout()
{
    // A 16-pixel picture gives 16 + 8 = 24; with no picture the minimum of 20 holds. The width
    // must be set before SetWindowPos, because SWP_FRAMECHANGED sends WM_NCCALCSIZE at once and
    // OnNcCalcSize reads it.
    m_nBrowseWidth = std::max<int>(20, m_sizeBrowseImage.cx + 8);
    if (!::IsWindow(m_hWnd)) {
        m_rectBrowseButton.SetRectEmpty();
        return;
    }
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    if (m_nBrowseMode == BrowseNone) {
        m_rectBrowseButton.SetRectEmpty();
        return;
    }
    CRect window;
    GetWindowRect(&window);
    m_rectBrowseButton = window;
    m_rectBrowseButton.left = window.right - m_nBrowseWidth;
    ScreenToClient(&m_rectBrowseButton);
}

// ---------------------------------------------------------------- notifications

void CDARAEdit::NotifyTextChanged()
{
    CWnd* owner = GetOwner();
    if (!owner || !owner->GetSafeHwnd())
        return;
    const int id = GetDlgCtrlID();
    // Posted, not sent, so the owner reacts only after the current handler has returned.
    owner->PostMessage(WM_COMMAND, MAKEWPARAM(id, EN_CHANGE), reinterpret_cast<LPARAM>(m_hWnd));
    owner->PostMessage(WM_COMMAND, MAKEWPARAM(id, EN_UPDATE), reinterpret_cast<LPARAM>(m_hWnd));
}

BOOL CDARAEdit::AcceptsCalculatorChar(UINT nChar) const
{
    // Control characters such as backspace pass, so editing keys keep working.
    if (!::iswprint(static_cast<wint_t>(nChar)))
        return TRUE;
    if (nChar >= L'0' && nChar <= L'9')
        return TRUE;
    CString text;
    if (::IsWindow(m_hWnd))
        GetWindowText(text);
    // Point and comma count as the same separator: after "1.5" neither is accepted again.
    if (nChar == L'.' || nChar == L',')
        return text.FindOneOf(L".,") < 0;
    // One minus sign at most, and only with the caret or the selection's start at position 0.
    if (nChar == L'-') {
        int start = 0, end = 0;
        if (::IsWindow(m_hWnd))
            GetSel(start, end);
        return text.Find(L'-') < 0 && start == 0;
    }
    return FALSE;
}

BOOL CDARAEdit::OnBadFileName(CString& strFileName)
{
    const CString invalid = AfxLoadFrameworkString(kIdsInvalidFileName);
    CString message;
    message.Format(L"%s\r\n%s", static_cast<LPCWSTR>(strFileName), static_cast<LPCWSTR>(invalid));
    AfxMessageBox(message, MB_ICONEXCLAMATION);
    // FALSE makes DoBrowse give up and return to the edit. An override may return TRUE to go on,
    // and a name it changed through the reference is the one the dialog then gets.
    return FALSE;
}

void CDARAEdit::SetTextAndNotify(const CString& strText)
{
    SetWindowText(strText);
    // The modify flag is raised after the text is set, so that a picked path counts as an edit
    // just as typing does.
    SendMessage(EM_SETMODIFY, TRUE);
    NotifyTextChanged();
}

// ---------------------------------------------------------------- browsing

void CDARAEdit::DoBrowse()
{
    switch (m_nBrowseMode) {
    case BrowseCalculator: {
        // With the popup already open, the button closes it, so repeated clicks toggle the
        // calculator.
        if (m_pCalculatorPopup) {
            if (::IsWindow(m_pCalculatorPopup->GetSafeHwnd()))
                m_pCalculatorPopup->SendMessage(WM_CLOSE);
            m_pCalculatorPopup = nullptr;
            break;
        }
        CString text;
        GetWindowText(text);
        // swscanf expects a point in the default C locale, so "1,5" becomes "1.5" and reads as
        // 1.5. Empty or unreadable text starts the calculator at 0.
        text.Replace(L',', L'.');
        double value = 0;
        if (text.IsEmpty() || swscanf(text, L"%lf", &value) != 1)
            value = 0;
        m_pCalculatorPopup = OpenCalculatorPopup(value);
        break;
    }
    case BrowseFile: {
        CString text;
        GetWindowText(text);
        if (!text.IsEmpty()) {
            // A text that names only a folder, such as "C:\Docs\", has no file name part and is
            // emptied, so the dialog opens without a preset name.
            wchar_t drive[_MAX_DRIVE], dir[_MAX_DIR], name[_MAX_FNAME], ext[_MAX_EXT];
            _wsplitpath_s(text, drive, dir, name, ext);
            CString fileName(name);
            fileName.Trim();
            if (fileName.IsEmpty())
                text.Empty();
        }
        if (text.FindOneOf(L"*?<>|") >= 0 && !OnBadFileName(text)) {
            SetFocus();
            return;
        }
        CFileDialog dialog(TRUE, m_strDefaultExt.IsEmpty() ? nullptr : static_cast<LPCWSTR>(m_strDefaultExt),
                           text.IsEmpty() ? nullptr : static_cast<LPCWSTR>(text), 0,
                           m_strFilter.IsEmpty() ? nullptr : static_cast<LPCWSTR>(m_strFilter), nullptr);
        if (dialog.DoModal() == IDOK) {
            const CString path = dialog.GetPathName();
            if (path != text)
                SetTextAndNotify(path);
        }
        if (CWnd* parent = GetParent())
            parent->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME);
        break;
    }
    case BrowseFolder: {
        if (!g_pDARAShellHelper)
            break;
        CString text, folder;
        GetWindowText(text);
        if (g_pDARAShellHelper->BrowseForFolder(folder, this, text, nullptr, BIF_RETURNONLYFSDIRS) && folder != text)
            SetTextAndNotify(folder);
        break;
    }
    default: break;
    }
    // An open calculator popup keeps the focus; in the other cases it returns to the edit. In
    // custom mode this is the only effect of the base version, and a derived class supplies the
    // action.
    if (!m_pCalculatorPopup)
        SetFocus();
}

CDARACalculatorPopup* CDARAEdit::OpenCalculatorPopup(double dblValue)
{
    // The popup deletes itself with its window, also when its creation fails.
    auto* popup = new CDARACalculatorPopup(dblValue, GetDlgCtrlID(), this);
    if (!m_lstExtraCommands.IsEmpty())
        popup->GetCalculator().SetAdditionalCommands(m_lstExtraCommands);
    CRect rect;
    GetWindowRect(&rect);
    // Stored before Create because a popup that is destroyed calls OnCalculatorClosed, which must
    // find the pointer to clear. After a failed Create the popup has deleted itself and must not
    // be touched; DoBrowse then stores the returned null.
    m_pCalculatorPopup = popup;
    if (!popup->Create(this, rect.left, rect.bottom, nullptr, TRUE, TRUE))
        return nullptr;
    popup->GetCalculator().SetFocus();
    popup->FitShadowToParent();
    return popup;
}

// ---------------------------------------------------------------- non-client button

void CDARAEdit::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    // The default handling turns rgrc[0] from the window rectangle into the client rectangle, so
    // the button's width has to come off afterwards. When bCalcValidRects is FALSE the message
    // carries just one RECT, which lies where rgrc[0] does, so no other member may be used here.
    Default();
    (void)bCalcValidRects;
    if (m_nBrowseMode != BrowseNone && lpncsp)
        lpncsp->rgrc[0].right -= m_nBrowseWidth;
}

LRESULT CDARAEdit::OnNcHitTest(CPoint point)
{
    if (m_nBrowseMode != BrowseNone) {
        CPoint client = point;
        ScreenToClient(&client);
        // The rectangle is in client coordinates although it lies to the right of the client area.
        // HTCAPTION makes pointer moves over it arrive as WM_NCMOUSEMOVE, where the hover state
        // starts.
        if (m_rectBrowseButton.PtInRect(client))
            return HTCAPTION;
    }
    return Default();
}

void CDARAEdit::DrawBrowseButton(CDC* pDC, CRect rect, BOOL bPressed, BOOL bHighlighted)
{
    // Pressed wins over highlighted: 0 is normal, 1 pressed, 2 highlighted.
    const int state = bPressed ? 1 : (bHighlighted ? 2 : 0);
    // The look draws the face and may set the colour of what lies on it.
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    const COLORREF oldText = pDC->SetTextColor(DARAGlobals().m_clrButtonText);
    const BOOL drawContent = vm->OnDrawBrowseButton(pDC, rect, this, state, 0);
    // The colour is read back before the old one is restored, so a change made by the look reaches
    // the caption below while the DC leaves this step unchanged.
    const COLORREF text = pDC->GetTextColor();
    pDC->SetTextColor(oldText);
    if (!drawContent)
        return;
    if (m_BrowseImages.GetSafeHandle()) {
        const int index = !m_bLibraryImages ? 0 : (m_nBrowseMode == BrowseCalculator ? 2 : (m_nBrowseMode == BrowseFile ? 1 : 0));
        // Centres the picture: in a 24 x 20 button a 16 x 16 picture starts 4 to the right and 2
        // down.
        CPoint pt(rect.left + (rect.Width() - m_sizeBrowseImage.cx) / 2,
                  rect.top + (rect.Height() - m_sizeBrowseImage.cy) / 2);
        if (bPressed && vm->OffsetsPressedImage())
            pt.Offset(1, 1);
        ::ImageList_Draw(m_BrowseImages.GetSafeHandle(), index, pDC->GetSafeHdc(), pt.x, pt.y, ILD_NORMAL);
    } else if (!m_strBrowseCaption.IsEmpty()) {
        const int oldMode = pDC->SetBkMode(TRANSPARENT);
        const COLORREF oldCaptionText = pDC->SetTextColor(text);
        HGDIOBJ oldFont = ::SelectObject(pDC->GetSafeHdc(), ::GetStockObject(DEFAULT_GUI_FONT));
        CRect rectText = rect;
        // The two steps together raise the text: in a button 20 high the rectangle runs from 0 to
        // 16, so its middle is at 8 instead of 10.
        rectText.DeflateRect(1, 2);
        rectText.OffsetRect(0, -2);
        if (bPressed)
            rectText.OffsetRect(1, 1);
        pDC->DrawText(m_strBrowseCaption, &rectText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        ::SelectObject(pDC->GetSafeHdc(), oldFont);
        pDC->SetTextColor(oldCaptionText);
        pDC->SetBkMode(oldMode);
    }
}

void CDARAEdit::OnNcPaint()
{
    const DWORD style = GetStyle();
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    // With scroll bars the default painting must run, since it draws them too; the look's border
    // replaces it only for a control without them.
    if ((style & (WS_VSCROLL | WS_HSCROLL)) || (!m_bControlVMMode && !m_bControlAero)) {
        Default();
    } else {
        CDARAPainterSwitchScope scope(m_bControlAero);
        vm->OnDrawWindowBorder(this);
    }
    if (style & WS_BORDER)
        vm->OnDrawWindowBorder(this);
    if (m_nBrowseMode == BrowseNone)
        return;

    // A window DC has its origin at the window's corner, not the client area's, hence the
    // subtraction of the window position below.
    CWindowDC dc(this);
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    ClientToScreen(&client);
    // The button starts at the client area's right edge, in window coordinates.
    CRect button(client.right - window.left, client.top - window.top, client.right - window.left + m_nBrowseWidth,
                 client.bottom - window.top);
    ::IntersectClipRect(dc.GetSafeHdc(), button.left, button.top, button.right, button.bottom);
    DrawBrowseButton(&dc, button, m_bBrowsePressed, m_bBrowseHot);
    ::SelectClipRgn(dc.GetSafeHdc(), nullptr);
    // Moves the rectangle from window to client coordinates. With the client area 2 inside the
    // window, a button at 176 to 200 is stored as 174 to 198. This also keeps the hit area right
    // after a resize, as no size handler recomputes it.
    button.OffsetRect(window.left - client.left, window.top - client.top);
    m_rectBrowseButton = button;
}

void CDARAEdit::RedrawBrowseButton()
{
    // RDW_FRAME is needed to get a WM_NCPAINT; invalidating the client area alone would not redraw
    // the button.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

void CDARAEdit::OnNcMouseMove(UINT, CPoint point)
{
    if (!m_bBrowseCapture && m_nBrowseMode != BrowseNone) {
        CPoint client = point;
        ScreenToClient(&client);
        if (m_rectBrowseButton.PtInRect(client) && !m_bBrowseHot) {
            // Under capture the mouse messages come as client messages, so OnMouseMove notices the
            // pointer leaving and OnLButtonDown gets the press.
            SetCapture();
            m_bBrowseHot = TRUE;
            RedrawBrowseButton();
        }
    }
    Default();
}

void CDARAEdit::OnMouseMove(UINT, CPoint point)
{
    if (m_bBrowseCapture) {
        // During a press the button looks pressed only while the pointer is over it. The move is
        // not passed on, so the edit does not select text while the button is held.
        const BOOL inside = m_rectBrowseButton.PtInRect(point);
        if (inside != m_bBrowsePressed) {
            m_bBrowsePressed = inside;
            RedrawBrowseButton();
        }
        return;
    }
    if (m_bBrowseHot && !m_rectBrowseButton.PtInRect(point)) {
        m_bBrowseHot = FALSE;
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        RedrawBrowseButton();
    }
    Default();
}

void CDARAEdit::OnLButtonDown(UINT, CPoint point)
{
    if (m_nBrowseMode != BrowseNone && m_rectBrowseButton.PtInRect(point)) {
        SetFocus();
        m_bBrowsePressed = TRUE;
        m_bBrowseCapture = TRUE;
        SetCapture();
        RedrawBrowseButton();
        return;
    }
    Default();
}

void CDARAEdit::OnLButtonUp(UINT, CPoint point)
{
    if (!m_bBrowseCapture) {
        Default();
        return;
    }
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    // The state is cleared and redrawn before DoBrowse, which may stay in a modal dialog for a
    // long time. A release outside the button drops the click.
    m_bBrowsePressed = m_bBrowseHot = m_bBrowseCapture = FALSE;
    RedrawBrowseButton();
    if (m_rectBrowseButton.PtInRect(point))
        DoBrowse();
}

void CDARAEdit::OnCancelMode()
{
    Default();
    if (IsWindowEnabled())
        ::ReleaseCapture();
    // A press cut short here never reaches DoBrowse: with m_bBrowseCapture clear, the later
    // button-up gets the default handling.
    m_bBrowsePressed = m_bBrowseHot = m_bBrowseCapture = FALSE;
    RedrawBrowseButton();
}

// The button reports itself as a caption, and the default answer to a double click on a caption is
// to maximize or restore the window. The empty handler prevents that.
void CDARAEdit::OnNcLButtonDblClk(UINT, CPoint)
{
}

// ---------------------------------------------------------------- keys and glass

BOOL CDARAEdit::PreTranslateMessage(MSG* pMsg)
{
    if (m_nBrowseMode == BrowseCalculator && pMsg->message == WM_CHAR &&
        !AcceptsCalculatorChar(static_cast<UINT>(pMsg->wParam)))
        return TRUE;
    // WM_SYSKEYDOWN means Alt is held: Alt+Down or Alt+Right acts like a click on the button.
    if (m_nBrowseMode != BrowseNone && pMsg->message == WM_SYSKEYDOWN &&
        (pMsg->wParam == VK_DOWN || pMsg->wParam == VK_RIGHT)) {
        DoBrowse();
        return TRUE;
    }
    return CEdit::PreTranslateMessage(pMsg);
}

void CDARAEdit::OnPaint()
{
    if (!m_bControlAero) {
        Default();
        return;
    }
    CPaintDC dc(this);
    // Declared after dc, so it is destroyed first, while dc is still valid.
    CDARABufferedDC buffered(&dc, this, 255);
    SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(buffered.GetDrawDC()->GetSafeHdc()), PRF_CLIENT);
}

BOOL CDARAEdit::OnChange()
{
    // An edit control draws typed text straight to the screen, past OnPaint, so on glass the whole
    // control is painted again through the buffer.
    if (m_bControlAero) {
        InvalidateRect(nullptr, FALSE);
        UpdateWindow();
    }
    // FALSE lets the reflected notification go on to the parent.
    return FALSE;
}

LRESULT CDARAEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const bool input = (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK) ||
                       (message >= WM_KEYDOWN && message <= WM_KEYLAST);
    if (!m_bControlAero || (!input && message != EM_SETSEL))
        return CEdit::WindowProc(message, wParam, lParam);
    const LRESULT caretBefore = CEdit::WindowProc(EM_GETSEL, 0, 0);
    const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
    // The message may have destroyed the window, so the selection is read again only if it still
    // exists.
    if (!::IsWindow(m_hWnd))
        return result;
    const LRESULT caretAfter = CEdit::WindowProc(EM_GETSEL, 0, 0);
    // EM_GETSEL packs start and end into one value: a selection from 2 to 5 gives 0x00050002. For
    // input messages the repaint is skipped only when the value is 0 both before and after.
    if (message == EM_SETSEL || caretAfter != 0 || caretAfter != caretBefore) {
        InvalidateRect(nullptr, FALSE);
        UpdateWindow();
    }
    return result;
}
