// The folder step's controls driven by window messages: the folder tree built from engine
// paths, its ticks, its notifications to the step and its painting; the item list on the cell
// grid with its kinds, colours, bold unread rows and attachments; the preview's states, its
// painted header, the attachment strip and what it shows of an item.
#include <richedit.h>

#include "FolderStepStage.h"
#include "PreviewText.h"
#include "cmdbars/common/GlobalData.h"

#include <algorithm>

using folderstep::Stage;
using folderstep::Summary;

namespace {

CString Text(CFolderTreeCtrl& tree, HTREEITEM item) { return item ? tree.GetItemText(item) : CString(L"<none>"); }

HTREEITEM Child(CFolderTreeCtrl& tree, HTREEITEM parent, const wchar_t* label) {
  for (HTREEITEM c = parent ? tree.GetChildItem(parent) : tree.GetRootItem(); c; c = tree.GetNextSiblingItem(c))
    if (tree.GetItemText(c) == label) return c;
  return nullptr;
}

// Paints a window's client area as it shows (WM_PRINTCLIENT) into a canvas.
void PrintClient(CWnd& wnd, uitest::DibCanvas& canvas) {
  canvas.Fill(RGB(1, 2, 3));
  wnd.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
  ::GdiFlush();
}

// Columns of the rectangle holding a pixel that is not the background.
struct Ink {
  int left = -1, right = -1, count = 0;
};
Ink InkIn(const uitest::DibCanvas& canvas, const RECT& area, const std::function<bool(COLORREF)>& isInk) {
  Ink ink;
  for (int x = area.left; x < area.right; ++x)
    for (int y = area.top; y < area.bottom; ++y)
      if (isInk(canvas.Pixel(x, y))) {
        if (ink.left < 0) ink.left = x;
        ink.right = x;
        ++ink.count;
      }
  return ink;
}
bool Dark(COLORREF c) { return GetRValue(c) < 110 && GetGValue(c) < 110 && GetBValue(c) < 110; }
bool Bluish(COLORREF c) { return GetBValue(c) > 160 && GetRValue(c) < 110 && GetGValue(c) < 110; }

int TextWidth(CWnd& wnd, const CString& text, bool bold) {
  CClientDC dc(&wnd);
  LOGFONTW lf{};
  CFont* font = wnd.GetFont();
  if (font) font->GetLogFont(&lf);
  else ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
  lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  CFont f;
  f.CreateFontIndirect(&lf);
  CFont* old = dc.SelectObject(&f);
  int cx = dc.GetTextExtent(text).cx;
  dc.SelectObject(old);
  return cx;
}

std::wstring WindowText(HWND hwnd) {
  int n = ::GetWindowTextLengthW(hwnd);
  std::wstring text(static_cast<size_t>(n) + 1, L'\0');
  ::GetWindowTextW(hwnd, &text[0], n + 1);
  text.resize(static_cast<size_t>(n));
  return text;
}

// The text a rich edit shows, line breaks as "\r".
std::wstring RichText(CItemPreviewPane& pane) { return WindowText(pane.m_container.m_richText.GetSafeHwnd()); }

// The colour of the first characters of a text in the rich-text window.
COLORREF RichTextColour(CItemPreviewPane& pane, const std::wstring& of) {
  HWND rich = pane.m_container.m_richText.GetSafeHwnd();
  const size_t at = WindowText(rich).find(of.substr(0, 6));
  if (at == std::wstring::npos) return CLR_INVALID;
  ::SendMessageW(rich, EM_SETSEL, at, at + 6);
  CHARFORMAT2W format{};
  format.cbSize = sizeof(format);
  format.dwMask = CFM_COLOR;
  ::SendMessageW(rich, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  ::SendMessageW(rich, EM_SETSEL, 0, 0);
  return format.crTextColor;
}

// The first item of the open popup menu, read by a timer that then closes the menu.
std::wstring g_menuItem;
UINT g_menuItemId = 0;
void CALLBACK ReadAndCloseMenu(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  if (HWND menuWnd = ::FindWindowW(L"#32768", nullptr)) {
    HMENU menu = reinterpret_cast<HMENU>(::SendMessageW(menuWnd, MN_GETHMENU, 0, 0));
    wchar_t text[64] = {};
    ::GetMenuStringW(menu, 0, text, 64, MF_BYPOSITION);
    g_menuItem = text;
    g_menuItemId = ::GetMenuItemID(menu, 0);
  }
  ::EndMenu();
}

}  // namespace

// ---------------------------------------------------------------- the folder tree

TEST(FolderTree, EnginePathsBuildTheTreeUnderTheRoot) {
  Stage s;
  CFolderTreeCtrl& t = s.tree;
  t.InsertFolderPath(L"Mailbox\\", 8, 4);
  HTREEITEM inbox = t.InsertFolderPath(L"Mailbox\\Inbox\\", 1, 12);
  HTREEITEM root = t.GetRootItem();
  ASSERT_TRUE(root);
  EXPECT_EQ(Text(t, root), L"GroupWise Mailbox");
  EXPECT_FALSE(t.GetNextSiblingItem(root));
  HTREEITEM mailbox = Child(t, root, L"Mailbox");
  ASSERT_TRUE(mailbox);
  EXPECT_EQ(Child(t, mailbox, L"Inbox"), inbox);
  // Ticked, and still ticked once the tree has painted (check boxes set up late untick them).
  t.Invalidate();
  t.UpdateWindow();
  uitest::PumpPending();
  for (HTREEITEM item : {root, mailbox, inbox}) EXPECT_TRUE(t.GetCheck(item)) << Text(t, item).GetString();
  EXPECT_TRUE(t.GetItemState(root, TVIS_EXPANDED) & TVIS_EXPANDED);
  int image = -1, selected = -1;
  t.GetItemImage(root, image, selected);
  EXPECT_EQ(image, 0);
  EXPECT_EQ(t.GetItemData(root), 0u);
  t.GetItemImage(inbox, image, selected);
  EXPECT_EQ(image, 1);
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(t.GetItemData(inbox), 12u);

  // A repeated record changes nothing, even with another count.
  EXPECT_EQ(t.InsertFolderPath(L"Mailbox\\Inbox\\", 5, 99), inbox);
  EXPECT_EQ(t.GetItemData(inbox), 12u);
  // Without its closing backslash only the folders before it are made.
  EXPECT_EQ(t.InsertFolderPath(L"Mailbox\\Drafts", 1, 3), mailbox);
  EXPECT_FALSE(Child(t, mailbox, L"Drafts"));
  // A folder listed before its parent makes the parent with its own image and count; the
  // parent's record then finds it unchanged.
  HTREEITEM task = t.InsertFolderPath(L"Mailbox\\Work\\Tasks\\", 5, 7);
  HTREEITEM work = Child(t, mailbox, L"Work");
  ASSERT_TRUE(work);
  EXPECT_EQ(t.GetParentItem(task), work);
  EXPECT_EQ(t.GetItemData(work), 7u);
  EXPECT_EQ(t.InsertFolderPath(L"Mailbox\\Work\\", 1, 2), work);
  EXPECT_EQ(t.GetItemData(work), 7u);

  // Engine paths back from the items; the root has none.
  EXPECT_EQ(t.GetItemPath(root), L"");
  EXPECT_EQ(t.GetItemPath(inbox), L"Mailbox\\Inbox\\");
  EXPECT_EQ(t.GetItemPath(task), L"Mailbox\\Work\\Tasks\\");
  // A folder that carries the root's own name keeps its place in the path.
  HTREEITEM same = t.InsertFolderPath(L"Mailbox\\GroupWise Mailbox\\Old\\", 1, 1);
  EXPECT_EQ(t.GetItemPath(same), L"Mailbox\\GroupWise Mailbox\\Old\\");
}

TEST(FolderTree, TickedFoldersAreCollectedInTreeOrder) {
  Stage s;
  CFolderTreeCtrl& t = s.tree;
  for (const wchar_t* path : {L"Mailbox\\", L"Mailbox\\Inbox\\", L"Mailbox\\Inbox\\Projects\\", L"Mailbox\\Sent\\",
                              L"Contacts\\", L"Contacts\\Friends\\"})
    t.InsertFolderPath(path, 1, 1);
  HTREEITEM root = t.GetRootItem();
  HTREEITEM mailbox = Child(t, root, L"Mailbox");
  HTREEITEM inbox = Child(t, mailbox, L"Inbox");
  HTREEITEM contacts = Child(t, root, L"Contacts");
  t.SetCheck(inbox, FALSE);  // a ticked folder below an unticked one still counts
  t.SetCheck(contacts, FALSE);
  CStringArray paths;
  t.CollectCheckedFolders(paths);
  std::vector<std::wstring> got;
  for (INT_PTR i = 0; i < paths.GetSize(); ++i) got.push_back(paths[i].GetString());
  EXPECT_EQ(got, (std::vector<std::wstring>{L"Mailbox\\", L"Mailbox\\Inbox\\Projects\\", L"Mailbox\\Sent\\",
                                            L"Contacts\\Friends\\"}));

  // Spreading: every descendant, not the item itself.
  t.SetChildrenCheck(root, FALSE);
  EXPECT_TRUE(t.GetCheck(root));
  paths.RemoveAll();
  t.CollectCheckedFolders(paths);
  EXPECT_EQ(paths.GetSize(), 0);
  t.SetChildrenCheck(mailbox, TRUE);
  EXPECT_TRUE(t.GetCheck(Child(t, inbox, L"Projects")));
  EXPECT_FALSE(t.GetCheck(mailbox));
}

TEST(FolderTree, AddressBooksAreTheContactsFoldersAndTheFoldersBelowThem) {
  Stage s;
  CFolderTreeCtrl& t = s.tree;
  struct Case {
    const wchar_t* path;
    bool book;
  } cases[] = {{L"Contacts\\", true},
               {L"Contacts\\Frequent Contacts\\", true},
               {L"All AddressBook Contacts\\", true},
               {L"All AddressBook Contacts\\Novell GroupWise Address Book\\", true},
               {L"Contacts\\Frequent Contacts\\Old\\", false},
               {L"Mailbox\\Contacts list\\", false},
               {L"Mailbox\\", false}};
  for (const Case& c : cases) t.InsertFolderPath(c.path, 4, 1);
  for (const Case& c : cases) {
    HTREEITEM item = t.InsertFolderPath(c.path, 4, 1);
    t.SelectItem(item);
    EXPECT_EQ(t.IsAddressBookSelected(), c.book) << c.path;
  }
  t.SelectItem(t.GetRootItem());
  EXPECT_FALSE(t.IsAddressBookSelected());
}

TEST(FolderTree, ClicksAndKeysTellTheStepUnlessItWaits) {
  Stage s;
  CFolderTreeCtrl& t = s.tree;
  HTREEITEM inbox = t.InsertFolderPath(L"Mailbox\\Inbox\\", 1, 3);
  HTREEITEM sent = t.InsertFolderPath(L"Mailbox\\Sent\\", 1, 0);
  t.Expand(t.GetParentItem(inbox), TVE_EXPAND);
  t.UpdateWindow();
  auto labelCentre = [&](HTREEITEM item) {
    CRect r;
    t.GetItemRect(item, &r, TRUE);
    return r.CenterPoint();
  };

  // A click on a label selects the folder and names it to the step (the tree's grandparent).
  uitest::PostClick(t.GetSafeHwnd(), labelCentre(inbox));
  folderstep::PumpAsTheProgram([&] { return s.Last(WM_FOLDER_SELECTED) != nullptr; });
  ASSERT_TRUE(s.Last(WM_FOLDER_SELECTED));
  EXPECT_EQ(s.Last(WM_FOLDER_SELECTED)->text, L"Mailbox\\Inbox\\");
  EXPECT_EQ(t.GetSelectedItem(), inbox);

  // The root tells the step the mailbox itself was chosen.
  uitest::PostClick(t.GetSafeHwnd(), labelCentre(t.GetRootItem()));
  folderstep::PumpAsTheProgram([&] { return s.Last(WM_MAILBOX_ROOT_SELECTED) != nullptr; });
  EXPECT_TRUE(s.Last(WM_MAILBOX_ROOT_SELECTED));

  // Arrow keys: each release names the selected folder, the root never.
  t.SelectItem(inbox);
  s.step.told.clear();
  uitest::PostKey(t.GetSafeHwnd(), VK_DOWN);
  folderstep::PumpAsTheProgram([&] { return s.Last(WM_FOLDER_SELECTED) != nullptr; });
  ASSERT_TRUE(s.Last(WM_FOLDER_SELECTED));
  EXPECT_EQ(s.Last(WM_FOLDER_SELECTED)->text, L"Mailbox\\Sent\\");
  EXPECT_EQ(t.GetSelectedItem(), sent);

  // While the step waits for the engine, clicks and navigation keys do nothing.
  t.m_bReady = 0;
  s.step.told.clear();
  uitest::PostClick(t.GetSafeHwnd(), labelCentre(inbox));
  uitest::PostKey(t.GetSafeHwnd(), VK_UP);
  folderstep::PumpAsTheProgram([] { return false; }, 300);
  EXPECT_TRUE(s.step.told.empty());
  EXPECT_EQ(t.GetSelectedItem(), sent);
  t.m_bReady = 1;
}

// While the step waits, the tree and the list swallow every message that carries a navigation
// key code (0x20 to 0x2F) in its wParam, whatever the message, and every mouse button or wheel
// message; once the step is ready they swallow nothing.
TEST(FolderTree, WhileTheStepWaitsMessagesCarryingANavigationCodeAreSwallowed) {
  Stage s;
  CFolderTreeCtrl& t = s.tree;
  CItemListHost& list = s.list;
  const struct {
    const char* name;
    UINT message;
    WPARAM wParam;
    bool swallowed;
  } cases[] = {
      {"arrow key", WM_KEYDOWN, VK_DOWN, true},
      {"space released", WM_KEYUP, VK_SPACE, true},
      {"letter key", WM_KEYDOWN, 'A', false},
      {"left button", WM_LBUTTONDOWN, MK_LBUTTON, true},
      {"wheel", WM_MOUSEWHEEL, 0, true},
      {"move with the first extra button held", WM_MOUSEMOVE, MK_XBUTTON1, true},
      {"plain move", WM_MOUSEMOVE, 0, false},
      {"item height of 40", TVM_SETITEMHEIGHT, 0x28, true},
      {"item height of 48", TVM_SETITEMHEIGHT, 0x30, false},
  };
  struct Pane {
    const char* name;
    CWnd& wnd;
    HWND target;
    BYTE& ready;
  } panes[] = {{"tree", t, t.GetSafeHwnd(), t.m_bReady}, {"list", list, list.m_grid.GetSafeHwnd(), list.m_bReady}};
  for (Pane& pane : panes) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(pane.name) + ": " + c.name);
      MSG msg{pane.target, c.message, c.wParam, 0, 0, {0, 0}};
      pane.ready = 0;
      EXPECT_EQ(pane.wnd.PreTranslateMessage(&msg) != FALSE, c.swallowed);
      pane.ready = 1;
      EXPECT_FALSE(pane.wnd.PreTranslateMessage(&msg));
    }
  }

  // Through the program's loop: a height posted while the step waits never reaches the tree.
  auto height = [&] { return static_cast<int>(::SendMessageW(t.GetSafeHwnd(), TVM_GETITEMHEIGHT, 0, 0)); };
  const int before = height();
  ASSERT_NE(before, 0x28);
  t.m_bReady = 0;
  t.PostMessage(TVM_SETITEMHEIGHT, 0x28);
  folderstep::PumpAsTheProgram([] { return false; }, 300);
  EXPECT_EQ(height(), before);
  t.m_bReady = 1;
  t.PostMessage(TVM_SETITEMHEIGHT, 0x28);
  folderstep::PumpAsTheProgram([&] { return height() == 0x28; });
  EXPECT_EQ(height(), 0x28);
}

