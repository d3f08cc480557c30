// CMOXRollbackChangesDlg: the rollback of the changes of one committed
// changelist. It shows the changelist's name, branch and user and the
// server's preview of its events (CMOXRollbackChangesPreviewModel through
// the controller), offers per-row information (details, differences,
// history, properties), the three rollbacks on the selected rows (the
// change, a local merge, the file to the version before the change),
// Rollback All with a comment, and the list's export (Save As, Print). The
// opener reads the changes-made flag once the dialog is closed.
#pragma once

#include <QList>
#include <cstdint>
#include <memory>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/operations/CMOXRollbackChangesController.h"

class CMOXChangelist;
class CMOXTreeView;
class QLineEdit;
class QPushButton;
class QTextEdit;

class CMOXRollbackChangesDlg : public CMOXDialog {
    Q_OBJECT

public:
    CMOXRollbackChangesDlg(QWidget* parent, CMOXClientDoc* doc);
    ~CMOXRollbackChangesDlg() override;

    // Looks the changelist up and loads its preview.
    void SetChangelist(const CZQString& mainline, uint32_t changelistId);
    void Refresh();
    void Resort();
    // The visible columns in display order, for the exports.
    void SetVisibleColumns();
    // The rows as shown, one line each, no header line.
    void GetListAsCSV(CZQString& out);
    void GetListAsText(CZQString& out);
    // The HTML report: a title, the visible columns' headers, the rows.
    void GetListAsHTML(CZQString& out);

    bool WereChangesMade() const { return m_changesMade; }
    CMOXRollbackChangesController& GetController() { return m_controller; }
    const CMOXChangelist* GetChangelist() const { return m_changelist.get(); }

    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    QLineEdit* m_editChangelist = nullptr;
    QLineEdit* m_editBranch = nullptr;
    QLineEdit* m_editUser = nullptr;
    CMOXTreeView* m_treeEvents = nullptr;
    QPushButton* m_buttonViewDetails = nullptr;
    QPushButton* m_buttonDifferences = nullptr;
    QPushButton* m_buttonHistory = nullptr;
    QPushButton* m_buttonProperties = nullptr;
    QPushButton* m_buttonRollbackChange = nullptr;
    QPushButton* m_buttonMergeLocally = nullptr;
    QPushButton* m_buttonRollbackFile = nullptr;
    QTextEdit* m_editComment = nullptr;
    QPushButton* m_buttonRollbackAll = nullptr;
    QPushButton* m_buttonSaveAs = nullptr;
    QPushButton* m_buttonPrint = nullptr;
    QPushButton* m_buttonClose = nullptr;

public slots:
    void slotUpdateActionEnabling();
    void slotViewDetails();
    void slotDifferenes();
    void slotHistory();
    void slotProperties();
    void slotRollbackChange();
    void slotMergeLocally();
    void slotRollbackFile();
    void slotRollbackAll();
    void slotSaveAs();
    void slotPrint();
    void slotClose();

protected:
    CZQString GetF1HelpAlias() override;

private:
    void BuildForm();
    void InitializeCtrls();
    CMOXRollbackChangesPreviewSortFilterProxyModel* Proxy() const;
    // The rows of the proxy in its order, one line each.
    enum class Format { kCSV, kText, kHTML };
    void BuildOutput(CZQString& out, Format format);
    CZQString Comment() const;
    // After a rollback: re-sorted, the buttons again, changes made.
    void AfterRollback();
    // The item of the topmost selected row as the server lists it now: its
    // event, its name and repository; false without one.
    bool CurrentItemOf(const CMOXChangelistEvent*& event, CZQString& name, CZQString& repository) const;

    CMOXRollbackChangesController m_controller;
    CZQString m_mainline;
    uint32_t m_changelistId = 0xFFFFFFFFu;
    std::unique_ptr<CMOXChangelist> m_changelist;
    bool m_changesMade = false;
    QList<int> m_exportColumns;
};
