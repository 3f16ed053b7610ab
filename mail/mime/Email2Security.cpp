// The load's S/MIME step: a part is unwrapped before its headers and body
// are read, and the outcome is logged and kept.
#include "mime/Email2.h"

#include "core/LogBase.h"
#include "mime/MimeMessage2.h"
#include "mime/Rfc822Address.h"
#include "pki/UnwrapInfo.h"

#include <memory>

// Starts from the neutral state that addNested builds on: the flags are true because they are
// combined with &&, and the counts are 0 because they are summed.
EmailSecurity::EmailSecurity()
    : m_wrapped(false), m_allSigsValid(true), m_allDecrypted(true), m_numSigned(0), m_numEncrypted(0),
      m_allSignersTrusted(true)
{
    // Both lists delete what they hold, so a certificate may sit in only one list at a time;
    // moveAll keeps to that.
    m_signerCerts.setOwnsObjects(true);
    m_decryptCerts.setOwnsObjects(true);
}

namespace {
// Hands the pointers over without copying the objects. Emptying the source must not delete them,
// since the target owns them by then.
void moveAll(ExtPtrArray& from, ExtPtrArray& to)
{
    for (int i = 0; i < from.getSize(); ++i)
        to.appendPtr(from.elementAt(i));
    from.removeAllNoDelete();
}
} // namespace

// Overwrites the flags, counts and trust text, while the certificates are appended to those
// already held. The other object keeps its flags and counts but ends with empty lists.
void EmailSecurity::takeFrom(EmailSecurity& other)
{
    m_wrapped = other.m_wrapped;
    m_allSigsValid = other.m_allSigsValid;
    m_allDecrypted = other.m_allDecrypted;
    m_numSigned = other.m_numSigned;
    m_numEncrypted = other.m_numEncrypted;
    m_allSignersTrusted = other.m_allSignersTrusted;
    m_trustProblem.setSb(other.m_trustProblem);
    moveAll(other.m_signerCerts, m_signerCerts);
    moveAll(other.m_decryptCerts, m_decryptCerts);
}

// Merges rather than replaces: an outer message with 1 valid signature and an inner one with 2, of
// which one is invalid, give m_numSigned 3 and m_allSigsValid false.
void EmailSecurity::addNested(EmailSecurity& inner)
{
    if (!inner.m_wrapped)
        return;
    m_wrapped = true;
    m_allSigsValid = m_allSigsValid && inner.m_allSigsValid;
    m_allDecrypted = m_allDecrypted && inner.m_allDecrypted;
    m_numSigned += inner.m_numSigned;
    m_numEncrypted += inner.m_numEncrypted;
    if (!inner.m_allSignersTrusted) {
        // Keeps the first trust problem that has a text. The test needs the old flag, so the flag
        // is cleared only afterwards.
        if (m_allSignersTrusted || m_trustProblem.isEmpty())
            m_trustProblem.setSb(inner.m_trustProblem);
        m_allSignersTrusted = false;
    }
    moveAll(inner.m_signerCerts, m_signerCerts);
    moveAll(inner.m_decryptCerts, m_decryptCerts);
}

// sec.certs must be set, as it is dereferenced; sec.settings may be null.
void Email2::unwrapForLoad(MimeMessage2& mime, const LoadSecurity& sec, EmailSecurity& out, LogBase& log)
{
    LogContextExitor ctx(log, "security");
    StringBuffer from, to;
    // Read ahead of the unwrapping; the sender logged at the end comes from this value, whereas
    // Message-ID is read afterwards.
    mime.getDecodedFieldValue("From", from);
    mime.getDecodedFieldValue("To", to);
    if (!from.isEmpty())
        log.LogData("FromHeader", from.getString());
    if (!to.isEmpty())
        log.LogData("ToHeader", to.getString());
    UnwrapInfo info;
    if (sec.settings)
        info.m_settings.copyFrom(*sec.settings);
    mime.unwrapSecurityBegin(info, *sec.certs, log, sec.verbose);
    out.m_wrapped = info.m_securityWrapped;
    out.m_allSigsValid = info.m_allSigsValid;
    out.m_allDecrypted = info.m_allDecrypted;
    out.m_numSigned = info.m_numSigned;
    out.m_numEncrypted = info.m_numEncrypted;
    out.m_allSignersTrusted = info.m_allSignersTrusted;
    out.m_trustProblem.setSb(info.m_trustProblem);
    moveAll(info.m_signerCerts, out.m_signerCerts);
    moveAll(info.m_decryptCerts, out.m_decryptCerts);
    if (!out.m_wrapped)
        return;
    if (out.m_numSigned > 0 && out.m_numEncrypted > 0)
        log.LogInfo("A signed and encrypted email was received");
    else if (out.m_numEncrypted > 0)
        log.LogInfo("An encrypted email was received");
    else
        log.LogInfo("A digitally signed email was received");
    // The flag alone does not show that a signature exists, so the success line also needs a count
    // above 0. Decryption is reported the same way below.
    if (!out.m_allSigsValid)
        log.LogError("Not all signatures were valid");
    else if (out.m_numSigned > 0)
        log.LogInfo("All signatures are valid");
    // Trust is reported only once the signatures themselves hold.
    if (out.m_numSigned > 0 && out.m_allSigsValid) {
        if (out.m_allSignersTrusted) {
            log.LogInfo("All signer certificates are trusted");
        } else {
            log.LogError("Not all signer certificates are trusted");
            log.LogData("trustProblem", out.m_trustProblem.getString());
        }
    }
    if (!out.m_allDecrypted)
        log.LogError("Not all data was decrypted");
    else if (out.m_numEncrypted > 0)
        log.LogInfo("All data successfully decrypted");
    if (out.m_numSigned)
        log.LogDataLong("num_parts_signed", out.m_numSigned);
    if (out.m_numEncrypted)
        log.LogDataLong("num_parts_encrypted", out.m_numEncrypted);
    // Whose message it was, and which one.
    std::unique_ptr<Rfc822Address> sender(from.isEmpty() ? nullptr : Rfc822Address::parseOne(from));
    // A missing or unparsable From falls back to the raw header text.
    if (sender && sender->isValid())
        log.LogData("from", sender->getAddress());
    else
        log.LogData("from", from.getString());
    StringBuffer messageId;
    mime.getDecodedFieldValue("Message-ID", messageId);
    // An id such as <id1> is logged as id1.
    messageId.removeCharOccurances('<');
    messageId.removeCharOccurances('>');
    messageId.trim2();
    log.LogData("message_id", messageId.getString());
}
