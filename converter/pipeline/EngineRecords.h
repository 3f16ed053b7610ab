// Window-message records exchanged with gwengine (packed, little-endian, fixed width).
#pragma once
#include <cstddef>
#include <cstdint>

namespace pipeline {

enum EngineCode : unsigned {
  ENG_REP_TARGET_READY = 1,
  ENG_REP_TARGET_FAILED = 2,
  ENG_REQ_LOGIN_FOLDERS = 100,
  ENG_REQ_FOLDER_ITEMS = 101,
  ENG_REQ_ITEM_TEXT = 102,
  ENG_REQ_SAVE_ITEMS = 103,
  ENG_REQ_LOGIN = 104,
  ENG_REP_LOGIN_FAILED = 1134,
  ENG_REP_FOLDER = 1135,
  ENG_REP_FOLDERS_DONE = 1136,
  ENG_REP_ITEM_SUMMARY = 1137,
  ENG_REP_ITEM_TEXT = 1138,
  ENG_REP_FOLDER_DONE = 1139,
  ENG_REP_CONTACT_TEXT = 1140,
  ENG_REP_ITEM_SAVED = 1141,
  SAVE_STATUS_COMPLETE = 1142,
  ENG_REP_LOGIN_RETRY = 1144,
  SAVE_STATUS_ERROR = 1226,
};

// Sizes of the replies whose records the converter does not read itself.
constexpr unsigned kItemSummarySize = 145477;
constexpr unsigned kItemPreviewSize = 132072;
constexpr unsigned kContactTextSize = 131076;

#pragma pack(push, 1)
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
  wchar_t archivePath[260];
  uint8_t showAllAddressBooks;
  uint8_t useSentItemsFolder;
  uint8_t retryLogin;
  int32_t retryCount;
  int32_t retryDelaySeconds;
  uint8_t batchRun;
};

struct CFolderItemsRequest {
  wchar_t folderKey[500];
};

struct CItemTextRequest {
  wchar_t folderKey[500];
  wchar_t itemId[500];
};

struct CSaveRequestRecord {
  wchar_t folderKey[5000];
  uint8_t includeMail;
  uint8_t includeCalendar;
  uint8_t includeTasks;
  uint8_t includeContacts;
  int32_t dateFilterMode;
  int32_t periodIndex;
  char dateRanges[1000][25];
  int32_t dateRangeCount;
  uint8_t reserved;
};

struct CFolderRecord {
  wchar_t path[1000];
  wchar_t folderKey[500];
  int32_t kind;
  int32_t itemCount;
  int32_t percent;
};

struct CItemSavedRecord {
  wchar_t messagePath[500];
  wchar_t htmlPath[500];
  int32_t percent;
  int32_t itemNumber;
  int32_t itemTotal;
  uint8_t saved;
};
#pragma pack(pop)

static_assert(sizeof(wchar_t) == 2, "records hold UTF-16 units");
static_assert(sizeof(CEngineLoginRecord) == 13017, "login record size");
static_assert(offsetof(CEngineLoginRecord, userId) == 4, "");
static_assert(offsetof(CEngineLoginRecord, password) == 2004, "");
static_assert(offsetof(CEngineLoginRecord, address) == 4004, "");
static_assert(offsetof(CEngineLoginRecord, port) == 4524, "");
static_assert(offsetof(CEngineLoginRecord, cachingPath) == 5044, "");
static_assert(offsetof(CEngineLoginRecord, remotePath) == 5564, "");
static_assert(offsetof(CEngineLoginRecord, commandLine) == 6084, "");
static_assert(offsetof(CEngineLoginRecord, shareUser) == 10084, "");
static_assert(offsetof(CEngineLoginRecord, sharePassword) == 10884, "");
static_assert(offsetof(CEngineLoginRecord, computerName) == 11684, "");
static_assert(offsetof(CEngineLoginRecord, openArchive) == 12484, "");
static_assert(offsetof(CEngineLoginRecord, archivePath) == 12485, "");
static_assert(offsetof(CEngineLoginRecord, showAllAddressBooks) == 13005, "");
static_assert(offsetof(CEngineLoginRecord, useSentItemsFolder) == 13006, "");
static_assert(offsetof(CEngineLoginRecord, retryLogin) == 13007, "");
static_assert(offsetof(CEngineLoginRecord, retryCount) == 13008, "");
static_assert(offsetof(CEngineLoginRecord, retryDelaySeconds) == 13012, "");
static_assert(offsetof(CEngineLoginRecord, batchRun) == 13016, "");
static_assert(sizeof(CFolderItemsRequest) == 1000, "");
static_assert(sizeof(CItemTextRequest) == 2000, "");
static_assert(offsetof(CItemTextRequest, itemId) == 1000, "");
static_assert(sizeof(CSaveRequestRecord) == 35017, "save request size");
static_assert(offsetof(CSaveRequestRecord, includeMail) == 10000, "");
static_assert(offsetof(CSaveRequestRecord, includeContacts) == 10003, "");
static_assert(offsetof(CSaveRequestRecord, dateFilterMode) == 10004, "");
static_assert(offsetof(CSaveRequestRecord, periodIndex) == 10008, "");
static_assert(offsetof(CSaveRequestRecord, dateRanges) == 10012, "");
static_assert(offsetof(CSaveRequestRecord, dateRangeCount) == 35012, "");
static_assert(offsetof(CSaveRequestRecord, reserved) == 35016, "");
static_assert(sizeof(CFolderRecord) == 3012, "folder record size");
static_assert(offsetof(CFolderRecord, folderKey) == 2000, "");
static_assert(offsetof(CFolderRecord, kind) == 3000, "");
static_assert(offsetof(CFolderRecord, itemCount) == 3004, "");
static_assert(offsetof(CFolderRecord, percent) == 3008, "");
static_assert(sizeof(CItemSavedRecord) == 2013, "item saved record size");
static_assert(offsetof(CItemSavedRecord, htmlPath) == 1000, "");
static_assert(offsetof(CItemSavedRecord, percent) == 2000, "");
static_assert(offsetof(CItemSavedRecord, itemNumber) == 2004, "");
static_assert(offsetof(CItemSavedRecord, itemTotal) == 2008, "");
static_assert(offsetof(CItemSavedRecord, saved) == 2012, "");

}  // namespace pipeline
