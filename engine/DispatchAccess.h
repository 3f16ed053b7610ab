// Small pieces every walk over GroupWise objects needs: owning the reference a
// CComDispatch getter returns, string members as CString, and collection
// counts that are trusted only up to a limit.
#pragma once

#include "classlib/ComSupport.h"
#include "classlib/String.h"

#include <oaidl.h>

#include <string>

// Takes over the reference a CComDispatch getter returned (null stays null).
inline ComPtr<IDispatch> Take(IDispatch* object)
{
    return ComPtr<IDispatch>(object, false);
}

CString ToCString(const std::wstring& text);

// A string member's value; empty when the member is missing or fails.
CString GetText(IDispatch* object, LPCWSTR member);

// The collection's Count, cut to `limit` (counts come from outside and a
// walk over a false one would only stall the engine); false when it cannot
// be read.
bool GetBoundedCount(IDispatch* collection, long limit, long& count);
