/*
 * Creates option controls as children of the widget passed in, so Qt's parent ownership frees
 * them, and hands them back as return values or through reference parameters. Their English texts
 * go through FormText on the way to the screen. Combo rows are later found by that translated
 * text, so FillOptionCombo must run before PresetOptionCombo and under the same language.
 */
#include "gui/framework/dialogs/MOXFileOptionForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpacerItem>

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQGrowString.h"
#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"

// The position in the array is the stored value, so value 1 is "Replace"; reordering would change
// the meaning of saved options. The texts stay untranslated here and are translated at each use.
const char* const kMOXWritableFileTexts[3] = {"Prompt", "Replace", "Skip"};
const char* const kMOXFileDateTexts[3] = {"Current", "Modified", "Check In"};

bool MOXSectionExpanded(const CMOXProgressiveDisclosureControl* section) {
    // isHidden looks at the box's own hide state. isVisible would also be false whenever the
    // dialog itself is not on screen yet.
    return section && section->GetContentsBox() && !section->GetContentsBox()->isHidden();
}

QString FormText(const char* text) { return QCoreApplication::translate("FileOptions", text); }

QCheckBox* FormCheckBox(QWidget* parent, const char* text, const char* name, const char* description) {
    return WithAccessibleTexts(new QCheckBox(FormText(text), parent), name, description);
}

QLabel* FormLabel(QWidget* parent, const char* text, QWidget* buddy, Qt::Alignment alignment) {
    auto* label = new QLabel(FormText(text), parent);
    label->setAlignment(alignment | Qt::AlignVCenter);
    // The buddy is what makes the & shortcut in the label move focus to the control, so the
    // control has to be created before its label.
    label->setBuddy(buddy);
    return label;
}

void AddFileOptionRows(QWidget* parent, QGridLayout* grid, int row, Qt::Alignment labelAlignment,
                       QLabel*& writableLabel, QComboBox*& writable, QLabel*& timestampLabel,
                       QComboBox*& timestamp) {
    writable =
        WithAccessibleTexts(new QComboBox(parent), "Overwrite option combo box", "Select overwrite option");
    writable->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    timestamp =
        WithAccessibleTexts(new QComboBox(parent), "File timestamp combo box", "Select file timestamp");
    timestamp->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    writableLabel = FormLabel(parent, "Overwr&ite option:", writable, labelAlignment);
    timestampLabel = FormLabel(parent, "File ti&mestamp:", timestamp, labelAlignment);
    grid->addWidget(writableLabel, row, 0);
    grid->addWidget(writable, row, 1);
    // One spacer spans both rows in column 2 and takes up the spare width.
    grid->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), row, 2, 2, 1);
    grid->addWidget(timestampLabel, row + 1, 0);
    grid->addWidget(timestamp, row + 1, 1);
}

QGridLayout* SectionGrid(CMOXProgressiveDisclosureControl* section, const char* objectName) {
    auto* grid = new QGridLayout(section);
    grid->setObjectName(QString::fromUtf8(objectName));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    return grid;
}

CMOXProgressiveDisclosureControl* MOXShelfLocalFileSection(QWidget* parent, QLabel*& label,
                                                           QComboBox*& handle, QCheckBox*& makeWritable) {
    auto* frame =
        new CMOXProgressiveDisclosureControl(parent, "m_frameHandleLocal", FormText("Local file options"));
    frame->setFocusPolicy(Qt::TabFocus);
    QGridLayout* grid = SectionGrid(frame, "gridLayoutLocal");
    handle = WithAccessibleTexts(new QComboBox(frame), "Handle local files combo box",
                                 "Select How to handle local files");
    handle->setObjectName("m_comboHandleLocalFiles");
    label = FormLabel(frame, "&Handle local files:", handle, Qt::AlignLeft | Qt::AlignVCenter);
    label->setObjectName("m_labelHandleLocalFiles");
    makeWritable =
        FormCheckBox(frame, "Make files &writable", "make files writable check box", "make files writable");
    makeWritable->setObjectName("m_checkMakeWritable");
    grid->addWidget(label, 0, 0);
    grid->addWidget(handle, 0, 1);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    grid->addWidget(makeWritable, 1, 0, 1, 3);
    return frame;
}

void FillOptionCombo(QComboBox* combo, const char* const* texts, int count) {
    // Clearing first lets a combo be refilled without doubling its rows.
    combo->clear();
    for (int i = 0; i < count; ++i) combo->addItem(FormText(texts[i]));
}

void PresetOptionCombo(QComboBox* combo, const char* const* texts, int count, int32_t value) {
    // Guards the array access below; -1, for instance, leaves the current selection alone.
    if (value < 0 || value >= count) return;
    // Searches by text and not by row number, so a combo filled in another order still gets the
    // right row. A missing text gives -1 and changes nothing.
    const int row = combo->findText(FormText(texts[value]), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (row >= 0) combo->setCurrentIndex(row);
}
