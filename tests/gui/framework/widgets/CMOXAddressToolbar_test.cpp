// The main window's address bar: what Return and Go do with each kind of
// typed address, the texts it shows, copy and paste, drag mode; and, through
// the devserver, a typed link opening its repository in the source view.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "gui/browse/CMOXSourceView.h"
#include "gui/commands/CMOXQToolbarManager.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/CMOXAddressToolbar.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "support/DevServer.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

// A main window that records the web addresses it is asked to open.
class RecordingWindow : public CMOXDocWindow {
public:
    bool OpenBrowserToAddress(const CZQString& address, QWidget*) override {
        opened << ToQString(address);
        return true;
    }
    QStringList opened;
};

// The address bar of the main window's own toolbar.
CMOXAddressToolbar* MainAddressBar(CMOXDocWindow& window) {
    CMOXQToolbarManager* manager = window.GetToolbarManager();
    CVRQMacToolbarItem* item = manager->BuildAddressToolbarItemForToolbar(manager->GetToolbarForWindow(&window));
    return item ? qobject_cast<CMOXAddressToolbar*>(item->GetWidget()) : nullptr;
}

const char* const kInvalid = "Invalid address: Expecting URL format of: \"tmox://server:port//branch//repository\".";

}  // namespace

class CMOXAddressToolbarTest : public QObject {
    Q_OBJECT

private slots:
    void form() {
        CMOXDocWindow window;
        CMOXAddressToolbar* bar = MainAddressBar(window);
        QVERIFY(bar);
        QCOMPARE(bar->objectName(), QStringLiteral("frameAddress"));
        QCOMPARE(bar->findChild<QLabel*>()->text(), QStringLiteral("Address:"));
        QCOMPARE(bar->GoButton()->text(), QStringLiteral("Go"));
        QCOMPARE(bar->GoButton()->toolTip(), QStringLiteral("Go to address"));
        QCOMPARE(bar->GoButton()->size(), QSize(42, 20));
        QCOMPARE(bar->minimumWidth(), 300);
        QCOMPARE(bar->focusProxy(), static_cast<QWidget*>(bar->LineEdit()));

        // Its own tool bar form: hidden, in the main window.
        QMainWindow host;
        CMOXAddressToolbar own(&window, &host);
        QVERIFY(own.ToolBar());
        QCOMPARE(own.ToolBar()->objectName(), QStringLiteral("toolbarAddress"));
        QCOMPARE(own.ToolBar()->windowTitle(), QStringLiteral("Address"));
        QVERIFY(own.ToolBar()->isHidden());
    }

    // Only client links are shown; any other text empties the field.
    void shownTexts() {
        CMOXDocWindow window;
        CMOXAddressToolbar* bar = MainAddressBar(window);
        QVERIFY(bar);
        const struct {
            const char* given;
            const char* shown;
        } rows[] = {
            {"tmox://host:4900//Main//Main/src", "tmox://host:4900//Main//Main/src"},
            {"http://example.invalid/", ""},
            {"TMOX://host//Main", ""},
            {"", ""},
        };
        for (const auto& row : rows) {
            bar->LineEdit()->setText(QStringLiteral("before"));
            bar->SetAddressToolbarText(QString::fromUtf8(row.given));
            QCOMPARE(bar->LineEdit()->text(), QString::fromUtf8(row.shown));
        }
    }

    // What Return does with each typed text: open it as a link (it then
    // reaches the link handler, which warns of a malformed one), hand it to
    // the browser, warn, or nothing.
    void typedAddresses() {
        const struct {
            const char* typed;
            const char* browser;  // handed to the browser, or null
            bool warned;
        } rows[] = {
            {"www.example.invalid", "www.example.invalid", false},
            {"WWW.example.invalid  ", "WWW.example.invalid", false},
            {"https://example.invalid/a b", "https://example.invalid/a b", false},
            {"HTTP://example.invalid", "HTTP://example.invalid", false},
            {"zerodedu://tracker/1", "zerodedu://tracker/1", false},
            {"TMOX://host:4900//Main", nullptr, true},
            {" tmox://host:4900//Main", nullptr, true},
            {"ftp://example.invalid", nullptr, true},
            {"", nullptr, false},
            {"   ", nullptr, false},
        };
        for (const auto& row : rows) {
            RecordingWindow window;
            CMOXAddressToolbar* bar = MainAddressBar(window);
            QVERIFY(bar);
            bar->LineEdit()->setText(QString::fromUtf8(row.typed));
            mainwintest::ModalAnswerer answers;
            emit bar->LineEdit()->returnPressed();
            QCOMPARE(window.opened, row.browser ? QStringList{QString::fromUtf8(row.browser)} : QStringList());
            QCOMPARE(answers.messages(), row.warned ? QStringList{QString::fromUtf8(kInvalid)} : QStringList());
            // The field keeps what was typed.
            QCOMPARE(bar->LineEdit()->text(), QString::fromUtf8(row.typed));
        }
    }

    void dragMode() {
        RecordingWindow window;
        CMOXAddressToolbar* bar = MainAddressBar(window);
        QVERIFY(bar);
        bar->SetDragMode(true);
        QCOMPARE(bar->LineEdit()->focusPolicy(), Qt::NoFocus);
        QCOMPARE(bar->frameStyle(), int(QFrame::StyledPanel | QFrame::Plain));
        bar->LineEdit()->setText(QStringLiteral("www.example.invalid"));
        bar->GoButton()->click();
        QVERIFY(window.opened.isEmpty());
        bar->SetDragMode(false);
        QCOMPARE(bar->LineEdit()->focusPolicy(), Qt::StrongFocus);
        bar->GoButton()->click();
        QCOMPARE(window.opened, QStringList{QStringLiteral("www.example.invalid")});
    }

    // Paste turns "%20" and "%40" back into a blank and "@", appended; the
    // field's selection is never offered to copy, so nothing is copied.
    void copyAndPaste() {
        CMOXDocWindow window;
        CMOXAddressToolbar* bar = MainAddressBar(window);
        QVERIFY(bar);
        bar->LineEdit()->setText(QStringLiteral("tmox://"));
        QApplication::clipboard()->setText(QStringLiteral("ann%40host%20name"));
        bar->LineEdit()->paste();
        QCOMPARE(bar->LineEdit()->text(), QStringLiteral("tmox://ann@host name"));
        QApplication::clipboard()->setText(QStringLiteral("kept"));
        bar->LineEdit()->copy();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
    }

    // A typed link and Return open its repository in the source view.
    void typedLinkOpensRepository() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/src/main.c text 1 0 int"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        CMOXAddressToolbar* bar = MainAddressBar(window);
        QVERIFY(bar);
        mainwintest::ModalAnswerer answers;
        bar->LineEdit()->setText(QStringLiteral("//127.0.0.1:%1//Demo//Demo/src  ").arg(server.port()));
        emit bar->LineEdit()->returnPressed();
        QTRY_COMPARE_WITH_TIMEOUT(ToQString(view->GetCurrentRepositoryProjectPath()), QStringLiteral("Demo/src"),
                                  20000);
        QVERIFY2(answers.messages().isEmpty(), qPrintable(answers.messages().join('|')));
    }
};

TMOX_QTEST_CLASS(CMOXAddressToolbarTest)
#include "CMOXAddressToolbar_test.moc"
