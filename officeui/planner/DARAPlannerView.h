// The planner's views. A view lays out the days it shows inside the
// planner window's client area and keeps the screen rectangles on the
// appointments; the window passes its messages to the attached view.
#pragma once

#include "classlib/Afx.h"
#include "classlib/OleDataObject.h"
#include "classlib/OleDateTime.h"
#include "officeui/planner/DARAAppointment.h"
#include "officeui/planner/DARAAppointmentProperty.h"
#include "officeui/planner/DARAAppointmentStorage.h"
#include "officeui/planner/DARAPlannerClockIcons.h"

#include <functional>
#include <vector>

class CDARAPlannerManagerCtrl;

class CDARAPlannerView : public CObject {
    DECLARE_DYNAMIC(CDARAPlannerView)
public:
    // Areas a point can hit.
    enum HitTestCode {
        HT_Nothing = 0, HT_TimeBar = 1, HT_WeekBarArea = 2, HT_Header = 3, HT_AllDay = 4, HT_HeaderResource = 5,
        HT_Client = 6, HT_DayCaption = 7, HT_WeekBar = 8, HT_UpIcon = 9, HT_DownIcon = 10, HT_AppointmentFirst = 11, HT_AppointmentLast = 16,
        // The edges of an appointment piece, within the appointment codes.
        HT_EdgeTop = 13, HT_EdgeBottom = 14, HT_EdgeLeft = 15, HT_EdgeRight = 16
    };

    // Loads the resize cursors.
    CDARAPlannerView();
    ~CDARAPlannerView() override;
    // The colour kept for the view's status bar (-1: none) and its style.
    virtual COLORREF GetStatusBarColor() const { return m_clrStatusBar; }
    virtual int GetStatusBarStyle() const { return m_nStatusBarStyle; }
    // Draws one piece of an appointment as a bar: fill and frame in the
    // look's colours, the times (text or clock faces), the recurrence mark
    // and the appointment's images, then its text; the view leaves the
    // piece's edit and text rectangles and its cut flag on it.
    virtual void DrawAppointment(CDC* pDC, CDARAAppointment* pApp, CDARAAppointmentDrawPartEx* pPart);
    // Draws the appointments laid out (with a drag's preview) and answers
    // the up (1) and down (2) bits of those hidden on the date; with the
    // zero date every appointment's visible pieces are drawn.
    virtual DWORD OnDrawAppointments(CDC* pDC, CRect rect, const COleDateTime& date);
    // Options of the views that have them; the base keeps none. Saturday and
    // Sunday sharing a column (the month view), the finish drawn beside the
    // start, the times drawn as clock faces (the week and month views).
    virtual void SetCompressWeekend(BOOL) {}
    virtual BOOL IsCompressWeekend() const { return FALSE; }
    virtual void SetDrawTimeFinish(BOOL) {}
    virtual BOOL IsDrawTimeFinish() const { return FALSE; }
    virtual void SetDrawTimeAsIcons(BOOL) {}
    virtual BOOL IsDrawTimeAsIcons() const { return FALSE; }
    // The start and finish of a piece as clock faces or text, from the
    // left of inner (a long piece's finish at its right), inner losing
    // their room; TRUE when a time did not fit (the piece is cut).
    BOOL DrawAppointmentTimes(CDC* pDC, const CDARAAppointment& app, const CDARAAppointmentDrawPartEx& part,
                              BOOL bLong, CRect& inner);

    // The window's clock faces: their size (0 x 0 without any) and one
    // showing the time with its top-left at the point (nothing without).
    CSize GetClockIconSize() const;
    void DrawClockIcon(CDC* pDC, CPoint point, const COleDateTime& time) const;

    // The view becomes current or its days change: an open edit is applied
    // and the window queries the appointments of the days shown.
    virtual void OnActivate();

    // Attachment to a planner window (one view is attached at a time). A
    // view attached to a window that exists takes the window's data
    // (OnUpdate) and is laid out.
    virtual void Attach(CDARAPlannerManagerCtrl* pPlanner, CDARAPlannerView* pPrevious);
    virtual void Detach();
    BOOL IsActive() const { return m_bActive; }
    CDARAPlannerManagerCtrl* GetPlanner() const { return m_pPlanner; }
    // The window's data that the view keeps a copy of changed (its
    // resources); TRUE when the view's copy changed. The base keeps none.
    virtual BOOL OnUpdate() { return FALSE; }

    // The first shown day of the range that shows the date.
    virtual COleDateTime CalculateDateStart(const COleDateTime& date) const = 0;

    // Lays the view out in the window's client area: an open edit is
    // applied, the row height taken, the scroll bar placed at the right
    // (while the window shows it), then the view's rectangles, days, caption
    // picture and appointments; with bRedraw the window is painted at once.
    // Nothing for a view that is not attached to a window that exists.
    virtual void AdjustLayout(BOOL bRedraw);
    // The steps of the layout, each the concrete view's.
    virtual void AdjustRects(const CRect& client) = 0;
    virtual void AdjustDayRects() = 0;
    virtual void AdjustAppointments() = 0;
    // The paint of the whole view, and of its background under the days.
    virtual void OnPaint(CDC* pDC, const CRect& client) = 0;
    virtual void OnDrawClient(CDC* pDC, const CRect& rect) = 0;

