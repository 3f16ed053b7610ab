/*
 * Holds the behaviour ribbon elements share: size modes, popups, key tips, tooltips, accessibility
 * data and the sending of commands, with a separator as a simple element on top. An element
 * reaches its window and ribbon through its bar, its category or the popup bar that shows it.
 * Copies lead back through m_pOriginal to a root element, and it is the root that sends the
 * command to the frame above the ribbon. An element and its open popup refer to each other, so
 * opening and closing go through SetDroppedDown and the two ClosePopup methods, which keep the
 * pointer and the dropped-down flag in step.
 */
#include "officeui/ribbon/DARARibbonBaseElement.h"

#include <classlib/MdiFrameWnd.h>

#include "officeui/controls/DARAWnd.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/toolbars/DARAKeyboardManager.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARAUserTools.h"
#include "officeui/ribbon/DARARibbonBar.h"
#include "officeui/ribbon/DARARibbonCategory.h"
#include "officeui/ribbon/DARARibbonCmdUI.h"
#include "officeui/ribbon/DARARibbonKeyTip.h"
#include "officeui/ribbon/DARARibbonMessages.h"
#include "officeui/ribbon/DARARibbonPanel.h"
#include "officeui/ribbon/DARARibbonPanelMenu.h"
#include "officeui/ribbon/DARARibbonQuickAccessToolbar.h"

// Run-time class information lets DYNAMIC_DOWNCAST test an element's class. Only the separator can
// also be created from its class name.
IMPLEMENT_DYNAMIC(CDARABaseRibbonElement, CObject)
IMPLEMENT_DYNCREATE(CDARARibbonSeparator, CDARABaseRibbonElement)

CDARABaseRibbonElement::CDARABaseRibbonElement() = default;
CDARABaseRibbonElement::~CDARABaseRibbonElement()
{
    // An open popup must not call back into an element that is gone.
    if (m_pPopupMenu) {
        // Cleared before the close is tried, because a popup locked open refuses to close and may
        // outlive the element.
        m_pPopupMenu->SetParentRibbonElement(nullptr);
        ClosePopupWindow();
    }
}

CString CDARABaseRibbonElement::StripMnemonics(const CString& str)
{
    CString result = str;
    // Doubled ampersands are parked as a pair of control characters while the single ones are
    // removed, then come back as one: "Save && E&xit" becomes "Save & Exit".
    result.Replace(L"&&", L"\x01\x01");
    result.Remove(L'&');
    result.Replace(L"\x01\x01", L"&");
    return result;
}

// Returns the character after the first single ampersand, in its own case, or an empty string:
// "A&&B &Cut" gives "C". The loop stops one short of the end, so a trailing ampersand has no
// character read after it.
CString CDARABaseRibbonElement::MnemonicKey(const CString& str)
{
    for (int i = 0; i < str.GetLength() - 1; ++i) {
        if (str[i] != L'&')
            continue;
        if (str[i + 1] == L'&') {
            ++i;  // a literal ampersand
            continue;
        }
        return CString(str[i + 1]);
    }
    return CString();
}

BOOL CDARABaseRibbonElement::LoadRibbonString(UINT nID, CString& str)
{
    wchar_t buffer[512];
    // A missing string and an empty one both give 0 and so count as failure, with str left as it
    // was. Text beyond 511 characters is cut off by the buffer.
    const int length = ::LoadStringW(AfxGetResourceHandle(), nID, buffer, 512);
    if (length <= 0)
        return FALSE;
    str = CString(buffer, length);
    return TRUE;
}

CString CDARABaseRibbonElement::RibbonText(UINT nID, LPCTSTR lpszDefault)
{
    CString text;
    if (!LoadRibbonString(nID, text) || text.IsEmpty())
        text = lpszDefault;
    return text;
}

void CDARABaseRibbonElement::SetText(LPCTSTR lpszText)
{
    m_strText = lpszText ? lpszText : L"";
    // Text may carry its key tip after a line feed: "Copy\nC" sets the text "Copy" and the keys
    // "C". Without a line feed the keys set earlier stay.
    const int lf = m_strText.Find(L'\n');
    if (lf >= 0) {
        m_strKeys = m_strText.Mid(lf + 1);
        m_strText = m_strText.Left(lf);
    }
    m_strText.Trim();
}

void CDARABaseRibbonElement::SetKeys(LPCTSTR lpszKeys, LPCTSTR lpszMenuKeys)
{
    m_strKeys = lpszKeys ? lpszKeys : L"";
    m_strMenuKeys = lpszMenuKeys ? lpszMenuKeys : L"";
}

