// CMOXClientDifferencesUtils: fills the difference views of the text
// differences pane. Two versions of a branch file are fetched and compared
// here by the diff program; a code review file's differences come from the
// server. The views come in three layouts, chosen by the views given: one
// combined view (the new text with removed lines struck out in place), two
// split views (old and new, padded so that equal lines stand side by side),
// or one simple view (one version's text, no marks). Changes are found
// forwards and backwards from a view's selection.
//
// Version numbers travel as decimal text; "0" is a version that does not
// exist (an empty file). The temporary files of fetched versions are removed
// once the views are filled, on every path.
//
// CMOXDifferencesTextView: the difference view of the pane, which can also
// hold a syntax highlighter (owned; a new one replaces the old).
#pragma once

#include <QList>
#include <QString>
#include <QTextEdit>

#include <memory>

#include "comms/MOXFileVersionToTemp.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/views/CMOXSyntaxHighlighterFactory.h"
#include "gui/framework/views/CVRQDifferencesTextEdit.h"
#include "records/CMOXGenerateEdScript.h"

class CMOXClientDoc;
class CMOXCodeReviewFile;
class CMOXContentDifference;
class CMOXContentDifferenceList;
class QWidget;

class CMOXDifferencesTextView : public CVRQDifferencesTextEdit {
    Q_OBJECT

public:
    explicit CMOXDifferencesTextView(QWidget* parent = nullptr);
    ~CMOXDifferencesTextView() override;

    // Takes the highlighter over and colours the text with it; null removes
    // the one held.
    void SetHighlighter(CMOXSyntaxHighlighter* highlighter);
    CMOXSyntaxHighlighter* GetHighlighter() const { return m_highlighter.get(); }
    // Clears the text and all eight line lists.
    void ClearDifferences();
    // Highlights every occurrence of the text (ignoring case); an empty text
    // clears them. With moveCursor the cursor goes to the first occurrence.
    void SetFindInFileText(const QString& text, bool moveCursor);
    int GetFindMatchCount() const { return m_findMatches; }

protected:
    // Hands the find marks to the view; a view with marks of its own adds them.
    virtual void ShowSelections() { setExtraSelections(m_findSelections); }
    const QList<QTextEdit::ExtraSelection>& FindSelections() const { return m_findSelections; }

private:
    QList<QTextEdit::ExtraSelection> m_findSelections;
    std::unique_ptr<CMOXSyntaxHighlighter> m_highlighter;
    int m_findMatches = 0;
};

class CMOXClientDifferencesUtils {
public:
    // The highlighting switch of the pane: follow the client's option, on, off.
    enum HighlightSwitch { kHighlightFollowClient = 0, kHighlightOn = 1, kHighlightOff = 2 };
    // The largest file the internal viewer shows.
    static constexpr qint64 kMaxViewedFileSize = 10485760;

    // One version into a temporary file (fetched.path, with the version the
    // server sent); the caller removes the file. Version "0" gives an empty
    // file without asking the server. A failure is shown after "Error
    // getting file: ".
    static bool GetFileFromServer(QWidget* parent, CMOXClientDoc* doc, uint32_t branchId, const CZQString& path,
                                  const CZQString& version, MOXFetchedVersion& fetched);

    // A branch file: both versions fetched and compared by the document's
    // diff program; the list (owned by the caller) handed back on success.
    // The version texts become those the server returned.
    static bool GetContentDifferencesAndPopulateEdits(QWidget* parent, CMOXClientDoc* doc, uint32_t branchId,
                                                      const CZQString& path, int16_t fileType, CZQString& from,
                                                      CZQString& to, CMOXContentDifferenceList*& result,
                                                      CMOXDifferencesTextView* combined,
                                                      CMOXDifferencesTextView* oldView,
                                                      CMOXDifferencesTextView* newView,
                                                      CMOXDifferencesTextView* simple, bool showNotInReview,
                                                      const structEdScriptGenOptions& options, int highlight);

