// The changelists pane through the devserver: the main window's form (no
// request without a mainline, the mainline taken ignoring case, logout), the
// rows and their texts for pending and committed lists, the filters (own,
// another user's and all changelists, the user menu, what is fetched again),
// paging at the page size and one past it, the search with its 2000-results
// notice, the enabling of the commands per selection, the view state kept
// across a refresh, the visible buttons of each form, and one picture.
#include "gui/changelists/CMOXChangelistsPane.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "gui/changelists/CMOXChangelistsDlg.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/dialogs/CMOXDialogConfigurationManager.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "protocol/CMOXRequestChangelist.h"
#include "protocol/CMOXRequestChangelistSearch.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXRule.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/NarrowColumns.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"

namespace {

using Session = tmoxqtest::OperationSession;
using Pane = CMOXChangelistsPane;
using tmoxqtest::Driver;

constexpr int64_t kCreated = 1600000000;
const QString kLocalAdd = QStringLiteral("/home/ann/work/new.txt");

// A comment of n characters "0123456789..." repeated.
std::string Digits(size_t n) {
    std::string text;
    for (size_t i = 0; i < n; ++i) text += static_cast<char>('0' + i % 10);
    return text;
}

// ann's two pending changelists, bob's one, and committed ones of both.
std::vector<std::string> Seed() {
    return {"file Main/a.txt text 1 0 alpha\\n",
            "file Main/b.txt text 1 0 beta\\n",
            "changelist Main Main ann pending 1600000000 Fix parser",
            "changelistaction add Main/new.txt local=/home/ann/work/new.txt comment=first line\\nsecond",
            "changelistaction checkin Main/a.txt version=5 comment=" + Digits(200),
            "changelistaction remove Main/old repo",
            "changelist Main Main ann pending 1600000100 Docs",
            "changelist Main Main bob pending 1600000200 Bob's work",
            "changelistaction checkin Main/b.txt comment=" + Digits(128),
            "changelist Main Main ann committed 1600001000 Shipped",
            "changelistaction add Main/new.txt local=/home/ann/work/new.txt version=1",
            "changelist Main Main bob committed 1600002000 Bob shipped",
            "changelistaction checkin Main/b.txt version=2"};
}

QString CreatedText(int64_t seconds) {
    CVRDateTime date;
    date.SetDateTimeFromSeconds(static_cast<long>(seconds));
    CZQString text;
    date.GetShortDateTimeLocal(text, false, false);
    return ToQString(text);
}

// The tree's rows: "name" for changelists, "  path|action|comment" for actions.
QStringList Rows(const Pane& pane) {
    QStringList rows;
    CMOXTreeWidget* tree = pane.GetTreeWidget();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = tree->topLevelItem(i);
        rows << top->text(0);
        for (int j = 0; j < top->childCount(); ++j)
            rows << "  " + top->child(j)->text(0) + "|" + top->child(j)->text(3);
    }
    return rows;
}

QTreeWidgetItem* Row(const Pane& pane, const QString& name) {
    CMOXTreeWidget* tree = pane.GetTreeWidget();
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == name) return tree->topLevelItem(i);
    return nullptr;
}

QStringList ComboTexts(const QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
    return texts;
}

// Chooses the filter entry as the user does (the combo's activation).
void ChooseFilter(Pane& pane, const QString& entry) {
    const int at = pane.m_comboFilterChangelistsBy->findText(entry);
    QVERIFY2(at >= 0, qPrintable(entry));
    pane.m_comboFilterChangelistsBy->setCurrentIndex(at);
    emit pane.m_comboFilterChangelistsBy->activated(at);
}

void ChoosePage(Pane& pane, int page) {
    pane.m_comboShowingPage->setCurrentIndex(page);
    emit pane.m_comboShowingPage->activated(page);
}

// Answers the next popup menu: the entry with that text, or dismisses it
// (empty text); the entries offered are kept.
struct MenuAnswer {
    explicit MenuAnswer(const QString& choice) : m_choice(choice) {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this]() {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            m_timer.stop();
            for (QAction* entry : menu->actions()) offered << entry->text();
            for (QAction* entry : menu->actions())
                if (!m_choice.isEmpty() && entry->text() == m_choice) {
                    entry->trigger();
                    menu->close();
                    return;
                }
            menu->close();
        });
        m_timer.start();
    }
    QStringList offered;

private:
    QString m_choice;
    QTimer m_timer;
};

std::unique_ptr<Pane> FullPane(Session& s, bool committedOnly = false, bool allMainlines = false) {
    return std::make_unique<Pane>(&s.doc, "Main", true, nullptr, Pane::kNoChangelist, allMainlines, committedOnly);
}

// Logged in as ann, so the pane finds the mainline's options.
bool Ready(Session& s) { return s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server); }

size_t ListRequests(const Session& s) { return s.record.Count(CMOXRequestGetChangelists::kType); }

// List requests as the server dispatched them: a bundle of them counts once.
size_t ListDispatches(const Session& s) {
    size_t members = 0;
    const std::vector<uint32_t> bundles = s.record.BundleSizes(CMOXRequestGetChangelists::kType);
    for (uint32_t size : bundles) members += size;
    return ListRequests(s) - members + bundles.size();
}

