// The DLL's exports: the four entry points of an in-process server. MAPI is
// bound on the first request for a class object, not while the DLL loads.
#include <random>

#include "uDebug.h"
#include "uImplementation.h"
#include "vcl/ComServ.h"
#include "vcl/Registry.h"

namespace tessmor {

namespace {

vcl::TAutoObjectFactory* NewFactory(vcl::TAutoObjectCreator creator, const CLSID& clsid) {
  auto* factory = new vcl::TAutoObjectFactory(vcl::ComServer(), creator, clsid, vcl::ciMultiInstance, vcl::tmApartment);
  // A failure while building an object for a client shows a message box
  // only when the user's settings ask for it: an in-process server must not
  // stop an unattended client.
  DWORD show = 0, size = sizeof(show);
  factory->ShowErrors = RegGetValueW(HKEY_CURRENT_USER, L"Software\\Tessmor", L"ShowErrors", RRF_RT_REG_DWORD,
                                     nullptr, &show, &size) == ERROR_SUCCESS &&
                        show != 0;
  return factory;
}

}  // namespace

void CreateFactories() {
  Random().seed(static_cast<unsigned>(GetTickCount()) ^ static_cast<unsigned>(GetCurrentProcessId() << 16));
  ProfilesFactory = NewFactory(vcl::CreateAutoObject<TProfiles>, CLSID_Profiles);
  ProfileFactory = NewFactory(vcl::CreateAutoObject<TProfile>, CLSID_Profile);
  ServicesFactory = NewFactory(vcl::CreateAutoObject<TServices>, CLSID_Services);
  ServiceFactory = NewFactory(vcl::CreateAutoObject<TService>, CLSID_Service);
  PropertyBagFactory = NewFactory(vcl::CreateAutoObject<TPropertyBag>, CLSID_PropertyBag);
  ProvidersFactory = NewFactory(vcl::CreateAutoObject<TProviders>, CLSID_Providers);
  ProviderFactory = NewFactory(vcl::CreateAutoObject<TProvider>, CLSID_Provider);
  ProfSectFactory = NewFactory(vcl::CreateAutoObject<TProfSect>, CLSID_ProfSect);
}

namespace {

using PFN_RegOverridePredefKey = LONG(WINAPI*)(HKEY, HKEY);

// Declares the DLL a MAPI application, where the machine keeps that list.
void DeclareMapiApplication() {
  std::wstring path = vcl::ComServer().ModuleFileName();
  std::wstring file = path.substr(path.find_last_of(L"\\/") + 1);
  vcl::TRegistry reg(KEY_ALL_ACCESS);
  reg.RootKey = HKEY_LOCAL_MACHINE;
  if (reg.OpenKey(L"Software\\Microsoft\\Windows Messaging Subsystem\\MSMapiApps", false)) {
    reg.WriteString(file, L"Microsoft Outlook");
    reg.CloseKey();
  }
}

}  // namespace

HRESULT RegisterServer() {
  DebugTrace("in DllRegisterServer");
  HKEY typeLibKey = nullptr, softwareKey = nullptr, userClasses = nullptr;
  HMODULE advapi = nullptr;
  PFN_RegOverridePredefKey overridePredef = nullptr;
  bool canWrite = RegOpenKeyExW(HKEY_CLASSES_ROOT, L"TypeLib", 0, KEY_ALL_ACCESS, &typeLibKey) == ERROR_SUCCESS &&
                  RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software", 0, KEY_ALL_ACCESS, &softwareKey) == ERROR_SUCCESS;
  if (canWrite) {
    DebugTrace("successfully opened HKEY_CLASSES_ROOT and HKEY_LOCAL_MACHINE with r/w access, no need to call "
               "RegOverridePredefKey");
  } else {
    // Without the machine-wide keys, HKEY_CLASSES_ROOT is mapped to the
    // current user's classes while the server registers.
    DebugTrace("Could not open HKEY_CLASSES_ROOT with r/w access");
    advapi = LoadLibraryA("ADVAPI32.dll");
    if (advapi) {
      DebugTrace("loaded ADVAPI32.dll");
      overridePredef = reinterpret_cast<PFN_RegOverridePredefKey>(GetProcAddress(advapi, "RegOverridePredefKey"));
      if (overridePredef) {
        DebugTrace("retrieved RegOverridePredefKey");
        if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Classes", 0, KEY_ALL_ACCESS, &userClasses) ==
            ERROR_SUCCESS) {
          DebugTrace("successfully called RegOpenKeyEx");
          if (overridePredef(HKEY_CLASSES_ROOT, userClasses) == ERROR_SUCCESS) {
            DebugTrace("successfully called RegOverridePredefKey");
          }
        } else {
          userClasses = nullptr;
        }
      }
    }
  }
  HRESULT hr;
  try {
    vcl::ComServer().UpdateRegistry(true);
    hr = S_OK;
  } catch (const vcl::EOleError& e) {
    DebugTrace("error in ComServ.DllRegisterServer: " + vcl::WideToAnsi(e.Message()));
    hr = E_FAIL;
  } catch (...) {
    DebugTrace("error in ComServ.DllRegisterServer: unexpected failure");
    hr = E_FAIL;
  }
  DebugTrace("called ComServ.DllRegisterServer");
  if (userClasses && overridePredef) {
    overridePredef(HKEY_CLASSES_ROOT, nullptr);
    DebugTrace("Remapped HKEY_CLASSES_ROOT");
  }
  if (userClasses) RegCloseKey(userClasses);
  if (typeLibKey) RegCloseKey(typeLibKey);
  if (softwareKey) RegCloseKey(softwareKey);
  if (advapi) FreeLibrary(advapi);
  if (hr == S_OK) DeclareMapiApplication();
  DebugTrace("out of DllRegisterServer");
  return hr;
}

}  // namespace tessmor

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
    DisableThreadLibraryCalls(instance);
    vcl::ComServer().SetModule(instance);
    tessmor::CreateFactories();
  } else if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
    // Freed by the client (not process exit): give the MAPI library back.
    tessmor::UnloadMAPILibrary();
  }
  return TRUE;
}

HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  tessmor::LoadMAPILibrary();
  return vcl::ComServer().GetClassObject(clsid, iid, out);
}

HRESULT WINAPI DllCanUnloadNow() { return vcl::ComServer().CanUnloadNow(); }

HRESULT WINAPI DllRegisterServer() { return tessmor::RegisterServer(); }

HRESULT WINAPI DllUnregisterServer() { return vcl::ComServer().DllUnregisterServer(); }

}  // extern "C"
