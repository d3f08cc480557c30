// The dialog base: first-show sizing and placement, the layout saved at every
// hide and restored at the first show, key routing and type changes.
#include <QtTest>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/CVRQSearchLineEdit.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/DialogsFile.h"

namespace {

QString Q(const CZQString& text) { return ToQString(text); }

// A document that records its help requests.
class HelpDoc : public CMOXClientDoc {
public:
    // Returning true reports the key as handled, and the base version is not called, so the tests
    // only see the alias that was asked for.
    bool OnF1HelpByAlias(const CZQString& alias, const CZQString&, QWidget*) override {
        aliases << Q(alias);
        return true;
    }
    QStringList aliases;
};

// A dialog with a label, a combo box and a button, whose sizing members and
// key handlers the tests set.
class TestDialog : public CMOXDialog {
public:
    // The children are owned by the dialog through their parent. The document may be null, and the
    // type decides whether a saved layout can apply: with kMOXDialogType_None none is stored.
    TestDialog(CMOXClientDoc* doc, MOXDialogType type, QWidget* parent = nullptr) : CMOXDialog(doc, type, parent) {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("Repository"), this));
        combo = new QComboBox(this);
        combo->addItem(QStringLiteral("trunk"));
        layout->addWidget(combo);
        layout->addWidget(new QPushButton(QStringLiteral("OK"), this));
    }
    // Has to be called before the first show, which is when these members are used. Note the order
    // of the flags: fixedHeight comes before fixedWidth. The tests pass -1 for a size they do not
    // ask for.
    void Size(ResizeMode across, ResizeMode down, int width, int height, bool fixedHeight = false,
              bool fixedWidth = false) {
        m_horizontalResizeMode = across;
        m_verticalResizeMode = down;
        m_requestedWidth = width;
        m_requestedHeight = height;
        m_fixedHeight = fixedHeight;
        m_fixedWidth = fixedWidth;
    }
    void SetDoNotShow() { m_doNotShow = true; }
    // Counts the call before answering, so a refused key is counted too. The member consume is the
    // answer that decides whether the key goes on.
    bool HandleDeleteKeyPressed() override {
        ++deletes;
        return consume;
    }
    bool HandleF5Refresh() override {
        ++refreshes;
        return consume;
    }
    // Serves two purposes in the tests: its minimum width shows whether child sizes were fixed,
    // and it receives the keys.
    QComboBox* combo;
    bool consume = false;
    int deletes = 0, refreshes = 0;
};

// The part of the primary screen left free by panels and docks, which is the area the expected
// positions are worked out from.
QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// A dialog whose search field reports to a slot of its own.
class SearchDialog : public CMOXDialog {
public:
    SearchDialog(CMOXClientDoc* doc, QWidget* parent) : CMOXDialog(doc, kMOXDialogType_None, parent) {
        field = new CVRQSearchLineEdit(this, QStringLiteral("Search Labels"));
        connect(field, &CVRQSearchLineEdit::signalSearchTextEntered, this, &SearchDialog::Searched);
    }
    // Runs before the field is destroyed, since child widgets are deleted later, by the QWidget
    // base. A signal the field sends while it goes would therefore find alive already false.
    ~SearchDialog() override { alive = false; }
    // The weights tell the two cases apart in one number: 1 is a search while the dialog lives,
    // 100 one after its destructor has begun, and 101 would be one of both.
    void Searched(const QString&) { heard += alive ? 1 : 100; }
    CVRQSearchLineEdit* field = nullptr;
    bool alive = true;
    // Static, because the test reads the count after the dialog has been deleted.
    static int heard;
};
int SearchDialog::heard = 0;

}  // namespace

// The geometry tests read size and position right after show returns, so the sizing and placing
// has to be finished within that call and can't be left to a later event.
class DialogBaseTest : public QObject {
    Q_OBJECT

private slots:
    // Several tests here save layouts, on purpose or by hiding a dialog, and those must not be
    // restored in the next test or row.
    void init() { ResetDialogsFile(); }

