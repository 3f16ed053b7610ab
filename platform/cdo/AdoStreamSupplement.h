// ADODB.Stream with what Wine's msado15 lacks: it wraps Wine's own stream
// object and forwards every member to it, adding LoadFromFile, SaveToFile and
// calls by name through IDispatch. Registered only where the installed stream
// lacks them (see Registration.cpp).
#pragma once
#include <string>

#include "AdoStream.h"

namespace cdo {

// A new stream object wrapping the system's stream class, or null (out of memory, no msado15).
IAdoStream* CreateStreamSupplement();

// Where registration keeps the path of the system's own stream server.
std::wstring SystemStreamServerKey();
std::wstring GetKeyValue(const std::wstring& key);

// Creates an ADO stream by class identifier, as any client would.
IAdoStream* CreateAdoStream();

// Reads the whole content of an open stream as bytes, leaving its position and type as they were.
bool ReadWholeStream(IAdoStream* stream, std::string& bytes);
// Replaces the content of an open stream by `bytes`; its type stays, the position ends at 0.
bool WriteWholeStream(IAdoStream* stream, const std::string& bytes);

}  // namespace cdo
