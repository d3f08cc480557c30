// Read-only look and text helpers: wrapped sizes, sentence case, the display
// form of numbers, warning labels, shortened labels and accessible buttons.
#include <QtTest>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "support/qt/QtTestMain.h"

// Most of these helpers change the widget they are given, so the tests call one and read the
// widget's properties back. Widths are measured with the font in use, never written as pixel
// counts that hold for one machine.
class TextHelpersTest : public QObject {
    Q_OBJECT

private slots:
    void wrappedSizes() {
        const QFontMetrics metrics(QApplication::font());
        // The width is that of the longest line. Lines are 3 pixels apart and the last has no gap
        // after it: with a font height of 14, two lines take 2 * 17 - 3 = 31.
        QCOMPARE(QtWordWrappedSize(QStringLiteral("ab\nabcd"), metrics),
                 QSize(metrics.horizontalAdvance(QStringLiteral("abcd")), 2 * (metrics.height() + 3) - 3));
        // An empty text still takes the height of one line.
        QCOMPARE(QtWordWrappedSize(QString(), metrics), QSize(0, metrics.height()));
    }

    void sentenceCase_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("title") << "Select The Working Directory" << "Select the working directory";
        // A word in capitals such as ID is kept, while a single capital that is not the first
        // word, as in "A B" below, is lowered.
        QTest::newRow("abbreviation kept") << "Show ID Column" << "Show ID column";
        // The blanks are kept and do not count as a word, so Hello is still the first one.
        QTest::newRow("leading blanks") << "  Hello World" << "  Hello world";
        QTest::newRow("one letter") << "A B" << "A b";
        // A blank with no word after it must not lead past the end of the text.
        QTest::newRow("blank at the end") << "Hello " << "Hello ";
    }
    void sentenceCase() {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(QtLowercaseAllNonFirstWords(text), result);
    }

    void numbers_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // Zero keeps both decimals, while the other values lose their trailing zeros.
        QTest::newRow("zero") << 0.0 << "0.00";
        QTest::newRow("one decimal") << 3.10 << "3.1";
        QTest::newRow("whole") << -2.0 << "-2";
        // Zeros are dropped after the decimal point alone, so 10 must not shrink to 1.
        QTest::newRow("ten") << 10.0 << "10";
        QTest::newRow("two decimals") << 1.25 << "1.25";
    }
    void numbers() {
        QFETCH(double, value);
        QFETCH(QString, text);
        CZQString out;
        QtGetDisplayStrForDouble(value, out);
        QCOMPARE(ToQString(out), text);
    }

    void warningLabels() {
        QLabel label;
        SetWarnTextForQLabel(&label, CZQString("Locked"));
        QCOMPARE(label.text(), QStringLiteral("Locked"));
        QCOMPARE(label.font().weight(), 75);
        SetWarnTextForQLabel(&label, CZQString());
        QCOMPARE(label.text(), QString());
        // Clearing the text leaves the bold weight on the label, so a later text set by other
        // means is bold too.
        QCOMPARE(label.font().weight(), 75);
        SetWarnTextForQLabel(nullptr, CZQString("x"));
    }

    void shortenedLabels() {
        QLabel label;
        label.resize(80, 20);
        const QFontMetrics metrics(label.font());
        PopulateTruncatedLabelText(QStringLiteral("abc"), &label, 0);
        QCOMPARE(label.text(), QStringLiteral("abc"));
        const QString ten = QStringLiteral("abcdefghij");
        // One pixel too narrow for the text, so the label has to go through the shortening.
        label.resize(metrics.boundingRect(ten).width() - 1, 20);
        PopulateTruncatedLabelText(ten, &label, 0);
        QCOMPARE(label.text(), QStringLiteral("abcdefghij ... "));  // no tail for 13 characters or fewer
        const QString path = QStringLiteral("/Users/someone/projects/tavrin/client/source/main.cpp");
        label.resize(metrics.boundingRect(path).width() / 2, 20);
        PopulateTruncatedLabelText(path, &label, 0);
        // The first 13 characters are kept, then come the 5 of " ... ", so the tail starts at 18.
        // It must be the end of the path, and the last check makes sure it is not empty, since any
        // text ends with an empty one.
        QVERIFY(label.text().startsWith(QStringLiteral("/Users/someon ... ")));
        QVERIFY(path.endsWith(label.text().mid(18)));
        QVERIFY(label.text().length() > 18);
    }

    void readOnlyFields() {
        QListWidget list;
        list.addItem(QStringLiteral("a"));
        QSignalSpy spy(&list, &QListWidget::currentRowChanged);
        // No colour is given here, so the background falls back to the palette's colour for
        // disabled fields, as checked below.
        SetQtWidgetReadOnly(&list, QColor(), true);
        list.setCurrentRow(0);
        // Choosing a row normally emits the signal; none may arrive while the list is read-only.
        QCOMPARE(spy.count(), 0);
        QCOMPARE(list.focusPolicy(), Qt::ClickFocus);
        QCOMPARE(list.palette().color(QPalette::Active, QPalette::Base),
                 QApplication::palette(&list).color(QPalette::Disabled, QPalette::Base));
        SetQtWidgetEditable(&list, true);
        list.setCurrentRow(-1);
        // The signal comes when the row changes, so this also shows that row 0 had been set
        // silently and that the signals work again.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(list.focusPolicy(), Qt::WheelFocus);

        // The read-only look leaves the cursor where the line edit puts it
        // (after the text), as set before and each time after: a dialog that
        // shows the start of a path says so itself.
        QLineEdit path;
        path.resize(60, 20);
        path.setText(QStringLiteral("Demo/projects/tavrin/client/source/main.cpp"));
        SetQtWidgetReadOnly(&path, QColor(), false);
        QCOMPARE(path.cursorPosition(), path.text().size());
        path.setText(QStringLiteral("Demo/projects/tavrin/client/source/other.cpp"));
        QCOMPARE(path.cursorPosition(), path.text().size());

        QWidget dialog;
        QLineEdit edit;
        SetWidgetReadOnly(&dialog, &edit, true);
        // A line edit is made read-only and not disabled, and the way back must leave it enabled
        // and open to the Tab key again.
        QVERIFY(edit.isReadOnly());
        SetWidgetReadOnly(&dialog, &edit, false);
        QVERIFY(!edit.isReadOnly() && edit.isEnabled());
        QCOMPARE(edit.focusPolicy(), Qt::StrongFocus);
        QCheckBox check;
        SetWidgetReadOnly(&dialog, &check, true);
        // A check box has no read-only state, so it is disabled instead. A label takes no input
        // and is left as it is.
        QVERIFY(!check.isEnabled());
        QLabel label;
        SetWidgetReadOnly(&dialog, &label, true);
        QVERIFY(label.isEnabled());
    }

    void accessibleButtons() {
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help);
        MakeAccessible(&box);
        QCOMPARE(box.button(QDialogButtonBox::Ok)->accessibleName(), QStringLiteral("OK button"));
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->accessibleDescription(),
                 QStringLiteral("Discard changes and close dialog"));
        // The Help button gets no name: buttons that the helper has no text for keep what they
        // had.
        QCOMPARE(box.button(QDialogButtonBox::Help)->accessibleName(), QString());
    }
};
TMOX_QTEST_CLASS(TextHelpersTest)

#include "VRQtTextHelpers_test.moc"
