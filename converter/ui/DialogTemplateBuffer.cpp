#include "DialogTemplateBuffer.h"

void CDialogTemplateBuffer::Word(WORD w) { m_words.push_back(w); }

void CDialogTemplateBuffer::Text(const wchar_t* text) {
  for (const wchar_t* c = text ? text : L""; *c; ++c) Word(static_cast<WORD>(*c));
  Word(0);
}

void CDialogTemplateBuffer::Align() {
  // Items start on DWORD boundaries; the buffer itself is WORD data read from its start.
  if (m_words.size() % 2) Word(0);
}

CDialogTemplateBuffer::CDialogTemplateBuffer(const wchar_t* caption, short cx, short cy,
                                             std::initializer_list<CDialogItem> items, DWORD style,
                                             const wchar_t* face) {
  auto dword = [this](DWORD d) {
    Word(LOWORD(d));
    Word(HIWORD(d));
  };
  dword(style | DS_SETFONT);
  dword(0);
  Word(static_cast<WORD>(items.size()));
  for (short v : {short(0), short(0), cx, cy}) Word(static_cast<WORD>(v));
  Word(0);  // no menu
  Word(0);  // the standard dialog class
  Text(caption);
  Word(8);
  Text(face);
  for (const CDialogItem& item : items) {
    Align();
    dword(item.style | WS_CHILD | WS_VISIBLE);
    dword(0);
    for (short v : {item.x, item.y, item.cx, item.cy}) Word(static_cast<WORD>(v));
    Word(static_cast<WORD>(item.id));
    Text(item.windowClass);
    Text(item.text);
    Word(0);  // no creation data
  }
}
