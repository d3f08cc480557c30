// The option sets of the operations a host starts through the integration
// library. Each set owns the event-options record of its operation (the
// record the desktop client fills from its dialogs and sends to the server)
// and a few settings of the integration's own. Hosts keep a set as one line
// of text (ToString) and hand it back (FromString): every field is followed
// by ";", known by its position alone, numbers in decimal, flags "1" or "0".
// A ";" inside a text field is written behind a backslash
// (foundation/text/ZQFieldEscape.h), so a text without one keeps its bytes.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/CZQString.h"
#include "records/CMOXEventOptions.h"

class CMOXDialogDefaults;

class CZazoActionOptions {
public:
    static const char* const g_cpszSeperator;  // ";"
    static constexpr uint32_t kNoChangelist = 0xFFFFFFFFu;

    explicit CZazoActionOptions(int32_t kind);
    // Neither of these reads its argument: the subclass constructor does.
    CZazoActionOptions(int32_t kind, const CZQString& text);
    CZazoActionOptions(int32_t kind, const CMOXDialogDefaults& defaults);
    CZazoActionOptions(const CZazoActionOptions&) = delete;
    virtual ~CZazoActionOptions();

    // A fresh record of the kind; kinds outside 1 to 11 leave none.
    void Initialize(int32_t kind);
    // A fresh record of the source's kind, its fields copied, and the set's
    // own fields.
    CZazoActionOptions& operator=(const CZazoActionOptions& other);

    // The set holds a record of its own operation's class.
    virtual bool IsValid() const = 0;
    // Replaces text with the set's option string (the base: its base part;
    // true).
    virtual bool ToString(CZQString& text) const = 0;
    // Reads an option string; false when it ends before the last field (the
    // fields read before it keep their new values). The base returns true.
    virtual bool FromString(const CZQString& text) = 0;
    // Sets back the answers remembered while one operation runs.
    virtual void ResetInActionOptions() = 0;
    // The user's stored dialog defaults (the base clears the host bits).
    virtual void InitFromDefaults(const CMOXDialogDefaults& defaults) = 0;
    // The next field from position (its text, escapes undone) and the
    // position behind its ";"; null when no field is left.
    virtual std::unique_ptr<CZQString> FetchValue(const CZQString& text, uint32_t& position) const;
    // The four base fields from the start of text; position is left behind
    // them. False when one is missing or the kind names no operation.
    virtual bool FromString(const CZQString& text, uint32_t& position);

    // The record, or null.
    CMOXEventOptions* GetEventOptions() const { return m_eventOptions.get(); }
    int32_t GetKind() const { return m_eventOptions ? m_eventOptions->GetType() : 0; }

    uint32_t GetChangelistID() const { return m_changelistID; }
    void SetChangelistID(uint32_t id) { m_changelistID = id; }
    bool GetShowPendingChangelists() const { return m_showPendingChangelists; }
    void SetShowPendingChangelists(bool show) { m_showPendingChangelists = show; }
    bool GetUseChangelist() const { return m_useChangelist; }
    void SetUseChangelist(bool use) { m_useChangelist = use; }
    int64_t GetHostOptionBits() const { return m_hostOptionBits; }
    void SetHostOptionBits(int64_t bits) { m_hostOptionBits = bits; }
    bool GetCancelAllowed() const { return m_cancelAllowed; }
    void SetCancelAllowed(bool allowed) { m_cancelAllowed = allowed; }

protected:
    friend class CZazoRunRecord;

    // Field writers: each appends one field and its ";".
    static void WriteBool(CZQString& text, bool value);
    static void WriteInt(CZQString& text, int32_t value);
    static void WriteUInt(CZQString& text, uint32_t value);
    static void WriteText(CZQString& text, const CZQString& value);
    // Field readers: false when no field is left. A number reads like the C
    // library's conversions (leading blanks, digits up to the first other
    // byte, 0 without digits); one outside the field's 32 bits gives
    // outOfRange instead of wrapping. An unsigned field takes -1 as
    // 4294967295. A flag is a number other than 0.
    bool ReadBool(const CZQString& text, uint32_t& position, bool& value) const;
    bool ReadInt(const CZQString& text, uint32_t& position, int32_t& value, int32_t outOfRange = 0) const;
    bool ReadUInt(const CZQString& text, uint32_t& position, uint32_t& value,
                  uint32_t outOfRange = 0xFFFFFFFFu) const;
    bool ReadText(const CZQString& text, uint32_t& position, CZQString& value) const;


    std::unique_ptr<CMOXEventOptions> m_eventOptions;
    uint32_t m_changelistID = kNoChangelist;
    bool m_showPendingChangelists = false;
    bool m_useChangelist = false;
    int64_t m_hostOptionBits = 0;
    bool m_cancelAllowed = true;
};

// One run of an operation on an option set that holds no record of the
// operation's own (a host's option string of another kind, which the run
// ignores): for as long as this lives, a fresh default record of that kind
// stands in the set's place, so that what the run asks for on the way (a
// comment) stays with the run and reaches its requests; then the set's own
// record comes back. A set that holds its own is left as it is.
class CZazoRunRecord {
public:
    CZazoRunRecord(CZazoActionOptions& options, int32_t kind);
    ~CZazoRunRecord();
    CZazoRunRecord(const CZazoRunRecord&) = delete;
    CZazoRunRecord& operator=(const CZazoRunRecord&) = delete;

private:
    CZazoActionOptions& m_options;
    std::unique_ptr<CMOXEventOptions> m_own;
    bool m_lent = false;
};

// The options of showing differences, history and properties: the base part
// alone.
template <int32_t Kind, class Record>
class CZazoBasePartOptions : public CZazoActionOptions {
public:
    explicit CZazoBasePartOptions(const CZQString& text) : CZazoActionOptions(Kind, text) { FromString(text); }
    explicit CZazoBasePartOptions(const CMOXDialogDefaults& defaults) : CZazoActionOptions(Kind, defaults) {
        InitFromDefaults(defaults);
    }

    bool IsValid() const override { return dynamic_cast<const Record*>(m_eventOptions.get()) != nullptr; }
    bool ToString(CZQString& text) const override { return CZazoActionOptions::ToString(text); }
    bool FromString(const CZQString& text) override {
        uint32_t position = 0;
        return CZazoActionOptions::FromString(text, position);
    }
    using CZazoActionOptions::FromString;
    void ResetInActionOptions() override {}
    void InitFromDefaults(const CMOXDialogDefaults& defaults) override {
        CZazoActionOptions::InitFromDefaults(defaults);
    }
};

class CZazoDifferencesOptions
    : public CZazoBasePartOptions<kEventOptionsDifferences, CMOXDifferencesEventOptions> {
public:
    using CZazoBasePartOptions::CZazoBasePartOptions;
};

class CZazoHistoryOptions : public CZazoBasePartOptions<kEventOptionsHistory, CMOXHistoryEventOptions> {
public:
    using CZazoBasePartOptions::CZazoBasePartOptions;
};

class CZazoPropertiesOptions : public CZazoBasePartOptions<kEventOptionsProperties, CMOXPropertiesEventOptions> {
public:
    using CZazoBasePartOptions::CZazoBasePartOptions;
};
