// The contributions of source pixels to each destination pixel along one
// axis, for resampling image strips with a chosen filter.
#pragma once

#include <vector>

class CDARAResampleWeights {
public:
    enum Filter { kBox, kTriangle, kHermite, kBell, kBSpline, kLanczos3, kMitchell, kFilterCount };

    struct Contribution {
        int index;
        double weight;
    };

    // Source size, destination size, index offset, index limit (sampling
    // stays inside 0 .. limit-1), filter.
    void Build(int nSrc, int nDest, int nOffset, int nLimit, int nFilter);

    int GetDestCount() const { return static_cast<int>(m_pixels.size()); }
    const std::vector<Contribution>& Contributions(int i) const { return m_pixels[i]; }

    static double FilterValue(int nFilter, double x);

    // Resamples `count` cells of a 32-bit bottom-up (or top-down: rows keep
    // their memory order) pixel buffer, side by side or stacked, into cells
    // of the new size with the filter. Colour channels never exceed alpha.
    static void ResampleCells(const unsigned long* in, int inWidth, int cellW, int cellH, int count, bool vertical,
                              unsigned long* out, int newW, int newH, int nFilter);
    static double FilterRadius(int nFilter);

private:
    std::vector<std::vector<Contribution>> m_pixels;
};
