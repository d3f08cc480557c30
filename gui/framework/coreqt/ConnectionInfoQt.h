// The Qt-valued member of the saved-connection list: filling a tree widget.
#pragma once

#include "protocol/VRConnectionInfo.h"

class CVRQTreeWidget;

// Clears the tree, sorts the list by order and adds one top-level row per
// connection, its name in column 0.
void PopulateQTreeWidget(CVRConnectionInfoList& list, CVRQTreeWidget* tree);
