// The item data of a tracker item written into the controls of a built
// view: every kind of control, visibility and read-only, labels and the
// required-field look, person names and multi-select values, list rows and
// nested rows (cut at the nesting bound), changelist rows, one stacked page
// per reported-by record switched by a drop-down or a list (every stack of
// a list master), rich text shown as the tracker sent it (escaped markup
// stays text) with its Base64 images, custom fields on the main window and
// the custom fields tab, the finishing step's headers and tab marks, and
// malformed documents refused.
#include <QtTest>

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <type_traits>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/views/CMOXQTextEdit.h"
#include "gui/framework/widgets/CVRQTabWidget.h"
#include "gui/issues/CMOXXMLViewDefectDataParser.h"
#include "support/qt/QtTestMain.h"

namespace {

using Parser = CMOXXMLViewDefectDataParser;

// A document that records the addresses it is asked to open.
class RecordingDoc : public CMOXClientDoc {
public:
    // Addresses in the order they were asked for; tests clear the list between checks.
    QStringList opened;
    // Stands in for the real opening: the address is noted, no browser starts, and the caller is
    // told it worked.
    bool OpenBrowserToAddress(const CZQString& address, QWidget*) override {
        opened << ToQString(address);
        return true;
    }
};

// Returns the PNG as Base64 text, the form in which the item data carries images. Another colour
// gives another text, which richText() needs to have two distinct sources; a caller wanting the
// image itself has to decode the text first.
QByteArray Png(int size, Qt::GlobalColor colour) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toBase64();
}

// A dialog with a vertical layout; widgets are added to it by the tests.
struct View {
    // Members are destroyed in reverse order: the parser goes first, then the buffer, then the
    // bytes it points to, and the dialog with its child widgets last. The layout is owned by the
    // dialog, so it is not deleted here.
    QWidget dialog;
    QVBoxLayout* layout = new QVBoxLayout(&dialog);
    QByteArray bytes;
    QBuffer buffer{&bytes};
    // Kept after parse() returns, so that tests can read the parser's flags and counts.
    std::unique_ptr<Parser> parser;

    // Without a parent the widget becomes a child of the dialog and is appended to its layout, so
    // the order of the calls gives the layout index. With a parent it is left out of every layout
    // and the test has to place it. The object name is what "control-name" in the data refers to.
    template <class T>
    T* add(const char* name, QWidget* parent = nullptr) {
        QWidget* owner = parent ? parent : &dialog;
        T* widget = nullptr;
        // The rich text edit takes a client document as second argument, which the other widgets
        // do not. It gets null here, so a document found on it later was set by the parser.
        if constexpr (std::is_same<T, CMOXQTextEdit>::value)
            widget = new T(owner, nullptr);
        else
            widget = new T(owner);
        widget->setObjectName(QLatin1String(name));
        if (!parent) layout->addWidget(widget);
        return widget;
    }
    // An empty name matches a child of any name, so find<T>(QString()) gives some child of that
    // type.
    template <class T = QWidget>
    T* find(const QString& name) {
        return dialog.findChild<T*>(name);
    }
    // The data's defect elements inside a root; false when refused.
    CMOXClientDoc* doc = nullptr;
    // Set doc before calling this, as the parser receives it on construction. Call it once per
    // View: the buffer is opened here and not closed again. The text in before lands ahead of the
    // defect element, where the required-field specifications go.
    bool parse(const QString& defect, const QString& before = QString()) {
        bytes = (QStringLiteral("<item-data>") + before + QStringLiteral("<defect>") + defect +
                 QStringLiteral("</defect></item-data>"))
                    .toUtf8();
        buffer.open(QIODevice::ReadOnly);
        parser = std::make_unique<Parser>(&dialog, doc, &buffer);
        return parser->ParseDataToVUDurUserInterface();
    }
};

// The text goes into the XML as it stands, so markup in it must already be escaped by the caller.
// Passing extra replaces the default, and with it visibility="true"; a caller that wants the
// control to show has to repeat that attribute. The five arguments are filled in one pass, so a
// percent sign in the text is not taken for a place marker.
QString Value(const QString& element, const QString& control, const QString& type, const QString& text,
              const QString& extra = QStringLiteral(" visibility=\"true\"")) {
    return QStringLiteral("<%1 control-name=\"%2\" control-type=\"%3\"%5>%4</%1>")
        .arg(element, control, type, text, extra);
}

// Columns count from 0. The field label becomes the column's header, and the element's text the
// cell's text.
QString Cell(int column, const QString& label, const QString& text) {
    return QStringLiteral("<c list-column=\"%1\" field-label=\"%2\">%3</c>").arg(column).arg(label, text);
}

// A "list-column" of -1 marks a whole row, while 0 and up marks a cell inside it. The element name
// can be chosen because the parser treats some names in a special way, for example
// "historical-event" in tabMarks().
QString Row(const QString& tree, const QString& cells, const QString& extra = QString(),
            const QString& element = QStringLiteral("row")) {
    return QStringLiteral("<%4 control-name=\"%1\" control-type=\"QTreeWidget\" list-column=\"-1\" "
                          "visibility=\"true\"%3>%2</%4>")
        .arg(tree, cells, extra, element);
}

// Top-level rows only. A null tree gives an empty list, the same as a tree without rows.
QStringList Texts(const QTreeWidget* tree, int column = 0) {
    QStringList texts;
    for (int i = 0; tree && i < tree->topLevelItemCount(); ++i) texts << tree->topLevelItem(i)->text(column);
    return texts;
}

QStringList Headers(const QTreeWidget* tree) {
    QStringList texts;
    for (int i = 0; tree && i < tree->columnCount(); ++i) texts << tree->headerItem()->text(i);
    return texts;
}

// Counts steps down from the item: 0 for a row without children, 2 for a row whose child has a
// child of its own.
int Depth(const QTreeWidgetItem* item) {
    int deepest = 0;
    for (int i = 0; i < item->childCount(); ++i) deepest = std::max(deepest, 1 + Depth(item->child(i)));
    return deepest;
}

}  // namespace

