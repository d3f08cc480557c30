// The client document's services outside its windows: addresses and help
// topics handed to the desktop's handler as one argument each (no shell), the
// messages of a failed launch, printing to a PDF file, and the About box.
#include <cmath>
#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXAboutBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/MOXClientVersion.h"
#include "platform/qt/QtDesktopHandler.h"
#include "support/DevServer.h"
#include "support/qt/DesktopHandlerStandIn.h"
#include "support/qt/EventLoopPoll.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/ScriptTool.h"

namespace {

// The parts of the address after the version are fixed, so a topic is tested by appending its
// query piece to this string, and a bare help call must give exactly this string. The version
// comes from the same function the client offers, so these expectations follow a version change by
// themselves.
const QString kHelp = QStringLiteral("http://help.tavrinmox.com/help.php?product=tavrin&version=%1&type=moxclient/")
                          .arg(MOXClientVersionNumber());

// Shared by both failure cases in aFailedLaunchSaysSo: the browser and the help launch show this
// same text, and only the window title tells them apart.
const QString kLaunchFailed = QStringLiteral(
    "Unable to launch the browser. Please make sure your browser is configured and working properly.");

// Title and text of the next modal message box, closed at once.
struct NextMessage {
    // Declared before the driver, because the driver's step writes into them through the captured
    // this: they exist before the driver does and are destroyed after it. For the same reason the
    // object must stay where it was built.
    QString title, text;
    tmoxqtest::Driver driver{{[this](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) return false;
        title = box->windowTitle();
        text = box->text();
        box->reject();
        return true;
    }}};
    // Starting here means the object must be built before the call that opens the box. That call
    // blocks while the box is open, so nothing placed after it could close the box.
    NextMessage() { driver.Start(); }
};

}  // namespace

// A slot that needs a document builds its own, so launches and messages do not carry over through
// it. The splash picture is different: it is loaded for the whole process, so the About box slots
// load or unload it themselves and do not rely on the order in which slots run.
class CMOXClientDocHelpTest : public QObject {
    Q_OBJECT

private slots:
    void addressesReachTheHandlerAsOneArgument() {
        const struct {
            const char* address;
            const char* opened;
        } rows[] = {
            {"www.example.com/page?a=1&b=2", "http://www.example.com/page?a=1&b=2"},
            {"HTTPS://EXAMPLE.ORG/x", "HTTPS://EXAMPLE.ORG/x"},
            {"mailto:ann@example.com", "mailto:ann@example.com"},
            {"ftp.example.org/file.zip", "ftp.example.org/file.zip"},
            {"tmox://server/branch", "tmox://server/branch"},
            {"\\\\server\\share", "\\\\server\\share"},
            {"nosuchscheme://nowhere", "http://nosuchscheme://nowhere"},
            {"--help", "http://--help"},
            {"a b; rm -rf ~ $(id) `id`", "http://a b; rm -rf ~ $(id) `id`"},
        };
        tmoxqtest::DesktopHandlerStandIn handler;
        CMOXClientDoc doc;
        QStringList expected;
        for (const auto& row : rows) {
            QVERIFY(doc.OpenBrowserToAddress(CZQString(row.address), nullptr));
            expected << QString::fromUtf8(row.opened);
        }
        // The mail call goes on the same list as the browser calls, which makes ten expected
        // starts: nine rows and this one.
        QVERIFY(doc.OpenEmailClientToAddress(CZQString("mailto:bob@example.com"), nullptr));
        expected << QStringLiteral("mailto:bob@example.com");
        const QList<QStringList> starts = handler.Starts(expected.size());
        // A failed QCOMPARE leaves the slot, so the loop below never indexes past the end of the
        // expected list.
        QCOMPARE(starts.size(), expected.size());
        // Comparing with a list of one element is what proves the address was not split: the row
        // with "a b; rm" would otherwise show up as several arguments.
        for (int i = 0; i < starts.size(); ++i) QCOMPARE(starts[i], QStringList{expected[i]});
    }

