// Client links as they arrive from the desktop, the command line, the
// address field and bookmarks. A parse never crashes; a parsed link builds
// again, and a location link built from parsed fields parses back to the
// same fields, within the limits of the form: no "/" in the branch, no "//"
// in the path, and a host in brackets (one with a ":") that looks like an
// address (letters, digits, ".", ":" and a "%" zone).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/text/CZQString.h"
#include "records/CMOXHyperlink.h"

static bool AddressLike(const CZQString& host) {
    const std::string text(host.GetSafeStringPtr(), host.GetLength());
    if (text.find(':') == std::string::npos) return true;
    for (char c : text) {
        const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
                        c == ':' || c == '%';
        if (!ok) return false;
    }
    return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const CZQString text(CZQString::ctUTF8OrDetect, reinterpret_cast<const char*>(data), static_cast<unsigned>(size));
    CMOXHyperlinkData_Base* raw = nullptr;
    if (!CMOXHyperlink::Parse(text, raw)) return 0;
    std::unique_ptr<CMOXHyperlinkData_Base> record(raw);
    CZQString built;
    CMOXHyperlink::Build(built, *record);
    CZQString mainline, query, host, port, branch, path, user;
    CMOXHyperlink::ParseCodeReviewInfo(text, mainline, query);
    CMOXHyperlink::ParseShelfInfo(text, mainline, query);
    CMOXHyperlink::ParseConnectionInfo(text, host, port);
    CMOXHyperlink::ParseFileInfo(text, branch, path);
    CMOXHyperlink::ParseUsernameInfo(text, user);

    auto* location = dynamic_cast<CMOXHyperlinkData_SourceView*>(record.get());
    if (!location || location->m_branch.IsEmpty() || location->m_path.IsEmpty() || location->m_host.IsEmpty() ||
        location->m_port.IsEmpty())
        return 0;
    if (location->m_branch.Find(CZQString("/")) >= 0 || location->m_path.Find(CZQString("//")) >= 0 ||
        !AddressLike(location->m_host))
        return 0;
    CMOXHyperlinkData_Base* again = nullptr;
    if (!CMOXHyperlink::Parse(built, again)) __builtin_trap();
    std::unique_ptr<CMOXHyperlinkData_Base> back(again);
    auto* same = dynamic_cast<CMOXHyperlinkData_SourceView*>(back.get());
    if (!same || !(same->m_branch == location->m_branch) || !(same->m_path == location->m_path) ||
        !(same->m_version == location->m_version) || !(same->m_userName == location->m_userName))
        __builtin_trap();
    return 0;
}
