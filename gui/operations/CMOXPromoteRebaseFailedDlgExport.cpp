// The results dialog's label row (label the destination files of the run),
// Attach, Add to Code Review, Save As and Print.
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QPushButton>
#include <memory>

#include "comms/CMOXComms.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/VRSaveAs.h"
#include "gui/framework/document/CMOXBrowsePathMgr.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/operations/CMOXPromoteRebaseFailedDlg.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/review/CMOXCodeReviewAddItemDlg.h"
#include "gui/review/CMOXCodeReviewControllers.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXBranch.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXFixDefectActionList.h"

namespace {

// Shown as the first entry of the label combo. It is added without raw name bytes, and
// slotLabelSelectedChanged goes by that rather than by this text, so a real label of the same name
// is still told apart.
const char kNewLabel[] = "<New label>";

}  // namespace

// ---------------------------------------------------------------- labels

bool CMOXPromoteRebaseFailedDlg::PopulateLabelCombo(bool includeHidden) {
    // The slot is cut off while the combo is rebuilt, since clearing and filling emit
    // currentIndexChanged and would overwrite m_idLabelToApply halfway. The id therefore keeps its
    // old value here, and RunNewLabelStep calls the slot itself afterwards.
    const bool connected = m_labelConnected;
    if (connected)
        disconnect(m_comboLabel, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                   &CMOXPromoteRebaseFailedDlg::slotLabelSelectedChanged);
    m_comboLabel->clear();
    // The old list goes before the new one is requested, so no label pointer taken from it may be
    // kept across this call. If the request fails, the combo stays empty and m_pLabels null, which
    // AddHiddenLabelToCombo and slotSelectLabel both allow for.
    delete m_pLabels;
    m_pLabels = nullptr;
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    // Stays at 255 when there is no connection object, so the method then returns false.
    uint8_t status = 255;
    if (comms) {
        bool pending = false;
        CMOXEnhancedLabelList* list = nullptr;
        status = comms->GetEnhancedLabelList(list, pending, m_strMainline, m_strToBranch, CZQString());
        if (status == 0 && list) {
            m_pLabels = list;
            m_comboLabel->addItem(QString::fromUtf8(kNewLabel), 0u);
            for (uint32_t i = 1; i <= list->GetCount(); ++i) {
                const CMOXEnhancedLabel* label = list->FetchMOXLabelAt(i);
                // A hidden label skipped here still stays in m_pLabels, where
                // AddHiddenLabelToCombo can find it by name later.
                if (label && (includeHidden || !label->m_hidden))
                    AddShownName(*m_comboLabel, label->m_name, label->GetDBRecordID());
            }
            m_comboLabel->setCurrentIndex(0);
        } else {
            // The list belongs to this method once the call returns, even with a failure status;
            // deleting null does nothing.
            delete list;
        }
    }
    if (connected)
        connect(m_comboLabel, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &CMOXPromoteRebaseFailedDlg::slotLabelSelectedChanged);
    return status == 0;
}

// Returns the new entry's position counted from 1, or 0 when the name is empty, unknown or not
// hidden. Callers subtract 1: with 4 entries in the combo, a hidden label becomes the fifth, 5 is
// returned and index 4 selected, while 0 turns into -1, no index.
int CMOXPromoteRebaseFailedDlg::AddHiddenLabelToCombo(const CZQString& name) {
    const CMOXEnhancedLabel* label =
        (!name.IsEmpty() && m_pLabels) ? m_pLabels->FindMOXLabelByName(name, false) : nullptr;
    if (!label || !label->m_hidden) {
        m_comboLabel->setCurrentIndex(0);
        return 0;
    }
    AddShownName(*m_comboLabel, label->m_name, label->GetDBRecordID());
    m_comboLabel->setCurrentIndex(m_comboLabel->count() - 1);
    // Set directly, so the id is right even while the combo's signal is disconnected.
    m_idLabelToApply = label->GetDBRecordID();
    return m_comboLabel->count();
}

