// The ADO stream interface (_Stream) as the platform defines it, declared here
// because the MinGW ADO headers do not compile as C++. Callers use it through
// the vtable after querying IID_IAdoStream.
#pragma once
#include <windows.h>
#include <oaidl.h>

// {00000565-0000-0010-8000-00AA006D2EA4}
static const IID IID_IAdoStream = {0x00000565, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x6D, 0x2E, 0xA4}};
// ADODB.Stream, {00000566-0000-0010-8000-00AA006D2EA4}
static const CLSID CLSID_AdoStream = {0x00000566, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x6D, 0x2E, 0xA4}};

// Values for several separate parameters share this enum, so equal numbers are not
// interchangeable: kAdoTypeBinary, kAdoSaveCreateNotExist and kAdoStateOpen are all 1.
enum AdoStreamConstants : long {
  kAdoTypeBinary = 1,
  kAdoTypeText = 2,
  kAdoModeUnknown = 0,
  kAdoOpenStreamUnspecified = -1,
  kAdoSaveCreateNotExist = 1,
  kAdoSaveCreateOverWrite = 2,
  kAdoReadAll = -1,
  kAdoStateClosed = 0,
  kAdoStateOpen = 1,
};

// Sizes and positions are pointer-sized (ADO_LONGPTR): 8 bytes in a 64-bit process.
struct IAdoStream : public IDispatch {
  // The declaration order is the vtable layout that COM calls go through. Reordering, inserting or
  // removing a method here would make later calls land on the wrong entry, with no compile error.
  virtual HRESULT STDMETHODCALLTYPE get_Size(LONG_PTR* size) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_EOS(VARIANT_BOOL* eos) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Position(LONG_PTR* pos) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Position(LONG_PTR pos) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Type(long* type) = 0;
  // Takes kAdoTypeBinary or kAdoTypeText, and works only while the position is 0.
  virtual HRESULT STDMETHODCALLTYPE put_Type(long type) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_LineSeparator(long* sep) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_LineSeparator(long sep) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_State(long* state) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Mode(long* mode) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Mode(long mode) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Charset(BSTR* charset) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Charset(BSTR charset) = 0;
  // The caller owns the returned VARIANT and clears it. Binary content arrives as a VT_ARRAY |
  // VT_UI1 byte array.
  virtual HRESULT STDMETHODCALLTYPE Read(long numBytes, VARIANT* value) = 0;
  // The source is passed by value. To leave it out, pass a VARIANT of type VT_ERROR holding
  // DISP_E_PARAMNOTFOUND.
  virtual HRESULT STDMETHODCALLTYPE Open(VARIANT source, long mode, long options, BSTR user, BSTR password) = 0;
  virtual HRESULT STDMETHODCALLTYPE Close() = 0;
  virtual HRESULT STDMETHODCALLTYPE SkipLine() = 0;
  virtual HRESULT STDMETHODCALLTYPE Write(VARIANT buffer) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetEOS() = 0;
  virtual HRESULT STDMETHODCALLTYPE CopyTo(IAdoStream* dest, LONG_PTR charCount) = 0;
  virtual HRESULT STDMETHODCALLTYPE Flush() = 0;
  virtual HRESULT STDMETHODCALLTYPE SaveToFile(BSTR fileName, long options) = 0;
  virtual HRESULT STDMETHODCALLTYPE LoadFromFile(BSTR fileName) = 0;
  // The returned BSTR belongs to the caller, who frees it with SysFreeString.
  virtual HRESULT STDMETHODCALLTYPE ReadText(long numChars, BSTR* text) = 0;
  virtual HRESULT STDMETHODCALLTYPE WriteText(BSTR data, long options) = 0;
  virtual HRESULT STDMETHODCALLTYPE Cancel() = 0;
};
