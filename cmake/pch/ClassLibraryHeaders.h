// Everything of the class library, for the toolkits, the programs built on
// them and their tests.
#pragma once
#include "WindowsHeaders.h"
#include "classlib/Afx.h"
