/*
 * Holds the tool choices row by row, moves them to and from the request buffer and the registry,
 * and picks the row that serves a given file. A row has a two-way and a three-way half, and
 * required defaults can impose either one; the user's own values then wait in an attached copy,
 * which the registry writer stores in place of the imposed ones. Rows are numbered from 1, so
 * index 0 means not found. Loading runs in a fixed order: stored rows, then conversion of the
 * older keys, then the catch-all rows still missing.
 */
#include "records/CMOXDiffMergeSettings.h"

#include "foundation/files/CZQRegistry.h"
#include "foundation/files/ZQFileSystem.h"
#include "records/CMOXOptions.h"
#include "records/MOXSettingsRows.h"

#include "records/MOXWireLists.h"
#include "foundation/wire/CZQReqBuffer.h"

CMOXDiffMergeSettings::~CMOXDiffMergeSettings() = default;

// The field order must match ReadMembersFromReqBuffer exactly, because nothing in the data names a
// field. The required flags and the attached copy are not sent, so the other end sees only the
// current values, imposed or not.
bool CMOXDiffMergeSettings::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_fileExtensions;
    buffer += m_isDiff;
    buffer += static_cast<short>(m_twoWayType);
    buffer += m_twoWayApp;
    buffer += static_cast<short>(m_threeWayType);
    buffer += m_threeWayApp;
    return true;
}

// Each GetDetail stands to the left of "&& ok", so the remaining fields are still read after one
// fails. The types are stored whatever the outcome, so a false result can leave the row partly
// overwritten.
bool CMOXDiffMergeSettings::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = buffer.GetDetail(m_fileExtensions);
    ok = buffer.GetDetail(&m_isDiff) && ok;
    // The types travel as 16-bit numbers, so they are read into shorts first and widened into the
    // 32-bit members afterwards.
    short two = 0, three = 0;
    ok = buffer.GetDetail(&two) && ok;
    ok = buffer.GetDetail(m_twoWayApp) && ok;
    ok = buffer.GetDetail(&three) && ok;
    ok = buffer.GetDetail(m_threeWayApp) && ok;
    m_twoWayType = two;
    m_threeWayType = three;
    return ok;
}

CMOXDiffMergeSettingsList::~CMOXDiffMergeSettingsList() = default;

// The file types are compared as one whole text, not entry by entry: "*.c;*.h" finds neither
// "*.h;*.c" nor "*.c". The same text may occur twice, once for comparing and once for merging, so
// isDiff is part of the key. The result counts from 1, and 0 means no such row.
uint32_t CMOXDiffMergeSettingsList::FindIndexOfSettingsByFileTypeAndDiffMerge(const CZQString& fileTypes,
                                                                             bool isDiff, bool ignoreCase) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CMOXDiffMergeSettings* row = RowAt(i);
        if (row != nullptr && row->m_isDiff == isDiff && row->m_fileExtensions.Compare(fileTypes, ignoreCase) == 0)
            return i;
    }
    return 0;
}

void CMOXDiffMergeSettingsList::PopulateDefaultValues() {
    struct CatchAll {
        const char* name;
        bool isDiff;
        int32_t two, three;
    };
    // The numbers are MOXDiffMergeType values: the text comparison row gets 3 (kGuiffy) and no
    // three-way tool (1, kNotSet), while the binary and graphic merge rows have no tool at all.
    // The order matters too, because GetDiffMergeForFile lets the last fitting catch-all win, and
    // here graphic comes after binary.
    static const CatchAll kRows[] = {
        {"All other text files", true, 3, 1},    {"All other text files", false, 3, 3},
        {"All other binary files", true, 2, 1},  {"All other binary files", false, 1, 1},
        {"All other graphic files", true, 4, 1}, {"All other graphic files", false, 1, 1},
    };
    bool present[6];
    for (int i = 0; i < 6; ++i)
        present[i] = FindIndexOfSettingsByFileTypeAndDiffMerge(CZQString(kRows[i].name), kRows[i].isDiff, true) != 0;
    for (int i = 0; i < 6; ++i)
        if (!present[i])
            AppendRow(new CMOXDiffMergeSettings(CZQString(kRows[i].name), kRows[i].isDiff, kRows[i].two, kRows[i].three));
}

