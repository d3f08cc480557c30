// The user options dialog on its own: records carried through the form and
// back to the same bytes, stored values beyond what a control shows written
// back as shown, the locking of required groups, the enabling
// rules and the checks of OK.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <deque>
#include <functional>

#include "foundation/wire/CZQReqBuffer.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRTabViewByListView.h"
#include "gui/options/CMOXUserOptionsDlg.h"
#include "records/CMOXUserOptions.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

using Group = CMOXDefaultUserOptions::Group;
using tmoxqtest::Answer;
using tmoxqtest::Driver;

// Turns a record into the bytes of its members, so two records can be compared in one step over
// everything that is written. The buffer's header is skipped, and its size is taken off the length
// for the same reason. QByteArray copies the bytes, so the result outlives the local buffer.
QByteArray Wire(const CMOXBaseUserOptions& o) {
    CZQReqBuffer b;
    o.WriteMembersToReqBuffer(b, false);
    return QByteArray(reinterpret_cast<const char*>(b.GetData()) + CZQReqBuffer::kHeaderSize,
                      static_cast<int>(b.GetLength() - CZQReqBuffer::kHeaderSize));
}

// Every option the form shows away from its default.
void ChangeShown(CMOXBaseUserOptions& o) {
    // Flags are mostly negated and not set to a fixed value, so they differ from the default
    // whatever that is. It follows that the function is meant for a fresh record: a second call
    // would turn those flags back.
    o.SetOverrideHostname(CZQString("other-host"));
    o.SetCompressTransactions(!o.GetCompressTransactions());
    o.SetViewHTMLReportsInExternalBrowser(!o.GetViewHTMLReportsInExternalBrowser());
    o.SetBrowser(CZQString("/usr/bin/browser"));
    o.SetAutoRefresh(!o.GetAutoRefresh());
    o.SetAutoRefreshMin(17);
    o.SetEOLFormat(kEOLMacExtra);
    o.SetFileComparison(kCompareByTimestampAndCRC);
    o.SetIntegratedJavaRuntimePath(CZQString("/opt/jre"));
    o.SetIntegratedGuiffyPath(CZQString("/opt/guiffy"));
    o.SetClientGuiffyHeapSize(300);
    o.SetGuiffyLanguage(CZQString("de"));
    o.SetResetGuiffyToolbars(!o.GetResetGuiffyToolbars());
    o.SetHideSnapshotBranches(!o.GetHideSnapshotBranches());
    o.SetShowHiddenBranches(!o.GetShowHiddenBranches());
    // Both flags are on together here, because the repository box depends on the branch box. The
    // uneven pair, branch off and repository on, has its own row in recordsReadBackUnchanged.
    o.SetUndoListRecursively(true);
    o.SetUndoListRecursivelyRepo(true);
    o.SetMSWordSideBySide(!o.GetMSWordSideBySide());
    o.SetDoubleClickOption(kDoubleClickCheckOutEdit);
    o.SetDragAndDropSourceViewOption(kDragAndDropMove);
    o.SetCodeReviewerDiffAlgorithmOption(kDiffAlgorithmFast);
    o.SetCodeReviewerDiffIgnoreCaseOption(true);
    o.SetCodeReviewerDiffIgnoreWhitespaceOption(true);
    o.SetCodeReviewerDiffIgnoreWhitespaceAmountOption(true);
    CMOXToolTipShowOptions tips;
    // The loop inverts the whole set, the entry kShow that switches tooltips on or off included.
    for (int i = 0; i < CMOXToolTipShowOptions::kCount; ++i) tips.Set(i, !tips.Get(i));
    o.SetToolTipSettings(tips);
    CMOXThumbnailTextShowOptions thumbs;
    for (int i = 0; i < CMOXThumbnailTextShowOptions::kCount; ++i) thumbs.Set(i, !thumbs.Get(i));
    o.SetThumbnailTextSettings(thumbs);
    o.SetAlwaysCreateLocalDir(!o.GetAlwaysCreateLocalDir());
    // Every default on (the dependent boxes then stay as they are), every
    // choice at its last item.
    CMOXDialogDefaults d;
    // Field numbers start at 1, so the loop includes kFieldCount. Number fields take 2, the
    // highest choice of the range 0 to 2; the others are flags and take 1.
    for (int f = 1; f <= CMOXDialogDefaults::kFieldCount; ++f) d.SetValue(f, CMOXDialogDefaults::IsNumberField(f) ? 2 : 1);
    // The text matters for the byte comparison. This one leaves the make-writable box as stored,
    // here on. With "Remove local copy" the check-in rule would clear the box while loading, and
    // the record would come back changed.
    d.SetCheckInHandleLocal(CZQString("Leave local copy as is"));
    o.SetDialogDefaults(d);
}

// Loads the record into a fresh dialog and reads it back into a copy of it.
QByteArray ThroughDialog(const CMOXUserOptions& source, const std::function<void(CMOXUserOptionsDlg&)>& edit = {}) {
    // The optional edit runs between loading and reading, in the place of the user. The dialog
    // lives just inside this function, so a caller that wants to see a control has to copy its
    // state out through the edit.
    CMOXUserOptionsDlg dialog(nullptr, nullptr);
    dialog.SetUserOptions(source, false);
    if (edit) edit(dialog);
    // The target first becomes a copy of the source by way of the wire format, and the dialog then
    // writes over it. Options the form does not write thus keep the source's values, and a
    // comparison of the whole record shows just what the dialog changed.
    CMOXUserOptions target(true);
    CZQReqBuffer b;
    source.WriteMembersToReqBuffer(b, false);
    // Reading has to start behind the header, where the members begin.
    b.SetCursor(CZQReqBuffer::kHeaderSize);
    target.ReadMembersFromReqBuffer(b);
    dialog.GetUserOptions(target);
    return Wire(target);
}

// A folder holding bin/java and the Guiffy jar.
void MakeToolFolders(const QString& root) {
    // mkpath also creates the root itself. The two files stay empty; opening them for writing is
    // enough to create them, and these empty files are enough for the OK check to accept the
    // folder.
    QDir().mkpath(root + "/bin");
    QFile java(root + "/bin/java");
    java.open(QIODevice::WriteOnly);
    QFile jar(root + "/CorvaneGuiffy.jar");
    jar.open(QIODevice::WriteOnly);
}


// The item numbers of a menu page's list, top to bottom.
QList<int> Numbers(const QListWidget* list) {
    // The number travels in the entry's user data and not in its text. Separators carry 0, so a
    // menu of a command, a separator and another command reads as {5, 0, 6}.
    QList<int> numbers;
    for (int i = 0; i < list->count(); ++i) numbers << list->item(i)->data(Qt::UserRole).toInt();
    return numbers;
}

// LArray counts from 1, so the loop runs from 1 up to and including the count. FetchItemAt copies
// the element into the variable whose address it gets.
QList<int> Layout(const LArray& items) {
    QList<int> numbers;
    for (uint32_t i = 1; i <= items.GetCount(); ++i) {
        int32_t item = 0;
        items.FetchItemAt(i, &item);
        numbers << item;
    }
    return numbers;
}

// Replaces the whole layout. Inserting one element at the count plus 1 appends it, which keeps the
// order of the given numbers.
void SetLayout(LArray& items, const QList<int>& numbers) {
    items.Clear();
    for (int32_t n : numbers) items.InsertItemsAt(1, items.GetCount() + 1, &n);
}

// Selects exactly these rows of a list.
void SelectRows(QListWidget* list, const QList<int>& rows) {
    // The old selection is cleared first because setSelected adds to it in a list that allows
    // several selected rows.
    list->clearSelection();
    for (int row : rows) list->item(row)->setSelected(true);
}

// Selects the entries of that item number.
void SelectNumber(QListWidget* list, int number) {
    // If no entry has the number, the list ends with nothing selected. In a menu with several
    // separators the number 0 would select them all; the tests use it on the available list, which
    // holds one.
    list->clearSelection();
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(Qt::UserRole).toInt() == number) list->item(i)->setSelected(true);
}

void MakeToolFolders(const QString& root);

// Clicks OK (the tool folders good) and answers nothing: the boxes it shows.
QStringList ClickOK(CMOXUserOptionsDlg& dialog, int& result) {
    // The folder is deleted when this function returns, while the dialog's two path fields go on
    // naming it. A test that reads the record afterwards should look at the part it is about, not
    // at those paths.
    QTemporaryDir folder;
    MakeToolFolders(folder.path());
    dialog.m_editJavaRuntimePath->setText(folder.path());
    dialog.m_editGuiffyPath->setText(folder.path());
    QStringList shown;
    result = tmoxqtest::ExecWith(
        dialog,
        [&] {
            dialog.m_buttonOK->click();
            // When OK refuses, the dialog stays open and would keep its modal loop running, so it
            // is rejected here. The caller then sees a result other than Accepted.
            if (dialog.isVisible()) dialog.reject();
        },
        {}, &shown);
    return shown;
}
}  // namespace

