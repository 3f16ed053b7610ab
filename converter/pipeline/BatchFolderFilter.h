// Include/exclude rule of a batch run's folder filter.
#pragma once
#include <string>
#include <vector>

namespace pipeline {

// Include: the path's own last component equals one of the names (any case).
// Exclude: no name stands as a component after the first one (any case).
bool FilterRetains(const std::wstring& path, bool include, const std::vector<std::wstring>& names);

bool IsAddressBookPath(const std::wstring& path);

}  // namespace pipeline
