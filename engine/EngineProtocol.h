// The WM_COPYDATA protocol between the converter and gwengine.exe.
//
// Every request and reply is one WM_COPYDATA message: dwData is the code,
// cbData the record size and lpData the record. Records are packed and
// little-endian; text fields are fixed arrays of UTF-16 code units whose text
// ends at the first NUL inside the field. Both sides include this header, so
// a layout change shows up at compile time in both.
#pragma once

#include <string>

#include <cstddef>
#include <cstdint>

static_assert(sizeof(wchar_t) == 2, "protocol text is UTF-16");

// Requests, converter to engine.
enum : uint32_t {
    ENG_REQ_LOGIN_FOLDERS = 100,  // CEngineLoginRecord: log in, then report the folder tree
    ENG_REQ_FOLDER_ITEMS = 101,   // CFolderItemsRequest: list a folder's items
    ENG_REQ_ITEM_TEXT = 102,      // CItemTextRequest: one item's text for the preview
    ENG_REQ_SAVE_ITEMS = 103,     // CSaveRequestRecord: export a folder's selected items
    ENG_REQ_LOGIN = 104,          // CEngineLoginRecord: log in only
};

// Codes the converter sends to its own window; the engine ignores them.
enum : uint32_t {
    ENG_REP_TARGET_READY = 1,
    ENG_REP_TARGET_FAILED = 2,
};

// Replies, engine to converter.
enum : uint32_t {
    ENG_REP_LOGIN_FAILED = 1134,  // no data; the engine ends
    ENG_REP_FOLDER = 1135,        // CFolderRecord
    ENG_REP_FOLDERS_DONE = 1136,  // no data
    ENG_REP_ITEM_SUMMARY = 1137,  // CItemSummaryRecord
    ENG_REP_ITEM_TEXT = 1138,     // CItemPreviewRecord
    ENG_REP_FOLDER_DONE = 1139,   // no data
    ENG_REP_CONTACT_TEXT = 1140,  // CContactTextRecord
    ENG_REP_ITEM_SAVED = 1141,    // CItemSavedRecord
    ENG_REP_LOGIN_RETRY = 1144,   // no data
};

// Messages the engine posts to its own window (wParam 0, lParam 0) to run the
// work of an accepted request after the request has been answered.
enum : unsigned {
    ENG_WM_USER_BASE = 0x0400,  // WM_USER
    WM_ENGINE_LOGIN_FOLDERS = ENG_WM_USER_BASE + 100,
    WM_ENGINE_LIST_ITEMS = ENG_WM_USER_BASE + 101,
    WM_ENGINE_ITEM_TEXT = ENG_WM_USER_BASE + 102,
    WM_ENGINE_SAVE_ITEMS = ENG_WM_USER_BASE + 103,
    WM_ENGINE_LOGIN = ENG_WM_USER_BASE + 104,
};

// The folder of one engine's own files (item text file, report, exported files) inside the
// "Temp\" folder beside the programs. Every engine is started under a title of its own (the
// marker and a new GUID), and both sides name the folder after the title's text behind the
// marker, so that engines of one install running at the same time never touch each other's
// files. Characters a file name cannot hold become '_'.
inline std::wstring EngineWorkFolderName(const std::wstring& title)
{
    static const wchar_t kMarker[] = L"<GUID>";
    static const wchar_t kNotInNames[] = L"<>:\"/\\|?*";
    size_t at = title.find(kMarker);
    size_t begin = at == std::wstring::npos ? 0 : at + (sizeof kMarker / sizeof kMarker[0]) - 1;
    std::wstring name;
    for (size_t i = begin; i < title.size() && name.size() < 64; ++i) {
        wchar_t c = title[i];
        bool bad = c < 0x20;
        for (const wchar_t* p = kNotInNames; *p && !bad; ++p)
            bad = *p == c;
        name += bad ? L'_' : c;
    }
    while (!name.empty() && (name.back() == L'.' || name.back() == L' '))
        name.pop_back();
    return name.empty() ? std::wstring(L"engine") : name;
}

// The file an engine holds open in its own folder while it runs: a folder whose lock file
// nobody holds was left by an engine that did not end normally, and the next engine removes it.
constexpr wchar_t ENG_WORK_FOLDER_LOCK[] = L"engine.lock";

// Field capacities, in characters (including the terminating NUL).
enum : uint32_t {
    ENG_FOLDER_KEY_CHARS = 500,      // every folder key the engine keeps
    ENG_SAVE_KEY_CHARS = 5000,       // the save request's wider key field
    ENG_DATE_RANGE_SLOTS = 1000,
    ENG_DATE_RANGE_BYTES = 25,
    ENG_LONG_TEXT_CHARS = 65536,
};

// The values of CEngineLoginRecord::mode.
enum LoginMode : int32_t {
    ENG_LOGIN_DEFAULT = 1,
    ENG_LOGIN_ONLINE = 2,
    ENG_LOGIN_CACHING = 3,
    ENG_LOGIN_REMOTE = 4,
    ENG_LOGIN_COMMAND_LINE = 5,
};

#pragma pack(push, 1)

