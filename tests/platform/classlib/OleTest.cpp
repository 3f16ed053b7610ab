// OLE: variants and currency with their archive forms, calls through the
// dispatch driver, the clipboard, and drag and drop between two windows.
#include "ArchiveBytes.h"
#include "TestControl.h"
#include "TestWindows.h"
#include "../../TestEnvironment.h"
#include "classlib/Afx.h"
#include "classlib/AfxOle.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

class OleEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(AfxOleInit()); }
    void TearDown() override { AfxOleTerm(); }
};
// Initialising this at namespace scope registers the environment before main starts the tests.
// googletest takes ownership of the object and deletes it.
const auto* g_ole = ::testing::AddGlobalTestEnvironment(new OleEnvironment);

struct VariantForm {
    const char* name;
    COleVariant value;
    Bytes bytes;
};

TEST(OleArchive, VariantsHaveTheirByteForms)
{
    // Each form starts with the two-byte variant type, low byte first, then the value if there is
    // one. A BSTR carries its length in bytes without a terminator, so "ab" gives 4.
    // COleCurrency(1, 5) is 1.0005, stored as 10005 or 0x2715, and the short 1 becomes 0xFFFF as a
    // VT_BOOL.
    const VariantForm cases[] = {
        { "empty", COleVariant(), { 0, 0 } },
        { "I4", COleVariant(long(0x01020304)), { 3, 0, 4, 3, 2, 1 } },
        { "I2", COleVariant(short(-2)), { 2, 0, 0xFE, 0xFF } },
        { "BOOL", COleVariant(short(1), VT_BOOL), { 0x0B, 0, 0xFF, 0xFF } },
        { "R8", COleVariant(1.5), { 5, 0, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F } },
        { "BSTR", COleVariant(L"ab"), { 8, 0, 4, 0, 0, 0, 'a', 0, 'b', 0 } },
        { "CY", COleVariant(COleCurrency(1, 5)), { 6, 0, 0x15, 0x27, 0, 0, 0, 0, 0, 0 } },
        { "DATE", COleVariant(COleDateTime(2.0)), { 7, 0, 0, 0, 0, 0, 0, 0, 0, 0x40 } },
    };
    for (const auto& c : cases) {
        Bytes bytes = StoreBytes([&](CArchive& ar) { ar << c.value; });
        EXPECT_EQ(c.bytes, bytes) << c.name;
        COleVariant back;
        LoadBytes(bytes, [&](CArchive& ar) { ar >> back; });
        EXPECT_TRUE(back == c.value) << c.name;
    }
}

TEST(OleArchive, DatesAndCurrencyKeepTheirStatus)
{
    COleDateTime date(2026, 12, 12, 9, 30, 0);
    COleDateTime invalid;
    invalid.SetStatus(COleDateTime::invalid);
    // Currency counts ten-thousandths: -3 is held as -30000, whose low 32 bits are 0xFFFF8AD0.
    COleCurrency amount(-3, 0);
    Bytes bytes = StoreBytes([&](CArchive& ar) { ar << date << invalid << amount; });
    // A date or an amount takes 4 bytes of status and 8 of value, so the second item starts at
    // offset 12 and the third at 24.
    ASSERT_EQ(12u + 12u + 12u, bytes.size());
    EXPECT_EQ(Bytes({ 1, 0, 0, 0 }), Bytes(bytes.begin() + 12, bytes.begin() + 16));  // invalid's status
    // Currency: status, then the high and the low half of -30000.
    EXPECT_EQ(Bytes({ 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xD0, 0x8A, 0xFF, 0xFF }), Bytes(bytes.begin() + 24, bytes.end()));
    COleDateTime dateBack;
    COleDateTime invalidBack;
    COleCurrency amountBack;
    LoadBytes(bytes, [&](CArchive& ar) { ar >> dateBack >> invalidBack >> amountBack; });
    EXPECT_TRUE(date == dateBack);
    EXPECT_EQ(COleDateTime::invalid, invalidBack.GetStatus());
    EXPECT_TRUE(amount == amountBack);
}

TEST(OleArchive, BogusVariantsFail)
{
    struct Bad {
        const char* name;
        Bytes bytes;
    };
    // The second case claims 0x7FFFFFFF bytes of text but supplies two, and the third gives one of
    // the four bytes an I4 needs. All three must end in a CArchiveException.
    const Bad cases[] = {
        { "unknown type", { 0x24, 0 } },
        { "string longer than the data", { 8, 0, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 0 } },
        { "truncated", { 3, 0, 1 } },
    };
    for (const auto& c : cases) {
        bool failed = false;
        try {
            LoadBytes(c.bytes, [](CArchive& ar) {
                COleVariant v;
                ar >> v;
            });
        } catch (CArchiveException* e) {
            e->Delete();
            failed = true;
        }
        EXPECT_TRUE(failed) << c.name;
    }
}

