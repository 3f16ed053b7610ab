// The planner's unit of data: one appointment, which may be the pattern of
// a recurring series or one generated occurrence of it, with the layout
// state the views and printing keep on it.
#pragma once

#include "classlib/Afx.h"
#include "classlib/OleDateTime.h"
#include "officeui/planner/DARAAppointmentProperty.h"

class CDARARecurrence;
class CDARAPlannerEdit;
class CDARAPlannerView;
class CDARAPlannerPrint;
class CDC;
class CWnd;

// One day's (or several merged days') piece of a multi-day layout.
class CDARAAppointmentDrawPart {
public:
    // Bits that can be combined: 3 marks a piece holding both ends, and 0 a middle piece.
    enum { EdgeStart = 1, EdgeFinish = 2 };
    virtual ~CDARAAppointmentDrawPart() = default;
    virtual void Reset();

    CRect m_Rect;
    int m_Edges = 0;
    // A new piece starts hidden and is neither painted nor hit until its flag is set through the
    // appointment's visibility setters or directly.
    BOOL m_bVisible = FALSE;
};

// The screen's kind of piece. Drawing works on its flags and rectangles, and HitTest and
// SelectEditPart read the rectangles afterwards.
class CDARAAppointmentDrawPartEx : public CDARAAppointmentDrawPart {
public:
    void Reset() override;

    int m_DrawFlags = 0;
    CRect m_RectEdit;
    CRect m_RectText;
};

// The pieces of one multi-day layout, in the order they were added. The list owns its parts, so
// copying is disabled: two lists would otherwise delete the same objects.
class CDARAAppointmentPartList {
public:
    // The days from first to last, both included, that share one part. Unmerged entries have the
    // same date in both.
    struct Entry {
        COleDateTime first;
        COleDateTime last;
        CDARAAppointmentDrawPart* part;
    };

    CDARAAppointmentPartList() = default;
    virtual ~CDARAAppointmentPartList() { RemoveAll(); }
    CDARAAppointmentPartList(const CDARAAppointmentPartList&) = delete;
    CDARAAppointmentPartList& operator=(const CDARAAppointmentPartList&) = delete;

    virtual void AddPart(const COleDateTime& date, const CRect& rect);
    // Decides the type of the pieces. Code that casts a list's parts to a derived type depends on
    // this, so an override must keep returning at least that type.
    virtual CDARAAppointmentDrawPart* CreatePart() { return new CDARAAppointmentDrawPart; }

    CDARAAppointmentDrawPart* FindPart(const COleDateTime& date) const;
    CDARAAppointmentDrawPart* FindPartAt(CPoint point) const;
    void RemoveAll();
    INT_PTR GetSize() const { return m_Entries.GetSize(); }
    BOOL IsEmpty() const { return m_Entries.GetSize() == 0; }
    CDARAAppointmentDrawPart* GetPart(INT_PTR index) const;
    // The index is not checked here, unlike in GetPart.
    const Entry& GetEntry(INT_PTR index) const { return m_Entries[index]; }

    // When FALSE, AddPart gives each new day a piece of its own, even next to its neighbour.
    BOOL m_bMerge = TRUE;

protected:
    CArray<Entry, const Entry&> m_Entries;
};

class CDARAAppointmentPartListEx : public CDARAAppointmentPartList {
public:
    ~CDARAAppointmentPartListEx() override { RemoveAll(); }
    CDARAAppointmentDrawPart* CreatePart() override { return new CDARAAppointmentDrawPartEx; }
};

// Appointments are handled by pointer and cannot be copied, since each may own a recurrence object
// and an edit control. CreateOccurrence is the way to derive one from another.
class CDARAAppointment : public CObject {
    DECLARE_SERIAL(CDARAAppointment)
public:
    // HitTest's answers. Top and bottom edges belong to timed appointments under a day; left and
    // right edges to longer or all-day ones.
    enum HitCode {
        HitNowhere = 0,
        HitInside = 1,
        HitLeadArea = 2,
        HitTopEdge = 3,
        HitBottomEdge = 4,
        HitLeftEdge = 5,
        HitRightEdge = 6,
    };
    // The high byte is set, which RGB leaves at zero, so this cannot equal a colour made with RGB,
    // black included.
    static constexpr COLORREF kNoColor = 0xFF000000;

    CDARAAppointment();
    ~CDARAAppointment() override;
    CDARAAppointment(const CDARAAppointment&) = delete;
    CDARAAppointment& operator=(const CDARAAppointment&) = delete;

