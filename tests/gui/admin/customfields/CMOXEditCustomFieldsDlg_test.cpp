// The custom field definitions list through the devserver, from the Custom
// Fields command: add, edit (a change of letter case alone accepted),
// delete with its question, restore without one, order numbers after Top,
// Move Up, Move Down and Bottom (deleted definitions keep their places),
// the button rules, and the views told once the dialog closes.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/admin/customfields/CMOXAddEditCustomFieldDlg.h"
#include "gui/admin/customfields/CMOXEditCustomFieldsDlg.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

using tmoxqtest::Answer;
using tmoxqtest::Driver;
using tmoxqtest::On;

// A devserver with the definitions A to F (order 1 to 6, C deleted) and a
// main window logged in to it.
class Session {
public:
    // Starts the server, saves the login and brings up the main window, in that order. A failure
    // at any stage leaves ok() false instead of throwing, so each test checks ok() first. In a
    // customfield line the second number picks the type: the tests see 1 listed as Text and 4 as
    // List.
    explicit Session(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--line", "repo Demo/src",
                                         "--line", "customfield 1 1 1 A Alpha",
                                         "--line", "customfield 2 2 2 B Bravo",
                                         "--line", "customfield 3 1 3 C Charlie deleted",
                                         "--line", "customfield 4 7 4 D Delta",
                                         "--line", "customfield 5 1 5 E Echo",
                                         "--line", "customfield 6 4 6 F Foxtrot items=x,y"};
        // The extra arguments go after the base ones, so a test adds to the definitions A to F
        // rather than replacing them.
        args.insert(args.end(), extra.begin(), extra.end());
        m_started = mainwintest::StartServer(m_server, args);
        // Returning here leaves m_window null, and window() and Definitions() dereference it
        // without a check.
        if (!m_started) return;
        // The login has to be stored before the window starts up, as InitAfterShow() is expected
        // to log in without a test step typing anything.
        mainwintest::SaveServer(m_server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        m_window = std::make_unique<CMOXDocWindow>();
        // Stays in scope to the end of the constructor, and so covers the whole of
        // InitAfterShow().
        mainwintest::ModalAnswerer login;
        m_loggedIn = m_window->InitAfterShow() && m_window->IsLoggedIn();
        if (m_loggedIn) m_window->show();
    }

    bool ok() const { return m_started && m_loggedIn; }
    CMOXDocWindow& window() { return *m_window; }

    // The server's definitions by order number: "name:order" with "-" for a
    // deleted one.
    QStringList Definitions() {
        // Asks the server through Comms() rather than reading the client's cache, so the result
        // shows what was really sent and stored.
        CMOXCustomFieldList* list = nullptr;
        CVRDateTime when;
        m_window->Comms()->GetCustomFieldDefinitions(list, when);
        // The call hands back a raw list that this function must delete. A list that stayed null
        // gives an empty result, which fails the caller's comparison instead of crashing.
        std::unique_ptr<CMOXCustomFieldList> owned(list);
        QStringList out;
        if (!owned) return out;
        owned->SortByOrderNumber(true);
        // These lists count from 1, so the loop runs up to and including GetCount().
        for (uint32_t i = 1; i <= owned->GetCount(); ++i) {
            const CMOXCustomField* field = owned->FetchCustomFieldAt(i);
            // A deleted Delta with order number 4 becomes "Delta:4-", and a live one "Delta:4".
            out << QString("%1:%2%3")
                       .arg(ToQString(field->GetName()))
                       .arg(field->GetOrderNumber())
                       .arg(field->IsMarkedForDeletion() ? "-" : "");
        }
        return out;
    }

private:
    // Declared before the window so that it is destroyed after it: members go in reverse order,
    // and the window still has a running server while it shuts down.
    tmoxtest::DevServer m_server;
    std::unique_ptr<CMOXDocWindow> m_window;
    bool m_started = false;
    bool m_loggedIn = false;
};

