// Stands in for the header the IDL compiler would generate from ComBase.idl:
// the system headers already declare IUnknown and IDispatch.
#pragma once
#include <windows.h>
#include <oaidl.h>
