// The server log window from the Server Log command through the devserver:
// pages and level filters, the details, Delete All and Delete by Date, Save
// As of each range in both formats (date ranges over several replies),
// read-only and unwritable targets, Print; the print and save options'
// checks; the indexing server log window from the server options.
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>
#include <fstream>
#include <memory>
#include <sys/stat.h>

#include "comms/CMOXComms.h"
#include "gui/admin/serverlog/CDeleteLogByDateDlg.h"
#include "gui/admin/serverlog/CMOXViewServerLogDlg.h"
#include "gui/admin/serverlog/CServerLogPrintSaveOptionsDlg.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/options/CMOXServerOptionsDlg.h"
#include "protocol/CMOXRequestServerLog.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

using tmoxqtest::Answer;
using tmoxqtest::Driver;
using tmoxqtest::On;

// A devserver recording its requests (the extra arguments: log entries,
// faults), and a main window logged in to it.
class Session {
public:
    explicit Session(std::vector<std::string> extra = {}) {
        m_record = m_dir.file("requests");
        std::vector<std::string> args{"--fault", "record=" + m_record};
        args.insert(args.end(), extra.begin(), extra.end());
        m_started = mainwintest::StartServer(m_server, args);
        if (!m_started) return;
        mainwintest::SaveServer(m_server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        m_window = std::make_unique<CMOXDocWindow>();
        mainwintest::ModalAnswerer login;
        m_loggedIn = m_window->InitAfterShow() && m_window->IsLoggedIn();
        if (m_loggedIn) m_window->show();
    }
    bool ok() const { return m_started && m_loggedIn; }
    CMOXDocWindow& window() { return *m_window; }
    int Requests(int type) const { return mainwintest::RecordedRequests(QString::fromStdString(m_record), type); }
    std::string file(const std::string& name) const { return m_dir.file(name); }

private:
    tmoxtest::TempDir m_dir;
    std::string m_record;
    tmoxtest::DevServer m_server;
    std::unique_ptr<CMOXDocWindow> m_window;
    bool m_started = false;
    bool m_loggedIn = false;
};

QStringList Column(const QTreeWidget* list, int column) {
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) out << list->topLevelItem(i)->text(column);
    return out;
}

QStringList Pages(const QComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
    return out;
}

void Choose(QComboBox* combo, const QString& text) {
    combo->setCurrentText(text);
    emit combo->activated(combo->currentIndex());
}

// Save As with the options set by act and the file dialog answered with
// path; the boxes shown.
QStringList SaveAs(CMOXViewServerLogDlg& d, const std::function<void(CServerLogPrintSaveOptionsDlg&)>& act,
                   const QString& path, std::deque<tmoxqtest::Step> more = {}) {
    std::deque<tmoxqtest::Step> steps{On<CServerLogPrintSaveOptionsDlg>([act](CServerLogPrintSaveOptionsDlg& o) {
                                          act(o);
                                          o.m_buttonOK->click();
                                      }),
                                      tmoxqtest::ChooseFile(path)};
    for (auto& step : more) steps.push_back(step);
    Driver driver(std::move(steps));
    return driver.Run([&d] { d.m_buttonSaveAs->click(); });
}

int Lines(const std::string& text, const std::string& start) {
    int count = 0;
    for (size_t at = 0; (at = text.find("\n" + start, at)) != std::string::npos; ++at) ++count;
    return count;
}

}  // namespace