TEST(OleVariant, ConvertsAndComparesByTypeAndValue)
{
    COleVariant number(long(42));
    number.ChangeType(VT_BSTR);
    EXPECT_EQ(VT_BSTR, number.vt);
    EXPECT_STREQ(L"42", number.bstrVal);
    // The types differ, so the text 42 and the number 42 are unequal; no conversion is tried.
    EXPECT_FALSE(number == COleVariant(long(42)));
    EXPECT_TRUE(number == COleVariant(L"42"));
    COleVariant text(L"not a number");
    bool threw = false;
    try {
        text.ChangeType(VT_I4);
    } catch (COleException* e) {
        EXPECT_EQ(DISP_E_TYPEMISMATCH, e->m_sc);
        e->Delete();
        threw = true;
    }
    EXPECT_TRUE(threw);
    EXPECT_EQ(VT_BSTR, text.vt);  // unchanged after the failure

    CByteArray bytes;
    bytes.Add(1);
    bytes.Add(0xFF);
    COleVariant array(bytes);
    EXPECT_EQ(VT_ARRAY | VT_UI1, array.vt);
    CByteArray back;
    array.GetByteArrayFromVariantArray(back);
    ASSERT_EQ(2, back.GetSize());
    EXPECT_EQ(0xFF, back[1]);
}

TEST(OleCurrency, ArithmeticOverflowMakesItInvalid)
{
    COleCurrency price(12, 3400);
    EXPECT_EQ(123400, price.m_cur.int64);
    EXPECT_EQ(COleCurrency(24, 6800), price * 2);
    EXPECT_EQ(COleCurrency(6, 1700), price / 2);
    EXPECT_EQ(COleCurrency::invalid, (price / 0).GetStatus());
    COleCurrency huge;
    // The largest value leaves no room for adding or doubling, so both become invalid, while
    // subtracting price still fits. Overflow shows in the status, not as an exception or a wrapped
    // amount.
    huge.m_cur.int64 = INT64_MAX;
    EXPECT_EQ(COleCurrency::invalid, (huge + price).GetStatus());
    EXPECT_EQ(COleCurrency::invalid, (huge * 2).GetStatus());
    EXPECT_EQ(COleCurrency::valid, (huge - price).GetStatus());
    // The locale is passed in, so the expected text does not follow the user's default
    // conventions.
    EXPECT_STREQ(L"12.34", price.Format(0, MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT)));
    COleCurrency parsed;
    EXPECT_TRUE(parsed.ParseCurrency(L"7.5", 0, MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT)));
    EXPECT_EQ(75000, parsed.m_cur.int64);
    EXPECT_FALSE(parsed.ParseCurrency(L"seven"));
    EXPECT_EQ(COleCurrency::invalid, parsed.GetStatus());
}

TEST(OleDispatchDriver, CallsWithTypedArgumentsAndResults)
{
    COleDispatchDriver driver(GwCreateTestDispatch());
    // One type byte per argument, joined from string literals and ended by a zero byte. It must
    // match the variable arguments, which InvokeHelper cannot check: the short is passed as a
    // plain int.
    static const BYTE addParams[] = VTS_I4 VTS_I2;
    long sum = 0;
    driver.InvokeHelper(DISPID_TEST_ADD, DISPATCH_METHOD, VT_I4, &sum, addParams, 4L, 7);
    EXPECT_EQ(47, sum);  // first argument first: 4 * 10 + 7

    driver.SetProperty(DISPID_TEST_TEXT, VT_BSTR, L"hello");
    CString text;
    driver.GetProperty(DISPID_TEST_TEXT, VT_BSTR, &text);
    EXPECT_EQ(CString(L"hello"), text);
    long length = 0;
    driver.GetProperty(DISPID_TEST_TEXT, VT_BSTR, &text);
    driver.SetProperty(DISPID_TEST_FLAG, VT_BOOL, TRUE);
    BOOL flag = FALSE;
    driver.GetProperty(DISPID_TEST_FLAG, VT_BOOL, &flag);
    EXPECT_TRUE(flag);
    (void)length;
}

