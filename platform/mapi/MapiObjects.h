// The MAPI objects of the profile store: a table of rows held in memory,
// a profile section over a registry key, and the three administration
// objects (profiles, message services of a profile, providers of a service).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "MapiHeaders.h"
#include "MapiStore.h"

namespace mapi {

// Reference counting and QueryInterface for one MAPI interface.
template <class Intf>
class UnknownImpl : public Intf {
 public:
  explicit UnknownImpl(const IID& iid) : m_iid(iid) {}
  virtual ~UnknownImpl() = default;
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, m_iid) && !AnswersAlso(iid)) return E_NOINTERFACE;
    *out = static_cast<Intf*>(this);
    this->AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_ref)); }
  STDMETHODIMP_(ULONG) Release() override {
    long n = InterlockedDecrement(&m_ref);
    if (n == 0) delete this;
    return static_cast<ULONG>(n);
  }
  STDMETHODIMP GetLastError(HRESULT, ULONG, LPMAPIERROR* error) override {
    if (error) *error = nullptr;
    return MAPI_E_NO_SUPPORT;
  }

 protected:
  virtual bool AnswersAlso(REFIID) { return false; }

 private:
  long m_ref = 1;
  IID m_iid;
};

// A row is the full set of a record's properties; a table shows the
// columns set on it, with a PT_ERROR value where a row lacks a property.
struct TableRow {
  std::vector<SPropValue> values;  // blocks owned by `holder`
  std::shared_ptr<void> holder;
};

IMAPITable* NewTable(std::vector<ULONG> columns, std::vector<TableRow> rows);

// A row built from every listed property of a section.
TableRow RowFromSection(const Section& section, const std::vector<ULONG>& tags);
TableRow RowFromValues(const std::vector<SPropValue>& values);

IProfSect* NewProfSect(const std::string& profile, const Uid& uid, bool writable);

IProfAdmin* NewProfAdmin();
IMsgServiceAdmin* NewServiceAdmin(const std::string& profile);
IProviderAdmin* NewProviderAdmin(const std::string& profile, const Uid& serviceUid);

// Text of a MAPI string argument: ANSI, or wide with MAPI_UNICODE.
std::string ArgText(const void* text, ULONG flags);

// The value a section was asked to open with: E_ACCESSDENIED for a
// provider's own section opened for writing without MAPI_FORCE_ACCESS, as
// MAPI guards the sections that belong to a provider.
HRESULT OpenSectionFor(const std::string& profile, const MAPIUID* uid, ULONG flags, LPPROFSECT* out);

}  // namespace mapi
