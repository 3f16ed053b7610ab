// Calls into automation objects by member name: the name is looked up with
// GetIDsOfNames and the member invoked with positional arguments given in
// their natural order (first parameter first). Nothing throws; every call
// reports success by HRESULT, flag or null object.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>

class CComDispatch {
 public:
  // Property get (also accepts a method with the same name); args are the
  // property's parameters, if any. *result is initialised here.
  static HRESULT GetProperty(IDispatch* obj, const wchar_t* name, VARIANT* result,
                             const VARIANT* args = nullptr, UINT argCount = 0);
  static HRESULT PutProperty(IDispatch* obj, const wchar_t* name, const VARIANT& value);
  // Method call; result may be null when the caller does not want it.
  static HRESULT CallMethod(IDispatch* obj, const wchar_t* name, VARIANT* result,
                            const VARIANT* args = nullptr, UINT argCount = 0);
  // The text of the last failed call's exception on this thread (source: description), or empty.
  static std::wstring LastError();

  // Conveniences: false (output untouched) when the member is missing, fails or cannot be converted.
  static bool GetString(IDispatch* obj, const wchar_t* name, std::wstring& out);
  static bool GetLong(IDispatch* obj, const wchar_t* name, long& out);
  static bool GetBool(IDispatch* obj, const wchar_t* name, bool& out);
  static bool GetDate(IDispatch* obj, const wchar_t* name, DATE& out);

  // A property (or a method with args) that returns an object, queried for iid.
  // Returns an AddRef'd pointer the caller releases, or null.
  static IDispatch* GetObject(IDispatch* obj, const wchar_t* name, REFIID iid,
                              const VARIANT* args = nullptr, UINT argCount = 0);
  // Item(index) with a VT_I4 one-based index, and Item(key) with a VT_BSTR key.
  static IDispatch* GetItem(IDispatch* collection, long oneBasedIndex, REFIID iid);
  static IDispatch* GetItemByKey(IDispatch* collection, const wchar_t* key, REFIID iid);
  // Queries any object for iid; null when it is null or lacks the interface.
  static IDispatch* Query(IUnknown* obj, REFIID iid);
  // Count of a collection; false when it cannot be read or is negative.
  static bool GetCount(IDispatch* collection, long& out);

  // The text of a variant (VT_BSTR as is, others converted); false for
  // VT_EMPTY, VT_NULL and what cannot be converted.
  static bool VariantToString(const VARIANT& v, std::wstring& out);
};
