/*
 * Lays out, draws and handles input for the panel in the application button's menu. One array
 * holds the elements in a fixed order: commands, the optional right element, then the bottom
 * elements. GetCommandCount derives the borders between these groups, so the order, the bottom
 * count and the right element's pointer must stay in step. RepositionMain gives the elements their
 * rectangles, and drawing skips those left empty. The recent files list is filled during layout
 * and places its buttons once its own rectangle is set. Mouse and border handling also cover the
 * application button, which may overlap the menu.
 */
#include "officeui/ribbon/DARARibbonMainPanel.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/ribbon/DARARibbonBar.h"
#include "officeui/ribbon/DARARibbonCategory.h"
#include "officeui/ribbon/DARARibbonPanelMenu.h"
#include "officeui/toolbars/DARAKeyboardManager.h"
#include "officeui/toolbars/DARAMenuBar.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/ribbon/DARARibbonLabel.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CDARARibbonMainPanelButton, CDARARibbonButton)
IMPLEMENT_DYNCREATE(CDARARibbonRecentFilesList, CDARARibbonButtonsGroup)
IMPLEMENT_DYNCREATE(CDARARibbonMainPanel, CDARARibbonPanel)

namespace {

// The list adds an entry's index to this ID, so the commands follow the order of the recent file
// list.
const UINT kFirstRecentFileCommand = 57616;  // ID_FILE_MRU_FILE1

bool ScaledDisplay()
{
    const CDARAGlobals& g = DARAGlobals();
    return g.m_bScaleImages && g.m_dblScale != 1.0;
}

// The cast drops the fraction: 300 at a scale of 1.5 gives 450, and 25 gives 37.
int ScaledWidth(int width) { return ScaledDisplay() ? (int)(width * DARAGlobals().m_dblScale) : width; }

// The element's size in its initial mode; an element without one gets an
// empty rectangle. The main panel is a menu, and its elements know it.
CSize MeasureInitial(CDARABaseRibbonElement* element, CDC* pDC)
{
    // Menu mode is set before the mode and text size are worked out, so that they can take it into
    // account. Emptying the rectangle of an element without a size also clears one left by an
    // earlier layout, and both the layout and OnDraw skip it by that.
    element->m_bMenuMode = TRUE;
    element->SetInitialMode();
    element->OnCalcTextSize(pDC);
    const CSize size = element->GetSize(pDC);
    if (size == CSize(0, 0))
        element->m_rect.SetRectEmpty();
    return size;
}

}  // namespace

// ---- main panel button ------------------------------------------------------

COLORREF CDARARibbonMainPanelButton::OnFillBackground(CDC* pDC)
{
    // The special look applies only while the button stands on a main panel; anywhere else it
    // draws as an ordinary ribbon button.
    if (!CDARARibbonMainPanel::FromElement(this))
        return CDARARibbonButton::OnFillBackground(pDC);
    return CDARAVisualManager::GetInstance()->OnFillRibbonMainPanelButton(pDC, this);
}

void CDARARibbonMainPanelButton::OnDrawBorder(CDC* pDC)
{
    if (!CDARARibbonMainPanel::FromElement(this))
        CDARARibbonButton::OnDrawBorder(pDC);
    else
        CDARAVisualManager::GetInstance()->OnDrawRibbonMainPanelButtonBorder(pDC, this);
}

// ---- recent files list ------------------------------------------------------

CString CDARARibbonRecentFilesList::EntryLabel(int nShown, const CString& strName)
{
    // The ampersand marks the key that OnMenuKey looks for: entry 3 becomes "&3 name" and answers
    // to 3, entry 10 becomes "1&0 name" and answers to 0. Later entries get no number.
    CString label;
    if (nShown <= 9)
        label.Format(L"&%d %s", nShown, strName.GetString());
    else if (nShown == 10)
        label.Format(L"1&0 %s", strName.GetString());
    else
        label = strName;
    return label;
}

void CDARARibbonRecentFilesList::FillList()
{
    CWinApp* app = AfxGetApp();
    FillList(app ? app->m_pRecentFileList : nullptr);
}

