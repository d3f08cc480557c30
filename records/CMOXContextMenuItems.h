// The user's choice of commands, and their order, in the branch, repository
// and file context menus: three lists of item numbers (0 a separator, 1 and up
// built-in commands, 100 and up plug-in commands), kept in the user's settings
// file and carried inside the user option records.
//
// This is the command-line build: no main window, so no plug-in commands and no
// item texts or icons; settings texts keep their decimal numbers only.
#pragma once

#include <cstdint>

#include "foundation/containers/LArray.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;
class CZQRegistry;

class CMOXContextMenuItems {
public:
    // Item numbers from 100 up name plug-in commands.
    static constexpr int32_t kFirstPluginItem = 100;

    // Three empty lists; the settings are not read.
    CMOXContextMenuItems();
    CMOXContextMenuItems(const CMOXContextMenuItems&) = delete;
    CMOXContextMenuItems& operator=(const CMOXContextMenuItems&) = delete;
    virtual ~CMOXContextMenuItems();

    // The three settings keys; a missing key leaves that menu empty.
    bool Read(const CZQRegistry& registry);
    // The three settings keys, each item's number followed by ";" (plug-in
    // numbers skipped: this build has no plug-in commands to name).
    bool Write(CZQRegistry& registry) const;

    // Settings form: every token followed by ";". Reading keeps the decimal
    // numbers and "0"; a final token without ";" is ignored.
    void BuildArrayFromRegistryString(const CZQString& text, LArray& list) const;
    CZQString BuildRegistryStringFromArray(const LArray& list) const;
    // Plain numeric form: every number in decimal followed by ";".
    static void BuildArrayFromDbString(const CZQString& text, LArray& list);
    static void BuildDbStringFromArray(const LArray& list, CZQString& out);

    // Items other than separators; 0 for null.
    static uint32_t GetNonSeperatorCount(const LArray* list);

    // Three u32 counts each followed by their i32 item numbers (branch,
    // repository, file).
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);

    // Copies the three lists; null or this record does nothing.
    void CopyFrom(const CMOXContextMenuItems* other);
    // No plug-in commands in this build.
    void CopyPluginPointersFrom(const CMOXContextMenuItems* other);

    LArray& GetBranchItems() { return m_branch; }
    LArray& GetRepositoryItems() { return m_repository; }
    LArray& GetFileItems() { return m_file; }
    const LArray& GetBranchItems() const { return m_branch; }
    const LArray& GetRepositoryItems() const { return m_repository; }
    const LArray& GetFileItems() const { return m_file; }

private:
    LArray m_branch;
    LArray m_repository;
    LArray m_file;
};
