// Resource identifiers of gwengine.exe.
#pragma once

#define IDR_MAINFRAME 128
#define IDD_GWENGINE_DIALOG 102
