// How a row of a changelist action names and pictures its item, wherever a
// changelist's actions are listed (the changelists pane and its details
// dialog, the attach dialog's list of actions).
#pragma once

#include "foundation/text/CZQString.h"

class CMOXChangelistEvent;
class QPixmap;

// The item's repository path and name with "/" between them; for an add
// when useLocalPathForAdd (a pending changelist), the local file it adds.
// Empty without an action.
CZQString MOXChangelistEventShownPath(const CMOXChangelistEvent* event, bool useLocalPathForAdd);
// A closed repository for the removal, rename or creation of a repository,
// else the file picture (null before the icons are loaded).
const QPixmap* MOXChangelistEventIcon(const CMOXChangelistEvent* event);
