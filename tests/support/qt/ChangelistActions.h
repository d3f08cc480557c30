// Pending changelist actions of Main for the changelist tests, made on the
// computer "tests" (the test document's) by ann.
#pragma once

#include <string>
#include <type_traits>

#include <QTreeWidgetItem>

#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "records/CMOXChangelist.h"

namespace tmoxqtest {

// An action of Main's file name with the comment; add and check-in actions
// take the local path.
template <typename Event>
Event* ChangelistAction(const char* name, const std::string& localPath = std::string(),
                        const char* comment = "work") {
    auto* event = new Event();
    event->m_branch = "Main";
    event->m_repository = "Main";
    event->m_name = name;
    event->m_computer = "tests";
    event->SetComment(comment);
    if constexpr (std::is_same<Event, CMOXChangelistAddEvent>::value ||
                  std::is_same<Event, CMOXChangelistCheckInEvent>::value)
        event->m_localFilePath = CZQString::fromUTF8(localPath.c_str());
    return event;
}

// The pane's row of the changelist named name, or null.
inline QTreeWidgetItem* ChangelistRow(const CMOXChangelistsPane& pane, const char* name) {
    CMOXTreeWidget* tree = pane.GetTreeWidget();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const CMOXChangelist* c = CMOXChangelistsPane::ChangelistOfRow(tree->topLevelItem(i));
        if (c && c->m_name == CZQString(name)) return tree->topLevelItem(i);
    }
    return nullptr;
}

}  // namespace tmoxqtest
