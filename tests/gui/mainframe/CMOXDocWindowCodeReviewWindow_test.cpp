// The code review window from the main window through the devserver: the
// list's Open Code Review opens the review's window once (properties,
// files, the Completed column for a reviewer); files open in tabs, a tab is
// torn off into its own window; marking files completed and deleting files
// read back from the server; a code review link in detail mode opens the
// window and the linked file's tab.
#include <QAction>
#include <QDeadlineTimer>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QtTest>
#include <memory>

#include "comms/CMOXComms.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/CVRQMultiFunctionComboBox.h"
#include "gui/framework/widgets/MOXQMacAddressLineEdit.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/review/CMOXCodeReviewDetailsPane.h"
#include "gui/review/CMOXCodeReviewFilePane.h"
#include "gui/review/CMOXCodeReviewFileWindow.h"
#include "gui/review/CMOXCodeReviewListModel.h"
#include "gui/review/CMOXCodeReviewListPane.h"
#include "gui/review/CMOXCodeReviewListWindow.h"
#include "gui/review/CMOXCodeReviewWindow.h"
#include "records/CMOXCodeReview.h"
#include "support/DevServer.h"
#include "support/qt/MainWindowTest.h"
#include "support/qt/QtTestMain.h"

namespace {

constexpr uint32_t kDemo = 2;

bool AfterShow(CMOXDocWindow& window) {
    mainwintest::ModalAnswerer login;
    return window.InitAfterShow();
}

QList<CMOXCodeReviewWindow*> ReviewWindows(CMOXDocWindow& window) {
    QList<CMOXCodeReviewWindow*> found;
    for (QWidget* open : window.GetWindowList())
        if (auto* review = qobject_cast<CMOXCodeReviewWindow*>(open))
            if (!review->WasClosed()) found << review;
    return found;
}

// The file list's row of the file, selected alone.
bool SelectFileRow(CMOXCodeReviewWindow& review, const QString& name) {
    QAbstractItemModel* model = review.m_treeviewFiles->model();
    const QModelIndex root = review.m_treeviewFiles->rootIndex();
    for (int row = 0; model && row < model->rowCount(root); ++row) {
        const QModelIndex index = model->index(row, kCodeReviewColFilename, root);
        if (index.data().toString() != name) continue;
        review.m_treeviewFiles->selectionModel()->select(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        return true;
    }
    return false;
}

// The tabs' least width: their own, or what shows the review's properties
// at the width their fields ask for, with the room around them on screen.
int TabsLeast(const CMOXCodeReviewWindow& review) {
    const int around = review.m_tabwidgetContent->width() - review.m_widgetProperties->width();
    return std::max(review.m_tabwidgetContent->minimumSizeHint().width(),
                    review.m_widgetProperties->sizeHint().width() + around);
}

int FileRows(CMOXCodeReviewWindow& review) {
    QAbstractItemModel* model = review.m_treeviewFiles->model();
    return model ? model->rowCount(review.m_treeviewFiles->rootIndex()) : -1;
}

// What the server holds: file name -> whether demo completed it.
QMap<QString, bool> HeldMarks(CMOXComms& comms, uint32_t id) {
    CMOXCodeReview* review = nullptr;
    CMOXCodeReviewFileList* files = nullptr;
    comms.GetCodeReview("Demo", id, review, files);
    std::unique_ptr<CMOXCodeReview> ownedReview(review);
    std::unique_ptr<CMOXCodeReviewFileList> owned(files);
    QMap<QString, bool> marks;
    for (uint32_t i = 1; owned && i <= owned->GetCount(); ++i) {
        const CMOXCodeReviewFile* file = owned->FetchCodeReviewFileAtNonConst(i);
        const CMOXCodeReviewFileReviewer* me = file->m_reviewers.FetchCodeReviewFileReviewerByID(kDemo);
        marks[ToQString(file->m_fileName)] = me && me->m_reviewComplete;
    }
    return marks;
}

}  // namespace

class CMOXDocWindowCodeReviewWindowTest : public QObject {
    Q_OBJECT

private slots:
    // A review whose file has a long name in a deep repository, opened from
    // the list: the file list's part takes what its columns need, leaving
    // the tabs their least width, not half the window at most.
    void aLongFileNameWidensTheFileListPart() {
        const std::string repository = "Demo/a-deeper-folder/with-longer-names";
        const std::string name = "a-file-with-a-rather-longer-name-than-most.txt";
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file " + repository + "/" + name + " text 1 0 one"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        window.resize(1280, 800);
        QVERIFY(AfterShow(window));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        CMOXComms& comms = *window.Comms();
        CMOXCodeReview record;
        record.m_name = "Long names";
        record.m_authors.AddUInt32(kDemo);
        uint32_t id = 0;
        QCOMPARE(comms.CreateCodeReview("Demo", record, id), uint8_t(0));
        CAdvDynamicArray one(4);
        one.AddUInt32(1);
        QCOMPARE(comms.AddFileToCodeReview("Demo", id, 0, 11, repository.c_str(), name.c_str(), one), uint8_t(0));
        mainwintest::ModalAnswerer answers({}, true);
        window.GetActions().actionViewCodeReviews->m_pMenuAction->trigger();
        auto* list = qobject_cast<CMOXCodeReviewListWindow*>(
            window.ViewMOXCodeReviews(false, false, CZQString(), CZQString(), nullptr));
        QVERIFY(list);
        CMOXCodeReviewListPane* pane = list->GetPane();
        pane->SelectFilterAllReviews();
        pane->SetSelectedCodeReviewByID("Demo", id, true);
        QTRY_VERIFY(pane->m_buttonOpenReview->isEnabled());
        pane->GetListActions()->actionCROpenCodeReview->trigger();
        QCOMPARE(ReviewWindows(window).size(), 1);
        CMOXCodeReviewWindow& review = *ReviewWindows(window).first();
        QTRY_COMPARE(FileRows(review), 1);
        CMOXTreeView* files = review.m_treeviewFiles;
        const auto shown = [&] {
            const QList<int> sizes = review.m_splitterMain->sizes();
            return sizes.size() == 2 && (files->header()->length() <= files->viewport()->width() ||
                                         sizes[1] <= TabsLeast(review) + 2);
        };
        QTRY_VERIFY2(shown(), qPrintable(QString("%1 of columns in %2, the splitter at %3,%4")
                                             .arg(files->header()->length())
                                             .arg(files->viewport()->width())
                                             .arg(review.m_splitterMain->sizes().value(0))
                                             .arg(review.m_splitterMain->sizes().value(1))));
        QVERIFY2(answers.messages().isEmpty(), qPrintable(answers.messages().join("|")));
    }

