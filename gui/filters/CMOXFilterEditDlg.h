// CMOXFilterEditDlg: edits one named filter: its name, public or private,
// and one row per restriction it can hold (the built-in file restrictions,
// then one row per custom field), with the sentence of the whole filter.
// Ticking a row opens that restriction's rule dialog; unticking removes the
// restriction. OK stores the filter through the client cache. In advanced-
// find mode the filter is only handed back (OK reads "Find"), unless the
// user turns it into a named filter with Create Filter.
//
// The dialog works on its own copy; after OK the caller's filter pointer
// points at that copy, which goes with the dialog: a caller that keeps the
// filter clones it first.
#pragma once

#include <QString>
#include <memory>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXCustomField;
class CMOXNamedFilter;
class CMOXRule;
class CMOXRuleList;
class CMOXRuleListWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;
class QTextEdit;

class CMOXFilterEditDlg : public CMOXDialog {
    Q_OBJECT

public:
    // The built-in rows; custom field rows follow with their record ids as
    // row data.
    static constexpr int kRowCount = 19;
    static constexpr int kRowFirstTracker = 15;
    static constexpr int kRowExternalId = 18;
    static constexpr int kPageName = 0;
    static constexpr int kPageCreate = 1;

    // filter may be null (a new filter); the dialog edits a copy of it. On
    // OK filter is set to the working filter, which the dialog still owns
    // and deletes with itself: a caller that keeps it clones it first. On
    // Cancel filter is left as it was.
    CMOXFilterEditDlg(CMOXClientDoc* doc, bool advancedFind, CMOXNamedFilter*& filter, QWidget* parent);
    ~CMOXFilterEditDlg() override;

    // Rejected at once, without showing, when the user's filter rights
    // cannot be read (or, to edit a named filter, the user has none).
    int exec() override;
    bool IsAdvancedFind() const { return m_advancedFind; }
    const CMOXNamedFilter& WorkingFilter() const { return *m_filter; }

    // Registers the dialog in advanced find mode as the source view's
    // Advanced filter editor.
    static void RegisterAsAdvancedFilterEditor();

    // "Filter applies to files and ..." over the filter's rules.
    static QString GetSummaryTextForFilter(CMOXClientDoc* doc, const CMOXNamedFilter* filter);
    // One rule's sentence with its field's label.
    static QString GetStringForRule(CMOXClientDoc* doc, const CMOXRule* rule);
    static CZQString GetCustomFieldNameFromRule(CMOXClientDoc* doc, const CMOXRule* rule);
    // Whether the row's restriction has a rule dialog in this client.
    static bool IsRowEditable(int row);

    QStackedWidget* m_stackName = nullptr;
    QLineEdit* m_editName = nullptr;
    QComboBox* m_comboPublic = nullptr;
    QPushButton* m_buttonCreateFilter = nullptr;
    CMOXRuleListWidget* m_listRestrictions = nullptr;
    QLabel* m_labelWarning = nullptr;
    QTextEdit* m_editSummary = nullptr;
    QCheckBox* m_checkRecursive = nullptr;
    QPushButton* m_buttonOk = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    void accept() override;
    void slotRestrictionChanged(QListWidgetItem* item);
    void slotPublicToggled(int index);
    void slotRecursiveToggled(bool on);
    void slotCreateFilter();
    // Refills the rows and the sentence from the working filter.
    void GetFilterToDlg();

protected:
    virtual void InitializeCtrls();

private:
    bool InitializeSecurity();
    void BuildForm();
    // The filter's rule of the row's field when it is of the row's kind.
    CMOXRule* RuleForRow(int row) const;
    void EditBuiltInRow(int row);
    void EditCustomFieldRow(const CMOXCustomField& field);
    void RemoveRow(uint32_t data);

    std::unique_ptr<CMOXNamedFilter> m_filter;
    CMOXNamedFilter*& m_callerFilter;
    // Rules of deleted custom fields taken off the filter, to be put back.
    std::unique_ptr<CMOXRuleList> m_removedRules;
    bool m_advancedFind;
    bool m_new = false;
    bool m_duplicate = false;
    bool m_trackerRowsShown = false;
    bool m_externalIdRowShown = false;
    bool m_mayManagePublic = false;
    bool m_mayEditPrivate = false;
    bool m_refused = false;
};
