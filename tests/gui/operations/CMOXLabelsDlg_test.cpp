// The labels dialog through the devserver: select mode as the file dialogs'
// label picker (the pick, the refusal of two labels, Add through the create
// label dialog), the display filters, and manage mode's delete and toggle hidden
// with what the server holds afterwards.
#include "gui/operations/CMOXLabelsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QFile>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/commands/CMOXPopupMenu.h"
#include "gui/framework/dialogs/CMOXDialogConfigurationManager.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "gui/operations/CMOXCreateLabelDlg.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "protocol/CMOXRequestLabel.h"
#include "records/CMOXEnhancedLabel.h"
#include "support/qt/EventLoopPoll.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/NarrowColumns.h"
#include "support/qt/OperationSession.h"
#include "support/qt/CommandTables.h"
#include "support/qt/QtTestMain.h"

namespace {

using Session = tmoxqtest::OperationSession;
using tmoxqtest::Answer;
using tmoxqtest::Driver;

const char kDeleteQuestion[] =
    "There is no way to retrieve any information about a deleted label, and there is no undo available.\n"
    " Are you sure you want to delete the selected labels?";

// Main with one file and the seeded label Seeded on it.
std::vector<std::string> Seed() { return {"file Main/a.txt text 1 0 x", "label Seeded Main/a.txt 1"}; }

// count more files of Main, all labelled Seeded.
std::vector<std::string> SeedFiles(int count) {
    std::vector<std::string> lines = Seed();
    for (int i = 0; i < count; ++i) {
        const std::string path = "Main/f" + std::to_string(1000 + i) + ".txt";
        lines.push_back("file " + path + " text 1 0 x");
        lines.push_back("label Seeded " + path + " 1");
    }
    return lines;
}

// The file versions the label holds, as "name@version" in list order.
QStringList LabelledFiles(Session& s, uint32_t labelId) {
    CMOXEnhancedLabelFileList* files = nullptr;
    uint32_t position = 0, total = 0;
    while (s.doc.Comms()->GetLabelFileList(files, labelId, "Main", position, total) == 202) {
    }
    QStringList held;
    for (uint32_t i = 1; files && i <= files->GetCount(); ++i)
        held << QString::fromUtf8(files->FetchMOXLabelFileAt(i)->m_fileName.GetSafeStringPtr()) + "@" +
                    QString::number(files->FetchMOXLabelFileAt(i)->m_version);
    if (files) files->EmptyListAndDeleteContents();
    delete files;
    return held;
}

// A global label of Main made by ann; its record id.
uint32_t MakeLabel(Session& s, const char* name, bool hidden) {
    CZQString label(name);
    CZQString description("made by ann");
    uint32_t id = kMOXNoLabelID;
    s.doc.Comms()->UpdateLabel(label, description, "Main", CZQString(), hidden, id, true, false, 0xFFFFFFFFu,
                               0xFFFFFFFFu);
    return id;
}

std::unique_ptr<CMOXEnhancedLabelList> ServerLabels(Session& s) {
    CMOXEnhancedLabelList* raw = nullptr;
    bool pending = false;
    s.doc.Comms()->GetEnhancedLabelList(raw, pending, "Main", CZQString(), CZQString());
    return std::unique_ptr<CMOXEnhancedLabelList>(raw);
}

// name:hidden of every label the server holds, in list order.
QStringList HeldLabels(Session& s) {
    std::unique_ptr<CMOXEnhancedLabelList> labels = ServerLabels(s);
    QStringList held;
    for (uint32_t i = 1; labels && i <= labels->GetCount(); ++i) {
        const CMOXEnhancedLabel* label = labels->FetchMOXLabelAt(i);
        held << QString::fromUtf8(label->m_name.GetSafeStringPtr()) + (label->m_hidden ? ":hidden" : "");
    }
    if (labels) labels->EmptyListAndDeleteContents();
    return held;
}

uint32_t LabelID(Session& s, const char* name) {
    std::unique_ptr<CMOXEnhancedLabelList> labels = ServerLabels(s);
    const CMOXEnhancedLabel* found = labels ? labels->FindMOXLabelByName(name, false) : nullptr;
    const uint32_t id = found ? found->GetDBRecordID() : kMOXNoLabelID;
    if (labels) labels->EmptyListAndDeleteContents();
    return id;
}

QStringList Rows(const CMOXLabelsDlg& dialog) {
    QStringList names;
    for (int i = 0; i < dialog.m_treewidgetLabels->topLevelItemCount(); ++i)
        names << dialog.m_treewidgetLabels->topLevelItem(i)->text(CMOXLabelsDlg::kColumnName);
    return names;
}

void SelectRows(CMOXLabelsDlg& dialog, const QStringList& names) {
    dialog.m_treewidgetLabels->clearSelection();
    for (int i = 0; i < dialog.m_treewidgetLabels->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = dialog.m_treewidgetLabels->topLevelItem(i);
        if (names.contains(row->text(CMOXLabelsDlg::kColumnName))) row->setSelected(true);
    }
}

// The dialog with the server's list of Main, as its callers give it.
std::unique_ptr<CMOXLabelsDlg> Open(Session& s, bool selectMode) {
    std::unique_ptr<CMOXEnhancedLabelList> labels = ServerLabels(s);
    std::unique_ptr<CMOXLabelsDlg> dialog(new CMOXLabelsDlg(&s.doc, nullptr, selectMode, "Main", "Main", false, false));
    dialog->SetLabelList(labels.release());
    return dialog;
}

}  // namespace

