/*
 * Keeps one options record per mainline in a process-wide map behind a mutex. Records go in
 * without their server options and come out as new copies with the current server options
 * attached, so no caller holds a pointer into the map. The start-up directive and the store
 * function both fill the map through the same path, and the list function builds each of its
 * records through the single-record lookup.
 */
#include "devserver/DevMainlineOptions.h"

#include <map>
#include <mutex>
#include <vector>

#include "records/CMOXMainlineOptions.h"
#include "devserver/DevAdminHandlers.h"
#include "devserver/DevRepository.h"
#include "devserver/DevText.h"

namespace {

// "mainlineoptions MAINLINE": the mainline gets a record of its own (the
// defaults), so the server's options list names it.
bool ApplyMainlineOptions(const std::string& rest, std::string& error) {
    std::string name = rest;
    while (!name.empty() && (name.back() == ' ' || name.back() == '\r')) name.pop_back();
    if (name.empty()) {
        error = "mainlineoptions needs a mainline";
        return false;
    }
    CMOXMainlineOptions options;
    options.SetMainlineName(DevStr(name));
    DevStoreMainlineOptions(name, options);
    return true;
}

const bool gMainlineOptionsDirective = DevRepository::AddDirective("mainlineoptions", ApplyMainlineOptions);

struct Store {
    std::mutex lock;
    std::map<std::string, std::unique_ptr<CMOXMainlineOptions>> records;  // by folded mainline
};

Store& TheStore() {
    // Built on first use, because directives register during static initialisation, and never
    // deleted, so code running at exit can still use it.
    static Store* store = new Store();
    return *store;
}

}  // namespace

std::unique_ptr<CMOXMainlineOptions> DevMainlineOptionsFor(const std::string& mainline) {
    std::unique_ptr<CMOXMainlineOptions> record(new CMOXMainlineOptions());
    {
        Store& s = TheStore();
        std::lock_guard<std::mutex> guard(s.lock);
        auto it = s.records.find(DevRepository::Fold(mainline));
        if (it != s.records.end()) it->second->CloneNoServerOptions(*record);
    }
    // Set after the clone, so the caller's spelling replaces the stored one.
    record->SetMainlineName(DevStr(mainline));
    record->SetGlobalServerOptions(DevServerOptions().release(), true);
    return record;
}

CMOXMainlineOptionsList* DevStoredMainlineOptions() {
    // Names are collected first because DevMainlineOptionsFor takes the same lock; calling it
    // inside the locked loop would deadlock.
    std::vector<std::string> names;
    {
        Store& s = TheStore();
        std::lock_guard<std::mutex> guard(s.lock);
        for (const auto& entry : s.records) names.push_back(DevText(entry.second->GetMainlineName()));
    }
    auto* list = new CMOXMainlineOptionsList();
    for (const std::string& name : names) list->AddOptionsToList(DevMainlineOptionsFor(name).release());
    return list;
}

void DevStoreMainlineOptions(const std::string& mainline, const CMOXMainlineOptions& options) {
    std::unique_ptr<CMOXMainlineOptions> copy(new CMOXMainlineOptions());
    options.CloneNoServerOptions(*copy);
    Store& s = TheStore();
    std::lock_guard<std::mutex> guard(s.lock);
    s.records[DevRepository::Fold(mainline)] = std::move(copy);
}
