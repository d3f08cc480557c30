/*
 * Holds a two-column tree and the mainline it belongs to; a refresh here empties the tree and
 * raises a counter.
 */
#include "gui/operations/CMOXChangelistsPane.h"

#include <QTreeWidget>
#include <QVBoxLayout>

CMOXChangelistsPane::CMOXChangelistsPane(CMOXClientDoc* doc, const CZQString& mainline, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_mainline(mainline) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tree = new QTreeWidget(this);
    m_tree->setHeaderLabels({QStringLiteral("Changelist"), QStringLiteral("Description")});
    layout->addWidget(m_tree);
}

void CMOXChangelistsPane::EmptyPaneOnLogout() {
    m_tree->clear();
    m_mainline = "";
}

void CMOXChangelistsPane::Refresh() {
    m_tree->clear();
    ++m_refreshes;
}

void CMOXChangelistsPane::RefreshIfNewMainline(const CZQString& mainline, bool force) {
    // Without force, the mainline already shown leaves the tree and the refresh count untouched.
    if (!force && m_mainline == mainline) return;
    m_mainline = mainline;
    Refresh();
}
