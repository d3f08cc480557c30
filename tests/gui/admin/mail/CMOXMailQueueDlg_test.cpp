// The mail queue dialog from the main window's Mail Queue command through
// the devserver (two queued messages, 7 "Build failed" and 12 "Nightly
// report", both failed once to reach a mail server): the list, the first
// selected message's recipients and error, delete and re-attempt by message
// id, the server's refusals, and a refused fetch told instead of shown as an
// empty queue.
#include <QAction>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/admin/mail/CMOXMailQueueDlg.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "protocol/CZQRequestChangeActivation.h"
#include "records/CZQMailMessage.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

using tmoxqtest::Answer;
using tmoxqtest::Driver;
using tmoxqtest::On;

// One devserver with a real main window logged in to it. Callers must check ok() before anything
// else: if the server does not start, the window is never created, and window(), Queue() and Run()
// would use a null pointer.
class Session {
public:
    explicit Session(std::vector<std::string> extra = {}) {
        m_started = mainwintest::StartServer(m_server, extra);
        if (!m_started) return;
        mainwintest::SaveServer(m_server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        m_window = std::make_unique<CMOXDocWindow>();
        // Lives only until the constructor ends, so it can answer dialogs during login but does
        // not compete with the steps a test later gives to Run.
        mainwintest::ModalAnswerer login;
        m_loggedIn = m_window->InitAfterShow() && m_window->IsLoggedIn();
        if (m_loggedIn) m_window->show();
    }
    bool ok() const { return m_started && m_loggedIn; }
    std::string error() const { return m_server.error(); }
    CMOXDocWindow& window() { return *m_window; }

    // The server's queue as "id:subject:attempts".
    QStringList Queue() {
        // The call hands back a raw pointer that the unique_ptr below takes over. If it stays
        // null, the result is an empty list, so a failed fetch looks the same here as an empty
        // queue.
        CZQMailMessageList* raw = nullptr;
        m_window->Comms()->GetMailMessageList(raw);
        std::unique_ptr<CZQMailMessageList> list(raw);
        QStringList out;
        // List positions count from 1, unlike the tree rows below.
        for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
            const CZQMailMessage* m = list->FetchMailMessageAt(i);
            out << QString("%1:%2:%3").arg(m->GetDBRecordID()).arg(ToQString(m->m_subject)).arg(m->m_attempts);
        }
        return out;
    }

    // Opens the dialog as a user would, through the menu command. The steps have to cover
    // everything up to closing the dialog; the texts of the messages seen on the way are returned.
    QStringList Run(std::deque<tmoxqtest::Step> steps) {
        Driver driver(std::move(steps));
        return driver.Run([this] { m_window->GetActions().actionMailQueue->m_pMenuAction->trigger(); });
    }

private:
    tmoxtest::DevServer m_server;
    // Declared after the server so that it is destroyed first, while the server is still running.
    std::unique_ptr<CMOXDocWindow> m_window;
    bool m_started = false;
    bool m_loggedIn = false;
};

// Returns the first top-level row whose text matches exactly, or null; callers skip rows that are
// not found.
QTreeWidgetItem* RowOf(QTreeWidget* tree, int column, const QString& text) {
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(column) == text) return tree->topLevelItem(i);
    return nullptr;
}

QStringList Column(QTreeWidget* tree, int column) {
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) out << tree->topLevelItem(i)->text(column);
    return out;
}

// Replaces the selection from code, without mouse events. Column 3 holds the subject; an unknown
// subject selects nothing.
void Select(CMOXMailQueueDlg& d, const QStringList& subjects) {
    d.m_listMessages->clearSelection();
    for (const QString& subject : subjects)
        if (QTreeWidgetItem* row = RowOf(d.m_listMessages, 3, subject)) row->setSelected(true);
}

// Selects the rows by mouse, in this order: the first with a plain click,
// the others with Ctrl-clicks.
void ClickRows(CMOXMailQueueDlg& d, const QStringList& subjects) {
    // Cleared only after a real click, so when the first subject is not found, the next one still
    // gets the plain click that starts a new selection.
    bool first = true;
    for (const QString& subject : subjects) {
        QTreeWidgetItem* row = RowOf(d.m_listMessages, 3, subject);
        if (!row) continue;
        // The click goes to the viewport because visualItemRect gives its rectangle in viewport
        // coordinates.
        QTest::mouseClick(d.m_listMessages->viewport(), Qt::LeftButton, first ? Qt::NoModifier : Qt::ControlModifier,
                          d.m_listMessages->visualItemRect(row).center());
        first = false;
    }
}

