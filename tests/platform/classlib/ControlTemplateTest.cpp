// OLE controls named in dialog templates (class "{CLSID}"), in both template
// forms: the dialog hosts them in the item's place and tab position, its
// members take them over through DDX_Control, their events reach the
// dialog's sink map, and a control that cannot be made fails the dialog.
#include "TestControl.h"
#include "classlib/Afx.h"
#include "classlib/AfxOle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const UINT ID_LABEL = 10;
const UINT ID_TEMPLATE_CONTROL = 77;
const UINT ID_EDIT = 11;
const wchar_t kTestControlClass[] = L"{6B1F7A2E-4C55-4D0B-9E61-0A7C2D9B5E31}";
// Differs from the class above only in its last byte: the text is valid, but no class is
// registered for it.
const wchar_t kUnknownClass[] = L"{6B1F7A2E-4C55-4D0B-9E61-0A7C2D9B5EFF}";

// One control of the dialog, with place and size in dialog units. WS_CHILD and WS_VISIBLE are
// added when the item is written.
struct ItemSpec {
    const wchar_t* className;  // a string class, or an ordinal below when null
    WORD ordinalClass;
    UINT id;
    DWORD style;
    short x, y, cx, cy;
    const wchar_t* text;
};

// Writes a dialog template, plain or extended, as a resource compiler would.
class TemplateWriter {
public:
    // Returns DWORDs because Windows requires a dialog template to start on a DWORD boundary. The
    // buffer is cleared first, so one writer can build several templates; the caller keeps the
    // result alive while the template is in use.
    std::vector<DWORD> Build(bool extended, const std::vector<ItemSpec>& items)
    {
        m_bytes.clear();
        DWORD style = WS_POPUP | WS_CAPTION | DS_SETFONT;
        if (extended) {
            Word(1);
            // The words 1 and 0xFFFF at the start mark an extended template; a plain one starts
            // directly with its style.
            Word(0xFFFF);
            Dword(0);      // help id
            Dword(0);      // extended style
            Dword(style);
            Word(static_cast<WORD>(items.size()));
            Shorts(0, 0, 200, 120);
        } else {
            // The plain form puts the style before the extended style, the reverse of the extended
            // form.
            Dword(style);
            Dword(0);
            Word(static_cast<WORD>(items.size()));
            Shorts(0, 0, 200, 120);
        }
        Word(0);  // no menu
        Word(0);  // the dialog class
        String(L"Template controls");
        // The point size and the font fields after it are present only because the style contains
        // DS_SETFONT. Without that flag they would be read as the first item.
        Word(8);
        if (extended) {
            Word(FW_NORMAL);
            Word(0);  // italic, character set
        }
        String(L"MS Shell Dlg");
        for (const ItemSpec& item : items) {
            // Each item starts on a DWORD boundary, while the strings before it may end on any
            // word.
            Align();
            if (extended) {
                // Help id and extended style come before the style here, and the id takes a DWORD.
                // The plain form has no help id and a WORD for the id.
                Dword(0);
                Dword(0);
                Dword(item.style | WS_CHILD | WS_VISIBLE);
                Shorts(item.x, item.y, item.cx, item.cy);
                Dword(item.id);
            } else {
                Dword(item.style | WS_CHILD | WS_VISIBLE);
                Dword(0);
                Shorts(item.x, item.y, item.cx, item.cy);
                Word(static_cast<WORD>(item.id));
            }
            if (item.className) {
                String(item.className);
            } else {
                // 0xFFFF in place of a string says that the next word is a class ordinal.
                Word(0xFFFF);
                Word(item.ordinalClass);
            }
            String(item.text);
            Word(0);  // no creation data
        }
        // Rounds up to whole DWORDs: 10 bytes give (10 + 3) / 4 = 3. The vector starts zeroed, so
        // the spare bytes at the end are zero.
        std::vector<DWORD> result((m_bytes.size() + 3) / 4);
        std::memcpy(result.data(), m_bytes.data(), m_bytes.size());
        return result;
    }

private:
    void Word(WORD w) { m_bytes.insert(m_bytes.end(), reinterpret_cast<BYTE*>(&w), reinterpret_cast<BYTE*>(&w) + 2); }
    // The low word goes first, as a DWORD lies in memory on Windows.
    void Dword(DWORD d) { Word(LOWORD(d)), Word(HIWORD(d)); }
    void Shorts(short a, short b, short c, short d)
    {
        for (short s : { a, b, c, d })
            Word(static_cast<WORD>(s));
    }
    void String(const wchar_t* text)
    {
        for (const wchar_t* p = text; *p; ++p)
            Word(*p);
        Word(0);
    }
    void Align()
    {
        // Aligns by the offset from the template's start, which is enough because Build returns
        // the bytes in DWORD-aligned storage.
        while (m_bytes.size() % 4)
            m_bytes.push_back(0);
    }
    std::vector<BYTE> m_bytes;
};

