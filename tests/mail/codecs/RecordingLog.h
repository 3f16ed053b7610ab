// A log that keeps what it is told, for tests that check what a routine logged.
#pragma once

#include "core/LogBase.h"

#include <string>
#include <utility>
#include <vector>

// Stores logged errors and tagged values in two vectors, so a test can run a routine and then ask
// what it reported. Numbers are kept as decimal text beside the strings, and null pointers become
// empty strings. Lookups match exactly and give the first entry for a tag, so a later value under
// the same tag shows only in the full dump.
class RecordingLog : public LogBase {
public:
    bool LogError(const char* text) override
    {
        m_errors.push_back(text ? text : "");
        return true;
    }
    bool LogData(const char* tag, const char* value) override
    {
        m_data.emplace_back(tag ? tag : "", value ? value : "");
        return true;
    }
    bool LogDataLong(const char* tag, int32_t n) override
    {
        m_data.emplace_back(tag ? tag : "", std::to_string(n));
        return true;
    }
    bool hasError(const std::string& text) const
    {
        for (const std::string& e : m_errors)
            if (e == text)
                return true;
        return false;
    }
    bool hasTag(const std::string& tag) const
    {
        for (const auto& d : m_data)
            if (d.first == tag)
                return true;
        return false;
    }
    std::string value(const std::string& tag) const
    {
        for (const auto& d : m_data)
            if (d.first == tag)
                return d.second;
        return std::string();
    }
    // The leading "0" gives std::stol a digit to parse when the tag was not logged, so the result
    // is 0 instead of an exception; a logged 27 is parsed as "027", which is still 27 in base 10.
    long longValue(const std::string& tag) const { return std::stol("0" + value(tag)); }
    std::string text() const
    {
        std::string t;
        for (const std::string& e : m_errors)
            t += "error: " + e + "\n";
        for (const auto& d : m_data)
            t += d.first + ": " + d.second + "\n";
        return t;
    }

    std::vector<std::string> m_errors;
    std::vector<std::pair<std::string, std::string>> m_data;
};
