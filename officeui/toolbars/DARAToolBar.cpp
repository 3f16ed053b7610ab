// The toolbar: creation, the class-wide state, its button list, command
// updates and the compatibility messages of the common toolbar control.
#include "officeui/toolbars/DARAToolBar.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/frames/DARADockBar.h"
#include "officeui/toolbars/DARACommandImageMap.h"
#include "officeui/toolbars/DARAKeyboardManager.h"
#include "officeui/toolbars/DARAMenuBar.h"
#include "officeui/toolbars/DARAMenuSystemButtons.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAToolbarMenuButton.h"
#include "officeui/toolbars/DARAUserTools.h"

#include "classlib/WndClasses.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNCREATE(CDARABaseToolBar, CDARAControlBar)
IMPLEMENT_SERIAL(CDARAToolBar, CDARABaseToolBar, VERSIONABLE_SCHEMA | 1)

COLORREF CDARAToolBar::s_clrTextHot = (COLORREF)-1;
BOOL CDARAToolBar::s_bCustomizing = FALSE;
BOOL CDARAToolBar::s_bAltDragging = FALSE;
BOOL CDARAToolBar::s_bLargeIcons = FALSE;
BOOL CDARAToolBar::s_bShowTooltips = TRUE;
BOOL CDARAToolBar::s_bShowShortcutKeys = TRUE;
int CDARAToolBar::s_nButtonMarginHorz = 0;
int CDARAToolBar::s_nButtonMarginVert = 0;
CSize CDARAToolBar::s_sizeButton(23, 22);
CSize CDARAToolBar::s_sizeImage(16, 15);
// A cx of -1 means not set; GetMenuImageSize then falls back on s_sizeImage.
CSize CDARAToolBar::s_sizeMenuImage(-1, -1);
BOOL CDARAToolBar::s_bAltDragAllowed = FALSE;
// Does not own the bar. The bar's destructor and the end of customizing clear it.
CDARAToolBar* CDARAToolBar::s_pCustomizeSelBar = nullptr;
// The sizes in force: the base sizes, or these times s_largeRatio while large icons are on.
// SetSizes and SwitchLargeIcons keep the two pairs in step.
CSize CDARAToolBar::s_sizeButtonNow(23, 22);
CSize CDARAToolBar::s_sizeImageNow(16, 15);
CSize CDARAToolBar::s_sizeMenuButton(-1, -1);
double CDARAToolBar::s_largeRatio = 2.0;
BOOL CDARAToolBar::s_bImagesUnscaled = FALSE;
CDARAImageStrip CDARAToolBar::s_images;
CDARAImageStrip CDARAToolBar::s_coldImages;
CDARAImageStrip CDARAToolBar::s_disabledImages;
CDARAImageStrip CDARAToolBar::s_largeImages;
CDARAImageStrip CDARAToolBar::s_largeColdImages;
CDARAImageStrip CDARAToolBar::s_largeDisabledImages;
CDARAImageStrip CDARAToolBar::s_menuImages;
CDARAImageStrip CDARAToolBar::s_disabledMenuImages;
CDARAImageStrip* CDARAToolBar::s_pUserImages = nullptr;
// Command id to image index in the shared strips. Private bars neither number their images here
// nor overwrite an entry.
std::unordered_map<UINT, int> CDARAToolBar::s_commandImages;
std::vector<UINT> CDARAToolBar::s_barredCommands;

namespace {

// Toolbar resource layout: version, image width and height, item count,
// then one command id per item (0 a separator).
const LPCWSTR kToolbarResourceType = MAKEINTRESOURCEW(241);

// CharUpperW works in place on a terminated string, so the character passes through a two-element
// buffer. The result is the key of the mnemonic map, which ProcessMnemonicKey looks up with an
// upper-case character too.
wchar_t UpperChar(wchar_t c)
{
    wchar_t text[2] = {c, 0};
    ::CharUpperW(text);
    return text[0];
}

}  // namespace

