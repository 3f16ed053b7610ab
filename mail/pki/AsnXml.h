// The XML form of DER (see AsnItem): "sequence", "set", "int", "oid",
// "octets", "bool", "null", "bits", "utf8", "printable", "ia5", "t61",
// "utctime", "relativeOid", and class-named elements ("contextSpecific",
// "universal", ...) with their "tag" and "constructed" attributes.
#pragma once

class DataBuffer;
class LogBase;
class StringBuffer;

// One item and what it holds (single-item mode, no external blobs); false
// with an error when nothing could be decoded.
bool derToXml(const DataBuffer& der, StringBuffer& out, LogBase& log);
