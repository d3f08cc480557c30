// The find-in-files window's preview pane and its exports.
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextStream>
#include <memory>

#include "comms/CMOXComms.h"
#include "comms/MOXFileVersionToTemp.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/admin/findinfiles/CMOXFindInFilesTreeView.h"
#include "gui/admin/findinfiles/CMOXFindInFilesWindow.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXBrowsePathMgr.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/views/CMOXSyntaxHighlighterFactory.h"
#include "gui/framework/views/CVRQFileTextEdit.h"
#include "gui/framework/document/MOXMainWindowHost.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXFindInFilesFileMatch.h"

namespace {

// The types the preview shows as text (a symbolic link shows its target).
bool IsPreviewTextType(int type) { return type == 2 || (type >= 5 && type <= 11); }

// A file row stands for itself and a line row for its parent file. Any other kind of row, or null,
// gives null, which PopulatePreviewPane takes as nothing to show.
CMOXFindInFilesTreeModelItem* FileItemOf(CMOXFindInFilesTreeModelItem* item) {
    if (!item) return nullptr;
    if (item->IsFileMatch()) return item;
    return item->IsLineMatch() ? item->parent() : nullptr;
}

const char* const kHTMLFilter = "HTML Formatted (*.html *.htm)";
const char* const kCSVFilter = "Comma Delimited (*.csv)";

}  // namespace

// ---------------------------------------------------------------- preview

bool CMOXFindInFilesWindow::IsPreviewPaneVisible() const { return m_stackPreviewContainer->height() > 0; }

