// The host login dialog: without a project it is the desktop dialog; for a
// project it names it, offers the three ways of remembering the login, keeps
// the hidden check box and the first choice together, and after accept says
// whether the login is for this session only.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QTimer>
#include <QtTest>

#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "integration/dialogs/CZazoLoginDlg.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

// Stores one saved connection, Main at main.example. Every test here calls it before making its
// CMOXClientDoc, so the dialog has a server to log in to. The address is the one
// theChoiceAfterAccept reads back. QVERIFY returns from this helper alone: after a failed write
// the calling test runs on, already marked as failed.
void OneSavedServer() {
    QVERIFY(tmoxqtest::WriteClientSettings("TotalConnection:1\nConnectionName1:Main\nConnectionAddress1:main.example\n"
                                           "ConnectionPublicKey1:\nConnectionPort1:4900\nConnectionOrder1:1\n"
                                           "ConnectionSSO1:0\n"));
}

// Runs the dialog; act runs once it shows (the windows act opens are
// answered: a message box no step takes is accepted, steps answer others).
int Run(CZazoLoginDlg& dialog, const std::function<void()>& act, std::deque<tmoxqtest::Step> steps = {}) {
    return tmoxqtest::ExecWith(dialog, act, std::move(steps));
}

}  // namespace

// QtTest runs the private slots in the order they are declared, and a slot with a _data twin once
// per row. No test shares a dialog or a document with another; what they have in common is the
// settings text written by OneSavedServer.
class CZazoLoginDlgTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this once ahead of the tests, so the resources are loaded before the first
    // dialog is built.
    void initTestCase() { MOXLoadAllResources(); }

    // The first three checks ask whether the project controls exist at all, not whether they are
    // hidden: their pointers stay null. The search for radio buttons below covers the third choice
    // too, whose pointer is not looked at.
    void withoutAProjectItIsTheDesktopDialog() {
        OneSavedServer();
        CMOXClientDoc doc;
        CZazoLoginDlg dialog(&doc, nullptr, false, CZQString());
        QCOMPARE(dialog.windowTitle(), QString("Tavrin MOX Login"));
        QVERIFY(!dialog.m_labelProject && !dialog.m_radioAlways && !dialog.m_radioSessionOnly);
        QVERIFY(dialog.findChildren<QRadioButton*>().isEmpty());
        QVERIFY(!dialog.m_checkAlwaysLogin->isHidden());
        // Asks for a session login where no choice can show it. The last check of the test expects
        // the request to leave IsSessionOnly false after accept.
        dialog.SetPersistSession(true);
        const int result = Run(dialog, [&]() {
            dialog.m_editUsername->setText("ann");
            dialog.m_editPassword->setText("pw");
            dialog.m_buttonConnect->click();
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QVERIFY(!dialog.IsSessionOnly());
    }

    // The dialog is built but never shown, so the checks use isHidden: it tells whether a child
    // was itself hidden, while isVisible would be false for every child of a window that is not on
    // screen.
    void forAProjectItNamesItAndOffersThreeChoices() {
        OneSavedServer();
        CMOXClientDoc doc;
        CZazoLoginDlg dialog(&doc, nullptr, false, CZQString("Web"));
        QCOMPARE(dialog.windowTitle(), QString("Tavrin MOX Login - Web"));
        QCOMPARE(dialog.m_labelProject->text(), QString("Logging in to the Web project"));
        QCOMPARE(dialog.m_labelProject->parentWidget(), dialog.m_frameCaption);
        QVERIFY(dialog.m_checkAlwaysLogin->isHidden());
        QCOMPARE(dialog.m_radioAlways->text(), dialog.m_checkAlwaysLogin->text());
        QCOMPARE(dialog.m_radioAlways->text(), QString("Always logi&n with this username and password"));
        QCOMPARE(dialog.m_radioAlways->accessibleName(), dialog.m_checkAlwaysLogin->accessibleName());
        QCOMPARE(dialog.m_radioSessionOnly->text(), QString("Use l&ogin settings only for this session"));
        QCOMPARE(dialog.m_radioSessionOnly->accessibleName(),
                 QString("use login settings only for this session radio button"));
        QCOMPARE(dialog.m_radioSessionOnly->accessibleDescription(), QString("Use login settings only for this session"));
        QCOMPARE(dialog.m_radioDoNotRemember->text(), QString("&Do not remember login settings"));
        QCOMPARE(dialog.m_radioDoNotRemember->accessibleName(),
                 QString("do not remember login settings radio button"));
        QCOMPARE(dialog.m_radioDoNotRemember->accessibleDescription(), QString("Do not remember login settings"));
        // In the layout of the check box, in order; the check box off picks
        // the third.
        const int box = dialog.m_layoutPersistLogin->indexOf(dialog.m_checkAlwaysLogin);
        // With the check box at index n, the first choice is expected at n + 1 and the third at n
        // + 3, which leaves one place, n + 2, between them. A widget inserted among the choices
        // shifts these numbers.
        QCOMPARE(dialog.m_layoutPersistLogin->indexOf(dialog.m_radioAlways), box + 1);
        QCOMPARE(dialog.m_layoutPersistLogin->indexOf(dialog.m_radioDoNotRemember), box + 3);
        QVERIFY(dialog.m_radioDoNotRemember->isChecked());
        // Tab order: password, then the three choices.
        QCOMPARE(dialog.m_editPassword->nextInFocusChain(), static_cast<QWidget*>(dialog.m_radioAlways));
        QCOMPARE(dialog.m_radioAlways->nextInFocusChain(), static_cast<QWidget*>(dialog.m_radioSessionOnly));
        QCOMPARE(dialog.m_radioSessionOnly->nextInFocusChain(), static_cast<QWidget*>(dialog.m_radioDoNotRemember));
        // The check box and the first choice follow each other.
        dialog.m_editUsername->setText("ann");
        // Walks the pairing both ways. The first choice turns the box on, the second turns it off,
        // and the box turned on again brings the first choice back. The user name is filled in
        // beforehand because a blank one keeps the box off and disabled.
        dialog.m_radioAlways->setChecked(true);
        QVERIFY(dialog.m_checkAlwaysLogin->isChecked());
        dialog.m_radioSessionOnly->setChecked(true);
        QVERIFY(!dialog.m_checkAlwaysLogin->isChecked());
        dialog.m_checkAlwaysLogin->setChecked(true);
        QVERIFY(dialog.m_radioAlways->isChecked());
        // Called while the first choice is on, so it also shows that the request replaces a choice
        // already made.
        dialog.SetPersistSession(true);
        QVERIFY(dialog.m_radioSessionOnly->isChecked());
    }

    // The choice column holds the object name that findChild looks the radio button up by, so a
    // renamed control needs its row changed. The other columns are the expected IsSessionOnly and
    // m_alwaysLogIn; "do not remember" is the row where both are false.
    void theChoiceAfterAccept_data() {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("sessionOnly");
        QTest::addColumn<bool>("always");
        QTest::newRow("always") << "m_radioAlways" << false << true;
        QTest::newRow("session only") << "m_radioSessionOnly" << true << false;
        QTest::newRow("do not remember") << "m_radioDoNotRemember" << false << false;
    }
    void theChoiceAfterAccept() {
        QFETCH(QString, choice);
        QFETCH(bool, sessionOnly);
        QFETCH(bool, always);
        OneSavedServer();
        CMOXClientDoc doc;
        CZazoLoginDlg dialog(&doc, nullptr, false, CZQString("Web"));
        const int result = Run(dialog, [&]() {
            // The choice first, while the user name is blank (the check box
            // is then off and disabled), the credentials after.
            dialog.findChild<QRadioButton*>(choice)->setChecked(true);
            dialog.m_editUsername->setText("ann");
            dialog.m_editPassword->setText("pw");
            dialog.m_buttonConnect->click();
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(dialog.IsSessionOnly(), sessionOnly);
        // In the "always" row this must be true although the choice was made while the check box
        // was disabled: the early choice has to survive until the user name arrives.
        QCOMPARE(dialog.m_alwaysLogIn, always);
        // The test never picks a server; the single saved connection is the one in use.
        QCOMPARE(QString(dialog.GetServerAddress().GetSafeStringPtr()), QString("main.example"));
    }

    void blankCredentialsAreRefused() {
        OneSavedServer();
        CMOXClientDoc doc;
        CZazoLoginDlg dialog(&doc, nullptr, false, CZQString("Web"));
        // Chosen so that the last check means something: a rejected dialog must not report session
        // only even with that choice selected.
        dialog.m_radioSessionOnly->setChecked(true);
        QStringList boxes;
        const int result = Run(dialog,
                               [&]() {
                                   dialog.m_buttonConnect->click();
                                   // Rejected once the refusal's box came and went.
                                   tmoxqtest::ActFromTheEventLoop(&dialog, [&]() {
                                       (void)QTest::qWaitFor([&] { return !boxes.isEmpty(); }, 20000);
                                       // Reached also when no box came within the 20000 ms,
                                       // because the result of the wait is dropped. The dialog
                                       // then still closes and the count of boxes fails, instead
                                       // of the test hanging.
                                       dialog.reject();
                                   });
                               },
                               {[&](QWidget* modal) {
                                   // The login dialog is modal as well and can be offered to this
                                   // step. Declining it keeps the step for the refusal's message
                                   // box.
                                   if (modal == &dialog) return false;
                                   boxes << modal->windowTitle();
                                   modal->close();
                                   return true;
                               }});
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(boxes.size(), 1);
        QVERIFY(!dialog.IsSessionOnly());
    }

    // Saves a picture of the project form. It is grabbed inside act, while the dialog is on
    // screen, and the dialog is then rejected, so no login is made.
    void picture() {
        OneSavedServer();
        CMOXClientDoc doc;
        CZazoLoginDlg dialog(&doc, nullptr, false, CZQString("Web"));
        Run(dialog, [&]() {
            dialog.m_editUsername->setText("ann");
            dialog.grab().save(tmoxqtest::TestOutputPath("integration-login-web.png"));
            dialog.reject();
        });
        QVERIFY(QFile::exists(tmoxqtest::TestOutputPath("integration-login-web.png")));
    }
};

// The class is defined in a .cpp file, so the output of moc has to be included after it; without
// that include the members Q_OBJECT declares would have no definitions.
TMOX_QTEST_CLASS(CZazoLoginDlgTest)
#include "CZazoLoginDlg_test.moc"
