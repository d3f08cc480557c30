// The desktop client's undo check-out through the devserver: each local-file
// choice by the local copy's state, the questions about another computer or
// working directory with their answers, bundles of 31, refusals with one
// error box each, items passed over, and Cancel; the dialog's OK closing it
// only when the undo was done.
#include <QComboBox>
#include <QPushButton>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>

#include <deque>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/text/ZQFillPlaceholders.h"
#include "gui/operations/CMOXUndoCheckoutDlg.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestCheckoutFile.h"
#include "protocol/CMOXRequestGetFile.h"
#include "records/CMOXCachedClientHiddenFile.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXFileListObj.h"
#include "support/qt/MessageBoxes.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/PromptScript.h"
#include "support/qt/QtTestMain.h"

namespace {

using Session = tmoxqtest::OperationSession;
using Script = tmoxqtest::PromptScript;

int Mode(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

CZQString Z(const std::string& text) { return CZQString::fromUTF8(text.c_str()); }

// Main's file name as ann's check-out, into location (on computer when given;
// workingDir: the optional working directory of this computer).
CMOXFileListObj* CheckedOut(const std::string& name, const std::string& location, const std::string& computer = "",
                            const std::string* workingDir = nullptr, const std::string& user = "ann") {
    CMOXFileListObj* item = tmoxqtest::FileItem(name, 1);
    item->m_flags = CMOXFileListObj::kFlagCheckedOut;
    item->m_checkedOutBy = Z(user);
    item->m_checkoutLocation = Z(location);
    item->m_checkoutComputer = Z(computer);
    if (workingDir) item->SetCheckoutWorkDir(Z(*workingDir));
    return item;
}

// One undo run over the items (the list owns them), all of branch Main.
struct Undo {
    FileOverwriteOperation overwrite = kFileOverwriteLeave;
    bool makeWritable = false;
    bool checkLocal = true;
    bool allowCancel = true;
    bool askLocations = true;
    WritableFileOperation answer = kWritableFilePrompt;
    CAdvDynamicArray results{4};
    uint8_t Run(Session& s, CMOXFileList& list) {
        CZQStringList branches;
        branches.AddStringToList(CZQString("Main"));
        CMOXCachedClientHiddenFile* cache = nullptr;
        const uint8_t status = MOXDesktopUndoCheckout(
            nullptr, &s.doc, branches, &list, cache, CZQString("MID-1"), overwrite, makeWritable, checkLocal, true,
            nullptr, &askLocations, allowCancel, &results, &answer, false);
        delete cache;
        return status;
    }
    std::vector<uint32_t> Results() const {
        std::vector<uint32_t> out;
        for (uint32_t i = 1; i <= results.GetCount(); ++i) out.push_back(results.GetUInt32At(i));
        return out;
    }
};

}  // namespace

class CMOXUndoCheckoutDlgTest : public QObject {
    Q_OBJECT

private slots:
    // Each local-file choice by the state of the checked-out copy: a changed
    // copy is asked about unless the file is left; the user's work stays
    // where the choice or the answer says so; the server no longer lists
    // the check-out once the undo went out.
    void localFileChoices_data() {
        QTest::addColumn<int>("overwrite");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<int>("answer");  // to the local-changes question; -1: none asked
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("undone");
        QTest::addColumn<QString>("got");  // the version the get asked for; "-": no get
        QTest::addColumn<int>("mode");     // -1: not checked
        const int yes = CVRMessageBox::MBYes, no = CVRMessageBox::MBNo;
        QTest::newRow("original, unchanged") << 0 << false << true << -1 << "one\n" << true << "-" << 0444;
        QTest::newRow("original, edited writable, Yes") << 0 << true << true << yes << "one\n" << true << "1" << 0444;
        QTest::newRow("original, edited read-only, Yes") << 0 << true << false << yes << "one\n" << true << "1" << 0444;
        // No skips the file: still checked out, its edit kept, nothing sent for it.
        QTest::newRow("original, edited writable, No") << 0 << true << true << no << "mine\n" << false << "-" << 0644;
        QTest::newRow("latest, edited read-only, No") << 1 << true << false << no << "mine\n" << false << "-" << 0444;
        QTest::newRow("original, edited, box closed")
            << 0 << true << true << int(CVRMessageBox::MBOK) << "mine\n" << false << "-" << 0644;
        QTest::newRow("latest, unchanged") << 1 << false << false << -1 << "one\n" << true << "" << 0444;
        QTest::newRow("latest, edited writable, Yes") << 1 << true << true << yes << "one\n" << true << "" << 0444;
        QTest::newRow("leave, edited writable") << 2 << true << true << -1 << "mine\n" << true << "-" << 0644;
        QTest::newRow("leave, edited read-only") << 2 << true << false << -1 << "mine\n" << true << "-" << 0444;
        QTest::newRow("leave, unchanged read-only") << 2 << false << false << -1 << "one\n" << true << "-" << 0444;
    }
    void localFileChoices() {
        QFETCH(int, overwrite);
        QFETCH(bool, edited);
        QFETCH(bool, writable);
        QFETCH(int, answer);
        QFETCH(QString, content);
        QFETCH(bool, undone);
        QFETCH(QString, got);
        QFETCH(int, mode);
        Session s({"file Main/a.txt text 1 1000 one\\n"});
        QVERIFY(s.ok);
        QCOMPARE(int(s.CheckOut({CZQString("a.txt")})), 0);
        const std::string path = s.work.file("a.txt");
        if (edited) tmoxqtest::EditFile(s.work, "a.txt", "mine\n");
        ::chmod(path.c_str(), writable ? 0644 : 0444);
        const std::string metadata = s.work.file(CMOXClientHiddenFile::kHiddenFileName);
        const std::string lineBefore = tmoxtest::TempDir::read(metadata);
        CMOXFileList list;
        list.AddMOXFileListObjToList(CheckedOut("a.txt", s.work.path()), false, false);
        Script script(answer >= 0 ? std::deque<int>{answer} : std::deque<int>{});
        Undo undo;
        undo.overwrite = static_cast<FileOverwriteOperation>(overwrite);
        QCOMPARE(int(undo.Run(s, list)), 0);
        QCOMPARE(int(script.asked.size()), answer >= 0 ? 1 : 0);
        if (answer >= 0) {
            QCOMPARE(script.asked[0], "The following file has been changed locally: \n" + path +
                                          " \nAre you sure you want to undo the check out and lose any changes?");
            QVERIFY((script.buttons[0] == std::vector<CVRMessageBox::ButtonId>{
                                              CVRMessageBox::MBYes, CVRMessageBox::MBYesAll, CVRMessageBox::MBNo,
                                              CVRMessageBox::MBNoAll, CVRMessageBox::MBCancel}));
        }
        QCOMPARE(QString::fromStdString(tmoxtest::TempDir::read(path)), content);
        QCOMPARE(QString::fromStdString(s.CheckedOutBy("a.txt")), undone ? QString() : QString("ann"));
        if (!undone) QCOMPARE(int(s.record.Count(CMOXRequestUncheckoutFile::kType)), 0);
        CMOXRequestGetFile get;
        const bool anyGet = s.record.ReadLast(CMOXRequestGetFile::kType, get);
        QCOMPARE(anyGet ? QString(get.m_version.GetSafeStringPtr()) : QString("-"), got);
        if (mode >= 0) QCOMPARE(Mode(path), mode);
        // A file left (by the choice or the answer No) keeps its metadata
        // line as it was, so that its edit still shows.
        if (overwrite == 2 || answer == CVRMessageBox::MBNo) QCOMPARE(tmoxtest::TempDir::read(metadata), lineBefore);
        // Undone or skipped by the answer, the file's entry is 0.
        QCOMPARE(undo.Results(), std::vector<uint32_t>{0});
    }

