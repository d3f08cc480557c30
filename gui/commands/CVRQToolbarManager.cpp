/*
 * Builds each window's toolbar from registered items and keeps its arrangement in the client
 * settings. The manager creates a toolbar, lets a subclass fill the delegate's lists for it, and
 * only then sets the delegate, which attaches the toolbar and shows the saved or default items.
 * Buttons find the delegate through a dynamic property on their QToolBar, and ask it by identifier
 * for their enabled state and to pass on clicks. The delegate's lists hold plain item pointers
 * without owning them; the manager deletes the standard and registered items. Another dynamic
 * property on the window records which toolbar is attached.
 */
#include "gui/commands/CVRQToolbarManager.h"

#include <QAction>
#include <QMainWindow>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "foundation/files/CZQRegistry.h"

namespace {

const char* const kDelegateProperty = "vrToolbarDelegate";
const char* const kAttachedProperty = "vrAttachedToolbar";
constexpr int kIconSize = 32;

// The delegate is looked up at each use, not captured by the buttons, so clearing the property
// cuts off the existing buttons too. A null toolbar or an unset property gives null.
CVRQMacToolbarDelegate* DelegateOf(QObject* toolbar) {
    return toolbar ? qobject_cast<CVRQMacToolbarDelegate*>(toolbar->property(kDelegateProperty).value<QObject*>())
                   : nullptr;
}

// A button per toolbar that shows the item: label, icon and tool tip as the
// action had them; enabled state and clicks through the toolbar's delegate.
class ButtonAction : public QWidgetAction {
public:
    ButtonAction(QObject* parent, const QString& identifier, QAction* action, const QString& label)
        : QWidgetAction(parent), m_identifier(identifier), m_action(action), m_label(label),
          m_icon(action->icon().pixmap(kIconSize, kIconSize, QIcon::Normal, QIcon::Off)),
          m_toolTip(action->toolTip()) {}

protected:
    QWidget* createWidget(QWidget* parent) override {
        // Null when the parent is not a QToolBar. DelegateOf then gives null as well, so such a
        // button stays enabled and its clicks do nothing.
        auto* toolbar = qobject_cast<QToolBar*>(parent);
        auto* button = new QToolButton(parent);
        button->setObjectName(m_identifier);
        button->setText(m_label);
        button->setIcon(m_icon);
        button->setIconSize(QSize(kIconSize, kIconSize));
        button->setToolTip(m_toolTip);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        const QString identifier = m_identifier;
        auto validate = [button, toolbar, identifier]() {
            CVRQMacToolbarDelegate* delegate = DelegateOf(toolbar);
            button->setEnabled(!delegate || delegate->validateToolbarItem(toolbar, identifier));
        };
        // Runs once now because changed reports only later changes. The delegate property must
        // therefore be set before items are added, or a button for a disabled action would start
        // out enabled.
        validate();
        // The button is the context object of the connection, so the connection ends with the
        // button even though the action lives on.
        if (m_action) connect(m_action, &QAction::changed, button, validate);
        connect(button, &QToolButton::clicked, button, [toolbar, identifier]() {
            if (CVRQMacToolbarDelegate* delegate = DelegateOf(toolbar)) delegate->itemClicked(toolbar, identifier);
        });
        return button;
    }

private:
    QString m_identifier;
    QPointer<QAction> m_action;
    QString m_label;
    QIcon m_icon;
    QString m_toolTip;
};

// Lends the item's container to the one toolbar that shows it and takes it
// back when the toolbar lets it go.
class HostAction : public QWidgetAction {
public:
    HostAction(QObject* parent, QWidget* container) : QWidgetAction(parent), m_container(container) {}

protected:
    QWidget* createWidget(QWidget* parent) override {
        // A container that already has a parent is in use by another toolbar, so it is not lent a
        // second time.
        if (!m_container || m_container->parentWidget()) return nullptr;
        m_container->setParent(parent);
        // setParent hides a widget, so the container has to be shown again.
        m_container->show();
        return m_container;
    }
    // The base implementation would schedule the widget for deletion. Hiding and unparenting it
    // instead keeps the container alive, with the hosted widget inside, and lets createWidget lend
    // it again.
    void deleteWidget(QWidget* widget) override {
        widget->hide();
        widget->setParent(nullptr);
    }

private:
    QPointer<QWidget> m_container;
};

}  // namespace

