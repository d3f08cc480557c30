// The branch comparison results window: its form, model stack, the
// relation of the two branches, the counters, the per-server default view,
// the mirroring between the two trees, the column chooser, the command
// enabling, the saved layout and the refresh from the server.
#include "gui/branchdiff/CMOXBranchDiffResultsDlg.h"
#include "gui/framework/widgets/VRQtListUtils.h"

#include <QTimer>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSizeGrip>
#include <QVBoxLayout>
#include <cstdlib>

#include "comms/CMOXComms.h"
#include "foundation/containers/LArray.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/branchdiff/CMOXBranchDiffTreeModel.h"
#include "gui/branchdiff/CMOXBranchDiffTreeSortFilterModel.h"
#include "gui/branchdiff/CMOXBranchDiffTreeView.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/commands/CMOXPopupMenu.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/views/CVRQDifferencesTextEdit.h"
#include "gui/framework/widgets/CMOXNinjaSplitter.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/framework/widgets/VRQTreeViewUtils.h"
#include "gui/framework/document/MOXMainWindowHost.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "records/CMOXBranch.h"
#include "records/CMOXBranchDiffResultsObj.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXNewSecurity.h"
#include "records/MOXCmdStatus.h"

namespace {

// Looks the text up in the "BranchDiffResults" context, so a string moved to the other dialog
// needs its translation there as well.
QString Tr(const char* text) { return QCoreApplication::translate("BranchDiffResults", text); }

using Row = CMOXBranchDiffResultsObj;
using Obj = CMOXFileListObj;

constexpr Qt::WindowFlags kWindowFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
// The parent id that ends a chain of branches: RelateBranches stops climbing when it meets this
// value.
constexpr uint32_t kNoParent = 0xFFFFFFFFu;
constexpr int16_t kSnapshotBranch = 2;
constexpr int kMinimumButtonPane = 112;
// The width in pixels a column gets in both trees when it is switched on from the header menu.
constexpr int kShownColumnWidth = 100;
constexpr int kProgressDelayMs = 4000;

// Security commands.
constexpr uint32_t kAddFile = 25;
constexpr uint32_t kRemoveFile = 26;
constexpr uint32_t kGetFile = 27;
constexpr uint32_t kFileHistory = 33;
constexpr uint32_t kRenameFile = 47;
// Promote and rebase are checked with the command alone. The file commands above go through CanDo,
// which also passes a repository path and a branch.
constexpr uint32_t kPromoteBranch = 38;
constexpr uint32_t kRebaseBranch = 39;

// Auto-default is switched off because push buttons inside a QDialog have it on, and the Enter key
// in a tree or field would then press one of them.
QPushButton* Button(QWidget* parent, const char* name, const char* text, const char* accessible,
                    const char* description) {
    auto* button = new QPushButton(Tr(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    button->setAccessibleName(Tr(accessible));
    button->setAccessibleDescription(Tr(description));
    return button;
}

QCheckBox* Check(QWidget* parent, const char* name, const char* text, const char* accessible,
                 const char* description) {
    auto* box = new QCheckBox(Tr(text), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(Tr(accessible));
    box->setAccessibleDescription(Tr(description));
    return box;
}

QFrame* Line(QWidget* parent, const char* name) {
    auto* line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QLabel* Label(QWidget* parent, const char* name, const char* text) {
    auto* label = new QLabel(Tr(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Gives null for a null row and for a side other than 1 or 2. UpdateButtonEnables relies on this:
// its source side stays 0 for unrelated branches, and side 0 then counts as having no object.
const Obj* SideOf(const Row* row, int side) {
    if (!row) return nullptr;
    return side == 1 ? row->GetItem1() : side == 2 ? row->GetItem2() : nullptr;
}

// Tests the bit of one side; a side other than 1 reads the bit of side 2, and a null row is not
// restricted.
bool Restricted(const Row* row, int side) {
    return row && (row->m_state & (side == 1 ? Row::kStateNoText1 : Row::kStateNoText2)) != 0;
}

// A null object counts as not removed, so callers must test for presence separately.
bool Removed(const Obj* object) { return object && (object->m_flags & Obj::kFlagRemoved) != 0; }

// The value after the key's first occurrence, up to the next ";".
bool KeyValue(const QString& text, const char* key, long& value) {
    // With the text "s1-1;x-40;" and the key "x-", the key is found at 5, the number starts at 7
    // and the semicolon is at 9, which gives 40. A missing key or a missing closing semicolon
    // returns false and leaves the value as it was. Text that is no number reads as 0.
    const int at = text.indexOf(QLatin1String(key));
    if (at < 0) return false;
    const int start = at + static_cast<int>(qstrlen(key));
    const int end = text.indexOf(QLatin1Char(';'), start);
    if (end < 0) return false;
    value = std::strtol(text.mid(start, end - start).toLatin1().constData(), nullptr, 10);
    return true;
}

}  // namespace

// Takes over branch 2, which m_branch2 deletes with the window, while branch 1 stays the caller's
// and must outlive it. The const_cast is there because the owning pointer is not const. The form
// is built first, since the models are attached to its trees, and InitializeCtrls comes after the
// models, because it connects to the selection models that setModel creates.
CMOXBranchDiffResultsDlg::CMOXBranchDiffResultsDlg(MOXMainWindowHost* window, const CMOXBranch* branch1,
                                                   const CMOXBranch* branch2, const CZQString& repository,
                                                   bool recursive, CMOXBranchDiffResultsList* results,
                                                   QWidget* parent)
    : CMOXDialog(window, kMOXDialogType_BranchDiffResults, parent, kWindowFlags),
      m_window(window),
      m_branch1(branch1),
      m_branch2(const_cast<CMOXBranch*>(branch2)),
      m_repository(repository),
      m_recursive(recursive) {
    setModal(true);
    BuildForm();
    setWindowTitle(Tr("Branch Differences"));
    if (g_ppixmapBranchDiff) setWindowIcon(QIcon(*g_ppixmapBranchDiff));
    GetRootFromRepoPath(m_repository, m_rootRepository);

    // The starting options for difference reports: unified format, three lines of context and a
    // limit of 100 differences.
    m_reportOptions = structDiffReportOptions();
    m_reportOptions.limitDifferences = true;
    m_reportOptions.maxDifferences = 100;
    m_reportOptions.contextLines = 3;
    m_reportOptions.unifiedFormat = true;

    // Rows flow from this one model through one shared sort and filter proxy into two side models,
    // one for each tree. Because the proxy is shared, a row has the same place in both trees, and
    // MapToOther can translate an index by going down to the proxy and up the other side.
    m_model = new CMOXBranchDiffTreeModel(window, const_cast<CMOXBranch*>(m_branch1), m_branch2.get(),
                                          m_repository, m_recursive, results, this);
    m_sortFilter = new CMOXBranchDiffTreeSortFilterModel(this, m_model, m_pBranchDiffTreeViewBranch1);
    m_side1 = new CMOXBranchDiffControllerModel(this);
    m_side1->SetSide(false);
    m_side1->SetSortFilterModel(m_sortFilter);
    m_side2 = new CMOXBranchDiffControllerModel(this);
    m_side2->SetSide(true);
    m_side2->SetSortFilterModel(m_sortFilter);
    m_pBranchDiffTreeViewBranch1->setModel(m_side1);
    m_pBranchDiffTreeViewBranch2->setModel(m_side2);
    // Made before InitializeCtrls, whose first map update would otherwise skip them as null.
    m_scrollBar1 = new CVRQDifferencesScrollBar(m_pBranchDiffTreeViewBranch1);
    m_scrollBar2 = new CVRQDifferencesScrollBar(m_pBranchDiffTreeViewBranch2);
    InitializeCtrls();
    // The expansion signals are connected by now, so opening the root in tree 1 opens it in tree 2
    // as well through MirrorExpansion.
    m_pBranchDiffTreeViewBranch1->expand(m_side1->index(0, 0));
}

CMOXBranchDiffResultsDlg::~CMOXBranchDiffResultsDlg() {
    // The menu was built with the actions in m_actions, so it is deleted here, before that member
    // is destroyed.
    delete m_treeMenu;
    m_treeMenu = nullptr;
    // A report file the window still holds is temporary: it is closed first, then removed from the
    // disk, then its object is deleted.
    if (m_lastReportFile) {
        m_lastReportFile->Close();
        m_lastReportFile->Remove();
        delete m_lastReportFile;
    }
    // The views go before the models they show.
    m_pBranchDiffTreeViewBranch1->setModel(nullptr);
    m_pBranchDiffTreeViewBranch2->setModel(nullptr);
}

// ---- form ----

void CMOXBranchDiffResultsDlg::BuildForm() {
    setObjectName(QStringLiteral("BranchDiffResults"));
    resize(802, 662);
    setMinimumWidth(750);
    setSizeGripEnabled(true);
    setAccessibleName(Tr("Branch differences dialog"));
    setAccessibleDescription(Tr("Use this dialog to view branch differences"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(11, 11, 11, 11);
    grid->setSpacing(6);

    auto* top = new QHBoxLayout();
    m_labelRepository = Label(this, "m_labelRepository", "Repository:");
    m_editRepository = new QLineEdit(this);
    m_editRepository->setObjectName(QStringLiteral("m_editRepository"));
    m_editRepository->setAccessibleName(Tr("Repository text"));
    m_editRepository->setAccessibleDescription(Tr("display the repository"));
    m_labelRepository->setBuddy(m_editRepository);
    m_checkRecursive = Check(this, "m_checkRecursive", "Recursive", "recursive check box", "recursive");
    top->addWidget(m_labelRepository);
    top->addWidget(m_editRepository, 1);
    top->addWidget(m_checkRecursive);
    grid->addLayout(top, 0, 0);

    auto* splitter = new CMOXNinjaSplitter(this);
    m_splitterMain = splitter;
    m_splitterMain->setObjectName(QStringLiteral("m_splitterMain"));
    m_splitterMain->setOrientation(Qt::Horizontal);
    m_splitterMain->setHandleWidth(5);
    // No pane can be dragged down to nothing, so both trees and the command buttons stay
    // reachable.
    m_splitterMain->setChildrenCollapsible(false);

    // Builds a heading with icon and name above a tree, and stores the new widgets in the members
    // through the reference parameters. Both sides use it, so their layouts are equal and their
    // rows stand at the same height, which the shared scroll position depends on.
    const auto branchPane = [this](QLabel*& pixmap, QLabel*& name, CMOXBranchDiffTreeView*& tree, const char* pixName,
                                   const char* labelName, const char* text, const char* treeName,
                                   const char* accessible) {
        auto* pane = new QWidget(m_splitterMain);
        auto* column = new QVBoxLayout(pane);
        column->setContentsMargins(0, 0, 0, 0);
        auto* heading = new QHBoxLayout();
        pixmap = Label(pane, pixName, "");
        name = Label(pane, labelName, text);
        heading->addWidget(pixmap);
        heading->addWidget(name, 1);
        column->addLayout(heading);
        tree = new CMOXBranchDiffTreeView(pane);
        tree->setObjectName(QString::fromLatin1(treeName));
        tree->setAccessibleName(Tr(accessible));
        tree->setAccessibleDescription(Tr(accessible));
        column->addWidget(tree);
        return pane;
    };
    QWidget* pane1 = branchPane(m_labelBranch1Pixmap, m_labelBranch1, m_pBranchDiffTreeViewBranch1,
                                "m_labelBranch1Pixmap", "m_labelBranch1", "Branch1",
                                "m_pBranchDiffTreeViewBranch1", "Branch 1 file list");
    m_paneButtons = new QWidget(m_splitterMain);
    auto* buttons = new QVBoxLayout(m_paneButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    m_buttonDifferences = Button(m_paneButtons, "m_buttonDifferences", "&Differences", "differences push button",
                                 "differences");
    m_buttonDiffReport = Button(m_paneButtons, "m_buttonDiffReport", "Di&ff Report", "differences report push button",
                                "differences report");
    m_buttonView = Button(m_paneButtons, "m_buttonView", "&View", "view push button", "view");
    m_buttonHistory = Button(m_paneButtons, "m_buttonHistory", "&History", "history push button", "history");
    m_buttonProperties =
        Button(m_paneButtons, "m_buttonProperties", "&Properties", "properties push button", "properties");
    m_buttonRemove = Button(m_paneButtons, "m_buttonRemove", "&Remove", "remove push button", "remove");
    m_buttonRestore = Button(m_paneButtons, "m_buttonRestore", "Re&store", "restore push button", "restore");
    m_buttonRename = Button(m_paneButtons, "m_buttonRename", "Re&name", "rename push button", "rename");
    m_buttonPromote = Button(m_paneButtons, "m_buttonPromote", "<< Pro&mote", "promote push button", "promote");
    m_buttonRebase = Button(m_paneButtons, "m_buttonRebase", "Re&base >>", "rebase push button", "rebase");
    m_buttonMergeTo2 = Button(m_paneButtons, "m_buttonMergeTo2", "Mer&ge >>",
                              "merge from branch 1 to branch 2  push button", "merge from branch 1 to branch 2");
    m_buttonMergeTo1 = Button(m_paneButtons, "m_buttonMergeTo1", "<< M&erge",
                              "merge from branch 2 to branch 1 push button", "merge from branch 2 to branch 1");
    m_buttonCopyTo2 = Button(m_paneButtons, "m_buttonCopyTo2", "Copy &>>", "copy from branch 1 to branch 2 push button",
                             "copy from branch 1 to branch 2");
    m_buttonCopyTo1 = Button(m_paneButtons, "m_buttonCopyTo1", "&<< Copy", "copy from branch 2 to branch 1 push button",
                             "copy from branch 2 to branch 1");
    const std::vector<std::vector<QPushButton*>> groups = {
        {m_buttonDifferences, m_buttonDiffReport, m_buttonView, m_buttonHistory, m_buttonProperties},
        {m_buttonRemove, m_buttonRestore, m_buttonRename},
        {m_buttonPromote, m_buttonRebase},
        {m_buttonMergeTo2, m_buttonMergeTo1, m_buttonCopyTo2, m_buttonCopyTo1}};
    buttons->addStretch();
    // The 12 pixel gap goes in front of each group but the first, so four groups get three gaps.
    for (size_t g = 0; g < groups.size(); ++g) {
        if (g > 0) buttons->addSpacing(12);
        for (QPushButton* b : groups[g]) buttons->addWidget(b);
    }
    buttons->addStretch();
    QWidget* pane2 = branchPane(m_labelBranch2Pixmap, m_labelBranch2, m_pBranchDiffTreeViewBranch2,
                                "m_labelBranch2Pixmap", "m_labelBranch2", "Branch2",
                                "m_pBranchDiffTreeViewBranch2", "Branch 2 file list");
    // The panes are already children of the splitter, and adding them in this order fixes their
    // indexes as 0, 1 and 2. exec gives stretch to 0 and 2 by number, so a pane added in between
    // would need a change there.
    m_splitterMain->addWidget(pane1);
    m_splitterMain->addWidget(m_paneButtons);
    m_splitterMain->addWidget(pane2);
    grid->addWidget(m_splitterMain, 1, 0);

    auto* options = new QGridLayout();
    m_checkShowIdentical = Check(this, "m_checkShowIdentical", "Show &identical files", "show identical files check box",
                                 "show identical files");
    m_checkShowChanged = Check(this, "m_checkShowChanged", "Show &changed files", "show changed files check box",
                               "show changed files");
    m_checkShowMissing = Check(this, "m_checkShowMissing", "Show mi&ssing files", "show missing files check box",
                               "show missing files");
    m_checkShowRenamed = Check(this, "m_checkShowRenamed", "Sho&w renamed files", "show renamed files check box",
                               "show renamed files");
    m_checkShowMoved =
        Check(this, "m_checkShowMoved", "Show m&oved files", "show moved files check box", "show moved files");
    m_checkShowExcluded = Check(this, "m_checkShowExcluded", "Show e&xcluded files", "Show excluded files checkbox",
                                "Show excluded files");
    m_buttonExpandAll = Button(this, "m_buttonExpandAll", "E&xpand All", "expand all push button", "expand all");
    m_buttonCollapseAll =
        Button(this, "m_buttonCollapseAll", "Co&llapse All", "collapse all push button", "collapse all");
    options->addWidget(m_checkShowIdentical, 0, 0);
    options->addWidget(m_checkShowChanged, 1, 0);
    options->addWidget(m_checkShowMissing, 0, 2);
    options->addWidget(m_checkShowRenamed, 1, 2);
    options->addWidget(m_checkShowMoved, 0, 3);
    options->addWidget(m_checkShowExcluded, 1, 3);
    options->setColumnStretch(4, 1);
    options->addWidget(m_buttonExpandAll, 0, 5, 2, 1);
    options->addWidget(m_buttonCollapseAll, 0, 6, 2, 1);
    grid->addLayout(options, 2, 0);

    auto* status = new QHBoxLayout();
    m_labelStatus = Label(this, "m_labelStatus", "");
    status->addWidget(m_labelStatus);
    status->addStretch();
    // The counter texts are placeholders until InitializeCtrls calls UpdateDisplayCounters.
    m_labelIdentical = Label(this, "m_labelIdentical", "XXX files identical");
    m_labelChanged = Label(this, "m_labelChanged", "XXX files changed");
    m_labelMissing = Label(this, "m_labelMissing", "XX files missing");
    m_labelRenamed = Label(this, "m_labelRenamed", "XX files renamed");
    m_labelMoved = Label(this, "m_labelMoved", "XX files moved");
    m_labelExcluded = Label(this, "m_labelExcluded", "XX files excluded");
    const char* lines[] = {"line1_2", "line2_2", "line4_2", "line4_3", "line"};
    QLabel* counters[] = {m_labelIdentical, m_labelChanged, m_labelMissing, m_labelRenamed, m_labelMoved,
                          m_labelExcluded};
    // Six counters need five dividers, so counter i takes divider name i - 1: counter 1 follows
    // "line1_2" and counter 5 follows "line".
    for (int i = 0; i < 6; ++i) {
        if (i > 0) status->addWidget(Line(this, lines[i - 1]));
        status->addWidget(counters[i]);
    }
    m_buttonClose = Button(this, "m_buttonClose", "Close", "close push button", "close branch differences");
    status->addWidget(m_buttonClose);
    grid->addLayout(status, 3, 0);

    // Qt's tab order follows creation, which would put the command buttons between the two trees.
    // This list brings the trees together ahead of the buttons and must be extended by hand when a
    // control is added.
    QWidget* order[] = {m_editRepository,    m_checkRecursive,     m_pBranchDiffTreeViewBranch1,
                        m_pBranchDiffTreeViewBranch2, m_buttonDifferences, m_buttonDiffReport,
                        m_buttonView,        m_buttonHistory,      m_buttonProperties,
                        m_buttonRemove,      m_buttonRestore,      m_buttonRename,
                        m_buttonPromote,     m_buttonRebase,       m_buttonMergeTo2,
                        m_buttonMergeTo1,    m_buttonCopyTo2,      m_buttonCopyTo1,
                        m_checkShowIdentical, m_checkShowChanged,  m_checkShowMissing,
                        m_checkShowRenamed,  m_checkShowMoved,     m_checkShowExcluded,
                        m_buttonExpandAll,   m_buttonCollapseAll,  m_buttonClose};
    for (size_t i = 1; i < sizeof(order) / sizeof(order[0]); ++i) setTabOrder(order[i - 1], order[i]);
}

// The order matters: restore the layout, create the actions and their menu, copy them to the
// buttons, sort, relate the branches, compute the enabled states, and connect the mirroring last.
// Restoring and sorting change headers and columns, and with the mirrors connected earlier each of
// these changes would be echoed to the other tree.
void CMOXBranchDiffResultsDlg::InitializeCtrls() {
    UpdateDisplayCounters();
    UpdateDisplayOfDiffMap();
    if (m_branch1) {
        m_labelBranch1->setText(ToShownQString(m_branch1->m_name));
        m_labelBranch1Pixmap->setPixmap(CMOXBranchTreeModel::GetPixmapForBranch(*m_branch1));
    }
    if (m_branch2) {
        m_labelBranch2->setText(ToShownQString(m_branch2->m_name));
        m_labelBranch2Pixmap->setPixmap(CMOXBranchTreeModel::GetPixmapForBranch(*m_branch2));
    }
    m_editRepository->setText(ToShownQString(m_repository));
    SetQtWidgetReadOnly(m_editRepository, palette().color(QPalette::Window), true);
    m_editRepository->setEnabled(false);
    m_checkRecursive->setChecked(m_recursive);
    m_checkRecursive->setEnabled(false);

    bool savedLayout = false;
    if (m_window) {
        CMOXDialogConfiguration* configuration = GetConfiguration();
        // The dialog's own stored configuration is preferred. Without one, the window defaults are
        // applied, and an empty default string changes nothing and leaves savedLayout false.
        savedLayout = configuration && configuration->FindConfigurationForDialog(m_window);
        if (!savedLayout) {
            savedLayout = !m_window->GetWindowDefaults().branchDiffSettings.IsEmpty();
            SetViewSettingsFromSaveFormat(m_window->GetWindowDefaults().branchDiffSettings);
        }
    }
    // Without a saved layout the initial widths are the least: each column
    // then shows its header and the values both trees show, once the
    // dialog is on the screen and as folders open, until the user takes a
    // divider.
    m_fitColumns = !savedLayout;
    for (CMOXBranchDiffTreeView* tree : {m_pBranchDiffTreeViewBranch1, m_pBranchDiffTreeViewBranch2}) {
        tree->header()->viewport()->installEventFilter(this);
        // The zero timer puts the fitting off until the signal has been handled. By then
        // MirrorExpansion has opened the same row in the other tree, so both are measured with the
        // same rows. Using this dialog as the context drops a pending call when the dialog is
        // destroyed.
        connect(tree, &QTreeView::expanded, this,
                [this] { QTimer::singleShot(0, this, [this] { FitColumns(); }); });
    }
    // The dialog widens for both trees' fitted columns where the screen has room.
    if (m_fitColumns)
        VRQt_WidenWindowToShowTexts(this, {m_pBranchDiffTreeViewBranch1, m_pBranchDiffTreeViewBranch2});
    QCheckBox* boxes[] = {m_checkShowIdentical, m_checkShowChanged, m_checkShowMissing,
                          m_checkShowRenamed,   m_checkShowMoved,   m_checkShowExcluded};
    // m_show is indexed as identical, changed, missing, renamed, moved, excluded. The box array,
    // the filter call below and the keys "s1-" to "s6-" in SetViewSettingsFromSaveFormat share
    // that order and must change together.
    for (int i = 0; i < 6; ++i) boxes[i]->setChecked(m_show[i]);
    m_sortFilter->SetFilterOptions(m_show[0], m_show[1], m_show[2], m_show[3], m_show[4], m_show[5],
                                   m_hideMissingOrRemovedInBoth);
    m_buttonCollapseAll->setEnabled(false);

    m_actions.reset(new CMOXActions(this));
    m_actions->InitializeActionGroup(CMOXActions::BranchDiff, {
        MOX_HANDLER(actionBranchDiffDifferences, slotBranchDiffDifferences),
        MOX_HANDLER(actionBranchDiffDiffReport, slotBranchDiffDiffReport),
        MOX_HANDLER(actionBranchDiffView, slotBranchDiffView),
        MOX_HANDLER(actionBranchDiffHistory, slotBranchDiffHistory),
        MOX_HANDLER(actionBranchDiffProperties, slotBranchDiffProperties),
        MOX_HANDLER(actionBranchDiffMergeTo1, slotBranchDiffMergeTo1),
        MOX_HANDLER(actionBranchDiffMergeTo2, slotBranchDiffMergeTo2),
        MOX_HANDLER(actionBranchDiffCopyTo1, slotBranchDiffCopyTo1),
        MOX_HANDLER(actionBranchDiffCopyTo2, slotBranchDiffCopyTo2),
        MOX_HANDLER(actionBranchDiffRemove, slotBranchDiffRemove),
        MOX_HANDLER(actionBranchDiffRestore, slotBranchDiffRestore),
        MOX_HANDLER(actionBranchDiffRename, slotBranchDiffRename),
        MOX_HANDLER(actionBranchDiffPromote, slotBranchDiffPromote),
        MOX_HANDLER(actionBranchDiffRebase, slotBranchDiffRebase),
        MOX_HANDLER(actionBranchDiffExpandAll, slotBranchDiffExpandAll),
        MOX_HANDLER(actionBranchDiffCollapseAll, slotBranchDiffCollapseAll),
    });
    m_treeMenu = new CMOXPopupMenu(this, m_window);
    // Needs the action group to be initialized, as the menu is filled from these actions.
    m_treeMenu->CreateMenu(CMOXPopupMenu::MenuBranchDiff, m_actions.get());
    CMOXActions& a = *m_actions;
    const std::pair<QPushButton*, QAction*> pairs[] = {
        {m_buttonDifferences, a.actionBranchDiffDifferences}, {m_buttonDiffReport, a.actionBranchDiffDiffReport},
        {m_buttonView, a.actionBranchDiffView},               {m_buttonHistory, a.actionBranchDiffHistory},
        {m_buttonProperties, a.actionBranchDiffProperties},   {m_buttonMergeTo1, a.actionBranchDiffMergeTo1},
        {m_buttonMergeTo2, a.actionBranchDiffMergeTo2},       {m_buttonCopyTo1, a.actionBranchDiffCopyTo1},
        {m_buttonCopyTo2, a.actionBranchDiffCopyTo2},         {m_buttonRemove, a.actionBranchDiffRemove},
        {m_buttonRestore, a.actionBranchDiffRestore},         {m_buttonRename, a.actionBranchDiffRename},
        {m_buttonPromote, a.actionBranchDiffPromote},         {m_buttonRebase, a.actionBranchDiffRebase},
        {m_buttonExpandAll, a.actionBranchDiffExpandAll},     {m_buttonCollapseAll, a.actionBranchDiffCollapseAll}};
    for (const auto& pair : pairs) {
        if (!pair.second) continue;
        // Text and icon come from the action, so button and menu entry read alike. The texts given
        // in BuildForm remain just for a button whose action is null. The minimum width is taken
        // after the new text is set.
        pair.first->setText(pair.second->text());
        pair.first->setIcon(pair.second->icon());
        SetQtMinimumWidthToSizeHint(pair.first, false);
        SetQtMacSizeFix(pair.first);
    }
    SetQtMacSizeFix(m_buttonClose);

    m_pBranchDiffTreeViewBranch1->installEventFilter(this);
    m_pBranchDiffTreeViewBranch2->installEventFilter(this);
    // A negative column means that no sort column was restored, and the first column is then used
    // so that the sort below has a key.
    if (CVRQCustSortHeaderView* header = m_pBranchDiffTreeViewBranch1->GetSortHeader())
        if (header->m_primarySortCol < 0) header->SetPrimarySortCol(0);
    // Called by hand to sort the shared proxy once and to give both headers the same column and
    // order.
    slotSortingChangedBranch1();
    // Comes after the buttons have taken their texts, because it adds arrows to the promote and
    // rebase actions and copies the result to the buttons. It comes before UpdateButtonEnables,
    // which reads the ancestor flags it sets.
    RelateBranches();
    UpdateButtonEnables();
    m_pBranchDiffTreeViewBranch1->setFocus();

    for (int side = 1; side <= 2; ++side) {
        CMOXBranchDiffTreeView* tree = Tree(side);
        const bool one = side == 1;
        connect(tree, &CMOXBranchDiffTreeView::signalBranchFocusChanged, this,
                one ? &CMOXBranchDiffResultsDlg::slotBranch1InFocus : &CMOXBranchDiffResultsDlg::slotBranch2InFocus);
        ConnectMirror(side, true);
        tree->header()->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(tree->header(), &QHeaderView::customContextMenuRequested, this,
                &CMOXBranchDiffResultsDlg::slotHeaderContextMenu);
        tree->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(tree, &QWidget::customContextMenuRequested, this,
                one ? &CMOXBranchDiffResultsDlg::slotContextMenuBranch1
                    : &CMOXBranchDiffResultsDlg::slotContextMenuBranch2);
        // Direct, because the expansion mirrors must be off before the tree opens its first row. A
        // queued call would arrive after the single rows had already been mirrored one by one.
        connect(tree, &CMOXTreeView::signalAboutToExpandRecursively, this,
                &CMOXBranchDiffResultsDlg::slotAboutToExpandRecursively, Qt::DirectConnection);
        connect(tree, &CMOXTreeView::signalFinishedExpandRecursively, this,
                one ? &CMOXBranchDiffResultsDlg::slotFinishedExpandRecursivelyBranch1
                    : &CMOXBranchDiffResultsDlg::slotFinishedExpandRecursivelyBranch2,
                Qt::DirectConnection);
    }
    ConnectExpansion(true);
    // The clicked signal reports the user's click and not setChecked, so restoring a layout does
    // not run the slot for each box. DeclareLayoutParts calls the slot once after the restore
    // instead.
    for (QCheckBox* box : boxes)
        connect(box, &QCheckBox::clicked, this, &CMOXBranchDiffResultsDlg::slotShowFilesOptionChanged);
    const std::pair<QPushButton*, void (CMOXBranchDiffResultsDlg::*)()> handlers[] = {
        {m_buttonExpandAll, &CMOXBranchDiffResultsDlg::slotBranchDiffExpandAll},
        {m_buttonCollapseAll, &CMOXBranchDiffResultsDlg::slotBranchDiffCollapseAll},
        {m_buttonDifferences, &CMOXBranchDiffResultsDlg::slotBranchDiffDifferences},
        {m_buttonDiffReport, &CMOXBranchDiffResultsDlg::slotBranchDiffDiffReport},
        {m_buttonView, &CMOXBranchDiffResultsDlg::slotBranchDiffView},
        {m_buttonHistory, &CMOXBranchDiffResultsDlg::slotBranchDiffHistory},
        {m_buttonProperties, &CMOXBranchDiffResultsDlg::slotBranchDiffProperties},
        {m_buttonMergeTo1, &CMOXBranchDiffResultsDlg::slotBranchDiffMergeTo1},
        {m_buttonMergeTo2, &CMOXBranchDiffResultsDlg::slotBranchDiffMergeTo2},
        {m_buttonCopyTo1, &CMOXBranchDiffResultsDlg::slotBranchDiffCopyTo1},
        {m_buttonCopyTo2, &CMOXBranchDiffResultsDlg::slotBranchDiffCopyTo2},
        {m_buttonRemove, &CMOXBranchDiffResultsDlg::slotBranchDiffRemove},
        {m_buttonRestore, &CMOXBranchDiffResultsDlg::slotBranchDiffRestore},
        {m_buttonRename, &CMOXBranchDiffResultsDlg::slotBranchDiffRename},
        {m_buttonPromote, &CMOXBranchDiffResultsDlg::slotBranchDiffPromote},
        {m_buttonRebase, &CMOXBranchDiffResultsDlg::slotBranchDiffRebase},
        {m_buttonClose, &CMOXBranchDiffResultsDlg::slotCancel}};
    for (const auto& pair : handlers) connect(pair.first, &QPushButton::clicked, this, pair.second);
}

// Finds out which branch, if either, descends from the other and sets the flags that decide the
// direction of promote and rebase. Direct parents are recognized from the two records. For a
// longer distance the branch list is fetched and the parent ids are followed. It must run once,
// because the arrows are added to the current action texts and a second run would add them again.
void CMOXBranchDiffResultsDlg::RelateBranches() {
    if (m_branch1 && m_branch2) {
        if (m_branch1->m_parentBranchID == m_branch2->GetRecordID()) {
            m_branch2IsAncestor = m_directParent = true;
        } else if (m_branch2->m_parentBranchID == m_branch1->GetRecordID()) {
            m_branch1IsAncestor = m_directParent = true;
        } else if (m_window && m_window->Comms()) {
            CMOXBranchList* list = nullptr;
            if (m_window->Comms()->GetBranchList(m_repository, list) == 0 && list) {
                // Climbs from start through the parent ids until it meets target. If branch 2 has
                // parent 5, and branch 5 has parent 3, which is branch 1, then walk(5, 3) looks up
                // 5, moves to 3 and returns true. An id that is not in the list ends the climb
                // with false. The step limit, tied to the list's size, ends it when parent ids
                // form a ring.
                const auto walk = [list](uint32_t start, uint32_t target) {
                    uint32_t id = start;
                    for (uint32_t steps = 0; steps <= list->GetCount() + 1; ++steps) {
                        if (id == kNoParent) return false;
                        if (id == target) return true;
                        const CMOXBranch* found = nullptr;
                        for (uint32_t i = 1; i <= list->GetCount() && !found; ++i)
                            if (const CMOXBranch* b = list->FetchMOXBranchAt(i))
                                if (b->GetRecordID() == id) found = b;
                        if (!found) return false;
                        id = found->m_parentBranchID;
                    }
                    return false;
                };
                m_branch1IsAncestor = walk(m_branch2->m_parentBranchID, m_branch1->GetRecordID());
                m_branch2IsAncestor = !m_branch1IsAncestor && walk(m_branch1->m_parentBranchID, m_branch2->GetRecordID());
            }
            // Freed after a failed call too, since the call may have set the pointer; the entries
            // go before the list.
            if (list) list->EmptyListAndDeleteContents();
            delete list;
        }
    }
    QAction* promote = m_actions->actionBranchDiffPromote;
    QAction* rebase = m_actions->actionBranchDiffRebase;
    if (!promote || !rebase) return;
    if (m_branch1IsAncestor || m_branch2IsAncestor) {
        const QString promoteText = promote->text(), rebaseText = rebase->text();
        // Branch 1 is shown on the left. When it is the ancestor, changes are promoted to the left
        // and rebased to the right, and the arrows are placed to match. Rebase gets its arrow just
        // for a direct parent, as it is not offered across several levels.
        if (m_branch1IsAncestor) {
            promote->setText(QStringLiteral("<< ") + promoteText);
            if (m_directParent) rebase->setText(rebaseText + QStringLiteral(" >>"));
        } else {
            promote->setText(promoteText + QStringLiteral(" >>"));
            if (m_directParent) rebase->setText(QStringLiteral("<< ") + rebaseText);
        }
        m_buttonPromote->setText(promote->text());
        m_buttonRebase->setText(rebase->text());
        SetQtMinimumWidthToSizeHint(m_buttonPromote, false);
        SetQtMinimumWidthToSizeHint(m_buttonRebase, false);
        if (m_treeMenu) m_treeMenu->insertSeparator(rebase);
    } else {
        // Without a relation the two commands are hidden in the menu, and UpdateButtonEnables
        // keeps their buttons disabled.
        promote->setVisible(false);
        rebase->setVisible(false);
    }
}

// Fixes the button pane to its widest button before the dialog is shown, when icons and arrows are
// already in place. A widest hint of 140 gives 140, while one of 90 gives the minimum of 112. The
// two tree panes then share the remaining width equally.
int CMOXBranchDiffResultsDlg::exec() {
    int width = kMinimumButtonPane;
    for (QWidget* child : m_paneButtons->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        width = std::max(width, child->sizeHint().width());
    m_paneButtons->setFixedWidth(width);
    m_splitterMain->setStretchFactor(0, 1);
    m_splitterMain->setStretchFactor(2, 1);
    m_horizontalResizeMode = kResizeSizeHint;
    m_verticalResizeMode = kResizeSizeHint;
    return CMOXDialog::exec();
}

// Returns true whether or not the refresh succeeded; a failure has by then been reported by the
// refresh itself.
bool CMOXBranchDiffResultsDlg::HandleF5Refresh() {
    RefreshResultsFromServer();
    return true;
}

// ---- counters, maps and the default view ----

void CMOXBranchDiffResultsDlg::FitColumns() {
    // The flag is false from the start when a layout was restored, so fitting does not override
    // the user's saved widths.
    if (!m_fitColumns) return;
    // Each tree's widening is mirrored to the other; neither narrows.
    for (CMOXBranchDiffTreeView* tree : {m_pBranchDiffTreeViewBranch1, m_pBranchDiffTreeViewBranch2})
        VRQt_WidenQTreeViewColumnsToTheirTexts(tree, kVRQtWidestDefaultColumn);
}

void CMOXBranchDiffResultsDlg::showEvent(QShowEvent* event) {
    CMOXDialog::showEvent(event);
    // Put off until the show event has been handled, so the columns are measured in a window that
    // is on the screen.
    QTimer::singleShot(0, this, [this] { FitColumns(); });
}

// The counts cover the whole result and not just the rows the check boxes leave visible. The hide
// flag passed here is the one the filter receives, so rows missing or removed in both branches are
// treated alike. Without results the labels show zeros.
void CMOXBranchDiffResultsDlg::UpdateDisplayCounters() {
    uint32_t identical = 0, changed = 0, missing = 0, renamed = 0, moved = 0, excluded = 0;
    if (m_model && m_model->GetResults())
        m_model->GetResults()->GetFileCounts(m_hideMissingOrRemovedInBoth, identical, changed, missing, renamed,
                                             moved, excluded);
    m_labelIdentical->setText(QString::number(identical) + Tr(" identical files"));
    m_labelChanged->setText(QString::number(changed) + Tr(" changed files"));
    m_labelMissing->setText(QString::number(missing) + Tr(" missing files"));
    m_labelRenamed->setText(QString::number(renamed) + Tr(" renamed files"));
    m_labelMoved->setText(QString::number(moved) + Tr(" moved files "));
    m_labelExcluded->setText(QString::number(excluded) + Tr(" excluded files "));
}

void CMOXBranchDiffResultsDlg::UpdateDisplayOfDiffMap() {
    if (m_scrollBar1) m_scrollBar1->UpdateDifferencesMapping();
    if (m_scrollBar2) m_scrollBar2->UpdateDifferencesMapping();
}

// Reads the text form of the defaults and gives both trees the same columns. Keys that are absent
// keep the current value. A stored width or height of 0 is ignored too, while 0 is a valid x or y.
// From "s3-0;h-0;w-900;" the missing files are switched off, the height stays and the width
// becomes 900. The check boxes are not touched here; InitializeCtrls sets them from m_show
// afterwards.
void CMOXBranchDiffResultsDlg::SetViewSettingsFromSaveFormat(const CZQString& value) {
    if (value.IsEmpty()) return;
    const QString text = ToQString(value);
    m_pBranchDiffTreeViewBranch1->UpdateColumnSettingsFromSaveFormat(text);
    m_pBranchDiffTreeViewBranch2->UpdateColumnSettingsFromSaveFormat(text);
    const char* keys[] = {"s1-", "s2-", "s3-", "s4-", "s5-", "s6-"};
    long number = 0;
    for (int i = 0; i < 6; ++i)
        if (KeyValue(text, keys[i], number)) m_show[i] = number != 0;
    int x = pos().x(), y = pos().y(), h = height(), w = width();
    if (KeyValue(text, "x-", number)) x = static_cast<int>(number);
    if (KeyValue(text, "y-", number)) y = static_cast<int>(number);
    if (KeyValue(text, "h-", number) && number != 0) h = static_cast<int>(number);
    if (KeyValue(text, "w-", number) && number != 0) w = static_cast<int>(number);
    resize(w, h);
    move(x, y);
}

// ---- the saved layout ----

void CMOXBranchDiffResultsDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    // The columns are saved from tree 1 alone and restored to both trees, which is enough because
    // header changes are mirrored between them.
    const auto columns = CMOXLayoutPart::Segments(
        1, [this](CZQString& text) { CMOXDialogConfiguration::AppendCMOXTreeViewConfiguration(m_pBranchDiffTreeViewBranch1, text); },
        [this](const std::vector<const CZQString*>& segments) {
            CMOXDialogConfiguration::RestoreConfigurationToCMOXTreeView(*segments[0], m_pBranchDiffTreeViewBranch1);
            CMOXDialogConfiguration::RestoreConfigurationToCMOXTreeView(*segments[0], m_pBranchDiffTreeViewBranch2);
        });
    // Restored boxes and headers do not act by themselves, so the filter and the sort are applied
    // once, after the other parts are in place.
    const auto follow = CMOXLayoutPart::AfterRestore([this] {
        slotShowFilesOptionChanged();
        slotSortingChangedBranch1();
    });
    // Builds the part list with the first so many check boxes. The older layouts were shorter at
    // the end, so the order of the boxes must stay and new ones go last.
    const auto list = [&](int boxes) {
        CMOXLayoutParts out = {CMOXLayoutPart::Size(), CMOXLayoutPart::Splitter(m_splitterMain), columns};
        QCheckBox* all[] = {m_checkShowIdentical, m_checkShowChanged, m_checkShowMissing,
                            m_checkShowRenamed,   m_checkShowMoved,   m_checkShowExcluded};
        for (int i = 0; i < boxes; ++i) out.push_back(CMOXLayoutPart::Check(all[i]));
        out.push_back(follow);
        return out;
    };
    // The current version 2 stores six boxes, version 0 four and version 1 five. If a box is
    // added, the version must rise and the present list must be kept as a further Earlier entry,
    // or stored layouts would be read with the wrong number of parts.
    parts = list(6);
    parts.push_back(CMOXLayoutPart::Version(2));
    parts.push_back(CMOXLayoutPart::Earlier(0, list(4)));
    parts.push_back(CMOXLayoutPart::Earlier(1, list(5)));
}

// ---- mirroring ----

CMOXBranchDiffTreeView* CMOXBranchDiffResultsDlg::Tree(int side) const {
    return side == 2 ? m_pBranchDiffTreeViewBranch2 : m_pBranchDiffTreeViewBranch1;
}

// Translates an index through the shared proxy to the same row of the other tree. An invalid
// index, or one that belongs to another model, gives an invalid result, because a proxy cannot map
// an index that is not its own.
QModelIndex CMOXBranchDiffResultsDlg::MapToOther(const QModelIndex& index, int from) const {
    if (!index.isValid()) return QModelIndex();
    CMOXBranchDiffControllerModel* mine = from == 2 ? m_side2 : m_side1;
    CMOXBranchDiffControllerModel* other = from == 2 ? m_side1 : m_side2;
    if (index.model() != mine) return QModelIndex();
    return other->mapFromSource(mine->mapToSource(index));
}

// Switches the slots that listen to one tree on or off. A slot that copies a change to the other
// tree turns that tree's signals off around the write. If tree 1 scrolls to 40, side 2 is
// disconnected, set to 40 and connected again, so the echo does not come back. The selection model
// is looked up at each call, so a new setModel on a tree would need its connections made anew.
void CMOXBranchDiffResultsDlg::ConnectMirror(int side, bool on) {
    using D = CMOXBranchDiffResultsDlg;
    CMOXBranchDiffTreeView* tree = Tree(side);
    const bool one = side == 1;
    QItemSelectionModel* selection = tree->selectionModel();
    QHeaderView* header = tree->header();
    const auto link = [this, on](auto* sender, auto signal, auto slot) {
        if (on)
            connect(sender, signal, this, slot, Qt::UniqueConnection);
        else
            disconnect(sender, signal, this, slot);
    };
    link(selection, &QItemSelectionModel::selectionChanged,
         one ? &D::slotSelectionChangedBranch1 : &D::slotSelectionChangedBranch2);
    link(selection, &QItemSelectionModel::currentChanged,
         one ? &D::slotCurrentChangedBranch1 : &D::slotCurrentChangedBranch2);
    link(tree->verticalScrollBar(), &QScrollBar::valueChanged,
         one ? &D::slotContentsMovingBranch1 : &D::slotContentsMovingBranch2);
    link(tree->horizontalScrollBar(), &QScrollBar::valueChanged,
         one ? &D::slotContentsMovingHorBranch1 : &D::slotContentsMovingHorBranch2);
    link(header, &QHeaderView::sectionClicked, one ? &D::slotSortingChangedBranch1 : &D::slotSortingChangedBranch2);
    link(header, &QHeaderView::sectionMoved, one ? &D::slotIndexChangeBranch1 : &D::slotIndexChangeBranch2);
    link(header, &QHeaderView::sectionResized, one ? &D::slotSizeChangeBranch1 : &D::slotSizeChangeBranch2);
}

// Works on both trees at once, unlike ConnectMirror, because a recursive expansion silences both
// sides from start to finish. Disconnecting names the exact slot, so the column fitting that is
// attached to the same expanded signal stays connected.
void CMOXBranchDiffResultsDlg::ConnectExpansion(bool on) {
    using D = CMOXBranchDiffResultsDlg;
    const std::pair<int, std::pair<void (D::*)(const QModelIndex&), void (D::*)(const QModelIndex&)>> sides[] = {
        {1, {&D::slotRepoExpandedBranch1, &D::slotRepoCollapsedBranch1}},
        {2, {&D::slotRepoExpandedBranch2, &D::slotRepoCollapsedBranch2}}};
    for (const auto& s : sides) {
        CMOXBranchDiffTreeView* tree = Tree(s.first);
        if (on) {
            connect(tree, &QTreeView::expanded, this, s.second.first, Qt::UniqueConnection);
            connect(tree, &QTreeView::collapsed, this, s.second.second, Qt::UniqueConnection);
        } else {
            disconnect(tree, &QTreeView::expanded, this, s.second.first);
            disconnect(tree, &QTreeView::collapsed, this, s.second.second);
        }
    }
}

// Copies a selection change to the other tree and remembers the side it came from as the focused
// one, on which view, history, remove and similar commands act. A change that is empty in both
// parts leaves the focus as it was.
void CMOXBranchDiffResultsDlg::MirrorSelection(int from, const QItemSelection& selected,
                                               const QItemSelection& deselected) {
    if (selected.isEmpty() && deselected.isEmpty()) return;
    m_focusedSide = from;
    const int to = from == 1 ? 2 : 1;
    CMOXBranchDiffControllerModel* mine = from == 2 ? m_side2 : m_side1;
    CMOXBranchDiffControllerModel* other = from == 2 ? m_side1 : m_side2;
    QItemSelectionModel* target = Tree(to)->selectionModel();
    const auto mapped = [&](const QItemSelection& selection) {
        return other->mapSelectionFromSource(mine->mapSelectionToSource(selection));
    };
    ConnectMirror(to, false);
    // The sizes count ranges, not rows. A click from row 5 to row 7 is one range off and one range
    // on, and just that difference is applied. With several ranges the target is cleared and
    // rebuilt from the full selection of the source tree.
    if (selected.size() > 1 || deselected.size() > 1) {
        target->clearSelection();
        target->select(mapped(Tree(from)->selectionModel()->selection()), QItemSelectionModel::Select);
    } else {
        target->select(mapped(deselected), QItemSelectionModel::Deselect);
        target->select(mapped(selected), QItemSelectionModel::Select);
    }
    ConnectMirror(to, true);
    // Must follow the mirroring: the enabling code reads the selection from tree 1, which after a
    // click in tree 2 is correct only once the copy is done.
    UpdateButtonEnables();
}

void CMOXBranchDiffResultsDlg::slotSelectionChangedBranch1(const QItemSelection& s, const QItemSelection& d) {
    MirrorSelection(1, s, d);
}

void CMOXBranchDiffResultsDlg::slotSelectionChangedBranch2(const QItemSelection& s, const QItemSelection& d) {
    MirrorSelection(2, s, d);
}

void CMOXBranchDiffResultsDlg::slotCurrentChangedBranch1(const QModelIndex& current, const QModelIndex&) {
    ConnectMirror(2, false);
    // Moves just the current row; the selected rows are copied by the selection slot, so they are
    // not changed here.
    m_pBranchDiffTreeViewBranch2->selectionModel()->setCurrentIndex(MapToOther(current, 1),
                                                                    QItemSelectionModel::Current);
    ConnectMirror(2, true);
}

void CMOXBranchDiffResultsDlg::slotCurrentChangedBranch2(const QModelIndex& current, const QModelIndex&) {
    ConnectMirror(1, false);
    m_pBranchDiffTreeViewBranch1->selectionModel()->setCurrentIndex(MapToOther(current, 2),
                                                                    QItemSelectionModel::Current);
    ConnectMirror(1, true);
}

// Opens or closes the same row in the other tree with both expansion mirrors off, then stores the
// state in the row's item. The item is updated even when the other tree has no matching index. The
// difference map is redrawn afterwards, since the set of visible rows has changed.
void CMOXBranchDiffResultsDlg::MirrorExpansion(int from, const QModelIndex& index, bool expanded) {
    const int to = from == 1 ? 2 : 1;
    const QModelIndex other = MapToOther(index, from);
    ConnectExpansion(false);
    if (other.isValid()) {
        if (expanded)
            Tree(to)->expand(other);
        else
            Tree(to)->collapse(other);
    }
    ConnectExpansion(true);
    if (CMOXBranchDiffTreeModelItem* item = CMOXBranchDiffTreeModel::ItemOf(index)) item->SetExpandedInViews(expanded);
    UpdateDisplayOfDiffMap();
    UpdateButtonEnables();
    UpdateExpandCollapseButtonEnables();
}

void CMOXBranchDiffResultsDlg::slotRepoExpandedBranch1(const QModelIndex& index) { MirrorExpansion(1, index, true); }
void CMOXBranchDiffResultsDlg::slotRepoExpandedBranch2(const QModelIndex& index) { MirrorExpansion(2, index, true); }
void CMOXBranchDiffResultsDlg::slotRepoCollapsedBranch1(const QModelIndex& index) { MirrorExpansion(1, index, false); }
void CMOXBranchDiffResultsDlg::slotRepoCollapsedBranch2(const QModelIndex& index) { MirrorExpansion(2, index, false); }

void CMOXBranchDiffResultsDlg::slotContentsMovingBranch1(int value) {
    ConnectMirror(2, false);
    // The raw scroll value can be copied because both trees show the same rows with the same
    // folders open.
    m_pBranchDiffTreeViewBranch2->verticalScrollBar()->setValue(value);
    ConnectMirror(2, true);
}

void CMOXBranchDiffResultsDlg::slotContentsMovingBranch2(int value) {
    ConnectMirror(1, false);
    m_pBranchDiffTreeViewBranch1->verticalScrollBar()->setValue(value);
    ConnectMirror(1, true);
}

void CMOXBranchDiffResultsDlg::slotContentsMovingHorBranch1(int value) {
    ConnectMirror(2, false);
    // The horizontal value fits for a similar reason: column order, widths and hidden columns are
    // kept equal in both headers.
    m_pBranchDiffTreeViewBranch2->horizontalScrollBar()->setValue(value);
    ConnectMirror(2, true);
}

void CMOXBranchDiffResultsDlg::slotContentsMovingHorBranch2(int value) {
    ConnectMirror(1, false);
    m_pBranchDiffTreeViewBranch1->horizontalScrollBar()->setValue(value);
    ConnectMirror(1, true);
}

// Sorts both trees by the header that was clicked on the given side. The column and the order are
// copied to the other header before the sort, because the proxy reads tree 1: after a click in
// tree 2, sorting first would use the old key.
void CMOXBranchDiffResultsDlg::SortBy(int side) {
    if (!m_sortFilter) return;
    m_sortFilter->m_sortSide2 = side == 2;
    m_pBranchDiffTreeViewBranch1->SetSortBranch(side);
    m_pBranchDiffTreeViewBranch2->SetSortBranch(side);
    CVRQCustSortHeaderView* from = Tree(side)->GetSortHeader();
    CVRQCustSortHeaderView* to = Tree(side == 1 ? 2 : 1)->GetSortHeader();
    if (from && to) {
        to->m_primarySortOrder = from->m_primarySortOrder;
        to->SetPrimarySortCol(from->m_primarySortCol);
        // Quietly: the other tree would take a signalled change as its own
        // click and turn its order round.
        VRQTreeViewUtils::SyncStandardSortIndicator(to);
    }
    // The shared proxy reads the first tree's header.
    m_sortFilter->Sort();
    // Sorting moves the rows, so the marks beside the scroll bars have to be worked out again.
    UpdateDisplayOfDiffMap();
}

void CMOXBranchDiffResultsDlg::slotSortingChangedBranch1() { SortBy(1); }
void CMOXBranchDiffResultsDlg::slotSortingChangedBranch2() { SortBy(2); }

void CMOXBranchDiffResultsDlg::slotIndexChangeBranch1(int, int oldVisual, int newVisual) {
    ConnectMirror(2, false);
    // moveSection takes visual positions, which mean the same column in both headers just as long
    // as each move has been mirrored.
    m_pBranchDiffTreeViewBranch2->header()->moveSection(oldVisual, newVisual);
    ConnectMirror(2, true);
    m_pBranchDiffTreeViewBranch2->viewport()->update();
}

void CMOXBranchDiffResultsDlg::slotIndexChangeBranch2(int, int oldVisual, int newVisual) {
    ConnectMirror(1, false);
    m_pBranchDiffTreeViewBranch1->header()->moveSection(oldVisual, newVisual);
    ConnectMirror(1, true);
    m_pBranchDiffTreeViewBranch1->viewport()->update();
}

void CMOXBranchDiffResultsDlg::slotSizeChangeBranch1(int logical, int, int newSize) {
    ConnectMirror(2, false);
    // Sizes go by the logical column number, so they reach the right column whatever the visual
    // order is.
    m_pBranchDiffTreeViewBranch2->header()->resizeSection(logical, newSize);
    ConnectMirror(2, true);
}

void CMOXBranchDiffResultsDlg::slotSizeChangeBranch2(int logical, int, int newSize) {
    ConnectMirror(1, false);
    m_pBranchDiffTreeViewBranch1->header()->resizeSection(logical, newSize);
    ConnectMirror(1, true);
}

// Serves both headers and finds out from the sender which one was clicked. The side is kept for
// slotHeaderActionClicked, which asks that tree where a newly shown column should go.
void CMOXBranchDiffResultsDlg::slotHeaderContextMenu(const QPoint& point) {
    auto* header = qobject_cast<QHeaderView*>(sender());
    if (header == m_pBranchDiffTreeViewBranch1->header())
        m_headerMenuSide = 1;
    else if (header == m_pBranchDiffTreeViewBranch2->header())
        m_headerMenuSide = 2;
    else
        return;
    if (!header->rect().contains(point)) return;
    // Built once from the first header used and then kept for both, which works because a column
    // is shown or hidden in both headers together.
    if (!m_columnMenu) {
        m_columnMenu = new QMenu(this);
        QAbstractItemModel* model = header->model();
        for (int section = 0; model && section < header->count(); ++section) {
            QAction* action =
                m_columnMenu->addAction(model->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString());
            action->setCheckable(true);
            // The logical section travels in the action's data, so the click handler does not
            // depend on the column's title or position.
            action->setData(section);
            action->setChecked(!header->isSectionHidden(section));
            // The first column cannot be switched off, so at least one column remains.
            if (section == 0) action->setEnabled(false);
        }
        connect(m_columnMenu, &QMenu::triggered, this, &CMOXBranchDiffResultsDlg::slotHeaderActionClicked);
    }
    // Override cursors are kept on a stack, so the restore after the menu closes must match this
    // call.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    m_columnMenu->exec(header->mapToGlobal(point));
    QApplication::restoreOverrideCursor();
}

// Shows or hides a column in both headers. A checkable action has already changed its state when
// it is triggered, so unchecked means the column is to be hidden now. Both mirrors are off
// meanwhile, because each header is changed directly in the loop and an echo would apply the move
// a second time.
void CMOXBranchDiffResultsDlg::slotHeaderActionClicked(QAction* action) {
    if (!action) return;
    const int section = action->data().toInt();
    const int insertion = m_headerMenuSide ? Tree(m_headerMenuSide)->GetClosestInsertionIndex() : -1;
    ConnectMirror(1, false);
    ConnectMirror(2, false);
    QHeaderView* header1 = m_pBranchDiffTreeViewBranch1->header();
    QHeaderView* header2 = m_pBranchDiffTreeViewBranch2->header();
    CVRQCustSortHeaderView* sort1 = m_pBranchDiffTreeViewBranch1->GetSortHeader();
    int visible = 0;
    for (int i = 0; i < header1->count(); ++i)
        if (!header1->isSectionHidden(i)) ++visible;
    // Hiding the sort column would leave the order without a visible key, so sorting passes to the
    // first other visible column in visual order. With the visual order 0, 2, 1 and a sort by 2,
    // column 0 takes over. With one visible column there is nothing to pass to.
    if (!action->isChecked() && sort1 && sort1->m_primarySortCol == section && visible > 1) {
        for (int v = 0; v < header1->count(); ++v) {
            const int logical = header1->logicalIndex(v);
            if (logical == section || header1->isSectionHidden(logical)) continue;
            for (CMOXBranchDiffTreeView* tree : {m_pBranchDiffTreeViewBranch1, m_pBranchDiffTreeViewBranch2})
                if (CVRQCustSortHeaderView* h = tree->GetSortHeader()) h->SetPrimarySortCol(logical);
            if (m_sortFilter) m_sortFilter->Sort();
            break;
        }
    }
    for (QHeaderView* header : {header1, header2}) {
        if (!action->isChecked()) {
            header->setSectionHidden(section, true);
            continue;
        }
        header->setSectionHidden(section, false);
        header->resizeSection(section, kShownColumnWidth);
        // An insertion index of -1 leaves the column where it is. The index may point behind the
        // last column, so it is capped: with five columns, 5 becomes 4, the last valid position.
        if (insertion >= 0 && insertion != header->visualIndex(section))
            header->moveSection(header->visualIndex(section), std::min(insertion, header->count() - 1));
    }
    ConnectMirror(1, true);
    ConnectMirror(2, true);
}

// Opens a pair that ExpandBelow closes. Between the two calls the mirrors are off, and the other
// tree is brought up to date in one pass at the end.
void CMOXBranchDiffResultsDlg::slotAboutToExpandRecursively(const QModelIndex&) { ConnectExpansion(false); }

// Repeats a finished recursive expansion in the other tree. An explicit stack visits the rows
// below the start, and the start itself is opened after them. The model's items are then marked in
// one call, which replaces the marking that MirrorExpansion would have done for each row.
void CMOXBranchDiffResultsDlg::ExpandBelow(int from, const QModelIndex& index) {
    const int to = from == 1 ? 2 : 1;
    CMOXBranchDiffControllerModel* other = to == 2 ? m_side2 : m_side1;
    const QModelIndex start = MapToOther(index, from);
    if (m_model && start.isValid()) {
        std::vector<QModelIndex> stack{start};
        while (!stack.empty()) {
            const QModelIndex parent = stack.back();
            stack.pop_back();
            for (int r = 0; r < other->rowCount(parent); ++r) {
                const QModelIndex child = other->index(r, 0, parent);
                if (!child.isValid()) break;
                stack.push_back(child);
                Tree(to)->expand(child);
            }
        }
        Tree(to)->expand(start);
        m_model->SetAllReposExpandedInViews(true, CMOXBranchDiffTreeModel::ItemOf(index));
    }
    // Outside the condition, so the mirrors come back even when the start row has no match in the
    // other tree.
    ConnectExpansion(true);
    UpdateDisplayOfDiffMap();
    UpdateButtonEnables();
    UpdateExpandCollapseButtonEnables();
}

void CMOXBranchDiffResultsDlg::slotFinishedExpandRecursivelyBranch1(const QModelIndex& index) { ExpandBelow(1, index); }
void CMOXBranchDiffResultsDlg::slotFinishedExpandRecursivelyBranch2(const QModelIndex& index) { ExpandBelow(2, index); }

// Walks the visible rows of tree 1, looking at those with children. A closed one enables Expand
// All, and an open one other than the first enables Collapse All. With the root open above two
// closed folders, expanding is possible and collapsing is not. The walk stops as soon as both
// answers are yes.
void CMOXBranchDiffResultsDlg::UpdateExpandCollapseButtonEnables() {
    bool expand = false, collapse = false;
    if (m_side1) {
        bool first = true;
        for (QModelIndex at = m_side1->index(0, 0); at.isValid() && !(expand && collapse);
             at = m_pBranchDiffTreeViewBranch1->indexBelow(at)) {
            if (!m_side1->hasChildren(at)) continue;
            if (!m_pBranchDiffTreeViewBranch1->isExpanded(at))
                expand = true;
            else if (!first)
                collapse = true;
            first = false;
        }
    }
    m_buttonExpandAll->setEnabled(expand);
    m_buttonCollapseAll->setEnabled(collapse);
}

// ---- command enabling ----

bool CMOXBranchDiffResultsDlg::IsWritable(const CMOXBranch* branch) {
    // A null, frozen or snapshot branch cannot be changed. This is a property of the branch; the
    // user's rights are checked apart from it in CanDo.
    return branch && (branch->m_flags & CMOXBranch::kFlagFrozen) == 0 && branch->m_type != kSnapshotBranch;
}

// Asks for the right on the object's own repository path within the given branch. A missing
// object, branch, window, cache or security record refuses, so the predicates below can pass what
// they have without testing it first.
bool CMOXBranchDiffResultsDlg::CanDo(const CMOXFileListObj* object, const CMOXBranch* branch,
                                     uint32_t command) const {
    if (!object || !branch || !m_window || !m_window->ClientCache()) return false;
    std::shared_ptr<CMOXNewSecurity> security = m_window->ClientCache()->GetSecurity(const_cast<CMOXBranchDiffResultsDlg*>(this), false);
    return security && security->CanUserDo(object->m_repositoryPath, branch->GetRecordID(), command);
}

// Reads tree 1 even when the user works in tree 2, since the selections are kept equal. LArray
// counts from 1, so the loop runs up to and including the count.
std::vector<CMOXBranchDiffTreeModelItem*> CMOXBranchDiffResultsDlg::SelectedItems(bool expandRepositories) const {
    LArray items(sizeof(void*));
    m_pBranchDiffTreeViewBranch1->GetSelectedModelItems(items, expandRepositories);
    std::vector<CMOXBranchDiffTreeModelItem*> out;
    for (uint32_t i = 1; i <= items.GetCount(); ++i) {
        void* p = nullptr;
        if (items.FetchItemAt(i, &p) && p) out.push_back(static_cast<CMOXBranchDiffTreeModelItem*>(p));
    }
    return out;
}

// Decides for each command whether the present selection allows it, then applies the answer to the
// button and the menu action alike. The flags start as false, so an empty selection or a missing
// window disables them all. File commands look at the focused side, while merge and copy have a
// fixed target side.
void CMOXBranchDiffResultsDlg::UpdateButtonEnables() {
    enum { kDifferences, kReport, kView, kHistory, kInfo, kMerge1, kMerge2, kCopy1, kCopy2, kRename, kRemove,
           kRestore, kRebase, kPromote, kCount };
    bool on[kCount] = {};
    const std::vector<CMOXBranchDiffTreeModelItem*> items =
        m_window ? SelectedItems(false) : std::vector<CMOXBranchDiffTreeModelItem*>();
    const int F = m_focusedSide;
    const CMOXBranch* focusedBranch = BranchOf(F);
    const CMOXSecurity* branchRights = nullptr;
    std::shared_ptr<CMOXNewSecurity> security;
    if (m_window && m_window->ClientCache()) security = m_window->ClientCache()->GetSecurity(this, false);
    // A plain pointer into the shared record, valid as long as the local shared_ptr above it
    // lives.
    branchRights = security.get();
    const auto branchRight = [&](uint32_t command) { return branchRights && branchRights->CanUserDo(command); };

    // Relation.
    bool promoteRelation = false, rebaseRelation = false;
    int promoteSource = 0, rebaseSource = 0;
    // Promote moves changes up into the ancestor, so the ancestor must be writable. Rebase brings
    // them down into the child, so the child must be writable and the parent direct. If branch 2
    // is the ancestor, promote takes from side 1 and rebase from side 2. Unrelated branches keep
    // source 0 and false relations.
    if (m_branch2IsAncestor) {
        promoteRelation = IsWritable(m_branch2.get());
        rebaseRelation = m_directParent && IsWritable(m_branch1);
        promoteSource = 1;
        rebaseSource = 2;
    } else if (m_branch1IsAncestor) {
        promoteRelation = IsWritable(m_branch1);
        rebaseRelation = m_directParent && IsWritable(m_branch2.get());
        promoteSource = 2;
        rebaseSource = 1;
    }

    // The state of one row, worked out once for the predicates below. A row without data keeps the
    // defaults with r null, and each predicate refuses that before it looks at anything else.
    struct Facts {
        const Row* r = nullptr;
        const Obj* o1 = nullptr;
        const Obj* o2 = nullptr;
        const Obj* of = nullptr;
        bool isRepo = false, changed = false, missing = false, renamed = false, excluded = false;
        bool identicalFile = false, restricted1 = false, restricted2 = false, restrictedF = false;
    };
    const auto factsOf = [&](const CMOXBranchDiffTreeModelItem* item) {
        Facts f;
        f.r = item ? item->GetRow() : nullptr;
        if (!f.r) return f;
        f.o1 = f.r->GetItem1();
        f.o2 = f.r->GetItem2();
        f.of = SideOf(f.r, F);
        f.isRepo = f.r->IsRepositoryRow();
        f.changed = (f.r->m_state & Row::kStateChanged) != 0;
        f.missing = (f.r->m_state & Row::kStateMissing) != 0;
        f.renamed = (f.r->m_state & Row::kStateRenamed) != 0;
        f.excluded = (f.r->m_state & Row::kStateExcluded) != 0;
        // Folders are left out, so a folder without difference bits of its own does not count as
        // identical and can still be promoted or rebased.
        f.identicalFile = (f.r->m_state & Row::kDifferenceBits) == 0 && !f.isRepo;
        f.restricted1 = Restricted(f.r, 1);
        f.restricted2 = Restricted(f.r, 2);
        f.restrictedF = Restricted(f.r, F);
        return f;
    };
    // One side may be absent, but each side that is present must be readable, because the report
    // would contain its text.
    const auto reportOk = [&](const Facts& f) {
        return f.r && !f.restricted1 && !f.restricted2 && (f.o1 || f.o2) &&
               (!f.o1 || CanDo(f.o1, m_branch1, kGetFile)) && (!f.o2 || CanDo(f.o2, m_branch2.get(), kGetFile));
    };
    // The source is the side opposite the target and must hold an object that is not removed. For
    // target 1 the object of branch 2 is needed, and branch 1 must be writable.
    const auto copyOk = [&](const Facts& f, int target) {
        const Obj* source = target == 1 ? f.o2 : f.o1;
        return f.r && !f.restricted1 && !f.restricted2 && (f.changed || f.missing) && source && !Removed(source) &&
               IsWritable(BranchOf(target));
    };
    // Offered for rows marked missing whose object is on the focused side. There it must not yet
    // be removed, and the user needs the remove right.
    const auto removeOk = [&](const Facts& f) {
        return f.r && f.missing && f.of && !Removed(f.of) && !f.restrictedF && IsWritable(focusedBranch) &&
               CanDo(f.of, focusedBranch, kRemoveFile);
    };
    // A removed object can come back just into a folder that itself exists on the focused side and
    // is not removed, so the parent row is examined as well. Restoring is checked against the add
    // right.
    const auto restoreOk = [&](const CMOXBranchDiffTreeModelItem* item, const Facts& f) {
        if (!f.r || !f.of || !Removed(f.of) || f.restrictedF || !IsWritable(focusedBranch)) return false;
        const CMOXBranchDiffTreeModelItem* parent = item->GetParent();
        const Obj* parentObject = parent ? SideOf(parent->GetRow(), F) : nullptr;
        return parentObject && !Removed(parentObject) && CanDo(f.of, focusedBranch, kAddFile);
    };
    const auto sourceHas = [&](const Facts& f, int side) { return SideOf(f.r, side) != nullptr; };
    const auto rebaseOk = [&](const Facts& f) {
        return f.r && rebaseRelation && !f.restricted1 && !f.restricted2 && !f.excluded && !f.identicalFile &&
               sourceHas(f, rebaseSource) && branchRight(kRebaseBranch);
    };
    const auto promoteOk = [&](const Facts& f) {
        return f.r && promoteRelation && !f.restricted1 && !f.restricted2 && !f.excluded && !f.identicalFile &&
               sourceHas(f, promoteSource) && branchRight(kPromoteBranch);
    };

    if (items.size() == 1) {
        const Facts f = factsOf(items[0]);
        if (f.r) {
            // Differences and merge need a changed file with an object on both sides, which rules
            // out folders and missing files.
            const bool bothChangedFile = !f.isRepo && f.changed && f.o1 && f.o2;
            on[kDifferences] = bothChangedFile && CanDo(f.of, focusedBranch, kGetFile);
            on[kReport] = reportOk(f);
            on[kView] = f.of && !f.isRepo && CanDo(f.of, focusedBranch, kGetFile);
            on[kHistory] = f.of && !f.restrictedF && CanDo(f.of, focusedBranch, kFileHistory);
            on[kInfo] = f.of && !f.restrictedF && (f.of->m_flags & Obj::kFlagExcluded) == 0;
            on[kMerge1] = bothChangedFile && IsWritable(m_branch1);
            on[kMerge2] = bothChangedFile && IsWritable(m_branch2.get());
            on[kCopy1] = copyOk(f, 1);
            on[kCopy2] = copyOk(f, 2);
            on[kRename] = f.renamed && f.o1 && f.o2 && !f.restrictedF && IsWritable(focusedBranch) &&
                          CanDo(f.of, focusedBranch, kRenameFile);
            on[kRemove] = removeOk(f);
            on[kRestore] = restoreOk(items[0], f);
            on[kRebase] = rebaseOk(f);
            on[kPromote] = promoteOk(f);
        }
    } else if (items.size() > 1) {
        // With several rows these flags start as true and the first unsuitable row clears them for
        // good. The report works the other way round: one suitable row is enough to switch it on.
        // Commands for a single file, such as view, history and rename, stay off.
        on[kRemove] = on[kRestore] = on[kCopy1] = on[kCopy2] = true;
        on[kRebase] = rebaseRelation;
        on[kPromote] = promoteRelation;
        bool previousRepo = false;
        for (size_t i = 0; i < items.size(); ++i) {
            const Facts f = factsOf(items[i]);
            // A folder anywhere among several selected rows switches these four off. If it is the
            // first row, the second one sees it through previousRepo; otherwise it is seen at its
            // own turn. Copying is not affected.
            if (i > 0 && (previousRepo || f.isRepo)) on[kRemove] = on[kRestore] = on[kRebase] = on[kPromote] = false;
            previousRepo = f.isRepo;
            if (on[kRemove] && !removeOk(f)) on[kRemove] = false;
            if (on[kRestore] && !restoreOk(items[i], f)) on[kRestore] = false;
            if (on[kCopy1] && !copyOk(f, 1)) on[kCopy1] = false;
            if (on[kCopy2] && !copyOk(f, 2)) on[kCopy2] = false;
            if (on[kRebase] && !(IsWritable(focusedBranch) && rebaseOk(f))) on[kRebase] = false;
            if (on[kPromote] && !(f.of && IsWritable(focusedBranch) && promoteOk(f))) on[kPromote] = false;
            if (!on[kReport] && reportOk(f)) on[kReport] = true;
            // Nothing can change any more at this point: the report stays on once set, and the
            // cleared flags do not come back.
            if (on[kReport] && !on[kRemove] && !on[kRestore] && !on[kCopy1] && !on[kCopy2] && !on[kRebase] &&
                !on[kPromote])
                break;
        }
    }

    CMOXActions* a = m_actions.get();
    // The entries must stand in the order of the enum above, as the loop pairs them by index.
    // kInfo, for example, belongs to the Properties button. A null action is skipped, and its
    // button is still set.
    const std::pair<QPushButton*, QAction*> pairs[kCount] = {
        {m_buttonDifferences, a ? a->actionBranchDiffDifferences : nullptr},
        {m_buttonDiffReport, a ? a->actionBranchDiffDiffReport : nullptr},
        {m_buttonView, a ? a->actionBranchDiffView : nullptr},
        {m_buttonHistory, a ? a->actionBranchDiffHistory : nullptr},
        {m_buttonProperties, a ? a->actionBranchDiffProperties : nullptr},
        {m_buttonMergeTo1, a ? a->actionBranchDiffMergeTo1 : nullptr},
        {m_buttonMergeTo2, a ? a->actionBranchDiffMergeTo2 : nullptr},
        {m_buttonCopyTo1, a ? a->actionBranchDiffCopyTo1 : nullptr},
        {m_buttonCopyTo2, a ? a->actionBranchDiffCopyTo2 : nullptr},
        {m_buttonRename, a ? a->actionBranchDiffRename : nullptr},
        {m_buttonRemove, a ? a->actionBranchDiffRemove : nullptr},
        {m_buttonRestore, a ? a->actionBranchDiffRestore : nullptr},
        {m_buttonRebase, a ? a->actionBranchDiffRebase : nullptr},
        {m_buttonPromote, a ? a->actionBranchDiffPromote : nullptr}};
    for (int i = 0; i < kCount; ++i) {
        pairs[i].first->setEnabled(on[i]);
        if (pairs[i].second) pairs[i].second->setEnabled(on[i]);
    }
}

// ---- refresh ----

void CMOXBranchDiffResultsDlg::RefreshResultsFromServer() {
    // A call that arrives while a refresh is running returns at once, so the model is not
    // refreshed from within its own refresh.
    if (m_refreshing) return;
    m_refreshing = true;
    CVRChangeCursor cursor(Qt::WaitCursor);
    // Input and painting stop while the rows are replaced, so neither a click nor a repaint meets
    // a model that is half renewed.
    setEnabled(false);
    m_pBranchDiffTreeViewBranch1->setUpdatesEnabled(false);
    m_pBranchDiffTreeViewBranch2->setUpdatesEnabled(false);
    // Stays a client failure when there is no model, so that case is reported like any other
    // error.
    uint8_t status = kCmdStatusClientFailure;
    if (m_model) {
        CVRProgressDlg progress(this, CZQString("Branch Differences"), CZQString("Refreshing branch differences..."),
                                true, nullptr, g_ppixmapBranchDiff, true);
        progress.setMinimumDuration(kProgressDelayMs);
        progress.setRange(0, 10);
        progress.setValue(0);
        // The progress box lives in this block alone and is gone before the result is handled or
        // an error is shown.
        status = m_model->FullRefresh(&progress);
    }
    if (status == kCmdStatusOK) {
        // The filter settings are handed over again for the new rows. Counters, difference map and
        // command states were worked out from the old rows, so they follow.
        m_sortFilter->SetFilterOptions(m_show[0], m_show[1], m_show[2], m_show[3], m_show[4], m_show[5],
                                       m_hideMissingOrRemovedInBoth);
        UpdateDisplayCounters();
        UpdateDisplayOfDiffMap();
        UpdateButtonEnables();
        UpdateExpandCollapseButtonEnables();
    } else {
        CMOXComms* comms = m_window ? m_window->Comms() : nullptr;
        MOXShowFailure(this, CZQString("Error refreshing branch difference results: "),
                       comms ? comms->ResultOf(status) : CMOXResult::Of(status));
    }
    // Both outcomes pass through here, so the window is usable again after a failure too. The
    // guard is released last, when the dialog is fully back in service.
    m_pBranchDiffTreeViewBranch1->setUpdatesEnabled(true);
    m_pBranchDiffTreeViewBranch2->setUpdatesEnabled(true);
    setEnabled(true);
    m_refreshing = false;
}
