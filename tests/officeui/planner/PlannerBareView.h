// A view straight on the planner view base that lays out, paints and navigates nothing of its
// own: tests build on it what they look at of the base.
#pragma once

#include "officeui/planner/DARAPlannerView.h"

class CPlannerBareView : public CDARAPlannerView {
public:
    COleDateTime CalculateDateStart(const COleDateTime& date) const override { return date; }
    void GetCaptionFormatStrings(CArray<CString, const CString&>&) const override {}
    void AdjustRects(const CRect&) override {}
    void AdjustDayRects() override {}
    void AdjustAppointments() override {}
    void OnPaint(CDC*, const CRect&) override {}
    void OnDrawClient(CDC*, const CRect&) override {}
    BOOL OnKeyDown(UINT, UINT, UINT) override { return FALSE; }
};
