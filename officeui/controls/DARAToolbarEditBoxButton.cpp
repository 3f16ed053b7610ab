/*
 * Puts a live edit control on a toolbar button and keeps its text equal among the edit-box buttons
 * of one command. OnChangeParentWnd makes the field for the button's bar and replaces it when the
 * bar changes; m_strContents carries the text across, and into saved states and copies. Typing
 * reaches OnControlNotify, which passes the text on through SetFieldText, while m_bChangingText
 * stops the echo. The field window reports focus and mouse to the button, which repaints the
 * frame. Without a visible field, as on a vertical bar, the base class draws a plain button.
 */
#include "officeui/controls/DARAToolbarEditBoxButton.h"

#include "officeui/controls/DARATrackMouseLeave.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARARegistry.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/toolbars/DARAContextMenuManager.h"

#include <algorithm>

// The class name is written into saved archives, so renaming the class makes existing ones
// unreadable.
IMPLEMENT_SERIAL(CDARAToolbarEditBoxButton, CDARAToolbarButton, VERSIONABLE_SCHEMA | 1)

BOOL CDARAToolbarEditBoxButton::s_bFlatField = TRUE;

namespace {

// Whether the saved state is at least of a version (and not the 0x70000
// layout, which carries neither of the later fields).
BOOL StateVersionAtLeast(int version)
{
    const CDARAWorkspaceState* state = DARAGetWorkspaceState();
    if (!state)
        return FALSE;
    // Versions compare as plain numbers: a state of 0x60500 holds the menu ID but not the
    // calculator flag. Without a state neither is stored.
    const int data = state->GetDataVersion();
    return data >= version && data != 0x70000;
}

// Stored and read under the same conditions, so that a saved bar state
// reads back exactly.
BOOL SavesMenuId() { return StateVersionAtLeast(0x60410); }
BOOL SavesCalculatorFlag() { return StateVersionAtLeast(0x60720); }

int FieldHeight()
{
    return DARAGlobals().m_nTextHeight + (CDARAToolbarEditBoxButton::s_bFlatField ? 0 : 4);
}

}  // namespace

// ---------------------------------------------------------------- field window

BEGIN_MESSAGE_MAP(CDARAEditBoxField, CDARAEdit)
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

void CDARAEditBoxField::OnSetFocus(CWnd*)
{
    Default();
    m_pButtonEdit->SetFieldHot(TRUE);
}

void CDARAEditBoxField::OnKillFocus(CWnd*)
{
    Default();
    m_pButtonEdit->SetFieldHot(FALSE);
}

void CDARAEditBoxField::OnMouseMove(UINT nFlags, CPoint point)
{
    CDARAEdit::OnMouseMove(nFlags, point);
    m_pButtonEdit->SetFieldHot(TRUE);
    // Leave tracking reports once per request, so the flag asks once for each stay of the mouse
    // over the field.
    if (!m_bTracked) {
        m_bTracked = TRUE;
        DARATrackMouseLeave(m_hWnd);
    }
}

void CDARAEditBoxField::OnMouseLeave()
{
    m_bTracked = FALSE;
    // A field with the focus stays hot when the mouse leaves; OnKillFocus ends it later.
    if (::GetFocus() != m_hWnd)
        m_pButtonEdit->SetFieldHot(FALSE);
}

void CDARAEditBoxField::OnContextMenu(CWnd*, CPoint point)
{
    if (m_pButtonEdit->m_uiMenuResID != 0) {
        CMenu menu;
        if (menu.LoadMenu(m_pButtonEdit->m_uiMenuResID)) {
            if (CMenu* popup = menu.GetSubMenu(0)) {
                // The bar is passed as the menu's owner, so that the chosen command goes there and
                // not to the edit control.
                CWnd* bar = GetParent();
                if (CDARAContextMenuManager* manager = DARAGetContextMenuManager())
                    manager->ShowContextMenu(popup->GetSafeHmenu(), point.x, point.y, bar, FALSE, TRUE, FALSE);
                else
                    ::TrackPopupMenu(popup->GetSafeHmenu(), TPM_CENTERALIGN, point.x, point.y, 0,
                                     bar ? bar->GetSafeHwnd() : nullptr, nullptr);
                return;
            }
        }
    }
    Default();
}