// The text stands in for a missing tip only on the quick access toolbar, where an element may show
// just its image. With an accelerator the result reads like "Copy (Ctrl+C)"; when no frame or
// accelerator is found, the plain tip is returned.
CString CDARABaseRibbonElement::GetToolTipText() const
{
    if (IsDroppedDown())
        return CString();
    CString tip = m_strToolTip;
    if (m_bQuickAccessMode && tip.IsEmpty())
        tip = StripMnemonics(m_strText);
    if (!m_bShowShortcutKeys)
        return tip;
    // The command's accelerator, from the table of the frame commands go to
    // (an in-place frame when one is recorded) or else its active frame's.
    CWnd* wnd = GetParentWnd();
    CFrameWnd* frame = CDARAFrameImpl::GetTopLevelFrameOverride();
    if (!frame || !frame->GetSafeHwnd())
        frame = wnd && wnd->GetSafeHwnd() ? DARAGlobals().GetTopLevelFrame(wnd) : nullptr;
    if (!frame)
        return tip;
    CString keys;
    if (!CDARAKeyboardManager::FindDefaultAccelerator(m_nID, keys, frame, TRUE)) {
        CFrameWnd* active = frame->GetActiveFrame();
        if (!active || !CDARAKeyboardManager::FindDefaultAccelerator(m_nID, keys, active, FALSE))
            return tip;
    }
    return tip + L" (" + keys + L")";
}

// Shrinking goes from regular to intermediate to compact, one step a call, and a step the element
// lacks gives FALSE. An element without an intermediate mode therefore does not shrink from
// regular, even if it has a compact one.
BOOL CDARABaseRibbonElement::ChangeSizeStep(BOOL bSmaller)
{
    if (bSmaller) {
        if (m_bCompactMode)
            return TRUE;
        if (m_bIntermediateMode) {
            if (!HasCompactMode())
                return FALSE;
            // The two mode flags are not set together: GetSize tests the intermediate one first
            // and would otherwise return the wrong size for a compact element.
            m_bIntermediateMode = FALSE;
            m_bCompactMode = TRUE;
            return TRUE;
        }
        if (!HasIntermediateMode())
            return FALSE;
        m_bIntermediateMode = TRUE;
        return TRUE;
    }
    // Growing only leads out of compact mode. TRUE means the intermediate mode took its place;
    // FALSE means either that the element was not compact or that it is now back at its regular
    // size.
    if (!m_bCompactMode)
        return FALSE;
    m_bCompactMode = FALSE;
    if (HasIntermediateMode()) {
        m_bIntermediateMode = TRUE;
        return TRUE;
    }
    return FALSE;
}

// Answers for the shrinking half of ChangeSizeStep without changing anything, so the two must
// agree on the order of modes. An element that is always large is refused here, a test
// ChangeSizeStep does not make.
BOOL CDARABaseRibbonElement::CanShrink() const
{
    if (IsAlwaysLarge() || m_bCompactMode)
        return FALSE;
    return m_bIntermediateMode ? HasCompactMode() : HasIntermediateMode();
}

CSize CDARABaseRibbonElement::GetSize(CDC* pDC)
{
    // A command the program does not permit takes no room wherever it is laid out.
    if (CDARAToolBar::IsCommandBarred(m_nID))
        return CSize(0, 0);
    if (m_bIntermediateMode)
        return GetIntermediateSize(pDC);
    if (m_bCompactMode)
        return GetCompactSize(pDC);
    return GetRegularSize(pDC);
}

// In a group, or when asked for compact, the element starts in the smallest mode it has; elsewhere
// large is preferred and intermediate is the fallback. FALSE leaves both flags clear, which
// GetSize treats as the regular size.
BOOL CDARABaseRibbonElement::SetInitialMode(BOOL bCompact)
{
    m_bCompactMode = m_bIntermediateMode = FALSE;
    if (m_pParentGroup || bCompact) {
        if (HasCompactMode()) {
            m_bCompactMode = TRUE;
            return TRUE;
        }
        if (HasIntermediateMode()) {
            m_bIntermediateMode = TRUE;
            return TRUE;
        }
        return FALSE;
    }
    if (HasLargeMode())
        return TRUE;
    if (HasIntermediateMode()) {
        m_bIntermediateMode = TRUE;
        return TRUE;
    }
    return FALSE;
}

void CDARABaseRibbonElement::OnAfterChangeRect(CDC*)
{
    // A tooltip that is already set is kept; only an empty one is looked up in the resources.
    if (m_strToolTip.IsEmpty())
        UpdateTooltipInfo();
}

