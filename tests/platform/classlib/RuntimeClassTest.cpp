// Run-time classes: kind tests, dynamic creation and lookup by name.
#include "classlib/Afx.h"
#include "classlib/AfxOle.h"
#include "../../TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The four classes take one step more each: CShape has only kind information, CCircle can also be
// created by class, CLabelShape and CPlain can also be serialized and found by name. The tests
// below depend on which macro each class uses.
class CShape : public CObject {
    DECLARE_DYNAMIC(CShape)
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CCircle : public CShape {
    DECLARE_DYNCREATE(CCircle)
};
IMPLEMENT_DYNCREATE(CCircle, CShape)

class CLabelShape : public CCircle {
    DECLARE_SERIAL(CLabelShape)
};
// Schema 2 carries the VERSIONABLE_SCHEMA flag in the same word, so a comparison with m_wSchema
// has to include the flag.
IMPLEMENT_SERIAL(CLabelShape, CCircle, VERSIONABLE_SCHEMA | 2)

class CPlain : public CObject {
    DECLARE_SERIAL(CPlain)
};
// CPlain derives straight from CObject and shares no other base with the shapes, which makes it
// the negative case for kind tests and downcasts.
IMPLEMENT_SERIAL(CPlain, CObject, 1)

struct KindCase {
    CRuntimeClass* object;
    // The class looked for in the chain that starts at object; a class counts as derived from
    // itself.
    CRuntimeClass* asked;
    bool expected;
};

TEST(RuntimeClass, KindFollowsTheBaseChain)
{
    // The table holds both directions and siblings: CLabelShape reaches CShape through CCircle,
    // but CShape does not reach CCircle, and CBrush does not reach CPen although both are GDI
    // objects.
    const KindCase cases[] = {
        { RUNTIME_CLASS(CLabelShape), RUNTIME_CLASS(CLabelShape), true },
        { RUNTIME_CLASS(CLabelShape), RUNTIME_CLASS(CCircle), true },
        { RUNTIME_CLASS(CLabelShape), RUNTIME_CLASS(CShape), true },
        { RUNTIME_CLASS(CLabelShape), RUNTIME_CLASS(CObject), true },
        { RUNTIME_CLASS(CLabelShape), RUNTIME_CLASS(CPlain), false },
        { RUNTIME_CLASS(CShape), RUNTIME_CLASS(CCircle), false },
        { RUNTIME_CLASS(CCmdTarget), RUNTIME_CLASS(CObject), true },
        { RUNTIME_CLASS(CWnd), RUNTIME_CLASS(CCmdTarget), true },
        { RUNTIME_CLASS(CMemoryException), RUNTIME_CLASS(CException), true },
        { RUNTIME_CLASS(CException), RUNTIME_CLASS(CMemoryException), false },
        // The framework's own classes, as toolkits ask about windows, DCs,
        // files and exceptions they are handed.
        { RUNTIME_CLASS(CCheckListBox), RUNTIME_CLASS(CListBox), true },
        { RUNTIME_CLASS(CEdit), RUNTIME_CLASS(CWnd), true },
        { RUNTIME_CLASS(CComboBox), RUNTIME_CLASS(CEdit), false },
        { RUNTIME_CLASS(CRichEditCtrl), RUNTIME_CLASS(CEdit), false },
        { RUNTIME_CLASS(CToolBarCtrl), RUNTIME_CLASS(CWnd), true },
        { RUNTIME_CLASS(CReBar), RUNTIME_CLASS(CControlBar), true },
        { RUNTIME_CLASS(CToolBar), RUNTIME_CLASS(CReBar), false },
        { RUNTIME_CLASS(CPaintDC), RUNTIME_CLASS(CDC), true },
        { RUNTIME_CLASS(CBitmap), RUNTIME_CLASS(CGdiObject), true },
        { RUNTIME_CLASS(CBrush), RUNTIME_CLASS(CPen), false },
        { RUNTIME_CLASS(CSharedFile), RUNTIME_CLASS(CFile), true },
        { RUNTIME_CLASS(CStdioFile), RUNTIME_CLASS(CMemFile), false },
        { RUNTIME_CLASS(CFileException), RUNTIME_CLASS(CException), true },
        { RUNTIME_CLASS(COleServerDoc), RUNTIME_CLASS(CDocument), true },
        { RUNTIME_CLASS(COleClientItem), RUNTIME_CLASS(CDocItem), true },
        { RUNTIME_CLASS(COleDocIPFrameWnd), RUNTIME_CLASS(COleIPFrameWnd), true },
        { RUNTIME_CLASS(COleCntrFrameWnd), RUNTIME_CLASS(COleIPFrameWnd), false },
    };
    // IsDerivedFrom gives a BOOL, so it is compared with FALSE first to get a real bool. Both
    // class names are printed on failure, since the loop alone would not tell which row failed.
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, c.object->IsDerivedFrom(c.asked) != FALSE)
            << c.object->m_lpszClassName << " from " << c.asked->m_lpszClassName;
}

