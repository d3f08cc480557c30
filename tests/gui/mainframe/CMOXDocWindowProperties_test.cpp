// The main window's Info through the devserver, triggered as the user does:
// a selected file's properties shown, a changed type or keyword expansion
// saved (only what changed goes out) and read back; refused rights leave
// nothing to edit; a repository's code review and workflow saved and read
// back; the workflow "Use parent repository workflow" stands for, found up
// the parents; the operation dialogs' Info opens the same dialog.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "foundation/containers/CZQStringList.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/branchdiff/CMOXBranchDiffDlg.h"
#include "gui/branchdiff/CMOXBranchDiffResultsDlg.h"
#include "gui/branchdiff/CMOXBranchDiffTreeModel.h"
#include "gui/branchdiff/CMOXBranchDiffTreeView.h"
#include "gui/browse/CMOXSourceView.h"
#include "records/CMOXBranch.h"
#include "records/CMOXBranchDiffResultsObj.h"
#include "support/qt/ModalSteps.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/operations/MOXPropertiesFileDlg.h"
#include "gui/operations/CGenericListSelectDlg.h"
#include "gui/operations/MOXPropertiesRepoDlg.h"
#include "gui/run/CGenericFilesCommentsDlg.h"
#include "comms/CMOXComms.h"
#include "protocol/CMOXRequestDeleteFileOrDirectory.h"
#include "protocol/CMOXRequestProperty.h"
#include "protocol/CMOXRequestRepositorySecurity.h"
#include "protocol/CMOXRequestShadowFolder.h"
#include "records/CShadowFolderStub.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/CommandTables.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

// Property requests the Info command makes before a Restore's reload.
constexpr int kPropertyRequestsBeforeReload = 1;

namespace propertiestest {

// The property requests a devserver started with "--fault record=PATH" has
// read, in order.
std::vector<std::unique_ptr<CMOXRequestProperty>> RecordedPropertyRequests(const QString& path) {
    // A file that cannot be opened gives the same empty list as a server that has read no property
    // request. Tests that expect requests therefore also check a count, such as one save, and do
    // not rely on a loop over the result alone.
    std::vector<std::unique_ptr<CMOXRequestProperty>> out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return out;
    // The whole file is read again at each call, so the result is a snapshot. Tests take the size
    // of one snapshot before an action and walk a later one from that index; this works only while
    // the record grows at its end.
    for (const QByteArray& line : file.readAll().split('\n')) {
        // A record line is the type number, a space, then the request's bytes in hex. The space
        // belongs to the prefix so that a longer number starting with the same digits does not
        // match; the prefix is five characters, which is why the hex starts at position 5.
        if (!line.startsWith("1580 ")) continue;
        const QByteArray bytes = QByteArray::fromHex(line.mid(5));
        CZQReqBuffer buffer;
        buffer.AddDetail(bytes.constData(), static_cast<unsigned>(bytes.size()));
        // The recorded bytes begin with the request's header. The cursor is moved past it because
        // the request object reads its own fields from where the cursor stands.
        buffer.SetCursor(CZQReqBuffer::kHeaderSize);
        out.push_back(std::make_unique<CMOXRequestProperty>());
        out.back()->GetRequestDetailsFromBuffer(buffer);
    }
    return out;
}

// The request types a devserver started with "--fault record=PATH" has
// read, in order.
QStringList RecordedTypes(const QString& path) {
    QStringList out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return out;
    // The split leaves an empty piece after the last newline, which would otherwise count as a
    // type. The type stays text here, so tests compare it with strings such as "1580" and use list
    // positions for the order of requests.
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.isEmpty()) out << QString::fromLatin1(line.left(line.indexOf(' ')));
    return out;
}

// The row of the comparison tree whose second side has that name.
QModelIndex FindRow(const QAbstractItemModel& model, const QString& name, const QModelIndex& parent = QModelIndex()) {
    // The search goes depth first and tests a row before its children, so with equal names the
    // upper row wins. An invalid index is returned when nothing matches, and callers must test for
    // it.
    for (int i = 0; i < model.rowCount(parent); ++i) {
        const QModelIndex at = model.index(i, 0, parent);
        const CMOXBranchDiffTreeModelItem* item = CMOXBranchDiffTreeModel::ItemOf(at);
        // A row may have no item or no record behind it. Such a row cannot match, but its children
        // are still searched, since a wanted repository can lie below it.
        if (item && item->GetRow() && ToQString(item->GetRow()->m_name2) == name) return at;
        const QModelIndex below = FindRow(model, name, at);
        if (below.isValid()) return below;
    }
    return QModelIndex();
}

// A devserver with Demo/src/main.c (text, one version); extra arguments
// after it.
class Seeded {
public:
    // The extra arguments come after the basic ones because they build on them: "remove
    // Demo/src/old.c" needs the repository Demo/src to be there already. A test that logs in as
    // another user must both seed that user and pass the name here.
    explicit Seeded(std::vector<std::string> extra = {}, const char* user = "demo") {
        record = m_files.path() + "/requests.txt";
        // The double backslash puts a backslash and an n into the argument, not a line break, so
        // one file line stays one argument.
        std::vector<std::string> args{"--fault", "record=" + record, "--line", "repo Demo/src", "--line",
                                      "file Demo/src/main.c text 1 86400 one\\n"};
        args.insert(args.end(), extra.begin(), extra.end());
        // The outcome is kept in a field instead of being checked here, because a QVERIFY inside a
        // constructor would leave only the constructor and the test would run on. Each test checks
        // the field first.
        ok = mainwintest::StartServer(server, args);
        // The login is saved only when the server runs, as there is no port to save otherwise. It
        // must be saved before a window logs in, so a test makes this object before its window.
        if (ok) mainwintest::SaveServer(server.port(), user, user);
    }
    QString Record() const { return QString::fromStdString(record); }
    // Members are destroyed in reverse order, so the directory, declared first, outlives the
    // server that writes its record into it. Moving this below the server would turn that round.
    tmoxtest::TempDir m_files;
    tmoxtest::DevServer server;
    std::string record;
    bool ok = false;
};

// What one Info dialog showed.
struct Shown {
    // The values are copied out of the dialog because the checks run after the command has
    // returned, when the dialog is closed. Checking inside the answer would not do: a failing
    // QCOMPARE there leaves only the lambda, not the test.
    QString title, branch, file, version, type, keyword, cancel;
    bool okVisible = false, typeEnabled = false, keywordEnabled = false;
    bool checkOutTab = false, sharingTab = false;
};

// This must run while the dialog is open, since isVisible() is false for each child of a hidden
// window, and before any choice is made, so that the values are those the dialog loaded.
Shown Read(CMOXPropertiesFileDlg& d) {
    Shown s;
    s.title = d.windowTitle();
    s.branch = d.m_editBranch->text();
    s.file = d.m_editFile->text();
    s.version = d.m_editVersion->text();
    s.type = d.m_comboFileType->currentText();
    s.keyword = d.m_comboExpandKeywords->currentText();
    s.cancel = d.m_buttonCancel->text();
    s.okVisible = d.m_buttonOK->isVisible();
    s.typeEnabled = d.m_comboFileType->isEnabled();
    s.keywordEnabled = d.m_comboExpandKeywords->isEnabled();
    // The tab is looked up by its page, not by a fixed position. A page that is not in the tab
    // widget gives index -1, which reads as a disabled tab.
    s.checkOutTab = d.m_tab->isTabEnabled(d.m_tab->indexOf(d.m_tabCheckOut));
    s.sharingTab = d.m_tab->isTabEnabled(d.m_tab->indexOf(d.m_tabSharing));
    return s;
}

// Chooses the entry of a list whose text is given, as a user's click does.
void Choose(QComboBox* combo, const QString& text) {
    // An unknown text gives -1, which clears the list's selection. A misspelt choice therefore
    // shows up later as a save that is absent or carries another value.
    const int index = combo->findText(text);
    combo->setCurrentIndex(index);
    // setCurrentIndex() does not emit activated(); Qt sends that signal only for a user's choice.
    // It is emitted by hand so that the dialog's handlers for a user's choice run, also when the
    // entry was already the current one.
    emit combo->activated(index);
}


// What one repository Info dialog showed.
struct RepoShown {
    // The counts stay text, because the tests compare what the fields display.
    QString title, branch, repository, total, accessible, removed, checkIn;
    QStringList removedItems;
    bool configureReview = false, noWorkflow = false, parentWorkflow = false, okEnabled = false;
};

RepoShown ReadRepo(CMOXPropertiesRepoDlg& d) {
    RepoShown s;
    s.title = d.windowTitle();
    s.branch = d.m_peditBranch->text();
    s.repository = d.m_peditRepo->text();
    s.total = d.m_peditTotalFiles->text();
    s.accessible = d.m_peditAccessibleFiles->text();
    s.removed = d.m_peditRemovedFiles->text();
    for (int i = 0; i < d.m_treewidgetRemovedItems->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = d.m_treewidgetRemovedItems->topLevelItem(i);
        // Name and kind are joined into one string, as in "old.c/file" or "B/repository". The rows
        // keep the order of the tree, so comparing the lists also checks the sorting.
        s.removedItems << row->text(0) + QLatin1Char('/') + row->text(1);
    }
    s.configureReview = d.m_radioConfigureCodeReview->isChecked();
    s.checkIn = d.m_comboCodeReviewCheckIn->currentText();
    s.noWorkflow = d.m_radioNoWorkflow->isChecked();
    s.parentWorkflow = d.m_radioUseParentWorkflow->isChecked();
    // A button can be enabled while hidden, so both are needed before OK counts as usable.
    s.okEnabled = d.m_buttonOK->isEnabled() && d.m_buttonOK->isVisible();
    return s;
}

}  // namespace propertiestest