    // A code review file: the list from the server.
    static bool GetContentDifferencesForReview(QWidget* parent, CMOXClientDoc* doc, const CMOXCodeReviewFile& file,
                                               CMOXContentDifferenceList*& result, const CZQString& from,
                                               const CZQString& to, bool showNotInReview,
                                               const structEdScriptGenOptions& options);
    // Fetches the list's scope versions of a review file and fills the views.
    static bool PopulateContentDifferencesToDiffTextEdits(QWidget* parent, CMOXClientDoc* doc,
                                                          const CMOXCodeReviewFile& file,
                                                          CMOXContentDifferenceList* list,
                                                          CMOXDifferencesTextView* combined,
                                                          CMOXDifferencesTextView* oldView,
                                                          CMOXDifferencesTextView* newView,
                                                          CMOXDifferencesTextView* simple, int highlight);
    static bool PopulateFileReviewSimpleTextToTextEdit(QWidget* parent, CMOXClientDoc* doc,
                                                       const CMOXCodeReviewFile& file, CVRQDifferencesTextEdit* view,
                                                       const CZQString& version);

    // The three layouts over two local files (the simple one over one).
    static bool PopulateContentDifferencesToDiffTextEdit(QWidget* parent, const CZQString& oldPath,
                                                         const CZQString& newPath, CMOXContentDifferenceList* list,
                                                         CVRQDifferencesTextEdit* view);
    static bool PopulateContentDifferencesToSplitDiffTextEdits(QWidget* parent, const CZQString& oldPath,
                                                               const CZQString& newPath,
                                                               CMOXContentDifferenceList* list,
                                                               CVRQDifferencesTextEdit* oldView,
                                                               CVRQDifferencesTextEdit* newView);
    static bool PopulateFileToSimpleEdit(QWidget* parent, const CZQString& path, CVRQDifferencesTextEdit* view);

    // The texts the layouts show. False (with a message) when a file cannot
    // be opened, or (without one) when the blocks do not fit the files.
    static bool GetAlignedContent(QWidget* parent, const CMOXContentDifference& scope, const CZQString& oldPath,
                                  const CZQString& newPath, QString& text);
    static bool GetAlignedContentSplit(QWidget* parent, const CMOXContentDifference& scope,
                                       const CZQString& oldPath, const CZQString& newPath, QString& oldText,
                                       QString& newText);
    // A file of more than kMaxViewedFileSize bytes is refused with "File too
    // large. Unable to view with internal viewer.".
    static bool GetWholeContent(QWidget* parent, const CZQString& path, QString& text);

    // The next (previous) attention block after (before) the view's selection,
    // or from the start (end); foundLine is 1-based in the new file's
    // numbering. With wrap, a search that finds nothing runs again from the
    // start (end).
    static bool FindNextChange(CVRQDifferencesTextEdit* view, bool inOldView, CMOXContentDifferenceList* list,
                               unsigned& foundLine, bool fromStart, bool wrap);
    static bool FindPreviousChange(CVRQDifferencesTextEdit* view, bool inOldView, CMOXContentDifferenceList* list,
                                   unsigned& foundLine, bool fromEnd, bool wrap);

    static bool IsWholeFileCodeReview(const CMOXCodeReviewFile& file);
    static void GetDefaultDiffScopeForCodeReviewFile(const CMOXCodeReviewFile& file, CZQString& from, CZQString& to);
    static bool GetScopeFileVersionDescriptions(const CMOXContentDifferenceList* list, CZQString& fromText,
                                                CZQString& toText);

    // Whether the blocks of a scope lie inside files of these line counts, in
    // order: a list from the server that does not is refused rather than
    // laid out.
    static bool BlocksFitFiles(const CMOXContentDifference& scope, quint32 oldLines, quint32 newLines);
    // The highlighter the document's factory gives for a file, or null (off).
    static CMOXSyntaxHighlighter* HighlighterFor(CMOXClientDoc* doc, const CZQString& path, qint64 size,
                                                 int highlight);
};
