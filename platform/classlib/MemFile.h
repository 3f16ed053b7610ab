// Files in memory. CMemFile keeps its bytes in a buffer of its own that
// grows in steps (1024 bytes unless told otherwise), or works in a caller's
// buffer (which grows only when given a step). CSharedFile keeps them in a
// global memory block, for the clipboard and drag and drop.
#pragma once

#include "classlib/File.h"

class CMemFile : public CFile {
    DECLARE_DYNAMIC(CMemFile)
public:
    explicit CMemFile(UINT growBytes = 1024);
    CMemFile(BYTE* buffer, UINT bufferSize, UINT growBytes = 0);
    ~CMemFile() override;

    // Works in the caller's buffer; with growBytes 0 it never grows beyond it
    // (a write past it raises CMemoryException).
    void Attach(BYTE* buffer, UINT bufferSize, UINT growBytes = 0);
    // Gives the buffer to the caller (free it with free() when the file
    // allocated it) and leaves the file empty.
    BYTE* Detach();

    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override { return m_nPosition; }
    ULONGLONG GetLength() const override { return m_nFileSize; }
    void SetLength(ULONGLONG length) override;
    void Flush() override {}
    void Close() override;
    void Abort() override { Close(); }

    UINT GetBufferSize() const { return static_cast<UINT>(m_nBufferSize); }

protected:
    // How the buffer is allocated; CSharedFile uses global memory.
    virtual BYTE* Alloc(SIZE_T bytes);
    virtual BYTE* Realloc(BYTE* buffer, SIZE_T bytes);
    virtual void Free(BYTE* buffer);
    virtual void GrowFile(SIZE_T newLength);
    // How much to allocate when the buffer must hold wanted bytes.
    virtual SIZE_T Reserve(SIZE_T wanted) const;

    UINT m_nGrowBytes;
    SIZE_T m_nPosition = 0;
    SIZE_T m_nBufferSize = 0;  // grows in steps of m_nGrowBytes
    SIZE_T m_nCapacity = 0;    // allocated, at least m_nBufferSize
    SIZE_T m_nFileSize = 0;
    BYTE* m_lpBuffer = nullptr;
    BOOL m_bAutoDelete = TRUE;  // the buffer is ours
};

class CSharedFile : public CMemFile {
    DECLARE_DYNAMIC(CSharedFile)
public:
    explicit CSharedFile(UINT allocFlags = GMEM_MOVEABLE | GMEM_DDESHARE, UINT growBytes = 4096);
    ~CSharedFile() override;

    // Gives the global block to the caller (the file is left empty).
    HGLOBAL Detach();
    // Works on a caller's global block holding its data.
    void SetHandle(HGLOBAL memory, BOOL allowGrow = TRUE);

protected:
    SIZE_T Reserve(SIZE_T wanted) const override { return wanted; }  // the block is handed over as it is
    BYTE* Alloc(SIZE_T bytes) override;
    BYTE* Realloc(BYTE* buffer, SIZE_T bytes) override;
    void Free(BYTE* buffer) override;

    UINT m_nAllocFlags;
    HGLOBAL m_hGlobalMemory = nullptr;
    BOOL m_bAllowGrow = TRUE;
};
