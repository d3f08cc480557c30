// The argument carrier of a call moved to the main thread: an ordered list
// of entries (texts as whole UTF-8, booleans, 32- and 64-bit integers, lists
// of texts, byte blocks, holders of pointer arguments). The caller adds the
// arguments in order, the main-thread step reads them by position (from 1)
// and appends its outputs after them, and the caller copies the outputs
// back only when the step succeeded and the carrier has the size expected.
#pragma once

#include <jni.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

class CZQString;
class CZQStringList;
class CRepositoryFile;
class CZazoCheckinOptions;
class CAdvDynamicArray;
class CMOXEventList;

namespace tmoxjni {

// The holder of the pointer arguments of a moved call; it owns none of them.
struct JNIEnvWrapper {
    JNIEnv* env = nullptr;            // of the calling thread
    jobject listener = nullptr;       // the caller's progress listener
    CRepositoryFile* repositoryFile = nullptr;
    CZazoCheckinOptions* checkinOptions = nullptr;
    CAdvDynamicArray* addResult = nullptr;
    CAdvDynamicArray* checkinResult = nullptr;
    CMOXEventList* eventList = nullptr;
    std::int64_t* fileStatuses = nullptr;
};

class CMOXBridgeCarrier {
public:
    struct Bytes {
        std::string data;
    };
    using TextList = std::vector<std::string>;
    using Entry = std::variant<std::string, bool, std::int32_t, std::int64_t, TextList, Bytes, JNIEnvWrapper*>;

    // A missing text travels as an empty one.
    void AddText(const CZQString* text);
    void AddText(const CZQString& text) { AddText(&text); }
    void AddText(const char* utf8);
    void AddBool(bool value) { m_entries.emplace_back(value); }
    void AddInt32(std::int32_t value) { m_entries.emplace_back(value); }
    void AddInt64(std::int64_t value) { m_entries.emplace_back(value); }
    // The list's elements 1 to its count in order; missing elements skipped.
    void AddTextList(const CZQStringList& list);
    void AddBytes(const void* data, std::size_t length);
    void AddHolder(JNIEnvWrapper* holder) { m_entries.emplace_back(holder); }

    std::size_t Count() const { return m_entries.size(); }

    // The entry at position (from 1), when it is there and of that kind;
    // otherwise false and out left alone.
    bool TextAt(std::size_t position, CZQString& out) const;
    bool BoolAt(std::size_t position, bool& out) const;
    bool Int32At(std::size_t position, std::int32_t& out) const;
    bool Int64At(std::size_t position, std::int64_t& out) const;
    // Appends the texts to out, in order.
    bool TextListAt(std::size_t position, CZQStringList& out) const;
    bool BytesAt(std::size_t position, std::string& out) const;
    JNIEnvWrapper* HolderAt(std::size_t position) const;

    // Outputs are copied back only after status 0 with exactly the expected entries.
    bool MayCopyBack(std::uint8_t status, std::size_t expected) const {
        return status == 0 && Count() == expected;
    }

private:
    template <typename T>
    const T* At(std::size_t position) const {
        if (position == 0 || position > m_entries.size()) return nullptr;
        return std::get_if<T>(&m_entries[position - 1]);
    }

    std::vector<Entry> m_entries;
};

}  // namespace tmoxjni
