// A command's error messages, joined in one text. A failed exchange's text is
// appended as it came, without a line end, and what follows it directly runs
// on from it; a message of the command's own begins its line with
// StartLine. A message marked with EndMessage is ended by a line end as
// soon as anything else is appended; one that ends the text is printed as
// it is.
#pragma once

#include <utility>

#include "foundation/text/CZQGrowString.h"
#include "foundation/text/CZQString.h"

class CMOXCLIMessageBuffer : public CZQGrowString {
public:
    CMOXCLIMessageBuffer() = default;

    template <class T>
    CMOXCLIMessageBuffer& operator=(T&& value) {
        CZQGrowString::operator=(std::forward<T>(value));
        m_lineOpen = false;
        return *this;
    }

    // Text that begins with its own line end closes an open line itself.
    void Append(const char* text) {
        EndOpenLine(text != nullptr && text[0] == '\n');
        CZQGrowString::Append(text);
    }
    void Append(const CZQString& text) {
        EndOpenLine(text.GetLength() > 0 && text.GetSafeStringPtr()[0] == '\n');
        CZQGrowString::Append(text);
    }
    void Append(const CZQString* text) {
        if (text != nullptr) Append(*text);
    }
    void Append(char c) {
        EndOpenLine(c == '\n');
        CZQGrowString::Append(c);
    }
    void AppendRawBytes(const char* bytes, int count) {
        EndOpenLine(count > 0 && bytes[0] == '\n');
        CZQGrowString::AppendRawBytes(bytes, count);
    }
    template <class T>
    CMOXCLIMessageBuffer& operator+=(T&& value) {
        EndOpenLine(false);
        CZQGrowString::operator+=(std::forward<T>(value));
        return *this;
    }

    void AppendMultiple(char c, int count) {
        EndOpenLine(count > 0 && c == '\n');
        CZQGrowString::AppendMultiple(c, count);
    }

    // A message of the command's own begins here: on a line of its own when
    // the text so far ends without a line end.
    void StartLine() {
        const uint32_t n = GetLength();
        if (n > 0 && GetSafeStringPtr()[n - 1] != '\n') CZQGrowString::Append("\n");
        m_lineOpen = false;
    }

    // The message just appended is complete: when it ends without a line end,
    // the next append starts a new line.
    void EndMessage() {
        const uint32_t n = GetLength();
        m_lineOpen = n > 0 && GetSafeStringPtr()[n - 1] != '\n';
    }

private:
    void EndOpenLine(bool textBeginsLine) {
        const uint32_t n = GetLength();
        if (m_lineOpen && !textBeginsLine && n > 0 && GetSafeStringPtr()[n - 1] != '\n') CZQGrowString::Append("\n");
        m_lineOpen = false;
    }

    bool m_lineOpen = false;
};
