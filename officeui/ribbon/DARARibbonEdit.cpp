/*
 * Implements a ribbon element with a text box: the element measures, draws and stores the text,
 * while a rich edit window does the editing. RepositionEdit makes that window once the element has
 * a rectangle and a host window, and until then OnDraw paints the box itself. Typing reaches
 * m_strEdit through OnChange. Enter, a spin step or a loss of focus goes through CommitText, which
 * first passes the text to the other edit elements with the same ID and then sends the command.
 * Focus moves both ways between element and window, so the order in which flags are set and focus
 * is moved matters.
 */
#include "officeui/ribbon/DARARibbonEdit.h"

#include "officeui/frames/DARAFrameImpl.h"

#include "officeui/controls/DARAWnd.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/ribbon/DARARibbonBar.h"
#include "officeui/ribbon/DARARibbonCategory.h"
#include "officeui/ribbon/DARARibbonPanelMenu.h"
#include "officeui/toolbars/DARAToolbarComboBoxButton.h"
#include "officeui/foundation/DARAOwnedWnd.h"

#include <algorithm>
#include <oleacc.h>
#include <richedit.h>
#include <map>
#include <string>

// SetEditText, CopyFrom and GetFocusedEdit use DYNAMIC_DOWNCAST, which relies on the run-time
// class data declared here and for the control below.
IMPLEMENT_DYNCREATE(CDARARibbonEdit, CDARARibbonButton)

IMPLEMENT_DYNAMIC(CDARARibbonEditCtrl, CRichEditCtrl)

BEGIN_MESSAGE_MAP(CDARARibbonEditCtrl, CRichEditCtrl)
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_CONTROL_REFLECT(EN_CHANGE, OnChange)
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_WM_PAINT()
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CDARARibbonSpinButtonCtrl, CDARASpinButtonCtrl)
    ON_NOTIFY_REFLECT(UDN_DELTAPOS, OnDeltaPos)
END_MESSAGE_MAP()

namespace {

// A null pointer or an object without a window gives an empty string, so callers need no check of
// their own.
CString WindowText(CWnd* pWnd)
{
    CString text;
    if (pWnd && pWnd->GetSafeHwnd())
        pWnd->GetWindowText(text);
    return text;
}

// The frame is taken to be the bar's parent. The result is null when the element has no top-level
// bar or the bar has no window, and callers must then leave the focus where it is.
CWnd* TopLevelFrameOf(CDARARibbonEdit& edit)
{
    CDARARibbonBar* bar = edit.GetTopLevelRibbonBar();
    return bar && bar->GetSafeHwnd() ? bar->GetParent() : nullptr;
}

// The rich edit library of version 2, loaded once for the process and
// freed when the process ends. Boxes live as long as their elements, so a
// module once loaded stays until then, also when another name is asked for.
class RichEditLibrary {
public:
    ~RichEditLibrary()
    {
        // A name whose load failed is kept in the map with a null handle, which must not be freed.
        for (const auto& loaded : m_modules)
            if (loaded.second)
                ::FreeLibrary(loaded.second);
    }
    HMODULE Get()
    {
        // Each name is tried once. A failed load is remembered as null, so later boxes go straight
        // to the fallback in CreateEdit instead of searching the disk again.
        auto found = m_modules.find(m_name);
        if (found == m_modules.end())
            found = m_modules.emplace(m_name, ::LoadLibraryA(m_name.c_str())).first;
        return found->second;
    }
    // Loads nothing itself: the new name counts from the next Get, and boxes that already exist
    // keep their module. Null brings back the default name. CreateEdit asks for the class
    // RichEdit20W whatever the name, so the library named here has to register that class.
    void Rename(const char* name) { m_name = name ? name : "RICHED20.DLL"; }

private:
    std::string m_name = "RICHED20.DLL";
    std::map<std::string, HMODULE> m_modules;
};

RichEditLibrary& TheRichEditLibrary()
{
    // Built on the first call, so a name can be set before any box exists and without regard to
    // the order of static initialisation.
    static RichEditLibrary library;
    return library;
}

// A quick access copy over a frame caption the bar draws on glass.
bool OnGlassCaption(CDARARibbonEdit& edit)
{
    // The bar is looked up only for a quick access copy; for other elements it stays null and the
    // answer is false.
    CDARARibbonBar* bar = edit.m_bQuickAccessMode ? edit.GetTopLevelRibbonBar() : nullptr;
    return bar && bar->m_bQuickAccessToolbarOnTop && bar->IsReplaceFrameCaption() && bar->m_bIsTransparentCaption;
}

}  // namespace

void CDARARibbonEdit::SetRichEditLibraryName(const char* pszName) { TheRichEditLibrary().Rename(pszName); }

// ---- the box ----

void CDARARibbonEditCtrl::OnContextMenu(CWnd*, CPoint point)
{
    // Not over an open menu; the keys stay the menu's while it runs.
    if (CDARAFrameImpl::GetActivePopupMenu())
        return;
    CDARARibbonBar* bar = m_pEdit->GetTopLevelRibbonBar();
    if (!bar)
        return;
    // The position (-1, -1) means that the menu was asked for from the keyboard. It then opens at
    // the top left corner of the box, converted to screen coordinates like a mouse position.
    if (point == CPoint(-1, -1)) {
        point = CPoint(0, 0);
        ClientToScreen(&point);
    }
    // While this is set, PreTranslateMessage hands messages to the base class without ProcessKey,
    // so that Enter, Escape and the arrows do not act on the box. It must therefore cover the
    // whole call.
    m_bIsContextMenu = TRUE;
    bar->OnEditContextMenu(this, point.x, point.y);
    m_bIsContextMenu = FALSE;
}