// The data-driven tests build a new dialog for each row, and most compare whole records through
// Wire. A new option on the form therefore belongs in ChangeShown too, or its way through the
// dialog goes untested there.
class CMOXUserOptionsDlgTest : public QObject {
    Q_OBJECT

private slots:
    // A change of the log-in choices recomputes every page's enabling, the
    // menu pages' and the proxy's included: buttons left enabled by hand
    // with nothing to act on end disabled.
    void logInChoiceRecomputesMenusAndProxy() {
        // The test puts the controls in a state the rules would not allow, then changes something
        // on another page. If that change ran just its own page's rule, the wrong state would
        // remain.
        CMOXUserOptionsDlg dialog(nullptr, nullptr);
        QList<QPushButton*> moves = {dialog.m_buttonBranchMenuMoveUp, dialog.m_buttonRepoMenuMoveUp,
                                     dialog.m_buttonFileMenuMoveUp};
        for (QListWidget* list : {dialog.m_listwidgetCurrentBranchMenuItems, dialog.m_listwidgetCurrentRepoMenuItems,
                                  dialog.m_listwidgetCurrentFileMenuItems})
            list->clearSelection();
        for (QPushButton* move : moves) move->setEnabled(true);
        // With an empty list there is no specific proxy to choose, so the rule has to disable the
        // radio button that is enabled by hand in the next line.
        dialog.m_comboProxySpecific->clear();
        dialog.m_radioProxySpecific->setEnabled(true);
        // The value is flipped rather than set to true, so that it is a real change whatever the
        // default is.
        dialog.SetAlwaysUser(!dialog.GetAlwaysUser());
        for (QPushButton* move : moves) QVERIFY2(!move->isEnabled(), qPrintable(move->objectName()));
        QVERIFY(!dialog.m_radioProxySpecific->isEnabled());
    }

    // The Application Settings page's accessors: each setter reaches its
    // control and its getter reads it back; the heap size is clamped to
    // the spin box's 32..1024.
    void applicationSettingsAccessors() {
        CMOXUserOptionsDlg dialog(nullptr, nullptr);
        dialog.SetIntegratedJavaRuntimePath(CZQString("/opt/jre"));
        QCOMPARE(dialog.m_editJavaRuntimePath->text(), QString("/opt/jre"));
        dialog.m_editJavaRuntimePath->setText("/usr/lib/jvm");
        QCOMPARE(ToQString(dialog.GetIntegratedJavaRuntimePath()), QString("/usr/lib/jvm"));
        dialog.SetIntegratedGuiffyPath(CZQString("/opt/guiffy"));
        QCOMPARE(dialog.m_editGuiffyPath->text(), QString("/opt/guiffy"));
        dialog.m_editGuiffyPath->setText("/srv/guiffy");
        QCOMPARE(ToQString(dialog.GetIntegratedGuiffyPath()), QString("/srv/guiffy"));
        // Values are given in pairs, set and expected: 31 is raised to 32, and 1025 and 2048 are
        // lowered to 1024. The ends 32 and 1024 pass unchanged. The spin box and the getter are
        // both checked, so a getter that returned the raw number would be noticed.
        const struct {
            int16_t set, got;
        } heaps[] = {{32, 32}, {31, 32}, {256, 256}, {1024, 1024}, {1025, 1024}, {2048, 1024}};
        for (const auto& heap : heaps) {
            dialog.SetClientGuiffyHeapSize(heap.set);
            QCOMPARE(dialog.m_spinGuiffyHeap->value(), int(heap.got));
            QCOMPARE(dialog.GetClientGuiffyHeapSize(), heap.got);
        }
        using Set = void (CMOXUserOptionsDlg::*)(bool);
        using Get = bool (CMOXUserOptionsDlg::*)() const;
        // Member function pointers let one loop drive four accessor pairs. Each row ties a setter
        // and a getter to the check box they should reach, so a pair wired to another box fails
        // under its own name.
        const struct {
            const char* name;
            Set set;
            Get get;
            QCheckBox* box;
        } flags[] = {
            {"reset toolbars", &CMOXUserOptionsDlg::SetResetGuiffyToolbars,
             &CMOXUserOptionsDlg::GetResetGuiffyToolbars, dialog.m_checkResetGuiffyToolbars},
            {"ignore case", &CMOXUserOptionsDlg::SetCodeReviewerDiffIgnoreCaseOption,
             &CMOXUserOptionsDlg::GetCodeReviewerDiffIgnoreCaseOption, dialog.m_checkCodeReviewerIgnoreCase},
            {"ignore white space", &CMOXUserOptionsDlg::SetCodeReviewerDiffIgnoreWSOption,
             &CMOXUserOptionsDlg::GetCodeReviewerDiffIgnoreWSOption, dialog.m_checkCodeReviewerIgnoreWS},
            {"ignore white space amount", &CMOXUserOptionsDlg::SetCodeReviewerDiffIgnoreWSAmountOption,
             &CMOXUserOptionsDlg::GetCodeReviewerDiffIgnoreWSAmountOption,
             dialog.m_checkCodeReviewerIgnoreWSAmount},
        };
        // The order on, off, on makes the box change in both directions whatever its first state
        // is.
        for (const auto& flag : flags)
            for (bool on : {true, false, true}) {
                (dialog.*flag.set)(on);
                QVERIFY2(flag.box->isChecked() == on, flag.name);
                QVERIFY2((dialog.*flag.get)() == on, flag.name);
            }
    }

    void opensOnGeneralWithItsPages() {
        CMOXUserOptionsDlg dialog(nullptr, nullptr);
        QCOMPARE(dialog.windowTitle(), QString("User Options"));
        // The application's own icon.
        QVERIFY(MOXLoadAllResources());
        // A second dialog is built after the icons are loaded, since the first one was made before
        // that.
        CMOXUserOptionsDlg withIcons(nullptr, nullptr);
        QVERIFY(g_ppixmapMain);
        // QIcon has no comparison of its own, so both icons are drawn at the same size and
        // compared as images.
        QCOMPARE(withIcons.windowIcon().pixmap(32).toImage(), QIcon(*g_ppixmapMain).pixmap(32).toImage());
        QString selected;
        QVERIFY(dialog.GetPageSwitcher()->GetSelectedListViewText(selected));
        QCOMPARE(selected, QString("General"));
        // The dialog is not shown in this test, so isVisible() would be false for everything.
        // isVisibleTo() asks whether the widget would appear if the dialog did.
        QVERIFY(!dialog.m_groupHelp->isVisibleTo(&dialog));
        QVERIFY(!dialog.m_frameServerConnectDefault->isVisibleTo(&dialog));
        QVERIFY(!dialog.m_comboFileCompareDefault->isVisibleTo(&dialog));
        QCOMPARE(dialog.m_checkUseExAuth->text(), QString("Use external authentication"));
        QCOMPARE(dialog.m_comboComparison->count(), 2);
        QCOMPARE(dialog.m_comboGuiffyLanguage->count(), 6);
    }

    // Defaults, and every shown option changed: OK without edits gives the
    // same bytes.
    void recordsReadBackUnchanged_data() {
        QTest::addColumn<int>("change");  // 0 none, 1 all, 2 the repository list flag alone
        QTest::newRow("defaults") << 0;
        QTest::newRow("all changed") << 1;
        QTest::newRow("repository flag on, branch flag off") << 2;
    }
    void recordsReadBackUnchanged() {
        QFETCH(int, change);
        CMOXUserOptions source(true);
        if (change == 1) ChangeShown(source);
        if (change == 2) {
            // Turning the branch box off by a click clears the repository box, as
            // sourceTreeAndDisplayEnabling shows. Loading must not do the same: a record with
            // branch off and repository on has to come back with both values intact.
            source.SetUndoListRecursively(false);
            source.SetUndoListRecursivelyRepo(true);
        }
        // The comparison covers the bytes of the whole record, so it also fails when the dialog
        // alters an option that this test does not mention.
        QCOMPARE(ThroughDialog(source), Wire(source));
    }

