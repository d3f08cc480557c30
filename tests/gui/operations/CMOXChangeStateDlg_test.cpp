// The change state dialog through the devserver: a state that needs an
// electronic signature signed, cancelled (nothing sent, the dialog open) or
// refused until the server ends the session (17: rejected, the log-off
// asked of the caller); one request per file in one bundle, a repository
// alone with its recursive flag, a preset state sent as it is.
#include "gui/operations/CMOXChangeStateDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "gui/framework/dialogs/MOXPaneOperationDialogs.h"
#include "gui/framework/document/MOXOpeners.h"
#include "gui/operations/MOXPaneOperationOpeners.h"
#include "protocol/CMOXRequestSetState.h"
#include "protocol/CMOXRequestValidateSignature.h"
#include "records/CMOXFileListObj.h"
#include "support/qt/MessageBoxes.h"
#include "support/qt/ModalSteps.h"
#include "records/CMOXWorkflow.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/SignatureSteps.h"

namespace {

using Session = tmoxqtest::OperationSession;

CMOXFileListObj* Item(const char* repository, const char* name, bool isRepository = false) {
    auto* item = new CMOXFileListObj();
    item->m_repositoryPath = CZQString(repository);
    item->m_name = CZQString(name);
    // A repository row names the default workflow, a file is in the default state.
    item->m_stateID = 1;
    if (isRepository) item->m_flags |= CMOXFileListObj::kFlagRepository;
    return item;
}

std::unique_ptr<CMOXFileList> List(std::initializer_list<CMOXFileListObj*> items) {
    std::unique_ptr<CMOXFileList> list(new CMOXFileList());
    for (CMOXFileListObj* item : items) list->AddMOXFileListObjToList(item, false, false);
    return list;
}

const std::vector<std::string> kSeed = {"file Main/a.txt text 1 0 a", "file Main/sub/b.txt text 1 0 b"};

// Every set-state request recorded: path, state, recursive, signed.
std::vector<std::string> StateRequests(const Session& s) {
    std::vector<std::string> out;
    for (const std::string& hex : s.record.All(CMOXRequestSetState::kType)) {
        CMOXRequestSetState request;
        tmoxtest::RequestRecord::ReadHex(hex, request);
        out.push_back(std::string(request.m_itemPath.GetSafeStringPtr()) + " " +
                      std::to_string(request.m_stateID) + (request.m_recursive ? " r" : "") +
                      (request.GetSignature() ? " signed" : ""));
    }
    return out;
}

void ChooseState(CMOXChangeStateDlg& dialog, const char* name) {
    dialog.m_comboNewState->setCurrentIndex(dialog.m_comboNewState->findText(name));
}

}  // namespace

class CMOXChangeStateDlgTest : public QObject {
    Q_OBJECT

private slots:
    void signature() {
        const struct Row {
            const char* name;
            std::vector<const char*> passwords;  // null: Cancel
            int result;
            bool logOff;
            std::vector<std::string> sent;
        } rows[] = {
            {"signed", {"pw"}, 1, false, {"Main/a.txt 5 signed"}},
            {"cancelled", {nullptr}, 0, false, {}},
            {"logged off", {"bad", "bad", "bad"}, 0, true, {}},
        };
        for (const Row& row : rows) {
            tmoxqtest::SignatureStates states;
            Session s(kSeed);
            QVERIFY(s.ok);
            QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
            const std::unique_ptr<CMOXFileList> files = List({Item("Main", "", true), Item("Main", "a.txt")});
            CMOXChangeStateDlg dialog(&s.doc, nullptr, "Main", files.get(), CMOXChangeStateDlg::kNoState);
            dialog.InitializeCtrls();
            ChooseState(dialog, "Approved");
            QCOMPARE(dialog.m_comboNewState->currentText(), QString("Approved"));
            std::deque<tmoxqtest::Step> steps;
            for (const char* password : row.passwords) steps.push_back(tmoxqtest::Sign(password));
            tmoxqtest::Driver driver(steps);
            const QStringList shown = driver.Run([&] { dialog.accept(); });
            QVERIFY2(driver.Done(), row.name);
            QVERIFY2(dialog.result() == row.result, row.name);
            QVERIFY2(dialog.IsLogOffRequested() == row.logOff, row.name);
            QVERIFY2(StateRequests(s) == row.sent, row.name);
            // Only the signature dialog's own refusals are shown.
            QVERIFY2(shown.size() == (row.logOff ? 3 : 0), qPrintable(shown.join("|")));
        }
    }

