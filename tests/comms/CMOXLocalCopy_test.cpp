// The local copy's rule (comms/CMOXLocalCopy.h) walked as its table: what
// stands where the file goes across, the run's policy down, and in each
// cell the action: P place, R record only, K keep (skipped, not deleted),
// X refuse, D remove, L leave, Aw/Am/Ao/Ab/Ad ask (writable, modified, own,
// other branch, delete), C(s/d) compare with the bytes brought first, s when
// the copy holds them and d when it does not. "-": a state the run never
// has there (a folder that is no working folder records nothing). Every
// cell that is not C also gives its action with the bytes known either
// way: they are read only where they decide.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <sstream>
#include <string>
#include <vector>

#include "comms/CMOXLocalCopy.h"

namespace {

using State = CMOXLocalCopyState;
using Policy = CMOXLocalCopyPolicy;
using Action = CMOXLocalCopyAction;

State Copy(CMOXCopyKind kind, bool writable, bool recorded, int32_t status) {
    State s;
    s.kind = kind;
    s.mode = kind == CMOXCopyKind::kFolder ? S_IFDIR
             : kind == CMOXCopyKind::kOther ? S_IFIFO
             : kind == CMOXCopyKind::kLink  ? S_IFLNK
             : kind == CMOXCopyKind::kFile  ? S_IFREG
                                            : 0;
    s.writable = writable;
    s.recorded = recorded;
    s.status = status;
    return s;
}

struct Column {
    const char* name;
    State state;
};

const CMOXCopyKind kNone = CMOXCopyKind::kNone, kFile = CMOXCopyKind::kFile, kLink = CMOXCopyKind::kLink,
                   kFolder = CMOXCopyKind::kFolder, kOther = CMOXCopyKind::kOther;

// The states a get's or a check-out's local copy can be in.
const std::vector<Column>& CopyColumns() {
    static const std::vector<Column> columns = {
        {"nothing", Copy(kNone, false, false, kLocalMissing)},
        {"a folder", Copy(kFolder, false, false, kLocalUnknown)},
        {"a FIFO", Copy(kOther, false, false, kLocalUnknown)},
        {"read-only, current", Copy(kFile, false, true, kLocalCurrent)},
        {"read-only, old", Copy(kFile, false, true, kLocalOld)},
        {"read-only, line of no known version", Copy(kFile, false, true, kLocalUnknown)},
        {"read-only, edited", Copy(kFile, false, true, kLocalModifiedByTime)},
        {"read-only, edited and old", Copy(kFile, false, true, kLocalOldAndModified)},
        {"writable, old", Copy(kFile, true, true, kLocalOld)},
        {"writable, edited", Copy(kFile, true, true, kLocalModifiedByCRC)},
        {"read-only, own", Copy(kFile, false, false, kLocalUnknown)},
        {"writable, own", Copy(kFile, true, false, kLocalUnknown)},
        {"link, recorded, old", Copy(kLink, false, true, kLocalOld)},
        {"link, recorded, edited", Copy(kLink, false, true, kLocalModifiedByCRC)},
        {"link, own", Copy(kLink, false, false, kLocalUnknown)},
    };
    return columns;
}

Policy Get(WritableFileOperation overwrite, bool workingFolder = true, bool force = false,
           bool replacesCopies = false, bool sameText = false) {
    Policy p;
    p.operation = Policy::kGet;
    p.overwrite = overwrite;
    p.recordsTellOwnFiles = workingFolder;
    p.force = force;
    p.forceReplacesLocalCopies = replacesCopies;
    p.sameTextIsCurrent = sameText;
    return p;
}

Policy Checkout(WritableFileOperation overwrite, bool metadata = true, bool force = false,
                bool sameBytesKept = false) {
    Policy p;
    p.operation = Policy::kCheckout;
    p.overwrite = overwrite;
    p.recordsTellOwnFiles = metadata;
    p.force = force;
    p.sameBytesKeptUnasked = sameBytesKept;
    return p;
}

Policy Unshelve(bool asksAboutOtherBranch) {
    Policy p;
    p.operation = Policy::kUnshelve;
    p.asksAboutOtherBranch = asksAboutOtherBranch;
    return p;
}

std::string Code(const Action& a) {
    switch (a.kind) {
        case Action::kPlace: return "P";
        case Action::kCompareFirst: return "C";
        case Action::kRecordOnly: return "R";
        case Action::kKeep: return "K";
        case Action::kRemove: return "D";
        case Action::kLeave: return "L";
        case Action::kRefuse: return "X";
        case Action::kAsk: break;
    }
    switch (a.question) {
        case CMOXCopyQuestion::kWritable: return "Aw";
        case CMOXCopyQuestion::kModified: return "Am";
        case CMOXCopyQuestion::kOwn: return "Ao";
        case CMOXCopyQuestion::kOtherBranch: return "Ab";
        case CMOXCopyQuestion::kDeleteModified: return "Ad";
        case CMOXCopyQuestion::kNone: break;
    }
    return "A?";
}

struct Row {
    const char* name;
    Policy policy;
    const char* cells;  // one per column, blank-separated
    // What every state of the row also has.
    bool removedOnServer = false;
    bool unlisted = false;
    bool receivedIsLink = false;
    bool otherBranch = false;
};

std::vector<std::string> Cells(const char* text) {
    std::istringstream in(text);
    std::vector<std::string> cells;
    for (std::string cell; in >> cell;) cells.push_back(cell);
    return cells;
}

void Walk(const std::vector<Column>& columns, const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        const std::vector<std::string> cells = Cells(row.cells);
        ASSERT_EQ(columns.size(), cells.size()) << row.name;
        for (size_t c = 0; c < columns.size(); ++c) {
            if (cells[c] == "-") continue;
            SCOPED_TRACE(std::string(row.name) + " / " + columns[c].name);
            State s = columns[c].state;
            s.removedOnServer = row.removedOnServer;
            s.unlisted = row.unlisted;
            s.receivedIsLink = row.receivedIsLink;
            s.otherBranch = row.otherBranch;
            const Action first = MOXDecideLocalCopy(s, row.policy);
            State same = s, differs = s;
            same.received = CMOXReceivedBytes::kSame;
            differs.received = CMOXReceivedBytes::kDifferent;
            const std::string ifSame = Code(MOXDecideLocalCopy(same, row.policy));
            const std::string ifDifferent = Code(MOXDecideLocalCopy(differs, row.policy));
            const std::string& want = cells[c];
            if (want[0] == 'C') {
                EXPECT_EQ("C", Code(first));
                EXPECT_EQ(want, "C(" + ifSame + "/" + ifDifferent + ")");
            } else {
                EXPECT_EQ(want, Code(first));
                EXPECT_EQ(want, ifSame) << "with the bytes brought";
                EXPECT_EQ(want, ifDifferent) << "with other bytes";
            }
        }
    }
}

}  // namespace

