/*
 * Turns a ribbon description into live ribbon and status bar elements. BuildRibbonBar and
 * BuildStatusBar walk the description from the outside in and ask CreateElement for each live
 * object; that function picks the class, and SetupElement fills in the common values and calls
 * CreateElement again for sub-items. The description is only read. New objects pass to the bar,
 * panel or button that takes them, and where a parent reports that it refused one, the builder
 * deletes it. Elements without a strip of their own get icons cut from the bar's strip before they
 * are added.
 */
#include "officeui/ribbon/DARARibbonDescBuilder.h"

#include "officeui/ribbon/DARARibbonCheckBox.h"
#include "officeui/ribbon/DARARibbonColorButton.h"
#include "officeui/ribbon/DARARibbonComboBox.h"
#include "officeui/ribbon/DARARibbonElements.h"
#include "officeui/ribbon/DARARibbonHyperlink.h"
#include "officeui/ribbon/DARARibbonMainPanel.h"
#include "officeui/ribbon/DARARibbonStatusBarPane.h"
#include "officeui/ribbon/DARARibbonPanelButtons.h"

namespace {

// The description as the class its type name stands for, or null when the
// object is of another kind (the model does not guarantee the pairing).
template <class T>
const T* As(const CDARARibbonBaseElementDesc& info, LPCTSTR lpszTypeName)
{
    // Both tests are needed: the cast alone would take a label for a button, since one derives
    // from the other, and the name alone would not prove that the object has T's fields.
    return info.GetTypeName() == lpszTypeName ? dynamic_cast<const T*>(&info) : nullptr;
}

// What every kind of palette takes from its description.
void SetupPalette(CDARARibbonPaletteButton& palette, const CDARARibbonPaletteButtonDesc& info)
{
    palette.SetButtonMode(info.m_bIsButtonMode);
    palette.EnableMenuResize(info.m_bEnableMenuResize, info.m_bMenuResizeVertical);
}

}  // namespace

CDARARibbonDescBuilder::CDARARibbonDescBuilder(const CDARARibbonDescription& description)
    : m_Description(description)
{
}

CDARARibbonDescBuilder::~CDARARibbonDescBuilder() = default;

// Fills the bar in a fixed order: main button, main category, tab row, categories, context
// categories and last the quick access toolbar. Parts absent from the description are skipped, and
// what the bar already holds is not removed.
void CDARARibbonDescBuilder::BuildRibbonBar(CDARARibbonBar& bar) const
{
    const CDARARibbonBarDesc& info = m_Description.m_RibbonBar;
    // Panels number their default buttons from a shared counter; starting
    // it again gives every bar built from one description the same numbers.
    CDARARibbonPanel::ResetDefaultButtonIDs();
    bar.EnableToolTips(info.m_bToolTip, info.m_bToolTipDescr);
    bar.EnableKeyTips(info.m_bKeyTips);
    bar.EnablePrintPreview(info.m_bPrintPreview);

    if (info.m_btnMain) {
        // A main button the bar already has is kept and only set up anew; otherwise one is made.
        CDARARibbonMainButton* main = bar.m_pMainButton ? bar.m_pMainButton : CreateMainButton(bar);
        if (main)
            SetupSpecialElement(*main, *info.m_btnMain);
    }
    if (info.m_MainCategory)
        BuildMainCategory(bar, *info.m_MainCategory);
    // Tab elements come from a group description, but no group is made for them.
    BuildTabElements(bar, info);
    for (INT_PTR i = 0; i < info.m_arCategories.GetSize(); ++i)
        if (CDARARibbonCategory* category = CreateCategory(bar, *info.m_arCategories[i]))
            BuildCategory(*category, *info.m_arCategories[i]);
    for (INT_PTR i = 0; i < info.m_arContexts.GetSize(); ++i) {
        const CDARARibbonContextDesc& context = *info.m_arContexts[i];
        // The context's text, ID and color go along with every one of its categories. A context
        // with two categories leads to two calls with the same ID, and one with none leaves
        // nothing on the bar.
        for (INT_PTR j = 0; j < context.m_arCategories.GetSize(); ++j)
            if (CDARARibbonCategory* category = CreateContextCategory(bar, context, *context.m_arCategories[j]))
                BuildCategory(*category, *context.m_arCategories[j]);
    }
    BuildQuickAccessToolbar(bar, info);
}

