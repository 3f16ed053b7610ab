// Loading command images from resources, bitmaps, image lists and icon
// files, and the 32-bit bitmap helpers. Resource and file data is checked
// against its own size before any header field is used.
#include "cmdbars/common/ImageBits.h"
#include "cmdbars/common/ImageManager.h"
#include "cmdbars/common/TransparentBitmap.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

#pragma pack(push, 1)
// Icon resources and icon files begin with this same header, so it serves both; only the entries
// after it differ.
struct GroupIconDir {
    WORD reserved, type, count;
};
// The entry of a group resource names its image by the id of an RT_ICON resource. A width or
// height byte of 0 stands for 256.
struct GroupIconEntry {
    BYTE width, height, colorCount, reserved;
    WORD planes, bitCount;
    DWORD bytesInRes;
    WORD id;
};
// The entry of an icon file locates its image by an offset from the start of the file, where the
// resource form has an id.
struct IconFileEntry {
    BYTE width, height, colorCount, reserved;
    WORD planes, bitCount;
    DWORD bytesInRes, imageOffset;
};
#pragma pack(pop)
// Entries are copied out of raw bytes and counted by sizeof, so padding would shift every entry
// after the first. Without the packing this one would grow to 16 bytes.
static_assert(sizeof(GroupIconEntry) == 14, "RT_GROUP_ICON entries are 14 bytes");
static_assert(sizeof(IconFileEntry) == 16, "icon file entries are 16 bytes");

// A missing resource has a null pointer and size 0, so a caller's check for the smallest size also
// covers the null case.
struct ResourceData {
    const BYTE* data = nullptr;
    DWORD size = 0;
};

// With a null module the resource is searched for by name and type; a given module is used as it
// is. The result points into the memory of the module, so it is not freed and is valid only while
// that module stays loaded.
ResourceData FindData(HMODULE module, LPCWSTR name, LPCWSTR type)
{
    ResourceData result;
    if (!module)
        module = AfxFindResourceHandle(name, type);
    HRSRC found = module ? ::FindResourceW(module, name, type) : nullptr;
    HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
    if (loaded) {
        result.data = static_cast<const BYTE*>(::LockResource(loaded));
        result.size = result.data ? ::SizeofResource(module, found) : 0;
    }
    return result;
}

// A 32-bit DIB section (bottom-up, as the data) holding the pixels.
HBITMAP SectionFromPixels(int width, int height, const BYTE* pixels)
{
    // The caller must have checked that pixels holds width x height x 4 bytes, as nothing here
    // can. The bitmap returned belongs to the caller.
    BITMAPINFO bi = TKPBitmapInfo32(width, height);
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap && bits)
        std::memcpy(bits, pixels, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    return bitmap;
}

// The colour pixels of a 32-bit icon image (header, XOR rows, AND rows);
// null unless the image holds all it claims.
HBITMAP AlphaFromIconImage(const BYTE* data, size_t size)
{
    if (size < sizeof(BITMAPINFOHEADER))
        return nullptr;
    BITMAPINFOHEADER header;
    std::memcpy(&header, data, sizeof(header));
    // The header of an icon image counts the XOR and AND rows together, so a biHeight of 64 means
    // 32 rows. A negative height fails the check below.
    const LONG height = header.biHeight / 2;
    if (header.biSize != sizeof(BITMAPINFOHEADER) || header.biBitCount != 32 || header.biWidth <= 0 ||
        header.biWidth > TKP_MAX_IMAGE_SIDE || height <= 0 || height > TKP_MAX_IMAGE_SIDE)
        return nullptr;
    const size_t pixels = static_cast<size_t>(header.biWidth) * static_cast<size_t>(height) * 4;
    // The size is known to be at least the header, so the subtraction cannot wrap. A 32 x 32 image
    // needs 4096 bytes after the header. The AND rows are not read, because the alpha channel
    // carries the transparency.
    if (size - sizeof(BITMAPINFOHEADER) < pixels)
        return nullptr;
    return SectionFromPixels(header.biWidth, height, data + sizeof(BITMAPINFOHEADER));
}