// Each test has its own server, window and record file, so no server state passes from one to the
// next. The pattern is the same throughout: an answerer is set up first, then the command is
// triggered. The trigger returns only when the modal dialog has closed, so what the dialog showed
// is collected inside the answer and checked afterwards.
class CMOXDocWindowPropertiesTest : public QObject {
    Q_OBJECT

private slots:
    // The pictures (the check-mark pointer among them).
    void initTestCase() { MOXLoadAllResources(); }
    // Type and keyword choices in turn: each save sends only what differs
    // from the loaded record, and the next Info reads it back.
    void infoOnAFileSavesWhatChangedAndReadsItBack() {
        // Declared before the window so that the window is destroyed first, while the server it is
        // connected to still runs.
        propertiestest::Seeded seeded;
        QVERIFY2(seeded.ok, seeded.server.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        QAction* command = window.GetActions().actionProperties->m_pMenuAction;
        // One pass of the loop: what the dialog must show on opening, what is then chosen, and
        // which flags and values the save must carry.
        struct Step {
            const char* type;     // chosen, or null to keep
            const char* keyword;  // chosen, or null to keep
            // Read in the dialog before the choice.
            const char* shownType;
            const char* shownKeyword;
            bool keywordEnabled;
            // What the save sent.
            int setType, sentType, setKeyword, sentKeyword;
        };
        // The passes build on each other: what one chooses, the next must show. Pass one turns
        // Text into Binary and sends type 3. Pass two finds Binary with the keyword list disabled,
        // then sends type 5 and keyword value 2. Pass three keeps the type, so its type flag must
        // be 0 and only keyword value 1 goes out. Reordering the rows breaks the expected values.
        const Step steps[] = {
            {"Binary", nullptr, "Text", "Server Default", true, 1, 3, 0, 0},
            {"UTF-8 Text", "On", "Binary", "Server Default", false, 1, 5, 1, 2},
            {nullptr, "Off", "UTF-8 Text", "On", true, 0, 0, 1, 1},
        };
        for (const Step& step : steps) {
            // The file is selected again in each pass, because a save is followed by a refresh and
            // the earlier selection is not relied on.
            QVERIFY(mainwintest::SelectFile(*view, QStringLiteral("main.c")));
            // Requests from this index on belong to this pass; the earlier ones come from the
            // login and from previous passes.
            const size_t before = propertiestest::RecordedPropertyRequests(seeded.Record()).size();
            propertiestest::Shown shown;
            // The start value -1 is neither Accepted nor Rejected, so a dialog that never opened
            // cannot pass for either.
            int result = -1;
            mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
                auto* info = qobject_cast<CMOXPropertiesFileDlg*>(dialog);
                if (!info) return;
                shown = propertiestest::Read(*info);
                // The type is chosen before the keyword expansion because the keyword list depends
                // on it: in the second pass the dialog opens on Binary with that list disabled.
                if (step.type) propertiestest::Choose(info->m_comboFileType, QString::fromUtf8(step.type));
                if (step.keyword) propertiestest::Choose(info->m_comboExpandKeywords, QString::fromUtf8(step.keyword));
                info->m_buttonOK->click();
                // The result is read straight after the click. It is Accepted only if OK really
                // closed the dialog; had the save been refused and the dialog stayed open, it
                // would still be the initial 0.
                result = info->result();
            });
            command->trigger();
            QCOMPARE(answers.dialogsSeen(), 1);
            QCOMPARE(result, int(QDialog::Accepted));
            QCOMPARE(shown.title, QStringLiteral("Info"));
            QCOMPARE(shown.branch, QStringLiteral("Demo"));
            QCOMPARE(shown.file, QStringLiteral("Demo/src/main.c"));
            QCOMPARE(shown.version, QStringLiteral("1"));
            QCOMPARE(shown.type, QString::fromUtf8(step.shownType));
            QCOMPARE(shown.keyword, QString::fromUtf8(step.shownKeyword));
            QCOMPARE(shown.keywordEnabled, step.keywordEnabled);
            QVERIFY(shown.okVisible && shown.typeEnabled);
            // Nothing in the seeded data checks the file out or shares it, and both tabs are
            // expected to be disabled.
            QVERIFY(!shown.checkOutTab && !shown.sharingTab);
            const auto sent = propertiestest::RecordedPropertyRequests(seeded.Record());
            // The load, the save, and the refresh's reads (none of them set anything).
            QVERIFY(sent.size() >= before + 2);
            int saves = 0;
            for (size_t i = before; i < sent.size(); ++i) {
                const CMOXRequestProperty& r = *sent[i];
                // A request that sets neither value is a read, either the dialog's load or the
                // refresh, and does not count as a save.
                if (!r.m_setFileType && !r.m_setKeywordExpansion) continue;
                ++saves;
                QCOMPARE(int(r.m_setFileType), step.setType);
                // The value is compared only when its flag is expected. In the third pass the flag
                // must be 0, and what the type field then holds is not tested.
                if (step.setType) QCOMPARE(int(r.m_fileType), step.sentType);
                QCOMPARE(int(r.m_setKeywordExpansion), step.setKeyword);
                if (step.setKeyword) QCOMPARE(int(r.m_keywordExpansion), step.sentKeyword);
                QVERIFY(!r.m_setIntegration && !r.m_setWorkflow && !r.m_setCodeReview);
            }
            // Exactly one: two changes made together, as in the second pass, must go out in a
            // single request, not one each.
            QCOMPARE(saves, 1);
            QCOMPARE(answers.messages(), QStringList());
            // After the dialog has closed, the window must accept refreshes again; otherwise the
            // next pass would work on old data.
            QVERIFY(window.IsRefreshAllowed());
        }
        // The last choices read back; closing unchanged sends nothing.
        QVERIFY(mainwintest::SelectFile(*view, QStringLiteral("main.c")));
        // Marks the start of the last opening, in which OK is clicked with nothing chosen. Each
        // property request from here on must be a read.
        const size_t before = propertiestest::RecordedPropertyRequests(seeded.Record()).size();
        propertiestest::Shown shown;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            if (auto* info = qobject_cast<CMOXPropertiesFileDlg*>(dialog)) {
                shown = propertiestest::Read(*info);
                info->m_buttonOK->click();
            }
        });
        command->trigger();
        QCOMPARE(shown.type, QStringLiteral("UTF-8 Text"));
        QCOMPARE(shown.keyword, QStringLiteral("Off"));
        const auto after = propertiestest::RecordedPropertyRequests(seeded.Record());
        for (size_t i = before; i < after.size(); ++i)
            QVERIFY(!after[i]->m_setFileType && !after[i]->m_setKeywordExpansion);
    }

    // The file's state moved on the server after the list was read: Info
    // shows the server's state, and a save of only the file type opens no
    // change state dialog for the state the file already has.
    void aStateUnchangedAgainstTheServerOpensNoStateChange() {
        propertiestest::Seeded seeded;
        QVERIFY2(seeded.ok, seeded.server.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        // The file is selected before its state is changed on the server, so the row still carries
        // the old state when Info is opened on it.
        QVERIFY(mainwintest::SelectFile(*view, QStringLiteral("main.c")));
        // Another client moves it to In Review; the list still says New.
        CZQStringList paths;
        paths.AddStringToList(CZQString("Demo/src/main.c"));
        // The call goes directly to the comms object and not through a command of the window, so
        // the list is not told of the new state. That difference between list and server is what
        // this test needs.
        QVERIFY(window.Comms()->SetStates("Demo", paths, CZQString(), 2, "review", false, nullptr).Ok());
        paths.EmptyListAndDeleteContents();
        QStringList seen;
        QString state;
        int result = -1;
        QStringList messages;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            // The class name is noted before the cast, so a dialog of another class also gets into
            // the list and makes the later comparison fail.
            seen << dialog->metaObject()->className();
            auto* info = qobject_cast<CMOXPropertiesFileDlg*>(dialog);
            if (!info) return;
            state = info->m_comboState->currentText();
            propertiestest::Choose(info->m_comboFileType, QStringLiteral("Binary"));
            // Whatever opens from OK is seen, then closed.
            mainwintest::ModalAnswerer inner(
                [&](QDialog* opened) { seen << opened->metaObject()->className(); });
            // The click returns only after whatever it opened has closed again. A change state
            // dialog would therefore already be in the list of dialogs seen when the next line
            // runs.
            info->m_buttonOK->click();
            // Boxes opened from OK are collected by the inner answerer, which ends with this
            // lambda, so its messages are copied out here and later added to those of the outer
            // one.
            messages << inner.messages();
            result = info->result();
        });
        window.GetActions().actionProperties->m_pMenuAction->trigger();
        QCOMPARE(state, QStringLiteral("In Review"));
        QCOMPARE(seen, QStringList{"CMOXPropertiesFileDlg"});
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(answers.messages() + messages, QStringList());
        const auto sent = propertiestest::RecordedPropertyRequests(seeded.Record());
        // The whole record is counted without a start mark, since this test makes only one save of
        // a type. The value 3 is the one Binary sends.
        int typeSaves = 0;
        for (const auto& request : sent)
            if (request->m_setFileType && request->m_fileType == 3) ++typeSaves;
        QCOMPARE(typeSaves, 1);
    }

    // Leaving Mac Binary warns at each choice while it stands.
    void aTypeChangeThatConvertsNothingWarns() {
        // The type is given as a number here, 4, which the dialog must show as "Mac Binary".
        propertiestest::Seeded seeded({"--line", "file Demo/src/art.bin 4 1 86400 bytes"});
        QVERIFY2(seeded.ok, seeded.server.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        QVERIFY(mainwintest::SelectFile(*view, QStringLiteral("art.bin")));
        QString type;
        QStringList seen;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* info = qobject_cast<CMOXPropertiesFileDlg*>(dialog);
            if (!info) return;
            type = info->m_comboFileType->currentText();
            // The warnings open inside this answer: a second answerer closes them.
            mainwintest::ModalAnswerer warnings;
            // Three choices, two warnings. Binary differs from the loaded Mac Binary and warns;
            // the keyword choice warns again because Binary still stands; going back to Mac Binary
            // warns of nothing.
            propertiestest::Choose(info->m_comboFileType, QStringLiteral("Binary"));
            propertiestest::Choose(info->m_comboExpandKeywords, QStringLiteral("Off"));
            propertiestest::Choose(info->m_comboFileType, QStringLiteral("Mac Binary"));
            // The warnings are copied before Cancel, so the list holds only what the three choices
            // caused.
            seen = warnings.messages();
            info->m_buttonCancel->click();
        });
        window.GetActions().actionProperties->m_pMenuAction->trigger();
        QCOMPARE(type, QStringLiteral("Mac Binary"));
        // Each activation while the type differs from Mac Binary warns; back at
        // Mac Binary nothing does.
        QCOMPARE(seen.size(), 2);
        for (const QString& text : seen) QVERIFY(text.startsWith("Warning: A Mac Binary file is an encoded file."));
        // The dialog was cancelled, so no request in the whole record may set a type, in spite of
        // the choices made.
        for (const auto& r : propertiestest::RecordedPropertyRequests(seeded.Record()))
            QVERIFY(!r->m_setFileType);
    }

    // A user whose groups grant none of the changes gets nothing to edit.
    void refusedRightsLeaveOnlyClose() {
        // The seeded user and the last argument belong together: the first makes eve known to the
        // server and puts her in a group, the second makes the window log in as her and not as
        // demo.
        propertiestest::Seeded seeded({"--user", "eve:eve", "--line", "group Viewers eve -"}, "eve");
        QVERIFY2(seeded.ok, seeded.server.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        QVERIFY(mainwintest::SelectFile(*view, QStringLiteral("main.c")));
        propertiestest::Shown shown;
        // Both start with the value that fails the test, so a dialog that never opens cannot pass
        // as one with nothing to edit.
        bool stateEnabled = true, overrideShown = true;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* info = qobject_cast<CMOXPropertiesFileDlg*>(dialog);
            if (!info) return;
            shown = propertiestest::Read(*info);
            stateEnabled = info->m_comboState->isEnabled();
            overrideShown = info->m_checkOverrideWorkflow->isVisible();
            info->m_buttonCancel->click();
        });
        window.GetActions().actionProperties->m_pMenuAction->trigger();
        QCOMPARE(shown.file, QStringLiteral("Demo/src/main.c"));
        QCOMPARE(shown.type, QStringLiteral("Text"));
        // With nothing to save OK is hidden, not just disabled, and the other button reads Close,
        // since there is nothing to cancel.
        QVERIFY(!shown.okVisible);
        QCOMPARE(shown.cancel, QStringLiteral("&Close"));
        QVERIFY(!shown.typeEnabled && !shown.keywordEnabled && !stateEnabled && !overrideShown);
    }

    // The focused repository tree's repository: its counts and removed
    // files; a code review and a workflow change saved one after the other,
    // each request carrying only its own change, and read back.
    void infoOnARepositorySavesWhatChangedAndReadsItBack() {
        // One live and one removed file give the counts expected below: 2 in total, 1 accessible
        // (main.c) and 1 removed (old.c).
        propertiestest::Seeded seeded({"--line", "file Demo/src/old.c text 1 86400 gone\\n", "--line",
                                       "remove Demo/src/old.c"});
        QVERIFY2(seeded.ok, seeded.server.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        QAction* command = window.GetActions().actionProperties->m_pMenuAction;
        enum Change { kReview, kWorkflow, kNothing };
        struct Step {
            Change change;
            bool configureShown, noWorkflowShown;
            const char* checkInShown;
        };
        // Each row shows what the earlier ones saved. At first neither setting is the repository's
        // own; after the review change the dialog must show it configured with "Required"; after
        // the workflow change it must show "no workflow" as well. The last pass changes nothing
        // and proves that both were kept.
        const Step steps[] = {
            {kReview, false, false, "Enabled"},
            {kWorkflow, true, false, "Required"},
            {kNothing, true, true, "Required"},
        };
        for (const Step& step : steps) {
            // Info acts on the repository only while the repository tree has the focus; with the
            // file list focused it would act on a file. Focus can arrive after the call that asks
            // for it, so the test waits for it up to five seconds before triggering.
            window.activateWindow();
            QVERIFY(view->SetFocusToRepo());
            QTRY_VERIFY_WITH_TIMEOUT(view->RepoTreeHasFocus(), 5000);
            const size_t before = propertiestest::RecordedPropertyRequests(seeded.Record()).size();
            propertiestest::RepoShown shown;
            int result = -1;
            // Counts the requests recorded while the dialog is open and before OK, which separates
            // the requests of the load from those that OK sends.
            size_t atOk = 0;
            mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
                auto* info = qobject_cast<CMOXPropertiesRepoDlg*>(dialog);
                if (!info) return;
                shown = propertiestest::ReadRepo(*info);
                atOk = propertiestest::RecordedPropertyRequests(seeded.Record()).size();
                if (step.change == kReview) {
                    // click() is used and not setChecked(), because only a click emits clicked()
                    // and so runs handlers connected to a user's choice.
                    info->m_radioConfigureCodeReview->click();
                    info->m_comboCodeReviewCheckIn->setCurrentIndex(info->m_comboCodeReviewCheckIn->findText("Required"));
                } else if (step.change == kWorkflow) {
                    info->m_radioNoWorkflow->click();
                }
                info->m_buttonOK->click();
                result = info->result();
            });
            command->trigger();
            QCOMPARE(answers.dialogsSeen(), 1);
            QCOMPARE(answers.messages(), QStringList());
            QCOMPARE(result, int(QDialog::Accepted));
            QCOMPARE(shown.title, QStringLiteral("Info"));
            QCOMPARE(shown.branch, QStringLiteral("Demo"));
            QCOMPARE(shown.repository, QStringLiteral("Demo/src"));
            QCOMPARE(shown.total, QStringLiteral("2"));
            QCOMPARE(shown.accessible, QStringLiteral("1"));
            QCOMPARE(shown.removed, QStringLiteral("1"));
            QCOMPARE(shown.removedItems, QStringList{QStringLiteral("old.c/file")});
            QVERIFY(shown.okEnabled);
            QCOMPARE(shown.configureReview, step.configureShown);
            // The check-in choice is compared only when the repository has its own code review. In
            // the first pass the review is not configured here, and the text of the list is left
            // unchecked.
            if (shown.configureReview) QCOMPARE(shown.checkIn, QString::fromUtf8(step.checkInShown));
            QCOMPARE(shown.noWorkflow, step.noWorkflowShown);
            const auto sent = propertiestest::RecordedPropertyRequests(seeded.Record());
            int saves = 0;
            for (size_t i = before; i < sent.size(); ++i) {
                const CMOXRequestProperty& r = *sent[i];
                // Reads are passed over; any request that sets a review, a workflow or integration
                // is taken as a save and checked in full.
                if (!r.m_setCodeReview && !r.m_setWorkflow && !r.m_setIntegration) continue;
                ++saves;
                // A repository is named by its parent's path and its own name, so Demo/src is sent
                // as location "Demo" and item "src".
                QCOMPARE(ToQString(r.m_location), QStringLiteral("Demo"));
                QCOMPARE(ToQString(r.m_itemName), QStringLiteral("src"));
                QVERIFY(!r.m_setIntegration && !r.m_setFileType && !r.m_setKeywordExpansion);
                QCOMPARE(int(r.m_setCodeReview), step.change == kReview ? 1 : 0);
                QCOMPARE(int(r.m_setWorkflow), step.change == kWorkflow ? 1 : 0);
                if (r.m_setCodeReview) {
                    // Having its own review means that the parent's is no longer used. "Required"
                    // for check-in is sent as 3; the setting for added files was not touched and
                    // goes along as 1, so one request carries the unchanged parts of the review
                    // too.
                    QCOMPARE(int(r.m_codeReviewUsesParent), 0);
                    QCOMPARE(int(r.m_codeReview.m_onCheckin), 3);
                    QCOMPARE(int(r.m_codeReview.m_onAddFiles), 1);
                }
                if (r.m_setWorkflow) QCOMPARE(int(r.m_workflowMode), 0);
            }
            // OK without a change must not set anything, although it does send a request, as the
            // count below shows.
            QCOMPARE(saves, step.change == kNothing ? 0 : 1);
            // OK sends the repository's one property request, changed or not.
            int atOkSent = 0;
            for (size_t i = atOk; i < sent.size(); ++i)
                if (ToQString(sent[i]->m_location) == QStringLiteral("Demo") &&
                    ToQString(sent[i]->m_itemName) == QStringLiteral("src"))
                    ++atOkSent;
            QCOMPARE(atOkSent, 1);
        }
    }

    // Removed items: two restored and one destroyed from the Removed Items
    // tab (by its buttons, and by its context menu's command), each after
    // its comments; the next Info lists none of them, and shows the restored
    // files among the accessible ones.
    void removedItemsAreRestoredAndDestroyed() {
        // Three files are removed besides the live main.c, so the dialog starts with one
        // accessible file. They are removed in the order old, gone, back but are expected sorted
        // by name: back.c, gone.c, old.c.
        propertiestest::Seeded seeded({"--line", "file Demo/src/old.c text 1 86400 old\\n", "--line",
                                       "file Demo/src/gone.c text 1 86400 gone\\n", "--line",
                                       "file Demo/src/back.c text 1 86400 back\\n", "--line",
                                       "remove Demo/src/old.c", "--line", "remove Demo/src/gone.c", "--line",
                                       "remove Demo/src/back.c"});
        QVERIFY2(seeded.ok, seeded.server.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        QAction* command = window.GetActions().actionProperties->m_pMenuAction;
        struct Step {
            const char* row;  // selected, then Restore or Destroy
            bool restore;
            bool byCommand;  // the context menu's command instead of the button
            QStringList listedBefore;
            const char* accessibleBefore;
        };
        // The accessible count follows the steps: 1 at the start, 2 once old.c is restored, still
        // 2 after gone.c is destroyed, and 3 once back.c is restored. The last row names no file
        // and only reads the final state.
        const Step steps[] = {
            {"old.c", true, false, {"back.c/file", "gone.c/file", "old.c/file"}, "1"},
            {"gone.c", false, false, {"back.c/file", "gone.c/file"}, "2"},
            {"back.c", true, true, {"back.c/file"}, "2"},
            {nullptr, false, false, {}, "3"},
        };
        for (const Step& step : steps) {
            window.activateWindow();
            QVERIFY(view->SetFocusToRepo());
            QTRY_VERIFY_WITH_TIMEOUT(view->RepoTreeHasFocus(), 5000);
            propertiestest::RepoShown shown;
            QStringList after, comments;
            bool restoreOn = false, historyOn = false;
            // This start value keeps an early return from passing: the list must become empty by
            // being read, not by being left alone.
            QStringList withoutHandler{"not read"};
            QStringList asked;
            QList<QMessageBox::Icon> askedIcons;
            mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
                auto* info = qobject_cast<CMOXPropertiesRepoDlg*>(dialog);
                if (!info) return;
                shown = propertiestest::ReadRepo(*info);
                // The last step has nothing to select. Returning without a click leaves the
                // closing of the dialog to the answerer.
                if (!step.row) return;
                const auto rows = info->m_treewidgetRemovedItems->findItems(QString::fromUtf8(step.row), Qt::MatchExactly);
                if (rows.isEmpty()) return;
                // Restore and Destroy work on the whole selection, so whatever the dialog selected
                // by itself is cleared before the one row is selected.
                info->m_treewidgetRemovedItems->clearSelection();
                rows.front()->setSelected(true);
                restoreOn = info->m_buttonRestore->isEnabled();
                historyOn = info->m_buttonHistory->isEnabled();
                // The comments dialog, and Destroy's question, open inside this answer.
                mainwintest::ModalAnswerer inner(
                    [&](QDialog* nested) {
                        if (auto* ask = qobject_cast<CGenericFilesCommentsDlg*>(nested)) {
                            // Title and file text are noted to check two things at once: that the
                            // dialog was opened for the right operation, and that it names the
                            // selected file with its full path.
                            comments << ask->windowTitle() << ask->m_peditFiles->text();
                            ask->m_peditComments->setPlainText(QStringLiteral("no longer wanted  "));
                            ask->m_buttonOK->click();
                        }
                    },
                    true);
                // Looks for commands of the dialog that have no handler connected. The list must
                // come out empty, since such a command could be picked from the context menu and
                // do nothing.
                withoutHandler = tmoxqtest::CommandsWithoutHandler(*info->GetRepoActions());
                const CMOXActions& commands = *info->GetRepoActions();
                // The menu command and the button must lead to the same operation. The last
                // removed file takes the command's way, the other two the buttons'.
                if (step.byCommand)
                    (step.restore ? commands.actionRepoPropRestore : commands.actionRepoPropDestroy)->trigger();
                else
                    (step.restore ? info->m_buttonRestore : info->m_buttonDestroy)->click();
                // By now the operation and its reload are over, because the trigger or click
                // returns only then. The rows read here are those of the reloaded list.
                for (int i = 0; i < info->m_treewidgetRemovedItems->topLevelItemCount(); ++i)
                    after << info->m_treewidgetRemovedItems->topLevelItem(i)->text(0);
                asked = inner.messages();
                askedIcons = inner.icons();
                // The restore or destroy is already done at this point, so Cancel does not undo
                // it; the next pass checks that by its list and count.
                info->m_buttonCancel->click();
            });
            command->trigger();
            QCOMPARE(answers.dialogsSeen(), 1);
            QCOMPARE(shown.removedItems, step.listedBefore);
            QCOMPARE(shown.accessible, QString::fromUtf8(step.accessibleBefore));
            // The last step ends here: the empty list and the final count have been compared, and
            // there was no operation to check.
            if (!step.row) continue;
            QVERIFY(restoreOn && historyOn);
            QCOMPARE(withoutHandler, QStringList());
            const QString title = step.restore ? QStringLiteral("Restore Files / Repositories")
                                               : QStringLiteral("Destroy Files / Repositories");
            QCOMPARE(comments, (QStringList{title, QStringLiteral("Demo/src/") + QString::fromUtf8(step.row)}));
            QVERIFY2(!after.contains(QString::fromUtf8(step.row)), qPrintable(after.join(",")));
            QCOMPARE(answers.messages(), QStringList());
            // Destroy asks first, a warning; Restore asks nothing.
            if (step.restore) {
                QCOMPARE(asked, QStringList());
            } else {
                QCOMPARE(asked, QStringList{QStringLiteral("Are you sure you want to destroy the selected items?")});
                QCOMPARE(askedIcons, QList<QMessageBox::Icon>{QMessageBox::Warning});
            }
        }
    }

    // Sub-repositories of a branch whose template leaves some out: A left
    // out, B removed, C left out and removed. Only B counts among the
    // sub-repositories, removed, and it alone is listed, so it can be
    // restored; C, not in the branch, is neither counted nor listed.
    void removedItemsListTheCountedSubRepositoriesOnly() {
        // The branch Dev leaves out A and C, and B and C are removed, so each sub-repository
        // stands for one case. Total 1 and removed 1 can both come only from B. A total of 2 would
        // mean that a repository left out is counted, and a second row in the list that C is
        // offered for restoring.
        propertiestest::Seeded seeded({"--line", "repo Demo/src/A", "--line", "repo Demo/src/B", "--line",
                                       "repo Demo/src/C", "--line", "branch Dev Demo", "--line", "listbranch Dev",
                                       "--line", "branchexclude Dev Demo/src/A", "--line",
                                       "branchexclude Dev Demo/src/C", "--line", "removerepo Demo/src/B", "--line",
                                       "removerepo Demo/src/C"});
        QVERIFY2(seeded.ok, seeded.server.error().c_str());
        CMOXDocWindow window;
        {
            // The answerer for the login lives only in this block, so it is gone before the one
            // for Info is made and cannot answer that dialog too.
            mainwintest::ModalAnswerer login;
            QVERIFY(window.InitAfterShow() && window.IsLoggedIn());
        }
        // Set after the login and before the view is made, because the view is to start from this
        // default.
        window.GetSourceViewDefaults().defaultBranch = "Demo/Dev";
        window.show();
        CMOXSourceView* view = window.ViewMOXSource(false, false);
        QVERIFY(view);
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                // The selection is asked for again at each poll until the view reports Dev as its
                // current branch, so it does not matter if an early request has no effect yet.
                if (ToQString(view->GetCurrentBranchName()) == QStringLiteral("Dev")) return true;
                view->SetDefaultBranchSelection(CZQString("Demo"), CZQString("Dev"));
                return false;
            }(),
            20000);
        // The repository is chosen only once Dev is current. Chosen earlier, the selection could
        // apply to another branch's tree, where the counts differ.
        view->SetDefaultRepositorySelection(CZQString("Demo/src"), true);
        QTRY_COMPARE_WITH_TIMEOUT(ToQString(view->GetCurrentRepositoryProjectPath()), QStringLiteral("Demo/src"),
                                  20000);
        window.activateWindow();
        QVERIFY(view->SetFocusToRepo());
        QTRY_VERIFY_WITH_TIMEOUT(view->RepoTreeHasFocus(), 5000);
        propertiestest::RepoShown shown;
        QString total, removed;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* info = qobject_cast<CMOXPropertiesRepoDlg*>(dialog);
            if (!info) return;
            shown = propertiestest::ReadRepo(*info);
            // The sub-repository counts are read here because the common reading of the dialog
            // covers only the file counts.
            total = info->m_peditTotalSubrepos->text();
            removed = info->m_peditRemovedSubrepos->text();
            info->m_buttonCancel->click();
        });
        window.GetActions().actionProperties->m_pMenuAction->trigger();
        QCOMPARE(answers.dialogsSeen(), 1);
        QCOMPARE(shown.branch, QStringLiteral("Dev"));
        QCOMPARE(total, QStringLiteral("1"));
        QCOMPARE(removed, QStringLiteral("1"));
        QCOMPARE(shown.removedItems, QStringList{QStringLiteral("B/repository")});
    }

    // On a frozen branch Restore's button is off, but a double-click on a
    // removed file's row still restores it: the comments are asked, the
    // restore is sent, and the server's refusal is shown.
    void aDoubleClickRestoresOnAFrozenBranch() {
        // The fault is given without a number after the request type, so the very first restore is
        // refused. That makes the refusal visible as a message and keeps the file removed.
        propertiestest::Seeded seeded({"--line", "file Demo/src/old.c text 1 86400 old\\n", "--line",
                                       "remove Demo/src/old.c", "--line", "branchattr Demo 0x1", "--fault",
                                       "error-type=" + std::to_string(CMOXRequestUndeleteFileOrDirectory::kType)});
        QVERIFY2(seeded.ok, seeded.server.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        window.activateWindow();
        QVERIFY(view->SetFocusToRepo());
        QTRY_VERIFY_WITH_TIMEOUT(view->RepoTreeHasFocus(), 5000);
        // The button's state starts as enabled, the wrong answer here, so it must really be read
        // as disabled for the test to pass.
        bool found = false, restoreOn = true;
        QStringList comments, boxes;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* info = qobject_cast<CMOXPropertiesRepoDlg*>(dialog);
            if (!info) return;
            const auto rows = info->m_treewidgetRemovedItems->findItems(QStringLiteral("old.c"), Qt::MatchExactly);
            found = !rows.isEmpty();
            if (!found) return info->m_buttonCancel->click();
            mainwintest::ModalAnswerer inner(
                [&](QDialog* nested) {
                    if (auto* ask = qobject_cast<CGenericFilesCommentsDlg*>(nested)) {
                        comments << ask->windowTitle() << ask->m_peditFiles->text();
                        ask->m_peditComments->setPlainText(QStringLiteral("wanted after all"));
                        ask->m_buttonOK->click();
                    }
                },
                true);
            // The tab has to be in front before the mouse is used, because the row needs a
            // laid-out, visible place to be clicked on.
            info->m_ptab->setCurrentWidget(info->m_tabpageRemovedItems);
            QTreeWidget* list = info->m_treewidgetRemovedItems;
            list->clearSelection();
            rows.front()->setSelected(true);
            // The button is read with the row selected. Without a selection it might be off for
            // that reason alone, and that would say nothing about the frozen branch.
            restoreOn = info->m_buttonRestore->isEnabled();
            // visualItemRect() gives viewport coordinates, so the mouse events below go to the
            // viewport and not to the tree widget itself, whose origin can differ by its frame and
            // header.
            const QPoint at = list->visualItemRect(rows.front()).center();
            // A double-click comes after the first click's press and release.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            boxes = inner.messages();
            info->m_buttonCancel->click();
        });
        window.GetActions().actionProperties->m_pMenuAction->trigger();
        QCOMPARE(answers.dialogsSeen(), 1);
        QVERIFY(found);
        QVERIFY(!restoreOn);
        QCOMPARE(comments, (QStringList{QStringLiteral("Restore Files / Repositories"), QStringLiteral("Demo/src/old.c")}));
        // One box and one recorded restore: the double-click must send the request once, and its
        // refusal must be told once.
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.front().startsWith(QStringLiteral("Error attempting to restore old.c: ")),
                 qPrintable(boxes.front()));
        QCOMPARE(mainwintest::RecordedRequests(seeded.Record(), CMOXRequestUndeleteFileOrDirectory::kType), 1);
    }

    // A Restore's reload whose property request fails: the removed-items
    // rows go with the record they pointed into, the failure is told, and
    // History on what was selected reads nothing freed.
    void aFailedReloadAfterRestoreLeavesNoStaleRemovedItem() {
        // The number after the colon is how many such requests still succeed. Opening Info uses
        // the one that is let through, so the next property request, the reload after the restore,
        // is the first to fail. If opening Info came to need more requests, the constant at the
        // top would have to follow.
        propertiestest::Seeded seeded({"--line", "file Demo/src/old.c text 1 86400 old\\n", "--line",
                                       "remove Demo/src/old.c", "--fault",
                                       "error-type=" + std::to_string(CMOXRequestProperty::kType) + ":" +
                                           std::to_string(kPropertyRequestsBeforeReload)});
        QVERIFY2(seeded.ok, seeded.server.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        window.activateWindow();
        QVERIFY(view->SetFocusToRepo());
        QTRY_VERIFY_WITH_TIMEOUT(view->RepoTreeHasFocus(), 5000);
        bool found = false;
        // The count starts at -1, so 0 can only come from reading the list after the failed
        // reload.
        int rowsLeft = -1;
        QStringList boxes;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* info = qobject_cast<CMOXPropertiesRepoDlg*>(dialog);
            if (!info) return;
            const auto rows = info->m_treewidgetRemovedItems->findItems(QStringLiteral("old.c"), Qt::MatchExactly);
            found = !rows.isEmpty();
            if (!found) return info->m_buttonCancel->click();
            mainwintest::ModalAnswerer inner(
                [&](QDialog* nested) {
                    // The comments are accepted as they are. Any other dialog is rejected, so that
                    // an unexpected one cannot keep the modal loop waiting.
                    if (auto* ask = qobject_cast<CGenericFilesCommentsDlg*>(nested)) return ask->m_buttonOK->click();
                    nested->reject();
                },
                true);
            info->m_ptab->setCurrentWidget(info->m_tabpageRemovedItems);
            info->m_treewidgetRemovedItems->clearSelection();
            rows.front()->setSelected(true);
            info->m_buttonRestore->click();
            boxes = inner.messages();
            // The rows are counted before the next steps touch the list. The reload failed, so the
            // list must be empty and not show the old rows.
            rowsLeft = info->m_treewidgetRemovedItems->topLevelItemCount();
            // With an empty list this does nothing. Were a row left over, selecting it would make
            // History work on the record behind it, which is how a dangling pointer would come to
            // light.
            if (QTreeWidgetItem* row = info->m_treewidgetRemovedItems->topLevelItem(0)) row->setSelected(true);
            info->m_buttonHistory->click();
            info->m_buttonCancel->click();
        });
        window.GetActions().actionProperties->m_pMenuAction->trigger();
        QCOMPARE(answers.dialogsSeen(), 1);
        QVERIFY(found);
        QCOMPARE(mainwintest::RecordedRequests(seeded.Record(), CMOXRequestUndeleteFileOrDirectory::kType), 1);
        // The restore itself succeeded, so the single box is the one about the failed reload.
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(rowsLeft, 0);
    }

    // A Restore's reload whose shadow-folder request fails: the shadow
    // rows go with the list they pointed into, the failure is told, and
    // reading each row's folder (as a refresh or a click would) reads
    // nothing freed.
    void aFailedShadowReloadAfterRestoreLeavesNoStaleShadowRow() {
        // The removed file lies in the top repository this time, and Info is opened there, because
        // this is the repository whose shadow folders the dialog lists. The first request for them
        // succeeds, the second, after the restore, fails.
        propertiestest::Seeded seeded({"--line", "file Demo/old.c text 1 86400 old\\n", "--line", "remove Demo/old.c",
                                       "--fault",
                                       "error-type=" + std::to_string(CMOXRequestGetShadowFolderStubList::kType) + ":1"});
        QVERIFY2(seeded.ok, seeded.server.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        window.activateWindow();
        QVERIFY(view->SetFocusToRepo());
        QTRY_VERIFY_WITH_TIMEOUT(view->RepoTreeHasFocus(), 5000);
        QStringList before, after, boxes;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* info = qobject_cast<CMOXPropertiesRepoDlg*>(dialog);
            if (!info) return;
            // Each row's text and the folder its record names.
            const auto rows = [info] {
                QStringList out;
                for (int i = 0; i < info->m_treewidgetShadows->topLevelItemCount(); ++i) {
                    const QTreeWidgetItem* row = info->m_treewidgetShadows->topLevelItem(i);
                    // The row holds a plain pointer to the record in its user data. Reading the
                    // path through it is the point of the test: a row that outlived its list would
                    // read freed memory here.
                    const auto* shadow = static_cast<const CShadowFolderStub*>(row->data(0, Qt::UserRole).value<void*>());
                    out << row->text(0) + QLatin1Char('|') + (shadow ? ToQString(shadow->m_shadowPath) : QString());
                }
                return out;
            };
            // Taken before the restore, to prove that there were rows to lose; an empty list
            // afterwards would otherwise mean little.
            before = rows();
            const auto removed = info->m_treewidgetRemovedItems->findItems(QStringLiteral("old.c"), Qt::MatchExactly);
            if (removed.isEmpty()) return info->m_buttonCancel->click();
            mainwintest::ModalAnswerer inner(
                [&](QDialog* nested) {
                    if (auto* ask = qobject_cast<CGenericFilesCommentsDlg*>(nested)) return ask->m_buttonOK->click();
                    nested->reject();
                },
                true);
            info->m_ptab->setCurrentWidget(info->m_tabpageRemovedItems);
            info->m_treewidgetRemovedItems->clearSelection();
            removed.front()->setSelected(true);
            info->m_buttonRestore->click();
            boxes = inner.messages();
            // The tab is brought to the front before the rows are read again, as a user looking at
            // them after the restore would do.
            info->m_ptab->setCurrentWidget(info->m_tabpageShadows);
            after = rows();
            info->m_buttonCancel->click();
        });
        window.GetActions().actionProperties->m_pMenuAction->trigger();
        QCOMPARE(answers.dialogsSeen(), 1);
        // Each path appears twice, once from the row's text and once from its record, so the two
        // must agree.
        QCOMPARE(before, (QStringList{"/srv/shadow/web|/srv/shadow/web", "/srv/shadow/web2|/srv/shadow/web2"}));
        QCOMPARE(mainwintest::RecordedRequests(seeded.Record(), CMOXRequestUndeleteFileOrDirectory::kType), 1);
        // Two requests: one when the dialog opens and one for the reload. Fewer would mean that
        // the reload never asked and the fault was never met.
        QCOMPARE(mainwintest::RecordedRequests(seeded.Record(), CMOXRequestGetShadowFolderStubList::kType), 2);
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.front().startsWith(QStringLiteral("Error getting repository info: ")), qPrintable(boxes.front()));
        QCOMPARE(after, QStringList());
    }

    // Security being edited, then a Restore whose reload of the security
    // fails: the groups and their commands go with the entries they pointed
    // into, editing is off, and Enable All, Disable All and a click on a
    // command touch nothing freed.
    void aFailedSecurityReloadAfterRestoreLeavesNoStaleGroup() {
        // The fault lets the first security request through, so the dialog opens with its groups
        // and can be edited; the request of the reload is the one that fails.
        propertiestest::Seeded seeded({"--line", "file Demo/src/old.c text 1 86400 old\\n", "--line",
                                       "remove Demo/src/old.c", "--fault",
                                       "member-error-type=" + std::to_string(CMOXRequestGetRepositorySecurityProperties::kType) +
                                           ":1"});
        QVERIFY2(seeded.ok, seeded.server.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        window.activateWindow();
        QVERIFY(view->SetFocusToRepo());
        QTRY_VERIFY_WITH_TIMEOUT(view->RepoTreeHasFocus(), 5000);
        bool editing = false;
        int commandsBefore = -1, groupsLeft = -1, commandsLeft = -1;
        bool enableAllOn = true;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* info = qobject_cast<CMOXPropertiesRepoDlg*>(dialog);
            if (!info) return;
            const auto groups = info->m_treewidgetGroups->findItems(QStringLiteral("<All other groups>"), Qt::MatchExactly);
            const auto removed = info->m_treewidgetRemovedItems->findItems(QStringLiteral("old.c"), Qt::MatchExactly);
            // Both rows are needed. Without either one the dialog is closed at once, and the
            // checks on editing and on the number of commands then fail.
            if (groups.isEmpty() || removed.isEmpty()) return info->m_buttonCancel->click();
            info->m_ptab->setCurrentWidget(info->m_tabpageSecurity);
            // Modify is offered only while the security is not yet being edited, so it is clicked
            // only if it can be seen.
            if (info->m_buttonModify->isVisible()) info->m_buttonModify->click();
            info->m_treewidgetGroups->clearSelection();
            groups.front()->setSelected(true);
            // Enable All being usable is taken as the sign that the selected group can be edited.
            // This has to be true before the restore, or there would be no edit for the failed
            // reload to end.
            editing = info->m_buttonEnableAll->isEnabled();
            commandsBefore = info->m_listwidgetCommandSecurity->count();
            mainwintest::ModalAnswerer inner(
                [&](QDialog* nested) {
                    if (auto* ask = qobject_cast<CGenericFilesCommentsDlg*>(nested)) return ask->m_buttonOK->click();
                    nested->reject();
                },
                true);
            info->m_ptab->setCurrentWidget(info->m_tabpageRemovedItems);
            info->m_treewidgetRemovedItems->clearSelection();
            removed.front()->setSelected(true);
            info->m_buttonRestore->click();
            info->m_ptab->setCurrentWidget(info->m_tabpageSecurity);
            // Groups, commands and the button are read before the clicks below, so the values
            // describe the state the failed reload left, not one the clicks brought about.
            groupsLeft = info->m_treewidgetGroups->topLevelItemCount();
            commandsLeft = info->m_listwidgetCommandSecurity->count();
            enableAllOn = info->m_buttonEnableAll->isEnabled();
            if (QTreeWidgetItem* row = info->m_treewidgetGroups->topLevelItem(0)) row->setSelected(true);
            // click() does nothing on a disabled button, which is the expected case. If editing
            // were still on, these two would write into the group's entry, and the press below
            // into a command's.
            info->m_buttonEnableAll->click();
            info->m_buttonDisableAll->click();
            if (QListWidgetItem* item = info->m_listwidgetCommandSecurity->item(0))
                emit info->m_listwidgetCommandSecurity->itemPressed(item);
            info->m_buttonCancel->click();
        });
        window.GetActions().actionProperties->m_pMenuAction->trigger();
        QCOMPARE(answers.dialogsSeen(), 1);
        QVERIFY(editing);
        QVERIFY(commandsBefore > 0);
        QCOMPARE(mainwintest::RecordedRequests(seeded.Record(), CMOXRequestUndeleteFileOrDirectory::kType), 1);
        QCOMPARE(mainwintest::RecordedRequests(seeded.Record(), CMOXRequestGetRepositorySecurityProperties::kType), 2);
        QCOMPARE(groupsLeft, 0);
        QCOMPARE(commandsLeft, 0);
        QVERIFY(!enableAllOn);
    }

    // Restore of three removed files, the later two refused by the server:
    // the progress dialog counts one step per item and names the item being
    // restored; each refusal is told with its item, and the first file is
    // restored all the same.
    void restoreShowsItsProgressAndGoesOnAfterARefusal() {
        // The fault lets one restore through and refuses the rest. With three files selected, the
        // first succeeds and the other two are refused.
        propertiestest::Seeded seeded({"--line", "file Demo/src/old.c text 1 86400 old\\n", "--line",
                                       "file Demo/src/mid.c text 1 86400 mid\\n", "--line",
                                       "file Demo/src/gone.c text 1 86400 gone\\n", "--line",
                                       "remove Demo/src/old.c", "--line", "remove Demo/src/mid.c", "--line",
                                       "remove Demo/src/gone.c", "--fault",
                                       "error-type=" + std::to_string(CMOXRequestUndeleteFileOrDirectory::kType) +
                                           ":1"});
        QVERIFY2(seeded.ok, seeded.server.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        window.activateWindow();
        QVERIFY(view->SetFocusToRepo());
        QTRY_VERIFY_WITH_TIMEOUT(view->RepoTreeHasFocus(), 5000);
        // What the progress dialog showed while each message box was up.
        struct Seen {
            QString box, progressTitle, progressLabel;
            // These stay -1 when no progress dialog was visible beside the box, which differs from
            // any real value.
            int value = -1, maximum = -1;
        };
        QVector<Seen> boxes;
        // The driver has no steps of its own; it serves only through the handler for everything
        // else. It is separate from the answerers because it must look at the progress dialog at
        // the very moment a box is up.
        tmoxqtest::Driver boxWatch({});
        boxWatch.Otherwise([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            // Returning false tells the driver that this window was not handled here, so only
            // message boxes are taken.
            if (!box) return false;
            Seen seen;
            seen.box = box->text().trimmed();
            // The progress dialog is not a member of the Info dialog, so it is searched for among
            // the top-level windows. Hidden ones are passed over, since a closed dialog may still
            // exist.
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* progress = qobject_cast<QProgressDialog*>(top);
                if (!progress || !progress->isVisible()) continue;
                seen.progressTitle = progress->windowTitle();
                seen.progressLabel = progress->labelText();
                seen.value = progress->value();
                seen.maximum = progress->maximum();
            }
            boxes << seen;
            // The restore waits while its box is open; closing the box is what lets it go on to
            // the next file.
            box->reject();
            return true;
        });
        QStringList after;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* info = qobject_cast<CMOXPropertiesRepoDlg*>(dialog);
            if (!info) return;
            info->m_treewidgetRemovedItems->clearSelection();
            for (int i = 0; i < info->m_treewidgetRemovedItems->topLevelItemCount(); ++i)
                info->m_treewidgetRemovedItems->topLevelItem(i)->setSelected(true);
            mainwintest::ModalAnswerer inner(
                [&](QDialog* nested) {
                    if (auto* ask = qobject_cast<CGenericFilesCommentsDlg*>(nested)) {
                        ask->m_peditComments->setPlainText(QStringLiteral("wanted after all"));
                        // The watch starts just before OK, so it sees the boxes of the restore and
                        // does not meet the comments dialog, which the answerer handles.
                        boxWatch.Start();
                        ask->m_buttonOK->click();
                    }
                },
                true);
            info->m_buttonRestore->click();
            boxWatch.Stop();
            for (int i = 0; i < info->m_treewidgetRemovedItems->topLevelItemCount(); ++i)
                after << info->m_treewidgetRemovedItems->topLevelItem(i)->text(0);
            info->m_buttonCancel->click();
        });
        window.GetActions().actionProperties->m_pMenuAction->trigger();
        QCOMPARE(answers.dialogsSeen(), 1);
        // Rows in list order: gone.c (restored), then mid.c and old.c
        // (refused). The progress closes itself at its last step, so only
        // the first refusal shows it beside the message.
        QCOMPARE(boxes.size(), 2);
        // The order of the boxes follows the rows, sorted by name, not the order in which the
        // files were seeded.
        QVERIFY2(boxes[0].box.startsWith(QStringLiteral("Error attempting to restore mid.c: ")),
                 qPrintable(boxes[0].box));
        QVERIFY2(boxes[1].box.startsWith(QStringLiteral("Error attempting to restore old.c: ")),
                 qPrintable(boxes[1].box));
        QCOMPARE(boxes[0].progressTitle, QStringLiteral("Restore Files / Repositories"));
        // Three files make three steps. With mid.c, the second row, refused, the value stands at
        // 2, so a step is counted for the file being worked on also when it fails.
        QCOMPARE(boxes[0].maximum, 3);
        QCOMPARE(boxes[0].value, 2);
        QVERIFY2(boxes[0].progressLabel.contains(QStringLiteral("mid.c")), qPrintable(boxes[0].progressLabel));
        // Only gone.c has left the list; the refused files must still be listed so that they can
        // be tried again.
        QCOMPARE(after, (QStringList{QStringLiteral("mid.c"), QStringLiteral("old.c")}));
        // Three requests prove that the first refusal did not end the operation.
        QCOMPARE(mainwintest::RecordedRequests(seeded.Record(), CMOXRequestUndeleteFileOrDirectory::kType), 3);
    }

    // Security: the mainline's repository security is edited at once (it
    // applies to this branch only); a command granted to "<All other
    // groups>" is saved with OK, and the next Info shows the new rights.
    void aGroupsCommandIsGrantedAndSaved() {
        propertiestest::Seeded seeded;
        QVERIFY2(seeded.ok, seeded.server.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        QAction* command = window.GetActions().actionProperties->m_pMenuAction;
        // The first pass grants and saves, the second opens Info again and only reads, so the
        // value it shows must have come back from the server.
        for (int pass = 0; pass < 2; ++pass) {
            window.activateWindow();
            QVERIFY(view->SetFocusToRepo());
            QTRY_VERIFY_WITH_TIMEOUT(view->RepoTreeHasFocus(), 5000);
            QString security, granted, viewPointer, editPointer;
            int result = -1;
            mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
                auto* info = qobject_cast<CMOXPropertiesRepoDlg*>(dialog);
                if (!info) return;
                const auto rows = info->m_treewidgetGroups->findItems(QStringLiteral("<All other groups>"), Qt::MatchExactly);
                if (rows.isEmpty()) return;
                // Column 2 of a group's row holds the summary of its rights, such as "Some" or
                // "Read-only". It is read before anything is changed.
                security = rows.front()->text(2);
                if (pass == 1) return;
                const QCursor before = info->m_listwidgetCommandSecurity->cursor();
                // A cursor made from a picture has the shape BitmapCursor, which is how the check
                // mark is told from an ordinary pointer. The pictures must be loaded for this, as
                // is done once at the start of the test class.
                viewPointer = before.shape() == Qt::BitmapCursor ? "check" : "plain";
                if (info->m_buttonModify->isVisible()) info->m_buttonModify->click();
                info->m_treewidgetGroups->clearSelection();
                rows.front()->setSelected(true);
                // Editing an own entry: the check mark points at the commands.
                const QCursor editing = info->m_listwidgetCommandSecurity->cursor();
                // The hot spot is compared as well, because the shape alone would be the same for
                // any picture used as a cursor.
                editPointer = editing.shape() == Qt::BitmapCursor && editing.hotSpot() == QPoint(5, 8)
                                  ? "check"
                                  : "plain";
                const auto items = info->m_listwidgetCommandSecurity->findItems(QStringLiteral("View File History"),
                                                                               Qt::MatchExactly);
                if (items.isEmpty()) return;
                // The signal of a mouse press on the command is emitted directly, which needs no
                // position of the item on screen.
                emit info->m_listwidgetCommandSecurity->itemPressed(items.front());
                // Read before OK: the summary has to follow the change at once, from "Some" to
                // "Read-only", while it is not saved yet.
                granted = rows.front()->text(2);
                info->m_buttonOK->click();
                result = info->result();
            });
            command->trigger();
            QCOMPARE(answers.dialogsSeen(), 1);
            QCOMPARE(answers.messages(), QStringList());
            if (pass == 0) {
                QCOMPARE(security, QStringLiteral("Some"));
                QCOMPARE(granted, QStringLiteral("Read-only"));
                QCOMPARE(result, int(QDialog::Accepted));
                QCOMPARE(viewPointer, QStringLiteral("plain"));
                QCOMPARE(editPointer, QStringLiteral("check"));
            } else {
                QCOMPARE(security, QStringLiteral("Read-only"));
            }
        }
    }

    // Forcing the child repositories to inherit asks first, in a box with
    // the properties picture titled "Info", Yes the default; No keeps the
    // dialog open and sends no security.
    void forcingChildSecurityAsksWithThePropertiesPicture() {
        propertiestest::Seeded seeded;
        QVERIFY2(seeded.ok, seeded.server.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        QAction* command = window.GetActions().actionProperties->m_pMenuAction;
        window.activateWindow();
        QVERIFY(view->SetFocusToRepo());
        QTRY_VERIFY_WITH_TIMEOUT(view->RepoTreeHasFocus(), 5000);
        QString title, text, defaultButton;
        bool propertiesPicture = false;
        bool openAfterNo = false;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* info = qobject_cast<CMOXPropertiesRepoDlg*>(dialog);
            if (!info) return;
            if (info->m_buttonModify->isVisible()) info->m_buttonModify->click();
            // If the box cannot be ticked the answer ends here; title and text then stay empty and
            // the comparisons below fail.
            if (!info->m_checkboxForceChildSecurity->isEnabled()) return;
            info->m_checkboxForceChildSecurity->setChecked(true);
            mainwintest::ModalAnswerer inner([&](QDialog* nested) {
                auto* box = qobject_cast<CVRMessageBox*>(nested);
                if (!box) return;
                title = box->windowTitle();
                text = ToQString(box->text());
                // QIcon has no comparison, so both icons are drawn at 16 pixels and their images
                // compared. The tests for null come first: the picture's pointer is dereferenced
                // in the comparison, and two empty icons would count as equal.
                propertiesPicture = g_ppixmapProperties && !box->windowIcon().isNull() &&
                                    box->windowIcon().pixmap(16).toImage() ==
                                        QIcon(*g_ppixmapProperties).pixmap(16).toImage();
                QPushButton* no = nullptr;
                // The slots are numbered from 1 up to and including the last, and a slot may hold
                // no button. The default is noted in the same loop, because it must be Yes
                // although the test answers No.
                for (int slot = 1; slot <= CVRMessageBox::kSlots; ++slot)
                    if (QPushButton* b = box->ButtonAt(slot)) {
                        if (b->isDefault()) defaultButton = b->text();
                        if (b->text() == QStringLiteral("&No")) no = b;
                    }
                if (no) no->click();
            });
            info->m_buttonOK->click();
            // Read straight after the click on OK has returned: No must leave the dialog both open
            // and not accepted.
            openAfterNo = info->isVisible() && info->result() != QDialog::Accepted;
        });
        command->trigger();
        QCOMPARE(answers.dialogsSeen(), 1);
        QCOMPARE(title, QStringLiteral("Info"));
        QVERIFY2(text.startsWith(QStringLiteral("Forcing child repositories to inherit these permissions")), qPrintable(text));
        QCOMPARE(defaultButton, QStringLiteral("&Yes"));
        QVERIFY(propertiesPicture);
        QVERIFY(openAfterNo);
    }

    // Add on the Security tab offers the groups without an entry; the one
    // chosen starts with no rights, is granted the repository list, and
    // reads back after OK.
    void aGroupIsAddedToTheRepositorysSecurity() {
        // The group exists on the server but has no entry in the repository's security, which
        // makes it one that Add can offer.
        propertiestest::Seeded seeded({"--line", "group Testers dana -"});
        QVERIFY2(seeded.ok, seeded.server.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        QAction* command = window.GetActions().actionProperties->m_pMenuAction;
        for (int pass = 0; pass < 2; ++pass) {
            window.activateWindow();
            QVERIFY(view->SetFocusToRepo());
            QTRY_VERIFY_WITH_TIMEOUT(view->RepoTreeHasFocus(), 5000);
            QStringList offered, added;
            QString readBack;
            mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
                auto* info = qobject_cast<CMOXPropertiesRepoDlg*>(dialog);
                if (!info) return;
                const auto rows = info->m_treewidgetGroups->findItems(QStringLiteral("Testers"), Qt::MatchExactly);
                // The second pass only reads. It finds the group in the list only if the first
                // pass's OK saved the new entry.
                if (pass == 1) {
                    if (!rows.isEmpty()) readBack = rows.front()->text(1) + "|" + rows.front()->text(2);
                    return;
                }
                mainwintest::ModalAnswerer inner([&](QDialog* nested) {
                    auto* pick = qobject_cast<CGenericListSelectDlg*>(nested);
                    if (!pick) return;
                    // The first two entries are the title and the prompt, the groups follow. At
                    // least three entries therefore means that at least one group was offered.
                    offered << pick->windowTitle() << pick->m_labelSelect->text();
                    for (int i = 0; i < pick->m_listSelect->count(); ++i) offered << pick->m_listSelect->item(i)->text();
                    const auto found = pick->m_listSelect->findItems(QStringLiteral("Testers"), Qt::MatchExactly);
                    if (!found.isEmpty()) pick->m_listSelect->setCurrentItem(found.front());
                    pick->m_buttonOK->click();
                });
                info->m_buttonAdd->click();
                // The list is searched again after Add, because the row did not exist at the first
                // search.
                const auto now = info->m_treewidgetGroups->findItems(QStringLiteral("Testers"), Qt::MatchExactly);
                if (now.isEmpty()) return;
                added << now.front()->text(1) << now.front()->text(2);
                const auto items = info->m_listwidgetCommandSecurity->findItems(QStringLiteral("View Repository List"),
                                                                               Qt::MatchExactly);
                if (items.isEmpty()) return;
                emit info->m_listwidgetCommandSecurity->itemPressed(items.front());
                // The same row is read once more after the press, so the collected list shows the
                // rights before and after: "None", then "List-only".
                added << now.front()->text(2);
                info->m_buttonOK->click();
            });
            command->trigger();
            QCOMPARE(answers.dialogsSeen(), 1);
            QCOMPARE(answers.messages(), QStringList());
            if (pass == 0) {
                QVERIFY2(offered.size() >= 3, qPrintable(offered.join("|")));
                QCOMPARE(offered.mid(0, 2), (QStringList{"Select a Group", "Select a group:"}));
                QVERIFY(offered.contains("Testers"));
                // That group has an entry already, so offering it would allow a second entry for
                // the same group.
                QVERIFY(!offered.contains("<All other groups>"));
                QCOMPARE(added, (QStringList{"<not inherited>", "None", "List-only"}));
            } else {
                QCOMPARE(readBack, QStringLiteral("<not inherited>|List-only"));
            }
        }
    }

    // The top repository of a branch has no parent to inherit from: its
    // property request names it "/" under its own path.
    void theTopRepositoryInheritsNothing() {
        propertiestest::Seeded seeded;
        QVERIFY2(seeded.ok, seeded.server.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        window.activateWindow();
        QVERIFY(view->SetFocusToRepo());
        QTRY_VERIFY_WITH_TIMEOUT(view->RepoTreeHasFocus(), 5000);
        // Both start with the wrong answers, so the dialog must really be read for the test to
        // pass.
        bool inheritEnabled = true, configure = false;
        QString parentText;
        const size_t before = propertiestest::RecordedPropertyRequests(seeded.Record()).size();
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* info = qobject_cast<CMOXPropertiesRepoDlg*>(dialog);
            if (!info) return;
            inheritEnabled = info->m_radioInheritCodeReview->isEnabled();
            configure = info->m_radioConfigureCodeReview->isChecked();
            parentText = info->m_radioUseParentWorkflow->text();
            info->m_buttonCancel->click();
        });
        window.GetActions().actionProperties->m_pMenuAction->trigger();
        QCOMPARE(answers.dialogsSeen(), 1);
        QVERIFY(!inheritEnabled && configure);
        QCOMPARE(parentText, QStringLiteral("Use the default workflow"));
        const auto sent = propertiestest::RecordedPropertyRequests(seeded.Record());
        bool asked = false;
        // For a repository below the top the item is its own name, as in "Demo" and "src". For the
        // top one there is no parent path to name, so the request has its own path as location and
        // "/" as item.
        for (size_t i = before; i < sent.size(); ++i)
            if (ToQString(sent[i]->m_location) == QStringLiteral("Demo") &&
                ToQString(sent[i]->m_itemName) == QStringLiteral("/"))
                asked = true;
        QVERIFY(asked);
    }

    // "Use parent repository workflow" shows the workflow the repository
    // then has: up from its parent, the first repository that does not use
    // its own parent's decides (a template, or none); inheriting up to the
    // top gives the server's default workflow.
    void theParentRepositorysWorkflowIsShown() {
        struct Case {
            const char* name;
            int srcMode;  // Demo/src's own setting: -1 left as it is (inherits)
            const char* shown;
        };
        // Info is opened on Demo/src/sub/deep, and neither deep nor sub has a workflow of its own,
        // so the search goes up to src. Mode 0 there means none and the name is empty; mode 2
        // gives the template's name. Left alone, src inherits too, and the server's default is
        // shown, which has the same name as the template.
        const Case cases[] = {{"inherited up to the top", -1, "Default"},
                              {"the parent's parent has none", 0, ""},
                              {"the parent's parent's template", 2, "Default"}};
        for (const Case& c : cases) {
            // Each case starts a new server, so that a setting made for one case does not reach
            // the next.
            propertiestest::Seeded seeded({"--line", "repo Demo/src/sub", "--line", "repo Demo/src/sub/deep"});
            QVERIFY2(seeded.ok, seeded.server.error().c_str());
            if (c.srcMode >= 0) {
                // The setting is made over a connection of its own, before the window exists, so
                // the window can learn of it only from the server.
                CMOXComms other;
                other.SetReplyWaitSeconds(10);
                other.SetConnectionParameters("127.0.0.1", seeded.server.port(), CZQString(), "demo", "demo", "tests",
                                              false, false, false);
                CMOXRequestProperty set;
                set.m_branch = "Demo";
                set.m_location = "Demo";
                set.m_itemName = "src";
                set.m_setWorkflow = 1;
                set.m_workflowMode = static_cast<uint8_t>(c.srcMode);
                // The template id is sent in both modes. With mode 0 the expected name is empty
                // all the same, so the mode decides and not the id.
                set.m_workflowTemplateId = 1;
                CZQRequestResponse* answer = nullptr;
                QCOMPARE(int(other.GetOrSetProperties(set, answer)), 0);
                // The reply is handed back through the pointer and is the caller's to free.
                delete answer;
                other.ServerDisconnect(true);
            }
            CMOXDocWindow window;
            CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src/sub/deep");
            QVERIFY2(view, c.name);
            window.activateWindow();
            QVERIFY(view->SetFocusToRepo());
            QTRY_VERIFY_WITH_TIMEOUT(view->RepoTreeHasFocus(), 5000);
            bool parent = false;
            // The start value differs from the empty name that one case expects, so a dialog that
            // was never read cannot pass there.
            QString name = "-";
            const size_t before = propertiestest::RecordedPropertyRequests(seeded.Record()).size();
            mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
                auto* info = qobject_cast<CMOXPropertiesRepoDlg*>(dialog);
                if (!info) return;
                parent = info->m_radioUseParentWorkflow->isChecked();
                name = info->m_editWorkflowName->text();
                info->m_buttonCancel->click();
            });
            window.GetActions().actionProperties->m_pMenuAction->trigger();
            QCOMPARE(answers.dialogsSeen(), 1);
            QVERIFY2(parent, c.name);
            // The message names the case, because a failure line alone would be the same for all
            // of them.
            QVERIFY2(name == QString::fromUtf8(c.shown), qPrintable(QString(c.name) + ": " + name));
            // The view's repository tree is loaded: the parents' workflows
            // come from it, with no property request for an ancestor.
            const auto sent = propertiestest::RecordedPropertyRequests(seeded.Record());
            QStringList asked;
            for (size_t i = before; i < sent.size(); ++i)
                asked << ToQString(sent[i]->m_location) + "|" + ToQString(sent[i]->m_itemName);
            // The repository's own request may occur more than once and only its name matters. A
            // request for an ancestor would add a second entry, such as "Demo/src|sub", and fail
            // the comparison.
            asked.removeDuplicates();
            QVERIFY2(asked == QStringList{"Demo/src/sub|deep"}, qPrintable(QString(c.name) + ": " + asked.join(", ")));
        }
    }

    // Info on a repository of a branch whose repository tree no view has
    // loaded, from the branch comparison's Info on that branch's side: the one
    // opening sends the property request and fetches the branch's tree for
    // the parent's workflow (no request for an ancestor); the workflow
    // "Use parent repository workflow" shows is the one the parents give,
    // decided one and two levels up. The workflow lists were read before.
    void theParentsWorkflowOfABranchNotLoadedComesFromItsTree() {
        struct Case {
            const char* name;
            const char* decides;  // the repository whose own setting is set, or null
            int mode;
            const char* shown;
        };
        // Seen from deep, "sub" is one level up and "src" two. A setting on sub must stop the
        // search there; one on src must be reached past sub, which inherits.
        const Case cases[] = {{"inherited up to the top", nullptr, 0, "Default"},
                              {"the parent has none", "sub", 0, ""},
                              {"the parent's parent has none", "src", 0, ""},
                              {"the parent's parent's template", "src", 2, "Default"}};
        for (const Case& c : cases) {
            propertiestest::Seeded seeded(
                {"--line", "repo Demo/src/sub", "--line", "repo Demo/src/sub/deep", "--line", "branch Side Demo", "--line", "listbranch Side"});
            QVERIFY2(seeded.ok, seeded.server.error().c_str());
            if (c.decides) {
                CMOXComms other;
                other.SetReplyWaitSeconds(10);
                other.SetConnectionParameters("127.0.0.1", seeded.server.port(), CZQString(), "demo", "demo", "tests",
                                              false, false, false);
                CMOXRequestProperty set;
                // The setting is made on Demo, while the dialog is later opened on Side. The
                // expected names therefore also need Side to show the settings of the branch it is
                // based on.
                set.m_branch = "Demo";
                // The location is the path of the parent: "Demo/src" for sub, and "Demo" for src.
                set.m_location = std::string(c.decides) == "sub" ? "Demo/src" : "Demo";
                set.m_itemName = c.decides;
                set.m_setWorkflow = 1;
                set.m_workflowMode = static_cast<uint8_t>(c.mode);
                set.m_workflowTemplateId = 1;
                CZQRequestResponse* answer = nullptr;
                QCOMPARE(int(other.GetOrSetProperties(set, answer)), 0);
                delete answer;
                other.ServerDisconnect(true);
            }
            CMOXDocWindow window;
            // The view opens on Demo, so only that branch's repository tree is loaded, and Side's
            // is still to be fetched when Info needs it.
            CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
            QVERIFY2(view, c.name);
            CMOXBranchRepoFileModelManager& manager = window.ClientCache()->Part<CMOXBranchRepoFileModelManager>();
            // The look-up returns an object the caller owns; wrapping it in a unique_ptr frees it
            // once the check is done. The branch has to be known here, although its tree is not.
            QVERIFY2(std::unique_ptr<CMOXBranch>(manager.FindBranchByName("Side", "Demo")), c.name);
            // The first case opens with the workflow templates and states
            // not held (both come in one reply).
            const bool listsHeld = &c != &cases[0];
            if (!listsHeld) window.ClientCache()->GetClientCache().FreeWorkflowAndStateLists();
            bool parent = false;
            QString name = "-", branch;
            QStringList opening;
            using tmoxqtest::On;
            // The three steps are given in the order in which their dialogs first appear. They
            // nest: Info opens inside the click in the second step, so the third runs before the
            // second has returned.
            tmoxqtest::Driver driver({On<CMOXBranchDiffDlg>([](CMOXBranchDiffDlg& d) {
                               d.SetBranchSelection("Side");
                               d.m_buttonBranchDiff->click();
                           }),
                           On<CMOXBranchDiffResultsDlg>([&](CMOXBranchDiffResultsDlg& w) {
                               // The rows are expanded before the search, since the wanted
                               // repository lies three levels below the top one.
                               w.slotBranchDiffExpandAll();
                               CMOXBranchDiffTreeView* tree = w.m_pBranchDiffTreeViewBranch2;
                               const QModelIndex at = propertiestest::FindRow(*tree->model(), "Demo/src/sub/deep");
                               // Closing the results here leaves the Info step undone, which the
                               // check of Done() then reports.
                               if (!at.isValid()) return w.reject();
                               // Info has to act on the second side, the one showing Side. The
                               // focus is put there first because the results dialog has a tree
                               // for each branch.
                               tree->setFocus();
                               tree->selectionModel()->select(
                                   at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                               opening = propertiestest::RecordedTypes(seeded.Record());
                               w.m_buttonProperties->click();
                               const QStringList after = propertiestest::RecordedTypes(seeded.Record());
                               // The list first held the types recorded up to the click and its
                               // length serves as the cut. What is left is only what this one
                               // opening sent.
                               opening = after.mid(opening.size());
                               w.m_buttonClose->click();
                           }),
                           On<CMOXPropertiesRepoDlg>([&](CMOXPropertiesRepoDlg& info) {
                               parent = info.m_radioUseParentWorkflow->isChecked();
                               name = info.m_editWorkflowName->text();
                               branch = info.m_peditBranch->text();
                               info.m_buttonCancel->click();
                           })});
            const QStringList boxes =
                driver.Run([&] { window.GetActions().actionBranchDiff->m_pMenuAction->trigger(); });
            QVERIFY2(driver.Done(), qPrintable(QString(c.name) + ": " + boxes.join(" / ")));
            QCOMPARE(branch, QStringLiteral("Side"));
            QVERIFY2(parent, c.name);
            QVERIFY2(name == QString::fromUtf8(c.shown), qPrintable(QString(c.name) + ": " + name));
            const auto sent = propertiestest::RecordedPropertyRequests(seeded.Record());
            QStringList asked;
            // Only requests for Side count, since the view on Demo makes its own. Duplicates are
            // not removed here, so the list also proves that the opening asks just once.
            for (const auto& request : sent)
                if (ToQString(request->m_branch) == "Side")
                    asked << ToQString(request->m_location) + "|" + ToQString(request->m_itemName);
            const QString trace = QString(c.name) + ": " + opening.join(" ") + " / " + asked.join(", ");
            QVERIFY2(asked == QStringList{"Demo/src/sub|deep"}, qPrintable(trace));
            // 1580 is the property request and 1686 the one for the branch's repository tree. Each
            // must occur exactly once within the opening.
            QVERIFY2(opening.count("1580") == 1 && opening.count("1686") == 1, qPrintable(trace));
            // The tree is fetched during the property request's use of the
            // connection, after it; the workflow templates and states, when
            // not held yet, are read once, before the property request.
            QVERIFY2(opening.indexOf("1580") < opening.indexOf("1686"), qPrintable(trace));
            // 1695 brings the workflow templates and states. It must be absent when they are
            // already held, and come once when they were freed before the opening.
            QVERIFY2(opening.count("1695") == (listsHeld ? 0 : 1), qPrintable(trace));
            QVERIFY2(listsHeld || opening.indexOf("1695") < opening.indexOf("1580"), qPrintable(trace));
        }
    }

    // Info on a file of a branch the branch tree does not hold, whose
    // look-up fails with 255: the failure's box is shown, once, with the
    // status's own text, and set-up ends there.
    void aBranchLookUpThatFailsIsBoxed() {
        // Unlike in the test before, Side is created but not listed, so the branch tree does not
        // hold it and the dialog must look it up. That request is refused with status 255.
        propertiestest::Seeded seeded({"--line", "branch Side Demo", "--fault", "error-type=1606", "--fault",
                                       "error-status=255"});
        QVERIFY2(seeded.ok, seeded.server.error().c_str());
        CMOXDocWindow window;
        QVERIFY(mainwintest::LogInWithSourceViewAt(window, "Demo/src"));
        // The request is built by hand, because no view shows this branch and so there is no row
        // to select.
        CMOXFileListObj repository;
        repository.m_flags = CMOXFileListObj::kFlagRepository;
        repository.m_repositoryPath = CZQString("Demo/src");
        CMOXFileList items;
        // The list holds a pointer to this object, which is freed only when the list is emptied
        // with its contents after the dialog has closed.
        auto* file = new CMOXFileListObj;
        file->m_repositoryPath = CZQString("Demo/src");
        file->m_name = CZQString("main.c");
        file->m_version = CZQString("1");
        file->m_fileType = 2;
        items.AddMOXFileListObjToList(file, false, false);
        // The request holds plain pointers to the window, the repository and the list. All of them
        // must stay alive until Open() has returned, which is after the dialog has closed.
        CMOXPropertiesRequest request;
        request.doc = &window;
        request.object = &repository;
        request.branch = CZQString("Side");
        request.parent = &window;
        request.items = &items;
        bool okShown = false;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            if (auto* info = qobject_cast<CMOXPropertiesFileDlg*>(dialog)) {
                okShown = info->m_buttonOK->isVisible();
                info->m_buttonCancel->click();
            }
        });
        CMOXPropertiesFileDlg::Open(request);
        items.EmptyListAndDeleteContents();
        CZQString text;
        // The expected text is fetched by the same status number, so the test does not repeat the
        // wording and fails only if the box shows some other text.
        MOXGetDefaultErrorTextForCmdStatus(255, text);
        QCOMPARE(answers.dialogsSeen(), 1);
        QCOMPARE(answers.messages(), QStringList{ToQString(text).trimmed()});
        // The set-up stopped before it could hide the button, so OK is still visible here, unlike
        // for a user without rights.
        QVERIFY(okShown);
    }

    // The operation dialogs' Info (the working-directory comparison's
    // button) opens the file dialog once registered.
    void theOperationDialogsInfoOpensTheFileDialog() {
        propertiestest::Seeded seeded;
        QVERIFY2(seeded.ok, seeded.server.error().c_str());
        CMOXDocWindow window;
        QVERIFY(mainwintest::LogInWithSourceViewAt(window, "Demo/src"));
        // Puts the file dialog behind the general Info request, which the operation dialogs use
        // without knowing that class. The registration outlives this test unless it is taken back,
        // as is done further down.
        CMOXPropertiesFileDlg::RegisterAsPropertiesOpener();
        CMOXFileListObj repository;
        repository.m_flags = CMOXFileListObj::kFlagRepository;
        repository.m_repositoryPath = CZQString("Demo/src");
        CMOXFileList items;
        auto* file = new CMOXFileListObj;
        file->m_repositoryPath = CZQString("Demo/src");
        file->m_name = CZQString("main.c");
        file->m_version = CZQString("1");
        file->m_fileType = 2;
        items.AddMOXFileListObjToList(file, false, false);
        CMOXPropertiesRequest request;
        request.doc = &window;
        request.object = &repository;
        request.branch = CZQString("Demo");
        request.parent = &window;
        request.items = &items;
        {
            // The first answerer ends with this block, so it cannot also answer the dialog opened
            // for the unknown branch below.
            QString shownFile;
            mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
                if (auto* info = qobject_cast<CMOXPropertiesFileDlg*>(dialog)) {
                    shownFile = info->m_editFile->text();
                    info->m_buttonCancel->click();
                }
            });
            // The request goes by way of the registered opener and not straight to the dialog, so
            // a registration that failed would leave the file name empty.
            MOXOpeners::Ask<CMOXPropertiesOpener>(request);
            QCOMPARE(shownFile, QStringLiteral("Demo/src/main.c"));
            QCOMPARE(answers.dialogsSeen(), 1);
            QCOMPARE(answers.messages(), QStringList());
        }
        // A branch the server does not know: its error is told, and set-up
        // ends there: OK stays shown but does nothing, Cancel closes.
        bool okShown = false, openAfterOK = false;
        QString cancel;
        mainwintest::ModalAnswerer unknown([&](QDialog* dialog) {
            if (auto* info = qobject_cast<CMOXPropertiesFileDlg*>(dialog)) {
                okShown = info->m_buttonOK->isVisible();
                cancel = info->m_buttonCancel->text();
                // OK is clicked first and the dialog must still be open afterwards. Only then does
                // Cancel close it, so both buttons are tried in one opening.
                info->m_buttonOK->click();
                openAfterOK = info->isVisible();
                info->m_buttonCancel->click();
            }
        });
        // The same request is used again with only the branch changed, so the error can come only
        // from the branch.
        request.branch = CZQString("Nowhere");
        MOXOpeners::Ask<CMOXPropertiesOpener>(request);
        // An empty opener takes the registration back, so that code running after this test does
        // not open the dialog by way of it.
        MOXOpeners::Install<CMOXPropertiesOpener>({});
        items.EmptyListAndDeleteContents();
        QCOMPARE(unknown.dialogsSeen(), 1);
        // Exactly one message: the click on OK after the failed set-up must not bring up another.
        QCOMPARE(unknown.messages().size(), 1);
        QVERIFY(okShown);
        QVERIFY(openAfterOK);
        QCOMPARE(cancel, QStringLiteral("Cancel"));
    }
};

// A class with Q_OBJECT in a source file needs its generated moc code included in that same file,
// after the class definition, which is why the include stands at the very end.
TMOX_QTEST_CLASS(CMOXDocWindowPropertiesTest)
#include "CMOXDocWindowProperties_test.moc"
