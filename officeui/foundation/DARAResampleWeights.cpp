/*
 * Resamples strips of image cells with separable filters. Build turns a pair of sizes into a list
 * of source indices and weights for each destination pixel, asking FilterValue for the weights and
 * FilterRadius for how far to look. ResampleCells builds one such table per axis and applies both
 * to each cell in turn. The indices are relative to the cell and stay inside it, so neighbouring
 * cells never bleed into each other.
 */
#include "officeui/foundation/DARAResampleWeights.h"

#include <algorithm>
#include <cmath>

namespace {

const double kResampleWeightsPi = 3.14159265358979323846;

double Sinc(double t)
{
    // The limit at zero is 1; the division below would give 0/0.
    if (t == 0)
        return 1;
    t *= kResampleWeightsPi;
    return std::sin(t) / t;
}

}  // namespace

double CDARAResampleWeights::FilterRadius(int nFilter)
{
    static const double radii[kFilterCount] = {0.5, 1.0, 1.0, 1.5, 2.0, 3.0, 2.0};
    // An unknown filter number gets Mitchell's radius, matching the default case of FilterValue.
    return (nFilter >= 0 && nFilter < kFilterCount) ? radii[nFilter] : radii[kMitchell];
}

double CDARAResampleWeights::FilterValue(int nFilter, double x)
{
    const double a = std::fabs(x);
    // The box is exempt because its interval includes x = 0.5, which equals its radius. Its other
    // end is open, so a sample halfway between two pixels counts for one of them only.
    if (a >= FilterRadius(nFilter) && nFilter != kBox)
        return 0;
    switch (nFilter) {
    case kBox: return (x > -0.5 && x <= 0.5) ? 1 : 0;
    case kTriangle: return 1 - a;
    case kHermite: return (2 * a - 3) * a * a + 1;
    case kBell: return a < 0.5 ? 0.75 - a * a : 0.5 * (a - 1.5) * (a - 1.5);
    case kBSpline: return a < 1 ? a * a * a / 2 - a * a + 2.0 / 3.0 : (2 - a) * (2 - a) * (2 - a) / 6;
    case kLanczos3: return Sinc(x) * Sinc(x / 3);
    default: {
        // The two cubic pieces meet at a = 1, where both give 1/18.
        const double B = 1.0 / 3.0, C = 1.0 / 3.0;
        if (a < 1)
            return ((12 - 9 * B - 6 * C) * a * a * a + (-18 + 12 * B + 6 * C) * a * a + (6 - 2 * B)) / 6;
        return ((-B - 6 * C) * a * a * a + (6 * B + 30 * C) * a * a + (-12 * B - 48 * C) * a + (8 * B + 24 * C)) / 6;
    }
    }
}

void CDARAResampleWeights::Build(int nSrc, int nDest, int nOffset, int nLimit, int nFilter)
{
    m_pixels.clear();
    if (nSrc <= 0 || nDest <= 0 || nLimit <= 0)
        return;
    const double scale = static_cast<double>(nDest) / nSrc;
    double width = FilterRadius(nFilter), filterScale = 1;
    // When shrinking, the filter is stretched to cover every source pixel that falls into a
    // destination pixel. From 100 to 50 the triangle's radius grows from 1 to 2 source pixels, and
    // distances are halved before the filter is evaluated.
    if (scale < 1) {
        width /= scale;
        filterScale = scale;
    }
    // Moves the sample point a quarter of a source pixel, right when shrinking and left otherwise.
    // Enlarging 2 to 4 with the triangle, pixel 1 has centre 0.5 and takes 0.75 of source 0 and
    // 0.25 of source 1.
    const double bias = scale < 1 ? 0.25 : -0.25;
    m_pixels.resize(nDest);
    for (int i = 0; i < nDest; ++i) {
        auto& list = m_pixels[i];
        const double centre = i / scale;
        const int left = static_cast<int>(std::floor(centre - width));
        const int right = static_cast<int>(std::ceil(centre + width));
        bool started = false, mirrored = false;
        for (int j = left; j <= right; ++j) {
            const double w = FilterValue(nFilter, ((centre - j) + bias) * filterScale) * filterScale;
            // Zeros ahead of the support are skipped; the first zero after it has begun ends the
            // list.
            if (w == 0) {
                if (started)
                    break;
                continue;
            }
            started = true;
            int k = j + nOffset;
            // Indices outside the cell are reflected: -2 becomes 2, and with a limit of 8, index 9
            // becomes 6.
            if (k < 0) {
                k = -k;
                mirrored = true;
            } else if (k >= nLimit) {
                k = 2 * nLimit - k - 1;
                mirrored = true;
            }
            // A support wider than the cell mirrors past the other edge: the
            // index stays inside the cell whatever the filter.
            k = std::clamp(k, 0, nLimit - 1);
            // A reflected index can meet one that is also reached directly, so their weights are
            // added. The flag stays set for the rest of the list because the direct index may come
            // later, as 1 does after -1.
            bool merged = false;
            if (mirrored)
                for (auto& c : list)
                    if (c.index == k) {
                        c.weight += w;
                        merged = true;
                        break;
                    }
            if (!merged)
                list.push_back({k, w});
        }
        double sum = 0;
        for (const auto& c : list)
            sum += c.weight;
        // Weights are scaled to add up to 1, so a flat area keeps its value.
        if (sum != 0)
            for (auto& c : list)
                c.weight /= sum;
    }
}