// Pairs command ids with image positions in one of two ways. With as many entries as images, entry
// i gets image i, even where the id is 0. Otherwise an id of 0 is a gap that takes no image: ids
// 10, 0, 11 with two images give 10 image 0 and 11 image 1.
struct IdAssignment {
    const UINT* ids;
    int count;
    int images;
    int entry = 0;
    int image = 0;

    // The next (id, image) pair; false when entries or images run out.
    bool Next(UINT& id, int& index)
    {
        while (entry < count) {
            const int i = entry++;
            // Without an id array the position is the id. With a count of 3 and two images, entry
            // 0 is then skipped as a gap, and ids 1 and 2 get images 0 and 1.
            id = ids ? ids[i] : static_cast<UINT>(i);
            if (count == images) {
                index = i;
                return true;
            }
            if (id == 0)
                continue;
            if (image >= images)
                return false;
            index = image++;
            return true;
        }
        return false;
    }
};

}  // namespace

// ---------------------------------------------------------------- bitmap helpers

BOOL CTKPImageManager::GetBitmapBits32(HDC dc, HBITMAP bitmap, BITMAPINFO*& info, BYTE*& bits)
{
    // Both results are cleared first and again on each failure, so the caller gets either two
    // blocks or two nulls. The blocks come from calloc and malloc, and the caller must release
    // them with free.
    info = nullptr;
    bits = nullptr;
    BITMAP object = {};
    if (!bitmap || !::GetObjectW(bitmap, sizeof(object), &object) || object.bmBitsPixel != 32 || object.bmWidth <= 0 ||
        object.bmHeight <= 0)
        return FALSE;
    info = static_cast<BITMAPINFO*>(std::calloc(1, 52));
    bits = static_cast<BYTE*>(std::malloc(static_cast<size_t>(object.bmWidth) * object.bmHeight * 4));
    if (!info || !bits) {
        std::free(info);
        std::free(bits);
        info = nullptr;
        bits = nullptr;
        return FALSE;
    }
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = object.bmWidth;
    // A positive height asks GetDIBits for the rows bottom-up.
    info->bmiHeader.biHeight = object.bmHeight;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = 32;
    info->bmiHeader.biCompression = BI_RGB;
    // GetDIBits needs a device context, so a temporary one is made when the caller passes none.
    HDC own = dc ? nullptr : ::CreateCompatibleDC(nullptr);
    const int lines = ::GetDIBits(dc ? dc : own, bitmap, 0, static_cast<UINT>(object.bmHeight), bits, info,
                                  DIB_RGB_COLORS);
    if (own)
        ::DeleteDC(own);
    // A partial copy counts as a failure, since the remaining rows would hold uninitialised
    // memory.
    if (lines != object.bmHeight) {
        std::free(info);
        std::free(bits);
        info = nullptr;
        bits = nullptr;
        return FALSE;
    }
    return TRUE;
}

HBITMAP CTKPImageManager::CopyAlphaBitmap(HBITMAP bitmap)
{
    // The pixels go through memory into a new bitmap, so the source stays as it is and the copy
    // has to be deleted separately.
    CTKPPixels32 pixels;
    return TKPReadPixels32(bitmap, pixels) ? TKPCreateDib32(pixels) : nullptr;
}

HBITMAP CTKPImageManager::PreMultiplyAlphaBitmap(HBITMAP bitmap)
{
    CTKPPixels32 pixels;
    if (!TKPReadPixels32(bitmap, pixels))
        return nullptr;
    // AlphaBlend with per-pixel alpha expects colours already multiplied by their alpha. The pixel
    // 0x80FF4000 has alpha 128, so red 255 becomes 128 and green 64 becomes 32, giving 0x80802000.
    // Opaque pixels stay unchanged and alpha 0 clears the colour. Running this twice on a bitmap
    // would darken its translucent pixels.
    for (DWORD& pixel : pixels.bits) {
        const DWORD alpha = pixel >> 24;
        const DWORD r = ((pixel >> 16) & 0xFF) * alpha / 255;
        const DWORD g = ((pixel >> 8) & 0xFF) * alpha / 255;
        const DWORD b = (pixel & 0xFF) * alpha / 255;
        pixel = (alpha << 24) | (r << 16) | (g << 8) | b;
    }
    return TKPCreateDib32(pixels);
}