BOOL CDARAEditBoxField::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN) {
        switch (pMsg->wParam) {
        case VK_TAB:
            if (CWnd* parent = GetParent()) {
                HWND next = ::GetNextDlgTabItem(parent->GetSafeHwnd(), m_hWnd, FALSE);
                if (next)
                    ::SetFocus(next);
            }
            // Tab is used up even when no next control is found, so it does not reach the edit
            // control as input.
            return TRUE;
        case VK_ESCAPE:
            if (CWnd* frame = GetTopLevelFrame()) {
                frame->SetFocus();
                return TRUE;
            }
            break;
        default:
            // These keys are taken here because the focused window sees a message before its frame
            // does; otherwise the frame's accelerators could claim Ctrl+C and the like for
            // themselves.
            if (::GetFocus() == m_hWnd && ::GetKeyState(VK_CONTROL) < 0) {
                UINT command = 0;
                switch (pMsg->wParam) {
                case VK_DELETE: command = WM_CLEAR; break;
                case 'C': command = WM_COPY; break;
                case 'V': command = WM_PASTE; break;
                case 'X': command = WM_CUT; break;
                case 'Z': command = EM_UNDO; break;
                default: break;
                }
                if (command) {
                    SendMessage(command);
                    return TRUE;
                }
            }
            break;
        }
    }
    return CDARAEdit::PreTranslateMessage(pMsg);
}

// ---------------------------------------------------------------- button

CDARAToolbarEditBoxButton::CDARAToolbarEditBoxButton() = default;

CDARAToolbarEditBoxButton::~CDARAToolbarEditBoxButton()
{
    DestroyField();
}

void CDARAToolbarEditBoxButton::DestroyField()
{
    if (!m_pWndEdit)
        return;
    // The window may already have gone with its bar, and then only the object is left to delete.
    // The pointer is cleared last, because a focus change during DestroyWindow still calls back
    // into this button.
    if (::IsWindow(m_pWndEdit->GetSafeHwnd()))
        m_pWndEdit->DestroyWindow();
    delete m_pWndEdit;
    m_pWndEdit = nullptr;
}

BOOL CDARAToolbarEditBoxButton::FieldVisible() const
{
    // Tests the field's own style bit, so a shown field on a hidden bar still counts as visible.
    return m_pWndEdit && ::IsWindow(m_pWndEdit->GetSafeHwnd()) && (m_pWndEdit->GetStyle() & WS_VISIBLE);
}

BOOL CDARAToolbarEditBoxButton::TextLabelsShown() const
{
    const auto* bar = DYNAMIC_DOWNCAST(CDARAToolBar, m_pWndParent);
    return bar && bar->GetTextLabels();
}

CEdit* CDARAToolbarEditBoxButton::CreateField(CWnd* pWndParent, const CRect& rect)
{
    auto* field = new CDARAEditBoxField(this);
    if (!field->Create(m_dwStyle, rect, pWndParent, m_nID)) {
        delete field;
        return nullptr;
    }
    if (m_bCalculatorMode)
        field->ShowCalculatorButton();
    return field;
}

void CDARAToolbarEditBoxButton::SetFieldText(const CString& strText)
{
    // Equal text stops here, which spares the field a reset of its caret.
    if (strText == m_strContents)
        return;
    m_strContents = strText;
    if (m_pWndEdit && ::IsWindow(m_pWndEdit->GetSafeHwnd())) {
        // The control sends EN_UPDATE while SetWindowText runs; the flag tells OnControlNotify
        // that the text was not typed.
        m_bChangingText = TRUE;
        m_pWndEdit->SetWindowText(m_strContents);
        m_bChangingText = FALSE;
    }
}

