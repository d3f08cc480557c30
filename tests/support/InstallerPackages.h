// Client installer packages for tests, built the way the maker builds
// them: a staging folder holding the bundle "tmoxosxclientinstaller.app"
// (a program that writes a mark file when it runs, its permission list),
// the bundle's manifest and detached signature made here with OpenSSL on a
// key pair of the test's own, and the zip archive of the folder (raw entry
// names allowed, such as one that climbs out of the folder).
#pragma once

#include <dirent.h>
#include <minizip/zip.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tmoxtest {

// An RSA key pair; PublicPem writes its public half to a PEM file.
class SigningKey {
public:
    SigningKey() : m_key(EVP_RSA_gen(2048), EVP_PKEY_free) {}
    bool ok() const { return m_key != nullptr; }
    bool PublicPem(const std::string& path) const {
        std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
        return file && PEM_write_PUBKEY(file.get(), m_key.get()) == 1;
    }
    std::string Sign(const std::string& text) const {
        std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
        size_t length = 0;
        if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, m_key.get()) != 1 ||
            EVP_DigestSign(ctx.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(text.data()),
                           text.size()) != 1)
            return std::string();
        std::string signature(length, '\0');
        if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(&signature[0]), &length,
                           reinterpret_cast<const unsigned char*>(text.data()), text.size()) != 1)
            return std::string();
        signature.resize(length);
        return signature;
    }

private:
    std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> m_key;
};

inline bool WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bool(out);
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

inline void MakeFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0755);
    ::mkdir(path.c_str(), 0755);
}

inline std::string Sha256Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0xF];
    }
    return hex;
}

// Every regular file below folder as (path below it, bytes), sorted.
inline void ListFiles(const std::string& folder, const std::string& prefix,
                      std::vector<std::pair<std::string, std::string>>& files) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = folder + "/" + name;
        const std::string relative = prefix.empty() ? name : prefix + "/" + name;
        struct stat info;
        if (::lstat(path.c_str(), &info) != 0) continue;
        if (S_ISDIR(info.st_mode))
            ListFiles(path, relative, files);
        else if (S_ISREG(info.st_mode))
            files.emplace_back(relative, ReadFile(path));
    }
    ::closedir(dir);
    std::sort(files.begin(), files.end());
}

// The manifest the signature covers, built independently of the client.
inline std::string Manifest(const std::string& bundle) {
    std::vector<std::pair<std::string, std::string>> files;
    ListFiles(bundle, std::string(), files);
    std::string manifest;
    for (const auto& file : files) manifest += Sha256Hex(file.second) + "  " + file.first + "\n";
    return manifest;
}

// A staging folder with the installer bundle: its program (a script that
// writes "started" to markPath) and, unless list is null, its permission
// list at Contents/Resources/executables.
inline std::string StageBundle(const std::string& stage, const std::string& markPath, const char* list) {
    const std::string bundle = stage + "/tmoxosxclientinstaller.app";
    MakeFolders(bundle + "/Contents/MacOS");
    MakeFolders(bundle + "/Contents/Resources");
    WriteFile(bundle + "/Contents/Info.plist",
              "<?xml version=\"1.0\"?>\n<plist><dict><key>CFBundleExecutable</key>"
              "<string>installer</string></dict></plist>\n");
    WriteFile(bundle + "/Contents/MacOS/installer", "#!/bin/sh\necho started > '" + markPath + "'\n");
    ::chmod((bundle + "/Contents/MacOS/installer").c_str(), 0644);
    if (list) WriteFile(bundle + "/Contents/Resources/executables", list);
    return bundle;
}

// A zip archive of the staging folder's files (each by its path below it)
// and of the extra (raw name, bytes) entries.
inline bool ZipFolder(const std::string& stage, const std::string& archive,
                      const std::vector<std::pair<std::string, std::string>>& extra = {}) {
    std::vector<std::pair<std::string, std::string>> files;
    ListFiles(stage, std::string(), files);
    files.insert(files.end(), extra.begin(), extra.end());
    zipFile zip = zipOpen64(archive.c_str(), APPEND_STATUS_CREATE);
    if (!zip) return false;
    bool ok = true;
    for (const auto& file : files) {
        zip_fileinfo info = {};
        ok = ok && zipOpenNewFileInZip64(zip, file.first.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                         Z_DEFAULT_COMPRESSION, 0) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, file.second.data(), static_cast<unsigned>(file.second.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

}  // namespace tmoxtest
