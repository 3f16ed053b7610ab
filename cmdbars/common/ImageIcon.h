// Command images: a picture held as an icon or as a 32-bit bitmap with
// per-pixel alpha (CTKPIconHandle), and the image of one command at one
// width with its state variants (CTKPImageIcon). Faded, shadow and disabled
// variants are made from the normal picture when first asked for.
#pragma once

#include "classlib/Afx.h"

class CTKPImageIconSet;

class CTKPIconHandle {
public:
    CTKPIconHandle() = default;
    // Borrowed: the handle is held, not owned.
    CTKPIconHandle(HICON icon) : m_hIcon(icon), m_bOwner(FALSE) {}
    CTKPIconHandle(HBITMAP bitmap) : m_hBitmap(bitmap), m_bOwner(FALSE) {}
    // Shares the other's pictures without owning them.
    CTKPIconHandle(const CTKPIconHandle& other);
    ~CTKPIconHandle() { Clear(); }
    CTKPIconHandle& operator=(const CTKPIconHandle&) = delete;

    void AttachIcon(HICON icon);
    void AttachBitmap(HBITMAP bitmap);
    // Owned copies of the other's pictures.
    void Copy(const CTKPIconHandle& other);
    void CopyBitmap(HBITMAP bitmap);
    void Clear();

    BOOL IsEmpty() const { return !m_hIcon && !m_hBitmap; }
    BOOL IsAlpha() const { return m_hBitmap != nullptr; }
    HICON GetIcon() const { return m_hIcon; }
    HBITMAP GetBitmap() const { return m_hBitmap; }
    CSize GetExtent() const;
    static CSize GetIconExtent(HICON icon);
    // The picture with its colours multiplied by alpha, made once.
    BOOL PreparePremultiplied();
    HBITMAP GetPremultiplied() const { return m_hPremultiplied; }

private:
    HICON m_hIcon = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HBITMAP m_hPremultiplied = nullptr;
    BOOL m_bOwner = TRUE;
};

class CTKPImageIcon : public CCmdTarget {
public:
    CTKPImageIcon(UINT id, int width, int height, CTKPImageIconSet* iconSet = nullptr);
    ~CTKPImageIcon() override;

    UINT GetID() const { return m_nID; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }

    CTKPIconHandle& GetIcon() { return m_hIcon; }
    CTKPIconHandle& GetFadedIcon();
    CTKPIconHandle& GetShadowIcon();
    // Other parts of the system ask for the disabled picture under this
    // name, with its create flag.
    CTKPIconHandle& GetShadowIcon(BOOL create) { return GetDisabledIcon(create); }
    CTKPIconHandle& GetHotIcon();
    CTKPIconHandle& GetCheckedIcon();
    BOOL HasDisabledIcon() const;
    CTKPIconHandle& GetDisabledIcon(BOOL create);
    // -1 for either colour makes the grey form.
    void CreateDisabledIcon(COLORREF light, COLORREF dark);

    void SetIcon(const CTKPIconHandle& icon);
    void SetHotIcon(const CTKPIconHandle& icon);
    void SetCheckedIcon(const CTKPIconHandle& icon);
    void SetDisabledIcon(const CTKPIconHandle& icon);
    void ClearMadeVariants();

    BOOL IsAlpha() const { return m_hIcon.IsAlpha(); }
    CSize GetExtent() const { return m_hIcon.GetExtent(); }
    BOOL IsScaled() const { return m_bScaled; }

    // Width 0: the icon's; height 0: kept in proportion to the width.
    void Draw(CDC* dc, CPoint point, CTKPIconHandle& handle, int width = 0, int height = 0);
    void Draw(CDC* dc, CPoint point) { Draw(dc, point, m_hIcon); }
    void Draw(CDC* dc, CPoint point, int width, int height) { Draw(dc, point, m_hIcon, width, height); }
    // A monochrome image in the colour (icons only).
    void DrawDisabledEmbossed(CDC* dc, CPoint point, CTKPIconHandle& handle, COLORREF color);

    // A copy of the icon pictures at another width; null for alpha images.
    CTKPImageIcon* CreateScaledCopy(int width);
    void Serialize(CArchive& ar) override;

    static constexpr int ARCHIVE_VERSION = 16;

private:
    friend class CTKPImageIconSet;
    BOOL IsDrawReverted() const;
    static void SerializeImage(CArchive& ar, CTKPIconHandle& handle);

    UINT m_nID;
    int m_nWidth;
    int m_nHeight;
    CTKPIconHandle m_hIcon;
    CTKPIconHandle m_hFaded;
    CTKPIconHandle m_hShadow;
    CTKPIconHandle m_hHot;
    CTKPIconHandle m_hChecked;
    CTKPIconHandle m_hDisabled;
    CTKPIconHandle m_hDisabledMade;
    BOOL m_bScaled = FALSE;
    CTKPImageIconSet* m_pIconSet;
};

// The name other parts of the system use.
using CTKPImageManagerIcon = CTKPImageIcon;

// An icon of another width (through an image list); null when it cannot be
// made.
HICON TKPScaleIcon(HICON icon, int fromWidth, int fromHeight, int toWidth);
