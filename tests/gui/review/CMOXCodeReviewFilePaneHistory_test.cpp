// The History tab of the review file pane through the devserver: a review
// file's history fetched in the background (property query, then history),
// a branch file's, a review file on a branch the client does not know, a
// stale reply for the file shown before dropped, a pane destroyed while its
// query runs, and the history pane's changes passed on once.
#include "gui/review/CMOXCodeReviewFilePane.h"

#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>
#include <memory>

#include "comms/CMOXAsyncQueries.h"
#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/panes/history/CMOXFileHistoryPane.h"
#include "gui/panes/history/CMOXHistoryEventsModel.h"
#include "gui/review/CMOXCodeReviewControllers.h"
#include "protocol/CMOXRequestHistory.h"
#include "protocol/CMOXRequestProperty.h"
#include "records/CMOXBranch.h"
#include "records/CMOXCodeReview.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXFileListObj.h"
#include "support/TestSupport.h"
#include "support/qt/MessageBoxes.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"

namespace {

using Pane = CMOXCodeReviewFilePane;

// Main with a.txt in two versions and b.txt in one, ann logged in with the
// branch tree loaded, and a review holding both files.
struct Session : tmoxqtest::OperationSession {
    explicit Session(const std::vector<std::string>& faults = {})
        : OperationSession({"file Main/a.txt text 1 0 one", "file Main/a.txt text 2 0 two",
                            "file Main/b.txt text 1 0 bee"},
                           false, faults) {
        ok = LogInWithBranches();
        CMOXCodeReview review;
        review.m_name = "R";
        review.m_authors.AddUInt32(2);
        ok = ok && doc.Comms()->CreateCodeReview("Main", review, reviewID) == 0;
        CAdvDynamicArray versions(4);
        versions.AddUInt32(1);
        ok = ok && doc.Comms()->AddFileToCodeReview("Main", reviewID, 0, 0xFFFFFFFFu, "Main", "a.txt", versions) == 0 &&
             doc.Comms()->AddFileToCodeReview("Main", reviewID, 0, 0xFFFFFFFFu, "Main", "b.txt", versions) == 0;
    }
    // The review file of the name as the server holds it.
    std::unique_ptr<CMOXCodeReviewFile> File(const char* name) {
        CMOXCodeReview* review = nullptr;
        CMOXCodeReviewFileList* files = nullptr;
        doc.Comms()->GetCodeReview("Main", reviewID, review, files);
        std::unique_ptr<CMOXCodeReview> ownedReview(review);
        std::unique_ptr<CMOXCodeReviewFileList> owned(files);
        for (uint32_t i = 1; owned && i <= owned->GetCount(); ++i)
            if (owned->FetchCodeReviewFileAtNonConst(i)->m_fileName == CZQString(name))
                return std::unique_ptr<CMOXCodeReviewFile>(owned->FetchCodeReviewFileAtNonConst(i)->Clone());
        return nullptr;
    }
    uint32_t reviewID = 0xFFFFFFFFu;
};

int HistoryRows(Pane& pane) { return pane.GetHistoryPane()->GetEventsModel()->rowCount(); }

QString HistoryFile(Pane& pane) {
    return pane.GetHistoryFile() ? ToQString(pane.GetHistoryFile()->m_name) : QString();
}

}  // namespace

class CMOXCodeReviewFilePaneHistoryTest : public QObject {
    Q_OBJECT

private slots:
    void tabStartsOnTheHistoryPage() {
        Pane pane(nullptr, nullptr);
        QCOMPARE(pane.tabWidget->tabText(1), QString("History"));
        QCOMPARE(pane.m_stackHistory->currentIndex(), int(Pane::kHistoryShown));
        QVERIFY(!pane.GetHistoryPane());
    }

