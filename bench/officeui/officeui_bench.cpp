// Resampling of image strips: a strip of 256 images of 32 x 32 enlarged to
// 48 x 48 and shrunk to 16 x 16 with each filter, and the strip's own
// resize (Mitchell, through a 32-bit DIB section), in images per second.
//   officeui_bench [IMAGES]
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAImageStrip.h"
#include "officeui/foundation/DARAResampleWeights.h"
#include "bench/BenchClock.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The position is the filter number passed to ResampleCells, so the names must stay in the
// numbering of the filters and there must be one for each number below kFilterCount.
const char* kFilterNames[] = {"box", "triangle", "hermite", "bell", "b-spline", "lanczos3", "mitchell"};

}  // namespace

int main(int argc, char** argv)
{
    const int images = argc > 1 ? std::atoi(argv[1]) : 256;
    const int cell = 32;
    std::vector<unsigned long> strip(static_cast<size_t>(images) * cell * cell);
    for (size_t i = 0; i < strip.size(); ++i) {
        const unsigned a = static_cast<unsigned>((i * 7) & 0xFF);
        // Each colour is taken modulo alpha plus one, so it never exceeds alpha, as premultiplied
        // pixels require. Pixel 10 gets alpha 70, then 130 % 71 = 59, 50 % 71 = 50 and 10.
        strip[i] = (a << 24) | ((i * 13 % (a + 1)) << 16) | ((i * 5 % (a + 1)) << 8) | (i % (a + 1));
    }
    std::printf("%d images of %dx%d\n", images, cell, cell);
    for (int target : {48, 16}) {
        std::vector<unsigned long> out(static_cast<size_t>(images) * target * target);
        for (int filter = 0; filter < CDARAResampleWeights::kFilterCount; ++filter) {
            const double s = BenchTime([&] {
                // The images lie side by side, so one row of the source is images * cell pixels
                // long, 8192 for 256 images.
                CDARAResampleWeights::ResampleCells(strip.data(), images * cell, cell, cell, images, false, out.data(),
                                                    target, target, filter);
            });
            std::printf("  to %2dx%-2d %-9s %10.0f images/s\n", target, target, kFilterNames[filter], images / s);
        }
    }

    LPVOID bits = nullptr;
    HBITMAP bitmap = CDARADCPainter::Create32BitDib(CSize(images * cell, cell), &bits);
    memcpy(bits, strip.data(), strip.size() * 4);
    for (double factor : {1.5, 0.5}) {
        // A fresh strip for each factor makes both passes start from 32-pixel images; otherwise
        // 0.5 would shrink the images already enlarged to 48. The bitmap serves both passes, so it
        // is deleted only after the loop.
        CDARAImageStrip s;
        s.SetImageSize(CSize(cell, cell));
        s.AddImage(bitmap, TRUE);
        const double t = BenchTime([&] { s.ResizeImages(factor); });
        std::printf("  strip ResizeImages(%.1f)   %10.0f images/s\n", factor, images / t);
    }
    ::DeleteObject(bitmap);
    return 0;
}