// Requests 100 and 104.
struct CEngineLoginRecord {
    int32_t mode;
    wchar_t userId[1000];
    wchar_t password[1000];
    wchar_t address[260];
    wchar_t port[260];
    wchar_t cachingPath[260];
    wchar_t remotePath[260];
    wchar_t commandLine[2000];
    wchar_t shareUser[400];
    wchar_t sharePassword[400];
    wchar_t computerName[400];
    uint8_t openArchive;
    wchar_t archivePath[260];  // at an odd offset
    uint8_t showAllAddressBooks;
    uint8_t useSentItemsFolder;
    uint8_t retryLogin;
    int32_t retryCount;
    int32_t retryDelaySeconds;
    uint8_t batchRun;
};

// Request 101.
struct CFolderItemsRequest {
    wchar_t folderKey[ENG_FOLDER_KEY_CHARS];
};

// Request 102.
struct CItemTextRequest {
    wchar_t folderKey[ENG_FOLDER_KEY_CHARS];
    wchar_t itemId[ENG_FOLDER_KEY_CHARS];
};

// Request 103. Only ENG_FOLDER_KEY_CHARS - 1 characters of folderKey are usable.
struct CSaveRequestRecord {
    wchar_t folderKey[ENG_SAVE_KEY_CHARS];
    uint8_t includeMail;
    uint8_t includeCalendar;
    uint8_t includeTasks;
    uint8_t includeContacts;
    int32_t dateFilterMode;  // 0 period, 1 date ranges, other: no date filter
    int32_t periodIndex;     // 0 all, 1..10 the last 7 .. 1095 days
    char dateRanges[ENG_DATE_RANGE_SLOTS][ENG_DATE_RANGE_BYTES];  // "mm/dd/yyyy$mm/dd/yyyy"
    int32_t dateRangeCount;  // 0..1000
    uint8_t reserved;        // the converter writes 1
};

// Reply 1135: one folder of the tree.
struct CFolderRecord {
    wchar_t path[1000];  // names joined and ended by "\"
    wchar_t folderKey[ENG_FOLDER_KEY_CHARS];
    int32_t kind;        // GroupWise folder type; 100 trash; 14 address books
    int32_t itemCount;
    int32_t percent;     // 0..99
};

// Reply 1137: one item of a folder list.
struct CItemSummaryRecord {
    wchar_t className[500];
    wchar_t subject[2000];
    wchar_t sender[4000];
    uint8_t unread;
    wchar_t dateText[200];
    wchar_t itemId[500];
    wchar_t attachmentNames[ENG_LONG_TEXT_CHARS];  // joined with ";"
    int32_t percent;
};

// Reply 1138: one item's text for the preview.
struct CItemPreviewRecord {
    wchar_t bodyFilePath[500];
    wchar_t text[ENG_LONG_TEXT_CHARS];
};

// Reply 1140: the text of one address-book contact or group.
struct CContactTextRecord {
    wchar_t text[ENG_LONG_TEXT_CHARS];
    int32_t percent;
};

// Reply 1141: one exported item.
struct CItemSavedRecord {
    wchar_t emlPath[500];
    wchar_t htmlPath[500];
    int32_t percent;
    int32_t itemNumber;
    int32_t itemTotal;
    uint8_t saved;  // always 1
};

#pragma pack(pop)

