/*
 * Shows working-directory mappings in a sorted tree, narrowed by a computer combo box and a search
 * field, and lets the user add, edit and delete them. Rows carry plain pointers into the mapping
 * list the dialog owns, so that list must outlive the rows. Construction builds the widgets; exec
 * connects the remaining slots, fills the combo and builds the first rows. Add and Edit hand over
 * to another dialog and then fetch both lists again through RefreshListView, while Delete changes
 * the list and the tree in place. Both list pointers can be null after a failed fetch, which is
 * why many methods test them first.
 */
#include "gui/workdirs/CEditWorkingDirectoriesDlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <memory>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQGrowString.h"
#include "gui/browse/CMOXBranchRepoBrowser.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRQSearchLineEdit.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "gui/workdirs/CAddEditWorkingDirectoryDlg.h"
#include "records/CMOXBranch.h"
#include "records/CMOXWorkingDirList.h"
#include "records/MOXCmdStatus.h"

namespace {

// One picker is shared by all instances of the dialog. It is read at the moment Add is clicked, so
// a change also reaches a dialog that is already open. Empty means BrowseForBranchRepo.
CEditWorkingDirectoriesDlg::BranchRepoPicker g_picker;

// Translations are looked up under this fixed context, not under the class name that tr() would
// use. Changing the string detaches the dialog from its translated texts, and Qt then shows the
// source text.
QString Tr(const char* text) { return QCoreApplication::translate("EditWorkingDirectories", text); }

QPushButton* Button(QWidget* parent, const char* text, const char* shortcut, const char* name,
                    const char* description) {
    auto* button = new QPushButton(Tr(text), parent);
    // Set after the text on purpose: Qt derives a shortcut from the ampersand in a button's text
    // and replaces any earlier one whenever the text is set. The key goes through Tr as well, so a
    // translation can choose another letter. Null leaves whatever the text gave.
    if (shortcut) button->setShortcut(QKeySequence(Tr(shortcut)));
    button->setAccessibleName(Tr(name));
    button->setAccessibleDescription(Tr(description));
    return button;
}

// Display text only. The entry is recognised by its position, index 0 in the combo, and never by
// comparing this string.
const char* const kAll = "<All>";

}  // namespace

void CEditWorkingDirectoriesDlg::SetBranchRepoPicker(BranchRepoPicker picker) {
    g_picker = std::move(picker);
}

namespace {

// The branch and repository browser, without options or a preset choice.
bool BrowseForBranchRepo(QWidget* parent, CMOXClientDoc* doc, CEditWorkingDirectoriesDlg::Pick& pick) {
    CMOXBranchRepoBrowser browser(parent, doc, false, false, false, CZQString(), false);
    // On cancel the pick keeps the values it came with; its fields are written only after the
    // browser was accepted.
    if (browser.exec() != QDialog::Accepted) return false;
    pick.repository = browser.GetLastSelectedRepoProjectPath();
    pick.branchName = browser.GetLastSelectedBranchName();
    pick.branchId = browser.GetLastSelectedBranchID();
    return true;
}

}  // namespace

