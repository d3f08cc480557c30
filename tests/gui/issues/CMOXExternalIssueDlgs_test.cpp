// The external issue fix and details dialogs through the devserver: the
// fields of all seven types fetched for a fix, the server's refusal keeping
// the dialog open and its acceptance closing it, kept answers restored, a
// failed fetch showing no dialog, the size-only layout; the details of an
// issue (plain and HTML descriptions, every control read-only) and a reply
// without the issue; and both reached from the attach dialog (Fix and View
// of a gathered external issue) and from the item browser's View.
#include <QtTest>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <memory>
#include <string>
#include <vector>

#include "foundation/containers/CZQStringList.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CMOXDialogConfigurationManager.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/issues/CMOXAttachToBrindelDlg.h"
#include "gui/issues/CMOXBrindelBrowser.h"
#include "gui/issues/CMOXExternalIssueCustomFieldWidget.h"
#include "gui/issues/CMOXExternalIssueFixDlg.h"
#include "gui/issues/CMOXExternalIssueViewDetailsDlg.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXExternalIssueItem.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXFixDefectActionList.h"
#include "records/CMOXOptions.h"
#include "support/DevServer.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

using FixDlg = CMOXExternalIssueFixDlg;
using DetailsDlg = CMOXExternalIssueViewDetailsDlg;

// A fix field of each type; Ticket is required.
std::vector<std::string> Fields() {
    // The order matters: dialog controls are counted from 1 in the order of the externalfield
    // lines, so Resolution is control 1 and Ticket control 3. Words are split at spaces, which is
    // why the space inside a value is written \x20. Ticket is seeded as "=tid", an empty text with
    // the second text "tid", so a fix has no answer for it until one is typed.
    return {"mainline Main", "file Main/A/a.txt text 1 1000 one\\n",
            "externalfield 0 optional Resolution res Fixed=1 *Won't\\x20fix=2",
            "externalfield 1 optional Platforms os *Linux=L Mac=M",
            "externalfield 2 required Ticket tk =tid",
            "externalfield 3 optional Steps st",
            "externalfield 4 optional Due due 2024-05-01=d",
            "externalfield 5 optional When wh 2024-05-01T12:00:00=w",
            "externalfield 6 optional Body bd <b>done</b>=h"};
}

// A logged-in client on its own dev server, made anew by each test that needs one. The document is
// declared after the server and so is destroyed before it. A constructor cannot fail a test, so
// tests check ok before anything else.
struct Session {
    tmoxtest::DevServer server;
    CMOXClientDoc doc;
    bool ok = false;
    explicit Session(const std::vector<std::string>& lines = Fields()) {
        std::vector<std::string> args = {"--user", "ann:pw"};
        // Each seed line becomes its own pair of arguments, "--line" and the text, so spaces
        // inside a line need no quoting.
        for (const std::string& line : lines) args.insert(args.end(), {"--line", line});
        // Login is tried only if the server started; either failure leaves ok false.
        ok = server.Start(args) && tmoxqtest::LogInToDevServer(doc, server);
        if (!ok) return;
        // The options are fetched after login, and the plug-in is set on the object the client
        // cache hands out.
        const std::shared_ptr<CMOXOptions> options = doc.ClientCache()->GetServerOptions(nullptr);
        options->m_activeExternalIssuePluginUUID = tmoxqtest::kDevPluginUUID;
    }
};

void Fill(CZQStringList& list, std::initializer_list<const char*> ids) {
    for (const char* id : ids) list.AddStringToList(id);
}

// Holds only while Ticket stays third in Fields(). Any control there other than a line edit makes
// the cast null, and callers use the result unchecked.
QLineEdit* TicketOf(FixDlg& dialog) { return qobject_cast<QLineEdit*>(dialog.m_CustomFieldsWidget->ControlAt(3)); }

QString FirstValueOf(const CMOXExternalIssueCustomFieldList& list, const char* name) {
    const CMOXExternalIssueCustomField* field = list.LinearSearchByValue(CZQString(name));
    const CMOXExternalIssueCustomFieldValue* value = field ? field->m_values.FetchCustomFieldValueAt(1) : nullptr;
    return value ? ToQString(value->m_text) : QStringLiteral("<none>");
}

