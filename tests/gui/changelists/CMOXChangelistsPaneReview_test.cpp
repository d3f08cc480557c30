// The changelists pane's Add to Code Review through the devserver: committed
// adds and check-ins into the add to code review dialog (a whole changelist,
// actions in tree order, the selections that open nothing), the items added
// to the review chosen there; a pending changelist assigned to the review
// chosen in the selector; a pending action's own review changed, the same
// review sending nothing.
#include <QLineEdit>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/review/CMOXCodeReviewAddItemDlg.h"
#include "protocol/CMOXRequestChangelist.h"
#include "protocol/CMOXRequestCodeReview.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXCodeReview.h"
#include "support/qt/ChangelistActions.h"
#include "support/qt/MessageBoxes.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"

namespace {

using Session = tmoxqtest::OperationSession;
using Pane = CMOXChangelistsPane;
constexpr uint32_t kNone = 0xFFFFFFFFu;

// ann's committed "Shipped" (an add, two check-ins and a remove), her
// committed "Tidy" (a remove and a rename only) and her pending "Work" (a
// check-in already in review 1 and a remove).
const std::vector<std::string> kSeed = {
    "file Main/a.txt text 1 0 alpha\\n",
    "file Main/b.txt text 1 0 beta\\n",
    "file Main/c.txt text 1 0 gamma\\n",
    "changelist Main Main ann committed 1600001000 Shipped",
    "changelistaction add Main/a.txt version=1",
    "changelistaction checkin Main/b.txt version=2",
    "changelistaction remove Main/old.txt",
    "changelistaction checkin Main/c.txt version=3",
    "changelist Main Main ann committed 1600002000 Tidy",
    "changelistaction remove Main/gone.txt",
    "changelistaction rename Main/renamed.txt",
    "changelist Main Main ann pending 1600003000 Work",
    "changelistaction checkin Main/b.txt local=/home/ann/b.txt review=1",
    "changelistaction remove Main/c.txt",
};

uint32_t MakeReview(Session& s, const char* name) {
    CMOXCodeReview review;
    review.m_name = name;
    review.m_status = CMOXCodeReview::kWorkInProgress;
    review.m_authors.AddUInt32(2);
    uint32_t id = kNone;
    s.doc.Comms()->CreateCodeReview("Main", review, id);
    return id;
}

// The file names a review holds on the server, in its order.
QStringList HeldFiles(Session& s, uint32_t id) {
    CMOXCodeReview* review = nullptr;
    CMOXCodeReviewFileList* files = nullptr;
    s.doc.Comms()->GetCodeReview("Main", id, review, files);
    std::unique_ptr<CMOXCodeReview> ownedReview(review);
    std::unique_ptr<CMOXCodeReviewFileList> owned(files);
    QStringList names;
    for (uint32_t i = 1; owned && i <= owned->GetCount(); ++i)
        names << QString::fromUtf8(owned->FetchCodeReviewFileAtNonConst(i)->m_fileName.GetSafeStringPtr());
    return names;
}

// The review of the pending check-in of "Work" on the server.
uint32_t ServerActionReview(Session& s) {
    CMOXChangelistList* raw = nullptr;
    s.doc.Comms()->GetChangelists(raw, "Main", true, "", 0, nullptr, "", 0, true, 0, true);
    std::unique_ptr<CMOXChangelistList> list(raw);
    for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
        const CMOXChangelist* c = list->FetchChangelistAt(i);
        if (c->m_name == CZQString("Work") && c->GetEventCount() > 0)
            if (auto* checkIn = dynamic_cast<const CMOXChangelistCheckInEvent*>(c->GetEventAt(1)))
                return checkIn->m_codeReviewID;
    }
    return kNone;
}

struct PaneRun {
    PaneRun(Session& s, bool committed)
        : pane(&s.doc, "Main", true, nullptr, Pane::kNoChangelist, false, committed) {
        pane.show();
    }
    QTreeWidgetItem* Row(const char* name) { return tmoxqtest::ChangelistRow(pane, name); }
    // The action row of the file.
    static QTreeWidgetItem* Child(QTreeWidgetItem* top, const char* file) {
        for (int i = 0; i < top->childCount(); ++i) {
            const CMOXChangelistEvent* event = Pane::EventOfRow(top->child(i));
            if (event && event->m_name == CZQString(file)) return top->child(i);
        }
        return nullptr;
    }
    // Selects rows of one changelist: "" its own row, else the action rows
    // of the files.
    bool Select(const char* name, const std::vector<const char*>& files) {
        pane.GetTreeWidget()->clearSelection();
        QTreeWidgetItem* top = Row(name);
        if (!top) return false;
        for (const char* file : files) {
            QTreeWidgetItem* item = *file ? Child(top, file) : top;
            if (!item) return false;
            item->setSelected(true);
        }
        return true;
    }
    Pane pane;
};

