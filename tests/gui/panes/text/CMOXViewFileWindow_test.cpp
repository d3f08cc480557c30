// The view file window: its title, the pane read-only with the cursor
// position in the status bar, which file it is for, and its saved layout
// (written as version 0 with size and position, none while minimised; other
// versions and other segment counts restore nothing).
#include "gui/panes/text/CMOXViewFileWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>
#include <memory>

#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDialogConfigurationManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/views/CVRQFileTextEdit.h"
#include "gui/panes/text/CMOXInternalTextPane.h"
#include "records/CMOXFileListObj.h"
#include "support/qt/QtTestMain.h"

namespace {

// Builds real view file windows over a default client document and reads back what they show,
// which file they answer for and the layout text they write or take. Item makes the record a
// window is opened for, and Window holds the window for the length of a slot. A slot declares the
// document and the record before its Window, so both are still there when the window is deleted.
// The two layout slots cover the same text form from both directions, so a change of that form has
// to reach both.
std::unique_ptr<CMOXFileListObj> Item(uint32_t id, const char* repository, const char* name) {
    auto item = std::make_unique<CMOXFileListObj>();
    item->m_recordID = id;
    item->m_parentID = 7;
    item->m_repositoryPath = repository;
    item->m_name = name;
    return item;
}

// A window that is closed (and so deleted) when the test ends.
struct Window {
    // Turns null by itself once the window is deleted, which is what the check in the destructor
    // relies on.
    QPointer<CMOXViewFileWindow> window;
    Window(CMOXClientDoc* doc, const CZQString& branch, const CMOXFileListObj* file, const CZQString& local,
           const CZQString& title)
        : window(new CMOXViewFileWindow(nullptr, doc, branch, file, local, title)) {}
    // Closing leaves the deletion posted as an event, and no event loop runs between here and the
    // end of the slot. Sending the deferred deletes now destroys the window while the document
    // declared before it still exists.
    ~Window() {
        if (window) window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    CMOXViewFileWindow* operator->() { return window; }
};

}  // namespace

class CMOXViewFileWindowTest : public QObject {
    Q_OBJECT

private slots:
    void titles_data() {
        QTest::addColumn<bool>("withItem");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing given") << false << QString() << QStringLiteral("View File");
        QTest::newRow("an item") << true << QString() << QStringLiteral("View File: Demo/src/main.c");
        // The item is passed here too, so the row shows that a given title wins over the one made
        // from the item.
        QTest::newRow("a title") << true << QStringLiteral("View File: main.c, Version 3")
                                 << QStringLiteral("View File: main.c, Version 3");
    }
    void titles() {
        QFETCH(bool, withItem);
        QFETCH(QString, title);
        QFETCH(QString, expected);
        CMOXClientDoc doc;
        const auto item = Item(11, "Demo/src", "main.c");
        Window window(&doc, CZQString("Demo"), withItem ? item.get() : nullptr, CZQString("/tmp/x.c"),
                      CZQStringFromQString(title));
        QCOMPARE(window->windowTitle(), expected);
        QCOMPARE(window->GetDialogType(), kMOXDialogType_InternalTextFileView);
        CZQString alias;
        window->GetF1HelpAlias(alias);
        QCOMPARE(ToQString(alias), QStringLiteral("ViewFile"));
    }

    // A file name from the server shows in the title so that it cannot pass
    // for another: every hostile form escaped, nothing of it raw.
    void namesFromTheServerInTheTitle_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("shown");
        // E2 80 AE is the UTF-8 form of U+202E, so one character of three bytes becomes one escape
        // with its code point.
        QTest::newRow("right-to-left override") << QByteArray("evil\xE2\x80\xAEtxt.exe") << "evil\\u{202E}txt.exe";
        QTest::newRow("carriage return") << QByteArray("a\rb.c") << "a\\x0Db.c";
        QTest::newRow("line feed") << QByteArray("a\nb.c") << "a\\x0Ab.c";
        // The escape byte alone is replaced; the printable "[2J" after it stays as text.
        QTest::newRow("escape") << QByteArray("a\x1B[2Jb.c") << "a\\x1B[2Jb.c";
        // The literal is split because "b" is a hex digit and would otherwise be read as part of
        // \x9B. C2 9B decodes to U+009B, hence the code point form and not two byte escapes.
        QTest::newRow("C1 control") << QByteArray("a\xC2\x9B" "b.c") << "a\\u{009B}b.c";
        // E9 would open a three-byte sequence, but "." cannot continue it. The byte stands for no
        // character and is shown by its own value.
        QTest::newRow("invalid UTF-8") << QByteArray("caf\xE9.c") << "caf\\xE9.c";
        QTest::newRow("plain non-ASCII stays") << QByteArray("caf\xC3\xA9.c") << QString::fromUtf8("caf\xC3\xA9.c");
    }
    void namesFromTheServerInTheTitle() {
        QFETCH(QByteArray, name);
        QFETCH(QString, shown);
        CMOXClientDoc doc;
        auto item = Item(11, "Demo/src", "");
        // Set as bytes with a length, so that the invalid UTF-8 row reaches the window unchanged.
        ZQSetBytes(item->m_name, name.constData(), static_cast<size_t>(name.size()));
        Window window(&doc, CZQString("Demo"), item.get(), CZQString("/tmp/x.c"), CZQString());
        QCOMPARE(window->windowTitle(), QStringLiteral("View File: Demo/src/") + shown);
    }