// Returns TRUE when the key is used up, and PreTranslateMessage then stops it there; FALSE lets
// the control handle it. The clipboard keys come first and work whether or not a list is open.
BOOL CDARARibbonEditCtrl::ProcessKey(UINT nChar)
{
    const bool ctrl = ::GetKeyState(VK_CONTROL) < 0, shift = ::GetKeyState(VK_SHIFT) < 0;
    if ((ctrl && (nChar == 'C' || nChar == VK_INSERT))) {
        SendMessage(WM_COPY);
        return TRUE;
    }
    if ((ctrl && nChar == 'V') || (shift && nChar == VK_INSERT)) {
        SendMessage(WM_PASTE);
        return TRUE;
    }
    if ((ctrl && nChar == 'X') || (shift && nChar == VK_DELETE)) {
        SendMessage(WM_CUT);
        return TRUE;
    }
    // The open list of a combo box takes the keys that move in it.
    const BOOL listOpen = m_pEdit->m_bHasDropDownList && m_pEdit->IsDroppedDown();
    CWnd* activePopup = CDARAFrameImpl::GetActivePopupMenu();
    switch (nChar) {
    case VK_TAB:
        return !m_pEdit->IsFocused();  // the ribbon's own focus mark takes Tab on
    case VK_RETURN: {
        // With the list open, Enter is swallowed here and the text is not committed.
        if (listOpen)
            return TRUE;
        m_pEdit->CommitText(WindowText(this));
        // The command went out; leaving the box must not send it again.
        m_pEdit->m_bNotifyOnKillFocus = FALSE;
        // An element in a popup menu has that menu as the parent of its m_pParentMenu. Only if it
        // is also the active popup is it destroyed; otherwise the focus goes to the frame.
        CWnd* menu = m_pEdit->m_pParentMenu ? m_pEdit->m_pParentMenu->GetParent() : nullptr;
        if (menu && activePopup && menu == activePopup) {
            // In a popup menu: Enter ends it.
            menu->DestroyWindow();
            return TRUE;
        }
        if (CWnd* frame = TopLevelFrameOf(*m_pEdit))
            frame->SetFocus();
        return TRUE;
    }
    case VK_ESCAPE:
        // The first Escape closes only the open list and keeps the typed text. The text is
        // restored by an Escape that finds no list open.
        if (listOpen) {
            if (activePopup)
                activePopup->SendMessage(WM_CLOSE);
            return TRUE;
        }
        // Cancelling restores the text of the moment editing began; leaving
        // the box then commits that text as usual.
        SetWindowText(m_strSavedText);
        m_pEdit->m_strEdit = m_strSavedText;
        if (CWnd* frame = TopLevelFrameOf(*m_pEdit))
            frame->SetFocus();
        return TRUE;
    // Down opens a closed list. If the list is already open, or the element has none, it falls
    // through to the other movement keys.
    case VK_DOWN:
        if (m_pEdit->m_bHasDropDownList && !listOpen) {
            m_pEdit->DropDownList();
            return TRUE;
        }
        [[fallthrough]];
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
        // The focus stays in the box while the list is open, so the key is passed to the popup by
        // hand. Without an open list the control gets the key itself.
        if (listOpen && activePopup) {
            activePopup->SendMessage(WM_KEYDOWN, nChar, 0);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

BOOL CDARARibbonEditCtrl::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_ERASEBKGND)
        return TRUE;
    if (m_bIsContextMenu)
        return CRichEditCtrl::PreTranslateMessage(pMsg);
    switch (pMsg->message) {
    case WM_LBUTTONDOWN:
        // A click elsewhere ends editing that the ribbon's keys did not start.
        if (pMsg->hwnd != m_hWnd && m_pEdit->HasFocus() && !m_pEdit->IsFocused())
            m_pEdit->OnSetFocus(FALSE);
        break;
    case WM_KEYDOWN:
        // A disabled element skips ProcessKey, so neither a commit nor the opening of a list can
        // start from it.
        if (!m_pEdit->IsDisabled() && ProcessKey((UINT)pMsg->wParam))
            return TRUE;
        break;
    default:
        break;
    }
    return CRichEditCtrl::PreTranslateMessage(pMsg);
}

void CDARARibbonEditCtrl::OnSetFocus(CWnd* pOldWnd)
{
    CRichEditCtrl::OnSetFocus(pOldWnd);
    m_pEdit->m_bHasFocus = TRUE;
    // Rearms the commit on leaving, which Enter switches off. Each new stay in the box thus starts
    // with it on.
    m_pEdit->m_bNotifyOnKillFocus = TRUE;
    m_pEdit->Redraw();
    // This is the text that Escape puts back, so it has to be read before the user can change
    // anything.
    m_strSavedText = WindowText(this);
}

void CDARARibbonEditCtrl::OnKillFocus(CWnd* pNewWnd)
{
    CRichEditCtrl::OnKillFocus(pNewWnd);
    m_pEdit->m_bHasFocus = FALSE;
    m_pEdit->Redraw();
    // The selection is collapsed to the start, so that a box without focus shows the beginning of
    // its text and no marked part.
    SetSel(0, 0);
    Invalidate();
    const CString text = WindowText(this);
    m_strSavedText = text;
    // After Enter the command has already gone out, so the text is only stored and shared. In the
    // other case CommitText does the same and sends the command as well.
    if (m_pEdit->m_bNotifyOnKillFocus)
        m_pEdit->CommitText(text);
    else
        m_pEdit->SetEditText(text);
}

// Keeps the element's text in step with each change in the window, so that drawing, copying and
// accessibility can read m_strEdit without asking the window.
void CDARARibbonEditCtrl::OnChange() { m_pEdit->m_strEdit = WindowText(this); }

void CDARARibbonEditCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    CRichEditCtrl::OnMouseMove(nFlags, point);
    if (m_pEdit->IsDisabled())
        return;
    // Windows reports the mouse leaving only once per request. m_bTracked keeps a request from
    // being repeated on every move, and OnMouseLeave clears it so that the next entry asks again.
    if (!m_bTracked) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hWnd, 0};
        m_bTracked = ::TrackMouseEvent(&track);
        Invalidate();
    }
    if (!m_bHighlighted) {
        m_bHighlighted = TRUE;
        Invalidate();
        // The host highlights the element the box belongs to.
        if (CWnd* host = GetParent()) {
            // The host expects a position in its own client area, so the cursor is read afresh and
            // converted; the point passed in is relative to the box.
            CPoint cursor;
            ::GetCursorPos(&cursor);
            host->ScreenToClient(&cursor);
            host->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(cursor.x, cursor.y));
        }
    }
}

