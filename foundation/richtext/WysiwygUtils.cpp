#include "foundation/richtext/WysiwygUtils.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/files/CZQFile.h"
#include "foundation/richtext/CZQHtmlTagIterator.h"
#include "foundation/richtext/RichTextScan.h"
#include "foundation/wire/CZQReqBuffer.h"

using namespace RichTextScan;

namespace WysiwygUtils {

namespace {

const char kNB[] = "\xC2\xA0";

std::string Bytes(const CZQString& s) {
    return std::string(s.GetSafeStringPtr(), s.GetLength());
}

bool IsAnyWhite(char c) {
    return IsWhite(c) || c == '\f' || c == '\v';
}

}  // namespace

// ---------------------------------------------------------------------------
// Layout and tag splitting

void MakeHtmlPlainTextDisplayable(CZQString& html) {
    std::string s = Bytes(html);
    ReplaceAll(s, "\r\n", "");
    ReplaceAll(s, "\n", "");
    ReplaceAll(s, "\r", "");
    static const char* const pairs[][2] = {
        {"</p><p", "</p>\n<p"}, {"<table", "\n<table"}, {"</tr>", "</tr>\n"}, {"</td><td", "</td> <td"},
        {"</li>", "</li>\n"},   {"<ol", "\n<ol"},       {"<ul", "\n<ul"},     {"<br", "\n<br"},
    };
    for (const auto& p : pairs) ReplaceAll(s, p[0], p[1]);
    SetStringBytes(html, s);
}

void ParseFormatsString(const char* bytes, int length, CZQFormatRunList& startTags, CZQFormatRunList& endTags,
                        CZQFormatRunList& selfClosing) {
    if (bytes == nullptr || length <= 0) return;
    const char* end = bytes + length;
    int i = 0;
    while (i < length) {
        if (!IsTagStart(bytes + i, end)) {
            ++i;
            continue;
        }
        const int left = length - i;
        const void* gt = left >= 3 ? std::memchr(bytes + i + 2, '>', static_cast<size_t>(left - 2)) : nullptr;
        if (gt == nullptr) {
            startTags.Insert(startTags.GetCount(), bytes + i, left);
            return;
        }
        const char* g = static_cast<const char*>(gt);
        const int tagLen = static_cast<int>(g - (bytes + i)) + 1;
        CZQFormatRunList& target = g[-1] == '/' ? selfClosing : (bytes[i + 1] == '/' ? endTags : startTags);
        target.Insert(target.GetCount(), bytes + i, tagLen);
        i += tagLen;
    }
}

void ParseTag(const char* bytes, int length, TagInfo& info) {
    info.kind = 0;
    info.length = 0;
    if (bytes == nullptr || length <= 0 || !IsTagStart(bytes, bytes + length)) return;
    if (length <= 2) {
        info.length = length;
        return;
    }
    info.kind = bytes[1] == '/' ? 2 : 1;
    const void* gt = std::memchr(bytes + 2, '>', static_cast<size_t>(length - 2));
    if (gt == nullptr) {
        info.kind = 0;
        return;
    }
    const char* g = static_cast<const char*>(gt);
    if (g[-1] == '/') info.kind = 3;
    info.length = static_cast<int>(g - bytes) + 1;
}

// ---------------------------------------------------------------------------
// Cleaning

bool DoesImgSrcMatchForReplace(const CZQString& source, const CZQString& find, bool matchEnding) {
    const std::string s = Bytes(source);
    const std::string f = Bytes(find);
    if (!matchEnding) return s == f;
    size_t n = s.size();
    while (n > 0 && IsAnyWhite(s[n - 1])) --n;
    if (n == 0 || f.empty() || n < f.size()) return false;
    if (s.compare(n - f.size(), f.size(), f) != 0) return false;
    if (n == f.size()) return true;
    const char before = s[n - f.size() - 1];
    return IsAnyWhite(before) || before == ':';
}

void CleanTinyMCEHTML(CZQString& html) {
    static const std::string li = std::string("<li>") + kNB + "</li>";
    static const std::string nb = kNB;
    const char* finds[] = {"<li></li>", "<li> </li>", "&nbsp;"};
    const char* replacements[] = {li.c_str(), li.c_str(), nb.c_str()};
    html.ReplaceStringsInString(finds, replacements, 3);
    html.ReplaceChar('\x7F', '&');
    RemoveUnsupportedHtmlTags(html);
}

void RemoveUnsupportedHtmlTags(CZQString& html) {
    std::string s = Bytes(html);
    // Named anchors go; their text stays.
    size_t pos = 0;
    for (;;) {
        const size_t a = FindNoCase(s, "<a ", pos);
        if (a == std::string::npos) break;
        const size_t gt = s.find('>', a);
        if (gt == std::string::npos) break;
        const size_t nm = FindNoCase(s, " name", a + 2);
        if (nm != std::string::npos && nm + 5 <= gt) {
            s.erase(a, gt - a + 1);
            const size_t close = FindNoCase(s, "</a>", a);
            if (close != std::string::npos) s.erase(close, 4);
            pos = a;
        } else {
            pos = gt + 1;
        }
    }
    // Preformatted blocks lose their tags.
    pos = 0;
    for (;;) {
        const size_t p = FindNoCase(s, "<pre", pos);
        if (p == std::string::npos) break;
        const size_t gt = s.find('>', p);
        if (gt == std::string::npos) break;
        s.erase(p, gt - p + 1);
        pos = p;
    }
    ReplaceAllNoCase(s, "</pre>", "");
    SetStringBytes(html, s);
    MakeHtmlPlainTextDisplayable(html);
}

void RemoveHtmlStyleTags(CZQString& html) {
    std::string s = Bytes(html);
    size_t pos = 0;
    bool changed = false;
    for (;;) {
        const size_t p = FindNoCase(s, "<style", pos);
        if (p == std::string::npos) break;
        const size_t e = s.find("</style>", p);
        if (e == std::string::npos) break;  // an unclosed element stays
        s.erase(p, e + 8 - p);
        pos = p;
        changed = true;
    }
    if (changed) SetStringBytes(html, s);
}

void RemoveTinyMCEImagePrefixes(CZQString& html) {
    CZQString copy(html);
    CZQHtmlTagIterator it;
    it.SetHtmlSource(copy);
    bool changed = false;
    while (it.NextTag(CZQString("img"))) {
        if (it.GetTagStart() < 0 || it.GetTagEnd() < 0) continue;
        if (!it.NextAttribute(CZQString("src"))) continue;
        std::string v = Bytes(it.GetAttributeValue());
        ReplaceAll(v, "file:///", "");
        // Only the file name: the part after the last separator of either kind.
        const size_t sep = v.find_last_of("/\\");
        if (sep != std::string::npos) v.erase(0, sep + 1);
        const size_t q = v.find('?');
        if (q != std::string::npos) v.erase(q);
        if (v == "." || v == "..") v.clear();
        CZQString value;
        SetStringBytes(value, v);
        if (it.SetCurAttributeValue(value)) changed = true;
    }
    if (changed) html = copy;
}

void RemoveNewlinesFromHTML(CZQString& html) {
    std::string s = Bytes(html);
    bool changed = ReplaceAll(s, "\r\n", "");
    changed |= ReplaceAll(s, "\n", "");
    changed |= ReplaceAll(s, "\r", "");
    if (changed) SetStringBytes(html, s);
}

void ReplaceNonBreakingSpaceCharacterWithNbsp(CZQString& html) {
    std::string s = Bytes(html);
    if (ReplaceAll(s, kNB, "&nbsp;")) SetStringBytes(html, s);
}

void ReplaceNonBreakingSpaceCharacterWithPlainSpace(CZQString& html) {
    std::string s = Bytes(html);
    if (ReplaceAll(s, kNB, " ")) SetStringBytes(html, s);
}

// ---------------------------------------------------------------------------
// Images

bool ValidateImageFormat(const CZQString& extension) {
    static const char* const kinds[] = {"png", "jpg", "jpeg", "gif", "bmp"};
    const std::string e = Bytes(extension);
    for (const char* k : kinds) {
        if (e.size() == std::strlen(k) && AsciiEqualNoCase(e.data(), k, e.size())) return true;
    }
    return false;
}

bool IsArchiveInlineImage(const CZQString& name) {
    const std::string s = Bytes(name);
    return s.size() >= 4 && s.compare(s.size() - 4, 4, ".dat") == 0;
}

bool IsValidWYSIWYGImage(unsigned long long fileSize, unsigned width, unsigned height, CZQString* error) {
    if (fileSize > kMaxImageFileSize) {
        if (error != nullptr) error->Format(64, "Images must be %u MB or smaller.", kMaxImageFileSizeMB);
        return false;
    }
    if (width > kMaxImageDimension) {
        if (error != nullptr) error->Format(64, "Image width must be between 1 and %u pixels.", kMaxImageDimension);
        return false;
    }
    if (height > kMaxImageDimension) {
        if (error != nullptr) error->Format(64, "Image height must be between 1 and %u pixels.", kMaxImageDimension);
        return false;
    }
    return true;
}

namespace {

// Copies source into a new file at target; refuses any existing entry there
// (a symbolic link included). Removes a partial copy on failure.
bool CopyToNewFile(const std::string& source, const std::string& target, bool& targetTaken) {
    targetTaken = false;
    int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) {
        targetTaken = errno == EEXIST || errno == ELOOP;
        ::close(in);
        return false;
    }
    bool ok = true;
    char block[65536];
    for (;;) {
        ssize_t n = ::read(in, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0) break;
        ssize_t done = 0;
        while (done < n) {
            ssize_t w = ::write(out, block + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                ok = false;
                break;
            }
            done += w;
        }
        if (!ok) break;
    }
    if (::close(out) != 0) ok = false;
    ::close(in);
    if (!ok) ::unlink(target.c_str());
    return ok;
}

}  // namespace

