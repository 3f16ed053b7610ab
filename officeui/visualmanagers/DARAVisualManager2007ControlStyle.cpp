// The common-control part of the 2007 look's style description: the tab
// skins and colours, the menu bar's text colours, the scroll bar skins and
// the slider thumbs.
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include "officeui/visualmanagers/DARALookObjects.h"

// Loads the skins, pens and colours of tabs, menu bar, popup menus, scroll bars and sliders from a
// style description into the manager's members, and releases the tab, scroll bar and slider part
// of them. Each reader takes a parent element, finds its own section and passes keys and resource
// names on to the parser and ReadRenderer. The cleanup belongs before a new description, because
// parts the description leaves out are mostly skipped and would otherwise keep the previous
// style's look. The menu bar starts from the toolbar's colours, so those must already be read.
void CDARAVisualManager2007::CleanUpControlStyle()
{
    for (int i = 0; i < 2; ++i) {
        m_ctrlTab3D[i].CleanUp();
        m_ctrlTabFlat[i].CleanUp();
        m_penTabFlatInner[i].DeleteObject();
        m_penTabFlatOuter[i].DeleteObject();
        for (int v = 0; v < 2; ++v)
            for (CDARAControlRenderer* r : {&m_ctrlScrollBarBack[i][v], &m_ctrlScrollBarItem[i][v],
                                            &m_ctrlScrollBarThumbBack[i][v], &m_ctrlScrollBarThumbIcon[i][v]})
                r->CleanUp();
    }
    for (CDARAControlRenderer& r : m_ctrlSliderThumb)
        r.CleanUp();
    // ReadTabs supplies no fallback of its own, so CLR_DEFAULT is what marks a tab colour the
    // description has not given.
    for (COLORREF* clr : {&m_clrTab3DFace, &m_clrTab3DBlack, &m_clrTab3DDark, &m_clrTab3DDarkShadow, &m_clrTab3DLight,
                          &m_clrTab3DHighlight, &m_clrTabFlatFace, &m_clrTabFlatBlack, &m_clrTabFlatDark,
                          &m_clrTabFlatDarkShadow, &m_clrTabFlatLight, &m_clrTabFlatHighlight, &m_clrTabTextActive,
                          &m_clrTabTextInactive})
        *clr = CLR_DEFAULT;
}

void CDARAVisualManager2007::ReadMenuBar(CDARATagParser& bars)
{
    // The toolbar's text colours are copied first, so the MENUBAR element needs to name only those
    // that differ.
    m_clrMenuBarBtnText = m_clrToolBarBtnText;
    m_clrMenuBarBtnTextHighlighted = m_clrToolBarBtnTextHighlighted;
    m_clrMenuBarBtnTextDisabled = m_clrToolBarBtnTextDisabled;
    CDARATagParser menuBar = Element(bars, L"MENUBAR");
    menuBar.ReadColor(L"TextNormal", m_clrMenuBarBtnText);
    menuBar.ReadColor(L"TextHighlighted", m_clrMenuBarBtnTextHighlighted);
    menuBar.ReadColor(L"TextDisabled", m_clrMenuBarBtnTextDisabled);
    ReadColorPair(menuBar, L"GradientLight", L"GradientDark", m_clrMenuBarGradientLight, m_clrMenuBarGradientDark,
                  m_clrToolBarGradientLight, m_clrToolBarGradientDark);
    // This pair is handed the menu bar gradient filled just above, as that one is handed the
    // toolbar's, so the two calls must stay in this order.
    ReadColorPair(menuBar, L"GradientVertLight", L"GradientVertDark", m_clrMenuBarGradientVertLight,
                  m_clrMenuBarGradientVertDark, m_clrMenuBarGradientLight, m_clrMenuBarGradientDark);
    ReadRenderer(menuBar, L"BUTTON", L"IDB_OFFICE2007_MENUBAR_BTN", m_ctrlMenuBarBtn);

    CDARATagParser popupBar = Element(bars, L"POPUPBAR");
    ReadRenderer(popupBar, L"BORDER", L"IDB_OFFICE2007_POPUPMENU_BORDER", m_ctrlPopupBorder);
    CDARATagParser resizeBar = Element(popupBar, L"RESIZEBAR");
    ReadRenderer(resizeBar, L"BACK", L"IDB_OFFICE2007_POPUPMENU_RESIZEBAR", m_ctrlPopupResizeBar);
    const struct {
        LPCWSTR key, resource;
        CDARAImageStrip& strip;
    } grips[] = {{L"ICON_HV", L"IDB_OFFICE2007_POPUPMENU_RESIZEBAR_ICON_HV", m_imgPopupResizeBar_HV},
                 {L"ICON_HVT", L"IDB_OFFICE2007_POPUPMENU_RESIZEBAR_ICON_HVT", m_imgPopupResizeBar_HVT},
                 {L"ICON_V", L"IDB_OFFICE2007_POPUPMENU_RESIZEBAR_ICON_V", m_imgPopupResizeBar_V}};
    for (const auto& grip : grips)
        resizeBar.ReadImage(grip.key, grip.strip, MakeResourceName(grip.resource));
}

