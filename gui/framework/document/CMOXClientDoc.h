// The client document: what one connection's dialogs and windows share. So
// far it holds the dialogs settings store and the external process manager (one
// each per document) and the user's client options, opens help and addresses, and
// gives windows their screen area.
#pragma once

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialogConfigurationManager.h"
#include "gui/framework/dialogs/CMOXProcessManager.h"
#include "records/CMOXBaseUserOptions.h"

class CVRMDIWindow;
class QRect;
class QWidget;

class CMOXClientDoc {
public:
    CMOXClientDoc() = default;
    virtual ~CMOXClientDoc() = default;
    CMOXClientDoc(const CMOXClientDoc&) = delete;
    CMOXClientDoc& operator=(const CMOXClientDoc&) = delete;

    CMOXDialogConfigurationManager& GetDialogConfigurationManager() { return m_dialogConfigurations; }
    // The external programs started on temporary copies (one per document).
    CMOXProcessManager& GetProcessManager() { return m_processManager; }
    // The user's client options (the built-in defaults until loaded).
    CMOXBaseUserOptions& GetUserOptions() { return m_userOptions; }
    const CMOXBaseUserOptions& GetUserOptions() const { return m_userOptions; }

    // Help at the alias within the tab; false when there is no help to show.
    virtual bool OnF1HelpByAlias(const CZQString& alias, const CZQString& tabName, QWidget* parent);
    // Opens the address with the system's handler ("http://" put in front of
    // an address with none of the known schemes); on failure a critical box
    // over the requester says so and the result is false.
    bool OpenBrowserToAddress(const CZQString& address, QWidget* requester);
    // The available area of the screen that holds the centre of the window's
    // frame (the primary screen when none); nothing without a window.
    void GetAvailableGeometryForWindow(CVRMDIWindow* window, QRect& area) const;

private:
    CMOXDialogConfigurationManager m_dialogConfigurations;
    CMOXProcessManager m_processManager;
    CMOXBaseUserOptions m_userOptions{true};
};
