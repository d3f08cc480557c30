// CPermissions: the file operations a security group allows in a repository,
// fifteen bits held in one u32 (0x7FFF = every operation), with the texts
// the dialogs and the command line show and parse.
#pragma once

#include <cstdint>

class CZQReqBuffer;
class CZQString;

// One permission bit with its display text and its command-line key.
struct CPermissionText {
    uint32_t bit;
    const char* text;
    const char* key;
};
// The fifteen bits in display order.
extern const CPermissionText gPermissionToStringList[15];

// The "Files (Default)" security command ids and the permission bit each
// stands for.
struct CSecurityCmdToPermission {
    uint32_t commandId;
    uint32_t bit;
};
extern const CSecurityCmdToPermission gMOXSecurityToPermissionsMap[15];

class CPermissions {
public:
    static constexpr uint32_t kAllPermissions = 0x7FFFu;

    // Keeps the low 15 bits only.
    explicit CPermissions(uint32_t bits = 0) : m_bits(bits & kAllPermissions) {}

    // Both combine and then keep the low 15 bits.
    CPermissions& operator|=(const CPermissions& other);
    CPermissions& operator&=(const CPermissions& other);

    // True when every bit of mask is set (so always for 0).
    bool CanUserDo(uint32_t mask) const { return (m_bits & mask) == mask; }
    // Clears those of the 15 bits that mask has; other bits stay.
    void RemovePermission(uint32_t mask) { m_bits &= ~(mask & kAllPermissions); }

    // The bit a command key names (ASCII case ignored), every bit for "all",
    // the empty set for anything else (display texts included).
    static CPermissions GetPermissionByCommandString(const CZQString& key);
    // Adds the bits the key names; false, with the set unchanged, when none.
    bool AddPermissionByCommandString(const CZQString& key);

    // The display text of one bit; any other value leaves text unchanged.
    static void GetGUITextForPermission(uint32_t bit, CZQString& text);
    // "None", "List-only", "Read-only", "All" or "Some" for the exact mask.
    void GetQuickDescription(CZQString& text) const;
    static void GetQuickDescription(uint32_t mask, CZQString& text);
    // The bit of a "Files (Default)" command id; every bit for other ids, so
    // a check of a non-file command requires the whole set.
    static uint32_t ConvertMOXPermToCPerms(uint32_t commandId);

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    // Reads 4 bytes unmasked (0 on a short buffer).
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);

    uint32_t GetBits() const { return m_bits; }
    bool operator==(const CPermissions& o) const { return m_bits == o.m_bits; }
    bool operator!=(const CPermissions& o) const { return m_bits != o.m_bits; }

private:
    uint32_t m_bits;
};

CPermissions operator|(const CPermissions& a, const CPermissions& b);
CPermissions operator&(const CPermissions& a, const CPermissions& b);
