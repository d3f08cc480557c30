/*
 * Wraps one code review list pane in a document window and passes nearly every query and command
 * on to it. The two constructors differ in what they add: a mainline window relays the pane's
 * focus and selection signals, while a file window hides several options and shows a count and the
 * file in its status bar. Both create the pane first and then call SetUpWindow, which works on it.
 * The forwarding methods test for a pane and without one give neutral answers, such as an empty
 * text or kNoID.
 */
#include "gui/review/CMOXCodeReviewListWindow.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <memory>

#include "foundation/files/ZQPathHelpers.h"
#include "foundation/containers/CZQStringList.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/review/CMOXCodeReviewListModel.h"
#include "gui/review/CMOXCodeReviewListPane.h"
#include "records/CMOXFileListObj.h"
#include "gui/framework/coreqt/ShownNameQt.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("CodeReviewListWindow", text); }

// A pixmap goes in only if its global pointer is set; with neither set the window gets an empty
// icon.
QIcon ReviewIcon() {
    QIcon icon;
    if (g_ppixmapCodeReview) icon.addPixmap(*g_ppixmapCodeReview);
    if (g_ppixmapCodeReview32) icon.addPixmap(*g_ppixmapCodeReview32);
    return icon;
}

// Joins with a forward slash on every platform, since the result is a repository path and not a
// local one.
CZQString FullPath(const CMOXFileListObj& file) {
    CZQString path;
    GetFullFilePathnameFromDirectoryAndFilename(file.m_repositoryPath, file.m_name, path, '/');
    return path;
}

}  // namespace

CMOXCodeReviewListWindow::CMOXCodeReviewListWindow(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline,
                                                   uint32_t filterID)
    : CVRMDIWindow(parent, doc, kMOXDialogType_CodeReviewListWindow) {
    setWindowTitle(Tr("Code Reviews"));
    m_pane = new CMOXCodeReviewListPane(this, doc, mainline, filterID);
    SetUpWindow();
    // The window re-emits what the pane reports, so a listener needs to know only the window. A
    // file window does not make these connections.
    connect(m_pane, &CMOXCodeReviewListPane::signalGainedFocus, this, &CMOXCodeReviewListWindow::signalGainedFocus);
    connect(m_pane, &CMOXCodeReviewListPane::signalLostFocus, this, &CMOXCodeReviewListWindow::signalLostFocus);
    connect(m_pane, &CMOXCodeReviewListPane::signalCodeReviewTreeGainedSelection, this,
            &CMOXCodeReviewListWindow::signalCodeReviewTreeGainedSelection);
    connect(m_pane, &CMOXCodeReviewListPane::signalCodeReviewTreeLostSelection, this,
            &CMOXCodeReviewListWindow::signalCodeReviewTreeLostSelection);
}

CMOXCodeReviewListWindow::CMOXCodeReviewListWindow(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline,
                                                   const CZQString& branch, const CMOXFileListObj& file)
    : CVRMDIWindow(parent, doc, kMOXDialogType_ViewCodeReviewsWindow) {
    const CZQString path = FullPath(file);
    QString title = Tr("View Code Reviews");
    if (!path.IsEmpty()) title += QStringLiteral(" - ") + ToShownQString(path);
    setWindowTitle(title);
    m_pane = new CMOXCodeReviewListPane(this, doc, mainline, branch, file, CZQString());
    SetUpWindow();
    m_pane->HideCreateReviewOption();
    m_pane->HideStartReviewOption();
    m_pane->HideDeleteOption();
    m_pane->HideAddFilesOption();
    // In a file window one row at a time can be selected; the mainline constructor leaves the mode
    // as the pane set it.
    m_pane->m_treeviewCodeReviews->setSelectionMode(QAbstractItemView::SingleSelection);
    QStatusBar* bar = statusBar();
    bar->setSizeGripEnabled(true);
    m_countLabel = new QLabel(bar);
    m_countLabel->setObjectName(QStringLiteral("m_labelCount"));
    bar->addPermanentWidget(m_countLabel);
    auto* fileLabel = new QLabel(ToShownQString(branch) + QStringLiteral("::") + ToShownQString(path), bar);
    fileLabel->setObjectName(QStringLiteral("m_labelFile"));
    bar->addPermanentWidget(fileLabel);
    // The pane is already built when this connection is made, so the direct call below supplies
    // the first count.
    connect(m_pane, &CMOXCodeReviewListPane::signalViewUpdated, this,
            &CMOXCodeReviewListWindow::slotUpdateStatusBarCount);
    slotUpdateStatusBarCount();
}

CMOXCodeReviewListWindow::~CMOXCodeReviewListWindow() = default;

// Needs m_pane and its child widgets, so a constructor may call it only after creating the pane.
void CMOXCodeReviewListWindow::SetUpWindow() {
    setWindowIcon(ReviewIcon());
    SetScrollingCentralWidget(m_pane);
    m_pane->m_frameSelectCancel->hide();
    // The list, not the toolbar's address field, has the focus when the window opens.
    SetFirstFocus(m_pane->m_treeviewCodeReviews);
}

void CMOXCodeReviewListWindow::RefreshView() {
    if (m_pane) m_pane->RefreshView();
}

void CMOXCodeReviewListWindow::GetF1HelpAlias(CZQString& alias) { alias = "ViewCodeReviews"; }

CZQString CMOXCodeReviewListWindow::GetColumnSettingsInSaveFormat() const {
    return m_pane ? m_pane->GetColumnSettingsInSaveFormat() : CZQString();
}

