// The radio-button list: one checked item at a time, each toggle stored in
// its item's data at once and the data shown by the buttons, Return checks
// the focused button while Tab, Up and Down go to the view, a double click
// on the checked button signals once, and rows are never too low for the
// indicator.
#include <QCommonStyle>
#include <QDialog>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QVBoxLayout>
#include <QtTest>

#include "gui/framework/widgets/CVRRadioListDelegate.h"
#include "support/qt/QtTestMain.h"

namespace {

constexpr int kChecked = Qt::UserRole + 16;

// A list as the trigger editor sets it up: the delegate, and a persistent
// editor on every item.
struct Host {
    QDialog dialog;
    QListWidget* list = new QListWidget;
    CVRRadioListDelegate* delegate = new CVRRadioListDelegate(list);
    QSignalSpy doubleClicks{delegate, &CVRRadioListDelegate::signalMouseButtonDblClick};

    explicit Host(int checkedAtStart = -1) {
        dialog.setWindowTitle(QStringLiteral("Trigger"));
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(list);
        list->setItemDelegate(delegate);
        const QStringList moments{"Before the operation", "After the operation", "Instead of the operation"};
        for (int i = 0; i < moments.size(); ++i) {
            auto* item = new QListWidgetItem(moments[i], list);
            item->setData(kChecked, i == checkedAtStart);
        }
        for (int i = 0; i < list->count(); ++i) list->openPersistentEditor(list->item(i));
    }
    QRadioButton* Radio(int row) const { return qobject_cast<QRadioButton*>(list->itemWidget(list->item(row))); }
    QList<bool> Stored() const {
        QList<bool> values;
        for (int i = 0; i < list->count(); ++i) values << list->item(i)->data(kChecked).toBool();
        return values;
    }
    QList<bool> Shown() const {
        QList<bool> values;
        for (int i = 0; i < list->count(); ++i) values << Radio(i)->isChecked();
        return values;
    }
    bool Show() {
        dialog.show();
        return QTest::qWaitForWindowExposed(&dialog);
    }
};

}  // namespace

class CVRRadioListDelegateTest : public QObject {
    Q_OBJECT

private slots:
    void editorsShowTheItems() {
        Host host(1);
        QCOMPARE(CVRRadioListDelegate::CheckedRole, 272);
        for (int i = 0; i < host.list->count(); ++i) {
            QVERIFY(host.Radio(i));
            QCOMPARE(host.Radio(i)->text(), host.list->item(i)->text());
            QCOMPARE(host.Radio(i)->parentWidget(), host.list->viewport());
        }
        QCOMPARE(host.Shown(), (QList<bool>{false, true, false}));
    }

    void oneCheckedAtATimeAndStored() {
        Host host;
        QVERIFY(host.Show());
        QTest::mouseClick(host.Radio(0), Qt::LeftButton);
        QCOMPARE(host.Stored(), (QList<bool>{true, false, false}));
        QTest::mouseClick(host.Radio(2), Qt::LeftButton);
        QCOMPARE(host.Shown(), (QList<bool>{false, false, true}));
        QCOMPARE(host.Stored(), (QList<bool>{false, false, true}));
        QTest::mouseClick(host.Radio(2), Qt::LeftButton);  // a checked button stays checked
        QCOMPARE(host.Stored(), (QList<bool>{false, false, true}));
    }

    void dataReachesTheButtons() {
        Host host(0);
        host.list->item(2)->setData(kChecked, true);
        QCOMPARE(host.Shown(), (QList<bool>{false, false, true}));
        QCOMPARE(host.Stored(), (QList<bool>{false, false, true}));  // the unchecked one stored too
    }

    // Keys on a focused button: which button is checked after, and the
    // view's current row after (starting on row 1).
    void keys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("checked");
        QTest::addColumn<int>("current");
        QTest::newRow("Return") << int(Qt::Key_Return) << 1 << 1;
        QTest::newRow("Enter") << int(Qt::Key_Enter) << 1 << 1;
        QTest::newRow("Space") << int(Qt::Key_Space) << 1 << 1;
        QTest::newRow("Down") << int(Qt::Key_Down) << 0 << 2;
        QTest::newRow("Up") << int(Qt::Key_Up) << 0 << 0;
        QTest::newRow("letter") << int(Qt::Key_A) << 0 << 1;
    }
    void keys() {
        QFETCH(int, key);
        QFETCH(int, checked);
        QFETCH(int, current);
        Host host(0);
        QVERIFY(host.Show());
        host.list->setCurrentRow(1);
        host.Radio(1)->setFocus();
        QTest::keyClick(host.Radio(1), Qt::Key(key));
        QCOMPARE(host.Radio(checked)->isChecked(), true);
        QCOMPARE(host.Stored().indexOf(true), checked);
        QCOMPARE(host.list->currentRow(), current);
    }

    void doubleClickOnTheCheckedButtonOnly() {
        Host host(0);
        QVERIFY(host.Show());
        QMouseEvent unchecked(QEvent::MouseButtonDblClick, QPointF(4, 4), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(host.Radio(2), &unchecked);
        QCOMPARE(host.doubleClicks.count(), 0);
        QTest::mouseDClick(host.Radio(0), Qt::LeftButton);
        QCOMPARE(host.doubleClicks.count(), 1);
        QVERIFY(host.Radio(0)->isChecked());
        // A user's double click on another button: the first click checks
        // it, the double click then signals.
        QTest::mouseClick(host.Radio(1), Qt::LeftButton);
        QTest::mouseDClick(host.Radio(1), Qt::LeftButton);
        QCOMPARE(host.doubleClicks.count(), 2);
        QCOMPARE(host.Stored(), (QList<bool>{false, true, false}));
    }

    void rowsFitTheIndicator() {
        QCommonStyle style;
        QStyleOptionButton button;
        const int minimum = style.subElementRect(QStyle::SE_RadioButtonIndicator, &button, nullptr).height() + 7;
        Host host;
        QCOMPARE(host.delegate->MinimumRowHeight(), minimum);
        QStyleOptionViewItem option;
        QFont tiny = host.list->font();
        tiny.setPixelSize(2);
        option.font = tiny;
        option.fontMetrics = QFontMetrics(tiny);
        const QModelIndex index = host.list->model()->index(0, 0);
        QCOMPARE(host.delegate->sizeHint(option, index).height(), minimum);
        QFont huge = tiny;
        huge.setPixelSize(minimum * 3);
        option.font = huge;
        option.fontMetrics = QFontMetrics(huge);
        QVERIFY(host.delegate->sizeHint(option, index).height() > minimum);
    }

    void picture() {
        Host host(1);
        host.dialog.resize(300, 140);
        QVERIFY(host.Show());
        QVERIFY(host.dialog.grab().save(tmoxqtest::TestOutputPath(QStringLiteral("radio-list.png"))));
    }
};
TMOX_QTEST_CLASS(CVRRadioListDelegateTest)

#include "CVRRadioListDelegate_test.moc"
