#include "gui/framework/document/CMOXDocumentParts.h"

namespace {

CMOXDocumentParts::PartMakers& Makers() {
    static CMOXDocumentParts::PartMakers makers;
    return makers;
}

CMOXDocumentParts::Openers& InstalledOpeners() {
    static CMOXDocumentParts::Openers openers;
    return openers;
}

}  // namespace

void CMOXDocumentParts::AddCachePart(std::type_index kind, PartMaker maker) {
    for (const auto& made : Makers())
        if (made.first == kind) return;
    Makers().emplace_back(kind, std::move(maker));
}

const CMOXDocumentParts::PartMakers& CMOXDocumentParts::CacheParts() { return Makers(); }

void CMOXDocumentParts::SetOpeners(Openers openers) { InstalledOpeners() = std::move(openers); }

const CMOXDocumentParts::Openers& CMOXDocumentParts::GetOpeners() { return InstalledOpeners(); }
