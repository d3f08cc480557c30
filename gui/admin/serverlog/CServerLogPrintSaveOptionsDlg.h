// CServerLogPrintSaveOptionsDlg: which server log entries to print or save
// (all, the current page, a range of pages or of dates) and, when saving,
// the format (HTML or tab-delimited columns). It sends nothing itself.
#pragma once

#include "foundation/datetime/CVRDateTime.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class CVRLineEditValidator;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CServerLogPrintSaveOptionsDlg : public CMOXDialog {
    Q_OBJECT

public:
    enum Option { kAll = 0, kCurrentPage = 1, kPageRange = 2, kDateRange = 3 };

    // print: the print options (no format), else the save options; pages:
    // the log's page count, the default "through" page.
    CServerLogPrintSaveOptionsDlg(CMOXClientDoc* doc, QWidget* parent, bool print, uint32_t pages);

    int exec() override;
    void accept() override;

    int GetSelectedOption() const;
    // The page fields as numbers; 0 when empty.
    uint32_t GetFromPage() const;
    uint32_t GetThroughPage() const;
    // Local midnight at the start of the from date, and the last second of
    // the through date, both in UTC.
    CVRDateTime GetFromDate() const;
    void GetFromDate(CVRDateTime& out) const;
    CVRDateTime GetThroughDate() const;
    void GetThroughDate(CVRDateTime& out) const;
    bool IsReportFormatHTML() const;

    QGroupBox* m_group = nullptr;
    QRadioButton* m_radioAll = nullptr;
    QRadioButton* m_radioCurrentPage = nullptr;
    QRadioButton* m_radioPages = nullptr;
    QLineEdit* m_editFromPage = nullptr;
    QLineEdit* m_editThroughPage = nullptr;
    QRadioButton* m_radioDateRange = nullptr;
    QDateEdit* m_dateFrom = nullptr;
    QDateEdit* m_dateThrough = nullptr;
    QLabel* m_labelFormat = nullptr;
    QComboBox* m_comboFormat = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    virtual void slotDateRangeOptionToggled(bool on);
    virtual void slotPageRangeOptionToggled(bool on);

private:
    void BuildForm();
    void InitializeControls();
    void Warn(const char* text, QWidget* focus);

    bool m_print;
    uint32_t m_pages;
    CVRLineEditValidator* m_pageValidator = nullptr;
};