    void Serialize(CArchive& ar) override;

    virtual CString GetDescription() const { return m_strDescription; }
    virtual CString GetToolTipText() const;
    virtual BOOL CanCopy() const { return TRUE; }
    // Ends the in-place edit: applies its text (the planner may refuse it)
    // or, with bCancel, drops it.
    virtual BOOL EndEdit(BOOL bCancel);
    virtual void GetProperties(CDARAAppointmentPropertyList& props) const;
    virtual BOOL SetProperties(const CDARAAppointmentPropertyList& props);
    virtual int HitTest(CPoint point) const;
    // Draws through the view's appointment drawing: one day's piece, or all.
    virtual void OnDraw(CDC* pDC, CDARAPlannerView* pView, const COleDateTime& date);
    virtual void OnDraw(CDC* pDC, CDARAPlannerView* pView);
    // Prints through the printer set with SetPrinter; this class uses only the DC.
    virtual void OnPrint(CDC* pDC, COLORREF clrPen, COLORREF clrText, const CSize& scale, int reserved);
    // The pointer is only borrowed, so the printer has to live as long as OnPrint may be called;
    // Reset clears it.
    void SetPrinter(CDARAPlannerPrint* printer) { m_pPrinter = printer; }
    // In-place editing of the description (the appointment must be selected).
    virtual BOOL BeginEdit(CWnd* pParent);
    // Returns the new control without storing it; BeginEdit does that. An override should likewise
    // return null on failure.
    virtual CDARAPlannerEdit* CreateEditControl(CWnd* pParent);
    virtual void DestroyEditControl();
    CDARAPlannerEdit* GetEditControl() const { return m_pWndEdit; }

    void Reset();

    // Data.
    void SetInterval(const COleDateTime& start, const COleDateTime& finish);
    const COleDateTime& GetStart() const { return m_dtStart; }
    const COleDateTime& GetFinish() const { return m_dtFinish; }
    void SetDescription(const CString& text);
    void SetAllDay(BOOL allDay);
    BOOL IsAllDay() const { return m_bAllDay; }
    COleDateTimeSpan GetDuration() const;
    void SetSelected(BOOL selected) { m_bSelected = selected; }
    BOOL IsSelected() const { return m_bSelected; }
    COLORREF GetBackgroundColor() const { return m_clrBackground; }
    void SetBackgroundColor(COLORREF clr) { m_clrBackground = clr; }
    COLORREF GetDurationColor() const { return m_clrDuration; }
    void SetDurationColor(COLORREF clr) { m_clrDuration = clr; }
    COLORREF GetForegroundColor() const { return m_clrForeground; }
    void SetForegroundColor(COLORREF clr) { m_clrForeground = clr; }
    const CList<int, int>& GetImages() const { return m_lstImages; }
    void SetImages(const CList<int, int>& images);
    void AddImage(int index) { m_lstImages.AddTail(index); }
    UINT GetResourceID() const { return m_ResourceID; }
    void SetResourceID(UINT id) { m_ResourceID = id; }
    const CString& GetStartTimeText() const { return m_strStart; }
    const CString& GetFinishTimeText() const { return m_strFinish; }
    void UpdateTimeStrings();

    // Recurrence.
    void SetRecurrence(CDARARecurrence* recurrence);
    // The appointment keeps ownership, so the pointer is valid only until the recurrence is
    // replaced or removed.
    CDARARecurrence* GetRecurrence() const { return m_pRecurrence; }
    void UpdateFromRecurrence();
    void RemoveRecurrence();
    BOOL IsRecurrence() const { return m_bRecurrence; }
    BOOL IsRecurrenceClone() const { return m_bRecurrenceClone; }
    UINT GetRecurrenceID() const { return m_RecurrenceID; }
    // The id must not be 0 for a pattern that is to produce occurrences, because CreateOccurrence
    // takes 0 as no series.
    void SetRecurrenceID(UINT id) { m_RecurrenceID = id; }
    const COleDateTime& GetRecurrenceDate() const { return m_dtRecurrenceClone; }
    BOOL IsExceptionChanged() const { return m_bExceptionChanged; }
    void SetExceptionChanged(BOOL bChanged) { m_bExceptionChanged = bChanged; }
    CDARAAppointment* CreateOccurrence(const COleDateTime& date) const;

