// The diagram: which branches become boxes, box widths and places, the
// lines, the shortened names and the tooltips (plain text, eight lines of
// comment at most).
#include <QApplication>
#include <QFontMetrics>
#include <QGraphicsTextItem>
#include <QTextDocument>
#include <QToolTip>
#include <QtTest>
#include <memory>

#include "BranchTreeFixture.h"
#include "gui/branchtree/CMOXBranchFilter.h"
#include "gui/branchtree/CMOXGraphicalBranchTreeModel.h"
#include "support/qt/QtTestMain.h"

using namespace branchtreetest;

namespace {

// Expected sizes are measured in the boxes' own font, because pixel widths differ between
// computers and fixed numbers would fail on some of them.
QFont BoxFont() { return VRQDiagramBoxFont(); }

// A name of at least the pixel width in the box font, made of the letter.
QString NameOfWidth(int pixels, QChar letter = QLatin1Char('m')) {
    // Letters are added until the width is reached, so the name may overshoot by up to about one
    // letter. With a letter 3 pixels wide and 80 asked for, 27 letters give 81.
    const QFontMetrics metrics(BoxFont());
    QString name;
    while (metrics.horizontalAdvance(name) < pixels) name += letter;
    return name;
}

// The text Qt shows for a rich-text tooltip.
QString ShownText(const QString& tooltip) {
    // Parsing the tooltip as HTML shows what a user would read. Unescaped markup in a name or
    // comment would be swallowed here and differ from the plain text.
    QTextDocument document;
    document.setHtml(tooltip);
    return document.toPlainText();
}

// The scene also holds lines and the anchor, so the cast picks out the boxes. The pointers stay
// the scene's and are valid only as long as its items live.
std::vector<CMOXGraphicalBranchTreeNode*> Nodes(const CMOXGraphicalBranchTreeModel& scene) {
    std::vector<CMOXGraphicalBranchTreeNode*> out;
    for (QGraphicsItem* item : scene.items(Qt::AscendingOrder))
        if (auto* node = dynamic_cast<CMOXGraphicalBranchTreeNode*>(item)) out.push_back(node);
    return out;
}

// Gives null when the branch has no box, so check the result before using it.
CMOXGraphicalBranchTreeNode* NodeNamed(const CMOXGraphicalBranchTreeModel& scene, const QString& name) {
    for (CMOXGraphicalBranchTreeNode* node : Nodes(scene))
        if (ToQString(node->GetBranch()->m_name) == name) return node;
    return nullptr;
}

}  // namespace

class CMOXGraphicalBranchTreeModelTest : public QObject {
    Q_OBJECT

private slots:
    // The expected width is the name's width plus 40, held between 90 and 160: 30 + 40 = 70
    // becomes 90, and 200 + 40 = 240 becomes 160. A -1 means that no bound applies and the test
    // works the width out itself.
    void widthAndText_data() {
        QTest::addColumn<int>("nameWidth");
        QTest::addColumn<int>("boxWidth");
        QTest::addColumn<bool>("cut");
        QTest::newRow("very short") << 5 << 90 << false;
        QTest::newRow("short") << 30 << 90 << false;
        QTest::newRow("mid") << 80 << -1 << false;
        QTest::newRow("200 pixels") << 200 << 160 << true;
    }
    void widthAndText() {
        QFETCH(int, nameWidth);
        QFETCH(int, boxWidth);
        QFETCH(bool, cut);
        // The narrow letter keeps the overshoot small, so the "mid" name stays well below the 120
        // pixels at which names start to be cut.
        const QString name = NameOfWidth(nameWidth, QLatin1Char('i'));
        CMOXGraphicalBranchTreeNode node(Branch({"x", 5, 0, 0, 0}));
        // The name changes after the node was built, so PopulateNodeData has to run again before
        // width and text match it. The cast is needed because the node hands out its branch as
        // const.
        const_cast<CMOXBranch*>(node.GetBranch())->m_name = CZQStringFromQString(name);
        node.PopulateNodeData();
        const QFontMetrics metrics(BoxFont());
        const int w = metrics.horizontalAdvance(name) + 40;
        QCOMPARE(int(node.GetWidth()), boxWidth < 0 ? w : boxWidth);
        QVERIFY(node.GetWidth() >= 90 && node.GetWidth() <= 160);
        QCOMPARE(node.GetHeight(), 30.0);
        if (!cut) {
            QCOMPARE(node.GetText(), name);
            return;
        }
        QVERIFY(node.GetText().endsWith(QStringLiteral("...")));
        const QString kept = node.GetText().chopped(3);
        QVERIFY(name.startsWith(kept));
        // A box of 160 less 40 of padding leaves 120 pixels for text, and the dots take their
        // share of that.
        const int limit = 120 - metrics.horizontalAdvance(QStringLiteral("..."));
        QVERIFY(metrics.horizontalAdvance(kept) < limit);
        // Together with the line above this pins down the longest prefix that fits: the kept part
        // is under the limit, and one more letter would reach it.
        QVERIFY(metrics.horizontalAdvance(name.left(kept.size() + 1)) >= limit);
    }

