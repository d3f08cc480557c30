// The commits of the Java adapter: the commit of a host's change set (adds
// and check-ins in one step), the check-in dialog of a host's own commit
// window, and the check-in options a document management host keeps.
#include <QString>
#include <QWidget>

#include <memory>

#include "foundation/records/CAdvDynamicArray.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "integration/core/CConnectionContext.h"
#include "integration/core/ZazoHostKinds.h"
#include "integration/dialogs/CZazoCheckInDlg.h"
#include "integration/jni/CCommandAndControl_jni.h"
#include "integration/jni/CCommandAndControl_jniFrame.h"
#include "integration/options/CZazoAddOptions.h"
#include "integration/options/CZazoCheckinOptions.h"
#include "records/CMOXDialogDefaults.h"
#include "records/CMOXEventOptions.h"
#include "records/MOX_Constants.h"

namespace {

CZQString Text(const char* utf8) { return CZQString::fromUTF8(utf8 ? utf8 : ""); }

const CMOXDialogDefaults& StoredDefaults(CConnectionContext* context) {
    return context->GetDocument().GetUserOptions().GetDialogDefaults();
}

CZQString FolderOf(const CZQString& path) {
    const QString text = QString::fromUtf8(path.GetSafeStringPtr(), static_cast<int>(path.GetLength()));
    const int slash = text.lastIndexOf(QLatin1Char('/'));
    return CZQString::fromUTF8((slash <= 0 ? text.left(slash + 1) : text.left(slash)).toUtf8().constData());
}

}  // namespace

uint8_t CCommandAndControl_jni::jniZazoShowAdvancedCheckin(JNIEnv*, CZazoCheckinOptions& options,
                                                           const CZQStringList& files) {
    Frame frame(*this);
    if (!frame.HasContext()) return 71;
    QWidget* parent = frame.MakeParent();
    CZQString mainline, branch;
    DetermineMainlineBranch(m_context, files, mainline, branch);
    if (const CZQString* first = files.GetStringAt(1)) {
        CZQString firstBranch, repository;
        if (DetermineBranchRepository(m_context, FolderOf(*first), firstBranch, repository, nullptr, false))
            branch = firstBranch;
    }
    // The dialog reads the server's files itself once connected.
    const uint8_t connected = m_context->Connect(parent, true, false);
    if (connected == 0) {
        int result = 0;
        CZazoCheckInDlg::PromptForOptions(parent, *m_context, kConnectedAppJavaAdvancedCheckin, mainline, branch,
                                          files, result, &options, false, nullptr);
        m_context->Disconnect(false);
    }
    return frame.Report(connected);
}

