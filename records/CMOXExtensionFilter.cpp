/*
 * Keeps named file patterns in a list where a value from the server can stand over the user's own,
 * and moves that list between memory, a request buffer and the registry. While a filter is
 * required, the user's version hangs off it in m_attached, and registry saves draw on that kept
 * copy. The plain buffer form carries the description and patterns alone; the copy form adds the
 * required flag and the kept filter, nested. The list's reading methods delete the held rows
 * first, so a failed read does not bring the old ones back. Row indexes start at 1, which leaves 0
 * free to mean "not found".
 */
#include "records/CMOXExtensionFilter.h"

#include "foundation/files/CZQRegistry.h"
#include "records/MOXRequiredRows.h"
#include "records/MOXSettingsRows.h"

#include "records/MOXWireLists.h"
#include "foundation/wire/CZQReqBuffer.h"

CMOXExtensionFilter::~CMOXExtensionFilter() = default;

// The kept filter is held by a unique_ptr, so it is cloned through this same constructor, which
// repeats for as long as a kept filter has one of its own. The two filters share nothing
// afterwards.
CMOXExtensionFilter::CMOXExtensionFilter(const CMOXExtensionFilter& other)
    : m_description(other.m_description),
      m_fileExtensions(other.m_fileExtensions),
      m_required(other.m_required),
      m_attached(other.m_attached ? std::make_unique<CMOXExtensionFilter>(*other.m_attached) : nullptr) {}

CMOXExtensionFilter& CMOXExtensionFilter::operator=(const CMOXExtensionFilter& other) {
    if (&other == this) return *this;
    m_description = other.m_description;
    m_fileExtensions = other.m_fileExtensions;
    m_required = other.m_required;
    // The new copy is complete before reset frees the old kept filter. That order matters when
    // other is this filter's own kept filter: it is destroyed here, after its last use.
    m_attached.reset(other.m_attached ? new CMOXExtensionFilter(*other.m_attached) : nullptr);
    return *this;
}

bool CMOXExtensionFilter::BackupOurDataToAttachedObject() { return MOXBackupRow(*this); }

bool CMOXExtensionFilter::ForceBackupOurDataToAttachedObject() { return MOXForceBackupRow(*this); }

bool CMOXExtensionFilter::RestoreOurDataOverRequiredFromAttachedObject() { return MOXRestoreRow(*this); }

void CMOXExtensionFilter::CopyDataFrom(const CMOXExtensionFilter& other) {
    m_description = other.m_description;
    m_fileExtensions = other.m_fileExtensions;
}

bool CMOXExtensionFilter::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_description;
    buffer += m_fileExtensions;
    return true;
}

bool CMOXExtensionFilter::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    // The second read runs even when the first fails, because the call stands to the left of ok.
    // The result is true only if both succeeded.
    bool ok = buffer.GetDetail(m_description);
    return buffer.GetDetail(m_fileExtensions) && ok;
}

bool CMOXExtensionFilter::WriteMembersToReqBufferForCopy(CZQReqBuffer& buffer) const {
    WriteMembersToReqBuffer(buffer);
    buffer += m_required;
    buffer += static_cast<unsigned char>(m_attached ? 1 : 0);
    if (m_attached) m_attached->WriteMembersToReqBufferForCopy(buffer);
    return true;
}

bool CMOXExtensionFilter::ReadMembersFromReqBufferForCopy(CZQReqBuffer& buffer) {
    // Dropped before anything is read, so that an early return cannot leave a kept filter from the
    // old contents beside new values.
    m_attached.reset();
    bool ok = ReadMembersFromReqBuffer(buffer);
    ok = buffer.GetDetail(&m_required) && ok;
    unsigned char attached = 0;
    if (!buffer.GetDetail(&attached)) return false;
    // A marker other than 1 means that no kept filter follows, and the next byte belongs to
    // whatever comes after this filter.
    if (attached != 1) return ok;
    auto kept = std::make_unique<CMOXExtensionFilter>();
    // The kept filter is read in the same nested form. It is attached even when its read fails;
    // the failure shows only in the result.
    ok = kept->ReadMembersFromReqBufferForCopy(buffer) && ok;
    m_attached = std::move(kept);
    return ok;
}

CMOXExtensionFilterList::~CMOXExtensionFilterList() = default;

// Compares the whole pattern text, not single patterns: "*.c" does not find a filter holding "*.c;
// *.cpp". The first match wins, and 0 means none.
uint32_t CMOXExtensionFilterList::FindIndexOfFilterByFileExtensions(const CZQString& patterns, bool ignoreCase) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CMOXExtensionFilter* f = RowAt(i);
        if (f != nullptr && f->m_fileExtensions.Compare(patterns, ignoreCase) == 0) return i;
    }
    return 0;
}

void CMOXExtensionFilterList::Swap(uint32_t a, uint32_t b) {
    if (a < 1 || b < 1 || a > GetCount() || b > GetCount() || a == b) return;
    SwapItems(a, b);
}