// A row counts as configured when either half has a tool. Of the six rows PopulateDefaultValues
// adds to an empty list, onlyConfigured sends four and leaves out the binary and graphic merge
// rows, whose types are both kNotSet.
bool CMOXDiffMergeSettingsList::WriteMembersToReqBuffer(CZQReqBuffer& buffer, bool onlyConfigured) const {
    WriteRowsWhere(buffer, [onlyConfigured](const CMOXDiffMergeSettings& row) {
        return !onlyConfigured || row.m_twoWayType != CMOXDiffMergeSettings::kNotSet ||
               row.m_threeWayType != CMOXDiffMergeSettings::kNotSet;
    });
    return true;
}

bool CMOXDiffMergeSettingsList::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    DeleteRows();
    int count = 0;
    bool ok = buffer.GetDetail(&count);
    // The old rows are already gone here, so a zero or negative count leaves an empty list. A
    // count of 0xFFFFFFFF arrives as -1 and ends here instead of asking for some four billion
    // rows.
    if (count < 1) return ok;
    return ReadRows(buffer, static_cast<uint32_t>(count), kMinRowWireSize) && ok;
}

void CMOXDiffMergeSettingsList::CopyFrom(const CMOXDiffMergeSettingsList& other) {
    CopyRowsFrom(other);
}

namespace {

const char kTextFiles[] = "All other text files";
const char kBinaryFiles[] = "All other binary files";
const char kGraphicFiles[] = "All other graphic files";

}  // namespace

bool CMOXDiffMergeSettings::IsCatchAll(const char* name) const { return m_fileExtensions.Compare(name, true) == 0; }

bool CMOXDiffMergeSettings::IsAnyCatchAll() const {
    return IsCatchAll(kTextFiles) || IsCatchAll(kBinaryFiles) || IsCatchAll(kGraphicFiles);
}

// The checks run from the file types to the tools and stop at the first failure, so error
// describes one problem at a time. A catch-all name skips the extension syntax check, since it is
// not a list of "*.ext" entries.
bool CMOXDiffMergeSettings::IsValid(const GraphicTypeCheck& isGraphicType, bool editing, CZQString& error) const {
    if (m_fileExtensions.IsEmpty()) {
        error = "No file match was specified.  You must select one.";
        return false;
    }
    if (!IsAnyCatchAll()) {
        CZQString reason;
        if (!CMOXOptions::IsFileExtensionsStringValid(m_fileExtensions, &reason, CZQString(";"))) {
            error = "Error saving file extensions: ";
            error.Append(reason);
            return false;
        }
    } else if (!editing) {
        error.Append("Error saving file extensions: ");
        error.Append("The file type is already configured.");
        return false;
    }
    // Either half set to the image compare brings in the image type check, whatever the purpose of
    // the row. The three-way command, in contrast, is demanded further down only of merge rows, as
    // a comparison has no three-way step.
    if ((m_twoWayType == kIntegratedImageCompare || m_threeWayType == kIntegratedImageCompare) &&
        !AreAllFileExtensionsValidGraphicFiles(isGraphicType, error))
        return false;
    if (m_twoWayType == kSelectedApplication && m_twoWayApp.IsEmpty()) {
        error = m_isDiff ? "No diff application was selected.  You must select one."
                         : "No two way merge application was selected.  You must select one.";
        return false;
    }
    if (!m_isDiff && m_threeWayType == kSelectedApplication && m_threeWayApp.IsEmpty()) {
        error = "No three way merge application was selected.  You must select one.";
        return false;
    }
    return true;
}