// Compares the whole text of column 0 and returns the first match. A deleted definition is found
// only while the list shows deleted ones; otherwise the result is null.
QTreeWidgetItem* RowOf(CMOXTreeWidget* list, const QString& name) {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == name) return list->topLevelItem(i);
    return nullptr;
}

QStringList Names(CMOXTreeWidget* list) {
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) out << list->topLevelItem(i)->text(0);
    return out;
}

// Replaces the selection with the named rows. A name without a row is skipped silently, so a wrong
// name shows up only in the checks that follow.
void Select(CMOXTreeWidget* list, const QStringList& names) {
    list->clearSelection();
    for (const QString& name : names)
        if (QTreeWidgetItem* row = RowOf(list, name)) {
            // NoUpdate moves the current row without touching the selection; setSelected() alone
            // then decides what is selected, which allows several rows at once.
            if (name == names.front()) list->setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
            row->setSelected(true);
        }
}

// Clicks inside a Driver, because a question opened by the click blocks until a step answers it.
// Returns the texts of the boxes shown, so an empty list means that the click asked nothing.
QStringList Click(QPushButton* button, std::deque<tmoxqtest::Step> steps = {}) {
    Driver driver(std::move(steps));
    return driver.Run([button] { button->click(); });
}

}  // namespace

// Each test slot builds its own Session and with it a fresh server, so changes made by one test
// never reach another.
class CMOXEditCustomFieldsDlgTest : public QObject {
    Q_OBJECT

private slots:
    // From the command: a definition added (the last live row selected), a
    // case-only rename, a delete after its question and a restore without
    // one; once closed the definitions are read again and the views told.
    void fromTheCommand() {
        Session s;
        QVERIFY(s.ok());
        // The spy must exist before the command runs, since it counts only signals sent after it
        // was attached.
        QSignalSpy told(s.window().ClientCache(), &CMOXClientCacheManager::signalCustomFieldDefinitionsChanged);
        QStringList shown, rows, selectedAfterAdd, rowTexts;
        QString restoreText;
        // The steps are used in the order in which the modal windows appear. This first one is
        // still running when its clicks on Add, Edit and Delete open further windows, so the later
        // steps run nested inside it: Golf for Add, Alpha Two for Edit, then Yes for Delete.
        Driver driver({On<CMOXEditCustomFieldsDlg>([&](CMOXEditCustomFieldsDlg& d) {
                           rows = Names(d.m_ptreewidgetCustomFields);
                           const QTreeWidgetItem* f = RowOf(d.m_ptreewidgetCustomFields, "Foxtrot");
                           // A missing row leaves rowTexts empty, so the later comparison fails
                           // without a null pointer being read.
                           for (int c = 0; f && c < 4; ++c) rowTexts << f->text(c);
                           d.m_pbuttonAdd->click();
                           if (const QTreeWidgetItem* current = d.m_ptreewidgetCustomFields->GetFirstSelectedItem())
                               selectedAfterAdd << current->text(0);
                           Select(d.m_ptreewidgetCustomFields, {"Alpha"});
                           d.m_pbuttonEdit->click();
                           Select(d.m_ptreewidgetCustomFields, {"Bravo", "Delta"});
                           d.m_pbuttonDelete->click();
                           // Bravo and Delta have just been deleted and are out of the list; they
                           // must be shown again before Bravo can be selected for restoring.
                           d.m_pcheckboxShowDeleted->click();
                           Select(d.m_ptreewidgetCustomFields, {"Bravo", "Charlie"});
                           // Read before the click, while the selection still consists of deleted
                           // definitions only.
                           restoreText = d.m_pbuttonDelete->text();
                           d.m_pbuttonDelete->click();
                           // Ends the dialog's modal loop; until then the trigger() call below
                           // does not return.
                           d.reject();
                       }),
                       On<CMOXAddEditCustomFieldDlg>([](CMOXAddEditCustomFieldDlg& e) {
                           e.m_peditFieldName->setText("Golf");
                           e.m_peditFieldCode->setText("g");
                           e.m_buttonOk->click();
                       }),
                       On<CMOXAddEditCustomFieldDlg>([](CMOXAddEditCustomFieldDlg& e) {
                           e.m_peditFieldName->setText("Alpha Two");
                           e.m_buttonOk->click();
                       }),
                       Answer("&Yes")});
        shown = driver.Run([&] { s.window().GetActions().actionEditCustomFields->m_pMenuAction->trigger(); });
        // One question in all: the delete asked once for two definitions, and the restore added no
        // box.
        QCOMPARE(shown, QStringList{"Are you sure you want to delete the selected custom field definitions?"});
        QVERIFY(driver.Done());
        QCOMPARE(rows, (QStringList{"Alpha", "Bravo", "Delta", "Echo", "Foxtrot"}));
        QCOMPARE(rowTexts, (QStringList{"Foxtrot", "List", "%CF_F%", ""}));
        QCOMPARE(selectedAfterAdd, QStringList{"Golf"});
        QCOMPARE(restoreText, QString("&Restore"));
        // Bravo and Charlie were restored and Delta stays deleted, each at its old number. Golf
        // takes 7, one past the highest.
        QCOMPARE(s.Definitions(),
                 (QStringList{"Alpha Two:1", "Bravo:2", "Charlie:3", "Delta:4-", "Echo:5", "Foxtrot:6", "Golf:7"}));
        // At least one signal is required; repeated ones are accepted.
        QVERIFY(told.count() >= 1);
        const std::shared_ptr<CMOXCustomFieldList> cached =
            s.window().ClientCache()->GetCustomFieldDefinitions(&s.window());
        // The code was typed as "g" and is looked up as "G".
        QVERIFY(cached && cached->FindCustomFieldWithFieldCode("G") && cached->FindCustomFieldWithFieldName("Alpha Two"));
    }

