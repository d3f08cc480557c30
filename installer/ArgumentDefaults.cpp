#include "installer/ArgumentDefaults.h"

namespace tmoxinstaller {

ArgumentDefaults::ArgumentDefaults(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (arg == nullptr || arg[0] != '-' || arg[1] == '\0') continue;
        if (i + 1 >= argc || argv[i + 1] == nullptr) break;
        m_values[arg + 1] = argv[i + 1];
        ++i;
    }
}

std::optional<std::string> ArgumentDefaults::StringForKey(const std::string& key) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return std::nullopt;
    return it->second;
}

}  // namespace tmoxinstaller
