// CMOXDifferenceReportDlg: the options of a differences report. In file
// mode (a branch, the file's versions in that branch, the selected and all
// version/branch pairs of its history) it also offers which pairs to
// compare: the selected versions one to the next, each selected version to
// its previous one, or every version of the branch to the next; the history
// pane writes the report. In branch mode (no version context) it offers the
// options alone, which the caller sets and reads back. The choices are kept
// in the client settings file when the user presses OK.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "records/structDiffReportOptions.h"

class CVRLineEditNumericRangeValidator;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// One version of a file in one branch.
struct CMOXVersionBranch {
    CZQString version;
    CZQString branch;
};
using CMOXVersionBranchList = std::vector<CMOXVersionBranch>;

class Ui_DifferenceReport {
public:
    void setupUi(QDialog* dialog);

    QGroupBox* m_pgroupVersions = nullptr;
    QRadioButton* m_pradioToSelectedVersion = nullptr;
    QLabel* m_plabelToSelectedVersion = nullptr;
    QRadioButton* m_pradioToPreviousVersion = nullptr;
    QLabel* m_plabelToPreviousVersion = nullptr;
    QRadioButton* m_pradioAllVersions = nullptr;
    QLabel* m_plabelAllVersions = nullptr;
    QGroupBox* m_pgroupOptions = nullptr;
    QCheckBox* m_pcheckIgnoreCase = nullptr;
    QCheckBox* m_pcheckIgnoreAllSpace = nullptr;
    QCheckBox* m_pcheckIgnoreSpaceChange = nullptr;
    QCheckBox* m_pcheckIgnoreBlankLine = nullptr;
    QCheckBox* m_pcheckReportHeader = nullptr;
    QCheckBox* m_pcheckMaximumDifferences = nullptr;
    QLineEdit* m_plineMaximumDifferences = nullptr;
    QLabel* m_plabelSpacer = nullptr;
    QGroupBox* m_pgroupOutputFormat = nullptr;
    QLabel* textLabel1 = nullptr;
    QLineEdit* m_plineContextLines = nullptr;
    QRadioButton* m_pradioUnified = nullptr;
    QRadioButton* m_pradioContext = nullptr;
    QPushButton* m_ppushOK = nullptr;
    QPushButton* m_ppushCancel = nullptr;
};

class CMOXDifferenceReportDlg : public CMOXDialog, public Ui_DifferenceReport {
    Q_OBJECT

public:
    // All four context items, or none (branch mode).
    CMOXDifferenceReportDlg(CMOXClientDoc* doc, QWidget* parent, const CZQString* branch = nullptr,
                            const CZQStringList* versions = nullptr, const CMOXVersionBranchList* selected = nullptr,
                            const CMOXVersionBranchList* all = nullptr);
    ~CMOXDifferenceReportDlg() override;

    bool IsFileMode() const { return m_fileMode; }
    void GetReportOptions(structDiffReportOptions& options) const;
    void SetReportOptions(const structDiffReportOptions& options);
    unsigned long GetMaxDiffNum() const;
    unsigned GetContextLines() const;
    void SetMaxDiffNum(unsigned long count);
    void SetContextLines(unsigned lines);

public slots:
    void accept() override;
    void slotToggleLimitedNum(bool on);

private:
    void InitializeCtrls(const CZQString* branch, const CZQStringList* versions, const CMOXVersionBranchList* selected,
                         const CMOXVersionBranchList* all);
    void ReadSettings();

    bool m_fileMode = false;
    CVRLineEditNumericRangeValidator* m_contextValidator = nullptr;
    CVRLineEditNumericRangeValidator* m_maximumValidator = nullptr;
};
