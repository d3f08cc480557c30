/*
 * Turns two semicolon-separated texts into lists of excluded extensions and names, tells whether a
 * file or folder name matches one of them, and joins the lists back into text. Each setter checks
 * the whole text before it empties its list, so a text refused by those checks changes nothing.
 * The joined form has the setters' own syntax, and it is what travels in the request buffer,
 * extensions before names.
 */
#include "records/CMOXFileExclusionManager.h"

#include "records/CMOXOptions.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// The separators the exclusion texts are checked with; only ";" ends an entry.
const char* const kExclusionSeparators = " :;,";

// An empty range gives an empty string, and so does one of blanks after trimming. The setters drop
// empty pieces, so a doubled or trailing semicolon adds no entry.
CZQString Piece(const char* bytes, uint32_t first, uint32_t end) {
    CZQString piece;
    if (end > first)
        piece.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(bytes + first), end - first);
    piece.StripWhiteSpace();
    return piece;
}

uint32_t NextSemicolon(const char* bytes, uint32_t from, uint32_t length) {
    while (from < length && bytes[from] != ';') ++from;
    return from;
}

// Clears out first, so a string can be reused. The separator goes in once out holds something:
// "obj" and "ncb" with the prefix "*." become "*.obj;*.ncb".
void JoinEntries(const CVRComparisonStringList& list, const char* prefix, CZQString& out) {
    out = CZQString();
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        const CVRComparisonString* entry = list.GetComparisonStringAt(i);
        if (entry == nullptr) continue;
        if (!out.IsEmpty()) out.Append(";");
        out.Append(prefix);
        out.Append(entry->GetComparisonString());
    }
}

}  // namespace

bool CMOXFileExclusionManager::SetExcludedFileExtensions(const CZQString& text) {
    if (!CMOXOptions::IsFileExtensionsStringValid(text, nullptr, kExclusionSeparators)) return false;
    if (text.GetCharLength() > kMaxExclusionTextChars) return false;
    m_extensions.EmptyListAndDeleteContents();
    const char* bytes = text.GetSafeStringPtr();
    uint32_t length = text.GetLength();
    unsigned int position = 0;
    unsigned int found = 0;
    // An entry starts at the next "*." and runs to the semicolon after it. In "*.obj;*.ncb" the
    // first hit is at 0 and its end at 5, which gives "obj"; the search goes on at 6 and stops
    // with position 12, past the length of 11.
    while (position < length && text.InStr("*.", position, &found)) {
        uint32_t end = NextSemicolon(bytes, found + 2, length);
        CZQString entry = Piece(bytes, found + 2, end);
        if (!entry.IsEmpty()) m_extensions.AddComparisonString(entry, false);
        position = end + 1;
    }
    return true;
}

bool CMOXFileExclusionManager::SetExcludedFileAndDirNames(const CZQString& text) {
    if (!CMOXOptions::IsFileNameExclusionsStringValid(text, nullptr, kExclusionSeparators)) return false;
    if (text.GetCharLength() > kMaxExclusionTextChars) return false;
    m_names.EmptyListAndDeleteContents();
    const char* bytes = text.GetSafeStringPtr();
    uint32_t length = text.GetLength();
    // first moves to end + 1, so "bin;.DS_Store" (13 bytes) is cut at 3 and 13 and the loop ends
    // with first at 14. An empty text makes one pass that adds nothing and leaves the list empty.
    for (uint32_t first = 0; first <= length;) {
        uint32_t end = NextSemicolon(bytes, first, length);
        CZQString piece = Piece(bytes, first, end);
        first = end + 1;
        if (piece.IsEmpty()) continue;
        // A name that matches everything would exclude every file.
        if (piece == "*" || piece == "*.*") {
            m_names.EmptyListAndDeleteContents();
            return false;
        }
        m_names.AddComparisonString(piece, false);
    }
    return true;
}

void CMOXFileExclusionManager::GetExcludedFileExtensions(CZQString& out) const {
    JoinEntries(m_extensions, "*.", out);
}

void CMOXFileExclusionManager::GetExcludedFileAndDirNames(CZQString& out) const {
    JoinEntries(m_names, "", out);
}

// Walks back from the end to the last dot, so "a.tar.gz" is tested as "gz". ".gitignore" has no
// extension here, and a slash met before a dot ends the search.
bool CMOXFileExclusionManager::ShouldExcludeBasedOnExtension(const CZQString& name) const {
    uint32_t length = name.GetLength();
    if (length == 0 || m_extensions.GetCount() == 0) return false;
    const char* bytes = name.GetSafeStringPtr();
    // The first character is never examined: a leading dot starts no extension.
    for (uint32_t i = length - 1; i >= 1; --i) {
        char c = bytes[i];
        if (c == '/' || c == '\\') return false;
        if (c != '.') continue;
        CZQString extension;
        if (i + 1 < length)
            extension.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(bytes + i + 1),
                                            length - i - 1);
        return m_extensions.Compare(extension) == 0;
    }
    return false;
}

bool CMOXFileExclusionManager::ShouldExcludeBasedOnName(const CZQString& name) const {
    if (name.IsEmpty() || m_names.GetCount() == 0) return false;
    return m_names.Compare(name) == 0;
}

bool CMOXFileExclusionManager::ShouldDirectoryBeExcludedOnAdd(const CZQString& name) const {
    return ShouldExcludeBasedOnName(name);
}

bool CMOXFileExclusionManager::ShouldFileBeExcludedOnAdd(const CZQString& name) const {
    return ShouldExcludeBasedOnExtension(name) || ShouldExcludeBasedOnName(name);
}

bool CMOXFileExclusionManager::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CZQString text;
    GetExcludedFileExtensions(text);
    buffer += text;
    GetExcludedFileAndDirNames(text);
    buffer += text;
    return true;
}

bool CMOXFileExclusionManager::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    CZQString extensions, names;
    bool ok = buffer.GetDetail(extensions);
    // The read stands left of && so that names is taken from the buffer even when extensions
    // failed.
    ok = buffer.GetDetail(names) && ok;
    // A text the setters refuse keeps the previous list.
    if (ok) {
        SetExcludedFileExtensions(extensions);
        SetExcludedFileAndDirNames(names);
    }
    return ok;
}
