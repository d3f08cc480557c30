// CMOXSeenSet: whether a key was seen before, for a walk that only needs to
// know it and may take a key never seen for one seen (a folder wrongly taken
// for one seen again is looked at once more, never skipped). Keys are kept as
// hashes in one open table, in one block: CMOXSeenSet keeps 64-bit ones (16 to
// 32 bytes a key, at most half full); CMOXCompactSeenSet 32-bit ones (under 6
// bytes a key, at most three quarters full), which take about one key in four
// billion a pair for one seen.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

template <typename Slot, unsigned kFullQuarters>
class CMOXSeenSetOf {
public:
    // True when key is new (as far as its hash tells).
    bool Insert(uint64_t key) {
        const Slot slot = SlotOf(key);
        if ((m_count + 1) * 4 > m_slots.size() * kFullQuarters) Grow();
        const size_t mask = m_slots.size() - 1;
        for (size_t at = slot & mask;; at = (at + 1) & mask) {
            if (m_slots[at] == slot) return false;
            if (m_slots[at] == 0) {
                m_slots[at] = slot;
                ++m_count;
                return true;
            }
        }
    }
    bool Insert(const std::string& key) { return Insert(static_cast<uint64_t>(std::hash<std::string>()(key))); }
    bool Insert(uint64_t a, uint64_t b) { return Insert(Mix(a) ^ (b + 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2))); }
    // Whether key was inserted (as far as its hash tells: true too for a
    // key whose hash one inserted shares).
    bool Contains(uint64_t key) const {
        if (m_slots.empty()) return false;
        const Slot slot = SlotOf(key);
        const size_t mask = m_slots.size() - 1;
        for (size_t at = slot & mask;; at = (at + 1) & mask) {
            if (m_slots[at] == slot) return true;
            if (m_slots[at] == 0) return false;
        }
    }
    bool Contains(const std::string& key) const {
        return Contains(static_cast<uint64_t>(std::hash<std::string>()(key)));
    }
    size_t Size() const { return m_count; }
    // Empty again, its storage given back.
    void Clear() {
        std::vector<Slot>().swap(m_slots);
        m_count = 0;
    }

private:
    static Slot SlotOf(uint64_t key) {
        key = Mix(key);
        const Slot slot = static_cast<Slot>(sizeof(Slot) < sizeof(uint64_t) ? key ^ (key >> 32) : key);
        return slot == 0 ? 1 : slot;  // 0 marks an empty slot
    }
    // splitmix64's finaliser: neighbouring keys land far apart.
    static uint64_t Mix(uint64_t x) {
        x ^= x >> 30;
        x *= 0xbf58476d1ce4e5b9ull;
        x ^= x >> 27;
        x *= 0x94d049bb133111ebull;
        return x ^ (x >> 31);
    }
    void Grow() {
        std::vector<Slot> old(m_slots.empty() ? 32 : m_slots.size() * 2, 0);
        old.swap(m_slots);
        const size_t mask = m_slots.size() - 1;
        for (Slot slot : old) {
            if (slot == 0) continue;
            size_t at = slot & mask;
            while (m_slots[at] != 0) at = (at + 1) & mask;
            m_slots[at] = slot;
        }
    }

    std::vector<Slot> m_slots;  // a power of two
    size_t m_count = 0;
};

using CMOXSeenSet = CMOXSeenSetOf<uint64_t, 2>;
using CMOXCompactSeenSet = CMOXSeenSetOf<uint32_t, 3>;