class CMOXLabelsDlgTest : public QObject {
    Q_OBJECT

private slots:
    void init() { CMOXLabelsDlg::RegisterAsLabelSelector(); }
    void cleanup() {
        MOXOpeners::Install<CMOXLabelSelector>({});
    }

    // Without a saved layout, the columns are not cut beside empty space:
    // each shows its values once the labels came, and the list's spare width
    // goes to the columns.
    void columnsShowTheirValues() {
        QFile::remove(QDir::homePath() + QStringLiteral("/.corvane/vrmoxdialogs.conf"));
        Session s(Seed());
        QVERIFY(s.ok);
        MakeLabel(s, "Release-2026-12-final-candidate-of-the-client", false);
        std::unique_ptr<CMOXLabelsDlg> dialog = Open(s, false);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QTreeWidget* list = dialog->m_treewidgetLabels;
        const QAbstractItemView* values = list;
        QTRY_VERIFY(list->header()->sectionSize(CMOXLabelsDlg::kColumnName) >=
                    values->sizeHintForColumn(CMOXLabelsDlg::kColumnName));
        int used = 0;
        for (int column = 0; column < list->header()->count(); ++column)
            if (!list->header()->isSectionHidden(column)) used += list->header()->sectionSize(column);
        QVERIFY2(used >= list->viewport()->width(),
                 qPrintable(QStringLiteral("%1 of %2").arg(used).arg(list->viewport()->width())));
    }

    // The dialog opened narrower than its columns on a mainline without
    // labels (its layout's least width, wider than the test screen, let
    // go): a label of long values added with Add widens it to show every
    // column, to the screen's width. Narrowed by the user and closed, the
    // dialog opens again at the user's width, its columns still fitted (no
    // divider was dragged).
    void theDialogWidensForItsLabelsOnceAndKeepsTheUsersWidth() {
        // The layouts it saves go with it.
        struct Layouts {
            Layouts() { Remove(); }
            ~Layouts() { Remove(); }
            static void Remove() { QFile::remove(QDir::homePath() + QStringLiteral("/.corvane/vrmoxdialogs.conf")); }
        } layouts;
        Session s({"file Main/a.txt text 1 0 x"});
        QVERIFY(s.ok);
        const auto narrow = [](CMOXLabelsDlg& dialog) {
            dialog.layout()->setSizeConstraint(QLayout::SetNoConstraint);
            dialog.setMinimumWidth(0);
        };
        const int screen = QGuiApplication::primaryScreen()->availableGeometry().width();
        int narrowed = 0;
        {
            std::unique_ptr<CMOXLabelsDlg> dialog = Open(s, false);
            narrow(*dialog);
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
            dialog->resize(420, dialog->height());
            QTRY_COMPARE(dialog->width(), 420);
            QCOMPARE(dialog->m_treewidgetLabels->topLevelItemCount(), 0);
            Driver add({tmoxqtest::On<CMOXCreateLabelDlg>([](CMOXCreateLabelDlg& create) {
                create.m_editName->setText(QStringLiteral("Release-2026-12-final-candidate-of-the-client"));
                create.m_buttonOK->click();
            })});
            add.Run([&] { dialog->m_buttonAdd->click(); });
            QVERIFY(add.Done());
            QTreeWidget* list = dialog->m_treewidgetLabels;
            QCOMPARE(list->topLevelItemCount(), 1);
            // (At the screen's width its frame included, it stays on the screen.)
            QTRY_VERIFY2(dialog->width() > 420 && (VRQt_QTreeViewMissingWidth(list) == 0 ||
                                                   dialog->frameGeometry().width() >= screen),
                         qPrintable(QStringLiteral("%1 wide, %2 missing, screen %3")
                                        .arg(dialog->frameGeometry().width())
                                        .arg(VRQt_QTreeViewMissingWidth(list))
                                        .arg(screen)));
            narrowed = dialog->width() - 150;
            dialog->resize(narrowed, dialog->height());
            QTRY_COMPARE(dialog->width(), narrowed);
            dialog->hide();
        }
        std::unique_ptr<CMOXLabelsDlg> again = Open(s, false);
        narrow(*again);
        again->show();
        QVERIFY(QTest::qWaitForWindowExposed(again.get()));
        QTreeWidget* list = again->m_treewidgetLabels;
        QTRY_VERIFY2(list->topLevelItemCount() > 0 && tmoxqtest::NarrowColumns(list, 400).isEmpty(),
                     qPrintable(tmoxqtest::NarrowColumns(list, 400).join("|")));
        QVERIFY(tmoxqtest::AfterQueuedWork());
        QCOMPARE(again->width(), narrowed);
    }

