/*
 * Builds one menu entry per eligible user from the cached user list and remembers the name behind
 * the entry that was picked. Each entry's trigger goes through a signal mapper that turns it into
 * the user name, which the slot stores for the caller to read after exec. Without a document,
 * cache or user list the menu stays empty.
 */
#include "gui/changelists/CMOXChangelistsUserListMenu.h"

#include <QAction>
#include <QSignalMapper>

#include "foundation/records/CAdvDynamicArray.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXUserDetail.h"

CMOXChangelistsUserListMenu::CMOXChangelistsUserListMenu(QWidget* parent, CMOXClientDoc* doc,
                                                         const CAdvDynamicArray* userIDs)
    : QMenu(parent), m_mapper(new QSignalMapper(this)) {
    connect(m_mapper, &QSignalMapper::mappedString, this,
            &CMOXChangelistsUserListMenu::slotMenuItem);
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    if (!cache) return;
    uint32_t currentID = 0xFFFFFFFFu;
    if (std::shared_ptr<CMOXUserDetail> current = cache->GetCurrentUserSummary(parent))
        currentID = current->GetDBRecordID();
    std::shared_ptr<const CMOXClientCacheManager::UserRow> users = cache->GetUserSummaryList(parent, false);
    if (!users) return;
    for (const CMOXUserDetail* user : *users) {
        if (!user || user->IsMarkedForDeletion()) continue;
        const uint32_t id = user->GetDBRecordID();
        // Position 0 means not found. With ids 5 and 9 given, user 7 is skipped; with an empty
        // array only the logged-in user passes; with no array nobody is filtered out.
        if (userIDs && userIDs->FetchIndexOf(&id) == 0 && !(id == currentID && userIDs->GetCount() == 0)) continue;
        const QString name = ToQString(user->m_userName);
        QAction* entry = addAction(name);
        connect(entry, &QAction::triggered, m_mapper, QOverload<>::of(&QSignalMapper::map));
        m_mapper->setMapping(entry, name);
    }
}

CMOXChangelistsUserListMenu::~CMOXChangelistsUserListMenu() = default;

void CMOXChangelistsUserListMenu::slotMenuItem(const QString& name) { m_chosenUser = CZQStringFromQString(name); }
