// The conversion of one exported item: reads the item text file that gwengine has just written
// and sends the item to its .mbox, .ics or .VCF file through the output target.
#pragma once
#include <string>
#include <vector>

#include "ExportedItem.h"
#include "ItemDate.h"
#include "OutputFileWriter.h"

class MkEmail;

namespace pipeline {

class CItemConverter {
 public:
  // One converter per item, made by the output target the item goes to.
  explicit CItemConverter(COutputFileWriter& target) : m_target(target) {}

  // Converts the item whose files the engine has just written: the message path is the exported
  // message file, the HTML path the item's HTML text file (either may be empty). An exception
  // ends the item where it stood; the item then fails with the reason.
  ExportResult ConvertItem(const std::wstring& messagePath, const std::wstring& htmlPath);
  // The dispatch by type for an item already read.
  ExportResult ConvertReadItem(const CExportedItem& item, const std::wstring& messagePath,
                               const std::wstring& htmlPath);

  // Fills the record from the item text file in the temporary folder.
  void ReadItemTextFile(CExportedItem& item) const;
  // The same for the item text file at the path given.
  static void ReadItemTextFile(const std::wstring& path, CExportedItem& item);
  // Parses the UTF-16LE text of an item text file.
  static CExportedItem ParseItemText(const std::wstring& text);
  // The engine's temporary folder, ending with a backslash.
  std::wstring GetTempFolder() const;

  static ExportedItemType ParseItemType(const std::wstring& line);
  // The creation line (or a date value) as a date; a text that names no date gives an invalid one.
  static CItemDate ParseDateText(const std::wstring& line);
  static bool ParseReadStatus(const std::wstring& line);
  // Removes the label when the line starts with it; text elsewhere in the line stays.
  static std::wstring StripLabel(const std::wstring& line, const std::wstring& label);
  static std::wstring StripLineBreaks(const std::wstring& line);
  // Splits at the first " : "; false (both empty) when there is none.
  static bool SplitKeyValue(const std::wstring& text, std::wstring& key, std::wstring& value);
  // The whole file; false (no bytes) when it cannot be read.
  static bool ReadWholeFile(const std::wstring& path, std::string& bytes);

  // Mail and tasks. Loads the exported message (when there is one) into the e-mail object,
  // gives it its bodies, saves its attached messages aside and sets its headers from the item;
  // 1, or 0 when a failure ended it early (the target's error then says why).
  int PrepareMessage(MkEmail& email, const std::wstring& messagePath, const CExportedItem& item,
                     const std::wstring& htmlPath);
  // Date, "Received", From, To, CC, Bcc and Subject of the message, from the item text. The
  // read flag is not written into the message.
  void SetMessageHeaders(MkEmail& email, const CItemDate& created, const std::wstring& from, const std::wstring& to,
                         const std::wstring& cc, const std::wstring& bcc, const std::wstring& subject, bool read);
  // Appends the finished message to the folder's .mbox file; false (the target's error says
  // why) when it could not be written.
  bool AppendMessageFile(const std::string& message, ExportedItemType type);

  // Calendar items. The e-mail object and the paths are not used.
  ExportResult WriteCalendarEntry(MkEmail& email, const std::wstring& messagePath, const CExportedItem& item);

  // Contacts. Builds and writes the card of the item's contact; the e-mail object and the paths
  // are not used.
  ExportResult WriteContactCard(MkEmail& email, const std::wstring& messagePath, const CExportedItem& item,
                                const std::wstring& htmlPath);
  // How many times "</ITEM>" occurs in the text.
  static int CountItemElements(const std::wstring& text);
  // The element that begins at the index-th "<ITEM>" (from 0); empty when there are fewer.
  static std::wstring GetItemElement(const std::wstring& text, int index);
  // The text before the first "</ITEM>" (all of it when there is none), without any "<ITEM>"
  // or "</ITEM>".
  static std::wstring GetElementText(const std::wstring& text);
  // One row of the contact field table: a contact member, or a finished line of the card added
  // to the direct lines. Names are compared exactly; a name the table does not know is ignored.
  void ApplyContactField(const std::wstring& name, const std::wstring& value, std::vector<std::string>& directLines);
  // Applies every field element of a contact's body, in order.
  void ApplyContactElements(const std::wstring& elements, std::vector<std::string>& directLines);
  // The card of the contact from the members, the direct lines and the entry's own name,
  // address and groups in the item text.
  std::string ContactCardText(const CExportedItem& item, const std::vector<std::string>& directLines) const;
  // The name field of a contact's body (the base of its card's file name).
  static std::wstring ContactName(const std::wstring& elements);

