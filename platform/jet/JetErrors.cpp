/*
 * Builds a COM error object from a source name, an interface ID and a description and attaches it
 * to the calling thread, where the caller can fetch it after seeing the returned HRESULT.
 */
#include "JetErrors.h"

#include <oleauto.h>

namespace jet {

const wchar_t kSourceConnection[] = L"ADODB.Connection";
const wchar_t kSourceRecordset[] = L"ADODB.Recordset";
const wchar_t kSourceCommand[] = L"ADODB.Command";
const wchar_t kSourceFields[] = L"ADODB.Fields";
const wchar_t kSourceProvider[] = L"Excel workbook reader";

HRESULT ReportError(HRESULT hr, const wchar_t* source, REFIID iid, const std::wstring& description) {
  ICreateErrorInfo* create = nullptr;
  // If no error object can be made, the caller still gets its original hr, just without a
  // description.
  if (SUCCEEDED(CreateErrorInfo(&create))) {
    create->SetGUID(iid);
    create->SetSource(const_cast<LPOLESTR>(source));
    create->SetDescription(const_cast<LPOLESTR>(description.c_str()));
    IErrorInfo* info = nullptr;
    if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
      SetErrorInfo(0, info);
      // SetErrorInfo holds its own reference, so the local one is dropped here.
      info->Release();
    }
    create->Release();
  }
  return hr;
}

}  // namespace jet
