// The rule dialogs: one small modal dialog per restriction, a single line of
// the field's name, a modifier, a comparator and a value above OK and
// Cancel. A caller names the field in the field label, fills the dialog from
// an existing rule (SetDataFromRule), runs it and on OK lets it write its
// choices into a rule (GetDataIntoRule: the category always, the field id
// unless it is kKeepFieldID). The dialogs evaluate nothing.
//
// CMOXCustomFieldMatchDlg is the base (field label, button row, the event
// types restrictions offer, the tracker connection box, the clamp of typed
// unsigned numbers); the number dialog edits integer and float rules, the
// text dialog text rules, the check-box dialog check-box rules and the
// choice dialog one value out of a list.
#pragma once

#include <cstdint>

#include <QLocale>

#include "gui/framework/dialogs/CMOXDialog.h"
#include "records/CMOXRule.h"

class CQtLengthValidator;
class CMOXZQDatabaseConfigurationList;
class CVRLineEditNumericRangeValidator;
class CVRLineEditValidator;
class QListWidget;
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
extern const char* const gslistComboBoolComparator[];
extern const char* const gslistComboIsIsNotInList[];
extern const char* const gslistComboIsIsNotInListIsNotSet[];
extern const char* const gslistComboEqualityComparatorPlusInList[];

// The rule dialogs' layouts: the dialog's own (margins 11, spacing 6) and a
// row of controls (no margins, spacing 6).
class QVBoxLayout;
QVBoxLayout* MOXMatchDialogLayout(QWidget* dialog);
QHBoxLayout* MOXMatchDialogRow();

// The history event types that event restrictions offer, in display order.
extern const int32_t sgFilterEventTypes[];
constexpr int kFilterEventTypeCount = 27;

class CMOXCustomFieldMatchDlg : public CMOXDialog {
    Q_OBJECT

public:
    static constexpr uint32_t kKeepFieldID = 0xFFFFFFFFu;

    // firstFlag has no effect. An empty title or a null icon leaves the
    // window's own.
    CMOXCustomFieldMatchDlg(QWidget* parent, CMOXClientDoc* doc, const QString& title, const QPixmap* icon,
                            bool firstFlag, MOXDialogType kind);

    void SetF1HelpString(const QString& alias);

    // One checkable, unchecked row per filter event type (texts with the
    // tracker's terms); the plain form adds the texts only.
    void FillListWithCheckableEventTypes(QListWidget* list) const;
    void FillListWithEventTypes(QListWidget* list) const;
    // One entry per connection, the record as its data (the list keeps it).
    static void FillComboWithZQConnections(QComboBox* box, CMOXZQDatabaseConfigurationList* list);
    // Cuts a typed number to fit an unsigned 32-bit value; true when cut.
    static bool EnsureStringIsLessThanINVALID(CZQString& text);

    QLabel* m_labelField = nullptr;
    QHBoxLayout* m_layoutButtons = nullptr;
    QDialogButtonBox* m_buttonBox = nullptr;

    // A rule dialog opens at the size its layout asks for, where the window
    // system puts it: the framework neither sizes nor places it at its first
    // show, and no layout of it is restored or remembered.
    bool event(QEvent* event) override;

protected:
    // F1 that the framework's help did not take: help for the alias set, or
    // for the window title.
    void keyPressEvent(QKeyEvent* event) override;
    static void WriteHeader(CMOXRule& rule, CMOXRule::RuleTypeCategory category, uint32_t fieldId);

    QString m_helpAlias;
    bool m_helpAliasSet = false;
};

// Number restrictions: modifier (is, is not, and "is not set" when
// offered), comparator (equal to, less than, greater than, between), value
// and, for between, an end value. The rule always holds the smaller bound
// first; an integer's first value is clamped into the validator's range. In
// float mode the values are the locale's decimal numbers, and OK asks before
// a value is rounded to what the rule can keep.
class CMOXCustomFieldNumberMatchDlg : public CMOXCustomFieldMatchDlg {
    Q_OBJECT

public:
    enum Comparator { kEqualTo = 0, kLessThan = 1, kGreaterThan = 2, kBetween = 3 };

