// Message and question boxes answered from a timer: button order, defaults,
// return values, Escape, the silent statuses, texts shown literally and the
// arrow cursor while a box waits; the word wrap and size fixes they use.
#include <QtTest>

#include <QAbstractButton>
#include <QDir>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <functional>

#include "foundation/containers/CZQStringList.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

// What the user saw in the next modal box, and how it was answered.
struct Seen {
    // Stays false when no box appears, which is how the silent statuses are recognised.
    bool shown = false;
    QString text;
    QString title;
    QStringList buttons;  // left to right
    QString defaultButton;
    // Serves as "no override cursor seen", as the tests expect an arrow.
    Qt::CursorShape cursor = Qt::BitmapCursor;
    // Filled in for QMessageBox only; a CVRMessageBox leaves it at this value.
    Qt::TextFormat format = Qt::AutoText;
};

// findChildren returns the buttons in child order, which need not be the order on screen, so they
// are sorted by the global x of their left edge. The box must already be laid out. Captions keep
// their ampersands.
QStringList ButtonsLeftToRight(QWidget* box) {
    QList<QPushButton*> buttons = box->findChildren<QPushButton*>();
    std::sort(buttons.begin(), buttons.end(),
              [](QPushButton* a, QPushButton* b) { return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x(); });
    QStringList captions;
    for (QPushButton* button : buttons) captions << button->text();
    return captions;
}

// A step on the next modal box: notes what it shows, then clicks the button
// with the caption, or presses Escape for an empty caption.
tmoxqtest::Step NextBox(Seen& seen, const QString& caption) {
    // seen is captured by reference and must outlive the step; caption is copied, because the step
    // runs later, inside the box's own event loop.
    return [&seen, caption](QWidget* box) {
        seen.shown = true;
        seen.title = box->windowTitle();
        seen.buttons = ButtonsLeftToRight(box);
        for (QPushButton* button : box->findChildren<QPushButton*>())
            if (button->isDefault()) seen.defaultButton = button->text();
        // Some functions show a QMessageBox and others the program's own class, and the two give
        // their text through different calls.
        if (auto* message = qobject_cast<QMessageBox*>(box)) {
            seen.text = message->text();
            seen.format = message->textFormat();
        } else if (auto* own = qobject_cast<CVRMessageBox*>(box)) {
            seen.text = ToQString(own->text());
        }
        // Null when no override cursor is set, in which case the initial value stays.
        if (const QCursor* cursor = QGuiApplication::overrideCursor()) seen.cursor = cursor->shape();
        if (caption.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Escape);
            return true;
        }
        for (QPushButton* button : box->findChildren<QPushButton*>()) {
            if (button->text() == caption) {
                button->click();
                return true;
            }
        }
        // No button has this caption. Closing the box anyway lets exec return, so that the test
        // fails on a comparison instead of hanging.
        QTest::keyClick(box, Qt::Key_Escape);
        return true;
    };
}

// Runs run with the next box it shows answered so.
void Answering(Seen& seen, const QString& caption, const std::function<void()>& run) {
    tmoxqtest::Driver({NextBox(seen, caption)}).Run(run);
}

using B = CVRMessageBox;

}  // namespace

class MessageBoxTest : public QObject {
    Q_OBJECT

private slots:
    // The boxes draw on the icon set, so it is loaded once before the first test and released
    // after the last.
    void initTestCase() { MOXLoadAllResources(); }
    void cleanupTestCase() { MOXUnloadAllResources(); }

