// Resource ids of the toolkit's common services and simple controls. A
// program that uses the toolkit includes tkcommon.rc in its own resource
// script.
#pragma once

#define IDB_TK_ARROWS 9000          // eight 11x11 glyphs, image 4 the drop-down arrow
#define IDB_TK_PINS 9002            // 16-pixel cells: sideways pin, upright pin, cross
#define IDR_TK_EDIT_MENU 9014       // the edit context menu (submenu 1)
#define IDR_TK_EDIT_TOOLBAR 9017    // images of the edit commands

#define IDB_TK_EXPAND_BUTTON 9197          // 19x19 circular expand button of normal groups
#define IDB_TK_EXPAND_BUTTON_SPECIAL 9198  // the same for special groups

#define IDS_TK_SELECT_DIRECTORY 9030
#define IDS_TK_BROWSE_TEXT 9032
#define IDS_TK_DEFAULT_EXT 9033
#define IDS_TK_FILE_FILTER 9034
#define IDS_TK_DIRECTORY_NAME 9035
#define IDS_TK_PUSH_PIN 9036
#define IDS_TK_SHELL_ERROR_FIRST 9037  // 9037-9049: shell error texts
#define IDS_TK_SHELL_ERROR_UNKNOWN 9050

#define IDC_TK_SPLITH 9970
#define IDC_TK_SPLITV 9971
#define IDC_TK_HAND 9973
