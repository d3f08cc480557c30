// The create label dialog through the devserver: labels made with a branch
// or the mainline scope (what the server holds afterwards), the refusals
// before anything is sent, the 255-character fields, a failed request that
// keeps the dialog open (and a fixed branch still checked on the next try),
// the presets, Browse, the opener of the file-labelling dialogs, the saved
// size and a picture.
#include "gui/operations/CMOXCreateLabelDlg.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "gui/browse/CMOXBranchBrowser.h"
#include "gui/models/CMOXBranchComboBox.h"
#include "gui/framework/dialogs/CMOXDialogConfigurationManager.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "protocol/CMOXRequestBranchLifecycle.h"
#include "protocol/CMOXRequestLabel.h"
#include "records/CMOXEnhancedLabel.h"
#include "support/qt/LineEdits.h"
#include "support/qt/MessageBoxes.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"

namespace {

using Session = tmoxqtest::OperationSession;

const std::vector<std::string> kSeed = {"file Main/a.txt text 1 0 a", "label Rel Main/a.txt 1"};

const QString kDifferentBranch = "A label scoped to a different branch may not be added onto a file.";
const QString kNoName = "The label must have a name.";
const QString kPlaceholder = "The label may not be named <New label>.";

// Baseline branches Dev and Devel of Main, made on another connection
// before the document logs on (its branch tree lists them).
struct Logged : Session {
    Logged() : Session(kSeed) {
        CMOXComms other;
        other.SetReplyWaitSeconds(10);
        other.SetConnectionParameters("127.0.0.1", server.port(), CZQString(), "bob", "pw", "tests", false, false,
                                      false);
        for (const char* name : {"Dev", "Devel"}) {
            CMOXRequestAddBranch add(name);
            add.m_repository = "Main";
            add.m_branchType = 1;
            ok = ok && other.CreateBranch(add, nullptr) == 0;
        }
        ok = ok && tmoxqtest::LogInToDevServer(doc, server);
    }
    size_t Sent() const { return record.All(CMOXRequestUpdateLabel::kType).size(); }
    // Main's label of that name as the server holds it: scope, description,
    // hidden flag and id ("" when there is none).
    std::string Held(const char* name) {
        CMOXEnhancedLabelList* raw = nullptr;
        bool pending = false;
        doc.Comms()->GetEnhancedLabelList(raw, pending, "Main", CZQString(), CZQString());
        std::unique_ptr<CMOXEnhancedLabelList> labels(raw);
        for (uint32_t i = 1; labels && i <= labels->GetCount(); ++i) {
            const CMOXEnhancedLabel* label = labels->FetchMOXLabelAt(i);
            if (label->m_name.Compare(name) != 0) continue;
            return std::string(label->m_branch.GetSafeStringPtr()) + "|" + label->m_description.GetSafeStringPtr() +
                   (label->m_hidden ? "|hidden|" : "|shown|") + std::to_string(label->GetDBRecordID());
        }
        return std::string();
    }
};

QStringList Accept(CMOXCreateLabelDlg& dialog) {
    return tmoxqtest::MessagesDuring([&] { dialog.accept(); });
}

}  // namespace

class CMOXCreateLabelDlgTest : public QObject {
    Q_OBJECT

private slots:
    void init() { CMOXCreateLabelDlg::RegisterAsLabelCreator(); }
    void cleanup() { MOXOpeners::Install<CMOXLabelCreator>({}); }

    // Name and description go stripped; the mainline scope sends no branch
    // whatever the combo shows; a name that only begins with the
    // placeholder is a name.
    void createsTheLabel() {
        const struct Row {
            const char* name;
            const char* branch;
            bool fixed;
            bool mainlineScope;
            bool hidden;
            const char* typed;
            const char* description;
            const char* label;
            std::string held;
        } rows[] = {
            {"branch scope", "Dev", true, false, true, "  Rel 1 ", " first  ", "Rel 1", "Dev|first|hidden|"},
            {"mainline scope", "Dev", false, true, false, "Whole", "", "Whole", "Global for mainline Main||shown|"},
            {"the placeholder's prefix", "Main", true, false, false, "<New label>2", "x", "<New label>2",
             "Main|x|shown|"},
        };
        for (const Row& row : rows) {
            Logged s;
            QVERIFY(s.ok);
            CMOXCreateLabelDlg dialog(&s.doc, nullptr, "Main", row.branch, row.fixed);
            QCOMPARE(ToQString(dialog.GetBranchName()), QString(row.branch));
            dialog.m_editName->setText(row.typed);
            dialog.m_editDescription->setText(row.description);
            dialog.SetLabelHidden(row.hidden);
            if (row.mainlineScope) dialog.SetMainlineScope(true);
            QVERIFY2(dialog.GetBranchName().IsEmpty() == row.mainlineScope, row.name);
            const QStringList shown = Accept(dialog);
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
            QVERIFY2(dialog.result() == 1, row.name);
            QCOMPARE(ToQString(dialog.GetLabelName()), QString(row.label));
            QVERIFY2(dialog.GetNewLabelID() != CMOXCreateLabelDlg::kNewLabelID, row.name);
            QCOMPARE(s.Held(row.label), row.held + std::to_string(dialog.GetNewLabelID()));
        }
    }

