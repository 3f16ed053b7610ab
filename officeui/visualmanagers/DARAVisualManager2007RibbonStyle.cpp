// The ribbon part of the 2007 look's style description: the skins of the
// category area, panels, buttons, the main panel, caption, status bar,
// borders and key tips, and the ribbon's text and edit colours.
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/visualmanagers/DARALookObjects.h"

namespace {

// Yields the global scale factor when image scaling is switched on and exactly 1.0 otherwise, so
// callers can multiply by it or compare it with 1.0 without looking at the switch themselves. With
// m_bScaleImages off, a stored m_dblScale of 1.5 is ignored and the answer is still 1.0.
double ScreenScale()
{
    const CDARAGlobals& g = DARAGlobals();
    return g.m_bScaleImages ? g.m_dblScale : 1.0;
}

// Takes a renderer only; the launch icon is an image strip, so ReadRibbonPanel resizes that one
// directly with the same factor.
void ScaleToScreen(CDARAControlRenderer& renderer)
{
    renderer.ResizeImages(ScreenScale());
}

}  // namespace

// Cuts the named section out of the parent and wraps its text in a parser of its own, so nested
// sections are reached by chaining calls: RIBBON, then PANEL, then BACK. Callers keep reading from
// the result even when the section is missing; those that must know the difference pass pFound,
// which may be left null.
CDARATagParser CDARAVisualManager2007::Element(CDARATagParser& parent, LPCTSTR lpszName, BOOL* pFound)
{
    CString text;
    const BOOL found = parent.ExtractTag(lpszName, text);
    if (pFound)
        *pFound = found;
    // Sections are read at their own level only: a section of the same name
    // nested elsewhere (the ribbon's EDIT, the grid's HEADER) is not it.
    CDARATagParser element(text);
    // The restriction is set on the returned parser, so it governs what is looked up inside this
    // section. Asking the ribbon for PANEL therefore does not pick up the PANEL that sits within
    // CONTEXT, and the CAPTION sections of the ribbon, the panel and the context panel stay apart.
    element.SetOwnLevelOnly(TRUE);
    return element;
}