// ---- CVRQMacToolbarItem ----

CVRQMacToolbarItem::CVRQMacToolbarItem(QObject* parent, const QString& identifier, QAction* action)
    : QObject(parent), m_action(action) {
    // Returning early leaves the identifier empty and the entry null. The delegate leaves empty
    // identifiers out of its lists of identifiers and never finds an item by one.
    if (!action) return;
    m_identifier = identifier;
    m_label = LabelForText(action->text());
    m_entry = new ButtonAction(this, identifier, action, m_label);
}

CVRQMacToolbarItem::CVRQMacToolbarItem(QObject* parent, const QString& identifier, QWidget* widget)
    : QObject(parent), m_widget(widget) {
    if (!widget) return;
    auto* container = new QWidget(nullptr, Qt::FramelessWindowHint);
    container->setObjectName(QStringLiteral("NativeMacFrameAddressWrapper"));
    // While no toolbar hosts it, the container is a parentless window; without this it could count
    // among the windows that keep the application from quitting when the last one closes.
    container->setAttribute(Qt::WA_QuitOnClose, false);
    // The toolbar lays out the container and not the widget, so the container must carry the
    // widget's size policy to stretch as the widget would.
    container->setSizePolicy(widget->sizePolicy());
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(widget);
    m_container = container;
    m_identifier = identifier;
    m_entry = new HostAction(this, container);
}

CVRQMacToolbarItem::CVRQMacToolbarItem(QObject* parent, StandardItem kind) : QObject(parent) {
    m_identifier = identifierForStandardItem(kind);
    // A value without an identifier keeps NoStandardItem, so a standard kind always comes with a
    // non-empty identifier.
    if (!m_identifier.isEmpty()) m_standard = kind;
}

CVRQMacToolbarItem::~CVRQMacToolbarItem() {
    // The entry goes before the container it lends. m_container is a QPointer, so if the container
    // has already been destroyed by then, the second delete acts on null.
    delete m_entry;
    delete m_container;
}

// These strings are also written into saved arrangements. Changing one makes stored entries with
// the old text unknown, and ShowItems skips unknown identifiers.
QString CVRQMacToolbarItem::identifierForStandardItem(StandardItem kind) {
    switch (kind) {
    case SeparatorItem: return QStringLiteral("NSToolbarSeparatorItem");
    case SpaceItem: return QStringLiteral("NSToolbarSpaceItem");
    case FlexibleSpaceItem: return QStringLiteral("NSToolbarFlexibleSpaceItem");
    case ShowColorsItem: return QStringLiteral("NSToolbarShowColorsItem");
    case ShowFontsItem: return QStringLiteral("NSToolbarShowFontsItem");
    case PrintItem: return QStringLiteral("NSToolbarPrintItem");
    default: return QString();
    }
}

// "&Open..." becomes "Open". In "Cut & &Paste" the first marker is followed by a blank and stays,
// the second is removed, giving "Cut & Paste". "R&&D" loses its first "&" and becomes "R&D".
QString CVRQMacToolbarItem::LabelForText(const QString& text) {
    QString label = text;
    for (int at = label.indexOf(QLatin1Char('&')); at >= 0; at = label.indexOf(QLatin1Char('&'), at + 1)) {
        if (at == label.size() - 1) break;
        if (label.at(at + 1) != QLatin1Char(' ')) {
            label.remove(at, 1);
            break;
        }
    }
    label.remove(QStringLiteral("..."));
    return label;
}

bool CVRQMacToolbarItem::selectable() const { return m_action && m_action->isCheckable(); }

void CVRQMacToolbarItem::triggerAction() {
    if (m_action) m_action->activate(QAction::Trigger);
}

// ---- CVRQMacToolbarDelegate ----

QStringList CVRQMacToolbarDelegate::itemIdentifiers(const QList<CVRQMacToolbarItem*>* items, bool selectableOnly) {
    QStringList identifiers;
    if (!items) return identifiers;
    for (const CVRQMacToolbarItem* item : *items) {
        if (item->identifier().isEmpty() || (selectableOnly && !item->selectable())) continue;
        identifiers.append(item->identifier());
    }
    return identifiers;
}