void CDARARibbonRecentFilesList::FillList(CRecentFileList* pList)
{
    // Clearing first lets the list be filled repeatedly without duplicates. The caption goes in
    // before the list is checked, so even without a list the count is not zero and RepositionMain
    // does not fill it again.
    RemoveAll();
    AddButton(new CDARARibbonLabel(m_strText));
    // The current folder, however long: files in it show without a path.
    CString folder;
    // The first call returns the length with the terminating null, the second the length without
    // it. If the folder has grown longer in between, the second result is not below the buffer
    // length and the name is taken as empty.
    const DWORD length = ::GetCurrentDirectoryW(0, nullptr);
    if (length > 0) {
        const DWORD written = ::GetCurrentDirectoryW(length, folder.GetBufferSetLength((int)length));
        folder.ReleaseBuffer(written < length ? (int)written : 0);
    }
    folder += L"\\";
    if (!pList)
        return;
    int shown = 0;
    for (int j = 0; j < pList->GetSize(); ++j) {
        CString name;
        if (!pList->GetDisplayName(name, j, folder, folder.GetLength(), TRUE))
            continue;
        // The ID follows the position in the list, the label the number of entries shown. If entry
        // 1 has no display name, entry 2 gets ID 57618 but the label number 2, so the numbers have
        // no gaps while the command still names the right file.
        auto* button = new CDARARibbonButton(kFirstRecentFileCommand + j, EntryLabel(++shown, name));
        button->SetToolTipText((*pList)[j]);
        AddButton(button);
    }
}

CSize CDARARibbonRecentFilesList::GetRegularSize(CDC* pDC)
{
    // The 4 is 2 above and 2 below the buttons, and each button gets 8 extra. A caption of 20 and
    // two files of 16 make 4 + 28 + 24 + 24 = 80. OnAfterChangeRect uses the same 8, so both must
    // change together.
    int height = 4;
    for (int i = 0; i < GetCount(); ++i) {
        CDARABaseRibbonElement* button = GetButton(i);
        button->OnCalcTextSize(pDC);
        height += button->GetSize(pDC).cy + 8;
    }
    return CSize(ScaledWidth(300), height);
}

void CDARARibbonRecentFilesList::OnAfterChangeRect(CDC* pDC)
{
    int y = m_rect.top + 2;
    for (int i = 0; i < GetCount(); ++i) {
        CDARABaseRibbonElement* button = GetButton(i);
        // The buttons are created while the list is filled, so they are given the current popup
        // here, at each layout.
        button->SetParentMenu(m_pParentMenu);
        button->OnCalcTextSize(pDC);
        const CSize size = button->GetSize(pDC);
        button->m_rect = CRect(m_rect.left + 1, y, m_rect.right - 1, y + size.cy + 8);
        button->OnAfterChangeRect(pDC);
        y = button->m_rect.bottom;
    }
}

void CDARARibbonRecentFilesList::OnDraw(CDC* pDC)
{
    if (m_rect.IsRectEmpty())
        return;
    for (int i = 0; i < GetCount(); ++i)
        GetButton(i)->OnDraw(pDC);
}

BOOL CDARARibbonRecentFilesList::OnMenuKey(UINT nUpperChar)
{
    for (int i = 0; i < GetCount(); ++i) {
        auto* button = dynamic_cast<CDARARibbonButton*>(GetButton(i));
        if (!button)
            continue;
        const CString& text = button->m_strText;
        // Only the first ampersand counts, and one at the very end marks no key.
        const int amp = text.Find(L'&');
        if (amp < 0 || amp == text.GetLength() - 1)
            continue;
        // CharUpperW converts a single character when the pointer's high part is zero, and returns
        // it in the same form; no string is read.
        const UINT key = (UINT)(UINT_PTR)::CharUpperW((LPWSTR)(UINT_PTR)text[amp + 1]);
        if (key == nUpperChar && !button->IsDisabled()) {
            button->OnClick(button->m_rect.TopLeft());
            return TRUE;
        }
    }
    return FALSE;
}

// ---- main panel -------------------------------------------------------------

CDARARibbonMainPanel::CDARARibbonMainPanel() : CDARARibbonPanel(nullptr, nullptr)
{
    m_bMenuMode = TRUE;
}

