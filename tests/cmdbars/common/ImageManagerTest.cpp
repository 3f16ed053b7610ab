// The image manager: ids assigned to bitmap cells, toolbar and icon
// resources, nearest-width scaling, generated ids, and the images of a
// command through archives, the registry and the clipboard, including a
// bad check sum and damaged clipboard data.
#include "cmdbars/common/ImageBits.h"
#include "cmdbars/common/ImageManager.h"
#include "cmdbars/common/PropExchange.h"

#include "classlib/OleDataObject.h"
#include "classlib/OleDataSource.h"
#include "tkcommon_tests_res.h"
#include "SolidIcon.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The cell of the fixture strip that an image shows: its red value / 20.
int CellOf(CTKPImageIcon* icon)
{
    // Minus one stands for no image or one without alpha, so it can never match a cell number, and
    // a failed lookup shows up as a wrong cell.
    if (!icon || !icon->GetIcon().IsAlpha())
        return -1;
    CTKPPixels32 pixels;
    if (!TKPReadPixels32(icon->GetIcon().GetBitmap(), pixels))
        return -1;
    // Only the first pixel is read, with red in bits 16 to 23: a red of 60 gives cell 3, and 180
    // gives cell 9.
    return static_cast<int>(((pixels.bits[0] >> 16) & 0xFF) / 20);
}


TEST(ImageManager, AlphaCellsGoToTheNonZeroIdsUnlessEveryEntryHasACell)
{
    ASSERT_TRUE(CTKPImageManager::IsAlphaBitmapResource(IDB_TK_TEST_ALPHA));
    CTKPImageManager manager;
    // Twelve entries are more than the strip has cells, so the two zeros are passed over and use
    // up none: id 3 stands at index 3 but gets cell 2.
    const UINT twelve[] = {1, 2, 0, 3, 4, 5, 6, 0, 7, 8, 9, 10};
    ASSERT_TRUE(manager.SetIconsFromBitmap(IDB_TK_TEST_ALPHA, twelve, 12, 16, 16));
    for (UINT id = 1; id <= 10; ++id)
        EXPECT_EQ(CellOf(manager.GetImage(id, 16)), static_cast<int>(id - 1)) << id;
    EXPECT_EQ(manager.GetImage(0, 16), nullptr);

    CTKPImageManager own;
    // With ten entries each position keeps its own cell, so the zero at index 2 is a real id. If
    // it were skipped, 23 would show cell 2 instead of 3.
    const UINT ten[] = {21, 22, 0, 23, 24, 25, 26, 27, 28, 29};
    ASSERT_TRUE(own.SetIconsFromBitmap(IDB_TK_TEST_ALPHA, ten, 10, 16, 16));
    EXPECT_EQ(CellOf(own.GetImage(0, 16)), 2);
    EXPECT_EQ(CellOf(own.GetImage(23, 16)), 3);
    EXPECT_EQ(CellOf(own.GetImage(29, 16)), 9);

    // A width that does not divide the strip is refused; so is a call
    // without any cell size.
    CTKPImageManager refused;
    EXPECT_FALSE(refused.SetIconsFromBitmap(IDB_TK_TEST_ALPHA, ten, 10, 15, 16));
    EXPECT_FALSE(refused.SetIconsFromBitmap(IDB_TK_TEST_ALPHA, nullptr, 0, 0, 0));
    // The ids and cell size are good here; the call fails because no bitmap resource can be found
    // under 9999.
    EXPECT_FALSE(refused.SetIconsFromBitmap(9999, ten, 10, 16, 16));
}

