/*
 * Finds the version in which each line of a text last changed, and moves such lines and their
 * events over the wire. InitAnnotation loads the text twice: as the result, and as a working copy
 * whose lines link to result positions. BuildAnnotationFromEdScript then runs once per version
 * downwards, each script turning the working copy into the version before; the first change to hit
 * a linked line marks its result line. FillInVersionOneChanges marks the rest. ApplyEdScript is
 * separate: it edits a plain line list in place.
 */
#include "records/CMOXAnnotationLine.h"

#include <algorithm>
#include <memory>

#include "records/CMOXEdScriptParser.h"
#include "records/CMOXEvent.h"
#include "records/MOXRecordCopy.h"
#include "records/MOXWireLists.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/CZQFile.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// Content, version and change type take at least 4 bytes each. The list reader uses the sum to
// judge whether a count can be true.
constexpr uint32_t kLineMinWireSize = 4 + 4 + 4;

void StripLineEnd(CZQString& line) { CMOXEdScriptParser::TrimOffEOL(line); }

// Both line lists own their lines and edit them by 1-based index alike.

// Inserts line at index (0 counts as 1); a line the list cannot take is deleted.
template <class List, class Line>
bool InsertOwnedLine(List& list, Line* line, uint32_t index) {
    // The list takes ownership in every case but null, so callers can pass a new line directly and
    // need not delete it when the insert fails.
    if (line == nullptr) return false;
    void* p = line;
    if (index == 0) index = 1;
    if (list.InsertItemsAt(1, index, &p) == LArray::index_Bad) {
        delete line;
        return false;
    }
    return true;
}

// Takes the line at index out of the list and deletes it.
template <class List>
bool RemoveOwnedLine(List& list, uint32_t index) {
    // The pointer is fetched before the slot goes, since nothing else refers to the line after
    // RemoveItemsAt. An index without a line changes nothing and gives false.
    auto* line = list.FetchAnnotationLineAt(index);
    if (line == nullptr) return false;
    list.RemoveItemsAt(1, index);
    delete line;
    return true;
}

// Replaces the text alone; version, change type or link stay as they were.
template <class List>
bool ChangeLineContent(List& list, const CZQString& text, uint32_t index) {
    auto* line = list.FetchAnnotationLineAt(index);
    if (line == nullptr) return false;
    line->m_content = text;
    return true;
}

const char kInitPrefix[] = "CMOXAnnotationBuilderLineList::InitAnnotation - ";
const char kReadLinesPrefix[] =
    "CMOXAnnotationBuilderLineList::ParserReadInChangeLines - An error occurred while building the annotation. "
    "The error was: ";
const char kAddPrefix[] =
    "CMOXAnnotationBuilderLineList::HandleEdAddCommand - An error occurred while building the annotation. The "
    "error was: ";
const char kChangePrefix[] =
    "CMOXAnnotationBuilderLineList::HandleEdChangeCommand - An error occurred while building the annotation. The "
    "error was: ";
const char kDeletePrefix[] =
    "CMOXAnnotationBuilderLineList::HandleEdDeleteCommand - An error occurred while building the annotation. The "
    "error was: ";
const char kSPrefix[] =
    "CMOXAnnotationBuilderLineList::HandleEdSCommand - An error occurred while building the annotation. The error "
    "was: ";
const char kVersionOnePrefix[] = "CMOXAnnotationBuilderLineList::FillInVersionOneChanges - ";

const char kStartAfterEnd[] = "Failed parsing the ed script. Starting line is greater than ending line.";
const char kNoResultList[] = "Failed during the file deconstruction process. Could not find the annotation list.";
const char kNoLineToChange[] =
    "Failed during the file deconstruction process. Could not find the line to change. This error can occur when "
    "performing annotation on binary files. The annotate command is intended to be used on text files only.";
const char kNoLineToAnnotate[] = "Failed during the file deconstruction process. Could not find the line to annotate.";
const char kNoLineToRemove[] =
    "Failed during the file deconstruction process. Could not find the line to remove. This error can occur when "
    "performing annotation on binary files. The annotate command is intended to be used on text files only.";

CZQString Join(const char* a, const char* b) {
    CZQString s(a);
    s += b;
    return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads decimal digits at pos; false when the value does not fit 31 bits.
bool ReadNumber(const CZQString& line, uint32_t& pos, uint32_t& value) {
    // The sum is 64 bits wide and tested after each digit, so it cannot wrap: 2147483647 passes,
    // 2147483648 fails. Without a digit at pos the result is true with value 0, which is why
    // callers test IsDigit first. On failure value is left untouched.
    uint64_t v = 0;
    while (pos < line.GetLength() && IsDigit(line[pos])) {
        v = v * 10 + static_cast<uint32_t>(line[pos] - '0');
        if (v > 0x7FFFFFFF) return false;
        ++pos;
    }
    value = static_cast<uint32_t>(v);
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// CMOXAnnotationLine

CMOXAnnotationLine::CMOXAnnotationLine() = default;

CMOXAnnotationLine::CMOXAnnotationLine(const CZQString& content, uint32_t version, int32_t changeType)
    : m_content(content), m_version(version), m_changeType(changeType) {}

CMOXAnnotationLine::~CMOXAnnotationLine() = default;

bool CMOXAnnotationLine::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_content;
    buffer += static_cast<unsigned int>(m_version);
    buffer += static_cast<int>(m_changeType);
    return true;
}

bool CMOXAnnotationLine::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int u = 0;
    int i = 0;
    bool ok = buffer.GetDetail(m_content);
    // Each read stands before "&& ok", so all three members are tried and assigned even after one
    // has failed.
    ok = buffer.GetDetail(&u) && ok;
    m_version = u;
    ok = buffer.GetDetail(&i) && ok;
    m_changeType = i;
    return ok;
}

