// The file history pane's commands that hand the selected versions to code
// reviews, the issue trackers and labels: Add to Code Review, View Code
// Reviews, Attach To, View Attached (issue-tracker items) and Show Labels,
// registered at start as the pane's openers; without their openers they
// stay disabled. View Attached of an external issue opens its details.
#include <QCoreApplication>
#include <QModelIndex>
#include <memory>

#include "comms/CMOXComms.h"
#include "comms/CMOXItemValues.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/issues/CMOXAttachToBrindelDlg.h"
#include "gui/framework/document/CMOXBrindelIntegrationManager.h"
#include "gui/framework/document/CMOXBrindelLibrarySessionManager.h"
#include "gui/issues/CMOXExternalIssueViewDetailsDlg.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/operations/CMOXLabelsDlg.h"
#include "gui/panes/history/CMOXFileHistoryPane.h"
#include "gui/panes/history/CMOXHistoryEventsModel.h"
#include "gui/review/CMOXCodeReviewAddItemDlg.h"
#include "gui/review/CMOXCodeReviewControllers.h"
#include "gui/review/CMOXCodeReviewFileDlg.h"
#include "gui/review/CMOXCodeReviewListDlg.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXBranch.h"
#include "records/CMOXBranchRepoRule.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXEvent.h"
#include "records/CMOXEventKinds.h"
#include "records/CMOXOptions.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXFixDefectActionList.h"
#include "records/CMOXRule.h"
#include "records/CMOXZQDatabaseConfiguration.h"
#include "records/MOXCmdStatus.h"
#include "foundation/text/ZQShownName.h"

namespace {

constexpr uint32_t kDefect = 0x64666374u;
constexpr uint32_t kTestCase = 0x74737463u;
constexpr uint32_t kRequirement = 0x72716d74u;
constexpr int kEventRemove = 10;
constexpr int kEventAttachTestCase = 33;
constexpr int kEventAttachRequirement = 34;
constexpr int kEventAttachExternal = 38;
// Field ids of the label search rules.
constexpr uint32_t kFieldFileName = 4;
constexpr uint32_t kFieldVersion = 10;

const CMOXEvent* EventAt(const QModelIndex& index) {
    return static_cast<const CMOXEvent*>(index.data(kHistoryRoleEvent).value<void*>());
}

const CMOXFileHistory* ResponseAt(const QModelIndex& index) {
    return static_cast<const CMOXFileHistory*>(index.data(kHistoryRoleResponse).value<void*>());
}

uint32_t VersionNumber(const CZQString& text) { return static_cast<uint32_t>(text.AtoUI()); }

bool IsAuthor(uint32_t id, bool zeroToo) {
    const int32_t signedId = static_cast<int32_t>(id);
    return signedId != -1 && signedId != -5 && (zeroToo || id != 0);
}

void AddUnique(CAdvDynamicArray& list, uint32_t value) { list.AddItemIfUnique(&value); }

}  // namespace

std::unique_ptr<CMOXBranch> CMOXFileHistoryPane::FindPaneBranch() const {
    CMOXClientCacheManager* cache = m_pClientDoc ? m_pClientDoc->ClientCache() : nullptr;
    const CMOXBranchTreeModel* branches =
        cache ? cache->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel() : nullptr;
    if (!branches || !m_eventsModel) return nullptr;
    return std::unique_ptr<CMOXBranch>(branches->FindMOXBranchByName(m_eventsModel->GetBranch(), m_mainline));
}

void CMOXFileHistoryPane::AddSelectionToCodeReview() {
    const CMOXFileListObj* item = m_eventsModel ? m_eventsModel->GetItem() : nullptr;
    if (!m_pClientDoc || !item) return;
    std::unique_ptr<CMOXBranch> branch = FindPaneBranch();
    if (!branch) return;
    CAdvDynamicArray versions(4);
    CAdvDynamicArray authors(4);
    for (const QModelIndex& row : SelectedRows()) {
        const CMOXEvent* event = EventAt(row);
        if (row.parent().isValid() || !event) continue;
        const uint32_t version = VersionNumber(event->GetVersion());
        if (version == 0) continue;
        AddUnique(versions, version);
        const uint32_t author = event->EventTypeCausesFileChange()
                                    ? event->GetUserID()
                                    : m_eventsModel->GetAuthorIDForVersion(event->GetVersion());
        if (IsAuthor(author, false)) AddUnique(authors, author);
    }
    if (versions.GetCount() == 0) return;
    uint32_t review = CMOXCodeReviewAddItemDlg::kNoReview;
    bool accepted = false;
    {
        CMOXCodeReviewAddItemDlg dialog(this, m_pClientDoc, branch.get(), item, versions, authors);
        accepted = dialog.exec() == QDialog::Accepted;
        review = dialog.GetTargetReviewID();
    }
    if (!accepted) return;
    // The history itself did not change: it is not fetched again.
    m_changesMade = true;
    if (CMOXClientCacheManager* cache = m_pClientDoc->ClientCache())
        cache->Part<CMOXCodeReviewListController>().RefreshDataForCodeReview(m_mainline, review, nullptr);
    emit signalChangeMade();
}