    // Screen and print layout; a null date means the one-piece layout.
    void SetRectDraw(const CRect& rect, const COleDateTime& date = COleDateTime());
    CRect GetRectDraw(const COleDateTime& date = COleDateTime()) const;
    CRect GetRectEdit(const COleDateTime& date = COleDateTime()) const;
    CRect GetRectText(const COleDateTime& date = COleDateTime()) const;
    // Sets the single layout only; pieces carry their own two rectangles.
    void SetRectEditText(const CRect& edit, const CRect& text);
    BOOL IsVisibleDraw(const COleDateTime& date = COleDateTime()) const;
    void SetVisibleDraw(BOOL visible, const COleDateTime& date = COleDateTime());
    int GetDrawFlags(const COleDateTime& date = COleDateTime()) const;
    void ResetDraw();
    void SetRectPrint(const CRect& rect, const COleDateTime& date = COleDateTime());
    CRect GetRectPrint(const COleDateTime& date = COleDateTime()) const;
    BOOL IsVisiblePrint(const COleDateTime& date = COleDateTime()) const;
    void SetVisiblePrint(BOOL visible, const COleDateTime& date = COleDateTime());
    void ResetPrint();
    BOOL PointInRectDraw(CPoint point) const;
    BOOL PointInRectText(CPoint point) const;
    void SelectEditPart(CPoint point);
    void AdjustRectDraw(CRect& rect, BOOL vertical) const;
    const CDARAAppointmentPartListEx& GetDrawParts() const { return m_lstDraw; }
    // Gives a view direct access to the pieces and the merge switch. Parts taken from here do not
    // survive ResetDraw.
    CDARAAppointmentPartListEx& GetDrawParts() { return m_lstDraw; }
    const CDARAAppointmentPartList& GetPrintParts() const { return m_lstPrint; }

protected:
    // Static, with the list and rectangle passed in, so that the screen and print layouts share
    // the same rules.
    static void LayoutDay(CDARAAppointmentPartList& parts, CRect& single, const CRect& rect,
                          const COleDateTime& date, const COleDateTime& start, const COleDateTime& finish,
                          BOOL allDay);
    CDARAAppointmentDrawPartEx* FindDrawPart(const COleDateTime& date) const;
    CDARAAppointmentDrawPart* FindPrintPart(const COleDateTime& date) const;

    COleDateTime m_dtStart;
    // For an all-day appointment this is the last day itself, not the midnight after it.
    COleDateTime m_dtFinish;
    CString m_strDescription;
    CList<int, int> m_lstImages;
    COLORREF m_clrBackground = kNoColor;
    COLORREF m_clrDuration = kNoColor;
    COLORREF m_clrForeground = kNoColor;
    BOOL m_bSelected = FALSE;
    BOOL m_bAllDay = FALSE;
    // The rectangles and flags from here to m_DrawFlags describe the single layout, and serve as
    // the fallback for days without a piece.
    CRect m_rectDraw;
    CRect m_rectPrint;
    CRect m_rectEdit;
    CRect m_rectText;
    BOOL m_bVisibleDraw = TRUE;
    BOOL m_bVisiblePrint = TRUE;
    int m_DrawFlags = 0;
    CDARAAppointmentPartListEx m_lstDraw;
    CDARAAppointmentPartList m_lstPrint;
    // Non-null only while an edit is open. It must be ended through DestroyEditControl, since a
    // control with a window deletes itself when the window is destroyed.
    CDARAPlannerEdit* m_pWndEdit = nullptr;
    CDARAPlannerPrint* m_pPrinter = nullptr;  // not owned
    // Set for both patterns and occurrences; m_bRecurrenceClone tells them apart.
    BOOL m_bRecurrence = FALSE;
    UINT m_RecurrenceID = 0;
    BOOL m_bRecurrenceClone = FALSE;
    // The series day an occurrence stands for; the null date for other appointments.
    COleDateTime m_dtRecurrenceClone;
    // Marks an occurrence that was edited away from its pattern; it is archived for occurrences
    // only.
    BOOL m_bExceptionChanged = FALSE;
    // Owned, and held by the pattern; occurrences made by CreateOccurrence have null here.
    CDARARecurrence* m_pRecurrence = nullptr;
    UINT m_ResourceID = 0;
    // Cached texts of the two times, valid only after UpdateTimeStrings has run for the current
    // interval.
    CString m_strStart;
    CString m_strFinish;
};

// Both collections hold bare pointers, and removing an element does not delete the appointment.
typedef CArray<CDARAAppointment*, CDARAAppointment*> CDARAAppointmentArray;
typedef CList<CDARAAppointment*, CDARAAppointment*> CDARAAppointmentList;
