/*
 * Fetches two versions of a file into temporary files, obtains the difference blocks between them,
 * and lays the text out in one combined view, two split views or one plain view. Data runs one
 * way: fetch, conversion to UTF-8 where needed, block list, aligned text, then lists of 0-based
 * row numbers telling the view what to mark. The text builders and the row-marking loops walk the
 * same blocks separately and must agree on how many rows a block takes, so a change to one needs
 * the matching change in the other. Block offsets count from 1 in the old file; running sums turn
 * them into new-file lines or view rows.
 */
#include "gui/panes/differences/CMOXClientDifferencesUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBlock>
#include <QVector>

#include <algorithm>

#include "comms/CMOXComms.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXCodeReview.h"
#include "records/CMOXContentDifference.h"
#include "records/CMOXDifferencesUtils.h"
#include "records/MOX_Constants.h"
#include "foundation/records/CAdvDynamicArray.h"

CMOXDifferencesTextView::CMOXDifferencesTextView(QWidget* parent) : CVRQDifferencesTextEdit(parent) {
    setReadOnly(true);
    // Without wrapping a line of text takes one row on screen, which keeps the padded split texts
    // level with each other.
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // This has to follow setReadOnly, which sets the interaction flags itself and would drop
    // selection by keyboard.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

CMOXDifferencesTextView::~CMOXDifferencesTextView() = default;

// The view becomes the owner, and the highlighter held before is destroyed. The argument must
// therefore belong to nobody else and must not be the one already held.
void CMOXDifferencesTextView::SetHighlighter(CMOXSyntaxHighlighter* highlighter) {
    m_highlighter.reset(highlighter);
    if (m_highlighter) m_highlighter->PerformHighlighting(document());
}

// Empties the row lists together with the text, because row numbers mean nothing once the text
// they point into is gone. The find marks and their count are left to SetFindInFileText.
void CMOXDifferencesTextView::ClearDifferences() {
    for (QList<quint32>* list : {&AddedLines, &FillerLinesForRemoved, &RemovedLines, &FillerLinesForAdded,
                                 &InlineRemovedLines, &ChangedLines, &InlineRemovedLinesOutsideAttention,
                                 &FillerLinesOutsideAttention})
        list->clear();
    QPlainTextEdit::setPlainText(QString());
}

// Collects the matches first and hands them over in one go through ShowSelections, so a derived
// view can merge them with its own marks. With an empty text the loop is skipped, and the empty
// list that results removes the old marks and sets the count to 0.
void CMOXDifferencesTextView::SetFindInFileText(const QString& text, bool moveCursor) {
    QList<QTextEdit::ExtraSelection> marks;
    QTextCursor first;
    if (!text.isEmpty() && document()) {
        QTextCharFormat format;
        format.setBackground(QBrush(Qt::yellow, Qt::SolidPattern));
        QTextCursor at = document()->find(text, 0);
        while (!at.isNull()) {
            if (first.isNull()) first = at;
            QTextEdit::ExtraSelection mark;
            mark.cursor = at;
            mark.format = format;
            marks.append(mark);
            // A match of no width would be found again at the same place for ever.
            if (at.selectionEnd() == at.selectionStart()) break;
            // The search resumes at the end of the previous match, so matches do not overlap: "aa"
            // in "aaaa" counts 2, not 3.
            at = document()->find(text, at);
        }
    }
    m_findMatches = marks.size();
    m_findSelections = marks;
    ShowSelections();
    if (moveCursor && !first.isNull()) {
        // The cursor takes the match as its selection, so a later search for a change starts from
        // this match.
        setTextCursor(first);
        ensureCursorVisible();
    }
}

namespace {

const char kFileError[] = "Error getting file: ";
const char kDifferencesError[] = "Error getting differences: ";
const char kUnableToOpen[] = "Error getting differences: Unable to open file.";
const char kTooLarge[] = "File too large. Unable to view with internal viewer.";

void ClearLists(CVRQDifferencesTextEdit* view) {
    if (!view) return;
    for (QList<quint32>* list : {&view->AddedLines, &view->FillerLinesForRemoved, &view->RemovedLines,
                                 &view->FillerLinesForAdded, &view->InlineRemovedLines, &view->ChangedLines,
                                 &view->InlineRemovedLinesOutsideAttention, &view->FillerLinesOutsideAttention})
        list->clear();
}

void ClearView(CVRQDifferencesTextEdit* view) {
    if (!view) return;
    ClearLists(view);
    // The qualified call goes straight to the Qt base class, past any setPlainText that the view's
    // own class may declare.
    view->QPlainTextEdit::setPlainText(QString());
}

void InvalidParameter(QWidget* parent, const char* prefix) {
    MOXShowStatusFailure(parent, CZQString(prefix), CMOXResult::Of(kCmdStatusInvalidParameter));
}

// A fetched version whose temporary file is removed when this goes.
class FetchedVersion {
public:
    FetchedVersion() = default;
    // Copying is barred because two holders of one path would both remove the file, the first of
    // them while the other may still need it.
    FetchedVersion(const FetchedVersion&) = delete;
    FetchedVersion& operator=(const FetchedVersion&) = delete;
    ~FetchedVersion() {
        if (!m_fetched.path.IsEmpty()) CZQFile(m_fetched.path).Remove();
    }
    // Gives the fetch a place to write its result; whatever path ends up here is removed by the
    // destructor.
    MOXFetchedVersion& Fetched() { return m_fetched; }
    const CZQString& Path() const { return m_fetched.path; }
    const CZQString& Version() const { return m_fetched.version; }

private:
    MOXFetchedVersion m_fetched;
};

// A file's lines as the layouts read them: text mode (CR LF becomes LF),
// each line whole with its LF, decoded as UTF-8 up to its first NUL.
bool ReadLines(const CZQString& path, QVector<QString>& lines) {
    lines.clear();
    QFile file(ToQString(path));
    // Lines are counted by their LF, so "a\nb\n" and "a\nb" both give two lines and a final LF
    // adds no empty third one.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        // A blank line still carries its LF, so an empty result before the end of the file means
        // that reading failed.
        if (line.isEmpty() && !file.atEnd()) return false;
        const int nul = line.indexOf('\0');
        // The cut takes the line's LF with it, so a line without an LF can turn up anywhere in the
        // list, not just at the end.
        if (nul >= 0) line.truncate(nul);
        lines.push_back(QString::fromUtf8(line));
    }
    return true;
}

// Stops at the first file that fails and shows one message for either, so a caller only has to
// return false.
bool ReadBoth(QWidget* parent, const CZQString& oldPath, const CZQString& newPath, QVector<QString>& oldLines,
              QVector<QString>& newLines) {
    if (!ReadLines(oldPath, oldLines) || !ReadLines(newPath, newLines)) {
        VRMessageBox(CZQString(kUnableToOpen), parent, QMessageBox::NoIcon);
        return false;
    }
    return true;
}

// Reads lines in order; past the end an empty line.
class LineReader {
public:
    explicit LineReader(const QVector<QString>& lines) : m_lines(lines) {}
    // Running past the end is harmless and does not move the position, but it cannot be told from
    // a line that decoded to nothing; HasMore tells them apart.
    QString Next() { return m_next < m_lines.size() ? m_lines.at(m_next++) : QString(); }
    bool HasMore() const { return m_next < m_lines.size(); }

private:
    // Held by reference, so the vector must outlive the reader and stay unchanged while it is in
    // use.
    const QVector<QString>& m_lines;
    int m_next = 0;
};

// An empty text counts as not ending in LF; callers that must not start a text with a line break
// test for emptiness themselves.
bool EndsWithLF(const QString& text) { return text.endsWith(QLatin1Char('\n')); }

// Appends consecutive 0-based rows: first 3 and count 2 give 3 and 4. A count of zero or less
// appends nothing, so callers need no test for empty ranges.
void AppendRange(QList<quint32>& list, qint64 first, qint64 count) {
    for (qint64 k = 0; k < count; ++k) list.append(static_cast<quint32>(first + k));
}

// Both files as UTF-8 where they carry a UTF-16 mark.
bool ConvertMarked(const CZQString& oldPath, const CZQString& newPath) {
    return CMOXDifferencesUtils::ConvertUTF16FileToUTF8(oldPath) >= 0 &&
           CMOXDifferencesUtils::ConvertUTF16FileToUTF8(newPath) >= 0;
}

// QFileInfo reports 0 for a file that does not exist, so a missing file passes a size limit and
// has to be caught when it is opened.
qint64 FileSize(const CZQString& path) { return QFileInfo(ToQString(path)).size(); }

// Each given view that can hold one gets the factory's highlighter.
void SetHighlighters(CMOXClientDoc* doc, const CZQString& path, qint64 size, int highlight,
                     std::initializer_list<CVRQDifferencesTextEdit*> views) {
    for (CVRQDifferencesTextEdit* view : views) {
        // The cast gives null both for a null view and for a view of another class, and such
        // entries are passed over.
        auto* own = qobject_cast<CMOXDifferencesTextView*>(view);
        // The factory is asked once per view because each view owns and destroys its highlighter,
        // so one object cannot serve two. A null answer removes the highlighter the view had.
        if (own) own->SetHighlighter(CMOXClientDifferencesUtils::HighlighterFor(doc, path, size, highlight));
    }
}

// The layout the given views choose, over two local files.
bool FillByLayout(QWidget* parent, const CZQString& oldPath, const CZQString& newPath,
                  CMOXContentDifferenceList* list, CVRQDifferencesTextEdit* combined,
                  CVRQDifferencesTextEdit* oldView, CVRQDifferencesTextEdit* newView,
                  CVRQDifferencesTextEdit* simple) {
    // The order decides when several views are given: combined wins over split, split over simple.
    // The split layout needs both of its views; with just one of them the choice falls through to
    // the simple view, or to false if there is none.
    if (combined)
        return CMOXClientDifferencesUtils::PopulateContentDifferencesToDiffTextEdit(parent, oldPath, newPath, list,
                                                                                    combined);
    if (oldView && newView)
        return CMOXClientDifferencesUtils::PopulateContentDifferencesToSplitDiffTextEdits(parent, oldPath, newPath,
                                                                                          list, oldView, newView);
    // The simple layout reads just the newer file and ignores the block list.
    if (simple) return CMOXClientDifferencesUtils::PopulateFileToSimpleEdit(parent, newPath, simple);
    return false;
}

CZQString ReviewFilePath(const CMOXCodeReviewFile& file) {
    CZQString path;
    GetFullFilePathnameFromDirectoryAndFilename(file.m_repository, file.m_fileName, path);
    return path;
}

// Widened to a signed 64-bit value first, so version numbers above 2147483647 do not turn
// negative.
CZQString Decimal(uint32_t value) { return CZQString::fromInt64(static_cast<int64_t>(value)); }

// Reads a version number leniently: " 12 " gives 12, while text that is no number, or one above
// 4294967295 such as "4294967296", gives 0, the number of a version that does not exist.
uint32_t Unsigned(const CZQString& text) {
    bool ok = false;
    const qulonglong value = ToQString(text).trimmed().toULongLong(&ok);
    return ok && value <= 0xFFFFFFFFull ? static_cast<uint32_t>(value) : 0;
}

}  // namespace

