/*
 * Keeps the program's single list of cache part makers, one for each kind in order of
 * installation, and supplies the fallback that frees an annotation's lines and events when no
 * results window is made.
 */
#include "gui/framework/document/CMOXDocumentParts.h"

#include "records/CMOXAnnotationLine.h"

namespace {

CMOXDocumentParts::PartMakers& Makers() {
    // Created on first use, so makers can be installed even while other files' static objects are
    // still being set up.
    static CMOXDocumentParts::PartMakers makers;
    return makers;
}

}  // namespace

void CMOXDocumentParts::AddCachePart(std::type_index kind, PartMaker maker) {
    for (const auto& made : Makers())
        if (made.first == kind) return;
    Makers().emplace_back(kind, std::move(maker));
}

const CMOXDocumentParts::PartMakers& CMOXDocumentParts::CacheParts() { return Makers(); }

QWidget* CMOXAnnotateResultsMaker::NotDone(CMOXClientDoc&, const CZQString&, const CZQString&,
                                           CMOXAnnotationLineList* lines, CMOXAnnotationEventDataList* events) {
    delete lines;
    delete events;
    return nullptr;
}