    // A review file not in the stored data: a property query first, the
    // history query after its reply, the spinner page meanwhile.
    void reviewFileHistoryInTheBackground() {
        Session s;
        QVERIFY(s.ok);
        auto file = s.File("a.txt");
        QVERIFY(file);
        Pane pane(nullptr, &s.doc);
        QVERIFY(pane.GetHistoryPane());
        QVERIFY(pane.GetHistoryPane()->m_frameFileInfo->isHidden());
        QVERIFY(pane.GetHistoryPane()->m_frameSelectClose->isHidden());
        const size_t properties = s.record.Count(CMOXRequestProperty::kType);
        pane.SetupHistoryPane(*file);
        QTRY_COMPARE_WITH_TIMEOUT(pane.m_stackHistory->currentIndex(), int(Pane::kHistoryLoading), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(pane.m_stackHistory->currentIndex(), int(Pane::kHistoryShown), 10000);
        QVERIFY(pane.GetHistoryPane()->isEnabled());
        QCOMPARE(HistoryFile(pane), QString("a.txt"));
        QCOMPARE(HistoryRows(pane), 2);
        // The history pane asks for properties of its own too.
        QVERIFY(s.record.Count(CMOXRequestProperty::kType) >= properties + 1);
        QVERIFY(s.record.Count(CMOXRequestHistory::kType) >= 1);
    }

    // Unaddressed comments of a branch file that has none: refused before
    // the history is set up for it (whose query the caller would waste).
    void branchFileWithoutUnaddressedCommentsSetsNoHistory() {
        Session s;
        QVERIFY(s.ok);
        std::unique_ptr<CMOXFileListObj> item(tmoxqtest::FileItem("b.txt", 0));
        item->m_repositoryPath = "Main";
        item->m_version = "1";
        Pane pane(nullptr, &s.doc);
        CAdvDynamicArray versions(4);
        bool shown = true;
        const QStringList boxes = tmoxqtest::MessagesDuring(
            [&] { shown = pane.SetBranchFileToPane(nullptr, 0, *item, CZQString(), versions, true); });
        QVERIFY(!shown);
        QCOMPARE(boxes, QStringList{"The selected file has no unaddressed code review comments."});
        QVERIFY(!pane.GetHistoryBranch());
        QVERIFY(!pane.GetHistoryFile());
    }

    // A branch file brings its record: straight to the history query.
    void branchFileHistory() {
        Session s;
        QVERIFY(s.ok);
        std::unique_ptr<CMOXFileListObj> item(tmoxqtest::FileItem("b.txt", 0));
        item->m_repositoryPath = "Main";
        Pane pane(nullptr, &s.doc);
        pane.SetupHistoryPane(0, *item);
        QCOMPARE(pane.m_stackHistory->currentIndex(), int(Pane::kHistoryLoading));
        QTRY_COMPARE_WITH_TIMEOUT(pane.m_stackHistory->currentIndex(), int(Pane::kHistoryShown), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(HistoryRows(pane), 1, 10000);
        QCOMPARE(ToQString(pane.GetHistoryBranch()->m_name), QString("Main"));
        // New custom field definitions become the history's custom columns.
        CMOXCustomFieldList fields;
        auto* field = new CMOXCustomTextField;
        field->SetDBRecordID(8);
        field->SetName("Reviewer");
        fields.AddCustomField(field);
        emit s.doc.ClientCache()->signalCustomFieldDefinitionsChanged(&fields);
        const int premade = CMOXHistoryEventsModel::kPremadeColumnCount;
        QCOMPARE(pane.GetHistoryPane()->GetEventsModel()->columnCount(), premade + 1);
        QCOMPARE(pane.GetHistoryPane()->GetEventsModel()->headerData(premade, Qt::Horizontal).toString(),
                 QStringLiteral("Reviewer"));
    }

    void unknownBranchIsToldAtOnce() {
        Session s;
        QVERIFY(s.ok);
        auto file = s.File("a.txt");
        file->m_branch = 77;
        Pane pane(nullptr, &s.doc);
        const size_t properties = s.record.Count(CMOXRequestProperty::kType);
        pane.SetupHistoryPane(*file);
        QCOMPARE(pane.m_stackHistory->currentIndex(), int(Pane::kHistoryMessage));
        QCOMPARE(pane.m_labelMessage->text(),
                 QString("Unable to display file history. The specified branch was not found."));
        QVERIFY(!pane.GetHistoryPane()->isEnabled());
        QCOMPARE(s.record.Count(CMOXRequestProperty::kType), properties);
    }

    // A history reply for the file shown before fills nothing.
    void staleReplyIsDropped() {
        Session s;
        QVERIFY(s.ok);
        Pane pane(nullptr, &s.doc);
        pane.SetupHistoryPane(*s.File("b.txt"));
        QTRY_COMPARE_WITH_TIMEOUT(HistoryFile(pane), QString("b.txt"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(pane.m_stackHistory->currentIndex(), int(Pane::kHistoryShown), 10000);
        const int rows = HistoryRows(pane);
        std::unique_ptr<CMOXFileListObj> a(tmoxqtest::FileItem("a.txt", 0));
        a->m_repositoryPath = "Main";
        // Stale: a failed reply for a.txt would show the message page.
        pane.slotCommsThreadResult(
            new CMOXCommsThreadQuery_History("Main", "Main", "Main", "a.txt", false, a->Clone(), nullptr));
        pane.slotCommsThreadResult(new CMOXCommsThreadQuery_Properties("Main", "Main", "a.txt"));
        pane.slotCommsThreadResult(nullptr);
        QCOMPARE(pane.m_stackHistory->currentIndex(), int(Pane::kHistoryShown));
        QCOMPARE(HistoryRows(pane), rows);
        QCOMPARE(HistoryFile(pane), QString("b.txt"));
        // The same reply for the file shown is taken.
        pane.slotCommsThreadResult(
            new CMOXCommsThreadQuery_History("Main", "Main", "Main", "b.txt", false, a->Clone(), nullptr));
        QCOMPARE(pane.m_stackHistory->currentIndex(), int(Pane::kHistoryMessage));
        QCOMPARE(pane.m_labelMessage->text(), QString("Unable to display file history."));
    }

    // A failing property query leaves the (disabled) history page.
    void failedPropertyQuery() {
        Session s({"--fault", "error-type=1580"});
        QVERIFY(s.ok);
        Pane pane(nullptr, &s.doc);
        auto file = s.File("a.txt");
        QStringList boxes = tmoxqtest::MessagesDuring([&]() {
            pane.SetupHistoryPane(*file);
            QTRY_VERIFY_WITH_TIMEOUT(!pane.GetHistoryPane()->isEnabled(), 10000);
        });
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.at(0).startsWith("Failed to retrieve file properties: "), qPrintable(boxes.at(0)));
        QCOMPARE(pane.m_stackHistory->currentIndex(), int(Pane::kHistoryShown));
    }

    // The pane goes while its history query waits on the server; a later
    // pane still gets its history.
    void paneDestroyedWhileItsQueryRuns() {
        tmoxtest::TempDir dir;
        const std::string release = dir.path() + "/go";
        Session s({"--fault", "hold=1581:" + release});
        QVERIFY(s.ok);
        auto file = s.File("b.txt");
        std::unique_ptr<CMOXFileListObj> item(tmoxqtest::FileItem("a.txt", 0));
        item->m_repositoryPath = "Main";
        {
            Pane gone(nullptr, &s.doc);
            const size_t histories = s.record.Count(CMOXRequestHistory::kType);
            gone.SetupHistoryPane(0, *item);
            QTRY_VERIFY_WITH_TIMEOUT(s.record.Count(CMOXRequestHistory::kType) > histories, 10000);
        }
        QFile(QString::fromStdString(release)).open(QIODevice::WriteOnly);
        Pane pane(nullptr, &s.doc);
        pane.SetupHistoryPane(0, *item);
        QTRY_COMPARE_WITH_TIMEOUT(pane.m_stackHistory->currentIndex(), int(Pane::kHistoryShown), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(HistoryRows(pane), 2, 10000);
    }

    void changesArePassedOnOnce() {
        Session s;
        QVERIFY(s.ok);
        Pane pane(nullptr, &s.doc);
        QSignalSpy spy(&pane, &Pane::signalChangeInHistoryPane);
        emit pane.GetHistoryPane()->signalChangeMade();
        QCOMPARE(spy.count(), 1);
    }
};

TMOX_QTEST_CLASS(CMOXCodeReviewFilePaneHistoryTest)
#include "CMOXCodeReviewFilePaneHistory_test.moc"
