// Popup animations: the finished image of a popup, held in a memory DC,
// unfolds from the corner, slides down or fades in over the window.
#include "cmdbars/bars/PaintManager.h"

#include "cmdbars/bars/CommandBar.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/common/ImageBits.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// A 32-bit DIB section of w x h selected into its own DC.
struct DibFrame {
    // The compatible DC is needed only during construction, so the caller may release it straight
    // afterwards. If the section cannot be created, bitmap and old stay null and Valid answers
    // false, which callers must check before touching bits.
    DibFrame(HDC compatible, int w, int h)
    {
        BITMAPINFO info = TKPBitmapInfo32(w, h);
        dc = ::CreateCompatibleDC(compatible);
        bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
        if (bitmap)
            old = ::SelectObject(dc, bitmap);
    }
    ~DibFrame()
    {
        // GDI does not delete a bitmap while it is selected into a DC, so the original one goes
        // back first.
        if (old)
            ::SelectObject(dc, old);
        if (bitmap)
            ::DeleteObject(bitmap);
        ::DeleteDC(dc);
    }
    // A copy would free the same DC and bitmap a second time.
    DibFrame(const DibFrame&) = delete;
    DibFrame& operator=(const DibFrame&) = delete;
    bool Valid() const { return bitmap && bits; }

    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    uint8_t* bits = nullptr;
};

}  // namespace

// Runs synchronously: the calling thread sleeps between frames, by default 10 frames of 100 / 10 =
// 10 ms. Fewer than one step draws nothing, which also protects the divisions by n. Kinds 2 and 3
// end on the complete image.
void CTKPBarPaintManager::AnimatePopup(CDC* windowDc, CDC* memoryDc, CRect rect, int kind)
{
    const int n = m_nAnimationSteps;
    const int t = m_nAnimationTime;
    if (n < 1)
        return;
    const int w = rect.Width(), h = rect.Height();
    HDC target = windowDc->GetSafeHdc(), source = memoryDc->GetSafeHdc();
    switch (kind) {
    case 2:  // unfold from the corner
        for (int k = 1; k <= n; ++k) {
            // Each frame moves the bottom right part of the image to the window's top left corner.
            // With a 200 by 100 popup and 10 steps, the first frame shows the last 20 columns and
            // 10 rows.
            int cx = k * w / n, cy = k * h / n;
            ::BitBlt(target, 0, 0, cx, cy, source, rect.right - cx, rect.bottom - cy, SRCCOPY);
            ::Sleep(static_cast<DWORD>(t / n));
        }
        break;
    case 3:  // slide down
        for (int k = 1; k <= n; ++k) {
            // The lowest cy rows of the image appear at the top of the window, so the popup seems
            // to be pushed down from its upper edge: at step 3 of 10 with height 100, rows 70 to
            // 99 are shown at 0 to 29.
            int cy = k * h / n;
            ::BitBlt(target, 0, 0, w, cy, source, 0, h - cy, SRCCOPY);
            ::Sleep(static_cast<DWORD>(t / n));
        }
        break;
    case 4: {  // fade; the caller draws the last frame
        if (w <= 0 || h <= 0)
            return;
        HDC screen = ::GetDC(nullptr);
        // One frame holds the finished popup, one what the window shows before the fade, and one
        // the mixture. Each blend starts from the two untouched images, so rounding does not build
        // up from frame to frame.
        DibFrame finished(screen, w, h), shown(screen, w, h), frame(screen, w, h);
        ::ReleaseDC(nullptr, screen);
        if (!finished.Valid() || !shown.Valid() || !frame.Valid())
            return;
        ::BitBlt(finished.dc, 0, 0, w, h, source, 0, 0, SRCCOPY);
        ::BitBlt(shown.dc, 0, 0, w, h, target, 0, 0, SRCCOPY);
        const size_t pixels = static_cast<size_t>(w) * h;
        for (int k = 1; k < n; ++k) {
            DWORD start = ::GetTickCount();
            const int a = 255 * k / n;
            for (size_t i = 0; i < pixels; ++i)
                for (int c = 0; c < 3; ++c) {
                    size_t at = i * 4 + c;
                    // Weights the two images by a and 255 - a for the three colour bytes, leaving
                    // the fourth alone. At step 5 of 10 a is 127, so a finished 200 over a shown
                    // 100 gives 38200 >> 8 = 149.
                    frame.bits[at] = static_cast<uint8_t>((finished.bits[at] * a + shown.bits[at] * (255 - a)) >> 8);
                }
            ::BitBlt(target, rect.left, rect.top, w, h, frame.dc, 0, 0, SRCCOPY);
            // Blending time is taken off the pause, so a slow frame is followed by a shorter sleep
            // or none. The unsigned difference stays right when the tick counter wraps.
            DWORD spent = ::GetTickCount() - start;
            DWORD step = static_cast<DWORD>(t / n);
            if (spent < step)
                ::Sleep(step - spent);
        }
        break;
    }
    default:
        break;
    }
}

