// The Filters and Advanced Find Files commands through the devserver: a
// private filter added, a refused delete, the access a user's rights allow,
// an advanced find applied and saved as a named filter.
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

#include <memory>
#include <string>

#include "gui/models/CMOXSourceFileListView.h"
#include "gui/admin/customfields/CMOXCustomFieldMatchDlg.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/filters/CMOXFilterEditDlg.h"
#include "gui/filters/CMOXFiltersDlg.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CMOXDialogConfigurationManager.h"
#include "gui/framework/widgets/CMOXRuleListWidget.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "protocol/CMOXRequestNamedFilter.h"
#include "records/CMOXNamedFilter.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

// The names the file list shows, sorted.
QStringList Files(CMOXSourceView& view) {
    // The rows shown hang below the view's root index, not necessarily at the top of the model, so
    // both the row count and the cell lookup are made against that root.
    QTreeView* details = view.m_pFileListView->GetDetailsView();
    const QAbstractItemModel* model = details->model();
    const QModelIndex root = details->rootIndex();
    QStringList names;
    // A view without a model gives an empty list, because the null test comes before the row count
    // in the condition. The name is read from column 1.
    for (int row = 0; model && row < model->rowCount(root); ++row)
        names << model->index(row, 1, root).data().toString();
    // Sorting frees the callers from the order the view happens to use, so they can compare with a
    // fixed list such as a.c, b.c.
    names.sort();
    return names;
}

QStringList Entries(const QComboBox& combo) {
    QStringList entries;
    for (int i = 0; i < combo.count(); ++i) entries << combo.itemText(i);
    return entries;
}

// Chooses the entry as the user does.
bool Choose(QComboBox& combo, const QString& text) {
    // findText gives -1 for a text the box does not hold. Returning false then lets the caller's
    // QVERIFY fail there, where passing -1 on would just clear the box's selection.
    const int index = combo.findText(text);
    if (index < 0) return false;
    combo.setCurrentIndex(index);
    // Qt sends activated only when a user picks an entry, not for setCurrentIndex, so it is
    // emitted by hand. Without it, code connected to activated would not hear of the choice.
    emit combo.activated(index);
    return true;
}

using tmoxqtest::Answer;
using tmoxqtest::Driver;
using tmoxqtest::On;

// The pointer to member names the command, so one helper serves each command the tests use.
// Triggering the returned QAction runs the command along the same path as its menu entry.
QAction* Command(CMOXDocWindow& window, CMOXAction* CMOXActions::*command) {
    return (window.GetActions().*command)->m_pMenuAction;
}

// Joins columns 0 to 2 of each top-level row with blanks, in the order shown. A private filter
// "Only a" of user demo becomes "Only a demo Private", so one string checks name, owner and access
// together.
QStringList Rows(const QTreeWidget& tree) {
    QStringList rows;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        rows << tree.topLevelItem(i)->text(0) + " " + tree.topLevelItem(i)->text(1) + " " + tree.topLevelItem(i)->text(2);
    return rows;
}

// Compares with the text in column 0, so the name must be given as the list displays it, escapes
// included. When no row fits, it returns false and leaves the selection as it was.
bool SelectRow(QTreeWidget& tree, const QString& name) {
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        if (tree.topLevelItem(i)->text(0) == name) {
            // The old selection goes first, so that a following Edit or Delete click acts on this
            // one row.
            tree.clearSelection();
            tree.topLevelItem(i)->setSelected(true);
            return true;
        }
    return false;
}

// A public filter of files named so.
CMOXNamedFilter* NameFilter(const char* name, const char* pattern) {
    // The new filter belongs to the caller, and the tests hold it in a unique_ptr. The access is
    // not set here: a filter left as constructed is listed as Public, which the expected rows of
    // the tests rely on.
    auto* filter = new CMOXNamedFilter();
    filter->m_name = CZQString(name);
    auto* text = new CMOXTextRule(CMOXRule::kFieldFileName);
    text->m_pattern = CZQString(pattern);
    filter->Rules().AddRule(text);
    return filter;
}

