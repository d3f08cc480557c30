// The comparison dialog over the fixture's rows, with the rights a test
// grants, and over a devserver's repository, shared by the dialog's tests.
#pragma once

#include <QCheckBox>
#include <QPushButton>
#include <QStringList>
#include <QTreeView>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "WorkingDirDiffFixture.h"
#include "comms/CMOXComms.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/workdirs/CMOXWorkingDirDiffController.h"
#include "gui/workdirs/CMOXWorkingDirDiffDlg.h"
#include "gui/workdirs/CMOXWorkingDirDiffModel.h"
#include "records/CMOXBranch.h"
#include "records/MOXCloakedRepoList.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/TestSupport.h"
#include "support/qt/ClientDocSupport.h"

namespace tmoxqtest {

// The dialog with the rights a row grants and its hidden steps in reach;
// it counts its refreshes, and with m_countRefreshesOnly it only counts.
class TestDlg : public CMOXWorkingDirDiffDlg {
public:
    using CMOXWorkingDirDiffDlg::CMOXWorkingDirDiffDlg;

    std::set<uint32_t> m_rights;
    // The rights are the logged-in user's on the server, not m_rights.
    bool m_serverRights = false;
    // Every right refused in the repository of this path.
    std::string m_refusedIn;
    bool m_countRefreshesOnly = false;
    int m_refreshes = 0;
    // The paths the destroy right was asked for.
    mutable std::vector<std::string> m_destroyAsked;

    bool HandleF5Refresh() override {
        ++m_refreshes;
        return m_countRefreshesOnly || CMOXWorkingDirDiffDlg::HandleF5Refresh();
    }

    // Whether this computer maps repositories recursively.
    bool m_mappedRecursively = false;

protected:
    bool IsMappedRecursively(const CZQString&) const override { return m_mappedRecursively; }
    bool MayDestroy(const CZQString& path) const override {
        m_destroyAsked.push_back(tmoxtest::Text(path));
        return m_rights.count(49) != 0;
    }
    bool MayDo(uint32_t command, const CZQString* repository) const override {
        if (m_serverRights) return CMOXWorkingDirDiffDlg::MayDo(command, repository);
        const CZQString& path = repository ? *repository : GetRepository()->m_repositoryPath;
        if (!m_refusedIn.empty() && tmoxtest::Text(path) == m_refusedIn) return false;
        return m_rights.count(command) != 0;
    }
};

inline CMOXBranch* MainBranch() {
    auto* branch = new CMOXBranch();
    branch->m_name = "Main";
    branch->m_rootRepositoryPath = "Main";
    return branch;
}

// A document that records what it is asked to view instead of opening it.
class ViewRecordingDoc : public CMOXClientDoc {
public:
    QStringList launched;

    bool LaunchEditFile(const CZQString& branch, const CMOXFileListObj* file, const CZQString& version,
                        const CZQString& localPath, bool view, bool local, QWidget*, bool* checkedOut, bool* fetched,
                        const CZQString* title, const CZQString& application) override {
        launched << QString::fromStdString("branch=" + tmoxtest::Text(branch) +
                                           " file=" + (file ? tmoxtest::Text(file->m_name) : "none") +
                                           " version=" + tmoxtest::Text(version) + " path=" +
                                           tmoxtest::Text(localPath) + " view=" + std::to_string(view) +
                                           " local=" + std::to_string(local) +
                                           " outputs=" + std::to_string(!!checkedOut + !!fetched + !!title) +
                                           " application=" + tmoxtest::Text(application));
        return true;
    }
};

// A dialog over the fixture's comparison, filled without a server.
struct Filled {
    Fixture fixture;
    std::unique_ptr<CMOXBranch> branch{MainBranch()};
    std::unique_ptr<CMOXFileListObj> repository{Repo("Main/src", 1, 0, fixture.root)};
    ViewRecordingDoc doc;
    TestDlg dialog{nullptr, &doc, branch.get(), repository.get()};

    Filled() {
        dialog.InitializeControls();
        for (CMOXTreeView* view : {dialog.m_treeviewDifferencesTree, dialog.m_treeviewDifferencesFlat})
            qobject_cast<CMOXWorkingDirDiffSortFilterProxyModel*>(view->model())->m_recursive = true;
        Compare();
        dialog.m_checkShowIdentical->setChecked(true);
        dialog.m_checkShowChangedTimestamp->setChecked(true);
        dialog.slotFilterOptionsChanged();
        dialog.ExpandRootRepoItemIfTreeViewMode();
    }

