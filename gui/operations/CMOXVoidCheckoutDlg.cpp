/*
 * Lists the check-outs on one branch, for a single user or for all users, and voids the selected
 * ones on the server. Construction builds the widgets, connects the signals and then fills the
 * user list; from there a change of user refills the file list, and a change in the file selection
 * enables or disables the void button. List entries carry a raw name beside the text they show,
 * and the raw names are what goes back to the server. Voiding sends pairs of user and file in
 * bundles and then reads the file list again, so the view follows the server and not a local
 * guess.
 */
#include "gui/operations/CMOXVoidCheckoutDlg.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "comms/CMOXComms.h"
#include "comms/CMOXItemValues.h"
#include "gui/framework/coreqt/CVRDateTimeQt.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "records/CMOXBranch.h"
#include "records/CMOXCheckoutInfo.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXUserDetail.h"
#include "records/MOXCmdStatus.h"
#include "records/CRepositoryFile.h"

namespace {

// Translations are looked up under the context "VoidCheckout", so a text moved to another context
// loses its translation.
QString Tr(const char* text) { return QCoreApplication::translate("VoidCheckout", text); }

// Shown text only: the server is asked with "*" instead, and the entry is recognised by its
// missing raw name, not by this wording, which may be translated.
const char kAllUsers[] = "<all users>";
// The header labels and the widths array in SetUpControls follow this order, so a new or moved
// column has to change in all three places.
enum Column { kColumnFile = 0, kColumnVersion = 1, kColumnCheckedOutTo = 2, kColumnDate = 3 };

// The members' first failure (with the server's text), else the send's
// result; the batch is emptied.
CMOXResult SendBundle(CMOXComms& comms, const CZQString& branch,
                      std::vector<std::pair<CZQString, CZQString>>& batch) {
    // Each pair is the user first, then the full repository path of the file.
    const CMOXResult result = comms.VoidCheckouts(branch, batch);
    // Emptied on failure too: slotDoVoidCheckout takes an empty batch to mean that nothing is left
    // to send.
    batch.clear();
    return result;
}

}  // namespace

// The order matters: SetUpControls and both fill steps use widgets that BuildForm creates. No user
// is selected yet at the end, so the last call just leaves an empty file list and a disabled void
// button.
CMOXVoidCheckoutDlg::CMOXVoidCheckoutDlg(CMOXClientDoc* doc, const CZQString& mainline, const CZQString& branch,
                                         QWidget* parent)
    : CMOXDialog(doc, kMOXDialogType_VoidCheckOutDlg, parent), m_mainline(mainline), m_branch(branch) {
    setModal(true);
    BuildForm();
    SetUpControls();
    PopulateUserList();
    slotPopulateFileList();
}

// The widgets have the dialog as their Qt parent, which deletes them.
CMOXVoidCheckoutDlg::~CMOXVoidCheckoutDlg() = default;

void CMOXVoidCheckoutDlg::BuildForm() {
    setObjectName(QStringLiteral("VoidCheckout"));
    setAccessibleName(Tr("Void check out dialog"));
    setAccessibleDescription(Tr("Use this dialog to void the check outs of users"));
    resize(592, 409);
    setMinimumSize(500, 400);
    setSizeGripEnabled(true);
    auto* grid = new QGridLayout(this);
    m_peditBranch = new QLineEdit(this);
    m_peditBranch->setAccessibleName(Tr("display branch"));
    m_peditBranch->setAccessibleDescription(Tr("the branch of the check outs"));
    m_labelBranch = new QLabel(Tr("Branch:"), this);
    m_labelBranch->setAccessibleName(Tr("branch label"));
    m_labelBranch->setAccessibleDescription(Tr("names the branch field"));
    m_labelBranch->setBuddy(m_peditBranch);
    grid->addWidget(m_labelBranch, 0, 0);
    grid->addWidget(m_peditBranch, 0, 1, 1, 2);
    m_listwidgetUsers = new QListWidget(this);
    m_listwidgetUsers->setSelectionMode(QAbstractItemView::SingleSelection);
    // With the user list held at 150 pixels, extra dialog width goes to the file list.
    m_listwidgetUsers->setFixedWidth(150);
    m_listwidgetUsers->setAccessibleName(Tr("users list"));
    m_listwidgetUsers->setAccessibleDescription(Tr("the user whose check outs are listed"));
    m_labelUsers = new QLabel(Tr("Users:"), this);
    m_labelUsers->setAccessibleName(Tr("users label"));
    m_labelUsers->setAccessibleDescription(Tr("names the users list"));
    m_labelUsers->setBuddy(m_listwidgetUsers);
    m_treewidgetFiles = new CMOXTreeWidget(this, false);
    // Several rows can be voided at once, while the user list allows a single selection because
    // one user, or all, decides what is listed.
    m_treewidgetFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_treewidgetFiles->setRootIsDecorated(false);
    m_treewidgetFiles->setItemsExpandable(false);
    m_treewidgetFiles->setSortingEnabled(true);
    m_treewidgetFiles->setAccessibleName(Tr("checked out files list"));
    m_treewidgetFiles->setAccessibleDescription(Tr("the checked out files of the user"));
    m_labelFiles = new QLabel(Tr("Checked out files:"), this);
    m_labelFiles->setAccessibleName(Tr("checked out files label"));
    m_labelFiles->setAccessibleDescription(Tr("names the checked out files list"));
    m_labelFiles->setBuddy(m_treewidgetFiles);
    grid->addWidget(m_labelUsers, 1, 0);
    grid->addWidget(m_labelFiles, 1, 1, 1, 2);
    grid->addWidget(m_listwidgetUsers, 2, 0);
    grid->addWidget(m_treewidgetFiles, 2, 1, 1, 2);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    m_buttonVoidCheckOut = new QPushButton(Tr("&Void Check Out"), this);
    m_buttonVoidCheckOut->setAccessibleName(Tr("void check out push button"));
    m_buttonVoidCheckOut->setAccessibleDescription(Tr("void the check outs of the selected files"));
    m_buttonClose = new QPushButton(Tr("Close"), this);
    m_buttonClose->setAccessibleName(Tr("close push button"));
    m_buttonClose->setAccessibleDescription(Tr("close the dialog"));
    for (QPushButton* button : {m_buttonVoidCheckOut, m_buttonClose}) {
        // An auto-default button reacts to Enter while it has the focus.
        button->setAutoDefault(true);
        button->setDefault(false);
        buttons->addWidget(button);
    }
    grid->addLayout(buttons, 3, 0, 1, 3);
}

