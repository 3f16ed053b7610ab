// A scripted stand-in for gwengine that speaks the engine's window-message protocol with a
// fixed set of small mailboxes. It lets the tests drive the converter's side of the protocol
// (replies, batch runs, failing logins, engines that vanish or stay silent) through real
// processes and real WM_COPYDATA messages.
//
// Users: anna/pw-anna and bo/pw-bo have mailboxes; any other password fails the login;
// user "silent" takes its login request and never replies; "hung" hangs in its first save; with
// SCRIPTED_TWICE set every folder record is sent twice; nul/pw-nul has a folder whose name
// holds a NUL and items whose dates are not valid. With SCRIPTED_NO_WINDOW set the
// engine exits before making its window; with SCRIPTED_VANISH bo's engine takes its first save
// request and then closes its window without a reply, so the converter can only learn of it by
// watching the window. SCRIPTED_LOGIN_NOTE names a file to which each login request adds a
// line with its user and login settings.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

#include "engine/EngineProtocol.h"
#include "../TestEnvironment.h"

namespace {

struct Item {
  const wchar_t* text;  // item text file without its type line
  const wchar_t* type;  // EMAIL, TASK, CALENDAR, CONTACT
  const char* eml;      // exported message, or null
};

struct Folder {
  const wchar_t* path;
  const wchar_t* id;
  int kind;
  std::vector<Item> items;
  size_t pathLength = 0;  // set for a path that holds a NUL character
};

const wchar_t kHeadFmt[] = L"Creation Date : %ls\r\nRead Status :  READ\r\nFrom : %ls\r\nTo : %ls\r\nCC : \r\nBcc : \r\nSubject : %ls\r\n";

std::wstring Head(const wchar_t* date, const wchar_t* from, const wchar_t* to, const wchar_t* subject) {
  wchar_t buffer[2048];
  swprintf(buffer, 2048, kHeadFmt, date, from, to, subject);
  return buffer;
}

std::vector<std::wstring> g_texts;  // keeps composed item texts alive

const wchar_t* Keep(std::wstring text) {
  g_texts.push_back(std::move(text));
  return g_texts.back().c_str();
}

std::vector<Folder> MailboxOf(const std::wstring& user) {
  if (user == L"anna" || user == L"hung") {
    return {
        {L"Anna Berg\\", L"F-ROOT", 2,
         {{Keep(Head(L"1/2/2012 8:00:00 AM", L"anna@example.com", L"anna@example.com", L"Root note") + L"Body : root"),
           L"EMAIL", "From: anna@example.com\r\nTo: anna@example.com\r\nSubject: Root note\r\n\r\nroot\r\n"}}},
        {L"Anna Berg\\Mailbox\\", L"F-MB", 1,
         {{Keep(Head(L"3/5/2012 2:03:22 PM", L"Bo Ek <bo@example.com>", L"anna@example.com", L"Plan") +
                L"Body : From the start\r\n"),
           L"EMAIL",
           "From: Bo Ek <bo@example.com>\r\nTo: anna@example.com\r\nSubject: Plan\r\nMIME-Version: 1.0\r\n"
           "Content-Type: multipart/mixed; boundary=\"xx\"\r\n\r\n--xx\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n"
           "From the start\r\n--xx\r\nContent-Type: application/octet-stream\r\n"
           "Content-Disposition: attachment; filename=\"plan.bin\"\r\nContent-Transfer-Encoding: base64\r\n\r\n"
           "AAECAw==\r\n--xx--\r\n"},
          {Keep(Head(L"3/6/2012 9:00:00 AM", L"ivan@example.ru", L"anna@example.com", L"Привет") + L"Body : Текст"),
           L"EMAIL",
           "From: ivan@example.ru\r\nTo: anna@example.com\r\nSubject: =?utf-8?B?0J/RgNC40LLQtdGC?=\r\n"
           "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n\xD0\xA2\xD0\xB5\xD0\xBA\xD1\x81\xD1\x82\r\n"}}},
        {L"Anna Berg\\Mailbox\\Old\\", L"F-OLD", 4,
         {{Keep(Head(L"1/1/2010", L"old@example.com", L"anna@example.com", L"Old mail") + L"Body : old"), L"EMAIL",
           "From: old@example.com\r\nSubject: Old mail\r\n\r\nold\r\n"}}},
        {L"Anna Berg\\Mailbox\\Дела <1>\\", L"F-DELA", 4,
         {{Keep(Head(L"2/1/2012", L"ivan@example.ru", L"anna@example.com", L"Задача") + L"Body : дела"), L"EMAIL",
           "From: ivan@example.ru\r\nSubject: =?utf-8?B?0JfQsNC00LDRh9Cw?=\r\n\r\ndela\r\n"}}},
        {L"Anna Berg\\Calendar\\", L"F-CAL", 6,
         {{Keep(Head(L"3/1/2012", L"anna@example.com", L"", L"Review; part 1") +
                L"Start Date : 3/7/2012 9:05:00 AM\r\nEnd Date : 3/7/2012 10:00:00 AM\r\nLocation : Room 1\r\nBody : agenda"),
           L"CALENDAR", nullptr},
          {Keep(Head(L"3/1/2012", L"anna@example.com", L"anna@example.com", L"File taxes") +
                L"Start Date : 4/1/2012\r\nDue Date : 4/30/2012\r\nBody : before May"),
           L"TASK", "From: anna@example.com\r\nTo: anna@example.com\r\nSubject: File taxes\r\n\r\nbefore May\r\n"}}},
        {L"Trash\\", L"TRASH_FOLDER", 100,
         {{Keep(Head(L"2/2/2012", L"spam@example.com", L"anna@example.com", L"Deleted") + L"Body : gone"), L"EMAIL",
           "From: spam@example.com\r\nSubject: Deleted\r\n\r\ngone\r\n"}}},
        {L"All AddressBook Contacts\\Friends\\", L"F-BOOK", 14,
         {{Keep(Head(L"", L"", L"", L"") + L"<ITEM>Address Book Name : Friends</ITEM>\r\n<ITEM>Name : Cia</ITEM>\r\n"
                                             L"<ITEM>Last Name : Dahl</ITEM>\r\n<ITEM>E-Mail Address : cia@example.com</ITEM>\r\n"),
           L"CONTACT", nullptr}}},
    };
  }
  if (user == L"bulk") {
    // Generated items (SCRIPTED_ITEMS of them), for the benchmark.
    return {{L"Bulk\\", L"K-ROOT", 2, {}}, {L"Bulk\\Mailbox\\", L"K-MB", 1, {}}, {L"Bulk\\Calendar\\", L"K-CAL", 6, {}},
            {L"All AddressBook Contacts\\Bulk Book\\", L"K-BOOK", 14, {}}};
  }
  if (user == L"nul") {
    // A folder whose name holds a NUL character.
    static const wchar_t kNulPath[] = L"Nul Box\\Mailbox\\Bad\0Name\\";
    // Its root folder holds items whose creation texts name no date.
    return {{L"Nul Box\\", L"N-ROOT", 2,
             {{Keep(Head(L"0000-00-00 00:00", L"anna@example.com", L"nul@example.com", L"Zero date") + L"Body : z"),
               L"EMAIL", "From: anna@example.com\r\nTo: nul@example.com\r\nSubject: Zero date\r\n\r\nz\r\n"},
              {Keep(Head(L"2012-13-45 25:61", L"anna@example.com", L"nul@example.com", L"Bad date") + L"Body : b"),
               L"EMAIL", "From: anna@example.com\r\nTo: nul@example.com\r\nSubject: Bad date\r\n\r\nb\r\n"}}},
            {kNulPath, L"N-BAD", 4,
             {{Keep(Head(L"6/2/2012 10:00:00 AM", L"anna@example.com", L"nul@example.com", L"In the odd folder") +
                   L"Body : odd"),
               L"EMAIL", "From: anna@example.com\r\nTo: nul@example.com\r\nSubject: In the odd folder\r\n\r\nodd\r\n"}},
             sizeof kNulPath / sizeof(wchar_t) - 1}};
  }
  if (user == L"bo") {
    return {{L"Bo Ek\\", L"B-ROOT", 2, {}},
            {L"Bo Ek\\Mailbox\\", L"B-MB", 1,
             {{Keep(Head(L"6/1/2012 10:00:00 AM", L"anna@example.com", L"bo@example.com", L"Hello Bo") + L"Body : hi"),
               L"EMAIL", "From: anna@example.com\r\nTo: bo@example.com\r\nSubject: Hello Bo\r\n\r\nhi\r\n"}}}};
  }
  return {};
}

HWND g_window = nullptr;
HWND g_reply = nullptr;
std::wstring g_user, g_password;
std::wstring g_title;
CSaveRequestRecord g_save;

LRESULT Reply(unsigned code, const void* data, DWORD size) {
  COPYDATASTRUCT copy{code, size, const_cast<void*>(data)};
  return SendMessageW(g_reply, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy));
}

