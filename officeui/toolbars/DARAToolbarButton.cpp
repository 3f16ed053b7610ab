// The toolbar button's data: construction, images, copying, archives and
// the clipboard, customization and group queries, accessibility.
#include "officeui/toolbars/DARAToolbarButton.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARARegistry.h"
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/frames/DARAOleFrames.h"
#include "officeui/toolbars/DARACommandImageMap.h"
#include "officeui/toolbars/DARAKeyboardManager.h"
#include "officeui/toolbars/DARAMenuStateStore.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARAUserTools.h"

#include <oleacc.h>

// Keeps a button's own state in step with where it is stored or shown: the command image map, an
// archive, the clipboard, another button and the accessibility record. Picture changes pass
// through SetImage, which reads the id, style, kind and lock, so the constructor, loading and
// copying set those first. Clipboard data is the runtime class followed by the Serialize fields,
// and reading it back takes the same two steps. The group queries walk the parent bar's buttons,
// while the control helpers work through GetHwnd, which is null here, so they have an effect only
// where a derived class supplies a window.
IMPLEMENT_SERIAL(CDARAToolbarButton, CObject, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_DYNCREATE(CDARAShowAllButton, CDARAToolbarMenuButton)

namespace {

// The saved-state version from which a button stores its visible flag.
constexpr int kVisibleFlagVersion = 0x60410;

// Saving and loading both ask this, and the answer must be the same for the same data, or whatever
// is read next is misaligned. When it is false, a loaded button keeps the visibility it already
// had.
BOOL StoresVisibleFlag()
{
    // The menu state store's own files always carry every field.
    if (CDARAMenuStateStore::s_bSerializing)
        return TRUE;
    CDARAWorkspaceState* state = DARAGetWorkspaceState();
    return state && state->GetDataVersion() >= kVisibleFlagVersion;
}

// The command's string resource, whole or cut after its first limit
// characters; false when the resource holds no such string.
bool CommandString(UINT id, CString& text, int limit = -1)
{
    const wchar_t* resource = nullptr;
    // With a buffer size of 0, LoadStringW hands back a pointer into the resource itself. That
    // text need not end in a null, so the returned length is the only end mark.
    const int length = ::LoadStringW(AfxGetResourceHandle(), id, reinterpret_cast<LPWSTR>(&resource), 0);
    if (length <= 0 || !resource)
        return false;
    text = CString(resource, limit >= 0 && length > limit ? limit : length);
    return true;
}

// The part of a command's string resource after its index-th newline
// (0: the part before the first), of its first 256 characters; false when
// the string or part is missing.
bool CommandStringPart(UINT id, int index, CString& part)
{
    CString text;
    if (!CommandString(id, text, 256))
        return false;
    // For index 1, "Open a file\nOpen\nMore" becomes "Open\nMore" after one pass, and the cut at
    // the next newline leaves "Open".
    for (int i = 0; i < index; ++i) {
        const int newline = text.Find(L'\n');
        if (newline < 0)
            return false;
        text = text.Mid(newline + 1);
    }
    const int end = text.Find(L'\n');
    part = end < 0 ? text : text.Left(end);
    return true;
}

// Everything after the first newline of a command's string resource (the
// tooltip and whatever follows it); false when there is no newline.
bool CommandStringAfterPrompt(UINT id, CString& rest)
{
    CString text;
    if (!CommandString(id, text))
        return false;
    const int newline = text.Find(L'\n');
    if (newline < 0)
        return false;
    // Later newlines stay in the result: "Open a file\nOpen\nMore" gives "Open\nMore", not just
    // "Open".
    rest = text.Mid(newline + 1);
    return true;
}

}  // namespace

CDARAToolbarButton::CDARAToolbarButton() = default;

// The id, kind and lock come before SetImage, which picks the image field by kind and leaves the
// map alone for id 0 or a locked button. A null caption becomes an empty one.
CDARAToolbarButton::CDARAToolbarButton(UINT uiID, int iImage, LPCTSTR lpszText, BOOL bUserButton, BOOL bLocked)
{
    m_nID = uiID;
    m_bUserButton = bUserButton;
    m_bLocked = bLocked;
    SetImage(iImage);
    m_strText = lpszText ? lpszText : L"";
    if (m_nID != 0 && !m_bLocked) {
        if (GetImage() == -1)
            (m_bUserButton ? m_iUserImage : m_iImage) = GetCommandImageMap().GetImage(m_nID, m_bUserButton);
        else
            GetCommandImageMap().SetImage(m_nID, GetImage(), m_bUserButton);
    }
}

CDARAToolbarButton::~CDARAToolbarButton() = default;

// An index of -1 means "look the picture up by command"; any other index is also written to the
// shared map, so it changes what later lookups for that command find. Locked buttons and id 0
// neither read nor write the map.
void CDARAToolbarButton::SetImage(int iImage)
{
    // Leaving here keeps a separator's width from being registered as a command's picture.
    if (IsSeparator()) {
        m_iImage = iImage;  // a separator's width
        return;
    }
    (m_bUserButton ? m_iUserImage : m_iImage) = iImage;
    if (!m_bLocked && m_nID != 0) {
        // Both kinds are fetched. If the map has no standard image but user image 4, the button
        // turns into a user button and GetImage gives 4; if both exist, the kind stays as it was.
        if (iImage == -1) {
            m_iImage = GetCommandImageMap().GetImage(m_nID, FALSE);
            m_iUserImage = GetCommandImageMap().GetImage(m_nID, TRUE);
            // A command that has only a user image shows it; one with a
            // standard image keeps the kind it was given.
            if (m_iImage < 0 && m_iUserImage >= 0)
                m_bUserButton = TRUE;
            else if (m_iImage >= 0 && m_iUserImage < 0)
                m_bUserButton = FALSE;
        } else {
            GetCommandImageMap().SetImage(m_nID, iImage, m_bUserButton);
        }
    }
    // Without a picture the button must show its caption. This works one way only: a later valid
    // index does not turn m_bImage back on.
    if (GetImage() < 0) {
        m_bImage = FALSE;
        m_bText = TRUE;
    }
}

// The order and the fixed-width types are the stored format, so both halves must change together.
// The lock is not stored; a loaded button uses the one it already has.
void CDARAToolbarButton::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        // Only the index of the current kind is saved; the kind flag stored further on tells which
        // field it returns to.
        ar << static_cast<DWORD>(m_nID) << static_cast<DWORD>(m_nStyle) << static_cast<LONG>(GetImage());
        ar << m_strText;
        ar << static_cast<LONG>(m_bUserButton) << static_cast<LONG>(m_bDragFromCollection)
           << static_cast<LONG>(m_bText) << static_cast<LONG>(m_bImage);
        if (StoresVisibleFlag())
            ar << static_cast<LONG>(m_bVisible);
        return;
    }
    DWORD id = 0, style = 0;
    LONG image = -1, user = 0, fromCollection = 0, text = 0, showImage = 0;
    ar >> id >> style >> image;
    ar >> m_strText;
    ar >> user >> fromCollection >> text >> showImage;
    m_nID = id;
    m_nStyle = style;
    m_bUserButton = user;
    m_bDragFromCollection = fromCollection;
    m_bText = text;
    m_bImage = showImage;
    if (StoresVisibleFlag()) {
        LONG visible = TRUE;
        ar >> visible;
        m_bVisible = visible;
    }
    // This comes last because it needs the id, style and kind just read: with the separator bit
    // set, 8 is a width, not a picture. It may also override the loaded text and image flags when
    // no picture is found.
    SetImage(image);
}

