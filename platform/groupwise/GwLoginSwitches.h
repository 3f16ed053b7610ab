// The client's start-up switches as they reach Login's command line:
// "/name-value" or "/name" directly followed by a quoted value, with or
// without blanks between switches.
#pragma once

#include <string>
#include <utility>
#include <vector>

// Known names: @u, ipa, ipp, pc, pr, ps, ph, la. Others are kept with their
// text as name so that the caller can log them. Names come back lower-case.
std::vector<std::pair<std::wstring, std::wstring>> ParseLoginSwitches(const std::wstring& commandLine);
