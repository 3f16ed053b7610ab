/*
 * Loads a mail store kept as plain text files into memory: the post office with its users, then a
 * mailbox with its folder tree, trash and address books. LoadPostOffice comes first, since
 * LoadMailbox resolves the mailbox directory against the root it sets. Folders are read at once,
 * but an item is at first just a file path, and EnsureParsed fills it when it is needed and
 * remembers the outcome. Most files go through the same steps: ReadTextFile decodes, SplitLines
 * cuts, and SplitKeyValue or a line prefix decides the meaning.
 */
#include "GwStore.h"

#include <algorithm>
#include <cwctype>

namespace gwstore {

namespace {

// Slashes are turned before the test, so "//server/x" counts as absolute just like "\\server\x". A
// relative "a/b" under "C:\s" becomes "C:\s\a\b", and an empty rel gives the directory itself with
// a closing backslash.
std::wstring JoinPath(const std::wstring& dir, const std::wstring& rel) {
  std::wstring r = rel;
  std::replace(r.begin(), r.end(), L'/', L'\\');
  if (r.size() > 1 && (r[1] == L':' || (r[0] == L'\\' && r[1] == L'\\'))) return r;  // absolute
  std::wstring d = dir;
  if (!d.empty() && d.back() != L'\\') d += L'\\';
  return d + r;
}

// Keeps the closing backslash, and gives an empty string for a bare file name.
std::wstring DirOf(const std::wstring& path) {
  size_t p = path.find_last_of(L'\\');
  return p == std::wstring::npos ? std::wstring() : path.substr(0, p + 1);
}

// Only the last extension goes: "x\5.a.txt" gives "5.a".
std::wstring StemOf(const std::wstring& path) {
  size_t slash = path.find_last_of(L'\\');
  std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
  size_t dot = name.find_last_of(L'.');
  return dot == std::wstring::npos ? name : name.substr(0, dot);
}

// Text that ends in a newline yields one more, empty line, and empty text yields a single empty
// line, so callers must skip blanks. Lines are appended to what the vector already holds.
void SplitLines(const std::wstring& text, std::vector<std::wstring>& lines) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    std::wstring line = text.substr(start, end - start);
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
}

// Cuts at the first '=', so a value may contain more of them. The key is trimmed but the value
// keeps its spaces, which matters to callers that compare it exactly.
bool SplitKeyValue(const std::wstring& line, std::wstring& key, std::wstring& value) {
  size_t eq = line.find(L'=');
  if (eq == std::wstring::npos) return false;
  key = Trim(line.substr(0, eq));
  value = line.substr(eq + 1);
  return !key.empty();
}

// "a|b" -> a, b (b empty when there is no bar)
void SplitBar(const std::wstring& text, std::wstring& a, std::wstring& b) {
  // Only the first bar splits, so a text of three parts is taken apart by a second call on b.
  size_t bar = text.find(L'|');
  a = Trim(bar == std::wstring::npos ? text : text.substr(0, bar));
  b = bar == std::wstring::npos ? std::wstring() : Trim(text.substr(bar + 1));
}

long ToLong(const std::wstring& text, long fallback) {
  if (text.empty()) return fallback;
  wchar_t* end = nullptr;
  long v = wcstol(text.c_str(), &end, 10);
  // When no digit was read, end still points at the start and the fallback applies; "12x" gives
  // 12.
  return end && end != text.c_str() ? v : fallback;
}

// Compares the text as it stands: the value of "read= 1" still has its space and so counts as
// false.
bool ToBool(const std::wstring& text) {
  return text == L"1" || EqualsNoCase(text, L"yes") || EqualsNoCase(text, L"true");
}

// Simple "key=value" file; returns false when it cannot be read.
bool ReadIni(const std::wstring& path, std::map<std::wstring, std::wstring>& out) {
  std::wstring text;
  if (!ReadTextFile(path, text)) return false;
  std::vector<std::wstring> lines;
  SplitLines(text, lines);
  for (const auto& line : lines) {
    std::wstring k, v;
    // A key that occurs twice keeps its last value.
    if (!line.empty() && line[0] != L'#' && SplitKeyValue(line, k, v)) out[k] = v;
  }
  return true;
}

// The fallback is for a missing key only; a key present with nothing after '=' returns the empty
// string.
std::wstring Value(const std::map<std::wstring, std::wstring>& m, const wchar_t* key,
                   const std::wstring& fallback = std::wstring()) {
  auto it = m.find(key);
  return it == m.end() ? fallback : it->second;
}

// Makes the default folder id: with mailbox "C:\s\box\" the path "C:\s\box\root\Inbox" becomes
// "root/Inbox". The mailbox directory has to end in a backslash, or the id would begin with a
// slash.
std::wstring RelativeId(const std::wstring& mailboxDir, const std::wstring& path) {
  std::wstring id = path;
  if (id.size() >= mailboxDir.size() && EqualsNoCase(id.substr(0, mailboxDir.size()), mailboxDir))
    id = id.substr(mailboxDir.size());
  std::replace(id.begin(), id.end(), L'\\', L'/');
  while (!id.empty() && id.back() == L'/') id.pop_back();
  return id;
}

// Does not touch the file, so a missing one shows up only when EnsureParsed runs.
std::shared_ptr<Item> NewItemRef(const std::wstring& file) {
  auto item = std::make_shared<Item>();
  item->m_file = file;
  return item;
}

// Loads one folder directory and its subfolders; depth guards against a
// folder listing itself.
std::shared_ptr<Folder> LoadFolder(const std::wstring& mailboxDir, const std::wstring& dir,
                                   Folder* parent, int depth) {
  auto folder = std::make_shared<Folder>();
  folder->m_dir = dir;
  // A plain pointer upward, while the parent holds its children by shared_ptr: this avoids an
  // ownership cycle, but the pointer is good only as long as the parent lives.
  folder->m_parent = parent;
  std::map<std::wstring, std::wstring> ini;
  // The result is ignored on purpose of the defaults below: without folder.ini the name comes from
  // the directory and the id from its path.
  ReadIni(JoinPath(dir, L"folder.ini"), ini);
  // The directory arrives with a closing backslash, which must go before the last path part can
  // serve as the name.
  std::wstring trimmed = dir;
  while (!trimmed.empty() && trimmed.back() == L'\\') trimmed.pop_back();
  size_t slash = trimmed.find_last_of(L'\\');
  folder->m_name = Value(ini, L"name", slash == std::wstring::npos ? trimmed : trimmed.substr(slash + 1));
  folder->m_id = Value(ini, L"id", RelativeId(mailboxDir, trimmed));
  folder->m_type = ToLong(Value(ini, L"type"), 4);
  folder->m_description = Value(ini, L"description");
  folder->m_addressBook = Value(ini, L"addressbook");

  std::wstring index;
  // A folder without an index is still returned, just with no items or subfolders.
  if (!ReadTextFile(JoinPath(dir, L"index.txt"), index)) return folder;
  std::vector<std::wstring> lines;
  SplitLines(index, lines);
  for (const auto& raw : lines) {
    std::wstring line = Trim(raw);
    if (line.empty() || line[0] == L'#') continue;
    if (line.compare(0, 7, L"folder ") == 0) {
      // The root has depth 0, so a folder at depth 64 still loads its items but no subfolders.
      if (depth < 64)
        folder->m_children.push_back(
            LoadFolder(mailboxDir, JoinPath(dir, Trim(line.substr(7))) + L"\\", folder.get(), depth + 1));
    } else if (line.compare(0, 5, L"item ") == 0) {
      folder->m_items.push_back(NewItemRef(JoinPath(dir, Trim(line.substr(5)))));
    } else if (line == L"object") {
      auto junk = std::make_shared<Item>();
      junk->m_isObject = true;
      // There is no file behind this entry; marking it parsed keeps EnsureParsed from trying to
      // read one.
      junk->m_parsed = true;
      folder->m_items.push_back(junk);
    }
  }
  return folder;
}

// Works in two passes: the first collects the entries and the names of their members, the second
// links those names, so a group may name a contact that stands further down. Returns null when the
// file cannot be read.
std::shared_ptr<AddressBook> LoadBook(const std::wstring& path) {
  std::wstring text;
  if (!ReadTextFile(path, text)) return nullptr;
  auto book = std::make_shared<AddressBook>();
  std::vector<std::wstring> lines;
  SplitLines(text, lines);
  std::shared_ptr<Entry> current;
  for (const auto& line : lines) {
    if (line.empty() || line[0] == L'#') continue;
    // Lines are not trimmed here, so a section heading must fill its line exactly.
    if (line == L"[contact]" || line == L"[group]" || line == L"[resource]") {
      current = std::make_shared<Entry>();
      current->m_kind = line == L"[group]" ? 4 : (line == L"[resource]" ? 2 : 1);
      book->m_entries.push_back(current);
      continue;
    }
    std::wstring k, v;
    if (!SplitKeyValue(line, k, v)) continue;
    // Keys ahead of the first section describe the book itself.
    if (!current) {
      if (k == L"name") book->m_name = v;
      else if (k == L"default") book->m_default = ToBool(v);
      else if (k == L"type") book->m_type = ToLong(v, 1);
      continue;
    }
    if (k == L"name") current->m_name = v;
    else if (k == L"email") current->m_email = v;
    else if (k == L"email-type") current->m_emailType = v;
    else if (k == L"member") current->m_memberNames.push_back(v);
    else if (k == L"field") {
      // The value holds a pair of its own: "field=Phone=123" stores "Phone" with "123". Without a
      // second '=' the line is dropped.
      size_t eq = v.find(L'=');
      if (eq != std::wstring::npos) current->m_fields.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    }
  }
  for (auto& e : book->m_entries) {
    if (e->m_emailType.empty()) e->m_emailType = e->m_email.find(L'@') != std::wstring::npos ? L"SMTP" : L"NGW";
    // Each name links to the first other entry with exactly that name. An entry is not made a
    // member of itself, and names without a match are left out.
    for (const auto& name : e->m_memberNames)
      for (auto& other : book->m_entries)
        if (other != e && other->m_name == name) {
          e->m_members.push_back(other);
          break;
        }
  }
  return book;
}

void ParseAddress(const std::wstring& text, std::wstring& name, std::wstring& email) {
  // The last brackets count, so "A <b> <c@d>" gives the name "A <b>" and the email "c@d". Without
  // brackets, an '@' makes the whole text an email, and otherwise it is a name.
  size_t lt = text.rfind(L'<');
  size_t gt = text.rfind(L'>');
  if (lt != std::wstring::npos && gt != std::wstring::npos && gt > lt) {
    name = Trim(text.substr(0, lt));
    email = text.substr(lt + 1, gt - lt - 1);
  } else if (text.find(L'@') != std::wstring::npos) {
    name.clear();
    email = Trim(text);
  } else {
    name = Trim(text);
    email.clear();
  }
}

}  // namespace

