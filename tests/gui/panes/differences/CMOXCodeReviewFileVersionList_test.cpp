// The version boxes' list: which versions a review file or a branch file
// lists, grey for versions not under review, italics up to the user's last
// completed version, comment icons by comment state, the unaddressed-only
// box, newest first when sorted, and the event comment's tool-tip line.
#include "gui/panes/differences/CMOXCodeReviewFileVersionList.h"

#include <QBrush>
#include <QComboBox>
#include <QFont>
#include <QListView>
#include <QtTest>
#include <memory>

#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/review/CMOXCodeReviewControllers.h"
#include "records/CMOXFileListObj.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/CodeReviewRecords.h"

using namespace crtest;

namespace {

// A box's row texts from top to bottom; grey and italic repeat the texts of the rows with that
// look, so one version can stand in all three lists.
struct Shown {
    QStringList versions;
    QStringList grey;
    QStringList italic;
};

Shown ShownIn(QComboBox& box) {
    Shown shown;
    for (int row = 0; row < box.count(); ++row) {
        // The box counts its rows under its root index, so each index is taken under the same
        // parent.
        const QModelIndex index = box.model()->index(row, 0, box.rootModelIndex());
        const QString text = index.data().toString();
        shown.versions << text;
        // A row without a foreground gives an invalid variant, which converts to a default black
        // brush and so does not count as grey.
        if (index.data(Qt::ForegroundRole).value<QBrush>().color() == QColor(Qt::gray)) shown.grey << text;
        if (index.data(Qt::FontRole).value<QFont>().italic()) shown.italic << text;
    }
    return shown;
}

// Review 1 of Main holding file 5 with the versions, ann's last completed
// version as given.
struct ReviewVersions {
    // Puts the records in the cached model first, then registers the box, names file 5 and
    // refreshes, so the box is already filled when the constructor returns. Tests that change the
    // file or cache comments afterwards refresh again.
    ReviewVersions(std::initializer_list<uint32_t> versions, uint32_t completed) : controller(&offline.doc) {
        std::unique_ptr<CMOXCodeReview> review(Review(1, "R", 2, {kCarl}, {kAnn}));
        std::unique_ptr<CMOXCodeReviewFileList> files(Files({File(5, "Main", "a.c", 2, {{kAnn, false}}, {}, versions)}));
        // The 1 is the file's place in the list, counted from 1, and not its id, which is 5. The
        // completed version is set before the list goes to the model.
        files->FetchCodeReviewFileAtNonConst(1)->m_reviewers.FetchCodeReviewFileReviewerByIDNonConst(kAnn)
            ->m_lastCompletedVersion = completed;
        offline.Cache()->Part<CMOXCodeReviewListController>().GetModel().UpdateCodeReview(*Mainline("Main"), *review,
                                                                                          *files);
        controller.RegisterComboBox(&box);
        controller.SetCodeReviewFile("Main", 1, 5);
        controller.RefreshDataForView(box.view(), true);
    }
    // Declared before the controller, whose initializer takes the address of this document.
    // Members are destroyed in reverse order, so the box goes first and the document last.
    OfflineDoc offline;
    CMOXCodeReviewFileVersionListController controller;
    QComboBox box;
};

}  // namespace

class CMOXCodeReviewFileVersionListTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before the other slots. The icon comparison needs the shared pixmaps
    // loaded, as a null pointer there would read as "no icon expected".
    void initTestCase() { QVERIFY(MOXLoadAllResources()); }

    // The list runs without gaps from the newest given version down to the one before the oldest,
    // and the versions filled in are grey. Versions 3, 4 and 6 give 6 to 2, with 5 and 2 grey;
    // versions 1 and 2 stop at 1. Italics take in the grey rows too: completed 5 gives 5, 4 and 3,
    // and completed 0 gives none.
    void versionsOfAReviewFile() {
        struct Row {
            const char* name;
            std::initializer_list<uint32_t> versions;
            uint32_t completed;
            QStringList listed, grey, italic;
        };
        const Row rows[] = {
            {"under review 4 to 6", {4, 5, 6}, 0, {"6", "5", "4", "3"}, {"3"}, {}},
            {"3 in the review itself", {3, 4, 6}, 0, {"6", "5", "4", "3", "2"}, {"5", "2"}, {}},
            {"oldest 1", {1, 2}, 0, {"2", "1"}, {}, {}},
            {"completed 5", {4, 5, 6}, 5, {"6", "5", "4", "3"}, {"3"}, {"5", "4", "3"}},
            {"no versions", {}, 0, {}, {}, {}},
        };
        for (const Row& row : rows) {
            ReviewVersions list(row.versions, row.completed);
            const Shown shown = ShownIn(list.box);
            QVERIFY2(shown.versions == row.listed, qPrintable(QString(row.name) + ": " + shown.versions.join(",")));
            QVERIFY2(shown.grey == row.grey, row.name);
            QVERIFY2(shown.italic == row.italic, row.name);
            // The highest version is the top row's, or 0 for an empty list.
            QCOMPARE(list.controller.GetMaxVersion(), row.listed.isEmpty() ? 0u : row.listed.first().toUInt());
            if (!row.listed.isEmpty()) QVERIFY(list.controller.IsVersionUnderReview(row.listed.first().toUInt()));
            QVERIFY(!list.controller.IsVersionUnderReview(99));
        }
        // A file not in the model lists nothing.
        ReviewVersions list({4}, 0);
        // The constructor has already filled the box for file 5, so the refresh must also take the
        // old rows out.
        list.controller.SetCodeReviewFile("Main", 1, 77);
        list.controller.RefreshDataForView(list.box.view(), true);
        QCOMPARE(list.box.count(), 0);
    }

    // One unaddressed comment decides a version's icon, in whatever order the comments are cached.
    // The addressed icon needs every comment on that version addressed, and a comment on 5 leaves
    // 4 without an icon.
    void commentStatesGiveIcons() {
        struct Row {
            const char* name;
            QList<QPair<unsigned, bool>> comments;  // version, addressed
            int state4;
        };
        const Row rows[] = {
            {"unaddressed then addressed", {{4, false}, {4, true}}, kVersionHasUnaddressed},
            {"addressed then unaddressed", {{4, true}, {4, false}}, kVersionHasUnaddressed},
            {"addressed only", {{4, true}, {4, true}}, kVersionAllAddressed},
            {"on another version", {{5, false}}, kVersionNoComments},
        };
        for (const Row& row : rows) {
            ReviewVersions list({4, 5}, 0);
            for (const auto& c : row.comments) list.controller.CacheCommentData(c.first, c.second);
            list.controller.RefreshDataForView(list.box.view(), true);
            // Newest first: 5, 4, 3.
            const QModelIndex four = list.box.model()->index(1, 0, list.box.rootModelIndex());
            // Makes sure the row is version 4 before its icon is judged.
            QCOMPARE(four.data().toString(), QStringLiteral("4"));
            const QVariant icon = four.data(Qt::DecorationRole);
            const QPixmap* expected = row.state4 == kVersionHasUnaddressed ? g_ppixmapComment
                                      : row.state4 == kVersionAllAddressed ? g_ppixmapCommentAddressed
                                                                           : nullptr;
            // QPixmap has no equality operator, so the images are compared. A version without
            // comments must give an invalid decoration, not an empty picture.
            if (expected) QVERIFY2(icon.value<QPixmap>().toImage() == expected->toImage(), row.name);
            else QVERIFY2(!icon.isValid(), row.name);
        }
    }

    // Both boxes share one controller and its cached comments, but the flag is set on the simple
    // box's proxy alone. Of versions 6 to 2, that box keeps 4 for its unaddressed comment and 6 as
    // the newest; 5 drops out because its only comment is addressed.
    void theUnaddressedBoxShowsCommentedVersionsAndTheNewest() {
        ReviewVersions list({3, 4, 5, 6}, 0);
        QComboBox simple;
        list.controller.RegisterComboBox(&simple);
        dynamic_cast<CMOXCodeReviewFileVersionListSortFilterProxyModel*>(simple.model())->m_viewUnaddressedComments =
            true;
        list.controller.CacheCommentData(4, false);
        list.controller.CacheCommentData(5, true);
        list.controller.RefreshDataForView(simple.view(), true);
        dynamic_cast<CMOXCodeReviewFileVersionListSortFilterProxyModel*>(simple.model())->InvalidateModelMappings();
        QCOMPARE(ShownIn(simple).versions, (QStringList{"6", "4"}));
        // The other boxes list every version, the newest first.
        list.controller.RefreshDataForView(list.box.view(), true);
        QCOMPARE(ShownIn(list.box).versions, (QStringList{"6", "5", "4", "3", "2"}));
    }

    // A branch file brings just its own version number, and the list gets that many rows: "7"
    // gives seven, "0" none. The same box serves both passes, with 7 first, so the second pass
    // also has to empty it.
    void branchFileVersions() {
        OfflineDoc offline;
        CMOXCodeReviewFileVersionListController controller(&offline.doc);
        QComboBox box;
        controller.RegisterComboBox(&box);
        for (const char* version : {"7", "0"}) {
            CMOXFileListObj file;
            file.m_repositoryPath = "Main/src";
            file.m_name = "a.c";
            file.m_version = version;
            controller.SetBranchFile(0, file);
            controller.RefreshDataForView(box.view(), true);
            const Shown shown = ShownIn(box);
            QCOMPARE(shown.versions.size(), QString(version).toInt());
            QVERIFY(shown.grey.isEmpty() && shown.italic.isEmpty());
        }
        QCOMPARE(controller.GetMode(), int(CMOXCodeReviewFileVersionListController::kModeBranchFile));
        QCOMPARE(controller.GetModel().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Version"));
    }

    // The text is cut at "Type:", and the space before it stays. Type 5 puts the type name in
    // place of "Defect", while the other number leaves the word alone. Line breaks turn into
    // spaces and the ends are trimmed. Text over 80 characters is cut to 80 plus "...", so 90
    // characters become 83, and exactly 80 stay whole.
    void eventCommentsInToolTips() {
        const QString longText = QString(90, QLatin1Char('x'));
        const struct {
            QString comment;
            QString line;
        } rows[] = {
            {"Attached to Defect 12 Type: 5; Type Name: Issue;", "Attached to Issue 12 "},
            {"Attached to Defect 12 Type: 1684431732; Type Name: Issue;", "Attached to Defect 12 "},
            {"  two\nlines\r ", "two lines"},
            {longText, QString(80, QLatin1Char('x')) + "..."},
            {QString(80, QLatin1Char('y')), QString(80, QLatin1Char('y'))},
            {"no type here", "no type here"},
        };
        for (const auto& row : rows)
            QCOMPARE(CMOXCodeReviewFileVersionListModelItem::CommentLine(row.comment), row.line);
    }
};

TMOX_QTEST_CLASS(CMOXCodeReviewFileVersionListTest)

#include "CMOXCodeReviewFileVersionList_test.moc"
