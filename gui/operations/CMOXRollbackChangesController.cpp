/*
 * Drives the rollback of a changelist's items: it fetches a preview list from the server into one
 * model, shows that through a proxy on each registered tree, and sends the chosen rows back to the
 * server. SetChangelist has to name the changelist before the preview is loaded or anything is
 * rolled back, since every request uses those two values. Replies to a rollback carry new preview
 * rows that are merged into the model, so records read from it are copied before a request goes
 * out. Batch runs send the items one after the other under a progress window; the merge variant
 * handles a single row.
 */
#include "gui/operations/CMOXRollbackChangesController.h"

#include <memory>
#include <vector>

#include "comms/CMOXComms.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXRollbackChangePreview.h"
#include "records/MOXCmdStatus.h"

namespace {

using Preview = CMOXRollbackChangePreview;

const char kTitle[] = "Rollback Changes";
const char kRollingBack[] = "Rolling back changes...";

// Only these two states may be sent to the server. The batch run passes over other rows, and the
// merge variant returns without doing anything.
bool IsPreviewOrWarning(const Preview& p) {
    return p.m_status == Preview::kStatusPreviewOk || p.m_status == Preview::kStatusWarning;
}

CZQString TriggerText(const Preview& record, const CZQString& why) {
    CZQString text;
    text.Format(4096, "Cannot rollback changes for item:\n%s/%s\n%s", record.m_repository.GetSafeStringPtr(),
                record.m_itemName.GetSafeStringPtr(), why.GetSafeStringPtr());
    return text;
}

}  // namespace

// The document is only borrowed and may be null: the methods that reach the server test it and
// then do nothing.
CMOXRollbackChangesController::CMOXRollbackChangesController(CMOXClientDoc* doc) : m_doc(doc) {}

CMOXRollbackChangesController::~CMOXRollbackChangesController() = default;

void CMOXRollbackChangesController::RegisterView(QAbstractItemView* view) {
    auto* tree = qobject_cast<CMOXTreeView*>(view);
    if (!tree) return;
    // Each tree gets its own proxy, so views sort and filter separately over the shared model; the
    // tree is the proxy's parent and deletes it. The proxy is also how UpdateDataForView
    // recognises a view. Views that are not a CMOXTreeView are ignored and never registered.
    tree->setModel(new CMOXRollbackChangesPreviewSortFilterProxyModel(tree, &m_model, tree));
    CVRQAbstractController::RegisterView(view);
}

void CMOXRollbackChangesController::SetChangelist(const CZQString& mainline, uint32_t changelistId) {
    // Only stores the values; rows already in the model stay until the next UpdateDataForView.
    m_mainline = mainline;
    m_changelistId = changelistId;
}

QModelIndex CMOXRollbackChangesController::UpdateDataForView(QAbstractItemView* view) {
    if (!view || !m_doc || !qobject_cast<CMOXRollbackChangesPreviewSortFilterProxyModel*>(view->model()))
        return QModelIndex();
    // The model is emptied before the request, so after a failure the view shows no rows instead
    // of those of an earlier load. The returned index is invalid on every path and selects
    // nothing.
    m_model.EmptyModel();
    CMOXComms* comms = m_doc->Comms();
    if (!comms) return QModelIndex();
    CMOXRollbackChangePreviewList* raw = nullptr;
    CMOXResult result = comms->ResultOf(comms->GetRollbackChangePreviewList(m_mainline, m_changelistId, raw));
    std::unique_ptr<CMOXRollbackChangePreviewList> list(raw);
    if (!result.Ok() || !list) {
        // A call that succeeds but brings no list is turned into a general error, so the failure
        // box does not report an OK status.
        if (result.Ok()) result.status = kCmdStatusGeneralError;
        MOXShowFailure(view, CZQString("Failed to get rollback changes preview: "), result);
    } else {
        m_model.AddPreviewListToModel(list.get(), m_doc);
    }
    return QModelIndex();
}