TEST(ImageManager, ToolbarResourcesSkipSeparators)
{
    CTKPImageManager manager;
    ASSERT_TRUE(manager.SetIconsFromToolBar(IDR_TK_TEST_ALPHA_BAR));
    // A separator that used up a cell would push every later button one cell on, so the last id,
    // 510, must still show cell 9.
    EXPECT_EQ(CellOf(manager.GetImage(501, 16)), 0);
    EXPECT_EQ(CellOf(manager.GetImage(503, 16)), 2);
    EXPECT_EQ(CellOf(manager.GetImage(510, 16)), 9);

    // The toolkit's own edit toolbar: ordinary bitmap, magenta ground.
    CTKPImageManager edit;
    ASSERT_TRUE(edit.SetIconsFromToolBar(9017));
    for (UINT id : {57643u, 57635u, 57634u, 57637u, 57632u, 57642u}) {
        // The 16 asked for is a width only: the image found is 15 high. CellOf is no use here, as
        // it gives -1 for images without alpha.
        CTKPImageIcon* icon = edit.GetImage(id, 16);
        ASSERT_NE(icon, nullptr) << id;
        EXPECT_FALSE(icon->IsAlpha());
        EXPECT_EQ(icon->GetExtent(), CSize(16, 15));
    }
}

TEST(ImageManager, IconResourcesGiveOneImagePerSize)
{
    CTKPImageManager manager;
    ASSERT_TRUE(manager.SetIconsFromIconResource(IDI_TK_TEST_ICONS, 7));
    CTKPImageIconSet* set = manager.GetIconSet(7);
    ASSERT_NE(set, nullptr);
    // With FALSE the set answers only for widths it holds and gives null for others, so these
    // checks cannot be met by a scaled copy.
    EXPECT_NE(set->GetIcon(16, FALSE), nullptr);
    EXPECT_NE(set->GetIcon(32, FALSE), nullptr);

    CTKPImageManager only32;
    // Naming a size takes just that image from the resource; the 16 pixel one, loaded above under
    // id 7, must be absent here.
    ASSERT_TRUE(only32.SetIconsFromIconResource(IDI_TK_TEST_ICONS, 8, 32, 32));
    EXPECT_EQ(only32.GetIconSet(8)->GetIcon(16, FALSE), nullptr);
    EXPECT_EQ(only32.GetImage(8, 32)->GetExtent(), CSize(32, 32));
    EXPECT_FALSE(only32.SetIconsFromIconResource(9999, 9));
}

TEST(ImageManager, MissingWidthsAreScaledFromTheNearestAndAlphaImagesAreNot)
{
    CTKPImageManager manager;
    HICON small = SolidIcon(16, 16, RGB(255, 0, 0)), large = SolidIcon(32, 32, RGB(0, 0, 255));
    // Both icons go under one id and are kept side by side because their widths differ. The
    // handles are destroyed right after, so the manager's images must not depend on them.
    ASSERT_TRUE(manager.SetIcon(CTKPIconHandle(small), 5));
    ASSERT_TRUE(manager.SetIcon(CTKPIconHandle(large), 5));
    ::DestroyIcon(small);
    ::DestroyIcon(large);

    CTKPImageIcon* scaled = manager.GetImage(5, 24);
    ASSERT_NE(scaled, nullptr);
    EXPECT_TRUE(scaled->IsScaled());
    EXPECT_EQ(scaled->GetExtent(), CSize(24, 24));
    // The same pointer comes back because the scaled copy is kept in the set and not made anew on
    // each request.
    EXPECT_EQ(manager.GetImage(5, 24), scaled);
    // A second scaled width replaces the first copy: a set holds one.
    CTKPImageIcon* other = manager.GetImage(5, 40);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetExtent(), CSize(40, 40));
    EXPECT_EQ(manager.GetIconSet(5)->GetIcon(24, FALSE), nullptr);
    // Scaling from a scaled copy (nearest to 38 is 40) keeps its source
    // alive until the new copy is made.
    CTKPImageIcon* fromCopy = manager.GetImage(5, 38);
    ASSERT_NE(fromCopy, nullptr);
    EXPECT_EQ(fromCopy->GetExtent(), CSize(38, 38));
    // Width 0 asks for no particular size and must give one of the originals, 16 or 32 wide. The
    // scaled copy now held would fail the check, since 38 % 16 is 6.
    EXPECT_EQ(manager.GetImage(5, 0)->GetWidth() % 16, 0);

    CTKPImageManager alpha;
    const UINT one[] = {11};
    ASSERT_TRUE(alpha.SetIconsFromBitmap(IDB_TK_TEST_ALPHA, one, 1, 16, 16));
    CTKPImageIcon* unscaled = alpha.GetImage(11, 32);
    ASSERT_NE(unscaled, nullptr);
    // A caller that asks for 32 gets the 16 pixel original, so code that draws alpha images has to
    // read the size from the image and not assume the one it requested.
    EXPECT_EQ(unscaled->GetWidth(), 16);
    EXPECT_FALSE(unscaled->IsScaled());

    EXPECT_FALSE(manager.SetIcon(CTKPIconHandle(static_cast<HICON>(nullptr)), 6));
    EXPECT_FALSE(manager.SetIcon(CTKPIconHandle(scaled->GetIcon()), 77, 0, 0, TKPIMAGE_HOT));  // no set yet
}

