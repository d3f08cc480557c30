// The get and check-out dialogs' selection (the files field, who owns the
// items), the history target folder, the folder question, and the desktop
// get into the working directories through the devserver (a repository with
// sub-repositories whose folders are made, skipped or cloaked) and of one
// file.
#include <QLineEdit>
#include <QRadioButton>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QtTest>

#include <sys/stat.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "foundation/files/ZQFileSystem.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/run/CMOXCreateDirectoryDlg.h"
#include "gui/operations/CMOXGetCheckoutCommonDlg.h"
#include "gui/run/CMOXDesktopTransfer.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXFileListObj.h"
#include "support/qt/DesktopRuns.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/PromptScript.h"
#include "support/qt/QtTestMain.h"

namespace {

using Session = tmoxqtest::OperationSession;
namespace Answer = CMOXCreateDirAnswer;

// Copies the bytes into a std::string, so comparisons go by content and the result may outlive a
// temporary CZQString argument.
std::string S(const CZQString& text) { return text.GetSafeStringPtr(); }

// The item is allocated here and belongs to the caller; selectionLedByItsRepository puts it in a
// unique_ptr. An empty workDir leaves the check-out working directory unset.
CMOXFileListObj* Repository(const std::string& path, const std::string& workDir) {
    auto* item = new CMOXFileListObj();
    item->m_flags = CMOXFileListObj::kFlagRepository;
    item->m_repositoryPath = CZQString::fromUTF8(path.c_str());
    if (!workDir.empty()) item->SetCheckoutWorkDir(CZQString::fromUTF8(workDir.c_str()));
    return item;
}

// Allocated for the list it is added to. No version is set here, so the "1" that
// selectionLedByItsRepository reads later shows that the server's record took this item's place.
CMOXFileListObj* File(const std::string& repository, const std::string& name) {
    auto* item = new CMOXFileListObj();
    item->m_repositoryPath = CZQString::fromUTF8(repository.c_str());
    item->m_name = CZQString::fromUTF8(name.c_str());
    item->m_fileType = kMOXFileTypeText;
    return item;
}

// "Main", "Main/a.txt", ...: a repository entry by its path, a file by
// repository and name.
std::vector<std::string> Entries(const CMOXFileList* list) {
    std::vector<std::string> out;
    // List positions start at 1, so a list of two is read at 1 and 2. The null test comes first in
    // the condition, so a null list gives an empty result.
    for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
        const CMOXFileListObj* item = list->FetchMOXFileListObjAt(i);
        out.push_back(item->IsRepository() ? S(item->m_repositoryPath)
                                           : S(item->m_repositoryPath) + "/" + S(item->m_name));
    }
    return out;
}

// Answers the create-directory questions from a list (Cancel once used up)
// and keeps the folders asked about.
struct DirectoryAnswers {
    // The installed hook keeps a pointer to this object, so the object has to stay where it is
    // until its destructor runs. Inside the hook the queue is written this->answers, because the
    // constructor's parameter has the same name and hides the member.
    explicit DirectoryAnswers(std::deque<uint32_t> answers) : answers(std::move(answers)) {
        CMOXDesktopTransfer::SetCreateDirHook([this](const CZQString& directory) {
            asked.push_back(S(directory));
            // The folder was noted before this test, so a question beyond the scripted ones still
            // appears in asked while the cancel ends the run.
            if (this->answers.empty()) return Answer::kCancel;
            const uint32_t answer = this->answers.front();
            this->answers.pop_front();
            return answer;
        });
    }
    // The hook is static state of CMOXDesktopTransfer. Without this reset, a later test would call
    // into a destroyed object.
    ~DirectoryAnswers() { CMOXDesktopTransfer::SetCreateDirHook({}); }
    std::deque<uint32_t> answers;
    std::vector<std::string> asked;
};