// Strips carriage returns as well as blanks and tabs, but leaves newlines.
std::wstring Trim(const std::wstring& text) {
  size_t b = 0, e = text.size();
  while (b < e && (text[b] == L' ' || text[b] == L'\t' || text[b] == L'\r')) ++b;
  while (e > b && (text[e - 1] == L' ' || text[e - 1] == L'\t' || text[e - 1] == L'\r')) --e;
  return text.substr(b, e - b);
}

bool EqualsNoCase(const std::wstring& a, const std::wstring& b) {
  // The ordinal comparison does not depend on the user's locale, so ids and paths match alike on
  // every machine.
  return a.size() == b.size() &&
         CompareStringOrdinal(a.c_str(), (int)a.size(), b.c_str(), (int)b.size(), TRUE) == CSTR_EQUAL;
}

// Compares text only: slash direction, closing backslashes and case are levelled, but "..",
// relative paths and links are not resolved.
bool SamePath(const std::wstring& a, const std::wstring& b) {
  auto norm = [](std::wstring s) {
    std::replace(s.begin(), s.end(), L'/', L'\\');
    while (s.size() > 1 && s.back() == L'\\') s.pop_back();
    return s;
  };
  return EqualsNoCase(norm(a), norm(b));
}

std::wstring Utf8ToWide(const std::string& text) {
  if (text.empty()) return std::wstring();
  // The first call only measures. As the length is passed explicitly, no terminating zero is
  // counted or written, and n is exactly the size of the result. Empty text has to return earlier
  // because the API rejects a length of zero.
  int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), (int)text.size(), nullptr, 0);
  std::wstring out(n, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), (int)text.size(), &out[0], n);
  return out;
}

