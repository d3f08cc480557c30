// The history pane base: the form's static setup, every control reaching
// its virtual slot (a derived pane's override is the one called), and the
// user and action filters saved and restored as one pair.
#include "gui/panes/history/CMOXAbstractHistoryPane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStringList>
#include <QtTest>
#include <memory>

#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/CVRQComboBoxItemModel.h"
#include "gui/framework/widgets/CVRQMultiFunctionComboBox.h"
#include "records/CMOXOptions.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/QtTestMain.h"

namespace {

// The stringized name keeps the recorded text identical to the slot it overrides, so the tests can
// compare plain strings. It fits only slots without parameters, and since the body is part of the
// macro, its uses need no semicolon.
#define TMOX_RECORDED_SLOT(name) \
    void name() override { calls << QStringLiteral(#name); }

// A pane that records which slot ran; checkDateFirst checks the date box
// before the setup runs.
class RecordingPane : public CMOXAbstractHistoryPane {
public:
    // The base constructor has already created the widgets, so the date box can be set before
    // InitializeCtrls. Calling InitializeCtrls from this body also matters: virtual calls made
    // here reach the overrides below, and the calls list already exists for them to append to.
    explicit RecordingPane(CMOXClientDoc* doc, bool checkDateFirst = false)
        : CMOXAbstractHistoryPane(nullptr, doc) {
        if (checkDateFirst) m_checkFilterByDate->setChecked(true);
        InitializeCtrls();
    }
    bool SetItemToHistory(const CZQString&, bool, CMOXFileListObj*, CMOXFileListObj*) override {
        return false;
    }
    // Returns null and leaves both string references untouched, so a caller gets no event details
    // from this pane.
    CMOXEvent* GetEventDetailsForIndex(const QModelIndex&, CZQString&, CZQString&) override {
        return nullptr;
    }
    // The four column-state overrides keep nothing, so no test here reads or changes a stored
    // column layout.
    void SaveColumnState() override {}
    CZQString GetColumnState() override { return CZQString(); }
    void RestoreColumnState() override {}
    void SetColumnState(const CZQString&) override {}

    // Slots with a bool parameter are written out because the macro's empty parameter list would
    // not override them. The argument is dropped: a test learns that the slot ran, not which state
    // it was given.
    void slotFilterByDateToggled(bool) override { calls << QStringLiteral("slotFilterByDateToggled"); }
    void slotIncludeFileHistoryToggled(bool) override {
        calls << QStringLiteral("slotIncludeFileHistoryToggled");
    }
    void slotListRecursivelyToggled(bool) override { calls << QStringLiteral("slotListRecursivelyToggled"); }
    TMOX_RECORDED_SLOT(slotThumbnailsClicked)
    TMOX_RECORDED_SLOT(slotSelectVersionClicked)
    TMOX_RECORDED_SLOT(slotCloseClicked)
    TMOX_RECORDED_SLOT(slotAddToCodeReview)
    TMOX_RECORDED_SLOT(slotAttachToDefect)
    TMOX_RECORDED_SLOT(slotCheckOut)
    TMOX_RECORDED_SLOT(slotCreateLabel)
    TMOX_RECORDED_SLOT(slotDetails)
    TMOX_RECORDED_SLOT(slotDifferences)
    TMOX_RECORDED_SLOT(slotDifferencesReport)
    TMOX_RECORDED_SLOT(slotEditFile)
    TMOX_RECORDED_SLOT(slotGet)
    TMOX_RECORDED_SLOT(slotReviewChanges)
    TMOX_RECORDED_SLOT(slotRollbackFile)
    TMOX_RECORDED_SLOT(slotSetState)
    TMOX_RECORDED_SLOT(slotShowLabel)
    TMOX_RECORDED_SLOT(slotTrackChanges)
    TMOX_RECORDED_SLOT(slotViewChangelist)
    TMOX_RECORDED_SLOT(slotViewCodeReviews)
    TMOX_RECORDED_SLOT(slotViewDefect)
    TMOX_RECORDED_SLOT(slotViewFile)
    TMOX_RECORDED_SLOT(slotFileHistory)
    TMOX_RECORDED_SLOT(slotFilterByDtChanged)
    TMOX_RECORDED_SLOT(slotFilterByUserChanged)
    TMOX_RECORDED_SLOT(slotFilterByActionChanged)
    TMOX_RECORDED_SLOT(slotAdditionalEventsChanged)

    using CMOXAbstractHistoryPane::m_bIsFile;
    using CMOXAbstractHistoryPane::m_bIsHistoryOfRemovedItem;
    using CMOXAbstractHistoryPane::m_bIsSnapshotBranch;
    // Slot names in the order they ran, piling up from construction onwards. A test clears the
    // list just before the action it wants to measure.
    QStringList calls;
};

// The lists a derived pane fills: two users; the action list with a decoy
// carrying 0 ahead of "File contents changed", which carries nothing.
void FillFilters(RecordingPane& pane) {
    // The first entry added to an empty combo box becomes current, so after filling, "alice" and
    // "All Actions" are the current pair that the restore tests start from.
    pane.m_comboFilterUser->addItem(QStringLiteral("alice"));
    pane.m_comboFilterUser->addItem(QStringLiteral("bob"));
    pane.m_comboFilterAction->addItem(QStringLiteral("All Actions"), -1);
    pane.m_comboFilterAction->addItem(QStringLiteral("Added"), 0);
    // Added without data, so its currentData() is an invalid QVariant and toInt() on it gives 0. A
    // search for 0 by value would stop one row earlier, at "Added".
    pane.m_comboFilterAction->addItem(CMOXAbstractHistoryPane::FileContentsChangedText());
    pane.m_comboFilterAction->addItem(QStringLiteral("Checked in"), 4);
    // Filling the boxes changes their current index and may run the filter slots; clearing here
    // leaves only what the test itself causes.
    pane.calls.clear();
}

// Keeps row order, so comparing the result checks where an entry was placed as well as whether it
// is there.
QStringList Texts(const QComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
    return out;
}

}  // namespace

class CMOXAbstractHistoryPaneTest : public QObject {
    Q_OBJECT

private slots:
    void staticSetup() {
        // Built with neither parent nor document, so the whole static setup has to work without a
        // document.
        RecordingPane pane(nullptr);
        QCOMPARE(pane.objectName(), QStringLiteral("History"));
        QCOMPARE(pane.windowTitle(), QStringLiteral("History"));
        QCOMPARE(pane.accessibleName(), QStringLiteral("History dialog"));
        QCOMPARE(pane.size(), QSize(955, 864));
        QVERIFY(pane.m_bIsFile);
        QVERIFY(!pane.m_bIsHistoryOfRemovedItem);
        QVERIFY(!pane.m_bIsSnapshotBranch);
        pane.SetIsHistoryOfRemovedItem(true);
        QVERIFY(pane.m_bIsHistoryOfRemovedItem);
        // Click focus lets a user select and copy the text with the mouse, while Tab passes over
        // both boxes.
        for (QLineEdit* edit : {pane.m_editBranch, pane.m_editFile}) {
            QVERIFY(edit->isReadOnly());
            QCOMPARE(edit->focusPolicy(), Qt::ClickFocus);
        }
        CMOXTreeView* tree = pane.m_treeviewDetails;
        QVERIFY(tree->m_allowSecondarySort);
        QCOMPARE(tree->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(tree->selectionMode(), QAbstractItemView::ExtendedSelection);
        QVERIFY(tree->rootIsDecorated());
        QCOMPARE(tree->contextMenuPolicy(), Qt::CustomContextMenu);
        QVERIFY(!tree->header()->stretchLastSection());
        QCOMPARE(tree->header()->contextMenuPolicy(), Qt::CustomContextMenu);
        QCOMPARE(tree->header()->sortIndicatorSection(), 0);
        QCOMPARE(tree->header()->sortIndicatorOrder(), Qt::DescendingOrder);
        // The insert policy governs only text that a user types into an editable box. Entries
        // added by code with addItem still go to the end, which is the order the restore rows
        // below expect.
        QCOMPARE(pane.m_comboFilterUser->insertPolicy(), QComboBox::InsertAlphabetically);
        QCOMPARE(pane.m_comboFilterAction->insertPolicy(), QComboBox::InsertAlphabetically);
        QCOMPARE(Texts(pane.m_comboFilterByDate),
                 QStringList({"in the last week", "in the last month", "in the last 3 months",
                              "in the last 6 months", "in the last year"}));
        QStringList events;
        CVRQComboBoxItemModel* model = pane.m_comboAdditionalEvents->itemModel();
        for (int i = 0; i < model->rowCount(); ++i) events << model->index(i, 0).data().toString();
        // Looks only for these three entries, so further rows or another order in the model do not
        // fail the test.
        for (const char* entry : {"Workflow", "Custom Field", "Label"}) QVERIFY(events.contains(entry));
        QCOMPARE(pane.m_comboAdditionalEvents->controlMode(), CVRQMultiFunctionComboBox::mode_Checkbox);
        QVERIFY(pane.m_comboAdditionalEvents->multiSelect());
        QCOMPARE(pane.m_stackLists->currentIndex(), 0);
        QVERIFY(pane.m_buttonClose->isDefault());
        QVERIFY(pane.m_buttonThumbnails->isCheckable() && !pane.m_buttonThumbnails->isFlat());
        QVERIFY(pane.m_buttonGet->isFlat());
        QCOMPARE(pane.m_buttonGet->size(), QSize(24, 24));
        QCOMPARE(pane.GetFromVersion(), 0u);
        QVERIFY(!pane.WereChangesMade());

        pane.m_editBranch->setText(QStringLiteral("main"));
        pane.m_editFile->setText(QStringLiteral("$/project/src/main.cpp"));
        // The image is written for a person to look at. The check covers only that the picture
        // could be saved, not what it shows.
        pane.show();
        QVERIFY(pane.grab().toImage().save(tmoxqtest::TestOutputPath(QStringLiteral("history-pane.png"))));
    }

    // The first period is selected whether or not the box is checked; the box decides only if the
    // combo is enabled. That state has to be set without slotFilterByDateToggled, because the
    // override here just records its name.
    void dateComboStartsAsTheBoxWas() {
        for (bool checked : {false, true}) {
            RecordingPane pane(nullptr, checked);
            QCOMPARE(pane.m_comboFilterByDate->currentIndex(), 0);
            QCOMPARE(pane.m_comboFilterByDate->isEnabled(), checked);
        }
    }

    void everyControlReachesItsSlot() {
        RecordingPane pane(nullptr);
        const struct {
            QPushButton* button;
            const char* slot;
        } rows[] = {
            {pane.m_buttonDetails, "slotDetails"},
            {pane.m_buttonDiff, "slotDifferences"},
            {pane.m_buttonDifferenceReport, "slotDifferencesReport"},
            {pane.m_buttonGet, "slotGet"},
            {pane.m_buttonCheckOut, "slotCheckOut"},
            {pane.m_buttonView, "slotViewFile"},
            {pane.m_buttonEdit, "slotEditFile"},
            {pane.m_buttonRollback, "slotRollbackFile"},
            {pane.m_buttonTrackChanges, "slotTrackChanges"},
            {pane.m_buttonReviewChanges, "slotReviewChanges"},
            {pane.m_buttonAddToCodeReview, "slotAddToCodeReview"},
            {pane.m_buttonViewCodeReviews, "slotViewCodeReviews"},
            {pane.m_buttonAttachToDefect, "slotAttachToDefect"},
            {pane.m_buttonViewDefect, "slotViewDefect"},
            {pane.m_buttonViewChangelist, "slotViewChangelist"},
            {pane.m_buttonSetState, "slotSetState"},
            {pane.m_buttonCreateLabel, "slotCreateLabel"},
            {pane.m_buttonShowLabel, "slotShowLabel"},
            {pane.m_buttonFileHistory, "slotFileHistory"},
            {pane.m_buttonThumbnails, "slotThumbnailsClicked"},
            {pane.m_buttonSelectVersion, "slotSelectVersionClicked"},
            {pane.m_buttonClose, "slotCloseClicked"},
        };
        for (const auto& row : rows) {
            // Cleared for each row so that the comparison proves exactly one call to exactly this
            // slot. A click on a disabled button does nothing, so a passing row also shows that
            // the button is enabled after setup.
            pane.calls.clear();
            row.button->click();
            QCOMPARE(pane.calls, QStringList(row.slot));
        }
        const struct {
            QCheckBox* check;
            const char* slot;
        } checks[] = {
            {pane.m_checkFilterByDate, "slotFilterByDateToggled"},
            {pane.m_checkIncludeFileHistory, "slotIncludeFileHistoryToggled"},
            {pane.m_checkListRecursively, "slotListRecursivelyToggled"},
        };
        for (const auto& row : checks) {
            pane.calls.clear();
            // toggle() emits toggled but not clicked, so this passes only if the slots follow the
            // state change rather than the mouse click.
            row.check->toggle();
            QCOMPARE(pane.calls, QStringList(row.slot));
        }
        pane.calls.clear();
        // Setup leaves index 0 current, so moving to 2 is a real change; setting the same index
        // again would emit nothing.
        pane.m_comboFilterByDate->setCurrentIndex(2);
        QCOMPARE(pane.calls, QStringList("slotFilterByDtChanged"));
        pane.calls.clear();
        // The signals are emitted directly, so no rows or mouse events are needed. Opening a tree
        // row and double-clicking a thumbnail both lead to slotDetails, and the single comparison
        // afterwards also fixes the order of the three calls.
        emit pane.m_treeviewDetails->activated(QModelIndex());
        emit pane.m_listviewThumbnails->doubleClicked(QModelIndex());
        emit pane.m_comboAdditionalEvents->selectionChanged();
        QCOMPARE(pane.calls, QStringList({"slotDetails", "slotDetails", "slotAdditionalEventsChanged"}));
    }

    void filtersRestoreAsOnePair_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("action");
        // "": no document; "issue": one with the built-in names; else one
        // whose server options name the issue term so.
        QTest::addColumn<QString>("document");
        QTest::addColumn<QStringList>("users");
        QTest::addColumn<QString>("currentUser");
        QTest::addColumn<QStringList>("actionsAdded");
        QTest::addColumn<QString>("currentAction");
        QTest::addColumn<QStringList>("calls");
        // The order is part of the check: the user filter is restored first, then the action
        // filter.
        const QStringList both = {"slotFilterByUserChanged", "slotFilterByActionChanged"};
        // Both values are already current, and setting a combo box to its current index emits no
        // change, so no slot runs.
        QTest::newRow("current pair, no signal")
            << "alice" << -1 << QString() << QStringList({"alice", "bob"}) << "alice" << QStringList()
            << "All Actions" << QStringList();
        QTest::newRow("listed pair") << "bob" << 4 << QString() << QStringList({"alice", "bob"}) << "bob"
                                     << QStringList() << "Checked in" << both;
        QTest::newRow("missing user appended at the end")
            << "aaron" << -1 << QString() << QStringList({"alice", "bob", "aaron"}) << "aaron" << QStringList()
            << "All Actions" << QStringList("slotFilterByUserChanged");
        QTest::newRow("user matched case-sensitively")
            << "Bob" << -1 << QString() << QStringList({"alice", "bob", "Bob"}) << "Bob" << QStringList()
            << "All Actions" << QStringList("slotFilterByUserChanged");
        // An empty name neither adds a blank entry nor moves the selection away from "alice".
        QTest::newRow("empty user changes nothing")
            << "" << -1 << QString() << QStringList({"alice", "bob"}) << "alice" << QStringList() << "All Actions"
            << QStringList();
        // Zero has to be found through the entry's text. A lookup by data would choose "Added",
        // which carries 0 and comes first.
        QTest::newRow("0 by its text")
            << "alice" << 0 << QString() << QStringList({"alice", "bob"}) << "alice" << QStringList()
            << "File contents changed" << QStringList("slotFilterByActionChanged");
        // A negative value that no entry carries is ignored: nothing is appended and the selection
        // stays, unlike the positive 29 in the next row.
        QTest::newRow("negative value not listed")
            << "alice" << -7 << QString() << QStringList({"alice", "bob"}) << "alice" << QStringList()
            << "All Actions" << QStringList();
        QTest::newRow("missing type appended")
            << "alice" << 29 << QString() << QStringList({"alice", "bob"}) << "alice"
            << QStringList("Rollback File") << "Rollback File" << QStringList("slotFilterByActionChanged");
        QTest::newRow("field codes stay without a document")
            << "alice" << 9 << QString() << QStringList({"alice", "bob"}) << "alice"
            << QStringList("Attached to %DFLS_L%") << "Attached to %DFLS_L%"
            << QStringList("slotFilterByActionChanged");
        QTest::newRow("field codes replaced with a document")
            << "alice" << 9 << QString("issue") << QStringList({"alice", "bob"}) << "alice"
            << QStringList("Attached to issue") << "Attached to issue"
            << QStringList("slotFilterByActionChanged");
        // The name travels as UTF-8 bytes. Reading them as Latin-1 would turn the one accented
        // letter into two characters and fail the comparison.
        QTest::newRow("a term named in other letters")
            << "alice" << 9 << QString::fromUtf8("m\u00e4ngel") << QStringList({"alice", "bob"}) << "alice"
            << QStringList(QString::fromUtf8("Attached to m\u00e4ngel")) << QString::fromUtf8("Attached to m\u00e4ngel")
            << QStringList("slotFilterByActionChanged");
        // 65540 is 65536 + 4, so a value cut to 16 bits would become 4 and wrongly select "Checked
        // in". Expecting an appended "Unknown action" proves that the full number is used.
        QTest::newRow("type past the last")
            << "alice" << 65540 << QString() << QStringList({"alice", "bob"}) << "alice"
            << QStringList("Unknown action") << "Unknown action" << QStringList("slotFilterByActionChanged");
    }

    void filtersRestoreAsOnePair() {
        QFETCH(QString, user);
        QFETCH(int, action);
        QFETCH(QString, document);
        QFETCH(QStringList, users);
        QFETCH(QString, currentUser);
        QFETCH(QStringList, actionsAdded);
        QFETCH(QString, currentAction);
        QFETCH(QStringList, calls);
        // Declared before the pane so that it is destroyed after it; the pane is given only a raw
        // pointer and does not outlive its document.
        std::unique_ptr<CMOXClientDoc> doc(document.isEmpty() ? nullptr : new CMOXClientDoc());
        if (doc && document != QLatin1String("issue"))
            tmoxqtest::CacheServerOptions(*doc)->SetDisplayNameValue(26002, CZQString(document.toUtf8().constData()));
        RecordingPane pane(doc.get());
        FillFilters(pane);
        // Taken after filling and before restoring, so the later check allows new entries only at
        // the end and catches lost or reordered ones.
        const QStringList actionsBefore = Texts(pane.m_comboFilterAction);
        pane.RestoreFilterState(CZQString(user.toUtf8().constData()), action);
        QCOMPARE(Texts(pane.m_comboFilterUser), users);
        QCOMPARE(pane.m_comboFilterUser->currentText(), currentUser);
        QCOMPARE(Texts(pane.m_comboFilterAction), actionsBefore + actionsAdded);
        QCOMPARE(pane.m_comboFilterAction->currentText(), currentAction);
        QCOMPARE(pane.calls, calls);

        // What is saved restores the same pair in a fresh pane.
        CZQString savedUser;
        // No row expects 99, so the check fails if GetFilterState leaves the variable unwritten.
        int savedAction = 99;
        pane.GetFilterState(savedUser, savedAction);
        QCOMPARE(QString::fromLatin1(savedUser.GetSafeStringPtr()), currentUser);
        // For "File contents changed" the missing data reads as 0, the same number that selects
        // this entry when restoring, so the value survives the round trip.
        QCOMPARE(savedAction, pane.m_comboFilterAction->currentData().toInt());
    }

    // The filter lists are left unfilled, so there is no current action to read. Starting from 5
    // shows that the output is really overwritten with 0 rather than left alone.
    void noCurrentActionSavesZero() {
        RecordingPane pane(nullptr);
        CZQString user;
        int action = 5;
        pane.GetFilterState(user, action);
        QCOMPARE(action, 0);
        QVERIFY(user.IsEmpty());
    }

    void initialEventIsTheFirstRow() {
        RecordingPane pane(nullptr);
        // Called before the test has given the tree a model; here it is enough that the call
        // returns without crashing.
        pane.SelectInitialEvent();
        QStandardItemModel model;
        pane.m_treeviewDetails->setModel(&model);
        // With a model but no rows there is nothing to select, and the selection must stay empty.
        pane.SelectInitialEvent();
        QVERIFY(pane.m_treeviewDetails->selectionModel()->selectedRows().isEmpty());
        model.appendRow(new QStandardItem(QStringLiteral("4")));
        model.appendRow(new QStandardItem(QStringLiteral("3")));
        pane.SelectInitialEvent();
        // Row 0 is expected because of its position, not its text. The size check comes first,
        // since first() on an empty list is not allowed.
        const QModelIndexList selected = pane.m_treeviewDetails->selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().row(), 0);
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated meta-object code has to
// be included below. Without it the test slots could not be found and run by name.
TMOX_QTEST_CLASS(CMOXAbstractHistoryPaneTest)
#include "CMOXAbstractHistoryPane_test.moc"
