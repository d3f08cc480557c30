// Splits a private, NUL-terminated copy of a text at single-byte delimiters.
// Tokens point into the copy and stay valid until the tokenizer is destroyed.
#pragma once

#include "foundation/containers/CZQBuffer.h"
#include "foundation/text/CZQString.h"

class CStringTokenizer {
public:
    // The copy is made as the string type makes strings from C text (legal
    // UTF-8 kept, other text converted to UTF-8).
    CStringTokenizer(const char* text, const char* delimiters);
    // Copies the buffer's bytes.
    CStringTokenizer(const CZQBuffer& text, const char* delimiters);
    // takeOver: takes the buffer's block, leaving the buffer empty; otherwise copies it.
    CStringTokenizer(CZQBuffer& text, const char* delimiters, bool takeOver);
    CStringTokenizer(const CStringTokenizer&) = delete;
    CStringTokenizer& operator=(const CStringTokenizer&) = delete;
    virtual ~CStringTokenizer();

    // The next token: runs of delimiters separate, no empty tokens; null at the end.
    char* NextToken();
    // The next token with empty tokens kept (no trailing empty token after a
    // final delimiter); with honourQuotes, delimiters inside double quotes do
    // not split and the quotes stay in the token. Null at the end.
    const char* NextTokenWithQuoteHandling(bool honourQuotes);

private:
    char* m_position = nullptr;
    CZQBuffer m_text;
    CZQString m_delimiters;
    bool m_started = false;

    void CopyBytes(const void* bytes, uint32_t n);
    void SetDelimiters(const char* delimiters);
    bool IsDelimiter(char c) const;
    char* Start();
};
