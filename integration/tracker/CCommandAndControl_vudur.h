// CCommandAndControl_vudur: the adapter the issue tracker's add-in drives
// through the ZQ entry points. It turns the tracker's project texts into a
// server address and a login and back, runs the file operations with the
// host's options text or the integration's dialogs, fills the add-in's
// pickers through its callbacks and links check-ins and changelists with
// tracker items. Every operation takes the context first and a parent
// widget (the entry points pass none); each returns a one-byte status.
#pragma once

#include <cstdint>

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"
#include "integration/core/CConnectionContext.h"
#include "integration/core/QtInitCapsule.h"
#include "integration/operations/CCommandAndControl_zazo.h"

class CVRDateTimeList;
class CZazoActionOptions;

class CCommandAndControl_vudur : public CCommandAndControl_zazo {
public:
    static constexpr uint64_t kCapabilities = 0x5380FBFFull;
    // The scramble parameter of the saved password in the tracker's user
    // text (both directions).
    static constexpr int32_t kPasswordScrambleKey = 0x2A17;

    using PopListFunction = CConnectionContext::PopListFunction;
    using ChangelistListFunction = CConnectionContext::ChangelistListFunction;
    using TextOutFunction = CConnectionContext::TextOutFunction;

    CCommandAndControl_vudur();
    ~CCommandAndControl_vudur() override;

    // --- Context, project and files ----------------------------------------
    uint8_t Initialize(void** context, QWidget* parent, const CZQString& callerName, CZQString& providerName,
                       uint64_t* capabilities, CZQString& auxPathLabel, int64_t* checkoutCommentLength,
                       int64_t* commentLength);
    uint8_t Uninitialize(CConnectionContext*& context) override;
    uint8_t CloseProject(CConnectionContext* context) override;
    uint8_t OpenProject(CConnectionContext* context, QWidget* parent, const CZQString& userText,
                        const CZQString& projectName, const CZQString& localProjectPath,
                        const CZQString& auxProjectPath, const CZQString& comment, TextOutFunction textOut,
                        int64_t optionFlags);
    uint8_t GetProjPath(CConnectionContext* context, QWidget* parent, CZQString& userText,
                        const CZQString& projectName, const CZQString& localPath, CZQString& auxProjectPath,
                        bool allowChangePath, bool* newProject);
    // The login loop: 76 when the user cancelled, else 0 with both texts set.
    uint8_t GetProjPathForVIZor5(CConnectionContext* context, QWidget* parent, CZQString& userText,
                                 CZQString& auxProjectPath);

    uint8_t Get(CConnectionContext* context, QWidget* parent, const CZQStringList& files, int64_t optionFlags,
                const CZQString& optionsText);
    uint8_t GetWithPrompt(CConnectionContext* context, QWidget* parent, const CZQStringList& files,
                          bool* showOnlyOnShift, CZQString& resultText);
    uint8_t Checkout(CConnectionContext* context, QWidget* parent, const CZQStringList& files,
                     const CZQString& comment, int64_t optionFlags, const CZQString& optionsText);
    uint8_t CheckOutWithPrompt(CConnectionContext* context, QWidget* parent, const CZQStringList& files,
                               bool* showOnlyOnShift);
    uint8_t Uncheckout(CConnectionContext* context, QWidget* parent, const CZQStringList& files,
                       int64_t optionFlags, const CZQString& optionsText);
    uint8_t UndoCheckOutWithPrompt(CConnectionContext* context, QWidget* parent, const CZQStringList& files,
                                   bool* showOnlyOnShift);
    uint8_t Checkin(CConnectionContext* context, QWidget* parent, const CZQStringList& files,
                    const CZQString& comment, int64_t optionFlags, const CZQString& optionsText);
    uint8_t Diff(CConnectionContext* context, QWidget* parent, const CZQString& file, int64_t optionFlags,
                 const CZQString& optionsText);
    uint8_t History(CConnectionContext* context, QWidget* parent, const CZQStringList& files, int64_t optionFlags,
                    const CZQString& optionsText, bool* fileChanged);
    uint8_t QueryInfo(CConnectionContext* context, QWidget* parent, const CZQStringList& files, int64_t* statuses);
    // An integration return code. optionsText is the host's text, made by
    // the array allocator (new[]) or null.
    long GetCommandOptions(CConnectionContext* context, QWidget* parent, int32_t command, char** optionsText);
    uint8_t CheckinAndLinkWithDefect(CConnectionContext* context, QWidget* parent, const CZQStringList& files,
                                     const CZQString& comment, int64_t optionFlags, const CZQString& optionsText,
                                     uint64_t firstItemId, uint64_t secondItemId, const CZQString& trackerAddress,
                                     uint64_t trackerPort, const CZQString& projectName, const CZQString& summary,
                                     const CZQString& description, uint32_t itemType, const CZQString& typeName,
                                     const CZQString& trackerName);
    uint8_t CheckInWithPrompt(CConnectionContext* context, QWidget* parent, const CZQStringList& files,
                              uint64_t firstItemId, uint64_t secondItemId, const CZQString& trackerAddress,
                              uint64_t trackerPort, const CZQString& projectName, const CZQString& summary,
                              const CZQString& description, uint32_t itemType, const CZQString& typeName,
                              const CZQString& trackerName, const CZQString& initialComment,
                              CZQStringList& results);
    QWidget* GetForegroundParentWidget(QWidget* parent, CConnectionContext* context) const;

