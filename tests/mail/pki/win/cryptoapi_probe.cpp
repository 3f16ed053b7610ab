// Which CryptoAPI calls of the S/MIME code the platform implements: run
// under Wine it prints one line per call ("ok" or the error), over a
// certificate and key imported from the test PFX into a temporary memory
// store, and an enveloped and a signed message made by openssl. Exit code 0
// when the calls the library relies on all work; the message routes
// (CryptDecryptMessage, CryptVerify*MessageSignature, CryptMsg*) are
// reported only: the library carries that work itself.
#include <windows.h>
#include <wincrypt.h>

#include "../../../TestEnvironment.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The program has two modes, chosen by its arguments. As the parent it follows one chain of
// handles, from the imported store to its certificate, the provider and the key, where a later
// step runs only if the handle it needs was obtained, so one early failure also fails or drops the
// lines after it. It then starts itself once per message route with --route and turns the child's
// exit code into a line of output. Failures of required calls add up in g_required, which decides
// the parent's exit code; the routes never change it.
std::vector<BYTE> readFile(const std::string& path)
{
    std::vector<BYTE> v;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return v;
    BYTE buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        v.insert(v.end(), buf, buf + n);
    fclose(f);
    return v;
}

std::vector<BYTE> smimeBody(const std::string& path)
{
    std::vector<BYTE> text = readFile(path);
    std::string s(text.begin(), text.end());
    // The headers end at the first empty line. A file with bare LF line ends has no match here and
    // gives an empty result.
    size_t at = s.find("\r\n\r\n");
    std::string b64 = at == std::string::npos ? "" : s.substr(at + 4);
    DWORD n = 0;
    // With a null buffer the call only reports the size needed; n stays 0 when the text can't be
    // decoded, and the result is then empty.
    CryptStringToBinaryA(b64.c_str(), (DWORD)b64.size(), CRYPT_STRING_BASE64, nullptr, &n, nullptr, nullptr);
    std::vector<BYTE> der(n);
    if (n)
        CryptStringToBinaryA(b64.c_str(), (DWORD)b64.size(), CRYPT_STRING_BASE64, der.data(), &n, nullptr, nullptr);
    return der;
}

// Counts required calls that failed, not the required calls themselves.
int g_required = 0;

void report(const char* call, bool ok, bool required)
{
    // Read before printf can change it. It is the thread's last error, so a step that was skipped
    // because an earlier one failed prints whatever error was left behind.
    DWORD err = ok ? 0 : GetLastError();
    printf("%-45s %s", call, ok ? "ok" : "FAILED");
    if (!ok)
        printf(" (0x%08lx)", (unsigned long)err);
    printf("%s\n", required ? "" : "  [reported only]");
    if (!ok && required)
        ++g_required;
}

} // namespace

// One message route, run in a child process: an unimplemented function
// ends the process instead of returning an error.
int runRoute(const std::string& dir, const std::string& route)
{
    const DWORD enc = X509_ASN_ENCODING | PKCS_7_ASN_ENCODING;
    std::vector<BYTE> env = smimeBody(dir + "enc-aes128.eml");
    std::vector<BYTE> sig = smimeBody(dir + "signed-opaque.eml");
    // The result of the call is ignored: exit code 0 means that it returned at all, not that the
    // message was decrypted.
    if (route == "CryptDecryptMessage") {
        HCERTSTORE my = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"MY");
        CRYPT_DECRYPT_MESSAGE_PARA p = {};
        p.cbSize = sizeof p;
        p.dwMsgAndCertEncodingType = enc;
        p.cCertStore = 1;
        p.rghCertStore = &my;
        DWORD n = 0;
        CryptDecryptMessage(&p, env.data(), (DWORD)env.size(), nullptr, &n, nullptr);
        return 0;
    }
    if (route == "CryptMsgOpenToDecode") {
        // Message type 0 lets the decoder find the type from the data, and TRUE below marks the
        // single update as the last. The route counts as working only if the type then reads back
        // as enveloped; otherwise the code is 2.
        HCRYPTMSG msg = CryptMsgOpenToDecode(enc, 0, 0, 0, nullptr, nullptr);
        bool ok = msg && CryptMsgUpdate(msg, env.data(), (DWORD)env.size(), TRUE);
        DWORD type = 0, n = sizeof type;
        ok = ok && CryptMsgGetParam(msg, CMSG_TYPE_PARAM, 0, &type, &n) && type == CMSG_ENVELOPED;
        if (msg)
            CryptMsgClose(msg);
        return ok ? 0 : 2;
    }
    if (route == "CryptVerifyMessageSignature") {
        CRYPT_VERIFY_MESSAGE_PARA p = {};
        p.cbSize = sizeof p;
        p.dwMsgAndCertEncodingType = enc;
        DWORD n = 0;
        // Here the outcome does count: a BOOL of success becomes exit code 0 and a failure becomes
        // 2.
        return CryptVerifyMessageSignature(&p, 0, sig.data(), (DWORD)sig.size(), nullptr, &n, nullptr) ? 0 : 2;
    }
    if (route == "CryptVerifyDetachedMessageSignature") {
        CRYPT_VERIFY_MESSAGE_PARA p = {};
        p.cbSize = sizeof p;
        p.dwMsgAndCertEncodingType = enc;
        // One byte stands in for the detached content. It isn't what was signed, so the result is
        // not looked at, only that the call returns.
        const BYTE* parts[] = {(const BYTE*)"x"};
        DWORD sizes[] = {1};
        CryptVerifyDetachedMessageSignature(&p, 0, sig.data(), (DWORD)sig.size(), 1, parts, sizes, nullptr);
        return 0;
    }
    // An unknown route name; probeRoute prints this code with the same text as a crash.
    return 3;
}

