// The break share dialog through the devserver: only the shared files of the
// list are sent, per repository; a whole repository goes as one request
// without names (Recursive offered only with sub-repositories); the comment
// limit; the attempted flag only once the request was sent.
#include "gui/operations/CMOXBreakShareDlg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>
#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "gui/framework/dialogs/MOXServerOutage.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "protocol/CMOXRequestShareFile.h"
#include "records/CMOXFileListObj.h"
#include "support/TestSupport.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"

namespace {

using Session = tmoxqtest::OperationSession;

// The recorded requests are searched as hex text, so a file name has to be turned into the same
// form before it is looked for in them.
std::string Hex(const std::string& text) { return tmoxtest::BytesHex(text); }

// Returns a bare new object that the caller has to place: the tests put the repository item in a
// unique_ptr and hand the file items to a CMOXFileList without deleting them. An empty name is
// used for an item that stands for the repository itself.
CMOXFileListObj* Item(const char* repository, const char* name, uint32_t flags) {
    auto* item = new CMOXFileListObj();
    item->m_repositoryPath = repository;
    item->m_name = name;
    item->m_flags = flags;
    return item;
}

}  // namespace

// Qt Test runs each private slot as a test of its own, and each builds its own Session, so their
// order does not matter. Q_OBJECT in a .cpp file needs the .moc include at the end, or the class
// does not link.
class CMOXBreakShareDlgTest : public QObject {
    Q_OBJECT

private slots:
    void breakShares() {
        using F = CMOXFileListObj;
        // The last three fields are expectations. An empty files list stands for the whole
        // repository, and the Recursive box then depends on repositoryFlags alone. The two long
        // comments pin the limit from both sides: 4096 characters are sent, 4097 are refused.
        struct Row {
            const char* name;
            std::vector<const char*> files;  // "-": a.txt unshared
            uint32_t repositoryFlags;
            std::string comment;
            bool sent;
            bool filesShown;
            bool recursiveShown;
        } rows[] = {
            {"shared and unshared files", {"a.txt", "-"}, F::kFlagRepository, "c", true, true, false},
            {"whole repository with sub-repositories", {}, F::kFlagRepository | F::kFlagHasSubRepositories, "c",
             true, false, true},
            {"repository without sub-repositories", {}, F::kFlagRepository, "c", true, false, false},
            {"comment at the limit", {"a.txt"}, F::kFlagRepository, std::string(4096, 'x'), true, true, false},
            {"comment past the limit", {"a.txt"}, F::kFlagRepository, std::string(4097, 'x'), false, true, false},
        };
        for (const Row& row : rows) {
            // Each row gets a fresh session, since a share broken by one row would be missing for
            // the next.
            Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 two\\n",
                       "file Main/dst/x.txt text 1 1000 x\\n", "mainlineoptions Main"});
            QVERIFY2(s.ok, row.name);
            QVERIFY2(tmoxqtest::LogInToDevServer(s.doc, s.server), row.name);
            CZQStringList names;
            names.AddStringToList("a.txt");
            names.AddStringToList("b.txt");
            // Both a.txt and b.txt are really shared on the server. In the first row b.txt is
            // unshared only by its item's flags, so its absence from the request shows that the
            // dialog filters by flag.
            QVERIFY2(s.doc.Comms()->CreateShare("Main", "Main", "Main/dst", names, "share", false) == 0, row.name);
            // Counted after the setup, so that the check below sees only what the dialog sends.
            const size_t before = s.record.Count(CMOXRequestBreakShareFile::kType);
            std::unique_ptr<CMOXFileListObj> repository(Item("Main/dst", "", row.repositoryFlags));
            CMOXFileList files;
            // "-" becomes b.txt with no flags; any other entry becomes a file of that name
            // carrying the shared flag.
            for (const char* f : row.files)
                files.AddMOXFileListObjToList(
                    std::string(f) == "-" ? Item("Main/dst", "b.txt", 0) : Item("Main/dst", f, F::kFlagShared),
                    false, false);
            CMOXBreakShareDlg dialog(&s.doc, "Main", repository.get(), &files, nullptr);
            // The dialog is not shown yet, so isVisible() would be false for every child.
            // isVisibleTo() tells whether the child would appear once the dialog does, which means
            // the constructor must already have settled both.
            QCOMPARE(dialog.m_peditFiles->isVisibleTo(&dialog), row.filesShown);
            QCOMPARE(dialog.m_pcheckboxRecursive->isVisibleTo(&dialog), row.recursiveShown);
            int result = -1;
            const std::string comment = row.comment;
            // A refused comment keeps the dialog open, after its box, for
            // another try: then cancelled.
            tmoxqtest::Driver driver(
                {tmoxqtest::On<CMOXBreakShareDlg>([&comment](CMOXBreakShareDlg& d) {
                     d.m_ptexteditComments->setPlainText(QString::fromStdString(comment));
                     d.m_pbuttonOK->click();
                 }),
                 tmoxqtest::On<CMOXBreakShareDlg>([](CMOXBreakShareDlg& d) { d.reject(); })});
            // The steps are used in order. With an accepted comment the OK click ends exec() with
            // 1 and the cancelling step is not needed; with 4097 characters one box comes up and
            // the second step ends it with 0. Starting result at -1 keeps an unset value from
            // passing as either.
            const QStringList shown = driver.Run([&]() { result = dialog.exec(); });
            QVERIFY2(dialog.WasAttempted() == row.sent, row.name);
            QVERIFY2(s.record.Count(CMOXRequestBreakShareFile::kType) == before + (row.sent ? 1 : 0), row.name);
            if (!row.sent) {
                QVERIFY2(result == 0 && shown.size() == 1, qPrintable(shown.join("|")));
                continue;
            }
            QVERIFY2(shown.isEmpty(), qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(result == 1, row.name);
            const std::string sent = s.record.Last(CMOXRequestBreakShareFile::kType);
            // Every row that lists files lists a.txt, so the name must be in the request exactly
            // when the list is not empty. A whole repository is sent without it.
            QVERIFY2((sent.find(Hex("a.txt")) != std::string::npos) == !row.files.empty(), row.name);
            QVERIFY2(sent.find(Hex("b.txt")) == std::string::npos, row.name);
        }
    }

    // Files of two repositories: the first repository's request fails, the
    // second's is done; the failure is told and the dialog stays open rather
    // than closing as if every share were broken.
    void aFailedEarlierRepositoryIsReported() {
        using F = CMOXFileListObj;
        Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/src/x.txt text 1 1000 x\\n",
                   "file Main/dst/y.txt text 1 1000 y\\n", "mainlineoptions Main"});
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        CZQStringList names;
        names.AddStringToList("a.txt");
        // Makes the second repository's request one the server can carry out, as Main/dst/a.txt is
        // now a real share.
        QVERIFY(s.doc.Comms()->CreateShare("Main", "Main", "Main/dst", names, "share", false) == 0);
        std::unique_ptr<CMOXFileListObj> repository(Item("Main/src", "", F::kFlagRepository));
        CMOXFileList files;
        // x.txt is not shared: the server refuses the first request.
        files.AddMOXFileListObjToList(Item("Main/src", "x.txt", F::kFlagShared), false, false);
        // The list moves on to another repository here: an item for Main/dst itself, then its
        // file.
        files.AddMOXFileListObjToList(Item("Main/dst", "", F::kFlagRepository), false, false);
        files.AddMOXFileListObjToList(Item("Main/dst", "a.txt", F::kFlagShared), false, false);
        CMOXBreakShareDlg dialog(&s.doc, "Main", repository.get(), &files, nullptr);
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXBreakShareDlg>([](CMOXBreakShareDlg& d) {
                                      d.m_ptexteditComments->setPlainText(QStringLiteral("c"));
                                      d.m_pbuttonOK->click();
                                  }),
                                  tmoxqtest::On<CMOXBreakShareDlg>([](CMOXBreakShareDlg& d) { d.reject(); })});
        int result = -1;
        const QStringList shown = driver.Run([&]() { result = dialog.exec(); });
        // Two requests show that the refusal of the first does not stop the second. The single box
        // below then belongs to the first alone, and the 0 comes from the cancelling step, as OK
        // did not close the dialog.
        QCOMPARE(s.record.Count(CMOXRequestBreakShareFile::kType), size_t(2));
        QCOMPARE(shown, QStringList{QStringLiteral("The file is not shared: Main/src/x.txt")});
        QCOMPARE(result, 0);
        QVERIFY(dialog.WasAttempted());
    }

    // A server out of reach, stopped or dropping the connection at the
    // break share's request: the first failure of an outage is boxed (in
    // the failure's own words), one of an outage already told is not, the
    // dialog staying open either way.
    void anOutageIsBoxedOnce() {
        const struct {
            const char* name;
            bool stopped;  // else the connection drops at the request
            bool told;     // the outage was told before
            int boxes;
        } rows[] = {
            {"stopped", true, false, 1},
            {"stopped, told before", true, true, 0},
            {"dropped", false, false, 1},
            {"dropped, told before", false, true, 0},
        };
        for (const auto& row : rows) {
            std::vector<std::string> faults;
            // The drop is tied to the break share request's type, so the logon and CreateShare
            // before it still get their answers.
            if (!row.stopped)
                faults = {"--fault", "drop-type=" + std::to_string(CMOXRequestBreakShareFile::kType) + ":0"};
            Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/dst/x.txt text 1 1000 x\\n",
                       "mainlineoptions Main"},
                      false, faults);
            QVERIFY2(s.ok, row.name);
            QVERIFY2(tmoxqtest::LogInToDevServer(s.doc, s.server), row.name);
            // The comment rule is read at logon, before the outage.
            QVERIFY2(s.doc.ClientCache()->GetMainlineOptions("Main", true, nullptr), row.name);
            CZQStringList names;
            names.AddStringToList("a.txt");
            QVERIFY2(s.doc.Comms()->CreateShare("Main", "Main", "Main/dst", names, "share", false) == 0, row.name);
            std::unique_ptr<CMOXFileListObj> repository(Item("Main/dst", "", CMOXFileListObj::kFlagRepository));
            CMOXFileList files;
            files.AddMOXFileListObjToList(Item("Main/dst", "a.txt", CMOXFileListObj::kFlagShared), false, false);
            CMOXBreakShareDlg dialog(&s.doc, "Main", repository.get(), &files, nullptr);
            // The outage state is one shared instance that outlives the row, hence the End() at
            // the bottom of the loop: without it a told outage would carry over into the next row
            // or test.
            CMOXServerOutage& outage = CMOXServerOutage::Instance();
            tmoxqtest::Driver driver({tmoxqtest::On<CMOXBreakShareDlg>([&](CMOXBreakShareDlg& d) {
                // The server is stopped only once the dialog is up, because the setup above needs
                // it running.
                if (row.stopped) s.server.Stop();
                // End() must come before Told(), which it would otherwise undo. It also gives the
                // rows not told before a clean start, where the failure counts as the first and
                // one box is expected.
                outage.End();
                if (row.told) outage.Told(CMOXCommsStatus::kCannotConnect);
                d.m_ptexteditComments->setPlainText(QStringLiteral("own copy"));
                d.m_pbuttonOK->click();
                QVERIFY(d.isVisible());
                d.reject();
            })});
            const QStringList shown = driver.Run([&]() { dialog.exec(); });
            QVERIFY2(shown.size() == row.boxes, qPrintable(QString(row.name) + ": " + shown.join("|")));
            // The flag is set even though no answer came back: a request that failed on the way
            // still counts as attempted.
            QVERIFY2(dialog.WasAttempted(), row.name);
            outage.End();
        }
    }

    // Cancel sends nothing and leaves the attempted flag clear.
    void cancel() {
        // No logon is made, as this path is expected to need nothing from the server.
        Session s({"file Main/a.txt text 1 1000 one\\n"});
        QVERIFY(s.ok);
        std::unique_ptr<CMOXFileListObj> repository(Item("Main", "", CMOXFileListObj::kFlagRepository));
        // The file list may be null; the dialog then has only the repository to go by.
        CMOXBreakShareDlg dialog(&s.doc, "Main", repository.get(), nullptr, nullptr);
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXBreakShareDlg>([](CMOXBreakShareDlg& d) { d.reject(); })});
        int result = -1;
        driver.Run([&]() { result = dialog.exec(); });
        QCOMPARE(result, 0);
        QVERIFY(!dialog.WasAttempted());
        QCOMPARE(s.record.Count(CMOXRequestBreakShareFile::kType), size_t(0));
    }
};

TMOX_QTEST_CLASS(CMOXBreakShareDlgTest)
#include "CMOXBreakShareDlg_test.moc"