LRESULT CDARARibbonEditCtrl::OnMouseLeave(WPARAM, LPARAM)
{
    m_bTracked = FALSE;
    m_bHighlighted = FALSE;
    Invalidate();
    // The host gets no leave message of its own for the box, so it is told here, as the
    // counterpart of the move sent in OnMouseMove.
    if (CWnd* host = GetParent())
        host->SendMessage(WM_MOUSELEAVE);
    return 0;
}

void CDARARibbonEditCtrl::OnPaint()
{
    const BOOL highlighted = m_pEdit->IsHighlighted() || m_pEdit->IsDroppedDown() || m_pEdit->IsFocused() || m_bHighlighted;
    CDARARibbonPanel* panel = m_pEdit->GetParentPanel();
    const BOOL panelHighlighted = panel && panel->m_bIsHighlighted;
    const BOOL disabled = m_pEdit->IsDisabled();
    CDARAVisualManager* look = CDARAVisualManager::GetInstance();
    // The look fills the box and names the text colour; the control, given
    // the matching background, then draws its text over it. The rich edit
    // has no setting for its selection colours, so the selection is drawn
    // again over its painting in the look's.
    COLORREF text = (COLORREF)-1, selectionBack = (COLORREF)-1, selectionText = (COLORREF)-1;
    CRect client;
    GetClientRect(&client);
    {
        // A client DC leaves the update region alone. A paint DC would validate it, and the
        // control's own painting in Default would then find nothing to paint.
        CClientDC dc(this);
        look->OnFillRibbonEdit(&dc, this, client, highlighted, panelHighlighted, disabled, text, selectionBack,
                               selectionText);
    }
    // Colours are set before Default, because the control paints its background and text with
    // them. Drawing the selection and repairing the alpha channel must come after it, or the
    // control would paint over them.
    SetBackgroundColor(FALSE, look->GetRibbonEditBackgroundColor(this, highlighted, panelHighlighted, disabled));
    ApplyTextColor(text);
    m_clrSelBack = selectionBack;
    m_clrSelText = selectionText;
    Default();
    // The selection is redrawn only if the look named a background for it and this window has the
    // focus.
    if (m_clrSelBack != (COLORREF)-1 && ::GetFocus() == GetSafeHwnd()) {
        CClientDC dc(this);
        DrawSelection(&dc, m_clrSelBack, m_clrSelText);
    }
    if (OnGlassCaption(*m_pEdit)) {
        // The control paints without alpha; over glass it must be opaque.
        CClientDC dc(this);
        CDARADCPainter(dc).SetAlphaChannel(client, 255);
    }
}

CPoint CDARARibbonEditCtrl::GetCharPos(LONG nChar) const
{
    // The rich edit's form of the message: the point comes back through wParam.
    POINTL point = {};
    ::SendMessageW(m_hWnd, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&point), nChar);
    return CPoint(point.x, point.y);
}

