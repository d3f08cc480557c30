// The check-out form: its option states from the user's dialog defaults and
// the mainline's options (changelists required or refused, one user per
// file), the changelist remembered when it hides, and its saved layout.
#include "gui/operations/CVRCheckoutFilesDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QtTest>

#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXDialogDefaults.h"
#include "records/CMOXMainlineOptions.h"
#include "support/qt/QtTestMain.h"

namespace {

void CacheMainline(CMOXClientDoc& doc, int16_t changelistUse, bool multiUser) {
    auto* list = new CMOXMainlineOptionsList();
    auto* main = new CMOXMainlineOptions();
    main->SetMainlineName(CZQString("Main"));
    main->m_changelistUseOption = changelistUse;
    main->m_allowMultiUserCheckout = multiUser;
    list->AddOptionsToList(main);
    doc.ClientCache()->GetClientCache().SetMainlineOptions(list, CVRDateTime());
}

}  // namespace

class CVRCheckoutFilesDlgTest : public QObject {
    Q_OBJECT

private slots:
    void optionStates() {
        struct Row {
            const char* name;
            bool useDefault;  // ChangelistDefault_Use
            int16_t mainlineUse;
            bool multiUser;
            bool exclusiveDefault;
            int32_t replace, timestamp;
            bool changelistChecked, changelistEnabled, exclusive, exclusiveEnabled;
            const char* overwrite;
            const char* time;
        };
        const Row rows[] = {
            {"plain", false, 0, true, false, 1, 2, false, true, false, true, "Replace", "Check In"},
            {"changelists required", false, 1, true, true, 0, 1, true, true, true, true, "Prompt",
             "Modified"},
            {"changelists refused", false, 2, true, false, 2, 0, false, false, false, true, "Skip",
             "Current"},
            {"the user's default wins over a refusal", true, 2, true, false, 5, 5, true, true, false, true,
             "Prompt", "Current"},
            {"one user per file", false, 0, false, false, 0, 0, false, true, true, false, "Prompt",
             "Current"},
        };
        for (const Row& row : rows) {
            CMOXClientDoc doc;
            CacheMainline(doc, row.mainlineUse, row.multiUser);
            CMOXDialogDefaults defaults = doc.GetUserOptions().GetDialogDefaults();
            defaults.SetValue(CMOXDialogDefaults::kChangelistUse, row.useDefault);
            defaults.SetValue(CMOXDialogDefaults::kChangelistViewPending, 1);
            defaults.SetValue(CMOXDialogDefaults::kChangelistRememberLast, 1);
            defaults.SetValue(CMOXDialogDefaults::kCheckOutExclusive, row.exclusiveDefault);
            defaults.SetValue(CMOXDialogDefaults::kCheckOutRecursive, 1);
            defaults.SetValue(CMOXDialogDefaults::kCheckOutReplaceWritable, row.replace);
            defaults.SetValue(CMOXDialogDefaults::kCheckOutFileTimestamp, row.timestamp);
            doc.GetUserOptions().SetDialogDefaults(defaults);
            CVRCheckoutFilesDlg form(nullptr, &doc);
            form.InitializeCtrls("Main");
            QCOMPARE(form.windowTitle(), QString("Check Out Files"));
            QVERIFY2(form.m_checkCheckInChangelist->isChecked() == row.changelistChecked, row.name);
            QVERIFY2(form.m_checkShowPendingChangelistsAfter->isChecked() == row.changelistChecked, row.name);
            QVERIFY2(form.m_frameChangelist->GetContentsBox()->isEnabled() == row.changelistEnabled,
                     row.name);
            QVERIFY2(form.m_checkExclusiveCheckout->isChecked() == row.exclusive, row.name);
            QVERIFY2(form.m_checkExclusiveCheckout->isEnabled() == row.exclusiveEnabled, row.name);
            QVERIFY2(form.WasDoneRecursively(), row.name);
            QVERIFY2(form.RemembersLastChangelist(), row.name);
            QCOMPARE(form.m_comboWritableFiles->currentText(), QString(row.overwrite));
            QCOMPARE(form.m_comboFileTimestamp->currentText(), QString(row.time));
            QCOMPARE(form.m_comboChangelistName->count(), 1);
            QCOMPARE(form.m_comboChangelistName->itemText(0), QString("<New changelist>"));
            QCOMPARE(form.m_comboChangelistName->itemData(0).toUInt(), 0xFFFFFFFFu);
        }
    }

    // Hidden after its first show, the form leaves the chosen changelist,
    // or the current row's, as the document's remembered one.
    void remembersTheChangelistOnHide() {
        CMOXClientDoc doc;
        CacheMainline(doc, 0, true);
        for (uint32_t chosen : {0xFFFFFFFFu, 42u}) {
            doc.GetSettings().rememberLastChangelistID = 7;
            CVRCheckoutFilesDlg form(nullptr, &doc);
            form.InitializeCtrls("Main");
            form.m_comboChangelistName->addItem("Pending", QVariant(uint(31)));
            form.m_comboChangelistName->setCurrentIndex(1);
            form.m_changelist->m_chosenId = chosen;
            form.show();
            form.hide();
            QCOMPARE(doc.GetSettings().rememberLastChangelistID, chosen == 42u ? 42u : 31u);
        }
    }

    void savedLayout() {
        CVRCheckoutFilesDlg form(nullptr, nullptr);
        form.InitializeCtrls("Main");
        form.m_frameChangelist->SetExpanded(false);
        form.m_frameAdvanced->SetExpanded(false);
        CMOXDialogConfiguration_CheckOut layout(&form);
        QVERIFY(layout.RestoreConfigurationFromRegistryString(CZQString("1|600,420|1|1|")));
        QVERIFY(form.m_frameChangelist->GetContentsBox()->isHidden());
        QVERIFY(layout.RestoreConfigurationFromRegistryString(CZQString("0|600,420|1|0|")));
        QVERIFY(!form.m_frameChangelist->GetContentsBox()->isHidden());
        QVERIFY(form.m_frameAdvanced->GetContentsBox()->isHidden());
        QCOMPARE(form.width(), 600);
        QVERIFY(QString(layout.BuildCurrentConfiguration().GetSafeStringPtr()).endsWith("|1|0|"));
    }
};

TMOX_QTEST_CLASS(CVRCheckoutFilesDlgTest)
#include "CVRCheckoutFilesDlg_test.moc"
