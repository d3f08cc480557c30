// CMOXExternalIssueCustomFieldWidget: the scrollable form of an external
// issue tracker's custom fields, one row per field (the field's name as the
// label), editable for a fix or read-only for an issue's details. The
// widget owns the field list it shows; a drop-down's entries point at the
// values of that list, so list and controls are dropped together.
//
// Field types and their controls: 0 a drop-down (the last selected value
// current), 1 a group of check boxes, 2 a line edit, 3 a text edit, 4 a date
// picker (ISO 8601 date), 5 a date-time edit (ISO 8601, UTC on the wire,
// local time on screen), 6 a formatted text browser whose links open only
// for http and https. Other types get no row but still come back, without
// values, from GetCustomFieldList. GUI thread only.
#pragma once

#include <QMap>
#include <QScrollArea>

class CMOXExternalIssueCustomField;
class CMOXExternalIssueCustomFieldList;
class QUrl;

class CMOXExternalIssueCustomFieldWidget : public QScrollArea {
    Q_OBJECT

public:
    explicit CMOXExternalIssueCustomFieldWidget(QWidget* parent = nullptr);
    ~CMOXExternalIssueCustomFieldWidget() override;

    // Drops the controls, the field list and the content widget.
    void ClearWidget();
    // Replaces the form with one for the fields (taken over; null shows an
    // empty form).
    void PopulateWidget(CMOXExternalIssueCustomFieldList* fields, bool readOnly);
    // The current answers, in the fields' order; the caller owns the list.
    CMOXExternalIssueCustomFieldList* GetCustomFieldList() const;
    // Puts earlier answers back into the controls of equivalent fields (same
    // type, name and field id). The list stays the caller's.
    void RestoreWidgetValues(const CMOXExternalIssueCustomFieldList* saved);

    const CMOXExternalIssueCustomFieldList* Fields() const { return m_fields; }
    bool IsReadOnly() const { return m_readOnly; }
    // The control shown for the field at the 1-based index, or null.
    QWidget* ControlAt(uint32_t index) const;

    // Only http and https links of outside text are opened.
    static bool IsOpenableLink(const QUrl& url);

private:
    void BuildWidget();
    QWidget* MakeControl(const CMOXExternalIssueCustomField& field, QWidget* parent);
    void ApplyReadOnly(QWidget* control, int16_t type);

    CMOXExternalIssueCustomFieldList* m_fields = nullptr;
    bool m_readOnly = false;
    QMap<const CMOXExternalIssueCustomField*, QWidget*> m_controls;
};
