// The one switch of the desktop client's classes for a build hosted in
// another program (the integration library): no main window, dialogs centred
// in their screen, fewer dialogs remembering their layout, a few commands
// that lead to desktop-only windows doing nothing, no client-side rules the
// host does not share. Off in the desktop client; the library turns it on
// when it first starts Qt.
#pragma once

// Also sets CMOXDialog::SetCentredInScreen and
// CMOXComms::SetTagsChangelistsWithMainline.
void MOXSetHostedLibrary(bool on);
bool MOXIsHostedLibrary();
