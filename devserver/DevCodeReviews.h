// The code reviews the development server keeps (per mainline, in memory):
// what the check-in and add handlers need of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Whether the mainline holds the review.
bool DevCodeReviewExists(const std::string& mainline, uint32_t reviewID);
// Adds a file version to a review (the file when it is new); false without
// such a review.
bool DevCodeReviewAddVersion(const std::string& mainline, uint32_t reviewID, const std::string& repository,
                             const std::string& name, uint32_t fileID, const std::string& version,
                             const std::string& user);

// A review of one file: the review's name and the versions it holds.
struct DevFileReview {
    std::string name;
    std::vector<uint32_t> versions;
};
// The mainline's reviews that hold the file (repository and name compare
// ignoring case), in the order they were made.
std::vector<DevFileReview> DevCodeReviewsOfFile(const std::string& mainline, const std::string& repository,
                                                const std::string& name);
