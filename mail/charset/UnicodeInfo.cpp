// Charset suggestion from the scripts of a text.
#include "charset/UnicodeInfo.h"

#include "charset/CharsetInternal.h"
#include "charset/MkCharset.h"
#include "core/LogBase.h"

UnicodeInfo::UnicodeInfo()
    : m_total(0), m_latin1(0), m_greek(0), m_hebrew(0), m_arabic(0), m_japanese(0), m_korean(0), m_chinese(0),
      m_thai(0), m_cyrillic(0), m_centralEuropean(0), m_ascii(0), m_unknown(0) {}

UnicodeInfo::~UnicodeInfo() {}

// Each unit gets at most one vote, from the first range that matches, and the counters restart on
// every call. Surrogates match no range, so one emoji adds two to m_unknown. The text "a", U+00E9,
// U+4E2D gives one ASCII, one Latin-1 and one Chinese vote.
void UnicodeInfo::countScripts(const unsigned short* units, int count) {
    m_total = count;
    m_latin1 = m_greek = m_hebrew = m_arabic = m_japanese = m_korean = m_chinese = 0;
    m_thai = m_cyrillic = m_centralEuropean = m_ascii = m_unknown = 0;
    m_units.clear();
    if (!units || count <= 0) return;
    // The counts alone can't show whether a code page holds the text, so a copy is kept for the
    // trial conversion in canHold.
    m_units.assign(units, units + count);
    for (int i = 0; i < count; ++i) {
        unsigned u = units[i];
        if (u <= 0x7F) ++m_ascii;
        else if (u <= 0xFF) ++m_latin1;
        else if (u <= 0x2FF) ++m_centralEuropean;
        else if (u >= 0x370 && u <= 0x3FF) ++m_greek;
        else if (u >= 0x400 && u <= 0x4FF) ++m_cyrillic;
        else if (u >= 0x590 && u <= 0x5FF) ++m_hebrew;
        else if (u >= 0x600 && u <= 0x6FF) ++m_arabic;
        else if (u >= 0xE00 && u <= 0xE7F) ++m_thai;
        else if (u >= 0xAC00 && u <= 0xD7AF) ++m_korean;
        else if (u >= 0x4E00 && u <= 0x9FAF) ++m_chinese;
        else if (u >= 0x3040 && u <= 0x30FF) ++m_japanese;
        else if (u >= 0x2F00 && u <= 0x2FDF) ++m_japanese;
        else if ((u >= 0x3200 && u <= 0x32FF) || (u >= 0x25A0 && u <= 0x26FF) || (u >= 0xFE20 && u <= 0xFE6F) ||
                 (u >= 0xFF00 && u <= 0xFFEF) || (u >= 0x3000 && u <= 0x303F)) {
            // Symbols and forms shared by every script: no vote.
        } else if (u >= 0x3400 && u <= 0x4DBF) ++m_chinese;
        else if (u >= 0x1100 && u <= 0x11FF) ++m_korean;
        else ++m_unknown;
    }
}

// True when every character of the counted text has a place in the code page.
bool UnicodeInfo::canHold(int codePage) const {
    if (m_units.empty()) return true;
    EncodingConvert engine;
    VectorSink out;
    // The converted bytes are thrown away; only the return value matters. The length is in bytes,
    // hence the doubling, and the units are read as code page 1200 (UTF-16LE), which matches their
    // memory layout on a little-endian machine.
    return charsetConvertToSink(engine, 1200, codePage, m_units.data(), (unsigned)(m_units.size() * 2), out);
}

// A script's usual charset is taken only when it can carry the whole text
// (a dash, a symbol or an emoji beside it would otherwise be lost on
// writing); else UTF-8.
void UnicodeInfo::choose(_mkCharset& result, int codePage) const {
    // UTF-8 is taken without a trial conversion, being the fallback itself.
    result.setByCodePage(codePage == 65001 || canHold(codePage) ? codePage : 65001);
}

