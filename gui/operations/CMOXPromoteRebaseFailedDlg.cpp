// The results dialog's construction, codes, rows, selection rules and saved
// layout. The commands are in CMOXPromoteRebaseFailedDlgCommands.cpp, the
// local merge in ...Merge.cpp, labels, attach, review and the exports in
// ...Export.cpp.
#include "gui/operations/CMOXPromoteRebaseFailedDlg.h"
#include "gui/operations/CMOXDuplicateChangesDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdlib>
#include <memory>

#include "foundation/containers/CZQStringList.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "records/CMOXChangeObject.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXFileListObj.h"

namespace {

// An icon that was not loaded (null pointer) becomes an empty pixmap, so the callers can set it
// without a check of their own.
QPixmap Pix(QPixmap* pixmap) { return pixmap ? *pixmap : QPixmap(); }

QPushButton* Button(QWidget* parent, const char* text, const char* name, const char* description) {
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromUtf8(name));
    button->setAccessibleName(QString::fromUtf8(name));
    button->setAccessibleDescription(QString::fromUtf8(description));
    return button;
}

// The codes of promoted, rebased and duplicated rows (see GetTextForAction). In a preview the same
// codes mean that the server would do it, so a row with such a code can still be open; whether it
// is finished is kept in the row's m_bActive.
bool IsDoneAction(uint32_t action) { return action == 0 || action == 1 || action == 7; }

// The row's path: a file's repository path and name, a repository's path.
QString PathOf(const CMOXFileListObj& item) {
    if (item.IsRepository()) return ToShownQString(item.m_repositoryPath);
    CZQString full;
    GetFullFilePathnameFromDirectoryAndFilename(item.m_repositoryPath, item.m_name, full);
    return ToShownQString(full);
}

// Gives an empty text when the item has no such entry; GetTextForReason then falls back to its own
// wording.
CZQString ExtraOf(const CMOXFileListObj& item) {
    // The server's message for the row travels in the check-out
    // working-directory text.
    const CZQString* extra = item.GetCheckoutWorkDir();
    return extra ? *extra : CZQString();
}

}  // namespace

// ---------------------------------------------------------------- construction

CMOXPromoteRebaseFailedDlg::CMOXPromoteRebaseFailedDlg(
    CMOXClientDoc* doc, const CZQString& fromBranch, const CZQString& toBranch, const CZQString& repository,
    const CZQString& comment, bool autoMerge, bool promote, bool fileLevel, bool preview,
    const uint32_t& labelToApply, const CZQString& snapshot, const CVRDateTime& timestamp,
    const CZQString& label, uint32_t stateId, QWidget* parent)
    : CMOXPromoteRebaseFailedDlg(doc, promote ? kMOXDialogType_PromoteResultsDlg : kMOXDialogType_RebaseResultsDlg,
                                 fromBranch, toBranch, repository, comment, autoMerge, promote, false, fileLevel,
                                 preview, labelToApply, MOXBranchMoveBasis{snapshot, timestamp, label, stateId},
                                 parent) {}

// The form without a label: kNoLabel leaves the label box as it is when InitializeCtrls fills the
// label row.
CMOXPromoteRebaseFailedDlg::CMOXPromoteRebaseFailedDlg(CMOXClientDoc* doc, const CZQString& fromBranch,
                                                       const CZQString& toBranch, const CZQString& repository,
                                                       const CZQString& comment, bool autoMerge, bool promote,
                                                       bool fileLevel, bool preview,
                                                       const CZQString& snapshot,
                                                       const CVRDateTime& timestamp, const CZQString& label,
                                                       uint32_t stateId, QWidget* parent)
    : CMOXPromoteRebaseFailedDlg(doc, promote ? kMOXDialogType_PromoteResultsDlg : kMOXDialogType_RebaseResultsDlg,
                                 fromBranch, toBranch, repository, comment, autoMerge, promote, false, fileLevel,
                                 preview, kNoLabel, MOXBranchMoveBasis{snapshot, timestamp, label, stateId},
                                 parent) {}

// The form for duplicated changes. Its promote argument is ignored and false is passed on, so a
// test of m_bPromote is false in this mode and the duplicate flag has to be tested first where the
// wording differs.
CMOXPromoteRebaseFailedDlg::CMOXPromoteRebaseFailedDlg(CMOXClientDoc* doc, const CZQString& fromBranch,
                                                       const CZQString& toBranch, const CZQString& repository,
                                                       const CZQString& comment, bool autoMerge, bool /*promote*/,
                                                       bool fileLevel, bool preview, uint32_t labelToApply,
                                                       QWidget* parent)
    : CMOXPromoteRebaseFailedDlg(doc, kMOXDialogType_DuplicateChangesResultsDlg, fromBranch, toBranch, repository,
                                 comment, autoMerge, false, true, fileLevel, preview, labelToApply,
                                 MOXBranchMoveBasis{}, parent) {}

