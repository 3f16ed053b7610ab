// Ribbon description: a description of CATEGORIES categories x 8 panels x 10
// elements (every element type the builder makes, menus and groups
// included) written as XML once, then ROUNDS times read from the text and
// built into a fresh ribbon bar. Reports the time per read, per build and
// per load (both).
//   ribbon_desc_bench [CATEGORIES] [ROUNDS]
#include "officeui/ribbon/DARARibbonDescBuilder.h"
#include "officeui/ribbon/DARARibbonDescLoader.h"
#include "officeui/ribbon/DARARibbonElements.h"
#include "bench/BenchClock.h"
#include "tests/officeui/ribbon/desc/RibbonDescSamples.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const int categories = argc > 1 ? std::atoi(argv[1]) : 10;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 20;
    if (categories < 1 || rounds < 1) {
        std::fprintf(stderr, "usage: ribbon_desc_bench [CATEGORIES] [ROUNDS]\n");
        return 2;
    }
    CDARARibbonDescription source;
    ribbondesctest::FillSample(source, categories, 8, 10);
    CString xml;
    source.Write(xml);

    double reading = 0, building = 0;
    int elements = 0;
    for (int r = 0; r < rounds; ++r) {
        CDARARibbonDescription description;
        CDARARibbonDescLoader loader(description, CDARARibbonDescription::PartRibbonBar);
        BOOL loaded = FALSE;
        reading += BenchTime([&] { loaded = loader.LoadFromText(xml); });
        if (!loaded) {
            std::fprintf(stderr, "the description could not be read\n");
            return 1;
        }
        CDARARibbonBar bar;
        building += BenchTime([&] { CDARARibbonDescBuilder(description).BuildRibbonBar(bar); });
        elements = 0;
        for (int c = 0; c < bar.GetCategoryCount(); ++c)
            for (int p = 0; p < bar.GetCategory(c)->GetPanelCount(); ++p)
                elements += bar.GetCategory(c)->GetPanel(p)->GetCount();
    }
    std::printf("description: %d categories x 8 panels x 10 elements, %d characters of XML, %d panel elements "
                "built\n",
                categories, xml.GetLength(), elements);
    std::printf("read %.2f ms, build %.2f ms, load (read + build) %.2f ms per round over %d rounds\n",
                1000 * reading / rounds, 1000 * building / rounds, 1000 * (reading + building) / rounds, rounds);
    return 0;
}
