/*
 * Presents a block of memory as a file: reads, writes and seeks move a position through a buffer
 * that is enlarged when a write or a new length goes past it. CMemFile holds the position and size
 * logic and reaches memory through the virtual Alloc, Realloc and Free, which CSharedFile replaces
 * with calls on a global handle. File size never exceeds buffer size, nor buffer size the
 * capacity, while the position may lie beyond the end. Attached memory stays the caller's; growth
 * moves the data into an owned block.
 */
#include "classlib/MemFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(CMemFile, CFile)
IMPLEMENT_DYNAMIC(CSharedFile, CMemFile)

CMemFile::CMemFile(UINT growBytes) : m_nGrowBytes(growBytes)
{
}

CMemFile::CMemFile(BYTE* buffer, UINT bufferSize, UINT growBytes) : m_nGrowBytes(growBytes)
{
    Attach(buffer, bufferSize, growBytes);
}

CMemFile::~CMemFile()
{
    if (m_lpBuffer)
        Close();
}

void CMemFile::Attach(BYTE* buffer, UINT bufferSize, UINT growBytes)
{
    if (m_lpBuffer)
        Close();
    m_nGrowBytes = growBytes;
    m_nPosition = 0;
    m_nBufferSize = m_nCapacity = bufferSize;
    // A buffer that may not grow holds data; one that may grow is empty room.
    m_nFileSize = growBytes == 0 ? bufferSize : 0;
    m_lpBuffer = buffer;
    m_bAutoDelete = FALSE;
}

BYTE* CMemFile::Detach()
{
    BYTE* buffer = m_lpBuffer;
    // With the pointer null, the destructor no longer frees the block; a later write allocates a
    // new one if the file has a growth step.
    m_lpBuffer = nullptr;
    m_nFileSize = m_nBufferSize = m_nCapacity = m_nPosition = 0;
    return buffer;
}

BYTE* CMemFile::Alloc(SIZE_T bytes)
{
    return static_cast<BYTE*>(std::malloc(bytes));
}

BYTE* CMemFile::Realloc(BYTE* buffer, SIZE_T bytes)
{
    return static_cast<BYTE*>(std::realloc(buffer, bytes));
}

void CMemFile::Free(BYTE* buffer)
{
    std::free(buffer);
}

// Steps are counted from the current buffer size. With a step of 1024 and a buffer and capacity of
// 4096, a request for 4097 gives a buffer size of 5120, while Reserve raises the allocation to
// 6144. A request for 5121 then only moves the buffer size to 6144, without allocating.
void CMemFile::GrowFile(SIZE_T newLength)
{
    if (newLength <= m_nBufferSize)
        return;
    if (m_nGrowBytes == 0)
        AfxThrowMemoryException();  // a fixed buffer
    SIZE_T newSize = m_nBufferSize;
    while (newSize < newLength) {
        if (newSize > static_cast<SIZE_T>(-1) - m_nGrowBytes)
            AfxThrowMemoryException();
        newSize += m_nGrowBytes;
    }
    if (m_lpBuffer && m_bAutoDelete && newSize <= m_nCapacity) {
        m_nBufferSize = newSize;  // room allocated before
        return;
    }
    SIZE_T capacity = std::max(newSize, Reserve(newSize));
    BYTE* grown;
    if (!m_lpBuffer) {
        grown = Alloc(capacity);
    } else if (!m_bAutoDelete) {
        // A caller's buffer that may grow: move into one of our own.
        grown = Alloc(capacity);
        if (grown)
            std::memcpy(grown, m_lpBuffer, m_nFileSize);
    } else {
        grown = Realloc(m_lpBuffer, capacity);
    }
    if (!grown)
        AfxThrowMemoryException();
    m_lpBuffer = grown;
    m_nBufferSize = newSize;
    m_nCapacity = capacity;
    m_bAutoDelete = TRUE;
}

SIZE_T CMemFile::Reserve(SIZE_T wanted) const
{
    // Half as much again as before: a file written piece by piece is not
    // copied over and over (the buffer size still grows in steps).
    SIZE_T half = m_nCapacity / 2;
    return m_nCapacity > static_cast<SIZE_T>(-1) - half ? wanted : std::max(wanted, m_nCapacity + half);
}

UINT CMemFile::Read(void* buffer, UINT count)
{
    // The test also keeps the subtraction below from wrapping when a seek has left the position
    // past the end.
    if (count == 0 || m_nPosition >= m_nFileSize)
        return 0;
    SIZE_T available = m_nFileSize - m_nPosition;
    UINT read = available < count ? static_cast<UINT>(available) : count;
    std::memcpy(buffer, m_lpBuffer + m_nPosition, read);
    m_nPosition += read;
    return read;
}

