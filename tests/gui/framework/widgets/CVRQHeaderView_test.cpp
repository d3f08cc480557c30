// The header view and the two-level sort header: names, elided labels and
// their tooltips, section positions, truncated flags, and the sort keys'
// pictures and sizes.
#include <QHelpEvent>
#include <QStandardItemModel>
#include <QToolTip>
#include <QTreeView>
#include <QtTest>

#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "support/qt/QtTestMain.h"

namespace {

// Records the option each section is drawn with.
class RecordingHeader : public CVRQHeaderView {
public:
    using CVRQHeaderView::CVRQHeaderView;
    // Keeps a copy of the option under its section number before the base class draws. The method
    // is const, hence the mutable map. A section painted again overwrites its entry, so a test
    // reads the latest paint.
    void DrawHeader(const QStyleOptionHeader& option, QPainter& painter, int section) const override {
        m_options[section] = option;
        CVRQHeaderView::DrawHeader(option, painter, section);
    }
    mutable QMap<int, QStyleOptionHeader> m_options;
};

// The model has one row and as many columns as there are titles; the parent owns it.
QStandardItemModel* MakeModel(QObject* parent, const QStringList& titles) {
    auto* model = new QStandardItemModel(1, titles.size(), parent);
    model->setHorizontalHeaderLabels(titles);
    return model;
}

// The view is declared first because the header and the model are created with it as their parent,
// and members are initialised in the order of declaration. The view also deletes both, so the
// plain pointers need no clean-up.
struct HeaderFixture {
    QTreeView view;
    RecordingHeader* header = new RecordingHeader(&view);
    QStandardItemModel* model;

    explicit HeaderFixture(const QStringList& titles) : model(MakeModel(&view, titles)) {
        view.setHeader(header);
        view.setModel(model);
        // A stretched last section would take up the free width of the view, and a width set with
        // resizeSection would not hold for it.
        header->setStretchLastSection(false);
        view.resize(600, 200);
        view.show();
    }
    // Grabbing renders the header at once, without waiting for a paint event; the picture itself
    // is thrown away.
    void Paint() { header->grab(); }
};

}  // namespace

// The tests with a fixture change the model or the sections, paint, and then compare the recorded
// options or the flags. The remaining ones ask a header directly for its names, keys, sizes and
// rectangles.
class CVRQHeaderViewTest : public QObject {
    Q_OBJECT

private slots:
    // When this fails, Qt Test runs none of the test functions of the class.
    void initTestCase() { QVERIFY(MOXLoadAllResources()); }

    // A name passed in wins over one built from the owner's name. An owner without a name gives
    // the fixed fallback, and without an owner the name stays empty.
    void objectNameFollowsTheOwner() {
        QWidget named;
        named.setObjectName(QStringLiteral("changes"));
        QWidget unnamed;
        QCOMPARE(CVRQHeaderView(&named).objectName(), QStringLiteral("changes_header_view"));
        QCOMPARE(CVRQHeaderView(&unnamed).objectName(), QStringLiteral("corvane_header_view"));
        QCOMPARE(CVRQHeaderView(&named, "given").objectName(), QStringLiteral("given"));
        QCOMPARE(CVRQHeaderView(nullptr).objectName(), QString());
        // Section 3 does not exist here, as the header has no model, yet the minimum size must
        // still be positive.
        QVERIFY(CVRQHeaderView(nullptr).GetMinimumSectionSize(3) > 0);
    }

