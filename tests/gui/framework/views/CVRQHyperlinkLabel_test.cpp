// The link label's HTML (escaped text and target), the selected colours of
// the tree-view cell and presses reaching the view.
#include <QSignalSpy>
#include <QTextDocument>
#include <QTextBlock>
#include <QTreeWidget>
#include <QtTest>

#include "gui/framework/views/CVRQHyperlinkLabel.h"
#include "support/qt/QtTestMain.h"

namespace {

// The link target and the shown text of the label's HTML as Qt reads them.
QPair<QString, QString> ParsedLink(const QLabel& label) {
    // Parsing with QTextDocument lets Qt decode the entities, so the test compares what a reader
    // sees and not the markup.
    QTextDocument document;
    document.setHtml(label.text());
    // A fragment is a run of text in one format. The first anchor run is returned, which is the
    // whole link text as long as the link has a single format.
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor())
                return {it.fragment().charFormat().anchorHref(), it.fragment().text()};
    // Without an anchor both strings are empty, which fails the comparison for a row that has
    // text.
    return {};
}

// The style element expected in front of the body. A colour of red 255, green 0, blue 128 gives
// a:link{color:rgb(255,0,128)}.
QString LinkStyle(const QColor& colour) {
    return QStringLiteral("<style type='text/css'>a:link{color:rgb(%1,%2,%3)}</style>")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue());
}

}  // namespace

// Checks the label's HTML on its own first, then the cell inside a view, where selection, focus
// and the enabled state choose the link colour.
class CVRQHyperlinkLabelTest : public QObject {
    Q_OBJECT

private slots:
    // Text and link are escaped differently. In the text, <, > and & become entities and an
    // apostrophe stays. In the link, which stands between single quotes, an apostrophe becomes %27
    // and a percent sign %25, while & and < stay. Escaping the percent sign keeps decoding exact:
    // the link 100%27 is written 100%2527 and reads back as 100%27, not as 100'.
    void textAndLinkAreEscaped() {
        struct Row {
            const char* text;
            const char* link;
            const char* html;
            const char* target;  // as the link reports it
        };
        const Row rows[] = {
            {"Review 12", "review:12", "<html><body><a href='review:12'>Review 12</a></body></html>", "review:12"},
            {"<b>bold</b> & co", "x", "<html><body><a href='x'>&lt;b&gt;bold&lt;/b&gt; &amp; co</a></body></html>", "x"},
            {"name", "a'><img src='y", "<html><body><a href='a%27><img src=%27y'>name</a></body></html>",
             "a%27><img src=%27y"},
            {"query", "http://h/?a=1&b=<2>", "<html><body><a href='http://h/?a=1&b=<2>'>query</a></body></html>",
             "http://h/?a=1&b=<2>"},
            {"Bob's", "Bob's:3:2:", "<html><body><a href='Bob%27s:3:2:'>Bob's</a></body></html>",
             "Bob%27s:3:2:"},
            {"name", "100%27 of 50%", "<html><body><a href='100%2527 of 50%25'>name</a></body></html>",
             "100%2527 of 50%25"},
            {"", "", "<html><body><a href=''></a></body></html>", ""},
        };
        for (const Row& row : rows) {
            CVRQHyperlinkLabel label(nullptr, CZQString(row.text), CZQString(row.link));
            QCOMPARE(label.textFormat(), Qt::RichText);
            QCOMPARE(label.text(), QString::fromUtf8(row.html));
            // The empty row has no link text, so there is no anchor fragment to read back.
            if (*row.text)
                QCOMPARE(ParsedLink(label), qMakePair(QString::fromUtf8(row.target), QString::fromUtf8(row.text)));
            // What a click reports reads back as the link that was set.
            QCOMPARE(CVRQHyperlinkLabel::DecodeActivatedLink(QString::fromUtf8(row.target)),
                     QString::fromUtf8(row.link));
            // An apostrophe that ended the href early would turn the rest of the third row's link
            // into a real image. toHtml writes < in text as an entity, so a literal <img can come
            // just from an image.
            QTextDocument document;
            document.setHtml(label.text());
            QVERIFY(!document.toHtml().contains(QLatin1String("<img")));
        }
    }

