/*
 * Checks the parser that turns XML text or a file into a tree of CQtXMLTreeNode, and the content
 * handler that builds such a tree from start, text and end calls. A good document gives a root the
 * caller must delete; a refused one gives null, with a fixed errorString and a detail text that
 * tells the cause. Entities, nesting depth and document size get tests of their own. The last test
 * covers application-specific text replacement, which depends on a global pointer set while an
 * application object lives.
 */
#include "foundation/records/CQtXMLTreeParser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/records/CApplicationSpecifics.h"
#include "support/TestSupport.h"

namespace {

// Takes ownership of the tree, so each test frees it on leaving; the pointer is null when the
// parse failed.
std::unique_ptr<CQtXMLTreeNode> Parse(CQtXMLTreeParser& parser, const std::string& xml) {
    return std::unique_ptr<CQtXMLTreeNode>(parser.parseString(xml.data(), xml.size()));
}

TEST(CQtXMLTreeParser, BuildsTheTree) {
    CQtXMLTreeParser parser;
    auto root = Parse(parser,
                      "<?xml version=\"1.0\"?>\n<!-- c -->\n"
                      "<root a=\"1\" ns:b='x &amp; &#x41;&#66;'><ns:child>t &lt; u</ns:child><![CDATA[<raw>]]></root>\n");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetName(), "root");
    EXPECT_EQ(root->GetPropertyCount(), 2u);
    EXPECT_EQ(root->GetProperty(CZQString("a")), "1");
    // &#x41; is hexadecimal for A and &#66; decimal for B.
    EXPECT_EQ(root->GetProperty(CZQString("b")), "x & AB");  // stored by local name
    CZQString out;
    EXPECT_FALSE(root->GetProperty(CZQString("missing"), out));
    ASSERT_EQ(root->GetChildCount(), 1u);
    CQtXMLTreeNode* child = (*root)[0];
    EXPECT_EQ(child->GetParent(), root.get());
    EXPECT_EQ(child->GetText(), "t < u");
    // Unlike properties, elements keep their prefix: "ns:child" finds the child and "child" does
    // not.
    EXPECT_EQ(root->FirstChildWithType(CZQString("ns:child")), child);
    EXPECT_EQ(root->FirstChildWithType(CZQString("child")), nullptr);
    // Child indexes count from 0, and one past the end gives null.
    EXPECT_EQ((*root)[1], nullptr);
    // The last chunk reported for an element stays.
    EXPECT_EQ(root->GetText(), "<raw>");
    EXPECT_TRUE(parser.errorString().IsEmpty());
}

TEST(CQtXMLTreeParser, MalformedDocumentsGiveANullTree) {
    const char* cases[] = {
        "",
        "<!-- only a comment -->",
        "<a>",
        "<a></b>",
        "<a><b></a></b>",
        "<a/><b/>",
        "<a x=1/>",
        "<a x='1' x='2'/>",
        "<a x='<'/>",
        "text<a/>",
        "<a>&unknown;</a>",
        "<a>&#0;</a>",
        "<a>&#xD800;</a>",
        "<a>&amp</a>",
        "<a>\xff</a>",
        "<a><!ELEMENT x ANY></a>",
        "</a>",
    };
    for (const char* xml : cases) {
        SCOPED_TRACE(xml);
        // Each document gets a new parser, so the error checked below can only come from that
        // document.
        CQtXMLTreeParser parser;
        EXPECT_EQ(Parse(parser, xml), nullptr);
        // errorString is the same for every failure; what went wrong is told only by
        // GetErrorDetail.
        EXPECT_EQ(parser.errorString(), "XML parse error");
        EXPECT_FALSE(parser.GetErrorDetail().IsEmpty());
    }
}

// Entities declared by a document are never expanded, locally or from outside.
TEST(CQtXMLTreeParser, DeclaredEntitiesAreNeverExpanded) {
    std::string laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n <!ENTITY lol \"lol\">\n";
    for (int i = 1; i <= 9; ++i) {
        laughs += " <!ENTITY lol" + std::to_string(i) + " \"";
        // Every level refers ten times to the one below, and level 1 to the plain "lol". Expanding
        // &lol9; in full would give 10^9 copies.
        for (int j = 0; j < 10; ++j) laughs += "&lol" + (i == 1 ? std::string() : std::to_string(i - 1)) + ";";
        laughs += "\">\n";
    }
    laughs += "]>\n<lolz>&lol9;</lolz>";
    const std::string external =
        "<!DOCTYPE r [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]><r>&xxe;</r>";
    for (const std::string& xml : {laughs, external}) {
        CQtXMLTreeParser parser;
        EXPECT_EQ(Parse(parser, xml), nullptr);
    }
    // A document type without entity use is skipped.
    CQtXMLTreeParser parser;
    // The entity value contains "]>" inside quotes. Skipping the document type must respect the
    // quotes, or it would end too early and the rest would be read as content.
    auto root = Parse(parser, "<!DOCTYPE r [<!ENTITY e \"]>\">]><r>ok</r>");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetText(), "ok");
}

TEST(CQtXMLTreeParser, DepthIsBounded) {
    std::string ok, deep;
    for (uint32_t i = 0; i < CQtXMLTreeParser::kMaxDepth; ++i) ok += "<a>";
    // The end tags come from a second loop so that the elements nest; closing each one at once
    // would put them side by side.
    for (uint32_t i = 0; i < CQtXMLTreeParser::kMaxDepth; ++i) ok += "</a>";
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    CQtXMLTreeParser parser;
    EXPECT_NE(Parse(parser, ok), nullptr);
    EXPECT_EQ(Parse(parser, deep), nullptr);
}

