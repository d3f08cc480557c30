#include "gui/framework/document/MOXHostedLibrary.h"

#include "gui/framework/dialogs/CMOXDialog.h"

namespace {
bool gHosted = false;
}

void MOXSetHostedLibrary(bool on) {
    gHosted = on;
    CMOXDialog::SetCentredInScreen(on);
}

bool MOXIsHostedLibrary() { return gHosted; }