CDARARibbonPanel* CDARABaseRibbonElement::GetParentPanel() const
{
    // A copy in a popup belongs to the panel its bar shows (or to the
    // panel of the category the bar hosts).
    if (m_pParentMenu) {
        if (CDARARibbonCategory* category = m_pParentMenu->GetCategory())
            return category->FindPanelWithElem(this);
        return m_pParentMenu->GetPanel();
    }
    if (m_pParent)
        return m_pParent->FindPanelWithElem(this);
    return nullptr;
}

BOOL CDARABaseRibbonElement::IsScrolledOut() const
{
    if (!m_pParentMenu || !m_pParentMenu->GetSafeHwnd() || !GetParentPanel())
        return FALSE;
    CRect client;
    m_pParentMenu->GetClientRect(&client);
    // An element cut off in part counts as scrolled out: one from 90 to 112 in a client area 100
    // high gives TRUE.
    return m_rect.bottom > client.bottom || m_rect.top < client.top;
}

void CDARABaseRibbonElement::OnAfterMenuCommand(UINT)
{
    m_bIsDroppedDown = FALSE;
    Redraw();
    // A command chosen below a popup closes the whole chain.
    if (m_pParentMenu && m_pParentMenu->GetSafeHwnd())
        if (CWnd* popup = m_pParentMenu->GetParent())
            popup->SendMessage(WM_CLOSE);
}

CWnd* CDARABaseRibbonElement::GetParentWnd() const
{
    if (m_pRibbonBar)
        return m_pRibbonBar;
    // A copy shown in a popup lives in the popup's bar.
    if (m_pParentMenu)
        return m_pParentMenu;
    return m_pParent ? m_pParent->GetParentRibbonBar() : nullptr;
}

void CDARABaseRibbonElement::SetDroppedDown(CDARAPopupMenu* pPopup)
{
    m_pPopupMenu = pPopup;
    if (pPopup) {
        // The popup tells its element when it goes.
        pPopup->SetParentRibbonElement(this);
    } else {
        // The list item the application previews is no longer hovered.
        NotifyHighlightListItem(-1);
        // An element whose popup has gone must not go on looking pressed or hot.
        m_bIsPressed = FALSE;
        m_bIsHighlighted = FALSE;
    }
    const BOOL dropped = pPopup != nullptr;
    const BOOL changed = m_bIsDroppedDown != dropped;
    m_bIsDroppedDown = dropped;
    if (changed)
        Redraw();
    // The menu this copy sits in is the active one again.
    if (!dropped && m_pParentMenu && m_pParentMenu->GetSafeHwnd())
        CDARAFrameImpl::SetActivePopupMenu(m_pParentMenu->GetParent());
    // OnShowPopupMenu notifies the frame just once while this flag is set, so clearing it lets the
    // next opening be announced.
    m_bPopupNotified = FALSE;
}

// FALSE means a popup that is locked open, with the element's state unchanged. A popup whose
// window has already gone is simply forgotten.
BOOL CDARABaseRibbonElement::ClosePopupWindow()
{
    CDARAPopupMenu* popup = m_pPopupMenu;
    if (popup && ::IsWindow(popup->GetSafeHwnd())) {
        // A popup locked open stays, and stays this element's.
        if (popup->IsLockedOpen())
            return FALSE;
        // Closed as a menu of its own: the menus above it stay.
        popup->m_bCloseParent = FALSE;
        // Forgotten before the close, so that a call coming back to this element from CloseMenu
        // finds no popup to close a second time.
        m_pPopupMenu = nullptr;
        popup->CloseMenu(FALSE);
    }
    m_pPopupMenu = nullptr;
    m_bPopupNotified = FALSE;
    return TRUE;
}

void CDARABaseRibbonElement::ClosePopupMenu()
{
    // A popup closed from here no longer reports back to its element, so the
    // element leaves its dropped-down state itself; with nothing open its
    // state stays as it is.
    const BOOL open = m_pPopupMenu != nullptr || m_bIsDroppedDown;
    if (ClosePopupWindow() && open)
        SetDroppedDown(nullptr);
}

// GetParentWnd gives the window the element is drawn in, which may be a popup's bar. This gives
// the ribbon itself, whose parent frame receives the commands and notifications.
CDARARibbonBar* CDARABaseRibbonElement::GetTopLevelRibbonBar() const
{
    if (m_pRibbonBar)
        return m_pRibbonBar;
    if (m_pParent && m_pParent->GetParentRibbonBar())
        return m_pParent->GetParentRibbonBar();
    // An element of a popup belongs to the ribbon its panel menu came from.
    if (m_pParentMenu)
        return m_pParentMenu->GetRibbonBar();
    return nullptr;
}