    void aTargetIsNeverAnOption() {
        // The dash matters only at the very start: "-x file" becomes "./-x file", still the same
        // relative file, while "/tmp/-x" begins with a slash and stays as it is.
        QCOMPARE(QtDesktopHandlerArguments(QStringLiteral("-x file")), QStringList{QStringLiteral("./-x file")});
        QCOMPARE(QtDesktopHandlerArguments(QStringLiteral("/tmp/-x")), QStringList{QStringLiteral("/tmp/-x")});
        tmoxqtest::DesktopHandlerStandIn handler;
        CMOXClientDoc doc;
        QVERIFY(doc.ExecuteApplication(CZQString("--version")));
        // An empty name is refused with false. The comparison below expects one start in all, the
        // one for "--version", so the refusal must not have started the handler.
        QVERIFY(!doc.ExecuteApplication(CZQString()));
        QCOMPARE(handler.Starts(1), QList<QStringList>{QStringList{QStringLiteral("./--version")}});
    }

    // A program started for one document gets it as its one argument, a
    // name beginning with "-" made a relative path; a program that is not
    // there answers false with the reason.
    void aProgramStartedForADocument() {
        const struct {
            const char* document;
            const char* argument;
        } rows[] = {
            {"/tmp/notes; rm -rf ~.txt", "/tmp/notes; rm -rf ~.txt"},
            {"-n file", "./-n file"},
        };
        CMOXClientDoc doc;
        for (const auto& row : rows) {
            // A fresh tool for each row, so that the arguments read back belong to this row's run
            // and not to the one before.
            const tmoxqtest::ScriptTool tool;
            CZQString error;
            QVERIFY(doc.ExecuteApplication(CZQString::fromUTF8(tool.Program().c_str()), CZQString(row.document),
                                           &error));
            QVERIFY(tool.Ran());
            // For the second row the expected bytes are "[./-n file]": one pair of brackets around
            // the whole name, its space included.
            QCOMPARE(tmoxqtest::Bracketed(tool.Arguments()), QByteArray("[") + row.argument + "]");
            QVERIFY(tool.WaitForExit());
        }
        // A new string, separate from those in the loop, so a reason found in it can only come
        // from this call.
        CZQString error;
        QVERIFY(!doc.ExecuteApplication(CZQString("/nonexistent/tool"), CZQString("/tmp/a.txt"), &error));
        QVERIFY(!error.IsEmpty());
    }

    void helpTopicsFromTheirAliases() {
        // In these rows only plain ASCII letters survive: spaces, dashes, digits and the "ü" are
        // dropped, and the tab's letters follow the alias's, as in "Diff" and "Merge-Tab 1" giving
        // "DiffMergeTab". An empty alias adds no topic at all, but "1 2 3" is not empty and so
        // still adds "&topic=" with nothing behind it.
        const struct {
            const char* alias;
            const char* tab;
            const char* topic;
        } rows[] = {
            {"Check-in Dialog 2", "", "&topic=CheckinDialog"},
            {"Diff", "Merge-Tab 1", "&topic=DiffMergeTab"},
            {"", "", ""},
            {"1 2 3", "", "&topic="},
            {"Zürich", "", "&topic=Zrich"},
        };
        tmoxqtest::DesktopHandlerStandIn handler;
        CMOXClientDoc doc;
        QStringList expected;
        for (const auto& row : rows) {
            QVERIFY(doc.OnF1HelpByAlias(CZQString(row.alias), CZQString(row.tab), nullptr));
            expected << kHelp + QString::fromUtf8(row.topic);
        }
        // The loop variable has one type, so the three methods must keep the same signature. Each
        // is expected to open the bare help address without a topic.
        for (auto show : {&CMOXClientDoc::OnF1HelpShowIndex, &CMOXClientDoc::OnF1HelpShowContents,
                          &CMOXClientDoc::OnF1HelpShowSearch}) {
            QVERIFY((doc.*show)(nullptr));
            expected << kHelp;
        }
        QCOMPARE(handler.Targets(expected.size()), expected);
        // The browser name starts as "x" so that finding it empty afterwards shows the call
        // cleared it.
        CZQString browser("x"), address;
        QVERIFY(doc.CheckHelpSettings(browser, address, nullptr));
        QVERIFY(browser.IsEmpty());
        QVERIFY(!address.BeginsWith(CZQString("http")));
    }