    void aStyleStandsBeforeTheBody() {
        CVRQHyperlinkLabel label(nullptr, CZQString("Label"), CZQString("id:7"));
        // With one argument the call sets the style and keeps the label's text and link.
        label.SetText(CZQString("<style>a{}</style>"));
        QCOMPARE(label.text(), QStringLiteral("<html><style>a{}</style><body><a href='id:7'>Label</a></body></html>"));
        // With three arguments the text, link and style are all replaced in the HTML, so the
        // earlier style is gone.
        label.SetText(CZQString("other"), CZQString("id:8"), CZQString::kEmptyString);
        QCOMPARE(label.text(), QStringLiteral("<html><body><a href='id:8'>other</a></body></html>"));
        // The three-argument call changes the shown link to id:8, but GetLink still reports the
        // one given to the constructor.
        QCOMPARE(QString::fromUtf8(label.GetLink().GetSafeStringPtr()), QStringLiteral("id:7"));
    }

    // The steps build on one another: each colour check starts from the state the one before it
    // left.
    void selectedCellFollowsFocusAndEnabledState() {
        QTreeWidget view;
        view.resize(300, 200);
        auto* cell = new CVRQHyperlinkTreeViewCell(&view, CZQString("Open"), CZQString("id:1"));
        const QString plain = cell->text();
        QCOMPARE(cell->contentsMargins(), QMargins(6, 0, 6, 0));
        QCOMPARE(cell->contextMenuPolicy(), Qt::NoContextMenu);
        // Before the view's first polish request: the flag changes, the text not.
        cell->SetCellSelected(true);
        QVERIFY(cell->IsCellSelected());
        QCOMPARE(cell->text(), plain);
        // Deselected again, so that the selection after the polish request is a real change.
        cell->SetCellSelected(false);
        view.show();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        // Delivers a polish request that is still queued, since the cell leaves its text unstyled
        // until the view has had one.
        QCoreApplication::sendPostedEvents(&view, QEvent::PolishRequest);
        const QPalette colours = view.palette();
        const QString active = LinkStyle(colours.color(QPalette::Active, QPalette::HighlightedText));
        const QString inactive = LinkStyle(colours.color(QPalette::Inactive, QPalette::HighlightedText));
        const QString disabled = LinkStyle(colours.color(QPalette::Disabled, QPalette::HighlightedText));
        auto styled = [](const QString& style) {
            return QStringLiteral("<html>%1<body><a href='id:1'>Open</a></body></html>").arg(style);
        };
        cell->SetCellSelected(true);
        QCOMPARE(cell->text(), styled(active));
        // Sending the event by hand does not move the application's focus, so the cell has to
        // react to the event itself.
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(&view, &out);
        QCOMPARE(cell->text(), styled(inactive));
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(&view, &in);
        QCOMPARE(cell->text(), styled(active));
        // Disabling outranks the active colours, and enabling brings them back without a new
        // SetCellSelected call.
        view.setEnabled(false);
        QCOMPARE(cell->text(), styled(disabled));
        view.setEnabled(true);
        QCOMPARE(cell->text(), styled(active));
        cell->SetCellSelected(false);
        QCOMPARE(cell->text(), plain);
    }

    void aPressReachesTheView() {
        // Counts the presses the parent receives. The count must be exactly one, so a press
        // delivered twice fails as well.
        struct RecordingView : QWidget {
            int presses = 0;
            void mousePressEvent(QMouseEvent*) override { ++presses; }
        } view;
        view.resize(200, 100);
        auto* cell = new CVRQHyperlinkTreeViewCell(&view, CZQString("Open"), CZQString("id:1"));
        cell->setGeometry(0, 0, 100, 20);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The press is aimed at the cell's middle, not at the view, so the view sees it only if
        // the cell lets it through.
        QTest::mousePress(cell, Qt::LeftButton, Qt::NoModifier, QPoint(50, 10));
        QCOMPARE(view.presses, 1);
    }
};
TMOX_QTEST_CLASS(CVRQHyperlinkLabelTest)

#include "CVRQHyperlinkLabel_test.moc"