CDARARibbonMainPanel* CDARARibbonMainPanel::FromElement(const CDARABaseRibbonElement* pElem)
{
    if (!pElem)
        return nullptr;
    // A copy in a popup is on no panel of its category.
    CDARARibbonPanel* panel = pElem->m_pParentMenu ? pElem->m_pParentMenu->GetPanel() : nullptr;
    // The popup's panel counts only if it really holds the element; otherwise the element's own
    // panel is asked. The cast then turns any other kind of panel into null.
    if (!panel || !panel->Find(pElem))
        panel = pElem->GetParentPanel();
    return dynamic_cast<CDARARibbonMainPanel*>(panel);
}

int CDARARibbonMainPanel::GetCommandCount() const
{
    // With 8 elements, 2 of them at the bottom and one on the right, this gives 5. That is also
    // the index of the right element, and the place where Add inserts the next command.
    return (int)m_arElements.GetSize() - m_nBottomElementsNum - (m_pElemOnRight ? 1 : 0);
}

BOOL CDARARibbonMainPanel::Add(CDARABaseRibbonElement* pElem)
{
    if (!pElem)
        return FALSE;
    pElem->SetParentCategory(m_pParent);
    m_arElements.InsertAt(GetCommandCount(), pElem);
    return TRUE;
}

void CDARARibbonMainPanel::AddToBottom(CDARABaseRibbonElement* pElem)
{
    if (!pElem)
        return;
    ++m_nBottomElementsNum;
    pElem->SetParentCategory(m_pParent);
    m_arElements.Add(pElem);
}

void CDARARibbonMainPanel::AddToRight(CDARABaseRibbonElement* pElem, int nWidth)
{
    if (!pElem)
        return;
    if (m_pElemOnRight) {
        // While the pointer is still set, the command count is exactly the old element's index.
        // The pointer must be cleared after the removal, or the count for the insertion below
        // would be one too low.
        m_arElements.RemoveAt(GetCommandCount());
        delete m_pElemOnRight;
        m_pElemOnRight = nullptr;
    }
    pElem->SetParentCategory(m_pParent);
    // The pointer is still null here, so the count points just behind the commands and before the
    // bottom elements. Setting it earlier would put the new element before the last command.
    m_arElements.InsertAt(GetCommandCount(), pElem);
    m_pElemOnRight = pElem;
    m_nRightPaneWidth = nWidth;
}

void CDARARibbonMainPanel::AddRecentFilesList(LPCTSTR lpszLabel, int nWidth)
{
    AddToRight(new CDARARibbonRecentFilesList(lpszLabel ? lpszLabel : L""), nWidth);
}

void CDARARibbonMainPanel::Reposition(CDC* pDC, const CRect& rect) { RepositionMain(pDC, rect); }

int CDARARibbonMainPanel::GetTopOffset() const
{
    if (m_nTopMargin > 0 || !m_pParentMenuBar)
        return m_nTopMargin;
    // In the menu that hangs from the button's middle, the commands start
    // below the half of the button that lies over the menu.
    CDARARibbonMainButton* button = GetButtonOverMenu();
    // A button 40 high with a vertical margin of 2 gives 18, since the layout adds the margin
    // again. Without a button over the menu there is no offset.
    return button ? std::max(0, button->m_rect.Height() / 2 - m_nYMargin) : 0;
}

