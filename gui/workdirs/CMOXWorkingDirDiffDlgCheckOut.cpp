// The comparison dialog's check-outs before a check-in: one request per
// file at the version its metadata line records, sent in bundles of up to
// 31, each failure but "already checked out" offered as Skip or Skip All.
#include <QCoreApplication>
#include <QMessageBox>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/workdirs/CMOXWorkingDirDiffDlg.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestCheckoutFile.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "records/MOX_Constants.h"

namespace {

constexpr uint32_t kMembersPerBundle = 31;
constexpr uint32_t kFailureFlag = 0x80000000u;

CZQString FullPath(const CMOXFileListObj& file) {
    CZQString path(file.m_repositoryPath);
    path += "/";
    path += file.m_name;
    return path;
}

bool ProgressShown(const CMOXProgressDlg* progress) { return progress && progress->isVisible(); }

}  // namespace

void CMOXWorkingDirDiffDlg::ProcessCheckOuts(CMOXProgressDlg* progress, const CZQStringList& versions,
                                             const std::vector<CMOXFileListObj*>& files,
                                             std::vector<CMOXFileListObj*>& received) {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms() || files.empty() || files.size() != versions.GetCount() || !m_pBranch) return;
    if (progress) progress->setLabelText(QStringLiteral("Checking out files..."));
    bool keepPrompting = true;
    std::unique_ptr<CMOXRequestBundledRequests> bundle;
    for (uint32_t i = 1; i <= files.size(); ++i) {
        const CZQString* version = versions.GetStringAt(i);
        const CMOXFileListObj* file = files[i - 1];
        if (!version || !file) continue;
        const CZQString path = FullPath(*file);
        if (ProgressShown(progress)) {
            progress->setLabelText(ToQString(path));
            QCoreApplication::processEvents();
        }
        auto* request = new CMOXRequestCheckoutFile();
        request->m_filePath = path;
        request->m_branch = m_pBranch->m_name;
        request->m_version = *version;
        request->m_eolFormat = static_cast<uint8_t>(doc->GetEOLFormat());
        request->m_localVersion = *version;
        if (!bundle) bundle.reset(new CMOXRequestBundledRequests());
        bundle->AddRequest(request);
        if (ProgressShown(progress)) progress->setValue(progress->value() + 1);
        if (bundle->GetRequestCount() >= kMembersPerBundle)
            ProcessCheckOutBundle(progress, keepPrompting, bundle, files, received);
    }
    if (bundle && bundle->GetRequestCount() > 0)
        ProcessCheckOutBundle(progress, keepPrompting, bundle, files, received);
}

void CMOXWorkingDirDiffDlg::ProcessCheckOutBundle(CMOXProgressDlg* progress, bool& keepPrompting,
                                                  std::unique_ptr<CMOXRequestBundledRequests>& bundle,
                                                  const std::vector<CMOXFileListObj*>& files,
                                                  std::vector<CMOXFileListObj*>& received) {
    CMOXComms* comms = GetClientDoc() ? GetClientDoc()->Comms() : nullptr;
    if (!bundle || bundle->GetRequestCount() == 0 || !comms) return;
    CMOXRequestBundledRequestsResp* raw = nullptr;
    const uint8_t status = comms->ProcessBundledRequestWithResponse(bundle.get(), raw);
    std::unique_ptr<CMOXRequestBundledRequestsResp> reply(raw);
    if (status == 0 && reply) {
        for (uint32_t i = 1; i <= reply->GetResponseCount(); ++i) {
            auto* request = dynamic_cast<CMOXRequestCheckoutFile*>(bundle->GetRequestAt(i));
            auto* response = dynamic_cast<CMOXRequestCheckoutFileResp*>(reply->GetResponseAt(i));
            if (!request || !response) continue;
            const uint8_t memberStatus = response->GetCommandStatus();
            if (response->HasRequestFlags(kFailureFlag)) {
                if (memberStatus == 52) continue;  // already checked out by this user
                QString text;
                if (memberStatus == 93)
                    text = QStringLiteral(
                        "Unable to exclusively check out the following file: \n%1 \nIt is already "
                        "checked out by another user.");
                else if (memberStatus == 54)
                    text = QStringLiteral(
                        "Unable to check out the following file: \n%1 \nIt is locked by another "
                        "user.");
                else
                    text = QStringLiteral("Unable to check out the following file: \n%1.");
                text = text.arg(ToQString(request->m_filePath));
                if (memberStatus != 93 && memberStatus != 54) {
                    CZQString error = response->GetErrorTextRef();
                    if (error.IsEmpty()) MOXGetDefaultErrorTextForCmdStatus(memberStatus, error);
                    text += QLatin1Char('\n') + ToQString(error);
                }
                const int maximum = progress ? progress->maximum() : 0;
                const char* first = !progress || maximum > 1 ? "&Skip" : "OK";
                const char* second = !progress || maximum >= 2 ? "Skip &All" : nullptr;
                QWidget* parent = ProgressShown(progress) ? static_cast<QWidget*>(progress) : this;
                const int answer = VRAskBox(CZQStringFromQString(text), parent, QMessageBox::Warning, first,
                                            second, nullptr, CZQString(kMOXProductName), 0, second ? 1 : 0);
                if (answer == 1 && (memberStatus == 93 || memberStatus == 54)) keepPrompting = false;
                continue;
            }
            if (memberStatus != 0) continue;
            for (CMOXFileListObj* file : files) {
                if (!file || FullPath(*file) != request->m_filePath) continue;
                file->m_flags |= CMOXFileListObj::kFlagCheckedOutByMe | CMOXFileListObj::kFlagCheckedOut;
                file->m_checkedOutBy = comms->GetUserName();
                file->m_checkedOutVersion = request->m_version;
                file->m_checkoutComputer = comms->GetClientDescription();
                received.push_back(file);
                break;
            }
        }
    }
    bundle.reset();
}
