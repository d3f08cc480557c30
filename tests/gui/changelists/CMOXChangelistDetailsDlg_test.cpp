// The changelist details dialog through the devserver: opened from the pane
// on a pending and a committed changelist and stepped through every row of
// the tree with Previous and Next (refreshes held meanwhile); the attachments
// list of tracker items and external issues with View's enabling, and View
// Attachment on a defect showing the item view; the action texts, the summary
// of an attach comment, the form opened from another dialog, the saved layout
// and a picture.
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "gui/changelists/CMOXChangelistDetailsDlg.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/issues/CMOXExternalIssueViewDetailsDlg.h"
#include "gui/issues/CMOXViewZQDefectDlg.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "protocol/CMOXRequestChangelist.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "support/qt/ChangelistActions.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"

namespace {

using Session = tmoxqtest::OperationSession;
using Pane = CMOXChangelistsPane;
using Dialog = CMOXChangelistDetailsDlg;

constexpr int64_t kCreated = 1600000000;

std::vector<std::string> Seed() {
    return {"changelist Main Main ann pending 1600000000 Fix parser",
            "changelistaction add Main/new.txt local=/home/ann/work/new.txt comment=first",
            "changelistaction checkin Main/a.txt version=5 comment=tuned",
            "changelistaction remove Main/old repo",
            "changelist Main Main ann pending 1600000100 Docs",
            "changelist Main Main ann committed 1600001000 Shipped",
            "changelistaction add Main/new.txt local=/home/ann/work/new.txt version=1",
            "changelistaction checkin Main/b.txt version=2"};
}

QString WhenText(int64_t seconds) {
    CVRDateTime date;
    date.SetDateTimeFromSeconds(static_cast<long>(seconds));
    CZQString text;
    date.GetShortDateTimeLocal(text, false, false);
    return ToQString(text);
}

QTreeWidgetItem* Row(const Pane& pane, const QString& name) {
    CMOXTreeWidget* tree = pane.GetTreeWidget();
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == name) return tree->topLevelItem(i);
    return nullptr;
}

// What the dialog shows: "Changelist|File label File|Action label Action|
// Branch|User|Computer|Comments|P/p N/n" (capital when enabled), the
// attachment rows' texts when the list shows.
QString Shown(const Dialog& d) {
    QString text = d.m_peditChangelist->text() + "|" + d.m_labelFile->text() + " " + d.m_peditFile->text() + "|" +
                   d.m_labelAction->text() + " " + d.m_peditAction->text() + "|" + d.m_peditBranch->text() + "|" +
                   d.m_peditUser->text() + "|" + d.m_peditMachine->text() + "|" + d.m_peditComments->toPlainText() +
                   "|" + (d.m_buttonPrevious->isEnabled() ? "P" : "p") + (d.m_buttonNext->isEnabled() ? "N" : "n");
    if (!d.m_peditNewName->isHidden()) text += "|new " + d.m_peditNewName->text();
    return text;
}

QStringList AttachmentRows(const Dialog& d) {
    QStringList rows;
    for (int i = 0; i < d.m_pAttachmentsWidget->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = d.m_pAttachmentsWidget->topLevelItem(i);
        rows << row->text(0) + "|" + row->text(1) + "|" + row->text(2);
    }
    return rows;
}

bool Ready(Session& s) { return s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server); }

std::unique_ptr<Pane> FullPane(Session& s) {
    return std::make_unique<Pane>(&s.doc, "Main", true, nullptr, Pane::kNoChangelist);
}

// Opens Details on the pane, records the dialog's texts, presses the buttons
// (">" Next, "<" Previous) recording after each, then closes it.
QStringList Walk(Pane& pane, const QString& presses, const std::function<void(Dialog&)>& during = nullptr,
                 const std::function<void()>& open = nullptr) {
    QStringList seen;
    tmoxqtest::Driver driver({tmoxqtest::On<Dialog>([&](Dialog& d) {
        seen << Shown(d);
        for (const QChar press : presses) {
            (press == '>' ? d.m_buttonNext : d.m_buttonPrevious)->click();
            seen << Shown(d);
        }
        if (during) during(d);
        d.m_buttonClose->click();
    })});
    driver.Run([&]() { open ? open() : pane.slotactionCLDetails(); });
    return seen;
}