int CDARARibbonMainPanel::RepositionMain(CDC* pDC, const CRect& rectGiven)
{
    // Only the left and top of the given rectangle matter; width and height follow from the
    // elements. This lets RecalcWidths measure with a huge rectangle.
    const int topOffset = GetTopOffset();
    CRect rect = rectGiven;
    rect.DeflateRect(m_nXMargin, m_nYMargin);
    rect.top += topOffset;
    const int imageWidth = m_pParent ? m_pParent->GetImageSize(FALSE).cx : 0;

    // The command column.
    const int commands = GetCommandCount();
    const int x0 = rectGiven.left + m_nXMargin;
    int y = rectGiven.top + m_nYMargin + topOffset;
    int columnWidth = 0, commandsHeight = 0;
    for (int i = 0; i < commands; ++i) {
        CDARABaseRibbonElement* element = m_arElements[i];
        // The menu layout: text beside the image, large only with a large
        // image.
        element->SetTextAlwaysOnRight(TRUE);
        const CSize size = MeasureInitial(element, pDC);
        if (size == CSize(0, 0))
            continue;
        element->m_rect = CRect(x0, y, x0 + size.cx, y + size.cy);
        y += size.cy;
        commandsHeight += size.cy;
        columnWidth = std::max(columnWidth, (int)size.cx);
    }
    // With a horizontal margin of 2 and a widest command of 150, the column is 154 and the panel
    // width starts at 158. A right element of 300 makes it 458.
    columnWidth += 2 * m_nXMargin;
    m_rectMenuElements = CRect(x0, rect.top, x0 + columnWidth, topOffset + commandsHeight + m_nYMargin);
    m_rectMenuElements.InflateRect(1, 1);
    int panelWidth = columnWidth + 2 * m_nXMargin;
    // A second pass is needed because the column width is known only after all commands are
    // measured. It stretches them to one width, so that each takes the mouse across the whole
    // column.
    for (int i = 0; i < commands; ++i) {
        CDARABaseRibbonElement* element = m_arElements[i];
        if (element->m_rect.IsRectEmpty())
            continue;
        element->m_rect.right = element->m_rect.left + columnWidth;
        // A separator starts beyond the images: with images 16 wide, 20 to the right of the
        // commands' left edge.
        if (element->IsSeparator() && imageWidth > 0)
            element->m_rect.left += imageWidth + 4;
    }

    // The right element.
    if (m_pElemOnRight) {
        auto* recent = dynamic_cast<CDARARibbonRecentFilesList*>(m_pElemOnRight);
        // An empty list is filled before it is measured, as its height depends on its buttons.
        // CopyFrom empties the copied list to bring this about.
        if (recent && recent->GetCount() == 0)
            recent->FillList();
        m_pElemOnRight->m_bMenuMode = TRUE;
        m_pElemOnRight->SetInitialMode();
        m_pElemOnRight->OnCalcTextSize(pDC);
        const CSize size = m_pElemOnRight->GetSize(pDC);
        // The requested width is a minimum; an element that needs more gets it.
        const int width = std::max((int)size.cx, ScaledWidth(m_nRightPaneWidth));
        // The command area grows to the height of the right element, so the bottom row starts
        // below both.
        if (m_rectMenuElements.Height() < size.cy)
            m_rectMenuElements.bottom = m_rectMenuElements.top + size.cy;
        m_pElemOnRight->m_rect = CRect(m_rectMenuElements.right, m_rectMenuElements.top,
                                       m_rectMenuElements.right + width, m_rectMenuElements.bottom);
        if (!recent)
            m_pElemOnRight->m_rect.DeflateRect(0, 1);
        panelWidth += width;
    }

    // The bottom row, right-aligned, wrapping to further rows. Without one
    // the panel still reaches down to the end of a right element taller
    // than the commands, so that no recent file is cut off.
    int height = topOffset + commandsHeight;
    if (m_pElemOnRight)
        height = std::max(height, (int)(m_pElemOnRight->m_rect.bottom - rectGiven.top));
    if (m_nBottomElementsNum > 0) {
        const int right = rectGiven.left + panelWidth - m_nXMargin;
        const int left = rectGiven.left + m_nXMargin;
        int x = right;
        int rowTop = m_rectMenuElements.bottom + m_nYMargin;
        int rowHeight = 0;
        const int count = (int)m_arElements.GetSize();
        // Runs backwards from the right edge, so the element added last stands rightmost.
        for (int i = count - 1; i >= count - m_nBottomElementsNum; --i) {
            CDARABaseRibbonElement* element = m_arElements[i];
            const CSize size = MeasureInitial(element, pDC);
            if (size == CSize(0, 0))
                continue;
            // An element that would cross the left edge starts a new row, except when it is the
            // first in its row. Without that exception one wider than the panel would open an
            // empty row before itself.
            if (x - size.cx - 3 < left && x != right) {
                x = right;
                rowTop += rowHeight;
                rowHeight = 0;
            }
            element->m_rect = CRect(x - size.cx - 3, rowTop, x, rowTop + size.cy);
            // An element 80 wide takes 83, and the next one ends 4 further left, so x moves by 87.
            x -= size.cx + 3 + 4;
            rowHeight = std::max(rowHeight, (int)size.cy);
        }
        // Counted from the command area's bottom, which leaves out the
        // given top as the area does.
        height = rowTop + rowHeight;
    }

    // Runs only after all rectangles are final, because an element may lay out its own content
    // from its rectangle, as the recent files list does.
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        m_arElements[i]->OnAfterChangeRect(pDC);
    // The panel's rectangle is one horizontal margin wider than the width returned.
    m_rect = CRect(rectGiven.left, rectGiven.top, rectGiven.left + m_nXMargin + panelWidth,
                   rectGiven.top + m_nYMargin + height);
    return panelWidth;
}

