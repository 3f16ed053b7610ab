// The layout of a bar's controls in rows (or columns): wrapping at group
// starts, hiding what does not fit, narrowing floating bars, right-aligned
// and stretched controls.
#include "cmdbars/bars/Controls.h"

#include "cmdbars/bars/CommandBar.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/ToolBar.h"

#include <algorithm>
#include <vector>

namespace {

// Space added before a control that begins a group while wrapping.
constexpr int kGroupGap = 6;

// The working state of one control during a layout. Trial widths change these records, and the
// controls receive rectangles and wrap marks from them at the end of a committed layout.
struct LayoutRecord {
    CRect rcControl;
    CRect rcRow;
    CSize size;
    // Not hidden for a reason other than lack of room.
    bool visible = false;
    // Starts a new row; the first row's first control does not carry the mark.
    bool wrap = false;
    // Does not fit in this layout, set by Wrap when it hides instead of wrapping.
    bool hidden = false;
    bool beginGroup = false;
};

// Wrap chooses the row starts and SizeRows turns them into rectangles, so SizeRows reflects the
// most recent Wrap. With columns set, a row runs downwards and its length is measured in heights.
class Layout {
public:
    Layout(std::vector<LayoutRecord>& records, CSize separator, bool columns)
        : m_records(records), m_separator(separator), m_columns(columns)
    {
    }

    bool Placed(size_t i) const { return m_records[i].visible && !m_records[i].hidden; }
    int Extent(size_t i) const { return m_columns ? m_records[i].size.cy : m_records[i].size.cx; }

    // Marks the row starts for the width; answers the number of rows.
    // `flags` gains TKPLM_STRETCH when a row was wrapped or controls hidden.
    int Wrap(int width, DWORD& flags)
    {
        // Clears the marks of the pass before, so that callers can try one width after another on
        // the same records.
        for (LayoutRecord& record : m_records)
            record.wrap = record.hidden = false;
        int rows = 1;
        int sum = 0;
        // The record count stands for no visible control found yet.
        size_t first = m_records.size();
        size_t rowStart = m_records.size();
        for (size_t i = 0; i < m_records.size(); ++i) {
            if (!m_records[i].visible)
                continue;
            if (first == m_records.size())
                first = rowStart = i;
            bool groupStart = m_records[i].beginGroup && i != first;
            sum += Extent(i) + (groupStart && i != rowStart ? kGroupGap : 0);
            bool overflow = sum > width || ((flags & TKPLM_GROUPWRAP) && groupStart && i != rowStart);
            // A control too long for the width still gets a place as the first of its row;
            // wrapping before it again would gain nothing.
            if (!overflow || i == rowStart)
                continue;
            if ((flags & TKPLM_HIDEWRAP) && i != first) {
                // Everything from here on is hidden, even a later control short enough to fit, so
                // the visible controls remain an unbroken run from the start.
                for (size_t k = i; k < m_records.size(); ++k)
                    m_records[k].hidden = m_records[k].visible;
                flags |= TKPLM_STRETCH;
                break;
            }
            // Wrap at the nearest group start of this row, else here.
            size_t at = i;
            // Keeps a group together where possible. With extents 40, 40 (group start) and 40 and
            // a width of 100, the third control brings the sum to 126, and the break goes before
            // the second control, not the third.
            for (size_t k = i; k > rowStart; --k) {
                if (m_records[k].visible && m_records[k].beginGroup) {
                    at = k;
                    break;
                }
            }
            if ((flags & TKPLM_GROUPWRAP) && groupStart)
                at = i;
            m_records[at].wrap = true;
            rowStart = at;
            sum = 0;
            // The controls from the break up to this one now belong to the new row, so their
            // length is summed again, without a gap for the row's first control. In the example
            // above that gives 80.
            for (size_t k = at; k <= i; ++k)
                if (m_records[k].visible)
                    sum += Extent(k) + (k != at && m_records[k].beginGroup ? kGroupGap : 0);
            ++rows;
            flags |= TKPLM_STRETCH;
        }
        return rows;
    }

