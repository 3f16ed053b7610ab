// The archive form of an image icon: height, version, then the normal,
// disabled, hot and (from version 8) checked pictures, each as two bitmap
// records. The data may come from the clipboard, so every count and size
// is checked before anything is allocated or copied.
#include "cmdbars/common/ImageBits.h"
#include "cmdbars/common/ImageIcon.h"

#include <cstring>
#include <vector>

namespace {

constexpr DWORD INFO_BYTES = 52;  // header and room for three colour entries

struct BitmapRecord {
    BYTE info[INFO_BYTES] = {};
    std::vector<BYTE> bits;
};

int Stride(int width, int bitCount)
{
    return ((width * bitCount + 31) / 32) * 4;
}

void WriteEmpty(CArchive& ar)
{
    ar.WriteCount(0);
}

// The record's BITMAPINFO is the one the system reports for the bitmap's
// own format (a mask: one bit per pixel with its two colours; 16 and 32 bits
// may come with their three colour masks), the pixels follow in that format.
// A palette of 16 or 256 colours does not fit the record's 52 bytes: such a
// bitmap is written at 32 bits per pixel, so its colours survive.
void WriteBitmap(CArchive& ar, HBITMAP bitmap)
{
    BITMAP object = {};
    if (!bitmap || !::GetObjectW(bitmap, sizeof(object), &object) || object.bmWidth <= 0 || object.bmHeight <= 0) {
        WriteEmpty(ar);
        return;
    }
    // Room for the header and a full colour table while the system fills it.
    std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
    header->biSize = sizeof(BITMAPINFOHEADER);
    const UINT height = static_cast<UINT>(object.bmHeight);
    HDC dc = ::CreateCompatibleDC(nullptr);
    // First the format the bitmap has, then its pixels in that format.
    const BOOL reported = ::GetDIBits(dc, bitmap, 0, height, nullptr, reinterpret_cast<BITMAPINFO*>(info.data()),
                                      DIB_RGB_COLORS) != 0;
    if (reported && (header->biBitCount == 4 || header->biBitCount == 8 || header->biBitCount > 32)) {
        header->biBitCount = 32;
        header->biCompression = BI_RGB;
        header->biSizeImage = 0;
        header->biClrUsed = header->biClrImportant = 0;
    }
    const DWORD count = static_cast<DWORD>(object.bmWidth) * static_cast<DWORD>(object.bmHeight) * 4;
    std::vector<BYTE> bits(count, 0);
    const int lines = reported ? ::GetDIBits(dc, bitmap, 0, height, bits.data(),
                                             reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS)
                               : 0;
    ::DeleteDC(dc);
    if (lines != object.bmHeight) {
        WriteEmpty(ar);
        return;
    }
    ar.WriteCount(INFO_BYTES);
    ar.Write(info.data(), INFO_BYTES);
    ar.WriteCount(count);
    ar.Write(bits.data(), count);
}

// False for an empty record; throws on one that cannot be trusted.
bool ReadRecord(CArchive& ar, BitmapRecord& record)
{
    const DWORD_PTR infoCount = ar.ReadCount();
    if (infoCount == 0)
        return false;
    if (infoCount != INFO_BYTES)
        AfxThrowArchiveException(CArchiveException::badIndex);
    if (ar.Read(record.info, INFO_BYTES) != INFO_BYTES)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(record.info);
    const LONG height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    const WORD bits = header->biBitCount;
    const bool knownDepth = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    if (header->biSize != sizeof(BITMAPINFOHEADER) || header->biWidth <= 0 || header->biWidth > TKP_MAX_IMAGE_SIDE ||
        height <= 0 || height > TKP_MAX_IMAGE_SIDE || header->biPlanes != 1 || !knownDepth ||
        (header->biCompression != BI_RGB && header->biCompression != BI_BITFIELDS) ||
        (header->biCompression == BI_BITFIELDS && bits != 16 && bits != 32) || header->biClrUsed > 3)
        AfxThrowArchiveException(CArchiveException::badIndex);
    const DWORD_PTR pixelCount = ar.ReadCount();
    if (pixelCount != static_cast<DWORD_PTR>(header->biWidth) * static_cast<DWORD_PTR>(height) * 4)
        AfxThrowArchiveException(CArchiveException::badIndex);
    record.bits.resize(pixelCount);
    if (ar.Read(record.bits.data(), static_cast<UINT>(pixelCount)) != pixelCount)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    return true;
}

// A DIB section from the record; the pixel block is larger than a section
// of fewer bits per pixel holds, and only what it holds is copied.
HBITMAP MakeSection(BitmapRecord& record)
{
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(record.info);
    header->biSizeImage = 0;
    void* data = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(record.info), DIB_RGB_COLORS, &data,
                                        nullptr, 0);
    if (!bitmap || !data)
        return bitmap;
    const LONG height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    const size_t held = static_cast<size_t>(Stride(header->biWidth, header->biBitCount)) * static_cast<size_t>(height);
    std::memcpy(data, record.bits.data(), held < record.bits.size() ? held : record.bits.size());
    return bitmap;
}

}  // namespace

