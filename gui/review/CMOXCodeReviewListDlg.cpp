/*
 * Wraps a code review list pane in a dialog that comes in two kinds: one picks a single review,
 * the other only shows reviews for a file. Each constructor creates the pane first, then calls
 * SetUpDialog, which puts the pane into the dialog's layout, and then hides the pane options its
 * kind does not use. In the selection kind the pane's signals end the dialog, and the caller reads
 * the chosen review from it afterwards. The first show may widen the window to fit the columns,
 * unless a saved configuration exists.
 */
#include "gui/review/CMOXCodeReviewListDlg.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/files/ZQPathHelpers.h"
#include "foundation/containers/CZQStringList.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/review/CMOXCodeReviewListPane.h"
#include "records/CMOXFileListObj.h"
#include "gui/framework/coreqt/ShownNameQt.h"

namespace {

// The texts are looked up under the fixed context "CodeReviewListDlg", so translations must be
// filed under that name and not under the class name.
QString Tr(const char* text) { return QCoreApplication::translate("CodeReviewListDlg", text); }

constexpr Qt::WindowFlags kFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
}  // namespace

CMOXCodeReviewListDlg::CMOXCodeReviewListDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline,
                                             uint32_t filterID)
    : CMOXDialog(doc, kMOXDialogType_CodeReviewSelectDlg, parent, kFlags), m_selection(true) {
    setWindowTitle(Tr("Select Code Review"));
    m_pane = new CMOXCodeReviewListPane(this, doc, mainline, filterID);
    // SetUpDialog adds m_pane to the layout, so the pane must exist by now.
    SetUpDialog();
    m_pane->m_frameFilters->hide();
    m_pane->HideOpenReviewOption();
    m_pane->HideStartReviewOption();
    m_pane->HideDeleteOption();
    m_pane->HideAddFilesOption();
    m_pane->HideReportOnOption();
    m_pane->m_treeviewCodeReviews->setSelectionMode(QAbstractItemView::SingleSelection);
    // These two connections decide what exec() returns; the selector in
    // RegisterAsCodeReviewSelector reads the chosen review only after accept.
    connect(m_pane, &CMOXCodeReviewListPane::signalSelect, this, &QDialog::accept);
    connect(m_pane, &CMOXCodeReviewListPane::signalCancel, this, &QDialog::reject);
}

CMOXCodeReviewListDlg::CMOXCodeReviewListDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline,
                                             const CZQString& branch, const CMOXFileListObj& file,
                                             const CZQString& version)
    : CMOXDialog(doc, kMOXDialogType_CodeReviewsForFileDlg, parent, kFlags), m_selection(false) {
    CZQString path;
    // With "src" and "a.cpp" as parts and "3" as version, the title reads "View Code Reviews -
    // src/a.cpp (Version 3)". Without a path the version is left out too.
    GetFullFilePathnameFromDirectoryAndFilename(file.m_repositoryPath, file.m_name, path, '/');
    QString title = Tr("View Code Reviews");
    if (!path.IsEmpty()) {
        title += QStringLiteral(" - ") + ToShownQString(path);
        if (!version.IsEmpty()) title += QStringLiteral(" (Version ") + ToShownQString(version) + QStringLiteral(")");
    }
    setWindowTitle(title);
    m_pane = new CMOXCodeReviewListPane(this, doc, mainline, branch, file, version);
    SetUpDialog();
    m_pane->HideCreateReviewOption();
    m_pane->HideOpenReviewOption();
    m_pane->HideStartReviewOption();
    m_pane->HideDeleteOption();
    m_pane->HideAddFilesOption();
    m_pane->m_frameButtons->hide();
    m_pane->HideReportOnOption();
    m_pane->m_treeviewCodeReviews->setSelectionMode(QAbstractItemView::NoSelection);
    m_pane->SetFileActivationEnabled(false);
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    m_buttonClose = new QPushButton(Tr("Close"), this);
    m_buttonClose->setObjectName(QStringLiteral("m_buttonClose"));
    SetQtMacSizeFix(m_buttonClose);
    row->addWidget(m_buttonClose);
    // The cast is valid only because SetUpDialog installed a QVBoxLayout; another layout type
    // there would break this line. The button row ends up below the pane.
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
    connect(m_buttonClose, &QPushButton::clicked, this, &QDialog::reject);
}

CMOXCodeReviewListDlg::~CMOXCodeReviewListDlg() = default;

void CMOXCodeReviewListDlg::SetUpDialog() {
    if (g_ppixmapCodeReview) setWindowIcon(*g_ppixmapCodeReview);
    setSizeGripEnabled(true);
    // Constructing the layout with the dialog as parent also installs it as the dialog's layout,
    // which the file constructor relies on when it adds its button row.
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_pane);
}

