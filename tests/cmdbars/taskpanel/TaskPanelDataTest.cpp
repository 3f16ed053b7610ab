// Task panel items as data: property exchange round trips, the drag and
// clipboard form, and drops fed with data objects made in this process.
#include "cmdbars/common/PropExchange.h"
#include "cmdbars/taskpanel/TaskPanel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Joins a data source to a COleDataObject that reads it directly, with no clipboard or running
// drag between them. It takes over the caller's single reference to the source, so the caller must
// not release the source as well.
struct DataObject {
    explicit DataObject(COleDataSource* s) : source(s)
    {
        // GetInterface adds no reference, and FALSE tells the data object not to release one,
        // which keeps the count balanced.
        object.Attach(static_cast<LPDATAOBJECT>(source->GetInterface(&IID_IDataObject)), FALSE);
    }
    ~DataObject()
    {
        // The reader lets go first, because InternalRelease may delete the source it points into.
        object.Release();
        source->InternalRelease();
    }
    COleDataSource* source;
    COleDataObject object;
};

std::string Bytes(COleDataObject& object, CLIPFORMAT format)
{
    HGLOBAL memory = object.GetGlobalData(format);
    if (!memory)
        return "<none>";
    // Built from pointer and size, so zero bytes are kept and a comparison also covers the
    // terminator.
    std::string bytes(static_cast<const char*>(::GlobalLock(memory)), ::GlobalSize(memory));
    ::GlobalUnlock(memory);
    ::GlobalFree(memory);
    return bytes;
}

// A top-level window, taller than the shared frame, to hold panels.
struct TallFrame {
    TallFrame()
    {
        hwnd = ::CreateWindowExW(0, L"STATIC", L"frame", WS_OVERLAPPEDWINDOW, 0, 0, 300, 400, nullptr, nullptr,
                                 ::GetModuleHandleW(nullptr), nullptr);
    }
    ~TallFrame() { ::DestroyWindow(hwnd); }
    HWND hwnd;
};

// Fills a panel with one group that holds a link at index 0 and a hidden text line at index 1. The
// tests count on these positions and texts. The panel needs no window for this, and the returned
// group belongs to it.
CTKPTaskPanelGroup* FillPanel(CTKPTaskPanel& panel)
{
    CTKPTaskPanelGroup* group = panel.AddGroup(0, -1);
    group->SetCaption(L"Folders");
    group->SetSpecialGroup(TRUE);
    group->m_rcMarginsOuter.SetRect(0, 10, 0, 0);
    CTKPTaskPanelGroupItem* link = group->AddLinkItem(0, -1);
    link->SetCaption(L"Inbox");
    link->SetTooltip(L"The inbox");
    link->SetBold(TRUE);
    link->m_strDragText = L"abc";
    group->AddTextItem(L"12 items")->SetVisible(FALSE);
    return group;
}

TEST(TaskPanelData, ArchiveExchangeRoundTrip)
{
    CTKPTaskPanel source;
    FillPanel(source);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CTKPPropExchangeArchive px(ar);
        source.GetGroups()->DoPropExchange(&px);
        // Closing flushes what the archive still buffers into the file, so it has to come before
        // the file is rewound and read.
        ar.Close();
    }
    // Writing left the position at the end, and loading starts from wherever the file stands.
    file.SeekToBegin();
    CTKPTaskPanel target;
    {
        CArchive ar(&file, CArchive::load);
        CTKPPropExchangeArchive px(ar);
        target.GetGroups()->DoPropExchange(&px);
    }
    ASSERT_EQ(target.GetGroupCount(), 1);
    CTKPTaskPanelGroup* group = target.GetGroup(0);
    EXPECT_EQ(group->GetCaption(), L"Folders");
    EXPECT_TRUE(group->IsSpecialGroup());
    EXPECT_EQ(group->m_rcMarginsOuter, CRect(0, 10, 0, 0));
    // The links between objects are rebuilt on loading: the group points to the panel it was read
    // into, not to the source, and below, the item points to its new group.
    EXPECT_EQ(group->GetTaskPanel(), &target);
    ASSERT_EQ(group->GetItemCount(), 2);
    CTKPTaskPanelGroupItem* link = group->GetAt(0);
    EXPECT_EQ(link->GetCaption(), L"Inbox");
    EXPECT_EQ(link->GetTooltip(), L"The inbox");
    EXPECT_EQ(link->GetType(), TKP_TPITEM_LINK);
    EXPECT_TRUE(link->IsBold());
    EXPECT_EQ(link->GetDragText(), L"abc");
    EXPECT_EQ(link->GetGroup(), group);
    EXPECT_FALSE(group->GetAt(1)->IsVisible());
}

