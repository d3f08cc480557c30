// CMOXQToolbarManager: the main window's toolbars. It says which toolbar each
// window kind gets (the main window and source views "com.corvane.MOX.SourceView",
// code review list, code review and shelves windows their own, any other
// window none), makes one button item per toolbar command of the command
// table (custom toolbar ids 3 to 81, identifiers "com.corvane.MOX." and the
// command's text without blanks, "&" and "."), gives every toolbar its own
// address item ("com.corvane.MOX.frameAddress", a frame holding the
// address field), and shows, hides, toggles,
// customises and re-attaches a window's toolbar. Every default item is also
// an allowed item, so every default item can be found.
//
// The identifiers are stored data (a user's arrangement is kept under the
// toolbar identifier) and never change. One manager per main window, made
// after the main window's command table; it reads the commands' texts once.
#pragma once

#include <QHash>

#include "gui/commands/CVRQToolbarManager.h"

class CMOXActions;
class MOXMainWindowHost;

extern const char* const g_cpszToolbarIdentifierPrefix;          // "com.corvane.MOX."
extern const char* const g_cpszSourceViewToolbarIdentifier;      // "com.corvane.MOX.SourceView"
extern const char* const g_cpszCodeReviewListToolbarIdentifier;  // "com.corvane.MOX.CodeReviewListWindow"
extern const char* const g_cpszCodeReviewToolbarIdentifier;      // "com.corvane.MOX.CodeReviewWindow"
extern const char* const g_cpszShelvesListToolbarIdentifier;     // "com.corvane.MOX.ShelvesListWindow"

class CMOXQToolbarManager : public CVRQToolbarManager {
    Q_OBJECT

public:
    CMOXQToolbarManager(MOXMainWindowHost* mainWindow, CMOXActions* commands);
    ~CMOXQToolbarManager() override;

    QString GetIdentifierForQMainWindow(QMainWindow* window) override;
    void InitializeDelegateForToolbar(CVRQMacToolbarDelegate* delegate, CVRQMacToolbar* toolbar,
                                      const QString& identifier) override;
    // The toolbar's own address item, made on first request; null for none.
    CVRQMacToolbarItem* BuildAddressToolbarItemForToolbar(CVRQMacToolbar* toolbar);

    void SetAddressToolbarTextInQMainWindow(const QString& text, QMainWindow* window) const;
    bool IsToolbarShownInQMainWindow(QMainWindow* window) const;
    void ShowToolbarInQMainWindow(QMainWindow* window, bool show) const;
    void ToggleToolbarInQMainWindow(QMainWindow* window) const;
    void HideToolbarsInQMainWindow(QMainWindow* window) const;
    void RunCustomizationPaletteOnQMainWindow(QMainWindow* window) const;
    void ResetDelegateInQMainWindow(QMainWindow* window) const;

    // The identifier of a command item for a command text.
    static QString IdentifierForCommandText(const QString& text);
    // The identifiers, after the prefix, of the source view's default items.
    static const QStringList& DefaultCommandItems();

private:
    MOXMainWindowHost* m_mainWindow;
    CMOXActions* m_commands;
    QHash<CVRQMacToolbar*, CVRQMacToolbarItem*> m_addressItems;
};
