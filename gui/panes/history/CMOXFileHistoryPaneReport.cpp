// The file history pane's Differences Report: the differences of the
// chosen version pairs, asked of the server one pair at a time under a
// progress dialog, written into one exclusive temporary file behind an
// optional header, and shown in the report preview. The file goes when
// the preview closes, when the report fails or finds no differences, and
// with the pane.
#include <QCheckBox>
#include "gui/framework/document/MOXHostedLibrary.h"
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <memory>

#include "comms/CMOXComms.h"
#include "comms/CMOXItemValues.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/files/CZQFile.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/panes/history/CMOXDifferenceReportDlg.h"
#include "gui/panes/history/CMOXFileHistoryPane.h"
#include "gui/panes/history/CMOXHistoryEventsModel.h"
#include "gui/panes/reports/CMOXPreview.h"
#include "records/CMOXEvent.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"

namespace {

// Events of this type are left out of the version list and of both row lists, so a removal never
// becomes one side of a comparison.
constexpr int kRemoveEvent = 10;
// ShowDifferencesReport hands this type to the preview as the UTF-8 one below. A pane without an
// item also falls back to the UTF-8 type.
constexpr uint16_t kTextFileType = 2;
constexpr uint16_t kUtf8TextFileType = 5;

// Writes all of text; false when the file took less.
bool WriteAll(CZQFile& file, const CZQString& text) {
    // An empty text counts as written and never reaches Write, so only a short write of real text
    // gives false.
    const uint32_t length = text.GetLength();
    return length == 0 || file.Write(text.GetSafeStringPtr(), length) == length;
}

}  // namespace

// Header and differences both go through here. A missing file and a short write give the same
// message, so a caller that gets false has only to stop and free the file, not to report again.
bool CMOXFileHistoryPane::WriteToDiffReport(const CZQString& text) {
    if (!m_diffReportFile || !WriteAll(*m_diffReportFile, text)) {
        VRMessageBox(CZQString("Failed to write the differences report file."), this, QMessageBox::Critical);
        return false;
    }
    return true;
}

// False ends the whole report. True with found untouched means the pair was compared and had no
// differences. The flag is only ever raised here, never lowered, so one flag can gather the result
// over a run of pairs.
bool CMOXFileHistoryPane::AddDiffInfoIntoReport(const CZQString& firstVersion, const CZQString& firstBranch,
                                                const CZQString& secondVersion, const CZQString& secondBranch,
                                                const CZQString& fullPath, const structDiffReportOptions& options,
                                                bool* found) {
    CMOXComms* comms = m_pClientDoc ? m_pClientDoc->Comms() : nullptr;
    if (!comms) return false;
    CZQString difference, error;
    // The server call takes branch before version, while this method takes version before branch.
    // Keep the two orders apart when changing either list.
    const uint8_t status = comms->GetFileVersionDiff(
        fullPath, firstBranch, firstVersion, secondBranch, secondVersion,
        static_cast<uint8_t>(m_pClientDoc->GetEOLFormatWithoutAppendOption()), options, difference, error);
    if (status != kCmdStatusOK) {
        // The reply's reason is part of the prefix.
        CZQString prefix("Error getting file diff: ");
        prefix += error;
        prefix += " ";
        MOXShowStatusFailure(this, prefix, CMOXResult::Of(status));
        return false;
    }
    // A pair the file cannot take ends the report: a report that silently
    // lacks a pair's differences would read as if they had none.
    CZQString text = difference;
    // The line break is written even for a pair without differences, so the length of the file
    // says nothing about whether any were found. That is why found looks at the server's text and
    // not at what was written.
    text += "\n";
    if (!WriteToDiffReport(text)) return false;
    if (found && !difference.IsEmpty()) *found = true;
    return true;
}

// Writing ends here: the file is closed, shown in a modal preview and then freed. Since exec
// returns only when the preview is closed, the file outlasts its reader. Without a report file the
// call does nothing.
void CMOXFileHistoryPane::ShowDifferencesReport() {
    if (!m_diffReportFile) return;
    const CMOXFileListObj* item = m_eventsModel->GetItem();
    uint16_t type = item ? static_cast<uint16_t>(item->m_fileType) : kUtf8TextFileType;
    if (type == kTextFileType) type = kUtf8TextFileType;
    m_diffReportFile->Close();
    // The preview is a desktop-only window: none in a hosted build, where
    // the file goes all the same.
    if (m_pClientDoc && !MOXIsHostedLibrary()) {
        CMOXPreviewDlg preview(parentWidget() ? parentWidget() : this, "Preview Differences Report", m_diffReportFile,
                               false, false, false, false, type, &m_pClientDoc->GetBrowsePathMgr());
        preview.exec();
    }
    FreeDiffReportFile();
}

