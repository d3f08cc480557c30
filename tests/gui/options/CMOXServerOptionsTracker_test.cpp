// The server options dialog's tracker pages on their own: the label rows of
// the twelve renamable terms (other ids kept aside and written back), the
// enabling under the integration switch, Edit through the label dialog,
// Restore Default Values, and a stored active plug-in with no server list.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "gui/admin/users/CMOXEditZQFieldLabelDlg.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRTextEdit.h"
#include "gui/options/CMOXServerOptionsDlg.h"
#include "records/CMOXFieldDisplayNameList.h"
#include "records/CMOXOptions.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

using tmoxqtest::Driver;
using tmoxqtest::On;

// The defaults with "Issue" renamed "Defect", and one id no term has.
void FillLabels(CMOXOptions& o) {
    CMOXFieldDisplayNameList& list = o.GetDisplayNameListNonConst();
    list.EmptyListAndDeleteContents();
    list.AddDefaultNames();
    list.GetDisplayNameByID(26001)->SetDisplayName(CZQString("Defect"));
    list.AddDisplayName(new CMOXFieldDisplayName(99999, CZQString("Other")));
}

QStringList Column(const QTreeWidget* tree, int column) {
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) texts << tree->topLevelItem(i)->text(column);
    return texts;
}

QString Label(const CMOXOptions& o, uint32_t id) {
    const CMOXFieldDisplayName* entry = o.GetDisplayNameList().GetDisplayNameByID(id);
    return entry ? QString::fromUtf8(entry->GetDisplayName().GetSafeStringPtr()) : QString("(none)");
}

}  // namespace

class CMOXServerOptionsTrackerTest : public QObject {
    Q_OBJECT

private slots:
    void labelRowsInTermOrderOtherIdsKept() {
        CMOXOptions source;
        FillLabels(source);
        source.m_enableVUDurIntegration = true;
        CMOXServerOptionsDlg dialog(nullptr, nullptr);
        dialog.SetServerOptionsToDlg(source, 1);
        const QTreeWidget* tree = dialog.m_treewidgetVUDurFieldLabels;
        QCOMPARE(Column(tree, 0), QStringList({"Issue", "issue", "Issues", "issues", "Test Case", "test case",
                                               "Test Cases", "test cases", "Requirement", "requirement",
                                               "Requirements", "requirements"}));
        QCOMPARE(tree->topLevelItem(0)->text(1), QString("Defect"));
        QCOMPARE(tree->topLevelItem(1)->text(1), QString("issue"));

        // Restore: the terms get their built-in texts, the other id stays.
        dialog.m_buttonRestoreFieldLabels->click();
        QCOMPARE(tree->topLevelItem(0)->text(1), QString("Issue"));
        CMOXOptions out(true);
        dialog.GetServerOptionsFromDlg(out);
        QCOMPARE(Label(out, 26001), QString("Issue"));
        QCOMPARE(Label(out, 99999), QString("Other"));
        QCOMPARE(out.GetDisplayNameList().GetCount(), 13u);
    }

    // Edit needs the switch on and one selected row; the list, Restore and
    // Sync follow the switch (Sync has no dialog to open: always off).
    void enablingFollowsTheSwitchAndTheSelection_data() {
        QTest::addColumn<bool>("integration");
        QTest::addColumn<bool>("select");
        QTest::addColumn<bool>("edit");
        QTest::newRow("off, none") << false << false << false;
        QTest::newRow("off, one") << false << true << false;
        QTest::newRow("on, none") << true << false << false;
        QTest::newRow("on, one") << true << true << true;
    }
    void enablingFollowsTheSwitchAndTheSelection() {
        QFETCH(bool, integration);
        QFETCH(bool, select);
        QFETCH(bool, edit);
        CMOXOptions source;
        FillLabels(source);
        source.m_enableVUDurIntegration = integration;
        CMOXServerOptionsDlg dialog(nullptr, nullptr);
        dialog.SetServerOptionsToDlg(source, 1);
        if (select) dialog.m_treewidgetVUDurFieldLabels->topLevelItem(2)->setSelected(true);
        QCOMPARE(dialog.m_buttonEditFieldLabel->isEnabled(), edit);
        QCOMPARE(dialog.m_treewidgetVUDurFieldLabels->isEnabled(), integration);
        QCOMPARE(dialog.m_buttonRestoreFieldLabels->isEnabled(), integration);
        QCOMPARE(dialog.m_buttonSyncWZQPro->isEnabled(), integration);
        QVERIFY(dialog.m_checkEnableVUDurIntegration->isEnabled());
        // The switch flipped by the user moves the enabling with it.
        dialog.m_checkEnableVUDurIntegration->click();
        QCOMPARE(dialog.m_treewidgetVUDurFieldLabels->isEnabled(), !integration);
        QCOMPARE(dialog.m_buttonEditFieldLabel->isEnabled(), !integration && select);
        QCOMPARE(dialog.m_buttonSyncWZQPro->isEnabled(), !integration);
    }