// The control stands between two ordinary items, so a wrong tab position shows on either side.
// 0x0082 and 0x0081 are the predefined ordinals of the static and edit classes.
std::vector<ItemSpec> Items(const wchar_t* controlClass)
{
    return {
        { nullptr, 0x0082, ID_LABEL, SS_LEFT, 5, 5, 60, 10, L"Label" },
        { controlClass, 0, ID_TEMPLATE_CONTROL, WS_TABSTOP, 10, 20, 100, 40, L"" },
        { nullptr, 0x0081, ID_EDIT, WS_TABSTOP | WS_BORDER, 10, 70, 100, 14, L"edit" },
    };
}

// Takes the control over into a member, calls it during initialization and collects its events. It
// serves as a modeless dialog directly and as the base of the modal probe.
class CTemplateDialog : public CDialog {
public:
    CWnd m_control;
    CEdit m_edit;
    std::vector<std::wstring> m_texts;
    long m_sumAtInit = 0;

    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Control(dx, ID_TEMPLATE_CONTROL, m_control);
        DDX_Control(dx, ID_EDIT, m_edit);
    }
    BOOL OnInitDialog() override
    {
        // Must come first: the call below works only once m_control has been attached to the
        // hosted control.
        CDialog::OnInitDialog();
        // The control is ready for calls when the program's own set-up runs.
        static const BYTE params[] = VTS_I4 VTS_I2;
        // Adding 2 and 3 this way gives 23, which the tests read back after creation.
        m_control.InvokeHelper(DISPID_TEST_ADD, DISPATCH_METHOD, VT_I4, &m_sumAtInit, params, 2L, 3);
        return TRUE;
    }
    BOOL OnTextChanged(LPCWSTR text, long)
    {
        m_texts.push_back(text ? text : L"(null)");
        return TRUE;
    }
    DECLARE_EVENTSINK_MAP()
};

BEGIN_EVENTSINK_MAP(CTemplateDialog, CDialog)
    ON_EVENT(CTemplateDialog, ID_TEMPLATE_CONTROL, DISPID_TEST_CHANGED, OnTextChanged, VTS_BSTR VTS_I4)
END_EVENTSINK_MAP()

// Posted into a modal dialog: records what it sees, then closes it.
class CModalProbe : public CTemplateDialog {
public:
    bool m_sawControl = false;
    BOOL OnInitDialog() override
    {
        CTemplateDialog::OnInitDialog();
        // Both conditions matter: the member has a window, and it is the very window the dialog
        // finds under the item's id.
        m_sawControl = m_control.m_hWnd && ::GetDlgItem(m_hWnd, ID_TEMPLATE_CONTROL) == m_control.m_hWnd;
        // Posted, not sent, so that the command waits in the queue until initialization is over
        // and then ends the dialog with IDOK.
        PostMessage(WM_COMMAND, IDOK);
        return TRUE;
    }
};

}  // namespace

// The parameter selects the template form and goes straight to Build: false for plain, true for
// extended.
class ControlTemplate : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(AfxOleInit());
        m_cookie = GwRegisterTestControl();
        ASSERT_NE(0u, m_cookie);
    }
    void TearDown() override { CoRevokeClassObject(m_cookie); }
    DWORD m_cookie = 0;
    TemplateWriter m_writer;
};