CMOXAttachAction* Attach(uint32_t kind, int32_t number, const char* comment) {
    auto* action = new CMOXAttachAction();
    action->m_itemKind = kind;
    action->m_itemNumber = number;
    action->m_itemRecordID = static_cast<uint32_t>(number);
    action->m_comment = comment;
    return action;
}

CMOXExternalIssueAttachment* External(const char* plugin, const char* id, const char* summary) {
    auto* attachment = new CMOXExternalIssueAttachment();
    attachment->m_pluginUUID = plugin;
    attachment->m_issueID = id;
    attachment->m_summary = summary;
    attachment->m_connectionName = "Jira Cloud";
    return attachment;
}

QString Term(CMOXClientDoc& doc, const char* code) {
    QString text = QString::fromLatin1(code);
    return doc.ReplaceRenamableFieldCodesInQString(text);
}

}  // namespace

class CMOXChangelistDetailsDlgTest : public QObject {
    Q_OBJECT

private slots:
    // A pending changelist from its row: its files, date, owner and computer;
    // Next through each action to the last row (Next off) and back to the
    // first (Previous off). A refresh asked for while it shows fetches
    // nothing.
    void pendingChangelistAndNavigation() {
        Session s(Seed());
        QVERIFY(Ready(s));
        std::unique_ptr<Pane> pane = FullPane(s);
        QTreeWidgetItem* fix = Row(*pane, "Fix parser");
        QVERIFY(fix);
        pane->GetTreeWidget()->clearSelection();
        fix->setSelected(true);
        const QString id = fix->text(Pane::kColumnID);
        const QString computer = ToQString(static_cast<const CMOXChangelist*>(Pane::ChangelistOfRow(fix))->m_computer);
        const size_t before = s.record.Count(CMOXRequestGetChangelists::kType);
        const QString head = "Fix parser (ID #" + id + ")|";
        const QString who = "|Main|ann|" + computer + "|";
        const QString files = "Files: /home/ann/work/new.txt, Main/a.txt, Main/old";
        const QString created = "Created: " + WhenText(kCreated);
        const QStringList seen = Walk(*pane, ">>><<<<>", [&](Dialog&) { pane->Refresh(); });
        const QString docsID = Row(*pane, "Docs")->text(Pane::kColumnID);
        const QString whole = head + files + "|" + created + who + "Created " + WhenText(kCreated);
        const QString add = head + "File: /home/ann/work/new.txt|Action: Add" + who + "first|";
        const QString checkin = head + "File: Main/a.txt|Action: Check In (Version: 5)" + who + "tuned|";
        // The tree: Docs, then Fix parser with its three actions (the last row).
        QCOMPARE(seen, (QStringList{whole + "|PN", add + "PN", checkin + "PN",
                                    head + "File: Main/old|Action: Remove" + who + "|Pn", checkin + "PN", add + "PN",
                                    whole + "|PN",
                                    "Docs (ID #" + docsID + ")|Files: |Created: " + WhenText(kCreated + 100) + who +
                                        "Created " + WhenText(kCreated + 100) + "|pN",
                                    whole + "|PN"}));
        QCOMPARE(s.record.Count(CMOXRequestGetChangelists::kType), before);

        // An action row selected alone opens on that action.
        pane->GetTreeWidget()->clearSelection();
        fix->child(1)->setSelected(true);
        QCOMPARE(Walk(*pane, "").value(0), checkin + "PN");
        // The Details button and activating a row open it too.
        QCOMPARE(Walk(*pane, "", nullptr, [&]() { pane->m_buttonDetails->click(); }).value(0), checkin + "PN");
        QCOMPARE(Walk(*pane, "", nullptr, [&]() { emit pane->GetTreeWidget()->itemActivated(fix->child(1), 0); })
                     .value(0),
                 checkin + "PN");
    }

