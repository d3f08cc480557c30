// Walks the tags of HTML text one by one and, for the current tag, its
// attributes one by one. The text comes from a source that presents it as
// numbered fragments: a string is one fragment, a rich text offers its format
// runs (so plain text is never seen), a local file offers its lines. The
// mutable iterator can rewrite the current tag or attribute in place.
//
// Offsets are byte offsets inside the current fragment; -1 means none.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text/CZQString.h"

class CZQFile;
class CZQFormattedString;

class CZQAbstractHtmlSource {
public:
    CZQAbstractHtmlSource() = default;
    CZQAbstractHtmlSource(const CZQAbstractHtmlSource&) = delete;
    CZQAbstractHtmlSource& operator=(const CZQAbstractHtmlSource&) = delete;
    virtual ~CZQAbstractHtmlSource();

    virtual int GetNumFragments() const = 0;
    // The fragment's bytes (not terminated) or null.
    virtual const char* GetFragmentStrAt(int fragment, unsigned& length) = 0;
    // Checks the fragment, offset and count (the count is clipped to the
    // fragment), then replaces the bytes.
    virtual bool ReplaceCharsAtInFragment(int fragment, int offset, int count, const CZQString& text);
    virtual int GetFragmentIndexForPosition(unsigned position);
    virtual int GetOffsetForFragmentPosition(int fragment, int position);
    virtual bool GetAbsolutePositionFromOffset(int fragment, unsigned offset, unsigned& position);

protected:
    virtual bool ReplaceCharsAtInFragment_Protected(int fragment, int offset, int count, const CZQString& text) = 0;
};

// One fragment: the whole (borrowed) string.
class CZQStringHtmlSource : public CZQAbstractHtmlSource {
public:
    static CZQString m_gEmptyStr;

    CZQStringHtmlSource() : m_source(&m_gEmptyStr) {}
    explicit CZQStringHtmlSource(CZQString& source) : m_source(&source) {}

    int GetNumFragments() const override { return 1; }
    const char* GetFragmentStrAt(int fragment, unsigned& length) override;
    virtual unsigned GetHtmlSourceLength() const;
    void GetSource(CZQString& out) const;

protected:
    bool ReplaceCharsAtInFragment_Protected(int fragment, int offset, int count, const CZQString& text) override;

private:
    CZQString* m_source;
};

// The format runs of a (borrowed) rich text, in order.
class CZQFormattedStringHtmlSource : public CZQAbstractHtmlSource {
public:
    static CZQFormattedString m_gEmptyFmtStr;

    CZQFormattedStringHtmlSource();
    explicit CZQFormattedStringHtmlSource(CZQFormattedString& source) : m_source(&source) {}

    int GetNumFragments() const override;
    const char* GetFragmentStrAt(int fragment, unsigned& length) override;

protected:
    // Rebuilds the run with the range replaced; the run keeps its position.
    bool ReplaceCharsAtInFragment_Protected(int fragment, int offset, int count, const CZQString& text) override;

private:
    CZQFormattedString* m_source;
};

class CZQHtmlSourceFragment {
public:
    CZQHtmlSourceFragment(uint32_t start = 0, uint32_t end = 0) : m_start(start), m_end(end) {}
    // -1 outside [start, end], else position - start.
    int GetOffsetForPosition(unsigned position) const;
    bool GetPositionFromOffset(unsigned offset, unsigned& position) const;

    uint32_t m_start;
    uint32_t m_end;
};

// One fragment per line of a local file, opened read-only. Replacements are
// refused: nothing rewrites files through this source.
class CZQFileHtmlSource : public CZQAbstractHtmlSource {
public:
    explicit CZQFileHtmlSource(const CZQString& path);
    ~CZQFileHtmlSource() override;

    int GetNumFragments() const override { return static_cast<int>(m_fragments.size()); }
    const char* GetFragmentStrAt(int fragment, unsigned& length) override;
    int GetFragmentIndexForPosition(unsigned position) override;
    int GetOffsetForFragmentPosition(int fragment, int position) override;
    bool GetAbsolutePositionFromOffset(int fragment, unsigned offset, unsigned& position) override;
    virtual unsigned GetHtmlSourceLength() const;
    // Bytes start..end (inclusive) of the file as UTF-8.
    bool GetHtml(unsigned start, unsigned end, CZQString& out);

protected:
    bool ReplaceCharsAtInFragment_Protected(int fragment, int offset, int count, const CZQString& text) override;

private:
    CZQFile* m_file = nullptr;
    CZQString* m_scratch = nullptr;
    std::vector<CZQHtmlSourceFragment> m_fragments;
    unsigned m_fileLength = 0;
};