// Returns the bar's own pointer, read back after the call, so the caller sees what the bar really
// holds and must check it for null.
CDARARibbonMainButton* CDARARibbonDescBuilder::CreateMainButton(CDARARibbonBar& bar) const
{
    // Set before the button is handed over, as the builder keeps no pointer through which it could
    // delete it.
    bar.m_bAutoDestroyMainButton = TRUE;
    bar.SetApplicationButton(new CDARARibbonMainButton, CSize(45, 45));
    return bar.m_pMainButton;
}

CDARARibbonMainPanel* CDARARibbonDescBuilder::CreateMainCategory(CDARARibbonBar& bar,
                                                                const CDARARibbonMainCategoryDesc& info) const
{
    // Only the name and the sizes are given here; BuildMainCategory copies the image strips in
    // afterwards.
    return bar.AddMainCategory(info.m_strName, 0, 0, m_Description.m_sizeImage[0], m_Description.m_sizeImage[1]);
}

// Fills the panel behind the main button. Without a panel nothing is built, not even the recent
// files list.
void CDARARibbonDescBuilder::BuildMainCategory(CDARARibbonBar& bar, const CDARARibbonMainCategoryDesc& info) const
{
    CDARARibbonMainPanel* panel = CreateMainCategory(bar, info);
    if (!panel)
        return;
    // The strips belong to the category, not to the panel just made, so it is fetched from the
    // bar.
    if (CDARARibbonCategory* category = bar.GetMainCategory()) {
        Images(info.m_SmallImages).CopyTo(category->m_SmallImages);
        Images(info.m_LargeImages).CopyTo(category->m_LargeImages);
    }
    for (INT_PTR i = 0; i < info.m_arElements.GetSize(); ++i) {
        CDARABaseRibbonElement* element = CreateElement(*info.m_arElements[i]);
        // The live type decides the place: main panel buttons go to the bottom, everything else
        // into the panel's ordinary list. The cast of a null element gives null, so the next
        // branch has to test the element itself.
        if (auto* bottom = dynamic_cast<CDARARibbonMainPanelButton*>(element))
            panel->AddToBottom(bottom);
        else if (element && !panel->Add(element))
            delete element;
    }
    // Comes after the loop, so the described elements are already in the panel.
    if (info.m_bRecentListEnable)
        panel->AddRecentFilesList(info.m_strRecentListLabel, info.m_nRecentListWidth);
}

// Makes the elements of the tab row, in the order of the description. Kinds that CreateElement
// does not know are passed over.
void CDARARibbonDescBuilder::BuildTabElements(CDARARibbonBar& bar, const CDARARibbonBarDesc& info) const
{
    for (INT_PTR i = 0; i < info.m_TabElements.m_arSubItems.GetSize(); ++i) {
        CDARABaseRibbonElement* element = CreateElement(*info.m_TabElements.m_arSubItems[i]);
        if (!element)
            continue;
        auto* button = dynamic_cast<CDARARibbonButton*>(element);
        // The index points into the bar's strip, which the button cannot reach by itself, so the
        // image is turned into an icon of the button's own. A button with index -1 is left without
        // one.
        if (button && button->m_nSmallImageIndex != -1)
            SetElementIcon(*button, FALSE, Images(info.m_Images), FALSE);
        bar.AddToTabs(element);
    }
}

// Makes the empty tab with its image sizes; the strips and panels follow in BuildCategory.
CDARARibbonCategory* CDARARibbonDescBuilder::CreateCategory(CDARARibbonBar& bar,
                                                            const CDARARibbonCategoryDesc& info) const
{
    return bar.AddCategory(info.m_strName, 0, 0, m_Description.m_sizeImage[0], m_Description.m_sizeImage[1]);
}