void CDARABaseRibbonElement::OnShowPopupMenu()
{
    CDARARibbonBar* bar = GetTopLevelRibbonBar();
    CWnd* parent = bar && bar->GetSafeHwnd() ? bar->GetParent() : nullptr;
    if (!parent || m_bPopupNotified)
        return;
    // Set before the message goes out: SendMessage runs the handler at once, and a handler that
    // leads back here must not cause a second notification.
    m_bPopupNotified = TRUE;
    parent->SendMessage(DARARibbonMessages().m_uiBeforeShowItemMenu, 0, (LPARAM)this);
}

BOOL CDARABaseRibbonElement::CanBeAddedToQuickAccessToolBar() const
{
    const UINT id = m_nID;
    if (!DARAIsRibbonCommand(id))
        return FALSE;
    // The bounds are inclusive, so 0xE11F is refused while 0xE120 gets past this range. The first
    // range is the recent-file one that AddToListBox leaves out too.
    if ((id >= 0xE110 && id <= 0xE11F) || (id >= 0xF000 && id <= 0xF1EF) || (id >= 0xE210 && id <= 0xE21F) ||
        id > 0xFEFF)
        return FALSE;
    const CDARAUserToolsManager* tools = DARAGetUserToolsManager();
    return !(tools && id == tools->m_uiPlaceholderID);
}

BOOL CDARABaseRibbonElement::OnDrawMenuImage(CDC* pDC, CRect rect)
{
    DrawImage(pDC, ImageSmall, rect);
    return TRUE;
}

BOOL CDARABaseRibbonElement::StretchToWholeHeight(CDC*, int nHeight)
{
    if (!IsLarge() || !CanBeStretched())
        return FALSE;
    // Only the bottom edge moves: a top of 4 and a height of 66 give a bottom of 70.
    m_rect.bottom = m_rect.top + nHeight;
    return TRUE;
}

// Copies what the element is, not how it is being shown: the rectangle, size mode, pressed and
// highlighted flags and open popup stay the target's own. The link to the original is not copied
// either; SetOriginal makes it. A new field that describes the command has to be added here, or
// copies will lack it.
void CDARABaseRibbonElement::CopyFrom(const CDARABaseRibbonElement& src)
{
    m_nID = src.m_nID;
    m_dwData = src.m_dwData;
    m_bTextAlwaysOnRight = src.m_bTextAlwaysOnRight;
    m_strText = src.m_strText;
    m_strKeys = src.m_strKeys;
    m_strMenuKeys = src.m_strMenuKeys;
    m_pParent = src.m_pParent;
    m_pParentGroup = src.m_pParentGroup;
    m_strToolTip = src.m_strToolTip;
    m_strDescription = src.m_strDescription;
    m_bQuickAccessMode = src.m_bQuickAccessMode;
    m_bIsVisible = src.m_bIsVisible;
    m_bIsDefaultMenuLook = src.m_bIsDefaultMenuLook;
    m_nMenuArg = src.m_nMenuArg;
    m_bIsAlwaysLarge = src.m_bIsAlwaysLarge;
    m_bIsOnPaletteTop = src.m_bIsOnPaletteTop;
    m_bAutoLoadTooltip = src.m_bAutoLoadTooltip;
    m_bShowShortcutKeys = src.m_bShowShortcutKeys;
}

void CDARABaseRibbonElement::SetOriginal(CDARABaseRibbonElement* pOriginal)
{
    // A copy always points at the root of the chain.
    while (pOriginal && pOriginal->m_pOriginal)
        pOriginal = pOriginal->m_pOriginal;
    m_pOriginal = pOriginal;
}

void CDARABaseRibbonElement::UpdateTooltipInfo()
{
    if (!m_bAutoLoadTooltip || !DARAIsRibbonCommand(m_nID))
        return;
    CString text;
    if (!LoadRibbonString(m_nID, text))
        return;
    // Both texts are replaced only once a string has been loaded. "Open a file\n&Open" gives the
    // description "Open a file" and the tooltip "Open"; without a line feed there is a description
    // only.
    m_strDescription.Empty();
    m_strToolTip.Empty();
    if (text.IsEmpty())
        return;
    const int lf = text.Find(L'\n');
    if (lf < 0) {
        m_strDescription = text;
        return;
    }
    m_strDescription = text.Left(lf);
    m_strToolTip = StripMnemonics(text.Mid(lf + 1));
}