// The tests share one pattern: build a View with named widgets, write item data with Value, Row
// and Cell, parse it, then look at the widgets. No dialog is shown, so visibility is checked with
// isHidden(), which tells whether a widget was hidden on purpose. isVisible() would be false for
// all of them.
class CMOXXMLViewDefectDataParserTest : public QObject {
    Q_OBJECT

private slots:
    // Each kind of control gets its value (a tree's cell only with its row);
    // "visibility" other than exactly
    // "true" hides it; read-only disables or locks it.
    void controlKinds() {
        View v;
        auto* line = v.add<QLineEdit>("line");
        auto* label = v.add<QLabel>("label");
        auto* combo = v.add<QComboBox>("combo");
        auto* date = v.add<QDateEdit>("date");
        auto* rich = v.add<CMOXQTextEdit>("rich");
        auto* tree = v.add<QTreeWidget>("tree");
        auto* check = v.add<QCheckBox>("check");
        auto* spin = v.add<QSpinBox>("spin");
        auto* badSpin = v.add<QSpinBox>("badSpin");
        auto* button = v.add<QPushButton>("button");
        auto* hidden = v.add<QLineEdit>("hidden");
        auto* capital = v.add<QLineEdit>("capital");
        // Carries the visibility as well, because it takes the place of Value's default
        // attributes.
        const QString ro = QStringLiteral(" visibility=\"true\" read-only=\"true\"");
        // The last value, "m", names the line edit again but claims the type QDateEdit. It must
        // not touch the control, which is why the line still has to read "Line text" below.
        QVERIFY(v.parse(Value("a", "line", "QLineEdit", "Line text", ro) + Value("b", "label", "QLabel", "Label text") +
                        Value("c", "combo", "QComboBox", "High", ro) + Value("d", "date", "CVRQCalendarCtrl", "1/2/2024", ro) +
                        Value("e", "rich", "CMOXQTextEdit", "&lt;b&gt;bold&lt;/b&gt;") +
                        Value("f", "tree", "QTreeWidget", "one row") + Value("g", "check", "QCheckBox", "yes") +
                        Value("h", "spin", "QSpinBox", "42", ro) + Value("i", "badSpin", "QSpinBox", "many") +
                        Value("j", "button", "QPushButton", "Press", ro) +
                        Value("k", "hidden", "QLineEdit", "x", QString()) +
                        Value("l", "capital", "QLineEdit", "y", QStringLiteral(" visibility=\"True\"")) +
                        Value("m", "line", "QDateEdit", "3/3/2023")));
        QCOMPARE(line->text(), QStringLiteral("Line text"));
        QVERIFY(line->isReadOnly());
        QVERIFY(!line->isHidden());
        QCOMPARE(label->text(), QStringLiteral("Label text"));
        // The combo box started empty, so its single entry is the value itself.
        QCOMPARE(combo->count(), 1);
        QCOMPARE(combo->currentText(), QStringLiteral("High"));
        QVERIFY(!combo->isEnabled());
        // The data writes the month first: "1/2/2024" is the second of January.
        QCOMPARE(date->date(), QDate(2024, 1, 2));
        QVERIFY(!date->isEnabled());
        // The XML parser turns the escaped text into <b>bold</b>, which the edit then reads as
        // HTML, so the tags do not appear in the plain text.
        QCOMPARE(rich->toPlainText(), QStringLiteral("bold"));
        // A tree value outside a list element is a cell of a row: no row alone.
        QCOMPARE(Texts(tree), QStringList());
        // The text "yes" does not tick a check box that the form defined. A check box made for a
        // custom field is ticked by it, see customFields().
        QVERIFY(!check->isChecked());
        QCOMPARE(spin->value(), 42);
        QVERIFY(!spin->isEnabled());
        // "many" is not a number, which leaves 0 in the spin box.
        QCOMPARE(badSpin->value(), 0);
        QCOMPARE(button->text(), QStringLiteral("Press"));
        QVERIFY(!button->isEnabled());
        // The value for this control has no visibility attribute at all; leaving it out hides the
        // control just as a wrong value does.
        QVERIFY(hidden->isHidden());
        QVERIFY(capital->isHidden());
    }

    // Labels: alignment (129 unless given), text, and the required look only
    // where the data defined one; a second specification is ignored and
    // "TRUE" is not bold.
    void labelsAndRequiredLook() {
        View v;
        auto* required = v.add<QLabel>("requiredLabel");
        auto* plain = v.add<QLabel>("plainLabel");
        v.add<QLineEdit>("a");
        v.add<QLineEdit>("b");
        // The two specifications differ in each property they share. Had the second one counted,
        // the label would be in Mono, green and bold, and each of the checks on font, weight and
        // colour below would fail.
        const QString spec = QStringLiteral(
            "<required-field-spec><font>Serif</font><color>#ff0000</color><bold>TRUE</bold><italics>true</italics>"
            "</required-field-spec><required-field-spec><font>Mono</font><color>#00ff00</color><bold>true</bold>"
            "</required-field-spec>");
        QVERIFY(v.parse(Value("x", "a", "QLineEdit", "1",
                              " visibility=\"true\" required=\"true\" field-label=\"Summary:\" "
                              "field-label-control-name=\"requiredLabel\"") +
                            Value("y", "b", "QLineEdit", "2",
                                  " field-label=\"Other:\" field-label-control-name=\"plainLabel\" label-align=\"36\""),
                        spec));
        QCOMPARE(required->text(), QStringLiteral("Summary:"));
        // No "label-align" was given for this label. 129 is Qt's left (1) plus vertically centred
        // (128); the 36 given for the other label is horizontally centred (4) plus top (32).
        QCOMPARE(int(required->alignment()), 129);
        QCOMPARE(required->font().family(), QStringLiteral("Serif"));
        // Only the exact text "true" sets bold, so "TRUE" leaves the normal weight, while the
        // "true" for italics takes effect.
        QCOMPARE(required->font().weight(), int(QFont::Normal));
        QVERIFY(required->font().italic());
        QCOMPARE(required->palette().color(QPalette::Active, QPalette::WindowText), QColor("#ff0000"));
        QCOMPARE(plain->text(), QStringLiteral("Other:"));
        QCOMPARE(int(plain->alignment()), 36);
        // The value "y" has no visibility attribute, and its label is hidden along with the
        // control.
        QVERIFY(plain->isHidden());
        QVERIFY(plain->font().family() != QStringLiteral("Serif"));

        // The same required field without any specification in the data: the label has to keep the
        // font it had, so that font is read before parsing.
        View none;
        auto* label = none.add<QLabel>("requiredLabel");
        none.add<QLineEdit>("a");
        const QFont before = label->font();
        QVERIFY(none.parse(Value("x", "a", "QLineEdit", "1",
                                 " required=\"true\" field-label=\"S:\" field-label-control-name=\"requiredLabel\"")));
        QCOMPARE(label->font(), before);
    }

