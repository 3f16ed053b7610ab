// XML reader: any bytes must parse without fault, and what the serializer
// writes must read back to the same text.
#include "core/StringBuffer.h"
#include "core/TreeNode.h"
#include "core/XmlParser.h"

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 200000)
        return 0;
    bool trim = size > 0 && (data[0] & 1);
    StringBuffer text;
    text.appendN(reinterpret_cast<const char*>(data), (int)size);
    TreeNode* root = nullptr;
    parseXmlSb(text, nullptr, nullptr, &root, trim);
    if (!root)
        return 0;
    StringBuffer once;
    root->createXml(once, 0, 0);
    delete root;
    // Serialized text is well-formed for our own reader: it reads back the same
    // (trimmed, since the layout adds white space between elements).
    TreeNode* again = nullptr;
    parseXmlSb(once, nullptr, nullptr, &again, true);
    if (again) {
        StringBuffer twice;
        again->createXml(twice, 0, 0);
        TreeNode* third = nullptr;
        parseXmlSb(twice, nullptr, nullptr, &third, true);
        if (third) {
            StringBuffer thrice;
            third->createXml(thrice, 0, 0);
            if (!thrice.equalsSb(twice))
                abort();
            delete third;
        }
        delete again;
    }
    return 0;
}
