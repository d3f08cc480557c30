// The get dialog end to end through the devserver, where it passes files
// over without a word: a repository of the selection whose files the user
// may not get (the right to get files, command 27, on that repository of the
// security branch), and the selected files a get by workflow state does not
// hold. The user's local copies of the files passed over stay as they were,
// whatever their state and the overwrite option.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QtTest>

#include <sys/stat.h>

#include <algorithm>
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

// bob's working directories: Main, Main/open and Main/locked in folders of
// those names. His group grants getting files, but its entry on Main/locked
// (in the mainline, record id 0) only shows the repository.
const std::vector<std::string> kRights = {
    "file Main/m.txt text 1 1000 em\\n",           "file Main/open/o.txt text 1 1000 oh\\n",
    "file Main/locked/l.txt text 1 1000 bee\\n",   "file Main/locked/l.txt text 2 2000 bee two\\n",
    "workdir bob Main Main {work}",                 "workdir bob Main Main/open {work}/open",
    "workdir bob Main Main/locked {work}/locked",   "group Readers bob 27,43",
    "grouprepo Readers 0 Main/locked 0x1"};

}  // namespace

class CMOXGetFilesDlgRightsTest : public QObject {
    Q_OBJECT

private slots:
    // As bob (kRights): a selection of l.txt of Main/locked and o.txt of
    // Main/open, each after its repository entry, gets o.txt into Main/open's
    // working directory and passes l.txt over, its local copy kept with the
    // overwrite option at Replace; so does a get of Main/locked alone, while
    // one of Main/open gets its file. With no security branch nothing is
    // checked and both files are got.
    void filesOfARepositoryTheUserMayNotGet() {
        struct Row {
            const char* name;
            std::vector<const char*> repositories;  // one: that repository alone, else both with their files
            uint32_t securityBranch;
            Local local;  // l.txt's local copy
            std::vector<std::string> sent;
        };
        const std::vector<const char*> both = {"Main/locked", "Main/open"};
        const Row rows[] = {
            {"files, no local copy", both, 0, Local::kNone, {"Main/open/o.txt"}},
            {"files, unedited copy", both, 0, Local::kUnedited, {"Main/open/o.txt"}},
            {"files, edited copy", both, 0, Local::kEdited, {"Main/open/o.txt"}},
            {"the repository alone", {"Main/locked"}, 0, Local::kEdited, {}},
            {"another repository alone", {"Main/open"}, 0, Local::kEdited, {"Main/open/o.txt"}},
            {"no security branch", both, CMOXGetFilesDlg::kNoSecurityBranch, Local::kNone,
             {"Main/locked/l.txt", "Main/open/o.txt"}},
        };
        for (const Row& row : rows) {
            Session s(kRights);
            QVERIFY2(s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server, "bob"), row.name);
            tmoxtest::TempDir& work = s.work;
            for (const char* folder : {"open", "locked"}) ::mkdir(work.file(folder).c_str(), 0755);
            PutLocalCopy(work, "locked/l.txt", row.local);
            const bool alone = row.repositories.size() == 1;
            // Main/NAME has the working directory NAME and the file N.txt (its first letter).
            auto entry = [&work](const std::string& repository) {
                return tmoxqtest::RepositoryItem(repository, work.file(repository.substr(5)));
            };
            // A selection over both repositories is made in the view of Main.
            std::unique_ptr<CMOXFileListObj> item(alone ? entry(row.repositories.front())
                                                        : tmoxqtest::RepositoryItem("Main", work.path()));
            CMOXGetFilesDlg dialog(&s.doc, item.get(), "Main", !alone, nullptr, row.securityBranch);
            auto* list = new CMOXFileList();
            for (const std::string repository : row.repositories) {
                list->AddMOXFileListObjToList(entry(repository).release(), false, false);
                if (alone) continue;
                CMOXFileListObj* file = tmoxqtest::FileItem(repository.substr(5, 1) + ".txt", kMOXFileTypeText);
                file->m_repositoryPath = CZQString::fromUTF8(repository.c_str());
                list->AddMOXFileListObjToList(file, false, false);
            }
            const Outcome out = Run(dialog, list, [](CMOXGetFilesDlg& d) {
                d.m_comboWritableFiles->setCurrentText("Replace");
            });
            QVERIFY2(out.shown.isEmpty(), qPrintable(QString(row.name) + ": " + out.shown.join("|")));
            QVERIFY2(out.result == 1 && out.asked == 0, row.name);
            QVERIFY2(FilesSent(s.record) == row.sent, row.name);
            const bool openGot = std::find(row.sent.begin(), row.sent.end(), "Main/open/o.txt") != row.sent.end();
            QVERIFY2(tmoxtest::Exists(work.file("open/o.txt")) == openGot, row.name);
            if (row.sent.size() == 2) QVERIFY2(tmoxtest::TempDir::read(work.file("locked/l.txt")) == "bee two\n", row.name);
            else QVERIFY2(LocalCopyKept(work, "locked/l.txt", row.local), row.name);
        }
    }

    // As bob (kRights), a recursive get of Main, whose sub-repository
    // Main/locked he may not get files of: Main's and Main/open's files are got into their working
    // directories, Main/locked's are passed over and its local copy kept;
    // with no security branch all are got.
    void recursiveGetPassesOverARepository() {
        struct Row {
            const char* name;
            uint32_t securityBranch;
            Local local;
            std::vector<std::string> sent;
        };
        const Row rows[] = {
            {"no local copy", 0, Local::kNone, {"Main/m.txt", "Main/open/o.txt"}},
            {"edited copy", 0, Local::kEdited, {"Main/m.txt", "Main/open/o.txt"}},
            {"no security branch", CMOXGetFilesDlg::kNoSecurityBranch, Local::kNone,
             {"Main/locked/l.txt", "Main/m.txt", "Main/open/o.txt"}},
        };
        for (const Row& row : rows) {
            Session s(kRights);
            QVERIFY2(s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server, "bob"), row.name);
            for (const char* folder : {"open", "locked"}) ::mkdir(s.work.file(folder).c_str(), 0755);
            PutLocalCopy(s.work, "locked/l.txt", row.local);
            std::unique_ptr<CMOXFileListObj> item(tmoxqtest::RepositoryItem("Main", s.work.path()));
            CMOXGetFilesDlg dialog(&s.doc, item.get(), "Main", false, nullptr, row.securityBranch);
            auto* list = new CMOXFileList();
            list->AddMOXFileListObjToList(item->Clone(), false, false);
            const Outcome out = Run(dialog, list, [](CMOXGetFilesDlg& d) {
                d.m_comboWritableFiles->setCurrentText("Replace");
                d.m_checkRecursive->setChecked(true);
            });
            QVERIFY2(out.shown.isEmpty(), qPrintable(QString(row.name) + ": " + out.shown.join("|")));
            QVERIFY2(out.result == 1 && out.asked == 0, row.name);
            std::vector<std::string> sent = FilesSent(s.record);
            std::sort(sent.begin(), sent.end());
            QVERIFY2(sent == row.sent, row.name);
            QVERIFY2(tmoxtest::TempDir::read(s.work.file("m.txt")) == "em\n", row.name);
            QVERIFY2(tmoxtest::TempDir::read(s.work.file("open/o.txt")) == "oh\n", row.name);
            if (row.sent.size() == 3) QVERIFY2(tmoxtest::TempDir::read(s.work.file("locked/l.txt")) == "bee two\n", row.name);
            else QVERIFY2(LocalCopyKept(s.work, "locked/l.txt", row.local), row.name);
        }
    }

    // As bob (kRights), a recursive get of Main whose passed-over
    // Main/locked has a link to a folder outside as its local folder, and a
    // sub-repository Main/locked/deep he may get files of, its folder below
    // that link: the walk, which never looked at Main/locked, refuses
    // Main/locked/deep (nothing written outside, no file of it asked for, the
    // refusal said, the run not taken for a success); the other folders' files
    // are got. With Main/locked a real folder, deep's file is got.
    void aFolderBelowAPassedOverLinkIsRefused() {
        for (const bool link : {true, false}) {
            const char* name = link ? "passed-over folder is a link" : "passed-over folder is a folder";
            std::vector<std::string> seed = kRights;
            seed.insert(seed.end(), {"file Main/locked/deep/d.txt text 1 1000 dee\\n",
                                     "workdir bob Main Main/locked/deep {work}/locked/deep",
                                     "grouprepo Readers 0 Main/locked/deep 0x9"});
            Session s(seed);
            QVERIFY2(s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server, "bob"), name);
            ::mkdir(s.work.file("open").c_str(), 0755);
            if (link) {
                ::mkdir((s.outside.path() + "/deep").c_str(), 0755);
                QVERIFY(::symlink(s.outside.path().c_str(), s.work.file("locked").c_str()) == 0);
            } else {
                ::mkdir(s.work.file("locked").c_str(), 0755);
                ::mkdir(s.work.file("locked/deep").c_str(), 0755);
            }
            std::unique_ptr<CMOXFileListObj> item(tmoxqtest::RepositoryItem("Main", s.work.path()));
            CMOXGetFilesDlg dialog(&s.doc, item.get(), "Main", false, nullptr, 0);
            auto* list = new CMOXFileList();
            list->AddMOXFileListObjToList(item->Clone(), false, false);
            const Outcome out = Run(dialog, list, [](CMOXGetFilesDlg& d) {
                d.m_comboWritableFiles->setCurrentText("Replace");
                d.m_checkRecursive->setChecked(true);
            });
            std::vector<std::string> sent = FilesSent(s.record);
            std::sort(sent.begin(), sent.end());
            QVERIFY2(tmoxtest::TempDir::read(s.work.file("m.txt")) == "em\n", name);
            QVERIFY2(tmoxtest::TempDir::read(s.work.file("open/o.txt")) == "oh\n", name);
            if (link) {
                QVERIFY2((sent == std::vector<std::string>{"Main/m.txt", "Main/open/o.txt"}), name);
                QVERIFY2(tmoxtest::Names(s.outside.path()) == std::vector<std::string>{"deep"}, name);
                QVERIFY2(tmoxtest::Names(s.outside.path() + "/deep").empty(), name);
                QVERIFY2(out.shown.join("|").contains("symbolic link"), qPrintable(out.shown.join("|")));
            } else {
                QVERIFY2((sent == std::vector<std::string>{"Main/locked/deep/d.txt", "Main/m.txt",
                                                           "Main/open/o.txt"}),
                         name);
                QVERIFY2(tmoxtest::TempDir::read(s.work.file("locked/deep/d.txt")) == "dee\n", name);
                QVERIFY2(out.shown.isEmpty(), qPrintable(out.shown.join("|")));
                QVERIFY2(out.result == 1, name);
            }
        }
    }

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
