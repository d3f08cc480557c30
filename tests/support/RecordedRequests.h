// Reading the development server's record of requests (its fault switch
// "record=FILE": one "TYPE HEX" line per request read): the details of a
// request as that record writes them, the last recorded one of a type, and
// a table of operations checked against the record.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQRequest.h"
#include "support/DevServer.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace tmoxtest {

// Bytes in lower-case hex, as the record holds them.
inline std::string BytesHex(const unsigned char* bytes, size_t count) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 15];
    }
    return out;
}
inline std::string BytesHex(const std::string& bytes) {
    return BytesHex(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// Recorded hex with each scrambled password (a length, then eight letters
// per four bytes and one salt letter, different at each scrambling) shown
// as "<scrambled>", so that requests carrying one compare byte for byte
// elsewhere.
inline std::string MaskScrambled(const std::string& hex) {
    const auto byteAt = [&](size_t at) { return std::stoi(hex.substr(at, 2), nullptr, 16); };
    const auto letter = [](int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    std::string out;
    size_t i = 0;
    while (i + 8 <= hex.size()) {
        const size_t length = static_cast<size_t>(byteAt(i)) | static_cast<size_t>(byteAt(i + 2)) << 8 |
                              static_cast<size_t>(byteAt(i + 4)) << 16 |
                              static_cast<size_t>(byteAt(i + 6)) << 24;
        bool scrambled = length >= 9 && length % 8 == 1 && i + 8 + 2 * length <= hex.size();
        for (size_t k = 0; scrambled && k < length; ++k) scrambled = letter(byteAt(i + 8 + 2 * k));
        if (scrambled) {
            out += hex.substr(i, 8) + "<scrambled>";
            i += 8 + 2 * length;
        } else {
            out += hex.substr(i, 2);
            i += 2;
        }
    }
    return out + hex.substr(i);
}
inline std::vector<std::string> MaskScrambled(std::vector<std::string> all) {
    for (std::string& hex : all) hex = MaskScrambled(hex);
    return all;
}

// The request's details in lower-case hex, as the record holds them.
inline std::string RequestHex(const CZQRequest& request) {
    CZQReqBuffer details;
    request.GetRequestDetailsIntoBuffer(details);
    return BytesHex(details.GetData() + CZQReqBuffer::kHeaderSize, details.GetDetailLength());
}

// The details of the last request of that type in the record file; empty
// when there is none.
inline std::string LastRecordedOfType(const std::string& logPath, uint16_t type) {
    std::string last;
    const std::string all = TempDir::read(logPath);
    const std::string prefix = std::to_string(type) + " ";
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        const std::string line = all.substr(start, end - start);
        if (line.compare(0, prefix.size(), prefix) == 0) last = line.substr(prefix.size());
        start = end + 1;
    }
    return last;
}

// A text as requests carry it: its length, then its bytes.
inline std::string TextHex(const std::string& text) {
    const uint32_t length = static_cast<uint32_t>(text.size());
    const unsigned char prefix[4] = {
        static_cast<unsigned char>(length), static_cast<unsigned char>(length >> 8),
        static_cast<unsigned char>(length >> 16), static_cast<unsigned char>(length >> 24)};
    return BytesHex(prefix, 4) + BytesHex(text);
}

// This computer's name as requests carry it.
inline std::string MachineHex() {
    char name[256] = {0};
    if (::gethostname(name, sizeof name - 1) != 0) return std::string();
    return TextHex(name);
}

// A record file of its own for the devserver's "record=FILE" switch.
class RequestRecord {
public:
    // The devserver arguments that turn the record on.
    std::vector<std::string> ServerArgs() const { return {"--fault", "record=" + m_path}; }
    const std::string& Path() const { return m_path; }
    // The details of the last recorded request of that type, in hex.
    std::string Last(uint16_t type) const { return LastRecordedOfType(m_path, type); }
    // Reads the last recorded request of that type into request; false when
    // there is none or it does not read whole.
    bool ReadLast(uint16_t type, CZQRequest& request) const { return ReadHex(Last(type), request); }
    // The details of every recorded request of that type, in order, in hex.
    std::vector<std::string> All(uint16_t type) const {
        std::vector<std::string> found;
        const std::string all = TempDir::read(m_path);
        const std::string prefix = std::to_string(type) + " ";
        size_t start = 0;
        while (start < all.size()) {
            size_t end = all.find('\n', start);
            if (end == std::string::npos) end = all.size();
            if (all.compare(start, prefix.size(), prefix) == 0)
                found.push_back(all.substr(start + prefix.size(), end - start - prefix.size()));
            start = end + 1;
        }
        return found;
    }
    // Reads recorded details (hex) into request; false when they do not
    // read whole.
    static bool ReadHex(const std::string& hex, CZQRequest& request) {
        if (hex.empty() || hex.size() % 2 != 0) return false;
        std::string bytes;
        for (size_t i = 0; i < hex.size(); i += 2)
            bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
        CZQReqBuffer buffer;
        buffer.AddDetail(bytes.data(), static_cast<unsigned>(bytes.size()));
        buffer.ResetCursor();
        request.GetRequestDetailsFromBuffer(buffer);
        return buffer.GetRemaining() == 0;
    }
    // The types of the recorded requests among those named, in the order
    // they came (bundle members included): the order of an operation's steps.
    std::vector<uint16_t> Sequence(const std::vector<uint16_t>& among) const {
        std::vector<uint16_t> found;
        const std::string all = TempDir::read(m_path);
        for (size_t start = 0; start < all.size();) {
            size_t end = all.find('\n', start);
            if (end == std::string::npos) end = all.size();
            const uint16_t type = static_cast<uint16_t>(std::atoi(all.c_str() + start));
            for (uint16_t wanted : among)
                if (type == wanted) found.push_back(type);
            start = end + 1;
        }
        return found;
    }
    // How many requests of that type were recorded (bundle members included).
    size_t Count(uint16_t type) const {
        const std::string all = "\n" + TempDir::read(m_path);
        const std::string prefix = "\n" + std::to_string(type) + " ";
        size_t count = 0;
        for (size_t at = all.find(prefix); at != std::string::npos; at = all.find(prefix, at + 1)) ++count;
        return count;
    }

    // The member counts of the recorded bundles (type 1601) whose members
    // are of that type, in order: the record lists a bundle's members right
    // after it.
    std::vector<uint32_t> BundleSizes(uint16_t memberType) const {
        std::vector<uint32_t> sizes;
        const std::string all = TempDir::read(m_path);
        const std::string member = std::to_string(memberType);
        bool inBundle = false, counted = false;
        for (size_t start = 0; start < all.size();) {
            size_t end = all.find('\n', start);
            if (end == std::string::npos) end = all.size();
            const std::string type = all.substr(start, all.find(' ', start) - start);
            if (type == "1601") {
                inBundle = true;
                counted = false;
            } else if (inBundle && type == member) {
                if (!counted) sizes.push_back(0);
                counted = true;
                ++sizes.back();
            } else {
                inBundle = false;
            }
            start = end + 1;
        }
        return sizes;
    }

private:
    TempDir m_dir;
    std::string m_path = m_dir.file("requests.log");
};

// A devserver keeping its record, started with args, and tmox run against
// it as ann: the set-up of a test of what a command sends.
class RecordedServer {
public:
    explicit RecordedServer(std::vector<std::string> args) {
        args.insert(args.begin(), {"--user", "ann:pw"});
        for (const std::string& a : m_record.ServerArgs()) args.push_back(a);
        m_started = m_server.Start(args);
    }
    bool Started() const { return m_started; }
    const std::string& Error() const { return m_server.error(); }
    const RequestRecord& Record() const { return m_record; }
    // The -z option naming the server.
    std::string Address() const { return "-z127.0.0.1:" + std::to_string(m_server.port()); }
    // A tmox command line with the server's address and ann's login added.
    std::vector<std::string> Args(std::vector<std::string> run) const {
        run.insert(run.end(), {Address(), "-yann:pw"});
        return run;
    }
    // One tmox run of that command line, in the C locale and universal time.
    ProgramResult Tmox(std::vector<std::string> run, const std::string& input = std::string()) const {
        return RunProgram(TmoxProgramPath(), Args(std::move(run)), input, {"LC_ALL=C", "LANG=C", "TZ=UTC"});
    }

private:
    RequestRecord m_record;
    DevServer m_server;
    bool m_started = false;
};

// An operation and what it must send: the type and details of its request.
struct RecordedRow {
    const char* what;
    std::function<void()> run;
    uint16_t type;
    std::string bytes;
};

// Runs each row's operation (then after, when given) and compares the last
// recorded request of the row's type with the row's bytes.
template <size_t N>
void ExpectRecorded(const RequestRecord& record, const RecordedRow (&rows)[N],
                    const std::function<void()>& after = {}) {
    for (const RecordedRow& row : rows) {
        row.run();
        if (after) after();
        EXPECT_EQ(BytesHex(row.bytes), record.Last(row.type)) << row.what;
    }
}

}  // namespace tmoxtest
