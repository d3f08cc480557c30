// The client document's cloaked repositories (for the connection's user),
// credential changes, the server's connection settings and key pair, and
// the saved folders of the Java-based tool, and the paged repository
// history under its progress dialog.
#include "comms/CMOXAsyncComms.h"
#include "comms/CMOXComms.h"
#include "comms/CMOXLocalFiles.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXEventContainer.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"

namespace {

// A one-text server call; on failure a box with the prefix and the
// failure's text.
bool ReadServerText(CMOXComms& comms, uint8_t (CMOXComms::*call)(CZQString&), const char* prefix,
                    QWidget* parent, CZQString& text) {
    const CMOXResult result = comms.ResultOf((comms.*call)(text));
    if (result.Ok()) return true;
    MOXShowFailure(parent, CZQString(prefix), result);
    return false;
}

}  // namespace

bool CMOXClientDoc::IsRepoCloaked(const CZQString& mainline, const CZQString& repository, bool* exact) const {
    return m_cloakedRepos.IsRepoCloaked(mainline, repository, m_cacheManager->GetComms().GetUserName(), exact);
}

void CMOXClientDoc::BuildCloakedRepoListForRepo(const CZQString& mainline, const CZQString& repository,
                                                CZQStringList& list) const {
    m_cloakedRepos.BuildCloakedRepoListForRepo(mainline, repository, m_cacheManager->GetComms().GetUserName(), list);
}

bool CMOXClientDoc::DoesUserHaveCloakedItems(const CZQString& mainline) const {
    return m_cloakedRepos.DoesUserHaveCloakedItems(m_cacheManager->GetComms().GetUserName(), mainline);
}

bool CMOXClientDoc::AddCloakedRepo(const CZQString& mainline, const CZQString& repository) {
    return m_cloakedRepos.AddRepo(mainline, repository, m_cacheManager->GetComms().GetUserName());
}

bool CMOXClientDoc::RemoveCloakedRepo(const CZQString& mainline, const CZQString& repository) {
    return m_cloakedRepos.RemoveRepo(mainline, repository, m_cacheManager->GetComms().GetUserName());
}

bool CMOXClientDoc::FilterCloakedItemsOutOfList(const CZQString& mainline, const CZQString& repository,
                                                CMOXFileList*& list, bool deleteRemoved) const {
    return CMOXLocalFiles::FilterCloakedItemsOutOfList(m_cloakedRepos, m_cacheManager->GetComms().GetUserName(),
                                                       mainline, repository, list, deleteRemoved);
}

bool CMOXClientDoc::ChangeOurPassword(const CZQString& password) {
    if (!Comms()) return false;
    Comms()->SetPassword(password);
    if (CMOXAsyncCommsManager* async = AsyncCommsManager()) async->UpdateAsyncCommsConnectionInfo();
    return SetSavedConnectionConfig(nullptr, nullptr, nullptr, nullptr, &password, nullptr, nullptr, nullptr);
}

bool CMOXClientDoc::ChangeOurUsername(const CZQString& userName) {
    if (!Comms()) return false;
    Comms()->SetUserName(userName);
    if (CMOXAsyncCommsManager* async = AsyncCommsManager()) async->UpdateAsyncCommsConnectionInfo();
    return SetSavedConnectionConfig(nullptr, nullptr, nullptr, &userName, nullptr, nullptr, nullptr, nullptr);
}

bool CMOXClientDoc::GetConnectionSettingsXML(QWidget* parent, CZQString& text) {
    if (!Comms()) return false;
    return ReadServerText(*Comms(), &CMOXComms::GetConnectionSettingsXML, "Error retrieving connection settings: ",
                          parent, text);
}

bool CMOXClientDoc::GenerateNewServerKeyPair(QWidget* parent, CZQString& text) {
    if (!Comms()) return false;
    return ReadServerText(*Comms(), &CMOXComms::GenerateNewServerKeyPair, "Error generating new key pair: ", parent,
                          text);
}

void CMOXClientDoc::ReplaceInvalidGuiffyPaths() {
    if (!CQtGuiffyLoaderThread::IsPathValidJRE(m_userOptions.GetIntegratedJavaRuntimePath()))
        m_userOptions.SetIntegratedJavaRuntimePath(m_guiffyLoader.FindJRE() ? m_guiffyLoader.GetJREPath()
                                                                            : CZQString());
    if (!CQtGuiffyLoaderThread::IsPathValidGuiffy(m_userOptions.GetIntegratedGuiffyPath()))
        m_userOptions.SetIntegratedGuiffyPath(m_guiffyLoader.FindGuiffy() ? m_guiffyLoader.GetGuiffyPath()
                                                                          : CZQString());
}

uint8_t CMOXClientDoc::GetRepositoryHistory(QWidget* parent, const CZQString& mainline, const CZQString& branch,
                                            const CMOXFileListObj* repository, const CVRDateTime& since,
                                            bool includeFileHistory, bool recursive,
                                            CMOXEventContainerList*& containers, CZQString& errorText) {
    containers = nullptr;
    errorText = CZQString();
    CMOXComms* comms = Comms();
    if (!comms) return kCmdStatusInvalidParameter;
    if (!repository) {
        errorText = "Invalid repository.";
        return kCmdStatusInvalidParameter;
    }
    CMOXProgressDlg progress(parent, "Retrieving History...", true, g_ppixmapHistory);
    progress.setRange(0, 100);
    progress.show();
    CVRDateTime rangeStart;
    const CMOXResult result = comms->ResultOf(comms->GetWholeRepositoryHistory(
        mainline, branch, repository->m_recordID, since, includeFileHistory, recursive, containers, rangeStart,
        &progress));
    errorText = result.text;
    return result.status;
}