// Gives null when there is no document or cache, or when highlighting is off. Just kHighlightOn
// overrides the client's option; a value other than on or off follows it.
CMOXSyntaxHighlighter* CMOXClientDifferencesUtils::HighlighterFor(CMOXClientDoc* doc, const CZQString& path,
                                                                  qint64 size, int highlight) {
    if (!doc || highlight == kHighlightOff || !doc->ClientCache()) return nullptr;
    const auto option = highlight == kHighlightOn ? CMOXSyntaxHighlighterFactory::eIgnoreClientDocEnabled
                                                  : CMOXSyntaxHighlighterFactory::eUseClientDocEnabled;
    return doc->ClientCache()->GetSyntaxHighlighterFactory().GetHighlighterForFilename(path, size, option);
}

// The caller owns the file left at fetched.path. Argument errors and server failures are both
// shown to the user here, so callers return false without a second message.
bool CMOXClientDifferencesUtils::GetFileFromServer(QWidget* parent, CMOXClientDoc* doc, uint32_t branchId,
                                                   const CZQString& path, const CZQString& version,
                                                   MOXFetchedVersion& fetched) {
    // An earlier path in fetched is forgotten, not removed, so each fetch needs a fresh holder.
    fetched = MOXFetchedVersion();
    if (!doc || branchId == 0xFFFFFFFFu || !doc->Comms() || path.IsEmpty()) {
        InvalidParameter(parent, kFileError);
        return false;
    }
    // The missing side of a new file gets a real empty file, so the comparison and the layouts can
    // read two paths without a special case.
    if (version == "0") {
        CZQFile empty;
        if (!empty.CreateTempFile(CZQString())) {
            InvalidParameter(parent, kFileError);
            return false;
        }
        // Closed before its path is handed out, as the later steps open the file again by name.
        empty.Close();
        fetched.path = empty.GetFileName();
        fetched.version = version;
        return true;
    }
    const CMOXResult result =
        MOXFetchFileVersion(*doc->Comms(), branchId, path, doc->GetEOLFormat(), version, fetched);
    if (!result.Ok()) {
        MOXShowFailure(parent, CZQString(kFileError), result);
        return false;
    }
    return true;
}

