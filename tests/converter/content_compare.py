"""Semantic comparison of migrated calendar items and cards with what they came from.

Both checkers use it: check_sample_mailbox.py with the stand-in's store, check_outputs.py
with the expectations of the scripted and hand-made items. The comparison is by meaning,
not by spelling: a date and a date-time at midnight name the same all-day start, a time
with a zone is compared as a moment in the zone the items were made in (floating times are
taken as that zone's),
an end may be written as DTEND or as DURATION, and a contact's company or phone may sit in
its standard property or in an extension line named after the GroupWise field. Messages are
checked for what a reader stumbles on: unclosed boundaries and malformed base64 bodies."""
import binascii
import datetime
import os
import re
import zoneinfo

MIDNIGHT = datetime.time(0, 0)


def parse_moment(text):
    """'2012-03-12 14:00:00', '2012-03-12T14:00:00' or '2012-03-12' as a naive datetime."""
    if not text:
        return None
    text = text.strip().replace("T", " ")
    for form in ("%Y-%m-%d %H:%M:%S", "%Y-%m-%d %H:%M", "%Y-%m-%d"):
        try:
            return datetime.datetime.strptime(text, form)
        except ValueError:
            pass
    raise ValueError("not a date: %r" % text)


def item_zone():
    """The zone the programs ran in (tools/wine-run.sh: GW_TZ, else UTC)."""
    return zoneinfo.ZoneInfo(os.environ.get("GW_TZ") or "UTC")


def _decoded(component, name, zone):
    """A property's date, or its date-time as the zone's wall-clock time."""
    prop = component.get(name)
    if prop is None:
        return None
    value = prop.dt
    if isinstance(value, datetime.datetime) and value.tzinfo is not None:
        value = value.astimezone(zone).replace(tzinfo=None)
    return value


def _same_moment(got, want, dates_allowed):
    """A written start, end or due against the source's moment (naive datetime)."""
    if isinstance(got, datetime.datetime):
        return got == want
    if isinstance(got, datetime.date):
        return dates_allowed and want.time() == MIDNIGHT and got == want.date()
    return False


def _compare_moment(problems, name, got, want, dates_allowed):
    if want is None:
        return
    if got is None:
        problems.append("no %s, expected %s" % (name, _show(want)))
    elif not _same_moment(got, want, dates_allowed):
        problems.append("%s %s, expected %s" % (name, _show(got), _show(want)))


def _show(value):
    return value.isoformat() if hasattr(value, "isoformat") else repr(value)


def _text(component, name):
    value = component.get(name)
    return "" if value is None else str(value)


def _norm(text):
    return "\n".join(line.rstrip() for line in (text or "").replace("\r\n", "\n").strip().split("\n"))


def event_problems(component, want, zone=None):
    """Differences between a VEVENT/VTODO and the item it came from.

    want: {"task": bool, "start", "end", "due": naive datetimes or None, "all_day": bool,
           "location": text or None (not checked), "description": text or None (not checked),
           "completed": bool or None (not checked)}
    The item's moments are wall-clock times of the zone (default: item_zone())."""
    zone = zone or item_zone()
    problems = []
    task = want.get("task", False)
    expected_name = "VTODO" if task else "VEVENT"
    if component.name != expected_name:
        problems.append("a %s, expected a %s" % (component.name, expected_name))
        return problems
    all_day = bool(want.get("all_day"))
    # Task dates are days in GroupWise; an all-day item's are too; a timed appointment's are not.
    dates_allowed = all_day or task
    start = _decoded(component, "DTSTART", zone)
    _compare_moment(problems, "DTSTART", start, want.get("start"), dates_allowed)
    if all_day and start is not None:
        # An all-day item is a date, or (in the older form) a span from midnight to midnight.
        if isinstance(start, datetime.datetime) and start.time() != MIDNIGHT:
            problems.append("all-day item starts at %s" % _show(start))
    if not task:
        finish = _decoded(component, "DTEND", zone)
        duration = component.get("DURATION").dt if component.get("DURATION") is not None else None
        if finish is None and duration is not None and start is not None:
            finish = start + duration
        wanted_end = want.get("end")
        if wanted_end is not None:
            if finish is None:
                if wanted_end != want.get("start"):
                    problems.append("no DTEND, expected %s" % _show(wanted_end))
            elif not _same_moment(finish, wanted_end, dates_allowed):
                problems.append("end %s, expected %s" % (_show(finish), _show(wanted_end)))
        elif finish is not None and start is not None and finish != start:
            problems.append("end %s for an item without an end" % _show(finish))
        if all_day and isinstance(start, datetime.date) and not isinstance(start, datetime.datetime):
            if isinstance(finish, datetime.datetime):
                problems.append("all-day item: DATE start but DATE-TIME end")
    else:
        due = _decoded(component, "DUE", zone)
        _compare_moment(problems, "DUE", due, want.get("due"), True)
        if want.get("due") is None and due is not None:
            problems.append("DUE %s for a task without a due date" % _show(due))
        completed = want.get("completed")
        status = _text(component, "STATUS").upper()
        if completed is True and status != "COMPLETED":
            problems.append("completed task has STATUS %r" % status)
        if completed is False and (status == "COMPLETED" or "COMPLETED" in component):
            problems.append("open task marked completed")
    if want.get("location") is not None and _norm(_text(component, "LOCATION")) != _norm(want["location"]):
        problems.append("LOCATION %r, expected %r" % (_text(component, "LOCATION"), want["location"]))
    if want.get("description") is not None and _norm(_text(component, "DESCRIPTION")) != _norm(want["description"]):
        problems.append("DESCRIPTION %r, expected %r" % (_text(component, "DESCRIPTION"), want["description"]))
    return problems


