/*
 * Supplies two fixed colour tables and makes the object the current system source for as long as
 * it lives. The constructor copies the palette into its own array, so changing an entry leaves the
 * constant alone, and remembers the source that was current before; the destructor puts that one
 * back. Nested objects must therefore end in reverse order of creation.
 */
#include "FakeSystem.h"

// Entries stand at their COLOR_* index: index 13, COLOR_HIGHLIGHT, is RGB(10, 36, 106).
const SystemPalette kClassicPalette = {
    "classic",
    {RGB(212, 208, 200), RGB(58, 110, 165), RGB(10, 36, 106),   RGB(128, 128, 128), RGB(212, 208, 200),
     RGB(255, 255, 255), RGB(0, 0, 0),      RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
     RGB(212, 208, 200), RGB(212, 208, 200), RGB(128, 128, 128), RGB(10, 36, 106),  RGB(255, 255, 255),
     RGB(212, 208, 200), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(212, 208, 200),
     RGB(255, 255, 255), RGB(64, 64, 64),   RGB(212, 208, 200), RGB(0, 0, 0),       RGB(255, 255, 225),
     RGB(181, 181, 181), RGB(0, 0, 128),    RGB(166, 202, 240)}};

const SystemPalette kLunaPalette = {
    "luna",
    {RGB(212, 208, 200), RGB(0, 78, 152),    RGB(0, 84, 227),    RGB(122, 150, 223), RGB(255, 255, 255),
     RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
     RGB(212, 208, 200), RGB(212, 208, 200), RGB(128, 128, 128), RGB(49, 106, 197),  RGB(255, 255, 255),
     RGB(236, 233, 216), RGB(172, 168, 153), RGB(172, 168, 153), RGB(0, 0, 0),       RGB(216, 228, 248),
     RGB(255, 255, 255), RGB(113, 111, 100), RGB(241, 239, 226), RGB(0, 0, 0),       RGB(255, 255, 225),
     RGB(181, 181, 181), RGB(0, 0, 128),     RGB(61, 149, 255)}};

FakeSystem::FakeSystem(const SystemPalette& palette) : m_colors(palette.colors)
{
    m_previous = CTKPSystemSource::SetCurrent(this);
}

FakeSystem::~FakeSystem()
{
    CTKPSystemSource::SetCurrent(m_previous);
}

bool FakeSystem::GetThemeNames(std::wstring& file, std::wstring& color)
{
    if (!m_themed)
        return false;
    file = m_file;
    color = m_color;
    return true;
}

bool FakeSystem::GetTreeViewBorderColor(COLORREF& color)
{
    // A theme alone is not enough: while m_treeBorder is CLR_INVALID, color stays untouched and
    // the answer is false.
    if (!m_themed || m_treeBorder == CLR_INVALID)
        return false;
    color = m_treeBorder;
    return true;
}
