// What tests see of the stand-in and how they steer it: a call log and
// injected failures, both taken from environment variables (README.md).
#pragma once

#include <string>

namespace gwsteer {

// Store root: GW_STANDIN_STORE, else the folder "mailstore" beside the DLL.
std::wstring StoreRoot();
// Appends one UTF-8 line to the file named by GW_STANDIN_LOG (when set).
void Log(const std::wstring& line);
// True when this Login call must fail (GW_STANDIN_FAIL_LOGINS = N fails the first N).
bool ConsumeLoginFailure();
// True when objects of this kind (and key) must refuse QueryInterface for their own IID
// (GW_STANDIN_FAIL_QI = "Kind" or "Kind:key", ';'-separated).
bool FailQueryInterface(const wchar_t* kind, const std::wstring& key);
// True when a member this client version would lack must be unknown
// (GW_STANDIN_HIDE = "Kind.Member", ';'-separated, e.g. "Session.Logout").
bool HideMember(const wchar_t* kind, const std::wstring& member);
// True when Item(index) of this collection must fail
// (GW_STANDIN_FAIL_ITEM = "Kind:key:index", ';'-separated).
bool FailItem(const wchar_t* kind, const std::wstring& key, long index);
// Throws a C++ exception, as a client raising its own error through the call does, when the
// member of this object is named (GW_STANDIN_THROW = "Kind:key:Member", or "Kind:key:Item#n"
// for one index of a collection; ';'-separated). index is 0 for calls without one.
void ThrowIfAsked(const wchar_t* kind, const std::wstring& key, const std::wstring& member, long index);
// The four switches above are read once and kept; this makes the next call read them again
// (exported as StandInSwitchesChanged, for a test that changes them while the stand-in is loaded).
void ForgetSwitches();

}  // namespace gwsteer
