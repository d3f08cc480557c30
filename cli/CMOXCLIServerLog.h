// The server log and mail queue commands: lsserverlog shows one filtered,
// sorted page of the server's log with the date where each page begins;
// rmserverlog deletes the whole log or the entries older than a moment;
// lsmailqueue lists the mail the server has not delivered yet, and
// editmailqueue deletes queued messages or has them sent again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/CMOXCLIAdminCommand.h"
#include "foundation/datetime/CVRDateTime.h"

class CZQLogMessage;
class CZQMailMessageList;

// What the queue commands read of one queued mail message.
struct CMOXCLIQueuedMailRecipient {
    int16_t kind = 1;  // 1 To, 2 CC, 3 BCC
    CZQString name;
    CZQString address;
};
struct CMOXCLIQueuedMail {
    uint32_t id = 0;
    CZQString subject;
    int16_t attempts = 0;
    CVRDateTime lastAttempt;
    std::vector<CMOXCLIQueuedMailRecipient> recipients;
};
// Appends what the queue commands show of each message of the list.
void AppendQueuedMail(const CZQMailMessageList& list, std::vector<CMOXCLIQueuedMail>& messages);
// Reads a mail message list from its bytes: an i32 count (-1: no
// list), then each message with its recipients. False when a count cannot
// fit in the bytes that remain or a message ends early; messages is then
// left with those read completely.
bool ReadQueuedMailList(const std::vector<unsigned char>& bytes, std::vector<CMOXCLIQueuedMail>& messages);

class CMOXCLILsserverlog : public CMOXCLIAdminCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();
    // The two lines of one log entry.
    static void AppendLogEntry(const CZQLogMessage& entry, CZQString& out);

    CMOXCLILsserverlog();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

protected:
    int16_t m_logLevel = 5;
    int16_t m_filterType = 1;
    long m_pageNumber = 1;
    long m_pageSize = 20;
    int16_t m_sortField = 1;
    bool m_ascending = false;
};

class CMOXCLIRmserverlog : public CMOXCLIAdminCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();

    CMOXCLIRmserverlog();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

protected:
    bool m_deleteAll = false;
    CVRDateTime m_timestamp;
};

class CMOXCLILsmailqueue : public CMOXCLIAdminCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();
    // The heading lines and each message's lines.
    static void AppendMailQueue(const std::vector<CMOXCLIQueuedMail>& messages, CZQString& out);

    CMOXCLILsmailqueue();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
};

class CMOXCLIEditmailqueue : public CMOXCLIAdminCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();

    CMOXCLIEditmailqueue();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

protected:
    uint64_t m_messageId = 0;
    bool m_all = false;
    bool m_targetGiven = false;
    bool m_delete = false;
    bool m_actionGiven = false;
};