bool MakeTemporaryFileFromLocalFile(const CZQString& path, CZQString& temporaryPath) {
    CZQString dirText;
    CZQFile::GetTempDirectoryPath(dirText);
    std::string dir = Bytes(dirText);
    if (dir.empty()) return false;
    if (dir.back() != '/') dir.push_back('/');
    std::string name = Bytes(path);
    const size_t sep = name.find_last_of('/');
    if (sep != std::string::npos) name.erase(0, sep + 1);
    std::string base = name, ext;
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) {
        base = name.substr(0, dot);
        ext = name.substr(dot);
    }
    if (base.empty()) return false;
    const std::string source = Bytes(path);
    for (unsigned n = 0; n < 100000; ++n) {
        std::string candidate = dir + base;
        if (n > 0) candidate += "_" + std::to_string(n);
        candidate += ext;
        struct stat st;
        if (::lstat(candidate.c_str(), &st) == 0) continue;  // any entry, a dangling link too
        bool taken = false;
        if (CopyToNewFile(source, candidate, taken)) {
            SetStringBytes(temporaryPath, candidate);
            return true;
        }
        if (!taken) return false;  // raced with another file: try the next name
    }
    return false;
}

// ---------------------------------------------------------------------------
// Name map

void WriteToReqBuffer(const CZQStringMap& names, CZQReqBuffer& buffer) {
    buffer += static_cast<unsigned int>(names.size());
    for (const auto& e : names) {
        buffer += e.first;
        buffer += e.second;
    }
}

void ReadFromReqBuffer(CZQReqBuffer& buffer, CZQStringMap& names) {
    int count = 0;
    if (!buffer.GetDetail(&count) || count <= 0) return;
    // Each entry is two string details of at least 4 bytes each.
    if (static_cast<uint64_t>(count) * 8u > buffer.GetRemaining()) return;
    for (int i = 0; i < count; ++i) {
        CZQString key, value;
        buffer.GetDetail(key);
        buffer.GetDetail(value);
        names.insert(std::make_pair(key, value));
    }
}

}  // namespace WysiwygUtils
