/*
 * Defines distinct integer macros that a resource script can also read.
 */
#pragma once
#define IDS_TK_TEST 100
#define IDD_TK_TEST 200
#define IDR_TK_TEST 300
#define IDM_TK_ONE 301
#define IDM_TK_TWO 302
#define IDB_TK_TEST_ALPHA 400
#define IDI_TK_TEST_ICONS 401
#define IDR_TK_TEST_ALPHA_BAR 402
