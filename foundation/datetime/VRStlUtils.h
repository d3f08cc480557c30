// Owning wrappers around the standard containers: a pointer whose hand-over
// clears the source, and a vector, set and map of pointers that delete their
// elements on destruction when they own them.
#pragma once

#include <map>
#include <set>
#include <utility>
#include <vector>

class CZQString;

namespace VRStlUtils {
// Orders string pointers by the contents of the strings (case-sensitive).
struct CompareByPtrContents {
    bool operator()(const CZQString* a, const CZQString* b) const;
};
}  // namespace VRStlUtils

// Owning pointer; copying or assigning hands the object over and clears the source.
template <class T>
class CVRAutoPtr {
public:
    explicit CVRAutoPtr(T* p = nullptr) : m_ptr(p), m_owns(p != nullptr) {}
    CVRAutoPtr(CVRAutoPtr& other) : m_ptr(other.m_ptr), m_owns(other.m_owns) { other.Clear(); }
    CVRAutoPtr(CVRAutoPtr&& other) noexcept : m_ptr(other.m_ptr), m_owns(other.m_owns) { other.Clear(); }
    ~CVRAutoPtr() { Reset(); }

    CVRAutoPtr& operator=(CVRAutoPtr& other) { return Take(other); }
    CVRAutoPtr& operator=(CVRAutoPtr&& other) noexcept { return Take(other); }

    T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }
    bool IsOwner() const { return m_owns; }

    // Gives up the object without deleting it.
    T* release() {
        T* p = m_ptr;
        Clear();
        return p;
    }
    void Reset(T* p = nullptr) {
        if (m_owns && m_ptr != p) delete m_ptr;
        m_ptr = p;
        m_owns = p != nullptr;
    }

private:
    CVRAutoPtr& Take(CVRAutoPtr& other) {
        if (this != &other) {
            bool owns = other.m_owns;
            T* p = other.release();
            Reset(p);
            m_owns = owns && p != nullptr;
        }
        return *this;
    }
    void Clear() {
        m_ptr = nullptr;
        m_owns = false;
    }
    T* m_ptr;
    bool m_owns;
};

// Vector of pointers; with ownership, destruction deletes the elements.
template <class T>
class CVRVector : public std::vector<T*> {
public:
    explicit CVRVector(bool owns = false) : m_owns(owns) {}
    CVRVector(const CVRVector&) = delete;
    CVRVector& operator=(const CVRVector&) = delete;
    ~CVRVector() {
        if (m_owns) DeleteItems();
    }
    // Deletes the pointed-to elements; the vector keeps its (now dangling) size
    // only until the caller clears it, so clear right after.
    void DeleteItems() {
        for (T* p : *this) delete p;
        for (auto& p : *this) p = nullptr;
    }
    bool OwnsItems() const { return m_owns; }
    void SetOwnsItems(bool owns) { m_owns = owns; }

private:
    bool m_owns;
};

// Ordered set of pointers; with ownership, destruction deletes the keys.
template <class T, class Compare = std::less<T*>>
class CVRSet : public std::set<T*, Compare> {
public:
    explicit CVRSet(bool owns = false) : m_owns(owns) {}
    CVRSet(const CVRSet&) = delete;
    CVRSet& operator=(const CVRSet&) = delete;
    ~CVRSet() {
        if (m_owns)
            for (T* p : *this) delete p;
    }
    bool OwnsItems() const { return m_owns; }

private:
    bool m_owns;
};

// Ordered map to pointers; with ownership, destruction deletes the values.
template <class K, class V, class Compare = std::less<K>>
class CVRMap : public std::map<K, V*, Compare> {
public:
    explicit CVRMap(bool owns = false) : m_owns(owns) {}
    CVRMap(const CVRMap&) = delete;
    CVRMap& operator=(const CVRMap&) = delete;
    ~CVRMap() {
        if (m_owns)
            for (auto& kv : *this) delete kv.second;
    }
    bool OwnsItems() const { return m_owns; }

private:
    bool m_owns;
};
