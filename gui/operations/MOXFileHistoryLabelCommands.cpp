// The file history pane's Show Labels: the labels holding the selected
// version, in the labels dialog; registered at start as the pane's opener.
#include "gui/operations/MOXFileHistoryLabelCommands.h"

#include <QModelIndex>
#include <QString>
#include <memory>

#include "comms/CMOXComms.h"
#include "comms/CMOXItemValues.h"
#include "foundation/text/ZQShownName.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/operations/CMOXLabelsDlg.h"
#include "gui/panes/history/CMOXFileHistoryPane.h"
#include "gui/panes/history/CMOXHistoryEventsModel.h"
#include "records/CMOXBranch.h"
#include "records/CMOXBranchRepoRule.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXEvent.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXRule.h"
#include "records/MOXCmdStatus.h"

namespace {

// Field ids of the label search rules.
constexpr uint32_t kFieldFileName = 4;
constexpr uint32_t kFieldVersion = 10;

// Builds search rules for the file name, the place and the version, and asks the server for the
// labels that match. The same rules and the labels found then go to the labels dialog. A failed or
// empty search ends in a message instead.
void ShowSelectionLabels(CMOXFileHistoryPane& pane) {
    CMOXClientDoc* doc = pane.GetClientDoc();
    CMOXHistoryEventsModel* model = pane.GetEventsModel();
    const QModelIndexList rows = pane.SelectedRows();
    // The version rule holds one value, so the command works on exactly one selected row and does
    // nothing otherwise.
    if (rows.size() != 1) return;
    const CMOXEvent* event = CMOXFileHistoryPane::EventAt(rows.first());
    const CMOXFileHistory* response = CMOXFileHistoryPane::ResponseAt(rows.first());
    if (!event || !response || !doc || !doc->Comms()) return;
    auto rules = std::make_unique<CMOXRuleList>();
    auto* name = new CMOXTextRule(kFieldFileName);
    name->m_does = 1;
    // The name is matched as plain text and with its case, so a dot in "a.txt" stands only for a
    // dot.
    name->m_regularExpression = 0;
    name->m_matchCase = 1;
    name->m_pattern = pane.GetItemName();
    rules->AddRule(name);
    if (model) {
        auto* place = new CMOXBranchRepoRule();
        const CMOXFileListObj* repository = model->GetRepository();
        const CZQString path = repository ? repository->m_repositoryPath : CZQString();
        CMOXClientCacheManager* cache = doc->ClientCache();
        const CMOXBranchTreeModel* branches =
            cache ? cache->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel() : nullptr;
        std::unique_ptr<CMOXBranch> branch(branches ? branches->FindMOXBranchByName(response->m_branch, path)
                                                    : nullptr);
        // When the branch is not found, the rule keeps the branch id it was constructed with.
        if (branch) place->m_branchID = branch->GetDBRecordID();
        // Limits the rule to the repository itself, without those below it.
        place->m_recursive = 0;
        place->m_repository = path;
        rules->AddRule(place);
    }
    auto* version = new CMOXIntegerRule(kFieldVersion);
    version->m_comparison = 1;
    // The event holds its version as text; "7" becomes the number 7 for the integer rule.
    version->m_value = event->GetVersion().AtoI();
    rules->AddRule(version);
    CMOXEnhancedLabelList* found = nullptr;
    // The search only borrows the rules, because the dialog receives them later.
    const uint8_t status = doc->Comms()->SearchForEnhancedLabelList(found, rules.get(), pane.GetMainline());
    std::unique_ptr<CMOXEnhancedLabelList> labels(found);
    // A successful status without a list is treated as a failure too, reported as a general error
    // because the connection has no failed status to explain.
    if (status != kCmdStatusOK || !labels) {
        MOXShowStatusFailure(
            &pane, CZQString("Error searching for labels: "),
            status != kCmdStatusOK ? doc->Comms()->ResultOf(status) : CMOXResult::Of(kCmdStatusGeneralError));
        return;
    }
    if (labels->GetCount() == 0) {
        VRMessageBox(CZQString("The selected file version does not exist in any labels."), &pane,
                     QMessageBox::Warning, g_ppixmapManageLabels);
        return;
    }
    // EventBranch() gives access to the pane's own value, which is set before the dialog below
    // reads it. A failed or empty search has returned by now and leaves it unchanged.
    pane.EventBranch() = response->m_branch;
    CZQString title;
    // The ZQShownName temporaries live until the end of this statement, so their string pointers
    // stay valid for the whole call.
    title.SafeFormat("Show Labels - %s (Version %s)", ZQShownName(pane.GetItemName()).GetSafeStringPtr(),
                     ZQShownName(event->GetVersion()).GetSafeStringPtr());
    CMOXLabelsDlg dialog(doc, &pane, true, pane.GetMainline(), pane.EventBranch(), true, true);
    dialog.setWindowTitle(QString::fromUtf8(title.GetSafeStringPtr()));
    // The rules and the labels are handed over with release(), so both local pointers are null
    // from here on.
    dialog.SetRuleList(rules.release());
    dialog.SetLabelList(labels.release());
    dialog.exec();
}

}  // namespace

void MOXRegisterFileHistoryLabelCommands() {
    // The lambda captures nothing and receives the pane on each call, so it can be registered
    // before any pane exists.
    CMOXFileHistoryPane::SetOpener(CMOXFileHistoryPane::kOpenerShowLabel, [](CMOXFileHistoryPane& pane) {
        ShowSelectionLabels(pane);
        // The result is false however the command went; search failures are told inside
        // ShowSelectionLabels.
        return false;
    });
}
