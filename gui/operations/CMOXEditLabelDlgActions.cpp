// The edit label dialog's loading, enabling rules and commands: the history
// and the file list from the server, the branch page, removing files, the
// search, the branch choice and OK.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <vector>

#include "comms/CMOXComms.h"
#include "gui/models/CMOXBranchComboBox.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRQSearchLineEdit.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/operations/CMOXEditLabelDlg.h"
#include "gui/operations/CMOXLabelFilesTree.h"
#include "gui/operations/MOXLabelBranchControls.h"
#include "gui/run/CGenericFilesCommentsDlg.h"
#include "records/CMOXBranch.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/MOXCmdStatus.h"

namespace {

// Qt looks a translation up by context and source text together, so strings passed here must sit
// under "EditLabel" in the catalogue; without an entry the English text comes back.
QString Tr(const char* text) { return QCoreApplication::translate("EditLabel", text); }

// The comment dialog's type for label operations.
constexpr int32_t kLabelCommentType = 6;
constexpr int kProgressWidth = 450;

// Takes the pointer by reference and nulls it, so a second call, or a call on a list that was
// never loaded, does nothing.
template <class List>
void DeleteList(List*& list) {
    if (list) list->EmptyListAndDeleteContents();
    delete list;
    list = nullptr;
}

// Line ends become blanks.
QString OneLine(const CZQString& text) { return ToShownQLine(text); }

// The event kinds whose file count FillHistory shows; for other kinds the column stays blank
// instead of showing a number.
bool CountsFiles(int16_t type) {
    return type == CMOXEnhancedLabelEvent::kEventApplied || type == CMOXEnhancedLabelEvent::kEventRemoved ||
           type == CMOXEnhancedLabelEvent::kEventVersionUpdated;
}

void ShowError(CMOXComms& comms, uint8_t status, const char* prefix, QWidget* parent) {
    MOXShowFailure(parent, CZQString(prefix), comms.ResultOf(status));
}

}  // namespace

void CMOXEditLabelDlg::DeleteHistory() { DeleteList(m_history); }

// m_filesModel is built over m_files, so DropFilesModel has to run before this, as slotLoadData
// does.
void CMOXEditLabelDlg::DeleteFiles() { DeleteList(m_files); }

// During the load at construction the dialog is not visible yet, so that load's progress and
// errors go to the parent widget.
QWidget* CMOXEditLabelDlg::MessageParent() { return isVisible() ? this : parentWidget(); }

// Without a document or a cache the answer is no, so the controls that depend on a command stay
// disabled.
bool CMOXEditLabelDlg::UserCanDo(uint32_t command) const {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    return cache && cache->CanUserDo(command);
}

// ---------------------------------------------------------------- loading

void CMOXEditLabelDlg::slotLoadData() {
    // Pending removals point at items of the current files model. A reload would delete that model
    // and leave the pointers dangling, so nothing is reloaded while removals wait for OK.
    if (!m_pendingRemoves.isEmpty()) return;
    m_treewidgetHistory->clear();
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (!m_label || !comms) {
        slotUpdateButtonEnables();
        return;
    }
    // The request below fills m_history, so the previous list is released first; otherwise a
    // reload would leak it.
    DeleteHistory();
    const uint8_t historyStatus =
        comms->GetLabelHistory(m_history, m_label->GetDBRecordID(), m_label->m_mainline);
    // A failed history is reported but does not stop the load: the dialog can still open with an
    // empty history. A failed file list, below, does keep it from opening.
    if (historyStatus != kCmdStatusOK) {
        ShowError(*comms, historyStatus, "Error retrieving label history: ", MessageParent());
        DeleteHistory();
    }
    // The model points into the old list: it goes first.
    DropFilesModel();
    DeleteFiles();
    const uint8_t status = LoadFiles();
    if (status != kCmdStatusCancelled)
        ShowError(*comms, status, "Error retrieving label file list: ", MessageParent());
    // Set after LoadFiles and the error box, so neither the progress dialog with its Cancel button
    // nor the message appears under a wait cursor.
    CVRChangeCursor wait(Qt::WaitCursor);
    // Covers Cancel as well as errors. LoadFiles hands over what it gathered even then, so the
    // partial list is deleted here and is never shown as the label's contents.
    if (status != kCmdStatusOK) {
        DeleteHistory();
        DeleteFiles();
        m_doNotShow = true;
    }
    FillHistory();
    if (m_files) FindCommonBranch();
    InstallFilesModel();
    const uint32_t count = m_files ? m_files->GetCount() : 0;
    // In view mode this text stays. In edit mode slotUpdateButtonEnables, called at the end,
    // replaces it with the count of selected files.
    m_labelFileCounts->setText(status == kCmdStatusCancelled ? Tr("Operation cancelled.")
                               : count == 1                  ? Tr("1 file in label")
                                                             : Tr("%1 files in label").arg(count));
    wait.UnsetOverrideCursor();
    // An empty common branch is how PopulateBranchCombo recognises files on several branches, so
    // this must come before that call.
    if (m_filesOnSeveralBranches) m_commonBranch = CZQString();
    PopulateBranchCombo();
    slotUpdateButtonEnables();
}

