/*
 * Fetches resources by numeric id, mostly from the module that AfxGetResourceHandle names at the
 * moment of the call, so a changed resource module takes effect at once. Get hands out one shared
 * loader, built on first use. A missing resource is reported as FALSE or null.
 */
#include "cmdbars/common/ResourceLoader.h"

namespace {

LPCDLGTEMPLATEW LockDialog(HINSTANCE module, UINT id)
{
    HRSRC found = module ? ::FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(5) /* RT_DIALOG */) : nullptr;
    HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
    // A locked resource needs no unlocking or freeing; the pointer holds as long as its module
    // stays loaded.
    return loaded ? static_cast<LPCDLGTEMPLATEW>(::LockResource(loaded)) : nullptr;
}

}  // namespace

CTKPResourceLoader* CTKPResourceLoader::Get()
{
    static CTKPResourceLoader loader;
    return &loader;
}

BOOL CTKPResourceLoader::LoadString(CString& text, UINT id)
{
    const wchar_t* resource = nullptr;
    // With a buffer size of 0, LoadStringW returns a pointer into the resource itself. That text
    // is not terminated, so the copy below depends on the returned length.
    const int length = ::LoadStringW(AfxGetResourceHandle(), id, reinterpret_cast<LPWSTR>(&resource), 0);
    if (length <= 0 || !resource) {
        text.Empty();
        return FALSE;
    }
    text = CString(resource, length);
    return TRUE;
}

BOOL CTKPResourceLoader::LoadMenu(CMenu& menu, UINT id)
{
    HMENU loaded = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id));
    return loaded && menu.Attach(loaded);
}

BOOL CTKPResourceLoader::LoadToolBar(CToolBar& toolBar, UINT id)
{
    return toolBar.LoadToolBar(id);
}

BOOL CTKPResourceLoader::LoadBitmap(CBitmap& bitmap, UINT id)
{
    HBITMAP loaded = ::LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id));
    return loaded && bitmap.Attach(loaded);
}

HCURSOR CTKPResourceLoader::LoadCursor(UINT id)
{
    return ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id));
}

LPCDLGTEMPLATEW CTKPResourceLoader::LoadDialogTemplate(UINT id)
{
    if (LPCDLGTEMPLATEW found = LockDialog(::GetModuleHandleW(nullptr), id))
        return found;
    return LockDialog(AfxGetResourceHandle(), id);
}

int CTKPResourceLoader::ShowMessageBox(UINT id, UINT type)
{
    CString text;
    LoadString(text, id);
    return AfxMessageBox(text, type);
}