// The answer rests on the colour depth alone; the alpha values themselves are not looked at. A
// missing resource gives FALSE.
BOOL CTKPImageManager::IsAlphaBitmapResource(UINT id)
{
    const ResourceData res = FindData(nullptr, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(2) /* RT_BITMAP */);
    if (res.size < sizeof(BITMAPINFOHEADER))
        return FALSE;
    BITMAPINFOHEADER header;
    std::memcpy(&header, res.data, sizeof(header));
    return header.biBitCount == 32;
}

HBITMAP CTKPImageManager::LoadAlphaBitmap(UINT id)
{
    const ResourceData res = FindData(nullptr, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(2) /* RT_BITMAP */);
    if (res.size < sizeof(BITMAPINFOHEADER))
        return nullptr;
    BITMAPINFOHEADER header;
    std::memcpy(&header, res.data, sizeof(header));
    // A negative height marks rows stored top-down. The absolute value serves the size arithmetic,
    // while the header copied below keeps the sign, so the section has the row order of the data.
    const LONG height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    // The limits keep the byte count at or below 0x4000 x 0x4000 x 4, which is 2^30 and fits a
    // 32-bit size_t.
    if (header.biBitCount != 32 || header.biWidth <= 0 || header.biWidth > 0x4000 || height <= 0 || height > 0x4000)
        return nullptr;
    const size_t pixels = static_cast<size_t>(header.biWidth) * static_cast<size_t>(height) * 4;
    if (res.size < pixels + 40)
        return nullptr;
    // Dimensions and row order come from the resource, while the other fields are reset to
    // describe plain 32-bit pixels without a colour table.
    BITMAPINFO bi = {};
    bi.bmiHeader = header;
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biCompression = BI_RGB;
    bi.bmiHeader.biSizeImage = 0;
    bi.bmiHeader.biClrUsed = 0;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap && bits)
        std::memcpy(bits, res.data + 40, pixels);
    return bitmap;
}

BOOL CTKPImageManager::IsAlphaBitmapFile(LPCWSTR path)
{
    HANDLE file = ::CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    BITMAPFILEHEADER fileHeader;
    BITMAPINFOHEADER infoHeader;
    DWORD read1 = 0, read2 = 0;
    // The second read continues where the first ended, right after the file header. A short read
    // counts as a failure, and the info header is looked at only when both reads were complete.
    const BOOL ok = ::ReadFile(file, &fileHeader, sizeof(fileHeader), &read1, nullptr) &&
                    read1 == sizeof(fileHeader) && ::ReadFile(file, &infoHeader, sizeof(infoHeader), &read2, nullptr) &&
                    read2 == sizeof(infoHeader);
    ::CloseHandle(file);
    return ok && infoHeader.biBitCount == 32;
}

HBITMAP CTKPImageManager::LoadAlphaIconFromMemory(const BYTE* data, size_t size, int width)
{
    if (!data || size < sizeof(GroupIconDir))
        return nullptr;
    GroupIconDir dir;
    std::memcpy(&dir, data, sizeof(dir));
    if (dir.reserved != 0 || dir.type != 1)
        return nullptr;
    // The count in the header is limited to the entries that fit into the data: 38 bytes have room
    // for two, whatever the header says.
    const size_t entries = (size - sizeof(dir)) / sizeof(IconFileEntry);
    const size_t count = dir.count < entries ? dir.count : entries;
    for (size_t i = 0; i < count; ++i) {
        IconFileEntry entry;
        std::memcpy(&entry, data + sizeof(dir) + i * sizeof(entry), sizeof(entry));
        // A width of 0 asked for by the caller accepts the first 32-bit entry of any size; a
        // stored byte of 0 means 256.
        const int entryWidth = entry.width ? entry.width : 256;
        if (entry.bitCount != 32 || (width != 0 && entryWidth != width))
            continue;
        // The offset is checked first so that the subtraction cannot wrap. With 1000 bytes and an
        // offset of 900, an image of 200 bytes is refused.
        if (entry.imageOffset > size || entry.bytesInRes > size - entry.imageOffset)
            return nullptr;  // the first fitting entry points outside the file
        // The first fitting entry decides: if its image is unusable the result is null, and later
        // entries are not tried.
        return AlphaFromIconImage(data + entry.imageOffset, entry.bytesInRes);
    }
    return nullptr;
}