// Main, other, sub and sub/deep hold one file apiece, so the files found on disk tell which
// repositories were got. The doubled backslash leaves the two characters \n in the seed line, and
// they arrive as a line end in the file.
const std::vector<std::string> kTree = {
    "file Main/a.txt text 1 1000 a\\n",        "file Main/other/d.txt text 1 1000 d\\n",
    "file Main/sub/b.txt text 1 1000 b\\n",    "file Main/sub/deep/c.txt text 1 1000 c\\n",
};

}  // namespace

// These tests feed a list or a folder name to the dialog engine or to CMOXDesktopTransfer, answer
// the questions from a prepared script, and then check the disk, the lists and the questions
// asked. A script or hook has to be in place before the call that asks, and has to live until that
// call returns. Temporary folders are made afresh for a test or a table row, but the
// create-directory hook, the client settings and the current folder are shared by the whole
// process, so the tests that touch them set or restore them.
class CMOXGetCheckoutCommonDlgListTest : public QObject {
    Q_OBJECT

private slots:
    // A whole repository into the working directories the server records
    // (Set Working Directory's get, the integration's recursive get): each
    // missing sub-repository folder asked about in list order; a skipped one
    // is neither made nor filled, with every repository inside its folder;
    // cloaking keeps the choice; without recursion only the repository's
    // own files come, unasked.
    void repositoryWithSubRepositories() {
        // The folders in asked and got are relative to the row's temporary folder; the loop below
        // turns them into full paths before comparing.
        struct Row {
            const char* name;
            bool recursive;
            std::deque<uint32_t> answers;  // Main/other, then Main/sub
            std::vector<std::string> asked;
            std::vector<std::string> got;  // the files in place afterwards
            bool otherMade, subMade, cloaked;
            uint8_t status;
        };
        // In "create all" a single answer serves three folders: other is asked about, then sub and
        // sub/deep are made unasked. In the two skip rows sub/deep raises no question either,
        // since it lies inside the skipped sub. The cancel row still has a.txt, because the
        // repository's own file is in place before the first folder question.
        const Row rows[] = {
            {"skip the second", true, {Answer::kCreate, Answer::kSkip}, {"other", "sub"},
             {"a.txt", "other/d.txt"}, true, false, false, 0},
            {"skip and cloak the second", true, {Answer::kCreate, Answer::kSkipAndCloak}, {"other", "sub"},
             {"a.txt", "other/d.txt"}, true, false, true, 0},
            {"create all", true, {Answer::kCreateAll}, {"other"},
             {"a.txt", "other/d.txt", "sub/b.txt", "sub/deep/c.txt"}, true, true, false, 0},
            {"cancel", true, {Answer::kCancel}, {"other"}, {"a.txt"}, false, false, false, 76},
            {"not recursive", false, {}, {}, {"a.txt"}, false, false, false, 0},
        };
        for (const Row& row : rows) {
            // A cloak is saved with the client settings; each row starts without.
            QVERIFY(tmoxqtest::WriteClientSettings(""));
            tmoxtest::TempDir work;
            std::vector<std::string> lines = kTree;
            // Gives the sub-repositories their own recorded working directories, for instance
            // Main/sub/deep at <work>/sub/deep. The folders themselves are not made here, which is
            // what raises the questions.
            for (const char* sub : {"other", "sub", "sub/deep"})
                lines.push_back(std::string("workdir ann Main Main/") + sub + " " + work.path() + "/" + sub);
            // Main itself goes to the temporary folder, so the sub-repository folders lie inside
            // it and the checks below can look in one place.
            lines.push_back("workdir ann Main Main " + work.path());
            Session s(lines);
            QVERIFY(s.ok);
            // The rows count the questions about missing folders, so the option to create them
            // unasked has to be off.
            s.doc.GetUserOptions().SetAlwaysCreateLocalDir(false);
            // Made before the get and destroyed at the end of the row, so one row's leftover
            // answers cannot reach the next.
            DirectoryAnswers answers(row.answers);
            CMOXDesktopGet get(nullptr, &s.doc);
            get.options.branch = "Main";
            get.options.repository = "Main";
            get.options.recursive = row.recursive;
            // The item "/" asks for the whole repository instead of a named file.
            const CMOXResult& result = get.IntoWorkingDirectories({CZQString("/")});
            QVERIFY2(result.status == row.status, (std::string(row.name) + ": " + S(result.text)).c_str());
            std::vector<std::string> asked;
            for (const std::string& dir : row.asked) asked.push_back(work.file(dir));
            // Compares the order as well as the folders, so asking about sub before other fails
            // the row.
            QVERIFY2(answers.asked == asked, row.name);
            for (const char* file : {"a.txt", "other/d.txt", "sub/b.txt", "sub/deep/c.txt"}) {
                // Tested both ways: a file the row lists has to exist, and one it does not list
                // has to be absent.
                const bool expected =
                    std::find(row.got.begin(), row.got.end(), std::string(file)) != row.got.end();
                QVERIFY2(tmoxtest::Exists(work.file(file)) == expected, (std::string(row.name) + ": " + file).c_str());
            }
            // The folders are checked apart from their files, so a skipped folder that was made
            // but left empty is noticed too.
            QVERIFY2(zq_isdir(CZQString::fromUTF8(work.file("other").c_str()), 'r') == row.otherMade, row.name);
            QVERIFY2(zq_isdir(CZQString::fromUTF8(work.file("sub").c_str()), 'r') == row.subMade, row.name);
            QVERIFY2(s.doc.IsRepoCloaked("Main", "Main/sub") == row.cloaked, row.name);
            // The working directories are used: metadata files where files came.
            QVERIFY2(CMOXClientHiddenFile(CZQString::fromUTF8(work.path().c_str())).DoesHiddenFileExist() ==
                         !row.got.empty(),
                     row.name);
            QVERIFY2(CMOXClientHiddenFile(CZQString::fromUTF8(work.file("other").c_str())).DoesHiddenFileExist() ==
                         row.otherMade,
                     row.name);
        }
    }

