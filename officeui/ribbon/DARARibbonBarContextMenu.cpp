// The ribbon's context menu: adding an element to the quick access toolbar
// or taking it off, where the toolbar goes, minimising the ribbon and
// customising; the caption strip's system menu.
#include "officeui/ribbon/DARARibbonBar.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/ribbon/DARARibbonCustomize.h"
#include "officeui/ribbon/DARARibbonElements.h"
#include "officeui/ribbon/DARARibbonMessages.h"
#include "officeui/ribbon/DARARibbonPanelMenu.h"
#include "officeui/toolbars/DARAContextMenuManager.h"
#include "officeui/toolbars/DARAToolbarMenuButton.h"

namespace {

CString MenuText(UINT nID, LPCTSTR lpszDefault)
{
    return CDARABaseRibbonElement::RibbonText(nID, lpszDefault);
}

// The bar's own menu entries have negative numbers. AppendMenu takes an unsigned one, and the
// choice is cast back to int: -105 goes in as 4294967191 and is read as -105 again.
UINT Item(int nValue)
{
    return static_cast<UINT>(nValue);
}

}  // namespace

// Windows gives the point (-1, -1) when a context menu is asked for from the keyboard. For the
// mouse the hit decides: a context caption takes the click itself, any other element or a point
// outside the caption strip gets the ribbon's menu, and the bare caption strip gets the frame's
// system menu.
BOOL CDARARibbonBar::OnShowControlBarMenu(CPoint point)
{
    if (m_bInDialogBar)
        return CDARAControlBar::OnShowControlBarMenu(point);
    if (point == CPoint(-1, -1)) {
        // From the keyboard: the focused element's menu at its corner.
        if (CDARABaseRibbonElement* focused = GetFocused()) {
            CRect rect = focused->m_rect;
            ClientToScreen(&rect);
            OnShowRibbonContextMenu(this, rect.left, rect.top, focused);
            if (CWnd* parent = GetParent())
                parent->SetFocus();
        }
        return TRUE;
    }
    // Ends keyboard navigation only on the mouse's way; the branch above still needs the focused
    // element.
    DeactivateKeyboardFocus(FALSE);
    CPoint client = point;
    ScreenToClient(&client);
    CDARABaseRibbonElement* hit = HitTest(client, TRUE, TRUE);
    if (auto* caption = DYNAMIC_DOWNCAST(CDARARibbonContextCaption, hit)) {
        caption->OnLButtonUp(client);
        return TRUE;
    }
    if (hit || !m_rectCaption.PtInRect(client))
        OnShowRibbonContextMenu(this, point.x, point.y, hit);
    else
        ShowSysMenu(point);
    return TRUE;
}

// Shows the same menu in its customise form. The flag is read while the menu is built and again
// once an entry is chosen, so it has to stay set until the call returns.
BOOL CDARARibbonBar::OnShowRibbonQATMenu(CWnd* pWnd, int x, int y, CDARABaseRibbonElement* pHit)
{
    m_bIsCustomizeMenu = TRUE;
    const BOOL result = OnShowRibbonContextMenu(pWnd, x, y, pHit);
    m_bIsCustomizeMenu = FALSE;
    return result;
}

// DoModal runs its own message loop, in which the bar's window may be destroyed, so the handle is
// tested again before the layout. A missing parent, or one without a window, is replaced by the
// bar.
void CDARARibbonBar::ShowCustomizeSheet(CWnd* pParent)
{
    CDARARibbonCustomize sheet(pParent && pParent->GetSafeHwnd() ? pParent : this, this);
    sheet.DoModal();
    if (GetSafeHwnd())
        ForceRecalcLayout();
}

