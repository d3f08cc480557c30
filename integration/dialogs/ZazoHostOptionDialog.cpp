/*
 * Adjusts an already built option dialog to its host and moves texts between the form and the
 * caller's values. The functions keep no state: each works on the dialog, controls and lists
 * handed to it. A caller changes the form first (buttons, wording, the extra check box, branch and
 * files) and calls Run last, because Run returns only when the dialog has been closed.
 * ChoiceOfText and SelectChoice are a pair and need the same three-entry text table.
 */
#include "integration/dialogs/ZazoHostOptionDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <vector>

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQGrowString.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "integration/core/ZazoHostKinds.h"
#include "integration/paths/CZazoLocationData.h"

namespace ZazoHostOptionDialog {

const char* const kShiftOnlyText = "Only show dialog if Shift key pressed";

void RemoveCancel(QDialog* dialog, QPushButton* cancel) {
    // A form without a Cancel button is accepted and left alone.
    if (!cancel) return;
    cancel->hide();
    QObject::disconnect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

void RemoveCloseButton(QDialog* dialog) {
    // Changing the window flags hides a visible window in Qt, so the earlier state is kept and the
    // dialog shown again.
    const bool shown = dialog->isVisible();
    // CustomizeWindowHint turns off the default title bar hints; without it, clearing the close
    // button bit may have no effect.
    dialog->setWindowFlags((dialog->windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowCloseButtonHint);
    if (shown) dialog->show();
}

void RewordChangelistBox(QCheckBox* box) {
    QString text = box->text();
    text.replace(QStringLiteral("the following"), QStringLiteral("a"));
    if (text.endsWith(QLatin1Char(':'))) text.chop(1);
    box->setText(text);
}

namespace {

struct GridCell {
    QLayoutItem* item;
    int row, column, rowSpan, columnSpan;
};

// Moves every cell below row down by one, leaving row + 1 free.
void OpenRowBelow(QGridLayout* grid, int row) {
    // Walking from the last index down keeps the unvisited indexes valid, since takeAt closes the
    // gap it leaves. A cell that starts at or above row stays, even if it spans further down.
    std::vector<GridCell> cells;
    for (int i = grid->count() - 1; i >= 0; --i) {
        GridCell cell{nullptr, 0, 0, 1, 1};
        grid->getItemPosition(i, &cell.row, &cell.column, &cell.rowSpan, &cell.columnSpan);
        if (cell.row <= row) continue;
        cell.item = grid->takeAt(i);
        cells.push_back(cell);
    }
    // The cells were collected backwards, so the reverse walk adds them in their old order.
    for (auto it = cells.rbegin(); it != cells.rend(); ++it)
        grid->addItem(it->item, it->row + 1, it->column, it->rowSpan, it->columnSpan);
}

}  // namespace

QCheckBox* AddShiftOnlyBox(QDialog* dialog, QWidget* anchor, const bool* showOnlyOnShift) {
    auto* box = new QCheckBox(QCoreApplication::translate("ZazoHost", kShiftOnlyText), dialog);
    box->setObjectName(QStringLiteral("m_checkShowOnlyOnShift"));
    box->setChecked(showOnlyOnShift && *showOnlyOnShift);
    // Only a grid that is the layout of the anchor's parent widget counts; otherwise the box goes
    // to the end of the dialog's layout.
    auto* grid = anchor ? qobject_cast<QGridLayout*>(anchor->parentWidget()->layout()) : nullptr;
    const int index = grid ? grid->indexOf(anchor) : -1;
    if (index < 0) {
        if (dialog->layout()) dialog->layout()->addWidget(box);
        return box;
    }
    int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    // An anchor at row 3 spanning 2 rows ends at row 4: old row 5 moves to 6 and the box takes row
    // 5.
    const int below = row + rowSpan - 1;
    OpenRowBelow(grid, below);
    grid->addWidget(box, below + 1, column, 1, columnSpan);
    return box;
}

void ShowBranch(QLabel* label, QLineEdit* edit, const CZQString& branch) {
    edit->setText(ToShownQString(branch));
    if (!branch.IsEmpty()) return;
    label->hide();
    edit->hide();
}

void ShowFiles(QDialog* dialog, QLineEdit* edit, const CZQString& filesText, const CZQStringList* files) {
    if (!filesText.IsEmpty()) {
        edit->setText(ToShownQText(filesText, false));
        edit->setCursorPosition(0);
        return;
    }
    auto* own = qobject_cast<CMOXDialog*>(dialog);
    if (own && files) own->PopulateStringListToEditor(*files, edit);
}

CZQString FilesTextOf(const CZazoLocationDataList& locations) {
    CZQGrowString text;
    locations.GetServerPathsForDisplay(text);
    return CZQString(text);
}

int32_t ChoiceOfText(const QComboBox* combo, const char* const* texts) {
    const QString text = combo->currentText();
    // Only entries 1 and 2 are compared, as 0 is the answer for everything else.
    for (int32_t value = 1; value <= 2; ++value)
        if (text == QString::fromUtf8(texts[value])) return value;
    return 0;
}

void SelectChoice(QComboBox* combo, const char* const* texts, int32_t value) {
    const int row = combo->findText(QString::fromUtf8(texts[value == 1 || value == 2 ? value : 0]));
    // A text missing from the combo box leaves the current selection as it was.
    if (row >= 0) combo->setCurrentIndex(row);
}

int Run(QDialog* dialog) {
    CenterQtDialog(dialog, 0, 0);
    return dialog->exec();
}

}  // namespace ZazoHostOptionDialog
