#include "records/CMOXMainlineOptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "MOXOptionsTestSupport.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/WireRoundTrip.h"

using moxopts::DecodeWritten;
using moxopts::FillNonDefault;
using moxopts::S;
using tmoxtest::Details;
using Flag = CMOXOptionsOverrides::Flag;

namespace {

std::string T(bool v) { return v ? "true" : "false"; }
std::string T(int16_t v) { return std::to_string(v); }
std::string T(uint16_t v) { return std::to_string(v); }
std::string T(int32_t v) { return std::to_string(v); }
std::string T(uint32_t v) { return std::to_string(v); }
std::string T(uint64_t v) { return std::to_string(v); }
std::string T(const CZQString& v) { return S(v); }
std::string T(const CVRDateTime& v) { return std::to_string(v.GetDateTimeAsDouble()); }

constexpr int kUngoverned = -1;  // the global value whenever one is linked
constexpr int kAlwaysOwn = -2;   // the mainline's own value in every case

struct GetterRow {
    const char* name;
    int flag;
    std::function<std::string(const CMOXOptions&)> get;
};

#define ROW(flag, getter)                                                 \
    GetterRow {                                                           \
#getter, flag, [](const CMOXOptions& o) { return T(o.getter()); } \
    }
#define OUT_ROW(flag, name, call)              \
    GetterRow {                                \
        name, flag, [](const CMOXOptions& o) { \
            CZQString out;                     \
            o.call;                            \
            return S(out);                     \
        }                                      \
    }

const GetterRow kRows[] = {
    ROW(kUngoverned, GetLogLevelToServerDb),
    ROW(kUngoverned, GetLogLevelEmailNotification),
    ROW(kUngoverned, GetSMTPHost),
    ROW(kUngoverned, GetSMTPPassword),
    ROW(kUngoverned, GetSMTPPort),
    ROW(kUngoverned, GetWarnIfNotStartedAsNTService),
    ROW(kUngoverned, GetReturnEmailAddress),
    ROW(kUngoverned, GetEncryptCommunications),
    ROW(kUngoverned, GetServerPublicKey),
    ROW(kUngoverned, GetJVMHeapSizeMB),
    ROW(kUngoverned, GetGuiffyIgnoreColumn2Stop),
    ROW(kUngoverned, GetThumbnailCompressionLevel),
    ROW(kUngoverned, GetUpdateLastCheck),
    ROW(kUngoverned, GetLastUpdateCheckDateTime),
    ROW(kUngoverned, GetUpdateReleaseNotes),
    ROW(kUngoverned, GetAutoUpdateCheckInterval),
    ROW(kUngoverned, GetHyperlinkHostname),
    ROW(kUngoverned, GetStylesheetScanInterval),
    ROW(kUngoverned, GetEnableAutomaticUpgrade),
    ROW(kUngoverned, GetSendEmailSslType),
    ROW(kUngoverned, GetPurgeTimeOfDay),
    ROW(kUngoverned, GetSuperuserPasswd),
    GetterRow{"display names", kUngoverned,
              [](const CMOXOptions& o) { return std::to_string(o.GetDisplayNameList().GetCount()); }},
    OUT_ROW(kUngoverned, "display name 26002", GetDisplayNameValueByRecordID(26002, out)),
    ROW(kAlwaysOwn, GetMinimumCommentLength),
    ROW(Flag::kExpandKeywords, GetExpandKeywords),
    ROW(Flag::kAllowMultiUserCheckout, GetAllowMultiUserCheckout),
    ROW(Flag::kAllowCheckinWithoutCheckout, GetAllowCheckinWithoutCheckout),
    ROW(Flag::kAllowStateChangeOnCheckin, GetAllowStateChangeOnCheckin),
    ROW(Flag::kMinCommentLengthForStateChange, GetMinCommentLengthForStateChange),
    ROW(Flag::kUnicode, GetAddAllTextAsUTF8),
    ROW(Flag::kUnicode, GetUseUTF8ForAllText),
    ROW(Flag::kUnicode, GetUTF8_Encoding),
    ROW(Flag::kUnicode, GetUTF16_Encoding),
    OUT_ROW(Flag::kUnicode, "encoding for Text", GetEncodingForFileType(2, out)),
    ROW(Flag::kThumbnails, GetEnableThumbnails),
    ROW(Flag::kThumbnails, GetThumbnailX),
    ROW(Flag::kThumbnails, GetThumbnailY),
    ROW(Flag::kChangelistUseOption, GetChangelistUseOption),
    ROW(Flag::kRetainHistoricalChangelists, GetRetainHistoricalChangelists),
    GetterRow{"file type of a.c", Flag::kFileExtensionMap,
              [](const CMOXOptions& o) { return std::to_string(o.GetFileTypeForFile("a.c")); }},
    OUT_ROW(Flag::kFileExtensionMap, "extensions of Text", GetFileExtensionsForFileType(2, out)),
    GetterRow{
        "map size", Flag::kFileExtensionMap,
        [](const CMOXOptions& o) { return std::to_string(o.GetFileExtensionToFileTypeList().GetCount()); }},
    OUT_ROW(Flag::kExcludedFileExtensions, "excluded extensions", GetExcludedFileExtensions(out)),
    OUT_ROW(Flag::kExcludedFileAndDirNames, "excluded names", GetExcludedFileAndDirNames(out)),
    ROW(Flag::kMaxFileSize, GetMaxFileSizeMB),
    ROW(Flag::kMaxFileSize, GetMaxFileSize),
    ROW(Flag::kMaxFileSize, GetDeltaMaxFileSizeMB),
    ROW(Flag::kMaxFileSize, GetDeltaMaxFileSize),
    ROW(Flag::kMinCommentLengthForCheckin, GetMinCommentLengthForCheckin),
    ROW(Flag::kMinCommentLengthForAdd, GetMinCommentLengthForAdd),
    ROW(Flag::kMinCommentLengthForRename, GetMinCommentLengthForRename),
    ROW(Flag::kMinCommentLengthForMove, GetMinCommentLengthForMove),
    ROW(Flag::kMinCommentLengthForShare, GetMinCommentLengthForShare),
    ROW(Flag::kMinCommentLengthForRemove, GetMinCommentLengthForRemove),
    ROW(Flag::kMinCommentLengthForRestore, GetMinCommentLengthForRestore),
    ROW(Flag::kMinCommentLengthForPromoteRebase, GetMinCommentLengthForPromoteRebase),
    ROW(Flag::kMinCommentLengthForDuplicateChanges, GetMinCommentLengthForDuplicateChanges),
    ROW(Flag::kMinCommentLengthForLabel, GetMinCommentLengthForLabel),
    ROW(Flag::kMinCommentLengthForBranchActions, GetMinCommentLengthForBranchActions),
    ROW(Flag::kMinCommentLengthForCodeReviewNotes, GetMinCommentLengthForCodeReviewNotes),
    ROW(Flag::kMinCommentLengthForCodeReviewComments, GetMinCommentLengthForCodeReviewComments),
    ROW(Flag::kESignatureUsernameRequired, GetESignatureUsernameRequired),
    ROW(Flag::kESignatureMeaningRequired, GetESignatureMeaningRequired),
    ROW(Flag::kESignatureMaxRetries, GetESignatureMaxRetries),
    ROW(Flag::kESignatureCertAndTestimony, GetESignatureCertAndTestimony),
};

#undef ROW
#undef OUT_ROW

// A global record with every field away from its defaults; the mainline keeps
// its own values as built (without the flag's defaults).
struct Linked {
    CMOXOptions global;
    CMOXMainlineOptions mainline;
    CMOXOptions own{true};
    Linked() {
        FillNonDefault(global);
        own.m_minimumCommentLength = 77;
        mainline.m_minimumCommentLength = 77;
    }
};

}  // namespace

