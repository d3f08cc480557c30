#include "cli/CMOXCLIAnnotate.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLIPathUtils.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/CMOXItemValues.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "records/CMOXAnnotationLine.h"
#include "records/CMOXAnnotationParameters.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXEvent.h"
#include "records/MOX_Constants.h"

const char* const CMOXCLIAnnotate::kUsage =
    "tmox annotate Filename [-bBranch] [-pRepository] [-h] [-o]\n"
    " [-a[V|L|T|S]:VersionToAnnotate] [-c[V|L|T|S]:ShowChangesSince]\n"
    " " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath]\n";

const char* const CMOXCLIAnnotate::kDescription =
    "\n"
    "Description:\n"
    "Annotates the specified file.\n"
    "\n"
    "Filename: Name of the file to annotate.\n"
    "-b:   Branch that contains the file. If not specified, the default working\n"
    "      directory branch is used.\n"
    "-p:   Full path to the repository, including parent repositories. If not\n"
    "      specified, the default working directory repository is used.\n"
    "-a:   VersionToAnnotate is the version of the file to display:\n"
    "         V: Annotate by specified version\n"
    "         L: Annotate by specified label name\n"
    "         T: Annotate by specified timestamp (format: yyyymmddhh:mm:ss)\n"
    "         S: Annotate by latest version in specified state ID\n"
    "      If not specified, the latest version is used.\n"
    "-c:   Only changes that occurred since ShowChangesSince will have annotation:\n"
    "         V: Show changes since the specified version\n"
    "         L: Show changes since the latest version with the specified label\n"
    "         T: Show changes since the specified timestamp\n"
    "            (format: yyyymmddhh:mm:ss)\n"
    "         S: Show changes since the latest version in the specified state ID\n"
    "      If not specified, all changes are shown.\n"
    "-o:   Outputs all the columns instead of just the default ones.\n"
    "      (default is: User, Version, Content)\n"
    "-h:   Display online help for this command.\n"
    TMOX_CLI_USER_OPTION_HELP "\n" TMOX_CLI_HELP_SERVER_OPTION
    "\n"
    "Examples:\n"
    "      tmox annotate Filename -av:6 -cv:2\n"
    "      tmox annotate Filename -av:4 -cl:examplelabel\n"
    "      tmox annotate Filename -al:examplelabel -cs:5\n";

namespace {

using CMOXCLIPathUtils::Std;
using CMOXCLIPathUtils::Z;

enum Column : uint32_t { kUser = 1, kTime = 2, kVersion = 3, kEventType = 4, kChangeType = 5, kLine = 6, kContent = 7 };

const char* const kHeaders[] = {"", "User", "Timestamp", "Version", "Event Type", "Change Type", "Line #", "Content"};

// Appends text padded with blanks to width (a longer text is not cut).
void AppendPadded(CZQGrowString& out, const std::string& text, uint32_t width) {
    out.Append(Z(text));
    for (size_t n = text.size(); n < width; ++n) out.Append(" ");
}

void Widen(CAdvDynamicArray& widths, uint32_t column, size_t length) {
    const uint32_t wanted = static_cast<uint32_t>(length + 2);
    if (wanted <= widths.GetUInt32At(column)) return;
    uint32_t value = wanted;
    widths.AssignItemsAt(1, column, &value);
}

// A decimal text as an unsigned 32-bit number (larger values saturate).
uint32_t ToU32(const CZQString& text) {
    const unsigned long long v = std::strtoull(text.GetSafeStringPtr(), nullptr, 10);
    return v > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(v);
}

std::string EventTime(const CMOXEvent* event) {
    CZQString text;
    event->GetTimestamp().GetShortDateTimeLocal(text, true, false);
    return Std(text);
}

std::string EventKind(const CMOXEvent* event) {
    const char* text = CMOXEvent::GetBasicDescription(event->GetEventType(), false);
    return text ? text : "";
}

}  // namespace

CMOXCLIAnnotate::CMOXCLIAnnotate() {
    m_annotateTime.UnsetDateTime();
    m_sinceTime.UnsetDateTime();
    // A lone "-" is an option without a letter here, not a word.
    m_loneDashIsOption = true;
    RetrieveClientOptions();
}

CMOXCLIAnnotate::~CMOXCLIAnnotate() = default;

std::string CMOXCLIAnnotate::HelpText() {
    std::string help = UsageHelp(kUsage, kDescription);
    for (char& c : help)
        if (c == '`') c = '"';
    return help;
}

