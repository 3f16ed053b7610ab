// Check box, radio button and hyperlink elements: sizes at fixed label
// sizes, the marker states the looks receive, the disabled text colour, and
// the hyperlink's link, tooltip and icon.
#include "officeui/controls/DARAToolTipCtrl.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/ribbon/DARARibbonCheckBox.h"
#include "officeui/ribbon/DARARibbonDescBuilder.h"
#include "officeui/ribbon/DARARibbonElements.h"
#include "officeui/ribbon/DARARibbonHyperlink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace checktest {

// One recorded call to the look. Besides 'c' and 'r', kind can be the capitals 'C' and 'R', which
// mark calls to the commands-list hooks; for those, pressed holds the row's selected flag, since
// the list hooks have no pressed argument.
struct Marker {
    char kind;  // 'c' check box, 'r' radio
    CRect rect;
    int checked;
    BOOL highlighted, pressed, enabled;
};

// A look that paints nothing for markers and records what it was asked to paint. The tests hand
// ChangeVisualManager a runtime class and hold no pointer to the resulting object, so the record
// is static.
class MarkerLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(MarkerLook)
public:
    void OnDrawCheckBoxEx(CDC*, CRect rect, int nState, BOOL bHighlighted, BOOL bPressed, BOOL bEnabled) override
    {
        s_markers.push_back({'c', rect, nState, bHighlighted, bPressed, bEnabled});
    }
    void OnDrawRadioButtonEx(CDC*, CRect rect, BOOL bOn, BOOL bHighlighted, BOOL bPressed, BOOL bEnabled) override
    {
        s_markers.push_back({'r', rect, bOn, bHighlighted, bPressed, bEnabled});
    }
    void OnDrawRibbonCheckBoxOnList(CDC*, CDARABaseRibbonElement* pElement, CRect rect, BOOL bIsSelected,
                                    BOOL bHighlighted) override
    {
        // The checked and enabled values are read from the element while the hook runs, so a state
        // that the element changes just for the duration of the call shows up here.
        s_markers.push_back({'C', rect, pElement->IsChecked(), bHighlighted, bIsSelected, !pElement->IsDisabled()});
    }
    void OnDrawRibbonRadioButtonOnList(CDC*, CDARABaseRibbonElement* pElement, CRect rect, BOOL bIsSelected,
                                       BOOL bHighlighted) override
    {
        s_markers.push_back({'R', rect, pElement->IsChecked(), bHighlighted, bIsSelected, !pElement->IsDisabled()});
    }
    // This colour and the two below differ from each other and from the DC's starting colour, so a
    // recorded text colour tells which source supplied it.
    COLORREF GetToolbarDisabledTextColor() override { return RGB(1, 2, 3); }
    COLORREF GetRibbonQATTextColor(BOOL bDisabled) override { return bDisabled ? RGB(4, 5, 6) : RGB(7, 8, 9); }
    static std::vector<Marker> s_markers;
};
IMPLEMENT_DYNCREATE(MarkerLook, CDARAVisualManager)
std::vector<Marker> MarkerLook::s_markers;

// Records the colour and place of the label.
class RecordingCheckBox : public CDARARibbonCheckBox {
public:
    using CDARARibbonCheckBox::CDARARibbonCheckBox;
    // Takes the colour from the DC, not from the COLORREF argument, because the tests check what
    // OnDraw has selected into the DC by the time the label is drawn. No text is painted.
    int DrawRibbonText(CDC* pDC, const CString&, CRect rect, UINT, COLORREF) override
    {
        m_textColour = pDC->GetTextColor();
        m_textRect = rect;
        return rect.Height();
    }
    COLORREF m_textColour = CLR_INVALID;
    CRect m_textRect;
};