TEST(FolderTree, ContextMenuOffersUnselectChildFolders) {
  Stage s;
  CFolderTreeCtrl& t = s.tree;
  for (const wchar_t* path : {L"Mailbox\\", L"Mailbox\\Inbox\\", L"Mailbox\\Inbox\\A\\", L"Mailbox\\Sent\\"})
    t.InsertFolderPath(path, 1, 1);
  HTREEITEM mailbox = Child(t, t.GetRootItem(), L"Mailbox");
  HTREEITEM inbox = Child(t, mailbox, L"Inbox");
  HTREEITEM leaf = Child(t, inbox, L"A");
  t.UpdateWindow();
  CRect r;
  t.GetItemRect(mailbox, &r, TRUE);
  CPoint at = r.CenterPoint();
  t.ClientToScreen(&at);

  // The menu opens on the folder under the pointer with its one command; a timer reads and
  // closes it.
  g_menuItem.clear();
  g_menuItemId = 0;
  ::SetTimer(nullptr, 0, 200, ReadAndCloseMenu);
  ::SetTimer(nullptr, 0, uitest::ScaledWait(5000), uitest::EndMenuOnTimer);
  t.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(t.GetSafeHwnd()), MAKELPARAM(at.x, at.y));
  EXPECT_EQ(t.m_hContextItem, mailbox);
  EXPECT_EQ(g_menuItem, L"Unselect Child Folders");
  EXPECT_EQ(g_menuItemId, static_cast<UINT>(ID_UNSELECT_CHILD_FOLDERS));

  // The command unticks the folder's descendants and leaves the folder ticked.
  t.SendMessage(WM_COMMAND, ID_UNSELECT_CHILD_FOLDERS, 0);
  EXPECT_TRUE(t.GetCheck(mailbox));
  EXPECT_FALSE(t.GetCheck(inbox));
  EXPECT_FALSE(t.GetCheck(leaf));
  EXPECT_FALSE(t.GetCheck(Child(t, mailbox, L"Sent")));
  // On a leaf it changes nothing.
  t.SetCheck(leaf, TRUE);
  t.m_hContextItem = leaf;
  t.SendMessage(WM_COMMAND, ID_UNSELECT_CHILD_FOLDERS, 0);
  EXPECT_TRUE(t.GetCheck(leaf));
}