// The first-show sizing modes a dialog set for itself.
struct ResizeModes : CMOXFiltersDlg {
    // Naming the members through the derived struct satisfies the access check for protected
    // members, while the member pointers still apply to a plain CMOXFiltersDlg. No ResizeModes
    // object is ever made.
    static QString Of(const CMOXFiltersDlg& d) {
        return QString("%1,%2").arg(int(d.*(&ResizeModes::m_horizontalResizeMode))).arg(int(d.*(&ResizeModes::m_verticalResizeMode)));
    }
};

// Looks a filter up by its exact name in the client's cached list, whose positions run from 1 to
// GetCount() inclusive. A missing list and a missing name both give null, so a test can check
// absence with the same call.
const CMOXNamedFilter* Stored(CMOXDocWindow& window, const char* name) {
    const std::shared_ptr<CMOXNamedFilterList> filters = window.ClientCache()->GetNamedFilterList(&window);
    for (uint32_t i = 1; filters && i <= filters->GetCount(); ++i)
        if (ToQString(filters->FetchMOXNamedFilterAt(i)->m_name) == name) return filters->FetchMOXNamedFilterAt(i);
    return nullptr;
}

}  // namespace

// Each test starts a devserver, saves its port and login, and then makes the main window. The
// server is declared before the window, so it is destroyed after it and is still there while the
// window shuts down. Dialogs are modal and block the test, so a Driver carries steps that act on
// them as they appear. Values read in the steps are kept in locals and checked after Run returns.
class CMOXDocWindowFiltersTest : public QObject {
    Q_OBJECT

private slots:
    // The source view reaches the filter editor through its opener.
    void init() { CMOXFilterEditDlg::RegisterAsAdvancedFilterEditor(); }