bool CMOXPromoteRebaseFailedDlg::CreateNewLabel(uint32_t& id, CZQString& name) {
    return MOXOpeners::Ask<CMOXLabelCreator>(GetClientDoc(), this, m_strMainline, m_strToBranch, id, name);
}

// Makes sure a ticked label box has a label behind it before an operation starts. It asks nothing
// when the box is clear or a label is already chosen; false means no label was created and the
// caller must stop.
bool CMOXPromoteRebaseFailedDlg::RunNewLabelStep() {
    if (!m_checkLabel->isChecked() || m_idLabelToApply != kNoLabel) return true;
    uint32_t id = kNoLabel;
    CZQString name;
    if (!CreateNewLabel(id, name)) return false;
    // The new label is not in the combo until it is refilled. Hidden labels are left out of that
    // refill, hence the second lookup through AddHiddenLabelToCombo.
    PopulateLabelCombo(false);
    int index = FindShownName(*m_comboLabel, name);
    if (index < 0) index = AddHiddenLabelToCombo(name) - 1;
    if (index >= 0) m_comboLabel->setCurrentIndex(index);
    // Called by hand because setCurrentIndex emits nothing when the index does not change. The
    // slot ignores its argument and reads the current entry.
    slotLabelSelectedChanged(index);
    return true;
}

void CMOXPromoteRebaseFailedDlg::slotLabelToggled() {
    const bool on = m_checkLabel->isChecked() && m_checkLabel->isEnabled();
    m_comboLabel->setEnabled(on);
    m_buttonSelectLabel->setEnabled(on);
    // Asks the combo rather than the local flag: Qt also reports a widget as disabled when its
    // parent is, and then too no label may be applied.
    if (!m_comboLabel->isEnabled())
        m_idLabelToApply = kNoLabel;
    else
        slotLabelSelectedChanged(m_comboLabel->currentIndex());
}

void CMOXPromoteRebaseFailedDlg::slotLabelSelectedChanged(int /*index*/) {
    // A label's entry keeps its name's bytes; the entry of a new label none.
    const QVariant name = m_comboLabel->currentData(kShownNameRawRole);
    if (m_checkLabel->isChecked() && !name.isNull() && !name.toByteArray().isEmpty()) {
        // The entry is looked up again by its raw name, and the record id comes from that entry's
        // data. A name that can't be found leaves no label to apply.
        const int at = FindShownName(*m_comboLabel, RawNameFromBytes(name.toByteArray()));
        m_idLabelToApply = at >= 0 ? m_comboLabel->itemData(at).toUInt() : kNoLabel;
    } else {
        m_idLabelToApply = kNoLabel;
    }
}

// The selector works on a clone of the list, or on null when none is loaded, so m_pLabels stays
// this dialog's own.
void CMOXPromoteRebaseFailedDlg::slotSelectLabel() {
    const CMOXLabelChoice choice = MOXOpeners::Ask<CMOXLabelSelector>(
        GetClientDoc(), this, m_strMainline, m_strToBranch, m_pLabels ? m_pLabels->Clone() : nullptr);
    // Refilled even when the choice was not accepted, as the labels may have changed in the
    // selector all the same. It must come before the lookup below, which searches the refilled
    // combo.
    if (choice.changed) PopulateLabelCombo(false);
    if (!choice.accepted) return;
    int index = FindShownName(*m_comboLabel, choice.name);
    if (index < 0) index = AddHiddenLabelToCombo(choice.name) - 1;
    if (index >= 0) m_comboLabel->setCurrentIndex(index);
}

// ---------------------------------------------------------------- attach, review

