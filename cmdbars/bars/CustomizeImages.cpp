// The button-image commands of the customization sheet: copy, paste and
// edit the selected control's image.
#include "cmdbars/bars/CustomizeSheet.h"

#include "cmdbars/bars/CommandBar.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/ImageEditorDlg.h"
#include "cmdbars/common/ImageIcon.h"
#include "cmdbars/common/ImageManager.h"
#include "cmdbars/common/MouseTracker.h"
#include "classlib/OleDataObject.h"

namespace {

// Refreshes the bar that shows the control, so call it after CustomIconId is set. A control
// without a parent bar is skipped, and a bar that has no window yet gets only the new layout,
// since there is nothing to repaint.
void Relayout(CTKPControl* control)
{
    if (CTKPCommandBar* bar = control->GetParent()) {
        bar->OnRecalcLayout();
        if (bar->GetSafeHwnd())
            bar->Invalidate();
    }
}

}  // namespace

// Puts the image on the clipboard in up to three forms: a plain CF_BITMAP, a marker saying that
// the bitmap carries alpha, and the image manager's own format. PasteButtonImage looks for them in
// the reverse order, richest first.
BOOL CTKPCustomizeSheet::CopyButtonImage()
{
    CTKPControl* selected = GetSelectedControl();
    const int imageId = selected ? selected->GetIconIdInUse() : 0;
    CTKPImageManager* images = m_pCommandBars->GetImageManager();
    CTKPImageIcon* image = imageId > 0 ? images->GetImage(static_cast<UINT>(imageId), 16) : nullptr;
    if (!image)
        return FALSE;
    CSize size = image->GetExtent();
    HBITMAP bitmap = nullptr;
    const BOOL alpha = image->IsAlpha();
    if (alpha) {
        bitmap = CTKPImageManager::CopyAlphaBitmap(image->GetIcon().GetBitmap());
    } else {
        // An icon without alpha is drawn over the button-face colour. PasteButtonImage later turns
        // that same colour back into transparency, so the two must stay in step.
        HDC screen = ::GetDC(nullptr);
        HDC memory = ::CreateCompatibleDC(screen);
        // Made from the screen DC because a fresh memory DC holds a monochrome bitmap, and a
        // bitmap compatible with it would lose the colours.
        bitmap = ::CreateCompatibleBitmap(screen, size.cx, size.cy);
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        RECT all{0, 0, size.cx, size.cy};
        ::FillRect(memory, &all, ::GetSysColorBrush(COLOR_BTNFACE));
        ::DrawStateW(memory, nullptr, nullptr, reinterpret_cast<LPARAM>(image->GetIcon().GetIcon()), 0, 0, 0, 0, 0,
                     DST_ICON | DSS_NORMAL);
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
        ::ReleaseDC(nullptr, screen);
    }
    if (!bitmap)
        return FALSE;
    // Until SetClipboardData succeeds the bitmap belongs to this method, hence the DeleteObject on
    // both early exits. Afterwards the system owns it and it must not be deleted here.
    if (!::OpenClipboard(m_hWnd)) {
        ::DeleteObject(bitmap);
        return FALSE;
    }
    if (!::EmptyClipboard()) {
        ::CloseClipboard();
        ::DeleteObject(bitmap);
        return FALSE;
    }
    ::SetClipboardData(CF_BITMAP, bitmap);
    // Only the presence of this format is tested when pasting; the single byte is never given a
    // value.
    if (alpha) {
        if (HGLOBAL marker = ::GlobalAlloc(GMEM_MOVEABLE, 1))
            ::SetClipboardData(CTKPImageManager::GetAlphaClipboardFormat(), marker);
    }
    if (images->GetIconSet(static_cast<UINT>(imageId)))
        images->CopyToClipboard(static_cast<UINT>(imageId));
    ::CloseClipboard();
    return TRUE;
}

