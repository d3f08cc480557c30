/*
 * Four console commands work on the server's log and its queue of unsent mail. A run has two
 * steps: Parse turns the typed words into members through an option table, then ProcessCommand
 * sends the request over a transfer channel, with listings going to m_helpOut and parse errors to
 * m_message. Both queue commands can read the queue through FetchMailQueue, which turns the
 * server's list into plain CMOXCLIQueuedMail records. Parse has to run first, because
 * ProcessCommand relies on the checks made there, such as the one on message ids.
 */
#include "cli/CMOXCLIServerLog.h"

#include <cstdio>
#include <memory>
#include <string>

#include "cli/CMOXCLIApp.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLIPathUtils.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/MOXServerLogQueries.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "records/CZQLogMessage.h"
#include "records/CZQMailMessage.h"

namespace {

using PU = CMOXCLIParseUtils;

using CMOXCLIPathUtils::Std;

// Fills a short value with spaces up to the column width but never cuts a long one: "12" at width
// 7 gains five spaces, while a 40 byte name at width 30 stays whole and pushes the rest of its row
// to the right.
std::string Padded(const std::string& value, size_t width) {
    std::string out = value;
    if (out.size() < width) out.append(width - out.size(), ' ');
    return out;
}

// Passes the length explicitly instead of relying on a terminator, and skips empty text so that no
// append of zero bytes is made.
void Put(CZQString& out, const std::string& text) {
    if (!text.empty()) out.AppendRawBytes(text.data(), static_cast<int>(text.size()));
}

std::string LocalShort(const CVRDateTime& when) {
    CZQString text;
    when.GetShortDateTimeLocal(text);
    return Std(text);
}

// "Unknown argument: word.\n"
bool UnknownArgument(CZQString& message, const CZQString& word) {
    // The result is false in every case, so a word handler can return this call directly and have
    // the parse fail. The text is added behind whatever message already holds.
    message.Append("Unknown argument: ");
    message.Append(word);
    message.Append(".\n");
    return false;
}

// One formatted line, cut at 1024 bytes as the formatter of the listing does.
template <class... A>
void AppendFormatted(CZQString& out, const char* format, A... values) {
    char line[1024];
    const int n = std::snprintf(line, sizeof line, format, values...);
    // Zero means an empty text and a negative number a failed conversion; neither leaves anything
    // to append.
    if (n <= 0) return;
    // snprintf returns the length the full text would have had, not what fitted. A 2000 byte line
    // gives n = 2000, and kept becomes 1023, the bytes that stand before the terminator; using n
    // itself would read past the buffer.
    const int kept = n < static_cast<int>(sizeof line) ? n : static_cast<int>(sizeof line) - 1;
    out.AppendRawBytes(line, kept);
}

}  // namespace

void AppendQueuedMail(const CZQMailMessageList& list, std::vector<CMOXCLIQueuedMail>& messages) {
    // Positions in the list run from 1 to GetCount(), not from 0. New records go behind those
    // already in messages, since nothing is cleared first.
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        const CZQMailMessage& read = *list.FetchMailMessageAt(i);
        CMOXCLIQueuedMail m;
        m.id = read.GetDBRecordID();
        m.subject = read.m_subject;
        m.attempts = read.m_attempts;
        m.lastAttempt = read.m_lastAttempt;
        // m_value2 of a stored recipient becomes kind, the number that AppendMailQueue later turns
        // into To, CC or BCC.
        for (const auto& r : read.m_recipients) m.recipients.push_back({r->m_value2, r->m_name, r->m_address});
        messages.push_back(m);
    }
}

bool ReadQueuedMailList(const std::vector<unsigned char>& bytes, std::vector<CMOXCLIQueuedMail>& messages) {
    CZQReqBuffer b;
    if (!bytes.empty()) b.AddDetail(bytes.data(), static_cast<unsigned int>(bytes.size()));
    // The cursor goes back to the start after the bytes are added, so that the list is read from
    // its first byte.
    b.ResetCursor();
    CZQMailMessageList list;
    const bool whole = list.ReadFromReqBuffer(b);
    // Runs even when whole is false, so the return value is what tells a caller that the list
    // broke off.
    AppendQueuedMail(list, messages);
    return whole;
}

// ============================================================= lsserverlog

const char* const CMOXCLILsserverlog::kUsage =
    "tmox lsserverlog [-a] [-fField] [-h] [-lLevel] [-pPageNumber] [-sSize] \n"
    " [-tType] " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    " \n"
    "Shortcut command: lsl\n";