TEST(FolderTree, CountsBoldAndBluePainting) {
  Stage s;
  CFolderTreeCtrl& t = s.tree;
  HTREEITEM plain = t.InsertFolderPath(L"Correspondence\\", 1, 0);
  HTREEITEM counted = t.InsertFolderPath(L"Correspondences\\", 1, 12);
  HTREEITEM mailbox = t.InsertFolderPath(L"Mailbox\\", 8, 7);
  HTREEITEM contacts = t.InsertFolderPath(L"Contacts\\", 4, 0);
  HTREEITEM chosen = t.InsertFolderPath(L"Chosen\\", 1, 0);
  t.SelectItem(chosen);
  t.SetWindowPos(nullptr, 0, 0, 460, 400, SWP_NOMOVE | SWP_NOZORDER);
  CRect client;
  t.GetClientRect(&client);
  uitest::DibCanvas canvas(client.Width(), client.Height());
  PrintClient(t, canvas);
  canvas.SavePng(L"folder_tree_painting");
  auto label = [&](HTREEITEM item) {
    CRect r;
    t.GetItemRect(item, &r, TRUE);
    r.right = client.right;
    return r;
  };

  // No count and not bold: the label as the tree measures it.
  Ink ink = InkIn(canvas, label(plain), Dark);
  ASSERT_GT(ink.count, 0);
  EXPECT_NEAR(ink.right - ink.left + 1, TextWidth(t, L"Correspondence", false), 3);
  // A count: bold, and the count after the name.
  ink = InkIn(canvas, label(counted), Dark);
  EXPECT_NEAR(ink.right - ink.left + 1, TextWidth(t, L"Correspondences(12)", true), 3);
  // "Mailbox" keeps its count to itself, but is bold for it.
  ink = InkIn(canvas, label(mailbox), Dark);
  EXPECT_NEAR(ink.right - ink.left + 1, TextWidth(t, L"Mailbox", true), 3);
  // Contacts in blue, nothing black.
  EXPECT_GT(InkIn(canvas, label(contacts), Bluish).count, 0);
  EXPECT_EQ(InkIn(canvas, label(contacts), Dark).count, 0);
  // The selected folder: white text on blue.
  CRect sel;
  t.GetItemRect(chosen, &sel, TRUE);
  CRect text(sel.left + 2, sel.top + 1, sel.left + 2 + TextWidth(t, L"Chosen", false), sel.bottom - 1);
  EXPECT_GT(canvas.CountColor(text, RGB(0, 0, 255)), text.Width() * text.Height() / 3);
  EXPECT_GT(canvas.CountColor(text, RGB(255, 255, 255)), 0);
}

