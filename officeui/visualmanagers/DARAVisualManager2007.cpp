/*
 * Loads the Office 2007 look from a style description held as a resource, and falls back to the
 * 2003 look when none can be used. Static members shared by all instances hold the style number,
 * the module and the image name prefix; SetStyle and SetResourceModule change them and make the
 * current look reload. RefreshColors then clears old values, lets the base class set its colours
 * and passes the parsed text to ReadStyle, whose sections run in a fixed order because later ones
 * take defaults from earlier ones. Drawing overrides ask IsStyleUsable before using the values.
 */
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/visualmanagers/DARALookObjects.h"

// The run-time class registered here is also what lets SetResourceModule recognise, by
// DYNAMIC_DOWNCAST, whether the current look is of this kind.
IMPLEMENT_DYNCREATE(CDARAVisualManager2007, CDARAVisualManager2003)

int CDARAVisualManager2007::s_nStyle = CDARAVisualManager2007::Blue;
// Null means no module has been chosen yet; RefreshColors then tries the Blue style from the
// current resource module.
HINSTANCE CDARAVisualManager2007::s_hinstRes = nullptr;
// While this is TRUE, CleanStyle owns s_hinstRes and must free it.
BOOL CDARAVisualManager2007::s_bAutoFreeRes = FALSE;

using DARALook::Recreate;

namespace {

// The custom resource type under which descriptions are stored. SetStyle's existence test and
// RefreshColors' load both use it, so a description found by the first is looked up the same way
// by the second.
const wchar_t kStyleType[] = L"STYLE_XML";

// Makes a module the current resource module for one load.
class ResourceModuleScope {
public:
    // The previous handle is captured before the switch, so the destructor can put it back on any
    // way out of the scope.
    explicit ResourceModuleScope(HINSTANCE module) : m_previous(AfxGetResourceHandle())
    {
        // A null module leaves the current one in place; this happens in RefreshColors when no
        // style module could be chosen.
        if (module)
            AfxSetResourceHandle(module);
    }
    ~ResourceModuleScope() { AfxSetResourceHandle(m_previous); }
    // Copying is forbidden because a second object would restore the handle a second time,
    // possibly after another module had been made current.
    ResourceModuleScope(const ResourceModuleScope&) = delete;
    ResourceModuleScope& operator=(const ResourceModuleScope&) = delete;

private:
    HINSTANCE m_previous;
};

}  // namespace

CString CDARAVisualManager2007::s_strStylePrefix;

// The style fields keep their in-class defaults until RefreshColors runs, so a newly made look
// draws as the 2003 one.
CDARAVisualManager2007::CDARAVisualManager2007(BOOL bTemporary) : CDARAVisualManager2003(bTemporary)
{
    // The style is read when the look becomes the current one (or its
    // module changes), not here.
    m_mapFrameActive.InitHashTable(17);
}

CDARAVisualManager2007::~CDARAVisualManager2007()
{
    // Undo the tints a style gave the standard glyphs, also when a later load
    // failed: every variant is made again from the library's bitmap (else a
    // later look draws the grey and white glyphs in this style's colours),
    // and the black one at once.
    CDARAMenuGlyphs::ResetStrips();
    CDARAMenuGlyphs::Load(CDARAMenuGlyphs::kNormal, (COLORREF)-1);
}

// Builds the name under which a style's description is stored: 1 gives
// "BLACK_IDX_OFFICE2007_STYLE", while a number outside 0 to 3 gives the bare
// "IDX_OFFICE2007_STYLE". The prefixes here are fixed and separate from s_strStylePrefix, which is
// known only once a description has been read.
CString CDARAVisualManager2007::GetStyleResourceName(int nStyle)
{
    // The order must match the Style enum, since the style number is the index.
    static const LPCWSTR prefixes[] = {L"BLUE_", L"BLACK_", L"AQUA_", L"SILVER_"};
    CString name = nStyle >= 0 && nStyle < 4 ? prefixes[nStyle] : L"";
    name += L"IDX_OFFICE2007_STYLE";
    return name;
}

// Switches to a style found in the current resource module. The description is looked up before
// anything is changed, so a failed call leaves the style in use as it was. On success the reload
// happens inside SetResourceModule.
BOOL CDARAVisualManager2007::SetStyle(int nStyle)
{
    // Handle values up to 32 do not count as a loaded module, so in that case the style is looked
    // up again even if its number is unchanged.
    if (nStyle == s_nStyle && reinterpret_cast<UINT_PTR>(s_hinstRes) > 32)
        return TRUE;
    HINSTANCE module = AfxGetResourceHandle();
    if (!::FindResourceW(module, GetStyleResourceName(nStyle), kStyleType))
        return FALSE;
    // This clears s_hinstRes, without which SetResourceModule would see the same handle and skip
    // the reload when two styles live in one module. It also resets s_nStyle to Blue, so the new
    // number has to be stored after it.
    CleanUpResources();
    s_nStyle = nStyle;
    SetResourceModule(module);
    return TRUE;
}

// Stores the module and reloads at once if the current visual manager is a 2007 look. With another
// look current, or none, only the handle changes, and the description is read at a later
// RefreshColors.
void CDARAVisualManager2007::SetResourceModule(HINSTANCE hinstRes)
{
    if (hinstRes == s_hinstRes)
        return;
    s_hinstRes = hinstRes;
    if (auto* current = DYNAMIC_DOWNCAST(CDARAVisualManager2007, CDARAVisualManager::GetCurrent()))
        current->RefreshColors();
}

// Forgets the module, style number and prefix without freeing the module or reloading a look;
// freeing is left to CleanStyle.
void CDARAVisualManager2007::CleanUpResources()
{
    s_hinstRes = nullptr;
    s_nStyle = Blue;
    s_strStylePrefix.Empty();
}

void CDARAVisualManager2007::CleanStyle()
{
    // The library has to be freed before CleanUpResources, which sets the handle to null.
    if (s_bAutoFreeRes && reinterpret_cast<UINT_PTR>(s_hinstRes) > 32)
        ::FreeLibrary(s_hinstRes);
    // Clearing the flag keeps a second call from freeing a module again.
    s_bAutoFreeRes = FALSE;
    CleanUpResources();
}

// Puts the description's own prefix in front of an image name. The prefix is set by ReadVersion,
// so names made before that step would still carry the one from the previous style.
CString CDARAVisualManager2007::MakeResourceName(LPCTSTR lpszName)
{
    CString name = s_strStylePrefix;
    name += lpszName;
    return name;
}

