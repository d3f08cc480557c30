#include "gui/framework/views/CMOXSyntaxHighlighterFactory.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/framework/document/CMOXClientDoc.h"

using TextEditor::Internal::HighlightDefinition;
using TextEditor::Internal::HighlighterException;

namespace {

void SetColour(QTextCharFormat& format, const QColor& colour) {
    format.setProperty(QTextFormat::ForegroundBrush, QBrush(colour));
}

void SetColourAndWeight(QTextCharFormat& format, const QColor& colour) {
    SetColour(format, colour);
    format.setProperty(QTextFormat::FontWeight, 60);
}

const QColor kDarkRed(128, 0, 0);
const QColor kStringRed(163, 21, 21);

}  // namespace

CMOXSyntaxHighlighterDefaultStyle::CMOXSyntaxHighlighterDefaultStyle() {
    SetColour(FormatForId2, Qt::blue);
    SetColour(FormatForId3, Qt::blue);
    SetColour(FormatForId4, Qt::darkYellow);
    SetColour(FormatForId9, QColor(0, 128, 0));
    SetColour(FormatForId8, kStringRed);
    SetColour(FormatForId7, kStringRed);
    SetColour(FormatForId10, kStringRed);
    SetColour(FormatForId11, Qt::red);
    SetColour(FormatForId5, Qt::red);
    SetColour(FormatForId13, Qt::red);
    SetColour(FormatForId14, QColor(43, 145, 175));
}

void CMOXSyntaxHighlighterDefaultStyle::ConfigureForHighlighter(TextEditor::Internal::Highlighter* highlighter) const {
    if (!highlighter) return;
    const QPair<int, const QTextCharFormat*> formats[] = {
        {0, &FormatForId0},   {2, &FormatForId2},   {3, &FormatForId3},   {4, &FormatForId4},  {9, &FormatForId9},
        {8, &FormatForId8},   {7, &FormatForId7},   {6, &FormatForId6},   {10, &FormatForId10}, {11, &FormatForId11},
        {12, &FormatForId12}, {5, &FormatForId5},   {13, &FormatForId13}, {14, &FormatForId14}};
    for (const auto& format : formats) highlighter->configureFormat(format.first, *format.second);
}

CMOXJavaSyntaxHighlighterStyle::CMOXJavaSyntaxHighlighterStyle() {
    SetColour(FormatForId2, QColor(128, 128, 0));
    SetColourAndWeight(FormatForId3, QColor(127, 0, 127));
    SetColour(FormatForId4, Qt::blue);
    SetColour(FormatForId5, Qt::blue);
}

CMOXCSSSyntaxHighlighterStyle::CMOXCSSSyntaxHighlighterStyle() {
    SetColour(FormatForId2, Qt::red);
    SetColour(FormatForId3, Qt::blue);
    SetColour(FormatForId6, kDarkRed);
    SetColour(FormatForId4, kDarkRed);
}

namespace {

void ApplyMarkupColours(CMOXSyntaxHighlighterDefaultStyle& style) {
    SetColourAndWeight(style.FormatForId5, kDarkRed);
    SetColourAndWeight(style.FormatForId3, kDarkRed);
}

}  // namespace

CMOXXMLSyntaxHighlighterStyle::CMOXXMLSyntaxHighlighterStyle() { ApplyMarkupColours(*this); }

CMOXHTMLSyntaxHighlighterStyle::CMOXHTMLSyntaxHighlighterStyle() { ApplyMarkupColours(*this); }

CMOXSyntaxHighlighter::CMOXSyntaxHighlighter() : m_highlighter(new TextEditor::Internal::Highlighter(nullptr)) {}

CMOXSyntaxHighlighter::~CMOXSyntaxHighlighter() {
    m_definition.reset();
    m_highlighter->setDocument(nullptr);
    delete m_highlighter;
}

void CMOXSyntaxHighlighter::PerformHighlighting(QTextDocument* document) {
    if (!m_highlighter || !document || !m_definition) return;
    try {
        m_highlighter->setDocument(document);
        m_highlighter->setDefaultContext(m_definition->initialContext());
    } catch (const HighlighterException&) {
        m_definition.reset();
        CMOXSyntaxHighlighterFactory::WriteToErrorLog(
            QStringLiteral("Error parsing language file: ") + m_definitionFileName, true);
    }
}

namespace {
QString& ChosenDefinitionFolder() {
    static QString folder;
    return folder;
}
}  // namespace

void CMOXSyntaxHighlighterFactory::SetDefinitionFolder(const QString& folder) { ChosenDefinitionFolder() = folder; }

QString CMOXSyntaxHighlighterFactory::DefinitionFolder() {
    if (!ChosenDefinitionFolder().isEmpty()) return ChosenDefinitionFolder();
    CZQString folder;
    if (moxApp) CMOXApplication::GetApplicationDirectory(folder);
    return ToQString(folder) + QStringLiteral("/syntaxhighlighting");
}

