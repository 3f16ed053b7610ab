// The customized bars and controls of a customizable collection in the
// profile: one archive blob in "%s-Controls", or a file beside the profile
// when the blob is large.
#include "cmdbars/bars/BarInfoList.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/MenuBar.h"
#include "cmdbars/common/PropExchange.h"

#include "classlib/File.h"
#include "classlib/FrameWnd.h"
#include "classlib/MemFile.h"
#include "classlib/WinApp.h"

#include <vector>

namespace {

// A blob of exactly 16000 bytes still goes into the profile; 16001 bytes go to a file.
constexpr DWORD kLargestRegistryBlob = 16000;

CString ControlsSection(LPCWSTR profileName)
{
    CString section;
    section.Format(L"%s-Controls", profileName);
    return section;
}

// Does nothing when the application has no registry key. The key handed out is open and has to be
// closed here.
void DeleteSection(CWinApp* app, LPCWSTR section)
{
    if (HKEY key = app->GetAppRegistryKey()) {
        ::RegDeleteKeyW(key, section);
        ::RegCloseKey(key);
    }
}

}  // namespace

void CTKPCommandBars::SaveControlsState(LPCWSTR profileName, BOOL onlyCustomized)
{
    CWinApp* app = AfxGetApp();
    if (!app || !customizable)
        return;
    WriteControlsState(app, profileName, onlyCustomized);
    // A menu bar that went back to its default menu for the save shows the
    // active document's menu again.
    CFrameWnd* frame = site && site->IsFrameWnd() ? static_cast<CFrameWnd*>(site) : nullptr;
    if (menuBar && menuBar->m_bMdiMenusSaved && frame && frame->GetSafeHwnd())
        frame->OnUpdateFrameMenu(nullptr);
}

void CTKPCommandBars::WriteControlsState(CWinApp* app, LPCWSTR profileName, BOOL onlyCustomized)
{
    const CString section = ControlsSection(profileName);
    // Hides the collection's member of the same name: from here on options means the settings of
    // this save, passed along as the exchange's owner.
    TKPPROPEXCHANGEOPTIONS options;
    options.bSaveOnlyCustomized = onlyCustomized;
    options.pCommandBars = this;
    CMemFile file(1024);
    BOOL saved = FALSE;
    {
        // The inner block closes the archive before the bytes are read back, so nothing is left
        // behind in its 4096 byte buffer.
        CArchive archive(&file, CArchive::store, 4096);
        CTKPPropExchangeArchive px(archive);
        px.m_pOwner = &options;
        CTKPBarInfoList list;
        GenerateCommandBarList(&list, &options);
        saved = SaveCommandBarList(&px, &list);
        if (saved)
            archive.Flush();
    }
    // With nothing saved the whole section goes, so the next load finds neither a file name nor a
    // blob and returns early.
    if (!saved) {
        DeleteSection(app, section);
        return;
    }
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    const CString path = GetControlsFileName(profileName);
    ::DeleteFileW(path);  // an old file never outlives a save
    if (bytes.size() > kLargestRegistryBlob) {
        // CREATE_ALWAYS with normal attributes is refused for an existing hidden file, which an
        // earlier save may have left; hence the delete above.
        HANDLE handle = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            return;
        DWORD written = 0;
        const BOOL ok = ::WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                        written == bytes.size();
        ::CloseHandle(handle);
        if (!ok)
            return;
        ::SetFileAttributesW(path, FILE_ATTRIBUTE_HIDDEN);
        // Controls holds the path here and the blob in the other case, and LoadFromFile tells
        // loading which it is. Both are written only once the whole file is.
        app->WriteProfileString(section, L"Controls", path);
        app->WriteProfileInt(section, L"LoadFromFile", 1);
        return;
    }
    app->WriteProfileBinary(section, L"Controls", bytes.empty() ? nullptr : bytes.data(),
                            static_cast<UINT>(bytes.size()));
    app->WriteProfileInt(section, L"LoadFromFile", 0);
}

void CTKPCommandBars::LoadControlsState(LPCWSTR profileName, BOOL silent)
{
    CWinApp* app = AfxGetApp();
    if (!app || !customizable)
        return;
    const CString section = ControlsSection(profileName);
    // The order of these declarations matters: the archive reads through source, and the memory
    // file uses the storage of bytes without a copy. Locals are destroyed last to first, so each
    // outlives its reader.
    CFile disk;
    std::vector<BYTE> bytes;
    CMemFile memory;
    CFile* source = &memory;
    if (app->GetProfileInt(section, L"LoadFromFile", 0)) {
        const CString path = app->GetProfileString(section, L"Controls", L"");
        if (path.IsEmpty() || !disk.Open(path, CFile::modeRead | CFile::shareDenyWrite))
            return;
        source = &disk;
    } else {
        BYTE* data = nullptr;
        UINT count = 0;
        if (app->GetProfileBinary(section, L"Controls", &data, &count) && data)
            bytes.assign(data, data + count);
        // GetProfileBinary allocates the buffer with new[] and leaves it to the caller; deleting a
        // null pointer does nothing.
        delete[] data;
        if (bytes.empty())
            return;
        memory.Attach(bytes.data(), static_cast<UINT>(bytes.size()));
    }
    TKPPROPEXCHANGEOPTIONS options;
    options.bSaveOnlyCustomized = TRUE;
    options.bSilent = silent;
    options.pCommandBars = this;
    CArchive archive(source, CArchive::load, 4096);
    CTKPPropExchangeArchive px(archive);
    px.m_pOwner = &options;
    CTKPBarInfoList list;
    // A list that fails to load is dropped here and not merged.
    if (!LoadCommandBarList(&px, &list))
        return;
    MergeCommandBarList(&list, silent);
    // Merging may have changed which bar has id 1, so the pointer is looked up again. It becomes
    // null when that bar is not a menu bar.
    menuBar = DYNAMIC_DOWNCAST(CTKPMenuBar, FindBar(1));
}
