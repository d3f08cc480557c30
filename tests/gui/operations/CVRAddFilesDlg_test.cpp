// The desktop client's add engine through the devserver: files added in
// bundles of 31 and placed read-only with their metadata lines, the
// metadata file never sent, a file the server refuses within a bundle
// answered Skip, Skip All or Cancel, a cancel between bundles, and the
// question about a working folder of another branch or repository.
#include <QAbstractButton>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QtTest>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "comms/CMOXComms.h"
#include "comms/CMOXLocalFiles.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/operations/CMOXGetCheckoutCommonDlg.h"
#include "gui/operations/CVRAddFilesDlg.h"
#include "gui/run/CMOXDesktopTransfer.h"
#include "protocol/CMOXRequestAddFile.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestChangelist.h"
#include "protocol/CMOXRequestExternalIssues.h"
#include "protocol/CMOXRequestGetFile.h"
#include "protocol/CMOXRequestSession.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXChangeObject.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXEventOptions.h"
#include "support/DevServer.h"
#include "support/MetadataLines.h"
#include "support/OrdinaryUser.h"
#include "support/RecordedRequests.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/PromptScript.h"
#include "support/qt/QtTestMain.h"

namespace {

using Button = CVRMessageBox::ButtonId;


using Answers = tmoxqtest::PromptScript;

// A progress dialog that is cancelled once its value reaches at.
class CancellingProgress : public CMOXProgressDlg {
public:
    CancellingProgress(int at) : CMOXProgressDlg(nullptr, "Add", true), m_at(at) {}
    void ProcessEvents() override {
        if (m_at >= 0 && Value() >= m_at) cancel();
        CMOXProgressDlg::ProcessEvents();
    }

private:
    int m_at;
};

struct Session {
    // Logged in, the document holds the server's branch model; unmapped,
    // Main has no working directory on the server.
    explicit Session(const std::vector<std::string>& lines, bool logIn = false, bool mapped = true) {
        std::vector<std::string> args = record.ServerArgs();
        args.insert(args.end(), {"--user", "ann:pw", "--line", "mainline Main MID-1"});
        if (mapped) args.insert(args.end(), {"--line", "workdir ann Main Main " + work.path()});
        for (const std::string& line : lines) {
            // "--fault x=y" is a server option, anything else a model line.
            const size_t blank = line.find(' ');
            if (line.rfind("--", 0) == 0 && blank != std::string::npos)
                args.insert(args.end(), {line.substr(0, blank), line.substr(blank + 1)});
            else
                args.insert(args.end(), {"--line", line});
        }
        ok = server.Start(args);
        if (ok) ok = logIn ? tmoxqtest::LogInToDevServer(doc, server) : tmoxqtest::PointAtDevServer(doc, server) == 0;
    }
    // Adds the named files of the working directory (made with their names
    // as contents) into Main ("sub/x" into Main/sub).
    uint8_t Add(const std::vector<std::string>& names, CMOXProgressDlg& progress, bool* reportExisting = nullptr,
                bool allowCancel = true, uint32_t changelist = 0xFFFFFFFFu) {
        return AddFrom(work, names, progress, reportExisting, allowCancel, changelist);
    }
    // The same with the files in the folder given.
    uint8_t AddFrom(const tmoxtest::TempDir& folder, const std::vector<std::string>& names, CMOXProgressDlg& progress,
                    bool* reportExisting = nullptr, bool allowCancel = true, uint32_t changelist = 0xFFFFFFFFu) {
        for (const std::string& name : names)
            if (::access(folder.file(name).c_str(), F_OK) != 0) folder.write(name, name + "\n");
        return AddListed(folder.path(), names, progress, reportExisting, allowCancel, changelist);
    }
    // The same with the files (there already) listed under the folder path given.
    uint8_t AddListed(const std::string& folder, const std::vector<std::string>& names, CMOXProgressDlg& progress,
                      bool* reportExisting = nullptr, bool allowCancel = true, uint32_t changelist = 0xFFFFFFFFu) {
        CZQStringList repositories, files, list;
        for (const std::string& name : names) {
            const std::string path = folder + "/" + name;
            const size_t slash = name.rfind('/');
            const std::string repository =
                slash == std::string::npos ? "Main" : "Main/" + name.substr(0, slash);
            repositories.AddStringToList(repository.c_str());
            files.AddStringToList(path.c_str());
            if (list.GetCount() < namesKept)
                list.AddStringToList(name.substr(slash == std::string::npos ? 0 : slash + 1).c_str());
        }
        progress.SetRange(0, static_cast<int>(names.size()));
        progress.SetValue(0);
        CMOXAddEventOptions options;
        options.SetComment("new  ");
        options.m_checkOutAfterAdd = checkOutAfterAdd;
        options.m_makeWritable = makeWritable;
        return Keep(MOXDesktopAdd(nullptr, &doc, "Main", "Main", repositories, files, list,
                                  options, changelist, progress, attachActions, reportExisting, nullptr,
                                  allowCancel, &results, nullptr, nullptr, external));
    }
    // The statuses of the run's per-file results; the run's status.
    uint8_t Keep(uint8_t status) {
        statuses.clear();
        for (const CMOXResult& result : results) statuses.push_back(result.status);
        return status;
    }
    tmoxtest::TempDir work;
    tmoxtest::RequestRecord record;
    tmoxtest::DevServer server;
    CMOXClientDoc doc;
    std::vector<CMOXResult> results;
    std::vector<uint8_t> statuses;
    // The tracker items chosen for the add; the names list's entries past
    // namesKept are missing.
    const CMOXAttachActionList* attachActions = nullptr;
    uint32_t namesKept = 0xFFFFFFFFu;
    bool checkOutAfterAdd = false;
    bool makeWritable = false;
    const CMOXExternalIssueAttachmentList* external = nullptr;  // the external issues the files join
    bool ok = false;
};

std::vector<std::string> Numbered(int count) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) names.push_back("f" + std::to_string(i) + ".txt");
    return names;
}

// The copy failure's question for a working copy that cannot be written.
std::string DeniedCopyText(const std::string& path) {
    return "An error occurred while copying the files \n\t" + path +
           " \nto the working directory due to a lack of security access. \nThe file was still added to the "
           "repository, but you may encounter problems when trying to work with it.";
}

int Mode(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

}  // namespace

class CVRAddFilesDlgTest : public QObject {
    Q_OBJECT

private slots:
    // Files go out 31 to an exchange; each is placed read-only and gets
    // its metadata line; the metadata file itself is never sent (listed
    // with one file, that file goes in a bundle of one).
    void addsInBundles_data() {
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("bundles");
        QTest::newRow("1 file, a bundle of one") << 1 << 1;
        QTest::newRow("2 files, one bundle") << 2 << 1;
        QTest::newRow("31 files, one bundle") << 31 << 1;
        QTest::newRow("32 files, two bundles") << 32 << 2;
    }
    void addsInBundles() {
        QFETCH(int, files);
        QFETCH(int, bundles);
        Session s({});
        QVERIFY(s.ok);
        Answers answers;
        std::vector<std::string> names = Numbered(files);
        s.work.write(".MyMOXServerInfo", "MOXBranch=Main\nMOXRepository=Main\n");
        names.push_back(".MyMOXServerInfo");
        CMOXProgressDlg progress(nullptr, "Add", true);
        QCOMPARE(int(s.Add(names, progress)), 0);
        QVERIFY(answers.asked.empty());
        QCOMPARE(int(s.record.Count(CMOXRequestBundledRequests::kType)), bundles);
        QCOMPARE(s.statuses, std::vector<uint8_t>(files, 0));
        QCOMPARE(progress.Value(), files);
        QCOMPARE(Mode(s.work.file("f1.txt")) & 0222, 0);
        const std::string meta = tmoxtest::TempDir::read(s.work.file(".MyMOXServerInfo"));
        QVERIFY(meta.find("\nf1.txt;") != std::string::npos);
        QVERIFY(meta.find("f" + std::to_string(files) + ".txt;") != std::string::npos);
        QCOMPARE(int(s.record.Count(CMOXRequestAddFile::kType)), files);
        if (!bundles) return;
        CMOXRequestBundledRequests sent;
        QVERIFY(s.record.ReadLast(CMOXRequestBundledRequests::kType, sent));
        QCOMPARE(sent.GetMemberBytes(), (std::vector<uint8_t>{57, 60, 147}));
        QVERIFY(!sent.GetBundleFlag());
        // On the wire: the member count, the cleared flag, three statuses.
        const int last = files > 31 ? files - 31 : files;
        const unsigned char count[4] = {static_cast<unsigned char>(last), 0, 0, 0};
        const std::string tail = tmoxtest::BytesHex(count, 4) + "00" + "03000000" + "393c93";
        const std::string hex = s.record.Last(CMOXRequestBundledRequests::kType);
        QVERIFY2(hex.size() >= tail.size() && hex.compare(hex.size() - tail.size(), tail.size(), tail) == 0,
                 hex.c_str());
    }

    // A list of two or more files goes in bundles, also when one of them
    // is passed over for a missing name; a list of one file sends its
    // request alone, also past the bundle's byte limit.
    void twoOrMoreFilesGoInABundle_data() {
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("namesKept");
        QTest::addColumn<int>("bytes");  // of f1.txt; 0: its name
        QTest::addColumn<int>("bundles");
        QTest::addColumn<int>("sent");
        QTest::newRow("2 files, the second's name missing") << 2 << 1 << 0 << 1 << 1;
        QTest::newRow("1 file of 6,000,000 bytes") << 1 << 1 << 6000000 << 0 << 1;
        QTest::newRow("1 file of 6,000,001 bytes") << 1 << 1 << 6000001 << 0 << 1;
        QTest::newRow("2 files, the first of 6,000,001 bytes") << 2 << 2 << 6000001 << 2 << 2;
    }
    void twoOrMoreFilesGoInABundle() {
        QFETCH(int, files);
        QFETCH(int, namesKept);
        QFETCH(int, bytes);
        QFETCH(int, bundles);
        QFETCH(int, sent);
        Session s({});
        QVERIFY(s.ok);
        Answers answers;
        if (bytes) s.work.write("f1.txt", std::string(static_cast<size_t>(bytes), 'x'));
        s.namesKept = static_cast<uint32_t>(namesKept);
        CMOXProgressDlg progress(nullptr, "Add", true);
        QCOMPARE(int(s.Add(Numbered(files), progress)), 0);
        QVERIFY(answers.asked.empty());
        QCOMPARE(int(s.record.Count(CMOXRequestBundledRequests::kType)), bundles);
        QCOMPARE(int(s.record.Count(CMOXRequestAddFile::kType)), sent);
        QCOMPARE(s.statuses[0], uint8_t(0));
    }

