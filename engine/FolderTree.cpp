#include "engine/FolderTree.h"

#include "classlib/ComDispatch.h"
#include "classlib/ComSupport.h"
#include "engine/ContactWalk.h"
#include "engine/DispatchAccess.h"
#include "engine/EngineProtocol.h"
#include "engine/EngineReply.h"
#include "engine/EngineState.h"
#include "engine/EngineUtil.h"
#include "engine/ItemLoop.h"
#include "groupwise/GwInterfaceIds.h"

#include <cstring>

namespace {

// A tree deeper than this is a folder that contains itself: the walk would
// never end (and would overrun the stack).
const int kMaxDepth = 200;
const int kPathChars = sizeof(CFolderRecord::path) / sizeof(wchar_t);
const int kKeyChars = sizeof(CFolderRecord::folderKey) / sizeof(wchar_t);

void SendRecord(const CString& path, const CString& key, int kind, long itemCount, int counter, int total)
{
    CFolderRecord record;
    std::memset(&record, 0, sizeof record);
    // A path that does not fit is cut and left without its closing backslash, which every
    // whole path has: the converter must not take it for another folder's (its parent's).
    CString shown = path;
    if (shown.GetLength() > kPathChars - 1)
        shown = shown.Left(kPathChars - 1);
    if (shown.GetLength() == kPathChars - 1 && path.GetLength() > kPathChars - 1 && shown[kPathChars - 2] == L'\\')
        shown = shown.Left(kPathChars - 2);
    // A folder name may hold a NUL character: the path goes whole, NULs and all, so that the
    // converter sees where it really ends (a copy stopping at the NUL would look cut for length).
    std::memcpy(record.path, shown.GetString(), static_cast<size_t>(shown.GetLength()) * sizeof(wchar_t));
    CopyFieldText(record.folderKey, kKeyChars, key.GetString(), static_cast<size_t>(key.GetLength()));
    record.kind = kind;
    record.itemCount = static_cast<int32_t>(itemCount);
    record.percent = ProgressPercent(counter, total);
    SendReplyData(ENG_REP_FOLDER, &record, sizeof record);
}

// One walk serves counting and sending, so both see the same folders.
// A folder whose key does not fit the record cannot be named in a request,
// so it gets no record of its own; its subfolders still do.
void WalkFolder(IDispatch* folder, const CString& parentPath, int& counter, int total, bool send, int depth)
{
    if (EngineStopRequested())
        return;
    CString name = GetText(folder, L"Name");
    CString key = GetText(folder, L"FolderID");
    CString path = parentPath + name + L"\\";
    if (key.GetLength() < kKeyChars) {
        if (send) {
            long kind = 0;
            CComDispatch::GetLong(folder, L"ObjType", kind);
            SendRecord(path, key, static_cast<int>(kind), GetFolderItemCount(folder), counter, total);
        }
        ++counter;
    } else {
        ReportDiagnostic(L"Folder identifier too long for a folder record");
    }
    if (depth >= kMaxDepth)
        return;
    ComPtr<IDispatch> children = Take(CComDispatch::GetObject(folder, L"Folders", IID_IGWFolders));
    if (!children) {
        ReportDiagnostic(L"QueryInterface on IID_IGWFolders");
        return;
    }
    long count = 0;
    CComDispatch::GetCount(children.Get(), count);
    for (long i = 1; i <= count && !EngineStopRequested(); ++i) {
        ComPtr<IDispatch> child = Take(CComDispatch::GetItem(children.Get(), i, IID_IGWFolder));
        if (child)
            WalkFolder(child.Get(), path, counter, total, send, depth + 1);
    }
}

// The account's folders of every depth; null (reported) when they cannot be had.
ComPtr<IDispatch> AllFolders()
{
    IDispatch* account = EngineState().m_account;
    if (!account)
        return ComPtr<IDispatch>();
    ComPtr<IDispatch> all = Take(CComDispatch::GetObject(account, L"AllFolders", IID_IGWFolders));
    if (!all)
        ReportDiagnostic(L"QueryInterface on IID_IGWFolders");
    return all;
}

ComPtr<IDispatch> RootFolder()
{
    IDispatch* account = EngineState().m_account;
    if (!account)
        return ComPtr<IDispatch>();
    return Take(CComDispatch::GetObject(account, L"RootFolder", IID_IGWFolder));
}

}  // namespace

void SendFolderSubtree(IDispatch* folder, const CString& parentPath, int& counter, int total)
{
    if (folder)
        WalkFolder(folder, parentPath, counter, total, true, 0);
}

