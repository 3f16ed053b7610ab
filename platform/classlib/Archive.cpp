#include "classlib/Archive.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CArchiveException, CException)

namespace {

const WORD kNullTag = 0;
const WORD kNewClassTag = 0xFFFF;
const WORD kClassTag = 0x8000;
const WORD kBigObjectTag = 0x7FFF;
const DWORD kBigClassTag = 0x80000000;
const DWORD kMaxMapCount = 0x3FFFFFFE;
// Objects read inside objects; deeper archives are malformed (or hostile)
// and would exhaust the stack.
const UINT kMaxDepth = 256;
// Strings and blocks are read in pieces of this many bytes, so that a bogus
// length fails at the end of the data instead of allocating it up front.
const UINT kReadPiece = 64 * 1024;

}  // namespace

CArchiveException::CArchiveException(int cause, LPCWSTR archiveName) : m_cause(cause), m_strFileName(archiveName)
{
}

BOOL CArchiveException::GetErrorMessage(LPWSTR text, UINT maxChars, PUINT helpContext) const
{
    static const wchar_t* const kTexts[] = {
        L"No error occurred while reading %1.",
        L"An unexpected error occurred while reading %1.",
        L"Tried to write to %1 while it was being read.",
        L"Tried to access %1 past its end.",
        L"Tried to read from %1 while it was being written.",
        L"%1 has a bad format.",
        L"%1 contained an unexpected object.",
        L"%1 contains an incorrect schema.",
    };
    int cause = (m_cause >= none && m_cause <= badSchema) ? m_cause : genericException;
    CString message(kTexts[cause]);
    message.Replace(L"%1", m_strFileName.IsEmpty() ? L"an unnamed file" : m_strFileName.GetString());
    return GwCopyErrorText(message, text, maxChars, helpContext);
}

void AfxThrowArchiveException(int cause, LPCWSTR archiveName)
{
    throw new CArchiveException(cause, archiveName);
}

CArchive::CArchive(CFile* file, UINT mode, int bufferSize, void*) : m_pFile(file), m_nMode(mode)
{
    // The caller's buffer is not needed: ours lives as long as the archive.
    m_buffer.resize(static_cast<size_t>(std::max(bufferSize, 128)));
    m_pCur = m_buffer.data();
    m_pEnd = IsLoading() ? m_pCur : m_pCur + m_buffer.size();
    if (file)
        m_strFileName = file->GetFilePath();
}

CArchive::~CArchive()
{
    if (!m_bClosed && m_pFile) {
        if (IsStoring() && !(m_nMode & bNoFlushOnDelete)) {
            try {
                Flush();
            } catch (CException* e) {
                e->Delete();  // a destructor cannot report it; Close() does
            }
        }
        Abort();
    }
}

void CArchive::Fail(int cause) const
{
    AfxThrowArchiveException(cause, m_strFileName);
}

UINT CArchive::GetObjectSchema()
{
    UINT schema = m_nObjectSchema;
    m_nObjectSchema = static_cast<UINT>(-1);
    return schema;
}

void CArchive::FillBuffer(UINT wanted)
{
    // Keep the unread bytes, then read as much as fits.
    size_t left = static_cast<size_t>(m_pEnd - m_pCur);
    std::memmove(m_buffer.data(), m_pCur, left);
    m_pCur = m_buffer.data();
    m_pEnd = m_pCur + left;
    size_t room = m_buffer.size() - left;
    while (room > 0 && static_cast<UINT>(m_pEnd - m_pCur) < wanted) {
        UINT got = m_pFile->Read(m_pEnd, static_cast<UINT>(room));
        if (got == 0)
            break;
        m_pEnd += got;
        room -= got;
    }
}

UINT CArchive::Read(void* buffer, UINT count)
{
    if (!IsLoading())
        Fail(CArchiveException::writeOnly);
    auto* out = static_cast<BYTE*>(buffer);
    UINT done = 0;
    while (done < count) {
        if (m_pCur == m_pEnd) {
            UINT rest = count - done;
            if (rest >= m_buffer.size()) {
                // Large blocks go straight to the caller.
                UINT got = m_pFile->Read(out + done, rest);
                if (got == 0)
                    break;
                done += got;
                continue;
            }
            FillBuffer(rest);
            if (m_pCur == m_pEnd)
                break;
        }
        UINT piece = std::min(count - done, static_cast<UINT>(m_pEnd - m_pCur));
        std::memcpy(out + done, m_pCur, piece);
        m_pCur += piece;
        done += piece;
    }
    return done;
}

void CArchive::ReadExactly(void* buffer, UINT count)
{
    if (Read(buffer, count) != count)
        Fail(CArchiveException::endOfFile);
}

