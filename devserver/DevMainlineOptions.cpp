#include "devserver/DevMainlineOptions.h"

#include <map>
#include <mutex>

#include "records/CMOXMainlineOptions.h"
#include "devserver/DevAdminHandlers.h"
#include "devserver/DevRepository.h"
#include "devserver/DevText.h"

namespace {

struct Store {
    std::mutex lock;
    std::map<std::string, std::unique_ptr<CMOXMainlineOptions>> records;  // by folded mainline
};

Store& TheStore() {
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
    record->SetMainlineName(DevStr(mainline));
    record->SetGlobalServerOptions(DevServerOptions().release(), true);
    return record;
}

void DevStoreMainlineOptions(const std::string& mainline, const CMOXMainlineOptions& options) {
    std::unique_ptr<CMOXMainlineOptions> copy(new CMOXMainlineOptions());
    options.CloneNoServerOptions(*copy);
    Store& s = TheStore();
    std::lock_guard<std::mutex> guard(s.lock);
    s.records[DevRepository::Fold(mainline)] = std::move(copy);
}