// Lets the frame fill or refuse the menu of a gallery item. A nonzero answer refuses; 0, which is
// also what a window gives for a message it does not handle, lets the menu go on. With no frame
// window to ask, the answer is TRUE.
BOOL CDARARibbonBar::OnBeforeShowPaletteContextMenu(CDARABaseRibbonElement* pElement, CMenu* pMenu)
{
    CWnd* frame = GetParent();
    if (!frame || !frame->GetSafeHwnd())
        return TRUE;
    return frame->SendMessage(DARARibbonMessages().m_uiBeforeShowPaletteContextMenu,
                              reinterpret_cast<WPARAM>(pMenu ? pMenu->GetSafeHmenu() : nullptr),
                              reinterpret_cast<LPARAM>(pElement)) == 0;
}

// Builds the menu for the element and the mode, tracks it, then acts on the choice and lays the
// frame out again if the toolbar changed. TRUE means that one of the bar's own entries was chosen.
// FALSE covers a menu that was not shown, one that was dismissed, a window destroyed meanwhile and
// a gallery command handed to the frame.
BOOL CDARARibbonBar::OnShowRibbonContextMenu(CWnd* pWnd, int x, int y, CDARABaseRibbonElement* pHit)
{
    DeactivateKeyboardFocus(FALSE);
    KillTimer(1);
    CDARAContextMenuManager* manager = DARAGetContextMenuManager();
    // A negative result has the high bit set, which means that the button is down at this moment.
    // With both buttons down no menu is shown.
    const bool bothButtons = ::GetAsyncKeyState(VK_LBUTTON) < 0 && ::GetAsyncKeyState(VK_RBUTTON) < 0;
    if (bothButtons || !manager || m_bInDialogBar || !pWnd || !pWnd->GetSafeHwnd())
        return FALSE;
    if (pHit && !pHit->IsHighlighted()) {
        pHit->m_bIsHighlighted = TRUE;
        pHit->Redraw();
    }
    // The host is the popup that the element sits in, if there is one. Both handles are copied now
    // because the windows may be destroyed while the menu is open; IsWindow can then be asked
    // without touching the objects.
    CDARAPopupMenu* host = DYNAMIC_DOWNCAST(CDARAPopupMenu, pWnd->GetParent());
    const HWND hostWnd = host ? host->GetSafeHwnd() : nullptr;
    const HWND wnd = pWnd->GetSafeHwnd();
    CList<UINT, UINT> onToolbar;
    m_QAToolbar.GetCommands(onToolbar);
    const bool hasToolbar = m_QAToolbar.GetCount() > 0;
    const bool galleryItem = pHit && pHit->IsPaletteIcon();

    CMenu menu;
    menu.CreatePopupMenu();
    if (m_bIsCustomizeMenu) {
        menu.AppendMenu(MF_STRING, Item(-2), MenuText(17096, L"Customize Quick Access Toolbar"));
        CList<UINT, UINT> defaults;
        m_QAToolbar.GetDefaultCommands(defaults);
        // The entries are the toolbar's default commands, numbered with the negated command ID:
        // command 40001 becomes -40001 and is turned back in the default case of the switch. A
        // command without an element in the ribbon gets no entry.
        for (POSITION pos = defaults.GetHeadPosition(); pos;) {
            const UINT id = defaults.GetNext(pos);
            CDARABaseRibbonElement* element = FindByID(id, FALSE, FALSE);
            if (!element)
                continue;
            CString label = element->m_strText;
            // An element without text of its own is labelled with its tooltip, which is brought up
            // to date first.
            if (label.IsEmpty()) {
                element->UpdateTooltipInfo();
                label = element->GetToolTipText();
            }
            menu.AppendMenu(MF_STRING | (onToolbar.Find(id) ? MF_CHECKED : 0), Item(-(int)id), label);
        }
    } else if (pHit && hasToolbar) {
        if (pHit->m_bQuickAccessMode) {
            menu.AppendMenu(MF_STRING, Item(-106), MenuText(17084, L"Remove from Quick Access Toolbar"));
        } else if (pHit->CanBeAddedToQuickAccessToolBar()) {
            // A command already on the toolbar is shown greyed, so it cannot be added a second
            // time from here.
            const BOOL present = onToolbar.Find(pHit->GetNotifyID()) != nullptr;
            // The frame may put its own entries into the menu during this call, which is why a
            // separator may be needed after it. On a refusal the highlight set above is taken back
            // here, since the code after the menu is not reached.
            if (galleryItem && !OnBeforeShowPaletteContextMenu(pHit, &menu)) {
                pHit->m_bIsHighlighted = FALSE;
                pHit->Redraw();
                return FALSE;
            }
            if (galleryItem && menu.GetMenuItemCount() > 0)
                menu.AppendMenu(MF_SEPARATOR);
            menu.AppendMenu(MF_STRING | (present ? MF_GRAYED : 0), Item(-105),
                            galleryItem ? MenuText(17116, L"Add Gallery to Quick Access Toolbar")
                                        : MenuText(17083, L"Add to Quick Access Toolbar"));
        }
    }
    // A gallery item has only the entries made above; the toolbar and minimise entries are for
    // everything else. The separator is left out when nothing stands above it.
    if (!galleryItem) {
        if (menu.GetMenuItemCount() > 0)
            menu.AppendMenu(MF_SEPARATOR);
        if (hasToolbar) {
            const bool custom = m_bIsCustomizeMenu != FALSE;
            menu.AppendMenu(MF_STRING, Item(-102), custom ? MenuText(17097, L"More Commands...")
                                                          : MenuText(17085, L"Customize Quick Access Toolbar..."));
            // The toolbar counts as being on top only while the bar also replaces the frame's
            // caption. In any other case the entry offers to move it above.
            if (m_bQuickAccessToolbarOnTop && m_bReplaceFrameCaption)
                menu.AppendMenu(MF_STRING, Item(-103),
                                custom ? MenuText(17098, L"Show Below the Ribbon")
                                       : MenuText(17081, L"Show Quick Access Toolbar Below the Ribbon"));
            else
                menu.AppendMenu(MF_STRING, Item(-104),
                                custom ? MenuText(17099, L"Show Above the Ribbon")
                                       : MenuText(17082, L"Show Quick Access Toolbar Above the Ribbon"));
            menu.AppendMenu(MF_SEPARATOR);
        }
        const bool minimised = m_dwHideFlags == 1;
        // Both numbers have the same text and lead to the same toggle; the tick shows the present
        // state.
        menu.AppendMenu(MF_STRING | (minimised ? MF_CHECKED : 0), Item(minimised ? -108 : -107),
                        MenuText(17086, L"Minimize the Ribbon"));
    }

    // A popup the menu is shown from stays open while the menu tracks.
    const BOOL keptOpen = manager->m_bDontCloseActiveMenu;
    if (host)
        manager->m_bDontCloseActiveMenu = TRUE;
    const int chosen = static_cast<int>(manager->TrackContextMenu(menu.GetSafeHmenu(), x, y, pWnd));
    // The earlier value goes back, not FALSE, so a flag that was set before this menu stays set.
    if (host)
        manager->m_bDontCloseActiveMenu = keptOpen;
    // The window may have been destroyed while the menu was open, and the element or the bar along
    // with it, so neither is touched any more.
    if (!::IsWindow(wnd))
        return FALSE;
    if (pHit) {
        pHit->m_bIsHighlighted = FALSE;
        pHit->ClosePopupMenu();
        pHit->Redraw();
    }
    // Keeps the highlighted and pressed pointers from outliving an element that is about to leave
    // the toolbar or may be changed by customising.
    auto forget = [this, pHit] {
        if (m_pHighlighted == pHit)
            m_pHighlighted = nullptr;
        if (m_pPressed == pHit)
            m_pPressed = nullptr;
    };
    BOOL relayout = FALSE;
    switch (chosen) {
    case -108:
    case -107:
        ToggleMinimizeState();
        break;
    case -106:
        forget();
        m_QAToolbar.Remove(pHit);
        relayout = TRUE;
        break;
    case -105: {
        CDARABaseRibbonElement* element = pHit;
        // An element with the menu look stands in for the ribbon's own, so the one with the same
        // ID is looked up outside the toolbar and added instead. If none is found, the clicked
        // element itself is used.
        if (pHit && pHit->m_bIsDefaultMenuLook)
            if (CDARABaseRibbonElement* found = FindByID(pHit->GetID(), FALSE, TRUE))
                element = found;
        relayout = element && element->OnAddToQAToolbar(m_QAToolbar);
        break;
    }
    case -104:
    case -103:
        m_bQuickAccessToolbarOnTop = chosen == -104;
        relayout = TRUE;
        break;
    case -102: {
        forget();
        // The close is sent, so the popup has handled it before a dialog opens. This case returns
        // by itself, as the sheet brings its own layout.
        if (hostWnd && ::IsWindow(hostWnd))
            ::SendMessageW(hostWnd, WM_CLOSE, 0, 0);
        // A frame may show its own customise dialog; else the ribbon's sheet.
        CWnd* frame = GetParent();
        if (frame && frame->SendMessage(DARARibbonMessages().m_uiCustomize, 0, reinterpret_cast<LPARAM>(this)))
            return TRUE;
        ShowCustomizeSheet(frame);
        return TRUE;
    }
    default:
        // In the customise form other negative numbers are negated command IDs, so -40001 gives
        // 40001. The entry works as a switch, judged by the commands that were on the toolbar when
        // the menu was built. The lookup leaves the toolbar out, so Add and Remove are both given
        // the ribbon's own element.
        if (chosen != 0 && m_bIsCustomizeMenu) {
            const UINT id = static_cast<UINT>(-chosen);
            if (CDARABaseRibbonElement* element = FindByID(id, FALSE, TRUE)) {
                if (onToolbar.Find(id))
                    m_QAToolbar.Remove(element);
                else
                    m_QAToolbar.Add(element);
                relayout = TRUE;
                break;
            }
        }
        // The remaining entries of a gallery item's menu came from the frame, so the number goes
        // back to it as a command. Both messages are posted, the close first, and are handled
        // after this call has returned.
        if (chosen != 0 && galleryItem) {
            if (hostWnd && ::IsWindow(hostWnd))
                ::PostMessageW(hostWnd, WM_CLOSE, 0, 0);
            if (CWnd* frame = GetParent())
                frame->PostMessage(WM_COMMAND, static_cast<WPARAM>(chosen));
            return FALSE;
        }
        // Nothing chosen: the popup the menu came from is the open one again.
        if (host && ::IsWindow(hostWnd))
            CDARAPopupMenu::ActivatePopupMenu(CDARAPopupMenu::GetMenuFrame(host), host);
        return FALSE;
    }
    if (hostWnd && ::IsWindow(hostWnd))
        ::SendMessageW(hostWnd, WM_CLOSE, 0, 0);
    // A changed toolbar can change the space the bar needs, so the frame lays out its other
    // windows as well as the bar.
    if (relayout) {
        m_bForceRedraw = TRUE;
        UpdatePositionRecord();
        if (CFrameWnd* frame = GetParentFrame_(); frame && frame->GetSafeHwnd()) {
            frame->RecalcLayout(TRUE);
            frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
        }
    }
    return TRUE;
}