void CMOXPromoteRebaseFailedDlg::slotButtonAttach() {
    // The four lists are parallel and read by the same row index, so all of them have to be
    // present.
    if (m_bDuplicateChanges || !m_pSourceFiles || !m_pDestinationFiles || !m_pActions || !m_pReasons) return;
    CMOXFileList files;
    QList<QTreeWidgetItem*> rows;
    for (QTreeWidgetItem* row : m_list->selectedItems()) {
        const uint32_t k = IndexOfRow(row);
        const CMOXFileListObj* s = m_pSourceFiles->FetchMOXFileListObjAt(k);
        const CMOXFileListObj* d = m_pDestinationFiles->FetchMOXFileListObjAt(k);
        // Only processed rows qualify, whose source is a file rather than a repository and whose
        // destination has a version to attach to.
        if (!IsItemMarkedAsProcessed(row) || !s || s->IsRepository() || !d || d->m_version.IsEmpty())
            continue;
        if (!IsAttachableAction(GetBranchActionAtIndex(k), GetBranchReasonAtIndex(k))) continue;
        // Clones go into the request because the list's contents are deleted after the dialog; the
        // originals stay with m_pDestinationFiles. The rows are remembered so that exactly these
        // are marked later.
        files.AddMOXFileListObjToList(d->Clone(), false, false);
        rows << row;
    }
    if (files.GetCount() == 0) return;
    CMOXAttachActionList attach;
    CMOXFixDefectActionList fix;
    CMOXExternalIssueAttachmentList external;
    CMOXAttachRequest request;
    request.doc = GetClientDoc();
    request.parent = this;
    request.branch = m_strToBranch;
    request.files = &files;
    request.attachActions = &attach;
    request.fixActions = &fix;
    request.externalAttachments = &external;
    const bool accepted = MOXOpeners::Ask<CMOXAttachOpener>(request) == CMOXAttachOutcome::kAccepted;
    // Done before the outcome is looked at, so the clones are freed on a cancel as well.
    files.EmptyListAndDeleteContents();
    CMOXClientDoc* doc = GetClientDoc();
    if (!accepted || !doc) return;
    const bool pending = doc->ProcessPendingAttachments(this, attach, fix, 0);
    // Both kinds of attachment are processed whatever the first returns; holding the results in
    // variables avoids a short circuit that would skip this call. Either one succeeding is enough
    // to mark the rows.
    const bool externalDone =
        doc->ProcessExternalIssueAttachments(&external, m_strMainline, this, 0xFFFFFFFFu, 1);
    if (!pending && !externalDone) return;
    for (QTreeWidgetItem* row : rows) {
        row->setIcon(kColumnStatus, m_pixmapAttached);
        // The flag is kept on the source record as well as the icon on the row.
        if (CMOXFileListObj* s = SourceOf(row)) s->m_flags |= kFlagAttached;
    }
    m_list->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
}

void CMOXPromoteRebaseFailedDlg::slotAddToCodeReview() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc) return;
    CMOXBranchTreeModel* model = doc->ClientCache()->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel();
    // The branch found is owned here and must live until the dialog below has closed, since that
    // gets the bare pointer.
    std::unique_ptr<CMOXBranch> branch(model ? model->FindMOXBranchByName(m_strToBranch, m_strMainline)
                                             : nullptr);
    if (!branch) return;
    CMOXFileList shared;
    GetSelectedFilesForReview(shared);
    if (shared.GetCount() > 0) {
        CMOXCodeReviewAddItemDlg dialog(this, doc, branch.get(), &shared, false);
        // The review list is refreshed only for an accepted dialog that names a review.
        if (dialog.exec() == QDialog::Accepted &&
            dialog.GetTargetReviewID() != CMOXCodeReviewAddItemDlg::kNoReview)
            doc->ClientCache()->Part<CMOXCodeReviewListController>().RefreshDataForCodeReview(
                m_strMainline, dialog.GetTargetReviewID(), nullptr);
    }
    // The items are the dialog's rows, not the list's.
    shared.RemoveItemsAt(shared.GetCount(), 1);
}

