/*
 * Runs the state of a drop-down box: focus, selection, typed text, and the opening and closing of
 * its list. The items live in the list-box window of the box's popup bar, and m_nCurSel mirrors
 * that window's selection. Choices flow from the list through OnSelChanged and OnExecute to the
 * owner as CBN_ codes; typed text flows from the edit window through OnEditChanged to the list.
 * Opening the list or taking the focus saves the selection in m_nSavedSel and clears m_bSelEndOk,
 * which a later cancel relies on.
 */
#include "cmdbars/bars/ControlComboBox.h"

#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/CustomizeDrag.h"
#include "cmdbars/bars/ShellAutoComplete.h"
#include "cmdbars/bars/ToolBar.h"
#include "cmdbars/common/ColorTable.h"
#include "cmdbars/common/ImageIcon.h"
#include "cmdbars/common/ImageManager.h"
#include "cmdbars/common/MouseTracker.h"

#include <algorithm>

IMPLEMENT_SERIAL(CTKPControlComboBox, CTKPControlPopup, VERSIONABLE_SCHEMA | 16)

namespace {

// SHACF_USETAB: Tab moves through the shell suggestions.
constexpr DWORD kShellUseTab = 0x8;

// The box's edit window: a change of its text only marks the box's text
// stale and, while it has the focus, tells the box; its margins and colours
// stay as the box placed them.
class CTKPControlComboEditWnd : public CTKPControlEditWnd {
public:
    using CTKPControlEditWnd::CTKPControlEditWnd;

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
            m_pHost->MarkTextStale();
            if (::GetFocus() == m_hWnd)
                m_pHost->OnEditChanged();
            return TRUE;
        }
        return CTKPControlEditWnd::OnChildNotify(message, wParam, lParam, result);
    }
};

}  // namespace

CTKPControlComboBox::CTKPControlComboBox()
{
    Type = TKPCONTROL_COMBOBOX;
    auto* list = new CTKPControlComboBoxList;
    SetCommandBar(list);
    // The creating reference is given back here; from now on the hold taken through SetCommandBar
    // keeps the list alive.
    list->InternalRelease();
}

CTKPControlComboBox::~CTKPControlComboBox()
{
    // The list is reference counted and may outlive the box, so it must not keep a pointer to it.
    if (CTKPControlComboBoxList* list = GetList())
        list->m_pCombo = nullptr;
    // While this control still answers its window's calls.
    DestroyEditWindow();
}

CTKPControlComboBoxList* CTKPControlComboBox::GetList() const
{
    return DYNAMIC_DOWNCAST(CTKPControlComboBoxList, m_pCommandBar);
}

HWND CTKPControlComboBox::ListHwnd() const
{
    CTKPControlComboBoxList* list = GetList();
    return list ? list->GetSafeHwnd() : nullptr;
}

int CTKPControlComboBox::AddString(LPCWSTR text)
{
    CTKPControlComboBoxList* list = GetList();
    return list ? list->AddString(text) : LB_ERR;
}

int CTKPControlComboBox::GetCount() const
{
    CTKPControlComboBoxList* list = GetList();
    return list ? list->GetCount() : 0;
}

int CTKPControlComboBox::GetCurSel() const
{
    HWND hwnd = ListHwnd();
    return hwnd ? static_cast<int>(::SendMessageW(hwnd, LB_GETCURSEL, 0, 0)) : m_nCurSel;
}