void CMOXVoidCheckoutDlg::SetUpControls() {
    setWindowTitle(Tr("Void Check Out"));
    if (g_ppixmapVoidCheckOut) setWindowIcon(*g_ppixmapVoidCheckOut);
    m_peditBranch->setText(ToShownQString(m_branch));
    SetQtWidgetReadOnly(m_peditBranch, palette().color(QPalette::Window), false);
    m_treewidgetFiles->setHeaderLabels({Tr("File"), Tr("Version"), Tr("Checked Out To"), Tr("Check Out Date")});
    m_treewidgetFiles->Sort(kColumnFile, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    const int widths[] = {200, 60, 100, 80};
    for (int column = 0; column < 4; ++column) m_treewidgetFiles->setColumnWidth(column, widths[column]);
    // Those widths the least: each column shows its title and the files'
    // values, and the dialog widens for them where the screen has room.
    VRQt_WidenQTreeViewColumnsWhenFilled(m_treewidgetFiles, kVRQtWidestDefaultColumn, 0, true);
    connect(m_buttonClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_buttonVoidCheckOut, &QPushButton::clicked, this, &CMOXVoidCheckoutDlg::slotDoVoidCheckout);
    // Connected before PopulateUserList runs, so any selection change in the user list leads to a
    // refill.
    connect(m_listwidgetUsers, &QListWidget::itemSelectionChanged, this, &CMOXVoidCheckoutDlg::slotPopulateFileList);
    connect(m_treewidgetFiles, &QTreeWidget::itemSelectionChanged, this,
            &CMOXVoidCheckoutDlg::slotUpdateButtonEnables);
    // A double click takes the same path as the button, including the question in ConfirmVoid. Qt
    // lets the slot ignore the signal's item and column.
    connect(m_treewidgetFiles, &QTreeWidget::itemDoubleClicked, this, &CMOXVoidCheckoutDlg::slotDoVoidCheckout);
    m_horizontalResizeMode = kResizeSizeHint;
}

void CMOXVoidCheckoutDlg::PopulateUserList() {
    // Painting is off while the list fills. The function has no early return, so the matching call
    // at the end is reached with or without a connection.
    m_listwidgetUsers->setUpdatesEnabled(false);
    m_listwidgetUsers->clear();
    CMOXClientDoc* doc = GetClientDoc();
    if (CMOXConnectionScope connection(doc); connection.IsConnected()) {
        const auto users = doc->ClientCache()->GetUserSummaryList(this, false);
        if (users) {
            // Added without a raw name, which is how the other methods tell this entry from a real
            // user, even one whose name reads the same.
            m_listwidgetUsers->addItem(Tr(kAllUsers));
            for (const CMOXUserDetail* user : *users)
                if (user && !user->IsMarkedForDeletion()) {
                    auto* item = new QListWidgetItem(m_listwidgetUsers);
                    SetShownName(item, user->m_userName);
                }
        }
    }
    m_listwidgetUsers->setUpdatesEnabled(true);
}

void CMOXVoidCheckoutDlg::slotPopulateFileList() {
    CVRChangeCursor wait(Qt::WaitCursor);
    m_treewidgetFiles->clear();
    // Done before the early returns below, so that without a user or a connection the list stays
    // empty and the button disabled.
    slotUpdateButtonEnables();
    const QList<QListWidgetItem*> selected = m_listwidgetUsers->selectedItems();
    CMOXClientDoc* doc = GetClientDoc();
    if (selected.isEmpty() || !doc) return;
    CMOXConnectionScope connection(*doc);
    if (!connection.IsConnected()) return;
    // True for the "<all users>" entry, which has no data under this role.
    const bool allUsers = selected.front()->data(kShownNameRawRole).isNull();
    const CZQString user = allUsers ? CZQString("*") : RawNameOf(selected.front());
    CMOXBranchList* rawBranches = nullptr;
    if (doc->Comms()->GetBranchList(m_mainline, rawBranches) == kCmdStatusOK && rawBranches) {
        // The pointer frees the list object; its branches are deleted separately at the end of
        // this block.
        std::unique_ptr<CMOXBranchList> branches(rawBranches);
        const CMOXBranch* branch = nullptr;
        // Positions in these lists run from 1 to GetCount(), and the search ends at the first
        // match. If the branch is not found, no files are requested and the list stays empty.
        for (uint32_t i = 1; i <= branches->GetCount() && !branch; ++i) {
            const CMOXBranch* candidate = branches->FetchMOXBranchAt(i);
            if (candidate && candidate->m_name.Compare(m_branch) == 0) branch = candidate;
        }
        CMOXFileList* rawFiles = nullptr;
        if (branch) {
            // A branch without a root path of its own is asked for under the mainline name.
            const CZQString repository =
                branch->m_rootRepositoryPath.IsEmpty() ? m_mainline : branch->m_rootRepositoryPath;
            doc->Comms()->GetCheckedOutFileList(repository, m_branch, user, true, rawFiles);
        }
        std::unique_ptr<CMOXFileList> files(rawFiles);
        // One row: the file, the version checked out, who (or where) and when.
        const auto addRow = [this](const CZQString& path, const CZQString& checkedOutVersion, const QString* to,
                                   const CZQString& user, const CVRDateTime& date) {
            auto* row = new CMOXTreeWidgetItem(m_treewidgetFiles);
            SetShownName(row, kColumnFile, path);
            // Reads the leading number: "12" gives 12, and a text without one, or an empty one,
            // gives 0.
            const int version = static_cast<int>(std::strtol(checkedOutVersion.GetSafeStringPtr(), nullptr, 10));
            row->setText(kColumnVersion, QString::number(version));
            row->setData(kColumnVersion, Qt::UserRole + 1, version);
            // With one user chosen the column shows the working folder. For all users it holds the
            // user with the raw name, which slotDoVoidCheckout reads back to know whose check-out
            // to void.
            if (to)
                row->setText(kColumnCheckedOutTo, *to);
            else
                SetShownName(row, kColumnCheckedOutTo, user);
            QDateTime when;
            // A date that cannot be converted leaves the cell empty.
            if (GetQDateTimeLocal(date, when)) row->setText(kColumnDate, QLocale().toString(when, QLocale::ShortFormat));
        };
        for (uint32_t i = 1; files && i <= files->GetCount(); ++i) {
            const CMOXFileListObj* entry = files->FetchMOXFileListObjAt(i);
            // Passes over repositories and files that are not checked out, so each row stands for
            // something that can be voided.
            if (!entry || !(entry->m_flags & CMOXFileListObj::kFlagCheckedOut) || entry->IsRepository()) continue;
            // The full path, for example "$/Lib" and "a.c" give "$/Lib/a.c". Its raw form is later
            // sent to the server as the file to void.
            CZQString path = entry->m_repositoryPath;
            path.Append("/");
            path.Append(entry->m_name);
            // The entry itself names one user, so a file checked out to several needs its
            // properties read. Two users on one file give two rows with the same path, and each
            // can be voided without the other.
            if (allUsers && (entry->m_flags & CMOXFileListObj::kFlagMultipleCheckouts)) {
                // One row per check-out, from the file's properties; none
                // when they cannot be read.
                CMOXItemProperties properties;
                if (!MOXGetItemProperties(*doc->Comms(), entry->m_repositoryPath, m_branch, entry->m_name, properties)
                         .Ok() ||
                    !properties.file || !properties.file->GetCheckoutInfoList())
                    continue;
                // Refers into properties.file, so properties has to outlive the loop.
                const CMOXCheckoutInfoList& outs = *properties.file->GetCheckoutInfoList();
                for (uint32_t k = 1; k <= outs.GetCount(); ++k)
                    if (const CMOXCheckoutInfo* out = outs.FetchMOXCheckoutInfoAt(k))
                        addRow(path, out->m_version, nullptr, out->m_user, out->m_date);
                // The rows above replace the entry's own row; going on would list one check-out
                // twice.
                continue;
            }
            // Without a working folder the text is empty, and the cell stays blank.
            const CZQString* workDir = entry->GetCheckoutWorkDir();
            const QString where = workDir ? ToShownQText(*workDir, false) : QString();
            addRow(path, entry->m_checkedOutVersion, allUsers ? nullptr : &where, entry->m_checkedOutBy,
                   entry->m_checkoutDate);
        }
        // Deletes the entries the loop pointed to, and the next line deletes the branches, among
        // them the one branch points to. Nothing may use those pointers after this.
        if (files) files->EmptyListAndDeleteContents();
        branches->EmptyListAndDeleteContents();
    }
    // Sorted again once the rows have their texts, since addRow creates each row empty and fills
    // it afterwards.
    m_treewidgetFiles->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
}

void CMOXVoidCheckoutDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    // Replaces whatever parts held. The tree has to exist by then, so this may be called only
    // after BuildForm.
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_treewidgetFiles)};
}