std::string WideToUtf8(const std::wstring& text) {
  if (text.empty()) return std::string();
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), nullptr, 0, nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), &out[0], n, nullptr, nullptr);
  return out;
}

// On failure to open, out keeps its former content.
bool ReadTextFile(const std::wstring& path, std::wstring& out) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  std::string bytes;
  char buf[16384];
  DWORD got = 0;
  while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got > 0) bytes.append(buf, got);
  CloseHandle(h);
  // A byte order mark left in place would become part of the first line, and a heading or key
  // there would no longer match.
  if (bytes.size() >= 3 && (unsigned char)bytes[0] == 0xEF && (unsigned char)bytes[1] == 0xBB &&
      (unsigned char)bytes[2] == 0xBF)
    bytes.erase(0, 3);
  out = Utf8ToWide(bytes);
  return true;
}

bool ParseStoreDate(const std::wstring& text, DATE& out) {
  SYSTEMTIME st = {};
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  int n = swscanf(text.c_str(), L"%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s);
  // Three fields are enough: a date alone is taken as midnight, since the time parts start at 0.
  if (n < 3) return false;
  // Only a day of the calendar is a date: the system's conversion would make
  // "0000-00-00" the last day of November 1999 (year 0 read as 2000, month and
  // day 0 as the ones before), which no client would show for an item.
  static const int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The table allows 29 days in February; the leap year test below then refuses 2023-02-29 and
  // 1900-02-29 but accepts 2000-02-29.
  if (y < 100 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1] || h < 0 || h > 23 || mi < 0 ||
      mi > 59 || s < 0 || s > 59)
    return false;
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (mo == 2 && d == 29 && !leap) return false;
  st.wYear = (WORD)y;
  st.wMonth = (WORD)mo;
  st.wDay = (WORD)d;
  st.wHour = (WORD)h;
  st.wMinute = (WORD)mi;
  st.wSecond = (WORD)s;
  double v = 0;
  if (!SystemTimeToVariantTime(&st, &v)) return false;
  // Written only on success, so a caller's value survives a text that is no date.
  out = v;
  return true;
}

