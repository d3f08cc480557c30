// The report type chooser (rows by the security group right and the
// server's report plug-ins, codes kept through sorting, descriptions and
// pictures, help topics) and the output type dialog of external reports.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include "support/qt/ReportsTest.h"
#include "foundation/records/CZQDropdownData.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/reports/CMOXSelectExternalReportsDlg.h"
#include "gui/reports/CMOXSelectReportTypeDlg.h"
#include "records/CVRReportPluginInfo.h"
#include "support/qt/QtTestMain.h"

namespace {

using reportstest::Session;

// Texts come back in display order, so comparing the result also checks how the list is sorted.
QStringList Rows(const QListWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
    return rows;
}

// The new object is not kept here; both callers pass it straight on to InsertPluginInfo.
CVRReportPluginInfo* Plugin(const char* guid, const char* name, const char* description) {
    auto* info = new CVRReportPluginInfo();
    info->m_guid = guid;
    info->m_name = name;
    info->m_description = description;
    return info;
}

// The GUID expected for the Dev Charts row. It has to match what the development server reports
// for its plug-in.
constexpr char kDevGuid[] = "{5E1A7C2B-7D10-4C4E-9F00-0000DE5E0001}";

}  // namespace

class CMOXSelectReportTypeDlgTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the other slots, so the resources are loaded before a dialog
    // is built.
    void initTestCase() { MOXLoadAllResources(); }

    // The rows by the user's rights and the built-in-only flag.
    void rowsByRightsAndPlugins() {
        const QStringList builtIn = {"Audit Trail", "Code Review Coverage", "History", "List",
                                     "Security Group", "Trend", "Workflow Progress"};
        // Neighbouring rows differ in one input: the first two in the built-in-only flag, the last
        // two in the user. A failure therefore points at either the plug-in handling or the right
        // check.
        const struct {
            const char* name;
            const char* user;
            bool builtInOnly;
            QStringList rows;
            const char* help;
        } rows[] = {
            {"every right, with plug-ins", "demo", false,
             {"Audit Trail", "Code Review Coverage", "Dev Charts", "History", "List", "Security Group", "Trend",
              "Workflow Progress"},
             "AddReport"},
            {"built-in only", "demo", true, builtIn, "QuickReport"},
            {"without the security group right", "eve", true,
             {"Audit Trail", "Code Review Coverage", "History", "List", "Trend", "Workflow Progress"}, "QuickReport"},
        };
        for (const auto& row : rows) {
            // The user is fixed when the session starts, so each row needs its own. The line
            // defining eve's group is passed in every row, though only the last one logs in as
            // eve.
            Session session({"--user", "eve:eve", "--line", "group Writers eve 73"}, row.user);
            QVERIFY2(session.ok(), session.error().c_str());
            CMOXSelectReportTypeDlg dialog(&session.window(), &session.window(), row.builtInOnly);
            QCOMPARE(Rows(dialog.m_ReportTypeList), row.rows);
            // The help topic follows the flag and not the user: AddReport with plug-ins,
            // QuickReport for built-in types only.
            QCOMPARE(ToQString(dialog.GetF1HelpAlias()), QString(row.help));
            // The first row is current and described.
            QCOMPARE(dialog.GetSelectedItemData(), uint32_t(kReportTypeAuditTrail));
            QVERIFY2(dialog.m_ItemDescription->toPlainText().startsWith("Audit Trail reports display"), row.name);
            QVERIFY(!dialog.m_ItemImage->pixmap(Qt::ReturnByValue).isNull());
            // A built-in type has no GUID, and the call must then leave its argument alone. The
            // sentinel text tells "not touched" apart from "cleared".
            CZQString guid("unchanged");
            dialog.GetSelectedItemGUID(guid);
            QCOMPARE(ToQString(guid), QString("unchanged"));
            if (row.builtInOnly) continue;
            // The plug-in row carries code 9 and the server's GUID.
            dialog.m_ReportTypeList->setCurrentRow(2);
            // Sorting by name puts Dev Charts at index 2, after Audit Trail and Code Review
            // Coverage. Its code is still 9, so the code travels with the row and is not worked
            // out from its position.
            QCOMPARE(dialog.GetSelectedItemData(), uint32_t(9));
            dialog.GetSelectedItemGUID(guid);
            QCOMPARE(ToQString(guid), QString(kDevGuid));
            QCOMPARE(dialog.m_ItemDescription->toPlainText(), QString("Charts drawn by the development server."));
        }
    }

    // Without a document nothing is listed and nothing is chosen.
    void withoutADocument() {
        CMOXSelectReportTypeDlg dialog(nullptr, nullptr, false);
        QCOMPARE(dialog.m_ReportTypeList->count(), 0);
        // No selection has to differ from 0, because 0 is the code of the History type.
        QCOMPARE(dialog.GetSelectedItemData(), 0xFFFFFFFFu);
        QVERIFY(dialog.m_ItemDescription->toPlainText().isEmpty());
    }

    // Two plug-ins, the second sorting first: the codes follow the server's
    // order (9, 10), the GUIDs and descriptions their codes; the security
    // group type needs its right, which a window without a document lacks.
    void dropdownAndDescriptions() {
        CVRReportPluginInfoList plugins;
        plugins.InsertPluginInfo(Plugin("{B}", "Zeta", "second sorts last"));
        plugins.InsertPluginInfo(Plugin("{A}", "Alpha", "sorts first"));
        // There is no document to ask for plug-ins, so the two methods tested here take the
        // plug-in list as an argument.
        CMOXSelectReportTypeDlg dialog(nullptr, nullptr, false);
        CZQDropdownData dropdown;
        CZQStringList guids;
        dialog.GetReportTypeDropdown(dropdown, guids, plugins);
        QStringList entries;
        // Entries count from 1, so the loop includes GetCount() itself.
        for (uint32_t i = 1; i <= dropdown.GetCount(); ++i) {
            uint32_t data = 0;
            CZQString text;
            dropdown.GetEntryAt(i, &data, text);
            entries << QString("%1 %2").arg(data).arg(ToQString(text));
        }
        // The built-in types come in name order, not code order. The plug-ins follow in list order
        // and are not merged by name, so Alpha stays behind Zeta here, unlike in the list widget.
        QCOMPARE(entries, (QStringList{"8 Audit Trail", "6 Code Review Coverage", "0 History", "2 List", "1 Trend",
                                       "3 Workflow Progress", "9 Zeta", "10 Alpha"}));
        QCOMPARE(guids.GetCount(), 2u);
        // GUIDs are held for plug-ins only and count from 1: code 9 is at position 1, code 10 at
        // position 2.
        QCOMPARE(ToQString(*guids.GetStringAt(2)), QString("{A}"));
        CZQStringList descriptions;
        dialog.GetReportDescriptionsList(plugins, descriptions);
        // Descriptions are found at code plus one: code 4 (external reports) at 5, code 10 (Alpha)
        // at 11. Nine built-in texts and two plug-ins make 11. No place is left out for the
        // missing security group right, as that would shift the later ones.
        QCOMPARE(descriptions.GetCount(), 11u);
        QCOMPARE(ToQString(*descriptions.GetStringAt(5)), QString("External Report"));
        QCOMPARE(ToQString(*descriptions.GetStringAt(11)), QString("sorts first"));
        CMOXSelectReportTypeDlg builtIn(nullptr, nullptr, true);
        CZQStringList only;
        builtIn.GetReportDescriptionsList(plugins, only);
        // The flag drops the plug-in texts even though the same two plug-ins are passed in, which
        // leaves the nine built-in ones.
        QCOMPARE(only.GetCount(), 9u);
    }

    // Double-clicking a row accepts with its code.
    void activatingARowAccepts() {
        Session session;
        QVERIFY2(session.ok(), session.error().c_str());
        CMOXSelectReportTypeDlg dialog(&session.window(), &session.window(), true);
        dialog.show();
        // value(0) gives a null pointer when nothing matches, so the check below fails cleanly
        // before the row is used.
        QListWidgetItem* trend = dialog.m_ReportTypeList->findItems("Trend", Qt::MatchExactly).value(0);
        QVERIFY(trend);
        dialog.m_ReportTypeList->setCurrentItem(trend);
        // The signal is emitted directly, so the test does not depend on which mouse gesture the
        // platform treats as activation.
        emit dialog.m_ReportTypeList->itemActivated(trend);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.GetSelectedItemData(), uint32_t(kReportTypeTrend));
    }

    // The output types by name whatever their order, the preselected code
    // selected; OK without a selection gives 0, Cancel keeps the preset.
    void outputTypeDialog() {
        CZQDropdownData types;
        // Added in neither name nor code order, so the sorted result can't come from the order of
        // insertion.
        types.AddEntry(3, CZQString("Word"));
        types.AddEntry(1, CZQString("PDF"));
        types.AddEntry(2, CZQString("Excel"));
        const struct {
            const char* name;
            uint32_t preselected;
            bool ok;
            uint32_t expected;
        } rows[] = {
            {"preselected, OK", 1, true, 1},
            {"preselected, cancelled", 2, false, 2},
            {"unknown preset, OK", 7, true, 0},
            {"unknown preset, cancelled", 7, false, 7},
        };
        // The dialog is not executed: click() runs the connected slots at once, and the chosen
        // type can be read straight after it.
        for (const auto& row : rows) {
            CMOXSelectExternalReportOutputTypeDlg dialog(nullptr, nullptr, types, row.preselected);
            QStringList names;
            for (int i = 0; i < dialog.m_OutputTypeList->topLevelItemCount(); ++i)
                names << dialog.m_OutputTypeList->topLevelItem(i)->text(0);
            QCOMPARE(names, (QStringList{"Excel", "PDF", "Word"}));
            // Codes 1 to 3 exist and select one row; the preset 7 matches none and must not fall
            // back to another row.
            QCOMPARE(dialog.m_OutputTypeList->selectedItems().size(), row.preselected <= 3 ? 1 : 0);
            if (row.ok)
                dialog.m_buttonOk->click();
            else
                dialog.m_buttonCancel->click();
            QCOMPARE(dialog.GetSelectedOutputType(), row.expected);
        }
        // A double click takes the row at once.
        CMOXSelectExternalReportOutputTypeDlg dialog(nullptr, nullptr, types, 0);
        // Index 2 is Word after sorting, which carries code 3 although it was added first.
        QTreeWidgetItem* word = dialog.m_OutputTypeList->topLevelItem(2);
        word->setSelected(true);
        emit dialog.m_OutputTypeList->itemDoubleClicked(word, 0);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.GetSelectedOutputType(), 3u);
    }
};

// The class is defined in a source file, so moc's output has to be included after it for the
// Q_OBJECT parts to be built.
TMOX_QTEST_CLASS(CMOXSelectReportTypeDlgTest)
#include "CMOXSelectReportTypeDlg_test.moc"
