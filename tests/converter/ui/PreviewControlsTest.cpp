// The preview's control wrappers hosted in a real window: the calls that reach the controls
// (a control of the tests' own registered under the platform controls' class ids), the
// rich edit window that stands in for a missing rich-text control, and the preview falling
// back to text when the browser cannot be made.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "ItemPreviewPane.h"
#include "PreviewText.h"
#include "RichText.h"
#include "TestControl.h"
#include "UiHarness.h"
#include "WebBrowser2.h"
#include "classlib/AfxOle.h"

namespace {

// What reached a control: "put 22 bool:-1", "call 500 ref:bstr:C:\x.htm ref:i4:14 ref:null ...".
std::vector<std::wstring> g_calls;

// Turns one argument into text that the tests can compare. A by-reference variant is followed to
// what it points at, so one holding the string x gives "ref:bstr:x", and a null pointer gives
// "ref:null" without being read. A true VARIANT_BOOL prints as -1, not 1. A type with no case of
// its own prints only its number.
std::wstring Describe(const VARIANT& v) {
  if (v.vt == (VT_BYREF | VT_VARIANT)) return v.pvarVal ? L"ref:" + Describe(*v.pvarVal) : L"ref:null";
  switch (v.vt) {
    case VT_BOOL:
      return L"bool:" + std::to_wstring(v.boolVal);
    case VT_BSTR:
      return L"bstr:" + std::wstring(v.bstrVal ? v.bstrVal : L"");
    case VT_I4:
      return L"i4:" + std::to_wstring(v.lVal);
    default:
      return L"vt:" + std::to_wstring(v.vt);
  }
}

// Installed by SetUp as the spy on the tests' control. It appends one line per call to g_calls and
// answers S_OK, so the wrapper sees a call that succeeded. Anything that is not a property put is
// written as "call".
HRESULT RecordCall(DISPID id, WORD flags, DISPPARAMS* params) {
  std::wstring call = (flags & DISPATCH_PROPERTYPUT) ? L"put " : L"call ";
  call += std::to_wstring(id);
  // Arguments arrive last first.
  for (UINT i = params ? params->cArgs : 0; i > 0; --i) call += L" " + Describe(params->rgvarg[i - 1]);
  g_calls.push_back(call);
  return S_OK;
}

// A class that is registered but cannot make its objects: the control is not available.
class CUnavailableFactory : public IClassFactory {
 public:
  STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
    *object = (iid == IID_IUnknown || iid == IID_IClassFactory) ? this : nullptr;
    return *object ? S_OK : E_NOINTERFACE;
  }
  // The one instance is a global that is never deleted, so the counts are constants. Release must
  // not report 0, which would mean the object is gone.
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP CreateInstance(IUnknown*, REFIID, void** object) override {
    *object = nullptr;
    // The class itself is found and its factory is reached; it is this step that fails, with the
    // out pointer already set to null.
    return CLASS_E_CLASSNOTAVAILABLE;
  }
  STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};
CUnavailableFactory g_unavailable;