    // Select mode's controls: the picker's title, columns and buttons.
    void selectModeControls() {
        Session s(Seed());
        QVERIFY(s.ok);
        std::unique_ptr<CMOXLabelsDlg> dialog = Open(s, true);
        QCOMPARE(dialog->windowTitle(), QString("Select Label"));
        QStringList headers;
        for (int i = 0; i < dialog->m_treewidgetLabels->columnCount(); ++i)
            headers << dialog->m_treewidgetLabels->headerItem()->text(i);
        QCOMPARE(headers, (QStringList{"Name", "Description", "Branch", "Owner", "Creation Date", "Hidden"}));
        QCOMPARE(dialog->m_treewidgetLabels->selectionMode(), QAbstractItemView::SingleSelection);
        QStringList combo;
        for (int i = 0; i < dialog->m_comboFilter->count(); ++i) combo << dialog->m_comboFilter->itemText(i);
        QCOMPARE(combo, (QStringList{"All Labels", "Search For File"}));
        for (QPushButton* hidden : {dialog->m_buttonEdit, dialog->m_buttonDelete, dialog->m_buttonDuplicate,
                                    dialog->m_buttonDifferences, dialog->m_buttonAttach,
                                    dialog->m_buttonAddToCodeReview, dialog->m_buttonToggleHidden,
                                    dialog->m_buttonClose})
            QVERIFY2(dialog->m_buttonEdit->isHidden() && hidden->isHidden(), qPrintable(hidden->text()));
        QVERIFY(!dialog->m_buttonAdd->isHidden());
        QVERIFY(!dialog->m_frameSelectCancel->isHidden());
        // The controls carry their form's object names.
        for (QWidget* control : std::initializer_list<QWidget*>{dialog->m_comboFilter, dialog->m_treewidgetLabels,
                                                                dialog->m_buttonAdd, dialog->m_buttonToggleHidden,
                                                                dialog->m_buttonSelect, dialog->m_frameSelectCancel})
            QVERIFY2(dialog->findChild<QWidget*>(control->objectName()) == control &&
                         control->objectName().startsWith("m_"),
                     qPrintable(control->objectName()));
        QCOMPARE(dialog->m_buttonAdd->objectName(), QString("m_buttonAdd"));
        QCOMPARE(dialog->m_contextMenu->actions().size(), 2);  // Add and View
        QVERIFY(!dialog->m_buttonSelect->isEnabled());
        SelectRows(*dialog, {"Seeded"});
        QVERIFY(dialog->m_buttonSelect->isEnabled());
        QCOMPARE(dialog->m_treewidgetLabels->topLevelItem(0)->text(CMOXLabelsDlg::kColumnHidden), QString("no"));
        QVERIFY(!dialog->m_treewidgetLabels->topLevelItem(0)->text(CMOXLabelsDlg::kColumnCreated).isEmpty());
        // No add: Add gone with its entry.
        CMOXLabelsDlg noAdd(&s.doc, nullptr, true, "Main", "Main", false, true);
        QVERIFY(noAdd.m_buttonAdd->isHidden());
        QCOMPARE(noAdd.m_contextMenu->actions().size(), 1);
    }