// Walks the text by hand, one "*.ext" entry per turn of the outer loop, with blanks, commas,
// colons and semicolons as separators. A syntax error stops the walk, while an unknown type is
// only collected, so that one message can list them all. With "*.png; *.foo; *.bar" and only png
// known, the message ends in "*.foo; *.bar".
bool CMOXDiffMergeSettings::AreAllFileExtensionsValidGraphicFiles(const GraphicTypeCheck& isGraphicType,
                                                                  CZQString& error) const {
    if (!isGraphicType) return false;
    if (IsCatchAll(kGraphicFiles)) return true;
    const char* text = m_fileExtensions.GetSafeStringPtr();
    const auto isGap = [](char c) { return c == ' ' || c == ',' || c == ':' || c == ';'; };
    bool ok = true;
    CZQString unknown;
    size_t i = 0;
    for (;;) {
        while (text[i] != 0 && isGap(text[i])) ++i;
        if (text[i] == 0) break;
        if (text[i] != '*') {
            error = "File extension should start with a '*'";
            ok = false;
            break;
        }
        ++i;
        if (text[i] != '.') {
            error = text[i] == 0 ? "Missing file extension after '.'." : "First character after '*' must be a '.'";
            ok = false;
            break;
        }
        ++i;
        if (text[i] == 0 || text[i] == '*' || text[i] == ',' || text[i] == ':' || text[i] == ';') {
            error = "First character after '.' is either missing or contains either a ':' or '*'.";
            ok = false;
            break;
        }
        CZQString extension;
        // The break inside leaves only this inner loop. For "*.tar.gz" the walk stops at the
        // second dot with extension "tar", which is still put to isGraphicType; if that is
        // unknown, the list of unknown types replaces the syntax message. The cleared ok then ends
        // the outer loop.
        while (text[i] != 0 && !isGap(text[i])) {
            if (text[i] == '*' || text[i] == '.') {
                error = text[i] == '*' ? "File extension cannot have '*'." : "File extensions cannot have multiple '.'.";
                ok = false;
                break;
            }
            extension.Append(text[i]);
            ++i;
        }
        if (!isGraphicType(extension)) {
            if (!unknown.IsEmpty()) unknown.Append("; ");
            unknown.Append("*.");
            unknown.Append(extension);
        }
        if (!ok || text[i] == 0) break;
    }
    if (!unknown.IsEmpty()) {
        error = "The File extensions field contains the following unknown image file types:\n\n";
        error.Append(unknown);
        return false;
    }
    return ok;
}

bool CMOXDiffMergeSettings::ReadFromRegistry(const CZQRegistry& registry, int n) {
    CZQString value;
    int found = 0;
    // Fetches one numbered key into the shared value and counts the hits. Each caller must use
    // value before the next read, which overwrites it.
    auto read = [&](const char* name) {
        const bool present = registry.GetProperty(MOXRowKey(name, n).GetSafeStringPtr(), value, 0);
        found += present ? 1 : 0;
        return present;
    };
    if (read("DiffMerge_Files")) m_fileExtensions = value;
    if (read("DiffMerge_Diff")) m_isDiff = value == "true";
    if (read("DiffMerge_2WayType")) m_twoWayType = static_cast<int32_t>(MOXDecimal(value));
    if (read("DiffMerge_2WayApp")) m_twoWayApp = value;
    if (read("DiffMerge_3WayType")) m_threeWayType = static_cast<int32_t>(MOXDecimal(value));
    if (read("DiffMerge_3WayApp")) m_threeWayApp = value;
    // A kind no other client knows (the own text windows, which an earlier
    // build stored) is read as the default text tool, so that it is never
    // written back.
    if (m_twoWayType == kIntegratedText) m_twoWayType = kGuiffy;
    if (m_threeWayType == kIntegratedText) m_threeWayType = kGuiffy;
    return found == 6;
}

