// What the get and check-out forms share: the fixed texts of their option
// combo boxes (filled without item data, preset and read back by exact
// text), and their saved layout: "0|W,H|" then "1|" or "0|" for each of two
// disclosure sections; only version 0 with exactly three segments is
// applied, the sections before the size.
#pragma once

#include <cstdint>

#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

class CMOXProgressiveDisclosureControl;
class QComboBox;

extern const char* const kMOXWritableFileTexts[3];  // WritableFileOperation: "Prompt", "Replace", "Skip"
extern const char* const kMOXFileDateTexts[3];      // FileDate: "Current", "Modified", "Check In"

void FillOptionCombo(QComboBox* combo, const char* const* texts, int count);
// Selects the row of texts[value]; a value outside 0..count-1 changes nothing.
void PresetOptionCombo(QComboBox* combo, const char* const* texts, int count, int32_t value);

class CMOXDialogConfiguration_SizeAndSections : public CMOXDialogConfiguration {
public:
    using CMOXDialogConfiguration::CMOXDialogConfiguration;

    bool RestoreConfigurationFromRegistryString(const CZQString& text) override;
    CZQString BuildCurrentConfiguration() override;

protected:
    // False when the dialog is not of the class's kind.
    virtual bool Sections(CMOXProgressiveDisclosureControl*& first,
                          CMOXProgressiveDisclosureControl*& second) = 0;
};
