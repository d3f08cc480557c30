// The web view on a local page: links delegated to the client document (or
// dropped when restricted), no scripts, the copy-only menu, Ctrl+C and Tab.
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWebElement>
#include <QWebFrame>
#include <QWebSettings>
#include <QtTest>

#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/views/CVRQtWebView.h"
#include "support/qt/DesktopHandlerStandIn.h"
#include "support/qt/QtTestMain.h"

namespace {

// Shows one page from memory in CVRQtWebView and checks what the view lets out: links to the
// client document, a small copy menu, and keys. The title tells whether scripts ran, since the
// script would change it from "before". The elements are found by their ids, so the tests rely on
// those. A test loads the page before it asks for an element's place, and shows the view first
// when it clicks or opens a menu.
const char* const kPage =
    "<html><head><title>before</title><script>document.title='script ran';</script></head><body>"
    "<p id='text'>News of the day</p>"
    "<p><a id='outside' href='http://news.example.com/item?id=4&amp;x=1'>outside link</a></p>"
    "<p><a id='inside' href='#anchor'>inside link</a></p><p id='anchor'>end</p></body></html>";

bool LoadPage(CVRQtWebView& view) {
    QSignalSpy finished(&view, SIGNAL(loadFinished(bool)));
    view.setHtml(QString::fromUtf8(kPage), QUrl(QStringLiteral("file:///news/")));
    return finished.count() > 0 || finished.wait(10000);
}

// The element's geometry is relative to the page, which matches the view's coordinates as long as
// the page is not scrolled.
void ClickElement(CVRQtWebView& view, const char* id) {
    const QWebElement element = view.page()->mainFrame()->findFirstElement(QStringLiteral("#%1").arg(QLatin1String(id)));
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, element.geometry().center());
}

// The view does not hand out its menu, so the visible one is looked for among the application's
// top-level widgets. Null means that no menu is open.
QMenu* OpenMenu() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* menu = qobject_cast<QMenu*>(widget);
        if (menu && menu->isVisible()) return menu;
    }
    return nullptr;
}

}  // namespace

// Views are made afresh for each test, and also for each mode where a test covers restricted and
// unrestricted, so settings and menus do not carry over.
class CVRQtWebViewTest : public QObject {
    Q_OBJECT

private slots:
    // Both modes delegate links and report the clicks. They differ in what follows: unrestricted
    // passes the address to the document, restricted opens nothing.
    void linksGoToTheDocumentUnlessRestricted() {
        for (bool restricted : {false, true}) {
            tmoxqtest::DesktopHandlerStandIn opened;
            CMOXClientDoc document;
            CVRQtWebView view(nullptr, restricted, true, false);
            // The document is declared before the view, so it is still there while the view is
            // being destroyed.
            view.DocWindow = &document;
            view.resize(500, 300);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            QVERIFY(LoadPage(view));
            QVERIFY(view.IsPageLoaded());
            QVERIFY(qobject_cast<CVRQtWebPage*>(view.page()));
            QCOMPARE(view.page()->linkDelegationPolicy(), QWebPage::DelegateAllLinks);
            QSignalSpy clicked(&view, SIGNAL(linkClicked(const QUrl&)));
            ClickElement(view, "outside");
            ClickElement(view, "inside");
            // Waiting for both clicks proves in restricted mode that they were noticed, so an
            // empty target list does not just mean that the clicks missed.
            QTRY_COMPARE(clicked.count(), 2);
            // The page writes &amp; in the address, and the target has the plain & after parsing.
            // The inside link is delegated too, in full form, although it points into the same
            // page.
            const QStringList expected =
                restricted ? QStringList()
                           : QStringList{QStringLiteral("http://news.example.com/item?id=4&x=1"),
                                         QStringLiteral("file:///news/#anchor")};
            // An empty list gives nothing to wait for, so a late launch gets a moment to appear.
            if (restricted) QTest::qWait(200);
            QCOMPARE(opened.Targets(expected.size()), expected);
            // The page itself never navigated.
            QCOMPARE(view.url(), QUrl(QStringLiteral("file:///news/")));
        }
    }

    void serverPagesRunNoScripts() {
        for (bool restricted : {false, true}) {
            CVRQtWebView view(nullptr, restricted, true, false);
            QVERIFY(LoadPage(view));
            // The script in the page's head would have changed the title during loading.
            QCOMPARE(view.title(), QStringLiteral("before"));
            for (QWebSettings::WebAttribute off :
                 {QWebSettings::JavascriptEnabled, QWebSettings::JavaEnabled, QWebSettings::PluginsEnabled,
                  QWebSettings::JavascriptCanOpenWindows, QWebSettings::JavascriptCanAccessClipboard,
                  QWebSettings::LocalContentCanAccessRemoteUrls, QWebSettings::LocalContentCanAccessFileUrls})
                QVERIFY(!view.settings()->testAttribute(off));
            // The one setting here that depends on the mode: links can be reached by keyboard
            // unless the view is restricted.
            QCOMPARE(view.settings()->testAttribute(QWebSettings::LinksIncludedInFocusChain), !restricted);
        }
    }

