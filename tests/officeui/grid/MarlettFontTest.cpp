// The caption glyphs (close, chevrons, arrows) are letters of the Marlett
// font: a machine whose Wine prefix has no such font draws plain letters.
#include "officeui/foundation/DARAGlobals.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The black pixels of a character drawn in the font, on a white bitmap.
std::vector<bool> InkOf(HFONT font, wchar_t ch)
{
    const int size = 32;
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP bitmap = ::CreateBitmap(size, size, 1, 1, nullptr);
    HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
    HGDIOBJ oldFont = ::SelectObject(dc, font);
    RECT all{0, 0, size, size};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::SetTextColor(dc, RGB(0, 0, 0));
    ::SetBkMode(dc, TRANSPARENT);
    ::TextOutW(dc, 4, 4, &ch, 1);
    std::vector<bool> ink;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            ink.push_back(::GetPixel(dc, x, y) == RGB(0, 0, 0));
    ::SelectObject(dc, oldFont);
    ::SelectObject(dc, oldBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    return ink;
}

}  // namespace

TEST(MarlettFont, TheGlobalsGlyphFontIsMarlettAndDrawsNoLetters)
{
    CDARAGlobals& globals = DARAGlobals();
    HFONT marlett = static_cast<HFONT>(globals.m_fontMarlett.GetSafeHandle());
    ASSERT_NE(nullptr, marlett);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, marlett);
    wchar_t face[LF_FACESIZE] = {};
    ::GetTextFaceW(dc, LF_FACESIZE, face);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    EXPECT_STREQ(L"Marlett", face);
    // "r" is the close cross in Marlett, and a letter in the text face.
    LOGFONTW lf{};
    ::GetObjectW(marlett, sizeof(lf), &lf);
    lstrcpynW(lf.lfFaceName, L"Tahoma", LF_FACESIZE);
    lf.lfCharSet = DEFAULT_CHARSET;
    HFONT text = ::CreateFontIndirectW(&lf);
    const std::vector<bool> cross = InkOf(marlett, L'r');
    EXPECT_NE(InkOf(text, L'r'), cross);
    EXPECT_NE(std::vector<bool>(cross.size(), false), cross) << "the close glyph draws nothing";
    ::DeleteObject(text);
}
