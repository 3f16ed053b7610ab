// The mailbox's folder tree as the converter sees it: one folder record
// (reply 1135) per folder in pre-order, then the trash, then the address
// books, and reply 1136. Also the folder look-ups the item side needs.
#pragma once

#include "classlib/ComSupport.h"
#include "classlib/AfxColl.h"
#include "classlib/String.h"

#include <oaidl.h>

// Sends the whole sequence and 1136 (nothing at all without an account).
void SendFolderTree();
// Number of records SendFolderTree sends before 1136.
int CountFolderRecords();
// The records of a folder and everything below it, in pre-order; counter is the place of the
// next record (shared by every record of the sequence), total the sequence's length.
void SendFolderSubtree(IDispatch* folder, const CString& parentPath, int& counter, int total);
// Adds to counter the folders SendFolderSubtree would send.
void CountFolderSubtree(IDispatch* folder, const CString& parentPath, int& counter);

// Number of messages in a folder, 0 when they cannot be had.
long GetFolderItemCount(IDispatch* folder);
// Number of trash entries, 0 without a trash.
long GetTrashItemCount();
// The trash's entries, refreshed first; null without a trash. The reference is the caller's.
ComPtr<IDispatch> RefreshedTrashEntries();

// The folder whose identifier is key. True with an AddRef'd folder in
// *folder; false with *folder null, or left alone when there is no account.
bool FindFolderByKey(LPCWSTR key, IDispatch** folder);
// The account's folder for sent items; false with *folder null when it has none.
bool GetSentItemsFolder(IDispatch** folder);

// Fetches the account's trash into the process-wide trash reference.
bool FetchTrash();

// Folder types (a folder's ObjType) whose role the engine needs; the names
// the client shows are localised, so roles never go by name.
enum {
    FOLDER_TYPE_MAILBOX = 1,
    FOLDER_TYPE_SENT_ITEMS = 12,
    FOLDER_TYPE_CONTACTS = 14,
};

// The folder key and path prefix of the address-book records.
#define ADDRESS_BOOKS_KEY L"All AddressBook Contacts"
#define TRASH_FOLDER_KEY L"TRASH_FOLDER"