HBITMAP CTKPImageManager::LoadAlphaIcon(LPCWSTR path, int width)
{
    HANDLE file = ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return nullptr;
    HBITMAP result = nullptr;
    LARGE_INTEGER length = {};
    // Icon files are small; anything huge is not one.
    if (::GetFileSizeEx(file, &length) && length.QuadPart > 0 && length.QuadPart <= 16 * 1024 * 1024) {
        // The whole file is read at once; the limit above also keeps its length within the DWORD
        // that ReadFile takes.
        std::vector<BYTE> data(static_cast<size_t>(length.QuadPart));
        DWORD read = 0;
        if (::ReadFile(file, data.data(), static_cast<DWORD>(data.size()), &read, nullptr) && read == data.size())
            result = LoadAlphaIconFromMemory(data.data(), data.size(), width);
    }
    ::CloseHandle(file);
    return result;
}

// The handle should be empty on entry, because success is judged by whether it holds something at
// the end. A group is resolved to its entries, and each fitting one calls this method again for
// the single image.
BOOL CTKPImageManager::LoadIconFromResource(CTKPIconHandle& handle, HMODULE module, UINT id, int width, int height,
                                            BOOL group)
{
    // When there is no usable group of this id, control falls through and the id is tried as a
    // single RT_ICON.
    if (group) {
        const ResourceData res = FindData(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */);
        if (res.size >= sizeof(GroupIconDir)) {
            GroupIconDir dir;
            std::memcpy(&dir, res.data, sizeof(dir));
            const size_t entries = (res.size - sizeof(dir)) / sizeof(GroupIconEntry);
            const size_t count = dir.count < entries ? dir.count : entries;
            // Entries are tried from the last to the first, and one whose image cannot be loaded
            // gives way to the next fitting one.
            for (size_t i = count; i-- > 0;) {
                GroupIconEntry entry;
                std::memcpy(&entry, res.data + sizeof(dir) + i * sizeof(entry), sizeof(entry));
                // Casting to BYTE turns a wanted 256 into 0, which is how the entry stores it.
                if (entry.width == static_cast<BYTE>(width) && entry.height == static_cast<BYTE>(height) &&
                    LoadIconFromResource(handle, module, entry.id, width, height, FALSE))
                    return TRUE;
            }
            return FALSE;
        }
    }
    const ResourceData res = FindData(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(3) /* RT_ICON */);
    if (res.size < sizeof(BITMAPINFOHEADER))
        return FALSE;
    BITMAPINFOHEADER header;
    std::memcpy(&header, res.data, sizeof(header));
    // The alpha bitmap is used only when AlphaBlend is there to draw it; otherwise the system
    // makes an ordinary icon below.
    if (header.biSize == sizeof(header) && header.biBitCount == 32 && Get()->IsAlphaIconsSupported()) {
        if (HBITMAP bitmap = AlphaFromIconImage(res.data, res.size))
            handle.AttachBitmap(bitmap);
    }
    // This also catches images that the alpha path refused, such as those that do not begin with a
    // plain BITMAPINFOHEADER.
    if (handle.IsEmpty()) {
        HICON icon = ::CreateIconFromResourceEx(const_cast<BYTE*>(res.data), res.size, TRUE, 0x30000, width, height, 0);
        if (icon)
            handle.AttachIcon(icon);
    }
    return !handle.IsEmpty();
}

// ---------------------------------------------------------------- loading