TEST(LocalCopyRule, Get) {
    const auto P = kWritableFilePrompt, S = kWritableFileSkip, R = kWritableFileReplace;
    // Across (CopyColumns): nothing, a folder, a FIFO; read-only: current,
    // old, a line of no known version, edited, edited and old; writable:
    // old, edited; own: read-only, writable; a link: recorded and old,
    // recorded and edited, own.
    // clang-format off
    Walk(CopyColumns(), {
        {"working folder, Prompt",                          Get(P),       "P X X R P P C(R/Am) C(R/Am) C(R/Aw) C(R/Am) C(R/Ao) C(R/Aw) P K Ao"},
        {"working folder, Skip",                            Get(S),       "P X X R P P C(R/K) C(R/K) C(R/K) C(R/K) C(R/K) C(R/K) P K K"},
        {"working folder, Replace",                         Get(R),       "P X X R P P P P P P P P P P P"},
        {"working folder, same text current, Prompt",       Get(P, true, false, false, true),
                                                                          "P X X R P C(R/P) C(R/Am) C(R/Am) C(R/Aw) C(R/Am) C(R/Ao) C(R/Aw) P K Ao"},
        {"a folder of the user's choosing, Prompt",         Get(P, false),       "P X X - - - - - - - P C(R/Aw) - - P"},
        {"a folder of the user's choosing, Skip",           Get(S, false),       "P X X - - - - - - - P K - - P"},
        {"a folder of the user's choosing, same text, Prompt", Get(P, false, false, false, true),
                                                                          "P X X - - - - - - - C(R/P) C(R/Aw) - - P"},
        {"forced, Prompt (the desktop's Force)",            Get(P, true, true),  "P X X P P P Am Am Aw Am Ao Aw P K Ao"},
        {"forced, Skip",                                    Get(S, true, true),  "P X X P P P K K K K K K P K K"},
        {"forced, replacing local copies (get -f)",         Get(P, true, true, true),
                                                                          "P X X P P P P P P P P P P P P"},
    });
    // A listed file removed on the server (removal mode).
    Row removed[] = {
        {"removed, working folder, Prompt",  Get(P),        "L X X D D D Ad Ad D Ad Ad Ad D Ad Ad"},
        {"removed, working folder, Skip",    Get(S),        "L X X D D D K K D K K K D K K"},
        {"removed, working folder, Replace", Get(R),        "L X X D D D D D D D D D D D D"},
        {"removed, forced, Prompt",          Get(P, true, true), "L X X D D D Ad Ad D Ad Ad Ad D Ad Ad"},
        {"removed, a folder of the user's choosing", Get(P, false), "L X X - - - - - - - L L - - L"},
    };
    // clang-format on
    for (Row& row : removed) row.removedOnServer = true;
    Walk(CopyColumns(), {std::begin(removed), std::end(removed)});
}