    // The file dialogs' picker: the pick handed back, the list not reloaded.
    void pickThroughSelector() {
        Session s(Seed());
        QVERIFY(s.ok);
        MakeLabel(s, "Beta", false);
        const size_t before = s.record.Count(CMOXRequestGetEnhancedLabelList::kType);
        CMOXLabelChoice choice;
        Driver driver({tmoxqtest::On<CMOXLabelsDlg>([](CMOXLabelsDlg& dialog) {
            SelectRows(dialog, {"Beta"});
            dialog.m_buttonSelect->click();
        })});
        const QStringList shown = driver.Run(
            [&] { choice = MOXOpeners::Ask<CMOXLabelSelector>(&s.doc, nullptr, "Main", "Main", ServerLabels(s).release()); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QVERIFY(choice.accepted);
        QVERIFY(!choice.changed);
        QCOMPARE(QString::fromUtf8(choice.name.GetSafeStringPtr()), QString("Beta"));
        QCOMPARE(s.record.Count(CMOXRequestGetEnhancedLabelList::kType), before + 1);  // only the caller's
        // Cancel: nothing chosen.
        Driver cancel({tmoxqtest::On<CMOXLabelsDlg>([](CMOXLabelsDlg& dialog) { dialog.m_buttonCancel->click(); })});
        cancel.Run([&] { choice = MOXOpeners::Ask<CMOXLabelSelector>(&s.doc, nullptr, "Main", "Main", nullptr); });
        QVERIFY(!choice.accepted);
    }

    // The record id, the copy of the list and the copied label after Select.
    void resultsAfterSelect() {
        Session s(Seed());
        QVERIFY(s.ok);
        const uint32_t beta = MakeLabel(s, "Beta", false);
        std::unique_ptr<CMOXLabelsDlg> dialog = Open(s, true);
        QCOMPARE(dialog->GetSelectedLabelID(), CMOXLabelsDlg::kNoLabel);
        CMOXEnhancedLabel copied;
        QVERIFY(!dialog->copySelectedLabelInto(copied));
        SelectRows(*dialog, {"Beta"});
        dialog->accept();
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(dialog->GetSelectedLabelID(), beta);
        QVERIFY(dialog->copySelectedLabelInto(copied));
        QCOMPARE(QString::fromUtf8(copied.m_description.GetSafeStringPtr()), QString("made by ann"));
        CMOXEnhancedLabelList list;
        list.AddMOXLabelToList(new CMOXEnhancedLabel(), false);
        QVERIFY(dialog->copyLabelListContentsInto(&list));
        QCOMPARE(int(list.GetCount()), 2);
        QVERIFY(list.FindMOXLabel(beta) && list.FindMOXLabel(beta) != dialog->m_treewidgetLabels->topLevelItem(0)
                                                                              ->data(0, Qt::UserRole)
                                                                              .value<void*>());
        list.EmptyListAndDeleteContents();
        QVERIFY(!dialog->copyLabelListContentsInto(nullptr));
        CMOXLabelsDlg empty(&s.doc, nullptr, true, "Main", "Main", false, false);
        QVERIFY(!empty.copyLabelListContentsInto(&list));
    }

    // Two selected labels are refused with the text and the dialog stays open.
    void selectRefusesTwo() {
        Session s(Seed());
        QVERIFY(s.ok);
        MakeLabel(s, "Beta", false);
        std::unique_ptr<CMOXLabelsDlg> dialog = Open(s, true);
        dialog->show();
        SelectRows(*dialog, {"Beta", "Seeded"});
        QCOMPARE(dialog->GetNumberSelected(), 2);
        Driver driver({});
        const QStringList shown = driver.Run([&] { dialog->accept(); });
        QCOMPARE(shown, QStringList{"You must select one label."});
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->GetSelectedLabelName().IsEmpty());
    }

    // Add opens the create label dialog on the dialog's mainline and branch:
    // the picker keeps its branch fixed, the manage form lets the user choose
    // it. Accepted, the list is reloaded from the server with the new label
    // selected; cancelled, nothing is asked of the server.
    void addOpensTheCreateDialog() {
        for (const bool selectMode : {true, false}) {
            Session s(Seed());
            QVERIFY(s.ok && s.LogInWithBranches());
            std::unique_ptr<CMOXLabelsDlg> dialog = Open(s, selectMode);
            QVERIFY(dialog->m_buttonAdd->isEnabled());
            const size_t before = s.record.Count(CMOXRequestGetEnhancedLabelList::kType);
            Driver cancel({tmoxqtest::On<CMOXCreateLabelDlg>([](CMOXCreateLabelDlg& create) { create.reject(); })});
            cancel.Run([&] { dialog->m_buttonAdd->click(); });
            QVERIFY(cancel.Done());
            QCOMPARE(s.record.Count(CMOXRequestGetEnhancedLabelList::kType), before);
            QVERIFY(!dialog->GetLabelsChanged());
            QString seen;
            Driver create({tmoxqtest::On<CMOXCreateLabelDlg>([&](CMOXCreateLabelDlg& c) {
                seen = QStringList{c.m_editMainline->text(), QString::fromUtf8(c.GetBranchName().GetSafeStringPtr()),
                                   c.m_buttonBrowseBranches->isEnabled() ? "free" : "fixed",
                                   c.m_radioScopeMainline->isEnabled() ? "either scope" : "branch only"}
                           .join('|');
                c.m_editName->setText("Fresh");
                c.m_buttonOK->click();
            })});
            const QStringList shown = create.Run([&] { dialog->m_buttonAdd->click(); });
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
            QCOMPARE(seen, QString(selectMode ? "Main|Main|fixed|either scope" : "Main|Main|free|either scope"));
            QVERIFY(dialog->GetLabelsChanged());
            QCOMPARE(Rows(*dialog), (QStringList{"Fresh", "Seeded"}));
            QCOMPARE(dialog->GetNumberSelected(), 1);
            QCOMPARE(dialog->m_treewidgetLabels->GetFirstSelectedItem()->text(0), QString("Fresh"));
        }
    }

    // Show hidden and Only mine refill from the list without a request; the
    // search text filters what is shown.
    void displayFilters() {
        Session s(Seed());
        QVERIFY(s.ok);
        MakeLabel(s, "Mine", false);
        MakeLabel(s, "Hid", true);
        std::unique_ptr<CMOXLabelsDlg> dialog = Open(s, true);
        const size_t before = s.record.Count(CMOXRequestGetEnhancedLabelList::kType);
        // The seeded label has no owner; ann made the other two.
        const struct Row {
            bool hidden;
            bool mine;
            QStringList rows;
        } rows[] = {
            {false, false, {"Mine", "Seeded"}},
            {true, false, {"Hid", "Mine", "Seeded"}},
            {true, true, {"Hid", "Mine"}},
            {false, true, {"Mine"}},
        };
        for (const Row& row : rows) {
            if (dialog->m_checkShowHidden->isChecked() != row.hidden) dialog->m_checkShowHidden->click();
            if (dialog->m_checkShowOnlyMine->isChecked() != row.mine) dialog->m_checkShowOnlyMine->click();
            QCOMPARE(Rows(*dialog), row.rows);
        }
        QCOMPARE(s.record.Count(CMOXRequestGetEnhancedLabelList::kType), before);
        dialog->m_checkShowOnlyMine->click();
        dialog->slotSearchTextEntered("\"MINE\"");
        QStringList visible;
        for (int i = 0; i < dialog->m_treewidgetLabels->topLevelItemCount(); ++i)
            if (!dialog->m_treewidgetLabels->topLevelItem(i)->isHidden())
                visible << dialog->m_treewidgetLabels->topLevelItem(i)->text(0);
        QCOMPARE(visible, QStringList{"Mine"});
    }

    // Manage mode: the question once; No deletes nothing and reloads, Yes
    // deletes every selected label.
    void deleteLabels() {
        const struct Row {
            const char* answer;
            QStringList held;
        } rows[] = {{"&No", {"A1", "A2", "Keep", "Seeded"}}, {"&Yes", {"Keep", "Seeded"}}};
        for (const Row& row : rows) {
            Session s(Seed());
            QVERIFY(s.ok);
            for (const char* name : {"A1", "A2", "Keep"}) MakeLabel(s, name, false);
            std::unique_ptr<CMOXLabelsDlg> dialog = Open(s, false);
            QCOMPARE(dialog->windowTitle(), QString("Labels"));
            QVERIFY(dialog->m_frameSelectCancel->isHidden());
            SelectRows(*dialog, {"A1", "A2"});
            QVERIFY(dialog->m_buttonDelete->isEnabled());
            Driver driver({Answer(row.answer)});
            const QStringList shown = driver.Run([&] { dialog->m_buttonDelete->click(); });
            QCOMPARE(shown, QStringList{kDeleteQuestion});
            QCOMPARE(HeldLabels(s), row.held);
            QCOMPARE(Rows(*dialog), row.held);
            QVERIFY(dialog->GetLabelsChanged());
        }
    }

    // Delete and Toggle Hidden send their requests in the order the rows
    // were selected, not the list's.
    void requestsFollowTheSelectionOrder() {
        Session s(Seed());
        QVERIFY(s.ok);
        const uint32_t a1 = MakeLabel(s, "A1", false), a2 = MakeLabel(s, "A2", false);
        const uint32_t b1 = MakeLabel(s, "B1", false), b2 = MakeLabel(s, "B2", false);
        std::unique_ptr<CMOXLabelsDlg> dialog = Open(s, false);
        // Selects the rows one by one in the order given.
        auto select = [&](const QStringList& names) {
            dialog->m_treewidgetLabels->clearSelection();
            for (const QString& name : names)
                for (int i = 0; i < dialog->m_treewidgetLabels->topLevelItemCount(); ++i)
                    if (dialog->m_treewidgetLabels->topLevelItem(i)->text(CMOXLabelsDlg::kColumnName) == name)
                        dialog->m_treewidgetLabels->topLevelItem(i)->setSelected(true);
        };
        // The label ids of the requests of that type sent from the skip-th on.
        auto ids = [&](uint16_t type, size_t skip) {
            std::vector<uint32_t> sent;
            const std::vector<std::string> all = s.record.All(type);
            for (size_t k = skip; k < all.size(); ++k) {
                if (type == CMOXRequestDeleteLabel::kType) {
                    CMOXRequestDeleteLabel r;
                    if (tmoxtest::RequestRecord::ReadHex(all[k], r)) sent.push_back(r.m_labelId);
                } else {
                    CMOXRequestUpdateLabel r;
                    if (tmoxtest::RequestRecord::ReadHex(all[k], r)) sent.push_back(r.m_labelId);
                }
            }
            return sent;
        };
        select({"A2", "A1"});
        const size_t deletes = s.record.Count(CMOXRequestDeleteLabel::kType);
        Driver yes({Answer("&Yes")});
        yes.Run([&] { dialog->m_buttonDelete->click(); });
        QVERIFY(ids(CMOXRequestDeleteLabel::kType, deletes) == (std::vector<uint32_t>{a2, a1}));
        select({"B2", "B1"});
        const size_t updates = s.record.Count(CMOXRequestUpdateLabel::kType);
        Driver none({});
        none.Run([&] { dialog->m_buttonToggleHidden->click(); });
        QVERIFY(ids(CMOXRequestUpdateLabel::kType, updates) == (std::vector<uint32_t>{b2, b1}));
    }

    // A failed delete is reported with the server's text and the other
    // selected labels are still deleted.
    void deleteFailureGoesOn() {
        Session s(Seed());
        QVERIFY(s.ok);
        const uint32_t gone = MakeLabel(s, "A1", false);
        MakeLabel(s, "A2", false);
        std::unique_ptr<CMOXLabelsDlg> dialog = Open(s, false);
        SelectRows(*dialog, {"A1", "A2"});
        QCOMPARE(s.doc.Comms()->DeleteLabel(gone, "Main"), uint8_t(0));
        Driver driver({Answer("&Yes")});
        const QStringList shown = driver.Run([&] { dialog->m_buttonDelete->click(); });
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown[1].startsWith("Error deleting label: ") && shown[1].contains("not found"),
                 qPrintable(shown[1]));
        QCOMPARE(HeldLabels(s), QStringList{"Seeded"});
    }

