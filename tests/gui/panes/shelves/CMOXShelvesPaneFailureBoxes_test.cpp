// The failure boxes of the shelves pane's commands, each from the pane's
// button with the development server refusing the command's request: the
// box's text as the user reads it (the command's prefix and the server's
// reason, or the status's own text where the command has no reason to give),
// the shelf left as it was.
#include <sys/stat.h>

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <functional>
#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/operations/CMOXUnshelveFilesDlg.h"
#include "gui/operations/MOXPaneOperationOpeners.h"
#include "gui/panes/shelves/CMOXEditShelfDlg.h"
#include "gui/panes/shelves/CMOXShelfDetailsPane.h"
#include "gui/panes/shelves/CMOXShelvesPane.h"
#include "protocol/CMOXRequestShelf.h"
#include "records/CMOXShelf.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/ShelveOneFile.h"

namespace {

using Session = tmoxqtest::OperationSession;

// The pane's rows: each shelf with its files ("S:Main/a.txt").
QStringList ShownRows(CMOXShelvesPane& pane) {
    QAbstractItemModel* model = pane.m_treeviewShelves->model();
    const QModelIndex root = pane.m_treeviewShelves->rootIndex();
    QStringList rows;
    for (int r = 0; r < model->rowCount(root); ++r) {
        const QModelIndex shelf = model->index(r, 0, root);
        QStringList files;
        for (int f = 0; f < model->rowCount(shelf); ++f) files << model->index(f, 0, shelf).data().toString();
        rows << shelf.data().toString() + (files.isEmpty() ? QString() : ":" + files.join(","));
    }
    return rows;
}

// Selects the row of the shelf, or of one of its files.
bool SelectRow(CMOXShelvesPane& pane, const QString& shelf, const QString& file = QString()) {
    QAbstractItemModel* model = pane.m_treeviewShelves->model();
    const QModelIndex root = pane.m_treeviewShelves->rootIndex();
    for (int r = 0; r < model->rowCount(root); ++r) {
        QModelIndex row = model->index(r, 0, root);
        if (row.data().toString() != shelf) continue;
        if (!file.isEmpty()) {
            pane.m_treeviewShelves->expand(row);
            QModelIndex found;
            for (int f = 0; f < model->rowCount(row); ++f)
                if (model->index(f, 0, row).data().toString() == file) found = model->index(f, 0, row);
            if (!found.isValid()) return false;
            row = found;
        }
        pane.m_treeviewShelves->selectionModel()->select(
            row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        return true;
    }
    return false;
}

std::string Refusing(uint16_t type) { return "error-type=" + std::to_string(type); }

}  // namespace

class CMOXShelvesPaneFailureBoxesTest : public QObject {
    Q_OBJECT

private slots:
    void init() { MOXRegisterPaneOperationDialogs(); }

    void refusedByTheServer() {
        struct Row {
            const char* name;
            std::string fault;
            const char* file;  // the row selected under the shelf S; none: the shelf
            // Clicks the command's button with the driver running.
            std::function<void(CMOXShelvesPane&)> run;
            std::deque<tmoxqtest::Step> steps;
            QStringList boxes;
        };
        const auto clickDelete = [](CMOXShelvesPane& pane) { pane.m_buttonDelete->click(); };
        const Row rows[] = {
            {"delete shelf", Refusing(CMOXRequestDeleteShelf::kType), nullptr, clickDelete,
             {tmoxqtest::Answer("&Yes")},
             {"Are you sure you want to delete the selected shelves?\nThere is no undo available.",
              "Error deleting shelf: Fault switch: error reply for request type 1788."}},
            {"delete shelved files", "member-error-type=" + std::to_string(CMOXRequestDeleteShelvedFile::kType),
             "Main/a.txt", clickDelete,
             {tmoxqtest::Answer("&Yes")},
             {"Are you sure you want to delete the selected shelved files?\nThere is no undo available.",
              // The status's own text: the deletion returns no reason.
              "Error deleting shelved files: General error."}},
            {"edit shelf", Refusing(CMOXRequestAddEditShelf::kType) + ":1", nullptr,
             [](CMOXShelvesPane& pane) { pane.m_buttonEditShelf->click(); },
             {tmoxqtest::On<CMOXEditShelfDlg>([](CMOXEditShelfDlg& dialog) {
                 dialog.accept();
                 dialog.reject();
             })},
             {"Error editing shelf: Fault switch: error reply for request type 1787."}},
        };
        for (const Row& row : rows) {
            tmoxtest::TempDir scratch;
            Session s({"file Main/a.txt text 1 1000 one\\n"}, true, {"--fault", row.fault});
            QVERIFY2(s.ok, row.name);
            QVERIFY2(tmoxqtest::LogInToDevServer(s.doc, s.server), row.name);
            QVERIFY2(tmoxqtest::ShelveOneFile(s.doc, scratch, "a.txt", "shelved\n"), row.name);
            CMOXShelvesPane pane(nullptr, &s.doc, "Main", 0);
            pane.RefreshView("Main", "S");
            QTRY_COMPARE_WITH_TIMEOUT(ShownRows(pane), QStringList{"S:Main/a.txt"}, 10000);
            QVERIFY2(SelectRow(pane, "S", row.file ? QString(row.file) : QString()), row.name);
            tmoxqtest::Driver driver(row.steps);
            const QStringList shown = driver.Run([&] { row.run(pane); });
            QVERIFY2(shown == row.boxes, qPrintable(QString(row.name) + ": " + shown.join("|")));
            // The shelf and its file stay.
            std::unique_ptr<CMOXShelfList> listed;
            CMOXShelfList* raw = nullptr;
            QVERIFY2(s.doc.Comms()->GetShelfList("Main", "Main", false, false, raw) == 0, row.name);
            listed.reset(raw);
            QVERIFY2(listed && listed->GetCount() == 1 && listed->FetchMOXShelfAt(1)->m_files.GetCount() == 1,
                     row.name);
        }
    }