void CDARARibbonMainPanel::RecalcWidths(CDC* pDC, int)
{
    m_arWidths.RemoveAll();
    m_nCurrWidthIndex = 0;
    // The panel has a single width, the one its content needs. Measuring really moves the elements
    // to the origin, so Reposition has to follow before they stand in their true place.
    m_bIsCalcWidth = TRUE;
    const int width = RepositionMain(pDC, CRect(0, 0, 32767, 32767));
    m_arWidths.Add(width);
    m_bIsCalcWidth = FALSE;
}

void CDARARibbonMainPanel::CopyFrom(CDARARibbonPanel& src)
{
    CDARARibbonPanel::CopyFrom(src);
    auto* main = dynamic_cast<CDARARibbonMainPanel*>(&src);
    if (!main)
        return;
    m_nBottomElementsNum = main->m_nBottomElementsNum;
    m_nTopMargin = main->m_nTopMargin;
    m_pMainButton = main->m_pMainButton;
    m_nRightPaneWidth = main->m_nRightPaneWidth;
    m_pElemOnRight = nullptr;
    if (main->m_pElemOnRight) {
        // The source's pointer names an element of the source panel, so the copy must find its
        // own. It takes the one at the same index, which depends on the base class copying the
        // elements in order.
        const int index = main->GetCommandCount();
        if (index >= 0 && index < m_arElements.GetSize())
            m_pElemOnRight = m_arElements[index];
        // Filled again from the current list on the first layout.
        if (auto* recent = dynamic_cast<CDARARibbonRecentFilesList*>(m_pElemOnRight))
            recent->RemoveAll();
    }
}

BOOL CDARARibbonMainPanel::GetMenuRect(CRect& rect)
{
    if (!m_pElemOnRight)
        return FALSE;
    rect = m_pElemOnRight->m_rect;
    rect.DeflateRect(1, 1);
    int inset = 3;
    const CDARAGlobals& g = DARAGlobals();
    // The menu shadow takes its depth from the right and bottom as well: a depth of 5 makes the
    // inset 8. It is left out while customizing and at 8 bits per pixel or fewer.
    if (CDARAMenuBar::IsMenuShadows() && !CDARAToolBar::s_bCustomizing && g.m_nBitsPerPixel > 8)
        inset += CDARAVisualManager::GetInstance()->m_nMenuShadowDepth;
    rect.right -= inset;
    rect.bottom -= inset;
    return TRUE;
}

void CDARARibbonMainPanel::OnDraw(CDC* pDC)
{
    CRect clip;
    pDC->GetClipBox(&clip);
    CRect meet;
    if (m_rect.IsRectEmpty() || !meet.IntersectRect(&m_rect, &clip))
        return;
    const COLORREF saved = pDC->GetTextColor();
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    // A result of -1 means no special text colour. Any other is set again before each element, so
    // that a colour changed by one does not carry over to the next.
    const COLORREF text = vm->OnDrawRibbonPanel(pDC, this, m_rect, CRect());
    // The menu hangs from the button's middle: the button shows over it.
    DrawMainButton(pDC, MainButtonRectIn(GetParentWnd()));
    CRect border = m_rectMenuElements;
    if (m_pElemOnRight) {
        vm->OnFillRibbonRecentFilesList(pDC, this, m_pElemOnRight->m_rect);
        if (!m_pElemOnRight->m_rect.IsRectEmpty())
            border.right = m_pElemOnRight->m_rect.right;
    }
    // The backgrounds and the frame come before the elements, which would otherwise be painted
    // over.
    vm->OnFillRibbonMainPanelArea(pDC, this, m_rectMenuElements);
    vm->OnDrawRibbonMainPanelFrame(pDC, this, border);
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        CDARABaseRibbonElement* element = m_arElements[i];
        if (element->m_rect.IsRectEmpty() || !meet.IntersectRect(&element->m_rect, &clip))
            continue;
        if (text != (COLORREF)-1)
            pDC->SetTextColor(text);
        element->OnDraw(pDC);
    }
    pDC->SetTextColor(saved);
}