bool CMOXCLIAnnotate::Parse(const CZQStringList& list) {
    const std::string help = HelpText();
    if (!BeginFileFirstParse(list, "annotate", kUsage, [&] { SetHelp(help.c_str()); })) return false;
    using PU = CMOXCLIParseUtils;
    const std::vector<CMOXCLIOption> options = {
        OptOwnText('a',
                   [this](const CZQString& value, CZQString& error) {
                       return PU::ParseVersionByParameter(value, "VersionToAnnotate", m_annotateVersion,
                                                          m_annotateLabel, m_annotateState, m_annotateTime,
                                                          error);
                   }),
        OptOwnText('b',
                   [this](const CZQString& value, CZQString& error) {
                       return PU::ParseBranch(value, m_branch, nullptr, error);
                   }),
        OptOwnText('c',
                   [this](const CZQString& value, CZQString& error) {
                       return PU::ParseVersionByParameter(value, "ShowChangesSince", m_sinceVersion,
                                                          m_sinceLabel, m_sinceState, m_sinceTime, error);
                   }),
        OptOwnText('o',
                   [this](const CZQString& value, CZQString& error) {
                       return PU::ParseBoolOption(value, "output all columns", m_allColumns, error);
                   }),
        OptOwnText('p',
                   [this](const CZQString& value, CZQString& error) {
                       return PU::ParseRepository(value, "Repository", m_repository, error, true);
                   }),
    };
    const WordHandler file = OneItemWord("Too many files.\n", [this](const CZQString& arg, CZQString& error) {
        return PU::ParseRepository(arg, "File", m_file, error, true);
    });
    return ParseOptionTable(list, 3, options, file, help, kUsage);
}

CMOXAnnotationParameterData* CMOXCLIAnnotate::MakeParameterData(const CZQString& version, const CZQString& label,
                                                                const CZQString& stateId,
                                                                const CVRDateTime& timestamp) {
    if (!version.IsEmpty())
        return new CMOXAnnotationParameterData_HistoricVersion(ToU32(version));
    if (!label.IsEmpty()) return new CMOXAnnotationParameterData_Label(label);
    if (!stateId.IsEmpty()) {
        const uint32_t id = ToU32(stateId);
        return new CMOXAnnotationParameterData_State(id);
    }
    if (timestamp.IsDateTimeSet()) return new CMOXAnnotationParameterData_Timestamp(&timestamp);
    return nullptr;
}

bool CMOXCLIAnnotate::AreSameParameter(const CMOXAnnotationParameterData* a, const CMOXAnnotationParameterData* b) {
    if (!a || !b || a->GetKind() != b->GetKind()) return false;
    if (auto* v = dynamic_cast<const CMOXAnnotationParameterData_HistoricVersion*>(a))
        return v->m_version == static_cast<const CMOXAnnotationParameterData_HistoricVersion*>(b)->m_version;
    if (auto* l = dynamic_cast<const CMOXAnnotationParameterData_Label*>(a))
        return Std(l->m_label) == Std(static_cast<const CMOXAnnotationParameterData_Label*>(b)->m_label);
    if (auto* s = dynamic_cast<const CMOXAnnotationParameterData_State*>(a))
        return s->m_stateId == static_cast<const CMOXAnnotationParameterData_State*>(b)->m_stateId;
    if (auto* t = dynamic_cast<const CMOXAnnotationParameterData_Timestamp*>(a))
        return t->m_timestamp.GetSecondsSince1970GMT() ==
               static_cast<const CMOXAnnotationParameterData_Timestamp*>(b)->m_timestamp.GetSecondsSince1970GMT();
    return false;
}

void CMOXCLIAnnotate::AddNoRepositoryMessage() { m_message.Append("annotate error: Cannot find repository information.\n"); }

void CMOXCLIAnnotate::AddNoCurrentDirectoryMessage() {
    m_message.Append("annotate error: Cannot get the current directory.\n");
}

bool CMOXCLIAnnotate::ProcessCommand() {
    if ((m_repository.IsEmpty() || m_branch.IsEmpty()) && !IsCurrentDirWorkingDirFor(m_branch, m_repository))
        return false;
    // A branch or repository named on the command line is the one
    // annotated; only a missing one comes from the folder's metadata file,
    // and one that names no branch is not taken for the mainline.
    CZQString repository, name, branch;
    if (!ResolveServerItem(m_repository, m_branch, m_file, repository, name, branch, false) || branch.IsEmpty()) {
        AddNoRepositoryMessage();
        return false;
    }
    m_repository = repository;
    m_branch = branch;
    m_file = name;
    CMOXAnnotationParameterData* annotated =
        MakeParameterData(m_annotateVersion, m_annotateLabel, m_annotateState, m_annotateTime);
    CMOXAnnotationParameterData* starting = MakeParameterData(m_sinceVersion, m_sinceLabel, m_sinceState, m_sinceTime);
    CMOXAnnotationParameters parameters(1, annotated, starting);
    if (AreSameParameter(annotated, starting)) {
        m_message.Append(
            "The annotation cannot be performed because the version to annotate is the same as the starting "
            "version. Please select a range.");
        return false;
    }
    CZQString filePath = CMOXCLIPathUtils::TrimSlashes(m_repository);
    filePath += "/";
    filePath += m_file;
    CMOXCLITransferChannel channel;
    std::unique_ptr<CMOXAnnotationLineList> lines;
    std::unique_ptr<CMOXAnnotationEventDataList> events;
    CMOXResult result = MOXGetAnnotation(channel, m_branch, filePath, parameters, lines, events);
    // A reply without both lists says nothing; the status text does.
    if (result.Ok() && !(lines && events)) result = CMOXResult::WrongReply();
    if (!result.Ok()) return FailResult(result);
    BuildAnnotationOutput(lines.get(), events.get());
    return true;
}

