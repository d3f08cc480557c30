// CMOXCheckoutFilesDlg: the check-out dialog, the check-out form joined with
// the get and check-out engine. It checks out the selected files or
// repositories, or one historical version of one file:
//
//   exec: refused without a valid repository, an empty selection, or (on a
//   known branch) no working directory for any entry
//     -> accept: comment checked (under 4,097 bytes), connect, the
//        check-out run (comms/CMOXCheckoutRun): the repository listed, or
//        the selected files, the missing folders asked about, the
//        changelist settled once the listing is in, the check-out in
//        bundles (or of the one historical file, its folder and changelist
//        first), a new changelist's issue-tracker actions sent, disconnect
//     -> a run stopped before its listing was in stays open
//     -> 76 accepts as cancelled, 46 and other failures reject with their
//        message, 0 accepts (the pending changelists shown when asked).
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"
#include "comms/CMOXResult.h"
#include "gui/operations/CMOXGetCheckoutCommonDlg.h"
#include "gui/operations/CVRCheckoutFilesDlg.h"

class CMOXCheckOutEventOptions;
class CMOXDesktopCheckout;
class CMOXFileListObj;
class CMOXProgressDlg;

extern const char* const kMOXCheckoutNoRepositoryText;
extern const char* const kMOXCheckoutNoWorkingDirectoryText;
extern const char* const kMOXCheckoutNothingSelectedText;
extern const char* const kMOXCheckoutCommentTooLongText;
extern const char* const kMOXCheckoutErrorPrefix;
extern const char* const kMOXCheckoutAttachFixFailedText;

class CMOXCheckoutFilesDlg : public CVRCheckoutFilesDlg {
    Q_OBJECT

public:
    // Comments of this many bytes or more are refused.
    static constexpr int kCommentLimit = 4097;

    CMOXCheckoutFilesDlg(CMOXClientDoc* doc, const CMOXFileListObj* repositoryItem, const CZQString& branch,
                         const CZQString& mainline, bool multiRepository, QWidget* parent);
    CMOXCheckoutFilesDlg(CMOXClientDoc* doc, const CZQString& branch, const CZQString& mainline,
                         const CZQString& repositoryFilePath, const CZQString& version,
                         const CZQString& localDirectory, QWidget* parent);
    ~CMOXCheckoutFilesDlg() override;

    // The selection's list (owned when owns).
    void SetFilesToRetrieve(CMOXFileList* list, bool owns) { m_common.SetFilesToRetrieve(list, owns); }
    CMOXFileList* GetFileList() const { return m_common.GetFileList(); }
    bool IsMultiRepository() const { return m_common.IsMultiRepository(); }
    bool IsRepositoryMode() const { return m_common.IsRepositoryMode(); }
    void SetHistoricalFileListObj(const CMOXFileListObj* item) { m_common.SetHistoricalFileListObj(item); }

    int exec() override;
    void accept() override;
    bool GetCheckoutCancelled() const { return m_checkoutCancelled; }
    void InitializeCtrls();
    uint8_t CheckoutFiles(CMOXProgressDlg& progress, const CMOXCheckOutEventOptions& options,
                          CZQString& errorText);
    // files: the run's listing (else the selection).
    bool ProcessChangeListSelection(CZQString mainline, const CMOXFileList* files = nullptr);

public slots:
    void slotCheckInChangelistToggled(uint32_t select = kMOXNoChangelist);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The root of the item's path, else the first entry's, else the history file's.
    CZQString ChangelistMainline() const;
    bool HasTextFileOrRepository() const;
    // The selection's check-out through the desktop check-out: a repository
    // listed by the run, selected files after the item's entry; the folder
    // questions and the changelist step once the listing is in, then the
    // files checked out join the chosen changelist.
    uint8_t CheckoutSelection(CMOXProgressDlg& progress, CMOXDesktopCheckout& checkout, bool recursive,
                              CZQString& errorText);
    void SendNewChangelistActions();
    // The question for the historical file's failed check-out (its status's
    // text; for 29 by whether the local file is writable): 76 on Cancel,
    // else 0.
    // Three buttons when the run counted more than one file (maximum: the
    // progress range before the transfer, which may follow its bytes).
    uint8_t ReportHistoricalFailure(const CMOXResult& result, CMOXProgressDlg& progress, int maximum);

    // The selection, and the questions and reports of the runs.
    CMOXGetCheckoutCommonDlg m_common;
    bool m_checkoutCancelled = false;
    // The last OK's run got past its listing (else nothing was checked out
    // and the dialog stays open); the changelist step was cancelled there.
    bool m_checkoutStarted = true;
    bool m_changelistRefused = false;
};
