// Texts from outside in the options dialogs: the server options a server
// hands out and the tool rows of the (default) user options. A text holding
// a right-to-left override and a line feed shows escaped in its field, so
// that it cannot pass for another; a field left as it shows gives back the
// text's own bytes (the options written back are the ones read), and one
// the user typed over is taken as typed.
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <functional>

#include "foundation/wire/CZQReqBuffer.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/widgets/CVRTextEdit.h"
#include "gui/options/CMOXServerOptionsDlg.h"
#include "gui/options/CMOXUserOptionsToolDlgs.h"
#include "records/CMOXOptions.h"
#include "records/CMOXUserOptions.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "OptionsDialogTest.h"

namespace {

// The bytes of a hostile text and, literally, how a field of one line
// shows it; the box of lines keeps its line feed.
const char kHostile[] = "ev\xE2\x80\xAEil\x0A.txt";
const char kShown[] = "ev\\u{202E}il\\x0A.txt";
const char kBoxShown[] = "ev\\u{202E}il\n.txt";
const char kHostileEntry[] = "*.ev\xE2\x80\xAEil";
const char kEntryShown[] = "*.ev\\u{202E}il";

QByteArray Wire(const CMOXOptions& o) {
    CZQReqBuffer b;
    o.WriteMembersToReqBuffer(b);
    return QByteArray(reinterpret_cast<const char*>(b.GetData()) + CZQReqBuffer::kHeaderSize,
                      static_cast<int>(b.GetLength() - CZQReqBuffer::kHeaderSize));
}

QByteArray Bytes(const CZQString& text) { return QByteArray(text.GetSafeStringPtr(), int(text.GetLength())); }

// Clicks OK of the dialog once it runs; whether it closed accepted.
template <class Dialog>
bool ClickOk(Dialog& dialog) {
    bool accepted = false;
    return optionstest::ClickOk(dialog, accepted).isEmpty() && accepted;
}

}  // namespace

class ShownNamesInOptionsTest : public QObject {
    Q_OBJECT

private slots:
    // Every field of the server options that shows a text the server sent:
    // escaped, and the options read back from the dialog unchanged.
    void serverOptionsShowAndKeepTheirTexts() {
        const CZQString hostile(kHostile);
        CMOXOptions source;
        source.m_smtpHost = hostile;
        source.m_smtpUsername = hostile;
        source.m_returnEmailName = hostile;
        source.m_returnEmailAddress = hostile;
        source.m_hyperlinkHostname = hostile;
        source.m_logEmailNotificationAddress = hostile;
        source.m_logReturnEmailAddress = hostile;
        source.m_autoUpdateSendToAddress = hostile;
        source.m_autoUpdateReturnAddress = hostile;
        source.m_updateCurrentVersion = hostile;
        source.m_updateAvailableVersion = hostile;
        source.m_eSignatureCertAndTestimony = hostile;
        source.m_guiffyIgnoreRegEx = hostile;
        // An exclusion list is stored by its entries: one entry of an override.
        source.GetFileExclusionManager().SetExcludedFileExtensions(CZQString(kHostileEntry));
        CMOXServerOptionsDlg dialog(nullptr, nullptr);
        dialog.SetServerOptionsToDlg(source, 1);
        const struct Row {
            const char* field;
            QString shown;
            const char* expected;
        } rows[] = {
            {"SMTP host", dialog.m_editSMTPHost->text(), kShown},
            {"SMTP user", dialog.m_editSMTPUsername->text(), kShown},
            {"return name", dialog.m_editNotifName->text(), kShown},
            {"return address", dialog.m_editNotifEmailAddr->text(), kShown},
            {"link host", dialog.m_editNotifHyperlinkHostname->text(), kShown},
            {"log send-to", dialog.m_editEmailNotifSendTo->text(), kShown},
            {"log return", dialog.m_editEmailNotifReturnAddr->text(), kShown},
            {"update send-to", dialog.m_editAutoUpdateSendToAddress->text(), kShown},
            {"update return", dialog.m_editAutoUpdateReturnAddress->text(), kShown},
            {"installed version", dialog.m_editUpdateInstalledVersion->text(), kShown},
            {"available version", dialog.m_editUpdateAvailableVersion->text(), kShown},
            {"excluded extensions", dialog.m_editIgnoreFilesByExtension->text(), kEntryShown},
            {"signature text", dialog.m_textESigCertAndTestimony->toPlainText(), kBoxShown},
            {"ignored expressions", dialog.m_editGuiffyRegEx->toPlainText(), kBoxShown},
        };
        for (const Row& row : rows) QVERIFY2(row.shown == QString::fromUtf8(row.expected), row.field);
        CMOXOptions out(true);
        dialog.GetServerOptionsFromDlg(out);
        QCOMPARE(Wire(out), Wire(source));
        // A field typed over is taken as typed; the others keep their bytes.
        dialog.m_editSMTPHost->setText(QStringLiteral("mail.example"));
        CMOXOptions typed(true);
        dialog.GetServerOptionsFromDlg(typed);
        QCOMPARE(Bytes(typed.GetSMTPHost()), QByteArray("mail.example"));
        QCOMPARE(Bytes(typed.GetReturnEmailAddress()), QByteArray(kHostile));
    }