class CZQHtmlTagIterator_Base {
public:
    enum TagKind : int32_t { kNone = 0, kStartTag = 1, kEndTag = 2, kSelfClosing = 3 };

    CZQHtmlTagIterator_Base() = default;
    CZQHtmlTagIterator_Base(const CZQHtmlTagIterator_Base&) = default;
    CZQHtmlTagIterator_Base& operator=(const CZQHtmlTagIterator_Base&) = default;
    virtual ~CZQHtmlTagIterator_Base();

    virtual CZQAbstractHtmlSource* GetSource() const = 0;

    void Reset();
    void SetIteratorPosition(int position);
    bool IsOnTag() const;
    bool IsOnAttribute() const;
    bool NextTag();
    bool NextTag(const CZQString& name);
    bool NextTag(const CZQString& name, const CZQString& scopeName);
    bool MoveToClosingTag();
    bool NextAttribute();
    bool NextAttribute(const CZQString& name);
    void GetCurTag(CZQString& out) const;
    void GetCurAttribute(CZQString& out) const;
    int GetCurTagStartAbsolutePosition() const;
    int GetCurTagEndAbsolutePosition() const;
    int GetIteratorPosition() const;
    void GetImageSizeFromTag(int& width, int& height);
    void GetImageSourceFromTag(CZQString& source);

    int GetFragment() const { return m_fragment; }
    int GetTagStart() const { return m_tagStart; }
    int GetTagEnd() const { return m_tagEnd; }
    int GetAttributeStart() const { return m_attrStart; }
    int GetAttributeEnd() const { return m_attrEnd; }
    int32_t GetTagKind() const { return m_tagKind; }
    const CZQString& GetTagName() const { return m_tagName; }
    const CZQString& GetAttributeName() const { return m_attrName; }
    const CZQString& GetAttributeValue() const { return m_attrValue; }

protected:
    bool ValidFragment() const;
    // The current fragment's bytes; null when there is none.
    const char* CurFragment(unsigned& length) const;
    int AbsolutePosition(int offset) const;

    int32_t m_fragment = -1;
    int32_t m_tagStart = -1;
    int32_t m_tagEnd = -1;
    int32_t m_attrStart = -1;
    int32_t m_attrEnd = -1;
    int32_t m_tagKind = kNone;
    CZQString m_tagName;
    CZQString m_attrName;
    CZQString m_attrValue;
};

class CZQHtmlTagIterator : public CZQHtmlTagIterator_Base {
public:
    CZQHtmlTagIterator() = default;
    // Shares the source without owning it.
    CZQHtmlTagIterator(const CZQHtmlTagIterator& other);
    CZQHtmlTagIterator& operator=(const CZQHtmlTagIterator&) = delete;
    ~CZQHtmlTagIterator() override;

    CZQAbstractHtmlSource* GetSource() const override { return m_source; }
    void SetHtmlSource(CZQFormattedString& text);
    void SetHtmlSource(CZQString& text);
    // Takes ownership.
    void SetHtmlSource(CZQAbstractHtmlSource* source);

    bool ReplaceCurTag(const CZQString& text);
    // name="value"; the value is escaped for a double-quoted attribute.
    bool SetCurAttributeValue(const CZQString& value);
    // Inserts ' name="value"' before ">" (or "/>"); the value is escaped.
    bool InsertAttributeInCurTag(const CZQString& name, const CZQString& value);
    bool RemoveCurAttribute();
    void SetImageSizeOnTag(int width, int height);

    // The escaping used for attribute values: "&", "<", ">" and the double quote.
    static void EscapeAttributeValue(CZQString& value);

private:
    void DropSource();
    CZQAbstractHtmlSource* m_source = nullptr;
    bool m_ownsSource = false;
};

class CZQHtmlTagConstIterator : public CZQHtmlTagIterator_Base {
public:
    CZQHtmlTagConstIterator() = default;
    CZQHtmlTagConstIterator(const CZQHtmlTagConstIterator&) = delete;
    CZQHtmlTagConstIterator& operator=(const CZQHtmlTagConstIterator&) = delete;
    ~CZQHtmlTagConstIterator() override;

    CZQAbstractHtmlSource* GetSource() const override { return m_source; }
    // The sources only read; the text must outlive the iterator.
    CZQAbstractHtmlSource* SetHtmlSource(const CZQString& text);
    CZQAbstractHtmlSource* SetHtmlSource(const CZQFormattedString& text);

private:
    CZQAbstractHtmlSource* m_source = nullptr;
};