class CMOXViewServerLogDlgTest : public QObject {
    Q_OBJECT

private slots:
    // From the command: the built-in 45 entries on one page, newest first;
    // the selected entry's details, its message whole.
    void fromTheCommand() {
        Session s({"--line", "logentry 1 5 ann Demo first\\nsecond\\rthird", "--line", "logentry 1 7 bob Docs odd"});
        QVERIFY(s.ok());
        QStringList pages, levels, details;
        int rows = 0;
        bool saveOn = false;
        Driver driver({On<CMOXViewServerLogDlg>([&](CMOXViewServerLogDlg& d) {
            pages = Pages(d.m_comboPage);
            rows = d.m_treewidgetEvents->topLevelItemCount();
            levels = Column(d.m_treewidgetEvents, 1);
            saveOn = d.m_buttonSaveAs->isEnabled() && d.m_buttonPrint->isEnabled();
            if (rows == 0) {
                d.reject();
                return;
            }
            d.m_treewidgetEvents->topLevelItem(0)->setSelected(true);
            details << d.m_editLogLevel->text() << d.m_editErrorNum->text() << d.m_editLogMessage->toPlainText()
                    << d.m_editDatabase->text() << d.m_editUser->text()
                    << d.m_treewidgetEvents->topLevelItem(0)->text(3);
            // A level past Information shows only with the less severe ones,
            // and reads "Information".
            Choose(d.m_comboFilterModifier, "and Less Severe");
            levels = Column(d.m_treewidgetEvents, 1);
            d.reject();
        })});
        const QStringList shown =
            driver.Run([&] { s.window().GetActions().actionViewServerLog->m_pMenuAction->trigger(); });
        QCOMPARE(shown, QStringList());
        QCOMPARE(rows, 1);
        QCOMPARE(pages.size(), 1);
        QVERIFY2(pages[0].startsWith("Page 1 of 1  (") && pages[0].endsWith(" - start)"), qPrintable(pages[0]));
        QCOMPARE(levels, (QStringList{"Information", "Information"}));
        QVERIFY(saveOn);
        QCOMPARE(details, (QStringList{"Information", "1", "first\nsecond\nthird", "Demo", "ann",
                                       "first second third"}));
    }

    // A message from the server shows so that it cannot pass for another:
    // a right-to-left override escaped in the row and the details, its line
    // feed a blank in the row and a line in the details, a carriage return
    // ending a line there too.
    void messagesShowAsTheyAre() {
        Session s({"--line", "logentry 1 5 ann Demo Lab\\xE2\\x80\\xAE\\nnext\\r\\nlast\\x01"});
        QVERIFY(s.ok());
        QString row, details;
        Driver driver({On<CMOXViewServerLogDlg>([&](CMOXViewServerLogDlg& d) {
            if (d.m_treewidgetEvents->topLevelItemCount() == 1) {
                d.m_treewidgetEvents->topLevelItem(0)->setSelected(true);
                row = d.m_treewidgetEvents->topLevelItem(0)->text(3);
                details = d.m_editLogMessage->toPlainText();
            }
            d.reject();
        })});
        driver.Run([&] { s.window().GetActions().actionViewServerLog->m_pMenuAction->trigger(); });
        const struct {
            const char* where;
            QString text, expected;
        } rows[] = {
            {"row", row, QStringLiteral("Lab\\u{202E} next  last\\x01")},
            {"details", details, QStringLiteral("Lab\\u{202E}\nnext\nlast\\x01")},
        };
        for (const auto& r : rows) QVERIFY2(r.text == r.expected, qPrintable(QString("%1: %2").arg(r.where, r.text)));
    }

    // Level filters and pages of 500: each filter's rows; a page chosen
    // keeps its index across a filter change until the new filter has
    // fewer pages; an empty result offers nothing to save or print.
    void filtersAndPages() {
        Session s({"--line", "logentry 1100 5 ann Demo info %n", "--line", "logentry 30 3 bob Docs warn %n",
                   "--line", "logentry 9 1 bob Docs severe %n"});
        QVERIFY(s.ok());
        CMOXViewServerLogDlg d(&s.window(), &s.window());
        QCOMPARE(d.m_comboPage->count(), 3);
        QCOMPARE(d.m_treewidgetEvents->topLevelItemCount(), 500);
        d.m_comboPage->setCurrentIndex(2);
        emit d.m_comboPage->activated(2);
        QCOMPARE(d.m_treewidgetEvents->topLevelItemCount(), 139);
        struct Row {
            const char* level;
            const char* modifier;
            int rows;
            int pages;
        };
        for (const Row& row : {Row{"Warning", "Only", 30, 1}, Row{"Warning", "and More Severe", 39, 1},
                               Row{"Warning", "and Less Severe", 500, 3}, Row{"Severe Error", "Only", 9, 1}}) {
            d.m_comboPage->setCurrentIndex(0);
            d.m_comboFilter->setCurrentText(row.level);
            Choose(d.m_comboFilterModifier, row.modifier);
            QVERIFY2(d.m_treewidgetEvents->topLevelItemCount() == row.rows, row.modifier);
            QVERIFY2(d.m_comboPage->count() == row.pages, row.modifier);
            QVERIFY2(d.m_comboPage->currentIndex() == 0, row.modifier);
        }
        const QStringList levels = Column(d.m_treewidgetEvents, 1);
        QCOMPARE(QSet<QString>(levels.begin(), levels.end()), QSet<QString>{"Severe Error"});
        // A page index kept across a filter with fewer pages is past them:
        // nothing shows and the combo has no current page; the next load
        // asks for the first page.
        d.m_comboFilterModifier->setCurrentText("and More Severe");
        Choose(d.m_comboFilter, "Information");
        d.m_comboPage->setCurrentIndex(2);
        emit d.m_comboPage->activated(2);
        QCOMPARE(d.m_treewidgetEvents->topLevelItemCount(), 139);
        Choose(d.m_comboFilter, "Warning");
        QCOMPARE(d.m_comboPage->currentIndex(), -1);
        QCOMPARE(d.m_treewidgetEvents->topLevelItemCount(), 0);
        QVERIFY(!d.m_buttonSaveAs->isEnabled());
        d.slotRefreshViewWithFilters();
        QCOMPARE(d.m_comboPage->currentIndex(), 0);
        QCOMPARE(d.m_treewidgetEvents->topLevelItemCount(), 39);
    }

