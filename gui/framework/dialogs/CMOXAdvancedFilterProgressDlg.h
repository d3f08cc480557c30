// The progress window of a filtered file-list search that the server runs in
// parts. The progress callback hands it the server's interim texts and the
// files found so far; the caller takes the gathered files after each
// request. The first update sets the arrow cursor, which stays until the
// dialog is cancelled or destroyed. Cancelling does not interrupt the request
// in flight: the callback stops updating the text and the caller sends no
// further request. GUI thread only.
#pragma once

#include "comms/MOXServerProgress.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"

class CMOXFileList;

// Joins files onto held (taking ownership of files): with none held the
// list becomes the held one, otherwise its non-null entries move to the end
// in order and the emptied list is deleted.
void MOXJoinFileLists(CMOXFileList*& held, CMOXFileList* files);

class CMOXAdvancedFilterProgressDlg : public CMOXProgressDlg, public CMOXAdvancedFilterProgress {
public:
    CMOXAdvancedFilterProgressDlg(const CZQString& label, QWidget* parent);
    ~CMOXAdvancedFilterProgressDlg() override;

    void UpdateProgressText(int32_t count, const CZQString& text) override;
    // Takes ownership of files; their non-null entries join the held list.
    void AddToListOfAsyncResults(CMOXFileList* files) override;
    void slotUserCancel();

    // The gathered files, handed to the caller; none is held afterwards.
    CMOXFileList* TakeAsyncResults();

    bool WasCancelled() const override { return wasCanceled(); }
    void ProcessEvents() override { CVRProgressDlg::ProcessEvents(); }

private:
    bool m_cursorSet = false;
    CMOXFileList* m_results = nullptr;
};

// The one filtered-search progress dialog of the process, null when none.
extern CMOXAdvancedFilterProgressDlg* g_pprogressAdvancedFilter;
