// The argument domain of the user defaults: "-key value" pairs of the command
// line, the way the installer passes settings to its helper programs.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace tmoxinstaller {

class ArgumentDefaults {
public:
    // argv[0] is the program; every later argument that is a dash directly
    // followed by a key name takes the next argument as its value. A key
    // given twice keeps its last value; a key with nothing after it is not set.
    ArgumentDefaults(int argc, const char* const* argv);

    // The value of key, when the command line set it.
    std::optional<std::string> StringForKey(const std::string& key) const;

private:
    std::map<std::string, std::string> m_values;
};

}  // namespace tmoxinstaller
