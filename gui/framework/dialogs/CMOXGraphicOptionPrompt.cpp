/*
 * Builds a modal prompt from a form, fills its list with the caller's options and reports which
 * row is selected. setupUi creates the widgets, then the constructor adds icons, the list font and
 * the button wiring. The caller adds options, may move the selection or reword the box, runs the
 * dialog and reads the answer. The list widget holds the choice: the getters for text and data
 * both ask GetSelectedOptionIndex for the row, and nothing is cached.
 */
#include "gui/framework/dialogs/CMOXGraphicOptionPrompt.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"

namespace {

// Shared by retranslateUi and ShowAlwaysPerformAction, so both start the caption from the same
// words.
const char* const kAlwaysPerform = "Always perform this action";

QString Tr(const char* text) { return QCoreApplication::translate("GraphicOptionPrompt", text); }

}  // namespace

// The widgets get the dialog as parent, so it deletes them. Run once per dialog, since a widget
// accepts only one top-level layout.
void Ui_GraphicOptionPrompt::setupUi(QDialog* dialog) {
    if (dialog->objectName().isEmpty()) dialog->setObjectName(QStringLiteral("GraphicOptionPrompt"));
    dialog->resize(458, 236);
    dialog->setMinimumSize(0, 0);
    gridLayout = new QGridLayout(dialog);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_labelIcon = new QLabel(dialog);
    m_labelIcon->setObjectName(QStringLiteral("m_labelIcon"));
    m_labelIcon->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_labelIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    gridLayout->addWidget(m_labelIcon, 0, 0);
    m_labelMessage = new QLabel(dialog);
    m_labelMessage->setObjectName(QStringLiteral("m_labelMessage"));
    m_labelMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_labelMessage->setWordWrap(true);
    gridLayout->addWidget(m_labelMessage, 0, 1);
    m_listwidgetGraphicOption = new QListWidget(dialog);
    m_listwidgetGraphicOption->setObjectName(QStringLiteral("m_listwidgetGraphicOption"));
    m_listwidgetGraphicOption->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_listwidgetGraphicOption->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listwidgetGraphicOption->setDropIndicatorShown(false);
    m_listwidgetGraphicOption->setDragDropMode(QAbstractItemView::NoDragDrop);
    m_listwidgetGraphicOption->setIconSize(QSize(28, 28));
    m_listwidgetGraphicOption->setMovement(QListView::Static);
    m_listwidgetGraphicOption->setSpacing(0);
    m_listwidgetGraphicOption->setViewMode(QListView::ListMode);
    m_listwidgetGraphicOption->setUniformItemSizes(false);
    gridLayout->addWidget(m_listwidgetGraphicOption, 1, 0, 1, 2);
    m_checkAlwaysPerform = new QCheckBox(dialog);
    m_checkAlwaysPerform->setObjectName(QStringLiteral("m_checkAlwaysPerform"));
    m_checkAlwaysPerform->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    gridLayout->addWidget(m_checkAlwaysPerform, 2, 0, 1, 2);
    // Built without a parent; addLayout below hands it to the grid.
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_buttonOK = new QPushButton(dialog);
    m_buttonOK->setObjectName(QStringLiteral("m_buttonOK"));
    // Push buttons in a dialog are auto-default and would take over Return on gaining the focus;
    // turning that off here keeps Cancel the default.
    m_buttonOK->setAutoDefault(false);
    horizontalLayout->addWidget(m_buttonOK);
    m_buttonCancel = new QPushButton(dialog);
    m_buttonCancel->setObjectName(QStringLiteral("m_buttonCancel"));
    m_buttonCancel->setDefault(true);
    horizontalLayout->addWidget(m_buttonCancel);
    gridLayout->addLayout(horizontalLayout, 3, 0, 1, 2);
    // Last, because it writes to widgets created above.
    retranslateUi(dialog);
}

void Ui_GraphicOptionPrompt::retranslateUi(QDialog* dialog) {
    dialog->setWindowTitle(Tr("Tavrin MOX"));
    m_labelMessage->setText(Tr("Which operation do you want to perform?"));
    m_checkAlwaysPerform->setText(Tr(kAlwaysPerform));
    m_buttonOK->setText(Tr("OK"));
    m_buttonCancel->setText(Tr("Cancel"));
}

