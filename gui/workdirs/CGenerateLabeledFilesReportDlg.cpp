#include "gui/framework/document/MOXTellFailure.h"
#include "gui/workdirs/CGenerateLabeledFilesReportDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <memory>

#include "comms/CMOXComms.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/browse/CMOXBranchRepoBrowser.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CLabelReportItem.h"
#include "records/CMOXBranch.h"
#include "records/CMOXEnhancedLabel.h"
#include "reports/CMOXLabeledFilesReportFormatter.h"

namespace {
template <typename W>
W* Named(W* widget, const char* name, const char* accessible, const char* description) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setAccessibleName(QString::fromLatin1(accessible));
    widget->setAccessibleDescription(QString::fromLatin1(description));
    return widget;
}

QLabel* Label(QDialog* dialog, const char* name, const char* text, QWidget* buddy) {
    auto* label = new QLabel(QString::fromLatin1(text), dialog);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(buddy);
    return label;
}

// The text up to the first "/" (all of it without one).
CZQString MainlineOfPath(const QString& path) {
    const int slash = path.indexOf(QLatin1Char('/'));
    return CZQStringFromQString(slash < 0 ? path : path.left(slash));
}
}  // namespace

void Ui::GenerateLabeledFilesReport::setupUi(QDialog* dialog) {
    dialog->setObjectName(QStringLiteral("GenerateLabeledFilesReport"));
    dialog->setWindowTitle(QStringLiteral("Generate Labeled Files Report"));
    dialog->setAccessibleName(QStringLiteral("Generate labeled files report dialog"));
    dialog->setAccessibleDescription(QStringLiteral("Use this dialog to generate labeled files report"));
    dialog->resize(425, 198);
    dialog->setSizeGripEnabled(true);
    dialog->setModal(true);
    gridLayout = new QGridLayout(dialog);
    meditBranch = Named(new QLineEdit(QStringLiteral("Mainline"), dialog), "meditBranch", "Branch text", "display branch");
    mlblBranch = Label(dialog, "mlblBranch", "Branch:", meditBranch);
    mbtnSet = Named(new QPushButton(QStringLiteral("&Set..."), dialog), "mbtnSet", "set push button", "set");
    mbtnSet->setShortcut(QKeySequence(QStringLiteral("Alt+S")));
    mbtnSet->setMaximumHeight(34);
    meditRepository = Named(new QLineEdit(QStringLiteral("Mainline/RepoA"), dialog), "meditRepository",
                            "Repository  text", "display repository");
    mlblRepository = Label(dialog, "mlblRepository", "Repository:", meditRepository);
    mcboLabel = Named(new QComboBox(dialog), "mcboLabel", "Label combo box", "Select label");
    mlblLabel = Label(dialog, "mlblLabel", "&Label:", mcboLabel);
    mcheckRecursive = Named(new QCheckBox(QStringLiteral("&Recursive"), dialog), "mcheckRecursive",
                            "recursive check box", "recursive");
    mcheckHideReposWithoutFiles =
        Named(new QCheckBox(QStringLiteral("&Hide repositories that do not contain files"), dialog),
              "mcheckHideReposWithoutFiles", "hide repositories that do not contain files check box",
              "Hide repositories that do not contain files");
    m_buttonOk = MOXRowButton(dialog, QStringLiteral("OK"), "m_buttonOk", QStringLiteral("Ok push button"),
                              QStringLiteral("Generate Labeled Files report"));
    m_buttonOk->setDefault(true);
    m_buttonCancel = MOXRowButton(dialog, QStringLiteral("Cancel"), "m_buttonCancel", QStringLiteral("Cancel push button"),
                                  QStringLiteral("cancel changes to generate labeled files report"));
    meditBranch->setReadOnly(true);
    meditRepository->setReadOnly(true);
    gridLayout->addWidget(mlblBranch, 0, 0);
    gridLayout->addWidget(meditBranch, 0, 1);
    gridLayout->addWidget(mbtnSet, 0, 2, 2, 1);
    gridLayout->addWidget(mlblRepository, 1, 0);
    gridLayout->addWidget(meditRepository, 1, 1);
    gridLayout->addWidget(mlblLabel, 2, 0);
    gridLayout->addWidget(mcboLabel, 2, 1, 1, 2);
    gridLayout->addWidget(mcheckRecursive, 3, 0, 1, 3);
    gridLayout->addWidget(mcheckHideReposWithoutFiles, 4, 0, 1, 3);
    gridLayout->addLayout(MOXButtonRow({m_buttonOk, m_buttonCancel}), 5, 0, 1, 3);
    QWidget::setTabOrder(meditBranch, meditRepository);
    QWidget::setTabOrder(meditRepository, mbtnSet);
    QWidget::setTabOrder(mbtnSet, mcboLabel);
    QWidget::setTabOrder(mcboLabel, mcheckRecursive);
    QWidget::setTabOrder(mcheckRecursive, mcheckHideReposWithoutFiles);
}

