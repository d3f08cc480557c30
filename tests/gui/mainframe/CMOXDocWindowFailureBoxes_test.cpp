// The failure boxes of main window commands, each from its command with the
// development server refusing the command's request: the boxes' texts as
// the user reads them (the command's prefix and the server's reason, taken
// where the request failed).
#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <string>
#include <vector>

#include "gui/admin/login/CMOXChangePasswordDlg.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/options/CMOXServerOptionsDlg.h"
#include "protocol/CMOXRequestDatabaseAdmin.h"
#include "protocol/CMOXRequestSession.h"
#include "support/DevServer.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

using tmoxqtest::Driver;
using tmoxqtest::On;

// The same number ends the expected text of the server options row, so the two must be changed
// together.
constexpr uint16_t kSetServerOptions = 1553;

// Builds the value for the server's --fault argument: 1553 gives "error-type=1553".
std::string Refusing(uint16_t type) { return "error-type=" + std::to_string(type); }

}  // namespace

class CMOXDocWindowFailureBoxesTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test, so the resources are loaded before any window
    // is created.
    void initTestCase() { MOXLoadAllResources(); }

    void refusedByTheServer() {
        struct Row {
            const char* name;
            uint16_t type;
            // The lambdas in the table capture nothing and so convert to plain function pointers.
            // They are called once the row's window exists, which is when its actions can be
            // reached.
            QAction* (*command)(CMOXDocWindow&);
            // One step for each dialog the command is expected to open, in order. It is empty for
            // the database lock, which has no dialog to answer.
            std::deque<tmoxqtest::Step> steps;
            QStringList boxes;
            // The default lets rows leave this out. It holds further faults that are added to the
            // refusal of the type.
            std::vector<std::string> faults = {};
        };
        const Row rows[] = {
            {"database lock", CMOXRequestLockDatabase::kType,
             [](CMOXDocWindow& w) { return w.GetActions().actionLockDatabase->m_pMenuAction; },
             {},
             {"Error: Fault switch: error reply for request type 1692."}},
            {"server options", kSetServerOptions,
             [](CMOXDocWindow& w) { return w.GetActions().actionServerOptions->m_pMenuAction; },
             {On<CMOXServerOptionsDlg>([](CMOXServerOptionsDlg& d) {
                 d.ShowCategory("General ");
                 // Clicking the box changes an option, so that OK has something new to send to the
                 // server.
                 d.m_checkExpandKeywords->click();
                 d.m_buttonOK->click();
             })},
             {"Error setting server options: Fault switch: error reply for request type 1553."}},
            // A refusal without a reason: the status's own text.
            {"server options, no reason", kSetServerOptions,
             [](CMOXDocWindow& w) { return w.GetActions().actionServerOptions->m_pMenuAction; },
             {On<CMOXServerOptionsDlg>([](CMOXServerOptionsDlg& d) {
                 d.ShowCategory("General ");
                 d.m_checkExpandKeywords->click();
                 d.m_buttonOK->click();
             })},
             {"Error setting server options: General error."},
             {"error-silent"}},
            // The refusal's own text alone; the dialog is offered again.
            {"change password", CMOXRequestChangePassword::kType,
             [](CMOXDocWindow& w) { return w.GetActions().actionChangePassword->m_pMenuAction; },
             {On<CMOXChangePasswordDlg>([](CMOXChangePasswordDlg& d) {
                  // The original password is the one the server entry was saved with, and the two
                  // new ones agree. The refusal must therefore come from the server and not from a
                  // check of the fields.
                  d.SetOriginalPassword("demo");
                  d.SetNewPassword("fresh");
                  d.SetConfirmPassword("fresh");
                  d.accept();
              }),
              On<CMOXChangePasswordDlg>([](CMOXChangePasswordDlg& d) { d.reject(); })},
             {"Fault switch: error reply for request type 1575."}},
        };
        for (const Row& row : rows) {
            tmoxtest::DevServer server;
            // For the row without a reason the arguments become --fault error-type=1553 --fault
            // error-silent, so the same request is refused but no text comes with it.
            std::vector<std::string> args{"--fault", Refusing(row.type)};
            for (const std::string& fault : row.faults) args.insert(args.end(), {"--fault", fault});
            QVERIFY2(mainwintest::StartServer(server, args), server.error().c_str());
            mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
            CMOXDocWindow window;
            {
                // This answerer lives only for the log-in. It is gone before the driver starts, so
                // the two do not compete for the command's dialogs.
                mainwintest::ModalAnswerer login;
                QVERIFY2(window.InitAfterShow() && window.IsLoggedIn(), row.name);
            }
            QAction* command = row.command(window);
            // A disabled action would ignore the trigger, and the missing box would then be blamed
            // on the failure handling.
            QVERIFY2(command && command->isEnabled(), row.name);
            Driver driver(row.steps);
            const QStringList shown = driver.Run([&] { command->trigger(); });
            // All steps must have been used. For the password row this proves that the dialog came
            // back after the refusal, since its second step can only be taken then.
            QVERIFY2(driver.Done(), row.name);
            // The whole list is compared, so an additional box or a wrong prefix fails the row as
            // well as a missing one.
            QVERIFY2(shown == row.boxes, qPrintable(QString(row.name) + ": " + shown.join("|")));
        }
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowFailureBoxesTest)
#include "CMOXDocWindowFailureBoxes_test.moc"