void CTKPControlComboBox::SetCurSel(int index)
{
    HWND hwnd = ListHwnd();
    // Skipped only when the remembered index and the window agree, as the window's selection moves
    // without m_nCurSel while the mouse passes over the list. A real change notifies the owner
    // even when code made it, unlike a platform combo box.
    if (index == m_nCurSel && (!hwnd || index == GetCurSel()))
        return;
    m_nCurSel = index;
    if (hwnd)
        ::SendMessageW(hwnd, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    OnSelChanged();
}

CString CTKPControlComboBox::GetListText() const
{
    CTKPControlComboBoxList* list = GetList();
    if (!list || !list->GetSafeHwnd())
        return CString();
    return list->GetItemText(static_cast<int>(list->SendMessage(LB_GETCURSEL)));
}

// Callers set m_nCurSel first, because the owner may read the box during CBN_SELCHANGE. The edit
// gets its text before the notification for the same reason.
void CTKPControlComboBox::OnSelChanged()
{
    SetEditText(GetListText());
    RedrawParent();
    NotifyExecute(CBN_SELCHANGE);
}

CString CTKPControlComboBox::GetText() const
{
    return GetListText();
}

CString CTKPControlComboBox::GetEditText()
{
    return m_pEdit ? CTKPEditHost::GetEditText() : GetListText();
}

void CTKPControlComboBox::SetHasEdit(BOOL hasEdit)
{
    m_bHasEdit = hasEdit;
    if (hasEdit && !m_pEdit) {
        m_pEdit = CreateEditWindow();
    } else if (!hasEdit) {
        DestroyEditWindow();
    }
    m_bDelayReposition = TRUE;
    DelayLayout();
}

CTKPEdit* CTKPControlComboBox::CreateEditWindow()
{
    return new CTKPControlComboEditWnd(this);
}

// Keeps list and text in step: first completes the typed text from the list, if allowed, then
// selects the item that equals the text, and last tells the owner. Without an edit window only the
// notification goes out.
void CTKPControlComboBox::OnEditChanged()
{
    HWND list = ListHwnd();
    const BOOL withEdit = m_pEdit && m_pEdit->GetSafeHwnd();
    if (m_bAutoComplete && !m_bSuppressCompletion) {
        if (!withEdit) {
            NotifyExecute(CBN_EDITCHANGE);
            return;
        }
        CString typed = GetEditText();
        if (list && !typed.IsEmpty()) {
            int start = 0, end = 0;
            m_pEdit->GetSel(start, end);
            // Completes only with the caret at the end and nothing selected, so typing in the
            // middle of the text is left alone.
            if (start == end && end == typed.GetLength()) {
                int found = static_cast<int>(
                    ::SendMessageW(list, LB_FINDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(typed))));
                if (found >= 0) {
                    // Typing Ar with Arial in the list puts Arial in the edit and selects from 5
                    // back to 2, so ial is marked and the caret stands after Ar.
                    CString item = GetList()->GetItemText(found);
                    SetEditText(item);
                    // The completed tail stays selected so typing replaces it.
                    m_pEdit->SendMessage(EM_SETSEL, static_cast<WPARAM>(item.GetLength()), typed.GetLength());
                    m_pEdit->SendMessage(EM_SCROLLCARET);
                }
            }
        }
        m_bSuppressCompletion = TRUE;
    }
    if (withEdit && list) {
        CString text = GetEditText();
        LPARAM textParam = reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(text));
        int exact = static_cast<int>(::SendMessageW(list, LB_FINDSTRINGEXACT, 0, textParam));
        if (exact < 0) {
            // Without an exact match an item beginning with the text is scrolled to the top as a
            // guide, but the selection still ends at -1, since the text itself is not an item.
            int nearest = static_cast<int>(::SendMessageW(list, LB_FINDSTRING, 0, textParam));
            if (nearest >= 0) {
                ::SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(nearest), 0);
                ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(nearest), 0);
            }
            exact = -1;
        }
        ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(exact), 0);
        m_nCurSel = exact;
    }
    NotifyExecute(CBN_EDITCHANGE);
}

void CTKPControlComboBox::OnEditSetFocus(HWND oldFocus)
{
    BeginEditing(oldFocus);
    // Set before the call below, so gaining the focus selects the matching item but does not
    // complete the text.
    m_bSuppressCompletion = TRUE;
    OnEditChanged();
    if (!m_bPopup && m_pParent)
        m_pParent->SetPopuped(-1);
    SetFocused(TRUE);
    if (m_pAutoComplete)
        m_pAutoComplete->Activate(TRUE);
}

void CTKPControlComboBox::OnEditKillFocus()
{
    EndEditing();
    SetFocused(FALSE);
    if (m_bPopup)
        CloseList();
    if (m_pAutoComplete)
        m_pAutoComplete->Activate(FALSE);
}

void CTKPControlComboBox::OnEditRightButton()
{
    if (m_bPopup)
        CloseList();
}

