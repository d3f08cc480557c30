/*
 * Puts a review file pane into a document window and passes loading and "is this the file you
 * show" questions on to it. The pane is either made here or taken over from a tab, and both
 * constructors first give the window its general title and icon, which a more exact title may then
 * replace. Loading a branch file sets the title again and, for unaddressed comments, the window
 * type. A drop point has to be set before show(), which moves the window there after the base
 * class has shown it.
 */
#include "gui/review/CMOXCodeReviewFileWindow.h"

#include <QCoreApplication>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSplitter>

#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/review/CMOXCodeReviewControllers.h"
#include "gui/review/CMOXCodeReviewFilePane.h"
#include "gui/review/CMOXCodeReviewListModel.h"
#include "records/CMOXCodeReview.h"
#include "records/CMOXFileListObj.h"
#include "gui/framework/coreqt/ShownNameQt.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("CodeReviewFileWindow", text); }

}  // namespace

CMOXCodeReviewFileWindow::CMOXCodeReviewFileWindow(QWidget* parent, CMOXClientDoc* doc)
    : CVRMDIWindow(parent, doc, kMOXDialogType_CodeReviewFileWindow) {
    SetUpWindow();
    m_pane = new CMOXCodeReviewFilePane(this, doc);
    setCentralWidget(m_pane);
}

CMOXCodeReviewFileWindow::CMOXCodeReviewFileWindow(QWidget* parent, CMOXCodeReviewFilePane* pane,
                                                   CMOXClientDoc* doc)
    : CVRMDIWindow(parent, doc, kMOXDialogType_CodeReviewFileWindow) {
    SetUpWindow();
    // With no pane to take over, the window ends up just as the other constructor leaves it, under
    // the general title.
    if (!pane) {
        m_pane = new CMOXCodeReviewFilePane(this, doc);
        setCentralWidget(m_pane);
        return;
    }
    // Out of the tab widget it was in, into this window.
    m_pane = pane;
    setCentralWidget(pane);
    // Qt hides a widget when its parent changes, so the pane has to be made visible again after
    // the move.
    pane->setVisible(true);
    pane->m_inReviewWindow = true;
    QString title = Tr("Code Review File");
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    if (cache) {
        const CMOXCodeReviewListModel& model = cache->Part<CMOXCodeReviewListController>().GetModel();
        // Each name is looked up and added on its own, so an unknown one leaves out just its own
        // part. With review "Login" and file "a.cpp" the title is "Code Review File - Login -
        // a.cpp"; without the review it is "Code Review File - a.cpp".
        if (const CMOXCodeReview* review = model.FindCodeReviewInModel(pane->GetMainlineName(), pane->GetCodeReviewID()))
            title += QStringLiteral(" - ") + ToShownQString(review->m_name);
        if (const CMOXCodeReviewFile* file = model.FindCodeReviewFileInModel(
                pane->GetMainlineName(), pane->GetCodeReviewID(), pane->GetCodeReviewFileID()))
            title += QStringLiteral(" - ") + ToShownQString(file->m_fileName);
    }
    setWindowTitle(title);
}

void CMOXCodeReviewFileWindow::SetUpWindow() {
    setWindowTitle(Tr("Review File"));
    QIcon icon;
    // Both pixmaps go into one icon, from which Qt picks the better fit for the size it draws. A
    // pixmap that isn't loaded is skipped.
    if (g_ppixmapCodeReviewFile) icon.addPixmap(*g_ppixmapCodeReviewFile);
    if (g_ppixmapCodeReviewFile32) icon.addPixmap(*g_ppixmapCodeReviewFile32);
    setWindowIcon(icon);
}

void CMOXCodeReviewFileWindow::SetInitialPosition(const QPoint& screenPoint) {
    BuildDialogConfigurationIfNeeded();
    // Just remembered here; show() does the moving. The flag is needed because any point, (0, 0)
    // included, is a valid position.
    m_hasInitialPosition = true;
    m_initialPosition = screenPoint;
}

void CMOXCodeReviewFileWindow::show() {
    CVRMDIWindow::show();
    if (!m_hasInitialPosition) return;
    // The drop point wins over the remembered place; inside a window area
    // it is in the area's coordinates.
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (sub && sub->mdiArea()) {
        // The sub-window is moved, not this widget, which sits inside its frame. With the
        // viewport's corner at screen (100, 80), a drop at (400, 300) becomes (300, 220) in the
        // area.
        sub->move(sub->mdiArea()->viewport()->mapFromGlobal(m_initialPosition));
        return;
    }
    move(m_initialPosition);
}

// The pane is not deleted here: as central widget it is a child of the window, and Qt deletes it
// with its parent.
CMOXCodeReviewFileWindow::~CMOXCodeReviewFileWindow() = default;

bool CMOXCodeReviewFileWindow::SetBranchFileToWindow(QWidget* messageParent, uint32_t branchID,
                                                     const CMOXFileListObj& file, bool unaddressed) {
    if (!m_pane) return false;
    if (unaddressed) {
        setWindowTitle(Tr("View Unaddressed Comments - ") + ToShownQString(file.m_name));
        // Changes the type given by the constructor, so the layout is remembered apart from that
        // of an ordinary review window.
        SetWindowType(kMOXDialogType_ViewUnaddressedComments);
    } else {
        setWindowTitle(Tr("Review File - ") + ToShownQString(file.m_name));
    }
    return m_pane->SetBranchFileToPane(messageParent, branchID, file, CZQString(), CAdvDynamicArray(4), unaddressed);
}

bool CMOXCodeReviewFileWindow::IsForBranchFile(const CZQString& mainline, uint32_t branchID,
                                               const CMOXFileListObj& file, bool unaddressed) const {
    return m_pane && m_pane->IsForBranchFile(mainline, branchID, file, CZQString(), CZQString(), unaddressed);
}

bool CMOXCodeReviewFileWindow::IsForReviewFile(const CZQString& mainline, uint32_t reviewID,
                                               uint32_t reviewFileID) const {
    return m_pane && m_pane->IsForCodeReviewFile(mainline, reviewID, reviewFileID);
}

void CMOXCodeReviewFileWindow::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts.clear();
    // The splitter is reached through the pane, so without a pane the list stays empty.
    if (!m_pane) return;
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Position(), CMOXLayoutPart::Splitter(m_pane->m_splitterComments)};
}
