// The theme binding's part and state numbers, through a recording stand-in
// for the system's theme drawing.
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAThemeBinding.h"
#include "officeui/foundation/DARAVisualManager.h"

#include "UiHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// One recorded drawing call. The rectangle is stored by value because the caller's pointer is good
// just for the duration of the call.
struct Call {
    int part, state;
    RECT rect;
};
// A global, because the theme function's signature has no room for a context pointer. Tests clear
// it before each drawing they count.
std::vector<Call> g_calls;

HRESULT WINAPI RecordBackground(HTHEME, HDC, int part, int state, const RECT* rect, const RECT*)
{
    g_calls.push_back({part, state, *rect});
    return S_OK;
}

// A binding whose themes are stand-ins: nothing reaches the system.
struct RecordingBinding : CDARAThemeBinding {
    RecordingBinding()
    {
        CloseThemes();
        m_pfnDrawThemeBackground = RecordBackground;
        m_pfnCloseThemeData = nullptr;
        // Any non-null value will do to make the binding take its themed path; RecordBackground
        // ignores the handle.
        m_hThemeButton = m_hThemeProgress = m_hThemeComboBox = m_hThemeWindow = reinterpret_cast<HTHEME>(1);
        g_calls.clear();
    }
    ~RecordingBinding() override
    {
        m_hThemeButton = m_hThemeProgress = m_hThemeComboBox = m_hThemeWindow = nullptr;
    }
};

}  // namespace

TEST(ThemeStates, CheckBoxAndRadio)
{
    RecordingBinding binding;
    uitest::DibCanvas canvas(10, 10);
    CDC dc;
    dc.Attach(canvas.Dc());
    // The state is 1 + 4 x check, plus 1 for hot, 2 for pressed or 3 for disabled. Check values
    // are clamped to 0..2, so 5 gives 9 and -1 gives 1. Disabled beats pressed, and pressed beats
    // hot: the last row is 1 + 4 + 3 = 8.
    struct {
        int check;
        BOOL hot, enabled, pressed;
        int state;
    } checks[] = {{0, FALSE, TRUE, FALSE, 1},  {1, FALSE, TRUE, FALSE, 5}, {5, FALSE, TRUE, FALSE, 9},
                  {-1, FALSE, TRUE, FALSE, 1}, {1, TRUE, TRUE, FALSE, 6}, {2, TRUE, TRUE, TRUE, 11},
                  {1, TRUE, FALSE, TRUE, 8}};
    for (const auto& c : checks) {
        g_calls.clear();
        EXPECT_TRUE(binding.DrawCheckBox(&dc, CRect(0, 0, 10, 10), c.hot, c.check, c.enabled, c.pressed));
        ASSERT_EQ(1u, g_calls.size());
        EXPECT_EQ(3, g_calls[0].part);
        EXPECT_EQ(c.state, g_calls[0].state) << c.check;
    }
    g_calls.clear();
    // Checked and pressed: 1 + 4 + 2 = 7, counted as for the check box but with part 2.
    binding.DrawRadioButton(&dc, CRect(0, 0, 10, 10), FALSE, TRUE, TRUE, TRUE);
    ASSERT_EQ(1u, g_calls.size());
    EXPECT_EQ(2, g_calls[0].part);
    EXPECT_EQ(7, g_calls[0].state);
    g_calls.clear();
    binding.DrawComboDropButton(&dc, CRect(0, 0, 10, 10), FALSE, TRUE, TRUE);
    ASSERT_EQ(1u, g_calls.size());
    EXPECT_EQ(3, g_calls[0].state);
    // The device context belongs to the canvas; still attached, it would be deleted by the CDC's
    // destructor.
    dc.Detach();
}