// Requests pages until the status is something other than kCmdStatusTooManyItems, which means that
// more records follow. The caller must have released m_files before, because the pointer is
// overwritten at the end whatever the status.
uint8_t CMOXEditLabelDlg::LoadFiles() {
    CMOXComms& comms = *GetClientDoc()->Comms();
    CMOXProgressDlg progress(MessageParent(), CZQString(m_editMode ? "Edit Label" : "View Label"), true,
                             g_ppixmapManageLabels);
    progress.setFixedWidth(kProgressWidth);
    // With Qt's automatic close and reset, reaching the maximum would hide and reset the dialog;
    // here the end of the loop decides that itself.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    auto* gathered = new CMOXEnhancedLabelFileList();
    // Position and total live outside the loop because they carry the paging state from one
    // request to the next; no other line here advances them.
    uint32_t position = 0;
    uint32_t total = 0;
    bool shown = false;
    uint8_t status;
    for (;;) {
        CMOXEnhancedLabelFileList* page = nullptr;
        status = comms.GetLabelFileList(page, m_label->GetDBRecordID(), m_label->m_mainline, position, total);
        // The entries move into the gathered list before the page is deleted, so the page object
        // goes and its files stay. A failed request may leave no page at all.
        if (page) gathered->StealFrom(*page, false);
        delete page;
        // The last page leaves the loop here, before Cancel is looked at, so a list that has
        // arrived completely is not thrown away by a late Cancel.
        if (status != kCmdStatusTooManyItems) break;
        // Example: 1000 files gathered out of a total of 2500 give a bar at 1000 of 2500 and the
        // text "1000 of 2500 records retrieved...".
        const int count = static_cast<int>(gathered->GetCount());
        progress.setRange(0, static_cast<int>(total));
        progress.setValue(count);
        progress.setLabelText(
            QString::asprintf("%d of %d records retrieved...", count, static_cast<int>(total)));
        progress.show();
        shown = true;
        if (progress.wasCanceled()) {
            status = kCmdStatusCancelled;
            break;
        }
    }
    m_files = gathered;
    // A list that came in one answer never showed the dialog, so it is reset rather than filled to
    // its maximum.
    if (status == kCmdStatusCancelled || !shown)
        progress.reset();
    else
        progress.setValue(progress.maximum());
    return status;
}

void CMOXEditLabelDlg::FillHistory() {
    if (!m_history) return;
    QList<QTreeWidgetItem*> rows;
    // The list counts from 1, so the last valid index is GetCount() itself; the file list in
    // FindCommonBranch works the same way.
    for (uint32_t i = 1; i <= m_history->GetCount(); ++i) {
        const CMOXEnhancedLabelEvent* event = m_history->FetchMOXLabelEventAt(i);
        if (!event) continue;
        auto* row = new CMOXTreeWidgetItem();
        row->setDateTime(kHistoryTimestamp, event->m_timestamp, true, CZQString());
        row->setText(kHistoryUser, ToShownQString(event->m_user));
        row->setText(kHistoryAction, Tr(CMOXEnhancedLabelEvent::GetStrForEventType(event->m_eventType)));
        if (CountsFiles(event->m_eventType))
            row->setInt(kHistoryFiles, static_cast<int>(event->m_numberOfFiles));
        row->setText(kHistoryComment, OneLine(event->m_comment).trimmed());
        rows << row;
    }
    // With sorting on, the tree would re-sort while rows are inserted; it is switched off for the
    // insertion and the sort is done once afterwards.
    m_treewidgetHistory->setSortingEnabled(false);
    m_treewidgetHistory->addTopLevelItems(rows);
    m_treewidgetHistory->setSortingEnabled(true);
    m_treewidgetHistory->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
}