TEST(OleDispatchDriver, FailuresRaiseTheRightExceptions)
{
    COleDispatchDriver driver(GwCreateTestDispatch());
    try {
        driver.InvokeHelper(DISPID_TEST_REFUSE, DISPATCH_METHOD, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_NONE));
        // Without this line a missing exception would pass unnoticed, because the checks sit in
        // the handler.
        ADD_FAILURE() << "no exception";
    } catch (COleDispatchException* e) {
        EXPECT_EQ(1001, e->m_wCode);
        EXPECT_EQ(CString(L"The control refuses."), e->m_strDescription);
        EXPECT_EQ(CString(L"GwTestControl"), e->m_strSource);
        e->Delete();
    }
    try {
        // The object has no member with this id; the failure arrives as a COleException with the
        // HRESULT in m_sc, not as the richer COleDispatchException above.
        driver.InvokeHelper(99, DISPATCH_METHOD, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_NONE));
        ADD_FAILURE() << "no exception";
    } catch (COleException* e) {
        EXPECT_EQ(DISP_E_MEMBERNOTFOUND, e->m_sc);
        e->Delete();
    }
    COleDispatchDriver empty;
    EXPECT_FALSE(empty.CreateDispatch(L"Gw.NoSuchProgId.1"));
}

// Copies text with its terminator into a movable global block, the kind the clipboard takes. The
// size is in bytes: two characters need (2 + 1) * 2 = 6. The function keeps no hold on the block;
// it passes to the caller.
HGLOBAL GlobalText(const wchar_t* text)
{
    size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    memcpy(GlobalLock(memory), text, bytes);
    GlobalUnlock(memory);
    return memory;
}

// Returns a copy, so the block can be freed right after. It reads up to the terminator and leaves
// ownership with the caller.
std::wstring TextOf(HGLOBAL memory)
{
    std::wstring text(static_cast<const wchar_t*>(GlobalLock(memory)));
    GlobalUnlock(memory);
    return text;
}

// Renders a registered format only when asked.
class CDelayedSource : public COleDataSource {
public:
    int m_renders = 0;

protected:
    BOOL OnRenderFileData(LPFORMATETC, CFile* file) override
    {
        // Seven bytes are written without a terminator, so the test reads them into a zeroed
        // buffer of eight. The counter shows how often the data was really asked for.
        ++m_renders;
        file->Write("delayed", 7);
        return TRUE;
    }
};

TEST(OleClipboard, DataSourcesOfferCachedAndDelayedFormats)
{
    CLIPFORMAT custom = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(L"GwClasslibTestFormat"));
    // On the heap because the clipboard keeps it beyond these calls. The test never deletes it and
    // reads m_renders only before the flush, while source is still the owner.
    auto* source = new CDelayedSource;
    source->CacheGlobalData(CF_UNICODETEXT, GlobalText(L"from the clipboard"));
    source->DelayRenderFileData(custom);
    source->SetClipboard();
    EXPECT_EQ(source, COleDataSource::GetClipboardOwner());

    COleDataObject data;
    ASSERT_TRUE(data.AttachClipboard());
    EXPECT_TRUE(data.IsDataAvailable(CF_UNICODETEXT));
    EXPECT_TRUE(data.IsDataAvailable(custom));
    EXPECT_FALSE(data.IsDataAvailable(CF_BITMAP));
    HGLOBAL text = data.GetGlobalData(CF_UNICODETEXT);
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(L"from the clipboard", TextOf(text));
    GlobalFree(text);

    CFile* file = data.GetFileData(custom);
    ASSERT_NE(nullptr, file);
    char read[8] = {};
    EXPECT_EQ(7u, file->Read(read, 7));
    EXPECT_STREQ("delayed", read);
    delete file;
    // Checking availability did not render anything; GetFileData alone did, once.
    EXPECT_EQ(1, source->m_renders);

    std::vector<CLIPFORMAT> formats;
    FORMATETC format;
    data.BeginEnumFormats();
    while (data.GetNextFormat(&format))
        formats.push_back(format.cfFormat);
    EXPECT_NE(formats.end(), std::find(formats.begin(), formats.end(), CLIPFORMAT(CF_UNICODETEXT)));
    EXPECT_NE(formats.end(), std::find(formats.begin(), formats.end(), custom));
    data.Release();

    // Flushed, the data stays on the clipboard without its source.
    COleDataSource::FlushClipboard();
    EXPECT_EQ(nullptr, COleDataSource::GetClipboardOwner());
    COleDataObject after;
    ASSERT_TRUE(after.AttachClipboard());
    HGLOBAL kept = after.GetGlobalData(CF_UNICODETEXT);
    ASSERT_NE(nullptr, kept);
    EXPECT_EQ(L"from the clipboard", TextOf(kept));
    GlobalFree(kept);
}

