#include "gui/plugins/CMOXPluginItem.h"

#include "comms/CMOXComms.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/document/MOXMainWindowHost.h"
#include "gui/framework/document/MOXRepositoryWorkingDir.h"
#include "gui/plugins/CMOXPluginCommandRun.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXHyperlink.h"
#include "records/MOX_Constants.h"

namespace {

CZQString Join(const CZQStringList& list, bool skipEmptyAfterFirst) {
    CZQString joined;
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        const CZQString* entry = list.GetStringAt(i);
        if (i > 1 && skipEmptyAfterFirst && (!entry || entry->IsEmpty())) continue;
        if (i > 1) joined += ", ";
        if (entry) joined += *entry;
    }
    return joined;
}

CZQString OnlyEntry(const CZQStringList& list) {
    return list.GetCount() == 1 && list.GetStringAt(1) ? *list.GetStringAt(1) : CZQString();
}

// The part after the last "/" or "\".
CZQString LastComponent(const CZQString& path) {
    const char* p = path.GetSafeStringPtr();
    int start = 0;
    for (int i = 0; i < static_cast<int>(path.GetLength()); ++i)
        if (p[i] == '/' || p[i] == '\\') start = i + 1;
    return CZQString::fromUTF8(p + start, path.GetLength() - start);
}

}  // namespace

// ---------------------------------------------------------------- snapshot

CMOXPluginEnvironment::CMOXPluginEnvironment() = default;

CMOXPluginEnvironment::CMOXPluginEnvironment(MOXMainWindowHost* window, bool rulesOnly) {
    if (!window) return;
    CMOXComms* comms = window->Comms();
    auto* view = dynamic_cast<CMOXSourceView*>(window->GetActiveView());
    if (view) {
        if (comms) {
            m_server = comms->GetServerAddress();
            m_server += ":";
            m_server += CZQString::fromInt64(comms->GetServerPort());
        }
        m_mainline = view->GetMainlineBranchName();
        m_branch = view->GetCurrentBranchName();
        m_repository = view->GetCurrentRepositoryProjectPath();
        m_repositoryName = LastComponent(m_repository);
        CMOXFileList selection;
        view->GetActiveFileSelections(selection, !rulesOnly, nullptr, !rulesOnly, nullptr);
        CZQString localDir;
        bool haveLocalDir = false;
        for (uint32_t i = 1; i <= selection.GetCount(); ++i) {
            const CMOXFileListObj* entry = selection.FetchMOXFileListObjAt(i);
            if (!entry) continue;
            if (rulesOnly) {
                if (entry->IsFile()) m_fileNames.AddStringToList(entry->m_name);
                continue;
            }
            if (entry->IsRepository()) {
                localDir = MOXRepositoryWorkingDir(*entry);
                haveLocalDir = !localDir.IsEmpty();
                continue;
            }
            m_fileNames.AddStringToList(entry->m_name);
            if (m_fileNames.GetCount() == 1) {
                m_fileVersion = entry->m_version;
                CZQString path = entry->m_repositoryPath;
                path += "/";
                path += entry->m_name;
                const CMOXHyperlinkData_SourceView link(CZQString(), comms ? comms->GetServerAddress() : CZQString(),
                                                        CZQString::fromInt64(comms ? comms->GetServerPort() : 0),
                                                        m_branch, path, CZQString());
                CMOXHyperlink::Build(m_fileLink, link);
            } else if (m_fileNames.GetCount() == 2) {
                m_fileVersion = CZQString();
                m_fileLink = CZQString();
            }
            CZQString local;
            if (haveLocalDir) GetFullFilePathnameFromDirectoryAndFilename(localDir, entry->m_name, local);
            m_localPaths.AddStringToList(local);
        }
        selection.EmptyListAndDeleteContents();
        if (!rulesOnly) {
            m_branchType = window->GetCurrentChosenBranchID() == 0
                               ? CZQString("Mainline")
                               : GetBranchTypeNameFromType(window->GetCurrentChosenBranchType());
        }
    }
    if (!rulesOnly && comms) {
        m_user = comms->GetUserName();
        m_clientMachine = comms->GetClientDescription();
    }
}

CMOXPluginEnvironment::~CMOXPluginEnvironment() = default;

CZQString CMOXPluginEnvironment::GetFile() const { return OnlyEntry(m_fileNames); }
CZQString CMOXPluginEnvironment::GetFileList() const { return Join(m_fileNames, false); }
CZQString CMOXPluginEnvironment::GetLocalFile() const { return OnlyEntry(m_localPaths); }
CZQString CMOXPluginEnvironment::GetLocalFileList() const { return Join(m_localPaths, true); }

void CMOXPluginEnvironment::FillSelection(CMOXPluginSelection& selection) const {
    selection.Set(kPluginFieldUser, m_user);
    selection.Set(kPluginFieldClientMachine, m_clientMachine);
    selection.Set(kPluginFieldMainline, m_mainline);
    selection.Set(kPluginFieldBranch, m_branch);
    selection.Set(kPluginFieldBranchType, m_branchType);
    selection.Set(kPluginFieldRepository, m_repository);
    selection.Set(kPluginFieldFileVersion, m_fileVersion);
    selection.Set(kPluginFieldFileLink, m_fileLink);
    selection.SetFiles(m_fileNames, m_localPaths);
    selection.Set(kPluginFieldFileList, GetFileList());
    selection.Set(kPluginFieldLocalFileList, GetLocalFileList());
}

// ---------------------------------------------------------------- rules

bool CMOXPluginRuleSet::Holds(const CMOXPluginEnvironment& s) const {
    const int n = s.GetFileCount();
    if (m_branchRequired && s.m_branch.IsEmpty()) return false;
    if (m_repositoryRequired && s.m_repository.IsEmpty()) return false;
    if (m_fileRequired && n < 1) return false;
    if (!m_fileCounts.isEmpty() && !m_fileCounts.contains(n)) return false;
    if (!(m_greaterThan < n)) return false;
    if (!(n < m_lessThan)) return false;
    if (m_serverNames.GetCount() > 0 && m_serverNames.Compare(s.m_server) != 0) return false;
    if (m_mainlineNames.GetCount() > 0 && m_mainlineNames.Compare(s.m_mainline) != 0) return false;
    if (m_branchNames.GetCount() > 0 && m_branchNames.Compare(s.m_branch) != 0) return false;
    if (m_repositoryNames.GetCount() > 0 && m_repositoryNames.Compare(s.m_repositoryName) != 0) return false;
    if (m_fileNames.GetCount() > 0 && n > 0 && m_fileNames.Compare(s.m_fileNames, true) != 0) return false;
    return true;
}

// ---------------------------------------------------------------- item

CMOXPluginItem::CMOXPluginItem() = default;
CMOXPluginItem::~CMOXPluginItem() = default;

void CMOXPluginItem::UpdateEnablingAndVisibility(CMOXPluginEnvironment& snapshot) {
    if (!m_visibility.Holds(snapshot)) {
        ShowItem(false);
        return;
    }
    ShowItem(true);
    EnableItem(m_enabling.Holds(snapshot));
}
