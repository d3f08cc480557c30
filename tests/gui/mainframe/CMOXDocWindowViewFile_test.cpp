// The main window's text viewer and its image comparison, from the
// commands through the devserver: View File twice on one file gives one view
// file window (restored from minimised, its text read again), another file
// its own window; a view asked while a modal dialog is open goes to the
// modal viewer; and Differences on two versions of an image whose tool is
// the built-in comparison opens the image comparison dialog with both
// versions.
#include <QBuffer>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/views/CMOXViewGraphicPane.h"
#include "gui/framework/views/CVRQFileTextEdit.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/operations/CMOXAdvancedDiffDlg.h"
#include "gui/panes/image/CMOXDifferencesPaneImage.h"
#include "gui/panes/image/CMOXGraphicDiffDlg.h"
#include "gui/panes/text/CMOXEditFileDlg.h"
#include "gui/panes/text/CMOXInternalTextPane.h"
#include "gui/panes/text/CMOXViewFileWindow.h"
#include "records/CMOXDiffMergeSettings.h"
#include "records/CMOXViewEditSettings.h"
#include "support/DevServer.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/ScriptTool.h"
#include "support/qt/MainWindowTest.h"

namespace {

struct Session {
    tmoxtest::DevServer server;
    std::unique_ptr<CMOXDocWindow> window;
    CMOXSourceView* view = nullptr;
    bool ok = false;
    explicit Session(const std::vector<std::string>& lines) {
        std::vector<std::string> args;
        for (const std::string& line : lines) args.insert(args.end(), {"--line", line});
        if (!mainwintest::StartServer(server, args)) return;
        mainwintest::SaveServer(server.port(), "demo", "demo");
        window.reset(new CMOXDocWindow);
        view = mainwintest::LogInWithSourceViewAt(*window, "Demo");
        ok = view != nullptr;
    }
    CMOXActions& actions() { return window->GetActions(); }
    QList<CMOXViewFileWindow*> ViewWindows() const {
        QList<CMOXViewFileWindow*> found;
        for (QWidget* widget : window->GetWindowList())
            if (auto* viewer = qobject_cast<CMOXViewFileWindow*>(widget)) found << viewer;
        return found;
    }
};

// Text files are viewed in the internal viewer.
void ViewTextInternally(CMOXDocWindow& window) {
    CMOXViewEditSettingsList list;
    for (bool viewer : {true, false})
        list.AddSetting(new CMOXViewEditSettings(CZQString("*.txt"), viewer, CMOXViewEditSettings::kInternal));
    window.GetUserOptions().SetViewEditSettings(list);
}

QString TextOf(CMOXViewFileWindow* window) { return window->GetPane()->m_texteditViewer->toPlainText(); }

// The seed line of one version of an image file: PNG bytes as escapes.
std::string ImageLine(const char* path, const char* version, const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    std::string line = std::string("file ") + path + " binary " + version + " 0 ";
    for (unsigned char byte : png) {
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\x%02x", byte);
        line += escape;
    }
    return line;
}

QImage Filled(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// With TMOX_TEST_PICTURES set (a folder), the window as shown, for a look.
void SavePicture(QWidget& widget, const char* name) {
    const QByteArray folder = qgetenv("TMOX_TEST_PICTURES");
    if (folder.isEmpty()) return;
    // Drawn once its window shows.
    if (!QTest::qWaitForWindowExposed(widget.window())) return;
    widget.grab().save(QString::fromUtf8(folder) + "/" + name + ".png");
}

}  // namespace

class CMOXDocWindowViewFileTest : public QObject {
    Q_OBJECT

private slots:
    void viewFileTwiceGivesOneWindow() {
        Session s({"file Demo/a.txt text 1 0 alpha\\n", "file Demo/b.txt text 1 0 beta\\n"});
        QVERIFY(s.ok);
        ViewTextInternally(*s.window);
        mainwintest::ModalAnswerer answers;
        s.window->activateWindow();
        QVERIFY(mainwintest::SelectFile(*s.view, QStringLiteral("a.txt")));
        QTRY_VERIFY_WITH_TIMEOUT(s.actions().actionViewFile->isEnabled(), 5000);
        s.actions().actionViewFile->m_pMenuAction->trigger();
        QCOMPARE(s.ViewWindows().size(), 1);
        QPointer<CMOXViewFileWindow> first = s.ViewWindows().first();
        QCOMPARE(first->windowTitle(), QStringLiteral("View File: Demo/a.txt"));
        QCOMPARE(TextOf(first), QStringLiteral("alpha\n"));
        QVERIFY(first->GetPane()->m_texteditViewer->isReadOnly());
        SavePicture(*first->GetGeometryWidget(), "view-file-window");

        // Minimised, its text changed: the second view brings it back with
        // the file's text.
        first->GetPane()->setText(QStringLiteral("something else"));
        first->GetGeometryWidget()->showMinimized();
        QTRY_VERIFY(first->GetGeometryWidget()->isMinimized());
        QVERIFY(mainwintest::SelectFile(*s.view, QStringLiteral("a.txt")));
        s.actions().actionViewFile->m_pMenuAction->trigger();
        QCOMPARE(s.ViewWindows().size(), 1);
        QCOMPARE(s.ViewWindows().first(), first.data());
        QCOMPARE(TextOf(first), QStringLiteral("alpha\n"));
        QVERIFY(!first->GetGeometryWidget()->isMinimized());
        auto* sub = qobject_cast<QMdiSubWindow*>(first->GetGeometryWidget());
        QVERIFY(sub);
        QCOMPARE(sub->mdiArea()->activeSubWindow(), sub);

        // Another file: a window of its own.
        QVERIFY(mainwintest::SelectFile(*s.view, QStringLiteral("b.txt")));
        s.actions().actionViewFile->m_pMenuAction->trigger();
        QCOMPARE(s.ViewWindows().size(), 2);
        QCOMPARE(TextOf(s.ViewWindows().last()), QStringLiteral("beta\n"));
        QCOMPARE(answers.messages(), QStringList());

        // Closed, the window goes; the next view opens a new one.
        first->GetGeometryWidget()->close();
        QTRY_VERIFY(!first);
        QVERIFY(mainwintest::SelectFile(*s.view, QStringLiteral("a.txt")));
        s.actions().actionViewFile->m_pMenuAction->trigger();
        QCOMPARE(s.ViewWindows().size(), 2);
        QVERIFY(s.window->IsRefreshAllowed());
    }