TEST_P(ControlTemplate, DialogHostsTheControlInItsItemsPlace)
{
    LONG before = GwTestControlObjects();
    std::vector<DWORD> data = m_writer.Build(GetParam(), Items(kTestControlClass));
    {
        CTemplateDialog dialog;
        ASSERT_TRUE(dialog.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(data.data())));
        EXPECT_EQ(23, dialog.m_sumAtInit);
        ASSERT_NE(nullptr, dialog.m_control.m_hWnd);
        EXPECT_EQ(dialog.m_control.m_hWnd, ::GetDlgItem(dialog.m_hWnd, ID_TEMPLATE_CONTROL));
        EXPECT_EQ(&dialog.m_control, CWnd::FromHandlePermanent(dialog.m_control.m_hWnd));
        EXPECT_EQ(before + 1, GwTestControlObjects());

        // The item's place as corners, 10 + 100 = 110 and 20 + 40 = 60, still in dialog units;
        // MapDialogRect turns them into pixels for this dialog's font.
        CRect expected(10, 20, 110, 60);
        dialog.MapDialogRect(&expected);
        CRect placed;
        dialog.m_control.GetWindowRect(&placed);
        dialog.ScreenToClient(&placed);
        EXPECT_EQ(expected, placed);

        // Between the label and the edit box, as in the template.
        HWND label = ::GetDlgItem(dialog.m_hWnd, ID_LABEL);
        // The order of sibling windows is also the tab order, so the next window after the label
        // has to be the control.
        EXPECT_EQ(dialog.m_control.m_hWnd, ::GetWindow(label, GW_HWNDNEXT));
        EXPECT_EQ(dialog.m_edit.m_hWnd, ::GetWindow(dialog.m_control.m_hWnd, GW_HWNDNEXT));
        EXPECT_EQ(CString(L"edit"), dialog.m_edit.GetWindowText());

        // Calls through the member, events into the dialog's sink map.
        dialog.m_control.SetProperty(DISPID_TEST_TEXT, VT_BSTR, L"from the dialog");
        ASSERT_EQ(1u, dialog.m_texts.size());
        EXPECT_EQ(L"from the dialog", dialog.m_texts[0]);
        // Destroyed explicitly, so that the member can be seen to lose its window while the dialog
        // object still exists.
        dialog.DestroyWindow();
        EXPECT_EQ(nullptr, dialog.m_control.m_hWnd);
    }
    EXPECT_EQ(before, GwTestControlObjects()) << "the control goes with the dialog";
}

TEST_P(ControlTemplate, ModalDialogHasItsControlAtInitTime)
{
    LONG before = GwTestControlObjects();
    std::vector<DWORD> data = m_writer.Build(GetParam(), Items(kTestControlClass));
    CModalProbe dialog;
    ASSERT_TRUE(dialog.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(data.data())));
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_TRUE(dialog.m_sawControl);
    EXPECT_EQ(23, dialog.m_sumAtInit);
    // The dialog object is still in scope here, so it is the end of DoModal, not a destructor,
    // that released the control.
    EXPECT_EQ(before, GwTestControlObjects());
}

TEST_P(ControlTemplate, AControlThatCannotBeMadeFailsTheDialog)
{
    LONG before = GwTestControlObjects();
    std::vector<DWORD> data = m_writer.Build(GetParam(), Items(kUnknownClass));
    CTemplateDialog modeless;
    // The label and edit box could be made; the one missing control is enough to fail the whole
    // dialog.
    EXPECT_FALSE(modeless.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(data.data())));
    EXPECT_EQ(nullptr, modeless.m_hWnd);
    CTemplateDialog modal;
    ASSERT_TRUE(modal.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(data.data())));
    // InitModalIndirect accepts the template all the same; the failure shows only when DoModal
    // creates the dialog.
    EXPECT_EQ(-1, modal.DoModal());
    EXPECT_EQ(before, GwTestControlObjects());
}

// Runs each test above once per template form; the function supplies a readable suffix for the
// test names.
INSTANTIATE_TEST_SUITE_P(BothTemplateForms, ControlTemplate, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Extended" : "Plain");
                         });