// Puts the ribbon skins, caches, images and optional colours back to an unset state. It has to run
// before ReadRibbon takes in a new description, because the reading code tests for unset values:
// the key tip fallbacks look for a colour of -1, and the quick access default icon is read only if
// its sibling skin is not valid.
void CDARAVisualManager2007::CleanUpRibbonStyle()
{
    // The table holds addresses of members and owns nothing. A renderer that the reading methods
    // below begin to fill must be listed here as well, or its old skin survives into the next
    // description.
    CDARAControlRenderer* renderers[] = {
        &m_ctrlRibbonCaptionQA, &m_ctrlRibbonCaptionQAGlass, &m_ctrlRibbonPanelQAT, &m_ctrlRibbonMainBtn,
        &m_ctrlRibbonCategoryBack, &m_ctrlRibbonCategoryTab, &m_ctrlRibbonCategoryTabSep, &m_ctrlRibbonBtnPage[0],
        &m_ctrlRibbonBtnPage[1], &m_ctrlRibbonPanelBack_T, &m_ctrlRibbonPanelBack_B, &m_ctrlRibbonContextPanelBack_T,
        &m_ctrlRibbonContextPanelBack_B, &m_ctrlRibbonBtnLaunch, &m_ctrlRibbonMainPanel, &m_ctrlRibbonMainPanelBorder,
        &m_ctrlRibbonBtnMainPanel, &m_ctrlRibbonContextSeparator, &m_ctrlRibbonBorder_QAT, &m_ctrlRibbonBorder_Floaty,
        &m_ctrlRibbonBtn[0], &m_ctrlRibbonBtn[1], &m_ctrlRibbonBtnGroup_S, &m_ctrlRibbonBtnGroup_F,
        &m_ctrlRibbonBtnGroup_M, &m_ctrlRibbonBtnGroup_L, &m_ctrlRibbonBtnGroupMenu_F[0],
        &m_ctrlRibbonBtnGroupMenu_F[1], &m_ctrlRibbonBtnGroupMenu_M[0], &m_ctrlRibbonBtnGroupMenu_M[1],
        &m_ctrlRibbonBtnGroupMenu_L[0], &m_ctrlRibbonBtnGroupMenu_L[1], &m_ctrlRibbonBtnMenuH[0],
        &m_ctrlRibbonBtnMenuH[1], &m_ctrlRibbonBtnMenuV[0], &m_ctrlRibbonBtnMenuV[1], &m_ctrlRibbonBtnDefault,
        &m_ctrlRibbonBtnDefaultIcon, &m_ctrlRibbonBtnDefaultQAT, &m_ctrlRibbonBtnDefaultQATIcon,
        &m_ctrlRibbonBtnCheck, &m_ctrlRibbonBtnRadio, &m_ctrlRibbonBtnPush, &m_ctrlRibbonBtnGroup,
        &m_ctrlRibbonBtnPalette[0], &m_ctrlRibbonBtnPalette[1], &m_ctrlRibbonBtnPalette[2], &m_ctrlRibbonBtnStatusPane,
        &m_ctrlRibbonSliderThumb, &m_ctrlRibbonSliderThumbA[0], &m_ctrlRibbonSliderThumbA[1],
        &m_ctrlRibbonSliderThumbA[2], &m_ctrlRibbonSliderThumbA[3], &m_ctrlRibbonSliderThumbA[4],
        &m_ctrlRibbonSliderBtnPlus, &m_ctrlRibbonSliderBtnMinus, &m_ctrlRibbonProgressBack,
        &m_ctrlRibbonProgressNormal, &m_ctrlRibbonProgressNormalExt, &m_ctrlRibbonProgressInfinity,
        &m_ctrlRibbonKeyTip};
    for (CDARAControlRenderer* r : renderers)
        r->CleanUp();
    // The caches belong to skins cleaned up just above, so both are emptied in the same pass;
    // otherwise a cache could outlive the skin it was filled from.
    CDARABitmapCache* caches[] = {
        &m_cacheRibbonCategoryBack, &m_cacheRibbonPanelBack_T, &m_cacheRibbonPanelBack_B,
        &m_cacheRibbonContextPanelBack_T, &m_cacheRibbonContextPanelBack_B, &m_cacheRibbonBtnGroup_S,
        &m_cacheRibbonBtnGroup_F, &m_cacheRibbonBtnGroup_M, &m_cacheRibbonBtnGroup_L,
        &m_cacheRibbonBtnGroupMenu_F[0], &m_cacheRibbonBtnGroupMenu_F[1], &m_cacheRibbonBtnGroupMenu_M[0],
        &m_cacheRibbonBtnGroupMenu_M[1], &m_cacheRibbonBtnGroupMenu_L[0], &m_cacheRibbonBtnGroupMenu_L[1],
        &m_cacheRibbonBtnDefault};
    for (CDARABitmapCache* c : caches)
        c->Clear();
    for (CDARAImageStrip* strip : {&m_imgRibbonBtnLaunchIcon, &m_imgRibbonPanelSeparator, &m_imgRibbonBtnDefaultImage,
                                   &m_imgMenuItemMarkerR})
        strip->Clear();
    // The context panel colours stay as the last description gave them.
    COLORREF* colours[] = {&m_clrRibbonKeyTipTextNormal,          &m_clrRibbonKeyTipTextDisabled,
                           &m_clrRibbonHyperlinkInactive,         &m_clrRibbonHyperlinkActive,
                           &m_clrRibbonHyperlinkStatusbarInactive, &m_clrRibbonHyperlinkStatusbarActive};
    // The value -1 has all 32 bits set, while a colour built with RGB() has a zero high byte, so
    // it cannot be mistaken for a real colour. Text and edit colours are not in this table since
    // ReadRibbon assigns them fresh defaults on every run.
    for (COLORREF* clr : colours)
        *clr = (COLORREF)-1;
    m_penBottomLineLight.DeleteObject();
}

