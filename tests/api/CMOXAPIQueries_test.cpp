// The query calls of the C interface against the devserver: a file's
// properties in each record form, its check-outs and share, a repository's
// counts, and the checks before each, every result released.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "InterfaceSession.h"

namespace {

using tmoxtest::LastError;

std::string Str(const char* text) { return text ? text : "(null)"; }

class InterfaceQueries : public tmoxtest::InterfaceSession {
protected:
    void SetUp() override {
        StartSession({"mainline Demo", "file Demo/a.txt text 1 0 one\\n", "file Demo/a.txt text 2 0 two\\n",
                      "file Demo/src/b.c text 1 0 b\\n", "file Demo/src/c.c text 1 0 c\\n", "remove Demo/src/c.c",
                      "repo Demo/src/sub", "checkout ann Demo Demo/a.txt exclusive /tmp/work"});
    }
};

TEST_F(InterfaceQueries, FilePropertiesInEachForm) {
    // An empty context branch falls back to the mainline.
    At("Demo", "");
    for (int size : {112, 96, 88}) {
        SCOPED_TRACE(size);
        TMOXFile file = {};
        file.recordSize = size;
        ASSERT_EQ(0, tmox_file_properties(&m_context, "Demo", "a.txt", &file)) << LastError(1);
        EXPECT_EQ(size, file.recordSize);
        EXPECT_EQ("Demo", Str(file.branch));
        EXPECT_EQ("Demo", Str(file.repository));
        EXPECT_EQ("a.txt", Str(file.name));
        EXPECT_EQ(2, file.version);
        EXPECT_EQ(TMOX_FILETYPE_TEXT, file.fileType);
        EXPECT_EQ(0, file.bIsShared);
        EXPECT_EQ(size == 112 ? "New" : "(null)", Str(file.state));
        tmox_free_file_props(&file);
        EXPECT_EQ(nullptr, file.name);
    }
}

TEST_F(InterfaceQueries, CheckoutsAndShare) {
    At("Demo", "Demo");
    struct Case {
        const char* file;
        int count;
    } cases[] = {{"a.txt", 1}, {"src/b.c", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string name = c.file;
        const bool nested = name.find('/') != std::string::npos;
        const char* repository = nested ? "Demo/src" : "Demo";
        const char* file = nested ? "b.c" : c.file;
        CheckoutInfo** infos = nullptr;
        int count = -1;
        ASSERT_EQ(0, tmox_file_checkout_info(&m_context, repository, file, &infos, &count)) << LastError(1);
        EXPECT_EQ(c.count, count);
        if (c.count == 0) EXPECT_EQ(nullptr, infos);
        if (c.count == 1 && count == 1) {
            EXPECT_EQ(56, infos[0]->recordSize);
            EXPECT_EQ("ann", Str(infos[0]->username));
            EXPECT_EQ("/tmp/work", Str(infos[0]->location));
            EXPECT_EQ(1, infos[0]->bExclusive);
        }
        tmox_free_checkoutinfo_list(infos, count);

        // An unshared file gives a record of zeros over whatever it held.
        ShareInfo share;
        std::memset(&share, 0x5a, sizeof share);
        ASSERT_EQ(0, tmox_file_share_info(&m_context, repository, file, &share)) << LastError(1);
        const ShareInfo zero = {};
        EXPECT_EQ(0, std::memcmp(&zero, &share, sizeof share));
        tmox_free_share_info(&share);
    }
}

TEST_F(InterfaceQueries, RepositoryCounts) {
    At("Demo", "Demo");
    TMOXRepo repo = {};
    repo.recordSize = 48;
    ASSERT_EQ(0, tmox_repo_properties(&m_context, "Demo/src", &repo)) << LastError(1);
    EXPECT_EQ("Demo", Str(repo.branch));
    EXPECT_EQ("Demo/src", Str(repo.repository));
    EXPECT_EQ(nullptr, repo.comment);
    EXPECT_EQ(2, repo.totalFiles);
    EXPECT_EQ(1, repo.removedFiles);
    EXPECT_EQ(1, repo.totalSubrepositories);
    EXPECT_EQ(0, repo.removedSubrepositories);
    tmox_free_repo_props(&repo);
}

TEST_F(InterfaceQueries, ChecksAndFailures) {
    enum Call { kCheckouts, kProperties, kShare, kRepo };
    struct Case {
        Call call;
        const char *branch, *repository, *file;
        bool out, count;  // result pointers given
        int code;
        const char* detail;
    } cases[] = {
        {kCheckouts, "Demo", "", "a.txt", true, true, -100, "Repository name not defined."},
        {kCheckouts, "Demo", "Demo", "", true, true, -100, "File name not defined."},
        {kCheckouts, "", "Demo", "a.txt", true, true, -100, "Branch in context not defined."},
        {kCheckouts, "Demo", "Demo", "a.txt", false, true, -100, "Check out info parameter not defined."},
        {kCheckouts, "Demo", "Demo", "a.txt", false, false, -100,
         "Number of check out infos parameter not defined."},
        {kProperties, "", "", "a.txt", true, true, -100, "Repository name not defined."},
        {kProperties, "", "Demo", "a.txt", false, true, -100, "File properties parameter not defined."},
        {kShare, "", "Demo", "a.txt", true, true, -100, "Branch in context not defined."},
        {kShare, "Demo", "Demo", "a.txt", false, true, -100, "Invalid parameter."},
        {kRepo, "", "Demo", nullptr, true, true, -100, "Branch in context not defined."},
        {kRepo, "Demo", "Demo", nullptr, false, true, -100, "File properties parameter not defined."},
        // The server's refusal: its status and text.
        {kProperties, "", "Demo", "missing.txt", true, true, 1, "Unable to find mainline Demo with branch Demo."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail);
        At("Demo", c.branch);
        CheckoutInfo** infos = nullptr;
        int count = 0;
        TMOXFile file = {};
        file.recordSize = 112;
        ShareInfo share = {};
        TMOXRepo repo = {};
        repo.recordSize = 48;
        int code = 0;
        switch (c.call) {
            case kCheckouts:
                code = tmox_file_checkout_info(&m_context, c.repository, c.file, c.out ? &infos : nullptr,
                                               c.count ? &count : nullptr);
                break;
            case kProperties:
                code = tmox_file_properties(&m_context, c.repository, c.file, c.out ? &file : nullptr);
                break;
            case kShare:
                code = tmox_file_share_info(&m_context, c.repository, c.file, c.out ? &share : nullptr);
                break;
            case kRepo:
                code = tmox_repo_properties(&m_context, c.repository, c.out ? &repo : nullptr);
                break;
        }
        EXPECT_EQ(c.code, code);
        EXPECT_NE(std::string::npos, LastError(code).find(c.detail)) << LastError(code);
        EXPECT_EQ(nullptr, infos);
        EXPECT_EQ(nullptr, file.name);
        tmox_free_file_props(&file);
    }
    EXPECT_EQ(-101, tmox_file_properties(nullptr, "Demo", "a.txt", nullptr));
}

}  // namespace
