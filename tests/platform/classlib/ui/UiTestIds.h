// Resource and command ids of the class library's window tests.
#pragma once

#define IDR_TESTFRAME 300
#define IDR_TESTDOC 301
#define IDD_EXCHANGE 400
#define IDD_MODAL_EDIT 401
#define IDD_FORM 402
#define IDD_BAR 403
#define IDR_TESTTOOLBAR 500

// The command ids start just above 32768 (0x8000), where application commands begin, which keeps
// them clear of the system command values.
#define ID_TEST_VIEW 32770
#define ID_TEST_DOC 32771
#define ID_TEST_FRAME 32772
#define ID_TEST_APP 32773
#define ID_TEST_NOBODY 32774
#define ID_TEST_EVERYONE 32775
#define ID_TEST_REFRESH 32776
#define ID_TEST_CHECKED 32777
#define ID_TEST_DISABLED 32778

#define IDC_NAME 1001
#define IDC_COUNT 1002
#define IDC_ENABLED 1003
// The radio button ids are not consecutive: the range from 1004 to 1007 also covers IDC_LABEL.
#define IDC_RADIO_A 1004
#define IDC_LABEL 1005
#define IDC_RADIO_B 1006
#define IDC_RADIO_C 1007
#define IDC_KIND 1008
#define IDC_ITEMS 1009
#define IDC_AFTER 1010
#define IDC_MODAL_EDIT 1011
#define IDC_BAR_BUTTON 1012