CMOXAnnotationLine* CMOXAnnotationLine::Clone() const {
    auto copy = std::make_unique<CMOXAnnotationLine>();
    copy->CopyFrom(*this);
    return copy.release();
}

void CMOXAnnotationLine::CopyFrom(const CMOXAnnotationLine& other) {
    if (&other == this) return;
    MOXRecordCopy::CopyMembers(other, *this);
}

// ---------------------------------------------------------------------------
// CMOXAnnotationLineList

CMOXAnnotationLineList::CMOXAnnotationLineList() { m_growSize = 200; }

CMOXAnnotationLineList& CMOXAnnotationLineList::operator=(const CMOXAnnotationLineList& other) {
    // The test is needed because the next step deletes this list's lines, which would be the
    // source itself.
    if (&other == this) return *this;
    EmptyListAndDeleteContents();
    MOXRecordCopy::CopyWhole(other, *this);
    return *this;
}

CMOXAnnotationLineList::~CMOXAnnotationLineList() { EmptyListAndDeleteContents(); }

bool CMOXAnnotationLineList::AddAnnotationLineToList(CMOXAnnotationLine* line) {
    return InsertAnnotationLineIntoList(line, index_Last);
}

CMOXAnnotationLine* CMOXAnnotationLineList::FetchAnnotationLineAt(uint32_t index) {
    void* p = nullptr;
    // Positions start at 1, so 0 names no line. The caller gets a pointer that the list still
    // owns.
    if (index == 0 || !FetchItemAt(index, &p)) return nullptr;
    return static_cast<CMOXAnnotationLine*>(p);
}

const CMOXAnnotationLine* CMOXAnnotationLineList::FetchAnnotationLineAt(uint32_t index) const {
    void* p = nullptr;
    if (index == 0 || !FetchItemAt(index, &p)) return nullptr;
    return static_cast<const CMOXAnnotationLine*>(p);
}

bool CMOXAnnotationLineList::InsertAnnotationLineIntoList(CMOXAnnotationLine* line, uint32_t index) {
    return InsertOwnedLine(*this, line, index);
}

bool CMOXAnnotationLineList::RemoveAnnotationLineFromList(uint32_t index) { return RemoveOwnedLine(*this, index); }

bool CMOXAnnotationLineList::ChangeAnnotationLineContent(const CZQString& text, uint32_t index) {
    return ChangeLineContent(*this, text, index);
}

void CMOXAnnotationLineList::EmptyListAndDeleteContents() {
    // The lines are deleted while their slots still exist, then all slots go in one call. That
    // call is left out for an empty list.
    for (uint32_t i = 1; i <= m_itemCount; ++i) delete FetchAnnotationLineAt(i);
    if (m_itemCount > 0) RemoveItemsAt(m_itemCount, 1);
}

bool CMOXAnnotationLineList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_itemCount);
    bool ok = true;
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CMOXAnnotationLine* line = FetchAnnotationLineAt(i);
        if (line == nullptr) {
            // A null slot is sent as an empty line, since the reader takes exactly as many lines
            // as the count announced; the false result still reports it.
            CMOXAnnotationLine().WriteMembersToReqBuffer(buffer);  // keeps the count honest
            ok = false;
            continue;
        }
        line->WriteMembersToReqBuffer(buffer);
    }
    return ok;
}

bool CMOXAnnotationLineList::WriteToReqBuffer(const CMOXAnnotationLineList* list, CZQReqBuffer& buffer) {
    return MOXWire::WriteListOrAbsent(list, buffer);
}

bool CMOXAnnotationLineList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    int count = 0;
    if (!buffer.GetDetail(&count) || count < 0) return false;
    // When the bytes cannot hold the whole count, the lines that may fit are still read and kept,
    // and the last line of the method returns false because n differs from count.
    uint32_t n = MOXWire::BoundCount(buffer, static_cast<uint32_t>(count), kLineMinWireSize);
    EnsureSpaceForAdditionalItems(n);
    for (uint32_t i = 0; i < n; ++i) {
        auto line = std::make_unique<CMOXAnnotationLine>();
        if (!line->ReadMembersFromReqBuffer(buffer)) return false;
        AddAnnotationLineToList(line.release());
    }
    return n == static_cast<uint32_t>(count);
}

