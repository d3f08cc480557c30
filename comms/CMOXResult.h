// CMOXResult: how an operation of comms/ ended. The text is taken where the
// failure happened (the server's reason, or the local step's), so it holds
// after the connection is used again or the result moves to another thread;
// the front ends show it as it stands instead of asking for a last error
// afterwards.
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

struct CMOXResult {
    uint8_t status = kCmdStatusOK;
    CZQString text;  // the reason of a failure; empty when the status says all
    CZQString path;  // the file, folder or repository it is about, when one
    // The failure was already put before the user where it happened (each
    // file's refusal shown or asked about as it came): nothing more to show.
    bool listed = false;
    // The server answered, but not with the reply asked for (status 16).
    bool wrongReply = false;

    bool Ok() const { return status == kCmdStatusOK; }
    // The reason as a user is told it: the text, else the status's default text.
    CZQString TextOrDefault() const {
        CZQString shown = text;
        if (shown.IsEmpty()) MOXGetDefaultErrorTextForCmdStatus(status, shown);
        return shown;
    }
    bool Cancelled() const { return status == kCmdStatusCancelled; }

    static CMOXResult Of(uint8_t status, const CZQString& text = CZQString(), const CZQString& path = CZQString()) {
        CMOXResult result;
        result.status = status;
        result.text = text;
        result.path = path;
        return result;
    }
    // The server answered, but not with the reply asked for (or with one cut
    // short): status 16 and its default text.
    static CMOXResult WrongReply() {
        CMOXResult result;
        result.status = kCmdStatusGeneralError;
        MOXGetDefaultErrorTextForCmdStatus(result.status, result.text);
        result.wrongReply = true;
        return result;
    }
};
