/*
 * Creates code reviews, lists them or shows one, and prepares the review that another command
 * wants to join. Both command classes follow one path: Parse stores options in members, and
 * ProcessCommand checks them, fetches the users from the server and then makes the review
 * exchange. Users come first because reviews hold numeric user ids while people type and read
 * names. The listing side ends in two formatting methods that build plain text from the records
 * through the small column helpers near the end and make no server calls.
 */
#include "cli/CMOXCLICodeReview.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/CMOXCodeReviewValues.h"
#include "comms/CMOXListingValues.h"
#include "comms/MOXUserChanges.h"
#include "records/CMOXCodeReview.h"
#include "records/CMOXRule.h"
#include "records/CMOXUserDetail.h"
#include "records/MOX_Constants.h"

namespace {

// Kept apart from the two descriptions below and added when a help text is put together, so both
// commands end with the same option lines.
const char kServerOptionLines[] =
    TMOX_CLI_USER_OPTION_HELP "\n" TMOX_CLI_HELP_SERVER_OPTION "\n" TMOX_CLI_HELP_UNICODE_OPTION "\n";

// Takes pointer and length, so the whole value is carried over. Z, the way back, passes a C string
// and therefore ends at the first zero byte.
std::string Std(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }
CZQString Z(const std::string& s) { return CZQString(s.c_str()); }
// Looks at the first character alone, so a lone "-" counts as an option too. The length test keeps
// an empty argument from matching.
bool IsOption(const CZQString& arg) { return arg.GetLength() > 0 && arg.GetSafeStringPtr()[0] == '-'; }

// An empty string is refused, as are signs and spaces: "12" passes, "+12" and "1 2" do not. Plain
// character comparison keeps the result independent of the locale.
bool AllDigits(const CZQString& s) {
    const std::string t = Std(s);
    return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

namespace {

// A failed exchange: its status becomes the command status, and prefix and its
// text go to the message. Returns false.
bool Fail(const CMOXResult& result, const char* prefix, CMOXCLIMessageBuffer& message,
          uint8_t& commandStatus) {
    // The caller's status is set even if the text is empty. The constant false result lets callers
    // write "Ok() || Fail(...)" as one return expression.
    commandStatus = result.status;
    message.Append(prefix);
    message.Append(result.text);
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// Checking or creating the review that a check-in or an add joins.

bool CLIPrepareCodeReview(const CZQString& mainline, const CZQString& notes, uint32_t& reviewID,
                          CMOXCLIMessageBuffer& message, uint8_t& commandStatus) {
    // reviewID has three meanings: 0xFFFFFFFF for no review, which succeeds without an exchange; 0
    // for a review to be created, whose new id is handed back through the same reference; and any
    // other value for an existing review that must still be open to changes.
    if (reviewID == 0xFFFFFFFFu) return true;
    CMOXCLITransferChannel channel;
    if (reviewID == 0) {
        CMOXCodeReview review;
        review.m_notes = notes;
        const CMOXResult created = MOXCreateCodeReview(channel, mainline, review, reviewID);
        return created.Ok() || Fail(created, "Error adding new code review: ", message, commandStatus);
    }
    CMOXCodeReviewAsk ask;
    ask.mainline = mainline;
    ask.reviewId = reviewID;
    ask.firstOption = true;
    // The check below needs nothing but the review's status, so its files are not requested; the
    // files pointer is there because the call takes it.
    ask.withFiles = false;
    std::unique_ptr<CMOXCodeReview> review;
    std::unique_ptr<CMOXCodeReviewFileList> files;
    const CMOXResult found = MOXGetCodeReview(channel, ask, review, files);
    if (!found.Ok()) return Fail(found, "Error validating code review: ", message, commandStatus);
    // The exchange itself succeeded, so its status says nothing about this refusal. The command
    // status is set by hand to make the caller fail with a fitting code.
    if (review->m_status == CMOXCodeReview::kApproved) {
        commandStatus = kCmdStatusNoSecurityAccess;
        message.Append("Error validating code review: Review is already approved.");
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// addcodereview

const char* const CMOXCLIAddCodeReview::kUsage =
    "tmox addcodereview ReviewName -pMainlineName [-aAuthor[:Author2...]] [-h]\n"
    " [-rReviewer[:Reviewer2]] [-nNotes] " TMOX_CLI_USER_OPTION_PARAMETER "\n"
    " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: acr\n";
const char* const CMOXCLIAddCodeReview::kDescription =
    "\nDescription: Create a new code review.\n"
    "\n"
    "ReviewName: New code review name.\n"
    "-a:   Username to set as an author.\n"
    "-h:   Display online help for this command.\n"
    "-n:   Notes for the review.\n"
    "-p:   Mainline branch.\n"
    "-r:   Username to set as a reviewer.\n";

// A lone "-" is an option without a letter here, not a word.
CMOXCLIAddCodeReview::CMOXCLIAddCodeReview() {
    m_loneDashIsOption = true;
    RetrieveClientOptions();
}

// The review name must stand at position 3, directly after the command word, and options follow
// from position 4. Parse fills in a default author but leaves the other content checks to
// ProcessCommand, so they also hold for members set in another way.
bool CMOXCLIAddCodeReview::Parse(const CZQStringList& list) {
    BeginParse("addcodereview");
    const uint32_t count = list.GetCount();
    const std::string helpText = std::string("\nSyntax:\n") + kUsage + kDescription + kServerOptionLines;
    // May be null when there are no arguments. The count test further down ends the method in that
    // case, before first is dereferenced without a check.
    const CZQString* first = count >= 3 ? list.GetStringAt(3) : nullptr;
    // Has to precede the count test: a command with -h alone has three entries and would otherwise
    // get the message about missing parameters.
    if (first && IsOption(*first) && OptionLetter(*first) == 'h') {
        SetHelp(helpText.c_str());
        return false;
    }
    if (count < 4) {
        m_message.Append("At least 2 input parameters expected for this command.\n");
        AppendSyntaxBlock(kUsage);
        return false;
    }
    if (IsOption(*first)) {
        m_message.Append("The first input parameter must be a code review name.\n");
        AppendSyntaxBlock(kUsage);
        return false;
    }
    if (!CMOXCLIParseUtils::ParseString(*first, "review name", m_reviewName, m_message, false)) {
        AppendSyntaxBlock(kUsage);
        return false;
    }
    // A list that clears the users is refused.
    auto users = [this](char letter, CZQStringList& target) {
        // Builds the option for one user list. The inner lambda outlives this call, so it copies
        // the letter, while target refers to a member of the command and stays valid for the whole
        // parse.
        return OptCall(letter, [this, letter, &target](const CZQString& value) {
            bool clear = false;
            if (!CMOXCLIParseUtils::ParseUserList(value, target, clear, m_message)) return false;
            if (!clear) return true;
            m_message.Append(letter == 'a' ? "Syntax error parsing -a option." : "Syntax error parsing -r option.");
            return false;
        });
    };
    const std::vector<CMOXCLIOption> options = {
        users('a', m_authors),
        users('r', m_reviewers),
        OptText('n', "Notes", m_notes, true),
        OptText('p', "Mainline", m_mainline),
    };
    // The loop starts behind the review name, so any further word is a second name and ends the
    // parse with an error.
    auto word = [this](const CZQString&) {
        m_message.Append("Too many review names.\n");
        return false;
    };
    if (!ParseOptionTable(list, 4, options, word, helpText, kUsage)) return false;
    // Without -a the user of the command becomes the author. If that name is empty as well, the
    // list stays empty and ProcessCommand refuses the review.
    if (m_authors.GetCount() == 0 && !m_userName.IsEmpty()) m_authors.AddStringToList(m_userName);
    return true;
}

bool CMOXCLIAddCodeReview::ProcessCommand() {
    // GetLength counts bytes, so a name with multi-byte characters reaches the limit with fewer
    // characters than one in plain ASCII. Both length limits are tested before anything is sent.
    if (m_reviewName.GetLength() > kMaxNameBytes) {
        m_message.Append("The maximum length for a code review name is 255 characters.");
        return false;
    }
    if (m_notes.GetLength() > kMaxNotesBytes) {
        m_message.Append("The maximum length for code review notes is 1024 characters.");
        return false;
    }
    if (m_mainline.IsEmpty()) {
        m_message.Append("You must specify a mainline for the code review.");
        return false;
    }
    if (m_authors.GetCount() == 0) {
        m_message.Append("You must specify an author for the code review.");
        return false;
    }
    CMOXCLITransferChannel channel;
    std::unique_ptr<CMOXUserDetailList> users;
    // The typed names have to be turned into record ids, which is what a review stores, so the
    // users are fetched before the review is filled.
    const CMOXResult listed = MOXGetUsers(channel, CZQString(), users);
    if (!listed.Ok()) return FailResult(listed);
    auto review = std::make_unique<CMOXCodeReview>();
    if (users) {
        CZQStringList bad;
        // Translates one list of names. An unknown name, or a user whose id is 0 or 0xFFFFFFFF,
        // goes to bad. FetchIndexOf counts from 1 and gives 0 for an absent id, so "-aann:ann"
        // stores a single author.
        auto resolve = [&](const CZQStringList& names, CAdvDynamicArray& ids) {
            for (uint32_t i = 1; i <= names.GetCount(); ++i) {
                const CMOXUserDetail* user = users->FetchMOXUserDetailByName(*names.GetStringAt(i));
                const uint32_t id = user ? user->GetDBRecordID() : 0;
                if (id == 0 || id == 0xFFFFFFFFu)
                    bad.AddStringToList(*names.GetStringAt(i));
                else if (ids.FetchIndexOf(&id) == 0)
                    ids.AddUInt32(id);
            }
        };
        resolve(m_authors, review->m_authors);
        resolve(m_reviewers, review->m_reviewers);
        // Tested after both lists were resolved, so one message covers authors and reviewers. With
        // zed and amy unknown, "-abob -rzed:amy" reports "zed, amy" together, and no review is
        // saved.
        if (bad.GetCount() != 0) {
            CZQString names;
            bad.MakeStringFromElements(names, ", ", nullptr, nullptr, false, nullptr, false);
            m_message.Append("Invalid username specified: ");
            m_message.Append(names);
            return false;
        }
    }
    review->m_name = m_reviewName;
    review->m_notes = m_notes;
    const CMOXResult saved = MOXSaveCodeReview(channel, m_mainline, *review);
    return saved.Ok() || FailResult(saved);
}

// ---------------------------------------------------------------------------
// lscodereview

const char* const CMOXCLILsCodeReview::kUsage =
    "tmox lscodereview  [-h] [-pMainlineName] [ReviewID|-aAuthor] [-v]\n"
    TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: lcr\n";
const char* const CMOXCLILsCodeReview::kDescription =
    "\nDescription:\n"
    "Display a list of unapproved or approved code reviews.\n"
    "Only unapproved reviews are displayed by default.\n"
    "\n"
    "ReviewID: Code review ID. Enter to display a specific code review.\n"
    "-a:   Author to display code reviews for.\n"
    "-h:   Display online help for this command.\n"
    "-p:   Mainline branch that contains the code reviews.\n"
    "-v:   Display approved code reviews. By default, only unapproved code reviews\n"
    "      are displayed.\n";

// A lone "-" is an option without a letter here, not a word.
CMOXCLILsCodeReview::CMOXCLILsCodeReview() {
    m_loneDashIsOption = true;
    RetrieveClientOptions();
}

// Unlike the command that adds a review, this one has no fixed first word: a review id may stand
// before or after the options, and -h is handled by the loop at any position.
bool CMOXCLILsCodeReview::Parse(const CZQStringList& list) {
    BeginParse("lscodereview");
    const uint32_t count = list.GetCount();
    if (count < 3) {
        m_message.Append("At least 1 input parameter expected for this command.\n");
        AppendSyntaxBlock(kUsage);
        return false;
    }
    const std::vector<CMOXCLIOption> options = {
        OptText('a', "Author", m_author, true),
        OptText('p', "Mainline", m_mainline),
        OptFlag('v', m_approved),
    };
    auto word = [this](const CZQString& arg) {
        // The member doubles as the "already given" mark. That works because AllDigits refuses an
        // empty word, so an accepted id is never empty.
        if (!m_reviewID.IsEmpty()) {
            m_message.Append("Only one ReviewID allowed.");
            return false;
        }
        if (!AllDigits(arg)) {
            m_message.Append("Invalid characters in ReviewID.");
            return false;
        }
        m_reviewID = arg;
        return true;
    };
    const std::string help = std::string("\nSyntax:\n") + kUsage + kDescription + kServerOptionLines;
    const LoopResult result = RunOptionTable(list, 3, options, word, help);
    if (result == kLoopHelp) return false;
    bool ok = result == kLoopDone;
    // Can be judged only after the loop, since "12 -v" and "-v 12" are both possible and must be
    // refused alike.
    if (ok && !m_reviewID.IsEmpty() && (!m_author.IsEmpty() || m_approved)) {
        m_message.Append("-a and -v options are not valid when ReviewID is specifed.");
        ok = false;
    }
    // Covers errors from the loop and the conflict above. Help has returned earlier and gets no
    // additional syntax block.
    if (!ok) AppendSyntaxBlock(kUsage);
    return ok;
}

bool CMOXCLILsCodeReview::ProcessCommand() {
    if (m_mainline.IsEmpty()) {
        m_message.Append("You must specify a mainline.");
        return false;
    }
    CMOXCLITransferChannel channel;
    // Both branches at the end need the users: the listing checks the -a name against them, and
    // the single review shows names in place of ids.
    CMOXUserSummaries summaries;
    const CMOXResult listed = MOXGetUserSummaries(channel, CZQString(), summaries);
    if (!listed.Ok()) return FailResult(listed);
    // A reply without user data ends the command with success and no output.
    if (!summaries.present) return true;
    return m_reviewID.IsEmpty() ? ListReviews(summaries.users) : ShowReview(summaries.users);
}

bool CMOXCLILsCodeReview::ShowReview(const std::vector<CMOXUserSummaryEntry>& users) {
    CMOXCodeReviewAsk ask;
    ask.mainline = m_mainline;
    ask.reviewId = static_cast<uint32_t>(std::strtoull(m_reviewID.GetSafeStringPtr(), nullptr, 10));
    EmptyBuffers();
    CMOXCLITransferChannel channel;
    std::unique_ptr<CMOXCodeReview> review;
    std::unique_ptr<CMOXCodeReviewFileList> files;
    const CMOXResult found = MOXGetCodeReview(channel, ask, review, files);
    // A reply without the review (or of another class) showed nothing: a
    // failure, with its text.
    if (!found.Ok()) return FailResult(found);
    CZQString out;
    // The file list is passed as a plain pointer because it may be null; the formatter then prints
    // the file heading without rows.
    FormatReviewDetails(*review, files.get(), users, out);
    m_helpOut.Append(out);
    return true;
}

// The selection is expressed as two rules that go to the server with the request, one for the
// author and one for the status, so the reply needs no further filtering here.
bool CMOXCLILsCodeReview::ListReviews(const std::vector<CMOXUserSummaryEntry>& users) {
    auto rules = std::make_unique<CMOXRuleList>();
    // Created with new and given to the rule list through AddRule; nothing in this method deletes
    // the rules.
    auto* author = new CMOXUserRule(5);
    author->m_category = CMOXRule::kCategoryCodeReview;
    bool authorFound = true;
    if (m_author.IsEmpty()) {
        // Without -a the author rule is still sent, but set to match all users.
        author->m_allUsers = 1;
    } else {
        author->m_userNames.AddStringToList(m_author);
        author->m_modifier = 0;
        authorFound = std::any_of(users.begin(), users.end(), [&](const CMOXUserSummaryEntry& u) {
            return u.m_userName.Compare(m_author, true) == 0;
        });
    }
    rules->AddRule(author);
    auto* status = new CMOXRecordIDListRule(4);
    status->m_category = CMOXRule::kCategoryCodeReview;
    status->m_ids.AddUInt32(CMOXCodeReview::kApproved);
    // The id list holds the approved status alone, and the modifier says how to read it: 0 selects
    // reviews with that status, for -v, and 1 selects those without it, the default.
    status->m_modifier = m_approved ? 0 : 1;
    rules->AddRule(status);
    // The test waits until both rules are in the list, so this early return leaves neither of them
    // outside it. It saves an exchange for an author the server does not know.
    if (!authorFound) {
        m_lastCommandStatus = kCmdStatusRecordNotFound;
        m_message.Append("Username not found: ");
        m_message.Append(m_author);
        return false;
    }
    EmptyBuffers();
    CMOXCLITransferChannel channel;
    std::unique_ptr<CMOXCodeReviewList> listed;
    const CMOXResult result = MOXGetCodeReviews(channel, m_mainline, *rules, listed);
    if (!result.Ok()) return FailResult(result);
    // With no matching reviews not even the column headings are printed, and the command still
    // succeeds.
    if (listed && listed->GetCount() != 0) {
        CMOXCodeReviewList* reviews = listed.get();
        reviews->SetSortKey(1);
        reviews->SetSortDirection(1);
        reviews->Sort();
        CZQString out;
        FormatReviewList(*reviews, out);
        m_helpOut.Append(out);
    }
    return true;
}

namespace {

// A line is formatted into at most 128 bytes: a longer one is cut there, its
// line feed included (as lsreport cuts its lines at 1024).
constexpr size_t kMaxLineBytes = 128;

std::string Line(std::string line) {
    if (line.size() > kMaxLineBytes) line.resize(kMaxLineBytes);
    return line;
}

// Pads and never cuts: a longer value is returned whole and pushes the following columns to the
// right. Where that is unwanted, the value has to pass through Fitted first.
std::string Padded(const std::string& s, size_t width) { return s.size() < width ? s + std::string(width - s.size(), ' ') : s; }

// A value longer than its column: width - 3 bytes (whole UTF-8 characters) and "...".
std::string Fitted(const std::string& s, size_t width) {
    if (s.size() <= width) return s;
    // With width 8, "abcdefghij" keeps 5 bytes and becomes "abcde...". If the cut falls inside a
    // UTF-8 character, the loop moves it forward past the continuation bytes, so the character
    // stays whole and the result may be a few bytes longer than width. Widths up to 3 leave just
    // the dots.
    size_t cut = width > 3 ? width - 3 : 0;
    while (cut < s.size() && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) ++cut;
    return s.substr(0, cut) + "...";
}

// Joins three columns with one space between them. The line feed is added before Line cuts, so it
// counts toward the length limit.
std::string Row(const std::string& a, size_t wa, const std::string& b, size_t wb, const std::string& c, size_t wc) {
    return Line(Padded(a, wa) + " " + Padded(b, wb) + " " + Padded(c, wc) + "\n");
}

// Turns user ids into one comma-separated string. An id that is not among the users is shown as a
// number, such as "<7>", so a missing user does not vanish from the output.
std::string UserNames(const CAdvDynamicArray& ids, const std::vector<CMOXUserSummaryEntry>& users) {
    CZQStringList names;
    for (uint32_t i = 1; i <= ids.GetCount(); ++i) {
        const uint32_t id = ids.GetUInt32At(i);
        auto it = std::find_if(users.begin(), users.end(), [&](const CMOXUserSummaryEntry& u) { return u.m_recordId == id; });
        names.AddStringToList(it != users.end() ? it->m_userName : Z("<" + std::to_string(id) + ">"));
    }
    std::vector<std::string> sorted;
    for (uint32_t i = 1; i <= names.GetCount(); ++i) sorted.push_back(Std(*names.GetStringAt(i)));
    // Sorts by bytes, so names starting with a capital letter come before those in lower case. The
    // order does not depend on how the ids are stored in the review.
    std::sort(sorted.begin(), sorted.end());
    CZQStringList ordered;
    for (const std::string& s : sorted) ordered.AddStringToList(Z(s));
    CZQString out;
    ordered.MakeCommaStringFromElements(out, true);
    return Std(out);
}

}  // namespace

void CMOXCLILsCodeReview::FormatReviewList(const CMOXCodeReviewList& reviews, CZQString& out) {
    // The starting widths are the lengths of the headings "Review ID", "Name" and "Notes". Columns
    // can grow from there with their longest value, so a heading is not cut unless the table has
    // to shrink.
    size_t id = 9, name = 4, notes = 5;
    for (uint32_t i = 1; i <= reviews.GetCount(); ++i) {
        const CMOXCodeReview* r = reviews.FetchCodeReviewAtNonConst(i);
        id = std::max(id, std::to_string(r->GetDBRecordID()).size());
        name = std::max(name, static_cast<size_t>(r->m_name.GetLength()));
        notes = std::max(notes, static_cast<size_t>(r->m_notes.GetLength()));
    }
    // The 2 stands for the spaces between the columns; the line may take 79 in all, which leaves
    // 77 for the three values.
    if (id + name + notes + 2 > 79) {
        const size_t total = 77;
        // Notes give way first, down to 5, then the name, down to 4. Widths 9, 100 and 50 add up
        // to 159, which is 82 too many: notes lose 45 and the name the remaining 37, giving 9 + 63
        // + 5 = 77. The std::min calls keep the unsigned subtractions from wrapping.
        size_t over = id + name + notes - total;
        const size_t notesCut = std::min(over, notes - 5);
        notes -= notesCut;
        over -= notesCut;
        const size_t nameCut = std::min(over, name - 4);
        name -= nameCut;
        over -= nameCut;
        id -= std::min(over, id);
    }
    std::string text = Row("Review ID", id, "Name", name, "Notes", notes);
    text += Line(std::string(id, '-') + " " + std::string(name, '-') + " " + std::string(notes, '-') + "\n");
    for (uint32_t i = 1; i <= reviews.GetCount(); ++i) {
        const CMOXCodeReview* r = reviews.FetchCodeReviewAtNonConst(i);
        // Values are shortened to the final widths before Row pads them, which keeps the columns
        // aligned under the headings.
        text += Row(Fitted(std::to_string(r->GetDBRecordID()), id), id, Fitted(Std(r->m_name), name), name,
                    Fitted(Std(r->m_notes), notes), notes);
    }
    out.Append(Z(text));
}

void CMOXCLILsCodeReview::FormatReviewDetails(const CMOXCodeReview& review, const CMOXCodeReviewFileList* files,
                                              const std::vector<CMOXUserSummaryEntry>& users, CZQString& out) {
    // The due date is optional; an unset one is shown as "<not set>" instead of being formatted as
    // a date.
    CZQString status, due;
    CMOXCodeReview::GetCodeReviewStatusText(review.m_status, status);
    if (review.m_dueDate.IsDateTimeSet())
        review.m_dueDate.GetShortDateTimeLocal(due);
    else
        due = "<not set>";
    std::string text = "Review ID: " + std::to_string(review.GetDBRecordID()) + "\n";
    text += "Name:      " + Std(review.m_name) + "\n";
    text += "Authors:   " + UserNames(review.m_authors, users) + "\n";
    text += "Reviewers: " + UserNames(review.m_reviewers, users) + "\n";
    text += "Status:    " + Std(status) + "\n";
    text += "Due Date:  " + Std(due) + "\n\n\n";
    // The widths are fixed here, unlike in the list of reviews: 51 + 10 + 16 and two spaces make
    // 79.
    text += Row("File", 51, "Versions", 10, "Status", 16);
    text += Line(std::string(51, '-') + " " + std::string(10, '-') + " " + std::string(16, '-') + "\n");
    if (files) {
        // The caller's list is const and sorting reorders in place, so a clone is sorted and then
        // freed by the unique_ptr.
        std::unique_ptr<CMOXCodeReviewFileList> sorted(files->Clone());
        sorted->Sort();
        for (uint32_t i = 1; i <= sorted->GetCount(); ++i) {
            const CMOXCodeReviewFile* f = sorted->FetchCodeReviewFileAtNonConst(i);
            std::string path = Std(f->m_repository) + "/" + Std(f->m_fileName);
            // Shortens in the middle, so that the mainline at the start and the file name at the
            // end tend to stay readable: 25 + 3 + 23 bytes fill the column of 51 exactly. A path
            // of 60 bytes loses 12; one of 51 is left as it is.
            if (path.size() >= 52) path = path.substr(0, 25) + "..." + path.substr(path.size() - 23);
            CZQString versions, fileStatus;
            f->GetFileVersionsText(versions);
            CMOXCodeReview::GetCodeReviewStatusText(f->m_status, fileStatus);
            // The version text is not shortened, so one longer than 10 bytes moves the status to
            // the right; the limit in Line still applies.
            text += Row(path, 51, Std(versions), 10, Std(fileStatus), 16);
        }
    }
    out.Append(Z(text));
}
