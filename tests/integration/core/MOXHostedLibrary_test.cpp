// The desktop classes' hosted variants against their desktop behaviour, with
// the switch off and on: which dialogs remember their layout, the settings
// the document writes, dialogs centred in their screen, annotation results
// in a modal dialog.
#include <QPointer>
#include <QPushButton>
#include <QtTest>
#include <memory>
#include <typeindex>
#include <typeinfo>

#include "comms/CMOXComms.h"
#include "foundation/files/CZQRegistry.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CMOXDialogConfigurationManager.h"
#include "gui/framework/dialogs/MOXDialogTypes.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXDocumentParts.h"
#include "gui/framework/document/MOXHostedLibrary.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/panes/history/CMOXAnnotateResults.h"
#include "gui/panes/history/CMOXAnnotateTreeView.h"
#include "gui/panes/shelves/CMOXShelvesController.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "integration/core/CConnectionContext.h"
#include "records/CMOXAnnotationParameters.h"
#include "records/CMOXBranch.h"
#include "records/CMOXChangelist.h"
#include "support/DevServer.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

// The switch on for one scope.
struct Hosted {
    // The switch holds for the whole process. The destructor turns it off and does not restore an
    // earlier value, so these scopes must not be nested.
    explicit Hosted(bool on) { MOXSetHostedLibrary(on); }
    ~Hosted() { MOXSetHostedLibrary(false); }
};

// The dialog exists only while its configuration is built. The caller owns the result, which is
// null where the dialog type keeps no layout; it outlives the dialog, and the tests look only at
// its type.
std::unique_ptr<CMOXDialogConfiguration> LayoutOf(CMOXClientDoc& doc, MOXDialogType type) {
    CMOXDialog dialog(&doc, type);
    return std::unique_ptr<CMOXDialogConfiguration>(
        doc.GetDialogConfigurationManager().BuildConfigurationObjForDialog(&dialog));
}

}  // namespace