// Fills the labels first, then the text, so the labels are right even when the pane is closed or
// the file cannot be shown. The file copy is fetched at most once per row while it succeeds: its
// path is kept on the file item, so moving between the lines of one file reuses it.
void CMOXFindInFilesWindow::PopulatePreviewPane(CMOXFindInFilesTreeModelItem* item) {
    CMOXFindInFilesTreeModelItem* fileItem = FileItemOf(item);
    CMOXFindInFilesFileMatch* match = fileItem ? fileItem->GetFileMatch() : nullptr;
    const CMOXFileListObj* file = match ? match->GetFileListObj() : nullptr;
    // With no file behind the row the pane keeps whatever it showed before; emptying it is
    // ClearPreviewPane's work.
    if (!file) return;
    const QString repository = ToShownQString(file->m_repositoryPath);
    const QString name = ToShownQString(file->m_name);
    m_labelPreviewFile->setText(tr("File: ") + repository + QLatin1Char('/') + name);
    m_labelPreviewVersion->setText(tr("Version: ") + ToShownQString(file->m_version));
    m_labelPreviewMatches->setText(tr("Matches: ") + QString::number(fileItem->childCount()));
    // The count is hidden only for a file row without line rows.
    m_labelPreviewMatches->setVisible(!(item->IsFileMatch() && fileItem->childCount() == 0));
    // Whole kilobytes, rounded down but never below 1: 0 and 1500 bytes both give 1, 5000 bytes
    // give 4.
    const int64_t kilobytes = file->m_size <= 1024 ? 1 : file->m_size / 1024;
    m_labelPreviewSize->setText(tr("Size: ") + QString::number(kilobytes) + tr(" KB"));
    // A closed pane costs no fetch. The text must be emptied here, because
    // slotSplitterResultsMoved takes an empty text as the sign that the pane still has to be
    // filled once it is dragged open.
    if (!IsPreviewPaneVisible()) {
        m_textEditPreview->clear();
        return;
    }
    // Set back on each call, since the size check below replaces this text and the label would
    // otherwise keep the wording of an earlier file.
    m_labelPreviewNotAvailable->setText(tr("Preview not available"));
    // Decided from the type alone, before anything is requested from the server.
    if (!IsPreviewTextType(file->m_fileType)) {
        m_stackPreviewContainer->setCurrentWidget(pagePreviewNotAvailable);
        return;
    }
    if (fileItem->GetPreviewCopyPath().IsEmpty() && m_mainWindow && m_mainWindow->Comms() && m_resultsModel) {
        CZQString path;
        GetFullFilePathnameFromDirectoryAndFilename(file->m_repositoryPath, file->m_name, path);
        MOXFetchedVersion got;
        // The branch comes from the results model and the version from the match, so the preview
        // is the file that was searched, whatever the location field says by now.
        const CMOXResult result =
            MOXFetchFileVersion(*m_mainWindow->Comms(), m_resultsModel->GetBranchName(), path,
                                m_mainWindow->GetEOLFormat(), file->m_version, got);
        // On failure the item's path stays empty. The code below then stops at the empty path, and
        // selecting the row again tries the fetch again.
        if (!result.Ok()) {
            MOXShowFailure(this, CZQString("Error getting file preview: "), result);
        } else {
            const CZQString fetched = got.path;
            // The copy's name is the fetched path plus "_" and the current time in seconds, for
            // example "a.cpp" becomes "a.cpp_1700000000". It no longer ends in the file's
            // extension, which is why the highlighter below is chosen by file->m_name and not by
            // this path.
            CZQString copy = fetched;
            copy += "_";
            copy += CZQString::fromInt64(QDateTime::currentSecsSinceEpoch());
            if (zq_copy(fetched, copy, true)) {
                // The path is recorded only after the copy succeeded, so a path on the item means
                // that a copy was made. The file may be gone since, hence the exists() check
                // below.
                fileItem->SetPreviewCopyPath(copy);
                zq_chmod_readonly(copy);
            }
            // The window shows its own copy (the row removes it): the fetched
            // file goes, or every preview would leave one in the temporary
            // folder.
            CZQFile(fetched).Remove();
        }
    }
    const QString copy = ToQString(fileItem->GetPreviewCopyPath());
    const QFileInfo info(copy);
    if (copy.isEmpty() || !info.exists()) {
        m_stackPreviewContainer->setCurrentWidget(pagePreviewAvailable);
        return;
    }
    // A file of exactly 10485760 bytes is still shown; one byte more is not. The check is made on
    // the copy on disk, before it is read into memory.
    if (info.size() > kMaxPreviewBytes) {
        m_labelPreviewNotAvailable->setText(tr("Preview not available. File too large."));
        m_stackPreviewContainer->setCurrentWidget(pagePreviewNotAvailable);
        return;
    }
    QFile text(copy);
    if (!text.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_stackPreviewContainer->setCurrentWidget(pagePreviewAvailable);
        return;
    }
    // The old highlighter goes before a new one is asked for, and the pointer is cleared because
    // there may be no cache or no highlighter for this file name; a later call would otherwise
    // delete it twice.
    delete m_previewHighlighter;
    m_previewHighlighter = nullptr;
    if (CMOXClientCacheManager* cache = m_mainWindow->ClientCache())
        m_previewHighlighter = cache->GetSyntaxHighlighterFactory().GetHighlighterForFilename(
            file->m_name, info.size(), CMOXSyntaxHighlighterFactory::eUseClientDocEnabled);
    if (m_previewHighlighter) m_previewHighlighter->PerformHighlighting(m_textEditPreview->document());
    m_textEditPreview->setPlainText(QString::fromUtf8(text.readAll()));
    text.close();
    // A line row selects its own line, a file row the first match. Match positions count from 1. A
    // file without matched lines gives null, and no line is selected.
    const CMOXFindInFilesLineMatch* line =
        item->IsLineMatch() ? item->GetLineMatch()
                            : (match->GetMatchedLinesCount() > 0 ? match->GetFindInFilesLineMatchAt(1) : nullptr);
    if (line && line->m_lineNumber > 0) {
        const QTextBlock block =
            m_textEditPreview->document()->findBlockByNumber(static_cast<int>(line->m_lineNumber) - 1);
        // Invalid when the text has fewer lines than the match's number; the text is then shown
        // without a selection.
        if (block.isValid()) {
            QTextCursor cursor(block);
            cursor.movePosition(QTextCursor::StartOfBlock);
            // KeepAnchor leaves the anchor at the start of the block, which makes the whole line
            // the selection. Copy in the results tree relies on it, see eventFilter.
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            m_textEditPreview->setTextCursor(cursor);
            // The cursor now stands at the end of the line, so a long line may have scrolled the
            // view to the right; this brings its beginning back into sight.
            if (m_textEditPreview->horizontalScrollBar()->isVisible())
                m_textEditPreview->horizontalScrollBar()->setValue(0);
            m_textEditPreview->centerCursor();
        }
    }
    m_stackPreviewContainer->setCurrentWidget(pagePreviewAvailable);
}

