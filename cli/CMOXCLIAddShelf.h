// The shelf management commands: "tmox addshelf" creates a shelf in a
// mainline (optionally shared), "tmox rmshelf" deletes one with its contents
// and "tmox lsshelf" lists shelves or shows one shelf's details. None of them
// touches local files.
#pragma once

#include <cstdint>
#include <vector>

#include "cli/CMOXCLICommand.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"

class CMOXShelf;
class CMOXShelfList;
struct CMOXUserSummaryEntry;

class CMOXCLIAddShelf : public CMOXCLICommand {
public:
    static const char* const kUsage;
    static constexpr uint32_t kMaxNameBytes = 255;
    static constexpr uint32_t kMaxDescriptionBytes = 1024;

    CMOXCLIAddShelf();
    ~CMOXCLIAddShelf() override;
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

protected:
    CZQString m_shelfName;
    CZQString m_description;
    CZQString m_mainline;
    CZQStringList m_sharedUsers;
    bool m_sharedWithAll = false;
};

class CMOXCLIRmShelf : public CMOXCLICommand {
public:
    static const char* const kUsage;

    CMOXCLIRmShelf();
    ~CMOXCLIRmShelf() override;
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

protected:
    CZQString m_shelfName;
    CZQString m_mainline;
    CZQString m_owner;
};

class CMOXCLILsShelf : public CMOXCLICommand {
public:
    static const char* const kUsage;
    // List scope: the low byte includes shared shelves, the high byte lists
    // every shelf the user may see.
    static constexpr uint16_t kScopeIncludeShared = 0x0001;
    static constexpr uint16_t kScopeAllVisible = 0x0100;

    CMOXCLILsShelf();
    ~CMOXCLILsShelf() override;
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

    // The user list gives the names of the owner and shared user ids.
    void ShowSingleShelfDetails(const CMOXShelf* shelf, const std::vector<CMOXUserSummaryEntry>* users);
    void ShowShelfList(const CMOXShelfList* shelves, const std::vector<CMOXUserSummaryEntry>* users);

protected:
    CZQString m_shelfName;
    CZQString m_mainline;
    CZQString m_branch;
    CZQString m_owner;
    uint16_t m_scope = 0;
};
