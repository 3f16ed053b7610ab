// State kept as one archive in a binary registry value: written whole or
// not at all, and read back whole before anything uses it.
#pragma once

#include "classlib/Afx.h"

#include <vector>

// Archives the object (its Serialize) and writes it as the binary value of
// the key under the current user; FALSE when archiving or writing fails.
BOOL DARAWriteArchiveValue(LPCTSTR lpszKey, LPCTSTR lpszValue, CObject& obj);
// The bytes of the key's binary value; FALSE when the key or value is missing.
BOOL DARAReadBinaryValue(LPCTSTR lpszKey, LPCTSTR lpszValue, std::vector<BYTE>& bytes);