const std::string& CMOXCLILsserverlog::Help() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for the parser and for any later caller.
    static const std::string help = BuildHelp(kUsage, "Display the Tavrin MOX server log.",
                                              "-a:   Sort the server log entries in ascending order.\n"
                                              "      Default is descending order.\n"
                                              "-f:   Field (column) to sort on:\n"
                                              "         1: Date/time (default)\n"
                                              "         2: Level\n"
                                              "         3: Error number\n"
                                              "         4: Message\n"
                                              "         5: Mainline branch name\n"
                                              "         6: Username\n"
                                              "-h:   Display online help for this command.\n"
                                              "-l:   Log level to display:\n"
                                              "         1: Severe error\n"
                                              "         2: Error\n"
                                              "         3: Warning\n"
                                              "         4: Unusual activity\n"
                                              "         5: Information (default)\n"
                                              "         6: Debug information (debug build only)\n"
                                              "-p:   Server log page number. Default is 1.\n"
                                              "-s:   Number of records to display per page. Default is 20.\n"
                                              "-t:   Filter to use with the level specified in -l:\n"
                                              "         1: Display the specified level and more severe\n"
                                              "         2: Display the specified level and less severe\n"
                                              "         3: Display only the specified level\n");
    return help;
}

CMOXCLILsserverlog::CMOXCLILsserverlog() { RetrieveClientOptions(); }

bool CMOXCLILsserverlog::Parse(const CZQStringList& list) {
    // Options begin at entry 3, so a shorter list has none and the defaults of the class stand:
    // page 1, 20 records, level 5, descending order.
    if (list.GetCount() < 3) return true;
    BeginParse("lsserverlog");
    const WordHandler word = [this](const CZQString& w) { return UnknownArgument(m_message, w); };
    // The handler is called after this helper has returned, so it refers to the member itself and
    // the parsed number lands there directly. Only the pointer to name is kept, which is why the
    // names are string literals.
    auto shortNumber = [this](char letter, const char* name, int16_t& target) {
        return OptCall(letter, [this, name, &target](const CZQString& value) {
            return PU::ParseShortNumber(value, name, target, m_message);
        });
    };
    auto longNumber = [this](char letter, const char* name, long& target) {
        return OptCall(letter, [this, name, &target](const CZQString& value) {
            return PU::ParseLongNumber(value, name, target, m_message);
        });
    };
    // -h has no entry in the table: the shared parser answers it with the Help() text.
    return ParseOptionTable(list, 3,
                            {
                                OptYesNo('a', "sort ascending", m_ascending),
                                shortNumber('f', "Sort field", m_sortField),
                                shortNumber('l', "Log level to server", m_logLevel),
                                longNumber('p', "Page number", m_pageNumber),
                                longNumber('s', "Page size", m_pageSize),
                                shortNumber('t', "Filter type", m_filterType),
                            },
                            word, Help(), kUsage);
}

void CMOXCLILsserverlog::AppendLogEntry(const CZQLogMessage& entry, CZQString& out) {
    // The date is filled to 19 bytes, and a one digit level with its five spaces takes the six
    // columns of "Level " in the heading that ProcessCommand prints. A change of either width has
    // to be made in both places.
    Put(out, " " + Padded(LocalShort(entry.m_logDate), 19) + " " + std::to_string(entry.m_level) + "     " +
                 Padded(std::to_string(entry.m_errorNumber), 7) + " " + Padded(Std(entry.m_database), 30) + " " +
                 Std(entry.m_user) + "\n");
    CZQString message("  Message - ");
    message.Append(entry.m_message);
    FormatOutput(message, out);
    out.Append("\n");
}