    // Delete All asks first (No: nothing sent, nothing reloaded); Delete by
    // Date sends the cut-off only after OK and reloads either way.
    void deleting() {
        Session s;
        QVERIFY(s.ok());
        CMOXViewServerLogDlg d(&s.window(), &s.window());
        const int loads = s.Requests(CMOXGetFilteredServerLog::kType);
        Driver no({Answer("&No")});
        QCOMPARE(no.Run([&] { d.m_buttonDeleteAll->click(); }),
                 QStringList{"Are you sure you want to delete ALL log entries on the server?"});
        QCOMPARE(s.Requests(CMOXClearServerLog::kType), 0);
        QCOMPARE(s.Requests(CMOXGetFilteredServerLog::kType), loads);

        Driver cancel({On<CDeleteLogByDateDlg>([](CDeleteLogByDateDlg& by) {
            QCOMPARE(by.windowTitle(), QString("Delete Entries By Date"));
            by.m_buttonCancel->click();
        })});
        cancel.Run([&] { d.m_buttonDeleteByDate->click(); });
        QCOMPARE(s.Requests(CMOXClearServerLog::kType), 0);
        QCOMPARE(s.Requests(CMOXGetFilteredServerLog::kType), loads + 1);

        // The built-in entries run from 08:00 UTC on 2021-03-01, one a minute.
        Driver byDate({On<CDeleteLogByDateDlg>([](CDeleteLogByDateDlg& by) {
            QDateTime cut(QDate(2021, 3, 1), QTime(8, 30, 0), Qt::UTC);
            by.m_datetimeDeleteOlderThan->setDateTime(cut.toLocalTime());
            by.m_buttonOk->click();
        })});
        QCOMPARE(byDate.Run([&] { d.m_buttonDeleteByDate->click(); }), QStringList());
        QCOMPARE(d.m_treewidgetEvents->topLevelItemCount(), 15);

        Driver yes({Answer("&Yes")});
        yes.Run([&] { d.m_buttonDeleteAll->click(); });
        QCOMPARE(d.m_treewidgetEvents->topLevelItemCount(), 0);
        QCOMPARE(Pages(d.m_comboPage), QStringList{"No records to display"});
        QVERIFY(!d.m_buttonSaveAs->isEnabled() && !d.m_buttonPrint->isEnabled());
    }