// The result points into m_users and is valid only while that list is left unchanged.
const User* PostOffice::FindUser(const std::wstring& id) const {
  for (const auto& u : m_users)
    if (EqualsNoCase(u.m_id, id)) return &u;
  return nullptr;
}

bool LoadPostOffice(const std::wstring& root, PostOffice& out, std::wstring& error) {
  // Clearing first means a reused object carries nothing over; when store.ini cannot be read, only
  // the root is set.
  out = PostOffice();
  out.m_root = root;
  if (!out.m_root.empty() && out.m_root.back() != L'\\') out.m_root += L'\\';
  std::wstring text;
  if (!ReadTextFile(out.m_root + L"store.ini", text)) {
    error = L"The store has no store.ini: " + out.m_root;
    return false;
  }
  std::vector<std::wstring> lines;
  SplitLines(text, lines);
  User* user = nullptr;
  bool inPostOffice = false;
  for (const auto& raw : lines) {
    std::wstring line = Trim(raw);
    if (line.empty() || line[0] == L'#') continue;
    if (line.front() == L'[' && line.back() == L']') {
      std::wstring section = Trim(line.substr(1, line.size() - 2));
      inPostOffice = section == L"postoffice";
      // Under an unknown section both user and inPostOffice are off, so its keys are ignored.
      user = nullptr;
      if (section.compare(0, 5, L"user ") == 0) {
        out.m_users.emplace_back();
        // Taken anew for each section, because adding a user can move the earlier ones in memory.
        user = &out.m_users.back();
        user->m_id = Trim(section.substr(5));
      }
      continue;
    }
    std::wstring k, v;
    if (!SplitKeyValue(line, k, v)) continue;
    if (inPostOffice) {
      if (k == L"address") out.m_address = v;
      else if (k == L"port") out.m_port = v;
      else if (k == L"default-user") out.m_defaultUser = v;
      else if (k == L"path") out.m_path = v;
    } else if (user) {
      if (k == L"password") user->m_password = v;
      else if (k == L"mailbox") user->m_mailbox = v;
      else if (k == L"caching-path") user->m_cachingPath = v;
      else if (k == L"remote-path") user->m_remotePath = v;
      else if (k == L"archive") {
        // The line may be repeated, and each one adds another archive in the form
        // "path|directory".
        std::wstring path, dir;
        SplitBar(v, path, dir);
        out.m_users.back().m_archives.emplace_back(path, dir);
      }
    }
  }
  return true;
}