    // The dialog's own accessors: each goes there and back, those that
    // change what else is enabled run that rule.
    void accessorsGoThereAndBack() {
        CMOXUserOptionsDlg dialog(nullptr, nullptr);
        for (bool on : {true, false}) {
            dialog.SetCompressTransactions(on);
            QCOMPARE(dialog.GetCompressTransactions(), on);
            dialog.SetViewHTMLReportsInExternalBrowser(on);
            QCOMPARE(dialog.GetViewHTMLReportsInExternalBrowser(), on);
            dialog.SetHideSnapshotBranches(on);
            QCOMPARE(dialog.GetHideSnapshotBranches(), on);
            dialog.SetShowHiddenBranches(on);
            QCOMPARE(dialog.GetShowHiddenBranches(), on);
            dialog.SetViewerEditorUseSyntaxHighlighting(on);
            QCOMPARE(dialog.GetViewerEditorUseSyntaxHighlighting(), on);
            dialog.SetViewerEditorSyntaxHighlightingFileSizeCheck(on);
            QCOMPARE(dialog.GetViewerEditorSyntaxHighlightingFileSizeCheck(), on);
            // The branch flag is turned on before the repository flag is set, because the
            // repository box is usable just while the branch box is on.
            dialog.SetUndoListRecursively(true);
            dialog.SetUndoListRecursivelyRepo(on);
            QVERIFY(dialog.GetUndoListRecursively());
            QCOMPARE(dialog.GetUndoListRecursivelyRepo(), on);
            dialog.SetAutoRefresh(on);
            QCOMPARE(dialog.GetAutoRefresh(), on);
            // Besides storing the flag, this setter has to run the rule that ties the interval to
            // it.
            QCOMPARE(dialog.m_spinAutoRefreshMin->isEnabled(), on);
        }
        // A menu button enabled by hand with nothing to act on: the
        // enabling pass that the General setters run turns it off.
        dialog.m_listwidgetCurrentBranchMenuItems->clearSelection();
        dialog.m_buttonBranchMenuMoveUp->setEnabled(true);
        dialog.SetCompressTransactions(true);
        QVERIFY(!dialog.m_buttonBranchMenuMoveUp->isEnabled());
        dialog.m_buttonBranchMenuMoveUp->setEnabled(true);
        dialog.SetViewHTMLReportsInExternalBrowser(true);
        QVERIFY(!dialog.m_buttonBranchMenuMoveUp->isEnabled());
        // The spin boxes hold to their ranges.
        struct Row {
            int set, got;
        } minutes[] = {{1, 1}, {999, 999}, {1000, 999}, {5000, 999}, {0, 1}};
        // The interval holds to 1 to 999: 0 becomes 1, and 1000 and 5000 both become 999. The tab
        // width below holds to 1 to 99 in the same way, so 100 becomes 99.
        for (const Row& r : minutes) {
            dialog.SetAutoRefreshMin(r.set);
            QCOMPARE(dialog.GetAutoRefreshMin(), r.got);
        }
        Row widths[] = {{1, 1}, {99, 99}, {100, 99}, {0, 1}, {8, 8}};
        for (const Row& r : widths) {
            dialog.SetViewerEditorTabWidth(r.set);
            QCOMPARE(dialog.GetViewerEditorTabWidth(), r.got);
        }
    }

    // A group the server requires keeps its values even where a control
    // was changed; its controls are disabled and stay so.
    void requiredGroupsKeepTheirValues_data() {
        // The group is passed as an int because a test column needs a type Qt's metatype system
        // knows, and int needs no registration.
        QTest::addColumn<int>("group");
        QTest::newRow("compression") << int(Group::kServerConnection);
        QTest::newRow("text file format") << int(Group::kTextFileFormat);
        QTest::newRow("source tree") << int(Group::kGeneral);
        QTest::newRow("double click") << int(Group::kDoubleClickAction);
        QTest::newRow("thumbnails") << int(Group::kThumbnailFileDetails);
        QTest::newRow("guiffy") << int(Group::kGuiffyConfiguration);
        QTest::newRow("file manager") << int(Group::kFileManagerSettings);
    }
    void requiredGroupsKeepTheirValues() {
        QFETCH(int, group);
        CMOXUserOptions source(true);
        // The requirement is part of the record, so it has to be set before the record is loaded.
        source.GetRequiredOptions().Set(group, true);
        CMOXUserOptionsDlg dialog(nullptr, nullptr);
        dialog.SetUserOptions(source, false);
        // One control stands for each group. Where possible it is one that an enabling rule would
        // otherwise switch back on, such as the refresh interval, which follows the auto refresh
        // box.
        QWidget* locked = nullptr;
        switch (group) {
            case Group::kServerConnection: locked = dialog.m_checkCompressTransactions; break;
            case Group::kTextFileFormat: locked = dialog.m_radioMacFmt; break;
            case Group::kGeneral: locked = dialog.m_spinAutoRefreshMin; break;
            case Group::kDoubleClickAction: locked = dialog.m_radioDoubleClickEdit; break;
            case Group::kThumbnailFileDetails: locked = dialog.m_buttonThumbnailSelectAll; break;
            case Group::kFileManagerSettings: locked = dialog.m_labelFileManager; break;
            default: locked = dialog.m_spinGuiffyHeap; break;
        }
        QVERIFY(!locked->isEnabled());
        // Every enabling rule runs again and the user clicks around.
        dialog.m_checkAutoRefresh->click();
        // The clicks set off the pages' own enabling rules, and slotSetEnables runs the overall
        // pass. Each of these could enable a locked control again if it did not ask for the
        // requirement. On a control that is itself disabled, click() does nothing.
        dialog.m_checkUndoListRecursively->click();
        dialog.m_checkThumbText[0]->click();
        dialog.slotSetEnables();
        QVERIFY(!locked->isEnabled());
        // Unlocked controls elsewhere stay usable.
        QVERIFY(dialog.m_checkAlwaysUser->isEnabled());
    }