    void aFailedLaunchSaysSo() {
        tmoxqtest::DesktopHandlerStandIn handler;
        handler.Missing();
        CMOXClientDoc doc;
        {
            // Each case has its own scope, so the first message's driver is gone before the second
            // one starts waiting for a box.
            NextMessage message;
            QVERIFY(!doc.OpenBrowserToAddress(CZQString("www.example.com"), nullptr));
            QCOMPARE(message.title, QStringLiteral("Unable to Launch Browser"));
            QCOMPARE(message.text, kLaunchFailed);
        }
        {
            NextMessage message;
            QVERIFY(!doc.OnF1HelpByAlias(CZQString("Topic"), nullptr));
            QCOMPARE(message.title, QStringLiteral("Browse Help File"));
            QCOMPARE(message.text, kLaunchFailed);
        }
        CZQString error;
        // This form, given a target without a document, answers false and leaves the error empty,
        // unlike the form with a document, which must give a reason when the program is not there.
        QVERIFY(!doc.ExecuteApplication(CZQString("/tmp"), &error));
        QVERIFY(error.IsEmpty());
        QVERIFY(handler.Starts().isEmpty());
    }

    void printingToAPdfFile() {
        CMOXClientDoc doc;
        QWidget parent;
        QStringList shown;
        {
            tmoxqtest::Driver watch({});
            // No dialog is expected here. Should one open, it is noted by class name and rejected,
            // so the blocked call returns and the comparison after this scope fails with that name
            // instead of the test hanging.
            watch.Otherwise([&](QWidget* modal) {
                shown << QString::fromLatin1(modal->metaObject()->className());
                if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
                return true;
            });
            watch.Start();
            // The three refusals: no parent window with good text, then a parent with empty text,
            // once for plain text and once for HTML.
            QVERIFY(!doc.PrintStringAsPlainText(nullptr, CZQString("text")));
            QVERIFY(!doc.PrintStringAsPlainText(&parent, CZQString()));
            QVERIFY(!doc.PrintStringAsHTML(&parent, CZQString()));
            // Nothing open now, nor after what the calls left for the event loop.
            QVERIFY(!QApplication::activeModalWidget());
            QVERIFY(tmoxqtest::AfterQueuedWork());
            QVERIFY(!QApplication::activeModalWidget());
        }
        QCOMPARE(shown, QStringList());

        QTemporaryDir folder;
        const struct {
            bool html;
            const char* text;
        } rows[] = {{false, "line one\nline <two> & three\n"}, {true, "<h1>Report</h1><p>a &amp; b</p>"}};
        for (const auto& row : rows) {
            const QString pdf =
                folder.filePath(row.html ? QStringLiteral("html.pdf") : QStringLiteral("plain.pdf"));
            const CZQString text(row.text);
            tmoxqtest::Driver driver({tmoxqtest::PrintToPdf(pdf)});
            // Set inside the lambda, because the print call runs within the driver's Run and its
            // result has to be carried out to the checks below.
            bool printed = false;
            driver.Run([&] {
                printed = row.html ? doc.PrintStringAsHTML(&parent, text)
                                   : doc.PrintStringAsPlainText(&parent, text);
            });
            QVERIFY(printed);
            QVERIFY(driver.Done());
            QFile file(pdf);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // Only the five-byte signature that opens a PDF is compared. The printed content
            // itself is not examined.
            QVERIFY(file.read(5) == "%PDF-");
        }
    }

