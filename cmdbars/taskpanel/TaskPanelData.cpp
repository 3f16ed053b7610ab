// Task panel items as data: property exchange (archives and registry
// keys), and the drag and clipboard form "TaskPanelGroupItem".
#include "cmdbars/taskpanel/TaskPanel.h"

#include "cmdbars/common/PropExchange.h"

#include "classlib/OleDataSource.h"

#include <memory>

namespace {

// Registered when the program starts, so that other programs find the format
// before the first drag.
const CLIPFORMAT g_cfTaskPanelGroupItem = static_cast<CLIPFORMAT>(::RegisterClipboardFormatW(L"TaskPanelGroupItem"));

}  // namespace

// The writing side (PrepareDataSource) and the reading sides (CreateFromData, and the panel's
// OnDragOver) get the format from here, so they cannot drift apart.
CLIPFORMAT CTKPTaskPanelItem::GetClipboardFormat()
{
    return g_cfTaskPanelGroupItem;
}

// --- Property exchange -----------------------------------------------------------------

void CTKPTaskPanelItem::DoPropExchange(CTKPPropExchange* px)
{
    // Loading takes the panel from the exchange's owner, so whoever starts a load must set
    // m_pOwner first; CTKPTaskPanelItems does this for each section. Storing leaves m_pPanel
    // alone.
    if (px->IsLoading())
        m_pPanel = static_cast<CTKPTaskPanel*>(px->m_pOwner);
    PropExchangeString(px, L"Caption", &m_strCaption, L"");
    PropExchangeString(px, L"Tooltip", &m_strTooltip, L"");
    PropExchangeInt(px, L"ID", &m_nID, 0);
    PropExchangeInt(px, L"Type", &m_nType, 1);
    PropExchangeInt(px, L"IconIndex", &m_nIconIndex, -1);
    PropExchangeBool(px, L"Enabled", &m_bEnabled, TRUE);
    PropExchangeInt(px, L"AllowDrag", &m_nAllowDrag, 1);
    PropExchangeBool(px, L"AllowDrop", &m_bAllowDrop, TRUE);
    // One sequence of calls serves both directions. A value added in a later schema needs a gate
    // like this: when schema 8 data is read, both members keep the values they had.
    if (px->GetSchema() >= 9) {
        PropExchangeBool(px, L"Visible", &m_bVisible, TRUE);
        PropExchangeRect(px, L"IconPadding", &m_rcIconPadding, CTKPTaskPanelPaintManager::rectDefault);
    }
}

void CTKPTaskPanelGroup::DoPropExchange(CTKPPropExchange* px)
{
    // The base part comes first because it sets m_pPanel, which the items collection and
    // SetExpanded below depend on.
    CTKPTaskPanelItem::DoPropExchange(px);
    PropExchangeBool(px, L"CaptionVisible", &m_bCaptionVisible, TRUE);
    PropExchangeBool(px, L"Expandable", &m_bExpandable, TRUE);
    // Goes through a local because a loaded state must be applied with SetExpanded, not written
    // straight into a member.
    BOOL expanded = px->IsLoading() ? FALSE : IsExpanded();
    PropExchangeBool(px, L"Expanded", &expanded, FALSE);
    PropExchangeBool(px, L"Special", &m_bSpecial, FALSE);
    PropExchangeInt(px, L"Layout", &m_nLayout, 0);
    PropExchangeRect(px, L"MarginsInner", &m_rcMarginsInner, CTKPTaskPanelPaintManager::rectDefault);
    PropExchangeRect(px, L"MarginsOuter", &m_rcMarginsOuter, CTKPTaskPanelPaintManager::rectDefault);
    PropExchangeSize(px, L"IconSize", &m_szIconSize, CSize(0, 0));
    if (px->IsLoading()) {
        // Must precede the Items section: the collection locks this panel's redraw and passes it
        // on as the owner of each item it reads.
        m_pItems->m_pPanel = m_pPanel;
        // Through the panel's expand rules and notification; a group read
        // without a panel keeps its own state.
        SetExpanded(expanded);
    }
    // Without an Items section the collection is left as it is, not emptied.
    CTKPSectionHolder section(px->GetSection(L"Items"));
    if (section)
        m_pItems->DoPropExchange(section.Get());
}

