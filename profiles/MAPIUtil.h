// The binding of the machine's MAPI library: found, loaded and bound by name
// once, on first use, into process-wide entry points. Every MAPI call of the
// server goes through these (or through interfaces they return).
#pragma once
#include "TessmorTypes.h"

#include <string>

namespace tessmor {

using PFN_MAPIInitialize = HRESULT(WINAPI*)(LPVOID);
using PFN_MAPIUninitialize = void(WINAPI*)();
using PFN_MAPIAdminProfiles = HRESULT(WINAPI*)(ULONG, LPPROFADMIN*);
using PFN_MAPIAllocateBuffer = SCODE(WINAPI*)(ULONG, LPVOID*);
using PFN_MAPIAllocateMore = SCODE(WINAPI*)(ULONG, LPVOID, LPVOID*);
using PFN_MAPIFreeBuffer = ULONG(WINAPI*)(LPVOID);
using PFN_HrQueryAllRows = HRESULT(WINAPI*)(LPMAPITABLE, LPSPropTagArray, LPSRestriction, LPSSortOrderSet, LONG,
                                            LPSRowSet*);
using PFN_FreeProws = void(WINAPI*)(LPSRowSet);
using PFN_HrGetOneProp = HRESULT(WINAPI*)(LPMAPIPROP, ULONG, LPSPropValue*);
using PFN_HrSetOneProp = HRESULT(WINAPI*)(LPMAPIPROP, LPSPropValue);

// The entry points the server calls; NULL when no MAPI was found or the export is missing.
extern PFN_MAPIInitialize pMAPIInitialize;
extern PFN_MAPIUninitialize pMAPIUninitialize;
extern PFN_MAPIAdminProfiles pMAPIAdminProfiles;
extern PFN_MAPIAllocateBuffer pMAPIAllocateBuffer;
extern PFN_MAPIAllocateMore pMAPIAllocateMore;
extern PFN_MAPIFreeBuffer pMAPIFreeBuffer;
extern PFN_HrQueryAllRows pHrQueryAllRows;
extern PFN_FreeProws pFreeProws;
extern PFN_HrGetOneProp pHrGetOneProp;
extern PFN_HrSetOneProp pHrSetOneProp;

// Finds and binds MAPI (once; later calls do nothing). Called on first use
// rather than from DllMain: loading a library under the loader lock risks a
// deadlock.
void LoadMAPILibrary();
void UnloadMAPILibrary();
// The module bound and its path (empty when none).
HMODULE MAPIModule();
std::string MAPIPath();
// The address bound for one of the table's export names, or NULL.
FARPROC MAPIEntryPoint(const char* exportName);

// The mail client's version, read from the version resource of its executable.
bool GetOutlookVersion(DWORD& major, DWORD& minor, DWORD& release, DWORD& build);
void GetFileVersionNumbers(const std::string& path, DWORD& major, DWORD& minor, DWORD& release, DWORD& build);
bool IsOutlookInternetMailOnly();
std::string GetMAPIComponentPath();

}  // namespace tessmor
