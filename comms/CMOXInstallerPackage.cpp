/*
 * Turns an unpacked installer bundle into a manifest text, checks a detached signature over that
 * text, sets modes from a list inside the bundle and tests whether a path is a private unpack
 * folder. VerifySignature calls BuildManifest, whose Walk collects one path and hash per regular
 * file through HashFile. SetListedModes reads its list with ReadAll and reaches the list and the
 * files it names through OpenInside. The manifest holds paths and contents but no modes, so
 * setting modes does not change what a signature covers. Functions that take a message string
 * clear it on entry and fill it on failure.
 */
#include "comms/CMOXInstallerPackage.h"

#include <dirent.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/files/ZQSafePath.h"

namespace MOXInstallerPackage {

const char* const kBundleName = "tmoxosxclientinstaller.app";
const char* const kSignatureName = "tmoxosxclientinstaller.app.sig";
const char* const kNoPermissionList = "Permission file not found in install package.";
const char* const kPermissionsFailed = "Unable to set file permissions";

namespace {

// Folders deeper than this below the bundle are refused.
constexpr int kMaxDepth = 64;
// The most bytes a signature or a permission list may have.
constexpr size_t kMaxSmallFile = 1 << 20;

// Owns one descriptor and closes it on every way out of a scope; a negative value means none.
// Copying is deleted because two owners would close the same number twice.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

int OpenFolder(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); }

// The file at relative (safe, "/"-separated) below the folder, every
// component opened without following a link; -1 when one is a link or
// missing.
int OpenInside(int folder, const std::string& relative, int flags) {
    // Works on a duplicate so the loop can close each folder it leaves while the caller's
    // descriptor stays open. "Contents/Resources/executables" opens Contents, then Resources, then
    // the file with the caller's flags.
    int current = ::dup(folder);
    size_t start = 0;
    while (current >= 0) {
        const size_t slash = relative.find('/', start);
        const std::string part = relative.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (slash == std::string::npos) {
            // O_NOFOLLOW guards only the last component of a path, which is why each component
            // gets its own openat.
            const int file = ::openat(current, part.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
            ::close(current);
            return file;
        }
        start = slash + 1;
        // A doubled slash, as in "a//b", gives an empty part and stays in the same folder. A
        // trailing slash leaves an empty last part, whose open fails with -1.
        if (part.empty()) continue;
        const int next = ::openat(current, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(current);
        current = next;
    }
    return -1;
}

bool ReadAll(int fd, std::string& out, size_t limit) {
    out.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) return false;
        if (got == 0) return true;
        // Checked before appending, so out never grows past limit; a file of exactly limit bytes
        // still passes. After false, out may hold part of the file.
        if (out.size() + static_cast<size_t>(got) > limit) return false;
        out.append(buffer, static_cast<size_t>(got));
    }
}

bool HashFile(int fd, std::string& hex) {
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) return false;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) return false;
        if (got == 0) break;
        if (EVP_DigestUpdate(ctx.get(), buffer, static_cast<size_t>(got)) != 1) return false;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1) return false;
    static const char kHex[] = "0123456789abcdef";
    hex.clear();
    for (unsigned int i = 0; i < length; ++i) {
        // High half first, so the byte 0x3F becomes "3f".
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0xF];
    }
    return true;
}

// Appends "hex  path" of every regular file below the open folder.
bool Walk(int folder, const std::string& prefix, int depth, std::vector<std::pair<std::string, std::string>>& rows,
          std::string& error) {
    // The bundle itself is depth 0, so folders 64 levels down are still read and the next level
    // fails the whole walk.
    if (depth > kMaxDepth) return error = "The installer package's folders are nested too deeply.", false;
    // closedir will close the descriptor the stream was made from, but folder belongs to the
    // caller and is still needed for the fstatat and openat calls below.
    Fd own(::dup(folder));
    if (own.get() < 0) return error = "The installer package cannot be read.", false;
    DIR* dir = ::fdopendir(own.get());
    if (!dir) return error = "The installer package cannot be read.", false;
    // From here the stream owns the descriptor. Without the release both closer and own would
    // close it.
    own.release();
    // A duplicate shares its read position with folder, so the stream is rewound to start at the
    // first entry.
    std::unique_ptr<DIR, int (*)(DIR*)> closer(dir, ::closedir);
    ::rewinddir(dir);
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = prefix.empty() ? name : prefix + "/" + name;
        if (!ZQIsSafeRelativeName(path.data(), path.size(), true))
            return error = "The installer package holds a file with an unusable name.", false;
        struct stat info;
        // Looks at the entry itself, so a link shows up as a link and ends in the refusing branch
        // below.
        if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            return error = "The installer package cannot be read.", false;
        if (S_ISDIR(info.st_mode)) {
            Fd sub(::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (sub.get() < 0 || !Walk(sub.get(), path, depth + 1, rows, error)) {
                // A nested Walk has set its own reason; the general text is for a subfolder that
                // could not be opened.
                if (error.empty()) error = "The installer package cannot be read.";
                return false;
            }
        } else if (S_ISREG(info.st_mode)) {
            Fd file(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
            std::string hex;
            if (file.get() < 0 || !HashFile(file.get(), hex))
                return error = "The installer package cannot be read.", false;
            rows.emplace_back(path, hex);
        } else {
            // Fails the walk instead of skipping the entry, which would otherwise sit in the
            // bundle without the manifest mentioning it.
            return error = "The installer package holds a link or another file that is not a regular file.", false;
        }
    }
    return true;
}

}  // namespace