// The three public forms end here, so the members are set in one place before Construct, which
// reads the mode flags, the label and the repository.
CMOXPromoteRebaseFailedDlg::CMOXPromoteRebaseFailedDlg(CMOXClientDoc* doc, MOXDialogType type,
                                                       const CZQString& fromBranch, const CZQString& toBranch,
                                                       const CZQString& repository, const CZQString& comment,
                                                       bool autoMerge, bool promote, bool duplicate, bool fileLevel,
                                                       bool preview, uint32_t labelToApply,
                                                       const MOXBranchMoveBasis& basis, QWidget* parent)
    : CMOXDialog(doc, type, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_strFromBranch(fromBranch),
      m_strToBranch(toBranch),
      m_strRepository(repository),
      m_strComment(comment),
      m_bAutoMerge(autoMerge),
      m_bPromote(promote),
      m_bDuplicateChanges(duplicate),
      m_bFileLevel(fileLevel),
      m_bPreview(preview),
      m_basis(basis),
      m_idLabelToApply(labelToApply) {
    Construct(parent);
}

// m_pLabels is the one object deleted here by hand. The file lists, the changes and the code
// arrays given to SetFileList are not freed by this destructor.
CMOXPromoteRebaseFailedDlg::~CMOXPromoteRebaseFailedDlg() { delete m_pLabels; }

// The order is fixed: BuildForm creates the widgets that InitializeCtrls then configures, and the
// parent's layout can be copied only once the list and its columns exist.
void CMOXPromoteRebaseFailedDlg::Construct(QWidget* parent) {
    setModal(true);
    BuildForm();
    setWindowTitle(m_bDuplicateChanges ? QStringLiteral("Duplicate Changes Status") : QStringLiteral("Promote Status"));
    GetRootFromRepoPath(m_strRepository, m_strMainline);
    InitializeCtrls();
    if (CMOXClientDoc* doc = GetClientDoc()) m_pBrowsePathMgr = &doc->GetBrowsePathMgr();
    // Over another results dialog (a per-file command's status report) the
    // layout is the parent's, and nothing is saved.
    if (auto* over = qobject_cast<CMOXPromoteRebaseFailedDlg*>(parent)) {
        SetDialogType(kMOXDialogType_None);
        over->CopyConfigurationToChild(this);
    }
}

// Creates the widgets, layouts and tab order without regard to the mode. InitializeCtrls replaces
// neutral texts such as "Do File" and "Do All", hides what the mode does not use and makes the
// connections.
void CMOXPromoteRebaseFailedDlg::BuildForm() {
    setObjectName(QStringLiteral("PromoteRebaseFailed"));
    setAccessibleName(QStringLiteral("Promote or Rebase Preview dialog"));
    setAccessibleDescription(QStringLiteral("use this dialog to preview a promote or rebase"));
    resize(706, 552);
    setSizeGripEnabled(true);
    auto* outer = new QVBoxLayout(this);
    auto* top = new QGridLayout();
    m_labelFrom = new QLabel(QStringLiteral("From branch:"), this);
    m_editFrom = new QLineEdit(this);
    SetQtAccessibleNames(m_editFrom, "m_editFrom", "From branch text");
    m_editFrom->setAccessibleDescription(QStringLiteral("display from branch"));
    m_labelTo = new QLabel(QStringLiteral("To branch:"), this);
    m_editTo = new QLineEdit(this);
    SetQtAccessibleNames(m_editTo, "m_editTo", "To branch text");
    m_editTo->setAccessibleDescription(QStringLiteral("display To branch"));
    top->addWidget(m_labelFrom, 0, 0);
    top->addWidget(m_editFrom, 0, 1);
    top->addWidget(m_labelTo, 1, 0);
    top->addWidget(m_editTo, 1, 1);
    outer->addLayout(top);

    auto* middle = new QHBoxLayout();
    m_list = new CMOXTreeWidget(this, true);
    SetQtAccessibleNames(m_list, "m_list", "Preview list");
    m_list->setAccessibleDescription(QStringLiteral("Preview"));
    middle->addWidget(m_list, 1);
    auto* column = new QVBoxLayout();
    m_buttonDifferences = Button(this, "&Differences", "differences push button", "differences");
    m_buttonHistory = Button(this, "&History", "history push button", "history");
    m_buttonProperties = Button(this, "Pr&operties", "properties push button", "properties");
    // The %INTG_L% code is replaced in InitializeCtrls with the tracker's term. For duplicated
    // changes the button is hidden instead and the code stays in its text.
    m_buttonAttach = Button(this, "&Attach to %INTG_L%...", "attach push button", "attach");
    m_buttonAddToCodeReview =
        Button(this, "Add to Code Revie&w...", "add to code review button", "add to code review");
    m_buttonDoFile = Button(this, "Do File", "do file push button", "do file");
    m_buttonMergeLocally = Button(this, "&Merge Locally", "merge locally push button", "merge locally");
    m_buttonRemove = Button(this, "&Remove", "remove push button", "remove");
    m_buttonBreakShare = Button(this, "&Break Share", "break share push button", "break share");
    m_buttonForce = Button(this, "Do &Force", "do force push button", "do force");
    column->addWidget(m_buttonDifferences);
    column->addWidget(m_buttonHistory);
    column->addWidget(m_buttonProperties);
    column->addSpacing(12);
    column->addWidget(m_buttonAttach);
    column->addWidget(m_buttonAddToCodeReview);
    column->addSpacing(12);
    column->addWidget(m_buttonDoFile);
    column->addWidget(m_buttonMergeLocally);
    column->addWidget(m_buttonRemove);
    column->addWidget(m_buttonBreakShare);
    column->addWidget(m_buttonForce);
    column->addStretch();
    middle->addLayout(column);
    outer->addLayout(middle, 1);

    auto* comments = new QGridLayout();
    m_labelComments = new QLabel(QStringLiteral("Comm&ents:"), this);
    m_editComments = new QPlainTextEdit(this);
    SetQtAccessibleNames(m_editComments, "m_editComments", "Comments editable text");
    m_editComments->setAccessibleDescription(QStringLiteral("Enter comments"));
    // Tab moves on to the next control instead of entering a tab character into the comment.
    m_editComments->setTabChangesFocus(true);
    m_editComments->setMaximumHeight(80);
    m_labelComments->setBuddy(m_editComments);
    m_buttonDoAll = Button(this, "Do All", "do all push button", "do all");
    comments->addWidget(m_labelComments, 0, 0, 1, 2);
    comments->addWidget(m_editComments, 1, 0);
    comments->addWidget(m_buttonDoAll, 1, 1, Qt::AlignTop);
    outer->addLayout(comments);

    // The three label widgets sit in a frame of their own, so a status report can hide the whole
    // row with one call.
    m_frameLabel = new QFrame(this);
    auto* labelRow = new QHBoxLayout(m_frameLabel);
    labelRow->setContentsMargins(0, 0, 0, 0);
    m_checkLabel = new QCheckBox(QStringLiteral("Label promoted files in destination:"), m_frameLabel);
    SetQtAccessibleNames(m_checkLabel, "label promoted files check box", "label promoted files");
    m_comboLabel = new QComboBox(m_frameLabel);
    SetQtAccessibleNames(m_comboLabel, "label promoted files in destination combo box",
                         "select label promoted files in destination");
    m_buttonSelectLabel = Button(m_frameLabel, "Select...", "select label push button", "select label");
    labelRow->addWidget(m_checkLabel);
    labelRow->addWidget(m_comboLabel, 1);
    labelRow->addWidget(m_buttonSelectLabel);
    outer->addWidget(m_frameLabel);

    auto* bottom = new QHBoxLayout();
    m_buttonSaveAs = Button(this, "&Save As...", "save as push button", "save as");
    m_buttonPrint = Button(this, "&Print...", "print push button", "print");
    m_buttonClose = Button(this, "&Close", "close push button", "close Preview");
    bottom->addWidget(m_buttonSaveAs);
    bottom->addWidget(m_buttonPrint);
    bottom->addStretch();
    bottom->addWidget(m_buttonClose);
    outer->addLayout(bottom);

    // The visual order is not the tab order: the comment box comes right after the list, ahead of
    // the command column. The loop links neighbours, so the 21 widgets take 20 calls. A new
    // control has to be added here to get its place in the chain.
    QWidget* order[] = {m_editFrom,
                        m_editTo,
                        m_list,
                        m_editComments,
                        m_buttonDifferences,
                        m_buttonHistory,
                        m_buttonProperties,
                        m_buttonAttach,
                        m_buttonAddToCodeReview,
                        m_buttonDoFile,
                        m_buttonMergeLocally,
                        m_buttonRemove,
                        m_buttonBreakShare,
                        m_buttonForce,
                        m_buttonDoAll,
                        m_checkLabel,
                        m_comboLabel,
                        m_buttonSelectLabel,
                        m_buttonSaveAs,
                        m_buttonPrint,
                        m_buttonClose};
    for (size_t i = 1; i < sizeof(order) / sizeof(order[0]); ++i) setTabOrder(order[i - 1], order[i]);
}

// Adapts the built form to its mode, duplicate, promote or rebase, and to preview or status
// report. The rows come later through SetFileList, so the list is still empty when this ends.
void CMOXPromoteRebaseFailedDlg::InitializeCtrls() {
    const bool promote = m_bPromote;
    const bool duplicate = m_bDuplicateChanges;
    m_buttonDoFile->setText(duplicate ? QStringLiteral("Duplicat&e Changes")
                            : promote ? QStringLiteral("Promo&te File")
                                      : QStringLiteral("R&ebase File"));
    m_buttonRemove->setText(QStringLiteral("&Remove Parent"));
    // Removing the parent's file applies to a promotion alone; slotSelectionChanged enables the
    // button for rows whose reason says that something was not removed.
    m_buttonRemove->setVisible(promote);
    m_buttonBreakShare->setVisible(!duplicate);
    m_buttonForce->setText(duplicate ? QStringLiteral("&Force Overwrite")
                           : promote ? QStringLiteral("&Force Promotion")
                                     : QStringLiteral("&Force Rebase"));
    m_buttonDoAll->setText(duplicate ? QStringLiteral("Duplicate &All")
                           : promote ? QStringLiteral("Promote A&ll")
                                     : QStringLiteral("Rebase A&ll"));
    const QString mode = duplicate ? QStringLiteral("Duplicate Changes")
                         : promote ? QStringLiteral("Promote")
                                   : QStringLiteral("Rebase");
    setWindowTitle(mode + (m_bPreview ? QStringLiteral(" Preview") : QStringLiteral(" Status")));
    // The window and Do All take the icon of the whole operation, which for a branch-level promote
    // or rebase is the branch icon. The per-file buttons use the file icon in either case.
    QPixmap* windowIcon = duplicate ? g_ppixmapDuplicateChanges
                          : promote ? (m_bFileLevel ? g_ppixmapPromoteFile : g_ppixmapPromoteBranch)
                                    : (m_bFileLevel ? g_ppixmapRebaseFile : g_ppixmapRebaseBranch);
    QPixmap* fileIcon = duplicate ? g_ppixmapDuplicateChanges : promote ? g_ppixmapPromoteFile : g_ppixmapRebaseFile;
    if (windowIcon) setWindowIcon(*windowIcon);
    m_buttonDoFile->setIcon(Pix(fileIcon));
    m_buttonForce->setIcon(Pix(fileIcon));
    m_buttonDoAll->setIcon(Pix(windowIcon));

    // 1. Attach with the tracker's term and icon (no attaching of duplicated
    // changes).
    if (duplicate) {
        m_buttonAttach->hide();
        m_buttonAddToCodeReview->hide();
    } else {
        // The replacement must come first: the pixmap kept for attached rows is taken from the
        // button's icon, and the minimum width below is measured from its final text.
        QtReplaceIntegrationFieldCode(m_buttonAttach, GetClientDoc());
        m_pixmapAttached = m_buttonAttach->icon().pixmap(16, 16, QIcon::Normal, QIcon::Off);
        m_buttonAttach->setMinimumWidth(m_buttonAttach->sizeHint().width());
        connect(m_buttonAttach, &QPushButton::clicked, this, &CMOXPromoteRebaseFailedDlg::slotButtonAttach);
    }

    if (!m_bPreview) {
        // 2. A status report has no label row, Do All or comments.
        m_checkLabel->setEnabled(false);
        m_comboLabel->setEnabled(false);
        m_buttonSelectLabel->setEnabled(false);
        m_frameLabel->hide();
        m_buttonDoAll->hide();
        m_labelComments->hide();
        m_editComments->hide();
    } else {
        // 3. The label row of a preview.
        m_checkLabel->setText(duplicate ? QStringLiteral("Label changed files in destination:")
                              : promote ? QStringLiteral("Label promoted files in destination:")
                                        : QStringLiteral("Label rebased files in destination:"));
        // Without the right to label, the box stays disabled, so the combo is not filled by the
        // next step either.
        if (!CanUserLabel()) {
            m_checkLabel->setChecked(false);
            m_checkLabel->setEnabled(false);
            m_comboLabel->setEnabled(false);
            m_buttonSelectLabel->setEnabled(false);
        }
        resize(sizeHint().width(), sizeHint().height());
        if (m_checkLabel->isEnabled() && PopulateLabelCombo(false)) {
            // kNewLabelChecked is a marker and not a label ID: it ticks the box and picks the
            // first entry. It is then reset to kNoLabel so that it is not taken for the ID of a
            // label.
            if (m_idLabelToApply == kNewLabelChecked) {
                m_checkLabel->setChecked(true);
                m_comboLabel->setCurrentIndex(0);
                m_idLabelToApply = kNoLabel;
            } else if (m_idLabelToApply != kNoLabel) {
                // The ID is kept in a local and written back at the end, so the requested label
                // stays set even when neither fill of the combo lists it.
                const uint32_t wanted = m_idLabelToApply;
                int found = m_comboLabel->findData(wanted);
                // The second fill runs only when the first does not contain the label. If it is
                // still not found, the box is ticked but the combo keeps its current entry.
                if (found < 0 && PopulateLabelCombo(true)) found = m_comboLabel->findData(wanted);
                m_checkLabel->setChecked(true);
                if (found >= 0) m_comboLabel->setCurrentIndex(found);
                m_idLabelToApply = wanted;
            }
        }
    }

    // 4. The branches and the comment.
    const QColor background = palette().color(QPalette::Window);
    SetQtWidgetReadOnly(m_editFrom, background, true);
    SetQtWidgetReadOnly(m_editTo, background, true);
    m_editFrom->setText(ToShownQString(m_strFromBranch));
    m_editTo->setText(ToShownQString(m_strToBranch));
    SetShownField(m_editComments, m_strComment);

    // 5. Icons.
    m_buttonDifferences->setIcon(Pix(g_ppixmapDifferences));
    m_buttonHistory->setIcon(Pix(g_ppixmapHistory));
    m_buttonProperties->setIcon(Pix(g_ppixmapProperties));
    m_buttonMergeLocally->setIcon(Pix(g_ppixmapMerge));
    m_buttonRemove->setIcon(Pix(g_ppixmapRemoveFiles));
    m_buttonBreakShare->setIcon(Pix(g_ppixmapBreakShare));
    m_buttonAddToCodeReview->setIcon(Pix(g_ppixmapAddToCodeReview));
    m_buttonAddToCodeReview->setToolTip(QStringLiteral("Add changes to code review"));
    m_buttonSaveAs->setIcon(Pix(g_ppixmapSave));
    m_buttonPrint->setIcon(Pix(g_ppixmapPrint));

    // 6. The list.
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    // Six columns exist in every mode, so the kColumn numbers hold throughout; the versions column
    // is just hidden outside duplicated changes. The index column is hidden in all modes and ties
    // a row to its place in the parallel lists.
    m_list->setColumnCount(6);
    QStringList headers{QStringLiteral("Status"), QStringLiteral("File"), QStringLiteral("Action"),
                        QStringLiteral("Reason")};
    if (duplicate) headers << QStringLiteral("Differences between versions");
    m_list->setHeaderLabels(headers);
    m_list->setColumnHidden(kColumnVersions, !duplicate);
    m_list->setColumnHidden(kColumnIndex, true);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->Sort(kColumnFile, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    m_list->setFocus();
    m_buttonProperties->setText(QStringLiteral("Info"));
    // Info needs the properties dialogs.
    m_buttonProperties->setVisible(MOXOpeners::Installed<CMOXPropertiesOpener>());

    // 7. Sizes.
    const int width = promote ? 180 : 160;
    // Attach is left out because its minimum width was already set from its own, variable text.
    // Both print and save buttons get a smaller width in the next loop.
    for (QPushButton* button : {m_buttonDifferences, m_buttonHistory, m_buttonProperties, m_buttonDoFile,
                                m_buttonMergeLocally, m_buttonRemove, m_buttonBreakShare, m_buttonForce,
                                m_buttonDoAll, m_buttonClose, m_buttonAddToCodeReview}) {
        SetQtMacSizeFix(button);
        button->setMinimumWidth(width);
    }
    for (QPushButton* button : {m_buttonSaveAs, m_buttonPrint}) {
        SetQtMacSizeFix(button);
        button->setMinimumWidth(130);
    }

    // 8. Connections.
    connect(m_buttonClose, &QPushButton::clicked, this, &CMOXPromoteRebaseFailedDlg::reject);
    connect(m_buttonDoAll, &QPushButton::clicked, this, &CMOXPromoteRebaseFailedDlg::accept);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this,
            &CMOXPromoteRebaseFailedDlg::slotSelectionChanged);
    connect(m_buttonDifferences, &QPushButton::clicked, this,
            &CMOXPromoteRebaseFailedDlg::slotButtonDifferences);
    connect(m_buttonHistory, &QPushButton::clicked, this, &CMOXPromoteRebaseFailedDlg::slotButtonHistory);
    connect(m_buttonProperties, &QPushButton::clicked, this,
            &CMOXPromoteRebaseFailedDlg::slotButtonProperties);
    connect(m_buttonDoFile, &QPushButton::clicked, this, &CMOXPromoteRebaseFailedDlg::slotButtonDoFile);
    connect(m_buttonMergeLocally, &QPushButton::clicked, this,
            &CMOXPromoteRebaseFailedDlg::slotButtonMergeLocally);
    connect(m_buttonRemove, &QPushButton::clicked, this, &CMOXPromoteRebaseFailedDlg::slotButtonRemove);
    connect(m_buttonForce, &QPushButton::clicked, this, &CMOXPromoteRebaseFailedDlg::slotButtonDoForce);
    connect(m_buttonBreakShare, &QPushButton::clicked, this,
            &CMOXPromoteRebaseFailedDlg::slotButtonBreakShare);
    connect(m_buttonAddToCodeReview, &QPushButton::clicked, this,
            &CMOXPromoteRebaseFailedDlg::slotAddToCodeReview);
    connect(m_buttonSaveAs, &QPushButton::clicked, this, &CMOXPromoteRebaseFailedDlg::slotButtonSaveAs);
    connect(m_buttonPrint, &QPushButton::clicked, this, &CMOXPromoteRebaseFailedDlg::slotButtonPrint);
    connect(m_buttonSelectLabel, &QPushButton::clicked, this, &CMOXPromoteRebaseFailedDlg::slotSelectLabel);
    // The two label signals are connected after the combo was filled and the box ticked, so those
    // first settings do not run the slots. slotLabelToggled is then called by hand to bring the
    // row into line.
    connect(m_checkLabel, &QCheckBox::toggled, this, &CMOXPromoteRebaseFailedDlg::slotLabelToggled);
    connect(m_comboLabel, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXPromoteRebaseFailedDlg::slotLabelSelectedChanged);
    m_labelConnected = true;
    // isHidden() is used because the dialog is not on screen yet: isVisible() would be false for
    // every child here, while isHidden() is true just for a row that was hidden on purpose.
    if (!m_frameLabel->isHidden()) slotLabelToggled();
    // With no rows and no selection this turns off the row commands and Do All until SetFileList
    // brings rows.
    slotSelectionChanged();

    // 9. The first show takes its width from the size hint.
    m_horizontalResizeMode = kResizeSizeHint;
}

// The command among the user's granted ones ("Add/Remove Files from
// Labels"); false without a security record.
bool CMOXPromoteRebaseFailedDlg::CanUserLabel() const {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    return cache && cache->CanUserDo(kMOXLabelFilesCommand);
}

bool CMOXPromoteRebaseFailedDlg::IsLabelChecked() const { return m_checkLabel && m_checkLabel->isChecked(); }

QString CMOXPromoteRebaseFailedDlg::GetComments() const { return ToQString(ShownFieldValue(m_editComments)); }

// A preview uses the help page of its dialog type; a status report names its page itself, since it
// shares the type with the preview.
CZQString CMOXPromoteRebaseFailedDlg::GetF1HelpAlias() {
    if (m_bPreview) return CMOXDialog::GetF1HelpAlias();
    return CZQString(m_bPromote ? "Promote Branch" : "Rebase Branch");
}

// ---------------------------------------------------------------- codes

QString CMOXPromoteRebaseFailedDlg::GetTextForAction(uint32_t action, bool preview) {
    // The row is the action code and the column is the tense: 0 for what was done, 1 for what a
    // preview announces. Action 4 reads "Could not promote" in a report and "Will not promote" in
    // a preview. Codes above 8 give "Unknown". The order must match the action codes.
    static const QString kTexts[][2] = {
        {QStringLiteral("Promoted"), QStringLiteral("Will promote")},
        {QStringLiteral("Rebased"), QStringLiteral("Will rebase")},
        {QStringLiteral("None"), QStringLiteral("None")},
        {QStringLiteral("User action required"), QStringLiteral("User action required")},
        {QStringLiteral("Could not promote"), QStringLiteral("Will not promote")},
        {QStringLiteral("Could not rebase"), QStringLiteral("Will not rebase")},
        {QStringLiteral("User action required"), QStringLiteral("User action required")},
        {QStringLiteral("Duplicated changes"), QStringLiteral("Will duplicate changes")},
        {QStringLiteral("Could not duplicate changes"), QStringLiteral("Will not duplicate changes")},
    };
    static const QString kUnknown = QStringLiteral("Unknown");
    return action <= 8 ? kTexts[action][preview ? 1 : 0] : kUnknown;
}

QString CMOXPromoteRebaseFailedDlg::GetTextForReason(uint32_t action, uint32_t reason, bool preview,
                                                     bool isFile, const CZQString& extra) const {
    // Indexed by reason code. The null entries (12 to 16, 28, 29 and 39) are the reasons whose
    // text depends on the arguments and is made in the switch below. The modified, merge, conflict
    // and binary groups each run plain, moved, renamed, moved and renamed: reason 6 is "Modified
    // requiring merge (renamed)". An entry added in the middle would shift the texts after it.
    static const char* const kFixed[40] = {
        "Modified file",
        "Modified file (moved)",
        "Modified file (renamed)",
        "Modified file (moved and renamed)",
        "Modified requiring merge",
        "Modified requiring merge (moved)",
        "Modified requiring merge (renamed)",
        "Modified requiring merge (moved and renamed)",
        "Auto-merge conflict",
        "Auto-merge conflict (moved)",
        "Auto-merge conflict (renamed)",
        "Auto-merge conflict (moved and renamed)",
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        "File checked out",
        "Binary files are different",
        "Binary files are different (moved)",
        "Binary files are different (renamed)",
        "Binary files are different (moved and renamed)",
        "Invalid ancestor for merge",
        "Base file for share not found",
        "Share conflicts with removed file",
        "Security settings do not allow this action",
        "Unable to determine common ancestor for merge",
        "Renamed",
        nullptr,
        nullptr,
        "Name conflicts with existing file or repository",
        "Unable to rename repository due to checked out file",
        "Destination file does not exist.",
        "Changes already applied in branch.",
        "Files are identical.",
        "Moved",
        "Moved and renamed",
        "Destination does not exist.",
        "Unable to move repository due to checked out file",
        nullptr,
    };
    switch (reason) {
        case 12: {
            QString text = isFile ? QStringLiteral("New file") : QStringLiteral("New repository");
            // For a change that could not be duplicated, the new file is the obstacle: the text
            // becomes "New file would overwrite existing file".
            if (action == eBranchActionCouldNotDuplicate)
                text += QStringLiteral(" would overwrite existing file");
            return text;
        }
        case 13:
            return isFile ? QStringLiteral("New file because target removed")
                          : QStringLiteral("New repository because target removed");
        case 14:
            return preview ? QStringLiteral("Will not remove") : QStringLiteral("Did not remove");
        case 15:
            return preview ? QStringLiteral("Will not removed (renamed)")
                           : QStringLiteral("Did not remove (renamed)");
        case 16:
            return preview ? QStringLiteral("Will remove") : QStringLiteral("Removed");
        case 28:
            // The message from the server is the text itself here; the plain word "error" stands
            // in when none came with the row.
            return extra.IsEmpty() ? QStringLiteral("error") : ToShownQText(extra, false);
        case 29:
            // The same reason has two meanings. With a user action pending, the text names the
            // broken share the user has to deal with; otherwise it reports the share that the
            // operation broke, such as "Broke parent share" for a promotion.
            if (action == eBranchActionUserActionOnFile)
                return m_bPromote ? QStringLiteral("Child share broken")
                                  : QStringLiteral("Parent share broken");
            return m_bPromote ? QStringLiteral("Broke parent share") : QStringLiteral("Broke child share");
        case 39:
            return QStringLiteral("Denied by trigger: ") + ToShownQText(extra, false);
        default:
            break;
    }
    // The range test guards the table against codes of 40 and above, which fall through to
    // "Unknown". Each text is converted on its first use and then shared by the rows of all
    // results dialogs.
    if (reason < 40 && kFixed[reason]) {
        static QString cache[40];
        if (cache[reason].isEmpty()) cache[reason] = QString::fromUtf8(kFixed[reason]);
        return cache[reason];
    }
    return QStringLiteral("Unknown");
}

// Actions 4, 5 and 8, the failures, reach the default along with codes that are not known, so an
// unexpected action shows as an error and not as a success.
QPixmap CMOXPromoteRebaseFailedDlg::GetPixmapForAction(uint32_t action, bool preview) {
    switch (action) {
        case 0:
        case 1:
        case 7:
            return Pix(preview ? g_ppixmapListOkPreview : g_ppixmapListOk);
        case 2:
            return Pix(g_ppixmapClear);
        case 3:
        case 6:
            return Pix(g_ppixmapListWarning);
        default:
            return Pix(g_ppixmapListError);
    }
}

// Attaching needs a promoted or rebased row whose reason stands for changed content: modified or
// merged (0 to 7), new (12, 13) or a differing binary file (18 to 21). Action 0 with reason 16, a
// removal, is refused, and so is every duplicated change (action 7).
bool CMOXPromoteRebaseFailedDlg::IsAttachableAction(uint32_t action, uint32_t reason) {
    if (action != 0 && action != 1) return false;
    return reason <= 7 || reason == 12 || reason == 13 || (reason >= 18 && reason <= 21);
}

namespace {

// Positions are 1-based, as in the file lists, so 0 is refused as well as anything past the count.
// The value is read into a local first, so the caller's variable is unchanged on failure.
bool Fetch(const CAdvDynamicArray* array, uint32_t index, uint32_t& value) {
    if (!array || index == 0 || index > array->GetCount()) return false;
    uint32_t item = 0;
    if (!array->FetchItemAt(index, &item)) return false;
    value = item;
    return true;
}

// A missing array or a position out of range is ignored without notice. The bounds match those of
// Fetch, so what can be stored can also be read back.
void Store(CAdvDynamicArray* array, uint32_t index, uint32_t value) {
    if (!array || index == 0 || index > array->GetCount()) return;
    array->SetItemAt(index, &value);
}

}  // namespace

// A missing entry reads as "none". Zero would not do as the fallback, because action 0 means
// promoted and the row would look finished.
uint32_t CMOXPromoteRebaseFailedDlg::GetBranchActionAtIndex(uint32_t index) const {
    uint32_t value = eBranchActionNone;
    return Fetch(m_pActions, index, value) ? value : uint32_t(eBranchActionNone);
}

// A missing entry reads as an error, since reason 0 would claim a modified file.
uint32_t CMOXPromoteRebaseFailedDlg::GetBranchReasonAtIndex(uint32_t index) const {
    uint32_t value = eBranchReasonError;
    return Fetch(m_pReasons, index, value) ? value : uint32_t(eBranchReasonError);
}

// Writes into the array handed to SetFileList, so its owner sees the change too. The row's text
// and icon are not touched; RenderRow does that.
void CMOXPromoteRebaseFailedDlg::SetBranchActionAtIndex(uint32_t index, uint32_t action) {
    Store(m_pActions, index, action);
}

void CMOXPromoteRebaseFailedDlg::SetBranchReasonAtIndex(uint32_t index, uint32_t reason) {
    Store(m_pReasons, index, reason);
}

// ---------------------------------------------------------------- rows

void CMOXPromoteRebaseFailedDlg::SetFileList(CMOXFileList* source, CMOXFileList* destination,
                                             CAdvDynamicArray* actions, CAdvDynamicArray* reasons) {
    // The pointers are kept, not copied, and each row also stores the address of its source item.
    // The lists and arrays therefore have to outlive the rows. All four run in parallel: position
    // i in one belongs to position i in the others.
    m_pSourceFiles = source;
    m_pDestinationFiles = destination;
    m_pActions = actions;
    m_pReasons = reasons;
    m_list->clear();
    // With any of the four missing, the list stays empty and the buttons are left as they were.
    if (!source || !destination || !actions || !reasons) return;
    // A preview keeps the per-file button in any case. A status report keeps it only if some row
    // still asks for a user action other than breaking a share.
    bool doFileNeeded = m_bPreview;
    CMOXClientDoc* doc = GetClientDoc();
    QList<QTreeWidgetItem*> rows;
    for (uint32_t i = 1; i <= source->GetCount(); ++i) {
        CMOXFileListObj* item = source->FetchMOXFileListObjAt(i);
        // A skipped item leaves a gap in the numbering instead of shifting it: if item 2 is null,
        // the rows carry 1 and 3 and still match the arrays.
        if (!item) continue;
        uint32_t action = GetBranchActionAtIndex(i);
        uint32_t reason = GetBranchReasonAtIndex(i);
        // A file refused for binary differences whose type can be merged is turned into a merge
        // conflict that waits for the user. The new codes are written back because
        // slotSelectionChanged reads the arrays, not the row; without that the row would show a
        // conflict while its buttons followed the old codes.
        if ((action == 4 || action == 5 || action == 8) && reason == eBranchReasonBinaryDifferences && doc &&
            doc->CanFileBeMerged(item->m_name, item->m_fileType)) {
            action = eBranchActionUserActionOnFile;
            reason = eBranchReasonMergeConflict;
            SetBranchActionAtIndex(i, action);
            SetBranchReasonAtIndex(i, reason);
        }
        auto* row = new CMOXTreeWidgetItem();
        row->setText(kColumnFile, PathOf(*item));
        // The 1-based position travels in the hidden column, so a row finds its entries in the
        // parallel lists however the view is sorted. IndexOfRow reads it back.
        row->setText(kColumnIndex, QString::number(i), static_cast<unsigned>(i));
        // The address of the source item is stored as a number in the status column; SourceOf
        // turns it back into a pointer.
        row->setData(kColumnStatus, Qt::UserRole,
                     QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(item)));
        row->setIcon(kColumnStatus, GetPixmapForAction(action, m_bPreview));
        row->setText(kColumnAction, GetTextForAction(action, m_bPreview));
        row->setText(kColumnReason,
                     GetTextForReason(action, reason, m_bPreview, item->IsFile(), ExtraOf(*item)));
        if (action == eBranchActionUserActionOnFile && reason != eBranchReasonShareBroken)
            doFileNeeded = true;
        // In a report, promoted and rebased rows are finished from the start and count as
        // processed. In a preview the same actions are still to be done, so the rows stay active.
        if (!m_bPreview && (action == 0 || action == 1)) row->m_bActive = false;
        rows << row;
    }
    // Sorting is off while the rows go in, so the list is ordered once for all of them instead of
    // on every insertion.
    m_list->setSortingEnabled(false);
    m_list->addTopLevelItems(rows);
    m_list->setSortingEnabled(true);
    if (!doFileNeeded) m_buttonDoFile->hide();
    m_nIndexColumn = kColumnIndex;
    m_list->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    // Columns are fitted to their contents only when no layout is stored for this dialog;
    // otherwise the widths the user saved would be overwritten.
    if (!GetConfiguration() || !GetConfiguration()->FindConfigurationForDialog(doc))
        for (int c = 0; c <= kColumnReason; ++c) m_list->resizeColumnToContents(c);
    // The new rows and codes change which commands apply even when no selection signal comes, so
    // the buttons are worked out again here.
    slotSelectionChanged();
}

