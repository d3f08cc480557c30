// The Qt forms of process environment additions, application codes, file type
// descriptions and annotation display texts.
#include <QBuffer>
#include <QXmlInputSource>
#include <QtTest>

#include <memory>

#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CApplicationSpecifics.h"
#include "gui/framework/coreqt/CoreRecordsQt.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "support/qt/QtTestMain.h"

namespace {

// Runs env as a child process, which prints the environment it was given, one variable per line.
// The output thus shows exactly what AddEnvironmentVars() handed over. A failed start or wait
// returns "<failed>", which keeps it apart from an empty environment.
QString RunEnv(CVRProcess& p) {
    CZQStringList args;
    args.AddStringToList(CZQString("/usr/bin/env"));
    p.SetArguments(args);
    p.SetCaptureInputOutput(true);
    if (!p.Exec() || !p.WaitForProcessToComplete(0)) return QStringLiteral("<failed>");
    return ToQString(p.GetProcessOutput());
}

// An application whose only code is "%". There is no registering call: the object takes effect by
// existing and stops when it is destroyed, which appCodesOnlyWithARegisteredApplication() relies
// on.
class BracketCodes : public CApplicationSpecifics {
public:
    void ReplaceAppSpecificCodes(CZQString& text) const override {
        CZQString out;
        // Walking byte by byte is sound for UTF-8, because "%" is ASCII and never occurs inside a
        // longer character; the two bytes of "é" are copied one after the other.
        for (const char* p = text.GetSafeStringPtr(); *p; ++p) {
            if (*p == '%') out.Append("[code]");
            else out.Append(CZQString(*p));
        }
        text = out;
    }
};

}  // namespace

