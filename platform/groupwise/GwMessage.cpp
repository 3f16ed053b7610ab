// Messages of every kind and what hangs off them: formatted text, addresses,
// recipients, attachments and referenced documents.
#include "GwInterfaceIds.h"
#include "GwObjects.h"
#include "GwSteering.h"

namespace {

// A copy that keeps the source's attributes and times, as CopyFileW does, without its look at
// a target already there (under Wine an open and a close more for every saved file).
HRESULT CopyFileTo(const std::wstring& from, const std::wstring& to) {
  // An empty path gets the same error as a missing file, so that callers need one test for both.
  if (from.empty()) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  // Others may only read the source meanwhile. Copying a file onto itself therefore fails when the
  // target is opened for writing, before anything is changed or deleted.
  HANDLE source = CreateFileW(from.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (source == INVALID_HANDLE_VALUE) return HRESULT_FROM_WIN32(GetLastError());
  // The basic information only: the full one asks the volume for its serial number as well.
  FILE_BASIC_INFO info = {};
  if (!GetFileInformationByHandleEx(source, FileBasicInfo, &info, sizeof info)) {
    DWORD why = GetLastError();
    CloseHandle(source);
    return HRESULT_FROM_WIN32(why);
  }
  // A read-only copy could not be opened for writing when the same name is saved again. If no
  // other attribute remains, the value is 0 and FILE_ATTRIBUTE_NORMAL is used below.
  DWORD attributes = info.FileAttributes & ~(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY);
  // A file already there is written over and cut to the copy's length rather than emptied
  // first: file systems that guard a rewritten file flush an emptied one to disk when it is
  // closed, and a client saves the same body file name for item after item.
  HANDLE target = CreateFileW(to.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              attributes ? attributes : FILE_ATTRIBUTE_NORMAL, nullptr);
  if (target == INVALID_HANDLE_VALUE) {
    DWORD why = GetLastError();
    CloseHandle(source);
    return HRESULT_FROM_WIN32(why);
  }
  // The old length decides whether a tail must be cut off later. From here on why holds the first
  // error, and ERROR_SUCCESS lets the next step run.
  LARGE_INTEGER before = {};
  DWORD why = GetFileSizeEx(target, &before) ? ERROR_SUCCESS : GetLastError();
  LONGLONG copied = 0;
  char buffer[65536];
  while (why == ERROR_SUCCESS) {
    DWORD got = 0, put = 0;
    if (!ReadFile(source, buffer, sizeof buffer, &got, nullptr)) {
      why = GetLastError();
      break;
    }
    // A successful read of no bytes is the end of the file.
    if (got == 0) break;
    if (!WriteFile(target, buffer, got, &put, nullptr) || put != got) {
      // A short write need not set an error code. The fallback keeps why from staying at
      // ERROR_SUCCESS, which would pass for a complete copy.
      why = GetLastError() ? GetLastError() : ERROR_WRITE_FAULT;
      break;
    }
    copied += got;
  }
  // Over an old file of 10000 bytes a copy of 4000 leaves 6000 old bytes behind, which are cut off
  // here. If the old file was shorter or new, there is nothing to cut.
  if (why == ERROR_SUCCESS && before.QuadPart > copied) {
    FILE_END_OF_FILE_INFO end = {};
    end.EndOfFile.QuadPart = copied;
    if (!SetFileInformationByHandle(target, FileEndOfFileInfo, &end, sizeof end)) why = GetLastError();
  }
  info.ChangeTime.QuadPart = 0;  // not settable: left as the copy made it
  info.FileAttributes = 0;        // kept as created
  // The times are set after the last write, since writing would change them again. A failure here
  // counts as a failed copy.
  if (why == ERROR_SUCCESS && !SetFileInformationByHandle(target, FileBasicInfo, &info, sizeof info))
    why = GetLastError();
  CloseHandle(source);
  // Closing can report an error too, but it must not replace an earlier one. The target has to be
  // closed before it can be deleted below, as it was opened without sharing.
  if (!CloseHandle(target) && why == ERROR_SUCCESS) why = GetLastError();
  if (why == ERROR_SUCCESS) return S_OK;
  // No half-written file is left to pass for the saved one.
  DeleteFileW(to.c_str());
  return HRESULT_FROM_WIN32(why);
}

// Holds its own copy of a text. PlainText is the default member (DISPID_VALUE), so a script that
// uses the object as a value gets the text.
class FormattedText : public GwObject {
 public:
  explicit FormattedText(std::wstring text) : GwObject(L"FormattedText", L""), m_text(std::move(text)) {}

 protected:
  const GwMember* Members(size_t& count) const override {
    static const GwMember m[] = {{L"PlainText", DISPID_VALUE}, {L"RTF", 1}, {L"Unicode", 2}};
    return MemberTable(m, count);
  }
  bool HasInterface(REFIID iid) const override { return iid == IID_IGWFormattedText; }
  HRESULT Call(DISPID id, WORD, const GwArgs&, VARIANT* r, EXCEPINFO*) override {
    // PlainText and Unicode give the same string.
    if (id == DISPID_VALUE || id == 2) return RetString(r, m_text);
    if (id == 1) return RetString(r, L"{\\rtf1 " + m_text + L"}");
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  std::wstring m_text;
};

// A self-contained address: it holds copies of its strings and no link to the message or recipient
// it came from. The e-mail address serves both as key and as default member.
class Address : public GwObject {
 public:
  // Base classes are initialized before members, so the base copies email before the member
  // initializer moves it away.
  Address(std::wstring name, std::wstring email, std::wstring type, long objType)
      : GwObject(L"Address", email), m_name(std::move(name)), m_email(std::move(email)), m_type(std::move(type)),
        m_objType(objType) {}

 protected:
  const GwMember* Members(size_t& count) const override {
    static const GwMember m[] = {
        {L"EmailAddress", DISPID_VALUE}, {L"DisplayName", 1}, {L"EmailType", 2}, {L"ObjType", 3}};
    return MemberTable(m, count);
  }
  bool HasInterface(REFIID iid) const override { return iid == IID_IGWAddress; }
  HRESULT Call(DISPID id, WORD, const GwArgs&, VARIANT* r, EXCEPINFO*) override {
    switch (id) {
      case DISPID_VALUE: return RetString(r, m_email);
      case 1: return RetString(r, m_name);
      case 2: return RetString(r, m_type);
      case 3: return RetLong(r, m_objType);
    }
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  std::wstring m_name, m_email, m_type;
  long m_objType;
};

// A copy of one stored recipient. Changes to the item after the object was made do not reach it.
class Recipient : public GwObject {
 public:
  explicit Recipient(gwstore::Recipient rec) : GwObject(L"Recipient", rec.m_email), m_r(std::move(rec)) {}

 protected:
  const GwMember* Members(size_t& count) const override {
    static const GwMember m[] = {{L"EmailAddress", DISPID_VALUE}, {L"DisplayName", 1}, {L"EmailType", 2},
                                 {L"TargetType", 3},              {L"Address", 4},     {L"Resolved", 5}};
    return MemberTable(m, count);
  }
  bool HasInterface(REFIID iid) const override { return iid == IID_IGWRecipient; }
  HRESULT Call(DISPID id, WORD, const GwArgs&, VARIANT* r, EXCEPINFO*) override {
    // The address type is not stored but derived: with an @ in the address it is SMTP, otherwise
    // NGW.
    std::wstring type = m_r.m_email.find(L'@') != std::wstring::npos ? L"SMTP" : L"NGW";
    switch (id) {
      case DISPID_VALUE: return RetString(r, m_r.m_email);
      // Without a display name the address is shown in its place. The Address object below gets
      // the display name as stored, even if empty.
      case 1: return RetString(r, m_r.m_displayName.empty() ? m_r.m_email : m_r.m_displayName);
      case 2: return RetString(r, type);
      case 3: return RetLong(r, m_r.m_targetType);
      case 4:
        // Without an e-mail address there is no Address object, and Resolved answers 0 to match.
        if (m_r.m_email.empty()) return RetObject(r, nullptr);
        return RetObject(r, NewAddress(m_r.m_displayName, m_r.m_email, type, 1));
      case 5: return RetLong(r, m_r.m_email.empty() ? 0 : 1);
    }
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  gwstore::Recipient m_r;
};

class Recipients : public GwCollection {
 public:
  // The base reads the item's id before the member initializer takes the pointer over; the same
  // order is relied on in the other classes here that move their item.
  Recipients(std::shared_ptr<gwstore::Item> item) : GwCollection(L"Recipients", item->m_id), m_item(std::move(item)) {}

 protected:
  bool HasInterface(REFIID iid) const override { return iid == IID_IGWRecipients; }
  long Size() override { return (long)m_item->m_recipients.size(); }
  // Positions count from 1. The shared pointer keeps the item alive for as long as a script holds
  // the collection.
  GwObject* At(long i) override { return new Recipient(m_item->m_recipients[i - 1]); }

 private:
  std::shared_ptr<gwstore::Item> m_item;
};

// One attachment, either a file on disk or an attached message; m_isMessage decides which members
// apply. It works on a copy of the stored record, while the content stays in the file at m_path.
class Attachment : public GwObject {
 public:
  Attachment(MailboxPtr box, const gwstore::Attachment& a, std::wstring key)
      : GwObject(L"Attachment", std::move(key)), m_box(std::move(box)), m_a(a) {}

 protected:
  // These numbers are the dispatch ids. A new member needs an entry here, one in the table below
  // and a case in Call.
  enum { kType = 1, kFileName, kDisplayName, kMessage, kSize, kContentType, kContentId, kHidden, kSave };
  const GwMember* Members(size_t& count) const override {
    static const GwMember m[] = {{L"ObjType", kType},         {L"FileName", kFileName}, {L"DisplayName", kDisplayName},
                                 {L"Message", kMessage},      {L"AttachmentSize", kSize},
                                 {L"ContentType", kContentType}, {L"ContentId", kContentId},
                                 {L"Hidden", kHidden},        {L"Save", kSave}};
    return MemberTable(m, count);
  }
  bool HasInterface(REFIID iid) const override { return iid == IID_IGWAttachment; }
  HRESULT Call(DISPID id, WORD, const GwArgs& args, VARIANT* r, EXCEPINFO* e) override {
    switch (id) {
      case kType: return RetLong(r, m_a.m_isMessage ? 2 : 1);
      // An attached message has no file name, but DisplayName still gives its name.
      case kFileName: return RetString(r, m_a.m_isMessage ? std::wstring() : m_a.m_name);
      case kDisplayName: return RetString(r, m_a.m_name);
      case kMessage:
        if (!m_a.m_isMessage) return Fail(e, L"Not an attached message");
        return RetObject(r, NewMessage(m_box, m_a.m_message));
      // The size is asked of the file system on each call. An attached message or a file that is
      // not there gives 0 rather than an error.
      case kSize: {
        WIN32_FILE_ATTRIBUTE_DATA data;
        long size = 0;
        if (!m_a.m_isMessage && GetFileAttributesExW(m_a.m_path.c_str(), GetFileExInfoStandard, &data))
          size = (long)data.nFileSizeLow;
        return RetLong(r, size);
      }
      case kContentType: return RetString(r, m_a.m_contentType);
      case kContentId: return RetString(r, L"");
      case kHidden: return RetBool(r, m_a.m_hidden);
      case kSave: {
        std::wstring path;
        // A missing path argument is refused before anything is logged.
        if (!args.String(0, path)) return DISP_E_PARAMNOTFOUND;
        // Logged before the attempt, so failed saves appear in the log as well.
        gwsteer::Log(L"Save\t" + m_a.m_name + L"\t" + path);
        if (m_a.m_isMessage) return Fail(e, L"An attached message cannot be saved");
        // A record without a path comes back as ERROR_FILE_NOT_FOUND and is reported like a file
        // that has gone missing.
        HRESULT copied = CopyFileTo(m_a.m_path, path);
        if (copied == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) || copied == HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND))
          return Fail(e, L"The file " + m_a.m_path + L" of the attachment is missing");
        if (FAILED(copied)) return Fail(e, L"Could not save to " + path);
        return S_OK;
      }
    }
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  MailboxPtr m_box;
  gwstore::Attachment m_a;
};

class Attachments : public GwCollection {
 public:
  Attachments(MailboxPtr box, std::shared_ptr<gwstore::Item> item)
      : GwCollection(L"Attachments", item->m_id), m_box(std::move(box)), m_item(std::move(item)) {}

 protected:
  bool HasInterface(REFIID iid) const override { return iid == IID_IGWAttachments; }
  long Size() override { return (long)m_item->m_attachments.size(); }
  GwObject* At(long i) override {
    // The key is the item's id with the position, so the third attachment's ends in "#3". It
    // depends on the order and changes if an earlier attachment is removed.
    return new Attachment(m_box, m_item->m_attachments[i - 1], m_item->m_id + L"#" + std::to_wstring(i));
  }

 private:
  MailboxPtr m_box;
  std::shared_ptr<gwstore::Item> m_item;
};

// Declared ahead because versions and documents lead to each other: a version returns its
// document, and the class for that follows below.
GwObject* NewDocument(std::shared_ptr<gwstore::Item> item);

// A version of a referenced document: its content is written out by CopyOut.
class DocumentVersion : public GwObject {
 public:
  // The number counts from 1 and is also the end of the key.
  DocumentVersion(std::shared_ptr<gwstore::Item> item, long number)
      : GwObject(L"DocumentVersion", item->m_id + L"#" + std::to_wstring(number)), m_item(std::move(item)),
        m_number(number) {}

 protected:
  enum { kOriginal = 1, kDescription, kCopyOut, kDocument, kCreated };
  const GwMember* Members(size_t& count) const override {
    static const GwMember m[] = {{L"OriginalFileType", kOriginal}, {L"Description", kDescription},
                                 {L"CopyOut", kCopyOut},           {L"Document", kDocument},
                                 {L"CreationDate", kCreated}};
    return MemberTable(m, count);
  }
  bool HasInterface(REFIID) const override { return false; }
  HRESULT Call(DISPID id, WORD, const GwArgs& args, VARIANT* r, EXCEPINFO* e) override {
    // Looked up before the member is known, so number must be between 1 and the count of versions
    // even for members that do not use the version.
    const gwstore::DocumentVersion& v = m_item->m_docVersions[m_number - 1];
    switch (id) {
      case kOriginal: return RetString(r, v.m_extension);
      case kDescription: return RetString(r, v.m_description);
      case kDocument: return RetObject(r, NewDocument(m_item));
      case kCreated: return RetDate(r, m_item->m_created);
      case kCopyOut: {
        std::wstring path;
        if (!args.String(0, path)) return DISP_E_PARAMNOTFOUND;
        gwsteer::Log(L"CopyOut\t" + m_key + L"\t" + path);
        if (FAILED(CopyFileTo(v.m_path, path))) return Fail(e, L"Could not copy the document version out");
        return S_OK;
      }
    }
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  std::shared_ptr<gwstore::Item> m_item;
  long m_number;
};

// The versions in stored order. Document takes the last one as the current version.
class DocumentVersions : public GwCollection {
 public:
  explicit DocumentVersions(std::shared_ptr<gwstore::Item> item)
      : GwCollection(L"DocumentVersions", item->m_id), m_item(std::move(item)) {}

 protected:
  bool HasInterface(REFIID) const override { return false; }
  long Size() override { return (long)m_item->m_docVersions.size(); }
  GwObject* At(long i) override { return new DocumentVersion(m_item, i); }

 private:
  std::shared_ptr<gwstore::Item> m_item;
};

// The referenced document: its extension, and Save, which writes it to a file
// (its versions write theirs with CopyOut).
class Document : public GwObject {
 public:
  explicit Document(std::shared_ptr<gwstore::Item> item) : GwObject(L"Document", item->m_id), m_item(std::move(item)) {}

 protected:
  enum { kNumber = 1, kSubject, kCurrent, kVersions, kCreated, kExtension, kSave };
  const GwMember* Members(size_t& count) const override {
    static const GwMember m[] = {{L"DocumentNumber", kNumber},   {L"Subject", kSubject},
                                 {L"CurrentVersion", kCurrent},  {L"DocumentVersions", kVersions},
                                 {L"CreationDate", kCreated},    {L"Extension", kExtension},
                                 {L"Save", kSave}};
    return MemberTable(m, count);
  }
  bool HasInterface(REFIID iid) const override { return iid == IID_IGWDocument; }
  HRESULT Call(DISPID id, WORD, const GwArgs& args, VARIANT* r, EXCEPINFO* e) override {
    switch (id) {
      case kNumber: return RetLong(r, m_item->m_docNumber);
      case kSubject: return RetString(r, m_item->m_docSubject);
      // The count doubles as the number of the last version. It is at least 1 here, because a
      // Document is reached only through a message or a version whose item has versions.
      case kCurrent: return RetObject(r, new DocumentVersion(m_item, (long)m_item->m_docVersions.size()));
      case kVersions: return RetObject(r, new DocumentVersions(m_item));
      case kCreated: return RetDate(r, m_item->m_created);
      case kExtension: return RetString(r, Own().m_extension);
      case kSave: {
        std::wstring path;
        if (!args.String(0, path)) return DISP_E_PARAMNOTFOUND;
        gwsteer::Log(L"SaveDocument\t" + m_key + L"\t" + path);
        // Own prefers the item's own document file, so Save may write other content than CopyOut
        // of the current version.
        if (Own().m_path.empty() || FAILED(CopyFileTo(Own().m_path, path)))
          return Fail(e, L"Could not save the document");
        return S_OK;
      }
    }
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  // The document's own file, else its current (last) version.
  gwstore::DocumentVersion Own() const {
    // With neither a file nor versions this yields an empty path, which Save refuses. The result
    // is returned by value since this case builds it on the spot.
    if (!m_item->m_docPath.empty() || m_item->m_docVersions.empty())
      return {m_item->m_docPath, m_item->m_docExtension, m_item->m_docSubject};
    return m_item->m_docVersions.back();
  }

  std::shared_ptr<gwstore::Item> m_item;
};

GwObject* NewDocument(std::shared_ptr<gwstore::Item> item) { return new Document(std::move(item)); }

// One class serves mail, appointments, tasks, document references and other kinds. It holds the
// stored item itself, not a copy, so objects made for the same item see each other's changes. The
// item must be parsed beforehand, which NewMessage sees to.
class Message : public GwObject {
 public:
  Message(MailboxPtr box, std::shared_ptr<gwstore::Item> item)
      : GwObject(L"Message", item->m_id), m_box(std::move(box)), m_item(std::move(item)) {}

 protected:
  enum {
    kClass = 1, kId, kCommonId, kBox, kCreated, kDelivered, kSubject, kBody, kFromText, kSender, kRecipients,
    kAttachments, kRead, kDeleted, kPriority, kStart, kEnd, kPlace, kAllDay, kDue, kAssigned, kCompleted,
    kCaller, kCompany, kPhone, kDocument, kDocVersion, kDocSize, kCompletedDate
  };
  // The names are the same for all kinds of message. Whether a member applies is decided in Call,
  // so a name can resolve and the call still fail.
  const GwMember* Members(size_t& count) const override {
    static const GwMember m[] = {
        {L"ClassName", kClass},       {L"MessageID", kId},          {L"CommonMessageID", kCommonId},
        {L"BoxType", kBox},           {L"CreationDate", kCreated},  {L"DeliveredDate", kDelivered},
        {L"Subject", kSubject},       {L"BodyText", kBody},         {L"FromText", kFromText},
        {L"Sender", kSender},         {L"Recipients", kRecipients}, {L"Attachments", kAttachments},
        {L"Read", kRead},             {L"Deleted", kDeleted},       {L"Priority", kPriority},
        {L"StartDate", kStart},       {L"EndDate", kEnd},           {L"Place", kPlace},
        {L"AllDay", kAllDay},         {L"DueDate", kDue},           {L"AssignedDate", kAssigned},
        {L"Completed", kCompleted},   {L"Caller", kCaller},         {L"Company", kCompany},
        {L"PhoneNumber", kPhone},     {L"Document", kDocument},     {L"DocumentVersion", kDocVersion},
        {L"DocumentSize", kDocSize},  {L"ChecklistCompletedDate", kCompletedDate}};
    return MemberTable(m, count);
  }
  bool HasInterface(REFIID iid) const override {
    if (iid == IID_IGWMessage) return true;
    // The document reference interface is offered only by items of that kind, so asking for it
    // tells a caller what it has.
    return iid == IID_IGWDocumentReference && IsKind(L"GW.MESSAGE.DOCUMENTREFERENCE");
  }
  bool Writable(DISPID id) const override { return id == kRead; }
  // Add-ons may append parts to a class name: the kind is a dotted prefix.
  bool IsKind(const wchar_t* kind) const {
    // The kind must end where the name ends or at a dot: GW.MESSAGE.TASK matches itself and
    // GW.MESSAGE.TASK.X but not GW.MESSAGE.TASKS. Reading name[n] is within bounds, because the
    // comparison fails for a shorter name.
    const std::wstring& name = m_item->m_className;
    size_t n = wcslen(kind);
    return name.compare(0, n, kind) == 0 && (name.size() == n || name[n] == L'.');
  }

  HRESULT Call(DISPID id, WORD flags, const GwArgs& args, VARIANT* r, EXCEPINFO* e) override {
    gwstore::Item& it = *m_item;
    // Two ways out: a break means that the member exists but not for this kind of item and ends in
    // the Fail below, while an unknown id gets DISP_E_MEMBERNOTFOUND.
    switch (id) {
      case kClass: return RetString(r, it.m_className);
      case kId: return RetString(r, it.m_id);
      // Without a common id the item's own id stands in, so the answer is empty only if both are.
      case kCommonId: return RetString(r, it.m_commonId.empty() ? it.m_id : it.m_commonId);
      case kBox: return RetLong(r, it.m_boxType);
      case kCreated: return RetDate(r, it.m_created);
      // A delivery time of 0 means none is stored; the creation time is given then.
      case kDelivered: return RetDate(r, it.m_delivered ? it.m_delivered : it.m_created);
      case kSubject: return RetObject(r, NewFormattedText(it.m_subject));
      case kBody: return RetObject(r, NewFormattedText(it.m_body));
      case kFromText: return RetString(r, it.m_fromText);
      case kSender:
        // A null object is returned only if both name and address are missing; one of them is
        // enough for an Address.
        if (it.m_senderName.empty() && it.m_senderEmail.empty()) return RetObject(r, nullptr);
        return RetObject(r, NewAddress(it.m_senderName, it.m_senderEmail,
                                       it.m_senderType.empty() ? L"SMTP" : it.m_senderType, 1));
      case kRecipients: return RetObject(r, new Recipients(m_item));
      case kAttachments: return RetObject(r, new Attachments(m_box, m_item));
      case kRead:
        // Read is the one member that Writable allows to be set; both forms of property put are
        // taken alike.
        if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
          const VARIANT* v = args.PutValue();
          if (!v) return DISP_E_PARAMNOTFOUND;
          VARIANT b;
          VariantInit(&b);
          // Converted into a local variant, so the caller's value stays as it was. Numbers and
          // texts that convert to a Boolean are accepted, others give a type mismatch. A VT_BOOL
          // result owns no memory and needs no clearing.
          if (FAILED(VariantChangeType(&b, const_cast<VARIANT*>(v), 0, VT_BOOL))) return DISP_E_TYPEMISMATCH;
          // Written to the shared item, so other Message objects for it answer with the new state.
          it.m_read = V_BOOL(&b) != VARIANT_FALSE;
          gwsteer::Log(L"PutRead\t" + it.m_id + (it.m_read ? L"\t1" : L"\t0"));
          return S_OK;
        }
        return RetBool(r, it.m_read);
      case kDeleted: return RetBool(r, false);
      case kPriority: return RetLong(r, it.m_priority);
      case kStart:
        // Appointments and tasks share m_start; for a task AssignedDate returns the same value.
        if (!IsKind(L"GW.MESSAGE.APPOINTMENT") && !IsKind(L"GW.MESSAGE.TASK")) break;
        return RetDate(r, it.m_start);
      case kEnd:
        if (!IsKind(L"GW.MESSAGE.APPOINTMENT")) break;
        return RetDate(r, it.m_end);
      case kPlace:
        if (!IsKind(L"GW.MESSAGE.APPOINTMENT")) break;
        return RetString(r, it.m_place);
      case kAllDay:
        if (!IsKind(L"GW.MESSAGE.APPOINTMENT")) break;
        return RetBool(r, it.m_allDay);
      case kDue:
        if (!IsKind(L"GW.MESSAGE.TASK")) break;
        return RetDate(r, it.m_due);
      case kAssigned:
        if (!IsKind(L"GW.MESSAGE.TASK")) break;
        return RetDate(r, it.m_start);
      case kCompleted:
        if (!IsKind(L"GW.MESSAGE.TASK")) break;
        return RetBool(r, it.m_completed);
      case kCompletedDate:
        // An open task, or a completed one without a date, fails here instead of answering with an
        // empty date.
        if (!IsKind(L"GW.MESSAGE.TASK") || !it.m_completed || !it.m_completedDate) break;
        return RetDate(r, it.m_completedDate);
      case kCaller: return RetString(r, it.m_caller);
      case kCompany: return RetString(r, it.m_company);
      case kPhone: return RetString(r, it.m_phone);
      case kDocument:
        // A reference without any version is refused; Document and DocumentVersion rely on at
        // least one being there.
        if (!IsKind(L"GW.MESSAGE.DOCUMENTREFERENCE") || it.m_docVersions.empty()) break;
        return RetObject(r, new Document(m_item));
      case kDocVersion:
        if (!IsKind(L"GW.MESSAGE.DOCUMENTREFERENCE") || it.m_docVersions.empty()) break;
        // m_docReferenced counts from 1 and names the version this message refers to, which need
        // not be the latest: 2 of 3 selects m_docVersions[1].
        return RetObject(r, new DocumentVersion(m_item, it.m_docReferenced));
      // Unlike the other document members this does not fail for other kinds: without versions, or
      // if the file cannot be queried, the size is 0.
      case kDocSize: {
        WIN32_FILE_ATTRIBUTE_DATA data;
        long size = 0;
        if (!it.m_docVersions.empty() &&
            GetFileAttributesExW(it.m_docVersions[it.m_docReferenced - 1].m_path.c_str(), GetFileExInfoStandard, &data))
          size = (long)data.nFileSizeLow;
        return RetLong(r, size);
      }
      default: return DISP_E_MEMBERNOTFOUND;
    }
    return Fail(e, L"This kind of item has no such member");
  }

 private:
  MailboxPtr m_box;
  std::shared_ptr<gwstore::Item> m_item;
};

// Something other than a message standing in a message collection (a
// shared-folder notice, say): it answers IDispatch but no GroupWise interface.
class StandInObject : public GwObject {
 public:
  StandInObject() : GwObject(L"Object", L"") {}

 protected:
  const GwMember* Members(size_t& count) const override {
    static const GwMember m[] = {{L"Name", 1}};
    return MemberTable(m, count);
  }
  bool HasInterface(REFIID) const override { return false; }
  HRESULT Call(DISPID id, WORD, const GwArgs&, VARIANT* r, EXCEPINFO*) override {
    if (id == 1) return RetString(r, L"Object");
    return DISP_E_MEMBERNOTFOUND;
  }
};

}  // namespace

GwObject* NewMessage(MailboxPtr box, std::shared_ptr<gwstore::Item> item) {
  if (!item || item->m_isObject || !gwstore::EnsureParsed(*item)) return nullptr;
  return new Message(std::move(box), std::move(item));
}

GwObject* NewStandInObject(MailboxPtr) { return new StandInObject(); }

GwObject* NewFormattedText(const std::wstring& text) { return new FormattedText(text); }

GwObject* NewAddress(const std::wstring& name, const std::wstring& email, const std::wstring& type, long objType) {
  return new Address(name, email, type, objType);
}