    void elidedLabelsAreRecordedAndGetTheirTooltip() {
        HeaderFixture f({QStringLiteral("Short"), QStringLiteral("A very long column title<>")});
        // The tooltip text differs from the title, which shows that the tooltip role is used, and
        // its ampersand shows that the text is escaped before it is wrapped in html tags.
        f.model->setHeaderData(1, Qt::Horizontal, QStringLiteral("Full & title"), Qt::ToolTipRole);
        f.header->resizeSection(0, 200);
        // 40 pixels are too few for the long title, while 200 hold "Short" easily.
        f.header->resizeSection(1, 40);
        QVERIFY(QTest::qWaitForWindowActive(&f.view));
        f.Paint();
        QVERIFY(!f.header->LabelWasTruncated(0));
        QVERIFY(f.header->LabelWasTruncated(1));
        // A point in the middle of the narrow section: it starts at 200 and is 40 wide, so x1 is
        // 220.
        const int x1 = f.header->sectionViewportPosition(1) + 20;
        QHelpEvent over(QEvent::ToolTip, QPoint(x1, 5), f.header->mapToGlobal(QPoint(x1, 5)));
        QVERIFY(QApplication::sendEvent(f.header->viewport(), &over));
        QCOMPARE(QToolTip::text(), QStringLiteral("<html>Full &amp; title</html>"));
        QHelpEvent fits(QEvent::ToolTip, QPoint(20, 5), f.header->mapToGlobal(QPoint(20, 5)));
        QVERIFY(QApplication::sendEvent(f.header->viewport(), &fits));
        // Qt hides a tooltip after a short delay, so this has to poll.
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    void sectionPositionsCountHiddenSections() {
        HeaderFixture f({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        // With section 0 hidden, section 1 is the first one visible, but it is still drawn as
        // Middle and not as Beginning.
        f.header->hideSection(0);
        f.Paint();
        QCOMPARE(f.header->m_options.value(1).position, QStyleOptionHeader::Middle);
        QCOMPARE(f.header->m_options.value(2).position, QStyleOptionHeader::End);
        HeaderFixture one({QStringLiteral("only")});
        one.Paint();
        QCOMPARE(one.header->m_options.value(0).position, QStyleOptionHeader::OnlyOneSection);
    }

    void foregroundOfAValidColourColoursTheLabel() {
        HeaderFixture f({QStringLiteral("a"), QStringLiteral("b")});
        f.model->setHeaderData(0, Qt::Horizontal, QColor(Qt::red), Qt::ForegroundRole);
        // An invalid colour must not reach the option; the label then keeps the header's own text
        // colour.
        f.model->setHeaderData(1, Qt::Horizontal, QColor(), Qt::ForegroundRole);
        f.Paint();
        QCOMPARE(f.header->m_options.value(0).palette.color(QPalette::ButtonText), QColor(Qt::red));
        QCOMPARE(f.header->m_options.value(1).palette.color(QPalette::ButtonText),
                 f.header->palette().color(QPalette::ButtonText));
    }

    void truncatedFlagsFollowTheColumns() {
        HeaderFixture f({QStringLiteral("a"), QStringLiteral("b")});
        QCOMPARE(f.header->TruncatedFlagCount(), 2);
        // Setting a flag beyond the end grows the list just far enough: index 6 needs seven flags.
        f.header->SetLabelWasTruncated(6, true);
        QCOMPARE(f.header->TruncatedFlagCount(), 7);
        f.model->insertColumn(1);
        QCOMPARE(f.header->TruncatedFlagCount(), 3);  // the section count changed: rebuilt
        // Two of the three columns go, starting at column 0, and one flag is left.
        f.model->removeColumns(0, 2);
        QCOMPARE(f.header->TruncatedFlagCount(), 1);
    }

    void sortHeaderPicturesAndOrders() {
        QTreeView view;
        auto* header = new CVRQCustSortHeaderView(&view, "CVRQCustSortHeaderView");
        view.setHeader(header);
        view.setModel(MakeModel(&view, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
        QCOMPARE(header->objectName(), QStringLiteral("CVRQCustSortHeaderView"));
        QVERIFY(header->sectionsMovable());
        // Without a sort key no section has a picture, and so the size adjustment below leaves 50
        // x 20 as it is.
        for (int s = 0; s < 3; ++s) QVERIFY(header->SortIndicatorPixmap(s) == nullptr);
        QSize size(50, 20);
        header->AdjustSizeForSortIndicator(size, 0);
        QCOMPARE(size, QSize(50, 20));
        header->SetPrimarySortCol(2);
        header->m_primarySortOrder = Qt::DescendingOrder;
        // The secondary order is not set here, so the ascending picture also checks its initial
        // value.
        header->SetSecondarySortCol(0);
        QCOMPARE(header->SortIndicatorPixmap(2), g_ppixmapPrimarySortDescend);
        QCOMPARE(header->SortIndicatorPixmap(0), g_ppixmapSecondarySortAscSideBySide);
        QVERIFY(header->SortIndicatorPixmap(1) == nullptr);
        QCOMPARE(header->GetSortIndicatorOrder(2), Qt::DescendingOrder);
        // A section that is no sort key answers with ascending order.
        QCOMPARE(header->GetSortIndicatorOrder(-1), Qt::AscendingOrder);
        // Column 0 now has a picture, which needs room beside the label; the size is changed in
        // place.
        header->AdjustSizeForSortIndicator(size, 0);
        QVERIFY(size.width() > 50);
        header->SetSecondarySortCol(2);  // equal keys: the primary wins
        QCOMPARE(header->SortIndicatorPixmap(2), g_ppixmapPrimarySortDescend);
        QCOMPARE(header->GetSortIndicatorOrder(2), Qt::DescendingOrder);
        header->SetPrimarySortCol(9);  // out of range: stored, nothing repainted
        QCOMPARE(header->m_primarySortCol, 9);
    }

    void indicatorRectangleGrowsUpAndLeftForALargePicture() {
        const QRect arrow(100, 10, 8, 4);
        // The right and bottom edges stay, at 107 and 13. The width rises from 8 to 19, which puts
        // the left edge at 89. The top goes up by the one missing pixel of height plus 2, from 10
        // to 7.
        const QRect grown = CVRQCustSortHeaderView::SortIndicatorTargetRect(arrow, QSize(19, 5));
        QCOMPARE(grown.right(), arrow.right());
        QCOMPARE(grown.width(), 19);
        QCOMPARE(grown.bottom(), arrow.bottom());
        QCOMPARE(grown.top(), arrow.top() + (4 - 5 - 2));
        // A picture that fits leaves the width alone, but the top still rises by 2, so the height
        // becomes 22.
        const QRect roomy = CVRQCustSortHeaderView::SortIndicatorTargetRect(QRect(0, 0, 20, 20), QSize(9, 5));
        QCOMPARE(roomy, QRect(0, -2, 20, 22));
    }
};
TMOX_QTEST_CLASS(CVRQHeaderViewTest)

#include "CVRQHeaderView_test.moc"
