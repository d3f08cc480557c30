// The get form: its option states without a document and from the user's
// dialog defaults, the pages and enabling per get-based-on kind (labels
// fetched through the devserver, the placeholder of an unlabelled file), and
// its saved layout.
#include "gui/operations/CVRGetFilesDlg.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "records/CMOXEnhancedLabel.h"
#include "gui/operations/CMOXLabelsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXDialogDefaults.h"
#include "support/DevServer.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ComboTexts.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

// A form whose mainline, branch and file path are already set when its controls are built,
// standing in for a caller that would normally supply them. The tests then read and drive the
// form's member controls directly, without showing it.
class GetForm : public CVRGetFilesDlg {
public:
    // The three names have to be assigned before InitializeCtrls, which builds the form from them.
    // The branch takes the mainline's name, so the form always stands on the mainline itself, and
    // an empty file path means no particular file was chosen. The virtual call made here resolves
    // to GetForm's own override, since the derived part does not go deeper.
    GetForm(CMOXClientDoc* doc, const char* filePath = "", const char* mainline = "Main")
        : CVRGetFilesDlg(nullptr, doc) {
        m_mainline = CZQString(mainline);
        m_branch = CZQString(mainline);
        m_filePath = CZQString(filePath);
        InitializeCtrls();
    }
    // Redeclared as public so that it can be called whatever access the base gives it; it adds no
    // behaviour of its own.
    void InitializeCtrls() override { CVRGetFilesDlg::InitializeCtrls(); }
};

using tmoxqtest::ComboTexts;

}  // namespace

// QtTest runs each private slot as a separate test. Every slot builds its own document and forms,
// but openers installed through MOXOpeners outlive a form, so a slot that installs one has to
// clear it again.
class CVRGetFilesDlgTest : public QObject {
    Q_OBJECT

private slots:
    // Each row stores a set of defaults in a fresh document, opens a form and compares every
    // option control with what was stored.
    void optionsFromTheDialogDefaults() {
        struct Row {
            const char* name;
            bool withDoc;
            int32_t recursive, writable, force, autoMerge, replace, timestamp;
            const char* overwriteShown;
            const char* timestampShown;
        };
        // The combo defaults are row numbers: replace 1 shows "Replace" and timestamp 1 shows
        // "Modified". The last row stores 3 and -1, which match no entry, and both combos fall
        // back to their first one, "Prompt" and "Current".
        const Row rows[] = {
            {"no document", false, 1, 1, 1, 1, 2, 2, "Prompt", "Current"},
            {"all on", true, 1, 1, 1, 1, 2, 2, "Skip", "Check In"},
            {"all off", true, 0, 0, 0, 0, 0, 0, "Prompt", "Current"},
            {"replace and modified", true, 0, 1, 0, 1, 1, 1, "Replace", "Modified"},
            {"values out of range", true, 1, 0, 1, 0, 3, -1, "Prompt", "Current"},
        };
        for (const Row& row : rows) {
            CMOXClientDoc doc;
            // The defaults are changed in a local object and handed back with SetDialogDefaults.
            // That has to happen before the form is made, because the form reads them while it
            // initializes its controls.
            CMOXDialogDefaults defaults = doc.GetUserOptions().GetDialogDefaults();
            defaults.SetValue(CMOXDialogDefaults::kGetRecursive, row.recursive);
            defaults.SetValue(CMOXDialogDefaults::kGetMakeWritable, row.writable);
            defaults.SetValue(CMOXDialogDefaults::kGetForceFetch, row.force);
            defaults.SetValue(CMOXDialogDefaults::kGetAutoMergeFirst, row.autoMerge);
            defaults.SetValue(CMOXDialogDefaults::kGetReplaceWritable, row.replace);
            defaults.SetValue(CMOXDialogDefaults::kGetFileTimestamp, row.timestamp);
            doc.GetUserOptions().SetDialogDefaults(defaults);
            // The "no document" row stores the same values as "all on" but passes null, so
            // unchecked boxes and first entries there show that the form took nothing from stored
            // defaults.
            GetForm form(row.withDoc ? &doc : nullptr);
            QCOMPARE(form.windowTitle(), QString("Get Files"));
            QCOMPARE(ComboTexts(form.m_comboGetByType),
                     (QStringList{"Latest version", "Timestamp", "Label", "Latest version in state"}));
            QCOMPARE(ComboTexts(form.m_comboWritableFiles), (QStringList{"Prompt", "Replace", "Skip"}));
            QCOMPARE(ComboTexts(form.m_comboFileTimestamp), (QStringList{"Current", "Modified", "Check In"}));
            // Without a document every box is expected to be off, whatever the row stores: false
            // && 1 gives false.
            const bool on = row.withDoc;
            QVERIFY2(form.m_checkRecursive->isChecked() == (on && row.recursive), row.name);
            // The getter has to agree with the recursive box as soon as the form is built, before
            // the user has done anything.
            QVERIFY2(form.WasDoneRecursively() == (on && row.recursive), row.name);
            QVERIFY2(form.m_checkMakeWritable->isChecked() == (on && row.writable), row.name);
            QVERIFY2(form.m_checkForce->isChecked() == (on && row.force), row.name);
            QVERIFY2(form.m_checkAutoMergeFirst->isChecked() == (on && row.autoMerge), row.name);
            QCOMPARE(form.m_comboWritableFiles->currentText(), QString(row.overwriteShown));
            QCOMPARE(form.m_comboFileTimestamp->currentText(), QString(row.timestampShown));
            // A new form starts on the page for the latest version, which needs no further input,
            // so OK is available at once, even without a document.
            QCOMPARE(form.m_stackGetByType->currentIndex(), 0);
            QVERIFY(form.m_buttonOK->isEnabled());
        }
    }

