/*
 * Lets the framework create the document through its run-time class.
 */
#include "WizardDocument.h"

IMPLEMENT_DYNCREATE(CTarvosEmlConverterGuiDoc, CDocument)