const CMOXRollbackChangePreview* CMOXRollbackChangesController::RecordOf(const QModelIndex& index) {
    if (!index.isValid() || !index.model()) return nullptr;
    // The record is asked for through the index's own model, so an index of the proxy works as
    // well as one of the source model. The pointer belongs to the model and must not be kept
    // across an update of its rows.
    const QVariant value = index.model()->data(index, CMOXRollbackChangesPreviewModelItem::kRecordRole);
    if (!value.isValid() || !value.canConvert<void*>()) return nullptr;
    return static_cast<const CMOXRollbackChangePreview*>(value.value<void*>());
}

void CMOXRollbackChangesController::ReloadQuietly() {
    CMOXComms* comms = m_doc ? m_doc->Comms() : nullptr;
    if (!comms) return;
    CMOXRollbackChangePreviewList* raw = nullptr;
    const uint8_t status = comms->GetRollbackChangePreviewList(m_mainline, m_changelistId, raw);
    std::unique_ptr<CMOXRollbackChangePreviewList> list(raw);
    // Unlike UpdateDataForView this does not empty the model first: a failed request leaves the
    // rows as they are, and no message appears.
    if (status == kCmdStatusOK && list) m_model.UpdatePreviewModelItems(list.get(), m_doc);
}

void CMOXRollbackChangesController::RunRollbacks(QWidget* parent, const QList<QModelIndex>& given,
                                                 const CZQString& comment, Kind kind) {
    CMOXComms* comms = m_doc ? m_doc->Comms() : nullptr;
    if (!comms) return;
    // The records are read before anything is sent: a reply replaces the
    // model's rows (and the records behind the indexes) as the run goes.
    std::vector<std::unique_ptr<Preview>> records;
    for (const QModelIndex& index : given) {
        const Preview* record = RecordOf(index);
        // An index without a record keeps its place as a null entry, so the progress still counts
        // every given row.
        records.emplace_back(record ? record->Clone() : nullptr);
    }
    const int n = static_cast<int>(records.size());
    CMOXProgressDlg progress(parent, CZQString(kTitle), true, g_ppixmapRollbackChanges);
    // The window must not close or reset itself on reaching 100, because the cancel test and a
    // possible reload still follow; progress.close() ends it.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.m_elideLabel = false;
    progress.UpdateProgressDisplay(0, CZQString(kRollingBack));
    progress.show();
    bool stop = false;
    // Counting from 1 makes i the number of rows finished at the end of a round: with three rows
    // the bar shows 33, 66 and 100. An empty list skips the loop, and with it the division by n.
    for (int i = 1; i <= n && !stop; ++i) {
        const Preview* record = records[i - 1].get();
        const bool last = i == n;
        if (record && IsPreviewOrWarning(*record)) {
            CMOXRollbackChangePreviewList* raw = nullptr;
            const CMOXResult result = comms->ResultOf(
                kind == Kind::kChange
                    ? m_doc->RollbackChanges(parent, m_mainline, m_changelistId,
                                             record->GetChangelistEventID(), comment, raw, last)
                    : comms->RollbackChangesToVersion(m_mainline, m_changelistId,
                                                      record->GetChangelistEventID(), comment, raw, last));
            std::unique_ptr<CMOXRollbackChangePreviewList> preview(raw);
            // A trigger script's refusal concerns this one item, so the user chooses: button 0
            // skips it and the run goes on, any other answer stops the run. Other failures are
            // shown and stop it without a question; a cancelled status gives no message.
            if (result.status == kCmdStatusTriggerScriptFailed) {
                if (VRAskBox(TriggerText(*record, result.text), parent, QMessageBox::Warning,
                             "&Skip this item", "Cancel remaining items", nullptr, CZQString(kTitle), 0,
                             1) != 0)
                    stop = true;
            } else if (!result.Ok() && !result.Cancelled()) {
                MOXShowFailure(parent,
                               CZQString(kind == Kind::kChange ? "Failed to rollback change: "
                                                               : "Failed to rollback file: "),
                               result);
                stop = true;
            }
            // Runs after a failure too, if the reply brought rows. It can replace the records
            // behind the given indexes, so from here on only the copies in records may be read.
            if (preview && preview->GetCount() > 0) m_model.UpdatePreviewModelItems(preview.get(), m_doc);
        }
        progress.UpdateProgressDisplay(i * 100 / n, CZQString(kRollingBack));
        progress.ProcessEvents();
        // ProcessEvents has just handled the clicks, so a Cancel is seen here. It keeps further
        // items from being sent; the one already sent is not undone.
        if (progress.WasCancelled()) stop = true;
    }
    // A stopped run may lack replies for some rows, so the whole preview is fetched again; after a
    // full run the replies have already updated the model.
    if (stop) ReloadQuietly();
    progress.close();
}

