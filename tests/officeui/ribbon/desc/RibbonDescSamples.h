// Ribbon descriptions made in code for the description tests, the XML check
// and the benchmark: every element type the builder makes, with texts that
// need escaping.
#pragma once

#include "officeui/ribbon/DARARibbonDesc.h"

namespace ribbondesctest {

// Fills an empty description: categories x panels x elements per panel,
// cycling through the element types, plus main button, tab elements, quick
// access commands, a context and a status bar.
void FillSample(CDARARibbonDescription& description, int categories = 2, int panels = 2, int elements = 6);

// A button description with the given command and text.
CDARARibbonButtonDesc* NewButton(UINT id, LPCTSTR text, int smallIndex = -1, int largeIndex = -1);

}  // namespace ribbondesctest