    // Files: one request each in one bundle, the repository item left out;
    // one repository alone: one request with the recursive flag; a preset
    // state outside the list goes as it is, and the server's refusal of it
    // (a member of the bundle) is shown with the dialog left open.
    void requests() {
        const struct Row {
            const char* name;
            std::function<std::unique_ptr<CMOXFileList>()> items;
            uint32_t preset;
            bool recursive;
            std::vector<std::string> sent;
            QStringList shown;
        } rows[] = {
            {"repository then files",
             [] { return List({Item("Main", "", true), Item("Main", "a.txt"), Item("Main/sub", "b.txt")}); },
             CMOXChangeStateDlg::kNoState,
             false,
             {"Main/a.txt 1", "Main/sub/b.txt 1"},
             {}},
            {"one repository", [] { return List({Item("Main/sub", "", true)}); }, CMOXChangeStateDlg::kNoState,
             true, {"Main/sub 1 r"}, {}},
            {"preset outside the list", [] { return List({Item("Main", "a.txt")}); }, 9, false, {"Main/a.txt 9"},
             {"Error setting state: Invalid destination state."}},
        };
        for (const Row& row : rows) {
            Session s(kSeed);
            QVERIFY(s.ok);
            QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
            const std::unique_ptr<CMOXFileList> files = row.items();
            CMOXChangeStateDlg dialog(&s.doc, nullptr, "Main", files.get(), row.preset);
            dialog.InitializeCtrls();
            if (row.preset == CMOXChangeStateDlg::kNoState) {
                ChooseState(dialog, "New");
            } else {
                QVERIFY(!dialog.m_comboNewState->isEnabled());
                QCOMPARE(dialog.m_comboNewState->count(), 0);
            }
            QCOMPARE(dialog.m_checkRecursive->isHidden(), !row.recursive);
            dialog.m_checkRecursive->setChecked(row.recursive);
            const QStringList shown = tmoxqtest::MessagesDuring([&] { dialog.accept(); });
            QVERIFY2(shown == row.shown, qPrintable(shown.join("|")));
            QCOMPARE(dialog.result(), row.shown.isEmpty() ? 1 : 0);
            QVERIFY2(StateRequests(s) == row.sent, row.name);
        }
    }

