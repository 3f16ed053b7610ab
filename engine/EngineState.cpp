/*
 * Builds the process-wide state on first use and returns that same object afterwards.
 */
#include "engine/EngineState.h"

CEngineState& EngineState()
{
    static CEngineState state;
    return state;
}
