// Support of gwbatch's window tests: the application with its main frame made through the
// document template, prompts answered by script, and a driver that acts inside modal loops.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "BatchPrompts.h"
#include "MainFrame.h"
#include "RecordListView.h"
#include "DetailsPane.h"

// Answers message boxes and file dialogs from queues and records what was asked.
class CScriptedPrompts : public CBatchPrompts {
 public:
  int Ask(CWnd* owner, const std::wstring& text, UINT type) override;
  bool ChooseFile(CWnd* owner, bool save, const wchar_t* ext, const wchar_t* name, const wchar_t* filter,
                  std::wstring& path) override;

  void OpenHelp(CWnd* owner, const std::wstring& chmPath) override { helpOpened.push_back(chmPath); }

  std::vector<std::wstring> helpOpened;
  // Yes/No questions go to the real message box (still recorded in `asked`), for a test to
  // answer as the operator does.
  bool realYesNo = false;
  std::deque<int> answers;         // for questions; none left: IDNO (IDOK for an OK box)
  std::deque<std::wstring> files;  // an empty entry cancels; none left: cancel
  std::vector<std::wstring> asked;
  int dialogs = 0;
};

// The one main frame of the test process, made as gwbatch makes it.
CMainFrame& BatchFrame();
// Deletes what the frames saved in the registry (their bars' layout), as before a first start.
void ForgetSavedSettings();
// Another main frame, made as gwbatch makes its one at a new start (the one of BatchFrame()
// stays); null when it could not be made. It goes when it is closed.
CMainFrame* MakeAnotherFrame();
CMorvaExchangeProfileExplorerView& ListView();
CMorvaFileReport& DetailsPane();
// Empties the list and resets the frame's flag and path.
void ResetFrame();

// Runs `start` (which enters a modal loop) while a timer runs each step until it returns
// true, in order. Returns false when the steps did not all finish within timeoutMs, scaled as
// uitest::ScaledWait says (the modal window is then cancelled).
bool RunModal(const std::function<void()>& start, std::vector<std::function<bool()>> steps, DWORD timeoutMs = 8000);
// The enabled, visible dialog window of this thread other than the frame; null when none.
HWND FindModalDialog();

std::wstring TempPath(const wchar_t* name);
std::string Narrow(const std::wstring& text);
