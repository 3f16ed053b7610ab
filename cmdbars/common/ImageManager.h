// The toolkit's command images: for every command id an icon set with one
// image per width. Images come from icon, toolbar and bitmap resources
// (masked or 32-bit with alpha), image lists and single icons; a missing
// width is scaled from the nearest; images of a command go to and from the
// property exchange and the clipboard; ids for images added at run time are
// generated.
#pragma once

#include "cmdbars/common/ImageIcon.h"

class CTKPPropExchange;
class COleDataObject;

// Image states of the loading operations.
enum TKPImageState : int {
    TKPIMAGE_NORMAL = 0,
    TKPIMAGE_DISABLED = 1,
    TKPIMAGE_HOT = 2,
    TKPIMAGE_CHECKED = 3,
};

class CTKPImageManager;

class CTKPImageIconSet : public CCmdTarget {
public:
    CTKPImageIconSet(UINT id, CTKPImageManager* manager);
    ~CTKPImageIconSet() override;

    UINT GetID() const { return m_nID; }
    CTKPImageManager* GetManager() const { return m_pManager; }
    // The icon of the width; with scaling, the nearest width scaled (alpha
    // images and width 0 give the nearest unchanged).
    CTKPImageIcon* GetIcon(UINT width, BOOL scaled = TRUE);
    // The icon of exactly that width, made (height 15) when missing.
    CTKPImageIcon* CreateIcon(UINT width);
    void SetIcon(const CTKPIconHandle& icon, UINT width);
    void SetDisabledIcon(const CTKPIconHandle& icon, UINT width);
    void SetHotIcon(const CTKPIconHandle& icon, UINT width);
    void SetCheckedIcon(const CTKPIconHandle& icon, UINT width);
    // Takes an icon made elsewhere (it belongs to the set from now on).
    void AddIcon(UINT width, CTKPImageIcon* icon);
    // Drops scaled copies and the made variants of the others.
    void RefreshAll();
    void RemoveAll();
    BOOL IsEmpty() const { return m_mapIcons.IsEmpty(); }

    CMap<UINT, UINT, CTKPImageIcon*, CTKPImageIcon*> m_mapIcons;

private:
    friend class CTKPImageIcon;
    void OnPictureChanged(CTKPImageIcon* changed);

    UINT m_nID;
    CTKPImageManager* m_pManager;
};

class CTKPImageManager : public CCmdTarget {
public:
    static constexpr UINT FIRST_GENERATED_ID = 68266;

    CTKPImageManager();
    ~CTKPImageManager() override;

    // The process-wide manager.
    static CTKPImageManager* Get();

    BOOL SetIcon(const CTKPIconHandle& icon, UINT id, UINT width = 0, UINT height = 0, int state = TKPIMAGE_NORMAL);
    BOOL SetIconsFromIconResource(UINT iconId, UINT id, UINT width = 0, UINT height = 0, int state = TKPIMAGE_NORMAL);
    BOOL SetIconsFromBitmap(UINT bitmapId, const UINT* ids, int count, UINT width = 0, UINT height = 0,
                            int state = TKPIMAGE_NORMAL);
    BOOL SetIconsFromToolBar(UINT toolBarId, int state = TKPIMAGE_NORMAL) { return SetIconsFromToolBar(toolBarId, toolBarId, state); }
    BOOL SetIconsFromToolBar(UINT toolBarId, UINT bitmapId, int state = TKPIMAGE_NORMAL);
    BOOL SetIconsFromBitmapHandle(HBITMAP bitmap, const UINT* ids, int count, UINT width, UINT height,
                                  int state = TKPIMAGE_NORMAL, BOOL alpha = FALSE);
    BOOL SetIconsFromImageList(HIMAGELIST imageList, const UINT* ids, int count, UINT width = 0, UINT height = 0,
                               int state = TKPIMAGE_NORMAL);
    // The names other parts of the system use for the bitmap loaders.
    BOOL SetIcons(UINT bitmapId, const UINT* ids, int count, CSize size, int state = TKPIMAGE_NORMAL)
    {
        return SetIconsFromBitmap(bitmapId, ids, count, static_cast<UINT>(size.cx), static_cast<UINT>(size.cy), state);
    }
    BOOL SetIcons(HBITMAP bitmap, const UINT* ids, int count, CSize size, int state = TKPIMAGE_NORMAL)
    {
        return SetIconsFromBitmapHandle(bitmap, ids, count, static_cast<UINT>(size.cx), static_cast<UINT>(size.cy),
                                        state, FALSE);
    }
    UINT AddCustomIcon(const CTKPIconHandle& icon);
    CTKPImageIcon* GetImage(UINT id, UINT width);
    CTKPImageIconSet* GetIconSet(UINT id) const;
    void RemoveAll();
    void RefreshAll();
    BOOL IsAlphaIconsSupported() const { return m_pfnAlphaBlend != nullptr; }
    // AlphaBlend of a premultiplied 32-bit bitmap, source over, per-pixel
    // alpha; false when the function is missing.
    BOOL AlphaBlendBitmap(HDC dc, HBITMAP bitmap, const RECT& source, const RECT& target) const;