    void manyButtonBoxesAnswerWithTheButtonId_data() {
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("result");
        QTest::newRow("replace") << "R&eplace" << int(B::MBReplace);
        QTest::newRow("skip all") << "S&kip All" << int(B::MBSkipAll);
        QTest::newRow("cancel") << "&Cancel" << int(B::MBCancel);
        // Escape returns 0 and not the id of the Cancel button, although the box has one.
        QTest::newRow("Escape gives 0, as OK") << "" << 0;
    }
    void manyButtonBoxesAnswerWithTheButtonId() {
        QFETCH(QString, press);
        QFETCH(int, result);
        // Seven places for buttons follow the parents, unused ones filled with MBNone, then the
        // place of the default button counted from 1, then the title. Five places are used here.
        B box(CZQString("Replace the local file?"), nullptr, nullptr, B::MBReplace, B::MBReplaceAll, B::MBSkip,
              B::MBSkipAll, B::MBCancel, B::MBNone, B::MBNone, 1, CZQString("Tavrin MOX"));
        QCOMPARE(box.GetNumButtons(), 5);
        Seen seen;
        // No expected result is -1, so a box that never returned a value cannot pass by chance.
        int got = -1;
        Answering(seen, press, [&] { got = box.exec(); });
        QCOMPARE(got, result);
        QVERIFY(seen.shown);
        // The first argument ends up rightmost: the row reads in the reverse order of the
        // constructor's arguments.
        QCOMPARE(seen.buttons, QStringList({"&Cancel", "S&kip All", "&Skip", "Re&place All", "R&eplace"}));
        QCOMPARE(seen.defaultButton, QStringLiteral("R&eplace"));
        QCOMPARE(seen.title, QStringLiteral("Tavrin MOX"));
        QCOMPARE(seen.cursor, Qt::ArrowCursor);
    }

