// The categories of commands the customization pages list, built from the
// program's menus.
#include "cmdbars/bars/CustomizePages.h"

#include "cmdbars/bars/CommandBar.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/common/DrawUtil.h"
#include "cmdbars/common/ResourceLoader.h"

// The constructor gives the list no parent bar, so the command bars are handed to it directly;
// AddMenuItem looks there for the site that takes its messages.
CTKPCustomizeCategory::CTKPCustomizeCategory(const CString& name, CTKPCommandBars* commandBars)
    : m_strName(name), m_pControls(new CTKPControls)
{
    m_pControls->m_pCommandBars = commandBars;
}

// The list is reference counted: emptying it first lets go of the controls even if something else
// still holds the list.
CTKPCustomizeCategory::~CTKPCustomizeCategory()
{
    m_pControls->RemoveAll();
    m_pControls->InternalRelease();
}

CTKPCustomizeCategories::~CTKPCustomizeCategories()
{
    for (CTKPCustomizeCategory* category : m_arrCategories)
        delete category;
}

CTKPCustomizeCategory* CTKPCustomizeCategories::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? m_arrCategories[static_cast<size_t>(index)] : nullptr;
}

CTKPCustomizeCategory* CTKPCustomizeCategories::FindCategory(const CString& name) const
{
    for (CTKPCustomizeCategory* category : m_arrCategories)
        if (category->m_strName == name)
            return category;
    return nullptr;
}

// An index below 0 or above the count appends: with three categories, -1, 3 and 7 all give
// position 3. Names are not checked for duplicates here; GetControls looks for an existing one
// first.
CTKPCustomizeCategory* CTKPCustomizeCategories::Insert(const CString& name, int index)
{
    auto* category = new CTKPCustomizeCategory(name, m_pCommandBars);
    if (index < 0 || index > GetCount())
        index = GetCount();
    m_arrCategories.insert(m_arrCategories.begin() + index, category);
    return category;
}

CTKPControls* CTKPCustomizeCategories::GetControls(const CString& name, int index)
{
    CTKPCustomizeCategory* category = FindCategory(name);
    if (!category)
        category = Insert(name, index);
    return category->m_pControls;
}

// Each top-level item with text and a submenu feeds a category; a plain command in the menu bar is
// passed over. FALSE means the menu did not load.
BOOL CTKPCustomizeCategories::AddCategories(UINT menuId, BOOL listSubItems)
{
    CMenu menu;
    if (!CTKPResourceLoader::Get()->LoadMenu(menu, menuId))
        return FALSE;
    const int count = ::GetMenuItemCount(menu.GetSafeHmenu());
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        ::GetMenuStringW(menu.GetSafeHmenu(), static_cast<UINT>(i), text, 255, MF_BYPOSITION);
        HMENU submenu = ::GetSubMenu(menu.GetSafeHmenu(), i);
        if (text[0] && submenu)
            AddCategory(text, submenu, listSubItems);
    }
    return TRUE;
}

// Menus whose titles are equal after StripMnemonics share one category, the later items going
// after the earlier. With listSubItems, a popup is followed by copies of its items, one level
// deep: a popup inside it is copied but not opened up.
BOOL CTKPCustomizeCategories::AddCategory(LPCWSTR name, HMENU menu, BOOL listSubItems)
{
    CString title(name);
    CTKPDrawUtil::StripMnemonics(title);
    CTKPControls* controls = GetControls(title);
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_SUBMENU;
        ::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        if ((info.fType & MFT_SEPARATOR) || (info.wID == 0 && !info.hSubMenu))
            continue;
        CTKPControl* control = controls->AddMenuItem(menu, i);
        if (!control || !listSubItems)
            continue;
        CTKPCommandBar* popup = control->GetCommandBar();
        if (!popup)
            continue;
        CTKPControls* items = popup->GetControls();
        for (int j = 0; j < items->GetCount(); ++j) {
            CTKPControl* copy = controls->AddClone(items->GetAt(j));
            // For a popup Zoom with an item Fit the copy reads Zoom | Fit, while the item in the
            // popup keeps its own caption.
            if (copy && m_bJoinNames)
                copy->Caption = control->GetCaption() + L" | " + items->GetAt(j)->GetCaption();
        }
    }
    return TRUE;
}

void CTKPCustomizeCategories::InsertAllCommandsCategory(UINT nameId, int index)
{
    CString name;
    CTKPResourceLoader::Get()->LoadString(name, nameId);
    // The copy of the list is taken before Insert, so the new category is not one of its own
    // sources. Cloning its controls into its own list would raise the count with every step, and
    // the loop could run without end.
    std::vector<CTKPCustomizeCategory*> existing = m_arrCategories;
    CTKPCustomizeCategory* all = Insert(name, index);
    for (CTKPCustomizeCategory* category : existing)
        for (int i = 0; i < category->m_pControls->GetCount(); ++i)
            all->m_pControls->AddClone(category->m_pControls->GetAt(i));
}

// Puts the menu's top-level items straight into one category, where AddCategories makes categories
// from the submenus. If the menu does not load, no category is added.
void CTKPCustomizeCategories::InsertBuiltInMenus(UINT menuId, UINT nameId, int index)
{
    CMenu menu;
    if (!CTKPResourceLoader::Get()->LoadMenu(menu, menuId))
        return;
    CString name;
    CTKPResourceLoader::Get()->LoadString(name, nameId);
    CTKPCustomizeCategory* category = Insert(name, index);
    const int count = ::GetMenuItemCount(menu.GetSafeHmenu());
    for (int i = 0; i < count; ++i)
        category->m_pControls->AddMenuItem(menu.GetSafeHmenu(), i);
}

// The category gets a single popup with id 0 whose caption is the category's own name. If the
// popup cannot be made, the category stays without it.
void CTKPCustomizeCategories::InsertNewMenuCategory(UINT nameId, int index)
{
    CString name;
    CTKPResourceLoader::Get()->LoadString(name, nameId);
    CTKPCustomizeCategory* category = Insert(name, index);
    auto* popup = static_cast<CTKPControlPopup*>(category->m_pControls->Add(TKPCONTROL_POPUP, 0));
    if (!popup)
        return;
    popup->SetCaption(name);
}