// Folder names in Chinese and Japanese are drawn with their own glyphs, in plain and in bold (a
// folder with items): two names of different characters differ on screen (a face without them
// would draw the same boxes for both).
TEST(FolderTree, CjkNamesAreDrawnWithTheirGlyphs) {
  Stage s;
  CFolderTreeCtrl& t = s.tree;
  struct Pair {
    HTREEITEM first, second;
    const char* kind;
  } pairs[] = {
      {t.InsertFolderPath(L"\u6771\u4EAC\u90FD\\", 1, 0), t.InsertFolderPath(L"\u4EAC\u90FD\u5E9C\\", 1, 0), "plain"},
      {t.InsertFolderPath(L"\u53D7\u4FE1\u7BB1\\", 1, 3), t.InsertFolderPath(L"\u9001\u4FE1\u6E08\\", 1, 3), "bold"},
  };
  t.SetWindowPos(nullptr, 0, 0, 460, 400, SWP_NOMOVE | SWP_NOZORDER);
  CRect client;
  t.GetClientRect(&client);
  uitest::DibCanvas canvas(client.Width(), client.Height());
  PrintClient(t, canvas);
  canvas.SavePng(L"folder_tree_cjk");
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.kind);
    CRect a, b;
    ASSERT_TRUE(t.GetItemRect(p.first, &a, TRUE));
    ASSERT_TRUE(t.GetItemRect(p.second, &b, TRUE));
    EXPECT_GT(InkIn(canvas, a, Dark).count, 0);
    EXPECT_GT(uitest::DifferingInk(canvas, a, b, Dark), 20) << "the names draw as the same boxes";
  }
}

// ---------------------------------------------------------------- the item list