BOOL CTKPImageManager::SetIconsFromIconResource(UINT iconId, UINT id, UINT width, UINT height, int state)
{
    HMODULE module = AfxFindResourceHandle(MAKEINTRESOURCEW(iconId), MAKEINTRESOURCEW(14));
    const ResourceData res = FindData(module, MAKEINTRESOURCEW(iconId), MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */);
    // Without a group the id is taken as a single RT_ICON. Its module is looked up anew, since the
    // search above was for the group type.
    if (res.size < sizeof(GroupIconDir)) {
        CTKPIconHandle handle;
        return LoadIconFromResource(handle, nullptr, iconId, static_cast<int>(width), static_cast<int>(height), FALSE) &&
               SetIcon(handle, id, width, height, state);
    }
    GroupIconDir dir;
    std::memcpy(&dir, res.data, sizeof(dir));
    const size_t entries = (res.size - sizeof(dir)) / sizeof(GroupIconEntry);
    const size_t count = dir.count < entries ? dir.count : entries;
    for (size_t i = 0; i < count; ++i) {
        GroupIconEntry entry;
        std::memcpy(&entry, res.data + sizeof(dir) + i * sizeof(entry), sizeof(entry));
        // Zero for both sizes takes the images of all entries; otherwise only entries of exactly
        // that size are used.
        const bool every = width == 0 && height == 0;
        if (!every && (entry.width != static_cast<BYTE>(width) || entry.height != static_cast<BYTE>(height)))
            continue;
        const int w = entry.width ? entry.width : 256, h = entry.height ? entry.height : 256;
        CTKPIconHandle handle;
        // The entry is loaded from the module that holds the group, because icon ids have a
        // meaning only within their module. A failure ends the loop, but sizes set before it stay.
        if (!LoadIconFromResource(handle, module, entry.id, w, h, FALSE) ||
            !SetIcon(handle, id, static_cast<UINT>(w), static_cast<UINT>(h), state))
            return FALSE;
    }
    return TRUE;
}

BOOL CTKPImageManager::SetIconsFromBitmap(UINT bitmapId, const UINT* ids, int count, UINT width, UINT height,
                                          int state)
{
    // LoadBitmapW gives a bitmap fitted to the display, so 32-bit resources take the other loader,
    // which copies the pixels unchanged.
    const BOOL alpha = IsAlphaBitmapResource(bitmapId);
    HBITMAP bitmap = nullptr;
    if (alpha) {
        bitmap = LoadAlphaBitmap(bitmapId);
    } else {
        HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEW(bitmapId), MAKEINTRESOURCEW(2));
        bitmap = ::LoadBitmapW(module, MAKEINTRESOURCEW(bitmapId));
    }
    if (!bitmap)
        return FALSE;
    BITMAP object = {};
    ::GetObjectW(bitmap, sizeof(object), &object);
    BOOL result = FALSE;
    if (width == 0 && height == 0) {
        // Without a count there is no cell width to cut by.
        if (count > 0) {
            // With no size given, the bitmap is taken as one row of count cells: 80 x 15 pixels
            // and 5 ids give cells of 16 x 15.
            height = static_cast<UINT>(object.bmHeight);
            width = static_cast<UINT>(object.bmWidth / count);
        }
    } else if (count == 0 && width > 0) {
        // With a width but no count, the bitmap decides: 80 pixels at width 16 make 5. An id array
        // passed along must then have that many entries, because it is read up to this count.
        count = object.bmWidth / static_cast<int>(width);
    }
    // The width is still 0 when no count was given, or when there are more ids than pixel columns.
    if (width > 0)
        result = SetIconsFromBitmapHandle(bitmap, ids, count, width, height, state, alpha);
    ::DeleteObject(bitmap);
    return result;
}

BOOL CTKPImageManager::SetIconsFromToolBar(UINT toolBarId, UINT bitmapId, int state)
{
    const ResourceData res = FindData(nullptr, MAKEINTRESOURCEW(toolBarId), MAKEINTRESOURCEW(241) /* RT_TOOLBAR */);
    if (res.size < 8)
        return FALSE;
    WORD fields[4];
    std::memcpy(fields, res.data, sizeof(fields));
    // The fourth word is the number of items that follow the eight-byte header, two bytes each, so
    // 5 items need 18 bytes. The cell size is not taken from here but worked out from the bitmap.
    const size_t count = fields[3];
    if (res.size < 8 + count * 2)
        return FALSE;
    std::vector<UINT> ids;
    for (size_t i = 0; i < count; ++i) {
        WORD id;
        std::memcpy(&id, res.data + 8 + i * 2, sizeof(id));
        // Separators have id 0 and no image in the bitmap. They must go before the ids are
        // counted, because the cell width is the bitmap width divided by that count: items 10, 0,
        // 11 on 32 pixels give 16, where counting the separator would give 10.
        if (id != 0)
            ids.push_back(id);
    }
    if (ids.empty())
        return FALSE;
    return SetIconsFromBitmap(bitmapId, ids.data(), static_cast<int>(ids.size()), 0, 0, state);
}

