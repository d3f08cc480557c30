// CMOXReportsDlg: the stored report definitions of the server, managed under
// the report rights (add and edit through the report editor, duplicate,
// delete, every selected report judged), and the place reports run from:
// a stored report, a quick report (built on the spot, never stored), an
// external report of a server report plug-in, and the labelled files report
// (CMOXReportsDlgRun.cpp). A report bound to the current selection can be
// published as a menu plug-in file (CMOXReportsDlgPlugin.cpp). Created
// unshown with m_reportToRun set, exec runs that one report at once.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXActions;
class CMOXBranchRepoRule;
class MOXMainWindowHost;
class CMOXPopupMenu;
class CMOXReport;
class CMOXReportList;
class CMOXTreeWidget;
class CReportLineList;
class CVRProgressDlg;
class CVRQSearchLineEdit;
class CZQFile;
class QLabel;
class QPushButton;
class QTextEdit;

namespace Ui {
class Reports {
public:
    CVRQSearchLineEdit* m_editFind = nullptr;
    QPushButton* m_buttonAdd = nullptr;
    CMOXTreeWidget* m_listReports = nullptr;
    QPushButton* m_buttonEdit = nullptr;
    QPushButton* m_buttonDelete = nullptr;
    QPushButton* m_buttonDuplicate = nullptr;
    QPushButton* m_buttonMakePlugin = nullptr;
    QPushButton* m_buttonRun = nullptr;
    QPushButton* m_buttonQuickReport = nullptr;
    QLabel* m_labelSummary = nullptr;
    QTextEdit* m_editSummary = nullptr;
    QPushButton* m_buttonLabeledFiles = nullptr;
    QLabel* m_labelErrorMessage = nullptr;
    QPushButton* m_buttonClose = nullptr;
    void setupUi(QDialog* dialog);
};
}  // namespace Ui

// The report editor: shows report (a copy it owns, or null for a new one)
// of the type, in quick mode for a quick report; on OK the edited report
// (the caller owns it), null when cancelled.
using MOXReportEditor = std::function<CMOXReport*(MOXMainWindowHost* main, QWidget* parent, const CZQString& branch,
                                                  const CZQString& repository, bool quick, CMOXReport* report,
                                                  int32_t type)>;

class CMOXReportsDlg : public CMOXDialog, public Ui::Reports {
    Q_OBJECT

public:
    // The report-right commands of the security record.
    static constexpr uint32_t kCmdAddEditPrivateReports = 73;
    static constexpr uint32_t kCmdManagePublicReports = 74;
    static constexpr uint32_t kCmdEditOthersPrivateReports = 75;
    static constexpr uint32_t kCmdViewSecurityGroup = 22;

    CMOXReportsDlg(MOXMainWindowHost* main, QWidget* parent, const CZQString& branch, const CZQString& repository);
    ~CMOXReportsDlg() override;

    // The editor that Add, Edit and quick reports open (the report editor,
    // registered at start); without one, Add of a built-in type and
    // Edit are disabled, and a quick report runs the last quick report of
    // its type (else a new one) as it stands.
    static MOXReportEditor& ReportEditor();

    // Without a report to run the modal run; with one, that report runs at
    // once without the dialog showing, and the result is 1.
    int exec() override;

    CMOXReport* GetCurrentSelectedReport();
    void SetCurrentSelectedReport(uint32_t recordId);
    void SetCurrentSelectedReport(const CZQString& name);
    // The size, then the list's columns and sort.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;
    // The duplicate's name: name cut to leave room for ".n", n the first of
    // 1..999 that no listed report has (ignoring case); 999 when all are.
    static CZQString DuplicateName(const CZQString& name, const std::function<bool(const CZQString&)>& taken);
    // The menu plug-in file's fifteen lines, each ending in a line feed.
    static QByteArray MakePluginFileText(const CZQString& reportName, uint32_t recordId, const CZQString& server,
                                         int64_t port, const char* author);
    CMOXReportList* GetReportList() const { return m_reportList; }
    CMOXActions* GetActions() const { return m_actions.get(); }

    CZQString m_reportToRun;
    // The output of the last successful run; the caller takes it.
    CZQFile* m_outputFile = nullptr;
    int32_t m_lastReportType = 0;
    int32_t m_lastReportFormat = 0;

public slots:
    void slotRefresh();
    void slotAdd();
    void slotEdit();
    void slotDelete();
    void slotDuplicate();
    void slotRun();
    void slotQuickReport();
    void slotMakePlugin();
    void slotLabeledFilesReport();
    void slotContextMenuView(const QPoint& point);
    void slotUpdateButtonEnables();
    void slotSearchTextEntered(const QString& text);

protected:
    bool HandleDeleteKeyPressed() override;

private:
    bool SaveReportOutput(CMOXReport* report, CReportLineList* lines, const CZQString& styleSheet,
                          CVRProgressDlg* progress);
    // The generate request and its output, shared by stored and quick runs.
    void GenerateAndSave(CMOXReport* report, bool quick);
    void RunExternalReport(CMOXReport* report);
    // The branch and repository sent with a run of report.
    void LocationFor(const CMOXReport* report, CZQString& branch, CZQString& repository) const;
    // The parent of sub-dialogs: this one when shown, else its parent.
    QWidget* Owner();
    bool HasRight(uint32_t command) const;

    MOXMainWindowHost* m_main;
    CZQString m_currentBranch;
    CZQString m_currentRepository;
    CMOXReportList* m_reportList = nullptr;
    // The window's command group: this window owns the table and its commands.
    std::unique_ptr<CMOXActions> m_actions;
    CMOXPopupMenu* m_contextMenu = nullptr;
};
