// The electronic signature a state demands, through the devserver: a
// check-in into such a state signed, cancelled (185, nothing sent) or
// refused until the server ends the session (17); an add into it
// cancelled; the reason limit of the dialog.
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "gui/operations/CMOXCheckInDlg.h"
#include "gui/framework/dialogs/MOXDialogTypes.h"
#include "gui/run/CMOXElectronicSignatureDlg.h"
#include "gui/run/MOXDesktopAdd.h"
#include "protocol/CMOXRequestAddFile.h"
#include "protocol/CMOXRequestValidateSignature.h"
#include "records/CMOXEventOptions.h"
#include "support/qt/DesktopRuns.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/PromptScript.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/SignatureSteps.h"

namespace {

using Session = tmoxqtest::OperationSession;

using tmoxqtest::kSignedState;
using tmoxqtest::Sign;
using tmoxqtest::SignatureStates;

CMOXCheckinOptions CheckinOptions() {
    CMOXCheckinOptions options;
    options.repository = "Main";
    options.branch = "Main";
    options.userName = "ann";
    options.comment = "work";
    options.stateId = kSignedState;
    return options;
}

}  // namespace

class CMOXElectronicSignatureDlgTest : public QObject {
    Q_OBJECT

private slots:
    // A check-in into a state that needs a signature: signed, it goes with
    // the signature; cancelled, 185 and nothing sent; three wrong
    // passwords, the server ends the session and the run gives 17.
    void checkinIntoASignedState() {
        struct Row {
            const char* name;
            std::vector<const char*> passwords;  // null: Cancel
            uint8_t status;
            int checkins;
            int boxes;  // error boxes shown
        };
        const Row rows[] = {
            {"signed", {"pw"}, 0, 1, 0},
            {"cancelled", {nullptr}, 185, 0, 0},
            {"wrong, then cancelled", {"bad", nullptr}, 185, 0, 1},
            {"logged off", {"bad", "bad", "bad"}, 17, 0, 3},
        };
        for (const Row& row : rows) {
            SignatureStates states;
            Session s({"file Main/a.txt text 1 1000 one\\n"});
            QVERIFY(s.ok);
            QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
            QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
            const std::string path = s.work.write("a.txt", "edited\n");
            const struct timespec edited[2] = {{1500000000, 0}, {1500000000, 0}};
            ::utimensat(AT_FDCWD, path.c_str(), edited, 0);
            std::deque<tmoxqtest::Step> steps;
            for (const char* password : row.passwords) steps.push_back(Sign(password));
            tmoxqtest::Driver driver(steps);
            tmoxqtest::PromptScript script;
            std::vector<uint8_t> statuses;
            std::vector<CZQString> versions;
            uint8_t status = 0;
            const QStringList shown = driver.Run([&]() {
                status = tmoxqtest::CheckinFiles(nullptr, &s.doc, nullptr, {CZQString("a.txt")},
                                                      CheckinOptions(), 0xFFFFFFFFu, statuses, versions,
                                                      s.errorText);
            });
            QVERIFY2(driver.Done(), row.name);
            QVERIFY2(status == row.status, row.name);
            QVERIFY2(int(s.record.Count(CMOXRequestCheckinFile::kType)) == row.checkins, row.name);
            QVERIFY2(int(s.record.Count(CMOXRequestValidateSignature::kType)) ==
                         int(row.passwords.size()) - (row.passwords.back() ? 0 : 1),
                     row.name);
            QVERIFY2(shown.size() == row.boxes, row.name);
            for (const QString& box : shown) QVERIFY2(box.startsWith(kMOXSignatureErrorPrefix), row.name);
            if (row.status) QVERIFY2(statuses == std::vector<uint8_t>{kCmdStatusFileSkipped}, row.name);
            // The user's edit is never lost.
            if (row.status) QVERIFY2(tmoxtest::TempDir::read(path) == "edited\n", row.name);
        }
    }

    // An add into the state, the signature cancelled: 185, nothing added.
    void addIntoASignedStateCancelled() {
        SignatureStates states;
        Session s({"file Main/a.txt text 1 1000 one\\n"});
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        const std::string file = s.work.write("new.txt", "new\n");
        CZQStringList repositories, files, names;
        repositories.AddStringToList("Main");
        files.AddStringToList(CZQString::fromUTF8(file.c_str()));
        names.AddStringToList("new.txt");
        CMOXAddEventOptions options;
        options.m_stateID = kSignedState;
        CMOXProgressDlg progress(nullptr, "Add", true);
        uint8_t status = 0;
        tmoxqtest::Driver driver({Sign(nullptr)});
        driver.Run([&]() {
            status = MOXDesktopAdd(nullptr, &s.doc, "Main", "Main", repositories, files, names,
                                   options, 0xFFFFFFFFu, progress, nullptr, nullptr, nullptr, true,
                                   nullptr, nullptr);
        });
        QCOMPARE(int(status), 185);
        QCOMPARE(int(s.record.Count(CMOXRequestAddFile::kType)), 0);
    }

    // The reason keeps its first 255 characters; a reason required by the
    // mainline is asked for without a request.
    void reasonLimit() {
        CMOXElectronicSignatureDlg dialog(nullptr, nullptr, "Main");
        dialog.InitializeCtrls();
        dialog.m_editReason->setPlainText(QString(300, 'r'));
        QCOMPARE(dialog.m_editReason->toPlainText(), QString(255, 'r'));
        QCOMPARE(dialog.m_editPassword->echoMode(), QLineEdit::Password);
        QCOMPARE(dialog.m_editPassword->maxLength(), 128);
        QVERIFY(!dialog.m_editUsername->isHidden());
        QCOMPARE(dialog.windowTitle(), QString("Signature Required"));
        // A modal dialog of kind 227, which remembers no layout.
        QCOMPARE(int(dialog.GetDialogType()), 227);
        QVERIFY(dialog.isModal());
        QCOMPARE(QString(MOXDialogTypeKey(dialog.GetDialogType())), QString());
        // Sign answers to Alt+O, Cancel to Alt+C.
        QCOMPARE(dialog.m_buttonOk->shortcut(), QKeySequence("Alt+O"));
        QCOMPARE(dialog.m_buttonCancel->shortcut(), QKeySequence("Alt+C"));
    }
};

TMOX_QTEST_CLASS(CMOXElectronicSignatureDlgTest)
#include "CMOXElectronicSignatureDlg_test.moc"
