// Saved server connections, kept in the user's client settings file:
// "TotalConnection" = the count, and per slot n (1 to the count, no gaps) the
// keys "ConnectionName"n, "ConnectionAddress"n, "ConnectionPublicKey"n,
// "ConnectionPort"n, "ConnectionOrder"n and "ConnectionSSO"n, numbers as
// decimal text. A name that the file would not give back as it is (a line
// end, blanks at either end, bytes that are not UTF-8) is written as its
// shown form, with its own bytes in hexadecimal under "ConnectionNameBytes"n.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/text/CZQString.h"

class CZQRegistryInd;

extern const CZQString g_zqstringTotalConnections;
extern const CZQString g_zqstringConnectionName;
extern const CZQString g_zqstringConnectionAddress;
extern const CZQString g_zqstringConnectionPort;
extern const CZQString g_zqstringConnectionOrder;
extern const CZQString g_zqstringConnectionDefaultSSO;
extern const CZQString g_zqstringConnectionPublicKey;

class CVRConnectionInfo {
public:
    CVRConnectionInfo();
    explicit CVRConnectionInfo(uint32_t number);
    CVRConnectionInfo(const CZQString& name, const CZQString& address, uint16_t port, const CZQString& publicKey,
                      uint32_t order, uint32_t number, uint32_t singleSignOn);
    virtual ~CVRConnectionInfo();

    // Appends the connection to the settings as a new slot.
    bool Add();
    // Writes the six keys of the slot (opens the user store when none given);
    // stops at the first failed write.
    bool Update(CZQRegistryInd* store = nullptr);
    // Reads the slot; the first missing key of name, address, port, order and
    // single sign-on fails. A missing public key is not a failure.
    bool Retrieve(CZQRegistryInd& store);
    // Removes the slot's keys and lowers the total, in one save of the file.
    bool Delete();
    static uint32_t GetClientIDForRegAccess() { return 0; }

    CZQString m_name;
    CZQString m_address;
    CZQString m_publicKey;
    uint16_t m_port = 0;
    uint32_t m_order = 0;
    uint32_t m_number = 0;
    uint32_t m_singleSignOn = 0;
};

class CVRConnectionInfoList {
public:
    // false loads the list from the settings at once.
    explicit CVRConnectionInfoList(bool startEmpty = false);
    virtual ~CVRConnectionInfoList();
    CVRConnectionInfoList(const CVRConnectionInfoList&) = delete;
    CVRConnectionInfoList& operator=(const CVRConnectionInfoList&) = delete;

    // Reloads everything; false (list kept) when the settings cannot be
    // loaded or hold no total; false also when a slot failed to read.
    bool Retrieve();
    void Empty();
    // Ascending by order (shell sort).
    void SortList();
    // Takes ownership and appends. assignOrder: one more than the largest
    // order. save: also appended to the settings (that is the result).
    bool Add(CVRConnectionInfo* connection, bool assignOrder, bool save);

    // Name ignoring case.
    CVRConnectionInfo* Find(const CZQString& name) const;
    uint32_t FindIndex(const CZQString& name) const;
    CVRConnectionInfo* Find(uint32_t number) const;
    // Address byte for byte, and the port.
    CVRConnectionInfo* Find(const CZQString& address, uint16_t port) const;
    CVRConnectionInfo* Find(const CZQString& address, uint16_t port, const CZQString& publicKey) const;
    // The trimmed name equals an existing name exactly (case counts).
    bool IsDuplicate(const CZQString& name) const;

    bool Update();
    bool Update(uint32_t index);
    // Delete, Swap and the moves write all they change to the settings in
    // one save of the whole file, or nothing: false when that save fails,
    // and the list is then as it was before (as is the file).
    bool Delete(uint32_t index);
    bool Swap(uint32_t a, uint32_t b);
    // save: each entry whose order changed is written. True without a save
    // and for a position out of range (nothing moves).
    bool MoveToTop(uint32_t index, bool save);
    bool MoveToBottom(uint32_t index, bool save);
    bool MoveItemTo(uint32_t from, uint32_t to, bool save);
    bool ReorderList(bool save);

    // 1-based; null when out of range.
    CVRConnectionInfo* GetAt(uint32_t index) const;
    uint32_t GetCount() const { return static_cast<uint32_t>(m_items.size()); }

private:
    std::vector<std::unique_ptr<CVRConnectionInfo>> m_items;
};
