// Planner data dragged over a view: the drag's origin and current place,
// and the preview of the dragged appointments where a drop would put them,
// laid out and drawn with the others.
#include "officeui/planner/DARAPlannerView.h"

#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/planner/DARAPlannerManagerCtrl.h"

#include <memory>

// Keeps a preview of dragged planner data in step with the pointer. BeginTracking stores where the
// drag began, OnDragOver moves the current date and, on a change, has ResetDragPreview and
// FillDragPreview rebuild the copies from the data object. GetQueryApps then hands layout the
// window's appointments with those copies behind them. The copies belong to m_pDragStorage, while
// m_arDragAppointments and m_arLayoutApps only point at appointments, so the three have to be
// emptied together.
CDARAPlannerView::~CDARAPlannerView()
{
    ClearDragAppointments();
    m_Font.Detach();  // the caller's font
}

// The merged list is a member rebuilt on each such call, so a returned pointer shows later
// changes. The window's appointments come first and the copies last, an order the month layout
// counts on.
const CDARAAppointmentArray* CDARAPlannerView::GetQueryApps() const
{
    if (!m_pPlanner)
        return nullptr;
    const CDARAAppointmentArray& query = m_pPlanner->m_arQueryApps;
    if (!IsDragPreviewShown())
        return &query;
    m_arLayoutApps.RemoveAll();
    m_arLayoutApps.Append(query);
    m_arLayoutApps.Append(m_arDragAppointments);
    return &m_arLayoutApps;
}

// A move that is still at its origin would only cover the original with its own copy, so the
// preview is held back. With the copy effect, or with data from another window, it shows even
// there.
BOOL CDARAPlannerView::IsDragPreviewShown() const
{
    if (m_arDragAppointments.GetSize() == 0)
        return FALSE;
    return !(m_pPlanner && m_pPlanner->IsDragging() && !(m_pPlanner->m_dwDragDropEffect & DROPEFFECT_COPY) &&
             IsTrackingUnchanged());
}

BOOL CDARAPlannerView::IsDragPreview(const CDARAAppointment* app) const
{
    for (INT_PTR i = 0; i < m_arDragAppointments.GetSize(); ++i)
        if (m_arDragAppointments[i] == app)
            return TRUE;
    return FALSE;
}

// Gives 0 for an appointment that is not being dragged, 1 for an original that stays (a copy, or a
// drag still at its origin) and 2 for one that a move is taking elsewhere. Preview copies are
// selected too, hence the test that keeps them out.
int CDARAPlannerView::GetDraggedOriginalDrawing(const CDARAAppointment& app) const
{
    if (!m_pPlanner || !m_pPlanner->IsDragging() || m_pPlanner->m_dwDragDropEffect == 0 || !app.IsSelected() ||
        IsDragPreview(&app))
        return 0;
    return (m_pPlanner->m_dwDragDropEffect & DROPEFFECT_COPY) || IsTrackingUnchanged() ? 1 : 2;
}

void CDARAPlannerView::BeginTracking(CPoint point)
{
    m_dtCaptureStart = m_dtCaptureCurrent = GetDateFromPoint(point);
    m_nHitAreaStart = m_nHitAreaCurrent = HitTestArea(point);
    m_ResourceStart = m_ResourceCurrent = GetResourceIDFromPoint(point);
    m_bDragPositionChanged = FALSE;
    BeginResize(point);
}

void CDARAPlannerView::EndTracking()
{
    // The default date has the value 0.0, which IsTrackingOrigin reads as no drag under way. Start
    // and current stay equal, so IsTrackingUnchanged is TRUE between drags.
    m_dtCaptureStart = m_dtCaptureCurrent = COleDateTime();
    m_nHitAreaStart = m_nHitAreaCurrent = HT_Nothing;
    m_ResourceStart = m_ResourceCurrent = 0;
    m_bDragPositionChanged = FALSE;
    EndResize();
}

BOOL CDARAPlannerView::IsTrackingUnchanged() const
{
    return m_dtCaptureCurrent == m_dtCaptureStart && m_nHitAreaCurrent == m_nHitAreaStart &&
           m_ResourceCurrent == m_ResourceStart;
}

