// The rule dialogs: one small modal dialog per restriction, a single line of
// the field's name, a modifier, a comparator and a value above OK and
// Cancel. A caller names the field in the field label, fills the dialog from
// an existing rule (SetDataFromRule), runs it and on OK lets it write its
// choices into a rule (GetDataIntoRule: the category always, the field id
// unless it is kKeepFieldID). The dialogs evaluate nothing.
//
// CMOXCustomFieldMatchDlg is the base (field label, button row); the number
// dialog edits integer rules, the text dialog text rules.
#pragma once

#include <cstdint>

#include "gui/framework/dialogs/CMOXDialog.h"
#include "records/CMOXRule.h"

class CQtLengthValidator;
class CVRLineEditNumericRangeValidator;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPixmap;

// The texts of the rule dialogs' boxes; a box's index is what the rule keeps.
extern const char* const gslistComboIsIsNot[];
extern const char* const gslistComboIsIsNotIsNotSet[];
extern const char* const gslistComboDoesDoesNot[];
extern const char* const gslistComboEqualityComparator[];
extern const char* const gslistComboTextComparator[];

class CMOXCustomFieldMatchDlg : public CMOXDialog {
    Q_OBJECT

public:
    static constexpr uint32_t kKeepFieldID = 0xFFFFFFFFu;

    // firstFlag has no effect. An empty title or a null icon leaves the
    // window's own.
    CMOXCustomFieldMatchDlg(QWidget* parent, CMOXClientDoc* doc, const QString& title, const QPixmap* icon,
                            bool firstFlag, MOXDialogType kind);

    void SetF1HelpString(const QString& alias);

    QLabel* m_labelField = nullptr;
    QHBoxLayout* m_layoutButtons = nullptr;
    QDialogButtonBox* m_buttonBox = nullptr;

protected:
    // F1 that the framework's help did not take: help for the alias set, or
    // for the window title.
    void keyPressEvent(QKeyEvent* event) override;
    static void WriteHeader(CMOXRule& rule, CMOXRule::RuleTypeCategory category, uint32_t fieldId);

    QString m_helpAlias;
    bool m_helpAliasSet = false;
};

// Integer restrictions: modifier (is, is not, and "is not set" when
// offered), comparator (equal to, less than, greater than, between), value
// and, for between, an end value. The rule always holds the smaller bound
// first; the first value is clamped into the validator's range. (Float
// rules have no dialog yet.)
class CMOXCustomFieldNumberMatchDlg : public CMOXCustomFieldMatchDlg {
    Q_OBJECT

public:
    enum Comparator { kEqualTo = 0, kLessThan = 1, kGreaterThan = 2, kBetween = 3 };

    CMOXCustomFieldNumberMatchDlg(QWidget* parent, CMOXClientDoc* doc, const QString& title, const QPixmap* icon,
                                  bool firstFlag, bool offerNotSet);

    void SetDataDescriptorLabel(const QString& text);
    int GetIntValue() const;
    int GetIntEndValue() const;
    void SetDataFromRule(const CMOXIntegerRule& rule);
    void GetDataIntoRule(CMOXIntegerRule& rule, CMOXRule::RuleTypeCategory category, uint32_t fieldId) const;

    QComboBox* m_comboModifier = nullptr;
    QComboBox* m_comboComparator = nullptr;
    QLineEdit* m_editValue = nullptr;
    QLabel* m_labelAnd = nullptr;
    QLineEdit* m_editEndValue = nullptr;
    QLabel* m_labelDescriptor = nullptr;
    // Callers may raise its floor (SetFloor).
    CVRLineEditNumericRangeValidator* m_intValidator = nullptr;

public slots:
    int exec() override;
    void slotComparatorComboChanged();
    void slotComboIsIsNotChanged(int index);

protected:
    CZQString GetF1HelpAlias() override { return CZQString("RestrictionNumber"); }

private:
    QHBoxLayout* m_row = nullptr;
};

// Text restrictions: does or does not, match or match regular expression,
// the pattern and "&Match case" (plain matches only). OK refuses a regular
// expression that does not compile.
class CMOXCustomFieldTextMatchDlg : public CMOXCustomFieldMatchDlg {
    Q_OBJECT

public:
    static constexpr int kDefaultLengthLimit = 255;

    CMOXCustomFieldTextMatchDlg(QWidget* parent, CMOXClientDoc* doc, const QString& title, const QPixmap* icon,
                                bool firstFlag);

    // 1 to 255: the limit of plain matches; other values are ignored.
    void SetCustomFieldLengthLimit(int limit);
    void SetDataFromRule(const CMOXTextRule& rule);
    void GetDataIntoRule(CMOXTextRule& rule, CMOXRule::RuleTypeCategory category, uint32_t fieldId) const;

    QComboBox* m_comboDoes = nullptr;
    QComboBox* m_comboMatchKind = nullptr;
    QLineEdit* m_editText = nullptr;
    QCheckBox* m_checkMatchCase = nullptr;

public slots:
    void accept() override;
    void slotComparatorComboChanged();

protected:
    CZQString GetF1HelpAlias() override { return CZQString("RestrictionText"); }

private:
    void SetTextLimit(int limit);

    CQtLengthValidator* m_lengthValidator = nullptr;
    int m_lengthLimit = kDefaultLengthLimit;
};
