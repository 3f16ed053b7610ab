// A small OLE control of the tests' own: an automation object with a Text
// property, an Add method, a member that refuses, and a TextChanged event;
// in place it shows a child window of its container.
#pragma once

#include <windows.h>
#include <ocidl.h>
#include <olectl.h>

// {6B1F7A2E-4C55-4D0B-9E61-0A7C2D9B5E31}
static const CLSID CLSID_GwTestControl = { 0x6b1f7a2e, 0x4c55, 0x4d0b, { 0x9e, 0x61, 0x0a, 0x7c, 0x2d, 0x9b, 0x5e, 0x31 } };
// {6B1F7A2E-4C55-4D0B-9E61-0A7C2D9B5E32}
static const IID DIID_GwTestControlEvents = { 0x6b1f7a2e, 0x4c55, 0x4d0b, { 0x9e, 0x61, 0x0a, 0x7c, 0x2d, 0x9b, 0x5e, 0x32 } };

enum : DISPID {
    DISPID_TEST_TEXT = 1,    // BSTR property; a put fires TextChanged
    DISPID_TEST_ADD = 2,     // long Add(long, long)
    DISPID_TEST_REFUSE = 3,  // fails with DISP_E_EXCEPTION "The control refuses."
    DISPID_TEST_FLAG = 4,    // VARIANT_BOOL property
    DISPID_TEST_CHANGED = 1, // event TextChanged(BSTR text, long length)
};

// A new automation object (no window) with one reference.
IDispatch* GwCreateTestDispatch();

// Registers the control's class factory in this process; the returned
// cookie goes to CoRevokeClassObject.
DWORD GwRegisterTestControl();

// How many of the control's objects are alive, and how many sinks are
// connected, across all of them.
LONG GwTestControlObjects();
LONG GwTestControlSinks();

// Registers the same control under another CLSID (a stand-in for a control of the platform);
// the cookie goes to CoRevokeClassObject.
DWORD GwRegisterTestControlAs(REFCLSID clsid);

// While set, every call that reaches a control is given to the spy first; what it returns
// (unless E_NOTIMPL) is the call's answer.
typedef HRESULT (*GwTestControlSpy)(DISPID id, WORD flags, DISPPARAMS* params);
void GwSetTestControlSpy(GwTestControlSpy spy);