// Returns TRUE if something was drawn. It returns FALSE without a colour, a window or a selection,
// or when the selected part lies outside the visible area.
BOOL CDARARibbonEditCtrl::DrawSelection(CDC* pDC, COLORREF clrBack, COLORREF clrText)
{
    if (!pDC || clrBack == (COLORREF)-1 || !GetSafeHwnd())
        return FALSE;
    CHARRANGE range = {};
    SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    const int length = GetWindowTextLength();
    // The range is ordered and cut to the text, since a rich edit's selection can reach past the
    // last character. With the text "abc" and a range of 0 to 4, first is 0 and last is 3, so the
    // indexing below stays inside the string.
    const LONG first = std::max<LONG>(0, std::min(range.cpMin, range.cpMax));
    const LONG last = std::min<LONG>(length, std::max(range.cpMin, range.cpMax));
    if (first >= last)
        return FALSE;
    CString text;
    GetWindowText(text);
    CFont* font = GetFont();
    if (!font && GetParent())
        font = GetParent()->GetFont();
    CFont* oldFont = font ? pDC->SelectObject(font) : nullptr;
    TEXTMETRIC tm = {};
    pDC->GetTextMetrics(&tm);
    // The box is one line: the selection runs from the first selected
    // character's left edge to the last one's right edge.
    const CPoint start = GetCharPos(first);
    int right = 0;
    // The left edge of the character after the selection is also its right edge. At the end of the
    // text no such character exists, so the width of the last one is measured and added, which is
    // why the font had to be selected before.
    if (last < length) {
        right = GetCharPos(last).x;
    } else {
        const wchar_t ch = text[(int)(last - 1)];
        right = GetCharPos(last - 1).x + pDC->GetTextExtent(&ch, 1).cx;
    }
    CRect client;
    GetClientRect(&client);
    CRect rect(start.x, start.y, right, start.y + tm.tmHeight);
    // Text scrolled sideways can begin left of the box or end beyond it; only the visible part is
    // filled, and the characters below are clipped to it.
    rect.IntersectRect(rect, client);
    if (rect.IsRectEmpty()) {
        if (oldFont)
            pDC->SelectObject(oldFont);
        return FALSE;
    }
    pDC->FillSolidRect(&rect, clrBack);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    // The colour falls back in steps: the one passed in, then the box's normal text colour, then
    // the system's highlight text colour.
    COLORREF textColour = clrText != (COLORREF)-1 ? clrText : m_clrText;
    if (textColour == (COLORREF)-1)
        textColour = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    const COLORREF oldText = pDC->SetTextColor(textColour);
    // Each character at the place the control gave it, so the drawing
    // lines up with the control's own.
    for (LONG i = first; i < last; ++i) {
        const CPoint at = GetCharPos(i);
        const wchar_t ch = text[(int)i];
        pDC->ExtTextOut(at.x, at.y, ETO_CLIPPED, &rect, &ch, 1, nullptr);
    }
    pDC->SetTextColor(oldText);
    pDC->SetBkMode(oldMode);
    if (oldFont)
        pDC->SelectObject(oldFont);
    return TRUE;
}

void CDARARibbonEditCtrl::ApplyTextColor(COLORREF clrText)
{
    // Only on a change: a new format repaints the control.
    if (clrText == (COLORREF)-1 || clrText == m_clrText)
        return;
    m_clrText = clrText;
    CHARFORMAT2W format = {};
    format.cbSize = sizeof(format);
    format.dwMask = CFM_COLOR;
    format.crTextColor = clrText;
    // The first message recolours the text already in the box, the second sets the format for text
    // that comes later.
    SendMessage(EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&format));
    SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
}

// ---- spin buttons ----

void CDARARibbonSpinButtonCtrl::OnDeltaPos(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // The command goes out with the text the box holds before the step;
    // the stepped value follows as the box's text (EN_CHANGE).
    CString text;
    // Without a buddy the text stays empty, and the empty text is committed.
    if (CWnd* buddy = GetBuddy())
        buddy->GetWindowText(text);
    m_pEdit->CommitText(text);
}

// ---- the element ----

CDARARibbonEdit::CDARARibbonEdit()
{
    m_szMargin = CSize(2, 3);
    m_bIsEditBox = TRUE;
}

CDARARibbonEdit::CDARARibbonEdit(UINT nID, int nWidth, LPCTSTR lpszLabel, int nImage) : CDARARibbonEdit()
{
    m_nID = nID;
    // Both widths start out the same; SetWidth can set them apart as long as the box does not
    // exist.
    m_nWidth = m_nWidthFloaty = nWidth;
    m_nSmallImageIndex = nImage;
    SetText(lpszLabel);
}

CDARARibbonEdit::~CDARARibbonEdit() { DestroyCtrl(); }

void CDARARibbonEdit::DestroyCtrl()
{
    // The spin button goes first, because it holds the box as its buddy.
    DARADestroyOwnedWnd(m_pWndSpin);
    DARADestroyOwnedWnd(m_pWndEdit);
}

// Gives the width in pixels, scaled only above a factor of 1 and rounded to the nearest pixel: 75
// at 1.25 is 93.75 and becomes 94. The label is not included.
int CDARARibbonEdit::GetBoxWidth() const
{
    int width = m_bFloatyMode ? m_nWidthFloaty : m_nWidth;
    const CDARAGlobals& g = DARAGlobals();
    if (g.m_bScaleImages && g.m_dblScale > 1.0)
        width = (int)(width * g.m_dblScale + 0.5);
    return width;
}

// Besides returning the size, this stores m_szMargin.cy and m_nLabelWidth. RepositionEdit and
// OnDraw use the margin to inset the text, so measuring has to come before placing.
CSize CDARARibbonEdit::CalcSize(CDC* pDC, bool withLabel)
{
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    // An even height lets the space above and below the text be equal. A text height of 15 counts
    // as 16; with an image height of 16 the margin is (16 - 16 + 6) / 2 = 3 and the box is 22
    // high. A font of 20 would give 1, which is raised to 2, and a height of 24.
    int font = tm.tmHeight;
    if (font % 2)
        ++font;
    // The box is as high as a row of small buttons, so that three fit
    // beside a large button (taken on the large image, it was two rows high).
    if (m_pParent)
        m_szMargin.cy = std::max(2, (int)(m_pParent->GetImageSize(FALSE).cy - font + 6) / 2);
    int height = font + 2 * m_szMargin.cy;
    m_nLabelWidth = 0;
    if (withLabel && !m_bQuickAccessMode && !m_bFloatyMode) {
        // Image and text each bring a margin on both sides. With a margin of 2, an image 16 wide
        // and a text 40 wide take 20 + 44 = 64, so a box of 100 makes the element 164 wide.
        const CSize image = GetImageSize(ImageSmall);
        if (image.cx > 0) {
            m_nLabelWidth += image.cx + 2 * m_szMargin.cx;
            height = std::max(height, (int)image.cy);
        }
        if (m_sizeTextRight.cx > 0) {
            m_nLabelWidth += m_sizeTextRight.cx + 2 * m_szMargin.cx;
            height = std::max(height, (int)m_sizeTextRight.cy);
        }
    }
    return CSize(GetBoxWidth() + m_nLabelWidth, height);
}

