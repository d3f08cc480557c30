// The cloaked repositories dialog: which entries it lists (the current
// user's, in the mainlines of the filter), the search over its rows, and
// Uncloak (asked first; the rows chosen leave the document's list).
#include <QPushButton>
#include <QtTest>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "gui/admin/login/CMOXCloakedRepositoriesDlg.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CVRQSearchLineEdit.h"
#include "gui/framework/widgets/CVRQSimpleTreeView.h"
#include "records/MOXCloakedRepoList.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

// The rows the view shows, "branch|repository", sorted (the view sorts by
// its header).
QStringList Rows(CMOXCloakedRepositoriesDlg& dialog) {
    QStringList rows;
    QAbstractItemModel* model = dialog.m_listCloakedRepositories->model();
    for (int r = 0; r < model->rowCount(); ++r)
        rows << model->index(r, 0).data().toString() + "|" + model->index(r, 1).data().toString();
    rows.sort();
    return rows;
}

// Selects exactly the shown rows of these repository paths.
void Select(CMOXCloakedRepositoriesDlg& dialog, const QStringList& paths) {
    CVRQSimpleTreeView* list = dialog.m_listCloakedRepositories;
    list->clearSelection();
    QAbstractItemModel* model = list->model();
    for (int r = 0; r < model->rowCount(); ++r)
        if (paths.contains(model->index(r, 1).data().toString()))
            list->selectionModel()->select(model->index(r, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

struct Fixture {
    Fixture() {
        doc.Comms()->SetConnectionParameters("127.0.0.1", 4900, CZQString(), "demo", "demo", "tests", false, false,
                                             false);
        CMOXCloakedRepoList& list = doc.GetCloakedRepoList();
        list.EmptyListAndDeleteContents();
        list.ForceAddRepo(CZQString("Main"), CZQString("Main"), CZQString("demo"));
        list.ForceAddRepo(CZQString("Main"), CZQString("Main/Sub"), CZQString("DEMO"));
        list.ForceAddRepo(CZQString("Main"), CZQString("main/sub"), CZQString("demo"));
        list.ForceAddRepo(CZQString("Mainline2"), CZQString("Mainline2/Sub"), CZQString("demo"));
        list.ForceAddRepo(CZQString("Main"), CZQString("Main/Other"), CZQString("someone"));
    }
    CMOXClientDoc doc;
};

}  // namespace

class CMOXCloakedRepositoriesDlgTest : public QObject {
    Q_OBJECT

private slots:
    void listsTheUsersEntriesOfTheFilter_data() {
        QTest::addColumn<QStringList>("filter");  // "-" alone: no filter
        QTest::addColumn<QStringList>("rows");
        QStringList all{"Main|Main", "Main|Main/Sub", "Main|main/sub", "Mainline2|Mainline2/Sub"};
        all.sort();
        QStringList main{"Main|Main", "Main|Main/Sub", "Main|main/sub"};
        main.sort();
        QTest::newRow("no filter: every entry of the user") << QStringList{"-"} << all;
        QTest::newRow("an empty filter lists nothing") << QStringList{} << QStringList{};
        QTest::newRow("Main: not Mainline2")
            << QStringList{"Main"} << main;
        QTest::newRow("a gone mainline lists nothing") << QStringList{"Gone"} << QStringList{};
        QTest::newRow("matched by two names, listed twice")
            << QStringList{"Mainline2", "mainline2"}
            << QStringList{"Mainline2|Mainline2/Sub", "Mainline2|Mainline2/Sub"};
    }
    void listsTheUsersEntriesOfTheFilter() {
        QFETCH(QStringList, filter);
        QFETCH(QStringList, rows);
        Fixture f;
        CZQStringList names;
        for (const QString& name : filter) names.AddStringToList(CZQStringFromQString(name));
        const bool none = filter == QStringList{"-"};
        CMOXCloakedRepositoriesDlg dialog(&f.doc, none ? nullptr : &names, nullptr);
        QCOMPARE(Rows(dialog), rows);
        QCOMPARE(dialog.m_buttonUncloak->isEnabled(),
                 dialog.m_listCloakedRepositories->selectionModel()->hasSelection());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Cloaked Repositories"));
    }

    // No keeps everything; Yes takes the selected rows out of the list and
    // leaves the others (the search still in force); after the last one the
    // list is empty and Uncloak disabled.
    void uncloakAsksAndRemovesTheSelectedRows() {
        Fixture f;
        CMOXCloakedRepositoriesDlg dialog(&f.doc, nullptr, nullptr);
        dialog.show();
        CVRQSimpleTreeView* list = dialog.m_listCloakedRepositories;
        list->selectAll();
        QVERIFY(dialog.m_buttonUncloak->isEnabled());
        tmoxqtest::Driver no({tmoxqtest::Answer("&No")});
        QCOMPARE(no.Run([&] { dialog.m_buttonUncloak->click(); }),
                 QStringList{"Are you sure you want to uncloak the selected repositories?"});
        QVERIFY(!dialog.WasUncloaked());
        QCOMPARE(f.doc.GetCloakedRepoList().GetCount(), 5u);

        // The search keeps the two rows under Main/Sub in either case.
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.m_editFind->SetQuietTimeMs(1);
        dialog.m_editFind->setFocus();
        QTRY_VERIFY(dialog.m_editFind->hasFocus());
        dialog.m_editFind->selectAll();
        QTest::keyClicks(dialog.m_editFind, "sub");
        QTRY_COMPARE(list->model()->rowCount(), 3);
        Select(dialog, {"Main/Sub", "main/sub"});
        tmoxqtest::Driver yes({tmoxqtest::Answer("&Yes")});
        yes.Run([&] { dialog.m_buttonUncloak->click(); });
        QVERIFY(yes.Done());
        QVERIFY(dialog.WasUncloaked());
        QCOMPARE(Rows(dialog), QStringList{"Mainline2|Mainline2/Sub"});
        QCOMPARE(f.doc.GetCloakedRepoList().GetCount(), 3u);
        QVERIFY(f.doc.IsRepoCloaked(CZQString("Main"), CZQString("Main")));

        dialog.m_editFind->slotResetSearchText();
        list->GetController().RefreshSearch();
        QTRY_COMPARE(list->model()->rowCount(), 2);
        list->selectAll();
        tmoxqtest::Driver again({tmoxqtest::Answer("&Yes")});
        again.Run([&] { dialog.m_buttonUncloak->click(); });
        QCOMPARE(Rows(dialog), QStringList());
        QVERIFY(!dialog.m_buttonUncloak->isEnabled());
        // Another user's entry stays.
        QCOMPARE(f.doc.GetCloakedRepoList().GetCount(), 1u);
    }

    // A repository whose name holds a right-to-left override and a line
    // feed shows escaped, and Uncloak takes its own bytes out of the list.
    void namesShowAsTheyAreAndUncloakByTheirBytes() {
        Fixture f;
        f.doc.GetCloakedRepoList().ForceAddRepo(CZQString("Main"), CZQString("Main/Lab\xE2\x80\xAE\nexe"),
                                                CZQString("demo"));
        CMOXCloakedRepositoriesDlg dialog(&f.doc, nullptr, nullptr);
        const QString shown = QStringLiteral("Main/Lab\\u{202E}\\x0Aexe");
        QVERIFY2(Rows(dialog).contains("Main|" + shown), qPrintable(Rows(dialog).join(',')));
        Select(dialog, {shown});
        tmoxqtest::Driver yes({tmoxqtest::Answer("&Yes")});
        yes.Run([&] { dialog.m_buttonUncloak->click(); });
        QVERIFY(yes.Done());
        QCOMPARE(f.doc.GetCloakedRepoList().GetCount(), 5u);
        QVERIFY(!Rows(dialog).contains("Main|" + shown));
    }

    void withoutDocumentNothingHappens() {
        CMOXCloakedRepositoriesDlg dialog(nullptr, nullptr, nullptr);
        tmoxqtest::Driver driver({});
        QCOMPARE(driver.Run([&] { dialog.slotDoUncloak(); }), QStringList());
        QVERIFY(!dialog.WasUncloaked());
    }
};

TMOX_QTEST_CLASS(CMOXCloakedRepositoriesDlgTest)
#include "CMOXCloakedRepositoriesDlg_test.moc"
