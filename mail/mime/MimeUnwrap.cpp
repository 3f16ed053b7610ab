// S/MIME unwrapping of a MIME part tree while a message loads: every
// multipart/signed part and every PKCS #7 signed-data or enveloped-data
// part is verified or decrypted and replaced, in place, by its content.
#include "mime/MimeMessage2.h"

#include <memory>
#include <new>

#include "core/ContentCoding.h"
#include "core/LogBase.h"
#include "pki/Certificate.h"
#include "pki/MsCryptoRoutes.h"
#include "pki/Pkcs7.h"
#include "pki/SystemCerts.h"
#include "pki/UnwrapInfo.h"

namespace {

// Limits the security layers taken off one part in place; nesting through subparts is limited
// separately by kMaxNestingDepth.
const int kMaxLayers = 30;

bool isPkcs7Signature(const MimeMessage2& p)
{
    return p.m_contentType.equalsIgnoreCase("application/pkcs7-signature") ||
           p.m_contentType.equalsIgnoreCase("application/x-pkcs7-signature");
}

// PKCS #7 DER loaded inside the named log context; `useMsCrypto` says
// whether it needs CryptoAPI.
bool loadPkcs7(Pkcs7& p7, const DataBuffer& der, const char* context, bool& useMsCrypto, LogBase& log,
               bool verbose)
{
    LogContextExitor ctx(log, context);
    // A false result with useMsCrypto set is not yet a failure for the signature routines: they go
    // on to CryptoAPI with the same bytes.
    useMsCrypto = false;
    return p7.loadPkcs7Der(der, nullptr, useMsCrypto, log, verbose);
}

// The signers' certificates join the info; their trust counts only where
// the signature held.
void noteSigners(const Pkcs7& p7, bool verified, UnwrapInfo& info)
{
    // Certificates are collected for a failed signature too, so finding one in m_signerCerts does
    // not show that anything was verified.
    p7.collectSignerCerts(info.m_signerCerts);
    if (verified)
        info.noteTrust(p7.signersTrusted(), p7.trustProblem());
}

// The signed bytes with every bare LF made CRLF: mail stored with Unix line
// ends was signed in canonical form.
bool canonicalLineEnds(const DataBuffer& in, DataBuffer& out)
{
    // The result tells whether any byte was added, so that the caller can skip a second check over
    // identical data. "a\nb\r\n" becomes "a\r\nb\r\n"; an LF that already follows a CR is left
    // alone.
    bool changed = false;
    const unsigned char* p = in.getData();
    for (unsigned i = 0; i < in.getSize(); ++i) {
        if (p[i] == '\n' && (i == 0 || p[i - 1] != '\r')) {
            out.appendChar('\r');
            changed = true;
        }
        out.appendChar(p[i]);
    }
    return changed;
}

// Settings that name a GOST provider send every signature to CryptoAPI.
bool settingsWantCryptoApi(const UnwrapInfo& info) { return info.m_settings.m_cspName.beginsWith("Crypto-Pro GOST"); }

} // namespace

// Turns this part into c by moving over its subparts, body, raw bytes and content fields, then
// deletes c. The caller must pass a part made with new that no list still owns, and must not touch
// it afterwards. Subparts are added to m_parts, so a part that has children of its own must empty
// that list first, as unwrapMultipartSigned does.
void MimeMessage2::replaceWithContentPart(MimeMessage2* c)
{
    for (int i = 0; i < c->getNumParts(); ++i)
        m_parts.appendPtr(c->getPart(i));
    // The subparts belong to this part now; if c still listed them, deleting it could take them
    // along.
    c->m_parts.removeAllNoDelete();
    m_body.clear();
    m_body.takeOwnership(c->m_body);
    // The wrapper's content fields go first, so that content lacking one of them does not inherit
    // the wrapper's type, encoding or file name.
    m_header.removeField("content-disposition", true);
    m_header.removeField("content-type", true);
    m_header.removeField("content-transfer-encoding", true);
    for (int i = 0; i < c->m_header.getNumFields(); ++i) {
        MimeField* f = c->m_header.getField(i);
        StringBuffer v(f->getValue());
        v.trim2();
        // An empty field in the content does not overwrite a filled one of the outer header. Outer
        // fields that the content does not carry, such as the subject, stay.
        if (!v.isEmpty())
            m_header.replaceField(*f);
    }
    m_rawMime.clear();
    m_rawMime.takeOwnership(c->m_rawMime);
    // What the content looked like in its source is now this part's; it no
    // longer stands inside a multipart/signed.
    m_source = c->m_source;
    m_source.m_whole.clear();
    // The cached values still describe the wrapper until this runs, and the next unwrapping step
    // works from m_contentType and m_name.
    cacheHeaderParams();
    delete c;
}

