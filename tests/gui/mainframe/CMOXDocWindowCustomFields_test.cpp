// Custom field values end to end: a local file dropped on the window is
// added with values typed on the add dialog's Custom Fields tab, the
// server's properties of the file hold them, and the file details pane's
// Custom Fields tab shows them read only and follows a change of the
// definitions, also one made through the Custom Fields command. A value the field refuses keeps the dialog open and adds
// nothing. Info stores a file's values before its type: values the server
// refuses leave the type as it was.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QtTest>
#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "gui/admin/customfields/CMOXAddEditCustomFieldDlg.h"
#include "gui/admin/customfields/CMOXEditCustomFieldsDlg.h"
#include "gui/panes/customfields/CMOXSetCustomFieldValuesPane.h"
#include "gui/browse/CMOXSourceFileDetailsPane.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/operations/CMOXAddFilesDlg.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/operations/MOXPropertiesFileDlg.h"
#include "protocol/CMOXRequestChangeCustomFieldDefinition.h"
#include "protocol/CMOXRequestGetBranchProperties.h"
#include "protocol/CMOXRequestProperty.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXFileListObj.h"
#include "records/CRepositoryFile.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/TestSupport.h"
#include "support/qt/ClientDocSupport.h"
#include "gui/framework/widgets/CMOXActivityLog.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

// Holds what one test needs: a devserver with its recorded requests, and a main window logged in
// to it. A constructor cannot return a result, so success is told through ok, which each test
// checks first; after a failed start window and view are null. Members are destroyed in reverse
// order, so the window goes while the server, the record and the work folder still exist.
struct Session {
    tmoxtest::TempDir work;
    tmoxtest::RequestRecord record;
    tmoxtest::DevServer server;
    std::unique_ptr<CMOXDocWindow> window;
    CMOXSourceView* view = nullptr;
    bool ok = false;
    // Each entry of lines becomes a "--line" argument pair for the server, after the record's own
    // arguments and the faults. The lines are taken by value because $WORK is replaced in place:
    // "workdir demo Demo Demo $WORK" ends in the path of the temporary folder. One $WORK per line
    // is replaced, the first.
    explicit Session(std::vector<std::string> lines, const std::vector<std::string>& faults = {}) {
        std::vector<std::string> args = record.ServerArgs();
        args.insert(args.end(), faults.begin(), faults.end());
        for (std::string& line : lines) {
            const size_t at = line.find("$WORK");
            if (at != std::string::npos) line.replace(at, 5, work.path());
            args.insert(args.end(), {"--line", line});
        }
        // Returning here leaves window null, so actions() must not be called unless ok is true.
        if (!mainwintest::StartServer(server, args)) return;
        // The saved entry carries the port of the server just started, so it has to come after
        // StartServer and before the log-in.
        mainwintest::SaveServer(server.port(), "demo", "demo");
        window.reset(new CMOXDocWindow);
        view = mainwintest::LogInWithSourceViewAt(*window, "Demo");
        ok = view != nullptr;
    }
    CMOXActions& actions() { return window->GetActions(); }
};

// The server's values of the file (null when it has none or is unknown).
std::unique_ptr<CMOXCustomFieldValueList> ServerValues(CMOXDocWindow& window, const char* name) {
    // Asks the server itself instead of reading the window's file list, so a test compares what
    // was stored and not what is shown. The call sends a property request of its own: a test that
    // counts those requests has to take its count after this call.
    CMOXRequestProperty request;
    request.m_location = "Demo";
    request.m_branch = "Demo";
    request.m_itemName = name;
    CZQRequestResponse* raw = nullptr;
    const uint8_t status = window.Comms()->GetOrSetProperties(request, raw);
    // Takes the reply over before the status is looked at, so it is freed on every path out.
    std::unique_ptr<CZQRequestResponse> reply(raw);
    auto* properties = dynamic_cast<CMOXRequestPropertyResp*>(reply.get());
    // dynamic_cast gives null for a null reply as well as for one of another type, so a failed
    // status, a wrong reply and a missing file all end as a null file.
    const CRepositoryFile* file = status == 0 && properties ? properties->GetFile() : nullptr;
    if (!file || !file->GetCustomFieldValues()) return nullptr;
    // A copy, because the reply the values were read from is destroyed on return.
    return std::unique_ptr<CMOXCustomFieldValueList>(file->GetCustomFieldValues()->Clone());
}