    // The tool rows' fields (the default user options a server hands out
    // name the commands the client runs): escaped, and OK writes the row's
    // own bytes back.
    void toolRowsShowAndKeepTheirTexts() {
        const CZQString hostile(kHostile);
        CMOXViewEditSettingsList viewList;
        CMOXViewEditSettings viewRow(CZQString("*.c"), true, CMOXViewEditSettings::kSelected);
        viewRow.m_selected = hostile;
        CMOXUserOptionsViewEditDlg view(nullptr, &viewRow, nullptr, &viewList, false);
        CMOXExtensionFilterList filters;
        CMOXExtensionFilter filter;
        filter.m_description = hostile;
        filter.m_fileExtensions = CZQString("*.c");
        CMOXUserOptionsFilterExtensionsDlg filterDialog(nullptr, &filter, nullptr, &filters);
        const struct Row {
            const char* dialog;
            QLineEdit* field;
            std::function<bool()> ok;
            std::function<CZQString()> stored;
        } rows[] = {
            {"View/Edit Settings: the application", view.m_editSelectedApp, [&] { return ClickOk(view); },
             [&] { return viewRow.m_selected; }},
            {"File Extension Settings: the description", filterDialog.m_editDescription,
             [&] { return ClickOk(filterDialog); }, [&] { return filter.m_description; }},
        };
        for (const Row& row : rows) {
            QVERIFY2(row.field->text() == QString::fromUtf8(kShown), row.dialog);
            QVERIFY2(row.ok(), row.dialog);
            QVERIFY2(Bytes(row.stored()) == QByteArray(kHostile), row.dialog);
        }
    }

    // A picture of the server options' e-mail page when TMOX_SCREENSHOT_DIR
    // is set.
    void picture() {
        const QByteArray folder = qgetenv("TMOX_SCREENSHOT_DIR");
        if (folder.isEmpty()) QSKIP("TMOX_SCREENSHOT_DIR not set");
        CMOXOptions source;
        source.m_smtpHost = CZQString(kHostile);
        source.m_returnEmailName = CZQString(kHostile);
        source.m_returnEmailAddress = CZQString(kHostile);
        CMOXServerOptionsDlg dialog(nullptr, nullptr);
        dialog.SetServerOptionsToDlg(source, 1);
        dialog.ShowCategory("Email Servers");
        dialog.show();
        QVERIFY(dialog.grab().save(QDir(folder).filePath("server-options-shown-names.png")));
    }
};

TMOX_QTEST_CLASS(ShownNamesInOptionsTest)
#include "ShownNamesInOptions_test.moc"
