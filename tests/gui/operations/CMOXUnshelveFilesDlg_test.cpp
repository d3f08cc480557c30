// The unshelve dialog end to end through the devserver: a shelved a.txt
// written back into the working directory of its own branch and of another
// branch, by the local file's state (edited or not, writable or not) and the
// answer to the question it raises; the metadata line rewritten only for the
// files' own branch; a branch without this computer's mapping writes nothing
// into the folder the reply names; a browsed folder; removal from the shelf;
// the remembered layout.
#include "gui/operations/CMOXUnshelveFilesDlg.h"

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <QApplication>
#include <QCheckBox>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDialogConfigurationManager.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "records/CMOXWorkingDirList.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/run/CMOXDesktopTransfer.h"
#include "protocol/CMOXRequestShelf.h"
#include "records/CMOXShelf.h"
#include "support/TestSupport.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/ScriptTool.h"
#include "support/qt/ShelveOneFile.h"

namespace {

using Session = tmoxqtest::OperationSession;

CZQString Z(const std::string& text) { return CZQString::fromUTF8(text.c_str()); }

const char* const kModified =
    "The following file is modified: \n%1 \nDo you want to replace it with the file from the shelf?";
const char* const kWritable =
    "The following file is writable: \n%1 \nDo you want to replace it with the file from the shelf?";
const char* const kOtherBranch =
    "The following file was shelved from a different branch: \n%1 \nDo you want to replace it with the file from "
    "the shelf?";
const char* const kOwn =
    "The following file is not recorded in its folder's metadata (a file of your own): \n%1 \nDo you want to "
    "replace it with the file from the shelf?";

// Shelves "shelved\n" as Main/NAME, based on version (empty: a new file),
// into the new shelf S, and gives the shelf back.
std::unique_ptr<CMOXShelf> Shelve(Session& s, const tmoxtest::TempDir& scratch, const std::string& name,
                                  const std::string& version) {
    return tmoxqtest::ShelveOneFile(s.doc, scratch, name, "shelved\n", version);
}

std::unique_ptr<CMOXShelf> ShelveA(Session& s, const tmoxtest::TempDir& scratch) {
    return Shelve(s, scratch, "a.txt", "1");
}

// A session of the seed lines, logged on, with a.txt on the new shelf S.
struct Shelved {
    explicit Shelved(const std::vector<std::string>& lines) : s(lines, true) {
        ok = s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server) && (shelf = ShelveA(s, scratch)) != nullptr;
    }
    tmoxtest::TempDir scratch;
    Session s;
    std::unique_ptr<CMOXShelf> shelf;
    bool ok = false;
};

// A session with Main/a.txt and the branch Dev, which this computer maps to a
// folder of its own, logged on.
struct TwoBranches {
    TwoBranches()
        : s({"file Main/a.txt text 1 1000 one\\n", "branch Dev Main", "workdiron tests ann Dev Main " + dev.path()},
            true) {
        ok = s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server);
    }
    tmoxtest::TempDir dev, scratch;
    Session s;
    bool ok = false;
};

// The branch id of this computer's mapping of the folder.
uint32_t DevBranchId(CMOXClientDoc& doc, const std::string& folder) {
    const auto list = doc.ClientCache()->GetWorkingDirectoriesForLocalMachine(nullptr);
    for (uint32_t i = 1; list && i <= list->GetCount(); ++i)
        if (list->FetchMOXWorkingDirListObjAt(i)->m_localDirectory == Z(folder))
            return list->FetchMOXWorkingDirListObjAt(i)->m_branchId;
    return 0xFFFFFFFFu;
}

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

void Touch(const std::string& path, time_t when) {
    struct utimbuf times {when, when};
    ::utime(path.c_str(), &times);
}

}  // namespace

