// The main window's address bar: "Address:", one text field and a Go button.
// It shows the client link of whatever the active view has selected (set from
// outside, through the toolbar manager) and opens what the user types or
// pastes: a "tmox://" link in the main window, a web address outside the
// client.
#pragma once

#include <QFrame>
#include <QPointer>

#include "gui/framework/widgets/MOXQMacAddressLineEdit.h"

class MOXMainWindowHost;
class QMainWindow;
class QMenu;
class QPushButton;
class QToolBar;

// The bar's text field. Copying turns blanks and "@" into "%20" and "%40",
// pasting turns them back; focus changes are reported except while its
// context menu runs.
class CMOXAddressLineEdit : public MOXQMacAddressLineEdit {
    Q_OBJECT

public:
    explicit CMOXAddressLineEdit(QWidget* parent = nullptr);
    ~CMOXAddressLineEdit() override;

    void FreeContextMenu();

signals:
    void signalFocusIn();
    void signalFocusOut();

public slots:
    void copy();
    void paste();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QMenu* m_openMenu = nullptr;
};

class CMOXAddressToolbar : public QFrame {
    Q_OBJECT

public:
    // In a Qt tool bar of its own ("toolbarAddress", hidden) in the main window.
    CMOXAddressToolbar(MOXMainWindowHost* docWindow, QMainWindow* mainWindow);
    // Inside a tool bar widget of another kind.
    CMOXAddressToolbar(MOXMainWindowHost* docWindow, QWidget* customToolbar);
    // The native tool bar's address item ("frameAddress").
    explicit CMOXAddressToolbar(MOXMainWindowHost* docWindow);

    // Shows a client link; any other text empties the field.
    void SetAddressToolbarText(const QString& text);
    // On: a styled frame, and the field takes no focus and Go does nothing.
    void SetDragMode(bool on);
    bool IsDragMode() const { return m_dragMode; }

    CMOXAddressLineEdit* LineEdit() const { return m_lineEdit; }
    QPushButton* GoButton() const { return m_goButton; }
    QToolBar* ToolBar() const { return m_toolBar; }

signals:
    void signalFocusIn();
    void signalFocusOut();

public slots:
    // Opens what the field holds.
    void slotHandleGoToAddress();

private:
    void Init(bool ownToolBar, QMainWindow* mainWindow);
    // The main window while it lives, else null.
    MOXMainWindowHost* DocWindow() const { return m_docWindowAlive ? m_docWindow : nullptr; }

    bool m_dragMode = false;
    QToolBar* m_toolBar = nullptr;
    CMOXAddressLineEdit* m_lineEdit = nullptr;
    QPushButton* m_goButton = nullptr;
    MOXMainWindowHost* m_docWindow = nullptr;
    QPointer<QMainWindow> m_docWindowAlive;
};
