/*
 * Walks a BIFF byte stream record by record and decodes the numbers and strings inside.
 * RecordReader hands out Records that point into the caller's buffer, and ContinuedData chains
 * such pieces so that a value can be read across record borders. Nothing is copied until a value
 * is decoded, so the buffer must outlive both. Reads that run out of data return false.
 */
#include "BiffRecords.h"

#include <cstring>

namespace jet {

// Clamping the start keeps m_pos <= m_size, so the unsigned subtractions in Peek cannot wrap.
RecordReader::RecordReader(const uint8_t* data, size_t size, size_t start)
    : m_data(data), m_size(size), m_pos(start <= size ? start : size) {}

bool RecordReader::Peek(Record& out) const {
  if (m_size - m_pos < 4) return false;
  const uint8_t* header = m_data + m_pos;
  size_t length = U16(header + 2);
  if (m_size - m_pos - 4 < length) return false;
  out.type = U16(header);
  out.size = length;
  out.data = header + 4;
  out.offset = m_pos;
  return true;
}

bool RecordReader::Next(Record& out) {
  if (m_pos >= m_size) return false;
  // Bytes remain but form no whole record, so the stream is marked truncated and the position
  // moves to the end; later calls then simply return false.
  if (!Peek(out)) {
    m_truncated = true;
    m_pos = m_size;
    return false;
  }
  m_pos += 4 + out.size;
  return true;
}

double F64(const uint8_t* p) {
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | p[i];
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

double RkNumber(uint32_t rk) {
  double value;
  if (rk & 2) {
    // The signed shift keeps negative values: 0xFFFFFFFE gives -1. With bit 0 also set, 49383
    // (12345 * 4 + 3) gives 12345, then 123.45.
    value = static_cast<double>(static_cast<int32_t>(rk) >> 2);
  } else {
    // The upper 30 bits are the top of a double and the rest is zero: 0x3FF00000 gives 1.0.
    uint64_t bits = static_cast<uint64_t>(rk & 0xFFFFFFFCu) << 32;
    std::memcpy(&value, &bits, sizeof value);
  }
  if (rk & 1) value /= 100.0;
  return value;
}

void ContinuedData::Add(const uint8_t* data, size_t size) { m_pieces.push_back({data, size}); }

void ContinuedData::Collect(const Record& first, RecordReader& reader) {
  Add(first.data, first.size);
  Record next;
  // Peeking first leaves the record after the last CONTINUE for the reader's next call.
  while (reader.Peek(next) && next.type == rec::kContinue) {
    reader.Next(next);
    Add(next.data, next.size);
  }
}

// Skips empty pieces, so after true there is at least one byte to read. At the end the index
// equals the piece count, and LeftInPiece gives 0.
bool ContinuedData::NextPiece() {
  while (m_pieceIndex < m_pieces.size()) {
    ++m_pieceIndex;
    m_pos = 0;
    if (m_pieceIndex < m_pieces.size() && m_pieces[m_pieceIndex].size > 0) return true;
  }
  return false;
}

size_t ContinuedData::Consumed() const {
  size_t total = 0;
  for (size_t i = 0; i < m_pieceIndex && i < m_pieces.size(); ++i) total += m_pieces[i].size;
  // With pieces of 10 and 8 bytes and 3 read from the second, this gives 10 + 3 = 13.
  return total + (m_pieceIndex < m_pieces.size() ? m_pos : 0);
}

bool ContinuedData::ReadU8(uint8_t& out) {
  if (LeftInPiece() == 0 && !NextPiece()) return false;
  out = m_pieces[m_pieceIndex].data[m_pos++];
  return true;
}

bool ContinuedData::ReadU16(uint16_t& out) {
  uint8_t low, high;
  // Reading byte by byte lets a value straddle two pieces.
  if (!ReadU8(low) || !ReadU8(high)) return false;
  out = static_cast<uint16_t>(low | (high << 8));
  return true;
}

bool ContinuedData::ReadU32(uint32_t& out) {
  uint16_t low, high;
  if (!ReadU16(low) || !ReadU16(high)) return false;
  out = low | (static_cast<uint32_t>(high) << 16);
  return true;
}

bool ContinuedData::Skip(size_t count) {
  while (count > 0) {
    if (LeftInPiece() == 0 && !NextPiece()) return false;
    size_t step = LeftInPiece() < count ? LeftInPiece() : count;
    m_pos += step;
    count -= step;
  }
  return true;
}

bool ContinuedData::ReadString(std::u16string& out, bool shortCount) {
  out.clear();
  uint16_t count = 0;
  uint8_t flags = 0;
  if (shortCount) {
    uint8_t small;
    if (!ReadU8(small)) return false;
    count = small;
  } else if (!ReadU16(count)) {
    return false;
  }
  if (!ReadU8(flags)) return false;
  uint16_t runs = 0;
  uint32_t extra = 0;
  // These two counts come before the characters, in this order, though the data they measure
  // follows the text.
  if ((flags & 0x08) && !ReadU16(runs)) return false;
  if ((flags & 0x04) && !ReadU32(extra)) return false;
  bool wide = (flags & 0x01) != 0;
  out.reserve(count);
  size_t left = count;
  while (left > 0) {
    if (LeftInPiece() == 0) {
      // The characters go on in the next piece, which starts with its own option byte.
      if (!NextPiece()) return false;
      // The width can change in mid-string: 4 one-byte characters may end one piece and 6 two-byte
      // ones follow in the next.
      wide = (m_pieces[m_pieceIndex].data[m_pos++] & 0x01) != 0;
      continue;
    }
    const uint8_t* p = m_pieces[m_pieceIndex].data + m_pos;
    size_t available = wide ? LeftInPiece() / 2 : LeftInPiece();
    if (available == 0) {  // half a character before the piece ends: damaged, go on with the next piece
      m_pos = m_pieces[m_pieceIndex].size;
      continue;
    }
    size_t take = available < left ? available : left;
    for (size_t i = 0; i < take; ++i) out.push_back(wide ? static_cast<char16_t>(U16(p + 2 * i)) : p[i]);
    m_pos += wide ? take * 2 : take;
    left -= take;
  }
  // Formatting runs and phonetic data are not needed for the text.
  return Skip(static_cast<size_t>(runs) * 4) && Skip(extra);
}

bool ReadRecordString(const Record& record, size_t& pos, std::u16string& out, bool shortCount) {
  if (pos > record.size) return false;
  ContinuedData data;
  data.Add(record.data + pos, record.size - pos);
  if (!data.ReadString(out, shortCount)) return false;
  // Reached only on success, so a failed read leaves the caller's position unchanged.
  pos += data.Consumed();
  return true;
}

}  // namespace jet