    // Every control writes back what it shows: a stored value beyond a spin
    // box's range as the spin box holds it, a choice no radio button or
    // item stands for as what the page then reads (no radio checked reads
    // as its last choice, or as 0 where the page says so).
    void storedValuesGoBackAsShown_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("written");
        QTest::newRow("interval 0") << "interval" << 0 << 1;
        QTest::newRow("interval 1") << "interval" << 1 << 1;
        QTest::newRow("interval 999") << "interval" << 999 << 999;
        QTest::newRow("interval 1000") << "interval" << 1000 << 999;
        QTest::newRow("heap 31") << "heap" << 31 << 32;
        QTest::newRow("heap 32") << "heap" << 32 << 32;
        QTest::newRow("heap 1024") << "heap" << 1024 << 1024;
        QTest::newRow("heap 1025") << "heap" << 1025 << 1024;
        QTest::newRow("tab width 99") << "tabwidth" << 99 << 99;
        QTest::newRow("tab width 100") << "tabwidth" << 100 << 99;
        // 5 is the last format the page can show. With 6 or -1 no radio button is checked, and the
        // page then reads as format 2, Macintosh without the appended line end.
        QTest::newRow("eol 5") << "eol" << 5 << 5;
        QTest::newRow("eol 6 reads as Macintosh") << "eol" << 6 << 2;
        QTest::newRow("eol -1 reads as Macintosh") << "eol" << -1 << 2;
        QTest::newRow("comparison 7") << "comparison" << 7 << 0;
        QTest::newRow("double click 3") << "doubleclick" << 3 << 0;
        // The fallback is not the same everywhere: an unknown drag and drop choice is read as 2,
        // while comparison, double click and review algorithm fall back to 0.
        QTest::newRow("drag and drop 5") << "dragdrop" << 5 << 2;
        QTest::newRow("review algorithm 9") << "review" << 9 << 0;
    }
    void storedValuesGoBackAsShown() {
        QFETCH(QString, field);
        QFETCH(int, stored);
        QFETCH(int, written);
        // One helper fills both the source and the expected record, so the two differ in the
        // tested option and nowhere else. The casts let numbers through that have no name in their
        // enum.
        auto store = [&](CMOXUserOptions& o, int v) {
            if (field == "interval") o.SetAutoRefreshMin(v);
            if (field == "heap") o.SetClientGuiffyHeapSize(static_cast<int16_t>(v));
            if (field == "tabwidth") o.SetViewerEditorTabWidth(v);
            if (field == "eol") o.SetEOLFormat(static_cast<eEOLFormat>(v));
            if (field == "comparison") o.SetFileComparison(static_cast<MOXComparisonMethod>(v));
            if (field == "doubleclick") o.SetDoubleClickOption(static_cast<eDoubleClickUserOption>(v));
            if (field == "dragdrop") o.SetDragAndDropSourceViewOption(static_cast<eDragAndDropSourceOption>(v));
            if (field == "review") o.SetCodeReviewerDiffAlgorithmOption(static_cast<eCodeReviewerDiffAlgorithm>(v));
        };
        CMOXUserOptions source(true);
        store(source, stored);
        // The expected record is a new one with just the corrected value in it. For "heap 1025" it
        // holds 1024, and equal bytes then also show that the correction touched nothing else.
        CMOXUserOptions expected(true);
        store(expected, written);
        QCOMPARE(ThroughDialog(source), Wire(expected));
    }

    // Dialog defaults: a stored choice outside 0 to 2 leaves its combo on
    // the first item and goes back as 0; a check-in text no item has leaves
    // that combo without a current item and goes back empty. A choice made
    // afterwards is written as chosen.
    void dialogDefaultsTheCombosCannotShow() {
        CMOXUserOptions source(true);
        CMOXDialogDefaults d = source.GetDialogDefaults();
        // One value lies above the range 0 to 2 and the other below it, so both sides of the range
        // test are covered.
        d.SetValue(CMOXDialogDefaults::kGetReplaceWritable, 5);
        d.SetValue(CMOXDialogDefaults::kShelveLocalFileOpt, -1);
        d.SetCheckInHandleLocal(CZQString("Keep it somewhere"));
        source.SetDialogDefaults(d);
        CMOXUserOptions shown(true);
        // The copy starts from the stored defaults, so just the three values the combos cannot
        // show are replaced.
        CMOXDialogDefaults s = d;
        s.SetValue(CMOXDialogDefaults::kGetReplaceWritable, 0);
        s.SetValue(CMOXDialogDefaults::kShelveLocalFileOpt, 0);
        s.SetCheckInHandleLocal(CZQString());
        shown.SetDialogDefaults(s);
        QCOMPARE(ThroughDialog(source), Wire(shown));
        // Builds on the corrected values and not on the stored ones. The shelve choice is not
        // edited, so it goes back as 0 and not as the stored -1.
        CMOXUserOptions expected(true);
        CMOXDialogDefaults e = s;
        e.SetValue(CMOXDialogDefaults::kGetReplaceWritable, 1);
        e.SetCheckInHandleLocal(CZQString("Remove local copy"));
        expected.SetDialogDefaults(e);
        QCOMPARE(ThroughDialog(source,
                               [](CMOXUserOptionsDlg& dlg) {
                                   // The first combo is written as its index, so item 1 gives the
                                   // value 1. The check-in combo below is written as its text, so
                                   // item 3 gives "Remove local copy".
                                   dlg.findChild<QComboBox*>("m_comboGet_OverwriteOption")->setCurrentIndex(1);
                                   dlg.m_comboCheckin_HandleLocalFiles->setCurrentIndex(3);
                               }),
                 Wire(expected));
    }

    // Loading runs the check-in rule once the make-writable box holds its
    // stored state: "Keep checked out" shows the box checked and locked and
    // saves it so; a text no item has leaves the box as stored and usable.
    void checkInRuleAtLoading_data() {
        // The column index is the combo's item, -1 for none. The columns checked and enabled
        // describe the make-writable box after loading, and checked is also the value expected in
        // the saved record.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("storedWritable");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("savedText");
        QTest::newRow("keep, stored off") << "Keep checked out" << false << 1 << true << false << "Keep checked out";
        QTest::newRow("keep, stored on") << "Keep checked out" << true << 1 << true << false << "Keep checked out";
        // Removing the local copy is the opposite of keeping it checked out: the stored on is
        // cleared, the box is locked, and off is saved.
        QTest::newRow("remove, stored on") << "Remove local copy" << true << 3 << false << false << "Remove local copy";
        QTest::newRow("leave, stored on") << "Leave local copy as is" << true << 2 << true << true
                                          << "Leave local copy as is";
        QTest::newRow("get, stored off") << "Get file after check in" << false << 0 << false << true
                                         << "Get file after check in";
        // The text has to match an item exactly. In lower case it finds none, so the index is -1,
        // the box stays usable with its stored state, and an empty text is saved.
        QTest::newRow("other case, stored off") << "keep checked out" << false << -1 << false << true << "";
    }
    void checkInRuleAtLoading() {
        QFETCH(QString, text);
        QFETCH(bool, storedWritable);
        QFETCH(int, index);
        QFETCH(bool, checked);
        QFETCH(bool, enabled);
        QFETCH(QString, savedText);
        CMOXUserOptions source(true);
        CMOXDialogDefaults d = source.GetDialogDefaults();
        d.SetCheckInHandleLocal(CZQStringFromQString(text));
        // The flag is stored through the general number setter, hence 1 and 0; the reading at the
        // end uses GetFlag.
        d.SetValue(CMOXDialogDefaults::kCheckInMakeWritable, storedWritable ? 1 : 0);
        source.SetDialogDefaults(d);
        CMOXUserOptionsDlg dialog(nullptr, nullptr);
        dialog.SetUserOptions(source, false);
        QCOMPARE(dialog.m_comboCheckin_HandleLocalFiles->currentIndex(), index);
        QCOMPARE(dialog.m_checkCheckin_MakeWritable->isChecked(), checked);
        QCOMPARE(dialog.m_checkCheckin_MakeWritable->isEnabled(), enabled);
        CMOXUserOptions out(true);
        dialog.GetUserOptions(out);
        QCOMPARE(ToQString(out.GetDialogDefaults().GetCheckInHandleLocal()), savedText);
        // The saved flag is compared with what the box shows and not with what was stored, because
        // the rule may have changed it. In "keep, stored off" the record goes in with off and
        // comes out with on.
        QCOMPARE(out.GetDialogDefaults().GetFlag(CMOXDialogDefaults::kCheckInMakeWritable), checked);
    }

    void defaultsPagesEnabling() {
        CMOXUserOptions source(true);
        CMOXUserOptionsDlg dialog(nullptr, nullptr);
        dialog.SetUserOptions(source, false);
        dialog.ShowCategory("Check In Files");
        QString shown;
        dialog.GetPageSwitcher()->GetSelectedListViewText(shown);
        QCOMPARE(shown, QString("Check In Files"));
        QVERIFY(!dialog.m_checkCheckin_SkipAutoMerge->isVisibleTo(&dialog));
        // Keep checked out forces make-writable on; going back clears it
        // again (each change of the current item runs the rule once).
        dialog.m_checkCheckin_MakeWritable->setChecked(false);
        dialog.m_comboCheckin_HandleLocalFiles->setCurrentIndex(1);
        QVERIFY(dialog.m_checkCheckin_MakeWritable->isChecked() && !dialog.m_checkCheckin_MakeWritable->isEnabled());
        dialog.m_comboCheckin_HandleLocalFiles->setCurrentIndex(0);
        QVERIFY(!dialog.m_checkCheckin_MakeWritable->isChecked() && dialog.m_checkCheckin_MakeWritable->isEnabled());
        // Leave local file turns the make-writable box off, keeping its state.
        dialog.m_comboUndoCheckOut_HandleLocalFiles->setCurrentIndex(2);
        QVERIFY(!dialog.m_checkUndoCheckOut_MakeWritable->isEnabled());
        // The dependent boxes follow their options.
        if (dialog.m_checkPerformChangelist->isChecked()) dialog.m_checkPerformChangelist->click();
        QVERIFY(!dialog.m_checkShowPendingChangelists->isEnabled());
        dialog.m_checkPerformChangelist->click();
        QVERIFY(dialog.m_checkShowPendingChangelists->isEnabled());
        if (dialog.m_checkAdd_GetAfterAdd->isChecked()) dialog.m_checkAdd_GetAfterAdd->click();
        // Here the dependent box is cleared as well as disabled, unlike the undo check out box
        // above, which keeps its state.
        QVERIFY(!dialog.m_checkAdd_MakeWritable->isEnabled() && !dialog.m_checkAdd_MakeWritable->isChecked());
    }

    // The pages' accessible texts: the rule (the visible text in lower case
    // with the control's kind) and the controls whose texts are their own.
    void accessibleTexts_data() {
        // Controls are named by their object names, so a renamed control has to be renamed here
        // too.
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::newRow("group") << "m_groupGetDefaults" << "get files groupbox" << "get files";
        QTest::newRow("first page group") << "m_groupCodeReviewDefaults" << "code review defaults groupbox"
                                          << "code review defaults";
        // A check box has its visible text in lower case plus the kind as its name, and the
        // visible text unchanged as its description. A group box has both in lower case, as in the
        // first row.
        QTest::newRow("check box") << "m_checkGet_ForceRetrieve" << "force file retrieval from server check box"
                                   << "Force file retrieval from server";
        QTest::newRow("combo") << "m_comboGet_FileTimestamp" << "File timestamp combo box"
                               << "Select file timestamp";
        QTest::newRow("client default") << "m_comboGetFilesDefault" << "Get files client default combo box"
                                        << "Select get files client default";
        QTest::newRow("remember changelist") << "m_checkChangelistRemember" << "" << "";
        QTest::newRow("prompt to link") << "m_checkCheckin_PromptFromZazoForLink"
                                        << "prompt to link with issues check box" << "Prompt to link with issues";
        // The blank at the end of the description is part of the expected text. QCOMPARE compares
        // the strings exactly, so trimming it on either side breaks the row.
        QTest::newRow("check-in local files") << "m_comboCheckin_HandleLocalFiles"
                                              << "Handle local files after check in combo box"
                                              << "Select how to handle local files after check in ";
        QTest::newRow("undo local files") << "m_comboUndoCheckOut_HandleLocalFiles"
                                          << "Handle local files after undo check out combo box"
                                          << "Select how to handle local files after undo check out";
        QTest::newRow("shelve local files") << "m_comboShelve_HandleLocalFiles"
                                            << "Handle local files after shelving combo box"
                                            << "Select how to handle local files after shelving";
        QTest::newRow("code review client default") << "m_comboCodeReviewDefaultsDefault"
                                                    << "code review defaults default combo box"
                                                    << "code review defaults default";
        // The name spells out "O S" with a blank between the letters while the description has
        // "OS", so the two texts cannot be derived from each other here.
        QTest::newRow("end of line") << "m_radioMacFmt" << "use macintosh O S 9 end of line termination radio button"
                                     << "use macintosh OS 9 end of line termination";
        QTest::newRow("always login") << "m_checkAlwaysUser" << "always login with this username check box"
                                      << "Always login with this username";
        QTest::newRow("guiffy memory") << "m_spinGuiffyHeap" << "Allow guiffy to use up to spin box"
                                       << "Allow guiffy to use up to ";
        QTest::newRow("browse") << "m_buttonBrowseGuiffyPath" << "browse push button" << "browse";
        QTest::newRow("review defaults") << "m_comboCodeReviewerConfigDefault"
                                         << "Code Review configuration default combo box"
                                         << "Select Code Review configuration default";
        QTest::newRow("review option, none") << "m_checkCodeReviewerIgnoreCase" << "" << "";
        QTest::newRow("review group, none") << "m_groupCodeReviewer" << "" << "";
        QTest::newRow("word group") << "m_groupWordConfig" << "microsoft word configuration groupbox"
                                    << "microsoft word configuration";
    }
    void accessibleTexts() {
        QFETCH(QString, object);
        QFETCH(QString, name);
        QFETCH(QString, description);
        CMOXUserOptionsDlg dialog(nullptr, nullptr);
        auto* w = dialog.findChild<QWidget*>(object);
        // Stops a row whose object does not exist before the pointer is used.
        QVERIFY(w);
        QCOMPARE(w->accessibleName(), name);
        QCOMPARE(w->accessibleDescription(), description);
    }

    void requiredDefaultsGroupsLock() {
        CMOXUserOptions source(true);
        // Two groups are required and the check out group is not. The last check of the test uses
        // that group to show that the lock stays within the required ones.
        source.GetRequiredOptions().Set(Group::kGetFiles, true);
        source.GetRequiredOptions().Set(Group::kAddFiles, true);
        CMOXUserOptionsDlg dialog(nullptr, nullptr);
        dialog.SetUserOptions(source, false);
        QVERIFY(!dialog.findChild<QComboBox*>("m_comboGet_OverwriteOption")->isEnabled());
        // The label belongs to the lock as well: combo, caption and check box of a required group
        // are all disabled.
        QVERIFY(!dialog.findChild<QLabel*>("m_labelGetOverwriteOption")->isEnabled());
        QVERIFY(!dialog.findChild<QCheckBox*>("m_checkGet_Recursive")->isEnabled());
        // Get after add normally decides whether make-writable is enabled. Neither a click on it
        // nor a full enabling pass may get past the requirement.
        dialog.m_checkAdd_GetAfterAdd->click();
        dialog.slotSetEnables();
        QVERIFY(!dialog.m_checkAdd_MakeWritable->isEnabled());
        QVERIFY(dialog.findChild<QCheckBox*>("m_checkCheckOut_Recursive")->isEnabled());
    }

    // The saved layout: version, size, then the columns of the three tool
    // lists and of the plug-in status list; read back, the plug-in status
    // widths come back. A string of another number of segments restores
    // nothing, the size included.
    void savedLayout() {
        QString saved;
        QSize size;
        {
            CMOXUserOptionsDlg dialog(nullptr, nullptr);
            CMOXDialogConfiguration_Parts layout(&dialog);
            // The size is taken from the form's minimum plus a margin, so the resize is not cut
            // back to the minimum and the same numbers can be expected in the text.
            size = QSize(dialog.minimumWidth() + 40, dialog.minimumHeight() + 30);
            dialog.resize(size.width(), size.height());
            QVERIFY(dialog.m_treewidgetPluginStatus->columnCount() >= 2);
            dialog.m_treewidgetPluginStatus->setColumnWidth(1, 171);
            saved = ToQString(layout.BuildCurrentConfiguration());
        }
        // Fixes the start of the text: the version 0, then width and height with a comma between
        // them, each part closed by a bar.
        const QString sized = QString("0|%1,%2|").arg(size.width()).arg(size.height());
        QVERIFY2(saved.startsWith(sized), qPrintable(saved));
        // Dropping the first two characters removes the version and its bar, and 0x7c is the bar
        // itself. The empty piece after the last bar is skipped, so five segments remain: the size
        // and four column lists.
        QStringList segments = saved.mid(2).split(QChar(0x7c), Qt::SkipEmptyParts);
        QCOMPARE(segments.size(), 5);
        // Each column is written as its number, a comma, the width and a semicolon. The plug-in
        // status list has to be the last segment.
        QVERIFY2(segments.last().contains("1,171;"), qPrintable(saved));
        {
            CMOXUserOptionsDlg again(nullptr, nullptr);
            // The size before restoring is kept to show, further down, that it differs from the
            // saved one. Otherwise an equal size afterwards would prove nothing.
            const QSize fresh = again.size();
            CMOXDialogConfiguration_Parts layout(&again);
            QVERIFY(layout.RestoreConfigurationFromRegistryString(CZQStringFromQString(saved)));
            QCOMPARE(again.m_treewidgetPluginStatus->columnWidth(1), 171);
            QCOMPARE(again.size(), size);
            QVERIFY(fresh != size);
        }
        // Without the plug-in list four segments are left. The restore call still returns true for
        // such a text, so its result does not tell whether a layout was applied; the unchanged
        // size and column width do.
        segments.removeLast();
        CMOXUserOptionsDlg four(nullptr, nullptr);
        const QSize fresh = four.size();
        const int width = four.m_listAddFileExtensions->columnWidth(0);
        CMOXDialogConfiguration_Parts layout(&four);
        QVERIFY(layout.RestoreConfigurationFromRegistryString(CZQStringFromQString("0|" + segments.join('|') + "|")));
        QCOMPARE(four.size(), fresh);
        QCOMPARE(four.m_listAddFileExtensions->columnWidth(0), width);
    }

    // The two folder choosers: their captions, no start folder (not the
    // folder the field names), the chosen folder put in the field, a
    // cancelled chooser leaving the field as it was.
    void folderChoosers() {
        QTemporaryDir root;
        // The chosen folder is expected in the field with the platform's separators, while the
        // chooser works with forward slashes.
        const QString folder = QDir::toNativeSeparators(root.path());
        // A folder that really exists is put in the field, so a chooser starting somewhere else is
        // not merely falling back from a missing path.
        const QString named = root.path() + "/named";
        QVERIFY(QDir().mkpath(named));
        CMOXUserOptionsDlg dialog(nullptr, nullptr);
        const struct {
            QPushButton* button;
            QLineEdit* field;
            const char* caption;
        } rows[] = {{dialog.m_buttonBrowseJavaRuntimePath, dialog.m_editJavaRuntimePath, "Browse For Java Runtime Path:"},
                    {dialog.m_buttonBrowseGuiffyPath, dialog.m_editGuiffyPath, "Browse For Guiffy Directory:"}};
        for (const auto& row : rows) {
            row.field->setText(named);
            QString caption, start;
            // The cancelling step is built outside and called from the wrapper below, so the
            // caption and the start folder are read while the chooser is still open.
            const tmoxqtest::Step cancel = tmoxqtest::ChooseFile(QString());
            Driver cancelled({[&](QWidget* modal) {
                caption = modal->windowTitle();
                // If the modal window is not a QFileDialog, the cast gives null and the start
                // folder stays empty, which the check after the run reports as a failure.
                if (auto* chooser = qobject_cast<QFileDialog*>(modal)) start = chooser->directory().absolutePath();
                return cancel(modal);
            }});
            cancelled.Run([&] { row.button->click(); });
            QVERIFY2(cancelled.Done(), row.caption);
            QCOMPARE(caption, QString(row.caption));
            QVERIFY2(!start.isEmpty() && start != named, qPrintable(start));
            QCOMPARE(row.field->text(), named);
            // The second run uses the same field, which still holds the old folder, so the new
            // text must come from the chooser.
            Driver chosen({tmoxqtest::ChooseFile(root.path())});
            chosen.Run([&] { row.button->click(); });
            QVERIFY2(chosen.Done(), row.caption);
            QCOMPARE(row.field->text(), folder);
        }
    }

    // Word's document comparison is not available here: the radios show the
    // stored choice and stay disabled, whether the group is required or not.
    void wordChoiceWithoutWordComparison() {
        for (const bool required : {false, true}) {
            CMOXUserOptions source(true);
            source.SetMSWordSideBySide(true);
            source.GetRequiredOptions().Set(Group::kMSWordConfiguration, required);
            CMOXUserOptionsDlg dialog(nullptr, nullptr);
            // The buttons are enabled by hand first. If they are disabled after loading, loading
            // has done it and not just the state they were built with.
            dialog.m_radioSideBySide->setEnabled(true);
            dialog.m_radioCompareAndMerge->setEnabled(true);
            dialog.SetUserOptions(source, false);
            QVERIFY(dialog.m_radioSideBySide->isChecked());
            QVERIFY(!dialog.m_radioSideBySide->isEnabled());
            QVERIFY(!dialog.m_radioCompareAndMerge->isEnabled());
            // The setter has to move the check mark and leave both buttons disabled, just as
            // loading does.
            dialog.SetMSWordSideBySide(false);
            QVERIFY(dialog.m_radioCompareAndMerge->isChecked());
            QVERIFY(!dialog.m_radioSideBySide->isEnabled());
            QVERIFY(!dialog.m_radioCompareAndMerge->isEnabled());
        }
    }

    // The stored language is a code: each code shows its language and goes
    // back as it was; a code no item stands for (another case included, or
    // a language's name) shows "<Default>" and goes back empty; a language
    // chosen goes back as its code.
    void guiffyLanguageUnmatchedGoesBackEmpty_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("back");
        // The columns are the stored code, the item shown and the code written back. "de" shows
        // "German" and returns as "de"; "EN" finds no item because the case differs, shows
        // "<Default>" and returns empty.
        QTest::newRow("empty") << "" << "<Default>" << "";
        QTest::newRow("en") << "en" << "English" << "en";
        QTest::newRow("de") << "de" << "German" << "de";
        QTest::newRow("es") << "es" << "Spanish" << "es";
        QTest::newRow("it") << "it" << "Italian" << "it";
        QTest::newRow("fr") << "fr" << "French" << "fr";
        QTest::newRow("EN") << "EN" << "<Default>" << "";
        QTest::newRow("French") << "French" << "<Default>" << "";
        QTest::newRow("Klingon") << "Klingon" << "<Default>" << "";
    }
    void guiffyLanguageUnmatchedGoesBackEmpty() {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, back);
        CMOXUserOptions source(true);
        source.SetGuiffyLanguage(CZQStringFromQString(stored));
        CMOXUserOptions expected(true);
        expected.SetGuiffyLanguage(CZQStringFromQString(back));
        QString text;
        // The edit changes nothing here. It copies the shown text out, since the dialog is gone
        // when ThroughDialog returns.
        QCOMPARE(ThroughDialog(source, [&](CMOXUserOptionsDlg& d) { text = d.m_comboGuiffyLanguage->currentText(); }),
                 Wire(expected));
        QCOMPARE(text, shown);
        expected.SetGuiffyLanguage(CZQString("fr"));
        // Every row repeats this from its own stored code, unknown ones included, so an explicit
        // choice is shown to win over whatever was loaded.
        QCOMPARE(ThroughDialog(source, [](CMOXUserOptionsDlg& d) { d.m_comboGuiffyLanguage->setCurrentText("French"); }),
                 Wire(expected));
        expected.SetGuiffyLanguage(CZQString());
        // Item 0 is "<Default>". Choosing it writes an empty code, even when the record came in
        // with a valid one.
        QCOMPARE(ThroughDialog(source, [](CMOXUserOptionsDlg& d) { d.m_comboGuiffyLanguage->setCurrentIndex(0); }),
                 Wire(expected));
    }

    void endOfLineFormats_data() {
        // The six formats are three line ends, each without and with the appended line end: the
        // radio follows the format modulo 3, and the append box is on from 3 upwards. Format 4 is
        // thus the Unix button with the box checked.
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("radio");
        QTest::addColumn<bool>("append");
        QTest::newRow("0") << 0 << "m_radioWindowsFmt" << false;
        QTest::newRow("1") << 1 << "m_radioUnixFmt" << false;
        QTest::newRow("2") << 2 << "m_radioMacFmt" << false;
        QTest::newRow("3") << 3 << "m_radioWindowsFmt" << true;
        QTest::newRow("4") << 4 << "m_radioUnixFmt" << true;
        QTest::newRow("5") << 5 << "m_radioMacFmt" << true;
    }
    void endOfLineFormats() {
        QFETCH(int, format);
        QFETCH(QString, radio);
        QFETCH(bool, append);
        CMOXUserOptionsDlg dialog(nullptr, nullptr);
        dialog.SetEOLFormat(static_cast<eEOLFormat>(format));
        QVERIFY(dialog.findChild<QRadioButton*>(radio)->isChecked());
        QCOMPARE(dialog.m_checkAppendEOL->isChecked(), append);
        // Button and box have to be put together again into the same number, so the way back is
        // checked along with the display.
        QCOMPARE(int(dialog.GetEOLFormat()), format);
    }

    void overrideHostnameAndLoginEnabling() {
        CMOXUserOptionsDlg dialog(nullptr, nullptr);
        // The flag passed along turns the override on, which also makes the name field usable.
        dialog.SetOverrideHostname(CZQString("box"), true);
        QVERIFY(dialog.m_editOverrideHostname->isEnabled());
        QCOMPARE(ToQString(dialog.GetOverrideHostname()), QString("box"));
        dialog.m_checkOverrideHostname->click();
        QVERIFY(!dialog.m_editOverrideHostname->isEnabled());
        // With the override off the getter gives an empty name. A caller therefore needs no
        // separate look at the check box to know that there is no override.
        QVERIFY(dialog.GetOverrideHostname().IsEmpty());

        dialog.SetAlwaysUser(true);
        QVERIFY(dialog.m_editUsername->isEnabled());
        // Single sign-on rules out both the name and the password. The second click takes it back,
        // so external authentication is then tried on its own.
        dialog.m_checkUseSSO->click();
        QVERIFY(!dialog.m_editUsername->isEnabled() && !dialog.m_editPassword->isEnabled());
        dialog.m_checkUseSSO->click();
        QVERIFY(dialog.m_editUsername->isEnabled());
        dialog.m_checkUseExAuth->click();
        // With external authentication this checks the password field alone.
        QVERIFY(!dialog.m_editPassword->isEnabled());
    }

    void sourceTreeAndDisplayEnabling() {
        CMOXUserOptions source(true);
        // The interval's dependence is tested from the off state, so the click below has something
        // to switch on.
        source.SetAutoRefresh(false);
        source.SetUndoListRecursively(true);
        source.SetUndoListRecursivelyRepo(true);
        CMOXUserOptionsDlg dialog(nullptr, nullptr);
        dialog.SetUserOptions(source, false);
        QVERIFY(!dialog.m_spinAutoRefreshMin->isEnabled());
        dialog.m_checkAutoRefresh->click();
        QVERIFY(dialog.m_spinAutoRefreshMin->isEnabled());
        QVERIFY(dialog.m_checkUndoListRecursivelyRepo->isChecked());
        dialog.m_checkUndoListRecursively->click();
        // Turning the branch option off clears the dependent box as well as disabling it. Turning
        // it on again, further down, makes the box usable but does not bring the old check mark
        // back.
        QVERIFY(!dialog.m_checkUndoListRecursivelyRepo->isChecked());
        QVERIFY(!dialog.m_checkUndoListRecursivelyRepo->isEnabled());
        dialog.m_checkUndoListRecursively->click();
        QVERIFY(dialog.m_checkUndoListRecursivelyRepo->isEnabled());
        QVERIFY(!dialog.m_checkUndoListRecursivelyRepo->isChecked());

        dialog.m_buttonThumbnailSelectAll->click();
        // A button that would change nothing is disabled: with all boxes on, selecting all is off
        // and unselecting is on.
        QVERIFY(!dialog.m_buttonThumbnailSelectAll->isEnabled());
        QVERIFY(dialog.m_buttonThumbnailUnselectAll->isEnabled());
        dialog.m_buttonThumbnailUnselectAll->click();
        // One box on and the others off is the mixed state, in which both buttons have something
        // to do.
        dialog.m_checkThumbText[3]->click();
        QVERIFY(dialog.m_buttonThumbnailSelectAll->isEnabled() && dialog.m_buttonThumbnailUnselectAll->isEnabled());

        const bool shown = dialog.m_checkShowTooltips->isChecked();
        dialog.m_buttonPopupSelectAll->click();
        // Selecting all applies to the tooltip's contents and must leave the main switch for
        // showing tooltips as it was.
        QCOMPARE(dialog.m_checkShowTooltips->isChecked(), shown);
        // The switch is clicked just when it is on, so it is off afterwards in either case.
        if (shown) dialog.m_checkShowTooltips->click();
        QVERIFY(!dialog.m_groupTooltipText->isEnabled());
        CMOXToolTipShowOptions tips;
        dialog.GetToolTipSettings(tips);
        QVERIFY(!tips.Get(CMOXToolTipShowOptions::kShow));
        // The contents stay chosen and are still read back while tooltips are off, so switching
        // them on later finds the earlier choice.
        QVERIFY(tips.Get(CMOXToolTipShowOptions::kLastModified));
    }

    // OK: the login check first, then the Java runtime and Guiffy folders.
    void okChecks_data() {
        // The column category is the page showing after OK, and messages lists the boxes in the
        // order they appear. An empty answer means that no reply is prepared for them.
        QTest::addColumn<bool>("always");
        QTest::addColumn<bool>("sso");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("javaGood");
        QTest::addColumn<bool>("guiffyGood");
        QTest::addColumn<QString>("answer");  // to the folder questions
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QStringList>("messages");
        const QString blank = "Both username and password cannot be blank.";
        const QString java = "The selected path for the Java runtime appears to be incorrect.\n"
                             "Would you like to continue anyway?";
        const QString guiffy = "The selected path for Guiffy appears to be incorrect.\n"
                               "Would you like to continue anyway?";
        QTest::newRow("all good") << false << false << "" << "" << true << true << "" << true << "General"
                                  << QStringList{};
        // Both tool folders are bad in this row, yet one message is expected: the failed log-in
        // check ends OK before the folders are looked at.
        QTest::newRow("login blank") << true << false << "" << "" << false << false << "" << false << "General"
                                     << QStringList{blank};
        QTest::newRow("login blank with sso") << true << true << "" << "" << true << true << "" << true << "General"
                                              << QStringList{};
        // The check refuses a log-in when name and password are both blank. A password without a
        // name passes, and so does a blank pair with single sign-on, as in the row above.
        QTest::newRow("password only") << true << false << "" << "pw" << true << true << "" << true << "General"
                                       << QStringList{};
        // Answering No keeps the dialog open and turns to the page with the path, so the user can
        // correct it. Answering Yes accepts the dialog and leaves the page alone.
        QTest::newRow("bad java, No") << false << false << "" << "" << false << true << "&No" << false
                                      << "Application Settings" << QStringList{java};
        QTest::newRow("bad java, Yes") << false << false << "" << "" << false << true << "&Yes" << true
                                       << "General" << QStringList{java};
        QTest::newRow("bad guiffy, No") << false << false << "" << "" << true << false << "&No" << false
                                        << "Application Settings" << QStringList{guiffy};
        // After Yes to the Java question the Guiffy folder is still checked, so two questions
        // come, in this order.
        QTest::newRow("both bad, Yes") << false << false << "" << "" << false << false << "&Yes" << true
                                       << "General" << QStringList{java, guiffy};
    }
    void okChecks() {
        QFETCH(bool, always);
        QFETCH(bool, sso);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, javaGood);
        QFETCH(bool, guiffyGood);
        QFETCH(QString, answer);
        QFETCH(bool, accepted);
        QFETCH(QString, category);
        QFETCH(QStringList, messages);
        QTemporaryDir folder;
        // The good files go into a subfolder, and "/missing" beside it is not created, so one
        // temporary folder serves both cases.
        MakeToolFolders(folder.path() + "/good");
        CMOXUserOptionsDlg dialog(nullptr, nullptr);
        dialog.SetAlwaysUser(always);
        dialog.SetUseSSO(sso);
        dialog.SetUsername(CZQStringFromQString(user));
        dialog.SetPassword(CZQStringFromQString(password));
        // The good path ends in a slash here and has none for Guiffy, so a closing slash must not
        // upset the check. The bad Guiffy path is an empty field.
        dialog.m_editJavaRuntimePath->setText(folder.path() + (javaGood ? "/good/" : "/missing"));
        dialog.m_editGuiffyPath->setText(guiffyGood ? folder.path() + "/good" : QString());
        // One reply is queued for each expected message. All of them give the same answer, which
        // is enough as no row mixes Yes and No.
        std::deque<tmoxqtest::Step> steps;
        if (!answer.isEmpty())
            for (int i = 0; i < messages.size(); ++i) steps.push_back(Answer(answer));
        QStringList shown;
        const int result = tmoxqtest::ExecWith(
            dialog,
            [&] {
                dialog.m_buttonOK->click();
                if (dialog.isVisible()) dialog.reject();
            },
            steps, &shown);
        QCOMPARE(shown, messages);
        QCOMPARE(result == QDialog::Accepted, accepted);
        QString selected;
        dialog.GetPageSwitcher()->GetSelectedListViewText(selected);
        QCOMPARE(selected, category);
        QCOMPARE(dialog.m_editUsername->text(), user);  // nothing is reset
    }

    // The shipped menus: the available list sorted with "<separator>"
    // first (every entry of the main window's table has its text there).
    void menuPagesShowTheDefaults() {
        CMOXUserOptions source(true);
        CMOXUserOptionsDlg dialog(nullptr, nullptr);
        dialog.SetUserOptions(source, false);
        // The branch menu has 15 lines: 11 commands and four separators, which read as 0.
        QCOMPARE(Numbers(dialog.m_listwidgetCurrentBranchMenuItems),
                 (QList<int>{5, 6, 0, 7, 8, 0, 9, 10, 11, 12, 19, 0, 14, 0, 16}));
        QCOMPARE(dialog.m_listwidgetCurrentRepoMenuItems->count(), 20);
        QCOMPARE(dialog.m_listwidgetCurrentFileMenuItems->count(), 24);
        // The branch table goes up to number 21 in these tests. With 11 commands in the menu, ten
        // are left over, and the separator entry makes 11.
        QCOMPARE(dialog.m_listwidgetAvailableBranchMenuItems->count(), 11);
        QCOMPARE(dialog.m_listwidgetAvailableRepoMenuItems->count(), 14);
        QCOMPARE(dialog.m_listwidgetAvailableFileMenuItems->count(), 13);
        const QList<QListWidgetItem*> separators =
            dialog.m_listwidgetAvailableBranchMenuItems->findItems("<separator>", Qt::MatchExactly);
        QCOMPARE(separators.size(), 1);
        QCOMPARE(separators.front()->data(Qt::UserRole).toInt(), 0);
        QVERIFY(!dialog.m_frameBranchMenuDefault->isVisibleTo(&dialog));
        dialog.ShowCategory("File List Menu");
        QString shown;
        dialog.GetPageSwitcher()->GetSelectedListViewText(shown);
        QCOMPARE(shown, QString("File List Menu"));
    }

    // A stored layout: unknown numbers (past the table, plug-in numbers of
    // no loaded plug-in, negative) show no entry, the rest in order; the
    // available list holds what the menu lacks and one separator.
    void menuPagesShowAStoredLayout() {
        CMOXUserOptions source(true);
        auto* items = new CMOXContextMenuItems();
        // The numbers 22, 100 and -1 have no entry to show, so four of the seven lines remain: 5,
        // the separator, 21 and 6.
        SetLayout(items->GetBranchItems(), {5, 22, 100, -1, 0, 21, 6});
        source.SetContextMenuItems(items);
        CMOXUserOptionsDlg dialog(nullptr, nullptr);
        dialog.SetUserOptions(source, false);
        QCOMPARE(Numbers(dialog.m_listwidgetCurrentBranchMenuItems), (QList<int>{5, 0, 21, 6}));
        QList<int> available = Numbers(dialog.m_listwidgetAvailableBranchMenuItems);
        // The list is ordered by its texts, so the numbers are sorted before they are compared.
        // Three of the 21 commands are in the menu; the other 18 and the separator give 19
        // numbers.
        std::sort(available.begin(), available.end());
        QCOMPARE(available, (QList<int>{0, 1, 2, 3, 4, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
        // OK without edits keeps what the record held; OK drops the
        // numbers the page could not show.
        QCOMPARE(ThroughDialog(source), Wire(source));
        int result = -1;
        ClickOK(dialog, result);
        QCOMPARE(result, int(QDialog::Accepted));
        CMOXUserOptions target(true);
        dialog.GetUserOptions(target);
        // OK has rebuilt the menu from the visible entries, so 22, 100 and -1 are gone from what
        // the dialog hands to a new record.
        QCOMPARE(Layout(target.GetContextMenuItems()->GetBranchItems()), (QList<int>{5, 0, 21, 6}));
    }

    // OK builds each menu back: the reference layout is stored empty, a
    // menu without a command is refused on its page.
    void menuLayoutsAtOK_data() {
        QTest::addColumn<int>("menu");  // 0 branch, 1 repository, 2 file list
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QList<int>>("stored");
        QTest::addColumn<QString>("refusal");
        const QString branch = "No actions have been specified for the branch menu.\n"
                               "You must specify at least one branch menu action before saving.";
        const QString repo = "No actions have been specified for the repository menu.\n"
                             "You must specify at least one repository menu action before saving.";
        const QString file = "No actions have been specified for the file list menu.\n"
                             "You must specify at least one file list menu action before saving.";
        for (int menu = 0; menu < 3; ++menu) {
            const QByteArray name = menu == 0 ? "branch" : menu == 1 ? "repository" : "file list";
            const QString refusal = menu == 0 ? branch : menu == 1 ? repo : file;
            // The branch default is its reference layout; the other two are not.
            const QList<int> unchanged = menu == 0 ? QList<int>{}
                                         : menu == 1
                                             ? QList<int>{4, 6, 5, 26, 7, 0, 11, 12, 0, 13, 14, 15, 16, 18, 24, 0, 19, 20, 0, 22}
                                             : QList<int>{3, 5, 4, 26, 6, 12, 0, 10, 25, 11, 22, 28,
                                                          0, 13, 14, 15, 16, 24, 21, 0, 17, 0, 18, 19};
            QTest::newRow(name + ": unchanged") << menu << "" << unchanged << "";
            // An empty list is also what a reference layout is stored as, so the refusal text is
            // what tells the emptied menu apart.
            QTest::newRow(name + ": emptied") << menu << "empty" << QList<int>{} << refusal;
            // Separators do not count as actions. The layout {0, 0} is expected although OK
            // refuses it, because the menu has been built from the list by the time of the check.
            QTest::newRow(name + ": separators only") << menu << "separators" << QList<int>{0, 0} << refusal;
        }
        // Info has number 16 and is the last of the 15 lines, row 14. Moved to the top it pushes
        // the others down by one, and their order stays.
        QTest::newRow("branch: Info moved to the top")
            << 0 << "top" << QList<int>{16, 5, 6, 0, 7, 8, 0, 9, 10, 11, 12, 19, 0, 14, 0} << "";
        QTest::newRow("repository: the reference layout")
            << 1 << "reference" << QList<int>{} << "";
        QTest::newRow("file list: one command and a separator") << 2 << "one" << QList<int>{3, 0} << "";
    }
    void menuLayoutsAtOK() {
        QFETCH(int, menu);
        QFETCH(QString, edit);
        QFETCH(QList<int>, stored);
        QFETCH(QString, refusal);
        CMOXUserOptions source(true);
        CMOXUserOptionsDlg dialog(nullptr, nullptr);
        dialog.SetUserOptions(source, false);
        // The three menu pages have the same parts, so the list and button pointers are picked
        // once and the steps below work for whichever menu the row names.
        QListWidget* available = menu == 0   ? dialog.m_listwidgetAvailableBranchMenuItems
                                 : menu == 1 ? dialog.m_listwidgetAvailableRepoMenuItems
                                             : dialog.m_listwidgetAvailableFileMenuItems;
        QListWidget* current = menu == 0   ? dialog.m_listwidgetCurrentBranchMenuItems
                               : menu == 1 ? dialog.m_listwidgetCurrentRepoMenuItems
                                           : dialog.m_listwidgetCurrentFileMenuItems;
        QPushButton* add = menu == 0 ? dialog.m_buttonBranchMenuAddItem
                           : menu == 1 ? dialog.m_buttonRepoMenuAddItem : dialog.m_buttonFileMenuAddItem;
        QPushButton* remove = menu == 0 ? dialog.m_buttonBranchMenuRemoveItem
                              : menu == 1 ? dialog.m_buttonRepoMenuRemoveItem : dialog.m_buttonFileMenuRemoveItem;
        auto removeAll = [&] {
            current->selectAll();
            remove->click();
        };
        // New lines go to the end of the menu, so the order of the calls is the order of the
        // layout. The separator can be added repeatedly because its entry is not used up.
        auto addItem = [&](int number) {
            SelectNumber(available, number);
            add->click();
        };
        if (edit == "empty") removeAll();
        if (edit == "separators") {
            removeAll();
            addItem(0);
            addItem(0);
        }
        if (edit == "one") {
            removeAll();
            addItem(3);
            addItem(0);
        }
        if (edit == "top") {
            SelectRows(current, {14});
            dialog.m_buttonBranchMenuTop->click();
        }
        if (edit == "reference") {
            removeAll();
            // Rebuilds the reference layout line by line in an emptied menu. The result has to be
            // recognised by its contents and stored as an empty list, although it was put together
            // by hand.
            for (int n : {4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 13, 0, 14, 15, 16, 17, 18, 24, 0, 19, 20, 0, 23, 21, 22})
                addItem(n);
        }
        int result = -1;
        const QStringList shown = ClickOK(dialog, result);
        QCOMPARE(shown, refusal.isEmpty() ? QStringList{} : QStringList{refusal});
        QCOMPARE(result == QDialog::Accepted, refusal.isEmpty());
        // The layout is read from the dialog itself and not through a record, so it can be checked
        // after a refused OK as well.
        const CMOXContextMenuItems* config = dialog.GetContextMenuConfig();
        const LArray& layout = menu == 0   ? config->GetBranchItems()
                               : menu == 1 ? config->GetRepositoryItems()
                                           : config->GetFileItems();
        QCOMPARE(Layout(layout), stored);
        if (!refusal.isEmpty()) {
            // A refusal has to bring up the page of the menu it is about, since the dialog opened
            // on another one.
            QString page;
            dialog.GetPageSwitcher()->GetSelectedListViewText(page);
            QCOMPARE(page, QString(menu == 0 ? "Branch Menu" : menu == 1 ? "Repository Menu" : "File List Menu"));
        }
    }

    // The moves act on the top-most selected row; the separator entry stays
    // in the available list and each ">>" adds a line; the buttons follow
    // the selection.
    void menuPageButtons() {
        CMOXUserOptions source(true);
        CMOXUserOptionsDlg dialog(nullptr, nullptr);
        dialog.SetUserOptions(source, false);
        dialog.ShowCategory("Branch Menu");
        dialog.show();
        QListWidget* current = dialog.m_listwidgetCurrentBranchMenuItems;
        QListWidget* available = dialog.m_listwidgetAvailableBranchMenuItems;
        SelectRows(current, {0});
        // The first row has nowhere to go upwards, so both upward buttons are off while the
        // downward one and the removal are on.
        QVERIFY(!dialog.m_buttonBranchMenuTop->isEnabled() && !dialog.m_buttonBranchMenuMoveUp->isEnabled());
        QVERIFY(dialog.m_buttonBranchMenuMoveDown->isEnabled() && dialog.m_buttonBranchMenuRemoveItem->isEnabled());
        // The slot is called directly because click() on a disabled button does nothing. The slot
        // itself has to leave the first row in place and hand the focus to the button for the
        // other direction.
        dialog.slotBranchMenuMoveUp();
        QCOMPARE(Numbers(current).mid(0, 2), (QList<int>{5, 6}));
        QCOMPARE(dialog.focusWidget(), static_cast<QWidget*>(dialog.m_buttonBranchMenuMoveDown));
        SelectRows(current, {14});
        // The same at the other end: the last row stays, and the focus goes to the upward button.
        dialog.slotBranchMenuMoveDown();
        QCOMPARE(Numbers(current).last(), 16);
        QCOMPARE(dialog.focusWidget(), static_cast<QWidget*>(dialog.m_buttonBranchMenuMoveUp));
        // Rows 1 and 4 hold the numbers 6 and 8. The button is off for two selected rows, so the
        // slot is called directly, and it moves just 6 to the end. The lines below it slide up,
        // which puts 8 in row 3, still selected.
        SelectRows(current, {1, 4});
        QVERIFY(!dialog.m_buttonBranchMenuBottom->isEnabled());
        dialog.slotBranchMenuBottom();
        QCOMPARE(Numbers(current), (QList<int>{5, 0, 7, 8, 0, 9, 10, 11, 12, 19, 0, 14, 0, 16, 6}));
        QVERIFY(current->item(3)->isSelected());
        // Nothing is selected in the available list yet, and the selection in the menu must not
        // enable the add button.
        QVERIFY(!dialog.m_buttonBranchMenuAddItem->isEnabled());
        SelectNumber(available, 0);
        QVERIFY(dialog.m_buttonBranchMenuAddItem->isEnabled());
        dialog.m_buttonBranchMenuAddItem->click();
        SelectNumber(available, 0);
        dialog.m_buttonBranchMenuAddItem->click();
        // Two separators were added and the list still has its 11 entries. They follow the 15 old
        // lines as rows 15 and 16, and the newest is selected.
        QCOMPARE(available->count(), 11);
        QCOMPARE(Numbers(current).mid(15), (QList<int>{0, 0}));
        QVERIFY(current->item(16)->isSelected());
        SelectRows(current, {0, 15, 16});
        dialog.m_buttonBranchMenuRemoveItem->click();
        // Three of 17 lines are removed, which leaves 14. Just the command 5 returns to the
        // available list, raising it from 11 to 12; the separators vanish because their entry is
        // already there. The returned command is selected.
        QCOMPARE(available->count(), 12);
        QCOMPARE(current->count(), 14);
        QCOMPARE(available->selectedItems().size(), 1);
        QCOMPARE(available->selectedItems().front()->data(Qt::UserRole).toInt(), 5);
        // Reset asks first: No keeps the menu, Yes restores the default.
        Driver no({Answer("&No")});
        no.Run([&] { dialog.m_buttonBranchMenuReset->click(); });
        QCOMPARE(current->count(), 14);
        Driver yes({Answer("&Yes")});
        const QStringList asked = yes.Run([&] { dialog.m_buttonBranchMenuReset->click(); });
        QCOMPARE(asked, QStringList{"Are you sure you want to reset the branch list menu to the default configuration?"});
        QCOMPARE(current->count(), 15);
        // Back at the default, the command 5 has left the available list again, so both counts are
        // as they were after loading.
        QCOMPARE(available->count(), 11);
    }

    // A menu the server requires is locked, and the record keeps it.
    void requiredMenuLocks() {
        CMOXUserOptions source(true);
        auto* items = new CMOXContextMenuItems();
        // The layout is a short one of its own, so it cannot be mistaken for the default menu if
        // the lock failed and the menu were replaced.
        SetLayout(items->GetRepositoryItems(), {4, 0, 22});
        source.SetContextMenuItems(items);
        source.GetRequiredOptions().Set(Group::kRepositoryMenu, true);
        CMOXUserOptionsDlg dialog(nullptr, nullptr);
        dialog.SetUserOptions(source, false);
        for (QWidget* w : std::initializer_list<QWidget*>{
                 dialog.m_listwidgetCurrentRepoMenuItems, dialog.m_listwidgetAvailableRepoMenuItems,
                 dialog.m_buttonRepoMenuReset, dialog.m_buttonRepoMenuAddItem, dialog.m_labelCurrentRepoMenuItems})
            QVERIFY(!w->isEnabled());
        // A selection can be made in code even in a disabled list. It would normally enable the
        // removal, which has to stay off here.
        SelectRows(dialog.m_listwidgetCurrentRepoMenuItems, {1});
        QVERIFY(!dialog.m_buttonRepoMenuRemoveItem->isEnabled());
        QVERIFY(dialog.m_listwidgetCurrentBranchMenuItems->isEnabled());
        // The slot and the rebuild are called past the disabled buttons. Row 1, the separator, is
        // selected, so a removal without regard to the lock would leave {4, 22}.
        dialog.slotRemoveRepoMenuItem();
        dialog.BuildRepositoryContextMenuConfig();
        // The dialog writes into the record that carries the requirement, and that record's menu
        // has to come out as it went in.
        dialog.GetUserOptions(source);
        QCOMPARE(Layout(source.GetContextMenuItems()->GetRepositoryItems()), (QList<int>{4, 0, 22}));
    }
};

// The slots and data functions are found through the class's meta-object. Its moc code is included
// below, after the class definition it depends on.
TMOX_QTEST_CLASS(CMOXUserOptionsDlgTest)
#include "CMOXUserOptionsDlg_test.moc"