    // Save As of every range: all pages in one request of 2500, the current
    // page from the rows themselves, a page range page by page, a date
    // range over the replies the server cuts it into; HTML and text.
    void savingRanges() {
        Session s({"--line", "logentry 1200 5 ann Demo <b>entry</b> & %n", "--fault", "log-range-cut=100"});
        QVERIFY(s.ok());
        CMOXViewServerLogDlg d(&s.window(), &s.window());
        QCOMPARE(d.m_comboPage->count(), 3);
        const int pageLoads = s.Requests(CMOXGetFilteredServerLog::kType);

        const QString all = QString::fromStdString(s.file("all.html"));
        QCOMPARE(SaveAs(d, [](CServerLogPrintSaveOptionsDlg& o) { o.m_radioAll->setChecked(true); }, all),
                 QStringList());
        std::string html = tmoxtest::TempDir::read(all.toStdString());
        QCOMPARE(Lines(html, "<TR><TD NOWRAP>"), 1200);
        QVERIFY(html.find("&lt;b&gt;entry&lt;/b&gt; &amp; 1200") != std::string::npos);
        QCOMPARE(s.Requests(CMOXGetFilteredServerLog::kType), pageLoads + 1);

        const QString page = QString::fromStdString(s.file("page.txt"));
        SaveAs(d, [](CServerLogPrintSaveOptionsDlg& o) { o.m_comboFormat->setCurrentIndex(1); }, page);
        std::string text = tmoxtest::TempDir::read(page.toStdString());
        QCOMPARE(Lines(text, ""), 2 + 500);
        QCOMPARE(s.Requests(CMOXGetFilteredServerLog::kType), pageLoads + 1);

        const QString range = QString::fromStdString(s.file("range.txt"));
        SaveAs(d,
               [](CServerLogPrintSaveOptionsDlg& o) {
                   o.m_comboFormat->setCurrentIndex(1);
                   o.m_radioPages->setChecked(true);
                   o.m_editFromPage->setText("2");
                   o.m_editThroughPage->setText("3");
               },
               range);
        QCOMPARE(Lines(tmoxtest::TempDir::read(range.toStdString()), ""), 2 + 700);
        QCOMPARE(s.Requests(CMOXGetFilteredServerLog::kType), pageLoads + 3);

        // 2021-03-01 and -02 hold 960 entries (16 hours a day from 08:00, a
        // minute apart) in local time only when the zone is UTC; the count
        // is the server's own in any zone.
        const QString dates = QString::fromStdString(s.file("dates.txt"));
        SaveAs(d,
               [](CServerLogPrintSaveOptionsDlg& o) {
                   o.m_comboFormat->setCurrentIndex(1);
                   o.m_radioDateRange->setChecked(true);
                   o.m_dateFrom->setDate(QDate(2021, 2, 27));
                   o.m_dateThrough->setDate(QDate(2021, 3, 3));
               },
               dates);
        QCOMPARE(Lines(tmoxtest::TempDir::read(dates.toStdString()), ""), 2 + 1200);
        QCOMPARE(s.Requests(CMOXRequestGetFilteredLogByDateTimeRange::kType), 12);
    }

    // The target file by its state: read-only asks (No keeps it, Yes
    // replaces it); a write that fails leaves no file and says why.
    void savingOverFiles() {
        Session s;
        QVERIFY(s.ok());
        CMOXViewServerLogDlg d(&s.window(), &s.window());
        const std::string path = s.file("mine.html");
        auto keepAll = [](CServerLogPrintSaveOptionsDlg&) {};
        struct Row {
            const char* what;
            bool readOnly;
            const char* answer;
            bool replaced;
        };
        for (const Row& row : {Row{"writable", false, nullptr, true}, Row{"read-only, No", true, "&No", false},
                               Row{"read-only, Yes", true, "&Yes", true}}) {
            {
                std::ofstream(path) << "my own notes";
            }
            ::chmod(path.c_str(), row.readOnly ? 0444 : 0644);
            // The file dialog's own question comes first.
            std::deque<tmoxqtest::Step> more{Answer("&Yes")};
            if (row.answer) more.push_back(Answer(row.answer));
            const QStringList shown = SaveAs(d, keepAll, QString::fromStdString(path), more);
            QVERIFY2(shown.size() == (row.readOnly ? 2 : 1), qPrintable(QString(row.what) + ": " + shown.join("|")));
            if (row.readOnly)
                QCOMPARE(shown.last(), QString("The file \"%1\" is read-only.\nDo you wish to overwrite this file?")
                                       .arg(QString::fromStdString(path)));
            const std::string now = tmoxtest::TempDir::read(path);
            QVERIFY2((now.find("Tavrin MOX Server Log Report") != std::string::npos) == row.replaced, row.what);
            QVERIFY2((now == "my own notes") == !row.replaced, row.what);
        }
        const std::string full = s.file("full.html");
        QStringList shown;
        {
            tmoxtest::FileSizeLimit limit(1000);
            shown = SaveAs(d, keepAll, QString::fromStdString(full));
        }
        QCOMPARE(shown, QStringList{"Failed to write file."});
        QVERIFY(!tmoxtest::Exists(full));
    }

