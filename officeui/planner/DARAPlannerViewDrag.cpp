// Planner data dragged over a view: the drag's origin and current place,
// and the preview of the dragged appointments where a drop would put them,
// laid out and drawn with the others.
#include "officeui/planner/DARAPlannerView.h"

#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/planner/DARAPlannerManagerCtrl.h"

#include <memory>

CDARAPlannerView::~CDARAPlannerView()
{
    ClearDragAppointments();
    m_Font.Detach();  // the caller's font
}

const CDARAAppointmentArray* CDARAPlannerView::GetQueryApps() const
{
    if (!m_pPlanner)
        return nullptr;
    const CDARAAppointmentArray& query = m_pPlanner->m_arQueryApps;
    // A move away from the origin takes the originals along; a copy or a
    // drag still at its origin leaves them where they are.
    const BOOL hideMoved = m_pPlanner->IsDragging() && m_pPlanner->m_dwDragDropEffect == DROPEFFECT_MOVE &&
                           !IsTrackingUnchanged();
    if (!hideMoved && m_arDragAppointments.GetSize() == 0)
        return &query;
    m_arLayoutApps.RemoveAll();
    for (INT_PTR i = 0; i < query.GetSize(); ++i)
        if (!hideMoved || !query[i]->IsSelected())
            m_arLayoutApps.Add(query[i]);
    m_arLayoutApps.Append(m_arDragAppointments);
    DARASortAppointments(m_arLayoutApps.GetData(), m_arLayoutApps.GetSize());
    return &m_arLayoutApps;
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

DROPEFFECT CDARAPlannerView::OnDragOver(COleDataObject* pDataObject, DWORD keyState, CPoint point)
{
    m_bDragPositionChanged = FALSE;
    if (!m_pPlanner)
        return DROPEFFECT_NONE;
    const DROPEFFECT effect = m_pPlanner->GetDropEffect(keyState, point);
    const COleDateTime at = effect != DROPEFFECT_NONE ? GetDateFromPoint(point) : COleDateTime();
    const int area = HitTestArea(point);
    const UINT resource = GetResourceIDFromPoint(point);
    const BOOL moved = at.m_dt != 0.0 && (at != m_dtCaptureCurrent || area != m_nHitAreaCurrent ||
                                          resource != m_ResourceCurrent);
    if (moved) {
        m_dtCaptureCurrent = at;
        m_nHitAreaCurrent = area;
        m_ResourceCurrent = resource;
    }
    if (effect == m_pPlanner->m_dwDragDropEffect && !moved)
        return effect;
    const BOOL hadPreview = m_arDragAppointments.GetSize() > 0;
    ClearDragAppointments();
    m_bDragPositionChanged = TRUE;
    if (effect == DROPEFFECT_NONE)
        return DROPEFFECT_NONE;
    // Over its own origin a drag shows nothing new.
    const BOOL source = m_pPlanner->IsDragging();
    if (source && IsTrackingUnchanged()) {
        m_bDragPositionChanged = hadPreview || moved;
        return effect;
    }
    std::unique_ptr<CFile> file{pDataObject ? pDataObject->GetFileData(CDARAPlannerManagerCtrl::GetClipboardFormat())
                                            : nullptr};
    CDARAAppointmentArray copies;
    if (!file || !CDARAPlannerManagerCtrl::ReadAppointmentsFromFile(file.get(), copies, m_pPlanner->GetType(),
                                                                     source ? COleDateTime() : m_dtCaptureCurrent))
        return DROPEFFECT_NONE;
    if (source)
        m_pPlanner->ShiftDragged(copies, m_dtCaptureStart, m_dtCaptureCurrent);
    m_pPlanner->FitDropped(copies, m_dtCaptureCurrent, m_nHitAreaCurrent, m_ResourceCurrent);
    if (!m_pDragStorage)
        m_pDragStorage = new CDARAAppointmentStorage;
    for (INT_PTR i = 0; i < copies.GetSize(); ++i) {
        CDARAAppointment* copy = copies[i];
        if (copy->IsRecurrence() || copy->IsRecurrenceClone())
            copy->RemoveRecurrence();
        copy->SetSelected(TRUE);
        if (!m_pDragStorage->Add(copy))
            delete copy;
    }
    m_pDragStorage->Query(m_arDragAppointments, m_DateStart, m_DateEnd);
    return effect;
}
