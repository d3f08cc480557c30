// The issue-tracker texts of the attach command and the integration menu:
// which name takes the placeholder, and a provider name cut to 12 bytes
// without splitting a character.
#include <QtTest>

#include "gui/mainframe/CMOXDocWindow.h"
#include "support/qt/QtTestMain.h"

class CMOXDocWindowIssueTextsTest : public QObject {
    Q_OBJECT

private slots:
    void textsPerIntegration() {
        const struct {
            bool enabled;
            bool plugin;
            const char* provider;
            const char* command;
            const char* menu;
        } rows[] = {
            {false, false, "", "Attach to Pelcor ALM...", "Pelcor ALM &Integration"},
            {true, false, "", "Attach to Pelcor ALM...", "Pelcor ALM &Integration"},
            {true, true, "Issue Tracker Cloud", "Attach to...", "Issue Tracke &Integration"},
            {false, true, "Issue Tracker Cloud", "Attach to Issue Tracke...", "Issue Tracke &Integration"},
            {false, true, "Short", "Attach to Short...", "Short &Integration"},
            {false, true, "Twelve bytes", "Attach to Twelve bytes...", "Twelve bytes &Integration"},
            // A two-byte character on bytes 12 and 13 is left out whole.
            {false, true, "ABCDEFGHIJK\xc3\x89toile", "Attach to ABCDEFGHIJK...", "ABCDEFGHIJK &Integration"},
        };
        for (const auto& row : rows) {
            QString command, menu;
            CMOXDocWindow::MOXExternalIssueTexts(row.enabled, row.plugin, CZQString(row.provider), command, menu);
            QCOMPARE(command, QString::fromUtf8(row.command));
            if (row.plugin) QCOMPARE(menu, QString::fromUtf8(row.menu));
        }
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowIssueTextsTest)
#include "CMOXDocWindowIssueTexts_test.moc"
