// Ids of the customization sheet tests' resources.
#pragma once
#define IDR_SHEET_TOOLBAR 0x7A10
#define ID_SHEET_OPEN 0x8600
#define ID_SHEET_SAVE 0x8601
#define ID_SHEET_PROMPT_ONLY 0x8602