bool CMOXCLILsserverlog::ProcessCommand() {
    EmptyBuffers();
    MOXServerLogFilter filter;
    filter.level = static_cast<uint32_t>(static_cast<int32_t>(m_logLevel));
    // The typed filter numbers 1 to 3 travel as 0 to 2, so the default 1 (this level and more
    // severe) is sent as 0.
    filter.filterKind = static_cast<uint32_t>(static_cast<int32_t>(m_filterType) - 1);
    filter.sortKind = m_sortField;
    filter.ascending = m_ascending;
    CMOXCLITransferChannel channel;
    MOXServerLogPage page;
    // Pages are counted from 1 on the command line and from 0 in the request: -p3 asks for index
    // 2. The heading further down adds the 1 again to show the page the server returned.
    if (!CheckResult(MOXGetServerLogPage(channel, filter, static_cast<int32_t>(m_pageNumber - 1),
                                         static_cast<int32_t>(m_pageSize), page)))
        return false;
    m_helpOut.Append("Total records=");
    m_helpOut.Append(std::to_string(page.totalRecords).c_str());
    m_helpOut.Append("    Total pages=");
    // No page size in the reply: no pages, rather than a division by zero.
    m_helpOut += static_cast<double>(page.pageCount);
    m_helpOut.Append("    Page size=");
    m_helpOut.Append(std::to_string(page.entriesPerPage).c_str());
    m_helpOut.Append("\n");
    m_helpOut.Append("Log time list on these pages:\n");
    m_helpOut.Append(" Page#    Beginning date/time\n");
    for (size_t i = 0; i < page.pageStarts.size(); ++i) {
        // A page without a start date is left out, but the number printed comes from its position,
        // so the others keep their true page numbers: with entry 2 absent the list reads 1, 3.
        if (!page.pageStarts[i]) continue;
        Put(m_helpOut, " " + Padded(std::to_string(i + 1), 8) + " " + LocalShort(*page.pageStarts[i]) + "\n");
        FlushOutput();
    }
    m_helpOut.Append("Records on page ");
    // Widened before the addition, so that the sum is made in 64 bits and the largest 32-bit index
    // does not wrap.
    m_helpOut.Append(std::to_string(static_cast<long long>(page.pageIndex) + 1).c_str());
    m_helpOut.Append(":\n");
    m_helpOut.Append(" Time                Level Error#  Database                            Username\n");
    for (const std::unique_ptr<CZQLogMessage>& entry : page.entries) {
        AppendLogEntry(*entry, m_helpOut);
        FlushOutput();
    }
    return true;
}

// ============================================================= rmserverlog

const char* const CMOXCLIRmserverlog::kUsage =
    "tmox rmserverlog -a|-tDateTime [-h] " TMOX_CLI_USER_OPTION_PARAMETER " \n"
    " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    " \n"
    "Shortcut command: rsl\n";

const std::string& CMOXCLIRmserverlog::Help() {
    static const std::string help =
        BuildHelp(kUsage, "Delete the Tavrin MOX server log.",
                  "-a:   Delete all server log entries. This option cannot be used with -t.\n"
                  "-h:   Display online help for this command.\n"
                  "-t:   Local timestamp to search for.\n"
                  "      Entries older than the timestamp are deleted. Format: yyyymmddhh:mm:ss.\n");
    return help;
}

CMOXCLIRmserverlog::CMOXCLIRmserverlog() {
    // With -a no timestamp is parsed, yet ProcessCommand sends the member all the same; it then
    // goes out in this unset state.
    m_timestamp.UnsetDateTime();
    RetrieveClientOptions();
}

bool CMOXCLIRmserverlog::Parse(const CZQStringList& list) {
    BeginParse("rmserverlog");
    const char* const kNeedOne = "You need to specify either -a or -t.\n";
    // Unlike lsserverlog, this command has no default action: without options there is nothing to
    // say which entries should go, so an empty command line is an error.
    if (list.GetCount() < 3) {
        m_message.Append(kNeedOne);
        return FailParse(kUsage, false);
    }
    // The handlers hold this local by reference. That works because they run inside
    // ParseOptionTable, before this method returns.
    int count = 0;
    const WordHandler word = [this](const CZQString& w) { return UnknownArgument(m_message, w); };
    // -a and -t are counted: exactly one of them is wanted.
    if (!ParseOptionTable(list, 3,
                          {
                              OptCall('a',
                                      [this, &count](const CZQString& value) {
                                          // Counted before the value is parsed, and per use rather
                                          // than per letter, so "-a -a" gives 2 and is refused
                                          // just as "-a -t" is.
                                          ++count;
                                          return PU::ParseBoolOption(value, "delete all", m_deleteAll, m_message);
                                      }),
                              OptCall('t',
                                      [this, &count](const CZQString& value) {
                                          ++count;
                                          return PU::ParseTimeStamp(value, m_timestamp, m_message);
                                      }),
                          },
                          word, Help(), kUsage))
        return false;
    // Reached when options were parsed but none of them was -a or -t.
    if (count == 0) {
        m_message.Append(kNeedOne);
        return FailParse(kUsage, false);
    }
    if (count > 1) {
        m_message.Append("Specify only one of -a and -t.\n");
        return FailParse(kUsage, false);
    }
    return true;
}

