#include "FrameBars.h"

#include "WizardIds.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/CommandBarsOptions.h"
#include "cmdbars/common/ImageManager.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/DockBar.h"
#include "cmdbars/bars/MenuBar.h"
#include "cmdbars/bars/StatusBar.h"
#include "cmdbars/bars/TKPFrameWnd.h"
#include "cmdbars/bars/ThemeDefault.h"
#include "cmdbars/bars/ToolBar.h"

const wchar_t kWizardCaption[] = L"gwmbox - ver 12.10.01";

namespace {

// The default look, but the strips along the frame's edges that hold the
// bars are the frame's own beige.
class CMainFrameTheme : public CTKPBarThemeDefault {
 public:
  void FillDockBar(CDC* dc, CTKPDockBar* dockBar) override {
    CRect client;
    dockBar->GetClientRect(&client);
    dc->FillSolidRect(client, RGB(236, 233, 216));
  }
};

const UINT kFrameMenu = 128;

struct ToolbarCommand {
  UINT id;
  const wchar_t* text;
  UINT icon;  // its 32x32 picture
};
const ToolbarCommand kToolbar[] = {{ID_SOURCE_SINGLE_MAILBOX, L"Single Mailbox", 221},
                                   {ID_SOURCE_BATCH_FILE, L"Batch File", 220},
                                   {ID_FILE_EXPORT, L"Export", 218},
                                   {ID_HELP_CONTENTS, L"Help", 219}};
constexpr int kToolbarIconSize = 32;

const UINT kIndicators[] = {0, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
// Print and print preview never show in the menus.
const UINT kHiddenCommands[] = {57607, 57609};

}  // namespace

BOOL CreateFrameBars(CTKPFrameWnd* frame) {
  auto* status = new CTKPStatusBar;
  status->m_bAutoDelete = TRUE;
  if (!status->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
      !status->SetIndicators(kIndicators, 4)) {
    if (!status->GetSafeHwnd()) delete status;
    return FALSE;
  }
  // The default look until the menu bar is made, unless the program chose one already.
  if (!CTKPBarPaintManager::PeekCurrent()) CTKPBarPaintManager::SetTheme(TKPTHEME_DEFAULT);
  auto* bars = static_cast<CTKPCommandBars*>(RUNTIME_CLASS(CTKPCommandBarsEx)->CreateObject());
  frame->m_pCommandBars = bars;
  bars->SetSite(frame);
  bars->CreateDockBars();
  CTKPMenuBar* menuBar = bars->SetMenu(L"Menu Bar", 0);
  if (!menuBar) return FALSE;
  // Menu 128 of the resources, as the document template's frame has it.
  HMENU menu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kFrameMenu));
  if (!menu) return FALSE;
  const BOOL loaded = menuBar->LoadMenu(menu, TRUE);
  ::DestroyMenu(menu);
  if (!loaded) return FALSE;
  CTKPBarPaintManager::SetTheme(TKPTHEME_NATIVE);
  CTKPToolBar* toolBar = bars->AddToolBar(L"Standard", TKPBAR_TOP);
  if (!toolBar) return FALSE;
  for (const ToolbarCommand& command : kToolbar) {
    CTKPControl* button = toolBar->GetControls()->Add(TKPCONTROL_BUTTON, static_cast<int>(command.id));
    if (!button) return FALSE;
    button->SetCaption(command.text);
    // A missing icon leaves the button with its text only.
    bars->GetImageManager()->SetIconsFromIconResource(command.icon, command.id, kToolbarIconSize,
                                                      kToolbarIconSize);
  }
  toolBar->IconSize = CSize(kToolbarIconSize, kToolbarIconSize);
  toolBar->ShowTextBelowIcons(TRUE);
  toolBar->SetFlags(0);  // neither moved to another side nor floated
  CTKPBarPaintManager::SetCustomTheme(new CMainFrameTheme);
  bars->SetHiddenCommands(kHiddenCommands, 2);
  bars->options->alwaysShowFullMenus = FALSE;
  frame->RecalcLayout();
  return TRUE;
}

namespace {
const wchar_t kBarsProfile[] = L"CommandBars";
}  // namespace

void LoadFrameBarsState(CTKPFrameWnd* frame) {
  CTKPCommandBars* bars = frame->GetCommandBars();
  if (!bars) return;
  bars->LoadOptions(kBarsProfile);
  bars->LoadBarState(kBarsProfile);
  bars->LoadAccelerators(kBarsProfile);
}

void SaveFrameBarsState(CTKPFrameWnd* frame) {
  CTKPCommandBars* bars = frame->GetCommandBars();
  if (!bars) return;
  bars->SaveOptions(kBarsProfile);
  bars->SaveBarState(kBarsProfile);
  bars->SaveAccelerators(kBarsProfile);
}

CRect GetFrameBarsArea(CFrameWnd* frame) {
  CRect area;
  frame->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, CWnd::reposQuery, &area);
  return area;
}