TEST(ThemeStates, StatusBarProgress)
{
    RecordingBinding binding;
    uitest::DibCanvas canvas(120, 20);
    CDC dc;
    dc.Attach(canvas.Dc());
    // The range comes before the position in the argument list: this is position 5 in a range of
    // 0.
    EXPECT_TRUE(binding.DrawStatusBarProgress(&dc, nullptr, CRect(0, 0, 106, 20), 0, 5, 0, 0, 0, TRUE));
    EXPECT_EQ(1u, g_calls.size());  // a range of 0: the empty bar only
    g_calls.clear();
    EXPECT_TRUE(binding.DrawStatusBarProgress(&dc, nullptr, CRect(0, 0, 106, 20), 100, 100, 0, 0, 0, FALSE));
    // The first call draws the bar and the second one the chunk.
    ASSERT_EQ(2u, g_calls.size());
    EXPECT_EQ(3, g_calls[1].part);
    EXPECT_EQ(CRect(3, 3, 103, 17), CRect(g_calls[1].rect));  // exactly the shrunken rectangle
    dc.Detach();
}

// The chunk ends where the position lies in the range, clamped to it, and
// large ranges do not overflow.
TEST(ThemeStates, ProgressChunkIsClampedAndScaledWithoutOverflow)
{
    RecordingBinding binding;
    uitest::DibCanvas canvas(1010, 20);
    CDC dc;
    dc.Attach(canvas.Dc());
    // The bar is shrunk by 3 pixels on each side, so a width of 106 leaves 100 for the chunk, and
    // 50 of 100 ends at 3 + 50 = 53. Position -5 gives an empty chunk from 3 to 3, which is still
    // drawn. In the last rows 1000 x 2000000000 does not fit 32 bits.
    struct {
        int width, position, range, right;
    } cases[] = {{106, 50, 100, 53},          {106, 100, 100, 103},
                 {106, 150, 100, 103},        {106, -5, 100, 3},
                 {1006, 2000000000, 2000000000, 1003}, {1006, 1000000000, 2000000000, 503}};
    for (const auto& c : cases) {
        g_calls.clear();
        EXPECT_TRUE(binding.DrawStatusBarProgress(&dc, nullptr, CRect(0, 0, c.width, 20), c.range, c.position, 0, 0,
                                                  0, FALSE));
        ASSERT_EQ(2u, g_calls.size()) << c.position;
        EXPECT_EQ(CRect(3, 3, c.right, 17), CRect(g_calls[1].rect)) << c.position << " of " << c.range;
    }
    dc.Detach();
}

namespace {

// Called for each record of the metafile, with the result vector in param. Returning 0 would end
// the enumeration early.
int CALLBACK CollectText(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM param)
{
    if (record->iType == EMR_EXTTEXTOUTW) {
        auto* text = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
        // offString counts bytes from the start of the record, hence the cast to BYTE. The text
        // need not end in a zero, so its length is taken from nChars.
        auto* chars = reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(record) + text->emrtext.offString);
        reinterpret_cast<std::vector<std::wstring>*>(param)->emplace_back(chars, text->emrtext.nChars);
    }
    return 1;
}

// The texts a drawing writes, read back from a metafile's records.
std::vector<std::wstring> TextsDrawn(const std::function<void(CDC*)>& draw)
{
    CDC dc;
    // A metafile keeps text as text, so the tests can compare strings instead of recognizing
    // pixels.
    dc.Attach(::CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr));
    draw(&dc);
    // Detach first takes the handle away from dc, because CloseEnhMetaFile ends the device context
    // and dc must not delete it again.
    HENHMETAFILE meta = ::CloseEnhMetaFile(dc.Detach());
    std::vector<std::wstring> texts;
    ::EnumEnhMetaFile(nullptr, meta, CollectText, &texts, nullptr);
    ::DeleteEnhMetaFile(meta);
    return texts;
}

}  // namespace

