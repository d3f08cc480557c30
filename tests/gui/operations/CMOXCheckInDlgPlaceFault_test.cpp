// A check-in whose file went in while nothing could be placed in the working
// folder afterwards: neither the returned copy nor the rewritten metadata
// file. Runs only under its own test entry, which arms TMOX_TEST_LOCAL_FAULT
// (place:EACCES:0:FOLDER) before the program starts; the check-out before
// it is made by tmox, unarmed.
#include <sys/stat.h>

#include <QTextEdit>
#include <QtTest>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/operations/CMOXCheckInDlg.h"
#include "records/CMOXFileListObj.h"
#include "support/DevServer.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/DesktopRuns.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/PromptScript.h"
#include "support/qt/QtTestMain.h"

namespace {

// The folder every placing below fails in, from the armed switch; empty
// when the switch is not armed so.
std::string FaultFolder() {
    const QString fault = qEnvironmentVariable("TMOX_TEST_LOCAL_FAULT");
    if (!fault.startsWith(QLatin1String("place:EACCES:0:"))) return std::string();
    return fault.section(QLatin1Char(':'), 3).toStdString();
}

// A devserver with Main's a.txt and ann's working directory in the folder,
// a.txt checked out there by tmox (unarmed) and edited.
struct CheckedOutThere {
    explicit CheckedOutThere(const std::string& folder) : folder(folder) {
        tmoxtest::RemoveTree(folder);
        ::mkdir(folder.c_str(), 0755);
        std::vector<std::string> args = record.ServerArgs();
        args.insert(args.end(),
                    {"--user", "ann:pw", "--line", "mainline Main MID-1", "--line",
                     "file Main/a.txt text 1 1000 one\\n", "--line", "workdir ann Main Main " + folder});
        if (!server.Start(args)) return;
        const tmoxtest::ProgramResult checkout = tmoxtest::RunProgram(
            tmoxtest::TmoxProgramPath(), {"checkout", "a.txt", "-pMain", "-bMain", "-c-", "-q",
                                          "-z127.0.0.1:" + std::to_string(server.port()), "-yann:pw"});
        if (checkout.exitCode != 0) return;
        const std::string local = folder + "/a.txt";
        ::chmod(local.c_str(), 0644);
        {
            FILE* f = std::fopen(local.c_str(), "wb");
            if (!f) return;
            std::fputs("edited\n", f);
            std::fclose(f);
        }
        const struct timespec edited[2] = {{1500000000, 0}, {1500000000, 0}};
        ::utimensat(AT_FDCWD, local.c_str(), edited, 0);
        metadata = tmoxtest::TempDir::read(folder + "/.MyMOXServerInfo");
        ok = !metadata.empty() && tmoxqtest::PointAtDevServer(doc, server) == 0;
    }
    std::unique_ptr<CMOXFileList> Selection() const {
        std::unique_ptr<CMOXFileList> list(new CMOXFileList());
        CMOXFileListObj* item = tmoxqtest::FileItem("a.txt", kMOXFileTypeText);
        item->m_checkedOutBy = "ann";
        list->AddMOXFileListObjToList(item, false, false);
        return list;
    }
    std::string folder;
    tmoxtest::TempHome home;
    tmoxtest::RequestRecord record;
    tmoxtest::DevServer server;
    CMOXClientDoc doc;
    std::string metadata;
    bool ok = false;
};

}  // namespace

class CMOXCheckInDlgPlaceFaultTest : public QObject {
    Q_OBJECT

    std::string m_folder;

private slots:
    void initTestCase() {
        m_folder = FaultFolder();
        // The programs this test starts run unarmed.
        ::unsetenv("TMOX_TEST_LOCAL_FAULT");
    }

    // The run: "Error copying files" (29), its text naming both failures, the
    // file's own status 0 with its new version; the user's edit and the
    // metadata file as they were.
    void theRunReportsBoth() {
        if (m_folder.empty()) QSKIP("runs with the place fault armed only");
        CheckedOutThere s(m_folder);
        QVERIFY2(s.ok, s.server.error().c_str());
        std::vector<uint8_t> statuses;
        std::vector<CZQString> versions;
        CZQString errorText;
        const uint8_t status =
            tmoxqtest::CheckinFiles(nullptr, &s.doc, nullptr, {CZQString("a.txt")},
                                    tmoxqtest::OperationSession::CheckinOptions(), 0xFFFFFFFFu, statuses, versions,
                                    errorText);
        const std::string text = tmoxtest::Text(errorText);
        QVERIFY2(status == kCmdStatusErrorCopyingFiles, (std::to_string(status) + " " + text).c_str());
        QVERIFY2(text.find("Could not place the file " + m_folder + "/a.txt") != std::string::npos,
                 text.c_str());
        QVERIFY2(text.find("Cannot update the metadata file of the working directory") != std::string::npos,
                 text.c_str());
        QCOMPARE(statuses, std::vector<uint8_t>{0});
        QCOMPARE(tmoxtest::Text(versions[0]), std::string("2"));
        QCOMPARE(tmoxtest::TempDir::read(m_folder + "/a.txt"), std::string("edited\n"));
        QCOMPARE(tmoxtest::TempDir::read(m_folder + "/.MyMOXServerInfo"), s.metadata);
    }

    // The check-in dialog's OK: one box names both failures, and the dialog
    // does not close as after a check-in that stands; the file checked in
    // leaves its list. The user's edit survives.
    void theDialogDoesNotCloseAsIfTheCheckInStood() {
        if (m_folder.empty()) QSKIP("runs with the place fault armed only");
        CheckedOutThere s(m_folder);
        QVERIFY2(s.ok, s.server.error().c_str());
        CMOXCheckInDlg dialog(nullptr, &s.doc, "Main", nullptr, false, "Main");
        std::unique_ptr<CMOXFileList> list = s.Selection();
        dialog.SetFilesToCheckin(list.get());
        list->EmptyListAndDeleteContents();
        int result = -1;
        bool openAfterOK = false;
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXCheckInDlg>([&](CMOXCheckInDlg& d) {
            d.m_editComments->setPlainText("work");
            d.m_buttonOK->click();
            openAfterOK = d.isVisible();
            if (openAfterOK) d.reject();
        })});
        const QStringList shown = driver.Run([&]() { result = dialog.exec(); });
        QVERIFY2(shown.size() == 1, qPrintable(shown.join("|")));
        QVERIFY2(shown[0].contains("Could not place the file") && shown[0].contains("metadata file"),
                 qPrintable(shown[0]));
        QVERIFY(openAfterOK);
        QCOMPARE(result, 0);
        QVERIFY(dialog.GetFilesRemoved());
        QCOMPARE(tmoxtest::TempDir::read(m_folder + "/a.txt"), std::string("edited\n"));
    }

    void cleanupTestCase() {
        if (!m_folder.empty()) tmoxtest::RemoveTree(m_folder);
    }
};

TMOX_QTEST_CLASS(CMOXCheckInDlgPlaceFaultTest)
#include "CMOXCheckInDlgPlaceFault_test.moc"
