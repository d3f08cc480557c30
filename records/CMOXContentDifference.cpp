#include "records/CMOXContentDifference.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <vector>

#include "records/CMOXDifferencesUtils.h"
#include "records/CMOXEdScriptParser.h"
#include "records/CMOXGenerateEdScript.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/CZQFile.h"

#include "foundation/records/RecordListUtils.h"
#include "foundation/wire/CZQReqBuffer.h"

CMOXDifferenceBlock* CMOXDifferenceBlock::ConstructBlockOfType(int16_t type) {
    switch (type) {
    case kAdded: return new CMOXAddedBlock();
    case kModified: return new CMOXModifiedBlock();
    case kRemoved: return new CMOXRemovedBlock();
    default: return nullptr;
    }
}

CMOXDifferenceBlock* CMOXDifferenceBlock::NextDifferenceBlock(CMOXEdScriptParser& parser) {
    int start = -1, end = -1;
    CZQStringList lines;
    const CMOXEdScriptParser::EdScriptCommandType kind = parser.ParseNextCommand(start, end, lines);
    if (end == -1) end = start;
    const int32_t textLines = static_cast<int32_t>(lines.GetCount());
    switch (kind) {
    case CMOXEdScriptParser::EdScriptAppend: return new CMOXAddedBlock(start + 1, textLines);
    case CMOXEdScriptParser::EdScriptDelete: return new CMOXRemovedBlock(start, end - start + 1);
    case CMOXEdScriptParser::EdScriptChangeEqual:
    case CMOXEdScriptParser::EdScriptChangeGrow:
    case CMOXEdScriptParser::EdScriptChangeShrink: return new CMOXModifiedBlock(start, end - start + 1, textLines);
    case CMOXEdScriptParser::EdScriptRestoreDot: return new CMOXModifiedBlock(start, end - start + 1, 0);
    default: return nullptr;
    }
}

bool CMOXDifferenceBlock::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    int offset = -1, count = -1;
    bool ok = buffer.GetDetail(&offset);
    ok = buffer.GetDetail(&count) && ok;
    m_offset = offset;
    m_count = count;
    return ok;
}

void CMOXDifferenceBlock::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_offset);
    buffer += static_cast<int>(m_count);
}

bool CMOXModifiedBlock::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXDifferenceBlock::ReadMembersFromReqBuffer(buffer);
    int newLines = 0;
    ok = buffer.GetDetail(&newLines) && ok;
    m_newLines = newLines;
    return ok;
}

void CMOXModifiedBlock::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXDifferenceBlock::WriteMembersToReqBuffer(buffer);
    buffer += static_cast<int>(m_newLines);
}

// ---------------------------------------------------------------------------

CMOXDifferenceList::~CMOXDifferenceList() { EmptyListAndDeleteContents(); }

CompareResult CMOXDifferenceList::Compare(void* a, void* b) const {
    return CompareLongIntegers(static_cast<CMOXDifferenceBlock*>(a)->GetOffset(),
                               static_cast<CMOXDifferenceBlock*>(b)->GetOffset());
}

bool CMOXDifferenceList::AddDifferenceBlock(CMOXDifferenceBlock* block) {
    if (!block) return false;
    Insert(block);
    return true;
}

CMOXDifferenceBlock* CMOXDifferenceList::FetchDifferenceBlockAt(uint32_t index) const {
    return ZQPtrAt<CMOXDifferenceBlock>(*this, index);
}

void CMOXDifferenceList::AddEdScriptParserResults(CMOXEdScriptParser& parser) {
    // An ed script runs from the end of the file to its start: gather, order
    // once, then append in order.
    std::vector<CMOXDifferenceBlock*> blocks;
    while (CMOXDifferenceBlock* b = CMOXDifferenceBlock::NextDifferenceBlock(parser)) blocks.push_back(b);
    std::stable_sort(blocks.begin(), blocks.end(), [](const CMOXDifferenceBlock* a, const CMOXDifferenceBlock* b) {
        return a->GetOffset() < b->GetOffset();
    });
    for (CMOXDifferenceBlock* b : blocks) {
        const CMOXDifferenceBlock* last = FetchDifferenceBlockAt(GetCount());
        if (last && last->GetOffset() > b->GetOffset())
            Insert(b);
        else
            ZQAppendPtr(*this, b);
    }
}

int32_t CMOXDifferenceList::GetLineCountOffset(int32_t line) const {
    int32_t shift = 0;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CMOXDifferenceBlock* b = FetchDifferenceBlockAt(i);
        const bool before =
            line < 0 || b->GetOffset() < line || (b->GetOffset() == line && b->InclusiveOffset());
        if (!before) break;
        shift += b->GetLineOffset();
    }
    return shift;
}