    void shortenSearchesBothWays() {
        const QFontMetrics metrics(BoxFont());
        for (QChar letter : {QLatin1Char('i'), QLatin1Char('W'), QLatin1Char('a')}) {
            // The text must be wider than the largest limit, 150 pixels, in each of the letters.
            // Otherwise it would be kept whole and the check on one more letter could not hold.
            const QString text(80, letter);
            for (int limit : {30, 77, 150}) {
                const QString kept = CMOXGraphicalBranchTreeNode::ShortenToWidth(text, metrics, limit);
                QVERIFY2(metrics.horizontalAdvance(kept) <= limit, qPrintable(QString(letter)));
                QVERIFY(metrics.horizontalAdvance(text.left(kept.size() + 1)) >= limit);
            }
        }
    }

    void layout_data() {
        QTest::addColumn<QStringList>("names");      // Main first; the rest its children
        QTest::addColumn<QList<int>>("widths");      // box widths expected
        QTest::addColumn<QList<QPoint>>("places");   // top-left corners expected
        QTest::addColumn<int>("rootSubtree");
        // A mainline without children reserves its own 90 pixels and starts at the diagram's
        // margin, 15 across and 20 down.
        QTest::newRow("mainline alone") << QStringList{"Main"} << QList<int>{90} << QList<QPoint>{{15, 20}} << 90;
        // A second child between 90 and 160 wide (100 for a name 60 pixels
        // wide): the mainline reserves 110 + (w + 20), the children sit at 15
        // and 15 + 90 + 15, the mainline centred over them.
        const QString other = QStringLiteral("Release 2");
        const int w = QFontMetrics(BoxFont()).horizontalAdvance(other) + 40;
        // Outside this range the box would be held at 90 or 160 and w would no longer be its
        // width, so the test stops on a font that does not suit it.
        QVERIFY(w > 90 && w < 160);
        // With w = 100 the subtree is 110 + 120 = 230 wide. Main then starts at 15 + 115 - 45 =
        // 85, and the second child at 120 + 50 - 50 = 120. The children sit at 70, one box height
        // of 30 and a gap of 20 below the mainline.
        const int subtree = 110 + w + 20;
        QTest::newRow("two children 90 and wider")
            << QStringList{"Main", "A", other} << QList<int>{90, 90, w}
            << QList<QPoint>{{int(15 + subtree / 2 - 45), 20}, {15, 70}, {int(120 + w / 2 - w * 0.5), 70}} << subtree;
    }
    void layout() {
        QFETCH(QStringList, names);
        QFETCH(QList<int>, widths);
        QFETCH(QList<QPoint>, places);
        QFETCH(int, rootSubtree);
        CMOXBranchFilterModel filter;
        auto* list = new CMOXBranchList;
        for (int i = 0; i < names.size(); ++i) {
            // The row keeps only a char pointer, so the bytes need a named variable that lives
            // until Branch has read them.
            const QByteArray name = names[i].toUtf8();
            list->AddMOXBranchToList(Branch({name.constData(), uint32_t(i), i ? 0u : kNone, 0, 0}));
        }
        filter.PopulateOrUpdateModel(list);
        for (int i = 0; i < names.size(); ++i) filter.SetBranchChecked(uint32_t(i), true, false);
        // The scene works from the filter model, so the filter is declared first and outlives it.
        CMOXGraphicalBranchTreeModel scene(&filter);
        scene.DoLayout();
        QCOMPARE(scene.GetRoot()->GetSubtreeWidth(), rootSubtree);
        for (int i = 0; i < names.size(); ++i) {
            CMOXGraphicalBranchTreeNode* node = NodeNamed(scene, names[i]);
            QVERIFY(node);
            QCOMPARE(int(node->GetWidth()), widths[i]);
            QCOMPARE(node->pos().toPoint(), places[i]);
        }
        // Every box but the mainline's has one line to its parent, so the mainline alone must give
        // none.
        QCOMPARE(int(scene.GetEdgeList().size()), names.size() - 1);
        for (CVRQGraphicsEdge* edge : scene.GetEdgeList()) {
            QCOMPARE(edge->GetSourceNode(), static_cast<CVRQGraphicsNode*>(scene.GetRoot()));
            QCOMPARE(edge->pen().color(), QColor(130, 130, 130));
            QCOMPARE(edge->pen().widthF(), 2.0);
            QVERIFY(edge->ArrowHead().isEmpty());
            QCOMPARE(edge->scene(), &scene);
        }
        const QRectF bounds = scene.itemsBoundingRect();
        // The scene is larger than its items by 10 pixels to the right and 25 below, while its top
        // left corner stays with the items.
        QCOMPARE(scene.sceneRect(), QRectF(bounds.x(), bounds.y(), bounds.width() + 10, bounds.height() + 25));
        QVERIFY(scene.GetAnchor() && !scene.GetAnchor()->isVisible());
        QCOMPARE(scene.GetAnchor()->pos(), QPointF(0, 0));
    }