// The search dialog's stand-in: hands back a text rule on the name (or
// nothing, a dismissed dialog) and records what it was opened with.
struct SearchStandIn {
    explicit SearchStandIn(const char* pattern) {
        MOXOpeners::Install<CMOXChangelistSearchOpener>(
            [this, pattern](CMOXClientDoc*, QWidget*, const CZQString& mainline, bool own, const CMOXRuleList* start) {
                ++openings;
                ownFlags << own;
                hadStart = start != nullptr;
                shownMainline = ToQString(mainline);
                if (!pattern) return static_cast<CMOXRuleList*>(nullptr);
                auto* rules = new CMOXRuleList();
                auto* text = new CMOXTextRule();
                text->m_pattern = pattern;
                text->m_does = 1;
                rules->AddRule(text);
                return rules;
            });
    }
    ~SearchStandIn() { MOXOpeners::Install<CMOXChangelistSearchOpener>(nullptr); }
    int openings = 0;
    QList<bool> ownFlags;
    bool hadStart = false;
    QString shownMainline;
};

// A pane whose commit results a test sets (a commit leaves them so).
struct MarkedPane : Pane {
    using Pane::Pane;
    void SetResults(CMOXCommitChangelistResultList* results) {
        delete m_commitResults;
        m_commitResults = results;
    }
};

}  // namespace

class CMOXChangelistsPaneTest : public QObject {
    Q_OBJECT

private slots:
    // The main window's pane: nothing asked before a mainline comes; the
    // user's own pending changelists; the same name in other letters only
    // refreshes when forced; logout empties the tree and the next display
    // asks again. Only View Details, Commit and Add to Code Review show.
    void mainWindowPane() {
        Session s(Seed());
        QVERIFY(Ready(s));
        Pane pane(&s.doc, CZQString(), nullptr);
        QCOMPARE(pane.GetTreeWidget()->topLevelItemCount(), 0);
        QCOMPARE(ListRequests(s), size_t(0));

        pane.RefreshIfNewMainline("Main", false);
        QCOMPARE(ListRequests(s), size_t(1));
        QCOMPARE(Rows(pane), (QStringList{"Docs", "Fix parser", "  " + kLocalAdd + "|Add",
                                          "  Main/a.txt|Check In (Version: 5)", "  Main/old|Remove"}));
        pane.RefreshIfNewMainline("MAIN", false);
        QCOMPARE(ListRequests(s), size_t(1));
        pane.RefreshIfNewMainline("MAIN", true);
        QCOMPARE(ListRequests(s), size_t(2));
        QCOMPARE(pane.GetTreeWidget()->topLevelItemCount(), 2);

        pane.show();
        QStringList visible;
        for (QPushButton* button : pane.findChildren<QPushButton*>())
            if (button->isVisible()) visible << button->objectName();
        visible.sort();
        QCOMPARE(visible, (QStringList{"m_buttonAddToCodeReview", "m_buttonCommit", "m_buttonDetails"}));
        QVERIFY(pane.GetTreeWidget()->isColumnHidden(Pane::kColumnUser));
        QVERIFY(!pane.m_frameTopSection->isVisible());

        pane.EmptyPaneOnLogout();
        QCOMPARE(pane.GetTreeWidget()->topLevelItemCount(), 0);
        pane.Refresh();
        QCOMPARE(ListRequests(s), size_t(3));
        QCOMPARE(pane.GetTreeWidget()->topLevelItemCount(), 2);
    }

    // The main window's Pending Changelists pane without a saved layout:
    // once the user's changelists came, each column shows its values (an
    // action row's "Check In (Version: 5)" whole) and the columns fill the
    // pane.
    void mainWindowPaneFitsItsColumns() {
        QFile::remove(QDir::homePath() + QStringLiteral("/.corvane/vrmoxdialogs.conf"));
        Session s(Seed());
        QVERIFY(Ready(s));
        Pane pane(&s.doc, CZQString(), nullptr);
        pane.resize(1000, 300);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        pane.RefreshIfNewMainline("Main", false);
        CMOXTreeWidget* tree = pane.GetTreeWidget();
        QCOMPARE(tree->topLevelItemCount(), 2);
        QTRY_VERIFY2(tmoxqtest::NarrowColumns(tree, 400).isEmpty(),
                     qPrintable(tmoxqtest::NarrowColumns(tree, 400).join("|")));
        const auto used = [tree] {
            int sum = 0;
            for (int column = 0; column < tree->header()->count(); ++column)
                if (!tree->header()->isSectionHidden(column)) sum += tree->header()->sectionSize(column);
            return sum;
        };
        QTRY_VERIFY2(used() >= tree->viewport()->width(),
                     qPrintable(QStringLiteral("%1 of %2").arg(used()).arg(tree->viewport()->width())));
    }

