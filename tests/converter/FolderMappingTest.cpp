/*
 * Table-driven checks of how a backslash-terminated folder path is rewritten and then kept or
 * dropped by the batch filter. MapFolderPath is driven through an options object that says whether
 * the root level goes, whether renames apply and which extra renames follow the fixed ones.
 * RenameComponent, ApplyFolderRenameList and IsContactsPath are also called directly, so a broken
 * mapping can be told from a broken step. The tests share no state.
 */
#include <gtest/gtest.h>

#include "BatchFolderFilter.h"
#include "FolderMapping.h"

using namespace pipeline;

namespace {

struct MappingCase {
  const wchar_t* path;
  bool dropRoot;
  bool rename;
  const wchar_t* expected;
};

TEST(PipelineFolderMapping, FixedRenamesContactsAndOptions) {
  const MappingCase cases[] = {
      {L"Owner\\Mailbox\\", false, true, L"Owner\\Inbox\\"},
      {L"Owner\\Mailbox\\Projects\\", false, true, L"Owner\\Inbox\\Projects\\"},
      {L"Trash\\", false, true, L"Deleted Items\\"},
      {L"Owner\\trash\\Old\\", false, true, L"Owner\\Deleted Items\\Old\\"},
      // Every pair applies, not only the first that matches.
      {L"Owner\\Mailbox\\Trash\\", false, true, L"Owner\\Inbox\\Deleted Items\\"},
      {L"Owner\\Mailbox\\Work In Progress\\", false, true, L"Owner\\Inbox\\Drafts\\"},
      {L"Owner\\Work In Progress\\", false, true, L"Owner\\Drafts\\"},
      {L"Work In Progress\\", true, true, L"Drafts\\"},
      {L"Owner\\Checklist\\", false, true, L"Owner\\Tasks\\"},
      // A name that merely contains a fixed name is not a component match.
      {L"Owner\\Mailboxes\\", false, true, L"Owner\\Mailboxes\\"},
      {L"Owner\\Mailbox\\", false, false, L"Owner\\Mailbox\\"},
      // Address books are filed upper-cased under the "Contacts" folder, renames or not.
      {L"All AddressBook Contacts\\Friends\\", false, false, L"Contacts\\All AddressBook Contacts\\FRIENDS\\"},
      {L"All AddressBook Contacts\\Friends\\", true, false, L"Contacts\\FRIENDS\\"},
      {L"all addressbook contacts\\Ünïcode Book\\", true, true, L"Contacts\\ÜNÏCODE BOOK\\"},
      {L"All AddressBook Contacts\\Mailbox\\", false, true, L"Contacts\\All AddressBook Contacts\\MAILBOX\\"},
      {L"Owner\\Contacts\\Frequent Contacts\\", false, true, L"OWNER\\CONTACTS\\FREQUENT CONTACTS\\"},
      {L"Owner\\Contacts\\Frequent Contacts\\", true, false, L"OWNER\\Contacts\\"},
  };
  for (const auto& c : cases) {
    CFolderMappingOptions options;
    options.dropRootFolder = c.dropRoot;
    options.applyFolderRename = c.rename;
    EXPECT_EQ(MapFolderPath(c.path, options), c.expected) << c.path;
  }
}

TEST(PipelineFolderMapping, RenameListAppliesAllEntriesInOrderAndNeverLoops) {
  CFolderMappingOptions options;
  options.applyFolderRename = true;
  // The entries chain: Projects becomes Work through the first, and the second turns that Work
  // into Job. Mailbox still becomes Inbox through the fixed pairs, and Old grows to Old\Old just
  // once.
  options.renameList = {{L"d1", L"Projects", L"Work"}, {L"d2", L"Work", L"Job"}, {L"d3", L"Old", L"Old\\Old"}};
  EXPECT_EQ(MapFolderPath(L"Owner\\Mailbox\\Projects\\Old\\", options), L"Owner\\Inbox\\Job\\Old\\Old\\");

  std::wstring result = L"untouched";
  EXPECT_FALSE(RenameComponent(L"A\\B\\", L"C", L"D", result));
  // When no component matches, the output argument keeps what it held, so a caller can go on using
  // its earlier path.
  EXPECT_EQ(result, L"untouched");
  // A target that contains its source is inserted once.
  ASSERT_TRUE(RenameComponent(L"Trash\\", L"Trash", L"Trash\\Trash", result));
  EXPECT_EQ(result, L"Trash\\Trash\\");
  // Adjacent equal components are all replaced.
  ASSERT_TRUE(RenameComponent(L"x\\x\\x\\", L"X", L"y", result));
  EXPECT_EQ(result, L"y\\y\\y\\");
  EXPECT_FALSE(ApplyFolderRenameList(L"A\\", {}, result));
}

TEST(PipelineFolderMapping, ContactsPathDetection) {
  EXPECT_TRUE(IsContactsPath(L"Owner\\contacts\\frequent contacts\\"));
  EXPECT_TRUE(IsContactsPath(L"All AddressBook Contacts\\Book\\"));
  // A folder merely named Contacts is not enough; it takes Frequent Contacts below it or the
  // address book root.
  EXPECT_FALSE(IsContactsPath(L"Owner\\Contacts\\"));
}

TEST(PipelineBatchFilter, IncludeAndExcludeRules) {
  const std::vector<std::wstring> inbox{L"Inbox"};
  struct Case {
    const wchar_t* path;
    bool include;
    bool retained;
  } cases[] = {
      {L"Mailbox\\Inbox\\", false, false},  {L"Mailbox\\Inbox\\Old\\", false, false},
      {L"Inbox\\", false, true},            {L"Mailbox\\Sent\\", false, true},
      {L"Mailbox\\INBOX\\", true, true},    {L"Mailbox\\Inbox\\Old\\", true, false},
      {L"Inbox\\", true, true},             {L"Mailbox\\Inboxes\\", true, false},
  };
  // Exclusion also drops subfolders of a listed name, while inclusion keeps just the folder
  // itself: Mailbox\Inbox\Old is dropped in both modes. A path of a single level, such as Inbox\,
  // is retained either way, even though its name is listed.
  for (const auto& c : cases) EXPECT_EQ(FilterRetains(c.path, c.include, inbox), c.retained) << c.path;
  EXPECT_TRUE(IsAddressBookPath(L"All AddressBook Contacts\\Book\\"));
  // This check is case-sensitive, whereas MapFolderPath files the same lower-case root under
  // Contacts.
  EXPECT_FALSE(IsAddressBookPath(L"all addressbook contacts\\Book\\"));
}

}  // namespace
