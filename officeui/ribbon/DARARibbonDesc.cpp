// The description classes' life cycle: the type-name factory, ownership of
// the child arrays and the list of images the loader fills.
#include "officeui/ribbon/DARARibbonDesc.h"

#include <new>

namespace {

// Deletes the entries through T, then empties the array so that no dangling pointer stays in it. A
// null entry does no harm, and a second call on the same array finds nothing to delete.
template <class T>
void RibbonDescDeleteAll(CArray<T*, T*>& items)
{
    for (INT_PTR i = 0; i < items.GetSize(); ++i)
        delete items[i];
    items.RemoveAll();
}

// One plain function per description class, so that the tables below can hold its address. A
// failed allocation of the object gives null, which callers see just like an unknown name.
template <class T>
CDARARibbonElementDesc* Make()
{
    return new (std::nothrow) T;
}

// Pairs a type name with the function that makes its description; the caller owns what create
// returns.
struct NamedFactory {
    LPCWSTR name;
    CDARARibbonElementDesc* (*create)();
};

// Descriptions that hold other parts. Each name must equal the one the class passes to its base
// constructor, or an object made here would carry another type name than the one asked for.
const NamedFactory kContainers[] = {
    {L"Panel", Make<CDARARibbonPanelDesc>},       {L"Category_Main", Make<CDARARibbonMainCategoryDesc>},
    {L"Category", Make<CDARARibbonCategoryDesc>}, {L"RibbonBar", Make<CDARARibbonBarDesc>},
    {L"StatusBar", Make<CDARARibbonStatusBarDesc>}, {L"QAT", Make<CDARARibbonQATDesc>},
    {L"Context", Make<CDARARibbonContextDesc>},
};

// The kinds that can stand in a list of children; each of these classes derives from
// CDARARibbonBaseElementDesc, which no container above does. A new kind needs a row here and a
// branch in the builder's CreateElement.
const NamedFactory kElements[] = {
    {L"Button", Make<CDARARibbonButtonDesc>},
    {L"Button_Check", Make<CDARARibbonCheckBoxDesc>},
    {L"Button_Radio", Make<CDARARibbonRadioButtonDesc>},
    {L"Button_Color", Make<CDARARibbonColorButtonDesc>},
    {L"Button_Undo", Make<CDARARibbonUndoButtonDesc>},
    {L"Button_Palette", Make<CDARARibbonPaletteButtonDesc>},
    {L"Button_Hyperlink", Make<CDARARibbonHyperlinkDesc>},
    {L"Button_Main", Make<CDARARibbonMainButtonDesc>},
    {L"Button_Main_Panel", Make<CDARARibbonMainPanelButtonDesc>},
    {L"Button_Launch", Make<CDARARibbonLaunchButtonDesc>},
    {L"Label", Make<CDARARibbonLabelDesc>},
    {L"Edit", Make<CDARARibbonEditDesc>},
    {L"ComboBox", Make<CDARARibbonComboBoxDesc>},
    {L"ComboBox_Font", Make<CDARARibbonFontComboBoxDesc>},
    {L"Slider", Make<CDARARibbonSliderDesc>},
    {L"Progress", Make<CDARARibbonProgressBarDesc>},
    {L"Separator", Make<CDARARibbonSeparatorDesc>},
    {L"Group", Make<CDARARibbonButtonsGroupDesc>},
    {L"StatusPane", Make<CDARARibbonStatusBarPaneDesc>},
};

// The whole name is compared with its case, so "Button" does not catch "Button_Check" and the
// order of the rows does not matter.
template <size_t N>
CDARARibbonElementDesc* CreateFrom(const NamedFactory (&table)[N], const CString& name)
{
    for (const NamedFactory& entry : table)
        if (name.Compare(entry.name) == 0)
            return entry.create();
    return nullptr;
}

// Adds two entries per category, small before large. The pointers are borrowed and stay good as
// long as the category descriptions live.
void AddCategoryImages(CDARARibbonCategoryDescArray& categories,
                       CArray<CDARARibbonDescImage*, CDARARibbonDescImage*>& images)
{
    for (INT_PTR i = 0; i < categories.GetSize(); ++i) {
        images.Add(&categories[i]->m_SmallImages);
        images.Add(&categories[i]->m_LargeImages);
    }
}

// Looks at the list's own entries only, not at groups nested inside other elements; entries of
// another kind are skipped.
void AddGroupImages(const CDARARibbonStatusBarElementList& list,
                    CArray<CDARARibbonDescImage*, CDARARibbonDescImage*>& images)
{
    for (INT_PTR i = 0; i < list.m_arElements.GetSize(); ++i)
        if (auto* group = dynamic_cast<CDARARibbonButtonsGroupDesc*>(list.m_arElements[i]))
            images.Add(&group->m_Images);
}

}  // namespace