TEST(RuntimeClass, ObjectsKnowTheirClass)
{
    CLabelShape label;
    // The calls go through a CObject pointer so that the answers must come from the object's
    // virtual class information and not from its static type.
    CObject* object = &label;
    EXPECT_EQ(RUNTIME_CLASS(CLabelShape), object->GetRuntimeClass());
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_TRUE(object->IsSerializable());
    EXPECT_EQ(&label, DYNAMIC_DOWNCAST(CCircle, object));
    EXPECT_EQ(nullptr, DYNAMIC_DOWNCAST(CPlain, object));
    // A null object is allowed and gives null; the cast to CObject* gives the macro a typed
    // pointer to work on.
    EXPECT_EQ(nullptr, DYNAMIC_DOWNCAST(CPlain, static_cast<CObject*>(nullptr)));
    CShape shape;
    // A class declared with DECLARE_DYNAMIC alone has no schema for serializing, so its objects
    // report false.
    EXPECT_FALSE(shape.IsSerializable());
}

TEST(RuntimeClass, RecordsNameSizeAndSchema)
{
    EXPECT_STREQ("CLabelShape", RUNTIME_CLASS(CLabelShape)->m_lpszClassName);
    EXPECT_EQ(static_cast<int>(sizeof(CLabelShape)), RUNTIME_CLASS(CLabelShape)->m_nObjectSize);
    EXPECT_EQ(VERSIONABLE_SCHEMA | 2, RUNTIME_CLASS(CLabelShape)->m_wSchema);
    EXPECT_EQ(1u, RUNTIME_CLASS(CPlain)->m_wSchema);
    // 0xFFFF marks a class without serialization. CCircle can be created dynamically, yet it still
    // carries this mark.
    EXPECT_EQ(0xFFFFu, RUNTIME_CLASS(CCircle)->m_wSchema);
}

TEST(RuntimeClass, CreatesOnlyDynamicCreationClasses)
{
    std::unique_ptr<CObject> circle(RUNTIME_CLASS(CCircle)->CreateObject());
    ASSERT_NE(nullptr, circle);
    EXPECT_EQ(RUNTIME_CLASS(CCircle), circle->GetRuntimeClass());
    // CShape has kind information but no creation function, so the request yields null and not an
    // object of some base class.
    EXPECT_EQ(nullptr, RUNTIME_CLASS(CShape)->CreateObject());
    // In-place frames are made by class, as servers make them.
    std::unique_ptr<CObject> frame(RUNTIME_CLASS(COleDocIPFrameWnd)->CreateObject());
    ASSERT_NE(nullptr, frame);
    // The frame is held as a CObject, so its kind is checked through the run-time class chain, up
    // to CFrameWnd.
    EXPECT_TRUE(frame->IsKindOf(RUNTIME_CLASS(CFrameWnd)));
}

TEST(RuntimeClass, OleDocumentsReportNoActiveItemUnlessOneIsActive)
{
    COleDocument document;
    EXPECT_EQ(nullptr, document.GetInPlaceActiveItem(nullptr));
    // Constructing the item with the document adds it there. The test must not delete it, because
    // DeleteContents does so further down.
    auto* item = new COleClientItem(&document);
    EXPECT_EQ(&document, item->GetDocument());
    EXPECT_EQ(COleClientItem::emptyState, item->GetItemState());
    EXPECT_EQ(nullptr, document.GetInPlaceActiveItem(nullptr));
    // GetNextClientItem returns the item at the position and moves the position on. With a single
    // item the position is null after one call, which ends an iteration.
    POSITION position = document.GetStartPosition();
    EXPECT_EQ(item, document.GetNextClientItem(position));
    EXPECT_EQ(nullptr, position);
    item->Deactivate();  // not active: stays as it was
    EXPECT_EQ(COleClientItem::emptyState, item->GetItemState());
    // The document owns its items: they go with its contents.
    document.DeleteContents();
    // A null start position means the document's list is empty.
    EXPECT_EQ(nullptr, document.GetStartPosition());
}