CSize CDARARibbonEdit::GetIntermediateSize(CDC* pDC) { return CalcSize(pDC, true); }

CSize CDARARibbonEdit::GetCompactSize(CDC* pDC) { return CalcSize(pDC, false); }

void CDARARibbonEdit::OnAfterChangeRect(CDC* pDC)
{
    CDARARibbonButton::OnAfterChangeRect(pDC);
    RepositionEdit();
}

// Returns null if no window could be made, with the object already deleted. The base class's
// Create is called by name because it takes a window class, which the rich edit's own Create does
// not. The first version's class is tried only if the library did not load, not if the creation
// fails.
CDARARibbonEditCtrl* CDARARibbonEdit::CreateEdit(CWnd* pWndParent, DWORD dwEditStyle)
{
    auto* edit = new CDARARibbonEditCtrl(*this);
    BOOL created = FALSE;
    if (TheRichEditLibrary().Get()) {
        created = edit->CWnd::Create(L"RichEdit20W", nullptr, dwEditStyle, CRect(0, 0, 0, 0), pWndParent, m_nID);
    } else if (AfxInitRichEdit()) {
        // Without version 2 the first version's control serves.
        created = edit->CWnd::Create(L"RICHEDIT", nullptr, dwEditStyle, CRect(0, 0, 0, 0), pWndParent, m_nID);
    }
    if (!created) {
        delete edit;
        return nullptr;
    }
    CreateSpinButton(edit, pWndParent);
    return edit;
}

void CDARARibbonEdit::CreateSpinButton(CDARARibbonEditCtrl* pWndEdit, CWnd* pWndParent)
{
    // The spin button is optional: if it cannot be created, the box stays usable without it.
    // m_pWndSpin is set only after success, so it does not point to a deleted object.
    if (!m_bHasSpinButtons)
        return;
    auto* spin = new CDARARibbonSpinButtonCtrl(*this);
    if (!spin->Create(WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_SETBUDDYINT, CRect(0, 0, 0, 0),
                      pWndParent, m_nID)) {
        delete spin;
        return;
    }
    spin->SetBuddy(pWndEdit);
    spin->SetRange32(m_nMin, m_nMax);
    m_pWndSpin = spin;
}