// A group's expanded state is applied through its panel: read by a panel it
// comes back collapsed; made from drag data, without a panel, it keeps the
// state a new group has.
TEST(TaskPanelData, ExpandedStateGoesThroughThePanel)
{
    CTKPTaskPanel source;
    CTKPTaskPanelGroup* collapsed = FillPanel(source);
    collapsed->SetExpanded(FALSE);
    ASSERT_FALSE(collapsed->IsExpanded());

    CMemFile archive;
    {
        CArchive ar(&archive, CArchive::store);
        CTKPPropExchangeArchive px(ar);
        source.GetGroups()->DoPropExchange(&px);
        ar.Close();
    }
    archive.SeekToBegin();
    CTKPTaskPanel viaPanel;
    {
        CArchive ar(&archive, CArchive::load);
        CTKPPropExchangeArchive px(ar);
        viaPanel.GetGroups()->DoPropExchange(&px);
    }
    ASSERT_EQ(viaPanel.GetGroupCount(), 1);
    EXPECT_FALSE(viaPanel.GetGroup(0)->IsExpanded());

    CSharedFile memory;
    // Lays the file over the saved block. A fresh file starts at position 0, so no rewind is
    // needed before reading.
    memory.SetHandle(collapsed->SaveToGlobalMemory());
    CTKPTaskPanelItem* copy = CTKPTaskPanelItem::LoadFromFile(&memory);
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->IsGroup());
    CTKPTaskPanel target;
    // The copy now belongs to the collection, so the test does not release it.
    target.GetGroups()->InsertAt(0, copy);
    EXPECT_TRUE(target.GetGroup(0)->IsExpanded());
    EXPECT_EQ(target.GetGroup(0)->GetCaption(), L"Folders");
}

TEST(TaskPanelData, DragFormCarriesTheItemAndItsText)
{
    CTKPTaskPanel panel;
    CTKPTaskPanelGroupItem* link = FillPanel(panel)->GetAt(0);
    DataObject data(new COleDataSource);
    // The second argument decides whether the item's text goes along. With TRUE the source offers
    // CF_TEXT beside the item; with FALSE, further down, only the item.
    ASSERT_TRUE(link->PrepareDataSource(data.source, TRUE));
    EXPECT_EQ(Bytes(data.object, CF_TEXT), std::string("abc", 4));  // three characters and a zero
    CTKPTaskPanelItem* copy = CTKPTaskPanelItem::CreateFromData(&data.object);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsKindOf(RUNTIME_CLASS(CTKPTaskPanelGroupItem)));
    EXPECT_EQ(copy->GetCaption(), L"Inbox");
    // This copy was never put into a group, so the test gives up its reference itself.
    copy->InternalRelease();

    DataObject plain(new COleDataSource);
    ASSERT_TRUE(link->PrepareDataSource(plain.source, FALSE));
    EXPECT_EQ(Bytes(plain.object, CF_TEXT), "<none>");
}

// A group item whose drag text is worked out when it is asked for.
struct ComputedDragText : CTKPTaskPanelGroupItem {
    CString GetDragText() const override { return L"xyz"; }
};

TEST(TaskPanelData, DragTextIsTheOneTheItemGives)
{
    CTKPTaskPanel panel;
    CTKPTaskPanelGroup* group = FillPanel(panel);
    // FillPanel's link has a stored drag text, but this item stores none. The bytes "xyz" can only
    // come from the override, so they show that the data source is filled through the virtual
    // GetDragText.
    auto* item = static_cast<CTKPTaskPanelGroupItem*>(group->GetItems()->Add(new ComputedDragText, 0));
    DataObject data(new COleDataSource);
    ASSERT_TRUE(item->PrepareDataSource(data.source, TRUE));
    EXPECT_EQ(Bytes(data.object, CF_TEXT), std::string("xyz", 4));
}

// Loading makes the exchange's owner the item's panel, also when it has none.
TEST(TaskPanelData, LoadingTakesTheExchangesPanel)
{
    CTKPTaskPanel panel;
    CTKPTaskPanelGroup* group = FillPanel(panel);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CTKPPropExchangeArchive px(ar);
        group->DoPropExchange(&px);
        ar.Close();
    }
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load);
        CTKPPropExchangeArchive px(ar);
        // The condition this test rests on: an exchange that nobody gave an owner. In the round
        // trips above the exchange goes through a panel's collection instead of straight to the
        // group.
        ASSERT_EQ(px.m_pOwner, nullptr);
        // Reads back into the very group that was stored. It had a panel until now, so the null
        // found below is the result of loading.
        group->DoPropExchange(&px);
    }
    EXPECT_EQ(group->GetTaskPanel(), nullptr);
    EXPECT_EQ(group->GetCaption(), L"Folders");
    group->m_pPanel = &panel;  // back in its panel for the panel's own clean-up
}

