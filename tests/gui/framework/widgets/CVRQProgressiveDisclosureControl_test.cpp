// The disclosure section: polishing moves the form's widgets into the
// contents box, clicks and keys open and close it, and the height
// difference the dialog uses.
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include "gui/framework/widgets/CVRQProgressiveDisclosureControl.h"
#include "support/qt/QtTestMain.h"

namespace {

// Puts one disclosure control in a dialog, shows it, and checks its layout, signals, keys and
// painting from outside. Square supplies two pictures that differ in size and colour, so geometry
// and pixels tell which one is in use. Section lays out three checkboxes on the control before the
// dialog is shown; showing it polishes the control, and the tests then look for the same
// checkboxes in the contents box.
QPixmap Square(int side, QColor colour) {
    QPixmap p(side, side);
    p.fill(colour);
    return p;
}

// The dialog owns the control and, through it, the checkboxes; the list only points at them, in
// creation order.
struct Section {
    QDialog dialog;
    CVRQProgressiveDisclosureControl* control;
    QList<QCheckBox*> boxes;

    explicit Section(bool expandedByDefault, bool grid = false) {
        auto* outer = new QVBoxLayout(&dialog);
        control = new CVRQProgressiveDisclosureControl(&dialog, "more", QStringLiteral("More &options"),
                                                       Square(12, Qt::green), Square(10, Qt::red), expandedByDefault);
        outer->addWidget(control);
        QLayout* inner = nullptr;
        if (grid) {
            auto* g = new QGridLayout(control);
            for (int i = 0; i < 3; ++i) {
                boxes << new QCheckBox(QStringLiteral("option %1").arg(i), control);
                // Two columns: i = 0, 1, 2 land in cells (0,0), (0,1) and (1,0).
                g->addWidget(boxes.last(), i / 2, i % 2);
            }
            inner = g;
        } else {
            auto* v = new QVBoxLayout(control);
            for (int i = 0; i < 3; ++i) {
                boxes << new QCheckBox(QStringLiteral("option %1").arg(i), control);
                v->addWidget(boxes.last());
            }
            inner = v;
        }
        // Four different margins make a swapped side visible in the comparisons. They are set
        // before show(), because the tests expect them on the box's layout once the window is up.
        inner->setContentsMargins(7, 8, 9, 10);
        inner->setSpacing(5);
        control->setFocusPolicy(Qt::StrongFocus);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    }
};

}  // namespace

// Every slot builds its own dialog, so the open state and signal counts of one test cannot reach
// the next.
class CVRQProgressiveDisclosureControlTest : public QObject {
    Q_OBJECT

private slots:
    void polishMovesTheWidgetsIntoTheBox() {
        Section s(true);
        QGroupBox* box = s.control->GetContentsBox();
        QCOMPARE(s.control->layout()->count(), 1);
        QCOMPARE(s.control->layout()->itemAt(0)->widget(), static_cast<QWidget*>(box));
        QCOMPARE(s.control->layout()->spacing(), 0);
        QLayout* inner = box->layout();
        QCOMPARE(inner->count(), 3);
        for (int i = 0; i < 3; ++i) QCOMPARE(inner->itemAt(i)->widget(), static_cast<QWidget*>(s.boxes[i]));
        QCOMPARE(inner->contentsMargins(), QMargins(7, 8, 9, 10));
        QCOMPARE(inner->spacing(), 5);
        QVERIFY(s.control->IsExpanded());
    }

    void gridLayoutsKeepTheirCells() {
        Section s(true, true);
        auto* inner = qobject_cast<QGridLayout*>(s.control->GetContentsBox()->layout());
        QVERIFY(inner);
        // getItemPosition leaves these untouched for an index of -1, so a checkbox that got lost
        // fails on row -1 instead of matching a real cell.
        int row = -1, column = -1, rs = 0, cs = 0;
        inner->getItemPosition(inner->indexOf(s.boxes[2]), &row, &column, &rs, &cs);
        QCOMPARE(row, 1);
        QCOMPARE(column, 0);
        QCOMPARE(inner->contentsMargins(), QMargins(7, 8, 9, 10));
    }

    // A layout nested in the form's layout moves into the box with the
    // widgets and lays out there: its two labels keep the gap of the
    // layout that now holds it, in a box form and in a grid form.
    void nestedLayoutsLayOutInTheBox() {
        for (const bool grid : {false, true}) {
            const QByteArray form = grid ? "grid" : "box";
            QDialog dialog;
            auto* outer = new QVBoxLayout(&dialog);
            auto* control = new CVRQProgressiveDisclosureControl(&dialog, "more", QStringLiteral("More"),
                                                                  Square(12, Qt::green), Square(10, Qt::red), true);
            outer->addWidget(control);
            auto* first = new QLabel(QStringLiteral("first"), control);
            auto* second = new QLabel(QStringLiteral("second"), control);
            auto* nested = new QHBoxLayout;
            nested->addWidget(first);
            nested->addWidget(second);
            nested->addStretch(1);
            if (grid) {
                auto* g = new QGridLayout(control);
                g->addWidget(new QCheckBox(QStringLiteral("option"), control), 0, 0);
                g->addLayout(nested, 1, 0);
            } else {
                auto* v = new QVBoxLayout(control);
                v->addWidget(new QCheckBox(QStringLiteral("option"), control));
                v->addLayout(nested);
            }
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QGroupBox* box = control->GetContentsBox();
            QVERIFY2(nested->parentWidget() == box, form.constData());
            QCOMPARE(nested->parent(), static_cast<QObject*>(box->layout()));
            // No spacing was set on the nested layout, so it takes its parent layout's; without a
            // parent it would report -1, which the next check rules out.
            const int spacing = nested->spacing();
            QVERIFY2(spacing > 0, form.constData());
            // QRect::right() is left + width - 1, hence the extra 1: a label at 0 and 30 wide has
            // right 29, and with a spacing of 6 the next starts at 36, giving 36 - 29 - 1 = 6.
            QVERIFY2(second->geometry().left() - first->geometry().right() - 1 == spacing, form.constData());
        }
    }