// written tells the caller whether the row's keys were attempted, apart from the result: a row
// left out on purpose returns true with written false.
bool CMOXDiffMergeSettings::WriteToRegistry(CZQRegistry& registry, int n, bool& written) const {
    written = false;
    // A comparison row is wholly imposed as soon as its two-way half is, because its three-way
    // half has no use. A merge row needs both flags.
    const bool wholly = m_isDiff ? m_twoWayRequired : (m_twoWayRequired && m_threeWayRequired);
    if (!m_attached && wholly) return true;
    written = true;
    // Only a merge row with an imposed two-way half and a free three-way half gets here without a
    // kept row. There are no user values for the two-way keys, so the row fails before any key is
    // set.
    if (m_twoWayRequired && !m_attached) {
        written = false;
        return false;
    }
    bool stored = true;
    // SetProperty is called before stored is consulted, so one failed key does not stop the others
    // from being written.
    auto set = [&](const char* name, const CZQString& value) {
        stored = registry.SetProperty(MOXRowKey(name, n).GetSafeStringPtr(), value.GetSafeStringPtr(), 0) && stored;
    };
    // m_attached cannot be null when the two-way half is required, since the return above took
    // that case. The file types and purpose come from the same source as the two-way half.
    const CMOXDiffMergeSettings& twoWay = m_twoWayRequired ? *m_attached : *this;
    set("DiffMerge_Files", twoWay.m_fileExtensions);
    set("DiffMerge_Diff", CZQString(twoWay.m_isDiff ? "true" : "false"));
    set("DiffMerge_2WayType", CZQString::fromInt64(twoWay.m_twoWayType));
    set("DiffMerge_2WayApp", twoWay.m_twoWayApp);
    const CMOXDiffMergeSettings* threeWay = m_threeWayRequired ? m_attached.get() : this;
    set("DiffMerge_3WayType", CZQString::fromInt64(threeWay ? threeWay->m_threeWayType : kNotSet));
    set("DiffMerge_3WayApp", threeWay ? threeWay->m_threeWayApp : CZQString());
    return stored;
}

CMOXDiffMergeSettings::CMOXDiffMergeSettings(const CMOXDiffMergeSettings& other) { *this = other; }

// The attached row is cloned through the copy constructor, which comes back to this operator, so
// the two rows never share a kept copy. A new data member must be added here by hand, or copies
// and backups will silently lose it.
CMOXDiffMergeSettings& CMOXDiffMergeSettings::operator=(const CMOXDiffMergeSettings& other) {
    if (&other == this) return *this;
    m_fileExtensions = other.m_fileExtensions;
    m_isDiff = other.m_isDiff;
    m_twoWayType = other.m_twoWayType;
    m_twoWayApp = other.m_twoWayApp;
    m_threeWayType = other.m_threeWayType;
    m_threeWayApp = other.m_threeWayApp;
    m_twoWayRequired = other.m_twoWayRequired;
    m_threeWayRequired = other.m_threeWayRequired;
    m_attached.reset(other.m_attached ? new CMOXDiffMergeSettings(*other.m_attached) : nullptr);
    return *this;
}

// Refusing a row that is attached or required protects the user's values: a second round of
// required defaults would otherwise store the first round's imposed values as the user's own. It
// must therefore run before any half is overwritten or flagged.
bool CMOXDiffMergeSettings::BackupOurDataToAttachedObject() {
    if (m_attached || IsRequired()) return false;
    m_attached = std::make_unique<CMOXDiffMergeSettings>(*this);
    return true;
}

bool CMOXDiffMergeSettings::ForceBackupOurDataToAttachedObject() {
    // The old copy is dropped first because the copy constructor clones m_attached as well;
    // otherwise the new copy would carry the previous one inside it.
    m_attached.reset();
    auto copy = std::make_unique<CMOXDiffMergeSettings>(*this);
    copy->m_twoWayRequired = copy->m_threeWayRequired = false;
    m_attached = std::move(copy);
    return true;
}

