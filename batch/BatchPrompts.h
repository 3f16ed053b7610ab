// What gwbatch asks the operator: message boxes and file dialogs. One object serves the
// program; tests put a scripted one in its place.
#pragma once
#include <string>

#include "classlib/Afx.h"

class CBatchPrompts {
 public:
  virtual ~CBatchPrompts() = default;
  // A message box; the answer (IDOK, IDYES, IDNO...). A Yes/No box closes only on Yes or No.
  virtual int Ask(CWnd* owner, const std::wstring& text, UINT type);
  // A common file dialog; false when the operator cancels.
  virtual bool ChooseFile(CWnd* owner, bool save, const wchar_t* defaultExtension, const wchar_t* defaultName,
                          const wchar_t* filter, std::wstring& path);
  // Opens a compiled help file in the HTML Help viewer (hh.exe), not waiting for it.
  virtual void OpenHelp(CWnd* owner, const std::wstring& chmPath);
};

// Whether a Yes/No question got Yes or No: anything else (a box closed some other way) is
// no answer, and a command that would lose work stops.
bool IsAnswered(int answer);

// The prompts in force; SetBatchPrompts(nullptr) returns to the dialogs.
CBatchPrompts& BatchPrompts();
void SetBatchPrompts(CBatchPrompts* prompts);

extern const wchar_t kBatchFileFilter[];
extern const wchar_t kExcelFileFilter[];
