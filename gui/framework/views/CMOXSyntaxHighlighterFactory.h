// Source colouring for the text views. CMOXSyntaxHighlighterFactory (one per
// connection, held by the client cache manager) picks, for a file name, the
// language definition of the file's suffix from the "syntaxhighlighting"
// folder beside the application and builds a CMOXSyntaxHighlighter with the
// colours of the definition's style, or nothing when the user's options (on
// or off, and a size limit in kilobytes) rule highlighting out. Definition
// problems never reach the user: they go to "errors.log" in that folder and
// the text stays without colours.
//
// The style classes hold one character format per format id of the engine;
// the Java, CSS, XML and HTML styles change a few of the default ones.
#pragma once

#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QTextCharFormat>

#include "foundation/text/CZQString.h"
#include "platform/qt/QtCorvaneHighlighter.h"
#include "platform/qt/QtCorvaneMime.h"

class CMOXClientDoc;
class QTextDocument;

class CMOXSyntaxHighlighterDefaultStyle {
public:
    CMOXSyntaxHighlighterDefaultStyle();
    virtual ~CMOXSyntaxHighlighterDefaultStyle() = default;

    // Hands every format to the engine with its id.
    void ConfigureForHighlighter(TextEditor::Internal::Highlighter* highlighter) const;

    QTextCharFormat FormatForId0;
    QTextCharFormat FormatForId2;
    QTextCharFormat FormatForId3;
    QTextCharFormat FormatForId4;
    QTextCharFormat FormatForId9;
    QTextCharFormat FormatForId8;
    QTextCharFormat FormatForId7;
    QTextCharFormat FormatForId6;
    QTextCharFormat FormatForId10;
    QTextCharFormat FormatForId11;
    QTextCharFormat FormatForId12;
    QTextCharFormat FormatForId5;
    QTextCharFormat FormatForId13;
    QTextCharFormat FormatForId14;
};

class CMOXJavaSyntaxHighlighterStyle : public CMOXSyntaxHighlighterDefaultStyle {
public:
    CMOXJavaSyntaxHighlighterStyle();
};

class CMOXCSSSyntaxHighlighterStyle : public CMOXSyntaxHighlighterDefaultStyle {
public:
    CMOXCSSSyntaxHighlighterStyle();
};

class CMOXXMLSyntaxHighlighterStyle : public CMOXSyntaxHighlighterDefaultStyle {
public:
    CMOXXMLSyntaxHighlighterStyle();
};

class CMOXHTMLSyntaxHighlighterStyle : public CMOXSyntaxHighlighterDefaultStyle {
public:
    CMOXHTMLSyntaxHighlighterStyle();
};

class CMOXSyntaxHighlighter {
public:
    CMOXSyntaxHighlighter();
    virtual ~CMOXSyntaxHighlighter();
    CMOXSyntaxHighlighter(const CMOXSyntaxHighlighter&) = delete;
    CMOXSyntaxHighlighter& operator=(const CMOXSyntaxHighlighter&) = delete;

    // Attaches the engine to the document and starts colouring it; a
    // definition that fails here is dropped for good and logged.
    void PerformHighlighting(QTextDocument* document);

    void SetMimeType(Core::MimeType mime) { m_mime = std::move(mime); }
    void SetDefinitionFileName(const QString& name) { m_definitionFileName = name; }
    void SetDefinitionName(const QString& name) { m_definitionName = name; }
    void SetDefinitionId(const QString& id) { m_definitionId = id; }
    void SetDefinition(const QSharedPointer<TextEditor::Internal::HighlightDefinition>& definition) {
        m_definition = definition;
    }

    TextEditor::Internal::Highlighter* GetHighlighter() const { return m_highlighter; }
    const Core::MimeType& GetMimeType() const { return m_mime; }
    const QString& GetDefinitionFileName() const { return m_definitionFileName; }
    const QString& GetDefinitionName() const { return m_definitionName; }
    const QString& GetDefinitionId() const { return m_definitionId; }
    const QSharedPointer<TextEditor::Internal::HighlightDefinition>& GetDefinition() const { return m_definition; }

private:
    TextEditor::Internal::Highlighter* m_highlighter;
    Core::MimeType m_mime;
    QString m_definitionFileName;
    QString m_definitionName;
    QString m_definitionId;
    QSharedPointer<TextEditor::Internal::HighlightDefinition> m_definition;
};

class CMOXSyntaxHighlighterFactory {
public:
    enum enumUseClientDocEnabledOption { eUseClientDocEnabled = 0, eIgnoreClientDocEnabled = 1 };

    explicit CMOXSyntaxHighlighterFactory(CMOXClientDoc* clientDoc);
    virtual ~CMOXSyntaxHighlighterFactory();
    CMOXSyntaxHighlighterFactory(const CMOXSyntaxHighlighterFactory&) = delete;
    CMOXSyntaxHighlighterFactory& operator=(const CMOXSyntaxHighlighterFactory&) = delete;

    // A highlighter the caller owns, or null when highlighting is off for
    // this file (size in bytes).
    CMOXSyntaxHighlighter* GetHighlighterForFilename(const CZQString& fileName, int64_t fileSize,
                                                     enumUseClientDocEnabledOption option);
    bool IsSyntaxHighlightingEnabled(int64_t fileSize, enumUseClientDocEnabledOption option) const;

    Core::MimeType GetMimeTypeFromFileName(const CZQString& fileName) const;
    QString GetDefinitionIdFromMimeType(const Core::MimeType& mime) const;
    QSharedPointer<TextEditor::Internal::HighlightDefinition> GetHighlightDefinitionForId(const QString& id) const;
    // A new style the caller owns: by the exact name, else the default one.
    static CMOXSyntaxHighlighterDefaultStyle* GetHighlighterStyleForDefinitionName(const QString& name);

    // Writes one dated line to "errors.log" (replacing the log unless
    // append); nothing for an empty text or a log that cannot be opened.
    static void WriteToErrorLog(const QString& text, bool append);
    // The application folder's "syntaxhighlighting" (relative without the
    // application object), or the folder SetDefinitionFolder chose.
    static QString DefinitionFolder();
    // Another folder for the definitions and the log of this process (a
    // test's own copy, which no other process changes); empty restores the
    // application folder's.
    static void SetDefinitionFolder(const QString& folder);

    const QStringList& GetDefinitionPaths() const { return m_definitionPaths; }

private:
    CMOXClientDoc* m_clientDoc;
    Core::MimeDatabase* m_mimeDatabase;
    TextEditor::Internal::Manager* m_definitionManager;
    QStringList m_definitionPaths;
};