// Nesting and document size at their limits and one past, each refused by
// its own check.
TEST(CQtXMLTreeParser, LimitsAndOnePast) {
    const auto nested = [](uint32_t depth) {
        std::string xml;
        for (uint32_t i = 0; i < depth; ++i) xml += "<a>";
        for (uint32_t i = 0; i < depth; ++i) xml += "</a>";
        return xml;
    };
    // "<r>" and "</r>" take 7 bytes, so the document is exactly the given size: for 10 bytes,
    // three x are put between the tags.
    const auto sized = [](size_t bytes) { return "<r>" + std::string(bytes - 7, 'x') + "</r>"; };
    const size_t max = CQtXMLTreeParser::kMaxDocumentBytes;
    struct Row {
        const char* what;
        std::string xml;
        const char* error;  // empty: parsed
    } rows[] = {
        {"nested to the limit", nested(CQtXMLTreeParser::kMaxDepth), ""},
        {"nested one past", nested(CQtXMLTreeParser::kMaxDepth + 1), "elements nested too deeply"},
        {"document at the limit", sized(max), ""},
        {"document one byte past", sized(max + 1), "document too large"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CQtXMLTreeParser parser;
        auto root = Parse(parser, r.xml);
        // A row with an empty error must give a tree, and a row with an error must give none.
        EXPECT_EQ(std::string(r.error).empty(), root != nullptr);
        // An empty string is found in any text, so this line checks something only for the rows
        // that name an error.
        EXPECT_NE(std::string::npos, tmoxtest::Text(parser.GetErrorDetail()).find(r.error))
            << tmoxtest::Text(parser.GetErrorDetail());
    }
    tmoxtest::TempDir dir;
    // The same limit holds for files: max bytes still parse, one more is refused with the same
    // detail text.
    for (size_t bytes : {max, max + 1}) {
        SCOPED_TRACE(bytes);
        CQtXMLTreeParser parser;
        std::unique_ptr<CQtXMLTreeNode> root(parser.parseFile(CZQString(dir.write("big.xml", sized(bytes)).c_str())));
        EXPECT_EQ(bytes == max, root != nullptr);
        EXPECT_EQ(bytes != max, tmoxtest::Has(tmoxtest::Text(parser.GetErrorDetail()), "document too large"));
    }
}

TEST(CQtXMLTreeParser, ParsesFiles) {
    tmoxtest::TempDir dir;
    std::string path = dir.write("t.xml", "<cfg><item k='v'/></cfg>");
    CQtXMLTreeParser parser;
    std::unique_ptr<CQtXMLTreeNode> root(parser.parseFile(CZQString(path.c_str())));
    // Must be an ASSERT, as the next check dereferences root.
    ASSERT_NE(root, nullptr);
    EXPECT_EQ((*root)[0]->GetProperty(CZQString("k")), "v");
    std::unique_ptr<CQtXMLTreeNode> none(parser.parseFile(CZQString(dir.file("missing.xml").c_str())));
    EXPECT_EQ(none, nullptr);
}

TEST(CQtXMLTreeContentHandler, StructuralMistakesStopTheParse) {
    CQtXMLTreeContentHandler h;
    // Calls the handler directly, in orders that are not well formed: an end without a start, then
    // text outside any element. Each returns false.
    EXPECT_FALSE(h.endElement(CZQString(), CZQString(), CZQString("a")));
    EXPECT_FALSE(h.characters(CZQString("x")));
    EXPECT_TRUE(h.startElement(CZQString(), CZQString("a"), CZQString("a"), {}));
    EXPECT_TRUE(h.endElement(CZQString(), CZQString("a"), CZQString("a")));
    // The first root is already closed, and a document can have only one, so a second is refused.
    EXPECT_FALSE(h.startElement(CZQString(), CZQString("b"), CZQString("b"), {}));
    // TakeRoot hands the tree to the caller. The refused second root has not harmed the first.
    std::unique_ptr<CQtXMLTreeNode> root(h.TakeRoot());
    EXPECT_EQ(root->GetName(), "a");
}

class CTestApplication : public CApplicationSpecifics {
public:
    void ReplaceAppSpecificCodes(CZQString& text) const override { text.ReplaceCharSequence("Tavrin", "Acme"); }
};

TEST(CApplicationSpecifics, ReplacementAndDatabaseTypeNames) {
    CZQString text("**Tavrin Server Unsupported**");
    // No application object has been created in this test yet, so the text comes back unchanged.
    EXPECT_EQ(ReplaceAppSpecificCodesInCZQString(text), "**Tavrin Server Unsupported**");
    CZQString name;
    CCodeBaseUtils::GetDatabaseTypeName(2, name);
    EXPECT_EQ(name, "Unknown");
    EXPECT_TRUE(CCodeBaseUtils::IsCodeBaseDatabaseType(1));
    {
        // Creating the object sets the global pointer, and leaving this block clears it again; the
        // inner scope lets the test see both.
        CTestApplication app;
        EXPECT_EQ(g_spApplicationSpecifics, &app);
        EXPECT_EQ(app.m_startupLogName, "Startup.log");
        CCodeBaseUtils::GetDatabaseTypeName(1, name);
        // The name lookup passes its text through the application's replacement, so the override
        // above shows up in the result.
        EXPECT_EQ(name, "**Acme Server Unsupported**");
    }
    EXPECT_EQ(g_spApplicationSpecifics, nullptr);
}

}  // namespace
