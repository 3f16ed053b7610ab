#include "pki/AsnXml.h"

#include "pki/AsnItem.h"

bool derToXml(const DataBuffer& der, StringBuffer& out, LogBase& log)
{
    return AsnItem::derToXml(der, true, out, nullptr, log, false);
}
