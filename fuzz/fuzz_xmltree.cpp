// Feeds arbitrary bytes to the XML tree parser: a parse either fails or gives
// a tree whose parent links are consistent and whose depth stays bounded.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/records/CQtXMLTreeParser.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CQtXMLTreeParser parser;
    std::unique_ptr<CQtXMLTreeNode> root(parser.parseString(reinterpret_cast<const char*>(data), size));
    if (!root) {
        Check(parser.errorString() == "XML parse error");
        return 0;
    }
    Check(root->GetParent() == nullptr);
    std::vector<std::pair<CQtXMLTreeNode*, uint32_t>> pending{{root.get(), 1}};
    while (!pending.empty()) {
        auto [node, depth] = pending.back();
        pending.pop_back();
        Check(depth <= CQtXMLTreeParser::kMaxDepth);
        for (uint32_t i = 0; i < node->GetChildCount(); ++i) {
            CQtXMLTreeNode* child = (*node)[i];
            Check(child != nullptr && child->GetParent() == node);
            pending.push_back({child, depth + 1});
        }
    }
    return 0;
}
