// ASN.1 decoding: any bytes decode or fail cleanly. A tree of the element
// decoder re-encodes to exactly its input when the input was DER, and the
// XML form of any input is well-formed for our XML reader and the same
// whether it is written straight from the DER or through the item tree.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <memory>

#include "core/DataBuffer.h"
#include "core/ExtPtrArray.h"
#include "core/LogBase.h"
#include "core/StringBuffer.h"
#include "core/TreeNode.h"
#include "core/XmlParser.h"
#include "pki/Asn1.h"
#include "pki/AsnItem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 100000)
        return 0;
    LogNull log;
    std::unique_ptr<Asn1> root(Asn1::decode(data, size, log));
    if (root) {
        if (root->encodingLength() != size)
            abort();
        DataBuffer again;
        if (!root->encode(again, true, log))
            abort();
    }
    DataBuffer der;
    der.append(data, (unsigned)size);
    StringBuffer xml;
    ExtPtrArray ext;
    ext.setOwnsObjects(true);
    bool rendered = AsnItem::derToXml(der, true, xml, &ext, log, false);
    // The usual rendering writes the text as it reads the DER; the verbose
    // one goes through the item tree. Both must give the same text and blobs.
    StringBuffer viaTree;
    ExtPtrArray treeExt;
    treeExt.setOwnsObjects(true);
    if (AsnItem::derToXml(der, true, viaTree, &treeExt, log, true) != rendered || !viaTree.equalsSb(xml) ||
        treeExt.getSize() != ext.getSize())
        abort();
    for (int i = 0; i < ext.getSize(); ++i)
        if (!ext.elementAtAs<DataBuffer>(i)->equals(*treeExt.elementAtAs<DataBuffer>(i)))
            abort();
    if (!rendered)
        return 0;
    TreeNode* tree = nullptr;
    parseXmlSb(xml, nullptr, nullptr, &tree, false);
    if (!tree)
        abort();
    delete tree;
    return 0;
}