// Both conditions are needed: m_bStyleLoaded tells that a 2007 description was accepted, while
// IsClassic is asked anew at each call, so a loaded style is set aside when that answer changes.
BOOL CDARAVisualManager2007::IsStyleUsable() const
{
    return m_bStyleLoaded && !IsClassic();
}

// Colours count from 1 but the array from 0: colour 3 is m_ContextStyles[2], and 0 or 8 gives
// null. The pointer refers to a member of this object, so the caller must not delete it or keep it
// longer than the look.
CDARARibbonContextStyle* CDARAVisualManager2007::GetContextStyle(int nColor)
{
    return IsContextColor(nColor) ? &m_ContextStyles[nColor - 1] : nullptr;
}

CString CDARAVisualManager2007::GetCaptionDocumentName(const CString& strWindowText, const CString& strTitle)
{
    // The 3 stands for the " - " between the two parts. For "Report.txt - Editor" the count is 19
    // - (6 + 3) = 10, which leaves "Report.txt"; a window text equal to the title gives 6 - 9 = -3
    // and so an empty name. Only lengths are compared, so the window text must really end with the
    // title.
    const int count = strWindowText.GetLength() - (strTitle.GetLength() + 3);
    return count > 0 ? strWindowText.Left(count) : CString();
}

void CDARAVisualManager2007::SetFrameActive(HWND hwnd, BOOL bActive)
{
    // IsFrameActive answers FALSE for a null handle without a lookup, so an entry for it would be
    // useless.
    if (hwnd)
        m_mapFrameActive.SetAt(hwnd, bActive);
}

BOOL CDARAVisualManager2007::IsFrameActive(HWND hwnd) const
{
    // No window is never active; a window never activated counts as active.
    if (!hwnd)
        return FALSE;
    // Lookup writes to the variable only when it finds the key, so this initial value is the
    // answer for a window without an entry.
    BOOL active = TRUE;
    m_mapFrameActive.Lookup(hwnd, active);
    return active;
}

void CDARAVisualManager2007::OnFrameDestroyed(HWND hwnd)
{
    // A later window may get the same handle; it must not inherit the state.
    m_mapFrameActive.RemoveKey(hwnd);
}

// Drops what the last style left behind: skins, pictures, caches, and colours set back to -1 or a
// default. RefreshColors runs it before anything is read, because the read methods often touch a
// field only if its key is present, and a key missing from the new description would otherwise
// show the old style's value.
void CDARAVisualManager2007::CleanUpStyle()
{
    for (CDARAControlRenderer* r : {&m_ctrlMenuHighlighted[0], &m_ctrlMenuHighlighted[1], &m_ctrlMenuItemBack,
                                    &m_ctrlToolBarBtn, &m_ctrlMenuScrollBtn[0], &m_ctrlMenuScrollBtn[1],
                                    &m_ctrlMenuItemShowAll, &m_ctrlMenuButtonBorder, &m_ctrlMenuBarBtn,
                                    &m_ctrlPopupBorder, &m_ctrlPopupResizeBar, &m_ctrlToolBarBorder})
        r->CleanUp();
    for (CDARAImageStrip* strip : {&m_imgPopupResizeBar_HV, &m_imgPopupResizeBar_HVT, &m_imgPopupResizeBar_V})
        strip->Clear();
    for (CDARARibbonContextStyle& style : m_ContextStyles) {
        for (CDARAControlRenderer* r : {&style.m_ctrlCaption, &style.m_ctrlBack, &style.m_ctrlTab,
                                        &style.m_ctrlBtnDefault})
            r->CleanUp();
        // The caches keep pictures drawn from the skins just cleaned up, so they must be emptied
        // together with them.
        style.m_cacheBack.Clear();
        style.m_cacheBtnDefault.Clear();
    }
    CleanUpRibbonStyle();
    CleanUpControlStyle();
    CleanUpTaskPaneStyle();
    CleanUpCaptionStyle();
    m_imgMenuItemMarkerC.Clear();
    m_imgToolBarGripper.Clear();
    m_imgToolBarTear.Clear();
    m_imgStatusBarPaneBorder.Clear();
    m_imgStatusBarSizeBox.Clear();
    m_cacheToolBarBtn.Clear();
    m_penSeparator2.DeleteObject();
    m_brMenuGroupBack.DeleteObject();
    m_clrMenuGroupText = (COLORREF)-1;
    m_brDlgBackground.DeleteObject();
    m_clrDlgBackground = (COLORREF)-1;
    Recreate(m_penGridSeparator, DARAGlobals().m_clrBarShadow);
    m_ctrlComboBoxBtn.CleanUp();
    m_ctrlRibbonComboBoxBtn.CleanUp();
    m_ctrlOutlookWndPageBtn.CleanUp();
    m_ctrlOutlookWndBar.CleanUp();
    // The value -1 marks these as not set. ReadEdit and ReadCombo give most of them a default
    // before looking at the description.
    for (COLORREF* clr : {&m_clrEditBorder, &m_clrEditBorderDisabled, &m_clrEditBorderHighlighted,
                          &m_clrEditSelection, &m_clrComboBorder, &m_clrComboBorderDisabled,
                          &m_clrComboBorderPressed, &m_clrComboBorderHighlighted, &m_clrComboBtnStart,
                          &m_clrComboBtnFinish, &m_clrComboBtnBorder, &m_clrComboBtnStartDisabled,
                          &m_clrComboBtnFinishDisabled, &m_clrComboBtnBorderDisabled, &m_clrComboBtnStartPressed,
                          &m_clrComboBtnFinishPressed, &m_clrComboBtnBorderPressed,
                          &m_clrComboBtnStartHighlighted, &m_clrComboBtnFinishHighlighted,
                          &m_clrComboBtnBorderHighlighted, &m_clrComboSelection})
        *clr = (COLORREF)-1;
    // A fresh object is needed here because ReadGrid leaves m_GridColors alone when the
    // description has no GRID section.
    m_GridColors = CDARAGridColors();

    const CDARAGlobals& g = DARAGlobals();
    m_clrPlannerTodayCaption1Start = RGB(247, 208, 112);
    m_clrPlannerTodayCaption1Finish = RGB(251, 230, 148);
    m_clrPlannerTodayCaption2Start = RGB(239, 155, 30);
    m_clrPlannerTodayCaption2Finish = RGB(250, 224, 139);
    m_clrPlannerTodayBorder = RGB(238, 147, 17);
    m_clrPlannerNcArea = g.m_clrFace;
    m_clrPlannerNcLine = g.m_clrShadow;
    m_clrPlannerNcText = g.m_clrButtonText;
    m_clrCaptionBarText = g.m_clrWindow;
    m_clrGridLeftOffset = g.m_clrBarFace;
    m_ToolTipParams = CDARAToolTipParams();
    // Stays FALSE unless ReadGlobals finds a TOOLTIP entry it can read.
    m_bToolTipParams = FALSE;
    // With the map empty, IsFrameActive reports TRUE for any window until SetFrameActive records
    // its state again.
    m_mapFrameActive.RemoveAll();
    // From here IsStyleUsable is FALSE, so a load that fails or stops early leaves the 2003
    // drawing in force; ReadVersion sets the flag again.
    m_bStyleLoaded = FALSE;
}