    // Cancel to the local-changes question stops the run with 76 before
    // anything is sent, at the first question and at the last one of a
    // bundle's worth (31 files, the first 30 answered Yes and queued): every
    // file still checked out, every edit kept.
    void cancelAtTheLocalChangesQuestionSendsNothing_data() {
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("yesFirst");  // answered Yes before the Cancel
        QTest::newRow("the first of two") << 2 << 0;
        QTest::newRow("the 31st of 31") << 31 << 30;
    }
    void cancelAtTheLocalChangesQuestionSendsNothing() {
        QFETCH(int, files);
        QFETCH(int, yesFirst);
        Session s({"gen Main f " + std::to_string(files) + " 10"});
        QVERIFY(s.ok);
        QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
        const std::vector<std::string> names = tmoxtest::VisibleNames(s.work.path());
        QCOMPARE(int(names.size()), files);
        CMOXFileList list;
        for (const std::string& name : names) {
            tmoxqtest::EditFile(s.work, name.c_str(), "mine\n");
            list.AddMOXFileListObjToList(CheckedOut(name, s.work.path()), false, false);
        }
        std::deque<int> answers(static_cast<size_t>(yesFirst), int(CVRMessageBox::MBYes));
        answers.push_back(int(CVRMessageBox::MBCancel));
        Script script(answers);
        Undo undo;
        undo.overwrite = kFileOverwriteOriginal;
        QCOMPARE(int(undo.Run(s, list)), int(kCmdStatusCancelled));
        QCOMPARE(int(script.asked.size()), yesFirst + 1);
        for (const std::string& name : names) {
            QCOMPARE(tmoxtest::TempDir::read(s.work.file(name)), std::string("mine\n"));
            QCOMPARE(s.CheckedOutBy(name.c_str()), std::string("ann"));
        }
        QCOMPARE(int(s.record.Count(CMOXRequestUncheckoutFile::kType)), 0);
    }

