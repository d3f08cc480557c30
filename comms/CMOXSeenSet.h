// CMOXSeenSet: whether a key was seen before, for a walk that only needs to
// know it and may take a key never seen for one seen (a folder wrongly taken
// for one seen again is looked at once more, never skipped). Keys are kept as
// 64-bit hashes in one open table: 16 to 32 bytes a key, in one block.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CMOXSeenSet {
public:
    // True when key is new (as far as its hash tells).
    bool Insert(uint64_t key) {
        key = Mix(key);
        if (key == 0) key = 1;  // 0 marks an empty slot
        if ((m_count + 1) * 2 > m_slots.size()) Grow();
        const size_t mask = m_slots.size() - 1;
        for (size_t at = key & mask;; at = (at + 1) & mask) {
            if (m_slots[at] == key) return false;
            if (m_slots[at] == 0) {
                m_slots[at] = key;
                ++m_count;
                return true;
            }
        }
    }
    bool Insert(const std::string& key) { return Insert(static_cast<uint64_t>(std::hash<std::string>()(key))); }
    bool Insert(uint64_t a, uint64_t b) { return Insert(Mix(a) ^ (b + 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2))); }
    size_t Size() const { return m_count; }

private:
    // splitmix64's finaliser: neighbouring keys land far apart.
    static uint64_t Mix(uint64_t x) {
        x ^= x >> 30;
        x *= 0xbf58476d1ce4e5b9ull;
        x ^= x >> 27;
        x *= 0x94d049bb133111ebull;
        return x ^ (x >> 31);
    }
    void Grow() {
        std::vector<uint64_t> old(m_slots.empty() ? 32 : m_slots.size() * 2, 0);
        old.swap(m_slots);
        const size_t mask = m_slots.size() - 1;
        for (uint64_t key : old) {
            if (key == 0) continue;
            size_t at = key & mask;
            while (m_slots[at] != 0) at = (at + 1) & mask;
            m_slots[at] = key;
        }
    }

    std::vector<uint64_t> m_slots;  // a power of two, at most half full
    size_t m_count = 0;
};
