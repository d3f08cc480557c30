// The main window's toolbars: the identifier of each window kind, the
// source view's allowed and default items (every default also allowed), the
// address item per toolbar, labels without mnemonics, clicks reaching the
// command, and showing, hiding and toggling.
#include <QFrame>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "gui/framework/commands/CMOXActions.h"
#include "gui/commands/CMOXQToolbarManager.h"
#include "gui/commands/CVRQToolbarManager.h"
#include "gui/framework/document/CVRMDIWindow.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/framework/widgets/MOXQMacAddressLineEdit.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/DocumentWindowTest.h"
#include "support/qt/MainWindowTest.h"

namespace {

// Puts the shared prefix in front of a short name, so Id("Get") gives "com.corvane.MOX.Get".
// Id("") gives the bare prefix, which sourceViewItems uses to tell command buttons from other
// buttons.
QString Id(const char* rest) { return QStringLiteral("com.corvane.MOX.") + QString::fromUtf8(rest); }

// Names starting with "NS" stay as written and the others go through Id(): "NSToolbarSpaceItem" is
// unchanged, "AddFiles" becomes "com.corvane.MOX.AddFiles". A command name that itself began with
// "NS" would therefore lose its prefix here.
QStringList Ids(std::initializer_list<const char*> rests) {
    QStringList ids;
    for (const char* rest : rests) ids.append(rest[0] == 'N' && rest[1] == 'S' ? QString::fromUtf8(rest) : Id(rest));
    return ids;
}

}  // namespace