// Only the imposed halves are taken back, so changes made to a free half in the meantime survive.
// If the two-way half was imposed as 5 over a kept 3, it returns to 3, while a three-way type
// since set to 10 stays 10. The flags are cleared last because they decide what is restored.
bool CMOXDiffMergeSettings::RestoreOurDataOverRequiredFromAttachedObject() {
    if (!m_attached) return false;
    std::unique_ptr<CMOXDiffMergeSettings> kept = std::move(m_attached);
    m_fileExtensions = kept->m_fileExtensions;
    m_isDiff = kept->m_isDiff;
    if (m_twoWayRequired) {
        m_twoWayType = kept->m_twoWayType;
        m_twoWayApp = kept->m_twoWayApp;
    }
    if (m_threeWayRequired) {
        m_threeWayType = kept->m_threeWayType;
        m_threeWayApp = kept->m_threeWayApp;
    }
    m_twoWayRequired = m_threeWayRequired = false;
    return true;
}

// A list that has rows but no required ones gives an empty list, not null.
CMOXDiffMergeSettingsList* CMOXDiffMergeSettingsList::ExtractRequiredOptionsFromList() {
    if (GetCount() == 0) return nullptr;
    auto* required = new CMOXDiffMergeSettingsList;
    for (uint32_t i = 1; i <= GetCount();) {
        CMOXDiffMergeSettings* row = RowAt(i);
        if (!row || !row->IsRequired()) {
            ++i;
            continue;
        }
        // The row is taken out but lives on, to be owned by the new list. The index stays where it
        // is, because the next row moves into this place; advancing would skip it.
        RemoveItemsAt(1, i);
        if (!row->m_threeWayRequired) {
            row->m_threeWayType = CMOXDiffMergeSettings::kNotSet;
            row->m_threeWayApp = CZQString();
        }
        if (!row->m_twoWayRequired) {
            row->m_twoWayType = CMOXDiffMergeSettings::kNotSet;
            row->m_twoWayApp = CZQString();
        }
        required->AppendRow(row);
    }
    return required;
}

// Works half by half: a half that is kNotSet in the default row leaves the matching row's half and
// flag alone. A null defaults list does nothing.
void CMOXDiffMergeSettingsList::ApplyDefaultSettingsList(const CMOXDiffMergeSettingsList* defaults, bool required) {
    for (uint32_t d = 1; defaults && d <= defaults->GetCount(); ++d) {
        const CMOXDiffMergeSettings* given = defaults->RowAt(d);
        if (!given || (given->m_twoWayType == CMOXDiffMergeSettings::kNotSet &&
                       given->m_threeWayType == CMOXDiffMergeSettings::kNotSet))
            continue;
        const bool twoWay = given->m_twoWayType != CMOXDiffMergeSettings::kNotSet;
        // A three-way type on a comparison row is ignored, so it neither overwrites nor marks
        // anything.
        const bool threeWay = !given->m_isDiff && given->m_threeWayType != CMOXDiffMergeSettings::kNotSet;
        const uint32_t index = FindIndexOfSettingsByFileTypeAndDiffMerge(given->m_fileExtensions, given->m_isDiff, false);
        if (index == 0) {
            auto* copy = new CMOXDiffMergeSettings(*given);
            if (required) {
                copy->m_twoWayRequired = twoWay;
                copy->m_threeWayRequired = threeWay;
            }
            AppendRow(copy);
            continue;
        }
        CMOXDiffMergeSettings* found = RowAt(index);
        // Must come before the assignments below, which replace the values being kept. On a row
        // already backed up or required it changes nothing.
        if (required) found->BackupOurDataToAttachedObject();
        if (twoWay) {
            found->m_twoWayType = given->m_twoWayType;
            found->m_twoWayApp = given->m_twoWayApp;
            found->m_twoWayRequired = required;
        }
        if (threeWay) {
            found->m_threeWayType = given->m_threeWayType;
            found->m_threeWayApp = given->m_threeWayApp;
            found->m_threeWayRequired = required;
        }
    }
}