// A whole repository's get, for a file the folder's metadata lists that the
// server no longer has (its status against its line alone).
TEST(LocalCopyRule, GetOfAFileThatLeftTheServer) {
    const std::vector<Column> columns = {
        {"nothing", Copy(kNone, false, true, kLocalMissing)},
        {"a folder", Copy(kFolder, false, true, kLocalUnknown)},
        {"a FIFO", Copy(kOther, false, true, kLocalUnknown)},
        {"unedited", Copy(kFile, false, true, kLocalCurrent)},
        {"edited, by time", Copy(kFile, true, true, kLocalModifiedByTime)},
        {"edited, by CRC-32", Copy(kFile, false, true, kLocalModifiedByCRC)},
        {"no verdict", Copy(kFile, false, true, kLocalUnknown)},
    };
    const auto P = kWritableFilePrompt, S = kWritableFileSkip, R = kWritableFileReplace;
    Policy keep = Get(P);
    keep.keepChangedUnlisted = true;
    Row rows[] = {
        {"Prompt", Get(P), "L L L D Ad Ad L"},
        {"Skip", Get(S), "L L L D K K L"},
        {"Replace", Get(R), "L L L D D D L"},
        {"edited copies kept (the desktop's)", keep, "L L L D K K L"},
    };
    for (Row& row : rows) row.unlisted = true;
    Walk(columns, {std::begin(rows), std::end(rows)});
}

TEST(LocalCopyRule, Checkout) {
    const auto P = kWritableFilePrompt, S = kWritableFileSkip, R = kWritableFileReplace;
    // Across as for a get (CopyColumns).
    // clang-format off
    std::vector<Row> rows = {
        {"metadata kept, Prompt",                  Checkout(P),               "P X X P P P C(P/Am) C(P/Am) Aw C(Aw/Am) C(P/Aw) Aw P Am Aw"},
        {"metadata kept, Skip",                    Checkout(S),               "P X X P P P C(P/K) C(P/K) K K C(P/K) K P K K"},
        {"metadata kept, Replace",                 Checkout(R),               "P X X P P P P P P P P P P P P"},
        {"forced, Prompt",                         Checkout(P, true, true),   "P X X P P P Am Am Aw Am C(P/Aw) Aw P Am Aw"},
        {"no metadata (the interface's), Prompt",  Checkout(P, false),        "P X X - - - - - - - P Aw - - P"},
        {"several files, same bytes kept (the desktop's), Prompt",
                                                   Checkout(P, true, false, true),
                                                                              "P X X P P P C(P/Am) C(P/Am) C(K/Aw) C(K/Am) C(P/Aw) C(K/Aw) P Am Aw"},
        {"several files, same bytes kept, forced", Checkout(P, true, true, true),
                                                                              "P X X P P P Am Am Aw Am C(P/Aw) Aw P Am Aw"},
        {"a link comes, Prompt",                   Checkout(P),               "P X X P P P Am Am Aw Am C(P/Aw) Aw P Am Aw"},
    };
    // clang-format on
    rows.back().receivedIsLink = true;
    Walk(CopyColumns(), rows);
}

