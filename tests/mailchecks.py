"""What the Python checks of migrated and exported mail share: the list of
failures with check() and the closing report, mbox files read with the email
package, and the attached messages of a message."""
import email
import email.policy
import mailbox

failures = []


def check(cond, what):
    if not cond:
        failures.append(what)


def finish(summary=None):
    """Prints every failure, then `summary` (given the number of failures)
    where there is one; the exit status of the check."""
    for f in failures:
        print('FAIL:', f)
    if summary:
        print(summary(len(failures)))
    return 1 if failures else 0


def mbox_messages(path):
    return [email.message_from_bytes(m.as_bytes(), policy=email.policy.default)
            for m in mailbox.mbox(path, create=False)]


def attached_messages(msg):
    """The message/rfc822 attachments of msg, as parts."""
    return [p for p in msg.iter_attachments() if p.get_content_type() == 'message/rfc822']


def attached_chain(msg):
    """The messages reached by following the first attached message of every
    level down from msg, outermost first."""
    chain = []
    inner = attached_messages(msg)
    while inner:
        chain.append(inner[0].get_content())
        inner = attached_messages(chain[-1])
    return chain
