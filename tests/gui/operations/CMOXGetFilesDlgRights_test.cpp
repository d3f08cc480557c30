// The get dialog end to end through the devserver, where it passes files
// over without a word: a get by workflow state leaves out the selected files
// the state does not hold. The user's local copies of the files passed over
// stay as they were, whatever their state and the overwrite option.
#include <QComboBox>
#include <QPushButton>
#include <QtTest>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/operations/CMOXGetFilesDlg.h"
#include "protocol/CMOXRequestGetFile.h"
#include "records/CMOXFileListObj.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/PromptScript.h"
#include "support/qt/QtTestMain.h"

namespace {

using Session = tmoxqtest::OperationSession;

// The server paths of the files the server was asked to send, in order.
std::vector<std::string> FilesSent(const tmoxtest::RequestRecord& record) {
    std::vector<std::string> paths;
    for (const std::string& hex : record.All(CMOXRequestGetFile::kType)) {
        CMOXRequestGetFile get;
        paths.push_back(tmoxtest::RequestRecord::ReadHex(hex, get) ? get.m_filePath.GetSafeStringPtr() : "?");
    }
    return paths;
}

// What a run of the dialog showed and asked, and how it ended.
struct Outcome {
    int result = -1;
    QStringList shown;
    size_t asked = 0;
};

// Runs the dialog on the list (owned by it): act sets its controls, then OK
// is pressed; a question is answered Cancel.
Outcome Run(CMOXGetFilesDlg& dialog, CMOXFileList* list, const std::function<void(CMOXGetFilesDlg&)>& act) {
    dialog.SetFilesToRetrieve(list, true);
    tmoxqtest::PromptScript script;
    Outcome out;
    tmoxqtest::Driver driver({tmoxqtest::On<CMOXGetFilesDlg>([&act](CMOXGetFilesDlg& d) {
        act(d);
        d.m_buttonOK->click();
    })});
    out.shown = driver.Run([&]() { out.result = dialog.exec(); });
    out.asked = script.asked.size();
    return out;
}

// A local copy in the folder: none, the version got before (read-only, as
// a get leaves it), or the user's edit (writable).
enum class Local { kNone, kUnedited, kEdited };

const char* LocalText(Local local) { return local == Local::kEdited ? "mine\n" : "bee\n"; }

void PutLocalCopy(const tmoxtest::TempDir& folder, const std::string& name, Local local) {
    if (local == Local::kNone) return;
    ::chmod(folder.write(name, LocalText(local)).c_str(), local == Local::kEdited ? 0644 : 0444);
}

// The copy is as PutLocalCopy left it.
bool LocalCopyKept(const tmoxtest::TempDir& folder, const std::string& name, Local local) {
    if (local == Local::kNone) return !tmoxtest::Exists(folder.file(name));
    return tmoxtest::TempDir::read(folder.file(name)) == LocalText(local) &&
           tmoxtest::IsReadOnly(folder.file(name)) == (local == Local::kUnedited);
}

}  // namespace

class CMOXGetFilesDlgRightsTest : public QObject {
    Q_OBJECT

private slots:
    // A get by state ("Done") of a.txt, which is in it, and b.txt, which is
    // not: only a.txt is asked for and got, from a selection of the two files
    // or of the whole repository; b.txt's local copy is left as it was, with
    // the overwrite option at Replace.
    void stateGetPassesOverFilesInOtherStates() {
        struct Row {
            const char* name;
            bool repository;
            Local local;
        };
        const Row rows[] = {
            {"files, no local copy", false, Local::kNone},
            {"files, unedited copy", false, Local::kUnedited},
            {"files, edited copy", false, Local::kEdited},
            {"repository, unedited copy", true, Local::kUnedited},
            {"repository, edited copy", true, Local::kEdited},
        };
        for (const Row& row : rows) {
            Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 bee\\n",
                       "file Main/b.txt text 2 2000 bee two\\n", "state Main/a.txt 3"});
            QVERIFY2(s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server), row.name);
            PutLocalCopy(s.work, "b.txt", row.local);
            std::unique_ptr<CMOXFileListObj> item(tmoxqtest::RepositoryItem("Main", s.work.path()));
            CMOXGetFilesDlg dialog(&s.doc, item.get(), "Main", false, nullptr);
            auto* list = new CMOXFileList();
            if (row.repository) list->AddMOXFileListObjToList(item->Clone(), false, false);
            else
                for (const char* name : {"a.txt", "b.txt"})
                    list->AddMOXFileListObjToList(tmoxqtest::FileItem(name, kMOXFileTypeText), false, false);
            QString offered;
            const Outcome out = Run(dialog, list, [&offered](CMOXGetFilesDlg& d) {
                d.m_comboGetByType->setCurrentIndex(3);
                d.m_comboState->setCurrentText("Done");
                offered = d.m_comboState->currentText();
                d.m_comboWritableFiles->setCurrentText("Replace");
            });
            QVERIFY2(offered == "Done", row.name);
            QVERIFY2(out.shown.isEmpty(), qPrintable(QString(row.name) + ": " + out.shown.join("|")));
            QVERIFY2(out.result == 1 && out.asked == 0, row.name);
            QVERIFY2(FilesSent(s.record) == std::vector<std::string>{"Main/a.txt"}, row.name);
            QVERIFY2(tmoxtest::TempDir::read(s.work.file("a.txt")) == "one\n", row.name);
            QVERIFY2(LocalCopyKept(s.work, "b.txt", row.local), row.name);
        }
    }
};

TMOX_QTEST_CLASS(CMOXGetFilesDlgRightsTest)
#include "CMOXGetFilesDlgRights_test.moc"
