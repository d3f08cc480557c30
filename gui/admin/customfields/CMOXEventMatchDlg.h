// The rule dialogs of a file's history and links:
//
//   CMOXEventMatchDlg: history events of chosen types (or all), optionally
//     with a comment condition (a CMOXEventMatchRule); an event type that
//     the list does not offer stays as a ticked "<id: N>" row;
//   CMOXFileLabelMatchDlg: a label name pattern (a CMOXLabelMatchRule), with
//     Browse opening the label picker CMOXBrowseExistingLabelsDlg;
//   CMOXZQItemNumberMatchDlg: numbers of tracker items on one connection
//     (a CMOXZQItemNumberRule): a comparison or a list of numbers;
//   CMOXExternalIssueIdMatchDlg: an issue id pattern on an external issue
//     connection (a CMOXExternalAttachmentIdRule).
//
// Regular expressions are checked on OK; the dialog stays open with the
// user's input when one does not compile.
#pragma once

#include <memory>

#include "gui/admin/customfields/CMOXCustomFieldMatchDlg.h"

class CMOXEnhancedLabelListList;
class CMOXEventMatchRule;
class CMOXExternalAttachmentIdRule;
class CMOXExternalIssueConnectionList;
class CMOXLabelMatchRule;
class CMOXZQDatabaseConfiguration;
class CMOXZQItemNumberRule;
class CZQStringList;
class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;

class CMOXEventMatchDlg : public CMOXCustomFieldMatchDlg {
    Q_OBJECT

public:
    CMOXEventMatchDlg(QWidget* parent, CMOXClientDoc* doc, const QString& title, const QPixmap* icon, bool firstFlag);

    void SetDataFromRule(const CMOXEventMatchRule& rule);
    void GetDataIntoRule(CMOXEventMatchRule& rule, CMOXRule::RuleTypeCategory category, uint32_t fieldId) const;
    void SetListEnabled(bool enabled);

    QComboBox* m_comboComparator = nullptr;
    QRadioButton* m_radioAll = nullptr;
    QRadioButton* m_radioSelected = nullptr;
    QListWidget* m_listEvents = nullptr;
    QPushButton* m_buttonSelectAll = nullptr;
    QPushButton* m_buttonSelectNone = nullptr;
    QCheckBox* m_checkSearchComments = nullptr;
    QLabel* m_labelComment = nullptr;
    QComboBox* m_comboDoes = nullptr;
    QComboBox* m_comboMatchKind = nullptr;
    QLineEdit* m_editComment = nullptr;
    QCheckBox* m_checkMatchCase = nullptr;

public slots:
    void accept() override;
    void slotAllEventsToggled(bool bToggled);
    void slotSelectedEventsToggled(bool bToggled);
    void slotSelectAll();
    void slotSelectNone();
    void slotSearchCommentsToggled(bool bSearch);
    void slotComparatorComboChanged();

protected:
    CZQString GetF1HelpAlias() override { return CZQString("RestrictionEvent"); }

private:
    void RefillComparator(bool inList);
};

class CMOXFileLabelMatchDlg : public CMOXCustomFieldMatchDlg {
    Q_OBJECT

public:
    CMOXFileLabelMatchDlg(QWidget* parent, CMOXClientDoc* doc, const QString& title, const QPixmap* icon,
                          bool firstFlag);

    void SetDataFromRule(const CMOXLabelMatchRule& rule);
    void GetDataIntoRule(CMOXLabelMatchRule& rule, CMOXRule::RuleTypeCategory category, uint32_t fieldId) const;

    QComboBox* m_comboDoes = nullptr;
    QComboBox* m_comboMatchKind = nullptr;
    QLineEdit* m_editPattern = nullptr;
    QPushButton* m_buttonBrowse = nullptr;
    QCheckBox* m_checkMatchCase = nullptr;
    // The mainline the picker last returned.
    CZQString m_mainline;

public slots:
    void accept() override;
    void slotBrowseLabels();
    void slotComparatorComboChanged();

protected:
    CZQString GetF1HelpAlias() override { return CZQString("RestrictionLabel"); }
};

