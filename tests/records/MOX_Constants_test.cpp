#include "records/MOX_Constants.h"

#include <gtest/gtest.h>

#include <string>

static std::string S(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

TEST(MOXConstants, StatusTexts) {
    struct Row {
        int code;
        const char* text;
    } rows[] = {
        {0, "OK"},
        {6, "Record not found; the selected item may not exist."},
        {7, "Record not found; the selected item may not exist."},
        {82, "Duplicate name"},
        {86, "Duplicate name"},
        {25, "Misc error: cmdStat=25"},
        {44, "Misc error: cmdStat=44"},
        {68, "Unknown error: cmdStat=68"},
        {250, "Unknown error: cmdStat=250"},
        {255, "Unknown error: cmdStat=255"},
        {70, "The file is currently checked out and cannot be removed.\nPlease check in the file or undo the check out "
             "before attempting to remove the file again."},
        {92, "Not allowed to check out file, so check out was not performed "},
        {165, "Branch name contains illegal characters \"\\/:*?\"<>|\"."},
        {243, "System is reserved for trigger actions."},
    };
    for (const Row& r : rows) {
        CZQString text("stale");
        MOXGetDefaultErrorTextForCmdStatus(static_cast<uint8_t>(r.code), text);
        EXPECT_EQ(S(text), r.text) << r.code;
    }
    // Every code gives a non-empty text.
    for (int c = 0; c < 256; ++c) {
        CZQString text;
        MOXGetDefaultErrorTextForCmdStatus(static_cast<uint8_t>(c), text);
        EXPECT_FALSE(text.IsEmpty()) << c;
    }
}

TEST(MOXConstants, EnumerationNames) {
    EXPECT_EQ(S(GetEOLFormatString(kEOLUnixExtra)), "Unix (LF), Append extra EOL");
    EXPECT_EQ(S(GetEOLFormatString(static_cast<eEOLFormat>(6))), "Unknown");
    EXPECT_EQ(S(GetEOLFormatString(static_cast<eEOLFormat>(-1))), "Unknown");
    EXPECT_EQ(S(GetFileDateString(kFileDateCheckIn)), "Check In");
    EXPECT_EQ(S(GetFileDateString(static_cast<FileDate>(3))), "Unknown");
    EXPECT_EQ(S(GetBranchTypeNameFromType(2)), "Snapshot");
    EXPECT_EQ(S(GetBranchTypeNameFromType(-1)), "Unknown");
    EXPECT_EQ(S(GetDescriptionForFileType(kMOXFileTypeUTF8TextLF, false)), "UTF-8 Text (LF)");
    EXPECT_EQ(S(GetDescriptionForFileType(static_cast<enumMOXFileType>(12), true)), "Auto Detect");
    EXPECT_EQ(S(GetDescriptionForFileType(static_cast<enumMOXFileType>(12), false)), "Unknown");
    for (int t = 0; t <= 11; ++t) {
        auto type = static_cast<enumMOXFileType>(t);
        EXPECT_EQ(GetFileTypeFromDescriptionString(GetDescriptionForFileType(type, false), false), type);
    }
    EXPECT_EQ(GetFileTypeFromDescriptionString(CZQString("text"), true), kMOXFileTypeAutoDetect);
    EXPECT_EQ(GetFileTypeFromDescriptionString(CZQString("text"), false), kMOXFileTypeUnknown);
}

TEST(MOXConstants, DuplicatedNames) {
    struct Row {
        const char* name;
        int n, m;
        const char* out;
    } rows[] = {
        {"Report", 2, 6, "Repo.2"}, {"Report", 2, 40, "Report.2"}, {"Report", 12, 2, "Report.12"},
        {"\xC3\xA9t\xC3\xA9s", 1, 4, "\xC3\xA9t.1"},
    };
    for (const Row& r : rows) {
        CZQString out;
        GetDuplicatedNameValue(CZQString(r.name), out, static_cast<int16_t>(r.n), static_cast<int16_t>(r.m));
        EXPECT_EQ(S(out), r.out) << r.name << " " << r.m;
    }
}

TEST(MOXConstants, SettingsKeysAndValues) {
    EXPECT_EQ(S(g_zqstringEnv_MOXPassword), "Password");
    EXPECT_EQ(S(g_zqstringEnv_ExplorerIntegrationEnabled), "Explorer Integration Enabled");
    EXPECT_EQ(S(g_zqstringEnvReceivedDefaultUserOptions), "ReceivedDefaultUserOptions");
    EXPECT_EQ(S(g_zqstringEndOfLine), "\n");
    EXPECT_TRUE(MOXSettingsValueIsTrue(CZQString("true")));
    EXPECT_FALSE(MOXSettingsValueIsTrue(CZQString("TRUE")));
}