// Sizes and offsets are part of the protocol: check every one.
#define ENG_CHECK_FIELD(type, field, offset) \
    static_assert(offsetof(type, field) == (offset), #type "::" #field " offset")

static_assert(sizeof(CEngineLoginRecord) == 13017, "CEngineLoginRecord size");
ENG_CHECK_FIELD(CEngineLoginRecord, mode, 0);
ENG_CHECK_FIELD(CEngineLoginRecord, userId, 4);
ENG_CHECK_FIELD(CEngineLoginRecord, password, 2004);
ENG_CHECK_FIELD(CEngineLoginRecord, address, 4004);
ENG_CHECK_FIELD(CEngineLoginRecord, port, 4524);
ENG_CHECK_FIELD(CEngineLoginRecord, cachingPath, 5044);
ENG_CHECK_FIELD(CEngineLoginRecord, remotePath, 5564);
ENG_CHECK_FIELD(CEngineLoginRecord, commandLine, 6084);
ENG_CHECK_FIELD(CEngineLoginRecord, shareUser, 10084);
ENG_CHECK_FIELD(CEngineLoginRecord, sharePassword, 10884);
ENG_CHECK_FIELD(CEngineLoginRecord, computerName, 11684);
ENG_CHECK_FIELD(CEngineLoginRecord, openArchive, 12484);
ENG_CHECK_FIELD(CEngineLoginRecord, archivePath, 12485);
ENG_CHECK_FIELD(CEngineLoginRecord, showAllAddressBooks, 13005);
ENG_CHECK_FIELD(CEngineLoginRecord, useSentItemsFolder, 13006);
ENG_CHECK_FIELD(CEngineLoginRecord, retryLogin, 13007);
ENG_CHECK_FIELD(CEngineLoginRecord, retryCount, 13008);
ENG_CHECK_FIELD(CEngineLoginRecord, retryDelaySeconds, 13012);
ENG_CHECK_FIELD(CEngineLoginRecord, batchRun, 13016);

static_assert(sizeof(CFolderItemsRequest) == 1000, "CFolderItemsRequest size");
ENG_CHECK_FIELD(CFolderItemsRequest, folderKey, 0);

static_assert(sizeof(CItemTextRequest) == 2000, "CItemTextRequest size");
ENG_CHECK_FIELD(CItemTextRequest, folderKey, 0);
ENG_CHECK_FIELD(CItemTextRequest, itemId, 1000);

static_assert(sizeof(CSaveRequestRecord) == 35017, "CSaveRequestRecord size");
ENG_CHECK_FIELD(CSaveRequestRecord, folderKey, 0);
ENG_CHECK_FIELD(CSaveRequestRecord, includeMail, 10000);
ENG_CHECK_FIELD(CSaveRequestRecord, includeCalendar, 10001);
ENG_CHECK_FIELD(CSaveRequestRecord, includeTasks, 10002);
ENG_CHECK_FIELD(CSaveRequestRecord, includeContacts, 10003);
ENG_CHECK_FIELD(CSaveRequestRecord, dateFilterMode, 10004);
ENG_CHECK_FIELD(CSaveRequestRecord, periodIndex, 10008);
ENG_CHECK_FIELD(CSaveRequestRecord, dateRanges, 10012);
ENG_CHECK_FIELD(CSaveRequestRecord, dateRangeCount, 35012);
ENG_CHECK_FIELD(CSaveRequestRecord, reserved, 35016);

static_assert(sizeof(CFolderRecord) == 3012, "CFolderRecord size");
ENG_CHECK_FIELD(CFolderRecord, path, 0);
ENG_CHECK_FIELD(CFolderRecord, folderKey, 2000);
ENG_CHECK_FIELD(CFolderRecord, kind, 3000);
ENG_CHECK_FIELD(CFolderRecord, itemCount, 3004);
ENG_CHECK_FIELD(CFolderRecord, percent, 3008);

static_assert(sizeof(CItemSummaryRecord) == 145477, "CItemSummaryRecord size");
ENG_CHECK_FIELD(CItemSummaryRecord, className, 0);
ENG_CHECK_FIELD(CItemSummaryRecord, subject, 1000);
ENG_CHECK_FIELD(CItemSummaryRecord, sender, 5000);
ENG_CHECK_FIELD(CItemSummaryRecord, unread, 13000);
ENG_CHECK_FIELD(CItemSummaryRecord, dateText, 13001);
ENG_CHECK_FIELD(CItemSummaryRecord, itemId, 13401);
ENG_CHECK_FIELD(CItemSummaryRecord, attachmentNames, 14401);
ENG_CHECK_FIELD(CItemSummaryRecord, percent, 145473);

static_assert(sizeof(CItemPreviewRecord) == 132072, "CItemPreviewRecord size");
ENG_CHECK_FIELD(CItemPreviewRecord, bodyFilePath, 0);
ENG_CHECK_FIELD(CItemPreviewRecord, text, 1000);

static_assert(sizeof(CContactTextRecord) == 131076, "CContactTextRecord size");
ENG_CHECK_FIELD(CContactTextRecord, text, 0);
ENG_CHECK_FIELD(CContactTextRecord, percent, 131072);

static_assert(sizeof(CItemSavedRecord) == 2013, "CItemSavedRecord size");
ENG_CHECK_FIELD(CItemSavedRecord, emlPath, 0);
ENG_CHECK_FIELD(CItemSavedRecord, htmlPath, 1000);
ENG_CHECK_FIELD(CItemSavedRecord, percent, 2000);
ENG_CHECK_FIELD(CItemSavedRecord, itemNumber, 2004);
ENG_CHECK_FIELD(CItemSavedRecord, itemTotal, 2008);
ENG_CHECK_FIELD(CItemSavedRecord, saved, 2012);

#undef ENG_CHECK_FIELD

// Copies the text of a fixed field into another fixed field. The copy stops at
// the source's first NUL or at the end of the source field, whichever comes
// first, and is cut to fit the target; the target is always NUL-terminated
// inside its own field. Returns the number of characters copied.
template <typename Char>
inline size_t CopyFieldText(Char* target, size_t targetChars, const Char* source, size_t sourceChars)
{
    if (targetChars == 0)
        return 0;
    size_t n = 0;
    while (n < sourceChars && n + 1 < targetChars && source[n] != 0) {
        target[n] = source[n];
        ++n;
    }
    target[n] = 0;
    return n;
}

// Length of the text in a fixed field: up to the first NUL, at most the field.
template <typename Char>
inline size_t FieldTextLength(const Char* field, size_t fieldChars)
{
    size_t n = 0;
    while (n < fieldChars && field[n] != 0)
        ++n;
    return n;
}

// The text of a fixed wide field.
template <size_t N>
inline std::wstring FieldText(const wchar_t (&field)[N])
{
    return std::wstring(field, FieldTextLength(field, N));
}
