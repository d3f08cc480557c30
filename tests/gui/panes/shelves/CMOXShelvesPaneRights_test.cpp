// The shelves pane's Delete by the user's rights, through the devserver: bob
// (a member of a group granting what the row says) with a shelf of ann's
// shared with everyone, or one of his own, selected. Without the right to
// edit other users' shelves, neither the button nor the tree's command
// deletes ann's shelf (no question, no request, the shelf stays), nor does
// the pane's own delete with its button left enabled (it refuses, saying
// why); with it, or for his own shelf, the question comes and Yes deletes it.
#include <QAbstractItemModel>
#include <QAction>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QtTest>

#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/panes/shelves/CMOXShelvesModel.h"
#include "gui/panes/shelves/CMOXShelvesPane.h"
#include "protocol/CMOXRequestShelf.h"
#include "records/CMOXShelf.h"
#include "support/ShelvedFile.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/CommandTables.h"
#include "support/qt/QtTestMain.h"

namespace {

using Session = tmoxqtest::OperationSession;

// Selects the pane's row of the shelf; false when it is not shown.
bool SelectShelf(CMOXShelvesPane& pane, const QString& shelf) {
    QAbstractItemModel* model = pane.m_treeviewShelves->model();
    const QModelIndex root = pane.m_treeviewShelves->rootIndex();
    for (int r = 0; r < model->rowCount(root); ++r) {
        const QModelIndex row = model->index(r, 0, root);
        if (row.data().toString() != shelf) continue;
        pane.m_treeviewShelves->selectionModel()->select(
            row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        return true;
    }
    return false;
}

// The shelves of Main the server holds.
uint32_t ShelfCount(CMOXComms& comms) {
    CMOXShelfList* raw = nullptr;
    comms.GetShelfList("Main", CZQString(), false, true, raw);
    std::unique_ptr<CMOXShelfList> listed(raw);
    return listed ? listed->GetCount() : 0;
}

}  // namespace

class CMOXShelvesPaneRightsTest : public QObject {
    Q_OBJECT

private slots:
    void deleteByTheRightToEditOtherUsersShelves() {
        struct Row {
            const char* name;
            const char* granted;  // bob's group's commands (90 modify shelves, 91 edit other users')
            const char* owner;
            bool enabled;
        };
        const Row rows[] = {
            {"ann's shelf, without the right", "90", "ann", false},
            {"ann's shelf, with the right", "90,91", "ann", true},
            {"his own shelf, without it", "90", "bob", true},
        };
        for (const Row& row : rows) {
            tmoxtest::TempDir scratch;
            Session s({"file Main/a.txt text 1 1000 one\\n", std::string("group Shelvers bob ") + row.granted});
            QVERIFY2(s.ok, row.name);
            // The owner's shelf S, shared with everyone.
            CMOXComms owner;
            owner.SetReplyWaitSeconds(10);
            QVERIFY2(owner.SetConnectionParameters("127.0.0.1", s.server.port(), CZQString(), row.owner, "pw",
                                                   "tests", false, false, false) == 0,
                     row.name);
            std::unique_ptr<CMOXShelf> shelf = tmoxtest::ShelveOneFile(
                owner, "Main", "S", "Main", "a.txt", scratch.write("a.txt", "shelved\n"), "1");
            QVERIFY2(shelf, row.name);
            shelf->m_sharingMode = CMOXShelf::kSharedWithAll;
            CZQString error;
            QVERIFY2(owner.AddEditShelf("Main", shelf.get(), error) == 0, tmoxtest::Text(error).c_str());
            owner.ServerDisconnect(true);

            QVERIFY2(tmoxqtest::LogInToDevServer(s.doc, s.server, "bob"), row.name);
            CMOXShelvesPane pane(nullptr, &s.doc, "Main", CMOXShelvesModel::eMyAndSharedShelves);
            pane.RefreshView("Main", "S");
            QTRY_VERIFY_WITH_TIMEOUT(SelectShelf(pane, "S"), 10000);
            QVERIFY2(pane.m_buttonDelete->isEnabled() == row.enabled, row.name);
            QAction* command = pane.GetShelfActions()->actionShelvesDelete;
            QCOMPARE(tmoxqtest::CommandsWithoutHandler(*pane.GetShelfActions()), QStringList());
            QVERIFY2(command && command->isEnabled() == row.enabled, row.name);
            // The button, then the tree's command; Yes to any question.
            for (const bool button : {true, false}) {
                tmoxqtest::Driver driver({tmoxqtest::Answer("&Yes")});
                const QStringList shown = driver.Run([&] {
                    if (button) pane.m_buttonDelete->click();
                    else command->trigger();
                });
                if (!row.enabled) {
                    // The off button does nothing; the command, triggered
                    // anyway, answers with the reason.
                    const QStringList expected =
                        button ? QStringList()
                               : QStringList{"Unable to delete the selected shelves because you do not have the "
                                             "required permissions."};
                    QVERIFY2(shown == expected, qPrintable(QString(row.name) + ": " + shown.join("|")));
                } else if (button) {
                    QVERIFY2(shown == QStringList{"Are you sure you want to delete the selected shelves?\n"
                                                  "There is no undo available."},
                             qPrintable(QString(row.name) + ": " + shown.join("|").replace("\n", " / ")));
                }
                if (row.enabled) break;  // deleted at the first
            }
            // The pane judges the rights itself as well, whatever the
            // button's state says (one left enabled from an earlier look):
            // it refuses, with the reason, and asks nothing.
            if (!row.enabled) {
                // Called with the button off, the slot still answers with
                // the reason.
                tmoxqtest::Driver direct({tmoxqtest::Answer("&Yes"), tmoxqtest::Answer("OK")});
                QVERIFY2(direct.Run([&] { pane.slotDelete(); }) ==
                             QStringList{"Unable to delete the selected shelves because you do not have the "
                                         "required permissions."},
                         row.name);
                pane.m_buttonDelete->setEnabled(true);
                tmoxqtest::Driver driver({tmoxqtest::Answer("&Yes"), tmoxqtest::Answer("OK")});
                const QStringList shown = driver.Run([&] { pane.m_buttonDelete->click(); });
                QVERIFY2(shown == QStringList{"Unable to delete the selected shelves because you do not have the "
                                              "required permissions."},
                         qPrintable(QString(row.name) + ": " + shown.join("|").replace("\n", " / ")));
            }
            QVERIFY2(s.record.Count(CMOXRequestDeleteShelf::kType) == (row.enabled ? 1u : 0u), row.name);
            QVERIFY2(ShelfCount(*s.doc.Comms()) == (row.enabled ? 0u : 1u), row.name);
        }
    }
};

TMOX_QTEST_CLASS(CMOXShelvesPaneRightsTest)
#include "CMOXShelvesPaneRights_test.moc"