// The two buttons step between the matches of one expanded file. MoveCurrentRow itself knows no
// such limit, so the limit is kept here, by what is enabled.
void CMOXFindInFilesWindow::UpdatePreviewPaneButtons(CMOXFindInFilesTreeModelItem* item) {
    bool previous = false, next = false;
    const QModelIndex current = m_treeViewResults->currentIndex();
    // Column 0 is used whatever column is current, because the child rows and the expanded state
    // belong to the first column's index.
    const QModelIndex row = current.sibling(current.row(), 0);
    if (item && item->IsFileMatch()) {
        // From a file row, next leads to its first line, which needs the file to be expanded.
        // Without a valid current row the expanded state cannot be asked and is not required.
        next = item->childCount() > 0 && (!row.isValid() || m_treeViewResults->isExpanded(row));
    } else if (item && item->IsLineMatch() && row.isValid()) {
        const QModelIndex file = row.parent();
        // Counted in the view's own model, so that the number fits row.row(), which is a position
        // in that same model.
        const int lines = m_treeViewResults->model()->rowCount(file);
        if (m_treeViewResults->isExpanded(file) && lines > 1) {
            // With three lines, row 0 has only next, row 1 has both and row 2 has only previous.
            previous = row.row() > 0;
            next = row.row() < lines - 1;
        }
    }
    m_buttonPreviewPrevious->setEnabled(previous);
    m_buttonPreviewNext->setEnabled(next);
}

// Besides emptying the pane this resets the buttons for the state with no row selected: open and
// go to file need a row, while expand, collapse and save only need the results to have rows.
void CMOXFindInFilesWindow::ClearPreviewPane() {
    m_buttonOpen->setEnabled(false);
    m_buttonGoToFile->setEnabled(false);
    const bool rows = m_resultsProxyModel && m_resultsProxyModel->rowCount() > 0;
    m_buttonExpandAll->setEnabled(rows);
    m_buttonCollapseAll->setEnabled(rows);
    m_buttonSaveAs->setEnabled(rows);
    m_textEditPreview->clear();
    m_labelPreviewFile->setText(tr("File: "));
    m_labelPreviewVersion->setText(tr("Version: "));
    m_labelPreviewSize->setText(tr("Size: "));
    m_labelPreviewMatches->setText(tr("Matches: "));
    m_labelPreviewMatches->setVisible(true);
    UpdateResultsLabel();
}

void CMOXFindInFilesWindow::MoveCurrentRow(int step) {
    const QModelIndex current = m_treeViewResults->currentIndex();
    if (!current.isValid()) return;
    // indexAbove and indexBelow walk the rows as displayed, passing over the children of collapsed
    // files, and give an invalid index at either end of the view.
    const QModelIndex target = step < 0 ? m_treeViewResults->indexAbove(current) : m_treeViewResults->indexBelow(current);
    if (!target.isValid()) return;
    m_treeViewResults->SelectItemAndEnsureVisible(target.sibling(target.row(), 0));
    // The click put the focus on the preview button; giving it back lets the keyboard go on
    // working in the tree.
    m_treeViewResults->setFocus(Qt::OtherFocusReason);
}

void CMOXFindInFilesWindow::slotPreviewPrevious() { MoveCurrentRow(-1); }

void CMOXFindInFilesWindow::slotPreviewNext() { MoveCurrentRow(1); }

void CMOXFindInFilesWindow::slotSplitterResultsMoved(int, int) {
    const QModelIndex current = m_treeViewResults->currentIndex();
    // An empty text with a current row means the row was chosen while the pane was closed. Running
    // the selection handler again fills it; once there is text, further dragging does no work.
    if (IsPreviewPaneVisible() && current.isValid() && m_textEditPreview->toPlainText().isEmpty())
        slotTreeViewResultsSelectionChanged();
}

// Expanding or collapsing changes which steps are possible without changing the current row, so
// the buttons are worked out again here and in the expanded slot.
void CMOXFindInFilesWindow::slotResultsTreeViewItemCollapsed(const QModelIndex&) {
    UpdatePreviewPaneButtons(CurrentItem());
}