    // A file got back into a folder whose metadata file names another
    // branch: asked first; Yes switches the folder and puts the file back,
    // No ends the run with 76 before anything local changes: the copy (its
    // mode too) and the folder's metadata file as they were (the undo
    // itself stands).
    void folderOfAnotherBranchIsAskedBeforeTheGet_data() {
        QTest::addColumn<int>("overwrite");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("writable");
        for (const bool writable : {true, false}) {
            const QString state = writable ? ", writable" : ", read-only";
            QTest::newRow(qPrintable("original, Yes" + state)) << 0 << true << writable;
            QTest::newRow(qPrintable("original, No" + state)) << 0 << false << writable;
            QTest::newRow(qPrintable("latest, Yes" + state)) << 1 << true << writable;
            QTest::newRow(qPrintable("latest, No" + state)) << 1 << false << writable;
        }
    }
    void folderOfAnotherBranchIsAskedBeforeTheGet() {
        QFETCH(int, overwrite);
        QFETCH(bool, yes);
        QFETCH(bool, writable);
        Session s({"file Main/a.txt text 1 1000 one\\n"});
        QVERIFY(s.ok);
        QCOMPARE(int(s.CheckOut({CZQString("a.txt")})), 0);
        const std::string path = s.work.file("a.txt");
        ::chmod(path.c_str(), writable ? 0644 : 0444);
        const std::string metadata = s.work.file(CMOXClientHiddenFile::kHiddenFileName);
        std::string before = tmoxtest::TempDir::read(metadata);
        for (const auto& [from, to] : {std::pair<std::string, std::string>{"MOXBranch=Main\n", "MOXBranch=Dev\n"},
                                       {"MOXRepository=Main\n", "MOXRepository=Main/other\n"}}) {
            const size_t at = before.find(from);
            QVERIFY2(at != std::string::npos, before.c_str());
            before.replace(at, from.size(), to);
        }
        ::chmod(metadata.c_str(), 0644);
        s.work.write(CMOXClientHiddenFile::kHiddenFileName, before);
        CMOXFileList list;
        list.AddMOXFileListObjToList(CheckedOut("a.txt", s.work.path()), false, false);
        tmoxqtest::Driver driver({tmoxqtest::Answer(yes ? "&Yes" : "&No")});
        Undo undo;
        undo.overwrite = static_cast<FileOverwriteOperation>(overwrite);
        uint8_t status = 0xFF;
        const QStringList shown = driver.Run([&] { status = undo.Run(s, list); });
        QVERIFY(driver.Done());
        QCOMPARE(shown.size(), 1);
        QString text = shown[0];  // the box wraps its lines
        text.replace(" \n", " ");
        QVERIFY2(text.startsWith("A different branch or repository is already associated with the directory:"),
                 qPrintable(shown[0]));
        QVERIFY2(text.contains(QString::fromStdString(s.work.path())), qPrintable(shown[0]));
        QCOMPARE(int(status), yes ? 0 : 76);
        QCOMPARE(s.CheckedOutBy("a.txt"), std::string());
        QCOMPARE(tmoxtest::TempDir::read(path), std::string("one\n"));
        CMOXRequestGetFile get;
        // The original version is already there: only the latest is got.
        QCOMPARE(s.record.ReadLast(CMOXRequestGetFile::kType, get), yes && overwrite == 1);
        CZQString branch, repository;
        QVERIFY(CMOXClientHiddenFile(Z(s.work.path())).GetMOXBranchAndRepository(branch, repository));
        if (yes) {
            QCOMPARE(tmoxtest::Text(branch), std::string("Main"));
            QCOMPARE(tmoxtest::Text(repository), std::string("Main"));
            QCOMPARE(Mode(path), 0444);
        } else {
            QCOMPARE(tmoxtest::TempDir::read(metadata), before);
            QCOMPARE(Mode(path), writable ? 0644 : 0444);
        }
    }

