/*
 * Fills a toolbar with copies of ribbon commands, places them and stores their IDs as bytes.
 * ReplaceCommands looks up each ID on the ribbon bar, clones the element it finds and puts the
 * customise button last; the other methods rely on that last place. After a layout,
 * OnAfterChangeRect gathers the elements left with an empty rectangle into the button's list, and
 * a press on the button then opens a popup of these instead of the customise menu. Key tips go by
 * position, so they are rebuilt whenever the commands change.
 */
#include "officeui/ribbon/DARARibbonQuickAccessToolbar.h"

#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/ribbon/DARARibbonBar.h"
#include "officeui/ribbon/DARARibbonPanelMenu.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CDARARibbonQuickAccessCustomizeButton, CDARARibbonButton)
IMPLEMENT_DYNCREATE(CDARARibbonQuickAccessToolbar, CDARARibbonButtonsGroup)

void CDARARibbonQATDefaultState::CopyFrom(const CDARARibbonQATDefaultState& src)
{
    // Refilling through AddCommand keeps both arrays the same length, so index i means the same
    // command in each.
    RemoveAll();
    for (INT_PTR i = 0; i < src.m_arCommands.GetSize(); ++i)
        AddCommand(src.m_arCommands[i], src.m_arVisibleState[i]);
}

// ---- customise button ----

CDARARibbonQuickAccessCustomizeButton::CDARARibbonQuickAccessCustomizeButton()
{
    LoadRibbonString(16026, m_strMoreCommandsTip);
}

CSize CDARARibbonQuickAccessCustomizeButton::GetImageSize(int) const { return CDARAMenuGlyphs::GetGlyphSize(); }

CSize CDARARibbonQuickAccessCustomizeButton::GetCompactSize(CDC*)
{
    const CSize glyph = CDARAMenuGlyphs::GetGlyphSize();
    // A glyph of 9 by 9 gives a button of 13 by 18.
    return CSize(glyph.cx + 4, glyph.cy * 2);
}

void CDARARibbonQuickAccessCustomizeButton::OnDraw(CDC* pDC)
{
    if (m_rect.IsRectEmpty())
        return;
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    vm->OnFillRibbonButton(pDC, this);
    const bool hidden = m_lstInvisibleButtons.GetSize() > 0;
    CWnd* host = GetParentWnd();
    const bool rtl = host && host->GetSafeHwnd() && (host->GetExStyle() & WS_EX_LAYOUTRTL);
    // Three cases: nothing hidden, commands hidden in right-to-left layout, commands hidden in
    // left-to-right layout.
    const int glyph = !hidden ? 29 : (rtl ? 25 : 31);
    // The key tip exists only while commands are hidden and is refreshed by drawing. KeyOfPosition
    // never returns "00", so it cannot clash with a command's key.
    m_strKeys = hidden ? L"00" : L"";
    CRect shadow = m_rect;
    shadow.OffsetRect(0, 1);
    // The grey copy, one pixel lower, must come first so that the black glyph covers it.
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, glyph, shadow, CDARAMenuGlyphs::kLtGray, CSize(0, 0));
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, glyph, m_rect, CDARAMenuGlyphs::kBlack, CSize(0, 0));
    vm->OnDrawRibbonButtonBorder(pDC, this);
}

void CDARARibbonQuickAccessCustomizeButton::CopyFrom(const CDARABaseRibbonElement& s)
{
    CDARARibbonButton::CopyFrom(s);
    // The list of hidden buttons is not taken over here: its pointers belong to the source's
    // toolbar, and RebuildHiddenList fills the list for each toolbar.
    if (auto* src = DYNAMIC_DOWNCAST(CDARARibbonQuickAccessCustomizeButton, const_cast<CDARABaseRibbonElement*>(&s))) {
        m_pRibbonBar = src->m_pRibbonBar;
        m_strMoreCommandsTip = src->m_strMoreCommandsTip;
    }
}