    // Filters... > Add...: a private filter of one restriction is stored on
    // the server as the user's own and offered in the source view's filter
    // box, where it lists its file.
    void addPrivateFilterFromTheFiltersCommand() {
        tmoxtest::DevServer server;
        // Two files are needed to see the filter work: the pattern a.* has to keep a.c and drop
        // b.c.
        QVERIFY2(mainwintest::StartServer(
                     server, {"--line", "file Demo/a.c text 1 0 a", "--line", "file Demo/b.c text 1 0 b"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        // Both files must be listed before the filter is used. Otherwise a list of a.c alone at
        // the end could be one that was still loading.
        QTRY_COMPARE_WITH_TIMEOUT(Files(*view), (QStringList{"a.c", "b.c"}), 20000);
        QAction* filters = Command(window, &CMOXActions::actionFilters);
        QVERIFY(filters->isEnabled());

        QStringList editorRows, listed;
        // The flag starts at the value the test rejects, as the refresh flag below does, so a step
        // that never reads the dialog cannot pass for a good result.
        bool okBeforeRule = true;
        // No refresh runs under the dialog; one may again once it is closed.
        bool refreshWhileOpen = true;
        // The steps follow the dialogs in the order they come up: the list, the editor, the text
        // match box, and the list again. The calls nest, since the click on Add returns only after
        // the editor it opened has closed.
        Driver driver({On<CMOXFiltersDlg>([&](CMOXFiltersDlg& d) {
                           refreshWhileOpen = window.IsRefreshAllowed();
                           d.m_buttonAdd->click();
                       }),
                       On<CMOXFilterEditDlg>([&](CMOXFilterEditDlg& d) {
                           okBeforeRule = d.m_buttonOk->isEnabled();
                           // The blanks around the name are deliberate input: the list and the
                           // lookup below both expect "Only a", so the name has to be trimmed on
                           // its way to the server.
                           d.m_editName->setText("  Only a  ");
                           // Entry 1 of the box is Private, which the listed row and the stored
                           // m_public flag confirm afterwards.
                           d.m_comboPublic->setCurrentIndex(1);
                           // Checking the row opens the text match box, which the next step fills
                           // in. The call returns once that box is closed, so the row text read on
                           // the following line already holds the pattern a.*.
                           d.m_listRestrictions->item(0)->setCheckState(Qt::Checked);
                           editorRows << d.m_listRestrictions->item(0)->text() << d.m_editSummary->toPlainText();
                           d.m_buttonOk->click();
                       }),
                       On<CMOXCustomFieldTextMatchDlg>([](CMOXCustomFieldTextMatchDlg& d) {
                           d.m_editText->setText("a.*");
                           d.m_buttonBox->button(QDialogButtonBox::Ok)->click();
                       }),
                       On<CMOXFiltersDlg>([&](CMOXFiltersDlg& d) {
                           listed = Rows(*d.m_treeFilters);
                           d.m_buttonClose->click();
                       })});
        const QStringList shown = driver.Run([&] { filters->trigger(); });
        // Checked before the values below, since those mean something only if all the steps ran.
        QVERIFY(driver.Done());
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QVERIFY(!okBeforeRule);
        QVERIFY(!refreshWhileOpen);
        QVERIFY(window.IsRefreshAllowed());
        QCOMPARE(editorRows, (QStringList{"filename [does] [match] [a.*]",
                                          "Filter applies to files and filename [does] [match] [a.*]"}));
        QCOMPARE(listed, QStringList{"Only a demo Private"});

        const CMOXNamedFilter* stored = Stored(window, "Only a");
        QVERIFY(stored);
        QVERIFY(!stored->m_public);
        // A private filter has to carry a user as its owner; kNoOwner here would mean it was
        // stored without one.
        QVERIFY(stored->m_ownerUserID != CMOXNamedFilter::kNoOwner);
        QCOMPARE(stored->Rules().GetCount(), 1u);
        QComboBox& combo = *view->m_comboFilters;
        // The source view's box takes up the new filter on its own time, so the test waits for the
        // entry before choosing it.
        QTRY_VERIFY_WITH_TIMEOUT(Entries(combo).contains("Only a"), 20000);
        QVERIFY(Choose(combo, "Only a"));
        QTRY_COMPARE_WITH_TIMEOUT(Files(*view), QStringList{"a.c"}, 20000);
    }

    // Filters... > Add... with the server refusing the new filter (also as a
    // session the server ended): the box gives the prefix and the status's
    // own text, not the server's reason, and the editor stays open.
    void aRefusedAddIsToldByItsStatus() {
        // Two statuses with different texts after the same prefix show that the message is built
        // from the status and is not one fixed sentence.
        const struct Row {
            const char* status;
            QString shown;
        } rows[] = {{"16", "Error adding filter: General error."}, {"17", "Error adding filter: Not logged in."}};
        for (const Row& row : rows) {
            tmoxtest::DevServer server;
            // The first fault names the request type to refuse and the second the status to answer
            // with. As only the add or edit request is hit, the login and the reading of the
            // filter list still work.
            QVERIFY2(mainwintest::StartServer(
                         server, {"--fault", "error-type=" + std::to_string(CMOXRequestAddEditNamedFilter::kType),
                                  "--fault", std::string("error-status=") + row.status}),
                     server.error().c_str());
            mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
            CMOXDocWindow window;
            {
                // The login answerer lives in its own block so that it is gone before the Driver
                // starts, leaving the later dialogs to the Driver's steps alone.
                mainwintest::ModalAnswerer login;
                QVERIFY(window.InitAfterShow() && window.IsLoggedIn());
            }
            bool stillOpen = false;
            QStringList boxes;
            Driver driver({On<CMOXFiltersDlg>([](CMOXFiltersDlg& d) { d.m_buttonAdd->click(); }),
                           On<CMOXFilterEditDlg>([&](CMOXFilterEditDlg& d) {
                               d.m_editName->setText("Only a");
                               d.m_listRestrictions->item(0)->setCheckState(Qt::Checked);
                               // The message box comes up inside the click on OK, so it is
                               // collected around that click. By the time the next line asks
                               // whether the editor is visible, the refusal has been dealt with
                               // completely.
                               boxes = tmoxqtest::MessagesDuring([&] { d.m_buttonOk->click(); });
                               stillOpen = d.isVisible();
                               // A refused editor does not close by itself. It has to be cancelled
                               // here, or the Filters dialog behind it would never get control
                               // back for the last step.
                               d.m_buttonCancel->click();
                           }),
                           On<CMOXCustomFieldTextMatchDlg>([](CMOXCustomFieldTextMatchDlg& d) {
                               d.m_editText->setText("a.*");
                               d.m_buttonBox->button(QDialogButtonBox::Ok)->click();
                           }),
                           On<CMOXFiltersDlg>([](CMOXFiltersDlg& d) { d.m_buttonClose->click(); })});
            const QStringList shown = driver.Run([&] { Command(window, &CMOXActions::actionFilters)->trigger(); });
            QVERIFY(driver.Done());
            QCOMPARE(boxes, QStringList{row.shown});
            QVERIFY(stillOpen);
            QVERIFY(!Stored(window, "Only a"));
        }
    }

    // The public/private choice of a new filter follows the user's rights:
    // only private filters, only public ones, or both.
    void newFilterAccessFollowsTheRights() {
        // Each row gives the command numbers granted, the access shown and whether it can be
        // changed. With 76 the box is fixed at Private and with 77 at Public; with both it starts
        // at Public and is open to change.
        const struct {
            const char* commands;
            QString shown;
            bool enabled;
        } rows[] = {{"76", "Private", false}, {"77", "Public", false}, {"76,77", "Public", true}};
        for (const auto& row : rows) {
            tmoxtest::DevServer server;
            // A separate user pat is created with a group holding the row's commands, and the
            // login below uses that user in place of demo.
            QVERIFY2(mainwintest::StartServer(server, {"--user", "pat:pat", "--line",
                                                       std::string("group Filterers pat ") + row.commands}),
                     server.error().c_str());
            mainwintest::SaveServer(server.port(), "pat", "pat", true, mainwintest::NoWindowsReopened());
            CMOXDocWindow window;
            {
                mainwintest::ModalAnswerer login;
                QVERIFY(window.InitAfterShow() && window.IsLoggedIn());
            }
            QString shown;
            bool enabled = false, addEnabled = false;
            Driver driver({On<CMOXFiltersDlg>([&](CMOXFiltersDlg& d) {
                               addEnabled = d.m_buttonAdd->isEnabled();
                               // This click returns only after the editor step below has read the
                               // box and pressed Cancel, so Close on the next line comes last
                               // although it is written before that step.
                               d.m_buttonAdd->click();
                               d.m_buttonClose->click();
                           }),
                           On<CMOXFilterEditDlg>([&](CMOXFilterEditDlg& d) {
                               shown = d.m_comboPublic->currentText();
                               enabled = d.m_comboPublic->isEnabled();
                               d.m_buttonCancel->click();
                           })});
            const QStringList messages = driver.Run([&] { Command(window, &CMOXActions::actionFilters)->trigger(); });
            QVERIFY(driver.Done());
            QVERIFY2(messages.isEmpty(), qPrintable(messages.join("|")));
            QVERIFY(addEnabled);
            QCOMPARE(shown, row.shown);
            QCOMPARE(enabled, row.enabled);
        }
    }

    // The remembered layout keeps the size and the filter list's columns:
    // saved when the dialog closes, restored when Filters... opens it again.
    // A first show takes its width from the size hint alone.
    void layoutKeepsTheListColumns() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {}), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        {
            mainwintest::ModalAnswerer login;
            QVERIFY(window.InitAfterShow() && window.IsLoggedIn());
        }
        std::unique_ptr<CMOXNamedFilter> filter(NameFilter("One", "*"));
        // The filter is added straight through the client cache, without dialogs. The unique_ptr
        // keeps the test's own object and frees it at the end, so the call must not take it over.
        // Zero is the status for success.
        QCOMPARE(int(window.ClientCache()->AddNamedFilter(filter.get())), 0);
        QAction* filters = Command(window, &CMOXActions::actionFilters);
        QString saved;
        int restored = 0;
        QString modes;
        Driver first({On<CMOXFiltersDlg>([&](CMOXFiltersDlg& d) {
            // The modes are read before the resize below, while the dialog is still as its first
            // show left it.
            modes = ResizeModes::Of(d);
            // The size and the column width are numbers the saved text has to repeat: 640,430 for
            // the dialog, then 211 for column 0.
            d.resize(640, 430);
            d.m_treeFilters->setColumnWidth(0, 211);
            std::unique_ptr<CMOXDialogConfiguration> layout(
                CMOXDialogConfigurationManager::BuildConfigurationObjForDialog(&d));
            saved = QString::fromUtf8(layout->BuildCurrentConfiguration().GetSafeStringPtr());
            d.m_buttonClose->click();
        })});
        first.Run([&] { filters->trigger(); });
        QVERIFY(first.Done());
        // The width from the size hint, the height the mean of the hints.
        QCOMPARE(modes, QString("%1,%2").arg(int(CMOXDialog::kResizeSizeHint)).arg(int(CMOXDialog::kResizeMeanHint)));
        // The text must begin with "0|640,430|0,211;", hold three bars in all and end with the
        // last of them. Whatever stands between "211;" and the final bar, such as the widths of
        // further columns, is left open.
        QVERIFY2(saved.startsWith("0|640,430|0,211;") && saved.count('|') == 3 && saved.endsWith("|"),
                 qPrintable(saved));
        // Nothing in this step sets a width, and the variable starts at 0, so 211 can only come
        // from the layout saved when the first dialog closed.
        Driver second({On<CMOXFiltersDlg>([&](CMOXFiltersDlg& d) {
            restored = d.m_treeFilters->columnWidth(0);
            d.m_buttonClose->click();
        })});
        second.Run([&] { filters->trigger(); });
        QVERIFY(second.Done());
        QCOMPARE(restored, 211);
    }

    // A delete the server refuses shows its error and leaves the filters
    // in the saved order; one it carries out takes the filter off.
    void refusedDeleteKeepsTheOrder() {
        for (const char* fault : {"error-type=1717", ""}) {
            const bool refused = *fault != 0;
            tmoxtest::DevServer server;
            std::vector<std::string> extra;
            // Only the refused run passes a fault to the server, so the same steps meet a server
            // that carries the delete out in the other run.
            if (refused) extra = {"--fault", fault};
            QVERIFY2(mainwintest::StartServer(server, extra), server.error().c_str());
            mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
            CMOXDocWindow window;
            {
                mainwintest::ModalAnswerer login;
                QVERIFY(window.InitAfterShow() && window.IsLoggedIn());
            }
            for (const char* name : {"One", "Two", "Three"}) {
                std::unique_ptr<CMOXNamedFilter> filter(NameFilter(name, "*"));
                QCOMPARE(int(window.ClientCache()->AddNamedFilter(filter.get())), 0);
            }
            // The order is a list of filter ids, each followed by a semicolon. On the fresh server
            // One, Two and Three got the ids 1, 2 and 3, so this text lists them as Three, Two,
            // One, the reverse of the order they were added in.
            QVERIFY(window.WriteFilterOrder(CZQString("3;2;1;")));
            QStringList before, after;
            Driver driver({On<CMOXFiltersDlg>([&](CMOXFiltersDlg& d) {
                               before = Rows(*d.m_treeFilters);
                               QVERIFY(SelectRow(*d.m_treeFilters, "Two"));
                               // The click returns after the question has been answered with Yes
                               // by the next step and any error has been shown, so the rows read
                               // on the following line are the final ones.
                               d.m_buttonDelete->click();
                               after = Rows(*d.m_treeFilters);
                               d.m_buttonClose->click();
                           }),
                           Answer("&Yes")});
            const QStringList shown = driver.Run([&] { Command(window, &CMOXActions::actionFilters)->trigger(); });
            QVERIFY(driver.Done());
            QCOMPARE(before, (QStringList{"Three demo Public", "Two demo Public", "One demo Public"}));
            CZQString order;
            QVERIFY(window.ReadFilterOrder(order));
            if (refused) {
                // The first message is the question before the delete and the second is the error.
                // The run that succeeds shows the question alone.
                QCOMPARE(shown.size(), 2);
                QVERIFY2(shown.value(1).startsWith("Error deleting filter: "), qPrintable(shown.join("|")));
                QCOMPARE(after, before);
                QCOMPARE(ToQString(order), QString("3;2;1;"));
            } else {
                QCOMPARE(shown.size(), 1);
                QCOMPARE(after, (QStringList{"Three demo Public", "One demo Public"}));
                // Id 2 has left the saved order along with its filter, while 3 and 1 keep their
                // places.
                QCOMPARE(ToQString(order), QString("3;1;"));
            }
        }
    }

    // Edit on a filter of workflow states: its row and the summary name the
    // server's states ("<id: 9>" for one the server has not), not their ids.
    void stateRestrictionNamesTheStates() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {}), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        {
            mainwintest::ModalAnswerer login;
            QVERIFY(window.InitAfterShow() && window.IsLoggedIn());
        }
        {
            std::unique_ptr<CMOXNamedFilter> filter(new CMOXNamedFilter());
            filter->m_name = CZQString("Reviewing");
            // A rule on field 11 with two ids: 2 is a state the server knows and shows as In
            // Review, while 9 has no state there and has to appear as "<id: 9>".
            auto* states = new CMOXRecordIDListRule(11);
            states->m_ids.AddUInt32(2);
            states->m_ids.AddUInt32(9);
            filter->Rules().AddRule(states);
            QCOMPARE(int(window.ClientCache()->AddNamedFilter(filter.get())), 0);
        }
        QString row, summary;
        Driver driver({On<CMOXFiltersDlg>([](CMOXFiltersDlg& d) {
                           QVERIFY(SelectRow(*d.m_treeFilters, "Reviewing"));
                           d.m_buttonEdit->click();
                       }),
                       On<CMOXFilterEditDlg>([&](CMOXFilterEditDlg& d) {
                           // The state restriction is read by its position in the editor's list,
                           // so a restriction inserted above it would shift this index.
                           row = d.m_listRestrictions->item(12)->text();
                           summary = d.m_editSummary->toPlainText();
                           // The editor is only read here, so it is left without OK and the stored
                           // filter is not written again.
                           d.reject();
                       }),
                       On<CMOXFiltersDlg>([](CMOXFiltersDlg& d) { d.m_buttonClose->click(); })});
        const QStringList shown = driver.Run([&] { Command(window, &CMOXActions::actionFilters)->trigger(); });
        QVERIFY(driver.Done());
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(row, QString("state [is in list] [In Review, <id: 9>]"));
        QCOMPARE(summary, QString("Filter applies to files and state [is in list] [In Review, <id: 9>]"));
    }

    // The caller's filter pointer: left as it was on Cancel; on OK set to
    // the working filter, which the dialog owns, edited as the user left it.
    void callerPointerFollowsOkAndCancel() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {}), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        {
            mainwintest::ModalAnswerer login;
            QVERIFY(window.InitAfterShow() && window.IsLoggedIn());
        }
        // One filter serves both rounds and stays owned by the test. The check at the end that it
        // is still called Start shows that the dialog edits a copy.
        std::unique_ptr<CMOXNamedFilter> start(NameFilter("Start", "*.c"));
        for (const bool ok : {false, true}) {
            CMOXNamedFilter* pointer = start.get();
            // The dialog holds on to the caller's pointer variable itself, which is how OK can
            // make it point elsewhere. The dialog is a local that outlives exec(), so its working
            // filter can still be read below; once the round ends, that filter is gone with it.
            CMOXFilterEditDlg dialog(&window, true, pointer, &window);
            Driver driver({On<CMOXFilterEditDlg>([ok](CMOXFilterEditDlg& d) {
                d.m_editName->setText("Edited");
                if (ok)
                    d.m_buttonOk->click();
                else
                    d.m_buttonCancel->click();
            })});
            driver.Run([&] { dialog.exec(); });
            QVERIFY(driver.Done());
            if (!ok) {
                // The name was changed in this round too, yet after Cancel the pointer must still
                // lead to the original filter.
                QVERIFY(pointer == start.get());
                continue;
            }
            QVERIFY(pointer == &dialog.WorkingFilter());
            QCOMPARE(ToQString(pointer->m_name), QString("Edited"));
            QCOMPARE(pointer->Rules().GetCount(), 1u);
            QCOMPARE(ToQString(start->m_name), QString("Start"));
        }
    }

    // A custom field whose type changed after the filter was made: editing
    // its row opens empty, and the text rule made replaces the number rule
    // on the server instead of joining it (both would be applied).
    void ruleOfAnotherKindIsReplaced() {
        tmoxtest::DevServer server;
        // The server has field 1001 as a text field, while the filter stored below carries an
        // integer rule for the same id. That mismatch stands for a type changed later.
        QVERIFY2(mainwintest::StartServer(server, {"--line", "customfield 1001 1 1 NOTES Notes"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        {
            mainwintest::ModalAnswerer login;
            QVERIFY(window.InitAfterShow() && window.IsLoggedIn());
        }
        {
            std::unique_ptr<CMOXNamedFilter> filter(new CMOXNamedFilter());
            filter->m_name = CZQString("Retyped");
            filter->Rules().AddRule(new CMOXIntegerRule(1001));
            QCOMPARE(int(window.ClientCache()->AddNamedFilter(filter.get())), 0);
        }
        // A start value other than empty tells a match box that opened empty from one that never
        // opened.
        QString loaded = "unset";
        Driver driver({On<CMOXFiltersDlg>([](CMOXFiltersDlg& d) {
                           QVERIFY(SelectRow(*d.m_treeFilters, "Retyped"));
                           d.m_buttonEdit->click();
                       }),
                       On<CMOXFilterEditDlg>([](CMOXFilterEditDlg& d) {
                           // The row is found by the field id kept in its user data, not by
                           // position. The double click is sent by hand and returns after the
                           // match box has closed, so OK saves the filter with the new rule in it.
                           for (int i = 0; i < d.m_listRestrictions->count(); ++i)
                               if (d.m_listRestrictions->item(i)->data(Qt::UserRole).toUInt() == 1001u)
                                   emit d.m_listRestrictions->itemDoubleClicked(d.m_listRestrictions->item(i));
                           d.m_buttonOk->click();
                       }),
                       On<CMOXCustomFieldTextMatchDlg>([&](CMOXCustomFieldTextMatchDlg& d) {
                           loaded = d.m_editText->text();
                           d.m_editText->setText("draft*");
                           d.m_buttonBox->button(QDialogButtonBox::Ok)->click();
                       }),
                       On<CMOXFiltersDlg>([](CMOXFiltersDlg& d) { d.m_buttonClose->click(); })});
        const QStringList shown = driver.Run([&] { Command(window, &CMOXActions::actionFilters)->trigger(); });
        QVERIFY(driver.Done());
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(loaded, QString());
        const CMOXNamedFilter* stored = Stored(window, "Retyped");
        QVERIFY(stored);
        QCOMPARE(stored->Rules().GetCount(), 1u);
        // Rules are counted from 1 as well. The cast gives null if the remaining rule is still the
        // integer one, so a count of one is not enough to pass.
        const auto* text = dynamic_cast<const CMOXTextRule*>(stored->Rules().FetchRuleAt(1));
        QVERIFY(text);
        QCOMPARE(ToQString(text->m_pattern), QString("draft*"));
    }

    // A filter whose name holds a right-to-left override and a line feed:
    // the Filters list and the editor's name show it escaped, and saved with
    // the name left as it shows, the filter keeps its own name.
    void aHostileFilterNameShowsEscapedAndIsKept() {
        // The three bytes E2 80 AE are the UTF-8 form of the override U+202E. A hex escape in C++
        // runs on over every hex digit that follows, and it ends here because "i" is not one; a
        // letter from a to f in that place would have to go into a separate literal.
        const char kName[] = "ev\xE2\x80\xAEil\x0A";
        const QString shownName = QString::fromUtf8("ev\\u{202E}il\\x0A");
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {}), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        {
            mainwintest::ModalAnswerer login;
            QVERIFY(window.InitAfterShow() && window.IsLoggedIn());
        }
        std::unique_ptr<CMOXNamedFilter> filter(NameFilter(kName, "*"));
        QCOMPARE(int(window.ClientCache()->AddNamedFilter(filter.get())), 0);
        QStringList listed;
        QString nameField;
        Driver driver({On<CMOXFiltersDlg>([&](CMOXFiltersDlg& d) {
                           listed = Rows(*d.m_treeFilters);
                           // The row has to be looked up by its escaped form, since that is the
                           // text the list holds.
                           QVERIFY(SelectRow(*d.m_treeFilters, shownName));
                           d.m_buttonEdit->click();
                       }),
                       On<CMOXFilterEditDlg>([&](CMOXFilterEditDlg& d) {
                           nameField = d.m_editName->text();
                           // OK is pressed without touching the name. The escaped text in the
                           // field must then not be taken for a new name.
                           d.m_buttonOk->click();
                       }),
                       On<CMOXFiltersDlg>([&](CMOXFiltersDlg& d) { d.m_buttonClose->click(); })});
        const QStringList shown = driver.Run([&] { Command(window, &CMOXActions::actionFilters)->trigger(); });
        QVERIFY(driver.Done());
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(listed, QStringList{shownName + " demo Public"});
        QCOMPARE(nameField, shownName);
        QVERIFY(Stored(window, kName));
        // The pair of lookups covers both ways to fail: the raw name being lost, and the escaped
        // one being stored in its place.
        QVERIFY(!Stored(window, shownName.toUtf8().constData()));
    }

    // Advanced Find Files: a restriction shows "Find files results" at
    // once; Create Filter makes it a named filter, which becomes current.
    // The automatic refresh waits while the dialog is open.
    void advancedFindAppliesOrSavesTheFilter() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(
                     server, {"--line", "file Demo/a.c text 1 0 a", "--line", "file Demo/b.c text 1 0 b"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        QTRY_COMPARE_WITH_TIMEOUT(Files(*view), (QStringList{"a.c", "b.c"}), 20000);
        QAction* find = Command(window, &CMOXActions::actionDoAdvancedFilter);
        QVERIFY(find->isEnabled());
        // Builds a Driver step that fills in the text match box. It keeps only the pointer to the
        // pattern, so the text must outlive the step, as string literals do.
        auto restrict = [](const char* pattern) {
            return On<CMOXCustomFieldTextMatchDlg>([pattern](CMOXCustomFieldTextMatchDlg& d) {
                d.m_editText->setText(pattern);
                d.m_buttonBox->button(QDialogButtonBox::Ok)->click();
            });
        };
        QString title, ok;
        bool refreshHeld = false;
        Driver found({On<CMOXFilterEditDlg>([&](CMOXFilterEditDlg& d) {
                          title = d.windowTitle();
                          ok = d.m_buttonOk->text();
                          refreshHeld = !window.IsRefreshAllowed();
                          // As in the Filters test, checking the row brings up the text match box,
                          // so OK on the next line comes after the pattern b.* has been entered.
                          d.m_listRestrictions->item(0)->setCheckState(Qt::Checked);
                          d.m_buttonOk->click();
                      }),
                      restrict("b.*")});
        QVERIFY(found.Run([&] { find->trigger(); }).isEmpty());
        QVERIFY(found.Done());
        QCOMPARE(title, QString("Advanced Find"));
        QCOMPARE(ok, QString("Find"));
        // The automatic refresh is held while the dialog is open, and back after.
        QVERIFY(refreshHeld);
        QVERIFY(window.IsRefreshAllowed());
        QComboBox& combo = *view->m_comboFilters;
        // The box is checked without waiting, because the entry has to be current by the time the
        // command returns. The file list gets a timeout, since its rows may come later.
        QCOMPARE(combo.currentText(), QString("Find files results"));
        QTRY_COMPARE_WITH_TIMEOUT(Files(*view), QStringList{"b.c"}, 20000);

        Driver saved({On<CMOXFilterEditDlg>([&](CMOXFilterEditDlg& d) {
                          // The same dialog changes from finding to adding a filter, so the title
                          // read after this click must be "Add Filter" where the first round saw
                          // "Advanced Find".
                          d.m_buttonCreateFilter->click();
                          title = d.windowTitle();
                          d.m_editName->setText("Ays");
                          // The restriction of the last find is there.
                          d.m_listRestrictions->item(0)->setCheckState(Qt::Unchecked);
                          // Setting a row to Checked when it is already checked changes nothing
                          // and would not open the match box. Clearing it first makes this a real
                          // change, so that the pattern a.* can be entered.
                          d.m_listRestrictions->item(0)->setCheckState(Qt::Checked);
                          d.m_buttonOk->click();
                      }),
                      restrict("a.*")});
        QVERIFY(saved.Run([&] { find->trigger(); }).isEmpty());
        QVERIFY(saved.Done());
        QCOMPARE(title, QString("Add Filter"));
        QVERIFY(Stored(window, "Ays"));
        QTRY_COMPARE_WITH_TIMEOUT(combo.currentText(), QString("Ays"), 20000);
        // The entry for the find results must be gone from the box, not merely no longer current;
        // findText gives a negative index for a missing text.
        QVERIFY(combo.findText("Find files results") < 0);
        // The list showed b.c after the find, so a.c alone proves that the newly saved filter is
        // the one in force.
        QTRY_COMPARE_WITH_TIMEOUT(Files(*view), QStringList{"a.c"}, 20000);
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowFiltersTest)
#include "CMOXDocWindowFilters_test.moc"