// Static, so one count and one flag serve all descriptions in the process rather than one
// document.
int CDARARibbonElementDesc::s_nNesting = 0;
BOOL CDARARibbonElementDesc::s_bNestingExceeded = FALSE;

CDARARibbonElementDesc::CDARARibbonElementDesc(LPCTSTR lpszTypeName) : m_strTypeName(lpszTypeName) {}

CDARARibbonElementDesc::~CDARARibbonElementDesc() = default;

// Clears the flag together with the count; a flag left over from an earlier document would make
// NestingExceeded answer TRUE for the next one.
void CDARARibbonElementDesc::ResetNesting()
{
    s_nNesting = 0;
    s_bNestingExceeded = FALSE;
}

// The two tables share no name, so asking the containers first affects only the search, not the
// result.
CDARARibbonElementDesc* CDARARibbonElementDesc::CreateFromName(const CString& strName)
{
    if (CDARARibbonElementDesc* container = CreateFrom(kContainers, strName))
        return container;
    return CreateElementFromName(strName);
}

// Refuses container names: "Panel" gives null here but a panel description from CreateFromName.
CDARARibbonElementDesc* CDARARibbonElementDesc::CreateElementFromName(const CString& strName)
{
    return CreateFrom(kElements, strName);
}

CDARARibbonButtonsGroupDesc::~CDARARibbonButtonsGroupDesc() { RibbonDescDeleteAll(m_arSubItems); }

// Sub-items may be buttons with sub-items of their own, so this delete runs down the whole tree.
CDARARibbonButtonDesc::~CDARARibbonButtonDesc() { RibbonDescDeleteAll(m_arSubItems); }

CDARARibbonPanelDesc::~CDARARibbonPanelDesc() { RibbonDescDeleteAll(m_arElements); }

CDARARibbonCategoryDesc::~CDARARibbonCategoryDesc()
{
    RibbonDescDeleteAll(m_arPanels);
    RibbonDescDeleteAll(m_arElements);
}

CDARARibbonMainCategoryDesc::~CDARARibbonMainCategoryDesc() { RibbonDescDeleteAll(m_arElements); }

// Each category deleted here takes its panels and elements with it.
CDARARibbonContextDesc::~CDARARibbonContextDesc() { RibbonDescDeleteAll(m_arCategories); }

// Panel and tab-row icons are square, unlike a bare strip's 16 x 15.
CDARARibbonBarDesc::CDARARibbonBarDesc() : CDARARibbonElementDesc(L"RibbonBar")
{
    m_Images.m_Image.SetImageSize(CSize(16, 16));
}

// Both pointers may be null, which delete accepts. The toolbar and tab elements are plain members
// and go by themselves.
CDARARibbonBarDesc::~CDARARibbonBarDesc()
{
    delete m_btnMain;
    delete m_MainCategory;
    RibbonDescDeleteAll(m_arCategories);
    RibbonDescDeleteAll(m_arContexts);
}

CDARARibbonStatusBarDesc::CDARARibbonStatusBarDesc() : CDARARibbonElementDesc(L"StatusBar")
{
    m_Images.m_Image.SetImageSize(CSize(16, 16));
}

