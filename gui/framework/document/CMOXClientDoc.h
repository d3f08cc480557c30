// The client document: what one connection's dialogs and windows share. So
// far it holds the dialogs settings store (one per document) and opens help.
#pragma once

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialogConfigurationManager.h"

class QWidget;

class CMOXClientDoc {
public:
    CMOXClientDoc() = default;
    virtual ~CMOXClientDoc() = default;
    CMOXClientDoc(const CMOXClientDoc&) = delete;
    CMOXClientDoc& operator=(const CMOXClientDoc&) = delete;

    CMOXDialogConfigurationManager& GetDialogConfigurationManager() { return m_dialogConfigurations; }

    // Help at the alias within the tab; false when there is no help to show.
    virtual bool OnF1HelpByAlias(const CZQString& alias, const CZQString& tabName, QWidget* parent);

private:
    CMOXDialogConfigurationManager m_dialogConfigurations;
};