std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring text(path, n);
  return text.substr(0, text.find_last_of(L'\\') + 1);
}

void WriteFileBytes(const std::wstring& path, const void* data, DWORD size) {
  // Deleting and creating anew is far cheaper under Wine than truncating a file that has data.
  DeleteFileW(path.c_str());
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  DWORD done = 0;
  WriteFile(h, data, size, &done, nullptr);
  CloseHandle(h);
}

bool LoginOk() {
  if (g_user == L"bulk") return g_password == L"pw-bulk";
  return (g_user == L"anna" && g_password == L"pw-anna") || (g_user == L"bo" && g_password == L"pw-bo") ||
         (g_user == L"hung" && g_password == L"pw-hung") || (g_user == L"nul" && g_password == L"pw-nul");
}

void DoLogin(bool listFolders) {
  if (!LoginOk()) {
    Reply(ENG_REP_LOGIN_FAILED, nullptr, 0);
    DestroyWindow(g_window);
    return;
  }
  if (listFolders) {
    auto folders = MailboxOf(g_user);
    int index = 0;
    for (const auto& folder : folders) {
      CFolderRecord record{};
      if (folder.pathLength)
        std::memcpy(record.path, folder.path, std::min<size_t>(folder.pathLength, 999) * sizeof(wchar_t));
      else
        wcsncpy(record.path, folder.path, 999);
      wcsncpy(record.folderKey, folder.id, ENG_FOLDER_KEY_CHARS - 1);
      record.kind = folder.kind;
      record.itemCount = static_cast<int32_t>(folder.items.size());
      record.percent = 100 * index++ / static_cast<int>(folders.size());
      Reply(ENG_REP_FOLDER, &record, sizeof record);
      // SCRIPTED_TWICE: every folder record is sent a second time.
      if (GetEnvironmentVariableW(L"SCRIPTED_TWICE", nullptr, 0)) Reply(ENG_REP_FOLDER, &record, sizeof record);
    }
  }
  Reply(ENG_REP_FOLDERS_DONE, nullptr, 0);
}