// Takes ownership of pElement. The three arrays grow together, so one index finds an element, its
// label and its flag.
void CDARARibbonStatusBarElementList::Add(CDARARibbonBaseElementDesc* pElement, const CString& strLabel,
                                          BOOL bVisible)
{
    m_arElements.Add(pElement);
    m_arLabels.Add(strLabel);
    m_arVisible.Add(bVisible);
}

void CDARARibbonStatusBarElementList::RemoveAll()
{
    RibbonDescDeleteAll(m_arElements);
    m_arLabels.RemoveAll();
    m_arVisible.RemoveAll();
}

// Indexes 0, 1 and 2 are the small, large and status-bar group sizes that ApplyImageSizes hands
// out.
CDARARibbonDescription::CDARARibbonDescription()
{
    m_sizeImage[0] = CSize(16, 16);
    m_sizeImage[1] = CSize(32, 32);
    m_sizeImage[2] = CSize(14, 14);
}

CDARARibbonDescription::~CDARARibbonDescription() = default;

// Starts from an empty array and adds borrowed pointers into this description. A document with a
// main button, one category and nothing optional besides gives five: the bar's strip, the button's
// image, the category's small and large strips, and the status bar's strip.
void CDARARibbonDescription::CollectImages(CArray<CDARARibbonDescImage*, CDARARibbonDescImage*>& arImages)
{
    arImages.RemoveAll();
    arImages.Add(&m_RibbonBar.m_Images);
    if (m_RibbonBar.m_btnMain)
        arImages.Add(&m_RibbonBar.m_btnMain->m_Image);
    if (m_RibbonBar.m_MainCategory) {
        arImages.Add(&m_RibbonBar.m_MainCategory->m_SmallImages);
        arImages.Add(&m_RibbonBar.m_MainCategory->m_LargeImages);
    }
    AddCategoryImages(m_RibbonBar.m_arCategories, arImages);
    for (INT_PTR i = 0; i < m_RibbonBar.m_arContexts.GetSize(); ++i)
        AddCategoryImages(m_RibbonBar.m_arContexts[i]->m_arCategories, arImages);
    arImages.Add(&m_StatusBar.m_Images);
    AddGroupImages(m_StatusBar.m_Elements, arImages);
    AddGroupImages(m_StatusBar.m_ExElements, arImages);
}

// Passes the three document sizes on to the strips, replacing the 16 x 16 set by the constructors.
// The main button's own image is left as it is.
void CDARARibbonDescription::ApplyImageSizes()
{
    const CSize small = m_sizeImage[0];
    const CSize large = m_sizeImage[1];
    // Shared by the ordinary categories and those inside contexts, so both get the same sizes.
    auto sizeCategories = [&](CDARARibbonCategoryDescArray& categories) {
        for (INT_PTR i = 0; i < categories.GetSize(); ++i) {
            categories[i]->m_SmallImages.m_Image.SetImageSize(small);
            categories[i]->m_LargeImages.m_Image.SetImageSize(large);
        }
    };
    m_RibbonBar.m_Images.m_Image.SetImageSize(small);
    if (CDARARibbonMainCategoryDesc* main = m_RibbonBar.m_MainCategory) {
        main->m_SmallImages.m_Image.SetImageSize(small);
        main->m_LargeImages.m_Image.SetImageSize(large);
    }
    sizeCategories(m_RibbonBar.m_arCategories);
    for (INT_PTR i = 0; i < m_RibbonBar.m_arContexts.GetSize(); ++i)
        sizeCategories(m_RibbonBar.m_arContexts[i]->m_arCategories);
    m_StatusBar.m_Images.m_Image.SetImageSize(small);
    // Groups are gathered from both status bar areas first, because they take the third size
    // instead of the small one.
    CArray<CDARARibbonDescImage*, CDARARibbonDescImage*> groups;
    AddGroupImages(m_StatusBar.m_Elements, groups);
    AddGroupImages(m_StatusBar.m_ExElements, groups);
    for (INT_PTR i = 0; i < groups.GetSize(); ++i)
        groups[i]->m_Image.SetImageSize(m_sizeImage[2]);
}
