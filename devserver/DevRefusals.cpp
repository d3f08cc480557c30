// Seed directive: refuse TYPE[:STATUS] PATH TEXT: requests of the type
// (alone or in a bundle) on the file PATH are answered with STATUS (16
// without one) and TEXT (the text escapes apply). The handlers that honour
// it ask DevSeededRefusal.
#include "devserver/DevRefusals.h"

#include <map>
#include <mutex>
#include <sstream>
#include <utility>

#include "devserver/DevRepository.h"
#include "devserver/DevText.h"
#include "records/MOXCmdStatus.h"

namespace {

struct Refusals {
    std::mutex lock;
    struct Refusal {
        uint8_t status;
        std::string text;
    };
    std::map<std::pair<int, std::string>, Refusal> refusals;  // (type, folded path) -> refusal
};

Refusals& TheRefusals() {
    static Refusals* refusals = new Refusals();
    return *refusals;
}

bool ApplyRefuse(const std::string& rest, std::string& error) {
    std::istringstream in(rest);
    int type = 0, status = kCmdStatusGeneralError;
    std::string path, text;
    if (!(in >> type) || type <= 0) return error = "refuse needs TYPE[:STATUS] PATH TEXT", false;
    if (in.peek() == ':' && (!(in.ignore() >> status) || status <= 0 || status > 255))
        return error = "refuse: a status is 1 to 255", false;
    if (!(in >> path) || !std::getline(in >> std::ws, text) || text.empty())
        return error = "refuse needs TYPE[:STATUS] PATH TEXT", false;
    Refusals& r = TheRefusals();
    std::lock_guard<std::mutex> guard(r.lock);
    r.refusals[{type, DevRepository::Fold(DevUnescape(path))}] = {static_cast<uint8_t>(status), DevUnescape(text)};
    return true;
}

const bool gRefuseDirective = DevRepository::AddDirective("refuse", ApplyRefuse);

}  // namespace

bool DevSeededRefusal(int type, const std::string& path, uint8_t& status, std::string& text) {
    Refusals& r = TheRefusals();
    std::lock_guard<std::mutex> guard(r.lock);
    if (r.refusals.empty()) return false;
    const auto found = r.refusals.find({type, DevRepository::Fold(path)});
    if (found == r.refusals.end()) return false;
    status = found->second.status;
    text = found->second.text;
    return true;
}
