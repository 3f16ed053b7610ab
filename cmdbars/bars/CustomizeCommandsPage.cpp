/*
 * Shows the command categories in one list and the commands of the selected category in another,
 * from which a command can be dragged onto a bar. The page owns the categories; the command list
 * keeps bare control pointers as item data, so those controls must outlive its rows. Choosing a
 * category refills the command list, and painting reads the pointers back. A press on a row starts
 * a modal drag that runs until the button is released or the drag is cancelled.
 */
#include "cmdbars/bars/CustomizePages.h"

#include "cmdbars/bars/CommandBar.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/PaintManager.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/CustomizeDrag.h"
#include "cmdbars/bars/CustomizeSheet.h"
#include "cmdbars/bars/res/TkBarsRes.h"
#include "cmdbars/common/DrawScopes.h"
#include "cmdbars/common/MouseTracker.h"

#include "classlib/MouseParams.h"

IMPLEMENT_DYNCREATE(CTKPCustomizeCommandsPage, CPropertyPage)

namespace {

CTKPBarPaintManager* ManagerOf(CTKPCustomizeCommandsPage* page)
{
    CTKPCommandBars* commandBars = page ? page->m_pSheet->GetCommandBars() : nullptr;
    return commandBars ? commandBars->GetPaintManager() : CTKPBarPaintManager::GetCurrent();
}

}  // namespace

// Makes the same painter call as DrawItem, but with no control, an empty rectangle and FALSE where
// painting passes TRUE, and keeps just the height of the size returned.
void CTKPCustomizeCommandList::MeasureItem(LPMEASUREITEMSTRUCT measure)
{
    CClientDC dc(this);
    CTKPCommandBars* commandBars = m_pPage ? m_pPage->m_pSheet->GetCommandBars() : nullptr;
    measure->itemHeight = static_cast<UINT>(
        ManagerOf(m_pPage)->DrawListItemControl(&dc, nullptr, CRect(), FALSE, FALSE, commandBars).cy);
}

void CTKPCustomizeCommandList::DrawItem(LPDRAWITEMSTRUCT draw)
{
    // Windows sends -1 when the list is empty and just the focus is to be drawn; there is no
    // control behind it.
    if (draw->itemID == static_cast<UINT>(-1))
        return;
    auto* control = reinterpret_cast<CTKPControl*>(draw->itemData);
    CTKPCommandBars* commandBars = m_pPage ? m_pPage->m_pSheet->GetCommandBars() : nullptr;
    ManagerOf(m_pPage)->DrawListItemControl(CDC::FromHandle(draw->hDC), control, CRect(draw->rcItem),
                                            (draw->itemState & ODS_SELECTED) != 0, TRUE, commandBars);
}

// MFC reflects the owner-draw messages from the parent to the list here; answering TRUE stops the
// parent from handling them too.
BOOL CTKPCustomizeCommandList::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    } else if (message == WM_MEASUREITEM) {
        MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
    } else {
        return CListBox::OnChildNotify(message, wParam, lParam, result);
    }
    if (result)
        *result = TRUE;
    return TRUE;
}

LRESULT CTKPCustomizeCommandList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        // Background and items are drawn off-screen and copied at once.
        PAINTSTRUCT paint{};
        // A caller may pass a DC in wParam; it then stays the caller's, and BeginPaint and
        // EndPaint are left out.
        HDC target = wParam ? reinterpret_cast<HDC>(wParam) : ::BeginPaint(m_hWnd, &paint);
        CRect client;
        GetClientRect(&client);
        {
            // The inner block ends the buffer's life before EndPaint, while the target DC it
            // copies to is still valid.
            CTKPOffscreenDC buffer(target, client);
            CTKPCommandBars* commandBars = m_pPage ? m_pPage->m_pSheet->GetCommandBars() : nullptr;
            ManagerOf(m_pPage)->DrawListItemControl(&buffer, nullptr, client, FALSE, TRUE, commandBars);
            CListBox::WindowProc(WM_PAINT, reinterpret_cast<WPARAM>(buffer.GetSafeHdc()), 0);
        }
        if (!wParam)
            ::EndPaint(m_hWnd, &paint);
        return 0;
    }
    case WM_ERASEBKGND: {
        CRect client;
        GetClientRect(&client);
        CTKPCommandBars* commandBars = m_pPage ? m_pPage->m_pSheet->GetCommandBars() : nullptr;
        ManagerOf(m_pPage)->DrawListItemControl(CDC::FromHandle(reinterpret_cast<HDC>(wParam)), nullptr, client, FALSE,
                                                TRUE, commandBars);
        return 1;
    }
    case WM_LBUTTONDOWN: {
        CTKPCommandBars* commandBars = m_pPage ? m_pPage->m_pSheet->GetCommandBars() : nullptr;
        if (commandBars)
            commandBars->SetDragControl(nullptr);
        BOOL outside = TRUE;
        CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        UINT index = ItemFromPoint(point, outside);
        // Presses outside the rows, or with no command bars to drag for, get the list box's usual
        // handling.
        if (outside || !commandBars)
            break;
        SetCurSel(static_cast<int>(index));
        SetFocus();
        // SetCurSel sends no notification, so the one a user's click would cause is posted by
        // hand.
        GetParent()->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), LBN_SELCHANGE),
                                 reinterpret_cast<LPARAM>(m_hWnd));
        // The drag is copy-only and its result is dropped, so the command stays in the list
        // wherever the drag ends.
        if (auto* control = reinterpret_cast<CTKPControl*>(GetItemData(static_cast<int>(index))))
            commandBars->GetCustomizeContext()->DoDragDrop(control, TRUE);
        return 0;
    }
    default:
        break;
    }
    return CListBox::WindowProc(message, wParam, lParam);
}

