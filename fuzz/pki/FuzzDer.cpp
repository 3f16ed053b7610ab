// ASN.1 decoding: any bytes decode or fail cleanly; a decoded tree spans
// exactly its input, and its XML form is well-formed for our XML reader.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <memory>

#include "core/LogBase.h"
#include "core/StringBuffer.h"
#include "core/TreeNode.h"
#include "core/XmlParser.h"
#include "pki/Asn1.h"
#include "pki/AsnXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 100000)
        return 0;
    LogNull log;
    std::unique_ptr<Asn1> root(Asn1::decode(data, size, log));
    if (!root)
        return 0;
    if (root->encodingLength() != size)
        abort();
    StringBuffer xml;
    asn1ToXml(*root, xml);
    TreeNode* tree = nullptr;
    parseXmlSb(xml, nullptr, nullptr, &tree, false);
    if (!tree)
        abort();
    delete tree;
    return 0;
}