// Returns a new object for the caller to hand on to a file list. Path and name together must match
// a seeded file, as "Main/A" and "a.txt" do for Main/A/a.txt.
CMOXFileListObj* File(const char* repository, const char* name) {
    auto* file = new CMOXFileListObj();
    file->m_repositoryPath = repository;
    file->m_name = name;
    file->m_version = "1";
    return file;
}

// The browser on the external connection, with these issues chosen.
tmoxqtest::Step PickIssues(const QStringList& ids) {
    // The ids are captured by value because the step runs later, when the argument of PickIssues
    // may be gone.
    return tmoxqtest::On<CMOXBrindelBrowser>([ids](CMOXBrindelBrowser& browser) {
        // The connection is chosen before the rows are read, so that the loop goes over the issues
        // of this connection.
        browser.m_comboConnection->setCurrentIndex(browser.m_comboConnection->findText(QStringLiteral("Jira Cloud")));
        QTreeWidget* tree = browser.m_treewidgetExternalIssues;
        // Each row is set one way or the other, so a selection the browser already had is dropped:
        // with {"J-1"}, the J-1 row is selected and all the others are cleared.
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            tree->topLevelItem(i)->setSelected(ids.contains(tree->topLevelItem(i)->text(0)));
        browser.accept();

        // If accept() leaves the browser open, this ends its modal loop, so the test goes on to
        // its checks instead of waiting.
        if (browser.isVisible()) browser.reject();
    });
}

}  // namespace