void CDARABaseToolBar::GetMinSize(CSize& size) const
{
    // Without a top or bottom alignment bit the bar counts as upright.
    const BOOL horizontal = (m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
    size = horizontal ? CSize(40, 16) : CSize(16, 40);
}

void CDARABaseToolBar::OnAfterStretch(int /*nStretchSize*/)
{
    CRect client, virtualRect;
    GetClientRect(&client);
    GetVirtualRect(virtualRect);
    // Only the width is compared; a change of height alone repaints nothing here.
    if (client.Width() != virtualRect.Width())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

CDARAToolBar::CDARAToolBar()
{
    m_dwStyle = CBRS_ALIGN_TOP;
}

CDARAToolBar::~CDARAToolBar()
{
    // A bar destroyed with its window still up never sees its WM_DESTROY
    // here: leave the list of toolbars now.
    CObList& bars = GetAllToolbars();
    if (POSITION pos = bars.Find(this))
        bars.RemoveAt(pos);
    // The statics hold plain pointers, so a bar that is going away must take itself out of them.
    if (s_pHookBar == this)
        s_pHookBar = nullptr;
    if (s_pCustomizeSelBar == this)
        s_pCustomizeSelBar = nullptr;
    // Buttons first: those hosting controls destroy them while the bar lives.
    DeleteList(m_resourceButtons);
    DeleteList(m_resetStateButtons);
    RemoveAllButtons();
    if (GetSafeHwnd())
        DestroyWindow();
}

void CDARAToolBar::DeleteList(CObList& list)
{
    // Each object leaves the list before it is deleted, so the list holds no dead pointer while a
    // destructor runs.
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

CObList& CDARAToolBar::GetAllToolbars()
{
    // Made on the first call, so a bar built during static initialization of another source file
    // still finds a working list.
    static CObList s_toolbars;
    return s_toolbars;
}

COLORREF CDARAToolBar::GetHotTextColor()
{
    return s_clrTextHot == (COLORREF)-1 ? DARAGlobals().m_clrButtonText : s_clrTextHot;
}

BOOL CDARAToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateEx(pParentWnd, 0x0800 /* flat */, dwStyle, CRect(1, 1, 1, 1), nID);
}

BOOL CDARAToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect rcBorders, UINT nID)
{
    dwStyle |= CBRS_GRIPPER;
    // At least one pixel of border stays on the left and at the top, whatever the caller asks for.
    // The parentheses around std::max keep the max macro of the Windows headers from expanding.
    rcBorders.left = (std::max)(rcBorders.left, 1L);
    rcBorders.top = (std::max)(rcBorders.top, 1L);
    SetBorders(&rcBorders);
    // The bar's own style keeps the low sixteen bits and bit 22; the rest belongs to the window
    // style built below.
    m_dwStyle = dwStyle & 0x0040FFFF;
    if (nID == 0xE800)
        m_dwStyle |= 0x0008;  // hide in place
    // The mask takes the upper sixteen bits without bit 22, so the upper bits the caller gave
    // reach the window while that one stays with the bar.
    const DWORD windowStyle = ((dwStyle & 0xFFBF0000) | dwCtrlStyle | 0x004C) & ~0x0002u;
    // Kept aside and put back after the base class has created the window, so whatever that call
    // stores in m_dwStyle does not last.
    const DWORD barStyle = m_dwStyle;
    // The bar's tooltips and rebar bands are common controls.
    AfxDeferRegisterClass(AFX_WNDCOMMCTLS_REG);
    const CString windowClass = DARAGlobals().RegisterWindowClass(L"DARAToolBar");
    // A toolbar floats and its user may hide it (its floating frame's close
    // button, the toolbars page); it neither auto-hides nor resizes as a pane.
    if (!CDARAControlBar::CreateEx(0, windowClass, windowStyle, CRect(0, 0, 0, 0), pParentWnd, nID,
                                   DARA_CBRS_FLOAT | DARA_CBRS_CLOSE))
        return FALSE;
    m_dwStyle = barStyle;
    return TRUE;
}

BOOL CDARAToolBar::LoadToolBar(UINT uiResID, UINT uiColdResID, UINT uiMenuResID, BOOL bPrivate,
                               UINT uiDisabledResID, UINT uiMenuDisabledResID, UINT uiHotResID)
{
    // The ids travel by name because the argument orders differ: here the hot bitmap comes last
    // and may be 0, which LoadToolBarFromIds replaces by uiResID.
    CDARAToolBarImageIds ids;
    ids.m_uiColdResID = uiColdResID;
    ids.m_uiMenuResID = uiMenuResID;
    ids.m_uiDisabledResID = uiDisabledResID;
    ids.m_uiMenuDisabledResID = uiMenuDisabledResID;
    ids.m_uiHotResID = uiHotResID;
    return LoadToolBarFromIds(uiResID, ids, bPrivate);
}

BOOL CDARAToolBar::LoadImages(UINT uiResID, UINT uiColdResID, UINT uiMenuResID, BOOL bPrivate, UINT uiDisabledResID,
                              UINT uiMenuDisabledResID)
{
    CDARAToolBarImageIds ids;
    // Here the first id is the hot bitmap itself, and LoadImagesFromIds fails when it is 0.
    ids.m_uiHotResID = uiResID;
    ids.m_uiColdResID = uiColdResID;
    ids.m_uiMenuResID = uiMenuResID;
    ids.m_uiDisabledResID = uiDisabledResID;
    ids.m_uiMenuDisabledResID = uiMenuDisabledResID;
    return LoadImagesFromIds(ids, bPrivate);
}

namespace {

// A strip that has no images yet takes the size its bitmap is cut at.
BOOL LoadStrip(CDARAImageStrip& strip, UINT uiResID, CSize sizeImage, BOOL bAdd)
{
    // An id of 0 means the caller has no such set. That counts as success, so that missing
    // optional sets do not end the load.
    if (uiResID == 0)
        return TRUE;
    if (strip.GetCount() == 0)
        strip.SetImageSize(sizeImage);
    return strip.Load(uiResID, nullptr, bAdd);
}

}  // namespace

BOOL CDARAToolBar::LoadImagesFromIds(const CDARAToolBarImageIds& ids, BOOL bPrivate)
{
    // Set before the check below, so the bar takes on the new mode even when the load then fails.
    m_bPrivate = bPrivate;
    if (ids.m_uiHotResID == 0)
        return FALSE;
    struct Set {
        CDARAImageStrip& strip;
        UINT id;
        BOOL large;
    };
    // Each set in turn at its size; the first that fails ends the load.
    auto load = [](std::initializer_list<Set> sets, CSize image, BOOL bAdd) {
        // With the ratio 2.0, images of 16 by 15 give large ones of 32 by 30.
        const CSize large = ScaleSize(image, s_largeRatio);
        for (const Set& set : sets) {
            if (!LoadStrip(set.strip, set.id, set.large ? large : image, bAdd))
                return FALSE;
        }
        return TRUE;
    };
    // A private bar replaces the contents of its own strips (bAdd is FALSE) and cuts them at
    // m_sizeOwnImage, so SetOwnSizes has to run first, as LoadToolBarFromIds does.
    if (bPrivate) {
        return load({{m_ownImages, ids.m_uiHotResID, FALSE},
                     {m_ownColdImages, ids.m_uiColdResID, FALSE},
                     {m_ownDisabledImages, ids.m_uiDisabledResID, FALSE},
                     {m_ownLargeImages, ids.m_uiLargeHotResID, TRUE},
                     {m_ownLargeColdImages, ids.m_uiLargeColdResID, TRUE},
                     {m_ownLargeDisabledImages, ids.m_uiLargeDisabledResID, TRUE},
                     {m_ownMenuImages, ids.m_uiMenuResID, FALSE},
                     {m_ownDisabledMenuImages, ids.m_uiMenuDisabledResID, FALSE}},
                    m_sizeOwnImage, FALSE);
    }
    // The shared strip's cut: what SetSizes or the toolbar resource gave it.
    const CSize shared = s_images.GetImageSize();
    // The hot strip goes first and apart from the others: the bar's first image index is looked up
    // in it, and without it the load fails.
    if (!LoadStrip(s_images, ids.m_uiHotResID, shared, TRUE))
        return FALSE;
    // A bitmap another bar loaded before is shared, not added again.
    m_nFirstImage = s_images.GetFirstImageOfResource(ids.m_uiHotResID);
    // The other shared strips are added to, not replaced, since other bars draw from them too.
    return load({{s_coldImages, ids.m_uiColdResID, FALSE},
                 {s_menuImages, ids.m_uiMenuResID, FALSE},
                 {s_disabledImages, ids.m_uiDisabledResID, FALSE},
                 {s_disabledMenuImages, ids.m_uiMenuDisabledResID, FALSE},
                 {s_largeImages, ids.m_uiLargeHotResID, TRUE},
                 {s_largeColdImages, ids.m_uiLargeColdResID, TRUE},
                 {s_largeDisabledImages, ids.m_uiLargeDisabledResID, TRUE}},
                shared, TRUE);
}

// Reads the toolbar resource, checks its length, derives the button size, loads the images and
// builds the buttons. A later call on a bar that already has a resource id skips the image load
// and only numbers and builds the buttons again.
BOOL CDARAToolBar::LoadToolBarFromIds(UINT uiResID, const CDARAToolBarImageIds& idsGiven, BOOL bPrivate)
{
    HINSTANCE instance = AfxGetResourceHandle();
    HRSRC found = ::FindResourceW(instance, MAKEINTRESOURCEW(uiResID), kToolbarResourceType);
    HGLOBAL loaded = found ? ::LoadResource(instance, found) : nullptr;
    const WORD* data = loaded ? static_cast<const WORD*>(::LockResource(loaded)) : nullptr;
    const DWORD bytes = found ? ::SizeofResource(instance, found) : 0;
    // Eight bytes are the four WORDs of the header; fewer and data[3] could not be read.
    if (!data || bytes < 8)
        return FALSE;
    const int count = data[3];
    // The header plus two bytes for each item: a count of 10 needs 28 bytes.
    if (bytes < 8u + 2u * static_cast<DWORD>(count))
        return FALSE;  // a resource shorter than its own count
    const CSize image(data[1], data[2]);
    // Three pixels on each side of the image: 16 by 15 gives a button of 22 by 21. A scale of 1.5
    // below then makes it 33 by 32.
    CSize button(image.cx + 6, image.cy + 6);
    const BOOL unscaled = bPrivate ? m_bOwnImagesUnscaled : s_bImagesUnscaled;
    CDARAGlobals& g = DARAGlobals();
    if (!unscaled && g.m_bScaleImages && g.m_dblScale != 1.0)
        button = ScaleSize(button, g.m_dblScale);
    if (bPrivate)
        SetOwnSizes(button, image, FALSE);
    CDARAToolBarImageIds ids = idsGiven;
    if (ids.m_uiHotResID == 0)
        ids.m_uiHotResID = uiResID;
    // Images are loaded once per bar. Doing it on each call would work through the same bitmaps
    // again.
    if (m_nResourceId == 0) {
        if (!bPrivate && s_images.GetCount() == 0)
            s_images.SetImageSize(image);  // the first bitmap sets the cut of the shared strip
        if (!LoadImagesFromIds(ids, bPrivate))
            return FALSE;
    }
    // Widened from the WORDs of the resource, since SetButtons takes an array of UINT.
    std::vector<UINT> commands(data + 4, data + 4 + count);
    if (!bPrivate) {
        int next = m_nFirstImage;
        // Separators have no image and use up no index: with m_nFirstImage 40, the items 100, 0,
        // 101 give 100 the image 40 and 101 the image 41.
        for (UINT id : commands) {
            if (id != 0)
                s_commandImages[id] = next++;
        }
    }
    // Must be set before SetButtons, which sends this id to the owner with the reset message. On
    // failure it goes back to 0, so a later attempt loads the images again.
    m_nResourceId = uiResID;
    if (!SetButtons(commands.data(), count, TRUE)) {
        m_nResourceId = 0;
        return FALSE;
    }
    return TRUE;
}

void CDARAToolBar::RestoreDefaultImages()
{
    // The default images come from the shared strips, which a private bar does not number its
    // buttons by.
    if (m_bPrivate)
        return;
    for (int i = 0; i < GetCount(); ++i)
        GetButton(i)->RestoreDefaultImage();
    if (IsFloating())
        AdjustLayout();
}

// Replaces the whole button list. With bRemapImages the images are numbered on from m_nFirstImage;
// without it each command takes the image already registered for it. The customize button survives
// as a copy, and once there is a window the owner gets the chance to change the result.
BOOL CDARAToolBar::SetButtons(const UINT* lpIDArray, int nIDCount, BOOL bRemapImages)
{
    // Copied before RemoveAllButtons, which deletes the original with the other buttons. The
    // runtime class keeps a derived type.
    CDARACustomizeButton* chevron = nullptr;
    if (m_pChevron) {
        chevron = static_cast<CDARACustomizeButton*>(m_pChevron->GetRuntimeClass()->CreateObject());
        chevron->CopyFrom(*m_pChevron);
    }
    RemoveAllButtons();
    DeleteList(m_resourceButtons);
    int image = m_nFirstImage;
    // A null array leaves the bar empty, apart from the customize button.
    for (int i = 0; i < nIDCount && lpIDArray; ++i) {
        const UINT id = lpIDArray[i];
        // m_resourceButtons records the list as given, including items that the insertion below
        // turns down, such as a leading separator or a barred command.
        auto* original = new CDARAToolbarButton;
        original->m_nID = id;
        if (id == 0)
            original->m_nStyle = DARA_TBBS_SEPARATOR;
        m_resourceButtons.AddTail(original);
        if (id == 0) {
            InsertSeparator();
            continue;
        }
        if (bRemapImages) {
            CDARAToolbarButton proto(id, image, nullptr, FALSE, FALSE);
            // The image index of a private bar refers to its own strips, not to the shared ones,
            // so the button is marked.
            proto.m_bLocked = m_bPrivate;
            if (InsertButton(proto) >= 0 && !m_bPrivate)
                s_commandImages[id] = image;
            // Counts on even when the button was turned down, because its image still takes up a
            // place in the bitmap. Otherwise all later buttons would show their neighbour's image.
            ++image;
        } else {
            auto it = s_commandImages.find(id);
            // A command without a registered image gets no button here.
            if (it != s_commandImages.end()) {
                CDARAToolbarButton proto(id, it->second, nullptr, FALSE, FALSE);
                proto.m_bLocked = m_bPrivate;
                InsertButton(proto);
            }
        }
    }
    // Added straight to the tail: m_pChevron must stay the last button, since InsertButton and
    // ShowCustomizeButton count on it.
    if (chevron) {
        m_buttons.AddTail(chevron);
        chevron->OnChangeParentWnd(this);
        m_pChevron = chevron;
    }
    // Before the window exists there is nobody to tell, and no reset state is recorded.
    if (GetSafeHwnd()) {
        OnAfterResetButtons();
        // The same string gives the same message number throughout the session, so registering it
        // once is enough. The message is sent, not posted: the owner has finished with the buttons
        // before they are copied below.
        static const UINT s_reset = ::RegisterWindowMessageW(L"VIVOVADODE_RESETTOOLBAR");
        if (CWnd* owner = GetOwnerOrParent())
            owner->SendMessage(s_reset, m_nResourceId, 0);
        // What the owner made of the reset is the state a later reset
        // goes back to.
        DeleteList(m_resetStateButtons);
        // Copies, because the bar deletes its live buttons at the next rebuild.
        for (int i = 0; i < GetCount(); ++i) {
            if (CDARAToolbarButton* copy = CopyButton(*GetButton(i)))
                m_resetStateButtons.AddTail(copy);
        }
    }
    // Last, since the owner may have changed buttons or texts while it handled the message.
    RebuildMnemonicMap();
    return TRUE;
}

// Walks the list from its head, so the cost grows with the index. The button still belongs to the
// bar; an index outside the list gives null.
CDARAToolbarButton* CDARAToolBar::GetButton(int iIndex) const
{
    if (iIndex < 0 || iIndex >= GetCount())
        return nullptr;
    POSITION pos = m_buttons.FindIndex(iIndex);
    return pos ? static_cast<CDARAToolbarButton*>(m_buttons.GetAt(pos)) : nullptr;
}

int CDARAToolBar::CommandToIndex(UINT nIDFind, int iIndexFirst) const
{
    // A negative start means the beginning. To find the next button of the same command, pass the
    // last hit plus one.
    for (int i = (std::max)(iIndexFirst, 0); i < GetCount(); ++i) {
        if (GetButton(i)->m_nID == nIDFind)
            return i;
    }
    return -1;
}

int CDARAToolBar::ButtonToIndex(const CDARAToolbarButton* pButton) const
{
    int i = 0;
    for (POSITION pos = m_buttons.GetHeadPosition(); pos; ++i) {
        if (m_buttons.GetNext(pos) == pButton)
            return i;
    }
    return -1;
}

UINT CDARAToolBar::GetItemID(int nIndex) const
{
    CDARAToolbarButton* button = GetButton(nIndex);
    return button ? button->m_nID : 0;
}

void CDARAToolBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    CDARAToolbarButton* button = GetButton(nIndex);
    *lpRect = button ? static_cast<RECT>(button->m_rect) : RECT{0, 0, 0, 0};
}