// The same as CreateCategory, but with the context's text, ID and color, by which the bar can tie
// the tab to its context.
CDARARibbonCategory* CDARARibbonDescBuilder::CreateContextCategory(CDARARibbonBar& bar,
                                                                   const CDARARibbonContextDesc& context,
                                                                   const CDARARibbonCategoryDesc& info) const
{
    return bar.AddContextCategory(info.m_strName, context.m_strText, context.m_ID.m_nValue,
                                  (COLORREF)context.m_nColor, 0, 0, m_Description.m_sizeImage[0],
                                  m_Description.m_sizeImage[1]);
}

// Fills a category of either kind. The strips go in before the panels, so the images are there
// when the elements that index them arrive.
void CDARARibbonDescBuilder::BuildCategory(CDARARibbonCategory& category, const CDARARibbonCategoryDesc& info) const
{
    Images(info.m_SmallImages).CopyTo(category.m_SmallImages);
    Images(info.m_LargeImages).CopyTo(category.m_LargeImages);
    category.SetKeys(info.m_strKeys);
    // A panel the category does not give back is skipped together with all its elements.
    for (INT_PTR i = 0; i < info.m_arPanels.GetSize(); ++i)
        if (CDARARibbonPanel* panel = CreatePanel(category, *info.m_arPanels[i]))
            BuildPanel(*panel, *info.m_arPanels[i]);
    for (INT_PTR i = 0; i < info.m_arElements.GetSize(); ++i)
        category.AddHidden(CreateElement(*info.m_arElements[i]));
}

// Panel icons come from the ribbon bar's strip, whereas the buttons inside the panel index the
// strips of the category.
CDARARibbonPanel* CDARARibbonDescBuilder::CreatePanel(CDARARibbonCategory& category,
                                                      const CDARARibbonPanelDesc& info) const
{
    HICON icon = nullptr;
    // With -1 the icon stays null and the panel is made without one.
    if (info.m_nImageIndex != -1)
        icon = Images(m_Description.m_RibbonBar.m_Images).ExtractIcon(info.m_nImageIndex);
    return category.AddPanel(info.m_strName, icon, nullptr, TRUE);
}

// Sets the panel's layout flags and launch button, then adds the elements in order.
void CDARARibbonDescBuilder::BuildPanel(CDARARibbonPanel& panel, const CDARARibbonPanelDesc& info) const
{
    panel.SetKeys(info.m_strKeys);
    panel.m_bJustifyColumns = info.m_bJustifyColumns;
    panel.m_bCenterColumnVert = info.m_bCenterColumnVert;
    // The launch button is part of the panel already, so it is filled in rather than created.
    SetupSpecialElement(panel.GetLaunchButton(), info.m_btnLaunch);
    for (INT_PTR i = 0; i < info.m_arElements.GetSize(); ++i) {
        CDARABaseRibbonElement* element = CreateElement(*info.m_arElements[i]);
        if (!element)
            continue;
        // The panel makes its own separators.
        if (element->IsSeparator()) {
            // The element served only to tell that a separator stands here; its direction is not
            // carried over.
            delete element;
            panel.AddSeparator();
        } else if (!panel.Add(element)) {
            // The panel did not take it, so the builder still owns it and has to delete it.
            delete element;
        }
    }
}

// Gives the toolbar its default commands and then its place.
void CDARARibbonDescBuilder::BuildQuickAccessToolbar(CDARARibbonBar& bar, const CDARARibbonBarDesc& info) const
{
    const CDARARibbonQATDesc& qat = info.m_QAToolbar;
    // Leaves before the place is set, so with an empty list the bar keeps both its commands and
    // its position.
    if (qat.m_arItems.empty())
        return;
    CDARARibbonQATDefaultState state;
    // The order of the items becomes the order of the commands. Hidden ones are added too, with
    // their flag.
    for (const CDARARibbonQATItemDesc& item : qat.m_arItems)
        state.AddCommand(item.m_ID.m_nValue, item.m_bVisible);
    bar.SetQuickAccessDefaultState(state);
    bar.SetQuickAccessToolbarOnTop(qat.m_bOnTop);
}

