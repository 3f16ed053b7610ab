/*
 * Gives the plain button control its run-time class and serialization support.
 */
#include "cmdbars/bars/ControlButton.h"

IMPLEMENT_SERIAL(CTKPControlButton, CTKPControl, VERSIONABLE_SCHEMA | 16)