    // Compares the working folder as it is now with the server's rows.
    void Compare() {
        std::unique_ptr<CMOXFileList> list(fixture.ServerList());
        CMOXCloakedRepoList cloaked;
        dialog.GetController()->GetModel()->UpdateWorkingDirDiffResults(nullptr, cloaked, *list, true, false,
                                                                        nullptr);
        dialog.slotFilterOptionsChanged();
    }

    // Selects the rows of these names in the active view.
    void Select(const QStringList& names) {
        QTreeView* view = dialog.GetActiveView();
        view->selectionModel()->clearSelection();
        view->expandAll();
        for (QModelIndex index = view->model()->index(0, 0); index.isValid();
             index = view->indexBelow(index)) {
            const QString name = index.data().toString();
            if (names.contains(name))
                view->selectionModel()->select(index,
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        dialog.slotUpdateButtonEnabling();
    }

    QStringList Enabled() const {
        QStringList names;
        for (QPushButton* b :
             {dialog.m_buttonDiff, dialog.m_buttonMerge, dialog.m_buttonView, dialog.m_buttonHistory,
              dialog.m_buttonProperties, dialog.m_buttonGet, dialog.m_buttonAdd, dialog.m_buttonCheckIn,
              dialog.m_buttonShelve, dialog.m_buttonRemove, dialog.m_buttonResolveMissing})
            if (b->isEnabled()) names << b->objectName().mid(8);
        return names;
    }
};

const std::set<uint32_t> kAllRights{25, 26, 27, 28, 33, 47, 87, 90};

// The rows of a list as "R:path" for a repository and "path/name" for a file.
inline QStringList ListTexts(const CMOXFileList* list) {
    QStringList texts;
    for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
        const CMOXFileListObj* row = list->FetchMOXFileListObjAt(i);
        texts << (row->IsRepository() ? "R:" + QString::fromStdString(tmoxtest::Text(row->m_repositoryPath))
                                      : QString::fromStdString(tmoxtest::Text(row->m_repositoryPath) + "/" +
                                                               tmoxtest::Text(row->m_name)));
    }
    return texts;
}

// A recursive comparison of a working folder with the devserver's Main/src
// (seeded with the lines), its dialog not shown.
struct Served {
    tmoxtest::RequestRecord record;
    tmoxtest::DevServer server;
    CMOXClientDoc doc;
    std::unique_ptr<CMOXBranch> branch{MainBranch()};
    std::unique_ptr<CMOXFileListObj> repository;
    std::unique_ptr<TestDlg> dialog;

    // As user ann (who may do everything), or bob.
    bool Start(const std::string& work, const std::vector<std::string>& seed, const char* user = "ann") {
        std::vector<std::string> args{
            "--user", "ann:pw",        "--user", "bob:pw", "--line", "mainline Main MID-1",
            "--line", "repo Main/src", "--line", std::string("workdir ") + user + " Main Main/src " + work};
        for (const std::string& line : seed) args.insert(args.end(), {"--line", line});
        for (const std::string& arg : record.ServerArgs()) args.push_back(arg);
        if (!server.Start(args) || !tmoxqtest::LogInToDevServer(doc, server, user)) return false;
        repository.reset(ServerRepository(work));
        dialog.reset(new TestDlg(nullptr, &doc, branch.get(), repository.get()));
        dialog->m_rights = kAllRights;
        dialog->InitializeControls();
        dialog->m_checkRecursive->setChecked(true);
        dialog->slotRecursiveToggled(true);
        dialog->slotFilterOptionsChanged();
        return true;
    }

    // The server's own row of Main/src (its ids and folder), else a made one.
    CMOXFileListObj* ServerRepository(const std::string& work) {
        CMOXFileList* raw = nullptr;
        doc.Comms()->GetFileList(CMOXFileListQuery("Main/src", "Main").FifthFlag(), raw);
        std::unique_ptr<CMOXFileList> list(raw);
        for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
            const CMOXFileListObj* row = list->FetchMOXFileListObjAt(i);
            if (row->IsRepository() && tmoxtest::Text(row->m_repositoryPath) == "Main/src") return row->Clone();
        }
        return Repo("Main/src", 1, 0, work);
    }
};

}  // namespace tmoxqtest