bool CMOXClientDifferencesUtils::GetContentDifferencesAndPopulateEdits(
    QWidget* parent, CMOXClientDoc* doc, uint32_t branchId, const CZQString& path, int16_t fileType,
    CZQString& from, CZQString& to, CMOXContentDifferenceList*& result, CMOXDifferencesTextView* combined,
    CMOXDifferencesTextView* oldView, CMOXDifferencesTextView* newView, CMOXDifferencesTextView* simple,
    bool showNotInReview, const structEdScriptGenOptions& options, int highlight) {
    // A list from an earlier call is destroyed at once, even if this call then fails. The caller
    // must pass null or a list it owns, and must not keep other pointers to it or its blocks.
    delete result;
    result = nullptr;
    if (!combined && !oldView && !newView && !simple) return false;
    if (!doc || !doc->Comms()) {
        InvalidParameter(parent, kDifferencesError);
        return false;
    }
    // These holders live to the end of the function, so the files are still there while the return
    // statement fills the views, and are removed on the early returns too.
    FetchedVersion first, second;
    if (!GetFileFromServer(parent, doc, branchId, path, from, first.Fetched())) return false;
    if (!GetFileFromServer(parent, doc, branchId, path, to, second.Fetched())) return false;
    // Both texts change only after both fetches have succeeded, so a failed fetch leaves the
    // caller's versions as they were. An empty version in the answer keeps the caller's text.
    if (!first.Version().IsEmpty()) from = first.Version();
    if (!second.Version().IsEmpty()) to = second.Version();
    // Conversion comes before the comparison, so that the blocks are computed from the same bytes
    // that the layouts read later.
    if (fileType == kMOXFileTypeUTF16Text) {
        if (CMOXDifferencesUtils::ConvertUTF16FileToUTF8(first.Path()) < 0 ||
            CMOXDifferencesUtils::ConvertUTF16FileToUTF8(second.Path()) < 0)
            return false;
    }
    // Built after from and to were replaced, so the scope carries the numbers the server returned
    // rather than the ones asked for.
    auto* scope = new CMOXContentDifference(CMOXContentDifference::kScope, Unsigned(from), Unsigned(to));
    CZQString folder;
    CZQFile::GetTempDirectoryPath(folder);
    const CZQString& program = doc->GetSettings().diffProgram;
    if (!scope->BuildFromFiles(first.Path(), second.Path(), folder, options, nullptr,
                               program.IsEmpty() ? CZQString(CMOXGenerateEdScript::kDefaultDiffProgram) : program)) {
        // No list holds the scope yet, so it has to be freed here.
        delete scope;
        return false;
    }
    auto* list = new CMOXContentDifferenceList();
    list->AddContentDifference(scope);
    list->m_repositoryPath = path;
    list->m_showOutsideReview = showNotInReview;
    // Handed over before the views are filled: if the layout fails, the function returns false but
    // the caller still owns a list.
    result = list;
    // The larger of the two sizes is used for all the views, so both sides of a split get the same
    // answer from a size-dependent choice.
    SetHighlighters(doc, path, std::max(FileSize(first.Path()), FileSize(second.Path())), highlight,
                    {combined, oldView, newView, simple});
    return FillByLayout(parent, first.Path(), second.Path(), list, combined, oldView, newView, simple);
}

