// The trash and the address books.
#include "GwInterfaceIds.h"
#include "GwObjects.h"

namespace {

// One deleted item as a COM object. It copies the store's record, but the copy shares the same
// parsed Item, because that record holds it by shared_ptr. It also keeps the mailbox handle, since
// the folder is stored only as an id and has to be looked up in the mailbox at call time.
class TrashEntry : public GwObject {
 public:
  TrashEntry(MailboxPtr box, gwstore::TrashEntry entry, std::wstring key)
      : GwObject(L"TrashEntry", std::move(key)), m_box(std::move(box)), m_e(std::move(entry)) {}

 protected:
  const GwMember* Members(size_t& count) const override {
    // The table is static because a pointer to it leaves the function; a plain local array would
    // be gone when the caller reads it.
    static const GwMember m[] = {{L"Message", 1}, {L"Folder", 2}};
    return MemberTable(m, count);
  }
  bool HasInterface(REFIID iid) const override { return iid == IID_IGWTrashEntry; }
  // The unnamed WORD holds the invocation flags. They are not looked at here, so the id alone
  // selects the member.
  HRESULT Call(DISPID id, WORD, const GwArgs&, VARIANT* r, EXCEPINFO* e) override {
    if (id == 1) {
      GwObject* m = NewMessage(m_box, m_e.m_item);
      if (!m) return Fail(e, L"The deleted item cannot be read");
      return RetObject(r, m);
    }
    if (id == 2) {
      // The folder is looked up anew at each call. An id that matches no folder is not an error
      // here: RetObject receives a null pointer, whereas an unreadable message above ends in Fail.
      gwstore::Folder* f = m_box->FindFolder(m_e.m_folderId);
      return RetObject(r, f ? NewFolder(m_box, f) : nullptr);
    }
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  MailboxPtr m_box;
  gwstore::TrashEntry m_e;
};

// A live view of the mailbox's trash: size and elements are read from m_trash at each call, with
// no copy kept here.
class TrashEntries : public GwCollection {
 public:
  explicit TrashEntries(MailboxPtr box) : GwCollection(L"TrashEntries", L""), m_box(std::move(box)) {}

 protected:
  bool HasInterface(REFIID iid) const override { return iid == IID_IGWTrashEntries; }
  long Size() override { return (long)m_box->m_trash.size(); }
  // Positions count from 1 and the vector from 0, so item 1 is m_trash[0]. There is no range check
  // here, so i must lie between 1 and Size(). The position also becomes the entry's key: the third
  // entry gets the key "3".
  GwObject* At(long i) override { return new TrashEntry(m_box, m_box->m_trash[i - 1], std::to_wstring(i)); }

 private:
  MailboxPtr m_box;
};

class Trash : public GwObject {
 public:
  explicit Trash(MailboxPtr box) : GwObject(L"Trash", L""), m_box(std::move(box)) {}

