// The tracker's form package: forms placed into tab widgets by position
// (an index past the end appends, the tooltip then goes to the last tab),
// chains of forms into the forms just built, groups into controls of other
// forms after the chains (a receiver that only comes with a later group, or
// none at all, drops its group), a form built once although it names
// itself, icons kept with their own files and refused past the size bound
// before decoding, the builder's empty plug-in path, polishing, and the
// documents refused.
#include <QtTest>

#include <QBuffer>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

#include "gui/framework/views/CVRQFormBuilder.h"
#include "gui/issues/CMOXXMLZQProUIParser.h"
#include "support/qt/QtTestMain.h"

namespace tmoxformtest {

// A Designer form whose top widget has the name and holds the items.
inline QString Form(const QString& name, const QString& inner, const QString& layout = QStringLiteral("QVBoxLayout")) {
    return QStringLiteral("<ui version=\"4.0\"><class>%1</class><widget class=\"QWidget\" name=\"%1\">"
                          "<layout class=\"%3\" name=\"%1Layout\">%2</layout></widget></ui>")
        .arg(name, inner, layout);
}

inline QString Item(const QString& widget) { return QStringLiteral("<item>") + widget + QStringLiteral("</item>"); }

inline QString Widget(const QString& cls, const QString& name, const QString& inner = QString()) {
    return QStringLiteral("<widget class=\"%1\" name=\"%2\">%3</widget>").arg(cls, name, inner);
}

// A tab widget holding the placeholder page and the named pages.
inline QString Tabs(const QString& name, const QStringList& pages, const QString& cls = QStringLiteral("QTabWidget")) {
    QString inner = Widget(QStringLiteral("QWidget"), name + QStringLiteral("Placeholder"));
    for (const QString& page : pages)
        inner += Widget(QStringLiteral("QWidget"), page,
                        QStringLiteral("<attribute name=\"title\"><string>%1</string></attribute>").arg(page));
    return Widget(cls, name, inner);
}

inline QString File(const QString& attributes, const QString& forms) {
    return QStringLiteral("<vr-ui-file %1>%2</vr-ui-file>").arg(attributes, forms);
}

inline QByteArray Package(const QStringList& files) {
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><vr-ui-interface>") + files.join(QString()) +
            QStringLiteral("</vr-ui-interface>"))
        .toUtf8();
}

}  // namespace tmoxformtest

namespace {

using namespace tmoxformtest;

uint32_t Crc(const QByteArray& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<uint8_t>(c);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void Big(QByteArray& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.append(static_cast<char>((value >> shift) & 0xFF));
}

void Chunk(QByteArray& png, const QByteArray& type, const QByteArray& data) {
    Big(png, static_cast<uint32_t>(data.size()));
    png.append(type + data);
    Big(png, Crc(type + data));
}

// A PNG whose header announces the size, followed by a few bytes of image
// data that could never fill it.
QByteArray PngHeader(uint32_t width, uint32_t height) {
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    Big(header, width);
    Big(header, height);
    header.append("\x08\x06\x00\x00\x00", 5);
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8));
    Chunk(png, "IEND", QByteArray());
    return png;
}

QByteArray Png(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct Built {
    QWidget dialog;
    QByteArray bytes;
    QBuffer buffer;
    std::unique_ptr<CMOXXMLZQProUIParser> parser;
    bool ok = false;
    explicit Built(const QByteArray& package) : bytes(package), buffer(&bytes) {
        new QVBoxLayout(&dialog);
        buffer.open(QIODevice::ReadOnly);
        parser = std::make_unique<CMOXXMLZQProUIParser>(&dialog, &buffer);
        ok = parser->ParseVUDurUserInterface();
    }
    template <class T = QWidget>
    T* find(const char* name) {
        return dialog.findChild<T*>(QLatin1String(name));
    }
    int count(const char* name) { return dialog.findChildren<QWidget*>(QLatin1String(name)).size(); }
};

QStringList TabNames(QTabWidget* tabs) {
    QStringList names;
    for (int i = 0; tabs && i < tabs->count(); ++i) names << tabs->widget(i)->objectName();
    return names;
}

}  // namespace

