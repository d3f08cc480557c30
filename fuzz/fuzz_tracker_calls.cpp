// The issue tracker's add-in calls (the ZQ entry points) as the add-in makes
// them, on a live connection: the target starts a devserver (Main/src with
// two files, the tracker option, a pending and a committed changelist), the
// folder $HOME/app is the working directory of Main/src, ZQInitialize makes
// the context once and each input is one project session: ZQOpenProject
// with the saved login, up to eight calls, ZQCloseProject. Each call is a
// byte (the entry point) and its arguments from the input: file lists (local
// paths of the working directory, the tracker's "branch::repository
// path::folder" names, any bytes without a "/"), comments, option texts and
// flags, changelist numbers, item ids and texts, in/out buffers with their
// lengths (at the text's length and one past, zero, or any) and the
// changelist result buffers. The dialogs the calls open are answered from
// the input too (fuzz/FuzzHostInput.h). Every text handed back ends inside
// its buffer (each allocated at its exact size), and the project name cut
// to its buffer (valid UTF-8) is the name's own beginning, ended at a
// character's end. The
// history, differences and changelist viewers are
// left out: they open the desktop's viewer windows, and the differences may
// start the comparison program the settings name.
#include <unistd.h>

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/FuzzDevServerSite.h"
#include "fuzz/FuzzHostInput.h"
#include "integration/entry/TavrinMOXSCCITracker.h"

namespace {

constexpr const char* kTarget = "fuzz_tracker_calls";
constexpr const char* kCaller = "Corvane BrindelPro2011";

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "%s: %s\n", kTarget, what);
    __builtin_trap();
}

struct Setup {
    std::string work;
    uint16_t port = 0;
    void* context = nullptr;
};

Setup& Initialized() {
    static Setup* setup = [] {
        fuzzsite::Plan plan;
        plan.branch = "Main";
        plan.repository = "Main/src";
        plan.mainlineId = "";
        plan.lines = {"mainline Main",
                      "repo Main/src",
                      "file Main/src/a.c text 1 0 alpha",
                      "file Main/src/b.c text 1 0 beta",
                      "repo Main/src/sub",
                      "serveroption tracker",
                      "changelist Main Main ann pending 1000 Work",
                      "changelist Main Main ann committed 1000 Fix",
                      "changelistaction checkin Main/src/a.c version=1 local=/elsewhere/a.c"};
        plan.files = {{"a.c", "alpha"}, {"b.c", "beta"}, {"new.c", "new\n"}};
        auto* made = new Setup;
        fuzzsite::Site& site = fuzzsite::Start(kTarget, plan);
        made->work = site.work;
        made->port = site.server.port();
        // A relative path the add-in gives lands in the working directory.
        if (::chdir(made->work.c_str()) != 0) fuzzsite::Fail(kTarget, "no working directory");
        char provider[64] = "", label[64] = "";
        int64_t capabilities = 0, checkoutLength = 0, commentLength = 0;
        if (ZQInitialize(&made->context, nullptr, kCaller, provider, sizeof provider, &capabilities, label,
                         sizeof label, &checkoutLength, &commentLength) != 0 ||
            !made->context)
            fuzzsite::Fail(kTarget, "ZQInitialize did not make a context");
        fuzzqt::KeptForTheRun().push_back([made] {
            ZQUninitialize(made->context);
            delete made;
        });
        return made;
    }();
    return *setup;
}

using Text = fuzzqt::HostText;

std::string NoStepOut(std::string text) {
    for (size_t at = text.find(".."); at != std::string::npos; at = text.find("..", at)) text.replace(at, 2, "__");
    return text;
}
std::string NoSlash(std::string text) {
    for (char& c : text)
        if (c == '/') c = '_';
    return text;
}
std::string NoColon(std::string text) {
    for (char& c : text)
        if (c == ':') c = '_';
    return text;
}

// A file of the add-in's list, never naming a place outside the working
// directory: a local path in it, a tracker name whose folder is it, or any
// bytes without a "/" (taken relative to it).
std::string FileName(fuzzqt::Input& in, const std::string& work) {
    const uint8_t form = in.Byte();
    std::string text;
    switch (form % 3) {
        case 0:
            in.Text({"a.c", "b.c", "new.c", "sub", "", "gone.c"}, text);
            return work + "/" + NoStepOut(text);
        case 1: {
            std::string branch, path, folder;
            in.Text({"Main", "", "Other"}, branch);
            in.Text({"Main/src/a.c", "Main/src/b.c", "Main/src/sub", "Main/src", "Main/gone.c", ""}, path);
            in.Text({"", "sub"}, folder);
            return NoColon(branch) + "::" + NoColon(path) + "::" + work + (folder.empty() ? "" : "/") +
                   NoColon(NoStepOut(folder));
        }
        default:
            in.Text({"Main::Main/src/a.c::", "::", "Main::", "a.c"}, text);
            return NoStepOut(NoSlash(text));
    }
}