    // The index counts the constructor's places from 1, empty ones included. MBAbort is the third
    // real button but has index 7. Index 3 points at an empty place, and 0 and 8 lie outside, so
    // none of these three gives a default button.
    void defaultButtonsByIndex_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("defaultButton");
        QTest::newRow("none below the range") << 0 << "";
        QTest::newRow("first argument") << 1 << "&Yes";
        QTest::newRow("second argument") << 2 << "&No";
        QTest::newRow("an empty argument") << 3 << "";
        QTest::newRow("last argument") << 7 << "&Abort";
        QTest::newRow("past the range") << 8 << "";
    }
    void defaultButtonsByIndex() {
        QFETCH(int, index);
        QFETCH(QString, defaultButton);
        B box(CZQString("Continue?"), nullptr, nullptr, B::MBYes, B::MBNo, B::MBNone, B::MBNone, B::MBNone, B::MBNone,
              B::MBAbort, index);
        // Read without showing the box, as the default is already set by the constructor; no match
        // leaves the string empty.
        QString found;
        for (QPushButton* button : box.findChildren<QPushButton*>())
            if (button->isDefault()) found = button->text();
        QCOMPARE(found, defaultButton);
    }

    void captionsAndRepeatedIds() {
        B box(CZQString("x"), nullptr, nullptr, B::MBMergeAll, B::MBDelete, B::MBDelete);
        QCOMPARE(box.ButtonTextById(B::MBNone), QString());
        // Captions are looked up by id alone, so an id that this box does not contain still has
        // one. MBNone and the unknown id 20 give an empty string.
        QCOMPARE(box.ButtonTextById(B::MBOK), QStringLiteral("&OK"));
        QCOMPARE(box.ButtonTextById(B::MBMergeAll), QStringLiteral("Merge All"));
        QCOMPARE(box.ButtonTextById(B::MBOverwrite), QStringLiteral("&Overwrite"));
        QCOMPARE(box.ButtonTextById(20), QString());
        // With the same id used twice, only one button is renamed. Slots run against the
        // arguments: the second argument sits in slot 6 and the third in slot 5, and the lower
        // slot is the one changed.
        box.SetButtonText(B::MBDelete, CZQString("Remove"));
        QCOMPARE(box.ButtonAt(5)->text(), QStringLiteral("Remove"));  // the later argument, the lower slot
        QCOMPARE(box.ButtonAt(6)->text(), QStringLiteral("D&elete"));
        // No button here has this id, so there is nothing to connect and the call reports false.
        QVERIFY(!box.ConnectButtonToSlot(B::MBSkip, SIGNAL(clicked()), &box, SLOT(reject()), true));
        QVERIFY(box.ConnectButtonToSlot(B::MBDelete, SIGNAL(clicked()), &box, SLOT(reject()), true));
        Seen seen;
        int got = -1;
        Answering(seen, QStringLiteral("Remove"), [&] { got = box.exec(); });
        QCOMPARE(got, 0);  // rejected through the new connection
    }

    // Text with tags and entities has to come out character for character. Treated as rich text,
    // the tags would vanish and the link would become clickable.
    void outsideTextsAreShownLiterally() {
        const char* markup = "<b>branch</b> &amp; <a href=\"x\">link</a>";
        B box(CZQString(markup), nullptr, nullptr, B::MBOK);
        Seen seen;
        int got = -1;
        Answering(seen, QStringLiteral("&OK"), [&] { got = box.exec(); });
        QCOMPARE(got, int(B::MBOK));
        QCOMPARE(seen.text, QString::fromLatin1(markup));
        QCOMPARE(box.findChildren<QLabel*>().last()->textFormat(), Qt::PlainText);

        Seen error;
        // Passed by address, so it needs a variable that lives until the box has closed.
        CZQString detail(markup);
        Answering(error, QString(),
                  [&] { VRMessageIfErrorBox(1, CZQString("Error: "), nullptr, nullptr, &detail); });
        QCOMPARE(error.format, Qt::PlainText);
        // The detail takes the place of the status's own message. Two blanks follow it and no full
        // stop is added.
        QCOMPARE(error.text, QStringLiteral("Error: ") + QString::fromLatin1(markup) + QStringLiteral("  "));
    }

    // A text from outside in every kind of box: an override, an escape
    // sequence and a lone carriage return show escaped, so no word hides or
    // reads reversed; the text's own lines stand, CR LF line ends as they
    // are; a title shows on one line; the list question's rows likewise.
    void outsideTextsCannotHideTheirWords() {
        // The literal is split after the third escaped byte because a hex escape takes as many hex
        // digits as follow, and the "e" of "exe" would be read as part of it. The three bytes are
        // the UTF-8 form of U+202E, which reverses the reading direction.
        const CZQString text("Server says: \xE2\x80\xAE" "exe.txt\r\nline\x1B[2J two\rthree\\x\n\r\n");
        // The override, the escape character and the lone carriage return become visible codes.
        // The CR LF pairs, the line feeds and the plain backslash before "x" pass through
        // unchanged.
        const QString shown =
            QString::fromUtf8("Server says: \\u{202E}exe.txt\r\nline\\x1B[2J two\\x0Dthree\\x\n\r\n");
        const CZQString title("Main\n\xE2\x80\xAEtitle");
        // A line feed is kept in a message but escaped in a title, which has to stay on one line.
        const QString titleShown = QString::fromUtf8("Main\\x0A\\u{202E}title");
        // One row for each function that shows a box. The lambdas refer to the texts above by
        // reference and run inside this test, while those still exist. The expected strings differ
        // by function: some add two blanks to the text, and the plain box puts a blank before the
        // title.
        const struct Row {
            const char* box;
            std::function<void()> show;
            QString text, title;
        } rows[] = {
            {"many-button box", [&] { B(text, nullptr, nullptr, B::MBOK, B::MBNone, B::MBNone, B::MBNone, B::MBNone,
                                       B::MBNone, B::MBNone, 1, title).exec(); },
             shown, titleShown},
            {"plain box", [&] { VRMessageBox(text, nullptr, QMessageBox::Information, nullptr, title); },
             shown + "  ", " " + titleShown},
            {"critical box", [&] { VRCriticalErrorMessageBox(text, nullptr, nullptr); }, shown, "Tavrin MOX"},
            {"error detail", [&] { VRMessageIfErrorBox(1, CZQString("Error: "), nullptr, nullptr, &text); },
             "Error: " + shown + "  ", "Tavrin MOX"},
            {"ask box", [&] { VRAskBox(text, nullptr, QMessageBox::Question, "Keep", "Drop", nullptr, title, 0, 1); },
             shown + "  ", titleShown},
        };
        for (const Row& row : rows) {
            Seen seen;
            Answering(seen, QString(), row.show);
            // The row's name is given as the message, since a failure inside a loop would not
            // otherwise tell which box it was.
            QVERIFY2(seen.shown, row.box);
            QVERIFY2(seen.text == row.text, qPrintable(QStringLiteral("%1: %2").arg(row.box, seen.text)));
            QVERIFY2(seen.title == row.title, qPrintable(QStringLiteral("%1: %2").arg(row.box, seen.title)));
        }

        CZQStringList items;
        items.AddStringToList(CZQString("src/ev\xE2\x80\xAEil\n.c"));
        QString item, message, boxTitle;
        // This box needs a step of its own, because NextBox does not look into list widgets.
        tmoxqtest::Driver({[&](QWidget* box) {
            boxTitle = box->windowTitle();
            item = box->findChild<QListWidget*>()->item(0)->text();
            // The message is the second label among the box's children.
            message = box->findChildren<QLabel*>().at(1)->text();
            QTest::keyClick(box, Qt::Key_Escape);
            return true;
        }}).Run([&] {
            VRMessageBoxYesNoList(nullptr, text, items, CZQString("Go on?"), QPixmap(), true, title);
        });
        // In a list row the line feed is escaped as well, so one file name cannot pass for two
        // rows.
        QCOMPARE(item, QString::fromUtf8("src/ev\\u{202E}il\\x0A.c"));
        QCOMPARE(message, shown);
        QCOMPARE(boxTitle, titleShown);
    }

    // A picture of a box with such a text when TMOX_SCREENSHOT_DIR is set.
    void pictureOfAnOutsideText() {
        // Without the variable the test is skipped and not failed, since it only produces an image
        // to look at.
        const QByteArray folder = qgetenv("TMOX_SCREENSHOT_DIR");
        if (folder.isEmpty()) QSKIP("TMOX_SCREENSHOT_DIR not set");
        B box(CZQString("Unable to check out the following file:\n"
                        "Main/src/invoice\xE2\x80\xAEtxt.exe\r\nThe server says: locked\x1B[2J by bob."),
              nullptr, nullptr, B::MBOK, B::MBCancel);
        // show returns at once, whereas exec would wait for an answer before the picture could be
        // taken.
        box.show();
        QVERIFY(box.grab().save(QDir(QString::fromLocal8Bit(folder)).filePath("message-box-shown-text.png")));
    }

    void longTextsAreWrappedWithinTheScreen() {
        QString words;
        // Sixty words of eleven characters make 660 characters without a line feed, so those
        // counted below come from the wrapping. At least two of them means three lines or more.
        for (int i = 0; i < 60; ++i) words += QStringLiteral("repository ");
        B box(CZQStringFromQString(words), nullptr, nullptr, B::MBOK);
        box.show();
        QVERIFY(ToQString(box.text()).count(QLatin1Char('\n')) >= 2);
        QVERIFY(box.width() <= QGuiApplication::primaryScreen()->geometry().width());
        box.hide();
    }

    void theCallersCursorComesBack_data() {
        QTest::addColumn<QString>("press");
        QTest::newRow("a button") << "&OK";
        QTest::newRow("Escape") << "";
    }
    void theCallersCursorComesBack() {
        QFETCH(QString, press);
        // Plays the part of a caller that is busy when the box appears.
        CVRChangeCursor wait(Qt::WaitCursor);
        {
            B box(CZQString("Done."), nullptr, nullptr, B::MBOK);
            Seen seen;
            Answering(seen, press, [&] { box.exec(); });
            // While the box waits for an answer the arrow must be on top, although the wait cursor
            // is still set underneath.
            QCOMPARE(seen.cursor, Qt::ArrowCursor);
        }
        // Checked after the inner block, so the box has been destroyed and whatever cursor it set
        // is gone. A wait cursor missing here would mean that the box removed one too many.
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }

    // Statuses 0 and 76 show nothing. 75 and 77 are tested as the neighbours of 76, so a
    // comparison that covers a range instead of one value is noticed. A full stop is added only
    // where the message lacks one.
    void errorBoxesAreSilentForSuccessAndCancel_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("text");
        QTest::newRow("success") << 0 << false << "";
        QTest::newRow("just below cancelled") << 75 << true << "Checking in: Unknown error: cmdStat=75.  ";
        QTest::newRow("cancelled") << 76 << false << "";
        QTest::newRow("just past cancelled") << 77 << true << "Checking in: Unknown error: cmdStat=77.  ";
        QTest::newRow("a full stop is added") << 1 << true << "Checking in: Invalid repository.  ";
        QTest::newRow("not a second one") << 46 << true << "Checking in: No working directory specified.  ";
    }
    void errorBoxesAreSilentForSuccessAndCancel() {
        QFETCH(int, status);
        QFETCH(bool, shown);
        QFETCH(QString, text);
        Seen seen;
        int got = -1;
        Answering(seen, QString(),
                  [&] { got = VRMessageIfErrorBox(uint8_t(status), CZQString("Checking in: "), nullptr); });
        // The status comes back unchanged whether or not a box was shown, so a caller can use the
        // call inside a return.
        QCOMPARE(got, status);
        QCOMPARE(seen.shown, shown);
        // For a silent status the step never ran and the other fields are still empty.
        if (!shown) return;
        QVERIFY2(seen.text.startsWith(QStringLiteral("Checking in: ")), qPrintable(seen.text));
        // For statuses without a message of their own the exact wording is left open, and the
        // start and the ending are checked instead.
        if (!text.contains(QLatin1String("Unknown"))) QCOMPARE(seen.text, text);
        QVERIFY(seen.text.endsWith(QStringLiteral(".  ")));
        QCOMPARE(seen.title, QStringLiteral("Tavrin MOX"));
    }

    // The three functions dress the same kind of text differently: the plain box adds two blanks
    // and a blank before the title, the critical box adds nothing, and the error box adds two
    // blanks but no full stop, unlike VRMessageIfErrorBox.
    void standardBoxTexts() {
        Seen plain;
        Answering(plain, QString(), [] {
            VRMessageBox(CZQString("Saved."), nullptr, QMessageBox::Information, nullptr,
                         CZQString("Tavrin MOX"));
        });
        QCOMPARE(plain.text, QStringLiteral("Saved.  "));
        QCOMPARE(plain.title, QStringLiteral(" Tavrin MOX"));
        Seen critical;
        Answering(critical, QString(),
                  [] { VRCriticalErrorMessageBox(CZQString("Disk full"), nullptr, nullptr); });
        QCOMPARE(critical.text, QStringLiteral("Disk full"));
        Seen error;
        Answering(error, QString(), [] { VRErrorMessageBox(1, nullptr, nullptr); });
        QCOMPARE(error.text, QStringLiteral("Invalid repository  "));
    }

    // A box asked for over a window that is not on screen (the top-level
    // mode's main window where the desktop holds the menus, a dialog not
    // shown yet) opens over the window the user is in, so that it is in
    // front of them and not at the screen's corner; over a shown window it
    // opens over that window.
    void aBoxOverAWindowNotOnScreenOpensOverTheActiveOne() {
        QWidget hidden;
        QWidget active;
        active.show();
        active.activateWindow();
        // Activation is granted by the window system some time after the request, and the box can
        // only pick this window once it is the active one.
        QVERIFY(QTest::qWaitForWindowActive(&active));
        QWidget* parent = nullptr;
        // Notes the parent while the box is open, then closes it; the same step serves both calls.
        const tmoxqtest::Step note = [&parent](QWidget* modal) {
            parent = modal->parentWidget();
            QTest::keyClick(modal, Qt::Key_Escape);
            return true;
        };
        tmoxqtest::Driver({note}).Run([&] { VRMessageBox(CZQString("Saved."), &hidden, QMessageBox::Information); });
        QCOMPARE(parent, &active);
        QWidget shown;
        shown.show();
        tmoxqtest::Driver({note}).Run([&] { VRMessageBox(CZQString("Saved."), &shown, QMessageBox::Information); });
        // A visible parent passed by the caller wins, even though another window was activated
        // earlier.
        QCOMPARE(parent, &shown);
    }

    // Default button, escape button and result are all places counted from 0: "Keep" is 0, "Drop"
    // is 1 and "Later" is 2.
    void askBoxes_data() {
        QTest::addColumn<int>("captions");
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<int>("escape");
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("defaultCaption");
        QTest::newRow("yes") << 2 << 0 << 1 << "Keep" << 0 << "Keep";
        QTest::newRow("no") << 2 << 1 << 1 << "Drop" << 1 << "Drop";
        // There is no button 2 in a box of two, so Escape falls back to the last one and gives 1.
        QTest::newRow("escape 2 without a third button is No") << 2 << 0 << 2 << "" << 1 << "Keep";
        QTest::newRow("third button") << 3 << 2 << 2 << "Later" << 2 << "Later";
        QTest::newRow("escape on three buttons") << 3 << 0 << 2 << "" << 2 << "Keep";
    }
    void askBoxes() {
        QFETCH(int, captions);
        QFETCH(int, defaultButton);
        QFETCH(int, escape);
        QFETCH(QString, press);
        QFETCH(int, result);
        QFETCH(QString, defaultCaption);
        Seen seen;
        int got = -1;
        Answering(seen, press, [&] {
            got = VRAskBox(CZQString("Keep the file?"), nullptr, QMessageBox::Question, "Keep", "Drop",
                           captions == 3 ? "Later" : nullptr, CZQString("Tavrin MOX"), defaultButton, escape);
        });
        QCOMPARE(got, result);
        QCOMPARE(seen.buttons.size(), captions);
        QCOMPARE(seen.defaultButton, defaultCaption);
        QCOMPARE(seen.text, QStringLiteral("Keep the file?  "));
        QCOMPARE(seen.title, QStringLiteral("Tavrin MOX"));
    }

    void yesNoQuestions_data() {
        QTest::addColumn<bool>("defaultYes");
        QTest::addColumn<QString>("press");
        QTest::addColumn<bool>("result");
        QTest::newRow("yes") << true << "&Yes" << true;
        QTest::newRow("no") << true << "&No" << false;
        // Escape means No even when Yes is the default, so dismissing the question never agrees to
        // it.
        QTest::newRow("Escape is No") << true << "" << false;
        QTest::newRow("default No") << false << "&Yes" << true;
    }
    void yesNoQuestions() {
        QFETCH(bool, defaultYes);
        QFETCH(QString, press);
        QFETCH(bool, result);
        Seen seen;
        // Starts as the opposite of the expected answer, so a call that never assigns it fails.
        bool got = !result;
        Answering(seen, press, [&] { got = VRMessageBoxYesNo(CZQString("Remove?"), nullptr, defaultYes); });
        QCOMPARE(got, result);
        QCOMPARE(seen.defaultButton, defaultYes ? QStringLiteral("&Yes") : QStringLiteral("&No"));
    }

    void yesNoCancelQuestions_data() {
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("defaultCaption");
        QTest::newRow("yes") << int(QMessageBox::Yes) << "Yes" << int(QMessageBox::Yes) << "Yes";
        QTest::newRow("no") << int(QMessageBox::No) << "No" << int(QMessageBox::No) << "No";
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << "Cancel" << int(QMessageBox::Cancel) << "Cancel";
        // Ok is not among the three buttons, so the default falls back to Yes, while Escape still
        // gives Cancel.
        QTest::newRow("Escape is Cancel") << int(QMessageBox::Ok) << "" << int(QMessageBox::Cancel) << "Yes";
    }
    void yesNoCancelQuestions() {
        QFETCH(int, defaultButton);
        QFETCH(QString, press);
        QFETCH(int, result);
        QFETCH(QString, defaultCaption);
        Seen seen;
        int got = -1;
        Answering(seen, press,
                  [&] { got = VRMessageBoxYesNoCancel(CZQString("Save changes?"), nullptr, defaultButton); });
        QCOMPARE(got, result);
        QCOMPARE(seen.buttons.size(), 3);
        QCOMPARE(seen.defaultButton, defaultCaption);
    }

    // An empty list must still put its question and return the answer; the list is then shown with
    // no rows.
    void listQuestions_data() {
        QTest::addColumn<int>("items");
        QTest::addColumn<bool>("accept");
        QTest::newRow("empty list, yes") << 0 << true;
        QTest::newRow("two files, no") << 2 << false;
    }
    void listQuestions() {
        QFETCH(int, items);
        QFETCH(bool, accept);
        CZQStringList list;
        // The second name contains tags, to show that list rows are also displayed literally.
        for (int i = 0; i < items; ++i) list.AddStringToList(CZQString(i == 0 ? "a.c" : "<b>b.c</b>"));
        // Differs from the valid count 0 of the empty list, so a step that never ran is noticed.
        int rows = -1;
        QString item;
        bool got = !accept;
        tmoxqtest::Driver({[&](QWidget* box) {
            auto* view = box->findChild<QListWidget*>();
            rows = view->count();
            if (rows > 1) item = view->item(1)->text();
            for (QAbstractButton* button : box->findChildren<QAbstractButton*>())
                if (button->text().remove(QLatin1Char('&')) == (accept ? "Yes" : "No")) button->click();
            return true;
        }}).Run([&] {
            got = VRMessageBoxYesNoList(nullptr, CZQString("These files change:"), list, CZQString("Go on?"),
                                        QPixmap(), true, CZQString("Tavrin MOX"));
        });
        QCOMPARE(got, accept);
        QCOMPARE(rows, items);
        if (items > 1) QCOMPARE(item, QStringLiteral("<b>b.c</b>"));
    }

    // Fills all seven places with buttons, the widest row the constructor allows, and saves a
    // picture for a person to judge; the test itself only checks that the picture could be saved.
    void aManyButtonBoxLooksRight() {
        B box(CZQString("The file main.c was changed here and on the server. What should be done with it?"), nullptr,
              nullptr, B::MBReplace, B::MBReplaceAll, B::MBSkip, B::MBSkipAll, B::MBMerge, B::MBDifferences, B::MBCancel,
              1);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QVERIFY(box.grab().toImage().save(tmoxqtest::TestOutputPath(QStringLiteral("message-box.png"))));
        box.hide();
    }
};
TMOX_QTEST_CLASS(MessageBoxTest)