UINT CDARAToolBar::GetButtonStyle(int nIndex) const
{
    CDARAToolbarButton* button = GetButton(nIndex);
    return button ? button->m_nStyle : 0;
}

void CDARAToolBar::SetButtonStyle(int nIndex, UINT nStyle)
{
    CDARAToolbarButton* button = GetButton(nIndex);
    // Command updates set the same style over and over; stopping here avoids a repaint each time.
    if (!button || button->m_nStyle == nStyle)
        return;
    // A disabled button cannot stay pressed.
    if (nStyle & DARA_TBBS_DISABLED)
        nStyle &= ~DARA_TBBS_PRESSED;
    const UINT old = button->m_nStyle;
    button->SetStyle(nStyle);
    // A button that was pressed and stays pressed is not repainted for its other style bits.
    if (!((old & DARA_TBBS_PRESSED) && (nStyle & DARA_TBBS_PRESSED)))
        InvalidateButton(nIndex);
}

CString CDARAToolBar::GetButtonText(int nIndex) const
{
    CDARAToolbarButton* button = GetButton(nIndex);
    return button ? button->m_strText : CString();
}

BOOL CDARAToolBar::SetButtonText(int nIndex, LPCTSTR lpszText)
{
    CDARAToolbarButton* button = GetButton(nIndex);
    if (!button)
        return FALSE;
    button->m_strText = lpszText ? lpszText : L"";
    // The new text may have its & before another letter, or none. The button is neither measured
    // nor repainted here.
    RebuildMnemonicMap();
    return TRUE;
}