// Runs the script command by command on this list. Line numbers refer to the list as the earlier
// commands left it. Lines written by the script get version 0, the others keep theirs. There is no
// way back: after a failure the commands already run stay applied, and errorText says what stopped
// them.
bool CMOXAnnotationLineList::ApplyEdScript(const CZQString& scriptPath, CZQString& errorText) {
    CMOXEdScriptParser parser(scriptPath);
    CZQStringList lines;
    bool ok = true;
    errorText = CZQString();
    while (!parser.IsDone() && ok && !parser.HasError()) {
        int start = -1, end = -1;
        auto type = parser.ParseNextCommand(start, end, lines);
        // Validation has to come before the casts below: start and end begin as -1, which would
        // turn into huge positions. The parser's own error text is fetched after the loop, so it
        // is not replaced here.
        if (!CMOXEdScriptParser::ValidateEdScriptCommand(type, start, end, lines)) {
            if (!parser.HasError()) errorText = "An ed script command failed validation before attempting execution.";
            ok = false;
            break;
        }
        uint32_t s = static_cast<uint32_t>(start);
        // An end of -1 means that the command names one line.
        uint32_t e = end == -1 ? s : static_cast<uint32_t>(end);
        uint32_t count = lines.GetCount();
        switch (type) {
            case CMOXEdScriptParser::EdScriptAppend:
                for (uint32_t i = 1; i <= count; ++i) {
                    if (!InsertAnnotationLineIntoList(new CMOXAnnotationLine(*lines.GetStringAt(i), 0, 0), s + i)) {
                        errorText = "An error occurred when attempting to insert a line into the annotation line list";
                        ok = false;
                    }
                }
                break;
            case CMOXEdScriptParser::EdScriptChangeEqual:
            case CMOXEdScriptParser::EdScriptChangeGrow:
            case CMOXEdScriptParser::EdScriptChangeShrink: {
                uint32_t d = type == CMOXEdScriptParser::EdScriptChangeShrink ? s + count - 1 : e;
                uint32_t i = 1;
                for (uint32_t p = s; p <= d && ok; ++p, ++i) {
                    CMOXAnnotationLine* line = FetchAnnotationLineAt(p);
                    if (line == nullptr || i > count) {
                        errorText = "An error occurred executing an ed script change command. Could not modify line.";
                        ok = false;
                        break;
                    }
                    line->m_content = *lines.GetStringAt(i);
                    line->m_version = 0;
                }
                // The break in the loop above leaves only that loop; this one leaves the switch
                // before lines are inserted or removed.
                if (!ok) break;
                if (type == CMOXEdScriptParser::EdScriptChangeGrow) {
                    for (uint32_t p = e + 1; i <= count; ++i, ++p) {
                        if (!InsertAnnotationLineIntoList(new CMOXAnnotationLine(*lines.GetStringAt(i), 0, 0), p)) {
                            errorText =
                                "An error occurred when attempting to insert a line into the annotation line list";
                            ok = false;
                        }
                    }
                } else if (type == CMOXEdScriptParser::EdScriptChangeShrink) {
                    // From the bottom up, so that a removal does not shift the lines still to be
                    // removed.
                    for (uint32_t p = e; p > d && ok; --p) {
                        if (!RemoveAnnotationLineFromList(p)) {
                            errorText = "An error occurred when attempting to delete a line from the annotation line list";
                            ok = false;
                        }
                    }
                }
                break;
            }
            case CMOXEdScriptParser::EdScriptDelete:
                for (uint32_t p = e; p >= s && ok; --p) {
                    if (!RemoveAnnotationLineFromList(p)) {
                        errorText = "An error occurred when attempting to delete a line from the annotation line list";
                        ok = false;
                    }
                    // p is unsigned and would wrap from 0 to its maximum, which still satisfies p
                    // >= s when s is 0.
                    if (p == 0) break;
                }
                break;
            case CMOXEdScriptParser::EdScriptRestoreDot: {
                CMOXAnnotationLine* line = FetchAnnotationLineAt(s);
                if (line == nullptr) {
                    errorText =
                        "Could not locate the referenced line in the annotation line list when executing the 's' "
                        "command";
                    ok = false;
                } else if (line->m_content == "..") {
                    line->m_content = ".";
                }
                break;
            }
            // Nothing to run: the loop condition sees the parser's state and ends.
            case CMOXEdScriptParser::EdScriptDone:
            case CMOXEdScriptParser::EdScriptError:
                break;
            default:
                errorText = "No command or an unknown command was returned by the ed script parser.";
                ok = false;
                break;
        }
    }
    // A parser error comes before any text set in the loop, since it tells the cause more closely.
    if (parser.HasError()) {
        errorText = parser.GetErrorText();
        return false;
    }
    if (parser.IsDone() && ok) return true;
    if (errorText.IsEmpty()) errorText = "An unknown error occurred while attempting to execute an ed script command.";
    return false;
}

// ---------------------------------------------------------------------------
// CMOXAnnotationEventData

CMOXAnnotationEventData::CMOXAnnotationEventData() = default;

// With ownsEvent false the event stays the caller's and must outlive this object or be replaced in
// time.
CMOXAnnotationEventData::CMOXAnnotationEventData(CMOXEvent* event, bool ownsEvent)
    : m_ownsEvent(ownsEvent), m_event(event) {}

