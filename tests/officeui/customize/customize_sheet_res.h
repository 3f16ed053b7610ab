// Ids of the customization sheet tests' resources.
#pragma once
// Keeps the resource numbers, 0x7A10 to 0x7A22, apart from the command numbers, 0x8600 to 0x8631,
// without using one twice.
#define IDR_SHEET_TOOLBAR 0x7A10
#define ID_SHEET_OPEN 0x8600
#define ID_SHEET_SAVE 0x8601
#define ID_SHEET_PROMPT_ONLY 0x8602
#define IDR_SHEET_MAIN 0x7A20
#define IDR_SHEET_MAIL 0x7A21
#define IDR_SHEET_CONTEXT 0x7A22
#define ID_SHEET_REPLY_ALL 0x8620
#define ID_SHEET_FORWARD 0x8621
#define ID_SHEET_COPY 0x8630
#define ID_SHEET_PASTE 0x8631
