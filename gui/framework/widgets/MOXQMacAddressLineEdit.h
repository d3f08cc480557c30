// MOXQMacAddressLineEdit: the address field of the main window's toolbar, a
// widget hosting one text field (MOXNSTextField) and offering the few
// line-edit operations the address bar uses. The text lives only in the
// field. selectedText is always empty and createStandardContextMenu always
// null: copying goes through the field's own keys and menu, whose visible
// entries are the Cut, Copy and Paste ones, then Delete (which empties the
// whole field), Select All and separators. Return emits returnPressed once.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

class MOXQMacAddressLineEdit;
class QMenu;

class MOXNSTextField : public QLineEdit {
    Q_OBJECT

public:
    explicit MOXNSTextField(QWidget* parent = nullptr);

    void setLineEditParent(MOXQMacAddressLineEdit* parent) { m_lineEditParent = parent; }
    // The menu the field shows: entries whose text (mnemonics and shortcut
    // left out) begins with none of "Cut", "Copy" and "Paste", and every
    // entry with a submenu, are hidden; Delete, a separator, Select All and a
    // separator follow the "Paste" entry (at the top without one).
    QMenu* TrimContextMenu(QMenu* menu);
    // Control with no other modifier: X, C, V and A cut, copy, paste and
    // select all; true when the key was taken.
    bool PerformKeyEquivalent(QKeyEvent* event);

public slots:
    void enterKeyDetected();
    // Empties the whole field, whatever is selected.
    void deleteAll();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<MOXQMacAddressLineEdit> m_lineEditParent;
};

class MOXQMacAddressLineEdit : public QWidget {
    Q_OBJECT

public:
    explicit MOXQMacAddressLineEdit(QWidget* parent = nullptr);
    ~MOXQMacAddressLineEdit() override;

    void setText(const QString& text);
    void SetAddressToolbarText(const QString& text);
    void clear();
    QString text() const;
    QString selectedText() const { return QString(); }
    bool isReadOnly() const { return false; }
    // Appends at the end of the text, wherever the cursor is.
    void insert(const QString& text);
    QMenu* createStandardContextMenu() { return nullptr; }
    void ReturnKeyPressed();
    // The hosted field, or null.
    MOXNSTextField* TextField() const;

signals:
    void returnPressed();
};
