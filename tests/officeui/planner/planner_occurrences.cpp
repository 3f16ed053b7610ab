// Expands recurring series through a storage and prints their occurrences,
// for a checker that compares them with an independent expansion.
//   planner_occurrences CASEFILE
// Each line of the file is one case of key=value words (see the checker);
// each output line is the case's name followed by its occurrences' starts.
#include "officeui/planner/DARAAppointmentStorage.h"
#include "officeui/planner/DARARecurrence.h"
#include "officeui/planner/DARARecurrenceRule.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Turns each line of the case file into a map of words and runs it as a case of its own. The rule
// is built first; if a value is refused, the case prints "refused" and goes no further. Otherwise
// the rule goes into a recurrence, that into a pattern, and the pattern into a storage created for
// this case, so nothing carries over to the next one. Deletions are applied before moves, and one
// query at the end yields the printed starts.
COleDateTime ParseDate(const std::string& text, int hour = 0, int minute = 0)
{
    int y = 0, m = 0, d = 0;
    // Text without three numbers, such as that of a missing key, gives the default date, which is
    // 30 December 1899 and not an invalid one.
    if (std::sscanf(text.c_str(), "%d-%d-%d", &y, &m, &d) != 3)
        return COleDateTime();
    return COleDateTime(y, m, d, hour, minute, 0);
}

// Empty parts are dropped: "a,,b" gives two parts and an empty text none, so a case without
// deletions or moves skips those loops.
std::vector<std::string> Split(const std::string& text, char sep)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    for (std::string part; std::getline(stream, part, sep);)
        if (!part.empty())
            parts.push_back(part);
    return parts;
}

struct Case {
    std::map<std::string, std::string> values;
    // The fallback serves a missing key only: "span=0" gives 0, which the rule's setter then
    // accepts or refuses.
    int Int(const char* key, int fallback = 0) const
    {
        auto it = values.find(key);
        return it == values.end() ? fallback : std::stoi(it->second);
    }
    // A missing key and an empty value look the same to the callers.
    std::string Text(const char* key) const
    {
        auto it = values.find(key);
        return it == values.end() ? std::string() : it->second;
    }
};

// The rule of the case, or null when a value was refused.
std::unique_ptr<CDARARecurrenceBaseRule> MakeRule(const Case& c)
{
    const std::string kind = c.Text("rule");
    bool ok = true;
    std::unique_ptr<CDARARecurrenceBaseRule> rule;
    if (kind == "daily") {
        auto r = std::make_unique<CDARARecurrenceRuleDaily>();
        ok = r->SetType(c.Int("type")) && r->SetSpan(c.Int("span", 1));
        rule = std::move(r);
    } else if (kind == "weekly") {
        auto r = std::make_unique<CDARARecurrenceRuleWeekly>();
        ok = r->SetSpan(c.Int("span", 1));
        const int days = c.Int("days", 1);
        // SetDays is called only for days that differ from the rule's own, so asking for the
        // current value cannot count as a refusal.
        ok = ok && (days == r->GetDays() || r->SetDays(days));
        rule = std::move(r);
    } else if (kind == "monthly") {
        auto r = std::make_unique<CDARARecurrenceRuleMonthly>();
        // The chain stops at the first refused value. Keys the line leaves out go through the same
        // setters with their fallbacks, such as week 0 or span 1.
        ok = r->SetType(c.Int("type")) && r->SetDay(c.Int("day", 1)) && r->SetSpan(c.Int("span", 1)) &&
             r->SetWeekNumber(c.Int("week")) && r->SetDayKind(c.Int("kind")) && r->SetPatternSpan(c.Int("pspan", 1));
        rule = std::move(r);
    } else if (kind == "yearly") {
        auto r = std::make_unique<CDARARecurrenceRuleYearly>();
        ok = r->SetType(c.Int("type")) && r->SetMonth(c.Int("month", 1)) && r->SetDay(c.Int("day", 1)) &&
             r->SetWeekNumber(c.Int("week")) && r->SetDayKind(c.Int("kind")) && r->SetPatternMonth(c.Int("pmonth", 1));
        rule = std::move(r);
    }
    // An unknown kind leaves the rule null and is refused as well.
    if (!rule || !ok)
        return nullptr;
    rule->SetDateStart(ParseDate(c.Text("start")));
    rule->SetTimeStart(COleDateTimeSpan(0, 10, 0, 0));
    rule->SetTimeFinish(COleDateTimeSpan(0, 11, 0, 0));
    // A count wins over an end date when both are given; with neither, the rule keeps its default
    // limit.
    if (!c.Text("count").empty()) {
        rule->SetLimitType(CDARARecurrenceBaseRule::RuleLimitCount);
        ok = rule->SetLimitCount(c.Int("count")) != FALSE;
    } else if (!c.Text("until").empty()) {
        rule->SetLimitType(CDARARecurrenceBaseRule::RuleLimitDate);
        rule->SetLimitDate(ParseDate(c.Text("until")));
    }
    return ok ? std::move(rule) : nullptr;
}