// Builds the main area first and the extended one after it, with one routine for both.
void CDARARibbonDescBuilder::BuildStatusBar(CDARARibbonStatusBar& bar) const
{
    const CDARARibbonStatusBarDesc& info = m_Description.m_StatusBar;
    // bExtended chooses between the bar's two ways of adding and decides how separators are
    // treated.
    auto build = [&](const CDARARibbonStatusBarElementList& list, BOOL bExtended) {
        // The index is that of the description's list. An element that could not be made is
        // skipped without shifting the labels and flags of those after it.
        for (int i = 0; i < list.GetCount(); ++i) {
            CDARABaseRibbonElement* element = CreateElement(*list.m_arElements[i]);
            if (!element)
                continue;
            // In the main area the bar makes its own separator and takes no label for it. An
            // extended separator goes on as an ordinary element with its label.
            if (!bExtended && element->IsSeparator()) {
                delete element;
                bar.AddSeparator();
                continue;
            }
            auto* button = dynamic_cast<CDARARibbonButton*>(element);
            // As in the tab row, the icon is cut from a shared strip, here the status bar's,
            // before the bar gets the button.
            if (button && button->m_nSmallImageIndex != -1)
                SetElementIcon(*button, FALSE, Images(info.m_Images), FALSE);
            if (bExtended)
                bar.AddExtendedElement(element, list.m_arLabels[i], list.m_arVisible[i]);
            else
                bar.AddElement(element, list.m_arLabels[i], list.m_arVisible[i]);
        }
    };
    build(info.m_Elements, FALSE);
    build(info.m_ExElements, TRUE);
}

