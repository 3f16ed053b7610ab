// Folders, folder collections and message collections.
#include "GwInterfaceIds.h"
#include "GwObjects.h"

namespace {

// Automation view of one folder. The folder itself is a plain pointer into the tree and is not
// owned here; the mailbox pointer is handed on to the folders, messages and address books made
// from it.
class FolderObject : public GwObject {
 public:
  FolderObject(MailboxPtr box, gwstore::Folder* f) : GwObject(L"Folder", f->m_id), m_box(std::move(box)), m_f(f) {}

 protected:
  enum { kName = 1, kId, kType, kFolders, kAllFolders, kMessages, kBook, kDescription, kModified, kParent };
  const GwMember* Members(size_t& count) const override {
    static const GwMember m[] = {{L"Name", kName},         {L"FolderID", kId},
                                 {L"ObjType", kType},      {L"Folders", kFolders},
                                 {L"AllFolders", kAllFolders}, {L"Messages", kMessages},
                                 {L"ContactsAddressBook", kBook}, {L"Description", kDescription},
                                 {L"ModifiedDate", kModified}, {L"Parent", kParent}};
    return MemberTable(m, count);
  }
  bool HasInterface(REFIID iid) const override { return iid == IID_IGWFolder; }

  HRESULT Call(DISPID id, WORD, const GwArgs&, VARIANT* r, EXCEPINFO* e) override {
    switch (id) {
      case kName: return RetString(r, m_f->m_name);
      case kId: return RetString(r, m_f->m_id);
      case kType: return RetLong(r, m_f->m_type);
      case kFolders: {
        // Direct children only, collected afresh on each call. The new collection takes this
        // folder's id as its key.
        std::vector<gwstore::Folder*> kids;
        for (auto& c : m_f->m_children) kids.push_back(c.get());
        return RetObject(r, NewFolders(m_box, kids, m_f->m_id));
      }
      case kAllFolders: {
        std::vector<gwstore::Folder*> all;
        struct Walk {
          // Depth first, a folder before its own children, and without the starting folder.
          // Children A (holding A1) and B come out as A, A1, B.
          static void Run(gwstore::Folder* f, std::vector<gwstore::Folder*>& out) {
            for (auto& c : f->m_children) {
              out.push_back(c.get());
              Run(c.get(), out);
            }
          }
        };
        Walk::Run(m_f, all);
        // The star keeps this key apart from that of the Folders collection of the same folder.
        return RetObject(r, NewFolders(m_box, all, m_f->m_id + L"*"));
      }
      case kMessages:
        // Type 14 is the contacts folder: it offers an address book in place of messages, so
        // Messages and ContactsAddressBook refuse in opposite cases.
        if (m_f->m_type == 14) return Fail(e, L"A contacts folder has no messages");
        return RetObject(r, NewMessages(m_box, m_f));
      case kBook:
        if (m_f->m_type != 14) return Fail(e, L"Only a contacts folder has an address book");
        // The link between folder and book is the book's name; the first book that matches is
        // taken.
        for (auto& b : m_box->m_books)
          if (b->m_name == m_f->m_addressBook) return RetObject(r, NewAddressBook(m_box, b));
        return Fail(e, L"The contacts folder's address book is missing");
      case kDescription: return RetString(r, m_f->m_description);
      case kModified: return RetDate(r, 0);
      case kParent:
        // The topmost folder has no parent and answers with a null object rather than an error.
        if (!m_f->m_parent) return RetObject(r, nullptr);
        return RetObject(r, new FolderObject(m_box, m_f->m_parent));
    }
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  MailboxPtr m_box;
  gwstore::Folder* m_f;
};

// A fixed list of folders, taken when the collection is made. Folders added to the tree later do
// not show up in it.
class Folders : public GwCollection {
 public:
  Folders(MailboxPtr box, std::vector<gwstore::Folder*> list, std::wstring key)
      : GwCollection(L"Folders", std::move(key)), m_box(std::move(box)), m_list(std::move(list)) {}

 protected:
  bool HasInterface(REFIID iid) const override { return iid == IID_IGWFolders; }
  long Size() override { return (long)m_list.size(); }
  // Positions count from 1, so At(1) reads m_list[0]. The index is not checked here and must lie
  // between 1 and Size().
  GwObject* At(long i) override { return NewFolder(m_box, m_list[i - 1]); }
  GwObject* ByKey(const std::wstring& key) override {
    // The key is the FolderID, compared exactly; no match gives null.
    for (auto* f : m_list)
      if (f->m_id == key) return NewFolder(m_box, f);
    return nullptr;
  }

 private:
  MailboxPtr m_box;
  std::vector<gwstore::Folder*> m_list;
};

// Unlike Folders this reads the folder's own item list at each call, so count and positions follow
// changes to the folder.
class Messages : public GwCollection {
 public:
  Messages(MailboxPtr box, gwstore::Folder* f) : GwCollection(L"Messages", f->m_id), m_box(std::move(box)), m_f(f) {}

 protected:
  bool HasInterface(REFIID iid) const override { return iid == IID_IGWMessages; }
  long Size() override { return (long)m_f->m_items.size(); }
  GwObject* At(long i) override {
    auto& item = m_f->m_items[i - 1];
    if (item->m_isObject) return NewStandInObject(m_box);
    return NewMessage(m_box, item);
  }
  GwObject* ByKey(const std::wstring& key) override {
    for (auto& item : m_f->m_items)
      if (!item->m_isObject && gwstore::EnsureParsed(*item) && item->m_id == key) return NewMessage(m_box, item);
    return nullptr;
  }

 private:
  MailboxPtr m_box;
  gwstore::Folder* m_f;
};

}  // namespace

GwObject* NewFolder(MailboxPtr box, gwstore::Folder* folder) { return new FolderObject(std::move(box), folder); }

GwObject* NewFolders(MailboxPtr box, std::vector<gwstore::Folder*> folders, std::wstring key) {
  return new Folders(std::move(box), std::move(folders), std::move(key));
}

GwObject* NewMessages(MailboxPtr box, gwstore::Folder* folder) { return new Messages(std::move(box), folder); }
