// The graphic file viewer: the zoom steps and limits, the four load errors
// with their texts (a missing file, content of no image format, an image
// file too large for the second read, a second read that fails), images
// from Qt's readers and from the FreeImage plug-in, the fit on resize and
// the alignment, and the dialog's sizing, typed zoom limit, keys and print
// rectangle.
#include <fcntl.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/views/CMOXViewGraphicDlg.h"
#include "gui/framework/views/CMOXViewGraphicPane.h"
#include "gui/framework/views/QFreeImageHandler.h"
#include "support/qt/QtTestMain.h"

namespace {

using Pane = CMOXViewGraphicPane;

// Stores a picture of one flat colour and returns its path, or an empty string when the writer
// fails. The format is passed apart from the name, so PNG data can be stored under a .jpg name.
// The load test searches the painted pane for exactly this colour, so a change here must be
// repeated in its qRgb value.
QString WriteImage(const QTemporaryDir& dir, const char* name, QSize size, const char* format) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(40, 120, 200));
    const QString path = dir.filePath(QString::fromUtf8(name));
    QImageWriter writer(path, format);
    return writer.write(image) ? path : QString();
}

// Returns an empty path when the file can't be opened. The QFile goes out of scope on return and
// so flushes and closes the file before the caller reads it; an empty byte array still leaves a
// file of length 0.
QString WriteBytes(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(QString::fromUtf8(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return QString();
    file.write(bytes);
    return path;
}

// A file of the given size without its blocks.
QString WriteSparse(const QTemporaryDir& dir, const char* name, off_t size) {
    const QString path = dir.filePath(QString::fromUtf8(name));
    const int fd = ::open(path.toUtf8().constData(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    // An empty path stands for failure here as in the other two writers, so a caller can check
    // them in the same way.
    if (fd < 0) return QString();
    // Extending with ftruncate sets the length without writing data, so on a file system with
    // sparse files the 2 GB cases cost hardly any disk space or time.
    const bool ok = ::ftruncate(fd, size) == 0;
    ::close(fd);
    return ok ? path : QString();
}

CZQString Z(const QString& text) { return CZQStringFromQString(text); }

}  // namespace

// No pane or dialog is shared between the slots; only the clipboard outlasts them. A failed
// QCOMPARE or QVERIFY returns from its slot at once, so the remaining rows of a table are not
// tried after the first bad one.
class CMOXViewGraphicPaneTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before the other slots and skips them when it fails, so the table rows
    // can count on the handler being registered.
    void initTestCase() { QVERIFY(FIQT_Register(true)); }

    // Each row gives the starting zoom, the operation with its value, and the zoom and signal
    // expected afterwards. Stepping out halves in whole numbers, so 3 becomes 1, and stepping in
    // doubles up to the limit, so 1000 becomes 1600 and not 2000. A step that is already at its
    // limit leaves the zoom alone and emits nothing.
    void zoomStepsStayWithinOneTo1600() {
        enum Op { kIn, kOut, kActual, kSet, kForce };
        const struct {
            int start;
            Op op;
            int value;
            int zoom;
            bool emitted;
        } rows[] = {
            {100, kOut, 0, 50, true},   {6, kOut, 0, 3, true},      {3, kOut, 0, 1, true},
            {1, kOut, 0, 1, false},     {3, kIn, 0, 6, true},       {800, kIn, 0, 1600, true},
            {1000, kIn, 0, 1600, true}, {1600, kIn, 0, 1600, false}, {50, kActual, 0, 100, true},
            {100, kActual, 0, 100, false},
            {100, kSet, 1600, 1600, true}, {100, kSet, 1601, 1600, true}, {100, kSet, 1, 1, true},
            {100, kSet, 0, 1, true},       {100, kSet, -5, 1, true},      {100, kSet, 100, 100, false},
            {100, kForce, 100, 100, true}, {1600, kSet, 5000, 1600, false},
        };
        for (const auto& row : rows) {
            Pane pane(nullptr);
            // The start is forced so that it is applied even when it equals the zoom of a new
            // pane. The spy is created after this call, so the signal of the preparation is not
            // counted.
            pane.slotSetZoom(row.start, true);
            QSignalSpy changed(&pane, &Pane::signalZoomChanged);
            switch (row.op) {
            case kIn: pane.slotZoomIn(); break;
            case kOut: pane.slotZoomOut(); break;
            case kActual: pane.slotZoomActual(); break;
            // Without the second argument a value equal to the current zoom is dropped silently.
            // The comparison is made after clamping: 5000 at a zoom of 1600 becomes 1600 and emits
            // nothing, while the forced call below emits at 100 although the zoom stays 100.
            case kSet: pane.slotSetZoom(row.value); break;
            case kForce: pane.slotSetZoom(row.value, true); break;
            }
            QCOMPARE(pane.GetZoomPercentage(), row.zoom);
            QCOMPARE(changed.count(), row.emitted ? 1 : 0);
            // The signal carries the clamped zoom, not the requested one: a request for 1601
            // reports 1600.
            if (row.emitted) QCOMPARE(changed.first().first().toInt(), row.zoom);
            // The painter has to follow in the silent rows too. Its scale is the percentage
            // divided by 100, so a zoom of 3 is a scale of 0.03.
            QCOMPARE(pane.GetPainter()->GetScale(), row.zoom / 100.0);
        }
    }

    // Codes 1 to 4 have a text; 0 and the values outside the enumeration, 5 and -1, give an empty
    // one.
    void errorTextsAreTheViewersOwn() {
        const struct {
            int error;
            const char* text;
        } rows[] = {
            {0, ""},
            {1, "Error loading image: Unknown error."},
            {2, "Error loading image: File not found."},
            {3, "Error loading image: Not enough memory."},
            {4, "Error loading image: Invalid image format for graphical file viewer."},
            {5, ""},
            {-1, ""},
        };
        for (const auto& row : rows) {
            // The string starts filled, so the rows with an empty text prove that the call
            // overwrites its argument and doesn't merely leave it as it was.
            CZQString text("left over");
            Pane::GetDisplayStringForError(Pane::ImageLoadError(row.error), text);
            QCOMPARE(ToQString(text), QString::fromUtf8(row.text));
        }
    }

    // The table pairs each file with the error it must give. Content decides for the PNG stored as
    // good.jpg, which loads although its extension is wrong, and plain words fail under both .txt
    // and .png. The two sparse CUT files lie on either side of the size limit: 2147483647 bytes
    // still reach the second read and fail there, one byte more is refused as too large.
    void loadsReportTheirErrors() {
        QTemporaryDir dir;
        const QByteArray words("plain words, no picture\n");
        const struct {
            const char* name;
            QString path;
            Pane::ImageLoadError error;
        } rows[] = {
            {"missing", dir.filePath("nothing.png"), Pane::IMAGELOADERROR_FILENOTFOUND},
            {"text, unknown extension", WriteBytes(dir, "notes.txt", words), Pane::IMAGELOADERROR_INVALIDFORMAT},
            {"text named as PNG", WriteBytes(dir, "fake.png", words), Pane::IMAGELOADERROR_INVALIDFORMAT},
            {"empty file", WriteBytes(dir, "empty.png", QByteArray()), Pane::IMAGELOADERROR_INVALIDFORMAT},
            // Formats taken by name: read again under the extension's format.
            {"bad CUT", WriteBytes(dir, "bad.cut", words), Pane::IMAGELOADERROR_UNKNOWN},
            {"CUT just below 2^31 bytes", WriteSparse(dir, "below.cut", (off_t(1) << 31) - 1),
             Pane::IMAGELOADERROR_UNKNOWN},
            {"CUT of 2^31 bytes", WriteSparse(dir, "limit.cut", off_t(1) << 31), Pane::IMAGELOADERROR_FILETOOLARGE},
            {"PNG", WriteImage(dir, "good.png", QSize(60, 40), "png"), Pane::IMAGELOADERROR_NOERROR},
            {"PNG named as JPEG", WriteImage(dir, "good.jpg", QSize(60, 40), "png"), Pane::IMAGELOADERROR_NOERROR},
            {"TIFF through FreeImage", WriteImage(dir, "good.tif", QSize(60, 40), "tiff"),
             Pane::IMAGELOADERROR_NOERROR},
        };
        // This picture has another size than the 60x40 ones in the table, so a size left over from
        // it can't pass for a successful load.
        const QString earlier = WriteImage(dir, "earlier.png", QSize(30, 20), "png");
        for (const auto& row : rows) {
            // The writers return an empty path on failure. Stopping here keeps a broken
            // preparation from being mistaken for a load error of the viewer.
            QVERIFY2(!row.path.isEmpty(), row.name);
            Pane pane(nullptr);
            // A zoom other than 100 is set first, because with 100 a load that resets the zoom
            // could not be told from one that keeps it.
            pane.slotSetZoom(50);
            // A picture loaded before: a failed load must not keep painting it.
            QCOMPARE(pane.LoadImageFile(Z(earlier)), Pane::IMAGELOADERROR_NOERROR);
            QCOMPARE(pane.LoadImageFile(Z(row.path)), row.error);
            QCOMPARE(pane.GetLastLoadError(), row.error);
            CZQString expected;
            Pane::GetDisplayStringForError(row.error, expected);
            // The member without arguments must give the text of the last error, the same one as
            // the static function gives for that code.
            QCOMPARE(pane.GetDisplayStringForError(), ToQString(expected));
            QCOMPARE(pane.GetZoomPercentage(), 50);  // a load keeps the zoom
            if (row.error == Pane::IMAGELOADERROR_NOERROR) {
                QVERIFY2(!pane.GetImage().isNull(), row.name);
                // The stored zoom and the shown size part here: the percentage stays 50, yet the
                // painter has the full 60x40 pixels and not 30x20.
                QCOMPARE(pane.GetPainter()->size(), QSize(60, 40));  // shown at scale 1
                QCOMPARE(pane.GetPainter()->GetShowingImage().size(), QSize(60, 40));
            } else {
                QVERIFY(pane.GetImage().isNull());
                QVERIFY2(pane.GetPainter()->GetShowingImage().isNull(), row.name);
                // Without a picture the painter takes a fixed 300x50, so the 30x20 of the earlier
                // picture must be gone from its size as well.
                QCOMPARE(pane.GetPainter()->size(), QSize(300, 50));
                // What the painter draws holds no pixel of the earlier picture.
                const QImage drawn = pane.GetPainter()->grab().toImage();
                // The exact comparison works because PNG is lossless and the earlier picture has a
                // single colour. Both loop conditions test the flag, so the scan ends at the first
                // hit.
                bool earlierPixel = false;
                for (int y = 0; y < drawn.height() && !earlierPixel; ++y)
                    for (int x = 0; x < drawn.width() && !earlierPixel; ++x)
                        earlierPixel = drawn.pixel(x, y) == qRgb(40, 120, 200);
                QVERIFY2(!earlierPixel, row.name);
            }
        }
    }

    // An axis is centred only when the scaled image is smaller than the pane along it. At 48
    // percent the 400 pixels become 192, which fits into 200, so that row is centred both ways; at
    // 100 percent a pane of 600x300 has room only across.
    void theFitOnlyShrinksAndTheImageIsCentredWhenSmaller() {
        QImage image(400, 400, QImage::Format_RGB32);
        image.fill(Qt::white);
        const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;
        // The order of the fitting rows matters, since they resize one pane in turn. A pane of
        // 300x150 gives (150*100-500)/400 = 36 from its shorter side, and the 1000x1000 row
        // expects that 36 to remain. For 4x4 the result is negative and is raised to 1; the image
        // is then 4 pixels wide, not smaller than the pane, so it lies top left.
        const struct {
            bool fit;
            QSize size;
            int zoom;
            Qt::Alignment alignment;
        } rows[] = {
            {true, QSize(200, 300), 48, centred},  // (200*100-500)/400
            {true, QSize(300, 150), 36, centred},
            {true, QSize(1000, 1000), 36, centred},  // growing keeps the zoom
            {true, QSize(4, 4), 1, Qt::AlignLeft | Qt::AlignTop},
            {false, QSize(200, 300), 100, Qt::AlignLeft | Qt::AlignTop},
            {false, QSize(600, 300), 100, Qt::AlignHCenter | Qt::AlignTop},
            {false, QSize(300, 600), 100, Qt::AlignLeft | Qt::AlignVCenter},
        };
        Pane fitting(nullptr);
        fitting.m_fitOnResize = true;
        Pane fixed(nullptr);
        // Both panes refuse a null image before they take the real one. They are shown because Qt
        // holds back the resize event of a hidden widget until it appears, and the fit depends on
        // that event.
        for (Pane* pane : {&fitting, &fixed}) {
            QVERIFY(!pane->LoadQImage(QImage()));
            QVERIFY(pane->LoadQImage(image));
            pane->show();
        }
        // A null image after a picture leaves nothing of the picture painted.
        {
            // A pane of its own is used, so that clearing it doesn't take the image from the two
            // panes resized below.
            Pane cleared(nullptr);
            QVERIFY(cleared.LoadQImage(image));
            QVERIFY(!cleared.LoadQImage(QImage()));
            QVERIFY(cleared.GetPainter()->GetShowingImage().isNull());
            QCOMPARE(cleared.GetPainter()->size(), QSize(300, 50));
        }
        for (const auto& row : rows) {
            Pane& pane = row.fit ? fitting : fixed;
            pane.resize(row.size);
            QCoreApplication::processEvents();
            QCOMPARE(pane.GetZoomPercentage(), row.zoom);
            QCOMPARE(pane.alignment(), row.alignment);
        }
    }

    // The pointer goes 20 pixels left and 10 up, so the scroll values must grow by 20 and 10: the
    // image follows the pointer. The second half counts zoom signals to show when a change of
    // smoothing applies the zoom again.
    void draggingScrollsAndSmoothingReappliesTheZoom() {
        Pane pane(nullptr);
        QImage image(400, 400, QImage::Format_RGB32);
        image.fill(Qt::white);
        QVERIFY(pane.LoadQImage(image));
        pane.resize(120, 120);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        QCoreApplication::processEvents();
        // The scroll range must exceed the distance dragged, otherwise the value would be clamped
        // and the comparison with 20 would say nothing about the drag.
        QVERIFY(pane.horizontalScrollBar()->maximum() > 20);
        // Mouse events reach the pane through its viewport.
        QWidget* viewport = pane.viewport();
        // sendEvent delivers before it returns, so the scroll bars can be read straight after each
        // call without running the event loop.
        const auto send = [viewport](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
        };
        send(QEvent::MouseButtonPress, QPoint(60, 60), Qt::LeftButton);
        send(QEvent::MouseMove, QPoint(40, 50), Qt::LeftButton);
        QCOMPARE(pane.horizontalScrollBar()->value(), 20);
        QCOMPARE(pane.verticalScrollBar()->value(), 10);
        send(QEvent::MouseButtonRelease, QPoint(40, 50), Qt::NoButton);
        send(QEvent::MouseMove, QPoint(10, 10), Qt::NoButton);
        QCOMPARE(pane.horizontalScrollBar()->value(), 20);  // released: no drag
        QSignalSpy changed(&pane, &Pane::signalZoomChanged);
        pane.slotSetSmoothScale(false);  // at 100: nothing to apply
        QCOMPARE(changed.count(), 0);
        pane.slotSetZoom(50);
        pane.slotSetSmoothScale(true);
        // One signal comes from the change to 50 and one from smoothing, which applies the same 50
        // again. Repeating the current smoothing setting adds none, so the count stays at 2 below.
        QCOMPARE(changed.count(), 2);
        pane.slotSetSmoothScale(true);
        QCOMPARE(changed.count(), 2);
        QVERIFY(pane.IsSmoothScaling());
    }

    void copyPutsTheImageOnTheClipboard() {
        Pane pane(nullptr);
        pane.AddContextMenu();
        QCOMPARE(pane.GetCopyAction()->text(), QStringLiteral("&Copy"));
        // With this context the shortcut works from whichever window of the application is active,
        // not just while the pane has the focus.
        QCOMPARE(pane.GetCopyAction()->shortcutContext(), Qt::ApplicationShortcut);
        // An odd size such as 7x5 occurs in no other image here, so something left on the
        // clipboard by another slot would not match.
        QImage image(7, 5, QImage::Format_ARGB32);
        image.fill(Qt::red);
        pane.LoadQImage(image);
        pane.GetCopyAction()->trigger();
        QCOMPARE(QApplication::clipboard()->image().size(), QSize(7, 5));
    }

    void theDialogFitsItselfToTheImage() {
        QTemporaryDir dir;
        QScreen* screen = QGuiApplication::primaryScreen();
        // The expected size of 623x472 is the image plus 23 and 72 pixels. On a smaller screen the
        // dialog could not take that size, so the condition is checked before anything is
        // compared.
        QVERIFY(screen->availableGeometry().width() >= 633 && screen->availableGeometry().height() >= 547);
        CMOXViewGraphicDlg dialog(nullptr, nullptr);
        QCOMPARE(dialog.GetDialogType(), kMOXDialogType_ViewGraphicDlg);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("View File"));
        QCOMPARE(dialog.LoadImageFile(Z(WriteImage(dir, "small.png", QSize(600, 400), "png"))),
                 Pane::IMAGELOADERROR_NOERROR);
        QCOMPARE(dialog.size(), QSize(623, 472));
        QCOMPARE(dialog.GetPane()->GetZoomPercentage(), 100);
        // The edit stays empty at 100 percent; the fitted image further down shows its percentage
        // there.
        QVERIFY(dialog.GetZoomEdit()->text().isEmpty());
        QCOMPARE(dialog.GetStatusLabel()->text(), QStringLiteral("600x400x32"));
        QCOMPARE(dialog.GetTypedZoomCeiling(), 1600);
        QCOMPARE(dialog.LoadImageFile(Z(dir.filePath("gone.png"))), Pane::IMAGELOADERROR_FILENOTFOUND);

        // Wider than 2047 pixels and than the screen: fitted, typed zoom capped.
        CMOXViewGraphicDlg wide(nullptr, nullptr);
        QCOMPARE(wide.LoadImageFile(Z(WriteImage(dir, "wide.png", QSize(4000, 1000), "png"))),
                 Pane::IMAGELOADERROR_NOERROR);
        // The cap depends on the width: 819 percent of 4000 pixels is 32760, while 820 percent
        // would be 32800. The 600 pixel image above keeps the full 1600.
        QCOMPARE(wide.GetTypedZoomCeiling(), 819);
        // The fitted zoom depends on the screen, so the test reads it and checks only that it is
        // below 100 and that the edit shows the same number.
        const int fitted = wide.GetPane()->GetZoomPercentage();
        QVERIFY(fitted < 100);
        QCOMPARE(wide.GetZoomEdit()->text(), QString::number(fitted) + "%");
        // Twelve doublings reach the limit from any starting zoom, since even 1 passes 1600 after
        // eleven. The buttons go up to 1600 here, so the cap of 819 binds only what is typed.
        for (int step = 0; step < 12; ++step) wide.GetZoomInButton()->click();
        QCOMPARE(wide.GetPane()->GetZoomPercentage(), 1600);
        wide.GetZoomEdit()->setText("150%");
        QTest::keyClick(wide.GetZoomEdit(), Qt::Key_Return);
        QCOMPARE(wide.GetPane()->GetZoomPercentage(), 150);
        wide.GetZoomEdit()->setText("%");
        QTest::keyClick(wide.GetZoomEdit(), Qt::Key_Return);
        QCOMPARE(wide.GetPane()->GetZoomPercentage(), 1);  // the validator corrects it to the floor
        // The edit is emptied so that the keys don't add to the text already there. They pass
        // through the validator one by one; a refused last digit would leave 90, so 819 shows that
        // 900 was accepted as typed and then lowered.
        wide.GetZoomEdit()->clear();
        QTest::keyClicks(wide.GetZoomEdit(), "900");
        QTest::keyClick(wide.GetZoomEdit(), Qt::Key_Return);
        QCOMPARE(wide.GetPane()->GetZoomPercentage(), 819);
    }

    // Key presses are sent to the dialog itself, and the table shows that the modifiers must match
    // exactly: Ctrl+C copies, Ctrl+Shift+C doesn't. Escape and Return leave the window open,
    // although a plain QDialog closes on Escape.
    void keysCopyAndOnlyTheCloseButtonCloses() {
        QTemporaryDir dir;
        CMOXViewGraphicDlg dialog(nullptr, nullptr);
        QCOMPARE(dialog.LoadImageFile(Z(WriteImage(dir, "keys.png", QSize(30, 20), "png"))),
                 Pane::IMAGELOADERROR_NOERROR);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QApplication::clipboard()->clear();
        const struct {
            int key;
            Qt::KeyboardModifiers modifiers;
            bool copies;
        } rows[] = {
            {Qt::Key_C, Qt::ControlModifier, true},
            {Qt::Key_Insert, Qt::ControlModifier, true},
            {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, false},
            {Qt::Key_Escape, Qt::NoModifier, false},
            {Qt::Key_Return, Qt::NoModifier, false},
        };
        for (const auto& row : rows) {
            // Clearing before each row keeps a copy made by the row before from satisfying this
            // one.
            QApplication::clipboard()->clear();
            QKeyEvent press(QEvent::KeyPress, row.key, row.modifiers);
            QApplication::sendEvent(&dialog, &press);
            const QImage copied = QApplication::clipboard()->image();
            QCOMPARE(copied.isNull() ? QSize() : copied.size(), row.copies ? QSize(30, 20) : QSize());
            QVERIFY(dialog.isVisible());
        }
        // The zoom is moved away from 100 first, so that the effect of the button can be seen.
        dialog.GetPane()->slotSetZoom(50);
        dialog.GetZoomActualButton()->setFocus();
        // The release goes to the dialog and not to the button, so the dialog has to find the
        // focused button and act for it. Return and Enter are separate key codes in Qt; one is
        // tried on each button.
        QKeyEvent releaseOnActual(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &releaseOnActual);
        QCOMPARE(dialog.GetPane()->GetZoomPercentage(), 100);
        QVERIFY(dialog.isVisible());
        dialog.GetCloseButton()->setFocus();
        QKeyEvent releaseOnClose(QEvent::KeyRelease, Qt::Key_Enter, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &releaseOnClose);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // The smaller of the two ratios scales both sides, but it is never above 1, so 100x50 keeps
    // its size. For 401x301 on 400x300 the height decides: 300/301 of 401 is 399.67, cut to 399.
    // An image without width gives a null rectangle.
    void printingScalesDownOnly() {
        const struct {
            QSize image;
            QRect page;
            QRect drawn;
        } rows[] = {
            {QSize(100, 50), QRect(0, 0, 400, 300), QRect(0, 0, 100, 50)},
            {QSize(800, 200), QRect(0, 0, 400, 300), QRect(0, 0, 400, 100)},
            {QSize(300, 900), QRect(0, 0, 400, 300), QRect(0, 0, 100, 300)},
            {QSize(401, 301), QRect(0, 0, 400, 300), QRect(0, 0, 399, 300)},
            {QSize(0, 10), QRect(0, 0, 400, 300), QRect()},
        };
        for (const auto& row : rows) QCOMPARE(CMOXViewGraphicDlg::PrintRectangle(row.image, row.page), row.drawn);
    }
};

// A Q_OBJECT class defined in a .cpp file needs its generated code included in that same file,
// which the next line does; Qt Test finds the slots through it.
TMOX_QTEST_CLASS(CMOXViewGraphicPaneTest)
#include "CMOXViewGraphicPane_test.moc"
