/*
 * Gives callers MAPI's property interface over one profile section and decides who may open a
 * section for writing. OpenSectionFor checks the arguments, the profile and the provider guard,
 * then NewProfSect builds a ProfSect around an opened Section. Reads copy the values into a single
 * MAPI buffer chain that the caller frees. Writes go straight to the section and are refused if it
 * was opened for reading.
 */
#include <cstring>

#include "MapiMemory.h"
#include "MapiObjects.h"

namespace mapi {

namespace {

// One profile section. Changes are written through at once: MAPI's profile
// sections need no SaveChanges for a change to last.
class ProfSect : public UnknownImpl<IProfSect> {
 public:
  ProfSect(const std::string& profile, const Uid& uid, bool writable) : UnknownImpl(IID_IProfSect) {
    // A constructor cannot return an error, so the result is kept for NewProfSect, which must
    // check Status before handing the object out.
    m_status = m_section.Open(profile, uid, writable, writable);
  }
  HRESULT Status() const { return m_status; }

  STDMETHODIMP SaveChanges(ULONG) override { return S_OK; }

  // Returns one value per requested tag, in the order asked for, or all of the section's
  // properties if tags is null. Strings and binary data are linked to the returned array, so a
  // single MAPIFreeBuffer of it releases everything.
  STDMETHODIMP GetProps(LPSPropTagArray tags, ULONG, ULONG* count, LPSPropValue* out) override {
    if (!count || !out) return MAPI_E_INVALID_PARAMETER;
    *count = 0;
    *out = nullptr;
    std::vector<ULONG> wanted = tags ? std::vector<ULONG>(tags->aulPropTag, tags->aulPropTag + tags->cValues)
                                     : m_section.Tags();
    void* block = nullptr;
    // Room for at least one value, so that an empty section still gives the caller a real buffer
    // to free.
    SCODE sc = AllocateBuffer(static_cast<ULONG>(sizeof(SPropValue) * (wanted.empty() ? 1 : wanted.size())), &block);
    if (sc != S_OK) return sc;
    auto* values = static_cast<LPSPropValue>(block);
    bool missing = false;
    for (size_t i = 0; i < wanted.size(); ++i) {
      if (m_section.Get(wanted[i], values[i], block) != S_OK) {
        // Clears whatever the failed read left behind. The property keeps its place and its ID,
        // and just the type turns into PT_ERROR: asking for three tags of which the second is
        // missing still gives a count of 3.
        std::memset(&values[i], 0, sizeof(values[i]));
        values[i].ulPropTag = PROP_TAG(PT_ERROR, PROP_ID(wanted[i]));
        values[i].Value.err = MAPI_E_NOT_FOUND;
        missing = true;
      }
    }
    *count = static_cast<ULONG>(wanted.size());
    *out = values;
    // A warning and not a failure: the values are handed out and SUCCEEDED holds, so callers must
    // check each value for PT_ERROR.
    return missing ? MAPI_W_ERRORS_RETURNED : S_OK;
  }

  STDMETHODIMP GetPropList(ULONG, LPSPropTagArray* out) override {
    if (!out) return MAPI_E_INVALID_PARAMETER;
    std::vector<ULONG> tags = m_section.Tags();
    void* block = nullptr;
    SCODE sc = AllocateBuffer(static_cast<ULONG>(CbNewSPropTagArray(tags.size())), &block);
    if (sc != S_OK) return sc;
    auto* list = static_cast<LPSPropTagArray>(block);
    list->cValues = static_cast<ULONG>(tags.size());
    for (size_t i = 0; i < tags.size(); ++i) list->aulPropTag[i] = tags[i];
    *out = list;
    return S_OK;
  }

  STDMETHODIMP OpenProperty(ULONG, LPCIID, ULONG, ULONG, LPUNKNOWN*) override { return MAPI_E_NO_SUPPORT; }

  // Tries every value even after one fails, so those that can be stored are stored. Failures are
  // gathered with their index and reported through problems.
  STDMETHODIMP SetProps(ULONG count, LPSPropValue values, LPSPropProblemArray* problems) override {
    if (problems) *problems = nullptr;
    if (!values && count) return MAPI_E_INVALID_PARAMETER;
    if (!m_section.Writable()) return MAPI_E_NO_ACCESS;
    std::vector<std::pair<ULONG, SCODE>> failed;
    for (ULONG i = 0; i < count; ++i) {
      SCODE sc = m_section.Set(values[i]);
      if (sc != S_OK) failed.emplace_back(i, sc);
    }
    return ReportProblems(failed, values, problems);
  }

