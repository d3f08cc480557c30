// Fixes entered from Attach to Pelcor ALM (actionAttachToDefect) on the
// source view's file, through the devserver: the fix event dialog on a
// chosen defect (its values and custom field sent with the attachment), and
// the external tracker's fix dialog on a chosen issue (refused by the
// server, then accepted; the answers sent with the external attachment),
// with the issue's details from View. TMOX_SCREENSHOT_DIR set keeps the
// dialogs' pictures there.
#include <QtTest>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <functional>
#include <memory>

#include "foundation/records/CVREvent.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/issues/CMOXAttachToBrindelDlg.h"
#include "gui/issues/CMOXBrindelBrowser.h"
#include "gui/issues/CMOXExternalIssueCustomFieldWidget.h"
#include "gui/issues/CMOXExternalIssueFixDlg.h"
#include "gui/issues/CMOXExternalIssueViewDetailsDlg.h"
#include "gui/issues/CMOXFixEventDlg.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "protocol/CMOXRequestAttachToBrindelWithEvents.h"
#include "protocol/CMOXRequestExternalIssues.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXFixDefectActionList.h"
#include "records/CMOXOptions.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/TestSupport.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

// A devserver, a window logged in to it and a source view on Demo, built in one go. Check ok
// first: a failed start leaves window and view null, and a failed login leaves view null. Members
// are destroyed in reverse order of declaration, so the window goes before the server it talks to,
// and the record goes last.
struct Session {
    tmoxtest::RequestRecord record;
    tmoxtest::DevServer server;
    std::unique_ptr<CMOXDocWindow> window;
    CMOXSourceView* view = nullptr;
    bool ok = false;
    // Each entry of lines reaches the server as its own --line argument. The flag picks the
    // integration: true turns on the defect tracker, false turns it off and names the devserver's
    // external issue plugin instead.
    Session(const std::vector<std::string>& lines, bool brindel) {
        std::vector<std::string> args = record.ServerArgs();
        args.insert(args.end(), {"--line", "file Demo/a.txt text 1 0 alpha"});
        for (const std::string& line : lines) args.insert(args.end(), {"--line", line});
        // A constructor has no result to hand back, so a failure only leaves ok false, and the
        // test's QVERIFY(s.ok) stops there.
        if (!mainwintest::StartServer(server, args)) return;
        mainwintest::SaveServer(server.port(), "demo", "demo");
        window.reset(new CMOXDocWindow);
        view = mainwintest::LogInWithSourceViewAt(*window, "Demo");
        ok = view != nullptr;
        if (!ok) return;
        // Set after login, straight in the options object that the window's client cache hands
        // out; no request to the server is involved.
        const std::shared_ptr<CMOXOptions> options = window->ClientCache()->GetServerOptions(nullptr);
        options->m_enableVUDurIntegration = brindel;
        if (!brindel) options->m_activeExternalIssuePluginUUID = tmoxqtest::kDevPluginUUID;
    }
    CMOXActions& actions() { return window->GetActions(); }
    // True only means that the command was triggered. The tests still wait for the dialogs to
    // finish before they compare anything.
    bool Attach() {
        window->activateWindow();
        if (!mainwintest::SelectFiles(*view, {QStringLiteral("a.txt")})) return false;
        // The wait keeps the event loop running, so the action has a chance to become enabled
        // after the selection; after 5 seconds it gives up.
        if (!QTest::qWaitFor([&] { return actions().actionAttachToDefect->isEnabled(); }, 5000)) return false;
        actions().actionAttachToDefect->m_pMenuAction->trigger();
        return true;
    }
};

// Does nothing while the variable is unset or empty. The result of save is not looked at, so a
// picture that cannot be written does not fail a test.
void Keep(QWidget& widget, const char* name) {
    if (!qEnvironmentVariableIsEmpty("TMOX_SCREENSHOT_DIR"))
        widget.grab().save(qEnvironmentVariable("TMOX_SCREENSHOT_DIR") + QLatin1Char('/') + QLatin1String(name));
}

