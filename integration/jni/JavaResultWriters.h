// The writers that turn the integration's results into the Java objects the
// natives answer with: the file-status result (one status object per file,
// the status words combined from the status class's constants), the get
// options, history events and annotate blocks. Each member, method or
// constant the Java side lacks makes only its own step fail (printed and
// cleared by the helpers of JNIHelpers.h); the writer goes on.
#pragma once

#include <jni.h>

#include <cstdint>
#include <optional>
#include <vector>

class CMOXAnnotationEventDataList;
class CMOXAnnotationLineList;

class CMOXClientDoc;
class CMOXEvent;
class CMOXEventList;
class CMOXStateList;
class CRepositoryFile;
class CZazoCheckinOptions;
class CZQString;
class CZQStringList;

namespace tmoxjni {

// The status bits of the source-control status interface in a status word.
namespace SccBits {
constexpr std::uint64_t kControlled = 0x0001;
constexpr std::uint64_t kCheckedOut = 0x0002;
constexpr std::uint64_t kCheckedOutOther = 0x0004;
constexpr std::uint64_t kCheckedOutExclusive = 0x0008;
constexpr std::uint64_t kCheckedOutMulti = 0x0010;
constexpr std::uint64_t kOld = 0x0020;
constexpr std::uint64_t kDeleted = 0x0040;
constexpr std::uint64_t kShared = 0x0200;
constexpr std::uint64_t kModified = 0x0800;
constexpr std::uint64_t kCheckedOutByUser = 0x1000;
constexpr std::uint64_t kEclipseUnknown = 0x4000;
}  // namespace SccBits

// The twelve status constants of a status class, 0 for each it lacks.
struct SccStatusConstants {
    int notControlled = 0, controlled = 0, modified = 0, old = 0, checkedOut = 0, checkedOutMulti = 0,
        checkedOutByUser = 0, checkedOutExclusive = 0, shared = 0, deletedFromMOX = 0, missing = 0,
        eclipseUnknown = 0;
    static SccStatusConstants Read(JNIEnv* env, const char* statusClass);
};

// The status value of one word; localReadable tells whether the local file
// can be read (a modified file that cannot is missing).
int CombinedStatus(std::uint64_t word, bool localReadable, const SccStatusConstants& constants);

// The file-status result: initializeResult with the number of files, then
// element i of m_afilestatus the status object of file i (setFilename with
// every "\" of the entry made "/", which changes the list entry too, and
// setStatus). Nothing without words or a result object.
void jniZazoPopulateFileStatusResult(JNIEnv* env, jstring statusClass, jobject result, CZQStringList& files,
                                     const std::int64_t* words);

// The fileStatus of jniZazoGetProjectWorkingDirectory: control state 0 not
// controlled, 1 controlled, else unknown (ITMOXFileStatus's constants, 0
// when missing).
int WorkingDirectoryFileStatus(JNIEnv* env, int controlState);

// initializeGetEnums, the two name arrays, setGetOptions.
void WriteGetOptions(JNIEnv* env, jobject result, bool forceFetch, bool makeWritable,
                     const CZQStringList& fileDateNames, int fileDate, const CZQStringList& writableOperationNames,
                     int writableOperation);

// The file type and keyword-expansion texts of the properties object
// (empty for a type or option without one).
const char* FileTypeText(int fileType);
const char* KeywordExpansionText(int option);

// The properties object of a repository file record, stored in the result's
// m_properties: branch, repository and local path as given, the record's
// size, type, keyword expansion, latest version, times (local short date and
// time with seconds), workflow state name (looked up in states, "<unknown>"
// without them or the state), and, only when the record has them, its
// shares and one check-out object per check-out.
void WriteFileProperties(JNIEnv* env, jobject result, const CRepositoryFile& file, const CZQString& branch,
                         const CZQString& repository, const CZQString& localPath, const CMOXStateList* states);

// The advanced check-in members of jniZazoShowAdvancedCheckin's result from
// the check-in options, in the order of the options text; the changelist
// and the state change only when the options use them. localFileHandler: 2
// keep checked out, 1 get after the check-in, 4 remove the local copy, else
// 3 (leave it as is; also options without check-in event options).
void WriteAdvancedCheckinMembers(JNIEnv* env, jobject result, const CZazoCheckinOptions& options);

// One history event object added through the result's addHistoryEvent: with
// its index (revision history; the tracker-term codes of the action names of
// types 9, 33 and 34 replaced through doc, the built-in names without one),
// or with its version text (annotate). True when the call was made and no
// exception followed.
bool WriteEventOutToRevisionInfo(JNIEnv* env, jobject result, jclass resultClass, int index,
                                 const CMOXEvent& event, CMOXClientDoc* doc);
bool WriteEventOutForAnnotateResult(JNIEnv* env, jobject result, jclass resultClass, const CMOXEvent& event);
// A revision history result: initializeResult with the number of events,
// setLocalVersion, then each event at its own position in the list (from
// 0). An event the list cannot return is skipped, and its position is not
// given to the next one.
void WriteRevisionHistoryResult(JNIEnv* env, jobject result, const CMOXEventList& events,
                                const CZQString& localVersion, CMOXClientDoc* doc);

struct AnnotateBlock {
    int revision;
    int startLine;  // from 0
    int endLine;    // one past the block's last line
    bool operator==(const AnnotateBlock& o) const {
        return revision == o.revision && startLine == o.startLine && endLine == o.endLine;
    }
};
// Consecutive lines of one revision form a block. A line the list cannot
// return (nullopt) belongs to no block: it ends the block before it, and the
// next line starts a new one.
std::vector<AnnotateBlock> AnnotateBlocks(const std::vector<std::optional<int>>& lineRevisions);
bool WriteAnnotateBlockForAnnotateResult(JNIEnv* env, jobject result, jclass resultClass,
                                         const AnnotateBlock& block);
// The annotate result: the event of each datum that has one, then the blocks
// of the lines.
void WriteAnnotateResult(JNIEnv* env, jobject result, const CMOXAnnotationLineList& lines,
                         const CMOXAnnotationEventDataList& events);

}  // namespace tmoxjni