// The selector's answer and what the pane asked it.
struct Selector {
    Selector() {
        MOXOpeners::Install<CMOXCodeReviewSelector>([this](CMOXClientDoc*, QWidget*, const CZQString& mainline,
                                                           uint32_t selected, CZQString& chosenMainline,
                                                           uint32_t& id, uint32_t filterID) {
            ++openings;
            asked = QString::fromUtf8(mainline.GetSafeStringPtr()) + ":" + QString::number(selected) + ":" +
                    QString::number(filterID);
            chosenMainline = answerMainline;
            id = answer;
            return accept;
        });
    }
    ~Selector() { MOXOpeners::Install<CMOXCodeReviewSelector>(nullptr); }
    int openings = 0;
    QString asked;
    bool accept = true;
    CZQString answerMainline = "Main";
    uint32_t answer = kNone;
};

}  // namespace

class CMOXChangelistsPaneReviewTest : public QObject {
    Q_OBJECT

private slots:
    // Committed selections: the add to code review dialog gets the adds and
    // check-ins in tree order with the first one's branch; selections of
    // other kinds open nothing.
    void committedSelections() {
        Session s(kSeed);
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        PaneRun run(s, true);
        QVERIFY(run.Row("Shipped") && run.Row("Tidy"));
        const struct Row {
            const char* what;
            const char* changelist;
            std::vector<const char*> rows;
            QString files;  // empty: no dialog
        } rows[] = {
            {"whole changelist", "Shipped", {""}, "Main/a.txt, Main/b.txt, Main/c.txt"},
            {"three actions", "Shipped", {"c.txt", "a.txt", "b.txt"}, "Main/a.txt, Main/b.txt, Main/c.txt"},
            {"one check-in", "Shipped", {"b.txt"}, "Main/b.txt"},
            {"a remove alone", "Shipped", {"old.txt"}, ""},
            {"actions with a remove", "Shipped", {"a.txt", "old.txt"}, ""},
            {"changelist with its action", "Shipped", {"", "a.txt"}, ""},
            {"only removes and renames", "Tidy", {""}, ""},
        };
        for (const Row& row : rows) {
            QVERIFY2(run.Select(row.changelist, row.rows), row.what);
            QString seen;
            tmoxqtest::Driver driver({tmoxqtest::On<CMOXCodeReviewAddItemDlg>([&](CMOXCodeReviewAddItemDlg& d) {
                seen = d.m_editBranch->text() + "|" + d.m_editFiles->text();
                d.reject();
            })});
            driver.Run([&] { run.pane.slotAddToCodeReview(); });
            QVERIFY2(seen == (row.files.isEmpty() ? QString() : "Main|" + row.files),
                     qPrintable(QString(row.what) + ": " + seen));
        }
    }