    // With a modal dialog open, a view goes to the modal viewer and no
    // window opens.
    void aViewUnderAModalDialogIsModal() {
        Session s({"file Demo/a.txt text 1 0 alpha\\n"});
        QVERIFY(s.ok);
        ViewTextInternally(*s.window);
        s.window->activateWindow();
        QVERIFY(mainwintest::SelectFile(*s.view, QStringLiteral("a.txt")));
        QTRY_VERIFY_WITH_TIMEOUT(s.actions().actionViewFile->isEnabled(), 5000);
        QDialog blocker(s.window.get());
        blocker.setObjectName(QStringLiteral("blocker"));
        QStringList seen;
        mainwintest::ModalAnswerer outer([&](QDialog* dialog) {
            if (dialog != &blocker) return;
            mainwintest::ModalAnswerer inner([&](QDialog* shown) {
                if (auto* viewer = qobject_cast<CMOXEditFileDlg*>(shown))
                    seen << viewer->windowTitle() + " | " + viewer->GetPane()->m_texteditViewer->toPlainText();
                else
                    seen << shown->objectName();
                shown->reject();
            });
            s.actions().actionViewFile->m_pMenuAction->trigger();
        });
        blocker.exec();
        QCOMPARE(seen, QStringList{"View File: Demo/a.txt | alpha\n"});
        QCOMPARE(s.ViewWindows().size(), 0);
    }

    // Differences on an image, its historic version 1 against version 2,
    // with the built-in image comparison as the tool: the comparison dialog
    // shows both versions (the older first) under their titles; its Close
    // ends it.
    void differencesOfTwoImageVersionsOpenTheImageComparison() {
        Session s({ImageLine("Demo/logo.png", "1", Filled(6, 4, qRgb(0, 0, 0))),
                   ImageLine("Demo/logo.png", "2", Filled(8, 4, qRgb(200, 0, 0)))});
        QVERIFY(s.ok);
        CMOXGraphicDiffDlg::RegisterAsGraphicDiffOpener(*s.window);
        tmoxqtest::UseTool(*s.window, "*.png", true, CMOXDiffMergeSettings::kIntegratedImageCompare, "");
        QStringList seen;
        tmoxqtest::Driver driver(
            {tmoxqtest::On<CMOXAdvancedDiffDlg>([&](CMOXAdvancedDiffDlg& d) {
                 d.m_buttonAdvanced->click();
                 d.m_radioHistoricVersion->click();
                 d.m_comboHistoricVersion->setCurrentIndex(d.m_comboHistoricVersion->findText("1"));
                 d.m_buttonDiff->click();
                 if (d.isVisible()) d.reject();
             }),
             tmoxqtest::On<CMOXGraphicDiffDlg>([&](CMOXGraphicDiffDlg& d) {
                 CMOXDifferencesPaneImage* pane = d.GetPane();
                 seen << d.windowTitle() << pane->m_labelImageOld->toolTip() << pane->m_labelImageNew->toolTip()
                      << pane->m_labelImageOldStatus->text() << pane->m_labelImageNewStatus->text();
                 pane->m_buttonShowCombinedImage->click();
                 seen << QString::number(pane->m_paneImageCombined->GetImage().pixel(0, 0), 16);
                 SavePicture(d, "image-comparison");
                 pane->m_buttonClose->click();
                 seen << (d.isVisible() ? "still open" : "closed");
             })});
        s.window->activateWindow();
        QVERIFY(mainwintest::SelectFile(*s.view, QStringLiteral("logo.png")));
        QTRY_VERIFY_WITH_TIMEOUT(s.actions().actionDifferences->isEnabled(), 5000);
        const QStringList boxes = driver.Run([&] { s.actions().actionDifferences->m_pMenuAction->trigger(); });
        QCOMPARE(boxes, QStringList());
        QVERIFY(driver.Done());
        QCOMPARE(seen.size(), 7);
        QCOMPARE(seen[0], QStringLiteral("Image Comparison"));
        QVERIFY2(seen[1].contains("logo.png") && seen[1].contains("Version 1"), qPrintable(seen[1]));
        QVERIFY2(seen[2].contains("logo.png") && seen[2].contains("Version 2"), qPrintable(seen[2]));
        QCOMPARE(seen[3], QStringLiteral("6x4x32"));
        QCOMPARE(seen[4], QStringLiteral("8x4x32"));
        QCOMPARE(seen[5], QStringLiteral("ffc80000"));
        QCOMPARE(seen[6], QStringLiteral("closed"));
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowViewFileTest)
#include "CMOXDocWindowViewFile_test.moc"