void CDARARibbonEdit::RepositionEdit()
{
    // An empty rectangle means that the element is not shown. The windows are only hidden, so they
    // and their text are there when it gets a place again.
    if (m_rect.IsRectEmpty()) {
        if (m_pWndEdit && m_pWndEdit->GetSafeHwnd())
            m_pWndEdit->ShowWindow(SW_HIDE);
        if (m_pWndSpin && m_pWndSpin->GetSafeHwnd())
            m_pWndSpin->ShowWindow(SW_HIDE);
        return;
    }
    m_Location = 1;
    // The value on entry is kept to tell below whether the element has really moved.
    const CRect previous = m_rectCommand;
    m_rectCommand = m_rect;
    if (!m_pWndEdit) {
        // Creation waits until there is a host window. Returning here is harmless, since a later
        // change of the rectangle tries again.
        CWnd* host = GetParentWnd();
        if (!host || !host->GetSafeHwnd())
            return;
        // m_nAlign goes straight into the window style: 1 is ES_CENTER and 2 is ES_RIGHT, the same
        // values that the drawing code tests. The window is created hidden and shown only after it
        // has been placed.
        m_pWndEdit = CreateEdit(host, (DWORD)m_nAlign | WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL | ES_WANTRETURN);
        if (!m_pWndEdit)
            return;
        // Plain text mode can be set only while the control is empty, so this has to come before
        // SetWindowText.
        m_pWndEdit->SendMessage(EM_SETTEXTMODE, TM_PLAINTEXT);
        // A rich edit sends EN_CHANGE only if its event mask asks for it; without this, OnChange
        // would not run and m_strEdit would fall behind.
        m_pWndEdit->SetEventMask(m_pWndEdit->GetEventMask() | ENM_CHANGE);
        if (CDARARibbonBar* bar = GetTopLevelRibbonBar())
            m_pWndEdit->SendMessage(WM_SETFONT, bar->SendMessage(WM_GETFONT), TRUE);
        m_pWndEdit->SetWindowText(m_strEdit);
    }
    m_rectEdit = m_rectCommand;
    m_rectEdit.left = m_rectEdit.right - GetBoxWidth();
    // An unchanged and visible box is left alone, which saves needless moves while editing. One
    // that was hidden or has just been created goes on, even with the same rectangle.
    if (previous == m_rectCommand && m_pWndEdit->IsWindowVisible())
        return;
    CRect box = m_rectEdit;
    if (m_bHasDropDownList)
        box.DeflateRect(m_szMargin.cx, m_szMargin.cy, 2, m_szMargin.cy);
    else
        box.DeflateRect(m_szMargin.cx, m_szMargin.cy);
    m_pWndEdit->SetWindowPos(nullptr, box.left, box.top, box.Width(), box.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    m_pWndEdit->ShowWindow(SW_SHOWNOACTIVATE);
    if (m_pWndSpin && m_pWndSpin->GetSafeHwnd()) {
        m_pWndSpin->m_bQuickAccessMode = m_bQuickAccessMode;
        // A right-aligned spin button sits at its buddy's edge and narrows the buddy to make room.
        // SetWindowPos has just given the box its full width, so the pairing is renewed after each
        // move.
        m_pWndSpin->SetBuddy(m_pWndEdit);
        m_pWndSpin->ShowWindow(SW_SHOWNOACTIVATE);
    }
}

// Sets the text without sending a command. Other edit elements with the same ID are brought up to
// date even if this one already has the text, which is the usual case after typing, since OnChange
// has stored it by then.
void CDARARibbonEdit::SetEditText(CString strText)
{
    if (strText != m_strEdit) {
        m_strEdit = strText;
        if (m_pWndEdit && m_pWndEdit->GetSafeHwnd())
            m_pWndEdit->SetWindowText(m_strEdit);
        Redraw();
    }
    if (m_bDontNotify)
        return;
    CDARARibbonBar* bar = GetTopLevelRibbonBar();
    if (!bar)
        return;
    CDARARibbonElementArray elements;
    bar->GetElementsByID(m_nID, elements);
    for (INT_PTR i = 0; i < elements.GetSize(); ++i) {
        auto* other = DYNAMIC_DOWNCAST(CDARARibbonEdit, elements[i]);
        if (!other || other == this)
            continue;
        // Stops the other element from passing the text on in turn; two elements with the same ID
        // would otherwise call each other without end.
        other->m_bDontNotify = TRUE;
        other->SetEditText(strText);
        other->m_bDontNotify = FALSE;
    }
}

// The text is stored before the command goes out, so a handler that reads the element, or a copy
// of it with the same ID, finds the new value.
void CDARARibbonEdit::CommitText(const CString& strText)
{
    SetEditText(strText);
    NotifyCommand(TRUE);
}

// The flag is read when the box is created, so this should be called before then. On an existing
// spin button only the range changes at once.
void CDARARibbonEdit::EnableSpinButtons(int nMin, int nMax)
{
    m_nMin = nMin;
    m_nMax = nMax;
    m_bHasSpinButtons = TRUE;
    if (m_pWndSpin && m_pWndSpin->GetSafeHwnd())
        m_pWndSpin->SetRange32(nMin, nMax);
}

void CDARARibbonEdit::SetWidth(int nWidth, BOOL bInFloatyMode)
{
    if (m_pWndEdit)
        return;  // the box keeps the width it was made with
    if (bInFloatyMode)
        m_nWidthFloaty = nWidth;
    else
        m_nWidth = nWidth;
}

void CDARARibbonEdit::OnShow(BOOL bShow)
{
    const int show = bShow ? SW_SHOWNOACTIVATE : SW_HIDE;
    if (m_pWndEdit && m_pWndEdit->GetSafeHwnd())
        m_pWndEdit->ShowWindow(show);
    if (m_pWndSpin && m_pWndSpin->GetSafeHwnd())
        m_pWndSpin->ShowWindow(show);
}

// The windows are not copied, since each belongs to one element; this element's own are destroyed
// first. A source that is not an edit element gives only what the button class copies.
void CDARARibbonEdit::CopyFrom(const CDARABaseRibbonElement& s)
{
    DestroyCtrl();
    CDARARibbonButton::CopyFrom(s);
    auto* src = DYNAMIC_DOWNCAST(CDARARibbonEdit, const_cast<CDARABaseRibbonElement*>(&s));
    if (!src)
        return;
    m_strEdit = src->m_strEdit;
    m_nWidth = src->m_nWidth;
    m_nWidthFloaty = src->m_nWidthFloaty;
    m_bHasDropDownList = src->m_bHasDropDownList;
    m_bHasSpinButtons = src->m_bHasSpinButtons;
    m_nMin = src->m_nMin;
    m_nMax = src->m_nMax;
    m_nAlign = src->m_nAlign;
    m_nLabelWidth = src->m_nLabelWidth;
}

void CDARARibbonEdit::OnDrawLabelAndImage(CDC* pDC)
{
    if (m_bQuickAccessMode || m_bFloatyMode)
        return;
    const CSize image = GetImageSize(ImageSmall);
    int x = m_rect.left;
    if (image.cx > 0) {
        const CRect rectImage(CPoint(m_rect.left + m_szMargin.cx, m_rect.CenterPoint().y - image.cy / 2), image);
        DrawImage(pDC, ImageSmall, rectImage);
        x = rectImage.right;
    }
    // With the numbers from CalcSize and the element at 0, the text runs from 2 + 16 + 2 = 20 up
    // to 164 - 100 = 64.
    if (m_sizeTextRight.cx > 0 && !m_bCompactMode) {
        // Up to the box, which covers whatever lies under it.
        CRect rectText(x + m_szMargin.cx, m_rect.top, m_rect.right - GetBoxWidth(), m_rect.bottom);
        UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
        if (m_nAlign == 1)
            format |= DT_CENTER;
        else if (m_nAlign == 2)
            format |= DT_RIGHT;
        const COLORREF colour =
            m_bIsDisabled ? CDARAVisualManager::GetInstance()->GetToolbarDisabledTextColor() : (COLORREF)-1;
        DrawRibbonText(pDC, m_strText, rectText, format, colour);
    }
}

void CDARARibbonEdit::OnDraw(CDC* pDC)
{
    if (m_rect.IsRectEmpty())
        return;
    OnDrawLabelAndImage(pDC);
    // The look is handed the element itself, so the highlight and rectangles are changed for the
    // drawing and put back at the end. Disabled is tested after focused and therefore wins.
    const BOOL highlighted = m_bIsHighlighted;
    const CRect rect = m_rect, command = m_rectCommand;
    if (m_bIsFocused)
        m_bIsHighlighted = TRUE;
    if (m_bIsDisabled)
        m_bIsHighlighted = FALSE;
    // Only the box is drawn as a button; the label to its left stays outside the frame.
    m_rect.left = m_rect.right - GetBoxWidth();
    m_rectCommand = m_rect;
    m_rectEdit = m_rect;
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    vm->OnFillRibbonButton(pDC, this);
    if (!m_pWndEdit || !m_pWndEdit->GetSafeHwnd()) {
        // No box window (yet): the box is drawn as the window would show it.
        CRect interior = m_rectCommand;
        interior.DeflateRect(1, 1);
        CDARARibbonPanel* panel = GetParentPanel();
        COLORREF clrText = (COLORREF)-1, selectionBack = (COLORREF)-1, selectionText = (COLORREF)-1;
        vm->OnFillRibbonEdit(pDC, nullptr, interior, m_bIsHighlighted, panel && panel->m_bIsHighlighted, m_bIsDisabled,
                             clrText, selectionBack, selectionText);
        CRect text = m_rectCommand;
        text.DeflateRect(m_szMargin);
        const UINT align = m_nAlign == 1 ? DT_CENTER : m_nAlign == 2 ? DT_RIGHT : 0;
        DrawRibbonText(pDC, m_strEdit, text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | align, clrText);
    }
    vm->OnDrawRibbonButtonBorder(pDC, this);
    m_bIsHighlighted = highlighted;
    m_rect = rect;
    m_rectCommand = command;
}

// Draws a row for this element in a list, with a small picture of a box at the right end. The
// element's state and rectangles are borrowed for this and restored, and a disabled element is
// drawn as enabled.
void CDARARibbonEdit::OnDrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect, BOOL, BOOL)
{
    const int kDropWidth = 15;
    const BOOL disabled = m_bIsDisabled;
    m_bIsDisabled = FALSE;
    DrawListImage(pDC, nTextOffset, rect, FALSE);
    // The picture is twice as wide as the row is high, less one pixel on each side. In a row 22
    // high that ends at 200, it spans 157 to 199, and m_rectCommand ends at 184 to leave 15 for
    // the arrow.
    CRect box(rect.right - 2 * rect.Height(), rect.top, rect.right, rect.bottom);
    box.DeflateRect(1, 1);
    DrawListRowText(pDC, strText, nTextOffset, CRect(rect.left, rect.top, box.left, rect.bottom));

    CDARAVisualManager* look = CDARAVisualManager::GetInstance();
    const CRect rectSaved = m_rect, commandSaved = m_rectCommand;
    m_rect = box;
    m_rectCommand = CRect(box.left, box.top, box.right - kDropWidth, box.bottom);
    look->OnFillRibbonButton(pDC, this);
    look->OnDrawRibbonButtonBorder(pDC, this);
    m_rect = rectSaved;
    m_rectCommand = commandSaved;

    if (m_bHasDropDownList) {
        CRect drop(box.right - kDropWidth, box.top, box.right, box.bottom);
        drop.DeflateRect(2, 2);
        CDARAToolbarComboBoxButton combo;
        look->OnDrawComboDropButton(pDC, drop, FALSE, FALSE, FALSE, &combo);
    } else {
        // A text cursor: two short bars joined in their middle.
        CRect beam = box;
        beam.DeflateRect(3, 3, 3, 4);
        HGDIOBJ old = ::SelectObject(pDC->GetSafeHdc(), ::GetStockObject(BLACK_PEN));
        // LineTo leaves out its end point, so each bar covers seven pixels, and the fourth, three
        // from the left, is the middle.
        const int middle = beam.left + 3;
        pDC->MoveTo(beam.left, beam.top);
        pDC->LineTo(beam.left + 7, beam.top);
        pDC->MoveTo(beam.left, beam.bottom - 1);
        pDC->LineTo(beam.left + 7, beam.bottom - 1);
        pDC->MoveTo(middle, beam.top);
        pDC->LineTo(middle, beam.bottom - 1);
        ::SelectObject(pDC->GetSafeHdc(), old);
    }
    m_bIsDisabled = disabled;
}