bool CMOXCLIRmserverlog::ProcessCommand() {
    EmptyBuffers();
    CMOXCLITransferChannel channel;
    // Both values are sent on every run; Parse has made sure that exactly one of them was asked
    // for.
    return CheckResult(MOXClearServerLog(channel, m_deleteAll, m_timestamp));
}

// ============================================================= lsmailqueue

const char* const CMOXCLILsmailqueue::kUsage =
    "tmox lsmailqueue [-h] " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: lmq\n";

const std::string& CMOXCLILsmailqueue::Help() {
    static const std::string help = BuildHelp(kUsage, "Display a list of pending messages in the server's mail queue.",
                                              "-h:   Display online help for this command.\n");
    return help;
}

CMOXCLILsmailqueue::CMOXCLILsmailqueue() { RetrieveClientOptions(); }

bool CMOXCLILsmailqueue::Parse(const CZQStringList& list) {
    BeginParse("lsmailqueue");
    if (list.GetCount() < 3) return true;
    // With an empty table and no word handler, the command has no options of its own beyond what
    // the shared parser knows, such as -h.
    return ParseOptionTable(list, 3, {}, nullptr, Help(), kUsage);
}

void CMOXCLILsmailqueue::AppendMailQueue(const std::vector<CMOXCLIQueuedMail>& messages, CZQString& out) {
    // The heading uses the same widths as the rows below, 6, 20 and 8, so these numbers have to
    // change together.
    AppendFormatted(out, "%6s %-20s %8s %s\n", "Msg ID", "Date", "Attempts", "Subject");
    out.Append("------ -------------------- -------- ----------------------------------------\n");
    for (const CMOXCLIQueuedMail& m : messages) {
        CZQString when;
        // The text needs a named variable that lives through the formatting call, because only a
        // pointer to its bytes is passed.
        m.lastAttempt.GetShortDateTimeLocal(when);
        AppendFormatted(out, "%6d %-20s %8d %s\n", static_cast<int>(m.id), when.GetSafeStringPtr(),
                        static_cast<int>(m.attempts), m.subject.GetSafeStringPtr());
        for (const CMOXCLIQueuedMailRecipient& r : m.recipients) {
            // A kind outside 1 to 3 gets an empty label. The label is set right in three columns,
            // so "To" and "CC" gain one space in front and "BCC" none, and the names line up.
            const char* kind = r.kind == 1 ? "To" : r.kind == 2 ? "CC" : r.kind == 3 ? "BCC" : "";
            AppendFormatted(out, "       %3s: %s %s\n", kind, r.name.GetSafeStringPtr(), r.address.GetSafeStringPtr());
        }
    }
}

namespace {
// The queued mail; false with the error text set. A list that cannot be
// read is not shown in part.
bool FetchMailQueue(bool& hasList, std::vector<CMOXCLIQueuedMail>& messages, CZQString& errorText,
                    uint8_t& status) {
    CMOXCLITransferChannel channel;
    std::unique_ptr<CZQMailMessageList> queue;
    const CMOXResult result = MOXGetMailQueue(channel, queue);
    // Handed out before the result is tested, because a failing caller stores it as its
    // m_lastCommandStatus.
    status = result.status;
    if (!result.Ok()) {
        errorText = result.TextOrDefault();
        return false;
    }
    // A good reply may still carry no list. lsmailqueue then prints nothing at all, whereas a list
    // with no messages prints the two heading lines.
    hasList = queue != nullptr;
    if (hasList) AppendQueuedMail(*queue, messages);
    return true;
}
}  // namespace

bool CMOXCLILsmailqueue::ProcessCommand() {
    bool hasList = false;
    std::vector<CMOXCLIQueuedMail> messages;
    CZQString errorText;
    uint8_t status = 0;
    const bool ok = FetchMailQueue(hasList, messages, errorText, status);
    EmptyBuffers();
    if (!ok) {
        // FetchMailQueue is a free function without access to the command, so status and error
        // text are carried over by hand.
        m_lastCommandStatus = status;
        m_message.Append(errorText);
        return false;
    }
    if (hasList) AppendMailQueue(messages, m_helpOut);
    return true;
}

// =========================================================== editmailqueue

const char* const CMOXCLIEditmailqueue::kUsage =
    "tmox editmailqueue MessageID|-a -r|-d [-h] " TMOX_CLI_USER_OPTION_PARAMETER "\n"
    " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: emq\n";