CTKPCustomizeCommandsPage::CTKPCustomizeCommandsPage(CTKPCustomizeSheet* sheet)
    : CPropertyPage(IDD_TKP_CUSTOMIZE_COMMANDS),
      m_pSheet(sheet),
      m_categories(sheet ? sheet->GetCommandBars() : nullptr)
{
    m_commandList.m_pPage = this;
}

CTKPCustomizeCommandsPage::~CTKPCustomizeCommandsPage() = default;

BOOL CTKPCustomizeCommandsPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_categoryList.SubclassDlgItem(IDC_TKP_CATEGORIES_LIST, this);
    m_commandList.SubclassDlgItem(IDC_TKP_COMMANDS_LIST, this);
    for (int i = 0; i < m_categories.GetCount(); ++i) {
        int item = m_categoryList.AddString(m_categories.GetAt(i)->m_strName);
        // The row keeps its category's index, because a sorted list box can place the names in
        // another order than the categories.
        m_categoryList.SetItemData(item, static_cast<DWORD_PTR>(i));
    }
    m_categoryList.SetCurSel(0);
    CClientDC dc(&m_commandList);
    CSize item = ManagerOf(this)->DrawListItemControl(&dc, nullptr, CRect(), FALSE, FALSE, m_pSheet->GetCommandBars());
    // A list with rows of one height is measured while the dialog creates it, before it is
    // subclassed here, so MeasureItem has missed that message.
    m_commandList.SetItemHeight(0, static_cast<UINT>(item.cy));
    if (m_pSheet->GetCommandBars() && m_pSheet->GetCommandBars()->IsLayoutRTL()) {
        m_commandList.ModifyStyleEx(0, WS_EX_LAYOUTRTL);
        m_categoryList.ModifyStyleEx(0, TKP_RTL_LIST_STYLES);
    }
    CTKPMouseTracker::Get()->AddExtraWindow(m_hWnd);
    // SetCurSel above sends no notification, so the first fill is made by hand.
    OnCategoryChanged();
    return TRUE;
}

void CTKPCustomizeCommandsPage::OnCategoryChanged()
{
    // Emptied before the tests, so no row is left pointing at a control of the former category.
    m_commandList.ResetContent();
    int selected = m_categoryList.GetCurSel();
    if (selected < 0)
        return;
    CTKPCustomizeCategory* category = m_categories.GetAt(static_cast<int>(m_categoryList.GetItemData(selected)));
    if (!category)
        return;
    for (int i = 0; i < category->m_pControls->GetCount(); ++i) {
        CTKPControl* control = category->m_pControls->GetAt(i);
        int item = m_commandList.AddString(control->GetCaption());
        m_commandList.SetItemData(item, reinterpret_cast<DWORD_PTR>(control));
    }
}

BOOL CTKPCustomizeCommandsPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_TKP_CATEGORIES_LIST && HIWORD(wParam) == LBN_SELCHANGE) {
        OnCategoryChanged();
        return TRUE;
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

LRESULT CTKPCustomizeCommandsPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Undoes the AddExtraWindow call of OnInitDialog while the window handle still exists.
    if (message == WM_DESTROY)
        if (CTKPMouseTracker* tracker = CTKPMouseTracker::GetIfAny())
            tracker->RemoveExtraWindow(m_hWnd);
    return CPropertyPage::WindowProc(message, wParam, lParam);
}