void CMOXDifferenceList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= GetCount(); ++i) delete FetchDifferenceBlockAt(i);
    RemoveItemsAt(GetCount(), 1);
}

bool CMOXDifferenceList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    EmptyListAndDeleteContents();
    unsigned int count = 0;
    if (!buffer.GetDetail(&count)) return false;
    if (!ZQCountFits(count, kMinEntryWireSize, buffer)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        short type = 0;
        if (!buffer.GetDetail(&type)) return false;
        std::unique_ptr<CMOXDifferenceBlock> block(CMOXDifferenceBlock::ConstructBlockOfType(type));
        if (!block) continue;
        if (!block->ReadMembersFromReqBuffer(buffer)) return false;
        Insert(block.release());
    }
    return true;
}

bool CMOXDifferenceList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(GetCount());
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CMOXDifferenceBlock* b = FetchDifferenceBlockAt(i);
        buffer += static_cast<short>(b->GetBlockType());
        b->WriteMembersToReqBuffer(buffer);
    }
    return true;
}

// ---------------------------------------------------------------------------

CompareResult CMOXContentDifference::Compare(const CMOXContentDifference& a, const CMOXContentDifference& b) {
    const bool aScope = a.m_kind == kScope, bScope = b.m_kind == kScope;
    if (aScope != bScope) return aScope ? kCompareLess : kCompareGreater;
    CompareResult r = CompareULongIntegers(a.m_firstVersion, b.m_firstVersion);
    return r != kCompareEqual ? r : CompareULongIntegers(a.m_secondVersion, b.m_secondVersion);
}

namespace {

// One file lacks a line end at its end: the last line counts as changed.
void CorrectMissingLastLineEnd(CMOXDifferenceList& blocks, bool secondLacks, int32_t firstLines) {
    CMOXDifferenceBlock* last = blocks.FetchDifferenceBlockAt(blocks.GetCount());
    const int16_t kind = secondLacks ? CMOXDifferenceBlock::kRemoved : CMOXDifferenceBlock::kAdded;
    if (last && last->GetBlockType() == kind && last->GetOffset() + last->GetLineCount() >= firstLines) {
        last->SetLineCount(last->GetLineCount() + 1);
        return;
    }
    if (secondLacks)
        blocks.AddDifferenceBlock(new CMOXRemovedBlock(firstLines, 1));
    else
        blocks.AddDifferenceBlock(new CMOXAddedBlock(firstLines + 1, 1));
}

// The system's diff refuses a last line without its line end in ed mode: such
// a file is compared through a copy that has it, and the correction above
// marks the difference. Empty path when the copy could not be made.
CZQString ComparableCopy(const CZQString& path, const CZQString& folder) {
    CZQString copy;
    if (!CZQFile::GetTempFilename(copy, folder)) return CZQString();
    std::ifstream in(path.GetSafeStringPtr(), std::ios::binary);
    std::ofstream out(copy.GetSafeStringPtr(), std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
    out << '\n';
    out.close();
    if (!in || !out) {
        CZQFile(copy).Remove();
        return CZQString();
    }
    return copy;
}

}  // namespace

bool CMOXContentDifference::BuildFromFiles(const CZQString& firstPath, const CZQString& secondPath,
                                           const CZQString& folder, const structEdScriptGenOptions& options,
                                           CZQString* errorText, const CZQString& diffProgram, int limitSeconds) {
    m_blocks.EmptyListAndDeleteContents();
    CZQString script;
    if (!CZQFile::GetTempFilename(script, folder)) return false;
    const bool firstLacks = CMOXDifferencesUtils::IsFileMissingEOLatEOF(firstPath);
    const bool secondLacks = CMOXDifferencesUtils::IsFileMissingEOLatEOF(secondPath);
    const CZQString first = firstLacks ? ComparableCopy(firstPath, folder) : firstPath;
    const CZQString second = secondLacks ? ComparableCopy(secondPath, folder) : secondPath;
    CMOXGenerateEdScript generator(options, diffProgram);
    bool ok = !first.IsEmpty() && !second.IsEmpty() && generator.GenerateEdScript(script, first, second, limitSeconds);
    if (!ok && errorText) *errorText = generator.GetErrorText();
    if (firstLacks && !first.IsEmpty()) CZQFile(first).Remove();
    if (secondLacks && !second.IsEmpty()) CZQFile(second).Remove();
    if (ok) {
        CMOXEdScriptParser parser(script);
        m_blocks.AddEdScriptParserResults(parser);
        ok = !parser.HasError();
        if (!ok && errorText) *errorText = parser.GetErrorText();
    }
    if (ok && !options.m_ignoreBlankLines) {
        if (firstLacks != secondLacks)
            CorrectMissingLastLineEnd(m_blocks, secondLacks,
                                      static_cast<int32_t>(CMOXDifferencesUtils::CountNumberOfLinesInFile(firstPath)));
    }
    CZQFile(script).Remove();
    return ok;
}

bool CMOXContentDifference::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    short kind = 0;
    bool ok = buffer.GetDetail(&kind);
    m_kind = kind;
    ok = ok && m_blocks.ReadFromReqBuffer(buffer);
    unsigned int first = 0, second = 0;
    ok = ok && buffer.GetDetail(&first);
    ok = ok && buffer.GetDetail(&second);
    m_firstVersion = first;
    m_secondVersion = second;
    return ok;
}

