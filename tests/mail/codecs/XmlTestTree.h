// An XML tree owned by a test, and its text as the serializer writes it.
#pragma once

#include "core/StringBuffer.h"
#include "core/TreeNode.h"

#include <memory>
#include <string>

struct RootDeleter {
    void operator()(TreeNode* n) const { delete n; }
};
using RootPtr = std::unique_ptr<TreeNode, RootDeleter>;

inline std::string xml(TreeNode* node)
{
    StringBuffer out;
    node->createXml(out, 0, 0);
    return std::string(out.getString(), (size_t)out.getSize());
}