bool CMOXClientDifferencesUtils::GetContentDifferencesForReview(QWidget* parent, CMOXClientDoc* doc,
                                                                const CMOXCodeReviewFile& file,
                                                                CMOXContentDifferenceList*& result,
                                                                const CZQString& from, const CZQString& to,
                                                                bool showNotInReview,
                                                                const structEdScriptGenOptions& options) {
    if (!doc) return false;
    CZQString mainline;
    GetRootFromRepoPath(file.m_repository, mainline);
    // Works on a copy, so the caller's options stay as they are. The server is asked to report
    // blank-line differences whatever the caller chose.
    structEdScriptGenOptions sent = options;
    sent.m_ignoreBlankLines = false;
    // A call that reports success without a list is treated as a failure, since the next lines
    // write to the list.
    if (!doc->GetDifferencesInfoForReviewFile(parent, mainline, file, result, from, to, sent) || !result)
        return false;
    result->m_repositoryPath = ReviewFilePath(file);
    result->m_showOutsideReview = showNotInReview;
    return true;
}

// Here the blocks already exist, so the versions to fetch are read from the list's scope rather
// than passed in; text and blocks then belong to the same pair. A first version of 0 becomes "0"
// and so gives an empty old file.
bool CMOXClientDifferencesUtils::PopulateContentDifferencesToDiffTextEdits(
    QWidget* parent, CMOXClientDoc* doc, const CMOXCodeReviewFile& file, CMOXContentDifferenceList* list,
    CMOXDifferencesTextView* combined, CMOXDifferencesTextView* oldView, CMOXDifferencesTextView* newView,
    CMOXDifferencesTextView* simple, int highlight) {
    if (!combined && !oldView && !newView && !simple) return false;
    if (!doc || !doc->Comms() || !list) {
        InvalidParameter(parent, kDifferencesError);
        return false;
    }
    const CMOXContentDifference* scope = list->GetScopeDifference();
    if (!scope) return false;
    const CZQString path = ReviewFilePath(file);
    FetchedVersion first, second;
    if (!GetFileFromServer(parent, doc, file.m_branch, path, Decimal(scope->m_firstVersion), first.Fetched()))
        return false;
    if (!GetFileFromServer(parent, doc, file.m_branch, path, Decimal(scope->m_secondVersion), second.Fetched()))
        return false;
    SetHighlighters(doc, path, std::max(FileSize(first.Path()), FileSize(second.Path())), highlight,
                    {combined, oldView, newView, simple});
    return FillByLayout(parent, first.Path(), second.Path(), list, combined, oldView, newView, simple);
}

// Fetches one version and shows it plainly. The temporary file lasts just until the view holds the
// text.
bool CMOXClientDifferencesUtils::PopulateFileReviewSimpleTextToTextEdit(QWidget* parent, CMOXClientDoc* doc,
                                                                        const CMOXCodeReviewFile& file,
                                                                        CVRQDifferencesTextEdit* view,
                                                                        const CZQString& version) {
    if (!doc || !doc->Comms()) {
        InvalidParameter(parent, kDifferencesError);
        return false;
    }
    FetchedVersion fetched;
    if (!GetFileFromServer(parent, doc, file.m_branch, ReviewFilePath(file), version, fetched.Fetched())) return false;
    return PopulateFileToSimpleEdit(parent, fetched.Path(), view);
}