// Relies on ReadRibbon having assigned the default text and edit colours first. The colour reads
// here only replace those defaults where the description names a value, so calling this before the
// defaults are set would lose what it read.
void CDARAVisualManager2007::ReadRibbonPanel(CDARATagParser& ribbon)
{
    BOOL found = FALSE;
    CDARATagParser panel = Element(ribbon, L"PANEL", &found);
    CDARATagParser back = Element(panel, L"BACK");
    ReadRenderer(back, L"TOP", L"IDB_OFFICE2007_RIBBON_PANEL_BACK_T", m_ctrlRibbonPanelBack_T);
    ReadRenderer(back, L"BOTTOM", L"IDB_OFFICE2007_RIBBON_PANEL_BACK_B", m_ctrlRibbonPanelBack_B);
    BOOL hasCaption = FALSE;
    CDARATagParser caption = Element(panel, L"CAPTION", &hasCaption);
    ReadRenderer(caption, L"LAUNCH_BTN", L"IDB_OFFICE2007_RIBBON_BTN_LAUNCH", m_ctrlRibbonBtnLaunch);
    caption.ReadImage(L"LAUNCH_ICON", m_imgRibbonBtnLaunchIcon,
                      MakeResourceName(L"IDB_OFFICE2007_RIBBON_BTN_LAUNCH_ICON"));
    caption.ReadColor(L"TextNormal", m_clrRibbonPanelCaptionText);
    caption.ReadColor(L"TextHighlighted", m_clrRibbonPanelCaptionTextHighlighted);
    // The icon is resized only when the description has a CAPTION section and the factor is above
    // 1.0. At 1.5 it is resized by 1.5; with scaling off the factor is 1.0 and the strip is left
    // as loaded.
    if (hasCaption && ScreenScale() > 1.0)
        m_imgRibbonBtnLaunchIcon.ResizeImages(ScreenScale());
    panel.ReadImage(L"SEPARATOR", m_imgRibbonPanelSeparator,
                    MakeResourceName(L"IDB_OFFICE2007_RIBBON_PANEL_SEPARATOR"));
    ReadRenderer(panel, L"QAT", L"IDB_OFFICE2007_RIBBON_PANEL_QAT", m_ctrlRibbonPanelQAT);

    CDARATagParser buttons = Element(panel, L"BUTTONS");
    // Pairs the part of a name shared by tag and resource with the renderer to fill. The pointer
    // refers to a member of the manager, so entries are only good while the manager lives.
    struct Skin {
        LPCWSTR key;
        CDARAControlRenderer* renderer;
    };
    const Skin groupSkins[] = {
        {L"GROUP_F", &m_ctrlRibbonBtnGroup_F},           {L"GROUP_M", &m_ctrlRibbonBtnGroup_M},
        {L"GROUP_L", &m_ctrlRibbonBtnGroup_L},           {L"GROUP_S", &m_ctrlRibbonBtnGroup_S},
        {L"GROUPMENU_F_C", &m_ctrlRibbonBtnGroupMenu_F[0]}, {L"GROUPMENU_F_M", &m_ctrlRibbonBtnGroupMenu_F[1]},
        {L"GROUPMENU_M_C", &m_ctrlRibbonBtnGroupMenu_M[0]}, {L"GROUPMENU_M_M", &m_ctrlRibbonBtnGroupMenu_M[1]},
        {L"GROUPMENU_L_C", &m_ctrlRibbonBtnGroupMenu_L[0]}, {L"GROUPMENU_L_M", &m_ctrlRibbonBtnGroupMenu_L[1]},
        {L"NORMAL_S", &m_ctrlRibbonBtn[0]},              {L"NORMAL_B", &m_ctrlRibbonBtn[1]},
        {L"DEFAULT", &m_ctrlRibbonBtnDefault},           {L"DEFAULT_ICON", &m_ctrlRibbonBtnDefaultIcon}};
    // Builds both names from one key: GROUP_F is looked up as the tag BUTTON_GROUP_F, with
    // IDB_OFFICE2007_RIBBON_BTN_GROUP_F as the resource name. A skin whose tag and resource differ
    // in more than the prefix cannot go through here.
    auto readButton = [&](const Skin& skin) {
        CString key = L"BUTTON_";
        key += skin.key;
        CString resource = L"IDB_OFFICE2007_RIBBON_BTN_";
        resource += skin.key;
        ReadRenderer(buttons, key, resource, *skin.renderer);
    };
    for (const Skin& skin : groupSkins)
        readButton(skin);
    buttons.ReadImage(L"BUTTON_DEFAULT_IMAGE", m_imgRibbonBtnDefaultImage,
                      MakeResourceName(L"IDB_OFFICE2007_RIBBON_BTN_DEFAULT_IMAGE"));
    // The plain quick access skin has to be read first, since its validity decides whether the
    // icon variant is read at all. When it loads, m_ctrlRibbonBtnDefaultQATIcon stays as the
    // clean-up left it, so drawing code must be ready for either one to be absent.
    readButton({L"DEFAULT_QAT", &m_ctrlRibbonBtnDefaultQAT});
    if (!m_ctrlRibbonBtnDefaultQAT.IsValid())
        readButton({L"DEFAULT_QAT_ICON", &m_ctrlRibbonBtnDefaultQATIcon});
    const Skin restSkins[] = {{L"MENU_H_C", &m_ctrlRibbonBtnMenuH[0]}, {L"MENU_H_M", &m_ctrlRibbonBtnMenuH[1]},
                              {L"MENU_V_C", &m_ctrlRibbonBtnMenuV[0]}, {L"MENU_V_M", &m_ctrlRibbonBtnMenuV[1]},
                              {L"CHECK", &m_ctrlRibbonBtnCheck},       {L"RADIO", &m_ctrlRibbonBtnRadio},
                              {L"PUSH", &m_ctrlRibbonBtnPush},         {L"GROUP", &m_ctrlRibbonBtnGroup}};
    for (const Skin& skin : restSkins)
        readButton(skin);
    // Of the button skins read in this method, just the check and radio ones are scaled to the
    // screen. This must come after the loop above, which loads them.
    ScaleToScreen(m_ctrlRibbonBtnCheck);
    ScaleToScreen(m_ctrlRibbonBtnRadio);
    // These three are read outside the tables because the tag says PNL where the resource says
    // PALETTE, so a single key could not produce both names.
    ReadRenderer(buttons, L"BUTTON_PNL_T", L"IDB_OFFICE2007_RIBBON_BTN_PALETTE_T", m_ctrlRibbonBtnPalette[0]);
    ReadRenderer(buttons, L"BUTTON_PNL_M", L"IDB_OFFICE2007_RIBBON_BTN_PALETTE_M", m_ctrlRibbonBtnPalette[1]);
    ReadRenderer(buttons, L"BUTTON_PNL_B", L"IDB_OFFICE2007_RIBBON_BTN_PALETTE_B", m_ctrlRibbonBtnPalette[2]);

    CDARATagParser edit = Element(panel, L"EDIT");
    edit.ReadColor(L"Normal", m_clrRibbonEdit);
    edit.ReadColor(L"Highlighted", m_clrRibbonEditHighlighted);
    edit.ReadColor(L"Disabled", m_clrRibbonEditDisabled);
    edit.ReadColor(L"Pressed", m_clrRibbonEditPressed);
    edit.ReadColor(L"BorderNormal", m_clrRibbonEditBorder);
    edit.ReadColor(L"BorderHighlighted", m_clrRibbonEditBorderHighlighted);
    edit.ReadColor(L"BorderDisabled", m_clrRibbonEditBorderDisabled);
    edit.ReadColor(L"BorderPressed", m_clrRibbonEditBorderPressed);
    edit.ReadColor(L"Selection", m_clrRibbonEditSelection);
    // This BUTTON section lies inside EDIT, so the combo button colours are looked up there and
    // not among the panel's BUTTONS.
    CDARATagParser editButton = Element(edit, L"BUTTON");
    ReadComboButton(editButton, GetComboButtonColors(TRUE));

    panel.ReadColor(L"TextNormal", m_clrRibbonPanelText);
    panel.ReadColor(L"TextHighlighted", m_clrRibbonPanelTextHighlighted);
}