    // The duplicating caller's presets: hidden flag, description and another
    // branch of the mainline, on which the fixed branch scope then lies.
    void presetsOfADuplicate() {
        Logged s;
        QVERIFY(s.ok);
        CMOXCreateLabelDlg dialog(&s.doc, nullptr, "Main", "Dev", true);
        dialog.SetLabelHidden(true);
        dialog.SetDescription("copied");
        dialog.SetMainlineScope(true);
        dialog.SetBranchScope(1001, "Devel");
        QVERIFY(!dialog.GetMainlineScope());
        QCOMPARE(ToQString(dialog.GetBranchName()), QString("Devel"));
        dialog.m_editName->setText("Copy");
        QCOMPARE(Accept(dialog), QStringList());
        QCOMPARE(dialog.result(), 1);
        QCOMPARE(s.Held("Copy"), "Devel|copied|hidden|" + std::to_string(dialog.GetNewLabelID()));
    }

    // Each refusal shows its text, sends nothing and leaves the dialog open.
    void refusals() {
        const struct Row {
            const char* name;
            const char* branch;
            bool mainlineScope;
            const char* typed;
            QString message;
        } rows[] = {
            {"empty name", "Dev", false, "", kNoName},
            {"blanks only", "Dev", false, "   ", kNoName},
            {"the placeholder", "Dev", false, "<New label>", kPlaceholder},
            {"the placeholder in other letters", "Dev", false, " <new LABEL> ", kPlaceholder},
            // Nope is no branch of Main: the combo selects the mainline.
            {"another branch than the fixed one", "Nope", false, "Fine", kDifferentBranch},
        };
        for (const Row& row : rows) {
            Logged s;
            QVERIFY(s.ok);
            CMOXCreateLabelDlg dialog(&s.doc, nullptr, "Main", row.branch, true);
            dialog.m_editName->setText(row.typed);
            QCOMPARE(Accept(dialog), QStringList{row.message});
            QVERIFY2(dialog.result() != 1 && s.Sent() == 0, row.name);
            QCOMPARE(dialog.m_editName->text(), QString(row.typed));
        }
        // With Mainline checked the fixed branch plays no part.
        Logged s;
        QVERIFY(s.ok);
        CMOXCreateLabelDlg dialog(&s.doc, nullptr, "Main", "Nope", true);
        dialog.m_editName->setText("Fine");
        dialog.SetMainlineScope(true);
        QCOMPARE(Accept(dialog), QStringList());
        QCOMPARE(dialog.result(), 1);
    }

    // A failed request shows the server's text and keeps the entries; the
    // next try still holds a branch scope to the fixed branch.
    void failedRequestKeepsTheDialogOpen() {
        Logged s;
        QVERIFY(s.ok);
        CMOXCreateLabelDlg dialog(&s.doc, nullptr, "Main", "Nope", true);
        dialog.m_editName->setText("Rel");
        dialog.m_editDescription->setText("again");
        dialog.SetMainlineScope(true);
        QCOMPARE(Accept(dialog), QStringList{"Error creating label: A label named Rel already exists."});
        QVERIFY(dialog.result() != 1);
        QCOMPARE(s.Sent(), size_t(1));
        QCOMPARE(dialog.m_editName->text(), QString("Rel"));
        QCOMPARE(dialog.m_editDescription->text(), QString("again"));
        dialog.m_radioScopeBranch->setChecked(true);
        QCOMPARE(Accept(dialog), QStringList{kDifferentBranch});
        QCOMPARE(s.Sent(), size_t(1));
    }

    // Without a document (and the branch free) OK shows and sends nothing.
    void withoutDocumentNothingHappens() {
        CMOXCreateLabelDlg dialog(nullptr, nullptr, "Main", "Dev", false);
        dialog.m_editName->setText("Rel");
        QCOMPARE(Accept(dialog), QStringList());
        QVERIFY(dialog.result() != 1);
    }

    // Both fields take 255 characters and no more; a name of 255 is sent whole.
    void fieldsHoldAtMost255Characters() {
        Logged s;
        QVERIFY(s.ok);
        CMOXCreateLabelDlg dialog(&s.doc, nullptr, "Main", "Dev", true);
        for (QLineEdit* edit : {dialog.m_editName, dialog.m_editDescription})
            QVERIFY(tmoxqtest::TakesAtMost(edit, 255));
        QCOMPARE(Accept(dialog), QStringList());
        QCOMPARE(dialog.result(), 1);
        QCOMPARE(s.Held(std::string(255, 'n').c_str()).substr(0, 4), std::string("Dev|"));
    }

