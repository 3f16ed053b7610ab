// An MDI frame of a fixed size with children that name their documents.
#pragma once

#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/frames/DARAMDIChildWnd.h"

#include <gtest/gtest.h>

#include <vector>

namespace mditest {

// Gives a test a live frame window and children to put in it. SetUp creates, shows and lays out
// the frame before a test, and TearDown destroys it afterwards. In between, both document
// overrides and MakeChild end in DocFrame::Open, which uses one string as a child's title and
// document name. The overrides also record the names they are given, so a test can tell which
// route reopened a document.
class DocChild : public CDARAMDIChildWnd {
public:
    explicit DocChild(LPCWSTR document) : m_strDocument(document) {}
    CString GetDocumentName(CObject** /*ppObj*/) override { return m_strDocument; }
    CString m_strDocument;
};

// Reopens saved documents as children titled by their names.
class DocFrame : public CDARAMDIFrameWnd {
public:
    CDARAMDIChildWnd* OnMDITabHook(LPCTSTR lpszDocument, CObject*) override
    {
        // The name is recorded even when the hook then declines by returning null.
        m_hooked.push_back(lpszDocument);
        return m_bHookMakesWindows ? Open(lpszDocument) : nullptr;
    }
    CDARAMDIChildWnd* CreateDocumentWindow(LPCTSTR lpszDocument, CObject*) override
    {
        m_created.push_back(lpszDocument);
        return Open(lpszDocument);
    }
    CDARAMDIChildWnd* Open(LPCTSTR lpszDocument)
    {
        auto* child = new DocChild(lpszDocument);  // deletes itself with its window
        if (!child->Create(nullptr, lpszDocument, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(10, 10, 210, 160),
                           this))
            return nullptr;
        return child;
    }
    BOOL m_bHookMakesWindows = TRUE;
    std::vector<CString> m_hooked;
    std::vector<CString> m_created;
};

class MDIFrameFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 400;

    void SetUp() override
    {
        frame = new DocFrame;  // deletes itself with its window
        // A popup without caption or border has a client area as large as its window, so tests can
        // expect exactly 600 by 400.
        ASSERT_TRUE(frame->Create(nullptr, L"mdi", WS_POPUP | WS_CLIPCHILDREN, CRect(40, 40, 40 + kWidth, 40 + kHeight)));
        frame->ShowWindow(SW_SHOWNOACTIVATE);
        frame->RecalcLayout();
    }
    void TearDown() override
    {
        if (frame && frame->GetSafeHwnd())
            frame->DestroyWindow();
        // The frame object went with its window, so the pointer must not outlive it.
        frame = nullptr;
    }
    DocChild* MakeChild(LPCWSTR document)
    {
        // The cast holds because Open makes nothing but DocChild objects; a null from a failed
        // creation passes through.
        return static_cast<DocChild*>(frame->Open(document));
    }
    HWND Active() const
    {
        CMDIChildWnd* child = frame->MDIGetActive();
        return child ? child->GetSafeHwnd() : nullptr;
    }
    CDARAMainClientAreaWnd& Client() { return frame->GetClientArea(); }
    // A window's client area in screen coordinates.
    static CRect ClientOnScreen(HWND hwnd)
    {
        CRect rect;
        ::GetClientRect(hwnd, &rect);
        ::MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
    // The whole window, borders included, in the parent's client coordinates: a window filling a
    // 600 by 400 parent gives (0, 0, 600, 400).
    static CRect WindowIn(HWND hwnd, HWND parent)
    {
        CRect rect;
        ::GetWindowRect(hwnd, &rect);
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    DocFrame* frame = nullptr;
};

}  // namespace mditest