void CMOXFileHistoryPane::ReviewSelectionChanges() {
    const CMOXFileListObj* item = m_eventsModel ? m_eventsModel->GetItem() : nullptr;
    if (!m_pClientDoc || !item) return;
    std::unique_ptr<CMOXBranch> branch = FindPaneBranch();
    if (!branch) return;
    const QModelIndexList rows = SelectedRows();
    uint32_t high = 0, low = 0;
    auto topVersion = [this](const QModelIndex& row, uint32_t& version) {
        const CMOXEvent* event = row.parent().isValid() ? nullptr : EventAt(row);
        if (!event) return false;
        version = VersionNumber(event->GetVersion());
        return true;
    };
    if (rows.size() == 1) {
        if (!topVersion(rows.first(), high) || high == 0) return;
        low = high - 1;
    } else if (rows.size() == 2) {
        uint32_t upper = 0, lower = 0;
        const bool firstAbove = rows[0].row() <= rows[1].row();
        if (!topVersion(firstAbove ? rows[0] : rows[1], upper) || !topVersion(firstAbove ? rows[1] : rows[0], lower))
            return;
        if (lower >= upper) {
            high = lower;
            low = lower == upper ? upper - (upper > 0 ? 1 : 0) : upper;
        } else {
            high = upper;
            low = lower;
        }
    } else {
        return;
    }
    if (high == 0) return;
    // A version made by a remove has nothing to compare with: the newer
    // version is shown whole.
    uint32_t floor = 0;
    const CMOXFileHistory* root = m_eventsModel->GetRootHistoryResponseData();
    const CMOXEventList* events = root ? root->GetEventList() : nullptr;
    for (uint32_t i = 1; low != 0 && events && i <= events->GetCount(); ++i) {
        const CMOXEvent* event = events->FetchMOXEventAt(i);
        if (event && event->GetEventType() == kMOXEventDeleted && VersionNumber(event->GetVersion()) == low) {
            floor = low;
            low = 0;
        }
    }
    CAdvDynamicArray authors(4);
    for (uint32_t i = high; i > low && i > floor; --i) {
        CZQString text;
        text += static_cast<unsigned int>(i);
        const uint32_t author = m_eventsModel->GetAuthorIDForVersion(text);
        if (IsAuthor(author, true)) authors.AddUInt32(author);
    }
    CZQString newer, older;
    newer += static_cast<unsigned int>(high);
    older += static_cast<unsigned int>(low);
    CMOXCodeReviewFileDlg dialog(this, m_pClientDoc);
    if (low != 0) {
        if (!dialog.SetBranchFileDifferencesToDialog(this, branch->GetDBRecordID(), *item, older, newer, authors)) {
            VRMessageBox(CZQString("Error generating difference information for review changes."), this,
                         QMessageBox::Warning, g_ppixmapCodeReview);
            return;
        }
    } else if (!dialog.SetBranchFileToDialog(this, branch->GetDBRecordID(), *item, newer, authors)) {
        return;
    }
    dialog.exec();
    m_changesMade = true;
    emit signalChangeMade();
}

void CMOXFileHistoryPane::ViewSelectionCodeReviews() {
    const CMOXFileListObj* item = m_eventsModel ? m_eventsModel->GetItem() : nullptr;
    const QModelIndexList rows = SelectedRows();
    if (!m_pClientDoc || !item || rows.size() != 1 || rows.first().parent().isValid()) return;
    const CMOXEvent* event = EventAt(rows.first());
    if (!event) return;
    CMOXCodeReviewListDlg dialog(this, m_pClientDoc, m_mainline, m_eventBranch, *item, event->GetVersion());
    if (dialog.IsCodeReviewListEmpty())
        VRMessageBox(CZQString("The selected file version does not exist in any code reviews."), this,
                     QMessageBox::Warning, g_ppixmapCodeReview);
    else
        dialog.exec();
}