CDARABaseRibbonElement* CDARARibbonMainPanel::MouseButtonUp(CPoint point)
{
    CDARABaseRibbonElement* handled = CDARARibbonPanel::MouseButtonUp(point);
    // A click released on the application button drawn over the menu
    // closes the menu; no element of the panel took it.
    CDARARibbonMainButton* button = GetButtonOverMenu();
    if (button && MainButtonRectIn(GetParentWnd()).PtInRect(point)) {
        // The menu holds the mouse from the moment it opens, so the release
        // of the very press that opened it comes here too: that one only
        // ends the button's press, or no click could ever open the menu.
        if (button->m_bIsPressed) {
            button->m_bIsPressed = FALSE;
            button->Redraw();
            return nullptr;
        }
        // Nothing of the panel is used after the menu is closed. Null is returned even if the base
        // class found an element under the button.
        button->ClosePopupMenu();
        return nullptr;
    }
    return handled;
}

BOOL CDARARibbonMainPanel::OnKey(UINT nChar)
{
    // The base class goes first, so a command's key wins over the same key in the recent files
    // list.
    if (CDARARibbonPanel::OnKey(nChar))
        return TRUE;
    auto* recent = dynamic_cast<CDARARibbonRecentFilesList*>(m_pElemOnRight);
    if (!m_bMenuMode || !recent || !CDARAKeyboardManager::IsKeyPrintable(nChar))
        return FALSE;
    return recent->OnMenuKey(CDARAKeyboardManager::TranslateCharToUpper(nChar));
}

CDARARibbonMainButton* CDARARibbonMainPanel::GetMainButton() const
{
    if (m_pMainButton)
        return m_pMainButton;
    CDARARibbonBar* bar = m_pParent ? m_pParent->GetParentRibbonBar() : nullptr;
    return bar ? bar->m_pMainButton : nullptr;
}

CDARARibbonMainButton* CDARARibbonMainPanel::GetButtonOverMenu() const
{
    CDARARibbonMainButton* button = GetMainButton();
    CDARARibbonBar* bar = button ? button->GetTopLevelRibbonBar() : nullptr;
    // A button that belongs to no bar is still returned; MainButtonRectIn then answers with an
    // empty rectangle, and nothing is drawn.
    return bar && bar->m_bMainMenuBelowButton ? nullptr : button;
}

CRect CDARARibbonMainPanel::MainButtonRectIn(CWnd* pWnd) const
{
    CDARARibbonMainButton* button = GetButtonOverMenu();
    CDARARibbonBar* bar = button ? button->GetTopLevelRibbonBar() : nullptr;
    if (!bar || !bar->GetSafeHwnd() || !pWnd || !pWnd->GetSafeHwnd() || button->m_rect.IsRectEmpty())
        return CRect();
    // The bar and the popup are separate windows, so the way leads through screen coordinates. A
    // button at (0, 0, 40, 40) in a bar at screen position (100, 50) becomes (0, -22, 40, 18) in a
    // popup whose client area starts at (100, 72).
    CRect rect = button->m_rect;
    bar->ClientToScreen(&rect);
    pWnd->ScreenToClient(&rect);
    return rect;
}

void CDARARibbonMainPanel::DrawMainButton(CDC* pDC, const CRect& rect) const
{
    CDARARibbonMainButton* button = GetButtonOverMenu();
    if (!button || rect.IsRectEmpty())
        return;
    // The button draws itself where it stands over the menu for a moment.
    const CRect saved = button->m_rect;
    // The button draws at its own m_rect, so this is swapped for the popup's coordinates and must
    // be restored, or the bar would go on with a wrong position.
    button->m_rect = rect;
    CDARAVisualManager::GetInstance()->OnDrawRibbonApplicationButton(pDC, button);
    button->OnDraw(pDC);
    button->m_rect = saved;
}

void CDARARibbonMainPanel::OnDrawMenuBorder(CDC* pDC, CDARARibbonPanelMenuBar* pMenuBar)
{
    const CRect rect = MainButtonRectIn(pMenuBar ? pMenuBar->GetParent() : nullptr);
    // Draws only if the button starts no lower than the end of the command area. An empty
    // rectangle may pass this test, but DrawMainButton rejects it.
    if (rect.top <= m_rectMenuElements.bottom)
        DrawMainButton(pDC, rect);
}
