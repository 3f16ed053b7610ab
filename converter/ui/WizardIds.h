// Control ids of the wizard's windows; the operator tests find the controls by them.
#pragma once

enum WizardPageId : unsigned {
  IDW_PAGE_SOURCE = 1001,
  IDW_PAGE_CONNECTION = 1002,
  IDW_PAGE_FOLDERS = 1003,
  IDW_PAGE_SAVING = 1004,
};

enum WizardControlId : unsigned {
  // Buttons every page has.
  IDC_STEP_NEXT = 2001,
  IDC_STEP_BACK = 2002,
  IDC_STEP_EXIT = 2003,
  IDC_STEP_LIST = 2004,  // the list of steps on the left
  // Source step.
  IDC_SOURCE_SINGLE = 2101,
  IDC_SOURCE_BATCH = 2102,
  // Connection step: modes 1 to 5 are IDC_MODE_DEFAULT + mode - 1.
  IDC_MODE_DEFAULT = 2201,
  IDC_MODE_ONLINE = 2202,
  IDC_MODE_CACHING = 2203,
  IDC_MODE_REMOTE = 2204,
  IDC_MODE_COMMAND = 2205,
  IDC_USER_ID = 2211,
  IDC_PASSWORD = 2212,
  IDC_ADDRESS = 2213,
  IDC_PORT = 2214,
  IDC_CACHING_PATH = 2215,
  IDC_REMOTE_PATH = 2216,
  IDC_COMMAND_LINE = 2217,
  IDC_SHOW_ARCHIVE = 2221,
  IDC_DEFAULT_ARCHIVE = 2222,
  IDC_SPECIFY_ARCHIVE = 2223,
  IDC_ARCHIVE_PATH = 2224,
  IDC_BATCH_FILE = 2231,
  IDC_SELECT_FILE = 900,
  IDC_BATCH_LIST = 2233,
  // Folder step.
  IDC_FOLDER_TREE = 2301,
  IDC_ITEM_LIST = 2302,
  IDC_PREVIEW = 2303,
  IDC_DESTINATION = 2311,
  IDC_DATE_FROM = 2312,
  IDC_DATE_TO = 2313,
  IDC_RENAME_FROM = 2314,
  IDC_RENAME_TO = 2315,
  IDC_FOLDER_STATUS = 2316,
  IDC_DATE_PERIOD = 2317,
  IDC_FOLDER_SPLITTER = 61191,  // the profile keeps its position under this number
  IDC_ITEM_SPLITTER = 59397,
  // Saving step.
  IDC_SAVE_PROGRESS = 2401,
  IDC_SAVE_STATUS = 2402,
  IDC_SAVE_LOG = 2403,
  IDC_SAVE_STOP = 2404,
};

// Main frame commands (menu 128).
enum WizardCommandId : unsigned {
  ID_SOURCE_SINGLE_MAILBOX = 32772,
  ID_SOURCE_BATCH_FILE = 32773,
  ID_FILE_EXPORT = 32774,
  ID_HELP_CONTENTS = 32775,
  ID_ADVANCE_OPTIONS = 32779,
};

// Messages the folder step's controls send to the step.
enum WizardMessage : unsigned {
  WM_FOLDER_SELECTED = 0x466,        // wParam: the folder's tree path
  WM_ITEM_SELECTED = 0x467,          // wParam: the item id; lParam: its row
  WM_MAILBOX_ROOT_SELECTED = 0x477,
};

// The folder tree's context menu command.
enum : unsigned { ID_UNSELECT_CHILD_FOLDERS = 32781 };

// The window class of the main frame, for FindWindow.
#define GWMBOX_FRAME_CLASS L"GwMboxMainFrame"
