// The changelists dialog through the devserver: its first changelist
// selected at the start (a given changelist too); opened by the file dialogs
// changelists viewer with the changelist selected, Select handing back the
// current changelist (an action row counting as its changelist's), Delete in
// the tree removing through the pane and elsewhere left alone, the help topic
// by the flags, the saved layout's columns restored and the layout written, the column helpers
// the main window's pane uses, and a picture.
#include "gui/changelists/CMOXChangelistsDlg.h"

#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDialogConfigurationManager.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "records/CMOXChangelist.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/DragDivider.h"
#include "support/qt/QtTestMain.h"

namespace {

using Session = tmoxqtest::OperationSession;
using Dialog = CMOXChangelistsDlg;
using Layout = CMOXDialogConfiguration_ChangelistsDlg;

const std::vector<std::string> kSeed = {"file Main/a.txt text 1 0 alpha\\n", "file Main/b.txt text 1 0 beta\\n"};

// A pending changelist of Main with a remove action of the file; its id.
uint32_t MakeChangelist(Session& s, const char* name, const char* file) {
    uint32_t id = 0xFFFFFFFFu;
    if (s.doc.Comms()->NewChangelist("Main", name, id, "Main") != 0) return id;
    CMOXChangelistEventList events;
    auto* remove = new CMOXChangelistRemoveEvent();
    remove->m_branch = "Main";
    remove->m_repository = "Main";
    remove->m_name = file;
    remove->m_computer = "tests";
    events.AddEvent(remove);
    s.doc.Comms()->AddEventsToChangelist(id, &events);
    return id;
}

size_t PendingOnServer(Session& s) {
    CMOXChangelistList* raw = nullptr;
    s.doc.Comms()->GetChangelists(raw, "Main", true, "", 0, nullptr, "", 0, true, 0, true);
    std::unique_ptr<CMOXChangelistList> list(raw);
    return list ? list->GetCount() : 0;
}

// The changelist record of the tree's current row (none: 0).
uint32_t CurrentId(const Dialog& dialog) {
    QTreeWidgetItem* row = dialog.GetPane()->GetTreeWidget()->currentItem();
    const CMOXChangelist* changelist = row ? CMOXChangelistsPane::ChangelistOfRow(row) : nullptr;
    return changelist ? changelist->GetDBRecordID() : 0;
}

QTreeWidgetItem* RowOf(const Dialog& dialog, uint32_t id) {
    CMOXTreeWidget* tree = dialog.GetPane()->GetTreeWidget();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const CMOXChangelist* changelist = CMOXChangelistsPane::ChangelistOfRow(tree->topLevelItem(i));
        if (changelist && changelist->GetDBRecordID() == id) return tree->topLevelItem(i);
    }
    return nullptr;
}

struct Probe : Dialog {
    using Dialog::Dialog;
    QString Alias() { return ToQString(GetF1HelpAlias()); }
    bool Delete() { return HandleDeleteKeyPressed(); }
};

}  // namespace

class CMOXChangelistsDlgTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { MOXOpeners::Install<CMOXChangelistsViewer>({}); }

    // The viewer the file dialogs open after they put files into a
    // changelist: the manager, titled "Changelists", with that changelist
    // current.
    void viewerSelectsTheChangelist() {
        Session s(kSeed);
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        MakeChangelist(s, "first", "a.txt");
        const uint32_t second = MakeChangelist(s, "second", "b.txt");
        Dialog::RegisterAsChangelistsViewer();
        uint32_t shown = 0;
        QString title;
        bool modal = false;
        tmoxqtest::Driver driver({tmoxqtest::On<Dialog>([&](Dialog& d) {
            shown = CurrentId(d);
            title = d.windowTitle();
            modal = d.isModal();
            d.reject();
        })});
        driver.Run([&] { MOXOpeners::Ask<CMOXChangelistsViewer>(&s.doc, nullptr, "Main", second); });
        QVERIFY(driver.Done());
        QCOMPARE(shown, second);
        QCOMPARE(title, QString("Changelists"));
        QVERIFY(modal);
        QCOMPARE(int(PendingOnServer(s)), 2);
    }

    // The dialog starts with its first changelist selected: the manager's
    // first row, and the one changelist of the form that shows a given one
    // (its commands enabled from that selection).
    void firstChangelistSelected() {
        std::vector<std::string> seed = kSeed;
        seed.insert(seed.end(), {"changelist Main Main ann committed 1700000000 Shipped",
                                 "changelistaction remove Main/a.txt"});
        Session s(seed);
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        const uint32_t first = MakeChangelist(s, "first", "a.txt");
        MakeChangelist(s, "second", "b.txt");
        CMOXChangelistList* raw = nullptr;
        s.doc.Comms()->GetChangelists(raw, "Main", false, "", 0, nullptr, "", 0, true, 0, true);
        std::unique_ptr<CMOXChangelistList> committed(raw);
        QVERIFY(committed && committed->GetCount() == 1);
        const uint32_t shipped = committed->FetchChangelistAt(1)->GetDBRecordID();
        for (const uint32_t preselected : {0xFFFFFFFFu, shipped}) {
            Dialog dialog(&s.doc, "Main", nullptr, preselected, false, false, CZQString());
            CMOXTreeWidget* tree = dialog.GetPane()->GetTreeWidget();
            QCOMPARE(tree->topLevelItemCount(), preselected == shipped ? 1 : 2);
            const QList<QTreeWidgetItem*> selected = tree->selectedItems();
            QCOMPARE(selected.size(), 1);
            const CMOXChangelist* changelist = CMOXChangelistsPane::ChangelistOfRow(selected.front());
            QVERIFY(changelist);
            QCOMPARE(changelist->GetDBRecordID(), preselected == shipped ? shipped : first);
            QVERIFY(dialog.GetPane()->m_buttonDetails->isEnabled());
        }
    }

    // Select reads the current row; an action row stands for its
    // changelist's selected row; no row leaves the choice null. Every case
    // is accepted.
    void selectHandsBackTheChangelist() {
        Session s(kSeed);
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        const uint32_t first = MakeChangelist(s, "first", "a.txt");
        const uint32_t second = MakeChangelist(s, "second", "b.txt");
        for (const int kind : {0, 1, 2}) {  // changelist row, action row, nothing
            Dialog dialog(&s.doc, "Main", nullptr);
            dialog.updateSelection(second);
            QCOMPARE(CurrentId(dialog), second);
            CMOXTreeWidget* tree = dialog.GetPane()->GetTreeWidget();
            QTreeWidgetItem* row = RowOf(dialog, second);
            QVERIFY(row && RowOf(dialog, first));
            if (kind == 1) {
                QVERIFY(row->childCount() == 1);
                tree->setCurrentItem(row->child(0), 0, QItemSelectionModel::NoUpdate);
                row->setSelected(true);
            }
            if (kind == 2) {
                tree->clearSelection();
                tree->setCurrentItem(nullptr);
            }
            dialog.accept();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            if (kind == 2) {
                QVERIFY(!dialog.m_selectedChangelist);
            } else {
                QVERIFY2(dialog.m_selectedChangelist, qPrintable(QString::number(kind)));
                QVERIFY2(dialog.m_selectedChangelist->GetDBRecordID() == second,
                         qPrintable(QString("%1: %2 of %3, %4").arg(kind).arg(dialog.m_selectedChangelist->GetDBRecordID()).arg(second).arg(first)));
            }
        }
    }

    // Delete with the tree focused removes the selected changelist after the
    // question, and the dialog reports the change; elsewhere it is not the
    // dialog's.
    void deleteKey() {
        Session s(kSeed);
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        const uint32_t id = MakeChangelist(s, "first", "a.txt");
        Probe dialog(&s.doc, "Main", nullptr);
        dialog.show();
        dialog.updateSelection(id);
        QVERIFY(!dialog.WasChangeToFilesMade());
        auto* elsewhere = new QLineEdit(&dialog);
        elsewhere->setFocus();
        QVERIFY(!dialog.Delete());
        QCOMPARE(int(PendingOnServer(s)), 1);
        dialog.GetPane()->GetTreeWidget()->setFocus();
        QTRY_VERIFY(dialog.GetPane()->GetTreeWidget()->hasFocus());
        bool handled = false;
        tmoxqtest::Driver driver({tmoxqtest::Answer("&Yes")});
        const QStringList shown = driver.Run([&] { handled = dialog.Delete(); });
        QVERIFY(handled);
        QCOMPARE(shown, QStringList{"Are you sure you want to remove the selected changelists?\nThere is no undo "
                                    "available."});
        QCOMPARE(int(PendingOnServer(s)), 0);
        QVERIFY(dialog.WasChangeToFilesMade());
    }

    // The help topic follows the flags; committed-only wins.
    void helpTopic() {
        const struct Row {
            bool allMainlines, committedOnly;
            const char* alias;
        } rows[] = {
            {false, false, "Changelists"},
            {true, false, "SelectChangelistFromBrindel"},
            {false, true, "SelectChangelist"},
            {true, true, "SelectChangelist"},
        };
        for (const Row& row : rows) {
            Probe dialog(nullptr, "Main", nullptr, 0xFFFFFFFFu, row.allMainlines, row.committedOnly);
            QCOMPARE(dialog.Alias(), QString(row.alias));
        }
    }

    // Version 0 with exactly size and columns restores both; other versions
    // and counts restore nothing. The layout is written at hide, with the
    // widths the user dragged.
    void savedLayout() {
        const QString columns = "0,230;1,90;2,60;3,90;4,170;5,80;|";
        const struct Row {
            QString text;
            bool restored;
        } rows[] = {
            {"0|760,560|" + columns, true},
            {"1|760,560|" + columns, false},
            {"0|760,560|", false},
            {"0|760,560|" + columns + "x|", false},
        };
        for (const Row& row : rows) {
            Session s(kSeed);
            QVERIFY(s.ok);
            CMOXDialogConfigurationManager& layouts = s.doc.GetDialogConfigurationManager();
            QVERIFY(layouts.SetSavedConfiguration(kMOXDialogType_ChangelistsDlg, CZQStringFromQString(row.text)));
            Dialog dialog(&s.doc, "Main", nullptr);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            // The dialog's own layout class reads and writes it.
            QVERIFY(dynamic_cast<CMOXDialogConfiguration_ChangelistsDlg*>(dialog.GetConfiguration()));
            CMOXTreeWidget* tree = dialog.GetPane()->GetTreeWidget();
            QVERIFY2((tree->header()->sectionSize(0) == 230) == row.restored, qPrintable(row.text));
            tmoxqtest::DragDivider(tree->header(), 0, 210);
            const QString size = QString("0|%1,%2|").arg(dialog.width()).arg(dialog.height());
            dialog.hide();
            const QString saved = ToQString(layouts.GetSavedConfiguration(kMOXDialogType_ChangelistsDlg));
            QVERIFY2(saved.startsWith(size) && saved.count('|') == 3 && saved.mid(size.size()).startsWith("0,210;"),
                     qPrintable(saved));
        }
    }

    // The main window's pane: a first save starts from version 0 and the
    // size -1,-1; a later one keeps them; the columns come back from either
    // kind of string with three segments, and from nothing else.
    void columnHelpers() {
        CMOXTreeWidget tree(nullptr, true);
        tree.setColumnCount(3);
        tree.header()->resizeSection(0, 120);
        tree.header()->resizeSection(1, 80);
        tree.header()->resizeSection(2, 40);
        const struct Row {
            const char* before;
            const char* kept;  // what stays before the columns
        } rows[] = {
            {"", "0|-1,-1|"},
            {"0|-1,-1|0,1;|", "0|-1,-1|"},
            {"3|700,300|0,1;|", "3|700,300|"},
            {"0|700,300|", "0|-1,-1|"},
            {"0|700,300|a|b|", "0|-1,-1|"},
        };
        for (const Row& row : rows) {
            CZQString layout(row.before);
            Layout::BuildCurrentConfigurationUsingCMOXTreeWidget(&tree, layout);
            const QString text = ToQString(layout);
            QVERIFY2(text.startsWith(row.kept) && text.mid(int(strlen(row.kept))).startsWith("0,120;1,80;2,40;") &&
                         text.endsWith("|") && text.count('|') == 3,
                     qPrintable(text));
        }
        CZQString untouched("x|y|");
        Layout::BuildCurrentConfigurationUsingCMOXTreeWidget(nullptr, untouched);
        QCOMPARE(ToQString(untouched), QString("x|y|"));

        const struct Apply {
            const char* layout;
            int first;  // the first column's width afterwards
        } applies[] = {
            {"0|-1,-1|0,150;1,60;2,30;|", 150},  // a pane string
            {"0|700,400|0,170;1,60;2,30;|", 170},  // a dialog string
            {"0|700,400|", 120},
            {"0|700,400|0,170;|x|", 120},
        };
        for (const Apply& apply : applies) {
            tree.header()->resizeSection(0, 120);
            Layout::RestoreChangelistsColumnConfigurationToCMOXTreeWidget(CZQString(apply.layout), &tree);
            QVERIFY2(tree.header()->sectionSize(0) == apply.first, apply.layout);
        }
        Layout::RestoreChangelistsColumnConfigurationToCMOXTreeWidget(CZQString("0|1,1|0,99;|"), nullptr);
    }

    // A picture of the manager with two changelists when TMOX_SCREENSHOT_DIR is set.
    void picture() {
        const QByteArray folder = qgetenv("TMOX_SCREENSHOT_DIR");
        if (folder.isEmpty()) QSKIP("TMOX_SCREENSHOT_DIR not set");
        Session s(kSeed);
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        MakeChangelist(s, "Release work", "a.txt");
        const uint32_t second = MakeChangelist(s, "Fixes", "b.txt");
        Dialog dialog(&s.doc, "Main", nullptr);
        dialog.updateSelection(second);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.grab().save(QDir(QString::fromLocal8Bit(folder)).filePath("CMOXChangelistsDlg.png")));
    }
};

TMOX_QTEST_CLASS(CMOXChangelistsDlgTest)
#include "CMOXChangelistsDlg_test.moc"