// Offers the edit commands and carries them out by messages to the control. Cut and copy need a
// selection, paste needs Unicode text on the clipboard, and selecting all needs some text; an
// entry that lacks its condition is greyed.
void CDARARibbonBar::OnEditContextMenu(CDARARibbonEditCtrl* pEdit, int x, int y)
{
    CDARAContextMenuManager* manager = DARAGetContextMenuManager();
    if (!manager || !pEdit || !pEdit->GetSafeHwnd())
        return;
    const HWND edit = pEdit->GetSafeHwnd();
    CHARRANGE range{0, 0};
    pEdit->GetSel(range);
    const BOOL selection = range.cpMin != range.cpMax;
    const BOOL hasText = pEdit->GetWindowTextLength() > 0;
    const BOOL canPaste = ::IsClipboardFormatAvailable(CF_UNICODETEXT);
    // DrawMenuImage maps these same numbers to the standard edit commands to find their images, so
    // the two places have to agree.
    enum { kCut = -10002, kCopy = -10003, kPaste = -10004, kSelectAll = -10005 };
    // Such a resource string holds a prompt, a newline and a short label. The part after the
    // newline is used: from "Cut the selection\nCut" comes "Cut". Without a newline the given
    // default is taken.
    auto label = [](UINT nID, LPCTSTR lpszDefault) {
        CString text = CDARABaseRibbonElement::RibbonText(nID, L"");
        const int newline = text.Find(L'\n');
        return newline >= 0 ? text.Mid(newline + 1) : CString(lpszDefault);
    };
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING | (selection ? 0 : MF_GRAYED), Item(kCut), label(ID_EDIT_CUT, L"Cu&t"));
    menu.AppendMenu(MF_STRING | (selection ? 0 : MF_GRAYED), Item(kCopy), label(ID_EDIT_COPY, L"&Copy"));
    menu.AppendMenu(MF_STRING | (canPaste ? 0 : MF_GRAYED), Item(kPaste), label(ID_EDIT_PASTE, L"&Paste"));
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING | (hasText ? 0 : MF_GRAYED), Item(kSelectAll),
                    label(ID_EDIT_SELECT_ALL, L"Select &All"));
    // A right-to-left bar shows the menu right to left.
    CDARAGlobals& globals = DARAGlobals();
    const BOOL savedRTL = globals.m_bIsRTL;
    if (GetExStyle() & WS_EX_LAYOUTRTL)
        globals.m_bIsRTL = TRUE;
    const int chosen = static_cast<int>(manager->TrackContextMenu(menu.GetSafeHmenu(), x, y, pEdit));
    // The flag is global, so it is put back before the early return below and does not stay
    // changed for other windows.
    globals.m_bIsRTL = savedRTL;
    if (!::IsWindow(edit))
        return;
    switch (chosen) {
    case kSelectAll:
        pEdit->SetSel(0, -1);
        break;
    case kPaste:
        pEdit->SendMessage(WM_PASTE);
        break;
    case kCopy:
        pEdit->SendMessage(WM_COPY);
        break;
    case kCut:
        pEdit->SendMessage(WM_CUT);
        break;
    default:
        break;
    }
}