bool CMOXFileHistoryPane::AttachSelectionToIssue() {
    const QModelIndexList rows = SelectedRows();
    const CMOXFileListObj* item = m_eventsModel ? m_eventsModel->GetItem() : nullptr;
    const CMOXEvent* event = rows.isEmpty() ? nullptr : EventAt(rows.first());
    if (!m_pClientDoc || !item || !event) return false;
    CMOXFileList files;
    CMOXFileListObj* version = item->Clone();
    version->m_version = event->GetVersion();
    files.AddMOXFileListObjToList(version, false, false);
    CMOXAttachActionList attachActions;
    CMOXFixDefectActionList fixActions;
    CMOXExternalIssueAttachmentList external;
    bool changed = false;
    {
        CMOXAttachToBrindelDlg dialog(m_pClientDoc, this, m_eventsModel->GetBranch(), &files, attachActions,
                                      fixActions, external);
        // The user may leave out item kinds the settings ask for.
        dialog.SetRequiredCheckOff(true);
        if (dialog.exec() == QDialog::Accepted) {
            changed = m_pClientDoc->ProcessPendingAttachments(this, attachActions, fixActions, 0);
            changed = m_pClientDoc->ProcessExternalIssueAttachments(&external, m_mainline, this, 0xFFFFFFFFu, 1) ||
                      changed;
        }
    }
    files.EmptyListAndDeleteContents();
    attachActions.EmptyListAndDeleteContents();
    fixActions.EmptyListAndDeleteContents();
    external.EmptyListAndDeleteContents();
    return changed;
}

void CMOXFileHistoryPane::ViewExternalAttachment(const CMOXEvent& event) {
    const auto* attached = dynamic_cast<const CMOXEventAttachedToExternal*>(&event);
    CMOXClientCacheManager* cache = m_pClientDoc ? m_pClientDoc->ClientCache() : nullptr;
    if (!attached || !cache) return;
    const auto options = cache->GetServerOptions(this);
    const CZQString active = options ? options->GetActiveExternalIssuePluginUUID() : CZQString();
    if (active.Compare(attached->GetPluginUUID(), true) != 0) {
        VRMessageBox(CZQString("Unable to view attachment because a different external issue plugin is currently "
                               "active."),
                     this, QMessageBox::NoIcon);
        return;
    }
    CZQString issueID, provider;
    attached->ReadItemDataFromComments(issueID, provider);
    CMOXExternalIssueViewDetailsDlg details(m_pClientDoc, this);
    details.LoadIssueDetails(issueID, provider);
    details.exec();
}

void CMOXFileHistoryPane::ViewSelectionAttachment() {
    const QModelIndexList rows = SelectedRows();
    const CMOXEvent* event = rows.isEmpty() ? nullptr : EventAt(rows.first());
    if (!m_pClientDoc || !event) return;
    const int type = static_cast<int>(event->GetEventType());
    if (type == kEventAttachExternal) {
        ViewExternalAttachment(*event);
        return;
    }
    const uint32_t kind =
        type == kEventAttachRequirement ? kRequirement : (type == kEventAttachTestCase ? kTestCase : kDefect);
    const bool loaded = m_pClientDoc->GetBrindelIntegrationManager().GetSessionManager().GetInterface().HasInterface();
    if (!loaded && kind != kDefect) return;
    const auto* attached = dynamic_cast<const CMOXEventAttachedToBrindel*>(event);
    if (!attached) return;
    uint32_t number = 0;
    CMOXZQDatabaseConfiguration* record = nullptr;
    attached->ReadZQItemDataFromComments(number, record);
    std::unique_ptr<CMOXZQDatabaseConfiguration> owned(record);
    if (owned && static_cast<int32_t>(owned->GetZQDatabaseID()) == -1 && m_pClientDoc->Comms()) {
        CMOXZQDatabaseConfiguration* fetched = nullptr;
        const uint8_t status = m_pClientDoc->Comms()->FetchZQDatabaseConfiguration(0xFFFFFFFFu, owned.get(), fetched);
        std::unique_ptr<CMOXZQDatabaseConfiguration> full(fetched);
        if (status == 0 && full) owned = std::move(full);
    }
    if (owned && static_cast<int32_t>(owned->GetZQDatabaseID()) != -1) {
        m_pClientDoc->GetBrindelIntegrationManager().ViewBrindelItem(this, kind, number, *owned);
        return;
    }
    CZQString text(
        "Error viewing %DFLS_L%: Unable to connect to the Pelcor ALM database using the Pelcor ALM Connection "
        "information stored in the selected history event.");
    QtReplaceRenamableFieldCodesInCZQString(text, m_pClientDoc);
    VRMessageBox(text, this, QMessageBox::Warning);
}