CEditWorkingDirectoriesDlg::CEditWorkingDirectoriesDlg(QWidget* parent, CMOXClientDoc* doc,
                                                       CMOXWorkingDirList* mappings, CMOXBranchList* branches)
    : CMOXDialog(doc, kMOXDialogType_EditWorkingDirectoriesDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_mappings(mappings),
      m_branches(branches) {
    // Must come first, because the lines below dereference the widgets it creates. The window
    // title it sets is replaced right after.
    BuildForm();
    setWindowTitle(Tr("Working Directories"));
    setAccessibleName(Tr("Edit working directories dialog"));
    setAccessibleDescription(Tr("Use this dialog to edit working directories"));
    // The shared pixmaps are pointers that may be null, in which case the window or button simply
    // goes without an icon.
    if (g_ppixmapEditWorkingDirectories) setWindowIcon(*g_ppixmapEditWorkingDirectories);
    if (g_ppixmapAdd) m_buttonAdd->setIcon(*g_ppixmapAdd);
    if (g_ppixmapEdit) m_buttonEdit->setIcon(*g_ppixmapEdit);
    if (g_ppixmapDelete) m_buttonDelete->setIcon(*g_ppixmapDelete);
    m_treewidgetWorkDirs->setHeaderLabels(
        {Tr("Computer"), Tr("Branch"), Tr("Repository"), Tr("Working Directory"), Tr("Recursive")});
    m_editFind->slotResetSearchText();
    connect(m_editFind, &CVRQSearchLineEdit::signalSearchTextEntered, this,
            &CEditWorkingDirectoriesDlg::slotSearchTextEntered);
    connect(m_buttonClose, &QPushButton::clicked, this, &QDialog::accept);
}

// The lists end with the dialog, so pointers from GetMappings and GetBranches must not be kept
// beyond it.
CEditWorkingDirectoriesDlg::~CEditWorkingDirectoriesDlg() { ClearLists(); }

// Also run by RefreshListView before a new fetch. The mappings are deleted through the list before
// the list itself goes. Resetting both pointers lets a later call, such as the destructor's after
// a failed refresh, pass through harmlessly. Rows still in the tree would be left with dangling
// pointers, so the tree has to be emptied first unless the dialog is going away.
void CEditWorkingDirectoriesDlg::ClearLists() {
    if (m_mappings) m_mappings->EmptyListAndDeleteContents();
    delete m_mappings;
    delete m_branches;
    m_mappings = nullptr;
    m_branches = nullptr;
}

// Lays out a grid of eleven columns, 0 to 10: the buttons, combo and search field in row 0, the
// tree across row 1 and Close at the right of row 2.
void CEditWorkingDirectoriesDlg::BuildForm() {
    setModal(true);
    setObjectName(QStringLiteral("EditWorkingDirectories"));
    resize(969, 305);
    setSizeGripEnabled(true);
    setWindowTitle(Tr("Edit Working Directories"));
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    m_buttonAdd = Button(this, "&Add...", "Alt+A", "add push button", "add");
    m_buttonEdit = Button(this, "&Edit...", "Alt+E", "edit push button", "edit ");
    m_buttonDelete = Button(this, "&Delete", "Alt+D", "delete push button", "delete");
    grid->addWidget(m_buttonAdd, 0, 0);
    grid->addWidget(m_buttonEdit, 0, 1);
    grid->addWidget(m_buttonDelete, 0, 2);
    grid->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 3);
    grid->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 4);
    m_comboMachine = new QComboBox(this);
    m_comboMachine->setAccessibleName(Tr("Computer combo box"));
    m_comboMachine->setAccessibleDescription(Tr("Select computer"));
    m_labelMachine = new QLabel(Tr("&Computer:"), this);
    // The buddy makes the label's Alt+C move the focus to the combo box, so the combo has to exist
    // before the label is set up.
    m_labelMachine->setBuddy(m_comboMachine);
    grid->addWidget(m_labelMachine, 0, 6);
    grid->addWidget(m_comboMachine, 0, 7);
    m_editFind = new CVRQSearchLineEdit(this, Tr("Search"));
    m_editFind->setAccessibleName(Tr("find working directory text"));
    m_editFind->setAccessibleDescription(Tr("enter working directory search"));
    grid->addWidget(m_editFind, 0, 10);
    m_treewidgetWorkDirs = new CMOXTreeWidget(this, true);
    m_treewidgetWorkDirs->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_treewidgetWorkDirs->setRootIsDecorated(false);
    m_treewidgetWorkDirs->setColumnCount(5);
    m_treewidgetWorkDirs->setAccessibleName(Tr("Working directories list"));
    m_treewidgetWorkDirs->setAccessibleDescription(Tr("Working directories"));
    // With sorting on, a row's position says nothing about its mapping's place in the list, and it
    // can change while the row's texts are being set.
    m_treewidgetWorkDirs->setSortingEnabled(true);
    m_treewidgetWorkDirs->Sort(0, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    grid->addWidget(m_treewidgetWorkDirs, 1, 0, 1, 11);
    grid->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 0, 1, 10);
    m_buttonClose =
        Button(this, "Close", nullptr, "close  push button", "close Edit working directories dialog");
    m_buttonClose->setDefault(true);
    grid->addWidget(m_buttonClose, 2, 10);
    // Each call places the second widget right after the first, so the calls form one chain from
    // Add to Close and their order matters.
    QWidget::setTabOrder(m_buttonAdd, m_buttonEdit);
    QWidget::setTabOrder(m_buttonEdit, m_buttonDelete);
    QWidget::setTabOrder(m_buttonDelete, m_comboMachine);
    QWidget::setTabOrder(m_comboMachine, m_editFind);
    QWidget::setTabOrder(m_editFind, m_treewidgetWorkDirs);
    QWidget::setTabOrder(m_treewidgetWorkDirs, m_buttonClose);
    for (QPushButton* button : {m_buttonAdd, m_buttonEdit, m_buttonDelete, m_buttonClose})
        SetQtMacSizeFix(button);
}

