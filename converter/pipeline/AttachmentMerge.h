// The attachments an item carries beside its MIME source, merged into the migrated message.
#pragma once
#include <string>

class MkEmail;

namespace pipeline {

// Adds to the loaded message every attachment that the engine listed beside the exported
// .eml at 'messagePath' (engine/ExtraAttachmentList.h) and that the message does not already
// carry (under the same name, or a file with the same content); embedded messages go in as
// attached messages, with their own such attachments added in turn. Returns the number of
// attachments added; 'missing' counts listed files that could not be read.
int AddAttachmentsBesideSource(MkEmail& email, const std::wstring& messagePath, int& missing);

}  // namespace pipeline
