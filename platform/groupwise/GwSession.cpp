// The session (Login/Logout) and the account objects.
#include "GwInterfaceIds.h"
#include "GwLoginSwitches.h"
#include "GwObjects.h"
#include "GwSteering.h"

namespace {

// Builds the text that Login logs for one argument. A missing one gives an empty string, which
// Login leaves out, while a passed empty string shows as a pair of quotes. Numbers carry their
// type, such as I2:5, and other types show only their type number: a by-reference BSTR becomes
// VT16392.
std::wstring DescribeArg(const GwArgs& args, UINT i) {
  const VARIANT* v = args.At(i);
  if (!v) return std::wstring();
  std::wstring s;
  if (V_VT(v) == VT_BSTR) return L"\"" + std::wstring(V_BSTR(v) ? V_BSTR(v) : L"") + L"\"";
  wchar_t buf[64];
  if (V_VT(v) == VT_I2) swprintf(buf, 64, L"I2:%d", (int)V_I2(v));
  else if (V_VT(v) == VT_I4) swprintf(buf, 64, L"I4:%ld", (long)V_I4(v));
  else if (V_VT(v) == VT_BOOL) swprintf(buf, 64, L"BOOL:%d", V_BOOL(v) ? 1 : 0);
  else swprintf(buf, 64, L"VT%d", (int)V_VT(v));
  return buf;
}

// Login turns its arguments into an account object. The session itself keeps only the last
// accepted command line and the last error; accounts share ownership of their data and can outlive
// it.
class Session : public GwObject {
 public:
  Session() : GwObject(L"Session", L"") {}
  ~Session() override { gwsteer::Log(L"SessionReleased"); }

 protected:
  // Ids start at 1 because DISPID_VALUE is 0 and belongs to Name, the default member.
  enum { kLogin = 1, kMultiLogin, kLogout, kCommandLine, kLoginError, kBuild, kMajor, kMinor };
  const GwMember* Members(size_t& count) const override {
    static const GwMember m[] = {{L"Login", kLogin},           {L"MultiLogin", kMultiLogin},
                                 {L"Logout", kLogout},         {L"CommandLine", kCommandLine},
                                 {L"LoginError", kLoginError}, {L"Name", DISPID_VALUE},
                                 {L"BuildNumber", kBuild},     {L"MajorVersion", kMajor},
                                 {L"MinorVersion", kMinor}};
    return MemberTable(m, count);
  }
  bool HasInterface(REFIID iid) const override { return iid == IID_IGWSession; }