// The add-in's file list: 0 to 3 names (null entries now and then), or no
// list with a count.
struct Files {
    std::vector<std::string> names;
    std::vector<const char*> pointers;
    int64_t count = 0;
    const char** get() { return pointers.empty() ? nullptr : pointers.data(); }
};
Files ReadFiles(fuzzqt::Input& in, const std::string& work) {
    Files files;
    const uint8_t shape = in.Byte();
    const size_t n = shape == 0xFE ? 0 : shape % 4;
    for (size_t i = 0; i < n; ++i) files.names.push_back(FileName(in, work));
    for (size_t i = 0; i < n; ++i)
        files.pointers.push_back(shape & 0x10 && files.names[i].empty() ? nullptr : files.names[i].c_str());
    files.pointers.shrink_to_fit();
    files.count = shape == 0xFE ? 1 : static_cast<int64_t>(n);
    return files;
}

// A host buffer of exactly size bytes holding text (cut to fit, ended when
// it has room), and its checks.
struct Buffer {
    std::vector<char> bytes;
    Buffer(int64_t size, const std::string& text) : bytes(size > 0 ? static_cast<size_t>(size) : 1, '#') {
        bytes.shrink_to_fit();
        const size_t n = text.size() < bytes.size() ? text.size() : bytes.size() - 1;
        std::memcpy(bytes.data(), text.data(), n);
        bytes[n] = '\0';
    }
    char* get() { return bytes.data(); }
    void CheckEnded(const char* what) const { Check(std::memchr(bytes.data(), 0, bytes.size()) != nullptr, what); }
};

// A length for a buffer of a text of n bytes: n + 1 (its limit), n (one
// short), zero, negative, or any small length.
int64_t ReadLength(fuzzqt::Input& in, size_t n) {
    const uint8_t b = in.Byte();
    switch (b % 5) {
        case 0: return static_cast<int64_t>(n) + 1;
        case 1: return static_cast<int64_t>(n);
        case 2: return 0;
        case 3: return -1;
        default: return b / 5;
    }
}

// A list callback of the add-in: every path is a whole text.
bool ListEntry(void* data, bool, int64_t, const char* path) {
    if (path) *static_cast<size_t*>(data) += std::strlen(path);
    return true;
}
bool ChangelistEntry(void* data, const char* first, const char* second) {
    if (first) *static_cast<size_t*>(data) += std::strlen(first);
    if (second) *static_cast<size_t*>(data) += std::strlen(second);
    return true;
}
volatile size_t g_textBytes = 0;
int64_t TextOut(const char* text, int64_t) {
    if (text) g_textBytes = g_textBytes + std::strlen(text);
    return 0;
}

// The item's texts the linking calls take.
struct Item {
    uint64_t first, second, port;
    Text address, project, summary, description, typeName, trackerName;
    uint32_t type;
};
Item ReadItem(fuzzqt::Input& in) {
    Item item;
    item.first = static_cast<uint32_t>(in.Int());
    item.second = static_cast<uint32_t>(in.Int());
    item.address = in.Host({"tracker.example", "127.0.0.1", ""});
    item.port = in.Byte();
    item.project = in.Host({"Tracker", ""});
    item.summary = in.Host({"A summary", ""});
    item.description = in.Host({"A description", ""});
    item.type = in.Byte() & 1 ? 0x64666374u : static_cast<uint32_t>(in.Int());
    item.typeName = in.Host({"Defect", ""});
    item.trackerName = in.Host({"Brin Del", ""});
    return item;
}

const std::vector<std::string>& Mainlines() {
    static const std::vector<std::string> mainlines{"Main", "", "Other"};
    return mainlines;
}
int64_t ChangelistId(fuzzqt::Input& in) {
    const uint8_t b = in.Byte();
    return b < 4 ? b : b == 0xFF ? -1 : in.Int();
}
const std::vector<std::string>& Comments() {
    static const std::vector<std::string> comments{"editing", ""};
    return comments;
}
// An option text: the library's own form now and then, else any bytes.
const std::vector<std::string>& OptionTexts() {
    static const std::vector<std::string> texts{"", "1;0;1;0", "a=b"};
    return texts;
}

