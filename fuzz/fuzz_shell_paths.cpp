// The file manager's shell extension and the exported helpers, as a host
// drives them, on a live connection: the target starts a devserver (a
// mainline with three files, one checked out by another user, and a working
// directory for the repository), saves its login and connects one context
// through TSI_Connect, as the extension does. Each input is a selection of
// paths: the first byte chooses the form (bit 0: UTF-16 for the _Win forms,
// else UTF-8 for the _Mac forms; bit 1: a count of 0 with no array, bit 2: a
// null entry for each empty path), the rest is the paths, ended by a zero
// unit (UTF-16: two bytes, lone surrogates and all) or byte (UTF-8, any
// bytes); a path beginning with "./" is taken inside the working directory. The queries that show no dialog run on it: overlay values, the
// available actions, the check-out users one by one and in a bunch, and the
// working directory of each path as "branch::repository" and of its two
// halves. Every value stays in its range and every text in the host's
// buffer, ended by a NUL.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/FuzzDevServerSite.h"
#include "integration/entry/TavrinMOXSCCIHelpers.h"
#include "integration/entry/TavrinMOXShell.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

struct Setup {
    std::string work;
    void* context = nullptr;
};

// The devserver, the saved login, the working directory and the context.
Setup& Connected() {
    static Setup* setup = [] {
        fuzzsite::Plan plan;
        plan.lines = {"mainline Main MID-1", "repo Main/src", "file Main/src/a.c text 1 1000 a",
                      "file Main/src/b.c text 1 1000 b", "file Main/src/\xC3\xA9.c text 1 1000 e",
                      "checkout bob Main Main/src/b.c shared /tmp/bob"};
        plan.files = {{"a.c", "a.c"}, {"b.c", "b.c"}, {"\xC3\xA9.c", "\xC3\xA9.c"}};
        auto* made = new Setup;
        made->work = fuzzsite::Start("fuzz_shell_paths", plan).work;
        if (TSI_Connect(&made->context, "Mac OS X Finder Integration") != 0 || !made->context)
            fuzzsite::Fail("fuzz_shell_paths", "TSI_Connect did not connect");
        fuzzqt::KeptForTheRun().push_back([made] {
            TSI_Disconnect(made->context);
            TSI_UnInit(made->context);
            delete made;
        });
        return made;
    }();
    return *setup;
}

// A host's buffer of exactly the size the helpers promise to stay within.
struct Buffer {
    std::unique_ptr<char[]> bytes{new char[TMOX_SCCI_HELPER_BUFFER_BYTES]};
    Buffer() { std::memset(bytes.get(), 'x', TMOX_SCCI_HELPER_BUFFER_BYTES); }
    void CheckEnded() const { Check(std::memchr(bytes.get(), 0, TMOX_SCCI_HELPER_BUFFER_BYTES) != nullptr); }
};

void CheckOverlays(const std::vector<int64_t>& values, size_t count) {
    for (size_t i = 0; i < count; ++i) Check(values[i] >= -1 && values[i] <= 4);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Connected();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 12)) return 0;
    Setup& setup = Connected();
    const uint8_t form = data[0];
    const bool wide = form & 1, none = form & 2, nulls = form & 4;
    constexpr size_t kMostPaths = 16;

    // The selection, as UTF-8 bytes and as UTF-16 units.
    std::vector<std::string> narrow;
    std::vector<std::u16string> units;
    std::string current;
    std::u16string currentUnits;
    const std::u16string workUnits(setup.work.begin(), setup.work.end());  // ASCII
    auto finish = [&] {
        if (narrow.size() == kMostPaths) return;
        if (current.compare(0, 2, "./") == 0) current = setup.work + current.substr(1);
        if (currentUnits.compare(0, 2, u"./") == 0) currentUnits = workUnits + currentUnits.substr(1);
        narrow.push_back(current);
        units.push_back(currentUnits);
        current.clear();
        currentUnits.clear();
    };
    if (wide) {
        for (size_t i = 1; i + 1 < size; i += 2) {
            const char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
            if (unit == 0)
                finish();
            else
                currentUnits += unit;
        }
    } else {
        for (size_t i = 1; i < size; ++i) {
            if (data[i] == 0)
                finish();
            else
                current += static_cast<char>(data[i]);
        }
    }
    finish();
    const size_t count = none ? 0 : narrow.size();
    std::vector<const char*> mac;
    std::vector<const TSI_UTF16*> win;
    for (size_t i = 0; i < count; ++i) {
        const bool null = nulls && (wide ? units[i].empty() : narrow[i].empty());
        mac.push_back(null ? nullptr : narrow[i].c_str());
        win.push_back(null ? nullptr : reinterpret_cast<const TSI_UTF16*>(units[i].c_str()));
    }
    const char** macPaths = count ? mac.data() : nullptr;
    const TSI_UTF16** winPaths = count ? win.data() : nullptr;
    const int64_t n = static_cast<int64_t>(count);

    // Exactly one value per path: the sanitizer watches the next one.
    std::vector<int64_t> values(count ? count : 1, 9);
    values.resize(count);
    values.shrink_to_fit();
    int64_t* out = count ? values.data() : nullptr;
    if (wide) {
        if (TSI_QueryOverlayStatus_Win(setup.context, n, winPaths, out) == 0) CheckOverlays(values, count);
        Check((TSI_AvailableActions_Win(setup.context, n, winPaths) & ~int64_t{0x3F}) == 0);
        return 0;
    }
    if (TSI_QueryOverlayStatus_Mac(setup.context, n, macPaths, out) == 0) CheckOverlays(values, count);
    Check((TSI_AvailableActions_Mac(setup.context, n, macPaths) & ~int64_t{0x3F}) == 0);

    std::vector<Buffer> names(count);
    std::vector<char*> nameBytes;
    for (auto& name : names) nameBytes.push_back(name.bytes.get());
    if (GetFileCheckoutUsernameInBunch(setup.context, macPaths, n, count ? nameBytes.data() : nullptr))
        for (auto& name : names) name.CheckEnded();
    for (size_t i = 0; i < count; ++i) {
        Buffer user, dir, halves;
        if (GetFileCheckoutUsername(setup.context, mac[i], user.bytes.get())) user.CheckEnded();
        if (GetWorkingDir1(setup.context, mac[i], dir.bytes.get())) dir.CheckEnded();
        if (i + 1 < count && GetWorkingDir2(setup.context, mac[i], mac[i + 1], halves.bytes.get()))
            halves.CheckEnded();
    }
    return 0;
}
