// Checks of the converter's requests before anything is copied: sizes,
// codes, text without a terminator, key lengths and range counts.
#include "engine/RequestIntake.h"
#include "TestConverter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// The engine's slots, filled with a pattern so that any write shows.
struct Slots {
    CEngineLoginRecord login;
    wchar_t current[ENG_FOLDER_KEY_CHARS];
    wchar_t previewKey[ENG_FOLDER_KEY_CHARS];
    wchar_t previewId[ENG_FOLDER_KEY_CHARS];
    CSaveOptions save;
    // 7 is neither 0 nor 1, so storing either flag value here is noticed.
    uint8_t showAll = 7;
    uint8_t useSent = 7;

    // The text slots are filled to the last character and hold no terminator. A test that reads a
    // proper string from one of them therefore knows that the terminator was written by the call.
    Slots()
    {
        std::memset(&login, 0x5A, sizeof login);
        std::fill(std::begin(current), std::end(current), L'c');
        std::fill(std::begin(previewKey), std::end(previewKey), L'k');
        std::fill(std::begin(previewId), std::end(previewId), L'i');
        std::memset(save.dateRanges, 'r', sizeof save.dateRanges);
    }
    // The view points into this object, so the object must outlive it. The values are matched to
    // the members of the view by position, which makes their order here binding.
    CRequestSlots View() { return { &login, current, previewKey, previewId, &save, &showAll, &useSent }; }
};

// Compares whole arrays as bytes, because the patterns have no terminator and a string comparison
// would run past their end.
bool SameBytes(const Slots& a, const Slots& b)
{
    return std::memcmp(&a.login, &b.login, sizeof a.login) == 0 &&
           std::memcmp(a.current, b.current, sizeof a.current) == 0 &&
           std::memcmp(a.previewKey, b.previewKey, sizeof a.previewKey) == 0 &&
           std::memcmp(a.previewId, b.previewId, sizeof a.previewId) == 0 &&
           std::memcmp(&a.save, &b.save, sizeof a.save) == 0 && a.showAll == b.showAll && a.useSent == b.useSent;
}

// Takes the size in characters, not bytes. The length is looked up within that size, so a field
// without a terminator can be read too.
std::wstring Text(const wchar_t* field, size_t chars)
{
    return std::wstring(field, FieldTextLength(field, chars));
}

// Writes no terminator. A shorter text ends properly only if the rest of the field was zero
// before.
void Fill(wchar_t* field, size_t count, wchar_t ch)
{
    std::fill(field, field + count, ch);
}

// The flags alternate 1, 0, 1, 0, so a mix-up between neighbours shows in the copied options. The
// range count is left as the new record has it, for the tests to set. The key is copied without a
// length check and must fit the field.
std::unique_ptr<CSaveRequestRecord> ValidSaveRequest(const wchar_t* key)
{
    auto request = NewRecord<CSaveRequestRecord>();
    wcscpy(request->folderKey, key);
    request->includeMail = 1;
    request->includeCalendar = 0;
    request->includeTasks = 1;
    request->includeContacts = 0;
    request->dateFilterMode = 1;
    request->periodIndex = 4;
    request->reserved = 1;
    return request;
}

}  // namespace

TEST(RequestIntake, RefusedRequestsAnswerAsTheConverterExpectsAndChangeNothing)
{
    // A refused login request is answered 0, any other refused request here 1. Since an accepted
    // list or save is answered 1 as well, the answer alone does not reveal a refusal; the empty
    // message number does.
    struct Case {
        uint32_t code;
        uint32_t size;
        long answer;
    } cases[] = {
        { ENG_REQ_LOGIN_FOLDERS, 13016, 0 }, { ENG_REQ_LOGIN_FOLDERS, 13018, 0 }, { ENG_REQ_LOGIN, 0, 0 },
        { ENG_REQ_FOLDER_ITEMS, 999, 1 },    { ENG_REQ_FOLDER_ITEMS, 2000, 1 },   { ENG_REQ_ITEM_TEXT, 1000, 1 },
        { ENG_REQ_SAVE_ITEMS, 35016, 1 },    { ENG_REQ_SAVE_ITEMS, 13017, 1 },    { 5, 1000, 1 },
        { ENG_REP_TARGET_READY, 0, 1 },      { ENG_REP_TARGET_FAILED, 0, 1 },     { ENG_REP_ITEM_SAVED, 2013, 1 },
    };
    // Larger than the biggest size in the table, 35016, so a reader that believes the stated size
    // still stays inside the buffer.
    std::vector<unsigned char> record(40000, 0);
    for (const Case& c : cases) {
        auto slots = std::make_unique<Slots>();
        // Copied before the call, so the comparison covers whatever the refused request might have
        // written.
        auto before = std::make_unique<Slots>(*slots);
        CRequestOutcome outcome = AcceptRequest(c.code, record.data(), c.size, slots->View());
        EXPECT_EQ(c.answer, outcome.answer) << "code " << c.code << " size " << c.size;
        EXPECT_EQ(0u, outcome.postMessage) << "code " << c.code << " size " << c.size;
        EXPECT_TRUE(SameBytes(*slots, *before)) << "code " << c.code << " size " << c.size;
    }
}

