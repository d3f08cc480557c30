// The container list and the add-from-container dialog through the
// devserver: one request per kind, committed changelists only, hidden
// labels left out, tracker items ordered by number (9 before 10), a failed
// fetch told and asked again; the dialog adds a changelist's and a label's
// files to a review (read back from the server), with a version already in
// the review answered 57 and shown nothing, and a bundle reply that leaves
// a file unanswered told as failed.
#include <QComboBox>
#include <QtTest>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/operations/CMOXCodeReviewAddContainerDlg.h"
#include "gui/review/CMOXContainerList.h"
#include "protocol/CMOXRequestChangelist.h"
#include "protocol/CMOXRequestLabel.h"
#include "records/CMOXCodeReview.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/CodeReviewListSession.h"

namespace {

using tmoxqtest::ReviewListSession;

std::vector<std::string> Containers() {
    return {"changelist Main - ann committed 100 First change", "changelistaction checkin Main/a.txt version=2 file=701",
            "changelist Main - ann pending 200 Still open", "changelistaction checkin Main/b.txt version=1 file=702",
            "changelist Main - ann committed 300 Second change", "changelistaction checkin Main/c.txt version=1 file=703",
            "label Release Main/a.txt 1", "label Release Main/b.txt 1"};
}

// The rows a proxy of that kind shows (text rows too), in order.
QStringList Shown(CMOXContainerListController& controller, int kind) {
    CMOXContainerListSortFilterProxyModel proxy(nullptr, &controller.GetModel());
    proxy.SetShowTextItems(true);
    proxy.SetAcceptedType(kind);
    QStringList rows;
    for (int row = 0; row < proxy.rowCount(); ++row) rows << proxy.index(row, 0).data().toString();
    return rows;
}

QStringList HeldFiles(ReviewListSession& s, uint32_t id) {
    CMOXCodeReview* review = nullptr;
    CMOXCodeReviewFileList* files = nullptr;
    s.Comms().GetCodeReview("Main", id, review, files);
    std::unique_ptr<CMOXCodeReview> ownedReview(review);
    std::unique_ptr<CMOXCodeReviewFileList> owned(files);
    QStringList names;
    for (uint32_t i = 1; owned && i <= owned->GetCount(); ++i) {
        const CMOXCodeReviewFile* file = owned->FetchCodeReviewFileAtNonConst(i);
        CZQString versions;
        file->GetFileVersionsText(versions);
        names << ToQString(file->m_fileName) + " " + ToQString(versions);
    }
    names.sort();
    return names;
}

// A document whose communications object goes away when asked to.
class GoingDoc : public CMOXClientDoc {
public:
    CMOXComms* Comms() override { return gone ? nullptr : CMOXClientDoc::Comms(); }
    bool gone = false;
};

}  // namespace

class CMOXCodeReviewAddContainerDlgTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(MOXLoadAllResources()); }

    void containerList() {
        ReviewListSession s(Containers());
        QVERIFY(s.ok);
        CZQString hiddenName("Hidden one"), comment;
        uint32_t hiddenID = 0;
        QCOMPARE(s.Comms().UpdateLabel(hiddenName, comment, "Main", CZQString(), true, hiddenID, true, false, 0,
                                       0xFFFFFFFFu),
                 uint8_t(0));
        CMOXContainerListController controller(&s.session.doc);
        controller.SetMainlineName("Main");
        controller.AddTextItem("<Select>");
        const size_t changelistAsks = s.session.record.All(CMOXRequestGetChangelists::kType).size();
        for (int pass = 0; pass < 2; ++pass) {
            controller.UpdateDataForType(CMOXContainerListModel::kChangelist);
            controller.UpdateDataForType(CMOXContainerListModel::kLabel);
            controller.UpdateDataForType(CMOXContainerListModel::kText);
            controller.UpdateDataForType(-1);
        }
        QCOMPARE(s.session.record.All(CMOXRequestGetChangelists::kType).size(), changelistAsks + 1);
        QCOMPARE(s.session.record.All(CMOXRequestGetEnhancedLabelList::kType).size(), size_t(1));
        QVERIFY(!controller.WasFetched(CMOXContainerListModel::kText));
        // Committed changelists only, in the reverse of the server's order (newest first).
        QCOMPARE(Shown(controller, CMOXContainerListModel::kChangelist),
                 (QStringList{"<Select>", "First change", "Second change"}));
        QCOMPARE(Shown(controller, CMOXContainerListModel::kLabel), (QStringList{"<Select>", "Release"}));

        // Tracker items: split at the last colon, ordered by number.
        controller.UpdateForSingleBrindelItem(CMOXContainerListModel::kDefectCode, "db:one:10", 40);
        controller.UpdateForSingleBrindelItem(CMOXContainerListModel::kDefectCode, "db:one:9", 41);
        controller.UpdateForSingleBrindelItem(CMOXContainerListModel::kDefectCode, "no colon", 42);
        controller.UpdateForSingleBrindelItem(CMOXContainerListModel::kDefectCode, "db:one:10", 40);
        CMOXContainerListSortFilterProxyModel proxy(nullptr, &controller.GetModel());
        proxy.SetAcceptedType(CMOXContainerListModel::kDefect);
        QCOMPARE(proxy.rowCount(), 2);
        proxy.sort(0);
        QCOMPARE(proxy.index(0, 0).data().toString(), QStringLiteral("db:one:9"));
        QCOMPARE(proxy.index(0, 0).data(kContainerRoleConnection).toString(), QStringLiteral("db:one"));
        QCOMPARE(proxy.index(0, 0).data(kContainerRoleNumber).toUInt(), 9u);
        QCOMPARE(proxy.index(1, 0).data(kContainerRoleNumber).toUInt(), 10u);
    }

    // A fetch that fails shows no message and counts as done: the next
    // refresh asks nothing again.
    void aFailedFetchShowsNothingAndCountsAsDone() {
        ReviewListSession s(Containers());
        QVERIFY(s.ok);
        CMOXContainerListController controller(&s.session.doc);
        controller.SetMainlineName("Nowhere");
        tmoxqtest::Driver told({});
        const QStringList messages = told.Run([&] {
            controller.UpdateDataForType(CMOXContainerListModel::kLabel);
            controller.SetMainlineName("Main");
            controller.UpdateDataForType(CMOXContainerListModel::kLabel);
        });
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join("|")));
        QVERIFY(controller.WasFetched(CMOXContainerListModel::kLabel));
        QCOMPARE(s.session.record.Count(CMOXRequestGetEnhancedLabelList::kType), size_t(1));
        QCOMPARE(Shown(controller, CMOXContainerListModel::kLabel), QStringList());

        // The same in the dialog: the server refuses the labels, the source
        // list offers "<Select>" alone, and no box comes.
        ReviewListSession refusing(Containers(),
                                   {"--fault", "error-type=" + std::to_string(CMOXRequestGetEnhancedLabelList::kType)});
        QVERIFY(refusing.ok);
        CMOXCodeReview review;
        review.m_name = "Fill";
        QStringList offered;
        tmoxqtest::Driver inDialog({});
        const QStringList shown = inDialog.Run([&] {
            CMOXCodeReviewAddContainerDlg dialog(nullptr, &refusing.session.doc, "Main", &review);
            dialog.SetSourceType(CMOXContainerListModel::kLabel);
            for (int i = 0; i < dialog.m_comboSource->count(); ++i) offered << dialog.m_comboSource->itemText(i);
        });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(offered, QStringList{"<Select>"});
        QCOMPARE(refusing.session.record.Count(CMOXRequestGetEnhancedLabelList::kType), size_t(1));
    }

    // From a changelist, then a label: the checked versions go to the
    // review; b.txt's version 1 already in it answers 57, told nothing.
    void addFromAChangelistAndALabel() {
        ReviewListSession s(Containers());
        QVERIFY(s.ok);
        const uint32_t id = s.MakeReview("Fill", CMOXCodeReview::kWorkInProgress);
        QVERIFY(s.AddFile(id, "b.txt", tmoxqtest::kFileB, {1}));
        CMOXCodeReview review;
        review.m_name = "Fill";
        review.SetDBRecordID(id);
        {
            CMOXCodeReviewAddContainerDlg dialog(nullptr, &s.session.doc, "Main", &review);
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Add Files to Code Review"));
            QCOMPARE(dialog.m_comboSourceType->count(), 2);  // no tracker integration
            QCOMPARE(dialog.GetSourceType(), int(CMOXContainerListModel::kChangelist));
            QCOMPARE(dialog.m_comboSource->currentText(), QStringLiteral("<Select>"));
            QVERIFY(!dialog.m_buttonAddFiles->isEnabled());
            dialog.m_comboSource->setCurrentIndex(dialog.m_comboSource->findText("First change"));
            QCOMPARE(dialog.m_treeFiles->model()->rowCount(), 1);
            QVERIFY(dialog.m_buttonAddFiles->isEnabled());
            tmoxqtest::Driver none({});
            QCOMPARE(none.Run([&] { dialog.m_buttonAddFiles->click(); }), QStringList());
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
        QCOMPARE(HeldFiles(s, id), (QStringList{"a.txt 2", "b.txt 1"}));
        {
            CMOXCodeReviewAddContainerDlg dialog(nullptr, &s.session.doc, "Main", &review);
            dialog.SetSourceType(CMOXContainerListModel::kLabel);
            dialog.m_comboSource->setCurrentIndex(dialog.m_comboSource->findText("Release"));
            QCOMPARE(dialog.m_treeFiles->model()->rowCount(), 2);
            tmoxqtest::Driver none({});
            QCOMPARE(none.Run([&] { dialog.m_buttonAddFiles->click(); }), QStringList());
        }
        QCOMPARE(HeldFiles(s, id), (QStringList{"a.txt 1,2", "b.txt 1"}));
    }

    // OK once the document's connection object has gone: the dialog closes
    // as it does without a document, and nothing is sent.
    void okWithoutAConnectionObject() {
        ReviewListSession s(Containers());
        QVERIFY(s.ok);
        const uint32_t id = s.MakeReview("Gone", CMOXCodeReview::kWorkInProgress);
        CMOXCodeReview review;
        review.m_name = "Gone";
        review.SetDBRecordID(id);
        GoingDoc doc;
        QVERIFY(tmoxqtest::LogInToDevServer(doc, s.session.server));
        CMOXCodeReviewAddContainerDlg dialog(nullptr, &doc, "Main", &review);
        dialog.m_comboSource->setCurrentIndex(dialog.m_comboSource->findText("First change"));
        QCOMPARE(dialog.m_treeFiles->model()->rowCount(), 1);
        doc.gone = true;
        tmoxqtest::Driver none({});
        QCOMPARE(none.Run([&] { dialog.m_buttonAddFiles->click(); }), QStringList());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        doc.gone = false;
        QCOMPARE(HeldFiles(s, id), QStringList());
    }

    // A bundle reply that leaves the last file unanswered: the answers that
    // came are shown as before, then the whole is told as failed; every file
    // reached the review all the same.
    void aReplyLeavingAFileUnansweredIsTold() {
        ReviewListSession s(Containers(), {"--fault", "short-bundle"});
        QVERIFY(s.ok);
        const uint32_t id = s.MakeReview("Short", CMOXCodeReview::kWorkInProgress);
        CMOXCodeReview review;
        review.m_name = "Short";
        review.SetDBRecordID(id);
        CMOXCodeReviewAddContainerDlg dialog(nullptr, &s.session.doc, "Main", &review);
        dialog.SetSourceType(CMOXContainerListModel::kLabel);
        dialog.m_comboSource->setCurrentIndex(dialog.m_comboSource->findText("Release"));
        QCOMPARE(dialog.m_treeFiles->model()->rowCount(), 2);
        tmoxqtest::Driver told({});
        QCOMPARE(told.Run([&] { dialog.m_buttonAddFiles->click(); }),
                 QStringList{"Error adding files to code review: The server answered 1 of the 2 files sent to the "
                             "code review."});
        QCOMPARE(HeldFiles(s, id), (QStringList{"a.txt 1", "b.txt 1"}));
    }
};

TMOX_QTEST_CLASS(CMOXCodeReviewAddContainerDlgTest)
#include "CMOXCodeReviewAddContainerDlg_test.moc"