// Makes the live element for one description and fills it in, sub-items included. The caller owns
// the result. Null comes back when the type name is unknown or does not fit the object's class, so
// every caller has to allow for it.
CDARABaseRibbonElement* CDARARibbonDescBuilder::CreateElement(const CDARARibbonBaseElementDesc& info) const
{
    const CString& type = info.GetTypeName();
    CDARABaseRibbonElement* element = nullptr;
    // Serves the two kinds near the end that read plain button values.
    const auto* button = dynamic_cast<const CDARARibbonButtonDesc*>(&info);

    // The name must match exactly, so the order of these branches does not matter, although many
    // of the classes derive from one another.
    if (As<CDARARibbonMainButtonDesc>(info, L"Button_Main")) {
        element = new CDARARibbonMainButton;
        SetupSpecialElement(*element, info);
    } else if (As<CDARARibbonLaunchButtonDesc>(info, L"Button_Launch")) {
        element = new CDARARibbonLaunchButton;
        SetupSpecialElement(*element, info);
    } else if (As<CDARARibbonButtonsGroupDesc>(info, L"Group")) {
        element = new CDARARibbonButtonsGroup;
        SetupSpecialElement(*element, info);
    } else if (As<CDARARibbonLabelDesc>(info, L"Label")) {
        // A label takes just its text and the always-large flag; SetupElement is not run for it.
        element = new CDARARibbonLabel(info.m_strText, info.m_bIsAlwaysLarge);
    } else if (const auto* font = As<CDARARibbonFontComboBoxDesc>(info, L"ComboBox_Font")) {
        // No text in this call: it arrives with SetupElement, as do the keys and the ID.
        auto* created = new CDARARibbonFontComboBox(info.m_ID.m_nValue, font->m_nFontType, font->m_nCharSet,
                                                    font->m_nPitchAndFamily, font->m_nWidth);
        SetupElement(*created, info);
        // A second width for the floaty state, marked by TRUE. At 0 or below the call is left out.
        if (font->m_nWidthFloaty > 0)
            created->SetWidth(font->m_nWidthFloaty, TRUE);
        // The constructor call has no place for this flag, so it is set on the finished object.
        created->m_bHasEditBox = font->m_bHasEditBox;
        created->EnableDropDownListResize(font->m_bResizeDropDownList);
        element = created;
    } else if (const auto* combo = As<CDARARibbonComboBoxDesc>(info, L"ComboBox")) {
        auto* created = new CDARARibbonComboBox(info.m_ID.m_nValue, combo->m_bHasEditBox, combo->m_nWidth,
                                                info.m_strText, combo->m_nSmallImageIndex);
        SetupElement(*created, info);
        if (combo->m_nWidthFloaty > 0)
            created->SetWidth(combo->m_nWidthFloaty, TRUE);
        created->EnableDropDownListResize(combo->m_bResizeDropDownList);
        // The list is filled in document order, each item with 0 as its data.
        for (INT_PTR i = 0; i < combo->m_arItems.GetSize(); ++i)
            created->AddItem(combo->m_arItems[i], 0);
        element = created;
    } else if (const auto* edit = As<CDARARibbonEditDesc>(info, L"Edit")) {
        auto* created = new CDARARibbonEdit(info.m_ID.m_nValue, edit->m_nWidth, info.m_strText,
                                            edit->m_nSmallImageIndex);
        SetupElement(*created, info);
        if (edit->m_nWidthFloaty > 0)
            created->SetWidth(edit->m_nWidthFloaty, TRUE);
        // The limits mean something only with spin buttons. Without them the edit is left without
        // a range.
        if (edit->m_bHasSpinButtons)
            created->EnableSpinButtons(edit->m_nMin, edit->m_nMax);
        element = created;
    } else if (const auto* undo = As<CDARARibbonUndoButtonDesc>(info, L"Button_Undo")) {
        auto* created = new CDARARibbonUndoButton(info.m_ID.m_nValue, info.m_strText, undo->m_nSmallImageIndex,
                                                  undo->m_nLargeImageIndex);
        SetupElement(*created, info);
        // Sub-items are already in place here, added by SetupElement; the mode and resize flags
        // come on top of them.
        SetupPalette(*created, *undo);
        element = created;
    } else if (const auto* color = As<CDARARibbonColorButtonDesc>(info, L"Button_Color")) {
        auto* created = new CDARARibbonColorButton(info.m_ID.m_nValue, info.m_strText, color->m_bIsSimpleLook,
                                                   color->m_nSmallImageIndex, color->m_nLargeImageIndex,
                                                   color->m_clrColor);
        SetupElement(*created, info);
        // The box size has no place in the constructor call either; a new description asks for 22
        // x 22.
        created->SetColorBoxSize(color->m_sizeBox.cx, color->m_sizeBox.cy);
        SetupPalette(*created, *color);
        element = created;
    } else if (const auto* palette = As<CDARARibbonPaletteButtonDesc>(info, L"Button_Palette")) {
        // The last two arguments are 0: the palette's content comes from the description's
        // sub-items.
        auto* created = new CDARARibbonPaletteButton(info.m_ID.m_nValue, info.m_strText,
                                                     palette->m_nSmallImageIndex, palette->m_nLargeImageIndex, 0, 0);
        SetupElement(*created, info);
        SetupPalette(*created, *palette);
        element = created;
    } else if (const auto* link = As<CDARARibbonHyperlinkDesc>(info, L"Button_Hyperlink")) {
        element = new CDARARibbonHyperlink(info.m_ID.m_nValue, info.m_strText, link->m_strLink);
        SetupElement(*element, info);
    } else if (As<CDARARibbonRadioButtonDesc>(info, L"Button_Radio")) {
        // Radio buttons and check boxes get their image indexes only through SetupElement.
        element = new CDARARibbonRadioButton(info.m_ID.m_nValue, info.m_strText);
        SetupElement(*element, info);
    } else if (As<CDARARibbonCheckBoxDesc>(info, L"Button_Check")) {
        element = new CDARARibbonCheckBox(info.m_ID.m_nValue, info.m_strText);
        SetupElement(*element, info);
    } else if (const auto* slider = As<CDARARibbonSliderDesc>(info, L"Slider")) {
        auto* created = new CDARARibbonSlider(info.m_ID.m_nValue, slider->m_nWidth, slider->m_dwStyle);
        SetupElement(*created, info);
        created->SetZoomButtons(slider->m_bZoomButtons);
        // The range goes in before the position, so the position is given to a slider that already
        // has its own limits. With a range of 0 to 400, a position of 150 would lie outside a
        // range of 0 to 100.
        created->SetRange(slider->m_nMin, slider->m_nMax);
        created->SetPos(slider->m_nPos, FALSE);
        element = created;
    } else if (const auto* progress = As<CDARARibbonProgressBarDesc>(info, L"Progress")) {
        auto* created = new CDARARibbonProgressBar(info.m_ID.m_nValue, progress->m_nWidth, progress->m_nHeight);
        SetupElement(*created, info);
        created->SetRange(progress->m_nMin, progress->m_nMax);
        created->SetPos(progress->m_nPos, FALSE);
        created->SetInfiniteMode(progress->m_bInfinite);
        element = created;
    } else if (As<CDARARibbonMainPanelButtonDesc>(info, L"Button_Main_Panel")) {
        // The button pointer cannot be null here, since a main panel button description is also a
        // button description.
        element = new CDARARibbonMainPanelButton(info.m_ID.m_nValue, info.m_strText, button->m_nSmallImageIndex);
        SetupElement(*element, info);
    } else if (const auto* paneInfo = As<CDARARibbonStatusBarPaneDesc>(info, L"StatusPane")) {
        auto* pane = new CDARARibbonStatusBarPane(info.m_ID.m_nValue, info.m_strText, paneInfo->m_bIsStatic);
        SetupElement(*pane, info);
        // An empty text is not passed on, which leaves the pane's own value alone.
        if (!paneInfo->m_strAlmostLargeText.IsEmpty())
            pane->SetAlmostLargeText(paneInfo->m_strAlmostLargeText);
        pane->SetTextAlign(paneInfo->m_nTextAlign);
        element = pane;
    } else if (button && type == L"Button") {
        // For a plain button there is no class of its own to check, so the name decides and the
        // pointer proves the fields. Labels and the like carry other names and do not end up here.
        element = new CDARARibbonButton(info.m_ID.m_nValue, info.m_strText, button->m_nSmallImageIndex,
                                        button->m_nLargeImageIndex, button->m_bIsAlwaysShowDescription);
        SetupElement(*element, info);
    } else if (const auto* separator = As<CDARARibbonSeparatorDesc>(info, L"Separator")) {
        // Without SetupElement: a separator takes its direction and nothing else.
        element = new CDARARibbonSeparator(separator->m_bIsHoriz);
    }
    return element;
}