void CountFolderSubtree(IDispatch* folder, const CString& parentPath, int& counter)
{
    if (folder)
        WalkFolder(folder, parentPath, counter, 0, false, 0);
}

long GetFolderItemCount(IDispatch* folder)
{
    ComPtr<IDispatch> messages = Take(CComDispatch::GetObject(folder, L"Messages", IID_IGWMessages));
    if (!messages) {
        ReportDiagnostic(L"QueryInterface Failed on IID_IGWMessages");
        return 0;
    }
    long count = 0;
    CComDispatch::GetCount(messages.Get(), count);
    return count;
}

bool FetchTrash()
{
    CEngineState& state = EngineState();
    if (!state.m_account)
        return false;
    IDispatch* trash = CComDispatch::GetObject(state.m_account, L"Trash", IID_IGWTrash);
    if (state.m_trash)
        state.m_trash->Release();
    state.m_trash = trash;
    return trash != nullptr;
}

ComPtr<IDispatch> RefreshedTrashEntries()
{
    IDispatch* trash = EngineState().m_trash;
    if (!trash)
        return ComPtr<IDispatch>();
    CComDispatch::CallMethod(trash, L"Refresh", nullptr);
    return Take(CComDispatch::GetObject(trash, L"TrashEntries", IID_IGWTrashEntries));
}

long GetTrashItemCount()
{
    ComPtr<IDispatch> entries = RefreshedTrashEntries();
    long count = 0;
    if (entries)
        CComDispatch::GetCount(entries.Get(), count);
    return count;
}

int CountFolderRecords()
{
    ComPtr<IDispatch> root = RootFolder();
    if (!root)
        return 0;
    int counter = 0;
    CountFolderSubtree(root.Get(), CString(), counter);
    if (FetchTrash())
        ++counter;
    if (EngineState().m_showAllAddressBooks) {
        CStringArray names;
        ProcessAddressBooks(LOOP_MODE_LIST, true, &names, CString());
        counter += static_cast<int>(names.GetSize());
    } else {
        ++counter;
    }
    return counter;
}

void SendFolderTree()
{
    int total = CountFolderRecords();
    int counter = 1;
    CEngineState& state = EngineState();
    if (!state.m_account)
        return;
    ComPtr<IDispatch> root = RootFolder();
    if (root) {
        SendFolderSubtree(root.Get(), CString(), counter, total);

        if (FetchTrash() && !EngineStopRequested()) {
            CString name = GetText(state.m_trash, L"Name");
            SendRecord(name + L"\\", TRASH_FOLDER_KEY, 100, GetTrashItemCount(), counter, total);
            ++counter;
        }

        if (state.m_showAllAddressBooks) {
            CStringArray names;
            ProcessAddressBooks(LOOP_MODE_LIST, true, &names, CString());
            for (INT_PTR i = 0; i < names.GetSize() && !EngineStopRequested(); ++i) {
                CString path = CString(ADDRESS_BOOKS_KEY L"\\") + names[i] + L"\\";
                // A book whose key would not fit could not be asked for again.
                if (path.GetLength() < kKeyChars)
                    SendRecord(path, path, 14, 0, counter, total);
                ++counter;
            }
        } else if (!EngineStopRequested()) {
            SendRecord(ADDRESS_BOOKS_KEY L"\\", ADDRESS_BOOKS_KEY, 14, 0, counter, total);
            ++counter;
        }
    }
    SendReply(ENG_REP_FOLDERS_DONE);
}

bool FindFolderByKey(LPCWSTR key, IDispatch** folder)
{
    if (!EngineState().m_account || !folder)
        return false;
    ComPtr<IDispatch> all = AllFolders();
    if (!all)
        return false;
    *folder = CComDispatch::GetItemByKey(all.Get(), key ? key : L"", IID_IGWFolder);
    return *folder != nullptr;
}


bool GetSentItemsFolder(IDispatch** folder)
{
    if (!folder)
        return false;
    *folder = nullptr;
    // The account has no member for it: the sent-items folder is the one of that type.
    ComPtr<IDispatch> all = AllFolders();
    long count = 0;
    if (!all || !CComDispatch::GetCount(all.Get(), count))
        return false;
    for (long i = 1; i <= count; ++i) {
        ComPtr<IDispatch> candidate = Take(CComDispatch::GetItem(all.Get(), i, IID_IGWFolder));
        long kind = 0;
        if (candidate && CComDispatch::GetLong(candidate.Get(), L"ObjType", kind) && kind == FOLDER_TYPE_SENT_ITEMS) {
            *folder = candidate.Detach();
            return true;
        }
    }
    return false;
}
