// The main window's Duplicate Changes through the devserver, from where the
// user starts: with a.txt selected in the mainline's source view the dialog
// lists its latest change ("<Selected files>"); Preview, Duplicate All and
// the status report; Dev then holds the mainline's a.txt. Without a file
// selection the dialog chooses among the committed changelists.
#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "support/qt/MainWindowTest.h"
#include "comms/CMOXComms.h"
#include "gui/models/CMOXBranchComboBox.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "gui/models/CMOXRepoTreeModel.h"
#include "records/CMOXBranch.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/operations/CMOXDuplicateChangesDlg.h"
#include "gui/operations/CMOXPromoteRebaseFailedDlg.h"
#include "protocol/CMOXRequestDuplicateChanges.h"
#include "records/CMOXFileListObj.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

using tmoxqtest::Driver;
using tmoxqtest::On;
using Dlg = CMOXDuplicateChangesDlg;
using Results = CMOXPromoteRebaseFailedDlg;

// Demo/src/a.txt at version 2 in the mainline, Dev holding its own a.txt,
// and demo's committed changelist "Fixes" with a.txt's check-in.
class Session {
public:
    Session() {
        // The record file lies in the session's own directory, so the counts taken by Sent() cover
        // this session alone.
        m_record = m_dir.file("requests");
        m_started = mainwintest::StartServer(
            m_server, {"--line", "repo Demo/src", "--line", "file Demo/src/a.txt text 1 1000 one\\n", "--line",
                       "file Demo/src/a.txt text 2 2000 two\\n", "--line", "branch Dev Demo", "--line",
                       "listbranch Dev", "--line", "branchfile Dev Demo/src/a.txt one\\n", "--line",
                       "changelist Demo Demo demo committed 2000 Fixes", "--line",
                       "changelistaction checkin Demo/src/a.txt version=2", "--fault", "record=" + m_record});
        // The entry is saved only if the server runs, since it needs the port. Tests check
        // started() before they create a window.
        if (m_started)
            mainwintest::SaveServer(m_server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
    }
    bool started() const { return m_started; }
    // Counts the requests of one type recorded since the server started. To find what a single
    // step sent, take the count before and after it.
    int Sent(int type) const { return mainwintest::RecordedRequests(QString::fromStdString(m_record), type); }
    std::string error() const { return m_server.error(); }

    // The version of Demo/src/a.txt that the branch sees, from another client.
    QString VersionIn(const char* branch) const {
        // A connection of its own asks the server directly, so the answer does not depend on what
        // the main window has cached or shows.
        CMOXComms other;
        other.SetReplyWaitSeconds(10);
        other.SetConnectionParameters("127.0.0.1", m_server.port(), CZQString(), "demo", "demo", "tests", false,
                                      false, false);
        CMOXFileList* raw = nullptr;
        other.GetFile("Demo/src", branch, "a.txt", raw, nullptr, CZQString(), false, nullptr, 0);
        // GetFile hands the list back through a raw pointer, and this takes ownership of it. It
        // stays null if no list came back, which the loop below allows for.
        std::unique_ptr<CMOXFileList> list(raw);
        other.ServerDisconnect(true);
        // The list counts from 1 to GetCount() inclusive. Entries that are not files are skipped,
        // and the first file's version is returned.
        for (uint32_t i = 1; list && i <= list->GetCount(); ++i)
            if (const CMOXFileListObj* item = list->FetchMOXFileListObjAt(i))
                if (item->IsFile()) return ToQString(item->m_version);
        // Reached when there is no list or when it holds no file, so callers get a readable value
        // instead of an empty string.
        return QStringLiteral("<none>");
    }

private:
    // Members are destroyed in reverse order, so the server goes before the directory that holds
    // its record file. Keep the directory declared ahead of the server.
    tmoxtest::TempDir m_dir;
    std::string m_record;
    tmoxtest::DevServer m_server;
    bool m_started = false;
};

// Joins the first two columns of each top-level row, the path and the versions, as in
// "Demo/src/a.txt|1 and 2". Child rows are left out.
QStringList Rows(const QTreeWidget& list) {
    QStringList rows;
    for (int r = 0; r < list.topLevelItemCount(); ++r)
        rows << list.topLevelItem(r)->text(0) + "|" + list.topLevelItem(r)->text(1);
    return rows;
}

}  // namespace

