// CMOXSecurity: the command ids granted to the logged-in user, which every
// guarded command asks through CanUserDo, and the fixed catalogue of security
// commands (category, command key and display text of every id) with which
// categories and commands are parsed, listed and sorted for display.
#pragma once

#include <cstdint>

#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/records/CPermissions.h"

class CZQReqBuffer;
class CZQString;
class CZQStringList;

// The catalogue's command ids per category, in display order. The values are
// shared with the server.
inline constexpr uint32_t kMOXSecurity_GeneralCmds[16] = {62, 63, 64, 66, 84, 98, 3,  9,
                                                          40, 51, 57, 76, 73, 83, 88, 90};
inline constexpr uint32_t kMOXSecurity_AdminCmds[28] = {1,  5,  7,  85, 11, 12, 30, 69, 44, 50,
                                                        52, 56, 58, 67, 70, 71, 77, 78, 74, 75,
                                                        79, 81, 82, 89, 91, 93, 94, 95};
inline constexpr uint32_t kMOXSecurity_UsersCmds[5] = {13, 14, 15, 16, 20};
inline constexpr uint32_t kMOXSecurity_GroupsCmds[4] = {21, 22, 23, 24};
inline constexpr uint32_t kMOXSecurity_FilesCmds[15] = {43, 25, 26, 49, 27, 28, 47, 31,
                                                        32, 33, 41, 42, 68, 72, 87};
inline constexpr uint32_t kMOXSecurity_BranchCmds[17] = {34, 35, 36, 53, 37, 48, 60, 61, 54,
                                                         55, 38, 39, 86, 80, 46, 45, 97};

class CMOXSecurity {
public:
    CMOXSecurity();
    CMOXSecurity(const CMOXSecurity&) = delete;
    CMOXSecurity& operator=(const CMOXSecurity&) = delete;
    virtual ~CMOXSecurity();

    // Wire form: the granted set as an array of 4-byte ids (u32 item size,
    // u32 count, the ids). A set that is short, or not empty and not of
    // 4-byte items, leaves the granted set empty and gives false.
    virtual bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    virtual bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    virtual void ClearAllEnabledCmds();

    // True when the id is granted (binary search once the set is sorted
    // numerically, linear before).
    bool CanUserDo(uint32_t commandId) const;

    // Removes each id of ids; the set is not re-sorted.
    void RemoveFromEnabledCmds(const CAdvDynamicArray& ids);
    // Each merge ends with the set in ascending numeric order. OR into an
    // empty set takes the ids as they are, duplicates included.
    void MergeEnabledCmdsWithOR(const CAdvDynamicArray& ids);
    void MergeEnabledCmdsWithXOR(const CAdvDynamicArray& ids);
    void MergeEnabledCmdsWithAND(const CAdvDynamicArray& ids);
    void SortCmdsForFastCanUserDo();
    // Display order; the set is searched linearly afterwards.
    void SortCmdsForDisplayOrder();

    // The file permission bits that the granted "Files (Default)" ids stand for.
    operator CPermissions() const;

    // A heap copy through the wire form; the caller owns it.
    CMOXSecurity* Clone() const;
    // Replaces the granted set by other's.
    void CopyFrom(const CMOXSecurity& other);

    const CAdvDynamicArray& GetEnabledCmds() const { return m_enabledCmds; }

    // ---- the catalogue ----
    // Appends the id that command names in category (its key or display
    // text, case ignored), or every id of the category for "All"; an id the
    // array holds is not added again. False, with ids unchanged, when the
    // category or command is unknown.
    static bool AddCmdsToCAdvArrayFromCategoryCmdStr(CAdvDynamicArray& ids, const CZQString& category,
                                                     const CZQString& command);
    // Each appends, in display order, the category's ids that ids lacks.
    static void AddGeneralCmdsToArray(CAdvDynamicArray& ids);
    static void AddAdminCmdsToArray(CAdvDynamicArray& ids);
    static void AddUsersCmdsToArray(CAdvDynamicArray& ids);
    static void AddGroupsCmdsToArray(CAdvDynamicArray& ids);
    static void AddFilesCmdsToArray(CAdvDynamicArray& ids);
    static void AddBranchCmdsToArray(CAdvDynamicArray& ids);
    // Appends each of the count values that ids lacks.
    static void AddCmdsToCAdvArrayFromSimpleArray(CAdvDynamicArray& ids, const uint32_t* values, uint32_t count);
    // For a catalogue id: its category name, command key and display text.
    // Key and text are emptied first; the category is left alone for an id
    // outside the catalogue (false).
    static bool MapCmdIdToCategoryCmdStr(uint32_t commandId, CZQString& category, CZQString& key,
                                         CZQString& text);
    // One of the six names or "Files", case ignored; canonical (when given)
    // gets the name as listed ("Files (Default)" for "Files").
    static bool IsCategoryNameValid(const CZQString& name, CZQString* canonical = nullptr);
    // Empties list (deleting its strings) and appends the six names in order.
    static void FetchListOfCategories(CZQStringList& list);
    // Sorts an array of 4-byte ids into display order (a keep-sorted array
    // stays as it is).
    static void SortCmdsInArray(CAdvDynamicArray& ids);

protected:
    CAdvDynamicArray m_enabledCmds;
};

// Display-order comparison of two command ids (-1, 0, 1); context is unused.
// Ids outside the catalogue come after every catalogue id and equal one another.
int CompareSecurityCommands(uint32_t a, uint32_t b, void* context);