void CArchive::Write(const void* buffer, UINT count)
{
    if (!IsStoring())
        Fail(CArchiveException::readOnly);
    auto* in = static_cast<const BYTE*>(buffer);
    while (count > 0) {
        if (m_pCur == m_pEnd) {
            Flush();
            if (count >= m_buffer.size()) {
                m_pFile->Write(in, count);
                return;
            }
        }
        UINT piece = std::min(count, static_cast<UINT>(m_pEnd - m_pCur));
        std::memcpy(m_pCur, in, piece);
        m_pCur += piece;
        in += piece;
        count -= piece;
    }
}

void CArchive::Flush()
{
    if (IsStoring()) {
        UINT pending = static_cast<UINT>(m_pCur - m_buffer.data());
        m_pCur = m_buffer.data();
        if (pending)
            m_pFile->Write(m_buffer.data(), pending);
        m_pFile->Flush();
    } else if (m_pCur != m_pEnd) {
        // Give back what was read ahead, so the file stands where the
        // archive stopped.
        LONGLONG back = static_cast<LONGLONG>(m_pEnd - m_pCur);
        m_pFile->Seek(-back, CFile::current);
        m_pCur = m_pEnd = m_buffer.data();
    }
}

void CArchive::Close()
{
    if (m_bClosed)
        return;
    Flush();
    m_bClosed = true;
    m_pFile = nullptr;
}

void CArchive::Abort()
{
    m_bClosed = true;
    m_pFile = nullptr;
}

void CArchive::WriteString(LPCWSTR text)
{
    // Through the file's own text form when it has one.
    if (!text)
        return;
    Flush();
    if (auto* stdio = dynamic_cast<CStdioFile*>(m_pFile)) {
        stdio->WriteString(text);
        return;
    }
    Write(text, static_cast<UINT>(wcslen(text) * sizeof(wchar_t)));
}

BOOL CArchive::ReadString(CString& line)
{
    if (auto* stdio = dynamic_cast<CStdioFile*>(m_pFile)) {
        Flush();
        return stdio->ReadString(line);
    }
    line.Empty();
    wchar_t ch;
    bool any = false;
    while (Read(&ch, sizeof(ch)) == sizeof(ch)) {
        any = true;
        if (ch == L'\n')
            break;
        if (ch != L'\r')
            line.AppendChar(ch);
    }
    return any;
}

void CArchive::WriteCount(DWORD_PTR count)
{
    if (count < 0xFFFF) {
        *this << static_cast<WORD>(count);
        return;
    }
    *this << static_cast<WORD>(0xFFFF);
#ifdef _WIN64
    if (count >= 0xFFFFFFFF) {
        *this << static_cast<DWORD>(0xFFFFFFFF);
        *this << static_cast<ULONGLONG>(count);
        return;
    }
#endif
    *this << static_cast<DWORD>(count);
}

DWORD_PTR CArchive::ReadCount()
{
    WORD small;
    *this >> small;
    if (small != 0xFFFF)
        return small;
    DWORD large;
    *this >> large;
    if (large != 0xFFFFFFFF)
        return large;
    ULONGLONG huge;
    *this >> huge;
    if (huge > static_cast<ULONGLONG>(static_cast<DWORD_PTR>(-1)))
        Fail(CArchiveException::badIndex);
    return static_cast<DWORD_PTR>(huge);
}

void CArchive::SetStoreParams(UINT hashSize, UINT)
{
    m_storeMap.reserve(hashSize);
}

void CArchive::SetLoadParams(UINT growBy)
{
    m_loadArray.reserve(growBy);
}

void CArchive::CheckCount()
{
    if (m_nMapCount >= kMaxMapCount)
        Fail(CArchiveException::badIndex);
}

void CArchive::MapObject(const CObject* object)
{
    if (!m_bMapsReady) {
        m_bMapsReady = true;
        m_nMapCount = 1;
        if (IsLoading()) {
            m_loadArray.assign(1, nullptr);
            m_loadIsClass.assign(1, false);
        }
    }
    if (!object)
        return;
    CheckCount();
    if (IsStoring()) {
        m_storeMap[object] = m_nMapCount++;
    } else {
        m_loadArray.push_back(const_cast<CObject*>(object));
        m_loadIsClass.push_back(false);
        ++m_nMapCount;
    }
}

void CArchive::WriteClass(const CRuntimeClass* classRef)
{
    if (!IsStoring())
        Fail(CArchiveException::readOnly);
    if (!classRef || classRef->m_wSchema == 0xFFFF)
        AfxThrowNotSupportedException();  // not a serial class
    MapObject(nullptr);
    auto it = m_storeMap.find(classRef);
    if (it != m_storeMap.end()) {
        DWORD index = it->second;
        if (index < kBigObjectTag) {
            *this << static_cast<WORD>(kClassTag | index);
        } else {
            *this << kBigObjectTag;
            *this << (kBigClassTag | index);
        }
        return;
    }
    *this << kNewClassTag;
    classRef->Store(*this);
    CheckCount();
    m_storeMap[classRef] = m_nMapCount++;
}