// Makes the imposed values the kept ones, replacing what was attached before. WriteToRegistry then
// stores those values for the required rows, including rows it would have left out for want of a
// kept copy.
void CMOXDiffMergeSettingsList::ForceBackupRequiredOptions() {
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (CMOXDiffMergeSettings* row = RowAt(i); row && row->IsRequired()) row->ForceBackupOurDataToAttachedObject();
}

bool CMOXDiffMergeSettingsList::ReadFromRegistry(const CZQRegistry& registry) {
    DeleteRows();
    CZQString value;
    const uint32_t count =
        MOXRowCountToRead(registry, registry.GetProperty("DiffMerge_Count", value, 0) ? MOXDecimal(value) : 0);
    for (uint32_t n = 1; n <= count; ++n) {
        auto* row = new CMOXDiffMergeSettings;
        // The result is not used: a row with missing keys still joins the list, and those fields
        // keep the values of a new row, a comparison with no tool.
        row->ReadFromRegistry(registry, static_cast<int>(n));
        AppendRow(row);
    }
    // Conversion has to come before the defaults. Once PopulateDefaultValues has run, every
    // catch-all row exists and the older keys would never be looked at.
    ConvertOlderSettings(registry);
    PopulateDefaultValues();
    return true;
}

void CMOXDiffMergeSettingsList::ConvertOlderSettings(const CZQRegistry& registry) {
    const bool hasTextDiff = FindIndexOfSettingsByFileTypeAndDiffMerge(CZQString(kTextFiles), true, true) != 0;
    const bool hasTextMerge = FindIndexOfSettingsByFileTypeAndDiffMerge(CZQString(kTextFiles), false, true) != 0;
    const bool hasBinaryDiff = FindIndexOfSettingsByFileTypeAndDiffMerge(CZQString(kBinaryFiles), true, true) != 0;
    const bool hasGraphicDiff = FindIndexOfSettingsByFileTypeAndDiffMerge(CZQString(kGraphicFiles), true, true) != 0;
    CZQString value;
    if ((hasTextDiff && hasTextMerge && hasBinaryDiff && hasGraphicDiff) ||
        !registry.GetProperty("UseIntegratedDiffMerge", value, 0))
        return;
    // value is reused by the lookups that follow, so this answer is taken first. Missing keys
    // differ in meaning: without "AllowBinaryDiff" binary files are not compared as text, but
    // without "UseInternalGraphicDiff" the image compare is used.
    const bool integrated = value == "true";
    const bool allowBinary = registry.GetProperty("AllowBinaryDiff", value, 0) && value == "true";
    const bool internalGraphic = !registry.GetProperty("UseInternalGraphicDiff", value, 0) || value == "true";
    CZQString diff2, merge2, merge3;
    // The default command is looked up only when the key is missing; a key that is present but
    // empty stays empty.
    if (!registry.GetProperty("Diff2Utility", diff2, 0)) GetDefaultDiff2Util(diff2);
    if (!registry.GetProperty("Merge2Utility", merge2, 0)) GetDefaultMerge2Util(merge2);
    if (!registry.GetProperty("Merge3Utility", merge3, 0)) GetDefaultMerge3Util(merge3);

    auto textDiff = [&](const char* name) {
        auto* row = new CMOXDiffMergeSettings(CZQString(name), true, CMOXDiffMergeSettings::kGuiffy, CMOXDiffMergeSettings::kNotSet);
        if (!integrated) {
            row->m_twoWayType = CMOXDiffMergeSettings::kSelectedApplication;
            row->m_twoWayApp = diff2;
        }
        return row;
    };
    // With binary comparison allowed, these files get the same tool as text files. The graphic row
    // also takes this path when the internal image compare is turned off.
    auto binaryDiff = [&](const char* name) {
        return allowBinary ? textDiff(name)
                           : new CMOXDiffMergeSettings(CZQString(name), true, CMOXDiffMergeSettings::kBinaryComparison, CMOXDiffMergeSettings::kNotSet);
    };
    if (!hasTextDiff) AppendRow(textDiff(kTextFiles));
    if (!hasTextMerge) {
        auto* row = new CMOXDiffMergeSettings(CZQString(kTextFiles), false, CMOXDiffMergeSettings::kGuiffy, CMOXDiffMergeSettings::kGuiffy);
        if (!integrated) {
            row->m_twoWayApp = merge2;
            row->m_threeWayApp = merge3;
        }
        AppendRow(row);
    }
    if (!hasBinaryDiff) AppendRow(binaryDiff(kBinaryFiles));
    if (!hasGraphicDiff)
        AppendRow(internalGraphic
                      ? new CMOXDiffMergeSettings(CZQString(kGraphicFiles), true, CMOXDiffMergeSettings::kIntegratedImageCompare, CMOXDiffMergeSettings::kNotSet)
                      : binaryDiff(kGraphicFiles));
}

