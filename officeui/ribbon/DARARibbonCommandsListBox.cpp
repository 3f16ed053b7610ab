/*
 * Lists ribbon elements in an owner-drawn list box whose item data point to the elements, so these
 * must outlive their rows. The fill methods meet in FillFromArray, which empties the list and lets
 * each element add its own rows. The widest small image seen sets a common text offset, and
 * drawing hands the row back to its element with that offset so that the texts line up. Measuring
 * and drawing both switch image scaling off, as otherwise offset and images would not match.
 */
#include "officeui/ribbon/DARARibbonCommandsListBox.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/ribbon/DARARibbonBar.h"
#include "officeui/ribbon/DARARibbonButton.h"
#include "officeui/ribbon/DARARibbonCategory.h"

namespace {

// Image sizes are measured unscaled while the list fills and draws.
class UnscaledImages {
public:
    UnscaledImages() : m_old(DARAGlobals().m_bScaleImages) { DARAGlobals().m_bScaleImages = FALSE; }
    // Restores the earlier value instead of TRUE, so nested scopes unwind correctly.
    ~UnscaledImages() { DARAGlobals().m_bScaleImages = m_old; }

private:
    BOOL m_old;
};

}  // namespace

CDARARibbonCommandsListBox::CDARARibbonCommandsListBox(CDARARibbonBar* pRibbonBar, BOOL bIncludeSeparator,
                                                       BOOL bDrawDefaultIcon)
    : m_pRibbonBar(pRibbonBar), m_bDrawDefaultIcon(bDrawDefaultIcon)
{
    // Without this element, ID 0 is skipped by FillFromIDs and FillFromCategory adds no separator
    // row.
    if (bIncludeSeparator)
        m_pSeparator = new CDARARibbonSeparator(TRUE);
}

CDARARibbonCommandsListBox::~CDARARibbonCommandsListBox() { delete m_pSeparator; }

void CDARARibbonCommandsListBox::RaiseTextOffset(CDARABaseRibbonElement* pElement)
{
    // The extra 2 pixels separate image and text: a 16-pixel image gives 18. The offset only
    // grows, so narrower images still line up with the widest.
    const int offset = (int)pElement->GetImageSize(CDARABaseRibbonElement::ImageSmall).cx + 2;
    if (offset > m_nTextOffset)
        m_nTextOffset = offset;
}

int CDARARibbonCommandsListBox::AddElement(CDARABaseRibbonElement* pElement, BOOL bDeep)
{
    // A panel's own button lists itself too (with its panel indicator), so
    // that a whole panel can go on the quick access toolbar.
    return pElement->AddToListBox(this, bDeep);
}

void CDARARibbonCommandsListBox::FillFromArray(const CDARARibbonElementArray& arElements, BOOL bDeep,
                                               BOOL bIgnoreSeparators)
{
    ResetContent();
    // The offset belongs to the rows just removed; kept, it could indent the new ones too far.
    m_nTextOffset = 0;
    UnscaledImages unscaled;
    for (INT_PTR i = 0; i < arElements.GetSize(); ++i) {
        CDARABaseRibbonElement* element = arElements[i];
        if (bIgnoreSeparators && element->IsSeparator())
            continue;
        AddElement(element, bDeep);
        RaiseTextOffset(element);
    }
    if (GetCount() > 0)
        SetCurSel(0);
}

void CDARARibbonCommandsListBox::FillFromCategory(CDARARibbonCategory* pCategory)
{
    ResetContent();
    m_nTextOffset = 0;
    if (!pCategory)
        return;
    CDARARibbonElementArray elements;
    pCategory->GetElements(elements);
    // Separators inside the panels are skipped. The list's own one is added afterwards, because
    // this call empties the list first.
    FillFromArray(elements, TRUE, TRUE);
    if (m_pSeparator)
        AddElement(m_pSeparator, FALSE);
}

void CDARARibbonCommandsListBox::FillFromIDs(const CList<UINT, UINT>& lstCommands, BOOL bDeep)
{
    CDARARibbonElementArray elements;
    for (POSITION pos = lstCommands.GetHeadPosition(); pos;) {
        const UINT id = lstCommands.GetNext(pos);
        if (id == 0) {
            // The same separator object may stand in several rows, so its pointer does not
            // identify a row.
            if (m_pSeparator)
                elements.Add(m_pSeparator);
        } else if (m_pRibbonBar) {
            if (CDARABaseRibbonElement* element = m_pRibbonBar->FindByID(id, FALSE, TRUE))
                elements.Add(element);
        }
    }
    FillFromArray(elements, bDeep, FALSE);
}

