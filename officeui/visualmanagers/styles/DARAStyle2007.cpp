// The 2007 look's style module holds resources only: the style descriptions
// (type STYLE_XML) and the skin bitmaps they name.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