void CDARAVisualManager2007::ReadRibbonStatus(CDARATagParser& ribbon)
{
    CDARATagParser status = Element(ribbon, L"STATUS");
    ReadRenderer(status, L"PANE_BUTTON", L"IDB_OFFICE2007_RIBBON_BTN_STATUS_PANE", m_ctrlRibbonBtnStatusPane);
    // The flag matters only for the scaling step below; the slider skins are requested whether or
    // not the section exists.
    BOOL hasSlider = FALSE;
    CDARATagParser slider = Element(status, L"SLIDER", &hasSlider);
    ReadRenderer(slider, L"THUMB", L"IDB_OFFICE2007_RIBBON_SLIDER_THUMB", m_ctrlRibbonSliderThumb);
    // The position in this list is the index into m_ctrlRibbonSliderThumbA, so the order must
    // match what users of that array expect. At i = 2 the key becomes THUMB_R, the resource name
    // ends in SLIDER_THUMB_R, and the skin lands in element 2.
    static const LPCWSTR thumbs[5] = {L"H", L"T", L"R", L"V", L"L"};
    for (int i = 0; i < 5; ++i) {
        CString key = L"THUMB_";
        key += thumbs[i];
        ReadRenderer(slider, key, CString(L"IDB_OFFICE2007_RIBBON_SLIDER_") + key, m_ctrlRibbonSliderThumbA[i]);
    }
    ReadRenderer(slider, L"PLUS", L"IDB_OFFICE2007_RIBBON_SLIDER_BTN_PLUS", m_ctrlRibbonSliderBtnPlus);
    ReadRenderer(slider, L"MINUS", L"IDB_OFFICE2007_RIBBON_SLIDER_BTN_MINUS", m_ctrlRibbonSliderBtnMinus);
    // Scaling follows all the slider reads, so that the images exist before they are resized, and
    // is skipped as a whole when the description has no SLIDER section.
    if (hasSlider) {
        ScaleToScreen(m_ctrlRibbonSliderThumb);
        for (CDARAControlRenderer& thumb : m_ctrlRibbonSliderThumbA)
            ScaleToScreen(thumb);
        ScaleToScreen(m_ctrlRibbonSliderBtnPlus);
        ScaleToScreen(m_ctrlRibbonSliderBtnMinus);
    }
    CDARATagParser progress = Element(status, L"PROGRESS");
    ReadRenderer(progress, L"BACK", L"IDB_OFFICE2007_RIBBON_PROGRESS_BACK", m_ctrlRibbonProgressBack);
    ReadRenderer(progress, L"NORMAL", L"IDB_OFFICE2007_RIBBON_PROGRESS_NORMAL", m_ctrlRibbonProgressNormal);
    ReadRenderer(progress, L"NORMAL_EXT", L"IDB_OFFICE2007_RIBBON_PROGRESS_NORMAL_EXT",
                 m_ctrlRibbonProgressNormalExt);
    ReadRenderer(progress, L"INFINITY", L"IDB_OFFICE2007_RIBBON_PROGRESS_INFINITY", m_ctrlRibbonProgressInfinity);
}