    // A review opened beside a maximized window, so with the room for its
    // columns: the file list's part takes what the columns on screen show
    // (the stretched last one at its values, not its stretch) and the tabs
    // the rest; at the window's own first size and narrower, the tabs keep
    // the width the properties ask for.
    void theSplitFollowsTheColumnsOnScreen() {
        const std::vector<std::string> names = {"a.txt", "bee.cpp", "c.h"};
        std::vector<std::string> lines;
        for (const std::string& name : names) {
            lines.push_back("--line");
            lines.push_back("file Demo/" + name + " text 1 0 one");
        }
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, lines), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        window.resize(1600, 800);
        QVERIFY(AfterShow(window));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        CMOXComms& comms = *window.Comms();
        CMOXCodeReview record;
        record.m_name = "Several files";
        record.m_authors.AddUInt32(kDemo);
        uint32_t id = 0;
        QCOMPARE(comms.CreateCodeReview("Demo", record, id), uint8_t(0));
        CAdvDynamicArray one(4);
        one.AddUInt32(1);
        for (size_t i = 0; i < names.size(); ++i)
            QCOMPARE(
                comms.AddFileToCodeReview("Demo", id, 0, uint32_t(11 + i), "Demo", names[i].c_str(), one),
                uint8_t(0));
        mainwintest::ModalAnswerer answers({}, true);
        window.GetActions().actionViewCodeReviews->m_pMenuAction->trigger();
        auto* list = qobject_cast<CMOXCodeReviewListWindow*>(
            window.ViewMOXCodeReviews(false, false, CZQString(), CZQString(), nullptr));
        QVERIFY(list);
        const auto subWindowOf = [](QWidget* widget) -> QMdiSubWindow* {
            for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
                if (auto* sub = qobject_cast<QMdiSubWindow*>(up)) return sub;
            return nullptr;
        };
        QMdiSubWindow* listFrame = subWindowOf(list);
        QVERIFY(listFrame);
        listFrame->showMaximized();
        CMOXCodeReviewListPane* pane = list->GetPane();
        pane->SelectFilterAllReviews();
        pane->SetSelectedCodeReviewByID("Demo", id, true);
        QTRY_VERIFY(pane->m_buttonOpenReview->isEnabled());
        pane->GetListActions()->actionCROpenCodeReview->trigger();
        QCOMPARE(ReviewWindows(window).size(), 1);
        CMOXCodeReviewWindow& review = *ReviewWindows(window).first();
        QMdiSubWindow* frame = subWindowOf(&review);
        QVERIFY(frame);
        QVERIFY(frame->isMaximized());
        QTRY_COMPARE(FileRows(review), int(names.size()));
        CMOXTreeView* files = review.m_treeviewFiles;
        QHeaderView* header = files->header();

