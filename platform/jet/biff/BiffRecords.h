// Bounds-checked walking of a BIFF8 record stream, and reading of records
// whose data runs on in CONTINUE records (shared strings, long formula
// results). Every read reports failure instead of running past the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace jet {

namespace rec {
constexpr uint16_t kFormula = 0x0006;
constexpr uint16_t kEof = 0x000A;
constexpr uint16_t kDateMode = 0x0022;
constexpr uint16_t kFilePass = 0x002F;
constexpr uint16_t kContinue = 0x003C;
constexpr uint16_t kBoundSheet = 0x0085;
constexpr uint16_t kMulRk = 0x00BD;
constexpr uint16_t kMulBlank = 0x00BE;
constexpr uint16_t kRString = 0x00D6;
constexpr uint16_t kXf = 0x00E0;
constexpr uint16_t kSst = 0x00FC;
constexpr uint16_t kLabelSst = 0x00FD;
constexpr uint16_t kBlank = 0x0201;
constexpr uint16_t kNumber = 0x0203;
constexpr uint16_t kLabel = 0x0204;
constexpr uint16_t kBoolErr = 0x0205;
constexpr uint16_t kString = 0x0207;
constexpr uint16_t kRk = 0x027E;
constexpr uint16_t kFormat = 0x041E;
constexpr uint16_t kBof = 0x0809;
}  // namespace rec

struct Record {
  uint16_t type = 0;
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t offset = 0;  // stream position of the record header
};

class RecordReader {
 public:
  RecordReader(const uint8_t* data, size_t size, size_t start = 0);
  // The next record; false at the end of the stream or when a record runs
  // past it (Truncated() then says so).
  bool Next(Record& out);
  // The record that Next would give, without moving on.
  bool Peek(Record& out) const;
  bool Truncated() const { return m_truncated; }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_pos;
  bool m_truncated = false;
};

inline uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
double F64(const uint8_t* p);
// The number an RK value stands for (an integer or the top of a double, maybe divided by 100).
double RkNumber(uint32_t rk);

// The data of a record and of the CONTINUE records after it, read as one
// sequence; a string's characters that run into the next piece start there
// with a new option byte, as the format requires.
class ContinuedData {
 public:
  void Add(const uint8_t* data, size_t size);
  // Collects `first` and the CONTINUE records that follow it from `reader`.
  void Collect(const Record& first, RecordReader& reader);

  bool ReadU8(uint8_t& out);
  bool ReadU16(uint16_t& out);
  bool ReadU32(uint32_t& out);
  bool Skip(size_t count);
  // A Unicode string with a 16-bit (or, when `shortCount`, 8-bit) length.
  bool ReadString(std::u16string& out, bool shortCount = false);
  // Bytes read so far, over all pieces.
  size_t Consumed() const;

 private:
  bool NextPiece();
  size_t LeftInPiece() const { return m_pieceIndex < m_pieces.size() ? m_pieces[m_pieceIndex].size - m_pos : 0; }

  struct Piece {
    const uint8_t* data;
    size_t size;
  };
  std::vector<Piece> m_pieces;
  size_t m_pieceIndex = 0;
  size_t m_pos = 0;
};

// A Unicode string from one record's bytes (no continuation); advances `pos`.
bool ReadRecordString(const Record& record, size_t& pos, std::u16string& out, bool shortCount = false);

}  // namespace jet
