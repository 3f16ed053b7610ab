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

// The engine's own folder inside GetEngineTempFolder(): every file the engine writes for an
// item lies there, so that engines of one install running at the same time stay apart. Named
// by EngineWorkFolderName of the window title (set once the title is known; before that the
// process id names it). Ends with a backslash; created, with its parents, on every call.
void SetEngineWorkFolderName(const CString& name);
CString GetEngineWorkFolder();
// Holds the work folder's lock file open for the engine's life; false when it cannot be made.
bool ClaimEngineWorkFolder();
// Removes what engines that did not end normally left in the temporary folder: work folders
// whose lock file nobody holds (the last item's text and files of a killed engine), and the
// files of the layout in which every engine wrote into the temporary folder itself. Folders of
// engines that run stay.
void RemoveAbandonedEngineFolders();
// Lets go of the lock and deletes the work folder; the temporary folder goes too, when no
// other engine's folder is left in it.
void RemoveEngineWorkFolder();

// Creates every missing folder along the path; false only when the path
// holds no backslash. Folders that exist or cannot be made are passed over.
bool CreateFolderPath(const CString& path);

// Deletes the folder's files and subfolders and the folder itself; true when
// the folder could be removed. Links to folders are removed, not followed.
bool DeleteFolderTree(const CString& folder);
// Deletes what the folder holds and keeps the folder; false when it cannot be listed (missing).
bool EmptyFolder(const CString& folder);

// The engine keeps no log and shows nothing: failure texts end here and are
// dropped. While an item is exported they are collected, so that the converter
// can say what of the item is missing.
void ReportDiagnostic(LPCWSTR text);
// Starts collecting for a new item (earlier texts are dropped).
void BeginItemDiagnostics();
// The texts reported since BeginItemDiagnostics, each once, in order; stops collecting.
CString TakeItemDiagnostics();