  STDMETHODIMP DeleteProps(LPSPropTagArray tags, LPSPropProblemArray* problems) override {
    if (problems) *problems = nullptr;
    if (!tags) return MAPI_E_INVALID_PARAMETER;
    if (!m_section.Writable()) return MAPI_E_NO_ACCESS;
    // Deleting a property that is not there is no error, as in MAPI.
    for (ULONG i = 0; i < tags->cValues; ++i) m_section.Delete(tags->aulPropTag[i]);
    return S_OK;
  }

  STDMETHODIMP CopyTo(ULONG, LPCIID, LPSPropTagArray, ULONG, LPMAPIPROGRESS, LPCIID, LPVOID, ULONG,
                      LPSPropProblemArray*) override {
    return MAPI_E_NO_SUPPORT;
  }
  STDMETHODIMP CopyProps(LPSPropTagArray, ULONG, LPMAPIPROGRESS, LPCIID, LPVOID, ULONG,
                         LPSPropProblemArray*) override {
    return MAPI_E_NO_SUPPORT;
  }
  STDMETHODIMP GetNamesFromIDs(LPSPropTagArray*, LPGUID, ULONG, ULONG*, LPMAPINAMEID**) override {
    return MAPI_E_NO_SUPPORT;
  }
  STDMETHODIMP GetIDsFromNames(ULONG, LPMAPINAMEID*, ULONG, LPSPropTagArray*) override { return MAPI_E_NO_SUPPORT; }

 protected:
  // IMAPIProp is the base of IProfSect, so the same pointer can serve both interfaces.
  bool AnswersAlso(REFIID iid) override { return IsEqualIID(iid, IID_IMAPIProp); }

 private:
  static HRESULT ReportProblems(const std::vector<std::pair<ULONG, SCODE>>& failed, LPSPropValue values,
                                LPSPropProblemArray* problems) {
    // A caller that passes no problems pointer has not asked for details of single properties and
    // gets S_OK.
    if (failed.empty() || !problems) return S_OK;
    void* block = nullptr;
    SCODE sc = AllocateBuffer(static_cast<ULONG>(CbNewSPropProblemArray(failed.size())), &block);
    if (sc != S_OK) return sc;
    auto* list = static_cast<LPSPropProblemArray>(block);
    list->cProblem = static_cast<ULONG>(failed.size());
    for (size_t i = 0; i < failed.size(); ++i) {
      // The index is the position in the caller's array: if the second of three values fails,
      // ulIndex is 1.
      list->aProblem[i].ulIndex = failed[i].first;
      list->aProblem[i].ulPropTag = values[failed[i].first].ulPropTag;
      list->aProblem[i].scode = failed[i].second;
    }
    *problems = list;
    return S_OK;
  }

  Section m_section;
  HRESULT m_status = S_OK;
};

bool IsProviderSection(const std::string& profile, const Uid& uid) {
  Section section;
  if (section.Open(profile, uid, false, false) != S_OK) return false;
  SPropValue* holder = nullptr;
  if (AllocateBuffer(sizeof(SPropValue), reinterpret_cast<void**>(&holder)) != S_OK) return false;
  bool provider = section.Get(PR_PROVIDER_UID, *holder, holder) == S_OK;
  FreeBuffer(holder);
  return provider;
}

}  // namespace

IProfSect* NewProfSect(const std::string& profile, const Uid& uid, bool writable) {
  auto* sect = new ProfSect(profile, uid, writable);
  if (sect->Status() != S_OK) {
    // Drops the reference the object was created with, which deletes it.
    sect->Release();
    return nullptr;
  }
  return sect;
}

HRESULT OpenSectionFor(const std::string& profile, const MAPIUID* uid, ULONG flags, LPPROFSECT* out) {
  if (!out) return MAPI_E_INVALID_PARAMETER;
  *out = nullptr;
  if (!uid) return MAPI_E_INVALID_PARAMETER;
  if (!ProfileExists(profile)) return MAPI_E_NOT_FOUND;
  Uid id = ToUid(*uid);
  const bool modify = (flags & MAPI_MODIFY) != 0;
  // Guards writing alone. MAPI_MODIFY on a provider's section is refused, MAPI_MODIFY with
  // MAPI_FORCE_ACCESS goes through, and opening for reading skips the check.
  if (modify && !(flags & MAPI_FORCE_ACCESS) && IsProviderSection(profile, id)) return MAPI_E_NO_ACCESS;
  // Opening for writing makes a section that does not exist yet, as MAPI does.
  IProfSect* sect = NewProfSect(profile, id, modify);
  // NewProfSect does not pass on why it failed, so the error is chosen by mode: a section that
  // cannot be opened for reading is reported as not found, and one that cannot be opened or made
  // for writing as no access.
  if (!sect) return modify ? MAPI_E_NO_ACCESS : MAPI_E_NOT_FOUND;
  *out = sect;
  return S_OK;
}

}  // namespace mapi