    // Duplicate: the create dialog offers only mainline scope for a
    // mainline-wide source; the copy holds every file version of the source,
    // also when they come in several pages, in one labelling request, and is
    // selected after the reload.
    void duplicate() {
        for (int more : {0, 60}) {
            Session s(SeedFiles(more));
            QVERIFY(s.ok);
            const QStringList source = LabelledFiles(s, LabelID(s, "Seeded"));
            QCOMPARE(source.size(), more + 1);
            std::unique_ptr<CMOXLabelsDlg> dialog = Open(s, false);
            SelectRows(*dialog, {"Seeded"});
            QVERIFY(dialog->m_buttonDuplicate->isEnabled());
            const size_t labelled = s.record.Count(CMOXRequestLabelFileOrDirectory::kType);
            bool mainlineOnly = false;
            Driver driver({tmoxqtest::On<CMOXCreateLabelDlg>([&](CMOXCreateLabelDlg& create) {
                mainlineOnly = create.GetMainlineScope() && !create.m_radioScopeBranch->isEnabled();
                create.m_editName->setText("Copy");
                create.m_buttonOK->click();
            })});
            const QStringList shown = driver.Run([&] { dialog->m_buttonDuplicate->click(); });
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
            QVERIFY(mainlineOnly);
            const uint32_t copy = LabelID(s, "Copy");
            QVERIFY(copy != kMOXNoLabelID);
            QCOMPARE(LabelledFiles(s, copy), source);
            QCOMPARE(s.record.Count(CMOXRequestLabelFileOrDirectory::kType), labelled + 1);
            QCOMPARE(dialog->m_treewidgetLabels->GetFirstSelectedItem()->text(0), QString("Copy"));
            QVERIFY(dialog->GetLabelsChanged());
        }
    }

