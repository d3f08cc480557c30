// CMOXAction: a command shown both in menus and on the toolbar. It pairs a
// menu action (menu icon, shortcut, shortcut context) with a toolbar action
// (toolbar icon, never a shortcut) under one text and status tip, and
// re-emits either action's triggered(bool) as its own. A command made with
// one icon has no toolbar action; the setters then touch the menu action
// alone. Both actions are children of this object.
#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

class QAction;

class CMOXAction : public QObject {
    Q_OBJECT

public:
    CMOXAction(const QIcon& menuIcon, const QIcon& toolbarIcon, const QString& text, QObject* parent);
    CMOXAction(const QIcon& icon, const QString& text, QObject* parent);

    void setEnabled(bool enabled);
    // The first icon goes to the menu action, the second to the toolbar action.
    void setIcon(const QIcon& menuIcon, const QIcon& toolbarIcon);
    void setText(const QString& text);
    void setToolTip(const QString& text);
    void setStatusTip(const QString& text);

    QString text() const;
    bool isEnabled() const;

    QAction* m_pMenuAction = nullptr;
    QAction* m_pToolbarAction = nullptr;

signals:
    void triggered(bool checked);

private:
    QAction* MakeAction(const QIcon& icon, const QString& text);
};
