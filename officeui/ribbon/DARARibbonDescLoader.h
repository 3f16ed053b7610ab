// Fills a ribbon description from a UTF-8 resource or from a text and loads
// the images it names.
#pragma once

#include "officeui/ribbon/DARARibbonDesc.h"

#include <functional>

class CDARARibbonDescLoader {
public:
    CDARARibbonDescLoader(CDARARibbonDescription& description, int nParts);
    virtual ~CDARARibbonDescLoader();
    CDARARibbonDescLoader(const CDARARibbonDescLoader&) = delete;
    CDARARibbonDescLoader& operator=(const CDARARibbonDescLoader&) = delete;

    // FALSE when the resource is missing, empty or not readable.
    BOOL LoadFromResource(LPCTSTR lpszResourceName, LPCTSTR lpszResourceType = L"DARA_RIBBON_XML",
                          HINSTANCE hInstance = nullptr);
    // FALSE for a null text or a text the description cannot read.
    virtual BOOL LoadFromText(LPCTSTR lpszText);
    // TRUE when there was nothing to load or the strip was loaded; a name
    // that cannot be loaded is cleared so that it is not written again.
    virtual BOOL LoadImage(CDARARibbonDescImage& image);

    // A new zero-terminated buffer (delete[] by the caller), or null when
    // the bytes convert to fewer than two characters.
    static LPWSTR Utf8ToWide(const BYTE* pData, int nCount, int& nLength);

    HINSTANCE GetModule() const { return m_hInstance; }

    // Reads the parts of a description from the program's resource of type
    // "DARA_RIBBON_XML" or, with a null resource name, from the text, then
    // hands it to build. FALSE, with nothing built, when it cannot be read.
    using Builder = std::function<void(const CDARARibbonDescription& description)>;
    static BOOL LoadAndBuild(int nParts, LPCTSTR lpszResourceName, LPCTSTR lpszText, const Builder& build);

protected:
    CDARARibbonDescription& m_Description;
    int m_nParts;
    HINSTANCE m_hInstance = nullptr;
};