    void aboutBoxOnlyWithItsPicture() {
        // Another slot may already have loaded the pictures into this process, so they are
        // unloaded first. This also lets the load further down answer true, since it answers false
        // when they are already there.
        MOXUnloadAllResources();
        QVERIFY(!CMOXAboutBox::HasSplashPicture());
        CMOXClientDoc doc;
        QStringList shown;
        {
            tmoxqtest::Driver watch({});
            watch.Otherwise([&](QWidget* modal) {
                shown << modal->windowTitle();
                modal->close();
                return true;
            });
            // A failing QVERIFY inside this lambda returns from the lambda only. The failure is
            // recorded, and the slot carries on with the lines after Run.
            watch.Run([&] {
                doc.ShowMOXAboutBox(nullptr);
                QVERIFY(!QApplication::activeModalWidget());
                QVERIFY(tmoxqtest::AfterQueuedWork());
                QVERIFY(!QApplication::activeModalWidget());
            });
        }
        QCOMPARE(shown, QStringList());

        QVERIFY(MOXLoadAllResources());
        QVERIFY(CMOXAboutBox::HasSplashPicture());
        QString title;
        // The temporary driver lives until the end of the whole statement, so it covers the Run
        // call, and the title it captured by reference is filled in before the comparison.
        tmoxqtest::Driver({[&](QWidget* box) {
            title = box->windowTitle();
            box->close();
            return true;
        }}).Run([&] { doc.ShowMOXAboutBox(nullptr); });
        QCOMPARE(title, QStringLiteral("About Tavrin MOX"));
    }

    void aboutBoxShowsTheServersText() {
        MOXLoadAllResources();
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw"}), server.error().c_str());
        CMOXClientDoc doc;
        doc.Comms()->SetReplyWaitSeconds(10);
        // The test only sets the parameters and never connects by itself, so the server's text can
        // reach the box only through what ShowMOXAboutBox does with them.
        doc.Comms()->SetConnectionParameters("127.0.0.1", server.port(), CZQString(), "ann", "pw", "tests", false,
                                             false, false);
        QStringList texts;
        tmoxqtest::Driver({[&](QWidget* box) {
            // The labels are read before the box is closed, while they certainly still exist.
            for (QLabel* label : box->findChildren<QLabel*>()) texts << label->text();
            box->close();
            return true;
        }}).Run([&] { doc.ShowMOXAboutBox(nullptr); });
        QVERIFY(texts.contains(QStringLiteral("Server")));
        QVERIFY(texts.contains(QStringLiteral("Tavrin MOX development server")));
    }

    void aboutBoxLayout() {
        MOXLoadAllResources();  // false when already loaded
        QVERIFY(CMOXAboutBox::HasSplashPicture());
        // Markup on purpose: the labels must be plain text, so the tags are shown as written and
        // the image reference is not followed.
        const QString server = QStringLiteral("<b>Server</b> 9.1 <img src=\"file:///etc/x\">");
        // The cast gives both entries the same pointer type, without which the braced list has no
        // type to deduce. Null stands for a box without a server text.
        for (const QString* serverText : {static_cast<const QString*>(nullptr), &server}) {
            CMOXAboutBox box(nullptr, MOXClientVersionText(), serverText);
            QCOMPARE(box.windowTitle(), QStringLiteral("About Tavrin MOX"));
            QCOMPARE(box.size(), g_ppixmapMOXSplashScreen->size());
            // Equal minimum and maximum sizes mean the user cannot resize the box away from the
            // size of its picture.
            QCOMPARE(box.minimumSize(), box.maximumSize());
            QStringList texts;
            for (QLabel* label : box.findChildren<QLabel*>()) {
                if (label->text().isEmpty()) continue;
                texts << label->text();
                // The legal notice has its own position and colour, so it skips the checks below,
                // which hold for the version lines alone.
                if (label->objectName() == QStringLiteral("legalNotice")) {
                    QCOMPARE(label->pos(), QPoint(18, 271));
                    QVERIFY(label->styleSheet().contains(QStringLiteral("#ACADAE")));
                    continue;
                }
                QCOMPARE(label->x(), 93);
                QCOMPARE(label->height(), 20);
                // The width follows the text: a text 100 pixels wide needs a label of 130.
                QCOMPARE(label->width(), label->fontMetrics().horizontalAdvance(label->text()) + 30);
                QCOMPARE(label->textFormat(), Qt::PlainText);
                QVERIFY(label->styleSheet().contains(QStringLiteral("#797878")));
            }
            // The comparison covers order as well as content: three texts without a server, five
            // with one.
            QStringList expected{QStringLiteral("Client"), MOXClientVersionText()};
            if (serverText) expected << QStringLiteral("Server") << server;
            expected << CMOXAboutBox::LegalNotice();
            QCOMPARE(texts, expected);
            // The picture and its labels only: no button of its own.
            QVERIFY(box.findChildren<QAbstractButton*>().isEmpty());
            // The version is written out in full, so a new version or another platform fails here
            // until this line is changed too.
            QCOMPARE(MOXClientVersionText(), QStringLiteral("2018.2.0 Build 06 (Linux/x86-64)"));
            QVERIFY(CMOXAboutBox::LegalNotice().contains(QChar(0x00A9)));
            QVERIFY(!CMOXAboutBox::LegalNotice().contains(QStringLiteral("(c)")));
            QCOMPARE(CMOXAboutBox::LegalNotice().count(QLatin1Char('\n')), 1);
            if (serverText) {
                box.show();
                // The box must be on screen before it is grabbed for the saved picture.
                QVERIFY(QTest::qWaitForWindowExposed(&box));
                QVERIFY(box.grab().save(tmoxqtest::TestOutputPath(QStringLiteral("about-box.png"))));
            }
        }
    }