TEST(CMOXMainlineOptions, EffectiveValuesFollowLinkAndFlags) {
    Linked f;
    for (const GetterRow& r : kRows)
        ASSERT_NE(r.get(f.own), r.get(f.global)) << r.name << " must differ to be tested";

    // No global record: own values whatever the flags say.
    for (bool flagsOn : {false, true}) {
        for (int i = 0; i < Flag::kFlagCount; ++i) f.mainline.m_overrides.Set(static_cast<Flag>(i), flagsOn);
        for (const GetterRow& r : kRows)
            EXPECT_EQ(r.get(f.mainline), r.get(f.own)) << r.name << " flags " << flagsOn;
    }

    f.mainline.SetGlobalServerOptions(&f.global, false);
    // Each flag alone switches exactly the getters it governs; -1 is no flag.
    for (int only = -1; only < Flag::kFlagCount; ++only) {
        f.mainline.m_overrides.Clear();
        if (only >= 0) f.mainline.m_overrides.Set(static_cast<Flag>(only), true);
        for (const GetterRow& r : kRows) {
            bool own = r.flag == kAlwaysOwn || (r.flag >= 0 && r.flag == only);
            EXPECT_EQ(r.get(f.mainline), own ? r.get(f.own) : r.get(f.global)) << r.name << " flag " << only;
        }
    }
}

