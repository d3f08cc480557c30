// What plug-in menus and commands share: their enabling and visibility
// rules, their status and the "invalid" mark; and the snapshot of the main
// window's selection the rules are checked against (the same snapshot,
// taken in full, gives a command its values when it runs).
#pragma once

#include <QList>
#include <QString>

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CVRComparisonString.h"
#include "foundation/text/CZQString.h"

class MOXMainWindowHost;
class CMOXPluginSelection;

// A snapshot of the active source view and the connection. The rules need
// only the server ("address:port"), mainline, branch, repository and the
// selected file names; the full snapshot adds the user, the client machine,
// the branch type, the one file's version and link and the local paths.
class CMOXPluginEnvironment {
public:
    // A null window gives an empty snapshot.
    CMOXPluginEnvironment(MOXMainWindowHost* window, bool rulesOnly);
    CMOXPluginEnvironment();
    CMOXPluginEnvironment(const CMOXPluginEnvironment&) = delete;
    CMOXPluginEnvironment& operator=(const CMOXPluginEnvironment&) = delete;
    virtual ~CMOXPluginEnvironment();

    // The only file name when exactly one is selected, else empty.
    CZQString GetFile() const;
    // The names joined by ", ".
    CZQString GetFileList() const;
    // The only local path when there is exactly one, else empty.
    CZQString GetLocalFile() const;
    // The local paths joined by ", ", empty entries after the first skipped.
    CZQString GetLocalFileList() const;
    int GetFileCount() const { return static_cast<int>(m_fileNames.GetCount()); }

    // The values a command run receives.
    void FillSelection(CMOXPluginSelection& selection) const;

    CZQString m_server;
    CZQString m_mainline;
    CZQString m_branch;
    CZQString m_repository;
    CZQString m_repositoryName;
    CZQStringList m_fileNames;
    CZQString m_user;
    CZQString m_clientMachine;
    CZQString m_branchType;
    CZQString m_fileVersion;
    CZQString m_fileLink;
    CZQStringList m_localPaths;
};

// One set of rules; an empty set holds for every snapshot.
class CMOXPluginRuleSet {
public:
    static constexpr int kNoLowerBound = -2147483647;
    static constexpr int kNoUpperBound = 2147483647;

    CMOXPluginRuleSet() = default;
    CMOXPluginRuleSet(const CMOXPluginRuleSet&) = delete;
    CMOXPluginRuleSet& operator=(const CMOXPluginRuleSet&) = delete;

    bool Holds(const CMOXPluginEnvironment& snapshot) const;

    bool m_branchRequired = false;
    bool m_repositoryRequired = false;
    bool m_fileRequired = false;
    QList<int> m_fileCounts;
    int m_greaterThan = kNoLowerBound;
    int m_lessThan = kNoUpperBound;
    // Each entry an exact text or a "*"/"?" pattern, compared with case.
    CVRComparisonStringList m_serverNames;
    CVRComparisonStringList m_mainlineNames;
    CVRComparisonStringList m_branchNames;
    CVRComparisonStringList m_repositoryNames;
    CVRComparisonStringList m_fileNames;
};

// Status codes: a lower code is worse.
enum EMOXPluginStatus {
    kPluginStatusUnsupportedVersion = 0,
    kPluginStatusInvalidFormat = 1,
    kPluginStatusLoadedWithErrors = 2,
    kPluginStatusMissingScript = 3,
    kPluginStatusScriptPermissions = 4,
    kPluginStatusLoaded = 5,
};

class CMOXPluginItem {
public:
    CMOXPluginItem();
    CMOXPluginItem(const CMOXPluginItem&) = delete;
    CMOXPluginItem& operator=(const CMOXPluginItem&) = delete;
    virtual ~CMOXPluginItem();

    virtual void ShowItem(bool show) = 0;
    virtual void EnableItem(bool enable) = 0;
    virtual QString displayText() const = 0;

    // Hidden at the first failing visibility rule (the enabled state left
    // as it was); else shown, and enabled when the enabling rules hold.
    void UpdateEnablingAndVisibility(CMOXPluginEnvironment& snapshot);

    void AddFileSelectionCountValueListToEnable(const QList<int>& values) { m_enabling.m_fileCounts += values; }
    void AddFileSelectionCountValueListToShow(const QList<int>& values) { m_visibility.m_fileCounts += values; }

    CMOXPluginRuleSet& GetEnablingRules() { return m_enabling; }
    CMOXPluginRuleSet& GetVisibilityRules() { return m_visibility; }
    CMOXPluginRuleSet& GetRules(bool enabling) { return enabling ? m_enabling : m_visibility; }

    bool IsInvalid() const { return m_invalid; }
    int GetItemStatus() const { return m_status; }
    void SetItemStatus(int status) { m_status = status; }
    // Final: nothing clears it.
    void SetInvalid() { m_invalid = true; }

private:
    bool m_invalid = false;
    int m_status = kPluginStatusLoaded;
    CMOXPluginRuleSet m_enabling;
    CMOXPluginRuleSet m_visibility;
};