// Entry point for a whole message. The flags start true because layers can only clear them in the
// end, so a message without any security also ends with both true; m_securityWrapped tells the two
// cases apart. The certificate lists are not cleared here.
void MimeMessage2::unwrapSecurityBegin(UnwrapInfo& info, SystemCerts& certs, LogBase& log, bool verbose)
{
    info.m_allSigsValid = true;
    info.m_allDecrypted = true;
    info.m_securityWrapped = false;
    info.m_numSigned = 0;
    info.m_numEncrypted = 0;
    unwrapSecurity(info, certs, log, verbose, 0);
}

// Peels layers off this part until none is left or one fails, then descends into the subparts.
// Each layer is replaced in place, so the next pass tests what was inside it: a signed message
// within an encrypted one takes two passes, and a third visits the subparts.
void MimeMessage2::unwrapSecurity(UnwrapInfo& info, SystemCerts& certs, LogBase& log, bool verbose, int depth)
{
    // Parts nested deeper than this keep their wrapping, and the flags do not show it.
    if (depth > kMaxNestingDepth)
        return;
    if (verbose)
        log.EnterContext("unwrapSecurity", true);
    // Read once before the loop, since unwrapping can replace header fields of this part.
    bool groupWise = m_header.fieldValueMatches("X-Mailer", "*GroupWise*", true);
    if (groupWise)
        log.LogInfo("X-Mailer is GroupWise...");
    bool envelopedSeen = false;
    // Whether the next layer is unwrapped depends on this layer's own
    // outcome; the record's flags keep saying whether every layer of the
    // message held, so a failure elsewhere neither stops this part nor is
    // hidden by a later success.
    bool sigsSoFar, decryptedSoFar;
    auto beginStep = [&]() {
        sigsSoFar = info.m_allSigsValid;
        decryptedSoFar = info.m_allDecrypted;
        info.m_allSigsValid = true;
        info.m_allDecrypted = true;
    };
    // Gives the step's result and then merges it with the flags saved by beginStep. If an earlier
    // signature failed and this one holds, held is true and the loop goes on, while m_allSigsValid
    // goes back to false.
    auto endStep = [&](bool signedLayer) {
        bool held = signedLayer ? info.m_allSigsValid : info.m_allDecrypted;
        info.m_allSigsValid = info.m_allSigsValid && sigsSoFar;
        info.m_allDecrypted = info.m_allDecrypted && decryptedSoFar;
        return held;
    };
    for (int pass = 0; pass < kMaxLayers; ++pass) {
        bool more;
        if (isMultipartSigned()) {
            log.LogInfo("Unwrapping multipart/signed...");
            LogContextExitor ctx(log, "unwrapMultipartSigned");
            beginStep();
            unwrapMultipartSigned(info, certs, log, verbose, depth);
            more = endStep(true);
        } else if (isPkcs7EnvelopedData() && !(groupWise && envelopedSeen)) {
            log.LogInfo("Unwrapping enveloped (encrypted or signed)...");
            envelopedSeen = true;
            LogContextExitor ctx(log, "unwrapEnveloped");
            bool wasSigned = false;
            beginStep();
            unenvelopeMime(info, certs, wasSigned, log, verbose, depth);
            // A part labelled as enveloped may turn out to hold signed data, so wasSigned decides
            // which of the two flags speaks for this layer.
            more = endStep(wasSigned);
        } else if (isPkcs7SignedData() || isPkcs7EnvelopedData()) {
            // An enveloped part gets here only in GroupWise mail, after one enveloped layer has
            // already been handled; it is then read as signed data.
            log.LogInfo(isPkcs7SignedData() ? "Unwrapping signed data..." : "Unwrapping signed data (2)...");
            LogContextExitor ctx(log, "unwrapSignedData");
            beginStep();
            unwrapSignedData(info, certs, log, verbose, depth);
            more = endStep(true);
        } else {
            for (int i = 0; i < getNumParts(); ++i)
                if (MimeMessage2* p = getPart(i))
                    p->unwrapSecurity(info, certs, log, verbose, depth + 1);
            break;
        }
        // A layer that failed may still be in place, and another pass would only meet it again.
        if (!more)
            break;
    }
    // Matches the EnterContext at the top; the loop leaves by break and not by return so that this
    // is reached.
    if (verbose)
        log.LeaveContext();
}

