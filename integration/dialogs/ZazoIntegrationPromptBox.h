// The "Prompt for ... integration" check box the add and check-in dialogs of
// a host show: the issue tracker's own name, or an active external issue
// plug-in's provider when the tracker integration is off; enabled while
// either integration is on.
#pragma once

class CMOXClientDoc;
class QCheckBox;
class QWidget;

extern const char* const kZazoPromptForIntegrationText;        // "Prompt for Pelcor ALM integration"
extern const char* const kZazoPromptForPluginIntegrationText;  // "Prompt for %DFLS_L% integration"

// A new box, a child of parent, named "m_checkPromptForIntegration".
QCheckBox* ZazoMakeIntegrationPromptBox(QWidget* parent, CMOXClientDoc* doc, bool checked);
