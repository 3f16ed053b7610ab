// Charset names <-> Windows code page numbers (MIME charset parameters,
// RFC 2047 words, XML declarations). Stateless; any thread.
#pragma once

class StringBuffer;

// 0 when the name is null, shorter than three characters after trimming, or
// unknown. Case-insensitive; "_" and "-" are the same; "ansi" is GetACP().
int charsetNameToCodePage(const char* name);
bool charsetNameIsKnown(const char* name);

// Empties out, then appends the one name the library writes for the code
// page. False (and out empty) when the code page has no such name.
bool charsetCodePageToName(int codePage, StringBuffer& out);

// The same name as a static string, or null.
const char* charsetCodePageToNameStr(int codePage);
