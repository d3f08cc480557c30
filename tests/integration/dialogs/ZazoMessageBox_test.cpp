// The adapters' message box (title, flags, icon, centred over its parent
// window, the pressed button) and the proxy widget's hiding of the host's
// menus against the stand-in registry, alone and in pairs.
#include <QAbstractButton>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>
#include <QtTest>

#include "integration/core/ZazoMessageBox.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

// The tests have no members in common, but the menu registry and the count of live proxies are
// static. Each test must therefore let its proxies go before the next one runs.
class ZazoMessageBoxTest : public QObject {
    Q_OBJECT

private slots:
    void theBoxAndItsAnswer() {
        QWidget window;
        // The centre of this rectangle is 499,399, so the check below accepts a middle from 459 to
        // 539 across and from 359 to 439 down.
        window.setGeometry(100, 100, 800, 600);
        window.show();
        QString title, text;
        Qt::WindowFlags flags;
        bool centred = false, ownIcon = false;
        tmoxqtest::Driver driver({tmoxqtest::On<QMessageBox>([&](QMessageBox& shown) {
            QMessageBox* box = &shown;
            title = box->windowTitle();
            text = box->text();
            flags = box->windowFlags();
            const QPoint middle = box->geometry().center();
            centred = qAbs(middle.x() - window.geometry().center().x()) <= 40 &&
                      qAbs(middle.y() - window.geometry().center().y()) <= 40;
            // The size of 8 by 8 is that of the pixmap passed in, which tells it from some other
            // icon that is merely not null.
            ownIcon = !box->windowIcon().isNull() && box->windowIcon().availableSizes().contains(QSize(8, 8));
            // Cancel is the second button passed, so the answer shows which button was pressed and
            // not just the first one.
            box->button(QMessageBox::Cancel)->click();
        })});
        QPixmap icon(8, 8);
        icon.fill(Qt::red);
        int pressed = -1;
        driver.Run([&] {
            // The literal is split before the last letter because e is a hex digit and would
            // otherwise be read as part of the escape before it.
            pressed = ZazoMessageBox(&window,
                                     CZQString("Gr\xC3\xBC\xC3\x9F"
                                               "e"),
                                     &icon, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Cancel, 0);
        });
        // Without this, a box that never appeared would be reported only through the untouched
        // starting values.
        QVERIFY(driver.Done());
        QCOMPARE(pressed, int(QMessageBox::Cancel));
        QCOMPARE(title, QString("Tavrin MOX"));
        QCOMPARE(text, QString::fromUtf8("Gr\xC3\xBC\xC3\x9F" "e"));
        QVERIFY(flags.testFlag(Qt::WindowTitleHint) && flags.testFlag(Qt::WindowSystemMenuHint) &&
                flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));
        QVERIFY(centred);
        QVERIFY(ownIcon);
    }

    // A text naming a file from outside: an override and an escape sequence
    // show escaped, its lines stand, and markup stays text.
    void outsideTextsShowAsTheyAre() {
        QString text;
        // Starts as AutoText, Qt's default for the box, so the check for PlainText passes only if
        // the format was really set.
        Qt::TextFormat format = Qt::AutoText;
        tmoxqtest::Driver driver({tmoxqtest::On<QMessageBox>([&](QMessageBox& box) {
            text = box.text();
            format = box.textFormat();
            box.button(QMessageBox::Ok)->click();
        })});
        driver.Run([] {
            // Three kinds of character meet here: the override and the escape byte 1B must come
            // out escaped, while the line feed stays a line break.
            ZazoMessageBox(nullptr, CZQString("Unable to get <b>ev\xE2\x80\xAEil.c</b>:\n\x1B[2Jdone"),
                           nullptr, QMessageBox::NoIcon, QMessageBox::Ok, 0, 0);
        });
        QVERIFY(driver.Done());
        QCOMPARE(text, QString::fromUtf8("Unable to get <b>ev\\u{202E}il.c</b>:\n\\x1B[2Jdone"));
        // Under AutoText, Qt could take the b tags for markup and drop them from view.
        QCOMPARE(format, Qt::PlainText);
    }

    void aNullPixmapKeepsTheDefaultIcon() {
        QIcon before = QApplication::windowIcon();
        bool same = false;
        tmoxqtest::Driver driver({tmoxqtest::On<QMessageBox>([&](QMessageBox& box) {
            // Either condition is enough: the same cache key, or both icons null or both not null.
            same = box.windowIcon().cacheKey() == before.cacheKey() ||
                   box.windowIcon().isNull() == before.isNull();
            box.button(QMessageBox::Ok)->click();
        })});
        int pressed = -1;
        driver.Run([&] {
            pressed =
                ZazoMessageBox(nullptr, CZQString("x"), nullptr, QMessageBox::NoIcon, QMessageBox::Ok, 0, 0);
        });
        QVERIFY(driver.Done());
        QCOMPARE(pressed, int(QMessageBox::Ok));
        QVERIFY(same);
    }

    void proxiesHideTheHostsMenus() {
        ZazoHostMenuRegistry::SetItems({"File", "Edit", "Window"});
        {
            QWidget parent;
            // Declared after its parent, so it is destroyed first and the parent does not delete
            // it a second time.
            ZazoCocoaProxyWidget proxy(&parent);
            QCOMPARE(ZazoHostMenuRegistry::VisibleTitles(), QStringList());
            QVERIFY(!proxy.isWindow());
        }
        // The inner scope has ended, so the proxy's destructor must have brought back all titles
        // in their old order.
        QCOMPARE(ZazoHostMenuRegistry::VisibleTitles(), QStringList({"File", "Edit", "Window"}));
        ZazoHostMenuRegistry::SetItems({"NewApplication", "File"});
        {
            ZazoCocoaProxyWidget proxy;
            // Being first is not what keeps a title visible: File stood first in the earlier set
            // and was hidden, while NewApplication stays.
            QCOMPARE(ZazoHostMenuRegistry::VisibleTitles(), QStringList({"NewApplication"}));
        }
        QCOMPARE(ZazoHostMenuRegistry::VisibleTitles(), QStringList({"NewApplication", "File"}));
    }

    void aPairKeepsTheMenusHiddenUntilTheLastGoes() {
        ZazoHostMenuRegistry::SetItems({"File", "Edit"});
        // Both are made with new so that the test decides when each one goes.
        auto* first = new ZazoCocoaProxyWidget;
        auto* second = new ZazoCocoaProxyWidget;
        QCOMPARE(ZazoCocoaProxyWidget::LiveCount(), 2);
        delete first;
        // The second still parents a dialog: the menus stay hidden.
        QCOMPARE(ZazoHostMenuRegistry::VisibleTitles(), QStringList());
        // Only this deletion brings the count to zero, and with it the menus return.
        delete second;
        QCOMPARE(ZazoHostMenuRegistry::VisibleTitles(), QStringList({"File", "Edit"}));
        QCOMPARE(ZazoCocoaProxyWidget::LiveCount(), 0);
    }
};

TMOX_QTEST_CLASS(ZazoMessageBoxTest)
#include "ZazoMessageBox_test.moc"