CMOXAnnotationEventData::~CMOXAnnotationEventData() { Release(); }

void CMOXAnnotationEventData::Release() {
    if (m_ownsEvent) delete m_event;
    // Cleared for a borrowed event too, so a second Release finds null and deletes nothing.
    m_event = nullptr;
}

void CMOXAnnotationEventData::SetMOXEvent(CMOXEvent* event, bool ownsEvent) {
    m_event = event;
    m_ownsEvent = ownsEvent;
}

bool CMOXAnnotationEventData::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    if (m_event == nullptr) {
        buffer += static_cast<unsigned char>(0);
        return true;
    }
    buffer += static_cast<unsigned char>(1);
    // The type goes ahead of the members because the reader has to choose the class before it can
    // read them.
    buffer += static_cast<short>(m_event->GetEventType());
    return m_event->WriteMembersToReqBuffer(buffer);
}

bool CMOXAnnotationEventData::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    // The old event goes first, so after a failed read the object does not keep one from before.
    Release();
    unsigned char present = 0;
    if (!buffer.GetDetail(&present)) return false;
    if (present == 0) return true;
    // An event built here belongs to this object, even if the one before it was borrowed; Release
    // goes by this flag.
    m_ownsEvent = true;
    short type = 0;
    if (!buffer.GetDetail(&type)) return false;
    if (type < kMOXEventTypeFirst || type > kMOXEventTypeLast) return true;  // no class: nothing more
    std::unique_ptr<CMOXEvent> event(CMOXEvent::ConstructEventOfType(type));
    if (!event) return true;
    bool ok = event->ReadMembersFromReqBuffer(buffer);
    // The members carry the type again; the class made for the leading type decides.
    event->SetEventType(static_cast<MOXEventType>(type));
    // The event is kept even when its members were cut short; ok tells the caller.
    m_event = event.release();
    return ok;
}

CMOXAnnotationEventData* CMOXAnnotationEventData::Clone() const {
    auto copy = std::make_unique<CMOXAnnotationEventData>();
    copy->CopyFrom(*this);
    return copy.release();
}

void CMOXAnnotationEventData::CopyFrom(const CMOXAnnotationEventData& other) {
    if (&other == this) return;
    MOXRecordCopy::CopyMembers(other, *this);
}

// ---------------------------------------------------------------------------
// CMOXAnnotationEventDataList

CMOXAnnotationEventDataList::CMOXAnnotationEventDataList() = default;

CMOXAnnotationEventDataList& CMOXAnnotationEventDataList::operator=(const CMOXAnnotationEventDataList& other) {
    // Emptying comes first, so assigning a list to itself would otherwise lose its contents.
    if (&other == this) return *this;
    EmptyListAndDeleteContents();
    MOXRecordCopy::CopyWhole(other, *this);
    return *this;
}

CMOXAnnotationEventDataList::~CMOXAnnotationEventDataList() { EmptyListAndDeleteContents(); }

// Unlike the line lists, a failed add does not delete the object: on false it still belongs to the
// caller.
bool CMOXAnnotationEventDataList::AddAnnotationEventDataToList(CMOXAnnotationEventData* data) {
    if (data == nullptr) return false;
    void* p = data;
    return InsertItemsAt(1, index_Last, &p) != index_Bad;
}

CMOXAnnotationEventData* CMOXAnnotationEventDataList::FetchAnnotationEventDataAt(uint32_t index) const {
    void* p = nullptr;
    if (index == 0 || !FetchItemAt(index, &p)) return nullptr;
    return static_cast<CMOXAnnotationEventData*>(p);
}

void CMOXAnnotationEventDataList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= m_itemCount; ++i) delete FetchAnnotationEventDataAt(i);
    if (m_itemCount > 0) RemoveItemsAt(m_itemCount, 1);
}

bool CMOXAnnotationEventDataList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_itemCount);
    bool ok = true;
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CMOXAnnotationEventData* d = FetchAnnotationEventDataAt(i);
        if (d == nullptr) {
            // An entry without an event takes the place of a null slot, so the number of entries
            // matches the count sent.
            CMOXAnnotationEventData().WriteMembersToReqBuffer(buffer);
            ok = false;
            continue;
        }
        ok = d->WriteMembersToReqBuffer(buffer) && ok;
    }
    return ok;
}

bool CMOXAnnotationEventDataList::WriteToReqBuffer(const CMOXAnnotationEventDataList* list, CZQReqBuffer& buffer) {
    return MOXWire::WriteListOrAbsent(list, buffer);
}

bool CMOXAnnotationEventDataList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    int count = 0;
    if (!buffer.GetDetail(&count) || count < 0) return false;
    // A count the remaining bytes cannot hold reads nothing.
    uint32_t n = MOXWire::BoundCount(buffer, static_cast<uint32_t>(count), 1);
    // An entry takes at least its one presence byte, so the count may not exceed the bytes left:
    // with 10 bytes a count of 11 is refused. The line list differs here and reads what fits.
    if (n != static_cast<uint32_t>(count)) return false;
    EnsureSpaceForAdditionalItems(n);
    for (uint32_t i = 0; i < n; ++i) {
        auto d = std::make_unique<CMOXAnnotationEventData>();
        if (!d->ReadMembersFromReqBuffer(buffer)) return false;
        AddAnnotationEventDataToList(d.release());
    }
    return true;
}

