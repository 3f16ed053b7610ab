// The type library's declarations for C++ code, server and clients alike.
// Its IPropertyBag shares its name with the OLE property bag that the
// system headers declare: here the library's interface is declared as
// TessmorPropertyBag (its IID keeps the name IID_IPropertyBag, with the
// library's GUID, in code that links Tessmor_TLB_i.c).
#pragma once
#include <windows.h>
#include <ole2.h>
#include <oaidl.h>

#undef __IPropertyBag_FWD_DEFINED__
#undef __IPropertyBag_INTERFACE_DEFINED__
#define IPropertyBag TessmorPropertyBag
#define IPropertyBagVtbl TessmorPropertyBagVtbl
#include "Tessmor_TLB.h"
#undef IPropertyBag
#undef IPropertyBagVtbl