// Empty when there is no document or no connection. Callers take that as computer unknown: exec
// falls back to all computers and Add does nothing.
CZQString CEditWorkingDirectoriesDlg::ThisComputer() const {
    CMOXClientDoc* doc = GetClientDoc();
    return doc && doc->Comms() ? doc->Comms()->GetClientDescription() : CZQString();
}

// The pointer is the one BuildRows stored in column 0. It is borrowed from m_mappings and holds
// only until that list is cleared or the mapping is deleted. A null item, or one without the data,
// gives null.
CMOXWorkingDirListObj* CEditWorkingDirectoriesDlg::MappingOf(const QTreeWidgetItem* item) {
    return item ? static_cast<CMOXWorkingDirListObj*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

int CEditWorkingDirectoriesDlg::exec() {
    if (!m_mappings || !m_branches) return 0;
    connect(m_comboMachine, QOverload<int>::of(&QComboBox::activated), this,
            &CEditWorkingDirectoriesDlg::slotactionMachineNameChanged);
    connect(m_treewidgetWorkDirs, &QTreeWidget::itemSelectionChanged, this,
            &CEditWorkingDirectoriesDlg::slotListViewSelectionChanged);
    connect(m_treewidgetWorkDirs, &QTreeWidget::itemDoubleClicked, this,
            &CEditWorkingDirectoriesDlg::slotactionClickedEdit);
    connect(m_buttonAdd, &QPushButton::clicked, this, &CEditWorkingDirectoriesDlg::slotactionClickedAdd);
    connect(m_buttonEdit, &QPushButton::clicked, this, &CEditWorkingDirectoriesDlg::slotactionClickedEdit);
    connect(m_buttonDelete, &QPushButton::clicked, this,
            &CEditWorkingDirectoriesDlg::slotactionClickedDelete);
    FillComputerCombo();
    const QString computer = ToShownQString(ThisComputer());
    int index = 0;
    // MatchFixedString ignores case. findText returns -1 when nothing matches, and max turns that
    // into 0, the entry for all computers.
    if (!computer.isEmpty()) index = std::max(0, m_comboMachine->findText(computer, Qt::MatchFixedString));
    m_comboMachine->setCurrentIndex(index);
    // The activated signal is sent for the user's choices only, not for setCurrentIndex, so the
    // first rows are built by this direct call. m_shownComputerIndex starts at -1, so even index 0
    // gets past the check there.
    slotactionMachineNameChanged(index);
    return CMOXDialog::exec();
}

// Collects each computer name once, sorts the names and puts the entry for all computers in front.
// With mappings of BETA, ALPHA and BETA on a computer named GAMMA, the combo reads <All>, ALPHA,
// BETA, GAMMA at indexes 0 to 3, and exec preselects 3. These lists count from 1, the combo from
// 0.
void CEditWorkingDirectoriesDlg::FillComputerCombo() {
    CZQStringList names;
    auto collected = [&](const CZQString& name) {
        for (uint32_t i = 1; i <= names.GetCount(); ++i)
            if (names.GetStringAt(i)->Compare(name, true) == 0) return true;
        return false;
    };
    for (uint32_t i = 1; m_mappings && i <= m_mappings->GetCount(); ++i) {
        const CMOXWorkingDirListObj* mapping = m_mappings->FetchMOXWorkingDirListObjAt(i);
        if (!collected(mapping->m_machineName)) names.AddStringToList(mapping->m_machineName);
    }
    const CZQString self = ThisComputer();
    // This computer is offered even when it has no mapping yet, so that exec can preselect it.
    if (!self.IsEmpty() && !collected(self)) names.AddStringToList(self);
    names.SortAscending();
    m_comboMachine->clear();
    m_comboMachine->addItem(QString::fromUtf8(kAll));
    for (uint32_t i = 1; i <= names.GetCount(); ++i)
        AddShownName(*m_comboMachine, *names.GetStringAt(i));
}

// A mapping whose branch is not in the branch list still gets a row, named "unknown". Such a row
// can be deleted but not edited.
void CEditWorkingDirectoriesDlg::GetBranchDisplayNameForWorkingDir(const CMOXWorkingDirListObj* mapping,
                                                                   CZQString& name) const {
    const CMOXBranch* branch = GetBranchForWorkingDirListObj(m_branches, mapping);
    name = branch ? branch->m_name : CZQString("unknown");
}

void CEditWorkingDirectoriesDlg::slotactionMachineNameChanged(int index) {
    // The activated signal also comes when the user picks the entry already shown. Returning here
    // keeps the rows and their selection.
    if (index == m_shownComputerIndex) return;
    BuildRows(index);
    slotListViewSelectionChanged();
}

// Has no check for an unchanged index, so RefreshListView can call it directly to rebuild the rows
// for the same position.
void CEditWorkingDirectoriesDlg::BuildRows(int index) {
    m_shownComputerIndex = index;
    m_treewidgetWorkDirs->clear();
    // The comparison uses the raw name stored with the combo entry, since the shown text may
    // differ from it. Index 0 was added without raw data, and the filter below skips the
    // comparison for it.
    const CZQString computer = RawNameFromBytes(m_comboMachine->itemData(index, kShownNameRawRole).toByteArray());
    for (uint32_t i = 1; m_mappings && i <= m_mappings->GetCount(); ++i) {
        CMOXWorkingDirListObj* mapping = m_mappings->FetchMOXWorkingDirListObjAt(i);
        if (index != 0 && mapping->m_machineName.Compare(computer, true) != 0) continue;
        CZQString branch;
        GetBranchDisplayNameForWorkingDir(mapping, branch);
        // Creating the item with the tree as parent inserts it at once, and sorting may then move
        // it as its texts are set. The code therefore works through the pointer and never through
        // a row number.
        auto* row = new CMOXTreeWidgetItem(m_treewidgetWorkDirs);
        row->setText(0, ToShownQString(mapping->m_machineName));
        row->setText(1, ToShownQString(branch));
        row->setText(2, ToShownQString(mapping->m_repositoryPath));
        row->setText(3, ToShownQText(mapping->m_localDirectory, false));
        row->setText(4, mapping->m_recursive ? Tr("Yes") : Tr("No"));
        // This is the only link from a row back to its mapping; MappingOf reads it from the same
        // column and role.
        row->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(mapping)));
    }
    VRQt_ResizeQTreeWidgetColumnsToContents(m_treewidgetWorkDirs, -1);
}

