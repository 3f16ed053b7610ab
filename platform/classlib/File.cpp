/*
 * Wraps Win32 file handles and reports failures as CFileException objects that carry both a
 * portable cause and the raw system error. CFile passes each call straight to the system.
 * CStdioFile adds text lines on top of it by reading ahead in chunks, so the system's file
 * position can be ahead of the caller's. Its writes and seeks therefore first drop the read-ahead
 * and move the position back, and its reads use up the buffer before going to the file.
 */
#include "classlib/File.h"

#include <cwchar>

IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CStdioFile, CFile)

CFileException::CFileException(int cause, LONG osError, LPCWSTR fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName)
{
}

// Builds the message from the cause alone; the system error code does not appear in it.
BOOL CFileException::GetErrorMessage(LPWSTR text, UINT maxChars, PUINT helpContext) const
{
    // Indexed by cause, so the order must match the enum in the header.
    static const wchar_t* const kTexts[] = {
        L"No error occurred while accessing %1.",
        L"An unknown error occurred while accessing %1.",
        L"%1 was not found.",
        L"%1 contains an invalid path.",
        L"%1 could not be opened because there are too many open files.",
        L"Access to %1 was denied.",
        L"An invalid file handle was associated with %1.",
        L"%1 could not be removed because it is the current directory.",
        L"%1 could not be created because the directory is full.",
        L"Seek failed on %1",
        L"A hardware I/O error was reported while accessing %1.",
        L"A sharing violation occurred while accessing %1.",
        L"A locking violation occurred while accessing %1.",
        L"Disk full while accessing %1.",
        L"An attempt was made to access %1 past its end.",
    };
    // A cause outside the table falls back to the generic text instead of reading past the array.
    int cause = (m_cause >= none && m_cause <= endOfFile) ? m_cause : genericException;
    CString message(kTexts[cause]);
    message.Replace(L"%1", m_strFileName.IsEmpty() ? L"an unnamed file" : m_strFileName.GetString());
    return GwCopyErrorText(message, text, maxChars, helpContext);
}

// Many system codes share one cause, so the mapping cannot be reversed; the exception keeps the
// original code in m_lOsError.
int CFileException::OsErrorToCause(LONG osError)
{
    switch (osError) {
    case NO_ERROR: return none;
    case ERROR_FILE_NOT_FOUND: return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE: return badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: return accessDenied;
    case ERROR_INVALID_HANDLE: return invalidFile;
    case ERROR_CURRENT_DIRECTORY: return removeCurrentDir;
    case ERROR_NO_MORE_FILES: return directoryFull;
    case ERROR_SEEK:
    case ERROR_NEGATIVE_SEEK: return badSeek;
    case ERROR_SHARING_VIOLATION: return sharingViolation;
    case ERROR_LOCK_VIOLATION: return lockViolation;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return diskFull;
    case ERROR_HANDLE_EOF: return endOfFile;
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT: return hardIO;
    default: return genericException;
    }
}

// Throws by pointer, so whoever catches the exception has to delete it.
void CFileException::ThrowOsError(LONG osError, LPCWSTR fileName)
{
    throw new CFileException(OsErrorToCause(osError), osError, fileName);
}

void AfxThrowFileException(int cause, LONG osError, LPCWSTR fileName)
{
    throw new CFileException(cause, osError, fileName);
}

// Collects the failure in a local object, then throws a heap copy, because the local one is gone
// once the constructor unwinds. A virtual call made here reaches CFile::Open even for a derived
// object.
CFile::CFile(LPCWSTR fileName, UINT openFlags)
{
    CFileException error;
    if (!Open(fileName, openFlags, &error))
        throw new CFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

// Closes the handle directly because Close can throw, which a destructor must not do.
CFile::~CFile()
{
    if (IsOpen())
        ::CloseHandle(m_hFile);
}

BOOL CFile::Open(LPCWSTR fileName, UINT openFlags, CFileException* error)
{
    // An open file is refused and keeps its handle. The -1 stands in where no system call failed.
    if (IsOpen() || !fileName) {
        if (error)
            *error = CFileException(CFileException::genericException, -1, fileName);
        return FALSE;
    }
    DWORD access = 0;
    // The low two bits hold the access mode; the value 3 names no mode and is refused.
    switch (openFlags & 3) {
    case modeRead: access = GENERIC_READ; break;
    case modeWrite: access = GENERIC_WRITE; break;
    case modeReadWrite: access = GENERIC_READ | GENERIC_WRITE; break;
    default:
        if (error)
            *error = CFileException(CFileException::genericException, -1, fileName);
        return FALSE;
    }
    DWORD share = 0;
    // The flags say what is denied to others, Win32 wants what is allowed: denying write leaves
    // FILE_SHARE_READ. Compat and exclusive both share nothing.
    switch (openFlags & 0x70) {
    case shareDenyWrite: share = FILE_SHARE_READ; break;
    case shareDenyRead: share = FILE_SHARE_WRITE; break;
    case shareDenyNone: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default: share = 0; break;
    }
    DWORD disposition = OPEN_EXISTING;
    // modeNoTruncate counts only together with modeCreate. 0x1001 (create, write) empties an
    // existing file; 0x3001 opens it with its content kept.
    if (openFlags & modeCreate)
        disposition = (openFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    SECURITY_ATTRIBUTES security{ sizeof(SECURITY_ATTRIBUTES), nullptr, (openFlags & modeNoInherit) ? FALSE : TRUE };

    HANDLE file = ::CreateFileW(fileName, access, share, &security, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        if (error) {
            // Read before anything else runs, since later calls may overwrite the thread's last
            // error.
            LONG osError = static_cast<LONG>(::GetLastError());
            *error = CFileException(CFileException::OsErrorToCause(osError), osError, fileName);
        }
        return FALSE;
    }
    // The members are set only after success, so a failed open leaves the object as it was.
    m_hFile = file;
    m_strFileName = fileName;
    m_openFlags = openFlags;
    return TRUE;
}

// May return less than count; 0 for a nonzero count means the end of the file and is not an error.
UINT CFile::Read(void* buffer, UINT count)
{
    if (count == 0)
        return 0;
    DWORD got = 0;
    if (!::ReadFile(m_hFile, buffer, count, &got, nullptr))
        CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), m_strFileName);
    return got;
}

