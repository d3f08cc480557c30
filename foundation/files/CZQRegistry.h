// The settings store: key:value text files chosen by a client id, read whole
// into a sorted cache and written back whole, in descending key order.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/containers/AssocArray.h"
#include "foundation/text/CZQString.h"

class LList;

class CZQRegistryInd {
public:
    enum ClientID : uint32_t {
        kClientSettings = 0,    // ~/.corvane/vrmoxclient.conf
        kDialogLayouts = 10,    // ~/.corvane/vrmoxdialogs.conf
        kProductSystem = 11,    // /etc/vrmox.conf
        kBrowsePaths = 14,      // ~/.corvane/vrmoxbrowsepaths.conf
        kProjectFile = 15,      // ~/.corvane/projects/<name>
        kSystemSettings = 17,   // /etc/vrmox.conf
        kBookmarks = 18         // ~/.corvane/vrmoxbookmarks.conf
    };
    enum RegKeyLocation : uint32_t {
        kLocationByClientID = 0,
        kLocationSystem = 1,
        kLocationUser = 2
    };

    static const CZQString kDefaultMaxNumTRsToGen;  // "5000"
    // A settings file with a longer line (its bytes as they stand, its line
    // end aside) is not read: it is left as it is, and nothing is saved over it.
    static constexpr size_t kMaxLineBytes = 1u << 20;

    CZQRegistryInd(ClientID id, RegKeyLocation location, const char* fileName);
    virtual ~CZQRegistryInd();
    CZQRegistryInd(const CZQRegistryInd&) = delete;
    CZQRegistryInd& operator=(const CZQRegistryInd&) = delete;

    // True when the file was read and holds at least one pair.
    virtual bool Init();
    virtual bool Init(LList* cgiOverrides);
    // Key: name, or name + "." + index when index is not 0.
    virtual bool GetProperty(const char* name, CZQString& value, const CZQString& defaultValue, int index) const = 0;
    virtual bool GetProperty(const char* name, CZQString& value, int index) const = 0;
    // Keys may not contain ':' or line ends and values may not contain line
    // ends: such pairs would read back as other keys, so they are refused.
    // The value is stored as its bytes stand, whatever their encoding.
    virtual bool SetProperty(const char* name, const char* value, int index) = 0;
    virtual bool DeleteProperty(const CZQString& key, bool deferSave) = 0;
    virtual bool DeleteProperty(const char* key, bool deferSave) = 0;
    virtual bool DeleteCGIOverride(int n) = 0;
    virtual bool SaveProperties() = 0;
    virtual bool UpdatePropertyInCache(const CZQString& key, const CZQString& value);
    virtual void CopyForUnitTests(CZQRegistryInd& target);
    virtual void SetOnlyWriteSettingsToCache(bool onlyCache);
    virtual bool GetOnlyWriteSettingsToCache();
    virtual bool CommonInit(LList* cgiOverrides);
    virtual bool InitRegState() = 0;
    virtual bool ProtectedInit(LList* cgiOverrides) = 0;

    const CZQString& GetErrorText() const { return m_error; }
    // Whether the file was left unread for a line longer than kMaxLineBytes
    // (the error text names the file and the bound).
    bool HasLineTooLong() const { return m_lineTooLong; }
    const CZQString& GetFilePath() const { return m_path; }
    ClientID GetClientID() const { return m_clientID; }
    RegKeyLocation GetLocation() const { return m_location; }
    bool IsDirty() const { return m_dirty; }
    const AssocArray& GetCache() const { return m_cache; }

    // The key of a name and an index.
    static CZQString MakeKey(const char* name, int index);
    // False for keys with ':', CR, LF or NUL and values with CR, LF or NUL.
    static bool IsStorablePair(const CZQString& key, const CZQString& value);

protected:
    AssocArray m_cache;
    CZQString m_error;
    ClientID m_clientID;
    RegKeyLocation m_location;
    CZQString m_path;
    bool m_onlyCache = false;
    bool m_dirty = false;
    CZQString m_givenName;  // the constructor's file name; m_path is derived from it
    // How the file at m_path was read, so that a save gives its bytes back
    // as they were: its byte-order mark (CZQFile::fileBOM), and whether it
    // held bytes that could not be read as that mark says (then it is never
    // written over).
    int m_fileMark = 0;
    bool m_unreadable = false;
    bool m_lineTooLong = false;  // why it could not be read
};

class CZQRegistry : public CZQRegistryInd {
public:
    CZQRegistry(ClientID id, RegKeyLocation location, const char* fileName);
    // In only-cache mode, writes pending changes (silently).
    ~CZQRegistry() override;

    bool GetProperty(const char* name, CZQString& value, const CZQString& defaultValue, int index) const override;
    bool GetProperty(const char* name, CZQString& value, int index) const override;
    bool SetProperty(const char* name, const char* value, int index) override;
    bool DeleteProperty(const CZQString& key, bool deferSave) override;
    bool DeleteProperty(const char* key, bool deferSave) override;
    bool DeleteCGIOverride(int n) override;
    bool SaveProperties() override;
    bool InitRegState() override;
    bool ProtectedInit(LList* cgiOverrides) override;
    // Number of pairs in the cache after reading; 0 on failure.
    virtual int32_t InitFromFile(const CZQString& path, LList* cgiOverrides);
    virtual int32_t InitFromFile(const CZQString& path, AssocArray& cache, LList* cgiOverrides);
    // Writes the pairs to a temporary file beside the settings file and renames
    // it into place: a failed save leaves the old file whole.
    virtual bool SaveProperties(const AssocArray& pairs);

    bool IfRequiredCreateConfFileIfNotExist();
    bool CreateConfFile();

    // The user's home folder: HOME, or the password database when HOME is
    // unset or empty. False when neither gives one.
    static bool GetHomeFolder(CZQString& home);

private:
    // Files in the user's folder are private (0600); others keep their mode.
    int FileModeForSave() const;
};
