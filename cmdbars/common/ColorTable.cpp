/*
 * Fills the table of toolkit colours and gradients from the system source and answers lookups by
 * index. A refresh runs in a fixed order: scheme detection, system entries, copied defaults,
 * blends and contrast corrections, then gradients, with later steps reading what earlier ones
 * stored. Standard values and overrides share one array, the overrides in its upper half. A
 * refresh writes the lower half alone, but whatever it reads through GetColor follows an override.
 */
#include "cmdbars/common/ColorTable.h"

#include "cmdbars/common/SystemSource.h"

#include <algorithm>
#include <cwctype>
#include <string>

namespace {

// Tick count of the last refresh that counted (see RefreshIfDue).
DWORD g_lastRefreshTick = 0;

// A null name becomes an empty string, which matches no scheme in DetectTheme.
std::wstring Lower(const wchar_t* text)
{
    std::wstring result = text ? text : L"";
    for (auto& c : result)
        c = static_cast<wchar_t>(std::towlower(c));
    return result;
}

// Colours are COLORREF values, blue in the high byte: 0xD68759 is red 0x59, green 0x87, blue 0xD6.
struct GradientRow {
    COLORREF first, second;
    float factor;
};

// Gradients 0-6 of the XP schemes, by scheme (blue, olive, silver).
constexpr GradientRow kSchemeGradients[3][7] = {
    {{0xD68759, 0x962D00, 0.5f}, {0xF5BE9E, 0xFADAC4, 0.5f}, {0xD68759, 0x962D00, 0.5f}, {0xFEECDD, 0xE2A981, 0.75f},
     {0xFFEFE3, 0xE4AD87, 0.5f}, {0xF6DDCB, 0xDCA179, 0.5f}, {0xFFEFE3, 0xE7B593, 0.5f}},
    {{0x82C0AF, 0x447A63, 0.5f}, {0xA7D9D9, 0xE4F1F2, 0.5f}, {0x6F8E78, 0x435B49, 0.5f}, {0xDEF7F4, 0x91C6B7, 0.3f},
     {0xEDFFFF, 0x92C7B8, 0.3f}, {0xD1E6E6, 0x78B4A4, 0.3f}, {0xD5F0EC, 0x9FCEC2, 0.5f}},
    {{0xBFA7A8, 0x916F70, 0.5f}, {0xE5D7D7, 0xF7F3F3, 0.5f}, {0xBFA7A8, 0x977677, 0.5f}, {0xFFF9F9, 0xB79B9C, 0.75f},
     {0xFFF9F9, 0xB99D9F, 0.75f}, {0xE2D7D7, 0x9E7E80, 0.75f}, {0xF1E7E9, 0xCDB9BA, 0.5f}},
};
constexpr COLORREF kSchemeThemeColor[3] = {0x962D00, 0x588060, 0x947C7C};

// Default of each toolkit entry 30-61: the entry it copies (0 for entry 61,
// which stays black).
constexpr UINT kDefaults[32] = {15, 5,  13, 13, 16, 17, 5,  13, 16, 16, 16, 5,  16, 16, 8, 7,
                                18, 14, 15, 18, 13, 15, 16, 15, 16, 15, 15, 16, 17, 0,  16, 0};

// The weight belongs to the first colour, on BlendColors' split scale. Row {30, 5, 15, 165} takes
// 16.5 % of entry 5 and 83.5 % of entry 15: channels 255 and 240 give (42075 + 200400 + 500) /
// 1000 = 242.
struct BlendRule {
    UINT dest, first, second;
    int weight;
};
constexpr BlendRule kBlends[] = {{30, 5, 15, 165}, {31, 13, 5, 30}, {33, 13, 5, 50}, {41, 15, 5, 143},
                                 {35, 17, 5, 70},  {38, 16, 5, 75}, {39, 16, 5, 70}, {43, 46, 16, 20},
                                 {40, 16, 5, 90},  {42, 15, 16, 90}};

// When "from" is too close to "against", dest receives "from" moved away from it; otherwise dest
// keeps its value.
struct ContrastRule {
    UINT dest, against, from;
    float threshold;
};
// Row order matters: entry 31 is settled before 45 is measured against it, and 33 before 37 and
// 47. Entry 43 is measured against 47 as SetDefaults left it, because 47 is corrected last.
constexpr ContrastRule kContrasts[] = {{31, 30, 31, 50},  {32, 30, 13, 100}, {33, 30, 33, 30},  {35, 41, 35, 80},
                                       {37, 33, 37, 100}, {38, 30, 38, 85},  {39, 30, 39, 50},  {43, 47, 43, 100},
                                       {40, 30, 40, 80},  {44, 41, 44, 180}, {45, 31, 45, 180}, {46, 30, 46, 180},
                                       {47, 33, 47, 180}};

int MaxChannel(COLORREF c)
{
    return std::max({GetRValue(c), GetGValue(c), GetBValue(c)});
}

// Multiplies before dividing, so the fraction is lost only once. The denominator must not be 0;
// with the largest channel as denominator, a numerator up to 255 keeps the results within a byte.
COLORREF ScaleChannels(COLORREF c, int numerator, int denominator)
{
    return RGB(GetRValue(c) * numerator / denominator, GetGValue(c) * numerator / denominator,
               GetBValue(c) * numerator / denominator);
}

}  // namespace

