// The visual manager's life cycle and the theme binding's answers.
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARARegistry.h"
#include "tests/officeui/LookRestorer.h"

#include <gtest/gtest.h>

namespace {

// Stands in for a real look in the tests below: the manager is built from its runtime class, hence
// the DYNCREATE pair, and each RefreshColors call is counted before the base does its usual work.
// A call made from the base constructor would not reach this override, so the count covers
// refreshes after construction.
class CountingManager : public CDARAVisualManager {
    DECLARE_DYNCREATE(CountingManager)
public:
    void RefreshColors() override
    {
        ++refreshes;
        CDARAVisualManager::RefreshColors();
    }
    int refreshes = 0;
};
IMPLEMENT_DYNCREATE(CountingManager, CDARAVisualManager)

void Reset()
{
    CDARAVisualManager::ChangeVisualManager(nullptr);
}

// The base look with no manager made yet.
void ResetToNone()
{
    Reset();
    // Reset leaves a base manager current, so deleting it is what empties the slot; GetCurrent
    // then gives null until a manager is made again.
    delete CDARAVisualManager::GetCurrent();
}

}  // namespace

TEST(VisualManager, InstanceLifecycle)
{
    // Declared first so that it is destroyed last, which also restores the look when an ASSERT
    // returns early.
    const LookRestorer restoreLook;
    Reset();
    CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(CountingManager));
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    // Must be fatal: the static_cast below is valid only for a CountingManager.
    ASSERT_TRUE(vm->IsKindOf(RUNTIME_CLASS(CountingManager)));
    EXPECT_TRUE(vm->m_bAutoDelete);
    EXPECT_EQ(1, static_cast<CountingManager*>(vm)->refreshes);
    EXPECT_EQ(vm, CDARAVisualManager::GetInstance());

    // An unrelated class changes nothing.
    CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(CDARARegistry));
    EXPECT_EQ(vm, CDARAVisualManager::GetCurrent());

    // Back to the base look: the change itself makes the new manager (the
    // tabbed bars take their style from it).
    CDARAVisualManager::ChangeVisualManager(nullptr);
    vm = CDARAVisualManager::GetCurrent();
    ASSERT_NE(nullptr, vm);
    EXPECT_EQ(vm, CDARAVisualManager::GetInstance());
    EXPECT_FALSE(vm->IsKindOf(RUNTIME_CLASS(CountingManager)));
    EXPECT_TRUE(vm->m_bAutoDelete);
    EXPECT_EQ(6, vm->m_nMenuShadowDepth);
    EXPECT_TRUE(vm->m_bEmbossDisabled);
    EXPECT_EQ(RGB(255, 255, 0), vm->m_clrPlannerDefault);
    EXPECT_EQ(DARAGlobals().m_clrSelection, vm->m_clrSelectionCopy);
}

// The tests' look guard: whichever way a scope is left, an early return
// included, the look current before it is current again.
TEST(VisualManager, TheTestsLookGuardPutsThePreviousLookBack)
{
    const LookRestorer outer(RUNTIME_CLASS(CountingManager));
    auto leaveEarly = [](bool early) {
        // The guards unwind in reverse: base goes first, then inner, so both must restore
        // CountingManager for the checks after the call to hold.
        const LookRestorer inner(RUNTIME_CLASS(CDARARegistry));  // not a look: no change
        const LookRestorer base(RUNTIME_CLASS(CDARAVisualManager));
        EXPECT_EQ(RUNTIME_CLASS(CDARAVisualManager), CDARAVisualManager::GetManagerClass());
        if (early)
            return;
        // On the late path the look changes once more inside the scope, so the guard must undo a
        // change it did not make itself.
        CDARAVisualManager::ChangeVisualManager(nullptr);
    };
    for (bool early : {true, false}) {
        leaveEarly(early);
        EXPECT_EQ(RUNTIME_CLASS(CountingManager), CDARAVisualManager::GetManagerClass()) << early;
        EXPECT_TRUE(CDARAVisualManager::GetInstance()->IsKindOf(RUNTIME_CLASS(CountingManager))) << early;
    }
}

TEST(VisualManager, OnlyTheCurrentManagerGivesUpItsPlace)
{
    ResetToNone();
    {
        // With no manager current, one constructed with TRUE must not take the empty place.
        CDARAVisualManager temporary(TRUE);
        EXPECT_EQ(nullptr, CDARAVisualManager::GetCurrent());
    }
    CDARAVisualManager* current = CDARAVisualManager::GetInstance();
    {
        CDARAVisualManager temporary(TRUE);
    }
    EXPECT_EQ(current, CDARAVisualManager::GetCurrent());
    {
        // FALSE asks for an ordinary manager, yet the place is already taken, so the current one
        // stays.
        CDARAVisualManager second(FALSE);
        EXPECT_EQ(current, CDARAVisualManager::GetCurrent());
    }
    // Destroying the second manager leaves the first one current.
    EXPECT_EQ(current, CDARAVisualManager::GetCurrent());
    Reset();
}

TEST(VisualManager, ChangeIsBroadcastToFrames)
{
    Reset();
    EXPECT_NE(0u, CDARAVisualManager::GetChangeMessage());
    // Registering the same string again yields the same message number, so equality proves the
    // name behind GetChangeMessage.
    EXPECT_EQ(CDARAVisualManager::GetChangeMessage(), ::RegisterWindowMessageW(L"VUZU_CHANGEVISUALMANAGER"));
}

namespace {
HRESULT WINAPI FakeThemeName(LPWSTR file, int, LPWSTR color, int, LPWSTR, int);
// The fake is a plain function pointer with no context argument, so each case passes its answers
// through these two globals, set before the call.
const wchar_t* g_file = L"";
const wchar_t* g_color = L"";
HRESULT WINAPI FakeThemeName(LPWSTR file, int fileChars, LPWSTR color, int colorChars, LPWSTR, int)
{
    // lstrcpynW cuts the text to the given count, terminator included, so a long path cannot
    // overrun the caller's buffer.
    lstrcpynW(file, g_file, fileChars);
    lstrcpynW(color, g_color, colorChars);
    return S_OK;
}
}  // namespace

TEST(ThemeBinding, ColorSchemeCodes)
{
    CDARAThemeBinding binding;
    binding.m_pfnGetThemeColor = nullptr;
    // Replacing the pointer makes the answer independent of the theme active on the test machine.
    binding.m_pfnGetCurrentThemeName = FakeThemeName;
    struct {
        const wchar_t* file;
        const wchar_t* color;
        int code;
    } cases[] = {{L"C:\\Windows\\Resources\\Themes\\Luna\\Luna.msstyles", L"NormalColor", 1},
                 {L"C:\\Themes\\Luna.msstyles", L"HomeStead", 2},
                 {L"C:\\Themes\\Luna.msstyles", L"Metallic", 3},
                 {L"C:\\Themes\\ROYALE\\Luna.msstyles", L"Metallic", 0},
                 {L"C:\\Themes\\aero.msstyles", L"Other", 0},
                 {L"C:\\Themes\\light.msstyles", L"NormalColor", 0}};
    for (const auto& c : cases) {
        g_file = c.file;
        g_color = c.color;
        EXPECT_EQ(c.code, binding.GetSystemColorScheme()) << c.file;
    }
    binding.m_pfnGetCurrentThemeName = nullptr;
    // Without the theme function the answer is -1, distinct from the 0 of a theme that was read
    // but not matched.
    EXPECT_EQ(-1, binding.GetSystemColorScheme());
}
