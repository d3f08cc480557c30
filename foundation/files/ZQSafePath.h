// The one check that decides whether a name from outside (the server, a
// metadata file, a link) stays inside the folder it is joined to.
#pragma once

#include <cstddef>
#include <string>

#include "foundation/text/CZQString.h"

// The name of the per-folder metadata file; never a name a caller may write.
extern const char* const kZQMetadataFileName;  // ".MyMOXServerInfo"

// True when name, taken relative to a folder, names something inside it:
// not empty, not absolute, no NUL or control characters (below 0x20, 0x7F),
// no "." or ".." component, no component equal to the name of a record the
// client keeps in a folder (ignoring case): the metadata file's, and the
// journal's of its temporary files (ZQTempJournal::kJournalName). With
// allowSubfolders "/" separates components (runs of "/" and one trailing
// "/" are harmless); without it a "/" is refused.
bool ZQIsSafeRelativeName(const CZQString& name, bool allowSubfolders);
bool ZQIsSafeRelativeName(const char* bytes, size_t n, bool allowSubfolders);

// folder + "/" + relative when relative passes ZQIsSafeRelativeName (with
// subfolders); otherwise false and out is left empty.
bool ZQJoinInsideFolder(const CZQString& folder, const CZQString& relative, CZQString& out);

// True when a relative symbolic-link target, followed from the folder of the
// link at linkPath, names something inside root (lexically: "." and ".."
// components are resolved, nothing on disk is read). False for an empty or
// absolute target, a NUL in it, or a link that is not inside root itself.
bool ZQLinkTargetStaysInside(const std::string& root, const std::string& linkPath, const std::string& target);

// The most links one resolution follows, as the kernel's limit (ELOOP).
constexpr int kZQMostLinksFollowed = 40;

// True when a symbolic link placed at linkPath (inside root, its folder a
// real folder) with target would lead to a place inside root, resolved step
// by step as the kernel resolves it once the link is there: through the
// links already on disk below root (the one at linkPath taken as the new
// one), up to kZQMostLinksFollowed of them, never reading anything outside
// root. Refused: a target that is empty, absolute or holds a NUL; any step
// above root; a link on the way that is absolute; a loop; and a ".." after
// a name that is not a folder on disk yet (missing, a file, or a link still
// to come in the same listing), since what that name becomes decides where
// the ".." leads. why, when given, receives the reason of a refusal.
bool ZQLinkLeadsInside(const std::string& root, const std::string& linkPath, const std::string& target,
                       std::string* why = nullptr);