void CMOXExtensionFilterList::MoveToTop(uint32_t index) {
    if (index < 1 || index > GetCount()) return;
    MoveItem(index, 1);
}

void CMOXExtensionFilterList::MoveToBottom(uint32_t index) {
    if (index < 1 || index > GetCount()) return;
    MoveItem(index, GetCount());
}

void CMOXExtensionFilterList::PopulateDefaultValues() {
    // Adjacent literals join into one string, so a pattern list continued on the next line must
    // end its part with "; ". A pattern may appear under several names, as "*.xml" does under
    // Java, XML and Web. The order here is the order in the list.
    static const char* const kFilters[][2] = {
        {"All Files", "*"},
        {"C++ Files", "*.c; *.cpp; *.cxx; *.cc; *.tli; *.tlh; *.h; *.hpp; *.hxx; *.hh; *.inl; *.rc; *.resx; *.idl; "
                      "*.asm; *.inc"},
        {"C# Files", "*.cs"},
        {"Java Files", "*.java; *.jsl; *.jar; *.class; *.js; *.xml; *.properties; *.mf"},
        {"Basic Files", "*.bas; *.frm; *.cls; *.res; *.vbs"},
        {"Script Files", "*.vbs; *.js; *.wsf; *.pl; *.py; *.ry; *.sh; *.bat"},
        {"Database Files", "*.sql; *.dtq; *.tab; *.kci; *.fky; *.ext; *.prc; *.viw; *.trg; *.usr; *.udf; *.dbs; "
                           "*.udt; *.lgn; *.rul; *.def; *.dat"},
        {"Resource Files", "*.rc; *.rct; *.res; *.resx; *.resources; *.rc2"},
        {"Project Files", "*.mak; *.mdp; *.dsw; *.dsp; *.sln; *.vcproj; *.vbproj; *.csproj; *.iml; *.ipr; *.iws"},
        {"Halvex Files", "*.hvxwspace; *.hvxscript; *.hvxloadscript; *.hvxsheet; *.hvxreport; *.postdata; "
                         "*.hvxbatch; *.hvxwsp; *.hvxprj; *.hvxscr; *.hvxbat; *.hvxexp; *.hvxret; *.hvxraq"},
        {"XML Files", "*.xml"},
        {"Web Files", "*.srf; *.htm; *.html; *.xml; *.gif; *.jpg; *.png; *.css; *.disco; *.php; *.php3; *.shtml; "
                      "*.js"},
        {"Image Files", "*.bmp; *.cut; *.dds; *.gif; *.ico; *.iff; *.jng; *.jpg; *.jpeg; *.jif; *.koala; *.lbm; "
                        "*.pcd; *.mng; *.pcx; *.png; *.pnm; *.pbm; *.pgm; *.ppm; *.psd; *.ras; *.tga; *.tiff; *.tif; "
                        "*.wbmp; *.xbm; *.xpm"},
        {"Flash Files", "*.fla; *.swf; *.flp"},
        {"Office Files", "*.doc; *.xls; *.ppt; *.dot; *.xlt; *.pot; *.docx; *.xlsx; *.pptx; *.dotx; *.xltx; *.potx; "
                         "*.docm; *.xlsm; *.pptm; *.dotm; *.xltm; *.potm; *.rtf; *.mdb; *.mde; *.mdz"},
        {"Text Files", "*.txt"},
        {"Library Files", "*.dylib"},
    };
    DeleteRows();
    for (const auto& f : kFilters) AppendRow(new CMOXExtensionFilter(CZQString(f[0]), CZQString(f[1])));
}

bool CMOXExtensionFilterList::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    // The condition accepts each row it is given, so required filters are sent like free ones,
    // with the values now standing in them.
    WriteRowsWhere(buffer, [](const CMOXExtensionFilter&) { return true; });
    return true;
}

bool CMOXExtensionFilterList::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    DeleteRows();
    int count = 0;
    bool ok = buffer.GetDetail(&count);
    // The count is taken as signed: 0xFFFFFFFF arrives as -1 and gives an empty list instead of a
    // huge loop.
    if (count < 1) return ok;
    return ReadRows(buffer, static_cast<uint32_t>(count), kMinRowWireSize) && ok;
}

bool CMOXExtensionFilterList::WriteMembersToReqBufferForCopy(CZQReqBuffer& buffer) const {
    // Empty slots are not written, so they must not be counted either: three slots with one null
    // write a count of 2. The reader takes exactly as many filters as the count says.
    uint32_t count = 0;
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (RowAt(i)) ++count;
    buffer += static_cast<unsigned int>(count);
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (const CMOXExtensionFilter* filter = RowAt(i)) filter->WriteMembersToReqBufferForCopy(buffer);
    return true;
}