// The first branch name found becomes the reference, and the scan stops at the first file on
// another one. At that point m_commonBranch still holds the reference, and slotLoadData clears it.
void CMOXEditLabelDlg::FindCommonBranch() {
    m_filesOnSeveralBranches = false;
    for (uint32_t i = 1; i <= m_files->GetCount(); ++i) {
        const CMOXEnhancedLabelFile* file = m_files->FetchMOXLabelFileAt(i);
        if (!file) continue;
        if (m_commonBranch.IsEmpty()) {
            m_commonBranch = file->m_branch;
        } else if (file->m_branch.Compare(m_commonBranch) != 0) {
            m_filesOnSeveralBranches = true;
            break;
        }
    }
}

// Takes things apart from the outside in: the view lets go of the proxy, then the proxy goes, then
// the model it reads from.
void CMOXEditLabelDlg::DropFilesModel() {
    m_treeviewFiles->setModel(nullptr);
    delete m_filesProxy;
    m_filesProxy = nullptr;
    delete m_filesModel;
    m_filesModel = nullptr;
}

// Also runs after a failed load, with m_files null, so the view then gets a model without a list.
void CMOXEditLabelDlg::InstallFilesModel() {
    DropFilesModel();
    m_filesModel = new CMOXLabelFilesTreeModel(CZQString(), m_files, nullptr);
    m_filesProxy = new CMOXLabelFilesTreeProxyModel(nullptr, m_treeviewFiles);
    m_filesProxy->setSourceModel(m_filesModel);
    m_treeviewFiles->setModel(m_filesProxy);
    m_treeviewFiles->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    // setModel gives the view a new selection model, so the connection must be made after it and
    // again for each installed model.
    connect(m_treeviewFiles->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CMOXEditLabelDlg::slotUpdateButtonEnables);
}

// Three cases: no files leave the branch open to choice; files on several branches show the same
// page disabled; files on one branch show that branch in a read-only field, which BranchToSend
// then reads.
void CMOXEditLabelDlg::PopulateBranchCombo() {
    if (!m_files || m_files->GetCount() == 0) {
        m_stackBranches->setCurrentWidget(m_pageAllBranches);
    } else if (m_commonBranch.IsEmpty()) {
        m_stackBranches->setCurrentWidget(m_pageAllBranches);
        m_stackBranches->setEnabled(false);
    } else {
        m_stackBranches->setCurrentWidget(m_pageFixedBranch);
        SetShownField(m_editFixedBranch, m_commonBranch);
        m_editFixedBranch->setReadOnly(true);
    }
}

// ---------------------------------------------------------------- enabling

void CMOXEditLabelDlg::slotUpdateButtonEnables() {
    if (!m_editMode) {
        for (QWidget* control : std::initializer_list<QWidget*>{m_radioScopeMainline, m_radioScopeBranch,
                                                                m_buttonRemoveFile, m_checkHidden})
            control->setEnabled(false);
        return;
    }
    if (UserCanDo(kManageLabelsCommand)) {
        // A label whose files lie on several branches cannot be narrowed to one branch, so that
        // scope is not offered.
        m_radioScopeBranch->setEnabled(!m_filesOnSeveralBranches);
        // The combo and the browse button matter on this page alone; the fixed page shows a
        // read-only name.
        if (m_stackBranches->currentWidget() == m_pageAllBranches) {
            const bool branch = m_radioScopeBranch->isChecked();
            m_comboBranch->setEnabled(branch);
            m_buttonBrowseBranches->setEnabled(branch);
        }
    } else {
        for (QWidget* control :
             std::initializer_list<QWidget*>{m_radioScopeMainline, m_radioScopeBranch, m_buttonRemoveFile,
                                             m_checkHidden, m_comboBranch, m_buttonBrowseBranches})
            control->setEnabled(false);
        m_editName->setReadOnly(true);
        m_editDescription->setReadOnly(true);
    }
    const int selected = m_treeviewFiles->selectedIndexes().size();
    // Set last, so a selection and the label-files command decide the remove button, whatever the
    // permission branch above did to it.
    m_buttonRemoveFile->setEnabled(selected > 0 && UserCanDo(kLabelFilesCommand));
    const int files = m_files ? static_cast<int>(m_files->GetCount()) : 0;
    // Files waiting for removal no longer count. Example: 10 files in the label, 3 pending and 2
    // selected read "2 of 7 files selected".
    m_labelFileCounts->setText(
        Tr("%1 of %2 files selected").arg(selected).arg(files - m_pendingRemoves.size()));
}