    // Places the controls row by row from (0, 0); answers the extent.
    CSize SizeRows()
    {
        // Computed along x for rows (y for columns), `along` runs within a
        // row, `across` from row to row.
        int along = 0, across = 0, thickness = 0;
        int widest = 0, deepest = 0;
        bool first = true;
        struct Column {
            int start, thickness;
        };
        std::vector<Column> lines;
        for (size_t i = 0; i < m_records.size(); ++i) {
            if (!Placed(i))
                continue;
            LayoutRecord& record = m_records[i];
            int length = m_columns ? record.size.cy : record.size.cx;
            int depth = m_columns ? record.size.cx : record.size.cy;
            if (first) {
                lines.push_back({0, 0});
            } else if (record.wrap) {
                // The new row starts beyond the thickest control of the last one, plus the
                // separator if the break falls on a group start.
                across += thickness + (record.beginGroup ? m_separator.cy : 0);
                along = thickness = 0;
                lines.push_back({across, 0});
            } else if (record.beginGroup) {
                along += m_separator.cx;
            }
            first = false;
            record.rcControl = m_columns ? CRect(across, along, across + depth, along + length)
                                         : CRect(along, across, along + length, across + depth);
            along += length;
            thickness = std::max(thickness, depth);
            lines.back().thickness = thickness;
            widest = std::max(widest, along);
            deepest = std::max(deepest, across + depth);
        }
        if (!m_columns)
            return CSize(widest, deepest);
        // Each new column lies left of the one before.
        for (size_t i = 0, line = 0; i < m_records.size(); ++i) {
            if (!Placed(i))
                continue;
            LayoutRecord& record = m_records[i];
            if (record.wrap && line + 1 < lines.size())
                ++line;
            // Mirrors the columns within the total width. Without separators, columns 20 and 30
            // wide start at 0 and 20 in a total of 50; the first moves to 50 - 0 - 20 = 30 and the
            // second to 50 - 20 - 30 = 0.
            int x = deepest - lines[line].start - lines[line].thickness;
            record.rcControl.OffsetRect(x - lines[line].start, 0);
        }
        return CSize(deepest, widest);
    }

    std::vector<LayoutRecord>& m_records;
    CSize m_separator;
    bool m_columns;
};

}  // namespace

