// The code reviews the development server keeps (per mainline, in memory):
// what the check-in and add handlers need of them.
#pragma once

#include <cstdint>
#include <string>

// Whether the mainline holds the review.
bool DevCodeReviewExists(const std::string& mainline, uint32_t reviewID);
// Adds a file version to a review (the file when it is new); false without
// such a review.
bool DevCodeReviewAddVersion(const std::string& mainline, uint32_t reviewID, const std::string& repository,
                             const std::string& name, uint32_t fileID, const std::string& version,
                             const std::string& user);