// Walks the blocks once and checks that they are in order, do not overlap in the old file and end
// within both files. A missing block also gives false, which is why the layout loops that run
// after this check use their blocks without testing for null.
bool CMOXClientDifferencesUtils::BlocksFitFiles(const CMOXContentDifference& scope, quint32 oldLines,
                                                quint32 newLines) {
    qint64 oldDone = 0;  // old lines before the next block may start
    qint64 shift = 0;    // the sum of the line offsets passed
    for (uint32_t k = 1; k <= scope.m_blocks.GetCount(); ++k) {
        const CMOXDifferenceBlock* block = scope.m_blocks.FetchDifferenceBlockAt(k);
        if (!block) return false;
        const qint64 start = block->GetOffset();
        const qint64 count = block->GetLineCount();
        const qint64 after = block->GetLineCountAfter();
        // Offsets start at 1, and a block may begin directly after the previous one. After a
        // modified block at offset 4 with 2 old lines, oldDone is 5, so the next offset must be at
        // least 6.
        if (start < 1 || count < 0 || after < 0 || start - 1 < oldDone) return false;
        // Added lines do not exist in the old file, so such a block uses up none of it.
        const qint64 oldEnd = block->GetBlockType() == CMOXDifferenceBlock::kAdded ? start - 1 : start - 1 + count;
        // The new side is checked at the shifted place. With offset 4, shift 0 and 3 lines after,
        // the new file needs at least 6 lines.
        if (oldEnd > oldLines || start - 1 + shift + after > newLines || start - 1 + shift < 0) return false;
        oldDone = oldEnd;
        shift += block->GetLineOffset();
    }
    return true;
}

// Builds the combined text by moving two readers in step: i and j are the next old and new lines,
// and d is the sum of line offsets of the blocks passed. Unchanged stretches come from the new
// file; removed and replaced lines come from the old one, at the place where they stood.
bool CMOXClientDifferencesUtils::GetAlignedContent(QWidget* parent, const CMOXContentDifference& scope,
                                                   const CZQString& oldPath, const CZQString& newPath,
                                                   QString& text) {
    text.clear();
    QVector<QString> oldLines, newLines;
    if (!ReadBoth(parent, oldPath, newPath, oldLines, newLines)) return false;
    if (!BlocksFitFiles(scope, static_cast<quint32>(oldLines.size()), static_cast<quint32>(newLines.size())))
        return false;
    LineReader oldFile(oldLines), newFile(newLines);
    qint64 i = 1, j = 1, d = 0;
    // Starts a new row if the text so far stops in the middle of one, as after a last line without
    // LF, so that two lines never share a row.
    const auto lineBefore = [&text]() {
        if (!text.isEmpty() && !EndsWithLF(text)) text.append(QLatin1Char('\n'));
    };
    for (uint32_t k = 1; k <= scope.m_blocks.GetCount(); ++k) {
        const CMOXDifferenceBlock* block = scope.m_blocks.FetchDifferenceBlockAt(k);
        const qint64 o = block->GetOffset();
        while (i < o) {
            // The old copy of an unchanged line is read and dropped to keep the old reader in
            // step. The new copy is shown, since the two can differ where the comparison ignored
            // something.
            oldFile.Next();
            QString line = newFile.Next();
            if (!line.isEmpty() && !EndsWithLF(line)) line.append(QLatin1Char('\n'));
            text.append(line);
            ++i;
            ++j;
        }
        // Old line o stands at o + d in the new file; this moves the new reader up to that line if
        // it is still short of it.
        while (j < o + d) {
            newFile.Next();
            ++j;
        }
        const qint64 n = block->GetLineCount();
        switch (block->GetBlockType()) {
            case CMOXDifferenceBlock::kAdded:
                for (qint64 c = 0; c < n; ++c, ++j) {
                    lineBefore();
                    text.append(newFile.Next());
                }
                break;
            case CMOXDifferenceBlock::kModified:
                // Old lines come first and their replacements below them.
                // PopulateContentDifferencesToDiffTextEdit numbers its rows on the strength of
                // this order.
                for (qint64 c = 0; c < n; ++c, ++i) text.append(oldFile.Next());
                for (qint64 c = 0; c < block->GetLineCountAfter(); ++c, ++j) {
                    // If the old file ends in "x" without LF and the new one in "y", this gives
                    // "x" and "y" on two rows instead of "xy" on one.
                    if (!EndsWithLF(text)) text.append(QLatin1Char('\n'));
                    text.append(newFile.Next());
                }
                break;
            default:
                for (qint64 c = 0; c < n; ++c, ++i) {
                    lineBefore();
                    text.append(oldFile.Next());
                }
                break;
        }
        d += block->GetLineOffset();
    }
    // With no blocks, the new lines are joined exactly as read and no LF is put in.
    const bool anyBlock = scope.m_blocks.GetCount() > 0;
    // What remains is unchanged, so the old reader counts the lines while the new one supplies
    // them.
    while (oldFile.HasMore()) {
        if (anyBlock) lineBefore();
        oldFile.Next();
        text.append(newFile.Next());
    }
    return true;
}

