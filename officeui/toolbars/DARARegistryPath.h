// Where the library keeps a section of its state in the registry.
#pragma once

#include "classlib/Afx.h"

// pszPath itself when given and not empty; else, when the application has a
// registry key and a profile name, "SOFTWARE\<key>\<profile>\<section>\"
// (the key part only when not empty); else an empty string.
CString DARABuildRegistryPath(LPCTSTR pszSection, LPCTSTR pszPath = nullptr);
// The same, into result (which it returns).
CString& DARABuildRegistryPath(CString& result, LPCTSTR pszSection, LPCTSTR pszPath = nullptr);
