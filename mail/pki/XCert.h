// Helpers over lists of certificates.
#pragma once

class ExtPtrArray;

class XCert {
public:
    // Appends to `to` a copy of every certificate of `from`, in order; `to` owns the copies.
    // A certificate that cannot be copied is left out.
    static void copyList(const ExtPtrArray& from, ExtPtrArray& to);
};