class CMOXXMLZQProUIParserTest : public QObject {
    Q_OBJECT

private slots:
    // Files into "tabs" at positions 5 and 0 of a tab widget with two pages
    // (after its placeholder went): appended as the third tab with its
    // tooltip on that last tab, then inserted first; a negative position
    // appends too, its tooltip on the new last tab.
    void tabsByPosition() {
        Built b(Package({File(QString(), Form("Main", Item(Tabs("tabs", {"pageA", "pageB"})))),
                         File("parent-control-name=\"tabs\" position=\"5\" window-title=\"Five\" tooltip=\"tip five\"",
                              Form("Fifth", Item(Widget("QLabel", "fiveLabel")))),
                         File("parent-control-name=\"tabs\" position=\"0\" window-title=\"Zero\" tooltip=\"tip zero\"",
                              Form("Zeroth", Item(Widget("QLabel", "zeroLabel")))),
                         File("parent-control-name=\"tabs\" position=\"-3\" tooltip=\"tip minus\"",
                              Form("Minus", QString()))}));
        QVERIFY(b.ok);
        auto* tabs = b.find<QTabWidget>("tabs");
        QVERIFY(tabs);
        QCOMPARE(TabNames(tabs), (QStringList{"Zeroth", "pageA", "pageB", "Fifth", "Minus"}));
        QCOMPARE(tabs->tabToolTip(4), QStringLiteral("tip minus"));
        QCOMPARE(tabs->tabText(0), QStringLiteral("Zero"));
        QCOMPARE(tabs->tabText(3), QStringLiteral("Five"));
        QCOMPARE(tabs->tabToolTip(3), QStringLiteral("tip five"));
        QCOMPARE(tabs->tabToolTip(0), QStringLiteral("tip zero"));
        QVERIFY(!b.find("tabsPlaceholder") || tabs->indexOf(b.find("tabsPlaceholder")) < 0);
        QCOMPARE(b.parser->GetFileCount(), 4);
        QCOMPARE(b.parser->GetPosition(1), 5);
        QCOMPARE(b.parser->GetPosition(9), 0);
        QCOMPARE(b.parser->GetWindowTitle(9), QString());
        // The top-level form went into the dialog's layout.
        QCOMPARE(b.dialog.layout()->indexOf(b.find("Main")), 0);
    }

    // A chain (a form into a form's top widget) is placed with the top-level
    // forms; groups into controls inside forms come after, in file order: a
    // group whose receiver only a later group brings, and one without any
    // receiver, are dropped; a form of a dropped group never builds.
    void chainsAndGroups() {
        Built b(Package({File("parent-control-name=\"late\"", Form("TooEarly", Item(Widget("QLabel", "early")))),
                         File("parent-control-name=\"Top\"", Form("Chained", Item(Widget("QFrame", "box",
                                                                        "<layout class=\"QVBoxLayout\"/>")))),
                         File(QString(), Form("Top", Item(Widget("QFrame", "inner", "<layout class=\"QHBoxLayout\"/>")))),
                         File("parent-control-name=\"inner\" position=\"0\" tooltip=\"in inner\"",
                              Form("IntoInner", Item(Widget("QFrame", "late", "<layout class=\"QHBoxLayout\"/>")))),
                         File("parent-control-name=\"missing\"", Form("Nowhere", Item(Widget("QLabel", "x")))),
                         File("parent-control-name=\"Chained\"", Form("ChainTwo", Item(Widget("QLabel", "y"))))}));
        QVERIFY(b.ok);
        QWidget* top = b.find("Top");
        QVERIFY(top);
        QCOMPARE(b.find("Chained")->parentWidget(), top);
        QCOMPARE(b.find("ChainTwo")->parentWidget(), b.find("Chained"));
        QCOMPARE(b.find("IntoInner")->parentWidget(), b.find("inner"));
        QCOMPARE(b.find("IntoInner")->toolTip(), QStringLiteral("in inner"));
        QVERIFY(b.find("late"));
        QVERIFY(!b.find("TooEarly"));
        QVERIFY(!b.find("Nowhere"));
        for (int i = 0; i < b.parser->GetFileCount(); ++i) QVERIFY(b.parser->IsFileBuilt(i));
    }