        // What the columns on screen show: each its section, the last one
        // (stretched over the rest) its widest file's value or its header.
        // A value's text is drawn inside the focus frame's margin on each
        // side, as the view's delegate draws it.
        const int textMargins = 2 * (files->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, files) + 1);
        const auto shownColumns = [&] {
            int last = -1;
            for (int visual = 0; visual < header->count(); ++visual)
                if (!header->isSectionHidden(header->logicalIndex(visual)))
                    last = header->logicalIndex(visual);
            const QFontMetrics metrics(files->font());
            const QModelIndex root = files->rootIndex();
            int columns = 0;
            for (int column = 0; column < header->count(); ++column) {
                if (header->isSectionHidden(column)) continue;
                int width = header->sectionSize(column);
                if (column == last) {
                    width = std::min(header->sectionSizeHint(column), kVRQtWidestDefaultColumn);
                    for (int row = 0; row < files->model()->rowCount(root); ++row) {
                        const QString value = files->model()->index(row, column, root).data().toString();
                        width = std::max(width, metrics.horizontalAdvance(value) + textMargins);
                    }
                }
                columns += width;
            }
            return columns + 2 * files->frameWidth() +
                   files->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        };
        const auto tabsNeed = [&] { return TabsLeast(review); };
        const auto state = [&](const QString& when) {
            const QList<int> sizes = review.m_splitterMain->sizes();
            return QString(
                       "%1: the splitter at %2,%3, the columns showing %4 (counted %5), the tabs "
                       "needing %6, the properties %7")
                .arg(when)
                .arg(sizes.value(0))
                .arg(sizes.value(1))
                .arg(shownColumns())
                .arg(review.FileListPartNeeded())
                .arg(tabsNeed())
                .arg(review.m_widgetProperties->sizeHint().width());
        };
        // Not wider than its columns, and the tabs the properties' width
        // where the window has it.
        const auto fair = [&] {
            const QList<int> sizes = review.m_splitterMain->sizes();
            if (sizes.size() != 2) return false;
            const int properties = review.m_widgetProperties->sizeHint().width();
            return sizes[0] <= shownColumns() &&
                   (sizes[0] + sizes[1] <= properties || sizes[1] >= properties);
        };
        // The split as it stays once the window's pending work is done.
        const auto settle = [&] {
            QList<int> before;
            QDeadlineTimer deadline(5000);
            for (int unchanged = 0; unchanged < 5 && !deadline.hasExpired();) {
                QCoreApplication::processEvents();
                const QList<int> sizes = review.m_splitterMain->sizes();
                unchanged = sizes == before ? unchanged + 1 : 0;
                before = sizes;
            }
        };

