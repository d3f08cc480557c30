// The add bookmark dialog (names and addresses it proposes, the navigation
// choice, the name and description limits, the edit form) and the Manage
// Bookmarks dialog (its buttons by selection, moves that carry the
// shortcuts, deletes, an edit cancelled, and its remembered layout).
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include "comms/CMOXComms.h"
#include "gui/admin/login/CMOXAddBookmarkDlg.h"
#include "gui/admin/login/CMOXBookmarkInformation.h"
#include "gui/admin/login/CMOXManageBookmarksDlg.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

using B = CMOXBookmarkInformation;
// Stands in for the record and branch file IDs in the cases whose bookmark has neither.
constexpr uint32_t kNone = 0xFFFFFFFFu;

// Gives each row as "name|shortcut", or the name alone when the shortcut column is empty, as it is
// from the tenth row on. Column 0, the icon, is left out.
QStringList Rows(CMOXManageBookmarksDlg& dialog) {
    QStringList rows;
    for (int i = 0; i < dialog.m_ptreewidgetBookmarks->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = dialog.m_ptreewidgetBookmarks->topLevelItem(i);
        rows << item->text(1) + (item->text(2).isEmpty() ? QString() : "|" + item->text(2));
    }
    return rows;
}

// The shortcut as this platform writes it.
QString Key(int digit) { return QStringLiteral("Ctrl+") + QString::number(digit); }

// Adds b1, b2 and so on without a description. The order of adding is the order of the rows, and
// with it the order of the shortcuts.
void Fill(CMOXBookmarkInformationList& list, int count) {
    for (int i = 1; i <= count; ++i)
        list.Add(CZQString(("b" + std::to_string(i)).c_str()), CZQString(), CZQString("tmox:////Main//Main"),
                 B::kTypeBranch);
}

// The enabled state of Top, Up, Down, Bottom, Edit, Delete as "TUDBED"
// letters, "-" for disabled.
QString Enables(CMOXManageBookmarksDlg& d) {
    // Buttons and letters are matched by index, so both must keep the same order. D stands for
    // Down in third place and for Delete in sixth: "--DBED" has all but Top and Up enabled.
    QString out;
    const QPushButton* buttons[] = {d.m_buttonTop, d.m_buttonUp, d.m_buttonDown, d.m_buttonBottom, d.m_buttonEdit,
                                    d.m_buttonDelete};
    const char* letters = "TUDBED";
    for (int i = 0; i < 6; ++i) out += buttons[i]->isEnabled() ? QChar(letters[i]) : QChar('-');
    return out;
}

// The old selection is cleared first because setSelected adds to it. Rows count from 0 and must
// exist, since topLevelItem gives null past the end.
void SelectRows(CMOXManageBookmarksDlg& d, std::initializer_list<int> rows) {
    d.m_ptreewidgetBookmarks->clearSelection();
    for (int row : rows) d.m_ptreewidgetBookmarks->topLevelItem(row)->setSelected(true);
}

}  // namespace

