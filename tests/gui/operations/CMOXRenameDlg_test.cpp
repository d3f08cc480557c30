// The rename dialog's input rules per kind, typed as the user types: each
// kind's refused characters leave the field as it was, 255 characters pass
// and the 256th is refused; OK follows the name (empty or unchanged keeps it
// disabled); a blank name is refused at OK; a path without "/", or a dialog
// without a document, branch or mainline, shows no dialog; the saved layout
// keeps the changelist section's state; a rename into a new changelist sends
// that changelist's tracker items naming the renamed item.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/framework/document/MOXOpeners.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/models/FileListSession.h"
#include "gui/operations/CMOXRenameDlg.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "records/CMOXFileListObj.h"
#include "protocol/CMOXRequestAttachToBrindelWithEvents.h"
#include "protocol/CMOXRequestChangelist.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXFixDefectActionList.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "protocol/CMOXRequestZQCoreItems.h"
#include "records/CMOXOptions.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"

// Drives the rename dialog from its input field down to the requests it sends. The early slots use
// a null document and look at the field, the OK button and the message boxes; the later ones log
// in to a test server, press OK or call the static rename, and then count the recorded requests or
// list the files again. Widgets are set in the order a user would follow: changelist box,
// changelist, new name, OK. Server state is created inside each slot, so no slot relies on another
// having run.
class CMOXRenameDlgTest : public QObject {
    Q_OBJECT

private slots:
    // The same characters are judged differently by kind, so each kind has rows of its own: "?"
    // and "*" stay in a branch name but are refused for a mainline, a repository and a file.
    void inputFiltering_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // The longest accepted name. Adding "x" checks that the 256th key is dropped, and adding
        // "xy" that a further key is dropped too, with the first 255 characters left as they were.
        const QString limit(255, QLatin1Char('n'));
        const struct {
            const char* tag;
            int kind;
            QString typed;
            QString shown;
        } kRows[] = {
            {"branch colon", CMOXRenameDlg::eRenameBranch, "a:b", "ab"},
            {"branch slash", CMOXRenameDlg::eRenameBranch, "a/b\\c", "abc"},
            {"branch quote", CMOXRenameDlg::eRenameBranch, "a\"b", "ab"},
            {"branch keeps ? and *", CMOXRenameDlg::eRenameBranch, "a?*b", "a?*b"},
            {"mainline ? and *", CMOXRenameDlg::eRenameMainline, "a?*:b", "ab"},
            {"repository", CMOXRenameDlg::eRenameRepository, "r/\\?*:s\"", "rs\""},
            {"file", CMOXRenameDlg::eRenameFile, "f/\\?*g:h\"", "fg:h\""},
            {"file 255", CMOXRenameDlg::eRenameFile, limit, limit},
            {"file 256", CMOXRenameDlg::eRenameFile, limit + "x", limit},
            {"branch 256", CMOXRenameDlg::eRenameBranch, limit + "xy", limit},
        };
        for (const auto& row : kRows) QTest::newRow(row.tag) << row.kind << row.typed << row.shown;
    }

    void inputFiltering() {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        // Two constructors serve the four kinds. The flag picks mainline or branch in the first
        // and repository or file in the second, so GetKind is compared before any input rule is
        // tested.
        std::unique_ptr<CMOXRenameDlg> dialog;
        if (kind == CMOXRenameDlg::eRenameBranch || kind == CMOXRenameDlg::eRenameMainline)
            dialog = std::make_unique<CMOXRenameDlg>(nullptr, nullptr, kind == CMOXRenameDlg::eRenameMainline,
                                                     CZQString("Demo"), CZQString("Dev"));
        else
            dialog = std::make_unique<CMOXRenameDlg>(nullptr, nullptr, CZQString("Demo"), CZQString("Demo/src/x.c"),
                                                     kind == CMOXRenameDlg::eRenameRepository);
        QCOMPARE(int(dialog->GetKind()), kind);
        dialog->m_editNewName->clear();
        // One key event is sent per character, so each is judged alone: for "a/b\c" the slash and
        // the backslash are dropped and "abc" remains.
        QTest::keyClicks(dialog->m_editNewName, typed);
        QCOMPARE(dialog->m_editNewName->text(), shown);
        // A paste of the whole text is refused as a whole.
        dialog->m_editNewName->clear();
        // The text arrives as a single edit here. "a?*b" suits a branch and stays, while "a:b"
        // holds one refused character and leaves the field empty, not "ab".
        dialog->m_editNewName->insert(typed);
        QCOMPARE(dialog->m_editNewName->text(), typed == shown ? shown : QString());
    }

    // OK by the name; a blank name refused at OK with the dialog kept.
    void okButtonAndBlankName() {
        // The outer slashes are dropped before the path is split at its last slash, so
        // "/Demo/src/x.c/" gives the repository "Demo/src" and the name "x.c".
        CMOXRenameDlg dialog(nullptr, nullptr, CZQString("Demo"), CZQString("/Demo/src/x.c/"), false);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Rename File"));
        QCOMPARE(dialog.m_editRepository->text(), QStringLiteral("Demo/src"));
        QCOMPARE(dialog.m_editCurrentName->text(), QStringLiteral("x.c"));
        QCOMPARE(dialog.m_editNewName->text(), QStringLiteral("x.c"));
        // The new name starts as a copy of the current one, and an unchanged name keeps OK
        // disabled.
        QVERIFY(!dialog.m_buttonOK->isEnabled());
        dialog.m_editNewName->setText(QString());
        QVERIFY(!dialog.m_buttonOK->isEnabled());
        // Three spaces are neither empty nor equal to "x.c", so the button is enabled; that the
        // name is blank is found out at the click.
        dialog.m_editNewName->setText(QStringLiteral("   "));
        QVERIFY(dialog.m_buttonOK->isEnabled());
        // Shown before the click so that isVisible below can tell a dialog kept open from one that
        // was closed. A dialog that was not shown would be invisible in both cases.
        dialog.show();
        tmoxqtest::Driver driver({});
        const QStringList boxes = driver.Run([&] { dialog.m_buttonOK->click(); });
        QCOMPARE(boxes, QStringList{"Please enter a non-blank name."});
        QVERIFY(dialog.isVisible());
        // A forced name goes through the same rule for OK as a typed one: empty disables the
        // button, "y.c" enables it. The field is then read-only, so the user can confirm the
        // forced name but not edit it.
        dialog.ForceNewName(CZQString());
        QVERIFY(!dialog.m_buttonOK->isEnabled());
        dialog.ForceNewName(CZQString("y.c"));
        QVERIFY(dialog.m_buttonOK->isEnabled() && dialog.m_editNewName->isReadOnly());
    }

    void pathWithoutSlashShowsNothing() {
        // Without its outer slashes this path is just "Demo", which leaves no slash at which to
        // split a parent from a name.
        CMOXRenameDlg dialog(nullptr, nullptr, CZQString("Demo"), CZQString("/Demo/"), true);
        QCOMPARE(dialog.exec(), 0);
    }

    // A dialog without what its rename needs is rejected before it shows.
    void execRefusesWhatCannotBeRenamed_data() {
        QTest::addColumn<bool>("withDocument");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("mainline");
        QTest::addColumn<QString>("branch");
        QTest::addColumn<bool>("shown");
        const int file = CMOXRenameDlg::eRenameFile, branch = CMOXRenameDlg::eRenameBranch;
        // Each refused file or branch row takes one thing away from a row that is shown, so a
        // failure points at the missing piece. The mainline is empty in the file rows, even the
        // shown one, because the file constructor takes no mainline.
        QTest::newRow("file") << true << file << "" << "Dev" << true;
        QTest::newRow("file, no document") << false << file << "" << "Dev" << false;
        QTest::newRow("file, no branch") << true << file << "" << "" << false;
        QTest::newRow("branch") << true << branch << "Demo" << "Dev" << true;
        QTest::newRow("branch, no document") << false << branch << "Demo" << "Dev" << false;
        QTest::newRow("branch, no branch") << true << branch << "Demo" << "" << false;
        QTest::newRow("branch, no mainline") << true << branch << "" << "Dev" << false;
        // The branch column is filled in and the document is there, so the empty mainline is what
        // this row is refused for.
        QTest::newRow("mainline, no mainline") << true << int(CMOXRenameDlg::eRenameMainline) << "" << "Demo"
                                               << false;
    }
    void execRefusesWhatCannotBeRenamed() {
        QFETCH(bool, withDocument);
        QFETCH(int, kind);
        QFETCH(QString, mainline);
        QFETCH(QString, branch);
        QFETCH(bool, shown);
        CMOXDocWindow window;
        // The window itself is passed as the document. No login is made, so the rows depend on a
        // document being present and not on a session.
        CMOXClientDoc* doc = withDocument ? &window : nullptr;
        std::unique_ptr<CMOXRenameDlg> dialog;
        if (kind == CMOXRenameDlg::eRenameFile)
            dialog = std::make_unique<CMOXRenameDlg>(nullptr, doc, CZQStringFromQString(branch),
                                                     CZQString("Demo/src/x.c"), false);
        else
            dialog = std::make_unique<CMOXRenameDlg>(nullptr, doc, kind == CMOXRenameDlg::eRenameMainline,
                                                     CZQStringFromQString(mainline),
                                                     CZQStringFromQString(branch));
        // Tells the two outcomes apart. The step rejects a dialog that appears, so exec gives 0
        // for a shown dialog just as it does for a refused one, and the result alone proves
        // nothing about showing.
        bool seen = false;
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXRenameDlg>([&](CMOXRenameDlg& d) {
            seen = true;
            d.reject();
        })});
        int result = -1;
        driver.Run([&] { result = dialog->exec(); });
        QCOMPARE(result, 0);
        QCOMPARE(seen, shown);
    }

    // A file renamed into a changelist made from the dialog: the rename is
    // added to it, and its tracker items go to the server under its id,
    // naming the file by its current name (only when the new-changelist
    // dialog gave both lists).
    void newChangelistSendsItsTrackerItems() {
        struct Row {
            const char* name;
            bool withFixes;
            size_t attachRequests;
        };
        const Row rows[] = {
            {"attach and fix lists", true, 1},
            {"no fix list", false, 0},
        };
        for (const Row& row : rows) {
            tmoxtest::FileListSession<> s;
            QVERIFY(s.Start());
            // Filled by NewChangelist through a reference. The opener below hands the same id
            // back, so the rename goes into a changelist that exists on the server.
            uint32_t id = 0xFFFFFFFFu;
            QCOMPARE(int(s.doc.Comms()->NewChangelist("Main", "work", id, "Main")), 0);
            // Takes the place of the new-changelist dialog and returns a finished result, so
            // nothing has to be clicked. The function captures id and row by reference, so it has
            // to be uninstalled, as is done after the click, before these locals go out of scope.
            MOXOpeners::Install<CMOXNewChangelistOpener>([&](const CMOXNewChangelistRequest&) {
                CMOXNewChangelistResult made;
                made.accepted = true;
                made.id = id;
                made.attachActions.reset(new CMOXAttachActionList());
                auto* action = new CMOXAttachAction();
                // Left at 0 here, while the request read back below must carry the new
                // changelist's id, so the id is filled in on the way to the server and not taken
                // from the opener's result.
                action->SetChangelistID(0);
                action->m_itemRecordID = 1;
                made.attachActions->AddAttachActionToList(action);
                // In the other row fixActions stays null. The rename is still added to the
                // changelist then, but no attach request goes out, although the attach list holds
                // an entry.
                if (row.withFixes) made.fixActions.reset(new CMOXFixDefectActionList());
                return made;
            });
            CMOXRenameDlg dialog(nullptr, &s.doc, CZQString("Main"), CZQString("Main/src/a.c"), false);
            dialog.m_checkRenameInChangelist->setChecked(true);
            // Index 0 is the choice that makes a new changelist, which is why OK calls the opener.
            // Existing changelists come after it.
            dialog.m_comboChangelist->setCurrentIndex(0);
            dialog.m_editNewName->setText(QStringLiteral("z.c"));
            // Collects message boxes raised by the click so that an unexpected one cannot block
            // the test; the outcome is judged by the dialog's result and the recorded requests.
            tmoxqtest::MessagesDuring([&] { dialog.m_buttonOK->click(); });
            MOXOpeners::Install<CMOXNewChangelistOpener>({});
            QVERIFY2(dialog.result() == int(QDialog::Accepted), row.name);
            QVERIFY2(s.record.Count(CMOXRequestAddEditEventInChangelist::kType) == 1, row.name);
            QVERIFY2(s.record.Count(CMOXRequestAttachToBrindelWithEvents::kType) == row.attachRequests, row.name);
            // With no request sent there is nothing to read back, and ReadLast below would fail
            // the test.
            if (!row.attachRequests) continue;
            CMOXRequestAttachToBrindelWithEvents sent;
            QVERIFY(s.record.ReadLast(CMOXRequestAttachToBrindelWithEvents::kType, sent));
            QVERIFY2(sent.m_attachActions.GetCount() == 1, row.name);
            // Entries are counted from 1, so this is the first and, by the count just checked, the
            // only one.
            const CMOXAttachAction* action = sent.m_attachActions.GetAttachAction(1);
            QCOMPARE(action->m_changelistID, id);
            QCOMPARE(ToQString(action->m_qualifiedFileName), QStringLiteral("a.c"));
        }
    }

    // A file renamed into a pending changelist that carries tracker items,
    // with the integration on: the repository's tracker settings are asked
    // once, and that answer decides the conflict. Items of the repository's
    // own fixed connection join the rename; items of another connection
    // are refused with the conflict, the dialog kept open.
    void aChangelistsTrackerItemsAreCheckedAgainstOneAnswer() {
        // The rows differ in the connection name alone. The attached item uses "Main Tracker" in
        // both, so the first setting agrees with it and the second, "Other Tracker", makes the
        // conflict.
        const struct {
            const char* name;
            const char* setting;
            bool conflict;
        } rows[] = {
            {"the repository's own connection", "integration Main fixed 1 1 1 Main Tracker", false},
            {"another connection", "integration Main fixed 1 1 1 Other Tracker", true},
        };
        for (const auto& row : rows) {
            tmoxqtest::OperationSession s({"file Main/a.txt text 1 1000 one\\n", row.setting});
            QVERIFY2(s.ok && s.LogInWithBranches(), row.name);
            uint32_t id = 0xFFFFFFFFu;
            QVERIFY2(s.doc.Comms()->NewChangelist("Main", "linked", id, "Main") == 0, row.name);
            CMOXAttachActionList attach;
            // The item is attached on the server before the dialog is built, so the changelist
            // already carries it when OK compares its connection with the repository's setting.
            auto* action = new CMOXAttachAction(id, 101, CZQString("Main"));
            action->m_trackerDatabase.SetConnectionName("Main Tracker");
            attach.AddAttachActionToList(action);
            uint8_t attachStatus = 0;
            CZQString attachError;
            QVERIFY2(s.doc.Comms()->AttachToBrindel(attach, CMOXFixDefectActionList(), attachStatus, attachError, 0) == 0,
                     row.name);
            s.doc.ClientCache()->GetMainlineOptions("Main", true, nullptr);
            // Written straight into the options object held by the client cache, so the
            // integration counts as on for this client without a server setting. It has to be set
            // before the dialog is used, or the tracker check would have no reason to run.
            s.doc.ClientCache()->GetServerOptions(nullptr)->m_enableVUDurIntegration = true;
            // Taken after the setup, so settings requests made by the login or the attach do not
            // count. The difference checked below covers the dialog's construction and the click
            // together.
            const size_t asked = s.record.Count(CMOXRequestGetRepoVUDurIntegrationSettings::kType);

            CMOXRenameDlg dialog(nullptr, &s.doc, CZQString("Main"), CZQString("Main/a.txt"), false);
            dialog.m_checkRenameInChangelist->setChecked(true);
            // Found by its text because its place in the list is not fixed. An index above 0 rules
            // out both a missing entry (-1) and the first entry, which would make a new
            // changelist.
            const int linked = dialog.m_comboChangelist->findText(QStringLiteral("linked"));
            QVERIFY2(linked > 0, row.name);
            dialog.m_comboChangelist->setCurrentIndex(linked);
            dialog.m_editNewName->setText(QStringLiteral("z.txt"));
            dialog.show();
            const QStringList boxes = tmoxqtest::MessagesDuring([&] { dialog.m_buttonOK->click(); });
            QVERIFY2(s.record.Count(CMOXRequestGetRepoVUDurIntegrationSettings::kType) - asked == 1, row.name);
            if (row.conflict) {
                QVERIFY2(boxes == QStringList{"You cannot attach the selected files because the Pelcor ALM integration "
                                              "settings conflict with issues that are currently attached to the "
                                              "changelist."},
                         qPrintable(boxes.join("|")));
                QVERIFY2(dialog.isVisible() && dialog.result() != int(QDialog::Accepted), row.name);
                // No edit event may have been sent: the conflict has to be found before the rename
                // is added, or the changelist would be changed while the dialog still asks the
                // user.
                QVERIFY2(s.record.Count(CMOXRequestAddEditEventInChangelist::kType) == 0, row.name);
            } else {
                QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join("|")));
                QVERIFY2(dialog.result() == int(QDialog::Accepted), row.name);
                QVERIFY2(s.record.Count(CMOXRequestAddEditEventInChangelist::kType) == 1, row.name);
            }
        }
    }

    // The direct rename without the dialog, by kind: a file and a
    // repository renamed on the server; and the dialog's changelist choice
    // is the client's own combo box (Return opens its list).
    void renameFileOrRepositoryByKind() {
        tmoxtest::FileListSession<> s;
        QVERIFY(s.Start());
        const struct {
            const char* name;
            const char* parent;
            const char* current;
            const char* renamed;
            CMOXRenameDlg::eRename kind;
        } rows[] = {
            {"file", "Main/src", "a.c", "z.c", CMOXRenameDlg::eRenameFile},
            {"repository", "Main/src", "lib", "libs", CMOXRenameDlg::eRenameRepository},
        };
        for (const auto& row : rows) {
            QStringList shown;
            // Any value but 0 serves here, so that the 0 checked below must come from the call.
            uint8_t status = 0xEE;
            shown = tmoxqtest::MessagesDuring([&] {
                status = CMOXRenameDlg::RenameFileOrRepository(nullptr, &s.doc, "Main", row.parent, row.current,
                                                               row.renamed, "moved", row.kind);
            });
            QVERIFY2(status == 0, row.name);
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join("; ")));
            CMOXFileList* raw = nullptr;
            s.doc.Comms()->GetFileList(CMOXFileListQuery("Main/src", "Main", false), raw);
            // The list comes back as a raw pointer owned by the caller. It is taken over before
            // the first check, since a failing QVERIFY2 returns from the slot at once.
            std::unique_ptr<CMOXFileList> listed(raw);
            QStringList names;
            // Entries are counted from 1. A null list gives no names, so the check below fails
            // with a message instead of the loop crashing.
            for (uint32_t i = 1; listed && i <= listed->GetCount(); ++i)
                if (const CMOXFileListObj* item = listed->FetchMOXFileListObjAt(i))
                    names << (item->IsRepository() ? ToQString(item->m_repositoryPath) : ToQString(item->m_name));
            // A repository is listed by its full path and a file by its name alone, so "lib"
            // renamed to "libs" is looked for as "Main/src/libs" and the file as "z.c".
            QVERIFY2(names.contains(row.kind == CMOXRenameDlg::eRenameFile ? QString("z.c") : QString("Main/src/libs")),
                     qPrintable(QString(row.name) + ": " + names.join(", ")));
        }
        // The loop has already renamed a.c, so the dialog is given b.c, which still exists.
        CMOXRenameDlg dialog(nullptr, &s.doc, CZQString("Main"), CZQString("Main/src/b.c"), false);
        auto* combo = qobject_cast<CMOXComboBox*>(dialog.m_comboChangelist);
        QVERIFY(combo);
        dialog.show();
        dialog.m_checkRenameInChangelist->setChecked(true);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Return);
        // The popup state is polled for up to five seconds instead of being read once, as the list
        // may open a little after the key. It is closed again below, before the dialog goes away.
        QTRY_VERIFY_WITH_TIMEOUT(combo->IsPopupShown(), 5000);
        combo->hidePopup();
    }

    void savedLayout() {
        CMOXRenameDlg dialog(nullptr, nullptr, CZQString("Demo"), CZQString("Demo/src"), true);
        CMOXDialogConfiguration_Parts layout(&dialog);
        dialog.resize(520, 300);
        dialog.m_frameChangelist->SetExpanded(true);
        const QString open = ToQString(layout.BuildCurrentConfiguration());
        // The string ends with the changelist section's state, 1 for expanded and 0 for collapsed.
        // The size comes earlier and is not compared, since a window system may adjust it.
        QVERIFY2(open.startsWith(QStringLiteral("0|")) && open.endsWith(QStringLiteral("|1|")), qPrintable(open));
        dialog.m_frameChangelist->SetExpanded(false);
        QVERIFY(ToQString(layout.BuildCurrentConfiguration()).endsWith(QStringLiteral("|0|")));
        // The section is collapsed at this point, so finding it expanded afterwards can come only
        // from the restored string, which was taken while it was open.
        QVERIFY(layout.RestoreConfigurationFromRegistryString(CZQStringFromQString(open)));
        QVERIFY(dialog.m_frameChangelist->IsExpanded());
        // Another segment count restores nothing.
        QVERIFY(layout.RestoreConfigurationFromRegistryString(CZQString("0|400,200|0|1|")));
        QVERIFY(dialog.m_frameChangelist->IsExpanded());
        // An empty string gives false, whereas the string with another segment count above gave
        // true without restoring anything. A true result is therefore no proof that a layout was
        // applied.
        QVERIFY(!layout.RestoreConfigurationFromRegistryString(CZQString()));
    }
};

TMOX_QTEST_CLASS(CMOXRenameDlgTest)
#include "CMOXRenameDlg_test.moc"