// ---------------------------------------------------------------------------
// CMOXAnnotationBuilderLineList

CMOXAnnotationBuilderLine::~CMOXAnnotationBuilderLine() = default;

// The ownership choice is stored twice: the working flag decides about the current result, the
// initial one is what ResetThisObject goes back to.
CMOXAnnotationBuilderLineList::CMOXAnnotationBuilderLineList(bool ownsResult)
    : m_ownsResult(ownsResult), m_initialOwnsResult(ownsResult) {
    m_growSize = 200;
}

CMOXAnnotationBuilderLineList::~CMOXAnnotationBuilderLineList() {
    EmptyListAndDeleteContents();
    DeleteResult();
}

void CMOXAnnotationBuilderLineList::DeleteResult() {
    // A result that is not owned is only let go, so whoever took the pointer has to delete it.
    if (m_ownsResult) delete m_result;
    m_result = nullptr;
}

// Brings the builder back to its state after construction. InitAnnotation refuses to run on a
// builder in use, so this must come first when another file is to be annotated. DeleteResult has
// to run before the ownership flag is restored, because it goes by the flag of the old result.
void CMOXAnnotationBuilderLineList::ResetThisObject() {
    EmptyListAndDeleteContents();
    DeleteResult();
    m_ownsResult = m_initialOwnsResult;
    m_initialised = false;
    m_done = false;
    m_currentVersion = -1;
    m_unattributed = 0;
    m_fullProgressReturned = false;
}

bool CMOXAnnotationBuilderLineList::PreAllocateNumOfAnnotationLines(uint32_t n) {
    // Only reserves room; the count stays as it is.
    EnsureSpaceForAdditionalItems(n);
    return true;
}

bool CMOXAnnotationBuilderLineList::AddAnnotationLineToEndOfList(CMOXAnnotationBuilderLine* line) {
    return InsertAnnotationLineIntoList(line, index_Last);
}

bool CMOXAnnotationBuilderLineList::InsertAnnotationLineIntoList(CMOXAnnotationBuilderLine* line, uint32_t index) {
    return InsertOwnedLine(*this, line, index);
}

bool CMOXAnnotationBuilderLineList::RemoveAnnotationLineFromList(uint32_t index) { return RemoveOwnedLine(*this, index); }

bool CMOXAnnotationBuilderLineList::ChangeAnnotationLineContent(const CZQString& text, uint32_t index) {
    return ChangeLineContent(*this, text, index);
}

CMOXAnnotationBuilderLine* CMOXAnnotationBuilderLineList::FetchAnnotationLineAt(uint32_t index) const {
    void* p = nullptr;
    if (index == 0 || !FetchItemAt(index, &p)) return nullptr;
    return static_cast<CMOXAnnotationBuilderLine*>(p);
}

void CMOXAnnotationBuilderLineList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= m_itemCount; ++i) delete FetchAnnotationLineAt(i);
    if (m_itemCount > 0) RemoveItemsAt(m_itemCount, 1);
}

bool CMOXAnnotationBuilderLineList::InitAnnotation(CZQFile& file, int32_t version, CZQString& errorText) {
    // A result left from an earlier run is refused as well, since overwriting the pointer would
    // lose it.
    if (m_initialised || m_result != nullptr) {
        errorText = Join(kInitPrefix, "annotation builder already initialized");
        return false;
    }
    if (!file.IsOpen() && !file.OpenReadOnly()) {
        errorText = Join(kInitPrefix, "Could not open file to initialize annotation. ");
        const CZQString& detail = file.GetErrorText();
        if (!detail.IsEmpty() && detail.Compare("No error", true) != 0) {
            errorText += "Details: ";
            errorText += detail;
        }
        return false;
    }
    int64_t length = file.GetLength64();
    // A guess of 57 bytes a line, used only to reserve room: 5700 bytes give 100 lines. The cap of
    // 1048576 keeps a huge file from reserving too much at once; the lists still take more lines
    // than guessed.
    uint32_t estimate = length > 0 ? static_cast<uint32_t>(std::min<int64_t>(length / 57, 1 << 20)) : 0;
    m_result = new CMOXAnnotationLineList();
    PreAllocateNumOfAnnotationLines(estimate);
    m_result->EnsureSpaceForAdditionalItems(estimate + 100);
    uint32_t k = 0;
    for (;;) {
        CZQString line;
        if (file.ReadString(line) == 0) {
            // A read of 0 bytes is either the normal end or an error. An empty line does not end
            // the loop, because its line end is still in the string and is stripped below.
            if (file.IsEOF()) break;
            errorText = Join(kInitPrefix, "An error occurred while attempting to read ");
            errorText += file.GetFileName();
            errorText += " - error was: ";
            errorText += file.GetErrorText();
            EmptyListAndDeleteContents();
            DeleteResult();
            file.Close();
            return false;
        }
        StripLineEnd(line);
        ++k;
        // Both lists grow in step, so k is the line's position in the result and serves as the
        // link. The result is never inserted into or shortened by the commands, so the links stay
        // right while the working copy changes.
        if (!m_result->AddAnnotationLineToList(new CMOXAnnotationLine(line, 0, 0)) ||
            !AddAnnotationLineToEndOfList(new CMOXAnnotationBuilderLine(k, line))) {
            errorText = Join(kInitPrefix,
                             "Failed to add line to annotation line list while initially reading in the version to "
                             "annotate");
            // Both lists are taken back together. With no result and m_initialised still false,
            // InitAnnotation may be tried again.
            EmptyListAndDeleteContents();
            DeleteResult();
            file.Close();
            return false;
        }
    }
    m_initialised = true;
    m_currentVersion = version;
    // Counts the result lines still without a version. Attribute and FillInVersionOneChanges lower
    // it, and 0 means that the work is done.
    m_unattributed = k;
    file.Close();
    return true;
}