void CMOXPromoteRebaseFailedDlg::SetFileList(const CMOXChangeObjectList* changes, CMOXFileList* destination,
                                             CAdvDynamicArray* actions, CAdvDynamicArray* reasons) {
    m_pChangeObjects = changes;
    // There are no source file items in this mode. With the list null,
    // GetSelectedSingleSourceAndDestinationFiles returns neither file.
    m_pSourceFiles = nullptr;
    m_pDestinationFiles = destination;
    m_pActions = actions;
    m_pReasons = reasons;
    m_list->clear();
    // Unlike the file form, a missing destination list is accepted: the rows need just the changes
    // and the codes, and the getters that use the destination check for null.
    if (!changes || !actions || !reasons) return;
    bool doFileNeeded = m_bPreview;
    CMOXClientDoc* doc = GetClientDoc();
    m_list->setSortingEnabled(false);
    for (uint32_t i = 1; i <= changes->GetCount(); ++i) {
        const CMOXChangeObject* change = changes->FetchChangeObjectAt(i);
        if (!change) continue;
        uint32_t action = GetBranchActionAtIndex(i);
        uint32_t reason = GetBranchReasonAtIndex(i);
        // The same rewrite as for file rows, for the one failure a duplicate can have. The type
        // passed is the binary one, so whether a merge is possible is asked for the path as a
        // binary file.
        if (action == eBranchActionCouldNotDuplicate && reason == eBranchReasonBinaryDifferences && doc &&
            doc->CanFileBeMerged(change->m_filePath, kMOXFileTypeBinary)) {
            action = eBranchActionUserActionOnFile;
            reason = eBranchReasonMergeConflict;
            SetBranchActionAtIndex(i, action);
            SetBranchReasonAtIndex(i, reason);
        }
        auto* row = new CMOXTreeWidgetItem();
        row->setText(kColumnFile, ToShownQString(change->m_filePath));
        row->setText(kColumnIndex, QString::number(i), static_cast<unsigned>(i));
        row->setData(kColumnStatus, Qt::UserRole,
                     QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(change)));
        row->setIcon(kColumnStatus, GetPixmapForAction(action, m_bPreview));
        row->setText(kColumnAction, GetTextForAction(action, m_bPreview));
        // A change has no message of its own, so the extra text is empty: reason 28 shows "error"
        // and reason 39 ends after its prefix.
        row->setText(kColumnReason, GetTextForReason(action, reason, m_bPreview, true, CZQString()));
        row->setText(kColumnVersions,
                     ToQString(CMOXDuplicateChangesDlg::DetermineVersionDisplay(
                         change->m_startVersion, change->m_endVersion, change->m_fileType)));
        if (action == eBranchActionUserActionOnFile && reason != eBranchReasonShareBroken) doFileNeeded = true;
        m_list->addTopLevelItem(row);
        // Here a duplicated change (action 7) counts as finished too. MarkItemAsProcessed is used
        // because it also sets the pseudo-disabled state that finished rows have in this mode.
        if (!m_bPreview && IsDoneAction(action)) MarkItemAsProcessed(row);
    }
    m_list->setSortingEnabled(true);
    if (!doFileNeeded) m_buttonDoFile->hide();
    m_nIndexColumn = kColumnIndex;
    m_list->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    if (!GetConfiguration() || !GetConfiguration()->FindConfigurationForDialog(doc))
        for (int c = 0; c <= kColumnVersions; ++c) m_list->resizeColumnToContents(c);
    slotSelectionChanged();
}