CMOXGraphicOptionPrompt::CMOXGraphicOptionPrompt(QWidget* parent, CMOXClientDoc* doc)
    : CMOXDialog(doc, kMOXDialogType_GraphicOptionPromptDlg, parent,
                 Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setModal(true);
    ui.setupUi(this);
    // Replaces the title that retranslateUi set during setupUi; a later retranslateUi would bring
    // the form's title back.
    setWindowTitle(QString::fromUtf8(kMOXProductName));
    if (g_ppixmapMain) setWindowIcon(*g_ppixmapMain);
    ui.m_labelIcon->setFixedSize(24, 24);
    ui.m_labelIcon->setScaledContents(true);
    // The label keeps its 24 by 24 pixels even without a pixmap, and a larger one is scaled down
    // to fit.
    if (g_ppixmapMBExclamation32) ui.m_labelIcon->setPixmap(*g_ppixmapMBExclamation32);
    QFont font = ui.m_listwidgetGraphicOption->font();
    font.setPixelSize(15);
    ui.m_listwidgetGraphicOption->setFont(font);
    ui.m_listwidgetGraphicOption->setIconSize(QSize(28, 28));
    SwapQtOkCancelButtonsOnMac(ui.m_buttonOK, ui.m_buttonCancel);
    SetQtMacSizeFix(ui.m_buttonOK);
    SetQtMacSizeFix(ui.m_buttonCancel);
    connect(ui.m_buttonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui.m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Removes just this bit and keeps the other flags. Changing flags hides a visible window, so
    // it is done before the dialog is shown.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    if (g_ppixmapMain) setWindowIcon(*g_ppixmapMain);
    m_requestedWidth = 450;
    m_requestedHeight = 180;
    m_horizontalResizeMode = kResizeRequested;
    m_verticalResizeMode = kResizeRequested;
}

// Rows are numbered in the order of accepted calls: adding "A", an empty text and "B" puts "B" in
// row 1, not 2. The pixmap is copied into the icon, so it stays the caller's.
void CMOXGraphicOptionPrompt::AddOption(QPixmap* pixmap, const QString& text, const QVariant& data) {
    if (text.isEmpty()) return;
    auto* item = pixmap ? new QListWidgetItem(QIcon(*pixmap), text) : new QListWidgetItem(text);
    ui.m_listwidgetGraphicOption->addItem(item);
    // Must follow addItem: an item outside a list has row -1 and cannot be selected.
    if (ui.m_listwidgetGraphicOption->row(item) == 0) item->setSelected(true);
    if (!data.isNull()) item->setData(Qt::UserRole, data);
}

// The caption is rebuilt from the base words on each call, so suffixes do not pile up. The suffix
// is joined with no separator and must bring its own leading blank.
void CMOXGraphicOptionPrompt::ShowAlwaysPerformAction(bool show, bool enable, const CZQString& suffix) {
    ui.m_checkAlwaysPerform->setVisible(show);
    ui.m_checkAlwaysPerform->setEnabled(enable);
    ui.m_checkAlwaysPerform->setText(QString::fromUtf8(kAlwaysPerform) + ToQString(suffix));
}

void CMOXGraphicOptionPrompt::SetSelectedOption(int row) {
    QListWidget* list = ui.m_listwidgetGraphicOption;
    if (row < 0 || row >= list->count()) return;
    list->clearSelection();
    list->item(row)->setSelected(true);
}

// Looks at the selection, not the current row, and returns the lowest selected row.
int CMOXGraphicOptionPrompt::GetSelectedOptionIndex() const {
    const QListWidget* list = ui.m_listwidgetGraphicOption;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->isSelected()) return row;
    return -1;
}

// A selected row that was added with null data still overwrites the argument, with an invalid
// variant.
void CMOXGraphicOptionPrompt::GetSelectedOptionData(QVariant& data) const {
    const int row = GetSelectedOptionIndex();
    if (row >= 0) data = ui.m_listwidgetGraphicOption->item(row)->data(Qt::UserRole);
}

void CMOXGraphicOptionPrompt::GetSelectedOptionText(CZQString& text) const {
    const int row = GetSelectedOptionIndex();
    if (row >= 0) Assign(text, ui.m_listwidgetGraphicOption->item(row)->text());
}