void CMOXRollbackChangesController::RollbackChangesByIndex(QWidget* parent, const QList<QModelIndex>& rows,
                                                           const CZQString& comment) {
    RunRollbacks(parent, rows, comment, Kind::kChange);
}

void CMOXRollbackChangesController::RollbackChangeToVersionByIndex(QWidget* parent,
                                                                   const QList<QModelIndex>& rows,
                                                                   const CZQString& comment) {
    RunRollbacks(parent, rows, comment, Kind::kToVersion);
}

void CMOXRollbackChangesController::RollbackChangeWithMergeByIndex(QWidget* parent, const QModelIndex& row,
                                                                   const CZQString& comment) {
    CMOXComms* comms = m_doc ? m_doc->Comms() : nullptr;
    const Preview* found = RecordOf(row);
    if (!comms || !found || !IsPreviewOrWarning(*found)) return;
    // Copied for the same reason as in RunRollbacks: the record is still needed for the message
    // after the request.
    const std::unique_ptr<Preview> record(found->Clone());
    if (!record) return;
    CMOXRollbackChangePreviewList* raw = nullptr;
    const CMOXResult result = comms->ResultOf(
        m_doc->RollbackChangesWithMerge(parent, m_mainline, m_changelistId, record.get(), comment, raw, true));
    std::unique_ptr<CMOXRollbackChangePreviewList> preview(raw);
    if (result.status == kCmdStatusTriggerScriptFailed) {
        // There is a single button and no further item to decide on, so the answer is not read.
        VRAskBox(TriggerText(*record, result.text), parent, QMessageBox::Warning,
                 "&Skip this item", nullptr, nullptr, CZQString(kTitle), 0, 0);
    } else if (!result.Ok() && !result.Cancelled()) {
        MOXShowFailure(parent, CZQString("Failed to rollback change: "), result);
    }
    if (preview && preview->GetCount() > 0) m_model.UpdatePreviewModelItems(preview.get(), m_doc);
}

void CMOXRollbackChangesController::RollbackAll(QWidget* parent, const CZQString& comment) {
    QList<QModelIndex> rows;
    // The rows come from the source model, so a filter or sort order in a view does not change
    // what is rolled back. The flag must match the one in ModelHasItemsForRollbackAll, or that
    // method would answer for a different set of rows.
    m_model.GetPreviewOKItems(rows, true);
    RollbackChangesByIndex(parent, rows, comment);
}

bool CMOXRollbackChangesController::ModelHasItemsForRollbackAll() const {
    return m_model.ModelContainsPreviewOKItems(true);
}

CMOXChangelistEvent* CMOXRollbackChangesController::GetChangelistEventForIndex(
    const QModelIndex& index) const {
    if (index.row() < 0 || index.column() < 0) return nullptr;
    const Preview* record = RecordOf(index);
    // The event still belongs to the record in the model although const is cast away; callers must
    // not delete it, nor keep it past the next update of the rows.
    return record ? const_cast<CMOXChangelistEvent*>(record->GetChangelistEvent()) : nullptr;
}

void CMOXRollbackChangesController::GetCurrentNameRepositoryForIndex(const QModelIndex& index,
                                                                     CZQString& name,
                                                                     CZQString& repository) const {
    const Preview* record = RecordOf(index);
    // Without a record both output strings keep the values the caller gave them.
    if (!record) return;
    name = record->m_itemName;
    repository = record->m_repository;
}
