// The file history pane against the devserver: a seeded file's history with
// its filters, the column layout strings (written, read, the older form and
// the default), the enabling of the commands by selection (View Attached by
// the user's tracker rights), and the tool tip of a long comment.
#include "gui/panes/history/CMOXFileHistoryPane.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QApplication>
#include <QListView>
#include <QtTest>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "comms/CMOXComms.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/issues/MOXFileHistoryIssueCommands.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "gui/framework/document/CMOXBrindelIntegrationManager.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/panes/history/CMOXHistoryDlg.h"
#include "gui/panes/history/CMOXHistoryEventsModel.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXFileListObj.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/DragDivider.h"
#include "support/qt/EventLoopPoll.h"
#include "support/qt/MessageBoxes.h"
#include "support/qt/NarrowColumns.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/ZQStandIn.h"
#include "HistoryServer.h"

namespace {

using Model = CMOXHistoryEventsModel;

const std::string kLong(200, 'x');

class Server : public HistoryServer {
public:
    Server()
        : HistoryServer("author Main/a.txt 1 ann first & <one>\n"
                        "author Main/a.txt 2 bob second\n"
                        "author Main/a.txt 3 ann " + kLong + "\n"
                        "event Main Main/a.txt 8 2 carl 300000 REL - labelled\n",
                        {"file Main/a.txt text 1 86400 one\\n", "file Main/a.txt text 2 172800 two\\n",
                         "file Main/a.txt text 3 259200 three\\n"}) {}
};

// Attachments of version 2 to tracker items, one user each: an issue, then
// test cases and a requirement through the built-in connection, one that
// gives its user no rights and a database the server does not hold.
std::string Attachment(const char* type, const char* user, const char* database) {
    return std::string("event Main Main/a.txt ") + type + " 2 " + user +
           " 300000 - - Type: 1;Number: 5;RecordID: 5;Server Address: 127.0.0.1;Server Port: 8080;"
           "Database Name: " + database + ";\n";
}

class AttachmentServer : public HistoryServer {
public:
    explicit AttachmentServer(bool trackerLibrary)
        : HistoryServer("author Main/a.txt 1 ann one\n" + Attachment("9", "issue", "Tracker Sample") +
                            Attachment("33", "tmain", "Tracker Sample") + Attachment("34", "rmain", "Tracker Sample") +
                            Attachment("33", "tnone", "Blind") + Attachment("33", "tgone", "Gone"),
                        {"file Main/a.txt text 1 86400 one\\n", "file Main/a.txt text 2 172800 two\\n",
                         "trackerconnection 9 none Blind"},
                        CZQString("a.txt"), {}, trackerLibrary) {}
};

QStringList Column(CMOXFileHistoryPane& pane, int column) {
    QAbstractItemModel* model = pane.m_treeviewDetails->model();
    QStringList out;
    for (int row = 0; row < model->rowCount(); ++row) out << model->index(row, column).data().toString();
    return out;
}

void SelectRows(CMOXFileHistoryPane& pane, const QList<int>& rows) {
    QItemSelectionModel* selection = pane.m_treeviewDetails->selectionModel();
    selection->clearSelection();
    for (int row : rows)
        selection->select(pane.m_treeviewDetails->model()->index(row, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

}  // namespace

class CMOXFileHistoryPaneTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(MOXLoadAllResources()); }

    void historyFiltersAndToolTip() {
        Server server;
        QVERIFY2(server.ok, server.error().c_str());
        CMOXFileHistoryPane pane(&server.doc, nullptr, true, false, false, false);
        QStringList boxes = tmoxqtest::MessagesDuring(
            [&] { QVERIFY(pane.SetItemToHistory("Main", false, server.repository, server.file)); });
        QCOMPARE(boxes, QStringList());
        QCOMPARE(pane.m_editFile->text(), QStringLiteral("Main/a.txt"));
        // Label events stay hidden until the Label kind is chosen.
        pane.GetSortFilterModel()->SetShowLabelEvents(false);
        pane.GetSortFilterModel()->InvalidateFilter();
        QCOMPARE(Column(pane, Model::kColumnVersion), (QStringList{"3", "2", "1"}));
        QCOMPARE(Column(pane, Model::kColumnUser), (QStringList{"ann", "bob", "ann"}));
        QCOMPARE(Column(pane, Model::kColumnComments)[2], QStringLiteral("first & <one>"));
        const QString tip = pane.m_treeviewDetails->model()->index(0, 0).data(Qt::ToolTipRole).toString();
        QVERIFY2(tip.endsWith(QStringLiteral("\n-") + QString(80, 'x') + QStringLiteral("...")), qPrintable(tip));
        // The user list: "All Users" first, then the users sorted.
        QStringList users;
        for (int i = 0; i < pane.m_comboFilterUser->count(); ++i) users << pane.m_comboFilterUser->itemText(i);
        // An event's user is named as the server's user list spells it.
        QCOMPARE(users, (QStringList{"All Users", "Carl", "ann", "bob"}));
        pane.m_comboFilterUser->setCurrentIndex(pane.m_comboFilterUser->findText("bob"));
        QCOMPARE(Column(pane, Model::kColumnVersion), QStringList{"2"});
        QCOMPARE(ToQString(server.doc.GetSettings().defaultUserInHistory), QStringLiteral("bob"));
        pane.m_comboFilterUser->setCurrentIndex(0);
        // The label action shows the label event and fixes the Label kind.
        const int label = pane.m_comboFilterAction->findData(8);
        QVERIFY(label > 0);
        pane.m_comboFilterAction->setCurrentIndex(label);
        QCOMPARE(Column(pane, Model::kColumnUser), QStringList{"carl"});
        pane.m_comboFilterAction->setCurrentIndex(pane.m_comboFilterAction->findData(0));
        QCOMPARE(Column(pane, Model::kColumnVersion), (QStringList{"3", "2", "1"}));
    }

    void columnStateStrings() {
        Server server;
        QVERIFY2(server.ok, server.error().c_str());
        CMOXFileHistoryPane pane(&server.doc, nullptr, true, false, false, false);
        QVERIFY(pane.SetItemToHistory("Main", false, server.repository, server.file));
        const struct {
            const char* given;
            const char* written;
        } rows[] = {
            // The default layout, over the rows the pane holds.
            {"", "0,100;2,100;1,100;3,100;6,300;Sort2,1;"},
            // Columns not named are hidden, except Version and Action.
            {"1,50;Sort1,0;", "1,50;0,100;3,100;Sort1,0;"},
            // Entries past the model's columns and broken ones are skipped.
            {"1,50;99,20;x;7,;Sort1,1;", "1,50;0,100;3,100;Sort1,1;"},
            // A custom field that the server does not have.
            {"1,50;cf7,40;Sort1,0;", "1,50;0,100;3,100;Sort1,0;"},
            // A primary sort of -1 is the Version column, descending.
            {"2,60;Sort-1,0;", "2,60;0,100;3,100;Sort0,1;"},
            // An entry of no column is skipped; the widths stay as given.
            {"9999,0;1,50;2,50;Sort1,0;", "1,50;2,50;0,100;3,100;Sort1,0;"},
            // With a secondary sort.
            {"0,80;2,140;1,90;3,100;6,300;Sort2,1;Sort0,0;", "0,80;2,140;1,90;3,100;6,300;Sort2,1;Sort0,0;"},
        };
        for (const auto& row : rows) {
            pane.SetColumnState(CZQString(row.given));
            QCOMPARE(ToQString(pane.GetColumnState()), QString::fromUtf8(row.written));
        }
        // The default widths are the least the columns get: once the history
        // fills, shown, each column shows its title and values (Timestamp's
        // need more than 100), and the layout written still holds the default
        // widths (every column 100, Comments 300): the fitted ones are the
        // pane's, not the user's.
        pane.SetColumnState(CZQString());
        pane.resize(900, 500);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        QVERIFY(pane.SetItemToHistory("Main", false, server.repository, server.file));
        QTreeView* events = pane.m_treeviewDetails;
        QTRY_COMPARE_WITH_TIMEOUT(events->model()->rowCount(), 3, 5000);
        QTRY_VERIFY2(tmoxqtest::NarrowColumns(events, 400).isEmpty(),
                     qPrintable(tmoxqtest::NarrowColumns(events, 400).join("|")));
        QVERIFY(events->header()->sectionSize(Model::kColumnTimestamp) > 100);
        // Columns, widths and first sort as set (the load may add a second).
        const auto writes = [&](const char* start) {
            return ToQString(pane.GetColumnState()).startsWith(QString::fromUtf8(start));
        };
        QVERIFY2(writes("0,100;2,100;1,100;3,100;6,300;Sort2,1;"),
                 qPrintable(ToQString(pane.GetColumnState())));
        pane.hide();
        // Every column hidden: nothing is written.
        QHeaderView* header = pane.m_treeviewDetails->header();
        for (int section = 0; section < header->count(); ++section) header->hideSection(section);
        QCOMPARE(ToQString(pane.GetColumnState()), QString());
        // The layout reaches the document when the pane goes.
        // (Hidden Version and Action stay hidden; the secondary sort stays.)
        pane.SetColumnState(CZQString("1,50;Sort1,0;"));
        pane.SaveColumnState();
        QCOMPARE(ToQString(server.doc.GetSettings().fileHistoryColumnSettings), QStringLiteral("1,50;Sort1,0;Sort0,0;"));
        // Shown again with the default layout and its history.
        pane.SetColumnState(CZQString());
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        QVERIFY(pane.SetItemToHistory("Main", false, server.repository, server.file));
        QTRY_COMPARE_WITH_TIMEOUT(events->model()->rowCount(), 3, 5000);
        QTRY_VERIFY(events->header()->sectionSize(Model::kColumnTimestamp) > 100);
        // A divider the user drags ends the fitting: that width is written
        // and stays when the history fills again.
        tmoxqtest::DragDivider(events->header(), Model::kColumnTimestamp, 90);
        QVERIFY(pane.SetItemToHistory("Main", false, server.repository, server.file));
        QTRY_COMPARE_WITH_TIMEOUT(events->model()->rowCount(), 3, 5000);
        QVERIFY(tmoxqtest::AfterQueuedWork());
        QCOMPARE(events->header()->sectionSize(Model::kColumnTimestamp), 90);
        QVERIFY2(writes("0,100;2,90;1,100;"), qPrintable(ToQString(pane.GetColumnState())));
        // So do the widths of a layout the user made, given back.
        pane.SetColumnState(CZQString("0,80;2,90;1,100;3,100;6,300;Sort2,1;"));
        QVERIFY(pane.SetItemToHistory("Main", false, server.repository, server.file));
        QTRY_COMPARE_WITH_TIMEOUT(events->model()->rowCount(), 3, 5000);
        QVERIFY(tmoxqtest::AfterQueuedWork());
        QCOMPARE(events->header()->sectionSize(Model::kColumnTimestamp), 90);
        QVERIFY2(writes("0,80;2,90;1,100;3,100;6,300;"), qPrintable(ToQString(pane.GetColumnState())));
        pane.hide();
    }

    // Hiding the premade columns that are not shown by default: Label and
    // the branch and file name columns, State too for a repository; every
    // other column keeps its state.
    void hidingTheNonDefaultPremadeColumns() {
        const struct {
            bool repository;
            QList<int> hidden;
        } rows[] = {
            {false, {5, 7, 8, 9, 10, 11}},
            {true, {5, 7, 8, 9, 10, 11, 12}},
        };
        for (const auto& row : rows) {
            Server server;
            QVERIFY2(server.ok, server.error().c_str());
            CMOXFileHistoryPane pane(&server.doc, nullptr, true, false, false, false);
            QVERIFY(pane.SetItemToHistory("Main", false, server.repository, server.file));
            // The pane's item a repository: its history, as the repository
            // history's own pane holds it.
            if (row.repository)
                pane.GetEventsModel()->SetItemToModel("Main", "Main", nullptr, server.repository->Clone());
            QHeaderView* header = pane.m_treeviewDetails->header();
            for (int section = 0; section < header->count(); ++section) header->showSection(section);
            pane.HideNonDefaultPremadeColumns();
            QList<int> hidden;
            for (int section = 0; section < header->count(); ++section)
                if (header->isSectionHidden(section)) hidden << section;
            QCOMPARE(hidden, row.hidden);
        }
    }

    // The header menu's custom fields: the live ones in list order, the
    // ones the server deleted in their own submenu, apart by a separator
    // only when both kinds are there.
    void customFieldsInTheHeaderMenu() {
        Server server;
        QVERIFY2(server.ok, server.error().c_str());
        CMOXFileHistoryPane pane(&server.doc, nullptr, true, false, false, false);
        QVERIFY(pane.SetItemToHistory("Main", false, server.repository, server.file));
        const auto texts = [](const QMenu* menu) {
            QStringList out;
            for (const QAction* action : menu->actions())
                out << (action->isSeparator() ? QStringLiteral("-")
                                              : action->text() + QLatin1Char('=') + action->data().toString());
            return out.join(QLatin1Char(' '));
        };
        const struct {
            std::vector<std::pair<const char*, bool>> fields;  // name, deleted
            const char* custom;
            const char* deleted;  // null: no such submenu
        } rows[] = {
            {{{"Note", false}, {"Count", false}}, "Note=cf1 Count=cf2", nullptr},
            {{{"Note", false}, {"Old", true}, {"Count", false}}, "Note=cf1 Count=cf3 - Deleted Fields=", "Old=cf2"},
            {{{"Old", true}}, "Deleted Fields=", "Old=cf1"},
        };
        for (const auto& row : rows) {
            CMOXCustomFieldList fields;
            uint32_t id = 30;
            for (const auto& entry : row.fields) {
                auto* field = new CMOXCustomTextField;
                field->SetDBRecordID(++id);
                field->SetName(entry.first);
                field->SetMarkedForDeletion(entry.second);
                fields.AddCustomField(field);
            }
            pane.GetEventsModel()->slotCustomFieldDefinitionsChanged(&fields);
            pane.BuildCustomContextMenuForHeader();
            const QMenu* custom = nullptr;
            const QMenu* deleted = nullptr;
            for (const QMenu* menu : pane.findChildren<QMenu*>()) {
                if (menu->title() == QStringLiteral("Custom Fields")) custom = menu;
                if (menu->title() == QStringLiteral("Deleted Fields")) deleted = menu;
            }
            QVERIFY(custom);
            QCOMPARE(texts(custom), QString::fromUtf8(row.custom));
            if (row.deleted) {
                QVERIFY(deleted);
                QCOMPARE(texts(deleted), QString::fromUtf8(row.deleted));
            }
        }
    }

    void commandsFollowTheSelection() {
        Server server;
        QVERIFY2(server.ok, server.error().c_str());
        // The repository has a working directory to check out into.
        tmoxtest::TempDir work;
        server.repository->m_checkoutLocation = work.path().c_str();
        CMOXFileHistoryPane pane(&server.doc, nullptr, true, false, false, false);
        QVERIFY(pane.SetItemToHistory("Main", false, server.repository, server.file));
        pane.GetSortFilterModel()->SetShowLabelEvents(false);
        pane.GetSortFilterModel()->InvalidateFilter();
        const struct {
            QList<int> rows;
            bool diff, get, view, checkOut, changelist, rollback, trackChanges, selectVersion;
        } cases[] = {
            {{}, false, false, false, false, false, false, false, false},
            {{0}, true, true, true, true, false, false, false, false},
            {{0, 2}, true, false, false, false, false, false, false, false},
            {{0, 1, 2}, false, false, false, false, false, false, false, false},
        };
        for (const auto& c : cases) {
            SelectRows(pane, c.rows);
            const QByteArray where = QByteArray::number(c.rows.size()) + " rows";
            QVERIFY2(pane.m_buttonDiff->isEnabled() == c.diff, where);
            QVERIFY2(pane.m_buttonGet->isEnabled() == c.get, where);
            QVERIFY2(pane.m_buttonView->isEnabled() == c.view, where);
            QVERIFY2(pane.m_buttonCheckOut->isEnabled() == c.checkOut, where);
            QVERIFY2(pane.m_buttonViewChangelist->isEnabled() == c.changelist, where);
            // Rollback and Track Changes have no dialog in this client yet.
            QVERIFY2(pane.m_buttonRollback->isEnabled() == c.rollback, where);
            QVERIFY2(pane.m_buttonTrackChanges->isEnabled() == c.trackChanges, where);
            QVERIFY2(pane.m_buttonSelectVersion->isEnabled() == c.selectVersion, where);
            QVERIFY2(pane.GetActions()->actionHistoryDifferences->isEnabled() == c.diff, where);
        }
        SelectRows(pane, {0, 2});
        QCOMPARE(pane.GetFromVersion(), 1u);
        QCOMPARE(pane.GetToVersion(), 3u);

        // Without a working directory there is nowhere to check out to.
        server.repository->m_checkoutLocation = CZQString();
        CMOXFileHistoryPane bare(&server.doc, nullptr, true, false, false, false);
        QVERIFY(bare.SetItemToHistory("Main", false, server.repository, server.file));
        bare.GetSortFilterModel()->SetShowLabelEvents(false);
        bare.GetSortFilterModel()->InvalidateFilter();
        SelectRows(bare, {0});
        QVERIFY(bare.m_buttonGet->isEnabled());
        QVERIFY(!bare.m_buttonCheckOut->isEnabled());
        QVERIFY(!bare.GetActions()->actionHistoryCheckOut->isEnabled());
    }

    // A row's context menu acts on the row it was opened on: an unselected
    // row under the pointer becomes the only selection and the current row
    // (a Ctrl or Shift right-click leaves Qt's selection as it was); a
    // selected one keeps the selection. The details list and the thumbnails
    // alike.
    void theContextMenuSelectsTheRowUnderThePointer() {
        Server server;
        QVERIFY2(server.ok, server.error().c_str());
        CMOXFileHistoryPane pane(&server.doc, nullptr, true, false, false, false);
        QVERIFY(pane.SetItemToHistory("Main", false, server.repository, server.file));
        pane.GetSortFilterModel()->SetShowLabelEvents(false);
        pane.GetSortFilterModel()->InvalidateFilter();
        pane.resize(900, 700);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        const auto openMenuAt = [](QAbstractItemView* view, const QModelIndex& index,
                                   void (CMOXFileHistoryPane::*slot)(const QPoint&), CMOXFileHistoryPane& on) {
            bool closed = false;
            QTimer closer;
            QObject::connect(&closer, &QTimer::timeout, [&] {
                if (QWidget* popup = QApplication::activePopupWidget()) {
                    popup->close();
                    closed = true;
                }
            });
            closer.start(10);
            (on.*slot)(view->visualRect(index).center());
            return closed;
        };
        for (const bool thumbnails : {false, true}) {
            QAbstractItemView* view = thumbnails ? static_cast<QAbstractItemView*>(pane.m_listviewThumbnails)
                                                 : pane.m_treeviewDetails;
            const auto slot = thumbnails ? &CMOXFileHistoryPane::slotContextMenuThumbnails
                                         : &CMOXFileHistoryPane::slotContextMenuDetails;
            if (thumbnails) pane.m_listviewThumbnails->setModel(pane.m_treeviewDetails->model());
            if (thumbnails) pane.m_listviewThumbnails->setSelectionModel(pane.m_treeviewDetails->selectionModel());
            view->show();
            QItemSelectionModel* selection = view->selectionModel();
            QAbstractItemModel* model = view->model();
            QVERIFY(model->rowCount() >= 3);
            SelectRows(pane, {0});
            QVERIFY(openMenuAt(view, model->index(2, 0), slot, pane));
            QCOMPARE(selection->selectedRows().size(), 1);
            QCOMPARE(selection->selectedRows().front().row(), 2);
            QCOMPARE(selection->currentIndex().row(), 2);
            SelectRows(pane, {0, 1});
            QVERIFY(openMenuAt(view, model->index(1, 0), slot, pane));
            QCOMPARE(selection->selectedRows().size(), 2);
        }
    }

    // View Attached: an issue always; a test case or requirement only with
    // the tracker's library loaded and by the user's right to view that kind
    // of item through the attachment's connection (found by its server and
    // database); the button and the action alike.
    void viewAttachedFollowsTheTrackerRights() {
        const struct {
            bool library;
            const char* user;
            bool enabled;
        } cases[] = {
            {false, "issue", true}, {false, "tmain", false}, {false, "rmain", false},
            {true, "issue", true},  {true, "tmain", true},   {true, "rmain", true},
            {true, "tnone", false}, {true, "tgone", false},
        };
        MOXRegisterFileHistoryIssueCommands();
        for (const bool library : {false, true}) {
            std::unique_ptr<tmoxqtest::StandIn> standIn;
            if (library) standIn = std::make_unique<tmoxqtest::StandIn>();
            AttachmentServer server(library);
            QVERIFY2(server.ok, server.error().c_str());
            QCOMPARE(server.doc.GetBrindelIntegrationManager().GetSessionManager().GetInterface().HasInterface(),
                     library);
            CMOXFileHistoryPane pane(&server.doc, nullptr, true, false, false, false);
            QVERIFY(pane.SetItemToHistory("Main", false, server.repository, server.file));
            const QStringList users = Column(pane, Model::kColumnUser);
            for (const auto& c : cases) {
                if (c.library != library) continue;
                const QByteArray where = QByteArray(c.user) + (library ? " with" : " without") + " the library";
                const int row = users.indexOf(QString::fromUtf8(c.user));
                QVERIFY2(row >= 0, where + ": " + users.join(',').toUtf8());
                SelectRows(pane, {row});
                QVERIFY2(pane.m_buttonViewDefect->isEnabled() == c.enabled, where);
                QVERIFY2(pane.GetActions()->actionHistoryViewDefect->isEnabled() == c.enabled, where);
            }
        }
    }

    // The history dialog's file history follows the connection's notice of
    // new custom field definitions: they become its custom columns.
    void historyDialogFollowsCustomFieldDefinitions() {
        Server server;
        QVERIFY2(server.ok, server.error().c_str());
        CMOXHistoryDlg dialog(&server.doc, nullptr, true, false, false, false);
        QVERIFY(dialog.SetItemToHistory("Main", false, server.repository, server.file));
        auto* pane = dynamic_cast<CMOXFileHistoryPane*>(dialog.GetPane());
        QVERIFY(pane);
        CMOXCustomFieldList fields;
        auto* field = new CMOXCustomTextField;
        field->SetDBRecordID(8);
        field->SetName("Reviewer");
        fields.AddCustomField(field);
        emit server.doc.ClientCache()->signalCustomFieldDefinitionsChanged(&fields);
        const int premade = Model::kPremadeColumnCount;
        QCOMPARE(pane->GetEventsModel()->columnCount(), premade + 1);
        QCOMPARE(pane->GetEventsModel()->headerData(premade, Qt::Horizontal).toString(), QStringLiteral("Reviewer"));
    }

    // Select-versions mode: two top-level rows of different versions.
    void selectVersionsMode() {
        Server server;
        QVERIFY2(server.ok, server.error().c_str());
        CMOXFileHistoryPane pane(&server.doc, nullptr, true, false, true, false);
        QVERIFY(pane.SetItemToHistory("Main", false, server.repository, server.file));
        pane.GetSortFilterModel()->SetShowLabelEvents(false);
        pane.GetSortFilterModel()->InvalidateFilter();
        QVERIFY(pane.m_buttonGet->isHidden());
        QVERIFY(!pane.m_buttonSelectVersion->isHidden());
        SelectRows(pane, {0});
        QVERIFY(!pane.m_buttonSelectVersion->isEnabled());
        SelectRows(pane, {0, 1});
        QVERIFY(pane.m_buttonSelectVersion->isEnabled());
    }
};

TMOX_QTEST_CLASS(CMOXFileHistoryPaneTest)
#include "CMOXFileHistoryPane_test.moc"