void CMOXVoidCheckoutDlg::slotUpdateButtonEnables() {
    // Follows the selection, not the number of rows: a full list with nothing selected leaves the
    // button disabled.
    m_buttonVoidCheckOut->setEnabled(!m_treewidgetFiles->selectedItems().isEmpty());
}

bool CMOXVoidCheckoutDlg::ConfirmVoid() {
    // Answer 0 is the Yes button; any other result counts as a no.
    return VRAskBox(CZQString("Are you sure you want to void the check out on the selected files?\n"
                              "There is no undo available."),
                    this, QMessageBox::Warning, "&Yes", "&No", nullptr, CZQString(kMOXProductName), 0, 1) == 0;
}

void CMOXVoidCheckoutDlg::slotDoVoidCheckout() {
    if (!ConfirmVoid()) return;
    CMOXClientDoc* doc = GetClientDoc();
    const QList<QListWidgetItem*> users = m_listwidgetUsers->selectedItems();
    CMOXConnectionScope connection(users.isEmpty() ? nullptr : doc, false, kCmdStatusClientFailure);
    // Starts as the connection's status, so a failed connection is reported by the same call at
    // the end as a failed void.
    CMOXResult result = CMOXResult::Of(connection.Status());
    if (connection.IsConnected()) {
        const bool allUsers = users.front()->data(kShownNameRawRole).isNull();
        const QList<QTreeWidgetItem*> rows = m_treewidgetFiles->selectedItems();
        CMOXProgressDlg progress(this, CZQString("Voiding Check Outs..."), true, g_ppixmapVoidCheckOut);
        progress.SetLabelText(CZQString("Voiding Check Outs..."));
        progress.SetRange(0, rows.size());
        progress.show();
        // Collects pairs until kBundleSize is reached. With a size of 10, for example, 25 rows go
        // out as 10, 10 and then 5 after the loop.
        std::vector<std::pair<CZQString, CZQString>> batch;
        for (QTreeWidgetItem* row : rows) {
            progress.SetLabelText(CZQStringFromQString(row->text(kColumnFile)));  // as it shows
            QCoreApplication::processEvents();
            // For all users the user comes from the row itself, as the rows may differ; for one
            // user that column holds a folder, so the name comes from the user list.
            batch.emplace_back(allUsers ? RawNameOf(row, kColumnCheckedOutTo) : RawNameOf(users.front()),
                               RawNameOf(row, kColumnFile));
            if (static_cast<int>(batch.size()) == kBundleSize) {
                // Set before the send, so a bundle that fails after voiding some of its files
                // still counts as a change.
                m_changesMade = true;
                result = SendBundle(*doc->Comms(), m_branch, batch);
            }
            // After a failed bundle no further rows are sent; bundles already sent stay voided.
            if (!result.Ok()) break;
            progress.SetValue(progress.Value() + 1);
        }
        // Sends the remainder. It is skipped when the row count is an exact multiple of the bundle
        // size, and after a failure.
        if (!batch.empty() && result.Ok()) {
            m_changesMade = true;
            result = SendBundle(*doc->Comms(), m_branch, batch);
        }
        progress.SetValue(progress.Maximum());
        // Done before the failure message can wait on the user and before slotPopulateFileList
        // opens a scope of its own.
        connection.Release();
    }
    MOXShowStatusFailure(this, CZQString("Error with void check out: "), result);
    // Runs after a failure as well, since earlier bundles may have gone through. It has to come
    // after the loop because it deletes the row items that rows points to.
    slotPopulateFileList();
}
