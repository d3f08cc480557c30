// The History tab of the code review file pane: the version history of the
// file shown, in a file history pane. A review file's record comes from the
// model manager's stored data or from a property query; the property and
// history queries run on the asynchronous service and come back on the main
// thread. Each setup names the file whose replies it waits for, so a reply
// for a file shown before is dropped.
#include <QCoreApplication>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "comms/CMOXAsyncQueries.h"
#include "comms/CMOXComms.h"
#include "comms/CMOXItemValues.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/WaitingSpinnerWidget.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/panes/history/CMOXFileHistoryPane.h"
#include "gui/review/CMOXCodeReviewFilePane.h"
#include "gui/framework/document/MOXMainWindowHost.h"
#include "records/CMOXBranch.h"
#include "records/CMOXCodeReview.h"
#include "records/CMOXFileListObj.h"
#include "records/CRepositoryObj.h"
#include "records/MOX_Constants.h"

namespace {

// The context string is part of the lookup key for translations: text translated under another
// context is not found, and the source text is shown instead.
QString Tr(const char* text) { return QCoreApplication::translate("CodeReviewFilePane", text); }

constexpr int16_t kSnapshotBranchType = 2;
constexpr uint8_t kStatusBranchNotFound = kCmdStatusBranchNotFound;

// Null when there is no document or the document has no cache, so a non-null tree also proves that
// both exist. The review file setup relies on this when it uses the cache without testing it
// again.
CMOXBranchTreeModel* BranchesOf(CMOXClientDoc* doc) {
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    return cache ? cache->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel() : nullptr;
}

}  // namespace

void CMOXCodeReviewFilePane::BuildHistoryTab() {
    m_tabHistory = new QWidget(tabWidget);
    m_tabHistory->setObjectName(QStringLiteral("m_tabHistory"));
    auto* layout = new QVBoxLayout(m_tabHistory);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stackHistory = new QStackedWidget(m_tabHistory);
    m_stackHistory->setObjectName(QStringLiteral("m_stackHistory"));
    m_pageLoading = new QWidget(m_stackHistory);
    m_pageLoading->setObjectName(QStringLiteral("m_pageLoading"));
    m_pHistoryWaitingSpinner = new WaitingSpinnerWidget(m_pageLoading, true, true);
    m_pHistoryWaitingSpinner->setObjectName(QStringLiteral("m_pHistoryWaitingSpinner"));
    // The three pages are switched by index through kHistoryLoading, kHistoryShown and
    // kHistoryMessage, so the order of the addWidget calls has to agree with those constants. A
    // page inserted between them would shift the ones after it.
    m_stackHistory->addWidget(m_pageLoading);
    m_pageHistory = new QWidget(m_stackHistory);
    m_pageHistory->setObjectName(QStringLiteral("m_pageHistory"));
    m_stackHistory->addWidget(m_pageHistory);
    m_pageMessage = new QWidget(m_stackHistory);
    m_pageMessage->setObjectName(QStringLiteral("m_pageMessage"));
    auto* messageLayout = new QVBoxLayout(m_pageMessage);
    m_labelMessage = new QLabel(Tr("Message"), m_pageMessage);
    m_labelMessage->setObjectName(QStringLiteral("m_labelMessage"));
    m_labelMessage->setAccessibleName(Tr("History error message"));
    m_labelMessage->setAccessibleDescription(Tr("Contains the text for an error message when history fails to load"));
    m_labelMessage->setAlignment(Qt::AlignCenter);
    m_labelMessage->setWordWrap(true);
    messageLayout->addWidget(m_labelMessage);
    m_stackHistory->addWidget(m_pageMessage);
    layout->addWidget(m_stackHistory);
    tabWidget->addTab(m_tabHistory, Tr("History"));
    m_pHistoryWaitingSpinner->start();
    m_stackHistory->setCurrentIndex(kHistoryShown);
}

