/*
 * Packs call arguments into an ordered list of typed entries and reads them back by position.
 * Texts, lists and byte blocks are copied into the entries, so they don't depend on the caller's
 * objects, while a holder travels as a bare pointer. Each reader succeeds only for the exact kind
 * that was added, so both sides must agree on order and kinds.
 */
#include "integration/jni/CMOXBridgeCarrier.h"

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"

namespace tmoxjni {

namespace {

// Copies by length, so a zero byte inside the text does not cut it short.
std::string Whole(const CZQString& text) { return std::string(text.GetSafeStringPtr(), text.GetLength()); }

void Assign(CZQString& out, const std::string& utf8) {
    out.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(utf8.data()),
                              static_cast<unsigned int>(utf8.size()));
}

}  // namespace

void CMOXBridgeCarrier::AddText(const CZQString* text) { m_entries.emplace_back(text ? Whole(*text) : std::string()); }

// The explicit std::string matters: under older variant rules a bare char pointer would be stored
// as a bool.
void CMOXBridgeCarrier::AddText(const char* utf8) { m_entries.emplace_back(std::string(utf8 ? utf8 : "")); }

void CMOXBridgeCarrier::AddTextList(const CZQStringList& list) {
    TextList texts;
    for (std::uint32_t i = 1; i <= list.GetCount(); ++i) {
        // A skipped element moves later ones up: three elements with the second missing travel as
        // two texts.
        if (const CZQString* s = list.GetStringAt(i)) texts.push_back(Whole(*s));
    }
    m_entries.emplace_back(std::move(texts));
}

void CMOXBridgeCarrier::AddBytes(const void* data, std::size_t length) {
    Bytes block;
    // Null or empty data still adds an entry, which keeps the positions after it unchanged.
    if (data && length > 0) block.data.assign(static_cast<const char*>(data), length);
    m_entries.emplace_back(std::move(block));
}

bool CMOXBridgeCarrier::TextAt(std::size_t position, CZQString& out) const {
    const std::string* text = At<std::string>(position);
    if (!text) return false;
    Assign(out, *text);
    return true;
}

bool CMOXBridgeCarrier::BoolAt(std::size_t position, bool& out) const {
    const bool* value = At<bool>(position);
    if (!value) return false;
    out = *value;
    return true;
}

bool CMOXBridgeCarrier::Int32At(std::size_t position, std::int32_t& out) const {
    const std::int32_t* value = At<std::int32_t>(position);
    if (!value) return false;
    out = *value;
    return true;
}

bool CMOXBridgeCarrier::Int64At(std::size_t position, std::int64_t& out) const {
    const std::int64_t* value = At<std::int64_t>(position);
    // Widths are not converted: an entry added with AddInt32 is not found here.
    if (!value) return false;
    out = *value;
    return true;
}

bool CMOXBridgeCarrier::TextListAt(std::size_t position, CZQStringList& out) const {
    const TextList* texts = At<TextList>(position);
    if (!texts) return false;
    for (const std::string& t : *texts) {
        auto* s = new CZQString;
        Assign(*s, t);
        out.AddStringToList(s);
    }
    return true;
}

bool CMOXBridgeCarrier::BytesAt(std::size_t position, std::string& out) const {
    const Bytes* block = At<Bytes>(position);
    if (!block) return false;
    out = block->data;
    return true;
}

JNIEnvWrapper* CMOXBridgeCarrier::HolderAt(std::size_t position) const {
    JNIEnvWrapper* const* holder = At<JNIEnvWrapper*>(position);
    // Null means no such entry or a stored null pointer.
    return holder ? *holder : nullptr;
}

}  // namespace tmoxjni
