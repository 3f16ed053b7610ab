// The contact card's identity: the conversion of contacts is CItemConverter's (ItemConverter.h).
#pragma once
#include <string>

namespace pipeline {

// A name-based UUID for the entry of that name and address in that book, so that
// a group's card can name its members' cards and a second run gives the same UID.
std::string ContactUid(const std::wstring& book, const std::wstring& name, const std::wstring& address);

}  // namespace pipeline