    // A definition's name and default from the server show escaped in the
    // list and in the editor's name field (a right-to-left override, a line
    // feed); OK with the name left as it showed keeps the name's own bytes.
    void namesShowAsTheyAre() {
        // The doubled backslashes pass the escapes to the server as text, and the server turns
        // them into bytes. E2 80 AE is the UTF-8 form of U+202E, the right-to-left override.
        Session s({"--line", "customfield 8 1 8 H Lab\\xE2\\x80\\xAE\\nexe", "--line",
                   "customfield 10 4 10 J Juliet items=Lab\\xE2\\x80\\xAE\\nexe,y"});
        QVERIFY(s.ok());
        const QString shown = QStringLiteral("Lab\\u{202E}\\x0Aexe");
        QStringList rowTexts;
        QString inField;
        Driver driver({On<CMOXEditCustomFieldsDlg>([&](CMOXEditCustomFieldsDlg& d) {
                           const QTreeWidgetItem* row = RowOf(d.m_ptreewidgetCustomFields, shown);
                           for (int c = 0; row && c < 3; ++c) rowTexts << row->text(c);
                           Select(d.m_ptreewidgetCustomFields, {shown});
                           d.m_pbuttonEdit->click();
                           d.reject();
                       }),
                       On<CMOXAddEditCustomFieldDlg>([&](CMOXAddEditCustomFieldDlg& e) {
                           // The field is only read, never set, so OK meets the escaped text
                           // exactly as the dialog put it there. Saving that text as the name
                           // would fail the check of the raw bytes below.
                           inField = e.m_peditFieldName->text();
                           e.m_buttonOk->click();
                       })});
        const QStringList told =
            driver.Run([&] { s.window().GetActions().actionEditCustomFields->m_pMenuAction->trigger(); });
        QVERIFY2(driver.Done(), qPrintable(told.join('|')));
        QCOMPARE(rowTexts, (QStringList{shown, "Text", "%CF_H%"}));
        QCOMPARE(inField, shown);
        QVERIFY(s.Definitions().contains(QString::fromUtf8("Lab\xE2\x80\xAE\nexe:8")));

        // A list field's values: shown escaped in the editor's list and
        // default box, and kept as their bytes when it is saved unchanged.
        QStringList values, defaults;
        // A second Driver, as the steps of the first are used up. It opens the command anew for
        // the list field.
        Driver list({On<CMOXEditCustomFieldsDlg>([&](CMOXEditCustomFieldsDlg& d) {
                         Select(d.m_ptreewidgetCustomFields, {"Juliet"});
                         d.m_pbuttonEdit->click();
                         d.reject();
                     }),
                     On<CMOXAddEditCustomFieldDlg>([&](CMOXAddEditCustomFieldDlg& e) {
                         for (int i = 0; i < e.m_plistWidget->count(); ++i) values << e.m_plistWidget->item(i)->text();
                         for (int i = 0; i < e.m_pcomboboxList->count(); ++i) defaults << e.m_pcomboboxList->itemText(i);
                         // Entry 0 is the empty one, so entry 1 is the escaped value. Choosing it
                         // tests that the default is saved as the raw bytes behind the shown text.
                         e.m_pcomboboxList->setCurrentIndex(1);
                         e.m_buttonOk->click();
                     })});
        list.Run([&] { s.window().GetActions().actionEditCustomFields->m_pMenuAction->trigger(); });
        QVERIFY(list.Done());
        QCOMPARE(values, (QStringList{shown, "y"}));
        QCOMPARE(defaults, (QStringList{"", shown, "y"}));
        CMOXCustomFieldList* fields = nullptr;
        CVRDateTime when;
        s.window().Comms()->GetCustomFieldDefinitions(fields, when);
        std::unique_ptr<CMOXCustomFieldList> owned(fields);
        // The lookup result is cast because only a list field has items and a default item;
        // another type, or no match, gives null. The pointer refers into owned, which must outlive
        // it.
        const auto* foxtrot = owned ? dynamic_cast<const CMOXCustomListField*>(owned->FindCustomFieldWithFieldName("Juliet")) : nullptr;
        QVERIFY(foxtrot && foxtrot->m_items.GetCount() >= 2);
        // (The stand-in server appends an edit's items to those it holds:
        // only the values' bytes are looked at.)
        const QByteArray raw("Lab\xE2\x80\xAE\nexe");
        for (uint32_t i = 1; i <= foxtrot->m_items.GetCount(); ++i) {
            const CZQString& item = *foxtrot->m_items.GetStringAt(i);
            // Built with an explicit length, so the comparison covers every stored byte and does
            // not stop at a zero byte.
            const QByteArray got(item.GetSafeStringPtr(), int(item.GetLength()));
            QVERIFY2(got == raw || got == "y", got.constData());
        }
        QCOMPARE(QByteArray(foxtrot->m_defaultItem.GetSafeStringPtr(), int(foxtrot->m_defaultItem.GetLength())), raw);
    }