void CTKPControlComboBox::OnAutoSuggestShown()
{
    if (m_bPopup)
        CloseList();
}

void CTKPControlComboBox::CloseList()
{
    OnSetPopup(FALSE);
}

// Gaining the focus saves the selection. Losing it without a confirmed choice puts the selection
// back, but only in a closed box without an edit; an open list is settled by OnSetPopup.
// m_bFocused changes first, so a nested call with the same state returns at once.
void CTKPControlComboBox::SetFocused(BOOL focused)
{
    if (m_bFocused == focused)
        return;
    m_bFocused = focused;
    if (focused) {
        m_nSavedSel = GetCurSel();
        m_bSelEndOk = FALSE;
        TakeHostFocus();
        NotifyExecute(CBN_SETFOCUS);
    } else {
        if (!m_bSelEndOk && !m_bPopup && !m_pEdit) {
            SetCurSel(m_nSavedSel);
            NotifyExecute(CBN_SELENDCANCEL);
        }
        ReturnHostFocus();
        NotifyExecute(CBN_KILLFOCUS);
    }
    RedrawParent();
}

void CTKPControlComboBox::SetRect(const CRect& rect)
{
    if (!m_pEdit) {
        m_rcControl = rect;
        return;
    }
    if (!PrepareEditWindow(rect, m_bDelayReposition))
        return;
    CRect inside(rect);
    // For a control at 0,0 that is 100 wide and 22 high, with no label and a 15 pixel button, this
    // leaves 4 to 82 across and 3 to 19 down.
    inside.DeflateRect(m_nLabelWidth + 4, 3, m_nButtonWidth + 3, 3);
    AdjustEditRect(inside);
    TKPPlaceHostedWindow(m_pEdit->GetSafeHwnd(), inside, HideFlags != 0);
    m_bDelayReposition = FALSE;
}

// Keeps the edit clear of the icon: one 16 wide moves the left edge by 18. DrawEditText shifts its
// text by the same amount, so the two have to change together.
void CTKPControlComboBox::AdjustEditRect(CRect& rect)
{
    if (m_nEditIconId <= 0)
        return;
    if (CTKPImageIcon* icon = GetImageManager()->GetImage(static_cast<UINT>(m_nEditIconId), 16))
        rect.left += icon->GetExtent().cx + 2;
}

