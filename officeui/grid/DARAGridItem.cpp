#include "officeui/grid/DARAGridItem.h"

#include "officeui/grid/DARAGridCtrl.h"

IMPLEMENT_DYNCREATE(CDARAGridItem, CObject)

CString CDARAGridItem::GetDisplayText() const
{
    COleVariant text;
    if (FAILED(::VariantChangeType(&text, const_cast<COleVariant*>(&m_varValue), 0, VT_BSTR)))
        return CString();
    return CString(text.bstrVal);
}

BOOL CDARAGridItem::ApplyEditorText()
{
    if (!m_pWndInPlace || !m_pWndInPlace->GetSafeHwnd())
        return FALSE;
    CString text;
    m_pWndInPlace->GetWindowText(text);
    if (CString(GetDisplayText()) == text)
        return TRUE;
    if (CanStoreValue())
        m_varValue = COleVariant(text);
    ReportChange();
    return TRUE;
}

BOOL CDARAGridItem::CanStoreValue() const
{
    return !m_pGridCtrl || m_pGridCtrl->m_bCanUpdateItems;
}

void CDARAGridItem::ReportChange()
{
    if (m_pGridCtrl)
        m_pGridCtrl->OnItemChanged(this, m_nRow, m_nColumn);
    m_bChanged = TRUE;
}