TEST(ItemList, ColumnsHeaderAndRowsOfEachKind) {
  Stage s;
  CItemListHost& list = s.list;
  list.Clear();
  CCellGridCtrl& g = list.m_grid;
  ASSERT_EQ(g.GetColumnCount(), 5);
  EXPECT_EQ(g.GetFixedRowCount(), 1);
  EXPECT_EQ(g.GetFixedColumnCount(), 0);
  EXPECT_EQ(list.GetItemCount(), 0);
  const wchar_t* headers[] = {L"From", L"Subject", L"Date", L"Size in Bytes", L"Attachment"};
  const int widths[] = {130, 130, 130, 0, 130};
  for (int c = 0; c < 5; ++c) {
    EXPECT_EQ(list.GetCellText(0, c), headers[c]);
    EXPECT_EQ(g.GetColumnWidth(c), widths[c]) << c;
  }
  EXPECT_EQ(g.GetRowHeight(0), 20);
  EXPECT_FALSE(g.IsEditable());
  EXPECT_TRUE(g.GetHeaderSort());
  EXPECT_FALSE(g.GetDragAndDrop());
  EXPECT_EQ(g.GetOuterBkColor(), RGB(255, 255, 230));

  struct Case {
    const wchar_t* cls;
    int kind;
    COLORREF colour;
    bool tall;
  } cases[] = {
      {L"GW.MESSAGE.MAIL", 2, RGB(255, 255, 252), false},
      {L"GW.MESSAGE.APPOINTMENT", 3, RGB(211, 255, 168), true},
      {L"gw.message.appointment", 3, RGB(211, 255, 168), true},
      {L"GW.MESSAGE.TASK", 5, RGB(233, 210, 255), true},
      {L"GW.MESSAGE.TASK.CHECKLIST", 5, RGB(233, 210, 255), true},
      {L"GW.MESSAGE.DOCUMENTREFERENCE", 11, RGB(255, 255, 255), true},
      {L"GW.MESSAGE.PHONE", 2, RGB(255, 255, 252), false},
  };
  int row = 1;
  const int plainHeight = [&] {
    list.AddItemSummary(*Summary(L"GW.MESSAGE.MAIL", L"x", L"x", L"x", L"x", false));
    int h = g.GetRowHeight(1);
    list.Clear();
    return h;
  }();
  for (const Case& c : cases) {
    list.AddItemSummary(*Summary(c.cls, L"Ann", L"Subject", L"1/2/2026", L"id", row % 2 == 0, L""));
    EXPECT_EQ(list.GetRowKind(row), c.kind) << c.cls;
    for (int col = 0; col < 5; ++col) {
      CCellGridCellBase* cell = g.GetCell(row, col);
      ASSERT_TRUE(cell);
      EXPECT_EQ(cell->GetBackClr(), c.colour) << c.cls << " column " << col;
      EXPECT_EQ(cell->GetFont()->lfWeight >= FW_BOLD, row % 2 == 0) << c.cls << " column " << col;
      EXPECT_TRUE(cell->GetFormat() & DT_WORDBREAK);
    }
    EXPECT_EQ(g.GetRowHeight(row), c.tall ? 50 : plainHeight) << c.cls;
    ++row;
  }
  EXPECT_EQ(list.GetItemCount(), 7);
  EXPECT_EQ(list.GetRowKind(0 + 100), -1);
  EXPECT_EQ(g.GetColumnWidth(0), 130);  // only contacts widen the first column

  // The columns of a summary, the attachment image only where there are attachments.
  list.Clear();
  list.AddItemSummary(*Summary(L"GW.MESSAGE.MAIL", L"Ann <ann@x.org>", L"Plans", L"12/01/2026", L"ID-1", true,
                               L"a.doc;b.pdf"));
  list.AddItemSummary(*Summary(L"GW.MESSAGE.MAIL", L"Bob", L"No files", L"12/02/2026", L"ID-2", false));
  EXPECT_EQ(list.GetCellText(1, 0), L"Ann <ann@x.org>");
  EXPECT_EQ(list.GetCellText(1, 1), L"Plans");
  EXPECT_EQ(list.GetCellText(1, 2), L"12/01/2026");
  EXPECT_EQ(list.GetCellText(1, 3), L"ID-1");
  EXPECT_EQ(list.GetCellText(1, 4), L"a.doc;b.pdf");
  EXPECT_EQ(g.GetCell(1, 4)->GetImage(), 16);
  EXPECT_LT(g.GetCell(2, 4)->GetImage(), 0);
}