class MessageBoxHelpersTest : public QObject {
    Q_OBJECT

private slots:
    // The limit is counted in widths of "aaa ", so the rows hold for whatever font the machine
    // uses.
    void wordWrap_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("words");  // the limit in widths of "aaa "
        QTest::addColumn<QString>("wrapped");
        QTest::newRow("empty") << "" << 10 << "";
        QTest::newRow("fits") << "aaa bbb" << 10 << "aaa bbb";
        // The blank stays at the end of its line and the line feed is put in after it; no
        // character is removed.
        QTest::newRow("one word a line") << "aaa bbb" << 1 << "aaa \nbbb";
        // A word that does not fit is not cut. It is moved to a new line, even when it is the
        // first word, which leaves an empty line above it.
        QTest::newRow("a word wider than the limit") << "aaaaaaaaaaaa" << 1 << "\naaaaaaaaaaaa";
        QTest::newRow("a line feed close behind") << "aaa bbb ccc\n" << 1 << "aaa bbb \nccc\n";
        QTest::newRow("line feeds stay") << "aaa\nbbb" << 10 << "aaa\nbbb";
    }
    void wordWrap() {
        QFETCH(QString, text);
        QFETCH(int, words);
        QFETCH(QString, wrapped);
        // The same metrics set the limit and do the wrapping; two different fonts would make the
        // row's word count meaningless.
        QFontMetrics metrics(QApplication::font());
        QCOMPARE(QtWordWrapDisplayString(text, metrics, words * metrics.horizontalAdvance(QStringLiteral("aaa "))), wrapped);
    }

    // Override cursors form one stack for the whole application, so a guard must take off exactly
    // as many as it put on.
    void cursorGuardsCountWhatTheySet() {
        // Starts from an empty stack; a cursor left behind by another test would upset the checks
        // below.
        QVERIFY(!QGuiApplication::overrideCursor());
        {
            CVRChangeCursor guard(Qt::WaitCursor);
            guard.SetOverrideCursor(Qt::ArrowCursor);
            // The constructor's cursor counts as one and the arrow as the second.
            QCOMPARE(guard.GetCount(), 2);
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
            guard.UnsetOverrideCursor();
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
            // This guard has set nothing. Its unset call must leave the stack alone and keep its
            // count at 0, or it would take away the other guard's wait cursor.
            CVRChangeCursor none;
            none.UnsetOverrideCursor();
            QCOMPARE(none.GetCount(), 0);
            QVERIFY(QGuiApplication::overrideCursor());
        }
        // The first guard still held one cursor at the end of the block, and its destructor has to
        // remove it.
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void buttonSizeFloors_data() {
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("at the floor") << QSize(52, 30) << QSize(52, 30);
        // 51 is raised to the floor of 52. The -1 marks a height that cannot be written down here,
        // as it depends on the button's size hint.
        QTest::newRow("just below the floor") << QSize(51, 29) << QSize(52, -1);
        QTest::newRow("kept from the form") << QSize(120, 40) << QSize(120, 40);
    }
    void buttonSizeFloors() {
        QFETCH(QSize, minimum);
        QFETCH(QSize, expected);
        QPushButton button(QStringLiteral("OK"));
        button.setMinimumSize(minimum);
        SetQtMacSizeFix(&button);
        QCOMPARE(button.minimumWidth(), expected.width());
        // A row without a fixed height expects the size hint's height or 30, whichever is larger.
        QCOMPARE(button.minimumHeight(), expected.height() > 0 ? expected.height() : qMax(button.sizeHint().height(), 30));
        // Raising the minimum must not leave it above the maximum, which would give the button
        // contradictory limits.
        QVERIFY(button.maximumWidth() >= button.minimumWidth());
    }
};
TMOX_QTEST_CLASS(MessageBoxHelpersTest)

#include "CVRMessageBox_test.moc"