// Most tests turn the switch on before they make the document or context, since some parts settle
// at construction whether they are hosted. The Hosted object is declared first and so is destroyed
// last, keeping the switch steady for the whole life of what follows.
class MOXHostedLibraryTest : public QObject {
    Q_OBJECT

private slots:
    void whichDialogsRememberTheirLayout_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("hostedHasOne");
        QTest::addColumn<bool>("hostedSizeOnly");
        QTest::newRow("Get: its own") << int(kMOXDialogType_Get) << true << false;
        QTest::newRow("File history: size only") << int(kMOXDialogType_FileHistoryDlg) << true << true;
        QTest::newRow("Branch properties: none") << int(kMOXDialogType_BranchProperties) << false << false;
    }
    void whichDialogsRememberTheirLayout() {
        QFETCH(int, type);
        QFETCH(bool, hostedHasOne);
        QFETCH(bool, hostedSizeOnly);
        CMOXClientDoc doc;
        // Taken while the switch is still off, as the yardstick for the hosted one; the desktop
        // has a configuration for each of these types, even where a host has none.
        const auto desktop = LayoutOf(doc, MOXDialogType(type));
        QVERIFY(desktop);
        Hosted hosted(true);
        const auto inHost = LayoutOf(doc, MOXDialogType(type));
        QCOMPARE(bool(inHost), hostedHasOne);
        if (inHost && hostedSizeOnly) QVERIFY(dynamic_cast<CMOXDialogConfiguration_SizeOnly*>(inHost.get()));
        // A dialog that keeps its own layout must get the very same class as on the desktop, not
        // merely a related one.
        if (inHost && !hostedSizeOnly) QCOMPARE(typeid(*inHost).name(), typeid(*desktop).name());
    }

    void theHostsProgramPathIsNotWritten() {
        for (const bool on : {false, true}) {
            // Written afresh for each pass, because the desktop pass replaces the path and the
            // hosted pass must start from the known one.
            QVERIFY(tmoxqtest::WriteClientSettings("ApplicationDirectoryPath:\"/opt/tavrin\"\n"));
            Hosted hosted(on);
            CMOXClientDoc doc;
            QVERIFY(doc.SetSavedOptions(nullptr));
            // Reads the settings back through a store of its own, opened after the save, so the
            // check sees what was stored and not what the document holds in memory.
            CZQRegistry store(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
            store.Init();
            CZQString value;
            QVERIFY(store.GetProperty("ApplicationDirectoryPath", value, 0));
            // The desktop writes its own program's path; the host's stays out.
            QCOMPARE(value == CZQString("\"/opt/tavrin\""), on);
        }
    }

    // A branch's repository tree is read at once, never queued for a
    // background query that a host would have to wait for.
    void repositoryTreesAreReadAtOnce() {
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw", "--line", "mainline Demo"}), server.error().c_str());
        QVERIFY(tmoxqtest::WriteClientSettings(""));
        const bool save = true;
        const CZQString address("127.0.0.1"), user("ann"), password("pw"), key;
        const long port = server.port();
        // Connect below is given no address or user, so the connection details have to be in the
        // saved settings before the context connects.
        QVERIFY(CMOXClientDoc::SetSavedConnectionConfig(&save, nullptr, nullptr, &user, &password, &address, &port,
                                                        &key));
        Hosted hosted(true);
        CConnectionContext context(CZQString("Eclipse"), false);
        QCOMPARE(int(context.Connect(nullptr, false, false)), 0);
        CMOXBranchRepoFileModelManager& models = context.ClientCache()->Part<CMOXBranchRepoFileModelManager>();
        QVERIFY(models.GetBranchTreeModel());
        // The checks follow directly, with no event loop run in between; a query left to the
        // background could not have delivered its answer by then.
        models.RefreshBranchesRepositories(CZQString("Demo"), CZQString("Demo"));
        const QModelIndex index = models.GetBranchTreeModel()->FindIndexForBranch(CZQString("Demo"), CZQString("Demo"));
        // The model hands out its item as a void pointer under the user role, so the cast must
        // name the exact item type. An invalid index gives a null item, which the next check
        // catches.
        auto* item = static_cast<CMOXBranchTreeModelItem*>(index.data(Qt::UserRole).value<void*>());
        QVERIFY(item && item->GetBranch());
        // A set loading flag would mean that the answer is still awaited, while the topmost item
        // checked next shows that the tree is really there.
        QVERIFY(!(item->GetBranch()->m_flags & CMOXBranch::kFlagLoading));
        QVERIFY(item->GetTopmostRepoTreeModelItem());
        context.Disconnect(true);
    }

    // Only a hosted listing of changelists across mainlines tags each with
    // its mainline (a host's attach names it); the desktop leaves it empty.
    void changelistsAcrossMainlinesTaggedOnlyHosted() {
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw", "--line", "mainline Demo", "--line",
                               "changelist Demo Demo ann pending 1000 Open work"}),
                 server.error().c_str());
        QVERIFY(tmoxqtest::WriteClientSettings(""));
        const bool save = true;
        const CZQString address("127.0.0.1"), user("ann"), password("pw"), key;
        const long port = server.port();
        QVERIFY(CMOXClientDoc::SetSavedConnectionConfig(&save, nullptr, nullptr, &user, &password, &address, &port,
                                                        &key));
        // Both passes ask the same server the same question and differ only in the switch; each
        // makes its own context, so nothing cached is carried over.
        for (const bool on : {false, true}) {
            Hosted hosted(on);
            CConnectionContext context(CZQString("Eclipse"), false);
            QCOMPARE(int(context.Connect(nullptr, false, false)), 0);
            CZQStringList mainlines;
            mainlines.AddStringToList(CZQString("Demo"));
            CMOXChangelistList* raw = nullptr;
            QCOMPARE(int(context.GetDocument().Comms()->GetChangelistsAcrossAllMainlines(
                         raw, mainlines, true, CZQString("ann"), 0, nullptr)),
                     0);
            // The call hands back a raw list through its first argument; the unique_ptr takes it
            // over at once, so a failed check further down still frees it.
            std::unique_ptr<CMOXChangelistList> list(raw);
            QVERIFY(list && list->GetCount() == 1);
            // Positions in this list count from 1, so 1 is the first and here the only changelist.
            QCOMPARE(QString::fromUtf8(list->FetchChangelistAt(1)->m_mainlineName.GetSafeStringPtr()),
                     on ? QStringLiteral("Demo") : QString());
            // The list's strings are released by this explicit call.
            mainlines.EmptyListAndDeleteContents();
            context.Disconnect(true);
        }
    }

    // A host has no main window: the annotation results run in a modal
    // dialog and the call returns once it is closed, by its Close button or
    // the title bar's, with the results window gone.
    void annotationResultsRunInAModalDialog() {
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw", "--line", "mainline Demo", "--line", "repo Demo/src", "--line",
                               "file Demo/src/main.c text 1 86400 one\\n", "--line",
                               "file Demo/src/main.c text 2 172800 two\\n"}),
                 server.error().c_str());
        QVERIFY(tmoxqtest::WriteClientSettings(""));
        const bool save = true;
        const CZQString address("127.0.0.1"), user("ann"), password("pw"), key;
        const long port = server.port();
        QVERIFY(CMOXClientDoc::SetSavedConnectionConfig(&save, nullptr, nullptr, &user, &password, &address, &port,
                                                        &key));
        Hosted hosted(true);
        CConnectionContext context(CZQString("Eclipse"), false);
        QCOMPARE(int(context.Connect(nullptr, false, false)), 0);
        const struct {
            const char* name;
            bool byCloseButton;
        } rows[] = {{"Close button", true}, {"title bar", false}};
        for (const auto& row : rows) {
            // A QPointer turns null when the window it points to is deleted, which is how the last
            // check of the loop tells that the results window is gone and not just hidden.
            QPointer<CMOXAnnotateResultsWindow> results;
            QString title, firstLine;
            const bool byButton = row.byCloseButton;
            // The step waits for the dialog that holds the results (the
            // progress dialog before it may show too).
            const auto act = [&](QDialog& dialog) {
                // Everything to be compared is copied out here, while the dialog is open; once it
                // closes, the window and its list model no longer exist.
                results = dialog.findChild<CMOXAnnotateResultsWindow*>();
                title = dialog.windowTitle();
                if (results)
                    firstLine = results->m_list->model()->index(0, CMOXAnnotateListModel::kContent).data().toString();
                QPushButton* close = nullptr;
                for (QPushButton* button : dialog.findChildren<QPushButton*>())
                    if (button->text() == QLatin1String("Close")) close = button;
                // The two rows take different ways out: a click on the button, or QDialog's
                // close(), which sends the close event that a title bar button would.
                if (byButton && close)
                    close->click();
                else
                    dialog.close();
            };
            // The step is offered a modal window and answers whether it was the one awaited. False
            // leaves it waiting, for instance when the progress dialog comes first; true ends the
            // step.
            tmoxqtest::Driver driver({[&](QWidget* modal) {
                auto* dialog = qobject_cast<QDialog*>(modal);
                if (!dialog || !dialog->findChild<CMOXAnnotateResultsWindow*>()) return false;
                // The closing is put off to the event loop, so the step has returned before the
                // dialog goes away. act is captured by reference and has to outlive the run, which
                // it does as a local of the loop body.
                tmoxqtest::ActFromTheEventLoop(dialog, [dialog, &act] { act(*dialog); });
                return true;
            }});
            bool shown = false;
            CMOXAnnotationParameters parameters;
            const QStringList boxes = driver.Run([&] {
                // Blocks in the modal dialog until the step above has closed it, so the title,
                // first line and result are all set when Run returns.
                shown = context.LaunchAnnotateResultsWindow(nullptr, CZQString("Demo"), CZQString("Demo/src/main.c"),
                                                            &parameters);
            });
            QVERIFY2(shown, row.name);
            QVERIFY2(driver.Done(), row.name);
            QCOMPARE(boxes, QStringList());
            // No version is asked for, and the newest of the two on the server is annotated:
            // version 2, whose text is "two".
            QCOMPARE(title, QStringLiteral("Annotate - main.c (version 2)"));
            QCOMPARE(firstLine, QStringLiteral("two"));
            QVERIFY2(results.isNull(), row.name);
        }
        context.Disconnect(true);
    }

    // Hosted, the client runs its requests at once: the document's
    // asynchronous service starts no thread and is not offered to callers,
    // and a changed password goes to the connection and the saved settings
    // only.
    void nothingRunsInTheBackground() {
        for (const bool on : {false, true}) {
            Hosted hosted(on);
            CMOXClientDoc doc;
            // The service object exists in both cases, but hosted it isn't running and the
            // document's accessor gives null. Code that may run in a host must test that pointer
            // before use.
            QCOMPARE(doc.ClientCache()->GetAsyncCommsManager().IsRunning(), !on);
            QCOMPARE(doc.AsyncCommsManager() != nullptr, !on);
            // Nor does a hosted connection keep shelves.
            bool made = false, found = false;
            // Each entry pairs a part's type with the function that makes it. The shelves
            // controller's function is called directly, and hosted it has to return null.
            for (const auto& maker : CMOXDocumentParts::CacheParts())
                if (maker.first == std::type_index(typeid(CMOXShelvesController))) {
                    found = true;
                    made = maker.second(&doc, doc.ClientCache()) != nullptr;
                }
            // Without this check the hosted pass would also succeed if the controller had dropped
            // out of the list, since made would simply stay false.
            QVERIFY(found);
            QCOMPARE(made, !on);
        }
        // Emptied so that the user and password read back at the end can only come from the two
        // changes below.
        QVERIFY(tmoxqtest::WriteClientSettings(""));
        Hosted hosted(true);
        CMOXClientDoc doc;
        QVERIFY(doc.ChangeOurUsername(CZQString("bea")));
        QVERIFY(doc.ChangeOurPassword(CZQString("new secret")));
        // First the live connection, then the saved settings: a change has to reach both.
        QCOMPARE(QString(doc.Comms()->GetUserName().GetSafeStringPtr()), QStringLiteral("bea"));
        CZQString user, password;
        // The values that aren't wanted are passed as null.
        QVERIFY(CMOXClientDoc::GetSavedConnectionConfig(nullptr, nullptr, nullptr, &user, &password, nullptr, nullptr,
                                                        nullptr, false));
        QCOMPARE(QString(user.GetSafeStringPtr()), QStringLiteral("bea"));
        QCOMPARE(QString(password.GetSafeStringPtr()), QStringLiteral("new secret"));
    }

    void dialogsAreCentredInTheirScreen() {
        // Also shows that the earlier tests left the switch off behind them.
        QVERIFY(!CMOXDialog::IsCentredInScreen());
        {
            // The inner braces end the hosted scope, so the two checks after them see the switch
            // off again.
            Hosted hosted(true);
            QVERIFY(MOXIsHostedLibrary());
            QVERIFY(CMOXDialog::IsCentredInScreen());
        }
        QVERIFY(!MOXIsHostedLibrary());
        QVERIFY(!CMOXDialog::IsCentredInScreen());
    }
};

TMOX_QTEST_CLASS(MOXHostedLibraryTest)
#include "MOXHostedLibrary_test.moc"
