// CMOXLabelDiffDlg: the comparison of two labels of one mainline. The
// constructor fetches the difference records page by page under a progress
// dialog with Cancel; a failed or cancelled fetch leaves the dialog unshown
// (exec returns at once). Shown, it lists the records with counts of
// missing, different and identical files, hides each kind on request,
// searches the file paths, compares the two versions of one file with the
// user's tool, and prints or saves the rows shown as HTML, comma-separated
// or tab-separated text. The dialog owns the records, the model and the
// proxy; the records are fetched once.
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

class CMOXLabelDiffItem;
class CMOXLabelDiffItemList;
class CMOXLabelDiffTreeModel;
class CMOXLabelDiffTreeProxyModel;
class CMOXLabelDiffTreeView;
class CVRQSearchLineEdit;
class CZQGrowString;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

class CMOXLabelDiffDlg : public CMOXDialog {
    Q_OBJECT

public:
    CMOXLabelDiffDlg(CMOXClientDoc* doc, QWidget* parent, uint32_t firstLabelID,
                     const CZQString& firstLabelName, uint32_t secondLabelID,
                     const CZQString& secondLabelName, const CZQString& mainline);
    ~CMOXLabelDiffDlg() override;
    // The size, the differences' columns and the three filter boxes, as the saved layout holds them.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    // The rows shown, in the order shown; each empties out first and stays
    // empty without the list, model or proxy.
    void GetListAsHTML(CZQGrowString& out) const;
    void GetListAsCSV(CZQGrowString& out) const;
    void GetListAsText(CZQGrowString& out) const;

    const CMOXLabelDiffItemList* GetRecords() const { return m_records; }
    CMOXLabelDiffTreeModel* GetModel() const { return m_model; }
    CMOXLabelDiffTreeProxyModel* GetProxy() const { return m_proxy; }
    // A failed or cancelled fetch: exec shows nothing.
    bool IsNotShown() const { return m_doNotShow; }

    CVRQSearchLineEdit* m_editFind = nullptr;
    CMOXLabelDiffTreeView* m_treeviewDifferences = nullptr;
    QPushButton* m_buttonDiff = nullptr;
    QCheckBox* m_checkShowMissing = nullptr;
    QCheckBox* m_checkShowVersionDiff = nullptr;
    QCheckBox* m_checkShowIdentical = nullptr;
    QPushButton* m_buttonSaveAs = nullptr;
    QPushButton* m_buttonPrint = nullptr;
    QLabel* m_labelCountMissing = nullptr;
    QLabel* m_labelCountDifferent = nullptr;
    QLabel* m_labelCountIdentical = nullptr;
    QFrame* m_line = nullptr;
    QFrame* m_line2 = nullptr;
    QPushButton* m_buttonClose = nullptr;

protected slots:
    void slotUpdateDialogDisplay();
    void slotUpdateButtonEnables();
    void slotFileDiff();
    void slotButtonPrint();
    void slotButtonSaveAs();
    void slotSearchTextEntered(QString sFilenameSearch);

private:
    void BuildForm();
    void InitializeCtrls();
    // Fetches every page (progress, Cancel), replaces the model and sets the
    // counts; a failure or cancel sets the do-not-show flag.
    void FetchRecords();
    // Takes the model off the view and deletes proxy and model.
    void DropModel();
    void ShowModel(CMOXLabelDiffItemList* records, const CZQString& firstName, const CZQString& secondName);
    void ShowCounts();
    // The records of the selected rows.
    QList<const CMOXLabelDiffItem*> SelectedRecords() const;
    // Empties the report; false without the list, model or proxy.
    bool StartReport(CZQGrowString& out) const;
    // The five display texts of each shown row, in display order.
    QList<QStringList> ShownRows() const;
    bool SaveReport(const CZQString& path, int format);

    uint32_t m_firstLabelID;
    uint32_t m_secondLabelID;
    CZQString m_firstLabelName;
    CZQString m_secondLabelName;
    CZQString m_mainline;
    CMOXLabelDiffItemList* m_records = nullptr;
    CMOXLabelDiffTreeModel* m_model = nullptr;
    CMOXLabelDiffTreeProxyModel* m_proxy = nullptr;
};