QStringList CVRQMacToolbarDelegate::toolbarDefaultItemIdentifiers(QToolBar* toolbar) const {
    auto found = m_hashDefaultItems.constFind(toolbar);
    return found == m_hashDefaultItems.constEnd() ? QStringList() : itemIdentifiers(&*found, false);
}

QStringList CVRQMacToolbarDelegate::toolbarAllowedItemIdentifiers(QToolBar* toolbar) const {
    auto found = m_hashAllowedItems.constFind(toolbar);
    return found == m_hashAllowedItems.constEnd() ? QStringList() : itemIdentifiers(&*found, false);
}

// An identifier that is checkable in both lists appears twice in the result.
QStringList CVRQMacToolbarDelegate::toolbarSelectableItemIdentifiers(QToolBar* toolbar) const {
    QStringList identifiers;
    auto defaults = m_hashDefaultItems.constFind(toolbar);
    if (defaults != m_hashDefaultItems.constEnd()) identifiers += itemIdentifiers(&*defaults, true);
    auto allowed = m_hashAllowedItems.constFind(toolbar);
    if (allowed != m_hashAllowedItems.constEnd()) identifiers += itemIdentifiers(&*allowed, true);
    return identifiers;
}

// Showing an item, validating it and clicking it all pass through this search. An item added only
// to the default list is therefore named by toolbarDefaultItemIdentifiers but never shown.
CVRQMacToolbarItem* CVRQMacToolbarDelegate::toolbarItemForIdentifier(const QString& identifier,
                                                                     QToolBar* toolbar) const {
    if (identifier.isEmpty()) return nullptr;
    auto allowed = m_hashAllowedItems.constFind(toolbar);
    if (allowed == m_hashAllowedItems.constEnd()) return nullptr;
    for (CVRQMacToolbarItem* item : *allowed)
        if (item->identifier() == identifier) return item;
    return nullptr;
}

CVRQMacToolbarItem* CVRQMacToolbarDelegate::itemForItemIdentifier(QToolBar* toolbar, const QString& identifier,
                                                                  bool) {
    return toolbarItemForIdentifier(identifier, toolbar);
}

void CVRQMacToolbarDelegate::itemClicked(QToolBar* toolbar, const QString& identifier) {
    if (CVRQMacToolbarItem* item = toolbarItemForIdentifier(identifier, toolbar)) item->triggerAction();
}

bool CVRQMacToolbarDelegate::validateToolbarItem(QToolBar* toolbar, const QString& identifier) const {
    const CVRQMacToolbarItem* item = toolbarItemForIdentifier(identifier, toolbar);
    return !item || !item->GetAction() || item->GetAction()->isEnabled();
}

void CVRQMacToolbarDelegate::addDefaultToolbarItem(CVRQMacToolbarItem* item, QToolBar* toolbar) {
    if (!item || !toolbar) return;
    // Must run before the append: a toolbar already present in either hash counts as watched, so
    // after the append the connection would never be made.
    ForgetWhenDestroyed(toolbar);
    m_hashDefaultItems[toolbar].append(item);
}

void CVRQMacToolbarDelegate::addAllowedToolbarItem(CVRQMacToolbarItem* item, QToolBar* toolbar) {
    if (!item || !toolbar) return;
    ForgetWhenDestroyed(toolbar);
    m_hashAllowedItems[toolbar].append(item);
}

void CVRQMacToolbarDelegate::ForgetWhenDestroyed(QToolBar* toolbar) {
    if (m_hashDefaultItems.contains(toolbar) || m_hashAllowedItems.contains(toolbar)) return;
    // When destroyed is emitted the QToolBar part is already gone, so the pointer serves only as a
    // hash key. Removing the entries keeps a later toolbar at the same address from inheriting
    // them.
    connect(toolbar, &QObject::destroyed, this, [this, toolbar]() {
        m_hashDefaultItems.remove(toolbar);
        m_hashAllowedItems.remove(toolbar);
    });
}

bool CVRQMacToolbarDelegate::hasAllowedToolbarItemsForToolbar(QToolBar* toolbar) const {
    return m_hashAllowedItems.contains(toolbar);
}

