// Appointments through the clipboard: the private format's writer and
// reader (an archive of a count and the appointment objects), the move to
// the target date, copy, cut and paste, and the change operations a parent
// may refuse.
#include "officeui/planner/DARAPlannerManagerCtrl.h"
#include "classlib/Archive.h"
#include "classlib/MemFile.h"
#include "officeui/foundation/DARAResourceScope.h"
#include "officeui/planner/DARAPlannerHelpers.h"

#include <algorithm>
#include <cmath>
#include <vector>

const UINT CDARAPlannerManagerCtrl::DARA_PLANNER_BEGIN_CHANGE_OPERATION =
    ::RegisterWindowMessageW(L"DARA_PLANNER_BEGIN_CHANGE_OPERATION");
const UINT CDARAPlannerManagerCtrl::DARA_PLANNER_END_CHANGE_OPERATION =
    ::RegisterWindowMessageW(L"DARA_PLANNER_END_CHANGE_OPERATION");
const UINT CDARAPlannerManagerCtrl::DARA_PLANNER_DROP_APPOINTMENTS =
    ::RegisterWindowMessageW(L"DARA_PLANNER_DROP_APPOINTMENTS");
const UINT CDARAPlannerManagerCtrl::DARA_PLANNER_BEFORE_UPDATE_APPOINTMENT =
    ::RegisterWindowMessageW(L"DARA_PLANNER_BEFORE_UPDATE_APPOINTMENT");
const UINT CDARAPlannerManagerCtrl::DARA_PLANNER_UPDATE_APPOINTMENT =
    ::RegisterWindowMessageW(L"DARA_PLANNER_UPDATE_APPOINTMENT");
const UINT CDARAPlannerManagerCtrl::DARA_PLANNER_DRAG_APPOINTMENTS =
    ::RegisterWindowMessageW(L"DARA_PLANNER_DRAG_APPOINTMENTS");

namespace {

void DeleteAll(CDARAAppointmentArray& apps)
{
    for (INT_PTR i = 0; i < apps.GetSize(); ++i)
        delete apps[i];
    apps.RemoveAll();
}

BOOL IsSound(const CDARAAppointment& app)
{
    return app.GetStart().GetStatus() == COleDateTime::valid && app.GetFinish().GetStatus() == COleDateTime::valid &&
           app.GetStart() <= app.GetFinish();
}

HWND ClipboardOwner(const CWnd& planner)
{
    CWnd* main = AfxGetMainWnd();
    return main && main->GetSafeHwnd() ? main->GetSafeHwnd() : planner.GetSafeHwnd();
}

}  // namespace

CLIPFORMAT CDARAPlannerManagerCtrl::GetClipboardFormat()
{
    static const CLIPFORMAT format = static_cast<CLIPFORMAT>(::RegisterClipboardFormatW(GetClipboardFormatName()));
    return format;
}