void CDARAToolbarEditBoxButton::GetFieldFrame(CRect& rect)
{
    if (!m_pWndEdit || !::IsWindow(m_pWndEdit->GetSafeHwnd())) {
        rect.SetRectEmpty();
        return;
    }
    // The screen rectangle is turned into bar coordinates and grown by one pixel, as the frame
    // runs just outside the field.
    m_pWndEdit->GetWindowRect(&rect);
    if (CWnd* parent = m_pWndEdit->GetParent())
        parent->ScreenToClient(&rect);
    rect.InflateRect(1, 1);
}

void CDARAToolbarEditBoxButton::SetFieldHot(BOOL bHot)
{
    // Each mouse move over the field ends up here, so only a real change may repaint.
    if (m_bHot == bHot)
        return;
    m_bHot = bHot;
    CWnd* parent = m_pWndEdit ? m_pWndEdit->GetParent() : nullptr;
    if (parent && parent->GetSafeHwnd()) {
        parent->InvalidateRect(&m_rect, TRUE);
        parent->UpdateWindow();
    }
}

// ---------------------------------------------------------------- state

void CDARAToolbarEditBoxButton::Serialize(CArchive& ar)
{
    // The base part comes first. The order of the fields is the stored format, so the writing and
    // reading halves must change together.
    CDARAToolbarButton::Serialize(ar);
    if (ar.IsStoring()) {
        // The field holds the newest text; without one the contents stand
        // (emptying them would lose a text that was never shown).
        if (m_pWndEdit && ::IsWindow(m_pWndEdit->GetSafeHwnd()))
            m_pWndEdit->GetWindowText(m_strContents);
        ar << m_iWidth << m_dwStyle << m_strContents;
        if (SavesMenuId())
            ar << m_uiMenuResID;
        if (SavesCalculatorFlag())
            ar << m_bCalculatorMode;
        return;
    }
    ar >> m_iWidth;
    // The right edge follows from the loaded width. No field window is touched here;
    // OnChangeParentWnd puts the loaded text into the field it makes.
    m_rect.right = m_rect.left + m_iWidth;
    ar >> m_dwStyle >> m_strContents;
    if (SavesMenuId())
        ar >> m_uiMenuResID;
    if (SavesCalculatorFlag())
        ar >> m_bCalculatorMode;
}

void CDARAToolbarEditBoxButton::CopyFrom(const CDARAToolbarButton& src)
{
    CDARAToolbarButton::CopyFrom(src);
    // Only another edit-box button has the fields below.
    const auto* other = DYNAMIC_DOWNCAST(CDARAToolbarEditBoxButton, const_cast<CDARAToolbarButton*>(&src));
    if (!other)
        return;
    // The field pointer is not copied: each button owns and deletes its window, and a shared one
    // would be deleted twice.
    m_dwStyle = other->m_dwStyle;
    m_iWidth = other->m_iWidth;
    m_strContents = other->m_strContents;
    m_uiMenuResID = other->m_uiMenuResID;
    m_bCalculatorMode = other->m_bCalculatorMode;
}

void CDARAToolbarEditBoxButton::OnAddToCustomizeList()
{
    CObList buttons;
    CDARAToolBar::GetCommandButtons(m_nID, buttons);
    for (POSITION pos = buttons.GetHeadPosition(); pos;) {
        auto* button = static_cast<CDARAToolbarButton*>(buttons.GetNext(pos));
        // The first other edit-box button of the same command supplies width, text and settings;
        // if there is none, this button keeps its own.
        if (button != this && button->IsKindOf(RUNTIME_CLASS(CDARAToolbarEditBoxButton))) {
            CopyFrom(*button);
            return;
        }
    }
}

// ---------------------------------------------------------------- bar events

BOOL CDARAToolbarEditBoxButton::OnClick(CWnd*, BOOL)
{
    return FieldVisible();
}

BOOL CDARAToolbarEditBoxButton::DrawsHotBorder() const
{
    // OnDraw gives a visible field its own frame, so a button border would be a second one around
    // it.
    return !FieldVisible();
}