// Marks the result line behind w and cuts the link. Versions are visited from the newest down, so
// the first change met is the latest one, and cutting the link keeps older changes from replacing
// it. A line without a link has nothing to mark and counts as success. m_result must exist when
// there is a link.
bool CMOXAnnotationBuilderLineList::Attribute(CMOXAnnotationBuilderLine& w, int32_t version, int32_t changeType) {
    if (w.m_link == 0) return true;
    CMOXAnnotationLine* r = m_result->FetchAnnotationLineAt(w.m_link);
    if (r == nullptr) return false;
    r->m_version = static_cast<uint32_t>(version);
    r->m_changeType = changeType;
    w.m_link = 0;
    --m_unattributed;
    return true;
}

bool CMOXAnnotationBuilderLineList::ReadChangeLines(CZQFile& script, CZQStringList& lines, CZQString& errorText) {
    // Emptied first, so that text from an earlier command cannot mix with this one.
    lines.EmptyListAndDeleteContents();
    if (!script.IsOpen()) {
        errorText = Join(kReadLinesPrefix, "File is not open");
        return false;
    }
    for (;;) {
        CZQString line;
        if (script.ReadString(line) == 0) {
            if (script.IsEOF()) {
                errorText = Join(kReadLinesPrefix, "End of file reached unexpectedly");
            } else {
                errorText = Join(kReadLinesPrefix, "An error occurred reading in from file ");
                errorText += script.GetFileName();
            }
            return false;
        }
        StripLineEnd(line);
        // The lone dot ends the text and is not stored. Reaching the end of the file before it is
        // an error, since the command would be incomplete. A ".." is stored as it stands until an
        // "s" command changes it.
        if (line == ".") return true;
        lines.AddStringToList(line);
    }
}

bool CMOXAnnotationBuilderLineList::HandleAdd(uint32_t start, const CZQStringList& lines, CZQString& errorText) {
    bool ok = true;
    for (uint32_t i = 1; i <= lines.GetCount(); ++i) {
        if (!InsertAnnotationLineIntoList(new CMOXAnnotationBuilderLine(0, *lines.GetStringAt(i)), start + i)) {
            errorText = Join(kAddPrefix, "Failed to insert a line into the annotation builder line list");
            ok = false;
        }
    }
    return ok;
}

// Changes lines start to end into the given text in up to two steps. As many lines as both sides
// have are rewritten and count as modified in this version. Old lines left over are removed and
// count as added in it, as the older version lacks them. New lines left over are inserted without
// a link.
bool CMOXAnnotationBuilderLineList::HandleChange(uint32_t start, uint32_t end, const CZQStringList& lines,
                                                 int32_t version, CZQString& errorText) {
    if (end < start) {
        errorText = Join(kChangePrefix, kStartAfterEnd);
        return false;
    }
    if (m_result == nullptr) {
        errorText = Join(kChangePrefix, kNoResultList);
        return false;
    }
    uint32_t n = end - start + 1;
    uint32_t c = lines.GetCount();
    uint32_t inPlace = n < c ? n : c;
    for (uint32_t i = 1; i <= inPlace; ++i) {
        CMOXAnnotationBuilderLine* w = FetchAnnotationLineAt(start + i - 1);
        if (w == nullptr) {
            errorText = Join(kChangePrefix, kNoLineToChange);
            return false;
        }
        if (!Attribute(*w, version, CMOXAnnotationLine::kChangeModify)) {
            errorText = Join(kChangePrefix, kNoLineToAnnotate);
            return false;
        }
        // Only the text changes; the line keeps its place, because commands for older versions
        // count lines in this list.
        w->m_content = *lines.GetStringAt(i);
    }
    if (n > c) {
        // The position stays fixed, because each removal moves the next line up to it. Changing 4
        // to 8 into two lines removes three times at 6.
        uint32_t at = start + c;
        for (uint32_t k = 0; k < n - c; ++k) {
            CMOXAnnotationBuilderLine* w = FetchAnnotationLineAt(at);
            if (w == nullptr) {
                errorText = Join(kChangePrefix, kNoLineToRemove);
                return false;
            }
            // The mark must be set before the removal, which deletes the line and its link with
            // it.
            if (!Attribute(*w, version, CMOXAnnotationLine::kChangeAdd)) {
                errorText = Join(kChangePrefix, kNoLineToAnnotate);
                return false;
            }
            RemoveAnnotationLineFromList(at);
        }
    } else if (n < c) {
        bool ok = true;
        for (uint32_t i = n + 1, p = end + 1; i <= c; ++i, ++p) {
            if (!InsertAnnotationLineIntoList(new CMOXAnnotationBuilderLine(0, *lines.GetStringAt(i)), p)) {
                errorText = Join(kChangePrefix, "Failed when attempting to insert a line into the annotation builder line list");
                ok = false;
            }
        }
        return ok;
    }
    return true;
}