// Can be called again after ClearHistoryParts: the worker is then built anew, while the history
// pane, which survives clearing, is kept. The two parts are therefore tested separately.
void CMOXCodeReviewFilePane::CreateHistoryParts() {
    if (!m_historyWorker) {
        if (CMOXAsyncCommsManager* service = m_doc->AsyncCommsManager()) {
            m_historyWorker = std::make_unique<CMOXQueuedQueriesAsyncCommsWorker>(*service);
            // The handler receives a raw query pointer and slotCommsThreadResult takes ownership
            // of it. Capturing this ties the handler to the pane, which owns the worker.
            m_historyWorker->SetResultHandler(
                [this](CMOXAbstractAsyncCommsQuery* query) { slotCommsThreadResult(query); });
        }
    }
    // Everything below runs once per pane. Passing here a second time would add another history
    // pane and connect its signals again.
    if (m_historyPane) return;
    auto* layout = new QVBoxLayout(m_pageHistory);
    layout->setContentsMargins(9, 9, 9, 9);
    layout->setSpacing(6);
    m_historyPane = new CMOXFileHistoryPane(m_doc, m_pageHistory, true, false, false, false);
    m_historyPane->setObjectName(QStringLiteral("m_paneFileHistory"));
    m_historyPane->m_frameFileInfo->hide();
    m_historyPane->m_frameSelectClose->hide();
    if (m_historyPane->layout()) m_historyPane->layout()->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(m_historyPane);
    connect(m_historyPane, &CMOXFileHistoryPane::signalChangeMade, this,
            &CMOXCodeReviewFilePane::signalChangeInHistoryPane);
    // The history pane is the receiver, so Qt drops this connection when that pane is destroyed,
    // even if the cache lives on.
    if (CMOXClientCacheManager* cache = m_doc ? m_doc->ClientCache() : nullptr)
        connect(cache, &CMOXClientCacheManager::signalCustomFieldDefinitionsChanged, m_historyPane,
                &CMOXFileHistoryPane::signalCustomFieldDefinitionsChanged);
    if (auto* window = dynamic_cast<MOXMainWindowHost*>(m_doc)) {
        CMOXFileHistoryPane* pane = m_historyPane;
        window->OnIssueTrackingInfoChanged(pane, [pane] { pane->slotUpdateIssueTrackingInfo(); });
    }
}

// Leaves the history pane and its connections in place and just empties it, so CreateHistoryParts
// has no more than the worker to restore.
void CMOXCodeReviewFilePane::ClearHistoryParts() {
    // No reply is delivered once the worker is gone.
    m_historyWorker.reset();
    if (m_historyPane) m_historyPane->ClearItemToHistory();
}

void CMOXCodeReviewFilePane::AwaitHistoryFor(const CZQString& branch, const CZQString& repository,
                                             const CZQString& name) {
    // The braces fill the fields by position: branch, repository, then name. IsAwaitedHistory
    // compares the same three.
    m_historyAwaited = {branch, repository, name};
}

// All three parts must agree. Suppose a history query for a.cpp is out when b.cpp is set up in the
// same branch and repository: the awaited name becomes b.cpp, so the reply for a.cpp fails the
// third comparison, and slotCommsThreadResult returns and deletes it.
bool CMOXCodeReviewFilePane::IsAwaitedHistory(const CZQString& branch, const CZQString& repository,
                                              const CZQString& name) const {
    return m_historyAwaited.branch.Compare(branch, false) == 0 &&
           m_historyAwaited.repository.Compare(repository, false) == 0 &&
           m_historyAwaited.name.Compare(name, false) == 0;
}

void CMOXCodeReviewFilePane::ShowHistoryMessage(const QString& text) {
    m_labelMessage->setText(text);
    m_stackHistory->setCurrentIndex(kHistoryMessage);
    // The pane stays disabled until HandleHistoryResult shows a history successfully and enables
    // it again.
    if (m_historyPane) m_historyPane->setEnabled(false);
}

// For a file whose record is already at hand: no property query is needed, and the work goes
// straight to the common setup that asks for the history.
void CMOXCodeReviewFilePane::SetupHistoryPane(uint32_t branchID, const CMOXFileListObj& file) {
    if (!m_doc) return;
    // Replaces the previous file's names before any lookup, so that an early return further on
    // doesn't leave the pane still waiting for that file.
    AwaitHistoryFor(CZQString(), CZQString(), CZQString());
    CMOXBranchTreeModel* branches = BranchesOf(m_doc);
    m_historyBranch.reset(branches ? branches->FindMOXBranchByID(branchID, file.m_repositoryPath) : nullptr);
    // A clone, because the caller keeps its record and the history request may outlive this call.
    m_historyFile.reset(file.Clone());
    SetupHistoryPane();
}