    // The main window's pane tells whether one action row (a file) is
    // selected; a right click on a row outside the selection selects it
    // alone and opens the pending menu, one inside it keeps the selection.
    void focusSignalsAndContextMenu() {
        Session s(Seed());
        QVERIFY(Ready(s));
        Pane pane(&s.doc, "Main", nullptr);
        QSignalSpy gained(&pane, &Pane::signalFileGainedFocus);
        QSignalSpy lost(&pane, &Pane::signalFileLostFocus);
        QTreeWidgetItem* fix = Row(pane, "Fix parser");
        CMOXTreeWidget* tree = pane.GetTreeWidget();
        tree->clearSelection();
        lost.clear();
        fix->child(0)->setSelected(true);
        QCOMPARE(gained.count(), 1);
        fix->child(1)->setSelected(true);
        QCOMPARE(lost.count(), 1);

        pane.resize(600, 400);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        const QPoint inside = tree->visualItemRect(fix->child(1)).center();
        {
            MenuAnswer menu{QString()};
            pane.slotContextMenu(inside);
            QVERIFY(menu.offered.contains("&Commit Changelist"));
            QVERIFY(!menu.offered.contains("Roll&back Changes"));
        }
        QCOMPARE(tree->selectedItems().size(), 2);
        const QPoint outside = tree->visualItemRect(Row(pane, "Docs")).center();
        {
            MenuAnswer menu{QString()};
            pane.slotContextMenu(outside);
        }
        QCOMPARE(tree->selectedItems(), QList<QTreeWidgetItem*>{Row(pane, "Docs")});
        QCOMPARE(tree->currentItem(), Row(pane, "Docs"));
    }

    // The rows of a pending and of a committed list: the columns of a
    // changelist row, an add shown by its local path while pending and by
    // its repository path once committed, the version, a comment cut after
    // 128 characters with its line breaks as blanks.
    void rowTexts() {
        Session s(Seed());
        QVERIFY(Ready(s));
        std::unique_ptr<Pane> pane = FullPane(s);
        QCOMPARE(ComboTexts(pane->m_comboFilterChangelistsBy),
                 (QStringList{"My Pending", "Pending for user...", "My Committed", "Committed by user...",
                              "All Committed"}));
        QTreeWidgetItem* fix = Row(*pane, "Fix parser");
        QVERIFY(fix);
        QCOMPARE(fix->text(Pane::kColumnBranch), QString("Main"));
        QVERIFY(fix->text(Pane::kColumnID).toUInt() > 0);
        QCOMPARE(fix->text(Pane::kColumnComment), "Created " + CreatedText(kCreated));
        QCOMPARE(fix->text(Pane::kColumnUser), QString("ann"));
        QVERIFY(fix->isExpanded());
        QCOMPARE(fix->childCount(), 3);
        QCOMPARE(fix->child(0)->text(Pane::kColumnComment), QString("first line second"));
        QCOMPARE(fix->child(1)->text(Pane::kColumnComment), QString::fromStdString(Digits(128)) + "...");
        QCOMPARE(pane->m_comboShowingPage->count(), 1);
        QCOMPARE(pane->m_comboShowingPage->itemText(0), QString("Page 1 of 1"));

        ChooseFilter(*pane, "My Committed");
        QCOMPARE(Rows(*pane), (QStringList{"Shipped", "  Main/new.txt|Add (Version: 1)"}));
        QTreeWidgetItem* shipped = Row(*pane, "Shipped");
        QCOMPARE(shipped->text(Pane::kColumnComment), "Committed " + CreatedText(1600001000));
        QVERIFY(!shipped->isExpanded());  // committed lists start collapsed in a dialog
        QCOMPARE(ComboTexts(pane->m_comboFilterChangelistsBy).last(), QString("<Search...>"));

        // Bob's check-in comment of exactly 128 characters stays whole.
        ChooseFilter(*pane, "My Pending");
        QVERIFY(!ComboTexts(pane->m_comboFilterChangelistsBy).contains("<Search...>"));
        {
            MenuAnswer answer("bob");
            ChooseFilter(*pane, "Pending for user...");
            QVERIFY(answer.offered.contains("ann") && answer.offered.contains("bob"));
        }
        QTreeWidgetItem* bob = Row(*pane, "Bob's work");
        QVERIFY(bob);
        QCOMPARE(bob->child(0)->text(Pane::kColumnComment), QString::fromStdString(Digits(128)));
    }

    // Own, another user's and every user's changelists; a dismissed user
    // menu leaves the filter and the rows; the paged caches go with every
    // filter change while "My Pending" is fetched once.
    void filtersAndWhatIsFetched() {
        Session s(Seed());
        QVERIFY(Ready(s));
        std::unique_ptr<Pane> pane = FullPane(s);
        QCOMPARE(ListRequests(s), size_t(1));
        ChooseFilter(*pane, "My Committed");
        QCOMPARE(Rows(*pane).first(), QString("Shipped"));
        ChooseFilter(*pane, "All Committed");
        QStringList all = Rows(*pane).filter(QRegularExpression("^[^ ]"));
        all.sort();
        QCOMPARE(all, (QStringList{"Bob shipped", "Shipped"}));
        ChooseFilter(*pane, "My Committed");
        QCOMPARE(ListRequests(s), size_t(4));
        ChooseFilter(*pane, "My Pending");
        QCOMPARE(ListRequests(s), size_t(4));  // cached

        {
            MenuAnswer answer("bob");
            ChooseFilter(*pane, "Committed by user...");
        }
        QCOMPARE(Rows(*pane).first(), QString("Bob shipped"));
        const QStringList before = Rows(*pane);
        {
            MenuAnswer dismiss{QString()};
            ChooseFilter(*pane, "Pending for user...");
        }
        QCOMPARE(pane->m_comboFilterChangelistsBy->currentText(), QString("Committed by user..."));
        QCOMPARE(Rows(*pane), before);
        // "Committed by user..." is asked again on every display.
        const size_t asked = ListRequests(s);
        pane->slotUpdateDialogDisplay();
        QCOMPARE(ListRequests(s), asked + 1);
    }