// Fills the scroll bar skins, indexed first by direction (0 for HORZ, 1 for VERT) and then by
// variant (keys ending in 1 or 2). A direction missing from the description is skipped.
void CDARAVisualManager2007::ReadScrollBars(CDARATagParser& bars)
{
    CDARATagParser scrollBar = Element(bars, L"SCROLLBAR");
    static const LPCWSTR directions[2] = {L"HORZ", L"VERT"};
    for (int i = 0; i < 2; ++i) {
        BOOL found = FALSE;
        CDARATagParser direction = Element(scrollBar, directions[i], &found);
        if (!found)
            continue;
        // The skins' names start as the status bar's do.
        CString base = L"IDB_OFFICE2007_STATUSBAR_";
        base += directions[i];
        const struct {
            LPCWSTR key;
            CDARAControlRenderer (&renderers)[2][2];
        } parts[] = {{L"BACK_", m_ctrlScrollBarBack},
                     {L"ITEM_", m_ctrlScrollBarItem},
                     {L"THUMB_BACK_", m_ctrlScrollBarThumbBack},
                     {L"THUMB_ICON_", m_ctrlScrollBarThumbIcon}};
        for (const auto& part : parts) {
            for (int v = 0; v < 2; ++v) {
                CString key = part.key;
                key += v == 0 ? L"1" : L"2";
                // For VERT, ITEM_ and v = 0 the key is ITEM_1, the resource
                // IDB_OFFICE2007_STATUSBAR_VERT_ITEM_1 and the target m_ctrlScrollBarItem[1][0].
                ReadRenderer(direction, key, base + L"_" + key, part.renderers[i][v]);
            }
        }
    }
}

void CDARAVisualManager2007::ReadTabs(CDARATagParser& style)
{
    CDARATagParser tabs = Element(style, L"TABS");
    tabs.ReadColor(L"TextColorActive", m_clrTabTextActive);
    tabs.ReadColor(L"TextColorInactive", m_clrTabTextInactive);
    const struct {
        LPCWSTR section;
        LPCWSTR resource;
        CDARAControlRenderer (&renderers)[2];
        COLORREF* colours[6];
    } kinds[] = {
        {L"3D", L"IDB_OFFICE2007_TAB_3D", m_ctrlTab3D,
         {&m_clrTab3DFace, &m_clrTab3DBlack, &m_clrTab3DDark, &m_clrTab3DDarkShadow, &m_clrTab3DLight,
          &m_clrTab3DHighlight}},
        {L"FLAT", L"IDB_OFFICE2007_TAB_FLAT", m_ctrlTabFlat,
         {&m_clrTabFlatFace, &m_clrTabFlatBlack, &m_clrTabFlatDark, &m_clrTabFlatDarkShadow, &m_clrTabFlatLight,
          &m_clrTabFlatHighlight}},
    };
    static const LPCWSTR colourKeys[6] = {L"Face", L"Black", L"Dark", L"DarkShadow", L"Light", L"Highlight"};
    for (const auto& kind : kinds) {
        CDARATagParser section = Element(tabs, kind.section);
        CDARAControlRendererParams params;
        // The parameters are read directly rather than through ReadRenderer because two skins are
        // created from them; that is also why the resource name is put in by hand.
        if (section.ReadControlRendererParams(L"BUTTON", params)) {
            params.SetResourceID(MakeResourceName(kind.resource));
            // The same skin upside down serves tabs at the bottom.
            if (kind.renderers[0].Create(params, FALSE))
                kind.renderers[1].Create(params, TRUE);
        }
        // The colour pointers of each kind follow the order of colourKeys, so both lists have to
        // change together.
        for (int i = 0; i < 6; ++i)
            section.ReadColor(colourKeys[i], *kind.colours[i]);
        // Only the flat tabs have border pens; comparing addresses recognizes their pass without
        // testing the section's name.
        if (&kind.renderers[0] != &m_ctrlTabFlat[0])
            continue;
        static const LPCWSTR penKeys[4] = {L"BorderInnerNormal", L"BorderInnerActive", L"BorderOuterNormal",
                                           L"BorderOuterActive"};
        CPen* pens[4] = {&m_penTabFlatInner[0], &m_penTabFlatInner[1], &m_penTabFlatOuter[0],
                         &m_penTabFlatOuter[1]};
        for (int i = 0; i < 4; ++i) {
            COLORREF clr = 0;
            // A pen is made only for a colour that was read; the others stay without a handle
            // after the cleanup.
            if (section.ReadColor(penKeys[i], clr))
                DARALook::Recreate(*pens[i], clr);
        }
    }
}

void CDARAVisualManager2007::ReadSlider(CDARATagParser& style)
{
    CDARATagParser slider = Element(style, L"SLIDER");
    static const LPCWSTR keys[6] = {L"THUMB_B", L"THUMB_H", L"THUMB_T", L"THUMB_R", L"THUMB_V", L"THUMB_L"};
    // A key's place in the list is its index in m_ctrlSliderThumb: 2 is THUMB_T, loaded from
    // IDB_OFFICE2007_SLIDER_THUMB_T. Reordering the keys would put the skins in different slots.
    for (int i = 0; i < 6; ++i) {
        CString resource = L"IDB_OFFICE2007_SLIDER_";
        resource += keys[i];
        ReadRenderer(slider, keys[i], resource, m_ctrlSliderThumb[i]);
    }
}