// Hands the file to the caller and clears the member, so the pane no longer holds it. The result
// is null when there is no report. fileType is left as it was when the pane has no item, so the
// caller must set it first; it is the item's own type, without the change to UTF-8 made for the
// preview.
CZQFile* CMOXFileHistoryPane::StealDiffReportFile(short& fileType) {
    CZQFile* file = m_diffReportFile;
    m_diffReportFile = nullptr;
    if (const CMOXFileListObj* item = m_eventsModel->GetItem()) fileType = item->m_fileType;
    return file;
}

// Runs the report in stages: collect versions and rows, ask for the options, create the file,
// compare the pairs, then show the result or drop it. Nothing on disk is touched before the dialog
// has been accepted.
void CMOXFileHistoryPane::slotDifferencesReport() {
    const CMOXFileHistory* root = m_eventsModel->GetRootHistoryResponseData();
    if (!root || root->m_flag != 0 || !m_pClientDoc) return;
    const CZQString branch = root->m_branch;
    CZQStringList versions;
    const CMOXEventList* events = root->GetEventList();
    CZQString last;
    bool any = false;
    for (uint32_t i = 1; events && i <= events->GetCount(); ++i) {
        const CMOXEvent* event = events->FetchMOXEventAt(i);
        if (!event || static_cast<int>(event->GetEventType()) == kRemoveEvent) continue;
        // Only neighbours are compared, so 5, 5, 4 becomes 5, 4 while 5, 4, 5 keeps all three. The
        // any flag lets the first version through, when last still holds nothing.
        if (any && event->GetVersion().Compare(last, false) == 0) continue;
        versions.AddStringToList(event->GetVersion());
        last = event->GetVersion();
        any = true;
    }
    CMOXVersionBranchList all, selected;
    // Keeps each version and branch pair once, in the order of its first appearance. The same
    // version number on another branch is a separate entry.
    const auto add = [](CMOXVersionBranchList& list, const CZQString& version, const CZQString& branchName) {
        for (const CMOXVersionBranch& entry : list)
            if (entry.version.Compare(version, false) == 0 && entry.branch.Compare(branchName, false) == 0) return;
        list.push_back({version, branchName});
    };
    QItemSelectionModel* selection = m_treeviewDetails->selectionModel();
    // Walks the rows as the view shows them, so rows filtered out or under a collapsed parent are
    // in neither list. Both lists follow the view's current order, which decides the pairs
    // compared below.
    for (QModelIndex row = m_sortFilterModel->index(0, 0); row.isValid(); row = m_treeviewDetails->indexBelow(row)) {
        const auto* event = static_cast<const CMOXEvent*>(row.data(kHistoryRoleEvent).value<void*>());
        const auto* holder = static_cast<const CMOXFileHistory*>(row.data(kHistoryRoleResponse).value<void*>());
        if (!event || !holder || static_cast<int>(event->GetEventType()) == kRemoveEvent) continue;
        add(all, event->GetVersion(), holder->m_branch);
        if (selection && selection->isRowSelected(row.row(), row.parent()))
            add(selected, event->GetVersion(), holder->m_branch);
    }
    enum { kSelectedToSelected, kSelectedToPrevious, kAllVersions } mode = kSelectedToSelected;
    bool header = false;
    structDiffReportOptions options;
    {
        // The dialog is given pointers to these locals, and its buttons are read after exec while
        // it still exists. The block ends it before any progress window opens.
        CMOXDifferenceReportDlg dialog(m_pClientDoc, this, &branch, &versions, &selected, &all);
        if (dialog.exec() != QDialog::Accepted) return;
        if (dialog.m_pradioToPreviousVersion->isChecked()) mode = kSelectedToPrevious;
        if (dialog.m_pradioAllVersions->isChecked()) mode = kAllVersions;
        header = dialog.m_pcheckReportHeader->isChecked();
        options.ignoreCase = dialog.m_pcheckIgnoreCase->isChecked();
        options.ignoreWhitespace = dialog.m_pcheckIgnoreAllSpace->isChecked();
        options.ignoreWhitespaceAmount = dialog.m_pcheckIgnoreSpaceChange->isChecked();
        options.ignoreBlankLines = dialog.m_pcheckIgnoreBlankLine->isChecked();
        options.limitDifferences = false;
        options.maxDifferences = 100;
        options.contextLines = static_cast<int32_t>(dialog.GetContextLines());
        options.unifiedFormat = dialog.m_pradioUnified->isChecked();
    }
    bool found = false;
    const CZQString fullPath = m_strItemPath;
    // An earlier report must go before the member is overwritten below, or its file would no
    // longer be reachable from the pane.
    FreeDiffReportFile();
    // The report's own file: a new exclusive name, open from the start.
    auto* file = new CZQFile;
    if (!file->CreateOpenTempFile(CZQString())) {
        // The member does not hold the file yet, so it has to be deleted here.
        delete file;
        VRMessageBox(CZQString("Failed to create temporary file."), this, QMessageBox::Critical);
        return;
    }
    m_diffReportFile = file;
    if (header) {
        CZQString text;
        // Thirty spaces set the title in from the left. The three labels below are padded to 13
        // characters each, so their values start in the same column.
        for (int i = 0; i < 30; ++i) text += " ";
        text += "Tavrin MOX Differences Report\n\nReport Date: ";
        CZQString when;
        CVRDateTime::Now().GetLongDateTimeLocal(when, false, false);
        text += when;
        text += "\nBranch:      ";
        text += branch;
        text += "\nFile:        ";
        text += fullPath;
        text += "\n\n\n";
        if (!WriteToDiffReport(text)) {
            FreeDiffReportFile();
            return;
        }
    }
    // Set by a cancel as well as by an error, since both throw away the partial report.
    bool failed = false;
    {
        CVRProgressDlg progress(this, CZQString("Generating Report"), CZQString(), true, "Cancel", g_ppixmapDiffReport,
                                true);
        progress.show();
        const auto compare = [&](const CZQString& v1, const CZQString& b1, const CZQString& v2, const CZQString& b2) {
            return AddDiffInfoIntoReport(v1, b1, v2, b2, fullPath, options, &found);
        };
        // Each selected row is compared with the next one, so rows A, B, C give A with B and B
        // with C. Testing i + 1 against the size, and not i against size - 1, keeps an empty
        // unsigned count from wrapping.
        if (mode == kSelectedToSelected) {
            progress.setRange(0, static_cast<int>(selected.size()));
            for (size_t i = 0; i + 1 < selected.size() && !failed; ++i) {
                // Events are handled before the test, so a click on Cancel made during the last
                // server call is seen before the next one starts.
                progress.ProcessEvents();
                if (progress.wasCanceled()) {
                    failed = true;
                    break;
                }
                progress.setValue(static_cast<int>(i + 1));
                failed = !compare(selected[i].version, selected[i].branch, selected[i + 1].version,
                                  selected[i + 1].branch);
            }
        } else if (mode == kSelectedToPrevious) {
            progress.setRange(0, static_cast<int>(selected.size()));
            for (size_t i = 0; i < selected.size() && !failed; ++i) {
                progress.ProcessEvents();
                if (progress.wasCanceled()) {
                    failed = true;
                    break;
                }
                progress.setValue(static_cast<int>(i + 1));
                const CMOXVersionBranch& entry = selected[i];
                // Version 1 has nothing before it. Any other version is paired with the number one
                // lower, so 7 is compared with 6, the lower one first.
                if (entry.version == "1") continue;
                CZQString previous;
                previous.Format(16, "%d", entry.version.AtoI() - 1);
                bool listed = false;
                // The lower number is only used when a row with it exists on the same branch among
                // the rows walked above. An entry without one is passed over and does not fail the
                // report.
                for (const CMOXVersionBranch& row : all)
                    if (row.version.Compare(previous, false) == 0 && row.branch.Compare(entry.branch, false) == 0)
                        listed = true;
                if (listed) failed = !compare(previous, entry.branch, entry.version, entry.branch);
            }
        } else {
            progress.setRange(0, static_cast<int>(versions.GetCount()));
            // Each version is compared with the one before it in the list, starting from 1. A list
            // of 1, 2, 3 skips its first entry, then compares 1 with 2 and 2 with 3. Both sides
            // are on the root's branch.
            CZQString current("1");
            for (uint32_t i = 1; i <= versions.GetCount() && !failed; ++i) {
                progress.ProcessEvents();
                if (progress.wasCanceled()) {
                    failed = true;
                    break;
                }
                progress.setValue(static_cast<int>(i));
                const CZQString next = *versions.GetStringAt(i);
                if (next == "1") continue;
                failed = !compare(current, branch, next, branch);
                current = next;
            }
        }
    }
    // A failed write or server reply has already been shown to the user, and a cancel needs no
    // message, so the file is dropped quietly.
    if (failed) {
        FreeDiffReportFile();
        return;
    }
    if (found) {
        ShowDifferencesReport();
        return;
    }
    VRMessageBox(CZQString("There are no differences between the versions."), this, QMessageBox::Information);
    FreeDiffReportFile();
}
