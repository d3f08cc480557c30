// The create branch dialog through the devserver: the branch types offered
// by the user's rights and the parent's type, the custom field choice fixed
// for a snapshot, the refusals before anything is sent (no name, ":" or a
// quote, a future timestamp, no label, no state, no type), a branch made on
// each basis with the request's fields as sent, a listed template and one
// built in the template editor at OK (Cancel there keeps the dialog open),
// a refusal by the server that keeps the dialog open, and the saved layout.
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/operations/CMOXCreateBranchDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "gui/models/CMOXRepoTreeView.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/operations/CMOXEditBranchTemplateDlg.h"
#include "gui/operations/CMOXSelectBranchDlg.h"
#include "protocol/CMOXRequestBranchLifecycle.h"
#include "records/CMOXBranch.h"
#include "records/CMOXBranchTemplate.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"

namespace {

using Session = tmoxqtest::OperationSession;

// Later tests lean on these paths: Tmpl takes Main/a and leaves out Main/a/x, Main/b is the
// repository excluded in the template editor, and Rel is the one label the label basis can offer.
const std::vector<std::string> kSeed = {"repo Main/a/x", "repo Main/b", "file Main/a/f.txt text 1 0 f",
                                        "label Rel Main/a/f.txt 1"};

// A session whose server already holds the branch Tmpl, which carries a template. Tmpl is made by
// ann over a second connection before the document logs in, so the branch refresh afterwards finds
// it. Each step runs only while ok still holds, so a test has to check ok before it opens a
// dialog. The user argument affects the document's login only; Tmpl is ann's even when the
// document belongs to bob.
struct Created : Session {
    explicit Created(std::vector<std::string> extra = {}, const char* user = "ann") : Session(With(extra)) {
        CMOXComms other;
        other.SetReplyWaitSeconds(10);
        other.SetConnectionParameters("127.0.0.1", server.port(), CZQString(), "ann", "pw", "tests", false, false,
                                      false);
        CMOXRequestAddBranch add("Tmpl");
        add.m_repository = "Main";
        add.m_branchType = 1;
        add.m_template.AddIncludedPath("Main/a", 0xFFFFFFFFu);
        add.m_template.AddExcludedPath("Main/a/x", 0xFFFFFFFFu);
        ok = ok && other.CreateBranch(add, nullptr) == 0;
        other.ServerDisconnect(true);
        ok = ok && tmoxqtest::LogInToDevServer(doc, server, user);
        if (ok) {
            // Reached only after the document has logged in. Synchronous fetching is switched on
            // before the refresh, so that the refresh itself already runs in that mode.
            doc.AsyncCommsManager()->UpdateAsyncCommsConnectionInfo();
            doc.ClientCache()->Part<CMOXBranchRepoFileModelManager>().SetForceSynchronousFetch(true);
            doc.ClientCache()->Part<CMOXBranchRepoFileModelManager>().RefreshAllBranches();
        }
        // Taken last, so that requests recorded during the set-up, Tmpl's among them, are not
        // counted by Sent(), which starts at 0 for each test.
        setUp = record.All(CMOXRequestAddBranch::kType).size();
    }
    // Static because it is called while the base class is being initialised, before any member of
    // Created exists. It works on a copy, so kSeed is unchanged for the next session, and the
    // extra lines follow the common ones.
    static std::vector<std::string> With(std::vector<std::string> extra) {
        std::vector<std::string> lines = kSeed;
        lines.insert(lines.end(), extra.begin(), extra.end());
        return lines;
    }
    // The add-branch requests sent since the set-up.
    size_t Sent() const { return record.All(CMOXRequestAddBranch::kType).size() - setUp; }
    // The initialiser runs before the constructor's body, so the count stored at the end of the
    // body stands.
    size_t setUp = 0;
    // Pays no regard to setUp, so it does not tell a request of the set-up from one of the test.
    // The tests call it only after an OK that showed no box.
    bool LastSent(CMOXRequestAddBranch& request) const { return record.ReadLast(CMOXRequestAddBranch::kType, request); }
    // Asks the server rather than the dialog or the cached models. The raw pointer starts null and
    // is handed to a unique_ptr right after the call, so the record is freed on every path, and a
    // call that yields nothing gives false. Both a status of 0 and the exact name, letter case
    // included, are needed.
    bool Exists(const QString& name) {
        CMOXBranch* raw = nullptr;
        uint32_t security = 0;
        const uint8_t status = doc.Comms()->GetBranchProperties("Main", CZQStringFromQString(name), raw, security, false);
        std::unique_ptr<CMOXBranch> held(raw);
        return status == 0 && held && ToQString(held->m_name) == name;
    }
    QStringList Branches() {
        CMOXBranchList* raw = nullptr;
        doc.Comms()->GetBranchList("Main", raw);
        std::unique_ptr<CMOXBranchList> list(raw);
        QStringList names;
        for (uint32_t i = 1; list && i <= list->GetCount(); ++i) names << ToQString(list->FetchMOXBranchAt(i)->m_name);
        names.sort();
        return names;
    }
};

// Keeps the order of the box, so comparisons with it also check the positions that the tests pass
// to setCurrentIndex.
QStringList Items(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
}

// OK with the steps acting on what opens; the boxes' texts.
QStringList Ok(CMOXCreateBranchDlg& dialog, std::deque<tmoxqtest::Step> steps = {}) {
    tmoxqtest::Driver driver(std::move(steps));
    return driver.Run([&] { dialog.m_buttonOK->click(); });
}

// Entries are numbered from 1, hence the loop up to and including the count. The ids are read
// because the call needs somewhere to put them, then dropped. An empty set gives an empty string;
// two entries would give "Main/a,Main/b".
QString Paths(const CZQDropdownData& set) {
    QStringList out;
    for (uint32_t i = 1; i <= set.GetCount(); ++i) {
        uint32_t id = 0;
        CZQString path;
        set.GetEntryAt(i, &id, path);
        out << ToQString(path);
    }
    return out.join(QLatin1Char(','));
}

}  // namespace

