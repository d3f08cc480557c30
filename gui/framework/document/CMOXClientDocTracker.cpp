// The client document's issue-tracker services: the renamable term codes and
// the state of the Brindel integration and of the external issue plug-in,
// all read from the cached server options (read from the server first, with
// no message, when none are cached and the document is logged in).
#include <QString>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXFieldDisplayNameList.h"
#include "records/CMOXOptions.h"

std::shared_ptr<CMOXOptions> CMOXClientDoc::CachedServerOptions() {
    CMOXClientCacheManager* manager = ClientCache();
    return manager != nullptr ? manager->GetServerOptions(nullptr) : nullptr;
}

void CMOXClientDoc::LaunchMOXViewZQDefectDlg(QWidget* /*parent*/, uint32_t /*recordID*/,
                                             const CMOXZQDatabaseConfiguration* /*config*/) {}

CZQString& CMOXClientDoc::ReplaceRenamableFieldCodesInCZQString(CZQString& text) {
    CMOXFieldDisplayNameList::ReplaceRenamableFieldCodesInCZQString(text, GetFieldDisplayNameList());
    return text;
}

QString& CMOXClientDoc::ReplaceRenamableFieldCodesInQString(QString& text) {
    if (!text.contains(QLatin1Char('%'))) return text;
    CZQString bytes = CZQStringFromQString(text);
    text = ToQString(ReplaceRenamableFieldCodesInCZQString(bytes));
    return text;
}

const CMOXFieldDisplayNameList* CMOXClientDoc::GetFieldDisplayNameList() {
    const std::shared_ptr<CMOXOptions> options = CachedServerOptions();
    return options != nullptr ? &options->GetDisplayNameList() : nullptr;
}

bool CMOXClientDoc::IsVUDurIntegrationEnabled() {
    const std::shared_ptr<CMOXOptions> options = CachedServerOptions();
    return options != nullptr && options->GetEnableVUDurIntegration();
}

CZQString CMOXClientDoc::GetExternalIssuePluginUUID() {
    const std::shared_ptr<CMOXOptions> options = CachedServerOptions();
    return options != nullptr ? options->GetActiveExternalIssuePluginUUID() : CZQString();
}

bool CMOXClientDoc::IsExternalIssuePluginActive() { return !GetExternalIssuePluginUUID().IsEmpty(); }

CZQString CMOXClientDoc::GetExternalIssuePluginProvider() {
    const CZQString active = GetExternalIssuePluginUUID();
    if (active.IsEmpty()) return CZQString();
    CMOXComms* comms = Comms();
    if ((!m_externalIssuePlugin || m_externalIssuePlugin->m_uuid != active) && comms != nullptr) {
        m_externalIssuePlugin.reset();
        CMOXExternalIssuePluginList* plugins = nullptr;
        comms->GetExternalIssuePluginList(true, plugins);
        std::unique_ptr<CMOXExternalIssuePluginList> owned(plugins);
        if (owned && owned->GetCount() == 1) m_externalIssuePlugin.reset(owned->FetchIssuePluginAt(1)->Clone());
    }
    return m_externalIssuePlugin ? m_externalIssuePlugin->m_provider : CZQString();
}
