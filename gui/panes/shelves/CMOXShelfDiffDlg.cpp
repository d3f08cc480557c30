/*
 * Lets the user pick what a shelved file is compared with, and starts that comparison. The
 * constructor builds the widgets, then fills them from the shelf, the file, the client cache and a
 * server query for branched copies. From then on the checked radio button drives everything: the
 * slots enable the matching controls and allow Differences only while that choice has something to
 * compare. On accept the same radio button selects which LaunchDiff call is made, reading the path
 * or row back from the widgets. The widgets therefore hold the state of the choice, and no
 * separate copy of it is kept.
 */
#include "gui/panes/shelves/CMOXShelfDiffDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

#include "comms/CMOXComms.h"
#include "comms/CMOXItemValues.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/models/CMOXBranchComboBox.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXHierarchicalComboBox.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/models/CMOXBranchTreeSortFilterModel.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "gui/framework/dialogs/MOXFileOptionForms.h"
#include "records/CMOXBranch.h"
#include "records/MOXCmdStatus.h"

namespace {

// Gives null when there is no document or no cache, so callers test the result before looking up a
// branch.
CMOXBranchTreeModel* BranchModel(CMOXClientDoc* doc) {
    return doc && doc->ClientCache() ? doc->ClientCache()->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel()
                                     : nullptr;
}

// Only creates and names the field. The read-only state is applied later, in InitializeCtrls, to
// all four fields together.
QLineEdit* ReadOnlyEdit(QWidget* parent, const char* name, const char* accessible, const char* description) {
    auto* edit = WithAccessibleTexts(new QLineEdit(parent), accessible, description);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

// Qt makes radio buttons with the same parent exclusive. The three choices are all created on the
// second group box, so checking one unchecks the others without a button group.
QRadioButton* Radio(QWidget* parent, const char* name, const char* text, const char* accessible,
                    const char* description) {
    auto* radio = WithAccessibleTexts(new QRadioButton(FormText(text), parent), accessible, description);
    radio->setObjectName(QString::fromLatin1(name));
    return radio;
}

}  // namespace

CMOXShelfDiffDlg::CMOXShelfDiffDlg(QWidget* parent, CMOXClientDoc* doc, const CMOXShelf& shelf,
                                   const CMOXShelfFile& file)
    : CMOXDialog(doc, kMOXDialogType_ShelfDiff, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_shelf(shelf),
      m_file(file) {
    setModal(true);
    // The filter reads the list; it borrows the caller's file.
    m_oneFile.AddMOXShelfFile(const_cast<CMOXShelfFile*>(&m_file));
    // The order matters: InitializeCtrls dereferences the widgets BuildForm creates, and it hands
    // the branch filter the address of m_oneFile, which by now holds the file.
    BuildForm();
    InitializeCtrls();
}

// The controller was given the branch combo box. Deleting it in the destructor body means it goes
// while the child widgets still exist, since QWidget deletes those afterwards. The pointer is
// still null if there was no client cache, and deleting null does nothing.
CMOXShelfDiffDlg::~CMOXShelfDiffDlg() { delete m_branchController; }

void CMOXShelfDiffDlg::BuildForm() {
    setObjectName(QStringLiteral("ShelfDiff"));
    setWindowTitle(FormText("Differences"));
    resize(428, 538);
    auto* layout = new QVBoxLayout(this);
    m_groupFirstFile = new QGroupBox(FormText("First File"), this);
    m_groupFirstFile->setObjectName(QStringLiteral("m_groupFirstFile"));
    auto* first = new QGridLayout(m_groupFirstFile);
    m_editShelf = ReadOnlyEdit(m_groupFirstFile, "m_editShelf", "shelf line edit control", "display shelf name");
    m_editFile = ReadOnlyEdit(m_groupFirstFile, "m_editFile", "file line edit control", "display file name");
    first->addWidget(FormLabel(m_groupFirstFile, "Shelf:", m_editShelf, Qt::AlignRight | Qt::AlignVCenter), 0, 0);
    first->addWidget(m_editShelf, 0, 1);
    first->addWidget(FormLabel(m_groupFirstFile, "File:", m_editFile, Qt::AlignRight | Qt::AlignVCenter), 1, 0);
    first->addWidget(m_editFile, 1, 1);
    layout->addWidget(m_groupFirstFile);

    m_groupSecondFile = new QGroupBox(FormText("Second File"), this);
    m_groupSecondFile->setObjectName(QStringLiteral("m_groupSecondFile"));
    auto* second = new QGridLayout(m_groupSecondFile);
    m_radioServerFile = Radio(m_groupSecondFile, "m_radioServerFile", "Server version of shelved file",
                              "server version radio button", "show differences for server version of shelved file");
    m_editServerFile = ReadOnlyEdit(m_groupSecondFile, "m_editServerFile", "server version edit control",
                                    "display location of server version of shelved file");
    m_radioWorkingDirFile =
        Radio(m_groupSecondFile, "m_radioWorkingDirFile", "Copy in working directory for branch:",
              "copy in working directory radio button", "show differences for copy in working directory for branch");
    m_comboBranches = WithAccessibleTexts(new CMOXBranchComboBox(m_groupSecondFile), "branches combo box",
                                          "select branch to view working directory file differences");
    m_comboBranches->setObjectName(QStringLiteral("m_comboBranches"));
    m_comboBranches->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    m_editWorkingDirFile = ReadOnlyEdit(m_groupSecondFile, "m_editWorkingDirFile", "working directory line edit control",
                                        "display working directory file location");
    m_radioBranchedFile = Radio(m_groupSecondFile, "m_radioBranchedFile", "Branched file", "branched file radio button",
                                "show differences for branched version of file");
    // A fixed 12 by 12 blank in column 0 of the grid. The radio rows span both columns while the
    // path fields and the tree sit in column 1, so this blank is what indents them under their
    // radio buttons.
    auto* indent = new QWidget(m_groupSecondFile);
    indent->setObjectName(QStringLiteral("m_widgetSpacer"));
    indent->setFixedSize(12, 12);
    m_treewidgetBranchedFile = WithAccessibleTexts(new CMOXTreeWidget(m_groupSecondFile, false), "branched file tree control",
                                                   "select branch for viewing differences");
    m_treewidgetBranchedFile->setObjectName(QStringLiteral("m_treewidgetBranchedFile"));
    m_treewidgetBranchedFile->setRootIsDecorated(false);
    second->addWidget(m_radioServerFile, 0, 0, 1, 2);
    second->addWidget(m_editServerFile, 1, 1);
    auto* branchRow = new QHBoxLayout();
    branchRow->addWidget(m_radioWorkingDirFile);
    branchRow->addWidget(m_comboBranches);
    branchRow->addStretch(1);
    second->addLayout(branchRow, 2, 0, 1, 2);
    second->addWidget(m_editWorkingDirFile, 3, 1);
    second->addWidget(m_radioBranchedFile, 4, 0, 1, 2);
    second->addWidget(indent, 5, 0);
    second->addWidget(m_treewidgetBranchedFile, 5, 1);
    // Stretch 1 gives this group the extra height when the dialog grows, so the branched-file tree
    // gains room while the first group keeps its own height.
    layout->addWidget(m_groupSecondFile, 1);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    m_buttonDifferences = WithAccessibleTexts(new QPushButton(FormText("Differences"), this), "differences push button",
                                              "save and display differences");
    m_buttonDifferences->setObjectName(QStringLiteral("m_buttonDifferences"));
    // Pressing Enter in the dialog triggers Differences, as long as the button is enabled.
    m_buttonDifferences->setDefault(true);
    m_buttonClose = WithAccessibleTexts(new QPushButton(FormText("Close"), this), "close push button",
                                        "cancel showing differences");
    m_buttonClose->setObjectName(QStringLiteral("m_buttonClose"));
    buttons->addWidget(m_buttonDifferences);
    buttons->addWidget(m_buttonClose);
    layout->addLayout(buttons);

    QWidget* order[] = {m_editShelf,          m_editFile,          m_radioServerFile,   m_editServerFile,
                        m_radioWorkingDirFile, m_comboBranches,     m_editWorkingDirFile, m_radioBranchedFile,
                        m_treewidgetBranchedFile, m_buttonDifferences, m_buttonClose};
    // setTabOrder links one pair at a time, so the pairs must be chained from first to last. The
    // loop starts at 1 because each step links an entry to the one before it: 11 widgets make 10
    // calls. A new control belongs in the array at its place on the form.
    for (size_t i = 1; i < sizeof(order) / sizeof(order[0]); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

CZQString CMOXShelfDiffDlg::MainlineName() const {
    CZQString mainline;
    GetRootFromRepoPath(m_file.m_repositoryPath, mainline);
    return mainline;
}

// Joins the branch's working directory, the file's folder below the repository root and the file
// name. For example, "/work/app", "src/ui" and "main.cpp" give "/work/app/src/ui/main.cpp". An
// empty result matters to the callers: it leaves the field empty, which keeps Differences disabled
// for the working directory choice.
CZQString CMOXShelfDiffDlg::WorkingDirPath(uint32_t branchId) const {
    CMOXClientDoc* doc = GetClientDoc();
    CZQString folder;
    if (!doc || !doc->ClientCache() ||
        !doc->ClientCache()->GetLocalWorkingDirectory(m_file.m_repositoryPath, false, branchId, folder) ||
        folder.IsEmpty())
        return CZQString();
    CZQString path = folder;
    // A file directly in the repository root has no relative path, so this join is skipped and the
    // name goes straight onto the folder.
    if (!m_file.m_relativeRepoPath.IsEmpty()) {
        CZQString below;
        GetFullFilePathnameFromDirectoryAndFilename(path, m_file.m_relativeRepoPath, below, '/');
        path = below;
    }
    CZQString full;
    GetFullFilePathnameFromDirectoryAndFilename(path, m_file.m_fileName, full, '/');
    return full;
}

void CMOXShelfDiffDlg::InitializeCtrls() {
    if (g_ppixmapDifferences) setWindowIcon(*g_ppixmapDifferences);
    const QColor background = palette().color(QPalette::Window);
    for (QLineEdit* edit : {m_editShelf, m_editFile, m_editServerFile, m_editWorkingDirFile})
        SetQtWidgetReadOnly(edit, background, true);
    m_editShelf->setText(ToShownQString(m_shelf.m_name));
    m_editFile->setText(ToShownQString(m_file.GetFullFilePath()));
    CMOXClientDoc* doc = GetClientDoc();
    // Without a client cache this whole block is skipped. The server and working directory fields
    // then stay empty and the tree has no rows, so slotRadioOptionChanged keeps Differences
    // disabled for each choice.
    if (doc && doc->ClientCache()) {
        CMOXBranchTreeModel* branches = BranchModel(doc);
        const CZQString mainline = MainlineName();
        // The lookup returns a record that this function must delete, hence the unique_ptr.
        std::unique_ptr<CMOXBranch> branch(branches ? branches->FindMOXBranchByID(m_file.m_branchID, m_file.m_repositoryPath)
                                                    : nullptr);
        CZQString branchName, serverText;
        // A branch that can't be found is treated like a restricted one: its name is withheld, the
        // server choice is disabled, and branchName stays empty for the query further down.
        if (!branch || (branch->m_flags & CMOXBranch::kFlagRestricted)) {
            serverText = "<restricted>";
            m_radioServerFile->setEnabled(false);
        } else {
            branchName = branch->m_name;
            serverText = branchName;
        }
        // With branch "Main", path "src/a.cpp" and version "7" the field reads "Main::src/a.cpp
        // (Version 7)". A file without a version gets no bracketed part.
        serverText += "::";
        serverText += m_file.GetFullFilePath();
        if (!m_file.m_version.IsEmpty()) {
            serverText += " (Version ";
            serverText += m_file.m_version;
            serverText += ")";
        }
        m_editServerFile->setText(ToShownQString(serverText));

        m_branchController =
            new CMOXCommonBranchRepoFileViewController(&doc->ClientCache()->Part<CMOXBranchRepoFileModelManager>(),
                                                       nullptr, nullptr, nullptr, m_comboBranches, this);
        // The filter is installed before a branch is selected below, so that the selection is made
        // among the branches it lets through.
        m_branchController->ReplaceBranchTreeViewSortFilter(
            new CMOXBranchTreeSortFilterModel_UnshelveBranch(this, doc, &m_oneFile, mainline));
        m_branchController->SetBranchTreeViewFilterOptions(true, false, true, false, false, false);
        // The first test guards the second: with no branch record, its name is never read. If
        // there is no record or its branch can't be selected, the combo falls back to its tree's
        // default selection, provided it has a tree.
        if (!branch || !m_comboBranches->SetSelectedBranch(branch->m_name, mainline, true, true))
            if (m_comboBranches->GetTree()) m_comboBranches->GetTree()->SetDefaultSelection();
        // Set through SetShownTextField rather than setText because accept reads the raw path back
        // with ShownFieldValue.
        SetShownTextField(m_editWorkingDirFile, WorkingDirPath(m_file.m_branchID));

        m_treewidgetBranchedFile->setColumnCount(3);
        m_treewidgetBranchedFile->setHeaderLabels({FormText("Branch"), FormText("Version"), FormText("File")});
        CMOXDiffDetails details;
        // With no connection a general error stands in for the server's answer, so both cases meet
        // the same Ok test. When it fails, the tree stays empty and the other two choices still
        // work.
        const CMOXResult listed =
            doc->Comms() ? MOXGetDiffDetails(*doc->Comms(), m_file.GetFullRepoPath(), branchName, m_file.m_fileName,
                                             true, false, details)
                         : CMOXResult::Of(kCmdStatusGeneralError);
        if (listed.Ok()) {
            // The column numbers are a contract with accept, which reads the raw names back from
            // column 0 (branch), 1 (version) and 2 (path).
            for (const CMOXDiffDetails::BranchedCopy& copy : details.branchedCopies) {
                auto* row = new CMOXTreeWidgetItem(m_treewidgetBranchedFile);
                SetShownName(row, 0, copy.branch);
                SetShownName(row, 1, copy.version);
                SetShownName(row, 2, copy.path);
            }
            // Done after the rows are added, because the widths are taken from the contents.
            VRQt_ResizeQTreeWidgetColumnsToContents(m_treewidgetBranchedFile, -1);
            if (m_treewidgetBranchedFile->isSortingEnabled())
                m_treewidgetBranchedFile->Sort(0, Qt::AscendingOrder, -1, Qt::AscendingOrder);
        }
    }
    // Starts disabled; the slot call below enables it if the initial choice has something to
    // compare.
    m_buttonDifferences->setEnabled(false);
    // The server version is preferred. Its radio button is disabled only when the branch was
    // missing or restricted, and then the working directory copy is the starting choice.
    if (m_radioServerFile->isEnabled())
        m_radioServerFile->setChecked(true);
    else
        m_radioWorkingDirFile->setChecked(true);
    // Called directly because setChecked doesn't emit clicked, and the connections are only made
    // after this point.
    slotRadioOptionChanged();
    for (QRadioButton* radio : {m_radioServerFile, m_radioWorkingDirFile, m_radioBranchedFile})
        connect(radio, &QRadioButton::clicked, this, &CMOXShelfDiffDlg::slotRadioOptionChanged);
    connect(m_treewidgetBranchedFile, &QTreeWidget::itemSelectionChanged, this, &CMOXShelfDiffDlg::slotRadioOptionChanged);
    // activated is emitted only when the user picks an entry, so selecting a branch from code
    // doesn't run the slot. QOverload picks the int form of the signal, and the lambda drops the
    // index because the slot asks the combo for its branch.
    connect(m_comboBranches, QOverload<int>::of(&QComboBox::activated), this,
            [this](int) { slotWorkingDirBranchChanged(); });
    connect(m_buttonDifferences, &QPushButton::clicked, this, &CMOXShelfDiffDlg::accept);
    connect(m_buttonClose, &QPushButton::clicked, this, &CMOXShelfDiffDlg::reject);
}

// Brings the controls in line with the checked radio button. The combo and the tree are usable
// only under their own choice. Differences needs a non-empty path for the first two choices and
// exactly one selected row for the third, so none or two selected rows disable it.
void CMOXShelfDiffDlg::slotRadioOptionChanged() {
    m_comboBranches->setEnabled(m_radioWorkingDirFile->isChecked());
    m_treewidgetBranchedFile->setEnabled(m_radioBranchedFile->isChecked());
    if (m_radioServerFile->isChecked())
        m_buttonDifferences->setEnabled(!m_editServerFile->text().isEmpty());
    else if (m_radioWorkingDirFile->isChecked())
        m_buttonDifferences->setEnabled(!m_editWorkingDirFile->text().isEmpty());
    else if (m_radioBranchedFile->isChecked())
        m_buttonDifferences->setEnabled(m_treewidgetBranchedFile->GetSelectedItemsCount() == 1);
}

// Shows the path for the newly picked branch. The button is touched only while the working
// directory choice is checked, because otherwise its state belongs to another choice.
// GetSelectedBranch hands over a record, which the unique_ptr deletes.
void CMOXShelfDiffDlg::slotWorkingDirBranchChanged() {
    if (!GetClientDoc() || !m_comboBranches) return;
    std::unique_ptr<CMOXBranch> branch(m_comboBranches->GetSelectedBranch());
    if (branch) SetShownTextField(m_editWorkingDirFile, WorkingDirPath(branch->GetRecordID()));
    if (m_radioWorkingDirFile->isChecked()) m_buttonDifferences->setEnabled(!m_editWorkingDirFile->text().isEmpty());
}

// Turns the checked choice into one of three LaunchDiff calls: branch, path and version for the
// server file, a local path for the working directory copy, and the selected row's values for a
// branched file. Without a document there is nothing to launch, so the dialog just closes.
void CMOXShelfDiffDlg::accept() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc) {
        CMOXDialog::accept();
        return;
    }
    if (m_radioServerFile->isChecked()) {
        // The branch name is looked up again by id instead of being parsed from the server field,
        // whose text is made for display and may say "<restricted>".
        CMOXBranchTreeModel* branches = BranchModel(doc);
        const CZQString branch =
            branches ? branches->FindBranchNameByID(m_file.m_branchID, m_file.m_repositoryPath) : CZQString();
        doc->LaunchDiff(this, branch, m_file.GetFullFilePath(), m_file.m_version, m_shelf, m_file);
    } else if (m_radioWorkingDirFile->isChecked()) {
        // The folder's own bytes, not the text that shows them.
        const CZQString local = ShownFieldValue(m_editWorkingDirFile);
        if (!local.IsEmpty())
            doc->LaunchDiff(this, local, m_shelf, m_file);
        else
            VRMessageBox("You must select a branch with a valid working directory to continue.", this,
                         QMessageBox::Warning, g_ppixmapDifferences);
    } else if (m_radioBranchedFile->isChecked()) {
        // The columns are read in the order 0, 2, 1 because the tree shows the version before the
        // path, while LaunchDiff takes the path before the version, as in the server call above.
        const QList<QTreeWidgetItem*> rows = m_treewidgetBranchedFile->selectedItems();
        if (!rows.isEmpty())
            doc->LaunchDiff(this, RawNameOf(rows.front(), 0), RawNameOf(rows.front(), 2), RawNameOf(rows.front(), 1),
                            m_shelf, m_file);
        else
            VRMessageBox("You must select a branched file to continue.", this, QMessageBox::Warning,
                         g_ppixmapDifferences);
    }
    // The base class closes the dialog. This comes last because LaunchDiff is given this dialog as
    // its first argument.
    CMOXDialog::accept();
}

// ---------------------------------------------------------------- layout

void CMOXShelfDiffDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    // The parts are listed in the order they are saved, so at the initial size the text starts
    // "1|428,538|", followed by the tree's columns. The Earlier entry describes version 0, which
    // had only the size, so layouts saved that way can still be read. A change to the list changes
    // the saved format, and so needs a new version number and an Earlier entry for the present
    // one.
    parts = {CMOXLayoutPart::Version(1), CMOXLayoutPart::Size(),
             CMOXLayoutPart::Columns(m_treewidgetBranchedFile),
             CMOXLayoutPart::Earlier(0, {CMOXLayoutPart::Size()})};
}
