// A small in-memory XML tree: elements become nodes with a name, attributes
// (by local name), a text and children. The parser reads small documents from
// outside, so it is strict and bounded: malformed XML fails, a document type
// declaration is skipped without being processed, only the predefined and
// numeric character references are decoded (no entity is ever expanded or
// fetched), and document size and element depth are limited. The first
// problem stops the parse and gives a null tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "foundation/text/CZQString.h"

class CQtXMLTreeNode {
public:
    CQtXMLTreeNode() = default;
    explicit CQtXMLTreeNode(const CZQString& name) : m_name(name) {}
    CQtXMLTreeNode(const CQtXMLTreeNode&) = delete;
    CQtXMLTreeNode& operator=(const CQtXMLTreeNode&) = delete;
    // Destroys the whole subtree.
    virtual ~CQtXMLTreeNode();

    // The attribute's value; false (and out empty) when absent.
    bool GetProperty(const CZQString& name, CZQString& out) const;
    // The attribute's value, empty when absent.
    CZQString GetProperty(const CZQString& name) const;
    bool HasProperty(const CZQString& name) const;
    void SetProperty(const CZQString& name, const CZQString& value);

    uint32_t GetChildCount() const { return static_cast<uint32_t>(m_children.size()); }
    // 0-based; null when out of range.
    CQtXMLTreeNode* operator[](uint32_t index) const;
    // Takes ownership and becomes the child's parent.
    void AppendChild(CQtXMLTreeNode* node);
    // First child whose qualified name equals name exactly.
    CQtXMLTreeNode* FirstChildWithType(const CZQString& name) const;
    void DestroyChildren();

    CQtXMLTreeNode* GetParent() const { return m_parent; }
    const CZQString& GetName() const { return m_name; }
    void SetName(const CZQString& name) { m_name = name; }
    const CZQString& GetText() const { return m_text; }
    void SetText(const CZQString& text) { m_text = text; }
    uint32_t GetPropertyCount() const { return static_cast<uint32_t>(m_attributes.size()); }

private:
    CQtXMLTreeNode* m_parent = nullptr;
    std::map<std::string, CZQString> m_attributes;
    std::vector<CQtXMLTreeNode*> m_children;
    CZQString m_name;
    CZQString m_text;
};

// Builds the tree from the parser's events.
class CQtXMLTreeContentHandler {
public:
    // (local name, value) pairs in document order.
    using Attributes = std::vector<std::pair<CZQString, CZQString>>;

    CQtXMLTreeContentHandler() = default;
    CQtXMLTreeContentHandler(const CQtXMLTreeContentHandler&) = delete;
    CQtXMLTreeContentHandler& operator=(const CQtXMLTreeContentHandler&) = delete;
    // Destroys a root it still holds.
    virtual ~CQtXMLTreeContentHandler();

    // False (stop) for a second top-level element.
    virtual bool startElement(const CZQString& namespaceURI, const CZQString& localName, const CZQString& qName,
                              const Attributes& attributes);
    // False when no element is open.
    virtual bool endElement(const CZQString& namespaceURI, const CZQString& localName, const CZQString& qName);
    // Replaces the open element's text; false when no element is open.
    virtual bool characters(const CZQString& text);
    // Hands the root to the caller.
    CQtXMLTreeNode* TakeRoot();
    // Destroys any partial tree.
    void Reset();

private:
    CQtXMLTreeNode* m_current = nullptr;
    CQtXMLTreeNode* m_root = nullptr;
};

// Every warning, error and fatal error stops the parse.
class CQtStopParseXMLErrorHandler {
public:
    virtual ~CQtStopParseXMLErrorHandler() = default;
    virtual bool warning(const CZQString&) { return false; }
    virtual bool error(const CZQString&) { return false; }
    virtual bool fatalError(const CZQString&) { return false; }
    // "XML parse error".
    virtual CZQString errorString() const { return CZQString("XML parse error"); }
};

class CQtXMLTreeParser {
public:
    static constexpr size_t kMaxDocumentBytes = 16u * 1024u * 1024u;
    static constexpr uint32_t kMaxDepth = 256;

    CQtXMLTreeParser();
    CQtXMLTreeParser(const CQtXMLTreeParser&) = delete;
    CQtXMLTreeParser& operator=(const CQtXMLTreeParser&) = delete;
    virtual ~CQtXMLTreeParser();

    // The root of the parsed tree, owned by the caller; null on any failure
    // (unreadable or too large file, malformed XML, a second top-level element).
    CQtXMLTreeNode* parseFile(const CZQString& path);
    CQtXMLTreeNode* parseString(const CZQString& xml);
    CQtXMLTreeNode* parseString(const char* bytes, size_t length);

    // "XML parse error" after a failure; empty after a success.
    CZQString errorString() const;
    // What went wrong and where (line), for diagnostics.
    const CZQString& GetErrorDetail() const { return m_errorDetail; }

private:
    class Reader;

    CQtStopParseXMLErrorHandler m_errorHandler;
    CQtXMLTreeContentHandler m_contentHandler;
    CZQString m_errorDetail;
    bool m_failed = false;
};