// A line deleted on the way to the older version first appeared in this one, so its result line is
// marked as added. Lines already marked by a newer version are simply removed.
bool CMOXAnnotationBuilderLineList::HandleDelete(uint32_t start, uint32_t end, int32_t version,
                                                 CZQString& errorText) {
    if (end < start) {
        errorText = Join(kDeletePrefix, kStartAfterEnd);
        return false;
    }
    if (m_result == nullptr) {
        errorText = Join(kDeletePrefix, kNoResultList);
        return false;
    }
    // From end down to start, start included (a start of 0 names no line).
    for (uint64_t next = uint64_t{end} + 1; next-- > start;) {
        const uint32_t p = static_cast<uint32_t>(next);
        CMOXAnnotationBuilderLine* w = FetchAnnotationLineAt(p);
        if (w == nullptr) {
            errorText = Join(kDeletePrefix, kNoLineToRemove);
            return false;
        }
        if (!Attribute(*w, version, CMOXAnnotationLine::kChangeAdd)) {
            errorText = Join(kDeletePrefix, kNoLineToAnnotate);
            return false;
        }
        RemoveAnnotationLineFromList(p);
    }
    return true;
}

bool CMOXAnnotationBuilderLineList::HandleS(uint32_t start, CZQString& errorText) {
    if (start < 1) {
        errorText = Join(kSPrefix, "The line provided for the ed script 's' command is less than 1");
        return false;
    }
    CMOXAnnotationBuilderLine* w = FetchAnnotationLineAt(start);
    if (w == nullptr) {
        errorText = Join(kSPrefix,
                         "Could not locate a line in the annotation builder line list when executing the 's' command");
        return false;
    }
    // Turns the escaped ".." back into ".". It sets no mark, since it only completes text that a
    // command before it brought in.
    if (w->m_content == "..") w->m_content = ".";
    return true;
}

