// The bulk custom field values pane: one row per custom field definition not
// marked for deletion (the field's name, a combo box of the bulk change
// options its type offers, a value editor), read back on OK into one bulk
// value per changed field.
//
//   CMOXBulkCustomFieldComboBox: the options of one field type, each with
//     its number (eMOXBulkChangeOption) as user-role data;
//   CMOXBulkCustomFieldControl: the value editor of one row, adapted to
//     the chosen option, and the row turned into a CMOXBulkCustomFieldValue
//     (the user told, and the editor focused, when a value is refused);
//   CMOXBulkCustomFieldValuesPane: the rows, and the list of bulk values.
#pragma once

#include <QComboBox>
#include <QMap>
#include <QString>
#include <QWidget>

#include "gui/panes/customfields/CMOXSetCustomFieldValuesPane.h"

class CMOXBulkCustomFieldValue;
class CMOXBulkCustomFieldValueList;
class CMOXClientDoc;
class CMOXCustomField;
class CMOXFileList;
class CVRLineEditValidator;
class QLabel;
class QLineEdit;

class CMOXBulkCustomFieldComboBox : public QComboBox {
    Q_OBJECT

public:
    CMOXBulkCustomFieldComboBox(QWidget* parent, const CMOXCustomField* field);

    // The options of the field's type, in order; none for a null field or
    // a type outside 1 to 7.
    void PopulateOptionsForField(const CMOXCustomField* field);
    int GetCurrentOption() const;

private:
    const CMOXCustomField* m_field = nullptr;
};

class CMOXBulkCustomFieldControl : public QWidget {
    Q_OBJECT

public:
    CMOXBulkCustomFieldControl(QWidget* parent, const CMOXCustomField* field, CMOXBulkCustomFieldComboBox* combo,
                               const QMap<QString, bool>& users);

    void Initialize();
    // A new value the caller owns, or null for no change; error is set when
    // the user must correct the row (told, its editor focused).
    CMOXBulkCustomFieldValue* GetFieldValue(bool& error);
    // An empty item, then the users in name order: the active ones, or all
    // with includeInactive; each with its active flag as user-role data.
    void PopulateMOXUserCombo(QComboBox* combo, bool includeInactive);

    QWidget* GetEditor() const { return m_editor; }
    QLineEdit* GetSearchEdit() const { return m_searchEdit; }

public slots:
    // Adapts the editor to the option of the combo item at index (-1: no
    // change).
    void slotBulkOptionChanged(int index = -1);

private:
    // Tells the user, focuses the editor and gives the refusal.
    CMOXBulkCustomFieldValue* Refuse(CMOXBulkCustomFieldValue* value, const QString& text, QWidget* focus,
                                     bool& error);

    const CMOXCustomField* m_field;
    CMOXBulkCustomFieldComboBox* m_combo;
    QWidget* m_editor = nullptr;
    QLineEdit* m_searchEdit = nullptr;
    QLabel* m_withLabel = nullptr;
    bool m_defaultShown = false;
    CVRLineEditValidator* m_intValidator;
    CVRLineEditValidator* m_floatValidator;
    QMap<QString, bool> m_users;
};

class CMOXBulkCustomFieldValuesPane : public CMOXSetCustomFieldValuesPane {
    Q_OBJECT

public:
    // The file list is borrowed for the pane's life.
    CMOXBulkCustomFieldValuesPane(CMOXClientDoc* doc, const CMOXFileList* files, QWidget* parent);
    ~CMOXBulkCustomFieldValuesPane() override;

    bool BuildCustomFieldsPane(bool refresh) override;
    void ResizeControls() override;
    // Collects one value per changed row; false (the list dropped) when a
    // row's value was refused.
    virtual bool BuildNewCustomFieldValueList();
    // Whether any press of OK collected a value.
    virtual bool WereChangesMade() const { return m_changesMade; }
    // The first option combo box gets the focus.
    using QWidget::setFocus;
    virtual void setFocus();

    // Null until values were collected, and again after a refused value.
    const CMOXBulkCustomFieldValueList* GetBulkValues() const { return m_bulkValues; }

private:
    const CMOXFileList* m_files;
    CMOXBulkCustomFieldValueList* m_bulkValues = nullptr;  // owned
};
