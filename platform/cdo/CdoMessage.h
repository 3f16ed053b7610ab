// CDO.Message: header texts, a plain or HTML body and attachments, written
// as MIME text through an ADO stream; loads a message back from a stream
// through its data source.
#pragma once
#include "DispatchObject.h"
#include "MimeComposer.h"

namespace cdo {

// {CD000001-8B95-11D1-82DB-00C04FB1625D}
static const CLSID CLSID_CdoMessage = {0xCD000001, 0x8B95, 0x11D1, {0x82, 0xDB, 0x00, 0xC0, 0x4F, 0xB1, 0x62, 0x5D}};

class CdoMessage : public DispatchObject {
 public:
  CdoMessage();
  // Replaces the message by the MIME text; false when it does not begin with a header field.
  bool LoadFromMime(const std::string& mime);
  // An attachment added so far (null past the end), and its new name (and the type that goes with it).
  const ComposedAttachment* AttachmentAt(size_t index) const;
  bool RenameAttachment(size_t index, const std::wstring& name);
  // The Date field as given (empty: none); without one the message is dated when written.
  void SetDateField(const std::string& value);

 protected:
  HRESULT InvokeMember(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result) override;

 private:
  HRESULT TextProperty(std::wstring& field, WORD flags, DISPPARAMS* params, VARIANT* result);
  HRESULT AddAttachment(DISPPARAMS* params, VARIANT* result);
  HRESULT GetStream(VARIANT* result);
  std::string CurrentMime();

  ComposedMessage m_message;
  std::string m_loadedMime;  // the text as loaded, written back unchanged until something is set
  bool m_changedSinceLoad = true;
  std::string m_dateField;
  bool m_dateSet = false;
};

}  // namespace cdo