void CTKPImageIcon::SerializeImage(CArchive& ar, CTKPIconHandle& handle)
{
    if (ar.IsStoring()) {
        if (handle.IsAlpha()) {
            WriteBitmap(ar, handle.GetBitmap());
            WriteEmpty(ar);
            return;
        }
        ICONINFO info = {};
        if (handle.GetIcon() && ::GetIconInfo(handle.GetIcon(), &info) && info.hbmColor) {
            WriteBitmap(ar, info.hbmColor);
            WriteBitmap(ar, info.hbmMask);
        } else {
            WriteEmpty(ar);
            WriteEmpty(ar);
        }
        if (info.hbmColor)
            ::DeleteObject(info.hbmColor);
        if (info.hbmMask)
            ::DeleteObject(info.hbmMask);
        return;
    }

    handle.Clear();
    BitmapRecord color, mask;
    const bool hasColor = ReadRecord(ar, color);
    const bool hasMask = ReadRecord(ar, mask);
    if (!hasColor)
        return;
    HBITMAP colorBitmap = MakeSection(color);
    if (!colorBitmap)
        return;
    if (!hasMask) {
        handle.AttachBitmap(colorBitmap);
        return;
    }
    HBITMAP maskBitmap = MakeSection(mask);
    BITMAP object = {};
    ::GetObjectW(colorBitmap, sizeof(object), &object);
    HIMAGELIST list = ImageList_Create(object.bmWidth, object.bmHeight, ILC_COLOR24 | ILC_MASK, 0, 1);
    if (list && maskBitmap && ImageList_Add(list, colorBitmap, maskBitmap) >= 0)
        if (HICON icon = ImageList_GetIcon(list, 0, ILD_NORMAL))
            handle.AttachIcon(icon);
    if (list)
        ImageList_Destroy(list);
    if (maskBitmap)
        ::DeleteObject(maskBitmap);
    ::DeleteObject(colorBitmap);
}

void CTKPImageIcon::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(m_nHeight) << static_cast<DWORD>(ARCHIVE_VERSION);
        SerializeImage(ar, m_hIcon);
        SerializeImage(ar, m_hDisabled);
        SerializeImage(ar, m_hHot);
        SerializeImage(ar, m_hChecked);
        return;
    }
    DWORD height = 0, version = 0;
    ar >> height >> version;
    ClearMadeVariants();
    m_nHeight = static_cast<int>(height);
    SerializeImage(ar, m_hIcon);
    SerializeImage(ar, m_hDisabled);
    SerializeImage(ar, m_hHot);
    if (version >= 8)
        SerializeImage(ar, m_hChecked);
    else
        m_hChecked.Clear();
}