void CFile::Write(const void* buffer, UINT count)
{
    if (count == 0)
        return;
    DWORD written = 0;
    if (!::WriteFile(m_hFile, buffer, count, &written, nullptr))
        CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), m_strFileName);
    // A short write without a system error is reported as a full disk.
    if (written != count)
        AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL, m_strFileName);
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    LARGE_INTEGER distance, position;
    distance.QuadPart = offset;
    // Any value other than current or end counts from the beginning.
    DWORD method = from == current ? FILE_CURRENT : (from == end ? FILE_END : FILE_BEGIN);
    if (!::SetFilePointerEx(m_hFile, distance, &position, method))
        CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), m_strFileName);
    return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetPosition() const
{
    LARGE_INTEGER zero, position;
    zero.QuadPart = 0;
    if (!::SetFilePointerEx(m_hFile, zero, &position, FILE_CURRENT))
        CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), m_strFileName);
    return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetLength() const
{
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(m_hFile, &size))
        CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), m_strFileName);
    return static_cast<ULONGLONG>(size.QuadPart);
}

// SetEndOfFile cuts or extends at the current position, so the position is moved there and then
// restored, limited to the new length. From position 100, a length of 40 leaves it at 40; from
// position 10 it stays at 10.
void CFile::SetLength(ULONGLONG length)
{
    ULONGLONG keep = GetPosition();
    CFile::Seek(static_cast<LONGLONG>(length), begin);
    if (!::SetEndOfFile(m_hFile))
        CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), m_strFileName);
    CFile::Seek(static_cast<LONGLONG>(keep < length ? keep : length), begin);
}

void CFile::Flush()
{
    if (IsOpen() && !::FlushFileBuffers(m_hFile))
        CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), m_strFileName);
}

void CFile::Close()
{
    if (!IsOpen())
        return;
    HANDLE file = m_hFile;
    // Marked closed before CloseHandle, so that a throw cannot lead the destructor to close the
    // same handle again.
    m_hFile = INVALID_HANDLE_VALUE;
    if (!::CloseHandle(file))
        CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), m_strFileName);
}

void CFile::Abort()
{
    if (IsOpen()) {
        ::CloseHandle(m_hFile);
        m_hFile = INVALID_HANDLE_VALUE;
    }
}

void CFile::Remove(LPCWSTR fileName)
{
    if (!::DeleteFileW(fileName))
        CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), fileName);
}

// MoveFileW fails when the new name exists. The exception names the old file.
void CFile::Rename(LPCWSTR oldName, LPCWSTR newName)
{
    if (!::MoveFileW(oldName, newName))
        CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), oldName);
}