// A 200 x 60 drawing surface in memory, used for measuring, drawing and reading pixels back.
class MemoryDC {
public:
    MemoryDC()
    {
        m_dc.CreateCompatibleDC(nullptr);
        // A new memory DC holds a 1 x 1 monochrome bitmap, so a 32-bit one is selected to let
        // colours be drawn and read back with GetPixel.
        m_bitmap.CreateBitmap(200, 60, 1, 32, nullptr);
        m_old = m_dc.SelectObject(&m_bitmap);
        // The known starting colour: an enabled label must be drawn in it, and OnDraw must leave
        // it in the DC.
        m_dc.SetTextColor(RGB(10, 20, 30));
    }
    // Members are destroyed in reverse order, the bitmap before the DC, and GDI does not delete a
    // bitmap that is still selected. The old one therefore goes back first.
    ~MemoryDC() { m_dc.SelectObject(m_old); }
    CDC* operator->() { return &m_dc; }
    CDC* Get() { return &m_dc; }

private:
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_old = nullptr;
};

// Installs the recording look for the length of a test and saves the global scale, which the size
// test changes.
class RibbonCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(MarkerLook));
        // The record is static and outlives a test, so markers from the previous one are dropped
        // here.
        MarkerLook::s_markers.clear();
        m_scale = DARAGlobals().m_dblScale;
    }
    void TearDown() override
    {
        DARAGlobals().m_dblScale = m_scale;
        // The look is global to the process; the standard one is put back so that later tests do
        // not draw through the recorder.
        CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(CDARAVisualManager));
    }
    double m_scale = 1.0;
};

// At scale 1 the width is the label's plus 28 and the height is the larger of label and 16-pixel
// box plus a margin of 3 above and below: 40 x 13 gives 68 and 16 + 6 = 22, while 50 x 20 gives 78
// and 20 + 6 = 26. An empty label still leaves room for the box. At 1.25 both dimensions grow by
// 4, and 0.75 expects the same result as 1.25.
TEST_F(RibbonCheckTest, SizeFollowsTheLabelAndTheBox)
{
    struct Case {
        CSize label;
        double scale;
        CSize expected;
    } cases[] = {
        {CSize(40, 13), 1.0, CSize(68, 22)},
        {CSize(50, 20), 1.0, CSize(78, 26)},
        {CSize(0, 0), 1.0, CSize(28, 22)},
        {CSize(40, 13), 1.25, CSize(72, 26)},
        {CSize(40, 13), 0.75, CSize(72, 26)},
    };
    MemoryDC dc;
    for (const Case& c : cases) {
        DARAGlobals().m_dblScale = c.scale;
        CDARARibbonCheckBox check(1, L"x");
        CDARARibbonRadioButton radio(2, L"y");
        // The cast gives the list one element type; both pointers refer to the real objects, so
        // the radio button's own overrides are what run.
        for (CDARARibbonCheckBox* box : {&check, static_cast<CDARARibbonCheckBox*>(&radio)}) {
            // The label size is set by hand so that the expected numbers do not depend on a font.
            box->m_sizeTextRight = c.label;
            EXPECT_EQ(box->GetIntermediateSize(dc.Get()), c.expected) << c.label.cx << " scale " << c.scale;
            EXPECT_EQ(box->GetRegularSize(dc.Get()), c.expected);
            EXPECT_EQ(box->GetCompactSize(dc.Get()), c.expected);
            EXPECT_EQ(box->m_szMargin, CSize(2, 3));
        }
    }
}