    // Dates and selection.
    virtual void SetDate(const COleDateTime& date);
    virtual void SetDateInterval(const COleDateTime& start, const COleDateTime& end);
    virtual void SetSelection(const COleDateTime& start, const COleDateTime& end, BOOL bRedraw = TRUE);
    const COleDateTime& GetDate() const { return m_Date; }
    const COleDateTime& GetDateStart() const { return m_DateStart; }
    const COleDateTime& GetDateEnd() const { return m_DateEnd; }
    const COleDateTime& GetSelectionStart() const { return m_SelectionStart; }
    const COleDateTime& GetSelectionEnd() const { return m_SelectionEnd; }
    // Whole days from the first shown day to the last.
    int GetViewDays() const;

    // Points. The area under a point: nothing (0) outside the view, the up
    // (9) and down (10) icons, else the client area (6); the views add
    // their own areas.
    virtual int HitTestArea(CPoint point) const;
    // The area, or over an appointment in the client area its code (11..16).
    virtual int HitTest(CPoint point) const;
    // The appointment code (11..16) of the appointment under the point, else 0.
    virtual int HitTestAppointment(CPoint point) const;
    // The appointment under the point (the last drawn lies on top), or null.
    virtual CDARAAppointment* GetAppointmentFromPoint(CPoint point) const;
    // The shown day whose rectangle (with its right and bottom lines) holds
    // the point; the zero date for none.
    virtual COleDateTime GetDateFromPoint(CPoint point) const;
    // The week row under a point, or -1 (only the month view has week rows).
    virtual int GetWeekFromPoint(CPoint) const { return -1; }
    // Whether the day lies between the two ends of the selection.
    virtual BOOL IsDateInSelection(const COleDateTime& date) const;
    virtual CRect GetRect() const { return m_rectView; }
    virtual BOOL HasTimeScale() const { return FALSE; }
    // The tooltip for a point: the text of the appointment under it.
    virtual CString GetToolTipText(CPoint point) const;
    // Called while the window rebuilds its tooltips: a view adds its own
    // areas here (AddToolTipRect).
    virtual void ClearToolTips() {}
    void AddToolTipRect(const CRect& rect) const;
    // Rebuilds the window's tooltips when the last layout asked for it.
    void UpdateToolTipsIfNeeded();

    // The resource whose column is under the point; 0 where resources are
    // not shown.
    virtual UINT GetResourceIDFromPoint(CPoint) const { return 0; }
    // The resource whose column holds the time selection; 0 where resources
    // are not shown, and setting one there does nothing.
    virtual UINT GetCurrentResourceID() const { return 0; }
    virtual BOOL SetCurrentResourceID(UINT, BOOL = TRUE, BOOL = FALSE) { return FALSE; }