// Measures the controls, breaks them into rows by the rule for the bar's docking state, and
// computes the size. Without TKPLM_COMMIT it stops there and assigns no rectangles, but
// OnCalcDynamicSize has still run on the controls, so even a measuring call can rebuild lists.
CSize CTKPControls::CalcDynamicSize(CDC* dc, int length, DWORD layoutFlags, const CRect& borders, int minimum)
{
    CTKPBarPaintManager* manager = m_pParent ? m_pParent->GetPaintManager() : nullptr;
    if (!manager && GetCount() > 0)
        manager = GetAt(0)->GetPaintManager();
    CTKPControl* first = GetFirst();
    CSize separator = manager && first ? manager->DrawSeparator(dc, m_pParent, first, FALSE) : CSize(6, 6);
    // Runs backwards because a list placeholder removes and inserts controls right after itself.
    // Those positions have already been passed, so the indexes still to come stay valid and new
    // items are not visited. The records are sized afterwards, from the new count.
    for (int i = GetCount() - 1; i >= 0; --i)
        GetAt(i)->OnCalcDynamicSize(layoutFlags);

    const bool columns = (layoutFlags & TKPLM_VERTDOCK) != 0;
    const CSize frame(borders.left + borders.right, borders.top + borders.bottom);
    std::vector<LayoutRecord> records(static_cast<size_t>(GetCount()));
    bool anyVisible = false;
    for (int i = 0; i < GetCount(); ++i) {
        CTKPControl* control = GetAt(i);
        LayoutRecord& record = records[static_cast<size_t>(i)];
        // TKPHIDE_WRAP is ignored, as it comes from an earlier layout; a control that did not fit
        // then gets another chance now.
        record.visible = (control->HideFlags & ~static_cast<DWORD>(TKPHIDE_WRAP)) == 0;
        // Keeps the old rectangle for controls that are not laid out, since the commit writes it
        // back to them.
        record.rcControl = control->m_rcControl;
        if (!record.visible)
            continue;
        anyVisible = true;
        record.size = control->GetSize(dc);
        record.beginGroup = control->BeginGroup != FALSE;
    }
    // An empty bar still gets an area of 23 by 22 inside its borders: with borders of 2 on each
    // side the size is 27 by 26. It returns before the commit step.
    if (!anyVisible) {
        CSize size(frame.cx + 23, frame.cy + 22);
        if (layoutFlags & TKPLM_HORZDOCK)
            size.cy = std::max<LONG>(size.cy, minimum);
        else
            size.cx = std::max<LONG>(size.cx, minimum);
        return size;
    }

    if ((layoutFlags & TKPLM_MRUWIDTH) && m_pParent)
        length = m_pParent->MRUWidth;
    Layout layout(records, separator, columns);
    DWORD flags = layoutFlags;
    if (layoutFlags & TKPLM_GROUPWRAP) {
        const int mru = m_pParent ? m_pParent->MRUWidth : length;
        layout.Wrap(mru, flags);
        CSize wrapped = layout.SizeRows();
        if (wrapped.cy > 3 * wrapped.cx && mru < 1) {
            // A column far taller than wide (no width remembered): halve between one
            // control per row and one row until the bar is about as wide as tall.
            int narrow = 0, wide = 0;
            for (size_t i = 0; i < records.size(); ++i)
                if (records[i].visible) {
                    narrow = std::max<int>(narrow, records[i].size.cx);
                    wide += records[i].size.cx + (records[i].beginGroup ? kGroupGap : 0);
                }
            // Trials work on a copy, because Wrap only adds TKPLM_STRETCH and a mark left by a
            // rejected width would otherwise remain.
            DWORD scratch = flags;
            while (narrow < wide) {
                const int middle = (narrow + wide) / 2;
                layout.Wrap(middle, scratch);
                const CSize trial = layout.SizeRows();
                const int before = narrow, after = wide;
                // Narrower than tall asks for more width, otherwise for less. As the midpoint
                // rounds down, it can equal the lower bound, so the loop also ends when neither
                // bound moves.
                if (trial.cx < trial.cy)
                    narrow = middle;
                else
                    wide = middle;
                if (narrow == before && wide == after)
                    break;
            }
            layout.Wrap(wide, flags);
        } else {
            layout.Wrap(wrapped.cx, flags);
        }
    } else if (layoutFlags & TKPLM_HORZDOCK) {
        layout.Wrap(length - frame.cx, flags);
    } else if (columns) {
        // Columns run downwards, so the length is a height and loses the top and bottom borders.
        layout.Wrap(length - frame.cy, flags);
    } else if (layoutFlags & TKPLM_LENGTHY) {
        // Floating, a height given: the narrowest width whose rows fit it.
        int height = length - frame.cy;
        DWORD scratch = flags;
        int narrow = 0, wide = 0;
        for (const LayoutRecord& record : records)
            if (record.visible) {
                narrow = std::max<int>(narrow, record.size.cx);
                wide += record.size.cx + kGroupGap;
            }
        // Shrinks the range until one width is left, taking a wider bar to need no more height. If
        // even the widest trial is too tall, the lower bound climbs to the upper one and the
        // widest layout is used.
        while (narrow < wide) {
            int middle = (narrow + wide) / 2;
            layout.Wrap(middle, scratch);
            if (layout.SizeRows().cy <= height)
                wide = middle;
            else
                narrow = middle + 1;
        }
        layout.Wrap(wide, scratch);
    } else {
        // Floating, a width given: as narrow as the same number of rows allows.
        int width = length - frame.cx;
        DWORD scratch = flags;
        // Three controls 30 wide in a width of 80 make two rows. The search below keeps an upper
        // bound that still gives two rows and ends at 60, since 59 would need three.
        int rows = layout.Wrap(width, scratch);
        int low = 0, high = width;
        while (low + 1 < high) {
            int middle = (low + high) / 2;
            if (layout.Wrap(middle, scratch) == rows)
                high = middle;
            else
                low = middle;
        }
        layout.Wrap(high, scratch);
        // Wraps once more at the width the rows really take up, so the final marks match the
        // measured size.
        layout.Wrap(layout.SizeRows().cx, scratch);
    }
    // Docked bars that wrapped or hid controls take the whole length.
    if (!(layoutFlags & (TKPLM_HORZDOCK | TKPLM_VERTDOCK)))
        flags = (flags & ~static_cast<DWORD>(TKPLM_STRETCH)) | (layoutFlags & TKPLM_STRETCH);
    CSize size = layout.SizeRows();

    // The minimum includes the borders, which are not yet part of the size, so they are
    // subtracted. It applies to the height of a horizontally docked bar and to the width
    // otherwise.
    if (minimum > 0) {
        if (layoutFlags & TKPLM_HORZDOCK)
            size.cy = std::max<LONG>(size.cy, minimum - frame.cy);
        else
            size.cx = std::max<LONG>(size.cx, minimum - frame.cx);
    }
    // For a floating bar the flag counts only if the caller asked for it; one set by wrapping
    // would widen the bar back to the full length and undo the search for a narrow width.
    if (flags & TKPLM_STRETCH) {
        if (columns)
            size.cy = std::max<LONG>(size.cy, length - frame.cy);
        else
            size.cx = std::max<LONG>(size.cx, length - frame.cx);
    }
    // Kept without the borders, as the area in which a single row is centred.
    const CSize inner = size;
    size += frame;
    if (!(layoutFlags & TKPLM_COMMIT))
        return size;

    // Finish: move inside the borders, give every row its rectangle and
    // centre the controls across it.
    int rowCount = 0;
    for (size_t i = 0; i < records.size(); ++i)
        if (layout.Placed(i)) {
            records[i].rcControl.OffsetRect(borders.left, borders.top);
            // The first placed control opens a row although it has no wrap mark.
            if (rowCount == 0 || records[i].wrap)
                ++rowCount;
        }
    for (size_t i = 0; i < records.size();) {
        if (!layout.Placed(i)) {
            ++i;
            continue;
        }
        size_t end = i + 1;
        // The row reaches up to the next placed control with a wrap mark; records that are not
        // placed are passed over inside it.
        while (end < records.size() && !(layout.Placed(end) && records[end].wrap))
            ++end;
        CRect row;
        // A single row owns the whole bar including its borders, while several rows are each as
        // thick as their thickest control and run the bar's full length.
        if (rowCount == 1) {
            row = CRect(0, 0, size.cx, size.cy);
        } else {
            int thickness = 0;
            for (size_t k = i; k < end; ++k)
                if (layout.Placed(k))
                    thickness = std::max<int>(thickness, columns ? records[k].size.cx : records[k].size.cy);
            row = columns ? CRect(records[i].rcControl.left, 0, records[i].rcControl.left + thickness, size.cy)
                          : CRect(0, records[i].rcControl.top, size.cx, records[i].rcControl.top + thickness);
        }
        // The space to centre in: the row within the borders.
        CRect within = row;
        if (rowCount == 1)
            within = CRect(borders.left, borders.top, borders.left + inner.cx, borders.top + inner.cy);
        // Centres across the row: a control 22 high in a row 30 high that starts at 2 gets its top
        // at 2 + (30 - 22) / 2 = 6.
        for (size_t k = i; k < end; ++k) {
            if (!layout.Placed(k))
                continue;
            CRect& rect = records[k].rcControl;
            if (columns)
                rect.OffsetRect(within.left + (within.Width() - rect.Width()) / 2 - rect.left, 0);
            else
                rect.OffsetRect(0, within.top + (within.Height() - rect.Height()) / 2 - rect.top);
            records[k].rcRow = row;
        }
        i = end;
    }

    // Right-align: trailing controls of the last row flagged for it move to
    // the far end.
    const int nearBorder = columns ? borders.top : borders.left;
    int farEnd = columns ? size.cy - borders.bottom : size.cx - borders.right;
    // Goes from the last control backwards and stops at the first one not flagged. With the far
    // end at 300, flagged controls 50 and 40 wide, taken from the last, land at 250 to 300 and 210
    // to 250, so their order is kept.
    for (size_t k = records.size(); k-- > 0;) {
        if (!layout.Placed(k))
            continue;
        CTKPControl* control = GetAt(static_cast<int>(k));
        // A control that starts a wrapped row stays where it is, which also keeps the loop out of
        // the rows before it.
        if (!(control->Flags & 0x1) || records[k].wrap)
            break;
        CRect& rect = records[k].rcControl;
        int extent = columns ? rect.Height() : rect.Width();
        // Stops before a control would be pushed over the near border.
        if (farEnd - extent < nearBorder)
            break;
        if (columns)
            rect.OffsetRect(0, farEnd - extent - rect.top);
        else
            rect.OffsetRect(farEnd - extent - rect.left, 0);
        farEnd -= extent;
    }
    // Stretch: the free space after a row's last control goes to the row's
    // controls flagged for it.
    const int rowEnd = columns ? size.cy - borders.bottom : size.cx - borders.right;
    for (size_t i = 0; i < records.size();) {
        if (!layout.Placed(i)) {
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < records.size() && !(layout.Placed(end) && records[end].wrap))
            ++end;
        int last = 0, stretchers = 0;
        for (size_t k = i; k < end; ++k)
            if (layout.Placed(k)) {
                last = std::max<int>(last, columns ? records[k].rcControl.bottom : records[k].rcControl.right);
                stretchers += (GetAt(static_cast<int>(k))->Flags & 0x20) ? 1 : 0;
            }
        // Where right alignment has already moved a control to the far end, nothing is free and
        // the row keeps its sizes.
        int free = rowEnd - last, shift = 0;
        for (size_t k = i; k < end && free > 0; ++k) {
            if (!layout.Placed(k))
                continue;
            CRect& rect = records[k].rcControl;
            // Moves each control by what the stretched ones before it have gained, so that they do
            // not overlap.
            if (columns)
                rect.OffsetRect(0, shift);
            else
                rect.OffsetRect(shift, 0);
            if ((GetAt(static_cast<int>(k))->Flags & 0x20) && stretchers > 0) {
                // Divides what is left by the stretched controls still to come, so rounding loses
                // nothing: 10 free pixels among three give 3, 3 and 4.
                int give = (free - shift) / stretchers;
                --stretchers;
                (columns ? rect.bottom : rect.right) += give;
                shift += give;
            }
        }
        i = end;
    }

    for (size_t i = 0; i < records.size(); ++i) {
        CTKPControl* control = GetAt(static_cast<int>(i));
        const LayoutRecord& record = records[i];
        // Through the control: a field or a hosted window hides with it.
        const DWORD hide = record.hidden ? (control->HideFlags | TKPHIDE_WRAP)
                                         : (control->HideFlags & ~static_cast<DWORD>(TKPHIDE_WRAP));
        // Calls SetHideFlags only on a real change, so controls that stay shown or hidden are not
        // disturbed.
        if (hide != control->HideFlags)
            control->SetHideFlags(hide);
        control->m_rcRow = record.rcRow;
        // A control that did not fit keeps its previous rectangle; its hide flag takes it out of
        // hit testing.
        if (!record.hidden)
            control->SetRect(record.rcControl);
        control->m_bWrap = record.wrap;
    }
    return size;
}