// The percentage is truncated, in the themed bar and in the look's own.
TEST(ThemeStates, ProgressTextIsTruncated)
{
    RecordingBinding binding;
    CDARAVisualManager* look = CDARAVisualManager::GetInstance();
    ASSERT_NE(nullptr, look);
    // 2 of 3 is 66.7 % and 199 of 200 is 99.5 %; rounding would show 67% and 100%. The last row
    // would overflow 32 bits when multiplied by 100.
    struct {
        int position, range;
        const wchar_t* text;
    } cases[] = {{2, 3, L"66%"}, {199, 200, L"99%"}, {1, 3, L"33%"}, {3, 3, L"100%"}, {2000000000, 2000000000, L"100%"}};
    for (const auto& c : cases) {
        // Comparing whole vectors also checks how often the text is written: once in the themed
        // bar.
        const std::vector<std::wstring> expected(1, c.text);
        EXPECT_EQ(expected, TextsDrawn([&](CDC* dc) {
                      binding.DrawStatusBarProgress(dc, nullptr, CRect(0, 0, 106, 20), c.range, c.position, 0, 0, 0,
                                                    TRUE);
                  }))
            << c.text;
        // The look writes it twice: over the whole bar and clipped to the done part.
        const std::vector<std::wstring> twice(2, c.text);
        EXPECT_EQ(twice, TextsDrawn([&](CDC* dc) {
                      look->OnDrawStatusBarProgress(dc, nullptr, CRect(0, 0, 106, 20), c.range, c.position,
                                                    RGB(0, 0, 255), (COLORREF)-1, (COLORREF)-1, TRUE);
                  }))
            << c.text;
    }
}

TEST(ThemeStates, WithoutThemesNothingIsDrawnButTheRebarFill)
{
    CDARAThemeBinding binding;
    binding.CloseThemes();
    uitest::DibCanvas canvas(10, 10, RGB(1, 2, 3));
    CDC dc;
    dc.Attach(canvas.Dc());
    // Without a theme these return FALSE and leave all 100 pixels alone, so the caller can draw a
    // classic version itself.
    EXPECT_FALSE(binding.DrawPushButton(&dc, CRect(0, 0, 10, 10), nullptr, 0));
    EXPECT_FALSE(binding.DrawCheckBox(&dc, CRect(0, 0, 10, 10), FALSE, 1, TRUE, FALSE));
    EXPECT_FALSE(binding.DrawComboBorder(&dc, CRect(0, 0, 10, 10), FALSE, TRUE, TRUE));
    EXPECT_EQ(100, canvas.CountColor(CRect(0, 0, 10, 10), RGB(1, 2, 3)));
    // The exception: the rebar fill falls back to the bar face colour and reports success.
    EXPECT_TRUE(binding.FillRebarPane(&dc, nullptr, CRect(0, 0, 10, 10)));
    EXPECT_EQ(DARAGlobals().m_clrBarFace, canvas.Pixel(5, 5));
    dc.Detach();
}

// Fails without recording anything, so that the passing on of the theme function's result can be
// tested.
HRESULT WINAPI FailBackground(HTHEME, HDC, int, int, const RECT*, const RECT*) { return E_FAIL; }

TEST(ThemeStates, TheRebarFillAnswersWhatTheThemedFillAnswers)
{
    RecordingBinding binding;
    binding.m_hThemeRebar = reinterpret_cast<HTHEME>(1);
    CWnd bar;
    // The themed fill is given a real window here, unlike the fallback test above, which passes
    // null. It is not shown.
    ASSERT_TRUE(bar.CreateEx(0, L"STATIC", L"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    uitest::DibCanvas canvas(10, 10);
    CDC dc;
    dc.Attach(canvas.Dc());
    EXPECT_TRUE(binding.FillRebarPane(&dc, &bar, CRect(0, 0, 10, 10)));
    EXPECT_EQ(1u, g_calls.size());
    binding.m_pfnDrawThemeBackground = FailBackground;
    EXPECT_FALSE(binding.FillRebarPane(&dc, &bar, CRect(0, 0, 10, 10)));
    dc.Detach();
    bar.DestroyWindow();
    binding.m_hThemeRebar = nullptr;
}
