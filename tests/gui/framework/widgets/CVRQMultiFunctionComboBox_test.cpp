// The multi-function combo box: its item model and filter proxy, selection
// and the displayed text in each control mode, the width its size hint gives
// that text, keys, type-ahead (the typed text an expression; the search
// along the current row's siblings, then from the top; the popup's height
// after every key), the popup's placement near the screen's edges, and the
// popup left without a choice going back to the selection it opened with,
// and an editable box completing from the entries it was filled with.
#include <QAbstractItemView>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <vector>

#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/records/CZQDropdownData.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/widgets/CVRQClickableLabel.h"
#include "gui/framework/widgets/CVRQComboBoxDropdown.h"
#include "gui/framework/widgets/CVRQComboBoxItemModel.h"
#include "gui/framework/widgets/CVRQMFComboBoxStringDataHelper.h"
#include "gui/framework/widgets/CVRQMultiFunctionComboBox.h"
#include "support/qt/QtTestMain.h"

namespace {

using Combo = CVRQMultiFunctionComboBox;

// A window with one combo box and a spy on each of the two selectionChanged overloads. The window
// owns the box, while the spies belong to this struct. The default texts get the data ids 1 to 4
// in their order, and the comma in "Smith, J" is there to force the other separator in joined
// texts.
struct Box {
    QWidget window;
    Combo* combo;
    QSignalSpy* changed;
    QSignalSpy* changedId;
    // The last argument of init makes the box a read-only list; the test of the editable box
    // passes false there.
    Box(Combo::ControlMode mode, bool multi, const QStringList& texts = {"Alpha", "Beta", "Smith, J", "Gamma"}) {
        combo = new Combo(&window, nullptr, -1);
        combo->init(mode, multi, true);
        combo->setGeometry(10, 10, 200, 24);
        for (const QString& text : texts) combo->AddString(CZQString(text.toUtf8().constData()));
        // The spies are created after the entries are added, so that signals from the filling are
        // not counted. QOverload picks one of the two signals with the same name.
        changed = new QSignalSpy(combo, QOverload<>::of(&Combo::selectionChanged));
        changedId = new QSignalSpy(combo, QOverload<unsigned>::of(&Combo::selectionChanged));
        window.resize(300, 200);
    }
    ~Box() {
        delete changed;
        delete changedId;
    }
    void Show() {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // Reads the rows through the proxy, so entries taken out by the filter are missing here
    // although the item model still holds them.
    QStringList Shown() const {
        QStringList rows;
        auto* proxy = combo->proxyModel();
        for (int r = 0; r < proxy->rowCount(); ++r) rows << proxy->index(r, 0).data().toString();
        return rows;
    }
    // The drop-down's current index belongs to the proxy and has to be mapped before the item
    // model can use it.
    QString CurrentText() const {
        return combo->proxyModel()->mapToSource(combo->dropdown()->currentIndex()).data().toString();
    }
    // Without a signal the answer is 0xFFFFFFFF. It cannot be 0, because clearing the selection
    // sends 0 as its id.
    unsigned LastId() const { return changedId->isEmpty() ? 0xFFFFFFFF : changedId->last().at(0).toUInt(); }
    // Sends the key press straight to the open popup, or to the box while it is closed, so the
    // result does not depend on which widget has the focus. The target is chosen anew at each
    // call: the key that opens the popup goes to the box, and the next one to the popup. The event
    // is handled before the call returns.
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString()) {
        QWidget* target = combo->isItemExpanded() ? static_cast<QWidget*>(combo->dropdown()) : combo;
        QKeyEvent press(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(target, &press);
    }
    void Type(const QString& text) {
        // Qt's codes for letter keys are the upper-case characters, while the text keeps the case
        // as typed: "a" is sent as Key_A with the text "a".
        for (QChar c : text) Key(c.toUpper().unicode(), Qt::NoModifier, QString(c));
    }
};

// Adds one group by way of a data list. The ids are the caller's choice, and the tests use them
// later to select entries and to recognise them.
void Group(Combo& combo, const char* title, std::initializer_list<std::pair<uint32_t, const char*>> entries) {
    CZQDropdownData data;
    for (const auto& [id, text] : entries) data.AddEntry(id, CZQString(text));
    combo.AddDropdownDataGroup(data, QString::fromLatin1(title), QIcon());
}

// A grouped box: the root row "All", group "Fruit" (Apple 11, Banana 12)
// and group "Veg" (Bean 21, Carrot 22).
void FillGroups(Combo& combo) {
    combo.AddRootItem(QStringLiteral("All"), QIcon(), QIcon());
    Group(combo, "Fruit", {{11, "Apple"}, {12, "Banana"}});
    Group(combo, "Veg", {{21, "Bean"}, {22, "Carrot"}});
}

}  // namespace

// The tests build a Box, or a bare combo box where no window is needed, act through the public
// methods or through synthetic events, and compare the displayed text, the ids and the number of
// signals. Tables of rows run in plain loops with a fresh box for each row, so a failure is
// reported with the name or the text of its row.
class CVRQMultiFunctionComboBoxTest : public QObject {
    Q_OBJECT

private slots:
    void itemModelAnswersFollowTheMode() {
        Combo combo(nullptr, nullptr, -1);
        combo.init(Combo::mode_Grouped, true, true);
        FillGroups(combo);
        CVRQComboBoxItemModel* model = combo.itemModel();
        const QModelIndex root = model->index(0, 0);
        QVERIFY(root.isValid());
        QCOMPARE(root.data().toString(), QStringLiteral("All"));
        // The root row is the single row at the top level; the groups are its children.
        QVERIFY(!model->index(1, 0).isValid());
        QCOMPARE(model->rowCount(), 2);  // the root's children, counted from the invalid parent
        const QModelIndex fruit = model->index(0, 0, root);
        QCOMPARE(model->parent(fruit), root);
        const QModelIndex apple = model->index(0, 0, fruit);
        // The depth counts from the root row: All is 0, Fruit is 1 and Apple is 2.
        QCOMPARE(model->depth(apple), 2);
        // A group can be partly checked, so it carries the tristate flag; the entry is a plain
        // check box.
        QVERIFY(model->flags(fruit).testFlag(Qt::ItemIsTristate));
        QVERIFY(model->flags(apple).testFlag(Qt::ItemIsUserCheckable));
        // Check states of a group follow its entries.
        model->setData(apple, Qt::Checked, Qt::CheckStateRole);
        QCOMPARE(fruit.data(Qt::CheckStateRole).toInt(), int(Qt::PartiallyChecked));
        model->setData(model->index(1, 0, fruit), Qt::Checked, Qt::CheckStateRole);
        QCOMPARE(fruit.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        // Fruit is now fully checked but Veg is not, so the root shows the partial state.
        QCOMPARE(root.data(Qt::CheckStateRole).toInt(), int(Qt::PartiallyChecked));
        // Keyboard neighbours walk the tree.
        QCOMPARE(model->itemBelow(model->index(1, 0, fruit)).data().toString(), QStringLiteral("Veg"));
        QCOMPARE(model->itemAbove(model->index(1, 0, root)).data().toString(), QStringLiteral("Banana"));
        QCOMPARE(model->itemAbove(apple), fruit);
        QCOMPARE(model->findByData(22).data().toString(), QStringLiteral("Carrot"));

        // This box is used without a call to init and behaves as a flat list: its entries have
        // neither a parent nor a check state.
        Combo list(nullptr, nullptr, -1);
        for (const char* text : {"a", "B", "c"}) list.AddString(CZQString(text));
        CVRQComboBoxItemModel* flat = list.itemModel();
        QVERIFY(!flat->parent(flat->index(0, 0)).isValid());
        QVERIFY(!flat->index(0, 0).data(Qt::CheckStateRole).isValid());
        // The new text goes behind an equal one: "b" follows "B" at row 1 and precedes "c", hence
        // row 2.
        QCOMPARE(flat->findInsertRow(QStringLiteral("b")), 2);
        // The child is looked up by its data id; "c" has id 3 and sits in row 2.
        QCOMPARE(flat->root().indexOfChild(3), 2);
        // Positions count from 1 and model rows from 0, so the separator lands in row 1 and moves
        // B and c down by one.
        list.InsertSeparator(2);
        QVERIFY(!flat->flags(flat->index(1, 0)).testFlag(Qt::ItemIsSelectable));
        // A separator cannot be selected, and the attempt is answered with false.
        QVERIFY(!list.setItemSelected(flat->index(1, 0), QItemSelectionModel::Select, true, false));
        list.SetItemDisabled(1, true);
        QVERIFY(!flat->flags(flat->index(0, 0)).testFlag(Qt::ItemIsEnabled));
        // An invisible row leaves the proxy but stays in the model's searches.
        flat->setData(flat->index(3, 0), false, kVRQComboVisibleRole);
        // The proxy is told to filter again, so that the changed role of row 3, the entry "c",
        // takes effect.
        list.proxyModel()->invalidate();
        QCOMPARE(list.proxyModel()->rowCount(), 3);
        // The position counts the separator and the hidden row as well: a, separator, B, c.
        QCOMPARE(list.GetIndexByData(3), 4);
    }

    // mode x multiple selection x action -> displayed text and signals.
    void selectionAndDisplayTable() {
        // The expected values are the displayed text, the number of signals and the id sent with
        // the last one, where 0xFFFFFFFF stands for no signal at all.
        struct Row {
            const char* name;
            Combo::ControlMode mode;
            bool multi;
            std::function<void(Combo&)> act;
            QString shown;
            int emitted;
            unsigned lastId;
        };
        // Makes an action that selects the ids one after the other. They are copied into a vector
        // because the array behind an initializer list ends with the call, while the action runs
        // later.
        const auto sel = [](std::initializer_list<unsigned> list, bool silent = false) {
            return [ids = std::vector<unsigned>(list), silent](Combo& c) {
                for (unsigned id : ids) c.SetSelByData(id, silent);
            };
        };
        // Alpha (1) selected silently, Smith (3) hidden, then Smith selected.
        const auto selHidden = [](Combo& c) {
            c.SetSelByData(1, true);
            c.SetItemVisible(3, false);
            c.proxyModel()->invalidate();
            // Makes sure that the entry really is out of the proxy; otherwise the selection that
            // follows would not test a hidden one.
            QVERIFY(!c.proxyModel()->mapFromSource(c.itemModel()->findByData(3)).isValid());
            QVERIFY(c.SetSelByData(3, false));
        };
        // Several rows select in an order other than that of the list. With ids 2 and then 1 the
        // text is still "Alpha, Beta", since it follows the list, while the last signal names 1,
        // since signals follow the calls. One text that contains a comma changes the separator to
        // a semicolon for the whole joined text.
        const Row rows[] = {
            {"nothing, read-only list", Combo::mode_Normal, false, [](Combo& c) { c.SetNoSelection(true); }, "", 0,
             0xFFFFFFFF},
            {"single replaces", Combo::mode_Normal, false, sel({1, 2}), "Beta", 2, 2},
            {"single, silent", Combo::mode_Normal, false, sel({1}, true), "Alpha", 0, 0xFFFFFFFF},
            {"multi joins with comma", Combo::mode_Normal, true, sel({2, 1}), "Alpha, Beta", 2, 1},
            {"multi, a comma in a text", Combo::mode_Normal, true, sel({3, 2}), "Beta; Smith, J", 2, 2},
            {"multi, deselect", Combo::mode_Normal, true,
             [](Combo& c) {
                 // Both selections are silent, so the single expected signal comes from the
                 // deselection, and it names the entry that was taken out.
                 c.SetSelByData(1, true);
                 c.SetSelByData(4, true);
                 c.DeselectByData(1, true, false);
             },
             "Gamma", 1, 1},
            {"check boxes, nothing", Combo::mode_Checkbox, true, [](Combo& c) { c.SetNoSelection(true); }, "<not set>",
             0, 0xFFFFFFFF},
            {"check boxes", Combo::mode_Checkbox, true, sel({4, 1}), "Alpha, Gamma", 2, 1},
            {"check boxes, cleared", Combo::mode_Checkbox, true,
             [](Combo& c) {
                 c.SetSelByData(4, true);
                 // Clearing is one change however much was selected; it sends one signal, with the
                 // id 0.
                 c.SetNoSelection(false);
             },
             "<not set>", 1, 0},
            {"absent id", Combo::mode_Normal, false, sel({99}), "", 0, 0xFFFFFFFF},
            // An entry the filter hides is selected like any other: nothing
            // shows it, so a single selection is left empty; both signals
            // name it.
            {"hidden by the filter, single", Combo::mode_Normal, false, selHidden, "", 1, 3},
            {"hidden by the filter, multi", Combo::mode_Normal, true, selHidden, "Alpha", 1, 3},
            {"by position and text", Combo::mode_Normal, true,
             [](Combo& c) {
                 // Positions count from 1, so 4 is Gamma and 5 lies past the end. The two refused
                 // calls send nothing, which leaves two signals, the last one for Beta.
                 c.SetSelByIndex(4, false);
                 c.SetSelByText(CZQString("beta"), false, Qt::CaseInsensitive);
                 QVERIFY(!c.SetSelByIndex(5, false));
                 QVERIFY(!c.SetSelByText(CZQString("beta"), false, Qt::CaseSensitive));
             },
             "Beta, Gamma", 2, 2},
        };
        for (const Row& row : rows) {
            // A fresh box for each row keeps selections and signal counts from carrying over.
            Box b(row.mode, row.multi);
            row.act(*b.combo);
            QVERIFY2(b.combo->displayText() == row.shown,
                     qPrintable(QStringLiteral("%1: %2").arg(row.name, b.combo->displayText())));
            QVERIFY2(b.changed->count() == row.emitted, row.name);
            QVERIFY2(b.changedId->count() == row.emitted, row.name);
            QVERIFY2(b.LastId() == row.lastId, row.name);
            QCOMPARE(b.combo->GetDisplayText(), row.shown);
        }
    }

    // At its size hint the box shows its widest text whole: the longest
    // entry, or, asked for, the text with every entry selected, within the
    // preferred width.
    void sizeHintHoldsTheWidestText() {
        // With a preferred width of -1 the hint is free to grow. In the texts an empty string asks
        // for a separator, which is no entry and must not show up in the joined text.
        struct Row {
            const char* name;
            Combo::ControlMode mode;
            bool multi;
            bool everyEntry;
            int preferredWidth;  // -1: none
            QStringList texts;  // data ids from 0 on ("" a separator)
            QString widest;  // the text the hint must hold; empty: the hint is the preferred width
        };
        const QStringList events{"Workflow", "Custom Field", "Label"};
        const Row rows[] = {
            {"single, longest entry", Combo::mode_Normal, false, false, -1, events, "Custom Field"},
            {"check boxes, longest entry", Combo::mode_Checkbox, true, false, -1, events, "Custom Field"},
            {"check boxes, every entry", Combo::mode_Checkbox, true, true, -1, events,
             "Workflow, Custom Field, Label"},
            {"every entry, a comma in one", Combo::mode_Checkbox, true, true, -1, {"Smith, J", "Alpha"},
             "Smith, J; Alpha"},
            {"every entry, a separator left out", Combo::mode_Checkbox, true, true, -1, {"Workflow", "", "Label"},
             "Workflow, Label"},
            {"every entry asked, single selection", Combo::mode_Normal, false, true, -1, events, "Custom Field"},
            {"every entry within the preferred width", Combo::mode_Checkbox, true, true, 120, events, ""},
        };
        for (const Row& row : rows) {
            // The box starts without entries, because here the ids and the separators are set by
            // the loop below.
            Box b(row.mode, row.multi, {});
            for (int position = 1; position <= row.texts.size(); ++position) {
                const QString& text = row.texts[position - 1];
                // A separator takes up a position, so its id is skipped: in Workflow, separator,
                // Label the ids are 0 and 2. Entries are added with -1 as their position and go to
                // the end.
                if (text.isEmpty())
                    b.combo->InsertSeparator(position);
                else
                    b.combo->AddEntry(position - 1, CZQString(text.toUtf8().constData()), -1, QIcon());
            }
            b.combo->setMaxPreferredWidth(row.preferredWidth);
            b.combo->setWidthForEveryEntrySelected(row.everyEntry);
            // Selects what the text should show. In a multiple selection box all entries stay
            // selected; in a single selection box each call replaces the one before.
            for (int position = 1; position <= row.texts.size(); ++position)
                if (!row.texts[position - 1].isEmpty()) b.combo->SetSelByIndex(position, true);
            // A single selection box is left with the last entry after the loop, so the widest one
            // is selected by its text.
            if (!row.multi) b.combo->SetSelByText(CZQString(row.widest.toUtf8().constData()), true, Qt::CaseSensitive);
            b.Show();
            const QSize hint = b.combo->sizeHint();
            // The box takes exactly the size it asked for, and what is measured below is the room
            // that this leaves.
            b.combo->resize(hint);
            // With a preferred width the hint must equal it, here 120. The text does not have to
            // fit then, so the other checks are skipped.
            if (row.widest.isEmpty()) {
                QVERIFY2(hint.width() == row.preferredWidth, row.name);
                continue;
            }
            // The hint includes the parts of the box around the text, so the text is measured
            // against the edit field and not against the whole width.
            const int field = b.combo->qawEditBoxRect().width();
            const int wanted = b.combo->fontMetrics().horizontalAdvance(row.widest);
            QVERIFY2(field >= wanted, qPrintable(QStringLiteral("%1: %2 < %3").arg(row.name).arg(field).arg(wanted)));
            // The minimum width and the drawn text are checked just for boxes sized for all their
            // entries, since the others are allowed to cut a joined text.
            if (row.multi && row.everyEntry) {
                QVERIFY2(b.combo->minimumSizeHint().width() >= hint.width(), row.name);  // a layout keeps it whole
                QCOMPARE(b.combo->displayText(), row.widest);
                QCOMPARE(b.combo->getStyleOption().currentText, row.widest);  // drawn whole, not elided
            }
        }
    }

    void groupedCheckBoxes() {
        Box b(Combo::mode_Grouped, true, {});
        FillGroups(*b.combo);
        CVRQComboBoxItemModel* model = b.combo->itemModel();
        // Fruit is the first child of the root row, which is itself the first row of the top
        // level.
        const QModelIndex fruit = model->index(0, 0, model->index(0, 0));
        // Toggling a group selects the entries under it; the group's own title does not appear in
        // the text.
        QVERIFY(b.combo->setItemSelected(fruit, QItemSelectionModel::Toggle, true, false));
        QCOMPARE(b.combo->displayText(), QStringLiteral("Apple, Banana"));
        // With Apple gone and Banana still selected, the group drops back to the partial state.
        QVERIFY(b.combo->DeselectByData(11, true, false));
        QCOMPARE(fruit.data(Qt::CheckStateRole).toInt(), int(Qt::PartiallyChecked));
        QVERIFY(b.combo->SetSelByData(22, false));
        QCOMPARE(b.combo->displayText(), QStringLiteral("Banana, Carrot"));
        CAdvDynamicArray ids;
        // The ids come in list order, and this array counts from 1. Groups are not reported, even
        // though Fruit and Veg are partly checked.
        b.combo->GetArrayOfSelectedItems(ids, false);
        QCOMPARE(ids.GetCount(), 2u);
        QCOMPARE(ids.GetUInt32At(1), 12u);
        QCOMPARE(ids.GetUInt32At(2), 22u);
        QVERIFY(!b.combo->AllItemsAreSelected());
        // Apple and Bean are the two entries still missing from the selection.
        for (unsigned id : {11u, 21u}) b.combo->SetSelByData(id, true);
        QVERIFY(b.combo->AllItemsAreSelected());
        // Four entries are counted; the root row and the two groups are not.
        QCOMPARE(b.combo->GetItemCount(), 4);
    }

    void entriesNotSetAndRemoval() {
        Box b(Combo::mode_Normal, true);
        // Position 0 is outside the range, which starts at 1, and the answer 0 says that nothing
        // was added.
        QCOMPARE(b.combo->AddEntry(9, CZQString("None"), 0, QIcon()), 0);
        // A position past the end appends: the box has four entries, so the new one becomes number
        // 5.
        QCOMPARE(b.combo->AddEntry(9, CZQString("Last"), 99, QIcon()), 5);
        QCOMPARE(b.combo->GetItemText(5), QStringLiteral("Last"));
        // The "<not set>" row moves to the first place and shifts the others down by one, but
        // GetItemCount leaves it out and stays at 5.
        b.combo->AddNotSetItem();
        QCOMPARE(b.combo->GetItemText(1), QStringLiteral("<not set>"));
        QCOMPARE(b.combo->GetItemCount(), 5);
        // Id 0 is the "<not set>" row.
        b.combo->SetSelByData(0, true);
        b.combo->SetSelByData(2, true);
        b.combo->SetSelByData(3, true);
        CAdvDynamicArray ids;
        // The second argument decides whether the id 0 of "<not set>" is reported: two ids without
        // it, three with it, and 0 comes first.
        b.combo->GetArrayOfSelectedItems(ids, false);
        QCOMPARE(ids.GetCount(), 2u);
        b.combo->GetArrayOfSelectedItems(ids, true);
        QCOMPARE(ids.GetCount(), 3u);
        QCOMPARE(ids.GetUInt32At(1), 0u);
        // An unknown id removes nothing and gives 0; otherwise the answer is the position that the
        // entry had.
        QCOMPARE(b.combo->RemoveEntry(77), 0);
        QCOMPARE(b.combo->RemoveEntry(2), 3);  // "Beta" after "<not set>"
        // Removing Beta also takes it out of the selection, and the comma in "Smith, J" brings in
        // the semicolon.
        QCOMPARE(b.combo->displayText(), QStringLiteral("<not set>; Smith, J"));
        // Every selection so far was silent, and removing a selected entry sends no signal either.
        QCOMPARE(b.changed->count(), 0);

        // A box without entries gets no "<not set>" row.
        Combo empty(nullptr, nullptr, -1);
        empty.AddNotSetItem();
        QCOMPARE(empty.itemModel()->rowCount(), 0);

        Box single(Combo::mode_Normal, false);
        // Beta is already there with id 2, so no entry is added and the count stays at 4.
        single.combo->AddItemAndSel(CZQString("Beta"), 2, false);
        QCOMPARE(single.combo->GetItemCount(), 4);
        // This time a fifth entry is added and selected, although id 2 is already taken. The two
        // calls together send one signal.
        single.combo->AddItemAndSel(CZQString("B"), 2, true);
        QCOMPARE(single.combo->GetItemCount(), 5);
        QCOMPARE(single.combo->GetSelItemText(), QStringLiteral("B"));
        QCOMPARE(single.changed->count(), 1);
        single.combo->Clear();
        QCOMPARE(single.combo->GetItemCount(), 0);
        QCOMPARE(single.combo->displayText(), QString());
        // The limit wins over the long text, and the hint is exactly 120 wide.
        single.combo->setMaxPreferredWidth(120);
        single.combo->AddString(CZQString("A very long entry text that is wider than the limit"));
        QCOMPARE(single.combo->sizeHint().width(), 120);
    }

    void keysOnTheBoxAndInThePopup() {
        Box b(Combo::mode_Normal, false);
        b.Show();
        b.combo->setFocus();
        // On a closed box without a selection Down takes the first entry, and the next Down moves
        // on to the second. Each step is a real selection with its own signal.
        b.Key(Qt::Key_Down);
        QCOMPARE(b.combo->GetSelItemData(0), 1u);
        b.Key(Qt::Key_Down);
        QCOMPARE(b.combo->displayText(), QStringLiteral("Beta"));
        QCOMPARE(b.changed->count(), 2);
        QCOMPARE(b.LastId(), 2u);
        b.Key(Qt::Key_Down, Qt::AltModifier);
        QVERIFY(b.combo->isItemExpanded());
        QVERIFY(b.combo->dropdown()->isVisible());
        b.Key(Qt::Key_Down);  // moves the current row only
        QCOMPARE(b.combo->GetSelItemData(0), 2u);
        // Return takes the current row, which Down had moved from Beta to Smith, and closes the
        // popup.
        b.Key(Qt::Key_Return);
        QVERIFY(!b.combo->isItemExpanded());
        QCOMPARE(b.combo->displayText(), QStringLiteral("Smith, J"));
        QCOMPARE(b.LastId(), 3u);
        b.Key(Qt::Key_F4);
        QVERIFY(b.combo->isItemExpanded());
        // Escape closes the popup and leaves the selection as it was.
        b.Key(Qt::Key_Escape);
        QVERIFY(!b.combo->isItemExpanded());
        QCOMPARE(b.combo->displayText(), QStringLiteral("Smith, J"));

        Box multi(Combo::mode_Normal, true);
        multi.Show();
        // On a closed box Space opens the popup. In the open popup of a multiple selection box it
        // acts on the current row, and the popup stays open for further choices.
        multi.Key(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QVERIFY(multi.combo->isItemExpanded());
        multi.combo->dropdown()->setCurrent(multi.combo->itemModel()->index(3, 0));
        multi.Key(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QVERIFY(multi.combo->isItemExpanded());
        multi.Key(Qt::Key_Escape);
        // Escape does not take back what was chosen while the popup of a multiple selection box
        // was open.
        QCOMPARE(multi.combo->displayText(), QStringLiteral("Alpha, Gamma"));
    }

    void mouseInThePopup() {
        Box b(Combo::mode_Checkbox, true);
        b.Show();
        QTest::mouseClick(b.combo, Qt::LeftButton, Qt::NoModifier, QPoint(20, 12));
        QVERIFY(b.combo->isItemExpanded());
        CVRQComboBoxDropdown* dropdown = b.combo->dropdown();
        // The index has to come from the proxy, because that is the model the drop-down shows and
        // visualRect expects an index of it.
        const QModelIndex beta = b.combo->proxyModel()->index(1, 0);
        const QPoint onBeta = dropdown->visualRect(beta).center();
        // No button is held: moving over a row is enough to make it the current one.
        QMouseEvent move(QEvent::MouseMove, onBeta, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(dropdown->viewport(), &move);
        QCOMPARE(dropdown->currentIndex(), beta);
        // Only a release is sent, as the popup takes a row on release. With check boxes it stays
        // open, and the one signal names Beta.
        QTest::mouseRelease(dropdown->viewport(), Qt::LeftButton, Qt::NoModifier, onBeta);
        QVERIFY(b.combo->isItemExpanded());
        QCOMPARE(b.changed->count(), 1);
        QCOMPARE(b.LastId(), 2u);
        b.Key(Qt::Key_Escape);
        QCOMPARE(b.combo->displayText(), QStringLiteral("Beta"));

        // A single-selection box takes the row and closes.
        Box s(Combo::mode_Normal, false);
        s.Show();
        QTest::mouseClick(s.combo, Qt::LeftButton, Qt::NoModifier, QPoint(20, 12));
        QVERIFY(s.combo->isItemExpanded());
        const QModelIndex gamma = s.combo->proxyModel()->index(3, 0);
        // Gamma is made the current row without a mouse move, and the release over it then selects
        // it.
        s.combo->dropdown()->setCurrent(gamma);
        QTest::mouseRelease(s.combo->dropdown()->viewport(), Qt::LeftButton, Qt::NoModifier,
                            s.combo->dropdown()->visualRect(gamma).center());
        QVERIFY(!s.combo->isItemExpanded());
        QCOMPARE(s.combo->displayText(), QStringLiteral("Gamma"));
    }

    // The typed text filters as an expression, ignoring case: characters
    // special in expressions keep their meaning, and an expression left open
    // shows no row until it is mended.
    void typeAheadFiltersByExpression() {
        struct Row {
            QString typed;
            QStringList shown;
        };
        // The texts contain a parenthesis, a dot and a star, so that a typed character can be told
        // apart as a literal or as part of an expression. "v102" is there because "v1.2" matches
        // it as well, the dot standing for any character.
        const QStringList texts{"Item (draft)", "v1.2", "a*b", "Plain", "Apple", "v102"};
        const Row rows[] = {
            {"(", {}},
            {"(d", {}},
            {"\\(d", {"Item (draft)"}},
            {"v1.2", {"v1.2", "v102"}},
            {"v1\\.2", {"v1.2"}},
            {"a\\*", {"a*b"}},
            {"ap", {"Apple"}},
            {"AP", {"Apple"}},
            {"  ap", {"Apple"}},
            {"^p", {"Plain"}},
            {"x", {}},
        };
        for (const Row& row : rows) {
            Box b(Combo::mode_Normal, false, texts);
            b.Show();
            b.combo->setFocus();
            b.Type(row.typed);
            QVERIFY(b.combo->isItemExpanded());
            QVERIFY2(b.Shown() == row.shown, qPrintable(row.typed + ": " + b.Shown().join('|')));
            // While the popup is open the box shows the text exactly as typed. The filter works
            // with the trimmed text, so "  ap" filters like "ap" but is displayed with its blanks.
            QCOMPARE(b.combo->displayText(), row.typed);
            QCOMPARE(b.combo->typeAheadText(), row.typed.trimmed());
            b.Key(Qt::Key_Escape);
            // Escape drops the filter, and all rows are back in their order.
            QCOMPARE(b.Shown(), texts);
        }
        Box b(Combo::mode_Normal, false, texts);
        b.Show();
        b.Type(QStringLiteral("ap"));
        // Backspace widens the filter again. The match may lie anywhere in the text and ignores
        // case, so "a" keeps four rows and leaves out v1.2 and v102.
        b.Key(Qt::Key_Backspace);
        QCOMPARE(b.combo->displayText(), QStringLiteral("a"));
        QCOMPARE(b.Shown(), (QStringList{"Item (draft)", "a*b", "Plain", "Apple"}));
        // The picture goes to the test output for a look by eye; the test checks only that it
        // could be saved.
        const QString picture = tmoxqtest::TestOutputPath(QStringLiteral("combo-popup.png"));
        QVERIFY(b.combo->dropdown()->grab().save(picture));
    }

    void groupedTypeAheadSearches() {
        Box b(Combo::mode_Grouped, false, {});
        FillGroups(*b.combo);
        // A grouped box does not filter. Typing moves the current row to a match while all rows
        // stay visible.
        QVERIFY(!b.combo->filteredTypeAhead());
        b.Show();
        b.Type(QStringLiteral("be"));
        QVERIFY(b.combo->isItemExpanded());
        QCOMPARE(b.CurrentText(), QStringLiteral("Bean"));
        // Moving the current row is not a selection, so no signal is sent.
        QCOMPARE(b.changed->count(), 0);
        b.Key(Qt::Key_Backspace);  // "b" from the top
        QCOMPARE(b.CurrentText(), QStringLiteral("Banana"));
        // This empties the typed text, and the next letter begins a new search from the current
        // row.
        b.Key(Qt::Key_Backspace);
        // "Veg" would match but is a group, so the current row stays on Banana.
        b.Type(QStringLiteral("v"));  // a group never matches
        QCOMPARE(b.CurrentText(), QStringLiteral("Banana"));
        b.Key(Qt::Key_Backspace);
        b.Type(QStringLiteral("c"));
        QCOMPARE(b.CurrentText(), QStringLiteral("Carrot"));
        b.Key(Qt::Key_Backspace);
        // The search starts at Carrot and passes it over although it contains an "a"; the match is
        // Apple at the top.
        b.Type(QStringLiteral("a"));  // wraps to the top
        QCOMPARE(b.CurrentText(), QStringLiteral("Apple"));
    }

    // The search from the current row stays with its siblings; the rest is
    // searched from the top: from group One's last entry, "be" finds One's
    // Bear before Two's Beta.
    void typeAheadSearchesTheSiblingsThenFromTheTop() {
        Box b(Combo::mode_Grouped, false, {});
        b.combo->AddRootItem(QStringLiteral("All"), QIcon(), QIcon());
        Group(*b.combo, "One", {{11, "Bear"}, {12, "Zebra"}});
        Group(*b.combo, "Two", {{21, "Beta"}});
        b.Show();
        // Puts the current row on the last entry of group One, the starting point for the search
        // below.
        b.Type(QStringLiteral("z"));
        QCOMPARE(b.CurrentText(), QStringLiteral("Zebra"));
        // Closed again, the drop-down's current row stays where it was.
        b.Key(Qt::Key_Escape);
        QVERIFY(!b.combo->isItemExpanded());
        // Zebra has no sibling after it, so the search goes on from the top and meets Bear before
        // it gets to Beta.
        b.Type(QStringLiteral("be"));
        QVERIFY(b.combo->isItemExpanded());
        QCOMPARE(b.CurrentText(), QStringLiteral("Bear"));
        // From Bear on, "bet" is in the next group only.
        b.Type(QStringLiteral("t"));
        QCOMPARE(b.CurrentText(), QStringLiteral("Beta"));
        QCOMPARE(b.changed->count(), 0);
    }

    // An editable box filled again through a data list (which clears it
    // first) completes the typed text from its new entries.
    void anEditableBoxCompletesFromTheEntriesItIsFilledWith() {
        QWidget window;
        auto* combo = new Combo(&window, nullptr, -1);
        // Passing false for the last argument makes the box editable, which gives it a line edit
        // and a completer.
        combo->init(Combo::mode_Normal, false, false);
        combo->setGeometry(10, 10, 200, 24);
        window.resize(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(combo->lineEdit() && combo->completer());
        // The box is filled twice, first with "Old" and then with the real entries, so the
        // completer must follow a refill and not just the first filling.
        for (const QStringList& texts : {QStringList{"Old"}, QStringList{"Apple", "Apricot", "Beta", "Grape"}}) {
            CZQDropdownData data;
            uint32_t id = 0;
            for (const QString& text : texts) data.AddEntry(++id, CZQString(text.toUtf8().constData()));
            combo->AddDropdownData(data, true);
        }
        combo->setFocus();
        QTest::keyClicks(combo, QStringLiteral("ap"));
        // The completer offers its matches in a popup and does not write into the field.
        QCOMPARE(combo->lineEdit()->text(), QStringLiteral("ap"));
        QAbstractItemView* popup = combo->completer()->popup();
        QTRY_VERIFY(popup->isVisible());
        QStringList offered;
        // The popup's own model holds just the matches, so its rows are the offered entries.
        for (int r = 0; r < popup->model()->rowCount(); ++r) offered << popup->model()->index(r, 0).data().toString();
        // "Grape" is offered because the typed text may stand anywhere in an entry, with case
        // ignored; Beta does not contain it.
        QCOMPARE(offered, (QStringList{"Apple", "Apricot", "Grape"}));
    }

    void dismissedPopupRestoresTheSelection() {
        Box b(Combo::mode_Normal, false);
        b.Show();
        // Selected silently, so that the signal count further down starts from 0.
        b.combo->SetSelByData(2, true);
        b.combo->setFocus();
        // Beta is filtered out; the list moves its selection to a shown row.
        b.Type(QStringLiteral("gam"));
        QVERIFY(b.combo->isItemExpanded());
        // While the popup is open the box remembers id 2, because the list's own selection has
        // already left Beta.
        QCOMPARE(b.combo->rememberedSelection(), 2u);
        QVERIFY(b.combo->GetSelItemData(0) != 2u);
        CVRQComboBoxDropdown* dropdown = b.combo->dropdown();
        // The point lies inside the window but beside the box and its popup. An open popup
        // receives presses made outside it, so the position is turned into the popup's
        // coordinates.
        const QPoint outside = dropdown->mapFromGlobal(b.window.mapToGlobal(QPoint(290, 190)));
        QTest::mousePress(dropdown->viewport(), Qt::LeftButton, Qt::NoModifier,
                          dropdown->viewport()->mapFrom(dropdown, outside));
        QVERIFY(!b.combo->isItemExpanded());
        // The selection is polled, as it may return a moment after the popup has closed.
        QTRY_COMPARE(b.combo->GetSelItemData(0), 2u);
        QCOMPARE(b.combo->displayText(), QStringLiteral("Beta"));
        QCOMPARE(b.combo->rememberedSelection(), uint32_t(Combo::kNothingRemembered));
        // Neither the filter's move of the selection nor the way back to Beta is reported.
        QCOMPARE(b.changed->count(), 0);

        // Escape dismisses the same way.
        b.Type(QStringLiteral("sm"));
        QVERIFY(b.combo->GetSelItemData(0) != 2u);
        b.Key(Qt::Key_Escape);
        QVERIFY(!b.combo->isItemExpanded());
        QCOMPARE(b.combo->GetSelItemData(0), 2u);
        QCOMPARE(b.combo->displayText(), QStringLiteral("Beta"));
        QCOMPARE(b.changed->count(), 0);
        // A selection made in the popup is kept.
        b.Type(QStringLiteral("sm"));
        b.Key(Qt::Key_Return);
        QCOMPARE(b.combo->GetSelItemData(0), 3u);
        QCOMPARE(b.changed->count(), 1);
        QCOMPARE(b.combo->rememberedSelection(), uint32_t(Combo::kNothingRemembered));
    }

    // Every way of leaving the popup without a choice gives back the
    // selection it opened with, though the filter moved the list's own
    // selection to a row the user never picked: another application taking
    // the focus, the popup closed under the box. A row taken with Tab stays.
    void aPopupLeftWithoutAChoiceKeepsTheSelection() {
        // Each row gives a way to leave the popup, then the id and the text that must remain and
        // the number of signals. The first two restore Beta silently; Tab selects Gamma and sends
        // one.
        const struct {
            const char* name;
            std::function<void(Box&)> leave;
            unsigned kept;
            QString shown;
            int emitted;
        } rows[] = {
            {"the focus taken",
             [](Box& b) {
                 // The reason says that the whole window lost its activation, as happens when
                 // another application comes to the front.
                 QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
                 QApplication::sendEvent(b.combo->dropdown(), &out);
             },
             2u, QStringLiteral("Beta"), 0},
            {"the popup closed", [](Box&) { QApplication::activePopupWidget()->close(); }, 2u,
             QStringLiteral("Beta"), 0},
            {"Tab takes the row", [](Box& b) { b.Key(Qt::Key_Tab); }, 4u, QStringLiteral("Gamma"), 1},
        };
        for (const auto& row : rows) {
            Box b(Combo::mode_Normal, false);
            b.Show();
            b.combo->SetSelByData(2, true);
            b.combo->setFocus();
            b.Type(QStringLiteral("gam"));
            QVERIFY2(b.combo->isItemExpanded(), row.name);
            // The second row closes whatever popup is active, so it has to be this drop-down.
            QVERIFY2(QApplication::activePopupWidget() == b.combo->dropdown(), row.name);
            // The filter must have moved the selection off Beta before the popup is left, or
            // finding Beta afterwards would prove nothing.
            QVERIFY2(b.combo->GetSelItemData(0) != 2u, row.name);
            row.leave(b);
            QVERIFY2(!b.combo->isItemExpanded(), row.name);
            QVERIFY2(!b.combo->dropdown()->isVisible(), row.name);
            QVERIFY2(b.combo->GetSelItemData(0) == row.kept, row.name);
            QVERIFY2(b.combo->displayText() == row.shown, qPrintable(row.name + (": " + b.combo->displayText())));
            QVERIFY2(b.changed->count() == row.emitted, row.name);
            QVERIFY2(b.combo->rememberedSelection() == uint32_t(Combo::kNothingRemembered), row.name);
        }
    }

    // The open popup takes the height of its rows after every key, also
    // after one that is not handled: Delete empties the filter and every
    // row comes back.
    void thePopupFollowsItsRowsAfterEveryKey() {
        // Eight entries are enough for a clear difference in height between one row and all of
        // them.
        Box b(Combo::mode_Normal, false, {"Alpha", "Apple", "Beta", "Cherry", "Date", "Elder", "Fig", "Grape"});
        b.Show();
        b.combo->setFocus();
        CVRQComboBoxDropdown* dropdown = b.combo->dropdown();
        b.Type(QStringLiteral("pp"));
        QCOMPARE(b.Shown(), QStringList{"Apple"});
        QCOMPARE(dropdown->height(), dropdown->sizeHint().height());
        // Kept for the last check: matching its own size hint is not enough, the popup must really
        // have grown.
        const int oneRow = dropdown->height();
        b.Key(Qt::Key_Delete);
        QVERIFY(b.combo->isItemExpanded());
        QCOMPARE(b.Shown().size(), 8);
        QCOMPARE(dropdown->height(), dropdown->sizeHint().height());
        QVERIFY(dropdown->height() > oneRow);
    }

    void stringDataHelper() {
        // Created on the heap without a parent, because the test deletes the box while the helper
        // still exists.
        auto* combo = new Combo(nullptr, nullptr, -1);
        combo->init(Combo::mode_Normal, true, true);
        combo->setSorted(true);
        CVRQMFComboBoxStringDataHelper helper(*combo);
        // Ids are given out in the order of the calls, starting at 1, and not by the sorted place:
        // alpha ends up first in the list but has id 2.
        QCOMPARE(helper.AppendEntryToComboBox(QStringLiteral("zeta"), QStringLiteral("/z")), 1u);
        QCOMPARE(helper.AppendEntryToComboBox(QStringLiteral("alpha"), QStringLiteral("/a")), 2u);
        QCOMPARE(helper.AppendEntryToComboBox(QStringLiteral("mu"), QStringLiteral("/m")), 3u);
        QCOMPARE(combo->GetItemText(1), QStringLiteral("alpha"));  // sorted place
        bool found = true;
        // With nothing selected the string is empty and found is set to false, although it was
        // true before the call.
        QCOMPARE(helper.GetStrDataForFirstSelectedItem(&found), QString());
        QVERIFY(!found);
        combo->AddNotSetItem();
        // Selects "<not set>", mu and zeta, on purpose not in list order. The first selected item
        // is the first in the list, whatever the order of the calls.
        for (unsigned id : {0u, 3u, 1u}) combo->SetSelByData(id, true);
        QCOMPARE(helper.GetStrDataForFirstSelectedItem(&found), QString());  // "<not set>" comes first
        QVERIFY(!found);
        combo->DeselectByData(0, true, true);
        // Without "<not set>" the first selected row is mu, since the sorted order is alpha, mu,
        // zeta.
        QCOMPARE(helper.GetStrDataForFirstSelectedItem(&found), QStringLiteral("/m"));
        QVERIFY(found);
        combo->SetSelByData(0, true);
        // "<not set>" is selected again but has no string, so the list holds just the two others,
        // in list order.
        QCOMPARE(helper.GetStrDataListForSelectedItems(), (QList<QString>{"/m", "/z"}));
        QCOMPARE(helper.GetStrDataFromDataMap(CVRQMFComboBoxStringDataHelper::kNoSelection, found), QString());
        QVERIFY(!found);
        // Reset empties the box as well as the helper's strings, and numbering starts at 1 again.
        helper.Reset();
        QCOMPARE(combo->GetItemCount(), 0);
        QCOMPARE(helper.AppendEntryToComboBox(QStringLiteral("again"), QStringLiteral("/x")), 1u);
        QCOMPARE(helper.GetStrDataFromDataMap(1, found), QStringLiteral("/x"));
        QVERIFY(found);
        delete combo;
        // The helper outlives its box: appending gives 0, which is no valid id because ids start
        // at 1, and the list of strings is empty.
        QCOMPARE(helper.AppendEntryToComboBox(QStringLiteral("gone"), QStringLiteral("/g")), 0u);
        QVERIFY(helper.GetStrDataListForSelectedItems().isEmpty());
    }

    // The popup opens below, above when there is more room there, and moves
    // left at the screen's right edge.
    void popupStaysOnTheScreen() {
        // The available geometry leaves out areas such as a task bar, so the popup is held to the
        // usable part of the screen.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QStringList texts;
        // Thirty entries are more than the 25 rows the popup shows at once, so its height reaches
        // the limit.
        for (int i = 1; i <= 30; ++i) texts << QStringLiteral("Entry %1").arg(i);
        struct Row {
            const char* name;
            QPoint windowAt;
            bool above;
            bool shifted;
        };
        // In the second row the window starts 60 pixels above the bottom edge, far too little for
        // the popup below the box. In the third the box starts 110 pixels left of the right edge
        // and is 200 wide, so a popup aligned with it would run off the screen.
        const Row rows[] = {
            {"top left", screen.topLeft() + QPoint(10, 10), false, false},
            {"bottom", QPoint(screen.left() + 10, screen.bottom() - 60), true, false},
            {"right edge", QPoint(screen.right() - 120, screen.top() + 10), false, true},
        };
        for (const Row& row : rows) {
            Box b(Combo::mode_Normal, false, texts);
            // Without a frame no title bar or border moves the box away from the position asked
            // for.
            b.window.setWindowFlags(Qt::FramelessWindowHint);
            b.window.setGeometry(QRect(row.windowAt, QSize(220, 44)));
            b.Show();
            b.Key(Qt::Key_F4);
            CVRQComboBoxDropdown* dropdown = b.combo->dropdown();
            QVERIFY2(dropdown->isVisible(), row.name);
            const QRect popup = dropdown->geometry();
            // The popup's geometry is in screen coordinates, so the box is converted to the same
            // before they are compared.
            const QRect box(b.combo->mapToGlobal(QPoint(0, 0)), b.combo->size());
            QVERIFY2(screen.contains(popup), row.name);
            if (row.above) {
                QVERIFY2(popup.bottom() < box.top(), row.name);
            } else {
                QVERIFY2(popup.top() >= box.bottom(), row.name);
            }
            if (row.shifted) {
                // A shifted popup ends one pixel short of the right edge: its left edge is the
                // screen's right minus its own width minus 1.
                QVERIFY2(popup.left() == screen.right() - popup.width() - 1, row.name);
            } else {
                QVERIFY2(popup.left() == box.left(), row.name);
            }
            if (!row.above) {
                const int rowHeight = dropdown->visualRect(b.combo->proxyModel()->index(0, 0)).height();
                // The height is 25 rows plus 2 pixels. It is checked for popups that open below;
                // above the box the room may be smaller.
                QCOMPARE(popup.height(), 25 * rowHeight + 2);
            }
            b.Key(Qt::Key_Escape);
        }
    }
};
TMOX_QTEST_CLASS(CVRQMultiFunctionComboBoxTest)

#include "CVRQMultiFunctionComboBox_test.moc"