// A file whose every read fails with the given error.
struct FailingFile : CMemFile {
    explicit FailingFile(void (*error)()) : raise(error) {}
    UINT Read(void*, UINT) override
    {
        // Each function used here throws, so the return after it is not reached.
        raise();
        return 0;
    }
    void (*raise)();
};

// Archive, OLE and not-supported errors while reading drag data give no item;
// any other error reaches the caller.
TEST(TaskPanelData, ReadingDragDataEndsQuietlyOnlyForDataErrors)
{
    // The functions are lambdas without captures, which is what lets them turn into plain function
    // pointers.
    struct Case {
        const char* name;
        void (*error)();
        bool reachesCaller;
    } cases[] = {
        {"archive", [] { AfxThrowArchiveException(CArchiveException::endOfFile); }, false},
        {"OLE", [] { AfxThrowOleException(E_FAIL); }, false},
        {"not supported", [] { AfxThrowNotSupportedException(); }, false},
        {"memory", [] { AfxThrowMemoryException(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FailingFile file(c.error);
        CTKPTaskPanelItem* item = nullptr;
        bool reached = false;
        try {
            // The assignment happens only when LoadFromFile returns. In the memory case item keeps
            // its initial null, so one check for null serves all four cases.
            item = CTKPTaskPanelItem::LoadFromFile(&file);
        } catch (CException* e) {
            reached = true;
            // MFC exceptions are thrown as pointers, and whoever catches one must free it with
            // Delete.
            e->Delete();
        }
        EXPECT_EQ(reached, c.reachesCaller);
        EXPECT_EQ(item, nullptr);
    }
}

// An exchange whose every value fails with a memory error.
struct FailingExchange : CTKPPropExchange {
    // Set as loading, so the collection takes its reading path and the first value it asks for
    // throws.
    FailingExchange() { m_bLoading = TRUE; }
    BOOL ExchangeProp(LPCWSTR, VARTYPE, void*, const void*) override { AfxThrowMemoryException(); }
    CTKPPropExchange* GetSection(LPCWSTR) override { return nullptr; }
};

// A collection's exchange keeps archive and OLE errors to itself; another
// error reaches the caller, and the panel's layout is not left locked.
TEST(TaskPanelData, OtherErrorsOfACollectionExchangeReachTheCaller)
{
    CTKPTaskPanel panel;
    FillPanel(panel);
    FailingExchange px;
    bool reached = false;
    try {
        panel.GetGroups()->DoPropExchange(&px);
    } catch (CMemoryException* e) {
        reached = true;
        e->Delete();
    }
    EXPECT_TRUE(reached);
    // The exception leaves in the middle of the exchange, so the count returns to 0 only if the
    // lock is undone on the way out as well.
    EXPECT_EQ(panel.GetLockCount(), 0);
}

TEST(TaskPanelData, ForeignClassesAreNotMadeFromData)
{
    // Another program's data naming a serial class that is no panel item.
    CSharedFile file(GMEM_MOVEABLE | GMEM_DDESHARE, 4096);
    {
        CArchive ar(&file, CArchive::store);
        // CObArray is a serial class that MFC itself can create by name, so the stream is well
        // formed. The null expected below must come from the class not being a kind of panel item.
        ar.WriteClass(RUNTIME_CLASS(CObArray));
        ar << 0;
        ar.Close();
    }
    COleDataSource* source = new COleDataSource;
    // The archive is closed by now, so the block is complete. Detach gives it up and the data
    // source takes it over.
    source->CacheGlobalData(CTKPTaskPanelItem::GetClipboardFormat(), file.Detach());
    DataObject data(source);
    EXPECT_EQ(CTKPTaskPanelItem::CreateFromData(&data.object), nullptr);
}

struct DropFixture : ::testing::Test {
    DropFixture()
    {
        panel.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 400), CWnd::FromHandle(frame.hwnd), 1);
        panel.SetTheme(0);
        panel.SetAnimation(1);
        panel.AllowDrag(0xCC);
        group = FillPanel(panel);
        // FillPanel hides the text line, but the drop tests aim at it as the last item, so it has
        // to be shown before the layout is made.
        group->GetAt(1)->SetVisible(TRUE);
        panel.Reposition(FALSE);
        // Lives only until the constructor ends. The source must therefore hold a written copy of
        // the item, made by PrepareDataSource while the item still exists.
        CTKPTaskPanel other;
        CTKPTaskPanelGroupItem* item = FillPanel(other)->GetAt(0);
        item->SetCaption(L"Dragged");
        source = new COleDataSource;
        item->PrepareDataSource(source, TRUE);
    }
    // Stands before the panel so that the parent window is destroyed after it.
    TallFrame frame;
    CTKPTaskPanel panel;
    CTKPTaskPanelGroup* group = nullptr;
    COleDataSource* source = nullptr;
};

TEST_F(DropFixture, DropOnTheLowerHalfOfTheLastItemAppends)
{
    DataObject data(source);
    CRect last = group->GetAt(1)->GetItemRect();
    // The bottom edge of a rectangle lies outside it, so bottom - 1 is the last row that still
    // hits the item, well inside the lower half.
    CPoint point(last.CenterPoint().x, last.bottom - 1);
    EXPECT_EQ(panel.OnDragOver(&data.object, 0, point), static_cast<DROPEFFECT>(DROPEFFECT_MOVE));
    // The target names the place of insertion: the group itself means at its end, while an item
    // means in front of that item.
    EXPECT_EQ(panel.GetDropTarget(), group);
    // Hovering without a key proposed a move, yet the drop is given a copy and succeeds. With two
    // items in the group, the new one lands at index 2.
    EXPECT_TRUE(panel.OnDrop(&data.object, DROPEFFECT_COPY, point));
    ASSERT_EQ(group->GetItemCount(), 3);
    EXPECT_EQ(group->GetAt(2)->GetCaption(), L"Dragged");
    EXPECT_EQ(panel.GetDropTarget(), nullptr);
}

TEST_F(DropFixture, DropOnTheUpperHalfGoesBeforeTheItem)
{
    DataObject data(source);
    CRect first = group->GetAt(0)->GetItemRect();
    CPoint point(first.CenterPoint().x, first.top + 1);
    // The Ctrl key turns the proposed effect from move into copy. The drop below is then given a
    // move, so between them the two tests insert with either effect.
    EXPECT_EQ(panel.OnDragOver(&data.object, MK_CONTROL, point), static_cast<DROPEFFECT>(DROPEFFECT_COPY));
    EXPECT_EQ(panel.GetDropTarget(), group->GetAt(0));
    EXPECT_TRUE(panel.OnDrop(&data.object, DROPEFFECT_MOVE, point));
    // Inserted in front of the old first item, the new one takes index 0.
    EXPECT_EQ(group->GetAt(0)->GetCaption(), L"Dragged");
}

TEST_F(DropFixture, OtherEffectsInsertNothingAndReportFailure)
{
    DataObject data(source);
    CRect first = group->GetAt(0)->GetItemRect();
    panel.OnDragOver(&data.object, 0, first.CenterPoint());
    // The hover before it is a valid one, so the refusal is due to the link effect alone, and the
    // group keeps its two items.
    EXPECT_FALSE(panel.OnDrop(&data.object, DROPEFFECT_LINK, first.CenterPoint()));
    EXPECT_EQ(group->GetItemCount(), 2);
    // Leaving clears the marker; data without the item format is refused.
    panel.OnDragOver(&data.object, 0, first.CenterPoint());
    // No data object and a point outside the window are how leaving the panel is put to it.
    panel.OnDragOver(nullptr, 0, CPoint(-1, -1));
    EXPECT_EQ(panel.GetDropTarget(), nullptr);
}

TEST_F(DropFixture, DataHoldingAGroupIsRefused)
{
    // Another program's drag data holding a whole group, with text: dropped
    // onto a caption or onto an item, nothing is inserted and the drop fails.
    CTKPTaskPanel other;
    COleDataSource* groupSource = new COleDataSource;
    groupSource->CacheGlobalData(CTKPTaskPanelItem::GetClipboardFormat(), FillPanel(other)->SaveToGlobalMemory());
    // Two bytes hold the letter and its closing zero.
    HGLOBAL text = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 2);
    ::lstrcpyA(static_cast<char*>(::GlobalLock(text)), "g");
    ::GlobalUnlock(text);
    // The text is offered as well, so a drop that turned to it after refusing the group would
    // insert an item and change the count checked below.
    groupSource->CacheGlobalData(CF_TEXT, text);
    DataObject data(groupSource);
    // Both rectangles are read once, before the loop. They stay right for the second case because
    // the first drop must leave the layout as it was.
    const CRect caption = group->GetItemRect();
    const CRect first = group->GetAt(0)->GetItemRect();
    struct Case {
        const char* name;
        CPoint point;
        CTKPTaskPanelItem* target;
    } cases[] = {{"onto the caption", caption.CenterPoint(), group},
                 {"onto an item", CPoint(first.CenterPoint().x, first.top + 1), group->GetAt(0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel.OnDragOver(&data.object, 0, c.point);
        // While hovering, the panel still marks a target for this data; the refusal comes only in
        // OnDrop. The assertion also makes sure that each point hits what its case is named after.
        ASSERT_EQ(panel.GetDropTarget(), c.target);
        EXPECT_FALSE(panel.OnDrop(&data.object, DROPEFFECT_COPY, c.point));
        EXPECT_EQ(panel.GetGroupCount(), 1);
        EXPECT_EQ(group->GetItemCount(), 2);
    }
}

}  // namespace