    // A form whose top widget carries its own receiver's name is built once;
    // so is each form of a chain that loops back to its first receiver.
    void builtOnce() {
        const QString frames = Item(Widget("QFrame", "self", "<layout class=\"QVBoxLayout\"/>")) +
                               Item(Widget("QFrame", "loopRoot", "<layout class=\"QVBoxLayout\"/>"));
        Built b(Package({File(QString(), Form("Top", frames)),
                         File("parent-control-name=\"self\"", Form("self", Item(Widget("QLabel", "selfLabel")))),
                         File("parent-control-name=\"loopRoot\"", Form("loopA", Item(Widget("QLabel", "a")))),
                         File("parent-control-name=\"loopA\"", Form("loopRoot", Item(Widget("QLabel", "b"))))}));
        QVERIFY(b.ok);
        QCOMPARE(b.count("self"), 2);  // the frame and the one form
        QCOMPARE(b.count("selfLabel"), 1);
        QCOMPARE(b.count("loopA"), 1);
        QCOMPARE(b.count("loopRoot"), 2);
        QCOMPARE(b.count("a") + b.count("b"), 2);
    }

    // Icons stay with their own files; an image that does not decode gives
    // an empty icon, one announcing a size past the bound is refused before
    // it is decoded.
    void icons() {
        const QString small = QString::fromLatin1(Png(16, 16).toBase64());
        const QString huge = QString::fromLatin1(PngHeader(100000, 100000).toBase64());
        Built b(Package({File(QString(), Form("Main", Item(Tabs("tabs", {})))),
                         File("parent-control-name=\"tabs\" position=\"0\" window-title=\"One\" icon=\"" + small + "\"",
                              Form("One", QString())),
                         File("parent-control-name=\"tabs\" position=\"1\" window-title=\"Two\" icon_data=\"" + small +
                                  "\" icon=\"bm90IGFuIGltYWdl\"",
                              Form("Two", QString())),
                         File("parent-control-name=\"tabs\" position=\"2\" window-title=\"Three\" icon=\"" + huge + "\"",
                              Form("Three", QString()))}));
        QVERIFY(b.ok);
        QVERIFY(!b.parser->GetTabIcon(0));
        QVERIFY(b.parser->GetTabIcon(1) && !b.parser->GetTabIcon(1)->isNull());
        QVERIFY(!b.parser->GetHasDataIcon(1));
        QVERIFY(b.parser->GetTabIcon(2) && b.parser->GetTabIcon(2)->isNull());
        QVERIFY(b.parser->GetHasDataIcon(2) && !b.parser->GetHasDataIcon(2)->isNull());
        QVERIFY(b.parser->GetTabIcon(3) && b.parser->GetTabIcon(3)->isNull());
        QCOMPARE(b.parser->GetHasDataIconList().size(), 4);
        auto* tabs = b.find<QTabWidget>("tabs");
        QVERIFY(!tabs->tabIcon(0).isNull());
        QVERIFY(tabs->tabIcon(1).isNull());
        // The tab keeps its own copy of the icon when the parser goes.
        b.parser.reset();
        QVERIFY(!tabs->tabIcon(0).isNull());
    }

