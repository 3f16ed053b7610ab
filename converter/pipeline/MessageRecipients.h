// Text helpers of the message builder: the recipient lists of the item text file, the
// recipients a loaded message already names, and the charset of an HTML text.
#pragma once
#include <string>
#include <vector>

namespace pipeline {

struct CRecipient {
  std::wstring name;     // display name without quotes; may be empty
  std::wstring address;  // the address (the text inside <...>, or the whole entry)
};

// "Name <address>; other@example.com;" -> one entry per recipient (empty entries dropped).
std::vector<CRecipient> SplitRecipientList(const std::wstring& list);

// The header of a MIME message: the bytes before its first empty line.
std::string HeaderSection(const std::string& message);
// The unfolded values of the named fields (lower-case names) of a header, one line each
// (" value\n"); empty when there is none.
std::string HeaderFieldText(const std::string& header, const std::vector<std::string>& names);
bool HasHeaderField(const std::string& header, const char* name);
// The unfolded values of the To, Cc and Bcc fields of a header, lower-cased.
std::string RecipientFieldsText(const std::string& header);
// Whether 'address' (case-insensitive) occurs in text made by RecipientFieldsText.
bool ContainsAddress(const std::string& known, const std::wstring& address);
// UTF-8 address list ("\"Name\" <address>, ...") of the recipients not in 'known'.
std::string AddressListText(const std::vector<CRecipient>& recipients, const std::string& known);

bool IsValidUtf8(const std::string& bytes);
// The charset a <meta> tag of the HTML names (lower-cased), or empty.
std::string CharsetNamedInHtml(const std::string& html);

}  // namespace pipeline