// Drag and drop between two windows of this process.
class CTextTarget : public COleDropTarget {
public:
    // The callbacks in the order they came. The test looks at the first and the last entry, since
    // the number of "over" entries depends on how the drag loop runs.
    std::vector<std::string> m_events;
    std::wstring m_dropped;
    CPoint m_dropPoint;
    DROPEFFECT OnDragEnter(CWnd*, COleDataObject* data, DWORD, CPoint) override
    {
        m_events.push_back("enter");
        // Copy is offered only when text is present; returning DROPEFFECT_NONE refuses the drop,
        // and OnDrop is then not called.
        return data->IsDataAvailable(CF_UNICODETEXT) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject* data, DWORD, CPoint) override
    {
        m_events.push_back("over");
        return data->IsDataAvailable(CF_UNICODETEXT) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    }
    void OnDragLeave(CWnd*) override { m_events.push_back("leave"); }
    BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT effect, CPoint point) override
    {
        m_events.push_back(effect == DROPEFFECT_COPY ? "drop copy" : "drop other");
        HGLOBAL text = data->GetGlobalData(CF_UNICODETEXT);
        // Refuses before touching m_dropped and m_dropPoint, so a failed read leaves them as they
        // were.
        if (!text)
            return FALSE;
        m_dropped = TextOf(text);
        GlobalFree(text);
        m_dropPoint = point;
        return TRUE;
    }
};

// Drops after the drag has gone on for a few rounds, wherever the mouse is.
class CScriptedSource : public COleDropSource {
public:
    int m_rounds = 0;
    // The counter reaches 1 and 2 on the first two calls, which go on, and 3 on the third, which
    // drops. Keys and Escape are ignored, so no real input is needed.
    SCODE QueryContinueDrag(BOOL, DWORD) override { return ++m_rounds < 3 ? S_OK : DRAGDROP_S_DROP; }
};

TEST(OleDragDrop, TextDraggedFromOneWindowDropsOnTheOther)
{
    CWnd source;
    CWnd target;
    GwTestWindow(&source, nullptr, 0, WS_EX_TOPMOST, 0, 0, WS_VISIBLE);
    GwTestWindow(&target, nullptr, 0, WS_EX_TOPMOST, 300, 200, WS_VISIBLE);
    ASSERT_NE(nullptr, target.m_hWnd);
    CTextTarget dropTarget;
    ASSERT_TRUE(dropTarget.Register(&target));
    EXPECT_FALSE(dropTarget.Register(&target));  // once per target

    // OLE picks the target from the window under the pointer, so it must be there before the drag
    // starts. From the target's corner at (300, 200) it is 40 and 50 pixels in, the point checked
    // below.
    SetCursorPos(340, 250);
    COleDataSource data;
    data.CacheGlobalData(CF_UNICODETEXT, GlobalText(L"dragged text"));
    CScriptedSource dropSource;
    // An empty rectangle contains no point, so there is no waiting for the pointer to leave it.
    CRect noWait(0, 0, 0, 0);
    DROPEFFECT effect = data.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, &noWait, &dropSource);

    EXPECT_EQ(DROPEFFECT_COPY, effect);
    EXPECT_EQ(L"dragged text", dropTarget.m_dropped);
    EXPECT_EQ(CPoint(40, 50), dropTarget.m_dropPoint);  // in the target's client coordinates
    ASSERT_FALSE(dropTarget.m_events.empty());
    EXPECT_EQ("enter", dropTarget.m_events.front());
    EXPECT_EQ("drop copy", dropTarget.m_events.back());
    EXPECT_EQ(1, data.m_dwRef);  // OLE let go of the source

    // The registration is tied to the window handle, so it is revoked while the window still
    // exists.
    dropTarget.Revoke();
    source.DestroyWindow();
    target.DestroyWindow();
}

TEST(OleDragDrop, DefaultSourceCancelsWithoutAButtonHeldAndAStartedDrag)
{
    COleDropSource source;
    EXPECT_EQ(DRAGDROP_S_CANCEL, source.QueryContinueDrag(TRUE, MK_LBUTTON));
    EXPECT_EQ(S_OK, source.QueryContinueDrag(FALSE, MK_LBUTTON));
    EXPECT_EQ(DRAGDROP_S_CANCEL, source.QueryContinueDrag(FALSE, 0));  // never started
    source.m_bDragStarted = TRUE;
    // The same released button that cancelled above is a drop once the drag has begun; pressing a
    // second button cancels even then.
    EXPECT_EQ(DRAGDROP_S_DROP, source.QueryContinueDrag(FALSE, 0));
    EXPECT_EQ(DRAGDROP_S_CANCEL, source.QueryContinueDrag(FALSE, MK_LBUTTON | MK_RBUTTON));
}

