// Customized bars and their controls in a property exchange: the values of
// each bar and control class, the bars that go into a save, and the merge of
// loaded bars into the ones the program made.
#include "cmdbars/bars/BarInfoList.h"
#include "cmdbars/bars/CommandBar.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/CommandBarsOptions.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/ControlButton.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/MenuBar.h"
#include "cmdbars/bars/PopupBar.h"
#include "cmdbars/bars/ToolBar.h"
#include "cmdbars/common/ImageManager.h"
#include "cmdbars/common/PropExchange.h"

#include <memory>

namespace {

// The options travel in the exchange's owner pointer, and the cast holds only if whoever set up
// the exchange stored such a structure there. The result can be null, and the callers here test it
// before use.
TKPPROPEXCHANGEOPTIONS* OptionsOf(CTKPPropExchange* px)
{
    return static_cast<TKPPROPEXCHANGEOPTIONS*>(px->m_pOwner);
}

// Zero and anything above 0xFFFFFF count as ids without lasting meaning. The collection's
// GenerateCommandBarList numbers from 0x1000000, one above that limit, so ids handed out in one
// save are recognised and handed out afresh in the next.
BOOL IsGeneratedId(int id)
{
    return id == 0 || id > 0xFFFFFF;
}

// Lets the exchange read or write a flag word in place as an int of the same size. The bits are
// kept, so a word with its top bit set travels as a negative number.
int* AsInt(DWORD* value)
{
    return reinterpret_cast<int*>(value);
}

// Runs an exchange of objects and turns the class library's archive and
// automation failures into FALSE.
template <class Work>
BOOL Guarded(Work work)
{
    // CException objects are thrown by pointer and belong to the catcher, hence the Delete.
    // Exceptions of other types pass through, and whatever the work had done before the failure
    // stays done.
    try {
        return work();
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
}

}  // namespace

// The list.

CTKPBarInfoList::~CTKPBarInfoList()
{
    // Gives back the reference taken in Add. A loaded bar that nobody else has referenced by then
    // is given up here, which is why a merged bar needs a reference of its own.
    for (CTKPCommandBar* bar : m_bars)
        bar->InternalRelease();
}

void CTKPBarInfoList::Add(CTKPCommandBar* bar)
{
    // The list shares ownership of the bar until its destructor runs. Duplicates are not refused
    // here; GenerateCommandBarList asks Contains first.
    bar->InternalAddRef();
    m_bars.push_back(bar);
}

BOOL CTKPBarInfoList::Contains(const CTKPCommandBar* bar) const
{
    // Bars are compared by address, not by id, because ids can still be 0 or stale while the list
    // is being built.
    for (CTKPCommandBar* candidate : m_bars)
        if (candidate == bar)
            return TRUE;
    return FALSE;
}

CTKPCommandBar* CTKPBarInfoList::FindBar(int id) const
{
    // With two bars of the same id the first one added wins. An id that no bar carries gives null,
    // which RestoreCommandBarList takes as a popup left without a bar.
    for (CTKPCommandBar* bar : m_bars)
        if (bar->BarID == id)
            return bar;
    return nullptr;
}

// Controls.

void CTKPControl::DoPropExchange(CTKPPropExchange* px)
{
    // The same calls serve saving and loading, so the values have one order in both directions.
    // Values added in later schemas stand behind a test of this number; when it is too low on a
    // load, the member keeps what it had.
    const UINT schema = px->GetSchema();
    PropExchangeInt(px, L"Type", &Type, 1);
    PropExchangeInt(px, L"Id", &Id, -1);
    PropExchangeInt(px, L"IconId", &IconId, 0);
    PropExchangeBool(px, L"BeginGroup", &BeginGroup, FALSE);
    PropExchangeInt(px, L"Tag", &Tag, 0);
    PropExchangeInt(px, L"Flags", AsInt(&Flags), 0);
    PropExchangeInt(px, L"HideFlags", AsInt(&HideFlags), 0);
    PropExchangeString(px, L"Caption", &Caption, L"");
    PropExchangeString(px, L"ShortcutText", &ShortcutText, L"");
    PropExchangeString(px, L"TooltipText", &TooltipText, L"");
    PropExchangeString(px, L"DescriptionText", &DescriptionText, L"");
    PropExchangeString(px, L"Parameter", &Parameter, L"");
    PropExchangeInt(px, L"CustomIconId", &CustomIconId, 0);
    PropExchangeString(px, L"CustomCaption", &CustomCaption, L"");
    if (schema > 1)
        PropExchangeString(px, L"Category", &Category, L"");
    // CustomIconId was exchanged above, so a load already knows here whether an icon section
    // belongs to the control. Zero or a negative id means no icon of its own.
    if (CustomIconId > 0) {
        TKPPROPEXCHANGEOPTIONS* options = OptionsOf(px);
        // The icon goes to the image manager of the collection named in the options; without
        // options or a collection, the process's manager takes it.
        CTKPImageManager* images = options && options->pCommandBars ? options->pCommandBars->GetImageManager()
                                                                     : CTKPImageManager::Get();
        std::unique_ptr<CTKPPropExchange> section(px->GetSection(L"CustomIcon"));
        images->DoPropExchangeIcons(static_cast<UINT>(CustomIconId), section.get());
    }
    if (schema > 3) {
        // The document templates the control shows for, or hides for.
        CTKPCommandIdSet excluded, assigned;
        // The members are plain sets of int while the exchange works on a CTKPCommandIdSet, so a
        // save copies them over first. On a load the two sets go in empty and are filled by the
        // exchange.
        if (!px->IsLoading()) {
            for (int id : DocTemplatesExcluded)
                excluded.SetAt(static_cast<UINT>(id), TRUE);
            for (int id : DocTemplatesAssigned)
                assigned.SetAt(static_cast<UINT>(id), TRUE);
        }
        TKPExchangeCommandIdSet(px, L"DocTemplatesExcluded", excluded);
        TKPExchangeCommandIdSet(px, L"DocTemplatesAssigned", assigned);
        if (px->IsLoading()) {
            // Clearing first makes the loaded set replace the old one instead of adding to it. An
            // empty source has a null start position, so the loop is skipped and the target ends
            // up empty.
            auto take = [](const CTKPCommandIdSet& from, std::set<int>& to) {
                to.clear();
                POSITION pos = from.GetStartPosition();
                while (pos) {
                    UINT id = 0;
                    BOOL flag = FALSE;
                    from.GetNextAssoc(pos, id, flag);
                    to.insert(static_cast<int>(id));
                }
            };
            take(excluded, DocTemplatesExcluded);
            take(assigned, DocTemplatesAssigned);
        }
        PropExchangeBool(px, L"DefaultItem", &DefaultItem, FALSE);
    }
    // Schema 7 data holds this value but not CustomStyle below, which needs schema 8.
    if (schema > 6)
        PropExchangeBool(px, L"CloseSubMenuOnClick", &CloseSubMenuOnClick, TRUE);
    if (schema > 7)
        PropExchangeInt(px, L"CustomStyle", &CustomStyle, 0);
}

void CTKPControlButton::DoPropExchange(CTKPPropExchange* px)
{
    // The common values come first and Style follows them; a load has to keep the same sequence.
    CTKPControl::DoPropExchange(px);
    PropExchangeInt(px, L"Style", &Style, 0);
}

void CTKPControlPopup::DoPropExchange(CTKPPropExchange* px)
{
    CTKPControl::DoPropExchange(px);
    // A popup's link to its bar is stored as the bar's id, since a pointer means nothing in a
    // save. GenerateCommandBarList must therefore run before the save: a bar with id 0 has become
    // 0x1000000, say, by the time it is written here. Without a bar the id is 0.
    int barId = m_pCommandBar ? m_pCommandBar->BarID : 0;
    PropExchangeInt(px, L"CommandBarId", &barId, 0);
    if (px->IsLoading())
        CommandBarId = barId;  // found again once every bar is loaded
    // Unlike a button's Style, which has no schema test, a popup's Style is exchanged from schema
    // 5 on.
    if (px->GetSchema() > 4)
        PropExchangeInt(px, L"Style", &Style, 0);
}

void CTKPControls::DoPropExchange(CTKPPropExchange* px)
{
    // Saving writes the controls, then a flag and section for the original controls, then a flag
    // for an older list. Loading empties this list and reads the same parts back in the same
    // order.
    TKPPROPEXCHANGEOPTIONS* options = OptionsOf(px);
    std::unique_ptr<CTKPPropExchangeEnumerator> entries(px->GetEnumerator(L"Control"));
    if (!px->IsLoading()) {
        DWORD count = 0;
        // The enumerator wants the number of entries before the first is written. Temporary
        // controls are left out: three controls with one temporary give 2. The test must agree
        // with the one in the loop below, or the count and the entries differ.
        for (CTKPControl* control : m_arrControls)
            count += control->m_bTemporary ? 0 : 1;
        DWORD position = entries->GetPosition(count, TRUE);
        for (CTKPControl* control : m_arrControls) {
            if (control->m_bTemporary || !position)
                continue;
            std::unique_ptr<CTKPPropExchange> section(entries->GetNext(position));
            CObject* object = control;
            // The control's class goes ahead of its values, so that a load can create an object of
            // the same class before it reads them.
            section->ExchangeObjectInstance(&object, RUNTIME_CLASS(CTKPControl));
            control->DoPropExchange(section.get());
        }
        // The flag tells a load whether an OriginalControls section follows. Without options the
        // originals are saved; with options, bSaveOriginalControls decides.
        BOOL originals = m_pOriginalControls && (!options || options->bSaveOriginalControls);
        PropExchangeBool(px, L"OriginalControls", &originals, FALSE);
        if (originals) {
            std::unique_ptr<CTKPPropExchange> section(px->GetSection(L"OriginalControls"));
            m_pOriginalControls->DoPropExchange(section.get());
        }
        // A save writes FALSE here, so no such section follows. The flag keeps its place because
        // loading asks for it.
        BOOL customized = FALSE;
        PropExchangeBool(px, L"CustomizedControls", &customized, FALSE);
        return;
    }
    // The stored controls replace the present ones instead of being merged with them.
    RemoveAll();
    DWORD position = entries->GetPosition(0, TRUE);
    while (position) {
        std::unique_ptr<CTKPPropExchange> section(entries->GetNext(position));
        CObject* object = nullptr;
        // This method has no return value, so an entry that yields no control is reported by
        // throwing. Guarded in LoadCommandBarList turns that into FALSE for the whole load.
        if (!section->ExchangeObjectInstance(&object, RUNTIME_CLASS(CTKPControl)))
            AfxThrowArchiveException(CArchiveException::badClass);
        auto* control = static_cast<CTKPControl*>(object);
        control->DoPropExchange(section.get());
        AppendControl(control);
    }
    // The controls' indexes are renewed once, after the whole list is in place.
    RefreshIndexes();
    // Data below schema 3 is not asked for the two flags, and original controls that this list
    // already has stay untouched.
    if (px->GetSchema() > 2) {
        BOOL originals = FALSE;
        PropExchangeBool(px, L"OriginalControls", &originals, FALSE);
        if (originals) {
            // The old originals are let go before the pointer is overwritten. The new list gets
            // its collection before it reads its own controls by the same method.
            ClearOriginalControls();
            m_pOriginalControls = new CTKPControls;
            m_pOriginalControls->m_pCommandBars = GetCommandBars();
            std::unique_ptr<CTKPPropExchange> section(px->GetSection(L"OriginalControls"));
            m_pOriginalControls->DoPropExchange(section.get());
        }
        BOOL customized = FALSE;
        PropExchangeBool(px, L"CustomizedControls", &customized, FALSE);
        // Data that does carry a customized list is read through into a local object and dropped;
        // the controls loaded above stay in force.
        if (customized) {
            CTKPControls discarded;
            std::unique_ptr<CTKPPropExchange> section(px->GetSection(L"CustomizedControls"));
            discarded.DoPropExchange(section.get());
        }
    }
}

void CTKPControls::GenerateCommandBarList(CTKPBarInfoList* list, TKPPROPEXCHANGEOPTIONS* options)
{
    // Temporary controls are passed over just as in DoPropExchange, so a bar reached only through
    // one of them is not saved. The options are used without a test and must not be null.
    for (CTKPControl* control : m_arrControls)
        if (!control->m_bTemporary)
            if (CTKPCommandBar* bar = control->GetCommandBar())
                bar->GenerateCommandBarList(list, options);
    // A saved original list can name bars that the present controls no longer use; they must be in
    // the save too, or their popups would find no bar after a load.
    if (m_pOriginalControls && options->bSaveOriginalControls)
        m_pOriginalControls->GenerateCommandBarList(list, options);
}

void CTKPControls::RestoreCommandBarList(CTKPBarInfoList* list)
{
    // Turns the ids read by the popups back into bar pointers. It needs the complete list of
    // loaded bars, since a popup may name a bar that was stored after its own.
    for (CTKPControl* control : m_arrControls) {
        auto* popup = DYNAMIC_DOWNCAST(CTKPControlPopup, control);
        if (!popup || popup->CommandBarId == 0)
            continue;
        CTKPCommandBar* bar = list->FindBar(popup->CommandBarId);
        // Cleared before going down into the bar. If bars lead back to one another, the second
        // visit finds 0 and stops, and a repeated call does not link the popup again.
        popup->CommandBarId = 0;
        if (bar) {
            popup->SetCommandBar(bar);
            bar->RestoreCommandBarList(list);
        }
    }
    if (m_pOriginalControls)
        m_pOriginalControls->RestoreCommandBarList(list);
}

// Bars.

void CTKPCommandBar::DoPropExchange(CTKPPropExchange* px)
{
    PropExchangeInt(px, L"Type", &Type, 1);
    PropExchangeInt(px, L"Position", &Position, 0);
    PropExchangeInt(px, L"BarID", &BarID, 0);
    PropExchangeInt(px, L"Flags", AsInt(&Flags), 0);
    PropExchangeInt(px, L"Style", AsInt(&Style), 0);
    PropExchangeString(px, L"Title", &Title, L"");
    PropExchangeBool(px, L"Customizable", &Customizable, TRUE);
    PropExchangeInt(px, L"MRUWidth", &MRUWidth, 0);
    // Data older than schema 3 has no icon size; the bar then keeps the one it has.
    if (px->GetSchema() > 2)
        PropExchangeSize(px, L"IconSize", &IconSize, SIZE{0, 0});
    // A bar just created by a load does not know its collection yet. It is set before the controls
    // are read, as their loading passes the collection on to the original controls.
    if (px->IsLoading())
        if (TKPPROPEXCHANGEOPTIONS* options = OptionsOf(px))
            m_pCommandBars = options->pCommandBars;
    std::unique_ptr<CTKPPropExchange> section(px->GetSection(L"Controls"));
    Controls->DoPropExchange(section.get());
}

void CTKPCommandBar::GenerateCommandBarList(CTKPBarInfoList* list, TKPPROPEXCHANGEOPTIONS* options)
{
    // A bar that several popups share is listed once. The test also ends the walk when a bar leads
    // back to itself.
    if (list->Contains(this))
        return;
    // The bar must be in the list before its controls are visited; otherwise the test above could
    // not stop a cycle.
    list->Add(this);
    // A toolbar keeps its id because MergeCommandBarList finds the program's toolbar by it. Other
    // bars without a lasting id are numbered from the list's counter, 0x1000000, then 0x1000001,
    // and the number is stored in the live bar for its popups to write.
    if (!DYNAMIC_DOWNCAST(CTKPToolBar, this) && IsGeneratedId(BarID))
        BarID = list->m_nNextId++;
    Controls->GenerateCommandBarList(list, options);
}

void CTKPCommandBar::RestoreCommandBarList(CTKPBarInfoList* list)
{
    Controls->RestoreCommandBarList(list);
}

void CTKPToolBar::DoPropExchange(CTKPPropExchange* px)
{
    CTKPCommandBar::DoPropExchange(px);
    PropExchangeBool(px, L"BuiltIn", &BuiltIn, TRUE);
    PropExchangeBool(px, L"TearOff", &TearOff, FALSE);
    if (px->GetSchema() > 6)
        PropExchangeBool(px, L"Closeable", &Closeable, TRUE);
    // A load of schema 7 data sets Closeable above but leaves ContextMenuPresent as it was.
    if (px->GetSchema() > 7)
        PropExchangeBool(px, L"ContextMenuPresent", &ContextMenuPresent, TRUE);
}

void CTKPPopupBar::DoPropExchange(CTKPPropExchange* px)
{
    CTKPCommandBar::DoPropExchange(px);
    PropExchangeBool(px, L"TearOffPopup", &TearOffPopup, FALSE);
    PropExchangeString(px, L"TearOffCaption", &TearOffCaption, L"");
    PropExchangeInt(px, L"TearOffId", &TearOffId, 0);
    PropExchangeInt(px, L"TearOffWidth", &TearOffWidth, 0);
    if (px->GetSchema() > 3) {
        // The default borders are 2 at the left and right and 4 at the top and bottom.
        PropExchangeRect(px, L"Borders", &Borders, RECT{2, 4, 2, 4});
        PropExchangeBool(px, L"ShowShadow", &ShowShadow, TRUE);
    }
    if (px->GetSchema() > 8)
        PropExchangeBool(px, L"DoubleGripper", &DoubleGripper, FALSE);
}

void CTKPMenuBar::DoPropExchange(CTKPPropExchange* px)
{
    if (!px->IsLoading() && !m_mapMdiMenus.empty()) {
        // The default menu goes into the save; the frame puts the document's
        // menu back afterwards.
        SwitchMdiMenu(m_hMenuFrame);
        m_bMdiMenusSaved = TRUE;
    }
    CTKPToolBar::DoPropExchange(px);
    PropExchangeInt(px, L"ResourceId", &ResourceId, 0);
    if (!px->IsLoading()) {
        // The count goes first, then one section per menu, named by position: two menus give 2,
        // MDIMenu0 and MDIMenu1. The map's key is stored inside the section as Id, so the names
        // need not match the keys.
        px->WriteCount(static_cast<DWORD>(m_mapMdiMenus.size()));
        int n = 0;
        for (auto& entry : m_mapMdiMenus) {
            CString name;
            name.Format(L"%s%i", L"MDIMenu", n++);
            std::unique_ptr<CTKPPropExchange> section(px->GetSection(name));
            int id = entry.first;
            PropExchangeInt(section.get(), L"Id", &id, 0);
            entry.second->DoPropExchange(section.get());
        }
        return;
    }
    // Data below schema 5 has neither the count nor the sections, so nothing may be read for them.
    if (px->GetSchema() < 5)
        return;
    const DWORD count = px->ReadCount();
    for (DWORD n = 0; n < count; ++n) {
        CString name;
        name.Format(L"%s%i", L"MDIMenu", static_cast<int>(n));
        std::unique_ptr<CTKPPropExchange> section(px->GetSection(name));
        int id = 0;
        PropExchangeInt(section.get(), L"Id", &id, 0);
        auto* controls = new CTKPControls;
        controls->m_pCommandBars = GetCommandBars();
        controls->DoPropExchange(section.get());
        // A list already kept under this id is released before its slot is overwritten. Menus
        // whose ids do not occur in the data stay in the map.
        auto old = m_mapMdiMenus.find(id);
        if (old != m_mapMdiMenus.end())
            old->second->InternalRelease();
        m_mapMdiMenus[id] = controls;
    }
}

void CTKPMenuBar::GenerateCommandBarList(CTKPBarInfoList* list, TKPPROPEXCHANGEOPTIONS* options)
{
    // Asked before the base method runs, because that method adds this bar and the answer would
    // then be TRUE each time. It keeps the document menus from being walked twice.
    const BOOL added = list->Contains(this);
    CTKPToolBar::GenerateCommandBarList(list, options);
    if (!added)
        for (auto& entry : m_mapMdiMenus)
            entry.second->GenerateCommandBarList(list, options);
}

void CTKPMenuBar::RestoreCommandBarList(CTKPBarInfoList* list)
{
    CTKPToolBar::RestoreCommandBarList(list);
    for (auto& entry : m_mapMdiMenus)
        entry.second->RestoreCommandBarList(list);
}

// The collection.

void CTKPCommandBars::GenerateCommandBarList(CTKPBarInfoList* list, TKPPROPEXCHANGEOPTIONS* options)
{
    // The counter starts again for each save, just above the range that IsGeneratedId takes as
    // lasting ids.
    list->m_nNextId = 0x1000000;
    for (CTKPToolBar* bar : bars) {
        // Unless the save is limited to customized bars, every toolbar goes in. Under that limit,
        // bars made by the user and bars marked m_bSaveAlways still go in; a built-in bar gets a
        // closer look below if it is customizable, and is left out if not.
        BOOL wanted = !options->bSaveOnlyCustomized || !bar->BuiltIn || bar->m_bSaveAlways;
        if (!wanted && bar->IsCustomizable()) {
            auto* menuBar = DYNAMIC_DOWNCAST(CTKPMenuBar, bar);
            BOOL mdiMenus = FALSE;
            if (menuBar) {
                menuBar->m_bMdiMenusSaved = FALSE;
                // Noted before the unchanged menus are removed, so a menu bar that had document
                // menus is saved even if the removal empties the map.
                mdiMenus = !menuBar->m_mapMdiMenus.empty();
                if (mdiMenus)
                    menuBar->RemoveUnchangedMdiMenus();
            }
            // Without original controls there is nothing to compare with, so the bar is saved.
            // Otherwise it has to differ from them.
            wanted = mdiMenus || !bar->GetControls()->GetOriginalControls() || bar->GetControls()->IsChanged();
        }
        if (wanted)
            bar->GenerateCommandBarList(list, options);
    }
}

BOOL CTKPCommandBars::SaveCommandBarList(CTKPPropExchange* px, CTKPBarInfoList* list)
{
    return Guarded([&]() -> BOOL {
        std::unique_ptr<CTKPPropExchange> section(px->GetSection(L"CommandBars"));
        std::unique_ptr<CTKPPropExchangeEnumerator> entries(section->GetEnumerator(L"CommandBar"));
        // The list must be complete by now, as its size is stored with the entries. Popups refer
        // to bars by id, so the order of the bars does not matter to a later load.
        DWORD position = entries->GetPosition(static_cast<DWORD>(list->GetCount()), TRUE);
        for (int i = 0; i < list->GetCount() && position; ++i) {
            std::unique_ptr<CTKPPropExchange> entry(entries->GetNext(position));
            CTKPCommandBar* bar = list->GetAt(i);
            CObject* object = bar;
            // A failure ends the save at this bar; entries written before it are not taken back.
            if (!entry->ExchangeObjectInstance(&object, RUNTIME_CLASS(CTKPCommandBar)))
                return FALSE;
            bar->DoPropExchange(entry.get());
        }
        return TRUE;
    });
}

BOOL CTKPCommandBars::LoadCommandBarList(CTKPPropExchange* px, CTKPBarInfoList* list)
{
    return Guarded([&]() -> BOOL {
        std::unique_ptr<CTKPPropExchange> section(px->GetSection(L"CommandBars"));
        std::unique_ptr<CTKPPropExchangeEnumerator> entries(section->GetEnumerator(L"CommandBar"));
        DWORD position = entries->GetPosition(0, TRUE);
        while (position) {
            std::unique_ptr<CTKPPropExchange> entry(entries->GetNext(position));
            CObject* object = nullptr;
            // The bars read so far stay in the list after a failure, and the list releases them
            // when it is destroyed.
            if (!entry->ExchangeObjectInstance(&object, RUNTIME_CLASS(CTKPCommandBar)))
                return FALSE;
            auto* bar = static_cast<CTKPCommandBar*>(object);
            // The new bar is handed to the list before its values are read. If reading them
            // throws, the list still owns the bar and its destructor releases it.
            list->Add(bar);
            bar->InternalRelease();  // the list holds it now
            bar->DoPropExchange(entry.get());
            bar->GetControls()->RefreshIndexes();
        }
        return TRUE;
    });
}

namespace {

BOOL AskResetChangedToolBar(CTKPToolBar* bar)
{
    // TRUE means that the user gives up the customization for the program's new bar. The text
    // serves as a format string, so a translated one must keep the single %s that takes the title.
    CString message;
    message.Format(TKPLoadString(9394, L"Due to a software update the toolbar '%s' has changed. Would you like to reset "
                                       L"your customized toolbar and load the new one?")
                       .GetString(),
                   bar->Title.GetString());
    CWnd* site = bar->GetSite();
    return ::MessageBoxW(site ? site->GetSafeHwnd() : nullptr, message, AfxGetAppName(), MB_YESNO | MB_ICONQUESTION) ==
           IDYES;
}

}  // namespace

// A program can put its own question here. With a null pointer nothing is asked, and
// MergeCommandBarList then leaves the program's new bar in place, as if the answer had been yes.
BOOL (*CTKPCommandBars::s_pfnAskResetChangedToolBar)(CTKPToolBar* bar) = &AskResetChangedToolBar;

void CTKPCommandBars::MergeCommandBarList(CTKPBarInfoList* list, BOOL silent)
{
    for (int i = 0; i < list->GetCount(); ++i) {
        // Popup bars in the list are passed over: they come in through the controls of the
        // toolbars that use them.
        auto* loaded = DYNAMIC_DOWNCAST(CTKPToolBar, list->GetAt(i));
        if (!loaded)
            continue;
        // The popups get their bars before the toolbar is copied or taken over below.
        loaded->RestoreCommandBarList(list);
        if (CTKPToolBar* existing = FindBar(loaded->BarID)) {
            CTKPControls* loadedOriginals = loaded->GetControls()->GetOriginalControls();
            CTKPControls* ownOriginals = existing->GetControls()->GetOriginalControls();
            // The customization is applied without a question when the program's default is the
            // one it was made on, or when either side has no default to compare.
            if (!loadedOriginals || !ownOriginals || loadedOriginals->Compare(ownOriginals)) {
                // A save without original controls would leave the bar without its default. The
                // program's own is therefore duplicated before Copy can replace it, and put back
                // afterwards.
                CTKPControls* keep = !loadedOriginals && ownOriginals ? ownOriginals->Duplicate(TRUE) : nullptr;
                existing->Copy(loaded, FALSE);
                if (keep) {
                    existing->GetControls()->ClearOriginalControls();
                    existing->GetControls()->m_pOriginalControls = keep;
                }
            } else if (!silent && loaded->GetControls()->IsChanged() && s_pfnAskResetChangedToolBar &&
                       !s_pfnAskResetChangedToolBar(existing)) {
                // The user keeps the customization on top of the new default.
                CTKPControls* keep = ownOriginals->Duplicate(TRUE);
                existing->Copy(loaded, FALSE);
                existing->GetControls()->ClearOriginalControls();
                existing->GetControls()->m_pOriginalControls = keep;
            }
            // The loaded bar itself is not needed after this and stays with the list.
            continue;
        }
        // A user toolbar: docked with its own flags; its place comes from
        // the saved layout.
        loaded->InternalAddRef();
        loaded->m_pCommandBars = this;
        // The collection holds the bar through the reference taken above; the list's own goes when
        // the list is destroyed.
        bars.push_back(loaded);
        if (dockBars[TKPBAR_TOP])
            DockBar(loaded, dockBars[TKPBAR_TOP], nullptr);
        loaded->SetFlags(loaded->Flags);
        OnBarAdded(loaded);
    }
}
