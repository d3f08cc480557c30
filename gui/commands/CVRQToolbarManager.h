// The toolbar framework: a family of window toolbars filled from Qt objects
// by identifier, on QToolBar.
//
// CVRQToolbarManager owns one delegate, the standard items and a registry of
// items by identifier, and builds a window's toolbar through two overrides:
// the toolbar identifier of a window (empty: no toolbar) and the filling of a
// new toolbar's allowed and default lists. CVRQMacToolbar is one window's
// toolbar (a QToolBar, a child of the window); CVRQMacToolbarDelegate keeps
// each toolbar's allowed and default lists, finds an item by identifier in
// the allowed list only, routes clicks to the items' actions and takes the
// enabled state from them. CVRQMacToolbarItem is one item: a button made from
// an action (label without its mnemonic marker and "...", icon and tool tip
// taken once, enabled state live), a hosted widget (one toolbar at a time), or
// a standard item (separator, space, flexible space; the other standard kinds
// have no entry here).
//
// The arrangement a user chooses is stored in the client settings under the
// toolbar identifier (item identifiers joined by ","); without one a toolbar
// shows its default items.
#pragma once

#include <QAction>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QToolBar>

class QMainWindow;
class QWidget;
class CVRQMacToolbar;
class CVRQMacToolbarDelegate;

class CVRQMacToolbarItem : public QObject {
    Q_OBJECT

public:
    enum StandardItem {
        NoStandardItem = 0,
        SeparatorItem,
        SpaceItem,
        FlexibleSpaceItem,
        ShowColorsItem,
        ShowFontsItem,
        PrintItem,
    };

    CVRQMacToolbarItem(QObject* parent, const QString& identifier, QAction* action);
    CVRQMacToolbarItem(QObject* parent, const QString& identifier, QWidget* widget);
    CVRQMacToolbarItem(QObject* parent, StandardItem kind);
    ~CVRQMacToolbarItem() override;

    // The platform identifier of a standard kind; empty for any other value.
    static QString identifierForStandardItem(StandardItem kind);
    // The button label of an action text: the first mnemonic marker removed
    // (an "&" followed by a blank stays and the search goes on; a final "&"
    // stays), then every "...".
    static QString LabelForText(const QString& text);

    // Empty when the item has no entry (no action, no widget, an unknown kind).
    QString identifier() const { return m_identifier; }
    bool selectable() const;
    void triggerAction();
    QAction* GetAction() const { return m_action; }
    QWidget* GetWidget() const { return m_widget; }
    StandardItem GetStandardKind() const { return m_standard; }
    // The entry a toolbar shows for the item; null without one.
    QAction* GetToolbarEntry() const { return m_entry; }
    // The label, icon and tool tip taken from the action when it was made.
    QString GetLabel() const { return m_label; }

private:
    QString m_identifier;
    QPointer<QAction> m_action;
    QPointer<QWidget> m_widget;
    QPointer<QWidget> m_container;
    StandardItem m_standard = NoStandardItem;
    QAction* m_entry = nullptr;
    QString m_label;
};

class CVRQMacToolbarDelegate : public QObject {
    Q_OBJECT

public:
    QStringList toolbarDefaultItemIdentifiers(QToolBar* toolbar) const;
    QStringList toolbarAllowedItemIdentifiers(QToolBar* toolbar) const;
    // The checkable items of the default list, then of the allowed list.
    QStringList toolbarSelectableItemIdentifiers(QToolBar* toolbar) const;
    // The first allowed item with the identifier; null otherwise.
    CVRQMacToolbarItem* toolbarItemForIdentifier(const QString& identifier, QToolBar* toolbar) const;
    // The item a toolbar shows for an identifier (allowed items only).
    CVRQMacToolbarItem* itemForItemIdentifier(QToolBar* toolbar, const QString& identifier, bool willBeInserted);
    void itemClicked(QToolBar* toolbar, const QString& identifier);
    // The enabled state of the item's action; true without item or action.
    bool validateToolbarItem(QToolBar* toolbar, const QString& identifier) const;
    void addDefaultToolbarItem(CVRQMacToolbarItem* item, QToolBar* toolbar);
    void addAllowedToolbarItem(CVRQMacToolbarItem* item, QToolBar* toolbar);
    bool hasAllowedToolbarItemsForToolbar(QToolBar* toolbar) const;

private:
    static QStringList itemIdentifiers(const QList<CVRQMacToolbarItem*>* items, bool selectableOnly);
    // Drops the toolbar's lists when it goes.
    void ForgetWhenDestroyed(QToolBar* toolbar);