// Builds two texts of matching rows: wherever one side has lines that the other lacks, the other
// gets one bare LF for each. Unlike the combined layout, each side shows its own copy of the
// unchanged lines.
bool CMOXClientDifferencesUtils::GetAlignedContentSplit(QWidget* parent, const CMOXContentDifference& scope,
                                                        const CZQString& oldPath, const CZQString& newPath,
                                                        QString& oldText, QString& newText) {
    oldText.clear();
    newText.clear();
    QVector<QString> oldLines, newLines;
    if (!ReadBoth(parent, oldPath, newPath, oldLines, newLines)) return false;
    if (!BlocksFitFiles(scope, static_cast<quint32>(oldLines.size()), static_cast<quint32>(newLines.size())))
        return false;
    LineReader oldFile(oldLines), newFile(newLines);
    qint64 i = 1, j = 1, d = 0;
    bool oldLacksLF = false;
    const QLatin1Char lf('\n');
    for (uint32_t k = 1; k <= scope.m_blocks.GetCount(); ++k) {
        const CMOXDifferenceBlock* block = scope.m_blocks.FetchDifferenceBlockAt(k);
        const qint64 o = block->GetOffset();
        for (; i < o; ++i) {
            const QString line = oldFile.Next();
            if (!line.isEmpty() && !EndsWithLF(line)) oldLacksLF = true;
            oldText.append(line);
        }
        for (; j < o + d; ++j) newText.append(newFile.Next());
        const qint64 n = block->GetLineCount();
        const qint64 m = block->GetLineCountAfter();
        switch (block->GetBlockType()) {
            case CMOXDifferenceBlock::kAdded:
                for (qint64 c = 0; c < n; ++c, ++j) {
                    newText.append(newFile.Next());
                    oldText.append(lf);
                }
                break;
            case CMOXDifferenceBlock::kModified:
                for (qint64 c = 0; c < n; ++c, ++i) oldText.append(oldFile.Next());
                for (qint64 c = 0; c < m; ++c, ++j) newText.append(newFile.Next());
                // At most one of these two loops runs. With 2 old and 3 new lines the old side
                // gets one filler; with 3 and 2 the new side does.
                for (qint64 c = n; c < m; ++c) oldText.append(lf);
                for (qint64 c = m; c < n; ++c) newText.append(lf);
                break;
            default:
                for (qint64 c = 0; c < n; ++c, ++i) {
                    oldText.append(oldFile.Next());
                    newText.append(lf);
                }
                break;
        }
        d += block->GetLineOffset();
    }
    while (oldFile.HasMore()) oldText.append(oldFile.Next());
    while (newFile.HasMore()) newText.append(newFile.Next());
    if (oldLacksLF && EndsWithLF(oldText)) oldText.chop(1);
    return true;
}

bool CMOXClientDifferencesUtils::PopulateContentDifferencesToDiffTextEdit(QWidget* parent, const CZQString& oldPath,
                                                                          const CZQString& newPath,
                                                                          CMOXContentDifferenceList* list,
                                                                          CVRQDifferencesTextEdit* view) {
    if (!list || !view) {
        InvalidParameter(parent, kDifferencesError);
        return false;
    }
    // Cleared before anything can fail, so an error leaves an empty view rather than the text and
    // marks of the previous file.
    ClearView(view);
    const CMOXContentDifference* scope = list->GetScopeDifference();
    if (!ConvertMarked(oldPath, newPath) || !scope) return false;
    QString text;
    if (!GetAlignedContent(parent, *scope, oldPath, newPath, text)) return false;
    ClearLists(view);
    // s counts the rows shown so far that are not old lines, so old line o stands on row o - 1 +
    // s. Take a modified block at offset 4 with 2 old and 3 new lines: rows 3 and 4 are the struck
    // lines, 5 to 7 the new ones, and s becomes 3. A removal at offset 8 then falls on row 10.
    qint64 s = 0;
    for (uint32_t k = 1; k <= scope->m_blocks.GetCount(); ++k) {
        const CMOXDifferenceBlock* block = scope->m_blocks.FetchDifferenceBlockAt(k);
        const bool attention = list->IsAttentionBlock(block);
        const qint64 o = block->GetOffset(), n = block->GetLineCount(), m = block->GetLineCountAfter();
        switch (block->GetBlockType()) {
            case CMOXDifferenceBlock::kAdded:
                // Added lines outside attention get no mark, but s must still grow by them, or the
                // marks of later blocks would sit too high.
                if (attention) AppendRange(view->AddedLines, o - 1 + s, n);
                s += n;
                break;
            case CMOXDifferenceBlock::kModified:
                AppendRange(attention ? view->InlineRemovedLines : view->InlineRemovedLinesOutsideAttention, o - 1 + s,
                            n);
                if (attention) AppendRange(view->ChangedLines, o - 1 + s + n, m);
                // The replaced old lines are already counted by the block offsets, so just the new
                // lines push later rows down.
                s += m;
                break;
            default:
                AppendRange(attention ? view->InlineRemovedLines : view->InlineRemovedLinesOutsideAttention, o - 1 + s,
                            n);
                // Removed lines are old lines shown in their own place, so s stays the same.
                break;
        }
    }
    // The row lists are complete before the text goes in.
    view->setPlainText(text);
    return true;
}