    // Order numbers after each move, applied in turn; deleted C keeps its
    // place in the numbering and is jumped over by Move Up and Move Down.
    void orderNumbers() {
        Session s;
        QVERIFY(s.ok());
        // The dialog is built directly and never executed; its buttons are clicked without a modal
        // loop around them.
        CMOXEditCustomFieldsDlg d(&s.window(), &s.window());
        struct Row {
            const char* what;
            QString selected;
            QPushButton* button;
            QStringList order;
        };
        // Each row starts from the order the one before it left, so rows cannot be reordered or
        // dropped alone. Top moves Delta from 4 to 1 and pushes Alpha, Bravo and Charlie down by
        // one. Move Down then swaps Alpha at 3 with Echo at 5, leaving Charlie at 4. Bottom moves
        // Bravo from 2 to 6, and those after it close up by one.
        const Row rows[] = {
            {"Top on 4", "Delta", d.m_pbuttonTop,
             {"Delta:1", "Alpha:2", "Bravo:3", "Charlie:4-", "Echo:5", "Foxtrot:6"}},
            {"Move Up swaps with the one above", "Bravo", d.m_pbuttonMoveUp,
             {"Delta:1", "Bravo:2", "Alpha:3", "Charlie:4-", "Echo:5", "Foxtrot:6"}},
            {"Move Down jumps the deleted one", "Alpha", d.m_pbuttonMoveDown,
             {"Delta:1", "Bravo:2", "Echo:3", "Charlie:4-", "Alpha:5", "Foxtrot:6"}},
            {"Bottom", "Bravo", d.m_pbuttonBottom,
             {"Delta:1", "Echo:2", "Charlie:3-", "Alpha:4", "Foxtrot:5", "Bravo:6"}},
        };
        for (const Row& row : rows) {
            Select(d.m_ptreewidgetCustomFields, {row.selected});
            QVERIFY2(row.button->isEnabled(), row.what);
            QCOMPARE(Click(row.button), QStringList());
            // The server is asked after every click, with the dialog still open: a move is sent at
            // once, not on closing.
            QVERIFY2(s.Definitions() == row.order, qPrintable(QString(row.what) + ": " + s.Definitions().join(" ")));
            // The moved definition must stay selected, so that a user can press the same button
            // repeatedly.
            QVERIFY2(d.m_ptreewidgetCustomFields->GetFirstSelectedItem()->text(0) == row.selected, row.what);
        }
        // Charlie is absent because deleted definitions are not being shown, though it still holds
        // number 3.
        QCOMPARE(Names(d.m_ptreewidgetCustomFields), (QStringList{"Delta", "Echo", "Alpha", "Foxtrot", "Bravo"}));
        QVERIFY(d.m_changesSent);
    }