void CMemFile::Write(const void* buffer, UINT count)
{
    if (count == 0)
        return;
    if (m_nPosition > static_cast<SIZE_T>(-1) - count)
        AfxThrowFileException(CFileException::badSeek);
    // With a size of 10 and a position of 15, writing 5 bytes clears 10 to 14, fills 15 to 19 and
    // makes the size 20.
    SIZE_T end = m_nPosition + count;
    // Growing can move the buffer and can throw, so it comes before any address is formed and
    // before the position or size changes.
    if (end > m_nBufferSize)
        GrowFile(end);
    // A write past the end leaves zeros in the gap.
    if (m_nPosition > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
    std::memcpy(m_lpBuffer + m_nPosition, buffer, count);
    m_nPosition = end;
    if (end > m_nFileSize)
        m_nFileSize = end;
}

// Positions past the end are accepted and leave the size as it is; a later Write of at least one
// byte extends the file.
ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from)
{
    LONGLONG base = from == begin ? 0 : from == current ? static_cast<LONGLONG>(m_nPosition)
                                      : static_cast<LONGLONG>(m_nFileSize);
    if (from > end)
        AfxThrowFileException(CFileException::badSeek);
    LONGLONG position = base + offset;
    if (position < 0 || static_cast<ULONGLONG>(position) > static_cast<SIZE_T>(-1))
        AfxThrowFileException(CFileException::badSeek);
    m_nPosition = static_cast<SIZE_T>(position);
    return m_nPosition;
}

void CMemFile::SetLength(ULONGLONG length)
{
    if (length > static_cast<SIZE_T>(-1))
        AfxThrowMemoryException();
    SIZE_T newLength = static_cast<SIZE_T>(length);
    if (newLength > m_nBufferSize)
        GrowFile(newLength);
    if (newLength > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, newLength - m_nFileSize);
    m_nFileSize = newLength;
    if (m_nPosition > newLength)
        m_nPosition = newLength;
}

void CMemFile::Close()
{
    m_nPosition = m_nFileSize = m_nBufferSize = m_nCapacity = 0;
    if (m_lpBuffer && m_bAutoDelete)
        Free(m_lpBuffer);
    m_lpBuffer = nullptr;
    m_bAutoDelete = TRUE;
}

// --- CSharedFile ----------------------------------------------------------------

CSharedFile::CSharedFile(UINT allocFlags, UINT growBytes) : CMemFile(growBytes), m_nAllocFlags(allocFlags)
{
}

// Closing has to happen in this destructor: once it has finished, virtual calls reach
// CMemFile::Free, which would hand global memory to std::free.
CSharedFile::~CSharedFile()
{
    if (m_lpBuffer)
        Close();
}

BYTE* CSharedFile::Alloc(SIZE_T bytes)
{
    m_hGlobalMemory = ::GlobalAlloc(m_nAllocFlags, bytes);
    return m_hGlobalMemory ? static_cast<BYTE*>(::GlobalLock(m_hGlobalMemory)) : nullptr;
}

// The handle, not the pointer passed in, names the block. Resizing may move it, so it is unlocked
// first and the address returned comes from a new lock.
BYTE* CSharedFile::Realloc(BYTE*, SIZE_T bytes)
{
    // Null makes GrowFile raise a memory exception, so a block set with allowGrow FALSE stays at
    // its size.
    if (!m_bAllowGrow)
        return nullptr;
    ::GlobalUnlock(m_hGlobalMemory);
    HGLOBAL grown = ::GlobalReAlloc(m_hGlobalMemory, bytes, m_nAllocFlags);
    if (!grown) {
        // The old block is still there; keep working in it.
        BYTE* old = static_cast<BYTE*>(::GlobalLock(m_hGlobalMemory));
        (void)old;
        return nullptr;
    }
    m_hGlobalMemory = grown;
    return static_cast<BYTE*>(::GlobalLock(m_hGlobalMemory));
}

void CSharedFile::Free(BYTE*)
{
    if (m_hGlobalMemory) {
        ::GlobalUnlock(m_hGlobalMemory);
        ::GlobalFree(m_hGlobalMemory);
        m_hGlobalMemory = nullptr;
    }
}

HGLOBAL CSharedFile::Detach()
{
    HGLOBAL memory = m_hGlobalMemory;
    if (memory)
        ::GlobalUnlock(memory);
    m_hGlobalMemory = nullptr;
    m_lpBuffer = nullptr;
    m_nFileSize = m_nBufferSize = m_nCapacity = m_nPosition = 0;
    return memory;
}

void CSharedFile::SetHandle(HGLOBAL memory, BOOL allowGrow)
{
    if (m_lpBuffer)
        Close();
    m_hGlobalMemory = memory;
    m_lpBuffer = static_cast<BYTE*>(::GlobalLock(memory));
    // Windows may report a block as larger than was asked for, so the file can end in bytes that
    // are not data.
    m_nBufferSize = m_nCapacity = m_nFileSize = m_lpBuffer ? ::GlobalSize(memory) : 0;
    m_nPosition = 0;
    m_bAllowGrow = allowGrow;
    // The file owns the block from now on and Close frees it, unless Detach takes it out first.
    m_bAutoDelete = TRUE;
}