def _extension_name(field):
    """The extension property a GroupWise field keeps when no standard property takes it."""
    return "X-GW-" + re.sub(r"[^A-Z0-9]+", "-", field.upper()).strip("-")


def _components(value, names):
    parts = []
    for name in names:
        part = getattr(value, name) or ""
        if isinstance(part, (list, tuple)):
            parts.extend(str(p) for p in part)
        else:
            parts.append(str(part))
    return parts


def card_values(card):
    """Every value of a card by property name (upper case), components of structured values as lists."""
    values = {}
    for line in card.getChildren():
        value = line.value
        if isinstance(value, (list, tuple)):
            parts = [str(v) for v in value]
        elif hasattr(value, "family"):  # vobject's Name
            parts = _components(value, ("family", "given", "additional", "prefix", "suffix"))
        elif hasattr(value, "street"):  # vobject's Address
            parts = _components(value, ("box", "extended", "street", "city", "region", "code", "country"))
        else:
            parts = [str(value)]
        values.setdefault(line.name.upper(), []).append(parts)
    return values


def _flat(values, *names):
    out = []
    for name in names:
        for parts in values.get(name, []):
            out.extend(p for p in parts if p)
    return out


def card_problems(card, want):
    """Differences between a vCard and the address-book entry it came from.

    want: {"name": display name, "first", "last": name fields or "", "emails": [...],
           "phones": {field: number}, "company": text or "", "addresses": {field: text},
           "notes": {field: text}, "fields": {field: text} (each value somewhere on the card),
           "group": bool}"""
    problems = []
    values = card_values(card)
    fn = " ".join(_flat(values, "FN"))
    name_parts = _flat(values, "FN", "N")
    if not fn.strip():
        problems.append("empty FN")
    name = want.get("name", "")
    first, last = want.get("first", ""), want.get("last", "")
    if first or last:
        for part in (first, last):
            if part and part not in name_parts and (not name or name not in name_parts):
                problems.append("name %r not in FN/N %r" % (part, name_parts))
    elif name and name not in name_parts:
        problems.append("name %r not in FN/N %r" % (name, name_parts))
    emails = [e.lower() for e in _flat(values, "EMAIL")]
    for email in want.get("emails", []):
        if email.lower() not in emails:
            problems.append("e-mail %r not in %r" % (email, emails))
    phones = _flat(values, "TEL")
    for field, number in want.get("phones", {}).items():
        if number not in phones and number not in _flat(values, _extension_name(field)):
            problems.append("phone %s %r not in TEL %r" % (field, number, phones))
    company = want.get("company", "")
    if company and company not in _flat(values, "ORG") and company not in _flat(values, "X-GW-COMPANY"):
        problems.append("company %r not in ORG %r" % (company, values.get("ORG")))
    for field, text in want.get("addresses", {}).items():
        if text not in _flat(values, "ADR", "LABEL") and text not in _flat(values, _extension_name(field)):
            problems.append("address %s %r not in ADR %r" % (field, text, values.get("ADR")))
    for field, text in want.get("notes", {}).items():
        if text not in _flat(values, "NOTE") and text not in _flat(values, _extension_name(field)):
            problems.append("note %s %r not in NOTE" % (field, text))
    every = set(_flat(values, *values.keys()))
    for field, text in want.get("fields", {}).items():
        if text and text not in every:
            problems.append("field %s %r not on the card" % (field, text))
    if want.get("group"):
        kind = " ".join(_flat(values, "X-ADDRESSBOOKSERVER-KIND")).lower()
        if kind and kind != "group":
            problems.append("group card of kind %r" % kind)
    elif " ".join(_flat(values, "X-ADDRESSBOOKSERVER-KIND")).lower() == "group":
        problems.append("contact written as a group card")
    return problems


BASE64_LINE = re.compile(r"^[A-Za-z0-9+/]*={0,2}$")


def mime_problems(msg):
    """Faults of a message's MIME structure as a reader meets them: boundaries that are not
    found or not closed (the parser's defects), and base64 bodies with lines over 76
    characters, characters outside the alphabet or wrong padding."""
    problems = []
    for part in msg.walk():
        for defect in part.defects:
            problems.append("%s in %s" % (type(defect).__name__, part.get_content_type()))
        if part.is_multipart() or str(part.get("Content-Transfer-Encoding", "")).strip().lower() != "base64":
            continue
        raw = part.get_payload(decode=False)
        if not isinstance(raw, str):
            continue
        lines = [line for line in raw.replace("\r\n", "\n").split("\n") if line]
        for line in lines:
            if len(line) > 76:
                problems.append("base64 line of %d characters in %s" % (len(line), part.get_content_type()))
                break
            if not BASE64_LINE.match(line):
                problems.append("base64 line %r in %s" % (line[:20], part.get_content_type()))
                break
        try:
            binascii.a2b_base64("".join(lines).encode("ascii"), strict_mode=True)
        except (binascii.Error, UnicodeEncodeError) as error:
            problems.append("base64 body of %s: %s" % (part.get_content_type(), error))
    return problems
