/*
 * Gives each control, as a host, a theme that comes from a factory; the factory creates it when
 * first asked and owns it. Hosts naming the same factory class share one factory, kept by the
 * manager, while SetTheme on a host gives that host a factory of its own. A factory whose theme is
 * replaced tells its listed hosts through OnThemeChanged. Factories enter and leave the manager's
 * list in their constructor and destructor.
 */
#include "cmdbars/common/ThemeFramework.h"

#include <algorithm>

// This provides class information but no way to create objects; GetSharedFactory needs derived
// classes that CreateObject can make.
IMPLEMENT_DYNAMIC(CTKThemeManagerStyleFactory, CObject)

namespace {

// The manager lives until the process ends; factories that outlive it
// (own factories of static controls) must not reach a destroyed one.
bool g_managerGone = false;

}  // namespace

// ---------------------------------------------------------------- theme

BOOL CTKThemeStyle::TakeSnapshot(CWnd* control)
{
    HWND hwnd = control ? control->GetSafeHwnd() : nullptr;
    HWND parent = hwnd ? ::GetParent(hwnd) : nullptr;
    if (!parent || !::IsWindow(parent))
        return FALSE;
    // The old bitmap has to go first, as Attach expects an empty object.
    m_bmpSnapshot.DeleteObject();
    // The rectangle is turned from screen into parent client coordinates, which are those of the
    // DC that GetDC returns.
    RECT rect;
    ::GetWindowRect(hwnd, &rect);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    const int cx = rect.right - rect.left, cy = rect.bottom - rect.top;
    HDC parentDC = ::GetDC(parent);
    if (!parentDC)
        return FALSE;
    HDC memory = ::CreateCompatibleDC(parentDC);
    HBITMAP bitmap = ::CreateCompatibleBitmap(parentDC, cx > 0 ? cx : 1, cy > 0 ? cy : 1);
    if (memory && bitmap) {
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        ::BitBlt(memory, 0, 0, cx, cy, parentDC, rect.left, rect.top, SRCCOPY);
        ::SelectObject(memory, old);
        m_bmpSnapshot.Attach(bitmap);
        // The member owns the bitmap now; the null keeps the cleanup below from deleting it.
        bitmap = nullptr;
    }
    if (bitmap)
        ::DeleteObject(bitmap);
    if (memory)
        ::DeleteDC(memory);
    ::ReleaseDC(parent, parentDC);
    return m_bmpSnapshot.GetSafeHandle() != nullptr;
}