// Checks the signature over the first part's raw bytes, unwraps that part itself, and then puts it
// in place of the multipart. The early returns, for a wrong number of parts, a wrong type or an
// unreadable signature, leave the multipart as it was and clear m_allSigsValid.
void MimeMessage2::unwrapMultipartSigned(UnwrapInfo& info, SystemCerts& certs, LogBase& log, bool verbose, int depth)
{
    info.m_securityWrapped = true;
    info.m_numSigned++;
    VerboseContext vctx(log, verbose, "unwrapMultipartSigned");
    if (verbose)
        log.LogInfo("Verifying Multipart Signed Data...");
    if (getNumParts() != 2) {
        log.LogError("unwrap multipart/signed: number of parts is not equal to 2");
        log.LogDataLong("num_parts", getNumParts());
        info.m_allSigsValid = false;
        return;
    }
    MimeMessage2* content = getPart(0);
    MimeMessage2* sig = getPart(1);
    if (!content || !sig) {
        log.LogError("unwrap multipart/signed -- missing subparts");
        info.m_allSigsValid = false;
        return;
    }
    // The signature may come first or second; after the swap, sig is the signature if either part
    // is one.
    if (isPkcs7Signature(*content)) {
        MimeMessage2* t = content;
        content = sig;
        sig = t;
    }
    if (!isPkcs7Signature(*sig)) {
        log.LogError("unwrap multipart/signed: unexpected content type");
        log.LogData("content_type", sig->m_contentType.getString());
        info.m_allSigsValid = false;
        return;
    }
    // The signature covers the content part's bytes exactly as they stood
    // between the boundaries, wherever that part stands.
    const DataBuffer& signedBytes = content->m_rawMime;
    Pkcs7 p7;
    bool useMsCrypto = settingsWantCryptoApi(info);
    bool ok;
    // Loading is skipped when the settings already ask for CryptoAPI. Otherwise a failed load is
    // an error only if it did not set useMsCrypto, which is why the flag is tested again after the
    // call.
    if (!useMsCrypto && !loadPkcs7(p7, sig->m_body, "loadPkcs7Der_2", useMsCrypto, log, verbose) && !useMsCrypto) {
        log.LogError("Failed to create PKCS7 from DER.");
        info.m_allSigsValid = false;
        return;
    }
    if (useMsCrypto) {
        // This route fills m_signerCerts itself, so noteSigners is called only on the other one.
        ok = msVerifyDetachedSignature(info.m_settings, sig->m_body, signedBytes.getData(), signedBytes.getSize(),
                                       info.m_signerCerts, log);
    } else {
        ok = p7.verifyDetachedSignature(signedBytes, &certs, log, verbose);
        if (!ok) {
            DataBuffer canonical;
            if (canonicalLineEnds(signedBytes, canonical)) {
                LogNull quiet;
                // The second attempt logs nowhere, so if it fails too, the log holds just the
                // errors of the check over the original bytes.
                ok = p7.verifyDetachedSignature(canonical, &certs, quiet, verbose);
                if (ok)
                    log.LogInfo("Verified over the content with CRLF line ends.");
            }
        }
        noteSigners(p7, ok, info);
    }
    if (!ok) {
        log.LogError("Failed to verify detached digital signature");
        info.m_allSigsValid = false;
    }
    // Must come after the verification: signedBytes refers to the content's own m_rawMime, which
    // unwrapping the content can replace.
    content->unwrapSecurity(info, certs, log, verbose, depth + 1);
    // The content replaces the multipart whether or not the signature held:
    // the text was never hidden, and the log and flags say what was found.
    m_parts.removeAllNoDelete();
    // The list was emptied without deleting because content has to live on, so the signature part
    // must be freed by hand.
    delete sig;
    replaceWithContentPart(content);
}