    // A drag of planner data over the window: where it began (when the
    // window is the source), where it is, and the preview of the
    // appointments as they would land there.
    virtual void BeginTracking(CPoint point);
    virtual void EndTracking();
    virtual BOOL IsTrackingUnchanged() const;
    // Whether the point is the drag's origin: its date, area and resource.
    BOOL IsTrackingOrigin(CPoint point) const;
    const COleDateTime& GetCaptureStart() const { return m_dtCaptureStart; }
    const COleDateTime& GetCaptureCurrent() const { return m_dtCaptureCurrent; }
    // The effect a drop at the point would have; the preview follows the
    // point. m_bDragPositionChanged tells what is due again: 0 nothing, 1
    // the appointments' places, 2 the whole layout.
    virtual DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD keyState, CPoint point);
    void ClearDragAppointments();
    const CDARAAppointmentArray& GetDragAppointments() const { return m_arDragAppointments; }
    int GetDragPositionChanged() const { return m_bDragPositionChanged; }
    // Whether a line scroll that way would move the view (edge scrolling).
    virtual BOOL CanScroll(UINT) const { return FALSE; }
    // A scroll asked for by the drop target (code: low byte horizontal,
    // high byte vertical, 0xFF for none): without bDoScroll only whether
    // the view scrolls at all.
    virtual BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE);
    // DROPEFFECT_SCROLL lets the window scroll the view while a drag rests
    // at its edges; anything else is the drag's answer as it is (none:
    // views that do not scroll for a drag).
    virtual DROPEFFECT OnDragScroll(DWORD keyState, CPoint point);
    // The effect of a drop at the point: none outside the view or its days,
    // a copy with Ctrl held, else a move.
    virtual DROPEFFECT GetDropEffect(DWORD keyState, CPoint point) const;

    // An appointment resized by one of its edges while the window tracks the
    // mouse: the edges a view lets the user drag, the smallest step of a
    // drag, whether a press at the point starts a drag of the selection
    // rather than a resize, and Escape or a lost capture putting the saved
    // times back.
    virtual BOOL CanResize(int hitCode) const;
    // An all-day appointment or one of 24 hours and longer.
    static BOOL IsLong(const CDARAAppointment& app);
    virtual COleDateTimeSpan GetMinimumSpan() const { return COleDateTimeSpan(1.0); }
    virtual BOOL CanStartDragDrop(CPoint point) const;
    virtual void CancelTracking();
    CDARAAppointment* GetCapturedAppointment() const { return m_pCapturedAppointment; }
    // Sets the move or resize cursor for the point; FALSE leaves the default.
    virtual BOOL OnSetCursor(CPoint point) const;

    // Input, from the window; TRUE when the view changed.
    virtual BOOL OnLButtonDown(UINT flags, CPoint point);
    // The keyboard's moves through the days and times: the concrete view's.
    virtual BOOL OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) = 0;
    // While the left button is held: the time selection follows the mouse.
    virtual BOOL OnMouseMove(UINT flags, CPoint point);
    // Scroll-bar codes (SB_LINEUP .. SB_BOTTOM); TRUE when the view scrolled.
    // The views move m_nScrollOffset and then call this one, which shows
    // the new position and lays the view out again.
    virtual BOOL OnVScroll(UINT code, UINT pos, CScrollBar* pScrollBar = nullptr);
    // A wheel turn: one line per whole notch (a partial notch scrolls
    // nothing); FALSE while an appointment's edge is held.
    virtual BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    virtual BOOL OnTimer(UINT_PTR id);
    // A right click on an appointment not yet selected selects it alone (its
    // day and time become the selection), so that a context menu acts on
    // it; on a selected one or anywhere else the selection stays.
    virtual BOOL OnRButtonDown(UINT flags, CPoint point);
    // A release on a selected appointment's text arms the edit timer; a
    // double click within its time stops it, so that it opens the
    // appointment's own editor rather than the in-place edit.
    virtual BOOL OnLButtonUp(UINT flags, CPoint point);
    virtual BOOL OnLButtonDblClk(UINT flags, CPoint point);

    // In-place editing of an appointment's description in an edit over its
    // text (child id 2 of the window). Any change of the layout, a scroll or
    // the view going away applies what was typed.
    enum { EditTimerID = 2005 };
    virtual void StartEditing(CDARAAppointment* pApp);
    virtual void StopEditing();
    // Scrolls an appointment into view; TRUE when it is in view or the view
    // scrolled. The base does not scroll (FALSE).
    virtual BOOL EnsureVisible(const CDARAAppointment*, BOOL) { return FALSE; }
    BOOL IsEditTimerRunning() const { return m_nEditTimerID != 0; }

    const CArray<CRect, const CRect&>& GetViewRects() const { return m_ViewRects; }
    const CArray<CRect, const CRect&>& GetUpRects() const { return m_UpRects; }
    const CArray<CRect, const CRect&>& GetDownRects() const { return m_DownRects; }
    int GetRowHeight() const { return m_nRowHeight; }
    int GetScrollOffset() const { return m_nScrollOffset; }

    COLORREF m_clrStatusBar = (COLORREF)-1;
    int m_nStatusBarStyle = 0;

protected:
    // The appointment lists: the planner window's query array, then the
    // drag preview when it takes part (null without a window).
    const CDARAAppointmentArray* GetQueryApps() const;
    // The drag preview is laid out and drawn unless it is this window's own
    // drag of a move still at its origin.
    BOOL IsDragPreviewShown() const;
    // The preview emptied (its storage made on first use), and filled
    // again from the dragged data: read for the target (none while this
    // window is the source, whose copies move from the drag's origin to
    // it), each copy selected, passed to fit, and added. FALSE when the
    // data cannot be read.
    void ResetDragPreview();
    BOOL FillDragPreview(COleDataObject* pDataObject, const COleDateTime& target,
                         const std::function<void(CDARAAppointment&)>& fit);
    BOOL IsDragPreview(const CDARAAppointment* app) const;
    // While this window's own drag has an effect, a selected original is
    // drawn unselected for a copy or a drag still at its origin (1), and
    // not at all otherwise (2); 0 draws it as it is.
    int GetDraggedOriginalDrawing(const CDARAAppointment& app) const;
public:
    virtual void ClearUpDownIcons();
    // Small arrows on the up and down rectangles: more appointments there.
    virtual void OnDrawUpDownIcons(CDC* pDC);
    // Whether each appointment of the layout (with a drag's preview) that
    // touches the date (any, for the zero date) shows there: its piece of the
    // date within clip, wholly (bFullVisible: full height, above clip's
    // bottom) or more than a pixel high.
    virtual void CheckVisibleAppointments(const COleDateTime& date, const CRect& clip, BOOL bFullVisible);
    // The rule above for each appointment against the area referenceOf gives it.
    void MarkVisibleAppointments(const COleDateTime& date, BOOL bFullVisible,
                                 const std::function<CRect(const CDARAAppointment&)>& referenceOf);
    // For each shown day, the appointments laid out but not visible on it
    // give its up (1) and down (2) bits, passed to AddUpDownRect; with
    // bHiddenAsBelow every hidden one counts as below.
    virtual void CheckUpDownIcons(BOOL bHiddenAsBelow);
    // Records where a day's up and down icons go; nothing by default.
    virtual void AddUpDownRect(int, const CRect&) {}

    // The view's own font (WM_SETFONT): the previous one is handed back,
    // the bold and vertical forms are made from the new one, and the view
    // is laid out again when it changed. The caller keeps owning the font.
    virtual HFONT SetFont(HFONT hFont);
    // The bold form only with bold captions asked for (draw flag 0x400).
    CFont* GetFont(BOOL bBold = FALSE);
    CFont* SelectFont(CDC* pDC, BOOL bBold = FALSE);
    CFont* GetVerticalFont();