// The expected states follow one pattern. Highlighted means hot or focused, and not disabled.
// Pressed needs the button down with the element highlighted, and not disabled. Checked is the
// element's own state, or an unchecked box that is shown pressed. The last row sets everything at
// once: the marker stays checked, but disabling removes both the hot and the pressed look.
TEST_F(RibbonCheckTest, MarkerStatesAndPlace)
{
    // The first five flags are put on the element before drawing; the last four are what the look
    // must receive.
    struct Case {
        BOOL checked, highlighted, focused, pressed, disabled;
        int shownChecked;
        BOOL shownHighlighted, shownPressed, enabled;
    } cases[] = {
        {FALSE, FALSE, FALSE, FALSE, FALSE, 0, FALSE, FALSE, TRUE},
        {TRUE, FALSE, FALSE, FALSE, FALSE, 1, FALSE, FALSE, TRUE},
        {FALSE, TRUE, FALSE, FALSE, FALSE, 0, TRUE, FALSE, TRUE},
        {FALSE, FALSE, TRUE, FALSE, FALSE, 0, TRUE, FALSE, TRUE},
        // Pressed on an unchecked box: shown checked while the button is down.
        {FALSE, TRUE, FALSE, TRUE, FALSE, 1, TRUE, TRUE, TRUE},
        // Pressed but the mouse has left it: no longer shown pressed.
        {FALSE, FALSE, FALSE, TRUE, FALSE, 0, FALSE, FALSE, TRUE},
        {TRUE, TRUE, TRUE, TRUE, TRUE, 1, FALSE, FALSE, FALSE},
    };
    MemoryDC dc;
    for (char kind : {'c', 'r'}) {
        for (const Case& c : cases) {
            RecordingCheckBox check(5, L"Label");
            CDARARibbonRadioButton radio(6, L"Label");
            // The cast makes both arms of the conditional lvalues of the base class, so box refers
            // to check or radio itself and not to a sliced copy.
            CDARARibbonCheckBox& box = kind == 'c' ? static_cast<CDARARibbonCheckBox&>(check) : radio;
            box.m_bIsChecked = c.checked;
            box.m_bIsHighlighted = c.highlighted;
            box.m_bIsFocused = c.focused;
            box.m_bIsPressed = c.pressed;
            box.m_bIsDisabled = c.disabled;
            box.GetIntermediateSize(dc.Get());
            // With margins of 2 the marker starts at 10 + 2 + 1 = 13 and, being 16 wide, ends at
            // 29. In a height of 30 it is centred from (30 - 16) / 2 = 7 to 23.
            box.m_rect = CRect(10, 0, 110, 30);
            // Cleared right before the draw, so the count of one below covers this draw alone.
            MarkerLook::s_markers.clear();
            box.OnDraw(dc.Get());
            // A fatal check, because the next line indexes the vector.
            ASSERT_EQ(MarkerLook::s_markers.size(), 1u);
            const Marker& m = MarkerLook::s_markers[0];
            EXPECT_EQ(m.kind, kind);
            EXPECT_EQ(m.checked, c.shownChecked);
            EXPECT_EQ(m.highlighted, c.shownHighlighted);
            EXPECT_EQ(m.pressed, c.shownPressed);
            EXPECT_EQ(m.enabled, c.enabled);
            // One pixel inside the margins, centred vertically.
            EXPECT_EQ(m.rect, CRect(13, 7, 29, 23));
        }
    }
    // Runs the fixture's own cleanup and setup in mid-test, which gives a newly installed look and
    // an empty record for the last check. The scale is restored before it is saved again, so the
    // final TearDown still restores the right value.
    RibbonCheckTest::TearDown();
    RibbonCheckTest::SetUp();
    // This box has been neither measured nor given a rectangle, and drawing it must send no
    // marker.
    CDARARibbonCheckBox empty(1, L"x");
    empty.OnDraw(dc.Get());
    EXPECT_TRUE(MarkerLook::s_markers.empty());
}