bool CMOXClientDifferencesUtils::PopulateContentDifferencesToSplitDiffTextEdits(
    QWidget* parent, const CZQString& oldPath, const CZQString& newPath, CMOXContentDifferenceList* list,
    CVRQDifferencesTextEdit* oldView, CVRQDifferencesTextEdit* newView) {
    if (!list || !oldView || !newView) {
        InvalidParameter(parent, kDifferencesError);
        return false;
    }
    ClearView(oldView);
    ClearView(newView);
    const CMOXContentDifference* scope = list->GetScopeDifference();
    if (!ConvertMarked(oldPath, newPath) || !scope) return false;
    QString oldText, newText;
    if (!GetAlignedContentSplit(parent, *scope, oldPath, newPath, oldText, newText)) return false;
    // Here s counts the filler rows put into the old view. Both views share one row numbering, so
    // the same row number marks a line on one side and its filler on the other.
    qint64 s = 0;
    for (uint32_t k = 1; k <= scope->m_blocks.GetCount(); ++k) {
        const CMOXDifferenceBlock* block = scope->m_blocks.FetchDifferenceBlockAt(k);
        const bool attention = list->IsAttentionBlock(block);
        const qint64 o = block->GetOffset(), n = block->GetLineCount(), m = block->GetLineCountAfter();
        switch (block->GetBlockType()) {
            case CMOXDifferenceBlock::kAdded:
                if (attention) {
                    AppendRange(newView->AddedLines, o - 1 + s, n);
                    // One block marks both sides: the new lines themselves and, on the same rows,
                    // the gap opposite them.
                    AppendRange(oldView->FillerLinesForAdded, o - 1 + s, n);
                } else {
                    AppendRange(oldView->FillerLinesOutsideAttention, o - 1 + s, n);
                }
                s += n;
                break;
            case CMOXDifferenceBlock::kModified: {
                if (attention) {
                    AppendRange(oldView->ChangedLines, o - 1 + s, n);
                    AppendRange(newView->ChangedLines, o - 1 + s, m);
                }
                // The surplus decides which side has the gap. At offset 4 with 2 old and 3 new
                // lines, g is 1: the old view has changed rows 3 and 4 and a filler on row 5, and
                // s grows by 1.
                const qint64 g = m - n;
                if (g > 0) {
                    AppendRange(attention ? oldView->FillerLinesForAdded : oldView->FillerLinesOutsideAttention,
                                o - 1 + s + n, g);
                    s += g;
                } else if (g < 0) {
                    // With fewer new lines the gap lies in the new view. The old view gains no
                    // rows, so s does not change.
                    AppendRange(attention ? newView->FillerLinesForAdded : newView->FillerLinesOutsideAttention,
                                o - 1 + s + m, -g);
                }
                break;
            }
            default:
                if (attention) {
                    AppendRange(oldView->RemovedLines, o - 1 + s, n);
                    AppendRange(newView->FillerLinesForAdded, o - 1 + s, n);
                } else {
                    AppendRange(newView->FillerLinesOutsideAttention, o - 1 + s, n);
                }
                break;
        }
    }
    oldView->setPlainText(oldText);
    newView->setPlainText(newText);
    return true;
}

bool CMOXClientDifferencesUtils::PopulateFileToSimpleEdit(QWidget* parent, const CZQString& path,
                                                          CVRQDifferencesTextEdit* view) {
    if (!view) {
        InvalidParameter(parent, kDifferencesError);
        return false;
    }
    // Also empties the row lists, so marks from an earlier difference layout do not show up over
    // the plain text.
    ClearView(view);
    QString text;
    if (!GetWholeContent(parent, path, text)) return false;
    view->setPlainText(text);
    return true;
}

bool CMOXClientDifferencesUtils::GetWholeContent(QWidget* parent, const CZQString& path, QString& text) {
    text.clear();
    // Checked before loading, so an oversized file is not read into memory. A file of exactly the
    // limit is still shown.
    if (FileSize(path) > kMaxViewedFileSize) {
        VRMessageBox(CZQString(kTooLarge), parent, QMessageBox::NoIcon);
        return false;
    }
    CZQString loaded;
    // A failed load gives false without a message and leaves the text empty.
    if (!loaded.LoadFromFile(path, nullptr, nullptr)) return false;
    text = ToQString(loaded);
    return true;
}

namespace {

// The 1-based file line at the selection's later (or earlier) end; -1 from
// the start; false without a block there.
bool CurrentLine(CVRQDifferencesTextEdit* view, bool later, bool fromEdge, qint64& line) {
    QTextDocument* document = view->document();
    if (!document) return false;
    QTextBlock block;
    if (later) {
        block = document->findBlock(fromEdge ? 0 : view->textCursor().selectionEnd());
    } else {
        block = fromEdge ? document->lastBlock() : document->findBlock(view->textCursor().selectionStart());
    }
    if (!block.isValid()) return false;
    line = later && fromEdge ? -1 : static_cast<qint64>(view->MapToContentLine(block.blockNumber() + 1));
    return true;
}

}  // namespace