    // Accepting the dialog on an existing review adds the items there and
    // rebuilds the list.
    void committedAddsToReview() {
        Session s(kSeed);
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        const uint32_t review = MakeReview(s, "R");
        PaneRun run(s, true);
        QVERIFY(run.Select("Shipped", {"a.txt", "b.txt"}));
        const size_t fetches = s.record.Count(CMOXRequestGetChangelists::kType);
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXCodeReviewAddItemDlg>([](CMOXCodeReviewAddItemDlg& d) {
            d.m_comboCodeReview->setCurrentIndex(d.m_comboCodeReview->findText("R"));
            d.accept();
        })});
        driver.Run([&] { run.pane.slotAddToCodeReview(); });
        QVERIFY(driver.Done());
        QCOMPARE(HeldFiles(s, review), QStringList({"a.txt", "b.txt"}));
        QVERIFY(s.record.Count(CMOXRequestGetChangelists::kType) > fetches);
        QVERIFY(run.Row("Shipped"));
    }

    // A pending changelist: the selector (filter 1, preset to its review)
    // decides; a review of this mainline is assigned, even the one it has;
    // another mainline's or a cancelled choice sends nothing.
    void pendingChangelist() {
        Session s(kSeed);
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        const uint32_t first = MakeReview(s, "R");
        const uint32_t second = MakeReview(s, "S");
        PaneRun run(s, false);
        QVERIFY(run.Row("Work"));
        const uint32_t workID = Pane::ChangelistOfRow(run.Row("Work"))->GetDBRecordID();
        const uint32_t preset = Pane::ChangelistOfRow(run.Row("Work"))->m_codeReviewID;
        const struct Row {
            const char* what;
            bool accept;
            const char* mainline;
            uint32_t answer;
            bool sent;
        } rows[] = {
            {"another review", true, "Main", second, true},
            {"the same review", true, "Main", preset == kNone ? first : preset, true},
            {"another mainline", true, "main", first, false},
            {"cancelled", false, "Main", first, false},
        };
        for (const Row& row : rows) {
            Selector selector;
            selector.accept = row.accept;
            selector.answerMainline = row.mainline;
            selector.answer = row.answer;
            QVERIFY2(run.Select("Work", {""}), row.what);
            const size_t before = s.record.Count(CMOXRequestSetCodeReviewForChangelist::kType);
            run.pane.slotAddToCodeReview();
            QCOMPARE(selector.openings, 1);
            QCOMPARE(selector.asked, QString("Main:%1:1").arg(preset));
            QCOMPARE(s.record.Count(CMOXRequestSetCodeReviewForChangelist::kType), before + (row.sent ? 1 : 0));
            if (!row.sent) continue;
            CMOXRequestSetCodeReviewForChangelist sent;
            QVERIFY(s.record.ReadLast(CMOXRequestSetCodeReviewForChangelist::kType, sent));
            QCOMPARE(sent.m_reviewID, row.answer);
            QCOMPARE(sent.m_changelistID, workID);
            QVERIFY2(run.Row("Work"), row.what);
        }
    }

    // A refused assignment is told, and the pane does not count it as made.
    void pendingChangelistRefused() {
        Session s(kSeed, false, {"--fault", "error-type=1810"});
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        const uint32_t review = MakeReview(s, "R");
        PaneRun run(s, false);
        QVERIFY(run.Row("Work"));
        Selector selector;
        selector.accept = true;
        selector.answerMainline = "Main";
        selector.answer = review;
        QVERIFY(run.Select("Work", {""}));
        const QStringList shown = tmoxqtest::MessagesDuring([&] { run.pane.slotAddToCodeReview(); });
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].startsWith("Error adding changelist to code review: "), qPrintable(shown[0]));
        QCOMPARE(s.record.Count(CMOXRequestSetCodeReviewForChangelist::kType), size_t(1));
    }

    // A pending check-in: preset to its own review; another review sends a
    // copy of the action with it, the same review sends nothing. A remove
    // alone opens nothing.
    void pendingAction() {
        Session s(kSeed);
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        const uint32_t first = MakeReview(s, "R");
        const uint32_t second = MakeReview(s, "S");
        QCOMPARE(first, 1u);
        PaneRun run(s, false);
        {
            Selector selector;
            QVERIFY(run.Select("Work", {"c.txt"}));
            run.pane.slotAddToCodeReview();
            QCOMPARE(selector.openings, 0);
        }
        for (const uint32_t answer : {first, second}) {
            Selector selector;
            selector.answer = answer;
            QVERIFY(run.Select("Work", {"b.txt"}));
            const size_t before = s.record.Count(CMOXRequestAddEditEventInChangelist::kType);
            run.pane.slotAddToCodeReview();
            QCOMPARE(selector.asked, QString("Main:%1:1").arg(first));
            QCOMPARE(s.record.Count(CMOXRequestAddEditEventInChangelist::kType), before + (answer == first ? 0 : 1));
            QCOMPARE(ServerActionReview(s), answer);
        }
        // The pane's own action keeps its review until the list is read again.
        QCOMPARE(dynamic_cast<const CMOXChangelistCheckInEvent*>(
                     Pane::EventOfRow(PaneRun::Child(run.Row("Work"), "b.txt")))->m_codeReviewID,
                 second);
    }
};

TMOX_QTEST_CLASS(CMOXChangelistsPaneReviewTest)
#include "CMOXChangelistsPaneReview_test.moc"