bool VanishesOnSave() {
  return g_user == L"bo" && g_password == L"pw-bo" && GetEnvironmentVariableW(L"SCRIPTED_VANISH", nullptr, 0);
}

const UINT WM_APP_VANISH = WM_APP + 0x100;

// One generated item of the bulk mailbox: mail in K-MB, events in K-CAL, contacts in K-BOOK.
void BulkItem(const std::wstring& key, int index, std::wstring& text, std::string& eml) {
  wchar_t head[512];
  swprintf(head, 512, L"Creation Date : %d/%d/2012 %d:%02d:00 AM\r\nRead Status :  READ\r\nFrom : Sender %d <s%d@example.com>\r\n"
           L"To : r%d@example.com\r\nCC : \r\nBcc : \r\nSubject : Item %d\r\n",
           1 + index % 12, 1 + index % 28, 1 + index % 11, index % 60, index, index % 97, index % 89, index);
  if (key == L"K-CAL") {
    text = std::wstring(L"ITEM TYPE - CALENDAR\r\n") + head +
           L"Start Date : 3/7/2012 9:00:00 AM\r\nEnd Date : 3/7/2012 10:00:00 AM\r\nLocation : Room\r\nBody : agenda";
    eml.clear();
    return;
  }
  if (key == L"K-BOOK") {
    text = std::wstring(L"ITEM TYPE - CONTACT\r\n") + head + L"<ITEM>Address Book Name : Bulk Book</ITEM>\r\n" +
           L"<ITEM>Name : Person " + std::to_wstring(index % 500) + L"</ITEM>\r\n<ITEM>E-Mail Address : p" +
           std::to_wstring(index) + L"@example.com</ITEM>\r\n";
    eml.clear();
    return;
  }
  text = std::wstring(L"ITEM TYPE - EMAIL\r\n") + head + L"Body : generated";
  char header[512];
  snprintf(header, sizeof header,
           "From: Sender %d <s%d@example.com>\r\nTo: r%d@example.com\r\nSubject: Item %d\r\n"
           "Date: Mon, 05 Mar 2012 10:00:00 +0000\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n",
           index, index % 97, index % 89, index);
  eml = header;
  // Bodies of 1 to 16 KB, with a line that needs quoting now and then.
  int lines = 16 + (index * 7919) % 240;
  for (int i = 0; i < lines; ++i)
    eml += (i % 50 == 7) ? "From a line that must be quoted in the mbox file.\r\n"
                         : "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod.\r\n";
}

