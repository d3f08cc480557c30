// CMOXAddEditCustomFieldDlg: defines a new custom field (add mode: OK
// builds a definition of the chosen format, which the dialog keeps and the
// caller clones) or changes one definition of the caller's editable copy
// (edit mode: OK writes into it; Cancel leaves it as it was). Only the page
// of the format chosen at OK is read. Names and field codes must be unique
// among the cached definitions, deleted ones included; the edited
// definition itself is left out of that search, so a change of letter case
// alone is accepted.
//
// CMOXCustomFieldListValueDlg: the value entry box of a list field's values
// (at most 255 characters, never ';' or ',': they separate the values in
// the stored form of a list definition).
#pragma once

#include <QDialog>
#include <QLocale>
#include <memory>

#include "foundation/containers/CZQStringList.h"
#include "gui/admin/customfields/MOXDateTimeValueControls.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXCustomCheckBoxField;
class CMOXCustomDateTimeField;
class CMOXCustomField;
class CMOXCustomFloatField;
class CMOXCustomIntField;
class CMOXCustomListField;
class CMOXCustomMOXUserField;
class CMOXCustomTextField;
class CVRQCalendarCtrl;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTimeEdit;
class QValidator;

class CMOXCustomFieldListValueDlg : public QDialog {
    Q_OBJECT

public:
    CMOXCustomFieldListValueDlg(QWidget* parent, bool edit);

    QLineEdit* m_editValue = nullptr;
    QPushButton* m_buttonOk = nullptr;
    QPushButton* m_buttonCancel = nullptr;
};

class CMOXAddEditCustomFieldDlg : public CMOXDialog, public MOXDateTimeValueControls {
    Q_OBJECT

public:
    enum eMode { eAdd = 0, eEdit = 1 };

    // definition: the caller's, written into at OK in edit mode; null in add
    // mode.
    CMOXAddEditCustomFieldDlg(CMOXClientDoc* doc, QWidget* parent, eMode mode, CMOXCustomField* definition);
    ~CMOXAddEditCustomFieldDlg() override;

    // After an accepted add: the definition built (the dialog keeps it).
    CMOXCustomField* GetCustomFieldToAdd() const;
    // True (after the box and the focus move) when a value is invalid.
    bool CheckForInvalidControlValues();

    void accept() override;

    // The locale every decimal number is read and written in: the system's,
    // without group separators.
    QLocale m_locale;

    QLabel* m_plabelFieldName = nullptr;
    QLineEdit* m_peditFieldName = nullptr;
    QLabel* m_plabelFieldCode = nullptr;
    QLineEdit* m_peditFieldCode = nullptr;
    QLabel* m_plabelFieldFormat = nullptr;
    QComboBox* m_pcomboboxFieldFormat = nullptr;
    QGroupBox* m_pgroupFieldProperties = nullptr;
    QStackedWidget* m_pstackProperties = nullptr;
    QWidget* m_ppageText = nullptr;
    QWidget* m_ppageInt = nullptr;
    QWidget* m_ppageFloat = nullptr;
    QWidget* m_ppageList = nullptr;
    QWidget* m_ppageUser = nullptr;
    QWidget* m_ppageDateTime = nullptr;
    QWidget* m_ppageCheck = nullptr;
    QLineEdit* m_peditDefaultTextValue = nullptr;
    QLineEdit* m_peditMaxTextLength = nullptr;
    QLineEdit* m_peditDefaultIntValue = nullptr;
    QLineEdit* m_peditMinIntValue = nullptr;
    QLineEdit* m_peditMaxIntValue = nullptr;
    QLineEdit* m_peditDefaultFloatValue = nullptr;
    QLineEdit* m_peditMinFloatValue = nullptr;
    QLineEdit* m_peditMaxFloatValue = nullptr;
    QListWidget* m_plistWidget = nullptr;
    QPushButton* m_pbuttonAddListItem = nullptr;
    QPushButton* m_pbuttonEditListItem = nullptr;
    QPushButton* m_pbuttonDeleteListItem = nullptr;
    QComboBox* m_pcomboboxList = nullptr;
    QComboBox* m_pcomboboxUsers = nullptr;
    QComboBox* m_pcomboboxChecked = nullptr;
    QPushButton* m_buttonOk = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    void slotRebuildFieldProperties();
    void slotAddListItem();
    void slotEditListItem();
    void slotDeleteListItem();
    void slotUpdateButtonEnables();
    void slotValidateMaxTextLengthEntry();
    void slotToggleIncludeTime();
    void slotToggleDateOptions();
    void slotToggleTimeOptions();

private:
    void BuildForm();
    void Init();
    void BuildListViewFromComboBox();
    CZQStringList* BuildMOXUserList(const CZQString& currentDefault);
    bool FromDefinition() const { return m_mode == eEdit && m_edited; }
    bool IsCodeOrNameTaken(const CZQString& code, const CZQString& name);
    // The rounding question for one decimal edit; false when refused.
    bool CheckFloatRounding(QLineEdit* edit, const char* question);
    double FloatOf(const QLineEdit* edit) const;
    static int32_t IntOf(const QLineEdit* edit);
    void WriteDateRule(int32_t& dateType, int32_t& timeType, int32_t& relative, int32_t& count,
                       int32_t& minutes, bool& includeTime) const;
    void WriteInto(CMOXCustomField* field);
    CMOXCustomField* Build();

    eMode m_mode;
    CMOXCustomField* m_edited;
    std::unique_ptr<CMOXCustomTextField> m_builtText;
    std::unique_ptr<CMOXCustomIntField> m_builtInt;
    std::unique_ptr<CMOXCustomFloatField> m_builtFloat;
    std::unique_ptr<CMOXCustomListField> m_builtList;
    std::unique_ptr<CMOXCustomMOXUserField> m_builtUser;
    std::unique_ptr<CMOXCustomDateTimeField> m_builtDateTime;
    std::unique_ptr<CMOXCustomCheckBoxField> m_builtCheck;
    QValidator* m_validatorName = nullptr;
    QValidator* m_validatorCode = nullptr;
    QValidator* m_validatorText = nullptr;
    QValidator* m_validatorMaxLength = nullptr;
    QValidator* m_validatorInt = nullptr;
    QValidator* m_validatorFloat = nullptr;
    QValidator* m_validatorHours = nullptr;
    int m_rowToSelect = -1;
    std::unique_ptr<CZQStringList> m_users;
    std::unique_ptr<CZQStringList> m_values;
    // The stored time stays shown while a rebuild fills the page from a
    // definition with a specific time.
    bool m_keepShownTime = false;
};
