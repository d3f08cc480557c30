// The filter edit dialog's restrictions through their rule dialogs, from
// the Filters command: every row of the editor can be edited, and a filter
// of a date restriction (before a day) and a file type restriction (two
// types ticked in the multi-list dialog) made there lists the right files of
// the devserver when it is chosen in the source view.
#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

#include "gui/admin/customfields/CMOXCustomFieldDateTimeMatchDlg.h"
#include "gui/admin/customfields/CMOXCustomFieldMultiListMatchDlg.h"
#include "gui/models/CMOXSourceFileListView.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/filters/CMOXFilterEditDlg.h"
#include "gui/filters/CMOXFiltersDlg.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/widgets/CMOXRuleListWidget.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

using tmoxqtest::Driver;
using tmoxqtest::On;

// Reads column 1 of the rows directly under the view's root index; nested rows are not visited.
// The names are sorted so that a comparison does not depend on the view's own order, and a view
// without a model gives an empty list.
QStringList Files(CMOXSourceView& view) {
    QTreeView* details = view.m_pFileListView->GetDetailsView();
    const QAbstractItemModel* model = details->model();
    const QModelIndex root = details->rootIndex();
    QStringList names;
    for (int row = 0; model && row < model->rowCount(root); ++row)
        names << model->index(row, 1, root).data().toString();
    names.sort();
    return names;
}

// Matches by prefix because a row's text grows once its rule is made: "file type" becomes "file
// type [is in list] [Text,Binary]". The first match wins. With no match the result is null, and
// the callers below use it unchecked, so the start must be the text of an existing row.
QListWidgetItem* RowStarting(QListWidget& list, const QString& start) {
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->text().startsWith(start)) return list.item(i);
    return nullptr;
}

}  // namespace

class CMOXDocWindowFilterRuleDialogsTest : public QObject {
    Q_OBJECT

private slots:
    // Works in three stages: wait for the unfiltered list, build the filter through the chain of
    // dialogs, then choose it and wait for the shorter list. The dialog steps only collect values;
    // most checks come after the run, since a failing QVERIFY inside a lambda would return from
    // that lambda alone.
    void dateAndFileTypeFilterListsTheRightFiles() {
        // old.c checked in 2001, new.c and new.bin in 2023.
        tmoxtest::DevServer server;
        // The number after the version is the check-in time in epoch seconds: 1000000000 falls in
        // 2001 and 1700000000 in 2023, on either side of the 2010 limit set below.
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/old.c text 1 1000000000 a", "--line",
                                                   "file Demo/new.c text 1 1700000000 b", "--line",
                                                   "file Demo/old.bin binary 1 1000000000 c"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        // All three files must show first, otherwise a list still loading could pass for a
        // filtered one at the end.
        QTRY_COMPARE_WITH_TIMEOUT(Files(*view), (QStringList{"new.c", "old.bin", "old.c"}), 20000);
        QAction* filters = window.GetActions().actionFilters->m_pMenuAction;

        QStringList disabled, summary, typeRow;
        int dateDialogs = 0, typeDialogs = 0;
        Driver driver({On<CMOXFiltersDlg>([](CMOXFiltersDlg& d) { d.m_buttonAdd->click(); }),
                       On<CMOXFilterEditDlg>([&](CMOXFilterEditDlg& d) {
                           QListWidget& list = *d.m_listRestrictions;
                           // Gathers the visible rows a user could not edit; hidden rows do not
                           // count. The list is expected to stay empty.
                           for (int i = 0; i < list.count(); ++i)
                               if (!list.item(i)->isHidden() && !(list.item(i)->flags() & Qt::ItemIsEnabled))
                                   disabled << list.item(i)->text();
                           d.m_editName->setText("Old text");
                           // Each tick opens its rule dialog, which the matching later step
                           // answers while this step is still inside setCheckState. The ticks must
                           // therefore keep the order of those steps: date first, then file type.
                           RowStarting(list, "last check in date")->setCheckState(Qt::Checked);
                           RowStarting(list, "file type")->setCheckState(Qt::Checked);
                           // Read after the tick has returned, so the row already carries its
                           // rule, and before OK closes the editor.
                           typeRow << RowStarting(list, "file type")->text();
                           summary << d.m_editSummary->toPlainText();
                           d.m_buttonOk->click();
                       }),
                       On<CMOXCustomFieldDateTimeMatchDlg>([&](CMOXCustomFieldDateTimeMatchDlg& d) {
                           ++dateDialogs;
                           d.m_radioDates->setChecked(true);
                           d.m_comboComparator->setCurrentIndex(CMOXCustomFieldDateTimeMatchDlg::kBefore);
                           // Midnight at the start of 2010, local time. The files' times are years
                           // away from it, so the time zone of the machine cannot change the
                           // outcome.
                           d.m_editFrom->setDateTime(QDateTime(QDate(2010, 1, 1), QTime(0, 0)));
                           d.m_buttonBox->button(QDialogButtonBox::Ok)->click();
                       }),
                       On<CMOXCustomFieldMultiListMatchDlg>([&](CMOXCustomFieldMultiListMatchDlg& d) {
                           ++typeDialogs;
                           // The values are found by their text, so their position in the list
                           // does not matter.
                           for (int i = 0; i < d.m_listValues->count(); ++i)
                               if (d.m_listValues->item(i)->text() == "Text" ||
                                   d.m_listValues->item(i)->text() == "Binary")
                                   d.m_listValues->item(i)->setCheckState(Qt::Checked);
                           d.m_buttonBox->button(QDialogButtonBox::Ok)->click();
                       }),
                       On<CMOXFiltersDlg>([](CMOXFiltersDlg& d) { d.m_buttonClose->click(); })});
        const QStringList shown = driver.Run([&] { filters->trigger(); });
        QVERIFY(driver.Done());
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QVERIFY2(disabled.isEmpty(), qPrintable(disabled.join("|")));
        // One tick asks for its rule exactly once.
        QCOMPARE(dateDialogs, 1);
        QCOMPARE(typeDialogs, 1);
        QCOMPARE(summary.size(), 1);
        // The row reads as the rule alone (types joined by ","), the
        // summary as the document names them (joined by ", ").
        QCOMPARE(typeRow.size(), 1);
        // Either order of the two types is accepted, here and in the summary.
        QVERIFY2(typeRow.first() == "file type [is in list] [Text,Binary]" ||
                     typeRow.first() == "file type [is in list] [Binary,Text]",
                 qPrintable(typeRow.first()));
        QVERIFY2(summary.first().contains("file type [is in list] [Text, Binary]") ||
                     summary.first().contains("file type [is in list] [Binary, Text]"),
                 qPrintable(summary.first()));

        QComboBox& combo = *view->m_comboFilters;
        QTRY_VERIFY_WITH_TIMEOUT(combo.findText("Old text") >= 0, 20000);
        const int at = combo.findText("Old text");
        combo.setCurrentIndex(at);
        // Setting the index from code does not emit activated, which Qt keeps for a choice by the
        // user, so it is emitted by hand.
        emit combo.activated(at);
        // new.c drops out by its date. old.bin stays only because the second ticked type counts as
        // well as the first.
        QTRY_COMPARE_WITH_TIMEOUT(Files(*view), (QStringList{"old.bin", "old.c"}), 20000);
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowFilterRuleDialogsTest)
#include "CMOXDocWindowFilterRuleDialogs_test.moc"
