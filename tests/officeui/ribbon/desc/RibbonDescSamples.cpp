/*
 * Builds sample descriptions for the ribbon tests, with sizes chosen by the caller and the same
 * content on each call. FillSample fills the ribbon bar and then the status bar, and gets its
 * categories from NewCategory, which fills panels through NewElement. One ID counter starts at
 * 1000 and is passed by reference through the categories, so IDs depend on the order of the calls.
 * Tests look for particular IDs, and inserting a step that takes a number shifts those after it.
 */
#include "RibbonDescSamples.h"

namespace ribbondesctest {

// Returns a new description that the caller has to put into an array or otherwise own. The other
// fields keep the values of the constructor.
CDARARibbonButtonDesc* NewButton(UINT id, LPCTSTR text, int smallIndex, int largeIndex)
{
    auto* button = new CDARARibbonButtonDesc;
    button->m_ID.m_nValue = id;
    button->m_strText = text;
    button->m_nSmallImageIndex = smallIndex;
    button->m_nLargeImageIndex = largeIndex;
    return button;
}

namespace {

CDARARibbonBaseElementDesc* NewElement(int kind, UINT id)
{
    CString text;
    text.Format(L"Item %u & <more>", id);
    // The kind is the element's position in its panel, so a panel needs eight elements to show
    // every kind and a ninth starts over with the button.
    switch (kind % 8) {
    case 0: {
        // The image indexes vary with the ID: 1001 gives small index 1 and large index 2.
        CDARARibbonButtonDesc* button = NewButton(id, text, (int)(id % 5), (int)(id % 3));
        // Quotes, line breaks, tabs, ampersands and angle brackets are spread over the texts
        // because they are what writing and reading XML can damage.
        button->m_strToolTip = L"Tip \"quoted\"";
        button->m_strDescription = L"Line one\r\nLine two";
        button->m_strKeys = L"B";
        // The offset keeps menu items clear of the running numbers: element 1001 gets the items
        // 51001 and 51002.
        button->m_arSubItems.Add(NewButton(id + 50000, L"Sub one", 1));
        button->m_arSubItems.Add(NewButton(id + 50001, L"Sub 'two'"));
        return button;
    }
    case 1: {
        auto* edit = new CDARARibbonEditDesc;
        edit->m_ID.m_nValue = id;
        edit->m_strText = text;
        edit->m_nWidth = 80;
        edit->m_nWidthFloaty = 60;
        edit->m_bHasSpinButtons = TRUE;
        edit->m_nMin = -5;
        edit->m_nMax = 500;
        return edit;
    }
    case 2: {
        auto* palette = new CDARARibbonPaletteButtonDesc;
        palette->m_ID.m_nValue = id;
        palette->m_strText = text;
        palette->m_nLargeImageIndex = 2;
        palette->m_arSubItems.Add(NewButton(id + 50000, L"More..."));
        return palette;
    }
    case 3: {
        auto* undo = new CDARARibbonUndoButtonDesc;
        undo->m_ID.m_nValue = id;
        undo->m_strText = L"Undo";
        undo->m_nSmallImageIndex = 4;
        return undo;
    }
    case 4: {
        auto* label = new CDARARibbonLabelDesc;
        label->m_strText = L"Label\twith tab";
        label->m_bIsAlwaysLarge = TRUE;
        return label;
    }
    // A separator and a label ignore the ID they are given, yet the number is used up, which
    // leaves a gap.
    case 5:
        return new CDARARibbonSeparatorDesc;
    case 6: {
        auto* group = new CDARARibbonButtonsGroupDesc;
        group->m_arSubItems.Add(NewButton(id, L"", 0));
        group->m_arSubItems.Add(NewButton(id + 50000, L"", 1));
        return group;
    }
    default: {
        CDARARibbonButtonDesc* button = NewButton(id, text, -1, 1);
        button->m_bIsDefaultCommand = FALSE;
        button->m_bIsAlwaysShowDescription = TRUE;
        button->m_strMenuKeys = L"M";
        return button;
    }
    }
}

CDARARibbonCategoryDesc* NewCategory(int index, int panels, int elements, UINT& nextID)
{
    auto* category = new CDARARibbonCategoryDesc;
    category->m_strName.Format(L"Category %d", index);
    category->m_strKeys.Format(L"C%d", index % 10);
    for (int p = 0; p < panels; ++p) {
        auto* panel = new CDARARibbonPanelDesc;
        panel->m_strName.Format(L"Panel %d.%d", index, p);
        panel->m_strKeys = L"ZP";
        // Justified and centred columns alternate in opposition, so swapping the two flags would
        // show.
        panel->m_bJustifyColumns = p % 2;
        panel->m_bCenterColumnVert = (p + 1) % 2;
        // Panels 0, 2 and so on get a launch button, which takes its number before the elements
        // do. Odd panels go without and use no number.
        if (p % 2 == 0) {
            panel->m_btnLaunch.m_ID.m_nValue = nextID++;
            panel->m_btnLaunch.m_strToolTip = L"Launch";
        }
        for (int e = 0; e < elements; ++e)
            panel->m_arElements.Add(NewElement(e, nextID++));
        category->m_arPanels.Add(panel);
    }
    // Belongs to the category and to no panel, and takes its number after all the panels.
    category->m_arElements.Add(NewButton(nextID++, L"Hidden"));
    return category;
}

}  // namespace

// Adds to the arrays of the description, so it expects a fresh one; a second call would double the
// categories and items.
void FillSample(CDARARibbonDescription& description, int categories, int panels, int elements)
{
    UINT nextID = 1000;
    CDARARibbonBarDesc& bar = description.m_RibbonBar;
    bar.m_bKeyTips = FALSE;
    bar.m_btnMain = new CDARARibbonMainButtonDesc;
    bar.m_btnMain->m_ID.m_nValue = 57600;
    bar.m_btnMain->m_strKeys = L"F";
    bar.m_MainCategory = new CDARARibbonMainCategoryDesc;
    bar.m_MainCategory->m_strName = L"File";
    bar.m_MainCategory->m_arElements.Add(NewButton(57601, L"&New", 0));
    bar.m_MainCategory->m_arElements.Add(NewButton(57602, L"&Open...", 1));
    // The exit button has a class of its own, which sets it apart from the two commands added
    // before it.
    auto* exit = new CDARARibbonMainPanelButtonDesc;
    exit->m_ID.m_nValue = 57665;
    exit->m_strText = L"E&xit";
    bar.m_MainCategory->m_arElements.Add(exit);
    bar.m_MainCategory->m_bRecentListEnable = TRUE;
    bar.m_MainCategory->m_strRecentListLabel = L"Recent Documents";
    bar.m_MainCategory->m_nRecentListWidth = 250;
    for (int c = 0; c < categories; ++c)
        bar.m_arCategories.Add(NewCategory(c, panels, elements, nextID));
    auto* context = new CDARARibbonContextDesc;
    context->m_ID.m_strName = L"ID_CONTEXT_TABLE";
    context->m_ID.m_nValue = 42;
    context->m_strText = L"Table Tools";
    context->m_nColor = 3;
    // The context category continues the count of names and IDs: with three ordinary categories it
    // becomes "Category 3", with one panel of two elements.
    context->m_arCategories.Add(NewCategory(categories, 1, 2, nextID));
    bar.m_arContexts.Add(context);
    bar.m_TabElements.m_arSubItems.Add(NewButton(nextID++, L"Help"));
    for (UINT id : {1000u, 1001u, 1002u}) {
        CDARARibbonQATItemDesc item;
        item.m_ID.m_nValue = id;
        // The middle item is listed but not visible, so that a test can tell the listed commands
        // from the shown ones.
        item.m_bVisible = id != 1001u;
        bar.m_QAToolbar.m_arItems.push_back(item);
    }
    bar.m_QAToolbar.m_bOnTop = FALSE;

    CDARARibbonStatusBarDesc& status = description.m_StatusBar;
    // The last argument is the visibility; the group below passes FALSE and so covers a hidden
    // element.
    status.m_Elements.Add(NewButton(nextID++, L"Ready"), L"Status", TRUE);
    status.m_Elements.Add(new CDARARibbonSeparatorDesc, L"", TRUE);
    auto* group = new CDARARibbonButtonsGroupDesc;
    group->m_arSubItems.Add(NewButton(nextID++, L"", 0));
    status.m_ExElements.Add(group, L"View & <zoom>", FALSE);
}

}  // namespace ribbondesctest