// The stored address is compared with the change at the row's position and returned only if both
// agree. A row that no longer matches the list gives null, and its address is never dereferenced.
// Outside duplicate mode the result is null, since the rows then hold file items.
const CMOXChangeObject* CMOXPromoteRebaseFailedDlg::ChangeOf(const QTreeWidgetItem* row) const {
    if (!row || !m_bDuplicateChanges || !m_pChangeObjects) return nullptr;
    const auto* change =
        reinterpret_cast<const CMOXChangeObject*>(row->data(kColumnStatus, Qt::UserRole).value<quintptr>());
    const uint32_t index = IndexOfRow(row);
    return index && m_pChangeObjects->FetchChangeObjectAt(index) == change ? change : nullptr;
}

const CMOXChangeObject* CMOXPromoteRebaseFailedDlg::GetSelectedSingleChangeObject() const {
    return ChangeOf(m_list->GetFirstSelectedItem());
}

// The destination is looked up only when there is a change. The change can still come back with a
// null destination, so callers have to test the two separately.
void CMOXPromoteRebaseFailedDlg::GetSelectedSingleChangeObjectAndDestinationFile(
    const CMOXChangeObject*& change, CMOXFileListObj*& destination) const {
    const QTreeWidgetItem* row = m_list->GetFirstSelectedItem();
    change = ChangeOf(row);
    destination =
        change && m_pDestinationFiles ? m_pDestinationFiles->FetchMOXFileListObjAt(IndexOfRow(row)) : nullptr;
}