bool BuildManifest(const std::string& bundle, std::string& manifest, std::string& error) {
    manifest.clear();
    error.clear();
    std::string root = bundle;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    Fd folder(OpenFolder(root));
    if (folder.get() < 0) return error = "The installer package holds no installer.", false;
    std::vector<std::pair<std::string, std::string>> rows;
    if (!Walk(folder.get(), std::string(), 0, rows, error)) return false;
    // readdir gives no fixed order, and signer and checker need identical bytes. The path comes
    // first in each pair, so it decides: "A.txt" sorts before "a.txt".
    std::sort(rows.begin(), rows.end());
    for (const auto& row : rows) manifest += row.second + "  " + row.first + "\n";
    return true;
}

bool VerifySignature(const std::string& bundle, const std::string& signaturePath, const std::string& publicKeyPath,
                     std::string& error) {
    error.clear();
    std::string signature;
    {
        Fd file(::open(signaturePath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
        if (file.get() < 0 || !ReadAll(file.get(), signature, kMaxSmallFile) || signature.empty())
            return error = "The installer package is not signed.", false;
    }
    std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> key(nullptr, EVP_PKEY_free);
    {
        // An empty path and a file that cannot be opened both leave pem null, so key stays null
        // and one message covers them and an unparsable key.
        std::unique_ptr<FILE, int (*)(FILE*)> pem(publicKeyPath.empty() ? nullptr : std::fopen(publicKeyPath.c_str(), "rb"),
                                                  std::fclose);
        if (pem) key.reset(PEM_read_PUBKEY(pem.get(), nullptr, nullptr, nullptr));
    }
    if (!key) return error = "The key that checks the installer's signature cannot be read.", false;
    std::string manifest;
    if (!BuildManifest(bundle, manifest, error)) return false;
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    const int type = EVP_PKEY_base_id(key.get());
    // Ed25519 and Ed448 do their own hashing, and OpenSSL expects a null digest for them.
    const EVP_MD* digest = (type == EVP_PKEY_ED25519 || type == EVP_PKEY_ED448) ? nullptr : EVP_sha256();
    // Only 1 means a match; a mismatch gives 0 and other errors may be negative, so a plain truth
    // test would accept some failures.
    const bool valid =
        ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, digest, nullptr, key.get()) == 1 &&
        EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                         reinterpret_cast<const unsigned char*>(manifest.data()), manifest.size()) == 1;
    if (!valid) return error = "The installer package's signature is not valid.", false;
    return true;
}

void SetListedModes(const std::string& bundle, std::string& problem) {
    problem.clear();
    std::string root = bundle;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    Fd folder(OpenFolder(root));
    std::string list;
    bool found = false;
    // The first candidate that opens as a regular file and reads within the limit wins; otherwise
    // the next is tried. A bundle that cannot be opened ends up as a missing list.
    for (const char* name : {"Contents/Resources/executables", "executables"}) {
        if (folder.get() < 0) break;
        Fd file(OpenInside(folder.get(), name, O_RDONLY));
        if (file.get() < 0) continue;
        struct stat info;
        if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || !ReadAll(file.get(), list, kMaxSmallFile))
            continue;
        found = true;
        break;
    }
    if (!found) {
        problem = kNoPermissionList;
        return;
    }
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find('\n', start);
        // The last line may lack a line feed: for "a\nb" the second pass has start 2 and end 3,
        // and start then becomes 4, ending the loop.
        if (end == std::string::npos) end = list.size();
        std::string line = list.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.pop_back();
        if (line.empty() || !ZQIsSafeRelativeName(line.data(), line.size(), true)) continue;
        // O_NONBLOCK keeps the open from waiting on a pipe. The type check and fchmod use this
        // same descriptor, so the file checked is the file changed.
        Fd file(OpenInside(folder.get(), line, O_RDONLY | O_NONBLOCK));
        struct stat info;
        const bool changed = file.get() >= 0 && ::fstat(file.get(), &info) == 0 &&
                             (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)) && ::fchmod(file.get(), 0755) == 0;
        // Keeps the first failure only and goes on, so one missing file does not stop the rest
        // from getting their mode.
        if (!changed && problem.empty()) problem = kPermissionsFailed;
    }
}

bool IsUnpackFolder(const std::string& path) {
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    static const std::string kPrefix = "/tmp/ZQf";
    // The prefix has 8 characters, so the path must have exactly 14, as in "/tmp/ZQfab12Cd".
    if (folder.size() != kPrefix.size() + 6 || folder.compare(0, kPrefix.size(), kPrefix) != 0) return false;
    // A slash in the tail, as in "/tmp/ZQfab/cde", has the right length but names something one
    // level deeper.
    if (folder.find('/', kPrefix.size()) != std::string::npos) return false;
    const std::string tail = folder.substr(kPrefix.size());
    if (tail.find('.') != std::string::npos) return false;
    struct stat info;
    // lstat does not follow a link, so a link to a folder fails S_ISDIR. The mask 077 covers group
    // and others: 0700 passes, 0750 leaves 050 and fails.
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & 077) == 0;
}

}  // namespace MOXInstallerPackage
