/*
 * Supplies the runtime class through which the template creates the document.
 */
#include "BatchDocument.h"

IMPLEMENT_DYNCREATE(CMorvaExchangeProfileExplorerDoc, CDocument)
