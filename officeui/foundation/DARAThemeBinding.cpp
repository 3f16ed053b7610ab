/*
 * Loads the system's theme library at run time, keeps one open handle per theme class, and draws
 * standard controls through them. The constructor binds the functions and opens the handles;
 * ReopenThemes replaces the handles and CloseThemes drops them. A missing library, function or
 * theme class leaves a null pointer, which the drawing methods test before they use it. Most of
 * them then answer FALSE, while FillRebarPane fills with a plain brush itself. The rest of the
 * work is mapping control flags to theme state numbers and reading the active colour scheme.
 */
#include "officeui/foundation/DARAThemeBinding.h"

#include "officeui/controls/DARAButton.h"
#include "officeui/docking/DARABaseControlBar.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/foundation/DARAGlobals.h"

#include <algorithm>

namespace {

// Part and state numbers of the system's theme classes.
enum { kPartPushButton = 1, kPartRadioButton = 2, kPartCheckBox = 3 };
enum { kPushNormal = 1, kPushHot = 2, kPushPressed = 3, kPushDisabled = 4, kPushDefaulted = 5 };
// The horizontal bar and its filled part.
enum { kPartProgressBar = 1, kPartProgressChunk = 3 };

// A missing module or export gives null, so a function has to be tested before it is called.
template <typename T> T ThemeBindingBind(HMODULE module, const char* name)
{
    return module ? reinterpret_cast<T>(reinterpret_cast<void*>(::GetProcAddress(module, name))) : nullptr;
}

}  // namespace

CDARAThemeBinding::CDARAThemeBinding()
{
    // On failure the pointers and handles keep their null defaults, and the object stays usable
    // without themes.
    m_hUxTheme = ::LoadLibraryW(L"UxTheme.dll");
    if (!m_hUxTheme)
        return;
    m_pfnOpenThemeData = ThemeBindingBind<PFN_OpenThemeData>(m_hUxTheme, "OpenThemeData");
    m_pfnCloseThemeData = ThemeBindingBind<PFN_CloseThemeData>(m_hUxTheme, "CloseThemeData");
    m_pfnDrawThemeBackground = ThemeBindingBind<PFN_DrawThemeBackground>(m_hUxTheme, "DrawThemeBackground");
    m_pfnGetThemeColor = ThemeBindingBind<PFN_GetThemeColor>(m_hUxTheme, "GetThemeColor");
    m_pfnGetThemeSysColor = ThemeBindingBind<PFN_GetThemeSysColor>(m_hUxTheme, "GetThemeSysColor");
    m_pfnGetCurrentThemeName = ThemeBindingBind<PFN_GetCurrentThemeName>(m_hUxTheme, "GetCurrentThemeName");
    m_pfnGetWindowTheme = ThemeBindingBind<PFN_GetWindowTheme>(m_hUxTheme, "GetWindowTheme");
    ReopenThemes();
}

CDARAThemeBinding::~CDARAThemeBinding()
{
    if (m_hUxTheme) {
        // The handles must go first: the function that closes them lives in the library being
        // unloaded.
        CloseThemes();
        ::FreeLibrary(m_hUxTheme);
        m_hUxTheme = nullptr;
    }
}

// Theme handles belong to the theme that was active when they were opened, so after a theme change
// this must run again before drawing. The old handles are closed first, otherwise they would leak
// when the slots are overwritten.
void CDARAThemeBinding::ReopenThemes()
{
    if (!m_hUxTheme)
        return;
    CloseThemes();
    // Without all three functions nothing is opened, so the handles stay null and themed drawing
    // stays off.
    if (!m_pfnOpenThemeData || !m_pfnCloseThemeData || !m_pfnDrawThemeBackground)
        return;
    // There may be no main window yet; OpenThemeData accepts a null window.
    CWnd* main = AfxGetMainWnd();
    HWND hwnd = main ? main->GetSafeHwnd() : nullptr;
    const struct {
        HTHEME* slot;
        LPCWSTR name;
    } classes[] = {{&m_hThemeWindow, L"WINDOW"},       {&m_hThemeToolBar, L"TOOLBAR"},
                   {&m_hThemeButton, L"BUTTON"},       {&m_hThemeStatusBar, L"STATUS"},
                   {&m_hThemeRebar, L"REBAR"},         {&m_hThemeComboBox, L"COMBOBOX"},
                   {&m_hThemeProgress, L"PROGRESS"},   {&m_hThemeHeader, L"HEADER"},
                   {&m_hThemeScrollBar, L"SCROLLBAR"}, {&m_hThemeExplorerBar, L"EXPLORERBAR"},
                   {&m_hThemeTreeView, L"TREEVIEW"},   {&m_hThemeStartPanel, L"STARTPANEL"},
                   {&m_hThemeTaskBand, L"TASKBAND"},   {&m_hThemeTaskBar, L"TASKBAR"},
                   {&m_hThemeSpin, L"SPIN"},           {&m_hThemeTab, L"TAB"},
                   {&m_hThemeToolTip, L"TOOLTIP"},     {&m_hThemeTrackBar, L"TRACKBAR"},
                   {&m_hThemeMenu, L"MENU"},           {&m_hThemeNavigation, L"NAVIGATION"}};
    // A class the theme does not have, or visual styles being off, yields null in that slot.
    for (const auto& c : classes)
        *c.slot = m_pfnOpenThemeData(hwnd, c.name);
}