    // Yes All to the local-changes question replaces the rest unasked and is
    // handed back; No All skips the rest's edited files unasked (still
    // checked out, their edits kept, nothing sent for them) and is handed
    // back too.
    void localChangesAllAnswers() {
        for (const int all : {int(CVRMessageBox::MBYesAll), int(CVRMessageBox::MBNoAll)}) {
            Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 bee\\n",
                       "file Main/c.txt text 1 1000 sea\\n"});
            QVERIFY(s.ok);
            QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
            tmoxqtest::EditFile(s.work, "a.txt", "mine a\n");
            tmoxqtest::EditFile(s.work, "b.txt", "mine b\n");
            tmoxqtest::EditFile(s.work, "c.txt", "mine c\n");
            CMOXFileList list;
            list.AddMOXFileListObjToList(CheckedOut("a.txt", s.work.path()), false, false);
            list.AddMOXFileListObjToList(CheckedOut("b.txt", s.work.path()), false, false);
            Script script({all});
            Undo undo;
            undo.overwrite = kFileOverwriteOriginal;
            QCOMPARE(int(undo.Run(s, list)), 0);
            QCOMPARE(int(script.asked.size()), 1);
            const bool yes = all == CVRMessageBox::MBYesAll;
            QCOMPARE(int(undo.answer), int(yes ? kWritableFileReplace : kWritableFileSkip));
            QCOMPARE(tmoxtest::TempDir::read(s.work.file("b.txt")), std::string(yes ? "bee\n" : "mine b\n"));
            QCOMPARE(s.CheckedOutBy("b.txt"), std::string(yes ? "" : "ann"));
            if (!yes) QCOMPARE(int(s.record.Count(CMOXRequestUncheckoutFile::kType)), 0);
            // The next run with that answer asks nothing.
            if (yes) continue;
            Script again;
            CMOXFileList next;
            next.AddMOXFileListObjToList(CheckedOut("c.txt", s.work.path()), false, false);
            QCOMPARE(int(undo.Run(s, next)), 0);
            QCOMPARE(int(again.asked.size()), 0);
            QCOMPARE(s.CheckedOutBy("c.txt"), std::string("ann"));
            QCOMPARE(tmoxtest::TempDir::read(s.work.file("c.txt")), std::string("mine c\n"));
        }
    }

    // The questions about a check-out made on another computer or into
    // another folder, by their answers: which file is undone, and from where.
    void otherComputerAndFolderQuestions_data() {
        QTest::addColumn<QString>("computer");  // of the check-out; "this": the document's
        QTest::addColumn<int>("workingDir");    // 0 none, 1 the working folder, 2 empty
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");  // the first line of the text
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("undone");
        const QString a = "The file was checked out from a different location on a different computer.";
        const QString b = "The file was checked out from a different computer.";
        const QString c = "The file was checked out from a different location.";
        const QString empty = "The file Main/a.txt is checked out to /elsewhere.";
        const int yes = CVRMessageBox::MBYes, no = CVRMessageBox::MBNo, cancel = CVRMessageBox::MBCancel;
        QTest::newRow("other computer, Yes") << "far" << 0 << yes << b << 0 << true;
        QTest::newRow("other computer, No") << "far" << 0 << no << b << 0 << false;
        QTest::newRow("other computer and folder, Yes") << "far" << 1 << yes << a << 0 << true;
        QTest::newRow("other computer and folder, No") << "far" << 1 << no << a << 0 << false;
        QTest::newRow("other folder, Yes") << "" << 1 << yes << c << 0 << true;
        QTest::newRow("other folder, No") << "" << 1 << no << c << 0 << false;
        QTest::newRow("no working directory, Yes") << "" << 2 << yes << empty << 0 << true;
        QTest::newRow("other folder, Cancel") << "" << 1 << cancel << c << 76 << false;
        QTest::newRow("other folder, box closed") << "" << 1 << int(CVRMessageBox::MBOK) << c << 0 << false;
        QTest::newRow("this computer and folder") << "this" << 0 << -1 << "" << 0 << true;
    }
    void otherComputerAndFolderQuestions() {
        QFETCH(QString, computer);
        QFETCH(int, workingDir);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(int, status);
        QFETCH(bool, undone);
        Session s({"file Main/a.txt text 1 1000 one\\n"});
        QVERIFY(s.ok);
        QCOMPARE(int(s.CheckOut({CZQString("a.txt")})), 0);
        tmoxqtest::EditFile(s.work, "a.txt", "mine\n");
        const std::string dir = workingDir == 1 ? s.work.path() : std::string();
        CMOXFileList list;
        const std::string on = computer == "this" ? std::string(s.doc.GetLocalHostName().GetSafeStringPtr())
                                                  : computer.toStdString();
        CMOXFileListObj* item =
            CheckedOut("a.txt", workingDir ? "/elsewhere" : s.work.path(), on, workingDir ? &dir : nullptr);
        list.AddMOXFileListObjToList(item, false, false);
        Script script(answer >= 0 ? std::deque<int>{answer} : std::deque<int>{});
        Undo undo;
        QCOMPARE(int(undo.Run(s, list)), status);
        QCOMPARE(int(script.asked.size()), answer >= 0 ? 1 : 0);
        if (answer >= 0) QVERIFY2(QString::fromStdString(script.asked[0]).startsWith(question), script.asked[0].c_str());
        QCOMPARE(QString::fromStdString(s.CheckedOutBy("a.txt")), undone ? QString() : QString("ann"));
        // The user's copy stays (the file is left).
        QCOMPARE(tmoxtest::TempDir::read(s.work.file("a.txt")), std::string("mine\n"));
        // Undone from the working folder: the item now names it.
        if (undone && workingDir == 1) QCOMPARE(std::string(item->m_checkoutLocation.GetSafeStringPtr()), dir);
        QCOMPARE(undo.Results().size(), size_t(status == 76 ? 0 : 1));
    }

    // The question about another computer and folder, as the user sees it.
    void otherComputerAndFolderText() {
        Session s({"file Main/a.txt text 1 1000 one\\n"});
        QVERIFY(s.ok);
        QCOMPARE(int(s.CheckOut({CZQString("a.txt")})), 0);
        const std::string dir = s.work.path();
        CMOXFileList list;
        list.AddMOXFileListObjToList(CheckedOut("a.txt", "/elsewhere", "far", &dir), false, false);
        Script script({int(CVRMessageBox::MBNo)});
        Undo undo;
        undo.allowCancel = false;
        QCOMPARE(int(undo.Run(s, list)), 0);
        QCOMPARE(script.asked.size(), size_t(1));
        QCOMPARE(script.asked[0],
                 "The file was checked out from a different location on a different computer.\n\nFile:            "
                 "                   Main/a.txt\nChecked out from:        /elsewhere on far\nUndo Checkout from:    " +
                     dir + " on " + s.doc.GetLocalHostName().GetSafeStringPtr() + "\n\nDo you want to continue?");
        QVERIFY((script.buttons[0] == std::vector<CVRMessageBox::ButtonId>{CVRMessageBox::MBYes, CVRMessageBox::MBYesAll,
                                                                           CVRMessageBox::MBNo, CVRMessageBox::MBNoAll}));
    }

    // Yes All to the folder question undoes the next such file unasked and
    // hands the choice back; items that are not the user's check-outs are
    // passed over with a result of 0 and no request.
    void yesAllAndPassedOverItems() {
        Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 bee\\n",
                   "file Main/c.txt text 1 1000 sea\\n", "checkout bob Main Main/c.txt shared {work}"});
        QVERIFY(s.ok);
        QCOMPARE(int(s.CheckOut({CZQString("a.txt"), CZQString("b.txt")})), 0);
        const std::string dir = s.work.path();
        CMOXFileList list;
        list.AddMOXFileListObjToList(CheckedOut("a.txt", "/elsewhere", "", &dir), false, false);
        list.AddMOXFileListObjToList(CheckedOut("c.txt", dir, "", nullptr, "bob"), false, false);
        list.AddMOXFileListObjToList(tmoxqtest::RepositoryItem("Main", dir).release(), false, false);
        list.AddMOXFileListObjToList(CheckedOut("b.txt", "/elsewhere", "", &dir), false, false);
        Script script({int(CVRMessageBox::MBYesAll)});
        Undo undo;
        QCOMPARE(int(undo.Run(s, list)), 0);
        QCOMPARE(script.asked.size(), size_t(1));
        QVERIFY(!undo.askLocations);
        QCOMPARE(s.CheckedOutBy("a.txt"), std::string());
        QCOMPARE(s.CheckedOutBy("b.txt"), std::string());
        QCOMPARE(s.CheckedOutBy("c.txt"), std::string("bob"));
        QCOMPARE(undo.Results(), (std::vector<uint32_t>{0, 0, 0, 0}));
        QCOMPARE(int(s.record.Count(CMOXRequestUncheckoutFile::kType)), 2);
    }

    // 31 files go in one undo bundle, 32 in two (31 and 1).
    void bundlesOf31_data() {
        QTest::addColumn<int>("files");
        QTest::addColumn<QList<int>>("bundles");
        QTest::newRow("31") << 31 << QList<int>{31};
        QTest::newRow("32") << 32 << QList<int>{31, 1};
    }
    void bundlesOf31() {
        QFETCH(int, files);
        QFETCH(QList<int>, bundles);
        Session s({"gen Main f " + std::to_string(files) + " 10"});
        QVERIFY(s.ok);
        QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
        CMOXFileList list;
        for (const std::string& name : tmoxtest::VisibleNames(s.work.path()))
            list.AddMOXFileListObjToList(CheckedOut(name, s.work.path()), false, false);
        QCOMPARE(int(list.GetCount()), files);
        Undo undo;
        QCOMPARE(int(undo.Run(s, list)), 0);
        QList<int> sizes;
        for (uint32_t n : s.record.BundleSizes(CMOXRequestUncheckoutFile::kType)) sizes << int(n);
        QCOMPARE(sizes, bundles);
        QCOMPARE(undo.Results(), std::vector<uint32_t>(static_cast<size_t>(files), 0));
    }

    // A file the server refuses gets one error box of its own and its
    // status in the results; the others are undone; the run gives 18.
    void aRefusalPerFile() {
        Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 bee\\n",
                   "file Main/c.txt text 1 1000 sea\\n"});
        QVERIFY(s.ok);
        QCOMPARE(int(s.CheckOut({CZQString("b.txt")})), 0);
        CMOXFileList list;
        for (const char* name : {"a.txt", "b.txt", "c.txt"})
            list.AddMOXFileListObjToList(CheckedOut(name, s.work.path()), false, false);
        Undo undo;
        undo.overwrite = kFileOverwriteOriginal;
        uint8_t status = 0;
        const QStringList shown = tmoxqtest::MessagesDuring([&] { status = undo.Run(s, list); });
        QCOMPARE(int(status), 18);
        QCOMPARE(shown.size(), 2);
        for (const QString& text : shown) QVERIFY2(text.startsWith("Error with undo check out: "), qPrintable(text));
        QCOMPARE(undo.Results(), (std::vector<uint32_t>{53, 0, 53}));
        QCOMPARE(s.CheckedOutBy("b.txt"), std::string());
        // The refused files are not got.
        QCOMPARE(int(s.record.Count(CMOXRequestGetFile::kType)), 0);
    }

    // A file got back that cannot be put in place is asked about (Skip,
    // Skip All, Cancel over more than one file); Skip goes on with the next,
    // whose get is logged, and the run reports the failure (29).
    void aFileThatCannotBePlaced_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("b");  // b.txt afterwards
        QTest::newRow("Skip") << int(CVRMessageBox::MBSkip) << 29 << "bee\n";
        QTest::newRow("Cancel") << int(CVRMessageBox::MBCancel) << 76 << "mine\n";
    }
    void aFileThatCannotBePlaced() {
        QFETCH(int, answer);
        QFETCH(int, status);
        QFETCH(QString, b);
        Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 bee\\n"});
        QVERIFY(s.ok);
        QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
        // A folder stands where a.txt was.
        QVERIFY(::unlink(s.work.file("a.txt").c_str()) == 0);
        QVERIFY(::mkdir(s.work.file("a.txt").c_str(), 0755) == 0);
        tmoxqtest::EditFile(s.work, "b.txt", "mine\n");
        CMOXFileList list;
        list.AddMOXFileListObjToList(CheckedOut("a.txt", s.work.path()), false, false);
        list.AddMOXFileListObjToList(CheckedOut("b.txt", s.work.path()), false, false);
        Undo undo;
        undo.overwrite = kFileOverwriteOriginal;
        undo.answer = kWritableFileReplace;
        Script script({answer});
        QCOMPARE(int(undo.Run(s, list)), status);
        QCOMPARE(script.asked.size(), size_t(1));
        QVERIFY2(script.asked[0].rfind("Unable to copy the following file to the specified directory: \n\t" +
                                           s.work.file("a.txt"), 0) == 0,
                 script.asked[0].c_str());
        QVERIFY((script.buttons[0] == std::vector<CVRMessageBox::ButtonId>{
                                          CVRMessageBox::MBSkip, CVRMessageBox::MBSkipAll, CVRMessageBox::MBCancel}));
        QCOMPARE(QString::fromStdString(tmoxtest::TempDir::read(s.work.file("b.txt"))), b);
        const std::string log = tmoxtest::Text(s.doc.GetActivityLog());
        QCOMPARE(log.find("Retrieved file " + s.work.file("b.txt")) != std::string::npos, status == 29);
    }

    // Cancel at the tenth of twenty files: nothing queued reaches the server.
    void cancelSendsNothing() {
        Session s({"gen Main f 20 10"});
        QVERIFY(s.ok);
        QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
        CMOXFileList list;
        const std::string dir = s.work.path();
        int n = 0;
        for (const std::string& name : tmoxtest::VisibleNames(dir)) {
            ++n;
            list.AddMOXFileListObjToList(CheckedOut(name, n == 10 ? "/elsewhere" : dir, "", n == 10 ? &dir : nullptr),
                                         false, false);
        }
        Script script({int(CVRMessageBox::MBCancel)});
        Undo undo;
        QCOMPARE(int(undo.Run(s, list)), 76);
        QCOMPARE(int(s.record.Count(CMOXRequestUncheckoutFile::kType)), 0);
        QCOMPARE(undo.Results().size(), size_t(0));
    }

    // The dialog's OK: done, it closes as accepted; refused by the server,
    // it stays open for another try, the refusal told, also a session the
    // server ended (its opener does not log off).
    void okClosesOnlyWhenDone_data() {
        QTest::addColumn<QString>("status");  // the server's refusal, empty: none
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("accepted");
        const QString refused = QStringLiteral("Error with undo check out: Fault switch: error reply for request type ") +
                                QString::number(CMOXRequestUncheckoutFile::kType) + ".";
        QTest::newRow("done") << "" << QStringList() << true;
        QTest::newRow("refused") << "16" << QStringList{refused} << false;
        QTest::newRow("session ended") << "17" << QStringList{refused} << false;
    }
    void okClosesOnlyWhenDone() {
        QFETCH(QString, status);
        QFETCH(QStringList, boxes);
        QFETCH(bool, accepted);
        std::vector<std::string> faults;
        if (!status.isEmpty())
            faults = {"--fault", "error-type=" + std::to_string(CMOXRequestUncheckoutFile::kType), "--fault",
                      "error-status=" + status.toStdString()};
        Session s({"file Main/a.txt text 1 1000 one\\n"}, false, faults);
        QVERIFY(s.ok);
        QCOMPARE(int(s.CheckOut({CZQString("a.txt")})), 0);
        auto* list = new CMOXFileList();
        list->AddMOXFileListObjToList(CheckedOut("a.txt", s.work.path()), false, false);
        CMOXUndoCheckoutDlg dialog(&s.doc, CZQString("Main"), nullptr);
        dialog.SetFilesToRetrieve(list, true);
        bool open = false;
        bool buttonsSwapped = false;
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXUndoCheckoutDlg>([&](CMOXUndoCheckoutDlg& d) {
            // Cancel, then OK, each at least its size hint.
            buttonsSwapped = d.m_buttonCancel->x() < d.m_buttonOK->x() &&
                             d.m_buttonOK->minimumWidth() >= d.m_buttonOK->sizeHint().width() &&
                             d.m_buttonCancel->minimumWidth() >= d.m_buttonCancel->sizeHint().width();
            d.m_comboFileOverwrite->setCurrentIndex(2);  // the local copy stays as it is
            d.m_buttonOK->click();
            open = d.isVisible();
            if (open) d.reject();
        })});
        int result = -1;
        const QStringList shown = driver.Run([&] { result = dialog.exec(); });
        QVERIFY(driver.Done());
        QCOMPARE(shown, boxes);
        QVERIFY(buttonsSwapped);
        QCOMPARE(open, !accepted);
        QCOMPARE(result == QDialog::Accepted, accepted);
        QCOMPARE(s.CheckedOutBy("a.txt"), accepted ? std::string() : std::string("ann"));
    }

    // OK over a file the server refuses and two that are undone, the
    // connection lost while they are got back: the refusal has its box, and
    // so has the lost connection (its status and the connection's text),
    // and the dialog stays open; the undone files' local copies stay as
    // they were.
    void aLostGetBackAfterARefusalIsTold() {
        Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 bee\\n",
                   "file Main/c.txt text 1 1000 sea\\n"},
                  false, {"--fault", "drop-type=" + std::to_string(CMOXRequestGetFile::kType) + ":0"});
        QVERIFY(s.ok);
        QCOMPARE(int(s.CheckOut({CZQString("b.txt"), CZQString("c.txt")})), 0);
        auto* list = new CMOXFileList();
        for (const char* name : {"a.txt", "b.txt", "c.txt"})
            list->AddMOXFileListObjToList(CheckedOut(name, s.work.path()), false, false);
        CMOXUndoCheckoutDlg dialog(&s.doc, CZQString("Main"), nullptr);
        dialog.SetFilesToRetrieve(list, true);
        bool open = false;
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXUndoCheckoutDlg>([&](CMOXUndoCheckoutDlg& d) {
            d.m_comboFileOverwrite->setCurrentIndex(1);  // the latest version, always got
            d.m_buttonOK->click();
            open = d.isVisible();
            if (open) d.reject();
        })});
        const QStringList shown = driver.Run([&] { dialog.exec(); });
        QVERIFY(driver.Done());
        QVERIFY(open);
        QCOMPARE(shown, (QStringList{"Error with undo check out: File is not checked out",
                                     "Error with undo check out: Socket closed."}));
        QCOMPARE(s.CheckedOutBy("b.txt"), std::string());
        QCOMPARE(tmoxtest::TempDir::read(s.work.file("b.txt")), std::string("bee\n"));
        QCOMPARE(tmoxtest::TempDir::read(s.work.file("c.txt")), std::string("sea\n"));
    }

    // Each question from the dialog's OK, its text exactly at its limit
    // (4023 bytes for the questions about the place, 1023 for the one about
    // a changed local copy), one byte past it (cut there), and past it with
    // a two-byte letter across the cut (cut before the letter). The long
    // part is the other computer's name or the check-out folder.
    void questionsAreCutAtTheirLimit_data() {
        QTest::addColumn<QChar>("question");  // A, B, C, E (no working directory), D (local changes)
        QTest::addColumn<int>("past");        // bytes beyond the limit; -1: a letter across the cut
        for (const char q : {'A', 'B', 'C', 'E', 'D'}) {
            QTest::newRow(qPrintable(QString("%1 at the limit").arg(q))) << QChar(q) << 0;
            QTest::newRow(qPrintable(QString("%1 one past").arg(q))) << QChar(q) << 1;
            QTest::newRow(qPrintable(QString("%1 letter across the cut").arg(q))) << QChar(q) << -1;
        }
    }
    void questionsAreCutAtTheirLimit() {
        QFETCH(QChar, question);
        QFETCH(int, past);
        const char q = question.toLatin1();
        Session s({"file Main/a.txt text 1 1000 one\\n"});
        QVERIFY(s.ok);
        const std::string here = s.doc.GetLocalHostName().GetSafeStringPtr();
        const std::string dir = s.work.path();
        const std::string file = "File:" + std::string(31, ' ') + "%s\nChecked out from:" + std::string(8, ' ') +
                                 "%s on %s\nUndo Checkout from:" + std::string(4, ' ') + "%s on %s\n\nDo you want to continue?";
        // The question's whole text with filler in its long part.
        const auto text = [&](const std::string& filler) {
            switch (q) {
                case 'A':
                    return ZQFillPlaceholders("The file was checked out from a different location on a different "
                                              "computer.\n\n" + file,
                                              {"Main/a.txt", "/elsewhere", "far" + filler, dir, here});
                case 'B':
                    return ZQFillPlaceholders("The file was checked out from a different computer.\n\n" + file,
                                              {"Main/a.txt", dir, "far" + filler, dir, here});
                case 'C':
                    return ZQFillPlaceholders(
                        "The file was checked out from a different location.\n\nFile:" + std::string(30, ' ') +
                            "%s\nChecked out from:" + std::string(7, ' ') + "%s\nUndo Checkout from:" +
                            std::string(3, ' ') + "%s\n\nDo you want to continue?",
                        {"Main/a.txt", "/elsewhere" + filler, dir});
                case 'E':
                    return ZQFillPlaceholders("The file %s is checked out to %s.\nYou are trying to undo the check out "
                                              "from a repository without a working directory set.\n\nDo you want "
                                              "to continue?",
                                              {"Main/a.txt", dir + "/e" + filler});
                default:
                    return ZQFillPlaceholders("The following file has been changed locally: \n%s \nAre you sure you "
                                              "want to undo the check out and lose any changes?",
                                              {dir + "/d" + filler + "/a.txt"});
            }
        };
        const size_t limit = q == 'D' ? 1024 : 4024;
        // Filler of n bytes; a local folder's has a "/" every 200 bytes.
        const auto filler = [q](size_t n) {
            std::string out;
            for (size_t i = 0; i < n; ++i) out += (q == 'D' || q == 'E') && i % 200 == 199 && i + 1 < n ? '/' : 'x';
            return out;
        };
        const size_t base = text("").size();
        std::string fill;
        if (past >= 0) {
            fill = filler(limit - 1 - base + static_cast<size_t>(past));
        } else {
            // The letter's first byte is the last one the limit would keep.
            const std::string letter = "\xC3\xA9";
            const size_t at = text(letter).find(letter);
            fill = filler(limit - 2 - at) + letter + "xxxx";
        }
        const std::string full = text(fill);
        const std::string expected =
            past == 0 ? full : full.substr(0, past > 0 ? limit - 1 : limit - 2);
        QCOMPARE(full.size() >= limit - 1, true);
        CMOXFileListObj* item = nullptr;
        std::string none;
        if (q == 'A') item = CheckedOut("a.txt", "/elsewhere", "far" + fill, &dir);
        if (q == 'B') item = CheckedOut("a.txt", dir, "far" + fill);
        if (q == 'C') item = CheckedOut("a.txt", "/elsewhere" + fill, "", &dir);
        if (q == 'E') item = CheckedOut("a.txt", dir + "/e" + fill, "", &none);
        if (q == 'D') {
            // A copy there that no metadata records: changed.
            s.work.write("d" + fill + "/a.txt", "mine\n");
            item = CheckedOut("a.txt", dir + "/d" + fill);
        }
        auto* list = new CMOXFileList();
        list->AddMOXFileListObjToList(item, false, false);
        CMOXUndoCheckoutDlg dialog(&s.doc, CZQString("Main"), nullptr);
        dialog.SetFilesToRetrieve(list, true);
        Script script({int(CVRMessageBox::MBCancel)});
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXUndoCheckoutDlg>([](CMOXUndoCheckoutDlg& d) {
            d.m_comboFileOverwrite->setCurrentIndex(0);  // the original version, so a changed copy is asked about
            d.m_buttonOK->click();
            if (d.isVisible()) d.reject();
        })});
        const QStringList shown = driver.Run([&] { dialog.exec(); });
        QVERIFY(driver.Done());
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(script.asked.size(), size_t(1));
        QCOMPARE(script.asked[0].size(), expected.size());
        QCOMPARE(script.asked[0], expected);
        QCOMPARE(int(s.record.Count(CMOXRequestUncheckoutFile::kType)), 0);
    }

    // OK in a dialog that has no document to connect through: a box says
    // the undo could not be done, and the dialog stays open.
    void okWithoutADocumentSaysSo() {
        auto* list = new CMOXFileList();
        list->AddMOXFileListObjToList(CheckedOut("a.txt", "/tmp"), false, false);
        CMOXUndoCheckoutDlg dialog(nullptr, CZQString("Main"), nullptr);
        dialog.SetFilesToRetrieve(list, true);
        bool open = false;
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXUndoCheckoutDlg>([&](CMOXUndoCheckoutDlg& d) {
            d.m_buttonOK->click();
            open = d.isVisible();
            d.reject();
        })});
        const QStringList shown = driver.Run([&] { dialog.exec(); });
        QVERIFY(driver.Done());
        QCOMPARE(shown, QStringList{"Error with undo check out: Unknown error: cmdStat=255."});
        QVERIFY(open);
    }

    // Without a document, list or branch: 16 at once, nothing asked.
    void missingArguments() {
        CZQStringList none;
        CMOXFileList list;
        CMOXCachedClientHiddenFile* cache = nullptr;
        QCOMPARE(int(MOXDesktopUndoCheckout(nullptr, nullptr, none, &list, cache, CZQString(),
                                            kFileOverwriteLeave, false, false, false, nullptr,
                                            nullptr, false, nullptr, nullptr, false)),
                 16);
        Session s({"file Main/a.txt text 1 1000 one\\n"});
        QVERIFY(s.ok);
        QCOMPARE(int(MOXDesktopUndoCheckout(nullptr, &s.doc, none, &list, cache, CZQString(),
                                            kFileOverwriteLeave, false, false, false, nullptr,
                                            nullptr, false, nullptr, nullptr, false)),
                 16);
    }
};

TMOX_QTEST_CLASS(CMOXUndoCheckoutDlgTest)
#include "CMOXUndoCheckoutDlg_test.moc"