// Each test decides per class id, through Provide or MakeUnavailable, what creation will find.
// That has to happen before the wrapper's Create, which is when the class is looked up.
class PreviewControls : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AfxOleInit());
    g_calls.clear();
    GwSetTestControlSpy(&RecordCall);
    // A failed assertion here skips the test body but still runs TearDown, which is why TearDown
    // checks for a window before destroying it.
    ASSERT_TRUE(m_host.SubclassWindow(
        CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40, 400, 300, nullptr,
                        nullptr, nullptr, nullptr)));
  }
  void TearDown() override {
    if (m_host.GetSafeHwnd()) m_host.DestroyWindow();
    GwSetTestControlSpy(nullptr);
    Revoke();
  }
  // Emptying the list lets this run several times in a test and again in TearDown without revoking
  // a cookie twice.
  void Revoke() {
    for (DWORD cookie : m_cookies) CoRevokeClassObject(cookie);
    m_cookies.clear();
  }
  // The tests' control stands in for a platform control, or the class is made unavailable.
  void Provide(REFCLSID clsid) { m_cookies.push_back(GwRegisterTestControlAs(clsid)); }
  void MakeUnavailable(REFCLSID clsid) {
    DWORD cookie = 0;
    // Multiple use keeps the registration in force for repeated creation attempts until its cookie
    // is revoked.
    ASSERT_EQ(CoRegisterClassObject(clsid, &g_unavailable, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
    m_cookies.push_back(cookie);
  }
  static std::wstring TextOf(CWnd& window) {
    CString text;
    window.GetWindowText(text);
    return text.GetString();
  }

  CWnd m_host;
  std::vector<DWORD> m_cookies;
};

TEST_F(PreviewControls, WrappersAreMadeByClassRecord) {
  std::unique_ptr<CObject> rich(RUNTIME_CLASS(CRichText)->CreateObject());
  std::unique_ptr<CObject> browser(RUNTIME_CLASS(CWebBrowser2)->CreateObject());
  ASSERT_NE(rich, nullptr);
  ASSERT_NE(browser, nullptr);
  EXPECT_TRUE(rich->IsKindOf(RUNTIME_CLASS(CRichText)));
  EXPECT_TRUE(browser->IsKindOf(RUNTIME_CLASS(CWnd)));
}

TEST_F(PreviewControls, TheCallsReachTheControlsWithTheirIdsAndArguments) {
  Provide(CRichText::kClassId);
  Provide(CWebBrowser2::kClassId);
  CRichText rich;
  CWebBrowser2 browser;
  ASSERT_TRUE(rich.Create(L"ignored", L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &m_host, 1));
  ASSERT_TRUE(browser.Create(nullptr, L"", WS_CHILD, CRect(0, 0, 200, 100), &m_host, 2));
  EXPECT_FALSE(rich.IsStandIn());
  EXPECT_EQ(::GetDlgCtrlID(rich.GetSafeHwnd()), 1);
  rich.SetProperty22(TRUE);
  rich.SetText(L"Hello");
  browser.SetVisible(FALSE);
  browser.NavigateFile(L"C:\\body.htm");
  // The whole list is compared, so an extra call, even one made during Create, fails the test as
  // well. TRUE arrives as -1, and the last three arguments of the navigation arrive as
  // by-reference variants with a null pointer.
  const std::vector<std::wstring> expected = {
      L"put 22 bool:-1",
      L"put 10 bstr:Hello",
      L"put 402 bool:0",
      L"call 500 ref:bstr:C:\\body.htm ref:i4:14 ref:null ref:null ref:null",
  };
  EXPECT_EQ(g_calls, expected);
  rich.DestroyWindow();
  browser.DestroyWindow();
}

TEST_F(PreviewControls, ACallTheControlRefusesReachesTheCaller) {
  Provide(CWebBrowser2::kClassId);
  CWebBrowser2 browser;
  ASSERT_TRUE(browser.Create(nullptr, L"", WS_CHILD, CRect(0, 0, 200, 100), &m_host, 2));
  // Replaces the recording spy for this test, so the failure code comes back from the control
  // itself and must surface as an exception. TearDown clears the spy.
  GwSetTestControlSpy([](DISPID, WORD, DISPPARAMS*) -> HRESULT { return DISP_E_TYPEMISMATCH; });
  bool raised = false;
  try {
    browser.SetVisible(TRUE);
  } catch (CException* e) {
    raised = true;
    // MFC exceptions caught by pointer are released through Delete, not the delete operator.
    e->Delete();
  }
  EXPECT_TRUE(raised);
  browser.DestroyWindow();
}

TEST_F(PreviewControls, WithoutTheControlsCreationFailsOrAStandInShowsTheText) {
  MakeUnavailable(CRichText::kClassId);
  MakeUnavailable(CWebBrowser2::kClassId);
  CWebBrowser2 browser;
  EXPECT_FALSE(browser.Create(nullptr, L"", WS_CHILD, CRect(0, 0, 200, 100), &m_host, 2));
  EXPECT_FALSE(browser.HasControl());
  EXPECT_EQ(browser.GetSafeHwnd(), nullptr);
  // Calls on a browser that was never made do nothing.
  browser.SetVisible(TRUE);
  browser.NavigateFile(L"C:\\body.htm");
  CRichText rich;
  ASSERT_TRUE(rich.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &m_host, 1));
  EXPECT_TRUE(rich.IsStandIn());
  rich.SetProperty22(TRUE);
  // Braces and backslashes are RTF syntax, so this checks that text without an RTF header is shown
  // literally. The next text does start with one, and its control words must vanish, leaving "bold
  // word".
  rich.SetText(L"plain {text} \\ here");
  EXPECT_EQ(TextOf(rich), L"plain {text} \\ here");
  rich.SetText(L"{\\rtf1\\ansi bold \\b word\\b0}");
  EXPECT_EQ(TextOf(rich), L"bold word");
  EXPECT_TRUE(g_calls.empty());
  rich.DestroyWindow();
}

