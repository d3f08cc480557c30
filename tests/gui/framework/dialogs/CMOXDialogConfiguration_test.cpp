// Remembered layouts: the layout strings of a size-only dialog, splitter and
// position segments, the dialogs settings file and the layout factories.
#include <QtTest>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSet>
#include <memory>
#include <typeinfo>
#include <vector>
#include <QSplitter>
#include <sys/stat.h>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CMOXDialogConfigurationManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CVRMDIWindow.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/DialogsFile.h"

namespace {

// Lets the checks compare QStrings, whose contents QCOMPARE prints when they differ.
QString Q(const CZQString& text) { return ToQString(text); }

// The whole text expected for the code review window when no layout is saved.
// aFreshFileHasOnlyTheBuiltInDefault compares it character by character, so a change to the
// built-in default, even of one separator, must be repeated here.
const char* const kCodeReviewDefault =
    "1|989,590|10,0;11,150;12,110;1,54;4,43;Sort0,1;|0,100;1,100;2,100;3,100;4,100;Sort0,1;|274,672,|335,96,|";

// Sets either fixed flag, in spite of its name: the width and the height can be fixed separately,
// together or not at all.
class FixedHeightDialog : public CMOXDialog {
public:
    // The flags belong to the base, so they are assigned in the body; a member initialiser list
    // can't name members of a base class.
    explicit FixedHeightDialog(bool fixedWidth, bool fixedHeight) : CMOXDialog(nullptr, kMOXDialogType_FileHistoryDlg) {
        m_fixedWidth = fixedWidth;
        m_fixedHeight = fixedHeight;
    }
};

// A size restored at the first show and a box restored later, in the
// written version 1 and in version 0 (box first).
class TwoStageDialog : public CMOXDialog {
public:
    TwoStageDialog() : CMOXDialog(nullptr, kMOXDialogType_FileHistoryDlg) {}
    // The written order is version, size, box. The two AfterRead parts only count calls and add no
    // segment to the text, which stays "1|300,200|1|". The list for version 0 puts the box before
    // the size and has no AfterRead part, so reading a version 0 text leaves both counters at 0.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override {
        parts = {CMOXLayoutPart::Version(1), CMOXLayoutPart::Size(), CMOXLayoutPart::Later(CMOXLayoutPart::Check(&box)),
                 CMOXLayoutPart::AfterRead([this] { ++firstReads; }),
                 CMOXLayoutPart::Later(CMOXLayoutPart::AfterRead([this] { ++laterReads; })),
                 CMOXLayoutPart::Earlier(0, {CMOXLayoutPart::Later(CMOXLayoutPart::Check(&box)), CMOXLayoutPart::Size()})};
    }
    // Made a child of the dialog, yet owned as a member: members are destroyed before the QWidget
    // base, so the box takes itself off the dialog's child list before the dialog deletes its
    // children.
    QCheckBox box{this};
    int firstReads = 0, laterReads = 0;
};

// A document window that keeps its size and place.
class DeclaringWindow : public CVRMDIWindow {
public:
    // Takes a plain int so that a test row can also pass numbers that belong to no window, or to
    // no type.
    explicit DeclaringWindow(int type) : CVRMDIWindow(nullptr, nullptr, MOXDialogType(type)) {}
    // Replaces the list instead of adding to what the base declares, so size and position are the
    // only parts.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override {
        parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Position()};
    }
};

// Has the signature that RegisterDialogMaker takes. The object is created with new and goes to the
// caller, which holds it in a unique_ptr in the test below.
CMOXDialogConfiguration* MakeOwnLayout(CMOXDialog* dialog) { return new CMOXDialogConfiguration_SizeOnly(dialog); }

