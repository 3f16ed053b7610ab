// Text of a cell value and back, by VARIANT type, and the ordering of two
// values for sorting. No conversion throws: failures are flags.
#pragma once

#include "classlib/Afx.h"

// The value's display text; booleans show the two captions. Types the grid
// does not format give an empty text (and FALSE).
BOOL DARAGridFormatValue(const VARIANT& value, const CString& strTrue, const CString& strFalse, CString& strText);

// Parses edited text into the value, keeping its type (VT_INT becomes
// VT_I4). Numbers out of the type's range are refused, never wrapped; dates
// go through the platform's date parsing. FALSE leaves the value unchanged.
BOOL DARAGridParseValue(VARIANT& value, const CString& strText, const CString& strTrue);

// Orders two values of the same type (unsigned types as unsigned, strings
// by the user's locale): -1, 0 or 1; FALSE when the types differ or are not
// ordered by value.
BOOL DARAGridCompareValues(const VARIANT& a, const VARIANT& b, int& nResult);
