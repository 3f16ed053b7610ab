// Checking and copying the converter's requests into the engine's slots.
// Requests are never trusted: sizes, counts and text lengths are checked, and
// text is cut at the end of its field when it has no terminator there.
#pragma once

#include "engine/EngineProtocol.h"

// The filter settings of the last save request.
struct CSaveOptions {
    uint8_t includeMail = 1;
    uint8_t includeCalendar = 1;
    uint8_t includeTasks = 1;
    uint8_t includeContacts = 1;
    int32_t dateFilterMode = 0;
    int32_t periodIndex = 0;
    char dateRanges[ENG_DATE_RANGE_SLOTS][ENG_DATE_RANGE_BYTES] = {};
    int32_t dateRangeCount = 0;
    uint8_t reserved = 1;
};

// Where accepted requests go.
struct CRequestSlots {
    CEngineLoginRecord* loginRequest;
    wchar_t* currentFolderKey;  // ENG_FOLDER_KEY_CHARS each
    wchar_t* previewFolderKey;
    wchar_t* previewItemId;
    CSaveOptions* saveOptions;
    uint8_t* showAllAddressBooks;
    uint8_t* useSentItemsFolder;
};

struct CRequestOutcome {
    long answer;          // what the sender's SendMessage returns
    unsigned postMessage; // the work message to post, 0 for none
};

// Checks one request (code, record and its size) and, when it is acceptable,
// copies it into the slots. Nothing is touched for a refused request.
CRequestOutcome AcceptRequest(uint32_t code, const void* record, uint32_t size, const CRequestSlots& slots);