BOOL CDARAPlannerManagerCtrl::WriteAppointments(CArchive& ar, const CDARAAppointmentArray& apps)
{
    std::vector<CDARAAppointment*> copied;
    for (INT_PTR i = 0; i < apps.GetSize(); ++i)
        if (apps[i] && apps[i]->CanCopy())
            copied.push_back(apps[i]);
    if (copied.empty())
        return FALSE;
    try {
        ar << static_cast<int>(copied.size());
        for (CDARAAppointment* app : copied)
            ar.WriteObject(app);
    } catch (CArchiveException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

BOOL CDARAPlannerManagerCtrl::SerializeAppointmentsToFile(CFile* pFile, const CDARAAppointmentArray& apps)
{
    if (!pFile || apps.GetSize() == 0)
        return FALSE;
    // Other failures than the archive's reach the caller, who tells the user.
    CArchive ar(pFile, CArchive::store, 4096);
    const BOOL written = WriteAppointments(ar, apps);
    ar.Close();
    return written;
}

void CDARAPlannerManagerCtrl::GetSelectedAppointments(CDARAAppointmentArray& apps) const
{
    apps.RemoveAll();
    for (POSITION pos = m_lsSelectedApps.GetHeadPosition(); pos;)
        apps.Add(m_lsSelectedApps.GetNext(pos));
}

BOOL CDARAPlannerManagerCtrl::SerializeSelection(CFile* pFile) const
{
    CDARAAppointmentArray selected;
    GetSelectedAppointments(selected);
    return SerializeAppointmentsToFile(pFile, selected);
}

BOOL CDARAPlannerManagerCtrl::ReadAppointments(CArchive& ar, CDARAAppointmentArray& apps, int viewType,
                                               const COleDateTime& target)
{
    // What the array held stays the caller's.
    apps.RemoveAll();
    try {
        int count = 0;
        ar >> count;
        // Any process can put this format on the clipboard: a count that the
        // bytes cannot hold (each object takes at least a two-byte tag) is
        // refused before anything is made.
        CFile* file = ar.GetFile();
        const ULONGLONG length = file ? file->GetLength() : 0;
        if (count <= 0 || static_cast<ULONGLONG>(count) > length / 2)
            return FALSE;
        for (int i = 0; i < count; ++i) {
            CObject* object = ar.ReadObject(RUNTIME_CLASS(CDARAAppointment));
            if (object)
                apps.Add(static_cast<CDARAAppointment*>(object));
        }
    } catch (CArchiveException* e) {
        e->Delete();
        DeleteAll(apps);
        return FALSE;
    } catch (CException*) {
        DeleteAll(apps);
        throw;  // the caller tells the user
    } catch (...) {
        // A value of another kind than its class reads (any process may
        // put this format on the clipboard) is refused like a short one.
        DeleteAll(apps);
        return FALSE;
    }
    for (INT_PTR i = 0; i < apps.GetSize(); ++i)
        if (!IsSound(*apps[i])) {
            DeleteAll(apps);
            return FALSE;
        }
    if (apps.GetSize() == 0)
        return FALSE;

    if (target.m_dt != 0.0 && target.GetStatus() == COleDateTime::valid) {
        COleDateTime earliest = apps[0]->GetStart();
        for (INT_PTR i = 1; i < apps.GetSize(); ++i)
            if (apps[i]->GetStart() < earliest)
                earliest = apps[i]->GetStart();
        // The day views keep the minutes past the hour, the week and month
        // views the time of day.
        COleDateTime cut = DARADayOf(earliest);
        if (viewType != VIEW_WEEK && viewType != VIEW_MONTH)
            cut = cut + COleDateTimeSpan(0, earliest.GetHour(), 0, 0);
        const BOOL forward = cut < target;
        MoveAppointments(apps, forward ? target - cut : cut - target, forward);
    }
    return TRUE;
}

BOOL CDARAPlannerManagerCtrl::ReadAppointmentsFromFile(CFile* pFile, CDARAAppointmentArray& apps, int viewType,
                                                       const COleDateTime& target)
{
    if (!pFile)
        return FALSE;
    CArchive ar(pFile, CArchive::load, 4096);
    const BOOL read = ReadAppointments(ar, apps, viewType, target);
    ar.Close();
    return read;
}

void CDARAPlannerManagerCtrl::MoveAppointments(CDARAAppointmentArray& apps, const COleDateTimeSpan& span,
                                               BOOL bForward)
{
    if (apps.GetSize() == 0 || span.GetStatus() != COleDateTimeSpan::valid)
        return;
    // Whole seconds: a span in days drifts by a fraction of one otherwise.
    const double seconds = std::floor(span.GetTotalSeconds() + 0.5);
    const COleDateTimeSpan step(0, 0, 0, static_cast<int>(bForward ? seconds : -seconds));
    for (INT_PTR i = 0; i < apps.GetSize(); ++i) {
        CDARAAppointment* app = apps[i];
        const COleDateTime start = app->GetStart() + step, finish = app->GetFinish() + step;
        app->SetInterval(COleDateTime(start.GetYear(), start.GetMonth(), start.GetDay(), start.GetHour(),
                                      start.GetMinute(), start.GetSecond()),
                         COleDateTime(finish.GetYear(), finish.GetMonth(), finish.GetDay(), finish.GetHour(),
                                      finish.GetMinute(), finish.GetSecond()));
    }
}

BOOL CDARAPlannerManagerCtrl::IsAppointmentDataAvailable(COleDataObject* pDataObject)
{
    return pDataObject && GetClipboardFormat() != 0 && pDataObject->IsDataAvailable(GetClipboardFormat());
}

int CDARAPlannerManagerCtrl::RemoveSelectedAppointments(BOOL bQuery, BOOL bRedraw)
{
    if (!m_pAppsStorage)
        return 0;
    const BOOL dayFamily = m_pCurrentView && m_pCurrentView->HasTimeScale();
    BOOL fullLayout = FALSE;
    int removed = 0;
    CArray<UINT, UINT> seriesDone;
    auto handled = [&seriesDone](UINT id) {
        for (INT_PTR s = 0; s < seriesDone.GetSize(); ++s)
            if (seriesDone[s] == id)
                return true;
        return false;
    };
    auto forget = [this](const CDARAAppointment* app) {
        for (INT_PTR q = 0; q < m_arQueryApps.GetSize(); ++q)
            if (m_arQueryApps[q] == app)
                m_arQueryApps[q] = nullptr;
    };
    // The walk goes over a copy: each removal leaves the selection.
    CDARAAppointmentList selection;
    selection.AddTail(&m_lsSelectedApps);
    for (POSITION pos = selection.GetHeadPosition(); pos;) {
        CDARAAppointment* app = selection.GetNext(pos);
        const BOOL occurrence = app->IsRecurrenceClone();
        if (occurrence && handled(app->GetRecurrenceID()))
            continue;
        if (dayFamily && CDARAPlannerView::IsLong(*app))
            fullLayout = TRUE;
        const LRESULT answer = NotifyParent(DARA_PLANNER_REMOVE_APPOINTMENT, 0, reinterpret_cast<LPARAM>(app));
        if (answer == -1)
            continue;
        if (POSITION at = m_lsSelectedApps.Find(app))
            m_lsSelectedApps.RemoveAt(at);
        app->SetSelected(FALSE);
        CDARAAppointment* target = app;
        if (occurrence && answer == 1) {
            // The whole series: its pattern goes instead of the occurrence.
            seriesDone.Add(app->GetRecurrenceID());
            if (CDARAAppointment* series = m_pAppsStorage->GetRecurrenceOf(app))
                target = series;
        }
        // An occurrence the storage takes (as an exception of its series)
        // is deleted by it: its place in the query must not be used again.
        const BOOL gone = occurrence && target == app;
        if (gone)
            forget(app);
        if (m_pAppsStorage->Remove(target)) {
            ++removed;
            if (!gone)
                forget(target);
        }
    }
    // A long occurrence of a removed series leaves the all-day area too.
    for (INT_PTR q = 0; q < m_arQueryApps.GetSize() && dayFamily && !fullLayout; ++q) {
        const CDARAAppointment* app = m_arQueryApps[q];
        if (app && app->IsRecurrenceClone() && handled(app->GetRecurrenceID()) && CDARAPlannerView::IsLong(*app))
            fullLayout = TRUE;
    }
    ClearAppointmentSelection(FALSE);
    // What the storage deleted leaves the query before anything reads it.
    for (INT_PTR q = m_arQueryApps.GetSize() - 1; q >= 0; --q)
        if (!m_arQueryApps[q])
            m_arQueryApps.RemoveAt(q);
    RefreshAfterChange(bQuery, bRedraw, fullLayout);
    return removed;
}

BOOL CDARAPlannerManagerCtrl::SetChangeOperation(int operation, BOOL bResult)
{
    if (operation == m_nChangeOperation)
        return FALSE;
    if (m_nChangeOperation != OPERATION_NONE && operation != OPERATION_NONE)
        return FALSE;
    // A window whose notices are off neither asks nor tells its parent.
    CWnd* parent = GetSafeHwnd() && m_bNotifyParent ? GetParent() : nullptr;
    if (operation == OPERATION_NONE) {
        const int running = m_nChangeOperation;
        m_nChangeOperation = OPERATION_NONE;
        if (parent)
            parent->PostMessage(DARA_PLANNER_END_CHANGE_OPERATION, static_cast<WPARAM>(running),
                                static_cast<LPARAM>(bResult));
        return FALSE;
    }
    // A window nobody listens to allows its own operations.
    m_nChangeOperation = operation;
    if (parent && parent->SendMessage(DARA_PLANNER_BEGIN_CHANGE_OPERATION, static_cast<WPARAM>(operation), 0) != 0) {
        m_nChangeOperation = OPERATION_NONE;
        return FALSE;
    }
    return TRUE;
}

BOOL CDARAPlannerManagerCtrl::CanCopy() const
{
    if (GetSafeHwnd() && ::GetDlgItem(GetSafeHwnd(), 2))
        return TRUE;  // the in-place edit copies its text
    if (GetClipboardFormat() == 0)
        return FALSE;
    for (INT_PTR i = 0; i < m_arQueryApps.GetSize(); ++i)
        if (m_arQueryApps[i]->IsSelected())
            return TRUE;
    return FALSE;
}

BOOL CDARAPlannerManagerCtrl::Copy()
{
    if (HWND edit = GetSafeHwnd() ? ::GetDlgItem(GetSafeHwnd(), 2) : nullptr) {
        ::SendMessageW(edit, WM_COPY, 0, 0);
        return FALSE;
    }
    if (!CanCopy() || !::OpenClipboard(ClipboardOwner(*this)))
        return FALSE;
    if (!::EmptyClipboard()) {
        ::CloseClipboard();
        return FALSE;
    }
    try {
        const BOOL done = CopyToOpenClipboard();
        ::CloseClipboard();
        return done;
    } catch (CException* e) {
        e->Delete();
        ::CloseClipboard();
        ShowClipboardError();
        return FALSE;
    }
}

void CDARAPlannerManagerCtrl::ShowClipboardError()
{
    constexpr UINT kClipboardErrorText = 16008;
    CDARAResourceScope scope;
    AfxMessageBox(kClipboardErrorText, MB_ICONERROR);
}

BOOL CDARAPlannerManagerCtrl::CopyToOpenClipboard()
{
    BOOL done = FALSE;
    CSharedFile file(GMEM_MOVEABLE | GMEM_DDESHARE, 4096);
    if (SerializeSelection(&file)) {
        const SIZE_T length = static_cast<SIZE_T>(file.GetLength());
        // The clipboard takes moveable memory only.
        HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, length);
        if (void* bytes = block ? ::GlobalLock(block) : nullptr) {
            file.SeekToBegin();
            file.Read(bytes, static_cast<UINT>(length));
            ::GlobalUnlock(block);
            done = ::SetClipboardData(GetClipboardFormat(), block) != nullptr;
        }
        if (!done && block)
            ::GlobalFree(block);
    }
    if (done) {
        // Clipboard viewers ask the owner to draw the appointments.
        ::SetClipboardData(CF_OWNERDISPLAY, nullptr);
        CString text;
        CDARAAppointmentArray selected;
        GetSelectedAppointments(selected);
        for (INT_PTR i = 0; i < selected.GetSize(); ++i) {
            const CString description = selected[i]->GetDescription();
            if (!selected[i]->CanCopy() || description.IsEmpty())
                continue;
            if (!text.IsEmpty())
                text += L"\r\n";
            text += description;
        }
        if (!text.IsEmpty()) {
            const SIZE_T bytes = (static_cast<SIZE_T>(text.GetLength()) + 1) * sizeof(wchar_t);
            HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, bytes);
            if (void* data = block ? ::GlobalLock(block) : nullptr) {
                memcpy(data, static_cast<LPCWSTR>(text), bytes);
                ::GlobalUnlock(block);
                if (!::SetClipboardData(CF_UNICODETEXT, block))
                    ::GlobalFree(block);
            } else if (block) {
                ::GlobalFree(block);
            }
        } else {
            // Announced without data: no appointment has a description.
            ::SetClipboardData(CF_UNICODETEXT, nullptr);
        }
    }
    return done;
}

