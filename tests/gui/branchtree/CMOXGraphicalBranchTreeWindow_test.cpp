// The graphical branch tree window from where the user starts: the main
// window's Graphical Branch Tree over a seeded mainline through the
// devserver, the filter's check marks redrawing the diagram, Save As
// writing a PNG (and its failure told), printing, the selection rules and
// the saved layout.
#include <QAction>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <unistd.h>

#include "BranchTreeFixture.h"
#include "gui/branchdiff/CMOXBranchDiffDlg.h"
#include "gui/branchtree/CMOXGraphicalBranchTreeModel.h"
#include "gui/branchtree/CMOXGraphicalBranchTreeWindow.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/graphics/CVRQGraphicsView.h"
#include "gui/framework/graphics/CVRQGraphicsBanners.h"
#include "gui/framework/widgets/CVRQTabWidget.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/operations/MOXPropertiesBranchDlg.h"
#include "support/qt/MainWindowTest.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

// Mainline Demo with Dev, Rel and walkbranch2 below it and Feat below Dev;
// the main window logged in with a source view on the branch.
class Session {
public:
    // Declare the session before the main window: the server entry is then saved before the window
    // logs in, and the server outlives the window when the test ends. If the server didn't start,
    // no entry is saved and Open returns null.
    Session() {
        m_started = mainwintest::StartServer(
            m_server,
            {"--line", "repo Demo/src",           "--line", "file Demo/src/a.txt text 1 1000 one\\n",
             "--line", "branch Dev Demo",         "--line", "childbranch Feat Dev",
             "--line", "branch Rel Demo",         "--line", "listbranch Dev",
             "--line", "listbranch Feat",         "--line", "listbranch Rel",
             "--line", "branch walkbranch2 Demo", "--line", "listbranch walkbranch2"});
        if (m_started)
            mainwintest::SaveServer(m_server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
    }

    // Returns null at the first step that fails, so callers check the view with session.error() as
    // the message.
    CMOXSourceView* Open(CMOXDocWindow& window, const char* branch) {
        if (!m_started) return nullptr;
        {
            // The answerer lives only in this block, so it deals with the login's dialogs and is
            // gone before a test installs its own.
            mainwintest::ModalAnswerer login;
            if (!window.InitAfterShow() || !window.IsLoggedIn()) return nullptr;
        }
        // The default has to be set before ViewMOXSource, so that the new view can start on the
        // wanted branch.
        window.GetSourceViewDefaults().defaultBranch = CZQStringFromQString(QStringLiteral("Demo/") + branch);
        window.show();
        CMOXSourceView* view = window.ViewMOXSource(false, false);
        if (!view) return nullptr;
        const QString wanted = QString::fromUtf8(branch);
        // Polls for up to 20 seconds and repeats the selection each time the view is not yet on
        // the branch, so one early request that has no effect doesn't fail the test.
        if (!QTest::qWaitFor(
                [&] {
                    if (ToQString(view->GetCurrentBranchName()) == wanted) return true;
                    view->SetDefaultBranchSelection(CZQString("Demo"), CZQString(branch));
                    return false;
                },
                20000))
            return nullptr;
        return view;
    }

    std::string error() const { return m_server.error(); }

private:
    tmoxtest::DevServer m_server;
    bool m_started = false;
};

// Keeps the order of the main window's list. The tests use first() when one window is open and
// last() for the one opened most recently.
QList<CMOXGraphicalBranchTreeWindow*> TreeWindows(CMOXDocWindow& window) {
    QList<CMOXGraphicalBranchTreeWindow*> out;
    for (QWidget* open : window.GetWindowList())
        if (auto* tree = qobject_cast<CMOXGraphicalBranchTreeWindow*>(open)) out << tree;
    return out;
}

// The branch names drawn, sorted and joined by ",".
QString Drawn(CMOXGraphicalBranchTreeControl* control) {
    // Sorting makes the result independent of the order of items in the scene. A view without a
    // scene gives an empty string.
    QStringList names;
    if (QGraphicsScene* scene = control->GetMainView()->scene())
        for (QGraphicsItem* item : scene->items())
            if (auto* node = dynamic_cast<CMOXGraphicalBranchTreeNode*>(item))
                names << ToQString(node->GetBranch()->m_name);
    names.sort();
    return names.join(",");
}

// A redraw builds a new diagram, so fetch the box again after one instead of keeping the pointer.
// The result is null when the branch isn't drawn.
CMOXGraphicalBranchTreeNode* Box(CMOXGraphicalBranchTreeControl* control, const QString& name) {
    for (QGraphicsItem* item : control->GetMainView()->scene()->items())
        if (auto* node = dynamic_cast<CMOXGraphicalBranchTreeNode*>(item))
            if (ToQString(node->GetBranch()->m_name) == name) return node;
    return nullptr;
}

// The filter tree's row of the branch (a proxy index).
QModelIndex FilterRow(CMOXGraphicalBranchTreeControl* control, const QString& name) {
    // Searches depth first and returns the first row of that name, or an invalid index. Look the
    // row up just before using it, because changes to the model can make an index stale. The
    // lambda is a std::function because it calls itself.
    QAbstractItemModel* model = control->GetFilterView()->model();
    std::function<QModelIndex(const QModelIndex&)> find = [&](const QModelIndex& parent) -> QModelIndex {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex at = model->index(row, 0, parent);
            if (at.data().toString() == name) return at;
            const QModelIndex below = find(at);
            if (below.isValid()) return below;
        }
        return QModelIndex();
    };
    return find(QModelIndex());
}