CTKPColorTable::CTKPColorTable()
{
    // The override half must hold "none" before Refresh, since GetColor consults it. Entries 28
    // and 29 keep the 0 from the second fill, as no refresh step writes them.
    std::fill(std::begin(m_clrColors), std::end(m_clrColors), TKP_COLOR_NONE);
    std::fill(m_clrColors, m_clrColors + COLOR_COUNT, 0);
    Refresh();
    // The XP button gradients do not follow the system.
    m_grcGradients[7].SetStandardValue(0x8CD5FF, 0x55ADFF);
    m_grcGradients[8].SetStandardValue(0x4B8EFE, 0x8BCFFF);
    m_grcGradients[9].SetStandardValue(0xC8F2FF, 0x97D4FF);
}

CTKPColorTable& CTKPColorTable::Get()
{
    static CTKPColorTable table;
    return table;
}

COLORREF CTKPColorTable::GetColor(UINT index) const
{
    if (index > TKPCOLOR_LAST)
        return index;
    // TKP_COLOR_NONE marks a free override slot; black (0) is a valid override.
    COLORREF over = m_clrColors[COLOR_COUNT + index];
    return over != TKP_COLOR_NONE ? over : m_clrColors[index];
}

int CTKPColorTable::GetSystemTheme() const
{
    // The value 5 acts like TKPTHEME_AUTO. A preferred TKPTHEME_NONE is returned as it is, even
    // when a scheme was detected.
    return m_nPreferredTheme == TKPTHEME_AUTO || m_nPreferredTheme == 5 ? m_nDetectedTheme : m_nPreferredTheme;
}

// The file may be a full path, so its name is searched for as a part, while the colour name must
// match whole. "Luna.msstyles" with "HomeStead" gives olive; Royale counts only with
// "normalcolor".
int CTKPColorTable::DetectTheme(const wchar_t* file, const wchar_t* color)
{
    const std::wstring fileName = Lower(file);
    const std::wstring colorName = Lower(color);
    if (fileName.find(L"luna.msstyles") != std::wstring::npos) {
        if (colorName == L"normalcolor")
            return TKPTHEME_BLUE;
        if (colorName == L"homestead")
            return TKPTHEME_OLIVE;
        if (colorName == L"metallic")
            return TKPTHEME_SILVER;
    }
    if (fileName.find(L"royale.msstyles") != std::wstring::npos && colorName == L"normalcolor")
        return TKPTHEME_BLUE;
    return TKPTHEME_NONE;
}

void CTKPColorTable::Refresh()
{
    CTKPSystemSource& source = *CTKPSystemSource::Current();
    std::wstring file, color;
    m_nDetectedTheme = source.GetThemeNames(file, color) ? DetectTheme(file.c_str(), color.c_str()) : TKPTHEME_NONE;
    const int bits = source.GetBitsPerPixel(nullptr);
    LoadSystemColors(source);
    SetDefaults();
    // Palette displays of 1 to 8 bits keep the plain copies from SetDefaults; a reported depth of
    // 0 takes the full path.
    if (bits >= 1 && bits <= 8) {
        SetGradients();
        return;
    }
    DeriveColors();
    SetGradients();
    // Has to follow SetDefaults, which resets this entry to a copy of entry 16. That copy remains
    // when the source has no border colour.
    COLORREF border = 0;
    if (source.GetTreeViewBorderColor(border))
        SetStandard(TKPCOLOR_TREE_BORDER, border);
}

void CTKPColorTable::RefreshIfDue()
{
    CTKPSystemSource& source = *CTKPSystemSource::Current();
    const DWORD now = source.GetTickCount();
    // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFF00 to 0x00000100 is 512
    // ms, so a refresh is due.
    if (now - g_lastRefreshTick <= 500)
        return;
    Get().Refresh();
    // Before the main window exists every call refreshes: start-up changes
    // colours and settings in quick succession.
    if (source.HasMainWindow())
        g_lastRefreshTick = now;
}

void CTKPColorTable::LoadSystemColors(CTKPSystemSource& source)
{
    // Entry 0 is fixed black instead of being read from the system; entries 59 and 61 take their
    // default from it.
    SetStandard(0, 0);
    for (int i = 1; i <= 27; ++i)
        SetStandard(i, m_pfnGetSysColor ? m_pfnGetSysColor(i) : source.GetSysColor(i));
}

void CTKPColorTable::SetDefaults()
{
    // The copied entries all lie below 30, so the order of this loop does not matter, but the
    // system colours must be loaded first.
    for (UINT i = 0; i < 32; ++i)
        SetStandard(30 + i, GetColor(kDefaults[i]));
}