    // The server ends the session at the change itself (17): the dialog
    // closes with no box of its own and asks its opener to log off; the
    // file history's Set State opener, with no main window to log off,
    // tells it in a box.
    void aSessionEndedAtTheChange() {
        Session s(kSeed, false,
                  {"--fault", "member-error-type=" + std::to_string(CMOXRequestSetState::kType), "--fault",
                   "error-status=17"});
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        const std::unique_ptr<CMOXFileList> files = List({Item("Main", "", true), Item("Main", "a.txt")});
        {
            CMOXChangeStateDlg dialog(&s.doc, nullptr, "Main", files.get(), CMOXChangeStateDlg::kNoState);
            dialog.InitializeCtrls();
            ChooseState(dialog, "New");
            const QStringList shown = tmoxqtest::MessagesDuring([&] { dialog.accept(); });
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
            QCOMPARE(dialog.result(), 0);
            QVERIFY(dialog.IsLogOffRequested());
        }
        MOXRegisterPaneOperationDialogs();
        CMOXSetStateRequest request;
        request.doc = &s.doc;
        request.branch = "Main";
        request.files = files.get();
        bool accepted = true;
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXChangeStateDlg>([](CMOXChangeStateDlg& d) {
            ChooseState(d, "New");
            d.m_buttonOk->click();
        })});
        const QStringList shown = driver.Run([&] { accepted = MOXOpeners::Ask<CMOXSetStateOpener>(request); });
        QVERIFY(driver.Done());
        QVERIFY(!accepted);
        QCOMPARE(shown, QStringList{"Error setting state: Not logged in."});
    }

    // The states offered are those the files may move to in the workflow of
    // the repository row before them, or that a repository may be forced
    // into; none applies without a known workflow.
    void offeredStates() {
        const struct Row {
            const char* name;
            uint32_t workflow;  // the repository row's; 0xFFFFFFFF: no row
            bool repositoryOnly;
            const char* offered;
        } rows[] = {
            {"files after their repository", 1, false, "New|In Review|Done"},
            {"files without a workflow keep their own state", 0xFFFFFFFFu, false, "New"},
            {"repository without a workflow", 0, false, ""},
            {"unknown workflow", 7, false, ""},
            {"inherited workflow", CMOXWorkflowList::kDefaultWorkflowID, true, "New|In Review|Done"},
            {"one repository", 1, true, "New|In Review|Done"},
            {"one repository without a workflow", 0, true, ""},
        };
        for (const Row& row : rows) {
            Session s(kSeed);
            QVERIFY(s.ok);
            QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
            std::unique_ptr<CMOXFileList> files(new CMOXFileList());
            if (row.workflow != 0xFFFFFFFFu) {
                CMOXFileListObj* repository = Item("Main", "", true);
                repository->m_stateID = row.workflow;
                files->AddMOXFileListObjToList(repository, false, false);
            }
            if (!row.repositoryOnly) {
                files->AddMOXFileListObjToList(Item("Main", "a.txt"), false, false);
                files->AddMOXFileListObjToList(Item("Main/sub", "b.txt"), false, false);
            }
            CMOXChangeStateDlg dialog(&s.doc, nullptr, "Main", files.get(), CMOXChangeStateDlg::kNoState);
            dialog.InitializeCtrls();
            QStringList names;
            for (int i = 0; i < dialog.m_comboNewState->count(); ++i) names << dialog.m_comboNewState->itemText(i);
            const QString expected = *row.offered ? row.offered : "<No valid states>";
            QVERIFY2(names.join("|") == expected, qPrintable(QString(row.name) + ": " + names.join("|")));
            QVERIFY2(dialog.m_buttonOk->isEnabled() == (*row.offered != 0), row.name);
        }
    }

    // A file no state may follow (the document's query answers an empty
    // list): "<No valid states>", with the choice and OK off, so nothing can
    // be sent; the recursive box is checked and off.
    void aFileNoStateMayFollowHasNoValidStates() {
        Session s(kSeed);
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        std::unique_ptr<CMOXFileList> files(new CMOXFileList());
        files->AddMOXFileListObjToList(Item("Main", "", true), false, false);
        CMOXFileListObj* unknown = Item("Main", "a.txt");
        unknown->m_stateID = 999;  // a state the workflow does not know
        files->AddMOXFileListObjToList(unknown, false, false);
        CMOXChangeStateDlg dialog(&s.doc, nullptr, "Main", files.get(), CMOXChangeStateDlg::kNoState);
        dialog.InitializeCtrls();
        QCOMPARE(dialog.m_comboNewState->count(), 1);
        QCOMPARE(dialog.m_comboNewState->itemText(0), QStringLiteral("<No valid states>"));
        QVERIFY(!dialog.m_comboNewState->isEnabled());
        QVERIFY(!dialog.m_buttonOk->isEnabled());
        QVERIFY(dialog.m_checkRecursive->isChecked() && !dialog.m_checkRecursive->isEnabled());
        QVERIFY(StateRequests(s).empty());
    }

    // A picture of the dialog when TMOX_SCREENSHOT_DIR is set.
    void picture() {
        const QByteArray folder = qgetenv("TMOX_SCREENSHOT_DIR");
        if (folder.isEmpty()) QSKIP("TMOX_SCREENSHOT_DIR not set");
        Session s(kSeed);
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        const std::unique_ptr<CMOXFileList> files = List({Item("Main", "a.txt"), Item("Main/sub", "b.txt")});
        CMOXChangeStateDlg dialog(&s.doc, nullptr, "Main", files.get(), CMOXChangeStateDlg::kNoState);
        dialog.InitializeCtrls();
        dialog.show();
        QVERIFY(dialog.grab().save(QDir(folder).filePath("change-state.png")));
    }
};

TMOX_QTEST_CLASS(CMOXChangeStateDlgTest)
#include "CMOXChangeStateDlg_test.moc"