// In the form Queue() returns: id, subject and number of attempts, so message 7 starts with two
// attempts and message 12 with one.
const QStringList kSeeded{"7:Build failed:2", "12:Nightly report:1"};

}  // namespace

class CMOXMailQueueDlgTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test, so the resources are loaded before any Session
    // builds a window.
    void initTestCase() { MOXLoadAllResources(); }

    // The queue with its states; both rows selected show the first one's
    // recipients and error; Reattempt and Delete act on the selection, its
    // messages named in display order whatever order they were selected
    // in. The form's controls carry their names.
    void listReattemptDelete() {
        tmoxtest::TempDir folder;
        const std::string record = folder.file("requests");
        // The server writes the requests it receives to this file, from which the re-attempt is
        // read back below.
        Session session({"--fault", "record=" + record});
        QVERIFY2(session.ok(), session.error().c_str());
        QCOMPARE(session.Queue(), kSeeded);
        // The step only collects values; they are compared after the dialog has closed. A failing
        // check inside the lambda would return from the lambda alone and leave the dialog open.
        QStringList headers, subjects, states, recipients, types, afterDelete, unnamed;
        QString error, errorAfterRefresh, title;
        std::string reattempted;
        bool disabledAtStart = false, enabledOnSelect = false, refreshHeld = false;
        const QStringList messages = session.Run({
            On<CMOXMailQueueDlg>([&](CMOXMailQueueDlg& d) {
                for (const char* name : {"m_buttonDelete", "m_buttonReattempt", "m_buttonRefresh", "m_buttonClose",
                                         "m_labelMessages", "m_labelRecipients", "textLabel1"})
                    if (!d.findChild<QWidget*>(QString::fromLatin1(name))) unnamed << name;
                title = d.windowTitle();
                // The main window must not allow a refresh while the dialog is open. That it
                // allows one again afterwards is checked once the run is over.
                refreshHeld = !session.window().IsRefreshAllowed();
                for (int c = 0; c < 4; ++c) headers << d.m_listMessages->headerItem()->text(c);
                subjects = Column(d.m_listMessages, 3);
                states = Column(d.m_listMessages, 2);
                disabledAtStart = !d.m_buttonDelete->isEnabled() && !d.m_buttonReattempt->isEnabled() &&
                                  d.m_listRecipients->topLevelItemCount() == 0 &&
                                  d.m_editErrorText->toPlainText().isEmpty();
                // The first in display order (sorted by send date) is 7; the
                // rows are clicked the other way round.
                ClickRows(d, {"Nightly report", "Build failed"});
                enabledOnSelect = d.m_buttonDelete->isEnabled() && d.m_buttonReattempt->isEnabled();
                recipients = Column(d.m_listRecipients, 1);
                types = Column(d.m_listRecipients, 2);
                error = d.m_editErrorText->toPlainText();
                d.m_buttonReattempt->click();
                // Has to be read before the delete below: both actions send the same request type,
                // so the last recorded one would then be the delete.
                reattempted = tmoxtest::LastRecordedOfType(record, CZQRequestMailProcess::kType);
                // The re-attempt reloads the list and drops the selection, so the error text is
                // expected to be empty, and a row must be selected again before Delete.
                errorAfterRefresh = d.m_editErrorText->toPlainText();
                Select(d, {"Build failed"});
                d.m_buttonDelete->click();
                afterDelete = Column(d.m_listMessages, 3);
                d.m_buttonClose->click();
            }),
        });
        QCOMPARE(unnamed, QStringList());
        // The ids are expected as 7, 12, the display order, although row 12 was clicked first.
        CAdvDynamicArray ids(4);
        ids.AddUInt32(7);
        ids.AddUInt32(12);
        CZQRequestMailProcess expected;
        expected.m_messageIds.Set(&ids);
        // Both requests are compared as hex text, so a mismatch prints readable values.
        QCOMPARE(QString::fromStdString(reattempted), QString::fromStdString(tmoxtest::RequestHex(expected)));
        QCOMPARE(title, QStringLiteral("Mail Queue"));
        QVERIFY(refreshHeld);
        QVERIFY(session.window().IsRefreshAllowed());
        QCOMPARE(headers, (QStringList{"Send Date", "Last Attempted Date", "Status", "Subject"}));
        QCOMPARE(subjects, (QStringList{"Build failed", "Nightly report"}));
        QCOMPARE(states, (QStringList{"Error", "Error"}));
        QVERIFY(disabledAtStart);
        QVERIFY(enabledOnSelect);
        QCOMPARE(recipients, (QStringList{"ann@example.com", "bob@example.com"}));
        QCOMPARE(types, (QStringList{"Internet", "Internet"}));
        QCOMPARE(error, QStringLiteral("Could not connect to the mail server."));
        QCOMPARE(errorAfterRefresh, QString());
        QCOMPARE(afterDelete, QStringList{"Nightly report"});
        QVERIFY(messages.isEmpty());
        // Message 7 is gone, and the re-attempt raised the count of message 12 from 1 to 2.
        QCOMPARE(session.Queue(), QStringList{"12:Nightly report:2"});
    }

    // A refused delete or re-attempt shows the server's text and keeps the
    // rows; a refused fetch is told, not shown as an empty queue.
    void refusals_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("deleteThem");
        // Delete and re-attempt share one request type, so the second column decides which button
        // is pressed. The fetch case ignores it.
        QTest::newRow("delete") << int(CZQRequestMailProcess::kType) << true;
        QTest::newRow("reattempt") << int(CZQRequestMailProcess::kType) << false;
        QTest::newRow("fetch") << int(CZQRequestMailList::kType) << false;
    }
    void refusals() {
        QFETCH(int, type);
        QFETCH(bool, deleteThem);
        Session session({"--fault", "error-type=" + std::to_string(type)});
        QVERIFY2(session.ok(), session.error().c_str());
        const bool fetch = type == CZQRequestMailList::kType;
        QStringList rows;
        QString error;
        std::deque<tmoxqtest::Step> steps;
        // The order of the steps follows the order of the windows. A refused fetch shows its
        // message before the dialog can be used, so the answer comes first; a refused action needs
        // the dialog, then the message, then the dialog again.
        if (fetch) {
            steps.push_back(Answer("OK"));
        } else {
            steps.push_back(On<CMOXMailQueueDlg>([deleteThem](CMOXMailQueueDlg& d) {
                Select(d, {"Build failed"});
                if (deleteThem)
                    d.m_buttonDelete->click();
                else
                    d.m_buttonReattempt->click();
            }));
            steps.push_back(Answer("OK"));
        }
        // Reads the dialog after the message has been answered, then closes it so that the run can
        // end.
        steps.push_back(On<CMOXMailQueueDlg>([&](CMOXMailQueueDlg& d) {
            rows = Column(d.m_listMessages, 3);
            error = d.m_editErrorText->toPlainText();
            d.reject();
        }));
        const QStringList messages = session.Run(steps);
        QCOMPARE(messages.size(), 1);
        if (fetch) {
            QVERIFY2(messages.first().startsWith("Error retrieving the mail queue: "), qPrintable(messages.first()));
            // The dialog still opens after a refused fetch, only without rows; the message is what
            // tells this from an empty queue.
            QCOMPARE(rows, QStringList());
        } else {
            QVERIFY2(!messages.first().isEmpty(), "no text");
            // Both rows must remain in either case. For a refused delete the error field is
            // expected to be empty, although no message was removed.
            QCOMPARE(rows, (QStringList{"Build failed", "Nightly report"}));
            // A refused re-attempt keeps the message's error shown.
            QCOMPARE(error, deleteThem ? QString() : QStringLiteral("Could not connect to the mail server."));
        }
        // Queue fetches the mail list itself, so it can be asked only where that request is not
        // the refused one. The attempt counts must be unchanged too: a refused re-attempt does not
        // count as an attempt.
        if (!fetch) QCOMPARE(session.Queue(), kSeeded);
    }
};

TMOX_QTEST_CLASS(CMOXMailQueueDlgTest)
#include "CMOXMailQueueDlg_test.moc"
