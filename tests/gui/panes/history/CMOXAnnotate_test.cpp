// The annotation results and the annotate dialog: blocks and their cells,
// search, both exports with "<", "&" and multi-byte names (every server text
// escaped in the HTML and the tool tip), and the dialog's version lists,
// range check and parameters.
#include <QComboBox>
#include <QItemSelection>
#include <QSortFilterProxyModel>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStackedWidget>
#include <QtTest>
#include <memory>

#include "gui/framework/coreqt/CVRDateTimeQt.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/panes/history/CMOXAnnotateDlg.h"
#include "gui/panes/history/CMOXAnnotateResults.h"
#include "records/CMOXAnnotationLine.h"
#include "records/CMOXAnnotationParameters.h"
#include "records/CMOXEvent.h"
#include "records/CMOXFileListObj.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

using Model = CMOXAnnotateListModel;

// The event carries its version as text while an annotation line carries a number; the model pairs
// the two, so "1" here names the user for the lines built with version 1. The type stays 4, so the
// promote test has to build its own event.
CMOXAnnotationEventData* Event(const char* user, const char* version, const char* comment) {
    CMOXEvent* event = CMOXEvent::ConstructEventOfType(4);
    event->SetUserName(CZQString(user));
    event->SetVersion(CZQString(version));
    event->SetComment(CZQString(comment));
    return new CMOXAnnotationEventData(event, true);
}

// Lines: 1, 2 of version 1 (one block), 3 of version 2, 4 of version 1
// again, 5 of version 9 (no event).
void Fill(CMOXAnnotateController& controller) {
    // Both lists and their entries are created with new and handed to PopulateModel; the test
    // keeps no pointer to them and deletes none.
    auto* lines = new CMOXAnnotationLineList;
    // The third text is split into two literals on purpose: a hex escape takes as many hex digits
    // as follow, so an "e" right behind \x9f would be read as part of the escape. "J\xc3\xbcrgen"
    // needs no split, because "r" is not a hex digit.
    const struct {
        const char* text;
        uint32_t version;
        int32_t change;
    } rows[] = {{"int a < b;", 1, 1}, {"x & y", 1, 1}, {"Stra\xc3\x9f" "e", 2, 2}, {"tail", 1, 1}, {"orphan", 9, 1}};
    for (const auto& row : rows) lines->AddAnnotationLineToList(new CMOXAnnotationLine(CZQString(row.text), row.version, row.change));
    auto* events = new CMOXAnnotationEventDataList;
    events->AddAnnotationEventDataToList(Event("J\xc3\xbcrgen", "1", "first <b>bold</b> & more"));
    events->AddAnnotationEventDataToList(Event("ann<x>", "2", "second"));
    controller.PopulateModel(CZQString("Main&<dev>"), CZQString("Main/<src>/a&b.c"), lines, events);
}

// The version is text, and the dialog counts its lists down from it. The default size of 100 stays
// far under the large-file limit, so a test meets that question only when it asks for it by size
// or version.
std::unique_ptr<CMOXFileListObj> File(const char* version, int64_t size = 100) {
    std::unique_ptr<CMOXFileListObj> file(new CMOXFileListObj);
    file->m_repositoryPath = "Main/src";
    file->m_name = "a.c";
    file->m_version = version;
    file->m_size = size;
    return file;
}

// The texts come out in index order, so comparing the result checks the order of the entries as
// well as their presence.
QStringList Items(const QComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
    return out;
}

}  // namespace

class CMOXAnnotateTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this slot once before the others, and a failure here keeps all test functions
    // of the class from running.
    void initTestCase() { QVERIFY(MOXLoadAllResources()); }

    void blocksCellsAndSearch() {
        CMOXAnnotateController controller;
        Fill(controller);
        // The model belongs to the controller, so this reference holds only as long as the
        // controller lives.
        Model& model = controller.GetModel();
        QCOMPARE(model.rowCount(), 5);
        // Rows count from 0 here. Row 1 has the version of row 0 and starts nothing; row 3 returns
        // to version 1 but follows version 2, so it starts a block of its own instead of joining
        // the first one.
        QCOMPARE(model.GetBlockStarts(), (std::vector<int>{0, 2, 3, 4}));
        const auto cell = [&](int row, int column) { return model.index(row, column).data().toString(); };
        QCOMPARE(cell(0, Model::kUser), QStringLiteral("J\u00fcrgen"));
        QCOMPARE(cell(1, Model::kUser), QString());  // not a block's first line
        QCOMPARE(cell(2, Model::kVersion), QStringLiteral("2"));
        // Version 9 has no event, so the cell shows a dash. That keeps such a line apart from row
        // 1, whose empty cell only means that the block's first line already named the user.
        QCOMPARE(cell(4, Model::kUser), QStringLiteral("-"));
        QCOMPARE(cell(2, Model::kChangeType), QStringLiteral("Modify"));
        QCOMPARE(cell(2, Model::kContent), QStringLiteral("Stra\u00dfe"));
        // The background goes by block: the two lines of version 1 share one, and the block after
        // them must differ from it.
        QCOMPARE(model.index(0, 0).data(Qt::BackgroundRole), model.index(1, 0).data(Qt::BackgroundRole));
        QVERIFY(model.index(0, 0).data(Qt::BackgroundRole) != model.index(2, 0).data(Qt::BackgroundRole));
        // The last line names version 9, yet the answer is 2: a version that has no event does not
        // count.
        QCOMPARE(controller.HighestVersion(), 2u);
        // Case-insensitive, from the marked line, no wrap.
        QCOMPARE(controller.Find(QStringLiteral("STRA"), true, 0, false), 3u);
        QCOMPARE(controller.Find(QStringLiteral("tail"), true, 5, false), 0u);
        QCOMPARE(controller.Find(QStringLiteral("int"), false, 1, false), 0u);
        QCOMPARE(controller.Find(QStringLiteral("int"), false, 1, true), 1u);
        // The tool tip escapes every server text.
        const QString tip = model.index(2, 0).data(Qt::ToolTipRole).toString();
        QVERIFY2(tip.startsWith(QStringLiteral("<b>User: ann&lt;x&gt;</b>")), qPrintable(tip));
        const QString first = model.index(0, 0).data(Qt::ToolTipRole).toString();
        // The comment holds both markup and an ampersand, which shows that each character is
        // escaped exactly once: "<b>" becomes "&lt;b&gt;", not "&amp;lt;b&amp;gt;". The user
        // line's own bold tag is the model's and stays.
        QVERIFY2(first.endsWith(QStringLiteral("Comments: first &lt;b&gt;bold&lt;/b&gt; &amp; more")), qPrintable(first));
    }

    // The line and event data roles hand over the item's own records (none
    // for a line without an event); a promote's cell is left to its link on
    // screen while the exports name the event.
    void lineAndEventRolesAndLinkCells() {
        CMOXAnnotateController controller;
        Fill(controller);
        Model& model = controller.GetModel();
        // An invalid variant is turned into a null pointer, so a role that answers nothing fails
        // the comparison with a record's address instead of passing unnoticed.
        const auto pointer = [&](int row, int role) {
            const QVariant value = model.index(row, Model::kContent).data(role);
            return value.isValid() ? value.value<void*>() : nullptr;
        };
        for (int row = 0; row < model.rowCount(); ++row) {
            const CMOXAnnotateListModelItem* item = model.ItemAt(row);
            QVERIFY(item && item->GetLine());
            QCOMPARE(pointer(row, Model::kLineRole), static_cast<const void*>(item->GetLine()));
        }
        QCOMPARE(pointer(2, Model::kEventDataRole), static_cast<const void*>(model.ItemAt(2)->GetEventData()));
        QVERIFY(!model.index(4, Model::kContent).data(Model::kEventDataRole).isValid());
        // The line reads "int a < b;", so this match also shows that letter case is ignored, as it
        // is in Find.
        QVERIFY(model.ItemAt(0)->annotationLineContains(CZQString("A < B")));
        QVERIFY(!model.ItemAt(0)->annotationLineContains(CZQString("tail")));

        // A line promoted from a branch, and one checked in.
        auto* lines = new CMOXAnnotationLineList;
        lines->AddAnnotationLineToList(new CMOXAnnotationLine(CZQString("moved"), 1, 1));
        lines->AddAnnotationLineToList(new CMOXAnnotationLine(CZQString("mine"), 2, 1));
        auto* events = new CMOXAnnotationEventDataList;
        // Type 5 is the event whose type cell stays empty in the display role. The type 4 line
        // after it is the counterpart, whose cell shows its text directly.
        CMOXEvent* promote = CMOXEvent::ConstructEventOfType(5);
        promote->SetUserName(CZQString("ann"));
        promote->SetVersion(CZQString("1"));
        events->AddAnnotationEventDataToList(new CMOXAnnotationEventData(promote, true));
        events->AddAnnotationEventDataToList(Event("bob", "2", "own"));
        CMOXAnnotateController promoted;
        promoted.PopulateModel(CZQString("Main"), CZQString("Main/a.c"), lines, events);
        Model& moved = promoted.GetModel();
        const QString name = QString::fromUtf8(CMOXEvent::GetBasicDescription(MOXEventType(5), false));
        // The name must not be empty, because contains() is true for an empty string and the check
        // of the text export below would then prove nothing.
        QVERIFY(!name.isEmpty());
        QCOMPARE(moved.index(0, Model::kEventType).data().toString(), QString());
        QCOMPARE(moved.index(0, Model::kEventType).data(Model::kOutputRole).toString(), name);
        QCOMPARE(moved.index(1, Model::kEventType).data().toString(),
                 QString::fromUtf8(CMOXEvent::GetBasicDescription(MOXEventType(4), false)));
        QString text;
        moved.FormatAnnotationAsText(CZQString("Main"), CZQString("Main/a.c"), text, nullptr);
        QVERIFY2(text.contains(name), qPrintable(text));
    }

    // The lines hang under one root item, in file order; the item's tree
    // helpers keep the parent and ownership straight. The Timestamp cell
    // holds the local date-time value (the view formats it), the exports
    // its text with seconds.
    void itemTreeAndTimestampValue() {
        CMOXAnnotateController controller;
        Fill(controller);
        Model& model = controller.GetModel();
        const CMOXAnnotateListModelItem* first = model.ItemAt(0);
        QVERIFY(first);
        // The root is reached only through a line's parent(); the model gives out no index for it,
        // as the checks on model.parent() further down show.
        CMOXAnnotateListModelItem* root = first->parent();
        QVERIFY(root);
        QVERIFY(!root->parent());
        QCOMPARE(root->childCount(), model.rowCount());
        for (int row = 0; row < model.rowCount(); ++row) {
            CMOXAnnotateListModelItem* line = root->child(row);
            QCOMPARE(static_cast<const CMOXAnnotateListModelItem*>(line), model.ItemAt(row));
            QCOMPARE(line->row(), row);
            QCOMPARE(line->GetLineNumber(), uint32_t(row + 1));
            QCOMPARE(line->childCount(), 0);
            // The argument is the supposed ancestor: the line answers yes for the root, and the
            // root answers no for the line.
            QVERIFY(line->IsItemMyAncestor(root));
            QVERIFY(!root->IsItemMyAncestor(line));
            // An index carries the address of its item, so the model can go from an index to the
            // item without a search.
            QCOMPARE(model.index(row, 0).internalPointer(), static_cast<void*>(line));
        }
        // A row outside the list, below 0 or equal to the count, gives null and not an error.
        QVERIFY(!root->child(-1));
        QVERIFY(!root->child(model.rowCount()));
        // To a view the model is a flat list: a line has no valid parent index, and asking for a
        // child below a line gives an invalid index.
        QVERIFY(!model.parent(model.index(2, 0)).isValid());
        QVERIFY(!model.index(0, 0, model.index(1, 0)).isValid());

        // A tree of its own: append, replace, remove, clear.
        {
            // The parent is on the stack while its children come from new, since the parent
            // deletes them when they are replaced, removed or cleared. The pointers a, b and c
            // must not be used after that point.
            CMOXAnnotateListModelItem top;
            auto* a = new CMOXAnnotateListModelItem(1, nullptr, true, nullptr, false);
            auto* b = new CMOXAnnotateListModelItem(2, nullptr, false, nullptr, false);
            top.appendChild(a);
            top.appendChild(b);
            QCOMPARE(b->row(), 1);
            QCOMPARE(b->parent(), &top);
            auto* c = new CMOXAnnotateListModelItem(3, nullptr, true, nullptr, true);
            top.replaceChild(0, c);  // a deleted
            QCOMPARE(top.child(0), c);
            QCOMPARE(c->parent(), &top);
            // Row 5 does not exist in a list of two. The list stays as it was, and the caller must
            // not go on using the item it passed.
            top.replaceChild(5, new CMOXAnnotateListModelItem(4, nullptr, true, nullptr, true));  // dropped
            QCOMPARE(top.childCount(), 2);
            // The list is c, b at this point. Removing c moves b up, and its row() changes from 1
            // to 0, so a row number kept from before a removal is out of date.
            top.removeChildAtRow(0);
            QCOMPARE(top.childCount(), 1);
            QCOMPARE(top.child(0), b);
            QCOMPARE(b->row(), 0);
            top.removeChildAtRow(3);
            QCOMPARE(top.childCount(), 1);
            top.clearChildList();
            QCOMPARE(top.childCount(), 0);
        }

        // The Timestamp cell.
        auto* lines = new CMOXAnnotationLineList;
        lines->AddAnnotationLineToList(new CMOXAnnotationLine(CZQString("dated"), 1, 1));
        // Version 5 has no event in this list, which makes this the line whose Timestamp cell
        // shows a dash instead of a date.
        lines->AddAnnotationLineToList(new CMOXAnnotationLine(CZQString("none"), 5, 1));
        auto* events = new CMOXAnnotationEventDataList;
        CMOXAnnotationEventData* dated = Event("ann", "1", "c");
        CVRDateTime when;
        // The time is set and compared as local time on both sides, so the result does not depend
        // on the time zone of the machine.
        QVERIFY(SetFromLocalQDateTime(when, QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))));
        // GetMOXEvent returns a const event, hence the cast. The timestamp is set before
        // PopulateModel takes the event data.
        const_cast<CMOXEvent*>(dated->GetMOXEvent())->SetTimestamp(when);
        events->AddAnnotationEventDataToList(dated);
        CMOXAnnotateController timed;
        timed.PopulateModel(CZQString("Main"), CZQString("Main/a.c"), lines, events);
        Model& shown = timed.GetModel();
        // Both roles have to give a real date-time variant: text would already be fixed in one
        // format, and sorting it would go by characters and not by time.
        for (int role : {int(Qt::DisplayRole), int(Qt::EditRole)}) {
            const QVariant value = shown.index(0, Model::kTimestamp).data(role);
            QCOMPARE(value.type(), QVariant::DateTime);
            QCOMPARE(value.toDateTime(), QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
        }
        CZQString withSeconds;
        // The expected text comes from the same date class and not from a literal, so the check
        // holds whatever date format the machine uses.
        when.GetShortDateTimeLocal(withSeconds, true, false);
        QCOMPARE(shown.index(0, Model::kTimestamp).data(Model::kOutputRole).toString(), ToQString(withSeconds));
        QCOMPARE(shown.index(1, Model::kTimestamp).data().toString(), QStringLiteral("-"));
    }

    // The selections a click builds, asked by name: by user (letter case
    // counts), by version (a version that returns later is a block of its
    // own), by event type, and one block; each of whole rows through the
    // proxy. The tool tip is built once and kept; the text widths count
    // characters.
    void selectionsTooltipsAndWidths() {
        CMOXAnnotateController controller;
        Fill(controller);
        Model& model = controller.GetModel();
        // The proxy neither filters nor sorts, so its rows match the model's and the expected
        // numbers can be read straight off the rows in Fill.
        QSortFilterProxyModel proxy;
        proxy.setSourceModel(&model);
        // Gives the selected line numbers counted from 1, and adds -1 for a range that does not
        // reach from the first to the last column. A selection of single cells therefore fails
        // even if its rows are right.
        const auto rows = [](const QItemSelection& selection) {
            QList<int> out;
            for (const QItemSelectionRange& range : selection) {
                if (range.left() != 0 || range.right() != Model::kColumnCount - 1) out << -1;
                for (int row = range.top(); row <= range.bottom(); ++row) out << row + 1;
            }
            return out;
        };
        QItemSelection selection;
        model.BuildSelectionForUser(&proxy, CZQString("J\xc3\xbcrgen"), selection);
        QCOMPARE(rows(selection), (QList<int>{1, 2, 4}));
        selection.clear();
        model.BuildSelectionForUser(&proxy, CZQString("j\xc3\xbcrgen"), selection);
        QCOMPARE(rows(selection), QList<int>());
        model.BuildSelectionForVersion(&proxy, 2, selection);
        QCOMPARE(rows(selection), QList<int>{3});
        selection.clear();
        // No event exists for version 9, but the line itself carries the number, so it can still
        // be selected by version.
        model.BuildSelectionForVersion(&proxy, 9, selection);
        QCOMPARE(rows(selection), QList<int>{5});
        selection.clear();
        model.BuildSelectionForEventType(&proxy, 4, selection);
        QCOMPARE(rows(selection), (QList<int>{1, 2, 3, 4}));
        selection.clear();
        // This index comes from the source model, while GetSelectionRangeForIndex below is given
        // indexes of the proxy. Row 1 is the second line of its block, so the block has to be
        // found upwards as well.
        model.AppendSelectionBlockForIndex(&proxy, model.index(1, Model::kContent), selection);
        QCOMPARE(rows(selection), (QList<int>{1, 2}));
        // A click on the proxy's cell builds the same.
        model.GetSelectionRangeForIndex(proxy.index(3, Model::kUser), selection);
        QCOMPARE(rows(selection), (QList<int>{1, 2, 4}));
        model.GetSelectionRangeForIndex(proxy.index(4, Model::kUser), selection);
        QCOMPARE(rows(selection), QList<int>{5});

        const CMOXAnnotateListModelItem* item = model.ItemAt(2);
        QVERIFY(item);
        // This first call has to come before the version is changed below, since it is the call
        // that builds the text and keeps it.
        const QString first = item->ToolTip();
        QVERIFY(first.contains(QStringLiteral("Version: 2")));
        // Kept: the event's later change does not reach the cached text.
        const_cast<CMOXEvent*>(item->GetEventData()->GetMOXEvent())->SetVersion(CZQString("22"));
        QCOMPARE(item->ToolTip(), first);
        // A line without an event has no tool tip at all, not one filled with dashes.
        QCOMPARE(model.ItemAt(4)->ToolTip(), QString());
        // The second line of a block answers its tool tip in every column,
        // the event's columns too.
        const QString lineTip = model.data(model.index(1, Model::kContent), Qt::ToolTipRole).toString();
        QVERIFY(lineTip.contains(QStringLiteral("Version: 1")));
        for (int column = 0; column < Model::kColumnCount; ++column)
            QCOMPARE(model.data(model.index(1, column), Qt::ToolTipRole).toString(), lineTip);

        // A width is the longest text plus two blanks: 6 + 2 = 8 for the user and for the line
        // number, 7 + 2 = 9 for the Content heading. "int a < b;" has 10 characters, so the
        // content lines are not measured.
        std::vector<int> widths;
        model.GetColumnWidthsForTextOutput({Model::kUser, Model::kLineNumber, Model::kContent}, widths);
        // "Jürgen" and "ann<x>" are 6 characters; "Line #" 6; Content its header.
        QCOMPARE(widths, (std::vector<int>{8, 8, 9}));
    }

    void bothExports() {
        CMOXAnnotateController controller;
        Fill(controller);
        QString text;
        controller.GetModel().FormatAnnotationAsText(controller.GetBranch(), controller.GetPath(), text, nullptr);
        // The split gives branch, file, an empty line and the column headings at 3; the first
        // annotation line stands at 5.
        const QStringList lines = text.split(QLatin1Char('\n'));
        QCOMPARE(lines[0], QStringLiteral("Branch: Main&<dev>"));
        QCOMPARE(lines[1], QStringLiteral("File: Main/<src>/a&b.c"));
        QCOMPARE(lines[2], QString());
        // Widths count characters: "Jürgen" is 6 wide, the column 8.
        QVERIFY2(lines[3].startsWith(QStringLiteral("User    Timestamp")), qPrintable(lines[3]));
        // Six characters and two blanks fill the column of 8. Counted in UTF-8 bytes the name
        // would be 7 long, and the columns would shift.
        QVERIFY2(lines[5].startsWith(QStringLiteral("J\u00fcrgen  ")), qPrintable(lines[5]));
        QVERIFY(lines[5].endsWith(QStringLiteral("1  int a < b;")));
        QVERIFY(text.endsWith(QStringLiteral("orphan\n\n")));

        QString html;
        controller.GetModel().FormatAnnotationAsHTML(controller.GetBranch(), controller.GetPath(), html, nullptr);
        QVERIFY(html.contains(QStringLiteral("<b>Branch:</b> Main&amp;&lt;dev&gt;<br>")));
        QVERIFY(html.contains(QStringLiteral("<b>File:</b> Main/&lt;src&gt;/a&amp;b.c<br><br></p>")));
        QVERIFY(html.contains(QStringLiteral("<td>int a &lt; b;</td>")));
        QVERIFY(html.contains(QStringLiteral("<td>x &amp; y</td>")));
        QVERIFY(html.contains(QStringLiteral("<td>ann&lt;x&gt;</td>")));
        QVERIFY(html.contains(QStringLiteral("<td>J\u00fcrgen</td>")));
        QVERIFY(html.contains(QStringLiteral("<td align=\"right\">3</td>")));
        // A cell without text, such as the user on the second line of a block, is written as a
        // non-breaking space and not left empty.
        QVERIFY(html.contains(QStringLiteral("<td>&nbsp;</td>")));
        // Left unescaped, a browser would take these parts of the names for unknown tags and not
        // show them.
        QVERIFY(!html.contains(QStringLiteral("<dev>")) && !html.contains(QStringLiteral("<src>")));
        QVERIFY(html.endsWith(QStringLiteral("</body></html>\n")));
        // An empty annotation: the heading alone, no table.
        CMOXAnnotateController empty;
        // With no lines the event list may be null. The variable text still holds the earlier
        // export, so the exact comparison also shows that a new export replaces the string and
        // does not append to it.
        empty.PopulateModel(CZQString("B"), CZQString("P"), new CMOXAnnotationLineList, nullptr);
        empty.GetModel().FormatAnnotationAsText(CZQString("B"), CZQString("P"), text, nullptr);
        QCOMPARE(text, QStringLiteral("Branch: B\nFile: P\n\n"));
        empty.GetModel().FormatAnnotationAsHTML(CZQString("B"), CZQString("P"), html, nullptr);
        QVERIFY(!html.contains(QStringLiteral("<table")));
    }

    // The form's captions and pages by their names; Tab runs from the last
    // choice to Annotate, then Cancel.
    void dialogFormNamesAndTabOrder() {
        const auto five = File("5");
        CMOXAnnotateDlg dialog(nullptr, five.get(), CZQString("Main"), nullptr, 0, false);
        for (const char* name :
             {"m_labelBranch", "m_labelFile", "m_labelAnnotatedVersion", "m_labelStartingVersion"})
            QVERIFY2(dialog.findChild<QLabel*>(QString::fromLatin1(name)), name);
        QCOMPARE(dialog.findChild<QStackedWidget*>("m_stackAnnotatedVersion"), dialog.m_stackAnnotatedVersion);
        QCOMPARE(dialog.findChild<QStackedWidget*>("m_stackStartingVersion"), dialog.m_stackStartingVersion);
        QCOMPARE(dialog.findChild<QPushButton*>("m_buttonAnnotate"), dialog.m_buttonAnnotate);
        QCOMPARE(dialog.findChild<QPushButton*>("m_buttonCancel"), dialog.m_buttonCancel);
        // The focus chain runs through every child widget, labels and containers too, so the walk
        // skips those that Tab does not stop at. It ends at the starting widget when there is no
        // other stop.
        const auto next = [](QWidget* from) {
            QWidget* at = from->nextInFocusChain();
            while (at != from && !(at->focusPolicy() & Qt::TabFocus)) at = at->nextInFocusChain();
            return at;
        };
        QWidget* afterChoices = next(dialog.m_comboStartingState);
        QCOMPARE(afterChoices, static_cast<QWidget*>(dialog.m_buttonAnnotate));
        QCOMPARE(next(afterChoices), static_cast<QWidget*>(dialog.m_buttonCancel));
    }

    void dialogVersionsAndRange() {
        const auto five = File("5");
        CMOXAnnotateDlg dialog(nullptr, five.get(), CZQString("Main"), nullptr, 0, false);
        // For a file at version 5 the version to annotate runs from 5 down to 2, and the starting
        // version from 4 down to 1 with All at the end. All is also the starting choice.
        QCOMPARE(Items(dialog.m_comboAnnotatedHistoric), (QStringList{"5", "4", "3", "2"}));
        QCOMPARE(Items(dialog.m_comboStartingHistoric), (QStringList{"4", "3", "2", "1", "All"}));
        QCOMPARE(dialog.m_comboStartingHistoric->currentText(), QStringLiteral("All"));
        QCOMPARE(dialog.GetFullFilePath(), CZQString("Main/src/a.c"));
        // Version 4 since version 4: refused with the range message.
        dialog.m_comboAnnotatedVersion->setCurrentIndex(1);
        dialog.m_comboAnnotatedHistoric->setCurrentIndex(dialog.m_comboAnnotatedHistoric->findText("4"));
        dialog.m_comboStartingHistoric->setCurrentIndex(dialog.m_comboStartingHistoric->findText("4"));
        // No dialog is expected here, so the driver gets no steps; Run hands back the text of the
        // message box that came up.
        tmoxqtest::Driver refuse({});
        QStringList boxes = refuse.Run([&] { QVERIFY(!dialog.BuildAndValidateAnnotationParameters()); });
        QCOMPARE(boxes, QStringList{"The annotation cannot be performed because the version to annotate is the same as "
                                    "the show changes since version. Please select a range."});
        // Version 4 since All passes: mode 1, historic 4 and 0.
        dialog.m_comboStartingHistoric->setCurrentIndex(dialog.m_comboStartingHistoric->count() - 1);
        QVERIFY(dialog.BuildAndValidateAnnotationParameters());
        QVERIFY(dialog.GetParameters());

        // Shown for the first time: as high as its rows and buttons need,
        // with no empty band above the buttons.
        QFile::remove(QDir::homePath() + QStringLiteral("/.corvane/vrmoxdialogs.conf"));
        {
            CMOXAnnotateDlg shown(nullptr, five.get(), CZQString("Main"), nullptr, 0, false);
            shown.show();
            QVERIFY(QTest::qWaitForWindowExposed(&shown));
            // The 20 pixels are leeway over the size hint; a band of empty space above the buttons
            // would take more than that.
            QVERIFY2(shown.height() <= shown.sizeHint().height() + 20,
                     qPrintable(QStringLiteral("%1 for a hint of %2").arg(shown.height()).arg(shown.sizeHint().height())));
            shown.reject();
        }

        // A fixed version (a related branch's): the only version, fixed.
        CMOXAnnotateDlg fixed(nullptr, five.get(), CZQString("Dev"), nullptr, 7, false);
        QCOMPARE(Items(fixed.m_comboAnnotatedHistoric), QStringList{"7"});
        QCOMPARE(Items(fixed.m_comboStartingHistoric), (QStringList{"6", "5", "4", "3", "2", "1", "All"}));
        QVERIFY(!fixed.m_comboAnnotatedVersion->isEnabled() && !fixed.m_comboAnnotatedHistoric->isEnabled());

        // The large-file question: over 2,000,000 bytes or 200 versions.
        const struct {
            const char* version;
            int64_t size;
            bool asks;
        } rows[] = {{"200", 2000000, false}, {"201", 10, true}, {"3", 3000000, true}};
        for (const auto& row : rows) {
            const auto file = File(row.version, row.size);
            CMOXAnnotateDlg large(nullptr, file.get(), CZQString("Main"), nullptr, 0, false);
            // The answer waits in case the question comes; in the first row it is never used.
            tmoxqtest::Driver driver({tmoxqtest::Answer(QStringLiteral("&No"))});
            bool built = false;
            const QStringList asked = driver.Run([&] { built = large.BuildAndValidateAnnotationParameters(); });
            QCOMPARE(!asked.isEmpty(), row.asks);
            // Answering No must make the build fail, while a dialog that asks nothing succeeds
            // with its default choices.
            QCOMPARE(built, !row.asks);
        }
    }
};

// The class has Q_OBJECT inside a .cpp file, so its moc output has to be included here, after the
// class is complete.
TMOX_QTEST_CLASS(CMOXAnnotateTest)
#include "CMOXAnnotate_test.moc"
