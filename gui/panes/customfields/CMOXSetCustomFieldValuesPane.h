// CMOXSetCustomFieldValuesPane: the custom field values pane, one row per
// custom field definition of the server, placed by its host in a scroll
// area.
//
// A host loads one file's values (or shows the definitions' defaults),
// lets the user edit them, and on OK reads them back with
// BuildNewCustomFieldValueList: each entry is checked by its field's type
// (the user told and the editor focused on a refusal), and the new list and
// the changed flag are the host's to send.
//
// The pane also holds what the panes built on it share: the document, the
// owned copy of the definitions, one editor per definition in definition
// order (a null entry for a definition that gets no row), the changed flag,
// the users by name with their active flag, the number locale and the
// integer and decimal validators. A derived pane builds its own rows.
#pragma once

#include <QList>
#include <QLocale>
#include <QMap>
#include <QString>
#include <QWidget>

#include "foundation/text/CZQString.h"

class CMOXClientDoc;
class CMOXCustomField;
class CMOXCustomFieldList;
class CMOXCustomFieldValueList;
class CMOXFileListObj;
class CVRLineEditValidator;
class QComboBox;
class QDialog;

// The locale custom field numbers are written and read in: the user's,
// with group separators neither written nor accepted.
QLocale MOXCustomFieldNumberLocale();
// The text a float entry is kept as: six decimals at most, trailing zeros
// dropped, 15 significant digits, in the locale's decimal sign.
QString MOXCustomFieldCanonicalFloatText(double value, const QLocale& locale);

class CMOXSetCustomFieldValuesPane : public QWidget {
    Q_OBJECT

public:
    // file: the item whose values are shown (may be null). Without
    // deferBuild the pane is built at once.
    CMOXSetCustomFieldValuesPane(CMOXClientDoc* doc, const CMOXFileListObj* file, QWidget* parent, bool readOnly,
                                 bool useDefaults, bool deferBuild);
    ~CMOXSetCustomFieldValuesPane() override;
    CMOXSetCustomFieldValuesPane(const CMOXSetCustomFieldValuesPane&) = delete;
    CMOXSetCustomFieldValuesPane& operator=(const CMOXSetCustomFieldValuesPane&) = delete;

    // refresh (or no copy yet): the definitions copy is taken again from
    // the cache, sorted by order number, and the editors are made anew;
    // then the values are shown. False when nothing could be built.
    virtual bool BuildCustomFieldsPane(bool refresh);
    // A grid layout: the editors' column stretches 5, the next one 1.
    virtual void ResizeControls();
    void InitializeCtrls();
    // Every user of the cached user summaries not marked for deletion, name
    // to active flag; empty without a connection.
    void BuildMOXUserQStringList();

    // A copy of the list (null: nothing happens) or of the file's values
    // (none when it has none) is shown; the defaults are not used again.
    void SetCustomFieldValuesPaneFromList(const CMOXCustomFieldValueList* values);
    void SetFileToCustomFieldValuesPane(const CMOXFileListObj* file);
    // Every editor emptied, the changed flag cleared; the loaded values stay.
    void ClearCustomFieldValues();
    // An empty entry, then every user's name, sorted; with the defaults the
    // default user is selected.
    void PopulateMOXUserCustomFieldCombo(QComboBox* combo, const QString& defaultUser);
    // The loaded values (or the defaults) into the editors.
    void AddCustomFieldValuesToTab();
    // Inactive users' entries go, except the selected one.
    void RemoveInactiveUsersFromCombo(QComboBox* combo);
    // The editors read back into the working values; false (the user told,
    // the editor focused) at the first entry refused.
    bool BuildNewCustomFieldValueList();
    // The editors join the dialog's tab chain between before and after.
    void SetTabOrderForDialog(QDialog* dialog, QWidget* before, QWidget* after);
    // The pane keeps the list (null when no values apply).
    CMOXCustomFieldValueList* GetNewCustomFieldValueList() const { return m_values; }
    bool WereValuesChanged() const { return m_changesMade; }
    bool IsReadOnly() const { return m_readOnly; }
    // The values last loaded (null when none).
    const CMOXCustomFieldValueList* GetLoadedValues() const { return m_loaded; }

    const CMOXCustomFieldList* GetDefinitions() const { return m_definitions; }
    const QList<QWidget*>& GetRowControls() const { return m_rowControls; }
    const QMap<QString, bool>& GetUsers() const { return m_users; }
    const QLocale& GetNumberLocale() const { return m_locale; }

public slots:
    // The definitions were changed: the editors are made anew.
    void slotCustomFieldDefinitionsChanged(const CMOXCustomFieldList* definitions);

protected:
    // The editor of the field's type with its initial content; null for a
    // type outside 1 to 7.
    QWidget* MakeEditor(const CMOXCustomField& field);
    // A grid layout: column editors stretches 5, column trailing 1.
    void StretchColumns(int editors, int trailing);

    CMOXClientDoc* m_doc;
    CVRLineEditValidator* m_intValidator;
    CVRLineEditValidator* m_floatValidator;
    CMOXCustomFieldList* m_definitions = nullptr;  // owned
    CMOXCustomFieldValueList* m_values = nullptr;  // owned: working values
    CMOXCustomFieldValueList* m_loaded = nullptr;  // owned: last loaded
    QList<QWidget*> m_rowControls;                 // per definition; null: no row
    bool m_changesMade = false;
    bool m_readOnly;
    bool m_useDefaults;
    // The users by their shown names (one to a name), with their own names.
    QMap<QString, bool> m_users;
    QMap<QString, CZQString> m_userNames;
    QLocale m_locale;
};