// The parent window and rectangle are not copied, since they belong to the place the source
// occupies.
void CDARAToolbarButton::CopyFrom(const CDARAToolbarButton& src)
{
    m_nID = src.m_nID;
    m_bLocked = src.m_bLocked;
    m_bUserButton = src.m_bUserButton;
    m_nStyle = src.m_nStyle;
    SetImage(src.GetImage());
    m_strText = src.m_strText;
    // The display flags follow SetImage, which may have switched to text, so the source's choice
    // wins.
    m_bText = src.m_bText;
    m_bImage = src.m_bImage;
    m_bWrap = src.m_bWrap;
    m_strTextCustom = src.m_strTextCustom;
    m_bVisible = src.m_bVisible;
    m_dwdItemData = src.m_dwdItemData;
    // A copy starts without this mark even when the source carries it.
    m_bDragFromCollection = FALSE;
}

CLIPFORMAT CDARAToolbarButton::GetClipboardFormat()
{
    static CLIPFORMAT s_format = 0;
    if (s_format == 0) {
        CString name;
        // Format names are shared system-wide, so the handle ties this one to the module's load
        // address: 0x400000 gives "VIVOvadodeButton400000". If registration fails, the format
        // stays 0 and the next call tries again.
        name.Format(L"VIVOvadodeButton%lx", static_cast<unsigned long>(
                                                reinterpret_cast<ULONG_PTR>(AfxGetInstanceHandle())));
        s_format = static_cast<CLIPFORMAT>(::RegisterClipboardFormatW(name));
    }
    return s_format;
}