    // Read-only, no Close button, the cursor position in the status bar.
    void paneAndStatusBar() {
        CMOXClientDoc doc;
        Window window(&doc, CZQString(), nullptr, CZQString("/tmp/x.txt"), CZQString());
        CMOXInternalTextPane* pane = window->GetPane();
        QCOMPARE(window->centralWidget(), pane);
        QVERIFY(pane->m_texteditViewer->isReadOnly());
        // Asks whether the button would show along with its window, so the answer does not depend
        // on the window being on screen.
        QVERIFY(!pane->m_buttonClose->isVisibleTo(window.window));
        QCOMPARE(pane->m_labelCursorPos->parentWidget(), static_cast<QWidget*>(window->statusBar()));
        QVERIFY(window->statusBar()->isSizeGripEnabled());
        pane->setText(QStringLiteral("one\ntwo\n"));
        QCOMPARE(pane->m_texteditViewer->toPlainText(), QStringLiteral("one\ntwo\n"));
    }

    // The same file: the same item and branch, or the same local file
    // without items, or exactly the window's title.
    void isForFile() {
        CMOXClientDoc doc;
        const auto item = Item(11, "Demo/src", "main.c");
        Window window(&doc, CZQString("Demo"), item.get(), CZQString("/tmp/a"), CZQString());
        // A second record with the same values: a match cannot come from comparing pointers.
        const auto same = Item(11, "Demo/src", "main.c");
        const auto other = Item(12, "Demo/src", "util.c");
        // With items on both sides the local path does not count: /tmp/b still matches a window
        // opened on /tmp/a.
        QVERIFY(window->IsForFile(CZQString("Demo"), same.get(), CZQString("/tmp/b"), CZQString()));
        // The right item and the right local path do not make up for another branch.
        QVERIFY(!window->IsForFile(CZQString("Other"), same.get(), CZQString("/tmp/a"), CZQString()));
        QVERIFY(!window->IsForFile(CZQString("Demo"), other.get(), CZQString("/tmp/a"), CZQString()));
        // Item 12 is another file, so the title alone makes this match; the next check shows that
        // its letter case counts.
        QVERIFY(window->IsForFile(CZQString("Demo"), other.get(), CZQString("/tmp/a"),
                                  CZQString("View File: Demo/src/main.c")));
        QVERIFY(!window->IsForFile(CZQString("Demo"), other.get(), CZQString("/tmp/a"),
                                   CZQString("view file: Demo/src/main.c")));
        Window local(&doc, CZQString(), nullptr, CZQString("/tmp/a"), CZQString());
        QVERIFY(local->IsForFile(CZQString(), nullptr, CZQString("/tmp/a"), CZQString()));
        QVERIFY(!local->IsForFile(CZQString(), nullptr, CZQString("/tmp/b"), CZQString()));
    }

    // Version, size and position are each closed by a separator, so 800 by 600 at 40,30 reads
    // "0|800,600|40,30|" with one at the end as well.
    void layoutWritten() {
        CMOXClientDoc doc;
        Window window(&doc, CZQString(), nullptr, CZQString("/tmp/a"), CZQString());
        window->BuildDialogConfigurationIfNeeded();
        CMOXDialogConfiguration* layout = window->GetConfiguration();
        // The cast yields null for another configuration class, so this also checks which class
        // the window builds.
        QVERIFY(dynamic_cast<CMOXDialogConfiguration_ViewFileWindow*>(layout));
        window->resize(800, 600);
        window->move(40, 30);
        QCOMPARE(ToQString(layout->BuildCurrentConfiguration()), QStringLiteral("0|800,600|40,30|"));
        window->showMinimized();
        // The window system may report the new state later, so the check is repeated until it
        // holds or times out.
        QTRY_VERIFY(window->isMinimized());
        QCOMPARE(ToQString(layout->BuildCurrentConfiguration()), QString());
    }

    void layoutRestored_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("place");
        // These two must equal the geometry layoutRestored sets first; a row that restores nothing
        // expects them back.
        const QSize before(500, 400);
        const QPoint at(60, 50);
        QTest::newRow("version 0") << "0|800,600|40,30|" << QSize(800, 600) << QPoint(40, 30);
        QTest::newRow("version 1: nothing") << "1|800,600|40,30|" << before << at;
        QTest::newRow("one segment: nothing") << "0|800,600|" << before << at;
        // The first two segments are good, yet the surplus one turns the whole text down; nothing
        // is restored in part.
        QTest::newRow("three segments: nothing") << "0|800,600|40,30|9|" << before << at;
        QTest::newRow("no separator: nothing") << "0800,600" << before << at;
        QTest::newRow("empty: nothing") << "" << before << at;
    }
    void layoutRestored() {
        QFETCH(QString, text);
        QFETCH(QSize, size);
        QFETCH(QPoint, place);
        CMOXClientDoc doc;
        Window window(&doc, CZQString(), nullptr, CZQString("/tmp/a"), CZQString());
        // Moved away from both the defaults and the stored layout, so that "restored" and "left
        // alone" can be told apart.
        window->resize(500, 400);
        window->move(60, 50);
        CMOXDialogConfiguration_ViewFileWindow layout(window.window);
        layout.RestoreConfigurationFromRegistryString(CZQStringFromQString(text));
        QCOMPARE(window->size(), size);
        QCOMPARE(window->pos(), place);
    }
};

TMOX_QTEST_CLASS(CMOXViewFileWindowTest)
#include "CMOXViewFileWindow_test.moc"