void Call(fuzzqt::Input& in, Setup& setup) {
    void* c = setup.context;
    const uint8_t op = in.Byte();
    switch (op % 18) {
        case 0: {
            Files files = ReadFiles(in, setup.work);
            std::vector<int64_t> statuses(static_cast<size_t>(files.count), -7);
            statuses.shrink_to_fit();
            ZQQueryInfo(c, files.get(), files.count, files.count ? statuses.data() : nullptr);
            break;
        }
        case 1: {
            const int32_t command = static_cast<int32_t>(in.Byte() % 12) - 1;
            Files files = ReadFiles(in, setup.work);
            const uint8_t flags = in.Byte();
            std::vector<int64_t> statuses(static_cast<size_t>(files.count), -7);
            statuses.shrink_to_fit();
            size_t seen = 0;
            ZQPopulateList(c, command, files.get(), files.count, &ListEntry, &seen,
                           flags & 1 && files.count ? statuses.data() : nullptr, flags >> 1);
            break;
        }
        case 2: {
            Files files = ReadFiles(in, setup.work);
            const int64_t options = in.Byte();
            const Text text = in.Host(OptionTexts());
            ZQGet(c, nullptr, files.get(), files.count, options, text.get());
            break;
        }
        case 3: {
            Files files = ReadFiles(in, setup.work);
            const Text initial = in.Host({"", "a result"});
            const int64_t length = ReadLength(in, initial.text.size());
            Buffer result(length, initial.text);
            bool shiftOnly = in.Byte() & 1;
            const bool withBuffer = initial.given && length > 0;
            ZQGetWithPrompt(c, nullptr, files.get(), files.count, in.Byte() & 1 ? &shiftOnly : nullptr,
                            withBuffer ? result.get() : nullptr, length);
            if (withBuffer) result.CheckEnded("ZQGetWithPrompt's result");
            break;
        }
        case 4:
        case 5: {
            Files files = ReadFiles(in, setup.work);
            const Text comment = in.Host(Comments());
            const int64_t options = in.Byte();
            const Text text = in.Host(OptionTexts());
            if (op % 18 == 4)
                ZQCheckout(c, nullptr, files.get(), files.count, comment.get(), options, text.get());
            else
                ZQCheckin(c, nullptr, files.get(), files.count, comment.get(), options, text.get());
            break;
        }
        case 6: {
            Files files = ReadFiles(in, setup.work);
            const int64_t options = in.Byte();
            const Text text = in.Host(OptionTexts());
            ZQUncheckout(c, nullptr, files.get(), files.count, options, text.get());
            break;
        }
        case 7: {
            Files files = ReadFiles(in, setup.work);
            bool shiftOnly = in.Byte() & 1;
            if (in.Byte() & 1)
                ZQCheckOutWithPrompt(c, nullptr, files.get(), files.count, &shiftOnly);
            else
                ZQUndoCheckOutWithPrompt(c, nullptr, files.get(), files.count, &shiftOnly);
            break;
        }
        case 8: {
            // The host's current option text, in a buffer the library may
            // replace (allocated with new[] as the library allocates it).
            const int32_t command = static_cast<int32_t>(in.Byte() % 13) - 1;
            const Text current = in.Host(OptionTexts());
            char* text = nullptr;
            if (current.given) {
                text = new char[current.text.size() + 1];
                std::memcpy(text, current.text.c_str(), current.text.size() + 1);
            }
            ZQGetCommandOptions(c, nullptr, command, in.Byte() == 0 ? nullptr : &text);
            if (text) Check(std::strlen(text) < (1u << 20), "an option text");
            delete[] text;
            break;
        }
        case 9: {
            Files files = ReadFiles(in, setup.work);
            const Text comment = in.Host(Comments());
            const int64_t options = in.Byte();
            const Text text = in.Host(OptionTexts());
            const Item item = ReadItem(in);
            ZQCheckinAndLinkWithDefect2(c, nullptr, files.get(), files.count, item.first, item.second,
                                        item.address.get(), item.port, item.project.get(), item.summary.get(),
                                        item.description.get(), comment.get(), options, text.get(), item.type,
                                        item.typeName.get(), item.trackerName.get());
            break;
        }
        case 10: {
            Files files = ReadFiles(in, setup.work);
            const Item item = ReadItem(in);
            const Text comment = in.Host(Comments());
            // One result buffer per file, as the add-in gives them; a buffer
            // left as it was is the one the library did not fill.
            std::vector<std::unique_ptr<char[]>> buffers;
            std::vector<char*> results;
            for (int64_t i = 0; i < files.count; ++i) {
                buffers.emplace_back(new char[TMOX_ZQ_RESULT_BUFFER_BYTES]);
                std::memset(buffers.back().get(), '#', TMOX_ZQ_RESULT_BUFFER_BYTES);
                buffers.back()[0] = '\0';
                results.push_back(buffers.back().get());
            }
            ZQCheckInWithPrompt(c, nullptr, files.get(), results.empty() ? nullptr : results.data(), files.count,
                                item.first, item.second, item.address.get(), item.port, item.project.get(),
                                item.summary.get(), item.description.get(), item.type, item.typeName.get(),
                                item.trackerName.get(), comment.get());
            for (const auto& buffer : buffers)
                Check(std::memchr(buffer.get(), 0, TMOX_ZQ_RESULT_BUFFER_BYTES) != nullptr, "a check-in result");
            break;
        }
        case 11: {
            const Item item = ReadItem(in);
            std::unique_ptr<char[]> ids(new char[TMOX_ZQ_RESULT_BUFFER_BYTES]()),
                names(new char[TMOX_ZQ_RESULT_BUFFER_BYTES]()), branches(new char[TMOX_ZQ_RESULT_BUFFER_BYTES]());
            bool allCommitted = false;
            const int64_t got = ZQAttachChangelist(c, nullptr, ids.get(), names.get(), branches.get(), item.first,
                                                   item.second, item.address.get(), item.port, item.project.get(),
                                                   item.summary.get(), item.description.get(), &allCommitted,
                                                   item.type, item.typeName.get(), item.trackerName.get());
            for (const char* buffer : {ids.get(), names.get(), branches.get()})
                Check(std::memchr(buffer, 0, TMOX_ZQ_RESULT_BUFFER_BYTES) != nullptr, "an attached changelist");
            if (got == 0 && ids[0]) {
                // The texts the add-in keeps detach the changelist again.
                ZQDetachChangelist2(c, nullptr, ids.get(), names.get(), item.type, nullptr, item.first,
                                    item.second, item.address.get(), item.port, item.project.get());
            }
            break;
        }
        case 12: {
            const Text mainline = in.Host(Mainlines());
            const int64_t id = ChangelistId(in);
            size_t seen = 0;
            ZQPopulateChangelist(c, mainline.get(), id, &ChangelistEntry, &seen, in.Byte());
            break;
        }
        case 13: {
            const Text mainline = in.Host(Mainlines());
            const int64_t id = ChangelistId(in);
            switch (in.Byte() % 3) {
                case 0: {
                    bool committed = false;
                    ZQIsChangelistCommitted(c, nullptr, mainline.get(), id, in.Byte() & 1 ? &committed : nullptr);
                    break;
                }
                case 1: ZQCommitChangelist(c, nullptr, mainline.get(), id); break;
                default: ZQGetChangelist(c, nullptr, mainline.get(), id); break;
            }
            break;
        }
        case 14: {
            const Text mainline = in.Host(Mainlines());
            const int64_t id = ChangelistId(in);
            std::unique_ptr<char[]> branch(new char[TMOX_ZQ_RESULT_BUFFER_BYTES]);
            std::memset(branch.get(), '#', TMOX_ZQ_RESULT_BUFFER_BYTES);
            branch[0] = '\0';
            ZQQueryChangelist(c, nullptr, in.Byte() == 0 ? nullptr : branch.get(), mainline.get(), id);
            Check(std::memchr(branch.get(), 0, TMOX_ZQ_RESULT_BUFFER_BYTES) != nullptr, "a changelist's branch");
            break;
        }
        case 15: {
            // The list texts of changelists the add-in kept, any bytes.
            const Text first = in.Host({"1", "1|2", ""}), second = in.Host({"Work", "Work|Fix", ""});
            const Item item = ReadItem(in);
            uint8_t itemBytes[16] = {};
            ZQDetachChangelist2(c, nullptr, first.get(), second.get(), item.type, in.Byte() & 1 ? itemBytes : nullptr,
                                item.first, item.second, item.address.get(), item.port, item.project.get());
            break;
        }
        case 16: {
            // The project's in/out buffers at their limits.
            const Text user = in.Host({"", "ann"}), project = in.Host({"Tracker project", "abc\xc3\xa9"});
            const Text local = in.Host({"", "app"}), aux = in.Host({""});
            const int64_t userLength = ReadLength(in, user.text.size()),
                          projectLength = ReadLength(in, project.text.size()),
                          localLength = ReadLength(in, local.text.size()),
                          auxLength = ReadLength(in, aux.text.size());
            Buffer u(userLength, user.text), p(projectLength, project.text),
                l(localLength, NoSlash(NoStepOut(local.text))), a(auxLength, aux.text);
            bool newProject = false;
            const bool allow = in.Byte() & 1;
            ZQGetProjPath(c, nullptr, user.given ? u.get() : nullptr, userLength, project.given ? p.get() : nullptr,
                          projectLength, local.given ? l.get() : nullptr, localLength, aux.given ? a.get() : nullptr,
                          auxLength, allow, &newProject);
            if (user.given && userLength > 0) u.CheckEnded("ZQGetProjPath's user");
            if (project.given && projectLength > 0) p.CheckEnded("ZQGetProjPath's project");
            if (local.given && localLength > 0) l.CheckEnded("ZQGetProjPath's local path");
            if (aux.given && auxLength > 0) a.CheckEnded("ZQGetProjPath's auxiliary path");
            break;
        }
        default: {
            bool on = in.Byte() & 1;
            switch (in.Byte() % 4) {
                case 0: ZQGetSSO(c, &on); break;
                case 1: ZQGetExAuth(c, &on); break;
                case 2: ZQSetSSO(c, on); break;
                default: ZQSetExAuth(c, on); break;
            }
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Initialized();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 12)) return 0;
    Setup& setup = Initialized();
    // The saved login as the add-in's user left it, whatever the last
    // session's calls and dialogs changed, and the connection's flags as
    // ZQInitialize left them (an input that turned external authentication
    // on would have every later one open its project against a server that
    // offers none).
    fuzzsite::SaveLogin(kTarget);
    ZQSetSSO(setup.context, false);
    ZQSetExAuth(setup.context, false);
    fuzzqt::Input in(data, size);
    fuzzqt::ModalAnswers answers(in);

    // The project, its in/out buffers at their limit or one short; the
    // auxiliary path names this server or none.
    const Text project = in.Host({"Tracker project", "abc\xc3\xa9"});
    const int64_t projectLength = ReadLength(in, project.text.size());
    Buffer projectBuffer(projectLength, project.text), user(64, "");
    const std::string givenProject = project.given && projectLength > 0 ? projectBuffer.get() : "";
    const std::string aux = in.Byte() & 1 ? "127.0.0.1:" + std::to_string(setup.port) : std::string();
    Buffer auxBuffer(static_cast<int64_t>(aux.size()) + 1, aux);
    const int64_t options = in.Byte() & 1 ? 0x2 : 0;
    const int64_t opened =
        ZQOpenProject(setup.context, nullptr, user.get(), 64, project.given ? projectBuffer.get() : nullptr,
                      projectLength, setup.work.c_str(), auxBuffer.get(), static_cast<int64_t>(aux.size()) + 1, "",
                      &TextOut, options);
    if (project.given && projectLength > 0) {
        projectBuffer.CheckEnded("ZQOpenProject's project");
        // Cut at a character's end: the text's own beginning.
        // A name of valid UTF-8 (as the buffer held it) comes back as it
        // was, cut at a character's end.
        const QByteArray name = QByteArray::fromStdString(givenProject);
        if (QString::fromUtf8(name).toUtf8() == name) {
            const size_t kept = std::strlen(projectBuffer.get());
            Check(givenProject.compare(0, kept, projectBuffer.get()) == 0, "ZQOpenProject's project cut");
            Check(kept == givenProject.size() || (static_cast<unsigned char>(givenProject[kept]) & 0xC0) != 0x80,
                  "ZQOpenProject's project cut inside a character");
        }
    }
    user.CheckEnded("ZQOpenProject's user");
    if (opened == 0)
        for (int calls = 0; calls < 8 && !in.Done(); ++calls) Call(in, setup);
    ZQCloseProject(setup.context);
    return 0;
}