CGenerateLabeledFilesReportDlg::CGenerateLabeledFilesReportDlg(QWidget* parent, CMOXClientDoc* doc,
                                                               const CZQString& branch, const CZQString& repository)
    : CMOXDialog(doc, kMOXDialogType_GenerateLabeledFilesReportDlg, parent) {
    setupUi(this);
    if (g_ppixmapReports) setWindowIcon(QIcon(*g_ppixmapReports));
    SwapQtOkCancelButtonsOnMac(m_buttonOk, m_buttonCancel);
    SetShownField(meditBranch, branch);
    SetShownField(meditRepository, repository);
    mcheckRecursive->setChecked(true);
    mcheckHideReposWithoutFiles->setChecked(true);
    slotRecursiveChecked(mcheckRecursive->isChecked());
    UpdateLabels(parent);
    connect(mbtnSet, &QPushButton::clicked, this, &CGenerateLabeledFilesReportDlg::SetButtonClicked);
    connect(mcheckRecursive, &QCheckBox::toggled, this, &CGenerateLabeledFilesReportDlg::slotRecursiveChecked);
    connect(m_buttonOk, &QPushButton::clicked, this, &CGenerateLabeledFilesReportDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &CGenerateLabeledFilesReportDlg::reject);
    m_verticalResizeMode = kResizeSizeHint;
}

CGenerateLabeledFilesReportDlg::~CGenerateLabeledFilesReportDlg() {
    if (m_outputFile) {
        if (m_outputFile->Exists()) m_outputFile->Remove();
        delete m_outputFile;
    }
}

void CGenerateLabeledFilesReportDlg::slotRecursiveChecked(bool checked) {
    mcheckHideReposWithoutFiles->setEnabled(checked);
}

void CGenerateLabeledFilesReportDlg::UpdateLabels(QWidget* parent) {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    QWidget* messages = parent ? parent : this;
    if (!comms) {
        m_buttonOk->setEnabled(false);
        return;
    }
    const CZQString mainline = MainlineOfPath(ToQString(ShownFieldValue(meditRepository)));
    const CZQString branch = ShownFieldValue(meditBranch);
    CMOXEnhancedLabelList* raw = nullptr;
    bool pending = false;
    CMOXResult listed;
    {
        CVRChangeCursor wait(Qt::WaitCursor);
        listed = comms->ResultOf(comms->GetEnhancedLabelList(raw, pending, mainline, branch, CZQString()));
    }
    std::unique_ptr<CMOXEnhancedLabelList> labels(raw);
    if (!listed.Ok()) {
        MOXShowFailure(messages, CZQString("Error: Could not retrieve label list: "), listed);
        m_buttonOk->setEnabled(false);
        return;
    }
    mcboLabel->clear();
    if (!labels) {
        m_buttonOk->setEnabled(false);
        return;
    }
    if (labels->GetCount() == 0) {
        VRMessageBox(CZQString("There are no labels associated with this branch and repository.\nYou will not be able "
                               "to generate a report."),
                     messages, QMessageBox::Information);
        m_buttonOk->setEnabled(false);
        return;
    }
    for (uint32_t i = 1; i <= labels->GetCount(); ++i)
        if (const CMOXEnhancedLabel* label = labels->FetchMOXLabelAt(i)) AddShownName(*mcboLabel, label->m_name);
    m_buttonOk->setEnabled(true);
}