uint8_t CCommandAndControl_jni::jniZazoCommitChanges(JNIEnv*, CZazoCheckinOptions& options,
                                                     const CZQStringList& filesToAdd,
                                                     const CZQStringList& filesToCheckIn, const char* comment,
                                                     CAdvDynamicArray*, CAdvDynamicArray* statuses) {
    Frame frame(*this);
    if (!frame.HasContext()) return 71;
    m_context->ClearFileStatusesToUpdate();
    CZQString title = m_ideName;
    const QString ide = QString::fromUtf8(m_ideName.GetSafeStringPtr(), static_cast<int>(m_ideName.GetLength()));
    if (ide.contains(QLatin1String("IntelliJ IDEA 7")) || ide.contains(QLatin1String("IntelliJ IDEA 6")))
        title = CZQString("Commit Changes");
    QWidget* parent = frame.MakeParent(title);

    const bool adding = filesToAdd.GetCount() > 0;
    const bool checkingIn = filesToCheckIn.GetCount() > 0;
    if (!adding && !checkingIn) return 0;
    CZQString mainline, branch;
    DetermineMainlineBranch(m_context, adding ? filesToAdd : filesToCheckIn, mainline, branch);
    const CMOXCheckInEventOptions* checkin = options.IsValid() ? options.GetCheckInOptions() : nullptr;

    uint8_t status = 0;
    const uint8_t connected = m_context->Connect(parent, true, false);
    if (connected != 0) {
        // Nothing can be added without the server: the host learns which
        // files stayed local, and the commit reports this failure even when
        // the check-in below goes through later.
        status = connected;
        for (uint32_t i = 1; i <= filesToAdd.GetCount(); ++i)
            if (const CZQString* path = filesToAdd.GetStringAt(i)) {
                CZQString line;
                line.SafeFormat("Not added (no connection to the server): %s", path->GetSafeStringPtr());
                m_context->WriteToTextOut(line, kZazoTextError);
            }
    } else if (adding) {
        CZazoAddOptions add(StoredDefaults(m_context));
        if (CMOXAddEventOptions* record = add.GetAddOptions()) {
            record->m_doNotGetAfterAdd = checkin ? checkin->m_doNotGet : false;
            record->m_checkOutAfterAdd = checkin && checkin->m_keepCheckedOut;
            record->m_exclusiveCheckOut = checkin && checkin->m_keepCheckedOut;
            record->m_makeWritable = checkin && checkin->m_makeWritable;
            record->m_updateLabelWithVersion = checkin && checkin->m_updateLabelWithVersion;
            if (checkin) record->m_label = checkin->m_label;
            record->SetComment(Text(comment));
        }
        add.SetChangelistID(options.GetChangelistID());
        status = AddFiles(m_context, parent, add, mainline, filesToAdd, nullptr, nullptr);
    }

    if (checkingIn && (connected == 0 || status == 0)) {
        if (CMOXCheckInEventOptions* record = options.GetCheckInOptions()) record->SetComment(Text(comment));
        const uint8_t checkedIn =
            CheckinFiles(m_context, parent, options, mainline, filesToCheckIn, statuses, nullptr, nullptr);
        if (status == 0) status = checkedIn;
    } else if (checkingIn) {
        for (uint32_t i = 1; i <= filesToCheckIn.GetCount(); ++i)
            if (const CZQString* path = filesToCheckIn.GetStringAt(i)) {
                CZQString line;
                line.SafeFormat("Not checked in (no connection to the server): %s", path->GetSafeStringPtr());
                m_context->WriteToTextOut(line, kZazoTextError);
            }
    }
    m_context->Disconnect(false);
    return status;
}

bool CCommandAndControl_jni::jniCmisGetCheckInOptions(const CZQString& branch, const CZQStringList& paths,
                                                      uint32_t& changelistID, CZQString& trackerName,
                                                      CZQString& defects, CZQString& testCases, CZQString& others,
                                                      CZQString& comment) {
    if (!m_context) return true;
    const CZQString* first = paths.GetStringAt(1);
    if (!first) return false;
    const QString root = QString::fromUtf8(first->GetSafeStringPtr()).section(QLatin1Char('/'), 0, 0,
                                                                               QString::SectionSkipEmpty);
    const CZQString mainline = CZQString::fromUTF8(root.toUtf8().constData());
    CZazoCheckinOptions options(StoredDefaults(m_context));
    // A parent of no size that keeps the dialog above the host's windows.
    std::unique_ptr<QWidget> parent(new QWidget(nullptr, Qt::WindowFlags(0x40000)));
    parent->setFixedSize(0, 0);
    int result = 0;
    CZazoCheckInDlg::PromptForOptions(parent.get(), *m_context, kConnectedAppJavaCmisCheckin, mainline, branch,
                                      paths, result, &options, false, nullptr);
    if (result != 1) return false;
    changelistID = options.GetChangelistID();
    const CMOXCheckInEventOptions* checkin = options.IsValid() ? options.GetCheckInOptions() : nullptr;
    comment = checkin ? checkin->GetComment() : CZQString();
    QString defectList, testCaseList, otherList;
    CMOXAttachActionList actions;
    actions.AddAttachActionListToList(options.GetAttachActionList());
    for (uint32_t i = 1; i <= actions.GetCount(); ++i) {
        const CMOXAttachAction* action = actions.GetAttachAction(i);
        if (!action) continue;
        if (i == 1) trackerName = action->m_trackerDatabase.GetZQDatabaseName();
        QString& list = action->m_itemKind == CMOXAttachAction::kItemKindDefect     ? defectList
                        : action->m_itemKind == CMOXAttachAction::kItemKindTestCase ? testCaseList
                                                                                     : otherList;
        list += QString::number(action->m_itemNumber) + QLatin1Char(';');
    }
    for (QString* list : {&defectList, &testCaseList, &otherList})
        if (list->endsWith(QLatin1Char(';'))) list->chop(1);
    defects = CZQString::fromUTF8(defectList.toUtf8().constData());
    testCases = CZQString::fromUTF8(testCaseList.toUtf8().constData());
    others = CZQString::fromUTF8(otherList.toUtf8().constData());
    return true;
}