void CArchive::WriteObject(const CObject* object)
{
    MapObject(nullptr);
    if (!object) {
        *this << kNullTag;
        return;
    }
    auto it = m_storeMap.find(object);
    if (it != m_storeMap.end()) {
        DWORD index = it->second;
        if (index < kBigObjectTag) {
            *this << static_cast<WORD>(index);
        } else {
            *this << kBigObjectTag;
            *this << index;
        }
        return;
    }
    WriteClass(object->GetRuntimeClass());
    CheckCount();
    m_storeMap[object] = m_nMapCount++;
    const_cast<CObject*>(object)->Serialize(*this);
}

CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* requested, UINT* schema, DWORD* objectTag)
{
    if (!IsLoading())
        Fail(CArchiveException::writeOnly);
    if (requested && requested->m_wSchema == 0xFFFF)
        AfxThrowNotSupportedException();
    MapObject(nullptr);

    WORD tag;
    *this >> tag;
    DWORD obTag;
    if (tag == kBigObjectTag)
        *this >> obTag;
    else
        obTag = (static_cast<DWORD>(tag & kClassTag) << 16) | (tag & ~kClassTag);

    if (!(obTag & kBigClassTag)) {
        // An object reference, where the caller may accept one.
        if (!objectTag)
            Fail(CArchiveException::badIndex);
        *objectTag = obTag;
        return nullptr;
    }

    CRuntimeClass* classRef = nullptr;
    UINT readSchema = 0;
    if (tag == kNewClassTag) {
        classRef = CRuntimeClass::Load(*this, &readSchema);
        if (!classRef)
            Fail(CArchiveException::badClass);
        if ((classRef->m_wSchema & ~VERSIONABLE_SCHEMA) != readSchema) {
            if (!(classRef->m_wSchema & VERSIONABLE_SCHEMA))
                Fail(CArchiveException::badSchema);
            m_schemaMap[classRef] = readSchema;
        }
        CheckCount();
        m_loadArray.push_back(classRef);
        m_loadIsClass.push_back(true);
        ++m_nMapCount;
    } else {
        DWORD index = obTag & ~kBigClassTag;
        if (index == 0 || index >= m_loadArray.size() || !m_loadIsClass[index])
            Fail(CArchiveException::badIndex);
        classRef = static_cast<CRuntimeClass*>(m_loadArray[index]);
        auto it = m_schemaMap.find(classRef);
        readSchema = it != m_schemaMap.end() ? it->second : (classRef->m_wSchema & ~VERSIONABLE_SCHEMA);
    }

    if (requested && !classRef->IsDerivedFrom(requested))
        Fail(CArchiveException::badClass);
    if (schema)
        *schema = readSchema;
    else
        m_nObjectSchema = readSchema;
    return classRef;
}

void CArchive::SerializeClass(const CRuntimeClass* classRef)
{
    if (IsStoring())
        WriteClass(classRef);
    else
        ReadClass(classRef, &m_nObjectSchema);
}

CObject* CArchive::ReadObject(const CRuntimeClass* requested)
{
    UINT schema = 0;
    DWORD obTag = 0;
    CRuntimeClass* classRef = ReadClass(requested, &schema, &obTag);
    if (!classRef) {
        if (obTag >= m_loadArray.size() || m_loadIsClass[obTag])
            Fail(CArchiveException::badIndex);
        auto* object = static_cast<CObject*>(m_loadArray[obTag]);
        if (object && requested && !object->IsKindOf(requested))
            Fail(CArchiveException::badClass);
        return object;
    }
    if (m_nDepth >= kMaxDepth)
        Fail(CArchiveException::badIndex);
    CObject* object = classRef->CreateObject();
    if (!object)
        AfxThrowMemoryException();
    // Entered before its data is read, so that the data may refer to it.
    CheckCount();
    m_loadArray.push_back(object);
    m_loadIsClass.push_back(false);
    ++m_nMapCount;
    UINT savedSchema = m_nObjectSchema;
    m_nObjectSchema = schema;
    ++m_nDepth;
    try {
        object->Serialize(*this);
    } catch (...) {
        --m_nDepth;
        m_nObjectSchema = savedSchema;
        throw;  // objects read so far belong to the caller's graph, as in any failed load
    }
    --m_nDepth;
    m_nObjectSchema = savedSchema;
    return object;
}

