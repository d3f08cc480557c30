#include "gui/admin/shadow/CAddEditShadowFolderDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <cstring>
#include <memory>

#include "comms/CMOXComms.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "gui/browse/CMOXBranchRepoBrowser.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CShadowFolderStub.h"
#include "records/MOX_Constants.h"

namespace {
QLabel* Label(QDialog* dialog, const char* name, const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text), dialog);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

template <typename W>
W* Named(W* widget, const char* name, const char* accessible, const char* description) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setAccessibleName(QString::fromLatin1(accessible));
    widget->setAccessibleDescription(QString::fromLatin1(description));
    return widget;
}

bool SameBytes(CZQReqBuffer& a, CZQReqBuffer& b) {
    return a.GetLength() == b.GetLength() && std::memcmp(a.GetData(), b.GetData(), a.GetLength()) == 0;
}
}  // namespace

void Ui::AddEditShadowFolder::setupUi(QDialog* dialog) {
    dialog->setObjectName(QStringLiteral("AddEditShadowFolder"));
    dialog->resize(532, 214);
    dialog->setSizeGripEnabled(true);
    dialog->setWindowTitle(QStringLiteral("Add/Edit Shadow Folder"));
    dialog->setAccessibleName(QStringLiteral("Edit shadow folder dialog"));
    dialog->setAccessibleDescription(QStringLiteral("Use this dialog to add edit shadow folder"));
    gridLayout = new QGridLayout(dialog);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_labelBranch = Label(dialog, "m_labelBranch", "Branch:");
    m_editBranch = Named(new QLineEdit(dialog), "m_editBranch", "Branch text", "display the branch");
    m_buttonSet = Named(new QPushButton(QStringLiteral("S&et..."), dialog), "m_buttonSet", "set push button", "set");
    m_buttonSet->setMaximumHeight(34);
    m_labelRepository = Label(dialog, "m_labelRepository", "Repository:");
    m_editRepository =
        Named(new QLineEdit(dialog), "m_editRepository", "Repository text", "display  the repository");
    m_labelShadowFolder = Label(dialog, "m_labelShadowFolder", "&Shadow Path:");
    m_editShadowFolder =
        Named(new QLineEdit(dialog), "m_editShadowFolder", "Shadow Path editable text", "Enter the shadow path");
    m_labelEOLFormat = Label(dialog, "m_labelEOLFormat", "End-Of-Line &Format:");
    m_comboEOLFormat = Named(new QComboBox(dialog), "m_comboEOLFormat", "End of line format combo box",
                             "select the end of line format");
    m_labelTimestamp = Label(dialog, "m_labelTimestamp", "&Timestamp:");
    m_comboTimestamp =
        Named(new QComboBox(dialog), "m_comboTimestamp", "Timestamp combo box", "select the timestamp");
    m_checkRecursive =
        Named(new QCheckBox(QStringLiteral("&Recursive"), dialog), "m_checkRecursive", "recursive check box", "recursive");
    m_buttonOK = MOXRowButton(dialog, QStringLiteral("OK"), "m_buttonOK", QStringLiteral("ok push button"),
                              QStringLiteral("save changes to shadow folder"));
    m_buttonOK->setDefault(true);
    m_buttonCancel = MOXRowButton(dialog, QStringLiteral("Cancel"), "m_buttonCancel", QStringLiteral("cancel push button"),
                                  QStringLiteral("cancel changes to shadow folder"));
    m_labelBranch->setBuddy(m_editBranch);
    m_labelRepository->setBuddy(m_editRepository);
    m_labelShadowFolder->setBuddy(m_editShadowFolder);
    m_labelEOLFormat->setBuddy(m_comboEOLFormat);
    m_labelTimestamp->setBuddy(m_comboTimestamp);
    gridLayout->addWidget(m_labelBranch, 0, 0);
    gridLayout->addWidget(m_editBranch, 0, 1);
    gridLayout->addWidget(m_buttonSet, 0, 2, 2, 1);
    gridLayout->addWidget(m_labelRepository, 1, 0);
    gridLayout->addWidget(m_editRepository, 1, 1);
    gridLayout->addWidget(m_labelShadowFolder, 2, 0);
    gridLayout->addWidget(m_editShadowFolder, 2, 1, 1, 2);
    gridLayout->addWidget(m_labelEOLFormat, 3, 0);
    gridLayout->addWidget(m_comboEOLFormat, 3, 1);
    gridLayout->addWidget(m_labelTimestamp, 4, 0);
    gridLayout->addWidget(m_comboTimestamp, 4, 1);
    QHBoxLayout* row = MOXButtonRow({m_buttonOK, m_buttonCancel}, MOXRowSpace::kSpacer, {m_checkRecursive});
    row->setObjectName(QStringLiteral("hboxLayout"));
    gridLayout->addLayout(row, 5, 0, 1, 3);
    QWidget::setTabOrder(m_editRepository, m_buttonSet);
    QWidget::setTabOrder(m_buttonSet, m_editShadowFolder);
    QWidget::setTabOrder(m_editShadowFolder, m_comboEOLFormat);
    QWidget::setTabOrder(m_comboEOLFormat, m_comboTimestamp);
    QWidget::setTabOrder(m_comboTimestamp, m_checkRecursive);
}