void CDARAResampleWeights::ResampleCells(const unsigned long* in, int inWidth, int cellW, int cellH, int count,
                                         bool vertical, unsigned long* out, int newW, int newH, int nFilter)
{
    // The weights are made once per axis and serve every cell and row.
    CDARAResampleWeights horz, vert;
    horz.Build(cellW, newW, 0, cellW, nFilter);
    vert.Build(cellH, newH, 0, cellH, nFilter);
    const int outWidth = vertical ? newW : newW * count;
    // Four running channel sums for each destination column, reused for every row.
    std::vector<double> rowSums(static_cast<size_t>(newW) * 4);
    for (int cell = 0; cell < count; ++cell) {
        const int srcX0 = vertical ? 0 : cell * cellW;
        const int srcY0 = vertical ? cell * cellH : 0;
        const int dstX0 = vertical ? 0 : cell * newW;
        const int dstY0 = vertical ? cell * newH : 0;
        for (int dy = 0; dy < newH; ++dy) {
            std::fill(rowSums.begin(), rowSums.end(), 0.0);
            for (const auto& v : vert.Contributions(dy)) {
                // The horizontal filter runs again for each source row that contributes, so no
                // intermediate image is needed.
                const unsigned long* srcRow = in + static_cast<size_t>(srcY0 + v.index) * inWidth + srcX0;
                for (int dx = 0; dx < newW; ++dx) {
                    double acc[4] = {0, 0, 0, 0};
                    for (const auto& h : horz.Contributions(dx)) {
                        const unsigned long px = srcRow[h.index];
                        acc[0] += h.weight * (px & 0xFF);
                        acc[1] += h.weight * ((px >> 8) & 0xFF);
                        acc[2] += h.weight * ((px >> 16) & 0xFF);
                        acc[3] += h.weight * ((px >> 24) & 0xFF);
                    }
                    double* sum = &rowSums[static_cast<size_t>(dx) * 4];
                    for (int ch = 0; ch < 4; ++ch)
                        sum[ch] += v.weight * acc[ch];
                }
            }
            unsigned long* dstRow = out + static_cast<size_t>(dstY0 + dy) * outWidth + dstX0;
            for (int dx = 0; dx < newW; ++dx) {
                const double* sum = &rowSums[static_cast<size_t>(dx) * 4];
                int value[4];
                // Clamping waits until both axes are summed, because filters with negative lobes
                // can overshoot 0 to 255. The cast drops the fraction.
                for (int ch = 0; ch < 4; ++ch)
                    value[ch] = static_cast<int>(std::clamp(sum[ch], 0.0, 255.0));
                // The top byte caps the other three, so a pixel whose top byte ends at 0 comes out
                // entirely 0.
                for (int ch = 0; ch < 3; ++ch)
                    value[ch] = std::min(value[ch], value[3]);
                dstRow[dx] = static_cast<unsigned long>(value[0]) | (static_cast<unsigned long>(value[1]) << 8) |
                             (static_cast<unsigned long>(value[2]) << 16) | (static_cast<unsigned long>(value[3]) << 24);
            }
        }
    }
}