    COLORREF GetMaskColor() const { return m_clrMask; }
    void SetMaskColor(COLORREF color) { m_clrMask = color; }
    BOOL IsDrawReverted() const { return m_bDrawReverted; }
    void DrawReverted(BOOL reverted) { m_bDrawReverted = reverted; }
    UINT GetNextId() const { return m_nNextId; }

    // Clipboard: the caller opens and empties the clipboard.
    BOOL CopyToClipboard(UINT id);
    UINT PasteFromClipboard(COleDataObject& data);
    // Loads or stores the images of one command; a load of damaged or
    // foreign data throws the class library's archive exception.
    void DoPropExchangeIcons(UINT id, CTKPPropExchange* px);
    void DoPropExchange(CTKPPropExchange* px);
    void Serialize(CArchive& ar) override;

    // 32-bit bitmap helpers.
    // A 52-byte BITMAPINFO block and width x height x 4 bytes of pixels.
    static BOOL GetBitmapBits32(HDC dc, HBITMAP bitmap, BITMAPINFO*& info, BYTE*& bits);
    static HBITMAP CopyAlphaBitmap(HBITMAP bitmap);
    static HBITMAP PreMultiplyAlphaBitmap(HBITMAP bitmap);
    static HBITMAP LoadAlphaBitmap(UINT id);
    static BOOL IsAlphaBitmapResource(UINT id);
    static BOOL IsAlphaBitmapFile(LPCWSTR path);
    static HBITMAP LoadAlphaIcon(LPCWSTR path, int width);
    // From an RT_ICON, or the fitting entries of an RT_GROUP_ICON.
    static BOOL LoadIconFromResource(CTKPIconHandle& handle, HMODULE module, UINT id, int width, int height,
                                     BOOL group);
    // An icon file's bytes checked and turned into a 32-bit image.
    static HBITMAP LoadAlphaIconFromMemory(const BYTE* data, size_t size, int width);

    static UINT GetClipboardFormat();
    static UINT GetAlphaClipboardFormat();

private:
    CTKPImageIconSet* GetOrCreateSet(UINT id);

    COLORREF m_clrMask = static_cast<COLORREF>(-1);
    CMap<UINT, UINT, CTKPImageIconSet*, CTKPImageIconSet*> m_mapImages;
    UINT m_nNextId = FIRST_GENERATED_ID;
    HMODULE m_hMsImg32 = nullptr;
    using AlphaBlendFn = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);
    AlphaBlendFn m_pfnAlphaBlend = nullptr;
    BOOL m_bDrawReverted = FALSE;
};

// comctl32 6 or later.
BOOL TKPIsComCtl6();
