// The user's choice of commands, and their order, in the branch, repository
// and file context menus: three lists of item numbers (0 a separator, 1 and up
// built-in commands, 100 and up plug-in commands), kept in the user's settings
// file and carried inside the user option records.
//
// Plug-in commands belong to the desktop client's main window. The desktop
// client installs a plug-in host (when its main window builds its record):
// from then on a record with a main window finds the commands its settings
// name, keeps one list of them per menu, and writes them back by their text.
// Without the host (the command-line client) there are no plug-in commands:
// settings texts keep their decimal numbers only.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/containers/LArray.h"
#include "foundation/text/CZQString.h"

class MOXMainWindowHost;
class CMOXPluginAction;
class CZQReqBuffer;
class CZQRegistry;
class QIcon;

class CMOXContextMenuItems {
public:
    // Item numbers from 100 up name plug-in commands.
    static constexpr int32_t kFirstPluginItem = 100;

    enum Menu { kBranchMenu = 0, kRepositoryMenu = 1, kFileMenu = 2 };

    // What the desktop client answers about its plug-in commands: the
    // command a menu offers under a text (null when none), and a command's
    // text as its description gives it.
    struct PluginHost {
        CMOXPluginAction* (*find)(MOXMainWindowHost* window, Menu menu, const CZQString& text);
        CZQString (*text)(const CMOXPluginAction* action);
    };
    // Once, by the desktop client; null takes it away again.
    static void InstallPluginHost(const PluginHost* host);
    static const PluginHost* GetPluginHost();

    // No main window. With the plug-in host installed (the desktop client)
    // the user's settings file is read (a plug-in command then has no window
    // to be found in); without it the three lists start empty.
    CMOXContextMenuItems();
    // Desktop client: the main window's record. Reads the user's settings
    // file, finding the plug-in commands it names.
    explicit CMOXContextMenuItems(MOXMainWindowHost* window);
    CMOXContextMenuItems(const CMOXContextMenuItems&) = delete;
    CMOXContextMenuItems& operator=(const CMOXContextMenuItems&) = delete;
    virtual ~CMOXContextMenuItems();

    // The three settings keys; a missing key leaves that menu empty.
    bool Read(const CZQRegistry& registry);
    // The three settings keys in the settings form. Without the plug-in
    // host nothing is written (the stored layouts' plug-in entries could not
    // be named again) and the answer is true.
    bool Write(CZQRegistry& registry) const;

    // Settings form: every token followed by ";" (a final token without ";"
    // is ignored). Reading keeps the decimal numbers and "0"; with a main
    // window a "|" token names a plug-in command of the menu (";" in its
    // text written as the character 7), appended to the menu's plug-in list
    // and kept as 100 plus its place there. Writing names each plug-in item
    // by its command's text (nothing for a number beyond the list); without
    // the plug-in host every number is written in decimal.
    void BuildArrayFromRegistryString(const CZQString& text, LArray& list);
    CZQString BuildRegistryStringFromArray(const LArray& list) const;
    // Plain numeric form: every number in decimal followed by ";".
    static void BuildArrayFromDbString(const CZQString& text, LArray& list);
    static void BuildDbStringFromArray(const LArray& list, CZQString& out);

    // Items other than separators; 0 for null.
    static uint32_t GetNonSeperatorCount(const LArray* list);

    // Three u32 counts each followed by their i32 item numbers (branch,
    // repository, file); plug-in items travel as their numbers.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);

    // Copies the three lists, the other's main window when it has one, and
    // its plug-in lists (the pointers); null or this record does nothing.
    void CopyFrom(const CMOXContextMenuItems* other);
    // Only the other's three plug-in lists; null does nothing.
    void CopyPluginPointersFrom(const CMOXContextMenuItems* other);

    // Desktop client only (defined with the main window's plug-ins): the
    // text of an item as shown, without "&" marks, and its icon. Empty and
    // the null icon without a main window or before its command table exists.
    CZQString GetTextForBranchMenuEnum(int32_t item) const;
    CZQString GetTextForRepoMenuEnum(int32_t item) const;
    CZQString GetTextForFileMenuEnum(int32_t item) const;
    QIcon GetIconForBranchMenuEnum(int32_t item) const;
    QIcon GetIconForRepoMenuEnum(int32_t item) const;
    QIcon GetIconForFileMenuEnum(int32_t item) const;

    LArray& GetBranchItems() { return m_branch; }
    LArray& GetRepositoryItems() { return m_repository; }
    LArray& GetFileItems() { return m_file; }
    const LArray& GetBranchItems() const { return m_branch; }
    const LArray& GetRepositoryItems() const { return m_repository; }
    const LArray& GetFileItems() const { return m_file; }

    MOXMainWindowHost* GetMainWindow() const { return m_window; }
    // A menu's plug-in commands in list order (not owned), and the one an
    // item number names: null below 100 or beyond the list.
    std::vector<CMOXPluginAction*>& GetPluginActions(Menu menu) { return m_plugins[menu]; }
    const std::vector<CMOXPluginAction*>& GetPluginActions(Menu menu) const { return m_plugins[menu]; }
    CMOXPluginAction* GetPluginAction(Menu menu, int32_t item) const;

private:
    // The user's settings file, read as the constructors with a main window do.
    void ReadUserSettings();
    // The menu a list of this record belongs to; false for any other list.
    bool MenuOfList(const LArray& list, Menu& menu) const;
    CZQString TextForMenuEnum(Menu menu, int32_t item) const;
    QIcon IconForMenuEnum(Menu menu, int32_t item) const;

    LArray m_branch;
    LArray m_repository;
    LArray m_file;
    MOXMainWindowHost* m_window = nullptr;
    std::vector<CMOXPluginAction*> m_plugins[3];
};