 protected:
  const GwMember* Members(size_t& count) const override {
    static const GwMember m[] = {{L"Name", 1}, {L"TrashEntries", 2}, {L"Refresh", 3}};
    return MemberTable(m, count);
  }
  bool HasInterface(REFIID iid) const override { return iid == IID_IGWTrash; }
  HRESULT Call(DISPID id, WORD, const GwArgs&, VARIANT* r, EXCEPINFO*) override {
    switch (id) {
      case 1: return RetString(r, m_box->m_trashName);
      case 2: return RetObject(r, new TrashEntries(m_box));
      // Refresh succeeds without doing anything and leaves the result untouched. TrashEntries
      // reads the mailbox's vector directly, so there is no cached list to renew.
      case 3: return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  MailboxPtr m_box;
};

// One name and value pair of an address book entry. It holds its own copy of the pair, so it does
// not depend on the entry's vector staying unchanged. Its id is the field's 1-based position in
// that vector.
class Field : public GwObject {
 public:
  // The base class is initialised before the members, so f.first is read before f is moved from.
  // The other constructors below that take a name from their argument rely on the same order.
  Field(std::pair<std::wstring, std::wstring> f, long id)
      : GwObject(L"Field", f.first), m_f(std::move(f)), m_id(id) {}

 protected:
  const GwMember* Members(size_t& count) const override {
    // As documented, a field has no type of its own: that is its definition's.
    static const GwMember m[] = {{L"Value", DISPID_VALUE}, {L"Name", 1}, {L"FieldID", 2}};
    return MemberTable(m, count);
  }
  bool HasInterface(REFIID iid) const override { return iid == IID_IGWField; }
  HRESULT Call(DISPID id, WORD, const GwArgs&, VARIANT* r, EXCEPINFO*) override {
    switch (id) {
      case DISPID_VALUE: return RetString(r, m_f.second);
      case 1: return RetString(r, m_f.first);
      case 2: return RetLong(r, m_id);
    }
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  std::pair<std::wstring, std::wstring> m_f;
  long m_id;
};

class Fields : public GwCollection {
 public:
  explicit Fields(std::shared_ptr<gwstore::Entry> entry)
      : GwCollection(L"Fields", entry->m_name), m_entry(std::move(entry)) {}

 protected:
  bool HasInterface(REFIID iid) const override { return iid == IID_IGWFields; }
  long Size() override { return (long)m_entry->m_fields.size(); }
  GwObject* At(long i) override { return new Field(m_entry->m_fields[i - 1], i); }
  // An exact, case-sensitive search in which the first of several equal names wins. The id is i +
  // 1, so that a field found by name has the same id as through At: the one at index 2 gets id 3
  // either way. An unknown name gives null.
  GwObject* ByKey(const std::wstring& key) override {
    for (size_t i = 0; i < m_entry->m_fields.size(); ++i)
      if (m_entry->m_fields[i].first == key) return new Field(m_entry->m_fields[i], (long)i + 1);
    return nullptr;
  }

 private:
  std::shared_ptr<gwstore::Entry> m_entry;
};

class Entry;

// The members of a group entry. This class and Entry create each other, so At is only declared
// here and is defined once Entry is a complete type.
class GroupMembers : public GwCollection {
 public:
  explicit GroupMembers(std::shared_ptr<gwstore::Entry> group)
      : GwCollection(L"GroupMembers", group->m_name), m_group(std::move(group)) {}

 protected:
  bool HasInterface(REFIID iid) const override { return iid == IID_IGWGroup; }
  long Size() override { return (long)m_group->m_members.size(); }
  GwObject* At(long i) override;

 private:
  std::shared_ptr<gwstore::Entry> m_group;
};

// A person or a group from an address book. The same class serves as a book's entry and as a
// group's member, which is why HasInterface accepts several identities.
class Entry : public GwObject {
 public:
  explicit Entry(std::shared_ptr<gwstore::Entry> e) : GwObject(L"AddressBookEntry", e->m_name), m_e(std::move(e)) {}

 protected:
  // The ids start at 1 because 0 is DISPID_VALUE, which is used here for the default member,
  // EmailAddress.
  enum { kName = 1, kType, kKind, kFields, kMembers };
  const GwMember* Members(size_t& count) const override {
    static const GwMember m[] = {{L"EmailAddress", DISPID_VALUE}, {L"DisplayName", kName},
                                 {L"EmailType", kType},           {L"ObjType", kKind},
                                 {L"Fields", kFields},            {L"GroupMembers", kMembers}};
    return MemberTable(m, count);
  }
  bool HasInterface(REFIID iid) const override {
    return iid == IID_IGWAddressBookEntry || iid == IID_IGWGroupMember || iid == IID_IGWAddress;
  }
  HRESULT Call(DISPID id, WORD, const GwArgs&, VARIANT* r, EXCEPINFO* e) override {
    switch (id) {
      case DISPID_VALUE: return RetString(r, m_e->m_email);
      case kName: return RetString(r, m_e->m_name);
      case kType: return RetString(r, m_e->m_emailType);
      case kKind: return RetLong(r, m_e->m_kind);
      case kFields:
        // Kind 4 is a group. Fields and GroupMembers exclude each other: a group fails the first,
        // and an entry of another kind, such as a user with kind 1, fails the second.
        if (m_e->m_kind == 4) return Fail(e, L"A group has no fields");
        return RetObject(r, new Fields(m_e));
      case kMembers:
        if (m_e->m_kind != 4) return Fail(e, L"Not a group");
        return RetObject(r, new GroupMembers(m_e));
    }
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  std::shared_ptr<gwstore::Entry> m_e;
};

// A member can itself be a group, in which case the Entry made here offers its own GroupMembers in
// turn.
GwObject* GroupMembers::At(long i) { return new Entry(m_group->m_members[i - 1]); }

class Entries : public GwCollection {
 public:
  explicit Entries(std::shared_ptr<gwstore::AddressBook> book)
      : GwCollection(L"AddressBookEntries", book->m_name), m_book(std::move(book)) {}

 protected:
  bool HasInterface(REFIID iid) const override { return iid == IID_IGWAddressBookEntries; }
  long Size() override { return (long)m_book->m_entries.size(); }
  GwObject* At(long i) override { return new Entry(m_book->m_entries[i - 1]); }

 private:
  std::shared_ptr<gwstore::AddressBook> m_book;
};

// One address book of the mailbox. It shares ownership of the store's book and passes that share
// on to Entries, so a list of entries can outlive this object.
class AddressBook : public GwObject {
 public:
  AddressBook(MailboxPtr box, std::shared_ptr<gwstore::AddressBook> book)
      : GwObject(L"AddressBook", book->m_name), m_box(std::move(box)), m_book(std::move(book)) {}

 protected:
  const GwMember* Members(size_t& count) const override {
    static const GwMember m[] = {{L"Name", 1},    {L"AddressBookEntries", 2}, {L"Default", 3},
                                 {L"ObjType", 4}, {L"Refresh", 5},            {L"Shared", 6}};
    return MemberTable(m, count);
  }
  bool HasInterface(REFIID iid) const override { return iid == IID_IGWCAddressBook; }
  HRESULT Call(DISPID id, WORD, const GwArgs&, VARIANT* r, EXCEPINFO*) override {
    switch (id) {
      case 1: return RetString(r, m_book->m_name);
      case 2: return RetObject(r, new Entries(m_book));
      case 3: return RetBool(r, m_book->m_default);
      case 4: return RetLong(r, m_book->m_type);
      case 5: return S_OK;
      // The store's book has no shared flag, so the answer is a constant false.
      case 6: return RetBool(r, false);
    }
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  MailboxPtr m_box;
  std::shared_ptr<gwstore::AddressBook> m_book;
};

class AddressBooks : public GwCollection {
 public:
  explicit AddressBooks(MailboxPtr box) : GwCollection(L"AddressBooks", L""), m_box(std::move(box)) {}

 protected:
  bool HasInterface(REFIID iid) const override { return iid == IID_IGWAddressBooks; }
  long Size() override { return (long)m_box->m_books.size(); }
  GwObject* At(long i) override { return NewAddressBook(m_box, m_box->m_books[i - 1]); }
  // Compares names exactly, case included. With two books of the same name the first one is
  // returned, and the second can be reached only by position.
  GwObject* ByKey(const std::wstring& key) override {
    for (auto& b : m_box->m_books)
      if (b->m_name == key) return NewAddressBook(m_box, b);
    return nullptr;
  }

 private:
  MailboxPtr m_box;
};

}  // namespace

// The classes above are local to this file, so these functions are the way for other code to
// create them. Each call makes a new object and hands it to the caller.
GwObject* NewTrash(MailboxPtr box) { return new Trash(std::move(box)); }
GwObject* NewAddressBooks(MailboxPtr box) { return new AddressBooks(std::move(box)); }
GwObject* NewAddressBook(MailboxPtr box, std::shared_ptr<gwstore::AddressBook> book) {
  return new AddressBook(std::move(box), std::move(book));
}
