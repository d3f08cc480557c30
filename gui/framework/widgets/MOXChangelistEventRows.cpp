/*
 * Chooses the path text and the picture for one changelist action, by its type and, for removals
 * and renames, by whether it concerns a repository.
 */
#include "gui/framework/widgets/MOXChangelistEventRows.h"

#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "records/CMOXChangelist.h"

CZQString MOXChangelistEventShownPath(const CMOXChangelistEvent* event, bool useLocalPathForAdd) {
    CZQString name;
    if (!event) return name;
    // The cast is unchecked and relies on the type value belonging to add events alone.
    if (useLocalPathForAdd && event->GetType() == kEventOptionsAdd)
        return static_cast<const CMOXChangelistAddEvent*>(event)->m_localFilePath;
    GetFullFilePathnameFromDirectoryAndFilename(event->m_repository, event->m_name, name, '/');
    return name;
}

// A removal or rename that is not of a repository falls through to the file picture, as does a
// null event.
const QPixmap* MOXChangelistEventIcon(const CMOXChangelistEvent* event) {
    if (event) {
        if (const auto* remove = dynamic_cast<const CMOXChangelistRemoveEvent*>(event))
            if (remove->m_isRepository) return g_ppixmapRepoClosed;
        if (const auto* rename = dynamic_cast<const CMOXChangelistRenameEvent*>(event))
            if (rename->m_isRepository) return g_ppixmapRepoClosed;
        if (event->GetType() == kEventOptionsCreateRepository) return g_ppixmapRepoClosed;
    }
    return g_ppixmapFile[0];
}
