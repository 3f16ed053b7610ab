/*
 * Clones the certificates of one list onto the end of another; null entries are passed over as
 * well.
 */
#include "pki/XCert.h"

#include "core/ExtPtrArray.h"
#include "pki/Certificate.h"

void XCert::copyList(const ExtPtrArray& from, ExtPtrArray& to)
{
    to.setOwnsObjects(true);
    for (int i = 0; i < from.getSize(); ++i)
        if (Certificate* c = from.elementAtAs<Certificate>(i))
            if (Certificate* copy = c->clone())
                to.appendPtr(copy);
}