class CMOXCreateBranchDlgTest : public QObject {
    Q_OBJECT

private slots:
    // The types offered by the rights and the parent's type; Snapshot fixes
    // the custom field choice, another type frees it.
    void branchTypes() {
        // parentType uses the numbers of the request, not positions in the type box: 1 is a
        // baseline and 0 a workspace. The same user, ann, gets three types under a baseline but
        // only Workspace under a workspace, so the parent narrows what the rights allow.
        const struct Row {
            const char* name;
            const char* group;  // seed line for bob ("" logs in as ann)
            int16_t parentType;
            QStringList types;
        } rows[] = {
            {"every right, baseline parent", "", 1, {"Baseline", "Snapshot", "Workspace"}},
            {"every right, workspace parent", "", 0, {"Workspace"}},
            {"workspace right only", "group Ws bob 35", 1, {"Workspace"}},
            {"no right", "group None bob 25", 1, {}},
        };
        for (const Row& row : rows) {
            // Looks at the first character, so "" means ann with the plain seed, and any group
            // line is added to the seed and the document logs in as bob.
            const bool bob = *row.group != 0;
            Created s(bob ? std::vector<std::string>{row.group} : std::vector<std::string>{}, bob ? "bob" : "ann");
            QVERIFY2(s.ok, row.name);
            CMOXCreateBranchDlg dialog(&s.doc, "Main", row.parentType, "Main", nullptr);
            QVERIFY2(Items(dialog.m_comboBranchType) == row.types,
                     qPrintable(QString(row.name) + ": " + Items(dialog.m_comboBranchType).join("|")));
            // With no type to offer the dialog still opens, and the refusal comes at OK. A name is
            // typed first so that the missing name is not what gets refused.
            if (row.types.isEmpty()) {
                dialog.m_editNewBranch->setText("Dev");
                QCOMPARE(Ok(dialog), QStringList{CMOXCreateBranchDlg::kNoType});
                QCOMPARE(s.Sent(), size_t(0));
            }
        }
        Created s;
        QVERIFY(s.ok);
        CMOXCreateBranchDlg dialog(&s.doc, "Main", 1, "Main", nullptr);
        QVERIFY(dialog.m_radioSetDefault->isChecked() && dialog.m_radioSetDefault->isEnabled());
        // Position 1 is Snapshot in the full list that ann gets. The choice moves to copying all
        // fields, and both buttons are locked.
        dialog.m_comboBranchType->setCurrentIndex(1);
        QVERIFY(dialog.m_radioCopyAll->isChecked());
        QVERIFY(!dialog.m_radioCopyAll->isEnabled() && !dialog.m_radioSetDefault->isEnabled());
        // Position 2 is Workspace. The buttons are freed, but the choice made by Snapshot stays:
        // the earlier default is not restored.
        dialog.m_comboBranchType->setCurrentIndex(2);
        QVERIFY(dialog.m_radioCopyAll->isChecked() && dialog.m_radioCopyAll->isEnabled());
        QVERIFY(dialog.m_radioSetDefault->isEnabled());
    }

