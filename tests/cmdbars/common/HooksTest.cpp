// Subclassed windows and the thread's key hook: clients are asked last
// registered first, with the answers pass (0), handled (1) and stop (2).
#include "cmdbars/common/Hooks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The WM_APP range is left to applications, so the system's own messages to the window cannot
// raise the count.
constexpr UINT WM_PROBE = WM_APP + 7;

// The window's own procedure records what reached it.
struct OwnProcedure {
    static int s_calls;
    static WPARAM s_lastWParam;
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_PROBE) {
            ++s_calls;
            s_lastWParam = wParam;
            // Differs from the 77 the clients answer with, so the result of a send tells who
            // replied.
            return 5;
        }
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
};
int OwnProcedure::s_calls = 0;
WPARAM OwnProcedure::s_lastWParam = 0;

HWND MakeWindow()
{
    // The static initialiser registers the class once for the process; a second RegisterClassW
    // with the same name would fail and return 0.
    static ATOM atom = [] {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = &OwnProcedure::Proc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"TkHookTestWindow";
        return ::RegisterClassW(&wc);
    }();
    EXPECT_NE(atom, 0);
    return ::CreateWindowExW(0, L"TkHookTestWindow", L"", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr,
                             ::GetModuleHandleW(nullptr), nullptr);
}

// Answers as told and notes its name in the shared log.
class Client : public CTKPHookClient {
public:
    Client(char name, std::string& log) : m_name(name), m_log(log) {}
    // wParam comes by reference, so the amount added here can travel on to whoever gets the
    // message next.
    int OnHookMessage(HWND, UINT message, WPARAM& wParam, LPARAM&, LRESULT& result) override
    {
        m_log += m_name;
        // Compared during the call, because the current message is expected to be put back once
        // the send returns.
        m_sawCurrent = AfxGetThreadState()->m_msgCur.message == message;
        wParam += m_addToWParam;
        result = m_result;
        return m_answer;
    }
    char m_name;
    // All clients of one test write to the same string, which is what makes the order of asking
    // visible; it must outlive them.
    std::string& m_log;
    int m_answer = TKPHOOK_PASS;
    LRESULT m_result = 0;
    WPARAM m_addToWParam = 0;
    bool m_sawCurrent = false;
};

// PASS goes on to the next client, HANDLED ends the round with the client's result, and STOP skips
// the other clients but still lets the window's own procedure run. In the third row B passes and A
// handles: the log is "BA", the procedure is not called and the result is 77.
TEST(SubclassManager, ClientsAreAskedLastFirstAndAnswersDecideTheRest)
{
    struct Case {
        int firstAnswer, laterAnswer;
        const char* asked;
        int ownCalls;
        LRESULT result;
    } cases[] = {
        {TKPHOOK_PASS, TKPHOOK_PASS, "BA", 1, 5},
        {TKPHOOK_PASS, TKPHOOK_HANDLED, "B", 0, 77},
        {TKPHOOK_HANDLED, TKPHOOK_PASS, "BA", 0, 77},
        {TKPHOOK_PASS, TKPHOOK_STOP, "B", 1, 5},
    };
    for (const Case& c : cases) {
        HWND hwnd = MakeWindow();
        std::string log;
        Client first('A', log), later('B', log);
        first.m_answer = c.firstAnswer;
        later.m_answer = c.laterAnswer;
        first.m_result = later.m_result = 77;
        CTKPSubclassManager::SetHook(hwnd, &first);
        CTKPSubclassManager::SetHook(hwnd, &later);
        CTKPSubclassManager::SetHook(hwnd, &first);  // not added twice
        // The counter is static and still holds the calls of the rows before.
        OwnProcedure::s_calls = 0;
        EXPECT_EQ(::SendMessageW(hwnd, WM_PROBE, 0, 0), c.result);
        // Had the repeated SetHook moved A to the end, the first row would read "AB".
        EXPECT_EQ(log, c.asked);
        EXPECT_EQ(OwnProcedure::s_calls, c.ownCalls);
        // Only B is checked, as it is the one asked in all four rows; A is skipped when B answers
        // HANDLED or STOP.
        EXPECT_TRUE(later.m_sawCurrent) << "the hooked message is the current message";
        // Both clients are locals of this pass, so they are withdrawn before they go out of scope.
        CTKPSubclassManager::RemoveAll(&first);
        CTKPSubclassManager::RemoveAll(&later);
        ::DestroyWindow(hwnd);
    }
}