TEST(CMOXMainlineOptions, ExclusionHalvesChosenSeparately) {
    CMOXOptions global;
    ASSERT_TRUE(global.GetFileExclusionManager().SetExcludedFileExtensions("*.obj"));
    ASSERT_TRUE(global.GetFileExclusionManager().SetExcludedFileAndDirNames("build"));
    CMOXMainlineOptions m;
    ASSERT_TRUE(m.GetFileExclusionManager().SetExcludedFileExtensions("*.tmp"));
    ASSERT_TRUE(m.GetFileExclusionManager().SetExcludedFileAndDirNames("keep"));
    m.SetGlobalServerOptions(&global, false);

    struct Row {
        bool ownExtensions, ownNames;
        const char* name;
        bool file, directory;
    } rows[] = {
        {true, false, "a.tmp", true, false},  {true, false, "a.obj", false, false},
        {true, false, "build", true, true},   {true, false, "keep", false, false},
        {false, true, "a.obj", true, false},  {false, true, "keep", true, true},
        {false, true, "build", false, false}, {false, false, "a.tmp", false, false},
        {false, false, "build", true, true},  {true, true, "keep", true, true},
    };
    for (const Row& r : rows) {
        m.m_overrides.Set(Flag::kExcludedFileExtensions, r.ownExtensions);
        m.m_overrides.Set(Flag::kExcludedFileAndDirNames, r.ownNames);
        EXPECT_EQ(m.ShouldFileBeExcludedOnAdd(r.name), r.file) << r.name << r.ownExtensions << r.ownNames;
        EXPECT_EQ(m.ShouldDirectoryBeExcludedOnAdd(r.name), r.directory)
            << r.name << r.ownExtensions << r.ownNames;
    }
}