    QHash<QToolBar*, QList<CVRQMacToolbarItem*>> m_hashDefaultItems;
    QHash<QToolBar*, QList<CVRQMacToolbarItem*>> m_hashAllowedItems;
};

class CVRQMacToolbar : public QObject {
    Q_OBJECT

public:
    CVRQMacToolbar(QWidget* window, const QString& identifier);
    ~CVRQMacToolbar() override;

    void SetDelegate(CVRQMacToolbarDelegate* delegate, bool show);
    // Attaches the toolbar to the window when another (or none) is attached,
    // with the visibility asked; otherwise sets the visibility.
    void ShowInWindow(QWidget* window, bool show);
    QToolBar* GetNativeToolbar() const { return m_nativeToolbar; }
    CVRQMacToolbarDelegate* GetDelegate() const { return m_delegate; }
    QString GetIdentifier() const { return m_identifier; }
    QWidget* GetWindow() const { return m_window; }
    // The toolbar attached to a window, or null.
    static QToolBar* AttachedToolbar(QWidget* window);

    // The items shown, by identifier, in order.
    QStringList CurrentItemIdentifiers() const;
    // Shows these items (each found in the allowed list) and stores the
    // arrangement under the toolbar identifier.
    void SetArrangement(const QStringList& identifiers);
    // The stored arrangement, or the default items.
    QStringList SavedArrangement() const;

private:
    void ShowItems(const QStringList& identifiers);

    QPointer<QWidget> m_window;
    QPointer<QToolBar> m_nativeToolbar;
    QPointer<CVRQMacToolbarDelegate> m_delegate;
    QString m_identifier;
    QStringList m_shown;
};

class CVRQToolbarManager : public QObject {
    Q_OBJECT

public:
    explicit CVRQToolbarManager(QObject* parent);
    ~CVRQToolbarManager() override;

    void BuildToolbarsForQMainWindow(QMainWindow* window, bool show);
    virtual QString GetIdentifierForQMainWindow(QMainWindow* window) = 0;
    virtual void InitializeDelegateForToolbar(CVRQMacToolbarDelegate* delegate, CVRQMacToolbar* toolbar,
                                              const QString& identifier) = 0;

    CVRQMacToolbar* GetToolbarForWindow(QMainWindow* window) const;
    CVRQMacToolbarDelegate* GetDelegate() const { return m_delegate; }
    CVRQMacToolbarItem* GetStandardItem(const QString& identifier) const { return m_standardItems.value(identifier); }
    CVRQMacToolbarItem* GetItem(const QString& identifier) const { return m_items.value(identifier); }
    QString m_separatorIdentifier, m_spaceIdentifier, m_flexibleSpaceIdentifier, m_showColorsIdentifier,
        m_showFontsIdentifier, m_printIdentifier;

protected:
    void BuildStandardItem(CVRQMacToolbarItem::StandardItem kind, QString& identifier);
    // Registers an item under its identifier (a later equal one replaces it).
    void RegisterItem(const QString& identifier, CVRQMacToolbarItem* item);
    const QHash<QString, CVRQMacToolbarItem*>& Items() const { return m_items; }

private:
    CVRQMacToolbarDelegate* m_delegate = nullptr;
    QHash<QMainWindow*, QPointer<CVRQMacToolbar>> m_toolbars;
    QHash<QString, CVRQMacToolbarItem*> m_standardItems;
    QHash<QString, CVRQMacToolbarItem*> m_items;
};
