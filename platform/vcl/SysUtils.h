// The exception classes of the COM server framework. A method body raises
// one of them; the safecall guard of the automation object (ComObj.h) turns
// it into the method's HRESULT and an error object. Nothing here leaves the
// server: every interface method catches at its boundary.
#pragma once
#include <windows.h>
#include <exception>
#include <string>

namespace vcl {

// A failure with a message only: reported as E_UNEXPECTED.
class EOleError : public std::exception {
 public:
  explicit EOleError(std::wstring message) : m_message(std::move(message)) {}
  const std::wstring& Message() const { return m_message; }
  // The HRESULT the guard reports.
  virtual HRESULT ErrorCode() const { return E_UNEXPECTED; }
  const char* what() const noexcept override { return "EOleError"; }

 private:
  std::wstring m_message;
};

// A failure with a message and a code: the code when it is a failure code,
// else E_UNEXPECTED (a success or warning code must not read as success).
class EOleSysError : public EOleError {
 public:
  EOleSysError(std::wstring message, HRESULT code) : EOleError(std::move(message)), m_code(code) {}
  HRESULT ErrorCode() const override { return FAILED(m_code) ? m_code : E_UNEXPECTED; }
  HRESULT RawCode() const { return m_code; }

 private:
  HRESULT m_code;
};

class EOleException : public EOleSysError {
 public:
  using EOleSysError::EOleSysError;
};

// Wide text from ANSI text in the system code page, and back.
std::wstring AnsiToWide(const std::string& text);
std::string WideToAnsi(const std::wstring& text);
std::string WideToAnsi(const wchar_t* text);

// Raises EOleException with the error object's description when hr fails:
// a call from one of our objects into another keeps the callee's message.
void OleCheck(HRESULT hr);

}  // namespace vcl