// Finds the file's record in three steps, cheapest first: the data store, then a property query on
// the worker, then, without a worker, a direct call that waits for the answer. Each successful
// step ends in the setup without arguments, the queried ones by way of HandlePropertyResult.
void CMOXCodeReviewFilePane::SetupHistoryPane(const CMOXCodeReviewFile& file) {
    if (!m_doc) return;
    AwaitHistoryFor(CZQString(), CZQString(), CZQString());
    CMOXClientCacheManager* cache = m_doc->ClientCache();
    CMOXBranchTreeModel* branches = BranchesOf(m_doc);
    m_historyBranch.reset(branches ? branches->FindMOXBranchByID(file.m_branch, file.m_repository) : nullptr);
    // Dropped at once so that the new branch is never paired with the previous file's record if no
    // record is found below.
    m_historyFile.reset();
    if (!m_historyBranch) {
        CZQString reason;
        MOXGetDefaultErrorTextForCmdStatus(kStatusBranchNotFound, reason);
        ShowHistoryMessage(Tr("Unable to display file history. ") + ToShownQText(reason, false));
        return;
    }
    // A branch was found, so the tree and the cache behind it are known to be non-null here.
    const CZQString mainlineID = branches->FindMainlineUUIDByName(m_historyBranch->GetMainlineName());
    m_historyFile.reset(cache->Part<CMOXBranchRepoFileModelManager>().GetFileListObjFromDataStore_Safe(
        ToQString(mainlineID), m_historyBranch->GetDBRecordID(), file.m_branchFile));
    if (m_historyFile) {
        SetupHistoryPane();
        return;
    }
    // A copy, not a reference: HandlePropertyResult replaces m_historyBranch while it still uses
    // this name, and a reference into the old branch would dangle.
    const CZQString branchName = m_historyBranch->m_name;
    if (m_historyWorker) {
        // The names are set before the query is queued, so its reply is checked against the right
        // file whenever it comes.
        AwaitHistoryFor(branchName, file.m_repository, file.m_fileName);
        m_historyWorker->AddQuery(new CMOXCommsThreadQuery_Properties(branchName, file.m_repository, file.m_fileName));
        return;
    }
    CMOXComms* comms = m_doc->Comms();
    if (!comms) return;
    CMOXItemProperties properties;
    const CMOXResult result = MOXGetItemProperties(*comms, file.m_repository, branchName, file.m_fileName, properties);
    if (!result.Ok()) {
        MOXShowFailure(GetParentWidgetForMessageBox(), "Error retrieving file information: ", result);
        return;
    }
    AwaitHistoryFor(branchName, file.m_repository, file.m_fileName);
    // The record stays owned by properties, which lives until this call has returned.
    HandlePropertyResult(branchName, file.m_repository, properties.file.get());
}

// The common last step of the other setups. It needs both the branch and the file record, and does
// nothing when either is missing.
void CMOXCodeReviewFilePane::SetupHistoryPane() {
    if (!m_historyBranch || !m_historyFile) return;
    const bool snapshot = m_historyBranch->m_type == kSnapshotBranchType;
    const CZQString& branch = m_historyBranch->m_name;
    // From here the history reply is awaited under the names in the file record, which replace the
    // ones a property query was sent with.
    AwaitHistoryFor(branch, m_historyFile->m_repositoryPath, m_historyFile->m_name);
    if (m_historyWorker) {
        // The query gets two clones of its own, because m_historyFile can be replaced by another
        // setup while the query is still out. They come back with the reply as its repository
        // record and file record.
        m_historyWorker->AddQuery(new CMOXCommsThreadQuery_History(
            branch, m_historyBranch->GetMainlineName(), m_historyFile->m_repositoryPath, m_historyFile->m_name,
            snapshot, m_historyFile->Clone(), m_historyFile->Clone()));
        m_stackHistory->setCurrentIndex(kHistoryLoading);
        return;
    }
    // Without a worker there is no reply to wait for: the pane gets the two records and a null
    // history in the same call.
    std::unique_ptr<CMOXFileListObj> repository(m_historyFile->Clone()), item(m_historyFile->Clone());
    HandleHistoryResult(branch, snapshot, repository.get(), item.get(), nullptr);
}