void CTKPControlComboBox::DrawEditText(CDC* dc, CRect rect)
{
    const CTKPColorTable& colors = CTKPColorTable::Get();
    if (!m_pEdit && m_bEnabled && m_bFocused)
        dc->FillSolidRect(CRect(rect.left - 1, rect.top + 1, rect.right - 1, rect.bottom - 1), colors.GetColor(13));
    if (m_nEditIconId > 0) {
        if (CTKPImageIcon* icon = GetImageManager()->GetImage(static_cast<UINT>(m_nEditIconId), 16)) {
            CSize extent = icon->GetExtent();
            CPoint at(rect.left, rect.top + (rect.Height() - extent.cy) / 2);
            GetPaintManager()->DrawImage(dc, at, extent, icon, 0, 0, m_bEnabled, FALSE, FALSE, TRUE);
            rect.left += extent.cx + 2;
        }
    }
    if (m_pEdit)
        return;
    CString text = GetListText();
    COLORREF color;
    if (!text.IsEmpty()) {
        // Disabled outranks focused in the choice of colour. A focused box without a selected item
        // stays empty rather than showing the hint.
        color = colors.GetColor(!m_bEnabled ? 17 : m_bFocused ? 14 : 8);
    } else if (!m_strEditHint.IsEmpty() && m_bEnabled && !m_bFocused) {
        text = m_strEditHint;
        color = colors.GetColor(17);
    } else {
        return;
    }
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(color);
    dc->DrawText(text, rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void CTKPControlComboBox::SetEnabled(BOOL enabled)
{
    SetHostEnabled(enabled);
}

BOOL CTKPControlComboBox::Compare(CTKPControl* other)
{
    auto* combo = DYNAMIC_DOWNCAST(CTKPControlComboBox, other);
    return CTKPControlPopup::Compare(other) && combo && combo->m_nWidth == m_nWidth;
}

void CTKPControlComboBox::SetHideFlags(DWORD flags)
{
    SetHostHideFlags(flags);
}

// Confirms the current selection. CBN_SELENDOK goes out only for a real item, and only while the
// box is open or, without an edit, focused. m_bSelEndOk and m_nSavedSel are set before the base
// class runs, so a close or loss of focus that follows does not revert the choice.
void CTKPControlComboBox::OnExecute()
{
    int selection = GetCurSel();
    if (selection != -1 && (m_bPopup || (!m_pEdit && m_bFocused)))
        NotifyExecute(CBN_SELENDOK);
    m_bSelEndOk = TRUE;
    m_nSavedSel = selection;
    CTKPControlPopup::OnExecute();
}

void CTKPControlComboBox::OnCalcDynamicSize(DWORD layoutFlags)
{
    SetHiddenVertical((layoutFlags & TKPLM_VERTDOCK) != 0);
}

// Offers a key in turn to the box itself, the shell suggestions, the list and the edit; the first
// to take it ends the search with 1. Without the focus no key is looked at.
int CTKPControlComboBox::OnHookKeyDown(UINT key, LPARAM keyData)
{
    if (!m_bFocused)
        return 0;
    // Each key decides anew whether completion may run. Delete and Backspace forbid it: with Arial
    // completed from Ar, deleting the marked ial would otherwise bring it straight back.
    m_bSuppressCompletion = key == VK_DELETE || key == VK_BACK;
    if (m_pEdit && m_pEdit->m_bComposing)
        return 2;
    const BOOL alt = ::GetKeyState(VK_MENU) < 0;
    CTKPControlComboBoxList* list = GetList();
    switch (key) {
    case VK_TAB:
        if (!(m_pAutoComplete && (m_dwShellAutoCompleteFlags & kShellUseTab)))
            return 0;
        break;
    case VK_RETURN:
        return 0;
    case VK_ESCAPE:
        if (m_bPopup)
            CloseList();
        // SetCurSel can write the list's text into the edit, so the saved text has to go in after
        // it.
        SetCurSel(m_nSavedSel);
        SetEditText(m_strLastText);
        SetFocused(FALSE);
        return 1;
    default:
        break;
    }
    if (((key == VK_UP || key == VK_DOWN) && alt) || (key == VK_F4 && !alt)) {
        OnSetPopup(!m_bPopup);
        return 1;
    }
    if (m_pAutoComplete && m_pAutoComplete->FilterKey(key, keyData))
        return 1;
    if (list && list->GetSafeHwnd()) {
        const BOOL navigation = key == VK_PRIOR || key == VK_NEXT || key == VK_UP || key == VK_DOWN;
        // Without an edit the remaining keys all go to the list; with one only plain Up, Down,
        // Page Up and Page Down do, and the rest move on to the edit.
        if (!m_pEdit || (navigation && !alt)) {
            list->ProcessKey(this, key, keyData);
            return 1;
        }
    }
    if (m_pEdit && m_pEdit->GetSafeHwnd() && m_pEdit->ProcessKey(key, keyData))
        return 1;
    return 2;
}

void CTKPControlComboBox::SetParent(CTKPCommandBar* bar)
{
    m_pParent = bar;
    if (bar) {
        CTKPCommandBars* commandBars = bar->GetCommandBars();
        CWnd* site = commandBars ? commandBars->GetSite() : nullptr;
        // A list window that already exists becomes owned by the site's window, which keeps the
        // popup above it.
        if (HWND list = ListHwnd(); list && site && site->GetSafeHwnd())
            ::SetWindowLongPtrW(list, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(site->GetSafeHwnd()));
    } else if (m_pEdit && m_pEdit->GetSafeHwnd()) {
        m_pEdit->DestroyWindow();
    }
}

void CTKPControlComboBox::Copy(CTKPControl* source, BOOL recursive)
{
    if (auto* combo = DYNAMIC_DOWNCAST(CTKPControlComboBox, source)) {
        m_nComboStyle = combo->m_nComboStyle;
        m_nWidth = combo->m_nWidth;
        m_strEditHint = combo->m_strEditHint;
        SetHasEdit(combo->m_bHasEdit);
        SetEditText(combo->GetEditText());
        m_bAutoComplete = combo->m_bAutoComplete;
        m_dwShellAutoCompleteFlags = combo->m_dwShellAutoCompleteFlags;
        m_nEditIconId = combo->m_nEditIconId;
        m_nDropDownItemCount = combo->m_nDropDownItemCount;
    }
    // The list's items come along, in a list of this control's own.
    CTKPControlComboBoxList* list = GetList();
    // Held across the base class's Copy, which can swap the popup bar and so drop this control's
    // hold on its own list. If it did, the items are copied out of the new bar and the own list is
    // put back.
    if (list)
        list->InternalAddRef();
    CTKPControlPopup::Copy(source, FALSE);
    if (list && list != m_pCommandBar) {
        if (m_pCommandBar)
            list->Copy(m_pCommandBar, FALSE);
        SetCommandBar(list);
    }
    if (list)
        list->InternalRelease();
}

BOOL CTKPControlComboBox::OnSetPopup(BOOL open)
{
    CTKPControlComboBoxList* list = GetList();
    if (!list)
        return FALSE;
    if (open) {
        if (m_bPopup)
            return TRUE;
        m_bSelEndOk = FALSE;
        m_nSavedSel = GetCurSel();
        if (m_pAutoComplete && m_pAutoComplete->m_hwndDropDown)
            ::ShowWindow(m_pAutoComplete->m_hwndDropDown, SW_HIDE);
        // Set before Open, which can give the focus to the edit: OnEditSetFocus clears the bar's
        // popup when it finds the box closed.
        m_bPopup = TRUE;
        list->Open(this);
        NotifyExecute(CBN_DROPDOWN);
    } else {
        if (!m_bPopup)
            return TRUE;
        // A cancelled close reverts the selection here only in a box with neither focus nor edit.
        // A focused box without an edit keeps the new selection until SetFocused settles it.
        if (m_bFocused || m_pEdit) {
            if (!m_bSelEndOk)
                NotifyExecute(CBN_SELENDCANCEL);
        } else if (!m_bSelEndOk) {
            SetCurSel(m_nSavedSel);
            NotifyExecute(CBN_SELENDCANCEL);
        }
        // Cleared before Close runs, because Close resets the bar's popup and a nested call for
        // this box must find it already closed.
        m_bPopup = FALSE;
        NotifyExecute(CBN_CLOSEUP);
        list->Close();
    }
    RedrawParent();
    return TRUE;
}

void CTKPControlComboBox::OnClick(BOOL keyboard, CPoint point)
{
    if (m_pEdit && m_pEdit->m_bComposing)
        return;
    if (IsCustomizeMode()) {
        if (m_pParent) {
            m_pParent->SetPopuped(-1);
            m_pParent->SetSelected(-1);
            CustomizeStartDrag(point);
        }
        return;
    }
    if (keyboard && m_bEnabled) {
        if (m_bFocused)
            OnExecute();
        else
            SetFocused(TRUE);
        return;
    }
    if (m_bPopup && m_bFocused) {
        if (m_pParent)
            m_pParent->SetPopuped(-1);
        // A list opened from the keyboard (F4) is not the bar's popup.
        if (m_bPopup)
            CloseList();
        return;
    }
    CTKPControlPopup::OnClick(keyboard, point);
}

void CTKPControlComboBox::OnMouseHover()
{
    // Over its own list the box hovers as a plain control; a popup put in
    // place of the list hovers as popups do.
    if (GetList()) {
        OnHostMouseHover();
        return;
    }
    // Open raises the capture count, so while a list is showing, hovering does not start the
    // popup's own hover behaviour.
    CTKPMouseTracker* tracker = CTKPMouseTracker::GetIfAny();
    if (!tracker || tracker->m_nCaptureLoop < 1)
        CTKPControlPopup::OnMouseHover();
}

BOOL CTKPControlComboBox::OnSetSelected(int state)
{
    return OnHostSetSelected(state);
}

void CTKPControlComboBox::SetWidth(int width)
{
    if (m_nWidth == width)
        return;
    m_nWidth = width;
    DelayLayout();
}