    void clicksAndKeysToggle() {
        Section s(false);
        QVERIFY(!s.control->IsExpanded());
        // While closed the difference is the box's minimum size hint; once open, further down, it
        // is the box's actual height.
        const int collapsedHeight = s.control->ExpandedCollapsedHeightDifferential();
        QCOMPARE(collapsedHeight, s.control->GetContentsBox()->minimumSizeHint().height());
        QSignalSpy expanded(s.control, &CVRQProgressiveDisclosureControl::expanded);
        QSignalSpy collapsed(s.control, &CVRQProgressiveDisclosureControl::collapsed);
        QSignalSpy aboutToExpand(s.control, &CVRQProgressiveDisclosureControl::aboutToExpand);
        const QRect label = s.control->GetLabelRect();
        // The label is no click target: this click leaves the section closed, and the same click
        // on the arrow opens it.
        QTest::mouseClick(s.control, Qt::LeftButton, Qt::NoModifier, label.center());
        QVERIFY(!s.control->IsExpanded());
        QTest::mouseClick(s.control, Qt::LeftButton, Qt::NoModifier, s.control->GetArrowRect().center());
        QVERIFY(s.control->IsExpanded());
        QCOMPARE(aboutToExpand.count(), 1);
        QCOMPARE(expanded.count(), 1);
        s.control->SetExpanded(true);
        QCOMPARE(expanded.count(), 1);
        QCOMPARE(s.control->ExpandedCollapsedHeightDifferential(), s.control->GetContentsBox()->height());
        s.control->setFocus();
        QTest::keyClick(s.control, Qt::Key_Right);  // already open: swallowed
        QVERIFY(s.control->IsExpanded());
        QTest::keyClick(s.control, Qt::Key_Minus);
        QVERIFY(!s.control->IsExpanded());
        QCOMPARE(collapsed.count(), 1);
        QTest::keyClick(s.control, Qt::Key_Left);
        QCOMPARE(collapsed.count(), 1);
        QTest::keyClick(s.control, Qt::Key_Space);
        QVERIFY(s.control->IsExpanded());
        // Plus on an open section does not count as another opening: the 2 come from the arrow
        // click and from Space.
        QTest::keyClick(s.control, Qt::Key_Plus);
        QCOMPARE(expanded.count(), 2);
    }

    void headerGeometryAndSizeHint() {
        Section s(false);
        // A QRect built from two points includes both corners, so a right edge of 13 means a width
        // of 14. The closed section shows the 10-pixel picture, yet the header is measured with
        // the 12-pixel one.
        QCOMPARE(s.control->GetArrowRect(), QRect(QPoint(0, 0), QPoint(13, s.control->GetArrowRect().bottom())));
        QCOMPARE(s.control->GetLabelRect().left(), 12 + 1 + 6);
        QCOMPARE(s.control->contentsMargins().top(), s.control->GetArrowRect().height() + 2);
        QCOMPARE(s.control->sizeHint().height(),
                 std::max(s.control->GetArrowRect().height(), s.control->GetLabelRect().height()));
        QCOMPARE(s.control->property("labelText").toString(), QStringLiteral("More &options"));
        // The collapsed picture is drawn while closed.
        const QImage image = s.control->grab().toImage();
        // The centre falls inside the smaller picture too; green here would mean the open picture
        // was drawn.
        const QPoint centre = s.control->GetArrowRect().center();
        QCOMPARE(QColor(image.pixel(centre)), QColor(Qt::red));
    }

    void disablingThroughAConnectionKeepsTheHeader() {
        Section s(true);
        QCheckBox toggle;
        // toggled(true) arrives as setDisabled(true) and must disable the contents box while the
        // control itself stays enabled.
        QObject::connect(&toggle, &QCheckBox::toggled, s.control, &CVRQProgressiveDisclosureControl::setDisabled);
        toggle.setChecked(true);
        QVERIFY(!s.control->GetContentsBox()->isEnabled());
        QVERIFY(s.control->isEnabled());
    }
};
// The class has Q_OBJECT in a .cpp, so the moc output has to be included after it.
TMOX_QTEST_CLASS(CVRQProgressiveDisclosureControlTest)

#include "CVRQProgressiveDisclosureControl_test.moc"
