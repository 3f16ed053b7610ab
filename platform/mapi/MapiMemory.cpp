/*
 * Implements MAPI's linked memory blocks and the deep copying of property values on top of them.
 * Each block has a hidden header in front of the pointer the caller sees, and the headers form a
 * singly linked chain. The copy functions hang what they allocate on a parent block, so they undo
 * nothing on failure: freeing the head of the parent's chain also releases a half-made copy.
 * Pointers handed to AllocateMore or FreeBuffer must therefore come from this allocator.
 */
#include "MapiMemory.h"

#include <cstdlib>
#include <cstring>

namespace mapi {

namespace {

// Every block carries a header ahead of the caller's bytes: the next block
// of its chain. The header keeps the caller's bytes aligned for any type.
struct alignas(16) BlockHeader {
  BlockHeader* next;
};

// Steps back one whole header, which the alignment pads to 16 bytes. It is valid just for pointers
// that NewBlock returned.
BlockHeader* HeaderOf(void* buffer) { return reinterpret_cast<BlockHeader*>(buffer) - 1; }

void* NewBlock(ULONG size) {
  // Zero-filled, so unset fields read as 0 or null. A request for 40 bytes allocates 56 and
  // returns the address 16 bytes in.
  auto* header = static_cast<BlockHeader*>(std::calloc(1, sizeof(BlockHeader) + size));
  if (!header) return nullptr;
  header->next = nullptr;
  return header + 1;
}

}  // namespace

SCODE AllocateBuffer(ULONG size, void** out) {
  if (!out) return MAPI_E_INVALID_PARAMETER;
  *out = NewBlock(size);
  return *out ? S_OK : MAPI_E_NOT_ENOUGH_MEMORY;
}

SCODE AllocateMore(ULONG size, void* parent, void** out) {
  if (!out) return MAPI_E_INVALID_PARAMETER;
  *out = nullptr;
  // Without a parent the block becomes the head of its own chain and needs its own FreeBuffer.
  if (!parent) return AllocateBuffer(size, out);
  void* block = NewBlock(size);
  if (!block) return MAPI_E_NOT_ENOUGH_MEMORY;
  BlockHeader* head = HeaderOf(parent);
  // Inserts right behind the parent, without walking the chain: adding B to P -> A gives P -> B ->
  // A. The parent may itself be a linked block, since the new one still ends up in the same chain.
  HeaderOf(block)->next = head->next;
  head->next = HeaderOf(block);
  *out = block;
  return S_OK;
}

ULONG FreeBuffer(void* buffer) {
  if (!buffer) return 0;
  BlockHeader* header = HeaderOf(buffer);
  while (header) {
    // The link must be read before the block that holds it is freed.
    BlockHeader* next = header->next;
    std::free(header);
    header = next;
  }
  return 0;
}

char* CopyString(const char* text, void* parent) {
  // Null is copied as an empty string, so a null result can mean one thing: out of memory.
  // CopyPropValue and CopyStrings rely on that.
  if (!text) text = "";
  size_t n = std::strlen(text) + 1;
  void* copy = nullptr;
  if (AllocateMore(static_cast<ULONG>(n), parent, &copy) != S_OK) return nullptr;
  std::memcpy(copy, text, n);
  return static_cast<char*>(copy);
}

wchar_t* CopyWideString(const wchar_t* text, void* parent) {
  if (!text) text = L"";
  // A size in bytes, terminator included: L"ab" needs (2 + 1) * 2 = 6.
  size_t n = (lstrlenW(text) + 1) * sizeof(wchar_t);
  void* copy = nullptr;
  if (AllocateMore(static_cast<ULONG>(n), parent, &copy) != S_OK) return nullptr;
  std::memcpy(copy, text, n);
  return static_cast<wchar_t*>(copy);
}

namespace {

// Copies `count` elements of `size` bytes into a block linked to `parent`.
SCODE CopyArray(const void* data, ULONG count, size_t size, void* parent, void** out) {
  *out = nullptr;
  // An empty array becomes a null pointer with S_OK, and data is not read, so it may be null as
  // well.
  if (count == 0) return S_OK;
  SCODE sc = AllocateMore(static_cast<ULONG>(count * size), parent, out);
  if (sc == S_OK) std::memcpy(*out, data, count * size);
  return sc;
}

// Copies `count` strings, and the array of pointers to them, into blocks
// linked to `parent`.
template <typename Char>
SCODE CopyStrings(Char* const* strings, ULONG count, Char* (*copy)(const Char*, void*), void* parent, Char*** out) {
  void* block = nullptr;
  SCODE sc = AllocateMore(static_cast<ULONG>(count * sizeof(Char*)), parent, &block);
  *out = static_cast<Char**>(block);
  for (ULONG i = 0; sc == S_OK && i < count; ++i) {
    (*out)[i] = copy(strings[i], parent);
    if (!(*out)[i]) sc = MAPI_E_NOT_ENOUGH_MEMORY;
  }
  return sc;
}

}  // namespace

SCODE CopyPropValue(const SPropValue& source, SPropValue& target, void* parent) {
  // Takes over the tag, the counts and the inline values; the cases below then replace each
  // pointer, which would otherwise still refer to the source's memory.
  target = source;
  void* block = nullptr;
  SCODE sc = S_OK;
  switch (PROP_TYPE(source.ulPropTag)) {
    case PT_STRING8:
      target.Value.lpszA = CopyString(source.Value.lpszA, parent);
      return target.Value.lpszA ? S_OK : MAPI_E_NOT_ENOUGH_MEMORY;
    case PT_UNICODE:
      target.Value.lpszW = CopyWideString(source.Value.lpszW, parent);
      return target.Value.lpszW ? S_OK : MAPI_E_NOT_ENOUGH_MEMORY;
    case PT_BINARY:
      sc = CopyArray(source.Value.bin.lpb, source.Value.bin.cb, 1, parent, &block);
      target.Value.bin.lpb = static_cast<LPBYTE>(block);
      return sc;
    case PT_CLSID:
      // A null GUID pointer counts as zero elements and stays null.
      sc = CopyArray(source.Value.lpguid, source.Value.lpguid ? 1 : 0, sizeof(GUID), parent, &block);
      target.Value.lpguid = static_cast<LPGUID>(block);
      return sc;
    case PT_MV_I2:
      sc = CopyArray(source.Value.MVi.lpi, source.Value.MVi.cValues, sizeof(short), parent, &block);
      target.Value.MVi.lpi = static_cast<short*>(block);
      return sc;
    case PT_MV_LONG:
      sc = CopyArray(source.Value.MVl.lpl, source.Value.MVl.cValues, sizeof(LONG), parent, &block);
      target.Value.MVl.lpl = static_cast<LONG*>(block);
      return sc;
    case PT_MV_BINARY: {
      const ULONG n = source.Value.MVbin.cValues;
      sc = CopyArray(source.Value.MVbin.lpbin, n, sizeof(SBinary), parent, &block);
      target.Value.MVbin.lpbin = static_cast<SBinary*>(block);
      // The copied SBinary array still points at the source's bytes, so each entry gets a copy of
      // its own. The sizes in cb are already right.
      for (ULONG i = 0; sc == S_OK && i < n; ++i) {
        void* bytes = nullptr;
        sc = CopyArray(source.Value.MVbin.lpbin[i].lpb, source.Value.MVbin.lpbin[i].cb, 1, parent, &bytes);
        target.Value.MVbin.lpbin[i].lpb = static_cast<LPBYTE>(bytes);
      }
      return sc;
    }
    case PT_MV_STRING8:
      return CopyStrings(source.Value.MVszA.lppszA, source.Value.MVszA.cValues, CopyString, parent,
                         &target.Value.MVszA.lppszA);
    case PT_MV_UNICODE:
      return CopyStrings(source.Value.MVszW.lppszW, source.Value.MVszW.cValues, CopyWideString, parent,
                         &target.Value.MVszW.lppszW);
    default:
      return S_OK;  // the value is held in the record itself
  }
}

}  // namespace mapi