void CMOXFileHistoryPane::ShowSelectionLabels() {
    const QModelIndexList rows = SelectedRows();
    if (rows.size() != 1) return;
    const CMOXEvent* event = EventAt(rows.first());
    const CMOXFileHistory* response = ResponseAt(rows.first());
    if (!event || !response || !m_pClientDoc || !m_pClientDoc->Comms()) return;
    auto rules = std::make_unique<CMOXRuleList>();
    auto* name = new CMOXTextRule(kFieldFileName);
    name->m_does = 1;
    name->m_regularExpression = 0;
    name->m_matchCase = 1;
    name->m_pattern = m_itemName;
    rules->AddRule(name);
    if (m_eventsModel) {
        auto* place = new CMOXBranchRepoRule();
        const CMOXFileListObj* repository = m_eventsModel->GetRepository();
        const CZQString path = repository ? repository->m_repositoryPath : CZQString();
        CMOXClientCacheManager* cache = m_pClientDoc->ClientCache();
        const CMOXBranchTreeModel* branches =
            cache ? cache->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel() : nullptr;
        std::unique_ptr<CMOXBranch> branch(branches ? branches->FindMOXBranchByName(response->m_branch, path)
                                                    : nullptr);
        if (branch) place->m_branchID = branch->GetDBRecordID();
        place->m_recursive = 0;
        place->m_repository = path;
        rules->AddRule(place);
    }
    auto* version = new CMOXIntegerRule(kFieldVersion);
    version->m_comparison = 1;
    version->m_value = event->GetVersion().AtoI();
    rules->AddRule(version);
    CMOXEnhancedLabelList* found = nullptr;
    const uint8_t status = m_pClientDoc->Comms()->SearchForEnhancedLabelList(found, rules.get(), m_mainline);
    std::unique_ptr<CMOXEnhancedLabelList> labels(found);
    if (status != kCmdStatusOK || !labels) {
        MOXShowFailure(this, CZQString("Error searching for labels: "),
                       status != kCmdStatusOK ? m_pClientDoc->Comms()->ResultOf(status)
                                              : CMOXResult::Of(kCmdStatusGeneralError));
        return;
    }
    if (labels->GetCount() == 0) {
        VRMessageBox(CZQString("The selected file version does not exist in any labels."), this,
                     QMessageBox::Warning, g_ppixmapManageLabels);
        return;
    }
    m_eventBranch = response->m_branch;
    CZQString title;
    title.SafeFormat("Show Labels - %s (Version %s)", ZQShownName(m_itemName).GetSafeStringPtr(),
                     ZQShownName(event->GetVersion()).GetSafeStringPtr());
    CMOXLabelsDlg dialog(m_pClientDoc, this, true, m_mainline, m_eventBranch, true, true);
    dialog.setWindowTitle(QString::fromUtf8(title.GetSafeStringPtr()));
    dialog.SetRuleList(rules.release());
    dialog.SetLabelList(labels.release());
    dialog.exec();
}

void CMOXFileHistoryPane::RegisterReviewIssueLabelCommands() {
    SetOpener(kOpenerAddToCodeReview, [](CMOXFileHistoryPane& pane) {
        pane.AddSelectionToCodeReview();
        return false;
    });
    SetOpener(kOpenerReviewChanges, [](CMOXFileHistoryPane& pane) {
        pane.ReviewSelectionChanges();
        return false;
    });
    SetOpener(kOpenerViewCodeReviews, [](CMOXFileHistoryPane& pane) {
        pane.ViewSelectionCodeReviews();
        return false;
    });
    SetOpener(kOpenerAttachToDefect, [](CMOXFileHistoryPane& pane) { return pane.AttachSelectionToIssue(); });
    SetOpener(kOpenerViewDefect, [](CMOXFileHistoryPane& pane) {
        pane.ViewSelectionAttachment();
        return false;
    });
    SetOpener(kOpenerShowLabel, [](CMOXFileHistoryPane& pane) {
        pane.ShowSelectionLabels();
        return false;
    });
}