// Returns a new list of clones, which the caller takes over; it stays usable after the dialog's
// own changes are gone. Rows without a matching change are left out, so the list may be shorter
// than the selection or empty.
CMOXChangeObjectList* CMOXPromoteRebaseFailedDlg::GetChangesListOfSelectedChangeObjects() const {
    auto* list = new CMOXChangeObjectList();
    for (QTreeWidgetItem* row : m_list->selectedItems())
        if (const CMOXChangeObject* change = ChangeOf(row)) list->AddChangeObject(change->Clone());
    return list;
}

// Parses the hidden index text. A null row or a text without a number gives 0, which is no valid
// position, so Fetch and Store refuse it.
uint32_t CMOXPromoteRebaseFailedDlg::IndexOfRow(const QTreeWidgetItem* row) const {
    return row ? static_cast<uint32_t>(
                     std::strtoul(row->text(kColumnIndex).toLatin1().constData(), nullptr, 10))
               : 0;
}

// The address is cast back without a lookup in the list, so it holds only as long as the source
// list given to SetFileList exists.
CMOXFileListObj* CMOXPromoteRebaseFailedDlg::SourceOf(const QTreeWidgetItem* row) const {
    // A duplicate's rows hold changes, not file items.
    if (!row || m_bDuplicateChanges) return nullptr;
    return reinterpret_cast<CMOXFileListObj*>(row->data(kColumnStatus, Qt::UserRole).value<quintptr>());
}