// ---------------------------------------------------------------- exports

namespace {

// Visits the rows in display order: File, Action, Reason.
template <typename Visit>
void EachRow(const CMOXTreeWidget& list, Visit visit) {
    // Texts are read from the widget and not from the file lists, so the exports follow the
    // current sorting and carry whatever a later retry or local merge wrote into the row. Widget
    // rows count from 0, unlike the file lists.
    for (int r = 0; r < list.topLevelItemCount(); ++r) {
        const QTreeWidgetItem* row = list.topLevelItem(r);
        visit(row->text(CMOXPromoteRebaseFailedDlg::kColumnFile),
              row->text(CMOXPromoteRebaseFailedDlg::kColumnAction),
              row->text(CMOXPromoteRebaseFailedDlg::kColumnReason));
    }
}

}  // namespace

// Writes one line per row with no heading line, and drops what the string held before; an empty
// list gives an empty string. A path such as a"b.c comes out as "a""b.c".
void CMOXPromoteRebaseFailedDlg::GetListAsCSV(CZQString& out) const {
    out = CZQString();
    EachRow(*m_list, [&out](const QString& file, const QString& action, const QString& reason) {
        // The path always in quotes (quotes inside doubled), the others
        // only when they need them.
        CZQString path = CZQStringFromQString(file);
        path.EscForCSV(true);
        out += path;
        out += ", ";
        out += VRCsvField(action);
        out += ", ";
        out += VRCsvField(reason);
        out += "\n";
    });
}

// The same three columns with tabs between them. Each field passes through VRTabField first, as
// the tab and the line end are what separate fields and rows.
void CMOXPromoteRebaseFailedDlg::GetListAsText(CZQString& out) const {
    out = CZQString();
    EachRow(*m_list, [&out](const QString& file, const QString& action, const QString& reason) {
        out += VRTabField(file);
        out += "\t";
        out += VRTabField(action);
        out += "\t";
        out += VRTabField(reason);
        out += "\n";
    });
}

void CMOXPromoteRebaseFailedDlg::GetListAsHTML(CZQString& out) const {
    out = CZQString();
    // With no rows the result is an empty string, not a page with an empty table.
    if (m_list->topLevelItemCount() == 0) return;
    const char* mode = m_bPromote ? "Promote" : "Rebase";
    out +=
        "<!DOCTYPE html><html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"
        "<title>Tavrin MOX ";
    out += mode;
    out += " Report</title></head><body><h1><center>Tavrin MOX ";
    out += mode;
    out += " Report</center></h1><table border><tr><th>File</th><th>Action</th><th>Reason</th></tr>";
    EachRow(*m_list, [&out](const QString& file, const QString& action, const QString& reason) {
        out += "<tr><td>";
        // Cell texts pass through VRHtmlText because names and reasons are free text; the mode
        // word is one of two literals and goes in as it is.
        out += VRHtmlText(file);
        out += "</td><td>";
        out += VRHtmlText(action);
        out += "</td><td>";
        out += VRHtmlText(reason);
        out += "</td></tr>";
    });
    out += "</table></body></html>";
}

void CMOXPromoteRebaseFailedDlg::slotButtonSaveAs() {
    // The reports are handed over as functions, in the order HTML, CSV, text, and each clears the
    // string it is given before filling it.
    VRSaveListAs(this, m_pBrowsePathMgr, CMOXBrowsePathMgr::kPromoteRebasePreviewSaveAs, {},
                 {[this](CZQString& report) { GetListAsHTML(report); },
                  [this](CZQString& report) { GetListAsCSV(report); },
                  [this](CZQString& report) { GetListAsText(report); }});
}

void CMOXPromoteRebaseFailedDlg::slotButtonPrint() {
    CZQString html;
    GetListAsHTML(html);
    if (CMOXClientDoc* doc = GetClientDoc()) doc->PrintStringAsHTML(this, html);
}