BOOL CDARAPlannerManagerCtrl::CanCut() const
{
    return CanCopy() && !m_bReadOnly;
}

BOOL CDARAPlannerManagerCtrl::Cut()
{
    if (HWND edit = GetSafeHwnd() ? ::GetDlgItem(GetSafeHwnd(), 2) : nullptr) {
        ::SendMessageW(edit, WM_CUT, 0, 0);
        return FALSE;
    }
    if (!CanCut() || !SetChangeOperation(OPERATION_CUT))
        return FALSE;
    const BOOL result = Copy();
    if (result)
        RemoveSelectedAppointments();
    SetChangeOperation(OPERATION_NONE, result);
    return result;
}

BOOL CDARAPlannerManagerCtrl::CanPaste() const
{
    if (m_bReadOnly)
        return FALSE;
    if (GetSafeHwnd() && ::GetDlgItem(GetSafeHwnd(), 2))
        return ::IsClipboardFormatAvailable(CF_TEXT);
    return GetClipboardFormat() != 0 && ::IsClipboardFormatAvailable(GetClipboardFormat());
}

BOOL CDARAPlannerManagerCtrl::Paste(const COleDateTime& date)
{
    if (HWND edit = GetSafeHwnd() ? ::GetDlgItem(GetSafeHwnd(), 2) : nullptr) {
        ::SendMessageW(edit, WM_PASTE, 0, 0);
        return FALSE;
    }
    if (!CanPaste() || !SetChangeOperation(OPERATION_PASTE))
        return FALSE;
    BOOL result = FALSE;
    if (::OpenClipboard(ClipboardOwner(*this))) {
        try {
            HGLOBAL block = ::GetClipboardData(GetClipboardFormat());
            const BYTE* bytes = block ? static_cast<const BYTE*>(::GlobalLock(block)) : nullptr;
            if (bytes) {
                // Read from a copy: the clipboard keeps its block.
                CMemFile file;
                file.Write(bytes, static_cast<UINT>(::GlobalSize(block)));
                ::GlobalUnlock(block);
                file.SeekToBegin();
                // At the selection's top: a selection dragged upwards starts
                // at its later end, on the last second of its row.
                COleDateTime target = date;
                if (target.m_dt == 0.0 && m_pCurrentView)
                    target = std::min(m_pCurrentView->GetSelectionStart(), m_pCurrentView->GetSelectionEnd());
                result = PasteFromFile(&file, target);
                if (result)
                    UpdateCalendarsState();
            }
        } catch (CException* e) {
            e->Delete();
            ::CloseClipboard();
            ShowClipboardError();
            SetChangeOperation(OPERATION_NONE, result);
            return result;
        }
        ::CloseClipboard();
    }
    SetChangeOperation(OPERATION_NONE, result);
    return result;
}

