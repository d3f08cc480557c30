/*
 * Builds the integration check box, taking its wording and enabled state from the document's two
 * integration flags. Without a document it keeps the tracker wording and stays enabled.
 */
#include "integration/dialogs/ZazoIntegrationPromptBox.h"

#include <QCheckBox>

#include "foundation/text/CZQString.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"

const char* const kZazoPromptForIntegrationText = "Prompt for Pelcor ALM integration";
const char* const kZazoPromptForPluginIntegrationText = "Prompt for %DFLS_L% integration";

QCheckBox* ZazoMakeIntegrationPromptBox(QWidget* parent, CMOXClientDoc* doc, bool checked) {
    CZQString text(kZazoPromptForIntegrationText);
    bool enabled = true;
    if (doc) {
        const bool tracker = doc->IsVUDurIntegrationEnabled();
        const bool plugin = doc->IsExternalIssuePluginActive();
        if (plugin) {
            text = CZQString(kZazoPromptForPluginIntegrationText);
            // With only the plug-in active, its provider name fills the placeholder here. With
            // both active, the placeholder is left in the text for the field code replacement
            // below.
            if (!tracker) {
                QString replaced = ToQString(text);
                replaced.replace(QStringLiteral("%DFLS_L%"),
                                 ToQString(doc->GetExternalIssuePluginProvider()));
                text = CZQStringFromQString(replaced);
            }
        }
        enabled = tracker || plugin;
    }
    // Runs on whichever text was chosen, and before the box is made, because the box takes a
    // finished label.
    QtReplaceRenamableFieldCodesInCZQString(text, doc);
    auto* box = new QCheckBox(ToQString(text), parent);
    box->setObjectName(QStringLiteral("m_checkPromptForIntegration"));
    box->setEnabled(enabled);
    box->setChecked(checked);
    return box;
}