    // The size bound, read from the image header: at the bound and one past
    // on either side, and a header announcing 100,000 x 100,000 pixels (whose
    // size the header does tell) refused.
    void imageBound_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("decoded");
        QTest::newRow("4096 wide") << Png(kMOXMaxDataImageSide, 1) << true;
        QTest::newRow("4097 wide") << Png(kMOXMaxDataImageSide + 1, 1) << false;
        QTest::newRow("4096 high") << Png(1, kMOXMaxDataImageSide) << true;
        QTest::newRow("4097 high") << Png(1, kMOXMaxDataImageSide + 1) << false;
        QTest::newRow("100000 square header") << PngHeader(100000, 100000) << false;
        QTest::newRow("no image") << QByteArray("not an image") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void imageBound() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, decoded);
        QCOMPARE(!MOXDecodeBoundedImage(bytes).isNull(), decoded);
        QCOMPARE(!MOXDecodeBoundedBase64Image(QString::fromLatin1(bytes.toBase64())).isNull(), decoded);
    }
    void hugeHeaderTellsItsSize() {
        QByteArray bytes = PngHeader(100000, 100000);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QCOMPARE(QImageReader(&buffer).size(), QSize(100000, 100000));
    }

    // The forms are server data: the builder looks for no Designer plug-ins.
    void builderLoadsNoPlugins() {
        CVRQFormBuilder builder;
        QVERIFY(builder.pluginPaths().isEmpty());
    }

    // A layout of a class Qt does not know (Qt's loader crashed on it, found
    // by fuzzing): the form builds, its widgets in a vertical box layout; a
    // known class nested in it stays what it is.
    void unknownLayoutClass() {
        Built b(Package({File(QString(), Form("Main", Item(Widget("QLabel", "label")) +
                                                          Item(Widget("QFrame", "box",
                                                                      "<layout class=\"QGridLayout\" name=\"grid\">" +
                                                                          Item(Widget("QLineEdit", "line")) +
                                                                          "</layout>")),
                                              QStringLiteral("BVQoxLayout")))}));
        QVERIFY(b.ok);
        QWidget* main = b.find("Main");
        QVERIFY(main);
        QVERIFY(qobject_cast<QVBoxLayout*>(main->layout()));
        QVERIFY(b.find("label"));
        QVERIFY(b.find("line"));
        QVERIFY(qobject_cast<QGridLayout*>(b.find("box")->layout()));
    }

    // Polishing: buttons disabled, trees without root decoration, and
    // neither descended into; another root builds nothing and still polishes.
    void polishAndOtherRoot() {
        QWidget dialog;
        new QVBoxLayout(&dialog);
        auto* button = new QPushButton(&dialog);
        auto* inButton = new QPushButton(button);
        auto* tree = new QTreeWidget(&dialog);
        auto* inTree = new QTreeWidget(tree);
        auto* frame = new QWidget(&dialog);
        auto* deep = new QPushButton(frame);
        QByteArray bytes("<other><vr-ui-file><ui version=\"4.0\"><widget class=\"QWidget\" name=\"W\"/></ui>"
                         "</vr-ui-file></other>");
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        CMOXXMLZQProUIParser parser(&dialog, &buffer);
        QVERIFY(parser.ParseVUDurUserInterface());
        QCOMPARE(parser.GetFileCount(), 0);
        QVERIFY(!dialog.findChild<QWidget*>(QStringLiteral("W")));
        QVERIFY(!button->isEnabled());
        QVERIFY(inButton->isEnabledTo(button));
        QVERIFY(!tree->rootIsDecorated());
        QVERIFY(inTree->rootIsDecorated());
        QVERIFY(!deep->isEnabled());

        // A built form's button too.
        Built b(Package({File(QString(), Form("Main", Item(Widget("QPushButton", "press")) +
                                                          Item(Widget("QTreeWidget", "list"))))}));
        QVERIFY(b.ok);
        QVERIFY(!b.find<QPushButton>("press")->isEnabled());
        QVERIFY(!b.find<QTreeWidget>("list")->rootIsDecorated());
    }

    void refused() {
        QWidget dialog;
        QByteArray bad("<vr-ui-interface><vr-ui-file>");
        QBuffer buffer(&bad);
        buffer.open(QIODevice::ReadOnly);
        QVERIFY(!CMOXXMLZQProUIParser(&dialog, &buffer).ParseVUDurUserInterface());
        QVERIFY(!CMOXXMLZQProUIParser(&dialog, nullptr).ParseVUDurUserInterface());
        QVERIFY(!CMOXXMLZQProUIParser(nullptr, &buffer).ParseVUDurUserInterface());
        CMOXXMLZQProUIParser parser(&dialog, &buffer);
        QVERIFY(!parser.SetBuffer(nullptr));
        QCOMPARE(parser.GetBuffer(), &buffer);
    }
};

TMOX_QTEST_CLASS(CMOXXMLZQProUIParserTest)
#include "CMOXXMLZQProUIParser_test.moc"