  const std::wstring& GetState() const { return m_strState; }
  void SetState(const std::wstring& value) { m_strState = value; }
  const std::wstring& GetAddress() const { return m_strAddress; }
  void SetAddress(const std::wstring& value) { m_strAddress = value; }
  const std::wstring& GetCity() const { return m_strCity; }
  void SetCity(const std::wstring& value) { m_strCity = value; }
  const std::wstring& GetZip() const { return m_strZip; }
  void SetZip(const std::wstring& value) { m_strZip = value; }
  const std::wstring& GetCountry() const { return m_strCountry; }
  void SetCountry(const std::wstring& value) { m_strCountry = value; }
  const std::wstring& GetHomeState() const { return m_strHomeState; }
  void SetHomeState(const std::wstring& value) { m_strHomeState = value; }
  const std::wstring& GetHomeAddress() const { return m_strHomeAddress; }
  void SetHomeAddress(const std::wstring& value) { m_strHomeAddress = value; }
  const std::wstring& GetHomeCity() const { return m_strHomeCity; }
  void SetHomeCity(const std::wstring& value) { m_strHomeCity = value; }
  const std::wstring& GetHomeZip() const { return m_strHomeZip; }
  void SetHomeZip(const std::wstring& value) { m_strHomeZip = value; }
  const std::wstring& GetHomeCountry() const { return m_strHomeCountry; }
  void SetHomeCountry(const std::wstring& value) { m_strHomeCountry = value; }
  const std::wstring& GetLastName() const { return m_strLastName; }
  void SetLastName(const std::wstring& value) { m_strLastName = value; }
  const std::wstring& GetDepartment() const { return m_strDepartment; }
  void SetDepartment(const std::wstring& value) { m_strDepartment = value; }
  const std::wstring& GetOrganization() const { return m_strOrganization; }
  void SetOrganization(const std::wstring& value) { m_strOrganization = value; }
  const std::wstring& GetPrefix() const { return m_strPrefix; }
  void SetPrefix(const std::wstring& value) { m_strPrefix = value; }
  const std::wstring& GetGeneration() const { return m_strGeneration; }
  void SetGeneration(const std::wstring& value) { m_strGeneration = value; }
  const std::wstring& GetName() const { return m_strName; }
  void SetName(const std::wstring& value) { m_strName = value; }
  const std::wstring& GetMiddleName() const { return m_strMiddleName; }
  void SetMiddleName(const std::wstring& value) { m_strMiddleName = value; }

 private:
  // The mail and task branch of the conversion.
  ExportResult ConvertMessage(MkEmail& email, const CExportedItem& item, const std::wstring& messagePath,
                              const std::wstring& htmlPath);

  COutputFileWriter& m_target;

  // The contact's members, filled from its fields by the contact field table.
  std::wstring m_strState;
  std::wstring m_strAddress;
  std::wstring m_strCity;
  std::wstring m_strZip;
  std::wstring m_strCountry;
  std::wstring m_strHomeState;
  std::wstring m_strHomeAddress;
  std::wstring m_strHomeCity;
  std::wstring m_strHomeZip;
  std::wstring m_strHomeCountry;
  std::wstring m_strLastName;
  std::wstring m_strDepartment;
  std::wstring m_strOrganization;
  std::wstring m_strPrefix;
  std::wstring m_strGeneration;
  std::wstring m_strName;
  std::wstring m_strMiddleName;

  // The message being built: the header section of the exported message as loaded (empty when
  // none could be loaded), by which its own headers are kept, and what the .mbox entry needs.
  bool m_bMessageLoaded = false;
  std::string m_strLoadedHeader;
  std::string m_strEnvelopeSender;
  std::string m_strMboxItemId;
};

}  // namespace pipeline
