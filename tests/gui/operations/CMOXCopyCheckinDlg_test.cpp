// Copy check-in: the warning and path labels by what the rows hold, as a
// table; through the devserver: one row copied (the opener receives the new
// record), two rows whose second copy fails (the failure told, the first
// copy kept, the dialog accepted so that the opener refreshes), and a first
// copy that fails (rejected, nothing copied); the path form: a named
// file copied under another name (the record kept), a repository sent by
// its parent and its own name, and a refused copy; the attach dialog kept
// from one Attach to the next.
#include "gui/operations/CMOXCopyCheckinDlg.h"

#include <QLabel>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/MOXOpeners.h"
#include "protocol/CMOXRequestCopyFile.h"
#include "protocol/CMOXRequestGetFile.h"
#include "records/CMOXBranch.h"
#include "records/CMOXBranchDiffResultsObj.h"
#include "records/CMOXFileListObj.h"
#include "support/RecordedRequests.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"

namespace {

using Session = tmoxqtest::OperationSession;
using Dlg = CMOXCopyCheckinDlg;
using Row = std::unique_ptr<CMOXBranchDiffResultsObj>;

const std::vector<std::string> kSeed = {
    "file Main/a.txt text 1 1000 one\\n", "file Main/a.txt text 2 1000 two\\n",
    "file Main/c.txt text 1 1000 new\\n", "branch Dev Main",
    "listbranch Dev",                      "branchfile Dev Main/a.txt dev\\n",
};

CMOXFileListObj* Item(const char* repository, const char* name, const char* version, bool isRepository = false) {
    auto* item = new CMOXFileListObj();
    item->m_repositoryPath = repository;
    item->m_name = name;
    item->m_version = version;
    if (isRepository) item->m_flags |= CMOXFileListObj::kFlagRepository;
    return item;
}

// A comparison row of Main (first) and Dev (second); either may be null.
Row MakeRow(CMOXFileListObj* first, CMOXFileListObj* second) {
    Row row(new CMOXBranchDiffResultsObj());
    row->SetItem1(first);
    row->SetItem2(second);
    return row;
}

std::vector<const CMOXBranchDiffResultsObj*> Of(const std::vector<Row>& rows) {
    std::vector<const CMOXBranchDiffResultsObj*> out;
    for (const Row& r : rows) out.push_back(r.get());
    return out;
}

std::unique_ptr<CMOXBranch> Branch(const char* name) {
    auto b = std::make_unique<CMOXBranch>();
    b->m_name = name;
    b->m_rootRepositoryPath = "Main";
    return b;
}

// The bytes of the file of Main the branch sees ("-" when none).
std::string Contents(Session& s, const char* branch, const char* name) {
    CMOXFileList* raw = nullptr;
    s.doc.Comms()->GetFile("Main", branch, name, raw, nullptr, CZQString(), false, nullptr, 0);
    std::unique_ptr<CMOXFileList> list(raw);
    const CMOXFileListObj* entry =
        list && list->GetCount() > 1 ? list->FetchMOXFileListObjAt(list->GetCount()) : nullptr;
    if (!entry || entry->IsRepository()) return "-";
    CMOXRequestGetFileResp* got = nullptr;
    CZQString path("Main/");
    path += name;
    s.doc.Comms()->GetFileToTemp(branch, path, s.doc.GetEOLFormat(), entry->m_version, got);
    std::unique_ptr<CMOXRequestGetFileResp> reply(got);
    return reply && !reply->GetLocalFilename().IsEmpty()
               ? tmoxtest::TempDir::read(reply->GetLocalFilename().GetSafeStringPtr())
               : "?";
}

}  // namespace

