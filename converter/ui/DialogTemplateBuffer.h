// Dialog templates built in memory from a table of controls, so that the wizard's dialogs
// live in its library (its tests make them too) with the places and texts of their resources.
#pragma once
#include <windows.h>

#include <initializer_list>
#include <vector>

struct CDialogItem {
  const wchar_t* windowClass;  // "BUTTON", "EDIT", "SysListView32", ...
  const wchar_t* text;
  UINT id;
  DWORD style;  // WS_CHILD | WS_VISIBLE are added
  short x, y, cx, cy;  // dialog units
};

class CDialogTemplateBuffer {
 public:
  // A modal-style dialog (pop-up, caption, system menu unless told otherwise) in 8-point
  // "MS Shell Dlg" unless another face is given.
  CDialogTemplateBuffer(const wchar_t* caption, short cx, short cy, std::initializer_list<CDialogItem> items,
                        DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER,
                        const wchar_t* face = L"MS Shell Dlg");
  LPCDLGTEMPLATEW Get() const { return reinterpret_cast<LPCDLGTEMPLATEW>(m_words.data()); }

 private:
  void Align();
  void Word(WORD w);
  void Text(const wchar_t* text);
  std::vector<WORD> m_words;
};