TEST(ImageManager, GeneratedIdsGrowAndLoadedIdsMoveTheCounter)
{
    CTKPImageManager manager;
    HICON icon = SolidIcon(16, 16, RGB(0, 128, 0));
    // The same handle may be added repeatedly: each call makes a separate command with the next
    // id.
    EXPECT_EQ(manager.AddCustomIcon(CTKPIconHandle(icon)), 68267u);
    EXPECT_EQ(manager.AddCustomIcon(CTKPIconHandle(icon)), 68268u);
    ASSERT_NE(manager.GetImage(68268, 16), nullptr);

    // Store the images of 68268 and load them under a far higher id.
    CMemFile file;
    {
        // The archive buffers what is written and flushes it when destroyed, so the block has to
        // end before the file is rewound and read.
        CArchive ar(&file, CArchive::store);
        CTKPPropExchangeArchive px(ar);
        manager.DoPropExchangeIcons(68268, &px);
    }
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load);
        CTKPPropExchangeArchive px(ar);
        // Whether images are stored or loaded depends on the archive. The id passed in decides
        // where loaded images go; the 68268 they were stored from plays no part.
        manager.DoPropExchangeIcons(90000, &px);
    }
    ASSERT_NE(manager.GetImage(90000, 16), nullptr);
    // Loading under 90000 lifted the counter past it. Had it stayed at 68268, generated ids would
    // in time run into the loaded one.
    EXPECT_EQ(manager.AddCustomIcon(CTKPIconHandle(icon)), 90001u);
    ::DestroyIcon(icon);
}

// Stores the images of one command with a check sum of our choosing.
std::vector<BYTE> IconsWithCheckSum(const wchar_t* checkSum)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // The check sum string and then the icon count is the order in which the manager reads a
        // command's images.
        CString text = checkSum;
        ar << text;
        ar.WriteCount(0);  // no icons
    }
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

TEST(ImageManager, ABadCheckSumStoresNothingAndReportsFailure)
{
    CTKPImageManager manager;
    UINT id = 42;
    for (const wchar_t* checkSum : {L"CTKPImageManagerIcons", L"SomethingElse"}) {
        ++id;
        std::vector<BYTE> bytes = IconsWithCheckSum(checkSum);
        // The file works directly on the vector's memory, which is why it is detached before the
        // vector goes out of scope.
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        bool failed = false;
        try {
            CArchive ar(&file, CArchive::load);
            CTKPPropExchangeArchive px(ar);
            manager.DoPropExchangeIcons(id, &px);
        } catch (CArchiveException* e) {
            // Only badClass counts as the expected failure; an archive exception with another
            // cause leaves the flag false and fails the test for the bad sum.
            failed = e->m_cause == CArchiveException::badClass;
            e->Delete();
        }
        file.Detach();
        const bool good = CString(checkSum) == L"CTKPImageManagerIcons";
        EXPECT_EQ(failed, !good) << (good ? "good" : "bad");
        // A good check sum with a count of zero still makes an empty set for id 43, while the bad
        // one must leave nothing under 44.
        EXPECT_EQ(manager.GetIconSet(id) != nullptr, good);
    }
}