void CMOXCodeReviewListWindow::SetColumnSettingsFromSaveFormat(const CZQString& text) {
    if (m_pane) m_pane->SetColumnSettingsFromSaveFormat(text);
}

CZQString CMOXCodeReviewListWindow::GetMainlineName() const {
    return m_pane ? m_pane->GetMainlineName() : CZQString();
}

uint32_t CMOXCodeReviewListWindow::GetCurrentFilterID() const {
    return m_pane ? m_pane->GetCurrentFilterID() : CMOXCodeReviewListPane::kNoID;
}

CZQString CMOXCodeReviewListWindow::GetSelectionName() const {
    return m_pane ? m_pane->GetSelectionName() : CZQString();
}

bool CMOXCodeReviewListWindow::IsCodeReviewListEmpty() const { return !m_pane || m_pane->IsCodeReviewListEmpty(); }

// Looks at the pane's file ID, not at its filter: a window without a file counts as the general
// one even under a narrow filter. Without a pane the answer is false.
bool CMOXCodeReviewListWindow::IsViewAllCodeReviews() const {
    return m_pane && m_pane->GetFileID() == CMOXCodeReviewListPane::kNoID;
}

bool CMOXCodeReviewListWindow::IsViewCodeReviewsForFile(const CZQString& mainline, const CZQString& branch,
                                                        const CMOXFileListObj* file) const {
    // With no pane, or with a filter other than 0, the window matches only a caller that asks with
    // a null file.
    if (!m_pane || m_pane->GetCurrentFilterID() != 0) return file == nullptr;
    return m_pane->IsViewCodeReviewsForFile(mainline, branch, file, CZQString());
}

void CMOXCodeReviewListWindow::PopulateSelectedData(CZQString& mainline, uint32_t& reviewID,
                                                    uint32_t& branchFileID) const {
    // Preset so that a caller never reads leftover IDs when there is no pane; mainline is left as
    // it was in that case.
    reviewID = branchFileID = CMOXCodeReviewListPane::kNoID;
    if (m_pane) m_pane->PopulateSelectedData(mainline, reviewID, branchFileID);
}

void CMOXCodeReviewListWindow::SelectFromHyperlink(const CZQString& mainline, uint32_t reviewID,
                                                   uint32_t branchFileID) {
    if (!m_pane) return;
    // The row is selected last, once the list shows the right mainline and no narrower filter can
    // hide the review. Review 12 with branch file 0xFFFFFFFF selects the row of review 12; with
    // branch file 40 it selects file 40 under review 12.
    m_pane->SelectMainline(mainline);
    m_pane->SelectFilterAllReviews();
    if (branchFileID == CMOXCodeReviewListPane::kNoID)
        m_pane->SetSelectedCodeReviewByID(mainline, reviewID, true);
    else
        m_pane->SetSelectedFileForCodeReviewID(mainline, reviewID, branchFileID);
}

void CMOXCodeReviewListWindow::slotUpdateStatusBarCount() {
    // A mainline window has no count label, so a call there ends here. In a file window, 7 reviews
    // with 2 unapproved read "7 code reviews (2 unapproved)".
    if (!m_countLabel || !m_pane) return;
    int total = 0, unapproved = 0;
    m_pane->GetCodeReviewCounts(total, unapproved);
    CZQString text;
    text.Format(128, "%d code reviews (%d unapproved)", total, unapproved);
    m_countLabel->setText(ToQString(text));
}

// The window's own focus changes raise the same signals as the relayed ones of the pane, so a
// listener cannot tell the two sources apart.
void CMOXCodeReviewListWindow::focusInEvent(QFocusEvent* event) {
    CVRMDIWindow::focusInEvent(event);
    emit signalGainedFocus();
}

void CMOXCodeReviewListWindow::focusOutEvent(QFocusEvent* event) {
    CVRMDIWindow::focusOutEvent(event);
    emit signalLostFocus();
}

void CMOXCodeReviewListWindow::closeEvent(QCloseEvent* event) {
    // The pane is told first, before the base class handles the close.
    if (m_pane) m_pane->ViewIsClosed();
    CVRMDIWindow::closeEvent(event);
}

void CMOXCodeReviewListWindow::contextMenuEvent(QContextMenuEvent* event) {
    // childAt returns the deepest child at the point, so this holds only over bare pane area. Over
    // the tree or another child widget the base class handles the event.
    if (m_pane && childAt(event->pos()) == m_pane) {
        // The caller owns the menu createPopupMenu returns, and it may be null when there is
        // nothing to list.
        std::unique_ptr<QMenu> menu(createPopupMenu());
        if (menu) menu->exec(event->globalPos());
        return;
    }
    CVRMDIWindow::contextMenuEvent(event);
}

// ---------------------------------------------------------------- layout

void CMOXCodeReviewListWindow::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts.clear();
    CMOXCodeReviewListPane* pane = GetPane();
    if (!pane) return;
    // The callbacks hold the bare pane pointer, so the parts may be used only while the pane
    // lives.
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Position(),
             CMOXLayoutPart::Segments(
                 1, [pane](CZQString& text) { text += pane->GetColumnSettingsInSaveFormat(); },
                 [pane](const std::vector<const CZQString*>& segments) {
                     pane->SetColumnSettingsFromSaveFormat(*segments[0]);
                     // Hiding has to follow the restore, because the saved column text may itself
                     // make these two columns visible.
                     pane->m_treeviewCodeReviews->setColumnHidden(kCodeReviewColFilename, true);
                     pane->m_treeviewCodeReviews->setColumnHidden(kCodeReviewColRepository, true);
                 })};
}