// Shows the frame's system menu at a screen point. The entries are set on each call from the
// frame's present state: a maximised frame can be restored but not sized, moved or maximised, and
// for any other frame it is the reverse. FALSE means there was no menu to show.
BOOL CDARARibbonBar::ShowSysMenu(const CPoint& point)
{
    CWnd* frame = GetParent();
    CMenu* system = frame && frame->GetSafeHwnd() ? frame->GetSystemMenu(FALSE) : nullptr;
    if (!system || !system->GetSafeHmenu())
        return FALSE;
    HMENU hMenu = system->GetSafeHmenu();
    ::SetMenuDefaultItem(hMenu, SC_CLOSE, FALSE);
    const DWORD style = frame->GetStyle();
    const UINT enabled = MF_BYCOMMAND | MF_ENABLED, grayed = MF_BYCOMMAND | MF_GRAYED;
    const bool zoomed = frame->IsZoomed() != FALSE;
    ::EnableMenuItem(hMenu, SC_SIZE, zoomed ? grayed : enabled);
    ::EnableMenuItem(hMenu, SC_MOVE, zoomed ? grayed : enabled);
    ::EnableMenuItem(hMenu, SC_MAXIMIZE, zoomed ? grayed : enabled);
    ::EnableMenuItem(hMenu, SC_RESTORE, zoomed ? enabled : grayed);
    // The handle is the frame's own copy of the system menu, so an entry deleted here is still
    // gone on the next call, where deleting it again just fails.
    if (!(style & WS_MAXIMIZEBOX)) {
        ::DeleteMenu(hMenu, SC_RESTORE, MF_BYCOMMAND);
        ::DeleteMenu(hMenu, SC_MAXIMIZE, MF_BYCOMMAND);
    }
    if (!(style & WS_MINIMIZEBOX))
        ::DeleteMenu(hMenu, SC_MINIMIZE, MF_BYCOMMAND);
    if (CDARAContextMenuManager* manager = DARAGetContextMenuManager())
        return manager->ShowContextMenu(hMenu, point.x, point.y, frame, TRUE, TRUE, FALSE) != nullptr;
    // Without a menu manager Windows shows the menu itself, centred on the point, for the bar's
    // owner or, if it has none, its parent.
    CWnd* owner = GetOwner() ? GetOwner() : GetParent();
    ::TrackPopupMenu(hMenu, TPM_CENTERALIGN | TPM_LEFTBUTTON, point.x, point.y, 0, owner->GetSafeHwnd(), nullptr);
    return TRUE;
}