void CTKPColorTable::DeriveColors()
{
    for (const BlendRule& rule : kBlends)
        SetStandard(rule.dest, BlendColors(GetColor(rule.first), GetColor(rule.second), rule.weight));
    // Caps the distance, where the rules below set a minimum: entry 30 may not stray further than
    // 35 from the face. It comes first because many of those rules measure against entry 30.
    if (IsContrastEnough(GetColor(15), GetColor(30), TRUE, 35))
        SetStandard(30, LimitContrast(GetColor(15), GetColor(30), 35));
    for (const ContrastRule& rule : kContrasts) {
        if (!IsContrastEnough(GetColor(rule.against), GetColor(rule.from), TRUE, rule.threshold))
            SetStandard(rule.dest, EnsureContrast(GetColor(rule.against), GetColor(rule.from), rule.threshold));
    }
    if (IsContrastEnough(GetColor(41), GetColor(35), TRUE, 145))
        SetStandard(35, LimitContrast(GetColor(41), GetColor(35), 145));

    const COLORREF base = GetColor(30), window = GetColor(5), highlight = GetColor(13);
    // Each share is truncated by itself, so three channels of 255 give 127 + 102 + 25 = 254.
    auto mix = [](int b, int w, int h) { return b * 50 / 100 + w * 40 / 100 + h * 10 / 100; };
    SetStandard(36, RGB(mix(GetRValue(base), GetRValue(window), GetRValue(highlight)),
                        mix(GetGValue(base), GetGValue(window), GetGValue(highlight)),
                        mix(GetBValue(base), GetBValue(window), GetBValue(highlight))));

    const COLORREF face = GetColor(15);
    const int faceMax = MaxChannel(face);
    // Brightens the face by up to 35 while keeping the channel ratios. With a largest channel of
    // 240 only 15 fits, so the factor is 255/240 and a channel of 200 becomes 212. A black face
    // has no ratio to scale and would divide by zero.
    SetStandard(48, faceMax == 0 ? RGB(0x23, 0x23, 0x23)
                                 : ScaleChannels(face, faceMax + std::min(35, 255 - faceMax), faceMax));

    const COLORREF shadow = GetColor(16);
    const int shadowMax = MaxChannel(shadow);
    if (face == 0)
        SetStandard(49, RGB(0x7F, 0x7F, 0x7F));
    else
        SetStandard(49, shadowMax == 0 ? 0 : ScaleChannels(shadow, std::max(shadowMax - 43, 0), shadowMax));

    // Reads the standard value directly, so an override of entry 31 does not change entry 34. A
    // channel of 200 becomes 150.
    const COLORREF hot = m_clrColors[31];
    SetStandard(34, RGB(static_cast<int>(GetRValue(hot) * 0.75), static_cast<int>(GetGValue(hot) * 0.75),
                        static_cast<int>(GetBValue(hot) * 0.75)));
    // Replaces the system value that LoadSystemColors stored in entry 22.
    SetStandard(22, RGB(std::min(GetRValue(face) + 15, 255), std::min(GetGValue(face) + 15, 255),
                        std::min(GetBValue(face) + 15, 255)));
    SetStandard(53, GetColor(30));
    SetStandard(58, GetColor(40));
    // Differs from entry 58 only when entry 40 has an override, which is bypassed here.
    SetStandard(60, m_clrColors[40]);
}

void CTKPColorTable::SetGradients()
{
    const int theme = m_bThemeColorsDisabled ? TKPTHEME_NONE : GetSystemTheme();
    if (theme >= TKPTHEME_BLUE && theme <= TKPTHEME_SILVER) {
        for (int i = 0; i < 7; ++i) {
            const GradientRow& row = kSchemeGradients[theme - 1][i];
            m_grcGradients[i].SetStandardValue(row.first, row.second, row.factor);
        }
        // Overwrites the copy of entry 16 from SetDefaults; without a scheme that copy stays.
        SetStandard(TKPCOLOR_THEME, kSchemeThemeColor[theme - 1]);
        return;
    }
    const COLORREF face = GetColor(15), window = GetColor(5), shadow = GetColor(16);
    m_grcGradients[0].SetStandardValue(shadow, shadow);
    m_grcGradients[1].SetStandardValue(face, BlendColors(face, window, 215));
    m_grcGradients[2].SetStandardValue(face, shadow);
    m_grcGradients[3].SetStandardValue(BlendColors(face, window, 205), face);
    // The two weights are on different scales: 145 means 14.5 % face, 93 means 93 % face, so this
    // runs from nearly window to nearly face.
    m_grcGradients[4].SetStandardValue(BlendColors(face, window, 145), BlendColors(face, window, 93));
    m_grcGradients[5].SetStandardValue(BlendColors(face, window, 40), BlendColors(face, shadow, 95));
    m_grcGradients[6].SetStandardValue(BlendColors(face, window, 165), BlendColors(face, window, 42));
}
