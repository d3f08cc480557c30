// The column and type texts of the branch maintenance tree, shared by the
// tree and the dialog that hosts it.
#pragma once

inline constexpr const char* g_zqstringBranchMaintColumnBranch = "Branch";
inline constexpr const char* g_zqstringBranchMaintColumnType = "Type";
inline constexpr const char* g_zqstringBranchMaintColumnTemplate = "Template";
inline constexpr const char* g_zqstringBranchMaintColumnOwner = "Owner";
inline constexpr const char* g_zqstringBranchMaintColumnFrozen = "Frozen";
inline constexpr const char* g_zqstringBranchMaintColumnActive = "Active";
inline constexpr const char* g_zqstringBranchMaintColumnCaching = "Caching";
inline constexpr const char* g_zqstringBranchMaintColumnHidden = "Hidden";
inline constexpr const char* g_zqstringBranchMaintColumnIndexing = "Indexing";
inline constexpr const char* g_zqstringBranchMaintColumnIndexingStatus = "Status";
inline constexpr const char* g_zqstringBranchMaintTypeWorkspace = "Workspace";
inline constexpr const char* g_zqstringBranchMaintTypeBaseline = "Baseline";
inline constexpr const char* g_zqstringBranchMaintTypeSnapshot = "Snapshot";
inline constexpr const char* g_zqstringBranchMaintTypeMainline = "Mainline";
inline constexpr const char* g_zqstringBranchMaintTypeOldFormat = " - old format";
inline constexpr const char* g_zqstringBranchMaintTypeErrorLoadingBranch = " - error loading branch";
inline constexpr const char* g_zqstringBranchMaintTypeErrorLoadingCache = " - error loading cache";
inline constexpr const char* g_zqstringBranchMaintTypeLoadCachePending = " - load pending";
inline constexpr const char* g_zqstringBranchMaintTypeNonRDBMSFormat = " - non-RDBMS format";
inline constexpr const char* g_zqstringBranchMaintTypeOldNonRDBMSFormat = " - old non-RDBMS format";

// The Owner column, which the setting for other users' workspace branches
// shows and hides.
inline constexpr int kMaintOwnerColumn = 3;