bool CMOXContentDifference::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<short>(m_kind);
    m_blocks.WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(m_firstVersion);
    buffer += static_cast<unsigned int>(m_secondVersion);
    return true;
}

// ---------------------------------------------------------------------------

CMOXContentDifferenceList::~CMOXContentDifferenceList() { EmptyListAndDeleteContents(); }

CompareResult CMOXContentDifferenceList::Compare(void* a, void* b) const {
    return CMOXContentDifference::Compare(*static_cast<CMOXContentDifference*>(a),
                                          *static_cast<CMOXContentDifference*>(b));
}

bool CMOXContentDifferenceList::AddContentDifference(CMOXContentDifference* record) {
    if (!record || GetItemIndex(record) != 0) return false;
    Insert(record);
    return true;
}

CMOXContentDifference* CMOXContentDifferenceList::FetchContentDifferenceAt(uint32_t index) const {
    return ZQPtrAt<CMOXContentDifference>(*this, index);
}

uint32_t CMOXContentDifferenceList::GetIgnoredBlockCount() const {
    uint32_t n = 0;
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (FetchContentDifferenceAt(i)->m_kind == CMOXContentDifference::kOutsideReview) ++n;
    return n;
}

CMOXContentDifference* CMOXContentDifferenceList::GetScopeDifference() const {
    CMOXContentDifference* first = FetchContentDifferenceAt(1);
    return first && first->m_kind == CMOXContentDifference::kScope ? first : nullptr;
}

bool CMOXContentDifferenceList::GetScopeVersions(uint32_t& first, uint32_t& second) const {
    const CMOXContentDifference* scope = GetScopeDifference();
    if (!scope) return false;
    first = scope->m_firstVersion;
    second = scope->m_secondVersion;
    return true;
}

bool CMOXContentDifferenceList::IsAttentionBlock(const CMOXDifferenceBlock* block) const {
    if (!block || GetCount() == 0) return false;
    if (GetCount() == 1) return true;
    int32_t line = block->GetOffset();
    const int32_t count = block->GetLineCount();
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CMOXContentDifference* record = FetchContentDifferenceAt(i);
        if (record->m_kind == CMOXContentDifference::kScope || record->m_blocks.GetCount() == 0) continue;
        int32_t shifted = line;
        for (uint32_t j = 1; j <= record->m_blocks.GetCount(); ++j) {
            const CMOXDifferenceBlock* b = record->m_blocks.FetchDifferenceBlockAt(j);
            if (b->GetOffset() > line + count) break;
            if (b->GetOffset() + b->GetLineCount() >= line) {
                if (record->m_kind == CMOXContentDifference::kInReview) return true;
                if (record->m_kind == CMOXContentDifference::kOutsideReview && m_showOutsideReview) return true;
                break;
            }
            shifted += b->GetLineOffset();
        }
        line = shifted;
    }
    return false;
}

void CMOXContentDifferenceList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= GetCount(); ++i) delete FetchContentDifferenceAt(i);
    RemoveItemsAt(GetCount(), 1);
}

bool CMOXContentDifferenceList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    EmptyListAndDeleteContents();
    unsigned int count = 0;
    if (!buffer.GetDetail(&count)) return false;
    if (!ZQCountFits(count, CMOXContentDifference::kMinWireSize, buffer)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        auto record = std::make_unique<CMOXContentDifference>();
        if (!record->ReadMembersFromReqBuffer(buffer)) return false;
        if (AddContentDifference(record.get())) record.release();
    }
    return true;
}

bool CMOXContentDifferenceList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(GetCount());
    for (uint32_t i = 1; i <= GetCount(); ++i) FetchContentDifferenceAt(i)->WriteMembersToReqBuffer(buffer);
    return true;
}