bool CMOXExtensionFilterList::ReadMembersFromReqBufferForCopy(CZQReqBuffer& buffer) {
    DeleteRows();
    int count = 0;
    bool ok = buffer.GetDetail(&count);
    if (count < 1) return ok;
    // kMinCopyRowSize is the 8 of the plain form plus one byte each for the required flag and the
    // kept marker. When fit is below the count, the result is false, but the rows that fit are
    // still read and added.
    const uint32_t fit = MOXWire::BoundCount(buffer, static_cast<uint32_t>(count), kMinCopyRowSize);
    ok = ok && fit == static_cast<uint32_t>(count);
    for (uint32_t i = 0; i < fit; ++i) {
        auto filter = std::make_unique<CMOXExtensionFilter>();
        ok = filter->ReadMembersFromReqBufferForCopy(buffer) && ok;
        AppendRow(filter.release());
    }
    return ok;
}

void CMOXExtensionFilterList::CopyFrom(const CMOXExtensionFilterList& other) {
    CopyRowsFrom(other);
}

bool CMOXExtensionFilter::ReadFromRegistry(const CZQRegistry& registry, int n) {
    CZQString value;
    int found = 0;
    // The comma joins both actions under the if, so a missing key neither counts nor touches its
    // field.
    if (MOXRowValue(registry, "AddFileExtensions_Desc", n, value)) ++found, m_description = value;
    if (MOXRowValue(registry, "AddFileExtensions_Ext", n, value)) ++found, m_fileExtensions = value;
    return found == 2;
}

bool CMOXExtensionFilter::WriteToRegistry(CZQRegistry& registry, int n, bool& written) const {
    const CMOXExtensionFilter* saved = MOXRowToSave(*this);
    written = saved != nullptr;
    // Nothing to save is not an error; the caller learns from written that number n was not used.
    if (!saved) return true;
    const CMOXExtensionFilter& own = *saved;
    // The first result is held until the end so that the patterns are written even if the
    // description could not be.
    const bool description = registry.SetProperty(MOXRowKey("AddFileExtensions_Desc", n).GetSafeStringPtr(),
                                                  own.m_description.GetSafeStringPtr(), 0);
    return registry.SetProperty(MOXRowKey("AddFileExtensions_Ext", n).GetSafeStringPtr(),
                                own.m_fileExtensions.GetSafeStringPtr(), 0) &&
           description;
}

CMOXExtensionFilterList* CMOXExtensionFilterList::ExtractRequiredOptionsFromList() {
    return MOXExtractRequiredRows(*this);
}

// Lays defaults over the list, matching by exact description; the first match takes the patterns.
// With required set, a user's "C++ Files" of "*.cpp" under a default of "*.cpp; *.h" ends up
// holding the latter, with "*.cpp" in its kept filter. Rows appended here are searched too, so a
// second default of the same description overwrites the first.
void CMOXExtensionFilterList::ApplyDefaultSettingsList(const CMOXExtensionFilterList* defaults, bool required) {
    for (uint32_t d = 1; defaults && d <= defaults->GetCount(); ++d) {
        const CMOXExtensionFilter* given = defaults->RowAt(d);
        if (!given || given->m_fileExtensions.IsEmpty()) continue;
        CMOXExtensionFilter* found = nullptr;
        for (uint32_t i = 1; i <= GetCount() && !found; ++i)
            if (RowAt(i) && RowAt(i)->m_description.Compare(given->m_description, false) == 0) found = RowAt(i);
        if (!found) {
            auto* copy = new CMOXExtensionFilter(*given);
            if (required) copy->m_required = true;
            AppendRow(copy);
            continue;
        }
        // Must come before the patterns change, since it saves the current values. It does nothing
        // when a kept filter exists, so applying defaults twice does not replace the user's values
        // with the server's.
        if (required) found->BackupOurDataToAttachedObject();
        found->m_fileExtensions = given->m_fileExtensions;
        found->m_required = required;
    }
}

void CMOXExtensionFilterList::ForceBackupRequiredOptions() { MOXForceBackupRequiredRows(*this); }

bool CMOXExtensionFilterList::ReadFromRegistry(const CZQRegistry& registry) {
    DeleteRows();
    CZQString value;
    const long long count = registry.GetProperty("AddFileExtensions_Count", value, 0) ? MOXDecimal(value) : 0;
    // A stored count of 0 and a missing one look alike here, so an empty list cannot be expressed
    // by the count; both bring the built-in filters.
    if (count == 0) {
        PopulateDefaultValues();
        return true;
    }
    const uint32_t rows = MOXRowCountToRead(registry, count);
    for (uint32_t n = 1; n <= rows; ++n) {
        auto* filter = new CMOXExtensionFilter;
        // The result is ignored on purpose of position: a pair with missing keys still adds a row
        // with empty fields, so row n matches key number n.
        filter->ReadFromRegistry(registry, static_cast<int>(n));
        AppendRow(filter);
    }
    return true;
}

bool CMOXExtensionFilterList::WriteToRegistry(CZQRegistry& registry) const {
    return MOXWriteRowsToRegistry(*this, registry, "AddFileExtensions_Count");
}