class CMOXCopyCheckinDlgTest : public QObject {
    Q_OBJECT

private slots:
    void warningAndLabels_data() {
        QTest::addColumn<bool>("file");
        QTest::addColumn<bool>("repository");
        QTest::addColumn<bool>("towardsSecond");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        const QString fileText = QStringLiteral(
            "Copying a file will overwrite the existing version in the destination branch.<br>The copied file will "
            "be checked in as the current version and the files will not be merged.");
        const QString repoText = QStringLiteral(
            "Copying a repository will add the repository to the destination branch.<br>Are you sure you want to "
            "do this?");
        QTest::newRow("a file") << true << false << true << "File:" << fileText << "Main/a.txt" << "Main/b.txt";
        QTest::newRow("a repository") << false << true << true << "Repository:" << repoText << "Main/sub"
                                      << "Main/sub";
        QTest::newRow("both") << true << true << true << "Repository/File:" << fileText + repoText
                              << "Main/a.txt, Main/sub" << "Main/b.txt, Main/sub";
        QTest::newRow("towards the first") << true << false << false << "File:" << fileText << "Main/b.txt"
                                           << "Main/a.txt";
    }
    void warningAndLabels() {
        QFETCH(bool, file);
        QFETCH(bool, repository);
        QFETCH(bool, towardsSecond);
        QFETCH(QString, label);
        QFETCH(QString, warning);
        QFETCH(QString, from);
        QFETCH(QString, to);
        std::vector<Row> rows;
        if (file) rows.push_back(MakeRow(Item("Main", "a.txt", "2"), Item("Main", "b.txt", "1")));
        // A repository only in the first branch: its destination is itself.
        if (repository) rows.push_back(MakeRow(Item("Main/sub", "", "", true), nullptr));
        const auto main = Branch("Main"), dev = Branch("Dev");
        Dlg dialog(nullptr, main.get(), dev.get(), Of(rows), towardsSecond, nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Copy Check In"));
        QCOMPARE(dialog.mplabelFileTo->text(), label);
        QCOMPARE(dialog.mplabelFileFrom->text(), label);
        QCOMPARE(dialog.mplabelWarning->text(), warning);
        QCOMPARE(dialog.mpeditFileFrom->text(), from);
        QCOMPARE(dialog.mpeditFileTo->text(), to);
        QCOMPARE(dialog.mpeditBranchFrom->text(), QStringLiteral("Main"));
        QCOMPARE(dialog.mpeditBranchTo->text(), QStringLiteral("Dev"));
        // The version row is the form's, hidden; OK and Cancel say what they do.
        QCOMPARE(dialog.mplabelVersionFrom->text(), QStringLiteral("Version:"));
        QVERIFY(dialog.mplabelVersionFrom->isHidden() && dialog.mpeditVersionFrom->isHidden());
        QCOMPARE(dialog.mpeditVersionFrom->accessibleDescription(), QStringLiteral("display version from"));
        QCOMPARE(dialog.mpbtnOK->accessibleName(), QStringLiteral("ok push button"));
        QCOMPARE(dialog.mpbtnOK->accessibleDescription(), QStringLiteral("save changes to copy check in "));
        QCOMPARE(dialog.mpbtnCancel->accessibleDescription(), QStringLiteral("cancel changes to copy check in"));
    }

    // One row: the copy is checked in in Dev and the opener takes the new
    // record; two rows whose second copy the server refuses: the refusal is
    // told, the first copy stays and the dialog is accepted; a first copy
    // refused: told, rejected, nothing copied.
    void copiesThroughTheDevserver_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("copied");
        QTest::addColumn<bool>("told");
        QTest::addColumn<QString>("devA");
        QTest::addColumn<bool>("record");
        QTest::newRow("one row") << 1 << QString() << int(QDialog::Accepted) << 1 << false << "two\n" << true;
        QTest::newRow("second of two fails") << 2 << "error-type=1684:1" << int(QDialog::Accepted) << 1 << true
                                             << "two\n" << false;
        QTest::newRow("first fails") << 2 << "error-type=1684" << int(QDialog::Rejected) << 0 << true << "dev\n"
                                     << false;
    }
    void copiesThroughTheDevserver() {
        QFETCH(int, rows);
        QFETCH(QString, fault);
        QFETCH(int, result);
        QFETCH(int, copied);
        QFETCH(bool, told);
        QFETCH(QString, devA);
        QFETCH(bool, record);
        std::vector<std::string> faults;
        if (!fault.isEmpty()) faults = {"--fault", fault.toStdString()};
        Session s(kSeed, false, faults);
        QVERIFY(s.ok);
        QVERIFY(s.LogInWithBranches());
        std::vector<Row> list;
        list.push_back(MakeRow(Item("Main", "a.txt", "2"), Item("Main", "a.txt", "1")));
        if (rows == 2) list.push_back(MakeRow(Item("Main", "c.txt", "1"), nullptr));
        const auto main = Branch("Main"), dev = Branch("Dev");
        Dlg dialog(&s.doc, main.get(), dev.get(), Of(list), true, nullptr);
        dialog.mpeditComments->setPlainText("  copied  ");
        dialog.show();
        tmoxqtest::Driver driver({});
        const QStringList shown = driver.Run([&] { dialog.mpbtnOK->click(); });
        QCOMPARE(dialog.result(), result);
        QCOMPARE(dialog.GetCopiedCount(), copied);
        QCOMPARE(shown.size(), told ? 1 : 0);
        if (told) QVERIFY2(shown.first().startsWith("Error during copy operation: "), qPrintable(shown.first()));
        QCOMPARE(QString::fromStdString(Contents(s, "Dev", "a.txt")), devA);
        QCOMPARE(s.record.Count(CMOXRequestCopyFile::kType), size_t(copied + (told ? 1 : 0)));
        std::unique_ptr<CMOXFileListObj> made(dialog.TakeResultRecord());
        QCOMPARE(bool(made), record);
        if (made) QCOMPARE(ToQString(made->m_name), QStringLiteral("a.txt"));
    }