// The resource name passed in is the unprefixed one. Because MakeResourceName adds the prefix
// here, ReadVersion must have run before any section that reads skins.
void CDARAVisualManager2007::ReadRenderer(CDARATagParser& section, LPCTSTR lpszKey, LPCTSTR lpszResource,
                                          CDARAControlRenderer& renderer)
{
    section.ReadControlRenderer(lpszKey, renderer, MakeResourceName(lpszResource));
}

// The defaults are passed by value, so a caller may hand in fields that are close relatives of the
// targets. Both targets are set first and a colour found in the section then replaces its own,
// which lets a style give just one of the two.
void CDARAVisualManager2007::ReadColorPair(CDARATagParser& section, LPCTSTR lpszFirst, LPCTSTR lpszSecond,
                                           COLORREF& clrFirst, COLORREF& clrSecond, COLORREF clrFirstDefault,
                                           COLORREF clrSecondDefault)
{
    clrFirst = clrFirstDefault;
    clrSecond = clrSecondDefault;
    section.ReadColor(lpszFirst, clrFirst);
    section.ReadColor(lpszSecond, clrSecond);
}

void CDARAVisualManager2007::ReadGlobals(CDARATagParser& style)
{
    // This is a reference to the shared globals, so the colours and brushes set below reach all
    // code that draws with them, not just this look.
    CDARAGlobals& g = DARAGlobals();
    CDARATagParser globals = Element(style, L"GLOBALS");
    globals.ReadColor(L"BarText", g.m_clrBarText);
    if (globals.ReadColor(L"BarFace", g.m_clrBarFace)) {
        Recreate(g.m_brBarFace, g.m_clrBarFace);
        // A provisional value: "MenuShadowColor", read further down, replaces it when the style
        // gives one.
        m_clrMenuShadowBase = g.m_clrBarFace;
    }
    // The active colour is first copied to the inactive one, and the separate inactive key is read
    // afterwards. In the other order an explicit "InactiveCaption" would be overwritten.
    if (globals.ReadColor(L"ActiveCaption", g.m_clrActiveCaption)) {
        g.m_clrInactiveCaption = g.m_clrActiveCaption;
        Recreate(g.m_brActiveCaption, g.m_clrActiveCaption);
    }
    if (globals.ReadColor(L"CaptionText", g.m_clrCaptionText))
        g.m_clrInactiveCaptionText = g.m_clrCaptionText;
    globals.ReadColor(L"InactiveCaption", g.m_clrInactiveCaption);
    // Rebuilt without a condition, since the inactive colour may have changed either through its
    // own key or through the copy from the active one.
    Recreate(g.m_brInactiveCaption, g.m_clrInactiveCaption);
    globals.ReadColor(L"InactiveCaptionText", g.m_clrInactiveCaptionText);
    globals.ReadColor(L"BarShadow", g.m_clrBarShadow);
    globals.ReadColor(L"BarDkShadow", g.m_clrBarDarkShadow);
    globals.ReadColor(L"BarLight", g.m_clrBarLight);
    COLORREF clr = 0;
    if (globals.ReadColor(L"FloatToolBarBorder", clr))
        Recreate(m_brFloatingToolbarBorder, clr);
    globals.ReadColor(L"HighlightGradientDark", m_clrHighlightGradientDark);
    globals.ReadColor(L"HighlightGradientLight", m_clrHighlightGradientLight);
    // Each pressed gradient defaults to the one before it, reversed.
    ReadColorPair(globals, L"HighlightDnGradientDark", L"HighlightDnGradientLight", m_clrHighlightDnGradientDark,
                  m_clrHighlightDnGradientLight, m_clrHighlightGradientLight, m_clrHighlightGradientDark);
    // Worked through with dark D and light L for the highlight and no further keys: the pressed
    // pair becomes dark L, light D, and reversing that again gives the checked pair dark D, light
    // L, the same as the highlight. This is why the pressed pair must be complete first.
    ReadColorPair(globals, L"HighlightCheckedGradientDark", L"HighlightCheckedGradientLight",
                  m_clrHighlightCheckedGradientDark, m_clrHighlightCheckedGradientLight, m_clrHighlightDnGradientLight,
                  m_clrHighlightDnGradientDark);
    globals.ReadColor(L"PressedButtonBorder", m_clrPressedButtonBorder);
    // The selection colours change only as a pair.
    COLORREF selection = 0, selectionText = 0;
    // Both values go to locals first, so a style with "Highlight" but no "HighlightText" leaves
    // the existing selection colours and brush untouched.
    if (globals.ReadColor(L"Highlight", selection) && globals.ReadColor(L"HighlightText", selectionText)) {
        g.m_clrSelection = selection;
        g.m_clrSelectionText = selectionText;
        Recreate(g.m_brSelection, selection);
    }
    globals.ReadColor(L"MenuShadowColor", m_clrMenuShadowBase);
    m_clrMenuShadow = m_clrMenuShadowBase;
    // The dialog background falls back to the light bar colour, so this has to follow the reading
    // of "BarLight".
    m_clrDlgBackground = g.m_clrBarLight;
    globals.ReadColor(L"DlgBackColor", m_clrDlgBackground);
    Recreate(m_brDlgBackground, m_clrDlgBackground);
    m_ToolTipParams = CDARAToolTipParams();
    m_bToolTipParams = globals.ReadToolTipParams(L"TOOLTIP", m_ToolTipParams);
}

