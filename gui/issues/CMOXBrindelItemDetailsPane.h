// CMOXBrindelItemDetailsPane: the read-only summary and description of one
// issue-tracker item, as the item browser and the attach dialog show the
// selected item. The labels take the tracker's own names for the two
// fields when it has them. Owned by its parent widget; GUI thread only.
#pragma once

#include <QGroupBox>

class CMOXExpandedZQCoreItemRecord;
class CMOXZQDefectRenamableFields;
class QGridLayout;
class QLabel;
class QLineEdit;
class QTextEdit;

class CMOXBrindelItemDetailsPane : public QGroupBox {
    Q_OBJECT

public:
    explicit CMOXBrindelItemDetailsPane(QWidget* parent);

    // The tracker's names of the summary and description fields (each
    // followed by ":"); "Summary:" and "Description:" for an empty name or
    // no record.
    void SetRenamableFields(const CMOXZQDefectRenamableFields* fields);
    // Both fields emptied, then filled from the record when one is given.
    void DisplayFieldsForRecord(const CMOXExpandedZQCoreItemRecord* record);

    QGridLayout* gridLayout = nullptr;
    QLabel* m_labelSummary = nullptr;
    QLineEdit* m_editSummary = nullptr;
    QLabel* m_labelDescription = nullptr;
    QTextEdit* m_editDescription = nullptr;
};
