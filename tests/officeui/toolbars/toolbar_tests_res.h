// Resources of the toolbar tests.
#pragma once
#define IDR_TEST_TOOLBAR 62000
#define ID_TEST_NEW 62001
#define ID_TEST_OPEN 62002
#define ID_TEST_SAVE 62003
#define ID_TEST_BOLD 62004
#define ID_TEST_NOTEXT 62005