void CMOXCodeReviewListDlg::showEvent(QShowEvent* event) {
    CMOXDialog::showEvent(event);
    // A dialog gets a show event each time it is shown again; the flag limits the width check and
    // the connection below to the first one.
    if (m_widthChecked || !m_pane) return;
    m_widthChecked = true;
    // Without a saved size the dialog is as wide as the list's fitted
    // columns need (to the screen's width), once its first show placed it,
    // so that no column lies past the list's edge.
    CMOXDialogConfiguration* configuration = GetConfiguration();
    // A saved configuration ends the method here, so neither the first widening nor the one for
    // the rows takes place.
    if (configuration && configuration->FindConfigurationForDialog(GetClientDoc())) return;
    QTimer::singleShot(0, this, [this] { WidenToShowColumns(); });
    // The rows come later and widen the columns to their values: once they
    // have, the dialog widens again, once (then its width is the user's).
    CMOXTreeView* tree = m_pane->m_treeviewCodeReviews;
    // One fitting pass can resize many columns and emits this signal for each. The pending flag
    // folds such a burst into a single deferred widening, and an empty list does not use up the
    // one chance.
    connect(tree->header(), &QHeaderView::sectionResized, this, [this, tree] {
        if (m_widenedForRows || m_widenForRowsPending || !tree->model() ||
            tree->model()->rowCount(tree->rootIndex()) == 0)
            return;
        m_widenForRowsPending = true;
        QTimer::singleShot(0, this, [this, tree] {
            m_widenForRowsPending = false;
            // Set before widening, so that column resizes caused by the widening itself are turned
            // away by the check above.
            m_widenedForRows = true;
            WidenToShowColumns();
        });
    });
}

// Widened, the dialog stays on its screen: its right side (the buttons)
// moves back onto it.
void CMOXCodeReviewListDlg::WidenToShowColumns() {
    const int before = width();
    VRQt_WidenWindowToShowColumns(this, m_pane->m_treeviewCodeReviews);
    const QScreen* screen = this->screen();
    // A window whose width did not change is left where it is, even if it already reaches past the
    // screen's edge.
    if (!screen || width() == before) return;
    const QRect area = screen->availableGeometry();
    const int frame = frameGeometry().width() - geometry().width();
    const int right = frameGeometry().left() + width() + frame;
    // QRect::right() is left + width - 1, hence the + 1. On an area from 0 to 1919, a window at x
    // 1500 with a width of 600 and a frame of 16 ends at 2116, which is 196 too far, so it moves
    // to x 1304. The max keeps the left edge on the screen when the window is wider than the area.
    if (right > area.right() + 1)
        move(std::max(area.left(), x() - (right - area.right() - 1)), y());
}

CZQString CMOXCodeReviewListDlg::GetF1HelpAlias() {
    return CZQString(m_selection ? "SelectCodeReview" : "ViewCodeReviews");
}

void CMOXCodeReviewListDlg::SetSelectedCodeReviewByID(const CZQString& mainline, uint32_t reviewID) {
    if (m_pane) m_pane->SetSelectedCodeReviewByID(mainline, reviewID, false);
}

bool CMOXCodeReviewListDlg::GetSelectedCodeReviewID(CZQString& mainline, uint32_t& reviewID) const {
    return m_pane && m_pane->GetSelectedCodeReviewID(mainline, reviewID);
}

// A dialog without a pane counts as empty.
bool CMOXCodeReviewListDlg::IsCodeReviewListEmpty() const { return !m_pane || m_pane->IsCodeReviewListEmpty(); }

void CMOXCodeReviewListDlg::RegisterAsCodeReviewSelector() {
    MOXOpeners::Install<CMOXCodeReviewSelector>([](CMOXClientDoc* doc, QWidget* parent, const CZQString& mainline,
                                                   uint32_t selected, CZQString& chosenMainline, uint32_t& id,
                                                   uint32_t filterID) {
        CMOXCodeReviewListDlg dialog(parent, doc, mainline, filterID);
        dialog.SetSelectedCodeReviewByID(mainline, selected);
        // On cancel the caller's chosenMainline and id are not written. The dialog lives on the
        // stack, so the selection has to be read before returning.
        if (dialog.exec() != QDialog::Accepted) return false;
        return dialog.GetSelectedCodeReviewID(chosenMainline, id);
    });
}

// ---------------------------------------------------------------- layout

void CMOXCodeReviewListDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts.clear();
    CMOXCodeReviewListPane* pane = GetPane();
    if (!pane) return;
    // The lambdas keep the bare pane pointer, so the parts may be used only while the dialog and
    // its pane exist.
    parts = {CMOXLayoutPart::Size(),
             CMOXLayoutPart::Segments(
                 1, [pane](CZQString& text) { text += pane->GetColumnSettingsInSaveFormat(); },
                 [pane](const std::vector<const CZQString*>& segments) {
                     // Reading segment 0 relies on the count of 1 given to Segments above.
                     pane->SetColumnSettingsFromSaveFormat(*segments[0]);
                 }),
             CMOXLayoutPart::AfterRestore([pane] {
                 if (pane->layout()) pane->layout()->invalidate();
             })};
}