void RunCase(const Case& c)
{
    const std::string name = c.Text("name");
    std::unique_ptr<CDARARecurrenceBaseRule> rule = MakeRule(c);
    if (!rule) {
        std::printf("%s refused\n", name.c_str());
        return;
    }
    CDARAAppointmentStorage storage;
    auto* recurrence = new CDARARecurrence;
    // The unique_ptr still owns the rule. It is declared before the storage, so it is destroyed
    // after it.
    recurrence->SetRule(rule.get());
    auto* pattern = new CDARAAppointment;
    pattern->SetDescription(L"series");
    pattern->SetRecurrence(recurrence);
    storage.Add(pattern);
    // Deleted occurrences go back through the storage, as a view deletes them.
    for (const std::string& day : Split(c.Text("delete"), ','))
        if (CDARAAppointment* occurrence = recurrence->GetOccurrence(ParseDate(day)))
            storage.Remove(occurrence);
    // Moved occurrences: to 12:00 on the same day.
    for (const std::string& day : Split(c.Text("move"), ',')) {
        // Update leaves the occurrence with the caller, hence the unique_ptr; Remove above is
        // given its occurrence for good.
        std::unique_ptr<CDARAAppointment> occurrence(recurrence->GetOccurrence(ParseDate(day)));
        if (!occurrence)
            continue;
        // Copied before SetInterval replaces it, because Update needs the start from before the
        // move.
        const COleDateTime oldStart = occurrence->GetStart();
        occurrence->SetInterval(ParseDate(day, 12), ParseDate(day, 13));
        storage.Update(occurrence.get(), oldStart);
    }
    CDARAAppointmentArray result;
    // The end runs to 23:59, so the last day's occurrences count.
    storage.Query(result, ParseDate(c.Text("from")), ParseDate(c.Text("to"), 23, 59));
    std::printf("%s", name.c_str());
    for (INT_PTR i = 0; i < result.GetSize(); ++i) {
        const COleDateTime& s = result[i]->GetStart();
        std::printf(" %04d-%02d-%02dT%02d:%02d", s.GetYear(), s.GetMonth(), s.GetDay(), s.GetHour(), s.GetMinute());
        // Only clones belong to the caller. The delete comes after the printing, which still reads
        // the start.
        if (result[i]->IsRecurrenceClone())
            delete result[i];
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: planner_occurrences CASEFILE\n");
        return 2;
    }
    std::ifstream file(argv[1]);
    if (!file) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    for (std::string line; std::getline(file, line);) {
        Case c;
        for (const std::string& word : Split(line, ' ')) {
            // Splits at the first equals sign; words without one are ignored, and a repeated key
            // keeps its last value.
            const size_t eq = word.find('=');
            if (eq != std::string::npos)
                c.values[word.substr(0, eq)] = word.substr(eq + 1);
        }
        // Blank lines and lines without a name produce no output.
        if (!c.Text("name").empty())
            RunCase(c);
    }
    std::fflush(stdout);
    return 0;
}