// Draws a menu entry's image with the ribbon element of the same command. The element is the live
// one, so its disabled and checked flags are set to the entry's state for the drawing and put back
// at once. An unknown command, an empty image or one larger than the rectangle gives FALSE.
BOOL CDARARibbonBar::DrawMenuImage(CDC* pDC, const CDARAToolbarMenuButton* pMenuItem, CRect rectImage)
{
    if (!pDC || !pMenuItem)
        return FALSE;
    UINT id = pMenuItem->m_nID;
    // The edit menu's private numbers become the standard commands, so -10003 finds the ribbon's
    // copy element; other numbers are used as they are.
    switch ((int)id) {
    case -10005:
        id = ID_EDIT_SELECT_ALL;
        break;
    case -10004:
        id = ID_EDIT_PASTE;
        break;
    case -10003:
        id = ID_EDIT_COPY;
        break;
    case -10002:
        id = ID_EDIT_CUT;
        break;
    default:
        break;
    }
    if (id == 0)
        return FALSE;
    CDARABaseRibbonElement* element = FindByID(id, FALSE, TRUE);
    if (!element)
        return FALSE;
    // Menus show images at their own size.
    CDARAGlobals& globals = DARAGlobals();
    const BOOL scaled = globals.m_bScaleImages;
    // Switched off before the size is asked for, so that the size and the drawing agree. The flag
    // is global, and there is no return until it is put back.
    globals.m_bScaleImages = FALSE;
    BOOL drawn = FALSE;
    const CSize size = element->GetImageSize(CDARABaseRibbonElement::ImageSmall);
    if (size != CSize(0, 0) && size.cx <= rectImage.Width() && size.cy <= rectImage.Height()) {
        // Centres the image: 16 by 16 in a rectangle of 22 by 24 starts 3 from the left and 4 from
        // the top.
        const CRect rect(CPoint(rectImage.left + (rectImage.Width() - size.cx) / 2,
                                rectImage.top + (rectImage.Height() - size.cy) / 2),
                         size);
        const BOOL disabled = element->m_bIsDisabled, checked = element->m_bIsChecked;
        element->m_bIsDisabled = (pMenuItem->m_nStyle & DARA_TBBS_DISABLED) != 0;
        element->m_bIsChecked = (pMenuItem->m_nStyle & DARA_TBBS_CHECKED) != 0;
        drawn = element->OnDrawMenuImage(pDC, rect);
        element->m_bIsDisabled = disabled;
        element->m_bIsChecked = checked;
    }
    globals.m_bScaleImages = scaled;
    return drawn;
}
