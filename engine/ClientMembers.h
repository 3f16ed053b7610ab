// Members the engine calls that the GroupWise client's documentation does not
// show (Account.GetArchiveAccount, Account.ContactsAddressBook, Logout,
// Document.Save). A client without one answers DISP_E_UNKNOWNNAME; every such
// call goes through here, so that the missing member is noted once and the
// caller sees a plain failure and goes on with what the run can still do.
#pragma once

#include <oaidl.h>

// A method call or property get of an undocumented member; the HRESULT of the call.
HRESULT CallClientMember(IDispatch* object, const wchar_t* member, VARIANT* result, const VARIANT* args = nullptr,
                         unsigned count = 0);
// The same for a member that returns an object, queried for iid; null on any failure.
IDispatch* GetClientObject(IDispatch* object, const wchar_t* member, REFIID iid, const VARIANT* args = nullptr,
                           unsigned count = 0);