// Redraws a row after a command has run on it, in the wording of a finished action even when the
// dialog is a preview. It leaves the arrays alone; the codes must also be stored there, or the
// buttons keep following the old ones.
void CMOXPromoteRebaseFailedDlg::RenderRow(QTreeWidgetItem* row, uint32_t action, uint32_t reason,
                                           const CMOXFileListObj& source) {
    row->setIcon(kColumnStatus, GetPixmapForAction(action, false));
    row->setText(kColumnAction, GetTextForAction(action, false));
    row->setText(kColumnReason,
                 GetTextForReason(action, reason, false, !source.IsRepository(), ExtraOf(source)));
}

// A cleared m_bActive is what "processed" means in this dialog: slotSelectionChanged then offers
// no further command on the row except attaching or adding to a review. A null row is ignored by
// the cast.
void CMOXPromoteRebaseFailedDlg::MarkItemAsProcessed(QTreeWidgetItem* row) {
    if (auto* item = dynamic_cast<CVRQTreeWidgetItem*>(row)) {
        item->m_bActive = false;
        if (m_bDuplicateChanges) item->setPsuedoDisabled(true);
    }
}

// A null row or one of another class counts as not processed.
bool CMOXPromoteRebaseFailedDlg::IsItemMarkedAsProcessed(const QTreeWidgetItem* row) {
    auto* item = dynamic_cast<const CVRQTreeWidgetItem*>(row);
    return item && !item->m_bActive;
}