    // Which buttons a selection enables; the Delete key never restores.
    void buttonRules() {
        Session s({"--line", "customfield 7 1 7 H Hotel deleted"});
        QVERIFY(s.ok());
        CMOXEditCustomFieldsDlg d(&s.window(), &s.window());
        d.m_pcheckboxShowDeleted->click();
        // Live definitions come first in their order, then the deleted ones, so Charlie follows
        // Foxtrot despite its lower number.
        QCOMPARE(Names(d.m_ptreewidgetCustomFields),
                 (QStringList{"Alpha", "Bravo", "Delta", "Echo", "Foxtrot", "Charlie", "Hotel"}));
        QVERIFY(d.m_ptreewidgetCustomFields->topLevelItem(5)->foreground(0).color() == QColor(Qt::gray));
        struct Row {
            const char* what;
            QStringList selected;
            // The top flag covers both Top and Move Up, and bottom covers both Bottom and Move
            // Down: each pair is expected to switch together.
            bool edit, remove, top, bottom;
            const char* third;
        };
        // Edit and the order buttons need exactly one live definition. Delete takes several, but a
        // mix of live and deleted turns it off, as one click cannot do both. Foxtrot counts as
        // last although deleted rows follow it in the list.
        const Row rows[] = {
            {"none", {}, false, false, false, false, "&Delete"},
            {"the first", {"Alpha"}, true, true, false, true, "&Delete"},
            {"the last live one", {"Foxtrot"}, true, true, true, false, "&Delete"},
            {"a middle one", {"Delta"}, true, true, true, true, "&Delete"},
            {"a deleted one", {"Charlie"}, false, true, false, false, "&Restore"},
            {"two deleted", {"Charlie", "Hotel"}, false, true, false, false, "&Restore"},
            {"live and deleted", {"Alpha", "Charlie"}, false, false, false, false, "&Delete"},
            {"two live", {"Alpha", "Bravo"}, false, true, false, false, "&Delete"},
        };
        for (const Row& row : rows) {
            Select(d.m_ptreewidgetCustomFields, row.selected);
            QVERIFY2(d.m_pbuttonEdit->isEnabled() == row.edit, row.what);
            QVERIFY2(d.m_pbuttonDelete->isEnabled() == row.remove, row.what);
            QVERIFY2(d.m_pbuttonTop->isEnabled() == row.top && d.m_pbuttonMoveUp->isEnabled() == row.top, row.what);
            QVERIFY2(d.m_pbuttonBottom->isEnabled() == row.bottom && d.m_pbuttonMoveDown->isEnabled() == row.bottom,
                     row.what);
            QVERIFY2(d.m_pbuttonDelete->text() == row.third, row.what);
        }
        // The Delete key on deleted definitions does nothing; a double click
        // on one opens nothing.
        Select(d.m_ptreewidgetCustomFields, {"Charlie", "Hotel"});
        Driver keys({});
        // The slot is called directly while the button reads Restore and is enabled, so the key
        // has to make its own check. No box and no change sent show that it did.
        QCOMPARE(keys.Run([&] { d.slotHandleDeleteKeyPressed(); }), QStringList());
        QVERIFY(!d.m_changesSent);
        Select(d.m_ptreewidgetCustomFields, {"Charlie"});
        Driver edit({});
        QCOMPARE(edit.Run([&] { d.slotEditCustomField(); }), QStringList());
        // "&No" sends nothing.
        Select(d.m_ptreewidgetCustomFields, {"Alpha"});
        // The box is still reported when it is answered No; the server is then asked to show that
        // Alpha was not deleted.
        QCOMPARE(Click(d.m_pbuttonDelete, {Answer("&No")}),
                 QStringList{"Are you sure you want to delete the selected custom field definitions?"});
        QVERIFY(!s.Definitions().contains("Alpha:1-"));
    }