    // A selection of files: the first display swaps in the server's records
    // and drops a file the server no longer has.
    void selectionLedByItsRepository() {
        Session s(kTree);
        QVERIFY(s.ok);
        // Declared before the engine, which receives a plain pointer to it; locals are destroyed
        // in reverse order, so the item outlives the engine.
        std::unique_ptr<CMOXFileListObj> item(Repository("Main", s.work.path()));
        CMOXGetCheckoutCommonDlg engine(item.get(), "Main", false, nullptr, "");
        auto* list = new CMOXFileList();
        list->AddMOXFileListObjToList(File("Main", "a.txt"), false, false);
        // kTree has no gone.txt, so this is the entry that the server's listing cannot confirm.
        list->AddMOXFileListObjToList(File("Main", "gone.txt"), false, false);
        // With true the list passes to the engine, which is why the test never deletes it.
        engine.SetFilesToRetrieve(list, true);
        QLineEdit edit;
        edit.resize(800, 20);
        engine.BuildAndSetFileListForDisplay(&s.doc, edit);
        // The text still names both files as selected, although gone.txt has left the engine's
        // list by the time the call returns.
        QCOMPARE(edit.text(), QString("Main/a.txt, Main/gone.txt"));
        QVERIFY(!engine.IsRepositoryMode());
        QVERIFY(engine.OwnsFileList());
        // Read through the engine and not through the earlier pointer, so the check follows
        // whatever list the engine holds after the swap.
        QCOMPARE(Entries(engine.GetFileList()), (std::vector<std::string>{"Main/a.txt"}));
        QCOMPARE(S(engine.GetFileList()->FetchMOXFileListObjAt(1)->m_version), std::string("1"));
    }

