/*
 * Keeps one process-wide flag, off at start, and hands each setting on to dialogs and comms.
 */
#include "gui/framework/document/MOXHostedLibrary.h"

#include "comms/CMOXComms.h"
#include "gui/framework/dialogs/CMOXDialog.h"

namespace {
bool gHosted = false;
}

void MOXSetHostedLibrary(bool on) {
    gHosted = on;
    CMOXDialog::SetCentredInScreen(on);
    CMOXComms::SetTagsChangelistsWithMainline(on);
}

bool MOXIsHostedLibrary() { return gHosted; }
