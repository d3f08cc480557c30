// CMOXAnalyzeRiskController: the risk window's way to the server. It owns
// the risk model, puts a risk proxy in front of each tree view it serves and
// keeps the analysis parameters (branch, repository, date restriction,
// expanded history, issue restriction). A refresh of a view is a plain one
// (the branch's unscored file list; cached scores come back by record id)
// unless Analyze runs it, which asks the server to score every file behind a
// progress dialog with Stop, after forgetting the cached scores.
#pragma once

#include <cstdint>

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/widgets/models/CVRQAbstractController.h"
#include "gui/risk/CMOXAnalyzeRiskModel.h"
#include "records/CMOXZQDatabaseConfiguration.h"

class MOXMainWindowHost;
class CMOXFileListObj;

class CMOXAnalyzeRiskController : public CVRQAbstractController {
    Q_OBJECT

public:
    enum { eRestrictNone = 0, eRestrictTracker = 1, eRestrictExternal = 2 };

    // Without a main window nothing is fetched and there are no custom
    // field columns.
    explicit CMOXAnalyzeRiskController(MOXMainWindowHost* mainWindow);
    ~CMOXAnalyzeRiskController() override;

    CMOXAnalyzeRiskModel& GetModel() { return m_model; }

    // Only a CMOXTreeView registers: it gets a new risk proxy as model.
    void RegisterView(QAbstractItemView* view) override;
    QModelIndex UpdateDataForView(QAbstractItemView* view) override;

    void SetBranchRepository(const CZQString& branch, const CMOXFileListObj& repository);
    void SetDtRestriction(const CVRDateTime& since) { m_since = since; }
    void SetSearchExpandedHistory(bool on) { m_expandedHistory = on; }
    void SetZQRestriction(const CMOXZQDatabaseConfiguration& connection, uint32_t filterId);
    void SetExternalIssueRestriction(const CZQString& connection, const CZQString& filter);
    void ClearIntegrationRestrictions();
    // A full analysis of the view's files.
    void Analyze(QAbstractItemView* view);
    // The row's record (role 257 of the index's model); null without a model.
    static CMOXAnalyzeRiskFileListObj* GetFileListObjForIndex(const QModelIndex& index);

    // What the next request sends.
    const CZQString& GetBranchName() const { return m_branch; }
    const CZQString& GetRepositoryPath() const { return m_repository; }
    const CVRDateTime& GetDtRestriction() const { return m_since; }
    bool GetSearchExpandedHistory() const { return m_expandedHistory; }
    int GetRestrictionKind() const { return m_restriction; }
    uint32_t GetIssueFilterID() const { return m_issueFilterId; }
    const CZQString& GetExternalConnection() const { return m_externalConnection; }
    const CZQString& GetExternalFilter() const { return m_externalFilter; }
    const CMOXZQDatabaseConfiguration& GetTrackerConnection() const { return m_tracker; }

private:
    CMOXAnalyzeRiskModel m_model;
    MOXMainWindowHost* m_mainWindow;
    bool m_analyze = false;
    CZQString m_branch;
    CZQString m_repository;
    CVRDateTime m_since;
    bool m_expandedHistory = false;
    int m_restriction = eRestrictNone;
    CMOXZQDatabaseConfiguration m_tracker;
    uint32_t m_issueFilterId = 0xFFFFFFFFu;
    CZQString m_externalConnection;
    CZQString m_externalFilter;
};