    // The history display and target folder: it is made after the question.
    void historyMode() {
        tmoxtest::TempDir dir;
        // Only the name is formed here; the folder does not exist until the question further down
        // is answered with Yes.
        const std::string target = dir.file("target");
        CMOXGetCheckoutCommonDlg engine("Main", "src/main.c", "3", CZQString::fromUTF8(target.c_str()), nullptr,
                                        "");
        QVERIFY(engine.IsHistoryMode());
        // The mainline is the first segment of "src/main.c", not the "Main" passed as the first
        // argument.
        QCOMPARE(S(engine.GetMainlineName()), std::string("src"));
        QLineEdit edit;
        // In history mode the text comes from the path and version given to the constructor, so no
        // document or server session is needed.
        engine.BuildAndSetFileListForDisplay(nullptr, edit);
        QCOMPARE(edit.text(), QString("src/main.c (version 3)"));
        tmoxqtest::PromptScript script({int(CVRMessageBox::MBYes)});
        // With a null document there is no user option to consult, so the missing folder is asked
        // about; 0 means that it is there afterwards.
        QCOMPARE(int(CMOXDesktopTransfer::CreateDirHistorical(nullptr, nullptr, CZQString::fromUTF8(target.c_str()))),
                 0);
        QCOMPARE(int(script.asked.size()), 1);
        QVERIFY(zq_isdir(CZQString::fromUTF8(target.c_str()), 'r'));
    }

    // A list the caller keeps owning outlives the engine with every item;
    // TakeOwnershipOfFileList hands back a copy and owns from then on.
    void ownership() {
        // Declared outside the block below, so that it is still there to be read once the view and
        // the first engine are gone.
        CMOXFileList callers;
        callers.AddMOXFileListObjToList(File("Main", "a.txt"), false, false);
        callers.AddMOXFileListObjToList(File("Main", "b.txt"), false, false);
        {
            auto* view = new CMOXFileList();
            for (uint32_t i = 1; i <= callers.GetCount(); ++i) {
                void* p = callers.FetchMOXFileListObjAt(i);
                // Inserts one pointer at position i, counted from 1. The view therefore refers to
                // the very items that callers owns and does not hold copies; freeing them through
                // the view would break the check after the block.
                view->InsertItemsAt(1, i, &p);
            }
            CMOXGetCheckoutCommonDlg engine(nullptr, "Main", false, nullptr, "Main");
            // False tells the engine that the items belong to someone else, so its destructor has
            // to leave them alone.
            engine.SetFilesToRetrieve(view, false);
            QVERIFY(!engine.OwnsFileList());
        }
        // Reads names out of the items after the engine has been destroyed, which works only if it
        // did not free them.
        QCOMPARE(Entries(&callers), (std::vector<std::string>{"Main/a.txt", "Main/b.txt"}));
        CMOXGetCheckoutCommonDlg engine(nullptr, "Main", false, nullptr, "Main");
        auto* given = new CMOXFileList();
        given->AddMOXFileListObjToList(File("Main", "c.txt"), false, false);
        engine.SetFilesToRetrieve(given, true);
        // The returned pointer is the one to use from here on; the test does not touch given
        // again.
        CMOXFileList* copy = engine.TakeOwnershipOfFileList(given);
        QVERIFY(engine.OwnsFileList());
        QCOMPARE(Entries(copy), (std::vector<std::string>{"Main/c.txt"}));
        // Gives the copy back as an owned list, so the engine releases it and the test has nothing
        // to delete.
        engine.SetFilesToRetrieve(copy, true);
    }