// Trailing slashes are trimmed so that the joined path has a single one: "/Apps/" gives
// "/Apps/xxdiff/xxdiff.app". The file check comes before " %1 %2" is added, as the text with
// arguments is no longer a path.
void CMOXDiffMergeSettingsList::GetDefaultMerge2Util(CZQString& out) {
    out = CZQString();
    CZQString bundle;
    if (zq_getcwd(bundle)) {
        while (bundle.GetLength() > 0 && (bundle.EndsWith("/") || bundle.EndsWith("\\")))
            bundle = bundle.Left(static_cast<int>(bundle.GetLength()) - 1);
        bundle.Append("/xxdiff/xxdiff.app");
        if (zq_access(bundle, 'r')) {
            out = bundle;
            out.Append(" %1 %2");
            return;
        }
    }
    if (zq_access(CZQString("/usr/bin/opendiff"), 'x')) out = "/usr/bin/opendiff %1 %2";
}

void CMOXDiffMergeSettingsList::GetDefaultDiff2Util(CZQString& out) { GetDefaultMerge2Util(out); }

// There is no default three-way command, so the caller gets an empty text.
void CMOXDiffMergeSettingsList::GetDefaultMerge3Util(CZQString& out) { out = CZQString(); }

bool CMOXDiffMergeSettingsList::WriteToRegistry(CZQRegistry& registry) const {
    return MOXWriteRowsToRegistry(*this, registry, "DiffMerge_Count");
}

// An extension row returns at once and so beats a catch-all wherever it stands, while a catch-all
// is only remembered until the loop ends. For a non-text image both the binary and the graphic
// rows fit, and the later one in the list wins.
const CMOXDiffMergeSettings* CMOXDiffMergeSettingsList::GetDiffMergeForFile(const CZQString& fileName, bool isDiff,
                                                                          bool isText, bool isGraphic) const {
    const CMOXDiffMergeSettings* fallback = nullptr;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CMOXDiffMergeSettings* row = RowAt(i);
        if (!row || row->m_isDiff != isDiff) continue;
        if ((isText && row->IsCatchAll(kTextFiles)) || (isGraphic && row->IsCatchAll(kGraphicFiles)) ||
            (!isText && row->IsCatchAll(kBinaryFiles))) {
            fallback = row;
            continue;
        }
        // A catch-all for another kind of file must not reach the extension test, since its name
        // is not a list of extensions.
        if (row->IsAnyCatchAll()) continue;
        if (MOXFileNameHasExtension(fileName, row->m_fileExtensions)) return row;
    }
    return fallback;
}