// Cuts the image into horizontal bands of rarely used and ordinary controls, then paints all bands
// in each frame. Ordinary bands keep their full height while rare ones grow from the anchored
// edge's side, pushing later bands along. Answers 0 when there are no steps or no window.
int CTKPBarPaintManager::AnimateExpanding(CTKPCommandBar* popup, CDC* windowDc, CDC* memoryDc, BOOL anchoredTop)
{
    const int steps = m_nAnimationSteps;
    if (steps < 1 || !popup || !popup->GetSafeHwnd())
        return 0;
    CRect client;
    popup->GetClientRect(&client);
    const int w = client.Width(), h = client.Height();
    // Bands of the image: each starts where the rarely-used mark changes.
    struct Band {
        int from, to;
        bool rare;
    };
    std::vector<Band> bands;
    CTKPControls* controls = popup->GetControls();
    std::vector<CTKPControl*> shown;
    for (int i = 0; i < controls->GetCount(); ++i)
        if (controls->GetAt(i)->GetHideFlags() == 0)
            shown.push_back(controls->GetAt(i));
    // Reversed so that the bands are built outwards from the anchored edge in either direction.
    if (!anchoredTop)
        std::reverse(shown.begin(), shown.end());
    int edge = anchoredTop ? 0 : h;
    for (size_t i = 0; i < shown.size(); ++i) {
        bool rare = shown[i]->m_bRarelyUsed != 0;
        if (i + 1 < shown.size() && (shown[i + 1]->m_bRarelyUsed != 0) == rare)
            continue;
        // A band ends at the near edge of the next control with a different mark, so any gap
        // between them belongs to the earlier band; the last band runs to the far client edge.
        // With height 100, top anchoring and rare controls from 60 on, the bands are 0 to 60 and
        // 60 to 100.
        int boundary = i + 1 < shown.size() ? (anchoredTop ? shown[i + 1]->GetRect().top : shown[i + 1]->GetRect().bottom)
                                            : (anchoredTop ? h : 0);
        bands.push_back({edge, boundary, rare});
        edge = boundary;
    }
    // Without visible controls the whole client area becomes one ordinary band, painted in full on
    // each frame.
    if (bands.empty())
        bands.push_back({anchoredTop ? 0 : h, anchoredTop ? h : 0, false});
    for (int k = 1; k <= steps; ++k) {
        const double r = static_cast<double>(k) / steps;
        int y = anchoredTop ? 0 : h;
        for (const Band& band : bands) {
            // Bands run upwards when anchored at the bottom, so from can be the larger value; the
            // source needs the upper edge and a positive height.
            const int top = std::min(band.from, band.to);
            const int height = std::abs(band.to - band.from);
            // A rare band 40 high is squeezed into 20 rows at step 5 of 10. On the last step r is
            // exactly 1, so the image ends unscaled.
            const int drawn = static_cast<int>((band.rare ? r : 1.0) * height);
            if (anchoredTop) {
                ::StretchBlt(windowDc->GetSafeHdc(), 0, y, w, drawn, memoryDc->GetSafeHdc(), 0, top, w, height, SRCCOPY);
                y += drawn;
            } else {
                // Here y is the lower edge of the free space, so it moves up before the copy to
                // give the band's top; with top anchoring it moves afterwards.
                y -= drawn;
                ::StretchBlt(windowDc->GetSafeHdc(), 0, y, w, drawn, memoryDc->GetSafeHdc(), 0, top, w, height, SRCCOPY);
            }
        }
        ::Sleep(static_cast<DWORD>(m_nAnimationTime / steps));
    }
    return steps;
}
