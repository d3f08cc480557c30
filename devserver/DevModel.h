// The development server's state: users and sessions, kept in memory and
// shared by all connection threads behind one lock. Later handlers add what
// they need here.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class DevModel {
public:
    // Adds or replaces a user; names compare ignoring ASCII case. A user
    // replaced keeps its place among the others.
    void AddUser(const std::string& name, const std::string& password);
    // The stored name (its own case) and password of a user.
    bool FindUser(const std::string& name, std::string* storedName, std::string* password) const;

    // A new session for a user; ids start at 1 and never repeat.
    uint32_t CreateSession(const std::string& user);
    bool IsSession(uint32_t id) const;
    std::string SessionUser(uint32_t id) const;
    void EndSession(uint32_t id);
    size_t SessionCount() const;

    static std::string Fold(const std::string& name);

    // ---- user administration ----
    // The stored names of every user, in the order they were first added
    // (the first is the administrator).
    std::vector<std::string> UserNames() const;
    // False when there is no such user.
    bool RemoveUser(const std::string& name);

private:
    mutable std::mutex m_lock;
    struct User {
        std::string name, password;
        uint64_t order = 0;  // when it was first added
    };
    std::map<std::string, User> m_users;  // folded name -> user
    uint64_t m_nextOrder = 0;
    std::map<uint32_t, std::string> m_sessions;
    uint32_t m_nextSession = 1;
};
