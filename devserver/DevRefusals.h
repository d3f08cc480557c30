// Refusals a seed sets up for tests: requests of one type on one file are
// refused with a text of their own, so that a run over several files meets
// refusals that differ from each other.
#pragma once

#include <cstdint>
#include <string>

// True, with the seeded status and text, when the seed refuses requests of
// the type on the file (its repository path and name, compared ignoring
// case).
bool DevSeededRefusal(int type, const std::string& path, uint8_t& status, std::string& text);