// Answers a Save As file dialog with the path.
std::function<void(QDialog*)> SaveTo(const QString& path, QString* title = nullptr) {
    // The path is copied into the function, but the title is written through the caller's pointer,
    // so that string must outlive the answerer. Dialogs other than a file dialog are left alone.
    return [path, title](QDialog* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        if (!files) return;
        if (title) *title = files->windowTitle();
        tmoxqtest::SelectFileIn(*files, path);
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(files, "accept");
    };
}

// Answers a Save As file dialog with the path of a file already there
// (written into its name field too, which keeps its text once the dialog's
// activation gave it the focus), and its question whether to replace that
// file with Yes; asked gets the questions' texts.
std::function<void(QDialog*)> SaveOver(const QString& path, QStringList* asked) {
    return [path, asked](QDialog* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        if (!files) return;
        tmoxqtest::SelectFileIn(*files, path);
        // The question whether to replace the file runs modally inside accept(), so its answerer
        // has to exist before that call; afterwards would be too late.
        mainwintest::ModalAnswerer replace({}, true);
        QMetaObject::invokeMethod(files, "accept");
        *asked = replace.messages();
    };
}

// Records "size" for each resize and "place" for each move of the watched
// widget.
class EventRecorder : public QObject {
public:
    // Keeps a reference, so the list must outlive the recorder.
    explicit EventRecorder(QStringList& seen) : m_seen(seen) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        (void)watched;
        if (event->type() == QEvent::Resize) m_seen << "size";
        if (event->type() == QEvent::Move) m_seen << "place";
        // Returning false lets the event go on to the widget; the recorder only listens.
        return false;
    }

private:
    QStringList& m_seen;
};

}  // namespace

