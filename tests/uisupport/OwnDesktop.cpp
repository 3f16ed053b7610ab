// The test program's windows live on a desktop of their own, so programs of
// other tests running at the same time never take their foreground, focus or
// hot item (an open popup menu closes when its application is deactivated).
// Done at start-up, before any test makes a window; without it the shared
// desktop is used. Listed among a test program's sources, not in a library:
// nothing refers to it, so a library would leave it out.
#include <windows.h>

#include <cwchar>

namespace {

bool UseOwnDesktop()
{
    wchar_t name[64];
    swprintf(name, 64, L"uitests-%lu", ::GetCurrentProcessId());
    HDESK desktop = ::CreateDesktopW(name, nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    return desktop && ::SetThreadDesktop(desktop);
}

const bool g_ownDesktop = UseOwnDesktop();

}  // namespace