// Reads the menu section. Pens and brushes are rebuilt only when their colour is given, so
// otherwise the ones the 2003 look made stay in use. It runs after ReadVersion for the image
// prefix and before ReadBars, ReadEdit and ReadCombo, which use its colours.
void CDARAVisualManager2007::ReadMenu(CDARATagParser& style)
{
    CDARATagParser menu = Element(style, L"MENU");
    if (menu.ReadColor(L"Light", m_clrMenuLight))
        Recreate(m_brMenuLight, m_clrMenuLight);
    // CLR_DEFAULT stands for "not given". The fallback is the bar background, which is read later,
    // so ReadBars settles the colour and makes its brush.
    m_clrMenuRarelyUsed = CLR_DEFAULT;
    menu.ReadColor(L"Rarely", m_clrMenuRarelyUsed);
    menu.ReadColor(L"Border", m_clrMenuBorder);
    if (menu.ReadColor(L"Separator1", m_clrSeparator1))
        Recreate(m_penSeparator, m_clrSeparator1);
    if (menu.ReadColor(L"Separator2", m_clrSeparator2))
        Recreate(m_penSeparator2, m_clrSeparator2);
    COLORREF groupBack = 0;
    if (menu.ReadColor(L"GroupBackground", groupBack))
        Recreate(m_brMenuGroupBack, groupBack);
    menu.ReadColor(L"GroupText", m_clrMenuGroupText);
    if (menu.ReadColor(L"ItemBorder", m_clrMenuItemBorder))
        Recreate(m_penMenuItemBorder, m_clrMenuItemBorder);
    m_nMenuBorderSize = 1;
    menu.ReadInt(L"BorderSize", m_nMenuBorderSize);
    ReadRenderer(menu, L"ItemBack", L"IDB_OFFICE2007_MENU_ITEM_BACK", m_ctrlMenuItemBack);
    ReadRenderer(menu, L"Highlighted", L"IDB_OFFICE2007_MENU_BTN", m_ctrlMenuHighlighted[0]);
    ReadRenderer(menu, L"HighlightedDisabled", L"IDB_OFFICE2007_MENU_BTN_DISABLED", m_ctrlMenuHighlighted[1]);
    ReadRenderer(menu, L"ItemShowAll", L"IDB_OFFICE2007_MENU_ITEM_SHOWALL", m_ctrlMenuItemShowAll);
    ReadRenderer(menu, L"ButtonBorder", L"IDB_OFFICE2007_MENU_BTN_VERT_SEPARATOR", m_ctrlMenuButtonBorder);
    ReadRenderer(menu, L"ScrollBtn_T", L"IDB_OFFICE2007_MENU_BTN_SCROLL_T", m_ctrlMenuScrollBtn[0]);
    ReadRenderer(menu, L"ScrollBtn_B", L"IDB_OFFICE2007_MENU_BTN_SCROLL_B", m_ctrlMenuScrollBtn[1]);
    menu.ReadImage(L"ItemCheck", m_imgMenuItemMarkerC, MakeResourceName(L"IDB_OFFICE2007_MENU_ITEM_MARKER_C"));
    menu.ReadImage(L"ItemRadio", m_imgMenuItemMarkerR, MakeResourceName(L"IDB_OFFICE2007_MENU_ITEM_MARKER_R"));
    menu.ReadColor(L"TextNormal", m_clrMenuText);
    menu.ReadColor(L"TextHighlighted", m_clrMenuTextHighlighted);
    menu.ReadColor(L"TextDisabled", m_clrMenuTextDisabled);
    // Comes last because the glyphs take the menu text colour, read just above, as their default
    // tint.
    ReadMenuGlyphColors(menu);
}

void CDARAVisualManager2007::ReadMenuGlyphColors(CDARATagParser& menu)
{
    // The standard menu glyphs take the style's tints; the destructor
    // undoes them.
    COLORREF clr = m_clrMenuText;
    // The found flag decides between the two forms: a COLORS element with a tint for several
    // variants, or the single "ImagesColor" applied to the normal and black glyphs.
    BOOL hasColors = FALSE;
    CDARATagParser colors = Element(menu, L"COLORS", &hasColors);
    if (!hasColors) {
        menu.ReadColor(L"ImagesColor", clr);
        CDARAMenuGlyphs::Load(CDARAMenuGlyphs::kNormal, clr);
        CDARAMenuGlyphs::Load(CDARAMenuGlyphs::kBlack, clr);
        return;
    }
    colors.ReadColor(L"Black", clr);
    CDARAMenuGlyphs::Load(CDARAMenuGlyphs::kNormal, clr);
    // The variable still holds the tint of the normal glyphs, so a style with "Black" but no
    // "Black2" tints both sets alike.
    colors.ReadColor(L"Black2", clr);
    CDARAMenuGlyphs::Load(CDARAMenuGlyphs::kBlack, clr);
    const struct {
        LPCWSTR key;
        int variant;
    } others[] = {{L"Gray", CDARAMenuGlyphs::kGray},
                  {L"LtGray", CDARAMenuGlyphs::kLtGray},
                  {L"White", CDARAMenuGlyphs::kWhite},
                  {L"DkGray", CDARAMenuGlyphs::kDkGray}};
    for (const auto& other : others) {
        // Unlike the two sets above, these variants have no fallback: without a key of its own, a
        // variant is not loaded here.
        if (colors.ReadColor(other.key, clr))
            CDARAMenuGlyphs::Load(other.variant, clr);
    }
}