void DoBulkSave(const std::wstring& key, const std::wstring& temp) {
  wchar_t count[32] = L"20000";
  GetEnvironmentVariableW(L"SCRIPTED_ITEMS", count, 32);
  int total = _wtoi(count);
  int share = key == L"K-MB" ? total - 2 * (total / 20) : (key == L"K-ROOT" ? 0 : total / 20);
  // SCRIPTED_GATE names a semaphore the test holds: each item waits for one count of it (at most
  // a minute times the load scale, so a forgotten gate never hangs the engine), and the test lets the run go on as far
  // as it wants to look at it.
  wchar_t gateName[128] = L"";
  HANDLE gate = GetEnvironmentVariableW(L"SCRIPTED_GATE", gateName, 128) ? OpenSemaphoreW(SYNCHRONIZE, FALSE, gateName)
                                                                         : nullptr;
  std::wstring text;
  std::string eml;
  for (int index = 0; index < share; ++index) {
    if (gate) WaitForSingleObject(gate, ScaledWaitMs(60000));
    BulkItem(key, index, text, eml);
    WriteFileBytes(temp + L"11comtextjj.t", text.data(), static_cast<DWORD>(text.size() * 2));
    CItemSavedRecord record{};
    if (!eml.empty()) {
      std::wstring path = temp + L"temp\\item.eml";
      WriteFileBytes(path, eml.data(), static_cast<DWORD>(eml.size()));
      wcsncpy(record.emlPath, path.c_str(), 499);
    }
    record.itemNumber = index + 1;
    record.itemTotal = share;
    record.saved = 1;
    if (Reply(ENG_REP_ITEM_SAVED, &record, sizeof record) == 0) break;
  }
  if (gate) CloseHandle(gate);
}

void DoSave() {
  std::wstring key(g_save.folderKey, wcsnlen(g_save.folderKey, ENG_SAVE_KEY_CHARS));
  // The engine's own folder inside "Temp\", named after its title, as the real engine's.
  std::wstring temp = ProgramFolder() + L"Temp\\";
  CreateDirectoryW(temp.c_str(), nullptr);
  temp += EngineWorkFolderName(g_title) + L"\\";
  CreateDirectoryW(temp.c_str(), nullptr);
  CreateDirectoryW((temp + L"temp\\").c_str(), nullptr);
  if (g_user == L"bulk") {
    DoBulkSave(key, temp);
    Reply(ENG_REP_FOLDER_DONE, nullptr, 0);
    return;
  }
  for (const auto& folder : MailboxOf(g_user)) {
    if (key != folder.id) continue;
    int number = 0;
    for (const auto& item : folder.items) {
      std::wstring type = item.type;
      bool wanted = (type == L"EMAIL" && g_save.includeMail) || (type == L"CALENDAR" && g_save.includeCalendar) ||
                    (type == L"TASK" && g_save.includeTasks) || (type == L"CONTACT" && g_save.includeContacts);
      if (!wanted) continue;
      std::wstring text = L"ITEM TYPE - " + type + L"\r\n" + item.text;
      WriteFileBytes(temp + L"11comtextjj.t", text.data(), static_cast<DWORD>(text.size() * 2));
      CItemSavedRecord record{};
      if (item.eml) {
        std::wstring eml = temp + L"temp\\item" + std::to_wstring(++number) + L".eml";
        WriteFileBytes(eml, item.eml, static_cast<DWORD>(std::strlen(item.eml)));
        wcsncpy(record.emlPath, eml.c_str(), 499);
      }
      record.itemNumber = number;
      record.itemTotal = static_cast<int32_t>(folder.items.size());
      record.saved = 1;
      if (Reply(ENG_REP_ITEM_SAVED, &record, sizeof record) == 0) break;
    }
  }
  Reply(ENG_REP_FOLDER_DONE, nullptr, 0);
}