protected:
    // The first caption picture whose text fits every day rectangle; the
    // last one when none does.
    CString ChooseCaptionFormat(CDC* pDC, const CArray<CString, const CString&>& pictures) const;
    // The bold form of the DC's font when the window's draw flags ask for
    // bold captions (0x400); the font it replaced, null when none was.
    CFont* SelectCaptionFont(CDC* pDC);
    // m_Font holds the handle given to SetFont without owning it.
    CFont m_Font;
    CFont m_FontBold;
    CFont m_FontVert;
    // The look's colour of this view's grid lines (bHour: a line that
    // closes an hour), under the window's draw flags.
    COLORREF GetSeparatorColor(BOOL bHour = FALSE) const { return GetHourLineColor(TRUE, bHour); }

public:
    // The drawing steps a view of the application's own may do its way;
    // by default each asks the look. FillDayCell fills a time or day cell
    // (bWorking: working time, or a day of the month shown); DrawCaptionCell
    // fills a day or resource caption and answers its text colour;
    // DrawCaptionText writes a caption (nAlign 0 left, 1 centre, 2 right);
    // GetHourLineColor is the colour of the lines between time rows.
    virtual void FillDayCell(CDC* pDC, CRect rect, BOOL bWorking);
    virtual COLORREF DrawCaptionCell(CDC* pDC, CRect rect, BOOL bToday, BOOL bSelected, BOOL bNoBottomLine = FALSE,
                                     BOOL bHorizontal = TRUE);
    virtual void DrawCaptionText(CDC* pDC, CRect rect, const CString& strText, COLORREF clrText, int nAlign,
                                 BOOL bHighlight);
    // A header strip: the look's header fill, then a separator every nStep
    // pixels (DrawHeaderBackground); a day caption in the picture that
    // CheckCaptionFormat chose (DrawCaptionDate).
    virtual void DrawHeaderBackground(CDC* pDC, CRect rect, int nStep);
    virtual void DrawCaptionDate(CDC* pDC, CRect rect, const COleDateTime& date, COLORREF clrText, int nAlign,
                                 BOOL bHighlight);
    // The date pictures for day captions, widest first.
    virtual void GetCaptionFormatStrings(CArray<CString, const CString&>& pictures) const = 0;
    // Chooses the widest caption picture that fits every day rectangle.
    virtual void CheckCaptionFormat(CDC* pDC);
    const CString& GetCaptionFormat() const { return m_strCaptionFormat; }
    virtual COLORREF GetHourLineColor(BOOL bWorking, BOOL bHourLine) const;

protected:
    // Passes the scroll values to the window's vertical scroll bar.
    virtual void UpdateScrollBar() const;
    // The scroll position a scroll-bar code asks for; FALSE for a code that
    // does not scroll.
    BOOL GetScrollTarget(UINT code, UINT pos, int& offset) const;
    // The colours of an appointment bar as the visual manager gives them,
    // the window's colours standing in for the ones not set.
    struct AppointmentColors {
        COLORREF back, frame, frameSelected, text;
        COLORREF back2;  // the gradient's other end
    };
    AppointmentColors GetAppointmentColors(const CDARAAppointment& app, BOOL bLong);
    // A bar's rectangle without rounded frames: its piece less 1, 3 or 5
    // pixels by side (see the definition).
    static CRect ShrinkSquarePiece(CRect rect, BOOL bLong, BOOL bHoldsStart, BOOL bHoldsFinish);
    // The depth of the shadow under the unselected bars of a view with a
    // time scale.
    enum { kShadowDepth = 5 };
    void Redraw() const;

    // The window moves the date alone when the new one is on the days shown.
    friend class CDARAPlannerManagerCtrl;
    CDARAPlannerManagerCtrl* m_pPlanner = nullptr;
    BOOL m_bActive = FALSE;
    CRect m_rectView;
    int m_nRowHeight = 0;
    int m_nScrollOffset = 0;
    int m_nScrollTotal = 0;
    int m_nScrollPage = 0;
    COleDateTime m_Date;
    COleDateTime m_DateStart;
    COleDateTime m_DateEnd;
    COleDateTime m_SelectionStart;
    COleDateTime m_SelectionEnd;
    CArray<CRect, const CRect&> m_ViewRects;
    CArray<CRect, const CRect&> m_UpRects;
    CArray<CRect, const CRect&> m_DownRects;
    CString m_strCaptionFormat;
    BOOL m_bUpdateToolTipInfo = FALSE;
    UINT_PTR m_nEditTimerID = 0;
    BOOL m_bStoppingEdit = FALSE;

    COleDateTime m_dtCaptureStart;
    COleDateTime m_dtCaptureCurrent;
    int m_nHitAreaStart = HT_Nothing;
    int m_nHitAreaCurrent = HT_Nothing;
    UINT m_ResourceStart = 0;
    UINT m_ResourceCurrent = 0;
    int m_bDragPositionChanged = 0;
    // The preview's copies, in a storage of their own made on first use,
    // and those of them the shown range holds (the storage's).
    CDARAAppointmentStorage* m_pDragStorage = nullptr;
    CDARAAppointmentArray m_arDragAppointments;
    // The query array and, after it, the drag preview, as laid out and
    // drawn during a drag.
    mutable CDARAAppointmentArray m_arLayoutApps;

    // The appointment being resized (the storage's), the edge taken, its
    // start when the resize began, whether it changed, and its saved start
    // (id 0) and finish (id 1).
    CDARAAppointment* m_pCapturedAppointment = nullptr;
    int m_nCapturedHitTest = HT_Nothing;
    COleDateTime m_dtCapturedStart;
    BOOL m_bCapturedChanged = FALSE;
    CDARAAppointmentPropertyList m_CapturedProperties;
    // The pointer over a left or right edge (IDC_SIZEWE) and a top or bottom
    // edge (IDC_SIZENS) that the user may drag; a view may show its own.
    // Shared system cursors, never destroyed here.
    HCURSOR m_hCursorHorz = nullptr;
    HCURSOR m_hCursorVert = nullptr;

    void StartEditTimer();
    void StopEditTimer();

