// Office 2007 style description: the looks' test style, each of its
// sections padded with PADDING elements the reader does not know (as the
// many keys of a full description), read ROUNDS times by the 2007 look's
// style reader. Reports the description's size and the time per read.
// Given the style module, it then loads each of its four styles whole, as a
// program selecting a style does (the description and every skin image).
//   style_desc_bench [ROUNDS] [PADDING] [STYLE_MODULE]
#include "officeui/ribbon/DARATagParser.h"
#include "officeui/visualmanagers/DARAVisualManager2007.h"
#include "bench/BenchClock.h"

#include "StyleModuleArgument.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The look with its description reader open to the benchmark.
class StyleReader : public CDARAVisualManager2007 {
public:
    StyleReader() : CDARAVisualManager2007(TRUE) {}
    BOOL Read(const CString& text)
    {
        CleanUpStyle();
        CDARATagParser description(text);
        ReadStyle(description);
        return m_bStyleLoaded;
    }
};

CString Padded(const CString& style, int padding)
{
    static const LPCWSTR sections[] = {L"GLOBALS", L"MAINWND", L"MENU", L"BARS", L"EDIT", L"COMBO", L"TASK",
                                       L"TABS", L"HEADER", L"RIBBON", L"PLANNER", L"GRID", L"OUTLOOK", L"POPUP",
                                       L"SLIDER"};
    CString filler;
    for (int i = 0; i < padding; ++i) {
        CString element;
        element.Format(L"<Pad%d><R>%d</R><G>%d</G><B>%d</B></Pad%d>\r\n", i, i % 256, 2 * i % 256, 3 * i % 256, i);
        filler += element;
    }
    CString text = style;
    for (LPCWSTR section : sections) {
        CString open = L"<";
        open += section;
        open += L">";
        const int at = text.Find(open);
        if (at >= 0)
            text.Insert(at + open.GetLength(), filler);
        else
            text.Replace(L"</STYLE>", open + filler + L"</" + section + L"></STYLE>");
    }
    return text;
}

// Each style of the module loaded whole ROUNDS times: the time per load.
int LoadShippedStyles(const char* path, int rounds)
{
    CString wide;
    for (const char* c = path; *c; ++c)
        wide += (wchar_t)(*c == '/' ? '\\' : *c);
    if (!path[0] || path[0] == '/')
        wide = L"Z:" + wide;
    const HINSTANCE module = ::LoadLibraryW(wide);
    if (!module) {
        std::fprintf(stderr, "the style module is missing\n");
        return 1;
    }
    static const char* const names[] = {"Blue", "Black", "Aqua", "Silver"};
    for (int style = 0; style < 4; ++style) {
        double loading = 0;
        for (int r = 0; r < rounds; ++r) {
            CDARAVisualManager2007::CleanUpResources();
            BOOL loaded = FALSE;
            loading += BenchTime([&] {
                SelectStyleFromModule(module, style);
                CDARAVisualManager2007 look(TRUE);
                look.RefreshColors();
                loaded = look.m_bStyleLoaded;
            });
            if (!loaded) {
                std::fprintf(stderr, "the %s style could not be loaded\n", names[style]);
                return 1;
            }
        }
        std::printf("%s style: loaded whole in %.2f ms over %d rounds\n", names[style], 1000 * loading / rounds,
                    rounds);
    }
    CDARAVisualManager2007::CleanUpResources();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 50;
    const int padding = argc > 2 ? std::atoi(argv[2]) : 40;
    if (rounds < 1 || padding < 0) {
        std::fprintf(stderr, "usage: style_desc_bench [ROUNDS] [PADDING]\n");
        return 2;
    }
    CDARATagParser resource;
    if (!resource.LoadFromResource(L"BLUE_IDX_OFFICE2007_STYLE", L"STYLE_XML")) {
        std::fprintf(stderr, "the test style is missing\n");
        return 1;
    }
    const CString text = Padded(resource.GetBuffer(), padding);
    StyleReader look;
    double reading = 0;
    for (int r = 0; r < rounds; ++r) {
        BOOL loaded = FALSE;
        reading += BenchTime([&] { loaded = look.Read(text); });
        if (!loaded) {
            std::fprintf(stderr, "the description could not be read\n");
            return 1;
        }
    }
    std::printf("style description: %d characters, %d unknown elements in each of 15 sections\n", text.GetLength(),
                padding);
    std::printf("read %.2f ms per description over %d rounds\n", 1000 * reading / rounds, rounds);
    if (argc > 3)
        return LoadShippedStyles(argv[3], rounds);
    return 0;
}