// Marks the button's area for repainting and returns the button, also when the bar has no window
// yet. An index such as -1 is harmless, so callers pass the hot or selected index without checking
// that there is one.
CDARAToolbarButton* CDARAToolBar::InvalidateButton(int nIndex)
{
    CDARAToolbarButton* button = GetButton(nIndex);
    if (!button || !GetSafeHwnd())
        return button;
    // A derived bar may redraw more of a button than the button itself asks.
    CRect rect = GetItemRedrawRect(nIndex);
    if (button == m_pChevron) {
        rect.right += 10;
        rect.bottom += 10;
        // A look that runs the button's area on through the border to the
        // bar's end redraws that part with the frame.
        if (m_pChevron->m_sizeExtra != CSize(0, 0)) {
            rect.InflateRect(m_pChevron->m_sizeExtra);
            // RDW_FRAME adds the border, which lies outside the client area and which
            // InvalidateRect would leave as it was.
            RedrawWindow(&rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
            return button;
        }
    }
    InvalidateRect(&rect, TRUE);
    return button;
}

// Puts the button itself into the list. From then on the bar owns it; when -1 comes back, the
// caller still does and has to delete it.
int CDARAToolBar::InsertButton(CDARAToolbarButton* pButton, int iInsertAt)
{
    if (!pButton)
        return -1;
    if (IsCommandBarred(pButton->m_nID))
        return -1;
    const int count = GetCount();
    if (iInsertAt < -1 || iInsertAt > count)
        return -1;
    int index;
    // -1 and the count both mean the end, but the customize button stays last. With five buttons
    // of which the last is the customize button, the new one gets index 4; without a customize
    // button it would get 5.
    if (iInsertAt == -1 || iInsertAt == count) {
        if (m_pChevron) {
            index = count - 1;
            m_buttons.InsertBefore(m_buttons.FindIndex(index), pButton);
        } else {
            index = count;
            m_buttons.AddTail(pButton);
        }
    } else {
        index = iInsertAt;
        m_buttons.InsertBefore(m_buttons.FindIndex(index), pButton);
    }
    // Told only once it is in the list, so a button that looks itself up in its new bar finds
    // itself.
    pButton->OnChangeParentWnd(this);
    return index;
}

CDARAToolbarButton* CDARAToolBar::CopyButton(const CDARAToolbarButton& button)
{
    // Created through the runtime class, so that a menu button or a control button keeps its own
    // type when the caller only has the base class. The caller owns the copy.
    auto* copy = static_cast<CDARAToolbarButton*>(button.GetRuntimeClass()->CreateObject());
    if (copy)
        copy->CopyFrom(button);
    return copy;
}

int CDARAToolBar::InsertButton(const CDARAToolbarButton& button, int iInsertAt)
{
    CDARAToolbarButton* copy = CopyButton(button);
    if (!copy)
        return -1;
    const int index = InsertButton(copy, iInsertAt);
    // The pointer overload did not take the copy over, so it is deleted here.
    if (index < 0)
        delete copy;
    return index;
}

int CDARAToolBar::InsertSeparator(int iInsertAt)
{
    // A separator has nothing to part at the front of the bar, so it is refused there and in an
    // empty bar.
    if (GetCount() == 0 || iInsertAt == 0)
        return -1;
    auto* separator = new CDARAToolbarButton;
    separator->m_nStyle = DARA_TBBS_SEPARATOR;
    const int index = InsertButton(separator, iInsertAt);
    if (index < 0)
        delete separator;
    return index;
}

BOOL CDARAToolBar::RemoveButton(int iIndex)
{
    CDARAToolbarButton* button = GetButton(iIndex);
    // The customize button goes only through ShowCustomizeButton or with the whole list; deleting
    // it here would leave m_pChevron dangling.
    if (!button || (m_pChevron && button == m_pChevron))
        return FALSE;
    m_buttons.RemoveAt(m_buttons.FindIndex(iIndex));
    button->OnChangeParentWnd(nullptr);
    delete button;
    // The indices must go on naming the same buttons. After button 3 is removed, an index of 3
    // becomes -1, 5 becomes 4 and 2 stays.
    for (int* index : {&m_nPressedIndex, &m_nHotIndex, &m_nCustomizeSelIndex, &m_nKeyboardIndex}) {
        if (*index == iIndex)
            *index = -1;
        else if (*index > iIndex)
            --*index;
    }
    // No trailing separators.
    int last = GetCount() - 1 - (m_pChevron ? 1 : 0);
    // The customize button is left out of the count, so a separator just before it is trailing
    // too. The loop stops at index 0.
    while (last > 0 && GetButton(last)->IsSeparator()) {
        CDARAToolbarButton* separator = GetButton(last);
        m_buttons.RemoveAt(m_buttons.FindIndex(last));
        delete separator;
        --last;
    }
    // No doubled separators where the button stood.
    if (iIndex > 0 && iIndex < GetCount() && GetButton(iIndex)->IsSeparator() &&
        GetButton(iIndex - 1)->IsSeparator())
        RemoveButton(iIndex);
    // The map holds plain button pointers, and one of them may be the button just deleted.
    RebuildMnemonicMap();
    return TRUE;
}

void CDARAToolBar::RemoveAllButtons()
{
    // Cleared before the first deletion, so a button that calls back into the bar while it is
    // being detached meets no index of a button already gone.
    m_nPressedIndex = m_nHotIndex = m_nCustomizeSelIndex = m_nKeyboardIndex = -1;
    while (!m_buttons.IsEmpty()) {
        auto* button = static_cast<CDARAToolbarButton*>(m_buttons.RemoveHead());
        button->OnChangeParentWnd(nullptr);
        delete button;
    }
    // The customize button was in the list and has been deleted with it; the mnemonic map pointed
    // at the same buttons.
    m_pChevron = nullptr;
    m_mnemonics.clear();
}

void CDARAToolBar::ShowCustomizeButton(BOOL bShow, UINT uiCustomizeCmd, LPCTSTR lpszText, BOOL bAddRemove)
{
    // Three cases: an existing customize button gets the new command and text, a missing one is
    // made and added at the end, and bShow FALSE takes it away.
    if (bShow && m_pChevron) {
        m_pChevron->m_uiCustomizeCmdId = uiCustomizeCmd;
        m_pChevron->m_strCustomizeText = lpszText ? lpszText : L"";
    } else if (bShow) {
        auto* chevron = NewCustomizeButton(uiCustomizeCmd, lpszText ? lpszText : L"");
        m_buttons.AddTail(chevron);
        chevron->OnChangeParentWnd(this);
        m_pChevron = chevron;
        m_bChevronAddRemove = bAddRemove;
    } else if (m_pChevron) {
        // Relies on the customize button being the last one in the list.
        m_buttons.RemoveTail();
        delete m_pChevron;
        m_pChevron = nullptr;
    }
    // The button changes the bar's length.
    if (GetSafeHwnd())
        UpdateVirtualRect();
}

void CDARAToolBar::RebuildMnemonicMap()
{
    // Built anew rather than patched, since it holds plain pointers into the button list. It has
    // to be called after each change to the buttons, their texts or m_bText.
    m_mnemonics.clear();
    for (int i = 0; i < GetCount(); ++i) {
        CDARAToolbarButton* button = GetButton(i);
        if (button->IsSeparator() || !button->m_bText)
            continue;
        // The character after the first & is the key: &File gives F. An & at the very end counts
        // for nothing, and of two buttons with the same letter the later one wins.
        const int amp = button->m_strText.Find(L'&');
        if (amp >= 0 && amp + 1 < button->m_strText.GetLength())
            m_mnemonics[UpperChar(button->m_strText[amp + 1])] = button;
    }
}

BOOL CDARAToolBar::ProcessMnemonicKey(UINT nKey)
{
    // Only a key that types a character can be a mnemonic (Alt+F1 is no 'p').
    if (!CDARAKeyboardManager::IsKeyPrintable(nKey))
        return FALSE;
    // The keys of the map are upper case, so the typed key is brought to upper case too.
    auto it = m_mnemonics.find(static_cast<wchar_t>(CDARAKeyboardManager::TranslateCharToUpper(nKey)));
    if (it == m_mnemonics.end())
        return FALSE;
    CDARAToolbarButton* button = it->second;
    // A menu opened from the keyboard comes up at once; the system setting
    // is kept as what it was read as.
    const int animation = CDARAPopupMenu::GetAnimationType(TRUE);
    CDARAPopupMenu::SetAnimationType(DARA_ANIMATION_NONE);
    // A button with a menu opens it and sends no command; only when nothing dropped down is the
    // button's own command carried out.
    const BOOL dropped = DropDownMenu(button);
    CDARAPopupMenu::SetAnimationType(animation);
    if (dropped)
        return TRUE;
    const UINT id = button->m_nID;
    // Neither id names a command, so the key is reported as not handled.
    if (id == 0 || id == static_cast<UINT>(-1))
        return FALSE;
    CDARAKeyboardManager::SetMenusEnteredByKeyboard(TRUE);
    AddCommandUsage(id);
    // Posted, so the command runs after the key message has been dealt with and not inside it.
    if (CWnd* owner = GetOwnerOrParent())
        owner->PostMessage(WM_COMMAND, id, 0);
    return TRUE;
}

CWnd* CDARAToolBar::GetOwnerOrParent() const
{
    CWnd* owner = GetOwner();
    return owner ? owner : GetParent();
}

CWnd* CDARAToolBar::GetCommandTarget() const
{
    CWnd* candidate = GetOwnerOrParent();
    // With m_bCommandsToFrame set, an owner that is no frame window is passed over and the
    // top-level frame gets the commands.
    if (candidate && (!m_bCommandsToFrame || candidate->IsKindOf(RUNTIME_CLASS(CFrameWnd))))
        return candidate;
    return DARAGlobals().GetTopLevelFrame(const_cast<CDARAToolBar*>(this));
}

namespace {

// The command-update object of a toolbar: its index walks the buttons.
class CToolBarButtonCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        // Records that a handler decided the state itself, so that the update does not go on to
        // disable the button for having no handler.
        m_bEnableChanged = TRUE;
        auto* bar = static_cast<CDARAToolBar*>(m_pOther);
        UINT style = bar->GetButtonStyle(m_nIndex);
        style = bOn ? (style & ~DARA_TBBS_DISABLED) : (style | DARA_TBBS_DISABLED);
        bar->SetButtonStyle(m_nIndex, style);
    }
    void SetCheck(int nCheck) override
    {
        // Values above 2 count as checked; 1 is checked, 2 indeterminate and 0 neither.
        if (nCheck > 2)
            nCheck = 1;
        auto* bar = static_cast<CDARAToolBar*>(m_pOther);
        UINT style = bar->GetButtonStyle(m_nIndex) & ~(DARA_TBBS_CHECKED | DARA_TBBS_INDETERMINATE);
        // Set even for an unchecked button: the first SetCheck turns a plain button into a check
        // button.
        style |= TBSTYLE_CHECK;
        if (nCheck == 1)
            style |= DARA_TBBS_CHECKED;
        else if (nCheck == 2)
            style |= DARA_TBBS_INDETERMINATE;
        bar->SetButtonStyle(m_nIndex, style);
    }
    void SetRadio(BOOL bOn) override
    {
        SetCheck(bOn ? 1 : 0);
        if (CDARAToolbarButton* button = static_cast<CDARAToolBar*>(m_pOther)->GetButton(m_nIndex))
            button->OnSetRadio();
    }
    void SetText(LPCWSTR lpszText) override
    {
        auto* bar = static_cast<CDARAToolBar*>(m_pOther);
        CDARAToolbarButton* button = bar->GetButton(m_nIndex);
        if (!button)
            return;
        CString text = lpszText ? lpszText : L"";
        // The part after a tab is the shortcut and takes no part in the comparison: Save with a
        // shortcut behind it equals plain Save.
        if (text.Find(L'\t') >= 0)
            text = text.Left(text.Find(L'\t'));
        CString current = button->m_strText;
        if (current.Find(L'\t') >= 0)
            current = current.Left(current.Find(L'\t'));
        // Updates come often, and laying the bar out each time would be costly, so only a real
        // change of text does it.
        if (text != current) {
            button->m_strText = text;
            bar->AdjustLayout();
        }
    }
};

}  // namespace

void CDARAToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    UpdateButtonsFrom(pTarget, bDisableIfNoHndler);
}

void CDARAToolBar::SetOwnSizes(CSize sizeButton, CSize sizeImage, BOOL bUnscaled)
{
    m_bOwnSizes = TRUE;
    m_sizeOwnButton = m_sizeOwnButtonNow = sizeButton;
    m_sizeOwnImage = m_sizeOwnImageNow = sizeImage;
    m_bOwnImagesUnscaled = bUnscaled;
    // The menu strips belong to this group: their images have the normal size and no large
    // version.
    for (CDARAImageStrip* strip :
         {&m_ownImages, &m_ownColdImages, &m_ownDisabledImages, &m_ownMenuImages, &m_ownDisabledMenuImages})
        strip->SetImageSize(sizeImage);
    const CSize large = ScaleSize(sizeImage, s_largeRatio);
    for (CDARAImageStrip* strip : {&m_ownLargeImages, &m_ownLargeColdImages, &m_ownLargeDisabledImages})
        strip->SetImageSize(large);
    // The base sizes stay as given; only the current ones grow, so SwitchLargeIcons can always
    // start again from the base.
    if (s_bLargeIcons) {
        m_sizeOwnButtonNow = ScaleSize(sizeButton, s_largeRatio);
        m_sizeOwnImageNow = large;
    }
}

void CDARAToolBar::SetLockedSizes(CSize sizeButton, CSize sizeImage)
{
    SetOwnSizes(sizeButton, sizeImage, FALSE);
    m_bFollowsLargeIcons = FALSE;
}

BOOL CDARAToolBar::LoadLockedImages(UINT uiResID)
{
    // Emptied first, so that the new cut applies to a strip without images and the bitmap replaces
    // the old one.
    m_ownImages.Clear();
    m_ownImages.SetImageSize(HasLockedSizes() ? m_sizeOwnImage : s_sizeImage);
    return m_ownImages.Load(uiResID, nullptr, FALSE);
}

