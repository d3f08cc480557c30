// Names from the server in the operation dialogs' lists and choices: a name
// holding a right-to-left override and a line feed shows escaped in its row
// or entry (so "ev<RLO>il<LF>.txt" cannot pass for "evil" with a reversed
// tail and half a line), a tracked change's tab-separated parts each so,
// and what the user picks there goes to the server
// as the name's own bytes: a branch picked for a tracker item, a branch
// made from a label of that name, and a removed file of that name restored
// from the repository's Info on the devserver.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "support/qt/MainWindowTest.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/operations/CMOXCreateBranchDlg.h"
#include "gui/operations/CMOXSelectBranchDlg.h"
#include "gui/operations/CMOXTrackChangesDlg.h"
#include "gui/operations/MOXChangeSubjects.h"
#include "gui/operations/MOXPropertiesRepoDlg.h"
#include "gui/run/CGenericFilesCommentsDlg.h"
#include "protocol/CMOXRequestBranchLifecycle.h"
#include "records/CMOXBranch.h"
#include "records/CMOXEnhancedLabel.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"

namespace {

// The bytes of the name, the seed's escaped spelling of it and, literally,
// how it shows.
const char kHostile[] = "ev\xE2\x80\xAEil\x0A.txt";
const char kSeedName[] = "ev\\xE2\\x80\\xAEil\\x0A.txt";
const char kShown[] = "ev\\u{202E}il\\x0A.txt";

QByteArray Bytes(const CZQString& text) { return QByteArray(text.GetSafeStringPtr(), int(text.GetLength())); }

// The branch picker of tracker item 17, whose summary is the hostile text,
// over the hostile name's branch (two files) and "Rel" (one).
std::unique_ptr<CMOXSelectBranchDlg> HostilePicker(CMOXClientDoc& doc) {
    CZQStringList names;
    names.AddStringToList(CZQString(kHostile));
    names.AddStringToList(CZQString("Rel"));
    CAdvDynamicArray counts;
    counts.AddUInt32(2);
    counts.AddUInt32(1);
    auto dialog = std::make_unique<CMOXSelectBranchDlg>(&doc, nullptr, names, counts);
    dialog->SetDefectInfo(CZQString("17"), CZQString(kHostile));
    return dialog;
}

}  // namespace

class ShownNamesInOperationsTest : public QObject {
    Q_OBJECT

private slots:
    // The branch picker of a tracker item: the row and the item's summary
    // show escaped; OK hands back the branch's own bytes.
    void branchPickerShowsAndReturnsTheName() {
        CMOXClientDoc doc;
        const std::unique_ptr<CMOXSelectBranchDlg> picker = HostilePicker(doc);
        CMOXSelectBranchDlg& dialog = *picker;
        QCOMPARE(dialog.m_editSummary->text(), QString::fromUtf8(kShown));
        const QList<QTreeWidgetItem*> rows =
            dialog.m_treeBranches->findItems(QString::fromUtf8(kShown), Qt::MatchExactly);
        QCOMPARE(rows.size(), 1);
        dialog.m_treeBranches->setCurrentItem(rows.front());
        dialog.m_buttonOK->setEnabled(true);
        dialog.m_buttonOK->click();
        QCOMPARE(Bytes(dialog.GetSelectedBranch()), QByteArray(kHostile));
    }

    // Tracked changes: a branch of that name is one branch row, shown
    // escaped, however many changes follow; a change's tab-separated parts
    // (a file of that name, what happened to it) are each shown escaped and
    // the tab between them stays.
    void trackedChangesShowTheirNames() {
        CZQStringList lines;
        for (const std::string& line : {std::string(kHostile) + "\rsrc/a.c (version 3)",
                                        std::string(kHostile) + "\r" + kHostile + "\t(moved)"}) {
            CZQString text;
            text.AppendRawBytes(line.data(), line.size());
            lines.AddStringToList(text);
        }
        CMOXTreeWidget tree(nullptr, false);
        tree.setColumnCount(2);
        QVERIFY(CMOXTrackChangesDlg::DisplayBranchesList(tree, lines, 2));
        QCOMPARE(tree.topLevelItemCount(), 1);
        const QTreeWidgetItem* branch = tree.topLevelItem(0);
        QCOMPARE(branch->text(0), QString::fromUtf8(kShown));
        QCOMPARE(branch->text(1), QStringLiteral("1 of 2"));
        QStringList changes;
        for (int i = 0; i < branch->childCount(); ++i) changes << branch->child(i)->text(0);
        changes.sort();
        QCOMPARE(changes, (QStringList{QString::fromUtf8(kShown) + QStringLiteral("\t(moved)"),
                                       QStringLiteral("src/a.c (version 3)")}));
    }

