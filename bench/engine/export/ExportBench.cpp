// Exports one large generated folder through a real gwengine.exe and the
// GroupWise stand-in, answering every item as the converter would, and
// reports items per second and the engine's peak memory.
//   export_bench.exe STORE_WINDOWS_PATH FOLDER_KEY OUTPUT_FOLDER [list]
// With "list" the folder is listed instead (1137 per item), to tell the cost of
// reading the store from the cost of exporting.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "TestConverter.h"

// Times one job against a running engine: log in, send either a save or a list request for a
// folder, count the replies through a callback, then print rates and memory peaks. Login lies
// outside the timed span. The callback has to be in place before the request goes out, because the
// item counters are filled from it alone. The exit code is 2 for missing arguments, 1 for a failed
// step or a run without items, and 0 otherwise.
int wmain(int argc, wchar_t** argv)
{
    if (argc < 4) {
        fwprintf(stderr, L"usage: export_bench STORE FOLDER_KEY OUTPUT_FOLDER\n");
        return 2;
    }
    std::wstring out = argv[3];
    if (out.back() != L'\\')
        out += L'\\';
    TestConverter engine(out);
    if (!engine.Start({{L"GW_STANDIN_STORE", argv[1]}})) {
        fwprintf(stderr, L"the engine did not start\n");
        return 1;
    }
    auto login = NewRecord<CEngineLoginRecord>();
    login->mode = ENG_LOGIN_ONLINE;
    SetText(login->userId, L"bench");
    SetText(login->password, L"bench");
    SetText(login->address, L"bench.example.test");
    // A refused request (any result but 1) ends the run at once; || then skips the wait for a
    // reply.
    if (engine.Send(ENG_REQ_LOGIN_FOLDERS, login.get(), sizeof *login) != 1 ||
        !engine.WaitForReply({ENG_REP_FOLDERS_DONE}, 600000)) {
        fwprintf(stderr, L"login failed\n");
        return 1;
    }
    auto save = SaveEverythingRecord(argv[2]);

    long items = 0, incomplete = 0;
    unsigned long long emlBytes = 0;
    engine.m_onReply = [&](const Reply& r) -> LRESULT {
        if (r.code == ENG_REP_ITEM_SAVED) {
            CItemSavedRecord rec = As<CItemSavedRecord>(r);
            ++items;
            // An item not saved still counts in items, so 10 replies with 2 unsaved print as 10 (2
            // incomplete).
            incomplete += rec.saved ? 0 : 1;
            WIN32_FILE_ATTRIBUTE_DATA data;
            // A file whose attributes cannot be read adds nothing to the byte total. This query
            // runs within the timed span.
            if (GetFileAttributesExW(rec.emlPath, GetFileExInfoStandard, &data))
                emlBytes += data.nFileSizeLow;
        }
        return 1;
    };
    // Taken after login, so that the wait below starts past the replies login left in m_replies.
    size_t from = engine.m_replies.size();
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    bool list = argc > 4 && wcscmp(argv[4], L"list") == 0;
    CFolderItemsRequest listRequest = {};
    SetText(listRequest.folderKey, argv[2]);
    // Listing replaces the export callback, so incomplete and emlBytes stay 0 in that mode.
    if (list)
        engine.m_onReply = [&](const Reply& r) -> LRESULT {
            items += r.code == ENG_REP_ITEM_SUMMARY;
            return 1;
        };
    LRESULT accepted = list ? engine.Send(ENG_REQ_FOLDER_ITEMS, &listRequest, sizeof listRequest)
                            : engine.Send(ENG_REQ_SAVE_ITEMS, save.get(), sizeof *save);
    if (accepted != 1 ||
        !engine.WaitForReply({ENG_REP_FOLDER_DONE}, 3600000, from)) {
        fwprintf(stderr, L"the export did not finish\n");
        return 1;
    }
    QueryPerformanceCounter(&end);
    double seconds = double(end.QuadPart - start.QuadPart) / double(frequency.QuadPart);
    size_t workingSet = 0, committed = 0;
    engine.PeakMemory(workingSet, committed);
    printf("%s items:        %ld (%ld incomplete)\n", list ? "listed" : "exported", items, incomplete);
    printf("elapsed:               %.2f s\n", seconds);
    printf("items per second:      %.1f\n", seconds > 0 ? items / seconds : 0.0);
    printf(".eml bytes:            %llu\n", emlBytes);
    printf("engine peak working set: %.1f MB\n", workingSet / 1048576.0);
    printf("engine peak committed:   %.1f MB\n", committed / 1048576.0);
    engine.Close(30000);
    return items > 0 ? 0 : 1;
}
