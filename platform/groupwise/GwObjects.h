// Factories of the stand-in's objects. Every object keeps its mailbox alive.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "GwObject.h"
#include "GwStore.h"

using MailboxPtr = std::shared_ptr<gwstore::Mailbox>;
using PostOfficePtr = std::shared_ptr<gwstore::PostOffice>;

GwObject* NewSession();
GwObject* NewAccount(PostOfficePtr po, MailboxPtr box, const std::wstring& userId);
GwObject* NewFolder(MailboxPtr box, gwstore::Folder* folder);
GwObject* NewFolders(MailboxPtr box, std::vector<gwstore::Folder*> folders, std::wstring key);
GwObject* NewMessages(MailboxPtr box, gwstore::Folder* folder);
// Null for a non-message object or an item file that cannot be read.
GwObject* NewMessage(MailboxPtr box, std::shared_ptr<gwstore::Item> item);
GwObject* NewStandInObject(MailboxPtr box);
GwObject* NewFormattedText(const std::wstring& text);
GwObject* NewAddress(const std::wstring& name, const std::wstring& email, const std::wstring& type, long objType);
GwObject* NewTrash(MailboxPtr box);
GwObject* NewAddressBooks(MailboxPtr box);
GwObject* NewAddressBook(MailboxPtr box, std::shared_ptr<gwstore::AddressBook> book);