// The first item row of the attach dialog's tree, selected alone.
void SelectFirstItem(CMOXAttachToBrindelDlg& attach) {
    QTreeWidget* tree = attach.m_treewidgetPendingAttachments;
    tree->clearSelection();
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->childCount() > 0) {
            // Top-level rows without children are passed over, so the selected row is a child of
            // the first group that has any. With no such group the selection stays empty.
            tree->topLevelItem(i)->child(0)->setSelected(true);
            return;
        }
}

}  // namespace

// Both tests work alike: a handle function plays the user in each dialog and only notes what it
// sees, and the test body compares the notes afterwards. A QCOMPARE inside the handler would leave
// just the handler, not the test.
class CMOXDocWindowIssueFixesTest : public QObject {
    Q_OBJECT

private slots:
    void init() { CMOXFixEventDlg::RegisterAsFixEventEditor(); }
    // Qt Test calls this after a failed test too, so the editor registered in init does not
    // outlive the test that used it.
    void cleanup() { CMOXAttachToBrindelDlg::SetFixEventEditor({}); }

    // The defect chosen in the browser gets its fix event: the dialog shows
    // the connection's event with the attach dialog's values; OK's values
    // and the custom field go to the server with the attachment.
    void fixEventOnADefect() {
        // The 10 in this line is what the browser step looks for in the first column, and the item
        // number that the sent fix action must carry.
        Session s({"trackeritem dfct 201 10 0 - - Crash on save|10|High"}, true);
        QVERIFY(s.ok);
        QStringList opened, boxes;
        QString fixButton, title, enteredBy, state;
        bool inAttach = false;
        // Declared before it is assigned because click and handle use each other: click captures
        // handle by reference, and handle calls click.
        std::function<void(QDialog*)> handle;
        // A click that opens a modal needs an answerer of its own.
        const auto click = [&](QPushButton* button) {
            mainwintest::ModalAnswerer inner(handle);
            button->click();
            boxes << inner.messages();
        };
        handle = [&](QDialog* dialog) {
            // Message boxes are dialogs as well, so they are sorted out first. They go to boxes
            // and stay out of opened, which is compared as an exact list.
            if (auto* box = qobject_cast<CVRMessageBox*>(dialog)) {
                boxes << ToQString(box->text()).trimmed();
                return;
            }
            opened << QString::fromUtf8(dialog->metaObject()->className());
            if (auto* browser = qobject_cast<CMOXBrindelBrowser*>(dialog)) {
                QTreeWidget* tree = browser->m_treewidgetDefects;
                // Rows that do not match are deselected explicitly, so a selection the browser
                // opened with cannot add a second defect.
                for (int i = 0; i < tree->topLevelItemCount(); ++i)
                    tree->topLevelItem(i)->setSelected(tree->topLevelItem(i)->text(0) == QStringLiteral("10"));
                browser->accept();
            } else if (auto* fix = qobject_cast<CMOXFixEventDlg*>(dialog)) {
                // Title, user and state are read before anything is typed, so they show what the
                // dialog filled in by itself.
                title = fix->windowTitle();
                enteredBy = fix->m_pcomboEnteredBy->currentText();
                state = fix->m_pcomboResultingStatus->currentText();
                fix->m_ptextNotes->setPlainText(QStringLiteral("Fixed in 1.1"));
                qobject_cast<QLineEdit*>(fix->CustomControls().at(0))->setText(QStringLiteral("race"));
                Keep(*fix, "fix-event.png");
                click(fix->m_ppushOk);
            } else if (auto* attach = qobject_cast<CMOXAttachToBrindelDlg*>(dialog)) {
                // Stops a nested call for the same dialog from running the steps twice. The flag
                // also tells the wait below whether the OK click has returned.
                if (inAttach) return;
                inAttach = true;
                SelectFirstItem(*attach);
                // An empty text stands for a disabled button, so the later comparison with
                // "Fix..." checks both the label and that the button can be used.
                fixButton = attach->m_buttonEnterEvent->isEnabled() ? attach->m_buttonEnterEvent->text() : QString();
                // The fix comes before OK, because OK ends the dialog and sends the attachment
                // with whatever has been entered by then.
                click(attach->m_buttonEnterEvent);
                click(attach->m_buttonOK);
                inAttach = false;
            }
        };
        mainwintest::ModalAnswerer answers(handle);
        QVERIFY(s.Attach());
        // Seeing the fix dialog is not enough, as the attach dialog's OK is clicked after it;
        // inAttach turns false only once that click is over.
        QTRY_VERIFY_WITH_TIMEOUT(opened.contains(QStringLiteral("CMOXFixEventDlg")) && !inAttach, 10000);
        QCOMPARE(opened, (QStringList{"CMOXBrindelBrowser", "CMOXAttachToBrindelDlg", "CMOXFixEventDlg"}));
        QCOMPARE(boxes, QStringList());
        QCOMPARE(fixButton, QStringLiteral("Fix..."));
        QCOMPARE(title, QStringLiteral("Fix"));
        QCOMPARE(enteredBy, QStringLiteral("Ann"));
        QCOMPARE(state, QStringLiteral("Resolved"));
        CMOXRequestAttachToBrindelWithEvents sent;
        // Polled, since the request may reach the record a little after the dialogs have closed.
        QTRY_VERIFY_WITH_TIMEOUT(s.record.ReadLast(CMOXRequestAttachToBrindelWithEvents::kType, sent), 5000);
        QCOMPARE(sent.m_fixActions.GetCount(), 1u);
        // These lists count from 1, so with a count of 1 this is the sole action.
        const CMOXFixDefectAction* action = sent.m_fixActions.GetFixDefectAction(1u);
        QCOMPARE(action->m_itemNumber, 10);
        QVERIFY(action->m_event);
        QCOMPARE(ToQString(action->m_event->m_eventText), QStringLiteral("Fixed in 1.1"));
        QCOMPARE(action->m_event->m_secondID, 2u);
        CZQString cause;
        // Looks up the field that the dialog step filled with "race" through its first custom
        // control.
        QVERIFY(action->m_event->m_customValues.GetStringValueByCustomFieldRecordID(23, cause));
        QCOMPARE(ToQString(cause), QStringLiteral("race"));
    }