// Compares the Qt forms of several core records with the core's own results or with fixed texts.
// Each test builds its records locally, and the helpers above supply a child process to observe
// and an application to register. Where a record holds Qt data, as annotation lines and
// attachments do, the tests also follow that data through copying and destruction.
class CoreRecordsQtTest : public QObject {
    Q_OBJECT

private slots:
    // A prepared input source parses as its text does: from a device, from a
    // text, past the source's first chunk, and in the encoding it declares.
    void xmlTreesParseFromAnInputSource_data() {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<bool>("fromDevice");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<QString>("x");
        QTest::addColumn<int>("children");
        QTest::newRow("device") << QByteArray("<a x=\"1\"><b/></a>") << true << true << "1" << 1;
        QTest::newRow("text") << QByteArray("<a x=\"1\"><b/></a>") << false << true << "1" << 1;
        // Comes to 12 + 600 * 4 + 4 = 2416 bytes, so the source has to fetch from its device more
        // than once. The count of 600 children would show a piece lost between two fetches.
        QByteArray many("<a x=\"long\">");
        for (int i = 0; i < 600; ++i) many += "<b/>";
        many += "</a>";
        QTest::newRow("past the first chunk") << many << true << true << "long" << 600;
        // The bytes FC and DF are "ü" and "ß" in Latin-1 but are not valid UTF-8 here, so the
        // expected text comes out only if the declared encoding is followed.
        QTest::newRow("Latin-1 declared") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a x=\"gr\xFC\xDF\"/>")
                                          << true << true << QString::fromUtf8("gr\xC3\xBC\xC3\x9F") << 0;
        // A document may have only one root element, so this must give no tree at all rather than
        // the first element.
        QTest::newRow("two top-level elements") << QByteArray("<a/><b/>") << true << false << QString() << 0;
        QTest::newRow("empty device") << QByteArray() << true << false << QString() << 0;
    }
    void xmlTreesParseFromAnInputSource() {
        QFETCH(QByteArray, document);
        QFETCH(bool, fromDevice);
        QFETCH(bool, parsed);
        QFETCH(QString, x);
        QFETCH(int, children);
        // The QXml classes are marked deprecated in Qt 5. The warning stays off up to the parse
        // call, since the source is used there too.
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QBuffer device(&document);
        // Declared after the buffer and so destroyed before it, because the source keeps only a
        // pointer to its device. The buffer is not opened here; the source does that when it
        // fetches.
        std::unique_ptr<QXmlInputSource> source;
        if (fromDevice) {
            source.reset(new QXmlInputSource(&device));
        } else {
            source.reset(new QXmlInputSource());
            // The text is already decoded when it is handed over, so this way in bypasses the
            // source's own decoding of bytes.
            source->setData(QString::fromUtf8(document));
        }
        CQtXMLTreeParser parser;
        // The caller owns the returned tree, and a null pointer is the only sign of failure; the
        // reason is then in the parser's errorString().
        std::unique_ptr<CQtXMLTreeNode> root(parseSource(parser, *source));
        QT_WARNING_POP
        QCOMPARE(root != nullptr, parsed);
        if (!root) {
            QCOMPARE(ToQString(parser.errorString()), QStringLiteral("XML parse error"));
            return;
        }
        QCOMPARE(ToQString(root->GetName()), QStringLiteral("a"));
        QCOMPARE(ToQString(root->GetProperty(CZQString("x"))), x);
        QCOMPARE(static_cast<int>(root->GetChildCount()), children);
    }

    // Checks known numbers and those just outside the range: statuses 1 and 4 have texts while 0
    // and 5 give an empty one, and event types end at 15.
    void codeReviewDisplayValues() {
        QCOMPARE(GetCodeReviewStatusTextQVariant(1).toString(), QStringLiteral("Work in progress"));
        QCOMPARE(GetCodeReviewStatusTextQVariant(4).toString(), QStringLiteral("Approved"));
        QCOMPARE(GetCodeReviewStatusTextQVariant(0).toString(), QString());
        QCOMPARE(GetCodeReviewStatusTextQVariant(5).toString(), QString());
        QCOMPARE(GetEventTypeTextQVariant(3).toString(), QStringLiteral("Added File Versions"));
        QCOMPARE(GetEventTypeTextQVariant(15).toString(), QStringLiteral("Moved Comment"));
        QCOMPARE(GetEventTypeTextQVariant(16).toString(), QString());
        // Compares addresses, not values: the function returns a reference, and numbers below and
        // above the range must share one and the same empty QVariant.
        QCOMPARE(&GetEventTypeTextQVariant(-1), &GetEventTypeTextQVariant(16));
    }

    // The expected output lists nothing but the given variables, so the child must not inherit the
    // test's own environment, not even for an empty list. In "TMOX_B=x=y z" the second "=" and the
    // blank belong to the value.
    void environmentVarsGoAsTheyAre_data() {
        QTest::addColumn<QStringList>("vars");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("env");
        QTest::newRow("all taken") << QStringList{"TMOX_A=1", "TMOX_B=x=y z"} << true
                                   << "TMOX_A=1\nTMOX_B=x=y z\n";
        QTest::newRow("non-ASCII value") << QStringList{QString::fromUtf8("TMOX_C=gr\xC3\xBC\xC3\x9F")} << true
                                         << QString::fromUtf8("TMOX_C=gr\xC3\xBC\xC3\x9F\n");
        // Each string goes as it is, as a process environment lists it: a
        // variable set to nothing does not stop the ones after it.
        QTest::newRow("empty value") << QStringList{"TMOX_A=", "TMOX_C=3"} << true << "TMOX_A=\nTMOX_C=3\n";
        QTest::newRow("empty value last") << QStringList{"TMOX_C=3", "OLDPWD="} << true << "TMOX_C=3\nOLDPWD=\n";
        QTest::newRow("no equals sign") << QStringList{"TMOX_A=1", "TMOX_B", "TMOX_C=3"} << true
                                        << "TMOX_A=1\nTMOX_B\nTMOX_C=3\n";
        QTest::newRow("empty list") << QStringList{} << true << "";
    }
    void environmentVarsGoAsTheyAre() {
        QFETCH(QStringList, vars);
        QFETCH(bool, ok);
        QFETCH(QString, env);
        CVRProcess p;
        QCOMPARE(AddEnvironmentVars(p, vars), ok);
        QCOMPARE(RunEnv(p), env);
    }

    // The same call is made before, during and after the lifetime of an application. Only in the
    // middle may "%" be replaced; the last check would fail if a destroyed application were still
    // registered.
    void appCodesOnlyWithARegisteredApplication() {
        QString text = QStringLiteral("50% off");
        QCOMPARE(ReplaceAppSpecificCodesInQString(text), QStringLiteral("50% off"));
        {
            BracketCodes app;
            QString again = QString::fromUtf8("\xC3\xA9 %");
            QCOMPARE(ReplaceAppSpecificCodesInQString(again), QString::fromUtf8("\xC3\xA9 [code]"));
            // The function changes its argument as well as returning the text, so both are
            // compared.
            QCOMPARE(again, QString::fromUtf8("\xC3\xA9 [code]"));
        }
        QString after = QStringLiteral("%");
        QCOMPARE(ReplaceAppSpecificCodesInQString(after), QStringLiteral("%"));
    }

    // Compares both fallback settings for the 15 numbers from -1 to 13, whether or not each stands
    // for a file type. The check after the loop makes sure that the two sides do not agree merely
    // by being empty.
    void fileTypeDescriptionsMatchTheCore() {
        for (int t = -1; t <= 13; ++t) {
            for (bool fallback : {false, true}) {
                const auto type = static_cast<enumMOXFileType>(t);
                QCOMPARE(GetDescriptionForFileTypeAsQString(type, fallback),
                         ToQString(GetDescriptionForFileType(type, fallback)));
            }
        }
        QVERIFY(!GetDescriptionForFileTypeAsQString(static_cast<enumMOXFileType>(1), false).isEmpty());
    }

    // Converting moves the text: the display text is empty before, and afterwards it holds the
    // whole line while m_content is empty. Code that needs m_content must therefore read it before
    // the conversion.
    void annotationLineHoldsItsTextOnce() {
        CMOXAnnotationLine line(CZQString("\xE2\x82\xAC total = 5;"), 3, CMOXAnnotationLine::kChangeModify);
        QCOMPARE(GetDisplayText(line), QString());
        ConvertContentToQString(line);
        QCOMPARE(GetDisplayText(line), QString::fromUtf8("\xE2\x82\xAC total = 5;"));
        QVERIFY(line.m_content.IsEmpty());
        QCOMPARE(line.m_version, 3u);
        // The display text is not part of the wire form or of a copy.
        CMOXAnnotationLine* copy = line.Clone();
        QCOMPARE(GetDisplayText(*copy), QString());
        delete copy;
    }

    // Patterns are split at ";", blanks before a pattern are dropped and blank pieces are skipped,
    // but blanks after a pattern stay. So ";  *.c;;  ; *.h " gives "*.c" and "*.h " with its
    // trailing blank.
    void extensionFilterPatterns_data() {
        QTest::addColumn<QString>("patterns");
        QTest::addColumn<QStringList>("appended");
        QTest::newRow("web files") << "*.srf; *.htm; *.html; *.xml; *.gif; *.jpg; *.png; *.css; *.disco; *.php; "
                                      "*.php3; *.shtml; *.js"
                                   << QStringList{"*.srf", "*.htm", "*.html", "*.xml", "*.gif", "*.jpg", "*.png",
                                                  "*.css", "*.disco", "*.php", "*.php3", "*.shtml", "*.js"};
        QTest::newRow("everything") << "*" << QStringList{"*"};
        QTest::newRow("empty pieces and a trailing blank")
            << ";  *.c;;  ; *.h " << QStringList{"*.c", "*.h "};
        QTest::newRow("empty") << "" << QStringList{};
        const QString accented = QString::fromUtf8("*.\xC3\xA9t\xC3\xA9");
        QTest::newRow("non-ASCII") << accented << QStringList{accented};
    }
    void extensionFilterPatterns() {
        QFETCH(QString, patterns);
        QFETCH(QStringList, appended);
        const CMOXExtensionFilter filter(CZQString("Files"), CZQString(patterns.toUtf8().constData()));
        QStringList list{"kept"};  // nothing is removed first
        AppendExtensionsToQStringList(filter, list);
        QCOMPARE(list, QStringList{"kept"} + appended);
    }

    // An attachment owns the thumbnails given to it so (deleting one when
    // another replaces it, and the last with itself) and leaves the others
    // to their owner; a clone has none.
    void attachmentThumbnails() {
        // Lives outside the block so that it outlasts both attachments. It is a local object, so
        // an attachment that deleted it would corrupt memory; the pixel read at the end needs it
        // intact.
        QImage kept(4, 4, QImage::Format_RGB32);
        kept.fill(Qt::red);
        {
            CFileAttachment a;
            QCOMPARE(GetThumbnail(a), static_cast<QImage*>(nullptr));
            SetThumbnail(a, new QImage(2, 2, QImage::Format_RGB32), true);
            auto* second = new QImage(3, 3, QImage::Format_RGB32);
            // Replacing the thumbnail deletes the 2 x 2 image, so no pointer to it may be used
            // from here on. The width of 3 confirms that the new one is in place.
            SetThumbnail(a, second, true);
            QCOMPARE(GetThumbnail(a), second);
            QCOMPARE(GetThumbnail(a)->width(), 3);
            std::unique_ptr<CFileAttachment> clone(a.Clone());
            QCOMPARE(GetThumbnail(*clone), static_cast<QImage*>(nullptr));
            // The false leaves ownership with the test, so destroying the clone at the end of the
            // block must not touch the image.
            SetThumbnail(*clone, &kept, false);
        }
        QCOMPARE(kept.pixel(0, 0), QColor(Qt::red).rgb());
    }
};
TMOX_QTEST_CLASS(CoreRecordsQtTest)

#include "CoreRecordsQt_test.moc"