TEST(ImageManager, AllImagesRoundTripThroughAnArchiveAndTheRegistry)
{
    CTKPImageManager manager;
    const UINT ids[] = {31, 32};
    ASSERT_TRUE(manager.SetIconsFromBitmap(IDB_TK_TEST_ALPHA, ids, 2, 16, 16));
    HICON icon = SolidIcon(20, 20, RGB(10, 20, 30));
    // Id 31 already has a 16 pixel image; the 20 pixel one joins it, so the round trip covers a
    // set with two widths and both kinds of image.
    ASSERT_TRUE(manager.SetIcon(CTKPIconHandle(icon), 31));
    ::DestroyIcon(icon);
    manager.GetImage(31, 24);  // a scaled copy is never saved

    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        manager.Serialize(ar);
    }
    file.SeekToBegin();
    CTKPImageManager back;
    {
        CArchive ar(&file, CArchive::load);
        back.Serialize(ar);
    }
    EXPECT_EQ(CellOf(back.GetImage(32, 16)), 1);
    EXPECT_EQ(CellOf(back.GetImage(31, 16)), 0);
    // The exact lookup matters: GetImage could answer for 20 with a scaled copy and hide a lost
    // image.
    ASSERT_NE(back.GetIconSet(31)->GetIcon(20, FALSE), nullptr);
    EXPECT_EQ(back.GetIconSet(31)->GetIcon(24, FALSE), nullptr);

    const std::wstring profile = uitest::ProcessKey(L"Software\\gwmigrate-tests\\ImageManager");
    // The key is deleted before the store as well as at the end, so values left by an interrupted
    // run cannot satisfy the checks.
    const wchar_t* path = profile.c_str();
    ::RegDeleteTreeW(HKEY_CURRENT_USER, path);
    {
        // The first argument gives the direction: FALSE stores, TRUE loads.
        CTKPPropExchangeRegistry px(FALSE, HKEY_CURRENT_USER, path);
        manager.DoPropExchangeIcons(32, &px);
    }
    // The check sum equals its default and is left out of the key.
    HKEY key = nullptr;
    // The key must open first; otherwise the missing value below could simply mean that nothing
    // was stored.
    ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_NE(::RegQueryValueExW(key, L"CheckSum", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    ::RegCloseKey(key);
    CTKPImageManager fromRegistry;
    {
        CTKPPropExchangeRegistry px(TRUE, HKEY_CURRENT_USER, path);
        // Loading must succeed without the stored check sum, as the default takes its place.
        fromRegistry.DoPropExchangeIcons(32, &px);
    }
    EXPECT_EQ(CellOf(fromRegistry.GetImage(32, 16)), 1);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, path);
}

// Pastes bytes offered under the toolkit's image format by a data object of
// our own (the system clipboard is shared with programs running beside the
// test).
UINT PasteBytes(CTKPImageManager& manager, const std::vector<BYTE>& bytes)
{
    // A movable block of size 0 would be a discarded one that cannot be locked, so empty input is
    // offered as a single byte with unspecified content.
    HGLOBAL global = ::GlobalAlloc(GMEM_MOVEABLE, bytes.empty() ? 1 : bytes.size());
    if (!bytes.empty())
        std::memcpy(::GlobalLock(global), bytes.data(), bytes.size());
    ::GlobalUnlock(global);
    auto* source = new COleDataSource;
    // The data source takes over the memory block, so it is not freed here.
    source->CacheGlobalData(static_cast<CLIPFORMAT>(CTKPImageManager::GetClipboardFormat()), global);
    UINT id = 0;
    {
        COleDataObject data;
        // FALSE leaves the interface's reference alone when the data object ends. The single
        // reference belongs to the source, released after this block, once nothing uses it.
        data.Attach(static_cast<LPDATAOBJECT>(source->GetInterface(&IID_IDataObject)), FALSE);
        id = manager.PasteFromClipboard(data);
    }
    source->InternalRelease();
    return id;
}