// One line for the login's user and settings, in the file SCRIPTED_LOGIN_NOTE names.
void NoteLogin(const CEngineLoginRecord& login) {
  wchar_t path[MAX_PATH] = {};
  if (!GetEnvironmentVariableW(L"SCRIPTED_LOGIN_NOTE", path, MAX_PATH)) return;
  FILE* note = _wfopen(path, L"ab");
  if (!note) return;
  std::fprintf(note, "user=%ls sentItems=%d retry=%d count=%d seconds=%d batch=%d\n", g_user.c_str(),
               login.useSentItemsFolder, login.retryLogin, static_cast<int>(login.retryCount),
               static_cast<int>(login.retryDelaySeconds), login.batchRun);
  std::fclose(note);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COPYDATA: {
      g_reply = reinterpret_cast<HWND>(wParam);
      auto* copy = reinterpret_cast<COPYDATASTRUCT*>(lParam);
      if (copy->dwData == ENG_REQ_LOGIN_FOLDERS || copy->dwData == ENG_REQ_LOGIN) {
        if (copy->cbData != sizeof(CEngineLoginRecord)) return 0;
        const auto* login = static_cast<const CEngineLoginRecord*>(copy->lpData);
        g_user.assign(login->userId, wcsnlen(login->userId, 1000));
        g_password.assign(login->password, wcsnlen(login->password, 1000));
        NoteLogin(*login);
        if (g_user == L"silent") return 1;  // takes the request, never answers
        PostMessageW(window, WM_APP + static_cast<UINT>(copy->dwData), 0, 0);
        return 1;
      }
      if (copy->dwData == ENG_REQ_SAVE_ITEMS) {
        if (copy->cbData != sizeof(CSaveRequestRecord)) return 1;
        std::memcpy(&g_save, copy->lpData, sizeof g_save);
        PostMessageW(window, VanishesOnSave() ? WM_APP_VANISH : WM_APP + ENG_REQ_SAVE_ITEMS, 0, 0);
        return 1;
      }
      return 1;
    }
    case WM_APP + ENG_REQ_LOGIN_FOLDERS:
      DoLogin(true);
      return 0;
    case WM_APP + ENG_REQ_LOGIN:
      DoLogin(false);
      return 0;
    case WM_APP + ENG_REQ_SAVE_ITEMS:
      // "hung" lists anna's folders, then hangs in its first save: it takes no message any more.
      if (g_user == L"hung") Sleep(INFINITE);
      DoSave();
      return 0;
    case WM_APP_VANISH:
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
  std::wstring line = commandLine ? commandLine : L"";
  size_t marker = line.find(L"<GUID>");
  if (marker == std::wstring::npos) return 1;
  std::wstring title = line.substr(marker);
  g_title = title;
  if (GetEnvironmentVariableW(L"SCRIPTED_NO_WINDOW", nullptr, 0)) return 3;
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = L"ScriptedEngine";
  RegisterClassW(&windowClass);
  g_window = CreateWindowExW(0, windowClass.lpszClassName, title.c_str(), WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                             nullptr, instance, nullptr);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}
