// Opening a web address or a local file with the application the desktop
// associates with it, through the desktop's handler (platform/qt's
// QtDesktopHandler: an argument vector, never a shell).
#pragma once

class CZQString;

// True when the handler started; false with the reason in error when given
// (empty when the handler tells none).
bool VRLaunchAssociatedApplication(const CZQString& target, CZQString* error);