    // Duplicating a label without files makes the copy and sends no
    // labelling request: the server refuses an empty one, and that would
    // report a duplicate that was done as failed.
    void duplicateOfAnEmptyLabel() {
        Session s(Seed());
        QVERIFY(s.ok);
        MakeLabel(s, "Empty", false);
        std::unique_ptr<CMOXLabelsDlg> dialog = Open(s, false);
        SelectRows(*dialog, {"Empty"});
        const size_t labelled = s.record.Count(CMOXRequestLabelFileOrDirectory::kType);
        Driver driver({tmoxqtest::On<CMOXCreateLabelDlg>([&](CMOXCreateLabelDlg& create) {
            create.m_editName->setText("Copy");
            create.m_buttonOK->click();
        })});
        const QStringList shown = driver.Run([&] { dialog->m_buttonDuplicate->click(); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QVERIFY(LabelID(s, "Copy") != kMOXNoLabelID);
        QCOMPARE(s.record.Count(CMOXRequestLabelFileOrDirectory::kType), labelled);
    }

    // Duplicate with no single selection is refused; a cancelled create
    // dialog makes nothing and does not reload.
    void duplicateRefusedOrCancelled() {
        Session s(Seed());
        QVERIFY(s.ok);
        MakeLabel(s, "Beta", false);
        std::unique_ptr<CMOXLabelsDlg> dialog = Open(s, false);
        SelectRows(*dialog, {"Beta", "Seeded"});
        Driver refused({});
        QCOMPARE(refused.Run([&] { dialog->slotDuplicateLabel(); }), QStringList{"You must select one label."});
        SelectRows(*dialog, {"Beta"});
        Driver cancel({tmoxqtest::On<CMOXCreateLabelDlg>([](CMOXCreateLabelDlg& create) { create.reject(); })});
        cancel.Run([&] { dialog->m_buttonDuplicate->click(); });
        QCOMPARE(HeldLabels(s), (QStringList{"Beta", "Seeded"}));
        QVERIFY(!dialog->GetLabelsChanged());
    }

    // The context menu's commands reach the dialog's handlers, and none is
    // left without one.
    void contextCommandsReachTheirHandlers() {
        Session s(Seed());
        QVERIFY(s.ok);
        MakeLabel(s, "Shown", false);
        MakeLabel(s, "Hid", true);
        std::unique_ptr<CMOXLabelsDlg> dialog = Open(s, false);
        CMOXActions& commands = *dialog->GetActions();
        QCOMPARE(tmoxqtest::CommandsWithoutHandler(commands), QStringList());
        dialog->m_checkShowHidden->click();
        SelectRows(*dialog, {"Shown", "Hid"});
        commands.actionLabelsDuplicate->setEnabled(true);
        QCOMPARE(Driver({}).Run([&] { commands.actionLabelsDuplicate->trigger(); }),
                 QStringList{"You must select one label."});
        QVERIFY(commands.actionLabelsToggleHidden->isEnabled());
        const QStringList shown = Driver({}).Run([&] { commands.actionLabelsToggleHidden->trigger(); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(HeldLabels(s), (QStringList{"Hid", "Seeded", "Shown:hidden"}));
    }

    // Toggle Hidden swaps each selected label's flag on the server.
    void toggleHidden() {
        Session s(Seed());
        QVERIFY(s.ok);
        MakeLabel(s, "Shown", false);
        MakeLabel(s, "Hid", true);
        std::unique_ptr<CMOXLabelsDlg> dialog = Open(s, false);
        dialog->m_checkShowHidden->click();
        SelectRows(*dialog, {"Shown", "Hid"});
        Driver driver({});
        const QStringList shown = driver.Run([&] { dialog->m_buttonToggleHidden->click(); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(HeldLabels(s), (QStringList{"Hid", "Seeded", "Shown:hidden"}));
        QVERIFY(dialog->GetLabelsChanged());
    }

    // Find-results mode: the file history's form offers only View and Close
    // with the combo fixed on "Find Results"; in manage mode "All Labels"
    // leaves it, reloads the list and enables Add again.
    void findResultsMode() {
        Session s(Seed());
        QVERIFY(s.ok);
        ServerLabels(s)->EmptyListAndDeleteContents();  // logged in before the rights are read
        CMOXLabelsDlg history(&s.doc, nullptr, true, "Main", "Main", true, true);
        QVERIFY(!history.m_comboFilter->isEnabled());
        QCOMPARE(history.m_comboFilter->currentText(), QString("Find Results"));
        QVERIFY(history.m_frameSelectCancel->isHidden());
        QVERIFY(!history.m_buttonClose->isHidden());
        QVERIFY(history.m_buttonAdd->isHidden());
        QCOMPARE(history.m_contextMenu->actions().size(), 1);
        QCOMPARE(ToQString(history.GetF1HelpAlias()), QString("ViewLabel"));

        CMOXLabelsDlg manage(&s.doc, nullptr, false, "Main", "Main", true, false);
        QCOMPARE(manage.m_comboFilter->count(), 3);
        QVERIFY(!manage.m_buttonAdd->isEnabled());
        manage.m_comboFilter->setCurrentIndex(0);
        QCOMPARE(manage.m_comboFilter->count(), 2);
        QVERIFY(manage.m_buttonAdd->isEnabled());
        QVERIFY(manage.GetLabelsChanged());
        QCOMPARE(Rows(manage), QStringList{"Seeded"});
        QVERIFY(!(manage.GetF1HelpAlias() == "ViewLabel"));
    }

    // The picker's saved layout: read only as version 0 with four segments
    // (the Show hidden state refilling the list), written at hide, and kept
    // apart from manage mode's.
    void savedLayout() {
        const char kColumns[] = "0,150;1,200;2,100;3,100;4,120;5,60;Sort0,0;|";
        const struct Row {
            QString text;
            bool restored;
        } rows[] = {
            {QString("0|900,400|") + kColumns + "1|0|", true},
            {QString("1|900,400|") + kColumns + "1|0|", false},
            {QString("0|900,400|") + kColumns + "1|", false},
            {QString("0|900,400|") + kColumns + "1|0|1|", false},
        };
        for (const Row& row : rows) {
            Session s(Seed());
            QVERIFY(s.ok);
            MakeLabel(s, "Hid", true);
            CMOXDialogConfigurationManager& layouts = s.doc.GetDialogConfigurationManager();
            QVERIFY(layouts.SetSavedConfiguration(kMOXDialogType_SelectLabel, CZQStringFromQString(row.text)));
            std::unique_ptr<CMOXLabelsDlg> dialog = Open(s, true);
            dialog->show();
            QCOMPARE(dialog->m_checkShowHidden->isChecked(), row.restored);
            QCOMPARE(Rows(*dialog).contains("Hid"), row.restored);
            QCOMPARE(dialog->height() == 400, row.restored);
            if (!row.restored) continue;
            dialog->m_checkShowHidden->click();
            dialog->m_checkShowOnlyMine->click();
            dialog->hide();
            const QString saved = ToQString(layouts.GetSavedConfiguration(kMOXDialogType_SelectLabel));
            QVERIFY2(saved.startsWith("0|") && saved.contains(",400|") && saved.endsWith("|0|1|") && saved.count('|') == 5,
                     qPrintable(saved));
            QVERIFY(layouts.GetSavedConfiguration(kMOXDialogType_Labels).IsEmpty());
        }
    }

    // A picture of the picker when TMOX_SCREENSHOT_DIR is set.
    void picture() {
        const QByteArray folder = qgetenv("TMOX_SCREENSHOT_DIR");
        if (folder.isEmpty()) QSKIP("TMOX_SCREENSHOT_DIR not set");
        for (bool selectMode : {true, false}) {
            Session s(Seed());
            QVERIFY(s.ok);
            MakeLabel(s, "Release 1.0", false);
            std::unique_ptr<CMOXLabelsDlg> dialog = Open(s, selectMode);
            if (!selectMode) dialog->ShowLegacyLabelWarning(true);
            SelectRows(*dialog, {"Seeded"});
            dialog->show();
            QVERIFY(dialog->grab().save(
                QDir(folder).filePath(selectMode ? "select-label.png" : "labels.png")));
        }
    }
};

TMOX_QTEST_CLASS(CMOXLabelsDlgTest)
#include "CMOXLabelsDlg_test.moc"