    // The question itself: each radio button's answer, Cancel, and a folder
    // that cannot be made reported and cancelling.
    void createDirectoryQuestion() {
        // The field askAfter is the value expected in the caller's ask flag, which CreateDir takes
        // by reference and may change.
        struct Row {
            const char* name;
            const char* radio;  // null: Cancel
            uint32_t answer;
            bool made, askAfter;
        };
        // The flag stays true after "create" and "skip", so the next missing folder is asked about
        // again. "create all" and "cancel" both clear it: one because the rest are made unasked,
        // the other because the run is over.
        const Row rows[] = {
            {"create", "m_pradioCreate", Answer::kCreate, true, true},
            {"create all", "m_pradioCreateAll", Answer::kCreateAll, true, false},
            {"skip", "m_pradioNo", Answer::kSkip, false, true},
            {"cancel", nullptr, Answer::kCancel, false, false},
        };
        for (const Row& row : rows) {
            tmoxtest::TempDir dir;
            // Two levels are missing, so the create rows also require the parent folder "new" to
            // be made.
            const CZQString folder = CZQString::fromUTF8(dir.file("new/deeper").c_str());
            bool ask = true;
            uint32_t answer = 0;
            // Focus faults are gathered while the dialog is open and checked after it has closed.
            // The dialog thus still gets its answer, and one failure message lists all the faults
            // of a row.
            QStringList focusFaults;
            tmoxqtest::Driver driver({tmoxqtest::On<CMOXCreateDirectoryDlg>([&row, &folder, &focusFaults](
                                                                                 CMOXCreateDirectoryDlg& dialog) {
                QCOMPARE(dialog.windowTitle(), QString("Create Local Directory"));
                QCOMPARE(dialog.accessibleName(), QString("Create local directory dialog"));
                // The field shows the path with the platform's own separators, so the expected
                // text is converted in the same way.
                QCOMPARE(dialog.m_plabelText->text() + " " + dialog.m_peditDirectory->text(),
                         "Directory: " + QDir::toNativeSeparators(ToQString(folder)));
                QCOMPARE(dialog.buttonGroup->title(), QString("The local directory does not exist:"));
                QVERIFY(dialog.m_pradioCreate->isChecked() && dialog.m_peditDirectory->isReadOnly());
                // The folder field looks read-only and takes the focus neither
                // by a click nor by Tab.
                QLineEdit* field = dialog.m_peditDirectory;
                // Compares the field's background with the one its palette keeps for disabled
                // widgets, which is what makes it look read-only.
                if (field->palette().color(QPalette::Base) !=
                    field->palette().color(QPalette::Disabled, QPalette::Base))
                    focusFaults << "not read-only in look";
                if (field->focusPolicy() != Qt::NoFocus) focusFaults << "takes focus";
                dialog.activateWindow();
                // Window activation and the first focus arrive through the event loop. Both are
                // waited for, because the click and Tab checks say nothing while no widget has the
                // focus.
                if (!QTest::qWaitForWindowActive(&dialog) ||
                    !QTest::qWaitFor([&] { return dialog.focusWidget() != nullptr; }, 5000))
                    focusFaults << "no first focus";
                QTest::mouseClick(field, Qt::LeftButton);
                if (QApplication::focusWidget() == field) focusFaults << "focus by a click";
                // Up to eight Tab presses, sent each time to the widget that has the focus at that
                // moment. The loop ends early if the focus is lost, as there would be no widget to
                // send the key to.
                for (int i = 0; i < 8 && QApplication::focusWidget(); ++i) {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                    if (QApplication::focusWidget() == field) focusFaults << "focus by Tab";
                }
                // Puts the choice back to Create, so the row's own selection starts from a known
                // state whatever the focus steps did.
                dialog.m_pradioCreate->setChecked(true);
                // Has to come before the comparisons below, since building a std::string from a
                // null pointer is undefined.
                if (!row.radio) return dialog.reject();
                // Converted to std::string because comparing two char pointers would compare
                // addresses and not names.
                if (std::string(row.radio) == "m_pradioCreate") dialog.m_pradioCreate->setChecked(true);
                if (std::string(row.radio) == "m_pradioCreateAll") dialog.m_pradioCreateAll->setChecked(true);
                if (std::string(row.radio) == "m_pradioNo") dialog.m_pradioNo->setChecked(true);
                dialog.accept();
            })});
            // CreateDir blocks while its dialog is open, so the driver runs the call and carries
            // out the step above once the dialog appears.
            driver.Run([&]() {
                answer = CMOXDesktopTransfer::CreateDir(nullptr, nullptr, folder, "Main", "Main/new", ask, false,
                                                             nullptr);
            });
            QVERIFY2(focusFaults.isEmpty(), qPrintable(QString(row.name) + ": " + focusFaults.join(", ")));
            QVERIFY2(answer == row.answer, row.name);
            QVERIFY2(zq_isdir(folder, 'r') == row.made, row.name);
            QVERIFY2(ask == row.askAfter, row.name);
        }
        // Made silently; a folder that cannot be made is reported and cancels.
        tmoxtest::TempDir dir;
        // A fresh flag for the calls below, which pass true for the argument that was false above
        // and so raise no dialog.
        bool ask = true;
        QCOMPARE(CMOXDesktopTransfer::CreateDir(nullptr, nullptr, CZQString::fromUTF8(dir.file("quiet").c_str()),
                                                     "Main", "Main", ask, true, nullptr),
                 Answer::kCreate);
        // An ordinary file stands where a parent folder would be needed, so creating "x" below it
        // has to fail.
        const std::string blocked = dir.write("file", "x");
        // One OK is scripted for the error box; the script also keeps its text for the comparison
        // below.
        tmoxqtest::PromptScript script({int(CVRMessageBox::MBOK)});
        QCOMPARE(CMOXDesktopTransfer::CreateDir(nullptr, nullptr, CZQString::fromUTF8((blocked + "/x").c_str()),
                                                     "Main", "Main", ask, true, nullptr),
                 Answer::kCancel);
        QCOMPARE(script.asked, (std::vector<std::string>{"Error creating directory:\n" + blocked +
                                                         "/x\nMake sure that the drive exists and is writable."}));
    }