class CMOXZQItemNumberMatchDlg : public CMOXCustomFieldMatchDlg {
    Q_OBJECT

public:
    enum Comparator { kEqualTo = 0, kLessThan, kGreaterThan, kBetween, kInList };

    CMOXZQItemNumberMatchDlg(QWidget* parent, CMOXClientDoc* doc, const QString& title, const QPixmap* icon,
                             bool firstFlag);
    ~CMOXZQItemNumberMatchDlg() override;

    void SetDataFromRule(const CMOXZQItemNumberRule& rule);
    void GetDataIntoRule(CMOXZQItemNumberRule& rule, CMOXRule::RuleTypeCategory category, uint32_t fieldId) const;
    const CMOXZQDatabaseConfiguration* GetDatabaseConfig() const;
    uint32_t GetZQItemNumberValue() const;
    uint32_t GetZQItemNumberEndValue() const;
    // The connections offered (owned); for tests.
    CMOXZQDatabaseConfigurationList* GetConnections() const { return m_connections.get(); }
    void SetConnections(CMOXZQDatabaseConfigurationList* connections);

    QLabel* m_labelConnection = nullptr;
    QComboBox* m_comboConnection = nullptr;
    QComboBox* m_comboIs = nullptr;
    QComboBox* m_comboComparator = nullptr;
    QLineEdit* m_editValue = nullptr;
    QLabel* m_labelAnd = nullptr;
    QLineEdit* m_editEndValue = nullptr;

public slots:
    void accept() override;
    void slotComparatorComboChanged();

protected:
    CZQString GetF1HelpAlias() override { return CZQString("RestrictionZQItemNumber"); }

private:
    std::unique_ptr<CMOXZQDatabaseConfigurationList> m_connections;
    CVRLineEditValidator* m_validator = nullptr;
};

class CMOXExternalIssueIdMatchDlg : public CMOXCustomFieldMatchDlg {
    Q_OBJECT

public:
    CMOXExternalIssueIdMatchDlg(QWidget* parent, CMOXClientDoc* doc, const QString& title, const QPixmap* icon,
                                bool firstFlag);
    ~CMOXExternalIssueIdMatchDlg() override;

    void PopulateConnectionCombobox();
    void SetDataFromRule(const CMOXExternalAttachmentIdRule& rule);
    void GetDataIntoRule(CMOXExternalAttachmentIdRule& rule, CMOXRule::RuleTypeCategory category,
                         uint32_t fieldId) const;

    QComboBox* m_comboConnection = nullptr;
    QComboBox* m_comboDoes = nullptr;
    QComboBox* m_comboMatchKind = nullptr;
    QLineEdit* m_editPattern = nullptr;

public slots:
    void accept() override;

protected:
    CZQString GetF1HelpAlias() override { return CZQString("RestrictionExternalAttachID"); }

private:
    std::unique_ptr<CMOXExternalIssueConnectionList> m_connections;
};

// The labels of every mainline: a mainline box and its labels (each name
// once); OK hands back the chosen label and its mainline.
class CMOXBrowseExistingLabelsDlg : public CMOXDialog {
    Q_OBJECT

public:
    CMOXBrowseExistingLabelsDlg(QWidget* parent, CMOXClientDoc* doc);
    ~CMOXBrowseExistingLabelsDlg() override;

    // By the names' own bytes.
    void PreSelectLabel(const CZQString& mainline, const CZQString& label);
    void PopulateMainlines();

    bool m_labelsFound = true;
    CZQString m_chosenLabel;  // the names' own bytes
    CZQString m_chosenMainline;
    QComboBox* m_comboMainlines = nullptr;
    QComboBox* m_comboLabels = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    void slotMainlineChanged(int index);
    void accept() override;

private:
    std::unique_ptr<CZQStringList> m_mainlines;
    std::unique_ptr<CMOXEnhancedLabelListList> m_labels;
};