    // Browse takes the branch chosen in the browser into the combo; a fixed
    // branch or mainline scope only disables the branch controls.
    void browseAndDisabledControls() {
        Logged s;
        QVERIFY(s.ok);
        {
            CMOXCreateLabelDlg dialog(&s.doc, nullptr, "Main", "Dev", false);
            QVERIFY(dialog.m_comboBranch->isEnabled() && dialog.m_buttonBrowseBranches->isEnabled());
            tmoxqtest::Driver driver({tmoxqtest::On<CMOXBranchBrowser>([](CMOXBranchBrowser& browser) {
                browser.SetSelectedBranch("Devel", "Main", false);
                browser.accept();
            })});
            driver.Run([&] { dialog.m_buttonBrowseBranches->click(); });
            QVERIFY(driver.Done());
            QCOMPARE(dialog.GetBranchBrowser()->windowTitle(), QString("Tavrin MOX Branch Browser"));
            QCOMPARE(ToQString(dialog.GetBranchName()), QString("Devel"));
        }
        CMOXCreateLabelDlg fixed(&s.doc, nullptr, "Main", "Dev", true);
        QVERIFY(!fixed.m_comboBranch->isEnabled() && !fixed.m_buttonBrowseBranches->isEnabled());
        QVERIFY(fixed.m_radioScopeBranch->isEnabled() && fixed.m_radioScopeBranch->isChecked());
        fixed.SetOnlyMainlineScopeAllowed();
        QVERIFY(!fixed.m_radioScopeBranch->isEnabled());
    }

    // The opener: with a branch the branch scope, without one only the
    // mainline scope; the caller gets the new label's id and name.
    void openerOfTheFileLabellingDialogs() {
        for (const char* branch : {"Dev", ""}) {
            Logged s;
            QVERIFY(s.ok);
            bool onlyMainline = false;
            tmoxqtest::Driver driver({tmoxqtest::On<CMOXCreateLabelDlg>([&](CMOXCreateLabelDlg& dialog) {
                onlyMainline = dialog.GetMainlineScope() && !dialog.m_radioScopeBranch->isEnabled();
                dialog.m_editName->setText("Made");
                dialog.m_buttonOK->click();
            })});
            uint32_t id = 0;
            CZQString name;
            bool made = false;
            driver.Run([&] { made = MOXOpeners::Ask<CMOXLabelCreator>(&s.doc, nullptr, "Main", branch, id, name); });
            QVERIFY(made && driver.Done());
            QCOMPARE(onlyMainline, !*branch);
            QCOMPARE(ToQString(name), QString("Made"));
            const std::string scope = *branch ? "Dev" : "Global for mainline Main";
            QCOMPARE(s.Held("Made"), scope + "||shown|" + std::to_string(id));
        }
        Logged s;
        QVERIFY(s.ok);
        tmoxqtest::Driver cancel(
            {tmoxqtest::On<CMOXCreateLabelDlg>([](CMOXCreateLabelDlg& d) { d.m_buttonCancel->click(); })});
        uint32_t id = 7;
        CZQString name;
        bool made = true;
        cancel.Run([&] { made = MOXOpeners::Ask<CMOXLabelCreator>(&s.doc, nullptr, "Main", "Dev", id, name); });
        QVERIFY(!made && id == 7 && s.Sent() == 0);
    }

    // The saved size comes back at the first show (the height fixed to the
    // minimum size hint) and is written at every hide.
    void layoutRestoredAndSaved() {
        Logged s;
        QVERIFY(s.ok);
        CMOXDialogConfigurationManager& layouts = s.doc.GetDialogConfigurationManager();
        QVERIFY(layouts.SetSavedConfiguration(kMOXDialogType_CreateLabel, CZQString("0|600,900|")));
        CMOXCreateLabelDlg dialog(&s.doc, nullptr, "Main", "Dev", true);
        dialog.show();
        QCOMPARE(dialog.width(), 600);
        QCOMPARE(dialog.height(), dialog.minimumSizeHint().height());
        dialog.hide();
        QCOMPARE(ToQString(layouts.GetSavedConfiguration(kMOXDialogType_CreateLabel)),
                 QString("0|600,%1|").arg(dialog.height()));
    }

    // A picture of the dialog when TMOX_SCREENSHOT_DIR is set.
    void picture() {
        const QByteArray folder = qgetenv("TMOX_SCREENSHOT_DIR");
        if (folder.isEmpty()) QSKIP("TMOX_SCREENSHOT_DIR not set");
        Logged s;
        QVERIFY(s.ok);
        CMOXCreateLabelDlg dialog(&s.doc, nullptr, "Main", "Dev", false);
        dialog.m_editName->setText("Release 2.1");
        dialog.SetDescription("Second maintenance release");
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.grab().save(QDir(folder).filePath("create-label.png")));
    }
};

TMOX_QTEST_CLASS(CMOXCreateLabelDlgTest)
#include "CMOXCreateLabelDlg_test.moc"
