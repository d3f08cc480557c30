/*
 * Shows a shelf's name, owner, description, files and sharing, and builds a new shelf record from
 * what the controls hold. Init fills the user lists, connects the signals and sets the view mode;
 * SetShelfToDialog then loads a private clone of a shelf into m_shelf, and the file rows keep raw
 * pointers into that clone. The file buttons work on m_shelf at once, and after a change
 * RefreshShelfDetails fetches the shelf again and reloads every control. In the user list the
 * hidden state matters as much as the tick, because GetShelfFromDialog leaves hidden entries out.
 */
#include "gui/panes/shelves/CMOXShelfDetailsPane.h"

#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QTabWidget>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "gui/framework/dialogs/MOXPaneOperationDialogs.h"
#include "gui/framework/dialogs/MOXFileOptionForms.h"
#include "gui/panes/shelves/CMOXShelfDiffDlg.h"
#include "gui/panes/shelves/CMOXShelfListShared.h"
#include "records/CMOXShelf.h"
#include "records/CMOXUserDetail.h"
#include "records/MOXCmdStatus.h"

namespace {

// Stands for no user and for no base file. Two unknown IDs would compare equal, so code that
// matches IDs has to rule this value out first.
constexpr uint32_t kNone = 0xFFFFFFFFu;
constexpr uint32_t kSpecialUser = 0xFFFFFFFBu;  // the -5 entry of the user list

QPushButton* Button(QWidget* parent, const char* name, const char* text, const char* accessible,
                    const char* description) {
    auto* button = WithAccessibleTexts(new QPushButton(FormText(text), parent), accessible, description);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// An entry without an ID gives kNone; toUInt alone would turn the missing value into 0, which
// looks like an ID.
uint32_t UserOf(const QVariant& value) { return value.isValid() ? value.toUInt() : kNone; }

// The array counts from 1, so the loop runs up to and including GetCount(). An id of kNone is
// never found, even if the array holds that value.
bool HoldsID(const CAdvDynamicArray& ids, uint32_t id) {
    for (uint32_t i = 1; i <= ids.GetCount(); ++i) {
        uint32_t value = kNone;
        if (ids.FetchItemAt(i, &value) && value == id && id != kNone) return true;
    }
    return false;
}

}  // namespace

CMOXShelfDetailsPane::CMOXShelfDetailsPane(QWidget* parent) : QWidget(parent) { BuildForm(); }

CMOXShelfDetailsPane::~CMOXShelfDetailsPane() {
    // The rows point into the copy: they go first.
    m_treewidgetFileContents->clear();
}

// Creates and lays out the widgets only. The user lists, validators, icons and signal connections
// come with Init, so until then the buttons do nothing.
void CMOXShelfDetailsPane::BuildForm() {
    setObjectName(QStringLiteral("m_paneShelfDetails"));
    resize(600, 314);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    m_editName = WithAccessibleTexts(new QLineEdit(this), "shelf name line editor", "change shelf name");
    m_editName->setObjectName(QStringLiteral("m_editName"));
    m_editName->setMinimumWidth(100);
    m_labelName = FormLabel(this, "Shelf &name:", m_editName, Qt::AlignRight | Qt::AlignVCenter);
    m_comboOwner = WithAccessibleTexts(new QComboBox(this), "shelf owner combo box", "change shelf owner");
    m_comboOwner->setObjectName(QStringLiteral("m_comboOwner"));
    m_labelOwner = FormLabel(this, "&Owner:", m_comboOwner, Qt::AlignRight | Qt::AlignVCenter);
    m_editDescription =
        WithAccessibleTexts(new QLineEdit(this), "shelf description line editor", "change shelf description");
    m_editDescription->setObjectName(QStringLiteral("m_editDescription"));
    m_labelDescription = FormLabel(this, "Descri&ption:", m_editDescription, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(m_labelName, 0, 0);
    grid->addWidget(m_editName, 0, 1);
    grid->addWidget(m_labelOwner, 0, 2);
    grid->addWidget(m_comboOwner, 0, 3);
    grid->addWidget(m_labelDescription, 1, 0);
    grid->addWidget(m_editDescription, 1, 1, 1, 3);

    m_tabwidgetOptions = new QTabWidget(this);
    m_tabwidgetOptions->setObjectName(QStringLiteral("m_tabwidgetOptions"));
    // Made without a parent because addTab below hands the page to the tab widget, which still
    // owns it while SetViewMode has the tab taken out.
    m_tabFiles = new QWidget();
    m_tabFiles->setObjectName(QStringLiteral("m_tabFiles"));
    auto* files = new QHBoxLayout(m_tabFiles);
    m_treewidgetFileContents = WithAccessibleTexts(new CMOXTreeWidget(m_tabFiles, true), "shelved file tree control",
                                                   "display shelved files");
    m_treewidgetFileContents->setObjectName(QStringLiteral("m_treewidgetFileContents"));
    m_treewidgetFileContents->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_treewidgetFileContents->setRootIsDecorated(false);
    files->addWidget(m_treewidgetFileContents, 1);
    m_frameFileButtons = new QFrame(m_tabFiles);
    m_frameFileButtons->setObjectName(QStringLiteral("m_frameFileButtons"));
    m_frameFileButtons->setFrameShape(QFrame::NoFrame);
    auto* buttons = new QVBoxLayout(m_frameFileButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    m_buttonShelveFiles = Button(m_frameFileButtons, "m_buttonShelveFiles", "&Shelve Files...",
                                 "shelve files push button", "add files to shelf");
    m_buttonUnshelveFiles = Button(m_frameFileButtons, "m_buttonUnshelveFiles", "&Unshelve Files...",
                                   "unshelve files push button", "unshelve files");
    m_buttonViewFile =
        Button(m_frameFileButtons, "m_buttonViewFile", "&View File", "view file push button", "view shelved file");
    m_buttonDifferences = Button(m_frameFileButtons, "m_buttonDifferences", "&Differences...",
                                 "differences push button", "view differences for shelved file");
    for (QPushButton* button : {m_buttonShelveFiles, m_buttonUnshelveFiles, m_buttonViewFile, m_buttonDifferences})
        buttons->addWidget(button);
    buttons->addStretch(1);
    files->addWidget(m_frameFileButtons);
    m_tabwidgetOptions->addTab(m_tabFiles, FormText("Files"));

    m_tabSharing = new QWidget();
    m_tabSharing->setObjectName(QStringLiteral("m_tabSharing"));
    auto* sharing = new QHBoxLayout(m_tabSharing);
    m_groupSharedUsers = WithAccessibleTexts(new QGroupBox(FormText("&Enable sharing"), m_tabSharing),
                                             "enable sharing group box", "enable sharing");
    m_groupSharedUsers->setObjectName(QStringLiteral("m_groupSharedUsers"));
    // A checkable group box disables its children while it is unchecked, so the radio buttons, the
    // list and its buttons are out of reach until sharing is enabled.
    m_groupSharedUsers->setCheckable(true);
    m_groupSharedUsers->setChecked(false);
    auto* group = new QGridLayout(m_groupSharedUsers);
    m_radioAllUsers = WithAccessibleTexts(new QRadioButton(FormText("&All users"), m_groupSharedUsers),
                                          "all users radio button", "share shelf with all users");
    m_radioAllUsers->setObjectName(QStringLiteral("m_radioAllUsers"));
    m_radioSelectedUsers = WithAccessibleTexts(new QRadioButton(FormText("Se&lected users"), m_groupSharedUsers),
                                               "selected users radio button", "choose users to share shelf");
    m_radioSelectedUsers->setObjectName(QStringLiteral("m_radioSelectedUsers"));
    m_listwidgetAvailableUsers = WithAccessibleTexts(new QListWidget(m_groupSharedUsers), "selected users list control",
                                                     "select users to share shelf");
    m_listwidgetAvailableUsers->setObjectName(QStringLiteral("m_listwidgetAvailableUsers"));
    // Keeps about three entries visible: with a font 16 pixels high the minimum is 3 * 16 + 8 = 56
    // pixels.
    m_listwidgetAvailableUsers->setMinimumHeight(3 * m_listwidgetAvailableUsers->fontMetrics().height() + 8);
    m_buttonSelectAll = Button(m_groupSharedUsers, "m_buttonSelectAll", "Select All", "select all users push button",
                               "select all users in list");
    m_buttonSelectNone = Button(m_groupSharedUsers, "m_buttonSelectNone", "Select None", "select none push button",
                                "clear selection in list");
    group->addWidget(m_radioAllUsers, 0, 0, 1, 3);
    group->addWidget(m_radioSelectedUsers, 1, 0, 1, 3);
    // The fixed spacer in column 0 indents the list by 16 pixels under its radio button. The list
    // spans rows 2 and 3, beside Select All and Select None.
    group->addItem(new QSpacerItem(16, 10, QSizePolicy::Fixed, QSizePolicy::Minimum), 2, 0);
    group->addWidget(m_listwidgetAvailableUsers, 2, 1, 2, 1);
    group->addWidget(m_buttonSelectAll, 2, 2);
    group->addWidget(m_buttonSelectNone, 3, 2, Qt::AlignTop);
    sharing->addWidget(m_groupSharedUsers);
    sharing->addStretch(1);
    m_tabwidgetOptions->addTab(m_tabSharing, FormText("Sharing"));
    m_tabwidgetOptions->setCurrentIndex(0);
    grid->addWidget(m_tabwidgetOptions, 2, 0, 1, 4);

    QWidget* order[] = {m_editName,           m_comboOwner,         m_editDescription,   m_tabwidgetOptions,
                        m_treewidgetFileContents, m_buttonShelveFiles, m_buttonUnshelveFiles, m_buttonViewFile,
                        m_buttonDifferences,  m_groupSharedUsers,   m_radioAllUsers,     m_radioSelectedUsers,
                        m_listwidgetAvailableUsers, m_buttonSelectAll, m_buttonSelectNone};
    // Each call puts the second widget right after the first, so the pairs have to be linked from
    // front to back. A new control needs its place in the array above, or it falls outside this
    // chain.
    for (size_t i = 1; i < sizeof(order) / sizeof(order[0]); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

// Gives kNone when the document, its cache or the user's record is not there, so callers compare
// the result with kNone before they treat a match as real.
uint32_t CMOXShelfDetailsPane::CurrentUserID() const {
    CMOXClientCacheManager* cache = m_doc ? m_doc->ClientCache() : nullptr;
    const std::shared_ptr<CMOXUserDetail> user = cache ? cache->GetCurrentUserSummary(nullptr) : nullptr;
    return user ? user->GetDBRecordID() : kNone;
}

// Call this once, before SetShelfToDialog: a second call would add every user again and connect
// each slot twice. With a null document it returns before any list is filled or signal connected,
// and the pane stays inert.
void CMOXShelfDetailsPane::Init(CMOXClientDoc* doc, ViewMode mode) {
    m_doc = doc;
    if (!m_doc) return;
    m_editName->setValidator(new CQtLengthValidator(255, this));
    m_editDescription->setValidator(new CQtLengthValidator(1024, this));
    const uint32_t me = CurrentUserID();
    const std::shared_ptr<const CMOXClientCacheManager::UserRow> users =
        m_doc->ClientCache() ? m_doc->ClientCache()->GetUserSummaryList(nullptr, false) : nullptr;
    for (const CMOXUserDetail* user : users ? *users : CMOXClientCacheManager::UserRow()) {
        // Empty slots, the special entry and users marked for deletion appear in neither list.
        // Inactive users are kept, since a shelf may belong to one or be shared with one.
        if (!user || user->GetDBRecordID() == kSpecialUser || user->IsMarkedForDeletion()) continue;
        const uint32_t id = user->GetDBRecordID();
        const QString name = ToShownQString(user->m_userName);
        auto* entry = new QListWidgetItem(name);
        // Without the selectable flag an entry can only be ticked, so the check state is the one
        // thing that says who is chosen.
        entry->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        entry->setCheckState(id == me ? Qt::Checked : Qt::Unchecked);
        entry->setData(kUserIdRole, id);
        entry->setData(kActiveRole, user->m_active);
        // addItem stores the ID under Qt::UserRole while the rest of the pane reads it under
        // kUserIdRole, so the two have to be the same role.
        m_comboOwner->addItem(name, id);
        m_comboOwner->setItemData(m_comboOwner->count() - 1, user->m_active, kActiveRole);
        if (id == me) m_comboOwner->setCurrentIndex(m_comboOwner->count() - 1);
        m_listwidgetAvailableUsers->addItem(entry);
        // Hiding works only once the entry is in the list. The current user is preselected as
        // owner, and an owner is not offered as someone to share with; SetShelfToDialog redoes
        // this for the shelf's real owner.
        entry->setHidden(id == me || !user->m_active);
    }
    m_treewidgetFileContents->setColumnCount(4);
    m_treewidgetFileContents->setHeaderLabels(
        {FormText("Filename"), FormText("Change"), FormText("Repository"), FormText("Date Shelved")});
    // Shows the date before the repository. Only the visual order changes: the logical numbers
    // stay, so rows still write the repository to column 2 and the date to column 3.
    if (qobject_cast<CVRQCustSortHeaderView*>(m_treewidgetFileContents->header()))
        m_treewidgetFileContents->header()->moveSection(3, 2);
    // Until saved columns are applied, each column is as wide as its title,
    // and once the shelf's files come as their values (to a bound), the
    // list's spare width shared among them.
    for (int column = 0; column < m_treewidgetFileContents->columnCount(); ++column)
        m_treewidgetFileContents->resizeColumnToContents(column);
    VRQt_WidenQTreeViewColumnsWhenFilled(m_treewidgetFileContents, kVRQtWidestDefaultColumn);
    const struct {
        QPushButton* button;
        QPixmap* icon;
    } icons[] = {{m_buttonShelveFiles, g_ppixmapAddToShelf},
                 {m_buttonUnshelveFiles, g_ppixmapUnshelf},
                 {m_buttonViewFile, g_ppixmapViewFile},
                 {m_buttonDifferences, g_ppixmapDifferences}};
    for (const auto& entry : icons)
        if (entry.icon) entry.button->setIcon(*entry.icon);
    for (QPushButton* button : {m_buttonShelveFiles, m_buttonUnshelveFiles, m_buttonViewFile, m_buttonDifferences,
                                m_buttonSelectAll, m_buttonSelectNone})
        SetQtMacSizeFix(button);
    // Set before the signals are connected, so slotSharingOptionChanged does not run; with no
    // shelf loaded it would clear the tick the current user got above.
    m_radioSelectedUsers->setChecked(true);
    m_groupSharedUsers->setChecked(false);
    // activated comes only from the user's own choice, not from setCurrentIndex, so loading a
    // shelf does not count as a change of owner and cannot switch sharing on.
    connect(m_comboOwner, QOverload<int>::of(&QComboBox::activated), this, &CMOXShelfDetailsPane::slotOwnerComboChanged);
    connect(m_treewidgetFileContents, &QTreeWidget::itemSelectionChanged, this,
            &CMOXShelfDetailsPane::slotFileSelectionChanged);
    connect(m_buttonShelveFiles, &QPushButton::clicked, this, &CMOXShelfDetailsPane::slotShelveFiles);
    connect(m_buttonUnshelveFiles, &QPushButton::clicked, this, &CMOXShelfDetailsPane::slotUnshelveFiles);
    connect(m_buttonViewFile, &QPushButton::clicked, this, &CMOXShelfDetailsPane::slotViewFile);
    connect(m_buttonDifferences, &QPushButton::clicked, this, &CMOXShelfDetailsPane::slotDifferences);
    connect(m_radioAllUsers, &QRadioButton::toggled, this, &CMOXShelfDetailsPane::slotSharingOptionChanged);
    connect(m_radioSelectedUsers, &QRadioButton::toggled, this, &CMOXShelfDetailsPane::slotSharingOptionChanged);
    connect(m_buttonSelectAll, &QPushButton::clicked, this, &CMOXShelfDetailsPane::slotSelectAll);
    connect(m_buttonSelectNone, &QPushButton::clicked, this, &CMOXShelfDetailsPane::slotSelectNone);
    SetViewMode(mode);
}

// Sets what can be edited or seen in each mode, and ignores a number outside the enum's range. It
// may be called again later, so each step sets its state for the new mode and does not rely on a
// fresh form.
void CMOXShelfDetailsPane::SetViewMode(int mode) {
    if (mode < ViewModeEditShelf || mode > ViewModeShelveToExistingShelf) return;
    const QColor background = palette().color(QPalette::Window);
    const auto editable = [&](QLineEdit* edit, bool on) {
        if (on)
            SetQtWidgetEditable(edit, true);
        else
            SetQtWidgetReadOnly(edit, background, true);
    };
    // Suggests the user name, " - " and the local short date and time as the name. The text is
    // selected, so typing replaces it.
    const auto defaultName = [&]() {
        CMOXComms* comms = m_doc ? m_doc->Comms() : nullptr;
        QString name = comms ? ToQString(comms->GetUserName()) : QString();
        name += " - " + QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
        m_editName->setText(name);
        m_editName->selectAll();
    };
    // The number of tabs tells whether the Files tab is there: two with it, one without. This
    // makes repeated calls harmless, as removeTab keeps the page alive for a later insertTab. The
    // tab comes back titled plain "Files" until a shelf is loaded.
    const auto filesTab = [&](bool present) {
        if (present && m_tabwidgetOptions->count() == 1) m_tabwidgetOptions->insertTab(0, m_tabFiles, FormText("Files"));
        if (!present && m_tabwidgetOptions->count() == 2) m_tabwidgetOptions->removeTab(0);
    };
    const bool newShelf = mode == ViewModeCreateShelf || mode == ViewModeShelveToNewShelf;
    if (newShelf) defaultName();
    editable(m_editName, mode == ViewModeEditShelf || newShelf);
    editable(m_editDescription, mode == ViewModeEditShelf || newShelf);
    // The owner can be changed only for an existing shelf; in the other modes the combo box just
    // shows it.
    m_comboOwner->setEnabled(mode == ViewModeEditShelf);
    filesTab(mode != ViewModeCreateShelf);
    const bool shelving = mode == ViewModeShelveToNewShelf || mode == ViewModeShelveToExistingShelf;
    if (shelving)
        m_tabFiles->setEnabled(true);
    else
        m_treewidgetFileContents->setEnabled(mode != ViewModeViewShelf);
    m_frameFileButtons->setVisible(!shelving);
    if (mode == ViewModeViewShelf) {
        for (QPushButton* button : {m_buttonShelveFiles, m_buttonUnshelveFiles, m_buttonViewFile, m_buttonDifferences})
            button->setEnabled(false);
    } else if (!shelving) {
        // Sets the four file buttons from the shelf and the selection. With no shelf loaded yet,
        // as during Init, all of them end up disabled.
        slotFileSelectionChanged();
    }
    m_groupSharedUsers->setEnabled(mode != ViewModeViewShelf && mode != ViewModeShelveToExistingShelf);
}

// The position counts among the selected rows, not among all rows of the tree. Null means that
// fewer rows are selected. The pointer leads into m_shelf and is good only until the next shelf is
// loaded.
const CMOXShelfFile* CMOXShelfDetailsPane::FileOfRow(int selectedPosition) const {
    const QList<QTreeWidgetItem*> rows = m_treewidgetFileContents->selectedItems();
    if (selectedPosition >= rows.size()) return nullptr;
    return static_cast<const CMOXShelfFile*>(rows.at(selectedPosition)->data(0, kFileRole).value<void*>());
}

void CMOXShelfDetailsPane::slotFileSelectionChanged() {
    const uint32_t me = CurrentUserID();
    // Only the shelf's owner may add files. The test against kNone keeps an unknown current user
    // from matching a shelf whose owner is unknown as well.
    m_buttonShelveFiles->setEnabled(m_shelf && m_doc && me != kNone && me == m_shelf->m_ownerUserID);
    const int selected = m_treewidgetFileContents->selectedItems().size();
    if (selected == 1) {
        const CMOXShelfFile* file = FileOfRow(0);
        if (!file) return;
        m_buttonUnshelveFiles->setEnabled(true);
        m_buttonViewFile->setEnabled(true);
        // Differences are shown against the base file, so a file without a base file ID can be
        // viewed and unshelved but not compared.
        m_buttonDifferences->setEnabled(file->m_baseFileID != kNone);
        return;
    }
    m_buttonUnshelveFiles->setEnabled(selected > 1);
    m_buttonViewFile->setEnabled(false);
    m_buttonDifferences->setEnabled(false);
}

// Sets the hidden state of every entry anew, which also shows a former owner again. Ticks stay as
// they are, so an entry that comes back into view may already be ticked.
void CMOXShelfDetailsPane::HideOwnerAndInactive(uint32_t owner) {
    for (int i = 0; i < m_listwidgetAvailableUsers->count(); ++i) {
        QListWidgetItem* entry = m_listwidgetAvailableUsers->item(i);
        entry->setHidden(UserOf(entry->data(kUserIdRole)) == owner || !entry->data(kActiveRole).toBool());
    }
}

void CMOXShelfDetailsPane::SetShelfToDialog(const CZQString& mainline, const CMOXShelf& shelf) {
    // The rows hold raw pointers into the files of the old m_shelf, which the reset below deletes,
    // so they have to go first.
    m_treewidgetFileContents->clear();
    m_mainline = mainline;
    m_shelf.reset(shelf.Clone());
    SetShownField(m_editName, m_shelf->m_name);
    // Runs from the end because removeItem moves the later entries down: taking out index 5 leaves
    // 0 to 4 where they were. The owner is tested before the active flag, so an inactive owner
    // stays in the list and is shown, while other inactive users can no longer be picked.
    for (int i = m_comboOwner->count() - 1; i >= 0; --i) {
        if (UserOf(m_comboOwner->itemData(i, kUserIdRole)) == m_shelf->m_ownerUserID)
            m_comboOwner->setCurrentIndex(i);
        else if (!m_comboOwner->itemData(i, kActiveRole).toBool())
            m_comboOwner->removeItem(i);
    }
    SetShownTextField(m_editDescription, m_shelf->m_description);
    for (uint32_t i = 1; i <= m_shelf->m_files.GetCount(); ++i) {
        CMOXShelfFile* file = m_shelf->m_files.FetchMOXShelfFileAtNonConst(i);
        if (!file) continue;
        auto* row = new CMOXTreeWidgetItem(m_treewidgetFileContents);
        row->setText(0, ToShownQString(file->m_fileName));
        row->setData(0, kFileRole, QVariant::fromValue(static_cast<void*>(file)));
        row->setText(1, QString::fromUtf8(file->GetChangeKindText()));
        CZQString when;
        if (file->m_dateShelved.IsDateTimeSet()) file->m_dateShelved.GetShortDateTimeLocal(when, false, false);
        row->setText(3, ToQString(when));
        // A file with a relative path shows it joined to the repository path with a slash; without
        // one the repository path stands alone.
        CZQString repository = file->m_repositoryPath;
        if (!file->m_relativeRepoPath.IsEmpty())
            GetFullFilePathnameFromDirectoryAndFilename(file->m_repositoryPath, file->m_relativeRepoPath, repository, '/');
        row->setText(2, ToShownQString(repository));
    }
    const uint32_t count = m_shelf->m_files.GetCount();
    // indexOf gives -1 while SetViewMode has the Files tab taken out, and then there is no title
    // to set. A shelf with 3 files reads "Files (3)", an empty one just "Files".
    const int filesTab = m_tabwidgetOptions->indexOf(m_tabFiles);
    if (filesTab >= 0)
        m_tabwidgetOptions->setTabText(filesTab, count > 0 ? FormText("Files (") + QString::number(count) + ")"
                                                           : FormText("Files"));
    slotFileSelectionChanged();
    // Has to come before the sharing loop below, which shows some entries again. Take a shelf of
    // owner 7 shared with 9, who is inactive: this call hides both, then the loop shows and ticks
    // 9. Left hidden, 9 would be dropped from the sharing when the shelf is saved.
    HideOwnerAndInactive(m_shelf->m_ownerUserID);
    if (m_shelf->m_sharingMode == CMOXShelf::kNotShared) {
        m_groupSharedUsers->setChecked(false);
        return;
    }
    m_groupSharedUsers->setChecked(true);
    const bool all = m_shelf->m_sharingMode == CMOXShelf::kSharedWithAll;
    if (all)
        m_radioAllUsers->setChecked(true);
    else
        m_radioSelectedUsers->setChecked(true);
    // The radio button's slot cannot do this alone: it does not run when the button was checked
    // already, as after Init, and it never shows a hidden entry.
    for (int i = 0; i < m_listwidgetAvailableUsers->count(); ++i) {
        QListWidgetItem* entry = m_listwidgetAvailableUsers->item(i);
        if (all || HoldsID(m_shelf->m_sharedUserIDs, UserOf(entry->data(kUserIdRole)))) {
            entry->setHidden(false);
            entry->setCheckState(Qt::Checked);
        } else {
            entry->setCheckState(Qt::Unchecked);
        }
    }
}

// Builds a new shelf that the caller owns and has to delete. Its record ID is not set here. The
// files are clones, so the result does not depend on m_shelf or on the rows.
CMOXShelf* CMOXShelfDetailsPane::GetShelfFromDialog() const {
    auto* shelf = new CMOXShelf();
    // Fields left as they showed keep the shelf's own bytes.
    shelf->m_name = ShownFieldValue(m_editName, true);
    shelf->m_ownerUserID = m_comboOwner->currentIndex() >= 0 ? UserOf(m_comboOwner->currentData(kUserIdRole)) : kNone;
    shelf->m_description = ShownFieldValue(m_editDescription, true);
    shelf->m_files.EmptyListAndDeleteContents();
    for (int i = 0; i < m_treewidgetFileContents->topLevelItemCount(); ++i) {
        const auto* file = static_cast<const CMOXShelfFile*>(
            m_treewidgetFileContents->topLevelItem(i)->data(0, kFileRole).value<void*>());
        if (file) shelf->m_files.AddMOXShelfFile(file->Clone());
    }
    if (!m_groupSharedUsers->isChecked()) {
        shelf->m_sharingMode = CMOXShelf::kNotShared;
    } else if (m_radioAllUsers->isChecked()) {
        shelf->m_sharingMode = CMOXShelf::kSharedWithAll;
    } else {
        CAdvDynamicArray ids(4);
        for (int i = 0; i < m_listwidgetAvailableUsers->count(); ++i) {
            const QListWidgetItem* entry = m_listwidgetAvailableUsers->item(i);
            // Hidden entries do not count, even when ticked. With owner 7 hidden and 7, 9 and 12
            // ticked, the shelf is shared with 9 and 12.
            if (entry->isHidden() || entry->checkState() != Qt::Checked) continue;
            const uint32_t id = UserOf(entry->data(kUserIdRole));
            // Appends one ID: positions count from 1, so the place after the last of 2 items is 3,
            // and the first ID goes to position 1.
            ids.InsertItemsAt(1, ids.GetCount() + 1, &id);
        }
        shelf->SetSharedUserIDs(ids);
    }
    return shelf;
}

// Empties the controls and selects the current user as owner again. m_mainline and m_shelf are
// left as they are.
void CMOXShelfDetailsPane::ClearDetails() {
    m_editName->clear();
    const uint32_t me = CurrentUserID();
    if (m_doc && me != kNone)
        for (int i = 0; i < m_comboOwner->count(); ++i)
            if (UserOf(m_comboOwner->itemData(i, kUserIdRole)) == me) {
                m_comboOwner->setCurrentIndex(i);
                break;
            }
    m_editDescription->clear();
    m_treewidgetFileContents->clear();
    m_radioAllUsers->setChecked(false);
    m_radioSelectedUsers->setChecked(true);
    // Has to follow the radio buttons: when Selected users becomes checked, its slot ticks the
    // users of the shelf still held in m_shelf, and this loop clears them again.
    for (int i = 0; i < m_listwidgetAvailableUsers->count(); ++i)
        m_listwidgetAvailableUsers->item(i)->setCheckState(Qt::Unchecked);
    m_groupSharedUsers->setChecked(false);
}

// Fetches the shelf again by its ID after files were added or removed, and reloads the controls
// from the answer.
void CMOXShelfDetailsPane::RefreshShelfDetails() {
    if (!m_doc || m_mainline.IsEmpty() || !m_shelf || !m_doc->Comms()) return;
    CMOXShelf* fetched = nullptr;
    const uint8_t status = m_doc->Comms()->GetShelf(m_mainline, m_shelf->GetDBRecordID(), fetched);
    // Takes over the fetched shelf whatever the status, so each way out frees it. SetShelfToDialog
    // makes its own clone and does not need this one afterwards.
    const std::unique_ptr<CMOXShelf> owned(fetched);
    if (status == kCmdStatusOK && owned) {
        SetShelfToDialog(m_mainline, *owned);
        return;
    }
    // The shelf could not be fetched, so the dialog around the pane is asked to close. This
    // happens only where the file buttons are in use and files are selected, as after an unshelve;
    // otherwise the pane keeps what it shows. isHidden tells whether SetViewMode hid the button
    // frame, whichever tab is in front.
    if (!m_frameFileButtons->isHidden() && m_buttonUnshelveFiles->isEnabled()) emit signalCloseParentDialog();
}

// Hides the new owner in the user list and shows the former one. Say user 7 gives an unshared
// shelf to 9: entry 7, ticked since Init if that is the current user, comes into view and sharing
// is switched on, so the saved shelf is shared with 7.
void CMOXShelfDetailsPane::slotOwnerComboChanged(int index) {
    const uint32_t owner = index >= 0 ? UserOf(m_comboOwner->itemData(index, kUserIdRole)) : kNone;
    HideOwnerAndInactive(owner);
    if (m_shelf && owner != m_shelf->m_ownerUserID && !m_groupSharedUsers->isChecked())
        m_groupSharedUsers->setChecked(true);
}

void CMOXShelfDetailsPane::slotSharingOptionChanged(bool checked) {
    // Changing from one radio button to the other sends two signals, one for the button going off
    // and one for the button going on. Only the second is handled, so the ticks are set once.
    if (!checked) return;
    const bool selected = m_radioSelectedUsers->isChecked();
    for (QWidget* widget : {static_cast<QWidget*>(m_listwidgetAvailableUsers), static_cast<QWidget*>(m_buttonSelectAll),
                            static_cast<QWidget*>(m_buttonSelectNone)})
        widget->setEnabled(selected);
    const bool all = m_radioAllUsers->isChecked();
    for (int i = 0; i < m_listwidgetAvailableUsers->count(); ++i) {
        QListWidgetItem* entry = m_listwidgetAvailableUsers->item(i);
        const uint32_t id = UserOf(entry->data(kUserIdRole));
        if (id == kNone) continue;
        // Going to Selected users brings back the loaded shelf's own sharing and drops ticks made
        // since. Its owner is ticked too, which has an effect only once another owner is chosen
        // and the entry is no longer hidden.
        const bool on = all || (m_shelf && (HoldsID(m_shelf->m_sharedUserIDs, id) || id == m_shelf->m_ownerUserID));
        entry->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
}

void CMOXShelfDetailsPane::slotSelectAll() {
    for (int i = 0; i < m_listwidgetAvailableUsers->count(); ++i) {
        QListWidgetItem* entry = m_listwidgetAvailableUsers->item(i);
        // Hidden entries are unticked, not skipped, so a user who comes into view later through a
        // change of owner is not shared with by surprise.
        entry->setCheckState(entry->isHidden() ? Qt::Unchecked : Qt::Checked);
    }
}

void CMOXShelfDetailsPane::slotSelectNone() {
    for (int i = 0; i < m_listwidgetAvailableUsers->count(); ++i)
        m_listwidgetAvailableUsers->item(i)->setCheckState(Qt::Unchecked);
}

void CMOXShelfDetailsPane::slotShelveFiles() {
    if (!m_shelf) return;
    CMOXAddToShelfRequest request;
    request.doc = m_doc;
    request.parent = this;
    request.mainline = m_mainline;
    request.shelf = m_shelf.get();
    if (MOXOpeners::Ask<CMOXAddToShelfOpener>(request)) {
        // Set before the reload, which may ask the dialog to close. Nothing here sets it back, so
        // one change is enough for the caller to see it.
        m_bFilesChanged = true;
        RefreshShelfDetails();
    }
}

void CMOXShelfDetailsPane::slotUnshelveFiles() {
    if (!m_shelf) return;
    CMOXShelfFileListShared files;
    const QList<QTreeWidgetItem*> rows = m_treewidgetFileContents->selectedItems();
    // Collects the rows' own file records, not clones. They stay valid through the request because
    // m_shelf is replaced only by the reload that follows it.
    for (QTreeWidgetItem* row : rows)
        if (auto* file = static_cast<CMOXShelfFile*>(row->data(0, kFileRole).value<void*>())) files.AddMOXShelfFile(file);
    if (files.GetCount() == 0) return;
    CMOXUnshelveRequest request;
    request.doc = m_doc;
    request.parent = this;
    request.shelf = m_shelf.get();
    request.files = &files;
    const CMOXUnshelveOutcome outcome =
        MOXOpeners::Ask<CMOXUnshelveOpener>(request);
    // Both answers are needed: an unshelve that was accepted but left the shelf as it was calls
    // for no reload and does not count as a file change.
    if (outcome.accepted && outcome.shelfChanged) {
        m_bFilesChanged = true;
        RefreshShelfDetails();
    }
}

void CMOXShelfDetailsPane::slotViewFile() {
    if (!m_doc || !m_shelf) return;
    if (const CMOXShelfFile* file = FileOfRow(0)) m_doc->LaunchViewShelfFile(this, m_shelf->GetDBRecordID(), file);
}

void CMOXShelfDetailsPane::slotDifferences() {
    if (!m_doc || !m_shelf) return;
    const CMOXShelfFile* file = FileOfRow(0);
    // Repeats the condition under which the button is enabled, since the comparison needs a base
    // file.
    if (!file || file->m_baseFileID == kNone) return;
    CMOXShelfDiffDlg dialog(this, m_doc, *m_shelf, *file);
    dialog.exec();
}

void CMOXShelfDetailsPane::setFocusOnNameControl() { m_editName->setFocus(Qt::OtherFocusReason); }
