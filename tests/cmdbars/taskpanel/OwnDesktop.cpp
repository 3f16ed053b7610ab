// The test program's windows live on a desktop of their own, so programs of
// other tests running at the same time never take their foreground, focus or
// hot item. Done at start-up, before any test makes a window; without it the
// shared desktop is used.
#include <windows.h>

#include <cwchar>

namespace {

bool UseOwnDesktop()
{
    wchar_t name[64];
    swprintf(name, 64, L"toolkittests-%lu", ::GetCurrentProcessId());
    HDESK desktop = ::CreateDesktopW(name, nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    return desktop && ::SetThreadDesktop(desktop);
}

const bool g_ownDesktop = UseOwnDesktop();

}  // namespace
