// What the preview pane shows for an item: RTF streamed into a rich edit window. Bodies
// in HTML go through the same path as text (no browser engine is needed).
#pragma once
#include <windows.h>

#include <string>

// Plain text of an HTML body: tags dropped, line breaks kept, entities decoded.
std::wstring HtmlToText(const std::string& html);
// Whether the bytes start with a message's header section (the engine's MIME source files).
bool LooksLikeMimeSource(const std::string& bytes);
// The body of a MIME message as text: its HTML body through HtmlToText, else its plain body.
std::wstring MimeSourceBody(const std::string& bytes);
// An RTF document that shows the text as it is (escapes \ { } and non-ASCII).
std::string TextToRtf(const std::wstring& text);
// The RTF to show for an item: its body file (.rtf, .htm/.html, MIME source or text) when that can be read,
// otherwise the item's own text.
std::string PreviewRtf(const std::wstring& bodyFilePath, const std::wstring& itemText);
// Whether a body file is an HTML file that exists (the browser can show it).
bool IsHtmlBodyFile(const std::wstring& path);
// Replaces the content of a rich edit window by the RTF (EM_STREAMIN).
void StreamRtfInto(HWND richEdit, const std::string& rtf);
