// The contacts of the address books: in list mode one contact text (1140)
// per contact or group, in save mode one item text file of type CONTACT
// announced by an item-saved record (1141) per contact.
#pragma once

#include "classlib/AfxColl.h"
#include "classlib/String.h"

#include <oaidl.h>

// The address book behind a contacts folder: the folder's own, else the account's.
void ProcessContactsFolder(IDispatch* folder, int mode);
// Walks every book, or (matchByKey) the book whose key equals folderKey; with names (and
// matchByKey) only collects the books' names, an empty one as " ". False without an account
// or its address books.
bool ProcessAddressBooks(int mode, bool matchByKey, CStringArray* names, const CString& folderKey);
void ProcessAddressBook(IDispatch* book, const CString& bookName, int mode);

// Appends one plain line ("name : value\r\n") and one tagged line
// ("<ITEM>name : value</ITEM>\r\n") per field.
void AppendContactFields(IDispatch* fields, CString& plain, CString& tagged);
// False when the converter answered 0.
bool EmitContactText(const CString& plain, const CString& tagged, const CString& bookName, int mode, int percent,
                     int index, int count);