void CDARAToolBar::UpdateButtonsFrom(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    CToolBarButtonCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    CDARAUserToolsManager* tools = DARAGetUserToolsManager();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        CDARAToolbarButton* button = GetButton(static_cast<int>(state.m_nIndex));
        // The count was taken at the start. A handler may have removed buttons since, and then the
        // walk ends early.
        if (!button)
            return;
        const UINT id = button->m_nID;
        // Tools have no handlers: from the first tool on nothing is disabled for that.
        if (tools && tools->IsUserToolCmd(id))
            bDisableIfNoHndler = FALSE;
        // Buttons with these ids keep the state they have; no handler is asked about them.
        if (button->IsSeparator() || id == 0 || (id >= 0xF000 && id < 0xF1F0) || id >= 0xFF00)
            continue;
        state.m_nID = id;
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
    // Controls hosted in the bar are updated as in a dialog. Those without a handler are disabled
    // only if the caller and the bar both want it.
    UpdateDialogControls(pTarget, bDisableIfNoHndler && m_bDisableUnhandled);
}

// The same update for one button, sent to the bar's own command target. A button without a handler
// is disabled only when that target is a frame with m_bAutoMenuEnable set and the command is no
// user tool.
void CDARAToolBar::UpdateButton(int nIndex)
{
    CDARAToolbarButton* button = GetButton(nIndex);
    CWnd* target = GetCommandTarget();
    if (!button || !target)
        return;
    const UINT id = button->m_nID;
    if (id == 0 || (id >= 0xF000 && id < 0xF1F0) || id > 0xFEFF)
        return;
    CToolBarButtonCmdUI state;
    state.m_pOther = this;
    state.m_nIndex = static_cast<UINT>(nIndex);
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    state.m_nID = id;
    auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, target);
    CDARAUserToolsManager* tools = DARAGetUserToolsManager();
    const BOOL tool = tools && tools->IsUserToolCmd(id);
    state.DoUpdate(target, frame && !tool ? frame->m_bAutoMenuEnable : FALSE);
}

int CDARAToolBar::GetCommandButtons(UINT uiCmd, CObList& listButtons)
{
    listButtons.RemoveAll();
    if (uiCmd == 0)
        return 0;
    CObList& bars = GetAllToolbars();
    for (POSITION pos = bars.GetHeadPosition(); pos;) {
        auto* bar = DYNAMIC_DOWNCAST(CDARAToolBar, bars.GetNext(pos));
        // A bar without a window is not on the screen and its buttons are left out. The list gets
        // the buttons themselves, which still belong to their bars.
        if (!bar || !bar->GetSafeHwnd())
            continue;
        for (int i = 0; i < bar->GetCount(); ++i) {
            if (bar->GetButton(i)->m_nID == uiCmd)
                listButtons.AddTail(bar->GetButton(i));
        }
    }
    return static_cast<int>(listButtons.GetCount());
}

int CDARAToolBar::GetDefaultImage(UINT uiCmd)
{
    auto it = s_commandImages.find(uiCmd);
    return it == s_commandImages.end() ? -1 : it->second;
}

CSize CDARAToolBar::ScaleSize(CSize size, double dblRatio)
{
    // Adding 0.5 before the cast rounds to the nearest pixel: 16 by 15 times 1.5 gives 24 by 23,
    // where plain truncation would give 22 for the height.
    return CSize(static_cast<int>(size.cx * dblRatio + 0.5), static_cast<int>(size.cy * dblRatio + 0.5));
}

void CDARAToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage)
{
    s_sizeButton = s_sizeButtonNow = sizeButton;
    s_sizeImage = s_sizeImageNow = sizeImage;
    for (CDARAImageStrip* strip : {&s_images, &s_coldImages, &s_disabledImages})
        strip->SetImageSize(sizeImage);
    const CSize large = ScaleSize(sizeImage, s_largeRatio);
    for (CDARAImageStrip* strip : {&s_largeImages, &s_largeColdImages, &s_largeDisabledImages})
        strip->SetImageSize(large);
    if (s_bLargeIcons) {
        s_sizeButtonNow = ScaleSize(sizeButton, s_largeRatio);
        s_sizeImageNow = large;
    }
    CDARAGlobals& g = DARAGlobals();
    // Only images still at scale 1.0 are resized, so the display scale is not applied twice.
    if (s_pUserImages && s_pUserImages->GetScale() == 1.0 && s_pUserImages->GetCount() > 0) {
        // Colours changed since the user images were prepared: their faded and shadow copies again.
        if (g_bBarColorsChanged) {
            s_pUserImages->CreateDerivedImage(0);
            s_pUserImages->CreateDerivedImage(1);
        }
        s_pUserImages->ResizeImages(g.m_bScaleImages ? g.m_dblScale : 1.0);
    }
}

CSize CDARAToolBar::GetMenuImageSize()
{
    // Without a size of their own, menu images take the toolbar's base image size, not the large
    // one. At a display scale of 1.5 the default 16 by 15 becomes 24 by 23.
    CSize size = s_sizeMenuImage.cx == -1 ? s_sizeImage : s_sizeMenuImage;
    CDARAGlobals& g = DARAGlobals();
    if (g.m_bScaleImages && g.m_dblScale != 1.0)
        size = ScaleSize(size, g.m_dblScale);
    return size;
}

CSize CDARAToolBar::GetMenuButtonSize()
{
    return s_sizeMenuButton.cx == -1 ? s_sizeButton : s_sizeMenuButton;
}

