// The toolbar framework on QToolBar: button labels, the delegate's lists
// (only allowed items are found), clicks and enabled state from the actions,
// widget items, a second build, and the stored arrangement.
#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QSignalSpy>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "gui/commands/CVRQToolbarCustomizeDlg.h"
#include "gui/commands/CVRQToolbarManager.h"
#include <QListWidget>
#include "support/qt/QtTestMain.h"

namespace {

// Windows named "tool" get the toolbar "test.toolbar": allowed the separator,
// A, B and the field; default A, C (never allowed) and the separator.
class TestManager : public CVRQToolbarManager {
public:
    // Each item is registered under its action's raw text, marker and dots included, so the texts
    // are set before the loop and GetItem(a.text()) matches as long as the text has not been
    // changed since.
    TestManager() : CVRQToolbarManager(nullptr) {
        a.setText(QStringLiteral("&Alpha..."));
        b.setText(QStringLiteral("B&eta"));
        c.setText(QStringLiteral("Gamma"));
        for (QAction* action : {&a, &b, &c})
            RegisterItem(action->text(), new CVRQMacToolbarItem(nullptr, action->text(), action));
    }
    // The empty identifier means "no toolbar here": noToolbarAndSecondBuild relies on it for a
    // window without the name. Windows that share the name share one identifier, and with it the
    // stored arrangement.
    QString GetIdentifierForQMainWindow(QMainWindow* window) override {
        return window->objectName() == QStringLiteral("tool") ? QStringLiteral("test.toolbar") : QString();
    }
    void InitializeDelegateForToolbar(CVRQMacToolbarDelegate* delegate, CVRQMacToolbar* toolbar,
                                      const QString&) override {
        QToolBar* native = toolbar->GetNativeToolbar();
        // The lists are kept per native toolbar. Without this return, a second call for the same
        // toolbar would append each entry again and create another field.
        if (delegate->hasAllowedToolbarItemsForToolbar(native)) return;
        delegate->addAllowedToolbarItem(GetStandardItem(m_separatorIdentifier), native);
        delegate->addAllowedToolbarItem(GetItem(a.text()), native);
        delegate->addAllowedToolbarItem(GetItem(b.text()), native);
        // A widget can sit in one parent at a time, so each native toolbar gets a field of its
        // own, while the action items are looked up again and shared.
        auto* field = new QLineEdit;
        field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        fields.append(new CVRQMacToolbarItem(nullptr, QStringLiteral("field"), field));
        delegate->addAllowedToolbarItem(fields.last(), native);
        delegate->addDefaultToolbarItem(GetItem(a.text()), native);
        // Gamma goes into the defaults but not into the allowed list; the tests below use this
        // mismatch to tell the two lists apart.
        delegate->addDefaultToolbarItem(GetItem(c.text()), native);
        delegate->addDefaultToolbarItem(GetStandardItem(m_separatorIdentifier), native);
        delegate->addDefaultToolbarItem(fields.last(), native);
    }
    // The field items are not passed to RegisterItem, so they are deleted here. The body runs
    // before the three actions are destroyed, and those go before the base class with its
    // registered items.
    ~TestManager() override { qDeleteAll(fields); }
    QAction a, b, c;
    QList<CVRQMacToolbarItem*> fields;
};

// Relies on each button carrying its item's identifier as object name. The search covers nested
// children and returns null when there is no such button, which the check for Gamma needs.
QToolButton* ButtonOf(QToolBar* toolbar, const QString& identifier) {
    return toolbar->findChild<QToolButton*>(identifier);
}

}  // namespace

class CVRQToolbarManagerTest : public QObject {
    Q_OBJECT

private slots:
    void labels() {
        // One marker is dropped per text: "Two &a&b" keeps its second ampersand. An ampersand
        // before a space or at the end is plain text and does not use up that one removal, so "&
        // &x" becomes "& x". A doubled one becomes a single one, and trailing dots go.
        const struct {
            const char* text;
            const char* label;
        } rows[] = {{"Check &In", "Check In"},        {"Add &Label...", "Add Label"},
                    {"&&Save", "&Save"},              {"A & B&c", "A & Bc"},
                    {"End&", "End&"},                 {"Shelve Files...", "Shelve Files"},
                    {"&Get", "Get"},                  {"No marker", "No marker"},
                    {"Two &a&b", "Two a&b"},          {"& &x", "& x"}};
        for (const auto& row : rows)
            QCOMPARE(CVRQMacToolbarItem::LabelForText(QString::fromUtf8(row.text)), QString::fromUtf8(row.label));
    }

