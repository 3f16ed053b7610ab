// Failures of the ADO objects, reported as ADO reports them: an HRESULT for
// the caller and an error object (IErrorInfo) with the source and a
// description, which smart-pointer wrappers turn into their COM exception.
#pragma once

#include <windows.h>

#include <string>

namespace jet {

constexpr HRESULT AdoError(unsigned code) { return static_cast<HRESULT>(0x800A0000u | code); }

constexpr HRESULT kErrInvalidArgument = AdoError(3001);
constexpr HRESULT kErrNoCurrentRecord = AdoError(3021);
constexpr HRESULT kErrFeatureNotAvailable = AdoError(3251);
constexpr HRESULT kErrItemNotFound = AdoError(3265);
constexpr HRESULT kErrObjectClosed = AdoError(3704);
constexpr HRESULT kErrObjectOpen = AdoError(3705);
constexpr HRESULT kErrProviderNotFound = AdoError(3706);
constexpr HRESULT kErrInvalidConnection = AdoError(3709);
constexpr HRESULT kErrTableNotFound = static_cast<HRESULT>(0x80040E37);  // no such table in the data source
constexpr HRESULT kErrProvider = E_FAIL;                                   // the workbook cannot be read

// The sources that error objects name.
extern const wchar_t kSourceConnection[];
extern const wchar_t kSourceRecordset[];
extern const wchar_t kSourceCommand[];
extern const wchar_t kSourceFields[];
extern const wchar_t kSourceProvider[];

// Sets the thread's error object and returns `hr`.
HRESULT ReportError(HRESULT hr, const wchar_t* source, REFIID iid, const std::wstring& description);

}  // namespace jet
