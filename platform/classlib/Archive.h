// Archives: objects, classes and values written to and read from a file in
// the framework's byte format (little-endian; counts as a WORD with the
// 0xFFFF escape to a DWORD; strings with a length prefix; objects as a class
// tag and the object's own data, each object and class written once and
// then referred to by index).
//
// What an archive reads is untrusted (registry blobs, clipboard and drag
// data): every length and index is checked, and a malformed archive raises
// a CArchiveException instead of allocating or indexing out of bounds.
#pragma once

#include "classlib/File.h"
#include "classlib/String.h"

#include <unordered_map>
#include <vector>

class CDocument;
class COleDateTime;
class COleDateTimeSpan;
class COleVariant;
class COleCurrency;
struct tagVARIANT;

class CArchiveException : public CException {
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum {
        none = 0,
        genericException = 1,
        readOnly = 2,
        endOfFile = 3,
        writeOnly = 4,
        badIndex = 5,
        badClass = 6,
        badSchema = 7,
    };
    explicit CArchiveException(int cause = none, LPCWSTR archiveName = nullptr);
    BOOL GetErrorMessage(LPWSTR text, UINT maxChars, PUINT helpContext = nullptr) const override;

    int m_cause;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowArchiveException(int cause, LPCWSTR archiveName = nullptr);

class CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

    CArchive(CFile* file, UINT mode, int bufferSize = 4096, void* buffer = nullptr);
    ~CArchive();  // flushes a storing archive unless bNoFlushOnDelete
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    BOOL IsByteSwapping() const { return FALSE; }
    BOOL IsBufferEmpty() const { return m_pCur == m_pEnd; }
    CFile* GetFile() const { return m_pFile; }

    // The schema of the object being read (a versionable class reads
    // objects of older schemas); (UINT)-1 once asked.
    UINT GetObjectSchema();
    void SetObjectSchema(UINT schema) { m_nObjectSchema = schema; }