void CMOXPromoteRebaseFailedDlg::MarkAllSelectedAsProcessed() {
    if (!m_list) return;
    for (QTreeWidgetItem* row : m_list->selectedItems()) MarkItemAsProcessed(row);
    // Sorted once, after the last row is marked, and not for each row in turn.
    m_list->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
}

// Gives both files or neither. The outputs are cleared first, so any early return leaves two
// nulls, and a caller needs to test just one of them. With several rows selected the first one
// counts.
void CMOXPromoteRebaseFailedDlg::GetSelectedSingleSourceAndDestinationFiles(
    CMOXFileListObj*& source, CMOXFileListObj*& destination) const {
    source = nullptr;
    destination = nullptr;
    QTreeWidgetItem* row = m_list->GetFirstSelectedItem();
    const uint32_t index = IndexOfRow(row);
    if (!row || !m_pSourceFiles || !m_pDestinationFiles || index == 0) return;
    CMOXFileListObj* s = m_pSourceFiles->FetchMOXFileListObjAt(index);
    CMOXFileListObj* d = m_pDestinationFiles->FetchMOXFileListObjAt(index);
    if (!s || !d) return;
    source = s;
    destination = d;
}

namespace {

// Adds a copy of item unless one of that name, repository and kind is there.
void AddUniqueCopy(CMOXFileList& list, const CMOXFileListObj& item) {
    if (list.FindMOXFileListObj(item.m_repositoryPath, item.m_name, item.IsFile())) return;
    list.AddMOXFileListObjToList(item.Clone(), false, false);
}

}  // namespace

// Returns a new list of copies for the caller to take over, so a command can change it without
// touching the dialog's items. It is empty for duplicated changes, where SourceOf gives null.
CMOXFileList* CMOXPromoteRebaseFailedDlg::GetFileListCopyOfSelectedSourceBranchFiles() const {
    auto* list = new CMOXFileList();
    for (QTreeWidgetItem* row : m_list->selectedItems())
        if (const CMOXFileListObj* item = SourceOf(row)) AddUniqueCopy(*list, *item);
    return list;
}

// Goes by the row's position and not by the stored address, so it also works for duplicated
// changes. Without a destination list the result is an empty list, not null.
CMOXFileList* CMOXPromoteRebaseFailedDlg::GetFileListCopyOfSelectedDestinationBranchFiles() const {
    auto* list = new CMOXFileList();
    if (!m_pDestinationFiles) return list;
    for (QTreeWidgetItem* row : m_list->selectedItems())
        if (const CMOXFileListObj* item = m_pDestinationFiles->FetchMOXFileListObjAt(IndexOfRow(row)))
            AddUniqueCopy(*list, *item);
    return list;
}

// Adds the destination items themselves, not copies as the two methods above do, so the caller's
// list is valid only while the destination list exists.
void CMOXPromoteRebaseFailedDlg::GetSelectedFilesForReview(CMOXFileList& shared) const {
    if (!m_pDestinationFiles) return;
    for (QTreeWidgetItem* row : m_list->selectedItems()) {
        const uint32_t index = IndexOfRow(row);
        // Only finished rows with an attachable result go to a review. A row that a preview merely
        // announces is passed over, although its action code is the same.
        if (!IsItemMarkedAsProcessed(row)) continue;
        if (!IsAttachableAction(GetBranchActionAtIndex(index), GetBranchReasonAtIndex(index))) continue;
        CMOXFileListObj* item = m_pDestinationFiles->FetchMOXFileListObjAt(index);
        if (!item || shared.FindMOXFileListObj(item->m_repositoryPath, item->m_name, item->IsFile()))
            continue;
        shared.AddMOXFileListObjToList(item, false, false);
    }
}

// ---------------------------------------------------------------- enabling