// Each case builds its own dialogs and bookmark lists, so the order of the cases does not matter.
// Most dialogs are never shown: the tests set their fields and click their buttons directly. Only
// where a dialog runs its own event loop does a Driver act on it from inside, because the call
// that opened it does not return until it is closed.
class CMOXBookmarkDialogsTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this once before the first case, and runs none of the cases if it fails.
    void initTestCase() { QVERIFY(MOXLoadAllResources()); }

    // The bookmark type travels as a plain int and is cast back in the test, so the enum needs no
    // registration with Qt's type system.
    void addFormProposes_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("navigation");
        // The name joins branch and file with "::", while the address appends the file to the path
        // with a slash.
        QTest::newRow("file") << 6 << "Main/src" << "a.c" << "Dev::a.c" << "tmox:////Dev//Main/src/a.c" << true;
        // With no slash to cut at, the whole path becomes the second half of the name; in the next
        // row only the part after the last slash, "sub", does.
        QTest::newRow("repository without a slash") << 5 << "Main" << "" << "Dev::Main" << "tmox:////Dev//Main"
                                                    << true;
        QTest::newRow("repository") << 5 << "Main/src/sub" << "" << "Dev::sub" << "tmox:////Dev//Main/src/sub"
                                    << true;
        // A branch bookmark is named after the branch alone, with no "::" and nothing of the path.
        QTest::newRow("branch: no navigation") << 2 << "Main" << "" << "Dev" << "tmox:////Dev//Main" << false;
    }
    void addFormProposes() {
        QFETCH(int, type);
        QFETCH(QString, path);
        QFETCH(QString, file);
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(bool, navigation);
        CMOXAddBookmarkDlg dialog(nullptr, CZQString("Dev"), CZQStringFromQString(path), CZQStringFromQString(file),
                                  CZQString(), kNone, kNone, static_cast<B::eBookmarkType>(type), nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Add Bookmark"));
        QCOMPARE(ToQString(dialog.GetBookmarkName()), name);
        QCOMPARE(ToQString(dialog.GetBookmarkAddress()), address);
        // isVisibleTo asks whether the box would show if the dialog did. Plain isVisible would be
        // false for every child here, as the dialog itself is not shown.
        QCOMPARE(dialog.m_comboNavigation->isVisibleTo(&dialog), navigation);
        QVERIFY(dialog.m_lineeditAddress->isReadOnly());
        // The branch row ends here: without the navigation choice, its address has no second form
        // to check.
        if (!navigation) return;
        QCOMPARE(dialog.m_comboNavigation->itemText(0), QStringLiteral("Always go to Dev branch"));
        // Not switching branches: a blank branch in the address.
        dialog.m_comboNavigation->setCurrentIndex(1);
        QString blank = address;
        blank.replace(QStringLiteral("//Dev//"), QStringLiteral("//%20//"));
        const QString got = ToQString(dialog.GetBookmarkAddress());
        QVERIFY2(got == blank || got == QString(address).replace("//Dev//", "// //"), qPrintable(got));
        // Going back to the first choice must bring the branch name back, so choosing the blank
        // one may not lose it.
        dialog.m_comboNavigation->setCurrentIndex(0);
        QCOMPARE(ToQString(dialog.GetBookmarkAddress()), address);
    }

    // A code review file bookmark from the code review window carries the
    // connection's server and port and the detail mode.
    void codeReviewFileInDetail() {
        CMOXClientDoc doc;
        // The server name and port set here come back in the address expected below.
        doc.Comms()->SetConnectionParameters("srv", 4911, CZQString(), "demo", "demo", "tests", false, false, false);
        // The text "review 5" is used as the name as it stands, 5 and 9 become recordID and
        // branchFileID, and the branch argument "Main" becomes the mainline.
        CMOXAddBookmarkDlg dialog(&doc, CZQString("Main"), CZQString(), CZQString(), CZQString("review 5"), 5, 9,
                                  B::kTypeCodeReviewFileDetail, nullptr);
        QCOMPARE(ToQString(dialog.GetBookmarkName()), QStringLiteral("review 5"));
        QCOMPARE(ToQString(dialog.GetBookmarkAddress()),
                 QStringLiteral("tmox://srv:4911/codereview?mainline=Main&recordID=5&branchFileID=9&mode=detail"));
        QVERIFY(!dialog.m_comboNavigation->isVisibleTo(&dialog));
    }

    void nameAndDescriptionLimits() {
        CMOXAddBookmarkDlg dialog(nullptr, CZQString("Dev"), CZQString("Main"), CZQString(), CZQString(), kNone, kNone,
                                  B::kTypeBranch, nullptr);
        // 88 characters over the limit: the text is cut to its first 512 and the cursor is left at
        // the end, where typing would go on.
        dialog.m_texteditDescription->setPlainText(QString(600, QLatin1Char('d')));
        QCOMPARE(dialog.m_texteditDescription->toPlainText().size(), 512);
        QCOMPARE(dialog.m_texteditDescription->textCursor().position(), 512);
        // Exactly at the limit nothing may be cut; this catches a comparison that is off by one.
        dialog.m_texteditDescription->setPlainText(QString(512, QLatin1Char('e')));
        QCOMPARE(dialog.m_texteditDescription->toPlainText().size(), 512);
        dialog.m_lineeditName->clear();
        // Typed key by key, as a user would reach the limit: the 33rd key adds nothing.
        QTest::keyClicks(dialog.m_lineeditName, QString(33, QLatin1Char('n')));
        QCOMPARE(dialog.GetBookmarkName().GetLength(), 32u);
        QVERIFY(dialog.m_buttonOk->isEnabled());
        dialog.m_lineeditName->clear();
        QVERIFY(!dialog.m_buttonOk->isEnabled());
    }

    // A bookmark of no type (0) gets no address; OK follows the name alone:
    // enabled at the start whatever the name, on once a name is typed, off
    // once it is erased.
    void noTypeNoAddress() {
        CMOXAddBookmarkDlg dialog(nullptr, CZQString("Dev"), CZQString("Main"), CZQString(), CZQString(), kNone, kNone,
                                  B::kTypeNone, nullptr);
        QVERIFY(dialog.GetBookmarkAddress().IsEmpty());
        QVERIFY(dialog.GetBookmarkName().IsEmpty());
        QVERIFY(dialog.m_buttonOk->isEnabled());
        QTest::keyClicks(dialog.m_lineeditName, QStringLiteral("mine"));
        QVERIFY(dialog.m_buttonOk->isEnabled());
        dialog.m_lineeditName->clear();
        QVERIFY(!dialog.m_buttonOk->isEnabled());
        // -1 is neither Accepted nor Rejected, so the check further down cannot pass unless exec
        // really returned a result.
        int result = -1;
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXAddBookmarkDlg>([](CMOXAddBookmarkDlg& d) {
            // The name was erased above and OK is off. Without this key the click would do nothing
            // and exec would not return.
            QTest::keyClicks(d.m_lineeditName, QStringLiteral("m"));
            d.m_buttonOk->click();
        })});
        QCOMPARE(driver.Run([&] { result = dialog.exec(); }), QStringList());
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(ToQString(dialog.GetBookmarkName()), QStringLiteral("m"));
    }

    void editForm() {
        // This constructor gets no branch or path of its own, so the "Dev" in the navigation text
        // below can only come from the bookmark's address.
        B bookmark(CZQString("mine"), CZQString("about"), CZQString("tmox:////Dev//Main/src"), B::kTypeRepository);
        CMOXAddBookmarkDlg dialog(nullptr, &bookmark, nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit Bookmark"));
        QCOMPARE(ToQString(dialog.GetBookmarkName()), QStringLiteral("mine"));
        QCOMPARE(ToQString(dialog.GetBookmarkDescription()), QStringLiteral("about"));
        // An existing bookmark's navigation cannot be changed: the box holds the one choice its
        // address stands for, and is disabled.
        QCOMPARE(dialog.m_comboNavigation->count(), 1);
        QCOMPARE(dialog.m_comboNavigation->itemText(0), QStringLiteral("Always go to Dev branch"));
        QVERIFY(!dialog.m_comboNavigation->isEnabled());
        QVERIFY(dialog.m_comboNavigation->isVisibleTo(&dialog));
        // A branch bookmark hides the box in the edit form too, just as in the add form.
        B branch(CZQString("b"), CZQString(), CZQString("tmox:////Dev//Main"), B::kTypeBranch);
        CMOXAddBookmarkDlg other(nullptr, &branch, nullptr);
        QVERIFY(!other.m_comboNavigation->isVisibleTo(&other));
    }

    // A bookmark from the server whose name and description hold a
    // right-to-left override and a line feed: the edit form shows them
    // escaped (the description keeps its lines) and, left as they showed,
    // gives back their own bytes; a name typed over is taken as typed.
    void editFormShowsNamesAsTheyAre() {
        // The three bytes E2 80 AE are U+202E in UTF-8. A hex escape takes in all the hex digits
        // that follow it, so the line feed right after it also keeps the "e" of "exe" out of the
        // escape.
        const CZQString name("Lab\xE2\x80\xAE\nexe"), description("one\xE2\x80\xAE\ntwo");
        const struct {
            const char* what;
            QString typed;  // null: left as it showed
            QByteArray sent;
        } rows[] = {
            {"left as it showed", QString(), QByteArray("Lab\xE2\x80\xAE\nexe")},
            {"typed over", QStringLiteral("mine"), QByteArray("mine")},
        };
        for (const auto& row : rows) {
            B bookmark(name, description, CZQString("tmox:////Dev//Main/src"), B::kTypeRepository);
            CMOXAddBookmarkDlg dialog(nullptr, &bookmark, nullptr);
            // The name field has a single line, so its line feed is escaped as well, to \x0A; the
            // description below keeps its line feed and has only the override escaped.
            QVERIFY2(dialog.m_lineeditName->text() == QStringLiteral("Lab\\u{202E}\\x0Aexe"), row.what);
            QVERIFY2(dialog.m_texteditDescription->toPlainText() == QStringLiteral("one\\u{202E}\ntwo"), row.what);
            // Null and empty differ here: a null string leaves the field untouched, while an empty
            // one would erase the name.
            if (!row.typed.isNull()) dialog.m_lineeditName->setText(row.typed);
            const CZQString got = dialog.GetBookmarkName();
            // Compared byte by byte over the full length, so a name given back in its escaped form
            // would not pass.
            QVERIFY2(QByteArray(got.GetSafeStringPtr(), int(got.GetLength())) == row.sent, row.what);
            const CZQString about = dialog.GetBookmarkDescription();
            // The description is not touched in either row, so its own bytes must come back even
            // when the name was typed over.
            QVERIFY2(QByteArray(about.GetSafeStringPtr(), int(about.GetLength())) == QByteArray("one\xE2\x80\xAE\ntwo"),
                     row.what);
        }
        // The menu entry and the manage list show the name escaped.
        CMOXBookmarkInformationList list;
        list.Add(name, description, CZQString("tmox:////Dev//Main/src"), B::kTypeRepository);
        // Has to run before the menu entry is read below, as it builds the actions.
        // GetBookmarkInformation counts from 1.
        list.BuildActions(nullptr);
        QCOMPARE(list.GetBookmarkInformation(1)->m_action->m_pMenuAction->text(), QStringLiteral("Lab\\u{202E}\\x0Aexe"));
        CMOXClientDoc doc;
        CMOXManageBookmarksDlg manage(&doc, &list, nullptr);
        QCOMPARE(Rows(manage), QStringList{QStringLiteral("Lab\\u{202E}\\x0Aexe|") + Key(1)});
    }

    void manageButtonsFollowTheSelection() {
        CMOXClientDoc doc;
        CMOXBookmarkInformationList empty;
        // With an empty list there is nothing to select, so only Close stays enabled.
        CMOXManageBookmarksDlg none(&doc, &empty, nullptr);
        QCOMPARE(Enables(none), QStringLiteral("------"));
        QVERIFY(none.m_buttonClose->isEnabled());
        QCOMPARE(none.windowTitle(), QStringLiteral("Manage Bookmarks"));

        CMOXBookmarkInformationList list;
        Fill(list, 3);
        CMOXManageBookmarksDlg dialog(&doc, &list, nullptr);
        QCOMPARE(Rows(dialog), (QStringList{"b1|" + Key(1), "b2|" + Key(2), "b3|" + Key(3)}));
        // The dialog opens with its first row selected, which can move down but not up.
        QCOMPARE(Enables(dialog), QStringLiteral("--DBED"));
        SelectRows(dialog, {2});
        // The last row is the mirror image: it can move up but not down.
        QCOMPARE(Enables(dialog), QStringLiteral("TU--ED"));
        SelectRows(dialog, {0, 2});
        // With two rows selected only Delete remains, as moving and editing work on a single
        // bookmark.
        QCOMPARE(Enables(dialog), QStringLiteral("-----D"));
        // Delete both: the row above the first (none) gives the first row.
        dialog.m_buttonDelete->click();
        // b2 is the only one left; it moves up to the first place and so changes from Ctrl+2 to
        // Ctrl+1.
        QCOMPARE(Rows(dialog), QStringList{"b2|" + Key(1)});
        QVERIFY(dialog.WasModified());
        // The dialog works on the caller's list itself, so the deletion shows there at once.
        QCOMPARE(list.GetCount(), 1u);
    }

    // The third bookmark to the top takes Command+1; a tenth moved into the
    // first nine gains a shortcut and the one pushed out loses it.
    void movesCarryTheShortcuts() {
        CMOXClientDoc doc;
        CMOXBookmarkInformationList list;
        // Ten is one more than there are shortcuts, so b10 starts without one.
        Fill(list, 10);
        CMOXManageBookmarksDlg dialog(&doc, &list, nullptr);
        QVERIFY(!dialog.WasModified());
        // Rows count from 0, so this is b3. Moved to the top it pushes b1 and b2 down one place
        // each, and the shortcuts stay with the places.
        SelectRows(dialog, {2});
        dialog.m_buttonTop->click();
        QCOMPARE(Rows(dialog).mid(0, 3), (QStringList{"b3|" + Key(1), "b1|" + Key(2), "b2|" + Key(3)}));
        // The selection follows the moved bookmark, which the later clicks depend on.
        QCOMPARE(dialog.GetSelectedIndex(), 0);
        SelectRows(dialog, {9});
        QCOMPARE(Rows(dialog).at(9), QStringLiteral("b10"));
        // b10 and b9 change places: b10, now at index 8, gains Ctrl+9, and b9 drops to index 9 and
        // loses it.
        dialog.m_buttonUp->click();
        QCOMPARE(Rows(dialog).at(8), "b10|" + Key(9));
        QCOMPARE(Rows(dialog).at(9), QStringLiteral("b9"));
        QCOMPARE(dialog.GetSelectedIndex(), 8);
        // No new selection is made: the click moves b10 again, because the selection went with it
        // to index 8.
        dialog.m_buttonBottom->click();
        QCOMPARE(Rows(dialog).at(9), QStringLiteral("b10"));
        dialog.m_buttonDown->click();  // the last row: nothing
        QCOMPARE(Rows(dialog).at(9), QStringLiteral("b10"));
        QVERIFY(dialog.WasModified());
    }

    // An edit cancelled changes nothing; one accepted marks the list
    // changed, also unchanged (the caller then saves it); a rename takes the
    // new name and description.
    void editInPlace() {
        enum Answer { kCancel, kSame, kRename };
        // The last column is the name the second bookmark must have once the edit dialog has
        // closed.
        const struct {
            const char* name;
            Answer answer;
            bool modified;
            const char* row;
        } rows[] = {
            {"cancelled", kCancel, false, "b2"},
            {"accepted unchanged", kSame, true, "b2"},
            {"renamed", kRename, true, "renamed"},
        };
        // The dialog and list are made anew for each row, or the modified flag set by one row
        // would carry over into the next.
        for (const auto& row : rows) {
            CMOXClientDoc doc;
            CMOXBookmarkInformationList list;
            Fill(list, 2);
            CMOXManageBookmarksDlg dialog(&doc, &list, nullptr);
            // Row 1 counted from 0 is the same bookmark as number 2 in the list, which counts from
            // 1.
            SelectRows(dialog, {1});
            const Answer answer = row.answer;
            tmoxqtest::Driver driver({tmoxqtest::On<CMOXAddBookmarkDlg>([answer](CMOXAddBookmarkDlg& d) {
                if (answer == kSame) {
                    d.accept();
                    return;
                }
                // The fields are changed before cancelling too, so the cancelled row shows that
                // typed text is thrown away and not merely that nothing was typed.
                d.m_lineeditName->setText("renamed");
                d.m_texteditDescription->setPlainText("now described");
                if (answer == kCancel)
                    d.reject();
                else
                    d.accept();
            })});
            driver.Run([&] { dialog.m_buttonEdit->click(); });
            // Without this check the cancelled row would pass even if Edit had opened no dialog at
            // all.
            QVERIFY2(driver.Done(), row.name);
            QVERIFY2(dialog.WasModified() == row.modified, row.name);
            QCOMPARE(ToQString(list.GetBookmarkInformation(2)->m_name), QString::fromUtf8(row.row));
            QCOMPARE(ToQString(list.GetBookmarkInformation(2)->m_description),
                     answer == kRename ? QStringLiteral("now described") : QString());
            // Editing leaves the bookmark in its place, so the shortcut stays Ctrl+2 whether or
            // not the name changed.
            QCOMPARE(Rows(dialog).at(1), QString::fromUtf8(row.row) + "|" + Key(2));
        }
    }

    void rememberedLayout() {
        CMOXClientDoc doc;
        CMOXBookmarkInformationList list;
        Fill(list, 2);
        CMOXManageBookmarksDlg dialog(&doc, &list, nullptr);
        // Made before the size and widths are set: the layout has to read them when the text is
        // built, not when it is constructed.
        CMOXDialogConfiguration_Parts layout(&dialog);
        dialog.resize(395, 242);
        // Gives widths of 24, 84 and 144; the last two appear in the text as "1,84;" and "2,144;".
        for (int c : {0, 1, 2}) dialog.m_ptreewidgetBookmarks->setColumnWidth(c, 24 + 60 * c);
        const QString saved = ToQString(layout.BuildCurrentConfiguration());
        // Version, size, then the columns (the icon column keeps its
        // minimum width) and the tree's sort key.
        QVERIFY2(saved.startsWith(QStringLiteral("0|395,242|0,")) && saved.contains(";1,84;2,144;") &&
                     saved.endsWith("|") && saved.count('|') == 3,
                 qPrintable(saved));
        // An empty text is refused with false, unlike the unusable texts below, which return true
        // and yet change nothing.
        QVERIFY(!layout.RestoreConfigurationFromRegistryString(CZQString()));
        // In turn another version, a segment too few and a segment too many; a usable text has
        // three, each closed by a bar. The 500 by 300 in them must not reach the dialog.
        for (const char* other : {"1|500,300|0,30;1,30;2,30;|", "0|500,300|", "0|500,300|0,30;|x|"}) {
            QVERIFY(layout.RestoreConfigurationFromRegistryString(CZQString(other)));
            QCOMPARE(dialog.size(), QSize(395, 242));
        }
        // The right version and number of segments: now both the size and the column widths are
        // taken over.
        QVERIFY(layout.RestoreConfigurationFromRegistryString(CZQString("0|420,250|0,30;1,90;2,50;|")));
        QCOMPARE(dialog.size(), QSize(420, 250));
        QCOMPARE(dialog.m_ptreewidgetBookmarks->columnWidth(1), 90);
    }
};

TMOX_QTEST_CLASS(CMOXBookmarkDialogsTest)
#include "CMOXBookmarkDialogs_test.moc"