    // A committed changelist: "Committed:", repository paths for its add,
    // the Comments text as the pane's comment column; Next past the last
    // row keeps the row shown with Next off.
    void committedChangelist() {
        Session s(Seed());
        QVERIFY(Ready(s));
        std::unique_ptr<Pane> pane = FullPane(s);
        const int at = pane->m_comboFilterChangelistsBy->findText("My Committed");
        pane->m_comboFilterChangelistsBy->setCurrentIndex(at);
        emit pane->m_comboFilterChangelistsBy->activated(at);
        QTreeWidgetItem* shipped = Row(*pane, "Shipped");
        QVERIFY(shipped);
        shipped->setSelected(true);
        const QStringList seen = Walk(*pane, ">>");
        QCOMPARE(seen.size(), 3);
        const QString head = "Shipped (ID #" + shipped->text(Pane::kColumnID) + ")|";
        QVERIFY2(seen[0].startsWith(head + "Files: Main/b.txt, Main/new.txt|Committed: " + WhenText(1600001000)),
                 qPrintable(seen[0]));
        QVERIFY2(seen[0].endsWith("|Committed " + WhenText(1600001000) + "|pN"), qPrintable(seen[0]));
        QVERIFY2(seen[1].startsWith(head + "File: Main/b.txt|Action: Check In (Version: 2)|"), qPrintable(seen[1]));
        QVERIFY2(seen[2].startsWith(head + "File: Main/new.txt|Action: Add (Version: 1)|"), qPrintable(seen[2]));
        QVERIFY(seen[2].endsWith("|Pn"));
        CMOXChangelistDetailsDlg dialog(&s.doc, pane.get(), 2);
        pane->ResetDetails(3, &dialog);  // past the last row: nothing shown, Next off
        QCOMPARE(dialog.m_peditChangelist->text(), QString());
        QVERIFY(!dialog.m_buttonNext->isEnabled());
    }