    // Raw bytes. Read returns how many it got (fewer at the end).
    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);
    void Flush();
    void Close();
    void Abort();  // closes without flushing; never throws

    // Text lines (the file's own characters, "\n" as CR LF).
    void WriteString(LPCWSTR text);
    BOOL ReadString(CString& line);

    // Counts: a WORD below 0xFFFF, else 0xFFFF and a DWORD (and, past
    // 0xFFFFFFFF, that and a QWORD).
    void WriteCount(DWORD_PTR count);
    DWORD_PTR ReadCount();

    // Objects and classes.
    void WriteObject(const CObject* object);
    CObject* ReadObject(const CRuntimeClass* requested);
    void WriteClass(const CRuntimeClass* classRef);
    CRuntimeClass* ReadClass(const CRuntimeClass* requested = nullptr, UINT* schema = nullptr, DWORD* objectTag = nullptr);
    void SerializeClass(const CRuntimeClass* classRef);
    // Counts an object as already written or read (objects that are
    // serialized by value but referred to by pointer elsewhere).
    void MapObject(const CObject* object);
    void SetStoreParams(UINT hashSize = 2053, UINT blockSize = 128);
    void SetLoadParams(UINT growBy = 1024);

    CArchive& operator<<(BYTE v) { return WriteValue(v); }
    CArchive& operator<<(WORD v) { return WriteValue(v); }
    CArchive& operator<<(LONG v) { return WriteValue(v); }
    CArchive& operator<<(DWORD v) { return WriteValue(v); }
    CArchive& operator<<(float v) { return WriteValue(v); }
    CArchive& operator<<(double v) { return WriteValue(v); }
    CArchive& operator<<(LONGLONG v) { return WriteValue(v); }
    CArchive& operator<<(ULONGLONG v) { return WriteValue(v); }
    CArchive& operator<<(int v) { return WriteValue(v); }
    CArchive& operator<<(short v) { return WriteValue(v); }
    CArchive& operator<<(char v) { return WriteValue(v); }
    CArchive& operator<<(signed char v) { return WriteValue(v); }
    CArchive& operator<<(unsigned v) { return WriteValue(v); }
    CArchive& operator<<(wchar_t v) { return WriteValue(v); }
    CArchive& operator<<(bool v) { return WriteValue(static_cast<BYTE>(v ? 1 : 0)); }
    CArchive& operator<<(const CString& text);
    CArchive& operator<<(LPCWSTR text) { return *this << CString(text); }
    CArchive& operator<<(const RECT& rect);
    CArchive& operator<<(const POINT& point);
    CArchive& operator<<(const SIZE& size);
    CArchive& operator<<(const CObject* object)
    {
        WriteObject(object);
        return *this;
    }

    CArchive& operator>>(BYTE& v) { return ReadValue(v); }
    CArchive& operator>>(WORD& v) { return ReadValue(v); }
    CArchive& operator>>(LONG& v) { return ReadValue(v); }
    CArchive& operator>>(DWORD& v) { return ReadValue(v); }
    CArchive& operator>>(float& v) { return ReadValue(v); }
    CArchive& operator>>(double& v) { return ReadValue(v); }
    CArchive& operator>>(LONGLONG& v) { return ReadValue(v); }
    CArchive& operator>>(ULONGLONG& v) { return ReadValue(v); }
    CArchive& operator>>(int& v) { return ReadValue(v); }
    CArchive& operator>>(short& v) { return ReadValue(v); }
    CArchive& operator>>(char& v) { return ReadValue(v); }
    CArchive& operator>>(signed char& v) { return ReadValue(v); }
    CArchive& operator>>(unsigned& v) { return ReadValue(v); }
    CArchive& operator>>(wchar_t& v) { return ReadValue(v); }
    CArchive& operator>>(bool& v);
    CArchive& operator>>(CString& text);
    CArchive& operator>>(RECT& rect);
    CArchive& operator>>(POINT& point);
    CArchive& operator>>(SIZE& size);
    CArchive& operator>>(CObject*& object)
    {
        object = ReadObject(nullptr);
        return *this;
    }
    CArchive& operator>>(const CObject*& object)
    {
        object = ReadObject(nullptr);
        return *this;
    }

    CDocument* m_pDocument = nullptr;
    CString m_strFileName;
    BOOL m_bForceFlat = TRUE;

private:
    template <class T>
    CArchive& WriteValue(T value)
    {
        Write(&value, sizeof(value));
        return *this;
    }
    template <class T>
    CArchive& ReadValue(T& value)
    {
        ReadExactly(&value, sizeof(value));
        return *this;
    }
    void ReadExactly(void* buffer, UINT count);  // or CArchiveException endOfFile
    void FillBuffer(UINT wanted);
    [[noreturn]] void Fail(int cause) const;
    void CheckCount();

    CFile* m_pFile;
    UINT m_nMode;
    std::vector<BYTE> m_buffer;
    BYTE* m_pCur = nullptr;   // next byte to read or write
    BYTE* m_pEnd = nullptr;   // end of the bytes read, or of the room to write
    bool m_bClosed = false;
    UINT m_nObjectSchema = static_cast<UINT>(-1);
    UINT m_nDepth = 0;        // objects being read inside objects

    // Object and class identity: index by pointer when storing, pointer by
    // index when loading (index 0 is the null object).
    std::unordered_map<const void*, DWORD> m_storeMap;
    std::vector<void*> m_loadArray;
    std::vector<bool> m_loadIsClass;
    std::unordered_map<const CRuntimeClass*, UINT> m_schemaMap;  // versionable classes read at other schemas
    DWORD m_nMapCount = 1;
    bool m_bMapsReady = false;
};

// Length prefix of the archive string form: 1 byte below 255, else 0xFF and a
// WORD below 0xFFFE, else 0xFFFF and a DWORD. Unicode strings are tagged by
// the bytes FF FE FF first.
void AfxWriteStringLength(CArchive& ar, UINT_PTR length, BOOL unicode);
UINT_PTR AfxReadStringLength(CArchive& ar, int& charSize);
