// Recurrence rules: the dates of a recurring series (every N days, every
// weekday, chosen days every N weeks, a day or a day pattern every N months
// or every year). Dates are calendar days at 00:00; the times of day live in
// the rule's start and finish times.
//
// Spans, masks, kinds and week numbers out of range are refused both by the
// setters (they answer FALSE and keep the old value) and by loading (an
// archive exception), so no walk of dates can stand still or divide by zero.
#pragma once

#include "classlib/Afx.h"
#include "classlib/OleDateTime.h"
#include "officeui/controls/DARALocaleScope.h"
#include "officeui/planner/DARAAppointmentProperty.h"

class CDARARecurrenceBaseRule : public CObject {
    DECLARE_SERIAL(CDARARecurrenceBaseRule)
public:
    enum { RuleLimitNone = 0, RuleLimitCount = 1, RuleLimitDate = 2 };
    enum { RuleNone = 0, RuleDaily = 1, RuleWeekly = 2, RuleMonthly = 3, RuleYearly = 4 };

    CDARARecurrenceBaseRule() = default;

    virtual void GetProperties(CDARAAppointmentPropertyList& props) const;
    virtual void SetProperties(const CDARAAppointmentPropertyList& props);
    virtual void CorrectStart() {}
    virtual COleDateTime GetSiblingEventDay(const COleDateTime& date) const;
    virtual COleDateTime GetNextEventDay(const COleDateTime& date) const;
    virtual BOOL IsEqual(const CDARARecurrenceBaseRule& other) const;
    virtual BOOL IsNotEqual(const CDARARecurrenceBaseRule& other) const { return !IsEqual(other); }
    void Serialize(CArchive& ar) override;

    void SetDateStart(const COleDateTime& date);
    const COleDateTime& GetDateStart() const { return m_dtStart; }
    void SetTimeStart(const COleDateTimeSpan& span) { m_spanStart = span; }
    const COleDateTimeSpan& GetTimeStart() const { return m_spanStart; }
    void SetTimeFinish(const COleDateTimeSpan& span) { m_spanFinish = span; }
    const COleDateTimeSpan& GetTimeFinish() const { return m_spanFinish; }
    BOOL SetLimitType(int type);
    int GetLimitType() const { return m_LimitType; }
    void SetLimitDate(const COleDateTime& date) { m_dtLimit = date; }
    const COleDateTime& GetLimitDate() const { return m_dtLimit; }
    BOOL SetLimitCount(int count);
    int GetLimitCount() const { return m_LimitCount; }
    void SetID(int id) { m_ID = id; }
    int GetID() const { return m_ID; }

    // A new rule of this rule's class with the same values; the caller owns it.
    CDARARecurrenceBaseRule* CreateCopy() const;

protected:
    // The class's number, given to a loaded rule whose ID is 0.
    virtual int GetDefaultID() const { return RuleNone; }
    // The candidate unless the date limit or (through the rule's own count)
    // the count limit ends the series first.
    COleDateTime ApplyLimit(const COleDateTime& candidate) const;
    virtual BOOL IsPastCount(const COleDateTime&) const { return FALSE; }
    // Loading: a value out of range raises an archive exception.
    static void Check(bool ok);

    COleDateTime m_dtStart;
    COleDateTimeSpan m_spanStart;
    COleDateTimeSpan m_spanFinish;
    int m_LimitType = RuleLimitNone;
    COleDateTime m_dtLimit;
    int m_LimitCount = 10;
    int m_ID = RuleNone;
};

class CDARARecurrenceRuleDaily : public CDARARecurrenceBaseRule {
    DECLARE_SERIAL(CDARARecurrenceRuleDaily)
public:
    enum { DailyEveryDays = 0, DailyEveryWeekday = 1 };
    CDARARecurrenceRuleDaily() = default;

    void GetProperties(CDARAAppointmentPropertyList& props) const override;
    void SetProperties(const CDARAAppointmentPropertyList& props) override;
    void CorrectStart() override;
    COleDateTime GetNextEventDay(const COleDateTime& date) const override;
    void Serialize(CArchive& ar) override;

    BOOL SetType(int type);
    int GetType() const { return m_Type; }
    BOOL SetSpan(int span);
    int GetSpan() const { return m_Span; }

protected:
    int GetDefaultID() const override { return RuleDaily; }
    BOOL IsPastCount(const COleDateTime& candidate) const override;
    int m_Type = DailyEveryDays;
    int m_Span = 1;
};

class CDARARecurrenceRuleWeekly : public CDARARecurrenceBaseRule {
    DECLARE_SERIAL(CDARARecurrenceRuleWeekly)
public:
    enum { Monday = 1, Tuesday = 2, Wednesday = 4, Thursday = 8, Friday = 16, Saturday = 32, Sunday = 64 };
    CDARARecurrenceRuleWeekly() = default;

    void GetProperties(CDARAAppointmentPropertyList& props) const override;
    void SetProperties(const CDARAAppointmentPropertyList& props) override;
    void CorrectStart() override;
    COleDateTime GetNextEventDay(const COleDateTime& date) const override;
    void Serialize(CArchive& ar) override;