// Finds the edit by its object name, id 2 being "m_editField2", at any depth below host. Null
// means the field has no edit there, which the tests use to tell that a definition has not arrived
// yet. Look the edit up again after the pane may have been rebuilt instead of keeping the pointer.
QLineEdit* FieldEdit(QWidget* host, uint32_t id) {
    return host->findChild<QLineEdit*>(QStringLiteral("m_editField%1").arg(id));
}

}  // namespace

// Each test starts its own Session, so stored values and request counts do not carry over from one
// to the next. Dialogs are modal: the handler that works them is set up before the action is
// triggered, and trigger() returns once the dialog is closed. QVERIFY and QCOMPARE return only
// from the function they stand in, so the handlers gather what they see in local variables and the
// test compares these afterwards.
class CMOXDocWindowCustomFieldsTest : public QObject {
    Q_OBJECT

private slots:
    // A definition added through the Custom Fields command reaches the
    // details pane of the selected file once the dialog closes.
    void definitionsCommandReachesTheDetailsPane() {
        Session s({"file Demo/readme.txt text 1 0 hello"});
        QVERIFY(s.ok);
        QVERIFY(mainwintest::SelectFiles(*s.view, {QStringLiteral("readme.txt")}));
        CMOXSourceFileDetailsPane* details = s.view->m_pFileDetailTabs;
        QVERIFY(details);
        // The details follow the selection with a delay, so the tab is polled for up to five
        // seconds before it is opened.
        QTRY_VERIFY_WITH_TIMEOUT(details->GetTabWidget()->isTabEnabled(CMOXSourceFileDetailsPane::kTabCustomFields),
                                 5000);
        details->GetTabWidget()->setCurrentIndex(CMOXSourceFileDetailsPane::kTabCustomFields);
        QStackedWidget* stack = details->GetTabStack(CMOXSourceFileDetailsPane::kTabCustomFields);
        QTRY_COMPARE_WITH_TIMEOUT(stack->currentIndex(), int(CMOXSourceFileDetailsPane::kPageContent), 5000);
        CMOXSetCustomFieldValuesPane* shown = details->GetCustomFieldsPane();
        // The starting point: without field 1000 missing here, finding it later would not prove
        // that the command brought it.
        QVERIFY(FieldEdit(shown, 2) && !FieldEdit(shown, 1000));
        // The activity log pane is shown afresh after a change.
        CMOXActivityLog* log = s.window->GetActivityLogPane();
        QVERIFY(log);
        // A marker text: if the pane is not filled again after the change, it is still there at
        // the end and the comparison below fails.
        log->setPlainText(QStringLiteral("stale"));
        // One step per dialog type. The click on Add opens the second dialog, whose step runs
        // inside that click, so reject() comes after the new definition was confirmed. Leaving the
        // list of definitions through reject() does not take the added one back: field 1000 is
        // expected afterwards.
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXEditCustomFieldsDlg>([](CMOXEditCustomFieldsDlg& d) {
                                      d.m_pbuttonAdd->click();
                                      d.reject();
                                  }),
                                  tmoxqtest::On<CMOXAddEditCustomFieldDlg>([](CMOXAddEditCustomFieldDlg& e) {
                                      e.m_peditFieldName->setText(QStringLiteral("Area"));
                                      e.m_peditFieldCode->setText(QStringLiteral("area"));
                                      e.m_buttonOk->click();
                                  })});
        const QStringList boxes =
            driver.Run([&] { s.actions().actionEditCustomFields->m_pMenuAction->trigger(); });
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join("|")));
        QVERIFY(driver.Done());
        // The server numbers a new definition from 1000 on.
        QTRY_VERIFY_WITH_TIMEOUT(FieldEdit(shown, 1000) != nullptr, 5000);
        // The pane has to keep the fields it had, not just gain the new one.
        QVERIFY(FieldEdit(shown, 1) && FieldEdit(shown, 2));
        QVERIFY(log->toPlainText() != QStringLiteral("stale"));
        QVERIFY(s.window->IsRefreshAllowed());
    }

    void addWithValuesThenDetails() {
        // The devserver's own definitions: 1 Reviewer Notes (text, 200
        // bytes at most), 2 Estimate (0 to 1000).
        Session s({"workdir demo Demo Demo $WORK"});
        QVERIFY(s.ok);
        // Written to the folder that replaced $WORK in the server line above, so the file lies
        // inside the working folder the server knows for the branch.
        const QString dropped = QString::fromStdString(s.work.write("valued.txt", "fresh"));
        QStringList tabs, messages, refused;
        int opened = 0;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* add = qobject_cast<CMOXAddFilesDlg*>(dialog);
            // Dialogs of other kinds are passed over. As opened is counted after this check, the
            // comparison with 1 below also proves that the dropped list reached the add dialog.
            if (!add || !add->HasExplicitList()) return;
            ++opened;
            auto* pane = add->findChild<CMOXSetCustomFieldValuesPane*>();
            if (!pane) return;
            for (int i = 0; i < add->m_tabwidgetAddOptions->count(); ++i)
                tabs << add->m_tabwidgetAddOptions->tabText(i);
            add->m_texteditComments->setPlainText(QStringLiteral("valued"));
            // Past the field's maximum first: refused, the dialog stays with
            // its Custom Fields tab shown.
            FieldEdit(pane, 2)->setText(QStringLiteral("1001"));
            {
                // The outer handler is still busy inside the add dialog, so the message box raised
                // by this click needs an answerer of its own. The block ends its life before the
                // next OK, which gets a fresh one: the two sets of messages stay apart.
                mainwintest::ModalAnswerer inner;
                add->m_buttonOK->click();
                refused << inner.messages();
            }
            // Had the refused value closed the dialog, refused would stop at one entry here and
            // the comparison with two entries would fail.
            if (!add->isVisible()) return;
            // The refused value has to bring its own tab to the front, although the test never
            // switched to it.
            refused << add->m_tabwidgetAddOptions->tabText(add->m_tabwidgetAddOptions->currentIndex());
            // The maximum itself is allowed: 1001 was refused above, 1000 has to pass.
            FieldEdit(pane, 2)->setText(QStringLiteral("1000"));
            FieldEdit(pane, 1)->setText(QStringLiteral("check the header"));
            mainwintest::ModalAnswerer inner;
            add->m_buttonOK->click();
            messages << inner.messages();
        });
        s.window->activateWindow();
        // Hands the window the path as a drop would. Whether the add command is enabled follows
        // later, hence the polling before it is triggered.
        s.window->SetFilesToBeAdded({dropped});
        QTRY_VERIFY_WITH_TIMEOUT(s.actions().actionAddFile->isEnabled(), 5000);
        s.actions().actionAddFile->m_pMenuAction->trigger();
        QCOMPARE(opened, 1);
        QCOMPARE(tabs, (QStringList{"Comments", "Custom Fields"}));
        QCOMPARE(refused, (QStringList{"Value is greater than the maximum of 1000.", "Custom Fields"}));
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join("|")));

        std::unique_ptr<CMOXCustomFieldValueList> stored = ServerValues(*s.window, "valued.txt");
        QVERIFY(stored);
        QCOMPARE(stored->GetCount(), 2u);
        QCOMPARE(stored->FindCustomFieldValueWithFieldID(2)->GetInteger(), 1000);
        QCOMPARE(ToQString(stored->FindCustomFieldValueWithFieldID(1)->GetText()), QStringLiteral("check the header"));

        // The details pane shows them, read only, from the file list's row:
        // no property request.
        QVERIFY(mainwintest::SelectFiles(*s.view, {QStringLiteral("valued.txt")}));
        CMOXSourceFileDetailsPane* details = s.view->m_pFileDetailTabs;
        QVERIFY(details);
        QTRY_VERIFY_WITH_TIMEOUT(details->GetTabWidget()->isTabEnabled(CMOXSourceFileDetailsPane::kTabCustomFields),
                                 5000);
        // Counted after ServerValues has sent its own property request and before the tab is
        // opened. An unchanged count once the content page shows proves that filling the tab asked
        // the server nothing.
        const size_t asked = s.record.Count(CMOXRequestProperty::kType);
        details->GetTabWidget()->setCurrentIndex(CMOXSourceFileDetailsPane::kTabCustomFields);
        QStackedWidget* stack = details->GetTabStack(CMOXSourceFileDetailsPane::kTabCustomFields);
        QTRY_COMPARE_WITH_TIMEOUT(stack->currentIndex(), int(CMOXSourceFileDetailsPane::kPageContent), 5000);
        QCOMPARE(s.record.Count(CMOXRequestProperty::kType), asked);
        CMOXSetCustomFieldValuesPane* shown = details->GetCustomFieldsPane();
        QCOMPARE(FieldEdit(shown, 2)->text(), QStringLiteral("1000"));
        QCOMPARE(FieldEdit(shown, 1)->text(), QStringLiteral("check the header"));
        // Read only here means a disabled edit, not one with its readOnly property set.
        QVERIFY(!FieldEdit(shown, 2)->isEnabled());

        // A changed definition (renamed, one more field) rebuilds the tab
        // with the file's values still shown.
        CMOXCustomFieldList* changed = s.window->ClientCache()->GetCustomFieldDefinitionsCopyForEdit(nullptr);
        QVERIFY(changed);
        // The name changes but the ID stays 2. Values are found by field ID, so the file's 1000
        // must still appear under the new name.
        changed->FindCustomFieldWithFieldID(2)->SetName("Effort");
        auto* extra = new CMOXCustomTextField("Area", "AREA", 9, "", 20);
        // The record ID is what the edit's name is built from, so the new field can be found as
        // "m_editField30".
        extra->SetDBRecordID(30);
        changed->AddCustomField(extra);
        s.window->ClientCache()->SetCustomFieldCache(changed, tmoxqtest::CacheStamp(5000));
        // Field 30 exists only in the changed definitions, so once its edit is found the pane has
        // been rebuilt and the checks below need no waiting.
        QTRY_VERIFY_WITH_TIMEOUT(FieldEdit(shown, 30) != nullptr, 5000);
        QCOMPARE(FieldEdit(shown, 2)->text(), QStringLiteral("1000"));
        // The file has no value for the new field: its edit is there but empty.
        QCOMPARE(FieldEdit(shown, 30)->text(), QString());
        QVERIFY(shown->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly));
        QStringList labels;
        // Direct children only, so labels inside nested widgets do not count as field captions. A
        // caption is the field's name with a colon, "Effort" giving "Effort:".
        for (QLabel* label : shown->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
            labels << label->text();
        QVERIFY2(labels.contains(QStringLiteral("Effort:")), qPrintable(labels.join("|")));
    }

    // Puts two values on the file directly through the comms layer, then empties one and changes
    // the other in Info. Both the server's answer and the request that was sent are checked, so a
    // wrong result can be traced to either side.
    void infoEditsAFilesValues() {
        Session s({"file Demo/a.txt text 1 0 alpha"});
        QVERIFY(s.ok);
        CMOXCustomFieldValueList values;
        auto* notes = new CMOXCustomFieldValue(kMOXCustomFieldTypeText, 1);
        notes->SetText("first look");
        values.AddCustomFieldValue(notes);
        auto* estimate = new CMOXCustomFieldValue(kMOXCustomFieldTypeInteger, 2);
        estimate->SetInteger(50);
        values.AddCustomFieldValue(estimate);
        // Takes the full path of the file, where ServerValues takes the bare name and gives the
        // location apart. Status 0 is success.
        QCOMPARE(int(s.window->Comms()->SetCustomFieldValues("Demo", "Demo/a.txt", &values)), 0);

        QStringList shown, messages;
        int opened = 0;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* info = qobject_cast<CMOXPropertiesFileDlg*>(dialog);
            if (!info) return;
            ++opened;
            auto* pane = info->findChild<CMOXSetCustomFieldValuesPane*>();
            // If the pane or a field is missing, shown stays empty and the comparison after the
            // dialog fails.
            if (!pane || !FieldEdit(pane, 1) || !FieldEdit(pane, 2)) return;
            shown << FieldEdit(pane, 1)->text() << FieldEdit(pane, 2)->text();
            // Covers both kinds of edit in one save: field 1 loses its value, field 2 goes from 50
            // to 60.
            FieldEdit(pane, 1)->clear();
            FieldEdit(pane, 2)->setText(QStringLiteral("60"));
            mainwintest::ModalAnswerer inner;
            info->m_buttonOK->click();
            messages << inner.messages();
        });
        QVERIFY(mainwintest::SelectFiles(*s.view, {QStringLiteral("a.txt")}));
        QTRY_VERIFY_WITH_TIMEOUT(s.actions().actionProperties->isEnabled(), 5000);
        s.actions().actionProperties->m_pMenuAction->trigger();
        QCOMPARE(opened, 1);
        QCOMPARE(shown, (QStringList{"first look", "50"}));
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join("|")));
        std::unique_ptr<CMOXCustomFieldValueList> stored = ServerValues(*s.window, "a.txt");
        QVERIFY(stored);
        // Down from two values to one: the sent list replaces the stored one as a whole. A merge
        // would have kept "first look", since the emptied field is simply absent from the request.
        QCOMPARE(stored->GetCount(), 1u);
        QCOMPARE(stored->FindCustomFieldValueWithFieldID(2)->GetInteger(), 60);
        // The request carried the values as the pane holds them: the
        // emptied field is not among them.
        CMOXRequestSetCustomFieldValues sent;
        // The setup above sent a request of this type too, so the last one is read, which is the
        // dialog's.
        QVERIFY(s.record.ReadLast(CMOXRequestSetCustomFieldValues::kType, sent));
        QVERIFY(sent.GetValues());
        QCOMPARE(sent.GetValues()->GetCount(), 1u);
        QVERIFY(sent.GetValues()->FindCustomFieldValueWithFieldID(2));
        QCOMPARE(sent.GetValues()->FindCustomFieldValueWithFieldID(2)->GetInteger(), 60);
    }

    // Info on a file of a branch the branch tree does not hold (opened from
    // a results list): the save looks the branch up again before it sends
    // the values, and when that fails its failure is told, nothing is
    // stored and the dialog stays open.
    void infoLooksTheBranchUpAgainToStoreValues() {
        // The number after the colon is how many requests of the type are answered before the
        // errors start. With 1, the look-up made when the dialog opens succeeds and the one made
        // by the save fails.
        Session s({"branch Side Demo", "file Demo/a.txt text 1 0 alpha"},
                  {"--fault", "error-type=" + std::to_string(CMOXRequestGetBranchProperties::kType) + ":1"});
        QVERIFY(s.ok);
        // Taken before the dialog opens, so that look-ups made during the log-in are left out of
        // the comparison below.
        const size_t lookups = s.record.Count(CMOXRequestGetBranchProperties::kType);
        QStringList messages;
        bool openAfterOK = false;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* info = qobject_cast<CMOXPropertiesFileDlg*>(dialog);
            if (!info) return;
            auto* pane = info->findChild<CMOXSetCustomFieldValuesPane*>();
            if (!pane || !FieldEdit(pane, 2)) return;
            FieldEdit(pane, 2)->setText(QStringLiteral("60"));
            mainwintest::ModalAnswerer inner;
            info->m_buttonOK->click();
            messages << inner.messages();
            // Read right after the OK click, inside the handler, because the dialog is gone by the
            // time Open returns.
            openAfterOK = info->isVisible();
        });
        CMOXFileListObj repository;
        repository.m_flags = CMOXFileListObj::kFlagRepository;
        repository.m_repositoryPath = CZQString("Demo");
        CMOXFileList items;
        auto* file = new CMOXFileListObj;
        file->m_repositoryPath = CZQString("Demo");
        file->m_name = CZQString("a.txt");
        file->m_version = CZQString("1");
        file->m_fileType = 2;
        items.AddMOXFileListObjToList(file, false, false);
        CMOXPropertiesRequest request;
        // The request holds plain pointers to repository and items, which are local variables
        // here. They must live until Open returns, so items is emptied only after the call.
        request.doc = s.window.get();
        request.object = &repository;
        request.branch = CZQString("Side");
        request.parent = s.window.get();
        request.items = &items;
        CMOXPropertiesFileDlg::Open(request);
        // Frees the file object created above along with emptying the list.
        items.EmptyListAndDeleteContents();
        QCOMPARE(answers.dialogsSeen(), 1);
        // Two more than before: one when the dialog opened, one when OK was clicked. A save that
        // relied on the first answer would give one.
        QCOMPARE(s.record.Count(CMOXRequestGetBranchProperties::kType), lookups + 2);
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.value(0).startsWith(QStringLiteral("Error setting file info: ")),
                 qPrintable(messages.join("|")));
        QVERIFY(openAfterOK);
        // This test stores no values beforehand, so not a single request of this type may be on
        // record.
        QCOMPARE(s.record.Count(CMOXRequestSetCustomFieldValues::kType), size_t(0));
    }

    // A value the custom field refuses, typed on the Custom Fields tab of
    // Info before the user went back to General: OK tells why, stores
    // nothing and leaves the dialog open on General.
    void infoKeepsItsTabWhenAValueIsRefused() {
        // Defines field 5 with a range of 1 to 10, so the 50 typed below lies outside it.
        Session s({"customfield 5 2 1 EST Estimate min=1 max=10", "file Demo/a.txt text 1 0 alpha"});
        QVERIFY(s.ok);
        QStringList messages;
        bool open = false, onGeneral = false;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* info = qobject_cast<CMOXPropertiesFileDlg*>(dialog);
            if (!info) return;
            auto* pane = info->findChild<CMOXSetCustomFieldValuesPane*>();
            if (!pane || !FieldEdit(pane, 5)) return;
            // The value is typed with its own tab in front and OK is clicked from General, so the
            // save has to check a field on a tab that is not showing.
            info->m_tab->setCurrentWidget(info->m_tabCustomFields);
            FieldEdit(pane, 5)->setText(QStringLiteral("50"));
            info->m_tab->setCurrentWidget(info->m_tabGeneral);
            mainwintest::ModalAnswerer inner;
            info->m_buttonOK->click();
            messages << inner.messages();
            open = info->isVisible();
            // Differs from the add dialog, which turns to its Custom Fields tab when it refuses a
            // value: Info stays on the tab the user was on.
            onGeneral = info->m_tab->currentWidget() == info->m_tabGeneral;
            // The dialog is still open after the refusal. Closing it here lets the trigger() call
            // below return.
            info->m_buttonCancel->click();
        });
        QVERIFY(mainwintest::SelectFiles(*s.view, {QStringLiteral("a.txt")}));
        QTRY_VERIFY_WITH_TIMEOUT(s.actions().actionProperties->isEnabled(), 5000);
        s.actions().actionProperties->m_pMenuAction->trigger();
        QCOMPARE(answers.dialogsSeen(), 1);
        QCOMPARE(messages.size(), 1);
        QVERIFY(open);
        QVERIFY(onGeneral);
        QCOMPARE(s.record.Count(CMOXRequestSetCustomFieldValues::kType), size_t(0));
        const std::unique_ptr<CMOXCustomFieldValueList> stored = ServerValues(*s.window, "a.txt");
        // A file without values may come back as null or as an empty list; both count as 0.
        QCOMPARE(stored ? stored->GetCount() : 0u, 0u);
    }

    // Info with a new value and a new type whose property request then
    // fails: the value stays stored, the failure is told and the dialog
    // stays open; Cancel closes it as Accepted, so the main window lists
    // the file again and its details show the stored value, not the row
    // it had before.
    void aValueStoredBeforeAFailedSaveIsShownAfterCancel() {
        // The property requests before OK: the same steps without the
        // fault count them, and the fault answers every later one with an
        // error.
        const auto run = [](const std::vector<std::string>& faults, size_t& beforeOK, QStringList& messages,
                            int& result, QString& shown) {
            // A Session per run, so the request counts start anew and the two runs can be
            // compared. A failed check in here leaves only this lambda, which is why the caller
            // asks currentTestFailed() after each run.
            Session s({"file Demo/a.txt text 1 0 alpha"}, faults);
            QVERIFY(s.ok);
            mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
                auto* info = qobject_cast<CMOXPropertiesFileDlg*>(dialog);
                if (!info) return;
                auto* pane = info->findChild<CMOXSetCustomFieldValuesPane*>();
                if (!pane || !FieldEdit(pane, 2)) return;
                FieldEdit(pane, 2)->setText(QStringLiteral("60"));
                // Without a changed type the test would have no type to save after the value, and
                // so no failing request to provoke once the value is stored.
                info->m_comboFileType->setCurrentIndex(info->m_comboFileType->findText(QStringLiteral("Binary")));
                // Taken just before OK: these are the requests that opening and filling the dialog
                // needed, and the second run's fault has to let exactly that many through.
                beforeOK = s.record.Count(CMOXRequestProperty::kType);
                {
                    mainwintest::ModalAnswerer inner;
                    info->m_buttonOK->click();
                    messages << inner.messages();
                }
                // Without the fault OK has already closed the dialog; with it the dialog is still
                // up and Cancel ends it. The result is read after either way out.
                if (info->isVisible()) info->m_buttonCancel->click();
                result = info->result();
            });
            QVERIFY(mainwintest::SelectFiles(*s.view, {QStringLiteral("a.txt")}));
            QTRY_VERIFY_WITH_TIMEOUT(s.actions().actionProperties->isEnabled(), 5000);
            s.actions().actionProperties->m_pMenuAction->trigger();
            QCOMPARE(answers.dialogsSeen(), 1);
            // The value went out once (the server stores what it is sent;
            // with the fault it answers no property request to read it back).
            QCOMPARE(s.record.Count(CMOXRequestSetCustomFieldValues::kType), size_t(1));
            CMOXRequestSetCustomFieldValues sent;
            QVERIFY(s.record.ReadLast(CMOXRequestSetCustomFieldValues::kType, sent));
            const CMOXCustomFieldValue* estimate =
                sent.GetValues() ? sent.GetValues()->FindCustomFieldValueWithFieldID(2) : nullptr;
            // The fallback -1 keeps a missing value apart from a stored 0.
            QCOMPARE(estimate ? estimate->GetInteger() : -1, 60);
            // The details pane shows the file list's row.
            QVERIFY(mainwintest::SelectFiles(*s.view, {QStringLiteral("a.txt")}));
            CMOXSourceFileDetailsPane* details = s.view->m_pFileDetailTabs;
            QVERIFY(details);
            QTRY_VERIFY_WITH_TIMEOUT(
                details->GetTabWidget()->isTabEnabled(CMOXSourceFileDetailsPane::kTabCustomFields), 5000);
            details->GetTabWidget()->setCurrentIndex(CMOXSourceFileDetailsPane::kTabCustomFields);
            QStackedWidget* stack = details->GetTabStack(CMOXSourceFileDetailsPane::kTabCustomFields);
            QTRY_COMPARE_WITH_TIMEOUT(stack->currentIndex(), int(CMOXSourceFileDetailsPane::kPageContent), 5000);
            QLineEdit* edit = FieldEdit(details->GetCustomFieldsPane(), 2);
            QVERIFY(edit);
            shown = edit->text();
        };
        size_t beforeOK = 0;
        QStringList messages;
        // Neither Accepted nor Rejected, so a handler that gave up early shows as a failure.
        int result = -1;
        QString shown;
        // The run without a fault shows that the steps work and yields the count the second run is
        // built on.
        run({}, beforeOK, messages, result, shown);
        if (QTest::currentTestFailed()) return;
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join("|")));
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(shown, QStringLiteral("60"));
        // Zero would mean that the handler never got as far as counting.
        QVERIFY(beforeOK > 0);

        // Cleared so that what the first run left behind cannot satisfy the checks of the second.
        messages.clear();
        result = -1;
        shown.clear();
        size_t faultedBeforeOK = 0;
        // If beforeOK were 3, the fault would answer three property requests and fail from the
        // fourth on, the first one sent after the OK click. The value goes out in a request of
        // another type, so it is not affected.
        run({"--fault", "error-type=" + std::to_string(CMOXRequestProperty::kType) + ":" + std::to_string(beforeOK)},
            faultedBeforeOK, messages, result, shown);
        if (QTest::currentTestFailed()) return;
        // The fault is placed by count alone. If this run had needed a different number of
        // requests before OK, the error would have struck at another step.
        QCOMPARE(faultedBeforeOK, beforeOK);
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].startsWith(QStringLiteral("Error setting file info: ")), qPrintable(messages[0]));
        QCOMPARE(shown, QStringLiteral("60"));
        // Accepted although Cancel was clicked: the stored value has already changed the file, and
        // this result is what makes the main window list it again.
        QCOMPARE(result, int(QDialog::Accepted));
    }

    // Info with a new type and a new value: the values are stored first; a
    // refusal of them is told, keeps the dialog open and leaves the type.
    void infoStoresTheValuesBeforeTheType_data() {
        QTest::addColumn<bool>("refused");
        QTest::newRow("both stored") << false;
        QTest::newRow("values refused") << true;
    }
    void infoStoresTheValuesBeforeTheType() {
        QFETCH(bool, refused);
        std::vector<std::string> faults;
        // No count after the type here, so even the first request to set values gets an error.
        if (refused)
            faults = {"--fault", "error-type=" + std::to_string(CMOXRequestSetCustomFieldValues::kType)};
        Session s({"file Demo/a.txt text 1 0 alpha"}, faults);
        QVERIFY(s.ok);
        QStringList messages;
        bool open = false;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* info = qobject_cast<CMOXPropertiesFileDlg*>(dialog);
            if (!info) return;
            auto* pane = info->findChild<CMOXSetCustomFieldValuesPane*>();
            if (!pane || !FieldEdit(pane, 2)) return;
            FieldEdit(pane, 2)->setText(QStringLiteral("60"));
            info->m_comboFileType->setCurrentIndex(info->m_comboFileType->findText(QStringLiteral("Binary")));
            mainwintest::ModalAnswerer inner;
            info->m_buttonOK->click();
            messages << inner.messages();
            open = info->isVisible();
            // Only the refused save leaves the dialog open; it must be closed for trigger() to
            // return.
            if (open) info->m_buttonCancel->click();
        });
        QVERIFY(mainwintest::SelectFiles(*s.view, {QStringLiteral("a.txt")}));
        QTRY_VERIFY_WITH_TIMEOUT(s.actions().actionProperties->isEnabled(), 5000);
        s.actions().actionProperties->m_pMenuAction->trigger();
        QCOMPARE(answers.dialogsSeen(), 1);
        QCOMPARE(open, refused);
        QCOMPARE(messages.size(), refused ? 1 : 0);
        if (refused) QVERIFY2(messages[0].startsWith("Error setting file info: "), qPrintable(messages[0]));
        int typeChanges = 0;
        // Property requests also serve to read a file, so their number alone says nothing. Only
        // those that decode and have m_setFileType set count as a type change: none when the
        // values were refused, one otherwise.
        for (const std::string& hex : s.record.All(CMOXRequestProperty::kType)) {
            CMOXRequestProperty sent;
            if (tmoxtest::RequestRecord::ReadHex(hex, sent) && sent.m_setFileType) ++typeChanges;
        }
        QCOMPARE(typeChanges, refused ? 0 : 1);
        std::unique_ptr<CMOXCustomFieldValueList> stored = ServerValues(*s.window, "a.txt");
        const CMOXCustomFieldValue* estimate = stored ? stored->FindCustomFieldValueWithFieldID(2) : nullptr;
        // A null list and a list without field 2 both give -1, so the refused run passes only if
        // no estimate was stored.
        QCOMPARE(estimate ? estimate->GetInteger() : -1, refused ? -1 : 60);
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowCustomFieldsTest)
#include "CMOXDocWindowCustomFields_test.moc"