void CDARAThemeBinding::CloseThemes()
{
    if (!m_pfnCloseThemeData)
        return;
    // This list must name the same slots as the table in ReopenThemes; a slot missing here would
    // leak its handle on each reopening. Clearing the slots makes a second call harmless.
    HTHEME* handles[] = {&m_hThemeWindow,     &m_hThemeToolBar,    &m_hThemeRebar,      &m_hThemeStatusBar,
                         &m_hThemeButton,     &m_hThemeComboBox,   &m_hThemeProgress,   &m_hThemeHeader,
                         &m_hThemeScrollBar,  &m_hThemeExplorerBar, &m_hThemeTreeView,  &m_hThemeStartPanel,
                         &m_hThemeTaskBand,   &m_hThemeTaskBar,    &m_hThemeSpin,       &m_hThemeTab,
                         &m_hThemeToolTip,    &m_hThemeTrackBar,   &m_hThemeMenu,       &m_hThemeNavigation};
    for (HTHEME* h : handles) {
        if (*h)
            m_pfnCloseThemeData(*h);
        *h = nullptr;
    }
}

BOOL CDARAThemeBinding::DrawPushButton(CDC* pDC, CRect rect, CWnd* pButton, UINT /*uiState*/)
{
    if (!m_hThemeButton || !m_pfnDrawThemeBackground)
        return FALSE;
    auto* button = DYNAMIC_DOWNCAST(CDARAButton, pButton);
    int state = kPushNormal;
    // The strongest state wins: disabled, then pressed, hot and default. A pushed button looks
    // pressed only while it is also highlighted, so dragging off it releases the look. A window
    // that answers BM_GETCHECK with non-zero is drawn pressed too.
    if (pButton && pButton->GetSafeHwnd() && !pButton->IsWindowEnabled())
        state = kPushDisabled;
    else if ((button && button->m_bPushed && button->m_bHighlighted) ||
             (pButton && pButton->GetSafeHwnd() && pButton->SendMessage(BM_GETCHECK) != 0))
        state = kPushPressed;
    else if (button && button->m_bHighlighted)
        state = kPushHot;
    else if (button && button->m_bDefaultButton)
        state = kPushDefaulted;
    // The parent's background goes down first because a themed button can have transparent
    // corners.
    if (button)
        button->OnDrawParentBackground(pDC, rect);
    m_pfnDrawThemeBackground(m_hThemeButton, pDC->GetSafeHdc(), kPartPushButton, state, &rect, nullptr);
    return TRUE;
}

// With left 10, width 50 and position 1 of 3 the result is 10 + 16 = 26. An empty or negative
// range gives left, a bar of no width.
int CDARAThemeBinding::ProgressDoneRight(int left, int width, int position, int range)
{
    if (range <= 0)
        return left;
    position = std::clamp(position, 0, range);
    // In 64 bits: width times position does not overflow for large ranges.
    return left + static_cast<int>(static_cast<long long>(width) * position / range);
}

int CDARAThemeBinding::ProgressPercent(int position, int range)
{
    if (range <= 0)
        return 0;
    position = std::clamp(position, 0, range);
    // Multiplying before dividing keeps the fraction until the end; dividing first would give 0
    // for every position below the range.
    return static_cast<int>(static_cast<long long>(position) * 100 / range);
}

