// The shelve and unshelve dialogs on a disk where nothing can be placed:
// the shelved original cannot replace the working file, the unshelved file
// cannot take its place in the chosen folder. Runs only under its own test
// entry, which arms TMOX_TEST_LOCAL_FAULT (place:ENOSPC:0:FOLDER) before
// the program starts; the get before the shelving is made by tmox, unarmed.
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QPushButton>
#include <QtTest>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "gui/operations/CMOXShelveFilesDlg.h"
#include "gui/operations/CMOXUnshelveFilesDlg.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXShelf.h"
#include "support/DevServer.h"
#include "support/RunProgram.h"
#include "support/ShelvedContents.h"
#include "support/TestSupport.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/ShelveOneFile.h"

namespace {

// The folder every placing below fails in, from the armed switch; empty
// when the switch is not armed so.
std::string FaultFolder() {
    const QString fault = qEnvironmentVariable("TMOX_TEST_LOCAL_FAULT");
    if (!fault.startsWith(QLatin1String("place:ENOSPC:0:"))) return std::string();
    return fault.section(QLatin1Char(':'), 3).toStdString();
}

}  // namespace

class CMOXShelfDlgPlaceFaultTest : public QObject {
    Q_OBJECT

    std::string m_folder;

private slots:
    void initTestCase() {
        m_folder = FaultFolder();
        // The programs this test starts run unarmed.
        ::unsetenv("TMOX_TEST_LOCAL_FAULT");
        if (!m_folder.empty()) {
            tmoxtest::RemoveTree(m_folder);
            ::mkdir(m_folder.c_str(), 0755);
        }
    }

    // "Get original version" with a working file the original cannot
    // replace: the box says the file was shelved and why its original is
    // not in place; the shelf holds the edit, the working file keeps it.
    void theShelvedFileWhoseOriginalCannotComeBack() {
        if (m_folder.empty()) QSKIP("runs with the place fault armed only");
        const std::string work = m_folder + "/shelve";
        ::mkdir(work.c_str(), 0755);
        tmoxtest::TempHome home;
        tmoxtest::DevServer server;
        QVERIFY(server.Start({"--user", "ann:pw", "--line", "mainline Main MID-1", "--line",
                              "file Main/a.txt text 1 1000 one\\n", "--line", "workdir ann Main Main " + work}));
        const tmoxtest::ProgramResult got = tmoxtest::RunProgram(
            tmoxtest::TmoxProgramPath(),
            {"get", "a.txt", "-pMain", "-bMain", "-z127.0.0.1:" + std::to_string(server.port()), "-yann:pw"});
        QVERIFY2(got.exitCode == 0, got.err.c_str());
        const std::string a = work + "/a.txt";
        ::chmod(a.c_str(), 0644);
        FILE* f = std::fopen(a.c_str(), "wb");
        QVERIFY(f);
        std::fputs("my edit\n", f);
        std::fclose(f);
        CMOXClientDoc doc;
        QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
        CMOXShelf shelf;
        shelf.m_name = "P";
        CZQString error;
        QCOMPARE(int(doc.Comms()->AddEditShelf("Main", &shelf, error)), 0);
        CMOXFileList* raw = nullptr;
        doc.Comms()->GetFileList(CMOXFileListQuery("Main", "Main").FifthFlag(), raw);
        std::unique_ptr<CMOXFileList> all(raw);
        QVERIFY(all);
        // The listed a.txt, in the working folder.
        CMOXFileList list;
        for (uint32_t i = 1; i <= all->GetCount(); ++i) {
            const CMOXFileListObj* entry = all->FetchMOXFileListObjAt(i);
            if (!entry || entry->IsRepository()) continue;
            CMOXFileListObj* file = entry->Clone();
            file->SetCheckoutWorkDir(CZQString::fromUTF8(work.c_str()));
            list.AddMOXFileListObjToList(file, false, false);
        }
        QCOMPARE(int(list.GetCount()), 1);
        bool changed = false;
        uint8_t status = 255;
        tmoxqtest::Driver driver({});
        const QStringList shown = driver.Run([&]() {
            status = CMOXShelveFilesDlg::AddFilesToShelf(nullptr, &doc, 0xFFFFFFFFu, "P", "Main", "Main", &list,
                                                         true, false, false, changed);
        });
        QVERIFY2(shown.size() == 1, qPrintable(shown.join("|")));
        const QString expected = QString::fromStdString(
            "Error shelving files: The file was shelved, but its original version could not replace the local file, "
            "which is as it was: Could not rename local file: " + a + " (No space left on device).");
        QVERIFY2(QString(shown[0]).remove('\n') == expected, qPrintable(shown[0]));
        QVERIFY(status != 0);
        QVERIFY(changed);
        QCOMPARE(tmoxtest::ShelvedContents(*doc.Comms(), "Main", "P", "a.txt"), std::string("my edit\n"));
        QCOMPARE(tmoxtest::TempDir::read(a), std::string("my edit\n"));
    }

    // A browsed folder where the file cannot be placed: the box gives the
    // reason, nothing is written, and the file stays in the shelf although
    // removal was asked for.
    void theUnshelvedFileThatCannotBePlaced() {
        if (m_folder.empty()) QSKIP("runs with the place fault armed only");
        const std::string chosen = m_folder + "/unshelve";
        ::mkdir(chosen.c_str(), 0755);
        tmoxqtest::OperationSession s({"file Main/a.txt text 1 1000 one\\n"}, true);
        QVERIFY(s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server));
        tmoxtest::TempDir scratch;
        std::unique_ptr<CMOXShelf> shelf = tmoxqtest::ShelveOneFile(s.doc, scratch, "a.txt", "shelved\n", "1");
        QVERIFY(shelf);
        CMOXUnshelveFilesDlg dialog(nullptr, &s.doc, shelf.get(), &shelf->m_files);
        bool openAfterOK = false;
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXUnshelveFilesDlg>([](CMOXUnshelveFilesDlg& d) {
                                      d.m_buttonBrowse->click();
                                  }),
                                  tmoxqtest::ChooseFile(QString::fromStdString(chosen)),
                                  tmoxqtest::On<CMOXUnshelveFilesDlg>([&](CMOXUnshelveFilesDlg& d) {
                                      d.m_checkRemoveFromShelf->setChecked(true);
                                      d.m_buttonOK->click();
                                      openAfterOK = d.isVisible();
                                      if (openAfterOK) d.reject();
                                  })});
        const QStringList shown = driver.Run([&]() { dialog.exec(); });
        QVERIFY2(shown.size() == 1, qPrintable(shown.join("|")));
        const QString expected = QString::fromStdString("Error unshelving files: Could not rename local file: " +
                                                        chosen + "/a.txt (No space left on device)");
        QVERIFY2(QString(shown[0]).remove('\n') == expected, qPrintable(shown[0]));
        QVERIFY(::access((chosen + "/a.txt").c_str(), F_OK) != 0);
        QCOMPARE(tmoxtest::ShelvedContents(*s.doc.Comms(), "Main", "S", "a.txt"), std::string("shelved\n"));
    }

    void cleanupTestCase() {
        if (!m_folder.empty()) tmoxtest::RemoveTree(m_folder);
    }
};

TMOX_QTEST_CLASS(CMOXShelfDlgPlaceFaultTest)
#include "CMOXShelfDlgPlaceFault_test.moc"