    // Person names from their parts, multi-select values from the
    // grandchildren.
    void namesAndMultiselect_data() {
        // The parts are joined with ", " and no separator is left for a part that is missing or
        // empty. In "empty parts skipped" the empty last name yields nothing, so the text is "Doe,
        // John" and does not start with a comma. An element without child elements gives its own
        // text, trimmed at both ends.
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("text");
        QTest::newRow("last, first") << "<n><last-name>Doe</last-name><first-name>John</first-name></n>"
                                     << "Doe, John";
        QTest::newRow("last, first, middle")
            << "<n><last-name>Doe</last-name><first-name>John</first-name><middle-name>Q</middle-name></n>"
            << "Doe, John, Q";
        QTest::newRow("single") << "<n><first-name>John</first-name></n>" << "John";
        QTest::newRow("empty parts skipped")
            << "<n><last-name/><last-name>Doe</last-name><first-name>John</first-name></n>" << "Doe, John";
        QTest::newRow("plain text stripped") << "<n>  plain  </n>" << "plain";
    }
    void namesAndMultiselect() {
        QFETCH(QString, xml);
        QFETCH(QString, text);
        QDomDocument document;
        QVERIFY(document.setContent(xml));
        QWidget dialog;
        // These two methods work on the element they are given, so the parser needs neither a
        // client document nor a buffer here.
        Parser parser(&dialog, nullptr, nullptr);
        QDomElement element = document.documentElement();
        QCOMPARE(parser.ParseElementText(element), text);

        // The values sit two levels below the field, inside one wrapper element, and are joined
        // with "; ".
        QDomDocument multi;
        QVERIFY(multi.setContent(QStringLiteral("<f><values><v>A</v><v>B</v></values></f>")));
        QDomElement field = multi.documentElement();
        QCOMPARE(parser.ParseStringForMultiselectData(field), QStringLiteral("A; B"));
    }

    // A list row's cells and headers (colons dropped), a nested row below it
    // (the list's children then not read generically), and rows nested past
    // the bound left out.
    void listRows() {
        View v;
        auto* tree = v.add<QTreeWidget>("list");
        auto* inner = v.add<QLineEdit>("innerEdit");
        // The nested row needs no "control-name", as it belongs to the list of the row around it.
        // The value inside it names a real control of the dialog; if the row's children were also
        // read as ordinary values, innerEdit would be filled.
        const QString nested = QStringLiteral("<sub list-column=\"-1\">") + Cell(0, "Name:", "child") +
                               Value("x", "innerEdit", "QLineEdit", "must not show") + QStringLiteral("</sub>");
        // The cell for column 1 comes first on purpose: cells go by their "list-column", not by
        // their order. The header labels lose their colons and outer blanks, so "Size::" becomes
        // "Size" and " Name: " becomes "Name".
        QVERIFY(v.parse(Row("list", Cell(1, "Size::", "2 KB") + Cell(0, " Name: ", "a.txt") + nested)));
        QCOMPARE(Texts(tree), QStringList{"a.txt"});
        QCOMPARE(Texts(tree, 1), QStringList{"2 KB"});
        QCOMPARE(Headers(tree), (QStringList{"Name", "Size"}));
        QCOMPARE(tree->topLevelItem(0)->childCount(), 1);
        QCOMPARE(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("child"));
        QVERIFY(tree->rootIsDecorated());
        QCOMPARE(inner->text(), QString());

        // Rows nested at the bound and past it.
        for (const int levels : {Parser::kMaxNestingDepth, Parser::kMaxNestingDepth + 1}) {
            View deep;
            auto* list = deep.add<QTreeWidget>("list");
            QString rows = Cell(0, "N", "bottom");
            // Builds from the inside out, so row 1 ends up outermost. For two levels the result is
            // row 1 holding row 2 holding the "bottom" cell.
            for (int i = levels; i >= 1; --i)
                rows = QStringLiteral("<r list-column=\"-1\">") + Cell(0, "N", QString::number(i)) + rows +
                       QStringLiteral("</r>");
            // The "bottom" cell only gave the loop something to wrap. Left in, it would be a
            // second cell for column 0 of the innermost row.
            rows.replace(QStringLiteral("<c list-column=\"0\" field-label=\"N\">bottom</c>"), QString());
            QVERIFY(deep.parse(Row("list", Cell(0, "N", "0") + rows)));
            QCOMPARE(list->topLevelItemCount(), 1);
            // The row "0" is the top-level one and counts as depth 0, so n nested rows give a
            // depth of n.
            QCOMPARE(Depth(list->topLevelItem(0)), Parser::kMaxNestingDepth);
        }
    }

    // Changelist rows: committed with its files, pending without.
    void changelistRows() {
        View v;
        auto* tree = v.add<QTreeWidget>("m_zqsccicontrol");
        // The changelist elements name no control; the parser finds the tree by its fixed object
        // name. Each "f" element is one file, with its cells laid out like those of a list row.
        QVERIFY(v.parse(QStringLiteral("<cl committed=\"yes\" moxrecid=\"12\" name=\"Fix\" mainlinename=\"Main\">"
                                       "<moxchangelistsccfilelist><f>") +
                        Cell(0, "File", "Main::Main/a.c") + Cell(1, "Rev", "3") +
                        QStringLiteral("</f><f>") + Cell(0, "File", "Main::Main/b.c") +
                        QStringLiteral("</f></moxchangelistsccfilelist></cl>"
                                       "<cl committed=\"no\" moxrecid=\"13\" name=\"Work\" mainlinename=\"Main\">"
                                       "<moxchangelistsccfilelist><f>") +
                        Cell(0, "File", "Main::Main/c.c") + QStringLiteral("</f></moxchangelistsccfilelist></cl>")));
        QCOMPARE(Texts(tree), (QStringList{"Committed Changelist (#12): Fix from Main mainline branch",
                                           "Pending Changelist (#13): Work from Main mainline branch"}));
        QCOMPARE(tree->topLevelItem(0)->childCount(), 2);
        QCOMPARE(tree->topLevelItem(0)->child(0)->text(1), QStringLiteral("3"));
        // The pending changelist does list a file in the data, but that file is not shown below
        // it.
        QCOMPARE(tree->topLevelItem(1)->childCount(), 0);
        QVERIFY(v.parser->m_sourceControl == false);
    }