BOOL CDARAPlannerManagerCtrl::AddPasted(CDARAAppointment* pApp, BOOL bKeepResource, BOOL bKeepSeries)
{
    // A pasted occurrence is a plain appointment of its own; a pattern stays
    // one (the storage gives it an ID of its own when its ID is taken).
    if (!bKeepSeries && pApp->IsRecurrenceClone())
        pApp->RemoveRecurrence();
    // Without a resource of its own it goes to the one shown.
    if (!bKeepResource)
        pApp->SetResourceID(0);
    pApp->SetSelected(FALSE);
    if (AddAppointment(pApp, FALSE, FALSE))
        return TRUE;
    // Refused, it is no one's: it would be lost otherwise.
    delete pApp;
    return FALSE;
}

BOOL CDARAPlannerManagerCtrl::PasteFromFile(CFile* pFile, const COleDateTime& date)
{
    CDARAAppointmentArray apps;
    if (!ReadAppointmentsFromFile(pFile, apps, m_Type, date))
        return FALSE;
    // Asked before the adds: the storage may take an occurrence as an
    // exception and delete it.
    const BOOL firstLong = CDARAPlannerView::IsLong(*apps[0]);
    BOOL added = FALSE;
    for (INT_PTR i = 0; i < apps.GetSize(); ++i)
        added = AddPasted(apps[i]) || added;
    if (!IsOwnDrag()) {
        ClearAppointmentSelection(FALSE);
        UpdateAppointments();
        if (m_pCurrentView && GetSafeHwnd()) {
            // A long appointment may change the all-day area of the day views.
            if (m_pCurrentView->HasTimeScale() && firstLong)
                m_pCurrentView->AdjustLayout(FALSE);
            else
                m_pCurrentView->AdjustAppointments();
            RedrawWindow();
        }
    }
    // Nothing added is no success, though the data could be read.
    return added;
}