// In a commands list the marker is the look's list sample, told whether the
// row is selected and hot; its square follows the row and the text offset.
TEST_F(RibbonCheckTest, ListSampleGoesToTheLooksListHooks)
{
    // The marker's side is the smaller of row height and text offset. A 24-pixel row with offset
    // 20 gives a side of 20 and (24 - 20) / 2 = 2 pixels above it; a 16-pixel row gives a side of
    // 16 and (20 - 16) / 2 = 2 pixels to its left.
    struct Case {
        CRect row;
        int offset;
        CRect marker;
    } cases[] = {
        {CRect(0, 0, 150, 24), 20, CRect(0, 2, 20, 22)},   // tall row: text offset square, centred vertically
        {CRect(0, 30, 150, 46), 20, CRect(2, 30, 18, 46)},  // low row: row-high square, centred in the offset
    };
    MemoryDC dc;
    for (const Case& c : cases) {
        CDARARibbonCheckBox check(1, L"Check");
        CDARARibbonRadioButton radio(2, L"Radio");
        check.m_bIsChecked = TRUE;
        // The radio button is disabled so that the checks at the end can compare what the look saw
        // with what the element keeps.
        radio.m_bIsDisabled = TRUE;
        MarkerLook::s_markers.clear();
        // The last two arguments are selected and highlighted. The radio call below passes them
        // the other way round, so swapping them on the way to the look would fail the checks.
        check.OnDrawOnList(dc.Get(), L"Check", c.offset, c.row, TRUE, FALSE);
        radio.OnDrawOnList(dc.Get(), L"Radio", c.offset, c.row, FALSE, TRUE);
        // The draws happen in sequence, so index 0 is the check box and index 1 the radio button.
        ASSERT_EQ(MarkerLook::s_markers.size(), 2u);
        const Marker& box = MarkerLook::s_markers[0];
        EXPECT_EQ(box.kind, 'C');
        EXPECT_EQ(box.rect, c.marker);
        EXPECT_EQ(box.checked, 1);
        EXPECT_TRUE(box.pressed);  // selected
        EXPECT_FALSE(box.highlighted);
        const Marker& round = MarkerLook::s_markers[1];
        EXPECT_EQ(round.kind, 'R');
        EXPECT_EQ(round.rect, c.marker);
        EXPECT_FALSE(round.pressed);
        EXPECT_TRUE(round.highlighted);
        // A list sample never looks disabled; the element stays disabled.
        EXPECT_TRUE(round.enabled);
        // Taken with the check above, this requires the disabled flag to be off while the look's
        // hook reads it and back on once OnDrawOnList returns.
        EXPECT_TRUE(radio.IsDisabled());
    }
}

// An enabled label keeps the DC's colour. A disabled one takes the toolbar's disabled colour, or
// the quick access toolbar's disabled colour when the element sits there.
TEST_F(RibbonCheckTest, DisabledLabelColourDependsOnTheQuickAccessToolbar)
{
    MemoryDC dc;
    struct Case {
        BOOL disabled, onQat;
        COLORREF colour;
    } cases[] = {
        {FALSE, FALSE, RGB(10, 20, 30)},
        {TRUE, FALSE, RGB(1, 2, 3)},
        {TRUE, TRUE, RGB(4, 5, 6)},
    };
    for (const Case& c : cases) {
        RecordingCheckBox box(5, L"Label");
        box.m_bIsDisabled = c.disabled;
        box.m_bQuickAccessMode = c.onQat;
        box.GetIntermediateSize(dc.Get());
        box.m_rect = CRect(10, 0, 110, 30);
        box.OnDraw(dc.Get());
        EXPECT_EQ(box.m_textColour, c.colour);
        // The label's rectangle starts 4 pixels right of the marker, which ends at 29, and takes
        // the rest of the element at full height.
        EXPECT_EQ(box.m_textRect, CRect(33, 0, 110, 30));
        // The DC's colour is given back.
        EXPECT_EQ(dc->GetTextColor(), RGB(10, 20, 30));
    }
}

