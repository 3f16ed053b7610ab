/*
 * Opens certificate stores of Windows and searches them for a certificate by serial number and
 * issuer, or by subject key identifier. The public openers only choose a store name, a location
 * and a label; openSystem or openRegistry does the work and wraps the resulting handle in an
 * object that closes it when destroyed. Both searches walk the whole store until a match and
 * return a new MsCertificate that the caller owns, or null. On other platforms the openers return
 * null and the searches find nothing.
 */
#include "pki/CertificateStore.h"

#include <new>

#include "core/ContentCoding.h"
#include "core/DataBuffer.h"
#include "core/LogBase.h"
#include "pki/MsCertificate.h"

CertificateStore::CertificateStore(void* handle, const char* label, const char* location)
    : m_handle(handle), m_registryStore(true), m_label(label), m_location(location)
{
}

void CertificateStore::describe(StringBuffer& out) const
{
    out.append(m_registryStore ? "(registry) " : "");
    out.appendSb(m_location);
    out.appendChar('/');
    out.appendSb(m_label);
}

#ifndef _WIN32

CertificateStore::~CertificateStore() {}
CertificateStore* CertificateStore::openSystem(const char*, bool, bool, const char*, LogBase*) { return nullptr; }
CertificateStore* CertificateStore::openRegistry(bool, bool, LogBase*) { return nullptr; }
MsCertificate* CertificateStore::FindCertBySerialAndIssuerCN(const char*, const char*, LogBase&, bool) { return nullptr; }
MsCertificate* CertificateStore::findBySubjectKeyId(const char*, LogBase& log)
{
    log.LogError("No certificate store opened.");
    return nullptr;
}

#else

#include <windows.h>
#include <wincrypt.h>

#include <cstring>
#include <vector>

CertificateStore::~CertificateStore()
{
    // The check flag does not force contexts to be freed, so a certificate found earlier keeps its
    // context valid after the store object is gone.
    if (m_handle)
        CertCloseStore((HCERTSTORE)m_handle, CERT_CLOSE_STORE_CHECK_FLAG);
}

CertificateStore* CertificateStore::openSystem(const char* name, bool machine, bool readOnly, const char* label,
                                               LogBase* log)
{
    // The zeroed array and the limit of 15 characters keep the name terminated. Characters are
    // widened one by one, which suits the plain ASCII names passed here; a longer name would be
    // cut, and name must not be null.
    wchar_t wide[16] = {0};
    for (int i = 0; name[i] && i < 15; ++i)
        wide[i] = (wchar_t)name[i];
    DWORD flags = (machine ? CERT_SYSTEM_STORE_LOCAL_MACHINE : CERT_SYSTEM_STORE_CURRENT_USER) |
                  (readOnly ? CERT_STORE_READONLY_FLAG : 0);
    HCERTSTORE h = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, flags, wide);
    if (!h) {
        if (log)
            log->LogLastWindowsError();
        return nullptr;
    }
    CertificateStore* s =
        new (std::nothrow) CertificateStore(h, label, machine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER");
    // No object took over the handle, so it has to be closed here.
    if (!s)
        CertCloseStore(h, 0);
    return s;
}