    // The tracker items chosen in the add's "Attach to ..." name the added
    // files by a placeholder and no version: every add request is marked
    // and carries each such item keyed by its own file, and the items are
    // linked to the new versions. An item on a file version is not for an
    // add.
    void theChosenItemsAreAttachedToEveryAddedFile_data() {
        QTest::addColumn<QList<int>>("versions");  // of the actions
        QTest::addColumn<int>("carried");          // actions per request
        QTest::addColumn<bool>("delayedDisconnect");
        QTest::newRow("a placeholder, no version") << QList<int>{0} << 1 << true;
        QTest::newRow("no file named, no version") << QList<int>{-1} << 1 << true;
        QTest::newRow("a placeholder on version 3") << QList<int>{3} << 0 << true;
        QTest::newRow("both") << QList<int>{3, 0} << 1 << true;
        QTest::newRow("a placeholder, no delayed disconnect") << QList<int>{0} << 1 << false;
    }
    void theChosenItemsAreAttachedToEveryAddedFile() {
        QFETCH(QList<int>, versions);
        QFETCH(int, carried);
        QFETCH(bool, delayedDisconnect);
        Session s({}, true);
        QVERIFY(s.ok);
        // As in the desktop's window, or as a caller without it: the run's
        // requests share a connection either way, where the server queues
        // the attachments for the commit.
        s.doc.Comms()->SetDelayedDisconnectMode(delayedDisconnect);
        Answers answers;
        CMOXAttachActionList actions;
        for (int version : versions) {
            auto* action = new CMOXAttachAction(
                CZQString(version < 0 ? "" : "Main::Main/<all added files>"), 101);
            action->m_version = version < 0 ? 0 : version;
            action->m_trackerDatabase.SetConnectionName(CZQString("Main Tracker"));
            actions.AddAttachActionToList(action);
        }
        s.attachActions = &actions;
        CMOXProgressDlg progress(nullptr, "Add", true);
        QCOMPARE(int(s.Add(Numbered(2), progress)), 0);
        QVERIFY(answers.asked.empty());
        const std::vector<std::string> adds = s.record.All(CMOXRequestAddFile::kType);
        QCOMPARE(adds.size(), size_t(2));
        for (size_t i = 0; i < adds.size(); ++i) {
            CMOXRequestAddFile add;
            QVERIFY(tmoxtest::RequestRecord::ReadHex(adds[i], add));
            QCOMPARE(int(add.m_attachToIssues), 1);
            const CMOXAttachActionList& carriedActions = add.m_event.m_attachActions;
            QCOMPARE(int(carriedActions.GetCount()), carried);
            if (!carried) continue;
            const CMOXAttachAction* action = carriedActions.GetAttachAction(1);
            QCOMPARE(tmoxtest::Text(action->m_qualifiedFileName), "Main::Main/f" + std::to_string(i + 1) + ".txt");
            QCOMPARE(action->m_version, 0);
            QCOMPARE(action->m_itemRecordID, 101u);
        }
        // The links the server made for defect 1.
        CMOXChangeObjectList* raw = nullptr;
        QCOMPARE(int(s.doc.Comms()->GetChangeObjectListForZQCoreItem(CZQString("Main"), CZQString(),
                                                                     CMOXAttachAction::kItemKindDefect, 1, raw)),
                 0);
        std::unique_ptr<CMOXChangeObjectList> links(raw);
        QVERIFY(links);
        QCOMPARE(int(links->GetCount()), 2 * carried);
        for (uint32_t i = 1; i <= links->GetCount(); ++i) {
            QVERIFY(tmoxtest::Text(links->FetchChangeObjectAt(i)->m_filePath).find("Main/f") != std::string::npos);
            QCOMPARE(links->FetchChangeObjectAt(i)->m_endVersion, 1u);
        }
        links->EmptyListAndDeleteContents();
    }

