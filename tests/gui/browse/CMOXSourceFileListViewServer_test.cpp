// A window's branch, repository and file panes end to end through the
// devserver: the file list follows the selected repository (a current list
// shown again without a request), a file selection survives a rebuild of the
// list by archive id with one selection change announced, and a recursive
// list hands out its files with their repositories.
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "gui/models/CMOXRepoTreeView.h"
#include "gui/models/CMOXSourceFileListView.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "gui/models/CMOXFileListModel.h"
#include "gui/models/CMOXFileListSortFilterModel.h"
#include "gui/models/CMOXRepoTreeModel.h"
#include "gui/models/FileListSession.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "records/CMOXFileListObj.h"
#include "support/qt/QtTestMain.h"

namespace {

struct Window {
    explicit Window(CMOXBranchRepoFileModelManager& manager)
        : controller(&manager, &branches, &repositories, &files) {
        files.resize(600, 300);
    }
    // The shown rows' names, "+" after a selected one, "*" after the current.
    QString Rows() {
        QStringList out;
        CMOXFileListSortFilterModel* proxy = controller.GetFileListProxy();
        const QItemSelectionModel* selection = files.GetDetailsView()->selectionModel();
        for (int row = 0; proxy && row < proxy->rowCount(); ++row) {
            const QModelIndex index = proxy->index(row, 0);
            const auto* file = static_cast<const CMOXFileListObj*>(index.data(Qt::UserRole + 1).value<void*>());
            out << ToQString(file->m_name) + (selection->isRowSelected(row, QModelIndex()) ? "+" : "") +
                       (files.GetDetailsView()->currentIndex().row() == row ? "*" : "");
        }
        return out.join(' ');
    }
    static QString Names(const CMOXFileList* list) {
        QStringList out;
        for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
            const CMOXFileListObj* entry = list->FetchMOXFileListObjAt(i);
            out << (entry->IsRepository() ? "[" + ToQString(entry->m_repositoryPath) + "]" : ToQString(entry->m_name));
        }
        return out.join(' ');
    }

    CMOXTreeView branches{nullptr, false};
    CMOXRepoTreeView repositories{nullptr};
    CMOXSourceFileListView files{nullptr, nullptr};
    CMOXCommonBranchRepoFileViewController controller;
};

// A session and a window on Main/src listed recursively.
struct RecursiveOnSrc {
    bool Start() {
        if (!session.Start()) return false;
        window.reset(new Window(session.Manager()));
        if (!window->controller.SetSelectedBranch("Main", "Main", true, false) ||
            !window->controller.SetSelectedRepo("Main/src", false, 0xFFFFFFFFu))
            return false;
        window->controller.RecursiveViewToggled(true);
        return true;
    }
    tmoxtest::FileListSession<> session;
    std::unique_ptr<Window> window;
};

}  // namespace

