/*
 * Writes pairs of names as UTF-8 lines to a file held open between Open and Close. Add does
 * nothing while no file is open, and a failure is only reported.
 */
#include "engine/AttachmentNamesFile.h"

#include "engine/EngineUtil.h"
#include "engine/ItemTextFile.h"

#include <string>

namespace {

std::string Utf8(const CString& text)
{
    // The conversion call fails on a length of 0, so empty text is answered here.
    if (text.IsEmpty())
        return std::string();
    int n = WideCharToMultiByte(CP_UTF8, 0, text, text.GetLength(), nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n : 0, '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, text, text.GetLength(), &out[0], n, nullptr, nullptr);
    return out;
}

}  // namespace

void CAttachmentNamesFile::Open(const CString& path)
{
    Close();
    m_file = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_file == INVALID_HANDLE_VALUE)
        ReportDiagnostic(L"AttachmentNamesInfo.txt could not be created.");
    else
        m_created = path;
}

void CAttachmentNamesFile::Add(const CString& savedName, const CString& ownName)
{
    if (!IsOpen())
        return;
    // Each name is forced onto one line; a break inside one would put the pairs out of step.
    std::string line = Utf8(OneLineValue(savedName)) + "\r\n" + Utf8(OneLineValue(ownName)) + "\r\n";
    DWORD written = 0;
    if (!WriteFile(m_file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr) || written != line.size())
        ReportDiagnostic(L"AttachmentNamesInfo.txt could not be written.");
}

CString CAttachmentNamesFile::Close()
{
    if (IsOpen())
        CloseHandle(m_file);
    m_file = INVALID_HANDLE_VALUE;
    // Copied before it is cleared, so a second Close returns an empty path.
    CString created = m_created;
    m_created.Empty();
    return created;
}