    // Three reported-by records under a drop-down master: the form's tree
    // moves into a stack as page 0, the others get trees of their own names
    // (a record without attachments an empty one); a line edit per record
    // too; choosing an entry shows that record's pages.
    void reportedByPages() {
        View v;
        auto* popup = v.add<QComboBox>("m_ReportedByRecordPopup");
        auto* tree = v.add<QTreeWidget>("m_pAttachmentsView");
        auto* who = v.add<QLineEdit>("who");
        // Ties a value to the drop-down, which makes it one page per record instead of one control
        // for the whole form.
        const QString master = QStringLiteral(" parent-control-name=\"m_ReportedByRecordPopup\"");
        QString data;
        // The null marks the record without attachments. It must still get a page of its own, or
        // the third record's files would move to index 1 and no longer match the drop-down's entry
        // 2.
        const char* files[] = {"first.log", nullptr, "third.log"};
        for (int i = 0; i < 3; ++i) {
            data += QStringLiteral("<reported-by-record>") +
                    Value("current-report-record", "m_ReportedByRecordPopup", "QComboBox", QString::number(i)) +
                    Value("who", "who", "QLineEdit", QStringLiteral("person %1").arg(i),
                          QStringLiteral(" visibility=\"true\"") + master);
            if (files[i])
                data += Row("m_pAttachmentsView", Cell(0, "File Name", QString::fromLatin1(files[i])), master,
                            QStringLiteral("attachment"));
            data += QStringLiteral("</reported-by-record>");
        }
        QVERIFY(v.parse(data));
        QCOMPARE(v.parser->m_reportedByCount, 3);
        // The parser reparents the form's tree, so the stack is found as the tree's new parent.
        auto* stack = qobject_cast<QStackedWidget*>(tree->parentWidget());
        QVERIFY(stack);
        QCOMPARE(stack->count(), 3);
        // Page 0 is the very widget the form defined, under its old name. The pages after it are
        // new widgets, named after the control plus the record's index.
        QCOMPARE(stack->widget(0), tree);
        QCOMPARE(stack->widget(1)->objectName(), QStringLiteral("m_pAttachmentsView1"));
        QCOMPARE(stack->widget(2)->objectName(), QStringLiteral("m_pAttachmentsView2"));
        QCOMPARE(Texts(tree), QStringList{"first.log"});
        QCOMPARE(Texts(qobject_cast<QTreeWidget*>(stack->widget(1))), QStringList());
        QCOMPARE(Texts(qobject_cast<QTreeWidget*>(stack->widget(2))), QStringList{"third.log"});
        auto* whoStack = qobject_cast<QStackedWidget*>(who->parentWidget());
        QVERIFY(whoStack);
        QCOMPARE(whoStack->count(), 3);
        QCOMPARE(popup->count(), 3);
        // Changing the index in code sends the same signal as a user's choice, and all stacks tied
        // to this drop-down have to follow it.
        popup->setCurrentIndex(2);
        QCOMPARE(stack->currentIndex(), 2);
        QCOMPARE(qobject_cast<QLineEdit*>(whoStack->currentWidget())->text(), QStringLiteral("person 2"));
        // The stack took the control's place in the layout.
        QCOMPARE(v.layout->indexOf(stack), 1);
        // Default attachment headers where the data gave none.
        QCOMPARE(Headers(tree), (QStringList{"File Name", "Last Modified", "Size"}));
    }

    // A connected control in a grid keeps its cell, the stack taking the
    // control's place there; one outside any layout gets a stack with the
    // control's geometry. Neither stack is left loose in the parent's
    // corner, over the other controls.
    void stacksStayWhereTheControlWas() {
        View v;
        v.add<QComboBox>("m_ReportedByRecordPopup");
        // Two situations side by side: cell lies in a grid inside the frame, loose lies in a
        // holder without a layout and is placed by hand. The label in column 0 makes sure that the
        // cell's column is not simply the first one.
        auto* frame = v.add<QFrame>("frame");
        auto* grid = new QGridLayout(frame);
        auto* label = v.add<QLabel>("label", frame);
        auto* cell = v.add<QLineEdit>("cell", frame);
        grid->addWidget(label, 0, 0);
        grid->addWidget(cell, 0, 1);
        auto* holder = v.add<QWidget>("holder");
        auto* loose = v.add<QLineEdit>("loose", holder);
        loose->setGeometry(10, 20, 120, 24);
        const QString master = QStringLiteral(" visibility=\"true\" parent-control-name=\"m_ReportedByRecordPopup\"");
        QString data;
        // Two records, so that each of the two controls needs a stack with a second page.
        for (int i = 0; i < 2; ++i)
            data += QStringLiteral("<reported-by-record>") +
                    Value("current-report-record", "m_ReportedByRecordPopup", "QComboBox", QString::number(i)) +
                    Value("cell", "cell", "QLineEdit", QStringLiteral("cell %1").arg(i), master) +
                    Value("loose", "loose", "QLineEdit", QStringLiteral("loose %1").arg(i), master) +
                    QStringLiteral("</reported-by-record>");
        QVERIFY(v.parse(data));
        auto* cellStack = qobject_cast<QStackedWidget*>(cell->parentWidget());
        QVERIFY(cellStack);
        QCOMPARE(cellStack->count(), 2);
        // indexOf() gives -1 for a widget the layout does not hold: the control itself has left
        // the grid, and only its stack is there.
        QCOMPARE(grid->indexOf(cell), -1);
        const int at = grid->indexOf(cellStack);
        QVERIFY(at >= 0);
        // The starting values differ from the expected 0, 1, 1, 1, so a position that was never
        // filled in cannot pass.
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(at, &row, &column, &rowSpan, &columnSpan);
        QCOMPARE(QList<int>({row, column, rowSpan, columnSpan}), QList<int>({0, 1, 1, 1}));
        auto* looseStack = qobject_cast<QStackedWidget*>(loose->parentWidget());
        QVERIFY(looseStack);
        // The stack has to share the control's old parent, because its geometry is measured in
        // that parent's coordinates.
        QCOMPARE(looseStack->parentWidget(), holder);
        QCOMPARE(looseStack->geometry(), QRect(10, 20, 120, 24));
    }

    // A list master switches every stack of its records (one per control);
    // a nested row or two rows selected change nothing.
    void listMaster() {
        View v;
        auto* links = v.add<QTreeWidget>("m_LinksListCtrl");
        auto* comment = v.add<QLineEdit>("comment");
        auto* status = v.add<QLineEdit>("status");
        // Here the master is a list: its top-level rows play the part of a drop-down's entries.
        const QString master = QStringLiteral(" visibility=\"true\" parent-control-name=\"m_LinksListCtrl\"");
        QString data;
        // Each record adds a top-level row with one nested row, plus one comment and one status.
        // That gives two stacks of two pages, both led by the same list.
        for (int i = 0; i < 2; ++i)
            data += QStringLiteral("<defect-link>") + Row("m_LinksListCtrl", Cell(0, "Definition", QString::number(i)) +
                        QStringLiteral("<n list-column=\"-1\">") + Cell(0, "D", "nested") + QStringLiteral("</n>")) +
                    Value("comment", "comment", "QLineEdit", QStringLiteral("comment %1").arg(i), master) +
                    Value("status", "status", "QLineEdit", QStringLiteral("status %1").arg(i), master) +
                    QStringLiteral("</defect-link>");
        QVERIFY(v.parse(data));
        auto* comments = qobject_cast<QStackedWidget*>(comment->parentWidget());
        auto* statuses = qobject_cast<QStackedWidget*>(status->parentWidget());
        QVERIFY(comments && statuses);
        QCOMPARE(comments->count(), 2);
        // Starts without any selected row, so that the next line leaves exactly one.
        links->clearSelection();
        links->topLevelItem(1)->setSelected(true);
        QCOMPARE(comments->currentIndex(), 1);
        QCOMPARE(statuses->currentIndex(), 1);
        // After these two lines the nested row is selected and its parent is not. A nested row
        // stands for no record, so the stacks stay on page 1.
        links->topLevelItem(1)->child(0)->setSelected(true);
        links->topLevelItem(1)->setSelected(false);
        QCOMPARE(comments->currentIndex(), 1);
        links->setSelectionMode(QAbstractItemView::MultiSelection);
        links->topLevelItem(0)->setSelected(true);
        links->topLevelItem(1)->setSelected(true);
        // Page 1 is still the one chosen at the start. Page 0 would mean that one of several
        // selected rows had been taken as the choice.
        QCOMPARE(statuses->currentIndex(), 1);
    }