HBRUSH CDARAToolbarEditBoxButton::OnCtlColor(CDC* pDC, UINT)
{
    CDARAGlobals& g = DARAGlobals();
    pDC->SetTextColor(g.m_clrWindowText);
    // The text background matches the brush, or the characters would stand on patches of another
    // colour. The brush belongs to the globals and must not be deleted by the caller.
    pDC->SetBkColor(g.m_clrWindow);
    return static_cast<HBRUSH>(g.m_brWindow.GetSafeHandle());
}

void CDARAToolbarEditBoxButton::OnFontsChanged()
{
    // An edit control keeps only the handle of its font, so it needs the new one once the fonts
    // have been rebuilt.
    if (m_pWndEdit && ::IsWindow(m_pWndEdit->GetSafeHwnd()))
        m_pWndEdit->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(DARAGlobals().m_fontRegular.GetSafeHandle()),
                                TRUE);
}

BOOL CDARAToolbarEditBoxButton::OnControlNotify(int code)
{
    if (!m_pWndEdit || !::IsWindow(m_pWndEdit->GetSafeHwnd()) || code != EN_UPDATE)
        return FALSE;
    m_pWndEdit->GetWindowText(m_strContents);
    // Text the button put in itself came from the shared contents: it is
    // not spread again (a field made on a new bar would otherwise empty the
    // others) and tells the owner nothing.
    if (m_bChangingText)
        return FALSE;
    // SetFieldText raises the flag of each button it changes, so the EN_UPDATE from that field
    // ends at the check above and the text does not travel back.
    CObList buttons;
    CDARAToolBar::GetCommandButtons(m_nID, buttons);
    for (POSITION pos = buttons.GetHeadPosition(); pos;) {
        auto* other = DYNAMIC_DOWNCAST(CDARAToolbarEditBoxButton, buttons.GetNext(pos));
        if (other && other != this)
            other->SetFieldText(m_strContents);
    }
    return TRUE;
}

void CDARAToolbarEditBoxButton::OnChangeParentWnd(CWnd* pWndParent)
{
    CDARAToolbarButton::OnChangeParentWnd(pWndParent);
    if (m_pWndEdit) {
        if (::IsWindow(m_pWndEdit->GetSafeHwnd())) {
            // On the same bar the field is kept, and with it the selection and the focus.
            if (m_pWndEdit->GetParent() == pWndParent)
                return;
            // Read before the window goes, so that the newest text reaches the next field.
            m_pWndEdit->GetWindowText(m_strContents);
        }
        DestroyField();
    }
    if (!pWndParent || !pWndParent->GetSafeHwnd())
        return;
    CRect rect = m_rect;
    rect.DeflateRect(3, 1);
    rect.bottom = rect.top + DARAGlobals().m_nTextHeight;
    m_pWndEdit = CreateField(pWndParent, rect);
    if (!m_pWndEdit)
        return;
    OnMove();
    m_pWndEdit->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(DARAGlobals().m_fontRegular.GetSafeHandle()));
    CString text;
    m_pWndEdit->GetWindowText(text);
    // A field that comes with text of its own keeps it; an empty one gets the contents kept by the
    // button.
    if (!text.IsEmpty()) {
        m_strContents = text;
    } else {
        m_bChangingText = TRUE;
        m_pWndEdit->SetWindowText(m_strContents);
        m_bChangingText = FALSE;
    }
}

void CDARAToolbarEditBoxButton::OnMove()
{
    if (!FieldVisible())
        return;
    const int h = FieldHeight();
    // Centres the field in the height the caption leaves: 36 less a caption of 14 and a field of
    // 15 is 7, so it starts 3 pixels down. A field that is too tall starts at the top edge.
    const int offset = std::max(0, static_cast<int>(m_rect.Height() - m_sizeCaption.cy - h) / 2);
    m_pWndEdit->SetWindowPos(nullptr, m_rect.left + 3, m_rect.top + offset, m_rect.Width() - 6, h,
                             SWP_NOZORDER | SWP_NOACTIVATE);
    // A start of -1 removes the selection, so a resized field does not keep its text marked.
    m_pWndEdit->SendMessage(EM_SETSEL, static_cast<WPARAM>(-1), 0);
    m_pWndEdit->SendMessage(EM_SCROLLCARET);
}