    BOOL SetSpan(int span);
    int GetSpan() const { return m_Span; }
    // 0, an unchanged mask and bits above Sunday are refused.
    BOOL SetDays(int mask);
    int GetDays() const { return m_Days; }
    int GetFirstDay() const { return m_FirstDay; }
    int GetLastDay() const { return m_LastDay; }
    int GetDaysCount() const { return m_DaysCount; }
    int GetNextDay(int bit) const;
    static int DayToDayOfWeek(int bit);
    static int DayOfWeekToDay(int dayOfWeek);

protected:
    int GetDefaultID() const override { return RuleWeekly; }
    BOOL IsPastCount(const COleDateTime& candidate) const override;
    int m_Span = 1;
    int m_Days = Monday;
    int m_FirstDay = Monday;
    int m_LastDay = Monday;
    int m_DaysCount = 1;
};

// Shared by the monthly and yearly rules: a day number or the day of a
// pattern (n-th day / weekday / weekend day / named day) in a month.
struct DARADayPattern {
    enum { First = 0, Second = 1, Third = 2, Fourth = 3, Last = 4 };
    enum { Day = 0, Weekday = 1, WeekendDay = 2, MondayKind = 3, SundayKind = 9 };
    // The pattern's day in the month, not clamped (the day kind "day" of the
    // last week answers 32).
    static int DayOf(int year, int month, int weekNumber, int dayKind);
    static BOOL IsValid(int weekNumber, int dayKind)
    {
        return weekNumber >= First && weekNumber <= Last && dayKind >= Day && dayKind <= SundayKind;
    }
};

class CDARARecurrenceRuleMonthly : public CDARARecurrenceBaseRule {
    DECLARE_SERIAL(CDARARecurrenceRuleMonthly)
public:
    enum { MonthlyDay = 0, MonthlyPattern = 1 };
    CDARARecurrenceRuleMonthly() = default;

    void GetProperties(CDARAAppointmentPropertyList& props) const override;
    void SetProperties(const CDARAAppointmentPropertyList& props) override;
    void CorrectStart() override;
    COleDateTime GetNextEventDay(const COleDateTime& date) const override;
    void Serialize(CArchive& ar) override;

    int GetDayInMonth(int month, int year) const;
    BOOL SetType(int type);
    int GetType() const { return m_Type; }
    BOOL SetDay(int day);
    int GetDay() const { return m_Day; }
    BOOL SetSpan(int span);
    int GetSpan() const { return m_Span; }
    BOOL SetWeekNumber(int week);
    int GetWeekNumber() const { return m_WeekNumber; }
    BOOL SetDayKind(int kind);
    int GetDayKind() const { return m_DayKind; }
    BOOL SetPatternSpan(int span);
    int GetPatternSpan() const { return m_PatternSpan; }

protected:
    int GetDefaultID() const override { return RuleMonthly; }
    BOOL IsPastCount(const COleDateTime& candidate) const override;
    int ActiveSpan() const { return m_Type == MonthlyDay ? m_Span : m_PatternSpan; }
    int m_Type = MonthlyDay;
    int m_Day = 1;
    int m_Span = 1;
    int m_WeekNumber = 0;
    int m_DayKind = 0;
    int m_PatternSpan = 1;
};

class CDARARecurrenceRuleYearly : public CDARARecurrenceBaseRule {
    DECLARE_SERIAL(CDARARecurrenceRuleYearly)
public:
    enum { YearlyDay = 0, YearlyPattern = 1 };
    CDARARecurrenceRuleYearly() = default;

    void GetProperties(CDARAAppointmentPropertyList& props) const override;
    void SetProperties(const CDARAAppointmentPropertyList& props) override;
    void CorrectStart() override;
    COleDateTime GetNextEventDay(const COleDateTime& date) const override;
    void Serialize(CArchive& ar) override;

    int GetDayInYear(int year) const;
    BOOL SetType(int type);
    int GetType() const { return m_Type; }
    BOOL SetMonth(int month);
    int GetMonth() const { return m_Month; }
    BOOL SetDay(int day);
    int GetDay() const { return m_Day; }
    BOOL SetWeekNumber(int week);
    int GetWeekNumber() const { return m_WeekNumber; }
    BOOL SetDayKind(int kind);
    int GetDayKind() const { return m_DayKind; }
    BOOL SetPatternMonth(int month);
    int GetPatternMonth() const { return m_PatternMonth; }

protected:
    int GetDefaultID() const override { return RuleYearly; }
    BOOL IsPastCount(const COleDateTime& candidate) const override;
    int ActiveMonth() const { return m_Type == YearlyDay ? m_Month : m_PatternMonth; }
    int m_Type = YearlyDay;
    int m_Month = 1;
    int m_Day = 1;
    int m_WeekNumber = 0;
    int m_DayKind = 0;
    int m_PatternMonth = 1;
};

// The rule classes known to the planner.
class CDARARecurrenceRuleRegistrator {
public:
    // FALSE for null and for classes that are not rules.
    static BOOL Register(CRuntimeClass* rtClass);
    static const CArray<CRuntimeClass*, CRuntimeClass*>& GetRules() { return Rules(); }

private:
    static CArray<CRuntimeClass*, CRuntimeClass*>& Rules();
};