// Works in two passes: defaults first, then the description on top of them. The menu bar, toolbar,
// edit and tooltip values must already be in place when this is called, because they are copied or
// tested here and later changes to them do not reach the ribbon colours.
void CDARAVisualManager2007::ReadRibbon(CDARATagParser& style)
{
    // Text and edit colours default to the menu bar's, the toolbar's and
    // the library's.
    const CDARAGlobals& g = DARAGlobals();
    m_clrRibbonCategoryText = m_clrMenuBarBtnText;
    m_clrRibbonCategoryTextHighlighted = m_clrMenuBarBtnTextHighlighted;
    m_clrRibbonCategoryTextDisabled = m_clrMenuBarBtnTextDisabled;
    // Panel text and panel caption text start from the same toolbar colour but are separate
    // members, so a description may change one and leave the other at the default.
    m_clrRibbonPanelText = m_clrRibbonPanelCaptionText = m_clrToolBarBtnText;
    m_clrRibbonPanelTextHighlighted = m_clrRibbonPanelCaptionTextHighlighted = m_clrToolBarBtnTextHighlighted;
    m_clrRibbonEdit = g.m_clrBarLight;
    // Highlighted and pressed share a default, for the fill here and for the border below, so an
    // edit box looks the same in both states unless the description tells them apart.
    m_clrRibbonEditHighlighted = m_clrRibbonEditPressed = g.m_clrWindow;
    m_clrRibbonEditDisabled = g.m_clrFace;
    m_clrRibbonEditBorder = m_clrEditBorder;
    m_clrRibbonEditBorderHighlighted = m_clrRibbonEditBorderPressed = m_clrEditBorderHighlighted;
    m_clrRibbonEditBorderDisabled = m_clrEditBorderDisabled;
    m_clrRibbonEditSelection = m_clrEditSelection;

    CDARATagParser ribbon = Element(style, L"RIBBON");

    CDARATagParser category = Element(ribbon, L"CATEGORY");
    ReadRenderer(category, L"BACK", L"IDB_OFFICE2007_RIBBON_CATEGORY_BACK", m_ctrlRibbonCategoryBack);
    CDARATagParser tab = Element(category, L"TAB");
    ReadRenderer(tab, L"BUTTON", L"IDB_OFFICE2007_RIBBON_CATEGORY_TAB", m_ctrlRibbonCategoryTab);
    tab.ReadColor(L"TextNormal", m_clrRibbonCategoryText);
    tab.ReadColor(L"TextHighlighted", m_clrRibbonCategoryTextHighlighted);
    tab.ReadColor(L"TextDisabled", m_clrRibbonCategoryTextDisabled);
    ReadRenderer(category, L"TAB_SEPARATOR", L"IDB_OFFICE2007_RIBBON_CATEGORY_TAB_SEP", m_ctrlRibbonCategoryTabSep);
    ReadRenderer(category, L"BUTTON_PAGE_L", L"IDB_OFFICE2007_RIBBON_BTN_PAGE_L", m_ctrlRibbonBtnPage[0]);
    ReadRenderer(category, L"BUTTON_PAGE_R", L"IDB_OFFICE2007_RIBBON_BTN_PAGE_R", m_ctrlRibbonBtnPage[1]);

    ReadRibbonPanel(ribbon);

    CDARATagParser context = Element(ribbon, L"CONTEXT");
    ReadRibbonContexts(context);
    CDARATagParser contextPanel = Element(context, L"PANEL");
    CDARATagParser contextBack = Element(contextPanel, L"BACK");
    ReadRenderer(contextBack, L"TOP", L"IDB_OFFICE2007_RIBBON_CONTEXT_PANEL_BACK_T", m_ctrlRibbonContextPanelBack_T);
    ReadRenderer(contextBack, L"BOTTOM", L"IDB_OFFICE2007_RIBBON_CONTEXT_PANEL_BACK_B",
                 m_ctrlRibbonContextPanelBack_B);
    CDARATagParser contextCaption = Element(contextPanel, L"CAPTION");
    // The four context panel colours get no default in this method, unlike those of the ordinary
    // panel, so a key missing from the description leaves the earlier value standing.
    contextCaption.ReadColor(L"TextNormal", m_clrRibbonContextPanelCaptionText);
    contextCaption.ReadColor(L"TextHighlighted", m_clrRibbonContextPanelCaptionTextHighlighted);
    contextPanel.ReadColor(L"TextNormal", m_clrRibbonContextPanelText);
    contextPanel.ReadColor(L"TextHighlighted", m_clrRibbonContextPanelTextHighlighted);
    ReadRenderer(context, L"SEPARATOR", L"IDB_OFFICE2007_RIBBON_CONTEXT_SEPARATOR", m_ctrlRibbonContextSeparator);

    ReadRenderer(ribbon, L"MAIN_BUTTON", L"IDB_OFFICE2007_RIBBON_BTN_MAIN", m_ctrlRibbonMainBtn);
    // The main button is resized only once it has a usable skin, so a description without one
    // skips the step.
    if (m_ctrlRibbonMainBtn.IsValid())
        ScaleToScreen(m_ctrlRibbonMainBtn);
    CDARATagParser main = Element(ribbon, L"MAIN");
    ReadRenderer(main, L"BACK", L"IDB_OFFICE2007_RIBBON_PANEL_MAIN", m_ctrlRibbonMainPanel);
    ReadRenderer(main, L"BORDER", L"IDB_OFFICE2007_RIBBON_PANEL_MAIN_BORDER", m_ctrlRibbonMainPanelBorder);
    ReadRenderer(main, L"BUTTON", L"IDB_OFFICE2007_RIBBON_BTN_PANEL_MAIN", m_ctrlRibbonBtnMainPanel);
    CDARATagParser caption = Element(ribbon, L"CAPTION");
    ReadRenderer(caption, L"QA", L"IDB_OFFICE2007_RIBBON_CAPTION_QA", m_ctrlRibbonCaptionQA);
    ReadRenderer(caption, L"QA_GLASS", L"IDB_OFFICE2007_RIBBON_CAPTION_QA_GLASS", m_ctrlRibbonCaptionQAGlass);
    ReadRibbonStatus(ribbon);
    CDARATagParser borders = Element(ribbon, L"BORDERS");
    ReadRenderer(borders, L"QAT", L"IDB_OFFICE2007_RIBBON_BORDER_QAT", m_ctrlRibbonBorder_QAT);
    ReadRenderer(borders, L"FLOATY", L"IDB_OFFICE2007_RIBBON_BORDER_FLOATY", m_ctrlRibbonBorder_Floaty);

    BOOL hasKeyTip = FALSE;
    CDARATagParser keyTip = Element(ribbon, L"KEYTIP", &hasKeyTip);
    // Without a KEYTIP section nothing below runs, and both key tip colours keep the -1 set by the
    // clean-up. With the section present, both end up with a colour even if it names none.
    if (hasKeyTip) {
        ReadRenderer(keyTip, L"BACK", L"IDB_OFFICE2007_RIBBON_KEYTIP_BACK", m_ctrlRibbonKeyTip);
        keyTip.ReadColor(L"TextNormal", m_clrRibbonKeyTipTextNormal);
        // Remembers whether the normal colour came from the system, because the disabled colour is
        // then taken from the library's grey text instead of being mixed.
        bool systemColour = false;
        // The fallbacks go from specific to general: the description's own colour, then the
        // tooltip text colour if tooltip parameters exist and set one, then the system's tooltip
        // text colour.
        if (m_clrRibbonKeyTipTextNormal == (COLORREF)-1) {
            if (m_bToolTipParams && m_ToolTipParams.m_clrText != (COLORREF)-1) {
                m_clrRibbonKeyTipTextNormal = m_ToolTipParams.m_clrText;
            } else {
                m_clrRibbonKeyTipTextNormal = ::GetSysColor(COLOR_INFOTEXT);
                systemColour = true;
            }
        }
        // Comes after the normal colour is settled, since the fallback is derived from it. If the
        // description gives only TextNormal, systemColour is still false and the disabled text
        // becomes a mix of that colour with the window colour; if it gives neither and no tooltip
        // colour is set, grey text is used.
        keyTip.ReadColor(L"TextDisabled", m_clrRibbonKeyTipTextDisabled);
        if (m_clrRibbonKeyTipTextDisabled == (COLORREF)-1)
            m_clrRibbonKeyTipTextDisabled = systemColour
                                                ? g.m_clrGrayText
                                                : CDARADCPainter::MixColors(m_clrRibbonKeyTipTextNormal, g.m_clrWindow, 50);
    }
    // The hyperlink colours have no fallback here: a key that is missing leaves -1 from the
    // clean-up, and code that uses these colours has to check for it.
    CDARATagParser hyperlink = Element(ribbon, L"HYPERLINK");
    hyperlink.ReadColor(L"Inactive", m_clrRibbonHyperlinkInactive);
    hyperlink.ReadColor(L"Active", m_clrRibbonHyperlinkActive);
    hyperlink.ReadColor(L"StatusbarInactive", m_clrRibbonHyperlinkStatusbarInactive);
    hyperlink.ReadColor(L"StatusbarActive", m_clrRibbonHyperlinkStatusbarActive);
}
