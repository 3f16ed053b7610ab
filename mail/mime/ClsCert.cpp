/*
 * Holds a certificate and an optional list of certificates for an API object and deletes both at
 * the end. It also translates between the encoding names and numeric modes of ClsEncode.
 */
#include "mime/ClsCert.h"

#include <new>

#include "core/ExtPtrArray.h"
#include "mime/ClsEncode.h"
#include "pki/Certificate.h"
#include "pki/XCert.h"

ClsCert::ClsCert(Certificate* cert, ExtPtrArray* certList, bool copy) : m_cert(cert), m_certList(certList)
{
    m_flags[0] = m_flags[1] = 0;
    if (!copy)
        return;
    // The initialisers took the caller's pointers; they are replaced here by copies, so that the
    // destructor does not delete what the caller still owns.
    m_cert = cert ? cert->clone() : nullptr;
    m_certList = nullptr;
    if (certList && (m_certList = new (std::nothrow) ExtPtrArray) != nullptr)
        XCert::copyList(*certList, *m_certList);
}

ClsCert::~ClsCert()
{
    delete m_cert;
    if (m_certList) {
        // Ownership is switched on before the list is emptied, so that the certificates go with
        // it.
        m_certList->setOwnsObjects(true);
        m_certList->removeAllObjects();
        delete m_certList;
    }
}

namespace {
const struct {
    int id;
    const char* name;
} kEncodingModes[] = {{1, "base64"}, {2, "qp"},     {3, "hex"}, {4, "url"},       {5, "html"},
                      {6, "ansi"},   {7, "base32"}, {8, "uu"},  {10, "modBase64"}};
} // namespace

void ClsEncode::put_EncodingMode(const char* name)
{
    // Set first, so a null or unknown name selects base64 rather than keeping the earlier mode.
    m_encodingMode = 1;
    for (const auto& m : kEncodingModes)
        if (name && StringBuffer(name).equalsIgnoreCase(m.name))
            m_encodingMode = m.id;
}

const char* ClsEncode::get_EncodingMode() const
{
    for (const auto& m : kEncodingModes)
        if (m.id == m_encodingMode)
            return m.name;
    return "base64";
}
