/*
 * Walks the sector chains of an OLE2 compound file held in memory and refuses those that leave the
 * file or loop. Checker::Run works in a fixed order, as each step reads through what the one
 * before established: header, allocation table, directory, mini stream, directory tree, and last
 * the wanted stream's own chain. Sector numbers are checked before they are turned into pointers,
 * because Sector and Entry do no checks themselves. The first problem found ends the run with a
 * phrase about the file.
 */
#include "CompoundFileCheck.h"

#include <algorithm>
#include <vector>

#include "BiffRecords.h"

namespace jet {

namespace {
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kNoStream = 0xFFFFFFFF;
constexpr uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

class Checker {
 public:
  Checker(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

  bool Run(const std::u16string& streamName, std::string& problem) {
    // The header fields read below, up to the last of the 109 allocation sector numbers (0x4C +
    // 109 * 4 = 512), all lie within these bytes.
    if (m_size < 512) return Fail(problem, "it is shorter than a compound file header");
    for (int i = 0; i < 8; ++i)
      if (m_data[i] != kSignature[i]) return Fail(problem, "it is not an OLE2 compound file");
    uint16_t shift = U16(m_data + 0x1E), miniShift = U16(m_data + 0x20);
    if (shift != 9 && shift != 12) return Fail(problem, "its sector size is not 512 or 4096 bytes");
    // A mini sector must be smaller than a sector. With shifts 9 and 6, each 512-byte sector holds
    // 512 >> 6 = 8 mini sectors.
    if (miniShift == 0 || miniShift >= shift) return Fail(problem, "its mini sector size is impossible");
    m_sectorSize = size_t(1) << shift;
    // The header takes up one sector's space, and a partial last sector counts. A file of 1300
    // bytes with 512-byte sectors has 788 bytes after the header, so 2 sectors, the second with
    // 276 bytes.
    m_sectors = m_size > m_sectorSize ? (m_size - m_sectorSize + m_sectorSize - 1) / m_sectorSize : 0;
    if (!ReadFat(problem)) return false;

    // The directory: a chain of 128-byte entries.
    std::vector<uint32_t> directory;
    if (!Chain(U32(m_data + 0x30), m_fat, directory)) return Fail(problem, "its directory chain is damaged");
    // Entry hands out pointers to whole 128-byte entries without a length check, so each directory
    // sector must be complete.
    for (uint32_t sector : directory)
      if (SectorBytes(sector) < m_sectorSize) return Fail(problem, "its directory is cut short");
    m_entries = directory.size() * (m_sectorSize / 128);
    // Must be set before the first call of Entry, which finds its sector here.
    m_directory = directory;
    if (m_entries == 0 || Entry(0)[0x42] != 5) return Fail(problem, "it has no root entry");

    // The mini stream (held by the root entry) and its allocation table.
    std::vector<uint32_t> miniStream, miniFatSectors;
    if (!Chain(U32(Entry(0) + 0x74), m_fat, miniStream)) return Fail(problem, "its mini stream chain is damaged");
    if (!Chain(U32(m_data + 0x3C), m_fat, miniFatSectors)) return Fail(problem, "its mini allocation table is damaged");
    std::vector<uint32_t> miniFat;
    // These sectors are known to lie in the file, since Chain tests that when it follows m_fat.
    for (uint32_t sector : miniFatSectors) AppendSector(sector, miniFat);
    size_t miniSectors = miniStream.size() * (m_sectorSize >> miniShift);

    // The directory tree, without cycles, and the wanted stream at its top level.
    std::vector<bool> seen(m_entries, false);
    // Has to come before FindTopLevel, which follows the same links without checking for cycles or
    // bad indexes.
    if (!Tree(U32(Entry(0) + 0x4C), seen)) return Fail(problem, "its directory tree is damaged");
    uint32_t found = FindTopLevel(streamName);
    if (found == kNoStream) return true;  // the caller reports the missing stream
    const uint8_t* entry = Entry(found);
    uint64_t streamSize = U32(entry + 0x78);
    // Files with 512-byte sectors use just the low half of the size; the high half is ignored
    // there.
    if (shift == 12) streamSize |= static_cast<uint64_t>(U32(entry + 0x7C)) << 32;
    std::vector<uint32_t> chain;
    // The header gives the size from which a stream lives in ordinary sectors. With a cutoff of
    // 4096, a stream of 4096 bytes follows the FAT and one of 4095 the mini FAT.
    if (streamSize >= U32(m_data + 0x38)) {
      if (!Chain(U32(entry + 0x74), m_fat, chain)) return Fail(problem, "the workbook stream's chain is damaged");
    } else {
      // Chain checks against the file's sectors for m_fat alone. Cutting the mini table to what
      // the mini stream holds makes a link past its end fail as well.
      miniFat.resize(std::min(miniFat.size(), miniSectors));
      if (!Chain(U32(entry + 0x74), miniFat, chain)) return Fail(problem, "the workbook stream's chain is damaged");
    }
    return true;
  }

 private:
  static bool Fail(std::string& problem, const char* text) {
    problem = text;
    return false;
  }
  bool SectorInFile(uint32_t sector) const { return sector < m_sectors; }
  // The header fills the first sector's space, so sector 0 starts at m_sectorSize. The sector must
  // have passed SectorInFile.
  const uint8_t* Sector(uint32_t sector) const { return m_data + (static_cast<size_t>(sector) + 1) * m_sectorSize; }
  // Less than m_sectorSize just for a last sector that the file cuts short. For a sector outside
  // the file the subtraction would wrap.
  size_t SectorBytes(uint32_t sector) const {
    size_t start = (static_cast<size_t>(sector) + 1) * m_sectorSize;
    return std::min(m_sectorSize, m_size - start);
  }
  void AppendSector(uint32_t sector, std::vector<uint32_t>& table) const {
    const uint8_t* p = Sector(sector);
    size_t bytes = SectorBytes(sector);
    for (size_t i = 0; i + 4 <= bytes; i += 4) table.push_back(U32(p + i));
    // Each sector must add exactly m_sectorSize / 4 entries, or the entries of later sectors would
    // stand for the wrong sector numbers. With 278 of 512 bytes present, 69 are read and 59 filled
    // in, 128 in all.
    for (size_t i = bytes; i < m_sectorSize; i += 4) table.push_back(0xFFFFFFFF);  // past the end: free
  }

  // Collects the numbers of the allocation sectors, first from the header and then from the
  // chained list sectors, and joins their contents into m_fat.
  bool ReadFat(std::string& problem) {
    uint32_t fatSectors = U32(m_data + 0x2C);
    // Also bounds the list and table built below by the real size of the file.
    if (fatSectors > m_sectors) return Fail(problem, "it claims more allocation sectors than it has");
    std::vector<uint32_t> list;
    for (int i = 0; i < 109 && list.size() < fatSectors; ++i) list.push_back(U32(m_data + 0x4C + 4 * i));
    uint32_t difat = U32(m_data + 0x44);
    std::vector<bool> seen(m_sectors, false);
    while (list.size() < fatSectors) {
      if (!SectorInFile(difat) || seen[difat]) return Fail(problem, "its allocation sector list is damaged");
      seen[difat] = true;
      const uint8_t* p = Sector(difat);
      // The last number in a list sector links to the next one, leaving 127 of 128 in a 512-byte
      // sector.
      size_t perSector = m_sectorSize / 4 - 1;
      if (SectorBytes(difat) < m_sectorSize) return Fail(problem, "its allocation sector list is cut short");
      for (size_t i = 0; i < perSector && list.size() < fatSectors; ++i) list.push_back(U32(p + 4 * i));
      difat = U32(p + 4 * perSector);
    }
    for (uint32_t sector : list) {
      if (!SectorInFile(sector)) return Fail(problem, "an allocation sector lies past the end of the file");
      AppendSector(sector, m_fat);
    }
    return true;
  }

  // Follows a chain from `start` through `table`: false when it leaves the
  // table, meets a sector that is not part of a chain, or comes back on itself.
  bool Chain(uint32_t start, const std::vector<uint32_t>& table, std::vector<uint32_t>& out) const {
    out.clear();
    std::vector<bool> seen(table.size(), false);
    uint32_t sector = start;
    // A start that is already the end mark gives an empty chain and succeeds. A free entry,
    // 0xFFFFFFFF, is never below the table's size and so fails.
    while (sector != kEndOfChain) {
      if (sector >= table.size() || seen[sector]) return false;
      if (&table == &m_fat && !SectorInFile(sector)) return false;
      seen[sector] = true;
      out.push_back(sector);
      sector = table[sector];
    }
    return true;
  }

  // With 512-byte sectors there are 4 entries in each, so entry 5 is the second one in the
  // directory's second sector. The index must be below m_entries.
  const uint8_t* Entry(size_t index) const {
    size_t perSector = m_sectorSize / 128;
    return Sector(m_directory[index / perSector]) + (index % perSector) * 128;
  }

  // Siblings run left and right, a storage's children hang below it: every
  // entry is met at most once.
  bool Tree(uint32_t root, std::vector<bool>& seen) const {
    // An explicit stack, so that a long run of siblings cannot exhaust the call stack.
    std::vector<uint32_t> stack{root};
    while (!stack.empty()) {
      uint32_t node = stack.back();
      stack.pop_back();
      if (node == kNoStream) continue;
      // Refuses an entry reached by two paths, even where there is no cycle.
      if (node >= m_entries || seen[node]) return false;
      seen[node] = true;
      const uint8_t* e = Entry(node);
      stack.push_back(U32(e + 0x44));
      stack.push_back(U32(e + 0x48));
      stack.push_back(U32(e + 0x4C));
    }
    return true;
  }

  uint32_t FindTopLevel(const std::u16string& name) const {
    // A walk of the root's children (already known to be finite).
    std::vector<uint32_t> stack{U32(Entry(0) + 0x4C)};
    while (!stack.empty()) {
      uint32_t node = stack.back();
      stack.pop_back();
      if (node == kNoStream) continue;
      const uint8_t* e = Entry(node);
      uint16_t bytes = U16(e + 0x40);
      // The length is in bytes and includes the closing zero: "Workbook" has 18, of which the loop
      // takes 8 characters. The name field holds 64 bytes.
      if (bytes >= 2 && bytes <= 64 && e[0x42] == 2) {
        std::u16string entryName;
        for (size_t i = 0; i + 2 < bytes; i += 2) entryName.push_back(static_cast<char16_t>(U16(e + i)));
        if (EqualNames(entryName, name)) return node;
      }
      // The child link at 0x4C is left out, so streams inside nested storages are not found.
      stack.push_back(U32(e + 0x44));
      stack.push_back(U32(e + 0x48));
    }
    return kNoStream;
  }

  // Folds the case of ASCII letters; other characters must match exactly.
  static bool EqualNames(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      char16_t x = a[i] >= u'a' && a[i] <= u'z' ? a[i] - 32 : a[i];
      char16_t y = b[i] >= u'a' && b[i] <= u'z' ? b[i] - 32 : b[i];
      if (x != y) return false;
    }
    return true;
  }

  const uint8_t* m_data;
  size_t m_size;
  size_t m_sectorSize = 512;
  size_t m_sectors = 0;
  // Entry n holds the number of the sector that follows sector n in its chain.
  std::vector<uint32_t> m_fat;
  std::vector<uint32_t> m_directory;
  size_t m_entries = 0;
};
}  // namespace

bool CheckCompoundFile(const uint8_t* data, size_t size, const std::u16string& streamName, std::string& problem) {
  return Checker(data, size).Run(streamName, problem);
}

}  // namespace jet
