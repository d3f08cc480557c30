// Handlers for the difference report between two file versions (1682), the
// line-by-line annotation of a file (1741) and find in files (1827), all
// computed from the seeded file versions. Line differences come from a plain
// longest-common-subsequence table (the files of a test peer are small).
//
// Users of seeded versions: the "author PATH VERSION USER COMMENT" lines of
// the file named by TMOX_DEVSERVER_HISTORY (the history handlers' format).
//
// A difference text longer than 1024 bytes travels as a transferred file,
// a shorter one in the reply's text field.
#include <fnmatch.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "records/CMOXAnnotationLine.h"
#include "records/CMOXAnnotationParameters.h"
#include "records/CMOXEvent.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXFindInFilesFileMatch.h"
#include "records/CMOXFindInFilesUnprocessedMatch.h"
#include "devserver/DevLabels.h"
#include "devserver/DevRepository.h"
#include "devserver/DevServer.h"
#include "foundation/datetime/CVRDateTime.h"
#include "devserver/DevText.h"
#include "foundation/text/ZQRegex.h"
#include "protocol/CMOXRequestFindInFiles.h"
#include "protocol/CMOXRequestGetAnnotation.h"
#include "protocol/CMOXRequestGetFileVersionDiff.h"
#include "records/MOXCmdStatus.h"

namespace {

// The length is passed along, so a zero byte inside the text does not cut it short.
std::string Text(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }
CZQString Str(const std::string& s) {
    CZQString out;
    out.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(s.data()), static_cast<unsigned>(s.size()));
    return out;
}

// ---------------------------------------------------------------- files

struct FileRef {
    // Both pointers point into the repository model and are not owned. Both are null when no file
    // was found.
    const DevRepo* repo = nullptr;
    const DevFile* file = nullptr;
};

// The file at a full path (the longest repository prefix holds it).
FileRef Locate(const std::string& fullPath) {
    DevRepository& model = DevRepository::Instance();
    // For "/m/a/b.txt" this tries repository "/m/a" with "b.txt", then "/m" with "a/b.txt".
    // Stopping at slash 0 also keeps slash - 1 from wrapping around.
    for (size_t slash = fullPath.rfind('/'); slash != std::string::npos && slash > 0;
         slash = fullPath.rfind('/', slash - 1)) {
        const std::vector<const DevRepo*> repos = model.Repos(fullPath.substr(0, slash), false);
        if (repos.empty()) continue;
        const DevFile* f = repos.front()->Find(fullPath.substr(slash + 1));
        // The first repository that exists decides. If the file is missing there, the search ends
        // instead of trying a shorter prefix.
        if (!f || f->versions.empty()) return {};
        return {repos.front(), f};
    }
    return {};
}

// Cuts at line feeds and leaves them out; a carriage return stays part of its line. "a\nb" and
// "a\nb\n" both give two lines, and an empty text gives none.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// ---------------------------------------------------------------- line differences

enum class Op { kSame, kDelete, kInsert };
// The index of the side an edit doesn't use is filled in too: it is the position reached there.
// DifferenceReport needs it to place a hunk that begins with an insertion or a deletion.
struct Edit {
    Op op;
    size_t a;  // index into the old lines (kSame, kDelete)
    size_t b;  // index into the new lines (kSame, kInsert)
};

// The edit script between two sequences of comparison keys.
std::vector<Edit> Diff(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    const size_t n = a.size(), m = b.size();
    // lcs[i][j] is the length of the longest common subsequence of a from i on and b from j on.
    // The extra row and column stay 0 and stand for the exhausted sides. Memory and time grow with
    // n times m: two texts of 1000 lines need about a million cells.
    std::vector<std::vector<uint32_t>> lcs(n + 1, std::vector<uint32_t>(m + 1, 0));
    // Filled from the end backwards, since a cell needs its right, lower and diagonal neighbours.
    // That lets the walk below go forward and emit the edits in order.
    for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;)
            lcs[i][j] = a[i] == b[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    std::vector<Edit> edits;
    size_t i = 0, j = 0;
    while (i < n || j < m) {
        // Example: old {x, y}, new {x, z, y}. x is the same. At y against z, dropping y leaves a
        // common length of 0 and skipping z leaves 1, so z is inserted and y then matches. On a
        // tie the deletion wins. The test for j == m comes first because column m + 1 does not
        // exist.
        if (i < n && j < m && a[i] == b[j]) {
            edits.push_back({Op::kSame, i++, j++});
        } else if (i < n && (j == m || lcs[i + 1][j] >= lcs[i][j + 1])) {
            // Deletions come before insertions, as diff writes them.
            edits.push_back({Op::kDelete, i++, j});
        } else {
            edits.push_back({Op::kInsert, i, j++});
        }
    }
    return edits;
}

