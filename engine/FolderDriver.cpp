#include "engine/FolderDriver.h"

#include "classlib/ComDispatch.h"
#include "classlib/ComSupport.h"
#include "engine/ContactWalk.h"
#include "engine/DispatchAccess.h"
#include "engine/EngineDlg.h"
#include "engine/EngineReply.h"
#include "engine/EngineState.h"
#include "engine/EngineUtil.h"
#include "engine/FolderTree.h"
#include "engine/ItemLoop.h"
#include "engine/ItemText.h"
#include "engine/KeptFiles.h"

#include <memory>
#include <string>

namespace {

void WalkFolderKey(const CString& folderKey, CString& path, CString& text, const CString& itemId, int mode,
                   IDispatch*& folder)
{
    if (folderKey == TRASH_FOLDER_KEY) {
        ProcessTrashItems(mode, itemId, path, text);
        return;
    }
    if (FindFolderByKey(folderKey, &folder) && folder) {
        // The Contacts folder goes by its type alone: a client in another language names it
        // otherwise, and walked as a mail folder its contacts would be lost.
        long kind = 0;
        CComDispatch::GetLong(folder, L"ObjType", kind);
        if (kind == FOLDER_TYPE_CONTACTS) {
            ProcessContactsFolder(folder, mode);
        } else if (GetText(folder, L"Name") == L"Sent Items" && EngineState().m_useSentItemsFolder) {
            // The account's own sent-items folder is walked, taking only what was sent.
            folder->Release();
            folder = nullptr;
            GetSentItemsFolder(&folder);
            if (folder)
                ProcessFolderItems(folder, mode, true);
        } else {
            ProcessFolderItems(folder, mode, false);
        }
        return;
    }
    CString key = folderKey;
    if (EngineState().m_showAllAddressBooks) {
        if (key.Left(static_cast<int>(wcslen(ADDRESS_BOOKS_KEY))) == ADDRESS_BOOKS_KEY)
            ProcessAddressBooks(mode, true, nullptr, key);
    } else if (key == ADDRESS_BOOKS_KEY) {
        ProcessAddressBooks(mode, false, nullptr, key);
    }
}

}  // namespace

void ProcessFolderRequest(const CString& folderKey, CString& path, CString& text, const CString& itemId, int mode)
{
    // The preview of a trash item answers with its 1138 alone: a 1139 ahead of it would tell
    // the converter that a folder it is not walking has ended.
    const bool trashPreview = folderKey == TRASH_FOLDER_KEY && !itemId.IsEmpty();
    IDispatch* folder = nullptr;
    if (!folderKey.IsEmpty()) {
        // Whatever escapes a walk (a file error while exporting, an error from the
        // client) ends the folder, never the converter's wait for 1139. What a save walk
        // did not reach was meant to be migrated: the converter hears of it as an item not
        // saved, never as items the filters left out.
        try {
            KeptFilesScope keptFiles;
            WalkFolderKey(folderKey, path, text, itemId, mode, folder);
        } catch (...) {
            path.Empty();
            text.Empty();
            CString why = L"the folder walk ended early on an error" + ThrownErrorText();
            ReportDiagnostic(L"The folder walk ended early on an error.");
            if (mode == LOOP_MODE_SAVE) {
                WriteItemNotSaved(CString(), why);
                SendItemSaved(CString(), CString(), 100, 0, 0, false);
            }
        }
    }
    if (folder)
        folder->Release();
    if (!trashPreview)
        SendReply(ENG_REP_FOLDER_DONE);
}

LRESULT CGroupWiseEngineDlg::OnListItems(WPARAM wParam, LPARAM)
{
    CString key(m_currentFolderKey, static_cast<int>(FieldTextLength(m_currentFolderKey, ENG_FOLDER_KEY_CHARS)));
    CString path, text;
    ProcessFolderRequest(key, path, text, CString(), wParam == 1 ? LOOP_MODE_SAVE : LOOP_MODE_LIST);
    return 1;
}

LRESULT CGroupWiseEngineDlg::OnItemText(WPARAM, LPARAM)
{
    CString key(m_previewFolderKey, static_cast<int>(FieldTextLength(m_previewFolderKey, ENG_FOLDER_KEY_CHARS)));
    CString id(m_previewItemId, static_cast<int>(FieldTextLength(m_previewItemId, ENG_FOLDER_KEY_CHARS)));
    CString path, text;
    try {
        PreparePreview(key, id, path, text);
    } catch (CException* e) {
        e->Delete();
        path.Empty();
        text.Empty();
    } catch (...) {
        path.Empty();
        text.Empty();
    }
    LimitTextLength(text);
    std::unique_ptr<CItemPreviewRecord> record(new CItemPreviewRecord());
    SetRecordText(record->bodyFilePath, path);
    SetRecordText(record->text, text);
    SendReplyData(ENG_REP_ITEM_TEXT, record.get(), sizeof(CItemPreviewRecord));
    return 1;
}
