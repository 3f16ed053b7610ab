// The application object of the command-bar tests (profile under
// HKCU\Software\GwBarsTests), fixtures that reset the process-wide paint
// manager, and an independent reader of the profile's registry values.
#pragma once

#include "classlib/Afx.h"
#include "classlib/WinApp.h"

#include <string>
#include <vector>

class CBarsTestApp : public CWinApp {
public:
    CBarsTestApp();
};

// Starts the application once (registry key set); returns it.
CBarsTestApp& BarsApp();

// The application's profile key path below HKCU.
std::wstring ProfileKeyPath(const std::wstring& section = L"");
// Deletes the whole profile of the tests.
void ClearProfile();
bool ReadProfileDword(const std::wstring& section, const std::wstring& name, DWORD& value);
bool ProfileValueExists(const std::wstring& section, const std::wstring& name);
bool ReadProfileBinary(const std::wstring& section, const std::wstring& name, std::vector<BYTE>& data);
bool WriteProfileDword(const std::wstring& section, const std::wstring& name, DWORD value);
std::vector<std::wstring> ProfileValueNames(const std::wstring& section);