    // A file that exists on the server is refused within its bundle; the
    // others are added. Skip and Skip All go on (Skip All switches the
    // question off and writes the flag back), Cancel ends with 76.
    void refusedFileInBundle_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("reportAfter");
        QTest::newRow("skip") << int(CVRMessageBox::MBSkip) << 0 << true;
        QTest::newRow("skip all") << int(CVRMessageBox::MBSkipAll) << 0 << false;
        QTest::newRow("cancel") << int(CVRMessageBox::MBCancel) << 76 << true;
    }
    // One file alone: refused without a bundle, asked without Skip All or
    // Cancel, skipped.
    void refusedSingleFile() {
        Session s({"file Main/f1.txt text 1 1000 old\\n"});
        QVERIFY(s.ok);
        Answers answers(std::deque<int>{int(CVRMessageBox::MBSkip)});
        CMOXProgressDlg progress(nullptr, "Add", true);
        QCOMPARE(int(s.Add(Numbered(1), progress)), 0);
        QCOMPARE(answers.asked.size(), size_t(1));
        QCOMPARE(answers.asked[0], "Unable to add the following file to the repository: \n\t" + s.work.file("f1.txt") +
                                       " \nA file by that name already exists.");
        QCOMPARE(answers.buttons[0], std::vector<Button>{CVRMessageBox::MBSkip});
        QCOMPARE(s.statuses, std::vector<uint8_t>{57});
        QCOMPARE(int(s.record.Count(CMOXRequestBundledRequests::kType)), 0);
    }
    // The chosen external issues go to the plug-in with the files that went
    // in, its target the root of the first listed file's repository, also
    // when that file was refused and skipped.
    void externalIssuesGetTheAddedFiles_data() {
        QTest::addColumn<bool>("refused");
        QTest::newRow("the file went in") << false;
        QTest::newRow("the only file refused and skipped") << true;
    }
    void externalIssuesGetTheAddedFiles() {
        QFETCH(bool, refused);
        Session s(refused ? std::vector<std::string>{"file Main/f1.txt text 1 1000 old\\n"} : std::vector<std::string>{},
                  true);
        QVERIFY(s.ok);
        s.doc.ClientCache()->GetServerOptions(nullptr)->m_activeExternalIssuePluginUUID = tmoxqtest::kDevPluginUUID;
        CMOXExternalIssueAttachmentList external;
        auto* attachment = new CMOXExternalIssueAttachment();
        attachment->m_connectionName = "Nowhere";
        attachment->m_issueID = "N-1";
        external.AddIssueAttachmentToList(attachment);
        s.external = &external;
        Answers answers(std::deque<int>{int(CVRMessageBox::MBSkip)});
        CMOXProgressDlg progress(nullptr, "Add", true);
        tmoxqtest::Driver driver({});
        uint8_t status = 0xFF;
        driver.Run([&] { status = s.Add(Numbered(1), progress); });
        QCOMPARE(int(status), 0);
        QCOMPARE(s.statuses, std::vector<uint8_t>{uint8_t(refused ? 57 : 0)});
        CMOXRequestExternalIssueProcessAttachments sent;
        QVERIFY(s.record.ReadLast(CMOXRequestExternalIssueProcessAttachments::kType, sent));
        QCOMPARE(sent.m_branch, CZQString("Main"));
        const CMOXExternalIssueAttachmentList* attached = sent.m_attachments.Get();
        QVERIFY(attached && attached->GetCount() == 1);
        QCOMPARE(int(attached->FetchIssueAttachmentAt(1)->m_files.GetCount()), refused ? 0 : 1);
    }
    // A refused file's question as the user sees it: a warning under the
    // add-file icon with the buttons "&Skip", "Skip &All" and "Cancel".
    void theRefusalQuestionShowsTheAddFileIcon() {
        QVERIFY(MOXLoadAllResources());
        QVERIFY(g_ppixmapAddFile);
        Session s({"file Main/f1.txt text 1 1000 old\\n"});
        QVERIFY(s.ok);
        QImage icon;
        QMessageBox::Icon kind = QMessageBox::NoIcon;
        QStringList captions;
        tmoxqtest::Driver driver({[&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) return false;
            icon = box->windowIcon().pixmap(g_ppixmapAddFile->size()).toImage();
            kind = box->icon();
            for (QAbstractButton* button : box->buttons()) captions << button->text();
            for (QAbstractButton* button : box->buttons())
                if (button->text() == "&Skip") button->click();
            return true;
        }});
        CMOXProgressDlg progress(nullptr, "Add", true);
        uint8_t status = 0xFF;
        const QStringList shown = driver.Run([&] { status = s.Add(Numbered(2), progress); });
        QCOMPARE(int(status), 0);
        QCOMPARE(shown.size(), 1);
        QVERIFY(icon == QIcon(*g_ppixmapAddFile).pixmap(g_ppixmapAddFile->size()).toImage());
        QCOMPARE(int(kind), int(QMessageBox::Warning));
        captions.sort();
        QCOMPARE(captions, (QStringList{"&Skip", "Cancel", "Skip &All"}));
        QCOMPARE(s.statuses, (std::vector<uint8_t>{57, 0}));
    }

    void refusedFileInBundle() {
        QFETCH(int, answer);
        QFETCH(int, status);
        QFETCH(bool, reportAfter);
        Session s({"file Main/f2.txt text 1 1000 old\\n"});
        QVERIFY(s.ok);
        Answers answers(std::deque<int>{answer});
        CMOXProgressDlg progress(nullptr, "Add", true);
        bool report = true;
        QCOMPARE(int(s.Add(Numbered(3), progress, &report)), status);
        QCOMPARE(report, reportAfter);
        QCOMPARE(answers.asked.size(), size_t(1));
        const std::string expected = "Unable to add the following file to the repository: \n\t" +
                                     s.work.file("f2.txt") + " \nA file by that name already exists.";
        QCOMPARE(answers.asked[0], expected);
        QCOMPARE(answers.buttons[0],
                 (std::vector<Button>{CVRMessageBox::MBSkip, CVRMessageBox::MBSkipAll, CVRMessageBox::MBCancel}));
        // The members after the refused one were handled by the server, and
        // their copies placed with the bundle (read-only, the bytes the
        // user's); after Cancel their answers are passed over: no status,
        // nothing recorded.
        const bool cancelled = answer == int(CVRMessageBox::MBCancel);
        const std::vector<uint8_t> answered = cancelled ? std::vector<uint8_t>{0, 57} : std::vector<uint8_t>{0, 57, 0};
        QCOMPARE(s.statuses, answered);
        QCOMPARE(Mode(s.work.file("f3.txt")) & 0200, 0);
        QCOMPARE(tmoxtest::TempDir::read(s.work.file("f3.txt")), std::string("f3.txt\n"));
        const std::string meta = tmoxtest::TempDir::read(s.work.file(".MyMOXServerInfo"));
        QCOMPARE(meta.find("\nf3.txt;") != std::string::npos, !cancelled);
        // The local file of the refused add is left as it was.
        QCOMPARE(tmoxtest::TempDir::read(s.work.file("f2.txt")), std::string("f2.txt\n"));
    }

    // Every add refused with one status: the question's text and buttons,
    // how many are asked, and the run's status.
    void refusalQuestions_data() {
        QTest::addColumn<int>("refusal");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QList<int>>("buttons");
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("status");
        const QList<int> skipAll{CVRMessageBox::MBSkip, CVRMessageBox::MBSkipAll, CVRMessageBox::MBCancel};
        QTest::newRow("147 skip: asked every time")
            << 147 << int(CVRMessageBox::MBSkip) << "Unable to add the following file: \n\t%1\n"
            << QList<int>{CVRMessageBox::MBSkip, CVRMessageBox::MBCancel} << 3 << 0;
        QTest::newRow("234 ends the run") << 234 << int(CVRMessageBox::MBOK) << "Error adding files: "
                                          << QList<int>{CVRMessageBox::MBOK} << 1 << 76;
        QTest::newRow("other, skip all silences the rest")
            << 40 << int(CVRMessageBox::MBSkipAll) << "Unable to add the following file to the repository: \n\t%1 \n"
            << skipAll << 1 << 0;
        QTest::newRow("60 skip all") << 60 << int(CVRMessageBox::MBSkipAll)
                                     << "Unable to add the following file to the repository: \n\t%1 \nA deleted "
                                        "file by that name already exists. \nHow would you like to proceed?"
                                     << QList<int>{CVRMessageBox::MBOverwrite, CVRMessageBox::MBSkipAll,
                                                   CVRMessageBox::MBCancel}
                                     << 1 << 0;
    }
    void refusalQuestions() {
        QFETCH(int, refusal);
        QFETCH(int, answer);
        QFETCH(QString, prefix);
        QFETCH(QList<int>, buttons);
        QFETCH(int, questions);
        QFETCH(int, status);
        Session s({"--fault member-error-type=" + std::to_string(CMOXRequestAddFile::kType),
                   "--fault error-status=" + std::to_string(refusal)});
        QVERIFY(s.ok);
        Answers answers(std::deque<int>(3, answer));
        CMOXProgressDlg progress(nullptr, "Add", true);
        QCOMPARE(int(s.Add(Numbered(3), progress)), status);
        QCOMPARE(int(answers.asked.size()), questions);
        const std::string expected = prefix.arg(QString::fromStdString(s.work.file("f1.txt"))).toStdString();
        QVERIFY2(answers.asked[0].rfind(expected, 0) == 0, answers.asked[0].c_str());
        std::vector<Button> offered;
        for (int b : buttons) offered.push_back(static_cast<Button>(b));
        QCOMPARE(answers.buttons[0], offered);
        QCOMPARE(s.statuses[0], uint8_t(refusal));
    }

    // A file the run cannot send (a pipe, which is no file to read; a file
    // its user may not read; a name with a control character; a file over
    // the largest size) is asked about as unreadable, every time, each in
    // its own words: Skip and Skip All go on with the others (Skip All
    // switching only the questions about other failures off), Cancel sends
    // nothing more, not even the files queued before it. So is a file the
    // server could not read (11), Skip All going on there too.
    void leftOutFilesAreAskedAbout_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("names");  // "*" marks the files left out
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QList<int>>("statuses");  // per file; -1: no result
        const int skip = CVRMessageBox::MBSkip, skipAll = CVRMessageBox::MBSkipAll, cancel = CVRMessageBox::MBCancel;
        const QStringList firstOfThree{"*a.txt", "b.txt", "c.txt"};
        QTest::newRow("pipe, skip") << "pipe" << firstOfThree << skip << 0 << QList<int>{11, 0, 0};
        QTest::newRow("pipe, skip all") << "pipe" << firstOfThree << skipAll << 0 << QList<int>{11, 0, 0};
        QTest::newRow("pipe, cancel") << "pipe" << firstOfThree << cancel << 76 << QList<int>{11, -1, -1};
        QTest::newRow("pipe last, cancel")
            << "pipe" << QStringList{"b.txt", "c.txt", "*a.txt"} << cancel << 76 << QList<int>{-1, -1, 11};
        QTest::newRow("two pipes, skip all asks twice")
            << "pipe" << QStringList{"*a.txt", "b.txt", "*c.txt"} << skipAll << 0 << QList<int>{11, 0, 11};
        if (::geteuid() != 0)  // root reads any file
            QTest::newRow("no read permission, skip all")
                << "mode 000" << QStringList{"b.txt", "*a.txt"} << skipAll << 0 << QList<int>{0, 11};
        QTest::newRow("control character, skip")
            << "control" << QStringList{"b.txt", "*a\x01.txt"} << skip << 0 << QList<int>{0, 11};
        QTest::newRow("too large, skip") << "large" << firstOfThree << skip << 0 << QList<int>{11, 0, 0};
        QTest::newRow("server cannot read, skip all asks each")
            << "server" << QStringList{"*a.txt", "*b.txt", "*c.txt"} << skipAll << 0 << QList<int>{11, 11, 11};
        QTest::newRow("server cannot read, cancel")
            << "server" << QStringList{"*a.txt", "*b.txt", "*c.txt"} << cancel << 76 << QList<int>{11, -1, -1};
    }
    void leftOutFilesAreAskedAbout() {
        QFETCH(QString, kind);
        QFETCH(QStringList, names);
        QFETCH(int, answer);
        QFETCH(int, status);
        QFETCH(QList<int>, statuses);
        std::vector<std::string> faults;
        if (kind == "server")
            faults = {"--fault member-error-type=" + std::to_string(CMOXRequestAddFile::kType),
                      "--fault error-status=11", "--fault error-silent"};
        Session s(faults);
        QVERIFY(s.ok);
        std::vector<std::string> files, leftOut;
        for (QString name : names) {
            const bool out = name.startsWith('*');
            if (out) name.remove(0, 1);
            const std::string file = name.toStdString();
            files.push_back(file);
            const std::string path = s.work.file(file);
            if (!out || kind == "server") continue;
            leftOut.push_back(file);
            if (kind == "pipe") {
                QCOMPARE(::mkfifo(path.c_str(), 0644), 0);
            } else if (kind == "large") {
                s.work.write(file, "");
                QCOMPARE(::truncate(path.c_str(), 536870912000LL + 1), 0);  // sparse: nothing is written
            } else {
                s.work.write(file, "mine\n");
                if (kind == "mode 000") ::chmod(path.c_str(), 0);
            }
        }
        Answers answers(std::deque<int>(3, answer));
        CMOXProgressDlg progress(nullptr, "Add", true);
        QCOMPARE(int(s.Add(files, progress)), status);
        // Each file's result, by its path.
        std::vector<int> got(files.size(), -1);
        std::vector<std::string> texts(files.size());
        for (const CMOXResult& result : s.results)
            for (size_t i = 0; i < files.size(); ++i)
                if (tmoxtest::Text(result.path) == s.work.file(files[i])) {
                    got[i] = result.status;
                    texts[i] = tmoxtest::Text(result.text);
                }
        QCOMPARE(QList<int>(got.begin(), got.end()), statuses);
        const std::vector<Button> offered{CVRMessageBox::MBSkip, CVRMessageBox::MBSkipAll, CVRMessageBox::MBCancel};
        size_t k = 0;
        for (size_t i = 0; i < files.size(); ++i) {
            if (got[i] != 11) continue;
            QVERIFY(k < answers.asked.size());
            const std::string shown = kind == "control" ? s.work.file("a\\x01.txt") : s.work.file(files[i]);
            const std::string why = kind == "control" ? " \nNames with control characters cannot be added."
                                    : kind == "large" ? " \nFile exceeds the maximum size allowed by your configuration."
                                                      : "";
            // The server's own text where it gives one (the devserver's
            // default text for the status, without a place for the path).
            const std::string text = kind == "server" ? "Invalid parameter"
                                     : why.empty() ? "Unable to access the following file: \n\t" + shown +
                                                         ".\nThis may be the result of insufficient file permissions."
                                                   : "Unable to add the following file to the repository: \n\t" +
                                                         shown + why;
            QVERIFY2(answers.asked[k] == text, answers.asked[k].c_str());
            QCOMPARE(answers.buttons[k], offered);
            if (kind != "server") QVERIFY2(texts[i] == text, texts[i].c_str());
            ++k;
        }
        QCOMPARE(answers.asked.size(), k);
        // The others are on the server and recorded; a file left out is
        // never sent, and stays as the user had it.
        const std::string meta = tmoxtest::TempDir::read(s.work.file(".MyMOXServerInfo"));
        int sent = 0;
        for (size_t i = 0; i < files.size(); ++i) {
            QCOMPARE(meta.find("\n" + files[i] + ";") != std::string::npos, got[i] == 0);
            sent += got[i] == 0;
        }
        if (kind != "server") QCOMPARE(int(s.record.Count(CMOXRequestAddFile::kType)), sent);
        for (const std::string& file : leftOut) {
            struct stat st;
            QCOMPARE(::lstat(s.work.file(file).c_str(), &st), 0);
            if (kind == "pipe") QVERIFY(S_ISFIFO(st.st_mode));
            if (kind == "mode 000") QCOMPARE(int(st.st_mode & 0777), 0);
            if (kind == "control") QCOMPARE(tmoxtest::TempDir::read(s.work.file(file)), std::string("mine\n"));
        }
    }

    // A removed file of the same name on the server (60). Overwrite sends
    // it again, with restore if deleted, in a bundle of its own after the
    // batch (a single file too); its status replaces the 60 at its place.
    // Skip All and Cancel leave the local file as it was, writable or not;
    // after Cancel the later answers of the bundle are passed over.
    void removedFileOfTheSameName_data() {
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<int>("status");
        QTest::addColumn<QList<int>>("buttons");
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<int>("bundles");
        const QList<int> several{CVRMessageBox::MBOverwrite, CVRMessageBox::MBSkipAll, CVRMessageBox::MBCancel};
        const QList<int> single{CVRMessageBox::MBOverwrite, CVRMessageBox::MBCancel};
        for (bool writable : {true, false}) {
            const char* state = writable ? ", writable" : ", read-only";
            QTest::newRow(qPrintable(QString("one file, overwrite") + state))
                << 1 << int(CVRMessageBox::MBOverwrite) << writable << 0 << single << QList<int>{0} << 1;
            QTest::newRow(qPrintable(QString("one file, cancel") + state))
                << 1 << int(CVRMessageBox::MBCancel) << writable << 76 << single << QList<int>{60} << 0;
            QTest::newRow(qPrintable(QString("three files, overwrite") + state))
                << 3 << int(CVRMessageBox::MBOverwrite) << writable << 0 << several << QList<int>{0, 0, 0} << 2;
            QTest::newRow(qPrintable(QString("three files, skip all") + state))
                << 3 << int(CVRMessageBox::MBSkipAll) << writable << 0 << several << QList<int>{0, 60, 0} << 1;
            QTest::newRow(qPrintable(QString("three files, cancel") + state))
                << 3 << int(CVRMessageBox::MBCancel) << writable << 76 << several << QList<int>{0, 60} << 1;
        }
    }
    void removedFileOfTheSameName() {
        QFETCH(int, files);
        QFETCH(int, answer);
        QFETCH(bool, writable);
        QFETCH(int, status);
        QFETCH(QList<int>, buttons);
        QFETCH(QList<int>, statuses);
        QFETCH(int, bundles);
        const std::string removed = files == 1 ? "f1.txt" : "f2.txt";
        Session s({"file Main/" + removed + " text 1 1000 old\\n", "remove Main/" + removed});
        QVERIFY(s.ok);
        s.work.write(removed, "mine\n");
        ::chmod(s.work.file(removed).c_str(), writable ? 0644 : 0444);
        Answers answers(std::deque<int>{answer});
        CMOXProgressDlg progress(nullptr, "Add", true);
        bool reportRemoved = true;
        CZQStringList repositories, paths, names;
        for (const std::string& name : Numbered(files)) {
            if (name != removed) s.work.write(name, name + "\n");
            repositories.AddStringToList("Main");
            paths.AddStringToList(s.work.file(name).c_str());
            names.AddStringToList(name.c_str());
        }
        progress.SetRange(0, files);
        CMOXAddEventOptions options;
        options.SetComment("new");
        options.m_codeReviewID = 0xFFFFFFFFu;
        auto* value = new CMOXCustomFieldValue(kMOXCustomFieldTypeText, 1);
        value->SetText("tag");
        options.GetCustomFieldValues().AddCustomFieldValue(value);
        QCOMPARE(int(s.Keep(MOXDesktopAdd(nullptr, &s.doc, "Main", "Main", repositories, paths,
                                          names, options, 0xFFFFFFFFu, progress, nullptr, nullptr,
                                          &reportRemoved, true, &s.results, nullptr))),
                 status);
        QCOMPARE(answers.asked.size(), size_t(1));
        QCOMPARE(answers.asked[0], "Unable to add the following file to the repository: \n\t" + s.work.file(removed) +
                                       " \nA deleted file by that name already exists. \nHow would you like to proceed?");
        std::vector<Button> offered;
        for (int b : buttons) offered.push_back(static_cast<Button>(b));
        QCOMPARE(answers.buttons[0], offered);
        std::vector<uint8_t> expected;
        for (int v : statuses) expected.push_back(static_cast<uint8_t>(v));
        QCOMPARE(s.statuses, expected);
        QCOMPARE(reportRemoved, answer != int(CVRMessageBox::MBSkipAll));
        QCOMPARE(int(s.record.Count(CMOXRequestBundledRequests::kType)), bundles);
        // The user's file keeps its contents; only an overwrite places the
        // server's copy, read-only.
        QCOMPARE(tmoxtest::TempDir::read(s.work.file(removed)), std::string("mine\n"));
        const bool overwritten = answer == int(CVRMessageBox::MBOverwrite);
        QCOMPARE(Mode(s.work.file(removed)) & 0222, overwritten ? 0 : (writable ? 0200 : 0));
        const std::string meta = tmoxtest::TempDir::read(s.work.file(".MyMOXServerInfo"));
        QCOMPARE(meta.find("\n" + removed + ";") != std::string::npos, overwritten);
        if (!overwritten) return;
        // The retry: restore if deleted, the file's own fields, no custom
        // field values; it goes in a bundle of one after the batch.
        CMOXRequestAddFile retry, failed;
        QVERIFY(s.record.ReadLast(CMOXRequestAddFile::kType, retry));
        const std::vector<std::string> adds = s.record.All(CMOXRequestAddFile::kType);
        QVERIFY(tmoxtest::RequestRecord::ReadHex(adds[files == 1 ? 0 : 1], failed));
        QVERIFY(retry.m_event.m_overwriteIfFoundRemoved);
        // Copied from the failed request: these fields, not the computer's name.
        const CMOXChangelistAddEvent& was = failed.m_event;
        const CMOXChangelistAddEvent& again = retry.m_event;
        QCOMPARE(tmoxtest::Text(was.m_name), removed);
        QVERIFY(!was.m_computer.IsEmpty());
        QVERIFY(again.m_computer.IsEmpty());
        QCOMPARE(tmoxtest::Text(again.m_repository), tmoxtest::Text(was.m_repository));
        QCOMPARE(tmoxtest::Text(again.m_branch), tmoxtest::Text(was.m_branch));
        QCOMPARE(tmoxtest::Text(again.m_localFilePath), tmoxtest::Text(was.m_localFilePath));
        QCOMPARE(again.m_checkOutAfterAdd, was.m_checkOutAfterAdd);
        QCOMPARE(again.m_exclusiveCheckOut, was.m_exclusiveCheckOut);
        QCOMPARE(again.m_doNotGetAfterAdd, was.m_doNotGetAfterAdd);
        QCOMPARE(int(again.m_eolFormat), int(was.m_eolFormat));
        QCOMPARE(int(again.m_fileType), int(was.m_fileType));
        QVERIFY(again.m_dateTime == was.m_dateTime);
        QCOMPARE(again.m_makeWritable, was.m_makeWritable);
        QCOMPARE(tmoxtest::Text(again.m_label), tmoxtest::Text(was.m_label));
        QCOMPARE(again.m_updateLabelWithVersion, was.m_updateLabelWithVersion);
        QCOMPARE(again.m_stateID, was.m_stateID);
        QCOMPARE(tmoxtest::Text(retry.m_event.m_name), removed);
        QCOMPARE(tmoxtest::Text(retry.m_event.GetComment()), std::string("new"));
        QCOMPARE(int(retry.m_event.GetCustomFieldValues().GetCount()), 0);
        QCOMPARE(int(s.record.Count(CMOXRequestAddFile::kType)), files + 1);
        // The server holds the file again, with the user's contents.
        CMOXRequestGetFileResp* raw = nullptr;
        QCOMPARE(int(s.doc.Comms()->GetFileToTemp("Main", CZQString(("Main/" + removed).c_str()), kEOLUnix, raw)), 0);
        std::unique_ptr<CMOXRequestGetFileResp> got(raw);
        QCOMPARE(tmoxtest::TempDir::read(tmoxtest::Text(got->GetLocalFilename())), std::string("mine\n"));
        QCOMPARE(tmoxtest::Text(got->m_fileText), std::string("2"));
    }

    // Overwrite answered for a removed file that can no longer be read by
    // then (its mode set to 0200 as the question is answered, the client an
    // ordinary user): nothing of it is sent, and the add dialog's failure
    // box names the file and the reason. The file keeps its contents and
    // mode.
    void overwriteOfAFileThatCanNoLongerBeReadNamesItInTheFailure() {
        Session s({"file Main/f1.txt text 1 1000 old\\n", "remove Main/f1.txt"});
        QVERIFY(s.ok);
        const std::string path = s.work.write("f1.txt", "mine\n");
        const bool root = ::geteuid() == 0;
        for (const std::string& p : {s.work.path(), path})
            QCOMPARE(::chown(p.c_str(), 65534, 65534), 0);
        std::vector<std::string> asked;
        CMOXDesktopPrompt::SetHook([&](const CZQString& text, const std::vector<Button>&, const CZQString&) {
            asked.push_back(text.GetSafeStringPtr());
            ::chmod(path.c_str(), 0200);
            // This thread only: the server and the test's other threads stay root.
            if (root) ::syscall(SYS_setresuid, 65534, 65534, 0);
            return int(CVRMessageBox::MBOverwrite);
        });
        CMOXProgressDlg progress(nullptr, "Add", true);
        const uint8_t status = s.Add({"f1.txt"}, progress);
        if (root) QCOMPARE(int(::syscall(SYS_setresuid, 0, 0, 0)), 0);
        CMOXDesktopPrompt::SetHook({});
        QCOMPARE(asked.size(), size_t(1));
        QVERIFY(asked[0].find("A deleted file by that name already exists") != std::string::npos);
        QVERIFY(status != 0);
        const std::string box = tmoxtest::Text(MOXFailureText("Error adding files: ", s.doc.Comms()->ResultOf(status)));
        QCOMPARE(QString::fromStdString(box),
                 QString::fromStdString("Error adding files: Could not read the local file " + path + ": Permission denied"));
        QCOMPARE(s.statuses, std::vector<uint8_t>{uint8_t(status)});
        QCOMPARE(int(s.record.Count(CMOXRequestAddFile::kType)), 1);
        QCOMPARE(Mode(path), 0200);
        QCOMPARE(::chmod(path.c_str(), 0644), 0);
        QCOMPARE(tmoxtest::TempDir::read(path), std::string("mine\n"));
    }

    // A folder passed over before anything is sent (its metadata file is a
    // folder) does not end the run: the connection lost after the batch of
    // the other files was sent gives the run its own status and text, not
    // the folder's, so the add dialog's outage handling still sees it.
    void aConnectionLostAfterAFolderPassedOverKeepsItsOwnStatus() {
        Session s({"--fault drop-after=2000"});
        QVERIFY(s.ok);
        s.work.write("sub/x.txt", "x\n");
        const std::string metadata = s.work.file(std::string("sub/") + CMOXClientHiddenFile::kHiddenFileName);
        QCOMPARE(::mkdir(metadata.c_str(), 0755), 0);
        CMOXProgressDlg progress(nullptr, "Add", true);
        const uint8_t status = s.Add({"sub/x.txt", "f1.txt", "f2.txt"}, progress);
        // The two files of the working directory were sent, then the
        // connection closed before their replies.
        QCOMPARE(int(s.record.Count(CMOXRequestAddFile::kType)), 2);
        QCOMPARE(int(status), int(kCmdStatusCommunicationError));
        const std::string box = tmoxtest::Text(MOXFailureText("Error adding files: ", s.doc.Comms()->ResultOf(status)));
        QCOMPARE(QString::fromStdString(box), QString("Error adding files: Socket closed."));
    }

    // A reply naming a working directory outside the folder the files came
    // from: nothing is written there, the copy failure is asked about and
    // the local files stay as they were.
    void replyOutsideTheFolderWritesNothing() {
        tmoxtest::TempDir elsewhere;
        Session s({"workdir ann Main Main " + elsewhere.path()});
        QVERIFY(s.ok);
        Answers answers(std::deque<int>{int(CVRMessageBox::MBSkipAll)});
        CMOXProgressDlg progress(nullptr, "Add", true);
        QCOMPARE(int(s.Add(Numbered(2), progress)), 0);
        // Named where the reply would have it, which cannot be written.
        QCOMPARE(answers.asked.size(), size_t(1));
        QCOMPARE(answers.asked[0], DeniedCopyText(elsewhere.file("f1.txt")));
        QVERIFY(::access(elsewhere.file("f1.txt").c_str(), F_OK) != 0);
        QVERIFY(::access(elsewhere.file(".MyMOXServerInfo").c_str(), F_OK) != 0);
        QCOMPARE(tmoxtest::TempDir::read(s.work.file("f1.txt")), std::string("f1.txt\n"));
        QVERIFY(!g_fReportCopyErrors);
        g_fReportCopyErrors = true;
    }

    // Logged in, so that this computer's working folders are known: files
    // added from another folder get the server's copy in the working folder
    // their repository is mapped onto, read-only, with its metadata line,
    // and the files added stay as they were; a reply naming a folder
    // outside this computer's mapping (another computer's) writes nothing
    // there and is asked about as a copy failure.
    void theCopyGoesIntoTheMappedWorkingFolder_data() {
        QTest::addColumn<bool>("otherComputer");
        QTest::newRow("mapped here") << false;
        QTest::newRow("another computer's folder") << true;
    }
    void theCopyGoesIntoTheMappedWorkingFolder() {
        QFETCH(bool, otherComputer);
        tmoxtest::TempDir source, elsewhere;
        std::vector<std::string> lines{"repo Main/sub"};
        if (otherComputer) lines.push_back("workdiron other ann Main Main/sub " + elsewhere.path());
        Session s(lines, true);
        QVERIFY(s.ok);
        QCOMPARE(::mkdir(s.work.file("sub").c_str(), 0755), 0);
        Answers answers(std::deque<int>{int(CVRMessageBox::MBSkipAll)});
        CMOXProgressDlg progress(nullptr, "Add", true);
        QCOMPARE(int(s.AddFrom(source, {"sub/f1.txt", "sub/f2.txt"}, progress)), 0);
        QCOMPARE(s.statuses, otherComputer ? (std::vector<uint8_t>{29, 29}) : (std::vector<uint8_t>{0, 0}));
        for (const char* name : {"f1.txt", "f2.txt"}) {
            QCOMPARE(tmoxtest::TempDir::read(source.file(std::string("sub/") + name)), std::string("sub/") + name + "\n");
            QVERIFY(::access(elsewhere.file(name).c_str(), F_OK) != 0);
        }
        QVERIFY(::access(elsewhere.file(".MyMOXServerInfo").c_str(), F_OK) != 0);
        QVERIFY(::access(source.file("sub/.MyMOXServerInfo").c_str(), F_OK) != 0);
        if (otherComputer) {
            QCOMPARE(answers.asked.size(), size_t(1));
            QCOMPARE(answers.asked[0], DeniedCopyText(elsewhere.file("f1.txt")));
            QVERIFY(::access(s.work.file("sub/f1.txt").c_str(), F_OK) != 0);
            g_fReportCopyErrors = true;
            return;
        }
        QVERIFY(answers.asked.empty());
        QCOMPARE(tmoxtest::TempDir::read(s.work.file("sub/f1.txt")), std::string("sub/f1.txt\n"));
        QCOMPARE(Mode(s.work.file("sub/f1.txt")) & 0222, 0);
        const std::string meta = tmoxtest::TempDir::read(s.work.file("sub/.MyMOXServerInfo"));
        QVERIFY(meta.find("\nf1.txt;") != std::string::npos);
        QVERIFY(meta.find("\nf2.txt;") != std::string::npos);
    }

    // Files listed through a symbolic link to the working folder are placed
    // and recorded there (the folders are compared as they lie on disk);
    // files listed through the link whose reply names a folder outside it
    // are refused, and nothing is written there.
    void aFolderReachedThroughALinkIsTheFolderItLeadsTo_data() {
        QTest::addColumn<int>("row");
        QTest::newRow("listed through a link to the working folder") << 0;
        QTest::newRow("listed through the link, the reply's folder outside") << 1;
    }
    void aFolderReachedThroughALinkIsTheFolderItLeadsTo() {
        QFETCH(int, row);
        tmoxtest::TempDir links, elsewhere;
        const std::string link = links.file("work");
        std::vector<std::string> lines;
        if (row == 1) lines.push_back("workdir ann Main Main " + elsewhere.path());
        Session s(lines, false, row == 0);
        QVERIFY(s.ok);
        QCOMPARE(::symlink(s.work.path().c_str(), link.c_str()), 0);
        const std::vector<std::string> names{"f1.txt", "f2.txt"};
        for (const std::string& name : names) s.work.write(name, name + "\n");
        Answers answers(std::deque<int>{int(CVRMessageBox::MBSkipAll)});
        CMOXProgressDlg progress(nullptr, "Add", true);
        QCOMPARE(int(s.AddListed(link, names, progress)), 0);
        g_fReportCopyErrors = true;
        if (row == 1) {
            QCOMPARE(s.statuses, (std::vector<uint8_t>{29, 29}));
            QCOMPARE(answers.asked.size(), size_t(1));
            for (const std::string& name : names) QVERIFY(::access(elsewhere.file(name).c_str(), F_OK) != 0);
            QVERIFY(::access(elsewhere.file(".MyMOXServerInfo").c_str(), F_OK) != 0);
            return;
        }
        QCOMPARE(s.statuses, (std::vector<uint8_t>{0, 0}));
        QVERIFY(answers.asked.empty());
        const std::string meta = tmoxtest::TempDir::read(s.work.file(".MyMOXServerInfo"));
        for (const std::string& name : names) {
            QCOMPARE(tmoxtest::TempDir::read(s.work.file(name)), name + "\n");
            QVERIFY2(meta.find("\n" + name + ";") != std::string::npos, meta.c_str());
        }
    }

    // A copy that cannot be put into the mapped working folder (a folder
    // the client, an ordinary user, cannot write, or a different file of
    // the user's in the way) is asked about naming the working copy, the
    // text chosen by whether that path can be written; the local file and
    // the user's file stay as they were.
    void aCopyNotPlacedInTheMappedFolderIsAskedAboutThere_data() {
        QTest::addColumn<bool>("fileInTheWay");
        QTest::addColumn<QString>("text");
        QTest::newRow("folder cannot be written")
            << false
            << "An error occurred while copying the files \n\t%1 \nto the working directory due to a lack of security "
               "access. \nThe file was still added to the repository, but you may encounter problems when trying to "
               "work with it.";
        QTest::newRow("the user's file in the way")
            << true
            << "Unable to copy the following file to the working directory: \n\t%1 \nThe file was still added to the "
               "repository, but you may encounter problems when trying to work with it.";
    }
    void aCopyNotPlacedInTheMappedFolderIsAskedAboutThere() {
        QFETCH(bool, fileInTheWay);
        QFETCH(QString, text);
        tmoxtest::TempDir source;
        Session s({"repo Main/sub"}, true);
        QVERIFY(s.ok);
        QCOMPARE(::mkdir(s.work.file("sub").c_str(), 0755), 0);
        const std::string local = source.write("sub/f1.txt", "sub/f1.txt\n");
        source.write("sub/f2.txt", "sub/f2.txt\n");
        const std::string target = s.work.file("sub/f1.txt");
        if (fileInTheWay) {
            s.work.write("sub/f1.txt", "theirs\n");
            ::chmod(local.c_str(), 0444);
        }
        tmoxtest::OrdinaryUser user;
        QVERIFY(user.Begin({source.path(), s.work.path()}));
        if (!fileInTheWay) ::chmod(s.work.file("sub").c_str(), 0555);
        Answers answers(std::deque<int>{int(CVRMessageBox::MBSkipAll)});
        CMOXProgressDlg progress(nullptr, "Add", true);
        // The progress moves once per file, after its question.
        std::vector<int> seen;
        CMOXDesktopPrompt::SetHook([&](const CZQString& question, const std::vector<CVRMessageBox::ButtonId>&,
                                       const CZQString&) {
            answers.asked.push_back(question.GetSafeStringPtr());
            seen.push_back(progress.Value());
            return int(CVRMessageBox::MBSkipAll);
        });
        const uint8_t status = s.AddFrom(source, {"sub/f1.txt", "sub/f2.txt"}, progress);
        ::chmod(s.work.file("sub").c_str(), 0755);
        QCOMPARE(seen, std::vector<int>{0});
        QCOMPARE(progress.Value(), 2);
        user.End();
        g_fReportCopyErrors = true;
        QCOMPARE(int(status), 0);
        QCOMPARE(s.statuses, (std::vector<uint8_t>{29, uint8_t(fileInTheWay ? 0 : 29)}));
        QCOMPARE(answers.asked.size(), size_t(1));
        QCOMPARE(QString::fromStdString(answers.asked[0]), text.arg(QString::fromStdString(target)));
        QCOMPARE(tmoxtest::TempDir::read(local), std::string("sub/f1.txt\n"));
        QCOMPARE(tmoxtest::Exists(target), fileInTheWay);
        if (fileInTheWay) QCOMPARE(tmoxtest::TempDir::read(target), std::string("theirs\n"));
    }

    // "Added file " goes to the activity log for each file placed into the
    // working directory the reply names, to be recorded there; a reply
    // naming none (Main not mapped) leaves the file unrecorded and logs no
    // such line. Either way each file ends with its time set (to the
    // server's, or to its own where nothing came back) and read-only,
    // unless checked out after the add; its contents are the user's.
    void anAddedFileIsLoggedWhereItIsRecorded_data() {
        QTest::addColumn<bool>("mapped");
        QTest::addColumn<bool>("checkOut");
        QTest::newRow("reply names a working directory") << true << false;
        QTest::newRow("reply names none") << false << false;
        QTest::newRow("reply names none, checked out after add") << false << true;
    }
    void anAddedFileIsLoggedWhereItIsRecorded() {
        QFETCH(bool, mapped);
        QFETCH(bool, checkOut);
        Session s({}, false, mapped);
        QVERIFY(s.ok);
        s.checkOutAfterAdd = checkOut;
        Answers answers;
        s.doc.ClearActivityLog();
        // The files' own time, a fraction into an old second: setting it
        // keeps the second and drops the fraction.
        const struct timespec old[2] = {{1500000000, 500000000}, {1500000000, 500000000}};
        for (const std::string& name : Numbered(2)) {
            s.work.write(name, name + "\n");
            QCOMPARE(::utimensat(AT_FDCWD, s.work.file(name).c_str(), old, 0), 0);
        }
        CMOXProgressDlg progress(nullptr, "Add", true);
        QCOMPARE(int(s.Add(Numbered(2), progress)), 0);
        for (const std::string& name : Numbered(2)) {
            const std::string path = s.work.file(name);
            QCOMPARE(tmoxtest::TempDir::read(path), name + "\n");
            QCOMPARE(Mode(path) & 0222, checkOut ? 0200 : 0);
            struct stat st;
            QCOMPARE(::stat(path.c_str(), &st), 0);
            if (!mapped) QCOMPARE(long(st.st_mtim.tv_sec), 1500000000L);
            QCOMPARE(long(st.st_mtim.tv_nsec), 0L);
        }
        QCOMPARE(s.statuses, (std::vector<uint8_t>{0, 0}));
        QVERIFY(answers.asked.empty());
        const std::string log = tmoxtest::Text(s.doc.GetActivityLog());
        const std::string expected =
            mapped ? "Added file " + s.work.file("f1.txt") + "\nAdded file " + s.work.file("f2.txt") + "\n\n" : "";
        QCOMPARE(QString::fromStdString(log), QString::fromStdString(expected));
        QCOMPARE(tmoxtest::Exists(s.work.file(".MyMOXServerInfo")), mapped);
    }

    // A reply that names no working directory leaves the local file as the
    // working copy, whether the server sent the contents back or not: its
    // bytes stay the user's (also when edited while the add was answered),
    // nothing is logged or recorded, and it takes the server's time (its
    // own where nothing came back) and is made read-only. Only a checked-out
    // file, or under make writable a file sent alone, stays writable.
    void aReplyNamingNoFolderLeavesTheLocalFileInPlace_data() {
        QTest::addColumn<bool>("contentsBack");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("makeWritable");
        QTest::addColumn<bool>("checkOut");
        QTest::addColumn<bool>("edited");    // f1 changed while the reply is held
        QTest::addColumn<bool>("writable");  // the user's files before the add
        QTest::addColumn<bool>("writableAfter");
        QTest::newRow("contents back") << true << 2 << false << false << false << true << false;
        QTest::newRow("contents back, read-only files") << true << 2 << false << false << false << false << false;
        QTest::newRow("contents back, f1 edited meanwhile") << true << 2 << false << false << true << true << false;
        QTest::newRow("contents back, make writable, bundle") << true << 2 << true << false << false << true << false;
        QTest::newRow("contents back, make writable, one file") << true << 1 << true << false << false << true << true;
        QTest::newRow("contents back, checked out") << true << 2 << false << true << false << false << true;
        QTest::newRow("nothing back, make writable, bundle") << false << 2 << true << false << false << true << false;
        QTest::newRow("nothing back, make writable, one file") << false << 1 << true << false << false << true << true;
        QTest::newRow("nothing back, checked out, read-only files") << false << 2 << false << true << false << false
                                                                    << false;
        QTest::newRow("nothing back, checked out") << false << 2 << false << true << false << true << true;
    }
    void aReplyNamingNoFolderLeavesTheLocalFileInPlace() {
        QFETCH(bool, contentsBack);
        QFETCH(int, count);
        QFETCH(bool, makeWritable);
        QFETCH(bool, checkOut);
        QFETCH(bool, edited);
        QFETCH(bool, writable);
        QFETCH(bool, writableAfter);
        tmoxtest::TempDir gate;
        std::vector<std::string> lines;
        if (contentsBack) lines.push_back("--fault add-contents-without-workdir");
        if (edited)
            lines.push_back("--fault hold=" + std::to_string(CMOXRequestBundledRequests::kType) + ":" +
                            gate.file("go"));
        Session s(lines, false, contentsBack);
        QVERIFY(s.ok);
        s.checkOutAfterAdd = checkOut;
        s.makeWritable = makeWritable;
        Answers answers;
        s.doc.ClearActivityLog();
        const struct timespec old[2] = {{1500000000, 500000000}, {1500000000, 500000000}};
        const std::vector<std::string> names = Numbered(count);
        for (const std::string& name : names) {
            s.work.write(name, name + "\n");
            QCOMPARE(::utimensat(AT_FDCWD, s.work.file(name).c_str(), old, 0), 0);
            ::chmod(s.work.file(name).c_str(), writable ? 0644 : 0444);
        }
        // The user's edit comes once the server has taken the bundle and
        // before its reply goes out.
        bool editMade = false;
        std::thread editor;
        if (edited)
            editor = std::thread([&] {
                tmoxtest::Within([&] { return s.record.Count(CMOXRequestBundledRequests::kType) > 0; });
                s.work.write("f1.txt", "mine\n");
                editMade = true;
                gate.write("go", "");
            });
        const long before = long(::time(nullptr));
        CMOXProgressDlg progress(nullptr, "Add", true);
        const uint8_t status = s.Add(names, progress);
        if (editor.joinable()) editor.join();
        QCOMPARE(int(status), 0);
        QCOMPARE(editMade, edited);
        const long after = long(::time(nullptr));
        for (const std::string& name : names) {
            const std::string path = s.work.file(name);
            QCOMPARE(tmoxtest::TempDir::read(path), edited && name == "f1.txt" ? std::string("mine\n") : name + "\n");
            QCOMPARE(Mode(path) & 0222, writableAfter ? 0200 : 0);
            struct stat st;
            QCOMPARE(::stat(path.c_str(), &st), 0);
            if (contentsBack) {
                QVERIFY2(long(st.st_mtim.tv_sec) >= before - 1 && long(st.st_mtim.tv_sec) <= after,
                         qPrintable(QString::number(long(st.st_mtim.tv_sec))));
            } else {
                QCOMPARE(long(st.st_mtim.tv_sec), 1500000000L);
            }
            QCOMPARE(long(st.st_mtim.tv_nsec), 0L);
        }
        QCOMPARE(s.statuses, std::vector<uint8_t>(size_t(count), 0));
        QVERIFY(answers.asked.empty());
        QCOMPARE(tmoxtest::Text(s.doc.GetActivityLog()), std::string());
        QVERIFY(!tmoxtest::Exists(s.work.file(".MyMOXServerInfo")));
        // Only the files themselves are in the folder: no copy was left.
        QCOMPARE(tmoxtest::VisibleNames(s.work.path()), names);
    }

    // The reply names the folder the files live in (mapped onto it), and
    // the user edits f1 while the add is answered (the server holds its
    // reply): the edit stays with its own time, and its line records the
    // bytes the server took, so that it reads as modified in the second it
    // was recorded; f2 takes the server's copy and time and reads as
    // current. Both are read-only unless checked out.
    void anEditMadeWhileTheAddIsAnsweredStays_data() {
        QTest::addColumn<bool>("edited");    // f1 changed while the reply is held
        QTest::addColumn<bool>("writable");  // the user's files before the add
        QTest::addColumn<bool>("checkOut");
        QTest::newRow("edited") << true << true << false;
        QTest::newRow("edited, read-only files") << true << false << false;
        QTest::newRow("edited, checked out") << true << true << true;
        QTest::newRow("not edited") << false << true << false;
        QTest::newRow("not edited, read-only files") << false << false << false;
    }
    void anEditMadeWhileTheAddIsAnsweredStays() {
        QFETCH(bool, edited);
        QFETCH(bool, writable);
        QFETCH(bool, checkOut);
        tmoxtest::TempDir gate;
        Session s({"--fault hold=" + std::to_string(CMOXRequestBundledRequests::kType) + ":" + gate.file("go")});
        QVERIFY(s.ok);
        s.checkOutAfterAdd = checkOut;
        const std::vector<std::string> names = Numbered(2);
        for (const std::string& name : names) {
            s.work.write(name, name + "\n");
            ::chmod(s.work.file(name).c_str(), writable ? 0644 : 0444);
        }
        const std::string f1 = s.work.file("f1.txt");
        struct stat edit = {};
        std::thread editor([&] {
            tmoxtest::Within([&] { return s.record.Count(CMOXRequestBundledRequests::kType) > 0; });
            if (edited) {
                ::chmod(f1.c_str(), 0644);
                s.work.write("f1.txt", "mine\n");
                if (!writable) ::chmod(f1.c_str(), 0444);
            }
            ::stat(f1.c_str(), &edit);
            gate.write("go", "");
        });
        CMOXProgressDlg progress(nullptr, "Add", true);
        const uint8_t status = s.Add(names, progress);
        editor.join();
        QCOMPARE(int(status), 0);
        QCOMPARE(s.statuses, (std::vector<uint8_t>{0, 0}));
        const auto lines = tmoxtest::ReadMetadataLines(s.work.path());
        for (const std::string& name : names) {
            const std::string path = s.work.file(name);
            const bool kept = edited && name == "f1.txt";
            QCOMPARE(tmoxtest::TempDir::read(path), kept ? std::string("mine\n") : name + "\n");
            QCOMPARE(Mode(path) & 0222, checkOut ? 0200 : 0);
            QVERIFY(lines.count(name));
            const tmoxtest::MetadataLine& line = lines.at(name);
            QCOMPARE(uint32_t(line.crc), tmoxtest::CrcOf(name + "\n"));
            struct stat st;
            QCOMPARE(::lstat(path.c_str(), &st), 0);
            // The file's time is the recorded second: only its bytes tell.
            QCOMPARE(int64_t(st.st_mtim.tv_sec), line.seconds);
            QCOMPARE(MOXCompareWithRecordedLine(path.c_str(), st, kComparisonByTimeAndCRC, false, line.seconds,
                                                uint32_t(line.crc), false),
                     kept ? int32_t(kLocalModifiedByCRC) : int32_t(kLocalCurrent));
            if (kept) {
                QCOMPARE(long(st.st_mtim.tv_sec), long(edit.st_mtim.tv_sec));
                QCOMPARE(long(st.st_mtim.tv_nsec), long(edit.st_mtim.tv_nsec));
            } else {
                QCOMPARE(long(st.st_mtim.tv_nsec), 0L);
            }
        }
        QCOMPARE(tmoxtest::VisibleNames(s.work.path()), names);
    }

    // The working folder the copies went into cannot be read by the client
    // (an ordinary user; the folder may be written and searched): each file
    // is placed, and before it is recorded the user is asked: Yes and Yes
    // All go on to record it (Yes All for the rest of the run), which fails
    // in a folder that cannot be read (the run's status 29); No and No All
    // leave it unrecorded and the run succeeds (No All silently for the
    // rest of the run); without asking when the user's options say to make
    // folders. Every copy stays placed.
    void aWorkingFolderThatCannotBeReadIsAskedAboutBeforeRecording_data() {
        QTest::addColumn<int>("answer");  // 0: the option, no question
        QTest::addColumn<int>("asked");
        QTest::addColumn<bool>("tried");
        QTest::newRow("yes") << int(CVRMessageBox::MBYes) << 2 << true;
        QTest::newRow("yes all") << int(CVRMessageBox::MBYesAll) << 1 << true;
        QTest::newRow("no") << int(CVRMessageBox::MBNo) << 2 << false;
        QTest::newRow("no all") << int(CVRMessageBox::MBNoAll) << 1 << false;
        QTest::newRow("made without asking") << 0 << 0 << true;
    }
    void aWorkingFolderThatCannotBeReadIsAskedAboutBeforeRecording() {
        QFETCH(int, answer);
        QFETCH(int, asked);
        QFETCH(bool, tried);
        tmoxtest::TempDir source;
        Session s({"repo Main/sub"}, true);
        QVERIFY(s.ok);
        s.doc.GetUserOptions().SetAlwaysCreateLocalDir(answer == 0);
        const std::string folder = s.work.file("sub");
        QCOMPARE(::mkdir(folder.c_str(), 0755), 0);
        source.write("sub/f1.txt", "sub/f1.txt\n");
        source.write("sub/f2.txt", "sub/f2.txt\n");
        tmoxtest::OrdinaryUser user;
        QVERIFY(user.Begin({source.path(), s.work.path()}));
        ::chmod(folder.c_str(), 0300);
        Answers answers(std::deque<int>(2, answer));
        CMOXProgressDlg progress(nullptr, "Add", true);
        const uint8_t status = s.AddFrom(source, {"sub/f1.txt", "sub/f2.txt"}, progress);
        ::chmod(folder.c_str(), 0755);
        user.End();
        QCOMPARE(int(status), tried ? int(kCmdStatusErrorCopyingFiles) : 0);
        QCOMPARE(s.statuses, (std::vector<uint8_t>{0, 0}));
        QCOMPARE(int(answers.asked.size()), asked);
        for (size_t i = 0; i < answers.asked.size(); ++i) {
            QCOMPARE(answers.asked[i],
                     "The following local directory does not exist: \n" + folder + " \nDo you want to create it?");
            QCOMPARE(answers.buttons[i], (std::vector<Button>{CVRMessageBox::MBYes, CVRMessageBox::MBYesAll,
                                                              CVRMessageBox::MBNo, CVRMessageBox::MBNoAll}));
        }
        QCOMPARE(tmoxtest::TempDir::read(folder + "/f1.txt"), std::string("sub/f1.txt\n"));
        QCOMPARE(tmoxtest::TempDir::read(folder + "/f2.txt"), std::string("sub/f2.txt\n"));
        QVERIFY(tmoxtest::ReadMetadataLines(folder).empty());
    }

    // The working folder the copies go into is missing: it is made after
    // the question (Yes, Yes All for the rest of the run, Cancel ending the
    // run with the files added on the server, nothing written and the
    // progress not moved), or at once when the user's options say to make
    // folders without asking.
    void aMissingWorkingFolderIsMadeAsTheUserSays_data() {
        QTest::addColumn<int>("answer");   // 0: the option, no question
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("progressed");  // the progress value after the run
        QTest::newRow("yes") << int(CVRMessageBox::MBYes) << 0 << 2;
        QTest::newRow("yes all") << int(CVRMessageBox::MBYesAll) << 0 << 2;
        QTest::newRow("cancel") << int(CVRMessageBox::MBCancel) << 76 << 0;
        QTest::newRow("made without asking") << 0 << 0 << 2;
    }
    void aMissingWorkingFolderIsMadeAsTheUserSays() {
        QFETCH(int, answer);
        QFETCH(int, status);
        QFETCH(int, progressed);
        tmoxtest::TempDir source;
        const std::string missing = source.file("work");
        Session s({"workdir ann Main Main " + missing}, true);
        QVERIFY(s.ok);
        s.doc.GetUserOptions().SetAlwaysCreateLocalDir(answer == 0);
        Answers answers(std::deque<int>(2, answer));
        CMOXProgressDlg progress(nullptr, "Add", true);
        QCOMPARE(int(s.AddFrom(source, Numbered(2), progress)), status);
        QCOMPARE(progress.Value(), progressed);
        QCOMPARE(int(answers.asked.size()), answer == 0 ? 0 : 1);
        for (size_t i = 0; i < answers.asked.size(); ++i) {
            QCOMPARE(answers.asked[i],
                     "The following local directory does not exist: \n" + missing + " \nDo you want to create it?");
            QCOMPARE(answers.buttons[i], (std::vector<Button>{CVRMessageBox::MBYes, CVRMessageBox::MBYesAll,
                                                              CVRMessageBox::MBCancel}));
        }
        QCOMPARE(int(s.record.Count(CMOXRequestBundledRequests::kType)), 1);
        const bool made = status == 0;
        QCOMPARE(::access(missing.c_str(), F_OK) == 0, made);
        if (!made) return;
        const std::string meta = tmoxtest::TempDir::read(missing + "/.MyMOXServerInfo");
        QVERIFY(meta.find("\nf1.txt;") != std::string::npos);
        QVERIFY(meta.find("\nf2.txt;") != std::string::npos);
        QCOMPARE(tmoxtest::TempDir::read(missing + "/f2.txt"), std::string("f2.txt\n"));
    }

    // A bundle's copies are all placed before its answers are taken up: the
    // missing folder of the second file is asked about before the refusal
    // of the first. Cancel there leaves the whole bundle unanswered (no
    // refusal asked, no result, nothing written, the progress not moved);
    // Yes places the copy, then the refusal is asked and the added file
    // recorded.
    void aBundleIsPlacedBeforeItsAnswersAreTakenUp_data() {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("progressed");
        QTest::newRow("yes, then skip") << QList<int>{int(CVRMessageBox::MBYes), int(CVRMessageBox::MBSkip)} << 0
                                        << 2;
        QTest::newRow("cancel") << QList<int>{int(CVRMessageBox::MBCancel)} << 76 << 0;
    }
    void aBundleIsPlacedBeforeItsAnswersAreTakenUp() {
        QFETCH(QList<int>, answers);
        QFETCH(int, status);
        QFETCH(int, progressed);
        tmoxtest::TempDir source;
        const std::string missing = source.file("work");
        Session s({"file Main/f1.txt text 1 1000 old\\n", "workdir ann Main Main " + missing}, true);
        QVERIFY(s.ok);
        Answers script(std::deque<int>(answers.begin(), answers.end()));
        CMOXProgressDlg progress(nullptr, "Add", true);
        QCOMPARE(int(s.AddFrom(source, Numbered(2), progress)), status);
        QCOMPARE(progress.Value(), progressed);
        QCOMPARE(int(script.asked.size()), answers.size());
        QCOMPARE(script.asked[0],
                 "The following local directory does not exist: \n" + missing + " \nDo you want to create it?");
        const bool made = status == 0;
        if (made)
            QCOMPARE(script.asked[1], "Unable to add the following file to the repository: \n\t" +
                                          source.file("f1.txt") + " \nA file by that name already exists.");
        QCOMPARE(s.statuses, made ? (std::vector<uint8_t>{57, 0}) : std::vector<uint8_t>{});
        QCOMPARE(::access(missing.c_str(), F_OK) == 0, made);
        if (!made) return;
        QCOMPARE(tmoxtest::TempDir::read(missing + "/f2.txt"), std::string("f2.txt\n"));
        const std::string meta = tmoxtest::TempDir::read(missing + "/.MyMOXServerInfo");
        QVERIFY(meta.find("\nf2.txt;") != std::string::npos);
        QVERIFY(meta.find("\nf1.txt;") == std::string::npos);
    }

    // Adds into a pending changelist: every add becomes an event, all sent
    // in one call; nothing is added and the progress does not move.
    void aChangelistAddIsOneEventCall() {
        Session s({});
        QVERIFY(s.ok);
        Answers answers;
        uint32_t changelist = 0xFFFFFFFFu;
        QCOMPARE(int(s.doc.Comms()->NewChangelist("Main", "work", changelist, "Main")), 0);
        CMOXProgressDlg progress(nullptr, "Add", true);
        QCOMPARE(int(s.Add(Numbered(3), progress, nullptr, true, changelist)), 0);
        QCOMPARE(s.statuses, (std::vector<uint8_t>{0, 0, 0}));
        QCOMPARE(int(s.record.Count(CMOXRequestAddEditEventInChangelist::kType)), 1);
        QCOMPARE(int(s.record.Count(CMOXRequestBundledRequests::kType)), 0);
        QCOMPARE(progress.Value(), 0);
        QVERIFY(answers.asked.empty());
    }

    // A working folder whose metadata file belongs to another branch or
    // repository: asked per folder through the document (Yes All holding
    // for the run), switched after Yes. No ends the run at once with 76:
    // the files sent stay added on the server, the folder's metadata file
    // is left as it was, nothing is recorded after it, and the progress
    // moves only for the files answered before it. The user's
    // files keep their contents in every row, writable or not.
    void folderOfAnotherBranchIsAskedAbout_data() {
        QTest::addColumn<bool>("twoFolders");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("questions");
        QTest::addColumn<QList<bool>>("switched");  // per folder
        QTest::addColumn<int>("progressed");         // the progress value after the run
        for (bool writable : {true, false}) {
            const QString state = writable ? ", writable" : ", read-only";
            QTest::newRow(qPrintable("one file, Yes" + state))
                << false << QStringList{"&Yes"} << writable << 0 << 1 << QList<bool>{true} << 1;
            QTest::newRow(qPrintable("one file, No" + state))
                << false << QStringList{"&No"} << writable << 76 << 1 << QList<bool>{false} << 0;
            QTest::newRow(qPrintable("two folders, Yes and Yes" + state))
                << true << QStringList{"&Yes", "&Yes"} << writable << 0 << 2 << QList<bool>{true, true} << 4;
            QTest::newRow(qPrintable("two folders, Yes All" + state))
                << true << QStringList{"Ye&s All"} << writable << 0 << 1 << QList<bool>{true, true} << 4;
            QTest::newRow(qPrintable("two folders, Yes then No" + state))
                << true << QStringList{"&Yes", "&No"} << writable << 76 << 2 << QList<bool>{true, false} << 2;
            QTest::newRow(qPrintable("two folders, No" + state))
                << true << QStringList{"&No"} << writable << 76 << 1 << QList<bool>{false, false} << 0;
        }
    }
    void folderOfAnotherBranchIsAskedAbout() {
        QFETCH(bool, twoFolders);
        QFETCH(QStringList, answers);
        QFETCH(bool, writable);
        QFETCH(int, status);
        QFETCH(int, questions);
        QFETCH(QList<bool>, switched);
        QFETCH(int, progressed);
        Session s({"repo Main/sub"});
        QVERIFY(s.ok);
        const std::vector<std::string> folders = {s.work.path(), s.work.file("sub")};
        const std::vector<std::vector<std::string>> names = {{"a.txt", "b.txt"}, {"sub/c.txt", "sub/d.txt"}};
        std::vector<std::string> added;
        std::vector<std::string> before;
        for (size_t f = 0; f < folders.size(); ++f) {
            ::mkdir(folders[f].c_str(), 0755);
            QVERIFY(CMOXClientHiddenFile(CZQString(folders[f].c_str()))
                        .CreateHiddenFile("Dev", "Main/other", "MID-9", 5));
            before.push_back(tmoxtest::TempDir::read(folders[f] + "/.MyMOXServerInfo"));
            for (const std::string& name : names[f]) {
                if (!twoFolders && (f > 0 || name != "a.txt")) continue;
                ::chmod(s.work.write(name, name + "\n").c_str(), writable ? 0644 : 0444);
                added.push_back(name);
            }
        }
        std::deque<tmoxqtest::Step> steps;
        for (const QString& answer : answers) steps.push_back(tmoxqtest::Answer(answer));
        tmoxqtest::Driver driver(steps);
        uint8_t result = 0;
        int value = -1;
        const QStringList shown = driver.Run([&] {
            CMOXProgressDlg progress(nullptr, "Add", true);
            result = s.Add(added, progress);
            value = progress.Value();
        });
        QCOMPARE(int(result), status);
        QCOMPARE(value, progressed);
        QVERIFY(driver.Done());
        QCOMPARE(shown.size(), questions);
        for (int i = 0; i < shown.size(); ++i) {
            QString text = shown[i];  // the box wraps its lines
            text.replace(" \n", " ");
            QVERIFY2(text.startsWith("A different branch or repository is already associated with the directory:"),
                     qPrintable(text));
            QVERIFY2(text.contains(QString::fromStdString(folders[size_t(i)])), qPrintable(text));
        }
        // Every file was sent and is on the server, whatever the answers.
        QCOMPARE(int(s.record.Count(CMOXRequestAddFile::kType)), int(added.size()));
        CMOXRequestGetFileResp* raw = nullptr;
        QCOMPARE(int(s.doc.Comms()->GetFileToTemp("Main", CZQString(("Main/" + added.back()).c_str()),
                                                  kEOLUnix, raw)),
                 0);
        std::unique_ptr<CMOXRequestGetFileResp> got(raw);
        for (size_t f = 0; f < size_t(switched.size()); ++f) {
            const bool isSwitched = switched[int(f)];
            const std::string meta = tmoxtest::TempDir::read(folders[f] + "/.MyMOXServerInfo");
            if (!isSwitched) {
                QCOMPARE(meta, before[f]);
            } else {
                CZQString branch, repository;
                QVERIFY(CMOXClientHiddenFile(CZQString(folders[f].c_str()))
                            .GetMOXBranchAndRepository(branch, repository));
                QCOMPARE(tmoxtest::Text(branch), std::string("Main"));
                QCOMPARE(tmoxtest::Text(repository), std::string(f ? "Main/sub" : "Main"));
            }
            // Only a switched folder records its files.
            for (const std::string& name : names[f]) {
                if (!twoFolders && name != "a.txt") continue;
                const std::string file = name.substr(name.rfind('/') + 1);
                QCOMPARE(meta.find("\n" + file + ";") != std::string::npos, isSwitched);
            }
        }
        for (const std::string& name : added)
            QCOMPARE(tmoxtest::TempDir::read(s.work.file(name)), name + "\n");
    }

    // A metadata file the add makes, or switches after Yes, names the
    // mainline by the unique id of the server's branch model.
    void metadataFileNamesTheMainline_data() {
        QTest::addColumn<bool>("otherBranch");
        QTest::newRow("no metadata file") << false;
        QTest::newRow("another branch's, switched") << true;
    }
    void metadataFileNamesTheMainline() {
        QFETCH(bool, otherBranch);
        Session s({}, true);
        QVERIFY(s.ok);
        if (otherBranch)
            QVERIFY(CMOXClientHiddenFile(CZQString(s.work.path().c_str())).CreateHiddenFile("Dev", "Main/other", "MID-9", 5));
        std::deque<tmoxqtest::Step> steps;
        if (otherBranch) steps.push_back(tmoxqtest::Answer("&Yes"));
        tmoxqtest::Driver driver(steps);
        uint8_t result = 0xFF;
        driver.Run([&] {
            CMOXProgressDlg progress(nullptr, "Add", true);
            result = s.Add({"a.txt"}, progress);
        });
        QCOMPARE(int(result), 0);
        QVERIFY(driver.Done());
        CZQString mainlineId;
        uint32_t branchRepoId = 0;
        QVERIFY(CMOXClientHiddenFile(CZQString(s.work.path().c_str()))
                    .GetMOXMainlineUUIDAndBranchRepoID(mainlineId, branchRepoId));
        QCOMPARE(tmoxtest::Text(mainlineId), std::string("MID-1"));
    }

    // The progress dialog cancelled while a bundle's answers are handled
    // (as the first file's working folder, which cannot be read, is asked
    // about and Yes answered), the recording there then failing: the run
    // keeps that failure's status, 29, not the cancel's.
    void aCancelledProgressLeavesAFailureItsStatus() {
        tmoxtest::TempDir source;
        Session s({"repo Main/sub"}, true);
        QVERIFY(s.ok);
        const std::string folder = s.work.file("sub");
        QCOMPARE(::mkdir(folder.c_str(), 0755), 0);
        source.write("sub/f1.txt", "sub/f1.txt\n");
        source.write("sub/f2.txt", "sub/f2.txt\n");
        CMOXProgressDlg progress(nullptr, "Add", true);
        std::vector<std::string> asked;
        CMOXDesktopPrompt::SetHook([&](const CZQString& text, const std::vector<Button>&, const CZQString&) {
            asked.push_back(text.GetSafeStringPtr());
            progress.cancel();
            return int(CVRMessageBox::MBYesAll);
        });
        tmoxtest::OrdinaryUser user;
        QVERIFY(user.Begin({source.path(), s.work.path()}));
        ::chmod(folder.c_str(), 0300);
        const uint8_t status = s.AddFrom(source, {"sub/f1.txt", "sub/f2.txt"}, progress);
        ::chmod(folder.c_str(), 0755);
        user.End();
        CMOXDesktopPrompt::SetHook({});
        QCOMPARE(asked.size(), size_t(1));
        QVERIFY(progress.WasCancelled());
        QCOMPARE(int(status), int(kCmdStatusErrorCopyingFiles));
    }

    // Cancel of the progress dialog during the first bundle takes effect
    // after it: the second bundle is never sent.
    void cancelBetweenBundles() {
        Session s({});
        QVERIFY(s.ok);
        Answers answers;
        CancellingProgress progress(31);
        QCOMPARE(int(s.Add(Numbered(40), progress)), 76);
        QCOMPARE(int(s.record.Count(CMOXRequestBundledRequests::kType)), 1);
        QCOMPARE(s.statuses.size(), size_t(31));
    }

    // One file added (its request sent alone) after an add of it was
    // killed while the server held that add: the server carries the killed
    // one out only after this add looked, so this one is refused as already
    // there. The server holds these very bytes as the killed run's file: it
    // is added, recorded read-only as version 1, nothing asked, nothing left
    // in the folder's journal.
    void aSingleAddRefusedAfterAKilledAddOfTheFileIsThatAdd() {
        tmoxtest::TempDir gateDir;
        const std::string gate = gateDir.file("gate");
        Session s({"--fault carry-gate=1556:" + gate});
        QVERIFY(s.ok);
        const auto tmox = [&s](std::vector<std::string> args) {
            args.insert(args.end(), {"-pMain", "-bMain", "-z127.0.0.1:" + std::to_string(s.server.port()),
                                     "-yann:pw"});
            return args;
        };
        QCOMPARE(tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), tmox({"get", "/"})).exitCode, 0);
        const std::string path = s.work.write("a.txt", "a.txt\n");
        std::vector<std::string> argv = tmox({"add", path, "-c-"});
        argv.insert(argv.begin(), tmoxtest::TmoxProgramPath());
        const pid_t killed = ::fork();
        if (killed == 0) {
            std::vector<char*> pointers;
            for (std::string& a : argv) pointers.push_back(&a[0]);
            pointers.push_back(nullptr);
            ::freopen("/dev/null", "w", stdout);
            ::freopen("/dev/null", "w", stderr);
            ::execv(pointers[0], pointers.data());
            _exit(127);
        }
        // Killed once the server has read its add (it waits at the gate).
        const auto adds = [&s] { return s.record.Count(CMOXRequestAddFile::kType); };
        const bool read = tmoxtest::Within([&] { return adds() >= 1; });
        ::kill(killed, SIGKILL);
        ::waitpid(killed, nullptr, 0);
        QVERIFY2(read, "the server did not read the killed add");
        // Once this add's own request waits too, the killed one and then
        // this one are let through.
        bool carried = false;
        std::thread gates([&] {
            carried = tmoxtest::Within([&] { return adds() >= 2; });
            for (int i = 0; i < 2; ++i) {
                gateDir.write("gate", "");
                carried = tmoxtest::Within([&] { return !tmoxtest::Exists(gate); }) && carried;
            }
        });
        Answers answers;
        CMOXProgressDlg progress(nullptr, "Add", true);
        const uint8_t status = s.Add({"a.txt"}, progress);
        gates.join();
        QVERIFY2(carried, "the adds did not go through the gate");
        QVERIFY2(answers.asked.empty(), answers.asked.empty() ? "" : answers.asked[0].c_str());
        QCOMPARE(int(status), 0);
        QCOMPARE(s.statuses, std::vector<uint8_t>{0});
        const auto lines = tmoxtest::ReadMetadataLines(s.work.path());
        QVERIFY(lines.count("a.txt"));
        QCOMPARE(lines.at("a.txt").version, std::string("1"));
        QCOMPARE(tmoxtest::TempDir::read(path), std::string("a.txt\n"));
        QVERIFY(tmoxtest::IsReadOnly(path));
        QVERIFY(!tmoxtest::Exists(s.work.file(".MyMOXServerInfo.temps")));
    }
};

TMOX_QTEST_CLASS(CVRAddFilesDlgTest)
#include "CVRAddFilesDlg_test.moc"
