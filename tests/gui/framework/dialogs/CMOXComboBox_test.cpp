// The self-sizing combo box: tooltips, the drop-down's height and width,
// committing only by click, Return or Enter, opening from the keyboard, and
// fitting itself to the chosen entry.
#include <QtTest>

#include <QBoxLayout>
#include <QDialog>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionComboBox>

#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/VRQtLayoutUtils.h"
#include "support/qt/QtTestMain.h"

namespace {

// A top-level window holding one combo box of a fixed width at its left.
struct Host {
    // The window owns the combo box as its parent. It has no layout, so the combo box keeps the
    // geometry set here until something resizes it.
    QWidget window;
    CMOXComboBox* combo;
    QStringList events;  // "changed N" and "activated N" in emission order
    // Entries are named by stem and number: 3 entries give entry0, entry1 and entry2. With 0
    // entries the stem is unused and the test adds its own.
    explicit Host(int entries, const QString& stem = QStringLiteral("entry"), int comboWidth = 120,
                  QRect geometry = QRect(0, 0, 700, 200)) {
        window.setGeometry(geometry);
        combo = new CMOXComboBox(&window);
        combo->setGeometry(10, 10, comboWidth, 24);
        for (int i = 0; i < entries; ++i) combo->addItem(stem + QString::number(i));
        // Connected after the entries are added, so the log does not hold what filling the box
        // emits. Tests that select a row during setup clear the log themselves.
        QObject::connect(combo, &CMOXComboBox::signalComboBoxSelectionChanged,
                         [this](QModelIndex& index) { events << QStringLiteral("changed %1").arg(index.row()); });
        QObject::connect(combo, QOverload<int>::of(&QComboBox::activated),
                         [this](int row) { events << QStringLiteral("activated %1").arg(row); });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    CMOXListWidgetForComboBox* list() const { return combo->GetListWidget(); }
    QWidget* frame() const { return combo->GetPopupFrame(); }
    // A failed check leaves only this function, not the test that called it, though QtTest still
    // records the failure.
    void open() {
        combo->showPopup();
        QVERIFY(frame()->isVisible());
    }
    // The list must be open and the row scrolled into view, because the click goes to the row's
    // place in the viewport.
    void clickRow(int row) {
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualItemRect(list()->item(row)).center());
    }
};

// Measures row 0 and stands for every row, so the box needs at least one entry and entries of
// equal height.
int RowHeight(CMOXComboBox* combo) {
    return combo->GetPopupView()->sizeHintForIndex(combo->model()->index(0, 0)).height();
}

// Chooses whether the list opens over the combo box (the macOS popup style)
// or below it.
class PopupStyle : public QProxyStyle {
public:
    explicit PopupStyle(bool popup) : m_popup(popup) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        // Only this one hint is replaced; sizes and other hints still come from the underlying
        // style, so the expected heights can be read from it.
        if (hint == SH_ComboBox_Popup) return m_popup;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }

private:
    bool m_popup;
};

// Adds one W at a time until the text is at least as wide as asked, so it overshoots by less than
// one letter. A width of 0 gives an empty text.
QString TextWiderThan(const QFontMetrics& metrics, int width) {
    QString text;
    while (metrics.horizontalAdvance(text) < width) text += QLatin1Char('W');
    return text;
}

}  // namespace