void CMOXCodeReviewFilePane::slotCommsThreadResult(CMOXAbstractAsyncCommsQuery* query) {
    if (!query) return;
    // Takes ownership first, so each return below deletes the query, dropped replies included. It
    // also keeps the query alive while the handlers use the names and records they are passed from
    // inside it.
    std::unique_ptr<CMOXAbstractAsyncCommsQuery> owned(query);
    if (auto* properties = dynamic_cast<CMOXCommsThreadQuery_Properties*>(query)) {
        // A reply for a file shown before.
        if (!IsAwaitedHistory(properties->m_branch, properties->m_repository, properties->m_fileName)) return;
        if (!properties->Result().Ok()) {
            // The worker's status and the text it took with it.
            MOXShowFailure(GetParentWidgetForMessageBox(), CZQString("Failed to retrieve file properties: "),
                           properties->Result());
            if (m_historyPane) m_historyPane->setEnabled(false);
            // Leaves the spinner page, since no further reply is due for this file. A message page
            // already showing is left as it is.
            if (m_stackHistory->currentIndex() == kHistoryLoading) m_stackHistory->setCurrentIndex(kHistoryShown);
            return;
        }
        const CMOXItemProperties values = properties->TakeProperties();
        // The record is a raw pointer into values, which has to outlive this call.
        HandlePropertyResult(properties->m_branch, properties->m_repository, values.file.get());
        return;
    }
    if (auto* history = dynamic_cast<CMOXCommsThreadQuery_History*>(query)) {
        if (!IsAwaitedHistory(history->m_branch, history->m_repository, history->m_fileName)) return;
        // A failed query still goes on to HandleHistoryResult, with a null history, so that
        // success and failure are both settled there. That method owns whatever release() hands
        // over.
        std::unique_ptr<CMOXFileHistory> response = history->Result().Ok() ? history->TakeFileHistory() : nullptr;
        HandleHistoryResult(history->m_branch, history->m_snapshotBranch, history->m_repositoryRecord.get(),
                            history->m_fileRecord.get(), response.release());
    }
}

// Turns a property reply into the two things the common setup needs, a file record and a branch,
// then starts that setup. The branch is looked up again by name, as the reply carries no branch
// record.
void CMOXCodeReviewFilePane::HandlePropertyResult(const CZQString& branch, const CZQString& repository,
                                                  const CRepositoryFile* record) {
    if (!record || !m_doc) return;
    CMOXComms* comms = m_doc->Comms();
    m_historyFile = std::make_unique<CMOXFileListObj>(record, repository,
                                                      comms ? comms->GetUserName() : CZQString(), true);
    CMOXBranchTreeModel* branches = BranchesOf(m_doc);
    m_historyBranch.reset(branches ? branches->FindMOXBranchByName(branch, repository) : nullptr);
    SetupHistoryPane();
}

void CMOXCodeReviewFilePane::HandleHistoryResult(const CZQString& branch, bool snapshot, CMOXFileListObj* repository,
                                                 CMOXFileListObj* file, CMOXFileHistory* reply) {
    // Owned from the first line, so the reply is freed on the paths that never hand it to the
    // pane.
    std::unique_ptr<CMOXFileHistory> owned(reply);
    if (!m_historyPane) return;
    if (repository && file) {
        m_historyPane->ClearItemToHistory();
        // The pane takes over the reply here. Its result decides between the history page and the
        // message below.
        const bool shown = m_historyPane->SetItemToHistory(branch, snapshot, repository, file, owned.release());
        m_historyPane->setEnabled(shown);
        if (shown) {
            m_stackHistory->setCurrentIndex(kHistoryShown);
            return;
        }
    }
    // Reached when a record is missing or the pane did not accept the item. Either way the message
    // page replaces the spinner.
    ShowHistoryMessage(Tr("Unable to display file history."));
}
