// Control ids, private messages and commands of the wizard; the operator tests find the
// controls by them.
#pragma once
#include <windows.h>

enum WizardControlId : unsigned {
  // Buttons every step has (its command ids).
  IDC_STEP_NEXT = 1,
  IDC_STEP_BACK = 2,
  IDC_STEP_EXIT = 3,
  IDC_STEP_STOP = 4,
  IDC_STEP_PERVIEW = 5,
  // The host view's page control, and the pages in it (59648 + page number).
  IDC_STEP_PAGES = 100,
  IDW_FIRST_STEP_PAGE = 59648,
  // Option buttons of the source and connection steps, told apart by their option numbers.
  IDC_STEP_OPTION = 100,
  // Connection step.
  IDC_CONNECTION_EDIT = 1,
  IDC_BATCH_LIST = 2,
  IDC_SELECT_FILE = 900,
  // Folder step.
  IDC_FOLDER_TREE = 0x1005,
  IDC_ITEM_LIST = 0xFFFF,
  IDC_PREVIEW = 1,
  IDC_FOLDER_SPLITTER = 0xEF07,  // the profile keeps its position under this number
  IDC_ITEM_SPLITTER = 0xE805,
  IDC_DESTINATION = 2311,
  IDC_FOLDER_STATUS = 2316,
  // Saving step.
  IDC_TOGGLE_PROGRESS = 800,
  IDC_PROGRESS_EMAIL = 0xE802,
  IDC_PROGRESS_FOLDER = 0xE803,
  IDC_SAVING_PANEL = 1,
  IDC_SAVE_LOG = 300,
  ID_LOG_FILE_LINK = 61204,
};

// Private messages between the frame, the host view and the steps.
enum WizardMessage : unsigned {
  WM_ENABLE_CONNECTION_STEP = WM_USER + 18,   // 0x412: lParam 1 enables the connection step's buttons
  WM_STEP_ACTIVATE = 0x464,                  // the host view made the step current
  WM_SELECT_STEP = 0x465,                    // wParam: the step to show
  WM_FOLDER_SELECTED = 0x466,                // wParam: the folder's tree path
  WM_ITEM_SELECTED = 0x467,                  // wParam: the item id; lParam: its row
  WM_STOP_FOLDER_SCAN = 0x468,               // the wait window's Stop
  WM_CURRENT_STEP_NOTIFY = 0x46C,
  WM_FOLDER_STEP_DATA = 0x46D,               // wParam: CStepData of an engine reply
  WM_MAILBOX_ROOT_SELECTED = 0x477,
  WM_SAVING_STEP_DATA = 0x4C8,               // wParam: CStepData of a status report
  WM_NEXT_FOLDER = 0x4C9,                    // posted to the frame: the run goes on with what follows
  WM_ENGINE_GONE = 0x4CA,                    // posted to the frame by its timer 2: the engine's window is gone
  WM_SAVING_STEP_FLAG = 0x4CC,               // a batch dialog was cancelled: the run ends
  WM_STEP_PAGE_CHANGED = 0x5F4,
  WM_CMD_SINGLE_MAILBOX = WM_USER + 600,     // 0x658
  WM_CMD_BATCH_FILE = WM_USER + 601,         // 0x659
  WM_CMD_EXPORT = WM_USER + 602,             // 0x65A
  WM_REFRESH_FOLDER_STEP = WM_USER + 603,    // 0x65B
  WM_FOCUS_FOLDER_TREE = WM_USER + 604,      // 0x65C
  WM_SAVING_FINISH_ABORT = WM_USER + 605,    // 0x65D: the saving step ends a run stopped at a report
  WM_HOLD_MINIMUM_SIZE = WM_USER + 606,      // posted to the frame: sized below its smallest size
};

// What WM_FOLDER_STEP_DATA and WM_SAVING_STEP_DATA carry: valid only during the call.
struct CStepData {
  const void* data;
  int code;
};

// Main frame commands (menu 128).
enum WizardCommandId : unsigned {
  ID_HELP_CONTENTS = 32772,
  ID_SOURCE_SINGLE_MAILBOX = 32773,
  ID_SOURCE_BATCH_FILE = 32774,
  ID_FILE_EXPORT = 32775,
  ID_ADVANCE_OPTIONS = 32779,
  ID_SOFTWARE_HOME_PAGE = 32780,
};

// The folder tree's context menu command.
enum : unsigned { ID_UNSELECT_CHILD_FOLDERS = 32781 };

// The steps in the order the host view holds them.
enum WizardStep : int { STEP_SOURCE = 0, STEP_CONNECTION = 1, STEP_FOLDERS = 2, STEP_SAVING = 3 };

// The window class of the main frame, for FindWindow.
#define GWMBOX_FRAME_CLASS L"GwMboxMainFrame"