private:
    void BeginResize(CPoint point);
    void ReleaseCaptured();
    // The captured appointment while the window still holds it, else null
    // (and the capture released).
    CDARAAppointment* GetCapturedInQuery();
    void ApplyCapturedInterval(const COleDateTime& start, const COleDateTime& finish, CPoint point);
    // Moves the captured edge to the date under the mouse.
    void ResizeCaptured(COleDateTime date, CPoint point);
    // Files the resized appointment; the parent may refuse it.
    void EndResize();
};

class CDARAPlannerViewDay : public CDARAPlannerView {
    DECLARE_DYNCREATE(CDARAPlannerViewDay)
public:
    CDARAPlannerViewDay();
    ~CDARAPlannerViewDay() override;

    enum { TimeMarkerTimerID = 1974, TimeMarkerPeriod = 60000 };
    // The clock of the current-time marker; tests set their own.
    static COleDateTime (*s_pfnNow)();
    BOOL IsTodayShown() const;
    void StartTimeMarkerTimer(BOOL bRedraw);
    void StopTimeMarkerTimer(BOOL bRedraw);
    BOOL IsTimeMarkerRunning() const { return m_nTimeMarkerTimer != 0; }
    BOOL OnTimer(UINT_PTR id) override;
    void Detach() override;

    void Attach(CDARAPlannerManagerCtrl* pPlanner, CDARAPlannerView* pPrevious) override;
    void AdjustRects(const CRect& client) override;
    void AdjustDayRects() override;
    void AdjustAppointments() override;
    void SetDate(const COleDateTime& date) override;
    void SetDateInterval(const COleDateTime& start, const COleDateTime& end) override;
    void SetSelection(const COleDateTime& start, const COleDateTime& end, BOOL bRedraw = TRUE) override;
    // Also a time that is the start of a selection within one day, to the second.
    BOOL IsDateInSelection(const COleDateTime& date) const override;
    BOOL HasTimeScale() const override { return TRUE; }

    int HitTestArea(CPoint point) const override;
    int HitTest(CPoint point) const override;
    COleDateTime GetDateFromPoint(CPoint point) const override;
    CRect GetRect() const override;
    // The preview also follows the area and the resource, turning between
    // all-day and timed as the area asks.
    DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD keyState, CPoint point) override;
    BOOL OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnLButtonDown(UINT flags, CPoint point) override;
    BOOL OnMouseMove(UINT flags, CPoint point) override;
    BOOL OnVScroll(UINT code, UINT pos, CScrollBar* pScrollBar = nullptr) override;
    BOOL CanScroll(UINT code) const override;
    // The rows scroll while a drag rests at their top or bottom edge.
    DROPEFFECT OnDragScroll(DWORD, CPoint) override { return DROPEFFECT_SCROLL; }
    // Scrolls an appointment into view; TRUE when it is in view or the view scrolled.
    BOOL EnsureVisible(const CDARAAppointment* pApp, BOOL bPartial) override;
    // A timed appointment whose text lies above the rows shown is not edited.
    void StartEditing(CDARAAppointment* pApp) override;

    // The paint, in steps a program may each draw its own way, in this
    // order: the time rows, the duration strips, the all-day area, the
    // appointments (of the all-day area, then of the rows), the time scale
    // with its current-time marker, and the caption row.
    void OnPaint(CDC* pDC, const CRect& client) override;
    void OnDrawClient(CDC* pDC, const CRect& rect) override;
    // The appointments of an area (long ones outside the rows, short ones in
    // them), of a date or, with the zero date, of every day shown.
    DWORD OnDrawAppointments(CDC* pDC, CRect rect, const COleDateTime& date) override;
    void DrawAppointment(CDC* pDC, CDARAAppointment* pApp, CDARAAppointmentDrawPartEx* pPart) override;

    // The day view's own steps, in this order: the caption row, the
    // all-day area, the current-time marker, the time scale, the duration
    // strips (beside each day's rows, showing when long appointments begin
    // and end, in a duration colour of their own), and the first shown day
    // after and before the range shown.
    virtual void DrawHeader(CDC* pDC, CRect rect);
    virtual void DrawAllDayArea(CDC* pDC, CRect rect);
    virtual void DrawTimeMarker(CDC* pDC, CRect rect);
    virtual void DrawTimeScale(CDC* pDC, CRect rect, BOOL bShowMarker);
    virtual void DrawDurationStrips(CDC* pDC);
    virtual COleDateTime GetNextDateStart() const;
    virtual COleDateTime GetPrevDateStart() const;
    // The duration strips of the appointments of a resource in the day columns given.
    void DrawDurationStripsIn(CDC* pDC, const CArray<CRect, const CRect&>& columns, UINT resource);

    // Caption date pictures, most detailed first.
    void GetCaptionFormatStrings(CArray<CString, const CString&>& pictures) const override;
    // The part of a short piece's 6-pixel band that its exact times cover;
    // bZero for a point in time (no strip, a marker instead).
    CRect GetDurationStrip(const CDARAAppointment& app, const CDARAAppointmentDrawPart& part, BOOL& bZero) const;
    // The times a short piece shows before its text when the appointment
    // lies off the rows ("start-finish", the start alone for a point in
    // time), the appointment's own on each piece; empty on the rows.
    CString GetPieceTimeText(const CDARAAppointment& app, const CDARAAppointmentDrawPart& part, BOOL bZero) const;

    // The first shown day for the current date (GetNextDateStart and
    // GetPrevDateStart give the ones after and before); the keys step the
    // shown range with them.
    COleDateTime CalculateDateStart(const COleDateTime& date) const override;

    // One row of the time scale, as a span.
    COleDateTimeSpan GetMinimumSpan() const override;
    const CRect& GetTimeScaleRect() const { return m_rectTimeScale; }
    int GetHeaderHeight() const { return m_nHeaderHeight; }
    int GetAllDayHeight() const { return m_nAllDayHeight; }
    // The flags of the shown days that the selection covers whole.
    void UpdateWholeDaySelection();
    BOOL IsWholeDaySelected(int day) const
    {
        return day >= 0 && day < m_arWholeDaySelected.GetSize() && m_arWholeDaySelected[day] != 0;
    }