TEST(OleDragDrop, APressRestingInPlaceStartsTheDragWhenTheDelayRunsOut)
{
    CWnd window;
    GwTestWindow(&window, nullptr, 0, WS_EX_TOPMOST, 0, 0, WS_VISIBLE);
    ASSERT_NE(nullptr, window.m_hWnd);
    MSG stale;
    // Empties the queue of mouse messages left from earlier, since an old button release would end
    // the wait before the delay.
    while (::PeekMessageW(&stale, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
    }
    // No input comes while the press waits. Should the wait never end by
    // itself, a release posted from another thread much later ends it as
    // "no drag", so the check fails instead of hanging.
    HANDLE done = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const HWND hwnd = window.m_hWnd;
    std::atomic<bool> rescued{false};
    std::thread guard([done, hwnd, &rescued] {
        // The event stays signalled, so setting it before this wait begins still ends the wait at
        // once. In a normal run that happens long before the limit and nothing is posted.
        if (::WaitForSingleObject(done, ScaledWaitMs(10000)) == WAIT_TIMEOUT) {
            rescued = true;
            ::PostMessageW(hwnd, WM_LBUTTONUP, 0, 0);
        }
    });
    COleDropSource source;
    source.m_nDragDelay = 50;
    source.m_rectStartDrag = CRect(-5000, -5000, 5000, 5000);  // the pointer never leaves it
    const BOOL started = source.OnBeginDrag(&window);
    ::SetEvent(done);
    // Joined before rescued is read and done is closed, because the thread uses both.
    guard.join();
    ::CloseHandle(done);
    EXPECT_FALSE(rescued) << "the wait ended only when other input came";
    EXPECT_TRUE(started);
    EXPECT_TRUE(source.m_bDragStarted);
    EXPECT_EQ(nullptr, ::GetCapture()) << "the wait lets the capture go";
    window.DestroyWindow();
}

// A class of the program's own that COM clients create through its factory.
class CAutomated : public CCmdTarget {
    DECLARE_DYNCREATE(CAutomated)
    DECLARE_OLECREATE(CAutomated)
public:
    // Counts live instances, so the test can tell when the last release destroyed the object.
    // Interlocked updates keep the count right whichever thread does it.
    static LONG s_live;
    CAutomated()
    {
        // Without this call the object would have no IDispatch for clients, which the test asks
        // for.
        EnableAutomation();
        InterlockedIncrement(&s_live);
    }
    ~CAutomated() override { InterlockedDecrement(&s_live); }
};
LONG CAutomated::s_live = 0;
IMPLEMENT_DYNCREATE(CAutomated, CCmdTarget)
IMPLEMENT_OLECREATE(CAutomated, "Gw.ClasslibTest.Automated", 0x2d4c1b7a, 0x8e31, 0x4f0a, 0x9b, 0x52, 0x61, 0x0e, 0x7d,
                    0x43, 0xa8, 0x19)

TEST(OleObjectFactory, RegisteredClassesAreCreatedThroughCom)
{
    // CoCreateInstance finds the class through this in-process registration, so it has to come
    // first.
    ASSERT_TRUE(COleObjectFactory::RegisterAll());
    EXPECT_TRUE(CAutomated::factory.IsRegistered());
    IDispatch* dispatch = nullptr;
    ASSERT_EQ(S_OK, CoCreateInstance(CAutomated::guid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                     reinterpret_cast<void**>(&dispatch)));
    CCmdTarget* object = CCmdTarget::FromIDispatch(dispatch);
    ASSERT_NE(nullptr, object);
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CAutomated)));
    EXPECT_EQ(1, object->m_dwRef);
    EXPECT_EQ(1, CAutomated::s_live);
    dispatch->Release();
    EXPECT_EQ(0, CAutomated::s_live);  // the client's release was the last

    // An interface the object lacks: nothing is left behind.
    IStream* stream = nullptr;
    EXPECT_EQ(E_NOINTERFACE, CoCreateInstance(CAutomated::guid, nullptr, CLSCTX_INPROC_SERVER, IID_IStream,
                                              reinterpret_cast<void**>(&stream)));
    EXPECT_EQ(0, CAutomated::s_live);

    COleObjectFactory::RevokeAll();
    EXPECT_FALSE(CAutomated::factory.IsRegistered());
    // With the class object revoked the same request must fail; the exact code is left open.
    EXPECT_NE(S_OK, CoCreateInstance(CAutomated::guid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                     reinterpret_cast<void**>(&dispatch)));
}

}  // namespace