// TRUE does not prove that data was placed: a button that cannot be saved also returns TRUE,
// leaving the source untouched.
BOOL CDARAToolbarButton::ExportToDataSource(COleDataSource& srcItem)
{
    if (!CanBeSaved())
        return TRUE;
    try {
        CSharedFile file(GMEM_MOVEABLE | GMEM_DDESHARE, 4096);
        {
            // The archive buffers its output, so it must be closed before Detach takes the memory
            // block, or the tail would be lost. The data source then owns the block.
            CArchive ar(&file, CArchive::store, 4096);
            ar.WriteClass(GetRuntimeClass());
            Serialize(ar);
            ar.Close();
        }
        srcItem.CacheGlobalData(GetClipboardFormat(), file.Detach());
        return TRUE;
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
}

CDARAToolbarButton* CDARAToolbarButton::CreateFromOleData(COleDataObject* pDataObject)
{
    if (!pDataObject || !pDataObject->IsDataAvailable(GetClipboardFormat()))
        return nullptr;
    CFile* file = pDataObject->GetFileData(GetClipboardFormat());
    if (!file)
        return nullptr;
    // Declared outside the try block so that the handler can delete a button whose loading failed
    // halfway.
    CDARAToolbarButton* button = nullptr;
    try {
        CArchive ar(file, CArchive::load, 4096);
        // Dropped data may come from anywhere: only button classes are made.
        CRuntimeClass* buttonClass = ar.ReadClass();
        if (!buttonClass || !buttonClass->IsDerivedFrom(RUNTIME_CLASS(CDARAToolbarButton)))
            AfxThrowArchiveException(CArchiveException::badClass);
        button = static_cast<CDARAToolbarButton*>(buttonClass->CreateObject());
        if (!button)
            AfxThrowArchiveException(CArchiveException::badClass);
        button->Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        delete button;
        button = nullptr;
    }
    // GetFileData hands over the file object, so it is freed on both paths, after the archive that
    // used it has gone out of scope.
    delete file;
    return button;
}

// The limits are exclusive: 0xE110 to 0xE11F is refused, while 0xE10F and 0xE120 pass this test.
// Id -1 is 0xFFFFFFFF as a UINT and so falls under the 0xFEFF test.
BOOL CDARAToolbarButton::IsCustomizable() const
{
    const UINT id = m_nID;
    if (id > 0xE10F && id < 0xE120)  // recently used files
        return FALSE;
    if (id > 0xEFFF && id < 0xF1F0)  // system commands
        return FALSE;
    if (id > 0xFEFF)  // the window list, and a sub-menu's id -1
        return FALSE;
    if (id > 0xE20F && id < 0xE220)  // OLE verbs
        return FALSE;
    CDARAUserToolsManager* tools = DARAGetUserToolsManager();
    return !(tools && id == tools->m_uiPlaceholderID);
}

// Null also when the parent is some other kind of window, so callers must test the result.
CDARAToolBar* CDARAToolbarButton::GetToolBar() const
{
    return DYNAMIC_DOWNCAST(CDARAToolBar, m_pWndParent);
}

BOOL CDARAToolbarButton::IsFirstInGroup() const
{
    CDARAToolBar* bar = GetToolBar();
    if (!bar || bar->GetCustomizeButton() == this)
        return FALSE;
    // Tells whether the nearest visible button before the current one ended a group. For A,
    // separator, hidden B, C it goes FALSE after A, TRUE after the separator, is untouched by B,
    // and C gets TRUE.
    BOOL running = TRUE;
    for (int i = 0; i < bar->GetCount(); ++i) {
        CDARAToolbarButton* button = bar->GetButton(i);
        if (button == this)
            return running;
        if (!button->IsVisible())
            continue;
        running = button->m_bWrap || button->IsSeparator() ||
                  const_cast<CDARAToolbarButton*>(button)->GetHwnd() != nullptr;
    }
    return FALSE;
}

// Mirrors IsFirstInGroup from the far end. The wrap mark sits on the button that ends a row, so
// here the button's own mark counts, not its neighbour's.
BOOL CDARAToolbarButton::IsLastInGroup() const
{
    CDARAToolBar* bar = GetToolBar();
    if (!bar || bar->GetCustomizeButton() == this)
        return FALSE;
    BOOL running = TRUE;
    int last = bar->GetCount() - 1;
    // The customize button is taken to be the last one and is stepped over, so the button before
    // it can close a group.
    if (bar->GetCustomizeButton())
        --last;
    for (int i = last; i >= 0; --i) {
        CDARAToolbarButton* button = bar->GetButton(i);
        if (button == this)
            return running || m_bWrap;
        if (!button->IsVisible())
            continue;
        running = button->IsSeparator() || button->GetHwnd() != nullptr;
    }
    return FALSE;
}

void CDARAToolbarButton::RestoreDefaultImage()
{
    // The signed cast refuses id 0 and also -1, the id of a sub-menu.
    if (m_bUserButton || static_cast<int>(m_nID) <= 0)
        return;
    CDARAUserToolsManager* tools = DARAGetUserToolsManager();
    if (tools && tools->FindTool(m_nID))
        return;
    const int image = CDARAToolBar::GetDefaultImage(m_nID);
    if (image >= 0) {
        SetImage(image);
        return;
    }
    // With no default picture the button falls back to text, and an empty caption is filled from
    // the command's string so that there is something to show.
    if (m_bImage) {
        m_bImage = FALSE;
        m_bText = TRUE;
        if (m_strText.IsEmpty()) {
            CString part;
            if (CommandStringAfterPrompt(m_nID, part))
                m_strText = part;
        }
    }
}

// The item's text is replaced only when this button has no caption and the command's string has
// text after its first newline; the result is TRUE either way.
BOOL CDARAToolbarButton::ExportToMenuItem(CDARAToolbarMenuButton& menuItem) const
{
    CString part;
    if (m_strText.IsEmpty() && m_nID != 0 && CommandStringAfterPrompt(m_nID, part))
        menuItem.m_strText = part;
    return TRUE;
}

void CDARAToolbarButton::OnChangeParentWnd(CWnd* pWndParent)
{
    // Cleared first so that a button moved off a bar, or to a null parent, does not keep the old
    // bar's extra margin.
    m_bExtraSize = FALSE;
    m_pWndParent = pWndParent;
    if (CDARAToolBar* bar = DYNAMIC_DOWNCAST(CDARAToolBar, pWndParent)) {
        SetOnGlass(bar->m_bOnGlass);
        m_bExtraSize = bar->AllowsButtonExtraSize();
    }
}

void CDARAToolbarButton::SetOnGlass(BOOL bOnGlass)
{
    m_bOnGlass = bOnGlass;
    // Registering the same name yields the same number for each window that does so, which lets a
    // control recognise the message without a shared constant.
    static const UINT s_message = ::RegisterWindowMessageW(L"VUZU_ONSETCONTROLAERO");
    if (HWND hwnd = GetHwnd())
        ::SendMessageW(hwnd, s_message, static_cast<WPARAM>(bOnGlass), 0);
}

void CDARAToolbarButton::EnableControl(BOOL bEnable)
{
    if (HWND hwnd = GetHwnd())
        ::EnableWindow(hwnd, bEnable);
}

BOOL CDARAToolbarButton::IsControlVisible()
{
    HWND hwnd = GetHwnd();
    // Tests the control's own style bit, not its parents', so a control on a hidden bar still
    // counts as visible.
    return hwnd && (::GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE);
}

BOOL CDARAToolbarButton::OwnsWindow(HWND hwnd)
{
    HWND own = GetHwnd();
    // Descendants count too, such as the edit field inside a combo box. A null handle gives FALSE,
    // which covers HasFocus when the thread has no focused window.
    return own && hwnd && (hwnd == own || ::IsChild(own, hwnd));
}

BOOL CDARAToolbarButton::HasFocus()
{
    return OwnsWindow(::GetFocus());
}

// Without pParent the description and location stay as Clear left them; the shortcut key depends
// on m_pWndParent instead.
BOOL CDARAToolbarButton::FillAccessibilityData(CWnd* pParent, CDARAAccessibilityData& data)
{
    data.Clear();
    data.m_strAccName = m_strText;
    if (data.m_strAccName.IsEmpty() && m_nID != 0 && m_nID != static_cast<UINT>(-1)) {
        CString part;
        if (CommandStringPart(m_nID, 1, part))
            data.m_strAccName = part;
    }
    data.m_strAccName.Remove(L'&');
    data.m_strAccDefAction = L"Press";
    if (pParent) {
        CFrameWnd* frame = pParent->GetParentFrame();
        if (frame && frame->GetSafeHwnd())
            frame->GetMessageString(m_nID, data.m_strDescription);
    }
    // The key from the table of the frame that holds the button, else from
    // that frame's active frame.
    if (CFrameWnd* frame = m_pWndParent ? m_pWndParent->GetParentFrame() : nullptr) {
        if (!CDARAKeyboardManager::FindDefaultAccelerator(m_nID, data.m_strAccKeys, frame, TRUE))
            CDARAKeyboardManager::FindDefaultAccelerator(m_nID, data.m_strAccKeys, frame->GetActiveFrame(), FALSE);
    }
    if (pParent) {
        // Converted in a copy, because m_rect must stay in the parent's client coordinates.
        CRect rect = m_rect;
        pParent->ClientToScreen(&rect);
        data.m_rectAccLocation = rect;
    }
    data.m_nAccRole = ROLE_SYSTEM_PUSHBUTTON;
    data.m_nAccHit = 1;
    int state = STATE_SYSTEM_FOCUSABLE;
    if (m_nStyle & DARA_TBBS_CHECKED)
        state |= STATE_SYSTEM_CHECKED;
    if (m_nStyle & DARA_TBBS_DISABLED)
        state |= STATE_SYSTEM_UNAVAILABLE;
    state |= (m_nStyle & DARA_TBBS_PRESSED) ? STATE_SYSTEM_FOCUSED : STATE_SYSTEM_HOTTRACKED;
    data.m_bAccState = state;
    return TRUE;
}

// The frame does the actual test. A null frame, or one of none of the three classes tried below,
// gives 0.
INT_PTR CDARAToolbarButton::OnToolHitTest(const CWnd* pWnd, TOOLINFOW* pTI)
{
    // The frame that routes popups and tooltips, else the bar's own
    // top-level frame; without a bar, the application's main window.
    CWnd* frame = nullptr;
    if (pWnd) {
        frame = CDARAFrameImpl::GetTopLevelFrameOverride();
        if (!frame || !frame->GetSafeHwnd())
            frame = DARAGlobals().GetTopLevelFrame(const_cast<CWnd*>(pWnd));
    } else {
        frame = AfxGetMainWnd();
    }
    if (auto* mdi = DYNAMIC_DOWNCAST(CDARAMDIFrameWnd, frame))
        return mdi->OnButtonToolHitTest(this, pTI);
    if (auto* sdi = DYNAMIC_DOWNCAST(CDARAFrameWnd, frame))
        return sdi->OnButtonToolHitTest(this, pTI);
    if (auto* inPlace = DYNAMIC_DOWNCAST(CDARAOleIPFrameWnd, frame))
        return inPlace->OnButtonToolHitTest(this, pTI);
    return 0;
}