void CGenerateLabeledFilesReportDlg::SetButtonClicked() {
    CMOXClientDoc* doc = GetClientDoc();
    const CZQString branch = ShownFieldValue(meditBranch);
    const CZQString repository = ShownFieldValue(meditRepository);
    CZQString mainline;
    GetRootFromRepoPath(repository, mainline);
    CZQString branchPath;
    if (branch.Compare(mainline, true) != 0) {
        CMOXBranchList* raw = nullptr;
        if (doc && doc->Comms() && doc->Comms()->GetBranchList(mainline, raw, nullptr) == 0 && raw) {
            std::unique_ptr<CMOXBranchList> list(raw);
            for (uint32_t i = 1; i <= list->GetCount(); ++i) {
                const CMOXBranch* found = list->FetchMOXBranchAt(i);
                if (found && found->m_name.Compare(branch, true) == 0) {
                    branchPath = found->GetMainlineName();
                    break;
                }
            }
        } else {
            delete raw;
        }
    } else {
        branchPath = branch;
    }
    CMOXBranchRepoBrowser picker(this, doc, false, false, false, CZQString(), false);
    picker.SetCurrentBranch(branch, branchPath);
    picker.SetCurrentRepository(repository);
    if (picker.exec() != QDialog::Accepted) return;
    const CZQString pickedRepository = picker.GetLastSelectedRepoProjectPath();
    const CZQString pickedBranch = picker.GetLastSelectedBranchName();
    if (pickedRepository.IsEmpty() || pickedBranch.IsEmpty()) return;
    SetShownField(meditRepository, pickedRepository);
    SetShownField(meditBranch, pickedBranch);
    UpdateLabels(this);
}

void CGenerateLabeledFilesReportDlg::accept() {
    if (meditRepository->text().isEmpty() || meditBranch->text().isEmpty()) {
        VRMessageBox(CZQString("You must select a branch and repositroy in order to generate a report."), this,
                     QMessageBox::Warning);
        return;
    }
    if (mcboLabel->currentText().isEmpty()) {
        VRMessageBox(CZQString("You must select a label in order to generate a report."), this, QMessageBox::Warning);
        return;
    }
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (!comms) return;
    CVRProgressDlg progress(this, CZQStringFromQString(windowTitle()), CZQString("Working..."), true, nullptr,
                            g_ppixmapReports, true);
    std::unique_ptr<CVRChangeCursor> wait(new CVRChangeCursor(Qt::WaitCursor));
    const CVRDateTime reportDate(kDateTimeNowGMT);
    CLabelReportRepoItem* raw = nullptr;
    const CZQString branch = ShownFieldValue(meditBranch);
    const CZQString label = CurrentRawName(*mcboLabel);
    const CMOXResult result = comms->GetLabeledFilesReport(ShownFieldValue(meditRepository), branch,
                                                           label, mcheckRecursive->isChecked(), raw, &progress);
    std::unique_ptr<CLabelReportRepoItem> report(raw);
    const bool cancelled = progress.wasCanceled();
    if (progress.isVisible()) {
        progress.setLabelText(QStringLiteral("Formatting report data..."));
        progress.setValue(static_cast<int>(progress.maximum() * 0.76));
        QApplication::processEvents();
    }
    bool written = false;
    if (!result.Ok()) {
        wait.reset();
        if (!result.text.IsEmpty())
            MOXTellFailureText(GetClientDoc(), this, result.text, result, QMessageBox::Critical);
        else
            MOXShowStatusFailure(this, CZQString("Error: Could not generate labeled files report: "), result);
    } else if (report) {
        // A file left from an earlier OK the caller did not take goes first.
        if (m_outputFile) {
            if (m_outputFile->Exists()) m_outputFile->Remove();
            delete m_outputFile;
            m_outputFile = nullptr;
        }
        CMOXLabeledFilesReportFormatter formatter(report.get(), reportDate, branch, label,
                                                  mcheckRecursive->isChecked(), mcheckHideReposWithoutFiles->isChecked(),
                                                  m_outputFile, kEOLTypeLF, CZQString());
        written = formatter.FormatReport();
        if (!written) {
            wait.reset();
            VRMessageBox(formatter.GetErrorText(), this, QMessageBox::Critical);
        }
    } else {
        wait.reset();
        VRMessageBox(CZQString("Error: Server failed to return report."), this, QMessageBox::Critical);
    }
    report.reset();
    if (cancelled || !progress.isVisible())
        progress.reset();
    else
        progress.setValue(progress.maximum());
    wait.reset();
    if (written) CMOXDialog::accept();
}

CZQFile* MOXGenerateLabeledFilesReport(QWidget* parent, CMOXClientDoc* doc, const CZQString& branch,
                                       const CZQString& repository) {
    CGenerateLabeledFilesReportDlg dialog(parent, doc, branch, repository);
    if (dialog.exec() != QDialog::Accepted) return nullptr;
    CZQFile* file = dialog.OutputFile();
    dialog.OutputFile() = nullptr;
    return file;
}
