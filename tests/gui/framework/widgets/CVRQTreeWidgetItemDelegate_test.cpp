// The tree widget delegate: cutting a text around the typed text, the
// adjusted style option, row heights and the drawn highlight colours.
#include <QPainter>
#include <QStandardItemModel>
#include <QTreeView>
#include <QtTest>

#include "gui/framework/widgets/CVRQTreeWidgetItem.h"
#include "gui/framework/widgets/CVRQTreeWidgetItemDelegate.h"
#include "support/qt/QtTestMain.h"

namespace {

// "piece" for plain pieces, "[piece]" for highlighted ones.
QStringList Pieces(const CVRQTreeWidgetItemDelegate& delegate, const QString& text) {
    // The list is filled by the delegate and holds pointers to the pieces, which have to be freed
    // before it goes out of scope.
    CTypeAheadHelperList list;
    delegate.SplitDisplayTextWithHighlightString(text, &list);
    QStringList out;
    // Positions in this list run from 1 to GetCount(), not from 0.
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        CTypeAheadHelper* piece = list.PieceAt(i);
        out << (piece->highlighted ? QLatin1Char('[') + piece->text + QLatin1Char(']') : piece->text);
    }
    // Comes last because it deletes the pieces; their texts were copied into the result by then.
    list.EmptyListAndDeleteContents();
    return out;
}

}  // namespace

class CVRQTreeWidgetItemDelegateTest : public QObject {
    Q_OBJECT

private slots:
    void textIsCutAroundTheTypedText_data() {
        QTest::addColumn<QString>("highlight");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("pieces");
        // Without a highlight the whole text is one plain piece, whereas an empty text, below,
        // gives no piece at all.
        QTest::newRow("no highlight") << "" << "xABy" << QStringList{"xABy"};
        QTest::newRow("ignores case, keeps the text's letters") << "ab" << "xABy" << QStringList{"x", "[AB]", "y"};
        // The search goes on behind a match: "aa" is found at 0, the next look starts at 2, and
        // the single "a" left over is plain.
        QTest::newRow("never overlapping") << "aa" << "aaa" << QStringList{"[aa]", "a"};
        QTest::newRow("several, at both ends") << "a" << "abca" << QStringList{"[a]", "bc", "[a]"};
        QTest::newRow("empty text") << "a" << "" << QStringList{};
        // "(." would be a broken pattern if it were read as a regular expression; here it has to
        // match as typed.
        QTest::newRow("regular expression characters are literal") << "(." << "x(.y" << QStringList{"x", "[(.]", "y"};
    }
    void textIsCutAroundTheTypedText() {
        QFETCH(QString, highlight);
        QFETCH(QString, text);
        QFETCH(QStringList, pieces);
        CVRQTreeWidgetItemDelegate delegate(nullptr);
        delegate.m_highlightText = highlight;
        QCOMPARE(Pieces(delegate, text), pieces);
        // A null list must be accepted. There is no result to compare, so the call only has to
        // return.
        delegate.SplitDisplayTextWithHighlightString(text, nullptr);
    }

    void styleOptionFollowsTheRow() {
        QStandardItemModel model(2, 2);
        // Marks only the cell in row 0, column 0; the cell at 1, 1, used further down, stays
        // normal.
        model.setData(model.index(0, 0), true, kVRQPsuedoDisabledRole);
        CVRQTreeWidgetItemDelegate delegate(nullptr);
        delegate.AddSectionElideModeOverride(1, Qt::ElideMiddle);
        QStyleOptionViewItem in;
        in.state = QStyle::State_Enabled | QStyle::State_MouseOver;
        in.textElideMode = Qt::ElideRight;
        QStyleOptionViewItem out;
        // The mouse is over the row, but without m_hoverRow this does not make it look selected.
        // The role alone removes the enabled state.
        delegate.AdjustStyleOptionForIndex(in, out, model.index(0, 0));
        QVERIFY(!out.state.testFlag(QStyle::State_Enabled));
        QVERIFY(!out.state.testFlag(QStyle::State_Selected));
        QCOMPARE(out.textElideMode, Qt::ElideRight);
        // Now the mouse-over state of the incoming option is turned into the selected look. The
        // cell at 1, 1 is also in the section with the override, so its text is cut in the middle.
        delegate.m_hoverRow = true;
        delegate.AdjustStyleOptionForIndex(in, out, model.index(1, 1));
        QVERIFY(out.state.testFlag(QStyle::State_Enabled));
        QVERIFY(out.state.testFlag(QStyle::State_Selected));
        QVERIFY(delegate.IsHoverRowItem(in));
        QCOMPARE(out.textElideMode, Qt::ElideMiddle);
        // Without overrides the mode of the incoming option applies again.
        delegate.ClearElideModeOverrides();
        delegate.AdjustStyleOptionForIndex(in, out, model.index(1, 1));
        QCOMPARE(out.textElideMode, Qt::ElideRight);
    }