BOOL CTKPImageManager::SetIconsFromBitmapHandle(HBITMAP bitmap, const UINT* ids, int count, UINT width, UINT height,
                                                int state, BOOL alpha)
{
    if (width == 0 || !bitmap)
        return FALSE;
    BITMAP object = {};
    if (!::GetObjectW(bitmap, sizeof(object), &object))
        return FALSE;
    // Bitmaps without alpha go through a temporary masked image list, which cuts them into cells
    // and makes the mask colour transparent; SetIconsFromImageList then does the assigning.
    if (!alpha) {
        HIMAGELIST list = ImageList_Create(static_cast<int>(width), static_cast<int>(height), ILC_COLOR24 | ILC_MASK,
                                           0, 1);
        if (!list)
            return FALSE;
        COLORREF mask = m_clrMask;
        // The value -1 means that no mask colour was set, so one is taken from the bitmap itself.
        if (mask == static_cast<COLORREF>(-1)) {
            CTKPTransparentBitmap top;
            top.Attach(bitmap);
            mask = top.GetTransparentColor();
        }
        BOOL result = FALSE;
        // The call can turn pixels of the mask colour black in the bitmap passed in, so a caller
        // should not count on its contents afterwards.
        if (ImageList_AddMasked(list, bitmap, mask) >= 0)
            result = SetIconsFromImageList(list, ids, count, width, height, state);
        ImageList_Destroy(list);
        return result;
    }
    // An alpha strip must consist of whole cells: at width 16, a strip of 80 pixels is accepted
    // and one of 70 is refused.
    if (object.bmWidth % static_cast<int>(width) != 0)
        return FALSE;
    CTKPPixels32 pixels;
    if (!TKPReadPixels32(bitmap, pixels))
        return FALSE;
    const int cells = object.bmWidth / static_cast<int>(width);
    IdAssignment assign{ids, count, cells};
    UINT id = 0;
    int index = 0;
    while (assign.Next(id, index)) {
        // Each cell is copied into a bitmap of its own. At width 16, image 2 takes columns 32 to
        // 47, over the full height of the strip.
        CTKPPixels32 cell;
        cell.cx = static_cast<int>(width);
        cell.cy = pixels.cy;
        cell.bits.resize(static_cast<size_t>(cell.cx) * static_cast<size_t>(cell.cy));
        for (int y = 0; y < cell.cy; ++y)
            for (int x = 0; x < cell.cx; ++x)
                cell.At(x, y) = pixels.At(index * cell.cx + x, y);
        HBITMAP made = TKPCreateDib32(cell);
        if (!made)
            return FALSE;
        // The cell bitmap is deleted right after this call, so SetIcon must not depend on it
        // later. A height of 0 is replaced by that of the strip.
        SetIcon(CTKPIconHandle(made), id, width, height ? height : static_cast<UINT>(cell.cy), state);
        ::DeleteObject(made);
    }
    return TRUE;
}

BOOL CTKPImageManager::SetIconsFromImageList(HIMAGELIST imageList, const UINT* ids, int count, UINT width,
                                             UINT height, int state)
{
    if (!imageList)
        return FALSE;
    const int images = ImageList_GetImageCount(imageList);
    // With neither ids nor a count, all images are taken and their positions become the ids.
    if (count == 0 && !ids)
        count = images;
    // With no size given, the first image supplies it; an image list has one size for all its
    // images.
    if (width == 0 && height == 0) {
        IMAGEINFO info = {};
        if (ImageList_GetImageInfo(imageList, 0, &info)) {
            width = static_cast<UINT>(info.rcImage.right - info.rcImage.left);
            height = static_cast<UINT>(info.rcImage.bottom - info.rcImage.top);
        }
    }
    IdAssignment assign{ids, count, images};
    UINT id = 0;
    int index = 0;
    while (assign.Next(id, index)) {
        if (index >= images)
            break;
        // ImageList_GetIcon makes a new icon on each call, which is why it is destroyed after
        // SetIcon. The image list itself stays with the caller.
        HICON icon = ImageList_GetIcon(imageList, index, ILD_NORMAL);
        if (!icon)
            return FALSE;
        SetIcon(CTKPIconHandle(icon), id, width, height, state);
        ::DestroyIcon(icon);
    }
    return TRUE;
}