void CMOXPromoteRebaseFailedDlg::slotSelectionChanged() {
    // Works in two passes. The first looks at all rows, for Do All and the label row. The second
    // goes through the selection: every command starts as allowed and each row can only take it
    // away, so a command stays enabled if all selected rows permit it. The codes come from the
    // arrays, the finished state from the row.
    if (!m_list) return;
    bool differences = true, history = true, info = true, doFile = true, merge = true, remove = true,
         force = true, breakShare = true;
    bool seenDone = false, allOpen = false, labelOpen = false, noOpenSelected = true;
    int count = 0;
    for (int r = 0; r < m_list->topLevelItemCount(); ++r) {
        QTreeWidgetItem* row = m_list->topLevelItem(r);
        const uint32_t reason = GetBranchReasonAtIndex(IndexOfRow(row));
        // The two flags differ in one reason. If the only open rows are new because their target
        // was removed, the label row stays available while Do All is disabled. Rows that are
        // finished or were not removed count for neither.
        if (!IsItemMarkedAsProcessed(row) && reason != eBranchReasonNotRemoved) {
            labelOpen = true;
            if (reason != eBranchReasonNewBecauseTargetRemoved) allOpen = true;
        }
    }
    bool stop = false;
    for (QTreeWidgetItem* row : m_list->selectedItems()) {
        ++count;
        // Once the outcome is settled, the remaining rows are still counted, because the enabling
        // below depends on the exact number selected.
        if (stop) continue;
        const uint32_t index = IndexOfRow(row);
        const uint32_t action = GetBranchActionAtIndex(index);
        const uint32_t reason = GetBranchReasonAtIndex(index);
        // A finished row rules out every command of the column. What remains is attaching and
        // reviewing, which need a promoted or rebased file with an attachable reason; one finished
        // row without that blocks both for the whole selection.
        if (IsItemMarkedAsProcessed(row)) {
            differences = history = info = doFile = merge = remove = force = breakShare = false;
            const CMOXFileListObj* source = SourceOf(row);
            if (!m_bDuplicateChanges && (action == 0 || action == 1) && IsAttachableAction(action, reason) &&
                source && source->IsFile()) {
                seenDone = true;
            } else {
                noOpenSelected = false;
                stop = true;
            }
            continue;
        }
        // An open row blocks attaching, so a promoted file selected together with a pending one
        // leaves Attach and the code review button disabled.
        noOpenSelected = false;
        const bool removeReason =
            reason == eBranchReasonNotRemoved || reason == eBranchReasonNotRemovedRenamed;
        if (m_bDuplicateChanges) {
            // A change of one version (or from none) has nothing of its own
            // to compare unless the server could not duplicate it as it is.
            const CMOXChangeObject* change = ChangeOf(row);
            // Versions 0 to 5 or 5 to 5 count as single and 3 to 5 does not. The exception in the
            // test below is a new file that would overwrite an existing one, where Differences
            // stays available.
            const bool single =
                change && (change->m_startVersion == 0 || change->m_startVersion == change->m_endVersion);
            if (single && !(action == 8 && reason == 12)) differences = false;
        } else {
            // Differences stays available for the listed reasons alone. Among the modified, merge,
            // conflict and binary groups these are the plain and renamed forms; the moved ones (1,
            // 3, 5 and so on) are not listed and switch it off.
            switch (reason) {
                case 0:
                case 2:
                case 4:
                case 6:
                case 8:
                case 10:
                case 17:
                case 18:
                case 20:
                case 26:
                case 32:
                case 33:
                    break;
                default:
                    differences = false;
                    break;
            }
        }
        // A broken share is excluded here and is the single case the next line accepts, so one row
        // never allows both the per-file command and Break Share.
        doFile = doFile && (IsDoneAction(action) || (action == 6 && reason != eBranchReasonShareBroken));
        breakShare = breakShare && action == 6 && reason == eBranchReasonShareBroken;
        // Conflicts (8, 10) and an unknown common ancestor (26) can be merged whatever the action.
        // A required merge (4, 6) needs an action that would go through: action 0 with reason 4
        // allows it, action 4 with reason 4 does not. Reason 6 is not accepted for a duplicated
        // change (action 7).
        merge = merge && !removeReason &&
                (action == 3 || reason == 8 || reason == 10 || reason == 26 ||
                 (reason == 4 && IsDoneAction(action)) || (reason == 6 && (action == 0 || action == 1)));
        remove = remove && removeReason;
        // Uses merge and doFile with this row already included, so it has to follow both. Beyond
        // those, force is offered for a new file whose target was removed, differing binary files,
        // a missing destination file, changes already applied, and a duplicate that would
        // overwrite an existing file.
        const bool forceReason = merge || doFile || reason == 13 || (reason >= 18 && reason <= 21) ||
                                 reason == 32 || reason == 33 || (reason == 12 && action == 8);
        // Some rows are refused even with a fitting reason: removals, duplicates with nothing to
        // do, new files that can be duplicated without force, and broken shares, which have their
        // own button.
        force = force && !removeReason && forceReason && !(m_bDuplicateChanges && action == 2) &&
                !(reason == 12 && action == 7) && !(reason == 29 && action == 6);
    }
    // With nothing selected the flags are all still true, so the count is what disables the
    // buttons. The first four commands handle exactly one row; the next four accept any number
    // from one up.
    m_buttonDifferences->setEnabled(differences && count == 1);
    m_buttonHistory->setEnabled(history && count == 1);
    m_buttonProperties->setEnabled(info && count == 1);
    m_buttonMergeLocally->setEnabled(merge && count == 1);
    m_buttonDoFile->setEnabled(doFile && count >= 1);
    m_buttonRemove->setEnabled(remove && count >= 1);
    m_buttonForce->setEnabled(force && count >= 1);
    m_buttonBreakShare->setEnabled(breakShare && count >= 1);
    // Depends on the whole list and not on the selection, so it stays enabled while finished rows
    // are selected as long as other rows are open.
    m_buttonDoAll->setEnabled(allOpen);
    m_buttonAttach->setEnabled(seenDone && noOpenSelected);
    m_buttonAddToCodeReview->setEnabled(seenDone && noOpenSelected);
    // The right is asked for again on each call. The label controls need a preview with open rows,
    // and the combo and its button also need the box to be ticked.
    if (CanUserLabel()) {
        m_checkLabel->setEnabled(labelOpen && m_bPreview);
        m_comboLabel->setEnabled(labelOpen && m_bPreview && m_checkLabel->isChecked());
        m_buttonSelectLabel->setEnabled(labelOpen && m_bPreview && m_checkLabel->isChecked());
    } else {
        // Also unticks the box, not just disables it, so that IsLabelChecked cannot report a label
        // the user may not apply.
        m_checkLabel->setChecked(false);
        m_checkLabel->setEnabled(false);
        m_comboLabel->setEnabled(false);
        m_buttonSelectLabel->setEnabled(false);
    }
}

// ---------------------------------------------------------------- layout

void CMOXPromoteRebaseFailedDlg::CopyConfigurationToChild(CMOXPromoteRebaseFailedDlg* child) {
    // Passes on the layout as it is now, including unsaved changes to size and columns, by writing
    // it as text and reading that into the child. Both dialogs declare the same parts, so the text
    // fits. Without a configuration, or with an empty text, the child keeps the size it was built
    // with.
    CMOXDialogConfiguration* layout = GetConfiguration();
    if (!child || !layout) return;
    const CZQString text = layout->BuildCurrentConfiguration();
    if (!text.IsEmpty()) CMOXDialogConfiguration_Parts(child).RestoreConfigurationFromRegistryString(text);
}

void CMOXPromoteRebaseFailedDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    // The assignment replaces whatever the vector held. The columns are those of m_list, so
    // BuildForm must have run before the parts are asked for.
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_list)};
}