BOOL CDARAPlannerView::IsTrackingOrigin(CPoint point) const
{
    return m_dtCaptureStart.m_dt != 0.0 && GetDateFromPoint(point) == m_dtCaptureStart &&
           HitTestArea(point) == m_nHitAreaStart && GetResourceIDFromPoint(point) == m_ResourceStart;
}

void CDARAPlannerView::ClearDragAppointments()
{
    delete m_pDragStorage;  // with its copies
    m_pDragStorage = nullptr;
    m_arDragAppointments.RemoveAll();
    m_arLayoutApps.RemoveAll();
}

// Leaves an empty storage behind, never a null one, because FillDragPreview adds to it without a
// test.
void CDARAPlannerView::ResetDragPreview()
{
    if (m_pDragStorage)
        m_pDragStorage->RemoveAll();
    else
        m_pDragStorage = new CDARAAppointmentStorage;
    m_arDragAppointments.RemoveAll();
    m_arLayoutApps.RemoveAll();
}

// Needs a planner and a preceding ResetDragPreview. FALSE means the data could not be read; TRUE
// can still leave no preview, when no copy falls in the shown dates.
BOOL CDARAPlannerView::FillDragPreview(COleDataObject* pDataObject, const COleDateTime& target,
                                       const std::function<void(CDARAAppointment&)>& fit)
{
    const BOOL source = m_pPlanner->IsDragging();
    CDARAAppointmentArray copies;
    try {
        std::unique_ptr<CFile> file{
            pDataObject ? pDataObject->GetFileData(CDARAPlannerManagerCtrl::GetClipboardFormat()) : nullptr};
        // For a drag from this window the copies are read with an empty date and shifted below by
        // the way from the drag's start to the target. Foreign data has no such start, so the
        // target goes straight to the reader.
        if (!file || !CDARAPlannerManagerCtrl::ReadAppointmentsFromFile(file.get(), copies, m_pPlanner->GetType(),
                                                                         source ? COleDateTime() : target))
            return FALSE;
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    if (source)
        m_pPlanner->ShiftDragged(copies, m_dtCaptureStart, target);
    for (INT_PTR i = 0; i < copies.GetSize(); ++i) {
        CDARAAppointment* copy = copies[i];
        copy->SetSelected(TRUE);
        if (fit)
            fit(*copy);
        // The storage owns a copy once it accepts it; a refused one has no other owner and is
        // deleted here.
        if (!m_pDragStorage->Add(copy))
            delete copy;
    }
    m_pDragStorage->Query(m_arDragAppointments, m_DateStart, m_DateEnd);
    return TRUE;
}

DROPEFFECT CDARAPlannerView::OnDragOver(COleDataObject* pDataObject, DWORD keyState, CPoint point)
{
    if (!m_pPlanner)
        return DROPEFFECT_NONE;
    const BOOL unchangedBefore = IsTrackingUnchanged();
    const DROPEFFECT effect = GetDropEffect(keyState, point);
    m_bDragPositionChanged = 0;
    BOOL moved = FALSE;
    if (effect != DROPEFFECT_NONE) {
        const COleDateTime at = GetDateFromPoint(point);
        // A point without a date keeps the last good one, so the preview stays where it was.
        if (at.m_dt != 0.0 && at != m_dtCaptureCurrent) {
            m_dtCaptureCurrent = at;
            moved = TRUE;
        }
    }
    // Reading the data again is costly, so it happens only when the effect differs from the one
    // the planner holds or the date has moved.
    if (effect != m_pPlanner->m_dwDragDropEffect || moved) {
        ResetDragPreview();
        if (effect == DROPEFFECT_NONE) {
            m_bDragPositionChanged = 1;
            return DROPEFFECT_NONE;
        }
        if (!FillDragPreview(pDataObject, m_dtCaptureCurrent, nullptr))
            return DROPEFFECT_NONE;
        m_bDragPositionChanged = 1;
        return effect;
    }
    if (IsTrackingUnchanged() != unchangedBefore)
        m_bDragPositionChanged = 1;
    return effect;
}