class CMOXDocWindowDuplicateChangesTest : public QObject {
    Q_OBJECT

private slots:
    void selectedFileDuplicatedIntoDev() {
        Session session;
        QVERIFY2(session.started(), session.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        QVERIFY(mainwintest::SelectFile(*view, "a.txt"));
        // Read before the command runs, to be compared with the version Dev holds afterwards.
        const QString before = session.VersionIn("Dev");
        QString kind, from;
        QStringList rows, titles;
        // The steps answer the dialogs in the order they appear: the duplicate dialog, the preview
        // and the status report. The last two share one class and are told apart by their titles
        // alone.
        Driver driver({On<Dlg>([&](Dlg& d) {
                           kind = d.m_pcomboSelectContainer->currentText();
                           from = d.m_pcomboFromBranch->currentText();
                           rows = Rows(*d.m_ptreeWidgetDiffList);
                           // The target branch must be chosen before Preview is clicked. The
                           // values above are read first, so they show how the dialog opened and
                           // not what the test changed.
                           d.m_pcomboToBranch->SetSelectedBranch("Dev", "Demo", true, true);
                           d.m_buttonPreview->click();
                       }),
                       On<Results>([&](Results& d) {
                           titles << d.windowTitle();
                           d.m_buttonDoAll->click();
                       }),
                       On<Results>([&](Results& d) {
                           titles << d.windowTitle();
                           d.reject();
                       })});
        const QStringList shown =
            driver.Run([&] { window.GetActions().actionDuplicateChanges->m_pMenuAction->trigger(); });
        // Done() tells whether all three steps were used. If a dialog failed to appear, the boxes
        // that were shown are printed to help find out why.
        QVERIFY2(driver.Done(), qPrintable(shown.join(" / ")));
        QCOMPARE(kind, QStringLiteral("<Selected files>"));
        QVERIFY2(from.startsWith("Demo"), qPrintable(from));
        QCOMPARE(rows, QStringList{"Demo/src/a.txt|1 and 2"});
        QCOMPARE(titles, (QStringList{"Duplicate Changes Preview", "Duplicate Changes Status"}));
        // The last test shows that opening the dialog sends no request of this type, so these two
        // come from Preview and Duplicate All.
        QCOMPARE(session.Sent(CMOXRequestDoDuplicateChanges::kType), 2);
        // Only a change is required, so the test does not depend on how the server numbers the new
        // version in Dev.
        QVERIFY(session.VersionIn("Dev") != before);
    }

    // No file selected: the committed changelists to choose from, "Fixes"
    // among them; choosing it lists its change.
    void withoutSelectionChoosesAChangelist() {
        Session session;
        QVERIFY2(session.started(), session.error().c_str());
        CMOXDocWindow window;
        QVERIFY(mainwintest::LogInWithSourceViewAt(window, "Demo/src"));
        QString kind;
        QStringList items, rows;
        Driver driver({On<Dlg>([&](Dlg& d) {
            kind = d.m_pcomboSelectContainer->currentText();
            for (int i = 0; i < d.m_pcomboSelectValue->count(); ++i) items << d.m_pcomboSelectValue->itemText(i);
            // findText gives -1 if "Fixes" is missing, and nothing would then be selected. The
            // check of items below reports that case clearly.
            d.m_pcomboSelectValue->setCurrentIndex(d.m_pcomboSelectValue->findText("Fixes"));
            // The rows are read straight after the choice, so the list has to be filled while the
            // index changes and not later.
            rows = Rows(*d.m_ptreeWidgetDiffList);
            d.reject();
        })});
        driver.Run([&] { window.GetActions().actionDuplicateChanges->m_pMenuAction->trigger(); });
        QVERIFY(driver.Done());
        QCOMPARE(kind, QStringLiteral("Changelist"));
        QCOMPARE(items, (QStringList{"<Select>", "Fixes"}));
        QCOMPARE(rows, QStringList{"Demo/src/a.txt|1 and 2"});
    }

    // A view whose repository tree holds no topmost repository (its branch
    // still selected): the command opens no dialog and asks the server
    // nothing; with the topmost repository the dialog opens.
    void withoutATopmostRepositoryNothingOpens_data() {
        QTest::addColumn<bool>("topmost");
        QTest::newRow("no topmost repository") << false;
        // This row is the control: the same steps with the repository in place must open the
        // dialog, which shows that the other row's silence comes from the missing repository.
        QTest::newRow("a topmost repository") << true;
    }
    void withoutATopmostRepositoryNothingOpens() {
        QFETCH(bool, topmost);
        Session session;
        QVERIFY2(session.started(), session.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view && view->GetController());
        CMOXRepoTreeModel* model = view->GetController()->GetRepoTreeModel();
        QVERIFY(model && model->GetTopmostRepository());
        QVERIFY(mainwintest::SelectFile(*view, "a.txt"));
        // The repository is taken away only after the file was selected, so the selection and the
        // branch remain and the topmost repository is the one thing missing.
        if (!topmost) model->RootRepositoryChanged(nullptr);
        QCOMPARE(view->GetController()->GetTopmostRepository() != nullptr, topmost);
        // GetSelectedBranch passes ownership to the caller. The check proves that the command does
        // not stop merely for want of a branch.
        std::unique_ptr<CMOXBranch> branch(view->GetSelectedBranch());
        QVERIFY(branch);
        CMOXAction* command = window.GetActions().actionDuplicateChanges;
        // Triggering a disabled action does nothing, and the row without a repository would then
        // pass for the wrong reason. The action has to be enabled in both rows.
        QTRY_VERIFY(command->m_pMenuAction->isEnabled());
        const int listed = session.Sent(CMOXRequestDoDuplicateChanges::kType);
        mainwintest::ModalAnswerer answers;
        command->m_pMenuAction->trigger();
        QCOMPARE(answers.dialogsSeen(), topmost ? 1 : 0);
        QCOMPARE(answers.messages(), QStringList());
        // The count stays the same in both rows, because a dialog that is opened and closed again
        // sends no request of this type either.
        QCOMPARE(session.Sent(CMOXRequestDoDuplicateChanges::kType), listed);
        QVERIFY(window.IsRefreshAllowed());
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowDuplicateChangesTest)
#include "CMOXDocWindowDuplicateChanges_test.moc"
