/*
 * Keeps a menu action and, if made with two icons, a toolbar action in step under one object. The
 * setters write to both and the getters read the menu action, which both constructors make.
 * Triggering either action is passed on to the same triggered, so a listener connects once.
 */
#include "gui/framework/commands/CMOXAction.h"

#include <QAction>

CMOXAction::CMOXAction(const QIcon& menuIcon, const QIcon& toolbarIcon, const QString& text, QObject* parent)
    : QObject(parent) {
    m_pMenuAction = MakeAction(menuIcon, text);
    m_pToolbarAction = MakeAction(toolbarIcon, text);
}

// Makes no toolbar action, which is why the setters test that pointer before using it.
CMOXAction::CMOXAction(const QIcon& icon, const QString& text, QObject* parent) : QObject(parent) {
    m_pMenuAction = MakeAction(icon, text);
}

QAction* CMOXAction::MakeAction(const QIcon& icon, const QString& text) {
    // This object is the parent, so Qt deletes the action with it.
    auto* action = new QAction(icon, text, this);
    connect(action, &QAction::triggered, this, &CMOXAction::triggered);
    return action;
}

void CMOXAction::setEnabled(bool enabled) {
    m_pMenuAction->setEnabled(enabled);
    if (m_pToolbarAction) m_pToolbarAction->setEnabled(enabled);
}

void CMOXAction::setIcon(const QIcon& menuIcon, const QIcon& toolbarIcon) {
    m_pMenuAction->setIcon(menuIcon);
    if (m_pToolbarAction) m_pToolbarAction->setIcon(toolbarIcon);
}

void CMOXAction::setText(const QString& text) {
    m_pMenuAction->setText(text);
    if (m_pToolbarAction) m_pToolbarAction->setText(text);
}

void CMOXAction::setToolTip(const QString& text) {
    m_pMenuAction->setToolTip(text);
    if (m_pToolbarAction) m_pToolbarAction->setToolTip(text);
}

void CMOXAction::setStatusTip(const QString& text) {
    m_pMenuAction->setStatusTip(text);
    if (m_pToolbarAction) m_pToolbarAction->setStatusTip(text);
}

QString CMOXAction::text() const { return m_pMenuAction->text(); }

bool CMOXAction::isEnabled() const { return m_pMenuAction->isEnabled(); }