    // --- Lists and changelists ---------------------------------------------
    uint8_t PopulateList(CConnectionContext* context, int32_t command, const CZQStringList& files,
                         PopListFunction callback, void* callerData, int64_t* statuses, int64_t optionFlags);
    uint8_t PopulateBranches(CConnectionContext* context, void* callerData, PopListFunction callback);
    uint8_t PopulateFromRepositoryForVIZor5(CConnectionContext* context, void* callerData, int32_t command,
                                            const CZQString& branch, const CZQString& repository, bool recursive,
                                            PopListFunction callback, bool includeRepositories, bool lookUpBranch);
    uint8_t PopulateFromRepository(CConnectionContext* context, void* callerData, int32_t command,
                                   const CZQString& branch, const CZQString& repository, bool recursive,
                                   PopListFunction callback);
    uint8_t FilterGivenList(CConnectionContext* context, QWidget* parent, void* callerData, int32_t command,
                            const CZQStringList& files, int64_t* statuses, PopListFunction callback);
    // The caller frees files (EmptyListAndDeleteContents, delete).
    uint8_t FetchFileListBasedOnCommandType(CConnectionContext* context, int32_t command,
                                            const CZQString& repository, const CZQString& branch, bool recursive,
                                            CMOXFileList*& files, int64_t& statusWord, bool includeRepositories);
    uint8_t AttachChangelist(CConnectionContext* context, QWidget* parent, CZQStringList& ids,
                             CZQStringList& names, CZQStringList& branches, uint64_t firstItemId,
                             uint64_t secondItemId, const CZQString& trackerAddress, uint64_t trackerPort,
                             const CZQString& projectName, const CZQString& summary, const CZQString& description,
                             bool* allCommitted, uint32_t itemType, const CZQString& typeName,
                             const CZQString& trackerName);
    uint8_t PopulateChangelist(CConnectionContext* context, const CZQString& mainline, uint32_t changelistId,
                               ChangelistListFunction callback, void* callerData, int64_t optionFlags);
    uint8_t QueryChangelist(CConnectionContext* context, QWidget* parent, CZQString& branch,
                            const CZQString& mainline, uint32_t changelistId);
    uint8_t GetChangelist(CConnectionContext* context, QWidget* parent, const CZQString& mainline,
                          uint32_t changelistId);
    // The host's item ids go on only when they fit the detach record.
    uint8_t DetachChangelist(CConnectionContext* context, QWidget* parent, const CZQStringList& ids,
                             const CZQStringList& texts, uint32_t itemType, uint8_t* itemBytes,
                             uint64_t firstItemId, uint64_t secondItemId, const CZQString& trackerAddress,
                             uint64_t trackerPort, const CZQString& projectName);
    using CCommandAndControl_zazo::AttachChangelist;
    using CCommandAndControl_zazo::DetachChangelist;
    using CCommandAndControl_zazo::GetChangelist;

    // The mainline names of the last branch listing (null before one).
    const CZQStringList* GetCachedMainlines() const { return m_mainlines; }

private:
    // Whether the host's item ids fit the fields that carry them: the item
    // number a signed 32-bit one, the record id at most recordIdLimit. One
    // that does not would name another item: the host is told, and false.
    static bool ItemIdsFit(CConnectionContext* context, uint64_t number, uint64_t recordId,
                           uint64_t recordIdLimit);
    // Steps 1 to 4 shared by the operations that take an options text.
    void PrepareOptions(CConnectionContext* context, CZazoActionOptions& options, const CZQString& optionsText,
                        int64_t optionFlags) const;
    void ClearMainlineCache();
    // The tracker actions entered with a new changelist in the chooser.
    struct TrackerActions {
        CMOXAttachActionList* attach = nullptr;
        CMOXFixDefectActionList* fix = nullptr;
    };
    // The changelist choice of a check-out or check-in on that mainline:
    // the chooser unless the options hold a choice the mainline allows.
    void ChooseChangelist(CConnectionContext* context, CZazoActionOptions& options, const CZQString& mainline,
                          const CZQString& branch, bool checkinRule, TrackerActions& actions) const;
    // A check-in's options from the add-in's comment, flags and text, the
    // selection's mainline and the changelist chosen there.
    void PrepareCheckin(CConnectionContext* context, const CZQStringList& files, const CZQString& comment,
                        int64_t optionFlags, const CZQString& optionsText, bool checkinRule,
                        CZazoCheckinOptions& options, CZQString& mainline, TrackerActions& actions) const;

    CZQStringList* m_mainlines = nullptr;
    CVRDateTimeList* m_mainlineTimestamps = nullptr;
    QtInitCapsule m_capsule;
};

// The one adapter of the tracker family in this process (null before the
// first ZQInitialize).
extern CCommandAndControl_vudur* g_pcommandcontrolzqpro;