BOOL CDARABaseRibbonElement::OnAddToQAToolbar(CDARARibbonQuickAccessToolbar& qat)
{
    qat.Add(this);
    return TRUE;
}

void CDARABaseRibbonElement::Redraw()
{
    if (m_rect.IsRectEmpty())
        return;
    // The rectangle is in the popup bar's client area while a popup shows the element.
    CWnd* host = m_pParentMenu && m_pParentMenu->GetSafeHwnd() ? m_pParentMenu : GetParentWnd();
    if (host && host->GetSafeHwnd())
        host->RedrawWindow(&m_rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

CSize CDARABaseRibbonElement::GetKeyTipSize(CDC* pDC)
{
    // Inside a popup, an element with fewer than two key characters takes the mnemonic of its
    // text, and the result is stored. Measuring therefore has to come before OnDrawKeyTip, which
    // draws nothing while the keys are empty.
    if (!m_bQuickAccessMode && m_pParentMenu && m_strKeys.GetLength() < 2) {
        const CString key = MnemonicKey(m_strText);
        if (!key.IsEmpty())
            m_strKeys = key;
    }
    if (m_strKeys.IsEmpty() || !pDC)
        return CSize(0, 0);
    const CSize o = pDC->GetTextExtent(L"O");
    const CSize keys = pDC->GetTextExtent(m_strKeys);
    // The letter O sets the least size, so that narrow keys still get a readable tip. With O at 7
    // by 13 and the keys at 12 by 13, the tip is 22 by 15.
    return CSize(std::max(o.cx, keys.cx) + 10, std::max(o.cy, keys.cy) + 2);
}

void CDARABaseRibbonElement::OnDrawKeyTip(CDC* pDC, CRect rect, BOOL bIsMenu)
{
    if (m_strKeys.IsEmpty())
        return;
    CDARAVisualManager::GetInstance()->OnDrawRibbonKeyTip(pDC, this, rect, bIsMenu ? m_strMenuKeys : m_strKeys);
}

BOOL CDARABaseRibbonElement::OnKey(BOOL bIsMenuKey)
{
    if (IsDisabled())
        return FALSE;
    // A laid-out element runs its command straight away. An empty rectangle means it is not on
    // view, and the rest of the method deals with that case.
    if (!m_rect.IsRectEmpty())
        return NotifyCommand(TRUE);
    CDARARibbonPanel* panel = GetParentPanel();
    if (!panel || !panel->IsRectVisible())
        return FALSE;
    if (HasMenu()) {
        // The element's panel is collapsed: its popup opens and the copy
        // there takes the key, so that the element's menu drops down.
        CDARARibbonBar* bar = GetTopLevelRibbonBar();
        if (bar)
            bar->HideKeyTips();
        auto* popup = dynamic_cast<CDARARibbonPanelMenu*>(panel->ShowPopup());
        // FindByOrigin picks the popup's copy of this element. The key's result is the copy's, or
        // FALSE when the popup or the copy cannot be had.
        CDARABaseRibbonElement* copy =
            popup ? popup->GetRibbonMenuBar()->FindByOrigin(this) : nullptr;
        return copy ? copy->OnKey(bIsMenuKey) : FALSE;
    }
    // Without a menu the command runs; a popup the element sits in closes.
    if (!NotifyCommand(TRUE))
        return FALSE;
    if (m_pParentMenu && m_pParentMenu->GetSafeHwnd()) {
        // The ribbon is looked up before the popup is destroyed, because the lookup may go through
        // m_pParentMenu. The command was only posted, so the popup is gone and the frame has the
        // focus before it is handled.
        CDARARibbonBar* bar = GetTopLevelRibbonBar();
        if (CWnd* popup = m_pParentMenu->GetParent())
            popup->DestroyWindow();
        if (CFrameWnd* frame = bar && bar->GetSafeHwnd() ? DARAGlobals().GetTopLevelFrame(bar) : nullptr)
            frame->SetFocus();
    }
    return TRUE;
}

void CDARABaseRibbonElement::AddToKeyList(CDARARibbonKeyTipArray& arElems)
{
    // One tip stands for the element and a second for its menu, when it has one with keys of its
    // own. They are allocated here, and freeing them falls to the holder of arElems.
    arElems.Add(new CDARARibbonKeyTip(this, FALSE));
    if (!m_strMenuKeys.IsEmpty() && HasMenu())
        arElems.Add(new CDARARibbonKeyTip(this, TRUE));
}

void CDARABaseRibbonElement::GetElementsByID(UINT nID, CDARARibbonElementArray& arElems)
{
    if (m_nID == nID)
        arElems.Add(this);
}

void CDARABaseRibbonElement::GetVisibleElements(CDARARibbonElementArray& arElems)
{
    if (!m_rect.IsRectEmpty())
        arElems.Add(this);
}

void CDARABaseRibbonElement::GetItemIDsList(CList<UINT, UINT>& lstItems) const
{
    if (DARAIsRibbonCommand(m_nID) && !lstItems.Find(m_nID))
        lstItems.AddTail(m_nID);
}

void CDARABaseRibbonElement::OnLButtonDown(CPoint)
{
    // The open popup is asked for anew at each level, since closing one may change what the next
    // level reports. A copy in a popup stops after its own panel, because the popups above it have
    // to stay open for the click.
    if (CDARARibbonPanel* panel = GetParentPanel())
        if (CDARABaseRibbonElement* open = panel->GetDroppedDown())
            open->ClosePopupMenu();
    if (m_pParentMenu)
        return;
    if (m_pRibbonBar)
        if (CDARABaseRibbonElement* open = m_pRibbonBar->GetDroppedDown())
            open->ClosePopupMenu();
    if (m_pParent)
        if (CDARABaseRibbonElement* open = m_pParent->GetDroppedDown())
            open->ClosePopupMenu();
}

void CDARABaseRibbonElement::OnUpdateCmdUI(CDARARibbonCmdUI* pCmdUI, CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    if (!pCmdUI || m_nID == 0 || (m_nID >= 0xF000 && m_nID <= 0xF1EF) || m_nID > 0xFEFF)
        return;
    // The element is attached only while DoUpdate runs, so that the update object, which can serve
    // many elements, keeps no pointer to it afterwards.
    pCmdUI->m_pUpdated = this;
    pCmdUI->m_nID = m_nID;
    pCmdUI->DoUpdate(pTarget, bDisableIfNoHndler);
    pCmdUI->m_pUpdated = nullptr;
}

int CDARABaseRibbonElement::GetDropDownImageWidth() const { return CDARAMenuGlyphs::GetGlyphSize().cx; }

BOOL CDARABaseRibbonElement::SetACCData(CWnd* pParent, CDARAAccessibilityData& data)
{
    data.Clear();
    CString name = m_strText.IsEmpty() ? m_strToolTip : m_strText;
    name.Remove(L'&');
    name.Trim();
    data.m_strAccName = name;
    const BOOL menu = IsMenuMode();
    data.m_nAccRole = menu ? ROLE_SYSTEM_MENUITEM : ROLE_SYSTEM_PUSHBUTTON;
    data.m_strDescription = m_strDescription;
    data.m_nAccHit = 1;
    data.m_strAccDefAction = menu ? L"Execute" : L"Press";
    data.m_bAccState = STATE_SYSTEM_FOCUSABLE;
    if (IsChecked())
        data.m_bAccState |= STATE_SYSTEM_CHECKED;
    if (IsDisabled())
        data.m_bAccState |= STATE_SYSTEM_UNAVAILABLE;
    if (IsPressed() || (menu && IsHighlighted()))
        data.m_bAccState |= STATE_SYSTEM_FOCUSED;
    data.m_rectAccLocation = m_rect;
    if (pParent && pParent->GetSafeHwnd())
        pParent->ClientToScreen(&data.m_rectAccLocation);
    CString keys = m_strKeys;
    // The same fallback as in GetKeyTipSize, but on a local string, so that asking for
    // accessibility data does not alter the element's keys.
    if (!m_bQuickAccessMode && m_pParentMenu && keys.GetLength() < 2) {
        const CString key = MnemonicKey(m_strText);
        if (!key.IsEmpty())
            keys = key;
    }
    if (!keys.IsEmpty()) {
        // The category's tab key comes first: tab keys "H" and element keys "C" read "Alt, H, C",
        // or "Alt, C" without a category.
        data.m_strAccKeys = L"Alt, ";
        if (m_pParent)
            data.m_strAccKeys += m_pParent->m_Tab.m_strKeys + L", ";
        data.m_strAccKeys += keys;
    }
    return TRUE;
}

// Returns the height of the text. The rectangle is passed by value, so a caller that measures with
// DT_CALCRECT gets no width back. A colour of -1 keeps the one the device context has; any other
// is put back after drawing, except on glass, where the look is handed the colour.
int CDARABaseRibbonElement::DrawRibbonText(CDC* pDC, const CString& str, CRect rect, UINT uiDTFlags,
                                           COLORREF clrText)
{
    if (g_bDrawOnGlass) {
        // The look draws on glass; over a maximised frame's dark caption in white.
        CDARARibbonBar* bar = GetTopLevelRibbonBar();
        CWnd* frame = bar && bar->GetSafeHwnd() ? bar->GetParent() : nullptr;
        const COLORREF colour = frame && frame->IsZoomed() ? RGB(255, 255, 255) : clrText;
        CDARAVisualManager::GetInstance()->DrawTextOnGlass(pDC, str, rect, uiDTFlags, 0, colour);
        return pDC->GetTextExtent(str).cy;
    }
    COLORREF old = (COLORREF)-1;
    if (clrText != (COLORREF)-1)
        old = pDC->SetTextColor(clrText);
    const int height = pDC->DrawText(str, &rect, uiDTFlags);
    if (clrText != (COLORREF)-1)
        pDC->SetTextColor(old);
    return height;
}

void CDARABaseRibbonElement::DrawListRowText(CDC* pDC, const CString& strText, int nTextOffset, CRect rect)
{
    rect.left += nTextOffset;
    rect.DeflateRect(3, 0);
    DrawRibbonText(pDC, strText, rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

int CDARABaseRibbonElement::AddToListBox(CListBox* pWndListBox, BOOL)
{
    const UINT kFirstRecentFile = 0xE110, kLastRecentFile = 0xE11F;
    if (!pWndListBox || !pWndListBox->GetSafeHwnd() || !DARAIsRibbonCommand(m_nID) ||
        (m_nID >= kFirstRecentFile && m_nID <= kLastRecentFile) || CDARAToolBar::IsCommandBarred(m_nID))
        return -1;
    // A command is listed once; a row that opens a menu does not stand for it.
    for (int i = 0; i < pWndListBox->GetCount(); ++i) {
        auto* listed = static_cast<CDARABaseRibbonElement*>(pWndListBox->GetItemDataPtr(i));
        // A row may have no data, and a failed query gives -1; both are ruled out before the
        // pointer is used.
        if (listed && listed != reinterpret_cast<CDARABaseRibbonElement*>(-1) && listed->m_nID == m_nID &&
            !listed->HasMenu())
            return -1;
    }
    UpdateTooltipInfo();
    // The index AddString returns is the one to use, as a sorted box may not put the row last. The
    // box stores a bare pointer, so the element must live as long as its row.
    const int index = pWndListBox->AddString(StripMnemonics(m_strToolTip.IsEmpty() ? m_strText : m_strToolTip));
    if (index >= 0)
        pWndListBox->SetItemDataPtr(index, this);
    return index;
}

// There is no search for an earlier row here, so separators may repeat where commands may not.
int CDARARibbonSeparator::AddToListBox(CListBox* pWndListBox, BOOL)
{
    if (!pWndListBox || !pWndListBox->GetSafeHwnd())
        return -1;
    const int index = pWndListBox->AddString(L" " + RibbonText(17095, L"----------"));
    if (index >= 0)
        pWndListBox->SetItemDataPtr(index, this);
    return index;
}

void CDARABaseRibbonElement::OnDrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect, BOOL, BOOL)
{
    const BOOL disabled = m_bIsDisabled;
    // A command disabled at the moment is still listed like the others, so the flag is lifted for
    // the drawing and then put back.
    m_bIsDisabled = FALSE;
    if (m_bDrawDefaultIcon)
        CDARAVisualManager::GetInstance()->OnDrawDefaultRibbonImage(
            pDC, CRect(rect.left, rect.top, rect.left + nTextOffset, rect.bottom), FALSE, FALSE, FALSE);
    DrawListRowText(pDC, strText, nTextOffset, rect);
    m_bIsDisabled = disabled;
}

void CDARARibbonSeparator::OnDrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect, BOOL, BOOL)
{
    const BOOL disabled = m_bIsDisabled;
    m_bIsDisabled = FALSE;
    DrawListRowText(pDC, strText, nTextOffset, rect);
    m_bIsDisabled = disabled;
}

BOOL CDARABaseRibbonElement::NotifyCommand(BOOL bWithDelay)
{
    CDARABaseRibbonElement* root = this;
    // Walks from a copy to its root, which ends up in root. Quick access elements on the way lose
    // their highlight, pressed and focus marks and are redrawn, so that none stays lit after the
    // command.
    for (CDARABaseRibbonElement* e = this; e; e = e->m_pOriginal) {
        root = e;
        if (e->m_bQuickAccessMode && (e->m_bIsHighlighted || e->m_bIsPressed || e->m_bIsFocused)) {
            e->m_bIsHighlighted = e->m_bIsPressed = e->m_bIsFocused = FALSE;
            e->Redraw();
        }
    }
    const UINT id = root->GetID();
    if (!DARAIsRibbonCommand(id))
        return FALSE;
    CDARARibbonBar* bar = root->GetTopLevelRibbonBar();
    CWnd* frame = bar && bar->GetSafeHwnd() ? bar->GetParent() : nullptr;
    if (!frame)
        return FALSE;
    root->m_bIsFocused = root->m_bIsPressed = root->m_bIsHighlighted = FALSE;
    root->Redraw();
    // An item of the windows list brings its child forward, restored first
    // when it is an icon; a child that has gone leaves the plain command.
    const HWND child = id == kWindowsListItemID ? reinterpret_cast<HWND>(root->m_dwData) : nullptr;
    auto* mdiFrame = dynamic_cast<CMDIFrameWnd*>(frame);
    if (child && ::IsWindow(child) && mdiFrame && mdiFrame->m_hWndMDIClient) {
        WINDOWPLACEMENT placement{sizeof(placement)};
        if (::GetWindowPlacement(child, &placement) && placement.showCmd == SW_SHOWMINIMIZED)
            ::ShowWindow(child, SW_RESTORE);
        if (bWithDelay)
            ::PostMessageW(mdiFrame->m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
        else
            ::SendMessageW(mdiFrame->m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
        return TRUE;
    }
    // Posting returns before the command is handled, which lets the caller close its popup first.
    // Sending returns only after the handler has run. TRUE tells that the command was passed on,
    // not that it succeeded.
    if (bWithDelay)
        frame->PostMessage(WM_COMMAND, id, 0);
    else
        frame->SendMessage(WM_COMMAND, id, 0);
    return TRUE;
}

// The frame's answer is passed back, or 0 when there is no frame to ask. An index of -1 tells it
// that no item is hovered any more.
int CDARABaseRibbonElement::NotifyHighlightListItem(int nIndex)
{
    CDARARibbonBar* bar = GetTopLevelRibbonBar();
    CWnd* parent = bar && bar->GetSafeHwnd() ? bar->GetParent() : nullptr;
    if (!parent)
        return 0;
    return (int)parent->SendMessage(DARARibbonMessages().m_uiHighlightListItem, nIndex, (LPARAM)this);
}

// ---- separator ----

void CDARARibbonSeparator::CopyFrom(const CDARABaseRibbonElement& src)
{
    CDARABaseRibbonElement::CopyFrom(src);
    // A source of another class gives null, and the separator keeps its own direction. The cast is
    // there for the macro; the source is only read.
    if (auto* other = DYNAMIC_DOWNCAST(CDARARibbonSeparator, const_cast<CDARABaseRibbonElement*>(&src)))
        m_bIsHorizontal = other->m_bIsHorizontal;
}

void CDARARibbonSeparator::OnDraw(CDC* pDC)
{
    if (m_rect.IsRectEmpty())
        return;
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    CRect line = m_rect;
    if (m_bQuickAccessMode) {
        // On the quick access toolbar the line is two pixels wide and centred: edges at 10 and 18
        // give a line from 13 to 15.
        const int x = (line.left + line.right) / 2 - 1;
        line = CRect(x, line.top, x + 2, line.bottom);
        line.DeflateRect(0, 3);
        vm->OnDrawRibbonQATSeparator(pDC, this, line);
        return;
    }
    if (m_bIsHorizontal) {
        const int y = (line.top + line.bottom) / 2;
        line = CRect(line.left, y, line.right, y + 1);
    } else {
        const int x = (line.left + line.right) / 2;
        line = CRect(x, line.top, x + 1, line.bottom);
        line.DeflateRect(0, 5);
    }
    CDARABaseControlBar* host = m_pParentMenu;
    if (!host)
        host = GetTopLevelRibbonBar();
    if (!host)
        return;
    // In a plain menu the line starts right of the image column, which the
    // look must then not indent by again.
    const BOOL menuLook = m_bIsDefaultMenuLook && m_pParentMenu;
    const BOOL noGutter = m_pParentMenu ? m_pParentMenu->m_bNoGutter : FALSE;
    if (menuLook) {
        // Skips the image column with its margin on either side and two pixels more: a margin of 4
        // moves the start by 10.
        line.left += 2 * vm->GetMenuImageMargin() + 2;
        m_pParentMenu->m_bNoGutter = TRUE;
    }
    vm->OnDrawSeparator(pDC, host, line, !m_bIsHorizontal);
    // The setting belongs to the whole popup bar, so the saved value is put back for whatever is
    // drawn after this line.
    if (menuLook)
        m_pParentMenu->m_bNoGutter = noGutter;
}
