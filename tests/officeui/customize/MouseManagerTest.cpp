// The mouse manager: double-click commands per view, what is written and
// read back, and its process-wide registration.
#include "officeui/toolbars/DARAMouseManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks a mouse manager's table of double-click commands by view id, its separate list of named
// views, and the stored form of the commands. Stored serializes a manager into memory and returns
// the raw bytes; the archive's inner scope ends first, because closing it flushes its buffer into
// the file. A view needs no name to carry a command, and names are not part of the stored bytes.
std::vector<BYTE> Stored(CDARAMouseManager& manager)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        manager.Serialize(ar);
    }
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

TEST(MouseManager, RegistersItselfWhileItLives)
{
    // Holds only while no other manager is alive, so the tests keep theirs as locals.
    EXPECT_EQ(DARAGetMouseManager(), nullptr);
    {
        CDARAMouseManager manager;
        EXPECT_EQ(DARAGetMouseManager(), &manager);
    }
    EXPECT_EQ(DARAGetMouseManager(), nullptr);
}

TEST(MouseManager, ViewsByNameAndIcon)
{
    CDARAMouseManager manager;
    EXPECT_TRUE(manager.AddView(0x20, L"Mail", 301));
    EXPECT_TRUE(manager.AddView(0x10, L"Calendar"));
    EXPECT_FALSE(manager.AddView(0x30, L"Mail")) << "a name stands for one view";
    EXPECT_EQ(manager.GetViewIdByName(L"Mail"), 0x20);
    // -1 means not found, so callers have to test for it before using the result as an id.
    EXPECT_EQ(manager.GetViewIdByName(L"Tasks"), -1);
    EXPECT_EQ(manager.GetViewIconId(0x20), 301u);
    EXPECT_EQ(manager.GetViewIconId(0x10), 0u);
    CStringList names;
    // An entry put in beforehand shows that GetViewNames empties the list first.
    names.AddTail(L"stale");
    manager.GetViewNames(names);
    EXPECT_EQ(names.GetCount(), 2);
    EXPECT_FALSE(names.Find(L"stale"));
    EXPECT_TRUE(names.Find(L"Calendar"));
}

TEST(MouseManager, OnlyCommandsAreWrittenAndZeroRemovesAView)
{
    CDARAMouseManager manager;
    manager.AddView(0x20, L"Mail");
    manager.SetCommandForDblClk(0x20, 0xE100);
    manager.SetCommandForDblClk(0x10, 0xE101);
    manager.SetCommandForDblClk(0x30, 0xE102);
    manager.SetCommandForDblClk(0x30, 0);  // removed: not written
    manager.SetCommandForDblClk(0x10, 0xE103);  // replaced
    EXPECT_EQ(manager.GetViewDblClickCommand(0x30), 0u);
    EXPECT_EQ(manager.GetViewDblClickCommand(0x10), 0xE103u);
    // Count, then the pairs in hash order (a key's bucket is key >> 4 of 17).
    const std::vector<BYTE> expected = {2, 0, 0, 0, 0x10, 0, 0, 0, 0x03, 0xE1, 0, 0,
                                        0x20, 0, 0, 0, 0x00, 0xE1, 0, 0};
    // 0x10 >> 4 is bucket 1 and 0x20 >> 4 bucket 2, so 0x10 comes first although 0x20 was set
    // first. Values take four bytes, low byte first: 0xE103 is 03 E1 00 00. In all 4 + 2 * 8 = 20
    // bytes.
    EXPECT_EQ(Stored(manager), expected);
}

TEST(MouseManager, LoadingReplacesTheCommands)
{
    CDARAMouseManager source;
    source.SetCommandForDblClk(7, 0x8001);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        source.Serialize(ar);
    }
    file.SeekToBegin();
    CDARAMouseManager loaded;
    // Has to be gone after loading, which shows that the stored commands replace the old ones and
    // are not merged.
    loaded.SetCommandForDblClk(9, 0x9999);
    {
        CArchive ar(&file, CArchive::load);
        loaded.Serialize(ar);
    }
    EXPECT_EQ(loaded.GetViewDblClickCommand(7), 0x8001u);
    EXPECT_EQ(loaded.GetViewDblClickCommand(9), 0u);
    // A negative count is refused, not taken as a huge one.
    const BYTE bad[] = {0xFF, 0xFF, 0xFF, 0xFF};
    // Wraps the array without copying it; the cast is needed for the constructor, and the file is
    // only read.
    CMemFile broken(const_cast<BYTE*>(bad), sizeof(bad));
    CArchive ar(&broken, CArchive::load);
    bool refused = false;
    try {
        loaded.Serialize(ar);
    } catch (CArchiveException* e) {
        refused = true;
        // MFC exceptions are caught by pointer and released with Delete.
        e->Delete();
    }
    EXPECT_TRUE(refused);
}

}  // namespace
