// The issue-tracker connections the server keeps, in their stored order.
// A user with the right to edit the integration adds, edits, reorders and
// deletes them; anyone else opens each one read-only. Adds, edits and
// deletes are stored at once; a new order is stored at Close (or with an
// edit, which sends the whole list). Deleting a connection that
// repositories require as their default asks for its replacement
// (CZQDatabaseDeleteConfirmation).
#pragma once

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"

struct CMOXResult;
class CMOXZQDatabaseConfigurationList;
class CZQStringList;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class CZQDatabaseConfigureView : public CMOXDialog {
    Q_OBJECT

public:
    // Reads the list from the server: the document's connection must be up.
    CZQDatabaseConfigureView(CMOXClientDoc* doc, QWidget* parent);
    ~CZQDatabaseConfigureView() override;

    // True when no connection has that name, ignoring case.
    bool IsConfigurationNameUnique(const CZQString& name) const;

    // Read by the opener after exec().
    bool m_bSaved = false;
    bool m_bReordered = false;

    QGroupBox* m_groupBox = nullptr;
    QLabel* m_labelZQDialogDesc = nullptr;
    QListWidget* m_plistwidget = nullptr;
    QPushButton* m_pbuttonTop = nullptr;
    QPushButton* m_pbuttonUp = nullptr;
    QPushButton* m_pbuttonDown = nullptr;
    QPushButton* m_pbuttonBottom = nullptr;
    QPushButton* m_pbuttonAdd = nullptr;
    QPushButton* m_pbuttonEdit = nullptr;
    QPushButton* m_pbuttonDelete = nullptr;
    QPushButton* m_pbuttonClose = nullptr;

public slots:
    void accept() override;
    void slotAdd();
    void slotEdit();
    void slotEdit(QListWidgetItem* item);
    void slotDelete();
    void slotTop();
    void slotUp();
    void slotDown();
    void slotBottom();
    void slotSelectionChanged();

private:
    void BuildForm();
    void Initialize();
    void PopulateList();
    bool CanUserEdit() const;
    void ShowSaveFailure(uint8_t status);
    void ShowDeleteFailure(const CMOXResult& result);
    QListWidgetItem* FirstSelected() const;
    // Moves the first selected row to position to; Top and Bottom renumber
    // every row by position, a one-step move swaps the two numbers.
    void MoveSelected(int step, bool toEnd);

    CMOXZQDatabaseConfigurationList* m_connections = nullptr;
};

// Asks whether connections that repositories require may be deleted anyway,
// and which of the remaining connections becomes the new default.
class CZQDatabaseDeleteConfirmation : public CMOXDialog {
    Q_OBJECT

public:
    CZQDatabaseDeleteConfirmation(CMOXClientDoc* doc, QWidget* parent);

    void Initialize(const CZQString& message, const CZQStringList& names);
    // The chosen replacement; "" when there is none.
    CZQString GetNewDefault() const;

    QLabel* m_label = nullptr;
    QComboBox* m_combo = nullptr;
    QPushButton* m_buttonYes = nullptr;
    QPushButton* m_buttonNo = nullptr;
};
