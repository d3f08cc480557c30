// The tracker's item view as the devserver hands it out: the tracker's form
// package (Designer forms of the item window: the main fields, then tabs for
// the overview, details with a page per reported-by record, workflow,
// custom fields, source control and history) and the item data that fills
// it, made from the item's model. A "trackerview" seed line replaces either
// document of one item by a file's bytes:
//   trackerview RECORDID PACKAGEFILE|- DATAFILE|-
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct DevItemViewModel {
    uint32_t recordID = 0;
    int32_t number = 0;
    std::string summary;
    std::string description;
    std::string assignee;
    std::vector<std::string> fields;  // priority, status, ... as the browser lists them
    std::vector<std::pair<std::string, int32_t>> linkedFiles;  // "branch::repository/name", version
};

// The form package of every item.
std::string DevItemViewFormPackage();
// The item data of one item.
std::string DevItemViewData(const DevItemViewModel& item);
// The seeded documents of the item, each left alone when not seeded.
void DevItemViewSeeded(uint32_t recordID, std::string& package, std::string& data);
