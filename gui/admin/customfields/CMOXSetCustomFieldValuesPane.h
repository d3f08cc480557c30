// CMOXSetCustomFieldValuesPane: the custom field values pane, one row per
// custom field definition of the server, placed by its host in a scroll
// area.
//
// This holds what the panes built on it share: the document, the owned copy
// of the definitions, one row control per definition in definition order (a
// null entry for a definition that gets no row), the changes-made flag, the
// users by name with their active flag, the number locale and the integer
// and decimal validators. The editors of one file's values are not laid out
// here: BuildCustomFieldsPane only keeps the definitions copy, and a derived
// pane builds its own rows.
#pragma once

#include <QList>
#include <QLocale>
#include <QMap>
#include <QString>
#include <QWidget>

class CMOXClientDoc;
class CMOXCustomFieldList;
class CMOXFileListObj;
class CVRLineEditValidator;

// The locale custom field numbers are written and read in: the user's,
// with group separators neither written nor accepted.
QLocale MOXCustomFieldNumberLocale();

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
    // the cache, sorted by order number. True when rows were built.
    virtual bool BuildCustomFieldsPane(bool refresh);
    // A grid layout: the editors' column stretches 5, the next one 1.
    virtual void ResizeControls();
    void InitializeCtrls();
    // Every user of the cached user summaries not marked for deletion, name
    // to active flag; empty without a connection.
    void BuildMOXUserQStringList();

    const CMOXCustomFieldList* GetDefinitions() const { return m_definitions; }
    const QList<QWidget*>& GetRowControls() const { return m_rowControls; }
    const QMap<QString, bool>& GetUsers() const { return m_users; }
    const QLocale& GetNumberLocale() const { return m_locale; }

protected:
    // A grid layout: column editors stretches 5, column trailing 1.
    void StretchColumns(int editors, int trailing);

    CMOXClientDoc* m_doc;
    CVRLineEditValidator* m_intValidator;
    CVRLineEditValidator* m_floatValidator;
    CMOXCustomFieldList* m_definitions = nullptr;  // owned
    QList<QWidget*> m_rowControls;                 // per definition; null: no row
    bool m_changesMade = false;
    bool m_readOnly;
    bool m_useDefaults;
    QMap<QString, bool> m_users;
    QLocale m_locale;
};