CString CDARARibbonQuickAccessCustomizeButton::GetToolTipText() const
{
    // No tip while the menu is open; otherwise hidden commands take precedence over the toolbar's
    // own tip.
    if (IsDroppedDown())
        return CString();
    if (m_lstInvisibleButtons.GetSize() > 0)
        return m_strMoreCommandsTip;
    return m_strToolTip;
}

CRect CDARARibbonQuickAccessCustomizeButton::GetKeyTipRect(CDC* pDC, BOOL)
{
    const CSize size = GetKeyTipSize(pDC);
    if (m_pParentMenu || size == CSize(0, 0))
        return CRect();
    const int y = m_rect.CenterPoint().y;
    // The key tip hangs from the middle of the left edge, so it covers the lower half of the
    // button and may reach below it.
    return CRect(m_rect.left, y, m_rect.left + size.cx, y + size.cy);
}

void CDARARibbonQuickAccessCustomizeButton::OnLButtonDown(CPoint)
{
    if (IsDroppedDown()) {
        // Its menu is open: it only keeps its highlighted look.
        m_bIsHighlighted = TRUE;
        return;
    }
    CWnd* host = GetParentWnd();
    if (!host || !host->GetSafeHwnd())
        return;
    // The commands that got no room, followed by this button itself.
    CDARARibbonElementArray hidden;
    for (INT_PTR i = 0; i < m_lstInvisibleButtons.GetSize(); ++i) {
        CDARABaseRibbonElement* element = m_lstInvisibleButtons[i];
        // The popup gets the ribbon's own elements rather than the toolbar's copies. This button
        // stays itself, and so does an element with no original, such as a separator.
        hidden.Add(element != this && element->m_pOriginal ? element->m_pOriginal : element);
    }
    // Below its leading edge: the right one in right-to-left layout.
    const BOOL rtl = (host->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    CPoint at(rtl ? m_rect.right : m_rect.left, m_rect.bottom);
    host->ClientToScreen(&at);
    if (hidden.GetSize() == 0) {
        // Everything fits: the button offers the toolbar's customise menu,
        // dropped down and highlighted while it shows.
        CDARARibbonBar* bar = GetTopLevelRibbonBar();
        if (!bar)
            return;
        // The handle is kept because the menu call may destroy the host window. IsWindow then
        // tells whether the button may still be touched. The flags are set before the call so that
        // the button is drawn pressed while the menu shows, and are taken back only if the call
        // returns FALSE.
        const HWND hostWnd = host->GetSafeHwnd();
        m_bIsDroppedDown = TRUE;
        m_bIsHighlighted = TRUE;
        Redraw();
        if (!bar->OnShowRibbonQATMenu(host, at.x, at.y, this) && ::IsWindow(hostWnd)) {
            m_bIsDroppedDown = FALSE;
            m_bIsHighlighted = FALSE;
            Redraw();
        }
        return;
    }
    // On a ribbon that shows key tips the popup's own follow: the ribbon is
    // redrawn at once.
    CDARARibbonBar* bar = GetTopLevelRibbonBar();
    // Read before the popup opens, since opening it may change the navigation level; the bar's
    // window is checked again afterwards.
    const BOOL keyTips = bar && bar->GetSafeHwnd() && bar->GetKeyboardNavLevel() >= 0;
    if (CDARARibbonPanelMenu::ShowElements(host, at, hidden, this) && keyTips && bar->GetSafeHwnd())
        bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

BOOL CDARARibbonQuickAccessCustomizeButton::OnKey(BOOL)
{
    // OnLButtonDown ignores its point, so any value will do.
    OnLButtonDown(CPoint(-1, -1));
    return FALSE;
}

// ---- toolbar ----

CString CDARARibbonQuickAccessToolbar::KeyOfPosition(int nIndex)
{
    CString key;
    if (nIndex < 0)
        return key;
    // Index 8 gives "9", index 9 gives "09", index 17 gives "01", index 18 gives "0a" and index 43
    // gives "0z". No key is the beginning of another, so typed keys are never ambiguous.
    if (nIndex < 9)
        key.Format(L"%d", nIndex + 1);
    else if (nIndex < 18)
        key.Format(L"0%d", 9 - (nIndex - 9));
    else if (nIndex < 44)
        key.Format(L"0%c", (wchar_t)(L'a' + (nIndex - 18)));
    return key;
}

CDARARibbonQuickAccessCustomizeButton* CDARARibbonQuickAccessToolbar::GetCustomizeButton() const
{
    if (m_arButtons.GetSize() == 0)
        return nullptr;
    // Null if the last element is of another class, so callers must test the result.
    return DYNAMIC_DOWNCAST(CDARARibbonQuickAccessCustomizeButton, m_arButtons[m_arButtons.GetSize() - 1]);
}

void CDARARibbonQuickAccessToolbar::RebuildKeys()
{
    // The customise button is left out because OnDraw sets its key. Separators take up a position:
    // in command, separator, command the second command gets "3".
    const INT_PTR commands = m_arButtons.GetSize() - (GetCustomizeButton() ? 1 : 0);
    for (INT_PTR i = 0; i < commands; ++i)
        m_arButtons[i]->SetKeys(KeyOfPosition((int)i));
}

void CDARARibbonQuickAccessToolbar::RebuildHiddenList()
{
    CDARARibbonQuickAccessCustomizeButton* customize = GetCustomizeButton();
    if (!customize)
        return;
    customize->m_lstInvisibleButtons.RemoveAll();
    // An empty rectangle marks an element the layout found no room for. The list only borrows the
    // pointers; the toolbar keeps ownership.
    for (INT_PTR i = 0; i < m_arButtons.GetSize() - 1; ++i)
        if (m_arButtons[i]->m_rect.IsRectEmpty())
            customize->m_lstInvisibleButtons.Add(m_arButtons[i]);
    // The button joins the end of its own list so that the popup can still offer it, except when
    // the toolbar itself sits in a menu.
    if (customize->m_lstInvisibleButtons.GetSize() > 0 && !m_pParentMenu)
        customize->m_lstInvisibleButtons.Add(customize);
}

void CDARARibbonQuickAccessToolbar::ReplaceCommands(CDARARibbonBar* pRibbonBar, const CList<UINT, UINT>& lstCommands,
                                                     CDARARibbonQuickAccessCustomizeButton* pCustButton)
{
    CDARABaseRibbonElement* customize = pCustButton;
    if (!customize) {
        if (m_arButtons.GetSize() == 0)
            return;
        customize = m_arButtons[m_arButtons.GetSize() - 1];
        // Without a new button the present one is reused. It has to leave the array before
        // RemoveAll clears it, and is added again at the end.
        m_arButtons.RemoveAt(m_arButtons.GetSize() - 1);
    }
    RemoveAll();
    m_pRibbonBar = pRibbonBar;
    // Defaults are recorded only when a new button is supplied and none are stored yet, so later
    // changes by ID list do not overwrite them. Separators and unknown commands are not recorded.
    const bool record = pCustButton && m_DefaultState.m_arCommands.GetSize() == 0;
    for (POSITION pos = lstCommands.GetHeadPosition(); pos;) {
        const UINT id = lstCommands.GetNext(pos);
        if (id == 0) {
            auto* separator = new CDARARibbonSeparator(TRUE);
            separator->SetParentRibbonBar(pRibbonBar);
            separator->m_bQuickAccessMode = TRUE;
            AddButton(separator);
            continue;
        }
        CDARABaseRibbonElement* element = pRibbonBar ? pRibbonBar->FindByID(id, FALSE, TRUE) : nullptr;
        if (!element)
            continue;  // a command the ribbon does not have
        auto* copy = static_cast<CDARABaseRibbonElement*>(element->GetRuntimeClass()->CreateObject());
        if (!copy)
            continue;
        copy->CopyFrom(*element);
        copy->SetParentRibbonBar(pRibbonBar);
        // The link back to the ribbon's element is what the customise button later uses to fill
        // its popup.
        copy->SetOriginal(element);
        copy->m_bQuickAccessMode = TRUE;
        AddButton(copy);
        if (record)
            m_DefaultState.AddCommand(id, TRUE);
    }
    customize->SetParentRibbonBar(pRibbonBar);
    // Must be added after the commands, as GetCustomizeButton looks only at the last element. The
    // keys follow because they depend on the final positions.
    AddButton(customize);
    RebuildKeys();
}

void CDARARibbonQuickAccessToolbar::SetCommands(CDARARibbonBar* pRibbonBar, const CList<UINT, UINT>& lstCommands,
                                                 LPCTSTR lpszToolTip)
{
    auto* customize = new CDARARibbonQuickAccessCustomizeButton;
    customize->SetToolTipText(lpszToolTip);
    ReplaceCommands(pRibbonBar, lstCommands, customize);
}

void CDARARibbonQuickAccessToolbar::SetCommands(const CList<UINT, UINT>& lstCommands)
{
    // A null button makes ReplaceCommands keep the present one, with its tip.
    ReplaceCommands(m_pRibbonBar, lstCommands, nullptr);
}

void CDARARibbonQuickAccessToolbar::GetCommands(CList<UINT, UINT>& lstCommands) const
{
    lstCommands.RemoveAll();
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i) {
        CDARABaseRibbonElement* button = m_arButtons[i];
        // An ID of 0 stands for a separator in the list, so any other element with ID 0 has to be
        // left out.
        if (button->GetID() == 0 && !button->IsSeparator())
            continue;
        lstCommands.AddTail(button->IsSeparator() ? 0 : button->GetID());
    }
}

void CDARARibbonQuickAccessToolbar::GetDefaultCommands(CList<UINT, UINT>& lstCommands) const
{
    lstCommands.RemoveAll();
    for (INT_PTR i = 0; i < m_DefaultState.m_arCommands.GetSize(); ++i)
        if (m_DefaultState.m_arVisibleState[i])
            lstCommands.AddTail(m_DefaultState.m_arCommands[i]);
}

void CDARARibbonQuickAccessToolbar::Add(CDARABaseRibbonElement* pElem)
{
    if (!pElem || m_arButtons.GetSize() == 0)
        return;
    auto* copy = static_cast<CDARABaseRibbonElement*>(pElem->GetRuntimeClass()->CreateObject());
    if (!copy)
        return;
    copy->CopyFrom(*pElem);
    copy->SetParentRibbonBar(m_pRibbonBar);
    // Adding a copy links to that copy's original, so links never form a chain.
    copy->SetOriginal(pElem->m_pOriginal ? pElem->m_pOriginal : pElem);
    copy->m_bQuickAccessMode = TRUE;
    copy->m_pParentGroup = this;
    // Inserted before the last element: with four elements the copy gets index 3 and the customise
    // button moves to 4.
    m_arButtons.InsertAt(m_arButtons.GetSize() - 1, copy);
    RebuildKeys();
}

void CDARARibbonQuickAccessToolbar::Remove(CDARABaseRibbonElement* pElem)
{
    if (!pElem)
        return;
    for (INT_PTR i = 0; i < m_arButtons.GetSize() - 1; ++i) {
        // Only the first match goes. Separators are passed over, and the loop bound spares the
        // customise button.
        if (m_arButtons[i]->GetID() == pElem->GetID() && !m_arButtons[i]->IsSeparator()) {
            delete m_arButtons[i];
            m_arButtons.RemoveAt(i);
            // The button's list may still point to the deleted element, so it is rebuilt at once.
            RebuildHiddenList();
            RebuildKeys();
            return;
        }
    }
}

int CDARARibbonQuickAccessToolbar::GetActualWidth() const
{
    if (m_arButtons.GetSize() == 0)
        return 0;
    // Measured to the customise button's right edge, which may lie short of the toolbar's own.
    return m_arButtons[m_arButtons.GetSize() - 1]->m_rect.right - m_rect.left;
}

CSize CDARARibbonQuickAccessToolbar::GetRegularSize(CDC* pDC)
{
    CSize size = CDARARibbonButtonsGroup::GetRegularSize(pDC);
    const bool inCaption = m_pRibbonBar && m_pRibbonBar->m_bQuickAccessToolbarOnTop &&
                           m_pRibbonBar->m_bReplaceFrameCaption;
    if (inCaption && m_arButtons.GetSize() > 1) {
        const int margin = CDARAVisualManager::GetInstance()->GetRibbonQATRightMargin();
        // At least 6 pixels are added: a margin of 4 adds 6, a margin of 8 adds 8.
        size.cx += margin > 5 ? margin : 6;
    }
    size.cy += inCaption ? 1 : 3;
    return size;
}

void CDARARibbonQuickAccessToolbar::OnAfterChangeRect(CDC* pDC)
{
    CDARARibbonButtonsGroup::OnAfterChangeRect(pDC);
    // Needs the rectangles the base class has just assigned.
    RebuildHiddenList();
    CDARARibbonQuickAccessCustomizeButton* customize = GetCustomizeButton();
    // Taken before the button is shifted, so the command area ends where the layout first put the
    // button.
    m_rectCommands = m_rect;
    if (customize)
        m_rectCommands.right = customize->m_rect.left;
    if (!customize || m_arButtons.GetSize() < 2 || customize->m_rect.IsRectEmpty())
        return;
    const bool inCaption = m_pRibbonBar && m_pRibbonBar->m_bQuickAccessToolbarOnTop &&
                           m_pRibbonBar->m_bReplaceFrameCaption;
    if (inCaption) {
        // In the caption the look gives the button its place beside the commands.
        CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
        if (!m_pRibbonBar->m_bMainButtonInTabRow)
            customize->m_rect.OffsetRect(vm->GetRibbonQATRightMargin(), 0);
        if (vm->GetRibbonQATChevronOffset() > 0) {
            customize->m_rect.top -= 2;
            customize->m_rect.bottom -= 1;
        }
    } else {
        // Shifted only if it stays inside the toolbar: with the toolbar ending at 100, a right
        // edge of 93 moves to 99 but 94 stays.
        if (customize->m_rect.right < m_rect.right - 6)
            customize->m_rect.OffsetRect(6, 0);
        customize->m_rect.bottom++;
    }
    customize->OnAfterChangeRect(pDC);
}

// ---- stored form ----

std::vector<BYTE> DARAEncodeRibbonCommands(const CList<UINT, UINT>& lstCommands)
{
    std::vector<BYTE> data;
    auto put = [&data](DWORD value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            data.push_back((BYTE)(value >> (8 * i)));
    };
    const DWORD count = (DWORD)lstCommands.GetCount();
    // 0xFFFF marks the long form, so a count of exactly 65535 needs it too. A list holding only ID
    // 5 becomes the bytes 01 00 05 00 00 00.
    if (count < 0xFFFF) {
        put(count, 2);
    } else {
        put(0xFFFF, 2);
        put(count, 4);
    }
    for (POSITION pos = lstCommands.GetHeadPosition(); pos;)
        put(lstCommands.GetNext(pos), 4);
    return data;
}

BOOL DARADecodeRibbonCommands(const BYTE* pData, UINT nBytes, CList<UINT, UINT>& lstCommands)
{
    lstCommands.RemoveAll();
    // Does no bounds check; each call below comes after a test of the length.
    auto get = [pData](UINT at, int bytes) {
        DWORD value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= (DWORD)pData[at + i] << (8 * i);
        return value;
    };
    if (!pData || nBytes < 2)
        return FALSE;
    UINT at = 2;
    DWORD count = get(0, 2);
    if (count == 0xFFFF) {
        if (nBytes < 6)
            return FALSE;
        // The check below divides the remaining bytes instead of multiplying the count, because a
        // count of 0x40000001 times 4 would wrap round to 4 and pass.
        count = get(2, 4);
        at = 6;
    }
    // The count must agree with the bytes that follow it.
    if (count != (nBytes - at) / 4 || (nBytes - at) % 4 != 0)
        return FALSE;
    for (DWORD i = 0; i < count; ++i, at += 4)
        lstCommands.AddTail((UINT)get(at, 4));
    return TRUE;
}