TEST(RequestIntake, LoginRequestIsCopiedFieldByFieldAndUnterminatedTextIsCut)
{
    auto request = NewRecord<CEngineLoginRecord>();
    request->mode = ENG_LOGIN_ONLINE;
    Fill(request->userId, 1000, L'u');  // no terminator anywhere in the field
    wcscpy(request->password, L"secret");
    // The text ends at index 6. The check below reads up to that terminator, so it holds whether
    // or not the character behind it is copied.
    request->password[7] = L'X';  // after the terminator: no meaning
    wcscpy(request->address, L"10.0.0.1");
    wcscpy(request->port, L"1677");
    Fill(request->archivePath, 260, L'a');
    request->openArchive = 1;
    request->showAllAddressBooks = 1;
    request->useSentItemsFolder = 1;
    request->retryLogin = 1;
    request->retryCount = 3;
    request->retryDelaySeconds = 5;
    request->batchRun = 1;

    // Both codes carry the same record and differ in the message to post. Each pass gets new
    // slots, so the second cannot succeed on values left by the first.
    for (uint32_t code : { uint32_t(ENG_REQ_LOGIN_FOLDERS), uint32_t(ENG_REQ_LOGIN) }) {
        auto slots = std::make_unique<Slots>();
        CRequestOutcome outcome = AcceptRequest(code, request.get(), sizeof *request, slots->View());
        EXPECT_EQ(1, outcome.answer);
        EXPECT_EQ(code == ENG_REQ_LOGIN ? unsigned(WM_ENGINE_LOGIN) : unsigned(WM_ENGINE_LOGIN_FOLDERS),
                  outcome.postMessage);
        const CEngineLoginRecord& copy = slots->login;
        EXPECT_EQ(ENG_LOGIN_ONLINE, copy.mode);
        // The last place in the field is kept for the terminator: 1000 characters come back as
        // 999, and the 260 of the archive path as 259.
        EXPECT_EQ(std::wstring(999, L'u'), Text(copy.userId, 1000));
        EXPECT_EQ(L"secret", Text(copy.password, 1000));
        EXPECT_EQ(L"10.0.0.1", Text(copy.address, 260));
        EXPECT_EQ(L"1677", Text(copy.port, 260));
        // Never set in the request. The slot held the fill pattern before, so an empty text shows
        // that the empty field was copied too.
        EXPECT_EQ(L"", Text(copy.cachingPath, 260));
        EXPECT_EQ(std::wstring(259, L'a'), Text(copy.archivePath, 260));
        EXPECT_EQ(1, copy.openArchive);
        EXPECT_EQ(1, copy.retryLogin);
        EXPECT_EQ(3, copy.retryCount);
        EXPECT_EQ(5, copy.retryDelaySeconds);
        EXPECT_EQ(1, copy.batchRun);
        // These two flags also go to slots of their own outside the login record, and must have
        // changed from 7.
        EXPECT_EQ(1, slots->showAll);
        EXPECT_EQ(1, slots->useSent);
    }
}

TEST(RequestIntake, FolderAndPreviewKeysAreCutInsideTheirSlots)
{
    CFolderItemsRequest list;
    // Fills the key to its last character. A key that is too long is cut to 499 here, whereas a
    // save request with such a key is refused.
    Fill(list.folderKey, ENG_FOLDER_KEY_CHARS, L'f');
    auto slots = std::make_unique<Slots>();
    CRequestOutcome outcome = AcceptRequest(ENG_REQ_FOLDER_ITEMS, &list, sizeof list, slots->View());
    EXPECT_EQ(1, outcome.answer);
    EXPECT_EQ(unsigned(WM_ENGINE_LIST_ITEMS), outcome.postMessage);
    EXPECT_EQ(std::wstring(499, L'f'), Text(slots->current, ENG_FOLDER_KEY_CHARS));

    CItemTextRequest preview;
    std::memset(&preview, 0, sizeof preview);
    wcscpy(preview.folderKey, L"FOLDER.1");
    Fill(preview.itemId, ENG_FOLDER_KEY_CHARS, L'm');
    // Uses the same slots as the list request, so the folder key stored above is there to be
    // overwritten if the two requests shared a slot.
    outcome = AcceptRequest(ENG_REQ_ITEM_TEXT, &preview, sizeof preview, slots->View());
    EXPECT_EQ(1, outcome.answer);
    EXPECT_EQ(unsigned(WM_ENGINE_ITEM_TEXT), outcome.postMessage);
    EXPECT_EQ(L"FOLDER.1", Text(slots->previewKey, ENG_FOLDER_KEY_CHARS));
    EXPECT_EQ(std::wstring(499, L'm'), Text(slots->previewId, ENG_FOLDER_KEY_CHARS));
    // The list request's key is a different slot.
    EXPECT_EQ(std::wstring(499, L'f'), Text(slots->current, ENG_FOLDER_KEY_CHARS));
}

