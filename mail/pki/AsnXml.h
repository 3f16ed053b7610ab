// The XML form of a decoded ASN.1 tree: one element per ASN.1 element
// ("sequence", "set", "int", "oid", "octets", "utf8", "contextSpecific"
// with its tag ...), binary content as base64, text always escaped.
#pragma once

class Asn1;
class DataBuffer;
class LogBase;
class StringBuffer;

bool asn1ToXml(const Asn1& node, StringBuffer& out);
// Decodes DER (or BER) and renders it; false, with nothing appended, when
// the bytes are not one complete ASN.1 element.
bool derToXml(const DataBuffer& der, StringBuffer& out, LogBase& log);
