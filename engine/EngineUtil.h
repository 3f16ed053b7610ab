// Small services of the engine: GUID names, its temporary folder, folder
// creation and removal, and its diagnostic sink.
#pragma once

#include "classlib/String.h"

// A new GUID in registry form: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}",
// upper-case hexadecimal, 38 characters.
CString MakeGuidString();

// The program's folder + "Temp\" (always ending in a backslash); created,
// with any missing parent, on every call.
CString GetEngineTempFolder();

// Creates every missing folder along the path; false only when the path
// holds no backslash. Folders that exist or cannot be made are passed over.
bool CreateFolderPath(const CString& path);

// Deletes the folder's files and subfolders and the folder itself; true when
// the folder could be removed. Links to folders are removed, not followed.
bool DeleteFolderTree(const CString& folder);
// Deletes what the folder holds and keeps the folder; false when it cannot be listed (missing).
bool EmptyFolder(const CString& folder);

// The engine keeps no log and shows nothing: failure texts end here, and go on
// to a debugger's output and the standard error stream. While an item is
// exported they are also collected, so that the converter can say what of the
// item is missing.
void ReportDiagnostic(LPCWSTR text);
// Starts collecting for a new item (earlier texts are dropped).
void BeginItemDiagnostics();
// The texts reported since BeginItemDiagnostics, each once, in order; stops collecting.
CString TakeItemDiagnostics();