TEST(RequestIntake, SaveRequestCopiesOptionsAndOnlyTheCountedRanges)
{
    auto slots = std::make_unique<Slots>();
    auto request = ValidSaveRequest(L"FOLDER.7");
    request->dateRangeCount = 2;
    strcpy(request->dateRanges[0], "03/01/2009$03/31/2009");
    std::memset(request->dateRanges[1], '9', ENG_DATE_RANGE_BYTES);  // no terminator
    strcpy(request->dateRanges[2], "not counted");

    CRequestOutcome outcome = AcceptRequest(ENG_REQ_SAVE_ITEMS, request.get(), sizeof *request, slots->View());
    EXPECT_EQ(1, outcome.answer);
    EXPECT_EQ(unsigned(WM_ENGINE_SAVE_ITEMS), outcome.postMessage);
    EXPECT_EQ(L"FOLDER.7", Text(slots->current, ENG_FOLDER_KEY_CHARS));
    // A reference into the slots, not a copy, so the checks after the second request see that
    // request's values through it.
    const CSaveOptions& options = slots->save;
    EXPECT_EQ(1, options.includeMail);
    EXPECT_EQ(0, options.includeCalendar);
    EXPECT_EQ(1, options.includeTasks);
    EXPECT_EQ(0, options.includeContacts);
    EXPECT_EQ(1, options.dateFilterMode);
    EXPECT_EQ(4, options.periodIndex);
    EXPECT_EQ(2, options.dateRangeCount);
    EXPECT_STREQ("03/01/2009$03/31/2009", options.dateRanges[0]);
    // Of the unterminated range 24 characters remain, and the last byte of its entry holds the
    // terminator. Reading it as a plain string depends on that.
    EXPECT_EQ(std::string(24, '9'), std::string(options.dateRanges[1]));
    // Index 2 lies beyond the count of 2, so the entry keeps its pattern although the request has
    // text there. The length is given because the pattern has no terminator.
    EXPECT_EQ(std::string(ENG_DATE_RANGE_BYTES, 'r'), std::string(options.dateRanges[2], ENG_DATE_RANGE_BYTES));

    // A count of 0 leaves the range table as it was and still posts the export.
    auto second = ValidSaveRequest(L"FOLDER.8");
    outcome = AcceptRequest(ENG_REQ_SAVE_ITEMS, second.get(), sizeof *second, slots->View());
    EXPECT_EQ(unsigned(WM_ENGINE_SAVE_ITEMS), outcome.postMessage);
    EXPECT_EQ(0, options.dateRangeCount);
    EXPECT_STREQ("03/01/2009$03/31/2009", options.dateRanges[0]);
    EXPECT_EQ(L"FOLDER.8", Text(slots->current, ENG_FOLDER_KEY_CHARS));
}

TEST(RequestIntake, SaveRequestThatWouldOverrunIsRefused)
{
    // The slot holds 500 characters with the terminator, so a key of 499 fits and one of 500 is
    // refused. For the ranges, 1000 is the highest count accepted, and negative counts are
    // refused, down to the lowest 32-bit value.
    struct Case {
        size_t keyLength;
        int32_t rangeCount;
        bool accepted;
    } cases[] = {
        { 499, 0, true }, { 500, 0, false }, { 4999, 0, false }, { 5000, 0, false },  // 5000: no terminator at all
        { 10, 1000, true }, { 10, 1001, false }, { 10, -1, false }, { 10, INT32_MIN, false },
    };
    for (const Case& c : cases) {
        auto request = ValidSaveRequest(L"");
        // The key's terminator comes from the untouched rest of the field. At 5000 characters the
        // field is full and nothing ends the text.
        Fill(request->folderKey, c.keyLength, L'k');
        request->dateRangeCount = c.rangeCount;
        auto slots = std::make_unique<Slots>();
        auto before = std::make_unique<Slots>(*slots);
        CRequestOutcome outcome = AcceptRequest(ENG_REQ_SAVE_ITEMS, request.get(), sizeof *request, slots->View());
        // Holds for accepted and refused rows alike; only the message number and the slots tell
        // them apart.
        EXPECT_EQ(1, outcome.answer);
        if (c.accepted) {
            EXPECT_EQ(unsigned(WM_ENGINE_SAVE_ITEMS), outcome.postMessage) << c.keyLength << "/" << c.rangeCount;
            EXPECT_EQ(std::wstring(c.keyLength, L'k'), Text(slots->current, ENG_FOLDER_KEY_CHARS));
        } else {
            EXPECT_EQ(0u, outcome.postMessage) << c.keyLength << "/" << c.rangeCount;
            EXPECT_TRUE(SameBytes(*slots, *before)) << c.keyLength << "/" << c.rangeCount;
        }
    }
}
