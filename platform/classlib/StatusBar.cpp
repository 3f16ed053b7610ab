/*
 * Puts a list of panes kept in m_panes on top of the Windows status bar control. The list is the
 * master copy: setters change it, then UpdateAllPanes works out the right edges and sends edges
 * and texts to the control. Command updates reach the panes through a small CCmdUI class that
 * turns enable, check and text answers into pane styles and strings. Window-text messages are
 * redirected to the first separator pane. Create the window before SetIndicators, whose
 * measurements use the control's font.
 */
#include "classlib/StatusBar.h"

#include "classlib/CmdUI.h"
#include "classlib/Controls.h"
#include "classlib/LayerResources.h"

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
    ON_WM_SIZE()
    ON_MESSAGE(WM_SETTEXT, OnSetTextMessage)
    ON_MESSAGE(WM_GETTEXT, OnGetTextMessage)
    ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLengthMessage)
    ON_MESSAGE(WM_PAINT, OnPaintMessage)
    ON_MESSAGE(WM_ERASEBKGND, OnEraseBkgndPassOn)
END_MESSAGE_MAP()

namespace {

// Applies command-UI answers to a pane: disabled panes show no text, a
// check pops the pane out.
class StatusCmdUI : public CCmdUI {
public:
    CStatusBar* m_bar = nullptr;
    void Enable(BOOL on) override
    {
        // Both style answers clear their own bit first and then set it if needed, so the pane's
        // other style bits survive. m_nIndex is the pane's position in the bar, not its command
        // id.
        m_bEnableChanged = TRUE;
        UINT style = m_bar->GetPaneStyle(static_cast<int>(m_nIndex)) & ~SBPS_DISABLED;
        m_bar->SetPaneStyle(static_cast<int>(m_nIndex), on ? style : style | SBPS_DISABLED);
    }
    void SetCheck(int check) override
    {
        // Any nonzero check value pops the pane out, so an indeterminate 2 looks the same as 1.
        UINT style = m_bar->GetPaneStyle(static_cast<int>(m_nIndex)) & ~SBPS_POPOUT;
        m_bar->SetPaneStyle(static_cast<int>(m_nIndex), check ? style | SBPS_POPOUT : style);
    }
    void SetRadio(BOOL on) override { SetCheck(on ? 1 : 0); }
    void SetText(LPCWSTR text) override { m_bar->SetPaneText(static_cast<int>(m_nIndex), text); }
};

}  // namespace

CStatusBar::CStatusBar()
{
    m_cxLeftBorder = m_cxRightBorder = 0;
    m_cyTopBorder = 2;
    m_cyBottomBorder = 0;
}

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id)
{
    return CreateEx(parent, 0, style, id);
}

BOOL CStatusBar::CreateEx(CWnd* parent, DWORD controlStyle, DWORD style, UINT id)
{
    AfxDeferRegisterClass(AFX_WNDCOMMCTLS_REG);
    // The CBRS bits describe the bar to the framework and are kept in m_dwStyle. They must leave
    // the window style before the control's flags are added, or the mask could clear those flags
    // too.
    m_dwStyle = style & CBRS_ALL;
    style &= ~CBRS_ALL;
    // These CCS flags stop the common control from positioning and sizing itself against its
    // parent, which leaves placement to the frame's layout.
    style |= CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER | CCS_NORESIZE | controlStyle;
    if (parent && (parent->GetStyle() & WS_THICKFRAME))
        style |= SBARS_SIZEGRIP;
    return CWnd::Create(STATUSCLASSNAMEW, nullptr, style, CRect(0, 0, 0, 0), parent, id);
}

// Replaces the whole pane list, so earlier texts, styles and widths are lost. A missing string
// makes the result FALSE, but the remaining panes are still set up.
BOOL CStatusBar::SetIndicators(const UINT* ids, int count)
{
    m_panes.assign(static_cast<size_t>(count > 0 ? count : 0), Pane{});
    m_nCount = count;
    BOOL ok = TRUE;
    CClientDC dc(nullptr);
    // Measuring with the control's own font makes cxText match what is drawn; a fresh DC would
    // hold the system font.
    HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    HGDIOBJ old = font ? ::SelectObject(dc.m_hDC, font) : nullptr;
    for (int i = 0; i < count; ++i) {
        Pane& pane = m_panes[static_cast<size_t>(i)];
        pane.nID = ids[i];
        if (pane.nID != ID_SEPARATOR) {
            pane.strText = AfxLoadFrameworkString(pane.nID);
            if (pane.strText.IsEmpty())
                ok = FALSE;  // an indicator with no string
            pane.cxText = dc.GetTextExtent(pane.strText).cx;
        }
    }
    if (old)
        ::SelectObject(dc.m_hDC, old);
    // The first separator pane takes the free width and has no border.
    if (count > 0 && m_panes[0].nID == ID_SEPARATOR)
        m_panes[0].nStyle |= SBPS_NOBORDERS | SBPS_STRETCH;
    UpdateAllPanes(TRUE, TRUE);
    return ok;
}