std::shared_ptr<Mailbox> LoadMailbox(const PostOffice& po, const std::wstring& dir, bool archived,
                                     std::wstring& error) {
  auto box = std::make_shared<Mailbox>();
  box->m_dir = JoinPath(po.m_root, dir);
  // The backslash is needed below, where file names are appended directly, and by RelativeId,
  // which cuts this text off the folder paths.
  if (box->m_dir.back() != L'\\') box->m_dir += L'\\';
  std::map<std::wstring, std::wstring> ini;
  // The one file a mailbox must have; trash and address books may be missing.
  if (!ReadIni(box->m_dir + L"mailbox.ini", ini)) {
    error = L"No mailbox.ini in " + box->m_dir;
    return nullptr;
  }
  box->m_archived = archived;
  box->m_owner = Value(ini, L"owner");
  box->m_email = Value(ini, L"email");
  box->m_root = LoadFolder(box->m_dir, box->m_dir + L"root\\", nullptr, 0);

  std::wstring trashIndex;
  if (ReadTextFile(box->m_dir + L"trash\\index.txt", trashIndex)) {
    // The index file alone decides whether there is a trash, even when it lists nothing.
    box->m_hasTrash = true;
    std::map<std::wstring, std::wstring> trashIni;
    ReadIni(box->m_dir + L"trash\\trash.ini", trashIni);
    box->m_trashName = Value(trashIni, L"name", L"Trash");
    std::vector<std::wstring> lines;
    SplitLines(trashIndex, lines);
    for (const auto& raw : lines) {
      std::wstring line = Trim(raw);
      if (line.compare(0, 5, L"item ") != 0) continue;
      std::wstring file, folderId;
      SplitBar(line.substr(5), file, folderId);
      // The folder id after the bar is kept as text and not looked up here, so it may name a
      // folder that does not exist.
      box->m_trash.push_back(TrashEntry{NewItemRef(JoinPath(box->m_dir + L"trash\\", file)), folderId});
    }
  }

  std::wstring books;
  if (ReadTextFile(box->m_dir + L"addressbooks\\index.txt", books)) {
    std::vector<std::wstring> lines;
    SplitLines(books, lines);
    for (const auto& raw : lines) {
      std::wstring line = Trim(raw);
      if (line.compare(0, 5, L"book ") != 0) continue;
      auto book = LoadBook(JoinPath(box->m_dir + L"addressbooks\\", Trim(line.substr(5))));
      // A book that cannot be read is left out without failing the mailbox.
      if (book) box->m_books.push_back(book);
    }
  }
  return box;
}