    // Edit opens the label dialog on the selected term; its OK changes the
    // dialog's copy, Cancel nothing; the switch off still writes the labels.
    void editChangesTheLabel_data() {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("stored");
        QTest::newRow("OK") << true << "Bug";
        QTest::newRow("Cancel") << false << "Test Case";
    }
    void editChangesTheLabel() {
        QFETCH(bool, confirm);
        QFETCH(QString, stored);
        CMOXOptions source;
        FillLabels(source);
        source.m_enableVUDurIntegration = true;
        CMOXServerOptionsDlg dialog(nullptr, nullptr);
        dialog.SetServerOptionsToDlg(source, 1);
        dialog.m_treewidgetVUDurFieldLabels->topLevelItem(4)->setSelected(true);
        QString shownLabel;
        Driver driver({On<CMOXEditZQFieldLabelDlg>([&](CMOXEditZQFieldLabelDlg& d) {
            shownLabel = d.m_peditFieldLabel->text();
            d.m_peditFieldLabel->setText("Bug");
            if (confirm)
                d.m_buttonOK->click();
            else
                d.m_buttonCancel->click();
        })});
        driver.Run([&] { dialog.m_buttonEditFieldLabel->click(); });
        QVERIFY(driver.Done());
        QCOMPARE(shownLabel, QString("Test Case"));
        QCOMPARE(dialog.m_treewidgetVUDurFieldLabels->topLevelItem(4)->text(1), stored);
        dialog.m_checkEnableVUDurIntegration->click();
        CMOXOptions out(true);
        dialog.GetServerOptionsFromDlg(out);
        QVERIFY(!out.GetEnableVUDurIntegration());
        QCOMPARE(Label(out, 26036), stored);
        QCOMPARE(Label(out, 26001), QString("Defect"));
    }

    // The saved layout: version, size, then the four lists' columns; read
    // back, a list's column widths come back.
    void savedLayout() {
        QString saved;
        QSize size;
        {
            CMOXServerOptionsDlg dialog(nullptr, nullptr);
            CMOXDialogConfiguration_Parts layout(&dialog);
            // A size above the form's least size, which the dialog keeps.
            size = QSize(dialog.minimumWidth() + 40, dialog.minimumHeight() + 30);
            dialog.resize(size.width(), size.height());
            dialog.m_treewidgetVUDurFieldLabels->setColumnWidth(0, 177);
            dialog.m_treewidgetIntegrationPlugins->setColumnWidth(1, 133);
            saved = ToQString(layout.BuildCurrentConfiguration());
        }
        const QString sized = QString("0|%1,%2|").arg(size.width()).arg(size.height());
        QVERIFY2(saved.startsWith(sized) && saved.endsWith("|") && saved.count('|') == 6, qPrintable(saved));
        QVERIFY2(saved.contains("0,177") && saved.contains("1,133"), qPrintable(saved));
        CMOXServerOptionsDlg again(nullptr, nullptr);
        CMOXDialogConfiguration_Parts layout(&again);
        QVERIFY(layout.RestoreConfigurationFromRegistryString(CZQStringFromQString(saved)));
        QCOMPARE(again.m_treewidgetVUDurFieldLabels->columnWidth(0), 177);
        QCOMPARE(again.m_treewidgetIntegrationPlugins->columnWidth(1), 133);
    }

    // Without a server list the plug-in view stays empty, no placeholder is
    // made, and the stored id goes back as it was.
    void activeIdWithoutServerListIsKept() {
        CMOXOptions source;
        source.m_activeExternalIssuePluginUUID = "kept-uuid";
        CMOXServerOptionsDlg dialog(nullptr, nullptr);
        dialog.SetServerOptionsToDlg(source, 1);
        QCOMPARE(dialog.m_treewidgetIntegrationPlugins->topLevelItemCount(), 0);
        QVERIFY(!dialog.m_buttonActivateDeactivatePlugin->isEnabled());
        QVERIFY(!dialog.m_editIntegrationDetails->isEnabled());
        CMOXOptions out(true);
        dialog.GetServerOptionsFromDlg(out);
        QCOMPARE(QString::fromUtf8(out.GetActiveExternalIssuePluginUUID().GetSafeStringPtr()),
                 QString("kept-uuid"));
    }
};

TMOX_QTEST_CLASS(CMOXServerOptionsTrackerTest)
#include "CMOXServerOptionsTracker_test.moc"
