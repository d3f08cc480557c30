// The comparison dialog's check-outs before a check-in: one request per
// file at the version its metadata line records, sent in bundles of up to
// 31, each failure but "already checked out" offered as Skip or Skip All.
#include <QCoreApplication>
#include <QMessageBox>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/workdirs/CMOXWorkingDirDiffDlg.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

namespace {

// The loop sends a bundle as soon as it reaches this size, so 70 files go out as 31, 31 and 8.
constexpr uint32_t kMembersPerBundle = 31;
// A refused check-out's text holds at most this many bytes with its
// terminator: a long path is cut, never mid-character.
constexpr unsigned long kCheckOutFailureBytes = 1048;

// Serves both as the path sent to the server and as the key that leads from an answered member
// back to its record, so both uses must build it alike.
CZQString FullPath(const CMOXFileListObj& file) {
    CZQString path(file.m_repositoryPath);
    path += "/";
    path += file.m_name;
    return path;
}

bool ProgressShown(const CMOXProgressDlg* progress) { return progress && progress->isVisible(); }

}  // namespace

// Pairs files[i - 1] with the version at the 1-based position i and sends them bundle by bundle.
// Records the server checked out are appended to received; a caller can tell that a file was not
// checked out only by its absence there.
void CMOXWorkingDirDiffDlg::ProcessCheckOuts(CMOXProgressDlg* progress, const CZQStringList& versions,
                                             const std::vector<CMOXFileListObj*>& files,
                                             std::vector<CMOXFileListObj*>& received) {
    CMOXClientDoc* doc = GetClientDoc();
    // Unequal counts would pair a file with another file's version, so nothing is sent then.
    if (!doc || !doc->Comms() || files.empty() || files.size() != versions.GetCount() || !m_pBranch) return;
    if (progress) progress->setLabelText(QStringLiteral("Checking out files..."));
    bool keepPrompting = true;
    std::vector<CMOXRecordedCheckout> bundle;
    for (uint32_t i = 1; i <= files.size(); ++i) {
        const CZQString* version = versions.GetStringAt(i);
        const CMOXFileListObj* file = files[i - 1];
        if (!version || !file) continue;
        const CZQString path = FullPath(*file);
        if (ProgressShown(progress)) {
            progress->setLabelText(ToShownQString(path));
            // Gives the event loop a turn, so the new label can be painted while this loop holds
            // the thread.
            QCoreApplication::processEvents();
        }
        CMOXRecordedCheckout member;
        member.filePath = path;
        member.branch = m_pBranch->m_name;
        member.version = *version;
        member.eolFormat = doc->GetEOLFormat();
        bundle.push_back(member);
        if (ProgressShown(progress)) progress->setValue(progress->value() + 1);
        if (bundle.size() >= kMembersPerBundle) ProcessCheckOutBundle(progress, keepPrompting, bundle, files, received);
    }
    // Sends what is left below a full bundle: with 62 files the loop has already sent everything,
    // with 63 one file remains.
    if (!bundle.empty()) ProcessCheckOutBundle(progress, keepPrompting, bundle, files, received);
}

void CMOXWorkingDirDiffDlg::ProcessCheckOutBundle(CMOXProgressDlg* progress, bool& keepPrompting,
                                                  std::vector<CMOXRecordedCheckout>& bundle,
                                                  const std::vector<CMOXFileListObj*>& files,
                                                  std::vector<CMOXFileListObj*>& received) {
    CMOXComms* comms = GetClientDoc() ? GetClientDoc()->Comms() : nullptr;
    if (bundle.empty() || !comms) return;
    const CMOXResult sent = comms->CheckoutRecorded(bundle);
    // When the send as a whole fails, the loop runs over an empty vector and no record is marked.
    // Otherwise it runs over a copy of the bundle, which the range-for keeps alive until it ends.
    for (const CMOXRecordedCheckout& member : sent.Ok() ? bundle : std::vector<CMOXRecordedCheckout>()) {
        if (!member.answered) continue;
        const uint8_t memberStatus = member.status;
        if (member.refused) {
            // Passed over without a message, and the record does not join received either.
            if (memberStatus == kCmdStatusAlreadyCheckedOut) continue;
            QString text;
            if (memberStatus == kCmdStatusCheckedOutByAnotherUser)
                text = QStringLiteral(
                    "Unable to exclusively check out the following file: \n%1 \nIt is already "
                    "checked out by another user.");
            else if (memberStatus == kCmdStatusExclusivelyLocked)
                text = QStringLiteral(
                    "Unable to check out the following file: \n%1 \nIt is locked by another "
                    "user.");
            else
                text = QStringLiteral("Unable to check out the following file: \n%1.");
            text = text.arg(ToShownQString(member.filePath));
            // The two lock refusals already state their reason; others get the member's error
            // text, or the default text for the status when that is empty.
            if (memberStatus != kCmdStatusCheckedOutByAnotherUser && memberStatus != kCmdStatusExclusivelyLocked) {
                CZQString error = member.errorText;
                if (error.IsEmpty()) MOXGetDefaultErrorTextForCmdStatus(memberStatus, error);
                text += QLatin1Char('\n') + ToQString(error);
            }
            // Cut after the error text is joined on, so the 1047 bytes bound the whole message and
            // a very long path can push the error off its end.
            truncateQStringAfterByte(text, kCheckOutFailureBytes - 1);
            const int maximum = progress ? progress->maximum() : 0;
            // Without a progress dialog both buttons appear. With one, its maximum decides: 1
            // gives a single OK, 2 or more gives Skip and Skip All.
            const char* first = !progress || maximum > 1 ? "&Skip" : "OK";
            const char* second = !progress || maximum >= 2 ? "Skip &All" : nullptr;
            QWidget* parent = ProgressShown(progress) ? static_cast<QWidget*>(progress) : this;
            const int answer = VRAskBox(CZQStringFromQString(text), parent, QMessageBox::Warning, first, second,
                                        nullptr, CZQString(kMOXProductName), 0, second ? 1 : 0);
            if (answer == 1 && (memberStatus == kCmdStatusCheckedOutByAnotherUser ||
                                memberStatus == kCmdStatusExclusivelyLocked))
                keepPrompting = false;
            continue;
        }
        if (memberStatus != kCmdStatusOK) continue;
        // Finds the record by its full path; the break leaves just the first match marked if a
        // path occurs twice.
        for (CMOXFileListObj* file : files) {
            if (!file || FullPath(*file) != member.filePath) continue;
            // These are the caller's own objects, so the new state outlasts this call.
            file->m_flags |= CMOXFileListObj::kFlagCheckedOutByMe | CMOXFileListObj::kFlagCheckedOut;
            file->m_checkedOutBy = comms->GetUserName();
            file->m_checkedOutVersion = member.checkedOutVersion;
            file->m_checkoutComputer = comms->GetClientDescription();
            received.push_back(file);
            break;
        }
    }
    // Emptied after a failed send too, so the next bundle starts fresh and no member is sent
    // twice.
    bundle.clear();
}