CStdioFile::CStdioFile(LPCWSTR fileName, UINT openFlags)
{
    CFileException error;
    if (!Open(fileName, openFlags, &error))
        throw new CFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

// On a file that is already open this moves the position back to the caller's, after which
// CFile::Open refuses.
BOOL CStdioFile::Open(LPCWSTR fileName, UINT openFlags, CFileException* error)
{
    DropReadAhead();
    return CFile::Open(fileName, openFlags, error);
}

// With 4096 bytes read ahead and 100 used, it seeks back 3996. Anything that uses the system
// position directly has to call this first.
void CStdioFile::DropReadAhead()
{
    // Puts the file position back where the caller believes it is.
    size_t unread = m_readBuffer.size() - m_readPos;
    m_readBuffer.clear();
    m_readPos = 0;
    if (unread && IsOpen())
        CFile::Seek(-static_cast<LONGLONG>(unread), current);
}

// Gives the next character: one byte in text mode, two bytes, low byte first, with typeBinary.
// False means the file has no complete unit left.
bool CStdioFile::NextUnit(wchar_t& unit)
{
    size_t unitBytes = IsText() ? 1 : 2;
    if (m_readBuffer.size() - m_readPos < unitBytes) {
        // Keeps the odd byte of a UTF-16 unit split between two chunks, to be joined with the next
        // chunk.
        std::string rest = m_readBuffer.substr(m_readPos);
        char chunk[4096];
        // The base version is needed here; the override would serve bytes from the very buffer
        // being refilled.
        UINT got = CFile::Read(chunk, sizeof chunk);
        m_readBuffer = rest;
        m_readBuffer.append(chunk, got);
        m_readPos = 0;
        if (m_readBuffer.size() < unitBytes)
            return false;
    }
    const unsigned char* p = reinterpret_cast<const unsigned char*>(m_readBuffer.data()) + m_readPos;
    // Unsigned bytes keep 0xE9 as U+00E9 instead of sign-extending it.
    unit = unitBytes == 1 ? static_cast<wchar_t>(p[0]) : static_cast<wchar_t>(p[0] | (p[1] << 8));
    m_readPos += unitBytes;
    return true;
}

BOOL CStdioFile::ReadString(CString& line)
{
    line.Empty();
    wchar_t unit;
    // Tells an empty line, which returns TRUE with empty text, from the end of the file.
    bool any = false;
    while (NextUnit(unit)) {
        any = true;
        if (unit == L'\n')
            break;
        line.AppendChar(unit);
    }
    // Text mode removes the CR of a CR LF pair; with typeBinary it stays in the line.
    if (IsText() && !line.IsEmpty() && line[line.GetLength() - 1] == L'\r')
        line.Delete(line.GetLength() - 1);
    return any ? TRUE : FALSE;
}

LPWSTR CStdioFile::ReadString(LPWSTR buffer, UINT maxChars)
{
    if (!buffer || maxChars == 0)
        return nullptr;
    UINT n = 0;
    wchar_t unit;
    // Keeps one place for the terminator. A longer line is continued by the next call.
    while (n + 1 < maxChars && NextUnit(unit)) {
        if (IsText() && unit == L'\r') {
            wchar_t next;
            if (NextUnit(next)) {
                if (next == L'\n') {
                    buffer[n++] = L'\n';
                    break;
                }
                // A text unit is one byte, and the NextUnit that just succeeded moved past it, so
                // stepping back one stays inside the buffer.
                m_readPos -= 1;  // not a line end: keep the next character
            }
        }
        buffer[n++] = unit;
        if (unit == L'\n')
            break;
    }
    buffer[n] = 0;
    return n ? buffer : nullptr;
}

// Null text writes nothing. The read-ahead is dropped first so that the text lands where the
// caller's reading stopped.
void CStdioFile::WriteString(LPCWSTR text)
{
    if (!text)
        return;
    DropReadAhead();
    size_t length = wcslen(text);
    if (!IsText()) {
        CFile::Write(text, static_cast<UINT>(length * sizeof(wchar_t)));
        return;
    }
    std::string bytes;
    // Room for some added CRs, only to save reallocation: 160 characters reserve 172 bytes.
    bytes.reserve(length + length / 16 + 2);
    bool unwritable = false;
    for (size_t i = 0; i < length; ++i) {
        wchar_t ch = text[i];
        if (ch == L'\n') {
            bytes += "\r\n";
        } else if (ch <= 0xFF) {
            bytes += static_cast<char>(ch);
        } else {
            // The characters before this one are still written, then the exception is raised, so
            // the file may hold part of the text.
            unwritable = true;  // no single byte stands for this character
            break;
        }
    }
    CFile::Write(bytes.data(), static_cast<UINT>(bytes.size()));
    if (unwritable)
        AfxThrowFileException(CFileException::genericException, ERROR_NO_UNICODE_TRANSLATION, m_strFileName);
}

UINT CStdioFile::Read(void* buffer, UINT count)
{
    // Serves read-ahead bytes first.
    UINT served = 0;
    auto* out = static_cast<char*>(buffer);
    while (served < count && m_readPos < m_readBuffer.size())
        out[served++] = m_readBuffer[m_readPos++];
    if (m_readPos >= m_readBuffer.size()) {
        m_readBuffer.clear();
        m_readPos = 0;
    }
    // Whatever the buffer could not supply comes straight from the file: with 10 bytes buffered
    // and 50 wanted, up to 40 are read here.
    if (served < count)
        served += CFile::Read(out + served, count - served);
    return served;
}

void CStdioFile::Write(const void* buffer, UINT count)
{
    DropReadAhead();
    CFile::Write(buffer, count);
}

ULONGLONG CStdioFile::Seek(LONGLONG offset, UINT from)
{
    // A seek relative to the current position would otherwise start from the end of the
    // read-ahead.
    DropReadAhead();
    return CFile::Seek(offset, from);
}

ULONGLONG CStdioFile::GetPosition() const
{
    // A system position of 4096 with 3996 bytes unread is reported as 100.
    return CFile::GetPosition() - (m_readBuffer.size() - m_readPos);
}

void CStdioFile::Close()
{
    // No seek back is needed, as the handle and its position are about to go.
    m_readBuffer.clear();
    m_readPos = 0;
    CFile::Close();
}

void CStdioFile::Abort()
{
    m_readBuffer.clear();
    m_readPos = 0;
    CFile::Abort();
}
