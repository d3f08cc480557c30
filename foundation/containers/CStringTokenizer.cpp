#include "foundation/containers/CStringTokenizer.h"

#include <cstring>

CStringTokenizer::CStringTokenizer(const char* text, const char* delimiters) {
    CZQString copy(text);
    CopyBytes(copy.GetSafeStringPtr(), copy.GetLength());
    SetDelimiters(delimiters);
}

CStringTokenizer::CStringTokenizer(const CZQBuffer& text, const char* delimiters) {
    const CZQString* s = dynamic_cast<const CZQString*>(&text);
    if (s)
        CopyBytes(s->GetSafeStringPtr(), s->GetLength());
    else
        CopyBytes(text.GetData(), text.GetData() ? text.GetLength() : 0);
    SetDelimiters(delimiters);
}

CStringTokenizer::CStringTokenizer(CZQBuffer& text, const char* delimiters, bool takeOver) {
    CZQString* s = dynamic_cast<CZQString*>(&text);
    if (s) {
        // A string keeps state beside its block: copy, then empty it.
        CopyBytes(s->GetSafeStringPtr(), s->GetLength());
        if (takeOver) s->FreeString();
    } else if (takeOver) {
        m_text.StealContentsFrom(text);
        uint32_t n = m_text.GetLength();
        if (!m_text.GetData() || !std::memchr(m_text.GetData(), 0, n)) {
            m_text.ReAlloc(n + 1);
            m_text.GetData()[n] = 0;
        }
    } else {
        CopyBytes(text.GetData(), text.GetData() ? text.GetLength() : 0);
    }
    SetDelimiters(delimiters);
}

CStringTokenizer::~CStringTokenizer() = default;

void CStringTokenizer::CopyBytes(const void* bytes, uint32_t n) {
    m_text.ReAlloc(n + 1);
    if (n) std::memcpy(m_text.GetData(), bytes, n);
    m_text.GetData()[n] = 0;
}

void CStringTokenizer::SetDelimiters(const char* delimiters) {
    // Each delimiter is one byte, whatever the encoding.
    if (delimiters)
        m_delimiters.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(delimiters),
                                           unsigned(std::strlen(delimiters)));
}

bool CStringTokenizer::IsDelimiter(char c) const {
    return c != 0 && m_delimiters.GetLength() && std::memchr(m_delimiters.GetSafeStringPtr(), c, m_delimiters.GetLength());
}

char* CStringTokenizer::Start() {
    if (!m_started) {
        m_started = true;
        m_position = reinterpret_cast<char*>(m_text.GetData());
    }
    return m_position;
}

char* CStringTokenizer::NextToken() {
    char* p = Start();
    if (!p) return nullptr;
    while (IsDelimiter(*p)) ++p;
    if (!*p) {
        m_position = p;
        return nullptr;
    }
    char* token = p;
    while (*p && !IsDelimiter(*p)) ++p;
    if (*p) {
        *p = 0;
        m_position = p + 1;
    } else {
        m_position = p;
    }
    return token;
}

const char* CStringTokenizer::NextTokenWithQuoteHandling(bool honourQuotes) {
    char* p = Start();
    if (!p || !*p) return nullptr;
    char* token = p;
    bool inQuotes = false;
    for (; *p; ++p) {
        if (honourQuotes && *p == '"') inQuotes = !inQuotes;
        if (!inQuotes && IsDelimiter(*p)) {
            *p = 0;
            m_position = p + 1;
            return token;
        }
    }
    m_position = p;
    return token;
}
