/*
 * Shows the state of a running search and collects its partial results. Progress texts set the
 * label and the bar, while result lists are joined into one until TakeAsyncResults empties the
 * slot. The flag m_cursorSet pairs one override cursor with one restore, whether the end comes by
 * cancelling or by destruction.
 */
#include "gui/framework/dialogs/CMOXAdvancedFilterProgressDlg.h"

#include <QApplication>
#include <QCursor>

#include <cstdio>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "records/CMOXFileListObj.h"

namespace {

const char* const kTitle = "Tavrin MOX";
const char* const kSearchedCount = "     Searched %d files...";
constexpr int kMinimumDurationMs = 3500;

}  // namespace

CMOXAdvancedFilterProgressDlg* g_pprogressAdvancedFilter = nullptr;

void MOXJoinFileLists(CMOXFileList*& held, CMOXFileList* files) {
    if (!held) {
        held = files;
        return;
    }
    if (!files) return;
    const uint32_t count = files->GetCount();
    held->EnsureSpaceForAdditionalItems(count);
    for (uint32_t i = 1; i <= count; ++i)
        if (CMOXFileListObj* row = files->FetchMOXFileListObjAt(i)) held->AddMOXFileListObjToList(row, false, false);
    // The moved rows belong to the held list now.
    files->RemoveItemsAt(count, 1);
    delete files;
}

CMOXAdvancedFilterProgressDlg::CMOXAdvancedFilterProgressDlg(const CZQString& label, QWidget* parent)
    : CMOXProgressDlg(parent, CZQString(kTitle), true, g_ppixmapAdvancedFilter) {
    setMinimumDuration(kMinimumDurationMs);
    setLabelText(ToQString(label));
    QObject::connect(this, &QProgressDialog::canceled, this, [this] { slotUserCancel(); });
}

CMOXAdvancedFilterProgressDlg::~CMOXAdvancedFilterProgressDlg() {
    if (m_cursorSet) QApplication::restoreOverrideCursor();
    // Cleared before cancel(), so that a cancel signal arriving from there cannot restore the
    // cursor a second time.
    m_cursorSet = false;
    // A held list is the caller's to take before this.
    cancel();
}

void CMOXAdvancedFilterProgressDlg::UpdateProgressText(int32_t count, const CZQString& text) {
    char counted[64];
    std::snprintf(counted, sizeof counted, kSearchedCount, int(count));
    QString label = QString::fromUtf8(counted);
    if (!text.IsEmpty()) {
        if (!isVisible()) show();
        int done = 0;
        int total = 0;
        // Two numbers with one word between them drive the bar: "120 of 480" sets the range to
        // 0..480, the value to 120 and the label to "Searched 120 of 480 files...". Other texts,
        // or a zero in either place, keep the counted label.
        if (std::sscanf(text.GetSafeStringPtr(), "%d %*s %d", &done, &total) == 2 && done != 0 && total != 0) {
            setRange(0, total);
            setValue(done);
            label = QStringLiteral("Searched ") + ToQString(text) + QStringLiteral(" files...");
        }
    }
    setLabelText(label);
    // Qt stacks override cursors, so later updates must not push another one against the single
    // restore.
    if (m_cursorSet) return;
    if (!isVisible() && !wasCanceled()) show();
    QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    m_cursorSet = true;
}

void CMOXAdvancedFilterProgressDlg::AddToListOfAsyncResults(CMOXFileList* files) {
    MOXJoinFileLists(m_results, files);
}

void CMOXAdvancedFilterProgressDlg::slotUserCancel() {
    // With no cursor set here, a restore could pop one that other code has set.
    if (!m_cursorSet) return;
    QApplication::restoreOverrideCursor();
    m_cursorSet = false;
}

CMOXFileList* CMOXAdvancedFilterProgressDlg::TakeAsyncResults() {
    CMOXFileList* results = m_results;
    m_results = nullptr;
    return results;
}