    CMOXCustomFieldNumberMatchDlg(QWidget* parent, CMOXClientDoc* doc, const QString& title, const QPixmap* icon,
                                  bool firstFlag, bool offerNotSet);
    CMOXCustomFieldNumberMatchDlg(QWidget* parent, CMOXClientDoc* doc, const QString& title, const QPixmap* icon,
                                  bool firstFlag, bool floatMode, bool offerNotSet);
    ~CMOXCustomFieldNumberMatchDlg() override;

    void SetDataDescriptorLabel(const QString& text);
    int GetIntValue() const;
    int GetIntEndValue() const;
    double GetFloatValue() const;
    double GetFloatEndValue() const;
    void SetDataFromRule(const CMOXIntegerRule& rule);
    void GetDataIntoRule(CMOXIntegerRule& rule, CMOXRule::RuleTypeCategory category, uint32_t fieldId) const;
    void SetDataFromRule(const CMOXFloatRule& rule);
    void GetDataIntoRule(CMOXFloatRule& rule, CMOXRule::RuleTypeCategory category, uint32_t fieldId) const;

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
    void accept() override;
    void slotComparatorComboChanged();
    void slotComboIsIsNotChanged(int index);

protected:
    CZQString GetF1HelpAlias() override { return CZQString("RestrictionNumber"); }

private:
    void Build(bool offerNotSet);
    // The rounding question for one edit; false when the user declined.
    bool SettleFloat(QLineEdit* edit);

    QHBoxLayout* m_row = nullptr;
    bool m_floatMode = false;
    CVRLineEditValidator* m_floatValidator = nullptr;
    QLocale* m_locale = nullptr;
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

// Check-box restrictions: entry 0 stands for checked, entry 1 for not
// checked. With standard entries "is checked" and "is not checked";
// otherwise the caller adds its two entries.
class CMOXCustomFieldBoolMatchDlg : public CMOXCustomFieldMatchDlg {
    Q_OBJECT

public:
    CMOXCustomFieldBoolMatchDlg(QWidget* parent, CMOXClientDoc* doc, const QString& title, const QPixmap* icon,
                                bool firstFlag, bool standardEntries);

    void AddToSelectionList(const QString& text, int data);
    void SetDataFromRule(const CMOXCheckBoxRule& rule);
    void GetDataIntoRule(CMOXCheckBoxRule& rule, CMOXRule::RuleTypeCategory category, uint32_t fieldId) const;

    QComboBox* m_comboChoice = nullptr;

protected:
    CZQString GetF1HelpAlias() override { return CZQString("RestrictionCondition"); }
};

// One value out of a list, into an integer rule's value (its modifier from
// the is / is not box when there is one). Labels before and after the value
// box make sentences such as "User performing event [is] in the security
// group [Developers]".
class CMOXCustomFieldComboMatchDlg : public CMOXCustomFieldMatchDlg {
    Q_OBJECT

public:
    CMOXCustomFieldComboMatchDlg(QWidget* parent, CMOXClientDoc* doc, const QString& title, const QPixmap* icon,
                                 bool firstFlag, bool alwaysPositive, bool noModifier);

    void SetSecondaryLabelText(const QString& text);
    void SetTertiaryLabelText(const QString& text);
    void AddToSelectionList(const QString& text, int data);
    // The security groups by name, their record ids as data.
    void AddGroupListToSelectionList();
    int GetSelectedListData() const;
    bool GetIsPositiveMatch() const;
    void SetDataFromRule(const CMOXIntegerRule& rule);
    void SetDataFromTriggerEvent(short eventId);
    void GetDataIntoRule(CMOXIntegerRule& rule, CMOXRule::RuleTypeCategory category, uint32_t fieldId) const;

    QLabel* m_labelIs = nullptr;
    QComboBox* m_comboModifier = nullptr;
    QLabel* m_labelSecondary = nullptr;
    QLabel* m_labelTertiary = nullptr;
    QComboBox* m_comboValue = nullptr;

protected:
    CZQString GetF1HelpAlias() override;

private:
    void SelectData(int data);

    bool m_alwaysPositive;
    QHBoxLayout* m_row = nullptr;
};