// Reads the toolbar, menu bar, scroll bar, status bar and caption bar parts. The default bar
// colours come first, since the toolbar's start from them, and ReadCombo, ReadGrid and ReadOutlook
// later build on the results.
void CDARAVisualManager2007::ReadBars(CDARATagParser& style)
{
    CDARATagParser bars = Element(style, L"BARS");
    CDARATagParser defaults = Element(bars, L"DEFAULT");
    if (defaults.ReadColor(L"Bkgnd", m_clrBarBkgnd))
        Recreate(m_brBarBkgnd, m_clrBarBkgnd);
    // Each gradient starts as the one before it.
    defaults.ReadColor(L"GradientLight", m_clrBarGradientLight);
    // The copy comes before the read, so a style giving just the light colour gets a flat fill
    // instead of a gradient that ends in an older look's colour.
    m_clrBarGradientDark = m_clrBarGradientLight;
    defaults.ReadColor(L"GradientDark", m_clrBarGradientDark);
    BOOL hasToolbar = FALSE;
    CDARATagParser toolbar = Element(bars, L"TOOLBAR", &hasToolbar);
    m_clrImageShadow = CDARADCPainter::MixColorsHsv(m_clrBarGradientDark, m_clrBarGradientLight, 1.0, 1, 1);
    ReadColorPair(toolbar, L"GradientLight", L"GradientDark", m_clrToolBarGradientLight, m_clrToolBarGradientDark,
                  m_clrBarGradientLight, m_clrBarGradientDark);
    // The vertical gradient copies the toolbar's horizontal one after that has been settled. A
    // style with toolbar colours but no vertical keys therefore gets the same shades in both
    // directions.
    m_clrToolBarGradientVertLight = m_clrToolBarGradientLight;
    m_clrToolBarGradientVertDark = m_clrToolBarGradientDark;
    toolbar.ReadColor(L"GradientVertLight", m_clrToolBarGradientVertLight);
    toolbar.ReadColor(L"GradientVertDark", m_clrToolBarGradientVertDark);
    toolbar.ReadColor(L"CustomizeButtonGradientLight", m_clrCustomizeButtonGradientLight);
    toolbar.ReadColor(L"CustomizeButtonGradientDark", m_clrCustomizeButtonGradientDark);
    if (toolbar.ReadColor(L"BottomLineColor", m_clrToolBarBottomLine))
        Recreate(m_penBottomLine, m_clrToolBarBottomLine);
    ReadRenderer(toolbar, L"BUTTON", L"IDB_OFFICE2007_TOOLBAR_BTN", m_ctrlToolBarBtn);
    ReadRenderer(toolbar, L"BORDER", L"IDB_OFFICE2007_TOOLBAR_BORDER", m_ctrlToolBarBorder);
    toolbar.ReadImage(L"GRIPPER", m_imgToolBarGripper, MakeResourceName(L"IDB_OFFICE2007_GRIPPER"));
    toolbar.ReadImage(L"TEAR", m_imgToolBarTear, MakeResourceName(L"IDB_OFFICE2007_TEAR"));
    // Relies on ReadGlobals having already put the style's "BarText" into the globals.
    const COLORREF barText = DARAGlobals().m_clrBarText;
    m_clrToolBarBtnText = m_clrToolBarBtnTextHighlighted = barText;
    toolbar.ReadColor(L"TextNormal", m_clrToolBarBtnText);
    toolbar.ReadColor(L"TextHighlighted", m_clrToolBarBtnTextHighlighted);
    toolbar.ReadColor(L"TextDisabled", m_clrToolBarBtnTextDisabled);
    // These two pens have no key of their own. They are made whenever a TOOLBAR element exists,
    // the first from the bottom line colour read above.
    if (hasToolbar) {
        Recreate(m_penBottomLineLight, CDARADCPainter::MixColors(m_clrToolBarBottomLine, RGB(255, 255, 255), 95));
        Recreate(m_penSeparatorLight, RGB(255, 255, 255));
    }

    // Must come before the status bar part, which takes the menu bar's button text colours as its
    // defaults.
    ReadMenuBar(bars);
    ReadScrollBars(bars);

    CDARATagParser status = Element(bars, L"STATUSBAR");
    ReadRenderer(status, L"BACK", L"IDB_OFFICE2007_STATUSBAR_BACK", m_ctrlStatusBarBack);
    ReadRenderer(status, L"BACK_EXT", L"IDB_OFFICE2007_STATUSBAR_BACK_EXT", m_ctrlStatusBarBackExt);
    status.ReadImage(L"PANEBORDER", m_imgStatusBarPaneBorder, MakeResourceName(L"IDB_OFFICE2007_STATUSBAR_PANEBORDER"));
    status.ReadImage(L"SIZEBOX", m_imgStatusBarSizeBox, MakeResourceName(L"IDB_OFFICE2007_STATUSBAR_SIZEBOX"));
    m_clrStatusBarText = m_clrMenuBarBtnText;
    m_clrStatusBarTextDisabled = m_clrExtStatusBarTextDisabled = m_clrMenuBarBtnTextDisabled;
    status.ReadColor(L"TextNormal", m_clrStatusBarText);
    status.ReadColor(L"TextDisabled", m_clrStatusBarTextDisabled);
    status.ReadColor(L"TextExtendedDisabled", m_clrExtStatusBarTextDisabled);

    // Caption bars keep the older look's gradient and the window colour's
    // text unless the style gives them.
    CDARATagParser captionBar = Element(bars, L"CAPTIONBAR");
    captionBar.ReadColor(L"GradientLight", m_clrCaptionBarGradientLight);
    captionBar.ReadColor(L"GradientDark", m_clrCaptionBarGradientDark);
    captionBar.ReadColor(L"TextNormal", m_clrCaptionBarText);

    // Replaces the marker left by ReadMenu now that the bar background is known. The brush below
    // is then made in either case, so it agrees with the final colour.
    if (m_clrMenuRarelyUsed == CLR_DEFAULT)
        m_clrMenuRarelyUsed = m_clrBarBkgnd;
    Recreate(m_brMenuRarelyUsed, m_clrMenuRarelyUsed);
}

// The defaults come from the globals and the menu item border, so ReadGlobals and ReadMenu have to
// run first. A description without an EDIT section keeps these defaults.
void CDARAVisualManager2007::ReadEdit(CDARATagParser& style)
{
    const CDARAGlobals& g = DARAGlobals();
    m_clrEditBorder = g.m_clrWindow;
    m_clrEditBorderDisabled = g.m_clrShadow;
    m_clrEditBorderHighlighted = m_clrMenuItemBorder;
    m_clrEditSelection = g.m_clrSelection;
    CDARATagParser edit = Element(style, L"EDIT");
    edit.ReadColor(L"BorderNormal", m_clrEditBorder);
    edit.ReadColor(L"BorderHighlighted", m_clrEditBorderHighlighted);
    edit.ReadColor(L"BorderDisabled", m_clrEditBorderDisabled);
    edit.ReadColor(L"Selection", m_clrEditSelection);
}

