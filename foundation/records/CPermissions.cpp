#include "foundation/records/CPermissions.h"

#include <cstring>

#include "foundation/text/CZQString.h"
#include "foundation/wire/CZQReqBuffer.h"

const CPermissionText gPermissionToStringList[15] = {
    {0x1, "View Repository List", "RepoListVisible"},
    {0x2, "Add File", "Add"},
    {0x4, "Remove File", "Remove"},
    {0x8, "Get File", "Get"},
    {0x10, "Check In File", "CheckIn"},
    {0x20, "Change File Type", "ChangeType"},
    {0x40, "Change File Properties", "ChangeProperties"},
    {0x80, "View File History", "History"},
    {0x100, "Share File", "ShareFiles"},
    {0x200, "Break Shares", "BreakShares"},
    {0x400, "Rename File", "Rename"},
    {0x800, "Destroy File", "Destroy"},
    {0x1000, "Set Custom Field Values", "SetCustomFieldValues"},
    {0x2000, "Change File State", "ChangeFileState"},
    {0x4000, "Move", "Move"},
};

const CSecurityCmdToPermission gMOXSecurityToPermissionsMap[15] = {
    {43, 0x1},   {25, 0x2},    {26, 0x4},    {27, 0x8},    {28, 0x10},
    {31, 0x20},  {32, 0x40},   {33, 0x80},   {41, 0x100},  {42, 0x200},
    {47, 0x400}, {49, 0x800},  {68, 0x1000}, {72, 0x2000}, {87, 0x4000},
};

namespace {

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The whole key equals word, ASCII case ignored whatever the locale.
bool EqualsIgnoringAsciiCase(const CZQString& key, const char* word) {
    if (key.GetLength() != std::strlen(word)) return false;
    const char* p = key.GetSafeStringPtr();
    for (uint32_t i = 0; i < key.GetLength(); ++i)
        if (AsciiLower(p[i]) != AsciiLower(word[i])) return false;
    return true;
}

}  // namespace

CPermissions& CPermissions::operator|=(const CPermissions& other) {
    m_bits = (m_bits | other.m_bits) & kAllPermissions;
    return *this;
}

CPermissions& CPermissions::operator&=(const CPermissions& other) {
    m_bits = (m_bits & other.m_bits) & kAllPermissions;
    return *this;
}

CPermissions operator|(const CPermissions& a, const CPermissions& b) {
    CPermissions r(a.GetBits());
    r |= b;
    return r;
}

CPermissions operator&(const CPermissions& a, const CPermissions& b) {
    CPermissions r(a.GetBits());
    r &= b;
    return r;
}

CPermissions CPermissions::GetPermissionByCommandString(const CZQString& key) {
    if (EqualsIgnoringAsciiCase(key, "all")) return CPermissions(kAllPermissions);
    for (const CPermissionText& row : gPermissionToStringList)
        if (EqualsIgnoringAsciiCase(key, row.key)) return CPermissions(row.bit);
    return CPermissions();
}

bool CPermissions::AddPermissionByCommandString(const CZQString& key) {
    CPermissions named = GetPermissionByCommandString(key);
    if (named.m_bits == 0) return false;
    *this |= named;
    return true;
}

void CPermissions::GetGUITextForPermission(uint32_t bit, CZQString& text) {
    for (const CPermissionText& row : gPermissionToStringList)
        if (row.bit == bit) {
            text = row.text;
            return;
        }
}

void CPermissions::GetQuickDescription(CZQString& text) const { GetQuickDescription(m_bits, text); }

void CPermissions::GetQuickDescription(uint32_t mask, CZQString& text) {
    if (mask == 0)
        text = "None";
    else if (mask == 0x1)
        text = "List-only";
    else if (mask == 0x89)
        text = "Read-only";
    else if (mask == kAllPermissions)
        text = "All";
    else
        text = "Some";
}

uint32_t CPermissions::ConvertMOXPermToCPerms(uint32_t commandId) {
    for (const CSecurityCmdToPermission& pair : gMOXSecurityToPermissionsMap)
        if (pair.commandId == commandId) return pair.bit;
    return kAllPermissions;
}

bool CPermissions::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_bits);
    return true;
}

bool CPermissions::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int v = 0;
    bool ok = buffer.GetDetail(&v);
    m_bits = v;
    return ok;
}
