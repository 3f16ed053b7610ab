// Themes of the toolkit's simple controls. Each control family has a theme
// factory that owns the theme doing the drawing; all controls of a family
// share the family's factory (kept by the process's theme manager) unless a
// control is given a theme of its own. A factory tells the controls on it
// when its theme is replaced.
#pragma once

#include "classlib/Afx.h"

#include <vector>

class CTKThemeManagerStyleFactory;
class CTKThemeStyleHost;

// The base of every theme: it can also draw a control as if transparent,
// from a snapshot of its parent's pixels.
class CTKThemeStyle {
public:
    CTKThemeStyle() = default;
    virtual ~CTKThemeStyle() = default;
    CTKThemeStyle(const CTKThemeStyle&) = delete;
    CTKThemeStyle& operator=(const CTKThemeStyle&) = delete;

    // Reloads colours and sizes.
    virtual void RefreshMetrics() {}
    // Copies the parent's pixels under the control.
    virtual BOOL TakeSnapshot(CWnd* control);
    // For a control with WS_EX_TRANSPARENT: a fresh snapshot drawn at (0, 0).
    virtual BOOL DrawTransparentBack(CDC* dc, CWnd* control);

    CTKThemeManagerStyleFactory* m_pFactory = nullptr;
    CBitmap m_bmpSnapshot;
};

class CTKThemeManagerStyleFactory : public CObject {
    DECLARE_DYNAMIC(CTKThemeManagerStyleFactory)
public:
    CTKThemeManagerStyleFactory();
    ~CTKThemeManagerStyleFactory() override;

    // The owned theme, made on first request.
    CTKThemeStyle* GetSafeTheme();
    // Replaces the owned theme and tells every host.
    void SetTheme(CTKThemeStyle* theme);
    // A new theme of the family's default look.
    virtual CTKThemeStyle* CreateTheme() { return nullptr; }

    void AddHost(CTKThemeStyleHost* host);
    void RemoveHost(CTKThemeStyleHost* host);
    const std::vector<CTKThemeStyleHost*>& GetHosts() const { return m_hosts; }

private:
    CTKThemeStyle* m_pTheme = nullptr;
    std::vector<CTKThemeStyleHost*> m_hosts;  // newest first
};

// The process's theme manager: one shared factory per family.
class CTKThemeManager {
public:
    static CTKThemeManager* Get();
    ~CTKThemeManager();

    // The family's shared factory, made from its class record when missing;
    // null when the class cannot make one.
    CTKThemeManagerStyleFactory* GetSharedFactory(CRuntimeClass* factoryClass);
    void AddFactory(CTKThemeManagerStyleFactory* factory);
    void RemoveFactory(CTKThemeManagerStyleFactory* factory);
    int GetFactoryCount() const { return static_cast<int>(m_factories.size()); }

private:
    CTKThemeManager() = default;
    CMapPtrToPtr m_mapShared;
    std::vector<CTKThemeManagerStyleFactory*> m_factories;  // every factory, newest first
};

// A second base of every themed control.
class CTKThemeStyleHost {
public:
    explicit CTKThemeStyleHost(CRuntimeClass* factoryClass = nullptr);
    virtual ~CTKThemeStyleHost();
    CTKThemeStyleHost(const CTKThemeStyleHost&) = delete;
    CTKThemeStyleHost& operator=(const CTKThemeStyleHost&) = delete;

    // A new factory of the host's factory class.
    virtual CTKThemeManagerStyleFactory* CreateFactory();
    virtual void OnThemeChanged() {}

    void SetFactoryClass(CRuntimeClass* factoryClass);
    CTKThemeManagerStyleFactory* GetFactory() const { return m_pOwnFactory ? m_pOwnFactory : m_pSharedFactory; }
    CTKThemeStyle* GetTheme() const;
    // A theme of the host's own (taken over), or null to share again.
    void SetTheme(CTKThemeStyle* theme);
    BOOL HasOwnTheme() const { return m_bOwnTheme; }

protected:
    BOOL m_bOwnTheme = FALSE;
    CRuntimeClass* m_pFactoryClass = nullptr;
    CTKThemeManagerStyleFactory* m_pOwnFactory = nullptr;
    CTKThemeManagerStyleFactory* m_pSharedFactory = nullptr;
};