CMOXSyntaxHighlighterFactory::CMOXSyntaxHighlighterFactory(CMOXClientDoc* clientDoc)
    : m_clientDoc(clientDoc),
      m_mimeDatabase(new Core::MimeDatabase),
      m_definitionManager(TextEditor::Internal::Manager::instance()) {
    m_definitionPaths << DefinitionFolder();
    m_definitionManager->addDefinitionPaths(m_definitionPaths);
    m_definitionManager->setMimeDatabase(m_mimeDatabase);
    m_definitionManager->registerMimeTypes();
    WriteToErrorLog(m_definitionManager->errorString(), false);
}

CMOXSyntaxHighlighterFactory::~CMOXSyntaxHighlighterFactory() {
    // The process-wide manager must not keep the database that goes here.
    m_definitionManager->setMimeDatabase(nullptr);
    delete m_mimeDatabase;
}

bool CMOXSyntaxHighlighterFactory::IsSyntaxHighlightingEnabled(int64_t fileSize,
                                                               enumUseClientDocEnabledOption option) const {
    if (!m_clientDoc) return false;
    const CMOXBaseUserOptions& options = m_clientDoc->GetUserOptions();
    if (option == eUseClientDocEnabled) {
        if (!options.GetViewerEditorUseSyntaxHighlighting()) return false;
    } else if (option != eIgnoreClientDocEnabled) {
        return false;
    }
    if (!options.GetViewerEditorSyntaxHighlightingFileSizeCheck()) return true;
    return fileSize / 1024 < options.GetViewerEditorDoNotUseSyntaxHighlightingMaxFileSize();
}

CMOXSyntaxHighlighter* CMOXSyntaxHighlighterFactory::GetHighlighterForFilename(const CZQString& fileName,
                                                                              int64_t fileSize,
                                                                              enumUseClientDocEnabledOption option) {
    if (!IsSyntaxHighlightingEnabled(fileSize, option)) return nullptr;
    auto* highlighter = new CMOXSyntaxHighlighter;
    if (fileName.GetLength() == 0) return highlighter;
    const Core::MimeType mime = GetMimeTypeFromFileName(fileName);
    const QString id = GetDefinitionIdFromMimeType(mime);
    highlighter->SetMimeType(mime);
    highlighter->SetDefinitionId(id);
    highlighter->SetDefinition(GetHighlightDefinitionForId(id));
    if (const auto data = m_definitionManager->definitionMetaData(id)) {
        highlighter->SetDefinitionName(data->name());
        highlighter->SetDefinitionFileName(data->fileName());
    }
    const CMOXSyntaxHighlighterDefaultStyle* style = GetHighlighterStyleForDefinitionName(highlighter->GetDefinitionName());
    style->ConfigureForHighlighter(highlighter->GetHighlighter());
    delete style;
    return highlighter;
}

Core::MimeType CMOXSyntaxHighlighterFactory::GetMimeTypeFromFileName(const CZQString& fileName) const {
    if (!m_mimeDatabase) return {};
    const QString probe = QStringLiteral("*.") + QFileInfo(ToQString(fileName)).suffix();
    for (const Core::MimeType& mime : m_mimeDatabase->mimeTypes())
        for (const Core::MimeGlobPattern& pattern : mime.globPatterns())
            if (pattern.regExp().exactMatch(probe)) return mime;
    return {};
}

QString CMOXSyntaxHighlighterFactory::GetDefinitionIdFromMimeType(const Core::MimeType& mime) const {
    return m_definitionManager ? m_definitionManager->definitionIdByMimeType(mime.type()) : QString();
}

QSharedPointer<HighlightDefinition> CMOXSyntaxHighlighterFactory::GetHighlightDefinitionForId(const QString& id) const {
    if (!m_definitionManager) return {};
    try {
        return m_definitionManager->definition(id);
    } catch (const HighlighterException&) {
        WriteToErrorLog(QStringLiteral("Error parsing language file: ") + id, true);
        return {};
    }
}

CMOXSyntaxHighlighterDefaultStyle* CMOXSyntaxHighlighterFactory::GetHighlighterStyleForDefinitionName(
    const QString& name) {
    if (name == QLatin1String("Java")) return new CMOXJavaSyntaxHighlighterStyle;
    if (name == QLatin1String("CSS")) return new CMOXCSSSyntaxHighlighterStyle;
    if (name == QLatin1String("XML")) return new CMOXXMLSyntaxHighlighterStyle;
    if (name == QLatin1String("HTML")) return new CMOXHTMLSyntaxHighlighterStyle;
    return new CMOXSyntaxHighlighterDefaultStyle;
}

void CMOXSyntaxHighlighterFactory::WriteToErrorLog(const QString& text, bool append) {
    if (text.isEmpty()) return;
    QFile log(DefinitionFolder() + QStringLiteral("/errors.log"));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Text | (append ? QIODevice::Append : QIODevice::Truncate))) return;
    QTextStream out(&log);
    out.setCodec("UTF-8");
    out << "--- " << QDateTime::currentDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm AP")) << " ---   " << text
        << '\n';
}
