// Soft shadows of popups (and, in the flat looks, of the control that
// opened one): small top-most windows beside the owner that follow it,
// with per-pixel alpha where layered windows exist and plain two-pixel
// strips elsewhere. One manager keeps every living shadow.
#pragma once

#include "classlib/Afx.h"
#include "cmdbars/common/Hooks.h"

#include <cstdint>
#include <vector>

class CTKPCommandBar;
class CTKPControl;
class CTKPBarPaintManager;

class CTKPShadowWnd : public CWnd {
public:
    enum Side { Right = 0, Bottom = 1 };

    CTKPShadowWnd() : m_hook(this) {}
    ~CTKPShadowWnd() override;

    // Creates the window on first use and puts it beside the rectangle.
    BOOL Place(int side, const CRect& rect);
    // Cuts a screen rectangle out of the window's region (only the last one
    // given stays cut out).
    void ExcludeRect(const CRect& rect);
    void AlignWithNeighbours(const CPtrList& shadows);
    CTKPBarPaintManager* GetOwnerPaintManager() const;

    // Hears the owner's messages: shows, hides and goes with it.
    class HookClient : public CTKPHookClient {
    public:
        explicit HookClient(CTKPShadowWnd* shadow) : m_pShadow(shadow) {}
        int OnHookMessage(HWND hwnd, UINT message, WPARAM& wParam, LPARAM& lParam, LRESULT& result) override;

    private:
        CTKPShadowWnd* m_pShadow;
    };

    HookClient m_hook;
    int m_nSide = Bottom;
    BOOL m_bFlat = FALSE;
    CWnd* m_pOwner = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void UpdateLayeredImage(int cx, int cy);
};

class CTKPShadowManager {
public:
    using UpdateLayeredWindowFn = BOOL(WINAPI*)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*,
                                                DWORD);

    CTKPShadowManager();
    ~CTKPShadowManager();
    static CTKPShadowManager& Get();

    void CreatePopupShadows(CTKPCommandBar* popup, const CRect& exclude);
    // The control that opened a popup casts a shadow as long as the popup
    // lives (flat looks only).
    void CreateControlShadows(CTKPControl* control);
    void RemoveShadows(CWnd* owner);
    CTKPShadowWnd* CreateShadow(int side, const CRect& rect, const CRect& exclude, CWnd* owner);
    void DestroyShadow(CTKPShadowWnd* shadow);
    BOOL IsLayeredAvailable() const { return m_bLayered; }
    // Tests pose as a system without layered windows (and back).
    void SetLayeredAvailable(BOOL available) { m_bLayered = available && m_pfnUpdateLayeredWindow; }
    // Thickness of a shadow: 4 with layered windows, 2 without.
    int GetShadowSize() const { return m_bLayered ? 4 : 2; }

    // The shadow's pixels (alpha << 24 plus colour), bottom-up rows of cx.
    static std::vector<uint32_t> BuildImage(int side, int cx, int cy, BOOL flat, COLORREF color);
    // The image laid over the backdrop (what the screen shows under the
    // shadow) as premultiplied source-over, fully opaque: a display that
    // does not compose per-pixel alpha shows the same soft shadow.
    static void BlendOverBackdrop(std::vector<uint32_t>& image, const uint32_t* backdrop);

    // UpdateLayeredWindow was found.
    BOOL m_bLayered = FALSE;
    UpdateLayeredWindowFn m_pfnUpdateLayeredWindow = nullptr;
    // The living shadows (CTKPShadowWnd*), in creation order.
    CPtrList shadows{10};
};
