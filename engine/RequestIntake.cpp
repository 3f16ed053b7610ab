/*
 * Turns a request code and its raw record bytes into two results: the value to answer the sender
 * and the work message to post. AcceptRequest copies the bytes into a typed record of its own,
 * checks that, and only then writes through the slot pointers, so a refusal leaves the slots as
 * the last accepted request set them. The record's size is checked before a field is read, and
 * text goes over through length-limited copies.
 */
#include "engine/RequestIntake.h"

#include <cstring>

namespace {

// N is deduced from both arrays, so a target and source of different lengths do not compile.
template <size_t N>
void CopyField(wchar_t (&target)[N], const wchar_t (&source)[N])
{
    CopyFieldText(target, N, source, N);
}

// Goes field by field rather than by one struct assignment, so that each text passes through
// CopyFieldText with its limit. A field added to the record must be added here too, or it never
// reaches the slot.
void CopyLoginRecord(CEngineLoginRecord& to, const CEngineLoginRecord& from)
{
    to.mode = from.mode;
    CopyField(to.userId, from.userId);
    CopyField(to.password, from.password);
    CopyField(to.address, from.address);
    CopyField(to.port, from.port);
    CopyField(to.cachingPath, from.cachingPath);
    CopyField(to.remotePath, from.remotePath);
    CopyField(to.commandLine, from.commandLine);
    CopyField(to.shareUser, from.shareUser);
    CopyField(to.sharePassword, from.sharePassword);
    CopyField(to.computerName, from.computerName);
    to.openArchive = from.openArchive;
    CopyField(to.archivePath, from.archivePath);
    to.showAllAddressBooks = from.showAllAddressBooks;
    to.useSentItemsFolder = from.useSentItemsFolder;
    to.retryLogin = from.retryLogin;
    to.retryCount = from.retryCount;
    to.retryDelaySeconds = from.retryDelaySeconds;
    to.batchRun = from.batchRun;
}

// The size must match exactly: a shorter or longer record is refused, and out is left as it was.
template <typename Record>
bool ReadRecord(const void* data, uint32_t size, Record& out)
{
    // The sender's buffer may be unaligned: copy rather than cast.
    if (size != sizeof(Record) || !data)
        return false;
    std::memcpy(&out, data, sizeof(Record));
    return true;
}

}  // namespace

CRequestOutcome AcceptRequest(uint32_t code, const void* record, uint32_t size, const CRequestSlots& slots)
{
    switch (code) {
    case ENG_REQ_LOGIN_FOLDERS:
    case ENG_REQ_LOGIN: {
        static CEngineLoginRecord login;  // large; the engine has one thread
        // A login record of the wrong size is the one refusal answered with 0. The others answer
        // 1, and show only in the message being 0.
        if (!ReadRecord(record, size, login))
            return { 0, 0 };
        CopyLoginRecord(*slots.loginRequest, login);
        *slots.showAllAddressBooks = login.showAllAddressBooks;
        *slots.useSentItemsFolder = login.useSentItemsFolder;
        return { 1, code == ENG_REQ_LOGIN ? unsigned(WM_ENGINE_LOGIN) : unsigned(WM_ENGINE_LOGIN_FOLDERS) };
    }
    case ENG_REQ_FOLDER_ITEMS: {
        CFolderItemsRequest request;
        if (!ReadRecord(record, size, request))
            return { 1, 0 };
        CopyFieldText(slots.currentFolderKey, ENG_FOLDER_KEY_CHARS, request.folderKey, ENG_FOLDER_KEY_CHARS);
        return { 1, WM_ENGINE_LIST_ITEMS };
    }
    case ENG_REQ_ITEM_TEXT: {
        CItemTextRequest request;
        if (!ReadRecord(record, size, request))
            return { 1, 0 };
        CopyFieldText(slots.previewFolderKey, ENG_FOLDER_KEY_CHARS, request.folderKey, ENG_FOLDER_KEY_CHARS);
        CopyFieldText(slots.previewItemId, ENG_FOLDER_KEY_CHARS, request.itemId, ENG_FOLDER_KEY_CHARS);
        return { 1, WM_ENGINE_ITEM_TEXT };
    }
    case ENG_REQ_SAVE_ITEMS: {
        static CSaveRequestRecord request;
        if (!ReadRecord(record, size, request))
            return { 1, 0 };
        // A key that does not fit the engine's folder key, or a range count
        // outside the table, would be cut or overrun: refuse the request.
        if (FieldTextLength(request.folderKey, ENG_SAVE_KEY_CHARS) > ENG_FOLDER_KEY_CHARS - 1)
            return { 1, 0 };
        // Both ends are accepted: 0 copies no range, and a full table is still within bounds.
        if (request.dateRangeCount < 0 || request.dateRangeCount > int32_t(ENG_DATE_RANGE_SLOTS))
            return { 1, 0 };
        CopyFieldText(slots.currentFolderKey, ENG_FOLDER_KEY_CHARS, request.folderKey, ENG_SAVE_KEY_CHARS);
        CSaveOptions& options = *slots.saveOptions;
        options.includeMail = request.includeMail;
        options.includeCalendar = request.includeCalendar;
        options.includeTasks = request.includeTasks;
        options.includeContacts = request.includeContacts;
        options.dateFilterMode = request.dateFilterMode;
        options.periodIndex = request.periodIndex;
        options.dateRangeCount = request.dateRangeCount;
        options.reserved = request.reserved;
        // Rows from dateRangeCount on keep the text of earlier requests, so whoever reads the
        // table must stop at the count.
        for (int32_t i = 0; i < request.dateRangeCount; ++i)
            CopyFieldText(options.dateRanges[i], ENG_DATE_RANGE_BYTES, request.dateRanges[i], ENG_DATE_RANGE_BYTES);
        return { 1, WM_ENGINE_SAVE_ITEMS };
    }
    default:
        return { 1, 0 };
    }
}