    void rowHeightAdjustment() {
        QStandardItemModel model(2, 1);
        QPixmap icon(16, 16);
        icon.fill(Qt::blue);
        model.setData(model.index(0, 0), QStringLiteral("with icon"));
        model.setData(model.index(0, 0), icon, Qt::DecorationRole);
        model.setData(model.index(1, 0), QStringLiteral("plain"));
        CVRQTreeWidgetItemDelegate delegate(nullptr);
        QStyleOptionViewItem option;
        option.decorationSize = QSize(16, 16);
        const QSize plainBefore = delegate.sizeHint(option, model.index(1, 0));
        delegate.m_rowHeightAdjustment = true;
        // A row without an icon is measured as if the icon height were 0, so its text alone sets
        // the height, and 2 is added. Otherwise the 16 pixels reserved for icons would count here
        // too.
        QCOMPARE(delegate.sizeHint(option, model.index(1, 0)).height(),
                 QItemDelegate().sizeHint([&] {
                     QStyleOptionViewItem o = option;
                     o.decorationSize.setHeight(0);
                     return o;
                 }(), model.index(1, 0)).height() + 2);
        QVERIFY(plainBefore.isValid());
        const int withIcon = delegate.sizeHint(option, model.index(0, 0)).height();
        // A row with an icon keeps the normal measure and gets only 1 more.
        QCOMPARE(withIcon, QItemDelegate().sizeHint(option, model.index(0, 0)).height() + 1);
    }

    void highlightOnASelectedRowUsesTheComplementaryColour() {
        QStandardItemModel model(1, 1);
        model.setData(model.index(0, 0), QStringLiteral("MMMMMMMM"));
        QTreeView view;
        view.setModel(&model);
        auto* delegate = new CVRQTreeWidgetItemDelegate(&view);
        // The highlight covers the whole text, and the broad letters give enough solid pixels for
        // the pure colour to survive smoothing at the edges.
        delegate->m_highlightText = QStringLiteral("MMMMMMMM");
        delegate->m_highlightColor = QColor(255, 0, 0);
        view.setItemDelegate(delegate);
        view.resize(300, 100);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Collects the colours in the cell as it is painted at the moment of the call, without
        // alpha, so it can be used before and after selecting.
        const auto colours = [&]() {
            const QImage image = view.viewport()->grab(view.visualRect(model.index(0, 0))).toImage();
            QSet<QRgb> seen;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) seen.insert(image.pixel(x, y) & 0xFFFFFF);
            return seen;
        };
        QVERIFY(colours().contains(qRgb(255, 0, 0) & 0xFFFFFF));
        view.selectionModel()->select(model.index(0, 0), QItemSelectionModel::Select);
        const QSet<QRgb> selected = colours();
        // The complement of (255, 0, 0) is (0, 255, 255). The check asks only that no pure red is
        // left in the selected cell, since the exact shades depend on the style.
        QVERIFY(!selected.contains(qRgb(255, 0, 0) & 0xFFFFFF));
    }
};
TMOX_QTEST_CLASS(CVRQTreeWidgetItemDelegateTest)

#include "CVRQTreeWidgetItemDelegate_test.moc"