    // Nobody has changelists: the user menu still offers the logged-in user.
    void userMenuWithoutChangelists() {
        Session s({});
        QVERIFY(Ready(s));
        std::unique_ptr<Pane> pane = FullPane(s);
        MenuAnswer menu{QString()};
        ChooseFilter(*pane, "Pending for user...");
        QCOMPARE(menu.offered, QStringList{"ann"});
        QCOMPARE(pane->m_comboFilterChangelistsBy->currentText(), QString("My Pending"));
    }

    // A committed list of exactly one page and one of a page and one more:
    // the page entries, the rows of each page, and a header click that asks
    // again only with more than one page.
    void paging_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<int>("lastPageRows");
        QTest::newRow("one page") << 100 << QStringList{"Page 1 of 1"} << 100;
        QTest::newRow("one past it") << 101 << QStringList{"Page 1 of 2", "Page 2 of 2"} << 1;
    }
    void paging() {
        QFETCH(int, count);
        QFETCH(QStringList, pages);
        QFETCH(int, lastPageRows);
        std::vector<std::string> seed;
        for (int i = 0; i < count; ++i)
            seed.push_back("changelist Main Main ann committed " + std::to_string(kCreated + i) + " Change " +
                           std::to_string(i));
        Session s(seed);
        QVERIFY(Ready(s));
        std::unique_ptr<Pane> pane = FullPane(s, true);
        QCOMPARE(ComboTexts(pane->m_comboFilterChangelistsBy),
                 (QStringList{"My Committed", "Committed by user...", "All Committed", "<Search...>"}));
        QCOMPARE(pane->m_comboFilterChangelistsBy->currentText(), QString("All Committed"));
        QCOMPARE(ComboTexts(pane->m_comboShowingPage), pages);
        QCOMPARE(pane->GetTreeWidget()->topLevelItemCount(), 100);

        const size_t asked = ListRequests(s);
        emit pane->GetTreeWidget()->header()->sectionClicked(Pane::kColumnID);
        QCOMPARE(ListRequests(s), asked + (pages.size() > 1 ? 1 : 0));

        ChoosePage(*pane, pages.size() - 1);
        QCOMPARE(pane->GetTreeWidget()->topLevelItemCount(), lastPageRows);
        QCOMPARE(pane->m_comboShowingPage->currentIndex(), pages.size() - 1);
        QCOMPARE(pane->GetCurrentPage(), pages.size() - 1);
    }

    // The page entries the server's page count gives: one per page, up to
    // the most the selector offers.
    void pageEntries_data() {
        QTest::addColumn<int>("reported");
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("last");
        QTest::newRow("three") << 3 << 3 << "Page 3 of 3";
        QTest::newRow("at the limit") << 100000 << 100000 << "Page 100000 of 100000";
        QTest::newRow("past it") << 100001 << 100000 << "Page 100000 of 100001";
    }
    void pageEntries() {
        QFETCH(int, reported);
        QFETCH(int, entries);
        QFETCH(QString, last);
        Session s(Seed(), false, {"--fault", "changelist-pages=" + std::to_string(reported)});
        QVERIFY(Ready(s));
        std::unique_ptr<Pane> pane = FullPane(s, true);
        QCOMPARE(pane->m_comboShowingPage->count(), entries);
        QCOMPARE(pane->m_comboShowingPage->itemText(0), "Page 1 of " + QString::number(reported));
        QCOMPARE(pane->m_comboShowingPage->itemText(entries - 1), last);
        QCOMPARE(pane->m_comboShowingPage->currentIndex(), 0);
    }

    // A failed list request: in a dialog its text after the prefix, the
    // tree empty; the main window's pane says nothing.
    void fetchFailures() {
        Session s(Seed(), false, {"--fault", "error-type=1652"});
        QVERIFY(Ready(s));
        Driver driver({});
        const QStringList shown = driver.Run([&] {
            std::unique_ptr<Pane> pane = FullPane(s);
            QCOMPARE(pane->GetTreeWidget()->topLevelItemCount(), 0);
        });
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].startsWith("Error getting changelists: "), qPrintable(shown[0]));
        Driver quiet({});
        QCOMPARE(quiet.Run([&] {
            Pane pane(&s.doc, "Main", nullptr);
            QCOMPARE(pane.GetTreeWidget()->topLevelItemCount(), 0);
        }),
                 QStringList());
    }

    // The all-mainlines chooser: no "Pending for user...", every mainline's
    // committed changelists, and "Committed by user..." without a user menu
    // (every user).
    void allMainlines() {
        std::vector<std::string> seed = Seed();
        seed.push_back("mainline Other OID-1");
        seed.push_back("changelist Other Other bob committed 1600003000 Elsewhere");
        Session s(seed);
        QVERIFY(Ready(s));
        std::unique_ptr<Pane> pane = FullPane(s, false, true);
        QCOMPARE(ComboTexts(pane->m_comboFilterChangelistsBy),
                 (QStringList{"My Pending", "My Committed", "Committed by user...", "All Committed"}));
        ChooseFilter(*pane, "All Committed");
        QStringList names = Rows(*pane).filter(QRegularExpression("^[^ ]"));
        names.sort();
        QCOMPARE(names, (QStringList{"Bob shipped", "Elsewhere", "Shipped"}));
        MenuAnswer none{QString()};
        ChooseFilter(*pane, "Committed by user...");
        QVERIFY(none.offered.isEmpty());
        QCOMPARE(pane->GetTreeWidget()->topLevelItemCount(), 3);
        QVERIFY(pane->m_buttonGet->isHidden() && !pane->m_buttonDetails->isHidden());
    }

    // An all-mainlines walk cut short (its second bundle of 15 mainlines
    // refused) shows what came and says above the tree that the list is
    // incomplete. The fault counts the server's list dispatches (a bundle is
    // one): a first session counts those before the walk, so that the second
    // session's fault refuses the walk's second bundle.
    void allMainlinesCutShortIsMarked() {
        std::vector<std::string> seed = Seed();
        seed.push_back("mainline Other OID-1");
        seed.push_back("changelist Other Other bob committed 1600003000 Elsewhere");
        for (int i = 0; i < 15; ++i) seed.push_back("mainline Z" + std::to_string(10 + i) + " ZID-" + std::to_string(i));
        size_t before = 0;
        {
            Session s(seed);
            QVERIFY(Ready(s));
            std::unique_ptr<Pane> pane = FullPane(s, false, true);
            before = ListDispatches(s);
            ChooseFilter(*pane, "All Committed");
            QVERIFY(pane->m_labelListMessage->isHidden());
        }
        Session s(seed, false, {"--fault", "error-type=1652:" + std::to_string(before + 1)});
        QVERIFY(Ready(s));
        std::unique_ptr<Pane> pane = FullPane(s, false, true);
        QCOMPARE(ListDispatches(s), before);
        ChooseFilter(*pane, "All Committed");
        QStringList names = Rows(*pane).filter(QRegularExpression("^[^ ]"));
        names.sort();
        QCOMPARE(names, (QStringList{"Bob shipped", "Elsewhere", "Shipped"}));
        QVERIFY(!pane->m_labelListMessage->isHidden());
        QVERIFY2(pane->m_labelListMessage->text().startsWith(
                     "This list is incomplete: the changelists of some mainlines could not be fetched. "),
                 qPrintable(pane->m_labelListMessage->text()));
    }

    // A search from "All Committed" over every user, its results entry, the
    // 2000-results notice once per accepted search (not on a page change);
    // a dismissed search restores the filter; from "My Committed" only the
    // user's own.
    void search() {
        std::vector<std::string> seed = Seed();
        for (int i = 0; i < 102; ++i)
            seed.push_back("changelist Main Main bob committed " + std::to_string(kCreated + 5000 + i) +
                           " parser fix " + std::to_string(i));
        Session s(seed, false, {"--fault", "search-limit=101"});
        QVERIFY(Ready(s));
        std::unique_ptr<Pane> pane = FullPane(s);
        ChooseFilter(*pane, "All Committed");
        {
            SearchStandIn search("parser");
            Driver driver({});
            const QStringList shown = driver.Run([&] { ChooseFilter(*pane, "<Search...>"); });
            QCOMPARE(shown, QStringList{"Search results contain only the 2000 most recent results. Use a committed "
                                        "date restriction to find older changelists."});
            QCOMPARE(search.ownFlags, QList<bool>{false});
            QCOMPARE(search.shownMainline, QString("Main"));
            QCOMPARE(pane->m_comboFilterChangelistsBy->currentText(), QString("<Search Results>"));
            QCOMPARE(pane->GetTreeWidget()->topLevelItemCount(), 100);
            QCOMPARE(ComboTexts(pane->m_comboShowingPage), (QStringList{"Page 1 of 2", "Page 2 of 2"}));
            Driver again({});
            QCOMPARE(again.Run([&] { ChoosePage(*pane, 1); }), QStringList());
            QCOMPARE(pane->GetTreeWidget()->topLevelItemCount(), 1);
        }
        {
            SearchStandIn dismissed(nullptr);
            ChooseFilter(*pane, "My Committed");
            QVERIFY(!ComboTexts(pane->m_comboFilterChangelistsBy).contains("<Search Results>"));
            ChooseFilter(*pane, "<Search...>");
            QCOMPARE(dismissed.ownFlags, QList<bool>{true});
            QCOMPARE(pane->m_comboFilterChangelistsBy->currentText(), QString("My Committed"));
            QCOMPARE(Rows(*pane).first(), QString("Shipped"));
        }
        {
            SearchStandIn own("Ship");
            ChooseFilter(*pane, "<Search...>");
            QVERIFY(own.hadStart);  // the last accepted search
            QCOMPARE(Rows(*pane).first(), QString("Shipped"));
            QCOMPARE(pane->GetTreeWidget()->topLevelItemCount(), 1);
        }
    }

    // The commands enabled for each kind of selection.
    void enabling_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("enabled");
        QTest::addColumn<bool>("checkIn");
        const QStringList changelistRow = {"m_buttonDetails", "m_buttonCommit", "m_buttonRenameChangelist",
                                           "m_buttonRemoveChangelist", "m_buttonSetComment", "m_buttonSelect",
                                           "m_buttonAddToCodeReview", "m_buttonGet"};
        QTest::newRow("pending changelist") << "My Pending" << QStringList{"Fix parser"} << changelistRow << true;
        QTest::newRow("changelist without actions")
            << "My Pending" << QStringList{"Docs"}
            << QStringList{"m_buttonDetails", "m_buttonRenameChangelist", "m_buttonRemoveChangelist",
                           "m_buttonSelect", "m_buttonAddToCodeReview"} << false;
        QTest::newRow("pending add")
            << "My Pending" << QStringList{"Fix parser/0"}
            << QStringList{"m_buttonDetails", "m_buttonSetComment", "m_buttonEditActionDetails", "m_buttonMoveAction",
                           "m_buttonRemoveAction", "m_buttonGet", "m_buttonHistory", "m_buttonViewFile",
                           "m_buttonEditFile", "m_buttonAddToCodeReview"} << false;
        QTest::newRow("own pending check-in")
            << "My Pending" << QStringList{"Fix parser/1"}
            << QStringList{"m_buttonDetails", "m_buttonSetComment", "m_buttonEditActionDetails", "m_buttonMoveAction",
                           "m_buttonRemoveAction", "m_buttonGet", "m_buttonHistory", "m_buttonDifferences",
                           "m_buttonViewFile", "m_buttonEditFile", "m_buttonMerge", "m_buttonAddToCodeReview"} << true;
        // A removal is edited in the remove dialog.
        QTest::newRow("repository remove")
            << "My Pending" << QStringList{"Fix parser/2"}
            << QStringList{"m_buttonDetails", "m_buttonSetComment", "m_buttonEditActionDetails", "m_buttonMoveAction",
                           "m_buttonRemoveAction"}
            << false;
        QTest::newRow("actions of one changelist")
            << "My Pending" << QStringList{"Fix parser/0", "Fix parser/1"}
            << QStringList{"m_buttonSetComment", "m_buttonMoveAction", "m_buttonRemoveAction", "m_buttonGet"} << true;
        QTest::newRow("changelists only")
            << "My Pending" << QStringList{"Docs", "Fix parser"} << QStringList{"m_buttonGet"} << false;
        QTest::newRow("committed changelist")
            << "My Committed" << QStringList{"Shipped"}
            << QStringList{"m_buttonDetails", "m_buttonCommit", "m_buttonRenameChangelist",
                           "m_buttonRemoveChangelist", "m_buttonSetComment", "m_buttonSelect",
                           "m_buttonDuplicateChanges", "m_buttonRollbackChanges", "m_buttonAddToCodeReview",
                           "m_buttonGet", "m_buttonLabel"} << false;
        QTest::newRow("nothing") << "My Pending" << QStringList{} << QStringList{} << false;
    }
    void enabling() {
        QFETCH(QString, filter);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, enabled);
        QFETCH(bool, checkIn);
        Session s(Seed());
        QVERIFY(Ready(s));
        std::unique_ptr<Pane> pane = FullPane(s);
        ChooseFilter(*pane, filter);
        CMOXTreeWidget* tree = pane->GetTreeWidget();
        tree->clearSelection();
        for (const QString& path : rows) {
            const QStringList parts = path.split('/');
            QTreeWidgetItem* row = Row(*pane, parts[0]);
            QVERIFY2(row, qPrintable(path));
            if (parts.size() > 1) row = row->child(parts[1].toInt());
            row->setSelected(true);
        }
        QStringList on;
        for (QPushButton* button : pane->findChildren<QPushButton*>())
            if (button->isEnabled() && button != pane->m_buttonSaveAs && button != pane->m_buttonPrint &&
                button != pane->m_buttonClose && button != pane->m_buttonSelectClose)
                on << button->objectName();
        on.sort();
        enabled.sort();
        QCOMPARE(on, enabled);
        // The actions follow their buttons; save and print follow the rows.
        QCOMPARE(pane->GetActions()->actionCLGet->isEnabled(), pane->m_buttonGet->isEnabled());
        QCOMPARE(pane->GetActions()->actionCLCommitCL->isEnabled(), pane->m_buttonCommit->isEnabled());
        QVERIFY(pane->m_buttonSaveAs->isEnabled() && pane->m_buttonPrint->isEnabled());
        QVERIFY(pane->m_radioAllChangelists->isChecked());
        QCOMPARE(pane->m_radioSelectedChangelists->isEnabled(),
                 rows.size() > 0 && !rows.filter(QRegularExpression("^[^/]*$")).isEmpty());
        QCOMPARE(pane->SelectionHasCheckIn(), checkIn);
    }

    // On a mainline whose users cannot use changelists the changelist and
    // action commands stay disabled for every selection.
    void changelistsNotUsable() {
        Session s(Seed());
        QVERIFY(Ready(s));
        tmoxqtest::CacheMainMainlineOptions(s.doc, [](CMOXMainlineOptions& options) {
            options.m_changelistUseOption = 2;
            options.GetOverridesNonConst().Set(CMOXOptionsOverrides::kChangelistUseOption, true);
        });
        std::unique_ptr<Pane> pane = FullPane(s);
        QTreeWidgetItem* fix = Row(*pane, "Fix parser");
        QVERIFY(fix);
        for (QTreeWidgetItem* row : {fix, fix->child(1)}) {
            pane->GetTreeWidget()->clearSelection();
            row->setSelected(true);
            for (QPushButton* button : {pane->m_buttonCommit, pane->m_buttonRenameChangelist,
                                        pane->m_buttonRemoveChangelist, pane->m_buttonSetComment,
                                        pane->m_buttonEditActionDetails, pane->m_buttonMoveAction,
                                        pane->m_buttonRemoveAction, pane->m_buttonAttachToDefect})
                QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
            QVERIFY(pane->m_buttonDetails->isEnabled());
        }
    }

    // A created repository and a renamed one: History on the repository
    // the action names, nothing of the file commands.
    void repositoryActions() {
        Session s({"repo Main/old", "changelist Main Main ann pending 1600000000 Repos",
                   "changelistaction createrepo Main/made", "changelistaction rename Main/old repo"});
        QVERIFY(Ready(s));
        std::unique_ptr<Pane> pane = FullPane(s);
        QTreeWidgetItem* repos = Row(*pane, "Repos");
        QVERIFY(repos && repos->childCount() == 2);
        for (int i = 0; i < 2; ++i) {
            pane->GetTreeWidget()->clearSelection();
            repos->child(i)->setSelected(true);
            QVERIFY2(pane->m_buttonHistory->isEnabled(), qPrintable(repos->child(i)->text(0)));
            for (QPushButton* button : {pane->m_buttonGet, pane->m_buttonViewFile, pane->m_buttonDifferences,
                                        pane->m_buttonMerge, pane->m_buttonLabel, pane->m_buttonAttachToDefect})
                QVERIFY(!button->isEnabled());
        }
    }

    // Another user's pending changelist: Commit stays disabled, and its
    // check-in offers neither Differences, Merge nor Edit File.
    void anotherUsersPendingChangelist() {
        Session s(Seed());
        QVERIFY(Ready(s));
        std::unique_ptr<Pane> pane = FullPane(s);
        {
            MenuAnswer answer("bob");
            ChooseFilter(*pane, "Pending for user...");
        }
        QTreeWidgetItem* bob = Row(*pane, "Bob's work");
        QVERIFY(bob);
        bob->setSelected(true);
        QVERIFY(!pane->m_buttonCommit->isEnabled());
        QVERIFY(pane->m_buttonRenameChangelist->isEnabled());
        pane->GetTreeWidget()->clearSelection();
        bob->child(0)->setSelected(true);
        QVERIFY(pane->m_buttonGet->isEnabled());
        QVERIFY(!pane->m_buttonDifferences->isEnabled() && !pane->m_buttonMerge->isEnabled() &&
                !pane->m_buttonEditFile->isEnabled());
        QVERIFY(pane->SelectionHasCheckIn());
        {
            MenuAnswer answer("ann");
            ChooseFilter(*pane, "Pending for user...");
        }
        Row(*pane, "Fix parser")->setSelected(true);
        QVERIFY(pane->m_buttonCommit->isEnabled());
    }

    // A collapsed changelist, a selected add and remove action and the
    // current row come back after a refresh; a refresh without any change
    // since keeps that state.
    void stateSurvivesRefresh() {
        Session s(Seed());
        QVERIFY(Ready(s));
        std::unique_ptr<Pane> pane = FullPane(s);
        CMOXTreeWidget* tree = pane->GetTreeWidget();
        QTreeWidgetItem* fix = Row(*pane, "Fix parser");
        Row(*pane, "Docs")->setExpanded(false);
        tree->clearSelection();
        fix->child(0)->setSelected(true);
        fix->child(2)->setSelected(true);
        tree->setCurrentItem(fix->child(2), 0, QItemSelectionModel::NoUpdate);
        for (int round = 0; round < 2; ++round) {
            pane->Refresh();
            fix = Row(*pane, "Fix parser");
            QVERIFY(fix && fix->isExpanded());
            QVERIFY(!Row(*pane, "Docs")->isExpanded());
            QList<QTreeWidgetItem*> selected = tree->selectedItems();
            QCOMPARE(selected.size(), 2);
            QCOMPARE(selected[0]->text(0), kLocalAdd);
            QCOMPARE(selected[1]->text(0), QString("Main/old"));
            QCOMPARE(tree->currentItem(), fix->child(2));
        }
        // Sorted by column 0 ascending when the header had no column.
        QCOMPARE(tree->topLevelItem(0)->text(0), QString("Docs"));
    }

    // One given changelist: its row, and the buttons of that form.
    void singleChangelist() {
        Session s(Seed());
        QVERIFY(Ready(s));
        uint32_t id = 0;
        {
            std::unique_ptr<Pane> all = FullPane(s);
            ChooseFilter(*all, "My Committed");
            id = Row(*all, "Shipped")->text(Pane::kColumnID).toUInt();
        }
        Pane pane(&s.doc, "Main", true, nullptr, id);
        pane.show();
        QCOMPARE(Rows(pane), (QStringList{"Shipped", "  Main/new.txt|Add (Version: 1)"}));
        QVERIFY(Row(pane, "Shipped")->isExpanded());
        QStringList visible;
        for (QPushButton* button : pane.findChildren<QPushButton*>())
            if (button->isVisible()) visible << button->objectName();
        visible.sort();
        QCOMPARE(visible, (QStringList{"m_buttonAddToCodeReview", "m_buttonAttachToDefect", "m_buttonClose",
                                       "m_buttonDetails", "m_buttonDifferences", "m_buttonDuplicateChanges",
                                       "m_buttonGet", "m_buttonHistory", "m_buttonLabel", "m_buttonPrint",
                                       "m_buttonRollbackChanges", "m_buttonSaveAs", "m_buttonViewFile"}));
        QVERIFY(pane.m_groupSavePrint->isVisible());
        QVERIFY(!pane.m_frameTopSection->isVisible());
        QVERIFY(pane.GetTreeWidget()->isColumnHidden(Pane::kColumnUser));
    }

    // Commit marks on the actions of the committed changelist in this
    // mainline only (letter case counts), before the version part, with the
    // warning icon; a refresh drops them. An action that is part of a code
    // review shows its icon.
    void commitMarksAndStatusIcons() {
        std::vector<std::string> seed = Seed();
        seed.push_back("changelist Main Main ann pending 1600000300 Reviewed");
        seed.push_back("changelistaction add Main/r.txt local=/home/ann/work/r.txt review=7");
        seed.push_back("changelistaction add Main/s.txt local=/home/ann/work/s.txt");
        Session s(seed);
        QVERIFY(Ready(s));
        MOXLoadAllResources();
        {
            MarkedPane pane(&s.doc, "Main", true, nullptr);
            QTreeWidgetItem* reviewed = Row(pane, "Reviewed");
            QVERIFY(!reviewed->child(0)->icon(Pane::kColumnAction).isNull());
            QVERIFY(reviewed->child(1)->icon(Pane::kColumnAction).isNull());
            QVERIFY(!reviewed->icon(0).isNull());

            const uint32_t id = Row(pane, "Fix parser")->text(Pane::kColumnID).toUInt();
            for (const char* mainline : {"MAIN", "Main"}) {
                auto* results = new CMOXCommitChangelistResultList();
                results->m_mainlineName = mainline;
                results->m_changelistID = id;
                auto* missing = new CMOXCommitChangelistResult();
                missing->m_resultKind = CMOXCommitChangelistResult::kResultLocalFileMissing;
                auto* failed = new CMOXCommitChangelistResult();
                failed->m_resultKind = CMOXCommitChangelistResult::kResultServerError;
                failed->m_commandStatus = 16;
                failed->m_errorText = "  the file\nchanged  ";
                auto* passed = new CMOXCommitChangelistResult();
                passed->m_resultKind = CMOXCommitChangelistResult::kResultServerError;
                for (auto* result : {missing, failed, passed}) results->AddCommitResult(result);
                pane.SetResults(results);
                pane.slotUpdateDialogDisplay();
                QTreeWidgetItem* fix = Row(pane, "Fix parser");
                const bool marked = QString(mainline) == "Main";
                QCOMPARE(fix->child(0)->text(Pane::kColumnAction),
                         marked ? QString("Add - Error: local file does not exist.") : QString("Add"));
                QCOMPARE(fix->child(1)->text(Pane::kColumnAction),
                         marked ? QString("Check In - the file changed (Version: 5)") : QString("Check In (Version: 5)"));
                QCOMPARE(fix->child(2)->text(Pane::kColumnAction), QString("Remove"));
                QCOMPARE(!fix->child(0)->icon(Pane::kColumnBranch).isNull(), marked);
                QVERIFY(fix->child(2)->icon(Pane::kColumnBranch).isNull());
            }
            pane.Refresh();
            QCOMPARE(Row(pane, "Fix parser")->child(0)->text(Pane::kColumnAction), QString("Add"));
        }
        MOXUnloadAllResources();
    }

    // The main window's pane takes its own remembered columns, else those of
    // the changelists dialog.
    void rememberedColumns() {
        const struct Row {
            int32_t kind;
        } rows[] = {{kMOXDialogType_ChangelistsPane}, {kMOXDialogType_ChangelistsDlg}};
        for (const Row& row : rows) {
            Session s(Seed());
            QVERIFY(Ready(s));
            CMOXTreeWidget shape(nullptr, true);
            shape.setColumnCount(6);
            shape.header()->resizeSection(0, 333);
            CZQString layout;
            CMOXDialogConfiguration_ChangelistsDlg::BuildCurrentConfigurationUsingCMOXTreeWidget(&shape, layout);
            QVERIFY(s.doc.GetDialogConfigurationManager().SetSavedConfiguration(row.kind, layout));
            Pane pane(&s.doc, CZQString(), nullptr);
            QCOMPARE(pane.GetTreeWidget()->header()->sectionSize(0), 333);
        }
    }

    // The picture of the manager form.
    void picture() {
        const QByteArray folder = qgetenv("TMOX_SCREENSHOT_DIR");
        if (folder.isEmpty()) QSKIP("TMOX_SCREENSHOT_DIR is not set");
        Session s(Seed());
        QVERIFY(Ready(s));
        MOXLoadAllResources();
        std::unique_ptr<Pane> pane = FullPane(s);
        pane->resize(879, 600);
        pane->show();
        Row(*pane, "Fix parser")->child(1)->setSelected(true);
        QVERIFY(QTest::qWaitForWindowExposed(pane.get()));
        QVERIFY(pane->grab().save(QString::fromLocal8Bit(folder) + "/CMOXChangelistsPane.png"));
        pane.reset();
        MOXUnloadAllResources();
    }
};

TMOX_QTEST_CLASS(CMOXChangelistsPaneTest)

#include "CMOXChangelistsPane_test.moc"