    // The external issue chosen in the browser: Fix is refused while the
    // required field is empty, accepted once filled; View shows the issue;
    // the attachment goes to the server fixed with the answers.
    void externalFixAndDetails() {
        // Only the two fix fields are seeded here; the issue J-1 and its summary do not come from
        // these lines. Ticket is listed first and is required, which the fix step relies on.
        Session s({"externalfield 2 required Ticket tk =tid", "externalfield 0 optional Resolution res Done=1 *Open=2"},
                  false);
        QVERIFY(s.ok);
        QStringList opened, boxes;
        QString fixButton, detailsSummary;
        bool stayed = false, inAttach = false;
        std::function<void(QDialog*)> handle;
        // A click that opens a modal needs an answerer of its own.
        const auto click = [&](QPushButton* button) {
            mainwintest::ModalAnswerer inner(handle);
            button->click();
            boxes << inner.messages();
        };
        handle = [&](QDialog* dialog) {
            if (auto* box = qobject_cast<CVRMessageBox*>(dialog)) {
                boxes << ToQString(box->text()).trimmed();
                return;
            }
            opened << QString::fromUtf8(dialog->metaObject()->className());
            if (auto* browser = qobject_cast<CMOXBrindelBrowser*>(dialog)) {
                QTreeWidget* tree = browser->m_treewidgetExternalIssues;
                for (int i = 0; i < tree->topLevelItemCount(); ++i)
                    tree->topLevelItem(i)->setSelected(tree->topLevelItem(i)->text(0) == QStringLiteral("J-1"));
                browser->accept();
            } else if (auto* fix = qobject_cast<CMOXExternalIssueFixDlg*>(dialog)) {
                // Ticket is still empty at this first OK, so the click ends with the refusal box,
                // which the inner answerer takes and click adds to boxes.
                click(fix->m_buttonOK);
                // Read after the refusal has been answered: still visible means that the dialog
                // kept the user's entries open for correction.
                stayed = fix->isVisible();
                // ControlAt counts from 1, unlike the list of custom controls in the defect test,
                // so this is Ticket.
                qobject_cast<QLineEdit*>(fix->m_CustomFieldsWidget->ControlAt(1))->setText(QStringLiteral("T-42"));
                Keep(*fix, "external-issue-fix.png");
                click(fix->m_buttonOK);
            } else if (auto* details = qobject_cast<CMOXExternalIssueViewDetailsDlg*>(dialog)) {
                detailsSummary = details->m_SummaryLineEdit->text();
                Keep(*details, "external-issue-details.png");
                details->m_buttonClose->click();
            } else if (auto* attach = qobject_cast<CMOXAttachToBrindelDlg*>(dialog)) {
                if (inAttach) return;
                inAttach = true;
                SelectFirstItem(*attach);
                fixButton = attach->m_buttonEnterEvent->isEnabled() ? attach->m_buttonEnterEvent->text() : QString();
                click(attach->m_buttonEnterEvent);
                // View works on the selected row, so the row is chosen afresh instead of trusting
                // the selection to survive the fix dialog.
                SelectFirstItem(*attach);
                click(attach->m_buttonView);
                click(attach->m_buttonOK);
                inAttach = false;
            }
        };
        mainwintest::ModalAnswerer answers(handle);
        QVERIFY(s.Attach());
        // The details dialog is the last to open, and inAttach covers the OK click that follows
        // it.
        QTRY_VERIFY_WITH_TIMEOUT(opened.contains(QStringLiteral("CMOXExternalIssueViewDetailsDlg")) && !inAttach, 10000);
        QCOMPARE(opened, (QStringList{"CMOXBrindelBrowser", "CMOXAttachToBrindelDlg", "CMOXExternalIssueFixDlg",
                                      "CMOXExternalIssueViewDetailsDlg"}));
        // Exactly one text: the first OK was refused, and the second, with T-42 filled in, raised
        // nothing.
        QCOMPARE(boxes, QStringList{"Error: Ticket is required for a fix."});
        QVERIFY(stayed);
        QCOMPARE(fixButton, QStringLiteral("Fix"));
        QCOMPARE(detailsSummary, QStringLiteral("Login fails"));
        CMOXRequestExternalIssueProcessAttachments sent;
        QTRY_VERIFY_WITH_TIMEOUT(s.record.ReadLast(CMOXRequestExternalIssueProcessAttachments::kType, sent), 5000);
        const CMOXExternalIssueAttachmentList* attachments = sent.m_attachments.Get();
        QVERIFY(attachments && attachments->GetCount() == 1u);
        const CMOXExternalIssueAttachment* attachment = attachments->FetchIssueAttachmentAt(1);
        QCOMPARE(ToQString(attachment->m_issueID), QStringLiteral("J-1"));
        QCOMPARE(int(attachment->m_fixed), 1);
        // The search gives null when no answer is named Ticket, hence the check before the value
        // is read.
        const CMOXExternalIssueCustomField* ticket = attachment->m_fixValues.LinearSearchByValue(CZQString("Ticket"));
        QVERIFY(ticket);
        QCOMPARE(ToQString(ticket->m_values.FetchCustomFieldValueAt(1)->m_text), QStringLiteral("T-42"));
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowIssueFixesTest)
#include "CMOXDocWindowIssueFixes_test.moc"