// The box and the spin button are windows of their own, so drawing the element does not refresh
// them and they are redrawn after it.
void CDARARibbonEdit::Redraw()
{
    CDARABaseRibbonElement::Redraw();
    if (m_pWndEdit && m_pWndEdit->GetSafeHwnd() && m_pWndEdit->IsWindowVisible())
        m_pWndEdit->RedrawWindow();
    if (m_pWndSpin && m_pWndSpin->GetSafeHwnd() && m_pWndSpin->IsWindowVisible())
        m_pWndSpin->RedrawWindow();
}

// A key tip puts the focus in the box and selects its text, ready to be replaced. A menu key, or
// an element without a box window, opens the list instead. Returns FALSE when disabled.
BOOL CDARARibbonEdit::OnKey(BOOL bIsMenuKey)
{
    if (m_bIsDisabled)
        return FALSE;
    if (m_rect.IsRectEmpty())
        return CDARABaseRibbonElement::OnKey(bIsMenuKey);
    if (CDARARibbonBar* bar = GetTopLevelRibbonBar())
        bar->HideKeyTips();
    if (!bIsMenuKey && m_pWndEdit && m_pWndEdit->GetSafeHwnd()) {
        m_pWndEdit->SetFocus();
        if (!m_strEdit.IsEmpty())
            m_pWndEdit->SetSel(0, -1);
    } else {
        DropDownList();
    }
    return TRUE;
}

