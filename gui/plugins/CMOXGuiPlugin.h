// A GUI plug-in: one description file read at start-up (or added later by
// the reports dialog), with the menus it puts on the menu bar or into other
// menus and the commands it adds to those menus and to the source view's
// branch, repository and file right-click menus.
//
// Status codes (lower is worse): 0 unsupported version, 1 not a readable
// description, 2 part of it invalid or a command placed nowhere, 3 a
// program missing, 4 a program not executable, 5 in order.
#pragma once

#include <QAction>
#include <QIcon>
#include <QList>
#include <QMenu>

#include "foundation/text/CZQString.h"
#include "gui/plugins/CMOXPluginItem.h"

class MOXMainWindowHost;
class CMOXPluginCommand;

// A menu a description adds; parentless, deleted only by its plug-in. Its
// visibility rules hide or show its entry in the menu that holds it.
class CMOXPluginMenu : public QMenu, public CMOXPluginItem {
public:
    // An empty title makes the menu invalid with status 2.
    explicit CMOXPluginMenu(const QString& title);
    ~CMOXPluginMenu() override;

    void ShowItem(bool show) override;
    void EnableItem(bool enable) override;
    QString displayText() const override { return title(); }
};

// A command a description adds. Its Qt parent is the main window.
class CMOXPluginAction : public QAction, public CMOXPluginItem {
    Q_OBJECT

public:
    enum : uint8_t {
        kAllowBranch = 0x01,
        kAllowRepository = 0x02,
        kAllowFile = 0x04,
        kDuplicateBranch = 0x08,
        kDuplicateRepository = 0x10,
        kDuplicateFile = 0x20,
    };

    // Takes the icon (may be null); an empty text makes the action invalid
    // and hidden.
    CMOXPluginAction(MOXMainWindowHost* window, const QString& text, QIcon* icon);
    ~CMOXPluginAction() override;

    void ShowItem(bool show) override;
    void EnableItem(bool enable) override;
    QString displayText() const override { return text(); }

    void SetAllowBranchContext() { SetFlag(kAllowBranch); }
    void SetAllowRepositoryContext() { SetFlag(kAllowRepository); }
    void SetAllowFileContext() { SetFlag(kAllowFile); }
    void SetIsDuplicateInBranchContext() { SetFlag(kDuplicateBranch); }
    void SetIsDuplicateInRepositoryContext() { SetFlag(kDuplicateRepository); }
    void SetIsDuplicateInFileContext() { SetFlag(kDuplicateFile); }
    bool IsAllowedInBranchContext() const { return (m_contextFlags & kAllowBranch) != 0; }
    bool IsAllowedInRepositoryContext() const { return (m_contextFlags & kAllowRepository) != 0; }
    bool IsAllowedInFileContext() const { return (m_contextFlags & kAllowFile) != 0; }
    // Allowed there and not a duplicate: offered in that menu.
    bool IsOfferedInBranchContext() const { return Offered(kAllowBranch, kDuplicateBranch); }
    bool IsOfferedInRepositoryContext() const { return Offered(kAllowRepository, kDuplicateRepository); }
    bool IsOfferedInFileContext() const { return Offered(kAllowFile, kDuplicateFile); }
    bool IsAllowedInAnyContext() const { return (m_contextFlags & (kAllowBranch | kAllowRepository | kAllowFile)) != 0; }
    uint8_t GetContextFlags() const { return m_contextFlags; }

    // Appends the action to the menu (null: nothing).
    void AddActionToMenu(QMenu* menu);
    bool IsInMainMenu() const { return m_inMainMenu; }
    // False for null, and when a command is already set: then the action
    // becomes invalid and the caller keeps (and deletes) the new command.
    bool SetCommand(CMOXPluginCommand* command);
    CMOXPluginCommand* GetCommand() const { return m_command; }
    bool HasIcon() const { return m_icon != nullptr; }
    // Takes the icon and shows it (the reports icon of a report command).
    void SetOwnedIcon(QIcon* icon);
    void ResetStatus();
    // Hides the action and marks it invalid.
    void Invalidate();

public slots:
    void slotActionTriggered();

private:
    void SetFlag(uint8_t flag) {
        m_contextFlags |= flag;
        ResetStatus();
    }
    bool Offered(uint8_t allow, uint8_t duplicate) const {
        return (m_contextFlags & allow) != 0 && (m_contextFlags & duplicate) == 0;
    }
    bool IsPlaced() const;

    MOXMainWindowHost* m_window;
    bool m_inMainMenu = false;
    uint8_t m_contextFlags = 0;
    CMOXPluginCommand* m_command = nullptr;
    QIcon* m_icon = nullptr;
};

class CMOXGuiPlugin {
public:
    // Reads and parses the file (an absolute native path).
    CMOXGuiPlugin(MOXMainWindowHost* window, const CZQString& path);
    CMOXGuiPlugin(const CMOXGuiPlugin&) = delete;
    CMOXGuiPlugin& operator=(const CMOXGuiPlugin&) = delete;
    virtual ~CMOXGuiPlugin();

    const CZQString& GetPath() const { return m_path; }
    int GetStatus() const { return m_status; }
    void SetStatus(int status) { m_status = status; }
    // Codes 0 to 4 their texts; any other "Loaded successfully".
    QString GetStatusText() const;
    static QString StatusText(int status);

    void AddPluginMenu(CMOXPluginMenu* menu);
    void AddPluginAction(CMOXPluginAction* action);
    const QList<CMOXPluginMenu*>& GetMenus() const { return m_menus; }
    const QList<CMOXPluginAction*>& GetActions() const { return m_actions; }

    // Worsens the status to the worst item status; back to 5 only when every
    // item is in order; never away from 0 or 1.
    void ResetStatus();
    void UpdateEnablingAndVisibility(CMOXPluginEnvironment& snapshot);
    // Marks the candidate and every action of the same text (case and
    // mnemonic included) sharing a context menu with it as duplicates
    // there; false when anything was marked.
    bool ValidateContextMenuPluginActions(CMOXPluginAction* candidate);
    CMOXPluginAction* FindBranchContextMenuPluginAction(const CZQString& text) const;
    CMOXPluginAction* FindRepositoryContextMenuPluginAction(const CZQString& text) const;
    CMOXPluginAction* FindFileContextMenuPluginAction(const CZQString& text) const;

private:
    CZQString m_path;
    int m_status = kPluginStatusLoaded;
    QList<CMOXPluginMenu*> m_menus;
    QList<CMOXPluginAction*> m_actions;
};