// Here the signed content sits inside the PKCS #7 data in m_body. Verification also extracts it,
// and it is then parsed as a MIME entity that replaces this part.
void MimeMessage2::unwrapSignedData(UnwrapInfo& info, SystemCerts& certs, LogBase& log, bool verbose, int depth)
{
    (void)depth;
    info.m_securityWrapped = true;
    info.m_numSigned++;
    VerboseContext vctx(log, verbose, "unwrapSignedData");
    if (verbose)
        log.LogInfo("Verifying Signed Data...");
    Pkcs7 p7;
    bool useMsCrypto = settingsWantCryptoApi(info);
    if (!useMsCrypto && !loadPkcs7(p7, m_body, "loadPkcs7Der_1", useMsCrypto, log, verbose) && !useMsCrypto) {
        log.LogError("Failed to create PKCS7 from DER..");
        info.m_allSigsValid = false;
        return;
    }
    DataBuffer content;
    bool ok;
    if (useMsCrypto) {
        ok = msVerifySignature(info.m_settings, m_body, content, info.m_signerCerts, log);
    } else {
        ok = p7.verifyOpaqueSignature(content, &certs, log, verbose);
        noteSigners(p7, ok, info);
    }
    if (!ok) {
        // The content stays wrapped: an unverified signed message is kept as it came.
        log.LogError("Failed to verify signature (Unwrap Signed Data)");
        info.m_allSigsValid = false;
        return;
    }
    MimeMessage2* c = new (std::nothrow) MimeMessage2;
    if (!c)
        return;
    StringBuffer text;
    text.appendBytesFromDb(content);
    c->loadMime(text, log, false, verbose);
    c->keepSource();
    replaceWithContentPart(c);
}