    // A label of that name on the devserver: the label entries of Create
    // Branch and of the change subjects show it escaped and find it by its
    // bytes; the branch made from it names the label's own bytes, and the
    // server, which knows the label by them, makes the branch.
    void branchFromALabelOfThatName() {
        tmoxqtest::OperationSession s(
            {"file Main/a.txt text 1 0 a", std::string("label ") + kSeedName + " Main/a.txt 1"});
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        s.doc.ClientCache()->Part<CMOXBranchRepoFileModelManager>().SetForceSynchronousFetch(true);
        s.doc.ClientCache()->Part<CMOXBranchRepoFileModelManager>().RefreshAllBranches();

        QComboBox subjects;
        const std::unique_ptr<CMOXEnhancedLabelList> labels =
            MOXListLabelSubjects(subjects, *s.doc.Comms(), "Main", "Main", false);
        QVERIFY(labels);
        QCOMPARE(subjects.count(), 1);
        QCOMPARE(subjects.itemText(0), QString::fromUtf8(kShown));
        QCOMPARE(FindShownName(subjects, CZQString(kHostile)), 0);

        CMOXCreateBranchDlg dialog(&s.doc, "Main", 1, "Main", nullptr);
        dialog.m_editNewBranch->setText(QStringLiteral("FromLabel"));
        dialog.m_editComments->setPlainText(QStringLiteral("made"));
        dialog.m_comboCreateBasedOnType->setCurrentIndex(2);
        QCOMPARE(dialog.m_comboLabel->count(), 1);
        QCOMPARE(dialog.m_comboLabel->currentText(), QString::fromUtf8(kShown));
        tmoxqtest::Driver driver({});
        const QStringList shown = driver.Run([&] { dialog.m_buttonOK->click(); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(dialog.result(), 1);
        CMOXRequestAddBranch sent;
        QVERIFY(s.record.ReadLast(CMOXRequestAddBranch::kType, sent));
        QCOMPARE(Bytes(sent.m_label), QByteArray(kHostile));
        CMOXBranch* made = nullptr;
        uint32_t security = 0;
        QCOMPARE(int(s.doc.Comms()->GetBranchProperties("Main", "FromLabel", made, security, false)), 0);
        delete made;
    }

    // The repository's Info from the main window, on a repository holding a
    // removed file of that name: its removed row and the restore question
    // show the name escaped, and Restore restores the very file (the server
    // finds it by its bytes, nothing is refused) so the row goes.
    void removedFileRestoredFromInfo() {
        tmoxtest::DevServer server;
        QVERIFY(mainwintest::StartServer(server, {"--line", "repo Demo/src", "--line",
                                                  std::string("rawfile Demo/src ") + kSeedName + " text 1 86400 x",
                                                  "--line", std::string("remove Demo/src/") + kSeedName}));
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        QVERIFY(view->SetFocusToRepo());
        QTRY_VERIFY_WITH_TIMEOUT(view->RepoTreeHasFocus(), 5000);
        QStringList listed, asked, after;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* info = qobject_cast<CMOXPropertiesRepoDlg*>(dialog);
            if (!info) return;
            QTreeWidget* removed = info->m_treewidgetRemovedItems;
            for (int i = 0; i < removed->topLevelItemCount(); ++i) listed << removed->topLevelItem(i)->text(0);
            if (removed->topLevelItemCount() != 1) return;
            removed->topLevelItem(0)->setSelected(true);
            mainwintest::ModalAnswerer inner(
                [&](QDialog* nested) {
                    if (auto* ask = qobject_cast<CGenericFilesCommentsDlg*>(nested)) {
                        asked << ask->m_peditFiles->text();
                        ask->m_peditComments->setPlainText(QStringLiteral("wanted after all"));
                        ask->m_buttonOK->click();
                    }
                },
                true);
            info->m_buttonRestore->click();
            for (int i = 0; i < removed->topLevelItemCount(); ++i) after << removed->topLevelItem(i)->text(0);
            QVERIFY(inner.messages().isEmpty());
            info->m_buttonCancel->click();
        });
        window.GetActions().actionProperties->m_pMenuAction->trigger();
        QCOMPARE(answers.dialogsSeen(), 1);
        QCOMPARE(listed, QStringList{QString::fromUtf8(kShown)});
        QCOMPARE(asked, QStringList{QStringLiteral("Demo/src/") + QString::fromUtf8(kShown)});
        QCOMPARE(after, QStringList());
        QCOMPARE(answers.messages(), QStringList());
    }

    // A picture of the branch picker holding the name when
    // TMOX_SCREENSHOT_DIR is set.
    void picture() {
        const QByteArray folder = qgetenv("TMOX_SCREENSHOT_DIR");
        if (folder.isEmpty()) QSKIP("TMOX_SCREENSHOT_DIR not set");
        CMOXClientDoc doc;
        const std::unique_ptr<CMOXSelectBranchDlg> picker = HostilePicker(doc);
        CMOXSelectBranchDlg& dialog = *picker;
        dialog.show();
        QVERIFY(dialog.grab().save(QDir(folder).filePath("select-branch-shown-name.png")));
    }
};

TMOX_QTEST_CLASS(ShownNamesInOperationsTest)
#include "ShownNamesInOperations_test.moc"
