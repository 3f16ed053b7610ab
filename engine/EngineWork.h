// Work of the engine that lives outside the dialog, called from its
// handlers.
#pragma once

// Releases the trash, account and session (logging out of the session) and
// uninitialises COM for the thread. Safe to call when nothing is held.
void LogoutGroupWise();