// The one place where a described ID reaches an element; the symbolic name is not used.
void CDARARibbonDescBuilder::SetElementID(CDARABaseRibbonElement& element, const CDARARibbonDescID& id) const
{
    element.SetID(id.m_nValue);
}

// Cuts one image from a strip and makes it the button's icon. The two flags are independent:
// bLargeIcon chooses which icon is set, bLargeIndex which index names the image.
void CDARARibbonDescBuilder::SetElementIcon(CDARARibbonButton& button, BOOL bLargeIcon, CDARAImageStrip& images,
                                            BOOL bLargeIndex) const
{
    // References to the button's own members, so the assignments below change the button. With
    // index 3 and both flags FALSE, image 3 becomes m_hIconSmall and m_nSmallImageIndex ends as
    // -1.
    int& index = bLargeIndex ? button.m_nLargeImageIndex : button.m_nSmallImageIndex;
    HICON& icon = bLargeIcon ? button.m_hIcon : button.m_hIconSmall;
    // The index was the strip's; without its icon the button has none, and
    // the index must not go on to name an image of another list.
    HICON created = images.ExtractIcon(index);
    // The old icon is destroyed only if the button owns it; an icon lent from elsewhere must stay
    // alive.
    if (icon && button.m_bAutoDestroyIcon)
        ::DestroyIcon(icon);
    icon = created;
    // The extracted icon now belongs to the button, which has to destroy it. The flag is one for
    // both of the button's icons.
    button.m_bAutoDestroyIcon = TRUE;
    button.m_bAlphaBlendIcon = TRUE;
    index = -1;
}