// Gives the first match, which matters for ID_SEPARATOR since several panes may carry it; -1 if
// there is none.
int CStatusBar::CommandToIndex(UINT id) const
{
    for (size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].nID == id)
            return static_cast<int>(i);
    return -1;
}

UINT CStatusBar::GetItemID(int index) const
{
    return index >= 0 && index < static_cast<int>(m_panes.size()) ? m_panes[static_cast<size_t>(index)].nID : 0;
}

// The rectangle is emptied first, so it stays empty if the control does not fill it in for this
// index.
void CStatusBar::GetItemRect(int index, LPRECT rect) const
{
    ::SetRectEmpty(rect);
    ::SendMessageW(m_hWnd, SB_GETRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect));
}

void CStatusBar::GetPaneText(int index, CString& text) const
{
    text = GetPaneText(index);
}

CString CStatusBar::GetPaneText(int index) const
{
    return index >= 0 && index < static_cast<int>(m_panes.size()) ? m_panes[static_cast<size_t>(index)].strText
                                                                   : CString();
}

// A null text counts as empty. The pane's width is not measured again, so a longer text may be cut
// off; SetPaneInfo changes the width. With update FALSE the text is only stored and appears at the
// next UpdateAllPanes that sends texts.
BOOL CStatusBar::SetPaneText(int index, LPCWSTR text, BOOL update)
{
    if (index < 0 || index >= static_cast<int>(m_panes.size()))
        return FALSE;
    Pane& pane = m_panes[static_cast<size_t>(index)];
    CString newText = text ? text : L"";
    if (pane.strText == newText)
        return TRUE;
    pane.strText = newText;
    if (update)
        UpdateAllPanes(FALSE, TRUE);
    return TRUE;
}

// For an index out of range the three outputs are left untouched, so callers should initialise
// them.
void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const
{
    if (index < 0 || index >= static_cast<int>(m_panes.size()))
        return;
    const Pane& pane = m_panes[static_cast<size_t>(index)];
    id = pane.nID;
    style = pane.nStyle;
    width = pane.cxText;
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width)
{
    if (index < 0 || index >= static_cast<int>(m_panes.size()))
        return;
    Pane& pane = m_panes[static_cast<size_t>(index)];
    pane.nID = id;
    pane.nStyle = style;
    pane.cxText = width;
    UpdateAllPanes(TRUE, TRUE);
}

UINT CStatusBar::GetPaneStyle(int index) const
{
    return index >= 0 && index < static_cast<int>(m_panes.size()) ? m_panes[static_cast<size_t>(index)].nStyle : 0;
}

void CStatusBar::SetPaneStyle(int index, UINT style)
{
    if (index < 0 || index >= static_cast<int>(m_panes.size()))
        return;
    // Command updates call this repeatedly with the same answer; returning here avoids resending
    // every text.
    if (m_panes[static_cast<size_t>(index)].nStyle == style)
        return;
    m_panes[static_cast<size_t>(index)].nStyle = style;
    // Only texts and drawing flags are sent. A change of SBPS_STRETCH shows once the edges are
    // next computed.
    UpdateAllPanes(FALSE, TRUE);
}

CStatusBarCtrl& CStatusBar::GetStatusBarCtrl() const
{
    // The bar is the control's window; the control class adds no data.
    return *reinterpret_cast<CStatusBarCtrl*>(const_cast<CStatusBar*>(this));
}

