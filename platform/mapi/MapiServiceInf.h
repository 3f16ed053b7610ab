// The catalogue of message services and providers, in the form MAPI reads
// it: MAPISVC.INF in the system folder, or the copy beside this library.
//   [Services]            service name = description
//   [Default Services]    services a new profile gets with MAPI_DEFAULT_SERVICES
//   [service name]        PR_DISPLAY_NAME, PR_SERVICE_DLL_NAME, PR_SERVICE_ENTRY_NAME,
//                         PR_RESOURCE_FLAGS, PR_SERVICE_SUPPORT_FILES (comma list),
//                         Providers (comma list of provider section names)
//   [provider section]    PR_DISPLAY_NAME, PR_PROVIDER_DISPLAY, PR_PROVIDER_DLL_NAME,
//                         PR_RESOURCE_TYPE, PR_RESOURCE_FLAGS
#pragma once
#include <string>
#include <vector>

#include "MapiHeaders.h"

namespace mapi {

struct ServiceDefinition {
  std::string name;
  std::string displayName;
  std::string dllName;
  std::string entryName;
  LONG resourceFlags = 0;
  std::vector<std::string> supportFiles;
  std::vector<std::string> providers;
};

struct ProviderDefinition {
  std::string section;
  std::string displayName;
  std::string providerDisplay;
  std::string dllName;
  LONG resourceType = 0;
  LONG resourceFlags = 0;
};

std::string ServiceCatalogPath();
bool FindService(const std::string& name, ServiceDefinition& out);
bool FindProvider(const std::string& section, ProviderDefinition& out);
std::vector<std::string> DefaultServices();

}  // namespace mapi
