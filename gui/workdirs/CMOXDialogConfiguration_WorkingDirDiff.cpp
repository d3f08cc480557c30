#include "gui/workdirs/CMOXDialogConfiguration_WorkingDirDiff.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QStackedWidget>
#include <cstdlib>

#include "foundation/containers/CZQStringList.h"
#include "gui/framework/dialogs/CMOXDialogConfigurationManager.h"
#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/workdirs/CMOXWorkingDirDiffDlg.h"

namespace {

void AppendFlag(CZQString& text, bool on) {
    text += on ? "1" : "0";
    text += g_pszSaveFormatSeperatorPipe;
}

int NumberOf(const CZQStringList& segments, uint32_t n) {
    const CZQString* segment = segments.GetStringAt(n);
    return segment ? std::atoi(segment->GetSafeStringPtr()) : 0;
}

}  // namespace

CMOXDialogConfiguration_WorkingDirDiff::CMOXDialogConfiguration_WorkingDirDiff(CMOXDialog* dialog)
    : CMOXDialogConfiguration(dialog) {}

CMOXDialogConfiguration_WorkingDirDiff::~CMOXDialogConfiguration_WorkingDirDiff() = default;

void CMOXDialogConfiguration_WorkingDirDiff::Register() {
    for (const MOXDialogType type : {kMOXDialogType_WorkingDirDiff, kMOXDialogType_PushToRepositoryDlg})
        CMOXDialogConfigurationManager::RegisterDialogMaker(
            type, [](CMOXDialog* dialog) -> CMOXDialogConfiguration* {
                return new CMOXDialogConfiguration_WorkingDirDiff(dialog);
            });
}

CMOXWorkingDirDiffDlg* CMOXDialogConfiguration_WorkingDirDiff::Dialog() const {
    return qobject_cast<CMOXWorkingDirDiffDlg*>(GetDialog());
}

CZQString CMOXDialogConfiguration_WorkingDirDiff::BuildCurrentConfiguration() {
    CMOXWorkingDirDiffDlg* dialog = Dialog();
    CZQString text;
    if (!dialog) return text;
    text += "2";
    text += g_pszSaveFormatSeperatorPipe;
    AppendDialogSize(text);
    AppendCMOXTreeViewConfiguration(dialog->m_treeviewDifferencesTree, text);
    AppendCMOXTreeViewConfiguration(dialog->m_treeviewDifferencesFlat, text);
    text += dialog->m_stackViews ? dialog->m_stackViews->currentIndex() : 0;
    text += g_pszSaveFormatSeperatorPipe;
    AppendFlag(text, dialog->m_checkShowIdentical->isChecked());
    AppendFlag(text, dialog->m_checkShowChanged->isChecked());
    AppendFlag(text, dialog->m_checkShowChangedTimestamp->isChecked());
    AppendFlag(text, dialog->m_checkShowMissingLocal->isChecked());
    AppendFlag(text, dialog->m_checkShowMissingServer->isChecked());
    AppendFlag(text, dialog->m_checkShowExcluded->isChecked());
    const QWidget* section =
        dialog->m_frameChangelist ? dialog->m_frameChangelist->GetContentsBox() : nullptr;
    AppendFlag(text, section && !section->isHidden());
    AppendFlag(text, dialog->m_checkShowCloaked->isChecked());
    return text;
}

bool CMOXDialogConfiguration_WorkingDirDiff::RestoreConfigurationFromRegistryString(const CZQString& text) {
    int version = 0;
    CZQString rest;
    if (!SplitVersion(text, version, rest)) return false;
    if (!Dialog()) return true;
    if (version == 2) RestoreSavedSettings_Ver2(rest);
    if (version == 0) RestoreSavedSettings_Ver0(rest);
    return true;
}

void CMOXDialogConfiguration_WorkingDirDiff::RestoreDialogPart(const CZQString& rest, uint32_t count,
                                                               uint32_t section) {
    CMOXWorkingDirDiffDlg* dialog = Dialog();
    CZQStringList segments;
    SegmentRegistryString(rest, segments);
    if (!dialog || segments.GetCount() != count) return;
    if (dialog->m_frameChangelist) dialog->m_frameChangelist->SetExpanded(NumberOf(segments, section) == 1);
    RestoreDialogSize(*segments.GetStringAt(1));
}

void CMOXDialogConfiguration_WorkingDirDiff::RestoreSavedSettings_Ver2(const CZQString& rest) {
    RestoreDialogPart(rest, 12, 11);
}

void CMOXDialogConfiguration_WorkingDirDiff::RestoreSavedSettings_Ver0(const CZQString& rest) {
    RestoreDialogPart(rest, 10, 10);
}

bool CMOXDialogConfiguration_WorkingDirDiff::RestoreViewConfigurationFromRegistryString(
    const CZQString& text) {
    int version = 0;
    CZQString rest;
    if (!SplitVersion(text, version, rest)) return false;
    if (!Dialog()) return true;
    if (version == 2) RestoreSavedViewSettings_Ver2(rest);
    if (version == 1) RestoreSavedViewSettings_Ver1(rest);
    if (version == 0) RestoreSavedViewSettings_Ver0(rest);
    return true;
}

void CMOXDialogConfiguration_WorkingDirDiff::RestoreViewPart(const CZQString& rest, uint32_t count,
                                                             const BoxSegments& boxes) {
    CMOXWorkingDirDiffDlg* dialog = Dialog();
    CZQStringList segments;
    SegmentRegistryString(rest, segments);
    if (!dialog || segments.GetCount() != count) return;
    RestoreConfigurationToCMOXTreeView(*segments.GetStringAt(2), dialog->m_treeviewDifferencesTree);
    RestoreConfigurationToCMOXTreeView(*segments.GetStringAt(3), dialog->m_treeviewDifferencesFlat);
    if (dialog->m_stackViews && dialog->m_buttonToggleView) {
        const int page = NumberOf(segments, 4);
        dialog->m_stackViews->setCurrentIndex(page);
        dialog->m_buttonToggleView->setChecked(page == 1);
    }
    if (dialog->GetDialogType() != kMOXDialogType_WorkingDirDiff) return;
    const std::pair<QCheckBox*, uint32_t> rows[] = {
        {dialog->m_checkShowIdentical, boxes.identical},
        {dialog->m_checkShowChanged, boxes.changed},
        {dialog->m_checkShowChangedTimestamp, boxes.timestamps},
        {dialog->m_checkShowMissingLocal, boxes.missingLocal},
        {dialog->m_checkShowMissingServer, boxes.missingServer},
        {dialog->m_checkShowExcluded, boxes.excluded},
        {dialog->m_checkShowCloaked, boxes.cloaked},
    };
    for (const auto& row : rows)
        if (row.first && row.second) row.first->setChecked(NumberOf(segments, row.second) == 1);
}

void CMOXDialogConfiguration_WorkingDirDiff::RestoreSavedViewSettings_Ver2(const CZQString& rest) {
    RestoreViewPart(rest, 12, {5, 6, 7, 8, 9, 10, 12});
}

void CMOXDialogConfiguration_WorkingDirDiff::RestoreSavedViewSettings_Ver1(const CZQString& rest) {
    RestoreViewPart(rest, 11, {5, 6, 0, 7, 8, 9, 11});
}

void CMOXDialogConfiguration_WorkingDirDiff::RestoreSavedViewSettings_Ver0(const CZQString& rest) {
    RestoreViewPart(rest, 10, {5, 6, 0, 7, 8, 9, 0});
}