// Qt Test runs each private slot as a test. The class has no data members, so no test depends on
// what another left behind.
class CMOXExternalIssueDlgsTest : public QObject {
    Q_OBJECT

private slots:
    // The seeded fields show; OK with the required Ticket empty is refused
    // by the server and the dialog stays; filled in, OK closes it and the
    // answers come back as shown.
    void fixRefusedThenAccepted() {
        Session s;
        QVERIFY(s.ok);
        CZQStringList ids;
        Fill(ids, {"J-1"});
        FixDlg dialog(CZQString("Jira Cloud"), &ids, &s.doc, nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Fix"));
        QStringList kinds;
        bool stayed = false;
        // -1 is neither Rejected (0) nor Accepted (1), so a result that was never set cannot pass.
        int result = -1;
        // The step runs inside exec(), while the dialog is up. It only records what it sees in the
        // captured locals; the checks follow once the dialog has closed.
        tmoxqtest::Driver driver({tmoxqtest::On<FixDlg>([&](FixDlg& d) {
            for (uint32_t i = 1; i <= 7; ++i)
                kinds << QString::fromUtf8(d.m_CustomFieldsWidget->ControlAt(i)->metaObject()->className());
            d.m_buttonOK->click();
            // Must be read between the two clicks: after the second one the dialog is expected to
            // be hidden, and the refusal could no longer be told from a close.
            stayed = d.isVisible();
            TicketOf(d)->setText(QStringLiteral("T-7"));
            d.m_buttonOK->click();
            // Reached only if the second OK was refused too; the result is then 0 and the check
            // below fails without a hang.
            if (d.isVisible()) d.reject();
        })});
        const QStringList boxes = driver.Run([&] { result = dialog.exec(); });
        QCOMPARE(kinds, (QStringList{"QComboBox", "QGroupBox", "QLineEdit", "QTextEdit", "CVRQCalendarCtrl",
                                     "CVRQDateTimeEdit", "QTextBrowser"}));
        // Exactly one box, so the second OK raised none.
        QCOMPARE(boxes, QStringList{"Error: Ticket is required for a fix."});
        QVERIFY(stayed);
        QCOMPARE(result, 1);
        // The caller owns the returned list. It is read after exec() has returned, so the controls
        // must still hold their answers in the closed dialog.
        std::unique_ptr<CMOXExternalIssueCustomFieldList> answers(dialog.getCustomFieldsFromDialog());
        QCOMPARE(answers->GetCount(), 7u);
        QCOMPARE(FirstValueOf(*answers, "Ticket"), QStringLiteral("T-7"));
        // Only the text was typed; the seeded second text has to come through beside it.
        QCOMPARE(ToQString(answers->LinearSearchByValue(CZQString("Ticket"))->m_values.FetchCustomFieldValueAt(1)->m_secondText),
                 QStringLiteral("tid"));
        QCOMPARE(FirstValueOf(*answers, "Due"), QStringLiteral("2024-05-01"));
    }

    // Kept answers go into the fields after loading; the server's workflow
    // refusal (an issue that cannot be fixed) is told the same way.
    void keptAnswersAndWorkflowRefusal() {
        Session s;
        QVERIFY(s.ok);
        CMOXExternalIssueCustomFieldList kept;
        auto* ticket = new CMOXExternalIssueCustomField();
        ticket->m_name = "Ticket";
        // Name and second text are those of the seeded Ticket field, so the kept answer has a
        // field to go to.
        ticket->m_secondText = "tk";
        auto* value = new CMOXExternalIssueCustomFieldValue();
        value->m_text = "T-5";
        value->m_secondText = "tid";
        ticket->m_values.AddCustomFieldValueToList(value);
        kept.AddCustomFieldToList(ticket);
        CZQStringList ids;
        // J-2 is the issue the refusal names; one such issue is enough to refuse the fix for both.
        Fill(ids, {"J-1", "J-2"});
        FixDlg dialog(CZQString("Jira Cloud"), &ids, &s.doc, nullptr);
        dialog.RestoreCustomFieldValues(&kept);
        // A null list must change nothing: the T-5 given just before still has to show.
        dialog.RestoreCustomFieldValues(nullptr);
        QString shown;
        int result = -1;
        tmoxqtest::Driver driver({tmoxqtest::On<FixDlg>([&](FixDlg& d) {
            // With T-5 in place the required Ticket is answered, so OK gets as far as the workflow
            // refusal.
            shown = TicketOf(d)->text();
            d.m_buttonOK->click();
            if (d.isVisible()) d.m_buttonCancel->click();
        })});
        const QStringList boxes = driver.Run([&] { result = dialog.exec(); });
        QCOMPARE(shown, QStringLiteral("T-5"));
        QCOMPARE(boxes, QStringList{"Error: J-2 cannot be fixed in its workflow."});
        QCOMPARE(result, 0);
    }

    // A refused field request: "Error: " with the server's text, and no
    // dialog shows.
    void failedFetchShowsNoDialog() {
        Session s;
        QVERIFY(s.ok);
        CZQStringList ids;
        Fill(ids, {"J-1"});
        // The constructor runs outside the driver, so the expected box has to come from exec(),
        // not from here.
        FixDlg dialog(CZQString("Nowhere"), &ids, &s.doc, nullptr);
        bool shown = false;
        int result = -1;
        tmoxqtest::Driver driver({tmoxqtest::On<FixDlg>([&](FixDlg& d) {
            // Runs only if the dialog does show; it then closes it, so the test fails on the flag
            // and does not hang.
            shown = true;
            d.reject();
        })});
        const QStringList boxes = driver.Run([&] { result = dialog.exec(); });
        QCOMPARE(boxes, QStringList{"Error: Unknown external issue connection."});
        QVERIFY(!shown);
        QCOMPARE(result, 0);
    }

    // Both dialogs keep their size only: "0|W,H|".
    void sizeOnlyLayouts() {
        // Both dialogs must be constructible without a document, so this test needs no server.
        FixDlg fix(CZQString("Jira Cloud"), nullptr, nullptr, nullptr);
        DetailsDlg details(nullptr, nullptr);
        for (CMOXDialog* dialog : std::initializer_list<CMOXDialog*>{&fix, &details}) {
            std::unique_ptr<CMOXDialogConfiguration> layout(
                CMOXDialogConfigurationManager::BuildConfigurationObjForDialog(dialog));
            QVERIFY(layout);
            const QSize before = dialog->size();
            // Three strings that must be ignored whole: a leading 1 in place of 0, a part too
            // many, and no size at all. They come before the good string, while the dialog still
            // has the size it was built with.
            for (const char* text : {"1|500,400|", "0|500,400|9,9|", "0|"}) {
                layout->RestoreConfigurationFromRegistryString(CZQString(text));
                QVERIFY2(dialog->size() == before, text);
            }
            layout->RestoreConfigurationFromRegistryString(CZQString("0|500,400|"));
            QCOMPARE(dialog->size(), QSize(500, 400));
            QCOMPARE(ToQString(layout->BuildCurrentConfiguration()), QStringLiteral("0|500,400|"));
        }
    }

    // The issue's five fields and its custom fields, all read-only; an HTML
    // description shows formatted, a plain one as it is; a reply without the
    // issue is an error and fills nothing.
    void detailsOfAnIssue() {
        std::vector<std::string> lines = Fields();
        // The summary is the rest of the line, so "Login fails" keeps its space.
        lines.push_back("externalissue J-1 Bug Open attach mine Login fails");
        lines.push_back("externalissue J-3 Task Closed attach mine Styled");
        lines.push_back("externaldescription J-3 <html><body><p><b>Bold</b>\\x20words</p></body></html>");
        // The lines go to the server when it starts, so the list must be complete here.
        Session s(lines);
        QVERIFY(s.ok);
        DetailsDlg plain(&s.doc, nullptr);
        QCOMPARE(plain.windowTitle(), QStringLiteral("View Details"));
        // With no steps the driver only collects boxes; an empty list means the details loaded
        // without an error. The dialog is filled without being shown.
        tmoxqtest::Driver quiet({});
        QCOMPARE(quiet.Run([&] { plain.LoadIssueDetails(CZQString("J-1"), CZQString("Jira Cloud")); }), QStringList());
        QCOMPARE(plain.m_IdLineEdit->text(), QStringLiteral("J-1"));
        QCOMPARE(plain.m_TypeLineEdit->text(), QStringLiteral("Bug"));
        QCOMPARE(plain.m_SummaryLineEdit->text(), QStringLiteral("Login fails"));
        QCOMPARE(plain.m_StatusLineEdit->text(), QStringLiteral("Open"));
        QCOMPARE(plain.m_DescriptionTextEdit->toPlainText(), QStringLiteral("Users cannot log in after the upgrade."));
        for (QLineEdit* edit : {plain.m_IdLineEdit, plain.m_TypeLineEdit, plain.m_SummaryLineEdit, plain.m_StatusLineEdit})
            QVERIFY(edit->isReadOnly());
        QVERIFY(plain.m_DescriptionTextEdit->isReadOnly());
        QVERIFY(plain.m_CustomFieldsWidget->IsReadOnly());
        // Read-only takes two forms: the line edit stays enabled but refuses typing, while the
        // combo box of control 1 is disabled.
        QVERIFY(qobject_cast<QLineEdit*>(plain.m_CustomFieldsWidget->ControlAt(3))->isReadOnly());
        QVERIFY(!plain.m_CustomFieldsWidget->ControlAt(1)->isEnabled());

        DetailsDlg styled(&s.doc, nullptr);
        styled.LoadIssueDetails(CZQString("J-3"), CZQString("Jira Cloud"));
        // Markup taken as plain text would show its tags here; the font-weight in the HTML shows
        // that the bold was kept as formatting.
        QCOMPARE(styled.m_DescriptionTextEdit->toPlainText(), QStringLiteral("Bold words"));
        QVERIFY(styled.m_DescriptionTextEdit->toHtml().contains(QStringLiteral("font-weight")));

        // A fresh dialog, so empty fields cannot be confused with the ones loaded above.
        DetailsDlg missing(&s.doc, nullptr);
        tmoxqtest::Driver driver({});
        const QStringList boxes =
            driver.Run([&] { missing.LoadIssueDetails(CZQString("J-404"), CZQString("Jira Cloud")); });
        QCOMPARE(boxes, QStringList{"Error:"});
        QVERIFY(missing.m_IdLineEdit->text().isEmpty());
        QVERIFY(!missing.m_CustomFieldsWidget->Fields());
    }

    // From the attach dialog: Fix on the gathered external issue opens the
    // fix dialog (refused, then accepted), the attachment carries the
    // answers; the same issue's Fix again shows them; View opens its details.
    void fromTheAttachDialog() {
        Session s;
        QVERIFY(s.ok);
        CMOXFileList files;
        files.AddMOXFileListObjToList(File("Main/A", "a.txt"), false, false);
        CMOXAttachActionList attaches;
        CMOXFixDefectActionList fixes;
        // The lists live outside the driven lambda because the dialog is destroyed inside it, and
        // the attachment is read from here afterwards.
        CMOXExternalIssueAttachmentList external;
        QString fixText, again, detailsId;
        QStringList boxes;
        int result = -1;
        // Looks for the group whose first child names the connection in column 1, and selects that
        // child alone. The child count is tested first, since child(0) of an empty group is null.
        const auto selectIssue = [](CMOXAttachToBrindelDlg& d) {
            QTreeWidget* tree = d.m_treewidgetPendingAttachments;
            tree->clearSelection();
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                if (tree->topLevelItem(i)->childCount() > 0 &&
                    tree->topLevelItem(i)->child(0)->text(1) == QStringLiteral("Jira Cloud"))
                    tree->topLevelItem(i)->child(0)->setSelected(true);
        };
        // Steps stand in the order their dialogs come up. The slots called in the attach step open
        // further dialogs, so the later steps run nested inside it; the first FixDlg step serves
        // the first Fix, the second the next.
        tmoxqtest::Driver driver(
            {PickIssues({"J-1"}), tmoxqtest::On<CMOXAttachToBrindelDlg>([&](CMOXAttachToBrindelDlg& d) {
                 selectIssue(d);
                 // The text is taken only from an enabled button, so one comparison checks both
                 // the label and the state.
                 fixText = d.m_buttonEnterEvent->isEnabled() ? d.m_buttonEnterEvent->text() : QString();
                 d.slotEnterEventData();
                 // Selected anew before each slot, so none depends on what the previous one did to
                 // the tree.
                 selectIssue(d);
                 d.slotEnterEventData();
                 selectIssue(d);
                 d.slotViewPendingAttachment();
                 d.accept();
             }),
             tmoxqtest::On<FixDlg>([&](FixDlg& d) {
                 d.m_buttonOK->click();
                 TicketOf(d)->setText(QStringLiteral("T-8"));
                 d.m_buttonOK->click();
             }),
             tmoxqtest::On<FixDlg>([&](FixDlg& d) {
                 again = TicketOf(d)->text();
                 // Cancelling the second fix must not undo the first: the attachment is still
                 // checked for T-8 below.
                 d.reject();
             }),
             tmoxqtest::On<DetailsDlg>([&](DetailsDlg& d) {
                 detailsId = d.m_IdLineEdit->text();
                 d.m_buttonClose->click();
             })});
        boxes = driver.Run([&] {
            CMOXAttachToBrindelDlg dialog(&s.doc, nullptr, "Main", &files, attaches, fixes, external);
            result = dialog.exec();
        });
        QCOMPARE(fixText, QStringLiteral("Fix"));
        QCOMPARE(boxes, QStringList{"Error: Ticket is required for a fix."});
        QCOMPARE(again, QStringLiteral("T-8"));
        QCOMPARE(detailsId, QStringLiteral("J-1"));
        QCOMPARE(result, 1);
        const CMOXExternalIssueAttachment* attachment =
            external.FindIssueAttachment(CZQString("Jira Cloud"), CZQString("J-1"));
        QVERIFY(attachment);
        QCOMPARE(int(attachment->m_fixed), 1);
        QCOMPARE(FirstValueOf(attachment->m_fixValues, "Ticket"), QStringLiteral("T-8"));
    }

    // The item browser's View opens the selected issue's details.
    void fromTheItemBrowser() {
        Session s;
        QVERIFY(s.ok);
        CMOXExpandedZQRecordWithConfigList records;
        CMOXExternalIssueItemList issues;
        CMOXBrindelBrowser browser(&s.doc, nullptr, records, issues, CMOXBrindelBrowser::eModeAttach);
        // Both flags start at the opposite of what is expected, so a step that never ran fails the
        // checks.
        bool visible = false, enabledForNone = true;
        QString summary;
        tmoxqtest::Driver driver(
            {tmoxqtest::On<CMOXBrindelBrowser>([&](CMOXBrindelBrowser& b) {
                 b.m_comboConnection->setCurrentIndex(b.m_comboConnection->findText(QStringLiteral("Jira Cloud")));
                 b.m_treewidgetExternalIssues->clearSelection();
                 enabledForNone = b.m_buttonViewDetails->isEnabled();
                 // Has to be read while the browser is up, since a child of a hidden dialog is
                 // never visible.
                 visible = b.m_buttonViewDetails->isVisible();
                 b.m_treewidgetExternalIssues->topLevelItem(0)->setSelected(true);
                 // A click on a disabled button does nothing, so reaching the details also proves
                 // that selecting a row enabled it.
                 b.m_buttonViewDetails->click();
                 b.reject();
             }),
             tmoxqtest::On<DetailsDlg>([&](DetailsDlg& d) {
                 summary = d.m_SummaryLineEdit->text();
                 d.close();
             })});
        driver.Run([&] { browser.exec(); });
        QVERIFY(visible);
        QVERIFY(!enabledForNone);
        QCOMPARE(summary, QStringLiteral("Login fails"));
    }
};

TMOX_QTEST_CLASS(CMOXExternalIssueDlgsTest)
#include "CMOXExternalIssueDlgs_test.moc"