TEST(ImageManager, ClipboardCopyAndPasteMakeANewCommandAndDamagedDataNone)
{
    CTKPImageManager manager;
    const UINT ids[] = {61};
    ASSERT_TRUE(manager.SetIconsFromBitmap(IDB_TK_TEST_ALPHA, ids, 1, 16, 16));
    // What is copied is read back while the clipboard is still held.
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ASSERT_TRUE(manager.CopyToClipboard(61));
    // The clipboard owns this handle, so its bytes are copied into a vector before the clipboard
    // is closed.
    HGLOBAL copied = ::GetClipboardData(CTKPImageManager::GetClipboardFormat());
    ASSERT_NE(copied, nullptr);
    const BYTE* held = static_cast<const BYTE*>(::GlobalLock(copied));
    const std::vector<BYTE> good(held, held + ::GlobalSize(copied));
    ::GlobalUnlock(copied);
    ::CloseClipboard();

    const UINT pasted = PasteBytes(manager, good);
    // The paste never reuses the copied id 61. The first generated id is one above the constant,
    // because the counter is raised before use.
    EXPECT_EQ(pasted, CTKPImageManager::FIRST_GENERATED_ID + 1);
    EXPECT_EQ(CellOf(manager.GetImage(pasted, 16)), 0);

    // Data that carries the check sum and no image makes a command without one.
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ASSERT_TRUE(manager.CopyToClipboard(62));  // 62 has no images
    HGLOBAL none = ::GetClipboardData(CTKPImageManager::GetClipboardFormat());
    ASSERT_NE(none, nullptr);
    const BYTE* noneBytes = static_cast<const BYTE*>(::GlobalLock(none));
    const std::vector<BYTE> empty(noneBytes, noneBytes + ::GlobalSize(none));
    ::GlobalUnlock(none);
    ::CloseClipboard();
    const UINT imageless = PasteBytes(manager, empty);
    // A command without images is still a success with an id of its own, unlike damaged data, for
    // which the paste returns 0.
    EXPECT_EQ(imageless, pasted + 1);
    ASSERT_NE(manager.GetIconSet(imageless), nullptr);
    EXPECT_EQ(manager.GetImage(imageless, 16), nullptr);

    // Damaged in several ways, the data gives no command; each paste still
    // took its newly generated id.
    UINT next = manager.GetNextId();
    std::vector<std::vector<BYTE>> damaged;
    damaged.push_back(std::vector<BYTE>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)));
    // The cuts leave off the last 2000, 1003 and 6 bytes, so the data ends at different depths of
    // the image. The start is unsigned, so good must be longer than 2000 bytes for the loop to
    // run.
    for (size_t at = good.size() - 2000; at < good.size(); at += 997)
        damaged.push_back(std::vector<BYTE>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(at)));
    damaged.push_back(std::vector<BYTE>(good.size(), 0xFF));
    std::vector<BYTE> hugeCount = good;
    // The icon count follows the check sum string: the first WORD 1.
    for (size_t i = 0; i + 1 < hugeCount.size(); ++i)
        if (hugeCount[i] == 1 && hugeCount[i + 1] == 0) {
            // The low byte comes first, so the count turns from 1 into 0xFFFE, or 65534 icons,
            // with data for one. 0xFFFF would not do: it announces a longer count that follows.
            hugeCount[i] = 0xFE;
            hugeCount[i + 1] = 0xFF;
            break;
        }
    damaged.push_back(hugeCount);
    damaged.push_back(std::vector<BYTE>());
    for (const auto& bytes : damaged) {
        EXPECT_EQ(PasteBytes(manager, bytes), 0u) << bytes.size();
        // The expected value moves on with each paste, because a failed one also uses up an id.
        EXPECT_EQ(manager.GetNextId(), ++next) << bytes.size();
    }
    // A wrong check sum ends the load before anything is made.
    EXPECT_EQ(PasteBytes(manager, std::vector<BYTE>(good.size(), 0xFF)), 0u);
    EXPECT_EQ(manager.GetIconSet(manager.GetNextId()), nullptr);
}

