// CMOXGoToZQItemDlg: asks for one or more numbers of issue-tracker items of
// one type, separated by blanks, for the item browser to go to. The entry
// takes only digits and blanks, each piece a number up to 2147483647;
// GetItemNumberList gives the distinct numbers in the order they first
// appear. The dialog keeps no layout and only widens.
//
// CMOXItemNumberListValidator: the entry's validator (digits and blanks,
// every piece a signed 32-bit number; never Intermediate).
#pragma once

#include <cstdint>

#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"

class CAdvDynamicArray;
class QLabel;
class QLineEdit;
class QPushButton;

class CMOXItemNumberListValidator : public CVRLineEditValidator {
    Q_OBJECT

public:
    explicit CMOXItemNumberListValidator(QObject* parent);
    State validate(QString& text, int& position) const override;
    void fixup(QString&) const override {}
};

class CMOXGoToZQItemDlg : public CMOXDialog {
    Q_OBJECT

public:
    // Never saves a layout: its kind lies past those that have one.
    static constexpr int32_t kDialogKind = 229;

    CMOXGoToZQItemDlg(QWidget* parent, CMOXClientDoc* doc, uint32_t itemType);

    // The numbers as unsigned decimals separated by single blanks.
    void SetInitialItemNumberList(const CAdvDynamicArray& numbers);
    // Emptied, then the distinct numbers of the entry (a piece that does not
    // read counts as 0).
    void GetItemNumberList(CAdvDynamicArray& numbers) const;

    QLabel* m_labelItemNumber = nullptr;
    QLineEdit* m_editItemNumber = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    // An empty entry closes the dialog as Cancel would.
    void accept() override;

private:
    void BuildForm();
    void Init();

    CMOXItemNumberListValidator m_validator;
};