    // What the form shows at opening: the fields, the template entries (Tmpl
    // roots at Main), the states with the default one selected, the
    // sections.
    void opening() {
        Created s;
        QVERIFY(s.ok);
        CMOXCreateBranchDlg dialog(&s.doc, "Main", 1, "Main", nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Create Branch"));
        QCOMPARE(dialog.m_editParentBranch->text(), QStringLiteral("Main"));
        QVERIFY(dialog.m_editRepo->isReadOnly());
        // Tmpl roots at Main/a: listed there only.
        QCOMPARE(Items(dialog.m_comboTemplate), (QStringList{"<none>", "<New template>"}));
        QVERIFY(!dialog.m_buttonTemplateModify->isEnabled());
        // The box starts with two fixed entries, so position 1 is "<New template>" and listed
        // templates begin at 2. Modify is enabled for a new template although nothing has been
        // built yet.
        dialog.m_comboTemplate->setCurrentIndex(1);
        QVERIFY(dialog.m_buttonTemplateModify->isEnabled());
        QCOMPARE(Items(dialog.m_comboCreateBasedOnType),
                 (QStringList{"Latest version", "Timestamp", "Label", "Latest version in state"}));
        QVERIFY(dialog.m_comboState->count() > 0);
        QCOMPARE(dialog.m_comboState->currentText(), QStringLiteral("New"));
        QVERIFY(dialog.m_frameCreateBasedOn->IsExpanded());
        QVERIFY(!dialog.m_frameCustomFieldOptions->IsExpanded());
        QCOMPARE(dialog.m_editNewBranch->maxLength(), 255);
        // Only the repository path differs between the three dialogs. Tmpl appears for Main/a, the
        // root it includes, and neither for the parent Main nor for the sibling Main/b.
        CMOXCreateBranchDlg atRoot(&s.doc, "Main", 1, "Main/a", nullptr);
        QCOMPARE(Items(atRoot.m_comboTemplate), (QStringList{"<none>", "<New template>", "Tmpl"}));
        CMOXCreateBranchDlg below(&s.doc, "Main", 1, "Main/b", nullptr);
        QCOMPARE(Items(below.m_comboTemplate), (QStringList{"<none>", "<New template>"}));
    }

    // Refusals before anything is sent, in their order.
    void refusals() {
        Created s;
        QVERIFY(s.ok);
        const struct Row {
            const char* name;
            const char* typed;
            int basis;
            int secondsAhead;  // of the timestamp
            bool clearStates;
            QString message;
        } rows[] = {
            {"no name", "   ", 0, 0, false, CMOXCreateBranchDlg::kNoName},
            {"a colon", "a:b", 0, 0, false, CMOXCreateBranchDlg::kBadCharacters},
            {"a quote", "a\"b", 0, 0, false, CMOXCreateBranchDlg::kBadCharacters},
            {"a future timestamp", "Dev", 1, 120, false, CMOXCreateBranchDlg::kFutureTimestamp},
        };
        for (const Row& row : rows) {
            CMOXCreateBranchDlg dialog(&s.doc, "Main", 1, "Main", nullptr);
            dialog.m_editNewBranch->setText(row.typed);
            dialog.m_comboCreateBasedOnType->setCurrentIndex(row.basis);
            // Two minutes leave room for a slow run: the time must still lie ahead when OK is
            // clicked. It matters only in the row with basis 1, the timestamp.
            if (row.secondsAhead) dialog.m_dtTimestamp->setDateTime(QDateTime::currentDateTime().addSecs(row.secondsAhead));
            if (row.clearStates) dialog.m_comboState->clear();
            const QStringList shown = Ok(dialog);
            // Compared with a list of one text, so a second box after the first fails the row as
            // much as no box does.
            QVERIFY2(shown == QStringList{row.message}, qPrintable(QString(row.name) + ": " + shown.join("|")));
            // A result of 0 is also what a dialog has before it is finished, so this shows that it
            // was not accepted.
            QVERIFY2(dialog.result() == 0 && dialog.GetResultName().IsEmpty(), row.name);
        }
        // One session serves all the rows, so this single count covers every refusal above.
        QCOMPARE(s.Sent(), size_t(0));
        // The text is exactly the three lines of the refusal.
        QCOMPARE(QString(CMOXCreateBranchDlg::kBadCharacters),
                 QStringLiteral("A branch name cannot contain the characters\n  \"  or  :\nPlease revise the branch name."));
        // A name of 256 characters cannot be typed.
        CMOXCreateBranchDlg dialog(&s.doc, "Main", 1, "Main", nullptr);
        QTest::keyClicks(dialog.m_editNewBranch, QString(256, QLatin1Char('n')));
        QCOMPARE(dialog.m_editNewBranch->text().size(), 255);
    }

    // A branch on each basis: the request's fields as sent, the branch on
    // the server, the result name stripped.
    void createsOnEachBasis() {
        Created s;
        QVERIFY(s.ok);
        // All rows run against one server, so their names must differ. The columns up to
        // copyFields are what is entered, the sent and set columns what the request must then
        // hold.
        const struct Row {
            const char* name;
            int basis;
            int type;  // index in the type box
            bool includeRemoved;
            bool copyFields;
            // Not the position in the type box: position 0 (Baseline) is sent as 1, 1 (Snapshot)
            // as 2 and 2 (Workspace) as 0.
            int16_t sentType;
            bool timestampSet;
            const char* label;
            bool stateSet;
            // On the latest version, basis 0, the request holds 1 although the check box is
            // cleared, as the row Latest shows. In the other rows it follows the box: Labelled is
            // ticked and sends 1, Stamped is not and sends 0.
            uint8_t sentRemoved;
            // The default lets the other rows leave this value out; NoState alone sets it.
            bool clearStates = false;  // as when the states could not be read
        } rows[] = {
            {" Latest ", 0, 0, false, false, 1, false, "", false, 1},
            {"Stamped", 1, 2, false, true, 0, true, "", false, 0},
            {"Labelled", 2, 0, true, false, 1, false, "Rel", false, 1},
            {"Stated", 3, 1, false, true, 2, false, "", true, 0},
            // No state to choose: state id 0 goes.
            {"NoState", 3, 0, false, false, 1, false, "", false, 0, true},
        };
        for (const Row& row : rows) {
            CMOXCreateBranchDlg dialog(&s.doc, "Main", 1, "Main", nullptr);
            dialog.m_editNewBranch->setText(row.name);
            dialog.m_editComments->setPlainText("made  ");
            // The type goes in before the custom field choice, because Snapshot locks the two
            // buttons that are looked at further down.
            dialog.m_comboBranchType->setCurrentIndex(row.type);
            dialog.m_comboCreateBasedOnType->setCurrentIndex(row.basis);
            // A minute in the past, since a time ahead of now would be refused before anything is
            // sent.
            if (row.basis == 1) dialog.m_dtTimestamp->setDateTime(QDateTime::currentDateTime().addSecs(-60));
            if (row.basis == 2) QCOMPARE(Items(dialog.m_comboLabel), QStringList{"Rel"});
            dialog.m_checkIncludeRemoved->setChecked(row.includeRemoved);
            if (row.clearStates) dialog.m_comboState->clear();
            // Skipped for the snapshot row, Stated, where the buttons are locked. Rows with
            // copyFields false keep the starting choice, the default values, and expect option 0.
            if (dialog.m_radioCopyAll->isEnabled()) dialog.m_radioCopyAll->setChecked(row.copyFields);
            const QStringList shown = Ok(dialog);
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
            QCOMPARE(dialog.result(), 1);
            const QString stripped = QString(row.name).trimmed();
            QCOMPARE(ToQString(dialog.GetResultName()), stripped);
            CMOXRequestAddBranch sent;
            QVERIFY(s.LastSent(sent));
            QCOMPARE(ToQString(sent.m_newBranch), stripped);
            QCOMPARE(ToQString(sent.m_parentBranch), QStringLiteral("Main"));
            QCOMPARE(ToQString(sent.m_repository), QStringLiteral("Main"));
            QCOMPARE(ToQString(sent.m_comment), QStringLiteral("made"));
            QCOMPARE(sent.m_branchType, int32_t(row.sentType));
            QCOMPARE(sent.m_includeRemovedFiles, row.sentRemoved);
            // A snapshot sends 1 whatever the row says, as its choice is fixed to copying; for the
            // other types the row decides.
            QCOMPARE(sent.m_customFieldOption, int32_t((row.copyFields || row.sentType == 2) ? 1 : 0));
            // What belongs to another basis stays empty: the label is filled only in Labelled, the
            // state id only in Stated, the timestamp only in Stamped. The id is compared with 0
            // alone, so the test does not depend on how states are numbered.
            QCOMPARE(ToQString(sent.m_label), QString(row.label));
            QCOMPARE(sent.m_stateId != 0, row.stateSet);
            QCOMPARE(sent.m_timestamp.IsDateTimeSet(), row.timestampSet);
            QCOMPARE(sent.m_template.m_included.GetCount(), 0u);
            // The checks above read the request; this one asks the server whether the branch was
            // really made.
            QVERIFY2(s.Exists(stripped), qPrintable(stripped));
        }
        // A taken name: the server's refusal, the dialog open, no result.
        CMOXCreateBranchDlg dialog(&s.doc, "Main", 1, "Main", nullptr);
        // Stamped was made by the second row in this same session, so the name is taken by now.
        dialog.m_editNewBranch->setText("Stamped");
        const QStringList shown = Ok(dialog);
        QCOMPARE(shown, QStringList{"A branch or mainline named Stamped already exists."});
        QCOMPARE(dialog.result(), 0);
        QVERIFY(dialog.GetResultName().IsEmpty());
    }

    // A listed template goes with its paths; "<New template>" at OK opens the
    // editor: Cancel keeps the dialog, OK after excluding a repository sends
    // the edited template.
    void templates() {
        Created s;
        QVERIFY(s.ok);
        {
            CMOXCreateBranchDlg dialog(&s.doc, "Main", 1, "Main/a", nullptr);
            dialog.m_editNewBranch->setText("FromListed");
            // The first listed template, after the two fixed entries. The dialog is opened on
            // Main/a because Tmpl is not listed for Main.
            dialog.m_comboTemplate->setCurrentIndex(2);
            QVERIFY(Ok(dialog).isEmpty());
            CMOXRequestAddBranch sent;
            QVERIFY(s.LastSent(sent));
            QCOMPARE(Paths(sent.m_template.m_included), QStringLiteral("Main/a"));
            QCOMPARE(Paths(sent.m_template.m_excluded), QStringLiteral("Main/a/x"));
            QCOMPARE(ToQString(sent.m_repository), QStringLiteral("Main/a"));
        }
        CMOXCreateBranchDlg dialog(&s.doc, "Main", 1, "Main", nullptr);
        dialog.m_editNewBranch->setText("Built");
        dialog.m_comboTemplate->setCurrentIndex(1);
        // FromListed has already been sent in this session, so the count after Cancel is compared
        // with this one and not with 0.
        const size_t before = s.Sent();
        QVERIFY(Ok(dialog, {tmoxqtest::On<CMOXEditBranchTemplateDlg>([](CMOXEditBranchTemplateDlg& e) { e.reject(); })})
                    .isEmpty());
        QCOMPARE(dialog.result(), 0);
        QCOMPARE(s.Sent(), before);
        QStringList excluded;
        // The same dialog is used again after the cancelled editor, which shows that its entries
        // survive and OK still works. The new template starts at the dialog's repository, Main,
        // and Main/b is then taken out of it.
        const QStringList shown = Ok(dialog, {tmoxqtest::On<CMOXEditBranchTemplateDlg>([&](CMOXEditBranchTemplateDlg& e) {
            CMOXEditBranchTemplateFrame& frame = *e.m_editBranchTemplateFrame;
            CMOXRepoTreeViewController* tree = frame.GetTreeController();
            // If the repository cannot be selected, nothing is added to excluded and the
            // comparison below fails. OK is clicked outside the condition, so the modal editor
            // closes in either case and the run can end.
            if (tree && tree->SetSelectedRepo(CZQString("Main/b"), true, 0xFFFFFFFFu)) {
                // Called directly so that the frame takes up the new selection before its button
                // is read. The caption is noted before the click, while the button still offers to
                // exclude.
                frame.slotRepoSelectionChanged();
                excluded << frame.m_buttonExclude->text();
                frame.m_buttonExclude->click();
            }
            e.m_buttonOK->click();
        })});
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(excluded, QStringList{"&Exclude"});
        QCOMPARE(dialog.result(), 1);
        CMOXRequestAddBranch sent;
        QVERIFY(s.LastSent(sent));
        QCOMPARE(ToQString(sent.m_newBranch), QStringLiteral("Built"));
        QCOMPARE(Paths(sent.m_template.m_included), QStringLiteral("Main"));
        QCOMPARE(Paths(sent.m_template.m_excluded), QStringLiteral("Main/b"));
        // The edited template is checked in three places: in the request, in the dialog that hands
        // it to its caller, and in what the server holds for the new branch.
        QCOMPARE(Paths(dialog.GetOwnTemplate().m_excluded), QStringLiteral("Main/b"));
        CMOXBranchTemplate* raw = nullptr;
        QCOMPARE(int(s.doc.Comms()->GetTemplateForBranch("Main", "Built", 0xFFFFFFFFu, raw)), 0);
        std::unique_ptr<CMOXBranchTemplate> held(raw);
        QCOMPARE(Paths(held->m_excluded), QStringLiteral("Main/b"));
    }

    // Select... lists the templated branches; the chosen one is selected in
    // the box. No current row is refused.
    void selectTemplate() {
        Created s;
        QVERIFY(s.ok);
        CMOXCreateBranchDlg dialog(&s.doc, "Main", 1, "Main", nullptr);
        QStringList rows;
        // The step notes each row as name, root and excluded paths. Tmpl's excluded Main/a/x is
        // listed as "./a/x", with the dot in the place of Main.
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXSelectBranchTemplateDlg>([&](CMOXSelectBranchTemplateDlg& pick) {
            for (int i = 0; i < pick.m_treeTemplates->topLevelItemCount(); ++i) {
                const QTreeWidgetItem* item = pick.m_treeTemplates->topLevelItem(i);
                rows << item->text(0) + "|" + item->text(1) + "|" + item->text(2);
            }
            // The step chooses no row itself, so a current row must be there when the list opens
            // with an entry in it.
            pick.m_buttonSelect->click();
        })});
        driver.Run([&] { dialog.m_buttonTemplateSelect->click(); });
        QCOMPARE(rows, QStringList{"Tmpl|Main/a|./a/x"});
        // Its root moves the repository path, and the box is filled for it.
        QCOMPARE(dialog.m_editRepo->text(), QStringLiteral("Main/a"));
        QCOMPARE(dialog.m_comboTemplate->currentText(), QStringLiteral("Tmpl"));
        QVERIFY(dialog.m_buttonTemplateModify->isEnabled());