// Decrypts m_body and replaces this part by the result. wasSigned reports that the data was signed
// and not encrypted, which decides the counter and the flag that are updated. Both counters also
// count layers that failed.
bool MimeMessage2::unenvelopeMime(UnwrapInfo& info, SystemCerts& certs, bool& wasSigned, LogBase& log, bool verbose,
                                  int depth)
{
    wasSigned = false;
    info.m_securityWrapped = true;
    VerboseContext vctx(log, verbose, "unenvelopeMime");
    if (verbose)
        log.LogInfo("PKCS7 unenvelope...");
    Pkcs7 p7;
    bool useMsCrypto;
    // Unlike in the signature routines, a failed load ends the work here even if useMsCrypto was
    // set; CryptoAPI comes in only after unEnvelope3.
    if (!loadPkcs7(p7, m_body, "loadPkcs7Der_3", useMsCrypto, log, verbose)) {
        log.LogError("Not PKCS7 DER");
        info.m_allDecrypted = false;
        return false;
    }
    DataBuffer content;
    Certificate* cert = nullptr;
    bool keyNotExportable = false;
    bool ok = p7.unEnvelope3(certs, content, &cert, wasSigned, log, verbose, &keyNotExportable);
    if (!ok && keyNotExportable) {
        // The platform holds the recipient's key but would not let the own
        // route use it: CryptoAPI decrypts the whole message instead.
        log.LogInfo("Decrypting using CryptoAPI to avoid private key export");
        LogContextExitor ctx(log, "msDecrypt2");
        // The first attempt may already have returned a certificate. It is freed and the pointer
        // reset, so that msDecrypt1 starts from null and a failure there leaves no dangling
        // pointer.
        delete cert;
        cert = nullptr;
        ok = msDecrypt1(m_body, content, &cert, log);
    }
    if (wasSigned) {
        info.m_numSigned++;
        noteSigners(p7, ok, info);
    } else {
        info.m_numEncrypted++;
    }
    if (!ok)
        log.LogError("Failed to unenvelope message");
    if (cert) {
        log.LogData("cert_issuer", cert->issuerDN().getString());
        log.LogData("cert_subject", cert->subjectDN().getString());
        // The certificate is handed to the info's list here and is not deleted by this method.
        info.m_decryptCerts.appendPtr(cert);
    }
    if (ok) {
        log.LogDataLong("unenvelopedDataSize", (int)content.getSize());
        LogContextExitor ctx(log, "replaceWithUnenveloped");
        replaceWithUnenveloped(content, &info, certs, log, verbose, depth);
    }
    // Merged with the flag's present value because replaceWithUnenveloped may have unwrapped a
    // further signed layer and cleared it; a plain assignment would lose that.
    if (wasSigned)
        info.m_allSigsValid = info.m_allSigsValid && ok;
    else
        info.m_allDecrypted = info.m_allDecrypted && ok;
    // Wipes the decrypted bytes, and must stay after replaceWithUnenveloped, which reads them by
    // reference.
    content.secureClear();
    return ok;
}

// Decides from the part's name whether the decrypted bytes are a document or a MIME entity.
// "report.pdf.p7m" becomes "report.pdf", whose type makes it an attachment, while "smime.p7m"
// becomes "smime", has no dot left and is parsed as MIME.
void MimeMessage2::replaceWithUnenveloped(const DataBuffer& content, UnwrapInfo* info, SystemCerts& certs,
                                          LogBase& log, bool verbose, int depth)
{
    StringBuffer name(m_name);
    if (name.endsWith(".p7m"))
        name.replaceAllOccurances(".p7m", "");
    // Declared at this level because bytes may point to it until the parse below is done.
    DataBuffer wrapped;
    const DataBuffer* bytes = &content;
    if (name.containsChar('.')) {
        StringBuffer type;
        contentTypeFromFilename(name.getString(), type);
        // An unknown extension, or a type with "mime" in its name, leaves the bytes to be parsed
        // as a MIME entity.
        if (!type.isEmpty() && !type.containsSubstringNoCase("mime")) {
            // A document rather than a MIME entity: it becomes an attachment.
            log.LogInfo("Unwrapped non-MIME document.");
            log.LogData("name", name.getString());
            log.LogData("contentType", type.getString());
            StringBuffer head;
            head.append("Content-Type: ");
            head.appendSb(type);
            head.append("\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=\"");
            head.appendSb(name);
            head.append("\"\r\n\r\n");
            // Base64 lets binary content pass through the MIME parser unchanged, in line with the
            // encoding named in the header just built.
            encodeBase64NoCrlf(content.getData(), content.getSize(), head);
            wrapped.appendSb(head);
            bytes = &wrapped;
        }
    }
    MimeMessage2* c = new (std::nothrow) MimeMessage2;
    if (!c)
        return;
    c->loadMimeDb(*bytes, log, verbose);
    c->keepSource();
    // Signed data directly inside the envelope is unwrapped before the replacement, while c is
    // still a separate part. If its signature fails, c stays wrapped and replaces this part in
    // that form.
    if (info && c->isPkcs7SignedData()) {
        LogContextExitor ctx(log, "unwrapSignedData_2");
        c->unwrapSignedData(*info, certs, log, verbose, depth + 1);
    }
    replaceWithContentPart(c);
}