TEST_F(RibbonCheckTest, HyperlinkTooltipSizeAndIcon)
{
    CDARARibbonHyperlink link(7, L"Home page", L"https://example.org/");
    // With no tooltip set separately, the link itself serves as the tooltip.
    EXPECT_EQ(link.GetToolTipText(), CString(L"https://example.org/"));
    EXPECT_EQ(link.GetLink(), CString(L"https://example.org/"));
    // A null link is accepted and reads back as an empty string.
    link.SetLink(nullptr);
    EXPECT_TRUE(link.GetLink().IsEmpty());
    // This link stays in place until the copy at the end of the test.
    link.SetLink(L"mailto:a@b.c");

    MemoryDC dc;
    // On the quick access toolbar the library's 16 x 16 link icon stands in
    // for the text.
    link.m_bQuickAccessMode = TRUE;
    EXPECT_EQ(link.GetRegularSize(dc.Get()), CSize(16 + 2 * link.m_szMargin.cx, 16 + 2 * link.m_szMargin.cy));
    // Measuring has a side effect: on the quick access toolbar GetRegularSize gives the element
    // its link icon, so the handle is looked at after the call.
    ASSERT_NE(link.m_hIconSmall, nullptr);
    EXPECT_EQ(link.m_hIconSmall, CDARARibbonHyperlink::LinkIcon());
    // The handle is the one LinkIcon returns, which other links get too. The element must
    // therefore not be marked to destroy it.
    EXPECT_FALSE(link.m_bAutoDestroyIcon);
    // The icon's centre is its blue disc.
    dc->FillSolidRect(0, 0, 16, 16, RGB(255, 255, 255));
    ::DrawIconEx(dc->GetSafeHdc(), 0, 0, link.m_hIconSmall, 16, 16, 0, nullptr, DI_NORMAL);
    // The pixel is compared with thresholds, strong blue and little red, rather than with one
    // exact colour.
    const COLORREF centre = dc->GetPixel(3, 8);
    EXPECT_GT(GetBValue(centre), 0xA0);
    EXPECT_LT(GetRValue(centre), 0x40);
    // The corner keeps the white fill, so the icon was drawn with its transparency and not as a
    // solid square.
    EXPECT_EQ(dc->GetPixel(0, 0), RGB(255, 255, 255));

    // An icon of its own is kept.
    HICON own = ::CreateIcon(nullptr, 16, 16, 1, 32, nullptr, nullptr);
    CDARARibbonHyperlink withIcon(8, L"x", L"y");
    withIcon.m_hIconSmall = own;
    withIcon.SetLinkIcon();
    EXPECT_EQ(withIcon.m_hIconSmall, own);
    // The handle is taken out before the icon is destroyed, so the element's destructor does not
    // meet a dead handle.
    withIcon.m_hIconSmall = nullptr;
    ::DestroyIcon(own);

    // Off the toolbar the size is the text's.
    link.m_bQuickAccessMode = FALSE;
    // Measured with the font now in the DC, the same one the element has to measure with for the
    // sizes to agree.
    const CSize text = dc->GetTextExtent(CString(L"Home page"));
    // The link icon from the toolbar step is still set here, yet it adds nothing to the width off
    // the toolbar.
    EXPECT_EQ(link.GetRegularSize(dc.Get()), CSize(text.cx + 2 * link.m_szMargin.cx, text.cy + 2 * link.m_szMargin.cy));

    // Copies keep the link.
    CDARARibbonHyperlink copy;
    copy.CopyFrom(link);
    EXPECT_EQ(copy.GetLink(), CString(L"mailto:a@b.c"));
}

// In a panel's middle size a hyperlink measures as a small button of its
// text with the link icon beside it; its own size is the text's alone.
TEST_F(RibbonCheckTest, HyperlinkMiddleSizeIsTheButtons)
{
    MemoryDC dc;
    CDARARibbonHyperlink link(7, L"Home page", L"https://example.org/");
    const CSize regular = link.GetRegularSize(dc.Get());  // gives it the link icon
    ASSERT_NE(link.m_hIconSmall, nullptr);
    link.OnCalcTextSize(dc.Get());
    const CSize text = dc->GetTextExtent(CString(L"Home page"));
    // Margins 3, the image-to-text gap (the margin), the 16-pixel icon and one pixel.
    const CSize middle = link.GetIntermediateSize(dc.Get());
    // As an example, a text of 50 x 13 would give 3 + 6 + 50 + 16 + 1 = 76 wide and 16 + 6 = 22
    // high. The explicit int is needed because the literal is an int and text.cy a LONG, from
    // which std::max cannot deduce one type.
    EXPECT_EQ(CSize(3 + 2 * 3 + text.cx + 16 + 1, std::max<int>(16, text.cy) + 2 * 3), middle);
    EXPECT_NE(regular, middle);
}

