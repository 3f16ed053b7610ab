// The toolbar's customization context menu: a right click on a button while
// customizing selects the button and opens the library's menu of button
// commands, with what does not apply to that button greyed.
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAImageStrip.h"
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/frames/DARAMDIFrameWnd.h"
#include "officeui/frames/DARAOleFrames.h"
#include "officeui/foundation/DARAResourceScope.h"
#include "officeui/toolbars/DARAButtonAppearanceDlg.h"
#include "officeui/toolbars/DARACommandImageMap.h"
#include "officeui/toolbars/DARAToolbarMenuButton.h"
#include "officeui/toolbars/DARAUserTools.h"
#include "officeui/toolbars/DARAToolBar.h"

void CDARAToolBar::OnContextMenu(CWnd* pWnd, CPoint point)
{
    // The button the keyboard highlighted stays no longer lit under either menu.
    m_nKeyboardIndex = -1;
    SetHot(-1);
    if (!s_bCustomizing) {
        CDARABaseToolBar::OnContextMenu(pWnd, point);  // the bars menu
        return;
    }
    // A private bar takes no part in customizing.
    if (m_bPrivate) {
        ::MessageBeep(static_cast<UINT>(-1));
        return;
    }
    // The bar itself or one of its buttons is being moved or resized.
    if (m_bResizingButton || m_pDraggedButton || ::GetCapture() == m_hWnd)
        return;

    const BOOL fromKeyboard = point.x == -1 && point.y == -1;
    SetFocus();
    // The button under the pointer becomes the selection, which leaves the
    // bar that held it before.
    TakeCustomizeSelection();
    if (!fromKeyboard) {
        CPoint client = point;
        ScreenToClient(&client);
        const int old = m_nCustomizeSelIndex;
        m_nCustomizeSelIndex = HitTest(client);
        InvalidateButton(old);
        InvalidateButton(m_nCustomizeSelIndex);
    }
    CDARAToolbarButton* button = GetButton(m_nCustomizeSelIndex);
    if (button && !button->IsCustomizable()) {
        InvalidateButton(m_nCustomizeSelIndex);
        m_nCustomizeSelIndex = -1;
        button = nullptr;
    }
    // The hot index follows the selection (customizing draws no hot button).
    SetHot(m_nCustomizeSelIndex);
    UpdateWindow();
    if (!button || !button->CanBeSaved())
        return;

    CDARAResourceScope scope;
    CMenu menu;
    if (!menu.LoadMenu(kCustomizeMenuResId))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    if (button->IsLocked())
        popup->EnableMenuItem(kMenuResetImage, MF_BYCOMMAND | MF_GRAYED);
    if (!EnableContextMenuItems(button, popup))
        return;
    const CDARAToolbarButton* before = GetButton(m_nCustomizeSelIndex - 1);
    if (before && !before->IsVisible())
        popup->EnableMenuItem(kMenuBeginGroup, MF_BYCOMMAND | MF_GRAYED);

    if (fromKeyboard) {
        point = CPoint(5, 5);
        ClientToScreen(&point);
    }
    // The command is run here, for the button the menu was opened on: the
    // menu's loop may move the selection, take the button away or close the
    // bar before a posted command would arrive.
    const HWND self = m_hWnd;
    const UINT chosen = ::TrackPopupMenu(popup->GetSafeHmenu(), TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD,
                                         point.x, point.y, 0, m_hWnd, nullptr);
    if (!chosen || !::IsWindow(self))
        return;
    m_pContextMenuButton = button;
    SendMessage(WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    if (::IsWindow(self))
        m_pContextMenuButton = nullptr;
}

BOOL CDARAToolBar::EnableContextMenuItems(CDARAToolbarButton* pButton, CMenu* pPopup)
{
    if (!pButton || !pPopup)
        return FALSE;
    if (pButton->PrepareCustomizeMenu(pPopup))
        return TRUE;

    auto grey = [pPopup](UINT id) { pPopup->EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED); };
    if (!pButton->m_bImage || pButton->GetImage() < 0)
        grey(kMenuCopyImage);
    if (pButton->m_nID == 0 || pButton->m_nID == static_cast<UINT>(-1))
        grey(kMenuResetImage);

    if (ShowsButtonAsMenuItem()) {
        for (UINT id : {kMenuImageOnly, kMenuTextOnly, kMenuImageAndText})
            grey(id);
        pButton->m_bText = TRUE;
    }
    // Text labels under the images of a horizontal bar cannot be hidden:
    // such a button never shows its image alone.
    const BOOL labelled = m_bTextUnderImages && IsHorizontal();
    if (labelled)
        grey(kMenuImageOnly);
    const BOOL showsText = pButton->m_bText || labelled;
    const UINT style = showsText ? (pButton->m_bImage ? kMenuImageAndText : kMenuTextOnly) : kMenuImageOnly;
    pPopup->CheckMenuRadioItem(kMenuImageOnly, kMenuImageAndText, style, MF_BYCOMMAND);

    const int index = ButtonToIndex(pButton);
    if (index == 0)
        grey(kMenuBeginGroup);
    const CDARAToolbarButton* before = GetButton(index - 1);
    if (index > 0 && before && before->IsSeparator())
        pPopup->CheckMenuItem(kMenuBeginGroup, MF_BYCOMMAND | MF_CHECKED);
    return TRUE;
}

