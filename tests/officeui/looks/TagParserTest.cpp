// The tag-text reader: element cutting, the typed converters and the
// resource-backed readers (style text and skin bitmaps of the test style).
#include <gtest/gtest.h>

#include <climits>

#include "officeui/ribbon/DARATagParser.h"

namespace {

// One element cut out of a text: whether it was found, its value and what
// is left of the text.
struct CutCase {
    LPCWSTR text;
    LPCWSTR name;
    BOOL found;
    LPCWSTR value;
    LPCWSTR rest;
};

// Each case gets a fresh parser, because a successful cut takes the element out of the buffer. The
// value starts empty, so a failed case with an expected L"" shows only that no text came back, not
// whether the output was written. The rest is compared with the whole buffer, so a failed cut must
// leave the input exactly as it was.
void ExpectCut(const CutCase& c, BOOL bOwnLevelOnly)
{
    CDARATagParser parser(c.text);
    parser.SetOwnLevelOnly(bOwnLevelOnly);
    CString value;
    EXPECT_EQ(c.found, parser.ExtractTag(c.name, value)) << c.text;
    EXPECT_STREQ(c.value, value.GetString()) << c.text;
    EXPECT_STREQ(c.rest, parser.GetBuffer().GetString()) << c.text;
}

TEST(TagParserExtract, CutsElementsInDocumentOrder)
{
    // The first row pairs tags by depth: the outer A ends at the last closing tag, where stopping
    // at the first one would give "1<A>2". The B row trims spaces, line breaks and tabs from the
    // value and joins the text on both sides into "xy". Names are case-sensitive and must match
    // whole, so neither <a> nor <AB> is taken for A. Two opening tags with one closing tag fail as
    // a whole; the inner pair is not used instead. An empty element still counts as found.
    const CutCase cases[] = {
        {L"<A>1<A>2</A>3</A>", L"A", TRUE, L"1<A>2</A>3", L""},
        {L"x<B>  padded\r\n\t</B>y", L"B", TRUE, L"padded", L"xy"},
        {L"<a>1</a>", L"A", FALSE, L"", L"<a>1</a>"},
        {L"<A>open only", L"A", FALSE, L"", L"<A>open only"},
        {L"<A><A>1</A>", L"A", FALSE, L"", L"<A><A>1</A>"},
        {L"<E></E>tail", L"E", TRUE, L"", L"tail"},
        {L"<AB>1</AB><A>2</A>", L"A", TRUE, L"2", L"<AB>1</AB>"},
        {L"", L"A", FALSE, L"", L""},
    };
    for (const CutCase& c : cases)
        ExpectCut(c, FALSE);
}

TEST(TagParserExtract, RepeatedNameReadsEachThenFails)
{
    // Each successful cut removes the first match, so repeated calls walk through elements of the
    // same name: after "x" the buffer holds only the "y" element, and after "y" nothing is left. A
    // loop over such a list can therefore end on the first FALSE.
    CDARATagParser parser(L"<ELEMENT>x</ELEMENT><ELEMENT>y</ELEMENT>");
    CString value;
    ASSERT_TRUE(parser.ExtractTag(L"ELEMENT", value));
    EXPECT_STREQ(L"x", value.GetString());
    ASSERT_TRUE(parser.ExtractTag(L"ELEMENT", value));
    EXPECT_STREQ(L"y", value.GetString());
    EXPECT_FALSE(parser.ExtractTag(L"ELEMENT", value));
    // A null text is accepted and gives an empty buffer.
    CDARATagParser empty(nullptr);
    EXPECT_TRUE(empty.GetBuffer().IsEmpty());
}

TEST(TagParserExtract, OwnLevelSkipsElementsNestedInOthers)
{
    // With the rule off, the second row would read 1 and the third would also read 1, since the
    // first match in document order wins. In the fifth row P is never closed, so it opens no
    // level; if it did, X would count as nested and be missing.
    const CutCase cases[] = {
        // Only a nested one: missing at this level, the text untouched.
        {L"<RIBBON><EDIT>1</EDIT></RIBBON>", L"EDIT", FALSE, L"", L"<RIBBON><EDIT>1</EDIT></RIBBON>"},
        // A nested one before the own one: the own one is read.
        {L"<RIBBON><EDIT>1</EDIT></RIBBON><EDIT>2</EDIT>", L"EDIT", TRUE, L"2",
         L"<RIBBON><EDIT>1</EDIT></RIBBON>"},
        // Deeper nesting and a same-name element inside the skipped one.
        {L"<G><H><X>1</X></H><G><X>2</X></G></G><X>3</X>", L"X", TRUE, L"3", L"<G><H><X>1</X></H><G><X>2</X></G></G>"},
        // Its own nested same-name elements stay in its value.
        {L"<X>a<X>b</X></X>", L"X", TRUE, L"a<X>b</X>", L""},
        // Stray closing tags and a never-closed tag are plain text.
        {L"</Q>< X><P><X>4</X>", L"X", TRUE, L"4", L"</Q>< X><P>"},
        {L"<A>1</A", L"B", FALSE, L"", L"<A>1</A"},
    };
    for (const CutCase& c : cases)
        ExpectCut(c, TRUE);
    // The typed readers follow the same rule.
    CDARATagParser section(L"<BUTTON><TextNormal>1,2,3</TextNormal></BUTTON>");
    section.SetOwnLevelOnly(TRUE);
    // The start colour differs from the nested 1,2,3, so a reader that looked inside BUTTON would
    // show up in the value as well as in the result.
    COLORREF clr = RGB(9, 9, 9);
    EXPECT_FALSE(section.ReadColor(L"TextNormal", clr));
    EXPECT_EQ(RGB(9, 9, 9), clr);
    // Without the rule an element is found anywhere, as the ribbon's
    // description expects.
    CDARATagParser anywhere(L"<RIBBON><EDIT>1</EDIT></RIBBON>");
    // This parser never calls SetOwnLevelOnly, so the check also fixes that the rule is off in a
    // new parser.
    CString value;
    EXPECT_TRUE(anywhere.ExtractTag(L"EDIT", value));
    EXPECT_STREQ(L"1", value.GetString());
}

TEST(TagParserNumbers, ReadLikeWtolButSaturate)
{
    // Reading skips leading spaces, takes one sign and stops at the first character that is not a
    // digit: "12abc" gives 12, and "0x1F" gives 0 because it stops at the x. Text without digits
    // gives 0 rather than an error. One past the top, 2147483648, stays at INT_MAX, where a
    // wrapping conversion would turn negative.
    struct Case {
        LPCWSTR text;
        int value;
    } cases[] = {
        {L"42", 42},
        {L"  -17  ", -17},
        {L"+8", 8},
        {L"0x1F", 0},
        {L"12abc", 12},
        {L"abc", 0},
        {L"", 0},
        {L"2147483647", INT_MAX},
        {L"2147483648", INT_MAX},
        {L"99999999999999999999999999", INT_MAX},
        {L"-2147483648", INT_MIN},
        {L"-99999999999999999999999999", INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, CDARATagParser::ParseNumber(c.text)) << c.text;
}

TEST(TagParserReaders, MissingElementLeavesOutputAlone)
{
    CDARATagParser parser(L"<FLAG>true</FLAG><OTHER>no</OTHER><N> 7 </N><S>  word </S>");
    // The start values are chosen so that a write shows: each flag starts as the opposite of what
    // its element says, and 5 is neither TRUE nor FALSE, so even a plain FALSE written for a
    // missing element would be noticed.
    BOOL flag = FALSE, other = TRUE, missingFlag = 5;
    int number = 0, missing = 99;
    CString text;
    EXPECT_TRUE(parser.ReadBool(L"FLAG", flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(parser.ReadBool(L"OTHER", other));
    EXPECT_FALSE(other);
    EXPECT_FALSE(parser.ReadBool(L"NONE", missingFlag));
    EXPECT_EQ(5, missingFlag);
    EXPECT_TRUE(parser.ReadInt(L"N", number));
    EXPECT_EQ(7, number);
    // Reading is also cutting: the N read above is gone from the buffer, so a second read of the
    // same name fails and must leave 99 in place.
    EXPECT_FALSE(parser.ReadInt(L"N", missing));
    EXPECT_EQ(99, missing);
    EXPECT_TRUE(parser.ReadString(L"S", text));
    EXPECT_STREQ(L"word", text.GetString());
}

TEST(TagParserSplit, ListRules)
{
    // Entries are trimmed and empty ones dropped, so " a,,b, " yields a and b. Text without a
    // comma is not a list at all, and a lone comma fails because no entry is left.
    struct Case {
        LPCWSTR text;
        BOOL ok;
        int count;
        LPCWSTR last;
    } cases[] = {
        {L"1, 2 ,3", TRUE, 3, L"3"},
        {L" a,,b, ", TRUE, 2, L"b"},
        {L"single", FALSE, 0, nullptr},
        {L"", FALSE, 0, nullptr},
        {L",", FALSE, 0, nullptr},
    };
    for (const Case& c : cases) {
        CStringArray items;
        // The failing rows expect a count of 0, so the leftover entry proves that the output array
        // is emptied even when the split fails.
        items.Add(L"stale");
        EXPECT_EQ(c.ok, CDARATagParser::SplitList(c.text, items)) << c.text;
        // The count has to be asserted, since the last entry is indexed from it just below.
        ASSERT_EQ(c.count, items.GetSize()) << c.text;
        // Failing rows carry a null last entry; their count is 0, so the index would be -1.
        if (c.last) {
            EXPECT_STREQ(c.last, items[c.count - 1].GetString());
        }
    }
}

TEST(TagParserColor, FormsAndRejections)
{
    // Failing rows must still hold this colour afterwards, so a rejected text may not leave a
    // half-read value behind.
    const COLORREF untouched = RGB(1, 1, 1);
    // Three forms are read: R, G and B elements, a list of exactly three numbers, and a single
    // number taken as the COLORREF itself, whose lowest byte is red, so 255 is pure red.
    // Components keep only their low byte: 300 - 256 = 44. Empty text succeeds as 0, and so does R
    // with G but no B, which does not become RGB(9, 9, 0). Lists of two or four numbers are
    // rejected, as is a colour with an A element.
    struct Case {
        LPCWSTR text;
        BOOL ok;
        COLORREF value;
    } cases[] = {
        {L"<R>255</R><G>0</G><B>0</B>", TRUE, RGB(255, 0, 0)},
        {L"255, 0, 0", TRUE, RGB(255, 0, 0)},
        {L"255", TRUE, RGB(255, 0, 0)},
        {L"16777215", TRUE, RGB(255, 255, 255)},
        {L"-1", TRUE, (COLORREF)-1},
        {L"300, 0, 0", TRUE, RGB(44, 0, 0)},
        {L"", TRUE, 0},
        {L"<R>9</R><G>9</G>", TRUE, 0},
        {L"<A>128</A><R>1</R><G>2</G><B>3</B>", FALSE, untouched},
        {L"1, 2, 3, 4", FALSE, untouched},
        {L"1, 2", FALSE, untouched},
    };
    for (const Case& c : cases) {
        COLORREF value = untouched;
        EXPECT_EQ(c.ok, CDARATagParser::ParseColor(c.text, value)) << c.text;
        EXPECT_EQ(c.value, value) << c.text;
    }
}

TEST(TagParserGeometry, PointsSizesAndRects)
{
    // Both coordinates are needed. With only one given, neither is written, so x and y both stay
    // at -5.
    struct PointCase {
        LPCWSTR text;
        BOOL ok;
        LONG x, y;
    } points[] = {
        {L"10, 20", TRUE, 10, 20},
        {L"<X>10</X><Y>20</Y>", TRUE, 10, 20},
        {L"<X>10</X>", FALSE, -5, -5},
        {L"10", FALSE, -5, -5},
    };
    for (const PointCase& c : points) {
        POINT pt = {-5, -5};
        EXPECT_EQ(c.ok, CDARATagParser::ParsePoint(c.text, pt)) << c.text;
        EXPECT_EQ(c.x, pt.x) << c.text;
        EXPECT_EQ(c.y, pt.y) << c.text;
    }
    SIZE size = {};
    EXPECT_TRUE(CDARATagParser::ParseSize(L"<WIDTH>3</WIDTH><HEIGHT>4</HEIGHT>", size));
    EXPECT_EQ(3, size.cx);
    EXPECT_EQ(4, size.cy);

    // OFFSET with SIZE is turned into corners: right is 10 + 30 = 40 and bottom is 20 + 40 = 60.
    // The other forms give the sides directly, and 9, 8, 7, 6 stays as written although left is
    // then greater than right. A malformed OFFSET fails the whole rectangle even beside a good
    // SIZE.
    struct RectCase {
        LPCWSTR text;
        BOOL ok;
        RECT rect;
    } rects[] = {
        {L"<OFFSET>10, 20</OFFSET><SIZE>30, 40</SIZE>", TRUE, {10, 20, 40, 60}},
        {L"<LEFTTOP>1,2</LEFTTOP><RIGHTBOTTOM>3,4</RIGHTBOTTOM>", TRUE, {1, 2, 3, 4}},
        {L"<LEFT>5</LEFT><TOP>6</TOP><RIGHT>7</RIGHT><BOTTOM>8</BOTTOM>", TRUE, {5, 6, 7, 8}},
        {L"9, 8, 7, 6", TRUE, {9, 8, 7, 6}},
        {L"<OFFSET>10</OFFSET><SIZE>30, 40</SIZE>", FALSE, {-1, -1, -1, -1}},
        {L"1, 2, 3", FALSE, {-1, -1, -1, -1}},
    };
    for (const RectCase& c : rects) {
        RECT rect = {-1, -1, -1, -1};
        EXPECT_EQ(c.ok, CDARATagParser::ParseRect(c.text, rect)) << c.text;
        // EqualRect only answers yes or no, so the message prints the four sides that were read.
        EXPECT_TRUE(::EqualRect(&c.rect, &rect)) << c.text << " " << rect.left << "," << rect.top << ","
                                                 << rect.right << "," << rect.bottom;
    }
}

// This function and the next one replace the parser's ClearType query, so the quality checks do
// not depend on the machine's settings. They are plain functions because the hook is a plain
// function pointer.
BOOL NoClearType()
{
    return FALSE;
}

BOOL WithClearType()
{
    return TRUE;
}

TEST(TagParserFont, ChangesOnlyWhatIsGiven)
{
    // One LOGFONT runs through all the steps below, so each step starts from what the earlier ones
    // left. The start values make it visible when a field is written that should be kept.
    LOGFONT font = {};
    font.lfHeight = 0;
    font.lfWidth = 3;
    font.lfWeight = 400;
    font.lfQuality = 1;
    ::lstrcpyW(font.lfFaceName, L"Keep");
    // Width is ignored while the height is not positive.
    EXPECT_TRUE(CDARATagParser::ParseFont(L"<HEIGHT>-12</HEIGHT><WIDTH>9</WIDTH><WEIGHT>bold</WEIGHT>", font));
    EXPECT_EQ(-12, font.lfHeight);
    EXPECT_EQ(3, font.lfWidth);
    EXPECT_EQ(700, font.lfWeight);
    EXPECT_STREQ(L"Keep", font.lfFaceName);

    // With a positive height the width is now taken. The unknown weight word keeps the 700 from
    // the step before. The 36-character face name is cut to 31, since lfFaceName holds 32
    // characters including the terminator.
    EXPECT_TRUE(CDARATagParser::ParseFont(L"<HEIGHT>14</HEIGHT><WIDTH>9</WIDTH><WEIGHT>nonsense</WEIGHT>"
                                          L"<FACENAME>ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789</FACENAME>",
                                          font));
    EXPECT_EQ(14, font.lfHeight);
    EXPECT_EQ(9, font.lfWidth);
    EXPECT_EQ(700, font.lfWeight);
    EXPECT_STREQ(L"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", font.lfFaceName);

    // The hook is static and so shared with other tests in the process. It is put back at the end
    // of the test; an ASSERT placed in between could return early and leave it replaced.
    BOOL (*saved)() = CDARATagParser::s_pfnClearTypeAvailable;
    CDARATagParser::s_pfnClearTypeAvailable = NoClearType;
    // Without ClearType the request is ignored and the old quality stays. Antialiasing does not
    // depend on the hook, so the next request is applied even while the hook answers FALSE.
    CDARATagParser::ParseFont(L"<QUALITY>ClearType</QUALITY>", font);
    EXPECT_EQ(1, font.lfQuality);
    CDARATagParser::ParseFont(L"<QUALITY>antialiased</QUALITY>", font);
    EXPECT_EQ(4, font.lfQuality);
    CDARATagParser::s_pfnClearTypeAvailable = WithClearType;
    CDARATagParser::ParseFont(L"<QUALITY>CLEARTYPE_NATURAL</QUALITY>", font);
    EXPECT_EQ(6, font.lfQuality);
    // An unknown quality word keeps the previous value, like an unknown weight.
    CDARATagParser::ParseFont(L"<QUALITY>blurry</QUALITY>", font);
    EXPECT_EQ(6, font.lfQuality);
    CDARATagParser::s_pfnClearTypeAvailable = saved;
}

TEST(TagParserRecords, TooltipAndGridDefaultsAndValues)
{
    CDARAToolTipParams tip;
    // Set to TRUE beforehand so that the FALSE expected below shows the read resetting it,
    // although the text has no element for it.
    tip.m_bFromVisualManager = TRUE;
    CDARATagParser parser(L"<TOOLTIP><BALLON>TRUE</BALLON><MAX_DESC_WIDTH>150</MAX_DESC_WIDTH>"
                          L"<COLOR_TEXT>1,2,3</COLOR_TEXT></TOOLTIP>");
    ASSERT_TRUE(parser.ReadToolTipParams(L"TOOLTIP", tip));
    EXPECT_TRUE(tip.m_bBalloonTooltip);
    // The text names neither the icon, the fill nor the gradient angle, so these checks fix the
    // values such members have after a read: icon on, and -1 for the other two.
    EXPECT_TRUE(tip.m_bDrawIcon);
    EXPECT_EQ(150, tip.m_nMaxDescrWidth);
    EXPECT_EQ(RGB(1, 2, 3), tip.m_clrText);
    EXPECT_EQ((COLORREF)-1, tip.m_clrFill);
    EXPECT_EQ(-1, tip.m_nGradientAngle);
    EXPECT_FALSE(tip.m_bFromVisualManager);

    CDARAGridColors grid;
    // The text has no text colour, yet -1 is expected at the end: the record goes back to its
    // defaults before the given values are applied. ParseFont differs here, as it keeps what is
    // not given.
    grid.m_clrText = RGB(9, 9, 9);
    ASSERT_TRUE(CDARATagParser::ParseGridColors(
        L"<COLOR_H_LINE>10,20,30</COLOR_H_LINE><SEL_COLORS><COLOR_FILL>255,0,0</COLOR_FILL>"
        L"<GRADIENT_ANGLE>45</GRADIENT_ANGLE></SEL_COLORS>",
        grid));
    EXPECT_EQ(RGB(10, 20, 30), grid.m_clrHorzLine);
    EXPECT_EQ(RGB(255, 0, 0), grid.m_SelColors.m_clrBackground);
    EXPECT_EQ(45, grid.m_SelColors.m_nGradientAngle);
    // EvenColors has no section in the text and shows the default angle of 90, so the 45 given for
    // SEL_COLORS must not spill over into it.
    EXPECT_EQ(90, grid.m_EvenColors.m_nGradientAngle);
    EXPECT_EQ((COLORREF)-1, grid.m_clrText);
}

TEST(TagParserRenderer, ParamsNeedAnImageRectangle)
{
    CDARAControlRendererParams params;
    // The resource name has no element in either text, so it must survive both the failed and the
    // successful parse.
    params.SetResourceID(L"KEEP");
    EXPECT_FALSE(CDARATagParser::ParseControlRendererParams(L"<CORNERS>1,1,1,1</CORNERS>", params));
    EXPECT_TRUE(params.m_rectImage.IsRectEmpty());
    ASSERT_TRUE(CDARATagParser::ParseControlRendererParams(
        L"<SIZE>8, 8</SIZE><CORNERS>1,2,3,4</CORNERS><TRANSPARENT>255,0,255</TRANSPARENT>", params));
    // SIZE alone is enough for the image rectangle, which then starts at (0, 0).
    EXPECT_EQ(CRect(0, 0, 8, 8), params.m_rectImage);
    EXPECT_EQ(CRect(1, 2, 3, 4), params.m_rectCorners);
    EXPECT_EQ(RGB(255, 0, 255), params.m_clrTransparent);
    EXPECT_TRUE(params.m_bPreMultiplyCheck);
    EXPECT_STREQ(L"KEEP", params.GetResourceID());
}

TEST(TagParserRenderer, MadeOnlyWhenTheSkinLoads)
{
    CDARAControlRenderer renderer;
    EXPECT_TRUE(CDARATagParser::ParseControlRenderer(L"<SIZE>8,8</SIZE><CORNERS>1,1,1,1</CORNERS>", renderer,
                                                     L"TEST_SKIN_BUTTON"));
    EXPECT_TRUE(renderer.IsValid());
    // The same renderer is used again on purpose: a skin that cannot be loaded must leave it
    // invalid, not still holding the skin from the first call.
    EXPECT_FALSE(CDARATagParser::ParseControlRenderer(L"<SIZE>8,8</SIZE>", renderer, L"NO_SUCH_SKIN"));
    EXPECT_FALSE(renderer.IsValid());
}

TEST(TagParserImage, LoadsStripAndTakesSizeFromBitmap)
{
    CDARAImageStrip strip;
    ASSERT_TRUE(CDARATagParser::ParseImage(L"<SIZE>8, 8</SIZE><TRANSPARENT>20,20,20</TRANSPARENT>", strip,
                                           L"TEST_SKIN_BUTTON"));
    EXPECT_EQ(CSize(8, 8), strip.GetImageSize());
    EXPECT_EQ(RGB(20, 20, 20), strip.GetTransparentColor());
    EXPECT_NE(nullptr, strip.GetImageWell());

    // A second read without a transparent colour clears the previous one.
    ASSERT_TRUE(CDARATagParser::ParseImage(L"", strip, L"TEST_SKIN_MENU"));
    // The empty description still loads the bitmap, and the RGB(20, 20, 20) of the first read must
    // not stay on the reused strip.
    EXPECT_EQ((COLORREF)-1, strip.GetTransparentColor());
    EXPECT_NE(nullptr, strip.GetImageWell());
}

TEST(TagParserResource, LoadsStyleTextFromTheModule)
{
    CDARATagParser parser;
    // A null name and an unknown name both fail quietly, and the same parser can still load a real
    // style afterwards.
    EXPECT_FALSE(parser.LoadFromResource(nullptr, L"STYLE_XML"));
    EXPECT_FALSE(parser.LoadFromResource(L"NO_SUCH_STYLE", L"STYLE_XML"));
    ASSERT_TRUE(parser.LoadFromResource(L"BLUE_IDX_OFFICE2007_STYLE", L"STYLE_XML"));
    CString style;
    ASSERT_TRUE(parser.ExtractTag(L"STYLE", style));
    // The value of STYLE becomes the text of a second parser, which reads the elements inside it.
    CDARATagParser inner(style);
    CString version;
    EXPECT_TRUE(inner.ReadString(L"VERSION", version));
    EXPECT_FALSE(version.IsEmpty());
}

}  // namespace