// Compares in the numbering of the view searched, but reports in that of the new file. For a block
// at offset 7 after 2 added lines, the key is 7 in the old view and 9 elsewhere, and foundLine is
// 9 in both cases. If nothing is found, foundLine is left as it was.
bool CMOXClientDifferencesUtils::FindNextChange(CVRQDifferencesTextEdit* view, bool inOldView,
                                                CMOXContentDifferenceList* list, unsigned& foundLine,
                                                bool fromStart, bool wrap) {
    if (!view || !list || !list->GetScopeDifference()) return false;
    qint64 current = 0;
    if (!CurrentLine(view, true, fromStart, current)) return false;
    const CMOXContentDifference* scope = list->GetScopeDifference();
    qint64 t = 0;
    for (uint32_t k = 1; k <= scope->m_blocks.GetCount(); ++k) {
        const CMOXDifferenceBlock* block = scope->m_blocks.FetchDifferenceBlockAt(k);
        if (list->IsAttentionBlock(block)) {
            const qint64 key = inOldView ? block->GetOffset() : block->GetOffset() + t;
            // Strictly greater, so a block that starts on the current line is passed over and
            // repeated calls move on.
            if (key > current) {
                foundLine = static_cast<unsigned>(std::max<qint64>(0, block->GetOffset() + t));
                return true;
            }
        }
        // Blocks outside attention are not stops, but they still shift the numbering of those that
        // follow.
        t += block->GetLineOffset();
    }
    // The repeated search has fromStart set and so cannot repeat again.
    if (!fromStart && wrap) return FindNextChange(view, inOldView, list, foundLine, true, wrap);
    return false;
}

// Walks forwards as well, because the shift can only be summed from the top, and keeps the last
// block that starts before the current line. With blocks at 3, 9 and 20 and the cursor on 12, the
// answer is 9.
bool CMOXClientDifferencesUtils::FindPreviousChange(CVRQDifferencesTextEdit* view, bool inOldView,
                                                    CMOXContentDifferenceList* list, unsigned& foundLine,
                                                    bool fromEnd, bool wrap) {
    if (!view || !list || !list->GetScopeDifference()) return false;
    qint64 current = 0;
    if (!CurrentLine(view, false, fromEnd, current)) return false;
    const CMOXContentDifference* scope = list->GetScopeDifference();
    qint64 t = 0;
    bool found = false;
    qint64 candidate = 0;
    for (uint32_t k = 1; k <= scope->m_blocks.GetCount(); ++k) {
        const CMOXDifferenceBlock* block = scope->m_blocks.FetchDifferenceBlockAt(k);
        if (list->IsAttentionBlock(block)) {
            const qint64 key = inOldView ? block->GetOffset() : block->GetOffset() + t;
            // Blocks come in file order, so once one starts at or after the current line no later
            // one can qualify.
            if (key >= current) break;
            found = true;
            candidate = block->GetOffset() + t;
        }
        t += block->GetLineOffset();
    }
    if (found) {
        foundLine = static_cast<unsigned>(std::max<qint64>(0, candidate));
        return true;
    }
    if (!fromEnd && wrap) return FindPreviousChange(view, inOldView, list, foundLine, true, wrap);
    return false;
}

// True when there is no earlier version to compare with: the review lists no versions, or its
// oldest is 0 or 1.
bool CMOXClientDifferencesUtils::IsWholeFileCodeReview(const CMOXCodeReviewFile& file) {
    uint32_t oldest = 0, newest = 0;
    file.GetOldestAndNewestVersions(oldest, newest);
    return file.m_versions.GetCount() == 0 || oldest < 2;
}

// The scope runs from the version just before the review to its newest: versions 5 to 8 give "4"
// and "8". An oldest version of 1 or 0 is kept as it is, so the subtraction neither yields version
// 0 nor wraps around.
void CMOXClientDifferencesUtils::GetDefaultDiffScopeForCodeReviewFile(const CMOXCodeReviewFile& file,
                                                                      CZQString& from, CZQString& to) {
    uint32_t oldest = 0, newest = 0;
    file.GetOldestAndNewestVersions(oldest, newest);
    from = Decimal(oldest > 1 ? oldest - 1 : oldest);
    to = Decimal(newest);
}

// Builds the captions from the repository path, for example "a.txt (Version 4)". Without a scope
// both texts are the bare path, and the result is still true.
bool CMOXClientDifferencesUtils::GetScopeFileVersionDescriptions(const CMOXContentDifferenceList* list,
                                                                 CZQString& fromText, CZQString& toText) {
    if (!list) return false;
    fromText = list->m_repositoryPath;
    toText = list->m_repositoryPath;
    if (const CMOXContentDifference* scope = list->GetScopeDifference()) {
        if (scope->m_firstVersion == 0) {
            fromText.Append(" (Removed version)");
        } else {
            fromText.Append(" (Version ");
            fromText.Append(Decimal(scope->m_firstVersion));
            fromText.Append(")");
        }
        toText.Append(" (Version ");
        toText.Append(Decimal(scope->m_secondVersion));
        toText.Append(")");
    }
    return true;
}
