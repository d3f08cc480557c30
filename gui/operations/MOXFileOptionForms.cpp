/*
 * Gives the get and check-out forms translated option combos and a saved layout string. Filling
 * and presetting send the same texts through the same translation, so a row can be found again by
 * its shown text. The configuration class writes and reads the layout in one fixed segment order
 * and asks its subclass for the two sections.
 */
#include "gui/operations/MOXFileOptionForms.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQGrowString.h"
#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"

// The position is the option's value for PresetOptionCombo, so value 1 selects "Replace";
// reordering would change what a stored value selects.
const char* const kMOXWritableFileTexts[3] = {"Prompt", "Replace", "Skip"};
const char* const kMOXFileDateTexts[3] = {"Current", "Modified", "Check In"};

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("FileOptions", text); }

bool Expanded(const CMOXProgressiveDisclosureControl* section) {
    // isHidden reports only an explicit hide, so an open section counts as expanded even while its
    // dialog is not on screen.
    return section && section->GetContentsBox() && !section->GetContentsBox()->isHidden();
}

}  // namespace

void FillOptionCombo(QComboBox* combo, const char* const* texts, int count) {
    combo->clear();
    for (int i = 0; i < count; ++i) combo->addItem(Tr(texts[i]));
}

void PresetOptionCombo(QComboBox* combo, const char* const* texts, int count, int32_t value) {
    if (value < 0 || value >= count) return;
    const int row = combo->findText(Tr(texts[value]), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (row >= 0) combo->setCurrentIndex(row);
}

CZQString CMOXDialogConfiguration_SizeAndSections::BuildCurrentConfiguration() {
    CMOXProgressiveDisclosureControl *first = nullptr, *second = nullptr;
    CZQGrowString text;
    if (!Sections(first, second)) return text;
    text += "0";
    text += g_pszSaveFormatSeperatorPipe;
    AppendDialogSize(text);
    text += Expanded(first) ? "1|" : "0|";
    text += Expanded(second) ? "1|" : "0|";
    return text;
}

bool CMOXDialogConfiguration_SizeAndSections::RestoreConfigurationFromRegistryString(const CZQString& text) {
    int version = 0;
    CZQString rest;
    if (!SplitVersion(text, version, rest)) return false;
    CMOXProgressiveDisclosureControl *first = nullptr, *second = nullptr;
    // Still true for another version: the text was readable, but none of it is applied.
    if (version != 0 || !Sections(first, second)) return true;
    CZQStringList segments;
    SegmentRegistryString(rest, segments);
    if (segments.GetCount() != 3) return true;
    // Segments count from 1: "0|640,480|1|0|" leaves "640,480", "1" and "0" after the version, so
    // the first section opens and the second closes.
    if (first) first->SetExpanded(segments.GetStringAt(2)->Compare("1") == 0);
    if (second) second->SetExpanded(segments.GetStringAt(3)->Compare("1") == 0);
    RestoreDialogSize(*segments.GetStringAt(1));
    return true;
}
