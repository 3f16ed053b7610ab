#pragma once
#define IDS_TK_TEST 100
#define IDD_TK_TEST 200
#define IDR_TK_TEST 300
#define IDM_TK_ONE 301
#define IDM_TK_TWO 302