// First derives a full set of colours from the globals, the menu item border, the toolbar gradient
// and the highlight gradients, then lets the COMBO section override them. The sections supplying
// those values must be read before it.
void CDARAVisualManager2007::ReadCombo(CDARATagParser& style)
{
    const CDARAGlobals& g = DARAGlobals();
    m_clrComboBorder = m_clrComboBtnBorder = g.m_clrWindow;
    m_clrComboBorderDisabled = g.m_clrShadow;
    m_clrComboBorderHighlighted = m_clrComboBorderPressed = m_clrMenuItemBorder;
    m_clrComboBtnBorderHighlighted = m_clrComboBtnBorderPressed = m_clrMenuItemBorder;
    m_clrComboSelection = g.m_clrSelection;
    m_clrComboBtnStart = m_clrToolBarGradientDark;
    m_clrComboBtnFinish = m_clrToolBarGradientLight;
    m_clrComboBtnStartDisabled = m_clrComboBtnFinishDisabled = g.m_clrFace;
    m_clrComboBtnStartHighlighted = m_clrHighlightGradientDark;
    m_clrComboBtnFinishHighlighted = m_clrHighlightGradientLight;
    m_clrComboBtnStartPressed = m_clrHighlightDnGradientDark;
    m_clrComboBtnFinishPressed = m_clrHighlightDnGradientLight;

    CDARATagParser combo = Element(style, L"COMBO");
    combo.ReadColor(L"BorderNormal", m_clrComboBorder);
    combo.ReadColor(L"BorderHighlighted", m_clrComboBorderHighlighted);
    combo.ReadColor(L"BorderDisabled", m_clrComboBorderDisabled);
    // Copied again after the highlighted border has been read, so that a style's own highlighted
    // colour carries over to the pressed state unless "BorderPressed" is given.
    m_clrComboBorderPressed = m_clrComboBorderHighlighted;
    combo.ReadColor(L"BorderPressed", m_clrComboBorderPressed);
    combo.ReadColor(L"Selection", m_clrComboSelection);

    CDARATagParser button = Element(combo, L"BUTTON");
    ReadComboButton(button, GetComboButtonColors(FALSE));

    // The ribbon's combo buttons start as the classic ones.
    const ComboButtonColors classic = GetComboButtonColors(FALSE), ribbon = GetComboButtonColors(TRUE);
    // The twelve colours are copied by value and the skin is not. This must stay before ReadRibbon
    // in ReadStyle, or the ribbon's own combo colours would be overwritten.
    for (int i = 0; i < ComboButtonColors::kCount; ++i)
        *ribbon.colors[i] = *classic.colors[i];
}

// Returns pointers to this object's fields, not copies, so that ReadComboButton can fill either
// set with the same code. The listing must follow the enum's offsets: kPressed + kBorder is 6 + 2
// = 8, the pressed border. The result must not outlive the look.
CDARAVisualManager2007::ComboButtonColors CDARAVisualManager2007::GetComboButtonColors(BOOL bRibbon)
{
    if (bRibbon)
        return {{&m_clrRibbonComboBtnStart, &m_clrRibbonComboBtnFinish, &m_clrRibbonComboBtnBorder,
                 &m_clrRibbonComboBtnStartDisabled, &m_clrRibbonComboBtnFinishDisabled,
                 &m_clrRibbonComboBtnBorderDisabled, &m_clrRibbonComboBtnStartPressed,
                 &m_clrRibbonComboBtnFinishPressed, &m_clrRibbonComboBtnBorderPressed,
                 &m_clrRibbonComboBtnStartHighlighted, &m_clrRibbonComboBtnFinishHighlighted,
                 &m_clrRibbonComboBtnBorderHighlighted},
                &m_ctrlRibbonComboBoxBtn};
    return {{&m_clrComboBtnStart, &m_clrComboBtnFinish, &m_clrComboBtnBorder, &m_clrComboBtnStartDisabled,
             &m_clrComboBtnFinishDisabled, &m_clrComboBtnBorderDisabled, &m_clrComboBtnStartPressed,
             &m_clrComboBtnFinishPressed, &m_clrComboBtnBorderPressed, &m_clrComboBtnStartHighlighted,
             &m_clrComboBtnFinishHighlighted, &m_clrComboBtnBorderHighlighted},
            &m_ctrlComboBoxBtn};
}

void CDARAVisualManager2007::ReadComboButton(CDARATagParser& button, const ComboButtonColors& target)
{
    using C = ComboButtonColors;
    button.ReadColor(L"GradientStartNormal", *target.colors[C::kStart]);
    button.ReadColor(L"GradientFinishNormal", *target.colors[C::kFinish]);
    button.ReadColor(L"BtnBorderNormal", *target.colors[C::kBorder]);
    // The state colours stand in for a skin that is absent or cannot be
    // loaded, so that a missing bitmap still leaves the described colours.
    CString image;
    // Both the tag and a successful load are required. With a skin in place the method returns,
    // and the state colours keep the defaults the caller gave them.
    if (button.ExtractTag(L"IMAGE", image) &&
        CDARATagParser::ParseControlRenderer(image, *target.image, MakeResourceName(L"IDB_OFFICE2007_COMBOBOX_BTN")))
        return;
    const struct {
        LPCWSTR key;
        int index;
    } states[] = {{L"GradientStartHighlighted", C::kHighlighted + C::kStart},
                  {L"GradientFinishHighlighted", C::kHighlighted + C::kFinish},
                  {L"GradientStartDisabled", C::kDisabled + C::kStart},
                  {L"GradientFinishDisabled", C::kDisabled + C::kFinish},
                  {L"GradientStartPressed", C::kPressed + C::kStart},
                  {L"GradientFinishPressed", C::kPressed + C::kFinish},
                  {L"BtnBorderHighlighted", C::kHighlighted + C::kBorder},
                  {L"BtnBorderDisabled", C::kDisabled + C::kBorder}};
    for (const auto& state : states)
        button.ReadColor(state.key, *target.colors[state.index]);
    *target.colors[C::kPressed + C::kBorder] = *target.colors[C::kHighlighted + C::kBorder];
    button.ReadColor(L"BtnBorderPressed", *target.colors[C::kPressed + C::kBorder]);
}

