// Wire pieces shared by the issue-tracker messages. The tracker login: user
// name and password, the password scrambled on the wire and never shown.
// Optional payloads: a presence marker (a byte or a 16-bit word, 1 or 0)
// and, when present, the object's own form; a reader creates and owns the
// object only when the marker is not 0 and the object reads whole, so an
// object cut short is not kept.
#pragma once

#include <memory>

#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"
#include "protocol/CZQRequestGen.h"
#include "records/MOXWireLists.h"

struct CMOXTrackerLogin {
    CZQString m_user;
    CZQString m_password;
    void Clear() {
        m_user.Empty(0);
        m_password.Empty(0);
    }
    void Write(CZQReqBuffer& buffer) const {
        buffer += m_user;
        EncryptAndAddPasswordStringToRequestBuffer(buffer, m_password);
    }
    void Read(CZQReqBuffer& buffer) {
        buffer.GetDetail(m_user);
        GetAndDecryptPasswordStringFromRequestBuffer(buffer, m_password);
    }
};

namespace ZQOptionalPayload {

enum class Marker { kByte, kWord };

inline void WriteMarker(bool present, Marker marker, CZQReqBuffer& buffer) {
    if (marker == Marker::kWord)
        buffer += static_cast<short>(present ? 1 : 0);
    else
        buffer += static_cast<unsigned char>(present ? 1 : 0);
}

// False when the marker itself is cut short.
inline bool ReadMarker(Marker marker, CZQReqBuffer& buffer, bool& present) {
    if (marker == Marker::kWord) {
        short word = 0;
        if (!buffer.GetDetail(&word)) return false;
        present = word != 0;
        return true;
    }
    unsigned char byte = 0;
    if (!buffer.GetDetail(&byte)) return false;
    present = byte != 0;
    return true;
}

// Form names the object's wire form: Form::Write(object, buffer) and
// Form::Read(object, buffer) -> bool.
template <class Form, class T>
void Put(const T* object, Marker marker, CZQReqBuffer& buffer) {
    WriteMarker(object != nullptr, marker, buffer);
    if (object) Form::Write(*object, buffer);
}

// The holder is emptied first. False when the marker or the object is cut
// short.
template <class Form, class T>
bool Get(CZQOptionalRecord<T>& holder, Marker marker, CZQReqBuffer& buffer) {
    holder.Reset();
    bool present = false;
    if (!ReadMarker(marker, buffer, present)) return false;
    if (!present) return true;
    auto object = std::make_unique<T>();
    if (!Form::Read(*object, buffer)) return false;
    holder.Adopt(object.release());
    return true;
}

// WriteToReqBuffer and ReadFromReqBuffer.
struct ListForm {
    template <class T>
    static void Write(const T& o, CZQReqBuffer& b) { o.WriteToReqBuffer(b); }
    template <class T>
    static bool Read(T& o, CZQReqBuffer& b) { return o.ReadFromReqBuffer(b); }
};
// WriteMembersToReqBuffer and ReadMembersFromReqBuffer.
struct MembersForm {
    template <class T>
    static void Write(const T& o, CZQReqBuffer& b) { o.WriteMembersToReqBuffer(b); }
    template <class T>
    static bool Read(T& o, CZQReqBuffer& b) { return o.ReadMembersFromReqBuffer(b); }
};
// A string list, read whole or not at all.
struct StringListForm {
    static void Write(const CZQStringList& o, CZQReqBuffer& b) { o.WriteToReqBuffer(b); }
    static bool Read(CZQStringList& o, CZQReqBuffer& b) { return MOXWire::ReadStringListWhole(b, o); }
};

}  // namespace ZQOptionalPayload
