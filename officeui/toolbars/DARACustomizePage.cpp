/*
 * Lets the user pick a category and then a command in it. A new category refills the command list
 * from the button list attached to its entry and drops the old selection; a new command sets the
 * selected button and looks up its description. Both handlers end with UpdateData(FALSE), which
 * moves the description into its control. List entries hold bare button pointers that this page
 * never deletes, so the buttons must outlive the entries.
 */
#include "officeui/toolbars/DARACustomizePage.h"

#include "officeui/toolbars/DARACommandImageMap.h"
#include "officeui/toolbars/DARAToolbarButton.h"
#include "officeui/toolbars/DARAToolbarCustomize.h"

#include "classlib/DataExchange.h"

BEGIN_MESSAGE_MAP(CDARACustomizePage, CDARAPropertyPage)
    ON_LBN_SELCHANGE(CDARACustomizePage::kCategories, OnSelchangeCategory)
    ON_LBN_SELCHANGE(CDARACustomizePage::kCommands, OnSelchangeCommands)
END_MESSAGE_MAP()

CDARACustomizePage::CDARACustomizePage() : CDARAPropertyPage(kTemplate)
{
}

void CDARACustomizePage::DoDataExchange(CDataExchange* pDX)
{
    CDARAPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, kCategories, m_wndCategory);
    DDX_Control(pDX, kCommands, m_wndTools);
    DDX_Text(pDX, kDescription, m_strButtonDescription);
}

BOOL CDARACustomizePage::OnInitDialog()
{
    CDARAPropertyPage::OnInitDialog();
    if (auto* sheet = dynamic_cast<CDARAToolbarCustomize*>(GetParent()))
        sheet->FillCategoriesListBox(m_wndCategory, TRUE);
    // SetCurSel sends no LBN_SELCHANGE, so the handler is called by hand to fill the command list.
    if (m_wndCategory.GetCount() > 0) {
        m_wndCategory.SetCurSel(0);
        OnSelchangeCategory();
    }
    return TRUE;
}

void CDARACustomizePage::OnSelchangeCategory()
{
    UpdateData(TRUE);
    auto* sheet = dynamic_cast<CDARAToolbarCustomize*>(GetParent());
    HCURSOR previousCursor = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    m_wndTools.SetRedraw(FALSE);
    m_wndTools.ResetContent();
    m_strButtonDescription.Empty();
    m_pSelButton = nullptr;

    const int selected = m_wndCategory.GetCurSel();
    CString strCategory;
    if (selected >= 0)
        m_wndCategory.GetText(selected, strCategory);
    const CObList* pList =
        selected >= 0 ? static_cast<const CObList*>(m_wndCategory.GetItemDataPtr(selected)) : nullptr;
    // On failure GetItemDataPtr returns LB_ERR cast to a pointer, which a null test alone would
    // let through.
    if (pList && pList != reinterpret_cast<const CObList*>(LB_ERR)) {
        const BOOL bAllCommands = strCategory == m_strAllCategory;
        for (POSITION pos = pList->GetHeadPosition(); pos;) {
            auto* button = static_cast<CDARAToolbarButton*>(pList->GetNext(pos));
            // Written to the catalogue's own button at every fill: set when the command has no
            // image index, cleared otherwise and for the ID -1.
            button->m_bUserButton = button->m_nID != static_cast<UINT>(-1) &&
                                    CDARACommandManager::GetCmdImage(button->m_nID, FALSE) == -1;
            const CString strText = sheet ? sheet->GetListedText(*button, *pList, bAllCommands) : button->m_strText;
            int index = -1;
            // The text goes before the first entry that compares greater: with Copy and Paste
            // listed, Open is inserted at 1. Equal texts keep the catalogue's order, and a text
            // with no greater entry leaves index at -1 and is added by AddString.
            if (bAllCommands) {
                // Sorted by the displayed text, case-sensitively.
                for (int i = 0; i < m_wndTools.GetCount(); ++i) {
                    CString strItem;
                    m_wndTools.GetText(i, strItem);
                    if (wcscmp(strItem, strText) > 0) {
                        index = m_wndTools.InsertString(i, strText);
                        break;
                    }
                }
            }
            if (index < 0)
                index = m_wndTools.AddString(strText);
            m_wndTools.SetItemDataPtr(index, button);
        }
    }
    m_wndTools.SetRedraw(TRUE);
    m_wndTools.Invalidate();
    UpdateData(FALSE);
    ::SetCursor(previousCursor);
}

void CDARACustomizePage::OnSelchangeCommands()
{
    const int selected = m_wndTools.GetCurSel();
    m_pSelButton = nullptr;
    m_strButtonDescription.Empty();
    if (selected >= 0) {
        void* data = m_wndTools.GetItemDataPtr(selected);
        if (data != reinterpret_cast<void*>(LB_ERR))
            m_pSelButton = static_cast<CDARAToolbarButton*>(data);
    }
    if (m_pSelButton) {
        // A button without a command has no message string to look up, so its own text serves as
        // the description.
        if (m_pSelButton->m_nID == 0) {
            m_strButtonDescription = m_pSelButton->m_strText;
        } else if (auto* sheet = dynamic_cast<CDARAToolbarCustomize*>(GetParent())) {
            if (CFrameWnd* frame = sheet->GetParentFrame())
                frame->GetMessageString(m_pSelButton->m_nID, m_strButtonDescription);
        }
    }
    UpdateData(FALSE);
}