// Reads and runs one command; finished is set at the end of the script.
bool CMOXAnnotationBuilderLineList::ReadCommandLine(CZQFile& script, int32_t version, CZQString& errorText,
                                                    bool& finished) {
    CZQString context("CMOXAnnotationBuilderLineList::BuildAnnotationFromEdScript - Version ");
    context += static_cast<int>(version);
    context += " to ";
    context += static_cast<int>(version - 1);
    context += " - ";
    auto fail = [&](const char* text) {
        errorText = context;
        errorText += text;
        return false;
    };
    finished = false;
    CZQString line;
    if (script.ReadString(line) == 0) {
        // The end of the script is expected only here, between two commands, and is a success.
        if (script.IsEOF()) {
            finished = true;
            return true;
        }
        return fail("An error occurred parsing the ed script. Could not read file.");
    }
    StripLineEnd(line);
    if (line.IsEmpty()) return fail("An error occurred parsing the ed script. A blank line was read in unexpectedly.");
    uint32_t pos = 0;
    if (!IsDigit(line[0u])) return fail("An error occurred while parsing the ed script. A number was expected.");
    uint32_t start = 0, end = 0;
    if (!ReadNumber(line, pos, start)) return fail("An error occurred parsing the ed script. Failed to read in line number.");
    end = start;
    if (pos < line.GetLength() && line[pos] == ',') {
        ++pos;
        if (pos >= line.GetLength() || !IsDigit(line[pos]))
            return fail("An error occurred parsing the ed script. A number was expected after the comma.");
        if (!ReadNumber(line, pos, end)) return fail("An error occurred parsing the ed script");
    }
    char letter = pos < line.GetLength() ? line[pos] : '\0';
    bool isLetter = (letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z');
    // Anything but a letter stops here, a missing command included. An unknown letter goes on to
    // the default case, whose message names it.
    if (!isLetter)
        return fail("An error occurred parsing the ed script. One of the following was expected: a, c, d, s, or a comma");
    CZQStringList lines;
    switch (letter) {
        case 'a':
            // The text must be read up to its dot before the command runs; otherwise the next call
            // would take a text line for a command.
            if (!ReadChangeLines(script, lines, errorText)) return false;
            return HandleAdd(start, lines, errorText);
        case 'c':
            if (!ReadChangeLines(script, lines, errorText)) return false;
            return HandleChange(start, end, lines, version, errorText);
        case 'd':
            return HandleDelete(start, end, version, errorText);
        case 's': {
            CZQString rest;
            line.GetSubStrInto(rest, pos + 1, 9, false);
            // Of ed's substitutions this one form is accepted: replace two dots at the start of
            // the line with one. HandleS carries out just that, so another pattern has to be
            // refused.
            if (!(rest == "/^\\.\\././")) {
                errorText = "An error occurred in parsing an 's' command. ";
                return false;
            }
            return HandleS(start, errorText);
        }
        default: {
            errorText = context;
            errorText += "An error occurred parsing the ed script. Command not recognized. a, c, d, or s was expected. "
                         "Command was: ";
            errorText += letter;
            return false;
        }
    }
}

// Takes the working copy from version to version - 1. Scripts must come in falling order without a
// gap: after InitAnnotation with version 5, the scripts for 5, 4, 3 and 2 lead to version 1, where
// FillInVersionOneChanges takes over. Once the builder is done, further calls return kComplete
// without touching the script.
uint8_t CMOXAnnotationBuilderLineList::BuildAnnotationFromEdScript(CZQFile& script, int32_t version,
                                                                   CZQString& errorText) {
    if (m_done) return kComplete;
    if (!m_initialised) return kNotInitialised;
    if (version != m_currentVersion) return kWrongVersion;
    CZQString context("CMOXAnnotationBuilderLineList::BuildAnnotationFromEdScript - Version ");
    context += static_cast<int>(version);
    context += " to ";
    context += static_cast<int>(version - 1);
    context += " - ";
    int64_t length = script.GetLength64();
    // An empty script means that the two versions have the same text, so only the version moves on
    // and no line is marked.
    if (length == 0) {
        --m_currentVersion;
        return kApplied;
    }
    // A command needs at least a digit and a letter, so one byte cannot hold any.
    if (length == 1) {
        errorText = context;
        errorText += "The ed script is only 1 byte";
        return kError;
    }
    if (!script.IsOpen() && !script.OpenReadOnly()) {
        errorText = context;
        errorText += "Could not open file: ";
        errorText += script.GetFileName();
        return kError;
    }
    uint8_t result = kApplied;
    for (;;) {
        bool finished = false;
        if (!ReadCommandLine(script, version, errorText, finished)) {
            result = kError;
            break;
        }
        if (finished) break;
        // Tested after each command: once all result lines have a version, nothing older can
        // change the result, and the rest of the script may stay unread.
        if (m_unattributed == 0) {
            m_done = true;
            result = kComplete;
            break;
        }
    }
    --m_currentVersion;
    script.Close();
    return result;
}

// Lines still linked after the last script were never touched by a newer version, so they date
// from version 1. That holds only when the builder has come down to version 1, hence the check.
// The change type stays at the 0 given in InitAnnotation.
bool CMOXAnnotationBuilderLineList::FillInVersionOneChanges(CZQString& errorText) {
    if (!m_initialised || m_currentVersion != 1) {
        errorText = Join(kVersionOnePrefix, "An unknown error occurred while applying annotation details for version 1");
        return false;
    }
    if (m_done) return true;
    for (uint32_t i = 1; i <= m_itemCount && m_unattributed > 0; ++i) {
        CMOXAnnotationBuilderLine* w = FetchAnnotationLineAt(i);
        if (w == nullptr) {
            errorText = Join(kVersionOnePrefix, "An error occurred while applying annotation details for version 1");
            return false;
        }
        // Lines from older versions and lines already marked have no link and are passed over.
        if (w->m_link == 0) continue;
        CMOXAnnotationLine* r = m_result != nullptr ? m_result->FetchAnnotationLineAt(w->m_link) : nullptr;
        if (r == nullptr) {
            errorText = Join(kVersionOnePrefix,
                             "An error occurred while applying annotation details for version 1. Could not find the "
                             "line to annotate.");
            return false;
        }
        r->m_version = 1;
        w->m_link = 0;
        --m_unattributed;
    }
    m_done = true;
    return true;
}

CZQString CMOXAnnotationBuilderLineList::GetProgressPercentString(uint32_t lowestVersion, uint32_t startingVersion) {
    int n;
    if (!m_initialised) {
        n = 1;
    } else if (m_done) {
        n = 100;
    } else if (m_currentVersion == static_cast<int32_t>(startingVersion)) {
        // No script has been applied yet, so this gives 1 where the formula would give 0.
        n = 1;
    } else {
        float span = float(int64_t(startingVersion) - int64_t(lowestVersion));
        float now = float(int64_t(m_currentVersion) - int64_t(lowestVersion));
        // The share of the way from startingVersion down to lowestVersion. From 11 to 1, standing
        // at 6, span is 10 and now is 5, which gives 50. A span of 0 would divide by zero and
        // counts as 100.
        float value = span != 0.0f ? (span - now) / span * 100.0f : 100.0f;
        value = std::max(-1.0e9f, std::min(1.0e9f, value));  // versions far apart must not overflow
        n = static_cast<int>(value);
        // Work that has begun shows at least 1 percent, also when the fraction is cut off to 0.
        if (n == 0) n = 1;
    }
    // Remembers that a value of 100 or more was handed out; ResetThisObject clears it.
    if (n >= 100) m_fullProgressReturned = true;
    CZQString text;
    text += n;
    text += "% Gathering annotation data...";
    return text;
}
