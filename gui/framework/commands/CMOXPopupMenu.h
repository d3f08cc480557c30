// CMOXPopupMenu: the client's menu class. CreateMenu appends the entries of
// one menu kind (the ten menus of the bar, the context and header menus)
// taken from a command table: the menus hold no commands of their own, so a
// command's state shows alike wherever it is carried. Submenus are
// CMOXPopupMenus parented to the widget the menu was made for, not to the
// menu. CreateMenu connects nothing and enables nothing. The main window's
// menu-bar builder, CMOXGUIPopupMenu, is the main window's own
// (gui/mainframe/CMOXGUIPopupMenu.h).
#pragma once

#include <QList>
#include <QMenu>
#include <QString>
#include <cstdint>

class CMOXActions;
class CMOXClientDoc;
class CMOXContextMenuItems;
class CMOXPluginAction;

class CMOXPopupMenu : public QMenu {
    Q_OBJECT

public:
    // The menu kinds: 1-10 the bar, 11-44 context and header menus.
    enum MOXMenu {
        MenuFile = 1,
        MenuEdit,
        MenuView,
        MenuActivities,
        MenuRepository,
        MenuBranch,
        MenuBookmarks,
        MenuTools,
        MenuWindow,
        MenuHelp,
        MenuUsers,
        MenuSecurityGroups,
        MenuRepositoryTree,
        MenuRepositoryBrowser,
        MenuBranchTree,
        MenuFileList,
        MenuFileListHeader,
        MenuHistory,
        MenuHistoryHeader,
        MenuPendingChangelists,
        MenuCommittedChangelists,
        MenuRepositoryProperties,
        MenuActivityLog,
        MenuBranchDiff,
        MenuDirectoryBrowser,
        MenuAnnotateHeader,
        MenuShelves,
        MenuShelvesHeader,
        MenuLabels,
        MenuWorkingDirDiff,
        MenuCodeReviewList,
        MenuCodeReviewListHeader,
        MenuCodeReviewFiles,
        MenuCodeReviewFilesHeader,
        MenuCodeReviewComments,
        MenuAnalyzeRisk,
        MenuAnalyzeRiskHeader,
        MenuReports,
        MenuCodeReviewDiffOptions,
        MenuViewEditDisplayOptions,
        MenuAnalyzerFile,
        MenuAnalyzerActions,
        MenuAnalyzerHelp,
        MenuStarTeamConvert,
    };

    // The title of the Tools menu's submenu of the issue-tracker integration.
    static constexpr char kIntegrationMenuTitle[] = "&Issue Tracking Integration";

    CMOXPopupMenu(QWidget* parent, CMOXClientDoc* doc);

    // The menu entry of a plug-in command a user's layout names: the plug-in
    // commands are the desktop's, which installs this with the main
    // window's layout record; until then a layout's plug-in items are left
    // out. Null takes it away again.
    using PluginEntry = QAction* (*)(CMOXPluginAction* command);
    static void InstallPluginEntry(PluginEntry entry);

    // Appends the entries of the kind to the target (the menu itself in the
    // two-argument form); false, adding nothing, for a null table or target
    // or a kind outside 1-44. A command whose group the table has not built
    // is left out.
    bool CreateMenu(MOXMenu kind, const CMOXActions* actions);
    bool CreateMenu(MOXMenu kind, const CMOXActions* actions, CMOXPopupMenu* target);

    // The first of the menu's own entries, in menu order, whose object name
    // is exactly the name; submenus are not searched. Null when none is.
    QObject* FindAction(const QString& name) const;

    // The command of a numbered item of the branch tree, repository tree or
    // file list menu (a dual command's menu action; branch item 10 is
    // "Re&name Branch..."). Null for a number outside the menu's table and
    // for the submenus the menu builds itself (branch 14 and 21, file 18).
    static QAction* SourceViewItemCommand(MOXMenu kind, int32_t item, const CMOXActions& actions);

    // Reshapes the version entries of a code review comment menu for the
    // comparison layout (0 left/right, 1 top/bottom, 2 old/new, else one
    // "to" version only) and the versions offered: two or more versions show
    // a submenu of "Version N" entries (data N), one shows the single
    // command, none a disabled command. Does nothing when the menu has not
    // all four version entries.
    void UpdateCodeReviewCommentVersionItems(int16_t layout, const QList<quint32>& fromVersions,
                                             const QList<quint32>& toVersions);

    CMOXPopupMenu* m_pStateMenu = nullptr;
    QWidget* m_pParentWidget;
    CMOXClientDoc* m_pDoc;
    // The user's context-menu layout, taken from the document on first use;
    // not owned.
    CMOXContextMenuItems* m_pContextMenuItems = nullptr;

private:
    // A new submenu of the target: its title goes on the entry in the
    // target, or on the submenu itself when asked.
    CMOXPopupMenu* AddSubmenu(CMOXPopupMenu* target, const QString& title, bool titleOnMenu = false);
    void AddBarEntries(MOXMenu kind, const CMOXActions& a, CMOXPopupMenu* target);
    void AddContextEntries(MOXMenu kind, const CMOXActions& a, CMOXPopupMenu* target);
    // The source view's branch tree, repository tree and file list menus:
    // the user's layout of numbered items when it lists any for the menu,
    // else the built-in default. The file list's "S&tate" submenu is kept
    // in m_pStateMenu.
    void AddSourceViewEntries(MOXMenu kind, const CMOXActions& a, CMOXPopupMenu* target);
    void AddSourceViewItem(MOXMenu kind, int32_t item, const CMOXActions& a, CMOXPopupMenu* target,
                           bool defaultMenu);
};