// A dialog that keeps a box besides its size, or (declaresBox false) only
// what the base declares; it registers nothing.
class BoxDialog : public CMOXDialog {
public:
    BoxDialog(int type, bool declaresBox) : CMOXDialog(nullptr, MOXDialogType(type)), m_declaresBox(declaresBox) {}
    // The base's parts come first, so the box follows the size in the text: "0|300,200|1|" with
    // the box and "0|300,200|" without it.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override {
        CMOXDialog::DeclareLayoutParts(parts);
        if (m_declaresBox) parts.push_back(CMOXLayoutPart::Check(&box));
    }
    QCheckBox box{this};

private:
    bool m_declaresBox;
};

}  // namespace

// These tests build the layout objects directly on a dialog or window, without asking the manager
// to choose one. A failure here therefore concerns the reading or writing of the text, not the
// choice of a class by type.
class DialogLayoutStringTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before every test function and again before every data row, so rows of
    // one table are separated as well.
    void init() { ResetDialogsFile(); }

    // The column "restored" is the expected return value and "size" the expected size afterwards.
    // They are separate because a text can be accepted without changing anything: only the empty
    // text is expected to return false.
    void sizeOnlyLayoutsRestore_data() {
        QTest::addColumn<bool>("fixedWidth");
        QTest::addColumn<bool>("fixedHeight");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("restored");
        QTest::addColumn<QSize>("size");
        // The size the dialog is given before the text is read. A row that expects it back says
        // that the text had no effect.
        const QSize before(300, 200);
        QTest::newRow("one size segment") << false << false << "0|620,480|" << true << QSize(620, 480);
        // The number of segments has to fit the layout. This one has a single part, so a second
        // segment keeps even the valid 620,480 from being applied.
        QTest::newRow("two segments") << false << false << "0|620,480|x|" << true << before;
        // The size-only layout reads version 0 only. Another version number leaves the dialog as
        // it was, but the call still returns true.
        QTest::newRow("version without an operation") << false << false << "1|620,480|" << true << before;
        QTest::newRow("empty") << false << false << "" << false << before;
        QTest::newRow("no pipe") << false << false << "0620,480" << true << before;
        QTest::newRow("no comma") << false << false << "0|620480|" << true << before;
        // The axes are judged separately: 620 is applied, while a height of 0 is ignored and the
        // 200 from before stays.
        QTest::newRow("width only") << false << false << "0|620,0|" << true << QSize(620, 200);
        // A negative value is treated like 0, so the width stays 300 and the height becomes 480.
        QTest::newRow("height only") << false << false << "0|-4,480|" << true << QSize(300, 480);
        QTest::newRow("not numbers") << false << false << "0|wide,tall|" << true << before;
        // The fixed axis drops its value and the other one is still read: 620 is ignored, 480 is
        // applied.
        QTest::newRow("fixed width ignores the width") << true << false << "0|620,480|" << true << QSize(300, 480);
        QTest::newRow("fixed height keeps the height") << false << true << "0|620,480|" << true << QSize(620, 200);
        QTest::newRow("both fixed") << true << true << "0|620,480|" << true << before;
    }
    void sizeOnlyLayoutsRestore() {
        QFETCH(bool, fixedWidth);
        QFETCH(bool, fixedHeight);
        QFETCH(QString, text);
        QFETCH(bool, restored);
        QFETCH(QSize, size);
        FixedHeightDialog dialog(fixedWidth, fixedHeight);
        // Has to come before the reading, because the rows recognise an ignored value by the 300
        // or 200 that is left standing.
        dialog.resize(300, 200);
        CMOXDialogConfiguration_SizeOnly layout(&dialog);
        QCOMPARE(layout.RestoreConfigurationFromRegistryString(CZQString(text.toUtf8().constData())), restored);
        QCOMPARE(dialog.size(), size);
        // Version 0's own reading, given the segments after "0|", does the same.
        if (!text.startsWith(QStringLiteral("0|"))) return;
        // A second dialog is needed: the first already has the expected size, which would hide a
        // version 0 reading that does nothing.
        FixedHeightDialog again(fixedWidth, fixedHeight);
        again.resize(300, 200);
        CMOXDialogConfiguration_SizeOnly versionZero(&again);
        // mid(2) cuts off the version and its pipe, so "0|620,480|" is passed on as "620,480|".
        versionZero.RestoreSavedSettings_Ver0(CZQString(text.mid(2).toUtf8().constData()));
        QCOMPARE(again.size(), size);
    }

    void sizeOnlyLayoutIsBuiltFromTheClientSize() {
        CMOXDialog dialog(nullptr, kMOXDialogType_FileHistoryDlg);
        dialog.resize(620, 480);
        CMOXDialogConfiguration_SizeOnly layout(&dialog);
        // The same form as the first row of the table above, so a text written here can be read
        // back.
        QCOMPARE(Q(layout.BuildCurrentConfiguration()), QStringLiteral("0|620,480|"));
        CZQString text;
        // The size-only layout leaves the position out of its own text, so the helper is called
        // directly. It appends to the string it is given, which is empty here.
        layout.AppendDialogPosition(text);
        // The dialog was not moved, so the expected numbers are taken from the dialog itself
        // rather than written out.
        QCOMPARE(Q(text), QStringLiteral("%1,%2|").arg(dialog.x()).arg(dialog.y()));
    }

    // A position is taken whole or not at all, unlike a size, whose valid axis is applied alone.
    // With "0,150" the good y is dropped too and the dialog stays at 40,50.
    void positionsNeedBothValuesPositive_data() {
        QTest::addColumn<QString>("segment");
        QTest::addColumn<QPoint>("position");
        const QPoint before(40, 50);
        QTest::newRow("both positive") << "10,150" << QPoint(10, 150);
        QTest::newRow("x at 0") << "0,150" << before;
        QTest::newRow("y at 0") << "150,0" << before;
        // Together with the two rows that hold a 0, this fixes the lower limit at 1 for both
        // values.
        QTest::newRow("smallest accepted") << "1,1" << QPoint(1, 1);
        QTest::newRow("no comma") << "10150" << before;
    }
    void positionsNeedBothValuesPositive() {
        QFETCH(QString, segment);
        QFETCH(QPoint, position);
        CMOXDialog dialog(nullptr);
        // Differs from the rows' positions on both axes, so a position applied by half would show
        // as, for instance, 40,150.
        dialog.move(40, 50);
        CMOXDialogConfiguration_SizeOnly layout(&dialog);
        // The helper gets the content of one segment, without the closing pipe that
        // AppendDialogPosition writes.
        layout.RestoreDialogPosition(CZQString(segment.toUtf8().constData()));
        QCOMPARE(dialog.pos(), position);
    }

    // The column "read" covers both stages: the size in the first and the box in the later one are
    // either both applied or both left alone.
    void laterPartsWaitForTheLaterStage_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("read");
        QTest::newRow("written version") << "1|620,480|1|" << true;
        // The box comes first in version 0, so the first stage has to pass over the segment "1" to
        // find the size in the second one.
        QTest::newRow("earlier version") << "0|1|620,480|" << true;
        // The size is present and valid, but the missing box segment makes the count wrong, so the
        // first stage does not apply the size either.
        QTest::newRow("one segment short") << "1|620,480|" << false;
        QTest::newRow("unknown version") << "2|620,480|1|" << false;
    }
    void laterPartsWaitForTheLaterStage() {
        QFETCH(QString, text);
        QFETCH(bool, read);
        const CZQString value(text.toUtf8().constData());
        const QSize before(300, 200);
        TwoStageDialog dialog;
        dialog.resize(before.width(), before.height());
        CMOXDialogConfiguration_Parts layout(&dialog);
        // True in all four rows, including those where nothing is applied; the return value does
        // not tell whether the dialog changed.
        QVERIFY(layout.RestoreConfigurationFromRegistryString(value));
        QCOMPARE(dialog.size(), read ? QSize(620, 480) : before);
        // The box must still be untouched here, even when the text carries a 1 for it.
        QVERIFY(!dialog.box.isChecked());
        // Puts the old size back, so that a later stage that restored the size a second time would
        // be caught by the comparison after it.
        dialog.resize(before.width(), before.height());
        QVERIFY(layout.RestoreLaterConfigurationFromRegistryString(value));
        QCOMPARE(dialog.size(), before);
        QCOMPARE(dialog.box.isChecked(), read);
        // The hooks depend on the version alone. For "1|620,480|" both are expected to run once,
        // although the wrong number of segments kept the size and the box from being read.
        const bool written = text.startsWith(QLatin1Char('1'));
        // Compared after both stages have run, so a count of 1 also shows that neither hook ran in
        // the other hook's stage.
        QCOMPARE(dialog.firstReads, written ? 1 : 0);
        QCOMPARE(dialog.laterReads, written ? 1 : 0);
        // Written as any part, in the list's order.
        QCOMPARE(Q(layout.BuildCurrentConfiguration()), QStringLiteral("1|300,200|%1|").arg(read ? 1 : 0));
        // The later stage refuses an empty text with false, as the first stage does in the
        // size-only table.
        QVERIFY(!layout.RestoreLaterConfigurationFromRegistryString(CZQString()));
        // Each version's own reading of the segments after its number does
        // what the whole text does at the first stage.
        TwoStageDialog again;
        again.resize(before.width(), before.height());
        CMOXDialogConfiguration_Parts versions(&again);
        // The part before the first pipe is the version and the rest are the segments:
        // "1|620,480|1|" gives 1 and "620,480|1|".
        const int bar = text.indexOf(QLatin1Char('|'));
        const CZQString segments(text.mid(bar + 1).toUtf8().constData());
        // There is no default, so a new row with another version number needs its own case;
        // without one, nothing would be called and a row that expects no change would pass
        // untested.
        switch (text.left(bar).toInt()) {
            case 0: versions.RestoreSavedSettings_Ver0(segments); break;
            case 1: versions.RestoreSavedSettings_Ver1(segments); break;
            // The dialog declares no version 2, so this call has to leave it as it is.
            case 2: versions.RestoreSavedSettings_Ver2(segments); break;
        }
        QCOMPARE(again.size(), read ? QSize(620, 480) : before);
        // The readings by version belong to the first stage, so they must not touch the box
        // either.
        QVERIFY(!again.box.isChecked());
    }

    void splitterSegments() {
        QSplitter splitter;
        splitter.addWidget(new QWidget);
        splitter.addWidget(new QWidget);
        // The handle takes its width from the splitter's. Adding it leaves exactly 274 + 672 = 946
        // for the panes, so the restored sizes fit without being scaled.
        splitter.resize(274 + 672 + splitter.handleWidth(), 100);
        // QSplitter reports a size of 0 for panes that are not visible, so the sizes can only be
        // compared once the splitter is shown.
        splitter.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splitter));
        // The -5 has to be skipped rather than passed on as a pane size: 274 and 672 then fall to
        // the first and second pane.
        CMOXDialogConfiguration::RestoreConfigurationToQSplitter(CZQString("274,-5,672,"), &splitter);
        QCOMPARE(splitter.sizes(), QList<int>({274, 672}));
        CZQString text;
        // A comma follows every size, the last one included, and a pipe closes the segment. The
        // built-in code review text contains the same form.
        CMOXDialogConfiguration::AppendQSplitterConfiguration(&splitter, text);
        QCOMPARE(Q(text), QStringLiteral("274,672,|"));
        CZQString none;
        // Without a splitter the segment is empty but its pipe is still written, so segments after
        // it would keep their places.
        CMOXDialogConfiguration::AppendQSplitterConfiguration(nullptr, none);
        QCOMPARE(Q(none), QStringLiteral("|"));
        // Nothing is compared afterwards; the test only needs this call to return with a null
        // splitter.
        CMOXDialogConfiguration::RestoreConfigurationToQSplitter(CZQString("1,2,"), nullptr);
    }

    void dockedWindowsUseTheirSubWindow() {
        QMdiArea area;
        area.resize(800, 600);
        // addSubWindow puts the window inside a QMdiSubWindow owned by the area, so the area
        // deletes both at the end of the test. The layout is declared later and is therefore gone
        // before the window it refers to.
        auto* window = new CVRMDIWindow(nullptr, nullptr, kMOXDialogType_CodeReviewWindow);
        QMdiSubWindow* sub = area.addSubWindow(window);
        area.show();
        // Set on the sub-window, whose size includes its frame and title bar. The window inside is
        // smaller, so the 500,300 expected below can only come from the sub-window.
        sub->setGeometry(30, 40, 500, 300);
        // A minimal layout that writes size and position with no version number in front, which is
        // why the expected text starts with the size.
        struct WindowLayout : CMOXDialogConfiguration {
            using CMOXDialogConfiguration::CMOXDialogConfiguration;
            bool RestoreConfigurationFromRegistryString(const CZQString&) override { return true; }
            CZQString BuildCurrentConfiguration() override {
                CZQString text;
                AppendDialogSize(text);
                AppendDialogPosition(text);
                return text;
            }
        } layout(window);
        QCOMPARE(Q(layout.BuildCurrentConfiguration()), QStringLiteral("500,300|30,40|"));
        layout.RestoreDialogSize(CZQString("420,260"));
        layout.RestoreDialogPosition(CZQString("12,14"));
        // Checks the sub-window again: moving or resizing only the window inside it would leave
        // this rectangle at 30,40 and 500,300.
        QCOMPARE(sub->geometry(), QRect(12, 14, 420, 260));
    }
};
TMOX_QTEST_CLASS(DialogLayoutStringTest)