BOOL CDARARibbonCommandsListBox::AddCommand(CDARABaseRibbonElement* pCmd, BOOL bSelect, BOOL bDeep)
{
    // Elements with ID 0 pass the duplicate check, so a separator can be added repeatedly.
    if (!pCmd || (pCmd->m_nID != 0 && GetCommandIndex(pCmd->m_nID) >= 0))
        return FALSE;
    // Measured only while no offset is set; later additions keep the offset of the rows already
    // there.
    if (m_nTextOffset == 0) {
        UnscaledImages unscaled;
        RaiseTextOffset(pCmd);
    }
    const int index = AddElement(pCmd, bDeep);
    if (bSelect && index >= 0)
        SetCurSel(index);
    return index >= 0;
}

CDARABaseRibbonElement* CDARARibbonCommandsListBox::GetCommand(int nIndex) const
{
    // GetCurSel gives -1 when nothing is selected, so GetSelected answers null through this check.
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    return static_cast<CDARABaseRibbonElement*>(GetItemDataPtr(nIndex));
}

CDARABaseRibbonElement* CDARARibbonCommandsListBox::GetSelected() const { return GetCommand(GetCurSel()); }

int CDARARibbonCommandsListBox::GetCommandIndex(UINT uiID) const
{
    for (int i = 0; i < GetCount(); ++i) {
        CDARABaseRibbonElement* element = GetCommand(i);
        if (element && element->m_nID == uiID)
            return i;
    }
    return -1;
}

void CDARARibbonCommandsListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMIS)
{
    // Uses a memory device context with the default GUI font, so the list's own window is not
    // needed. A text height of 13 gives rows of 19 pixels.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), ::GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRIC tm{};
    ::GetTextMetricsW(dc.GetSafeHdc(), &tm);
    ::SelectObject(dc.GetSafeHdc(), old);
    lpMIS->itemHeight = tm.tmHeight + 6;
}

BEGIN_MESSAGE_MAP(CDARARibbonCommandsListBox, CListBox)
    ON_MESSAGE(WM_REFLECT_BASE + WM_DRAWITEM, OnReflectDrawItem)
    ON_MESSAGE(WM_REFLECT_BASE + WM_MEASUREITEM, OnReflectMeasureItem)
END_MESSAGE_MAP()

LRESULT CDARARibbonCommandsListBox::OnReflectDrawItem(WPARAM, LPARAM lParam)
{
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
}

LRESULT CDARARibbonCommandsListBox::OnReflectMeasureItem(WPARAM, LPARAM lParam)
{
    MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
    return TRUE;
}

void CDARARibbonCommandsListBox::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    // An empty list box that has the focus asks for item -1 to be drawn.
    if ((int)lpDIS->itemID < 0)
        return;
    CDARABaseRibbonElement* element = GetCommand((int)lpDIS->itemID);
    if (!element)
        return;
    UnscaledImages unscaled;
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CRect rect = lpDIS->rcItem;
    const BOOL selected = (lpDIS->itemState & ODS_SELECTED) != 0;
    const BOOL focused = (lpDIS->itemState & ODS_FOCUS) != 0;
    const CDARAGlobals& g = DARAGlobals();
    COLORREF text;
    // The system highlight appears only while the list has the focus; a selection without focus
    // gets the plain face colour.
    if (selected && focused) {
        pDC->FillRect(&rect, CBrush::FromHandle(::GetSysColorBrush(COLOR_HIGHLIGHT)));
        text = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    } else if (selected) {
        pDC->FillRect(&rect, const_cast<CBrush*>(&g.m_brFace));
        text = ::GetSysColor(COLOR_BTNTEXT);
    } else {
        pDC->FillRect(&rect, const_cast<CBrush*>(&g.m_brWindow));
        text = ::GetSysColor(COLOR_WINDOWTEXT);
    }
    const COLORREF oldText = pDC->SetTextColor(text);
    // Each kind of element draws its own row: image, sample or marker,
    // then the text.
    CString label;
    GetText((int)lpDIS->itemID, label);
    // The element is also used outside this list, so its flag is replaced for this one call and
    // then put back.
    const BOOL drawDefaultIcon = element->m_bDrawDefaultIcon;
    element->m_bDrawDefaultIcon = m_bDrawDefaultIcon;
    element->OnDrawOnList(pDC, label, m_nTextOffset, rect, selected, selected && focused);
    element->m_bDrawDefaultIcon = drawDefaultIcon;
    // The device context belongs to the caller, so its text colour and background mode are
    // restored.
    pDC->SetTextColor(oldText);
    pDC->SetBkMode(oldMode);
}