    // The path form: what it shows (no mark: "File:" and no warning), the
    // request's source and destination (a repository by its parent and its
    // own name), the outcome and the record kept for the opener.
    void pathFormThroughTheDevserver_data() {
        QTest::addColumn<QStringList>("paths");  // source repository, name, version, destination repository, name
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("sent");  // source repository, name, version, destination repository, name
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("devB");
        QTest::newRow("a file under another name")
            << QStringList{"Main", "a.txt", "2", "Main", "b.txt"} << QString() << "Main/a.txt" << "Main/b.txt"
            << QStringList{"Main", "a.txt", "2", "Main", "b.txt"} << int(QDialog::Accepted) << "two\n";
        QTest::newRow("an older version") << QStringList{"Main", "a.txt", "1", "Main", "b.txt"} << QString()
                                          << "Main/a.txt" << "Main/b.txt"
                                          << QStringList{"Main", "a.txt", "1", "Main", "b.txt"}
                                          << int(QDialog::Accepted) << "one\n";
        // The devserver copies files only: the repository's request (its
        // parent as the path split gives it, with the "/") is read from the
        // record, and its refusal closes the dialog.
        QTest::newRow("a repository") << QStringList{"Main/sub", "", "", "Main/sub", ""} << QString() << "Main/sub"
                                      << "Main/sub" << QStringList{"Main/", "sub", "", "Main/", "sub"}
                                      << int(QDialog::Rejected) << "-";
        QTest::newRow("refused") << QStringList{"Main", "a.txt", "2", "Main", "b.txt"} << "error-type=1684"
                                 << "Main/a.txt" << "Main/b.txt" << QStringList{"Main", "a.txt", "2", "Main", "b.txt"}
                                 << int(QDialog::Rejected) << "-";
    }
    void pathFormThroughTheDevserver() {
        QFETCH(QStringList, paths);
        QFETCH(QString, fault);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, sent);
        QFETCH(int, result);
        QFETCH(QString, devB);
        std::vector<std::string> faults;
        if (!fault.isEmpty()) faults = {"--fault", fault.toStdString()};
        Session s(kSeed, false, faults);
        QVERIFY(s.ok);
        QVERIFY(s.LogInWithBranches());
        auto z = [&](int i) { return CZQStringFromQString(paths.at(i)); };
        const auto main = Branch("Main"), dev = Branch("Dev");
        Dlg dialog(&s.doc, main.get(), dev.get(), z(0), z(1), z(2), z(3), z(4), nullptr);
        QCOMPARE(dialog.GetDialogType(), int(kMOXDialogType_None));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Copy Check In"));
        QCOMPARE(dialog.mpeditBranchFrom->text(), QStringLiteral("Main"));
        QCOMPARE(dialog.mpeditBranchTo->text(), QStringLiteral("Dev"));
        QCOMPARE(dialog.mpeditFileFrom->text(), from);
        QCOMPARE(dialog.mpeditFileTo->text(), to);
        QCOMPARE(dialog.mplabelFileTo->text(), QStringLiteral("File:"));
        QCOMPARE(dialog.mplabelFileFrom->text(), QStringLiteral("File:"));
        QVERIFY(dialog.mplabelWarning->text().isEmpty());
        dialog.mpeditComments->setPlainText("by path");
        dialog.show();
        tmoxqtest::Driver driver({});
        const QStringList shown = driver.Run([&] { dialog.mpbtnOK->click(); });
        QCOMPARE(dialog.result(), result);
        CMOXRequestCopyFile request;
        QVERIFY(s.record.ReadLast(CMOXRequestCopyFile::kType, request));
        const CMOXChangelistCopyFileEvent& e = request.m_event;
        QCOMPARE((QStringList{ToQString(e.m_texts[1]), ToQString(e.m_texts[2]), ToQString(e.m_texts[3]),
                              ToQString(e.m_repository), ToQString(e.m_name)}),
                 sent);
        QCOMPARE(ToQString(e.m_texts[0]), QStringLiteral("Main"));
        QCOMPARE(ToQString(e.m_branch), QStringLiteral("Dev"));
        QCOMPARE(ToQString(e.GetComment()), QStringLiteral("by path"));
        QCOMPARE(s.record.Count(CMOXRequestCopyFile::kType), size_t(1));
        std::unique_ptr<CMOXFileListObj> made(dialog.TakeResultRecord());
        if (result == int(QDialog::Accepted)) {
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join(" / ")));
            QVERIFY(made);
            QCOMPARE(ToQString(made->m_name), QStringLiteral("b.txt"));
            QCOMPARE(ToQString(made->m_repositoryPath), QStringLiteral("Main"));
        } else {
            QCOMPARE(shown.size(), 1);
            QVERIFY2(shown.first().startsWith("Error during copy operation: "), qPrintable(shown.first()));
            QVERIFY(!made);
        }
        QCOMPARE(QString::fromStdString(Contents(s, "Dev", "b.txt")), devB);
    }

    // Attach, closed, then Attach again: the attach dialog made at the first
    // use is the one run again (as the user left it), over the same
    // "<all copied files>" item and pending lists; it goes with the dialog.
    void attachDialogKeptBetweenUses() {
        Session s(kSeed, false);
        QVERIFY(s.ok);
        QVERIFY(s.LogInWithBranches());
        s.doc.ClientCache()->GetMainlineOptions("Main", true, nullptr);
        s.doc.ClientCache()->GetServerOptions(nullptr)->m_activeExternalIssuePluginUUID = tmoxqtest::kDevPluginUUID;
        struct Use {
            bool kept = false;
            QDialog* held = nullptr;
            QStringList files;
            const void* pending = nullptr;
        };
        std::vector<Use> uses;
        QPointer<QDialog> made;
        MOXOpeners::Install<CMOXAttachOpener>([&](const CMOXAttachRequest& request) {
            Use use;
            use.kept = request.keptDialog != nullptr;
            use.held = use.kept ? request.keptDialog->get() : nullptr;
            for (uint32_t i = 1; request.files && i <= request.files->GetCount(); ++i) {
                const CMOXFileListObj* file = request.files->FetchMOXFileListObjAt(i);
                use.files << ToQString(file->m_repositoryPath) + "|" + ToQString(file->m_name);
            }
            use.pending = request.attachActions;
            uses.push_back(use);
            // As the attach dialog's opener does: the first use's dialog is
            // kept where the caller says.
            if (use.kept && !use.held) {
                request.keptDialog->reset(new QDialog(request.parent));
                made = request.keptDialog->get();
            }
            return CMOXAttachOutcome::kRejected;
        });
        std::vector<Row> rows;
        rows.push_back(MakeRow(Item("Main", "a.txt", "2"), Item("Main", "a.txt", "1")));
        const auto main = Branch("Main"), dev = Branch("Dev");
        {
            Dlg dialog(&s.doc, main.get(), dev.get(), Of(rows), true, nullptr);
            dialog.show();
            QVERIFY(dialog.m_buttonAttachToDefect->isVisible());
            dialog.m_buttonAttachToDefect->click();
            dialog.m_buttonAttachToDefect->click();
            QVERIFY(dialog.isVisible());
            QCOMPARE(uses.size(), size_t(2));
            QVERIFY(uses[0].kept && !uses[0].held && made);
            QVERIFY(uses[1].kept);
            QCOMPARE(uses[1].held, made.data());
            for (const Use& use : uses) QCOMPARE(use.files, QStringList{"Main|<all copied files>"});
            QCOMPARE(uses[1].pending, uses[0].pending);
        }
        QVERIFY(!made);
        MOXOpeners::Install<CMOXAttachOpener>({});
        QCOMPARE(s.record.Count(CMOXRequestCopyFile::kType), size_t(0));
    }
};

TMOX_QTEST_CLASS(CMOXCopyCheckinDlgTest)
#include "CMOXCopyCheckinDlg_test.moc"