    void standardItems() {
        TestManager manager;
        QCOMPARE(manager.m_separatorIdentifier, QStringLiteral("NSToolbarSeparatorItem"));
        QCOMPARE(manager.m_printIdentifier, QStringLiteral("NSToolbarPrintItem"));
        // Numbers that name no standard item give an empty identifier, both from the static lookup
        // (7) and from a constructed item (0).
        QVERIFY(CVRQMacToolbarItem::identifierForStandardItem(CVRQMacToolbarItem::StandardItem(7)).isEmpty());
        CVRQMacToolbarItem none(nullptr, CVRQMacToolbarItem::StandardItem(0));
        QVERIFY(none.identifier().isEmpty());
        // The cast picks the constructor that takes an action, since the third argument may also
        // be a widget. With a null action the item drops even the identifier it was handed.
        CVRQMacToolbarItem noAction(nullptr, QStringLiteral("x"), static_cast<QAction*>(nullptr));
        QVERIFY(noAction.identifier().isEmpty());
        QVERIFY(!noAction.GetToolbarEntry());
    }

    void onlyAllowedItemsAreFound() {
        // The manager is declared before the window here and in the other tests, so the window and
        // its toolbar are destroyed first, while the delegate and the items still exist.
        TestManager manager;
        QMainWindow window;
        window.setObjectName(QStringLiteral("tool"));
        manager.BuildToolbarsForQMainWindow(&window, true);
        CVRQMacToolbar* toolbar = manager.GetToolbarForWindow(&window);
        QVERIFY(toolbar);
        QToolBar* native = toolbar->GetNativeToolbar();
        CVRQMacToolbarDelegate* delegate = manager.GetDelegate();
        // The default list comes back as it was filled, Gamma included; the filter by allowed
        // items applies to lookup and display.
        QCOMPARE(delegate->toolbarDefaultItemIdentifiers(native),
                 QStringList({"&Alpha...", "Gamma", "NSToolbarSeparatorItem", "field"}));
        QVERIFY(!delegate->toolbarItemForIdentifier(QStringLiteral("Gamma"), native));
        // Gamma is default only: the toolbar cannot show it.
        QCOMPARE(toolbar->CurrentItemIdentifiers(), QStringList({"&Alpha...", "NSToolbarSeparatorItem", "field"}));
        QVERIFY(!ButtonOf(native, QStringLiteral("Gamma")));
        QVERIFY(delegate->toolbarSelectableItemIdentifiers(native).isEmpty());
        // Selectable items are worked out at each query from the allowed items' actions: Beta
        // appears once it is checkable, although the toolbar does not show it.
        manager.b.setCheckable(true);
        QCOMPARE(delegate->toolbarSelectableItemIdentifiers(native), QStringList({"B&eta"}));
        QCOMPARE(CVRQMacToolbar::AttachedToolbar(&window), native);
        // isHidden() tells whether the toolbar itself was hidden. isVisible() would be false here
        // in any case, because the window is never shown.
        QVERIFY(!native->isHidden());

        QToolButton* alpha = ButtonOf(native, QStringLiteral("&Alpha..."));
        QVERIFY(alpha);
        QCOMPARE(alpha->text(), QStringLiteral("Alpha"));
        // Exactly one signal is expected; a button wired to its action twice would give two.
        QSignalSpy triggered(&manager.a, &QAction::triggered);
        alpha->click();
        QCOMPARE(triggered.count(), 1);
        manager.a.setEnabled(false);
        QVERIFY(!alpha->isEnabled());
        QVERIFY(!delegate->validateToolbarItem(native, QStringLiteral("&Alpha...")));
        // An identifier the delegate does not know counts as enabled; false is the answer for a
        // known item whose action is disabled.
        QVERIFY(delegate->validateToolbarItem(native, QStringLiteral("missing")));
        manager.a.setEnabled(true);
        QVERIFY(alpha->isEnabled());
        // The label was taken once.
        manager.a.setText(QStringLiteral("Changed"));
        QCOMPARE(alpha->text(), QStringLiteral("Alpha"));

        // The field's container stretches with it.
        auto* field = native->findChild<QLineEdit*>();
        QVERIFY(field);
        QCOMPARE(field->parentWidget()->objectName(), QStringLiteral("NativeMacFrameAddressWrapper"));
        QCOMPARE(field->parentWidget()->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    }

    void noToolbarAndSecondBuild() {
        TestManager manager;
        QMainWindow plain;
        manager.BuildToolbarsForQMainWindow(&plain, true);
        QVERIFY(!manager.GetToolbarForWindow(&plain));
        // The delegate does not exist until a window with an identifier is built, so callers must
        // expect null before that.
        QVERIFY(!manager.GetDelegate());
        QVERIFY(plain.findChildren<QToolBar*>().isEmpty());
        manager.BuildToolbarsForQMainWindow(nullptr, true);

        QMainWindow window;
        window.setObjectName(QStringLiteral("tool"));
        manager.BuildToolbarsForQMainWindow(&window, false);
        CVRQMacToolbar* first = manager.GetToolbarForWindow(&window);
        QVERIFY(first->GetNativeToolbar()->isHidden());
        manager.BuildToolbarsForQMainWindow(&window, true);
        CVRQMacToolbar* second = manager.GetToolbarForWindow(&window);
        // After the second build the first pointer serves merely as an address to compare and is
        // not followed.
        QVERIFY(second && second != first);
        QCOMPARE(CVRQMacToolbar::AttachedToolbar(&window), second->GetNativeToolbar());
        // Each toolbar holds its own field: the first one gave it up.
        QVERIFY(second->GetNativeToolbar()->findChild<QLineEdit*>());
        // Attached again: only the visibility changes.
        second->ShowInWindow(&window, false);
        QVERIFY(second->GetNativeToolbar()->isHidden());
    }

    void arrangementIsStored() {
        TestManager manager;
        QMainWindow window;
        window.setObjectName(QStringLiteral("tool"));
        manager.BuildToolbarsForQMainWindow(&window, true);
        CVRQMacToolbar* toolbar = manager.GetToolbarForWindow(&window);
        // Five identifiers go in and four are shown: Gamma is dropped as not allowed, both
        // separators stay, and the field disappears because the list leaves it out.
        toolbar->SetArrangement({"B&eta", "NSToolbarSeparatorItem", "Gamma", "&Alpha...", "NSToolbarSeparatorItem"});
        const QStringList shown{"B&eta", "NSToolbarSeparatorItem", "&Alpha...", "NSToolbarSeparatorItem"};
        QCOMPARE(toolbar->CurrentItemIdentifiers(), shown);
        // A QToolBar lists an action once, so four actions mean that each of the two separators
        // has its own.
        QCOMPARE(toolbar->GetNativeToolbar()->actions().size(), 4);
        QMainWindow other;
        other.setObjectName(QStringLiteral("tool"));
        manager.BuildToolbarsForQMainWindow(&other, true);
        QCOMPARE(manager.GetToolbarForWindow(&other)->CurrentItemIdentifiers(), shown);
        // An empty arrangement brings back the defaults, not an empty toolbar: the third window
        // shows them without Gamma.
        toolbar->SetArrangement({});
        QMainWindow third;
        third.setObjectName(QStringLiteral("tool"));
        manager.BuildToolbarsForQMainWindow(&third, true);
        QCOMPARE(manager.GetToolbarForWindow(&third)->CurrentItemIdentifiers(),
                 QStringList({"&Alpha...", "NSToolbarSeparatorItem", "field"}));
    }

    void customizationPalette() {
        TestManager manager;
        QMainWindow window;
        window.setObjectName(QStringLiteral("tool"));
        manager.BuildToolbarsForQMainWindow(&window, true);
        CVRQMacToolbar* toolbar = manager.GetToolbarForWindow(&window);
        CVRQToolbarCustomizeDlg dialog(toolbar, &window);
        QListWidget* allowed = dialog.GetAllowedList();
        // The palette has the allowed items in the order the delegate received them: separator,
        // Alpha, Beta, field. It shows labels, whereas GetArrangement returns identifiers.
        QCOMPARE(allowed->count(), 4);
        QCOMPARE(allowed->item(0)->text(), QStringLiteral("Separator"));
        QCOMPARE(allowed->item(1)->text(), QStringLiteral("Alpha"));
        QCOMPARE(dialog.GetArrangement(), QStringList({"&Alpha...", "NSToolbarSeparatorItem", "field"}));
        // Alpha stands once; separators may repeat.
        dialog.GetArrangementList()->setCurrentRow(2);
        allowed->setCurrentRow(1);
        dialog.slotAdd();
        allowed->setCurrentRow(0);
        dialog.slotAdd();
        allowed->setCurrentRow(2);
        dialog.slotAdd();
        QCOMPARE(dialog.GetArrangement(),
                 QStringList({"&Alpha...", "NSToolbarSeparatorItem", "field", "NSToolbarSeparatorItem", "B&eta"}));
        // Beta, just added, is the current row and swaps with the separator above it. Removing row
        // 0 takes Alpha out and leaves the first separator current, which then moves below the
        // field.
        dialog.slotMoveUp();
        dialog.GetArrangementList()->setCurrentRow(0);
        dialog.slotRemove();
        dialog.slotMoveDown();
        QCOMPARE(dialog.GetArrangement(),
                 QStringList({"field", "NSToolbarSeparatorItem", "B&eta", "NSToolbarSeparatorItem"}));
        dialog.slotDefaultSet();
        // The dialog takes over the raw default list, so Gamma shows up in the arrangement
        // although the toolbar would leave it out.
        QCOMPARE(dialog.GetArrangement(), QStringList({"&Alpha...", "Gamma", "NSToolbarSeparatorItem", "field"}));
    }

    void itemsOutliveToolbars() {
        TestManager manager;
        {
            QMainWindow window;
            window.setObjectName(QStringLiteral("tool"));
            manager.BuildToolbarsForQMainWindow(&window, true);
        }
        // With the window and its toolbar gone, the registered item's action must no longer be
        // tied to a widget, and the field's item must still hand out its widget although that had
        // been placed inside the toolbar.
        QVERIFY(!manager.GetItem(QStringLiteral("&Alpha..."))->GetToolbarEntry()->associatedWidgets().size());
        QVERIFY(manager.fields.first()->GetWidget());
    }
};

TMOX_QTEST_CLASS(CVRQToolbarManagerTest)
#include "CVRQToolbarManager_test.moc"