        QTRY_VERIFY2(fair(), qPrintable(state("opened")));
        settle();
        QVERIFY2(fair(), qPrintable(state("opened, settled")));
        // The split the window's room allows: the columns as they show
        // (counted here, not by the window), or what the tabs leave.
        const auto exact = [&] {
            const QList<int> sizes = review.m_splitterMain->sizes();
            const int total = sizes.value(0) + sizes.value(1);
            return std::abs(sizes.value(0) - std::min(shownColumns(), total - tabsNeed())) <= 1;
        };
        // The user boxes of the properties show their text whole ("<not
        // set>": no reviewer yet) at every width: the tabs' least width
        // holds them, counted here from the text, not from the boxes.
        const auto usersShown = [&] {
            for (const CVRQMultiFunctionComboBox* box :
                 {review.m_widgetProperties->m_comboAuthors, review.m_widgetProperties->m_comboReviewers}) {
                const int text = QFontMetrics(box->font()).horizontalAdvance(QStringLiteral("<not set>"));
                if (box->width() < text + box->style()->pixelMetric(QStyle::PM_ScrollBarExtent)) return false;
            }
            return true;
        };
        const auto boxes = [&](const QString& when) {
            return QString("%1: the authors box %2 wide, the reviewers box %3")
                .arg(when)
                .arg(review.m_widgetProperties->m_comboAuthors->width())
                .arg(review.m_widgetProperties->m_comboReviewers->width());
        };
        QVERIFY2(usersShown(), qPrintable(boxes("opened")));
        // With the room, the split is the columns' need exactly: a part
        // that came wider is narrowed to it, and the last column's widest
        // file is not cut.
        QVERIFY2(exact(), qPrintable(state("opened, settled")));
        frame->showNormal();
        const int first = frame->width();
        // Made narrower and wider again, the split follows the window: also
        // in steps too small to widen the columns' view past its columns,
        // where no column changes width and the window's own resize is all
        // there is to follow.
        for (const int width : {first, first - 200, first - 160, first - 120, first + 300}) {
            frame->resize(width, frame->height());
            const QString when = QString("%1 wide").arg(width);
            QTRY_VERIFY2(fair(), qPrintable(state(when)));
            settle();
            QVERIFY2(fair(), qPrintable(state(when + ", settled")));
            QVERIFY2(exact(), qPrintable(state(when + ", settled")));
            QVERIFY2(usersShown(), qPrintable(boxes(when)));
        }
        QVERIFY2(answers.messages().isEmpty(), qPrintable(answers.messages().join("|")));
    }

    void openMarkAndDeleteFromTheList() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/a.txt text 1 0 one", "--line",
                                                   "file Demo/b.txt text 1 0 bee", "--line",
                                                   "file Demo/b.txt text 2 0 bee\\ntwo"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        QVERIFY(AfterShow(window));
        QVERIFY(window.IsLoggedIn());
        // On the screen, so that its windows have their sizes.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        CMOXComms& comms = *window.Comms();
        CMOXCodeReview record;
        record.m_name = "Demo review";
        record.m_authors.AddUInt32(kDemo);
        uint32_t id = 0;
        QCOMPARE(comms.CreateCodeReview("Demo", record, id), uint8_t(0));
        CAdvDynamicArray one(4);
        one.AddUInt32(1);
        CAdvDynamicArray two(4);
        two.AddUInt32(2);
        QCOMPARE(comms.AddFileToCodeReview("Demo", id, 0, 11, "Demo", "a.txt", one), uint8_t(0));
        QCOMPARE(comms.AddFileToCodeReview("Demo", id, 0, 12, "Demo", "b.txt", two), uint8_t(0));
        CAdvDynamicArray reviewers(4);
        reviewers.AddUInt32(kDemo);
        QCOMPARE(comms.StartCodeReview("Demo", id, CVRDateTime(), reviewers, CZQString()), uint8_t(0));

        mainwintest::ModalAnswerer answers({}, true);
        window.GetActions().actionViewCodeReviews->m_pMenuAction->trigger();
        auto* list = qobject_cast<CMOXCodeReviewListWindow*>(
            window.ViewMOXCodeReviews(false, false, CZQString(), CZQString(), nullptr));
        QVERIFY(list);
        CMOXCodeReviewListPane* pane = list->GetPane();
        pane->SelectFilterAllReviews();
        pane->SetSelectedCodeReviewByID("Demo", id, true);
        QTRY_VERIFY(pane->m_buttonOpenReview->isEnabled());
        pane->GetListActions()->actionCROpenCodeReview->trigger();
        QCOMPARE(ReviewWindows(window).size(), 1);
        // Open again: the same window comes forward.
        pane->GetListActions()->actionCROpenCodeReview->trigger();
        QCOMPARE(ReviewWindows(window).size(), 1);
        QVERIFY2(answers.messages().isEmpty(), qPrintable(answers.messages().join("|")));

        CMOXCodeReviewWindow& review = *ReviewWindows(window).first();
        QCOMPARE(review.windowTitle(), QStringLiteral("Code Review - Demo review"));
        QCOMPARE(review.m_widgetProperties->m_editName->text(), QStringLiteral("Demo review"));
        QCOMPARE(FileRows(review), 2);
        // A reviewer of a review awaiting review sees the Completed column first.
        QVERIFY(review.IsFilesColumnVisible(kCodeReviewColCompleted));
        QCOMPARE(review.m_treeviewFiles->header()->visualIndex(kCodeReviewColCompleted), 0);
        QVERIFY(!review.IsFilesColumnVisible(kCodeReviewColAuthors));

        // No layout saved, the store's default is the least: no file column
        // cuts its header or values, and the file list's part of the window
        // is widened toward them.
        {
            CMOXTreeView* files = review.m_treeviewFiles;
            const QAbstractItemView& values = *files;
            const auto cut = [&] {
                QStringList names;
                for (int column = 0; column < files->header()->count(); ++column)
                    if (!files->isColumnHidden(column) &&
                        files->columnWidth(column) < std::max(files->header()->sectionSizeHint(column),
                                                              values.sizeHintForColumn(column)))
                        names << files->model()->headerData(column, Qt::Horizontal).toString();
                return names;
            };
            QTRY_COMPARE(cut(), QStringList());
            // The file list's part shows every column once the rows came, or
            // all the tabs leave it (the default layout's part is under a
            // third).
            const auto shown = [&] {
                const QList<int> sizes = review.m_splitterMain->sizes();
                return sizes.size() == 2 && (files->header()->length() <= files->viewport()->width() ||
                                             sizes[1] <= TabsLeast(review) + 2);
            };
            QTRY_VERIFY2(shown(), qPrintable(QString("%1 of columns in %2, the splitter at %3,%4")
                                                 .arg(files->header()->length())
                                                 .arg(files->viewport()->width())
                                                 .arg(review.m_splitterMain->sizes().value(0))
                                                 .arg(review.m_splitterMain->sizes().value(1))));
        }

        // History lists the review's events.
        review.m_tabwidgetContent->setCurrentIndex(1);
        QAbstractItemModel* history = review.m_treeviewHistory->model();
        QVERIFY(history);
        QVERIFY(history->rowCount(review.m_treeviewHistory->rootIndex()) > 0);
        review.m_tabwidgetContent->setCurrentIndex(0);

        // Properties: an edit enables Apply and Cancel; Apply stores it.
        QVERIFY(!review.m_buttonApplyProperties->isEnabled());
        QTest::keyClick(review.m_widgetProperties->m_editName, Qt::Key_End);
        QTest::keyClicks(review.m_widgetProperties->m_editName, " two");
        QVERIFY(review.m_buttonApplyProperties->isEnabled());
        QVERIFY(review.m_buttonCancelProperties->isEnabled());
        review.m_buttonApplyProperties->click();
        QVERIFY2(answers.messages().isEmpty(), qPrintable(answers.messages().join("|")));
        QVERIFY(!review.m_buttonApplyProperties->isEnabled());
        QCOMPARE(review.windowTitle(), QStringLiteral("Code Review - Demo review two"));
        {
            CMOXCodeReview* held = nullptr;
            CMOXCodeReviewFileList* heldFiles = nullptr;
            QCOMPARE(comms.GetCodeReview("Demo", id, held, heldFiles), uint8_t(0));
            std::unique_ptr<CMOXCodeReview> ownedReview(held);
            std::unique_ptr<CMOXCodeReviewFileList> ownedFiles(heldFiles);
            QCOMPARE(ToQString(held->m_name), QStringLiteral("Demo review two"));
        }

        // Open both in tabs: the last one is current, with its versions in the tip.
        review.m_treeviewFiles->selectAll();
        CMOXActions& actions = *review.GetFileActions();
        QVERIFY(actions.actionCRFilesOpenInTabs->isEnabled());
        QVERIFY(!actions.actionCRFilesGoToFile->isEnabled());
        actions.actionCRFilesOpenInTabs->trigger();
        QCOMPARE(review.m_tabwidgetContent->count(), 4);
        QCOMPARE(review.m_tabwidgetContent->currentIndex(), 3);
        QCOMPARE(review.m_tabwidgetContent->tabText(2), QStringLiteral("a.txt"));
        QCOMPARE(review.m_tabwidgetContent->tabToolTip(2), QStringLiteral("Demo/a.txt (version: 1)"));
        QCOMPARE(review.m_tabwidgetContent->tabToolTip(3), QStringLiteral("Demo/b.txt (version: 2)"));

        // Tear a.txt off: its own window, titled with the review and the file.
        CMOXCodeReviewFilePane* aPane = review.FilePaneAt(2);
        QVERIFY(aPane);
        QVERIFY(!review.PerformTearOff(review.m_pageHistory, QPoint(40, 40)));
        QVERIFY(review.PerformTearOff(aPane, QPoint(60, 70)));
        QCOMPARE(review.m_tabwidgetContent->count(), 3);
        // Found through the document, as the review window finds it.
        CMOXClientDoc& doc = window;
        auto* torn = qobject_cast<CMOXCodeReviewFileWindow*>(
            doc.FindOpenReviewFileWindow("Demo", id, aPane->GetCodeReviewFileID()));
        QVERIFY(torn);
        QCOMPARE(torn->GetPane(), aPane);
        QCOMPARE(torn->windowTitle(), QStringLiteral("Code Review File - Demo review two - a.txt"));
        // Opening a.txt again brings that window forward, no tab.
        QVERIFY(SelectFileRow(review, "a.txt"));
        actions.actionCRFilesOpenInTabs->trigger();
        QCOMPARE(review.m_tabwidgetContent->count(), 3);

        // Mark a.txt completed: one of two left, no question.
        QVERIFY(actions.actionCRFilesMarkAsComplete->isEnabled());
        QVERIFY(!actions.actionCRFilesUnmarkAsComplete->isEnabled());
        actions.actionCRFilesMarkAsComplete->trigger();
        QVERIFY2(answers.messages().isEmpty(), qPrintable(answers.messages().join("|")));
        QCOMPARE(HeldMarks(comms, id), (QMap<QString, bool>{{"a.txt", true}, {"b.txt", false}}));
        // Back on a.txt while b.txt is still to do: Mark as Not Completed.
        QVERIFY(SelectFileRow(review, "a.txt"));
        QVERIFY(!actions.actionCRFilesMarkAsComplete->isEnabled());
        QVERIFY(actions.actionCRFilesUnmarkAsComplete->isEnabled());
        actions.actionCRFilesUnmarkAsComplete->trigger();
        QCOMPARE(HeldMarks(comms, id), (QMap<QString, bool>{{"a.txt", false}, {"b.txt", false}}));
        QVERIFY(SelectFileRow(review, "a.txt"));
        actions.actionCRFilesMarkAsComplete->trigger();
        QVERIFY2(answers.messages().isEmpty(), qPrintable(answers.messages().join("|")));
        // b.txt, the last one: asked first (answered Yes); its tab closes.
        QVERIFY(SelectFileRow(review, "b.txt"));
        QCOMPARE(review.m_tabwidgetContent->currentIndex(), 2);
        actions.actionCRFilesMarkAsComplete->trigger();
        QCOMPARE(answers.messages(), QStringList{"Are you finished reviewing all files for this code review?"});
        QCOMPARE(HeldMarks(comms, id), (QMap<QString, bool>{{"a.txt", true}, {"b.txt", true}}));
        QCOMPARE(review.m_tabwidgetContent->count(), 2);

        // Delete b.txt (confirmed): gone on the server and from the list.
        QVERIFY(SelectFileRow(review, "b.txt"));
        QVERIFY(actions.actionCRFilesDelete->isEnabled());
        actions.actionCRFilesDelete->trigger();
        QCOMPARE(answers.messages().last(),
                 QStringLiteral("Are you sure you want to delete the selected code review files?\nThere is no undo "
                                "available."));
        QCOMPARE(HeldMarks(comms, id).keys(), QStringList{"a.txt"});
        QCOMPARE(FileRows(review), 1);
        torn->close();
    }

    // A detail link of a review file opens the window and the file's tab;
    // a link to a review that is gone warns and the window stays.
    void aDetailLinkOpensTheWindowAndTheFile() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/a.txt text 1 0 one"}), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        QVERIFY(AfterShow(window));
        CMOXCodeReview record;
        record.m_name = "Linked";
        record.m_authors.AddUInt32(kDemo);
        uint32_t id = 0;
        QCOMPARE(window.Comms()->CreateCodeReview("Demo", record, id), uint8_t(0));
        CAdvDynamicArray one(4);
        one.AddUInt32(1);
        QCOMPARE(window.Comms()->AddFileToCodeReview("Demo", id, 0, 11, "Demo", "a.txt", one), uint8_t(0));
        mainwintest::ModalAnswerer answers;
        const QString link = QStringLiteral("tmox://127.0.0.1:%1/codereview?mainline=Demo&recordID=%2&branchFileID=11"
                                            "&mode=detail")
                                 .arg(server.port())
                                 .arg(id);
        window.GotoHyperlinkAddress(CZQStringFromQString(link), false, false, true, false);
        QVERIFY2(answers.messages().isEmpty(), qPrintable(answers.messages().join("|")));
        QCOMPARE(ReviewWindows(window).size(), 1);
        CMOXCodeReviewWindow& review = *ReviewWindows(window).first();
        QCOMPARE(review.m_tabwidgetContent->count(), 3);
        QCOMPARE(review.m_tabwidgetContent->currentIndex(), 2);
        QCOMPARE(review.m_tabwidgetContent->tabText(2), QStringLiteral("a.txt"));

        // A file the review does not hold is said so; the window stays.
        const QString noSuchFile =
            QStringLiteral("tmox://127.0.0.1:%1/codereview?mainline=Demo&recordID=%2&branchFileID=999&mode=detail")
                .arg(server.port())
                .arg(id);
        window.GotoHyperlinkAddress(CZQStringFromQString(noSuchFile), false, false, true, false);
        const QString fileNotFound =
            QStringLiteral("Cannot find a code review on the Demo mainline branch with ID %1 and BranchFileID 999.")
                .arg(id);
        QCOMPARE(answers.messages(), QStringList{fileNotFound});
        QCOMPARE(ReviewWindows(window).size(), 1);
        QCOMPARE(review.m_tabwidgetContent->count(), 3);
        // The review's window shows (the file's tab or the warning): true.
        QVERIFY(window.OpenCodeReviewFile("Demo", id, 999, true));
        QCOMPARE(answers.messages(), (QStringList{fileNotFound, fileNotFound}));
        QVERIFY(window.OpenCodeReviewFile("Demo", id, 11, true));
        QCOMPARE(answers.messages().size(), 2);
        // Without a review or file id or a mainline nothing opens, nothing is
        // asked: false.
        QVERIFY(!window.OpenCodeReviewFile("Demo", id + 100, 0xFFFFFFFFu, true));
        QVERIFY(!window.OpenCodeReviewFile("Demo", 0xFFFFFFFFu, 11, true));
        QVERIFY(!window.OpenCodeReviewFile("", id + 100, 11, true));
        QCOMPARE(ReviewWindows(window).size(), 1);
        QCOMPARE(answers.messages(), (QStringList{fileNotFound, fileNotFound}));
        // The open windows are found by review and mainline (exactly).
        QCOMPARE(window.GetCodeReviewWindow("Demo", id), &review);
        QVERIFY(!window.GetCodeReviewWindow("demo", id));
        QVERIFY(!window.GetCodeReviewWindow("Demo", id + 100));

        QVERIFY(window.OpenCodeReview("Demo", id + 100, true));
        QCOMPARE(answers.messages(),
                 (QStringList{fileNotFound, fileNotFound,
                              QStringLiteral("Cannot find a code review on the Demo mainline branch with ID %1.")
                                  .arg(id + 100)}));
        QCOMPARE(ReviewWindows(window).size(), 2);
    }

    // Code review windows report to the main window's commands: activated,
    // one resets the commands of the source view before it, enables Add
    // Bookmark and puts its review's detail link in its own address field
    // and in the main window's, which ends with the later-registered
    // window's link while two are open; a closed window reports no more.
    void reviewWindowsDecideTheMainWindowsCommands() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/a.txt text 1 0 one"}), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        uint32_t ids[2] = {0, 0};
        for (uint32_t& id : ids) {
            CMOXCodeReview record;
            record.m_name = &id == &ids[0] ? "First" : "Second";
            record.m_authors.AddUInt32(kDemo);
            QCOMPARE(window.Comms()->CreateCodeReview("Demo", record, id), uint8_t(0));
        }
        mainwintest::ModalAnswerer answers;
        CMOXActions& actions = window.GetActions();
        QMdiArea* area = window.GetMDIArea();
        QVERIFY(area);
        // The main window's own field, not one of a document window's toolbar.
        MOXQMacAddressLineEdit* mainField = nullptr;
        for (auto* edit : window.findChildren<MOXQMacAddressLineEdit*>()) {
            bool inDocumentWindow = false;
            for (QWidget* up = edit->parentWidget(); up && up != &window; up = up->parentWidget())
                inDocumentWindow = inDocumentWindow || qobject_cast<CVRMDIWindow*>(up);
            if (!inDocumentWindow) mainField = edit;
        }
        QVERIFY(mainField);
        const auto linkOf = [&](uint32_t id) {
            return QStringLiteral("tmox://127.0.0.1:%1/codereview?mainline=Demo&recordID=%2&mode=detail")
                .arg(server.port())
                .arg(id);
        };
        const auto subOf = [&](QWidget* widget) -> QMdiSubWindow* {
            for (QMdiSubWindow* sub : area->subWindowList())
                if (sub->widget() == widget) return sub;
            return nullptr;
        };

        window.activateWindow();
        QVERIFY(mainwintest::SelectFile(*view, QStringLiteral("a.txt")));
        QTRY_VERIFY_WITH_TIMEOUT(actions.actionGet->isEnabled(), 5000);
        CMOXCodeReviewWindow* first = window.OpenCodeReviewWindow("Demo", ids[0], false);
        QVERIFY(first);
        area->setActiveSubWindow(subOf(view));
        QTRY_VERIFY(actions.actionGet->isEnabled());
        area->setActiveSubWindow(subOf(first));
        QTRY_VERIFY(!actions.actionGet->isEnabled());
        QVERIFY(actions.actionAddBookmark->isEnabled());
        QTRY_COMPARE(mainField->text(), linkOf(ids[0]));

        CMOXCodeReviewWindow* second = window.OpenCodeReviewWindow("Demo", ids[1], false);
        QVERIFY(second && second != first);
        area->setActiveSubWindow(subOf(second));
        QTRY_COMPARE(mainField->text(), linkOf(ids[1]));
        // Each window's own field shows its own review.
        for (CMOXCodeReviewWindow* review : {first, second})
            for (auto* own : review->findChildren<MOXQMacAddressLineEdit*>())
                QCOMPARE(own->text(), linkOf(review == first ? ids[0] : ids[1]));
        // Both registered: the first window active still ends with the second's link.
        area->setActiveSubWindow(subOf(view));
        QTRY_VERIFY(actions.actionGet->isEnabled());
        area->setActiveSubWindow(subOf(first));
        QTRY_VERIFY(actions.actionAddBookmark->isEnabled());
        QCOMPARE(mainField->text(), linkOf(ids[1]));

        // The second closed: the first alone decides again.
        second->close();
        QTRY_COMPARE(ReviewWindows(window).size(), 1);
        area->setActiveSubWindow(subOf(view));
        QTRY_VERIFY(actions.actionGet->isEnabled());
        area->setActiveSubWindow(subOf(first));
        QTRY_COMPARE(mainField->text(), linkOf(ids[0]));
        QVERIFY2(answers.messages().isEmpty(), qPrintable(answers.messages().join("|")));
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowCodeReviewWindowTest)
#include "CMOXDocWindowCodeReviewWindow_test.moc"