BOOL CDARAThemeBinding::DrawStatusBarProgress(CDC* pDC, CWnd* /*pStatusBar*/, CRect rectProgress, int nProgressTotal,
                                              int nProgressCurr, COLORREF, COLORREF, COLORREF, BOOL bProgressText)
{
    if (!m_hThemeProgress || !m_pfnDrawThemeBackground)
        return FALSE;
    m_pfnDrawThemeBackground(m_hThemeProgress, pDC->GetSafeHdc(), kPartProgressBar, 0, &rectProgress, nullptr);
    // A total of zero leaves just the empty bar, and still counts as drawn.
    if (nProgressTotal == 0)
        return TRUE;
    CRect chunk = rectProgress;
    // The inset keeps the chunk off the bar's border. It has to come before the width is taken, so
    // that a full bar ends inside the right border.
    chunk.DeflateRect(3, 3);
    chunk.right = ProgressDoneRight(chunk.left, chunk.Width(), nProgressCurr, nProgressTotal);
    m_pfnDrawThemeBackground(m_hThemeProgress, pDC->GetSafeHdc(), kPartProgressChunk, 0, &chunk, nullptr);
    if (bProgressText) {
        CString text;
        text.Format(L"%d%%", ProgressPercent(nProgressCurr, nProgressTotal));
        // The device context is the caller's, so its text colour is put back after drawing.
        const COLORREF old = pDC->SetTextColor(DARAGlobals().m_clrButtonText);
        pDC->DrawText(text, &rectProgress, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        pDC->SetTextColor(old);
    }
    return TRUE;
}

BOOL CDARAThemeBinding::DrawComboDropButton(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped,
                                            BOOL bIsHighlighted)
{
    if (!m_hThemeComboBox || !m_pfnDrawThemeBackground)
        return FALSE;
    // Disabled outranks dropped, and dropped outranks highlighted; an open list shows the button
    // as pressed.
    const int state = bDisabled ? 4 : bIsDropped ? 3 : bIsHighlighted ? 2 : 1;
    m_pfnDrawThemeBackground(m_hThemeComboBox, pDC->GetSafeHdc(), 1, state, &rect, nullptr);
    return TRUE;
}

BOOL CDARAThemeBinding::DrawComboBorder(CDC* pDC, CRect rect, BOOL, BOOL bIsDropped, BOOL bIsHighlighted)
{
    // The theme handle only tells whether themes are on; the border itself is a plain rectangle in
    // the system highlight colour. With neither flag set nothing is drawn, and the answer is still
    // TRUE.
    if (!m_hThemeWindow)
        return FALSE;
    if (bIsDropped || bIsHighlighted) {
        rect.DeflateRect(1, 1);
        const COLORREF clr = ::GetSysColor(COLOR_HIGHLIGHT);
        pDC->Draw3dRect(&rect, clr, clr);
    }
    return TRUE;
}

BOOL CDARAThemeBinding::FillRebarPane(CDC* pDC, CWnd* pBar, CRect rectClient)
{
    // Without a theme or a live window the bar gets the plain face brush, and the result tells
    // whether that fill worked.
    if (!m_pfnDrawThemeBackground || !m_hThemeRebar || !pBar || !pBar->GetSafeHwnd())
        return ::FillRect(pDC->GetSafeHdc(), &rectClient, DARAGlobals().m_brBarFace) != 0;
    CWnd* frame = DARAGlobals().GetTopLevelFrame(pBar);
    if (!frame)
        frame = pBar->GetParent();
    // The theme stretches its background over this rectangle. Sizing it to the frame rather than
    // to the bar lets docked bars show adjoining parts of one picture instead of each starting its
    // own.
    CRect rect = rectClient;
    if (frame) {
        CRect frameRect;
        frame->GetWindowRect(&frameRect);
        // The frame's rectangle moves from screen to bar coordinates, where its left and top are
        // usually negative.
        pBar->ScreenToClient(&frameRect);
        rect.right = std::max(rect.right, frameRect.right);
        rect.bottom = std::max(rect.bottom, frameRect.bottom);

        bool inMiniFrame = false;
        for (CWnd* p = pBar->GetParent(); p; p = p->GetParent())
            if (p->IsKindOf(RUNTIME_CLASS(CDARAMiniFrameWnd))) {
                inMiniFrame = true;
                break;
            }
        auto* bar = DYNAMIC_DOWNCAST(CDARABaseControlBar, pBar);
        const bool floating = bar && bar->IsFloatingInMiniFrame();
        // A floating bar keeps its own origin; a docked one starts at the frame's corner.
        if (!floating && !inMiniFrame) {
            rect.left = frameRect.left;
            rect.top = frameRect.top;
            // Bars other than dock bars start at the top of the main frame's client area, which
            // leaves out the caption.
            if (!pBar->IsKindOf(RUNTIME_CLASS(CDARADockBar))) {
                CWnd* top = CDARAFrameImpl::GetMainFrame();
                if (!top)
                    top = frame;
                CRect client;
                top->GetClientRect(&client);
                top->ClientToScreen(&client);
                pBar->ScreenToClient(&client);
                rect.top = client.top;
            }
        }
    }
    return SUCCEEDED(m_pfnDrawThemeBackground(m_hThemeRebar, pDC->GetSafeHdc(), 0, 0, &rect, nullptr));
}

BOOL CDARAThemeBinding::DrawCheckBox(CDC* pDC, CRect rect, BOOL bHighlighted, int nState, BOOL bEnabled,
                                     BOOL bPressed)
{
    if (!m_hThemeButton || !m_pfnDrawThemeBackground)
        return FALSE;
    // States come in groups of four, one group per check value: 1 to 4, 5 to 8 and 9 to 12. Within
    // a group the order is normal, hot, pressed, disabled, so value 1 highlighted gives 1 * 4 + 1
    // + 1 = 6.
    nState = std::clamp(nState, 0, 2);
    int state = nState * 4 + 1;
    if (!bEnabled)
        state += 3;
    else if (bPressed)
        state += 2;
    else if (bHighlighted)
        state += 1;
    m_pfnDrawThemeBackground(m_hThemeButton, pDC->GetSafeHdc(), kPartCheckBox, state, &rect, nullptr);
    return TRUE;
}

BOOL CDARAThemeBinding::DrawRadioButton(CDC* pDC, CRect rect, BOOL bHighlighted, BOOL bChecked, BOOL bEnabled,
                                        BOOL bPressed)
{
    if (!m_hThemeButton || !m_pfnDrawThemeBackground)
        return FALSE;
    // Unchecked states are 1 to 4 and checked ones 5 to 8; checked and disabled is 5 + 3 = 8.
    int state = bChecked ? 5 : 1;
    if (!bEnabled)
        state += 3;
    else if (bPressed)
        state += 2;
    else if (bHighlighted)
        state += 1;
    m_pfnDrawThemeBackground(m_hThemeButton, pDC->GetSafeHdc(), kPartRadioButton, state, &rect, nullptr);
    return TRUE;
}

int CDARAThemeBinding::GetSystemColorScheme()
{
    if (!m_pfnGetCurrentThemeName)
        return -1;
    // The zeroed buffers are one character longer than the size passed, so the text stays
    // terminated.
    wchar_t file[256] = {}, scheme[256] = {};
    if (m_pfnGetCurrentThemeName(file, 255, scheme, 255, nullptr, 0) != S_OK)
        return -1;
    // The theme is known by its file title: a path ending in "\Luna.msstyles" becomes "Luna".
    CString title = file;
    const int slash = title.ReverseFind(L'\\');
    if (slash >= 0)
        title = title.Mid(slash + 1);
    const int dot = title.ReverseFind(L'.');
    if (dot >= 0)
        title = title.Left(dot);
    if (title.CompareNoCase(L"Luna") != 0 && title.CompareNoCase(L"Aero") != 0)
        return 0;
    // A value of 1 here settles the answer as 0 before the scheme name is looked at; a failed
    // query is ignored.
    if (m_pfnGetThemeColor && m_hThemeButton) {
        COLORREF hint = 0;
        if (m_pfnGetThemeColor(m_hThemeButton, 1, 0, 3823, &hint) == S_OK && hint == 1)
            return 0;
    }
    CString name = scheme;
    if (name.CompareNoCase(L"normalcolor") == 0)
        return 1;
    if (name.CompareNoCase(L"homestead") == 0)
        return 2;
    if (name.CompareNoCase(L"metallic") == 0) {
        // The whole path is searched, since the title alone is already known to be Luna or Aero.
        CString lower = file;
        lower.MakeLower();
        return lower.Find(L"royale") >= 0 ? 0 : 3;
    }
    return 0;
}