    // Every text of the box reads against the picture beneath it: each
    // pixel under a label's text differs from the text's colour by a
    // contrast of at least 3 to 1 (the version lines lay grey over the mark
    // and a middle purple, at 1.2 to 1).
    void aboutBoxTextsReadOnThePicture() {
        MOXLoadAllResources();
        const QString server = QStringLiteral("Tavrin MOX development server");
        CMOXAboutBox box(nullptr, MOXClientVersionText(), &server);
        const QImage picture = g_ppixmapMOXSplashScreen->toImage();
        // The WCAG relative luminance: each sRGB channel is made linear, then weighted by how
        // bright the eye sees it. The ink #797878 comes to about 0.19, which gives a contrast of
        // about 4.8 on black and 4.4 on white.
        const auto luminance = [](QColor c) {
            const auto channel = [](double v) {
                return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
        };
        int labels = 0;
        for (QLabel* label : box.findChildren<QLabel*>()) {
            if (label->text().isEmpty()) continue;
            ++labels;
            // A label whose style lacks the notice's colour is taken to use the version lines'
            // colour. aboutBoxLayout checks that those labels really carry it.
            const QColor ink(label->styleSheet().contains("#ACADAE") ? "#ACADAE" : "#797878");
            const QRect text = label->fontMetrics().boundingRect(QRect(), 0, label->text());
            // Measured from the text and not from the label, which is wider than its text. The
            // label's position serves directly as a pixel position in the picture, because box and
            // picture have the same size.
            const QRect under(label->pos(), QSize(text.width(), std::min(text.height(), label->height())));
            // Starts above any possible contrast, the highest being 21 for white on black (1.05 /
            // 0.05), so the first pixel replaces it.
            double worst = 100;
            // QRect's bottom and right are the last row and column inside the rectangle, hence the
            // inclusive comparisons.
            for (int y = under.top(); y <= under.bottom(); ++y)
                for (int x = under.left(); x <= under.right(); ++x) {
                    const double a = luminance(ink), b = luminance(picture.pixelColor(x, y));
                    // The lighter value is always put on top, so the ratio is at least 1 whether
                    // the text is lighter or darker than the picture.
                    worst = std::min(worst, (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05));
                }
            QVERIFY2(worst >= 3.0, qPrintable(label->text() + QStringLiteral(": ") + QString::number(worst)));
        }
        // Guards against a loop that passes because it found nothing: two captions, two version
        // texts and the legal notice must all have been measured.
        QCOMPARE(labels, 5);
    }
};
TMOX_QTEST_CLASS(CMOXClientDocHelpTest)

#include "CMOXClientDocHelp_test.moc"
