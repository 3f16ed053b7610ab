// File and text helpers shared by the engine's tests and benchmark.
#pragma once

#include <windows.h>

#include <string>

// Wine maps the Linux file system to drive Z:.
std::wstring WinePath(const std::string& unixPath);
// The sample mailbox of the GroupWise stand-in, in the source tree.
std::wstring SampleStorePath();
// The gwengine.exe the build made.
std::wstring BuiltEnginePath();
// A name in the temporary folder, unique to this process.
std::wstring TempFilePath(const wchar_t* name);
bool FileExists(const std::wstring& path);

std::string Utf8(const std::wstring& text);
// The whole file; empty when it cannot be read.
std::string ReadBytes(const std::wstring& path);
bool WriteBytes(const std::wstring& path, const std::string& bytes);
// Deletes a folder (ending in a backslash) with everything in it.
void RemoveFolderTree(const std::wstring& folder);
// Copies every file of a folder (not its subfolders) into another, which is created.
int CopyFolderFiles(const std::wstring& from, const std::wstring& to);