// Each case makes its own CMOXDocWindow on the stack and takes the manager from it, so toolbar
// state does not carry over between cases. The manager and toolbar pointers are used only while
// that window lives.
class CMOXQToolbarManagerTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each case, so the settings are in place before a main window is made. A case
    // that needs other settings writes them again and then makes another window.
    void init() { mainwintest::WriteSettings({QStringLiteral("IsDockedUIMode:true")}); }

    void identifiersPerWindowKind() {
        CMOXDocWindow main;
        CMOXQToolbarManager* manager = main.GetToolbarManager();
        QVERIFY(manager);
        QCOMPARE(manager->GetIdentifierForQMainWindow(&main), Id("SourceView"));
        const struct {
            MOXDialogType kind;
            const char* identifier;
            // Number of identifiers the delegate allows for this kind. Zero goes with an empty
            // identifier, meaning the kind has no toolbar at all.
            int allowed;
        } rows[] = {{kMOXDialogType_SourceView, "SourceView", 80},
                    {kMOXDialogType_CodeReviewListWindow, "CodeReviewListWindow", 1},
                    {kMOXDialogType_CodeReviewWindow, "CodeReviewWindow", 1},
                    {kMOXDialogType_ShelfListWindow, "ShelvesListWindow", 1},
                    {kMOXDialogType_UserListWindow, "", 0},
                    {kMOXDialogType_AnalyzeRiskWindow, "", 0}};
        // One delegate serves the toolbars of all these windows and answers by the native toolbar
        // it is passed, so the lists of one kind must not leak into another's.
        CVRQMacToolbarDelegate* delegate = manager->GetDelegate();
        for (const auto& row : rows) {
            auto* window = new mainwintest::TestWindow(nullptr, &main, row.kind);
            const QString expected = row.identifier[0] ? Id(row.identifier) : QString();
            QCOMPARE(manager->GetIdentifierForQMainWindow(window), expected);
            CVRQMacToolbar* toolbar = manager->GetToolbarForWindow(window);
            QCOMPARE(toolbar != nullptr, !expected.isEmpty());
            if (!toolbar) {
                // Asking for the toolbar of a kind without an identifier must not leave an empty
                // QToolBar behind in the window.
                QVERIFY(window->findChildren<QToolBar*>().isEmpty());
                delete window;
                continue;
            }
            QToolBar* native = toolbar->GetNativeToolbar();
            // The native toolbar carries the window kind's identifier as its object name.
            QCOMPARE(native->objectName(), expected);
            const QStringList allowed = delegate->toolbarAllowedItemIdentifiers(native);
            QCOMPARE(allowed.size(), row.allowed);
            // Every default item is allowed, so the toolbar can show it.
            for (const QString& item : delegate->toolbarDefaultItemIdentifiers(native))
                QVERIFY2(allowed.contains(item), qPrintable(item));
            // A toolbar nobody has changed shows exactly the default items, in the same order.
            QCOMPARE(toolbar->CurrentItemIdentifiers(), delegate->toolbarDefaultItemIdentifiers(native));
            if (row.allowed == 1) QCOMPARE(allowed, QStringList{Id("frameAddress")});
            delete window;
        }
    }

    void sourceViewItems() {
        CMOXDocWindow main;
        CMOXQToolbarManager* manager = main.GetToolbarManager();
        CVRQMacToolbar* toolbar = manager->GetToolbarForWindow(&main);
        QVERIFY(toolbar);
        QToolBar* native = toolbar->GetNativeToolbar();
        const QStringList allowed = manager->GetDelegate()->toolbarAllowedItemIdentifiers(native);
        // The list opens with the three standard spacing items and the address item; the commands
        // follow, sorted by identifier.
        QCOMPARE(allowed.mid(0, 11),
                 Ids({"NSToolbarSeparatorItem", "NSToolbarSpaceItem", "NSToolbarFlexibleSpaceItem", "frameAddress",
                      "AddFiles", "AddLabel", "AddtoCodeReview", "AdvancedFindFiles", "AnalyzeRisk", "Annotate",
                      "AttachtoPelcorALM"}));
        // The sort is case-sensitive: after the common "Change", capital "S" comes before small
        // "l". Ignoring case would swap these two.
        QVERIFY(allowed.indexOf(Id("ChangeState")) < allowed.indexOf(Id("Changelists")));
        // Four items that are not commands plus 76 commands make the 80 expected in
        // identifiersPerWindowKind; adding a command to the toolbar changes both numbers.
        QCOMPARE(allowed.size(), 4 + 76);
        const QStringList defaults{Ids({"Get", "CheckOut", "CheckIn", "ShelveFiles", "History", "Differences",
                                        "Annotate", "ViewFile", "NSToolbarSeparatorItem", "frameAddress"})};
        QCOMPARE(manager->GetDelegate()->toolbarDefaultItemIdentifiers(native), defaults);
        QCOMPARE(toolbar->CurrentItemIdentifiers(), defaults);
        // Filled once.
        manager->InitializeDelegateForToolbar(manager->GetDelegate(), toolbar, Id("SourceView"));
        QCOMPARE(manager->GetDelegate()->toolbarAllowedItemIdentifiers(native).size(), 80);

        // Buttons: labels without mnemonics or "...", no shortcut, clicks reach the command.
        const QList<QToolButton*> buttons = native->findChildren<QToolButton*>();
        QStringList labels;
        // The search also returns buttons that are no command items, such as Qt's own overflow
        // button, so only object names with the identifier prefix count.
        for (QToolButton* button : buttons)
            if (button->objectName().startsWith(Id(""))) labels.append(button->text());
        QCOMPARE(labels, QStringList({"Get", "Check Out", "Check In", "Shelve Files", "History", "Differences",
                                      "Annotate", "View File"}));
        // Without a login the command starts disabled; enabling the command
        // enables its button.
        QVERIFY(!native->findChild<QToolButton*>(Id("History"))->isEnabled());
        // The change is made on the command, never on the button, so this shows that the button
        // follows its command.
        main.GetActions().Enable(main.GetActions().actionHistory, true);
        QVERIFY(native->findChild<QToolButton*>(Id("History"))->isEnabled());
        main.GetActions().Enable(main.GetActions().actionHistory, false);
        QVERIFY(!native->findChild<QToolButton*>(Id("Differences"))->isEnabled());
        main.GetActions().Enable(main.GetActions().actionDifferences, true);
        // The command has to be enabled first, since click() on a disabled button does nothing.
        // The spy listens to the command itself, so a count of 1 means the click arrived there
        // exactly once.
        QSignalSpy spy(main.GetActions().actionDifferences, &CMOXAction::triggered);
        native->findChild<QToolButton*>(Id("Differences"))->click();
        QCOMPARE(spy.count(), 1);
        main.GetActions().Enable(main.GetActions().actionDifferences, false);
        QVERIFY(!native->findChild<QToolButton*>(Id("Differences"))->isEnabled());
        // The address frame's object name has no prefix, unlike the identifier of the item that
        // holds it.
        QVERIFY(native->findChild<QFrame*>(QStringLiteral("frameAddress")));
    }

    void addressItems() {
        CMOXDocWindow main;
        CMOXQToolbarManager* manager = main.GetToolbarManager();
        CVRQMacToolbar* toolbar = manager->GetToolbarForWindow(&main);
        CVRQMacToolbarItem* first = manager->BuildAddressToolbarItemForToolbar(toolbar);
        QVERIFY(first);
        // The item is made once per toolbar; asking again returns the same object.
        QCOMPARE(manager->BuildAddressToolbarItemForToolbar(toolbar), first);
        QCOMPARE(first->identifier(), Id("frameAddress"));
        QVERIFY(!manager->BuildAddressToolbarItemForToolbar(nullptr));
        auto* review = new mainwintest::TestWindow(nullptr, &main, kMOXDialogType_CodeReviewWindow);
        CVRQMacToolbarItem* second = manager->BuildAddressToolbarItemForToolbar(manager->GetToolbarForWindow(review));
        QVERIFY(second && second != first);
        // A widget can have only one parent, so sharing one address widget would pull it out of
        // the first toolbar when the second took it.
        QVERIFY(second->GetWidget() != first->GetWidget());
        QVERIFY(second->GetWidget()->findChild<MOXQMacAddressLineEdit*>());
        QVERIFY(second->GetWidget()->findChild<MOXQMacAddressLineEdit*>() !=
                first->GetWidget()->findChild<MOXQMacAddressLineEdit*>());
        delete review;
        // The window's address field shows the text; a window without toolbar takes none.
        manager->SetAddressToolbarTextInQMainWindow(QStringLiteral("tmox://host/Main"), &main);
        auto* field = first->GetWidget()->findChild<MOXQMacAddressLineEdit*>();
        QVERIFY(field);
        QCOMPARE(field->text(), QStringLiteral("tmox://host/Main"));
        // A plain QMainWindow has no toolbar from the manager: setting the text must pass quietly,
        // and the window counts as not shown.
        QMainWindow plain;
        manager->SetAddressToolbarTextInQMainWindow(QStringLiteral("tmox://x"), &plain);
        QVERIFY(!manager->IsToolbarShownInQMainWindow(&plain));
    }

    // A docked window the main window made gives the main window's tool bar
    // its delegate back once it is deleted, after the event loop's turn; one
    // made with the document only tells nobody.
    void dockedWindowDeletedResetsTheMainToolbarsDelegate() {
        CMOXDocWindow main;
        CMOXQToolbarManager* manager = main.GetToolbarManager();
        CVRQMacToolbar* toolbar = manager->GetToolbarForWindow(&main);
        QVERIFY(toolbar && toolbar->GetDelegate());
        CVRQMacToolbarDelegate* own = toolbar->GetDelegate();
        CVRQMacToolbarDelegate stranger;
        // The order matters little to the outcome but decides the state: the first round ends with
        // the own delegate back, the second leaves the stranger in place.
        for (const bool byMainWindow : {true, false}) {
            toolbar->SetDelegate(&stranger, true);
            // Both casts point to the same main window; only the static type differs, and that
            // decides whether the new window knows its main window or just the document.
            auto* window = byMainWindow
                               ? new CVRMDIWindow(nullptr, static_cast<MOXMainWindowHost*>(&main), kMOXDialogType_PreviewView)
                               : new CVRMDIWindow(nullptr, static_cast<CMOXClientDoc*>(&main), kMOXDialogType_PreviewView);
            QVERIFY(qobject_cast<QMdiSubWindow*>(window->parentWidget()));
            delete window;
            QCOMPARE(toolbar->GetDelegate(), &stranger);  // not yet: queued
            if (byMainWindow) {
                // Runs the event loop until the queued reset has arrived, or fails after the time
                // limit.
                QTRY_COMPARE(toolbar->GetDelegate(), own);
            } else {
                // An absent change cannot be waited for, so one pass over the pending events gives
                // a wrongly queued reset its chance to run.
                QCoreApplication::processEvents();
                QCOMPARE(toolbar->GetDelegate(), &stranger);
            }
        }
        // The stranger is a local made after the main window and so destroyed before it; the
        // toolbar must not still point to it then.
        toolbar->SetDelegate(own, true);
    }

    void showHideToggle() {
        CMOXDocWindow main;
        CMOXQToolbarManager* manager = main.GetToolbarManager();
        QVERIFY(manager->IsToolbarShownInQMainWindow(&main));
        QToolBar* native = manager->GetToolbarForWindow(&main)->GetNativeToolbar();
        const QStringList shown = manager->GetToolbarForWindow(&main)->CurrentItemIdentifiers();
        // Showing a toolbar that is already shown must neither add nor drop items.
        manager->ShowToolbarInQMainWindow(&main, true);
        QCOMPARE(manager->GetToolbarForWindow(&main)->CurrentItemIdentifiers(), shown);
        manager->ShowToolbarInQMainWindow(&main, false);
        QVERIFY(!manager->IsToolbarShownInQMainWindow(&main));
        manager->ToggleToolbarInQMainWindow(&main);
        QVERIFY(manager->IsToolbarShownInQMainWindow(&main));
        manager->HideToolbarsInQMainWindow(&main);
        // isHidden() reports an explicit hide, whereas isVisible() would also be false merely
        // because the main window is not on screen.
        QVERIFY(native->isHidden());
        // Resetting the delegate must not bring a hidden toolbar back.
        manager->ResetDelegateInQMainWindow(&main);
        QVERIFY(!manager->IsToolbarShownInQMainWindow(&main));

        // A window whose toolbar was never attached: toggling attaches it hidden, then shows it.
        mainwintest::WriteSettings({QStringLiteral("IsDockedUIMode:true"), QStringLiteral("ShowMacToolbar:false")});
        CMOXDocWindow hidden;
        CMOXQToolbarManager* other = hidden.GetToolbarManager();
        QVERIFY(!other->IsToolbarShownInQMainWindow(&hidden));
        // removeToolBar() takes the toolbar out of the layout and hides it but does not delete it,
        // so it can be attached again.
        hidden.removeToolBar(other->GetToolbarForWindow(&hidden)->GetNativeToolbar());
        // An invalid QVariant removes the dynamic property, so the window no longer records an
        // attached toolbar.
        hidden.setProperty("vrAttachedToolbar", QVariant());
        other->ToggleToolbarInQMainWindow(&hidden);
        QVERIFY(other->IsToolbarShownInQMainWindow(&hidden));
    }
};

TMOX_QTEST_CLASS(CMOXQToolbarManagerTest)
#include "CMOXQToolbarManager_test.moc"