void CMOXFindInFilesWindow::slotResultsTreeViewItemExpanded(const QModelIndex&) {
    UpdatePreviewPaneButtons(CurrentItem());
}

bool CMOXFindInFilesWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_treeViewResults && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy)) {
            // Copy pressed in the tree is handed to the preview, so it takes the selected text
            // there and not the row. postEvent takes ownership of the new event, which therefore
            // must be on the heap. Returning true keeps the tree from handling the key as well.
            QApplication::postEvent(m_textEditPreview, new QKeyEvent(QEvent::KeyPress, key->key(), key->modifiers(),
                                                                     key->text(), false, 1));
            return true;
        }
    }
    return CVRMDIWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- export

CMOXFindInFilesFileMatchList* CMOXFindInFilesWindow::CollectVisibleMatches() const {
    // The result is never null: without a proxy model it is an empty list. Clones are added
    // because the caller deletes this list while the model goes on using its own matches.
    auto* list = new CMOXFindInFilesFileMatchList();
    if (!m_resultsProxyModel) return list;
    // Walking the proxy gives the rows as filtered and sorted on screen.
    for (int row = 0; row < m_resultsProxyModel->rowCount(); ++row) {
        const CMOXFindInFilesTreeModelItem* item = m_treeViewResults->ItemAt(m_resultsProxyModel->index(row, 0));
        if (item && item->IsFileMatch()) list->AddMOXFindInFilesFileMatch(item->GetFileMatch()->Clone());
    }
    return list;
}

void CMOXFindInFilesWindow::slotSaveAs() {
    if (!m_resultsProxyModel) return;
    // Collected here only to avoid asking for a path when there is nothing to save; WriteExport
    // collects its own list.
    std::unique_ptr<CMOXFindInFilesFileMatchList> list(CollectVisibleMatches());
    if (!m_browsePathMgr || list->GetCount() == 0) return;
    // Goes in as the preselected filter and comes back as the one the user chose. It is compared
    // below with the same translated text, so both must come from the same tr() call.
    QString chosenFilter = tr(kHTMLFilter);
    const QString path = m_browsePathMgr->getSaveFileName(
        CMOXBrowsePathMgr::kFindInFilesSaveAs, this, tr("Save Result List As"), QString(),
        tr(kHTMLFilter) + QStringLiteral(";;") + tr(kCSVFilter), &chosenFilter, QFileDialog::Options(),
        QStringLiteral("test.csv"));
    if (path.isEmpty()) return;
    WriteExport(path, chosenFilter == tr(kHTMLFilter));
}

bool CMOXFindInFilesWindow::WriteExport(QString path, bool html) {
    std::unique_ptr<CMOXFindInFilesFileMatchList> list(CollectVisibleMatches());
    CZQString text;
    if (html)
        generateHTMLResults(list.get(), text);
    else
        generateCSVResults(list.get(), text);
    // Only a path without a suffix gets one: "list" becomes "list.html" or "list.csv", while
    // "list.txt" stays and the format still follows the html flag.
    if (QFileInfo(path).suffix().isEmpty()) path += html ? QStringLiteral(".html") : QStringLiteral(".csv");
    if (path.isEmpty() || text.IsEmpty()) return true;
    QFile file(path);
    const qint64 size = static_cast<qint64>(text.GetLength());
    // A short write counts as failure, and flush() brings out errors that buffering would
    // otherwise hide until after success had been reported.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(text.GetSafeStringPtr(), size) != size || !file.flush()) {
        VRMessageBox(CZQString("Unable to save the file. Make sure that the file is writable, and that you have "
                               "permission to access it."),
                     this, QMessageBox::NoIcon);
        return false;
    }
    file.close();
    return true;
}

namespace {

void AppendEscaped(CZQString& out, const CZQString& text) { out += ToQString(text).toHtmlEscaped(); }

// At most two significant digits, no trailing zeros: 5, 4.5, 0.
QString StarText(float stars) { return QString::number(static_cast<double>(stars), 'g', 2); }

}  // namespace