    // With a single live definition every order button stays off.
    void oneLiveDefinition() {
        Session s({"--line", "customfield 9 1 9 Z Zulu"});
        QVERIFY(s.ok());
        CMOXEditCustomFieldsDlg d(&s.window(), &s.window());
        Select(d.m_ptreewidgetCustomFields, {"Alpha"});
        // Exactly one box, the question itself; an error box after it would make the count 2.
        QCOMPARE(Click(d.m_pbuttonDelete, {Answer("&Yes")}).size(), 1);
        // Deleted one at a time. Each leaves the list, since deleted definitions are not shown,
        // until Zulu is the only row.
        for (const char* name : {"Bravo", "Delta", "Echo", "Foxtrot"}) {
            Select(d.m_ptreewidgetCustomFields, {name});
            Click(d.m_pbuttonDelete, {Answer("&Yes")});
        }
        QCOMPARE(Names(d.m_ptreewidgetCustomFields), QStringList{"Zulu"});
        Select(d.m_ptreewidgetCustomFields, {"Zulu"});
        for (QPushButton* b : {d.m_pbuttonTop, d.m_pbuttonMoveUp, d.m_pbuttonMoveDown, d.m_pbuttonBottom})
            QVERIFY(!b->isEnabled());
    }

    // Definitions that cannot be read: the command says so and opens
    // nothing.
    void unreadableDefinitions() {
        // The fault is set when the server starts, yet login still has to succeed, so the error is
        // met only when the command reads the definitions.
        Session s({"--fault", "error-type=1687"});
        QVERIFY(s.ok());
        bool opened = false;
        // This step is meant to stay unused, so Done() is not checked. If the dialog did open, it
        // would be recorded and closed, and the test would fail instead of hanging.
        Driver driver({On<CMOXEditCustomFieldsDlg>([&](CMOXEditCustomFieldsDlg& d) {
            opened = true;
            d.reject();
        })});
        const QStringList shown =
            driver.Run([&] { s.window().GetActions().actionEditCustomFields->m_pMenuAction->trigger(); });
        QVERIFY(!opened);
        // Only the start of the message is compared, as the rest carries the error's own text. The
        // size is tested first so that shown[0] is not read from an empty list.
        QVERIFY2(shown.size() == 1 && shown[0].startsWith("Error getting custom field definitions: "),
                 qPrintable(shown.join("|")));
    }
};

TMOX_QTEST_CLASS(CMOXEditCustomFieldsDlgTest)
#include "CMOXEditCustomFieldsDlg_test.moc"