class CMOXUnshelveFilesDlgTest : public QObject {
    Q_OBJECT

private slots:
    // The local a.txt by branch, state and answer: what was asked, what the
    // file holds after, and whether the metadata line took the base version.
    void targetRules() {
        struct Row {
            const char* name;
            bool otherBranch;
            bool present;
            bool edited;
            bool writable;
            const char* answer;  // none: no question expected
            const char* question;
            bool replaced;
        } rows[] = {
            {"same branch, absent", false, false, false, false, nullptr, nullptr, true},
            {"same branch, unedited read-only", false, true, false, false, nullptr, nullptr, true},
            {"same branch, unedited writable, skip", false, true, false, true, "&Skip", kWritable, false},
            {"same branch, unedited writable, replace", false, true, false, true, "R&eplace", kWritable, true},
            {"same branch, edited writable, skip", false, true, true, true, "&Skip", kModified, false},
            {"same branch, edited read-only, skip", false, true, true, false, "&Skip", kModified, false},
            {"same branch, edited writable, replace", false, true, true, true, "R&eplace", kModified, true},
            {"same branch, edited, cancel", false, true, true, true, "&Cancel", kModified, false},
            {"other branch, absent", true, false, false, false, nullptr, nullptr, true},
            {"other branch, edited writable, skip", true, true, true, true, "&Skip", kOtherBranch, false},
            {"other branch, read-only, skip", true, true, false, false, "&Skip", kOtherBranch, false},
            {"other branch, edited writable, replace", true, true, true, true, "R&eplace", kOtherBranch, true},
        };
        for (const Row& row : rows) {
            TwoBranches branches;
            QVERIFY2(branches.ok, row.name);
            Session& s = branches.s;
            const tmoxtest::TempDir &dev = branches.dev, &scratch = branches.scratch;
            const std::string folder = row.otherBranch ? dev.path() : s.work.path();
            const std::string local = folder + "/a.txt";
            if (row.present) {
                CMOXLocalFilePolicies policies;
                CMOXGetOptions options = s.GetOptions();
                if (row.otherBranch) {
                    Write(local, "one\n");
                } else {
                    QCOMPARE(s.Get(policies, 1, options), uint8_t(0));
                }
                if (row.edited) {
                    ::chmod(local.c_str(), 0644);
                    Write(local, "my work\n");
                    Touch(local, 1600000000);
                }
                ::chmod(local.c_str(), row.writable ? 0644 : 0444);
            }
            const std::string before = row.present ? tmoxtest::TempDir::read(local) : std::string();
            const std::string metadata = tmoxtest::TempDir::read(s.work.file(".MyMOXServerInfo"));
            std::unique_ptr<CMOXShelf> shelf = ShelveA(s, scratch);
            QVERIFY2(shelf && shelf->m_files.GetCount() == 1, row.name);

            CMOXUnshelveFilesDlg dialog(nullptr, &s.doc, shelf.get(), &shelf->m_files);
            if (row.otherBranch) {
                dialog.SetTargetBranch(DevBranchId(s.doc, dev.path()), "Dev");
            }
            QCOMPARE(dialog.m_editLocation->text(), QString::fromStdString(folder));
            std::deque<tmoxqtest::Step> steps{tmoxqtest::On<CMOXUnshelveFilesDlg>([](CMOXUnshelveFilesDlg& d) {
                d.m_checkRemoveFromShelf->setChecked(false);
                d.m_buttonOK->click();
            })};
            if (row.answer) steps.push_back(tmoxqtest::Answer(row.answer));
            tmoxqtest::Driver driver({steps.begin(), steps.end()});
            int result = -1;
            const QStringList shown = driver.Run([&]() { result = dialog.exec(); });
            const QStringList expected =
                row.question ? QStringList{QString(row.question).arg(QString::fromStdString(local)).trimmed()}
                             : QStringList();
            QVERIFY2(shown == expected, qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(result == 1, row.name);
            const std::string now = tmoxtest::TempDir::read(local);
            QVERIFY2(now == (row.replaced ? std::string("shelved\n") : before), row.name);
            // The metadata line takes the base version only for the files'
            // own branch; the other branch's folder gets none.
            if (row.otherBranch) {
                QVERIFY2(!Exists(dev.file(".MyMOXServerInfo")), row.name);
                QVERIFY2(tmoxtest::TempDir::read(s.work.file(".MyMOXServerInfo")) == metadata, row.name);
            } else if (row.replaced && row.present) {
                QVERIFY2(tmoxtest::TempDir::read(s.work.file(".MyMOXServerInfo")).find("a.txt;") !=
                             std::string::npos,
                         row.name);
            }
        }
    }

    // What stands where a shelved new file goes and no line records is the
    // user's own: a read-only file, and a link (whatever the file it names
    // holds), are asked about as such and replaced only on Replace; a
    // read-only file that holds the shelved bytes already is written
    // without a question; a FIFO there is named and left as it is.
    void ownFilesInTheWay() {
        tmoxtest::TempDir elsewhere;
        const std::string named = elsewhere.write("named.txt", "shelved\n");
        struct Row {
            const char* name;
            const char* holds;  // a read-only file's text; null: a link to named
            bool fifo;
            const char* answer;  // none: no question expected
            bool replaced;
        } rows[] = {
            {"read-only, skip", "my own\n", false, "&Skip", false},
            {"read-only, replace", "my own\n", false, "R&eplace", true},
            {"a link to a file that holds the shelved bytes, skip", nullptr, false, "&Skip", false},
            {"read-only, the shelved bytes", "shelved\n", false, nullptr, true},
            {"a FIFO", nullptr, true, nullptr, false},
        };
        for (const Row& row : rows) {
            tmoxtest::TempDir scratch;
            Session s({"file Main/a.txt text 1 1000 one\\n"}, true);
            QVERIFY2(s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server), row.name);
            const std::string local = s.work.file("new.txt");
            if (row.fifo) {
                QVERIFY2(::mkfifo(local.c_str(), 0644) == 0, row.name);
            } else if (row.holds) {
                Write(local, row.holds);
                ::chmod(local.c_str(), 0444);
            } else {
                QVERIFY2(::symlink(named.c_str(), local.c_str()) == 0, row.name);
            }
            std::unique_ptr<CMOXShelf> shelf = Shelve(s, scratch, "new.txt", "");
            QVERIFY2(shelf && shelf->m_files.GetCount() == 1, row.name);
            CMOXUnshelveFilesDlg dialog(nullptr, &s.doc, shelf.get(), &shelf->m_files);
            std::deque<tmoxqtest::Step> steps;
            if (row.answer) steps.push_back(tmoxqtest::Answer(row.answer));
            tmoxqtest::Driver driver({steps.begin(), steps.end()});
            const QStringList shown = driver.Run([&]() { dialog.accept(); });
            struct stat st;
            QVERIFY2(::lstat(local.c_str(), &st) == 0, row.name);
            if (row.fifo) {
                QVERIFY2(shown.size() == 1 && shown[0].startsWith("Error unshelving files: ") &&
                             shown[0].contains(QString::fromStdString("a FIFO stands at " + local)),
                         qPrintable(QString(row.name) + ": " + shown.join("|")));
                QVERIFY2(S_ISFIFO(st.st_mode), row.name);
                QVERIFY2(!dialog.IsShelfChanged(), row.name);
                continue;
            }
            const QStringList expected =
                row.answer ? QStringList{QString(kOwn).arg(QString::fromStdString(local)).trimmed().remove('\n')}
                           : QStringList();
            // The box wraps the question's long first line.
            QStringList flat;
            for (const QString& text : shown) flat << QString(text).remove('\n');
            QVERIFY2(flat == expected, qPrintable(QString(row.name) + ": " + shown.join("|")));
            if (row.replaced) {
                QVERIFY2(S_ISREG(st.st_mode) && tmoxtest::TempDir::read(local) == "shelved\n", row.name);
            } else if (row.holds) {
                QVERIFY2(S_ISREG(st.st_mode) && tmoxtest::TempDir::read(local) == row.holds, row.name);
            } else {
                char target[4096];
                const ssize_t n = ::readlink(local.c_str(), target, sizeof target);
                QVERIFY2(S_ISLNK(st.st_mode) && n > 0 && std::string(target, static_cast<size_t>(n)) == named,
                         row.name);
            }
        }
    }