    void menuOffersOnlyWhatIsUnderThePointer() {
        CVRQtWebView view(nullptr, false, true, false);
        view.resize(500, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(LoadPage(view));
        // Near the lower right corner, clear of the page's short lines, there is nothing to copy,
        // so no menu may open, not even an empty one.
        QContextMenuEvent empty(QContextMenuEvent::Mouse, QPoint(450, 280), view.mapToGlobal(QPoint(450, 280)));
        QApplication::sendEvent(&view, &empty);
        QVERIFY(!OpenMenu());
        const QPoint onLink =
            view.page()->mainFrame()->findFirstElement(QStringLiteral("#outside")).geometry().center();
        QContextMenuEvent link(QContextMenuEvent::Mouse, onLink, view.mapToGlobal(onLink));
        QApplication::sendEvent(&view, &link);
        QMenu* menu = OpenMenu();
        QVERIFY(menu);
        QCOMPARE(menu->actions().size(), 1);
        // Compares the action object itself, so the entry has to be the page's own copy action and
        // not a new one with the same text.
        QCOMPARE(menu->actions().first(), view.pageAction(QWebPage::CopyLinkToClipboard));
        // Closed so that a later search for an open menu does not find this one.
        menu->close();
    }

    void aLinkedImageOffersCopyImageAboveCopyLink() {
        CVRQtWebView view(nullptr, false, true, false);
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The picture is made here and placed in the page as a data address, so the test needs no
        // file and no network.
        QImage picture(40, 40, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        QSignalSpy finished(&view, SIGNAL(loadFinished(bool)));
        view.setHtml(QStringLiteral("<a href='http://example.com/'><img id='image' width='40' height='40' "
                                    "src='data:image/png;base64,%1'></a>")
                         .arg(QString::fromLatin1(png.toBase64())));
        QVERIFY(finished.count() > 0 || finished.wait(10000));
        const QPoint onImage = view.page()->mainFrame()->findFirstElement(QStringLiteral("#image")).geometry().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, onImage, view.mapToGlobal(onImage));
        QApplication::sendEvent(&view, &event);
        QMenu* menu = OpenMenu();
        QVERIFY(menu);
        // The list comparison checks the order as well: the image entry comes first.
        QCOMPARE(menu->actions(), (QList<QAction*>{view.pageAction(QWebPage::CopyImageToClipboard),
                                                   view.pageAction(QWebPage::CopyLinkToClipboard)}));
        menu->close();
        // Limits the menu to the link entry. The pointer is still over the image, so the image
        // entry is missing because of this setting and not because of the place.
        view.SetContextActions(CVRQtWebView::kCopyLink);
        QApplication::sendEvent(&view, &event);
        QTRY_VERIFY(OpenMenu());
        QCOMPARE(OpenMenu()->actions(), QList<QAction*>{view.pageAction(QWebPage::CopyLinkToClipboard)});
        OpenMenu()->close();
    }

    void ctrlCopiesOnlyWhenHandled() {
        CVRQtWebView view(nullptr, false, true, false);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(LoadPage(view));
        // Copying needs a selection, so the whole page is selected once for all the rows.
        view.page()->triggerAction(QWebPage::SelectAll);
        struct Row {
            bool handled;
            Qt::KeyboardModifiers modifiers;
            Qt::Key key;
            bool copies;
        };
        // Off, the view takes no focus, so no key reaches it.
        view.HandleCtrlC(false);
        QCOMPARE(view.focusPolicy(), Qt::NoFocus);
        // Shift together with Ctrl+C must not copy, while Ctrl+Insert counts as a copy key like
        // Ctrl+C.
        const Row rows[] = {{true, Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_C, false},
                            {true, Qt::ControlModifier, Qt::Key_Insert, true},
                            {true, Qt::ControlModifier, Qt::Key_C, true}};
        for (const Row& row : rows) {
            view.HandleCtrlC(row.handled);
            QCOMPARE(view.focusPolicy(), row.handled ? Qt::ClickFocus : Qt::NoFocus);
            // Reset for each row, so that text copied in an earlier row cannot pass for a new
            // copy.
            QApplication::clipboard()->setText(QStringLiteral("unchanged"));
            QKeyEvent press(QEvent::KeyPress, row.key, row.modifiers);
            // Sent straight to the view, so the test does not depend on which widget has the
            // focus.
            QApplication::sendEvent(&view, &press);
            QCOMPARE(QApplication::clipboard()->text().contains(QLatin1String("News of the day")), row.copies);
        }
    }

    // The view takes the focus by Tab while it has no page, and is skipped in both directions once
    // a page is loaded.
    void tabPassesALoadedViewBy() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        // The three widgets are created in the order in which Tab should visit them, because Qt's
        // default tab order follows creation.
        auto* before = new QLineEdit(&window);
        auto* view = new CVRQtWebView(&window, false, false, false);
        auto* after = new QLineEdit(&window);
        layout->addWidget(before);
        layout->addWidget(view);
        layout->addWidget(after);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        // Checked before loading to show that the view is in the tab order at first, so the skip
        // below comes from the loaded page.
        QVERIFY(view->hasFocus());
        QVERIFY(LoadPage(*view));
        // Loading may leave the focus in the view, so it is put back to the first field before the
        // second Tab.
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        QVERIFY(after->hasFocus());
        QTest::keyClick(after, Qt::Key_Backtab);
        QVERIFY(before->hasFocus());
    }
};
TMOX_QTEST_CLASS(CVRQtWebViewTest)

#include "CVRQtWebView_test.moc"