// ---- CVRQMacToolbar ----

CVRQMacToolbar::CVRQMacToolbar(QWidget* window, const QString& identifier)
    : QObject(window), m_window(window), m_identifier(identifier) {
    m_nativeToolbar = new QToolBar(window);
    m_nativeToolbar->setObjectName(identifier);
    m_nativeToolbar->setMovable(false);
    m_nativeToolbar->setFloatable(false);
    m_nativeToolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_nativeToolbar->setIconSize(QSize(kIconSize, kIconSize));
    m_nativeToolbar->hide();
}

CVRQMacToolbar::~CVRQMacToolbar() {
    // The QToolBar is also a child of the window and may have been destroyed first; the QPointer
    // is then null.
    if (!m_nativeToolbar) return;
    m_nativeToolbar->setProperty(kDelegateProperty, QVariant());
    // Clearing makes the toolbar release its widgets, so a HostAction takes its container back.
    // Otherwise the container would be deleted as a child of the toolbar.
    m_nativeToolbar->clear();
    delete m_nativeToolbar;
}

void CVRQMacToolbar::SetDelegate(CVRQMacToolbarDelegate* delegate, bool show) {
    if (!delegate || !m_nativeToolbar) return;
    m_delegate = delegate;
    // Set before ShowInWindow, because buttons validate themselves through this property as they
    // are created.
    m_nativeToolbar->setProperty(kDelegateProperty, QVariant::fromValue<QObject*>(delegate));
    ShowInWindow(m_window, show);
}

QToolBar* CVRQMacToolbar::AttachedToolbar(QWidget* window) {
    return window ? qobject_cast<QToolBar*>(window->property(kAttachedProperty).value<QObject*>()) : nullptr;
}

void CVRQMacToolbar::ShowInWindow(QWidget* window, bool show) {
    auto* mainWindow = qobject_cast<QMainWindow*>(window);
    if (!mainWindow || !m_nativeToolbar) return;
    QToolBar* attached = AttachedToolbar(window);
    // Items are filled in only when the attachment changes, so allowed items added later do not
    // appear through a mere change of visibility.
    if (attached != m_nativeToolbar) {
        if (attached) mainWindow->removeToolBar(attached);
        mainWindow->addToolBar(Qt::TopToolBarArea, m_nativeToolbar);
        window->setProperty(kAttachedProperty, QVariant::fromValue<QObject*>(m_nativeToolbar.data()));
        ShowItems(SavedArrangement());
        m_nativeToolbar->setVisible(show);
    } else if (m_nativeToolbar->isHidden() == show) {
        m_nativeToolbar->setVisible(show);
    }
}

void CVRQMacToolbar::ShowItems(const QStringList& identifiers) {
    // Separators and spaces are the toolbar's own; the items' entries are not.
    for (QAction* action : m_nativeToolbar->actions()) {
        m_nativeToolbar->removeAction(action);
        if (action->parent() == m_nativeToolbar) delete action;
    }
    m_shown.clear();
    if (!m_delegate) return;
    for (const QString& identifier : identifiers) {
        CVRQMacToolbarItem* item = m_delegate->itemForItemIdentifier(m_nativeToolbar, identifier, true);
        if (!item) continue;
        switch (item->GetStandardKind()) {
        case CVRQMacToolbarItem::SeparatorItem:
            m_nativeToolbar->addSeparator();
            break;
        case CVRQMacToolbarItem::SpaceItem:
        case CVRQMacToolbarItem::FlexibleSpaceItem: {
            auto* space = new QWidget;
            if (item->GetStandardKind() == CVRQMacToolbarItem::SpaceItem)
                space->setFixedWidth(kIconSize / 2);
            else
                space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            m_nativeToolbar->addWidget(space);
            break;
        }
        case CVRQMacToolbarItem::NoStandardItem:
            if (!item->GetToolbarEntry()) continue;
            m_nativeToolbar->addAction(item->GetToolbarEntry());
            break;
        default:
            // This continue goes to the next identifier and so skips the append below. m_shown
            // thus names only what was really added: an allowed print item is neither shown nor
            // recorded.
            continue;
        }
        m_shown.append(identifier);
    }
}