// Copies the values common to all elements, then, for buttons, the image indexes, flags and
// sub-items. Since it adds the sub-items, a second run on the same element would add them again.
void CDARARibbonDescBuilder::SetupElement(CDARABaseRibbonElement& element, const CDARARibbonBaseElementDesc& info) const
{
    element.SetText(info.m_strText);
    element.SetToolTipText(info.m_strToolTip);
    element.SetDescription(info.m_strDescription);
    element.SetKeys(info.m_strKeys, info.m_strMenuKeys);
    SetElementID(element, info.m_ID);

    // Both sides have to be buttons. Sliders and progress bars, for instance, are finished at this
    // point.
    auto* button = dynamic_cast<CDARARibbonButton*>(&element);
    const auto* buttonInfo = dynamic_cast<const CDARARibbonButtonDesc*>(&info);
    if (!button || !buttonInfo)
        return;
    // A button that already has an icon keeps its indexes, as SetElementIcon set the index to -1
    // when it replaced the image with an icon.
    if (!button->m_hIcon && !button->m_hIconSmall) {
        button->m_nSmallImageIndex = buttonInfo->m_nSmallImageIndex;
        button->m_nLargeImageIndex = buttonInfo->m_nLargeImageIndex;
    }
    button->m_bIsAlwaysLarge = info.m_bIsAlwaysLarge;
    button->m_bIsDefaultCommand = buttonInfo->m_bIsDefaultCommand;
    // A palette's items go above or below it as the palette says, whatever
    // each item says of itself.
    auto* palette = dynamic_cast<CDARARibbonPaletteButton*>(button);
    for (INT_PTR i = 0; i < buttonInfo->m_arSubItems.GetSize(); ++i) {
        // Goes back into CreateElement, which sets up the item and its own sub-items, so one call
        // builds a whole menu tree.
        CDARABaseRibbonElement* item = CreateElement(*buttonInfo->m_arSubItems[i]);
        if (!item)
            continue;
        const BOOL added = palette ? palette->AddSubItem(item, -1, info.m_bIsOnPaletteTop) : button->AddSubItem(item);
        // A refused item has no owner but this loop.
        if (!added)
            delete item;
    }
}

// Sets up the three kinds that need more than, or something other than, SetupElement: main button,
// launch button and group. It also serves objects the bar or a panel already holds. If the
// description and the live element are not of the same kind, nothing happens.
void CDARARibbonDescBuilder::SetupSpecialElement(CDARABaseRibbonElement& element,
                                                 const CDARARibbonBaseElementDesc& info) const
{
    if (const auto* mainInfo = As<CDARARibbonMainButtonDesc>(info, L"Button_Main")) {
        if (auto* main = dynamic_cast<CDARARibbonMainButton*>(&element)) {
            SetupElement(*main, info);
            // The main button shows the strip's image as a whole; without a loaded image it is
            // given null.
            main->SetImage(mainInfo->m_Image.m_Image.GetImageWell());
        }
    } else if (As<CDARARibbonLaunchButtonDesc>(info, L"Button_Launch")) {
        if (auto* launch = dynamic_cast<CDARARibbonLaunchButton*>(&element))
            SetupElement(*launch, info);
    } else if (const auto* groupInfo = As<CDARARibbonButtonsGroupDesc>(info, L"Group")) {
        if (auto* group = dynamic_cast<CDARARibbonButtonsGroup*>(&element)) {
            // A group gets its strip and buttons only; the text, keys and ID of its description
            // are not applied. The strip is copied before the buttons that index it are added.
            Images(groupInfo->m_Images).CopyTo(group->m_Images);
            for (INT_PTR i = 0; i < groupInfo->m_arSubItems.GetSize(); ++i)
                if (CDARABaseRibbonElement* item = CreateElement(*groupInfo->m_arSubItems[i]))
                    group->AddButton(item);
        }
    }
}