    // Rich text as the tracker sent it: escaped markup stays text (no live
    // link), two Base64 images registered, one "src" that is no image named
    // but without an image.
    void richText() {
        View v;
        auto* edit = v.add<CMOXQTextEdit>("rich");
        const QString red = QString::fromLatin1(Png(4, Qt::red)), blue = QString::fromLatin1(Png(4, Qt::blue));
        // The three images use double quotes, single quotes without a closing slash, and capital
        // letters, since each of these spellings has to be found. The link is written with escaped
        // brackets, so in HTML it is text and not a tag.
        const QString html = QStringLiteral("<p>&lt;a href=\"file:///etc/passwd\"&gt;open&lt;/a&gt; &amp; more</p>"
                                            "<p><img src=\"%1\"/><img src='%2'><IMG SRC=\"bm90IGFuIGltYWdl\"></p>")
                                 .arg(red, blue);
        // The whole HTML is escaped once more to be carried as the text of an XML element; reading
        // the XML takes off that one layer only.
        QVERIFY(v.parse(Value("overview", "rich", "CMOXQTextEdit", html.toHtmlEscaped(),
                              QStringLiteral(" visibility=\"true\" read-only=\"true\""))));
        QVERIFY(edit->toPlainText().startsWith(QStringLiteral("<a href=\"file:///etc/passwd\">open</a> & more")));
        // The visible text alone would not show a hidden link, so each fragment of each block is
        // checked for an anchor format.
        for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) QVERIFY(!it.fragment().charFormat().isAnchor());
        QVERIFY(edit->isReadOnly());
        // The value's element is named "overview" and holds text, and the parser notes that in
        // this flag.
        QVERIFY(v.parser->m_overview);
        // Sorted sources: the blue and red data, then the text that is no image.
        QStringList sources = {red, blue, QStringLiteral("bm90IGFuIGltYWdl")};
        // The number in "URLToReplace0" to "URLToReplace2" follows the sorted order of the sources
        // and not their order in the text, so the test sorts in the same way.
        std::sort(sources.begin(), sources.end());
        for (int n = 0; n < 3; ++n) {
            const QVariant image =
                edit->document()->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("URLToReplace%1").arg(n)));
            // All three sources get a number, but only the two real images have a resource
            // registered under it.
            QCOMPARE(image.isValid(), sources.at(n) != QStringLiteral("bm90IGFuIGltYWdl"));
        }
        QVERIFY(edit->toHtml().contains(QStringLiteral("URLToReplace")));
        // The document refers to an image by its short name; the long Base64 text must be gone
        // from it.
        QVERIFY(!edit->toHtml().contains(red));
    }

    // Links in the tracker's text open through the document, web links only;
    // the rich text of every kind of place (the form's control, a record's
    // page, a custom field) is bound so.
    void webLinksOnly() {
        // Declared before the View, so that the edits holding a pointer to it are destroyed first.
        RecordingDoc doc;
        View v;
        // Has to be set before parse(), which hands it to the parser.
        v.doc = &doc;
        v.add<QComboBox>("m_ReportedByRecordPopup");
        auto* form = v.add<CMOXQTextEdit>("rich");
        auto* paged = v.add<CMOXQTextEdit>("paged");
        v.add<QWidget>("fields");
        const QString master = QStringLiteral(" visibility=\"true\" parent-control-name=\"m_ReportedByRecordPopup\"");
        // The type is written "QTextEdit" for the form's control and the record pages, and
        // "CMOXQTextEdit" for the custom field; both have to lead to a rich text edit bound to the
        // document.
        QVERIFY(v.parse(Value("overview", "rich", "QTextEdit", "see https://example.com/a") +
                        QStringLiteral("<reported-by-record>") + Value("p", "paged", "QTextEdit", "one", master) +
                        QStringLiteral("</reported-by-record><reported-by-record>") +
                        Value("p", "paged", "QTextEdit", "two", master) +
                        QStringLiteral("</reported-by-record><cf field-name=\"Notes\" control-type=\"CMOXQTextEdit\" "
                                       "parent-widget=\"fields\" field-value=\"n\"/>")));
        auto* stack = qobject_cast<QStackedWidget*>(paged->parentWidget());
        QVERIFY(stack && stack->count() == 2);
        // The control the form defined, the first record's page (also from the form), the second
        // record's page, and the edit made for the custom field. The last two are created by the
        // parser and so have no binding from the test.
        QList<CMOXQTextEdit*> edits = {form, paged, qobject_cast<CMOXQTextEdit*>(stack->widget(1)),
                                       v.find<QWidget>(QStringLiteral("fields"))->findChild<CMOXQTextEdit*>()};
        for (CMOXQTextEdit* edit : edits) {
            QVERIFY(edit);
            QCOMPARE(edit->GetClientDoc(), &doc);
            doc.opened.clear();
            for (const char* address : {"https://example.com/a", "HTTP://example.com", "www.example.com:8080/x",
                                        "file:///etc/passwd", "telnet://host", "mailto:a@b.c", "doors://x",
                                        " javascript:alert(1)"})
                edit->OpenBrowserToAddress(QLatin1String(address));
            QCOMPARE(doc.opened,
                     (QStringList{"https://example.com/a", "HTTP://example.com", "www.example.com:8080/x"}));
        }
        // Elsewhere in the client a text edit opens the client's other links.
        CMOXQTextEdit plain(nullptr, &doc);
        doc.opened.clear();
        // This edit never went through the parser. The limit to web links therefore comes from the
        // parser's binding and is not a property of the widget class.
        plain.OpenBrowserToAddress(QStringLiteral("tmox://server/Main"));
        QCOMPARE(doc.opened, QStringList{"tmox://server/Main"});
    }

    // Custom fields on the tab, two to a row (the first row's four grid
    // columns), a rich text field on a row of its own spanning three; the
    // date kinds; one on the main window beside the summary's grid.
    void customFields() {
        View v;
        auto* tabs = v.add<QTabWidget>("m_IviewTabs");
        // Created without a parent; addTab() below takes ownership of the page.
        auto* page = new QWidget();
        page->setObjectName(QStringLiteral("ZQQtMOXCustomFieldsTab"));
        auto* pageLayout = new QVBoxLayout(page);
        auto* frame = new QWidget(page);
        frame->setObjectName(QStringLiteral("fields"));
        pageLayout->addWidget(frame);
        tabs->addTab(new QWidget(), QStringLiteral("First"));
        tabs->addTab(page, QStringLiteral("Custom"));
        // Fields meant for the main window are placed in the grid that holds the control named
        // "mSummaryEdit", so the test provides such a grid with that control in its first cell.
        auto* main = new QWidget(&v.dialog);
        v.layout->addWidget(main);
        auto* grid = new QGridLayout(main);
        auto* summary = new QLineEdit(main);
        summary->setObjectName(QStringLiteral("mSummaryEdit"));
        grid->addWidget(summary, 0, 0);
        // Each field asks for two fields to a row through "no-of-cols" and names the same parent
        // widget. A caller adds further attributes through extra.
        const auto field = [](const char* name, const char* type, const QString& value, const QString& extra = {}) {
            return QStringLiteral("<cf field-name=\"%1\" control-type=\"%2\" parent-widget=\"fields\" "
                                  "visibility=\"true\" no-of-cols=\"2\" field-value=\"%3\"%4/>")
                .arg(QLatin1String(name), QLatin1String(type), value, extra);
        };
        // Seven fields, the last of them for the main window, which leaves six for the tab.
        QVERIFY(v.parse(field("One", "QLineEdit", "1") + field("Two", "QComboBox", "2") +
                        field("Three", "QDateEdit", "5/6/2024 13:14:15") + field("Notes", "CMOXQTextEdit", "n",
                                                                                " multiline-rows=\"2\"") +
                        field("Four", "QDateEdit", "not a date") + field("Five", "QCheckBox", "yes") +
                        field("Main", "QLineEdit", "m", " on-main-window=\"true\"")));
        auto* fieldsGrid = qobject_cast<QGridLayout*>(frame->layout());
        QVERIFY(fieldsGrid);
        // Gives row, column, row span and column span of the grid item holding the widget, either
        // directly or one layout further down, since an item may be a small layout of its own. An
        // empty list means the widget is not in the grid.
        auto position = [&](QWidget* w) {
            for (int i = 0; i < fieldsGrid->count(); ++i) {
                QLayoutItem* item = fieldsGrid->itemAt(i);
                bool holds = item->widget() == w;
                if (!holds && item->layout()) holds = item->layout()->indexOf(w) >= 0;
                if (holds) {
                    int row, column, rowSpan, columnSpan;
                    fieldsGrid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
                    return QList<int>{row, column, rowSpan, columnSpan};
                }
            }
            return QList<int>{};
        };
        QList<QLabel*> labels = frame->findChildren<QLabel*>();
        QCOMPARE(labels.size(), 6);
        QCOMPARE(labels.at(0)->text(), QStringLiteral("One:"));
        // The rows below are counted from the row of the first label, so the test does not depend
        // on which grid row the fields start in.
        const QList<int> one = position(labels.at(0));
        QCOMPARE(position(frame->findChild<QLineEdit*>()), (QList<int>{one[0], 1, 1, 1}));
        // Each field takes a label column and a control column, so with two fields to a row the
        // second control is in column 3.
        QCOMPARE(position(frame->findChild<QComboBox*>()), (QList<int>{one[0], 3, 1, 1}));
        // QDateEdit derives from QDateTimeEdit, so the search would find it as well. The next line
        // makes sure that a value with a time of day got the editor that can show it.
        auto* when = qobject_cast<QDateTimeEdit*>(frame->findChildren<QDateTimeEdit*>().at(0));
        QVERIFY(!qobject_cast<QDateEdit*>(when));
        QCOMPARE(when->dateTime(), QDateTime(QDate(2024, 5, 6), QTime(13, 14, 15)));
        QCOMPARE(position(when), (QList<int>{one[0] + 1, 1, 1, 1}));
        auto* notes = frame->findChild<CMOXQTextEdit*>();
        // "Three" stands alone in the row before, as the rich text starts a new one. Its row span
        // of 2 comes from "multiline-rows", and its column span is 2 * 2 - 1 = 3: all four columns
        // except that of its label.
        QCOMPARE(position(notes), (QList<int>{one[0] + 2, 1, 2, 3}));
        auto* now = frame->findChildren<QDateTimeEdit*>().at(1);
        // A value that is no date falls back to the current time. The minute of tolerance covers
        // the time that passes between parsing and this check.
        QVERIFY(qAbs(now->dateTime().secsTo(QDateTime::currentDateTime())) < 60);
        QVERIFY(frame->findChild<QCheckBox*>()->isChecked());
        QCOMPARE(frame->findChild<QCheckBox*>()->text(), QStringLiteral("Five"));
        // On the main window: the label in the column after the slot's three.
        QLabel* mainLabel = main->findChild<QLabel*>();
        QVERIFY(mainLabel);
        int row, column, rs, cs;
        grid->getItemPosition(grid->indexOf(mainLabel), &row, &column, &rs, &cs);
        // The summary is at row 0, column 0; the field's label is expected in the row below it, at
        // column 0.
        QCOMPARE(QList<int>({row, column}), QList<int>({1, 0}));
        QVERIFY(v.parser->m_tabHasData);
        QCOMPARE(tabs->count(), 2);
        // The fields' widget went into a scroll area on the page.
        QVERIFY(qobject_cast<QScrollArea*>(page->findChild<QScrollArea*>()));
    }

    // Bounds of the data: an element nested at the bound still fills its
    // control, one level deeper it is not read; a multi-line field spans at
    // most the row bound.
    void nestingAndRowBounds() {
        // Each "g" element is one level without any control of its own. At the bound the value
        // inside is still read; with one more level around it the line edit stays empty, yet the
        // document as a whole is accepted.
        for (const int depth : {Parser::kMaxNestingDepth, Parser::kMaxNestingDepth + 1}) {
            View v;
            auto* edit = v.add<QLineEdit>("deep");
            QString data = Value("leaf", "deep", "QLineEdit", "reached");
            for (int i = 0; i < depth; ++i) data = QStringLiteral("<g>") + data + QStringLiteral("</g>");
            QVERIFY(v.parse(data));
            QCOMPARE(edit->text(), depth <= Parser::kMaxNestingDepth ? QStringLiteral("reached") : QString());
        }
        View v;
        auto* frame = v.add<QWidget>("fields");
        const auto notes = [](int rows) {
            return QStringLiteral("<cf field-name=\"N%1\" control-type=\"CMOXQTextEdit\" parent-widget=\"fields\" "
                                  "no-of-cols=\"1\" multiline-rows=\"%1\" field-value=\"x\"/>")
                .arg(rows);
        };
        // One field asks for as many rows as the bound allows, the other for one more; both must
        // end up with the same span.
        QVERIFY(v.parse(notes(Parser::kMaxCustomFieldRows) + notes(Parser::kMaxCustomFieldRows + 1)));
        auto* grid = qobject_cast<QGridLayout*>(frame->layout());
        QVERIFY(grid);
        QList<int> spans;
        for (CMOXQTextEdit* edit : frame->findChildren<CMOXQTextEdit*>()) {
            int row, column, rowSpan, columnSpan;
            grid->getItemPosition(grid->indexOf(edit), &row, &column, &rowSpan, &columnSpan);
            spans << rowSpan;
        }
        QCOMPARE(spans, (QList<int>{Parser::kMaxCustomFieldRows, Parser::kMaxCustomFieldRows}));
    }

    // A rich text field after two fields of one row: its column span is made
    // from the tracker's "no-of-cols", bounded like the rows; with no count
    // it reaches the tab grid's right edge, and takes one column on the main
    // window.
    void richTextColumnSpans_data() {
        QTest::addColumn<QString>("columns");  // empty: no "no-of-cols"
        QTest::addColumn<bool>("onMainWindow");
        QTest::addColumn<int>("span");
        const QString bound = QString::number(Parser::kMaxCustomFieldColumns);
        const QString past = QString::number(Parser::kMaxCustomFieldColumns + 1);
        // A tab row has two grid columns per field, and the rich text leaves out the one for its
        // label: n fields give 2n - 1, so 2 gives 3. On the main window the span is the full 2n,
        // so 2 gives 4.
        const int tabSpan = Parser::kMaxCustomFieldColumns * 2 - 1;
        const int mainSpan = Parser::kMaxCustomFieldColumns * 2;
        QTest::newRow("tab, 2") << QStringLiteral("2") << false << 3;
        QTest::newRow("tab, at the bound") << bound << false << tabSpan;
        QTest::newRow("tab, one past") << past << false << tabSpan;
        QTest::newRow("tab, huge") << QStringLiteral("100000000") << false << tabSpan;
        // Doubling 2147483647 does not fit a 32-bit int, so the count has to be bounded before it
        // is multiplied.
        QTest::newRow("tab, largest") << QStringLiteral("2147483647") << false << tabSpan;
        // A negative count is handled like a missing one: the span is 3 in both rows.
        QTest::newRow("tab, negative") << QStringLiteral("-2147483648") << false << 3;
        // The two fields before it fill four grid columns, 0 to 3. Starting at column 1, a span of
        // 3 reaches the last of them.
        QTest::newRow("tab, none") << QString() << false << 3;
        QTest::newRow("main, 2") << QStringLiteral("2") << true << 4;
        QTest::newRow("main, at the bound") << bound << true << mainSpan;
        QTest::newRow("main, one past") << past << true << mainSpan;
        QTest::newRow("main, huge") << QStringLiteral("100000000") << true << mainSpan;
        QTest::newRow("main, largest") << QStringLiteral("2147483647") << true << mainSpan;
        QTest::newRow("main, none") << QString() << true << 1;
    }
    void richTextColumnSpans() {
        QFETCH(QString, columns);
        QFETCH(bool, onMainWindow);
        QFETCH(int, span);
        View v;
        v.add<QWidget>("fields");
        auto* main = v.add<QWidget>("main");
        auto* mainGrid = new QGridLayout(main);
        // The main window's grid is found through the control named "mSummaryEdit", so it must
        // exist before parsing.
        mainGrid->addWidget(new QLineEdit(main), 0, 0);
        mainGrid->itemAt(0)->widget()->setObjectName(QStringLiteral("mSummaryEdit"));
        // With an empty columns text the attribute is left out altogether, which is not the same
        // input as an attribute with an empty value.
        const auto field = [&](const char* name, const char* type) {
            return QStringLiteral("<cf field-name=\"%1\" control-type=\"%2\" parent-widget=\"fields\" "
                                  "field-value=\"x\"%3%4/>")
                .arg(QLatin1String(name), QLatin1String(type),
                     columns.isEmpty() ? QString() : QStringLiteral(" no-of-cols=\"%1\"").arg(columns),
                     onMainWindow ? QStringLiteral(" on-main-window=\"true\"") : QString());
        };
        QVERIFY(v.parse(field("One", "QLineEdit") + field("Two", "QLineEdit") + field("Notes", "CMOXQTextEdit")));
        auto* grid = onMainWindow ? mainGrid : qobject_cast<QGridLayout*>(v.find("fields")->layout());
        QVERIFY(grid);
        // The parser made the edit, and the test does not rely on its name. It is the only rich
        // text edit in this view, so a search by type is enough.
        auto* notes = v.find<CMOXQTextEdit>(QString());
        QVERIFY(notes);
        int row, column, rowSpan, columnSpan;
        grid->getItemPosition(grid->indexOf(notes), &row, &column, &rowSpan, &columnSpan);
        QCOMPARE(QList<int>({column, columnSpan}), QList<int>({1, span}));
        // The field covers columns 1 to span, so the grid needs 1 + span columns; for the small
        // spans up to 5 are allowed. A huge count must not blow up the grid by some other way than
        // the span.
        QVERIFY(grid->columnCount() <= std::max(1 + span, 5));
    }

    // No custom field on the tab: the tab goes; a field with an empty value
    // keeps the tab, unmarked.
    void customFieldsTab() {
        for (const bool withField : {false, true}) {
            View v;
            auto* tabs = v.add<CVRQTabWidget>("m_IviewTabs");
            auto* page = new QWidget();
            page->setObjectName(QStringLiteral("ZQQtMOXCustomFieldsTab"));
            new QVBoxLayout(page);
            tabs->addTab(new QWidget(), QStringLiteral("First"));
            tabs->addTab(page, QStringLiteral("Custom"));
            // The field has no "field-value", so it counts as a field but not as data: the tab
            // stays and gets no mark. It also names the tab's page itself as its parent widget.
            // With no field at all the page is taken out and only "First" remains.
            QVERIFY(v.parse(withField ? QStringLiteral("<cf field-name=\"Empty\" control-type=\"QLineEdit\" "
                                                       "parent-widget=\"ZQQtMOXCustomFieldsTab\" visibility=\"true\"/>")
                                      : QString()));
            QCOMPARE(tabs->count(), withField ? 2 : 1);
            if (withField) QVERIFY(!tabs->tabHasData(1));
        }
    }

    // Tab marks: through the tab widget's data flag, or with the has-data
    // icon of the tab's form; the overview then only with icons.
    void tabMarks() {
        for (const bool own : {true, false}) {
            View v;
            // The two branches have different pointer types, and the cast gives them a common one.
            QTabWidget* tabs = own ? static_cast<QTabWidget*>(v.add<CVRQTabWidget>("m_IviewTabs"))
                                   : v.add<QTabWidget>("m_IviewTabs");
            // The order here fixes the indexes used below: 0 overview, 1 workflow, 2 history, 3
            // folders.
            for (const char* name : {"ZQQtCoreItemOverviewTab", "ZQQtWorkFlowTab", "ZQQtHistoryTab", "ZQQtFoldersTab"}) {
                auto* page = new QWidget();
                page->setObjectName(QLatin1String(name));
                tabs->addTab(page, QLatin1String(name));
            }
            v.add<QTreeWidget>("m_LogTable", tabs->widget(2));
            // Png() returns Base64 text, so it is decoded before the image is loaded. The icon
            // list holds pointers to this local icon, which lives until the end of the loop pass.
            QIcon icon(QPixmap::fromImage(QImage::fromData(QByteArray::fromBase64(Png(8, Qt::green)))));
            QList<QIcon*> icons = {nullptr, &icon, &icon, &icon, &icon};
            v.bytes = QByteArray();
            // The overview value names a control that does not exist, and its text still counts as
            // overview data. The history row and the empty "defect-event" element speak for their
            // tabs; nothing in the data belongs to the folders tab.
            const QString data = Value("overview", "none", "QLineEdit", "text") +
                                 Row("m_LogTable", Cell(0, "Date", "1/2/2024"), QString(),
                                     QStringLiteral("historical-event")) +
                                 QStringLiteral("<defect-event/>");
            // View::parse() is not used here, because the icon list has to be set between making
            // the parser and parsing.
            v.bytes = (QStringLiteral("<d><defect>") + data + QStringLiteral("</defect></d>")).toUtf8();
            v.buffer.open(QIODevice::ReadOnly);
            v.parser = std::make_unique<Parser>(&v.dialog, nullptr, &v.buffer);
            v.parser->SetHasDataIconList(icons);
            QVERIFY(v.parser->ParseDataToVUDurUserInterface());
            if (own) {
                auto* marked = static_cast<CVRQTabWidget*>(tabs);
                // With the tab widget's own flag, workflow and history are marked and the overview
                // is not, although it has text.
                QCOMPARE(QList<bool>({marked->tabHasData(0), marked->tabHasData(1), marked->tabHasData(2),
                                      marked->tabHasData(3)}),
                         QList<bool>({false, true, true, false}));
                QVERIFY(tabs->tabIcon(0).isNull());
            } else {
                // isNull() reads the other way round: false means the tab has an icon. So
                // overview, workflow and history are marked, and folders is not.
                QCOMPARE(QList<bool>({tabs->tabIcon(0).isNull(), tabs->tabIcon(1).isNull(), tabs->tabIcon(2).isNull(),
                                      tabs->tabIcon(3).isNull()}),
                         QList<bool>({false, false, false, true}));
            }
            auto* log = v.find<QTreeWidget>(QStringLiteral("m_LogTable"));
            QCOMPARE(Headers(log).first(), QStringLiteral("Date"));
            // The data gave one header, "Date"; the parser completes the history list to three
            // columns.
            QCOMPARE(Headers(log).size(), 3);
        }
    }

    // The window title from the data; malformed documents and missing parts
    // refused before anything is filled.
    void documents() {
        View v;
        auto* line = v.add<QLineEdit>("line");
        QVERIFY(v.parse(QStringLiteral("<window-title>View Defect #7</window-title>") +
                        Value("s", "line", "QLineEdit", "x")));
        QCOMPARE(v.dialog.windowTitle(), QStringLiteral("View Defect #7"));
        View bad;
        auto* untouched = bad.add<QLineEdit>("line");
        // The "s" element is never closed. Its control does exist in the dialog, so an empty line
        // edit afterwards shows that nothing was filled from the part before the error.
        bad.bytes = QByteArrayLiteral("<item-data><defect><s control-name=\"line\" control-type=\"QLineEdit\">x</defect>");
        bad.buffer.open(QIODevice::ReadOnly);
        Parser parser(&bad.dialog, nullptr, &bad.buffer);
        QVERIFY(!parser.ParseDataToVUDurUserInterface());
        QCOMPARE(untouched->text(), QString());
        // A missing buffer and a missing dialog are each refused with false.
        QVERIFY(!Parser(&bad.dialog, nullptr, nullptr).ParseDataToVUDurUserInterface());
        QVERIFY(!Parser(nullptr, nullptr, &bad.buffer).ParseDataToVUDurUserInterface());
        Q_UNUSED(line);
    }

    // The item's texts holding a right-to-left override and a line feed
    // show escaped in the title, a line, a label, a drop-down, a button and
    // a list row, so that none passes for another text.
    void trackerTextsShowEscaped() {
        View v;
        auto* line = v.add<QLineEdit>("line");
        auto* label = v.add<QLabel>("label");
        auto* combo = v.add<QComboBox>("combo");
        auto* button = v.add<QPushButton>("button");
        auto* tree = v.add<QTreeWidget>("tree");
        // The first part is the UTF-8 form of U+202E, the right-to-left override. "&#10;" is a
        // character reference, which the XML parser turns into a real line feed before the value
        // reaches a control.
        const QString odd = QString::fromUtf8("ev\xE2\x80\xAE" "il&#10;txt");
        // The backslashes are doubled for C++, so the expected text has one each: the override
        // appears as its code point in braces and the line feed as two hex digits.
        const QString shown = QStringLiteral("ev\\u{202E}il\\x0Atxt");
        QVERIFY(v.parse(QStringLiteral("<window-title>View ") + odd + QStringLiteral("</window-title>") +
                        Value("a", "line", "QLineEdit", odd) + Value("b", "label", "QLabel", odd) +
                        Value("c", "combo", "QComboBox", odd) + Value("d", "button", "QPushButton", odd) +
                        Row("tree", Cell(0, "Name", odd))));
        // Only the odd part changes; the ordinary text "View " in front of it stays as it is.
        QCOMPARE(v.dialog.windowTitle(), QStringLiteral("View ") + shown);
        QCOMPARE(line->text(), shown);
        QCOMPARE(label->text(), shown);
        QCOMPARE(combo->currentText(), shown);
        QCOMPARE(button->text(), shown);
        QCOMPARE(Texts(tree), QStringList{shown});
    }
};

TMOX_QTEST_CLASS(CMOXXMLViewDefectDataParserTest)
#include "CMOXXMLViewDefectDataParser_test.moc"
