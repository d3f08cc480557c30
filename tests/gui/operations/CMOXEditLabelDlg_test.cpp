// The edit label dialog through the devserver: view mode shows and sends
// nothing; edit mode renames, changes the description, the scope and the
// hidden flag (what the server holds afterwards); files removed with a
// comment go in one request per branch and comment, and nothing goes after
// Cancel; the refusals and failed requests; the rights; the search; the
// labels dialog's View and Edit; the saved layout and a picture.
#include "gui/operations/CMOXEditLabelDlg.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "gui/models/CMOXBranchComboBox.h"
#include "gui/framework/dialogs/CMOXDialogConfigurationManager.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/framework/widgets/CVRQSearchLineEdit.h"
#include "gui/operations/CMOXLabelFilesTree.h"
#include "gui/operations/CMOXLabelsDlg.h"
#include "gui/run/CGenericFilesCommentsDlg.h"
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
using tmoxqtest::Driver;
using tmoxqtest::On;
using Item = CMOXLabelFilesTreeModelItem;

// Main's files a.txt and src/b.txt labelled Rel (a global label), and
// src/c.txt.
std::vector<std::string> Seed(std::vector<std::string> more = {}) {
    // Both labelled files are at version 1 and src/c.txt is left without a label, so a test can
    // put one on it. The extra lines are appended last and may name files seeded here, as
    // pagedLoadingAndCancel does with src/c.txt.
    std::vector<std::string> lines = {"file Main/a.txt text 1 0 a", "file Main/src/b.txt text 1 0 b",
                                      "file Main/src/c.txt text 1 0 c", "label Rel Main/a.txt 1",
                                      "label Rel Main/src/b.txt 1"};
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// A session that is already logged on when the constructor returns. A failed setup step shows only
// in ok, so a test checks that first. The helpers below ask the server again on every call and
// keep nothing, so they show what it holds and not what a dialog believes.
struct Logged : Session {
    explicit Logged(std::vector<std::string> lines = Seed(), const std::vector<std::string>& faults = {},
                    const char* user = "ann", const char* another = nullptr)
        : Session(lines, false, faults) {
        // A baseline branch Dev of Main (and another when asked), made on
        // another connection before the document logs on (its branch tree
        // lists them).
        CMOXComms other;
        other.SetReplyWaitSeconds(10);
        // The branches are made as ann even when the document logs on as somebody else, so a test
        // with a user of few rights still finds them.
        other.SetConnectionParameters("127.0.0.1", server.port(), CZQString(), "ann", "pw", "tests", false,
                                      false, false);
        // The list has two entries, and the second is null unless the test asked for one more
        // branch.
        for (const char* name : {"Dev", another}) {
            if (!name) continue;
            CMOXRequestAddBranch add(name);
            add.m_repository = "Main";
            add.m_branchType = 1;
            // Once ok is false the && chain stops: no further branch is created and the document
            // does not log on.
            ok = ok && other.CreateBranch(add, nullptr) == 0;
        }
        ok = ok && tmoxqtest::LogInToDevServer(doc, server, user);
    }
    // Counts from the start of the session. Requests made by the helpers through the document's
    // connection count too, so a test that uses them takes the count beforehand and compares with
    // it.
    size_t Sent(uint16_t type) const { return record.All(type).size(); }
    size_t Updates() const { return Sent(CMOXRequestUpdateLabel::kType); }
    // Putting a label on and taking it off share this request type and differ in m_apply, so a
    // call of LabelIn is counted here as well.
    size_t Removals() const { return Sent(CMOXRequestLabelFileOrDirectory::kType); }

    // The caller owns the list, which is null when the request hands nothing back. Deleting the
    // list is a separate step from deleting its labels: callers here call
    // EmptyListAndDeleteContents first, or release the list to a dialog.
    std::unique_ptr<CMOXEnhancedLabelList> Labels() {
        CMOXEnhancedLabelList* raw = nullptr;
        bool pending = false;
        doc.Comms()->GetEnhancedLabelList(raw, pending, "Main", CZQString(), CZQString());
        return std::unique_ptr<CMOXEnhancedLabelList>(raw);
    }
    // A copy of Main's label of that name (null when there is none).
    std::unique_ptr<CMOXEnhancedLabel> Label(const char* name) {
        std::unique_ptr<CMOXEnhancedLabelList> labels = Labels();
        const CMOXEnhancedLabel* found = labels ? labels->FindMOXLabelByName(name, false) : nullptr;
        // The label found belongs to the list, whose contents are deleted on the next line, so
        // only a clone can be returned.
        std::unique_ptr<CMOXEnhancedLabel> copy(found ? found->Clone() : nullptr);
        if (labels) labels->EmptyListAndDeleteContents();
        return copy;
    }
    // name|branch|description|hidden or shown, as the server holds the label.
    std::string Held(uint32_t id) {
        std::unique_ptr<CMOXEnhancedLabelList> labels = Labels();
        const CMOXEnhancedLabel* l = labels ? labels->FindMOXLabel(id) : nullptr;
        // The string is put together before the list is emptied, because l points into it. A label
        // without a description gives two bars in a row, as in "Rel|Global for mainline
        // Main||shown"; an unknown id gives an empty string.
        std::string held = l ? std::string(l->m_name.GetSafeStringPtr()) + "|" +
                                   l->m_branch.GetSafeStringPtr() + "|" +
                                   l->m_description.GetSafeStringPtr() + (l->m_hidden ? "|hidden" : "|shown")
                             : std::string();
        if (labels) labels->EmptyListAndDeleteContents();
        return held;
    }
    // branch:name@version of each file version the label holds.
    QStringList Files(uint32_t id) {
        CMOXEnhancedLabelFileList* files = nullptr;
        uint32_t position = 0, total = 0;
        // 202 means that more files are to come. The list, position and total live outside the
        // loop so that the next call goes on where the last one stopped. Any other code ends the
        // loop, an error included.
        while (doc.Comms()->GetLabelFileList(files, id, "Main", position, total) == 202) {
        }
        QStringList held;
        // The list counts from 1, so the last valid index is GetCount() itself. A null list skips
        // the loop and gives an empty result.
        for (uint32_t i = 1; files && i <= files->GetCount(); ++i) {
            const CMOXEnhancedLabelFile* f = files->FetchMOXLabelFileAt(i);
            held << ToQString(f->m_branch) + ":" + ToQString(f->m_fileName) + "@" +
                        QString::number(f->m_version);
        }
        if (files) files->EmptyListAndDeleteContents();
        delete files;
        // Sorting makes the comparison independent of the order in which the server sends the
        // files.
        held.sort();
        return held;
    }
    // A new label of Main scoped to branch (empty: global); its id.
    uint32_t MakeLabel(const char* name, const char* branch) {
        CZQString label(name);
        CZQString description;
        // Starts as no label and is filled in by UpdateLabel. The return code is not looked at, so
        // a failed creation shows only later, when the label is not found.
        uint32_t id = kMOXNoLabelID;
        doc.Comms()->UpdateLabel(label, description, "Main", branch, false, id, true, false, 0xFFFFFFFFu,
                                 0xFFFFFFFFu);
        return id;
    }
    // Labels the file of Main in the branch.
    bool LabelIn(const char* branch, const char* file, const char* label) {
        // The path is relative to the mainline, for instance "src/c.txt". The label is given by
        // its name, with kMOXNoLabelID in place of an id.
        CZQStringList names;
        names.AddStringToList(CZQString(file));
        return doc.Comms()->LabelFile(nullptr, branch, "Main", names, CZQString(), label, kMOXNoLabelID,
                                      CZQString("put on"), false, false, nullptr) == 0;
    }
};

// The shown rows of the files view, as "name@version", sorted.
QStringList Shown(const CMOXEditLabelDlg& dialog) {
    // Reads the model behind the view and not the dialog's file list, so the search and the
    // removals not yet sent have their effect here. A view without a model gives an empty list,
    // which failedRequests relies on.
    QStringList rows;
    const QAbstractItemModel* model = dialog.m_treeviewFiles->model();
    for (int row = 0; model && row < model->rowCount(); ++row)
        rows << model->index(row, Item::kColumnFilename).data().toString() + "@" +
                    model->index(row, Item::kColumnVersion).data().toString();
    // The order on screen is lost here; a test that cares about it has to read the model's rows
    // itself.
    rows.sort();
    return rows;
}

// Selects the shown rows with these file names.
void SelectFiles(CMOXEditLabelDlg& dialog, const QStringList& names) {
    // The old selection is cleared first, so that afterwards exactly the named rows are selected.
    // A name that is not shown is passed over without a word.
    dialog.m_treeviewFiles->clearSelection();
    const QAbstractItemModel* model = dialog.m_treeviewFiles->model();
    for (int row = 0; row < model->rowCount(); ++row)
        if (names.contains(model->index(row, Item::kColumnFilename).data().toString()))
            dialog.m_treeviewFiles->selectionModel()->select(
                model->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Remove on the selected files, answering the comment dialog with comment
// (null: Cancel); the message boxes shown.
QStringList Remove(CMOXEditLabelDlg& dialog, const char* comment) {
    // The comment dialog is modal and holds up the click below until it is closed, so its answer
    // has to be prepared before the click.
    Driver driver({On<CGenericFilesCommentsDlg>([comment](CGenericFilesCommentsDlg& ask) {
        if (!comment) return ask.reject();
        ask.SetCommentsText(CZQString(comment));
        ask.m_buttonOK->click();
    })});
    // Files must be selected first: without a selection the button is disabled, click() on a
    // disabled button does nothing, and the comment dialog would not come up.
    return driver.Run([&] { dialog.m_buttonRemoveFile->click(); });
}

QStringList Accept(CMOXEditLabelDlg& dialog) {
    // Calls accept() directly, which also works in view mode, where OK is hidden. Whether the
    // dialog really closed is told by result(): 1 when it was accepted, something else when a
    // refusal or an error kept it open.
    return tmoxqtest::MessagesDuring([&] { dialog.accept(); });
}

QStringList HistoryActions(const CMOXEditLabelDlg& dialog) {
    QStringList actions;
    for (int i = 0; i < dialog.m_treewidgetHistory->topLevelItemCount(); ++i)
        actions << dialog.m_treewidgetHistory->topLevelItem(i)->text(CMOXEditLabelDlg::kHistoryAction);
    return actions;
}

}  // namespace

// A test makes its own Logged, and the table tests make one for each row when the row changes the
// label, so a renamed label or a removed file does not reach the next case.
class CMOXEditLabelDlgTest : public QObject {
    Q_OBJECT

private slots:
    // View mode fills the fields, locks every control and sends nothing,
    // whatever is typed or clicked.
    void viewModeShowsAndChangesNothing() {
        Logged s;
        QVERIFY(s.ok);
        // The dialog is given a bare pointer, so the label is declared before it and outlives it.
        // The other tests keep the same order.
        std::unique_ptr<CMOXEnhancedLabel> label = s.Label("Rel");
        QVERIFY(label);
        CMOXEditLabelDlg dialog(&s.doc, nullptr, false, label.get());
        QVERIFY(dialog.WillShow());
        QCOMPARE(dialog.windowTitle(), QString("View Label"));
        QCOMPARE(dialog.m_editName->text(), QString("Rel"));
        QCOMPARE(dialog.m_editMainline->text(), QString("Main"));
        QVERIFY(!dialog.m_editCreationDate->text().isEmpty());
        // isHidden() tells whether the widget itself was hidden. isVisible() would prove nothing,
        // since it is false for every child of a dialog that has not been shown.
        QVERIFY(dialog.m_buttonOK->isHidden() && dialog.m_buttonRemoveFile->isHidden());
        QCOMPARE(dialog.m_buttonCancel->text(), QString("Close"));
        QVERIFY(dialog.m_editName->isReadOnly() && dialog.m_editDescription->isReadOnly());
        for (QWidget* off :
             std::initializer_list<QWidget*>{dialog.m_radioScopeMainline, dialog.m_radioScopeBranch,
                                             dialog.m_checkHidden, dialog.m_buttonRemoveFile})
            QVERIFY(!off->isEnabled());
        QVERIFY(dialog.m_radioScopeMainline->isChecked());
        QCOMPARE(Shown(dialog), (QStringList{"a.txt@1", "b.txt@1"}));
        const CVRQCustSortHeaderView* keys = dialog.m_treeviewFiles->GetSortHeader();
        QCOMPARE(keys->m_primarySortCol, int(Item::kColumnRepository));
        QCOMPARE(keys->m_secondarySortCol, int(Item::kColumnFilename));
        // Shown() sorts its rows, so the real order is read from the model: a.txt lies in the
        // mainline's root and comes before b.txt in src.
        QCOMPARE(dialog.m_treeviewFiles->model()->index(0, Item::kColumnFilename).data().toString(),
                 QString("a.txt"));
        QCOMPARE(dialog.m_treewidgetHistory->GetSortHeader()->m_primarySortOrder, Qt::DescendingOrder);
        // Files labelled in the mainline: the fixed page with it.
        QCOMPARE(dialog.m_stackBranches->currentWidget(), dialog.m_pageFixedBranch);
        QCOMPARE(dialog.m_editFixedBranch->text(), QString("Main"));
        SelectFiles(dialog, {"a.txt"});
        QCOMPARE(dialog.m_labelFileCounts->text(), QString("2 files in label"));
        // The button is hidden and disabled, so the slot is called directly. A file is selected at
        // this point, so it is the view mode, and not an empty selection, that stops the removal.
        dialog.slotRemoveFile();
        QCOMPARE(dialog.GetPendingRemoveCount(), 0);
        QCOMPARE(Accept(dialog), QStringList());
        QCOMPARE(s.Updates() + s.Removals(), size_t(0));
        QCOMPARE(s.Held(label->GetDBRecordID()), std::string("Rel|Global for mainline Main||shown"));
    }

    // Each change reaches the server as one update of the label; the name
    // goes stripped and counts as changed only when it differs.
    void editModeChangesTheLabel() {
        // The held strings are in the format of Held(). The branch part shows the scope: the
        // server gives "Global for mainline Main" for a global label and the plain branch name for
        // a scoped one. Both files of Rel are labelled in Main, so choosing the branch scope turns
        // that part into "Main".
        const struct Row {
            const char* what;
            std::function<void(CMOXEditLabelDlg&)> edit;
            std::string held;
        } rows[] = {
            {"rename", [](CMOXEditLabelDlg& d) { d.m_editName->setText("  Rel 2 "); },
             "Rel 2|Global for mainline Main||shown"},
            {"description and hidden",
             [](CMOXEditLabelDlg& d) {
                 // The blanks at both ends are dropped from the description as well: " new words "
                 // is held as "new words".
                 d.m_editDescription->setText(" new words ");
                 d.m_checkHidden->setChecked(true);
             },
             "Rel|Global for mainline Main|new words|hidden"},
            {"branch scope on the files' branch",
             [](CMOXEditLabelDlg& d) { d.m_radioScopeBranch->setChecked(true); }, "Rel|Main||shown"},
        };
        for (const Row& row : rows) {
            Logged s;
            QVERIFY(s.ok);
            std::unique_ptr<CMOXEnhancedLabel> label = s.Label("Rel");
            CMOXEditLabelDlg dialog(&s.doc, nullptr, true, label.get());
            QCOMPARE(dialog.windowTitle(), QString("Edit Label"));
            // Filling the fields from the label must not count as a change, or OK on an untouched
            // dialog would send an update.
            QVERIFY2(!dialog.IsDirty(), row.what);
            row.edit(dialog);
            QCOMPARE(Accept(dialog), QStringList());
            QVERIFY2(dialog.result() == 1 && s.Updates() == 1, row.what);
            QCOMPARE(s.Held(label->GetDBRecordID()), row.held);
            CMOXRequestUpdateLabel sent;
            QVERIFY(s.record.ReadLast(CMOXRequestUpdateLabel::kType, sent));
            // Only the first row touches the name; the other two must send the flag as 0 although
            // the request is the same. The conversion to std::string makes this a comparison of
            // text and not of pointers.
            QCOMPARE(sent.m_nameChanged != 0, std::string(row.what) == "rename");
            // Creating a label uses the same request type, so this flag is what shows that the
            // existing label was changed.
            QCOMPARE(sent.m_create, uint8_t(0));
        }
    }

    // A label without files shows the branch combo: a mainline chosen there
    // goes without its suffix, a branch by its own name (not the combo's
    // text, which shows an unusual character escaped), Mainline sends no
    // branch.
    void scopeThroughTheCombo() {
        // The first and the last row both name the mainline but differ in scope: "Main" chosen as
        // a branch is held as "Main", while the mainline scope is held as "Global for mainline
        // Main".
        const struct Row {
            const char* what;
            bool mainline;
            const char* combo;
            std::string held;
        } rows[] = {
            {"the mainline in the combo", false, "Main", "Scoped|Main||shown"},
            {"another branch", false, "Dev", "Scoped|Dev||shown"},
            {"a name the list shows escaped", false, "R\xE2\x80\xAEl", "Scoped|R\xE2\x80\xAEl||shown"},
            {"the mainline scope", true, "Dev", "Scoped|Global for mainline Main||shown"},
        };
        for (const Row& row : rows) {
            Logged s(Seed(), {}, "ann", "R\xE2\x80\xAEl");
            QVERIFY(s.ok);
            // The label has no files, which is what brings up the page with the combo instead of
            // the fixed branch. Its scope is Dev, so the branch radio button is already checked.
            const uint32_t id = s.MakeLabel("Scoped", "Dev");
            std::unique_ptr<CMOXEnhancedLabel> label = s.Label("Scoped");
            CMOXEditLabelDlg dialog(&s.doc, nullptr, true, label.get());
            QCOMPARE(dialog.m_stackBranches->currentWidget(), dialog.m_pageAllBranches);
            QVERIFY(dialog.m_radioScopeBranch->isChecked());
            QVERIFY(dialog.m_comboBranch->isEnabled() && dialog.m_buttonBrowseBranches->isEnabled());
            QCOMPARE(dialog.m_labelFileCounts->text(), QString("0 of 0 files selected"));
            // The branch tree comes in the background.
            QTRY_VERIFY2(dialog.m_comboBranch->SetSelectedBranch(row.combo, "Main", true, false), row.what);
            if (std::string(row.combo) == "R\xE2\x80\xAEl")
                QCOMPARE(dialog.m_comboBranch->currentText(), QStringLiteral("R\\u{202E}l"));
            // This comes after the choice in the combo, because the mainline scope disables it.
            // The combo still has Dev chosen, and the row proves that Dev is then not sent.
            if (row.mainline) {
                dialog.m_radioScopeMainline->setChecked(true);
                QVERIFY(!dialog.m_comboBranch->isEnabled());
            }
            QVERIFY2(dialog.IsDirty(), row.what);
            const QStringList shown = Accept(dialog);
            QVERIFY2(shown.isEmpty(), qPrintable(row.what + (": " + shown.join("|"))));
            QVERIFY2(dialog.result() == 1, row.what);
            QCOMPARE(s.Held(id), row.held);
        }
    }

    // The name takes 255 characters and no more; an empty name is refused
    // before anything is sent; OK without a change sends nothing.
    void nameRules() {
        Logged s;
        QVERIFY(s.ok);
        std::unique_ptr<CMOXEnhancedLabel> label = s.Label("Rel");
        {
            CMOXEditLabelDlg dialog(&s.doc, nullptr, true, label.get());
            // Nothing was edited, so accept() closes the dialog with result 1 and without a
            // request.
            QCOMPARE(Accept(dialog), QStringList());
            QVERIFY(dialog.result() == 1 && s.Updates() == 0);
        }
        // Three blanks are refused like an empty name, since the name is stripped before it is
        // checked.
        for (const char* blank : {"", "   "}) {
            CMOXEditLabelDlg dialog(&s.doc, nullptr, true, label.get());
            dialog.m_editName->setText(blank);
            QCOMPARE(Accept(dialog), QStringList{"The label must have a name."});
            QVERIFY(dialog.result() != 1 && s.Updates() == 0);
        }
        CMOXEditLabelDlg dialog(&s.doc, nullptr, true, label.get());
        for (QLineEdit* edit : {dialog.m_editName, dialog.m_editDescription}) {
            // The text of the label has to go first, or its characters would count towards the
            // 255.
            edit->clear();
            QVERIFY(tmoxqtest::TakesAtMost(edit, 255));
        }
        QCOMPARE(Accept(dialog), QStringList());
        QCOMPARE(dialog.result(), 1);
        // TakesAtMost leaves the field filled with 255 letters n, so the same string is expected
        // back as name and as description. This shows that the server holds the full length, too.
        const std::string n255(255, 'n');
        QCOMPARE(s.Held(label->GetDBRecordID()), n255 + "|Global for mainline Main|" + n255 + "|shown");
    }

    // Files removed with a comment leave the view at once and go at OK, one
    // request per branch and comment; nothing goes after Cancel.
    void removingFiles() {
        Logged s;
        QVERIFY(s.ok);
        // src/c.txt is labelled in Dev while the seeded files are labelled in Main, so the label
        // now has files on two branches. That is what limits the scope and later splits the
        // removals.
        QVERIFY(s.LabelIn("Dev", "src/c.txt", "Rel"));
        std::unique_ptr<CMOXEnhancedLabel> label = s.Label("Rel");
        const uint32_t id = label->GetDBRecordID();
        // Listed in the sorted order of Files(), so the file of Dev comes first.
        const QStringList all = {"Dev:c.txt@1", "Main:a.txt@1", "Main:b.txt@1"};
        QCOMPARE(s.Files(id), all);
        const size_t labelled = s.Removals();  // the request that put c.txt on
        {
            CMOXEditLabelDlg dialog(&s.doc, nullptr, true, label.get());
            // Two branches: only the mainline scope can be chosen anew.
            QVERIFY(dialog.FilesOnSeveralBranches());
            QVERIFY(!dialog.m_radioScopeBranch->isEnabled() && !dialog.m_stackBranches->isEnabled());
            QVERIFY(!dialog.m_buttonRemoveFile->isEnabled());
            // The button is disabled without a selection, so the slot is called directly to reach
            // its own check.
            QCOMPARE(tmoxqtest::MessagesDuring([&] { dialog.slotRemoveFile(); }),
                     QStringList{"You must select a file to remove the label."});
            SelectFiles(dialog, {"a.txt"});
            QVERIFY(dialog.m_buttonRemoveFile->isEnabled());
            QCOMPARE(dialog.m_labelFileCounts->text(), QString("1 of 3 files selected"));
            QCOMPARE(Remove(dialog, "not this"), QStringList());
            // The view has taken the file out although no request has gone. The name column holds
            // only the file name, so src/b.txt appears as b.txt.
            QCOMPARE(Shown(dialog), (QStringList{"b.txt@1", "c.txt@1"}));
            QCOMPARE(dialog.m_labelFileCounts->text(), QString("0 of 2 files selected"));
            // The history shows the removal at once as well, before the server knows of it.
            QVERIFY(HistoryActions(dialog).contains("Label removed from file"));
            SelectFiles(dialog, {"b.txt", "c.txt"});
            QCOMPARE(Remove(dialog, nullptr), QStringList());  // the comment dialog cancelled
            // The one pending removal is a.txt from before. Cancelling the comment for b.txt and
            // c.txt added nothing and took nothing away.
            QCOMPARE(dialog.GetPendingRemoveCount(), 1);
            dialog.reject();
        }
        // Compared with the earlier count and not with zero, because LabelIn has already sent a
        // request of this type.
        QCOMPARE(s.Removals(), labelled);
        QCOMPARE(s.Files(id), all);

        CMOXEditLabelDlg dialog(&s.doc, nullptr, true, label.get());
        SelectFiles(dialog, {"a.txt"});
        Remove(dialog, "first");
        SelectFiles(dialog, {"b.txt", "c.txt"});
        // The total has gone from 3 to 2, since a.txt is already waiting to be removed.
        QCOMPARE(dialog.m_labelFileCounts->text(), QString("2 of 2 files selected"));
        Remove(dialog, "second");
        QCOMPARE(Shown(dialog), QStringList());
        QCOMPARE(dialog.m_labelFileCounts->text(), QString("0 of 0 files selected"));
        QCOMPARE(Accept(dialog), QStringList());
        QCOMPARE(dialog.result(), 1);
        // Main with "first", Main with "second", Dev with "second".
        QCOMPARE(s.Removals(), labelled + 3);
        // No field was changed, so OK sends the removals without an update of the label.
        QCOMPARE(s.Updates(), size_t(0));
        QCOMPARE(s.Files(id), QStringList());
        CMOXRequestLabelFileOrDirectory sent;
        // Only the last of the three requests is read, so the checks below stick to values that
        // they have in common. The repository is Main for the file of Dev as well, because it
        // names the mainline and not the branch.
        QVERIFY(s.record.ReadLast(CMOXRequestLabelFileOrDirectory::kType, sent));
        QCOMPARE(sent.m_apply, uint8_t(0));
        QCOMPARE(sent.m_labelId, id);
        QCOMPARE(ToQString(sent.m_repository), QString("Main"));
    }

    // Failed requests: the history only leaves the list empty; the file
    // list keeps the dialog from showing; an update failure keeps it open
    // with its changes and removals.
    void failedRequests() {
        // The error-type switch makes the server answer requests of that type with an error. Both
        // lists are requested in the dialog's constructor, so the message box comes up there,
        // before anything is shown.
        const struct Row {
            const char* fault;
            const char* prefix;
            bool shows;
            QStringList rows;
        } rows[] = {
            {"error-type=1752", "Error retrieving label history: ", true, {"a.txt@1", "b.txt@1"}},
            {"error-type=1753", "Error retrieving label file list: ", false, {}},
        };
        for (const Row& row : rows) {
            Logged s(Seed(), {"--fault", row.fault});
            QVERIFY(s.ok);
            std::unique_ptr<CMOXEnhancedLabel> label = s.Label("Rel");
            // Held by pointer so that the dialog can be built inside the lambda that collects the
            // messages and still be examined after it.
            std::unique_ptr<CMOXEditLabelDlg> dialog;
            const QStringList shown = tmoxqtest::MessagesDuring(
                [&] { dialog.reset(new CMOXEditLabelDlg(&s.doc, nullptr, true, label.get())); });
            QCOMPARE(shown.size(), 1);
            QVERIFY2(shown.first().startsWith(row.prefix), qPrintable(shown.first()));
            QCOMPARE(dialog->WillShow(), row.shows);
            QCOMPARE(dialog->m_treewidgetHistory->topLevelItemCount(), 0);
            QCOMPARE(Shown(*dialog), row.rows);
            if (row.shows) continue;
            // exec() must return 0 by itself. No step is prepared to close the dialog, so if it
            // did open the test would hang here.
            QCOMPARE(dialog->exec(), 0);
            QVERIFY(!dialog->GetFileList());
        }
        // Here the loading works and the update fails. A rename and a removal are both waiting, to
        // show what becomes of each when OK is pressed.
        Logged s(Seed(), {"--fault", "error-type=1748"});
        QVERIFY(s.ok);
        std::unique_ptr<CMOXEnhancedLabel> label = s.Label("Rel");
        CMOXEditLabelDlg dialog(&s.doc, nullptr, true, label.get());
        dialog.m_editName->setText("Other");
        SelectFiles(dialog, {"a.txt"});
        Remove(dialog, "gone");
        const QStringList shown = Accept(dialog);
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().startsWith("Error updating label: "), qPrintable(shown.first()));
        QVERIFY(dialog.result() != 1);
        QCOMPARE(dialog.m_editName->text(), QString("Other"));
        QCOMPARE(dialog.GetPendingRemoveCount(), 1);
        // The update goes before the removals, and its failure stops the rest: no removal was sent
        // and the one waiting is still there for another OK.
        QCOMPARE(s.Removals(), size_t(0));
    }

    // A removal the server refuses is told with its reason when OK sends
    // it; the file stays on the label.
    void aRefusedRemovalIsTold() {
        // Request type 1573 also puts labels on, so the files of Rel have to come from the seed
        // here and not from LabelIn.
        Logged s(Seed(), {"--fault", "error-type=1573"});
        QVERIFY(s.ok);
        std::unique_ptr<CMOXEnhancedLabel> label = s.Label("Rel");
        const uint32_t id = label->GetDBRecordID();
        CMOXEditLabelDlg dialog(&s.doc, nullptr, true, label.get());
        SelectFiles(dialog, {"a.txt"});
        QCOMPARE(Remove(dialog, "gone"), QStringList());
        // The file leaves the view when Remove is confirmed; the refusal comes only with the
        // request at OK.
        QCOMPARE(Shown(dialog), QStringList{"b.txt@1"});
        QCOMPARE(Accept(dialog), QStringList{"Error removing files from label: "
                                             "Fault switch: error reply for request type 1573."});
        // The request is recorded although it was refused, so the count shows that it was sent
        // once and not repeated.
        QCOMPARE(s.Removals(), size_t(1));
        QCOMPARE(s.Files(id), (QStringList{"Main:a.txt@1", "Main:b.txt@1"}));
    }

    // Files come in pages of 50 under a progress dialog; its Cancel keeps
    // the dialog from showing, without a message.
    void pagedLoadingAndCancel() {
        // With 50 files to a page, 120 files take three pages: 50, 50 and 20. The last one is not
        // full, so the end of the list is covered too.
        std::vector<std::string> more;
        for (int i = 0; i < 120; ++i) {
            // Adding 100 keeps the numbers at three digits, f100 to f219, so the names sort in the
            // order of their numbers.
            const std::string path = "Main/many/f" + std::to_string(100 + i) + ".txt";
            more.push_back("file " + path + " text 1 0 x");
            more.push_back("label Many " + path + " 1");
        }
        more.push_back("label One Main/src/c.txt 1");
        {
            Logged s(Seed(more));
            QVERIFY(s.ok);
            std::unique_ptr<CMOXEnhancedLabel> label = s.Label("Many");
            CMOXEditLabelDlg dialog(&s.doc, nullptr, false, label.get());
            QCOMPARE(dialog.m_labelFileCounts->text(), QString("120 files in label"));
            QCOMPARE(dialog.m_treeviewFiles->model()->rowCount(), 120);
            // One file is counted in the singular.
            std::unique_ptr<CMOXEnhancedLabel> one = s.Label("One");
            CMOXEditLabelDlg single(&s.doc, nullptr, false, one.get());
            QCOMPARE(single.m_labelFileCounts->text(), QString("1 file in label"));
        }
        // The delay makes the loading last long enough for the progress dialog to come up and be
        // cancelled.
        Logged s(Seed(more), {"--fault", "delay=40"});
        QVERIFY(s.ok);
        std::unique_ptr<CMOXEnhancedLabel> label = s.Label("Many");
        // The step returns false for any other modal window, so that it keeps waiting, and true
        // once it has cancelled the right one. Done() below then proves that the progress dialog
        // did appear.
        Driver driver({[](QWidget* modal) {
            auto* progress = dynamic_cast<CVRProgressDlg*>(modal);
            if (!progress) return false;
            progress->cancel();
            return true;
        }});
        std::unique_ptr<CMOXEditLabelDlg> dialog;
        const QStringList shown =
            driver.Run([&] { dialog.reset(new CMOXEditLabelDlg(&s.doc, nullptr, false, label.get())); });
        QVERIFY(driver.Done());
        QCOMPARE(shown, QStringList());
        QVERIFY(!dialog->WillShow());
        QCOMPARE(dialog->m_labelFileCounts->text(), QString("Operation cancelled."));
        QCOMPARE(dialog->exec(), 0);
    }

    // Without Manage Labels only files may be removed (with the labelling
    // right); the fields cannot be changed.
    void withoutTheManageRight() {
        // The added line seeds a group with bob in it, and the document logs on as bob, so the
        // dialog is opened for editing with his rights and not with ann's.
        Logged s(Seed({"group Labellers bob 9"}), {}, "bob");
        QVERIFY(s.ok);
        std::unique_ptr<CMOXEnhancedLabel> label = s.Label("Rel");
        CMOXEditLabelDlg dialog(&s.doc, nullptr, true, label.get());
        QVERIFY(dialog.m_editName->isReadOnly() && dialog.m_editDescription->isReadOnly());
        for (QWidget* off : std::initializer_list<QWidget*>{dialog.m_radioScopeMainline,
                                                            dialog.m_radioScopeBranch, dialog.m_checkHidden})
            QVERIFY(!off->isEnabled());
        SelectFiles(dialog, {"b.txt"});
        QVERIFY(dialog.m_buttonRemoveFile->isEnabled());
        Remove(dialog, "by bob");
        QCOMPARE(Accept(dialog), QStringList());
        // OK must not send an update along with the removal, as bob may not change the label
        // itself.
        QCOMPARE(s.Updates(), size_t(0));
        QCOMPARE(s.Files(label->GetDBRecordID()), QStringList{"Main:a.txt@1"});
    }

    // Quotes around the search are dropped, a single quote is removed; the
    // recent searches go back to the document.
    void searchTheFiles() {
        Logged s;
        QVERIFY(s.ok);
        // Set before the dialog is made, because its search field takes the earlier searches over
        // from the document when it is built.
        s.doc.SetLabelFileSearches({"earlier"});
        std::unique_ptr<CMOXEnhancedLabel> label = s.Label("Rel");
        {
            CMOXEditLabelDlg dialog(&s.doc, nullptr, false, label.get());
            QCOMPARE(dialog.m_editFind->GetRecentSearches(), QStringList{"earlier"});
            // Blanks around the text go first, then a pair of enclosing quotes, then any quote
            // left inside. So "a"b" in quotes becomes ab, which matches nothing, and b.t"xt
            // becomes b.txt. The folder and the mainline are searched too: src finds b.txt and
            // Main finds both. An empty text shows everything again.
            const struct Case {
                const char* text;
                QStringList rows;
            } cases[] = {
                {" \"a.txt\" ", {"a.txt@1"}},     {"b.t\"xt", {"b.txt@1"}}, {"src", {"b.txt@1"}},
                {"Main", {"a.txt@1", "b.txt@1"}}, {"\"a\"b\"", {}},         {"", {"a.txt@1", "b.txt@1"}},
            };
            for (const Case& c : cases) {
                // Emitting the signal stands in for typing and waiting, so the filter is applied
                // before the next line reads the rows.
                emit dialog.m_editFind->signalSearchTextEntered(c.text);
                QCOMPARE(Shown(dialog), c.rows);
            }
            dialog.m_editFind->SetRecentSearches({"later", "earlier"});
        }
        // Read after the block has ended and the dialog is gone. It was neither accepted nor
        // rejected, so the searches are handed back without either of them.
        QCOMPARE(s.doc.GetLabelFileSearches(), (QStringList{"later", "earlier"}));
    }

    // View opens the viewer for the selected label; Edit the editor, and
    // the list is reloaded afterwards; in select mode a double-click views.
    void openedFromTheLabelsDialog() {
        Logged s;
        QVERIFY(s.ok);
        // A second label makes the selection matter: opening the wrong row would show "Other" in
        // the name field.
        s.MakeLabel("Other", "");
        // Viewing has to come first. The edit pass renames Rel on the server, and a pass after it
        // would find no row of that name to select.
        for (const bool edit : {false, true}) {
            CMOXLabelsDlg labels(&s.doc, nullptr, false, "Main", "Main", false, false);
            // release() gives the list to the dialog, so nothing is emptied or deleted here.
            labels.SetLabelList(s.Labels().release());
            for (int i = 0; i < labels.m_treewidgetLabels->topLevelItemCount(); ++i) {
                QTreeWidgetItem* row = labels.m_treewidgetLabels->topLevelItem(i);
                row->setSelected(row->text(CMOXLabelsDlg::kColumnName) == "Rel");
            }
            QVERIFY(labels.m_buttonView->isEnabled() && labels.m_buttonEdit->isEnabled());
            QString seen;
            // Starts as the opposite of what is expected, so the comparison below fails if the
            // step never ran.
            bool editMode = !edit;
            Driver driver({On<CMOXEditLabelDlg>([&](CMOXEditLabelDlg& d) {
                seen = d.m_editName->text();
                editMode = d.IsEditMode();
                if (d.IsEditMode()) d.m_editName->setText("Renamed");
                // Either button closes the modal dialog, which lets the click that opened it
                // return.
                d.IsEditMode() ? d.m_buttonOK->click() : d.m_buttonCancel->click();
            })});
            driver.Run([&] { (edit ? labels.m_buttonEdit : labels.m_buttonView)->click(); });
            QVERIFY(driver.Done());
            QCOMPARE(seen, QString("Rel"));
            QCOMPARE(editMode, edit);
            QCOMPARE(labels.GetLabelsChanged(), edit);
            QStringList names;
            for (int i = 0; i < labels.m_treewidgetLabels->topLevelItemCount(); ++i)
                names << labels.m_treewidgetLabels->topLevelItem(i)->text(CMOXLabelsDlg::kColumnName);
            names.sort();
            // The new name can only come from a fresh list, since the dialog was given one with
            // "Rel" in it. After viewing, the names are as before.
            QCOMPARE(names, edit ? (QStringList{"Other", "Renamed"}) : (QStringList{"Other", "Rel"}));
        }
        CMOXLabelsDlg select(&s.doc, nullptr, true, "Main", "Main", false, false);
        select.SetLabelList(s.Labels().release());
        // Any row will do, as only the mode of the opened dialog is checked.
        QTreeWidgetItem* first = select.m_treewidgetLabels->topLevelItem(0);
        first->setSelected(true);
        bool viewed = false;
        Driver driver({On<CMOXEditLabelDlg>([&](CMOXEditLabelDlg& d) {
            viewed = !d.IsEditMode();
            d.reject();
        })});
        // The signal is emitted by hand in place of a real double-click, with the row and a
        // column.
        driver.Run([&] { emit select.m_treewidgetLabels->itemDoubleClicked(first, 0); });
        QVERIFY(driver.Done() && viewed);
        QVERIFY(!select.GetLabelsChanged());
    }

    // The saved layout: size, files columns and history columns; any other
    // count of segments restores nothing.
    void savedLayout() {
        Logged s;
        QVERIFY(s.ok);
        std::unique_ptr<CMOXEnhancedLabel> label = s.Label("Rel");
        CMOXDialogConfigurationManager& layouts = s.doc.GetDialogConfigurationManager();
        // The parts are divided by bars: a leading number, width and height, the columns of the
        // files, then those of the history. A width of -1 means that nothing may be restored. The
        // second row lacks the history part. The third has as many bars as the first but begins
        // with 1 instead of 0, and it is not restored either.
        const struct Row {
            const char* saved;
            int width;
        } rows[] = {{"0|700,640|0,90;1,200;2,200;3,50;|0,120;1,80;2,80;3,80;4,100;|", 700},
                    {"0|710,640|0,90;|", -1},
                    {"1|720,640|0,90;|0,120;|", -1}};
        for (const Row& row : rows) {
            QVERIFY(layouts.SetSavedConfiguration(kMOXDialogType_EditLabel, CZQString(row.saved)));
            CMOXEditLabelDlg dialog(&s.doc, nullptr, true, label.get());
            // The width is checked on the shown dialog, because the saved size is to be in force
            // by then.
            dialog.show();
            if (row.width > 0)
                QCOMPARE(dialog.width(), row.width);
            else
                QVERIFY(dialog.width() != 710 && dialog.width() != 720);
            if (row.width > 0) QCOMPARE(dialog.m_treeviewFiles->columnWidth(0), 90);
            // Hiding is enough to save the layout; the dialog is neither accepted nor rejected
            // here.
            dialog.hide();
            const QString saved = ToQString(layouts.GetSavedConfiguration(kMOXDialogType_EditLabel));
            // Whatever was stored before, the text written now starts with 0 and the present
            // width, so a layout that was not restored is replaced by one in the current form. For
            // the first row it begins with "0|700,".
            QVERIFY2(saved.startsWith(QString("0|%1,").arg(dialog.width())), qPrintable(saved));
            QCOMPARE(saved.count('|'), 4);
        }
    }

    // A picture of the dialog when TMOX_SCREENSHOT_DIR is set.
    void picture() {
        const QByteArray folder = qgetenv("TMOX_SCREENSHOT_DIR");
        if (folder.isEmpty()) QSKIP("TMOX_SCREENSHOT_DIR not set");
        Logged s;
        QVERIFY(s.ok);
        // Puts files of two branches into the picture, so it shows the dialog with the branch
        // scope disabled.
        QVERIFY(s.LabelIn("Dev", "src/c.txt", "Rel"));
        std::unique_ptr<CMOXEnhancedLabel> label = s.Label("Rel");
        CMOXEditLabelDlg dialog(&s.doc, nullptr, true, label.get());
        SelectFiles(dialog, {"b.txt"});
        dialog.show();
        // Grabbing waits until the window is really on screen, so the layout has been applied.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The folder must already exist: save() does not create it and returns false, which fails
        // the test.
        QVERIFY(dialog.grab().save(QDir(folder).filePath("edit-label.png")));
    }
};

// The class with Q_OBJECT is declared in this source file and not in a header, so the output of
// moc has to be included at the end, after the class.
TMOX_QTEST_CLASS(CMOXEditLabelDlgTest)
#include "CMOXEditLabelDlg_test.moc"
