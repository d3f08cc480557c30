// CMOXSelectReportTypeDlg: "What type of report do you want to create?". The
// built-in report types the user may create (the security group report only
// with the right to view security groups) and, unless limited to built-in
// types, the server's report plug-ins as codes 8 + k. Each row carries its
// code, so sorting by caption keeps code and caption together.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text/CZQString.h"
#include "foundation/containers/CZQStringList.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class CVRReportPluginInfoList;
class CZQDropdownData;
class QLabel;
class QListWidget;
class QPushButton;
class QTextEdit;

namespace Ui {
class SelectReportType {
public:
    QLabel* m_labelPrompt = nullptr;
    QListWidget* m_ReportTypeList = nullptr;
    QLabel* m_ItemImage = nullptr;
    QTextEdit* m_ItemDescription = nullptr;
    QPushButton* m_buttonOk = nullptr;
    QPushButton* m_buttonCancel = nullptr;
    void setupUi(QDialog* dialog);
};
}  // namespace Ui

class CMOXSelectReportTypeDlg : public CMOXDialog, public Ui::SelectReportType {
    Q_OBJECT

public:
    // The first plug-in's code; codes below it are built-in report types.
    static constexpr uint32_t kFirstPluginCode = 9;

    CMOXSelectReportTypeDlg(CMOXClientDoc* doc, QWidget* parent, bool builtInOnly);
    ~CMOXSelectReportTypeDlg() override;

    // The current row's code; 0xFFFFFFFF without one.
    uint32_t GetSelectedItemData() const;
    // For a plug-in row, its GUID into guid; otherwise guid is left alone.
    void GetSelectedItemGUID(CZQString& guid) const;
    // Appends the offered types as (code, caption) and the plug-ins' GUIDs.
    void GetReportTypeDropdown(CZQDropdownData& dropdown, CZQStringList& guids,
                               const CVRReportPluginInfoList& plugins) const;
    // Entry code + 1 describes code: the nine fixed texts, then the plug-ins'.
    void GetReportDescriptionsList(const CVRReportPluginInfoList& plugins, CZQStringList& descriptions) const;
    virtual bool CheckPermissionToShow(short code) const;
    void PopulateReportList();
    CZQString GetF1HelpAlias() override;

public slots:
    void slotHandleSelectedItemChange();

private:
    bool m_builtInOnly;
    CZQStringList m_descriptions;
    CZQStringList m_guids;
    // The codes the rows point at; freed with the dialog.
    std::vector<uint32_t*> m_codes;
};