void CMOXFindInFilesWindow::generateHTMLLineResult(const CMOXFindInFilesLineMatch* line, CZQString& out) {
    // A null line leaves out as it was.
    if (!line) return;
    out = "Line (";
    out += CZQString::fromInt(static_cast<int>(line->m_lineNumber));
    out += "): ";
    // The same marked-up text as the results rows show, behind the prefix.
    const QString marked = CMOXFindInFilesTreeModelItem::GenerateDisplayText(*line);
    // Cuts everything up to and including the first "): ", three characters long, so that the
    // prefix written above does not appear twice.
    out += marked.mid(marked.indexOf(QStringLiteral("): ")) + 3);
}

void CMOXFindInFilesWindow::generateHTMLResults(const CMOXFindInFilesFileMatchList* list, CZQString& out) {
    // An empty list leaves out untouched, whereas the comma-separated export clears it first.
    if (!list || list->GetCount() == 0) return;
    out = "<!DOCTYPE html><html><head><title>Find in Files Results</title>";
    out += "<style> h3 { padding: 0px; margin: 0px; } h4 { padding: 0px; margin: 0px; } ";
    out += "td.des { vertical-align: top; padding-top:3px; padding-right:3px;  padding-left:3px; padding-bottom:0px;} ";
    out += "td.match { vertical-align: top; padding-top:0px; padding-right:3px;  padding-left:3px; "
           "padding-bottom:3px; } </style>";
    out += "</head><body><table><tr><th>Filename</th><th>Repository</th><th>Relevance</th></tr>";
    // These lists count from 1, so the last index equals GetCount().
    for (uint32_t i = 1; i <= list->GetCount(); ++i) {
        const CMOXFindInFilesFileMatch* match = list->FetchMOXFindInFilesFileMatchAt(i);
        const CMOXFileListObj* file = match ? match->GetFileListObj() : nullptr;
        if (!file) continue;
        out += "<tr><td class=\"des\"><h3>";
        AppendEscaped(out, file->m_name);
        out += "</h3></td><td class=\"des\"><h3>";
        AppendEscaped(out, file->m_repositoryPath);
        out += "</h3></td><td class=\"des\"><h4>";
        // A relevance of -1 is not turned into stars; the cell gets a blank that keeps it from
        // being empty.
        if (match->m_relevance == -1)
            out += "&nbsp;";
        else
            out += StarText(CMOXFindInFilesTreeProxyModel::MapRelevanceToStarValue(match->m_relevance));
        out += "</h4></td></tr>";
        // Each file takes two table rows: its name, repository and stars, then one cell across all
        // three columns with its lines.
        out += "<tr><td colspan=3 class=\"match\"><ul>";
        for (uint32_t j = 1; j <= match->GetMatchedLinesCount(); ++j) {
            const CMOXFindInFilesLineMatch* line = match->GetFindInFilesLineMatchAt(j);
            if (!line) continue;
            CZQString marked;
            generateHTMLLineResult(line, marked);
            out += "<li>";
            out += marked;
            out += "</li>";
        }
        out += "</ul></td></tr>";
    }
    out += "</table></body></html>";
}

// Writes one record per matched line, without a heading row: name, repository, line number, text.
// A file with three matches gives three records repeating its name and repository; a file without
// matched lines gives none.
void CMOXFindInFilesWindow::generateCSVResults(const CMOXFindInFilesFileMatchList* list, CZQString& out) {
    if (!list) return;
    out = CZQString();
    // The text is taken by value because EscForCSV changes it in place, and the match's own
    // strings must stay as they are.
    auto field = [&out](CZQString text) {
        text.EscForCSV(true);
        out += text;
    };
    for (uint32_t i = 1; i <= list->GetCount(); ++i) {
        const CMOXFindInFilesFileMatch* match = list->FetchMOXFindInFilesFileMatchAt(i);
        const CMOXFileListObj* file = match ? match->GetFileListObj() : nullptr;
        if (!file) continue;
        for (uint32_t j = 1; j <= match->GetMatchedLinesCount(); ++j) {
            const CMOXFindInFilesLineMatch* line = match->GetFindInFilesLineMatchAt(j);
            if (!line) continue;
            field(file->m_name);
            out += ",";
            field(file->m_repositoryPath);
            out += ",";
            field(CZQString::fromUInt(line->m_lineNumber));
            out += ",";
            field(line->m_text);
            out += "\n";
        }
    }
}