CAddEditShadowFolderDlg::CAddEditShadowFolderDlg(QWidget* parent, CMOXClientDoc* doc, eMode mode,
                                                 const CShadowFolderStubList* existing, CShadowFolderStub* record)
    : CMOXDialog(doc, kMOXDialogType_AddEditShadowFolderDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_mode(mode),
      m_record(record),
      m_existing(existing),
      m_pathValidator(new CVRLineEditValidator(this, CVRLineEditValidator::TypeAnyText, 2048)) {
    setModal(true);
    setupUi(this);
    setWindowTitle(m_mode == kEdit ? QStringLiteral("Edit Shadow Folder") : QStringLiteral("Add Shadow Folder"));
    const QColor window = palette().color(QPalette::Window);
    SetQtWidgetReadOnly(m_editBranch, window, false);
    SetQtWidgetReadOnly(m_editRepository, window, false);
    m_editShadowFolder->setValidator(m_pathValidator);
    for (int format = 0; format <= 5; ++format)
        m_comboEOLFormat->addItem(ToQString(GetEOLFormatString(static_cast<eEOLFormat>(format))));
    for (int date = 0; date <= 2; ++date)
        m_comboTimestamp->addItem(ToQString(GetFileDateString(static_cast<FileDate>(date))));
    SetQtMacSizeFix(m_buttonSet);
    MOXSettleOkCancel(this, m_buttonOK, m_buttonCancel);
    m_buttonSet->setMaximumHeight(34);
    if (m_mode == kEdit && m_record) {
        m_backup = std::make_unique<CZQReqBuffer>();
        m_record->WriteToReqBuffer(*m_backup);
    }
}

CAddEditShadowFolderDlg::~CAddEditShadowFolderDlg() = default;

int CAddEditShadowFolderDlg::exec() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms() || !m_existing || !m_record) return 0;
    if (m_mode == kEdit) {
        m_labelShadowFolder->setText(QStringLiteral("Shadow Path"));
        SetQtWidgetReadOnly(m_editShadowFolder, palette().color(QPalette::Window), false);
        m_buttonSet->setEnabled(false);
    } else {
        m_buttonOK->setEnabled(false);
        connect(m_buttonSet, &QPushButton::clicked, this, &CAddEditShadowFolderDlg::slotSetBranchRepo,
                Qt::UniqueConnection);
        connect(m_editShadowFolder, &QLineEdit::textChanged, this, &CAddEditShadowFolderDlg::slotUpdateButtonEnables,
                Qt::UniqueConnection);
    }
    PopulateControlsWithData();
    return CMOXDialog::exec();
}

void CAddEditShadowFolderDlg::PopulateControlsWithData() {
    if (!m_record) return;
    SetShownField(m_editBranch, m_record->m_branch);
    SetShownField(m_editRepository, m_record->m_repository);
    SetShownTextField(m_editShadowFolder, m_record->m_shadowPath);
    m_comboTimestamp->setCurrentIndex(static_cast<int>(m_record->m_fileDate));
    m_comboEOLFormat->setCurrentIndex(static_cast<int>(m_record->m_eolFormat));
    m_checkRecursive->setChecked(m_record->m_recursive);
}

void CAddEditShadowFolderDlg::GetDataFromControls() {
    if (!m_record) return;
    if (m_mode == kAdd) {
        m_record->m_branch = ShownFieldValue(m_editBranch);
        m_record->m_repository = ShownFieldValue(m_editRepository);
        m_record->m_shadowPath = ShownFieldValue(m_editShadowFolder);
        if (ToShownQText(m_record->m_shadowPath, false) != m_editShadowFolder->text())
            SetShownTextField(m_editShadowFolder, m_record->m_shadowPath);
    }
    if (m_comboTimestamp->currentIndex() >= 0) m_record->m_fileDate = static_cast<FileDate>(m_comboTimestamp->currentIndex());
    if (m_comboEOLFormat->currentIndex() >= 0)
        m_record->m_eolFormat = static_cast<eEOLFormat>(m_comboEOLFormat->currentIndex());
    m_record->m_recursive = m_checkRecursive->isChecked();
}