TEST(SubclassManager, ChangedParametersReachTheWindowAndTheProcedureReturns)
{
    HWND hwnd = MakeWindow();
    // Read before hooking, to prove at the end that the very same procedure is put back.
    const LONG_PTR own = ::GetWindowLongPtrW(hwnd, GWLP_WNDPROC);
    std::string log;
    Client client('A', log);
    client.m_addToWParam = 40;
    CTKPSubclassManager::SetHook(hwnd, &client);
    EXPECT_NE(::GetWindowLongPtrW(hwnd, GWLP_WNDPROC), own);
    ::SendMessageW(hwnd, WM_PROBE, 2, 0);
    // The 2 that was sent plus the client's 40: the window gets the changed value, not the
    // sender's.
    EXPECT_EQ(OwnProcedure::s_lastWParam, 42u);

    const MSG before = AfxGetThreadState()->m_msgCur;
    ::SendMessageW(hwnd, WM_PROBE, 0, 0);
    EXPECT_EQ(AfxGetThreadState()->m_msgCur.message, before.message) << "current message restored";

    CTKPSubclassManager::RemoveHook(hwnd, nullptr);  // unknown client: ignored
    EXPECT_TRUE(CTKPSubclassManager::IsSubclassed(hwnd));
    CTKPSubclassManager::RemoveHook(hwnd, &client);
    EXPECT_FALSE(CTKPSubclassManager::IsSubclassed(hwnd));
    // Removing the last client also undoes the subclassing, not just the entry in the map.
    EXPECT_EQ(::GetWindowLongPtrW(hwnd, GWLP_WNDPROC), own);
    ::DestroyWindow(hwnd);
}

TEST(SubclassManager, DestroyedWindowsLeaveTheMapByThemselves)
{
    HWND hwnd = MakeWindow();
    std::string log;
    Client client('A', log);
    // The client is left registered on purpose: destroying the window alone has to clear the
    // entry.
    CTKPSubclassManager::SetHook(hwnd, &client);
    ::DestroyWindow(hwnd);
    EXPECT_FALSE(CTKPSubclassManager::IsSubclassed(hwnd));
    CTKPSubclassManager::RemoveAll(&client);  // nothing left to do, no crash
}

// The last row separates STOP from HANDLED: B stops the round, so A is never asked although it
// would have claimed the key, and the result is FALSE.
TEST(HookList, KeysNobodyClaimsAreNotSwallowed)
{
    struct Case {
        int firstAnswer, laterAnswer;
        BOOL handled;
        const char* asked;
    } cases[] = {
        {TKPHOOK_PASS, TKPHOOK_PASS, FALSE, "BA"},
        {TKPHOOK_HANDLED, TKPHOOK_PASS, TRUE, "BA"},
        {TKPHOOK_PASS, TKPHOOK_HANDLED, TRUE, "B"},
        {TKPHOOK_HANDLED, TKPHOOK_STOP, FALSE, "B"},
    };
    // The list is one shared object, so each row must take its clients out again or the next row
    // would ask them too.
    CTKPHookList& hooks = CTKPHookList::Get();
    for (const Case& c : cases) {
        std::string log;
        Client first('A', log), later('B', log);
        first.m_answer = c.firstAnswer;
        later.m_answer = c.laterAnswer;
        hooks.Add(&first);
        hooks.Add(&later);
        EXPECT_EQ(hooks.Dispatch(WM_KEYDOWN, 'X', 0), c.handled);
        EXPECT_EQ(log, c.asked);
        hooks.Remove(&later);
        hooks.Remove(&first);
    }
}

TEST(HookList, HooksExistWhileClientsAreRegisteredAndKeyDownsAreOffered)
{
    CTKPHookList& hooks = CTKPHookList::Get();
    std::string log;
    Client client('A', log);
    // Holds only if the tests that ran before left no client in the list.
    EXPECT_FALSE(hooks.IsInstalled());
    hooks.Add(&client);
    EXPECT_TRUE(hooks.IsInstalled());

    client.m_answer = TKPHOOK_HANDLED;
    // A hook result of 1 keeps the key from the target window. In lParam 1 is the repeat count,
    // and the clear bit 31 marks a key going down.
    EXPECT_EQ(CTKPHookList::KeyboardProc(HC_ACTION, 'A', 1), 1);
    EXPECT_EQ(log, "A");
    CTKPHookList::KeyboardProc(HC_ACTION, 'A', static_cast<LPARAM>(0xC0000001u));  // key up
    // HC_NOREMOVE reports a message that was only peeked at and stays in the queue; offering it
    // would show the client one key press twice.
    CTKPHookList::KeyboardProc(HC_NOREMOVE, 'A', 1);
    EXPECT_EQ(log, "A") << "only key-downs of HC_ACTION are offered";
    client.m_answer = TKPHOOK_PASS;
    EXPECT_EQ(CTKPHookList::KeyboardProc(HC_ACTION, 'A', 1), 0) << "an unclaimed key goes on";

    hooks.Remove(&client);
    EXPECT_FALSE(hooks.IsInstalled());
    hooks.Remove(&client);  // not registered: nothing happens
}

}  // namespace