    // Made without asking: only a full path without "." or ".." segments
    // (a name from the server could climb out of the working folder; a
    // relative one would land below whatever folder the client started
    // in). Any other is reported, nothing made, and the run stops.
    void createsOnlyAPlainFullPath() {
        struct Row {
            const char* name;
            const char* folder;  // "@" is the test's folder; otherwise relative to it as the current one
            const char* made;    // below the test's folder, null: nothing made
        };
        // The escaping row is built so that a mistake would show: from "@/w/a", two steps up lead
        // back to the test's folder, so "x" would be made there and appear in its listing. The
        // last row has ".." within names but no segment that is just "..", and it has to be
        // accepted.
        const Row rows[] = {
            {"relative", "work/new", nullptr},
            {"escaping", "@/w/a/../../x", nullptr},
            {"a . segment", "@/w/./a", nullptr},
            {"plain", "@/w/a/b", "w/a/b"},
            {"dots in a name", "@/w/..a/b..", "w/..a/b.."},
        };
        for (const Row& row : rows) {
            tmoxtest::TempDir dir;
            const QString base = QString::fromStdString(dir.path());
            // The current folder belongs to the whole process, so it is remembered here and put
            // back right after the call, before any check can leave the function.
            const QString start = QDir::currentPath();
            QVERIFY(QDir::setCurrent(base));
            QString folder = QString(row.folder);
            // Replaces the "@" with the full path of the test's folder; the relative row has no
            // such mark and is passed as it stands.
            if (folder.startsWith('@')) folder = base + folder.mid(1);
            tmoxqtest::PromptScript script({int(CVRMessageBox::MBOK)});
            bool ask = true;
            const uint32_t answer = CMOXDesktopTransfer::CreateDir(nullptr, nullptr, CZQStringFromQString(folder),
                                                                   "Main", "Main/new", ask, true, nullptr);
            QDir::setCurrent(start);
            // The "." and ".." entries are left out, so the list is empty when nothing was made.
            const QStringList left = QDir(base).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
            if (row.made) {
                QVERIFY2(answer == Answer::kCreate, row.name);
                QVERIFY2(script.asked.empty(), row.name);
                QVERIFY2(QDir(base + "/" + row.made).exists(), row.name);
                // The listing covers one level, so a correct run shows "w" alone and no stray
                // folder beside it.
                QVERIFY2(left == QStringList{"w"}, qPrintable(left.join("|")));
                continue;
            }
            QVERIFY2(answer == Answer::kCancel, row.name);
            QVERIFY2(left.isEmpty(), qPrintable(QString(row.name) + ": " + left.join("|")));
            // The message repeats the folder as it was passed; for the relative row that is
            // "work/new", not an absolute path.
            QVERIFY2(script.asked == (std::vector<std::string>{"Error creating directory:\n" + folder.toStdString() +
                                                               "\nMake sure that the drive exists and is writable."}),
                     row.name);
        }
    }
};