void CDARAToolbarEditBoxButton::OnSize(int iSize)
{
    m_iWidth = iSize;
    // The edge must be set before OnMove, which takes the field's width from m_rect.
    m_rect.right = m_rect.left + m_iWidth;
    OnMove();
}

void CDARAToolbarEditBoxButton::OnShow(BOOL bShow)
{
    if (!m_pWndEdit || !::IsWindow(m_pWndEdit->GetSafeHwnd()))
        return;
    if (bShow) {
        // Shown before it is moved, because OnMove ignores a hidden field, and without activation
        // so that the focus stays where it is.
        m_pWndEdit->ShowWindow(SW_SHOWNOACTIVATE);
        OnMove();
    } else {
        m_pWndEdit->ShowWindow(SW_HIDE);
    }
    OnFieldShown(bShow);
}

void CDARAToolbarEditBoxButton::SetStyle(UINT nStyle)
{
    m_nStyle = nStyle;
    if (!m_pWndEdit || !::IsWindow(m_pWndEdit->GetSafeHwnd()))
        return;
    // While toolbars are being customized the disabled bit of the command does not count; only
    // IsCustomizable decides whether the field takes input.
    const BOOL disabled = CDARAToolBar::s_bCustomizing ? !IsCustomizable() : (nStyle & DARA_TBBS_DISABLED) != 0;
    m_pWndEdit->EnableWindow(!disabled);
}

CRect CDARAToolbarEditBoxButton::GetRedrawRect() const
{
    if (!(TextLabelsShown() && m_bHorz && !m_strText.IsEmpty()))
        return m_rect;
    // The field with its frame, and the caption centred under it.
    CRect rect = m_rect;
    // The caption can be wider than the field: with edges at 100 and 150 and a caption of 80, the
    // area runs from 85 to 165.
    rect.left = std::min<int>(m_rect.left, (m_rect.left + m_rect.right - m_sizeCaption.cx) / 2);
    rect.right = std::max<int>(m_rect.right, (m_rect.left + m_rect.right + m_sizeCaption.cx) / 2);
    rect.bottom = m_rect.bottom + m_sizeCaption.cy;
    return rect;
}

BOOL CDARAToolbarEditBoxButton::OnUpdateToolTip(CWnd* pWndParent, int /*iButtonIndex*/, CToolTipCtrl& tool,
                                                 CString& text)
{
    if (!m_pWndEdit || !::IsWindow(m_pWndEdit->GetSafeHwnd()) || !pWndParent)
        return FALSE;
    CString custom;
    const CString& shown = GetCustomToolTipText(custom) ? custom : text;
    TOOLINFOW info{};
    info.cbSize = sizeof(info);
    // The field's window covers the button and takes its mouse messages, so the tool is tied to
    // that window: uId holds its handle, and TTF_SUBCLASS lets the tooltip watch it.
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = pWndParent->GetSafeHwnd();
    info.uId = reinterpret_cast<UINT_PTR>(m_pWndEdit->GetSafeHwnd());
    info.lpszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(shown));  // the control keeps its own copy
    tool.SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    return TRUE;
}

BOOL CDARAToolbarEditBoxButton::FillAccessibilityData(CWnd* pParent, CDARAAccessibilityData& data)
{
    if (!CDARAToolbarButton::FillAccessibilityData(pParent, data))
        return FALSE;
    data.m_nAccRole = ROLE_SYSTEM_TEXT;
    data.m_bAccState = STATE_SYSTEM_FOCUSABLE | (HasFocus() ? STATE_SYSTEM_FOCUSED : 0);
    data.m_strAccDefAction = L"Edit";
    data.m_strAccValue = m_strText;
    return TRUE;
}