  HRESULT Call(DISPID id, WORD, const GwArgs& args, VARIANT* r, EXCEPINFO* e) override {
    switch (id) {
      case kLogin:
      case kMultiLogin: return Login(args, r, e);
      // Forgets the command line only. LoginError stays, and accounts already handed out are not
      // touched.
      case kLogout:
        gwsteer::Log(L"Logout");
        m_commandLine.clear();
        return S_OK;
      case kCommandLine: return RetString(r, m_commandLine);
      case kLoginError: return RetString(r, m_loginError);
      case DISPID_VALUE: return RetString(r, L"GroupWise");
      case kBuild: return RetLong(r, 1);
      case kMajor: return RetLong(r, 18);
      case kMinor: return RetLong(r, 0);
    }
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  // Every refused login ends here, so that LoginError, the log and the client's exception carry
  // the same text. The command line of an earlier successful login is kept.
  HRESULT Refuse(EXCEPINFO* e, const std::wstring& why) {
    m_loginError = why;
    gwsteer::Log(L"LoginResult\tfailed\t" + why);
    return Fail(e, why);
  }

  // Finds the user by mailbox path if the command line gives one and otherwise by id, checks the
  // password, then loads the mailbox. The command line is stored and the error cleared only after
  // the last check has passed.
  HRESULT Login(const GwArgs& args, VARIANT* r, EXCEPINFO* e) {
    std::wstring line = L"Login";
    const wchar_t* labels[] = {L"user", L"cmd", L"password", L"prompt", L"reserved"};
    for (UINT i = 0; i < 5; ++i) {
      std::wstring d = DescribeArg(args, i);
      if (!d.empty()) line += L"\t" + std::wstring(labels[i]) + L"=" + d;
    }
    gwsteer::Log(line);

    std::wstring userArg, cmd, password;
    args.String(0, userArg);
    args.String(1, cmd);
    args.String(2, password);
    long prompt = 0;
    args.Long(3, prompt);
    // Consumed before the store is read, so an injected failure happens whatever state the store
    // is in.
    if (gwsteer::ConsumeLoginFailure()) return Refuse(e, L"Injected login failure");

    auto po = std::make_shared<gwstore::PostOffice>();
    std::wstring error;
    if (!gwstore::LoadPostOffice(gwsteer::StoreRoot(), *po, error)) return Refuse(e, error);

    std::wstring address, port, caching, remote, switchUser, direct;
    bool forcePrompt = false;
    // A switch given twice keeps its last value, and pr and ps share one variable. The test for @u
    // with "?" must precede the general one, or "?" would be taken for a user id.
    for (const auto& sw : ParseLoginSwitches(cmd)) {
      if (sw.first == L"ipa") address = sw.second;
      else if (sw.first == L"ipp") port = sw.second;
      else if (sw.first == L"pc") caching = sw.second;
      else if (sw.first == L"pr" || sw.first == L"ps") remote = sw.second;
      else if (sw.first == L"ph") direct = sw.second;
      else if (sw.first == L"@u" && sw.second == L"?") forcePrompt = true;
      else if (sw.first == L"@u" || sw.first == L"la") switchUser = sw.second;
      else gwsteer::Log(L"LoginSwitchIgnored\t/" + sw.first + L"\t" + sw.second);
    }

    const gwstore::User* user = nullptr;
    bool needPassword = true;
    // A path switch settles the user by itself: address, port, ph and switchUser are then not
    // looked at. If both kinds are given, pc wins over pr and ps.
    if (!caching.empty() || !remote.empty()) {
      const std::wstring& path = caching.empty() ? remote : caching;
      for (const auto& u : po->m_users)
        if (gwstore::SamePath(caching.empty() ? u.m_remotePath : u.m_cachingPath, path)) user = &u;
      if (!user) return Refuse(e, L"No mailbox at " + path);
      if (!userArg.empty() && !gwstore::EqualsNoCase(userArg, user->m_id))
        return Refuse(e, L"The mailbox at " + path + L" is not " + userArg + L"'s");
    } else {
      if (!address.empty() && !gwstore::EqualsNoCase(address, po->m_address))
        return Refuse(e, L"No post office agent at " + address);
      if (!port.empty() && port != po->m_port) return Refuse(e, L"No post office agent on port " + port);
      if (!direct.empty() && (po->m_path.empty() || !gwstore::SamePath(direct, po->m_path)))
        return Refuse(e, L"No post office at " + direct);
      // The user argument wins over @u and la.
      std::wstring id = userArg.empty() ? switchUser : userArg;
      // An address or ph without a user does not fall back to the default user and is refused
      // below.
      if (id.empty() && address.empty() && direct.empty()) {
        // Nothing names a user: the one signed in on this workstation, as the
        // Startup dialog would offer it.
        id = po->m_defaultUser;
        needPassword = false;
        if (id.empty()) return Refuse(e, L"No GroupWise user is signed in on this workstation");
      }
      if (id.empty()) return Refuse(e, L"No user id given");
      user = po->FindUser(id);
      if (!user) return Refuse(e, L"Unknown user " + id);
    }
    (void)forcePrompt;
    // The password is compared case-sensitively, and only if the user has one stored.
    if (needPassword && !user->m_password.empty() && password != user->m_password)
      return Refuse(e, password.empty() ? L"A password is required" : L"Wrong password");

    auto box = gwstore::LoadMailbox(*po, user->m_mailbox, false, error);
    if (!box) return Refuse(e, error);
    m_commandLine = cmd;
    m_loginError.clear();
    gwsteer::Log(L"LoginResult\tok\t" + user->m_id);
    return RetObject(r, NewAccount(po, box, user->m_id));
  }

  std::wstring m_commandLine, m_loginError;
};

// One opened mailbox, which may be an archive. Results are made by the factories, which get m_box
// along with any folder pointer, because the mailbox owns the folder and must stay alive as long
// as the result.
class Account : public GwObject {
 public:
  // The base is initialised first and copies userId as its key, so it must be moved into m_userId
  // only afterwards.
  Account(PostOfficePtr po, MailboxPtr box, std::wstring userId)
      : GwObject(L"Account", userId), m_po(std::move(po)), m_box(std::move(box)), m_userId(std::move(userId)) {}

 protected:
  enum {
    kRoot = 1, kAllFolders, kMailBox, kCalendar, kCabinet, kTrash, kBooks, kDefaultBook, kContactsBook,
    kOwner, kArchived, kProxied, kGetArchive, kGetMessage, kRefresh
  };
  const GwMember* Members(size_t& count) const override {
    static const GwMember m[] = {
        {L"RootFolder", kRoot},     {L"AllFolders", kAllFolders},           {L"MailBox", kMailBox},
        {L"Calendar", kCalendar},   {L"Cabinet", kCabinet},                 {L"Trash", kTrash},
        {L"AddressBooks", kBooks},  {L"DefaultAddressBook", kDefaultBook},  {L"ContactsAddressBook", kContactsBook},
        {L"Owner", kOwner},         {L"Archived", kArchived},               {L"Proxied", kProxied},
        {L"GetArchiveAccount", kGetArchive}, {L"GetMessage", kGetMessage}, {L"Refresh", kRefresh}};
    return MemberTable(m, count);
  }
  bool HasInterface(REFIID iid) const override { return iid == IID_IGWAccount; }