TEST(CMOXMainlineOptions, WireFormAndGlobalRecord) {
    auto makeSource = [](CMOXMainlineOptions& m, bool ownsGlobal, CMOXOptions* shared) {
        m.m_expandKeywords = true;
        m.m_minCommentLengthForLabel = 9;
        m.m_overrides.Set(Flag::kReserved5, true);
        m.m_overrides.Set(Flag::kESignatureCertAndTestimony, true);
        m.m_mainlineName = "Mainline";
        m.m_mainlineText2 = "opaque-7";
        if (ownsGlobal) {
            auto* g = new CMOXOptions;
            FillNonDefault(*g);
            m.SetGlobalServerOptions(g, true);
        } else if (shared != nullptr) {
            m.SetGlobalServerOptions(shared, false);
        }
    };
    CMOXOptions shared;
    FillNonDefault(shared);

    struct Row {
        const char* what;
        bool ownsGlobal;
        bool sharedGlobal;
        bool withGlobal;
        bool globalFollows;
    } rows[] = {
        {"owned, with global", true, false, true, true},
        {"owned, no server options", true, false, false, false},
        {"shared", false, true, true, false},
        {"none", false, false, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CMOXMainlineOptions source;
        makeSource(source, r.ownsGlobal, r.sharedGlobal ? &shared : nullptr);
        CZQReqBuffer b;
        source.WriteMembersToReqBuffer(b, r.withGlobal);
        const std::string bytes = Details(b);

        // Field 5 sits right behind the base record, overrides and two texts.
        CZQReqBuffer base;
        source.CMOXOptions::WriteMembersToReqBuffer(base);
        size_t flagAt = base.GetDetailLength() + CMOXOptionsOverrides::kFlagCount + 4 + 8 + 4 + 8;
        ASSERT_LT(flagAt, bytes.size());
        EXPECT_EQ(bytes[flagAt], r.globalFollows ? 1 : 0);
        EXPECT_EQ(bytes.size() > flagAt + 1, r.globalFollows);

        // A target that owns a global record already: the read drops it.
        CMOXMainlineOptions target;
        target.SetGlobalServerOptions(new CMOXOptions, true);
        b.ResetCursor();
        EXPECT_TRUE(target.ReadMembersFromReqBuffer(b));
        EXPECT_EQ(b.GetRemaining(), 0u);
        EXPECT_EQ(S(target.m_mainlineName), "Mainline");
        EXPECT_EQ(S(target.m_mainlineText2), "opaque-7");
        EXPECT_TRUE(target.m_overrides.IsEqualTo(source.m_overrides));
        EXPECT_TRUE(target.IsEqualTo(source));
        EXPECT_EQ(target.OwnsGlobalServerOptions(), r.globalFollows);
        EXPECT_EQ(target.GetGlobalServerOptions() != nullptr, r.globalFollows);
        if (r.globalFollows) {
            EXPECT_EQ(DecodeWritten(*target.GetGlobalServerOptions()).fields, DecodeWritten(shared).fields);
        }

        CMOXMainlineOptions cloned;
        source.Clone(cloned, r.withGlobal);
        EXPECT_EQ(cloned.OwnsGlobalServerOptions(), r.globalFollows);
        CZQReqBuffer again;
        cloned.WriteMembersToReqBuffer(again, r.withGlobal);
        EXPECT_EQ(Details(again), bytes);
    }
}

TEST(CMOXMainlineOptions, EveryTruncationFailsCleanly) {
    CMOXMainlineOptions source;
    FillNonDefault(source);
    auto* g = new CMOXOptions;
    FillNonDefault(*g);
    source.SetGlobalServerOptions(g, true);
    source.m_mainlineName = "Main";
    CZQReqBuffer full;
    source.WriteMembersToReqBuffer(full);
    const std::string bytes = Details(full);
    for (size_t cut = 0; cut < bytes.size(); cut += (cut < 200 || bytes.size() - cut < 1200) ? 1 : 7) {
        for (bool strict : {false, true}) {
            CZQReqBuffer b;
            b.AddDetail(bytes.data(), static_cast<unsigned>(cut));
            b.ResetCursor();
            b.SetStrict(strict);
            CMOXMainlineOptions target;
            if (strict)
                EXPECT_THROW(target.ReadMembersFromReqBuffer(b), int) << cut;
            else
                EXPECT_FALSE(target.ReadMembersFromReqBuffer(b)) << cut;
        }
    }
}

TEST(CMOXMainlineOptions, LinkOwnershipAndSteal) {
    CMOXMainlineOptions m;
    EXPECT_EQ(m.StealGlobalServerOptions(), nullptr);

    CMOXOptions shared;
    m.SetGlobalServerOptions(&shared, false);
    EXPECT_EQ(m.StealGlobalServerOptions(), nullptr);  // not owned: link kept
    EXPECT_EQ(m.GetGlobalServerOptions(), &shared);

    auto* owned = new CMOXOptions;
    m.SetGlobalServerOptions(owned, true);
    m.SetGlobalServerOptions(owned, true);  // relinking the same record keeps it alive
    EXPECT_EQ(m.GetGlobalServerOptions(), owned);
    std::unique_ptr<CMOXOptions> stolen(m.StealGlobalServerOptions());
    EXPECT_EQ(stolen.get(), owned);
    EXPECT_EQ(m.GetGlobalServerOptions(), nullptr);
    EXPECT_FALSE(m.OwnsGlobalServerOptions());

    m.SetGlobalServerOptions(new CMOXOptions, true);
    m.SetGlobalServerOptions(&shared, false);  // drops (frees) the owned record
    EXPECT_FALSE(m.OwnsGlobalServerOptions());
    m.SetGlobalServerOptions(&m, true);  // a record never links itself
    EXPECT_EQ(m.GetGlobalServerOptions(), &shared);
}

TEST(CMOXMainlineOptions, ExtensionMapCopies) {
    CMOXMainlineOptions source;
    ASSERT_TRUE(
        source.GetFileExtensionToFileTypeListNonConst().SetFileExtensionsForFileType(3, "*.png;*.jpg"));
    CMOXMainlineOptions target;
    target.GetFileExtensionToFileTypeListNonConst().SetFileExtensionsForFileType(2, "*.txt");
    source.CloneExtensionToTypeListNoServerOptions(target);
    CZQString out;
    target.GetFileExtensionsForFileType(3, out);
    EXPECT_EQ(S(out), "*.jpg;*.png");
    target.GetFileExtensionsForFileType(2, out);
    EXPECT_EQ(S(out), "");

    CFileExtensionToFileTypeList list;
    source.CloneExtensionToTypeListNoServerOptions(list);
    EXPECT_EQ(list.GetCount(), 2u);
    CMOXMainlineOptions third;
    third.SetFileExtensionToFileTypeList(list);
    EXPECT_EQ(third.GetFileTypeForFile("x.PNG"), 3);

    // With a linked global and flag 11 clear, the non-const map is the global's.
    CMOXOptions global;
    third.SetGlobalServerOptions(&global, false);
    EXPECT_EQ(&third.GetFileExtensionToFileTypeListNonConst(),
              &global.GetFileExtensionToFileTypeListNonConst());
    third.m_overrides.Set(Flag::kFileExtensionMap, true);
    EXPECT_EQ(&third.GetFileExtensionToFileTypeList(), &third.CMOXOptions::GetFileExtensionToFileTypeList());
}

TEST(CMOXMainlineOptions, IsEqualToComparesOverridableState) {
    struct Row {
        const char* what;
        std::function<void(CMOXMainlineOptions&)> change;
        bool equal;
    } rows[] = {
        {"nothing", [](CMOXMainlineOptions&) {}, true},
        {"name", [](CMOXMainlineOptions& m) { m.m_mainlineName = "Other"; }, true},
        {"second text", [](CMOXMainlineOptions& m) { m.m_mainlineText2 = "x"; }, true},
        {"ungoverned option", [](CMOXMainlineOptions& m) { m.m_smtpHost = "mail"; }, true},
        {"global link", [](CMOXMainlineOptions& m) { m.SetGlobalServerOptions(new CMOXOptions, true); },
         true},
        {"override flag", [](CMOXMainlineOptions& m) { m.m_overrides.Set(Flag::kReserved5, true); }, false},
        {"general minimum comment", [](CMOXMainlineOptions& m) { m.m_minimumCommentLength = 3; }, false},
        {"restore comment", [](CMOXMainlineOptions& m) { m.m_minCommentLengthForRestore = 3; }, false},
        {"UTF-16 name", [](CMOXMainlineOptions& m) { m.m_utf16Encoding = "UTF-16"; }, false},
        {"thumbnail height", [](CMOXMainlineOptions& m) { m.m_thumbnailY = 1; }, false},
        {"delta size", [](CMOXMainlineOptions& m) { m.m_deltaMaxFileSizeMB = 1; }, false},
        {"signature text", [](CMOXMainlineOptions& m) { m.m_eSignatureCertAndTestimony = "t"; }, false},
        {"excluded names",
         [](CMOXMainlineOptions& m) { m.GetFileExclusionManager().SetExcludedFileAndDirNames("bin"); },
         false},
        {"map type",
         [](CMOXMainlineOptions& m) {
             m.GetFileExtensionToFileTypeListNonConst().SetFileExtensionsForFileType(3, "*.c");
         },
         false},
        {"map extension case",
         [](CMOXMainlineOptions& m) {
             m.GetFileExtensionToFileTypeListNonConst().GetFileExtensionToFileTypeItemAt(1)->m_extension =
                 "C";
         },
         false},
        {"map extra item",
         [](CMOXMainlineOptions& m) {
             m.GetFileExtensionToFileTypeListNonConst().SetFileExtensionsForFileType(3, "*.o");
         },
         false},
    };
    for (const Row& r : rows) {
        CMOXMainlineOptions a, b;
        for (CMOXMainlineOptions* m : {&a, &b}) {
            m->GetFileExtensionToFileTypeListNonConst().SetFileExtensionsForFileType(2, "*.c;*.h");
            m->GetFileExclusionManager().SetExcludedFileExtensions("*.obj");
        }
        r.change(b);
        EXPECT_EQ(a.IsEqualTo(b), r.equal) << r.what;
        EXPECT_EQ(b.IsEqualTo(a), r.equal) << r.what;
    }
}

TEST(CMOXOptionsOverrides, WireCloneAndClear) {
    CMOXOptionsOverrides o;
    o.Set(Flag::kExpandKeywords, true);
    o.Set(Flag::kESignatureCertAndTestimony, true);
    CZQReqBuffer b;
    o.WriteMembersToReqBuffer(b);
    std::string expected(31, '\0');
    expected[0] = 1;
    expected[30] = 1;
    EXPECT_EQ(Details(b), expected);

    CMOXOptionsOverrides c;
    o.Clone(c);
    EXPECT_TRUE(c.IsEqualTo(o));
    c.Clear();
    EXPECT_FALSE(c.IsEqualTo(o));
    EXPECT_TRUE(c.IsEqualTo(CMOXOptionsOverrides()));

    // Any non-zero byte reads as set; a short form reads false.
    std::string bytes(31, '\0');
    bytes[4] = 7;
    CZQReqBuffer in;
    in.AddDetail(bytes.data(), 31);
    in.ResetCursor();
    EXPECT_TRUE(c.ReadMembersFromReqBuffer(in));
    EXPECT_TRUE(c.Get(Flag::kReserved5));
    CZQReqBuffer shortForm;
    shortForm.AddDetail(bytes.data(), 30);
    shortForm.ResetCursor();
    EXPECT_FALSE(c.ReadMembersFromReqBuffer(shortForm));
}

// ---------------------------------------------------------------------------

namespace {

CMOXMainlineOptions* MakeMainline(const char* name, const char* text2, bool ownGlobal) {
    auto* m = new CMOXMainlineOptions;
    m->m_mainlineName = name;
    m->m_mainlineText2 = text2;
    m->m_minCommentLengthForMove = 12;
    if (ownGlobal) m->SetGlobalServerOptions(new CMOXOptions, true);
    return m;
}

}  // namespace

TEST(CMOXMainlineOptionsList, RoundTripFindAndShare) {
    CMOXMainlineOptionsList list;
    EXPECT_TRUE(list.AddOptionsToList(MakeMainline("Mainline", "id-1", true)));
    EXPECT_TRUE(list.AddOptionsToList(MakeMainline("Tools", "id-2", false)));
    EXPECT_FALSE(list.AddOptionsToList(nullptr));
    CZQReqBuffer b;
    list.WriteToReqBuffer(b);

    CMOXMainlineOptionsList read;
    read.AddOptionsToList(MakeMainline("Existing", "id-0", false));
    b.ResetCursor();
    EXPECT_TRUE(read.ReadFromReqBuffer(b));  // appends
    EXPECT_EQ(b.GetRemaining(), 0u);
    ASSERT_EQ(read.GetCount(), 3u);
    EXPECT_EQ(S(read.FetchOptionsAt(2)->m_mainlineName), "Mainline");
    EXPECT_TRUE(read.FetchOptionsAt(2)->OwnsGlobalServerOptions());
    EXPECT_EQ(read.FetchOptionsAt(3)->GetGlobalServerOptions(), nullptr);
    EXPECT_EQ(read.FetchOptionsAt(3)->GetMinCommentLengthForMove(), 12);
    EXPECT_EQ(read.FetchOptionsAt(0), nullptr);
    EXPECT_EQ(read.FetchOptionsAt(4), nullptr);

    struct Find {
        const char* text;
        bool byName;
        int index;  // 0: none
    } finds[] = {{"MAINLINE", true, 2}, {"tools", true, 3}, {"ID-2", false, 3},
                 {"id-2", true, 0},     {"Tool", true, 0},  {"", true, 0}};
    for (const Find& f : finds) {
        const CMOXMainlineOptions* want = f.index != 0 ? read.FetchOptionsAt(f.index) : nullptr;
        EXPECT_EQ(read.FindOptions(f.text, f.byName), want) << f.text;
    }

    CMOXOptions global;
    global.m_minCommentLengthForMove = 40;
    read.SetServerOptionsPtrs(&global);
    for (uint32_t i = 1; i <= read.GetCount(); ++i) {
        EXPECT_EQ(read.FetchOptionsAt(i)->GetGlobalServerOptions(), &global);
        EXPECT_FALSE(read.FetchOptionsAt(i)->OwnsGlobalServerOptions());
        EXPECT_EQ(read.FetchOptionsAt(i)->GetMinCommentLengthForMove(), 40);
    }
    // Shared global records are not written.
    CZQReqBuffer again;
    read.WriteToReqBuffer(again);
    CMOXMainlineOptionsList reread;
    again.ResetCursor();
    EXPECT_TRUE(reread.ReadFromReqBuffer(again));
    for (uint32_t i = 1; i <= reread.GetCount(); ++i)
        EXPECT_EQ(reread.FetchOptionsAt(i)->GetGlobalServerOptions(), nullptr);
}

TEST(CMOXMainlineOptionsList, BadCountsAndTruncations) {
    struct Row {
        int32_t count;
        bool result;
    } rows[] = {{-1, false}, {-7, false}, {0x7FFFFFFF, false}, {3, false}, {0, true}};
    for (const Row& r : rows) {
        CMOXMainlineOptionsList list;
        list.AddOptionsToList(MakeMainline("Keep", "", false));
        CZQReqBuffer b;
        b += static_cast<int>(r.count);
        b.AddDetail("\x01\x00\x02\x00", 4);
        b.ResetCursor();
        EXPECT_EQ(list.ReadFromReqBuffer(b), r.result) << r.count;
        ASSERT_EQ(list.GetCount(), 1u) << r.count;
        EXPECT_EQ(S(list.FetchOptionsAt(1)->m_mainlineName), "Keep");
    }

    CMOXMainlineOptionsList source;
    source.AddOptionsToList(MakeMainline("A", "a", true));
    source.AddOptionsToList(MakeMainline("B", "b", false));
    CZQReqBuffer full;
    source.WriteToReqBuffer(full);
    const std::string bytes = Details(full);
    for (size_t cut = 0; cut < bytes.size(); cut += 3) {
        CZQReqBuffer b;
        b.AddDetail(bytes.data(), static_cast<unsigned>(cut));
        b.ResetCursor();
        CMOXMainlineOptionsList list;
        EXPECT_FALSE(list.ReadFromReqBuffer(b)) << cut;
        EXPECT_LE(list.GetCount(), 1u) << cut;
    }
}
