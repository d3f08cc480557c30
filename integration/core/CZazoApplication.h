// CZazoApplication: the Qt application the integration library makes when
// its host program has none. It is the desktop client's application object
// (moxApp points at it while it exists) with the library's own folder as its
// application folder: the image plug-ins and the external authentication
// library are taken from beside the library (or from "ApplicationDirectory"
// of the system-wide settings), never from the host program's folder. It
// keeps no Shift state: a Shift-click on a column header is a plain click.
#pragma once

#include "foundation/text/CZQString.h"
#include "gui/framework/document/CMOXApplication.h"

class CZazoApplication : public CMOXApplication {
    Q_OBJECT

public:
    // argc must outlive the application (Qt keeps a reference to it).
    // owns: the owner flag of the capsule init that makes it.
    CZazoApplication(int& argc, char** argv, bool owns);
    ~CZazoApplication() override;

    bool MadeAsOwner() const { return m_madeAsOwner; }

    // Passes every event on without noting Shift and Control: a header
    // click in a hosted build always sorts by the clicked column alone.
    bool notify(QObject* receiver, QEvent* event) override;

    // "ApplicationDirectory" of the system-wide settings; when the key is
    // missing, the folder that holds the integration library, in native
    // separator form.
    static void GetApplicationDirectory(CZQString& folder);
    // Qt's library search path becomes the application folder, then Qt's
    // own plug-in folder (the platform plug-ins); never the host's folder.
    static void SetPluginLibraryPaths();
    // The folder of the loaded file that holds this code (the shared
    // library, or the program it is linked into).
    static CZQString LibraryFolder();

private:
    // Points the desktop client's application folder at ours before the
    // application object reads it; returns argc.
    static int& PrepareFolders(int& argc);

    bool m_madeAsOwner;
};