    // Merge instead of Replace: three-way on the version the file was
    // shelved from (fetched from its branch, whichever branch it goes to),
    // two-way for a shelved new file or after a three-way merge that failed
    // (a tool that ran and saved nothing did not fail). The file counts as
    // unshelved, and
    // leaves the shelf, only when the tool saved it; otherwise the user's
    // work stays as it was and the file stays on the shelf. Nothing is moved
    // and the metadata file is untouched.
    void mergeByLocalState() {
        struct Row {
            const char* name;
            bool otherBranch;
            bool newFile;
            bool writable;
            bool saves;
            const char* question;
            bool threeWayFails = false;
        } rows[] = {
            {"same branch, edited writable, tool saves", false, false, true, true, kModified},
            {"same branch, edited read-only, tool saves nothing", false, false, false, false, kModified},
            {"same branch, the three-way tool fails", false, false, true, false, kModified, true},
            {"other branch, tool saves", true, false, true, true, kOtherBranch},
            {"other branch, read-only, tool saves nothing", true, false, false, false, kOtherBranch},
            {"new file, tool saves", false, true, true, true, kWritable},
            {"new file, tool saves nothing", false, true, true, false, kWritable},
        };
        for (const Row& row : rows) {
            TwoBranches branches;
            QVERIFY2(branches.ok, row.name);
            Session& s = branches.s;
            const tmoxtest::TempDir &dev = branches.dev, &scratch = branches.scratch;
            const std::string name = row.newFile ? "new.txt" : "a.txt";
            const std::string folder = row.otherBranch ? dev.path() : s.work.path();
            const std::string local = folder + "/" + name;
            if (!row.otherBranch && !row.newFile) {
                CMOXLocalFilePolicies policies;
                QVERIFY2(s.Get(policies, 1, s.GetOptions()) == 0, row.name);
                ::chmod(local.c_str(), 0644);
            }
            Write(local, "my work\n");
            Touch(local, 1600000000);
            ::chmod(local.c_str(), row.writable ? 0644 : 0444);
            const std::string metadata = tmoxtest::TempDir::read(folder + "/.MyMOXServerInfo");
            std::unique_ptr<CMOXShelf> shelf = Shelve(s, scratch, name, row.newFile ? "" : "1");
            QVERIFY2(shelf && shelf->m_files.GetCount() == 1, row.name);
            tmoxqtest::ScriptTool two, three;
            if (row.saves) {
                two.EditArgument(2);
                three.EditArgument(2);
            }
            if (row.threeWayFails) three.ExitWith(1);
            tmoxqtest::UseTool(s.doc, "*.txt", false, CMOXDiffMergeSettings::kSelectedApplication,
                               two.Template(" %1 %2"), CMOXDiffMergeSettings::kSelectedApplication,
                               three.Template(" %1 %2 %3"));
            CMOXUnshelveFilesDlg dialog(nullptr, &s.doc, shelf.get(), &shelf->m_files);
            if (row.otherBranch) dialog.SetTargetBranch(DevBranchId(s.doc, dev.path()), "Dev");
            tmoxqtest::Driver driver({tmoxqtest::On<CMOXUnshelveFilesDlg>([](CMOXUnshelveFilesDlg& d) {
                                          d.m_checkRemoveFromShelf->setChecked(true);
                                          d.m_checkDeleteShelf->setChecked(false);
                                          d.m_buttonOK->click();
                                      }),
                                      tmoxqtest::Answer("&Merge")});
            int result = -1;
            const QStringList shown = driver.Run([&]() { result = dialog.exec(); });
            QVERIFY2(shown == QStringList{QString(row.question).arg(QString::fromStdString(local)).trimmed()},
                     qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(result == 1, row.name);
            tmoxqtest::ScriptTool& ran = row.newFile ? two : three;
            QVERIFY2(ran.Ran(), row.name);
            // A three-way merge that failed is followed by the two-way one.
            const bool fallBack = row.threeWayFails;
            QVERIFY2((row.newFile ? three : two).Ran(fallBack ? 5000 : 0) == fallBack, row.name);
            QVERIFY2(ran.FileAt(1) == "shelved\n", row.name);
            QVERIFY2(ran.Arguments()[1] == local, row.name);
            if (!row.newFile) QVERIFY2(ran.FileAt(3) == "one\n", row.name);
            QVERIFY2(tmoxtest::TempDir::read(local) == (row.saves ? "merged by the tool\n" : "my work\n"), row.name);
            QVERIFY2(tmoxtest::TempDir::read(folder + "/.MyMOXServerInfo") == metadata, row.name);
            QVERIFY2(dialog.IsShelfChanged() == row.saves, row.name);
        }
    }

    // Files of repositories mapped to folders whose names differ only in
    // letter case (two folders here): the location names both.
    void foldersDifferingInCaseAreSeveralLocations() {
        tmoxtest::TempDir scratch;
        Session s({"file Main/a.txt text 1 1000 one\\n", "repo Main/x", "repo Main/y",
                   "workdiron tests ann Main Main/x {work}/W", "workdiron tests ann Main Main/y {work}/w"},
                  true);
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        std::unique_ptr<CMOXShelf> shelf = ShelveA(s, scratch);
        QVERIFY(shelf && shelf->m_files.GetCount() == 1);
        CMOXShelfFileList files;
        for (const char* below : {"x", "y"}) {
            CMOXShelfFile* file = shelf->m_files.FetchMOXShelfFileAt(1)->Clone();
            file->SetRelativeRepoPath(below);
            files.AddMOXShelfFile(file);
        }
        CMOXUnshelveFilesDlg dialog(nullptr, &s.doc, shelf.get(), &files);
        QCOMPARE(dialog.m_editLocation->text(), QStringLiteral("<Multiple working directories>"));
    }

    // Files shelved from two branches, each mapped to its own folder here:
    // the location shows where each was shelved from ("<Multiple working
    // directories>") until Override names one branch for them all.
    void theLocationFollowsEachFilesOwnBranchUntilOverridden() {
        TwoBranches t;
        QVERIFY(t.ok);
        std::unique_ptr<CMOXShelf> shelf = Shelve(t.s, t.scratch, "a.txt", "1");
        QVERIFY(shelf && shelf->m_files.GetCount() == 1);
        const uint32_t dev = DevBranchId(t.s.doc, t.dev.path());
        QVERIFY(dev != 0xFFFFFFFFu);
        CMOXShelfFileList files;
        files.AddMOXShelfFile(shelf->m_files.FetchMOXShelfFileAt(1)->Clone());
        CMOXShelfFile* fromDev = shelf->m_files.FetchMOXShelfFileAt(1)->Clone();
        fromDev->m_branchID = dev;
        files.AddMOXShelfFile(fromDev);
        CMOXUnshelveFilesDlg dialog(nullptr, &t.s.doc, shelf.get(), &files);
        QCOMPARE(dialog.m_editLocation->text(), QStringLiteral("<Multiple working directories>"));
        QVERIFY(dialog.m_buttonOK->isEnabled());
        dialog.SetTargetBranch(dev, "Dev");
        QCOMPARE(dialog.m_editLocation->text(), QString::fromStdString(t.dev.path()));
    }

    // The dialog and its progress carry the unshelve image. The bar follows
    // the bytes of the one file of a shelf of one; of more files it counts
    // them, the last batch of one included (31 and 1 for 32).
    void theUnshelveImageAndOneFilesBytes() {
        if (!g_ppixmapUnshelf) QVERIFY(MOXLoadAllResources());
        const auto image = [](const QIcon& icon) { return icon.pixmap(g_ppixmapUnshelf->size()).toImage(); };
        const QImage unshelve = image(QIcon(*g_ppixmapUnshelf));
        for (const int count : {1, 32}) {
            tmoxtest::TempDir scratch;
            Session s({"file Main/a.txt text 1 1000 one\\n"}, true);
            QVERIFY(s.ok);
            QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
            // Bytes that do not compress, so that the transfer reports them.
            std::string bytes(300 * 1024, '\0');
            uint32_t seed = 12345;
            for (char& c : bytes) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
            std::unique_ptr<CMOXShelf> shelf = tmoxqtest::ShelveOneFile(s.doc, scratch, "a.txt", bytes, "1");
            QVERIFY(shelf && shelf->m_files.GetCount() == 1);
            CMOXShelfFileList files;
            for (int i = 0; i < count; ++i) files.AddMOXShelfFile(shelf->m_files.FetchMOXShelfFileAt(1)->Clone());
            CMOXUnshelveFilesDlg dialog(nullptr, &s.doc, shelf.get(), &files);
            QVERIFY(image(dialog.windowIcon()) == unshelve);
            // The same shelved file each time: it stays on the shelf.
            dialog.m_checkRemoveFromShelf->setChecked(false);
            QImage progressIcon;
            int maximum = 0;
            QTimer sample;
            QObject::connect(&sample, &QTimer::timeout, [&] {
                for (QWidget* widget : QApplication::topLevelWidgets()) {
                    auto* progress = dynamic_cast<CVRProgressDlg*>(widget);
                    if (!progress || !progress->isVisible()) continue;
                    progressIcon = image(progress->windowIcon());
                    maximum = std::max(maximum, progress->maximum());
                }
            });
            sample.start(0);
            tmoxqtest::Driver driver({});
            driver.Otherwise([](QWidget* box) {
                return tmoxqtest::IsClientBox(box) && tmoxqtest::ClickClientBoxButton(box, "Re&place All");
            });
            const QStringList shown = driver.Run([&]() { dialog.accept(); });
            sample.stop();
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
            QVERIFY(progressIcon == unshelve);
            // (As a text file its line ends may be rewritten on the way.)
            QVERIFY(tmoxtest::TempDir::read(s.work.file("a.txt")).size() > 250 * 1024);
            if (count == 1)
                QVERIFY2(maximum > 250, qPrintable(QString::number(maximum)));
            else
                QCOMPARE(maximum, count);
        }
    }

    // A branch this computer maps nothing for: the reply names the other
    // computer's folder, and nothing is written there or anywhere else; the
    // failure's box carries the unshelve image.
    void replyFolderOutsideTheMapping() {
        if (!g_ppixmapUnshelf) QVERIFY(MOXLoadAllResources());
        tmoxtest::TempDir elsewhere, scratch;
        Session s({"file Main/a.txt text 1 1000 one\\n", "branch Dev Main",
                   "workdiron far-away ann Dev Main " + elsewhere.path()},
                  true);
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        std::unique_ptr<CMOXShelf> shelf = ShelveA(s, scratch);
        QVERIFY(shelf);
        CMOXUnshelveFilesDlg dialog(nullptr, &s.doc, shelf.get(), &shelf->m_files);
        // An id this computer maps nothing for; the requests name Dev.
        dialog.SetTargetBranch(1001, "Dev");
        QVERIFY(dialog.m_editLocation->text().isEmpty());
        QVERIFY(!dialog.m_buttonOK->isEnabled());
        QImage boxIcon;
        tmoxqtest::Driver driver({});
        driver.Otherwise([&](QWidget* box) {
            boxIcon = box->windowIcon().pixmap(g_ppixmapUnshelf->size()).toImage();
            return false;
        });
        const QStringList shown = driver.Run([&]() { dialog.accept(); });
        QVERIFY2(shown.size() == 1 && shown[0].startsWith("Error unshelving files: "), qPrintable(shown.join("|")));
        QVERIFY(boxIcon == QIcon(*g_ppixmapUnshelf).pixmap(g_ppixmapUnshelf->size()).toImage());
        QVERIFY(!Exists(elsewhere.file("a.txt")));
        QVERIFY(!Exists(s.work.file("a.txt")));
        QVERIFY(!dialog.IsShelfChanged());
    }

    // A browsed folder takes the file under its own name, without metadata;
    // removal empties the shelf and deletes it.
    void browsedFolderAndRemoval() {
        tmoxtest::TempDir chosen;
        Shelved shelved({"file Main/a.txt text 1 1000 one\\n"});
        QVERIFY(shelved.ok);
        Session& s = shelved.s;
        CMOXUnshelveFilesDlg dialog(nullptr, &s.doc, shelved.shelf.get(), &shelved.shelf->m_files);
        QVERIFY(dialog.m_checkRemoveFromShelf->isEnabled());
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXUnshelveFilesDlg>([](CMOXUnshelveFilesDlg& d) {
                                      d.m_buttonBrowse->click();
                                  }),
                                  tmoxqtest::ChooseFile(QString::fromStdString(chosen.path())),
                                  tmoxqtest::On<CMOXUnshelveFilesDlg>([](CMOXUnshelveFilesDlg& d) {
                                      d.m_checkRemoveFromShelf->setChecked(true);
                                      d.m_checkDeleteShelf->setChecked(true);
                                      d.m_buttonOK->click();
                                  })});
        int result = -1;
        const QStringList shown = driver.Run([&]() { result = dialog.exec(); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(result, 1);
        QCOMPARE(tmoxtest::TempDir::read(chosen.file("a.txt")), std::string("shelved\n"));
        QVERIFY(!Exists(chosen.file(".MyMOXServerInfo")));
        QVERIFY(dialog.IsShelfChanged());
        CMOXShelfList* shelves = nullptr;
        s.doc.Comms()->GetShelfList("Main", CZQString(), false, false, shelves);
        std::unique_ptr<CMOXShelfList> owned(shelves);
        QVERIFY(!shelves || !shelves->FetchMOXShelfByName("S"));
    }

    // Opening with no location: refused only when this computer has working
    // directories and none of the mainline's branches maps every file; with
    // none at all the dialog opens, OK waits for a browsed folder, and the
    // file lands there.
    void openingWithoutALocation() {
        tmoxtest::TempDir elsewhere, chosen;
        const struct {
            const char* name;
            std::vector<std::string> lines;
            bool opens;
        } rows[] = {
            {"a mapping of another mainline only",
             {"mainline Other MID-2", "workdiron tests ann Other Other " + elsewhere.path(),
              "workdiron far ann Main Main " + elsewhere.path()},
             false},
            {"no mapping on this computer", {"workdiron far ann Main Main " + elsewhere.path()}, true},
        };
        for (const auto& row : rows) {
            std::vector<std::string> lines = {"file Main/a.txt text 1 1000 one\\n"};
            lines.insert(lines.end(), row.lines.begin(), row.lines.end());
            Shelved shelved(lines);
            QVERIFY2(shelved.ok, row.name);
            CMOXUnshelveFilesDlg dialog(nullptr, &shelved.s.doc, shelved.shelf.get(), &shelved.shelf->m_files);
            QVERIFY2(dialog.m_editLocation->text().isEmpty(), row.name);
            bool okBefore = true;
            tmoxqtest::Driver driver({tmoxqtest::On<CMOXUnshelveFilesDlg>([&](CMOXUnshelveFilesDlg& d) {
                                          okBefore = d.m_buttonOK->isEnabled();
                                          d.m_buttonBrowse->click();
                                      }),
                                      tmoxqtest::ChooseFile(QString::fromStdString(chosen.path())),
                                      tmoxqtest::On<CMOXUnshelveFilesDlg>(
                                          [](CMOXUnshelveFilesDlg& d) { d.m_buttonOK->click(); })});
            int result = -1;
            const QStringList shown = driver.Run([&]() { result = dialog.exec(); });
            const QStringList refusal = {
                "Cannot unshelve files: You must have working directories set in a branch for all files being "
                "unshelved."};
            QVERIFY2(shown == (row.opens ? QStringList() : refusal), qPrintable(shown.join("|")));
            QVERIFY2(result == (row.opens ? 1 : 0), row.name);
            QVERIFY2(!okBefore || !row.opens, row.name);
            QVERIFY2(Exists(chosen.file("a.txt")) == row.opens, row.name);
            ::unlink(chosen.file("a.txt").c_str());
        }
    }

    // The layout text by version and segment count: what it restores (the
    // width; the height stays the dialog's own) and the version 1 text it is
    // written back as.
    void savedLayout() {
        struct Row {
            const char* text;
            bool read;     // taken as a layout text at all
            bool sized;    // the width restored
            bool remove, deleteEmpty;  // the boxes after it (both start checked)
        } rows[] = {
            {"1|640,300|1|0", true, true, true, false},
            {"1|640,300|0|1", true, true, false, true},
            {"1|640,300|0|0|", true, true, false, false},
            {"1|640,300|x|y", true, true, true, true},  // anything but "0" checks
            {"1|nonsense|0|0", true, false, false, false},
            {"0|640,300|", true, true, true, true},
            {"0|640,300|0|0", true, false, true, true},
            {"1|640,300|0", true, false, true, true},
            {"1|640,300|0|0|0", true, false, true, true},
            {"2|640,300|0|0", true, false, true, true},
            {"garbage", true, false, true, true},
            {"", false, false, true, true},
        };
        for (const Row& row : rows) {
            CMOXUnshelveFilesDlg dialog(nullptr, nullptr, nullptr, nullptr);
            dialog.resize(500, 180);
            dialog.m_checkRemoveFromShelf->setChecked(true);
            dialog.m_checkDeleteShelf->setChecked(true);
            const int height = dialog.height();
            CMOXDialogConfiguration_Parts layout(&dialog);
            QVERIFY2(layout.RestoreConfigurationFromRegistryString(CZQString(row.text)) == row.read, row.text);
            QVERIFY2(dialog.width() == (row.sized ? 640 : 500), row.text);
            QVERIFY2(dialog.height() == height || !row.sized, row.text);
            QVERIFY2(dialog.m_checkRemoveFromShelf->isChecked() == row.remove, row.text);
            QVERIFY2(dialog.m_checkDeleteShelf->isChecked() == row.deleteEmpty, row.text);
            const QString expected = QString("1|%1,%2|%3|%4")
                                         .arg(dialog.width())
                                         .arg(dialog.height())
                                         .arg(int(row.remove))
                                         .arg(int(row.deleteEmpty));
            QVERIFY2(ToQString(layout.BuildCurrentConfiguration()) == expected, row.text);
        }
    }

    // Through the dialog framework: the stored layout restored at the first
    // show (the boxes of the shelf's owner unchecked, the height at the
    // minimum size hint whatever the text says) and written at every hide.
    void layoutRestoredAndSaved() {
        Shelved shelved({"file Main/a.txt text 1 1000 one\\n"});
        QVERIFY(shelved.ok);
        Session& s = shelved.s;
        CMOXShelf* shelf = shelved.shelf.get();
        CMOXDialogConfigurationManager& layouts = s.doc.GetDialogConfigurationManager();
        QVERIFY(layouts.SetSavedConfiguration(kMOXDialogType_UnshelveFiles, CZQString("1|640,900|0|0")));
        CMOXUnshelveFilesDlg dialog(nullptr, &s.doc, shelf, &shelf->m_files);
        QVERIFY(dialog.m_checkRemoveFromShelf->isEnabled() && dialog.m_checkRemoveFromShelf->isChecked());
        dialog.show();
        QCOMPARE(dialog.width(), 640);
        QCOMPARE(dialog.height(), dialog.minimumSizeHint().height());
        QVERIFY(!dialog.m_checkRemoveFromShelf->isChecked());
        QVERIFY(!dialog.m_checkDeleteShelf->isChecked());
        QVERIFY(!dialog.m_checkDeleteShelf->isEnabled());
        const QString size = QString("%1,%2").arg(dialog.width()).arg(dialog.height());
        dialog.hide();
        QCOMPARE(ToQString(layouts.GetSavedConfiguration(kMOXDialogType_UnshelveFiles)), "1|" + size + "|0|0");
        dialog.show();
        dialog.m_checkRemoveFromShelf->setChecked(true);
        QVERIFY(dialog.m_checkDeleteShelf->isEnabled());
        dialog.hide();
        QCOMPARE(ToQString(layouts.GetSavedConfiguration(kMOXDialogType_UnshelveFiles)), "1|" + size + "|1|0");
    }

    // With TMOX_SCREENSHOT_DIR set, the dialog's picture is kept there.
    void screenshot() {
        if (qEnvironmentVariableIsEmpty("TMOX_SCREENSHOT_DIR")) QSKIP("no screenshot folder");
        Shelved shelved({"file Main/a.txt text 1 1000 one\\n"});
        QVERIFY(shelved.ok);
        Session& s = shelved.s;
        CMOXShelf* shelf = shelved.shelf.get();
        CMOXUnshelveFilesDlg dialog(nullptr, &s.doc, shelf, &shelf->m_files);
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXUnshelveFilesDlg>([](CMOXUnshelveFilesDlg& d) {
            d.grab().save(qEnvironmentVariable("TMOX_SCREENSHOT_DIR") + "/unshelve-files.png");
            d.reject();
        })});
        driver.Run([&]() { dialog.exec(); });
    }
};

TMOX_QTEST_CLASS(CMOXUnshelveFilesDlgTest)
#include "CMOXUnshelveFilesDlg_test.moc"