TEST(ItemList, AddressBookEntriesAreListedEachInItsRow) {
  // Address books used to list "0 items", their entries only passing through the preview.
  Stage s;
  CItemListHost& list = s.list;
  list.Clear();
  const wchar_t* cards[] = {L"Address Book Name : Frequent\r\n\r\nName : Ann\r\nE-Mail : ann@x.org\r\n",
                            L"Address Book Name : Frequent\r\n\r\nName : Bob\r\nE-Mail : bob@x.org\r\n",
                            L"Address Book Name : Frequent\r\n\r\nName : Cy\r\n"};
  for (const wchar_t* card : cards) {
    std::unique_ptr<CContactTextRecord> r(new CContactTextRecord());
    wcsncpy(r->text, card, ENG_LONG_TEXT_CHARS - 1);
    r->percent = 30;
    list.AddContactText(*r);
  }
  ASSERT_EQ(list.GetItemCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(list.GetCellText(i + 1, 0), cards[i]);
    EXPECT_EQ(list.GetRowKind(i + 1), 4);
    // At least the kind's height; a card of more lines than that holds gets the room for them.
    CRect needed(0, 0, list.m_grid.GetColumnWidth(0), 0);
    {
      CClientDC dc(&list.m_grid);
      CFont* old = dc.SelectObject(&CTKGlobalData::Get().font);
      dc.DrawText(cards[i], -1, needed, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
      dc.SelectObject(old);
    }
    EXPECT_GE(list.m_grid.GetRowHeight(i + 1), std::max(50, static_cast<int>(needed.Height()))) << i;
    EXPECT_EQ(list.m_grid.GetCell(i + 1, 0)->GetBackClr(), RGB(223, 244, 255));
  }
  EXPECT_EQ(list.m_grid.GetColumnWidth(0), 500);
}

TEST(ItemList, KindColoursHeaderAndOuterAreaArePainted) {
  Stage s;
  CItemListHost& list = s.list;
  list.Clear();
  const wchar_t* classes[] = {L"GW.MESSAGE.MAIL", L"GW.MESSAGE.APPOINTMENT", L"GW.MESSAGE.TASK",
                              L"GW.MESSAGE.DOCUMENTREFERENCE"};
  const COLORREF colours[] = {RGB(255, 255, 252), RGB(211, 255, 168), RGB(233, 210, 255), RGB(255, 255, 255)};
  for (const wchar_t* cls : classes) list.AddItemSummary(*Summary(cls, L"", L"", L"", L"i", false));
  // Rows arriving one by one are shown together a moment later.
  uitest::PumpUntil([] { return false; }, 400);
  CRect client;
  list.m_grid.GetClientRect(&client);
  uitest::DibCanvas canvas(client.Width(), client.Height());
  canvas.Fill(RGB(1, 2, 3));
  list.m_grid.OnDraw(CDC::FromHandle(canvas.Dc()));
  ::GdiFlush();
  canvas.SavePng(L"item_list_kinds");
  for (int row = 1; row <= 4; ++row) {
    CRect cell;
    ASSERT_TRUE(list.m_grid.GetCellRect(row, 2, &cell));
    EXPECT_EQ(canvas.Pixel(cell.CenterPoint().x, cell.CenterPoint().y), colours[row - 1])
        << "row " << row << " " << uitest::DescribeColor(canvas.Pixel(cell.CenterPoint().x, cell.CenterPoint().y));
  }
  CRect header;
  ASSERT_TRUE(list.m_grid.GetCellRect(0, 4, &header));
  EXPECT_EQ(canvas.Pixel(header.right - 4, header.bottom - 4), RGB(198, 226, 255));
  // Below the last row and right of the last column: the list's own background.
  CRect last;
  list.m_grid.GetCellRect(4, 4, &last);
  ASSERT_LT(last.bottom + 5, client.bottom);
  EXPECT_EQ(canvas.Pixel(10, last.bottom + 5), RGB(255, 255, 230));
  EXPECT_EQ(canvas.Pixel(last.right + 5, 10), RGB(255, 255, 230));
}

TEST(ItemList, ClicksAndKeyReleasesNameTheItemToTheStep) {
  Stage s;
  CItemListHost& list = s.list;
  list.Clear();
  // An id longer than any fixed buffer arrives whole.
  std::wstring longId(480, L'k');
  longId += L"-end";
  list.AddItemSummary(*Summary(L"GW.MESSAGE.MAIL", L"Ann", L"First", L"1", L"ID-1", false));
  list.AddItemSummary(*Summary(L"GW.MESSAGE.MAIL", L"Bob", L"Second", L"2", longId.c_str(), false));
  list.AddItemSummary(*Summary(L"GW.MESSAGE.MAIL", L"Cy", L"Third", L"3", L"ID-3", false));
  list.FlushRows();
  list.m_grid.UpdateWindow();
  auto centre = [&](int row, int col) { return folderstep::CellCentre(list, row, col); };

  uitest::PostClick(list.m_grid.GetSafeHwnd(), centre(2, 1));
  folderstep::PumpAsTheProgram([&] { return s.Last(WM_ITEM_SELECTED) != nullptr; });
  ASSERT_TRUE(s.Last(WM_ITEM_SELECTED));
  EXPECT_EQ(s.Last(WM_ITEM_SELECTED)->text, longId);
  EXPECT_EQ(s.Last(WM_ITEM_SELECTED)->lParam, 2);
  EXPECT_EQ(list.m_nCurrentRow, 2);

  // Down arrow: the next row is previewed on the key's release.
  s.step.told.clear();
  list.m_grid.SetFocus();
  uitest::PostKey(list.m_grid.GetSafeHwnd(), VK_DOWN);
  folderstep::PumpAsTheProgram([&] { return s.Last(WM_ITEM_SELECTED) != nullptr; });
  ASSERT_TRUE(s.Last(WM_ITEM_SELECTED));
  EXPECT_EQ(s.Last(WM_ITEM_SELECTED)->text, L"ID-3");
  EXPECT_EQ(s.Last(WM_ITEM_SELECTED)->lParam, 3);

  // The header row names nothing; it sorts, and each id moves with its row.
  s.step.told.clear();
  uitest::PostClick(list.m_grid.GetSafeHwnd(), centre(0, 1));
  folderstep::PumpAsTheProgram([] { return false; }, 300);
  EXPECT_EQ(s.Last(WM_ITEM_SELECTED), nullptr);
  EXPECT_EQ(list.GetCellText(1, 1), L"First");
  EXPECT_EQ(list.GetCellText(2, 1), L"Second");
  EXPECT_EQ(list.GetCellText(3, 1), L"Third");
  uitest::PostClick(list.m_grid.GetSafeHwnd(), centre(0, 1));
  folderstep::PumpAsTheProgram([] { return false; }, 300);
  EXPECT_EQ(list.GetCellText(1, 1), L"Third");
  EXPECT_EQ(list.GetCellText(1, 3), L"ID-3");
  EXPECT_EQ(list.GetCellText(3, 3), L"ID-1");

  // Waiting for the engine: nothing is named.
  list.m_bReady = 0;
  s.step.told.clear();
  uitest::PostClick(list.m_grid.GetSafeHwnd(), centre(1, 1));
  uitest::PostKey(list.m_grid.GetSafeHwnd(), VK_DOWN);
  folderstep::PumpAsTheProgram([] { return false; }, 300);
  EXPECT_TRUE(s.step.told.empty());
  list.m_bReady = 1;

  // Emptying the list leaves the row last clicked or reached as it was.
  const int current = list.m_nCurrentRow;
  ASSERT_GT(current, 0);
  list.Clear();
  EXPECT_EQ(list.GetItemCount(), 0);
  EXPECT_EQ(list.m_nCurrentRow, current);
}

// ---------------------------------------------------------------- the preview

TEST(ItemPreview, EachStateShowsItsTextInItsColour) {
  Stage s;
  CItemPreviewPane& p = s.preview;
  struct Case {
    int state;
    const wchar_t* message;
    COLORREF colour;
    const wchar_t* subject;  // null: left as it was
    bool resets;
  } cases[] = {
      {PREVIEW_ENUMERATING, L"Please wait while enumerating folders", RGB(0, 0, 255),
       L"Please wait while enumerating folders", true},
      {PREVIEW_NO_FOLDER, L"No folder found in file...", RGB(255, 0, 0), L"No folder found in file...", true},
      {PREVIEW_EMPTY_FOLDER, L"No Item present in folder please select another folder", RGB(255, 0, 0),
       L"No Item present in folder please select another folder", true},
      {PREVIEW_SELECT_ITEM,
       L"Please select item to see preview. \r\n Item can be Email ,Calendar , Contacts , Documents , Checklist , "
       L"Work In Progress... ",
       RGB(0, 0, 255), L"", true},
      {PREVIEW_GENERATING, L"Please wait while generating preview...", RGB(0, 0, 255), nullptr, false},
      {PREVIEW_NO_BODY, L"Either User Abort preview or no body present", RGB(0, 0, 255), nullptr, false},
      {PREVIEW_FILLING_LIST, L"Please wait while filling list", RGB(0, 0, 255), L"Please wait while filling list",
       true},
      {PREVIEW_LOGIN_FAILED, L"Fail to logon , Please check login details", RGB(0, 0, 255),
       L"Fail to logon , Please check login details", false},
      {PREVIEW_NO_SERVICE, L"Can not communicate with service...", RGB(255, 0, 0),
       L"Can not communicate with service...", true},
  };
  for (const Case& c : cases) {
    p.m_strSubject = L"before";
    p.m_nIcon = 2;
    p.m_bShowAttachments = 1;
    p.SetState(c.state);
    EXPECT_EQ(WindowText(p.m_textEdit.GetSafeHwnd()), c.message) << c.state;
    // The rich-text window shows the message within its RTF (where a line break of the
    // message's own is only a blank), in the state's colour.
    std::wstring shown = RichText(p);
    std::wstring expected = c.message;
    size_t crlf;
    while ((crlf = expected.find(L"\r\n")) != std::wstring::npos) expected.erase(crlf, 2);
    EXPECT_NE(shown.find(expected), std::wstring::npos) << c.state;
    EXPECT_EQ(RichTextColour(p, expected), c.colour) << c.state;
    EXPECT_EQ(std::wstring(p.m_strSubject.GetString()), c.subject ? c.subject : L"before") << c.state;
    EXPECT_EQ(p.m_nIcon, c.resets ? -1 : 2) << c.state;
    EXPECT_EQ(p.m_bShowAttachments, c.resets ? 0 : 1) << c.state;
  }
  // No state: the text tab keeps its text, the rich text is emptied.
  p.SetState(7);
  EXPECT_EQ(WindowText(p.m_textEdit.GetSafeHwnd()), L"Can not communicate with service...");
  EXPECT_EQ(RichText(p), L"");
}

TEST(ItemPreview, HeaderIsPaintedWithSubjectSenderDateAndRule) {
  Stage s;
  CItemPreviewPane& p = s.preview;
  p.SetSubject(L"Plans\tfor\tMonday");
  p.SetSender(L"Ann Example");
  p.SetDate(L"12/01/2026");
  CRect client;
  p.GetClientRect(&client);
  ASSERT_GT(client.Width(), 200);
  uitest::DibCanvas canvas(client.Width(), 70);
  canvas.Fill(RGB(1, 2, 3));
  p.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
  canvas.SavePng(L"item_preview_header");
  const int w = client.Width();
  EXPECT_EQ(canvas.Pixel(5, 5), RGB(255, 255, 255));
  // The rule under the header, from x 30 on.
  EXPECT_EQ(canvas.Pixel(29, 68), RGB(255, 255, 255));
  EXPECT_EQ(canvas.Pixel(30, 68), RGB(172, 192, 205));
  EXPECT_EQ(canvas.Pixel(w - 1, 68), RGB(172, 192, 205));
  // The sender in orange below the subject; the subject black, its tabs drawn as blanks.
  auto orange = [](COLORREF c) { return GetRValue(c) > 180 && GetGValue(c) < 150 && GetBValue(c) < 80; };
  Ink sender = InkIn(canvas, CRect(80, 40, w, 56), orange);
  EXPECT_GT(sender.count, 0);
  EXPECT_GE(sender.left, 80);
  Ink subject = InkIn(canvas, CRect(80, 20, w, 36), Dark);
  EXPECT_GT(subject.count, 0);
  EXPECT_EQ(InkIn(canvas, CRect(0, 20, 79, 60), Dark).count, 0);
  EXPECT_GT(InkIn(canvas, CRect(w - 150, 50, w, 66), Dark).count, 0);
  // No icon by default; an appointment's calendar (its red band) at (20,10).
  EXPECT_EQ(canvas.Pixel(30, 20), RGB(255, 255, 255));
  p.m_nIcon = CItemPreviewPane::IconOfItemKind(ITEM_KIND_APPOINTMENT);
  p.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
  EXPECT_EQ(canvas.Pixel(30, 20), RGB(200, 40, 40));
  p.m_nIcon = 9;
  p.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
  EXPECT_EQ(canvas.Pixel(30, 20), RGB(255, 255, 255));
}

TEST(ItemPreview, AttachmentStripComesAndGoesWithTheItem) {
  Stage s;
  CItemPreviewPane& p = s.preview;
  p.ShowItem(L"Body text", L"", L"a.doc;b.pdf");
  EXPECT_EQ(p.m_bShowAttachments, 1);
  ASSERT_EQ(p.m_attachmentList.GetItemCount(), 1);
  EXPECT_EQ(p.m_attachmentList.GetItemText(0, 0), L"a.doc ; b.pdf");
  CRect strip, tabs;
  p.m_attachmentList.GetWindowRect(&strip);
  p.m_tabs.GetWindowRect(&tabs);
  p.ScreenToClient(&strip);
  p.ScreenToClient(&tabs);
  EXPECT_EQ(strip, CRect(0, 70, strip.right, 110));
  EXPECT_EQ(tabs.top, 110);
  p.ShowItem(L"Another body", L"", L"");
  EXPECT_EQ(p.m_bShowAttachments, 0);
  p.m_attachmentList.GetWindowRect(&strip);
  p.m_tabs.GetWindowRect(&tabs);
  p.ScreenToClient(&tabs);
  EXPECT_EQ(strip.Width(), 0);
  EXPECT_EQ(tabs.top, 70);
  // The tabs, "Html" first and shown.
  ASSERT_EQ(p.m_tabs.GetItemCount(), 2);
  EXPECT_EQ(p.m_tabs.GetItem(0)->GetCaption(), L"Html");
  EXPECT_EQ(p.m_tabs.GetItem(1)->GetCaption(), L"Text");
  EXPECT_TRUE(p.m_container.IsWindowVisible());
  // The "Html" tab's container is a dialog in 8-point "MS Sans Serif".
  HFONT font = reinterpret_cast<HFONT>(p.m_container.SendMessage(WM_GETFONT));
  ASSERT_NE(font, nullptr);
  LOGFONTW lf{};
  ASSERT_NE(::GetObjectW(font, sizeof(lf), &lf), 0);
  EXPECT_STREQ(lf.lfFaceName, L"MS Sans Serif");
}

TEST(ItemPreview, MissingBodyFileShowsThisItemsTextNotThePreviousOne) {
  Stage s;
  CItemPreviewPane& p = s.preview;
  p.ShowItem(L"First item's body", L"", L"");
  EXPECT_NE(RichText(p).find(L"First item's body"), std::wstring::npos);
  p.ShowItem(L"Second item's body", L"C:\\no\\such\\body.htm", L"");
  EXPECT_NE(RichText(p).find(L"Second item's body"), std::wstring::npos);
  EXPECT_EQ(RichText(p).find(L"First"), std::wstring::npos);
  // Nothing at all: the text tab explains, the html tab says there is no body.
  p.ShowItem(L"", L"C:\\no\\such\\body.htm", L"");
  EXPECT_EQ(WindowText(p.m_textEdit.GetSafeHwnd()), CItemPreviewPane::kNoPreviewText);
  EXPECT_NE(RichText(p).find(L"Either User Abort preview or no body present"), std::wstring::npos);
  // No body file asked for and no text: the "Html" tab is left empty, the text tab explains.
  p.ShowItem(L"", L"", L"");
  EXPECT_EQ(RichText(p), L"");
  EXPECT_EQ(WindowText(p.m_textEdit.GetSafeHwnd()), CItemPreviewPane::kNoPreviewText);
}

// An item's text in Chinese, Japanese or Korean shows with its own glyphs on both tabs: each
// pair of lines of different characters differs on screen (a face without them draws the same
// boxes for both), between Latin text before and after.
TEST(ItemPreview, CjkTextIsDrawnWithItsGlyphsOnBothTabs) {
  Stage s;
  CItemPreviewPane& p = s.preview;
  const wchar_t* const lines[] = {L"\u6771\u4EAC\u90FD", L"\u4EAC\u90FD\u5E9C", L"\u30A2\u30FC\u30AB\u30A4\u30D6",
                                  L"\u30B4\u30DF\u30D0\u30B3\u30C8", L"\uBC1B\uC740\uD3B8\uC9C0\uD568",
                                  L"\uBCF4\uB0B8\uD3B8\uC9C0\uD568"};
  std::wstring text = L"Dear all,\r\n";
  for (const wchar_t* line : lines) text += std::wstring(line) + L"\r\n";
  text += L"Regards";
  p.ShowItem(text.c_str(), L"", L"");
  EXPECT_NE(RichText(p).find(lines[0]), std::wstring::npos);
  struct Tab {
    HWND window;
    const char* name;
  } tabs[] = {{p.m_textEdit.GetSafeHwnd(), "Text"}, {p.m_container.m_richText.GetSafeHwnd(), "Html"}};
  for (const Tab& tab : tabs) {
    SCOPED_TRACE(tab.name);
    ::SetWindowPos(tab.window, nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect client;
    ::GetClientRect(tab.window, &client);
    uitest::DibCanvas canvas(client.Width(), client.Height());
    canvas.Fill(RGB(255, 255, 255));
    ::SendMessageW(tab.window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
    canvas.SavePng(std::wstring(L"preview_cjk_") + (tab.window == p.m_textEdit.GetSafeHwnd() ? L"text" : L"html"));
    // Where a line of the text starts (line 0 is the greeting), by the control's own reckoning:
    // the edit's and the rich edit's EM_POSFROMCHAR differ in form.
    auto lineTop = [&](size_t line) {
      const WPARAM at = static_cast<WPARAM>(::SendMessageW(tab.window, EM_LINEINDEX, line, 0));
      if (tab.window == p.m_textEdit.GetSafeHwnd()) {
        const LRESULT pos = ::SendMessageW(tab.window, EM_POSFROMCHAR, at, 0);
        return CPoint(static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos)));
      }
      POINTL pos{};
      ::SendMessageW(tab.window, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&pos), static_cast<LPARAM>(at));
      return CPoint(pos.x, pos.y);
    };
    for (size_t i = 0; i < std::size(lines); i += 2) {
      SCOPED_TRACE(i);
      const CPoint a = lineTop(i + 1), b = lineTop(i + 2), next = lineTop(i + 3);
      const int height = b.y - a.y;
      ASSERT_GT(height, 0);
      ASSERT_EQ(next.y - b.y, height);
      ASSERT_LE(next.y, client.bottom) << "the lines are not in view";
      const CRect first(a.x, a.y, client.right, a.y + height), second(b.x, b.y, client.right, b.y + height);
      EXPECT_GT(InkIn(canvas, first, Dark).count, 20) << "the line is not drawn";
      EXPECT_GT(uitest::DifferingInk(canvas, first, second, Dark), 20) << "the lines draw as the same boxes";
    }
  }
}

TEST(ItemPreview, TextInTheRichTextWindowCannotBeSelected) {
  Stage s;
  CItemPreviewPane& p = s.preview;
  p.ShowItem(L"Some text to select, or not", L"", L"");
  HWND rich = p.m_container.m_richText.GetSafeHwnd();
  CRect r;
  ::GetClientRect(rich, &r);
  ::PostMessageW(rich, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(10, 8));
  ::PostMessageW(rich, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 8));
  ::PostMessageW(rich, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(r.right - 40, 8));
  ::PostMessageW(rich, WM_LBUTTONUP, 0, MAKELPARAM(r.right - 40, 8));
  folderstep::PumpAsTheProgram([] { return false; }, 300);
  DWORD from = 0, to = 0;
  ::SendMessageW(rich, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  EXPECT_EQ(from, to);
  EXPECT_NE(::GetFocus(), rich);
}
