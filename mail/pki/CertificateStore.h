// One opened certificate store of the platform, by the names the store
// search uses (MY, CA, ROOT and AddressBook, for the current user or the
// local machine), and the lookups made in it. Off Windows no store opens.
#pragma once
#include "core/StringBuffer.h"

class LogBase;
class MsCertificate;

class CertificateStore {
public:
    virtual ~CertificateStore();
    CertificateStore(const CertificateStore&) = delete;
    CertificateStore& operator=(const CertificateStore&) = delete;

    static CertificateStore* openCurrentUserMy(bool readOnly, LogBase* log);
    static CertificateStore* openLocalMachineMy(bool readOnly, LogBase* log);
    static CertificateStore* openCurrentUserCa(bool readOnly, LogBase* log);
    static CertificateStore* openLocalMachineCa(bool readOnly, LogBase* log);
    static CertificateStore* openCurrentUserRoot(bool readOnly, LogBase* log);
    static CertificateStore* openLocalMachineRoot(bool readOnly, LogBase* log);
    static CertificateStore* openCurrentUserAddressBook(bool readOnly, LogBase* log);
    static CertificateStore* openLocalMachineAddressBook(bool readOnly, LogBase* log);

    // The HCERTSTORE.
    void* handle() const { return m_handle; }
    // "(registry) HKEY_CURRENT_USER/[Current User Certificate Store]".
    void describe(StringBuffer& out) const;
    // serialHex compared without regard to case; the issuer's X.500 text
    // must hold "CN=<issuerCn>," whole.
    MsCertificate* FindCertBySerialAndIssuerCN(const char* serialHex, const char* issuerCn, LogBase& log,
                                               bool verbose);
    MsCertificate* findBySubjectKeyId(const char* keyIdBase64, LogBase& log);

private:
    CertificateStore(void* handle, const char* label, const char* location);
    static CertificateStore* openSystem(const char* name, bool machine, bool readOnly, const char* label,
                                        LogBase* log);
    static CertificateStore* openRegistry(bool machine, bool readOnly, LogBase* log);

    void* m_handle;
    bool m_registryStore;
    StringBuffer m_label;
    StringBuffer m_location;
};