    void onlyCheckedBranchesWithCheckedParents() {
        CMOXBranchFilterModel filter;
        CMOXBranchList* list = Family();
        filter.PopulateOrUpdateModel(list);
        // Feat is checked but its parent is not, so it has no box to hang from and must be left
        // out. The check marks alone don't decide what is drawn.
        for (uint32_t id : {0u, 2u, 3u, 4u}) filter.SetBranchChecked(id, true, false);  // Dev (Feat's parent) not
        CMOXGraphicalBranchTreeModel scene(&filter);
        scene.DoLayout();
        QStringList drawn;
        for (CMOXGraphicalBranchTreeNode* node : Nodes(scene)) drawn << ToQString(node->GetBranch()->m_name);
        drawn.sort();
        QCOMPARE(drawn, (QStringList{"Main", "Rel", "Snap"}));
        // Snap is on the third level: 20 + 2 * 50 = 120.
        QCOMPARE(NodeNamed(scene, "Snap")->pos().y(), 120.0);
        // The mainline unchecked: only the anchor.
        filter.SetBranchChecked(0, false, false);
        CMOXGraphicalBranchTreeModel empty(&filter);
        empty.DoLayout();
        QVERIFY(!empty.GetRoot());
        // The one item left is the invisible anchor, so an empty diagram still has it.
        QCOMPARE(empty.items().size(), 1);
        // No filter model: nothing at all.
        CMOXGraphicalBranchTreeModel none(nullptr);
        none.DoLayout();
        QVERIFY(!none.GetRoot());
        QVERIFY(!none.CreateNodeFromModelIndex(QModelIndex()));
    }

