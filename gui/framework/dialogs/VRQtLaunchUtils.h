// Opening a web address or a local file with the application the desktop
// associates with it, through the desktop's handler (platform/qt's
// QtDesktopHandler: an argument vector, never a shell).
#pragma once

class CZQString;

// True when the handler started; false with the reason in error when given
// (empty when the handler tells none).
bool VRLaunchAssociatedApplication(const CZQString& target, CZQString* error);

// Opens an application bundle with up to three documents (empty ones left
// out). This platform has no application bundles to open this way: the
// request is written to the system log and the result is false.
bool VRLaunchApplicationWithDocuments(const CZQString& application, const CZQString& document1,
                                      const CZQString& document2, const CZQString& document3);

// Starts the executable of an application bundle as a process of its own:
// the program Contents/Info.plist names as CFBundleExecutable, else
// Contents/MacOS/ and the bundle's name without ".app". True when it
// started; nothing starts for a null path or a bundle without a regular,
// executable program (a link is not followed).
bool launchAppBundleWithNSTask(const char* bundlePath);
