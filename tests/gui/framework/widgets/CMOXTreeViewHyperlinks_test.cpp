// Hyperlink cells in the client's tree view: kept in step with the row
// selection (the selected link colours), and link clicks passed on.
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>

#include "gui/framework/views/CVRQHyperlinkLabel.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "support/qt/QtTestMain.h"

namespace {

// Replaces the view's virtual link handler with one that records the target, so the test can see
// which links arrive.
class LinkView : public CMOXTreeView {
public:
    LinkView() : CMOXTreeView(nullptr, false) {}
    QStringList clicked;

protected:
    void slotHyperlinkClicked(const QString& link) override { clicked << link; }
};

}  // namespace

class CMOXTreeViewHyperlinksTest : public QObject {
    Q_OBJECT

private slots:
    void cellsFollowTheSelection() {
        QStandardItemModel model;
        model.setColumnCount(2);
        for (int r = 0; r < 3; ++r)
            model.appendRow({new QStandardItem(QString::number(r)), new QStandardItem});
        LinkView view;
        view.setModel(&model);
        view.setSelectionMode(QAbstractItemView::SingleSelection);
        view.resize(300, 200);
        // The two highlight colours are distinct and unusual, so finding one in a cell's text
        // shows that it came from this palette.
        QPalette palette = view.palette();
        palette.setColor(QPalette::Active, QPalette::HighlightedText, QColor(1, 2, 3));
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText, QColor(4, 5, 6));
        view.setPalette(palette);
        QList<CVRQHyperlinkTreeViewCell*> cells;
        for (int r = 0; r < 3; ++r) {
            auto* cell = new CVRQHyperlinkTreeViewCell(&view, CZQString("link"), CZQString("target"));
            view.SetHyperlinkTreeViewCellAtIndex(model.index(r, 1), cell);
            cells << cell;
        }
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Delivers events still queued from showing the view before the selection is changed.
        QApplication::sendPostedEvents();

        // Only column 0 is named, but the Rows flag extends the selection to column 1, where the
        // link cells sit.
        view.selectionModel()->select(model.index(1, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QVERIFY(cells.at(1)->IsCellSelected());
        QVERIFY(!cells.at(0)->IsCellSelected());
        // Whether the window is active depends on the platform, so either palette group's colour
        // is accepted.
        QVERIFY(cells.at(1)->text().contains(QLatin1String("rgb(4,5,6)")) ||
                cells.at(1)->text().contains(QLatin1String("rgb(1,2,3)")));
        view.selectionModel()->select(model.index(2, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QVERIFY(!cells.at(1)->IsCellSelected());
        // Losing the selection must also remove the style block from the text, not just reset the
        // flag.
        QVERIFY(!cells.at(1)->text().contains(QLatin1String("<style")));
        QVERIFY(cells.at(2)->IsCellSelected());

        // The label's signal is emitted directly, which tests the connection to the view without
        // having to hit the link with the mouse.
        emit cells.at(0)->linkActivated(QStringLiteral("target"));
        QCOMPARE(view.clicked, QStringList({"target"}));
    }
};

TMOX_QTEST_CLASS(CMOXTreeViewHyperlinksTest)
#include "CMOXTreeViewHyperlinks_test.moc"