// Tests that need real branches open a Session and a main window; those for saved layouts and
// printing build the window or control directly and need no server. Modal dialogs block the click
// or trigger that opens them, so an answerer or driver is set up first.
class CMOXGraphicalBranchTreeWindowTest : public QObject {
    Q_OBJECT

private slots:
    void fromTheCommandThroughTheServer() {
        Session session;
        CMOXDocWindow window;
        CMOXSourceView* view = session.Open(window, "Feat");
        QVERIFY2(view, session.error().c_str());
        QVERIFY(window.GetActions().actionGraphicalBranchTree->m_pMenuAction->isEnabled());
        // Goes through the menu's action rather than the slot, so the wiring of the command is
        // tested as well.
        window.GetActions().actionGraphicalBranchTree->m_pMenuAction->trigger();
        QCOMPARE(TreeWindows(window).size(), 1);
        CMOXGraphicalBranchTreeWindow* tree = TreeWindows(window).first();
        QCOMPARE(tree->windowTitle(), QStringLiteral("Graphical Branch Tree"));
        CMOXGraphicalBranchTreeControl* control = tree->m_pGraphicalBranchTreeControl;
        QCOMPARE(ToQString(control->GetMainlineName()), QStringLiteral("Demo"));
        // The path from the mainline to the source view's branch.
        QCOMPARE(Drawn(control), QStringLiteral("Demo,Dev,Feat"));
        // Both boxes exist by the check above. A larger y is lower on the screen, so the child has
        // to sit below its parent.
        QVERIFY(Box(control, "Feat")->pos().y() > Box(control, "Dev")->pos().y());
        // Checking Rel draws it; clearing Dev takes Feat with it.
        QAbstractItemModel* filter = control->GetFilterView()->model();
        // Setting the check state through the proxy takes the same way as a click in the tree, and
        // the diagram must have followed by the time the call returns.
        QVERIFY(filter->setData(FilterRow(control, "Rel"), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(Drawn(control), QStringLiteral("Demo,Dev,Feat,Rel"));
        QVERIFY(filter->setData(FilterRow(control, "Dev"), Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(Drawn(control), QStringLiteral("Demo,Rel"));
        // Feat has to lose its mark in the filter too, not just its box, or checking Dev again
        // would bring it back.
        QCOMPARE(FilterRow(control, "Feat").data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));

        // Save As writes the diagram as a PNG of the scene's size.
        QTemporaryDir dir;
        const QString png = dir.filePath("tree.png");
        QString title;
        {
            mainwintest::ModalAnswerer answer(SaveTo(png, &title));
            QTest::mouseClick(tree->m_buttonSaveAs, Qt::LeftButton);
            // No message means that the save was reported as a success; the file itself is checked
            // below.
            QVERIFY(answer.messages().isEmpty());
        }
        QCOMPARE(title, QStringLiteral("Save graphical branch tree"));
        QImage image(png);
        QVERIFY(!image.isNull());
        const QRectF rect = control->GetMainView()->scene()->sceneRect();
        // One scene unit becomes one pixel, with fractions cut off.
        QCOMPARE(image.size(), QSize(int(rect.width()), int(rect.height())));
        // A pixel near the corner shows that the background is painted white and not left
        // unfilled.
        QCOMPARE(QColor(image.pixel(1, 1)), QColor(Qt::white));
        // A name without an image suffix fails with the message, and no file.
        const QString bad = dir.filePath("tree.nothing");
        {
            mainwintest::ModalAnswerer answer(SaveTo(bad));
            QTest::mouseClick(tree->m_buttonSaveAs, Qt::LeftButton);
            // Every failed save gives this same text, even when, as here, the cause is the missing
            // image format and not the size.
            QCOMPARE(answer.messages(),
                     QStringList{"Error: Failed to save the image. Select a smaller number of branches to reduce the "
                                 "image size and try again."});
        }
        QVERIFY(!QFile::exists(bad));

        // Print opens the print preview.
        {
            int previews = 0;
            mainwintest::ModalAnswerer answer([&](QDialog* dialog) {
                if (qobject_cast<QPrintPreviewDialog*>(dialog)) ++previews;
                // Each dialog is rejected so that the click returns; without this the test would
                // hang in the preview.
                dialog->reject();
            });
            QTest::mouseClick(tree->m_buttonPrint, Qt::LeftButton);
            QCOMPARE(previews, 1);
        }
        // A refresh keeps the marks and draws the same.
        tree->RefreshView();
        QCOMPARE(Drawn(control), QStringLiteral("Demo,Rel"));
        // A second request, from the source view again, opens a second window.
        auto* area = window.findChild<QMdiArea*>();
        QVERIFY(area);
        // The command takes its starting branch from the active window, and the tree window has
        // been in front since it opened.
        area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(view->GetGeometryWidget()));
        window.GetActions().actionGraphicalBranchTree->m_pMenuAction->trigger();
        QCOMPARE(TreeWindows(window).size(), 2);
        // The new window starts from the source view's branch with marks of its own, although the
        // first one now shows only Demo and Rel.
        QCOMPARE(Drawn(TreeWindows(window).last()->m_pGraphicalBranchTreeControl), QStringLiteral("Demo,Dev,Feat"));
    }

    // A name as wide as "walkbranch2" shows whole in its box and in the
    // navigator's picture of it, on this computer too, where the boxes'
    // font (Arial) is not installed: the box has the room (it grows to 160
    // pixels for its name) and the stand-in font is as narrow.
    void aShortNameShowsWholeInItsBox() {
        Session session;
        CMOXDocWindow window;
        // The view is on Dev, so walkbranch2 is not on the path drawn at first and has to be
        // checked below.
        QVERIFY2(session.Open(window, "Dev"), session.error().c_str());
        window.GetActions().actionGraphicalBranchTree->m_pMenuAction->trigger();
        QCOMPARE(TreeWindows(window).size(), 1);
        CMOXGraphicalBranchTreeControl* control = TreeWindows(window).first()->m_pGraphicalBranchTreeControl;
        QVERIFY(control->GetFilterView()->model()->setData(FilterRow(control, "walkbranch2"), Qt::Checked,
                                                           Qt::CheckStateRole));
        CMOXGraphicalBranchTreeNode* box = Box(control, "walkbranch2");
        QVERIFY(box);
        QCOMPARE(box->GetText(), QStringLiteral("walkbranch2"));
        QVERIFY(box->GetWidth() <= 160);
        // 40 pixels of the box are padding, so at the greatest width of 160 the name may take 120.
        QVERIFY(QFontMetrics(box->GetFont()).horizontalAdvance(box->GetText()) + 40 <= box->GetWidth());
    }

    // Save As over a file already there replaces it whole or not at all: a
    // failed encoding, a full disk or a file the user may not write leaves
    // the old image as it was, with no temporary file beside it.
    void saveAsKeepsTheOldFileWhenItFails() {
        enum Obstacle { kNone, kFullDisk, kReadOnlyFile };
        const struct {
            const char* name;
            const char* file;
            Obstacle obstacle;
            bool saved;
        } rows[] = {
            {"replaced", "tree.png", kNone, true},
            {"no image format of that name", "tree.nothing", kNone, false},
            {"disk full while writing", "tree.png", kFullDisk, false},
            {"read-only file", "tree.png", kReadOnlyFile, false},
        };
        Session session;
        CMOXDocWindow window;
        QVERIFY2(session.Open(window, "Feat"), session.error().c_str());
        window.GetActions().actionGraphicalBranchTree->m_pMenuAction->trigger();
        QCOMPARE(TreeWindows(window).size(), 1);
        CMOXGraphicalBranchTreeWindow* tree = TreeWindows(window).first();
        // These bytes are no image, so a file that loads as one afterwards must be the new
        // picture.
        const QByteArray old("the user's earlier picture");
        const QStringList failed{"Error: Failed to save the image. Select a smaller number of branches to reduce the "
                                 "image size and try again."};
        for (const auto& row : rows) {
            // The superuser may write the file whatever its permissions, so the row could not fail
            // as expected.
            if (row.obstacle == kReadOnlyFile && ::geteuid() == 0) continue;  // root writes anywhere
            QTemporaryDir dir;
            const QString path = dir.filePath(QString::fromUtf8(row.file));
            {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
            }
            // The group may read the file in all the rows, so that the check on a successful save
            // can tell whether this right was carried over.
            QVERIFY(QFile::setPermissions(path, row.obstacle == kReadOnlyFile
                                                    ? QFile::ReadOwner | QFile::ReadGroup
                                                    : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
            QStringList asked, messages;
            {
                // The limit of 64 bytes applies after the old file, 26 bytes long, was written,
                // and it is lifted at the end of the block before the results are read. A PNG of
                // the diagram doesn't fit in it, which stands in for a full disk.
                std::unique_ptr<tmoxtest::FileSizeLimit> full(row.obstacle == kFullDisk ? new tmoxtest::FileSizeLimit(64)
                                                                                         : nullptr);
                mainwintest::ModalAnswerer answer(SaveOver(path, &asked));
                QTest::mouseClick(tree->m_buttonSaveAs, Qt::LeftButton);
                messages = answer.messages();
            }
            // The question must come once in every row. This shows that the failing rows got as
            // far as writing and were not stopped in the dialog.
            QVERIFY2(asked.size() == 1 && asked.front().contains(QString::fromUtf8(row.file)), qPrintable(asked.join('|')));
            QCOMPARE(messages, row.saved ? QStringList() : failed);
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray now = file.readAll();
            if (row.saved) {
                QVERIFY2(!QImage::fromData(now).isNull(), row.name);
                // A replaced file keeps its old rights: the owner may write, the group may read,
                // and the group gains no right to write. A new file put in its place with default
                // rights could lose the second.
                QCOMPARE(file.permissions() & (QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup),
                         QFile::WriteOwner | QFile::ReadGroup);
            } else {
                QVERIFY2(now == old, row.name);
            }
            // Hidden files are listed too, so a temporary file left under a dotted name would show
            // up here.
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QString::fromUtf8(row.file)});
        }
    }

    void layoutRememberedAcrossWindows() {
        Session session;
        CMOXDocWindow window;
        CMOXSourceView* view = session.Open(window, "Dev");
        QVERIFY2(view, session.error().c_str());
        auto* area = window.findChild<QMdiArea*>();
        QVERIFY(area);
        window.slotactionGraphicalBranchTree();
        QCOMPARE(TreeWindows(window).size(), 1);
        CMOXGraphicalBranchTreeWindow* first = TreeWindows(window).first();
        QSplitter* upper = first->m_pGraphicalBranchTreeControl->GetUpperSplitter();
        const QList<int> initial = upper->sizes();
        const int total = initial.at(0) + initial.at(1);
        // The second pane is set to 230 below, so the splitter needs clearly more than that for
        // the first pane to keep some room.
        QVERIFY(total > 300);
        const QList<int> wanted{total - 230, 230};
        upper->setSizes(wanted);
        // The splitter may adjust the wanted sizes, for example to a pane's minimum, so the sizes
        // it really took are the ones to find again later.
        const QList<int> set = upper->sizes();
        // Without a real change the last comparison would pass even if nothing were remembered.
        QVERIFY(set != initial);
        first->close();
        // The window may leave the list only after close() has returned, so wait for that before
        // asking for a new one; otherwise the count below could be 2.
        QVERIFY(QTest::qWaitFor([&] { return TreeWindows(window).isEmpty(); }, 5000));
        area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(view->GetGeometryWidget()));
        window.slotactionGraphicalBranchTree();
        QCOMPARE(TreeWindows(window).size(), 1);
        QCOMPARE(TreeWindows(window).first()->m_pGraphicalBranchTreeControl->GetUpperSplitter()->sizes(), set);
    }

    void nothingWhenNotLoggedIn() {
        // The window is built but not logged in, so the command must return without opening
        // anything.
        CMOXDocWindow window;
        window.slotactionGraphicalBranchTree();
        QVERIFY(TreeWindows(window).isEmpty());
    }

    // One story from start to end: each block relies on the boxes left selected by the one before
    // it, so the order of the blocks matters.
    void selectionRules() {
        Session session;
        CMOXDocWindow window;
        QVERIFY2(session.Open(window, "Feat"), session.error().c_str());
        window.slotactionGraphicalBranchTree();
        QCOMPARE(TreeWindows(window).size(), 1);
        CMOXGraphicalBranchTreeControl* control = TreeWindows(window).first()->m_pGraphicalBranchTreeControl;
        // The main window handles Branch Info (one box) and Branch
        // Differences (two boxes).
        Box(control, "Dev")->setSelected(true);
        QCOMPARE(control->GetDetails()->m_editBranch->text(), QStringLiteral("Dev"));
        QCOMPARE(control->GetDetails()->m_editType->text(), QStringLiteral("Baseline"));
        QCOMPARE(control->GetInfoBanner()->GetLabel()->text(), QStringLiteral("Dev"));
        QVERIFY(control->GetBranchInfoAction()->isEnabled());
        QVERIFY(!control->GetBranchDiffAction()->isEnabled());
        // setSelected adds to the selection and doesn't replace it, so Dev and Feat are now both
        // selected. With two boxes there is no single branch to describe, hence the empty details
        // and banner.
        Box(control, "Feat")->setSelected(true);
        QVERIFY(control->GetBranchDiffAction()->isEnabled());
        QVERIFY(!control->GetBranchInfoAction()->isEnabled());
        QCOMPARE(control->GetDetails()->m_editBranch->text(), QString());
        QCOMPARE(control->GetInfoBanner()->GetLabel()->text(), QString());
        CMOXBranchList selected;
        control->GetSelectedBranchList(selected);
        QCOMPARE(selected.GetCount(), 2u);
        // Branch Differences compares the two boxes: the selection dialog on
        // the first with the second preselected.
        const QString first = ToQString(selected.FetchMOXBranchAt(1)->m_name);
        // The names come from the selected list because its order decides which branch is first in
        // the dialog, and that need not be the order in which the boxes were selected.
        const QString second = ToQString(selected.FetchMOXBranchAt(2)->m_name);
        QString shown1, shown2;
        tmoxqtest::Driver compare({tmoxqtest::On<CMOXBranchDiffDlg>([&](CMOXBranchDiffDlg& d) {
            shown1 = d.m_editBranch1->text();
            // The second branch may be null; shown2 then stays empty and the comparison below
            // fails instead of crashing.
            if (d.GetBranch2()) shown2 = ToQString(d.GetBranch2()->m_name);
            d.reject();
        })});
        const QStringList told = compare.Run([&] { control->GetBranchDiffAction()->trigger(); });
        // Done() tells that the expected dialog really came up; without it, the two empty names
        // would be the only hint.
        QVERIFY2(compare.Done(), qPrintable(told.join(" / ")));
        QCOMPARE(shown1, first);
        QCOMPARE(shown2, second);
        // Going back to one box has to swap the two commands again, not just the way from one to
        // two.
        Box(control, "Feat")->setSelected(false);
        QVERIFY(control->GetBranchInfoAction()->isEnabled());
        QVERIFY(!control->GetBranchDiffAction()->isEnabled());
        // A drop onto another box compares the two, then deselects it.
        QSignalSpy diffs(control, &CMOXGraphicalBranchTreeControl::signalBranchDiff);
        tmoxqtest::Driver dropped({tmoxqtest::On<CMOXBranchDiffDlg>([](CMOXBranchDiffDlg& d) { d.reject(); })});
        // Dev is the selected box and Demo the one it is dropped on. The call blocks until the
        // driver rejects the dialog.
        dropped.Run([&] { control->slotDropEvent(Box(control, "Demo")); });
        QVERIFY(dropped.Done());
        QCOMPARE(diffs.count(), 1);
        QVERIFY(!Box(control, "Demo")->isSelected());
        QVERIFY(Box(control, "Dev")->isSelected());
        // The menu offers both, differences first.
        QCOMPARE(control->GetNodeMenu()->actions().size(), 2);
        QCOMPARE(control->GetNodeMenu()->actions().at(0)->text(), QStringLiteral("Branch Differences"));
        QCOMPARE(control->GetNodeMenu()->actions().at(1)->text(), QStringLiteral("Branch Info"));
        // The view allows two selected boxes, just as many as Branch Differences compares.
        QCOMPARE(control->GetMainView()->GetMaximumSelection(), 2);
    }

    // A redraw (a check mark changed, the window refreshed) leaves the details,
    // the banner and both commands as the last selection set them; the new
    // diagram has nothing selected, so a command still asks the main window,
    // which counts the selected boxes itself.
    void redrawKeepsTheShownBranch() {
        Session session;
        CMOXDocWindow window;
        QVERIFY2(session.Open(window, "Feat"), session.error().c_str());
        window.slotactionGraphicalBranchTree();
        QCOMPARE(TreeWindows(window).size(), 1);
        CMOXGraphicalBranchTreeWindow* tree = TreeWindows(window).first();
        CMOXGraphicalBranchTreeControl* control = tree->m_pGraphicalBranchTreeControl;
        Box(control, "Dev")->setSelected(true);
        // A QVERIFY that fails inside a lambda leaves only the lambda. The test has already failed
        // then, but the checks after redraw() still run.
        const std::function<void()> redraws[] = {
            [&] {
                QVERIFY(control->GetFilterView()->model()->setData(FilterRow(control, "Rel"), Qt::Checked,
                                                                   Qt::CheckStateRole));
            },
            [&] { tree->RefreshView(); }};
        for (const auto& redraw : redraws) {
            redraw();
            // The second redraw starts from what the first one left, so Rel must still be drawn
            // after the refresh.
            QCOMPARE(Drawn(control), QStringLiteral("Demo,Dev,Feat,Rel"));
            // Selection and details part here: the new boxes are unselected while the panel still
            // shows Dev. Code that needs the selected branch must ask the scene and not the panel.
            QVERIFY(control->GetMainView()->scene()->selectedItems().isEmpty());
            QCOMPARE(control->GetDetails()->m_editBranch->text(), QStringLiteral("Dev"));
            QCOMPARE(control->GetInfoBanner()->GetLabel()->text(), QStringLiteral("Dev"));
            QVERIFY(control->GetBranchInfoAction()->isEnabled());
            QVERIFY(!control->GetBranchDiffAction()->isEnabled());
        }
    }

    // Branch Info on the one selected box: the branch's properties, and for
    // the mainline's box the mainline's (with its Options tab).
    void branchInfoShowsTheSelectedBox() {
        Session session;
        CMOXDocWindow window;
        QVERIFY2(session.Open(window, "Feat"), session.error().c_str());
        window.slotactionGraphicalBranchTree();
        QCOMPARE(TreeWindows(window).size(), 1);
        CMOXGraphicalBranchTreeControl* control = TreeWindows(window).first()->m_pGraphicalBranchTreeControl;
        const struct {
            const char* box;
            bool options;
        } rows[] = {{"Dev", false}, {"Demo", true}};
        for (const auto& row : rows) {
            // Without this, Dev would still be selected in the second round and, with two boxes,
            // Branch Info would be disabled.
            control->GetMainView()->scene()->clearSelection();
            Box(control, row.box)->setSelected(true);
            QString shown;
            // Starts as the opposite of the expected value, so the check fails if the dialog never
            // fills it in.
            bool options = !row.options;
            mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
                if (auto* info = qobject_cast<CMOXPropertiesBranchDlg*>(dialog)) {
                    shown = info->m_peditBranch->text();
                    // indexOf gives -1 for a page that is not among the tabs, so the page object
                    // may exist without being shown.
                    options = info->m_ptab->indexOf(info->m_tabpageOptions) >= 0;
                }
            });
            control->GetBranchInfoAction()->trigger();
            QCOMPARE(answers.dialogsSeen(), 1);
            QCOMPARE(shown, QString::fromUtf8(row.box));
            QCOMPARE(options, row.options);
        }
    }

    // The text is a version, the window's size, its place and three lists of splitter sizes,
    // divided by "|". The lists end in a comma of their own. A wrong version or number of parts
    // must reject the text as a whole, not restore the parts that could be read.
    void savedLayout_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("restored");
        QTest::newRow("version 0, five segments") << "0|700,500|30,40|200,400,|300,100,|350,150,|" << true;
        QTest::newRow("four segments") << "0|700,500|30,40|200,400,|300,100,|" << false;
        QTest::newRow("six segments") << "0|700,500|30,40|200,400,|300,100,|350,150,|1,|" << false;
        QTest::newRow("version 1") << "1|700,500|30,40|200,400,|300,100,|350,150,|" << false;
    }
    void savedLayout() {
        QFETCH(QString, text);
        QFETCH(bool, restored);
        CMOXGraphicalBranchTreeWindow tree(nullptr, nullptr, 0xFFFFFFFFu, CZQString("Demo"));
        tree.resize(900, 700);
        // The qualified name calls the base class's show() directly, without virtual dispatch.
        tree.CVRMDIWindow::show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        CMOXGraphicalBranchTreeControl* control = tree.m_pGraphicalBranchTreeControl;
        // Read only once the window is on the screen, because the splitter's sizes are not final
        // before it has been laid out.
        const QList<int> upper = control->GetUpperSplitter()->sizes();
        CMOXDialogConfiguration_Parts layout(&tree);
        layout.RestoreConfigurationFromRegistryString(CZQStringFromQString(text));
        if (restored) {
            QCOMPARE(control->GetUpperSplitter()->sizes().size(), 2);
            // Exact sizes aren't compared, since a splitter scales the saved numbers to the room
            // it has.
            QVERIFY(control->GetUpperSplitter()->sizes() != upper);
            const QString built = ToQString(layout.BuildCurrentConfiguration());
            QVERIFY2(built.startsWith("0|"), qPrintable(built));
            // Six bars: one after the version, one each after size and place, and one after each
            // of the three lists. What is written therefore has the form that the restore accepts.
            QCOMPARE(built.count('|'), 6);
        } else {
            QCOMPARE(control->GetUpperSplitter()->sizes(), upper);
        }
    }

    // A saved layout gives the shown window its size, then its place.
    void savedLayoutSizeBeforePlace() {
        CMOXGraphicalBranchTreeWindow tree(nullptr, nullptr, 0xFFFFFFFFu, CZQString("Demo"));
        tree.CVRMDIWindow::show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        QStringList seen;
        EventRecorder recorder(seen);
        // Installed after the window is shown, so that the resize and move events of showing it
        // are not recorded.
        tree.installEventFilter(&recorder);
        CMOXDialogConfiguration_Parts layout(&tree);
        QVERIFY(layout.RestoreConfigurationFromRegistryString("0|907,628|30,40|50,60,|70,80,|90,110,|"));
        tree.removeEventFilter(&recorder);
        // Keeps the first of each word in order: "size, size, place" becomes "size, place".
        // Repeated events are thus allowed, but a move before the first resize is not.
        seen.removeDuplicates();
        QCOMPARE(seen, QStringList({"size", "place"}));
        QCOMPARE(tree.size(), QSize(907, 628));
        QCOMPARE(tree.pos(), QPoint(30, 40));
    }

    // The room is the page less 20 in width and 40 in height, 780 by 960 here. The smaller ratio
    // wins: 780 / 1560 = 0.5 for the wide scene and 960 / 3840 = 0.25 for the high one. A small
    // scene stays at 1.0 and is not enlarged.
    void printScale_data() {
        QTest::addColumn<QRect>("page");
        QTest::addColumn<QRectF>("scene");
        QTest::addColumn<double>("scale");
        QTest::newRow("smaller than the page") << QRect(10, 20, 800, 1000) << QRectF(0, 0, 300, 200) << 1.0;
        QTest::newRow("too wide") << QRect(10, 20, 800, 1000) << QRectF(0, 0, 1560, 200) << 0.5;
        QTest::newRow("too high") << QRect(10, 20, 800, 1000) << QRectF(0, 0, 300, 3840) << 0.25;
        QTest::newRow("exactly the room") << QRect(10, 20, 800, 1000) << QRectF(0, 0, 780, 960) << 1.0;
    }
    void printScale() {
        QFETCH(QRect, page);
        QFETCH(QRectF, scene);
        QFETCH(double, scale);
        QCOMPARE(CMOXGraphicalBranchTreeControl::PrintScale(page, scene), scale);
    }

    void printsTheDiagram() {
        // The control works without a window or a server; filling its filter controller is enough
        // to get a diagram.
        CMOXGraphicalBranchTreeControl control;
        CMOXBranchList* list = branchtreetest::Family();
        control.GetFilterController().PopulateOrUpdateModel(list);
        // Checking Feat with its ancestors marks 3, 1 and 0, so three boxes are drawn. Drawn()
        // sorts the names, which puts Main last.
        control.GetFilterController().SetBranchAndAncestorsChecked(3, true);
        QCOMPARE(Drawn(&control), QStringLiteral("Dev,Feat,Main"));
        Box(&control, "Dev")->setSelected(true);
        QTemporaryDir dir;
        QPrinter printer(QPrinter::ScreenResolution);
        // Writing a PDF needs no printer on the computer, and the file's size shows that something
        // was printed.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("tree.pdf"));
        control.slotPrintPreviewRequested(&printer);
        QVERIFY(QFileInfo(dir.filePath("tree.pdf")).size() > 0);
        QVERIFY(Box(&control, "Dev")->isSelected());  // selection given back
        // A null printer must be accepted; the test passes if the call simply returns.
        control.slotPrintPreviewRequested(nullptr);
    }
};
TMOX_QTEST_CLASS(CMOXGraphicalBranchTreeWindowTest)

#include "CMOXGraphicalBranchTreeWindow_test.moc"