// Fills the seven context records from one CATEGORY element. The ribbon's category text colours
// serve as defaults and must already be set. Without the element the records are left as
// CleanUpStyle made them.
void CDARAVisualManager2007::ReadRibbonContexts(CDARATagParser& contexts)
{
    BOOL hasCategory = FALSE;
    CDARATagParser category = Element(contexts, L"CATEGORY", &hasCategory);
    if (!hasCategory)
        return;
    // One set of parameters serves the seven colours, each with its own
    // bitmaps named after the colour's letter.
    CDARAControlRendererParams back, tab, caption, button;
    COLORREF tabText = m_clrRibbonCategoryText, tabTextHot = m_clrRibbonCategoryTextHighlighted;
    COLORREF captionText = m_clrRibbonCategoryText;
    category.ReadControlRendererParams(L"BACK", back);
    CDARATagParser tabParser = Element(category, L"TAB");
    tabParser.ReadControlRendererParams(L"BUTTON", tab);
    tabParser.ReadColor(L"TextNormal", tabText);
    tabParser.ReadColor(L"TextHighlighted", tabTextHot);
    CDARATagParser captionParser = Element(category, L"CAPTION");
    captionParser.ReadControlRendererParams(L"BACK", caption);
    captionParser.ReadColor(L"TextNormal", captionText);
    category.ReadControlRendererParams(L"BUTTON_DEFAULT", button);
    // The position in this list fixes the colour number: entry 0 is context colour 1, as
    // GetContextStyle subtracts one.
    static const LPCWSTR letters[kContextColorCount] = {L"R", L"O", L"Y", L"G", L"B", L"I", L"V"};
    for (int i = 0; i < kContextColorCount; ++i) {
        CString base = L"IDB_OFFICE2007_RIBBON_CONTEXT_";
        base += letters[i];
        base += L"_";
        // The prefix is added to the common stem once, and the four endings follow. The first
        // round thus yields the style's prefix, then "IDB_OFFICE2007_RIBBON_CONTEXT_R_", then for
        // example "CATEGORY_TAB".
        base = MakeResourceName(base);
        CDARARibbonContextStyle& ctx = m_ContextStyles[i];
        // The parameter objects are shared by all rounds, so the resource name has to be replaced
        // before each Create, or a colour would be built with the previous one's bitmap.
        button.SetResourceID(base + L"BTN_DEFAULT");
        ctx.m_ctrlBtnDefault.Create(button, FALSE);
        tab.SetResourceID(base + L"CATEGORY_TAB");
        ctx.m_ctrlTab.Create(tab, FALSE);
        caption.SetResourceID(base + L"CATEGORY_CAPTION");
        ctx.m_ctrlCaption.Create(caption, FALSE);
        back.SetResourceID(base + L"CATEGORY_BACK");
        ctx.m_ctrlBack.Create(back, FALSE);
        ctx.m_clrTabText = tabText;
        ctx.m_clrTabTextHighlighted = tabTextHot;
        ctx.m_clrCaptionText = captionText;
    }
}

void CDARAVisualManager2007::ReadGrid(CDARATagParser& style)
{
    const CDARAGlobals& g = DARAGlobals();
    m_clrGridLeftOffset = g.m_clrBarFace;
    m_clrGridGroupLine = g.m_clrBarShadow;
    BOOL hasGrid = FALSE;
    CDARATagParser grid = Element(style, L"GRID", &hasGrid);
    // Called even when there is no GRID section, with the empty parser that Element then returns,
    // so that the grid header is handled in that case too.
    ReadGridHeader(grid);
    if (!hasGrid)
        return;
    COLORREF clr = 0;
    if (grid.ReadColor(L"ExpandBoxLight", clr))
        Recreate(m_penGridExpandBoxLight, clr);
    if (grid.ReadColor(L"ExpandBoxDark", clr))
        Recreate(m_penGridExpandBoxDark, clr);
    grid.ReadColor(L"LeftOffset", m_clrGridLeftOffset);
    grid.ReadColor(L"GroupLine", m_clrGridGroupLine);
    // The sub-line follows the group line actually read, not the shadow colour set as its default
    // above.
    m_clrGridGroupSubLine = m_clrGridGroupLine;
    grid.ReadColor(L"GroupSubLine", m_clrGridGroupSubLine);
    // The derived colours are used only when a GRID section exists but its COLORS cannot be read.
    // With no GRID section at all the method has already returned, and the default-constructed
    // colours stay.
    if (!grid.ReadGridColors(L"COLORS", m_GridColors))
        DeriveGridColors();
}

// Works from the toolbar colours of ReadBars and the ribbon combo colours of ReadCombo and
// ReadRibbon, so ReadGrid has to stay after them in ReadStyle.
void CDARAVisualManager2007::DeriveGridColors()
{
    // Rows and groups in the toolbar's shades, selections in the ribbon's
    // highlighted combo button colours.
    CDARAGridColors& c = m_GridColors;
    c.m_EvenColors.m_clrBackground = m_clrToolBarGradientLight;
    c.m_EvenColors.m_clrText = c.m_OddColors.m_clrText = c.m_GroupColors.m_clrText = m_clrToolBarBtnText;
    c.m_OddColors.m_clrBackground = c.m_GroupColors.m_clrBackground = m_clrToolBarGradientDark;
    c.m_GroupColors.m_clrGradient = m_clrToolBarGradientLight;
    c.m_GroupSelColors.m_clrBackground = c.m_HeaderSelColors.m_clrBackground = m_clrRibbonComboBtnStartHighlighted;
    c.m_GroupSelColors.m_clrGradient = c.m_SelColors.m_clrBackground = c.m_HeaderSelColors.m_clrGradient =
        m_clrRibbonComboBtnFinishHighlighted;
    c.m_HeaderSelColors.m_clrBorder = m_clrRibbonComboBtnBorderHighlighted;
    c.m_OffsetColors.m_clrBackground = c.m_OffsetColors.m_clrBorder = c.m_clrHorzLine = m_clrToolBarGradientDark;
    c.m_clrVertLine = m_clrToolBarBottomLine;
}

