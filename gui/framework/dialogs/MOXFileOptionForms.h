// What the get and check-out forms share: the helpers that build their
// controls, the overwrite and time-stamp rows, the fixed texts of their option
// combo boxes (filled without item data, preset and read back by exact
// text), and their saved layout: "0|W,H|" then "1|" or "0|" for each of two
// disclosure sections; only version 0 with exactly three segments is
// applied, the sections before the size.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "records/CMOXWorkingDirList.h"

class CMOXProgressiveDisclosureControl;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;

extern const char* const kMOXWritableFileTexts[3];  // WritableFileOperation: "Prompt", "Replace", "Skip"
extern const char* const kMOXFileDateTexts[3];      // FileDate: "Current", "Modified", "Check In"

QString FormText(const char* text);
// True when the section shows its contents.
bool MOXSectionExpanded(const CMOXProgressiveDisclosureControl* section);

template <typename W>
W* WithAccessibleTexts(W* widget, const char* name, const char* description) {
    widget->setAccessibleName(FormText(name));
    widget->setAccessibleDescription(FormText(description));
    return widget;
}

QCheckBox* FormCheckBox(QWidget* parent, const char* text, const char* name, const char* description);
QLabel* FormLabel(QWidget* parent, const char* text, QWidget* buddy, Qt::Alignment alignment);
// "Overwr&ite option:" and "File ti&mestamp:" with their combo boxes in rows
// row and row + 1 of an advanced section, a spacer beside them.
void AddFileOptionRows(QWidget* parent, QGridLayout* grid, int row, Qt::Alignment labelAlignment,
                       QLabel*& writableLabel, QComboBox*& writable, QLabel*& timestampLabel,
                       QComboBox*& timestamp);

// The grid of a disclosure section's controls, which are made as children of
// the section: the section moves them into its contents box when it is
// first polished, and the box takes its place in the section's layout.
QGridLayout* SectionGrid(CMOXProgressiveDisclosureControl* section, const char* objectName);

// The shelving dialogs' "Local file options" section: "&Handle local files:"
// with its combo box and "Make files &writable" below.
CMOXProgressiveDisclosureControl* MOXShelfLocalFileSection(QWidget* parent, QLabel*& label,
                                                           QComboBox*& handle, QCheckBox*& makeWritable);

void FillOptionCombo(QComboBox* combo, const char* const* texts, int count);
// Selects the row of texts[value]; a value outside 0..count-1 changes nothing.
void PresetOptionCombo(QComboBox* combo, const char* const* texts, int count, int32_t value);