    // The mainline is told by its id 0 and missing parent, not by its type: type 1 with id 5 is a
    // Baseline. Types on either side of the known range must give "Unknown" and not index past the
    // names.
    void typeNames_data() {
        QTest::addColumn<uint>("id");
        QTest::addColumn<uint>("parent");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("mainline") << 0u << kNone << 1 << "Mainline";
        QTest::newRow("top-level, other id") << 5u << kNone << 1 << "Baseline";
        QTest::newRow("workspace") << 5u << 0u << 0 << "Workspace";
        QTest::newRow("snapshot") << 5u << 0u << 2 << "Snapshot";
        QTest::newRow("out of range") << 5u << 0u << 7 << "Unknown";
        QTest::newRow("negative") << 5u << 0u << -1 << "Unknown";
    }
    void typeNames() {
        QFETCH(uint, id);
        QFETCH(uint, parent);
        QFETCH(int, type);
        QFETCH(QString, name);
        CMOXGraphicalBranchTreeNode node(Branch({"B", id, parent, int16_t(type), 0}));
        QCOMPARE(ToQString(node.GetBranchType()), name);
        // The line breaks on both sides make this match a whole line, so a longer type name can't
        // pass by containing the expected one.
        QVERIFY(node.GetPlainToolTip().contains("\nType: " + name + "\n"));
    }

    void tooltipIsPlainTextAndCut() {
        // A name and comment that look like markup, and a comment of 12 lines.
        QStringList lines;
        for (int i = 1; i <= 12; ++i) lines << QStringLiteral("line %1 <b>x</b>").arg(i);
        CMOXBranch* branch = Branch({"<i>Rel</i> & co", 5, 0, 1, 0});
        branch->m_comments = CZQStringFromQString(lines.join('\n'));
        branch->m_rootRepositoryPath = "Main/<src>";
        CMOXGraphicalBranchTreeNode node(branch);
        const QString plain = node.GetPlainToolTip();
        // The match ends at "Created: ", so the time shown after it is left open.
        QVERIFY(plain.startsWith(QStringLiteral("Name: <i>Rel</i> & co\nType: Baseline\nPath: Main/<src>\nCreated: ")));
        // The comment follows a line break, a dash and a space; adding 3 skips them.
        const QString comment = plain.mid(plain.indexOf(QStringLiteral("\n- ")) + 3);
        const QStringList shown = comment.split('\n');
        QCOMPARE(shown.size(), 8);
        QCOMPARE(shown.last(), QStringLiteral("line 8 <b>x</b>").chopped(3) + "...");
        QCOMPARE(ShownText(node.toolTip()), plain);
        // Eight lines stay whole.
        CMOXBranch* eight = Branch({"E", 6, 0, 0, 0});
        eight->m_comments = CZQStringFromQString(lines.mid(0, 8).join('\n'));
        CMOXGraphicalBranchTreeNode whole(eight);
        QVERIFY(whole.GetPlainToolTip().endsWith(QStringLiteral("line 8 <b>x</b>")));
    }

    void longNameInTooltipIsCut() {
        const QFontMetrics tip(QToolTip::font());
        const QFontMetrics box(BoxFont());
        // 200 average characters is well over the 128 that the tooltip allows, so the name has to
        // be cut.
        const QString name = NameOfWidth(200 * tip.averageCharWidth());
        CMOXBranch* branch = Branch({"x", 5, 0, 0, 0});
        branch->m_name = CZQStringFromQString(name);
        CMOXGraphicalBranchTreeNode node(branch);
        // The first line holds the name; mid(6) drops the six characters of "Name: ".
        const QString first = node.GetPlainToolTip().section('\n', 0, 0).mid(6);
        QVERIFY(first.endsWith(QStringLiteral("...")));
        // The limit mixes two fonts: the total room is 128 average characters of the tooltip font,
        // while the label, the dots and the name are measured in the box font. Changing one of
        // them in the model means changing it here too.
        const int limit = 128 * tip.averageCharWidth() - box.horizontalAdvance(QStringLiteral("Name: ")) -
                          box.horizontalAdvance(QStringLiteral("..."));
        QVERIFY(box.horizontalAdvance(first.chopped(3)) <= limit);
    }
};
TMOX_QTEST_CLASS(CMOXGraphicalBranchTreeModelTest)

#include "CMOXGraphicalBranchTreeModel_test.moc"