BOOL CTKThemeStyle::DrawTransparentBack(CDC* dc, CWnd* control)
{
    // FALSE means nothing was drawn, so the caller still has to paint a background.
    if (!dc || !control || !(control->GetExStyle() & WS_EX_TRANSPARENT))
        return FALSE;
    if (!TakeSnapshot(control))
        return FALSE;
    RECT client;
    control->GetClientRect(&client);
    HDC memory = ::CreateCompatibleDC(dc->GetSafeHdc());
    HGDIOBJ old = ::SelectObject(memory, m_bmpSnapshot.GetSafeHandle());
    ::BitBlt(dc->GetSafeHdc(), 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    return TRUE;
}

// ---------------------------------------------------------------- factory

CTKThemeManagerStyleFactory::CTKThemeManagerStyleFactory()
{
    CTKThemeManager::Get()->AddFactory(this);
}

CTKThemeManagerStyleFactory::~CTKThemeManagerStyleFactory()
{
    delete m_pTheme;
    if (!g_managerGone)
        CTKThemeManager::Get()->RemoveFactory(this);
}

CTKThemeStyle* CTKThemeManagerStyleFactory::GetSafeTheme()
{
    if (!m_pTheme) {
        // A CreateTheme that returns null is tried again at the next call.
        m_pTheme = CreateTheme();
        if (m_pTheme) {
            // The factory is set before RefreshMetrics runs, so the theme can already reach it
            // there.
            m_pTheme->m_pFactory = this;
            m_pTheme->RefreshMetrics();
        }
    }
    return m_pTheme;
}

void CTKThemeManagerStyleFactory::SetTheme(CTKThemeStyle* theme)
{
    // The factory takes ownership of the theme. Setting the current one again must do nothing, or
    // the delete below would destroy it. After a null, GetSafeTheme creates a theme anew.
    if (theme == m_pTheme)
        return;
    delete m_pTheme;
    m_pTheme = theme;
    if (m_pTheme) {
        m_pTheme->m_pFactory = this;
        m_pTheme->RefreshMetrics();
    }
    // The loop runs over a copy, because a host may add or remove itself in OnThemeChanged and so
    // invalidate iterators into m_hosts.
    const std::vector<CTKThemeStyleHost*> hosts = m_hosts;
    for (CTKThemeStyleHost* host : hosts)
        host->OnThemeChanged();
}

void CTKThemeManagerStyleFactory::AddHost(CTKThemeStyleHost* host)
{
    if (host && std::find(m_hosts.begin(), m_hosts.end(), host) == m_hosts.end())
        m_hosts.insert(m_hosts.begin(), host);
}

void CTKThemeManagerStyleFactory::RemoveHost(CTKThemeStyleHost* host)
{
    m_hosts.erase(std::remove(m_hosts.begin(), m_hosts.end(), host), m_hosts.end());
}

// ---------------------------------------------------------------- manager

CTKThemeManager* CTKThemeManager::Get()
{
    static CTKThemeManager manager;
    return &manager;
}

CTKThemeManager::~CTKThemeManager()
{
    // Only shared factories are deleted; m_factories merely lists factories, and a host's own
    // factory belongs to that host.
    POSITION pos = m_mapShared.GetStartPosition();
    while (pos) {
        void* key = nullptr;
        void* value = nullptr;
        m_mapShared.GetNextAssoc(pos, key, value);
        delete static_cast<CTKThemeManagerStyleFactory*>(value);
    }
    m_mapShared.RemoveAll();
    // Set last, because the factories deleted above still call RemoveFactory on this manager.
    g_managerGone = true;
}

CTKThemeManagerStyleFactory* CTKThemeManager::GetSharedFactory(CRuntimeClass* factoryClass)
{
    if (!factoryClass)
        return nullptr;
    void* found = nullptr;
    if (m_mapShared.Lookup(factoryClass, found))
        return static_cast<CTKThemeManagerStyleFactory*>(found);
    CObject* made = factoryClass->CreateObject();
    auto* factory = dynamic_cast<CTKThemeManagerStyleFactory*>(made);
    // A class that cannot be created or is no factory leaves no entry in the map, so a later call
    // tries again.
    if (!factory) {
        delete made;
        return nullptr;
    }
    m_mapShared[factoryClass] = factory;
    return factory;
}

void CTKThemeManager::AddFactory(CTKThemeManagerStyleFactory* factory)
{
    m_factories.insert(m_factories.begin(), factory);
}

void CTKThemeManager::RemoveFactory(CTKThemeManagerStyleFactory* factory)
{
    m_factories.erase(std::remove(m_factories.begin(), m_factories.end(), factory), m_factories.end());
}

// ---------------------------------------------------------------- host

CTKThemeStyleHost::CTKThemeStyleHost(CRuntimeClass* factoryClass)
{
    if (factoryClass)
        SetFactoryClass(factoryClass);
}

CTKThemeStyleHost::~CTKThemeStyleHost()
{
    // Once the manager is gone, so are the shared factories, and only the host's own one may still
    // be called.
    if (CTKThemeManagerStyleFactory* factory = GetFactory())
        if (!g_managerGone || factory == m_pOwnFactory)
            factory->RemoveHost(this);
    delete m_pOwnFactory;
}

CTKThemeManagerStyleFactory* CTKThemeStyleHost::CreateFactory()
{
    CObject* made = m_pFactoryClass ? m_pFactoryClass->CreateObject() : nullptr;
    auto* factory = dynamic_cast<CTKThemeManagerStyleFactory*>(made);
    if (!factory)
        delete made;
    return factory;
}

void CTKThemeStyleHost::SetFactoryClass(CRuntimeClass* factoryClass)
{
    if (m_pSharedFactory)
        m_pSharedFactory->RemoveHost(this);
    m_pFactoryClass = factoryClass;
    m_pSharedFactory = CTKThemeManager::Get()->GetSharedFactory(factoryClass);
    // A host with its own factory is not listed with the shared one, so theme changes there do not
    // reach it.
    if (m_pSharedFactory && !m_pOwnFactory)
        m_pSharedFactory->AddHost(this);
}

CTKThemeStyle* CTKThemeStyleHost::GetTheme() const
{
    CTKThemeManagerStyleFactory* factory = GetFactory();
    return factory ? factory->GetSafeTheme() : nullptr;
}

void CTKThemeStyleHost::SetTheme(CTKThemeStyle* theme)
{
    // The host takes ownership of the theme, and null drops its own one. Without an own factory
    // there is nothing to drop.
    if (!m_pOwnFactory && !theme)
        return;
    // The host leaves its factory's list before that factory may be deleted.
    if (CTKThemeManagerStyleFactory* current = GetFactory())
        current->RemoveHost(this);
    delete m_pOwnFactory;
    m_pOwnFactory = nullptr;
    if (theme) {
        m_pOwnFactory = CreateFactory();
        if (m_pOwnFactory) {
            // The new factory has no hosts yet, so this notifies nobody; the call to
            // OnThemeChanged below tells the host once.
            m_pOwnFactory->SetTheme(theme);
            m_bOwnTheme = TRUE;
        } else {
            delete theme;  // no factory to own it
            m_bOwnTheme = FALSE;
        }
    } else {
        m_bOwnTheme = FALSE;
    }
    OnThemeChanged();
    if (CTKThemeManagerStyleFactory* factory = GetFactory())
        factory->AddHost(this);
}