    // Tracker items by kind with the server's terms, "-" for number 0 sorting
    // as 0, the summary from the comment; external issues of plug-ins the
    // server lists (the unknown one left out); View by row.
    void attachmentsAndView() {
        Session s(Seed());
        QVERIFY(Ready(s));
        std::unique_ptr<Pane> pane = FullPane(s);
        CMOXChangelist changelist;
        changelist.m_name = "Linked";
        changelist.m_attachActions.AddAttachActionToList(
            Attach(CMOXAttachAction::kItemKindDefect, 12, "%DFUS_L% Summary: Crash on save;\n%DFUS_L% Notes: x;"));
        changelist.m_attachActions.AddAttachActionToList(
            Attach(CMOXAttachAction::kItemKindRequirement, 0, "Title: y;Requirement Summary: Fast start;"));
        changelist.m_attachActions.AddAttachActionToList(Attach(CMOXAttachAction::kItemKindTestCase, 3, "none"));
        changelist.m_attachActions.AddAttachActionToList(Attach(0x41424344u, 2, ""));
        changelist.m_externalAttachments.Append(External(tmoxqtest::kDevPluginUUID, "J-1", "Login fails"));
        changelist.m_externalAttachments.Append(External("gone-plugin", "X-9", "Elsewhere"));
        Dialog dialog(&s.doc, pane.get(), 1);
        dialog.PopulateChangelistToDialog(&changelist, CMOXChangelistDetailsDlg::BuildDisplayText(changelist), false);
        const QString issue = Term(s.doc, "%DFUS_L%");
        QStringList rows = AttachmentRows(dialog);
        rows.sort();
        QCOMPARE(rows, (QStringList{issue + "|12|Crash on save", issue + "|2|", "Jira|J-1|Login fails",
                                    Term(s.doc, "%RQUS_L%") + "|-|Fast start", Term(s.doc, "%TCUS_L%") + "|3|"}));
        QVERIFY(issue != "%DFUS_L%");
        QVERIFY(dialog.m_peditFile->text().isEmpty());
        QVERIFY(!dialog.m_pAttachmentsWidget->isHidden());

        // View: an issue yes, a requirement by the tracker's rights (none
        // without a tracker session), an external issue whose plug-in is the
        // active one in other letters yes; none selected, no.
        const auto viewFor = [&](int row) {
            dialog.m_pAttachmentsWidget->clearSelection();
            if (row >= 0) dialog.m_pAttachmentsWidget->topLevelItem(row)->setSelected(true);
            return dialog.m_buttonViewAttachment->isEnabled();
        };
        const auto rowOf = [&](const QString& number) {
            for (int i = 0; i < dialog.m_pAttachmentsWidget->topLevelItemCount(); ++i)
                if (dialog.m_pAttachmentsWidget->topLevelItem(i)->text(Dialog::kColumnNumber) == number) return i;
            return -1;
        };
        s.doc.ClientCache()->GetServerOptions(nullptr)->m_activeExternalIssuePluginUUID = "9D1E0C55-JIRA";
        QCOMPARE(viewFor(rowOf("12")), true);
        QCOMPARE(viewFor(rowOf("-")), false);
        QCOMPARE(viewFor(rowOf("J-1")), true);
        QCOMPARE(viewFor(-1), false);

        // Without the plug-in list only the tracker rows show.
        Session failing(Seed(), false, {"--fault", "error-type=1781"});
        QVERIFY(Ready(failing));
        std::unique_ptr<Pane> other = FullPane(failing);
        Dialog second(&failing.doc, other.get(), 1);
        second.PopulateChangelistToDialog(&changelist, CZQString("Linked"), false);
        // Numbers sort as numbers, "-" as 0.
        second.m_pAttachmentsWidget->Sort(Dialog::kColumnNumber, Qt::AscendingOrder, -1, Qt::AscendingOrder);
        QStringList numbers;
        for (int i = 0; i < second.m_pAttachmentsWidget->topLevelItemCount(); ++i)
            numbers << second.m_pAttachmentsWidget->topLevelItem(i)->text(Dialog::kColumnNumber);
        QCOMPARE(numbers, (QStringList{"-", "2", "3", "12"}));
        QCOMPARE(CMOXChangelistsPane::GetDefectDisplayFromAttachActionList(&changelist.m_attachActions),
                 CZQString("12 ,0 ,3 ,2"));
        QCOMPARE(CMOXChangelistsPane::GetDefectDisplayFromAttachActionList(nullptr), CZQString());
    }

