// The XML form of DER (see AsnItem): "sequence", "set", "int", "oid",
// "octets", "bool", "null", "bits", "utf8", "printable", "ia5", "t61",
// "utctime", "relativeOid", and class-named elements ("contextSpecific",
// "universal", ...) with their "tag" and "constructed" attributes.
#pragma once

class Asn1;
class ClsXml;
class DataBuffer;
class ExtPtrArray;
class LogBase;
class StringBuffer;

// One item and what it holds (single-item mode, no external blobs); false
// with an error when nothing could be decoded.
bool derToXml(const DataBuffer& der, StringBuffer& out, LogBase& log);

// The element under the cursor (and everything below it) back as an element
// tree; ext is the list that held the rendering's long octets (may be null).
// Null for an element the form does not have or content that does not read.
Asn1* asnXmlToTree(ClsXml& node, ExtPtrArray* ext);
// The same encoded as DER, appended to out.
bool asnXmlToDer(ClsXml& node, ExtPtrArray* ext, DataBuffer& out, LogBase& log);