TEST(ImageManager, IconFilesAreCheckedBeforeUse)
{
    std::vector<BYTE> file;
    auto put = [&file](const void* data, size_t size) {
        const BYTE* p = static_cast<const BYTE*>(data);
        file.insert(file.end(), p, p + size);
    };
    // The icon directory is six bytes: a reserved word, type 1 for icons, and one entry.
    const WORD dir[] = {0, 1, 1};
    put(dir, sizeof(dir));
    // The entry describes a 4 by 4 image at 32 bits. Its data is 40 + 64 + 16 = 120 bytes and
    // starts at 22, after the 6 byte directory and this 16 byte entry.
    const BYTE entry[16] = {4, 4, 0, 0, 1, 0, 32, 0, 40 + 64 + 16, 0, 0, 0, 22, 0, 0, 0};
    put(entry, sizeof(entry));
    // The height is 8 for a 4 pixel image because icon data counts the colour rows and the mask
    // rows together.
    BITMAPINFOHEADER header = {sizeof(header), 4, 8, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    put(&header, sizeof(header));
    // Colour takes 4 * 4 * 4 = 64 bytes; the mask has 4 rows, each padded to 4 bytes. The whole
    // file is 142 bytes.
    std::vector<BYTE> pixels(64 + 16, 0x7F);
    put(pixels.data(), pixels.size());

    HBITMAP good = CTKPImageManager::LoadAlphaIconFromMemory(file.data(), file.size(), 4);
    ASSERT_NE(good, nullptr);
    BITMAP object = {};
    ::GetObjectW(good, sizeof(object), &object);
    EXPECT_EQ(object.bmWidth, 4);
    EXPECT_EQ(object.bmHeight, 4);
    ::DeleteObject(good);
    // The last argument is the width wanted; with no 16 pixel entry the result is null, not a
    // scaled bitmap.
    EXPECT_EQ(CTKPImageManager::LoadAlphaIconFromMemory(file.data(), file.size(), 16), nullptr);

    // Each case overwrites one byte. An offset of 0xF0 is 240, past the 142 bytes; 0x10 in the
    // second size byte makes 120 into 4216; height 40 means 20 rows of 16 bytes, 320 where 80
    // remain; width 30 needs 480 for colour alone.
    struct Case {
        const char* what;
        size_t offset;
        BYTE value;
    } cases[] = {
        {"offset outside the file", 6 + 12, 0xF0},
        {"size beyond the file", 6 + 9, 0x10},
        {"count beyond the directory", 4, 200},
        {"height larger than the data", 22 + 8, 40},
        {"width larger than the data", 22 + 4, 30},
        {"header size", 22, 12},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps the damage to a single byte.
        std::vector<BYTE> bad = file;
        bad[c.offset] = c.value;
        // Width 0 accepts an entry of any size, so a null result comes from the damage and not
        // from a width that fails to match.
        HBITMAP made = CTKPImageManager::LoadAlphaIconFromMemory(bad.data(), bad.size(), 0);
        if (CString(c.what) == L"count beyond the directory") {
            EXPECT_NE(made, nullptr) << c.what;  // the entries that exist are still read
        } else {
            EXPECT_EQ(made, nullptr) << c.what;
        }
        if (made)
            ::DeleteObject(made);
    }
    // Five bytes are too few even for the six byte directory.
    EXPECT_EQ(CTKPImageManager::LoadAlphaIconFromMemory(file.data(), 5, 0), nullptr);
    EXPECT_EQ(CTKPImageManager::LoadAlphaIcon(L"Z:\\no\\such\\file.ico", 0), nullptr);
}

}  // namespace