    // An unshelve whose first exchange placed its files and removed them
    // from the shelf, and whose second failed (a pipe stands where its one
    // file goes), stays open; cancelled then, the pane still asks for the
    // refresh that shows the shelf as the server now holds it.
    void unshelveCancelledAfterItChangedTheShelf() {
        constexpr int kFiles = 32;  // one more than an exchange takes
        const auto name = [](int i) { return QString("f%1.txt").arg(i, 2, 10, QChar('0')).toStdString(); };
        std::vector<std::string> seed;
        for (int i = 1; i <= kFiles; ++i) seed.push_back("file Main/" + name(i) + " text 1 1000 one\\n");
        tmoxtest::TempDir scratch;
        Session s(seed, true);
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        QVERIFY(tmoxqtest::ShelveOneFile(s.doc, scratch, name(1), "shelved\n"));
        for (int i = 2; i <= kFiles; ++i) {
            CMOXRequestShelveFile request;
            request.m_shelfName = "S";
            request.m_branch = "Main";
            request.m_repositoryPath = "Main";
            request.m_shelfFileName = CZQString::fromUTF8(name(i).c_str());
            request.m_versionText = "1";
            request.SetLocalFilename(CZQString::fromUTF8(scratch.write(name(i), "shelved\n").c_str()));
            CMOXRequestShelveFileResp* reply = nullptr;
            CMOXCachedClientHiddenFile* cache = nullptr;
            QCOMPARE(int(s.doc.Comms()->ShelveSingleFile(request, reply, false, cache, nullptr)), 0);
            delete reply;
            delete cache;
        }
        QCOMPARE(::mkfifo(s.work.file(name(kFiles)).c_str(), 0644), 0);
        CMOXShelvesPane pane(nullptr, &s.doc, "Main", 0);
        pane.RefreshView("Main", "S");
        QTRY_COMPARE_WITH_TIMEOUT(ShownRows(pane).join("").count(".txt"), kFiles, 10000);
        QVERIFY(SelectRow(pane, "S"));
        QSignalSpy refresh(&pane, &CMOXShelvesPane::signalRefreshNeeded);
        bool stayedOpen = false;
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXUnshelveFilesDlg>([&](CMOXUnshelveFilesDlg& dialog) {
            dialog.m_checkRemoveFromShelf->setChecked(true);
            dialog.m_checkDeleteShelf->setChecked(false);
            dialog.m_buttonOK->click();
            stayedOpen = dialog.isVisible();
            dialog.reject();
        })});
        const QStringList shown = driver.Run([&] { pane.m_buttonUnshelveFiles->click(); });
        QVERIFY(driver.Done());
        QVERIFY2(shown.size() == 1 && shown.first().startsWith("Error unshelving files: "),
                 qPrintable(shown.join("|")));
        QVERIFY(stayedOpen);
        QCOMPARE(tmoxtest::TempDir::read(s.work.file(name(1))), std::string("shelved\n"));
        CMOXShelfList* raw = nullptr;
        QCOMPARE(int(s.doc.Comms()->GetShelfList("Main", "Main", false, false, raw)), 0);
        const std::unique_ptr<CMOXShelfList> listed(raw);
        QVERIFY(listed && listed->GetCount() == 1);
        QCOMPARE(int(listed->FetchMOXShelfAt(1)->m_files.GetCount()), 1);
        QCOMPARE(refresh.count(), 1);
    }
};

TMOX_QTEST_CLASS(CMOXShelvesPaneFailureBoxesTest)
#include "CMOXShelvesPaneFailureBoxes_test.moc"