// ---------------------------------------------------------------- removing files

void CMOXEditLabelDlg::slotRemoveFile() {
    if (!m_editMode || !m_filesModel) return;
    const QModelIndexList selected = m_treeviewFiles->selectedIndexes();
    if (selected.isEmpty()) {
        VRMessageBox(CZQString("You must select a file to remove the label."), this, QMessageBox::NoIcon);
        return;
    }
    CGenericFilesCommentsDlg ask(LabelMainline(), GetClientDoc(),
                                 static_cast<CGenericFilesCommentsDlg::eDlgType>(kLabelCommentType), this);
    ask.setWindowTitle(Tr("Set comments "));
    ask.setModal(true);
    if (g_ppixmapManageLabels) ask.setWindowIcon(*g_ppixmapManageLabels);
    for (QWidget* row : std::initializer_list<QWidget*>{ask.m_labelBranch, ask.m_peditBranch,
                                                        ask.m_labelFiles, ask.m_peditFiles})
        row->hide();
    ask.HideOptionalCheckbox();
    SwapQtOkCancelButtonsOnMac(ask.m_buttonOK, ask.m_buttonCancel);
    // Cancel in the comment dialog leaves the files, the queue and the history as they were.
    if (ask.exec() != QDialog::Accepted) return;
    CZQString comment;
    ask.GetCommentsText(comment);

    for (const QModelIndex& index : selected) {
        CMOXLabelFilesTreeModelItem* item = m_filesModel->ItemAt(m_filesProxy->mapToSource(index));
        // A file already marked as removed is passed over, so it cannot enter the queue twice or
        // have its first comment replaced.
        if (!item || !item->GetFile() || item->IsRemoved()) continue;
        item->SetRemoved(true);
        item->SetRemovalComment(comment);
        // The queue borrows the item; the model still owns it, so the model must live until the
        // queue has been processed.
        m_pendingRemoves.append(item);
    }
    m_filesModel->AppendItemsToModel(nullptr);
    m_treeviewFiles->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);

    // A local preview of the event, with this computer's time and the current user; Cancel
    // discards it with the dialog.
    auto* preview = new CMOXTreeWidgetItem(m_treewidgetHistory);
    preview->setDateTime(kHistoryTimestamp, CVRDateTime::Now(), true, CZQString());
    CMOXComms* comms = GetClientDoc() ? GetClientDoc()->Comms() : nullptr;
    preview->setText(kHistoryUser, comms ? ToQString(comms->GetUserName()) : QString());
    preview->setText(kHistoryAction, Tr("Label removed from file"));
    preview->setInt(kHistoryFiles, selected.size());
    preview->setText(kHistoryComment, OneLine(comment));
    m_treewidgetHistory->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    slotUpdateButtonEnables();
}

// Groups of one branch and one comment, each sent in one request; a
// failed request is reported and the other groups still go.
void CMOXEditLabelDlg::slotProcessPendingFileRemoves() {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (m_pendingRemoves.isEmpty() || !comms || !m_label) return;
    // Each pass takes out one group, or drops the entries without a file. The first usable item
    // always matches its own key, so the queue shrinks on every pass and the loop ends.
    while (!m_pendingRemoves.isEmpty()) {
        std::vector<int32_t> ids;
        std::vector<int32_t> versions;
        CZQString branch;
        CZQString comment;
        bool keyed = false;
        // Walks from the end so that removeAt leaves the indexes still to come unchanged. Example:
        // A "x", B "y", C "x" on one branch: C sets the key, B stays, A joins; C and A go in one
        // request and B in the next.
        for (int i = m_pendingRemoves.size() - 1; i >= 0; --i) {
            const CMOXLabelFilesTreeModelItem* item = m_pendingRemoves.at(i);
            const CMOXEnhancedLabelFile* file = item ? item->GetFile() : nullptr;
            if (!file) {
                m_pendingRemoves.removeAt(i);
                continue;
            }
            if (!keyed) {
                branch = file->m_branch;
                comment = item->GetRemovalComment();
                keyed = true;
            }
            if (file->m_branch.Compare(branch) != 0 || item->GetRemovalComment().Compare(comment) != 0)
                continue;
            // The two vectors run in parallel: the version at an index belongs to the file id at
            // the same index.
            ids.push_back(static_cast<int32_t>(file->m_branchFileID));
            versions.push_back(file->m_version);
            m_pendingRemoves.removeAt(i);
        }
        // Empty when the remaining entries had no file; they are already out of the queue, so no
        // request is made.
        if (ids.empty()) continue;
        const uint8_t status =
            comms->UnLabelFile(ids, versions, m_label->GetDBRecordID(), m_label->m_mainline, branch, comment);
        ShowError(*comms, status, "Error removing files from label: ", this);
    }
}