void CTKPTaskPanelGroupItem::DoPropExchange(CTKPPropExchange* px)
{
    CTKPTaskPanelItem::DoPropExchange(px);
    PropExchangeRect(px, L"Margins", &m_rcMargins, CTKPTaskPanelPaintManager::rectDefault);
    PropExchangeBool(px, L"Bold", &m_bBold, FALSE);
    PropExchangeSize(px, L"ItemSize", &m_szItemSize, CSize(0, 0));
    // Exchanged through a local, as with Expanded, so that loading applies the value with
    // SetSelected.
    BOOL selected = px->IsLoading() ? FALSE : IsSelected();
    PropExchangeBool(px, L"Selected", &selected, FALSE);
    if (px->IsLoading())
        SetSelected(selected);
    // Two separate gates: schema 8 data has neither value, schema 9 has AutoHeight only, and
    // schema 10 has both.
    if (px->GetSchema() >= 9)
        PropExchangeBool(px, L"AutoHeight", &m_bAutoHeight, FALSE);
    if (px->GetSchema() >= 10)
        PropExchangeString(px, L"DragText", &m_strDragText, L"");
}

void CTKPTaskPanelItems::DoPropExchange(CTKPPropExchange* px)
{
    // Holds back redrawing while items are replaced. Each way out of this method must undo the
    // lock exactly once: the rethrow does so itself, the other paths reach the end.
    if (m_pPanel)
        m_pPanel->LockRedraw(TRUE);
    px->m_pOwner = m_pPanel;
    std::unique_ptr<CTKPPropExchangeEnumerator> enumerator(px->GetEnumerator(L"Item"));
    try {
        DWORD position = enumerator->GetPosition(static_cast<DWORD>(GetCount()), TRUE);
        if (px->IsLoading()) {
            // Loaded items replace the present ones. Clearing happens after the enumerator gave
            // its position, so a failure before this point leaves the old items in place.
            Clear(FALSE);
            while (position) {
                std::unique_ptr<CTKPPropExchange> section(enumerator->GetNext(position));
                if (!section)
                    break;
                CRuntimeClass* itemClass = nullptr;
                // The collection's own item class is passed as the default for the Class value,
                // and is also the base that the class is checked against.
                PropExchangeRuntimeClass(section.get(), L"Class", &itemClass, GetItemRuntimeClass());
                // Only classes of this collection's kind are made from data.
                if (!itemClass || !itemClass->IsDerivedFrom(GetItemRuntimeClass()))
                    AfxThrowArchiveException(CArchiveException::badClass);
                CTKPTaskPanelItem* item = static_cast<CTKPTaskPanelItem*>(itemClass->CreateObject());
                // CreateObject returns null for a class that is not declared as dynamically
                // creatable.
                if (!item)
                    AfxThrowArchiveException(CArchiveException::badClass);
                // Set before the item is read, since CTKPTaskPanelItem::DoPropExchange takes its
                // panel from m_pOwner.
                section->m_pOwner = m_pPanel;
                item->DoPropExchange(section.get());
                item->m_pParentItems = this;
                m_arrItems.push_back(item);
            }
        } else {
            // Sections are written in array order, so reading them back with push_back gives the
            // same order.
            for (CTKPTaskPanelItem* item : m_arrItems) {
                std::unique_ptr<CTKPPropExchange> section(enumerator->GetNext(position));
                if (!section)
                    break;
                CRuntimeClass* itemClass = item->GetRuntimeClass();
                PropExchangeRuntimeClass(section.get(), L"Class", &itemClass, GetItemRuntimeClass());
                item->DoPropExchange(section.get());
            }
        }
    } catch (CArchiveException* e) {
        // Bad data ends the exchange without telling the caller. Items already appended stay in
        // the collection.
        e->Delete();
    } catch (COleException* e) {
        e->Delete();
    } catch (CException*) {
        // Left to the caller; the layout must not stay locked for good.
        if (m_pPanel)
            m_pPanel->LockRedraw(FALSE);
        // Rethrows the same exception object, so it must not be deleted here; the final handler
        // does that.
        throw;
    }
    if (m_pPanel)
        m_pPanel->LockRedraw(FALSE);
}

// --- Drag and clipboard data ------------------------------------------------------------------