int CDARAToolbarEditBoxButton::DrawInCommandList(CDC* pDC, const CRect& rect, BOOL bSelected)
{
    const int used = CDARAToolbarButton::DrawInCommandList(pDC, rect, bSelected);
    // In a row 200 wide with 80 used, the field takes the last 110, less 2 on each side. The
    // minimum of 8 keeps a drawable width in a narrow row.
    const int width = std::max(8, rect.Width() - used - 10);
    CRect field(rect.right - width, rect.top, rect.right, rect.bottom);
    field.DeflateRect(2, 2);
    DrawCommandListField(pDC, field);
    return rect.Width();
}

CSize CDARAToolbarEditBoxButton::CalculateSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz)
{
    const BOOL hasField = m_pWndEdit && ::IsWindow(m_pWndEdit->GetSafeHwnd());
    if (!IsVisible()) {
        // The field is a window of its own and would stay on the bar if it were not hidden along
        // with its button.
        if (hasField)
            m_pWndEdit->ShowWindow(SW_HIDE);
        OnFieldShown(FALSE);
        return CSize(0, 0);
    }
    m_bHorz = bHorz;
    if (!bHorz) {
        if (hasField) {
            m_pWndEdit->ShowWindow(SW_HIDE);
            OnFieldShown(FALSE);
        }
        // Cleared so that no caption height from an earlier horizontal layout remains.
        m_sizeCaption = CSize(0, 0);
        return CDARAToolbarButton::CalculateSize(pDC, sizeDefault, bHorz);
    }
    // A field hidden for overflow must not come back just because the bar is measured again.
    if (hasField && !m_bOverflowHidden) {
        m_pWndEdit->ShowWindow(SW_SHOWNOACTIVATE);
        OnFieldShown(TRUE);
    }
    m_sizeCaption = CSize(0, 0);
    if (TextLabelsShown() && !m_strText.IsEmpty() && pDC) {
        // The caption wraps at the field's width, though one long word can widen the result. A
        // width of 150, a row height of 22 and a caption 14 high give 150 x 36.
        CRect calc(0, 0, m_iWidth, sizeDefault.cy);
        pDC->DrawText(m_strText, &calc, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
        m_sizeCaption = calc.Size();
    }
    return CSize(m_iWidth, sizeDefault.cy + m_sizeCaption.cy);
}

void CDARAToolbarEditBoxButton::OnDraw(CDC* pDC, const CRect& rect, CDARAImageStrip* pImages, BOOL bHorz,
                                       BOOL bCustomizeMode, BOOL bHighlight, BOOL bDrawBorder,
                                       BOOL bGrayDisabledButtons)
{
    if (!FieldVisible()) {
        CDARAToolbarButton::OnDraw(pDC, rect, pImages, bHorz, bCustomizeMode, bHighlight, bDrawBorder,
                                   bGrayDisabledButtons);
        return;
    }
    const BOOL disabled =
        CDARAToolBar::s_bCustomizing ? !IsCustomizable() : (m_nStyle & DARA_TBBS_DISABLED) != 0;
    // A flat field is highlighted only while hot, any other one at all times.
    const BOOL highlighted = !s_bFlatField || m_bHot;
    CRect frame;
    GetFieldFrame(frame);
    // The edit-box hook; a look that leaves it alone draws its edit border.
    CDARAVisualManager::GetInstance()->OnDrawEditBoxFrame(pDC, frame, disabled, highlighted, this);
    if (!(TextLabelsShown() && bHorz && !m_strText.IsEmpty()))
        return;
    // The highlight takes precedence over the checked or pressed state.
    const int state = bHighlight ? 2 : ((m_nStyle & DARA_TBBS_CHECKED_OR_PRESSED) ? 1 : 0);
    const COLORREF old = pDC->SetTextColor(CDARAVisualManager::GetInstance()->GetToolbarButtonTextColor(this, state));
    CRect rectText = m_rect;
    // Centres the caption between the frame and the lower edge: with the edge at 36, the frame
    // ending at 20 and a caption 14 high, it starts at 21.
    rectText.top = (m_rect.bottom + frame.bottom - m_sizeCaption.cy) / 2;
    pDC->DrawText(m_strText, &rectText, DT_CENTER | DT_WORDBREAK);
    pDC->SetTextColor(old);
}
