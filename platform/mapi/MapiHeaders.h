// The MAPI declarations of the system headers, plus the few values they lack.
#pragma once
#include <windows.h>
#include <mapix.h>
#include <mapiutil.h>
#include <mapitags.h>
#include <mapicode.h>

#ifndef MAPI_FORCE_ACCESS
#define MAPI_FORCE_ACCESS 0x00080000
#endif
#ifndef SERVICE_UI_ALLOWED
#define SERVICE_UI_ALLOWED 0x00000010
#endif
#ifndef MAPI_DEFAULT_SERVICES
#define MAPI_DEFAULT_SERVICES 0x00000001
#endif
#ifndef PR_SERVICE_ENTRY_NAME_A
#define PR_SERVICE_ENTRY_NAME_A PROP_TAG(PT_STRING8, 0x3D0B)
#endif
#ifndef PR_SERVICE_SUPPORT_FILES_A
#define PR_SERVICE_SUPPORT_FILES_A PROP_TAG(PT_MV_STRING8, 0x3D0F)
#endif