const std::string& CMOXCLIEditmailqueue::Help() {
    static const std::string help =
        BuildHelp(kUsage, "Resend or delete pending messages in the server's mail queue.",
                  "MessageID: Message ID. Use the lsmailqueue command to find the message ID.\n"
                  "-a:   Apply the action specified in -d and -r and to all pending messages.\n"
                  "-d:   Delete the selected messages.\n"
                  "-h:   Display online help for this command.\n"
                  "-r:   Resend the selected messages.\n");
    return help;
}

CMOXCLIEditmailqueue::CMOXCLIEditmailqueue() { RetrieveClientOptions(); }

bool CMOXCLIEditmailqueue::Parse(const CZQStringList& list) {
    BeginParse("editmailqueue");
    // A bare word is taken as the id of the message to work on; anything that is not a usable
    // number ends in the refusal at the bottom.
    const WordHandler word = [this](const CZQString& w) {
        long id = 0;
        const bool parsed = PU::ParseLongNumber(w, "message id", id, m_message);
        // Ids travel in 32 bits: a larger number would name another message.
        if (parsed && static_cast<unsigned long>(id) > 0xFFFFFFFFul) {
            m_message.Append("message id expects a valid number.\n");
            // Zero also marks the value as unusable for the test that follows. On a 64-bit long,
            // 4294967297 would otherwise be cut to 1 and select message 1.
            id = 0;
        }
        if (parsed && id != 0) {
            m_messageId = static_cast<uint64_t>(id);
            // The later word wins: "-a 12" selects message 12 alone, while "12 -a" selects the
            // whole queue.
            m_all = false;
            m_targetGiven = true;
            return true;
        }
        m_message.Append(kTooManyArguments);
        return false;
    };
    const std::vector<CMOXCLIOption> options = {
        OptCall('a',
                [this](const CZQString& value) {
                    bool flag = false;
                    if (!PU::ParseBoolOption(value, "all message ids", flag, m_message)) return false;
                    m_all = true;
                    m_targetGiven = true;
                    m_messageId = 0;
                    return true;
                }),
        OptCall('d',
                [this](const CZQString& value) {
                    if (!PU::ParseBoolOption(value, "delete", m_delete, m_message)) return false;
                    m_actionGiven = true;
                    return true;
                }),
        OptCall('r',
                [this](const CZQString& value) {
                    if (!PU::ParseBoolOption(value, "reattempt", m_delete, m_message)) return false;
                    // -r shares one member with -d and stores the opposite: -r leaves m_delete
                    // false, which means resend. When both are typed the later one decides.
                    m_delete = !m_delete;
                    m_actionGiven = true;
                    return true;
                }),
    };
    // The loop is run directly, not through ParseOptionTable, because the test for absent
    // arguments has to come between the help case and the failure case.
    const LoopResult result = RunOptionTable(list, 3, options, word, Help());
    if (result == kLoopHelp) return false;
    // Tested before the loop's failure, so a bad option on an incomplete command line reports both
    // problems. An action and a target are required, in either order.
    if (!m_actionGiven || !m_targetGiven) {
        m_message.Append("Required argument not supplied.\n");
        return FailParse(kUsage, false);
    }
    if (result == kLoopFailed) return FailParse(kUsage, false);
    return true;
}

bool CMOXCLIEditmailqueue::ProcessCommand() {
    std::unique_ptr<CAdvDynamicArray> ids(new CAdvDynamicArray(4));
    CZQString errorText;
    uint8_t status = 0;
    if (m_all) {
        bool hasList = false;
        std::vector<CMOXCLIQueuedMail> messages;
        if (!FetchMailQueue(hasList, messages, errorText, status)) {
            EmptyBuffers();
            m_lastCommandStatus = status;
            m_message.Append(errorText);
            return false;
        }
        // The request names each message by id, so mail that is queued after the fetch is not
        // touched. An empty queue leads to a request with no ids.
        for (const CMOXCLIQueuedMail& m : messages) ids->AddUInt32(m.id);
    } else {
        // Nothing is lost in the narrowing, since Parse refuses ids above 0xFFFFFFFF.
        ids->AddUInt32(static_cast<uint32_t>(m_messageId));
    }
    EmptyBuffers();
    CMOXCLITransferChannel channel;
    return CheckResult(MOXProcessMail(channel, *ids, m_delete));
}
