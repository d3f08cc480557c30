// Caching proxy servers: the settings an administrator edits, one proxy server
// as the server reports it, and the owning list of them.
#pragma once

#include <cstdint>

#include "foundation/containers/CZQStringList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CItemToTrack.h"
#include "foundation/text/CZQString.h"

class CMOXUserDetailList;
class CZQReqBuffer;

// Wire form: string name, u16 port, double refresh interval (hours), double
// maximum cache disk space (MB), double age limit (days), u8 auto pre-cache,
// u16 pre-cache frequency, date-time pre-cache time, u8 encrypt clients,
// u8 compress master, u8 encrypt master. The two float members travel as
// doubles.
class CMOXProxyServerSettings {
public:
    static constexpr uint16_t kDefaultPort = 4901;

    CMOXProxyServerSettings();
    virtual ~CMOXProxyServerSettings();

    virtual bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    virtual bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;

    // Copies this record into target through a request buffer (the virtual
    // writer and reader); between different record types only the settings.
    void Clone(CMOXProxyServerSettings& target) const;
    // True when any of the eleven settings differs; a number that is not a
    // number counts as a difference.
    bool IsSettingsChanged(const CMOXProxyServerSettings& other) const;

    // The settings part alone, whatever the dynamic type.
    bool WriteSettingsToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadSettingsFromReqBuffer(CZQReqBuffer& buffer);

    CZQString m_proxyName;
    uint16_t m_port = kDefaultPort;
    float m_refreshInterval = 0.5f;
    double m_maxCacheDiskSpace = 0.0;
    float m_ageLimit = 0.0f;
    uint8_t m_autoPreCache = 0;
    uint16_t m_preCacheFrequency = 0;
    CVRDateTime m_preCacheTime;
    uint8_t m_encryptClients = 0;
    uint8_t m_compressMaster = 0;
    uint8_t m_encryptMaster = 1;
};

// Wire form: record base, the settings, string password, string address,
// u16 connection state, date-time last connected, u32 cached files, double
// disk space used (KB), double minimum file size (KB), string list of
// default users, two bookkeeping date-times.
class CMOXProxyServerItem : public CItemToTrack, public CMOXProxyServerSettings {
public:
    enum : uint16_t { kNotConnected = 0, kConnected = 1, kConnectionLost = 2 };

    CMOXProxyServerItem();
    ~CMOXProxyServerItem() override;

    using CItemToTrack::WriteMembersToReqBuffer;
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;

    CItemToTrack* CloneItemToTrack() const override;
    const char* GetDescriptor(CZQString& out) override;
    const char* GetDescriptor(CZQString& out, CVRLookup* lookup) override;
    const CZQString* GetDescriptorPtr() const override;

    using CMOXProxyServerSettings::Clone;
    // A copy through a request buffer; the caller owns it.
    CMOXProxyServerItem* Clone() const;
    void CopyFrom(const CMOXProxyServerItem& other);

    CZQString m_password;
    CZQString m_address;
    uint16_t m_connectionState = kNotConnected;
    CVRDateTime m_lastConnected;
    uint32_t m_cachedFiles = 0;
    double m_diskSpaceUsed = 0.0;
    double m_minFileSizeForCache = 0.0;
    CZQStringList m_defaultUsers;
    CVRDateTime m_firstBookkeepingTime;
    CVRDateTime m_secondBookkeepingTime;
};

// Owning list of proxy servers, 1-based, made for item kind 1 and sorted
// ascending by record id. Sort column 1 compares names ignoring case.
class CMOXProxyServerItemList : public CMOXItemToTrackList {
public:
    static constexpr uint32_t kEntityType = 1;
    static constexpr int32_t kColumnName = 1;

    CMOXProxyServerItemList();
    ~CMOXProxyServerItemList() override;

    CompareResult Compare(void* a, void* b) const override;
    // Deletes every record, whatever the ownership flag says.
    void EmptyListAndDeleteContents() override;
    CItemToTrack* NewItemToTrack() override;
    CItemToTrackList* NewItemToTrackList() const override;
    CompareResult CompareItemsBy(int32_t column, CItemToTrack* a, CItemToTrack* b) const override;
    // i32 count, then each record's members.
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;
    // A null list is written as the count -1.
    static bool WriteToReqBuffer(const CMOXProxyServerItemList* list, CZQReqBuffer& buffer);
    // -1 (or no count) reads nothing more, leaves the list and gives false;
    // otherwise the records read are appended, and the result is false when
    // fewer records than counted read completely.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;

    // A deep copy; the caller owns it. (Hides the base's sharing copy.)
    CMOXProxyServerItemList* Clone() const;
    // Appends copies of other's records.
    void CopyFrom(const CMOXProxyServerItemList& other);

    // Appends and takes ownership; false for null.
    bool AddProxyServerItem(CMOXProxyServerItem* item);
    // Gives the record the next free id, then appends it.
    bool AddProxyServerItemAndSetRecordID(CMOXProxyServerItem* item);
    // One more than the highest record id (unsigned), at least 1.
    uint32_t GetNextFieldID() const;
    // 1-based; null outside 1..count.
    CMOXProxyServerItem* FetchProxyServerItemAt(uint32_t index) const;
    // The first record whose default users hold the name, ignoring case.
    CMOXProxyServerItem* FindProxyServerItemByDefaultUser(const CZQString& user) const;
    // Removes the users (exact names) from every proxy not named proxyName.
    void MakeUniqueProxyDefaultUsers(const CZQStringList& users, const CZQString& proxyName);
    // Each default user that names no user of the list (case ignored) but is
    // a former user name of one (the first) is replaced by that user's
    // current name, appended at the end of its proxy's list.
    void FixupAnyRenamedDefaultUsers(const CMOXUserDetailList& users);
};
