// Puts the certificates of a PFX file, with their private keys, into the
// current user's MY store, or takes them out again:
//   cert_store_seed add|remove <file.p12> <password>
// The end-to-end S/MIME test runs it around a migration.
#include <windows.h>
#include <wincrypt.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

bool readFile(const wchar_t* path, std::vector<BYTE>& bytes)
{
    HANDLE f = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return false;
    DWORD size = GetFileSize(f, nullptr), done = 0;
    bytes.resize(size);
    bool ok = size && ReadFile(f, bytes.data(), size, &done, nullptr) && done == size;
    CloseHandle(f);
    return ok;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 4 || (wcscmp(argv[1], L"add") && wcscmp(argv[1], L"remove"))) {
        fprintf(stderr, "usage: cert_store_seed add|remove <file.p12> <password>\n");
        return 2;
    }
    bool add = wcscmp(argv[1], L"add") == 0;
    std::vector<BYTE> pfx;
    if (!readFile(argv[2], pfx)) {
        fprintf(stderr, "cannot read %ls\n", argv[2]);
        return 1;
    }
    CRYPT_DATA_BLOB blob = {(DWORD)pfx.size(), pfx.data()};
    HCERTSTORE imported = PFXImportCertStore(&blob, argv[3], CRYPT_USER_KEYSET);
    HCERTSTORE my = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"MY");
    if (!imported || !my) {
        fprintf(stderr, "cannot open the PFX or the MY store (0x%08lx)\n", (unsigned long)GetLastError());
        return 1;
    }
    int count = 0;
    PCCERT_CONTEXT c = nullptr;
    while ((c = CertEnumCertificatesInStore(imported, c))) {
        DWORD n = 0;
        if (!CertGetCertificateContextProperty(c, CERT_KEY_PROV_INFO_PROP_ID, nullptr, &n))
            continue; // only the certificates that come with their key
        if (add) {
            if (!CertAddCertificateContextToStore(my, c, CERT_STORE_ADD_REPLACE_EXISTING, nullptr)) {
                fprintf(stderr, "cannot add a certificate (0x%08lx)\n", (unsigned long)GetLastError());
                return 1;
            }
        } else {
            // Deletions through an opened system store do not reach Wine's
            // registry, so the certificate's key is removed directly.
            BYTE hash[20];
            DWORD len = sizeof hash;
            CertGetCertificateContextProperty(c, CERT_SHA1_HASH_PROP_ID, hash, &len);
            wchar_t key[128] = L"Software\\Microsoft\\SystemCertificates\\MY\\Certificates\\";
            size_t at = wcslen(key);
            for (DWORD i = 0; i < len; ++i)
                swprintf(key + at + 2 * i, 3, L"%02X", hash[i]);
            RegDeleteKeyW(HKEY_CURRENT_USER, key);
        }
        ++count;
    }
    CertCloseStore(my, 0);
    CertCloseStore(imported, 0);
    printf("%s %d certificate(s)\n", add ? "added" : "removed", count);
    return count ? 0 : 1;
}