void CDARAToolBar::RelayoutAfterCustomize(BOOL bAlwaysFit)
{
    AdjustLayout();
    if (bAlwaysFit || !IsFloating())
        RecalcFixedSize(TRUE);
}

void CDARAToolBar::ToggleGroupBefore(int nIndex)
{
    CDARAToolbarButton* before = GetButton(nIndex - 1);
    if (nIndex <= 0 || !before)
        return;
    if (!before->IsSeparator()) {
        if (InsertSeparator(nIndex) >= 0) {
            // The selection (and the hot index with it) stays on its button.
            if (m_nCustomizeSelIndex >= nIndex)
                ++m_nCustomizeSelIndex;
            if (m_nHotIndex >= nIndex)
                ++m_nHotIndex;
        }
    } else if (before->IsVisible()) {
        RemoveButton(nIndex - 1);
    }
    AdjustLayout();
}

CDARAToolBar::AppearanceAnswer CDARAToolBar::RunAppearanceDialog(CDARAToolbarButton* pButton, BOOL bOnBar)
{
    const HWND self = m_hWnd;
    INT_PTR answer = IDCANCEL;
    {
        CDARAResourceScope scope;
        CButtonAppearanceDlg dialog(pButton, s_pUserImages, this, 0, ShowsButtonAsMenuItem());
        answer = dialog.DoModal();
    }
    // The dialog's loop may have closed the bar or taken the button off it:
    // then neither may be touched any more.
    if (!::IsWindow(self) || CWnd::FromHandlePermanent(self) != this || (bOnBar && ButtonToIndex(pButton) < 0))
        return AppearanceAnswer::Gone;
    return answer == IDOK ? AppearanceAnswer::Ok : AppearanceAnswer::Cancelled;
}

// Image only, text only, or both. A button without the image asked for gets
// one chosen first; one without text takes its command's, and with none to
// take it stays an image button.
void CDARAToolBar::SetButtonStyle(CDARAToolbarButton* pButton, UINT nStyleCmd)
{
    const BOOL wantImage = nStyleCmd != kMenuTextOnly;
    const BOOL wantText = nStyleCmd != kMenuImageOnly;
    const BOOL oldImage = pButton->m_bImage, oldText = pButton->m_bText;
    pButton->m_bImage = wantImage;
    pButton->m_bText = wantText;
    if (wantImage && pButton->GetImage() < 0) {
        const AppearanceAnswer answer = RunAppearanceDialog(pButton);
        if (answer == AppearanceAnswer::Gone)
            return;
        if (answer == AppearanceAnswer::Cancelled) {
            pButton->m_bImage = oldImage;
            pButton->m_bText = oldText;
            return;
        }
    }
    if (wantText && pButton->m_strText.IsEmpty()) {
        CString text;
        if (GetDefaultButtonText(pButton->m_nID, text))
            pButton->m_strText = text;
    }
    if (wantText && pButton->m_strText.IsEmpty()) {
        ::MessageBeep(static_cast<UINT>(-1));
        pButton->m_bImage = TRUE;
        pButton->m_bText = FALSE;
    }
    if (nStyleCmd == kMenuImageAndText)
        AdjustLayout();
    else
        RelayoutAfterCustomize(TRUE);
}

// Back to the command's own image and text; a user tool keeps its icon.
void CDARAToolBar::ResetButtonImage(CDARAToolbarButton* pButton)
{
    const UINT id = pButton->m_nID;
    CDARAUserToolsManager* tools = DARAGetUserToolsManager();
    // The drawn image is forgotten first: a button without an image of its
    // own would otherwise take it back from the map.
    GetCommandImageMap().RemoveUserImage(id);
    if (!(tools && tools->FindTool(id))) {
        pButton->m_bUserButton = FALSE;
        const auto standard = s_commandImages.find(id);
        const int image = standard != s_commandImages.end() ? standard->second : -1;
        pButton->SetImage(image);
        pButton->m_bImage = image >= 0;
    }
    if (m_bIsMenu || !pButton->m_bImage)
        pButton->m_bText = TRUE;
    // A command without a text of its own keeps the one it has.
    CString text;
    if (GetDefaultButtonText(id, text))
        pButton->m_strText = text;
    AdjustLayout();
}