    // Pages per kind; a label choice fetches the labels, an unlabelled
    // file's placeholder disables OK until another kind is chosen, and
    // the historical-name box stays off until a label choice succeeds.
    void kindsThroughTheServer() {
        tmoxtest::DevServer server;
        // Main has one labelled file, while Other has a single file and no label. The two
        // mainlines therefore give the successful and the failing label fetch.
        QVERIFY2(server.Start({"--user", "ann:pw", "--line", "mainline Main MID-1", "--line",
                               "file Main/a.txt text 1 0 a\\n", "--line", "file Main/b.txt text 1 0 b\\n",
                               "--line", "label Release Main/a.txt 1", "--line", "mainline Other MID-2",
                               "--line", "file Other/c.txt text 1 0 c\\n"}),
                 server.error().c_str());
        CMOXClientDoc doc;
        QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
        // The pages are the expected current indexes of the get-by-type, include-removed and
        // historical-name stacks, in that order. The ok value covers both the OK button and the
        // include-removed box, which are enabled together in these rows.
        struct Row {
            const char* mainline;
            const char* file;
            int kind;
            int pages[3];
            bool ok;
            bool historic;
            QStringList labels;
        };
        // The order matters, because neighbouring rows with the same mainline and file share a
        // form. The last four go through kinds 2, 1, 3 and 0 on one form: its label combo keeps
        // the placeholder after the kind moves on, and the historical-name box stays off while OK
        // comes back. On Main that box is already enabled at kind 1, before any label was asked
        // for.
        const Row rows[] = {
            {"Main", "", 1, {1, 1, 1}, true, true, {}},
            {"Main", "", 2, {2, 1, 1}, true, true, {"Release"}},
            {"Other", "", 2, {2, 1, 1}, false, false, {"<This branch does not contain any labeled files>"}},
            {"Other", "Other/c.txt", 2, {2, 1, 1}, false, false, {"<This file has not been labeled>"}},
            {"Other", "Other/c.txt", 1, {1, 1, 1}, true, false, {"<This file has not been labeled>"}},
            {"Other", "Other/c.txt", 3, {3, 1, 0}, true, false, {"<This file has not been labeled>"}},
            {"Other", "Other/c.txt", 0, {0, 0, 0}, true, false, {"<This file has not been labeled>"}},
        };
        // Declared outside the loop so that a form, with the labels it has fetched, survives from
        // one row to the next.
        std::unique_ptr<GetForm> form;
        QString formKey;
        for (const Row& row : rows) {
            const QString key = QString(row.mainline) + "|" + row.file;
            // A new form is made only when the mainline or the file changes. "Other|" and
            // "Other|Other/c.txt" are different keys, so the branch and the file placeholder are
            // each tested on a fresh form.
            if (key != formKey) {
                form = std::make_unique<GetForm>(&doc, row.file, row.mainline);
                formKey = key;
            }
            // A combo box signals a change only when the index really changes. Every row picks a
            // kind other than the one its form is on, so each step runs the form's handler.
            form->m_comboGetByType->setCurrentIndex(row.kind);
            const QString name = key + " kind " + QString::number(row.kind);
            QVERIFY2(ComboTexts(form->m_comboLabel) == row.labels,
                     qPrintable(name + ": " + ComboTexts(form->m_comboLabel).join(",")));
            QVERIFY2(form->m_stackGetByType->currentIndex() == row.pages[0], qPrintable(name));
            QVERIFY2(form->m_stackIncludeRemoved->currentIndex() == row.pages[1], qPrintable(name));
            QVERIFY2(form->m_stackGetWithHistoricName->currentIndex() == row.pages[2], qPrintable(name));
            QVERIFY2(form->m_buttonOK->isEnabled() == row.ok, qPrintable(name));
            QVERIFY2(form->m_checkIncludeRemoved->isEnabled() == row.ok, qPrintable(name));
            QVERIFY2(form->m_checkGetWithHistoricName->isEnabled() == row.historic, qPrintable(name));
        }
        // The last form has gone back to the latest version. Its label controls are still
        // disabled, since the combo holds nothing but the placeholder.
        QVERIFY(!form->m_comboLabel->isEnabled() && !form->m_buttonSelectLabel->isEnabled());
    }