// Tries the manager's own format first, then a CF_BITMAP with or without the alpha marker. The
// control gets its new CustomIconId only once the manager has returned a nonzero id, so a failed
// paste leaves it as it was.
BOOL CTKPCustomizeSheet::PasteButtonImage()
{
    CTKPControl* selected = GetSelectedControl();
    if (!selected)
        return FALSE;
    CTKPImageManager* images = m_pCommandBars->GetImageManager();
    COleDataObject data;
    if (!data.AttachClipboard())
        return FALSE;
    if (data.IsDataAvailable(static_cast<CLIPFORMAT>(CTKPImageManager::GetClipboardFormat()))) {
        UINT id = images->PasteFromClipboard(data);
        if (!id)
            return FALSE;
        selected->CustomIconId = static_cast<int>(id);
        Relayout(selected);
        return TRUE;
    }
    if (!::OpenClipboard(m_hWnd))
        return FALSE;
    // The handle stays the clipboard's property: it is not deleted here, and it must be used
    // before CloseClipboard.
    HBITMAP bitmap = static_cast<HBITMAP>(::GetClipboardData(CF_BITMAP));
    const BOOL alpha = ::IsClipboardFormatAvailable(CTKPImageManager::GetAlphaClipboardFormat());
    BITMAP info{};
    if (!bitmap || !::GetObjectW(bitmap, sizeof(info), &info) || info.bmWidth <= 0 || info.bmHeight <= 0) {
        ::CloseClipboard();
        return FALSE;
    }
    CTKPIconHandle icon;
    if (alpha) {
        icon.CopyBitmap(bitmap);
    } else {
        // The list has the bitmap's own size, so adding the bitmap yields one image. Pixels of the
        // button-face colour become the transparent mask, including any that were meant to be that
        // colour.
        HIMAGELIST list = ::ImageList_Create(info.bmWidth, info.bmHeight, ILC_COLOR24 | ILC_MASK, 0, 1);
        if (list) {
            // ImageList_AddMasked may alter the bitmap it is given, so it works on a copy and not
            // on the clipboard's handle.
            HBITMAP copy = static_cast<HBITMAP>(::CopyImage(bitmap, IMAGE_BITMAP, 0, 0, 0));
            if (copy) {
                ::ImageList_AddMasked(list, copy, ::GetSysColor(COLOR_BTNFACE));
                ::DeleteObject(copy);
            }
            // A count of 0 means that copying or adding failed; the icon then stays empty and the
            // check below returns FALSE.
            if (::ImageList_GetImageCount(list) == 1)
                icon.AttachIcon(::ImageList_GetIcon(list, 0, ILD_NORMAL));
            ::ImageList_Destroy(list);
        }
    }
    ::CloseClipboard();
    if (icon.IsEmpty())
        return FALSE;
    UINT id = images->AddCustomIcon(icon);
    if (!id)
        return FALSE;
    selected->CustomIconId = static_cast<int>(id);
    Relayout(selected);
    return TRUE;
}

BOOL CTKPCustomizeSheet::EditButtonImage()
{
    CTKPControl* selected = GetSelectedControl();
    const int imageId = selected ? selected->GetIconIdInUse() : 0;
    // A positive id also proves that selected is not null, which the code below relies on.
    if (imageId <= 0)
        return FALSE;
    if (CTKPMouseTracker* tracker = CTKPMouseTracker::GetIfAny())
        tracker->CloseAllTracking();
    CTKPCommandBar* bar = selected->GetParent();
    const CSize iconSize = bar ? bar->GetIconSize() : CSize(16, 16);
    CTKPImageEditorDlg dialog(this);
    // The picture is requested at the bar's icon width, 16 if there is no bar. Without such an
    // image the editor gets only the size.
    if (CTKPImageIcon* image = m_pCommandBars->GetImageManager()->GetImage(static_cast<UINT>(imageId),
                                                                          static_cast<UINT>(iconSize.cx)))
        dialog.SetPicture(image);
    else
        dialog.SetPictureSize(iconSize);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    CTKPIconHandle icon;
    return dialog.GetIcon(icon) && ApplyEditedImage(selected, icon);
}

// A control that already has a custom image keeps its id and the picture under it is replaced.
// Otherwise a new id is added: a control with CustomIconId 0 showing image 120 gets a fresh id,
// and 120 stays unchanged for its other users.
BOOL CTKPCustomizeSheet::ApplyEditedImage(CTKPControl* control, const CTKPIconHandle& icon)
{
    if (!control || icon.IsEmpty())
        return FALSE;
    CTKPImageManager* images = m_pCommandBars->GetImageManager();
    if (control->CustomIconId > 0) {
        CSize size = icon.GetExtent();
        images->SetIcon(icon, static_cast<UINT>(control->CustomIconId), static_cast<UINT>(size.cx),
                        static_cast<UINT>(size.cy));
    } else {
        UINT id = images->AddCustomIcon(icon);
        if (!id)
            return FALSE;
        control->CustomIconId = static_cast<int>(id);
    }
    Relayout(control);
    return TRUE;
}
