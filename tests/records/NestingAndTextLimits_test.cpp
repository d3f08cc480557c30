// Limits on what a peer or a settings file can make the client read: the
// nesting depth of a repository tree and of a labelled-files report tree, and
// the length of the excluded-extensions text, each at its limit and one past.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/wire/CZQReqBuffer.h"
#include "records/CLabelReportItem.h"
#include "records/CMOXFileExclusionManager.h"
#include "records/CRepositoryObj.h"

namespace {

// A chain of depth repositories, each the only child of the one above.
std::unique_ptr<CRepositoryObj> RepositoryChain(int depth) {
    std::unique_ptr<CRepositoryObj> root(new CRepositoryObj());
    root->m_name = "r";
    CRepositoryObj* at = root.get();
    for (int i = 1; i < depth; ++i) {
        auto* child = new CRepositoryObj();
        child->m_name = "r";
        at->AddSubRepositoryObj(child, true);
        at = child;
    }
    return root;
}

// The number of levels of a chain read back.
int ChainDepth(const CRepositoryObj& root) {
    int depth = 1;
    const CRepositoryObj* at = &root;
    while ((at = at->GetSubRepositories().FetchRepositoryObjAt(1)) != nullptr) ++depth;
    return depth;
}

}  // namespace

TEST(NestingLimits, RepositoryTreeReadsAThousandLevelsAndRefusesOneMore) {
    for (const auto& row : {std::make_pair(1000, true), std::make_pair(1001, false)}) {
        SCOPED_TRACE(row.first);
        CZQReqBuffer b;
        RepositoryChain(row.first)->WriteMembersToReqBuffer(b);
        b.ResetCursor();
        CRepositoryObj back;
        EXPECT_EQ(row.second, back.ReadMembersFromReqBuffer(b));
        if (row.second) {
            EXPECT_EQ(0u, b.GetRemaining());
            EXPECT_EQ(row.first, ChainDepth(back));
        }
    }
}

TEST(NestingLimits, LabelReportTreeReadsTwoHundredFiftySevenLevelsAndRefusesOneMore) {
    for (const auto& row : {std::make_pair(257, true), std::make_pair(258, false)}) {
        SCOPED_TRACE(row.first);
        CLabelReportRepoItem root;
        CLabelReportRepoItem* at = &root;
        for (int i = 1; i < row.first; ++i) at = at->CreateRepoItem();
        CZQReqBuffer b;
        root.WriteToReqBuffer(b);
        b.ResetCursor();
        CLabelReportRepoItem back;
        EXPECT_EQ(row.second, back.ReadFromReqBuffer(b));
        if (row.second) {
            EXPECT_EQ(0u, b.GetRemaining());
        }
    }
}

TEST(TextLimits, ExcludedExtensionsAtTwoHundredFiftyFiveCharacters) {
    // "*.x;*.y;..." cut to n characters and made to end in a letter.
    auto ascii = [](size_t n) {
        std::string t = "*.x";
        while (t.size() < n) t += ";*.y";
        t.resize(n);
        t.back() = 'z';
        if (t[t.size() - 2] == ';') t[t.size() - 2] = 'z';
        return t;
    };
    // One extension of n characters, each after "*." a two-byte letter.
    auto wide = [](size_t n) {
        std::string t = "*.";
        for (size_t i = 2; i < n; ++i) t += "\xC3\xA9";
        return t;
    };
    const struct {
        const char* name;
        std::string text;
        bool taken;
    } rows[] = {
        {"255 characters", ascii(255), true},
        {"256 characters", ascii(256), false},
        {"255 characters of 508 bytes", wide(255), true},
        {"256 characters of 510 bytes", wide(256), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CMOXFileExclusionManager m;
        ASSERT_TRUE(m.SetExcludedFileExtensions("*.keep"));
        EXPECT_EQ(row.taken, m.SetExcludedFileExtensions(row.text.c_str()));
        CZQString kept;
        m.GetExcludedFileExtensions(kept);
        EXPECT_EQ(row.taken ? row.text : std::string("*.keep"), std::string(kept.GetSafeStringPtr(), kept.GetLength()));
    }
}