void CDARAToolBar::SwitchCustomizeMode(BOOL bOn)
{
    if (s_bCustomizing == bOn)
        return;
    // Each bar drops its hot, pressed and selected buttons first; a bar made
    // or destroyed meanwhile starts the walk again.
    CObList& bars = GetAllToolbars();
    // Remembers who has been told, so starting again after a change in the list skips those bars.
    std::vector<CDARAToolBar*> told;
    for (POSITION pos = bars.GetHeadPosition(); pos;) {
        auto* bar = DYNAMIC_DOWNCAST(CDARAToolBar, bars.GetNext(pos));
        if (!bar || !bar->GetSafeHwnd() || std::find(told.begin(), told.end(), bar) != told.end())
            continue;
        // A different count afterwards means that bars came or went during the call, and pos may
        // then point at an entry that no longer exists.
        const INT_PTR count = bars.GetCount();
        told.push_back(bar);
        bar->OnCustomizeModeChanged(bOn);
        if (bars.GetCount() != count)
            pos = bars.GetHeadPosition();
    }
    // Switched only now, so each bar ran OnCustomizeModeChanged while the static flag still had
    // the old mode. Layout and painting below already see the new one.
    s_bCustomizing = bOn;
    if (!bOn) {
        s_pCustomizeSelBar = nullptr;
        s_bAltDragging = FALSE;
    }
    CFrameWnd* frame = nullptr;
    for (POSITION pos = bars.GetHeadPosition(); pos;) {
        auto* bar = DYNAMIC_DOWNCAST(CDARAToolBar, bars.GetNext(pos));
        if (bar && bar->GetSafeHwnd() && !bar->m_bPrivate)
            bar->AdjustLayout();
    }
    // The bars' sizes changed with the mode: the frame lays them out again
    // and every shown bar is painted in its new look.
    for (POSITION pos = bars.GetHeadPosition(); pos;) {
        auto* bar = DYNAMIC_DOWNCAST(CDARAToolBar, bars.GetNext(pos));
        if (!bar || !bar->GetSafeHwnd() || !bar->IsWindowVisible())
            continue;
        // One layout of the frame is enough, so it is done for the first visible bar that has a
        // frame.
        if (!frame && (frame = bar->GetTopLevelFrame()) != nullptr)
            frame->RecalcLayout();
        bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
}

void CDARAToolBar::SwitchLargeIcons(BOOL bLarge)
{
    s_bLargeIcons = bLarge;
    // Computed from the base size each time, so switching back and forth adds up no rounding
    // errors.
    s_sizeButtonNow = bLarge ? ScaleSize(s_sizeButton, s_largeRatio) : s_sizeButton;
    s_sizeImageNow = bLarge ? ScaleSize(s_sizeImage, s_largeRatio) : s_sizeImage;
    CObList& bars = GetAllToolbars();
    for (POSITION pos = bars.GetHeadPosition(); pos;) {
        auto* bar = DYNAMIC_DOWNCAST(CDARAToolBar, bars.GetNext(pos));
        if (!bar || !bar->GetSafeHwnd())
            continue;
        if (bar->HasLockedSizes()) {
            const CSize button = bLarge ? ScaleSize(bar->m_sizeOwnButton, s_largeRatio) : bar->m_sizeOwnButton;
            const CSize image = bLarge ? ScaleSize(bar->m_sizeOwnImage, s_largeRatio) : bar->m_sizeOwnImage;
            // Nothing changed for this bar, so it needs no layout and its parent no resize.
            if (button == bar->m_sizeOwnButtonNow && image == bar->m_sizeOwnImageNow)
                continue;
            bar->m_sizeOwnButtonNow = button;
            bar->m_sizeOwnImageNow = image;
        }
        bar->AdjustLayout();
        if (bar->HasLockedSizes()) {
            // The pane that holds a bar of its own places it anew.
            if (auto* parent = DYNAMIC_DOWNCAST(CDARABaseControlBar, bar->GetParent())) {
                CRect client;
                parent->GetClientRect(&client);
                // The parent's size has not changed, so Windows would send it no WM_SIZE. Sending
                // one with the current client size makes it place its children again.
                parent->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
            }
        }
    }
}

void CDARAToolBar::RefreshButtonFonts()
{
    for (int i = 0; i < GetCount(); ++i)
        GetButton(i)->OnFontsChanged();
}

void CDARAToolBar::OnChangeVisualManager()
{
    OnLookChanged();
}

void CDARAToolBar::OnLookChanged()
{
    m_bRoundedRegion = CDARAVisualManager::GetInstance()->IsToolbarShaped(this);
    // Follows the flag just set, both to cut the corners and to drop a region the former look left
    // behind.
    ApplyRoundedRegion();
    // The new look measures the buttons anew: a private bar or a tab, which
    // are not fitted below, would keep the old look's button rectangles.
    AdjustLayout();
    // A new look can change the bar's size: its window, its dock row and the
    // frame follow. A tab of a tabbed bar is sized by its tab window.
    if (!m_bPrivate && !IsTabbed() && GetSafeHwnd())
        RecalcFixedSize(TRUE);
    ReloadAllImages();
}

void CDARAToolBar::OnCustomizeModeChanged(BOOL bCustomize)
{
    // Cleared first, so the buttons cancelled below find no item of the old mode still hot or
    // pressed.
    m_nPressedIndex = m_nHotIndex = m_nCustomizeSelIndex = -1;
    m_nKeyboardIndex = -1;
    for (int i = 0; i < GetCount(); ++i) {
        CDARAToolbarButton* button = GetButton(i);
        button->OnCancelMode();
        // Controls cannot be used while customizing and come back afterwards; a control whose
        // button is disabled is left as it is.
        if (!(button->m_nStyle & DARA_TBBS_DISABLED))
            button->EnableControl(!bCustomize);
    }
}

// Moves the keyboard's place to a button. With no open menu and no customizing it only notes the
// index. Otherwise it carries an open menu along to the new button, moves the customize selection
// and makes the button hot. An index outside the list clears the place.
void CDARAToolBar::SetKeyboardHot(int nIndex)
{
    // Naming the current item a second time takes the keyboard's place away.
    if (nIndex >= 0 && nIndex == m_nKeyboardIndex)
        nIndex = -1;
    m_nKeyboardIndex = nIndex;
    CDARAGlobals& g = DARAGlobals();
    const BOOL menuBar = IsKindOf(RUNTIME_CLASS(CDARAMenuBar));
    int openIndex = -1;
    CDARAToolbarMenuButton* open = GetDroppedDownMenu(&openIndex);
    if (!open && !s_bCustomizing) {
        // Only the keyboard's place is noted; a focused menu bar tells
        // accessibility clients which item it is on.
        if (menuBar && g.m_bAccessibilitySupport && ::GetFocus() == m_hWnd && nIndex >= 0 && nIndex < GetCount())
            g.NotifyAccessibilityEvent(EVENT_OBJECT_FOCUS, m_hWnd, OBJID_CLIENT, nIndex);
        return;
    }
    if (open && open->IsExclusive())
        return;
    if (nIndex < 0 || nIndex >= GetCount()) {
        m_nKeyboardIndex = -1;
        // Leaving the buttons closes the open menu only while customizing, and not during a drag.
        if (open && s_bCustomizing && !s_bAltDragging)
            open->OnCancelMode();
        return;
    }
    CDARAToolbarButton* button = GetButton(nIndex);
    // Moving to the button whose menu is already open leaves that menu up; only customizing closes
    // it, in the branch below.
    if (nIndex != openIndex) {
        if (open) {
            if (s_bCustomizing) {
                open->OnCancelMode();
            } else {
                const int hot = m_nHotIndex;
                // The hot index is out of the way while the old menu closes and is put back
                // afterwards, so that closing does not act on the hot button.
                m_nHotIndex = -1;
                open->OnCancelMode();
                m_nHotIndex = hot;
            }
            // A closing menu may clear the keyboard's item; it is this one.
            m_nKeyboardIndex = nIndex;
        }
        auto* menu = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, button);
        if (menu && !(s_bCustomizing && DYNAMIC_DOWNCAST(CDARAToolbarSystemMenuButton, button))) {
            // Going from one open menu to the next, the menu comes up at once;
            // the setting keeps the type it was read as.
            const int animation = CDARAPopupMenu::GetAnimationType(TRUE);
            if (open)
                CDARAPopupMenu::SetAnimationType(DARA_ANIMATION_NONE);
            menu->OnClick(this, TRUE);
            // Back to the stored type, so the next menu opened on its own is animated as before.
            if (open)
                CDARAPopupMenu::SetAnimationType(animation);
        }
    } else if (s_bCustomizing) {
        open->OnCancelMode();
    }
    // Customizing without a drag: the keyboard item is the selection.
    if (s_bCustomizing && m_nInsertIndex < 0) {
        // Looked up again through m_nKeyboardIndex, since opening or closing a menu above may have
        // changed it.
        CDARAToolbarButton* item = GetButton(m_nKeyboardIndex);
        if (item && !item->IsSeparator() && m_nCustomizeSelIndex != m_nKeyboardIndex) {
            // The hot and the formerly selected button are marked before the index moves, the new
            // one after it; otherwise the old selection frame would stay on the screen.
            InvalidateButton(m_nHotIndex);
            InvalidateButton(m_nCustomizeSelIndex);
            m_nCustomizeSelIndex = m_nKeyboardIndex;
            InvalidateButton(m_nCustomizeSelIndex);
        }
    }
    // The range is checked again because the menu calls above may have changed the index or the
    // buttons.
    if (m_nKeyboardIndex >= 0 && m_nKeyboardIndex < GetCount() && m_nKeyboardIndex != m_nHotIndex) {
        if (menuBar && g.m_bAccessibilitySupport && m_nHotIndex < 0)
            g.NotifyAccessibilityEvent(EVENT_OBJECT_FOCUS, m_hWnd, OBJID_CLIENT, m_nKeyboardIndex);
        InvalidateButton(m_nHotIndex);
        SetHot(m_nKeyboardIndex);
        InvalidateButton(m_nHotIndex);
        // Painted at once, so the highlight keeps up with the keys.
        UpdateWindow();
    }
}

