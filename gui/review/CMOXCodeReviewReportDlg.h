// CMOXCodeReviewReportDlg: "Code Review Report", which writes a report on
// the code reviews chosen in the code review list: HTML with a server style
// sheet or plain text, the summary or the detail style and the detail
// style's comment options. Run writes the report into a new temporary file
// and closes the dialog; the caller takes the file over (TakeOutputFile) and
// shows it. A report that could not be written is told and leaves no file;
// a report cancelled in its progress dialog leaves none either.
#pragma once

#include <map>
#include <memory>

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "reports/CMOXCodeReviewReportFormatter.h"

class CMOXCodeReview;
class CMOXCodeReviewList;
class CMOXCodeReviewFileList;
class CVRProgressDlg;
class CZQFile;
class QComboBox;
class QGroupBox;
class QLabel;
class QCheckBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QDialogButtonBox;

class CMOXCodeReviewReportDlg : public CMOXDialog {
    Q_OBJECT

public:
    // The lists stay the caller's; fileIDs and fileReviewIDs may be null.
    // With selected files the dialog starts in the detail style.
    CMOXCodeReviewReportDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline,
                            const CMOXCodeReviewList* reviews, const CAdvDynamicArray* fileIDs,
                            const CAdvDynamicArray* fileReviewIDs);
    ~CMOXCodeReviewReportDlg() override;

    // The written report (the caller owns it then); null when nothing was
    // written (cancelled or failed).
    CZQFile* TakeOutputFile();
    const CMOXCodeReviewReportOptions& GetOptions() const { return m_options; }

    // F1's help topic.
    CZQString GetF1HelpAlias() override { return CZQString("CodeReviewReport"); }

    // Makes this dialog the code review list's Report On.
    static void RegisterAsCodeReviewReporter();
    // The size alone, followed by one more "|": "0|W,H||".
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;
    // The wait before a progress dialog shows, and between its updates.
    static int s_firstProgressMs;
    static int s_nextProgressMs;

    QLabel* m_labelSummary = nullptr;
    QComboBox* m_comboFormat = nullptr;
    QComboBox* m_comboStylesheet = nullptr;
    QGroupBox* m_groupOptions = nullptr;
    QRadioButton* m_radioSummary = nullptr;
    QRadioButton* m_radioDetail = nullptr;
    QCheckBox* m_checkboxIncludeUnaddressed = nullptr;
    QCheckBox* m_checkboxIncludeAddressed = nullptr;
    QCheckBox* m_checkboxIncludeFileContents = nullptr;
    QSpinBox* m_spinboxContextLines = nullptr;
    QComboBox* m_comboSortBy = nullptr;
    QPushButton* m_buttonRun = nullptr;
    QPushButton* m_buttonCancel = nullptr;
    QDialogButtonBox* m_buttonBox = nullptr;
    CVRProgressDlg* m_progress = nullptr;

public slots:
    void accept() override;
    void slotUpdateEnabling();

private:
    class Source;
    friend class Source;

    void BuildForm();
    void InitializeCtrls();

    CZQString m_mainline;
    const CMOXCodeReviewList* m_reviews;
    const CAdvDynamicArray* m_fileIDs;
    const CAdvDynamicArray* m_fileReviewIDs;
    CMOXCodeReviewReportOptions m_options;
    CZQFile* m_outputFile = nullptr;
};
