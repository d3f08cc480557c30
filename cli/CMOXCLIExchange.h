// The typed request exchange of the commands: one request out, its reply of
// the class asked for back, or one error value saying why not. The judging
// (type, id, failure flag) is the application object's; the class check and
// the data check are here.
//
//     auto answer = CMOXCLICommand::Exchange<CMOXRequestPropertyResp>(ask);
//     if (!answer.Complete(answer && answer->m_names)) return FailExchange(answer.Error());
//     ... answer->m_names ...
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"
#include "records/MOXCmdStatus.h"

class CZQRequestStatusResponse;

// How an exchange failed.
enum class CMOXCLIExchangeFailure : uint8_t {
    kNone,
    // The request did not go out, or an earlier exchange lost the connection.
    kNotSent,
    // No whole reply came: the connection closed, stayed silent or broke
    // inside the reply.
    kNoReply,
    // The reply answers another request (its type or id differ).
    kNotForRequest,
    // The reply's failure flag is set: the server refused with its status.
    kServerError,
    // The reply is not of the class asked for, or lacks the data asked for.
    kWrongClass,
};

// Whether an exchange shows the server's interim texts on standard error
// (re-authentication calls are answered either way).
enum class CMOXCLIExchangeMode : uint8_t { kShowProgress, kQuiet };

// What an exchange does with the server's interim status messages instead,
// when a command gives its own handler (it answers re-authentication calls
// itself).
using CMOXCLIStatusCallback = void (*)(CZQRequestStatusResponse*);

// The one error value of an exchange. status is never kCmdStatusOK; text is
// the server's text, else the status's default text, and empty only when an
// earlier exchange has already told of the lost connection.
struct CMOXCLIExchangeError {
    CMOXCLIExchangeFailure failure = CMOXCLIExchangeFailure::kNone;
    uint8_t status = kCmdStatusOK;
    CZQString text;
    // The refusing reply of kServerError (some carry counts the caller reads).
    std::unique_ptr<CZQRequestResponse> reply;

    bool Failed() const { return failure != CMOXCLIExchangeFailure::kNone; }
    // The exchange itself went through, but not with the reply asked for.
    bool WrongClass() const { return failure == CMOXCLIExchangeFailure::kWrongClass; }
    // Becomes kWrongClass: status 16 and its default text.
    void SetWrongClass();
};

// The outcome of Exchange<Reply>: the reply (true) or the error (false).
template <class Reply>
class CMOXCLIExchangeResult {
public:
    CMOXCLIExchangeResult(std::unique_ptr<CZQRequestResponse> reply, CMOXCLIExchangeError error)
        : m_error(std::move(error)) {
        if (m_error.Failed()) return;
        if (auto* typed = dynamic_cast<Reply*>(reply.get())) {
            reply.release();
            m_reply.reset(typed);
            return;
        }
        m_error.SetWrongClass();
    }

    explicit operator bool() const { return m_reply != nullptr; }
    Reply* operator->() const { return m_reply.get(); }
    Reply& operator*() const { return *m_reply; }
    Reply* Get() const { return m_reply.get(); }
    std::unique_ptr<Reply> Take() { return std::move(m_reply); }
    const CMOXCLIExchangeError& Error() const { return m_error; }
    CMOXCLIExchangeError& Error() { return m_error; }
    // True when the reply came and complete holds; a reply without the data
    // asked for is dropped and counts as kWrongClass.
    bool Complete(bool complete) {
        if (!m_reply) return false;
        if (complete) return true;
        m_reply.reset();
        m_error.SetWrongClass();
        return false;
    }

private:
    std::unique_ptr<Reply> m_reply;
    CMOXCLIExchangeError m_error;
};