    // Select...: the labels dialog gets a copy of the labels; its choice
    // becomes the current row, a refused dialog changes nothing, and a
    // dialog that changed the labels has them fetched again.
    void selectLabel() {
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw", "--line", "mainline Main MID-1", "--line",
                               "file Main/a.txt text 1 0 a\\n", "--line", "label Alpha Main/a.txt 1", "--line",
                               "label Release Main/a.txt 1"}),
                 server.error().c_str());
        CMOXClientDoc doc;
        QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
        const struct {
            const char* name;
            bool accepted;
            bool changed;
            const char* chosen;
            QString current;
        } rows[] = {
            {"accepted", true, false, "Release", "Release"},
            {"refused", false, false, "Release", "Alpha"},
            {"changed and refused", false, true, "Release", "Alpha"},
        };
        for (const auto& row : rows) {
            GetForm form(&doc, "", "Main");
            // Choosing the label kind fetches the labels, and the first of them, "Alpha", becomes
            // current. The later comparison depends on this starting point.
            form.m_comboGetByType->setCurrentIndex(2);
            QVERIFY2(form.m_comboLabel->currentText() == "Alpha", row.name);
            uint32_t copied = 0;
            // This replaces the real labels dialog with a function that answers at once. It
            // captures locals of this loop pass by reference, so it has to be removed before they
            // go out of scope.
            MOXOpeners::Install<CMOXLabelSelectorWithoutAdd>([&](CMOXClientDoc*, QWidget*, const CZQString& mainline,
                                                       const CZQString&, CMOXEnhancedLabelList* copy) {
                // The opener receives a raw pointer and has to delete the list itself; the
                // unique_ptr does so when the function returns.
                std::unique_ptr<CMOXEnhancedLabelList> owned(copy);
                // A null list or a wrong mainline leaves the count at 0, so the single check for 2
                // below covers the list, the mainline and the number of labels.
                copied = copy && mainline == "Main" ? copy->GetCount() : 0;
                CMOXLabelChoice choice;
                choice.accepted = row.accepted;
                choice.changed = row.changed;
                choice.name = row.chosen;
                return choice;
            });
            form.slotSelectLabel();
            MOXOpeners::Install<CMOXLabelSelectorWithoutAdd>({});
            QVERIFY2(copied == 2, row.name);
            QVERIFY2(form.m_comboLabel->currentText() == row.current,
                     qPrintable(QString(row.name) + ": " + form.m_comboLabel->currentText()));
            // The combo still lists both labels, each once, so neither a choice nor a second fetch
            // adds, drops or repeats an entry.
            QVERIFY2(ComboTexts(form.m_comboLabel) == (QStringList{"Alpha", "Release"}), row.name);
        }
    }

    // Select... opens the labels dialog as a picker without Add, from the
    // form as the user has it.
    void theLabelPickerOffersNoAdd() {
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw", "--line", "mainline Main MID-1", "--line",
                               "file Main/a.txt text 1 0 a\\n", "--line", "label Alpha Main/a.txt 1"}),
                 server.error().c_str());
        CMOXClientDoc doc;
        QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
        // Here the real labels dialog answers the button, unlike in selectLabel. The registration
        // is global, so both selector openers are cleared once the click has returned.
        CMOXLabelsDlg::RegisterAsLabelSelector();
        GetForm form(&doc, "", "Main");
        form.m_comboGetByType->setCurrentIndex(2);
        QVERIFY(form.m_buttonSelectLabel->isEnabled());
        // The flag starts as true, so the final check cannot pass merely because the step never
        // ran.
        bool opened = false, addShown = true;
        // The step runs when the labels dialog opens and has to close it, or the click that opened
        // it would not return. isHidden asks about the button itself, so the state of its parents
        // does not matter.
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXLabelsDlg>([&](CMOXLabelsDlg& labels) {
            opened = true;
            addShown = labels.m_buttonAdd && !labels.m_buttonAdd->isHidden();
            labels.reject();
        })});
        driver.Run([&] { form.m_buttonSelectLabel->click(); });
        MOXOpeners::Install<CMOXLabelSelector>({});
        MOXOpeners::Install<CMOXLabelSelectorWithoutAdd>({});
        QVERIFY(opened);
        QVERIFY(!addShown);
    }

    // The form's controls, pages and layouts carry the form's object names.
    void theFormsObjectNames() {
        GetForm form(nullptr);
        // findChild searches the whole widget tree, so controls nested in frames and stacked pages
        // are found from the form.
        for (const char* name :
             {"m_labelBranch", "m_editBranch", "m_labelFiles", "m_editFiles", "m_labelLocation", "m_editLocation",
              "m_buttonBrowse", "m_frameGetBasedOn", "m_frameGetByType", "m_comboGetByType", "m_stackGetByType",
              "m_pageLatestVersion", "m_pageByTimestamp", "m_pageByLabel", "m_pageByState", "m_dtTimestamp",
              "m_comboLabel", "m_buttonSelectLabel", "m_comboState", "m_stackIncludeRemoved", "m_pageEmpty",
              "m_pageIncludeRemoved", "m_checkIncludeRemoved", "m_stackGetWithHistoricName", "m_pageEmpty2",
              "m_pageGetWithHistoricName", "m_checkGetWithHistoricName", "m_frameAdvanced", "m_checkMakeWritable",
              "m_checkForce", "m_checkAutoMergeFirst", "m_labelWritableFiles", "m_comboWritableFiles",
              "m_labelFileTimestamp", "m_comboFileTimestamp", "m_checkRecursive", "m_buttonOK", "m_buttonCancel"})
            QVERIFY2(form.findChild<QWidget*>(QString::fromLatin1(name)), name);
        // Layouts are not widgets, so they need a search of their own by type.
        for (const char* name : {"gridLayout", "gridLayout1", "gridLayout2", "vboxLayout", "hboxLayout",
                                 "hboxLayout1", "hboxLayout2", "vboxLayout1", "vboxLayout2", "hboxLayout3"})
            QVERIFY2(form.findChild<QLayout*>(QString::fromLatin1(name)), name);
        // Finding a name shows only that some object carries it. Comparing the pointers shows that
        // it belongs to the control the member refers to, and the page at index 2 has to be the
        // one that label kind 2 selects.
        QCOMPARE(form.findChild<QLineEdit*>("m_editBranch"), form.m_editBranch);
        QCOMPARE(form.findChild<QStackedWidget*>("m_stackGetByType"), form.m_stackGetByType);
        QCOMPARE(form.m_stackGetByType->widget(2)->objectName(), QString("m_pageByLabel"));
    }

    // Restores a saved string into a form and checks which sections end up open. The string holds
    // a leading number, the width and height, and one flag for each section.
    void savedLayout() {
        // In the first row the flags 0 and 1 close the based-on section and open the advanced one.
        // A leading 1, or a third flag where the form has two sections, leaves both sections as
        // they were.
        const struct {
            const char* value;
            bool applied;
            bool basedOnExpanded;
            bool advancedExpanded;
        } rows[] = {
            {"0|600,420|0|1|", true, false, true},
            {"1|600,420|0|1|", false, true, false},
            {"0|600,420|0|1|1|", false, true, false},
        };
        for (const auto& row : rows) {
            GetForm form(nullptr);
            // As when shown: the sections are polished before a layout is restored.
            form.ensurePolished();
            // The sections start as the exact opposite of what the first row stores, so an applied
            // layout and an ignored one cannot look the same.
            form.m_frameGetBasedOn->SetExpanded(true);
            form.m_frameAdvanced->SetExpanded(false);
            CMOXDialogConfiguration_Parts layout(&form);
            // The call returns true for the strings that are not applied as well, so its result
            // cannot be used to tell whether the layout took effect.
            QVERIFY(layout.RestoreConfigurationFromRegistryString(CZQString(row.value)));
            QVERIFY2(!form.m_frameGetBasedOn->GetContentsBox()->isHidden() == row.basedOnExpanded, row.value);
            QVERIFY2(!form.m_frameAdvanced->GetContentsBox()->isHidden() == row.advancedExpanded, row.value);
            // Only an applied layout sets the width. Building the configuration again has to give
            // the same section flags, so that saving and restoring agree.
            if (row.applied) {
                QCOMPARE(form.width(), 600);
                const QString built =
                    QString::fromUtf8(layout.BuildCurrentConfiguration().GetSafeStringPtr());
                QVERIFY2(built.endsWith("|0|1|"), qPrintable(built));
            }
        }
    }
};

TMOX_QTEST_CLASS(CVRGetFilesDlgTest)
#include "CVRGetFilesDlg_test.moc"