void CDARAVisualManager2007::ReadOutlook(CDARATagParser& style)
{
    // The caption bar text may have been replaced in ReadBars, so these four defaults already
    // follow the style when it gives that colour.
    m_clrOutlookCaptionTextNormal = m_clrOutlookPageTextNormal = m_clrOutlookPageTextHighlighted =
        m_clrOutlookPageTextPressed = m_clrCaptionBarText;
    CDARATagParser outlook = Element(style, L"OUTLOOK");
    Element(outlook, L"CAPTION").ReadColor(L"TextNormal", m_clrOutlookCaptionTextNormal);
    CDARATagParser page = Element(outlook, L"PAGEBUTTON");
    ReadRenderer(page, L"BACK", L"IDB_OFFICE2007_OUTLOOK_BTN_PAGE", m_ctrlOutlookWndPageBtn);
    page.ReadColor(L"TextNormal", m_clrOutlookPageTextNormal);
    page.ReadColor(L"TextHighlighted", m_clrOutlookPageTextHighlighted);
    page.ReadColor(L"TextPressed", m_clrOutlookPageTextPressed);
    CDARATagParser bar = Element(outlook, L"BAR");
    ReadRenderer(bar, L"BACK", L"IDB_OFFICE2007_OUTLOOK_BAR_BACK", m_ctrlOutlookWndBar);
}

// Decides whether the description is accepted at all. If the number is missing or is not 2007,
// m_bStyleLoaded stays FALSE and the prefix is not touched, and ReadStyle stops there.
void CDARAVisualManager2007::ReadVersion(CDARATagParser& style)
{
    m_nStyleType = 20;
    CDARATagParser version = Element(style, L"VERSION");
    int number = 0;
    if (!version.ReadInt(L"NUMBER", number) || number != 2007)
        return;
    version.ReadInt(L"TYPE", m_nStyleType);
    // Brings the short form to the long one: 1 becomes 10 and 2 becomes 20, while 10 and 20 stay
    // as they are. Code such as GetRibbonQATRightMargin compares with the long form only.
    if (m_nStyleType < 10)
        m_nStyleType *= 10;
    m_bStyleLoaded = TRUE;
    // A description without a prefix names its images without one, whatever
    // the module read before it used.
    CString prefix;
    version.ReadString(L"ID_PREFIX", prefix);
    prefix.Trim();
    s_strStylePrefix = prefix;
}

// Reloads the whole look. The clean-up comes first and the 2003 colours second, so that the
// description is laid over a complete set of base values. Any early exit or failed load leaves the
// look drawing as the 2003 one.
void CDARAVisualManager2007::RefreshColors()
{
    CleanUpStyle();
    CDARAVisualManager2003::RefreshColors();
    if (!CDARATagParser::IsNt5OrLater() || IsClassic())
        return;
    m_nMenuBorderSize = 1;
    // If this look is the current one, SetStyle comes back into this method through
    // SetResourceModule. The handle is stored before that happens, so the inner call does not
    // choose a style again and the nesting ends there.
    if (!s_hinstRes)
        SetStyle(Blue);
    // Has to live until ReadStyle returns, because the skins and images named in the description
    // are loaded while it is being read.
    ResourceModuleScope scope(s_hinstRes);

    CDARATagParser parser;
    // The static style number chooses the description, so all instances of the look load the same
    // one.
    if (parser.LoadFromResource(GetStyleResourceName(s_nStyle), kStyleType))
        ReadStyle(parser);
}

void CDARAVisualManager2007::ReadStyle(CDARATagParser& description)
{
    description.SetOwnLevelOnly(TRUE);
    CDARATagParser style = Element(description, L"STYLE");
    // Must be the first section read: it accepts or refuses the description and sets the prefix
    // for the images that the later ones load.
    ReadVersion(style);
    if (!m_bStyleLoaded)
        return;
    // The order below carries meaning. Menu leaves its rarely-used colour for Bars to finish, Edit
    // and Combo start from Globals, Menu and Bars, Ribbon follows Combo, which presets its combo
    // buttons, and Grid and Outlook use colours settled before them. Check those defaults before
    // moving a line.
    ReadGlobals(style);
    ReadMainWnd(style);
    ReadMenu(style);
    ReadBars(style);
    ReadEdit(style);
    ReadCombo(style);
    ReadTask(style);
    ReadTabs(style);
    ReadHeader(style);
    ReadRibbon(style);
    ReadPlanner(style);
    ReadGrid(style);
    ReadOutlook(style);
    ReadPopup(style);
    ReadSlider(style);
}

void CDARAVisualManager2007::OnHighlightMenuItem(CDC* pDC, CDARAToolbarMenuButton* pButton, CRect rect,
                                                 COLORREF& clrText)
{
    if (!IsStyleUsable()) {
        CDARAVisualManager2003::OnHighlightMenuItem(pDC, pButton, rect, clrText);
        return;
    }
    // The skin only: the item keeps the text colour it chose, and without
    // the skin the row stays unhighlighted.
    const bool disabled = pButton && (pButton->m_nStyle & DARA_TBBS_DISABLED);
    // Slot 1 holds the disabled skin, as filled by ReadMenu; a null button counts as enabled.
    // DrawSkin draws nothing when the renderer has no picture.
    DrawSkin(m_ctrlMenuHighlighted[disabled ? 1 : 0], pDC, rect, 0);
}

COLORREF CDARAVisualManager2007::GetHighlightedMenuItemTextColor(CDARAToolbarMenuButton* pButton)
{
    // A value of -1 means there is no style colour for this text, so the 2003 look's choice is
    // used even while the style is otherwise in force.
    if (!IsStyleUsable() || m_clrMenuTextHighlighted == (COLORREF)-1)
        return CDARAVisualManager2003::GetHighlightedMenuItemTextColor(pButton);
    return m_clrMenuTextHighlighted;
}

COLORREF CDARAVisualManager2007::GetToolbarDisabledTextColor()
{
    if (!IsStyleUsable() || m_clrToolBarBtnTextDisabled == (COLORREF)-1)
        return CDARAVisualManager2003::GetToolbarDisabledTextColor();
    return m_clrToolBarBtnTextDisabled;
}

// Depends on the style type alone, not on IsStyleUsable. A description with TYPE 1 is stored as 10
// and gives 0; the default type 20 gives 13.
int CDARAVisualManager2007::GetRibbonQATRightMargin() const
{
    // The older style generation puts the quick access toolbar flush right.
    return m_nStyleType == 10 ? 0 : 13;
}

COLORREF CDARAVisualManager2007::GetRibbonQATTextColor(BOOL bDisabled)
{
    // Colours of an earlier load do not outlive a style that can no longer
    // be used.
    if (!IsStyleUsable())
        return CDARAVisualManager2003::GetRibbonQATTextColor(bDisabled);
    return bDisabled ? m_clrRibbonCategoryTextDisabled : m_clrRibbonCategoryText;
}
