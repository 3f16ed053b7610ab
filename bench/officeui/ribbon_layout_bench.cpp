// Ribbon layout: a ribbon of CATEGORIES categories of 8 panels of 10
// elements each (large buttons, stacked small ones and a group) fitted at
// WIDTHS widths from 1600 down to 200 pixels. Reports the time per layout
// of the whole ribbon with every panel's stage widths computed afresh (cold)
// and with them kept from the previous width (warm).
//   ribbon_layout_bench [CATEGORIES] [WIDTHS]
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/ribbon/DARARibbonElements.h"
#include "bench/BenchClock.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Makes one bitmap wide enough for count square images in a row. With no bits passed its pixels
// are undefined, which does no harm here because the images are never painted and only their sizes
// matter.
void AddBlankImages(CDARAImageStrip& strip, int side, int count)
{
    HBITMAP bitmap = ::CreateBitmap(side * count, side, 1, 32, nullptr);
    strip.SetImageSize(CSize(side, side));
    strip.AddImage(bitmap, TRUE);
    ::DeleteObject(bitmap);
}

std::unique_ptr<CDARARibbonCategory> MakeCategory(int index)
{
    CString name;
    name.Format(L"Category %d", index);
    auto category = std::make_unique<CDARARibbonCategory>(nullptr, name, 0, 0, CSize(16, 16), CSize(32, 32));
    AddBlankImages(category->m_SmallImages, 16, 8);
    AddBlankImages(category->m_LargeImages, 32, 4);
    for (int p = 0; p < 8; ++p) {
        CString panelName;
        panelName.Format(L"Panel %d", p);
        CDARARibbonPanel* panel = category->AddPanel(panelName);
        // Odd panels get a nonzero launch ID and even ones 0, so the layout meets both cases.
        panel->GetLaunchButton().SetID(p % 2 ? 5000 + p : 0);
        // Each panel uses ten IDs, so the step of 10 keeps panels apart and the eight panels fit
        // in the category's hundred. Panel 3 of category 2 has 1230 to 1239.
        UINT id = 1000 + 100 * index + 10 * p;
        panel->Add(new CDARARibbonButton(id++, L"Large One", 0, 0));
        panel->Add(new CDARARibbonButton(id++, L"Large Two", 1, 1));
        for (int s = 0; s < 6; ++s) {
            CString label;
            label.Format(L"Small %d", s);
            // The image index stays below the 8 small images added above; a button added here
            // needs an index within that strip.
            panel->Add(new CDARARibbonButton(id++, label, s % 8));
        }
        // The panel itself receives nine elements, two large, six small and this group; the
        // group's two buttons bring the number of buttons to ten.
        auto* group = new CDARARibbonButtonsGroup;
        group->AddButton(new CDARARibbonButton(id++, L"B", 2));
        group->AddButton(new CDARARibbonButton(id++, L"I", 3));
        panel->Add(group);
    }
    return category;
}

}  // namespace

int main(int argc, char** argv)
{
    const int categories = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const int widths = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    std::vector<std::unique_ptr<CDARARibbonCategory>> ribbon;
    for (int c = 0; c < categories; ++c)
        ribbon.push_back(MakeCategory(c));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // Text measured through a DC depends on the font selected into it, so the font must be in
    // place before the first layout.
    CFont* old = dc.SelectObject(&DARAGlobals().m_fontRegular);

    // Lays out every category at each width, from wide to narrow, and returns the average seconds
    // per width for the whole ribbon. When cold, the kept sizes are dropped before each layout,
    // and the time for that is included.
    auto layout = [&](bool cold) {
        double total = 0;
        for (int w = 0; w < widths; ++w) {
            // The widths are evenly spaced with both ends included: with 20 of them the second is
            // 1600 - 1400 / 19 = 1527 and the last is 200. A single width stays at 1600, and the
            // test avoids dividing by zero.
            const int width = 1600 - (widths > 1 ? w * 1400 / (widths - 1) : 0);
            const double start = BenchSeconds();
            for (auto& category : ribbon) {
                if (cold)
                    category->CleanUpSizes();
                category->m_rect = CRect(0, 0, width, 120);
                category->RecalcLayout(&dc);
            }
            total += BenchSeconds() - start;
        }
        return total / widths;
    };
    // The cold pass must come first: its last layout leaves the stage widths filled in, so the
    // warm pass has them from its first width.
    const double cold = layout(true);
    const double warm = layout(false);
    // The panels are still as the warm pass left them, at the last width it used, so this counts
    // the collapsed ones there.
    int collapsed = 0;
    for (auto& category : ribbon)
        for (int p = 0; p < category->GetPanelCount(); ++p)
            collapsed += category->GetPanel(p)->IsCollapsed() ? 1 : 0;
    dc.SelectObject(old);
    std::printf("%d categories x 8 panels x 10 elements, %d widths (1600..200 px)\n", categories, widths);
    std::printf("layout of the whole ribbon, stage widths computed: %.3f ms\n", cold * 1000);
    std::printf("layout of the whole ribbon, stage widths kept:     %.3f ms\n", warm * 1000);
    std::printf("panels collapsed at the narrowest width: %d of %d\n", collapsed, categories * 8);
    // The exit code doubles as a check: if no panel collapsed at the last width, the run reports
    // failure.
    return collapsed > 0 ? 0 : 1;
}
