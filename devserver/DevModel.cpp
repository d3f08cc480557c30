/*
 * Holds users and sessions in two maps, with one mutex that each method touching them takes for
 * itself. The mutex is not recursive, so a method holding it must not call another that locks.
 * User names are folded to lower case for the key, while the entry keeps the spelling last given.
 */
#include "devserver/DevModel.h"

#include <algorithm>
#include <cctype>

std::string DevModel::Fold(const std::string& name) {
    std::string folded(name);
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

void DevModel::AddUser(const std::string& name, const std::string& password) {
    std::lock_guard<std::mutex> guard(m_lock);
    // emplace leaves an existing entry alone, so its order survives and the counter advances only
    // for new users. Adding Ann, Bob, then ANN lists ANN, Bob.
    auto added = m_users.emplace(Fold(name), User{name, password, m_nextOrder});
    if (added.second) {
        ++m_nextOrder;
        return;
    }
    added.first->second.name = name;
    added.first->second.password = password;
}

bool DevModel::FindUser(const std::string& name, std::string* storedName, std::string* password) const {
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_users.find(Fold(name));
    if (it == m_users.end()) return false;
    if (storedName) *storedName = it->second.name;
    if (password) *password = it->second.password;
    return true;
}

uint32_t DevModel::CreateSession(const std::string& user) {
    std::lock_guard<std::mutex> guard(m_lock);
    uint32_t id = m_nextSession++;
    // After 0xFFFFFFFE the counter returns to 1, so neither 0 nor 0xFFFFFFFF is given out.
    if (m_nextSession == 0xFFFFFFFFu) m_nextSession = 1;
    m_sessions[id] = user;
    return id;
}

bool DevModel::IsSession(uint32_t id) const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_sessions.count(id) != 0;
}

std::string DevModel::SessionUser(uint32_t id) const {
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_sessions.find(id);
    return it == m_sessions.end() ? std::string() : it->second;
}

void DevModel::EndSession(uint32_t id) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_sessions.erase(id);
}

size_t DevModel::SessionCount() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_sessions.size();
}

// ---- user administration ----

std::vector<std::string> DevModel::UserNames() const {
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<const User*> users;
    for (const auto& entry : m_users) users.push_back(&entry.second);
    // The map runs by folded name, so the order of adding has to be restored here. The pointers
    // stay valid because the lock is held throughout.
    std::sort(users.begin(), users.end(), [](const User* a, const User* b) { return a->order < b->order; });
    std::vector<std::string> names;
    for (const User* user : users) names.push_back(user->name);
    return names;
}

bool DevModel::RemoveUser(const std::string& name) {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_users.erase(Fold(name)) != 0;
}
