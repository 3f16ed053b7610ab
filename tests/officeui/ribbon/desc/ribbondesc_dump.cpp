// Writes the sample ribbon description as UTF-8 XML to the file named on the
// command line, for the check by an independent XML reader.
#include "RibbonDescSamples.h"

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) {
        std::fwprintf(stderr, L"usage: ribbondesc_dump OUTPUT.xml\n");
        return 2;
    }
    CDARARibbonDescription description;
    ribbondesctest::FillSample(description, 2, 2, 8);
    description.m_RibbonBar.m_arCategories[0]->m_strName = L"Gr\u00f6\u00dfe";
    description.m_sizeImage[1] = CSize(24, 24);
    CString xml;
    description.Write(xml);

    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, xml, xml.GetLength(), nullptr, 0, nullptr, nullptr);
    std::string utf8(bytes, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, xml, xml.GetLength(), &utf8[0], bytes, nullptr, nullptr);
    FILE* file = _wfopen(argv[1], L"wb");
    if (!file)
        return 1;
    const bool ok = std::fwrite(utf8.data(), 1, utf8.size(), file) == utf8.size();
    return std::fclose(file) == 0 && ok ? 0 : 1;
}
