// Common base of the class library: Windows headers, CObject and the
// exception base that the library throws by pointer (callers catch
// "CException*" and call Delete()).
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CObject {
public:
    virtual ~CObject() = default;
};

class CException : public CObject {
public:
    // Frees an exception caught by pointer.
    void Delete() { delete this; }
    // Copies a readable text of the error into the buffer; FALSE when none.
    virtual BOOL GetErrorMessage(LPWSTR text, UINT maxChars, PUINT helpContext = nullptr) const;
};

class CMemoryException : public CException {
public:
    BOOL GetErrorMessage(LPWSTR text, UINT maxChars, PUINT helpContext = nullptr) const override;
};

[[noreturn]] void AfxThrowMemoryException();