    // View Attachment on a defect, where the tracker's library is not in use,
    // opens the item view with the devserver's form package and item data.
    void viewAttachmentShowsTheItem() {
        Session s(Seed());
        QVERIFY(Ready(s));
        std::unique_ptr<Pane> pane = FullPane(s);
        CMOXChangelist changelist;
        changelist.m_name = "Linked";
        CMOXAttachAction* action = Attach(CMOXAttachAction::kItemKindDefect, 1, "%DFUS_L% Summary: Crash on save;");
        action->m_itemRecordID = 101;
        action->m_trackerDatabase.SetConnectionName(CZQString("Main Tracker"));
        changelist.m_attachActions.AddAttachActionToList(action);
        Dialog dialog(&s.doc, pane.get(), 1);
        dialog.PopulateChangelistToDialog(&changelist, Dialog::BuildDisplayText(changelist), false);
        dialog.m_pAttachmentsWidget->setCurrentItem(dialog.m_pAttachmentsWidget->topLevelItem(0));
        QString title, summary;
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXViewZQDefectDlg>([&](CMOXViewZQDefectDlg& view) {
            title = view.windowTitle();
            summary = view.findChild<QLineEdit*>(QStringLiteral("mSummaryEdit"))->text();
            view.m_buttonOK->click();
        })});
        const QStringList boxes = driver.Run([&] { dialog.m_buttonViewAttachment->click(); });
        QCOMPARE(boxes, QStringList());
        QCOMPARE(title, QStringLiteral("View Defect #1: Crash on save"));
        QCOMPARE(summary, QStringLiteral("Crash on save"));
    }

    // An external issue's View is enabled for the active plug-in compared
    // ignoring case, and opens the issue only for the id in the same letters.
    void viewExternalIssueOfTheActivePlugin_data() {
        QTest::addColumn<QString>("active");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("opened");
        QTest::newRow("same letters") << QString(tmoxqtest::kDevPluginUUID) << true << 1;
        QTest::newRow("other letters") << QString(tmoxqtest::kDevPluginUUID).toUpper() << true << 0;
        QTest::newRow("another plug-in") << "9d1e0c55-jirb" << false << 0;
    }
    void viewExternalIssueOfTheActivePlugin() {
        QFETCH(QString, active);
        QFETCH(bool, enabled);
        QFETCH(int, opened);
        Session s(Seed());
        QVERIFY(Ready(s));
        std::unique_ptr<Pane> pane = FullPane(s);
        CMOXChangelist changelist;
        changelist.m_name = "Linked";
        changelist.m_externalAttachments.Append(External(tmoxqtest::kDevPluginUUID, "J-1", "Login fails"));
        Dialog dialog(&s.doc, pane.get(), 1);
        dialog.PopulateChangelistToDialog(&changelist, Dialog::BuildDisplayText(changelist), false);
        QCOMPARE(dialog.m_pAttachmentsWidget->topLevelItemCount(), 1);
        s.doc.ClientCache()->GetServerOptions(nullptr)->m_activeExternalIssuePluginUUID = CZQStringFromQString(active);
        QTreeWidgetItem* row = dialog.m_pAttachmentsWidget->topLevelItem(0);
        dialog.m_pAttachmentsWidget->setCurrentItem(row);
        row->setSelected(true);
        QCOMPARE(dialog.m_buttonViewAttachment->isEnabled(), enabled);
        int shown = 0;
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXExternalIssueViewDetailsDlg>([&](CMOXExternalIssueViewDetailsDlg& d) {
            ++shown;
            d.reject();
        })});
        driver.Run([&] {
            if (dialog.m_buttonViewAttachment->isEnabled()) dialog.m_buttonViewAttachment->click();
        });
        QCOMPARE(shown, opened);
    }

    // The summary: the value of the first entry whose key ends with
    // "Summary", cut at its ";".
    void summaryFromComment_data() {
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("summary");
        QTest::newRow("first entry") << "%DFUS_L% Summary: Crash;\n%DFUS_L% Description: long;" << "Crash";
        QTest::newRow("later entry") << "Title: a;Summary: b;" << "b";
        QTest::newRow("last without ;") << "Title: a;%DFUS_L% Summary: lost" << "";
        QTest::newRow("no ;") << "Summary: x" << "";
        QTest::newRow("entry without separator passed over") << "Summary;Summary: y;" << "y";
        QTest::newRow("key in other letters") << "SUMMARY: z;" << "";
        QTest::newRow("empty") << "" << "";
    }
    void summaryFromComment() {
        QFETCH(QString, comment);
        QFETCH(QString, summary);
        QCOMPARE(ToQString(Dialog::GetSummaryFromComment(CZQStringFromQString(comment))), summary);
    }

    // The Action field by kind; a rename shows its new name.
    void actionTexts() {
        auto add = std::unique_ptr<CMOXChangelistAddEvent>(tmoxqtest::ChangelistAction<CMOXChangelistAddEvent>("a"));
        QCOMPARE(ToQString(Dialog::GetActionText(*add)), QString("Add"));
        add->m_version = "4";
        QCOMPARE(ToQString(Dialog::GetActionText(*add)), QString("Add (Version: 4)"));
        auto checkin =
            std::unique_ptr<CMOXChangelistCheckInEvent>(tmoxqtest::ChangelistAction<CMOXChangelistCheckInEvent>("a"));
        QCOMPARE(ToQString(Dialog::GetActionText(*checkin)), QString("Check In"));
        const std::pair<CMOXChangelistEvent*, const char*> kinds[] = {
            {new CMOXChangelistRemoveEvent(), "Remove"},
            {new CMOXChangelistCreateRepositoryEvent(), "Create Repository"},
            {new CMOXChangelistMoveEvent(), "Move"},
            {new CMOXChangelistCopyFileEvent(), "Unknown Action"}};
        for (const auto& kind : kinds) {
            std::unique_ptr<CMOXChangelistEvent> event(kind.first);
            QCOMPARE(ToQString(Dialog::GetActionText(*event)), QString(kind.second));
        }

        // From another dialog: no navigation; a changelist shows nothing.
        QDialog parent;
        Dialog dialog(nullptr, &parent);
        QVERIFY(dialog.m_buttonPrevious->isHidden() && dialog.m_buttonNext->isHidden());
        CMOXChangelist changelist;
        changelist.m_name = "Elsewhere";
        dialog.PopulateChangelistToDialog(&changelist, CZQString("Elsewhere (ID #1)"), true);
        QVERIFY(dialog.m_peditChangelist->text().isEmpty());
        auto* rename = new CMOXChangelistRenameEvent();
        rename->m_branch = "Main";
        rename->m_repository = "Main";
        rename->m_name = "old.txt";
        rename->m_text = "new.txt";
        changelist.AddEventToList(rename);
        dialog.PopulateEventToDialog(&changelist, rename, CZQString("Elsewhere (ID #1)"), true);
        QCOMPARE(Shown(dialog), QString("Elsewhere (ID #1)|File: Main/old.txt|Action: Rename|Main||||pn|new new.txt"));
        QVERIFY(dialog.m_pAttachmentsWidget->isHidden());
        QCOMPARE(dialog.m_peditComments->isReadOnly(), true);
        QCOMPARE(dialog.m_peditFile->focusPolicy(), Qt::ClickFocus);
    }

    // The saved layout: "0|W,H|" and the attachment columns; restored from
    // exactly two segments.
    void savedLayout() {
        QDialog parent;
        Dialog dialog(nullptr, &parent);
        dialog.resize(600, 500);
        CMOXDialogConfiguration_Parts layout(&dialog);
        const QString text = ToQString(layout.BuildCurrentConfiguration());
        QVERIFY2(text.startsWith("0|600,500|0,") && text.endsWith("|"), qPrintable(text));
        QVERIFY(layout.RestoreConfigurationFromRegistryString(CZQString("0|640,520|0,50;1,60;2,70;Sort1,1;|")));
        QCOMPARE(dialog.size(), QSize(640, 520));
        QCOMPARE(dialog.m_pAttachmentsWidget->columnWidth(0), 50);
        QVERIFY(layout.RestoreConfigurationFromRegistryString(CZQString("0|700,700|")));  // one segment: nothing
        QCOMPARE(dialog.size(), QSize(640, 520));
        QVERIFY(!layout.RestoreConfigurationFromRegistryString(CZQString()));
    }

    // A picture of a changelist with attachments when TMOX_SCREENSHOT_DIR is set.
    void picture() {
        const QByteArray folder = qgetenv("TMOX_SCREENSHOT_DIR");
        if (folder.isEmpty()) QSKIP("TMOX_SCREENSHOT_DIR not set");
        Session s(Seed());
        QVERIFY(Ready(s));
        std::unique_ptr<Pane> pane = FullPane(s);
        QTreeWidgetItem* fix = Row(*pane, "Fix parser");
        auto* changelist = Pane::ChangelistOfRow(fix);
        changelist->m_attachActions.AddAttachActionToList(
            Attach(CMOXAttachAction::kItemKindDefect, 12, "%DFUS_L% Summary: Crash on save;"));
        changelist->m_externalAttachments.Append(External(tmoxqtest::kDevPluginUUID, "J-1", "Login fails"));
        Dialog dialog(&s.doc, pane.get(), 1);  // after Docs
        dialog.PopulateChangelistToDialog(changelist, Dialog::BuildDisplayText(*changelist), false);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.grab().save(QDir(QString::fromLocal8Bit(folder)).filePath("CMOXChangelistDetailsDlg.png")));
    }
};

TMOX_QTEST_CLASS(CMOXChangelistDetailsDlgTest)
#include "CMOXChangelistDetailsDlg_test.moc"