void CAddEditShadowFolderDlg::slotSetBranchRepo() {
    CMOXBranchRepoBrowser picker(this, GetClientDoc(), false, false, false, CZQString(), false);
    if (picker.exec() != QDialog::Accepted) return;
    const CZQString repository = picker.GetLastSelectedRepoProjectPath();
    const CZQString branch = picker.GetLastSelectedBranchName();
    if (repository.IsEmpty() || branch.IsEmpty()) return;
    SetShownField(m_editBranch, branch);
    SetShownField(m_editRepository, repository);
    slotUpdateButtonEnables();
}

void CAddEditShadowFolderDlg::slotUpdateButtonEnables() {
    m_buttonOK->setEnabled(!m_editBranch->text().isEmpty() && !m_editRepository->text().isEmpty() &&
                           !m_editShadowFolder->text().isEmpty());
}

void CAddEditShadowFolderDlg::RestoreFromBackup() {
    if (!m_backup || !m_record) return;
    m_backup->ResetCursor();
    CShadowFolderStub before;
    if (before.ReadFromReqBuffer(*m_backup)) *m_record = before;
}

void CAddEditShadowFolderDlg::accept() {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (!comms || !m_record) {
        CMOXDialog::reject();
        return;
    }
    GetDataFromControls();
    if (m_mode == kEdit) {
        CShadowFolderStub before;
        if (m_backup) {
            m_backup->ResetCursor();
            before.ReadFromReqBuffer(*m_backup);
        }
        const bool timestamp = before.m_fileDate != m_record->m_fileDate;
        const bool format = before.m_eolFormat != m_record->m_eolFormat;
        const bool recursive = before.m_recursive != m_record->m_recursive;
        if (!timestamp && !format && !recursive) {
            CMOXDialog::accept();
            return;
        }
        const CMOXResult result = comms->ResultOf(comms->UpdateShadowFolder(m_record, timestamp, format, recursive));
        if (result.Ok()) {
            CMOXDialog::accept();
            return;
        }
        MOXShowFailure(this, CZQString("Error updating shadow folder: "), result);
        RestoreFromBackup();
        CMOXDialog::reject();
        return;
    }
    if (m_existing && m_existing->GetShadowFolderByServerPath(m_record->m_shadowPath)) {
        VRMessageBox(CZQString("The shadow folder path specified is already in use by another shadow folder.\nPlease "
                               "specify a different shadow folder path."),
                     this, QMessageBox::Critical, nullptr, CZQString("Add Shadow Folder"));
        return;
    }
    const CMOXResult result = comms->ResultOf(
        comms->AddShadowFolder(m_record->m_shadowPath.GetSafeStringPtr(), m_record->m_repository.GetSafeStringPtr(),
                               m_record->m_branch.GetSafeStringPtr(), m_record->m_fileDate, m_record->m_eolFormat,
                               m_record->m_recursive));
    if (result.Ok()) {
        CMOXDialog::accept();
        return;
    }
    MOXShowFailure(this, CZQString("Error adding shadow folder: "), result);
}

void CAddEditShadowFolderDlg::reject() {
    GetDataFromControls();
    if (m_mode == kEdit && m_backup && m_record) {
        CZQReqBuffer now;
        m_record->WriteToReqBuffer(now);
        if (!SameBytes(now, *m_backup)) {
            const int answer = VRMessageBoxYesNoCancel(
                CZQString("Changes have been made.\nDo you want the changes to be saved?"), this, QMessageBox::Yes,
                CZQString("Add Shadow Folder"));
            if (answer == QMessageBox::Yes) {
                accept();
                return;
            }
            if (answer == QMessageBox::Cancel) return;
            RestoreFromBackup();
        }
    }
    CMOXDialog::reject();
}

int MOXAddEditShadowFolder(QWidget* parent, CMOXClientDoc* doc, CAddEditShadowFolderDlg::eMode mode,
                           const CShadowFolderStubList* existing, CShadowFolderStub* record) {
    CAddEditShadowFolderDlg dialog(parent, doc, mode, existing, record);
    return dialog.exec();
}
