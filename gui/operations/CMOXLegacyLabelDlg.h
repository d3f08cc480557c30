// CMOXLegacyLabelDlg: the legacy labels of one mainline (name, who first
// applied it, file count, creation date, whether it was upgraded). Delete
// removes the selected ones on the server (one request) and reloads the
// list, telling a refused deletion; Upgrade opens the upgrade dialog over
// them and marks them upgraded when it succeeds. Layout "LegacyLabelDlg":
// "0|W,H|" and the list's columns.
#pragma once

#include <memory>
#include <vector>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

class CMOXLabel;
class CMOXLabelList;
class CMOXTreeWidget;
class QPushButton;

class CMOXLegacyLabelDlg : public CMOXDialog {
    Q_OBJECT

public:
    static constexpr uint32_t kManageLabelsCommand = 81;
    static constexpr uint32_t kDeleteLabelsCommand = 82;
    // The rows' label, borrowed from the dialog's list.
    static constexpr int kLabelRole = Qt::UserRole;

    CMOXLegacyLabelDlg(CMOXClientDoc* doc, QWidget* parent, const CZQString& mainline);
    ~CMOXLegacyLabelDlg() override;
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    CMOXTreeWidget* m_treeWidgetOldLabels = nullptr;
    QPushButton* m_buttonUpgrade = nullptr;
    QPushButton* m_buttonDelete = nullptr;
    QPushButton* m_buttonCancel = nullptr;

protected slots:
    void slotUpdateButtonEnables();
    void slotUpgrade();
    void slotDelete();
    void slotRefresh();

protected:
    virtual void InitializeCtrls();

private:
    void BuildForm();
    QWidget* ProgressParent();
    std::vector<CMOXLabel*> SelectedLabels() const;

    CZQString m_mainline;
    std::unique_ptr<CMOXLabelList> m_labels;
};
