/*
 * Turns ribbon XML, taken from a module resource or from a string, into a filled description and
 * loads the image strips it names. LoadFromResource converts the UTF-8 bytes and passes the text
 * to LoadFromText, so both sources share one path: read the selected parts, collect the images,
 * load each of them. The module is kept in between, because the images are looked up in it.
 * LoadAndBuild runs the sequence on a temporary description and calls the builder only on success.
 */
#include "officeui/ribbon/DARARibbonDescLoader.h"

#include <new>

CDARARibbonDescLoader::CDARARibbonDescLoader(CDARARibbonDescription& description, int nParts)
    : m_Description(description), m_nParts(nParts)
{
}

CDARARibbonDescLoader::~CDARARibbonDescLoader() = default;

LPWSTR CDARARibbonDescLoader::Utf8ToWide(const BYTE* pData, int nCount, int& nLength)
{
    nLength = 0;
    if (!pData || nCount <= 0)
        return nullptr;
    const LPCSTR bytes = reinterpret_cast<LPCSTR>(pData);
    // A byte that is not UTF-8 becomes a replacement character: one bad
    // character in a caption does not cost the application its ribbon.
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, bytes, nCount, nullptr, 0);
    // A text of fewer than two characters cannot hold a document, so 0 (a failed conversion) and 1
    // are treated alike.
    if (length <= 1)
        return nullptr;
    // The conversion gets an explicit byte count and may add no terminator; the extra zeroed
    // element supplies it.
    LPWSTR buffer = new (std::nothrow) wchar_t[length + 1];
    if (!buffer)
        return nullptr;
    ::ZeroMemory(buffer, (length + 1) * sizeof(wchar_t));
    nLength = ::MultiByteToWideChar(CP_UTF8, 0, bytes, nCount, buffer, length);
    return buffer;
}

BOOL CDARARibbonDescLoader::LoadFromResource(LPCTSTR lpszResourceName, LPCTSTR lpszResourceType, HINSTANCE hInstance)
{
    if (!lpszResourceName || !lpszResourceType)
        return FALSE;
    HINSTANCE module = hInstance ? hInstance : AfxGetResourceHandle();
    if (!module)
        return FALSE;
    // Set before the text is read, because LoadImage passes this module on when it loads the
    // strips.
    m_hInstance = module;
    HRSRC info = ::FindResourceW(module, lpszResourceName, lpszResourceType);
    if (!info)
        return FALSE;
    const DWORD size = ::SizeofResource(module, info);
    if (size == 0 || size > INT_MAX)
        return FALSE;
    HGLOBAL handle = ::LoadResource(module, info);
    const BYTE* data = handle ? static_cast<const BYTE*>(::LockResource(handle)) : nullptr;
    if (!data)
        return FALSE;
    int length = 0;
    LPWSTR text = Utf8ToWide(data, (int)size, length);
    if (!text)
        return FALSE;
    const BOOL result = LoadFromText(text);
    delete[] text;
    return result;
}

BOOL CDARARibbonDescLoader::LoadAndBuild(int nParts, LPCTSTR lpszResourceName, LPCTSTR lpszText,
                                         const Builder& build)
{
    // The description lives only for this call, so build must not keep a pointer or reference to
    // it.
    CDARARibbonDescription description;
    CDARARibbonDescLoader loader(description, nParts);
    const BOOL loaded = lpszResourceName ? loader.LoadFromResource(lpszResourceName, L"DARA_RIBBON_XML", nullptr)
                                         : loader.LoadFromText(lpszText);
    if (!loaded)
        return FALSE;
    build(description);
    return TRUE;
}

BOOL CDARARibbonDescLoader::LoadFromText(LPCTSTR lpszText)
{
    if (!lpszText)
        return FALSE;
    // A text without a readable header is a failure: building from it would
    // give an empty ribbon that looks like success.
    if (!m_Description.Read(lpszText, m_nParts))
        return FALSE;
    CArray<CDARARibbonDescImage*, CDARARibbonDescImage*> images;
    m_Description.CollectImages(images);
    // A strip that fails to load does not fail the document; the result of LoadImage is not used
    // here.
    for (INT_PTR i = 0; i < images.GetSize(); ++i)
        LoadImage(*images[i]);
    if (CDARARibbonMainButtonDesc* main = m_Description.m_RibbonBar.m_btnMain)
        if (main->m_Image.IsLoaded())
            main->m_Image.m_Image.RefreshFromBitmap();
    return TRUE;
}

BOOL CDARARibbonDescLoader::LoadImage(CDARARibbonDescImage& image)
{
    if (image.m_strName.IsEmpty())
        return TRUE;
    if (image.m_Image.Load(image.m_strName, m_hInstance, FALSE))
        return TRUE;
    image.m_strName.Empty();
    return FALSE;
}