TEST(RuntimeClass, FindsSerialClassesByExactName)
{
    EXPECT_EQ(RUNTIME_CLASS(CLabelShape), CRuntimeClass::FromName("CLabelShape"));
    // Names can be given as narrow or wide strings, and both forms must reach the same class
    // record.
    EXPECT_EQ(RUNTIME_CLASS(CPlain), CRuntimeClass::FromName(L"CPlain"));
    EXPECT_EQ(nullptr, CRuntimeClass::FromName("clabelshape"));
    EXPECT_EQ(nullptr, CRuntimeClass::FromName("CLabelShap"));
    EXPECT_EQ(nullptr, CRuntimeClass::FromName("CCircle"));  // not serial
    // The hex escape ends before the i, which is no hex digit, so this is CPlain with a non-ASCII
    // letter in place of the a. It must not match the plain name.
    EXPECT_EQ(nullptr, CRuntimeClass::FromName(L"CPl\x00e4in"));
    // This static overload joins the lookup by name and the creation; the caller owns the object.
    std::unique_ptr<CObject> made(CRuntimeClass::CreateObject(L"CLabelShape"));
    ASSERT_NE(nullptr, made);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CLabelShape)));
}

// Thread-local slots: one object per thread, freed with the thread.
struct CountedSlot : CNoTrackObject {
    // Counts live objects of both the thread slots and the process slot. Threads change it
    // concurrently, hence the interlocked calls.
    static LONG s_live;
    int m_value = 0;
    CountedSlot() { InterlockedIncrement(&s_live); }
    ~CountedSlot() override { InterlockedDecrement(&s_live); }
};
LONG CountedSlot::s_live = 0;

// Both globals hold the same type, so only the kind of slot decides whether two threads see one
// object or two.
CThreadLocal<CountedSlot> g_slot;
CProcessLocal<CountedSlot> g_processSlot;

DWORD WINAPI UseSlot(void* result)
{
    // Runs on the worker and writes to that thread's own object, leaving the 1 stored by the
    // test's thread alone. The process slot is shared, so its 9 is visible here and adds 100: 5 +
    // 100 = 105.
    g_slot->m_value = 5;
    *static_cast<int*>(result) = g_slot->m_value + (g_processSlot->m_value == 9 ? 100 : 0);
    return 0;
}

TEST(ThreadLocal, EachThreadHasItsOwnObjectFreedWithTheThread)
{
    g_slot->m_value = 1;
    g_processSlot->m_value = 9;
    // Read after both slots were used on this thread, so their objects are already counted and
    // only the worker's object can make a difference.
    LONG liveBefore = CountedSlot::s_live;
    int seen = 0;
    HANDLE thread = CreateThread(nullptr, 0, &UseSlot, &seen, 0, nullptr);
    ASSERT_NE(nullptr, thread);
    // The wait must come before the checks: the worker writes into a local of this function, and
    // its slot is freed only as the thread ends.
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, ScaledWaitMs(10000)));
    CloseHandle(thread);
    EXPECT_EQ(105, seen);  // its own slot, the process's shared one
    EXPECT_EQ(1, g_slot->m_value);
    EXPECT_EQ(liveBefore, CountedSlot::s_live);  // the thread's object is gone
}

TEST(ModuleState, ResourceHandleFallsBackToTheProgram)
{
    HINSTANCE program = AfxGetInstanceHandle();
    EXPECT_EQ(program, AfxGetResourceHandle());
    // Loading as a data file maps the module for its resources without running its code, which is
    // enough for a resource handle.
    HMODULE other = LoadLibraryExW(L"comctl32.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, other);
    AfxSetResourceHandle(other);
    EXPECT_EQ(other, AfxGetResourceHandle());
    // A resource the resource module lacks is found in the program; one
    // that neither has is looked for in the resource module.
    EXPECT_EQ(program, AfxFindResourceHandle(MAKEINTRESOURCEW(4321 / 16 + 1), MAKEINTRESOURCEW(6)));
    // Type 6 is RT_STRING. Strings are stored in blocks of 16, numbered id / 16 + 1, so string
    // 4321 above lies in block 271.
    EXPECT_EQ(other, AfxFindResourceHandle(MAKEINTRESOURCEW(4000), MAKEINTRESOURCEW(6)));
    // Null restores the default. It comes before FreeLibrary so that the resource handle does not
    // name an unloaded module.
    AfxSetResourceHandle(nullptr);
    FreeLibrary(other);
    EXPECT_EQ(program, AfxGetResourceHandle());
}

}  // namespace
