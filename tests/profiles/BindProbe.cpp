// Binds MAPI as the server does and prints what it found: the library's
// path (or "none") and whether profile administration was bound. Started
// by the binding tests in a fresh process for each registry state.
#include <cstdio>

#include "MAPIUtil.h"

int main() {
  tessmor::LoadMAPILibrary();
  std::string path = tessmor::MAPIPath();
  std::printf("%s\n%d\n", path.empty() ? "none" : path.c_str(), tessmor::pMAPIAdminProfiles != nullptr ? 1 : 0);
  return 0;
}
