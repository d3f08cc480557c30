// The repository tree view: a repository opens after the cursor rests on it
// for 900 ms during a drag (moving on restarts the wait, leaving cancels
// it), the view scrolls within 16 pixels of an edge, and the stand-alone
// controller shows a branch's tree by name through the devserver.
#include <QDragMoveEvent>
#include <QMimeData>
#include <QStandardItemModel>
#include <QTimer>
#include <QtTest>

#include "gui/models/CMOXRepoTreeView.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/models/FileListSession.h"
#include "records/CMOXFileListObj.h"
#include "support/qt/QtTestMain.h"

namespace {

// Two top rows, each with one child.
void Fill(QStandardItemModel& model) {
    for (const char* name : {"lib", "src"}) {
        auto* row = new QStandardItem(QString::fromLatin1(name));
        row->appendRow(new QStandardItem(QStringLiteral("inner")));
        model.appendRow(row);
    }
}

// Drag events outside a running drag reach no widget: they are handed to
// the view's handlers directly.
struct DragProbe : CMOXRepoTreeView {
    DragProbe() : CMOXRepoTreeView(nullptr) {}
    void MoveTo(const QPoint& pos) {
        QMimeData data;
        QDragMoveEvent move(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        dragMoveEvent(&move);
    }
    void Leave() {
        QDragLeaveEvent leave;
        dragLeaveEvent(&leave);
    }
};

}  // namespace

class CMOXRepoTreeViewTest : public QObject {
    Q_OBJECT

private slots:
    void aRepositoryOpensUnderARestingDrag() {
        QStandardItemModel model;
        Fill(model);
        DragProbe view;
        view.setModel(&model);
        view.resize(300, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QModelIndex lib = model.index(0, 0), src = model.index(1, 0);
        view.MoveTo(view.visualRect(lib).center());
        QVERIFY(view.IsDragOpenTimerActive());
        QCOMPARE(view.GetHoverIndex(), lib);
        // Moving to another row restarts the wait there: once half of it has
        // passed, the move gives it all of it again. (The timer fires only
        // as the event loop turns, never between the look and the move.)
        QTimer* wait = nullptr;
        for (QTimer* timer : view.findChildren<QTimer*>())
            if (timer->interval() == CMOXRepoTreeView::kDragOpenMilliseconds) wait = timer;
        QVERIFY(wait);
        QTRY_VERIFY(wait->remainingTime() < CMOXRepoTreeView::kDragOpenMilliseconds / 2);
        const int left = wait->remainingTime();
        view.MoveTo(view.visualRect(src).center());
        QCOMPARE(view.GetHoverIndex(), src);
        QVERIFY(wait->isActive());
        QVERIFY2(wait->remainingTime() > left, qPrintable(QString::number(left)));
        QVERIFY(!view.isExpanded(lib));
        QVERIFY(!view.isExpanded(src));
        QTRY_VERIFY_WITH_TIMEOUT(view.isExpanded(src), 20000);
        QVERIFY(!view.isExpanded(lib));
        // Leaving the view cancels a wait.
        view.MoveTo(view.visualRect(lib).center());
        QVERIFY(view.IsDragOpenTimerActive());
        view.Leave();
        QVERIFY(!view.IsDragOpenTimerActive());
        QVERIFY(!view.GetHoverIndex().isValid());
        // Off the rows nothing waits.
        view.MoveTo(QPoint(150, 290));
        QVERIFY(!view.IsDragOpenTimerActive());
    }

    void autoScrollNearTheEdges() {
        CMOXRepoTreeView view(nullptr);
        view.resize(300, 300);
        const QSize area = view.viewport()->size();
        const struct {
            QPoint pos;
            bool scrolls;
        } cases[] = {
            {{100, 15}, true},
            {{15, 100}, true},
            {{100, area.height() - 15}, true},
            {{area.width() - 15, 100}, true},
            {{16, 16}, false},
            {{area.width() - 16, area.height() - 16}, false},
            {{100, 100}, false},
        };
        for (const auto& c : cases)
            QVERIFY2(view.IsInAutoScrollMargin(c.pos) == c.scrolls,
                     qPrintable(QString::number(c.pos.x()) + "," + QString::number(c.pos.y())));
    }

    void mainlineOfTheBranchLookup() {
        const struct {
            const char* branch;
            const char* path;
            const char* mainline;
        } cases[] = {
            {"Dev", "", "Dev"},
            {"Dev", "Main", "Main"},
            {"Dev", "/Main/src", "/Main/src"},
            {"Dev", "Main/src/lib", "Main"},
        };
        for (const auto& c : cases)
            QCOMPARE(ToQString(CMOXRepoTreeViewController::MainlineForRepoPath(c.branch, c.path)), QString(c.mainline));
    }

    void aDialogShowsABranchTree() {
        tmoxtest::FileListSession<> session;
        QVERIFY2(session.Start(), session.server.error().c_str());
        DragProbe view;
        CMOXRepoTreeViewController controller(&session.Manager(), &view);
        QCOMPARE(view.GetViewController(), static_cast<CMOXCommonBranchRepoFileViewController*>(&controller));
        QVERIFY(!controller.SetRepoTreeOnView("", "Main"));
        QVERIFY(controller.SetRepoTreeOnView("Main", "Main/src"));
        QVERIFY(view.SetSelectedRepo(CZQString("Main/src/lib")));
        QVERIFY(controller.HasRepoSelected());
        std::unique_ptr<CMOXFileListObj> selected(view.GetSelectedRepo());
        QVERIFY(selected);
        QCOMPARE(ToQString(selected->m_repositoryPath), QStringLiteral("Main/src/lib"));
        QVERIFY(view.GetRepoFromProjectPath("Main/src"));
        // A drop selects the row it was made on and names its repository.
        view.resize(300, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QModelIndex top = view.model()->index(0, 0);
        QVERIFY(top.isValid());
        view.MoveTo(view.visualRect(top).center());
        QCOMPARE(view.GetHoverIndex(), top);
        QStringList dropped;
        connect(&controller, &CMOXCommonBranchRepoFileViewController::signalDroppedDataOnRepo, this,
                [&](const QMimeData*, const CMOXFileListObj* target) {
                    dropped << (target ? ToQString(target->m_repositoryPath) : QStringLiteral("none"));
                });
        controller.slotDroppedDataOnRepo(nullptr);
        QVERIFY(!view.GetHoverIndex().isValid());
        QCOMPARE(dropped, QStringList{"Main"});
        // Without a controller the view answers nothing.
        CMOXRepoTreeView alone(nullptr);
        QVERIFY(!alone.SetSelectedRepo(CZQString("Main")));
        QVERIFY(!alone.GetSelectedRepo());
    }
};

TMOX_QTEST_CLASS(CMOXRepoTreeViewTest)
#include "CMOXRepoTreeView_test.moc"