// The column list has to match the five columns set in BuildForm; a column left out of it could
// not be searched.
void CEditWorkingDirectoriesDlg::slotSearchTextEntered(const QString& text) {
    if (m_treewidgetWorkDirs)
        m_treewidgetWorkDirs->FilterTopLevelItemsByTextWithColumns(text, {0, 1, 2, 3, 4});
}

// Returns the first selected row from the top, even if more are selected. Callers make sure that
// there is just one, by counting or through the state of the Edit button.
QTreeWidgetItem* CEditWorkingDirectoriesDlg::GetSingleSelectedItem() const {
    for (int i = 0; i < m_treewidgetWorkDirs->topLevelItemCount(); ++i)
        if (m_treewidgetWorkDirs->topLevelItem(i)->isSelected()) return m_treewidgetWorkDirs->topLevelItem(i);
    return nullptr;
}

void CEditWorkingDirectoriesDlg::slotListViewSelectionChanged() {
    int selected = 0;
    // Only none, one or several matters, so counting stops at 2. With five rows selected the count
    // ends at 2: Delete is enabled and Edit is not.
    for (int i = 0; i < m_treewidgetWorkDirs->topLevelItemCount() && selected < 2; ++i)
        if (m_treewidgetWorkDirs->topLevelItem(i)->isSelected()) ++selected;
    m_buttonDelete->setEnabled(selected > 0);
    const CMOXWorkingDirListObj* mapping = selected == 1 ? MappingOf(GetSingleSelectedItem()) : nullptr;
    // Editing needs exactly one row, a mapping of this computer and a branch found in the branch
    // list. slotactionClickedEdit relies on this state instead of testing the conditions again.
    m_buttonEdit->setEnabled(mapping && mapping->m_machineName.Compare(ThisComputer(), true) == 0 &&
                             m_branches && GetBranchForWorkingDirListObj(m_branches, mapping));
}