void probeRoute(const std::string& dir, const char* route)
{
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    // The child receives the route as argv[2] and the directory as argv[3]. Both paths are quoted
    // so that blanks don't split them.
    std::string cmd = std::string("\"") + self + "\" --route " + route + " \"" + dir + "\"";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    // The child's crash report goes nowhere.
    si.hStdOutput = si.hStdError = CreateFileA("NUL", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    PROCESS_INFORMATION pi = {};
    // Stays 99 if the child can't be started or has to be terminated after the timeout, because
    // only a normal end overwrites it.
    DWORD code = 99;
    if (CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
        if (WaitForSingleObject(pi.hProcess, ScaledWaitMs(30000)) == WAIT_OBJECT_0)
            GetExitCodeProcess(pi.hProcess, &code);
        else
            TerminateProcess(pi.hProcess, 98);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
    }
    CloseHandle(si.hStdOutput);
    // Only 0 and 2 have a meaning of their own. Everything else, such as 4 from endQuietly, 3 for
    // an unknown route or the initial 99, falls into the last text.
    const char* what = code == 0 ? "ok" : code == 2 ? "returns failure" : "unimplemented (the process ends)";
    printf("%-45s %s  [reported only]\n", route, what);
}

// ExitProcess does not return, so the return statement only satisfies the signature.
LONG WINAPI endQuietly(EXCEPTION_POINTERS*)
{
    ExitProcess(4);
    return EXCEPTION_EXECUTE_HANDLER;
}

int main(int argc, char** argv)
{
    if (argc > 3 && std::string(argv[1]) == "--route") {
        // An unimplemented function raises an exception; end quietly with code 4.
        SetUnhandledExceptionFilter(endQuietly);
        return runRoute(argv[3], argv[2]);
    }
    // Unbuffered, so the lines already printed survive if a later call ends the process.
    setvbuf(stdout, nullptr, _IONBF, 0);
    // File names are appended directly, so the directory must end with a separator.
    std::string dir = argc > 1 ? argv[1] : GW_PKI_DATA;
    const DWORD enc = X509_ASN_ENCODING | PKCS_7_ASN_ENCODING;

    std::vector<BYTE> pfx = readFile(dir + "alice-legacy.p12");
    CRYPT_DATA_BLOB blob = {(DWORD)pfx.size(), pfx.data()};
    HCERTSTORE imported = PFXImportCertStore(&blob, L"secret", CRYPT_USER_KEYSET);
    report("PFXImportCertStore", imported != nullptr, true);

    HCERTSTORE my = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0,
                                  CERT_SYSTEM_STORE_CURRENT_USER | CERT_STORE_READONLY_FLAG, L"MY");
    report("CertOpenStore(system MY, read-only)", my != nullptr, true);
    if (my)
        CertCloseStore(my, 0);

    PCCERT_CONTEXT cert = imported ? CertEnumCertificatesInStore(imported, nullptr) : nullptr;
    report("CertEnumCertificatesInStore", cert != nullptr, true);
    if (cert) {
        // Matches by the issuer and serial number in pCertInfo, so it should find the same
        // certificate again.
        PCCERT_CONTEXT bySubject = CertGetSubjectCertificateFromStore(imported, enc, cert->pCertInfo);
        report("CertGetSubjectCertificateFromStore", bySubject != nullptr, true);
        if (bySubject)
            CertFreeCertificateContext(bySubject);

        BYTE ski[64];
        // Goes in as the buffer's capacity and comes back as the identifier's real length, which
        // the search blob below relies on.
        DWORD skiLen = sizeof ski;
        bool haveSki = CertGetCertificateContextProperty(cert, CERT_KEY_IDENTIFIER_PROP_ID, ski, &skiLen);
        report("CertGetCertificateContextProperty(KEY_ID)", haveSki, true);
        CRYPT_HASH_BLOB skiBlob = {skiLen, ski};
        PCCERT_CONTEXT byKeyId =
            haveSki ? CertFindCertificateInStore(imported, enc, 0, CERT_FIND_KEY_IDENTIFIER, &skiBlob, nullptr) : nullptr;
        report("CertFindCertificateInStore(KEY_IDENTIFIER)", byKeyId != nullptr, true);
        if (byKeyId)
            CertFreeCertificateContext(byKeyId);

        DWORD n = 0;
        // A null buffer asks for the size only, which is enough to show that the certificate has a
        // key container attached.
        report("CertGetCertificateContextProperty(KEY_PROV)",
               CertGetCertificateContextProperty(cert, CERT_KEY_PROV_INFO_PROP_ID, nullptr, &n) != 0, true);
        wchar_t name[256];
        // The returned count includes the terminating null, so an empty or failed conversion gives
        // 1 and must not pass.
        report("CertNameToStrW", CertNameToStrW(enc, &cert->pCertInfo->Issuer, CERT_X500_NAME_STR, name, 256) > 1,
               false);

        HCRYPTPROV_OR_NCRYPT_KEY_HANDLE prov = 0;
        DWORD spec = 0;
        BOOL mustFree = FALSE;
        bool acquired = CryptAcquireCertificatePrivateKey(cert, CRYPT_ACQUIRE_SILENT_FLAG, nullptr, &prov, &spec,
                                                          &mustFree) != 0;
        report("CryptAcquireCertificatePrivateKey", acquired, true);
        HCRYPTKEY key = 0;
        printf("%-45s %lu\n", "  key spec from the certificate", (unsigned long)spec);
        // The first try is reported only, since the key may sit under the other spec. If
        // AT_KEYEXCHANGE fails, AT_SIGNATURE is tried next, and that second try is required.
        bool gotKey = acquired && CryptGetUserKey((HCRYPTPROV)prov, spec, &key);
        report("CryptGetUserKey(key spec of the certificate)", gotKey, false);
        if (!gotKey && acquired) {
            DWORD other = spec == AT_KEYEXCHANGE ? AT_SIGNATURE : AT_KEYEXCHANGE;
            gotKey = CryptGetUserKey((HCRYPTPROV)prov, other, &key);
            report("CryptGetUserKey(the other key spec)", gotKey, true);
        }
        if (gotKey) {
            DWORD blobLen = 0;
            // Asks for the blob's size only; no key material is written out.
            report("CryptExportKey(PRIVATEKEYBLOB)", CryptExportKey(key, 0, PRIVATEKEYBLOB, 0, nullptr, &blobLen) != 0,
                   false);
            // RSA PKCS #1 v1.5 decryption of the content key of an openssl message.
            std::vector<BYTE> raw = readFile(dir + "rsa-pkcs1.bin");
            // CryptoAPI expects RSA ciphertext with the least significant byte first, while
            // openssl writes the most significant first, hence the reversal.
            std::vector<BYTE> le(raw.rbegin(), raw.rend());
            DWORD len = (DWORD)le.size();
            // Decrypts in place: len goes in as the ciphertext length and comes out as that of the
            // plaintext, here the 16 characters of "sixteen byte key".
            bool dec = CryptDecrypt(key, 0, TRUE, 0, le.data(), &len) && len == 16 &&
                       memcmp(le.data(), "sixteen byte key", 16) == 0;
            report("CryptDecrypt(RSA PKCS #1 v1.5)", dec, true);
            raw = readFile(dir + "rsa-oaep.bin");
            le.assign(raw.rbegin(), raw.rend());
            len = (DWORD)le.size();
            report("CryptDecrypt(RSA OAEP)", CryptDecrypt(key, 0, TRUE, CRYPT_OAEP, le.data(), &len) && len == 16, false);
            // The key goes before the provider context it came from, and that context is released
            // only if mustFree says the caller owns it.
            CryptDestroyKey(key);
        }
        if (acquired && mustFree)
            CryptReleaseContext((HCRYPTPROV)prov, 0);

        CertFreeCertificateContext(cert);
    }
    if (imported)
        CertCloseStore(imported, 0);
    for (const char* route : {"CryptDecryptMessage", "CryptMsgOpenToDecode", "CryptVerifyMessageSignature",
                              "CryptVerifyDetachedMessageSignature"})
        probeRoute(dir, route);
    printf("%d required call(s) missing\n", g_required);
    return g_required ? 1 : 0;
}
