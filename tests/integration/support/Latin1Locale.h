// The process's character encoding set to Latin-1 for as long as the
// object lives: a locale made with localedef into a folder of its own
// (LOCPATH), the one the host's texts then take. Made() is false where
// localedef cannot make it.
#pragma once

#include <clocale>
#include <cstdlib>
#include <string>

#include "support/TestSupport.h"

namespace zazotest {

class Latin1Locale {
public:
    Latin1Locale() {
        const std::string made = m_dir.path() + "/en_US.ISO-8859-1";
        const std::string make = "localedef -i en_US -f ISO-8859-1 " + made + " >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0) return;
        const char* was = std::setlocale(LC_CTYPE, nullptr);
        m_before = was ? was : "C";
        const char* path = std::getenv("LOCPATH");
        m_hadPath = path != nullptr;
        if (path) m_path = path;
        ::setenv("LOCPATH", m_dir.path().c_str(), 1);
        m_made = std::setlocale(LC_CTYPE, "en_US.ISO-8859-1") != nullptr;
    }
    ~Latin1Locale() {
        if (m_before.empty()) return;
        std::setlocale(LC_CTYPE, m_before.c_str());
        if (m_hadPath) ::setenv("LOCPATH", m_path.c_str(), 1);
        else ::unsetenv("LOCPATH");
    }
    Latin1Locale(const Latin1Locale&) = delete;
    Latin1Locale& operator=(const Latin1Locale&) = delete;

    bool Made() const { return m_made; }

private:
    tmoxtest::TempDir m_dir;
    std::string m_before;
    std::string m_path;
    bool m_hadPath = false;
    bool m_made = false;
};

}  // namespace zazotest