// Looks at this computer's mappings only; the same branch and repository mapped on another
// computer does not count. Without a list the answer is false.
bool CEditWorkingDirectoriesDlg::DoesWorkingDirectoryExist(const CZQString& repository,
                                                           uint32_t branchId) const {
    const CZQString self = ThisComputer();
    for (uint32_t i = 1; m_mappings && i <= m_mappings->GetCount(); ++i) {
        const CMOXWorkingDirListObj* mapping = m_mappings->FetchMOXWorkingDirListObjAt(i);
        if (mapping->m_machineName.Compare(self, true) == 0 && mapping->m_branchId == branchId &&
            mapping->m_repositoryPath.Compare(repository, true) == 0)
            return true;
    }
    return false;
}

void CEditWorkingDirectoriesDlg::slotactionClickedAdd() {
    const CZQString self = ThisComputer();
    if (self.IsEmpty()) return;
    Pick pick;
    // The conditional yields a temporary copy, which the const reference keeps alive to the end of
    // the method.
    const BranchRepoPicker& picker = g_picker ? g_picker : BranchRepoPicker(BrowseForBranchRepo);
    if (!picker(this, GetClientDoc(), pick) || pick.repository.IsEmpty() || pick.branchName.IsEmpty())
        return;
    // Checked before the add dialog opens, so the user is not asked for a directory that would
    // duplicate an existing mapping.
    if (DoesWorkingDirectoryExist(pick.repository, pick.branchId)) {
        VRMessageBox(
            CZQString("A working directory is set for this branch and repository.\nEdit the existing working "
                      "directory or delete it and add a new working directory."),
            this, QMessageBox::Warning);
        return;
    }
    // Both lists are null after a failed refresh, and they are dereferenced just below.
    if (!m_mappings || !m_branches) return;
    CMOXWorkingDirListObj mapping(pick.repository, pick.branchId, self, CZQString(), true);
    CAddEditWorkingDirectoryDlg dialog(this, GetClientDoc(), CAddEditWorkingDirectoryDlg::kAdd, mapping,
                                       *m_mappings, *m_branches);
    if (dialog.exec() != QDialog::Accepted) return;
    m_changed = true;
    // The new row comes from the freshly fetched list, not from the local mapping above.
    // currentText returns a copy, so the text survives the clearing of the combo during the
    // refresh.
    RefreshListView(m_comboMachine->currentText());
    // Selects nothing when the combo shows another computer, because the new mapping then has no
    // row.
    SetListItemSelected(self, pick.repository, pick.branchId);
}

void CEditWorkingDirectoriesDlg::slotactionClickedEdit() {
    // A double click on a row arrives here too, whatever the state of the button, so the button's
    // state is tested as the rule for what may be edited.
    if (!m_buttonEdit->isEnabled()) return;
    CMOXWorkingDirListObj* mapping = MappingOf(GetSingleSelectedItem());
    if (!mapping) return;
    CAddEditWorkingDirectoryDlg dialog(this, GetClientDoc(), CAddEditWorkingDirectoryDlg::kEdit, *mapping,
                                       *m_mappings, *m_branches);
    if (dialog.exec() != QDialog::Accepted) return;
    m_changed = true;
    // Copies are taken because RefreshListView deletes the mapping along with the old list; using
    // the pointer afterwards would read freed memory.
    const CZQString computer = mapping->m_machineName;
    const CZQString repository = mapping->m_repositoryPath;
    const uint32_t branchId = mapping->m_branchId;
    RefreshListView(m_comboMachine->currentText());
    SetListItemSelected(computer, repository, branchId);
}

