// The unpacked client installer: its manifest, the detached signature over
// it, and the modes its permission list sets, never outside the bundle and
// never through a link.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "comms/CMOXInstallerPackage.h"
#include "support/InstallerPackages.h"
#include "support/TestSupport.h"

namespace {

int ModeOf(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

struct Package {
    tmoxtest::TempDir dir;
    std::string stage = dir.path();
    std::string bundle;
    std::string key = stage + "/key.pem";
    std::string signature = stage + "/tmoxosxclientinstaller.app.sig";
    tmoxtest::SigningKey signer;

    explicit Package(const char* list = "Contents/MacOS/installer\n") {
        bundle = tmoxtest::StageBundle(stage, stage + "/mark", list);
    }
    void Sign() { tmoxtest::WriteFile(signature, signer.Sign(tmoxtest::Manifest(bundle))); }
};

}  // namespace

TEST(MOXInstallerPackage, ManifestListsEveryFileSortedWithItsDigest) {
    Package p;
    std::string manifest, error;
    ASSERT_TRUE(MOXInstallerPackage::BuildManifest(p.bundle, manifest, error)) << error;
    EXPECT_EQ(tmoxtest::Manifest(p.bundle), manifest);
    EXPECT_EQ(0u, manifest.find(tmoxtest::Sha256Hex(tmoxtest::ReadFile(p.bundle + "/Contents/Info.plist")) +
                                "  Contents/Info.plist\n"));
    // Literal bytes of one line: the digest of "" is well known.
    tmoxtest::WriteFile(p.bundle + "/empty", "");
    ASSERT_TRUE(MOXInstallerPackage::BuildManifest(p.bundle, manifest, error));
    EXPECT_NE(std::string::npos,
              manifest.find("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855  empty\n"));
}

// The signature holds for the bundle as signed and for nothing else: another
// key, no signature, a changed or added file, a link in the bundle.
TEST(MOXInstallerPackage, SignatureChecks) {
    const struct Row {
        const char* name;
        void (*change)(Package&);
        bool valid;
    } rows[] = {
        {"as signed", [](Package&) {}, true},
        {"no signature", [](Package& p) { ::unlink(p.signature.c_str()); }, false},
        {"empty signature", [](Package& p) { tmoxtest::WriteFile(p.signature, ""); }, false},
        {"another key",
         [](Package& p) {
             tmoxtest::SigningKey other;
             other.PublicPem(p.key);
         },
         false},
        {"no key file", [](Package& p) { ::unlink(p.key.c_str()); }, false},
        {"changed program",
         [](Package& p) { tmoxtest::WriteFile(p.bundle + "/Contents/MacOS/installer", "#!/bin/sh\nrm -rf ~\n"); },
         false},
        {"added file", [](Package& p) { tmoxtest::WriteFile(p.bundle + "/Contents/extra", "x"); }, false},
        {"link in the bundle",
         [](Package& p) { ASSERT_EQ(0, ::symlink("/etc/passwd", (p.bundle + "/Contents/passwd").c_str())); }, false},
        {"no bundle", [](Package& p) { tmoxtest::RemoveTree(p.bundle); }, false},
    };
    for (const Row& row : rows) {
        Package p;
        ASSERT_TRUE(p.signer.ok());
        ASSERT_TRUE(p.signer.PublicPem(p.key));
        p.Sign();
        row.change(p);
        std::string error;
        EXPECT_EQ(row.valid, MOXInstallerPackage::VerifySignature(p.bundle, p.signature, p.key, error)) << row.name;
        EXPECT_EQ(row.valid, error.empty()) << row.name << ": " << error;
    }
}

// Each listed file inside the bundle gets 0755; a line that leaves the
// bundle, a link (to a file or through a folder) and a missing file change
// nothing outside; the first problem is kept.
TEST(MOXInstallerPackage, ListedModesStayInsideTheBundle) {
    const struct Row {
        const char* name;
        const char* list;
        const char* linkName;   // made in the bundle, pointing at the outside folder's file or the folder
        bool linkToFolder;
        int programMode;
        const char* problem;
    } rows[] = {
        {"listed", "Contents/MacOS/installer  \r\n", nullptr, false, 0755, ""},
        {"not listed", "\n\n", nullptr, false, 0644, ""},
        {"a .. line", "../outside/file\nContents/MacOS/installer\n", nullptr, false, 0755, ""},
        {"an absolute line", "/tmp/x\nContents/MacOS/installer\n", nullptr, false, 0755, ""},
        {"a link to a file outside", "Contents/file-link\nContents/MacOS/installer\n", "Contents/file-link", false,
         0755, MOXInstallerPackage::kPermissionsFailed},
        {"a link to a folder outside", "Contents/folder-link/file\n", "Contents/folder-link", true, 0644,
         MOXInstallerPackage::kPermissionsFailed},
        {"a missing file", "Contents/MacOS/gone\nContents/MacOS/installer\n", nullptr, false, 0755,
         MOXInstallerPackage::kPermissionsFailed},
        {"no list", nullptr, nullptr, false, 0644, MOXInstallerPackage::kNoPermissionList},
    };
    for (const Row& row : rows) {
        Package p(row.list);
        const std::string outside = p.stage + "/outside";
        tmoxtest::MakeFolders(outside);
        tmoxtest::WriteFile(outside + "/file", "keep me\n");
        ::chmod((outside + "/file").c_str(), 0600);
        if (row.linkName) {
            ASSERT_EQ(0, ::symlink(row.linkToFolder ? outside.c_str() : (outside + "/file").c_str(),
                                   (p.bundle + "/" + row.linkName).c_str()));
        }
        std::string problem;
        MOXInstallerPackage::SetListedModes(p.bundle, problem);
        EXPECT_EQ(row.problem, problem) << row.name;
        EXPECT_EQ(row.programMode, ModeOf(p.bundle + "/Contents/MacOS/installer")) << row.name;
        EXPECT_EQ(0600, ModeOf(outside + "/file")) << row.name;
        EXPECT_EQ("keep me\n", tmoxtest::ReadFile(outside + "/file")) << row.name;
    }
}

// Without Contents/Resources/executables the list at the bundle's top is
// read.
TEST(MOXInstallerPackage, ListAtTheBundlesTopWhenResourcesHaveNone) {
    Package p(nullptr);
    tmoxtest::WriteFile(p.bundle + "/executables", "Contents/MacOS/installer\n");
    std::string problem;
    MOXInstallerPackage::SetListedModes(p.bundle, problem);
    EXPECT_EQ("", problem);
    EXPECT_EQ(0755, ModeOf(p.bundle + "/Contents/MacOS/installer"));
}
