// Seed directive: refuse TYPE PATH TEXT: requests of the type (alone or in
// a bundle) on the file PATH are answered with status 16 and TEXT (the text
// escapes apply). The handlers that honour it ask DevSeededRefusal.
#include "devserver/DevRefusals.h"

#include <map>
#include <mutex>
#include <sstream>
#include <utility>

#include "devserver/DevRepository.h"
#include "devserver/DevText.h"

namespace {

struct Refusals {
    std::mutex lock;
    std::map<std::pair<int, std::string>, std::string> texts;  // (type, folded path) -> text
};

Refusals& TheRefusals() {
    static Refusals* refusals = new Refusals();
    return *refusals;
}

bool ApplyRefuse(const std::string& rest, std::string& error) {
    std::istringstream in(rest);
    int type = 0;
    std::string path;
    if (!(in >> type >> path) || type <= 0) return error = "refuse needs TYPE PATH TEXT", false;
    std::string text;
    std::getline(in >> std::ws, text);
    if (text.empty()) return error = "refuse needs TYPE PATH TEXT", false;
    Refusals& r = TheRefusals();
    std::lock_guard<std::mutex> guard(r.lock);
    r.texts[{type, DevRepository::Fold(DevUnescape(path))}] = DevUnescape(text);
    return true;
}

const bool gRefuseDirective = DevRepository::AddDirective("refuse", ApplyRefuse);

}  // namespace

bool DevSeededRefusal(int type, const std::string& path, std::string& text) {
    Refusals& r = TheRefusals();
    std::lock_guard<std::mutex> guard(r.lock);
    if (r.texts.empty()) return false;
    const auto found = r.texts.find({type, DevRepository::Fold(path)});
    if (found == r.texts.end()) return false;
    text = found->second;
    return true;
}