class DialogConfigurationStoreTest : public QObject {
    Q_OBJECT

private slots:
    // One test below begins by checking that the dialogs file does not exist, so the file has to
    // be reset before it runs.
    void init() { ResetDialogsFile(); }

    // The types are plain ints because the rows include numbers outside the range. An empty key
    // means that the number has no entry in the dialogs file.
    void everyTypeHasItsKey_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("key");
        QTest::newRow("none") << 0 << "";
        QTest::newRow("first") << 1 << "Get";
        QTest::newRow("branch properties") << 14 << "BranchProperties";
        // Lies inside the range but has no key, like 221 below; code that walks the numbers from 1
        // to 226 has to allow for these gaps.
        QTest::newRow("not assigned 149") << 149 << "";
        QTest::newRow("after the gap") << 150 << "AddStateToWorkflowDlg";
        QTest::newRow("mainline properties") << 193 << "MainlineProperties";
        QTest::newRow("code review window") << 205 << "CodeReviewWindow";
        QTest::newRow("changelists pane") << 218 << "ChangelistsPane";
        QTest::newRow("not assigned 221") << 221 << "";
        QTest::newRow("last") << 226 << "CodeReviewReportDlg";
        // The numbers just outside both ends, 227 and 0, and a negative one get an empty key as
        // well.
        QTest::newRow("past the last") << 227 << "";
        QTest::newRow("negative") << -1 << "";
    }
    void everyTypeHasItsKey() {
        QFETCH(int, type);
        QFETCH(QString, key);
        QCOMPARE(Q(CMOXDialogConfigurationManager::LookupKeyForMOXDialogType(type)), key);
    }

    // Layouts are stored under their keys, so two types with the same key would overwrite each
    // other's layout.
    void keysAreDistinctAndAllAssigned() {
        QSet<QString> keys;
        int assigned = 0;
        for (int type = 1; type <= 226; ++type) {
            QString key = Q(CMOXDialogConfigurationManager::LookupKeyForMOXDialogType(type));
            if (key.isEmpty()) continue;
            ++assigned;
            keys.insert(key);
        }
        // 226 numbers less the gaps at 149 and 221 make 224. The set has to reach the same count,
        // since a repeated key would be inserted only once. A new type changes both numbers and
        // the loop's upper limit.
        QCOMPARE(assigned, 224);
        QCOMPARE(keys.size(), 224);
    }

    void aFreshFileHasOnlyTheBuiltInDefault() {
        CMOXDialogConfigurationManager manager;
        // The default comes back from the same call that returns saved layouts, so a caller need
        // not ask for it separately.
        QCOMPARE(Q(manager.GetSavedConfiguration(kMOXDialogType_CodeReviewWindow)), QString::fromLatin1(kCodeReviewDefault));
        // Runs from 0 to 227, one number beyond the assigned types on either side.
        for (int type = 0; type <= 227; ++type) {
            if (type != kMOXDialogType_CodeReviewWindow) QVERIFY2(manager.GetSavedConfiguration(type).IsEmpty(), qPrintable(QString::number(type)));
        }
        CZQString other;
        // The default is handed back through the second argument, which stays empty for a type
        // that has none.
        CMOXDialogConfigurationManager::GetDefaultConfiguration(kMOXDialogType_Get, other);
        QVERIFY(other.IsEmpty());
    }

    void valuesAreStoredUnderTheirKeysInAPrivateFile() {
        {
            // The block ends this manager before the file is opened, so the checks that follow see
            // what has reached the disk.
            CMOXDialogConfigurationManager manager;
            // An empty layout is refused, and the refusal must not leave an empty file behind.
            QVERIFY(!manager.SetSavedConfiguration(kMOXDialogType_BranchProperties, CZQString()));
            QVERIFY(!QFile::exists(DialogsFile()));
            // The text is valid, but 149 and 0 have no key to store it under, so both calls fail
            // without creating the file.
            QVERIFY(!manager.SetSavedConfiguration(149, CZQString("0|1,1|")));
            QVERIFY(!manager.SetSavedConfiguration(0, CZQString("0|1,1|")));
            QVERIFY(!QFile::exists(DialogsFile()));
            QVERIFY(manager.SetSavedConfiguration(kMOXDialogType_BranchProperties, CZQString("0|620,480|")));
            QVERIFY(manager.SetSavedConfiguration(kMOXDialogType_MainlineProperties, CZQString("0|500,400|")));
            // This type has a built-in default. Reading back "1|1,2|" at the end shows that a
            // saved layout takes its place.
            QVERIFY(manager.SetSavedConfiguration(kMOXDialogType_CodeReviewWindow, CZQString("1|1,2|")));
        }
        QFile file(DialogsFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // An entry is one line: the key, a colon, the layout text and a line feed. The text keeps
        // its own pipes and commas unchanged.
        QVERIFY2(bytes.contains("BranchProperties:0|620,480|\n"), bytes.constData());
        QVERIFY2(bytes.contains("MainlineProperties:0|500,400|\n"), bytes.constData());
        // The word struct is required, because stat is also the name of the function called on the
        // next line.
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(DialogsFile()).constData(), &info), 0);
        // The mask drops the file type bits and keeps the permissions. 0600 lets the owner read
        // and write and gives group and others nothing.
        QCOMPARE(int(info.st_mode & 0777), 0600);
        // A new manager that was handed none of these values, so it has to find them in the file.
        CMOXDialogConfigurationManager reread;
        QCOMPARE(Q(reread.GetSavedConfiguration(kMOXDialogType_BranchProperties)), QStringLiteral("0|620,480|"));
        QCOMPARE(Q(reread.GetSavedConfiguration(kMOXDialogType_MainlineProperties)), QStringLiteral("0|500,400|"));
        QCOMPARE(Q(reread.GetSavedConfiguration(kMOXDialogType_CodeReviewWindow)), QStringLiteral("1|1,2|"));
    }

    // Each type's layout class, by its kind: a dialog's or a window's own
    // class (shared by kindred types), size only, or none.
    void factoriesChooseByType_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("dialogLayout");  // the class made for a dialog; empty: none
        QTest::addColumn<QString>("windowLayout");  // for a window
        // A null QString compares equal to an empty one, so this matches what className returns
        // when no layout is made.
        const QString none;
        QTest::newRow("none") << 0 << none << none;
        QTest::newRow("first") << 1 << "CMOXDialogConfiguration_Get" << none;
        QTest::newRow("own class") << 14 << "CMOXDialogConfiguration_BranchProperties" << none;
        // 193 is the mainline properties dialog, which shares the class of the branch properties
        // dialog, type 14, although the two have separate keys.
        QTest::newRow("own class shared") << 193 << "CMOXDialogConfiguration_BranchProperties" << none;
        QTest::newRow("four kindred types, first") << 19 << "CMOXDialogConfiguration_DiffMerge" << none;
        QTest::newRow("four kindred types, last") << 22 << "CMOXDialogConfiguration_DiffMerge" << none;
        QTest::newRow("hosted kin") << 54 << "CMOXDialogConfiguration_CheckIn" << none;
        QTest::newRow("size only") << 5 << "CMOXDialogConfiguration_SizeOnly" << none;
        // A pane gets no layout from either factory, although it is an assigned type.
        QTest::newRow("pane") << 6 << none << none;
        QTest::newRow("window") << 205 << none << "CMOXDialogConfiguration_CodeReviewWindow";
        QTest::newRow("window, two types") << 213 << none << "CMOXDialogConfiguration_CodeReviewFileWindow";
        QTest::newRow("window first") << 46 << none << "CMOXDialogConfiguration_AnnotateResults";
        QTest::newRow("window last") << 225 << none << "CMOXDialogConfiguration_FindInFilesWindow";
        QTest::newRow("not assigned") << 149 << none << none;
        QTest::newRow("last") << 226 << "CMOXDialogConfiguration_CodeReviewReport" << none;
        QTest::newRow("past the last") << 227 << none << none;
    }
    void factoriesChooseByType() {
        QFETCH(int, type);
        QFETCH(QString, dialogLayout);
        QFETCH(QString, windowLayout);
        // typeid of the dereferenced pointer gives the class of the object, not of the pointer.
        // The name is mangled, for example "27CMOXDialogConfiguration_Get", so everything before
        // the common prefix is cut off.
        const auto className = [](CMOXDialogConfiguration* made) {
            if (!made) return QString();
            const QString mangled = QString::fromLatin1(typeid(*made).name());
            const int at = mangled.indexOf(QStringLiteral("CMOXDialogConfiguration_"));
            return at < 0 ? mangled : mangled.mid(at);
        };
        CMOXDialog dialog(nullptr, MOXDialogType(type));
        std::unique_ptr<CMOXDialogConfiguration> made(CMOXDialogConfigurationManager::BuildConfigurationObjForDialog(&dialog));
        QCOMPARE(className(made.get()), dialogLayout);
        // The layout must also refer to the dialog it was made for, not just be of the right
        // class.
        if (made) QVERIFY(made->GetDialog() == &dialog);
        // Both factories are asked about the same number in every row, so a dialog type must yield
        // nothing for a window and a window type nothing for a dialog.
        DeclaringWindow window(type);
        std::unique_ptr<CMOXDialogConfiguration> forWindow(CMOXDialogConfigurationManager::BuildConfigurationObjForWindow(&window));
        QCOMPARE(className(forWindow.get()), windowLayout);
        if (forWindow) QVERIFY(forWindow->GetWindow() == &window);
        QVERIFY(!CMOXDialogConfigurationManager::BuildConfigurationObjForDialog(nullptr));
        QVERIFY(!CMOXDialogConfigurationManager::BuildConfigurationObjForWindow(nullptr));
    }

    // The layout a dialog gets from its type's kind and what it declares,
    // with no maker registered for the type.
    void declaredPartsNeedNoRegistration() {
        struct Case {
            const char* name;
            int type;
            int turnsInto;  // SetDialogType after construction; 0: none
            bool declaresBox;
            bool hasLayout;
            // Differs from declaresBox for the size-only type and for the pane: the box is
            // declared there but does not get into a layout.
            bool keepsBox;
        };
        const Case cases[] = {
            {"own class, a box", 14, 0, true, true, true},
            {"own class, size alone", 14, 0, false, true, false},
            {"kindred type taken later", 2, 54, true, true, true},
            {"size-only kind ignores the box", 5, 0, true, true, false},
            {"pane", 6, 0, true, false, false},
        };
        for (const Case& c : cases) {
            BoxDialog dialog(c.type, c.declaresBox);
            // 2 to 54 is a change that SetDialogType accepts. It happens before the layout is
            // built, so the layout has to go by the type the dialog has at that moment.
            if (c.turnsInto) dialog.SetDialogType(MOXDialogType(c.turnsInto));
            std::unique_ptr<CMOXDialogConfiguration> made(
                CMOXDialogConfigurationManager::BuildConfigurationObjForDialog(&dialog));
            QVERIFY2((made != nullptr) == c.hasLayout, c.name);
            // The pane ends here, as there is no layout to write or restore.
            if (!made) continue;
            // A type of its own class gets that class, whatever it declares.
            QVERIFY2((dynamic_cast<CMOXDialogConfiguration_SizeOnly*>(made.get()) != nullptr) == (c.type == 5), c.name);
            // Checked before writing, so a layout that keeps the box has to write a 1 for it.
            dialog.box.setChecked(true);
            const QString written = Q(made->BuildCurrentConfiguration());
            // The dialog's size is left open, as the test never sets it. The anchors at both ends
            // make a surplus or missing box segment fail.
            const QRegularExpression shape(c.keepsBox ? "^0\\|\\d+,\\d+\\|1\\|$" : "^0\\|\\d+,\\d+\\|$");
            QVERIFY2(shape.match(written).hasMatch(), qPrintable(QStringLiteral("%1: %2").arg(c.name, written)));
            // The number of segments follows the layout, since a text with the wrong number would
            // not be applied.
            QVERIFY2(made->RestoreConfigurationFromRegistryString(CZQString(c.keepsBox ? "0|300,200|0|" : "0|300,200|")),
                     c.name);
            // The box was checked above. The 0 in the text clears it where it is kept; elsewhere
            // it has to stay checked.
            QVERIFY2(dialog.box.isChecked() == !c.keepsBox, c.name);
        }
    }

    // A maker is accepted only for a dialog type that has a layout class of its own. The window,
    // the pane and the size-only dialog are refused in turn.
    void registeredMakersServeTheirKindOnly() {
        QVERIFY(!CMOXDialogConfigurationManager::RegisterDialogMaker(kMOXDialogType_CodeReviewWindow, &MakeOwnLayout));
        QVERIFY(!CMOXDialogConfigurationManager::RegisterDialogMaker(kMOXDialogType_FileHistoryPane, &MakeOwnLayout));
        QVERIFY(!CMOXDialogConfigurationManager::RegisterDialogMaker(kMOXDialogType_FileHistoryDlg, &MakeOwnLayout));
        QVERIFY(CMOXDialogConfigurationManager::RegisterDialogMaker(kMOXDialogType_Labels, &MakeOwnLayout));
        CMOXDialog dialog(nullptr, kMOXDialogType_Labels);
        std::unique_ptr<CMOXDialogConfiguration> made(CMOXDialogConfigurationManager::BuildConfigurationObjForDialog(&dialog));
        QVERIFY(made && made->GetDialog() == &dialog);
        // Makers are registered through static functions, not on an object that ends with this
        // test, so the entry for this type is overwritten with nullptr, which is accepted too.
        QVERIFY(CMOXDialogConfigurationManager::RegisterDialogMaker(kMOXDialogType_Labels, nullptr));
        // The window side checks the kind as well: a dialog type is refused even when the maker is
        // null.
        QVERIFY(!CMOXDialogConfigurationManager::RegisterWindowMaker(kMOXDialogType_Get, nullptr));
    }
};
TMOX_QTEST_CLASS(DialogConfigurationStoreTest)

#include "CMOXDialogConfiguration_test.moc"
