// The declarations the server's classes share: MAPI's (with its own
// IProfSect renamed, as the type library has an interface of that name)
// and the type library's (generated from Tessmor.idl).
#pragma once
#include <windows.h>
#include <oaidl.h>
#define IProfSect MAPIProfSect
#include <mapix.h>
#include <mapiutil.h>
#include <mapitags.h>
#include <mapicode.h>
#undef IProfSect

#include "TessmorTlb.h"

namespace tessmor {

// MAPI values the server passes; kept here as the values it must send.
constexpr ULONG kMapiModify = 0x00000001;
constexpr ULONG kMapiForceAccess = 0x00080000;
constexpr ULONG kMapiDefaultServices = 0x00000001;
constexpr ULONG kMapiDialog = 0x00000008;
constexpr ULONG kServiceUiAlways = 0x00000002;
constexpr ULONG kServiceUiAllowed = 0x00000010;
constexpr ULONG kMapiMultithreadNotifications = 0x00000008;
constexpr HRESULT kMapiNotFound = static_cast<HRESULT>(0x8004010F);
constexpr HRESULT kMapiUserCancel = static_cast<HRESULT>(0x80040113);
constexpr ULONG kPrServiceSupportFilesA = 0x3D0F101E;
constexpr ULONG kPrServiceEntryNameA = 0x3D0B001E;

// The profile's global section, {C8B0DB13-05AA-1A10-9BB0-00AA002FC45A} in memory layout.
extern const MAPIUID kGlobalProfileSection;

}  // namespace tessmor