// Puts each folder ahead of its subfolders, in the order of the index.
static void CollectFolders(Folder* f, std::vector<Folder*>& out) {
  out.push_back(f);
  for (auto& c : f->m_children) CollectFolders(c.get(), out);
}

// Appends to out without clearing it. The pointers are owned by the folder tree and must not
// outlive it.
void Mailbox::AllFolders(std::vector<Folder*>& out) const {
  if (m_root) CollectFolders(m_root.get(), out);
}

// Ids are compared with case, and of two folders with the same id the one met first in tree order
// wins.
Folder* Mailbox::FindFolder(const std::wstring& id) const {
  std::vector<Folder*> all;
  AllFolders(all);
  for (Folder* f : all)
    if (f->m_id == id) return f;
  return nullptr;
}

bool EnsureParsed(Item& item) {
  if (item.m_parsed) return !item.m_parseFailed;
  // Set before the file is read, so a failure is remembered as well: later calls report it again
  // without another attempt.
  item.m_parsed = true;
  // Embedded messages are parsed for their names; a message that embeds itself must not recurse forever.
  static int depth = 0;
  // Lowers the count again on every way out, including the early return for an unreadable file.
  struct DepthGuard {
    DepthGuard() { ++depth; }
    ~DepthGuard() { --depth; }
  } guard;
  std::wstring text;
  if (!ReadTextFile(item.m_file, text)) {
    item.m_parseFailed = true;
    return false;
  }
  std::wstring dir = DirOf(item.m_file);
  // The file name without its extension is the id unless an "id" line replaces it: "7.txt" gives
  // "7".
  item.m_id = StemOf(item.m_file);
  size_t pos = 0;
  bool sawBody = false;
  while (pos < text.size()) {
    size_t end = text.find(L'\n', pos);
    std::wstring line = text.substr(pos, end == std::wstring::npos ? std::wstring::npos : end - pos);
    pos = end == std::wstring::npos ? text.size() : end + 1;
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    // The line must be exactly this. Everything after it is body text, so '#' and '=' have no
    // meaning there.
    if (line == L"body:") {
      sawBody = true;
      break;
    }
    if (line.empty() || line[0] == L'#') continue;
    std::wstring k, v;
    if (!SplitKeyValue(line, k, v)) continue;
    // A date that does not parse matches no branch further down either, so the field keeps its
    // default.
    DATE d = 0;
    if (k == L"class") item.m_className = v;
    else if (k == L"id") item.m_id = v;
    else if (k == L"common-id") item.m_commonId = v;
    else if (k == L"box") item.m_boxType = ToLong(v, 1);
    else if (k == L"read") item.m_read = ToBool(v);
    else if (k == L"created" && ParseStoreDate(v, d)) item.m_created = d;
    else if (k == L"delivered" && ParseStoreDate(v, d)) item.m_delivered = d;
    else if (k == L"start" && ParseStoreDate(v, d)) item.m_start = d;
    else if (k == L"end" && ParseStoreDate(v, d)) item.m_end = d;
    else if (k == L"due" && ParseStoreDate(v, d)) item.m_due = d;
    else if (k == L"completed-date" && ParseStoreDate(v, d)) item.m_completedDate = d;
    else if (k == L"allday") item.m_allDay = ToBool(v);
    else if (k == L"completed") item.m_completed = ToBool(v);
    else if (k == L"priority") item.m_priority = ToLong(v, 1);
    else if (k == L"subject") item.m_subject = v;
    else if (k == L"from") item.m_fromText = v;
    else if (k == L"sender") ParseAddress(v, item.m_senderName, item.m_senderEmail);
    else if (k == L"sender-type") item.m_senderType = v;
    else if (k == L"place") item.m_place = v;
    else if (k == L"caller") item.m_caller = v;
    else if (k == L"company") item.m_company = v;
    else if (k == L"phone") item.m_phone = v;
    else if (k == L"to" || k == L"cc" || k == L"bc") {
      Recipient r;
      ParseAddress(v, r.m_displayName, r.m_email);
      r.m_targetType = k == L"to" ? 0 : (k == L"cc" ? 1 : 2);
      item.m_recipients.push_back(r);
    } else if (k == L"attach" || k == L"attach-hidden") {
      Attachment a;
      std::wstring file;
      // Here the name comes first, "name|file", while "attach-message" below has the file first.
      SplitBar(v, a.m_name, file);
      a.m_hidden = k == L"attach-hidden";
      // Joining an empty file name would give the directory, so an attachment without a file gets
      // an empty path instead.
      a.m_path = file.empty() ? std::wstring() : JoinPath(dir, file);
      item.m_attachments.push_back(a);
    } else if (k == L"attach-type" && !item.m_attachments.empty()) {
      // Applies to the attachment read last, so this line has to follow the one it describes.
      item.m_attachments.back().m_contentType = v;
    } else if (k == L"attach-message") {
      Attachment a;
      std::wstring file;
      SplitBar(v, file, a.m_name);
      a.m_isMessage = true;
      a.m_message = NewItemRef(JoinPath(dir, file));
      // Only an attachment without a name has its message parsed, to borrow the subject. Each
      // embedded message is a new Item, so the m_parsed flag cannot stop a message that embeds
      // itself; the depth limit does.
      if (a.m_name.empty() && depth < 16 && EnsureParsed(*a.m_message)) a.m_name = a.m_message->m_subject;
      item.m_attachments.push_back(a);
    } else if (k == L"document") {
      std::wstring file, rest;
      SplitBar(v, file, rest);
      item.m_docPath = JoinPath(dir, file);
      // "a.bin|doc|Plan" is split twice: first into "a.bin" and "doc|Plan", then into extension
      // "doc" and subject "Plan".
      SplitBar(rest, item.m_docExtension, item.m_docSubject);
    } else if (k == L"document-number") {
      item.m_docNumber = ToLong(v, 0);
    } else if (k == L"document-version") {
      std::wstring file, rest;
      SplitBar(v, file, rest);
      DocumentVersion version;
      version.m_path = JoinPath(dir, file);
      SplitBar(rest, version.m_extension, version.m_description);
      item.m_docVersions.push_back(version);
    } else if (k == L"document-referenced") {
      item.m_docReferenced = ToLong(v, 0);
    }
  }
  if (sawBody) {
    // Bodies keep the store's text but use CR LF line ends, as the client gives them.
    std::wstring body;
    body.reserve(text.size() - pos + 16);
    for (size_t i = pos; i < text.size(); ++i) {
      // Adds a carriage return only where none precedes: "a\nb" becomes "a\r\nb", and "a\r\nb"
      // stays as it is.
      if (text[i] == L'\n' && (i == pos || text[i - 1] != L'\r')) body += L'\r';
      body += text[i];
    }
    item.m_body = body;
  }
  if (item.m_className.empty()) item.m_className = L"GW.MESSAGE.MAIL";
  // A document without listed versions counts as its own single version. This must come before the
  // range check, which relies on the final count.
  if (item.m_docVersions.empty() && !item.m_docPath.empty())
    item.m_docVersions.push_back({item.m_docPath, item.m_docExtension, item.m_docSubject});
  // The number counts from 1, and one out of range means the last version: with three versions
  // both 0 and 5 become 3. With none it ends up 0.
  if (item.m_docReferenced < 1 || item.m_docReferenced > (long)item.m_docVersions.size())
    item.m_docReferenced = (long)item.m_docVersions.size();
  return true;
}

}  // namespace gwstore
