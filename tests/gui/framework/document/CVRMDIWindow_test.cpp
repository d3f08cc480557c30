// Document windows: the layout restored at show and saved at close, window
// types and help aliases, the sub-window of a docked window, and windows
// brought back into the screen's area.
#include <QtTest>

#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QSignalSpy>

#include "foundation/containers/CZQStringList.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CMOXDialogConfigurationManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CVRMDIWindow.h"
#include "gui/framework/document/MOXHostedLibrary.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/DialogsFile.h"

namespace {

// A window layout of size and position, as the windows' own classes write.
class SizeAndPosition : public CMOXDialogConfiguration {
public:
    using CMOXDialogConfiguration::CMOXDialogConfiguration;
    // Takes a text such as "1|420,300|40,60|": SplitVersion yields the 1 and the rest, which falls
    // into two segments counted from one, size then position. A text it cannot split is refused
    // with false; another version or segment count is accepted but changes nothing.
    bool RestoreConfigurationFromRegistryString(const CZQString& text) override {
        int version = 0;
        CZQString rest;
        if (!SplitVersion(text, version, rest)) return false;
        CZQStringList segments;
        SegmentRegistryString(rest, segments);
        if (version == 1 && segments.GetCount() == 2) {
            RestoreDialogPosition(*segments.GetStringAt(2));
            RestoreDialogSize(*segments.GetStringAt(1));
        }
        return true;
    }
    CZQString BuildCurrentConfiguration() override {
        // The leading 1 and the order of size before position must match what the restore above
        // expects, since the segments carry no names.
        CZQString text("1|");
        AppendDialogSize(text);
        AppendDialogPosition(text);
        return text;
    }
};

CMOXDialogConfiguration* MakeWindowLayout(CVRMDIWindow* window) { return new SizeAndPosition(window); }

// A window that keeps its size and a box, or (declaresBox false) declares
// nothing, as the window base; it registers nothing.
class BoxWindow : public CVRMDIWindow {
public:
    // The type comes as a plain number because some data rows pass values that are no window type,
    // such as 149 or one past the last.
    BoxWindow(CMOXClientDoc* doc, int type, bool declaresBox)
        : CVRMDIWindow(nullptr, doc, MOXDialogType(type)), m_declaresBox(declaresBox) {
        // The tests keep these windows on the stack, so a close must not delete them.
        setAttribute(Qt::WA_DeleteOnClose, false);
        setCentralWidget(box);
    }
    // Replaces whatever the base declared rather than adding to it, so the saved text holds
    // exactly the size and then the box.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override {
        CVRMDIWindow::DeclareLayoutParts(parts);
        if (m_declaresBox) parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Check(box)};
    }
    QCheckBox* box = new QCheckBox(this);

private:
    bool m_declaresBox;
};

// A window whose list reports the loss of its focus to a slot of its own.
class ListWindow : public CVRMDIWindow {
public:
    explicit ListWindow(CMOXClientDoc* doc) : CVRMDIWindow(nullptr, doc, kMOXDialogType_PreviewView) {
        setAttribute(Qt::WA_DeleteOnClose, false);
        list = new CMOXTreeView(this, true);
        setCentralWidget(list);
        // Qt drops this connection only in the QObject destructor of the window, later than
        // ~ListWindow, so a focus loss while the base classes are torn down could still find the
        // slot connected.
        connect(list, &CMOXTreeView::signalLostFocus, this, &ListWindow::Heard);
    }
    ~ListWindow() override { alive = false; }
    // The weights tell the two cases apart in a failure message: 1 for a call to a whole window,
    // 100 for one after the destructor has begun.
    void Heard() { heard += alive ? 1 : 100; }
    CMOXTreeView* list = nullptr;
    bool alive = true;
    // Static, because the test reads it once the window is deleted.
    static int heard;
};
int ListWindow::heard = 0;

}  // namespace

class DocumentWindowTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this before each function and each data row; the checks that no dialogs file
    // exists rely on none being left by an earlier one.
    void init() { ResetDialogsFile(); }

    void layoutsAreSavedAtCloseAndRestoredAtShow() {
        // The registration is made on the class, not on the document, so it outlasts both; the
        // last line takes it back for the tests that expect no maker.
        QVERIFY(CMOXDialogConfigurationManager::RegisterWindowMaker(kMOXDialogType_AnalyzeRiskWindow, &MakeWindowLayout));
        CMOXClientDoc doc;
        auto* window = new CVRMDIWindow(nullptr, &doc, kMOXDialogType_AnalyzeRiskWindow);
        window->show();
        window->setGeometry(40, 60, 420, 300);
        // Read before the close, as the window cannot be asked afterwards. A window frame can make
        // it differ from the 40, 60 given to setGeometry, so the expected text is built from it.
        const QPoint framePosition = window->pos();  // positions are the frame's
        QSignalSpy closed(window, &CVRMDIWindow::signalWasClosed);
        QVERIFY(window->close());  // deleted on close
        QCOMPARE(closed.count(), 1);
        QCOMPARE(ToQString(doc.GetDialogConfigurationManager().GetSavedConfiguration(kMOXDialogType_AnalyzeRiskWindow)),
                 QStringLiteral("1|420,300|%1,%2|").arg(framePosition.x()).arg(framePosition.y()));
        // Closing only posts the deletion; this wait delivers it, so the first window is gone
        // before the second one opens.
        QTest::qWait(0);
        CVRMDIWindow again(nullptr, &doc, kMOXDialogType_AnalyzeRiskWindow);
        again.setAttribute(Qt::WA_DeleteOnClose, false);
        again.show();
        QCOMPARE(again.size(), QSize(420, 300));
        QCOMPARE(again.pos(), framePosition);
        QVERIFY(CMOXDialogConfigurationManager::RegisterWindowMaker(kMOXDialogType_AnalyzeRiskWindow, nullptr));
    }

    void windowsWithoutALayoutClassSaveNothing() {
        CMOXClientDoc doc;
        CVRMDIWindow window(nullptr, &doc, kMOXDialogType_ShelfListWindow);
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.show();
        QVERIFY(!window.GetConfiguration());
        QSignalSpy closed(&window, &CVRMDIWindow::signalWasClosed);
        window.close();
        QCOMPARE(closed.count(), 1);
        QVERIFY(window.WasClosed());
        QVERIFY(!QFile::exists(DialogsFile()));
    }

    // The layout a window gets from its type's kind and what it declares,
    // with no maker registered for the type: every document window kind
    // keeps the parts its window declares; a window declaring none, a kind
    // of another sort and, hosted, any window but the annotation results
    // keep nothing.
    void declaredPartsNeedNoRegistration_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("declaresBox");
        QTest::addColumn<bool>("hosted");
        QTest::addColumn<bool>("keeps");
        // Walking the whole range gives every type of the window kind a row, so a type added later
        // is covered without a change here.
        for (int type = kMOXDialogTypeFirst; type <= kMOXDialogTypeLast; ++type)
            if (MOXDialogTypeLayoutKind(type) == MOXDialogLayoutKind::kWindow)
                QTest::newRow(MOXDialogTypeKey(type)) << type << true << false << true;
        QTest::newRow("declares nothing") << int(kMOXDialogType_CodeReviewWindow) << false << false << false;
        // The rows from here on all declare the box, so where nothing is kept it is the type's
        // kind or the hosting that decides.
        QTest::newRow("none") << 0 << true << false << false;
        QTest::newRow("dialog with a layout of its own") << int(kMOXDialogType_BranchProperties) << true << false << false;
        QTest::newRow("size-only dialog") << int(kMOXDialogType_FileHistoryDlg) << true << false << false;
        QTest::newRow("pane") << int(kMOXDialogType_FileHistoryPane) << true << false << false;
        QTest::newRow("not assigned") << 149 << true << false << false;
        QTest::newRow("past the last") << kMOXDialogTypeLast + 1 << true << false << false;
        QTest::newRow("hosted annotation results") << int(kMOXDialogType_AnnotateResults) << true << true << true;
        QTest::newRow("hosted other window") << int(kMOXDialogType_FindInFilesWindow) << true << true << false;
    }
    void declaredPartsNeedNoRegistration() {
        QFETCH(int, type);
        QFETCH(bool, declaresBox);
        QFETCH(bool, hosted);
        QFETCH(bool, keeps);
        // Sets the hosted flag for one row and clears it in the destructor, because a failed check
        // returns from the function early. Declared first, it is destroyed last, after the
        // document and the windows.
        struct Hosting {
            explicit Hosting(bool on) { MOXSetHostedLibrary(on); }
            ~Hosting() { MOXSetHostedLibrary(false); }
        } hosting(hosted);
        CMOXClientDoc doc;
        {
            BoxWindow window(&doc, type, declaresBox);
            // Shown at 430 x 310 and closed at 420 x 300 with the box ticked meanwhile, so a
            // layout taken at show instead of at close would fail the comparison.
            window.resize(430, 310);
            window.show();
            QCOMPARE(window.GetConfiguration() != nullptr, keeps);
            window.box->setChecked(true);
            window.resize(420, 300);
            window.close();
        }
        if (!keeps) {
            QVERIFY(!QFile::exists(DialogsFile()));
            return;
        }
        // Size and box follow in the order declared, the ticked box as 1.
        QCOMPARE(ToQString(doc.GetDialogConfigurationManager().GetSavedConfiguration(type)), QStringLiteral("0|420,300|1|"));
        BoxWindow again(&doc, type, declaresBox);
        // A size other than the saved one, so 420 x 300 can only come from the restore at show.
        again.resize(430, 310);
        again.show();
        QCOMPARE(again.size(), QSize(420, 300));
        QVERIFY(again.box->isChecked());
    }

    void typesAndHelpAliases_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        // The type the window answers after the change, which need not be the one asked for: 212
        // to 213 is taken over, while 212 to 205 and 207 to 208 leave the old type. The alias
        // belongs to this resulting type.
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("alias");
        QTest::newRow("review file to unaddressed comments") << 212 << 213 << 213 << "ViewUnaddressedComments";
        QTest::newRow("review file to code review") << 212 << 205 << 212 << "ReviewFile";
        QTest::newRow("from none") << 0 << 46 << 46 << "Annotate";
        QTest::newRow("to none") << 225 << 0 << 0 << "";
        QTest::newRow("other changes") << 207 << 208 << 207 << "UsersWindow";
    }
    void typesAndHelpAliases() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, result);
        QFETCH(QString, alias);
        CVRMDIWindow window(nullptr, nullptr, MOXDialogType(from));
        window.SetWindowType(MOXDialogType(to));
        QCOMPARE(int(window.GetDialogType()), result);
        CZQString text;
        window.GetF1HelpAlias(text);
        QCOMPARE(ToQString(text), alias);
    }

    void dockedWindowsUseTheirSubWindow() {
        QMdiArea area;
        auto* window = new CVRMDIWindow(nullptr, nullptr, kMOXDialogType_SourceView);
        QMdiSubWindow* sub = area.addSubWindow(window);
        window->setWindowTitle(QStringLiteral("Source"));
        QCOMPARE(sub->windowTitle(), QStringLiteral("Source"));
        QCOMPARE(window->GetGeometryWidget(), static_cast<QWidget*>(sub));
        QSignalSpy deleted(window, &CVRMDIWindow::signalQMainWindowDeleted);
        // Deleted by hand before the area goes; a destroyed child leaves its parent, so the area's
        // own destructor does not meet it again.
        delete window;
        QCOMPARE(deleted.count(), 1);
    }

    void windowsAreBroughtIntoTheArea_data() {
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QRect>("expected");
        // QRect::right() is left + width - 1. With an area 0 to 1919, the half-off window covers
        // 1820 to 2019 and must move to 1720, so that its last column is 1919.
        const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
        QTest::newRow("inside") << QRect(a.left() + 10, a.top() + 10, 200, 100) << QRect(a.left() + 10, a.top() + 10, 200, 100);
        QTest::newRow("half off to the right") << QRect(a.right() - 99, a.top() + 10, 200, 100)
                                               << QRect(a.right() - 199, a.top() + 10, 200, 100);
        QTest::newRow("at the right edge") << QRect(a.right() - 199, a.top() + 10, 200, 100)
                                           << QRect(a.right() - 199, a.top() + 10, 200, 100);
        QTest::newRow("larger than the area") << QRect(a.left() + 5, a.top() + 5, a.width() + 50, a.height() + 20) << a;
    }
    void windowsAreBroughtIntoTheArea() {
        QFETCH(QRect, geometry);
        QFETCH(QRect, expected);
        CMOXClientDoc doc;
        CVRMDIWindow window(nullptr, &doc, kMOXDialogType_SourceView);
        // The window is not shown, so geometry() returns just what was set or corrected, with no
        // window manager taking part.
        window.setGeometry(geometry);
        window.EnsureWindowVisible();
        QCOMPARE(window.geometry(), expected);
    }

    // A window destroyed while shown, its list holding the focus: the list,
    // losing the focus as the window hides, reaches none of the window's
    // slots once its own part is gone (a top-level source view at exit).
    void aWindowBeingDestroyedHearsNothingFromItsChildren() {
        CMOXClientDoc doc;
        auto* window = new ListWindow(&doc);
        window->show();
        QApplication::setActiveWindow(window);
        window->list->setFocus();
        // Activation may arrive later from the window system, so the focus is waited for; without
        // it the deletion would cause no focus loss and the test would prove nothing.
        QTRY_VERIFY(window->list->hasFocus());
        // Cleared only now, since focus changes during the setup may already have been counted.
        ListWindow::heard = 0;
        delete window;
        QCOMPARE(ListWindow::heard, 0);
    }
};
TMOX_QTEST_CLASS(DocumentWindowTest)

#include "CVRMDIWindow_test.moc"
