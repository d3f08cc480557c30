// Event options: the recorded choices of one file operation (add, remove,
// rename, get, check in, check out, undo check out, create repository,
// history, differences, properties, copy, move), with a fixed wire form.
// Every form starts with the options type (int16) and the comment.
#pragma once

#include <cstdint>

#include "records/MOXOptionEnums.h"
#include "records/MOX_Constants.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;
class CMOXCustomFieldValueList;

// The value goes out as the int16 at the head of every form, so renumbering an entry changes what
// stored or sent bytes mean. New entries need a value no other entry uses and must stay within the
// int16 range, up to 32767.
enum eMOXEventOptionsType : int32_t {
    kEventOptionsNone = 0,
    kEventOptionsAdd = 1,
    kEventOptionsRemove = 2,
    kEventOptionsRename = 3,
    kEventOptionsGet = 4,
    kEventOptionsCheckIn = 5,
    kEventOptionsCheckOut = 6,
    kEventOptionsUndoCheckOut = 7,
    kEventOptionsCreateRepository = 8,
    kEventOptionsHistory = 9,
    kEventOptionsDifferences = 10,
    kEventOptionsProperties = 11,
    kEventOptionsCopyFile = 12,
    kEventOptionsMove = 13,
};

// The read, write and type functions are virtual, so code that holds only a base reference still
// runs the form of the actual operation. Each derived class passes its own type to the
// constructor; a plain base object keeps kEventOptionsNone unless another type is given.
class CMOXEventOptions {
public:
    explicit CMOXEventOptions(int32_t type = kEventOptionsNone) : m_type(type) {}
    CMOXEventOptions(const CMOXEventOptions&) = default;
    CMOXEventOptions& operator=(const CMOXEventOptions&) = default;
    // Virtual because derived objects may be deleted through a base pointer; without it their
    // texts and dates would not be destroyed.
    virtual ~CMOXEventOptions();

    // Both return true. Reading sign-extends the type.
    virtual bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    virtual bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    virtual int32_t GetType() const { return m_type; }

    const CZQString& GetComment() const { return m_comment; }
    void SetComment(const CZQString& comment) { m_comment = comment; }

protected:
    // Wider in memory than on the wire. Because reading sign-extends, the bytes of 0xFFFF come
    // back as -1, not 65535.
    int32_t m_type;
    CZQString m_comment;
};

// The one options class here that declares its own copy functions and destructor, because it holds
// a raw pointer. A field added below is copied only if both copy functions cover it.
class CMOXAddEventOptions : public CMOXEventOptions {
public:
    CMOXAddEventOptions();
    CMOXAddEventOptions(const CMOXAddEventOptions& other);
    CMOXAddEventOptions& operator=(const CMOXAddEventOptions& other);
    ~CMOXAddEventOptions() override;

    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;

    // Both overloads dereference without a check and so rely on m_customValues never being null.
    // The pointer's own constness does not reach the list, so this const overload is what keeps a
    // const object's values read-only.
    const CMOXCustomFieldValueList& GetCustomFieldValues() const { return *m_customValues; }
    CMOXCustomFieldValueList& GetCustomFieldValues() { return *m_customValues; }

    bool m_checkOutAfterAdd = false;
    bool m_exclusiveCheckOut = false;
    bool m_doNotGetAfterAdd = false;
    // One byte on the wire carries 0 to 255 only, so a larger value would not survive a round
    // trip.
    int32_t m_eolFormat = kEOLUnix;        // u8 on the wire
    int32_t m_fileType = kMOXFileTypeUnknown;  // int16 on the wire
    CVRDateTime m_dateTime;
    bool m_overwriteIfFoundRemoved = false;
    bool m_makeWritable = false;
    CZQString m_label;
    bool m_updateLabelWithVersion = false;
    uint32_t m_stateID = 0;
    // A new object holds 4294967295 here, while m_stateID starts at 0, so a test against 0 does
    // not recognise the default.
    uint32_t m_codeReviewID = 0xFFFFFFFFu;
    uint32_t m_unnamedID = 0xFFFFFFFFu;

private:
    // The list type is only forward declared, so it is held by pointer. Memberwise copying would
    // leave two options objects sharing one list.
    CMOXCustomFieldValueList* m_customValues;  // never null
};

class CMOXRemoveEventOptions : public CMOXEventOptions {
public:
    CMOXRemoveEventOptions() : CMOXEventOptions(kEventOptionsRemove) {}
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;

    // Bit 0 destroy, bit 1 recursive, bit 2 repository.
    uint8_t GetBitmaskFromBools() const;
    // Takes the same bits: a mask of 5 (1 + 4) stands for destroy and repository without
    // recursive.
    void SetBoolsFromBitmask(uint8_t mask);

    bool m_destroy = false;
    bool m_forceRecursive = false;
    bool m_isRepository = false;
};

class CMOXRenameEventOptions : public CMOXEventOptions {
public:
    CMOXRenameEventOptions() : CMOXEventOptions(kEventOptionsRename) {}
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;

    // Bit 0 the first flag, bit 1 repository.
    uint8_t GetBitmaskFromBools() const;
    void SetBoolsFromBitmask(uint8_t mask);