// Most tests build a Host, open the list and read the frame's geometry or the event log. An open
// list only moves its highlight; the combo box's value changes when a row is committed.
class ComboBoxTest : public QObject {
    Q_OBJECT

private slots:
    void tooltips_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("expected");  // the row that gets the text, -1 for none
        QTest::newRow("negative means the last") << -1 << 3;
        QTest::newRow("first") << 0 << 0;
        QTest::newRow("last row") << 3 << 3;
        QTest::newRow("past the last") << 4 << -1;
    }
    void tooltips() {
        QFETCH(int, row);
        QFETCH(int, expected);
        CMOXComboBox combo;
        combo.addItem(QStringLiteral("alpha"));
        // The three ways of adding an entry each have to set the tooltip to the entry's text. The
        // insertion at 2 pushes delta down, giving alpha, beta, gamma, delta, so the last row is
        // 3.
        combo.addItem(QIcon(), QStringLiteral("beta"), 7);
        combo.addItem(QStringLiteral("delta"));
        combo.insertItem(2, QStringLiteral("gamma"));
        QCOMPARE(combo.itemText(2), QStringLiteral("gamma"));
        for (int i = 0; i < combo.count(); ++i)
            QCOMPARE(combo.itemData(i, Qt::ToolTipRole).toString(), combo.itemText(i));
        // The caller's own data stays in its role beside the tooltip.
        QCOMPARE(combo.itemData(1).toInt(), 7);

        // Row -1 changes delta, the last entry; row 4 lies past it and changes nothing. The loop
        // checks the other rows too, which must keep their own text.
        combo.SetToolTipTextAtRow(QStringLiteral("tip"), row);
        for (int i = 0; i < combo.count(); ++i)
            QCOMPARE(combo.itemData(i, Qt::ToolTipRole).toString(),
                     i == expected ? QStringLiteral("tip") : combo.itemText(i));
    }

    void withoutOwnList() {
        // With false the box creates no list of its own. Both getters then give null, and the
        // calls that work through the list have to do nothing instead of failing.
        CMOXComboBox combo(nullptr, false);
        QVERIFY(!combo.GetListWidget());
        QVERIFY(!combo.GetPopupView());
        for (const char* text : {"b", "c", "a"}) combo.addItem(QString::fromLatin1(text));
        combo.SetSortingEnabled(true);
        combo.Sort(Qt::AscendingOrder);
        combo.SetToolTipTextAtRow(QStringLiteral("tip"), 0);
        // Still in the order added, and without a tooltip, since sorting and tooltips both go
        // through the list.
        QCOMPARE(combo.itemText(0), QStringLiteral("b"));
        QCOMPARE(combo.itemData(0, Qt::ToolTipRole), QVariant());

        // The same entries in a box with its own list do get sorted, which shows that the missing
        // list made the difference above.
        CMOXComboBox sorted;
        for (const char* text : {"b", "c", "a"}) sorted.addItem(QString::fromLatin1(text));
        sorted.Sort(Qt::AscendingOrder);
        QCOMPARE(sorted.itemText(0), QStringLiteral("a"));
    }

    void dropDownHeight_data() {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("rows");
        QTest::newRow("3 of 10") << 3 << 3;
        QTest::newRow("10 of 10") << 10 << 10;
        QTest::newRow("11 of 10") << 11 << 10;
        QTest::newRow("30 of 10") << 30 << 10;
    }
    void dropDownHeight() {
        QFETCH(int, entries);
        QFETCH(int, rows);
        // setStyle does not take ownership, so the style is declared before the host and is
        // destroyed after it, even when a check returns early.
        PopupStyle below(false);
        Host host(entries);
        host.combo->setStyle(&below);
        host.combo->setMaxVisibleItems(10);
        host.open();
        QStyleOptionComboBox option;
        option.initFrom(host.combo);
        QStyle* style = host.combo->style();
        QCOMPARE(host.list()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        auto* layout = qobject_cast<QBoxLayout*>(VRQtFindLayoutForWidget(host.list()));
        QVERIFY(layout);
        const QMargins margins = layout->contentsMargins();
        const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, host.combo);
        const int vmargin = style->pixelMetric(QStyle::PM_MenuVMargin, &option, host.combo);
        // The height is the visible rows plus frame and menu margin on both sides and the layout's
        // own margins. With rows of 20, a frame of 1 and no other margins, 11 entries show 10
        // rows: 10 * 20 + 2 * 1 = 202.
        QCOMPARE(host.frame()->height(),
                 rows * RowHeight(host.combo) + 2 * (frame + vmargin) + margins.top() + margins.bottom());
        // Whatever else shares the frame's layout must be hidden, or it would take height from the
        // rows. Items that are not widgets give null here.
        for (int i = 0; i < layout->count(); ++i) {
            QWidget* other = layout->itemAt(i)->widget();
            if (other && other != host.list()) QVERIFY(other->isHidden());
        }
        host.combo->hidePopup();
        host.combo->setStyle(nullptr);
    }

    // In the popup style the list shows every entry, capped at the screen.
    void popupStyleHeight_data() {
        QTest::addColumn<int>("entries");
        QTest::addColumn<bool>("capped");
        QTest::newRow("fits") << 3 << false;
        QTest::newRow("taller than the screen") << 200 << true;
    }
    void popupStyleHeight() {
        QFETCH(int, entries);
        QFETCH(bool, capped);
        PopupStyle style(true);
        Host host(entries);
        host.combo->setStyle(&style);
        host.open();
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        if (capped) {
            // Height, top and bottom together pin the frame to the screen's available area, not
            // just to its size.
            QCOMPARE(host.frame()->height(), available.height());
            QCOMPARE(host.frame()->y(), available.top());
            QCOMPARE(host.frame()->geometry().bottom(), available.bottom());
        } else {
            // Frame and margins may add something, but less than two rows: 3 entries must give at
            // least 3 and under 5 row heights.
            QVERIFY(host.frame()->height() >= entries * RowHeight(host.combo));
            QVERIFY(host.frame()->height() < (entries + 2) * RowHeight(host.combo));
        }
        host.combo->hidePopup();
        host.combo->setStyle(nullptr);
    }

    void dropDownWidth_data() {
        QTest::addColumn<int>("factor");  // the widest entry over the combo box's width
        QTest::addColumn<int>("expected");  // the frame's width over the combo box's width, in thirds
        QTest::addColumn<bool>("scrollBar");
        QTest::newRow("narrower than the combo box") << 0 << 3 << false;
        QTest::newRow("five times as wide") << 5 << 9 << true;
    }
    void dropDownWidth() {
        QFETCH(int, factor);
        QFETCH(int, expected);
        QFETCH(bool, scrollBar);
        const int comboWidth = 120;
        Host host(0, QString(), comboWidth);
        host.combo->addItem(QStringLiteral("a"));
        // Factor 0 gives an empty entry, so the list falls back to the combo box's width. Factor 5
        // asks for 600 pixels or more and is held at three times 120, which is 360.
        host.combo->addItem(TextWiderThan(host.list()->fontMetrics(), factor * comboWidth));
        host.open();
        // Compared in thirds to stay in whole numbers: 360 * 3 equals 9 * 120.
        QCOMPARE(host.frame()->width() * 3, expected * comboWidth);
        QCOMPARE(host.list()->horizontalScrollBarPolicy(), scrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        // A list with a scroll bar still opens at the left end of its entries.
        QCOMPARE(host.list()->horizontalScrollBar()->value(), 0);
    }

    // Twice as wide as the combo box fits below three times, unless the
    // window's right edge is nearer: at that edge and one pixel inside it.
    void widthKeptInsideTheWindow_data() {
        QTest::addColumn<int>("inside");  // the window's right edge before the list's own, -1 for ample
        QTest::addColumn<int>("cut");
        QTest::newRow("ample") << -1 << 0;
        QTest::newRow("edge at the list's edge") << 0 << 0;
        QTest::newRow("edge one inside") << 1 << 1;
    }
    void widthKeptInsideTheWindow() {
        QFETCH(int, inside);
        QFETCH(int, cut);
        QWidget probe;
        const QString text = TextWiderThan(probe.fontMetrics(), 240);
        // A first host with ample room measures the width the list takes by itself, since that
        // depends on the font.
        Host wide(1, text, 120);
        wide.open();
        const int hint = wide.frame()->width();
        wide.combo->hidePopup();
        // The measured width has to lie strictly between the combo box's 120 and the limit of 360,
        // or the window's edge would not be what decides below.
        QVERIFY(hint > 120 && hint < 360);
        // The combo box sits 10 pixels into the window, whose right() is x + width - 1.
        const int window = inside < 0 ? 700 : 10 + hint - inside + 1;
        // For a measured width of 250, inside 0 gives a window 261 wide whose right() is 260; less
        // the 10 on the left, 250 remain and nothing is cut. Inside 1 leaves 249, one pixel less.
        Host host(1, text, 120, QRect(0, 0, window, 100));
        host.open();
        QCOMPARE(host.frame()->width(), hint - cut);
    }

    void nearTheScreenEdge_data() {
        // The combo box's left edge, from the available right edge; its
        // window reaches past the screen.
        QTest::addColumn<int>("fromRight");
        QTest::addColumn<bool>("moved");
        QTest::newRow("room to spare") << 400 << false;
        QTest::newRow("overhangs") << 30 << true;
    }
    void nearTheScreenEdge() {
        QFETCH(int, fromRight);
        QFETCH(bool, moved);
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        // The 10 pixels taken off here are the combo box's offset in the window, so its left edge
        // lands fromRight pixels before the available right edge. With 30 left, a list at least 50
        // wide has to overhang.
        Host host(3, QStringLiteral("entry"), 50, QRect(available.right() - fromRight - 10, 100, 500, 100));
        host.combo->setMinimumWidth(50);
        host.open();
        // Once the toolkit has placed the frame.
        host.combo->ResizeDropdownToItemCount();
        const int left = host.combo->mapToGlobal(QPoint(0, 0)).x();
        QVERIFY(host.frame()->width() >= 50);
        if (moved) {
            // An overhanging list is shifted left until its right edge meets the screen's; it is
            // not made narrower than the combo box.
            QCOMPARE(host.frame()->geometry().right(), available.right());
        } else {
            QCOMPARE(host.frame()->x(), left);
        }
        QVERIFY(host.frame()->x() >= available.left());
    }

    // Each test opens the list on row 1 of 4 with row 0 disabled. A commit logs the change before
    // the activation; choosing the row that is already current closes the list and logs nothing.
    void openList_data() {
        QTest::addColumn<QString>("actions");  // d: Down, u: Up, r: Return, e: Escape, f: F4, c0..9: click row
        QTest::addColumn<int>("value");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<bool>("open");
        QTest::newRow("arrows emit nothing") << "dd" << 1 << QStringList() << true;
        QTest::newRow("up at the first row") << "u" << 1 << QStringList() << true;
        QTest::newRow("down past the last row") << "dddd" << 1 << QStringList() << true;
        QTest::newRow("escape keeps the value") << "de" << 1 << QStringList() << false;
        QTest::newRow("F4 keeps the value") << "df" << 1 << QStringList() << false;
        QTest::newRow("return commits") << "dr" << 2 << QStringList{"changed 2", "activated 2"} << false;
        QTest::newRow("return on the current row") << "r" << 1 << QStringList() << false;
        QTest::newRow("click another row") << "c3" << 3 << QStringList{"changed 3", "activated 3"} << false;
        QTest::newRow("click the current row") << "c1" << 1 << QStringList() << false;
        // Up does reach the disabled row: had the highlight stayed on row 1, Return would have
        // closed the list as in "return on the current row". Return on a disabled row leaves it
        // open.
        QTest::newRow("return on a disabled row") << "ur" << 1 << QStringList() << true;
    }
    void openList() {
        QFETCH(QString, actions);
        QFETCH(int, value);
        QFETCH(QStringList, events);
        QFETCH(bool, open);
        Host host(4);
        host.list()->item(0)->setFlags(host.list()->item(0)->flags() & ~Qt::ItemIsEnabled);
        host.combo->setCurrentIndex(1);
        // Selecting row 1 in the setup may log events of its own.
        host.events.clear();
        host.open();
        QCOMPARE(host.list()->currentRow(), 1);
        for (int i = 0; i < actions.size(); ++i) {
            switch (actions.at(i).toLatin1()) {
            case 'd': QTest::keyClick(host.list(), Qt::Key_Down); break;
            case 'u': QTest::keyClick(host.list(), Qt::Key_Up); break;
            case 'r': QTest::keyClick(host.list(), Qt::Key_Return); break;
            case 'e': QTest::keyClick(host.list(), Qt::Key_Escape); break;
            case 'f': QTest::keyClick(host.list(), Qt::Key_F4); break;
            // The digit after c is consumed here: "c3" clicks row 3, and the loop goes on behind
            // the 3.
            case 'c': host.clickRow(actions.at(++i).digitValue()); break;
            }
        }
        QCOMPARE(host.events, events);
        QCOMPARE(host.combo->currentIndex(), value);
        QCOMPARE(host.combo->GetCurrentRow(), value);
        QCOMPARE(host.frame()->isVisible(), open);
        // Selection is disabled for as long as the list is open, which is why moving the highlight
        // commits nothing.
        QCOMPARE(host.combo->IsSelectionDisabled(), open);
        if (open) host.combo->hidePopup();
        QVERIFY(!host.combo->IsSelectionDisabled());
        // Closing the list afterwards must not commit the highlighted row late.
        QCOMPARE(host.events, events);
    }

    void keysOnTheClosedComboBox_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("opens");
        QTest::newRow("return") << int(Qt::Key_Return) << true;
        QTest::newRow("enter") << int(Qt::Key_Enter) << true;
        QTest::newRow("down") << int(Qt::Key_Down) << true;
        QTest::newRow("escape") << int(Qt::Key_Escape) << false;
        QTest::newRow("up") << int(Qt::Key_Up) << false;
    }
    void keysOnTheClosedComboBox() {
        QFETCH(int, key);
        QFETCH(bool, opens);
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* combo = new CMOXComboBox(&dialog);
        combo->addItem(QStringLiteral("one"));
        combo->addItem(QStringLiteral("two"));
        auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
        // Return or Enter that the combo box let through would press this default button, which
        // the spy would count.
        ok->setDefault(true);
        layout->addWidget(combo);
        layout->addWidget(ok);
        QSignalSpy clicked(ok, &QPushButton::clicked);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key(key));
        QCOMPARE(combo->GetPopupFrame()->isVisible(), opens);
        QCOMPARE(combo->currentIndex(), 0);
        if (opens) QCOMPARE(clicked.count(), 0);
        combo->hidePopup();
    }

    void selectionByCodeCommits() {
        Host host(4);
        host.events.clear();
        // Unlike arrow keys in the open list, a row set by code while the list is closed commits
        // at once.
        host.list()->setCurrentRow(2);
        QCOMPARE(host.events, (QStringList{"changed 2", "activated 2"}));
        QCOMPARE(host.combo->currentIndex(), 2);
        host.combo->setCurrentIndex(3);
        QCOMPARE(host.combo->GetCurrentRow(), 3);
        // Setting only this flag drops ItemIsSelectable, so row 0 is enabled but cannot be
        // selected and the default selection moves on to row 1.
        host.list()->item(0)->setFlags(Qt::ItemIsEnabled);
        host.list()->SetDefaultSelection();
        // value(0) gives an invalid index, row -1, when nothing is selected, so the check fails
        // instead of reading past the end.
        QCOMPARE(host.list()->selectionModel()->selectedIndexes().value(0).row(), 1);
    }

    void commitFitsTheEntry_data() {
        QTest::addColumn<bool>("resize");
        QTest::addColumn<bool>("expanding");
        QTest::addColumn<int>("maximum");  // 0 for none
        QTest::addColumn<QString>("width");  // "hint", "max" or "same"
        // In the maximum column -1 sets the limit to the hint and -2 to one below it. For a hint
        // of 170, a limit of 170 gives a width of 170 and a limit of 169 gives 169.
        QTest::newRow("fits the entry") << true << false << 0 << "hint";
        QTest::newRow("at the maximum") << true << false << -1 << "hint";
        QTest::newRow("past the maximum") << true << false << -2 << "max";
        QTest::newRow("resize off") << false << false << 0 << "same";
        QTest::newRow("expanding") << true << true << 0 << "same";
    }
    void commitFitsTheEntry() {
        QFETCH(bool, resize);
        QFETCH(bool, expanding);
        QFETCH(int, maximum);
        QFETCH(QString, width);
        Host host(0, QString(), 60);
        host.combo->addItem(QStringLiteral("x"));
        host.combo->addItem(QStringLiteral("a rather longer entry"));
        host.combo->setCurrentIndex(1);
        // Read while the longer entry is current, as that is the one clicked later.
        const int hint = host.combo->GetWidthHint();
        host.combo->setCurrentIndex(0);
        // Back to 60 after the selections above, so a changed width at the end comes from the
        // click alone.
        host.combo->resize(60, host.combo->height());
        host.combo->m_resizeOnCommit = resize;
        if (expanding) host.combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        if (maximum == -1) host.combo->setMaximumWidth(hint);
        if (maximum == -2) host.combo->setMaximumWidth(hint - 1);
        host.open();
        host.clickRow(1);
        QCOMPARE(host.combo->currentIndex(), 1);
        const int expected = width == QLatin1String("hint") ? hint : width == QLatin1String("max") ? hint - 1 : 60;
        QCOMPARE(host.combo->width(), expected);
    }

    void dialogLeavesItsWidthAlone() {
        CMOXDialog dialog(nullptr);
        auto* layout = new QVBoxLayout(&dialog);
        auto* mine = new CMOXComboBox(&dialog);
        auto* theirs = new QComboBox(&dialog);
        // Both boxes get the same wide entry, so only their type can explain the different minimum
        // widths the dialog leaves them with.
        for (QComboBox* box : {static_cast<QComboBox*>(mine), theirs}) {
            box->addItem(QString(20, QLatin1Char('W')));
            layout->addWidget(box);
        }
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(mine->minimumWidth(), 0);
        QVERIFY(theirs->minimumWidth() > 0);
    }

    void picture() {
        Host host(12, QStringLiteral("entry number "));
        host.list()->item(4)->setText(QStringLiteral("a much longer entry than the others, to show the scroll bar"));
        host.combo->setCurrentIndex(2);
        host.open();
        // Moves the highlight to row 3 while the combo box's value stays at 2, so the picture
        // shows the highlight away from the current entry.
        QTest::keyClick(host.list(), Qt::Key_Down);
        // Only the saving is checked; the picture is for looking at and is compared with nothing.
        QVERIFY(host.frame()->grab().toImage().save(tmoxqtest::TestOutputPath(QStringLiteral("combo-box-list.png"))));
        host.combo->hidePopup();
    }
};
TMOX_QTEST_CLASS(ComboBoxTest)

#include "CMOXComboBox_test.moc"