// Decides which lines count as equal. The keys are used for comparing alone; the report prints the
// lines as they are in the files.
struct Compare {
    bool ignoreCase = false, ignoreAllSpace = false, ignoreSpaceAmount = false, ignoreBlank = false;
    // With ignoreSpaceAmount a run of blanks becomes one space, written only when a further
    // character follows. So "a \t b  " gives "a b", the trailing run vanishes, and a leading run
    // remains as one space. When ignoreAllSpace is set as well, it wins.
    std::string Key(const std::string& line) const {
        std::string out;
        bool inSpace = false;
        for (char c : line) {
            const bool space = c == ' ' || c == '\t' || c == '\r';
            if (space) {
                if (ignoreAllSpace) continue;
                if (ignoreSpaceAmount) {
                    inSpace = true;
                    continue;
                }
            } else if (inSpace) {
                out += ' ';
                inSpace = false;
            }
            out += ignoreCase ? static_cast<char>(std::tolower(static_cast<unsigned char>(c))) : c;
        }
        return out;
    }
};

// An empty line counts as blank too, because all_of is true for an empty range.
bool IsBlank(const std::string& line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

// Takes a start counted from 0. Start 4 gives "5" for one line, "5,3" for three lines and "4,0"
// for none.
std::string Range(size_t start, size_t count) {
    // Lines are numbered from 1; an empty range names the line before it.
    if (count == 1) return std::to_string(start + 1);
    return std::to_string(count == 0 ? start : start + 1) + "," + std::to_string(count);
}

// The report of the differences between two texts; empty when they match.
std::string DifferenceReport(const std::string& path, const std::string& v1, const std::string& v2,
                             const std::string& oldText, const std::string& newText, const Compare& how,
                             int32_t context, bool unified) {
    // The keys keep the order and number of the lines, so the indices in the edits fit both the
    // keys and the original lines.
    const std::vector<std::string> a = SplitLines(oldText), b = SplitLines(newText);
    std::vector<std::string> ka, kb;
    for (const auto& l : a) ka.push_back(how.Key(l));
    for (const auto& l : b) kb.push_back(how.Key(l));
    std::vector<Edit> edits = Diff(ka, kb);
    // A change that touches only blank lines counts as none.
    std::vector<bool> changed(edits.size(), false);
    bool any = false;
    for (size_t k = 0; k < edits.size(); ++k) {
        const Edit& e = edits[k];
        if (e.op == Op::kSame) continue;
        const std::string& line = e.op == Op::kDelete ? a[e.a] : b[e.b];
        // The edit is left unmarked but stays in the script. It starts no hunk, yet is still
        // printed as a deletion or insertion when it falls inside one.
        if (how.ignoreBlank && IsBlank(line)) continue;
        changed[k] = true;
        any = true;
    }
    if (!any) return std::string();
    // A negative context counts as none.
    const size_t ctx = context < 0 ? 0 : static_cast<size_t>(context);
    std::ostringstream out;
    if (unified) {
        out << "--- " << path << "\tversion " << v1 << "\n+++ " << path << "\tversion " << v2 << "\n";
    } else {
        out << "*** " << path << "\tversion " << v1 << "\n--- " << path << "\tversion " << v2 << "\n";
    }
    size_t k = 0;
    while (k < edits.size()) {
        while (k < edits.size() && !changed[k]) ++k;
        if (k >= edits.size()) break;
        // The hunk: from ctx edits before the change to ctx after its last
        // change, joining changes closer than twice the context.
        size_t begin = k >= ctx ? k - ctx : 0;
        size_t end = k;
        // Here end is the last change found so far. With a context of 3, changes at edits 10 and
        // 17 share a hunk. With changes at 10 and 18 the search stops at 17; the first hunk ends
        // before edit 14 and the second begins at 15, so hunks don't overlap.
        for (size_t probe = k; probe < edits.size(); ++probe) {
            if (changed[probe]) end = probe;
            else if (probe - end > 2 * ctx) break;
        }
        // From here on, end is one past the last edit of the hunk, cut off at the end of the
        // script.
        end = std::min(edits.size(), end + ctx + 1);
        size_t aStart = edits[begin].a, bStart = edits[begin].b, aCount = 0, bCount = 0;
        for (size_t x = begin; x < end; ++x) {
            // An unchanged line counts on both sides, so it raises both counters.
            if (edits[x].op != Op::kInsert) ++aCount;
            if (edits[x].op != Op::kDelete) ++bCount;
        }
        if (unified) {
            out << "@@ -" << Range(aStart, aCount) << " +" << Range(bStart, bCount) << " @@\n";
            for (size_t x = begin; x < end; ++x) {
                const Edit& e = edits[x];
                // A line that is equal by its key may still differ in case or spacing; the unified
                // form shows the old text. The context form below shows each side's own text.
                if (e.op == Op::kSame) out << " " << a[e.a] << "\n";
                else if (e.op == Op::kDelete) out << "-" << a[e.a] << "\n";
                else out << "+" << b[e.b] << "\n";
            }
        } else {
            out << "***************\n*** " << Range(aStart, aCount) << " ****\n";
            for (size_t x = begin; x < end; ++x)
                if (edits[x].op != Op::kInsert)
                    out << (edits[x].op == Op::kSame ? "  " : "- ") << a[edits[x].a] << "\n";
            out << "--- " << Range(bStart, bCount) << " ----\n";
            for (size_t x = begin; x < end; ++x)
                if (edits[x].op != Op::kDelete)
                    out << (edits[x].op == Op::kSame ? "  " : "+ ") << b[edits[x].b] << "\n";
        }
        // The search for the next change resumes behind this hunk, so no edit is printed twice.
        k = end;
    }
    std::string text = out.str();
    // The report is returned without a final line feed.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// Looks up both versions, compares their contents and sends the report as text or as an attached
// file. Versions that match under the chosen options are not an error: the report is empty.
void HandleFileVersionDiff(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGetFileVersionDiff*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed difference request.");
    const std::string path = Text(ask->m_filePath);
    DevFile file1, file2;
    DevFileVersion first, second;
    DevRepository& model = DevRepository::Instance();
    // Without a second file name, two versions of the same file are compared.
    const std::string otherPath = ask->m_secondFile.IsEmpty() ? path : Text(ask->m_secondFile);
    // Each version is looked for in its branch's own content first.
    if (!model.FindBranchVersion(Text(ask->m_firstBranch), path, Text(ask->m_firstVersion), file1, first))
        return (void)c.ReplyError(request, kCmdStatusRecordNotFound,
                                  "Version " + Text(ask->m_firstVersion) + " of " + path + " not found.");
    if (!model.FindBranchVersion(Text(ask->m_secondBranch), otherPath, Text(ask->m_secondVersion), file2, second))
        return (void)c.ReplyError(
            request, kCmdStatusRecordNotFound,
            "Version " + Text(ask->m_secondVersion) + " of " + otherPath + " not found.");
    if (file1.type == 3 || file2.type == 3)
        return (void)c.ReplyError(request, kCmdStatusGeneralError, "Cannot compare binary files.");
    // The four options arrive as numbers; a value other than 0 turns one on. They affect which
    // lines count as changed, not how lines are printed.
    Compare how;
    how.ignoreCase = ask->m_ignoreCase != 0;
    how.ignoreAllSpace = ask->m_ignoreWhitespace != 0;
    how.ignoreSpaceAmount = ask->m_ignoreWhitespaceAmount != 0;
    how.ignoreBlank = ask->m_ignoreBlankLines != 0;
    std::string report = DifferenceReport(path, first.version, second.version, *first.bytes, *second.bytes, how,
                                          ask->m_contextLines, ask->m_unified != 0);
    // Done before the size is tested, so the limit applies to the converted report and not to the
    // text as it was built.
    report = DevRepository::SendForm(report, 2, ask->m_eolFormat);
    CMOXRequestGetFileVersionDiffResp response;
    response.PrepareFor(request);
    // Exactly 1024 bytes still fit the text field; from 1025 on the report is attached as a file.
    if (report.size() > 1024) {
        if (!DevRepository::AttachContents(response, report))
            return (void)c.ReplyError(request, kCmdStatusGeneralError, "Cannot write a temporary file.");
        response.ValidateRequestDetails();
    } else {
        response.m_differenceText = Str(report);
    }
    c.Reply(request, response);
}

// ---------------------------------------------------------------- annotation

struct Author {
    std::string path, version, user;
};

// Reads the file once per process, at the first call, so later changes to it or to the variable
// have no effect. Without the variable the list stays empty. call_once lets several connections
// ask at the same time.
const std::vector<Author>& Authors() {
    static std::once_flag once;
    static std::vector<Author> authors;
    std::call_once(once, [] {
        const char* file = std::getenv("TMOX_DEVSERVER_HISTORY");
        if (!file) return;
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string kind;
            Author a;
            // The words are split at white space, so a path or user name with a space has to
            // arrive escaped. A line with fewer words is skipped, and the comment at the end is
            // not read.
            if (words >> kind && kind == "author" && words >> a.path >> a.version >> a.user) {
                // Folded once here; AuthorOf folds the path it looks for, so the two compare
                // ignoring case.
                a.path = DevRepository::Fold(DevUnescape(a.path));
                a.user = DevUnescape(a.user);
                authors.push_back(a);
            }
        }
    });
    return authors;
}

// The user stored with the version comes first, and the seeded list is the fallback. The first
// entry that fits path and version wins; without one the name is empty.
std::string AuthorOf(const std::string& fullPath, const DevFileVersion& v) {
    if (!v.user.empty()) return v.user;
    const std::string folded = DevRepository::Fold(fullPath);
    for (const Author& a : Authors())
        if (a.path == folded && a.version == v.version) return a.user;
    return std::string();
}

// The event of a version, under the number the annotation gives it.
CMOXEvent* VersionEvent(const std::string& fullPath, const DevFileVersion& v, uint32_t number) {
    // The first version on the line gets event type 1 and later ones type 4. The result can be
    // null, and otherwise is a new object handed to the caller.
    CMOXEvent* event = CMOXEvent::ConstructEventOfType(number == 1 ? 1 : 4);
    if (!event) return nullptr;
    // This is the position on the branch's line, not the stored version text. HandleAnnotation
    // reads it back as a number to find the version again.
    event->SetVersion(Str(std::to_string(number)));
    event->SetUserName(Str(AuthorOf(fullPath, v)));
    CVRDateTime when;
    when.SetDateTimeFromSeconds(static_cast<long>(v.checkin));
    event->SetTimestamp(when);
    return event;
}

// The versions of the file a branch sees, oldest first: a mainline's own;
// a branch's, those of its parent up to the one its own line follows, then
// its own (none of its own: its parent's).
std::vector<DevFileVersion> VersionsSeenBy(const std::string& branch, const std::string& fullPath,
                                           const DevFile* mainlineFile, int depth = 0) {
    DevRepository& model = DevRepository::Instance();
    const std::string parent = model.BranchParentOf(branch);
    // A branch without a parent is treated as the mainline. The depth limit ends the recursion
    // even if the parents should form a loop. A file that is not on the mainline gives an empty
    // list here.
    if (parent.empty() || depth > 64) {
        std::vector<DevFileVersion> versions;
        if (mainlineFile)
            for (size_t i = 0; i < mainlineFile->versions.size(); ++i)
                versions.push_back(mainlineFile->versions[i]);
        return versions;
    }
    const std::vector<DevFileVersion> own = model.BranchOwnVersions(branch, fullPath);
    std::vector<DevFileVersion> seen = VersionsSeenBy(parent, fullPath, mainlineFile, depth + 1);
    if (own.empty()) return seen;
    // The parent's versions made before the branch's own line began (record
    // ids only grow; a line that keeps the parent's version starts with it).
    std::vector<DevFileVersion> versions;
    // Example: the parent has record ids 10, 20 and 30, and the branch's own versions have 25 and
    // 40. The branch then sees 10, 20, 25 and 40; the parent's 30 was made after the branch went
    // its own way.
    for (const DevFileVersion& v : seen)
        if (v.recordId < own.front().recordId) versions.push_back(v);
    versions.insert(versions.end(), own.begin(), own.end());
    return versions;
}

// The number of the version a label end names among the versions (0 when
// the data is not a label); false when the label is not on the file there.
bool LabelVersion(const std::string& branch, const std::string& fullPath,
                  const std::vector<DevFileVersion>& versions, const CMOXAnnotationParameterData* data,
                  uint32_t& version) {
    // Data of another kind, or none, is no failure: the version stays 0 and the caller goes on.
    auto* label = dynamic_cast<const CMOXAnnotationParameterData_Label*>(data);
    version = 0;
    if (!label) return true;
    const std::string labelled = DevLabelledVersion(branch, fullPath, Text(label->m_label));
    // The result is the position on the branch's line, not the stored version. With versions "5",
    // "7" and "9" and the label on "7" it is 2. An empty label version leaves 0, which is reported
    // as not found.
    for (size_t i = 0; i < versions.size() && !labelled.empty(); ++i)
        if (versions[i].version == labelled) version = static_cast<uint32_t>(i + 1);
    return version != 0;
}

// Checks the file and branch, numbers the versions the branch sees, lets the parameters choose a
// range, then replays the versions up to the annotated one to learn where its lines come from.
void HandleAnnotation(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGetAnnotation*>(&request);
    if (!ask || !ask->GetParameters())
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed annotation request.");
    const std::string path = Text(ask->m_filePath);
    const std::string branch = Text(ask->m_branch);
    DevRepository& model = DevRepository::Instance();
    // The file as the branch asked for sees it: a branch of another mainline
    // (or none) is no branch of this file.
    const std::string mainline = model.MainlineOf(path);
    if (mainline.empty())
        return (void)c.ReplyError(request, kCmdStatusRecordNotFound, "File not found: " + path);
    if (!model.IsBranchOf(branch, mainline))
        return (void)c.ReplyError(request, kCmdStatusInvalidBranch, "Branch not found: " + branch);
    // Asked for only to learn whether the branch sees the file; the contents used below come from
    // the version list.
    DevFileVersion latest;
    if (!model.BranchView(branch, path, latest))
        return (void)c.ReplyError(request, kCmdStatusRecordNotFound, "File not found: " + path);
    const FileRef ref = Locate(path);
    // A file that Locate doesn't find, such as one present just on a branch, is taken as type 2
    // and so gets past the binary check.
    const int32_t type = ref.file ? ref.file->type : 2;
    if (type == 3)
        return (void)c.ReplyError(request, kCmdStatusGeneralError, "Binary files cannot be annotated.");
    // Numbered from 1 along the branch's line.
    const std::vector<DevFileVersion> versions = VersionsSeenBy(branch, path, ref.file);
    if (versions.empty())
        return (void)c.ReplyError(request, kCmdStatusRecordNotFound, "File not found: " + path);
    const CMOXAnnotationParameters& parameters = *ask->GetParameters();

    // Event number i + 1 belongs to versions[i]. The code after the filter depends on this link.
    CMOXEventList events;
    for (size_t i = 0; i < versions.size(); ++i)
        events.AddMOXEventToList(VersionEvent(path, versions[i], static_cast<uint32_t>(i + 1)), false);
    // These two bound the result: the replay stops after version annotated, and lines from
    // versions up to since are sent without a version.
    uint32_t since = 0, annotated = 0;
    if (!LabelVersion(branch, path, versions, parameters.GetStartingData(), since) ||
        !LabelVersion(branch, path, versions, parameters.GetAnnotatedData(), annotated))
        return (void)c.ReplyError(request, kCmdStatusGeneralError, "The label was not found on this file.");
    CZQString errorText;
    if (parameters.FilterMOXEventListByParameters(&events, nullptr, since, annotated, errorText) != 0)
        return (void)c.ReplyError(request, kCmdStatusGeneralError, Text(errorText));

    // Attribute every line of the annotated version to the version that last
    // changed it, walking the versions in order.
    struct Attributed {
        std::string text;
        uint32_t version;
        int32_t change;
    };
    // The lines of the version replayed last, with their origins. Example: version 1 is {a, b},
    // version 2 {a, c}, version 3 {a, c, d}. The result is a from 1, c from 2 as a modification
    // because b was deleted beside it, and d from 3 as an insertion.
    std::vector<Attributed> current;
    for (size_t i = 0; i < versions.size(); ++i) {
        const DevFileVersion& v = versions[i];
        const uint32_t number = static_cast<uint32_t>(i + 1);
        if (number > annotated) break;
        // The raw lines are compared, without the options of the difference report, so a change in
        // spacing alone gives the line a new version.
        const std::vector<std::string> next = SplitLines(*v.bytes);
        std::vector<std::string> before;
        for (const auto& a : current) before.push_back(a.text);
        std::vector<Attributed> result;
        const std::vector<Edit> edits = Diff(before, next);
        for (size_t k = 0; k < edits.size(); ++k) {
            const Edit& e = edits[k];
            if (e.op == Op::kSame) {
                // An unchanged line keeps its origin, which is how early versions survive the
                // whole walk. Deleted lines are not copied and drop out.
                result.push_back(current[e.a]);
            } else if (e.op == Op::kInsert) {
                // An inserted line next to a deleted one is a modification.
                const bool replaced = (k > 0 && edits[k - 1].op == Op::kDelete) ||
                                      (k + 1 < edits.size() && edits[k + 1].op == Op::kDelete);
                // Change 1 is an insertion and 2 a modification. Only a direct neighbour in the
                // script counts: when one line is replaced by three, the first is marked 2 and the
                // other two 1.
                result.push_back({next[e.b], number, current.empty() || !replaced ? 1 : 2});
            }
        }
        current = std::move(result);
    }
    auto* lines = new CMOXAnnotationLineList();
    for (const Attributed& a : current) {
        // Lines from versions up to the starting point carry no annotation.
        const bool shown = a.version > since;
        lines->AddAnnotationLineToList(new CMOXAnnotationLine(Str(a.text), shown ? a.version : 0,
                                                              shown ? a.change : 0));
    }
    auto* data = new CMOXAnnotationEventDataList();
    // Walks the events left after filtering and skips those up to since, so the event list covers
    // the same span as the annotated lines.
    for (uint32_t i = 1; i <= events.GetCount(); ++i) {
        const CMOXEvent* e = events.FetchMOXEventAt(i);
        if (!e || static_cast<uint32_t>(e->GetVersion().AtoI()) <= since) continue;
        const uint32_t number = static_cast<uint32_t>(e->GetVersion().AtoI());
        // The number was read back from text, so it is checked before it serves as an index. A new
        // event is built because those in the local list end with this function.
        if (number >= 1 && number <= versions.size())
            data->AddAnnotationEventDataToList(
                new CMOXAnnotationEventData(VersionEvent(path, versions[number - 1], number), true));
    }
    CMOXRequestGetAnnotationResp response;
    // The response takes over both lists. There is no return between their creation and this
    // point, so neither is leaked.
    response.m_lines.Adopt(lines);
    response.m_events.Adopt(data);
    c.Reply(request, response);
}

// ---------------------------------------------------------------- find in files

struct Found {
    // The file's archive id, by which a continued search finds the file again. The match beside it
    // is owned here until the reply takes it.
    uint32_t id = 0;
    std::unique_ptr<CMOXFindInFilesFileMatch> match;
};

// Works byte by byte and keeps the length, so an offset found in the lowered line also fits the
// original. The cast is needed because tolower is undefined for negative values.
std::string Lower(std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

// Compares what follows the last dot: "a.tar.gz" has the extension "gz", which both "GZ" and ".gz"
// in the list match. A name without a dot has an empty extension.
bool ExtensionIn(const CZQStringList& list, const std::string& name) {
    const size_t dot = name.rfind('.');
    const std::string ext = dot == std::string::npos ? std::string() : Lower(name.substr(dot + 1));
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        std::string entry = Lower(Text(*list.GetStringAt(i)));
        if (!entry.empty() && entry[0] == '.') entry.erase(0, 1);
        if (entry == ext) return true;
    }
    return false;
}

// A cloaked repository covers itself and what lies below it. The added slash keeps "/m/lib" from
// covering "/m/library".
bool Cloaked(const CZQStringList& cloaked, const std::string& repo) {
    const std::string folded = DevRepository::Fold(repo);
    for (uint32_t i = 1; i <= cloaked.GetCount(); ++i) {
        const std::string c = DevRepository::Fold(Text(*cloaked.GetStringAt(i)));
        if (folded == c || folded.compare(0, c.size() + 1, c + "/") == 0) return true;
    }
    return false;
}

// The UTF-16 length of the line's first bytes (the client counts ranges so).
uint32_t Utf16Units(const std::string& line, size_t bytes) {
    uint32_t units = 0;
    for (size_t i = 0; i < bytes && i < line.size(); ++i) {
        const unsigned char ch = static_cast<unsigned char>(line[i]);
        if ((ch & 0xC0) == 0x80) continue;
        units += ch >= 0xF0 ? 2 : 1;
    }
    return units;
}

// Runs the whole search for each request, a continued one included, then sorts the files and
// splits them into a page of full matches and a list of the rest. Nothing is remembered between
// requests; the client sends back what it has not received.
void HandleFindInFiles(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestFindInFiles*>(&request);
    if (!ask)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed find in files request.");
    const CMOXFindInFilesSearchOptions& o = ask->m_options;
    // Trailing slashes are cut off before the lookup, but a lone "/" is kept.
    std::string location = Text(o.m_repository);
    while (location.size() > 1 && location.back() == '/') location.pop_back();
    DevRepository& model = DevRepository::Instance();
    const std::vector<const DevRepo*> repos = model.Repos(location, o.m_recursive != 0);
    if (repos.empty())
        return (void)c.ReplyError(request, kCmdStatusInvalidRepository, "Repository not found: " + location);
    const std::string needle = Text(o.m_searchText);
    const bool icase = o.m_matchCase == 0;
    // Compiled once before the search; the two lambdas below share it for all lines.
    std::regex pattern;
    if (o.m_regularExpression) {
        // The standard library's regex compiler recurses per pattern
        // character: a huge pattern would overflow the stack.
        if (needle.size() > kDevMaxRegexLength)
            return (void)c.ReplyError(request, kCmdStatusInvalidParameter,
                                      "Regular expression too long (more than " +
                                          std::to_string(kDevMaxRegexLength) + " characters).");
        // The constructor throws on a malformed expression. Caught here, it becomes an error reply
        // to the client.
        try {
            pattern = std::regex(needle, icase ? std::regex::ECMAScript | std::regex::icase : std::regex::ECMAScript);
        } catch (const std::regex_error&) {
            return (void)c.ReplyError(request, kCmdStatusGeneralError,
                                      "Invalid regular expression: " + needle);
        }
    }
    // fnmatch has to match the whole line, so the stars let the phrase stand anywhere in it: "fo?"
    // becomes "*fo?*" and finds "a food".
    const std::string wildcard = "*" + needle + "*";
    // If both modes are set, the regular expression wins. An empty plain phrase is found in every
    // line.
    auto matches = [&](const std::string& line) {
        if (o.m_regularExpression) return std::regex_search(line, pattern);
        if (o.m_wildcards) return fnmatch(wildcard.c_str(), line.c_str(), icase ? FNM_CASEFOLD : 0) == 0;
        return icase ? Lower(line).find(Lower(needle)) != std::string::npos : line.find(needle) != std::string::npos;
    };
    // The matched byte ranges of a line: every occurrence of a plain phrase,
    // every match of an expression; none for wildcards (the whole line).
    auto ranges = [&](const std::string& line) {
        // Pairs of first byte and one past the last. A line that an expression matches with zero
        // length still counts as a hit but gets no range.
        std::vector<std::pair<size_t, size_t>> out;
        if (o.m_regularExpression) {
            for (auto it = std::sregex_iterator(line.begin(), line.end(), pattern); it != std::sregex_iterator();
                 ++it)
                if (it->length(0) > 0)
                    out.emplace_back(static_cast<size_t>(it->position(0)),
                                     static_cast<size_t>(it->position(0) + it->length(0)));
        } else if (!o.m_wildcards && !needle.empty()) {
            const std::string hay = icase ? Lower(line) : line;
            const std::string pin = icase ? Lower(needle) : needle;
            // The search goes on behind the last hit, so hits don't overlap: "aa" in "aaaa" gives
            // 0 to 2 and 2 to 4. The test for an empty phrase above is what keeps this loop
            // moving.
            for (size_t at = hay.find(pin); at != std::string::npos; at = hay.find(pin, at + pin.size()))
                out.emplace_back(at, at + pin.size());
        }
        return out;
    };
    std::vector<Found> found;
    for (const DevRepo* repo : repos) {
        // The first repository of the list is searched even if it is cloaked; the others are left
        // out unless the request asks for cloaked ones.
        if (repo->path != repos.front()->path && o.m_searchCloaked == 0 && Cloaked(o.m_cloakedRepositories, repo->path))
            continue;
        for (const DevFile& file : repo->files) {
            if (file.removed || file.type == 3 || file.type == 7 || file.versions.empty()) continue;
            // An empty list of included extensions lets every name through. The excluded list is
            // tested as well and wins when an extension is on both.
            if (o.m_includedExtensions.GetCount() && !ExtensionIn(o.m_includedExtensions, file.name)) continue;
            if (ExtensionIn(o.m_excludedExtensions, file.name)) continue;
            // Only the newest version of a file is searched.
            const DevFileVersion& v = file.versions.back();
            // Created at the first line that matches, so a null pointer after the loop means the
            // file has no hit.
            std::unique_ptr<CMOXFindInFilesFileMatch> match;
            const std::vector<std::string> lines = SplitLines(*v.bytes);
            for (size_t n = 0; n < lines.size(); ++n) {
                if (!matches(lines[n])) continue;
                if (!match) match.reset(new CMOXFindInFilesFileMatch());
                // Exactly 100 matching lines are kept without the flag. The 101st sets it and ends
                // the search of this file.
                if (match->GetMatchedLinesCount() >= 100) {
                    match->m_flags |= CMOXFindInFilesFileMatch::kTooManyLines;
                    break;
                }
                auto* line = new CMOXFindInFilesLineMatch();
                // Lines are numbered from 1 for the client.
                line->m_lineNumber = static_cast<uint32_t>(n + 1);
                line->m_text = Str(lines[n]);
                for (const auto& range : ranges(lines[n]))
                    line->AddOffset(Utf16Units(lines[n], range.first), Utf16Units(lines[n], range.second));
                match->AddFindInFilesLineMatch(line);
            }
            if (!match) continue;
            auto* item = new CMOXFileListObj();
            item->m_repositoryPath = Str(repo->path);
            item->m_name = Str(file.name);
            item->m_version = Str(v.version);
            item->m_fileType = static_cast<int16_t>(file.type);
            item->m_archiveID = file.archiveId;
            item->m_recordID = file.archiveId;
            item->m_versionRecordID = v.recordId;
            // A stand-in score: more matched lines, more relevant.
            match->m_relevance = static_cast<int32_t>(std::min<uint32_t>(100, 20 * match->GetMatchedLinesCount()));
            match->SetFileListObj(item);
            found.push_back({file.archiveId, std::move(match)});
        }
    }
    // A continued search answers the files the client handed back, in order.
    std::vector<Found*> order;
    // Files are picked by the ids the client sent, and an id the new search doesn't find is passed
    // over. The pointers refer to elements of found, so that vector must not grow from here on.
    if (ask->m_continue && ask->GetUnprocessedMatches()) {
        const CMOXFindInFilesUnprocessedMatchList& pending = *ask->GetUnprocessedMatches();
        for (uint32_t i = 1; i <= pending.GetCount(); ++i) {
            const CMOXFindInFilesUnprocessedMatch* p = pending.FetchMOXFindInFilesUnprocessedMatchAt(i);
            for (Found& f : found)
                if (p && f.id == p->m_branchFileId) order.push_back(&f);
        }
    } else {
        for (Found& f : found) order.push_back(&f);
    }
    // The request's sort columns (1 name, 2 repository, 3 relevance; 0 none),
    // the primary one first; the stable sort keeps the found order of ties.
    auto compare = [](const Found& a, const Found& b, int32_t column) -> int {
        const CMOXFileListObj* x = a.match->GetFileListObj();
        const CMOXFileListObj* y = b.match->GetFileListObj();
        switch (column) {
        case 1: return Lower(Text(x->m_name)).compare(Lower(Text(y->m_name)));
        case 2: return Lower(Text(x->m_repositoryPath)).compare(Lower(Text(y->m_repositoryPath)));
        // The second comparison yields 1 when a is more relevant and 0 on a tie, which completes
        // the usual -1, 0, 1 result.
        case 3: return a.match->m_relevance < b.match->m_relevance ? -1 : a.match->m_relevance > b.match->m_relevance;
        default: return 0;
        }
    };
    // The secondary column is looked at only when the primary one ties. A full tie gives false in
    // both directions, as the sort requires. With column 0 as primary, each pair ties and the
    // secondary column alone decides.
    std::stable_sort(order.begin(), order.end(), [&](const Found* a, const Found* b) {
        const int first = compare(*a, *b, ask->m_primarySort);
        if (first != 0) return ask->m_primaryAscending ? first < 0 : first > 0;
        const int second = compare(*a, *b, ask->m_secondarySort);
        return ask->m_secondaryAscending ? second < 0 : second > 0;
    });
    CMOXRequestFindInFilesResp response;
    auto* page = new CMOXFindInFilesFileMatchList();
    auto* rest = new CMOXFindInFilesUnprocessedMatchList();
    // With a search limit of 2 and five files, two go out as full matches and three as an id with
    // its relevance. Sent back in a continued request, those three are the whole of the next
    // order.
    for (size_t i = 0; i < order.size(); ++i) {
        if (i < o.GetSearchLimit()) {
            // The page takes over the match. Matches that don't make the page stay with found and
            // are freed when the handler ends.
            page->AddMOXFindInFilesFileMatch(order[i]->match.release());
            continue;
        }
        auto* p = new CMOXFindInFilesUnprocessedMatch();
        p->m_branchFileId = order[i]->id;
        p->m_relevance = order[i]->match->m_relevance;
        rest->AddMOXFindInFilesUnprocessedMatch(p);
    }
    // Taken from the list before the response adopts it. A value of 1 tells the client that a
    // continued search has more to bring.
    response.m_more = rest->GetCount() > 0 ? 1 : 0;
    response.m_matches.Adopt(page);
    response.m_unprocessed.Adopt(rest);
    c.Reply(request, response);
}

void RegisterDiffHandlers(DevServer& server) {
    server.Register(CMOXRequestGetFileVersionDiff::kType, true, HandleFileVersionDiff);
    server.Register(CMOXRequestGetAnnotation::kType, true, HandleAnnotation);
    server.Register(CMOXRequestFindInFiles::kType, true, HandleFindInFiles);
}

}  // namespace

DEV_REGISTER_HANDLERS(RegisterDiffHandlers);
