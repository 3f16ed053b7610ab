#include "BatchPrompts.h"

#include <shellapi.h>

#include "classlib/CommonDialogs.h"

const wchar_t kBatchFileFilter[] = L"Halbor GroupWise Migration File (*.gwbat)|*.gwbat|All Files (*.*)|*.*||";
const wchar_t kExcelFileFilter[] = L"Microsoft Excel (*.xls)|*.xls|All Files (*.*)|*.*||";

namespace {
CBatchPrompts g_dialogs;
CBatchPrompts* g_prompts = &g_dialogs;
}  // namespace

int CBatchPrompts::Ask(CWnd* owner, const std::wstring& text, UINT type) {
  return ::MessageBoxW(owner ? owner->GetSafeHwnd() : nullptr, text.c_str(), L"gwbatch", type);
}

bool CBatchPrompts::ChooseFile(CWnd* owner, bool save, const wchar_t* defaultExtension, const wchar_t* defaultName,
                               const wchar_t* filter, std::wstring& path) {
  CFileDialog dialog(save ? FALSE : TRUE, defaultExtension, defaultName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     filter, owner);
  if (dialog.DoModal() != IDOK) return false;
  path = static_cast<const wchar_t*>(dialog.GetPathName());
  return true;
}

void CBatchPrompts::OpenHelp(CWnd* owner, const std::wstring& chmPath) {
  std::wstring parameter = L"\"" + chmPath + L"\"";
  ShellExecuteW(owner ? owner->GetSafeHwnd() : nullptr, L"open", L"hh.exe", parameter.c_str(), nullptr, SW_SHOWNORMAL);
}

CBatchPrompts& BatchPrompts() { return *g_prompts; }
void SetBatchPrompts(CBatchPrompts* prompts) { g_prompts = prompts ? prompts : &g_dialogs; }