void UnicodeInfo::SuggestCharset(_mkCharset& result, const char* preferredCharset, LogBase& log, bool verbose) {
    int preferred = 0;
    if (preferredCharset) {
        if (verbose) log.LogData("preferredCharset", preferredCharset);
        // A temporary charset turns the preferred name into a number. A name that clears it, such
        // as "default", leaves 0, which matches none of the tests below.
        _mkCharset temp;
        temp.setByName(preferredCharset);
        preferred = (int)temp.m_codePage;
        if (verbose) log.LogDataLong("preferredCodePage", preferred);
    }
    // Empty or pure ASCII text needs no charset, so the result is cleared whatever was preferred.
    if (m_total == 0 || m_ascii == m_total) {
        result.clear();
        return;
    }
    // This test and the next return before the preference is looked at.
    if (m_ascii + m_latin1 == m_total) {
        choose(result, 28591);
        return;
    }
    // The counter covers U+0100 to U+02FF, more than ISO-8859-2 contains. U+0105 fits, while
    // U+0259 does not and makes choose fall back to UTF-8.
    if (m_ascii + m_latin1 + m_centralEuropean == m_total) {
        choose(result, 28592);
        return;
    }
    if (verbose) {
        log.EnterContext("SuggestCharset", true);
        const struct { const char* tag; int value; } counts[] = {
            {"NumChinese", m_chinese}, {"NumJapanese", m_japanese}, {"NumLatin1", m_latin1},
            {"NumGreek", m_greek},     {"NumHebrew", m_hebrew},     {"NumArabic", m_arabic},
            {"NumThai", m_thai},       {"NumCyrillic", m_cyrillic}, {"NumCentralEuropean", m_centralEuropean},
            {"NumAscii", m_ascii},     {"NumUnknown", m_unknown},
        };
        for (const auto& c : counts)
            if (c.value) log.LogDataLong(c.tag, c.value);
        log.LeaveContext();
    }
    // Chinese is left out of the sum because its ideographs also occur in Japanese and Korean
    // text. Two kanji and two kana give m_chinese 2 and m_japanese 2, yet count as one script.
    int scripts = (m_korean != 0) + (m_cyrillic != 0) + (m_thai != 0) + (m_arabic != 0) + (m_hebrew != 0) +
                  (m_greek != 0) + (m_japanese != 0);
    if (scripts > 1 || preferred == 65001) {
        result.setByCodePage(65001);
        return;
    }
    // UTF-8 stays chosen when no script branch applies, for example for ASCII with a dash U+2014,
    // which counts as unknown.
    int chosen = 65001;
    bool mixedWithLatin = m_latin1 > 0 || m_centralEuropean > 0;
    // The preference wins only where the branch lists it as fitting the script; a Greek preference
    // has no effect on Cyrillic text.
    auto pick = [&](bool preferredFits, int fallback) { chosen = preferredFits ? preferred : fallback; };
    // Kana and Hangul are tested before ideographs, otherwise Japanese text containing kanji would
    // be taken for Chinese.
    if (m_japanese) pick(preferred == 50220 || preferred == 50222, 932);
    else if (m_korean) pick(preferred == 50225, 949);
    else if (m_chinese) pick(preferred == 932 || preferred == 950 || preferred == 50220 || preferred == 50222, 936);
    else if (m_hebrew) pick(preferred == 1255, 28598);
    else if (m_arabic) pick(preferred == 1256, 28596);
    else if (m_cyrillic) pick(preferred == 21866 || preferred == 20866 || preferred == 1251, 28595);
    else if (m_greek) pick(preferred == 1253, 28597);
    else if (m_thai) chosen = 874;
    // Accented Latin letters beside another script override the pick, even a preferred one.
    if (mixedWithLatin) chosen = 65001;
    // The pick is still tried on the whole text, so Chinese with an emoji that page 936 can't hold
    // ends as UTF-8.
    choose(result, chosen);
}
