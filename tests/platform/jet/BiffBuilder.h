// Hand-made BIFF8 record streams for the reader's tests: a globals part and
// worksheets, with the sheet offsets filled in when the stream is finished.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class BiffBuilder {
 public:
  using Bytes = std::vector<uint8_t>;

  static void U16(Bytes& b, uint16_t v) {
    b.push_back(v & 0xFF);
    b.push_back(v >> 8);
  }
  static void U32(Bytes& b, uint32_t v) {
    U16(b, v & 0xFFFF);
    U16(b, v >> 16);
  }
  static void F64(Bytes& b, double v) {
    uint64_t bits;
    static_assert(sizeof bits == sizeof v, "IEEE double");
    __builtin_memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<uint8_t>(bits >> (8 * i)));
  }
  // A Unicode string: 16-bit length (or 8-bit), options, characters (wide when any is above 0xFF).
  static Bytes Text(const std::u16string& text, bool shortCount = false) {
    Bytes b;
    bool wide = false;
    for (char16_t c : text) wide = wide || c > 0xFF;
    if (shortCount)
      b.push_back(static_cast<uint8_t>(text.size()));
    else
      U16(b, static_cast<uint16_t>(text.size()));
    b.push_back(wide ? 1 : 0);
    for (char16_t c : text) {
      if (wide)
        U16(b, c);
      else
        b.push_back(static_cast<uint8_t>(c));
    }
    return b;
  }
  static Bytes Cell(uint16_t row, uint16_t column, uint16_t xf) {
    Bytes b;
    U16(b, row);
    U16(b, column);
    U16(b, xf);
    return b;
  }

  void Record(uint16_t type, const Bytes& data) {
    U16(m_stream, type);
    U16(m_stream, static_cast<uint16_t>(data.size()));
    m_stream.insert(m_stream.end(), data.begin(), data.end());
  }
  void Bof(uint16_t kind, uint16_t version = 0x0600) {
    Bytes b;
    U16(b, version);
    U16(b, kind);
    U32(b, 0);
    U32(b, 0);
    U32(b, 0);
    Record(0x0809, b);
  }
  void Eof() { Record(0x000A, {}); }
  // A sheet entry whose offset is filled in by BeginSheet with the same index.
  void BoundSheet(const std::u16string& name, uint8_t kind = 0) {
    m_sheetEntries.push_back(m_stream.size() + 4);
    Bytes b;
    U32(b, 0);
    b.push_back(0);
    b.push_back(kind);
    Bytes t = Text(name, true);
    b.insert(b.end(), t.begin(), t.end());
    Record(0x0085, b);
  }
  void BeginSheet() {
    size_t at = m_sheetEntries.at(m_sheetsBegun++);
    uint32_t offset = static_cast<uint32_t>(m_stream.size());
    for (int i = 0; i < 4; ++i) m_stream[at + i] = static_cast<uint8_t>(offset >> (8 * i));
    Bof(0x0010);
  }
  // Globals with the usual cell styles: XF 0 general, XF 1 a date format (built-in 14).
  void StandardGlobals(const std::vector<std::u16string>& sheets) {
    Bof(0x0005);
    for (int i = 0; i < 2; ++i) {
      Bytes xf(20, 0);
      xf[2] = i == 0 ? 0 : 14;
      Record(0x00E0, xf);
    }
    for (const auto& name : sheets) BoundSheet(name);
  }
  const Bytes& Stream() const { return m_stream; }
  Bytes& Stream() { return m_stream; }

 private:
  Bytes m_stream;
  std::vector<size_t> m_sheetEntries;
  size_t m_sheetsBegun = 0;
};