        // Declared before the dialog that gets its address, so it outlives that dialog. With no
        // templates there is no row that could be current, which brings up the refusal; the driver
        // needs no steps because only a message box is expected.
        CMOXBranchTemplateList none;
        CMOXSelectBranchTemplateDlg empty(&s.doc, nullptr, "Main", &none);
        tmoxqtest::Driver refuse({});
        QCOMPARE(refuse.Run([&] { empty.m_buttonSelect->click(); }),
                 QStringList{CMOXSelectBranchTemplateDlg::kNoTemplateSelected});
        QCOMPARE(empty.result(), 0);
    }

    // The saved layout: the size and both sections.
    void savedLayout() {
        Created s;
        QVERIFY(s.ok);
        CMOXCreateBranchDlg dialog(&s.doc, "Main", 1, "Main", nullptr);
        std::vector<CMOXLayoutPart> parts;
        dialog.DeclareLayoutParts(parts);
        // The size plus the "create based on" and custom field sections make three. Only the
        // number of parts is checked here, not their saving or restoring.
        QCOMPARE(parts.size(), size_t(3));
    }
};

// The .moc include has to stay below the class: Q_OBJECT is used in a .cpp file, so the
// definitions that moc generates come in through it, and the program would not link without them.
TMOX_QTEST_CLASS(CMOXCreateBranchDlgTest)
#include "CMOXCreateBranchDlg_test.moc"
