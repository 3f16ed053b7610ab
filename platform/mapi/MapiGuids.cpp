// The MAPI interface identifiers, defined once for the library.
#include <windows.h>
#include <initguid.h>
#define USES_IID_IMAPITable
#define USES_IID_IProfAdmin
#define USES_IID_IMsgServiceAdmin
#define USES_IID_IProviderAdmin
#define USES_IID_IProfSect
#define USES_IID_IMAPIProp
#include <mapiguid.h>