    // A gathering request the server refuses is told and writes nothing.
    void savingRefused() {
        Session s({"--line", "logentry 1200 5 ann Demo e %n", "--fault", "error-type=1582:1"});
        QVERIFY(s.ok());
        CMOXViewServerLogDlg d(&s.window(), &s.window());
        const std::string path = s.file("all.html");
        const QStringList shown = SaveAs(
            d, [](CServerLogPrintSaveOptionsDlg& o) { o.m_radioAll->setChecked(true); }, QString::fromStdString(path));
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].startsWith("Error retrieving data for server log report: "), qPrintable(shown[0]));
        QVERIFY(!tmoxtest::Exists(path));
    }

    // Print sends the page to the printer and leaves no temporary file.
    void printing() {
        Session s;
        QVERIFY(s.ok());
        CMOXViewServerLogDlg d(&s.window(), &s.window());
        auto reports = [] {
            QStringList out;
            for (const QString& name : QDir("/tmp").entryList({"ZQf*"}, QDir::Files)) {
                QFile file("/tmp/" + name);
                if (file.open(QIODevice::ReadOnly) && file.read(200).contains("Server Log Report")) out << name;
            }
            return out;
        };
        const QStringList before = reports();
        const QString pdf = QString::fromStdString(s.file("log.pdf"));
        Driver driver({On<CServerLogPrintSaveOptionsDlg>([](CServerLogPrintSaveOptionsDlg& o) {
                           QVERIFY(o.m_comboFormat->isHidden());
                           QVERIFY(o.IsReportFormatHTML());
                           // The page fields as a screen reader gets them.
                           QCOMPARE(o.m_editFromPage->accessibleName(), QString("from"));
                           QCOMPARE(o.m_editThroughPage->accessibleName(), QString());
                           o.m_buttonOK->click();
                       }),
                       tmoxqtest::PrintToPdf(pdf)});
        QCOMPARE(driver.Run([&] { d.m_buttonPrint->click(); }), QStringList());
        QVERIFY(driver.Done());
        QVERIFY(QFileInfo(pdf).size() > 0);
        QCOMPARE(reports(), before);
    }

    // The options' checks: pages at and past their limits, dates, and what
    // the getters give.
    void optionsChecks() {
        struct Row {
            const char* what;
            const char* radio;  // m_radioPages or m_radioDateRange; null: as opened
            QString from, through;
            QString message;
            int option;  // -1: stays open
        };
        const QString both = "Error: Invalid \"From\" and \"Through\" page numbers.";
        const QString greater = "Error: The \"From\" page selected is greater than the \"Through\" page selected.";
        const Row rows[] = {
            {"as opened", nullptr, "", "", "", 1},
            {"one page", "m_radioPages", "3", "3", "", 2},
            {"past the count", "m_radioPages", "3", "9", "", 2},
            {"from past through", "m_radioPages", "4", "3", greater, -1},
            {"both empty", "m_radioPages", "", "", both, -1},
            {"from zero", "m_radioPages", "0", "2", "Error: Invalid \"From\" page number.", -1},
            {"through empty", "m_radioPages", "2", "", "Error: Invalid \"Through\" page number.", -1},
            {"largest page", "m_radioPages", "1", "4294967295", "", 2},
            {"dates reversed", "m_radioDateRange", "2021-03-02", "2021-03-01",
             "Error: The \"From\" date selected is greater than the \"Through\" date selected.", -1},
            {"one day", "m_radioDateRange", "2021-03-01", "2021-03-01", "", 3},
        };
        for (const Row& row : rows) {
            CServerLogPrintSaveOptionsDlg o(nullptr, nullptr, false, 5);
            int option = -2;
            QString from, through;
            Driver driver({On<CServerLogPrintSaveOptionsDlg>([&](CServerLogPrintSaveOptionsDlg& d) {
                               from = d.m_editFromPage->text();
                               through = d.m_editThroughPage->text();
                               if (QString(row.radio) == "m_radioPages") {
                                   d.m_radioPages->setChecked(true);
                                   d.m_editFromPage->setText(row.from);
                                   d.m_editThroughPage->setText(row.through);
                               } else if (QString(row.radio) == "m_radioDateRange") {
                                   d.m_radioDateRange->setChecked(true);
                                   d.m_dateFrom->setDate(QDate::fromString(row.from, Qt::ISODate));
                                   d.m_dateThrough->setDate(QDate::fromString(row.through, Qt::ISODate));
                               }
                               d.m_buttonOK->click();
                               if (d.isVisible()) d.reject();
                           })});
            const QStringList shown = driver.Run([&] { option = o.exec() == QDialog::Accepted ? o.GetSelectedOption() : -1; });
            QVERIFY2(from == "1" && through == "5", row.what);
            QVERIFY2(option == row.option, row.what);
            QVERIFY2(row.message.isEmpty() ? shown.isEmpty() : shown == QStringList{row.message},
                     qPrintable(QString(row.what) + ": " + shown.join("|")));
            if (QString(row.what) == "one day") {
                CVRDateTime first, last;
                o.GetFromDate(first);
                o.GetThroughDate(last);
                QCOMPARE(last.GetSecondsSince1970FromDate() - first.GetSecondsSince1970FromDate(), qint64(86399));
                const QDateTime localMidnight(QDate(2021, 3, 1), QTime(0, 0), Qt::LocalTime);
                QCOMPARE(first.GetSecondsSince1970FromDate(), localMidnight.toSecsSinceEpoch());
            }
            if (QString(row.what) == "largest page") QCOMPARE(o.GetThroughPage(), 4294967295u);
        }
        // One past the largest page cannot be typed.
        CServerLogPrintSaveOptionsDlg typed(nullptr, nullptr, true, 5);
        Driver driver({On<CServerLogPrintSaveOptionsDlg>([](CServerLogPrintSaveOptionsDlg& d) {
            d.m_radioPages->setChecked(true);
            d.m_editThroughPage->clear();
            QTest::keyClicks(d.m_editThroughPage, "42949672960");
            QVERIFY(d.m_editThroughPage->text().toULongLong() <= 4294967295ull);
            QTest::keyClicks(d.m_editFromPage, "x");
            QCOMPARE(d.m_editFromPage->text(), QString("1"));
            d.reject();
        })});
        driver.Run([&] { typed.exec(); });
        QCOMPARE(typed.windowTitle(), QString("Server Log Print Options"));
    }

    // The server options' View Log shows the indexing service's log; a
    // refused fetch is told and shows nothing.
    void indexingLogFromServerOptions() {
        for (bool refused : {false, true}) {
            Session s(refused ? std::vector<std::string>{"--fault", "error-type=1825"} : std::vector<std::string>{});
            QVERIFY(s.ok());
            QString text;
            bool readOnly = false;
            Driver driver({On<CMOXServerOptionsDlg>([](CMOXServerOptionsDlg& d) {
                               d.ShowCategory("Indexing Server");
                               d.m_buttonIndexingViewLog->click();
                               d.m_buttonCancel->click();
                           }),
                           On<CMOXViewIndexingServerLogDlg>([&](CMOXViewIndexingServerLogDlg& v) {
                               text = v.m_textIndexServerLog->toPlainText();
                               readOnly = v.m_textIndexServerLog->isReadOnly();
                               v.m_buttonClose->click();
                           })});
            const QStringList shown =
                driver.Run([&] { s.window().GetActions().actionServerOptions->m_pMenuAction->trigger(); });
            if (refused) {
                QCOMPARE(shown.size(), 1);
                QVERIFY2(shown[0].startsWith("Failed to retrieve indexing server log: "), qPrintable(shown[0]));
                QVERIFY(text.isEmpty());
            } else {
                QCOMPARE(shown, QStringList());
                QVERIFY(!text.isEmpty());
                QVERIFY(readOnly);
            }
        }
    }
};

TMOX_QTEST_CLASS(CMOXViewServerLogDlgTest)
#include "CMOXViewServerLogDlg_test.moc"
