// The stand-in's mailbox store: plain text files on disk (see README.md),
// read into memory when a mailbox is opened. Items are parsed on first use so
// that opening a large mailbox stays cheap.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace gwstore {

struct Item;

struct Attachment {
  bool m_isMessage = false;
  bool m_hidden = false;
  std::wstring m_name;          // display name (and file name for files)
  std::wstring m_path;          // absolute path of the content file (files)
  std::wstring m_contentType;
  std::shared_ptr<Item> m_message;  // embedded message
};

struct Recipient {
  std::wstring m_displayName;
  std::wstring m_email;
  long m_targetType = 0;  // 0 To, 1 CC, 2 BC
};

struct DocumentVersion {
  std::wstring m_path;       // absolute path of the version's content
  std::wstring m_extension;  // OriginalFileType
  std::wstring m_description;
};

struct Item {
  std::wstring m_file;          // absolute path of the item file
  bool m_parsed = false;
  bool m_parseFailed = false;
  bool m_isObject = false;      // a non-message object standing in a folder
  std::wstring m_className;
  std::wstring m_id;
  std::wstring m_commonId;
  long m_boxType = 1;
  bool m_read = false;
  DATE m_created = 0, m_delivered = 0, m_start = 0, m_end = 0, m_due = 0, m_completedDate = 0;
  bool m_allDay = false, m_completed = false;
  long m_priority = 1;
  std::wstring m_subject, m_fromText, m_senderName, m_senderEmail, m_senderType;
  std::wstring m_place, m_caller, m_company, m_phone;
  std::vector<Recipient> m_recipients;
  std::vector<Attachment> m_attachments;
  std::wstring m_docPath, m_docExtension, m_docSubject;
  long m_docNumber = 0;
  // The document's versions, oldest first (without document-version lines, the
  // document's own file is its one version), and the one the reference names.
  std::vector<DocumentVersion> m_docVersions;
  long m_docReferenced = 0;  // 1-based; 0: the current (last) version
  std::wstring m_body;
};

struct Folder {
  std::wstring m_dir;
  std::wstring m_name, m_id, m_description, m_addressBook;
  long m_type = 4;
  Folder* m_parent = nullptr;
  std::vector<std::shared_ptr<Folder>> m_children;
  std::vector<std::shared_ptr<Item>> m_items;
};

struct Entry {
  long m_kind = 1;  // 1 user, 4 group
  std::wstring m_name, m_email, m_emailType;
  std::vector<std::pair<std::wstring, std::wstring>> m_fields;
  std::vector<std::wstring> m_memberNames;
  std::vector<std::shared_ptr<Entry>> m_members;
};

struct AddressBook {
  std::wstring m_name;
  bool m_default = false;
  long m_type = 1;
  std::vector<std::shared_ptr<Entry>> m_entries;
};

struct TrashEntry {
  std::shared_ptr<Item> m_item;
  std::wstring m_folderId;
};

struct Mailbox {
  std::wstring m_dir;
  std::wstring m_owner, m_email;
  bool m_archived = false;
  std::shared_ptr<Folder> m_root;
  std::wstring m_trashName = L"Trash";
  bool m_hasTrash = false;
  std::vector<TrashEntry> m_trash;
  std::vector<std::shared_ptr<AddressBook>> m_books;

  Folder* FindFolder(const std::wstring& id) const;
  void AllFolders(std::vector<Folder*>& out) const;
};

struct User {
  std::wstring m_id, m_password, m_mailbox, m_cachingPath, m_remotePath;
  std::vector<std::pair<std::wstring, std::wstring>> m_archives;  // archive path, mailbox dir
};

struct PostOffice {
  std::wstring m_root;  // store root, with a trailing backslash
  std::wstring m_address;
  std::wstring m_port = L"1677";
  std::wstring m_path;  // the post office directory, for direct access (/ph-)
  std::wstring m_defaultUser;
  std::vector<User> m_users;

  const User* FindUser(const std::wstring& id) const;
};

// Reads store.ini of the store root; false when it cannot be read.
bool LoadPostOffice(const std::wstring& root, PostOffice& out, std::wstring& error);
// Reads a mailbox folder (relative to the store root or absolute).
std::shared_ptr<Mailbox> LoadMailbox(const PostOffice& po, const std::wstring& dir, bool archived,
                                     std::wstring& error);
// Parses an item file on first use; false when it is missing or malformed.
bool EnsureParsed(Item& item);

// Helpers shared with the COM objects.
std::wstring Utf8ToWide(const std::string& text);
std::string WideToUtf8(const std::wstring& text);
bool ReadTextFile(const std::wstring& path, std::wstring& out);
bool ParseStoreDate(const std::wstring& text, DATE& out);
bool SamePath(const std::wstring& a, const std::wstring& b);
bool EqualsNoCase(const std::wstring& a, const std::wstring& b);
std::wstring Trim(const std::wstring& text);

}  // namespace gwstore