// ---------------------------------------------------------------- search, branch

void CMOXEditLabelDlg::slotSearchTextEntered(const QString& sFilenameSearch) {
    // Before a load there is no proxy and the search does nothing. The fixed string is matched
    // literally, so characters such as "*" or "." are no wildcards.
    if (m_filesProxy) m_filesProxy->setFilterFixedString(CMOXTreeWidget::FormatSearchText(sFilenameSearch));
}

// The flag records that something was touched, not that it differs: accept sends the update even
// when the old text was typed back.
void CMOXEditLabelDlg::slotNeedsUpdate() { m_dirty = true; }

void CMOXEditLabelDlg::slotBrowse() {
    if (MOXBrowseLabelBranch(m_branchBrowser, m_comboBranch, nullptr)) m_dirty = true;
}

void CMOXEditLabelDlg::slotBranchSelectionChanged() {
    // The returned branch is owned here and freed on return; it serves just to tell a real choice
    // from a row without a branch.
    std::unique_ptr<CMOXBranch> selected(m_comboBranch->GetSelectedBranch());
    if (selected) m_dirty = true;
}

// ---------------------------------------------------------------- OK

// The combo's text carries the tree's state (" (mainline)", " (loading)"):
// the chosen branch's own name goes; only without one the text, a
// mainline's suffix cut off.
CZQString CMOXEditLabelDlg::BranchToSend() const {
    if (m_radioScopeMainline->isChecked()) return CZQString();
    if (m_stackBranches->currentWidget() == m_pageFixedBranch)
        return ShownFieldValue(m_editFixedBranch);
    std::unique_ptr<CMOXBranch> chosen(m_comboBranch->GetSelectedBranch());
    if (chosen) return chosen->m_name;
    CZQString text = CZQStringFromQString(m_comboBranch->currentText());
    const CZQString suffix(g_cpszMainlineBranchDescriptor);
    // Example: "trunk (mainline)" has 16 characters and the suffix 11, so the first 5 remain:
    // "trunk".
    if (text.EndsWith(suffix))
        text = text.Left(static_cast<int>(text.GetCharLength() - suffix.GetCharLength()));
    return text;
}

// The property update goes first. If it fails, the dialog stays open with the removals still
// queued, so OK can be pressed again. A failed removal is reported but does not keep the dialog
// open.
void CMOXEditLabelDlg::accept() {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (!comms || !m_editMode || !m_label) {
        QDialog::accept();
        return;
    }
    if (m_dirty) {
        // Fields left as they showed keep the label's own bytes.
        CZQString name = ShownFieldValue(m_editName);
        name.StripWhiteSpace();
        CZQString description = ShownFieldValue(m_editDescription);
        description.StripWhiteSpace();
        // Checked after stripping, so a name of blanks alone is refused too, before anything has
        // been sent.
        if (name.IsEmpty()) {
            VRMessageBox(CZQString(kMOXLabelNeedsName), this, QMessageBox::Warning);
            return;
        }
        // A local copy goes into the call, so the caller's label record keeps its id.
        uint32_t id = m_label->GetDBRecordID();
        const uint8_t status = comms->UpdateLabel(
            name, description, m_label->m_mainline, BranchToSend(), m_checkHidden->isChecked(), id, false,
            name.Compare(m_label->m_name) != 0, m_label->m_mainlineID, CMOXEnhancedLabel::kGlobalBranchID);
        ShowError(*comms, status, "Error updating label: ", this);
        if (status != kCmdStatusOK) return;
    }
    // Outside the m_dirty block, because removing files does not set that flag: a dialog with
    // removals alone sends no property update.
    slotProcessPendingFileRemoves();
    QDialog::accept();
}