void CDARARibbonEdit::OnHighlight(BOOL bHighlight)
{
    if (m_pWndEdit && m_pWndEdit->GetSafeHwnd() && m_pWndEdit->IsWindowVisible()) {
        m_pWndEdit->m_bHighlighted = bHighlight;
        m_pWndEdit->Invalidate();
    }
}

// Moves the real keyboard focus into or out of the box. Moving it out makes the control run
// OnKillFocus, which commits the text, so calling this with FALSE can send a command.
void CDARARibbonEdit::OnSetFocus(BOOL bSet)
{
    if (!m_pWndEdit || !m_pWndEdit->GetSafeHwnd() || !m_pWndEdit->IsWindowVisible())
        return;
    if (bSet) {
        m_pWndEdit->SetFocus();
        m_pWndEdit->SetSel(0, -1);
    } else {
        CWnd* host = m_pWndEdit->GetParent();
        if (auto* bar = DYNAMIC_DOWNCAST(CDARARibbonBar, host)) {
            // Set before SetFocus, because the bar handles the focus message during that call.
            bar->m_bDontSetKeyTips = TRUE;
            bar->SetFocus();
        } else if (auto* menuBar = DYNAMIC_DOWNCAST(CDARARibbonPanelMenuBar, host)) {
            if (CWnd* popup = menuBar->GetParent())
                popup->SetFocus();
        }
        m_bHasFocus = FALSE;
        m_pWndEdit->SetSel(0, 0);
        Redraw();
    }
    m_pWndEdit->Invalidate();
}

CDARARibbonEditCtrl* CDARARibbonEditCtrl::GetFocusedEdit()
{
    const HWND focus = ::GetFocus();
    // The permanent map knows only windows with a lasting C++ object, so a foreign window with the
    // focus gives null and no temporary object is made.
    return focus ? DYNAMIC_DOWNCAST(CDARARibbonEditCtrl, CWnd::FromHandlePermanent(focus)) : nullptr;
}

BOOL CDARARibbonEdit::ProcessClickOutside(CPoint pt)
{
    // Editing that the ribbon's keys started is left alone, as is a click inside the element.
    // Returns TRUE only if editing was ended.
    if (m_rect.PtInRect(pt) || !m_bHasFocus || m_bIsFocused)
        return FALSE;
    OnSetFocus(FALSE);
    return TRUE;
}

void CDARARibbonEdit::OnEnable(BOOL bEnable)
{
    if (m_pWndEdit && m_pWndEdit->GetSafeHwnd())
        m_pWndEdit->EnableWindow(bEnable);
    if (m_pWndSpin && m_pWndSpin->GetSafeHwnd())
        m_pWndSpin->EnableWindow(bEnable);
}

void CDARARibbonEdit::OnRTLChanged(BOOL bIsRTL)
{
    CDARARibbonButton::OnRTLChanged(bIsRTL);
    // RepositionEdit leaves a visible box in place if m_rectCommand equals the new rectangle, so
    // no value from the old direction may remain here.
    m_rectMenu.SetRectEmpty();
    m_rectCommand.SetRectEmpty();
    if (m_rect.IsRectEmpty() || !m_pWndEdit || !m_pWndEdit->GetSafeHwnd() || !m_pWndEdit->IsWindowVisible())
        return;
    CWnd* host = GetParentWnd();
    if (!host || !host->GetSafeHwnd())
        return;
    CClientDC dc(host);
    OnAfterChangeRect(&dc);
}

BOOL CDARARibbonEdit::SetACCData(CWnd* pParent, CDARAAccessibilityData& data)
{
    CDARARibbonButton::SetACCData(pParent, data);
    data.m_strAccValue = m_strEdit;
    // With its menu area highlighted, the element reports itself as a button and clears the state.
    // The focus bit is added afterwards so that it is not lost.
    if (IsMenuAreaHighlighted()) {
        data.m_nAccRole = ROLE_SYSTEM_PUSHBUTTON;
        data.m_bAccState = 0;
    } else {
        data.m_nAccRole = ROLE_SYSTEM_TEXT;
    }
    if (IsFocused())
        data.m_bAccState |= STATE_SYSTEM_FOCUSED;
    return TRUE;
}

void CDARARibbonSpinButtonCtrl::DoPaint(CDC* pDC)
{
    // Over a caption on glass the spin draws as on glass.
    const BOOL glass = g_bDrawOnGlass;
    if (m_bQuickAccessMode && OnGlassCaption(*m_pEdit))
        g_bDrawOnGlass = TRUE;
    // The drawing flag is global, so it is put back right after the painting; otherwise whatever
    // is drawn next would also be treated as lying on glass.
    CDARASpinButtonCtrl::DoPaint(pDC);
    g_bDrawOnGlass = glass;
}