protected:
    // The paint's steps up to the caption row: the rows, the duration
    // strips, the all-day area, the appointments and the time scale.
    void PaintBelowHeader(CDC* pDC);
    int GetMinutesPerRow() const;
    // An appointment of the drag preview, not of the window's query.
    // Minutes since the date's midnight, seconds dropped.
    static int MinuteOfDay(const COleDateTime& t);
    // The day's date at a minute (0..1439) and second.
    static COleDateTime AtMinute(const COleDateTime& day, int minute, int second = 0);
    // Attaches with the selection on the first working row of the first shown day.
    void AttachAtFirstWorkingRow(CDARAPlannerManagerCtrl* pPlanner);
    enum : UINT { kAnyResource = 0xFFFFFFFF };
    static BOOL IsOfResource(const CDARAAppointment& app, UINT resource);
    // Rows of the caption area.
    virtual int GetHeaderRows() const { return 1; }
    // The most long appointments (of the resource) over any one shown day.
    virtual int CountAllDayRows() const { return CountAllDayRows(kAnyResource); }
    int CountAllDayRows(UINT resource) const;
    // Places the appointments (of the resource) in the day columns given;
    // long ones stacked over the whole range shown or, bStackPerDay, on
    // each day by itself.
    void PlaceAppointments(const CArray<CRect, const CRect&>& columns, UINT resource, BOOL bStackPerDay = FALSE);
    virtual void PlaceAllAppointments() { PlaceAppointments(m_ViewRects, kAnyResource); }
    // The working day's first or last minute, of the window's working hours.
    int GetWorkingMinute(BOOL bEnd) const;
    // The time rows of every day column; of one column, with its working
    // minutes, the selection shown only where it may be.
    virtual void DrawTimeColumns(CDC* pDC);
    void DrawTimeRows(CDC* pDC, const CRect& col, const COleDateTime& day, int workFromMinute, int workToMinute,
                      BOOL bSelectable);
    void PlaceShortAppointments(const COleDateTime& day, const CRect& col, UINT resource);
    void StackLongAppointments(CArray<CDARAAppointment*, CDARAAppointment*>& longApps);
    // The same for the pieces of one day only.
    void StackLongAppointmentsOn(const COleDateTime& day, CArray<CDARAAppointment*, CDARAAppointment*>& longApps);
    // Short appointments are seen in the rows of rect, long ones in the
    // all-day area above it: each when more than a pixel of it shows or,
    // with bFullVisible, when it shows whole above the area's bottom. The
    // zero date takes every appointment, each at its whole rectangle.
    void CheckVisibleAppointments(const COleDateTime& date, const CRect& rect, BOOL bFullVisible) override;
    // One up and one down icon on the time scale, for any day.
    void AddUpDownRect(int bits, const CRect& dayRect) override;

    CRect m_rectTimeScale;
    int m_nHeaderHeight = 0;
    int m_nAllDayHeight = 0;
    COleDateTime m_dtTimeMarker;
    UINT_PTR m_nTimeMarkerTimer = 0;
    CArray<int, int> m_arWholeDaySelected;
};

// Monday to Friday of one week.
class CDARAPlannerViewWorkWeek : public CDARAPlannerViewDay {
    DECLARE_DYNCREATE(CDARAPlannerViewWorkWeek)
public:
    CDARAPlannerViewWorkWeek();

    void Attach(CDARAPlannerManagerCtrl* pPlanner, CDARAPlannerView* pPrevious) override;
    void SetDate(const COleDateTime& date) override;
    COleDateTime CalculateDateStart(const COleDateTime& date) const override;
    COleDateTime GetNextDateStart() const override;
    COleDateTime GetPrevDateStart() const override;
};