void CMOXCLIAnnotate::InitializeColumnWidthsForHeader(CAdvDynamicArray& widths) const {
    const uint32_t values[] = {6, m_allColumns ? 11u : 0u, 9, m_allColumns ? 12u : 0u,
                               m_allColumns ? 13u : 0u, m_allColumns ? 8u : 0u, 9};
    widths = CAdvDynamicArray(4);
    for (uint32_t v : values) widths.AddUInt32(v);
}

void CMOXCLIAnnotate::UpdateColumnWidthsForEventData(CAdvDynamicArray& widths,
                                                     const CMOXAnnotationEventData* data) const {
    const CMOXEvent* event = data ? data->GetMOXEvent() : nullptr;
    if (!event) return;
    Widen(widths, kUser, event->GetUserName().GetLength());
    Widen(widths, kVersion, event->GetVersion().GetLength());
    if (m_allColumns) {
        Widen(widths, kTime, EventTime(event).size());
        Widen(widths, kEventType, EventKind(event).size());
    }
}

void CMOXCLIAnnotate::PopulateHeaderToOutput(CZQGrowString& out, const CAdvDynamicArray& widths) const {
    uint32_t rule = 0;
    for (uint32_t column = kUser; column <= kLine; ++column) {
        const uint32_t width = widths.GetUInt32At(column);
        if (width == 0) continue;
        AppendPadded(out, kHeaders[column], width);
        rule += width;
    }
    out.Append(kHeaders[kContent]);
    out.Append("\n");
    out.Append(Z(std::string(rule + 9, '-')));
    out.Append("\n");
}

void CMOXCLIAnnotate::PopulateLineToOutput(CZQGrowString& out, const CAdvDynamicArray& widths, unsigned& lineNumber,
                                           const CMOXAnnotationLine* line,
                                           const CMOXAnnotationEventData* data) const {
    const CMOXEvent* event = data ? data->GetMOXEvent() : nullptr;
    AppendPadded(out, event ? Std(event->GetUserName()) : std::string(), widths.GetUInt32At(kUser));
    if (m_allColumns) AppendPadded(out, event ? EventTime(event) : std::string(), widths.GetUInt32At(kTime));
    AppendPadded(out, event ? Std(event->GetVersion()) : std::string(), widths.GetUInt32At(kVersion));
    if (m_allColumns) {
        AppendPadded(out, event ? EventKind(event) : std::string(), widths.GetUInt32At(kEventType));
        const int32_t change = line ? line->m_changeType : 0;
        AppendPadded(out, change == CMOXAnnotationLine::kChangeModify ? "Modify"
                          : change == CMOXAnnotationLine::kChangeAdd  ? "Add"
                                                                      : "",
                     widths.GetUInt32At(kChangeType));
        AppendPadded(out, std::to_string(lineNumber), widths.GetUInt32At(kLine));
    }
    if (line) out.Append(line->m_content);
    out.Append("\n");
}

void CMOXCLIAnnotate::BuildAnnotationOutput(CMOXAnnotationLineList* lines, CMOXAnnotationEventDataList* events) {
    CAdvDynamicArray widths(4);
    InitializeColumnWidthsForHeader(widths);
    for (uint32_t i = 1; events && i <= events->GetCount(); ++i)
        UpdateColumnWidthsForEventData(widths, events->FetchAnnotationEventDataAt(i));
    m_helpOut.Empty(0);
    PopulateHeaderToOutput(m_helpOut, widths);
    for (uint32_t j = 1; lines && j <= lines->GetCount(); ++j) {
        const CMOXAnnotationLine* line = lines->FetchAnnotationLineAt(j);
        if (!line) continue;
        // The event of the line's version; a version that no event names
        // shows blank columns.
        const CMOXAnnotationEventData* match = nullptr;
        for (uint32_t k = 1; line->m_version != 0 && events && k <= events->GetCount(); ++k) {
            const CMOXAnnotationEventData* data = events->FetchAnnotationEventDataAt(k);
            const CMOXEvent* event = data ? data->GetMOXEvent() : nullptr;
            if (event && ToU32(event->GetVersion()) == line->m_version) {
                match = data;
                break;
            }
        }
        unsigned number = j;
        PopulateLineToOutput(m_helpOut, widths, number, line, match);
    }
}