TEST(LocalCopyRule, Unshelve) {
    // Compared with the line alone: a recorded copy is current or edited.
    const std::vector<Column> columns = {
        {"nothing", Copy(kNone, false, false, kLocalMissing)},
        {"a folder", Copy(kFolder, false, false, kLocalUnknown)},
        {"a FIFO", Copy(kOther, false, false, kLocalUnknown)},
        {"read-only, unedited", Copy(kFile, false, true, kLocalCurrent)},
        {"read-only, edited", Copy(kFile, false, true, kLocalModifiedByTime)},
        {"writable, unedited", Copy(kFile, true, true, kLocalCurrent)},
        {"writable, edited", Copy(kFile, true, true, kLocalModifiedByCRC)},
        {"read-only, own", Copy(kFile, false, false, kLocalUnknown)},
        {"writable, own", Copy(kFile, true, false, kLocalUnknown)},
        {"link, recorded, unedited", Copy(kLink, false, true, kLocalCurrent)},
        {"link, recorded, edited", Copy(kLink, false, true, kLocalModifiedByCRC)},
        {"link, own", Copy(kLink, false, false, kLocalUnknown)},
    };
    // clang-format off
    std::vector<Row> rows = {
        {"unshelf (the command line)",          Unshelve(false), "P X X P Am Aw Am C(P/Ao) Aw P Am Ao"},
        {"unshelf, a link comes",               Unshelve(false), "P X X P Am Aw Am Ao Aw P Am Ao"},
        {"the desktop's, the same branch",      Unshelve(true),  "P X X P Am Aw Am C(P/Ao) Aw P Am Ao"},
        {"the desktop's, from another branch",  Unshelve(true),  "P X X Ab Ab Ab Ab Ab Ab Ab Ab Ab"},
        {"the command line, from another branch", Unshelve(false), "P X X P Am Aw Am C(P/Ao) Aw P Am Ao"},
    };
    // clang-format on
    rows[1].receivedIsLink = true;
    rows[3].otherBranch = true;
    rows[4].otherBranch = true;
    Walk(columns, rows);
}

// A get leaves a copy that may stay as the user left it when it changes
// before it would be replaced: every copy there, unless the run replaces
// every copy (Replace, or forced with get -f).
TEST(LocalCopyRule, AGetKeepsACopyChangedBeforeItIsReplaced) {
    const struct {
        const char* name;
        Policy policy;
        bool kept;
    } rows[] = {
        {"Prompt", Get(kWritableFilePrompt), true},
        {"Skip", Get(kWritableFileSkip), true},
        {"Replace", Get(kWritableFileReplace), false},
        {"forced, Prompt (the desktop's)", Get(kWritableFilePrompt, true, true), true},
        {"forced, Skip", Get(kWritableFileSkip, true, true), true},
        {"forced, replacing local copies (get -f)", Get(kWritableFilePrompt, true, true, true), false},
        {"a folder of the user's choosing", Get(kWritableFilePrompt, false), true},
    };
    for (const auto& row : rows) {
        for (const Column& column : CopyColumns()) {
            SCOPED_TRACE(std::string(row.name) + " / " + column.name);
            const bool there = column.state.kind == kFile || column.state.kind == kLink;
            EXPECT_EQ(there && row.kept, MOXDecideLocalCopy(column.state, row.policy).keptIfChanged);
        }
    }
    // Check-outs and unshelves place what they decided at once.
    EXPECT_FALSE(MOXDecideLocalCopy(CopyColumns()[9].state, Checkout(kWritableFilePrompt)).keptIfChanged);
    EXPECT_FALSE(MOXDecideLocalCopy(CopyColumns()[9].state, Unshelve(false)).keptIfChanged);
}