    void requestedSizesAreKeptExactly() {
        TestDialog dialog(nullptr, kMOXDialogType_None);
        dialog.Size(CMOXDialog::kResizeRequested, CMOXDialog::kResizeRequested, 400, 300);
        dialog.show();
        QCOMPARE(dialog.size(), QSize(400, 300));
        const QRect area = Available();
        // Without a parent the dialog is centred in the available area. On a free area of 1920 by
        // 1080 at 0,0 this gives (1920 - 400) / 2 = 760 and (1080 - 300) / 2 = 390.
        QCOMPARE(dialog.geometry().topLeft(),
                 QPoint(area.left() + (area.width() - 400) / 2, area.top() + (area.height() - 300) / 2));
    }

    // Exact requests of at least 50 on both axes leave the child widgets
    // unfixed; anything else fixes their sizes (the combo box gets a
    // minimum width).
    void childWidgetsGetSizeFixes_data() {
        // The mode is passed as an int and cast back in the test, which spares the enum a
        // registration with Qt's type system.
        QTest::addColumn<int>("across");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("fixed");
        const int r = CMOXDialog::kResizeRequested, m = CMOXDialog::kResizeMinimumHint;
        QTest::newRow("exact request") << r << 400 << 300 << false;
        // The limit itself still counts as an exact request; 49 in the next row is the first value
        // that does not.
        QTest::newRow("width at the limit") << r << 50 << 300 << false;
        QTest::newRow("width below the limit") << r << 49 << 300 << true;
        QTest::newRow("height below the limit") << r << 300 << 49 << true;
        // The same sizes as in the first row, so only the mode makes the difference.
        QTest::newRow("another mode") << m << 400 << 300 << true;
    }
    void childWidgetsGetSizeFixes() {
        QFETCH(int, across);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, fixed);
        TestDialog dialog(nullptr, kMOXDialogType_None);
        dialog.Size(CMOXDialog::ResizeMode(across), CMOXDialog::kResizeRequested, width, height);
        dialog.show();
        // A widget's minimum width is 0 until something sets it, so a value above 0 shows that the
        // first show has fixed the combo box.
        QCOMPARE(dialog.combo->minimumWidth() > 0, fixed);
    }

    void computedSizes_data() {
        QTest::addColumn<int>("across");
        QTest::addColumn<int>("down");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("fixedHeight");
        QTest::addColumn<int>("expectedWidth");
        const int r = CMOXDialog::kResizeRequested, s = CMOXDialog::kResizeSizeHint;
        // The requested height of 0 plays no part here: a fixed height is taken from the minimum
        // size hint, while the width of 350 is kept.
        QTest::newRow("fixed height") << r << r << 350 << 0 << true << 350;
        // The width follows from the height instead of the requested 300: the expected 500 is 5/4
        // of 400.
        QTest::newRow("size hint across keeps the proportion") << s << r << 300 << 400 << false << 500;
    }
    void computedSizes() {
        QFETCH(int, across);
        QFETCH(int, down);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, fixedHeight);
        QFETCH(int, expectedWidth);
        TestDialog dialog(nullptr, kMOXDialogType_None);
        dialog.Size(CMOXDialog::ResizeMode(across), CMOXDialog::ResizeMode(down), width, height, fixedHeight);
        dialog.show();
        QCOMPARE(dialog.width(), expectedWidth);
        if (fixedHeight) {
            // Compared with the hint and not with a number, because the hint depends on the font
            // and style of the machine.
            QCOMPARE(dialog.height(), dialog.minimumSizeHint().height());
            // Equal limits are how Qt keeps a height from being changed, so the user can't drag it
            // either.
            QCOMPARE(dialog.minimumHeight(), dialog.maximumHeight());
        } else {
            QCOMPARE(dialog.height(), height);
        }
    }

    // A dialog built at its form's size (resized before its first show)
    // opens at least that wide when nothing is restored, whatever its hints
    // give, unless it asks for a width of its own; a form narrower than the
    // hints changes nothing, and a layout the user saved wins.
    void theFirstWidthIsAtLeastTheFormsWidth() {
        const int r = CMOXDialog::kResizeRequested, m = CMOXDialog::kResizeMeanHint,
                  least = CMOXDialog::kResizeMinimumHint;
        // The rows are walked inside one test function, so init runs once for the whole table.
        // That is enough because only the last row stores a layout, and only that row uses a type
        // that can restore one.
        const struct {
            const char* name;
            int formWidth;  // 0: never resized
            int across, width;
            bool fixedWidth;
            // When set, it is stored before the dialog is built, and the dialog gets the type it
            // is stored under; otherwise the type is none.
            const char* saved;
            int expected;  // 0: as the same dialog without a form
        } rows[] = {
            {"the mean of the hints", 500, m, -1, false, nullptr, 500},
            {"the minimum hint", 500, least, -1, false, nullptr, 500},
            {"a width below 50 asked for", 500, r, 0, false, nullptr, 500},
            {"a fixed width", 500, m, -1, true, nullptr, 500},
            {"a form narrower than the hints", 40, m, -1, false, nullptr, 0},
            {"no form", 0, m, -1, false, nullptr, 0},
            {"a width of its own", 500, r, 350, false, nullptr, 350},
            {"a saved layout", 500, m, -1, false, "0|420,310|", 420},
        };
        for (const auto& row : rows) {
            HelpDoc doc;
            if (row.saved)
                QVERIFY(doc.GetDialogConfigurationManager().SetSavedConfiguration(kMOXDialogType_FileHistoryDlg,
                                                                                  CZQString(row.saved)));
            // The same dialog without a form, as the reference for rows whose expected width
            // depends on the hints. It has no type, so the saved layout in the last row does not
            // reach it.
            TestDialog plain(&doc, kMOXDialogType_None);
            plain.Size(CMOXDialog::ResizeMode(row.across), CMOXDialog::kResizeMeanHint, row.width, -1, false,
                       row.fixedWidth);
            plain.show();
            TestDialog dialog(&doc, row.saved ? kMOXDialogType_FileHistoryDlg : kMOXDialogType_None);
            // Stands for the form's size and has to come before show. Only the width matters, as
            // the height is not compared.
            if (row.formWidth) dialog.resize(row.formWidth, 300);
            dialog.Size(CMOXDialog::ResizeMode(row.across), CMOXDialog::kResizeMeanHint, row.width, -1, false,
                        row.fixedWidth);
            dialog.show();
            // A 0 in the table stands for the reference width: a form 40 wide must give the same
            // result as no form.
            const int expected = row.expected ? row.expected : plain.width();
            QVERIFY2(dialog.width() == expected,
                     qPrintable(QString("%1: %2, not %3").arg(row.name).arg(dialog.width()).arg(expected)));
            // Guards the table itself: if the hints alone gave 500 or more, the rows that expect
            // 500 would pass without the form having any effect.
            QVERIFY2(plain.width() < 500, row.name);
            // The widened size has to become the fixed one, so both limits must agree after the
            // form's width has been applied.
            if (row.fixedWidth) QVERIFY2(dialog.minimumWidth() == dialog.maximumWidth(), row.name);
        }
    }

    void dialogsLargerThanTheScreenAreReduced() {
        TestDialog dialog(nullptr, kMOXDialogType_None);
        dialog.Size(CMOXDialog::kResizeRequested, CMOXDialog::kResizeRequested, 100, 100);
        const QRect area = Available();
        // Called directly to see the return value, which is true when the size had to be reduced.
        // One pixel more than the available width is enough; the height of 100 fits and stays.
        QVERIFY(dialog.ResizeBeforeShow(CMOXDialog::kResizeRequested, CMOXDialog::kResizeRequested, area.width() + 1, 100));
        QCOMPARE(dialog.geometry().width(), area.width());
        QCOMPARE(dialog.height(), 100);
        QVERIFY(!dialog.ResizeBeforeShow(CMOXDialog::kResizeRequested, CMOXDialog::kResizeRequested, 100, 100));  // sized once
        TestDialog fits(nullptr, kMOXDialogType_None);
        // Exactly the available width still fits, so nothing is reduced and the result is false. A
        // new dialog is needed because the first one has already been sized.
        QVERIFY(!fits.ResizeBeforeShow(CMOXDialog::kResizeRequested, CMOXDialog::kResizeRequested, area.width(), 100));
        QCOMPARE(fits.width(), area.width());
    }

    void savedLayoutsRestoreAndAreCentredOnTheParent() {
        HelpDoc doc;
        // Stored before the dialog is shown, and under the same type, because the layout is looked
        // up at the first show.
        QVERIFY(doc.GetDialogConfigurationManager().SetSavedConfiguration(kMOXDialogType_FileHistoryDlg, CZQString("0|420,310|")));
        QDialog parent;
        parent.setGeometry(100, 80, 600, 500);
        parent.show();
        TestDialog dialog(&doc, kMOXDialogType_FileHistoryDlg, &parent);
        // The saved 420 by 310 has to win over this request.
        dialog.Size(CMOXDialog::kResizeRequested, CMOXDialog::kResizeRequested, 200, 200);
        dialog.show();
        QCOMPARE(dialog.size(), QSize(420, 310));
        // The offset inside the parent is (600 - 420) / 2 = 90 across and (500 - 310) / 2 = 95
        // down, worked out from the restored size. mapToGlobal keeps the check valid wherever the
        // parent really ended up.
        QCOMPARE(dialog.geometry().topLeft(), parent.mapToGlobal(QPoint((600 - 420) / 2, (500 - 310) / 2)));
    }

    // The integration library's switch: the parent only chooses the screen
    // and the dialog is centred in its available area.
    void theIntegrationSwitchCentresInTheScreen_data() {
        QTest::addColumn<bool>("centredInScreen");
        QTest::addColumn<bool>("dialogParent");
        QTest::newRow("off, dialog parent") << false << true;
        // Both kinds of parent appear with the switch on and off, so the placement must not depend
        // on the parent being a dialog.
        QTest::newRow("off, widget parent") << false << false;
        QTest::newRow("on, dialog parent") << true << true;
        QTest::newRow("on, widget parent") << true << false;
    }
    void theIntegrationSwitchCentresInTheScreen() {
        QFETCH(bool, centredInScreen);
        QFETCH(bool, dialogParent);
        // Declared before the dialog, so it is destroyed after it. In the reverse order the parent
        // would delete its child, an object on the stack.
        std::unique_ptr<QWidget> parent(dialogParent ? new QDialog : new QWidget);
        parent->setGeometry(40, 30, 500, 400);
        parent->show();
        // The switch is static and applies to every dialog in the program, not just the one below.
        CMOXDialog::SetCentredInScreen(centredInScreen);
        QCOMPARE(CMOXDialog::IsCentredInScreen(), centredInScreen);
        TestDialog dialog(nullptr, kMOXDialogType_None, parent.get());
        dialog.Size(CMOXDialog::kResizeRequested, CMOXDialog::kResizeRequested, 300, 200);
        dialog.show();
        // Put back before the comparisons, because a failing QCOMPARE leaves the function at once
        // and would keep the switch on for the tests that follow.
        CMOXDialog::SetCentredInScreen(false);
        const QRect area = Available();
        // With the switch off, the dialog is 100 to the right of and 100 below the parent's
        // corner: (500 - 300) / 2 and (400 - 200) / 2.
        const QPoint expected = centredInScreen
            ? QPoint(area.left() + (area.width() - 300) / 2, area.top() + (area.height() - 200) / 2)
            : parent->mapToGlobal(QPoint((500 - 300) / 2, (400 - 200) / 2));
        QCOMPARE(dialog.size(), QSize(300, 200));
        QCOMPARE(dialog.geometry().topLeft(), expected);
    }

    void aLayoutThatRestoresNothingStillCountsAsRestored() {
        HelpDoc doc;
        // Version 1 has no reading in a size-only layout, so this text is accepted without
        // applying its size.
        QVERIFY(doc.GetDialogConfigurationManager().SetSavedConfiguration(kMOXDialogType_FileHistoryDlg, CZQString("1|420,310|")));
        TestDialog dialog(&doc, kMOXDialogType_FileHistoryDlg);
        // Neither the 420 by 310 of the text nor the requested 200 by 200 may replace this size:
        // once a layout counts as restored, the computed sizing is left out.
        dialog.resize(333, 222);
        dialog.Size(CMOXDialog::kResizeRequested, CMOXDialog::kResizeRequested, 200, 200);
        dialog.show();
        QCOMPARE(dialog.size(), QSize(333, 222));
    }

    void everyHideSavesTheLayout_data() {
        QTest::addColumn<bool>("withDocument");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("saved");
        QTest::newRow("size-only dialog") << true << int(kMOXDialogType_FileHistoryDlg) << "0|333,222|";
        // No maker is registered for this type here, yet the size that the base declares is still
        // written.
        QTest::newRow("own class, not yet registered") << true << int(kMOXDialogType_BranchProperties) << "0|333,222|";
        QTest::newRow("no type") << true << int(kMOXDialogType_None) << "";
        // The type could be saved, but without a document there is no configuration manager to
        // save through.
        QTest::newRow("no document") << false << int(kMOXDialogType_FileHistoryDlg) << "";
    }
    void everyHideSavesTheLayout() {
        QFETCH(bool, withDocument);
        QFETCH(int, type);
        QFETCH(QString, saved);
        HelpDoc doc;
        TestDialog dialog(withDocument ? &doc : nullptr, MOXDialogType(type));
        dialog.show();
        // Comes after show, because the first show sizes the dialog itself. The saved text must
        // hold the size at the moment of hiding.
        dialog.resize(333, 222);
        dialog.hide();
        // The dialog and its document still exist at this point, so the layout must have reached
        // the file during hide and not at their destruction.
        CMOXDialogConfigurationManager reread;
        QCOMPARE(Q(reread.GetSavedConfiguration(type)), saved);
    }

    // The column "consume" is what the dialog's handlers answer and "consumed" what the event
    // filter returns. They differ for F1, which does not ask those handlers, and for other keys,
    // which have none.
    void keysGoToTheirHandlers_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("consume");
        QTest::addColumn<bool>("consumed");
        QTest::newRow("Delete refused") << int(Qt::Key_Delete) << false << false;
        QTest::newRow("Delete consumed") << int(Qt::Key_Delete) << true << true;
        QTest::newRow("F5 refused") << int(Qt::Key_F5) << false << false;
        QTest::newRow("F5 consumed") << int(Qt::Key_F5) << true << true;
        QTest::newRow("F1 opens help") << int(Qt::Key_F1) << false << true;
        QTest::newRow("other keys") << int(Qt::Key_A) << true << false;
    }
    void keysGoToTheirHandlers() {
        QFETCH(int, key);
        QFETCH(bool, consume);
        QFETCH(bool, consumed);
        HelpDoc doc;
        TestDialog dialog(&doc, kMOXDialogType_None);
        // The window title is what the help request is expected to carry as its alias.
        dialog.setWindowTitle(QStringLiteral("Branch Properties"));
        dialog.consume = consume;
        dialog.show();
        // Shift is set here but not in the key click below, so the handlers have to respond with
        // and without it.
        QKeyEvent press(QEvent::KeyPress, key, Qt::ShiftModifier);
        // The filter is called directly because its return value can't be seen from outside when
        // Qt delivers the key.
        QCOMPARE(dialog.eventFilter(dialog.combo, &press), consumed);
        QTest::keyClick(dialog.combo, Qt::Key(key));  // the combo box is watched from the first show
        // A refused key goes on as usual: the combo box leaves it to the dialog.
        const int expected = key == Qt::Key_Delete || key == Qt::Key_F5 ? (consume ? 2 : 3) : 0;
        // The direct call and the click make two. A refused click reaches the dialog itself as
        // well, which makes three. The counters can be added up because a row sends only one key.
        QCOMPARE(dialog.deletes + dialog.refreshes, expected);
        // One request from the direct call and one from the click: since F1 is consumed by the
        // filter, it does not go on to the dialog for a third.
        QCOMPARE(doc.aliases.size(), key == Qt::Key_F1 ? 2 : 0);
        if (key == Qt::Key_F1) QCOMPARE(doc.aliases.first(), QStringLiteral("Branch Properties"));
    }

    // A refused change is silent and leaves the type as it was, so such rows expect the old type
    // as the result.
    void typesChangeOnlyToKindredTypes_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("result");
        QTest::newRow("check-in to its integration variant") << 2 << 54 << 54;
        QTest::newRow("check-in to check-out") << 2 << 3 << 2;
        // A dialog without a type may take one, and the next row shows that a type may also be
        // given up.
        QTest::newRow("from none") << 0 << 3 << 3;
        QTest::newRow("to none") << 61 << 0 << 0;
        QTest::newRow("remove kinds") << 41 << 56 << 56;
        QTest::newRow("user options") << 78 << 192 << 192;
        // The rule has a direction: 78 may become 192, but 190 may not become 78.
        QTest::newRow("no way back") << 190 << 78 << 190;
    }
    void typesChangeOnlyToKindredTypes() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, result);
        CMOXDialog dialog(nullptr, MOXDialogType(from));
        dialog.SetDialogType(MOXDialogType(to));
        QCOMPARE(int(dialog.GetDialogType()), result);
    }

    void aDialogWithNothingToShowReturnsAtOnce() {
        TestDialog dialog(nullptr, kMOXDialogType_None);
        dialog.SetDoNotShow();
        // A value that exec does not return here, so the 0 below must have come from the call.
        int result = -1;
        tmoxqtest::Driver({}).Run([&] { result = dialog.exec(); });  // a dialog that shows is named and ended
        // 0 is QDialog::Rejected, so a caller sees the same result as for a cancelled dialog.
        QCOMPARE(result, 0);
        QVERIFY(!dialog.isVisible());
    }

    // Writes a picture for a person to look at. The test itself only fails when the window does
    // not appear or the file can't be saved.
    void aDialogLooksRight() {
        TestDialog dialog(nullptr, kMOXDialogType_None);
        dialog.setWindowTitle(QStringLiteral("Branch Properties"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.grab().toImage().save(tmoxqtest::TestOutputPath(QStringLiteral("dialog-base.png"))));
    }

    // The first show sizes and places the dialog and nothing more: the
    // focus is where the dialog and Qt put it, a read-only field first in
    // the tab order included (a dialog that wants it elsewhere says so).
    void theFirstShowLeavesTheFocusAlone() {
        CMOXDialog dialog(nullptr, kMOXDialogType_None, nullptr);
        auto* layout = new QVBoxLayout(&dialog);
        auto* branch = new QLineEdit(QStringLiteral("Main"), &dialog);
        // A read-only line edit keeps its focus policy, so it can still be the first field to take
        // the focus.
        branch->setReadOnly(true);
        auto* name = new QLineEdit(&dialog);
        layout->addWidget(branch);
        layout->addWidget(name);
        QWidget* focus = nullptr;
        // Runs while exec is waiting in its own event loop. The focus is noted there, and reject
        // then ends the loop so that exec returns.
        tmoxqtest::Driver({tmoxqtest::On<CMOXDialog>([&](CMOXDialog& shown) {
            // focusWidget gives the child that holds the focus within this window, even if the
            // window system has not made the window active.
            focus = shown.focusWidget();
            shown.reject();
        })}).Run([&] { dialog.exec(); });
        // The cast gives both arguments the same type, which QCOMPARE needs for pointers.
        QCOMPARE(focus, static_cast<QWidget*>(branch));
    }

    // A dialog closed with its search field focused and then destroyed: no
    // signal of its children reaches it once its own part is gone (the
    // field, losing the focus as it goes, searched through a slot of a
    // half-destroyed dialog).
    void aDialogBeingDestroyedHearsNothingFromItsChildren() {
        CMOXClientDoc doc;
        QWidget main;
        main.resize(400, 300);
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        // Created with new so that the test can choose the moment of destruction. Deleting it also
        // takes it off the parent's child list, so main does not delete it again.
        auto* dialog = new SearchDialog(&doc, &main);
        dialog->show();
        // A widget gets the keyboard focus only in the active window, and without the focus there
        // would be none to lose during the destruction.
        QApplication::setActiveWindow(dialog);
        dialog->field->setFocus();
        // Activation and focus can arrive through later events, so the check is repeated while the
        // event loop runs.
        QTRY_VERIFY(dialog->field->hasFocus());
        // Clears whatever showing and focusing the field may have counted, so that only the
        // destruction is measured.
        SearchDialog::heard = 0;
        delete dialog;
        // Neither kind of call is allowed: not one while the dialog is still whole, nor one after
        // its destructor has begun.
        QCOMPARE(SearchDialog::heard, 0);
    }
};
TMOX_QTEST_CLASS(DialogBaseTest)

#include "CMOXDialog_test.moc"