QStringList CVRQMacToolbar::CurrentItemIdentifiers() const { return m_shown; }

QStringList CVRQMacToolbar::SavedArrangement() const {
    CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    settings.Init();
    CZQString text;
    const QByteArray key = m_identifier.toUtf8();
    if (settings.GetProperty(key.constData(), text, 0) && !text.IsEmpty())
        return QString::fromUtf8(text.GetSafeStringPtr()).split(QLatin1Char(','), Qt::SkipEmptyParts);
    return m_delegate ? m_delegate->toolbarDefaultItemIdentifiers(m_nativeToolbar) : QStringList();
}

void CVRQMacToolbar::SetArrangement(const QStringList& identifiers) {
    if (!m_nativeToolbar) return;
    // Comes first because it rebuilds m_shown, which is what gets stored. Identifiers that could
    // not be shown are thereby left out of the settings.
    ShowItems(identifiers);
    CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    settings.Init();
    // Kept in a local because constData points into this array, which has to outlive the call that
    // uses it.
    const QByteArray key = m_identifier.toUtf8();
    settings.SetProperty(key.constData(), m_shown.join(QLatin1Char(',')).toUtf8().constData(), 0);
    settings.SaveProperties();
}

// ---- CVRQToolbarManager ----

CVRQToolbarManager::CVRQToolbarManager(QObject* parent) : QObject(parent) {
    BuildStandardItem(CVRQMacToolbarItem::SeparatorItem, m_separatorIdentifier);
    BuildStandardItem(CVRQMacToolbarItem::SpaceItem, m_spaceIdentifier);
    BuildStandardItem(CVRQMacToolbarItem::FlexibleSpaceItem, m_flexibleSpaceIdentifier);
    BuildStandardItem(CVRQMacToolbarItem::ShowColorsItem, m_showColorsIdentifier);
    BuildStandardItem(CVRQMacToolbarItem::ShowFontsItem, m_showFontsIdentifier);
    BuildStandardItem(CVRQMacToolbarItem::PrintItem, m_printIdentifier);
}

CVRQToolbarManager::~CVRQToolbarManager() {
    // Drops only the QPointers; the toolbars belong to their windows. Deleting an item deletes its
    // entry, which Qt then removes from toolbars still showing it.
    m_toolbars.clear();
    qDeleteAll(m_standardItems);
    m_standardItems.clear();
    qDeleteAll(m_items);
    m_items.clear();
    delete m_delegate;
}

void CVRQToolbarManager::BuildStandardItem(CVRQMacToolbarItem::StandardItem kind, QString& identifier) {
    auto* item = new CVRQMacToolbarItem(nullptr, kind);
    identifier = item->identifier();
    if (identifier.isEmpty()) {
        delete item;
        return;
    }
    delete m_standardItems.value(identifier);
    m_standardItems.insert(identifier, item);
}

void CVRQToolbarManager::RegisterItem(const QString& identifier, CVRQMacToolbarItem* item) {
    CVRQMacToolbarItem* earlier = m_items.value(identifier);
    // Registering the same pointer again must not delete it, hence the comparison.
    if (earlier && earlier != item) delete earlier;
    m_items.insert(identifier, item);
}

void CVRQToolbarManager::BuildToolbarsForQMainWindow(QMainWindow* window, bool show) {
    const QString identifier = window ? GetIdentifierForQMainWindow(window) : QString();
    if (identifier.isEmpty()) return;
    // Created with the first window that has an identifier and shared by all later ones;
    // GetDelegate returns null until then.
    if (!m_delegate) m_delegate = new CVRQMacToolbarDelegate;
    auto* toolbar = new CVRQMacToolbar(window, identifier);
    m_toolbars.insert(window, toolbar);
    // The lists must be filled before SetDelegate, which looks up the saved arrangement in them
    // straight away.
    InitializeDelegateForToolbar(m_delegate, toolbar, identifier);
    toolbar->SetDelegate(m_delegate, show);
}

// Null for an unknown window and also once the toolbar has been destroyed, since the hash holds
// QPointers.
CVRQMacToolbar* CVRQToolbarManager::GetToolbarForWindow(QMainWindow* window) const {
    return m_toolbars.value(window).data();
}