void CStatusBar::UpdateAllPanes(BOOL updateRects, BOOL updateText)
{
    // Changes made before the window exists stay in m_panes and are sent by a later call.
    if (!m_hWnd || m_panes.empty())
        return;
    if (updateRects) {
        // Right edges: fixed panes at their text width plus the borders,
        // the stretch pane takes what is left.
        CRect client;
        GetClientRect(&client);
        int borders[3] = {};
        ::SendMessageW(m_hWnd, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
        int gap = borders[2] > 0 ? borders[2] : 2;
        int pad = 2 * (borders[0] > 0 ? borders[0] : 2) + 4;
        int fixed = 0, stretchIndex = -1;
        for (size_t i = 0; i < m_panes.size(); ++i) {
            // Only the first stretch pane stretches; further ones are treated as fixed.
            if ((m_panes[i].nStyle & SBPS_STRETCH) && stretchIndex < 0)
                stretchIndex = static_cast<int>(i);
            else
                fixed += m_panes[i].cxText + pad + gap;
        }
        // Keeps the last pane clear of the size grip in the corner.
        if (GetStyle() & SBARS_SIZEGRIP)
            fixed += ::GetSystemMetrics(SM_CXVSCROLL);
        std::vector<int> edges(m_panes.size());
        int right = 0;
        for (size_t i = 0; i < m_panes.size(); ++i) {
            // Example: client width 400, pad 8, gap 2, no grip, a stretch pane followed by texts
            // 30 and 40 wide. Fixed is 40 + 50 = 90, the stretch pane gets 310, and the edges are
            // 310, 350 and 400.
            int width = static_cast<int>(i) == stretchIndex ? client.Width() - fixed : m_panes[i].cxText + pad;
            // In a narrow window the stretch pane shrinks to nothing and the fixed panes run past
            // the right side.
            if (width < 0)
                width = 0;
            right += width;
            edges[i] = right;
            right += gap;
        }
        ::SendMessageW(m_hWnd, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
        updateText = TRUE;  // setting parts drops the texts
    }
    if (updateText) {
        for (size_t i = 0; i < m_panes.size(); ++i) {
            const Pane& pane = m_panes[i];
            // The control takes the pane index in the low byte and drawing flags above it, so pane
            // 2 with SBT_POPOUT (0x200) is sent as 0x202. The mask keeps the framework-only bits,
            // such as stretch and disabled, out of the message.
            UINT flags = pane.nStyle & (SBT_NOBORDERS | SBT_POPOUT | SBT_OWNERDRAW);
            // Only the displayed text is blanked; strText is kept and returns when the pane is
            // enabled.
            LPCWSTR text = (pane.nStyle & SBPS_DISABLED) ? L"" : pane.strText.GetString();
            ::SendMessageW(m_hWnd, SB_SETTEXTW, i | flags, reinterpret_cast<LPARAM>(text));
        }
    }
}

CSize CStatusBar::CalcFixedLayout(BOOL stretch, BOOL horizontal)
{
    CSize size = CControlBar::CalcFixedLayout(stretch, horizontal);
    // As tall as its font and borders.
    CClientDC dc(nullptr);
    HFONT font = m_hWnd ? reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)) : nullptr;
    HGDIOBJ old = font ? ::SelectObject(dc.m_hDC, font) : nullptr;
    TEXTMETRICW tm{};
    dc.GetTextMetrics(&tm);
    if (old)
        ::SelectObject(dc.m_hDC, old);
    CRect inside(0, 0, 0, 0);
    // Taking the borders off an empty rectangle gives a negative height, so subtracting it below
    // adds them. With font height 16, leading 3, SM_CYBORDER 1, borders[1] 2 and inside height -2,
    // the result is 13 + 4 + 4 + 2 + 2 = 25.
    CalcInsideRect(inside, horizontal);
    int borders[3] = {};
    if (m_hWnd)
        ::SendMessageW(m_hWnd, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
    size.cy = tm.tmHeight - tm.tmInternalLeading + 2 * ::GetSystemMetrics(SM_CYBORDER) * 2 + 2 * borders[1] -
              inside.Height() + 2;
    return size;
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL)
{
    // One object serves all panes; the loop moves its index and id, and the answers come back
    // through SetPaneStyle and SetPaneText.
    StatusCmdUI state;
    state.m_bar = this;
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(m_panes.size());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        state.m_nID = m_panes[state.m_nIndex].nID;
        // Indicators stay as they are when nobody handles them.
        if (state.m_nID != ID_SEPARATOR)
            state.DoUpdate(target, FALSE);
    }
}

LRESULT CStatusBar::OnSetTextMessage(WPARAM, LPARAM lParam)
{
    // The window text is the first pane's (the frame's prompts).
    int index = CommandToIndex(ID_SEPARATOR);
    // Without a separator pane the first pane stands in; the two reading handlers fall back the
    // same way, so text set here is read back from the same pane.
    if (index < 0)
        index = 0;
    return SetPaneText(index, reinterpret_cast<LPCWSTR>(lParam));
}

LRESULT CStatusBar::OnGetTextMessage(WPARAM wParam, LPARAM lParam)
{
    int index = CommandToIndex(ID_SEPARATOR);
    CString text = GetPaneText(index < 0 ? 0 : index);
    if (wParam == 0 || !lParam)
        return 0;
    lstrcpynW(reinterpret_cast<LPWSTR>(lParam), text, static_cast<int>(wParam));
    int length = text.GetLength();
    // Returns the characters copied, without the terminator. A 10-character text in a buffer of 5
    // yields 4.
    return length < static_cast<int>(wParam) ? length : static_cast<int>(wParam) - 1;
}

LRESULT CStatusBar::OnGetTextLengthMessage(WPARAM, LPARAM)
{
    int index = CommandToIndex(ID_SEPARATOR);
    return GetPaneText(index < 0 ? 0 : index).GetLength();
}

LRESULT CStatusBar::OnPaintMessage(WPARAM wParam, LPARAM lParam)
{
    // The common control paints itself.
    return DefWindowProc(WM_PAINT, wParam, lParam);
}

// Handled here so that the erase goes to the control's default procedure and not to a handler of
// the base class.
LRESULT CStatusBar::OnEraseBkgndPassOn(WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(WM_ERASEBKGND, wParam, lParam);
}

void CStatusBar::OnSize(UINT type, int cx, int cy)
{
    CControlBar::OnSize(type, cx, cy);
    // The stretch pane depends on the client width, so edges are recomputed on each resize. The
    // FALSE has no effect here, because new edges force the texts to be sent again.
    UpdateAllPanes(TRUE, FALSE);
}