CObject* AfxReadObjectOfClass(CArchive& ar, const CRuntimeClass* rtClass)
{
    return ar.ReadObject(rtClass);
}

// --- Class records ------------------------------------------------------------

void CRuntimeClass::Store(CArchive& ar) const
{
    WORD length = static_cast<WORD>(strlen(m_lpszClassName));
    ar << static_cast<WORD>(m_wSchema);
    ar << length;
    ar.Write(m_lpszClassName, length);
}

CRuntimeClass* CRuntimeClass::Load(CArchive& ar, UINT* schema)
{
    WORD storedSchema;
    WORD length;
    ar >> storedSchema;
    ar >> length;
    char name[64];
    if (length >= sizeof(name) || ar.Read(name, length) != length)
        return nullptr;
    name[length] = 0;
    if (schema)
        *schema = storedSchema;
    return FromName(name);
}

// --- Values ---------------------------------------------------------------------

CArchive& CArchive::operator>>(bool& v)
{
    BYTE b;
    *this >> b;
    v = b != 0;
    return *this;
}

CArchive& CArchive::operator<<(const RECT& rect)
{
    Write(&rect, sizeof(rect));
    return *this;
}

CArchive& CArchive::operator>>(RECT& rect)
{
    ReadExactly(&rect, sizeof(rect));
    return *this;
}

CArchive& CArchive::operator<<(const POINT& point)
{
    Write(&point, sizeof(point));
    return *this;
}

CArchive& CArchive::operator>>(POINT& point)
{
    ReadExactly(&point, sizeof(point));
    return *this;
}

CArchive& CArchive::operator<<(const SIZE& size)
{
    Write(&size, sizeof(size));
    return *this;
}

CArchive& CArchive::operator>>(SIZE& size)
{
    ReadExactly(&size, sizeof(size));
    return *this;
}

void AfxWriteStringLength(CArchive& ar, UINT_PTR length, BOOL unicode)
{
    if (unicode) {
        ar << static_cast<BYTE>(0xFF);
        ar << static_cast<WORD>(0xFFFE);
    }
    if (length < 255) {
        ar << static_cast<BYTE>(length);
        return;
    }
    ar << static_cast<BYTE>(0xFF);
    if (length < 0xFFFE) {
        ar << static_cast<WORD>(length);
        return;
    }
    ar << static_cast<WORD>(0xFFFF);
    ar << static_cast<DWORD>(length);
}

UINT_PTR AfxReadStringLength(CArchive& ar, int& charSize)
{
    charSize = 1;
    BYTE byteLength;
    ar >> byteLength;
    if (byteLength < 0xFF)
        return byteLength;
    WORD wordLength;
    ar >> wordLength;
    if (wordLength == 0xFFFE) {
        // Unicode tag; the length follows in the same form.
        charSize = 2;
        ar >> byteLength;
        if (byteLength < 0xFF)
            return byteLength;
        ar >> wordLength;
    }
    if (wordLength < 0xFFFF)
        return wordLength;
    DWORD dwordLength;
    ar >> dwordLength;
    if (dwordLength == 0xFFFFFFFF)
        AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
    return dwordLength;
}

CArchive& CArchive::operator<<(const CString& text)
{
    AfxWriteStringLength(*this, static_cast<UINT_PTR>(text.GetLength()), TRUE);
    Write(text.GetString(), static_cast<UINT>(text.GetLength() * sizeof(wchar_t)));
    return *this;
}

CArchive& CArchive::operator>>(CString& text)
{
    int charSize = 1;
    UINT_PTR length = AfxReadStringLength(*this, charSize);
    std::wstring wide;
    std::string narrow;
    BYTE piece[kReadPiece];
    ULONGLONG bytes = static_cast<ULONGLONG>(length) * static_cast<ULONGLONG>(charSize);
    while (bytes > 0) {
        UINT want = static_cast<UINT>(std::min<ULONGLONG>(bytes, sizeof(piece)));
        ReadExactly(piece, want);
        if (charSize == 2)
            wide.append(reinterpret_cast<const wchar_t*>(piece), want / 2);
        else
            narrow.append(reinterpret_cast<const char*>(piece), want);
        bytes -= want;
    }
    if (charSize == 1 && !narrow.empty()) {
        // Through the ANSI code page, like the program that wrote it.
        int count = MultiByteToWideChar(CP_ACP, 0, narrow.data(), static_cast<int>(narrow.size()), nullptr, 0);
        wide.resize(static_cast<size_t>(count));
        MultiByteToWideChar(CP_ACP, 0, narrow.data(), static_cast<int>(narrow.size()), &wide[0], count);
    }
    text = CString(wide.c_str(), static_cast<int>(wide.size()));
    return *this;
}