// One resource's columns in the multi-resource view.
struct CDARAPlannerResourceColumn {
    UINT m_nResourceID = 0;
    CString m_strName;
    COleDateTime m_dtWorkStart;
    COleDateTime m_dtWorkEnd;
    BOOL m_bNameCut = FALSE;
    CArray<CRect, const CRect&> m_arDayRects;
};

// The day view for several resources side by side: every shown day is split
// into a column per resource of the window's multi storage, each showing
// only its resource's appointments; the captions name the dates above and
// the resources below.
class CDARAPlannerViewMulti : public CDARAPlannerViewDay {
    DECLARE_DYNCREATE(CDARAPlannerViewMulti)
public:
    CDARAPlannerViewMulti();
    ~CDARAPlannerViewMulti() override;

    UINT GetCurrentResourceID() const override { return m_nCurrentResourceID; }
    BOOL SetCurrentResourceID(UINT id, BOOL bRedraw = TRUE, BOOL bNotify = FALSE) override;
    // Copies the resources from the window's storage; TRUE when anything changed.
    BOOL OnUpdate() override;
    UINT GetResourceIDFromPoint(CPoint point) const override;
    int GetResourceIndex(UINT id) const;
    INT_PTR GetResourceCount() const { return m_arResources.GetSize(); }
    const CDARAPlannerResourceColumn& GetResource(INT_PTR index) const { return *m_arResources[index]; }

    void Attach(CDARAPlannerManagerCtrl* pPlanner, CDARAPlannerView* pPrevious) override;
    void AdjustDayRects() override;
    int HitTestArea(CPoint point) const override;
    void OnPaint(CDC* pDC, const CRect& client) override;
    // Over a resource caption its name, which may be cut there.
    CString GetToolTipText(CPoint point) const override;
    // The captions of the names that do not fit become tooltip areas.
    void ClearToolTips() override;
    // The date format as the day view chooses it, then which names do not
    // fit their columns.
    void CheckCaptionFormat(CDC* pDC) override;
    // The all-day area in each resource's columns; whole days selected show
    // in the current resource's only.
    void DrawAllDayArea(CDC* pDC, CRect rect) override;
    // The names of the resources, under the date captions.
    virtual void DrawResourceHeader(CDC* pDC, CRect rect);

protected:
    int GetHeaderRows() const override { return 2; }
    // Each resource's appointments in its columns, the pieces of one day
    // apart from the next day's, long ones stacked day by day.
    void PlaceAllAppointments() override;
    // Each resource's columns with its own working hours; the time selection
    // only in the current resource's.
    void DrawTimeColumns(CDC* pDC) override;
    // Each resource's long appointments beside its own columns.
    void DrawDurationStrips(CDC* pDC) override;
    int CountAllDayRows() const override;
    void ClearResources();

    UINT m_nCurrentResourceID = 0;
    CArray<CDARAPlannerResourceColumn*, CDARAPlannerResourceColumn*> m_arResources;
};

// The week and month views: whole days as cells, each with a caption line
// and one line per appointment below it; the views scroll by weeks.
class CDARAPlannerViewCells : public CDARAPlannerView {
    DECLARE_DYNAMIC(CDARAPlannerViewCells)
public:
    // The first day of the date's row of days (Home and End keys).
    virtual COleDateTime CalculateWeekStart(const COleDateTime& date) const = 0;

    // The selection always covers whole days.
    void SetSelection(const COleDateTime& start, const COleDateTime& end, BOOL bRedraw = TRUE) override;
    // Appointments stretch over days only: their times keep.
    BOOL CanResize(int hitCode) const override;
    // The header of day names is no drop place.
    DROPEFFECT GetDropEffect(DWORD keyState, CPoint point) const override;
    void SetDrawTimeFinish(BOOL bDraw) override;
    BOOL IsDrawTimeFinish() const override { return m_bDrawTimeFinish; }
    void SetDrawTimeAsIcons(BOOL bDraw) override;
    BOOL IsDrawTimeAsIcons() const override { return m_bDrawTimeAsIcons; }

    int HitTestArea(CPoint point) const override;
    int HitTest(CPoint point) const override;
    COleDateTime GetDateFromPoint(CPoint point) const override;
    // Every scroll step moves the shown days by whole weeks; the bar's range
    // is virtual, with its thumb starting in the middle.
    BOOL OnVScroll(UINT code, UINT pos, CScrollBar* pScrollBar = nullptr) override;
    BOOL OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // The weeks scroll by the bar only, never under a drag.
    BOOL OnScroll(UINT, UINT, BOOL) override { return FALSE; }

protected:
    // The first shown day and the number of days shown from it.
    void SetRange(const COleDateTime& first, int days);
    // The selection end moved by an arrow key.
    virtual COleDateTime MoveByArrow(const COleDateTime& end, UINT nChar) const;
    // Starts the virtual scroll bar once, then hands it to the window.
    void StartScrollBar(int page, int total);
    // Attaches on the previous view's date and selection.
    void AttachCells(CDARAPlannerManagerCtrl* pPlanner, CDARAPlannerView* pPrevious, int days);
    // The cell of a day less its caption line, where its lines go.
    CRect GetLinesRect(int day) const;
    // The appointments of each shown day, in the order given.
    typedef std::vector<std::vector<CDARAAppointment*>> DayLists;
    void CollectDays(const std::vector<CDARAAppointment*>& apps, DayLists& days) const;
    // Marks the appointments of a day that do not fit wholly in its cell as
    // hidden; such a day gets the more indicator.
    void CheckVisibleLines(const COleDateTime& date, const CRect& cell, const std::vector<CDARAAppointment*>& apps);
    void AddUpDownRect(int flags, const CRect& dayRect) override;
    // Whether the appointments can be placed: a laid out range with some.
    BOOL PrepareAppointments();
    // Cell backgrounds, the selection and the day captions.
    void DrawCell(CDC* pDC, const CRect& cell, const COleDateTime& day, BOOL bOdd) const;
    // The caption line of a cell; returns the caption's text colour.
    COLORREF DrawCaption(CDC* pDC, const CRect& caption, const COleDateTime& day, const CString& text, int align);
    // The appointments within the cells, then the more indicators.
    void DrawAppointmentsAndIcons(CDC* pDC);