TEST_F(PreviewControls, ThePreviewShowsHtmlInTheBrowserWhenThereIsOne) {
  Provide(CRichText::kClassId);
  Provide(CWebBrowser2::kClassId);
  // The HTML engine's class must be creatable too; the browser control alone does not make
  // HasBrowser true.
  Provide(CPreviewContainerDlg::kHtmlEngineClassId);
  CPreviewContainerDlg pane;
  ASSERT_TRUE(pane.CreateContainer(&m_host));
  pane.MoveWindow(0, 0, 300, 200);
  pane.ShowWindow(SW_SHOW);  // the preview's tab shows it
  ASSERT_TRUE(pane.HasBrowser());
  pane.ShowFile(L"C:\\mail\\body.htm");
  EXPECT_TRUE(pane.ShowsBrowser());
  EXPECT_TRUE(pane.m_browser.IsWindowVisible());
  EXPECT_FALSE(pane.m_richText.IsWindowVisible());
  // The RTF is widened character by character, which is enough for the plain ASCII of this text.
  const std::string rtf = TextToRtf(L"plain");
  pane.ShowRtf(std::wstring(rtf.begin(), rtf.end()));
  EXPECT_FALSE(pane.ShowsBrowser());
  EXPECT_FALSE(pane.m_browser.IsWindowVisible());
  EXPECT_TRUE(pane.m_richText.IsWindowVisible());
  // The order the two views rely on.
  ASSERT_EQ(g_calls.size(), 4u);
  // The browser is made visible before it navigates, and hidden before the rich text gets its
  // content. Four entries in all also means that creating the pane sent the controls nothing that
  // was recorded.
  EXPECT_EQ(g_calls[0], L"put 402 bool:-1");
  EXPECT_EQ(g_calls[1].rfind(L"call 500 ref:bstr:C:\\mail\\body.htm ref:i4:14", 0), 0u);
  EXPECT_EQ(g_calls[2], L"put 402 bool:0");
  EXPECT_EQ(g_calls[3].rfind(L"put 10 bstr:{\\rtf", 0), 0u);
  pane.DestroyWindow();
}

TEST_F(PreviewControls, WithoutABrowserHtmlIsShownAsText) {
  wchar_t folder[MAX_PATH];
  ::GetTempPathW(MAX_PATH, folder);
  // The process id in the name keeps test processes running side by side from sharing the file.
  const std::wstring body = std::wstring(folder) + L"preview-controls-" + std::to_wstring(::GetCurrentProcessId()) +
                            L".htm";
  HANDLE file = ::CreateFileW(body.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  const char html[] = "<html><body><p>Kyoto &amp; Osaka</p></body></html>";
  DWORD written = 0;
  ::WriteFile(file, html, sizeof(html) - 1, &written, nullptr);
  ::CloseHandle(file);
  // No browser control; or one without an HTML engine to render with, which is no browser either.
  for (bool controlThere : {false, true}) {
    SCOPED_TRACE(controlThere ? "no engine" : "no control");
    // Drops the previous round's registrations, so the browser's class id can change from
    // unavailable to provided without two factories standing for it at once.
    Revoke();
    MakeUnavailable(CRichText::kClassId);
    if (controlThere) {
      Provide(CWebBrowser2::kClassId);
      MakeUnavailable(CPreviewContainerDlg::kHtmlEngineClassId);
    } else {
      MakeUnavailable(CWebBrowser2::kClassId);
    }
    CPreviewContainerDlg pane;
    ASSERT_TRUE(pane.CreateContainer(&m_host));
    pane.MoveWindow(0, 0, 300, 200);
    pane.ShowWindow(SW_SHOW);
    EXPECT_FALSE(pane.HasBrowser());
    pane.ShowFile(body);
    EXPECT_FALSE(pane.ShowsBrowser());
    EXPECT_TRUE(pane.m_richText.IsWindowVisible());
    // The tags must be gone and the entity decoded to "&". Searching, not comparing, leaves room
    // for line breaks around the paragraph.
    EXPECT_NE(TextOf(pane.m_richText).find(L"Kyoto & Osaka"), std::wstring::npos);
    // The text window fills the pane.
    CRect rect;
    pane.m_richText.GetWindowRect(rect);
    EXPECT_EQ(rect.Width(), 300);
    EXPECT_EQ(rect.Height(), 200);
    // Holds in the second round too, where the tests' browser control is registered: without an
    // engine, no recorded call may reach it.
    EXPECT_TRUE(g_calls.empty());
    pane.DestroyWindow();
  }
  ::DeleteFileW(body.c_str());
}

}  // namespace