    CZQString m_text;
    // Starts true, unlike the other flags in these classes, so the mask of a new rename is 1, and
    // 3 once the repository flag is also set.
    bool m_firstFlag = true;
    bool m_isRepository = false;
};

class CMOXGetEventOptions : public CMOXEventOptions {
public:
    // The values start at 2, so the initial m_getBy of 0 matches none of them. The enum is unnamed
    // with an int32_t base, so its constants go into m_getBy without a cast.
    enum : int32_t { kGetByLabel = 2, kGetByTimestamp = 3, kGetByVersion = 4 };

    CMOXGetEventOptions() : CMOXEventOptions(kEventOptionsGet) {}
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;

    bool m_recursive = false;
    bool m_forceFetch = false;
    bool m_makeWritable = false;
    bool m_autoMergeFirst = false;
    int32_t m_getBy = 0;  // u8 on the wire
    CZQString m_label;
    bool m_historic = false;
    CVRDateTime m_timestamp;
    uint32_t m_versionNumber = 0;
    // Kept as int32_t in memory but cut to 16 bits on the wire, so option values must fit in an
    // int16.
    int32_t m_writableFileOperation = kWritableFilePrompt;  // int16 on the wire
    int32_t m_fileTimestamp = kFileDateCurrent;           // int16 on the wire
};

// Every field is a plain value or an object held by value, so the implicit copy functions are
// enough and a new field is copied without further code.
class CMOXCheckInEventOptions : public CMOXEventOptions {
public:
    CMOXCheckInEventOptions() : CMOXEventOptions(kEventOptionsCheckIn) {}
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;

    bool m_keepCheckedOut = false;
    bool m_doNotGet = false;
    int32_t m_eolFormat = kEOLUnix;  // u8 on the wire
    CZQString m_label;
    CVRDateTime m_dateTime;
    bool m_skipServerAutoMerge = false;
    bool m_updateVersionEvenIfUnchanged = false;
    bool m_updateLabelWithVersion = false;
    bool m_makeWritable = false;
    bool m_removeLocalCopy = false;
    uint32_t m_stateID = 0;
    uint32_t m_codeReviewID = 0xFFFFFFFFu;
    CZQString m_unnamedText1;
    CZQString m_unnamedText2;
    uint32_t m_unnamedID = 0xFFFFFFFFu;
};

class CMOXCheckOutEventOptions : public CMOXEventOptions {
public:
    CMOXCheckOutEventOptions() : CMOXEventOptions(kEventOptionsCheckOut) {}
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;

    bool m_recursive = false;
    bool m_exclusive = false;
    bool m_forceFetch = false;
    int32_t m_writableFileOperation = kWritableFilePrompt;  // int16 on the wire
    int32_t m_fileTimestamp = kFileDateCurrent;           // int16 on the wire
};

class CMOXUndoCheckOutEventOptions : public CMOXEventOptions {
public:
    CMOXUndoCheckOutEventOptions() : CMOXEventOptions(kEventOptionsUndoCheckOut) {}
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;

    bool m_firstFlag = false;
    bool m_secondFlag = false;
    int32_t m_localFileOption = kFileOverwriteOriginal;  // int16 on the wire
};

// Options with the base form only.
class CMOXCreateRepositoryEventOptions : public CMOXEventOptions {
public:
    // Reading and writing are inherited, so the type is what tells this form from the other
    // base-only ones. A field added here would not travel until both functions are overridden.
    CMOXCreateRepositoryEventOptions() : CMOXEventOptions(kEventOptionsCreateRepository) {}
};

class CMOXHistoryEventOptions : public CMOXEventOptions {
public:
    CMOXHistoryEventOptions() : CMOXEventOptions(kEventOptionsHistory) {}
};

class CMOXDifferencesEventOptions : public CMOXEventOptions {
public:
    CMOXDifferencesEventOptions() : CMOXEventOptions(kEventOptionsDifferences) {}
};

class CMOXPropertiesEventOptions : public CMOXEventOptions {
public:
    CMOXPropertiesEventOptions() : CMOXEventOptions(kEventOptionsProperties) {}
};

// Four texts and two flags, carried for the server unchanged.
class CMOXCopyFileEventOptions : public CMOXEventOptions {
public:
    CMOXCopyFileEventOptions() : CMOXEventOptions(kEventOptionsCopyFile) {}
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;

    CZQString m_texts[4];
    // The initialiser matters: bool array elements without one would hold indeterminate values.
    bool m_flags[2] = {false, false};
};

class CMOXMoveEventOptions : public CMOXEventOptions {
public:
    CMOXMoveEventOptions() : CMOXEventOptions(kEventOptionsMove) {}
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;

    // 2 with the repository flag, else 0.
    uint8_t GetBitmaskFromBools() const;
    // Bit 1 means repository here and in a rename, but recursive in a remove, where repository is
    // bit 2. Masks are therefore not interchangeable between the classes: 2 sets a different flag
    // in each case.
    void SetBoolsFromBitmask(uint8_t mask);

    bool m_isRepository = false;
    CZQString m_text;
};