    BOOL m_bDrawTimeFinish = TRUE;
    BOOL m_bDrawTimeAsIcons = FALSE;
};

// Whole weeks as rows of day cells (five by default), with a header of day
// names and an optional week bar; Saturday and Sunday may share a column.
class CDARAPlannerViewMonth : public CDARAPlannerViewCells {
    DECLARE_DYNCREATE(CDARAPlannerViewMonth)
public:
    CDARAPlannerViewMonth();

    COleDateTime CalculateDateStart(const COleDateTime& date) const override;
    // The week start of a date, s in COleDateTime numbering (1 Sunday); a
    // week that would start on Sunday starts on Monday when the weekend is
    // compressed.
    COleDateTime GetWeekStart(const COleDateTime& date, int s) const;
    COleDateTime CalculateWeekStart(const COleDateTime& date) const override;

    void Attach(CDARAPlannerManagerCtrl* pPlanner, CDARAPlannerView* pPrevious) override;
    void SetDate(const COleDateTime& date) override;
    void SetDateInterval(const COleDateTime& start, const COleDateTime& end) override;
    void SetCompressWeekend(BOOL bCompress) override;
    BOOL IsCompressWeekend() const override { return m_bCompressWeekend; }
    int GetDayCount() const { return m_nDayCount; }

    void AdjustRects(const CRect& client) override;
    void AdjustDayRects() override;
    void AdjustAppointments() override;
    int HitTestArea(CPoint point) const override;
    int GetWeekFromPoint(CPoint point) const override;
    void OnPaint(CDC* pDC, const CRect& client) override;
    // The cells' face, the lines between them and the bands of the weeks.
    void OnDrawClient(CDC* pDC, const CRect& rect) override;

    void GetCaptionFormatStrings(CArray<CString, const CString&>& pictures) const override;
    int GetHeaderHeight() const { return m_nHeaderHeight; }
    int GetWeekBarWidth() const { return m_nWeekBarWidth; }
    const CArray<CRect, const CRect&>& GetWeekBarRects() const { return m_arWeekBarRects; }
    // The caption text of a cell of the given width: the day, with the month
    // on the first shown day and on the first of a month, and the year on
    // the first of January; shorter forms when it does not fit.
    CString GetCellCaption(CDC* pDC, const COleDateTime& day, BOOL bFirst, int width) const;

    // The header behind the day names: its separators stand one pixel
    // further apart than the cells are wide, on the grid lines.
    void DrawHeaderBackground(CDC* pDC, CRect rect, int nStep) override;
    // The month view's own steps: the names of the days, the week bar.
    virtual void DrawHeader(CDC* pDC, const CRect& rect);
    virtual void DrawWeekBar(CDC* pDC, const CRect& rect);

protected:
    int m_nHeaderHeight = 0;
    int m_nWeekBarWidth = 0;
    int m_nDayCount = 35;
    BOOL m_bCompressWeekend = TRUE;
    CArray<CRect, const CRect&> m_arWeekBarRects;
};

// One week as six cells in two columns: Monday to Wednesday on the left,
// Thursday, Friday and the weekend (Saturday over Sunday) on the right.
class CDARAPlannerViewWeek : public CDARAPlannerViewCells {
    DECLARE_DYNCREATE(CDARAPlannerViewWeek)
public:
    CDARAPlannerViewWeek();

    COleDateTime CalculateDateStart(const COleDateTime& date) const override;
    // The Monday of the date's week.
    COleDateTime CalculateWeekStart(const COleDateTime& date) const override;

    void Attach(CDARAPlannerManagerCtrl* pPlanner, CDARAPlannerView* pPrevious) override;
    void SetDate(const COleDateTime& date) override;
    void AdjustRects(const CRect& client) override;
    void AdjustDayRects() override;
    void AdjustAppointments() override;
    void OnPaint(CDC* pDC, const CRect& client) override;
    // The cells' face and the lines between the two columns and the days.
    void OnDrawClient(CDC* pDC, const CRect& rect) override;
    void GetCaptionFormatStrings(CArray<CString, const CString&>& pictures) const override;

protected:
    COleDateTime MoveByArrow(const COleDateTime& end, UINT nChar) const override;
};