HGLOBAL CTKPTaskPanelItem::SaveToGlobalMemory()
{
    // Only groups and group items have a transfer form. For other kinds the null makes
    // PrepareDataSource fail.
    if (!IsKindOf(RUNTIME_CLASS(CTKPTaskPanelGroup)) && !IsKindOf(RUNTIME_CLASS(CTKPTaskPanelGroupItem)))
        return nullptr;
    try {
        CSharedFile file(GMEM_MOVEABLE | GMEM_DDESHARE, 4096);
        {
            // The archive buffers up to 4096 bytes, so it is closed and destroyed in this inner
            // scope before the memory is detached. Detaching earlier could lose the tail of the
            // data.
            CArchive ar(&file, CArchive::store, 4096);
            // The class goes first, because LoadFromFile must know what to create before it can
            // read any property.
            ar.WriteClass(GetRuntimeClass());
            CTKPPropExchangeArchive px(ar);
            DoPropExchange(&px);
            ar.Close();
        }
        // Detach passes the memory block to the caller, and the file no longer frees it.
        return file.Detach();
    } catch (CException* e) {
        e->Delete();
        return nullptr;
    }
}

CTKPTaskPanelItem* CTKPTaskPanelItem::LoadFromFile(CFile* file)
{
    // Declared outside the try block so that the handler can release a half-read item.
    CTKPTaskPanelItem* item = nullptr;
    try {
        CArchive ar(file, CArchive::load, 4096);
        // Data from another program may name any class: only the panel's
        // own item classes are made.
        CRuntimeClass* itemClass = ar.ReadClass();
        // Accepts groups and bare items as well as group items. Callers with narrower needs check
        // again, as OnDrop does.
        if (!itemClass || !itemClass->IsDerivedFrom(RUNTIME_CLASS(CTKPTaskPanelItem)))
            AfxThrowArchiveException(CArchiveException::badClass);
        item = static_cast<CTKPTaskPanelItem*>(itemClass->CreateObject());
        if (!item)
            AfxThrowArchiveException(CArchiveException::badClass);
        CTKPPropExchangeArchive px(ar);
        item->DoPropExchange(&px);
        ar.Close();
        // The caller receives the reference and must either release the item or hand it to a
        // collection.
        return item;
    } catch (CException* e) {
        if (item)
            item->InternalRelease();
        // Archive, OLE and unsupported-operation errors mean unusable data and become null.
        // Anything else, such as running out of memory, goes on to the caller.
        if (!e->IsKindOf(RUNTIME_CLASS(CArchiveException)) && !e->IsKindOf(RUNTIME_CLASS(COleException)) &&
            !e->IsKindOf(RUNTIME_CLASS(CNotSupportedException)))
            throw;
        e->Delete();
        return nullptr;
    }
}

CTKPTaskPanelItem* CTKPTaskPanelItem::CreateFromData(COleDataObject* dataObject)
{
    if (!dataObject || !dataObject->IsDataAvailable(GetClipboardFormat()))
        return nullptr;
    // GetFileData returns a newly allocated file object, which this method has to delete after
    // reading.
    CFile* file = dataObject->GetFileData(GetClipboardFormat());
    if (!file)
        return nullptr;
    CTKPTaskPanelItem* item = LoadFromFile(file);
    delete file;
    return item;
}

BOOL CTKPTaskPanelGroupItem::PrepareDataSource(COleDataSource* source, BOOL withText)
{
    HGLOBAL memory = SaveToGlobalMemory();
    if (!memory)
        return FALSE;
    // The data source owns the memory from here on, so it must not be freed in this method.
    source->CacheGlobalData(GetClipboardFormat(), memory);
    const CString dragText = withText ? GetDragText() : CString();
    // Without text the call still succeeds, but the source carries no CF_TEXT, and OnDragOver then
    // accepts it only in the panel where the drag began.
    if (!dragText.IsEmpty()) {
        // Sized from the converted text, so multibyte text is never cut.
        const int bytes =
            ::WideCharToMultiByte(CP_ACP, 0, dragText, dragText.GetLength(), nullptr, 0, nullptr, nullptr);
        // One extra byte for the terminator: given an explicit length, the conversion writes none.
        // For "abc", bytes is 3, the block has 4 bytes, and target[3] becomes zero.
        HGLOBAL text = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<SIZE_T>(bytes) + 1);
        // If this allocation fails the item can still be dragged, only without its text form.
        if (text) {
            char* target = static_cast<char*>(::GlobalLock(text));
            ::WideCharToMultiByte(CP_ACP, 0, dragText, dragText.GetLength(), target, bytes, nullptr, nullptr);
            target[bytes] = '\0';
            ::GlobalUnlock(text);
            source->CacheGlobalData(CF_TEXT, text);
        }
    }
    return TRUE;
}