void CEditWorkingDirectoriesDlg::slotactionClickedDelete() {
    if (!VRMessageBoxYesNo(
            CZQString("Are you sure you want to delete the selected items?\nThere is no undo available."),
            this, false, CZQString(kMOXProductName), QMessageBox::Warning))
        return;
    CMOXClientDoc* doc = GetClientDoc();
    if (doc && doc->Comms() && m_treewidgetWorkDirs->topLevelItemCount() > 0) {
        // selectedItems returns its own list of pointers, so rows can be deleted inside the loop
        // without disturbing the iteration.
        for (QTreeWidgetItem* row : m_treewidgetWorkDirs->selectedItems()) {
            CMOXWorkingDirListObj* mapping = MappingOf(row);
            if (!mapping) continue;
            CMOXResult result;
            {
                // The inner block ends the wait cursor's lifetime before a failure message can
                // open.
                CVRChangeCursor wait(Qt::WaitCursor);
                result = doc->Comms()->ResultOf(doc->ClientCache()->RemoveWorkingDirectory(
                    mapping->m_repositoryPath, mapping->m_branchId, &mapping->m_machineName));
            }
            if (result.Ok()) {
                m_changed = true;
            } else {
                // The server's text leads the status's own.
                MOXShowStatusFailure(this, result.text, CMOXResult::Of(result.status));
                // A record the server no longer has is dropped here as well, after the message. On
                // any other failure the row and its mapping stay, and the loop goes on with the
                // next selected row.
                if (result.status != kCmdStatusRecordNotFound) continue;
            }
            // The mapping is found by its address, not by its values. It is taken off the list
            // before it is deleted, and the search stops there because the positions behind it
            // have shifted.
            for (uint32_t i = 1; i <= m_mappings->GetCount(); ++i) {
                if (m_mappings->FetchMOXWorkingDirListObjAt(i) != mapping) continue;
                m_mappings->RemoveItemsAt(1, i);
                delete mapping;
                break;
            }
            // Deleting the item also takes it out of the tree, so no row is left pointing at the
            // deleted mapping.
            delete row;
        }
    }
    // Brings the Edit and Delete buttons in line with the rows that remain.
    slotListViewSelectionChanged();
}

bool CEditWorkingDirectoriesDlg::HandleDeleteKeyPressed() {
    // The key counts only while the tree has the focus, so Delete still edits text in the search
    // field. False tells the caller that the key was not used.
    if (!m_treewidgetWorkDirs->hasFocus() || !m_buttonDelete->isEnabled()) return false;
    slotactionClickedDelete();
    return true;
}

// Replaces both lists with newly fetched ones and shows the given computer again. The tree is
// emptied before ClearLists because its rows point into the old mappings.
void CEditWorkingDirectoriesDlg::RefreshListView(const QString& computer) {
    m_treewidgetWorkDirs->clear();
    m_comboMachine->clear();
    ClearLists();
    m_shownComputerIndex = -1;
    CMOXWorkingDirList* mappings = nullptr;
    CMOXBranchList* branches = nullptr;
    const uint8_t status = GetClientDoc()->ClientCache()->GetWorkingDirectories(mappings, branches);
    // Both results are owned at once, so each return path below frees whatever the fetch
    // delivered, even along with a failure status.
    std::unique_ptr<CMOXWorkingDirList> ownedMappings(mappings);
    std::unique_ptr<CMOXBranchList> ownedBranches(branches);
    // On this path the dialog stays open with an empty tree, an empty combo and null lists.
    if (status != 0 || !branches) {
        if (ownedMappings) ownedMappings->EmptyListAndDeleteContents();
        return;
    }
    // A successful fetch may bring no mapping list. An empty one takes its place, so m_mappings is
    // set whenever m_branches is.
    m_mappings = ownedMappings ? ownedMappings.release() : new CMOXWorkingDirList();
    m_branches = ownedBranches.release();
    FillComputerCombo();
    int index = 0;
    if (!ThisComputer().IsEmpty())
        index = std::max(0, m_comboMachine->findText(computer, Qt::MatchFixedString));
    m_comboMachine->setCurrentIndex(index);
    BuildRows(index);
}

// Selects the first row that matches all three values and scrolls to it. Without a match the
// selection stays as it is.
void CEditWorkingDirectoriesDlg::SetListItemSelected(const CZQString& computer, const CZQString& repository,
                                                     uint32_t branchId) {
    for (int i = 0; i < m_treewidgetWorkDirs->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_treewidgetWorkDirs->topLevelItem(i);
        const CMOXWorkingDirListObj* mapping = MappingOf(row);
        if (!mapping || mapping->m_machineName.Compare(computer) != 0 ||
            mapping->m_repositoryPath.Compare(repository) != 0 || mapping->m_branchId != branchId)
            continue;
        // The tree allows several selected rows and setSelected only adds one, so earlier
        // selections are cleared first.
        m_treewidgetWorkDirs->clearSelection();
        row->setSelected(true);
        m_treewidgetWorkDirs->scrollToItem(row);
        slotListViewSelectionChanged();
        return;
    }
}

void CEditWorkingDirectoriesDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_treewidgetWorkDirs)};
}
