// Document windows: the layout restored at show and saved at close, window
// types and help aliases, the sub-window of a docked window, and windows
// brought back into the screen's area.
#include <QtTest>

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
#include "support/qt/QtTestMain.h"
#include "DialogsFile.h"

namespace {

// A window layout of size and position, as the windows' own classes write.
class SizeAndPosition : public CMOXDialogConfiguration {
public:
    using CMOXDialogConfiguration::CMOXDialogConfiguration;
    // Reads what BuildCurrentConfiguration writes, for example "1|420,300|40,60|": SplitVersion
    // takes off the 1, and the rest splits into size and position. A text without a version gives
    // false; another version or a different number of segments restores nothing but still gives
    // true.
    bool RestoreConfigurationFromRegistryString(const CZQString& text) override {
        int version = 0;
        CZQString rest;
        if (!SplitVersion(text, version, rest)) return false;
        CZQStringList segments;
        SegmentRegistryString(rest, segments);
        if (version == 1 && segments.GetCount() == 2) {
            // GetStringAt counts from 1, so segment 1 is the size and segment 2 the position.
            RestoreDialogPosition(*segments.GetStringAt(2));
            RestoreDialogSize(*segments.GetStringAt(1));
        }
        return true;
    }
    // Size goes before position, the order the restore relies on, and each append ends its part
    // with a bar.
    CZQString BuildCurrentConfiguration() override {
        CZQString text("1|");
        AppendDialogSize(text);
        AppendDialogPosition(text);
        return text;
    }
};

CMOXDialogConfiguration* MakeWindowLayout(CVRMDIWindow* window) { return new SizeAndPosition(window); }

}  // namespace

class DocumentWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function, so that no layout saved by one test is found by the next.
    void init() { ResetDialogsFile(); }

    void layoutsAreSavedAtCloseAndRestoredAtShow() {
        // The maker is registered on the class and not on a window or document, so it outlives
        // this test unless it is taken back; the last line does that by registering null.
        QVERIFY(CMOXDialogConfigurationManager::RegisterWindowMaker(kMOXDialogType_AnalyzeRiskWindow, &MakeWindowLayout));
        CMOXClientDoc doc;
        // Created with new because closing deletes it; the second window is a local and therefore
        // has to switch that attribute off.
        auto* window = new CVRMDIWindow(nullptr, &doc, kMOXDialogType_AnalyzeRiskWindow);
        window->show();
        window->setGeometry(40, 60, 420, 300);
        const QPoint framePosition = window->pos();  // positions are the frame's
        QSignalSpy closed(window, &CVRMDIWindow::signalWasClosed);
        QVERIFY(window->close());  // deleted on close
        QCOMPARE(closed.count(), 1);
        QCOMPARE(ToQString(doc.GetDialogConfigurationManager().GetSavedConfiguration(kMOXDialogType_AnalyzeRiskWindow)),
                 QStringLiteral("1|420,300|%1,%2|").arg(framePosition.x()).arg(framePosition.y()));
        // Gives the event loop a turn, so that a deletion deferred by close can happen before the
        // next window opens.
        QTest::qWait(0);
        CVRMDIWindow again(nullptr, &doc, kMOXDialogType_AnalyzeRiskWindow);
        again.setAttribute(Qt::WA_DeleteOnClose, false);
        again.show();
        QCOMPARE(again.size(), QSize(420, 300));
        QCOMPARE(again.pos(), framePosition);
        QVERIFY(CMOXDialogConfigurationManager::RegisterWindowMaker(kMOXDialogType_AnalyzeRiskWindow, nullptr));
    }

    // No maker is registered for this window type, so there is no configuration object and closing
    // writes no file, yet the closed signal is still sent once.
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

    // Some changes of type are taken and others ignored: 212 becomes 213 but stays 212 when asked
    // for 205. Changes from 0 and to 0 are both taken. The help alias follows the type that
    // results, not the one asked for.
    void typesAndHelpAliases_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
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
        // QCOMPARE needs the same type on both sides, hence the cast to QWidget*.
        QCOMPARE(window->GetGeometryWidget(), static_cast<QWidget*>(sub));
        // The spy keeps its own record, so the count can still be read after the window is gone.
        QSignalSpy deleted(window, &CVRMDIWindow::signalQMainWindowDeleted);
        delete window;
        QCOMPARE(deleted.count(), 1);
    }

    void windowsAreBroughtIntoTheArea_data() {
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QRect>("expected");
        // QRect::right() is left + width - 1, so a window 200 wide that starts at right - 199 ends
        // exactly on the edge. With an area from 0 to 1919, the half-off window spans 1820 to 2019
        // and is moved to 1720 to 1919.
        const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
        QTest::newRow("inside") << QRect(a.left() + 10, a.top() + 10, 200, 100) << QRect(a.left() + 10, a.top() + 10, 200, 100);
        QTest::newRow("half off to the right") << QRect(a.right() - 99, a.top() + 10, 200, 100)
                                               << QRect(a.right() - 199, a.top() + 10, 200, 100);
        QTest::newRow("at the right edge") << QRect(a.right() - 199, a.top() + 10, 200, 100)
                                           << QRect(a.right() - 199, a.top() + 10, 200, 100);
        // Moving alone cannot help here, so the window is also shrunk and ends up filling the area
        // exactly.
        QTest::newRow("larger than the area") << QRect(a.left() + 5, a.top() + 5, a.width() + 50, a.height() + 20) << a;
    }
    void windowsAreBroughtIntoTheArea() {
        QFETCH(QRect, geometry);
        QFETCH(QRect, expected);
        CMOXClientDoc doc;
        CVRMDIWindow window(nullptr, &doc, kMOXDialogType_SourceView);
        window.setGeometry(geometry);
        window.EnsureWindowVisible();
        QCOMPARE(window.geometry(), expected);
    }
};
TMOX_QTEST_CLASS(DocumentWindowTest)

#include "CVRMDIWindow_test.moc"