// A user tool that has no drawn image shows its program's icon, so that is
// what goes; any other button copies its image from the strip it is drawn
// from.
BOOL CDARAToolBar::CopyButtonImage(CDARAToolbarButton* pButton)
{
    CDARAUserToolsManager* tools = DARAGetUserToolsManager();
    if (CDARAUserTool* tool = (tools && !pButton->m_bUserButton) ? tools->FindTool(pButton->m_nID) : nullptr)
        return tool->CopyIconToClipboard();
    CDARAImageStrip* images = pButton->m_bUserButton ? s_pUserImages : &s_images;
    const int image = pButton->GetImage();
    if (!images || image < 0 || image >= images->GetCount()) {
        ::MessageBeep(static_cast<UINT>(-1));
        return FALSE;
    }
    BeginWaitCursor();
    const BOOL copied = images->CopyImageToClipboard(image);
    EndWaitCursor();
    return copied;
}

// A button without text is offered its command's; the dialog leaves the
// button as it was when cancelled, that text included.
void CDARAToolBar::EditButtonAppearance(CDARAToolbarButton* pButton)
{
    const CString oldText = pButton->m_strText;
    if (pButton->m_strText.IsEmpty()) {
        CString text;
        if (GetDefaultButtonText(pButton->m_nID, text))
            pButton->m_strText = text;
    }
    const AppearanceAnswer answer = RunAppearanceDialog(pButton);
    if (answer == AppearanceAnswer::Gone)
        return;
    if (answer == AppearanceAnswer::Cancelled) {
        pButton->m_strText = oldText;
        return;
    }
    RelayoutAfterCustomize(TRUE);
}

CDARAToolbarMenuButton* CDARAToolBar::InsertNewMenu(int nIndex)
{
    // Command 0: a menu of its own, with no image to show.
    auto* menu = new CDARAToolbarMenuButton(0, nullptr, -1);
    menu->m_bText = TRUE;
    menu->m_bImage = FALSE;
    if (RunAppearanceDialog(menu, FALSE) != AppearanceAnswer::Ok) {
        delete menu;
        return nullptr;
    }
    // The selection moves to the new menu, which takes its index: the
    // button it pushes along stops being drawn selected first.
    SetHot(-1);
    const int index = InsertButton(menu, nIndex);
    if (index < 0) {
        delete menu;
        return nullptr;
    }
    m_nCustomizeSelIndex = index;
    SetHot(index);
    AdjustLayout();
    Invalidate();
    UpdateWindow();
    // Open, so that commands can be dropped into it at once.
    menu->OnClick(this, FALSE);
    return menu;
}

// The commands of the customization menu, for the button the menu was
// opened on (the selected button for a command sent otherwise); nothing
// once customizing has ended or the button has gone.
void CDARAToolBar::OnCustomizeCommand(UINT nID)
{
    if (!s_bCustomizing)
        return;
    const int index = m_pContextMenuButton ? ButtonToIndex(m_pContextMenuButton) : m_nCustomizeSelIndex;
    CDARAToolbarButton* button = GetButton(index);
    if (!button)
        return;
    switch (nID) {
    case kMenuResetImage:
        ResetButtonImage(button);
        break;
    case kMenuCopyImage:
        CopyButtonImage(button);
        return;  // nothing on the bar changed
    case kMenuAppearance:
        EditButtonAppearance(button);
        break;
    case kMenuNewMenu:
        InsertNewMenu(index);
        return;  // drawn before its menu opened
    case kMenuDeleteButton:
        RemoveButton(index);
        m_nCustomizeSelIndex = -1;
        SetHot(-1);
        RecalcLayoutOrFrame();
        break;
    case kMenuBeginGroup:
        ToggleGroupBefore(index);
        break;
    case kMenuImageOnly:
    case kMenuTextOnly:
    case kMenuImageAndText:
        SetButtonStyle(button, nID);
        break;
    default:
        return;
    }
    Invalidate();
}

BOOL CDARAToolBar::IsUserDefined() const
{
    CWnd* frame = DARAGlobals().GetTopLevelFrame(const_cast<CDARAToolBar*>(this));
    if (auto* mdiFrame = DYNAMIC_DOWNCAST(CDARAMDIFrameWnd, frame))
        return mdiFrame->GetFrameImpl().IsUserDefinedToolbar(this);
    if (auto* plain = DYNAMIC_DOWNCAST(CDARAFrameWnd, frame))
        return plain->GetFrameImpl().IsUserDefinedToolbar(this);
    if (auto* inPlace = DYNAMIC_DOWNCAST(CDARAOleIPFrameWnd, frame))
        return inPlace->GetFrameImpl().IsUserDefinedToolbar(this);
    if (auto* docInPlace = DYNAMIC_DOWNCAST(CDARAOleDocIPFrameWnd, frame))
        return docInPlace->GetFrameImpl().IsUserDefinedToolbar(this);
    return FALSE;
}