// One file got by itself, by the state of its local copy and the policy.
class CMOXGetOnSingleFileTest : public QObject {
    Q_OBJECT

private slots:
    // Gets a.txt by itself, once for each row and from a fresh session, and compares the contents,
    // the write permission, the number of questions and the policy afterwards. The two cases after
    // the table cover the question over a progress dialog and a local name that does not match.
    void byLocalStateAndPolicy() {
        struct Row {
            const char* name;
            const char* local;  // null: none
            bool writable;
            WritableFileOperation policy;
            std::deque<int> answers;
            const char* version;
            bool workingDirectory, makeWritable;
            const char* after;
            bool writableAfter;
            int questions;
        };
        // An empty version means the latest, so "" brings "two" and "1" brings "one". A file that
        // was got is read-only unless makeWritable is set, while a skipped copy keeps both its
        // text and its write permission: "edited, skip" ends with "mine" and writable, "edited,
        // replace" with "two" and read-only.
        const Row rows[] = {
            {"none, the latest", nullptr, false, kWritableFilePrompt, {}, "", true, false, "two\n", false, 0},
            {"none, version 1 elsewhere", nullptr, false, kWritableFilePrompt, {}, "1", false, false, "one\n", false, 0},
            {"none, made writable", nullptr, false, kWritableFilePrompt, {}, "", true, true, "two\n", true, 0},
            {"edited, skip", "mine\n", true, kWritableFileSkip, {}, "", true, false, "mine\n", true, 0},
            {"edited, replace", "mine\n", true, kWritableFileReplace, {}, "", true, false, "two\n", false, 0},
            {"edited, asked, skip", "mine\n", true, kWritableFilePrompt, {int(CVRMessageBox::MBSkip)}, "", true,
             false, "mine\n", true, 1},
            {"edited, asked, replace", "mine\n", true, kWritableFilePrompt, {int(CVRMessageBox::MBReplace)}, "",
             true, false, "two\n", false, 1},
        };
        for (const Row& row : rows) {
            Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/a.txt text 2 2000 two\\n"});
            QVERIFY(s.ok);
            tmoxtest::TempDir elsewhere;
            // A get outside the working directory goes to a second temporary folder, so it cannot
            // meet the session's own files.
            const std::string folder = row.workingDirectory ? s.work.path() : elsewhere.path();
            const std::string local = folder + "/a.txt";
            // The copy is written directly and not got first, so no metadata line describes it. It
            // always goes to the session's folder, which suits the rows that have a local copy, as
            // they all use the working directory.
            if (row.local) ::chmod(s.work.write("a.txt", row.local).c_str(), row.writable ? 0644 : 0444);
            tmoxqtest::PromptScript script(row.answers);
            // A copy for the call to work on, since it takes the policy by reference; the check
            // further down compares it with the row's original.
            WritableFileOperation policy = row.policy;
            CZQString errorText;
            const uint8_t status = tmoxqtest::GetOneFile(
                nullptr, &s.doc, nullptr, "Main", "Main/a.txt", row.version, CZQString::fromUTF8(local.c_str()),
                policy, kFileDateCurrent, row.makeWritable, false, row.workingDirectory, errorText);
            QVERIFY2(status == 0, (std::string(row.name) + ": " + S(errorText)).c_str());
            QVERIFY2(tmoxtest::TempDir::read(local) == row.after, row.name);
            struct stat st;
            // Tests the owner's write bit. The stat call stands first, so st is read only after it
            // has been filled.
            QVERIFY2(::stat(local.c_str(), &st) == 0 && ((st.st_mode & 0200) != 0) == row.writableAfter, row.name);
            QVERIFY2(int(script.asked.size()) == row.questions, row.name);
            // One file without a progress dialog: no answers for all files
            // and no Cancel; a copy no metadata line describes is asked about
            // as writable.
            for (const auto& offered : script.buttons)
                QVERIFY2((offered == std::vector<CVRMessageBox::ButtonId>{CVRMessageBox::MBReplace,
                                                                          CVRMessageBox::MBSkip}),
                         row.name);
            for (const std::string& text : script.asked)
                QVERIFY2(text.rfind("The following file is writable: \n" + local + " \n", 0) == 0, row.name);
            // Replace and Skip answer for this one file, so the policy has to come back as it was
            // passed, even in the rows that asked.
            QVERIFY2(int(policy) == int(row.policy), row.name);
            // Applies to the working-directory rows that end with the server's text: the folder's
            // metadata then needs a line for a.txt. Skipped copies and the get elsewhere are left
            // out.
            if (row.workingDirectory && row.after == std::string("two\n"))
                QVERIFY2(tmoxtest::TempDir::read(s.work.file(".MyMOXServerInfo")).find("a.txt;") != std::string::npos,
                         row.name);
        }
        {
            // Over a progress dialog the question offers Cancel, which cancels.
            Session s({"file Main/a.txt text 1 1000 one\\n"});
            QVERIFY(s.ok);
            ::chmod(s.work.write("a.txt", "mine\n").c_str(), 0644);
            CMOXProgressDlg progress(nullptr, "Get", true);
            progress.SetRange(0, 1);
            tmoxqtest::PromptScript script({int(CVRMessageBox::MBCancel)});
            // Prompt is needed here, as the Skip and Replace policies settle the matter without
            // showing any buttons.
            WritableFileOperation policy = kWritableFilePrompt;
            CZQString errorText;
            QCOMPARE(int(tmoxqtest::GetOneFile(
                         nullptr, &s.doc, &progress, "Main", "Main/a.txt", "",
                         CZQString::fromUTF8(s.work.file("a.txt").c_str()), policy, kFileDateCurrent, false, false,
                         true, errorText)),
                     76);
            QCOMPARE(script.buttons, (std::vector<std::vector<CVRMessageBox::ButtonId>>{
                                         {CVRMessageBox::MBReplace, CVRMessageBox::MBSkip, CVRMessageBox::MBCancel}}));
            // The cancelled get has to leave the user's text untouched.
            QCOMPARE(tmoxtest::TempDir::read(s.work.file("a.txt")), std::string("mine\n"));
        }
        // A local name that is not the server's.
        Session s({"file Main/a.txt text 1 1000 one\\n"});
        QVERIFY(s.ok);
        // With Replace as the policy no question can come up, so the status below is due to the
        // name alone: b.txt is asked for locally while the server's file is a.txt.
        WritableFileOperation policy = kWritableFileReplace;
        CZQString errorText;
        QCOMPARE(int(tmoxqtest::GetOneFile(
                     nullptr, &s.doc, nullptr, "Main", "Main/a.txt", "", CZQString::fromUTF8(s.work.file("b.txt").c_str()),
                     policy, kFileDateCurrent, false, false, true, errorText)),
                 11);
    }
};

// Both test classes are listed here. The .moc file is included after them because they are
// declared with Q_OBJECT in a source file, and their generated code needs the full class
// definitions.
TMOX_QTEST_CLASS(CMOXGetCheckoutCommonDlgListTest)
TMOX_QTEST_CLASS(CMOXGetOnSingleFileTest)
#include "CMOXGetCheckoutCommonDlgList_test.moc"
