/*
 * Stores MAPI profiles and their properties in the current user's registry. The profile functions
 * work on whole profile keys and on the default-profile value, while a Section holds one open key
 * inside a profile. A property written with Set goes through Encode into bytes under a value name
 * that carries its tag; Get finds that name again and has Decode rebuild the property in memory
 * linked to the caller's parent block. Encode and Decode must therefore agree on every layout. A
 * Section has to be opened before use, and for writing if it is to be changed.
 */
#include "MapiStore.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "MapiMemory.h"

namespace mapi {

const char kProfilesKey[] = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows Messaging Subsystem\\Profiles";
const MAPIUID kServiceListSection = {
    {0x92, 0x07, 0xf3, 0xe0, 0xa3, 0xb1, 0x10, 0x19, 0x90, 0x8b, 0x08, 0x00, 0x2b, 0x2a, 0x56, 0xc2}};
// RenameProfileKey writes PR_PROFILE_NAME_A into the section with this id, so that the name stored
// inside the profile follows its key.
const MAPIUID kGlobalSection = {
    {0x13, 0xDB, 0xB0, 0xC8, 0xAA, 0x05, 0x10, 0x1A, 0x9B, 0xB0, 0x00, 0xAA, 0x00, 0x2F, 0xC4, 0x5A}};

Uid ToUid(const MAPIUID& uid) { return Uid(uid.ab, uid.ab + sizeof(uid.ab)); }

// A shorter id is padded with zeros and a longer one cut, so the copy stays within the bounds of
// both buffers.
MAPIUID ToMapiUid(const Uid& uid) {
  MAPIUID out = {};
  std::memcpy(out.ab, uid.data(), uid.size() < sizeof(out.ab) ? uid.size() : sizeof(out.ab));
  return out;
}

Uid NewUid() {
  GUID guid;
  CoCreateGuid(&guid);
  const BYTE* p = reinterpret_cast<const BYTE*>(&guid);
  return Uid(p, p + sizeof(guid));
}

// Two digits per byte, with a leading zero kept, so 0x0a becomes "0a" and 16 bytes give 32
// characters. The text is a registry key name: a change of format would leave existing sections
// unreachable.
std::string UidKeyName(const Uid& uid) {
  std::string text;
  char pair[3];
  for (BYTE b : uid) {
    std::snprintf(pair, sizeof(pair), "%02x", b);
    text += pair;
  }
  return text;
}

// The type comes before the id, the reverse of their order in the tag: 0x3001001E gives
// "001e3001". ParseValueName reads this form back, so the two must change together. The buffer
// holds eight digits and the NUL.
std::string PropValueName(ULONG tag) {
  char text[9];
  std::snprintf(text, sizeof(text), "%04x%04x", static_cast<unsigned>(PROP_TYPE(tag)),
                static_cast<unsigned>(PROP_ID(tag)));
  return text;
}

namespace {

std::string ProfileKeyPath(const std::string& name) { return std::string(kProfilesKey) + "\\" + name; }

// Without `create`, a user who has no profiles key yet gets nullptr, which callers treat as having
// no profiles. The caller closes the returned key.
HKEY OpenProfilesRoot(bool create) {
  HKEY key = nullptr;
  LONG rc = create ? RegCreateKeyExA(HKEY_CURRENT_USER, kProfilesKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                     nullptr)
                   : RegOpenKeyExA(HKEY_CURRENT_USER, kProfilesKey, 0, KEY_ALL_ACCESS, &key);
  return rc == ERROR_SUCCESS ? key : nullptr;
}

// ---- property values as registry bytes

size_t FixedSize(ULONG type) {
  switch (type & ~MV_FLAG) {
    case PT_I2: return sizeof(short);
    case PT_BOOLEAN: return sizeof(unsigned short);
    case PT_LONG: case PT_ERROR: case PT_R4: return 4;
    case PT_DOUBLE: case PT_APPTIME: case PT_CURRENCY: case PT_I8: case PT_SYSTIME: return 8;
    case PT_CLSID: return sizeof(GUID);
    default: return 0;
  }
}

// The address of a fixed-size single value inside the record.
const void* FixedField(const SPropValue& v) {
  switch (PROP_TYPE(v.ulPropTag)) {
    case PT_I2: return &v.Value.i;
    case PT_BOOLEAN: return &v.Value.b;
    case PT_LONG: return &v.Value.l;
    case PT_ERROR: return &v.Value.err;
    case PT_R4: return &v.Value.flt;
    case PT_DOUBLE: return &v.Value.dbl;
    case PT_APPTIME: return &v.Value.at;
    case PT_CURRENCY: return &v.Value.cur;
    case PT_I8: return &v.Value.li;
    case PT_SYSTIME: return &v.Value.ft;
    default: return nullptr;
  }
}

// Appends the number in the machine's own byte order; Decode and SplitBlocks copy it back the same
// way.
void PutUlong(std::vector<BYTE>& out, ULONG n) {
  const BYTE* p = reinterpret_cast<const BYTE*>(&n);
  out.insert(out.end(), p, p + 4);
}

// Writes a length and then the bytes, the form SplitBlocks expects. The text "ab" with its NUL
// becomes 4 + 3 = 7 bytes.
void PutBlock(std::vector<BYTE>& out, const void* data, size_t n) {
  PutUlong(out, static_cast<ULONG>(n));
  const BYTE* p = static_cast<const BYTE*>(data);
  out.insert(out.end(), p, p + n);
}

// Replaces `out` with the stored form of the value and returns false for a type it cannot store.
// Single values are bare bytes; multi-valued ones start with a 4-byte count. Numbers then follow
// directly, while texts and binaries follow as counted blocks: the strings "a" and "bc" take 4 +
// (4 + 2) + (4 + 3) = 17 bytes.
bool Encode(const SPropValue& v, std::vector<BYTE>& out) {
  const ULONG type = PROP_TYPE(v.ulPropTag);
  if (const void* field = FixedField(v)) {
    const BYTE* p = static_cast<const BYTE*>(field);
    out.assign(p, p + FixedSize(type));
    return true;
  }
  switch (type) {
    case PT_STRING8: {
      // A null text is stored as an empty one, so it still yields a single NUL byte.
      const char* s = v.Value.lpszA ? v.Value.lpszA : "";
      out.assign(s, s + std::strlen(s) + 1);
      return true;
    }
    case PT_UNICODE: {
      const wchar_t* s = v.Value.lpszW ? v.Value.lpszW : L"";
      const BYTE* p = reinterpret_cast<const BYTE*>(s);
      // The length counts characters, so it is scaled to bytes, with the terminator included.
      out.assign(p, p + (lstrlenW(s) + 1) * sizeof(wchar_t));
      return true;
    }
    case PT_BINARY:
      // Binary data carries no length of its own; the size of the registry value serves as the
      // count, and zero bytes are a valid value.
      out.assign(v.Value.bin.lpb, v.Value.bin.lpb + v.Value.bin.cb);
      return true;
    case PT_CLSID:
      if (!v.Value.lpguid) return false;
      out.assign(reinterpret_cast<const BYTE*>(v.Value.lpguid), reinterpret_cast<const BYTE*>(v.Value.lpguid + 1));
      return true;
    case PT_MV_I2:
      out.clear();
      PutUlong(out, v.Value.MVi.cValues);
      for (ULONG i = 0; i < v.Value.MVi.cValues; ++i) {
        const BYTE* p = reinterpret_cast<const BYTE*>(&v.Value.MVi.lpi[i]);
        out.insert(out.end(), p, p + sizeof(short));
      }
      return true;
    case PT_MV_LONG:
      out.clear();
      PutUlong(out, v.Value.MVl.cValues);
      for (ULONG i = 0; i < v.Value.MVl.cValues; ++i) PutUlong(out, static_cast<ULONG>(v.Value.MVl.lpl[i]));
      return true;
    case PT_MV_STRING8:
      out.clear();
      PutUlong(out, v.Value.MVszA.cValues);
      for (ULONG i = 0; i < v.Value.MVszA.cValues; ++i) {
        const char* s = v.Value.MVszA.lppszA[i] ? v.Value.MVszA.lppszA[i] : "";
        PutBlock(out, s, std::strlen(s) + 1);
      }
      return true;
    case PT_MV_UNICODE:
      out.clear();
      PutUlong(out, v.Value.MVszW.cValues);
      for (ULONG i = 0; i < v.Value.MVszW.cValues; ++i) {
        const wchar_t* s = v.Value.MVszW.lppszW[i] ? v.Value.MVszW.lppszW[i] : L"";
        PutBlock(out, s, (lstrlenW(s) + 1) * sizeof(wchar_t));
      }
      return true;
    case PT_MV_BINARY:
      out.clear();
      PutUlong(out, v.Value.MVbin.cValues);
      for (ULONG i = 0; i < v.Value.MVbin.cValues; ++i) PutBlock(out, v.Value.MVbin.lpbin[i].lpb, v.Value.MVbin.lpbin[i].cb);
      return true;
    default:
      return false;
  }
}

// Reads the counted blocks of a multi-valued string or binary value.
bool SplitBlocks(const std::vector<BYTE>& data, std::vector<std::pair<const BYTE*, ULONG>>& blocks) {
  if (data.size() < 4) return false;
  ULONG count;
  std::memcpy(&count, data.data(), 4);
  size_t pos = 4;
  for (ULONG i = 0; i < count; ++i) {
    // `pos` never passes the end of the data, so this subtraction cannot wrap. Comparing what is
    // left, rather than adding to `pos`, also keeps a huge stored length from overflowing the
    // check.
    if (data.size() - pos < 4) return false;
    ULONG n;
    std::memcpy(&n, data.data() + pos, 4);
    pos += 4;
    if (data.size() - pos < n) return false;
    blocks.emplace_back(data.data() + pos, n);
    pos += n;
  }
  return true;
}

// Rebuilds a property from its stored bytes. Everything the value points to is allocated against
// `parent`, so on an error the blocks already made are left to be released with the parent.
SCODE Decode(ULONG tag, const std::vector<BYTE>& data, SPropValue& v, void* parent) {
  std::memset(&v, 0, sizeof(v));
  // The tag must be set before FixedField is called, since that function picks the union member by
  // the tag in the record.
  v.ulPropTag = tag;
  const ULONG type = PROP_TYPE(tag);
  if (void* field = const_cast<void*>(FixedField(v))) {
    // The exact length is required before the copy: a PT_LONG stored as 3 or 5 bytes is corrupt,
    // and a longer value would overrun the field.
    if (data.size() != FixedSize(type)) return MAPI_E_CORRUPT_DATA;
    std::memcpy(field, data.data(), data.size());
    return S_OK;
  }
  void* block = nullptr;
  SCODE sc;
  switch (type) {
    case PT_STRING8: {
      // The stored bytes need not end in a NUL, so they pass through a string object that supplies
      // one.
      std::string text(reinterpret_cast<const char*>(data.data()), data.size());
      v.Value.lpszA = CopyString(text.c_str(), parent);
      return v.Value.lpszA ? S_OK : MAPI_E_NOT_ENOUGH_MEMORY;
    }
    case PT_UNICODE: {
      // Counts whole characters only; an odd last byte is dropped.
      std::wstring text(data.size() / sizeof(wchar_t), L'\0');
      std::memcpy(&text[0], data.data(), text.size() * sizeof(wchar_t));
      v.Value.lpszW = CopyWideString(text.c_str(), parent);
      return v.Value.lpszW ? S_OK : MAPI_E_NOT_ENOUGH_MEMORY;
    }
    case PT_BINARY:
      v.Value.bin.cb = static_cast<ULONG>(data.size());
      // Empty binary data needs no allocation: the property comes back with a count of 0 and a
      // null pointer.
      if (!data.empty()) {
        sc = AllocateMore(v.Value.bin.cb, parent, &block);
        if (sc != S_OK) return sc;
        std::memcpy(block, data.data(), data.size());
      }
      v.Value.bin.lpb = static_cast<LPBYTE>(block);
      return S_OK;
    case PT_CLSID:
      if (data.size() != sizeof(GUID)) return MAPI_E_CORRUPT_DATA;
      sc = AllocateMore(sizeof(GUID), parent, &block);
      if (sc != S_OK) return sc;
      std::memcpy(block, data.data(), sizeof(GUID));
      v.Value.lpguid = static_cast<LPGUID>(block);
      return S_OK;
    case PT_MV_I2:
    case PT_MV_LONG: {
      const size_t size = type == PT_MV_I2 ? sizeof(short) : sizeof(LONG);
      if (data.size() < 4) return MAPI_E_CORRUPT_DATA;
      ULONG count;
      std::memcpy(&count, data.data(), 4);
      // Dividing the real size avoids trusting count * size, which could overflow. Three LONGs
      // need 16 bytes: (16 - 4) / 4 is 3 with no remainder, whereas 15 bytes are refused.
      if ((data.size() - 4) / size != count || (data.size() - 4) % size) return MAPI_E_CORRUPT_DATA;
      if (count) {
        sc = AllocateMore(static_cast<ULONG>(count * size), parent, &block);
        if (sc != S_OK) return sc;
        std::memcpy(block, data.data() + 4, count * size);
      }
      if (type == PT_MV_I2) {
        v.Value.MVi.cValues = count;
        v.Value.MVi.lpi = static_cast<short*>(block);
      } else {
        v.Value.MVl.cValues = count;
        v.Value.MVl.lpl = static_cast<LONG*>(block);
      }
      return S_OK;
    }
    case PT_MV_STRING8:
    case PT_MV_UNICODE:
    case PT_MV_BINARY: {
      std::vector<std::pair<const BYTE*, ULONG>> blocks;
      // The blocks are checked in full before any memory is allocated, and their number, not the
      // stored count, sizes the array.
      if (!SplitBlocks(data, blocks)) return MAPI_E_CORRUPT_DATA;
      const ULONG count = static_cast<ULONG>(blocks.size());
      const size_t slot = type == PT_MV_BINARY ? sizeof(SBinary) : sizeof(void*);
      // The extra byte keeps the request above zero when the list is empty. The array holds
      // SBinary records for binaries and plain pointers for both kinds of text.
      sc = AllocateMore(static_cast<ULONG>(count * slot + 1), parent, &block);
      if (sc != S_OK) return sc;
      for (ULONG i = 0; i < count; ++i) {
        // A trailing NUL is added to every element so that a text is always terminated.
        void* bytes = nullptr;
        sc = AllocateMore(blocks[i].second + sizeof(wchar_t), parent, &bytes);
        if (sc != S_OK) return sc;
        std::memcpy(bytes, blocks[i].first, blocks[i].second);
        if (type == PT_MV_BINARY) {
          static_cast<SBinary*>(block)[i].cb = blocks[i].second;
          static_cast<SBinary*>(block)[i].lpb = static_cast<LPBYTE>(bytes);
        } else {
          static_cast<void**>(block)[i] = bytes;
        }
      }
      if (type == PT_MV_BINARY) {
        v.Value.MVbin.cValues = count;
        v.Value.MVbin.lpbin = static_cast<SBinary*>(block);
      } else if (type == PT_MV_STRING8) {
        v.Value.MVszA.cValues = count;
        v.Value.MVszA.lppszA = static_cast<char**>(block);
      } else {
        v.Value.MVszW.cValues = count;
        v.Value.MVszW.lppszW = static_cast<wchar_t**>(block);
      }
      return S_OK;
    }
    default:
      return MAPI_E_CORRUPT_DATA;
  }
}

// Accepts only names of eight characters that scan as two hex numbers, so other values in a
// section are passed over by Tags. "001e3001" gives type 0x001e and id 0x3001.
bool ParseValueName(const char* name, ULONG& tag) {
  if (std::strlen(name) != 8) return false;
  unsigned type = 0, id = 0;
  if (std::sscanf(name, "%4x%4x", &type, &id) != 2) return false;
  tag = PROP_TAG(type, id);
  return true;
}

}  // namespace

// ---- profiles

std::vector<std::string> ProfileNames() {
  std::vector<std::string> names;
  HKEY root = OpenProfilesRoot(false);
  if (!root) return names;
  wchar_t name[MAX_PATH + 1];
  for (DWORD i = 0;; ++i) {
    // The call overwrites `n` with the length of the name it found, so the full size must be set
    // again on each round.
    DWORD n = MAX_PATH;
    if (RegEnumKeyExW(root, i, name, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    // A key another program made with a name the code page cannot spell is no profile this
    // ANSI interface can address: listed as "???", it would stand for another profile.
    char ansi[4 * MAX_PATH + 4];
    BOOL lost = FALSE;
    bool utf8 = GetACP() == CP_UTF8;  // holds every name, and takes neither the flag nor the report
    // Without WC_NO_BEST_FIT_CHARS a character could turn into a lookalike without `lost` being
    // set, and the listed name would then open a different key or none. The length passed excludes
    // the NUL, so the result is not terminated and is built from its length.
    int length = WideCharToMultiByte(CP_ACP, utf8 ? 0 : WC_NO_BEST_FIT_CHARS, name, static_cast<int>(n), ansi,
                                     sizeof ansi, nullptr, utf8 ? nullptr : &lost);
    if (length <= 0 || lost) continue;
    names.emplace_back(ansi, static_cast<size_t>(length));
  }
  RegCloseKey(root);
  return names;
}

bool ProfileExists(const std::string& name) {
  // An empty name would leave the path ending at the separator, naming no profile key.
  if (name.empty()) return false;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, ProfileKeyPath(name).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(key);
  return true;
}

HRESULT CreateProfileKey(const std::string& name) {
  // A name must be one registry key name: no separators, not empty, not too long.
  if (name.empty() || name.size() > 64 || name.find('\\') != std::string::npos) return MAPI_E_INVALID_PARAMETER;
  // RegCreateKeyExA opens an existing key without complaint, so this check is what makes a
  // duplicate name fail.
  if (ProfileExists(name)) return MAPI_E_NO_ACCESS;
  HKEY root = OpenProfilesRoot(true);
  if (!root) return MAPI_E_NO_ACCESS;
  HKEY key = nullptr;
  LONG rc = RegCreateKeyExA(root, name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  RegCloseKey(root);
  if (rc != ERROR_SUCCESS) return MAPI_E_NO_ACCESS;
  RegCloseKey(key);
  return S_OK;
}

HRESULT DeleteProfileKey(const std::string& name) {
  if (!ProfileExists(name)) return MAPI_E_NOT_FOUND;
  HKEY root = OpenProfilesRoot(false);
  if (!root) return MAPI_E_NOT_FOUND;
  LONG rc = RegDeleteTreeA(root, name.c_str());
  RegCloseKey(root);
  if (rc != ERROR_SUCCESS) return MAPI_E_NO_ACCESS;
  // The default is cleared only after the key has gone, so a failed deletion leaves it in place.
  // An empty name skips the existence check in SetDefaultProfileName.
  if (DefaultProfileName() == name) SetDefaultProfileName(std::string());
  return S_OK;
}

HRESULT RenameProfileKey(const std::string& oldName, const std::string& newName) {
  if (!ProfileExists(oldName)) return MAPI_E_NOT_FOUND;
  if (newName.empty() || newName.size() > 64 || newName.find('\\') != std::string::npos) {
    return MAPI_E_INVALID_PARAMETER;
  }
  // The new name must be unused, because the copy would otherwise merge into another profile and
  // the undo step below would delete that profile.
  if (ProfileExists(newName)) return MAPI_E_NO_ACCESS;
  HKEY root = OpenProfilesRoot(false);
  if (!root) return MAPI_E_NOT_FOUND;
  HKEY source = nullptr, target = nullptr;
  HRESULT hr = MAPI_E_NO_ACCESS;
  if (RegOpenKeyExA(root, oldName.c_str(), 0, KEY_READ, &source) == ERROR_SUCCESS) {
    if (RegCreateKeyExA(root, newName.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &target, nullptr) ==
        ERROR_SUCCESS) {
      // The registry copy takes the values and all subkeys, so every section moves along with the
      // profile.
      if (RegCopyTreeA(source, nullptr, target) == ERROR_SUCCESS) {
        hr = S_OK;
      }
      RegCloseKey(target);
    }
    RegCloseKey(source);
  }
  // The old key goes only once the copy is complete; a failed copy is undone.
  RegDeleteTreeA(root, (hr == S_OK ? oldName : newName).c_str());
  RegCloseKey(root);
  // This has to follow the copy, since SetDefaultProfileName refuses a profile that does not
  // exist.
  if (hr == S_OK && DefaultProfileName() == oldName) SetDefaultProfileName(newName);
  if (hr == S_OK) {
    Section global;
    if (global.Open(newName, ToUid(kGlobalSection), true, true) == S_OK) global.SetString(PR_PROFILE_NAME_A, newName);
  }
  return hr;
}

// Returns an empty string when there is no default or the value is not REG_SZ. The named profile
// is not checked for existence.
std::string DefaultProfileName() {
  HKEY root = OpenProfilesRoot(false);
  if (!root) return std::string();
  char text[MAX_PATH + 1] = {};
  DWORD size = MAX_PATH, type = 0;
  std::string name;
  if (RegQueryValueExA(root, "DefaultProfile", nullptr, &type, reinterpret_cast<BYTE*>(text), &size) ==
          ERROR_SUCCESS &&
      type == REG_SZ) {
    // Registry text may be stored without a terminator. The query was limited to MAX_PATH bytes,
    // so the last byte of the buffer remains free for one.
    text[size < MAX_PATH ? size : MAX_PATH] = '\0';
    name = text;
  }
  RegCloseKey(root);
  return name;
}

HRESULT SetDefaultProfileName(const std::string& name) {
  if (!name.empty() && !ProfileExists(name)) return MAPI_E_NOT_FOUND;
  HKEY root = OpenProfilesRoot(true);
  if (!root) return MAPI_E_NO_ACCESS;
  LONG rc;
  if (name.empty()) {
    rc = RegDeleteValueA(root, "DefaultProfile");
    // Clearing a default that was never set counts as success.
    if (rc == ERROR_FILE_NOT_FOUND) rc = ERROR_SUCCESS;
  } else {
    rc = RegSetValueExA(root, "DefaultProfile", 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                        static_cast<DWORD>(name.size() + 1));
  }
  RegCloseKey(root);
  return rc == ERROR_SUCCESS ? S_OK : MAPI_E_NO_ACCESS;
}

// ---- sections

Section::~Section() {
  if (m_key) RegCloseKey(m_key);
}

HRESULT Section::Open(const std::string& profile, const Uid& uid, bool create, bool writable) {
  // Reopening drops the earlier key first, so one object can serve several sections in turn, and
  // after a failed open it holds none.
  if (m_key) RegCloseKey(m_key);
  m_key = nullptr;
  // Creating the section path would also create a missing profile key on the way, so the profile
  // must exist beforehand.
  if (!ProfileExists(profile)) return MAPI_E_NOT_FOUND;
  std::string path = ProfileKeyPath(profile) + "\\" + UidKeyName(uid);
  REGSAM access = writable ? KEY_ALL_ACCESS : KEY_READ;
  LONG rc = create ? RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, access, nullptr, &m_key, nullptr)
                   : RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, access, &m_key);
  if (rc != ERROR_SUCCESS) {
    m_key = nullptr;
    return MAPI_E_NOT_FOUND;
  }
  m_writable = writable;
  return S_OK;
}

HRESULT Section::Get(ULONG tag, SPropValue& value, void* parent) const {
  if (!m_key) return MAPI_E_NOT_FOUND;
  ULONG stored = tag;
  // With PT_UNSPECIFIED the stored names are searched for the id, and the type found there decides
  // how the bytes are decoded. The returned property carries that real tag, not the one asked for.
  if (PROP_TYPE(tag) == PT_UNSPECIFIED) {
    stored = 0;
    for (ULONG t : Tags()) {
      if (PROP_ID(t) == PROP_ID(tag)) {
        stored = t;
        break;
      }
    }
    if (!stored) return MAPI_E_NOT_FOUND;
  }
  std::string name = PropValueName(stored);
  DWORD size = 0, type = 0;
  // The first query only fetches the size and type; a value that is not REG_BINARY was not written
  // by Set and counts as absent.
  if (RegQueryValueExA(m_key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_BINARY) {
    return MAPI_E_NOT_FOUND;
  }
  std::vector<BYTE> data(size);
  if (size && RegQueryValueExA(m_key, name.c_str(), nullptr, &type, data.data(), &size) != ERROR_SUCCESS) {
    return MAPI_E_NOT_FOUND;
  }
  // The second query may report fewer bytes than the first if the value shrank in between.
  data.resize(size);
  // Stored texts end in a NUL; the decoder adds its own.
  if (PROP_TYPE(stored) == PT_STRING8 && !data.empty() && data.back() == 0) data.pop_back();
  if (PROP_TYPE(stored) == PT_UNICODE && data.size() >= 2 && data[data.size() - 1] == 0 && data[data.size() - 2] == 0) {
    data.resize(data.size() - 2);
  }
  return Decode(stored, data, value, parent);
}

HRESULT Section::Set(const SPropValue& value) {
  if (!m_key) return MAPI_E_NOT_FOUND;
  if (!m_writable) return MAPI_E_NO_ACCESS;
  std::vector<BYTE> data;
  // Encoding comes before any change to the key, so a type that cannot be stored leaves the
  // section as it was.
  if (!Encode(value, data)) return MAPI_E_BAD_VALUE;
  std::string name = PropValueName(value.ulPropTag);
  // One value per property id: a write in another type replaces the old form.
  for (ULONG t : Tags()) {
    if (PROP_ID(t) == PROP_ID(value.ulPropTag) && t != value.ulPropTag) RegDeleteValueA(m_key, PropValueName(t).c_str());
  }
  return RegSetValueExA(m_key, name.c_str(), 0, REG_BINARY, data.data(), static_cast<DWORD>(data.size())) ==
                 ERROR_SUCCESS
             ? S_OK
             : MAPI_E_NO_ACCESS;
}

// PT_UNSPECIFIED removes the id in whatever type it is stored. Tags returns a finished list, so
// deleting inside the loop does not disturb the enumeration.
HRESULT Section::Delete(ULONG tag) {
  if (!m_key) return MAPI_E_NOT_FOUND;
  if (!m_writable) return MAPI_E_NO_ACCESS;
  bool found = false;
  for (ULONG t : Tags()) {
    if (t == tag || (PROP_TYPE(tag) == PT_UNSPECIFIED && PROP_ID(t) == PROP_ID(tag))) {
      RegDeleteValueA(m_key, PropValueName(t).c_str());
      found = true;
    }
  }
  return found ? S_OK : MAPI_E_NOT_FOUND;
}

// Lists the tags in the order the registry enumerates them, which callers should not rely on. An
// unopened section gives an empty list.
std::vector<ULONG> Section::Tags() const {
  std::vector<ULONG> tags;
  if (!m_key) return tags;
  char name[64];
  for (DWORD i = 0;; ++i) {
    DWORD n = sizeof(name);
    LONG rc = RegEnumValueA(m_key, i, name, &n, nullptr, nullptr, nullptr, nullptr);
    // A name too long for the buffer cannot be an eight-digit property name, so it is skipped
    // instead of ending the loop.
    if (rc == ERROR_MORE_DATA) continue;
    if (rc != ERROR_SUCCESS) break;
    ULONG tag;
    if (ParseValueName(name, tag)) tags.push_back(tag);
  }
  return tags;
}

// `listTag` must be of type PT_MV_BINARY, since the result is read from that union member. A
// missing or unreadable list looks the same as an empty one.
std::vector<Uid> Section::GetUidList(ULONG listTag) const {
  std::vector<Uid> uids;
  SPropValue* holder = nullptr;
  if (AllocateBuffer(sizeof(SPropValue), reinterpret_cast<void**>(&holder)) != S_OK) return uids;
  // The record is its own parent, so the single FreeBuffer below also releases the array and the
  // id bytes. The ids are copied out before that.
  if (Get(listTag, *holder, holder) == S_OK) {
    for (ULONG i = 0; i < holder->Value.MVbin.cValues; ++i) {
      const SBinary& b = holder->Value.MVbin.lpbin[i];
      uids.emplace_back(b.lpb, b.lpb + b.cb);
    }
  }
  FreeBuffer(holder);
  return uids;
}

// Replaces the whole list, in the given order. An empty list is still written, as a 4-byte count
// of 0, and does not delete the value.
HRESULT Section::SetUidList(ULONG listTag, const std::vector<Uid>& uids) {
  std::vector<SBinary> bins(uids.size());
  for (size_t i = 0; i < uids.size(); ++i) {
    bins[i].cb = static_cast<ULONG>(uids[i].size());
    // Only pointers are taken here; Set encodes the bytes before it returns, so `uids` needs to
    // live no longer than this call.
    bins[i].lpb = const_cast<BYTE*>(uids[i].data());
  }
  SPropValue v = {};
  v.ulPropTag = listTag;
  v.Value.MVbin.cValues = static_cast<ULONG>(bins.size());
  v.Value.MVbin.lpbin = bins.data();
  return Set(v);
}

// The tag must be a PT_STRING8 one, because Encode chooses the union member by the tag's type.
// Text after an embedded NUL is not stored.
HRESULT Section::SetString(ULONG tag, const std::string& text) {
  SPropValue v = {};
  v.ulPropTag = tag;
  v.Value.lpszA = const_cast<char*>(text.c_str());
  return Set(v);
}

HRESULT Section::SetLong(ULONG tag, LONG value) {
  SPropValue v = {};
  v.ulPropTag = tag;
  v.Value.l = value;
  return Set(v);
}

HRESULT Section::SetBinary(ULONG tag, const Uid& bytes) {
  SPropValue v = {};
  v.ulPropTag = tag;
  v.Value.bin.cb = static_cast<ULONG>(bytes.size());
  v.Value.bin.lpb = const_cast<BYTE*>(bytes.data());
  return Set(v);
}

// Absent and empty texts both give "". The tag should name PT_STRING8, as the result is read as
// ANSI text.
std::string Section::GetString(ULONG tag) const {
  std::string text;
  SPropValue* holder = nullptr;
  if (AllocateBuffer(sizeof(SPropValue), reinterpret_cast<void**>(&holder)) != S_OK) return text;
  if (Get(tag, *holder, holder) == S_OK && holder->Value.lpszA) text = holder->Value.lpszA;
  FreeBuffer(holder);
  return text;
}

// Removes the section's key with everything below it. The id stays in any service or provider list
// that names it, so such a list has to be rewritten separately with SetUidList.
HRESULT DeleteSection(const std::string& profile, const Uid& uid) {
  std::string path = ProfileKeyPath(profile) + "\\" + UidKeyName(uid);
  return RegDeleteTreeA(HKEY_CURRENT_USER, path.c_str()) == ERROR_SUCCESS ? S_OK : MAPI_E_NOT_FOUND;
}

}  // namespace mapi