CRect CDARAToolBar::GetItemRedrawRect(int nIndex) const
{
    CDARAToolbarButton* button = GetButton(nIndex);
    return button ? button->GetRedrawRect() : CRect(0, 0, 0, 0);
}

BOOL CDARAToolBar::TakeTextFromCommandString(CDARAToolbarButton* pButton)
{
    if (!pButton || pButton->m_nID == 0 || pButton->m_nID == static_cast<UINT>(-1))
        return FALSE;
    // The zeroed buffer has room for 256 characters and its terminator; a longer string is cut
    // off.
    wchar_t buffer[257] = {};
    if (!::LoadStringW(AfxGetResourceHandle(), pButton->m_nID, buffer, 256))
        return FALSE;
    CString text = buffer;
    const int newline = text.Find(L'\n');
    // Command strings have the prompt first and the tip after a newline: "Opens a file\nOpen"
    // gives Open. Without a newline there is no tip and the button keeps its text.
    if (newline < 0)
        return FALSE;
    text = text.Mid(newline + 1);
    const int next = text.Find(L'\n');
    if (next >= 0)
        text = text.Left(next);
    pButton->m_strText = text;
    return TRUE;
}

BOOL CDARAToolBar::SetButtonTextAndImage(int nIndex, LPCTSTR lpszText, BOOL bShowText, BOOL bShowImage)
{
    CDARAToolbarButton* button = GetButton(nIndex);
    if (!button)
        return FALSE;
    // With bShowText FALSE the stored text is left alone and lpszText is not used.
    if (bShowText) {
        if (lpszText)
            button->m_strText = lpszText;
        else
            TakeTextFromCommandString(button);
    }
    button->m_bText = bShowText;
    button->m_bImage = bShowImage;
    // The map takes in only buttons that show their text, so a change of m_bText matters as much
    // as a new text.
    RebuildMnemonicMap();
    return TRUE;
}

void CDARAToolBar::MarkCommandBasic(UINT uiCmd)
{
    if (std::find(s_basicCommands.begin(), s_basicCommands.end(), uiCmd) == s_basicCommands.end())
        s_basicCommands.push_back(uiCmd);
}

void CDARAToolBar::RedrawMnemonicButtons()
{
    CObList& bars = GetAllToolbars();
    for (POSITION pos = bars.GetHeadPosition(); pos;) {
        auto* bar = DYNAMIC_DOWNCAST(CDARAToolBar, bars.GetNext(pos));
        if (!bar || !bar->GetSafeHwnd())
            continue;
        BOOL any = FALSE;
        for (int i = 0; i < bar->GetCount(); ++i) {
            CDARAToolbarButton* button = bar->GetButton(i);
            // Only buttons that show a text with an & can look different, so the others are not
            // repainted.
            if (button->m_bText && button->m_strText.Find(L'&') >= 0) {
                bar->InvalidateButton(i);
                any = TRUE;
            }
        }
        if (any)
            bar->UpdateWindow();
    }
}

// -1 means not set; GetMenuImagesSetting then gives the button text colour.
COLORREF CDARAToolBar::s_clrMenuImages = (COLORREF)-1;

COLORREF CDARAToolBar::GetMenuImagesSetting()
{
    return s_clrMenuImages == (COLORREF)-1 ? DARAGlobals().m_clrButtonText : s_clrMenuImages;
}

void CDARAToolBar::RecalcLayoutOrFrame()
{
    // A floating bar only lays out its buttons; a docked one recalculates its fixed size too,
    // because its dock row depends on it.
    if (IsFloating())
        AdjustLayout();
    else
        RecalcFixedSize(TRUE);
}

void CDARAToolBar::ApplyRoundedRegion()
{
    HWND hwnd = GetSafeHwnd();
    if (!hwnd)
        return;
    // FromHandlePermanent finds only windows that already have an object, so no temporary one is
    // made just to look at the parent.
    const BOOL inDockBar = DYNAMIC_DOWNCAST(CDARADockBar, CWnd::FromHandlePermanent(::GetParent(hwnd))) != nullptr;
    if (!m_bRoundedRegion || !inDockBar) {
        // Dropping a region that is not there would still redraw the frame.
        HRGN current = ::CreateRectRgn(0, 0, 0, 0);
        // GetWindowRgn copies into a region that must exist already, hence the empty one above. It
        // returns ERROR when the window has no region, and then there is nothing to drop.
        if (::GetWindowRgn(hwnd, current) != ERROR)
            ::SetWindowRgn(hwnd, nullptr, TRUE);
        ::DeleteObject(current);
        return;
    }
    CRect window;
    ::GetWindowRect(hwnd, &window);
    // One pixel larger than the window: the region's right and bottom edges
    // are exclusive, so only the corners are cut.
    HRGN region = ::CreateRoundRectRgn(0, 0, window.Width() + 1, window.Height() + 1, 4, 4);
    // Once SetWindowRgn succeeds the system owns the region and it must not be deleted; after a
    // failure it is still ours.
    if (!::SetWindowRgn(hwnd, region, TRUE))
        ::DeleteObject(region);
}

void CDARAToolBar::OnAfterChangeParent(CWnd* pWndOldParent)
{
    CDARABaseToolBar::OnAfterChangeParent(pWndOldParent);
    // Read after the base class has handled the change, from the parent the bar has now.
    m_bInMiniFrame = DYNAMIC_DOWNCAST(CDARAMiniFrameWnd, GetParent()) != nullptr;
    ApplyRoundedRegion();
}

void CDARAToolBar::OnAfterFloat()
{
    CDARABaseToolBar::OnAfterFloat();
    // Floating, the bar takes the length it last had afloat and its frame fits round it.
    CalcSizeForLength(m_nMRULength, FALSE);
    // Comes after the bar's size for its last floating length is worked out, since the frame takes
    // its size from the content.
    if (CDARAMiniFrameWnd* mini = GetParentMiniFrame(TRUE))
        mini->SizeToContent();
    m_bInMiniFrame = TRUE;
}

BOOL CDARAToolBar::OnBeforeDock(CDARABaseControlBar** ppDockBar, LPCRECT lpRect, DARA_DOCK_METHOD dockMethod)
{
    m_bInMiniFrame = FALSE;
    if (CWnd* parent = GetParent()) {
        CRect window;
        GetWindowRect(&window);
        parent->ScreenToClient(&window);
        // Clears the place the bar is about to leave. The rectangle is brought into the parent's
        // client coordinates first, and RDW_UPDATENOW paints before the docking goes on.
        parent->RedrawWindow(&window, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    return CDARABaseToolBar::OnBeforeDock(ppDockBar, lpRect, dockMethod);
}

void CDARAToolBar::OnAfterDock(CDARABaseControlBar* pBar, LPCRECT lpRect, DARA_DOCK_METHOD dockMethod)
{
    CDARABaseToolBar::OnAfterDock(pBar, lpRect, dockMethod);
}
