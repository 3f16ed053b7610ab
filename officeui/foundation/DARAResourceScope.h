// Placed around every load of the library's own resources. They live in the
// application's resource module, so the scope switches nothing.
#pragma once

class CDARAResourceScope {
public:
    CDARAResourceScope() = default;
    virtual ~CDARAResourceScope() = default;
    CDARAResourceScope(const CDARAResourceScope&) = delete;
    CDARAResourceScope& operator=(const CDARAResourceScope&) = delete;
};