CertificateStore* CertificateStore::openRegistry(bool machine, bool readOnly, LogBase* log)
{
    // Only the label shown by describe; the key itself is reached through the parts below.
    static const char kPath[] = "Software/Microsoft/SystemCertificates/AddressBook";
    // One key at a time; only the last is opened for writing (when asked).
    HKEY key = machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    bool opened = false;
    const char* parts[] = {"Software", "Microsoft", "SystemCertificates", "AddressBook"};
    for (int i = 0; i < 4; ++i) {
        HKEY next = nullptr;
        REGSAM access = (i == 3 && !readOnly) ? (KEY_READ | KEY_WRITE) : KEY_READ;
        LONG rc = RegOpenKeyExA(key, parts[i], 0, access, &next);
        // The parent may be closed once its child has been tried, but the predefined root key is
        // not ours to close, so the first round skips this. In round two "Microsoft" is opened and
        // then "Software" closed. Closing before rc is tested means a failure leaves no key open.
        if (opened)
            RegCloseKey(key);
        if (rc != ERROR_SUCCESS) {
            // Registry functions return their error code and do not set the last error, so rc is
            // what gets logged.
            if (log)
                log->LogWindowsError((uint32_t)rc);
            return nullptr;
        }
        key = next;
        opened = true;
    }
    HCERTSTORE h = CertOpenStore(CERT_STORE_PROV_REG, 0, 0, readOnly ? CERT_STORE_READONLY_FLAG : 0, key);
    // Saved before RegCloseKey, which could change the last error. The key can be closed right
    // away because the registry provider opens its own copy of it.
    DWORD err = GetLastError();
    RegCloseKey(key);
    if (!h) {
        if (log)
            log->LogWindowsError(err);
        return nullptr;
    }
    CertificateStore* s =
        new (std::nothrow) CertificateStore(h, kPath, machine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER");
    if (!s)
        CertCloseStore(h, 0);
    return s;
}

MsCertificate* CertificateStore::FindCertBySerialAndIssuerCN(const char* serialHex, const char* issuerCn, LogBase& log,
                                                             bool verbose)
{
    if (!m_handle)
        return nullptr;
    // The comma on both sides makes the name match to its end: issuer text "C=US, CN=Test CA"
    // becomes "C=US, CN=Test CA," and holds "CN=Test CA,", while "CN=Test CA 2," does not. Without
    // the one added to the issuer, a CN in last place would be missed.
    StringBuffer toFind("CN=");
    toFind.append(issuerCn ? issuerCn : "");
    toFind.appendChar(',');
    if (verbose) {
        log.EnterContext("FindCertBySerialAndIssuerCN", true);
        StringBuffer where;
        describe(where);
        log.LogData("CertStoreLocation", where.getString());
        log.LogData("serialNumberToFind", serialHex ? serialHex : "");
        log.LogData("stringToFind", toFind.getString());
        log.LogInfo("----");
    }
    MsCertificate* found = nullptr;
    PCCERT_CONTEXT c = nullptr;
    // Each call frees the context passed in, so a certificate that does not match needs no cleanup
    // before continue. That is also why found is tested first: another call would free the context
    // that the result now holds.
    while (!found && (c = CertEnumCertificatesInStore((HCERTSTORE)m_handle, c)) != nullptr) {
        StringBuffer serial;
        MsCertificate::serialHex(c, serial);
        if (verbose)
            log.LogData("serialNumber", serial.getString());
        if (!serial.equalsIgnoreCase(serialHex ? serialHex : ""))
            continue;
        if (verbose)
            log.LogInfo("Found certificate with matching serial number!");
        StringBuffer issuer;
        MsCertificate::issuerX500(c, issuer);
        issuer.appendChar(',');
        if (verbose)
            log.LogData("IssuerX500", issuer.getString());
        if (!issuer.containsSubstring(toFind.getString()))
            continue;
        if (verbose)
            log.LogInfo("Found matching certificate.");
        // The enumeration's context is taken over; the enumeration ends here.
        found = new (std::nothrow) MsCertificate(c, false);
        if (!found)
            CertFreeCertificateContext(c);
    }
    if (verbose) {
        if (!found)
            log.LogInfo("Did not find matching certificate.");
        log.LeaveContext();
    }
    return found;
}

MsCertificate* CertificateStore::findBySubjectKeyId(const char* keyIdBase64, LogBase& log)
{
    if (!m_handle) {
        log.LogError("No certificate store opened.");
        return nullptr;
    }
    DataBuffer want;
    const char* b64 = keyIdBase64 ? keyIdBase64 : "";
    // An empty identifier is refused along with bad base64, so it cannot match a certificate whose
    // own identifier is empty.
    if (!ContentCoding::decodeBase64ToDb(b64, (unsigned)strlen(b64), want) || want.getSize() == 0)
        return nullptr;
    PCCERT_CONTEXT c = nullptr;
    DataBuffer id;
    while ((c = CertEnumCertificatesInStore((HCERTSTORE)m_handle, c)) != nullptr) {
        if (MsCertificate::subjectKeyId(c, id) && id.equals(want)) {
            // Leaving the loop early means the enumeration will not free c, so it is freed here;
            // the result holds its own duplicate.
            MsCertificate* m = new (std::nothrow) MsCertificate(c, true);
            CertFreeCertificateContext(c);
            return m;
        }
    }
    return nullptr;
}

#endif

// In this and the next five openers the first argument is the Windows store name and the bracketed
// text only a label for describe.
CertificateStore* CertificateStore::openCurrentUserMy(bool readOnly, LogBase* log)
{
    return openSystem("MY", false, readOnly, "[Current User Certificate Store]", log);
}
CertificateStore* CertificateStore::openLocalMachineMy(bool readOnly, LogBase* log)
{
    return openSystem("MY", true, readOnly, "[Local Machine Certificate Store]", log);
}
CertificateStore* CertificateStore::openCurrentUserCa(bool readOnly, LogBase* log)
{
    return openSystem("CA", false, readOnly, "[CA Current User Certificate Store]", log);
}
CertificateStore* CertificateStore::openLocalMachineCa(bool readOnly, LogBase* log)
{
    return openSystem("CA", true, readOnly, "[CA Local Machine Certificate Store]", log);
}
CertificateStore* CertificateStore::openCurrentUserRoot(bool readOnly, LogBase* log)
{
    return openSystem("ROOT", false, readOnly, "[ROOT Current User Certificate Store]", log);
}
CertificateStore* CertificateStore::openLocalMachineRoot(bool readOnly, LogBase* log)
{
    return openSystem("ROOT", true, readOnly, "[ROOT Local Machine Certificate Store]", log);
}
// AddressBook is opened through its registry key, so describe gives "(registry)
// HKEY_CURRENT_USER/Software/Microsoft/SystemCertificates/AddressBook" with the path as label.
CertificateStore* CertificateStore::openCurrentUserAddressBook(bool readOnly, LogBase* log)
{
    return openRegistry(false, readOnly, log);
}
CertificateStore* CertificateStore::openLocalMachineAddressBook(bool readOnly, LogBase* log)
{
    return openRegistry(true, readOnly, log);
}