  // Returns the first folder of the type in AllFolders order, or null.
  gwstore::Folder* FolderOfType(long type) {
    std::vector<gwstore::Folder*> all;
    m_box->AllFolders(all);
    for (auto* f : all)
      if (f->m_type == type) return f;
    return nullptr;
  }

  // Without the null test RetObject would report success with a null object.
  HRESULT FolderResult(VARIANT* r, EXCEPINFO* e, gwstore::Folder* f) {
    if (!f) return Fail(e, L"The account has no such folder");
    return RetObject(r, NewFolder(m_box, f));
  }

  HRESULT Call(DISPID id, WORD, const GwArgs& args, VARIANT* r, EXCEPINFO* e) override {
    switch (id) {
      case kRoot: return FolderResult(r, e, m_box->m_root.get());
      case kAllFolders: {
        std::vector<gwstore::Folder*> all;
        m_box->AllFolders(all);
        return RetObject(r, NewFolders(m_box, all, L"*"));
      }
      case kMailBox: return FolderResult(r, e, FolderOfType(1));
      case kCalendar: return FolderResult(r, e, FolderOfType(6));
      case kCabinet: return FolderResult(r, e, FolderOfType(5));
      case kTrash:
        if (!m_box->m_hasTrash) return Fail(e, L"The account has no trash");
        return RetObject(r, NewTrash(m_box));
      case kBooks: return RetObject(r, NewAddressBooks(m_box));
      case kDefaultBook:
      case kContactsBook: {
        std::shared_ptr<gwstore::AddressBook> pick;
        // ContactsAddressBook takes the book named by the folder of type 14; without such a folder
        // it falls back to the default book, like DefaultAddressBook. If the folder exists but its
        // book does not, the call fails.
        gwstore::Folder* contacts = id == kContactsBook ? FolderOfType(14) : nullptr;
        for (auto& b : m_box->m_books) {
          if (contacts ? b->m_name == contacts->m_addressBook : b->m_default) pick = b;
          if (pick) break;
        }
        if (!pick) return Fail(e, L"No such address book");
        return RetObject(r, NewAddressBook(m_box, pick));
      }
      case kOwner: return RetObject(r, NewAddress(m_box->m_owner, m_box->m_email, L"NGW", 1));
      case kArchived: return RetBool(r, m_box->m_archived);
      case kProxied: return RetBool(r, false);
      case kGetArchive: return GetArchive(args, r, e);
      case kGetMessage: {
        std::wstring key;
        if (!args.String(0, key)) return DISP_E_PARAMNOTFOUND;
        std::vector<gwstore::Folder*> all;
        m_box->AllFolders(all);
        // Scans the folders until the first match. An item that cannot be parsed is passed over
        // without ending the search, and its id is not compared.
        for (auto* f : all)
          for (auto& item : f->m_items)
            if (!item->m_isObject && gwstore::EnsureParsed(*item) && item->m_id == key)
              return RetObject(r, NewMessage(m_box, item));
        return Fail(e, L"No message " + key);
      }
      case kRefresh: return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
  }

  // Opens one of the user's archives by path. A missing path stays empty and matches nothing. In
  // each entry, first is the path compared and second names the mailbox to load.
  HRESULT GetArchive(const GwArgs& args, VARIANT* r, EXCEPINFO* e) {
    std::wstring path;
    args.String(0, path);
    gwsteer::Log(L"GetArchiveAccount\t\"" + path + L"\"");
    if (m_box->m_archived) return Fail(e, L"An archive has no archive");
    const gwstore::User* user = m_po->FindUser(m_userId);
    if (user)
      for (const auto& a : user->m_archives)
        if (!path.empty() && gwstore::SamePath(a.first, path)) {
          std::wstring error;
          auto box = gwstore::LoadMailbox(*m_po, a.second, true, error);
          if (!box) return Fail(e, error);
          // The archive's account shares the post office and user id with this one but has its own
          // mailbox, so either can be released first.
          return RetObject(r, new Account(m_po, box, m_userId));
        }
    return Fail(e, L"No archive at " + path);
  }

 private:
  PostOfficePtr m_po;
  MailboxPtr m_box;
  std::wstring m_userId;
};

}  // namespace

// The caller owns the one reference; CreateInstance releases it after QueryInterface.
GwObject* NewSession() { return new Session(); }

GwObject* NewAccount(PostOfficePtr po, MailboxPtr box, const std::wstring& userId) {
  return new Account(std::move(po), std::move(box), userId);
}