// The tooltip of a check box, a radio button or a link shows no image,
// that of a plain button its own.
TEST_F(RibbonCheckTest, TooltipsOfChecksAndLinksShowNoImage)
{
    CWnd owner;
    // The tooltip control needs a real window as its parent. This one is created without
    // WS_VISIBLE and stays hidden.
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    CDARAToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&owner));
    CDARARibbonHyperlink link(7, L"Home page", L"https://example.org/");
    link.m_bQuickAccessMode = TRUE;
    // Called directly, without measuring the element first as the tests above do.
    link.SetLinkIcon();
    ASSERT_NE(link.m_hIconSmall, nullptr);
    CDARARibbonButton button(8, L"Go");
    CDARARibbonCheckBox check(9, L"Check");
    CDARARibbonRadioButton radio(10, L"Radio");
    // The three elements borrow the link's icon so that each of the four cases has one. A missing
    // tooltip image then comes from the kind of element and not from a missing icon.
    for (CDARARibbonButton* element : {&button, static_cast<CDARARibbonButton*>(&check),
                                       static_cast<CDARARibbonButton*>(&radio)})
        element->m_hIconSmall = link.m_hIconSmall;
    const struct {
        const char* name;
        CDARARibbonButton* element;
        bool image;
    } cases[] = {{"button", &button, true}, {"link", &link, false}, {"check", &check, false}, {"radio", &radio, false}};
    for (const auto& c : cases) {
        tip.SetRibbonElement(c.element);
        EXPECT_EQ(c.image, tip.GetIconSize() != CSize(0, 0)) << c.name;
    }
    // The borrowed icon is taken back before the elements go out of scope, so their destructors
    // find nothing to release.
    for (CDARARibbonButton* element : {&button, static_cast<CDARARibbonButton*>(&check),
                                       static_cast<CDARARibbonButton*>(&radio)})
        element->m_hIconSmall = nullptr;
    // The locals are destroyed in reverse order, the elements before the tooltip object. Closing
    // the tooltip window here, while the element it shows last still exists, and before its owner,
    // keeps that order harmless.
    tip.DestroyWindow();
    owner.DestroyWindow();
}

// Builds a bar from XML with one element of each kind in one panel and checks that the builder
// picks the matching class and carries over ID, text, keys and link.
TEST_F(RibbonCheckTest, BuiltFromDescriptions)
{
    CDARARibbonDescription description;
    CString xml = L"<HEADER></HEADER><RIBBON_BAR><CATEGORIES><CATEGORY><ELEMENT_NAME>Category</ELEMENT_NAME>"
                  L"<PANELS><PANEL><ELEMENT_NAME>Panel</ELEMENT_NAME><ELEMENTS>"
                  L"<ELEMENT><ELEMENT_NAME>Button_Check</ELEMENT_NAME><ID><VALUE>11</VALUE></ID><TEXT>Ruler</TEXT>"
                  L"<KEYS>R</KEYS></ELEMENT>"
                  L"<ELEMENT><ELEMENT_NAME>Button_Radio</ELEMENT_NAME><ID><VALUE>12</VALUE></ID><TEXT>One</TEXT></ELEMENT>"
                  L"<ELEMENT><ELEMENT_NAME>Button_Hyperlink</ELEMENT_NAME><ID><VALUE>13</VALUE></ID><TEXT>Site</TEXT>"
                  L"<LINK>http://x/?a=1&amp;b=2</LINK></ELEMENT>"
                  L"</ELEMENTS></PANEL></PANELS></CATEGORY></CATEGORIES></RIBBON_BAR>";
    ASSERT_TRUE(description.Read(xml));
    CDARARibbonBar bar;
    CDARARibbonDescBuilder(description).BuildRibbonBar(bar);
    CDARARibbonPanel* panel = bar.GetCategory(0)->GetPanel(0);
    // Fatal, since the elements are fetched by index from here on.
    ASSERT_EQ(panel->GetCount(), 3);
    auto* check = dynamic_cast<CDARARibbonCheckBox*>(panel->GetElement(0));
    ASSERT_NE(check, nullptr);
    // A radio button is also a check box, so the cast above would succeed for one as well. This
    // second cast tells the two apart.
    EXPECT_EQ(dynamic_cast<CDARARibbonRadioButton*>(check), nullptr);
    EXPECT_EQ(check->m_nID, 11u);
    EXPECT_EQ(check->m_strText, CString(L"Ruler"));
    EXPECT_EQ(check->m_strKeys, CString(L"R"));
    EXPECT_NE(dynamic_cast<CDARARibbonRadioButton*>(panel->GetElement(1)), nullptr);
    auto* link = dynamic_cast<CDARARibbonHyperlink*>(panel->GetElement(2));
    ASSERT_NE(link, nullptr);
    // A link is raw text: written and read as it stands.
    EXPECT_EQ(link->GetLink(), CString(L"http://x/?a=1&amp;b=2"));
}

}  // namespace checktest