class CMOXSourceFileListViewServerTest : public QObject {
    Q_OBJECT

private slots:
    void theFileListFollowsTheRepositoryAndKeepsItsSelection() {
        tmoxtest::FileListSession<> session;
        QVERIFY2(session.Start(), session.server.error().c_str());
        Window window(session.Manager());
        window.files.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window.files));
        QVERIFY(window.controller.SetSelectedBranch("Main", "Main", true, false));
        const size_t first = session.record.Count(CMOXRequestGetFileList::kType);
        QVERIFY(window.controller.SetSelectedRepo("Main/src", false, 0xFFFFFFFFu));
        QCOMPARE(session.record.Count(CMOXRequestGetFileList::kType), first + 1);
        QCOMPARE(window.Rows(), QStringLiteral("a.c b.c"));
        QVERIFY(window.controller.SetSelectedRepo("Main/src/lib", false, 0xFFFFFFFFu));
        QCOMPARE(window.Rows(), QStringLiteral("c.c"));
        // Back on a list that is still current: shown without a request.
        const size_t loaded = session.record.Count(CMOXRequestGetFileList::kType);
        QVERIFY(window.controller.SetSelectedRepo("Main/src", false, 0xFFFFFFFFu));
        QCOMPARE(session.record.Count(CMOXRequestGetFileList::kType), loaded);
        QCOMPARE(window.Rows(), QStringLiteral("a.c b.c"));

        QVERIFY(window.controller.SetSelectedFile("b.c"));
        QVERIFY(!window.controller.SetSelectedFile("nope.c"));
        QCOMPARE(window.Rows(), QStringLiteral("a.c b.c+*"));
        QCOMPARE(window.controller.GetStatusBarSelectionText(),
                 QStringLiteral(" 1 selected file (1K), 2 files total (1K)"));

        // A rebuild of the list fetches it again and keeps the selection;
        // listeners hear of one selection change.
        QSignalSpy changed(&window.controller, &CMOXCommonBranchRepoFileViewController::signalFileSelectionChanged);
        tmoxtest::Refetch(session.Manager(), window.controller.GetSelectedRepoModelItem(), false);
        QCOMPARE(session.record.Count(CMOXRequestGetFileList::kType), loaded + 1);
        QCOMPARE(window.Rows(), QStringLiteral("a.c b.c+*"));
        QCOMPARE(changed.count(), 1);
        QVERIFY(!window.files.signalsBlocked());
        QVERIFY(!window.controller.IsUpdating());
    }

    void linksSelectTheirFile() {
        tmoxtest::FileListSession<> session;
        QVERIFY2(session.Start(), session.server.error().c_str());
        Window window(session.Manager());
        const struct {
            const char* path;
            int code;
            const char* rows;
        } cases[] = {
            {"Main/src/b.c", 3, "a.c b.c+*"},
            {"Main/src/lib/c.c", 3, "c.c+*"},
            {"Main/src/", 2, nullptr},
            {"Main/src/zz.c", 0, "a.c b.c"},
        };
        for (const auto& c : cases) {
            QCOMPARE(window.controller.SetSelectionTo("Main", "Main", c.path), c.code);
            if (c.rows) QVERIFY2(window.Rows() == c.rows, qPrintable(window.Rows()));
        }
    }

    // The recursive list put together from the combined fetch has no time
    // of its own: a sub-repository's recursive list is asked for again.
    void aSubRepositoryOfAGatheredRecursiveListIsAskedFor() {
        RecursiveOnSrc on;
        QVERIFY2(on.Start(), on.session.server.error().c_str());
        tmoxtest::FileListSession<>& session = on.session;
        Window& window = *on.window;
        QCOMPARE(window.Rows(), QStringLiteral("a.c b.c c.c"));
        const size_t before = session.record.Count(CMOXRequestGetFileList::kType);
        QVERIFY(window.controller.SetSelectedRepo("Main/src/lib", false, 0xFFFFFFFFu));
        QTRY_COMPARE_WITH_TIMEOUT(window.Rows(), QStringLiteral("c.c"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(session.record.Count(CMOXRequestGetFileList::kType) > before, 20000);
    }

    void aRecursiveListHandsOutItsRepositories() {
        RecursiveOnSrc on;
        QVERIFY2(on.Start(), on.session.server.error().c_str());
        tmoxtest::FileListSession<>& session = on.session;
        Window& window = *on.window;
        QVERIFY(window.controller.IsRecursive());
        QCOMPARE(window.Rows(), QStringLiteral("a.c b.c c.c"));
        window.files.SelectAll(true);
        bool several = false;
        std::unique_ptr<CMOXFileList> files(window.controller.GetSelectedFiles(true, &several, false, nullptr));
        QCOMPARE(Window::Names(files.get()), QStringLiteral("[Main/src] a.c b.c [Main/src/lib] c.c"));
        QVERIFY(several);
        files.reset(window.controller.GetSelectedFiles(false, &several, false, nullptr));
        QCOMPARE(Window::Names(files.get()), QStringLiteral("a.c b.c c.c"));
        // One repository's files: without the repository unless always asked.
        window.controller.SetSelectedFile("b.c");
        QItemSelectionModel* selection = window.files.GetDetailsView()->selectionModel();
        selection->select(window.controller.GetFileListProxy()->index(0, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        files.reset(window.controller.GetSelectedFiles(true, &several, false, nullptr));
        QCOMPARE(Window::Names(files.get()), QStringLiteral("a.c b.c"));
        QVERIFY(!several);
        files.reset(window.controller.GetSelectedFiles(true, &several, true, nullptr));
        QCOMPARE(Window::Names(files.get()), QStringLiteral("[Main/src] a.c b.c"));
        // The file view's repository: the one of the selected files.
        QVERIFY(window.controller.SetSelectedFile("c.c"));
        QCOMPARE(window.Rows(), QStringLiteral("a.c b.c c.c+*"));
        QVERIFY(window.controller.GetRepoFromProjectPath("Main/src/lib"));
        std::unique_ptr<CMOXFileListObj> repository(window.controller.GetCurrentRepositoryFromFileView());
        QVERIFY(repository);
        QCOMPARE(ToQString(repository->m_repositoryPath), QStringLiteral("Main/src/lib"));
        // Back to the flat list, shown from the lists at hand; the recursive
        // one, gathered, is asked for again at the next toggle.
        const size_t before = session.record.Count(CMOXRequestGetFileList::kType);
        window.controller.RecursiveViewToggled(false);
        QCOMPARE(window.Rows(), QStringLiteral("a.c b.c"));
        QCOMPARE(session.record.Count(CMOXRequestGetFileList::kType), before);
        window.controller.RecursiveViewToggled(true);
        QTRY_COMPARE_WITH_TIMEOUT(window.Rows().count(' '), 2, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(session.record.Count(CMOXRequestGetFileList::kType) > before, 20000);
    }
};

TMOX_QTEST_CLASS(CMOXSourceFileListViewServerTest)
#include "CMOXSourceFileListViewServer_test.moc"
