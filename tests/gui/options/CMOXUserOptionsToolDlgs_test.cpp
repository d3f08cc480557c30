// The tool settings dialogs (diff and merge, viewer and editor, add-file
// filter) on their own and from the user options pages: the refusals of OK,
// the tool lists per file type, required rows, Browse, and who owns which
// row after OK and Cancel.
#include "gui/options/CMOXUserOptionsToolDlgs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <deque>
#include <functional>

#include "OptionsDialogTest.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRTabViewByListView.h"
#include "gui/options/CMOXUserOptionsDlg.h"
#include "records/CMOXUserOptions.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

using optionstest::ClickOk;
using tmoxqtest::Answer;
using tmoxqtest::Driver;
using tmoxqtest::On;
using tmoxqtest::Step;

// Texts come back in the order the combo box holds them, so comparing the result with a
// QStringList checks the order of the tools as well as which ones are offered. An empty combo box
// gives an empty list.
QStringList Items(QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
}

// Runs the dialog's Browse with a file chosen (an empty path cancels).
inline QStringList Browse(QPushButton* button, const QString& path) {
    // The driver gets its step before the click, because the click opens a file chooser and
    // returns only once that chooser has closed. Run hands back the messages shown meanwhile;
    // callers that expect a smooth Browse check that this list is empty.
    Driver driver({tmoxqtest::ChooseFile(path)});
    return driver.Run([&] { button->click(); });
}

// Fills the list the refusal test works against: the six default rows plus one diff row for "*.c;
// *.h", seven in all, which is the count checked at the end of that test. The added row has to be
// a diff row, since one data row expects the same types to be refused for diff and another expects
// them to be accepted for merge.
void DefaultDiffMergeRows(CMOXDiffMergeSettingsList& list) {
    list.PopulateDefaultValues();
    list.AddSettings(new CMOXDiffMergeSettings(CZQString("*.c; *.h"), true, CMOXDiffMergeSettings::kGuiffy, 1));
}

}  // namespace

// Qt Test runs each private slot as a test of its own; a slot named like another with _data
// appended supplies that test's rows, and QFETCH reads them by column name, so the name and type
// in both places must agree. Every test builds its own lists, records and dialogs, so none depends
// on what another left behind. The tests reach straight into the dialogs' widgets and slots, and
// renaming those breaks them here.
class CMOXUserOptionsToolDlgsTest : public QObject {
    Q_OBJECT

private slots:
    // Each tool dialog carries its title and the program's main icon.
    void titlesAndIcons() {
        // The program's resources must be loaded before an icon is set from them. The plain
        // reference widget then gets the main icon through the same function the program offers,
        // and its result is the yardstick for the three dialogs.
        MOXLoadAllResources();
        QWidget reference;
        QVERIFY(MOXSetMainProgramIcon(&reference));
        // QIcon has no equality operator, so the icons are compared as images rendered from a 32
        // pixel pixmap.
        const QImage main = reference.windowIcon().pixmap(32).toImage();
        // All three dialogs can be built with null for the document, the row, the parent and the
        // list; title and icon must not depend on any of them.
        CMOXUserOptionsDiffMergeDlg diffMerge(nullptr, nullptr, nullptr, nullptr, false);
        CMOXUserOptionsViewEditDlg viewEdit(nullptr, nullptr, nullptr, nullptr, false);
        CMOXUserOptionsFilterExtensionsDlg filter(nullptr, nullptr, nullptr, nullptr);
        const struct {
            QDialog* dialog;
            const char* title;
        } rows[] = {{&diffMerge, "Diff/Merge Settings"},
                    {&viewEdit, "View/Edit Settings"},
                    {&filter, "File Extension Settings"}};
        for (const auto& row : rows) {
            QCOMPARE(row.dialog->windowTitle(), QString(row.title));
            QVERIFY2(row.dialog->windowIcon().pixmap(32).toImage() == main, row.title);
        }
    }

    // ---- Diff/Merge Settings ----

    void diffMergeRefusals_data() {
        // Each row fills in the dialog for a new setting and names the start of the expected
        // message. The message is compared as a prefix, so a row can leave the rest open, as the
        // comma row does with only "Error saving file extensions: ".
        QTest::addColumn<QString>("types");
        QTest::addColumn<bool>("merge");
        QTest::addColumn<QString>("twoWay");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("message");  // empty: accepted
        QTest::newRow("empty types") << "" << false << "Guiffy" << "" << "No file match was specified.  You must select one.";
        QTest::newRow("comma separated") << "*.c, *.h" << false << "Guiffy" << ""
                                         << "Error saving file extensions: ";
        QTest::newRow("duplicate diff") << "*.c; *.h" << false << "Guiffy" << ""
                                        << "Error saving file extensions: The file type is already configured.";
        // A file type may be configured once for diff and once for merge: the "*.c; *.h" refused
        // in the row before passes here because the existing row is a diff row.
        QTest::newRow("same types as merge") << "*.c; *.h" << true << "Guiffy" << "" << "";
        // Extensions are compared with regard to case, so "*.C; *.H" does not collide with "*.c;
        // *.h". The names of the catch-all rows are compared without regard to case, which is why
        // the lower case "all other text files" in the next row is refused.
        QTest::newRow("other case") << "*.C; *.H" << false << "Guiffy" << "" << "";
        QTest::newRow("catch-all name") << "all other text files" << false << "Guiffy" << ""
                                        << "Error saving file extensions: The file type is already configured.";
        // The tool and the file types are checked against each other: the image compare accepts
        // only image types, and "*.txt" is not one.
        QTest::newRow("image on text") << "*.txt" << false << "Integrated image compare" << ""
                                       << "The File extensions field contains the following unknown image file types:";
        // Choosing "Selected application" makes the command line mandatory. The wording of the
        // refusal follows the kind, diff here and two way merge in the next row, so both kinds
        // need their own row.
        QTest::newRow("no diff command") << "*.txt" << false << "Selected application" << ""
                                         << "No diff application was selected.  You must select one.";
        QTest::newRow("no merge command") << "*.txt" << true << "Selected application" << ""
                                          << "No two way merge application was selected.  You must select one.";
        QTest::newRow("good command") << "*.txt" << false << "Selected application" << "\"/usr/bin/meld\" \"%1\" \"%2\""
                                      << "";
    }
    void diffMergeRefusals() {
        QFETCH(QString, types);
        QFETCH(bool, merge);
        QFETCH(QString, twoWay);
        QFETCH(QString, command);
        QFETCH(QString, message);
        CMOXDiffMergeSettingsList list;
        DefaultDiffMergeRows(list);
        CMOXClientDoc doc;
        CMOXUserOptionsDiffMergeDlg dialog(&doc, nullptr, nullptr, &list, false);
        // For a new row, built with a null row pointer, the user may still choose between diff and
        // merge; for an existing row this combo box is disabled, as diffMergeToolLists checks.
        QVERIFY(dialog.m_comboDiffMerge->isEnabled());
        // The kind has to be chosen before the tool, because the list of tools depends on it: a
        // diff offers entries that a merge lacks. Setting the index from code does not emit
        // activated(), so the slot is called by hand to bring the rest of the dialog in line.
        if (merge) {
            dialog.m_comboDiffMerge->setCurrentIndex(1);
            dialog.slotChangeDiffMerge();
        }
        dialog.m_editFileExtensions->setText(types);
        // On a combo box that is not editable, setCurrentText selects an existing entry and
        // silently does nothing when the text is absent. A misspelt tool name in the data would
        // therefore leave the former choice standing rather than fail at this line.
        dialog.m_combo2Way->setCurrentText(twoWay);
        dialog.slotChange2Way();
        dialog.m_edit2WayApp->setText(command);
        bool accepted = false;
        // ClickOk returns the messages that appeared and reports through accepted whether the
        // dialog closed with OK. An empty expected message stands for acceptance, so one column
        // drives both checks.
        const QStringList shown = ClickOk(dialog, accepted);
        QCOMPARE(accepted, message.isEmpty());
        if (!message.isEmpty()) {
            QCOMPARE(shown.size(), 1);
            QVERIFY2(shown.front().startsWith(message), qPrintable(shown.front()));
            QCOMPARE(dialog.m_editFileExtensions->text(), types);  // the input stays
        }
        QCOMPARE(list.GetCount(), 7u);  // the caller's list is never touched
    }

    // The offered tools depend on the file types and the kind together. The image compare appears
    // for graphic files and for plain extensions, but not for binary files; the binary comparison
    // appears only for a diff; a merge of binary files leaves just the user's own application. The
    // three-way column stays empty for a diff, where that combo box is hidden and its contents are
    // not compared.
    void diffMergeToolLists_data() {
        QTest::addColumn<QString>("types");
        QTest::addColumn<bool>("diff");
        QTest::addColumn<QStringList>("twoWay");
        QTest::addColumn<QStringList>("threeWay");
        QTest::newRow("graphic diff") << "All other graphic files" << true
                                      << QStringList{"<not set>", "Araxis Merge", "Binary comparison", "Guiffy",
                                                     "Integrated image compare", "Selected application"}
                                      << QStringList{};
        QTest::newRow("text merge") << "All other text files" << false
                                    << QStringList{"<not set>", "Araxis Merge", "Guiffy", "Selected application"}
                                    << QStringList{"<not set>", "Araxis Merge", "Guiffy", "Selected application"};
        QTest::newRow("binary merge") << "All other binary files" << false
                                      << QStringList{"<not set>", "Selected application"}
                                      << QStringList{"<not set>", "Selected application"};
        QTest::newRow("binary diff") << "All other binary files" << true
                                     << QStringList{"<not set>", "Araxis Merge", "Binary comparison", "Guiffy",
                                                    "Selected application"}
                                     << QStringList{};
        QTest::newRow("extensions diff") << "*.png" << true
                                         << QStringList{"<not set>", "Araxis Merge", "Binary comparison", "Guiffy",
                                                        "Integrated image compare", "Selected application"}
                                         << QStringList{};
    }
    void diffMergeToolLists() {
        QFETCH(QString, types);
        QFETCH(bool, diff);
        QFETCH(QStringList, twoWay);
        QFETCH(QStringList, threeWay);
        CMOXDiffMergeSettingsList list;
        CMOXDiffMergeSettings row(CZQStringFromQString(types), diff, 1, 1);
        // Passing a row opens the dialog for editing that row, so its types and kind decide the
        // tool lists from the start and no slot needs calling.
        CMOXUserOptionsDiffMergeDlg dialog(nullptr, &row, nullptr, &list, false);
        QCOMPARE(Items(dialog.m_combo2Way), twoWay);
        // The dialog is never shown here, so isVisible() would be false for all its widgets.
        // isVisibleTo(&dialog) tells whether the widget would be visible once the dialog is.
        QCOMPARE(dialog.m_combo3Way->isVisibleTo(&dialog), !diff);
        if (!diff) QCOMPARE(Items(dialog.m_combo3Way), threeWay);
        QCOMPARE(dialog.m_label2Way->text(), QString(diff ? "&Compare with:" : "&Two-way merge with:"));
        // The kind of an existing row is fixed. Its file types can be changed unless it is a
        // catch-all row: of the data rows, only "*.png" leaves the field enabled.
        QVERIFY(!dialog.m_comboDiffMerge->isEnabled());
        QCOMPARE(dialog.m_editFileExtensions->isEnabled(), !row.IsAnyCatchAll());
    }

    void diffMergeKindSwitchAndDefaults() {
        CMOXDiffMergeSettingsList list;
        // The last argument selects the wording for a missing choice: with true the first entry
        // reads "<no default>", with false it is "<not set>", as in the tool list test. A new row
        // starts as a diff, hence the hidden three-way part.
        CMOXUserOptionsDiffMergeDlg dialog(nullptr, nullptr, nullptr, &list, true);
        QCOMPARE(dialog.m_combo2Way->itemText(0), QString("<no default>"));
        QVERIFY(!dialog.m_combo3Way->isVisibleTo(&dialog));
        dialog.m_comboDiffMerge->setCurrentIndex(1);
        dialog.slotChangeDiffMerge();
        QVERIFY(dialog.m_combo3Way->isVisibleTo(&dialog));
        QCOMPARE(dialog.m_label2Way->text(), QString("&Two-way merge with:"));
        // Switching back must undo the switch to merge. Testing just one direction would miss a
        // slot that shows the three-way part but never hides it again.
        dialog.m_comboDiffMerge->setCurrentIndex(0);
        dialog.slotChangeDiffMerge();
        QVERIFY(!dialog.m_combo3Way->isVisibleTo(&dialog));
    }

    void diffMergeRequiredHalves() {
        CMOXDiffMergeSettingsList list;
        // The row is a plain "*.c" with a selected application in both halves, so neither the
        // catch-all rule nor the choice of tool would disable anything. Whatever is greyed below
        // comes from the required flag alone.
        CMOXDiffMergeSettings row(CZQString("*.c"), false, CMOXDiffMergeSettings::kSelectedApplication,
                                  CMOXDiffMergeSettings::kSelectedApplication);
        row.m_twoWayApp = "x %1 %2";
        row.m_threeWayApp = "y %1 %2 %3";
        // Only the two-way half is marked required. That locks its tool, command and Browse
        // button, and also the file types, which both halves share; the three-way command stays
        // open to change. The locked command must still be displayed.
        row.m_twoWayRequired = true;
        CMOXUserOptionsDiffMergeDlg dialog(nullptr, &row, nullptr, &list, false);
        QVERIFY(!dialog.m_combo2Way->isEnabled());
        QVERIFY(!dialog.m_edit2WayApp->isEnabled());
        QVERIFY(!dialog.m_button2WayBrowse->isEnabled());
        QVERIFY(!dialog.m_editFileExtensions->isEnabled());
        QVERIFY(dialog.m_edit3WayApp->isEnabled());
        QCOMPARE(dialog.m_edit2WayApp->text(), QString("x %1 %2"));
    }

    // Browse: an ordinary path and one with blanks, quoted before the
    // placeholders; a cancelled choice changes nothing.
    void diffMergeBrowse_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("ordinary") << "meld";
        QTest::newRow("blanks") << "my diff tool";
    }
    void diffMergeBrowse() {
        QFETCH(QString, name);
        // The file chosen in the chooser has to exist, so an empty one is created under the wanted
        // name. The temporary folder removes it when the test ends.
        QTemporaryDir folder;
        const QString path = folder.filePath(name);
        QFile tool(path);
        QVERIFY(tool.open(QIODevice::WriteOnly));
        tool.close();
        CMOXDiffMergeSettingsList list;
        CMOXDiffMergeSettings row(CZQString("*.c"), false, CMOXDiffMergeSettings::kSelectedApplication,
                                  CMOXDiffMergeSettings::kSelectedApplication);
        // An old command is in place to show that Browse replaces the whole text and does not
        // append to it.
        row.m_twoWayApp = "old %1 %2";
        CMOXUserOptionsDiffMergeDlg dialog(nullptr, &row, nullptr, &list, false);
        QVERIFY(Browse(dialog.m_button2WayBrowse, path).isEmpty());
        // Browse builds a full command line: the path in quotes, then one quoted placeholder per
        // file. For the name "my diff tool" the two-way field ends in my diff tool" "%1" "%2", and
        // the three-way field has "%3" as well. The quotes are there for the ordinary name too, so
        // blanks need no special case.
        QCOMPARE(dialog.m_edit2WayApp->text(), "\"" + path + "\" \"%1\" \"%2\"");
        QVERIFY(Browse(dialog.m_button3WayBrowse, path).isEmpty());
        QCOMPARE(dialog.m_edit3WayApp->text(), "\"" + path + "\" \"%1\" \"%2\" \"%3\"");
        const QString before = dialog.m_edit2WayApp->text();
        // An empty path makes the driver cancel the chooser; the command set by the first Browse
        // must survive that.
        Browse(dialog.m_button2WayBrowse, QString());
        QCOMPARE(dialog.m_edit2WayApp->text(), before);
        QCOMPARE(ToQString(row.m_twoWayApp), QString("old %1 %2"));  // the caller's row waits for OK
    }

    // A chosen path holding a double quote cannot be one argument of the
    // command: Browse refuses it (the command stays as it was).
    void browseRefusesADoubleQuote_data() {
        // The placeholder count is the number of files the command receives: one for a viewer, two
        // for a diff or two-way merge, three for a three-way merge. The two refused paths hold the
        // quote in the middle and at the end, because its position must not matter.
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("placeholders");
        QTest::addColumn<QString>("command");  // empty: refused
        QTest::newRow("plain") << "/usr/bin/meld" << 2 << "\"/usr/bin/meld\" \"%1\" \"%2\"";
        QTest::newRow("blanks, three") << "/opt/my tool" << 3 << "\"/opt/my tool\" \"%1\" \"%2\" \"%3\"";
        QTest::newRow("viewer") << "/bin/less" << 1 << "\"/bin/less\" \"%1\"";
        QTest::newRow("double quote") << "/opt/say\"hi" << 2 << "";
        QTest::newRow("quote at the end") << "/opt/tool\"" << 1 << "";
    }
    void browseRefusesADoubleQuote() {
        QFETCH(QString, path);
        QFETCH(int, placeholders);
        QFETCH(QString, command);
        // The output starts with a marker text. On refusal it must still read "unchanged", which
        // proves that the function does not write a half-built command before it gives up.
        QString made = "unchanged";
        // The function is called directly, without a dialog around it. The driver has no steps to
        // play; it is there to collect the message, of which a refusal shows exactly one and a
        // success none.
        Driver driver({});
        bool ok = false;
        const QStringList shown = driver.Run([&] { ok = MOXQuoteToolCommand(path, placeholders, nullptr, made); });
        QCOMPARE(ok, !command.isEmpty());
        QCOMPARE(made, command.isEmpty() ? QString("unchanged") : command);
        QCOMPARE(shown.size(), command.isEmpty() ? 1 : 0);
    }

    // ---- View/Edit Settings ----

    void viewEditRefusals_data() {
        QTest::addColumn<QString>("types");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("openWith");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << false << "Associated application" << ""
                               << "No file match was specified.  You must select one.";
        // Two different checks are told apart by the end of their messages. The exact name is
        // found among the view rows and gives "already configured for view."; the name in other
        // case matches only as a catch-all name and gives "already configured." with the full stop
        // directly after it, so neither expected prefix fits the other message.
        QTest::newRow("duplicate view") << "All other text files" << false << "Associated application" << ""
                                        << "Error saving file extensions: The file type is already configured for view.";
        QTest::newRow("catch-all other case") << "ALL other text files" << false << "Associated application" << ""
                                              << "Error saving file extensions: The file type is already configured.";
        QTest::newRow("bad separator") << "*.c,*.h" << false << "Associated application" << ""
                                       << "Error saving file extensions: ";
        // The command is required only with "Selected application"; the rows using the associated
        // application leave it empty and are refused for other reasons.
        QTest::newRow("no command") << "*.c" << true << "Selected application" << ""
                                    << "No application was selected.  You must select one.";
        QTest::newRow("good") << "*.c" << true << "Selected application" << "\"/bin/vi\" \"%1\"" << "";
    }
    void viewEditRefusals() {
        QFETCH(QString, types);
        QFETCH(bool, edit);
        QFETCH(QString, openWith);
        QFETCH(QString, command);
        QFETCH(QString, message);
        CMOXViewEditSettingsList list;
        list.PopulateDefaultValues();
        const uint32_t before = list.GetCount();
        CMOXUserOptionsViewEditDlg dialog(nullptr, nullptr, nullptr, &list, false);
        dialog.m_editFileExtensions->setText(types);
        // Index 0 is view and index 1 is edit. The slot call after the choice of application
        // updates the enabled state of the command field and Browse, whichever signal the dialog
        // listens to.
        dialog.m_comboViewEdit->setCurrentIndex(edit ? 1 : 0);
        dialog.m_comboOpenWith->setCurrentText(openWith);
        dialog.slotSetEnables();
        dialog.m_editSelectedApp->setText(command);
        bool accepted = false;
        const QStringList shown = ClickOk(dialog, accepted);
        QCOMPARE(accepted, message.isEmpty());
        if (!message.isEmpty()) {
            QCOMPARE(shown.size(), 1);
            QVERIFY2(shown.front().startsWith(message), qPrintable(shown.front()));
        } else {
            // TakeNewRow hands the new row over to the caller, so it goes into a unique_ptr at
            // once; otherwise it would leak when one of the checks below returns early. The dialog
            // itself does not add the row to the list, as the unchanged count at the end shows.
            std::unique_ptr<CMOXViewEditSettings> row(dialog.TakeNewRow());
            QVERIFY(row);
            // These two checks suit the one accepted data row, which edits with a selected
            // application. Another accepted row with a different kind or choice would need its own
            // expected values.
            QCOMPARE(row->m_choice, int32_t(CMOXViewEditSettings::kSelected));
            QVERIFY(!row->m_viewer);
        }
        QCOMPARE(list.GetCount(), before);
    }

    void viewEditListsAndRequired() {
        CMOXViewEditSettingsList list;
        // The internal viewer is not offered for binary files, yet this row has it stored. The
        // dialog then selects nothing, index -1, and does not quietly switch to some other
        // application.
        CMOXViewEditSettings binary(CZQString("All other binary files"), true, CMOXViewEditSettings::kInternal);
        CMOXUserOptionsViewEditDlg first(nullptr, &binary, nullptr, &list, false);
        QCOMPARE(Items(first.m_comboOpenWith), (QStringList{"Associated application", "Selected application"}));
        QCOMPARE(first.m_comboOpenWith->currentIndex(), -1);
        QVERIFY(!first.m_editFileExtensions->isEnabled() && !first.m_comboViewEdit->isEnabled());

        // Graphic files do get the internal viewer. The dialog is built with true as its last
        // argument, so "<no default>" heads the list as well.
        CMOXViewEditSettings graphic(CZQString("All other graphic files"), true, CMOXViewEditSettings::kInternal);
        CMOXUserOptionsViewEditDlg second(nullptr, &graphic, nullptr, &list, true);
        QCOMPARE(Items(second.m_comboOpenWith), (QStringList{"<no default>", "Internal viewer/editor",
                                                            "Associated application", "Selected application"}));

        // With a selected application the command field and Browse would normally be enabled, so
        // finding them disabled shows that the required flag takes precedence over the choice.
        CMOXViewEditSettings required(CZQString("*.c"), false, CMOXViewEditSettings::kSelected, CZQString("vi %1"));
        required.m_required = true;
        CMOXUserOptionsViewEditDlg third(nullptr, &required, nullptr, &list, false);
        QVERIFY(!third.m_comboOpenWith->isEnabled());
        QVERIFY(!third.m_editSelectedApp->isEnabled());
        QVERIFY(!third.m_buttonBrowse->isEnabled());
    }

    // The two combo boxes keep their own width when the dialog widens; the
    // line edit takes the room.
    void viewEditCombosKeepTheirWidth() {
        CMOXViewEditSettingsList list;
        CMOXViewEditSettings row(CZQString("*.c"), false, CMOXViewEditSettings::kInternal);
        CMOXUserOptionsViewEditDlg dialog(nullptr, &row, nullptr, &list, false);
        dialog.show();
        // Widths mean something only after the layout has run, so the dialog is shown and exposed
        // before any of them is measured.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const int viewEdit = dialog.m_comboViewEdit->width();
        const int openWith = dialog.m_comboOpenWith->width();
        const int edit = dialog.m_editSelectedApp->width();
        dialog.resize(dialog.width() + 400, dialog.height());
        // The layout may follow the resize with a delay, hence the check that retries. Of the 400
        // added pixels the line edit must gain more than 100; the exact share is left open. The
        // combo boxes are compared only afterwards, when the new layout is known to be in force.
        QTRY_VERIFY2(dialog.m_editSelectedApp->width() > edit + 100, qPrintable(QString("%1 -> %2, dialog %3").arg(edit).arg(dialog.m_editSelectedApp->width()).arg(dialog.width())));
        QCOMPARE(dialog.m_comboViewEdit->width(), viewEdit);
        QCOMPARE(dialog.m_comboOpenWith->width(), openWith);
    }

    // Edit: OK changes the caller's row in place; Cancel leaves it.
    void viewEditOwnership() {
        CMOXViewEditSettingsList list;
        // The dialog gets the same pointer that the list holds, so a change made by the dialog is
        // a change in the list. Each dialog lives in its own block and is destroyed before the row
        // is examined, which includes anything its destructor might do.
        auto* row = new CMOXViewEditSettings(CZQString("*.c"), true, CMOXViewEditSettings::kInternal);
        list.AddSetting(row);
        {
            CMOXUserOptionsViewEditDlg dialog(nullptr, row, nullptr, &list, false);
            dialog.m_comboOpenWith->setCurrentText("Associated application");
            tmoxqtest::ExecWith(dialog, [&] { dialog.m_buttonCancel->click(); });
        }
        QCOMPARE(row->m_choice, int32_t(CMOXViewEditSettings::kInternal));
        {
            CMOXUserOptionsViewEditDlg dialog(nullptr, row, nullptr, &list, false);
            dialog.m_comboOpenWith->setCurrentText("Associated application");
            // A command is stored even when the chosen application does not use it: after OK the
            // choice is the associated application and m_selected still holds "kept %1".
            dialog.m_editSelectedApp->setText("kept %1");
            bool accepted = false;
            ClickOk(dialog, accepted);
            QVERIFY(accepted);
            // For an existing row there is no new one to take. A caller can therefore add whatever
            // TakeNewRow returns when it is not null, without entering an edited row twice.
            QVERIFY(!dialog.TakeNewRow());
        }
        QCOMPARE(row->m_choice, int32_t(CMOXViewEditSettings::kAssociated));
        QCOMPARE(ToQString(row->m_selected), QString("kept %1"));
        // The list counts from 1, so this is its first row. Comparing pointers shows that the row
        // was changed in place and not replaced by a copy, which would leave other holders of the
        // pointer with a stale one.
        QCOMPARE(list.FetchSettingAt(1), row);
    }

    void viewEditBrowse() {
        QTemporaryDir folder;
        // The name contains a blank, so the result also shows the quoting. A viewer gets a single
        // file and thus just "%1".
        const QString plain = folder.filePath("viewer app");
        QFile other(plain);
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        CMOXViewEditSettingsList list;
        CMOXUserOptionsViewEditDlg dialog(nullptr, nullptr, nullptr, &list, false);
        dialog.m_comboOpenWith->setCurrentText("Selected application");
        dialog.slotSetEnables();
        QVERIFY(dialog.m_buttonBrowse->isEnabled());
        Browse(dialog.m_buttonBrowse, plain);
        QCOMPARE(dialog.m_editSelectedApp->text(), "\"" + plain + "\" \"%1\"");
        // Going back to the associated application must lock the field and the button again,
        // although a command has already been entered.
        dialog.m_comboOpenWith->setCurrentText("Associated application");
        dialog.slotSetEnables();
        QVERIFY(!dialog.m_buttonBrowse->isEnabled() && !dialog.m_editSelectedApp->isEnabled());
    }

    // ---- File Extension Settings ----

    void filterRefusals_data() {
        // A pattern has to begin with a star, and several are separated by semicolons. The star
        // alone is valid and stands for all files, so the check must not insist on an extension
        // behind it.
        QTest::addColumn<QString>("patterns");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << "No file extensions were specified.  You must enter at least one.";
        QTest::newRow("commas") << "*.c, *.h" << "Error saving file extensions: ";
        QTest::newRow("no star") << ".c" << "Error saving file extensions: File extension should start with a '*'";
        QTest::newRow("star alone") << "*" << "";
        QTest::newRow("two") << "*.c; *.h" << "";
    }
    void filterRefusals() {
        QFETCH(QString, patterns);
        QFETCH(QString, message);
        CMOXExtensionFilterList list;
        CMOXUserOptionsFilterExtensionsDlg dialog(nullptr, nullptr, nullptr, &list);
        dialog.m_editDescription->setText("Sources");
        dialog.m_editFileExtensions->setText(patterns);
        bool accepted = false;
        const QStringList shown = ClickOk(dialog, accepted);
        QCOMPARE(accepted, message.isEmpty());
        if (!message.isEmpty()) {
            QCOMPARE(shown.size(), 1);
            QVERIFY2(shown.front().startsWith(message), qPrintable(shown.front()));
        } else {
            // The patterns are kept exactly as typed, including the blank after the semicolon. The
            // result is read from the dialog's own filter; the list stays empty because adding the
            // filter is up to the caller.
            QCOMPARE(ToQString(dialog.GetFilter().m_fileExtensions), patterns);
            QCOMPARE(ToQString(dialog.GetFilter().m_description), QString("Sources"));
        }
        QCOMPARE(list.GetCount(), 0u);
    }

    // Typing stops at 255 characters of description and 4096 of patterns,
    // and a longer text pasted at once is refused whole (nothing of it is
    // cut off and kept); a longer stored value is shown and kept whole; a
    // required filter keeps the server's values.
    void filterLimitsAndRequired() {
        CMOXUserOptionsFilterExtensionsDlg typing(nullptr, nullptr, nullptr, nullptr);
        const struct {
            QLineEdit* edit;
            int limit;
        } limits[] = {{typing.m_editDescription, 255}, {typing.m_editFileExtensions, 4096}};
        for (const auto& row : limits) {
            // One character over the limit is inserted at once, for example 256 into the
            // description. The field must stay empty; a plain QLineEdit maximum length would cut
            // the text to 255 and keep that.
            row.edit->insert(QString(row.limit + 1, 'p'));
            QCOMPARE(row.edit->text(), QString());
            // Exactly the limit can be typed, and the next key changes nothing. The last check
            // compares the whole text and not just its length, so a "y" that replaced the final
            // "x" would be noticed.
            QTest::keyClicks(row.edit, QString(row.limit, 'x'));
            QCOMPARE(row.edit->text().size(), row.limit);
            QTest::keyClicks(row.edit, QStringLiteral("y"));
            QCOMPARE(row.edit->text(), QString(row.limit, 'x'));
        }

        // 300 characters exceed the 255 allowed for typing. The limit applies to input only:
        // showing the stored text and pressing OK must not shorten it, or editing another field
        // would lose data.
        const QString longer(300, 'd');
        CMOXExtensionFilter stored(CZQStringFromQString(longer), CZQString("*.c"));
        CMOXUserOptionsFilterExtensionsDlg editing(nullptr, &stored, nullptr, nullptr);
        QCOMPARE(editing.m_editDescription->text(), longer);
        bool accepted = false;
        ClickOk(editing, accepted);
        QVERIFY(accepted);
        QCOMPARE(ToQString(stored.m_description), longer);

        CMOXExtensionFilter filter(CZQString("All Files"), CZQString("*"));
        filter.m_required = true;
        // The fields of a required filter are locked, but OK still closes the dialog normally and
        // leaves the values as they were.
        CMOXUserOptionsFilterExtensionsDlg dialog(nullptr, &filter, nullptr, nullptr);
        QVERIFY(!dialog.m_editDescription->isEnabled() && !dialog.m_editFileExtensions->isEnabled());
        accepted = false;
        ClickOk(dialog, accepted);
        QVERIFY(accepted);
        QCOMPARE(ToQString(filter.m_description), QString("All Files"));
    }

    // ---- from the user options pages ----

    // Add then Cancel leaves the working list as it was; Add then OK appends
    // a copy; Edit then OK changes the row; the catch-all rows cannot go.
    void diffMergePageClickThrough() {
        CMOXUserOptions options(true);
        CMOXUserOptionsDlg dialog(nullptr, nullptr);
        dialog.SetUserOptions(options, false);
        // The page works on its own copy of the settings, and the working list is what the buttons
        // change. The counts below are all relative to this starting value.
        const uint32_t rows = dialog.GetWorkingDiffMerge().GetCount();
        QCOMPARE(rows, 6u);
        // The step runs inside the settings dialog while the click that opened it is still
        // waiting, since the dialog is modal. It must close the dialog by OK or Cancel itself, or
        // that click would not return.
        Driver cancel({On<CMOXUserOptionsDiffMergeDlg>([](CMOXUserOptionsDiffMergeDlg& d) {
            d.m_editFileExtensions->setText("*.cpp");
            d.m_buttonCancel->click();
        })});
        cancel.Run([&] { dialog.m_buttonDiffMergeAdd->click(); });
        QCOMPARE(dialog.GetWorkingDiffMerge().GetCount(), rows);
        Driver add({On<CMOXUserOptionsDiffMergeDlg>([](CMOXUserOptionsDiffMergeDlg& d) {
            d.m_editFileExtensions->setText("*.cpp");
            d.m_combo2Way->setCurrentText("Guiffy");
            d.slotChange2Way();
            d.m_buttonOK->click();
        })});
        add.Run([&] { dialog.m_buttonDiffMergeAdd->click(); });
        // Done tells that the step was really played, so the test cannot pass when the dialog
        // never opened. The new row must then be in both the working list and the tree that
        // displays it.
        QVERIFY(add.Done());
        QCOMPARE(dialog.GetWorkingDiffMerge().GetCount(), rows + 1);
        QCOMPARE(dialog.m_listDiffMergeApps->topLevelItemCount(), int(rows + 1));
        // The new row, selected and edited.
        QTreeWidgetItem* added = dialog.m_listDiffMergeApps->findItems("*.cpp", Qt::MatchExactly).value(0);
        QVERIFY(added);
        QCOMPARE(added->text(2), QString("Guiffy"));
        // Edit and Delete act on the current row, so it has to be made current before their state
        // is checked or they are clicked.
        dialog.m_listDiffMergeApps->setCurrentItem(added);
        QVERIFY(dialog.m_buttonDiffMergeDelete->isEnabled());
        Driver edit({On<CMOXUserOptionsDiffMergeDlg>([](CMOXUserOptionsDiffMergeDlg& d) {
            d.m_combo2Way->setCurrentText("Araxis Merge");
            d.slotChange2Way();
            d.m_buttonOK->click();
        })});
        edit.Run([&] { dialog.m_buttonDiffMergeEdit->click(); });
        // The row is looked up again by its text, because a page may rebuild its items after an
        // edit and the earlier pointer would then dangle. Column 2 shows the two-way tool.
        QCOMPARE(dialog.m_listDiffMergeApps->findItems("*.cpp", Qt::MatchExactly).value(0)->text(2),
                 QString("Araxis Merge"));
        // A catch-all row: Edit yes, Delete no.
        QTreeWidgetItem* catchAll =
            dialog.m_listDiffMergeApps->findItems("All other text files", Qt::MatchExactly).value(0);
        // Every file must find some setting, and the catch-all rows provide the last resort; the
        // user may change their tool but not remove them.
        dialog.m_listDiffMergeApps->setCurrentItem(catchAll);
        QVERIFY(dialog.m_buttonDiffMergeEdit->isEnabled());
        QVERIFY(!dialog.m_buttonDiffMergeDelete->isEnabled());
        // Delete, confirmed.
        dialog.m_listDiffMergeApps->setCurrentItem(
            dialog.m_listDiffMergeApps->findItems("*.cpp", Qt::MatchExactly).value(0));
        // Delete asks for confirmation in a modal box, which the driver answers while the click
        // waits.
        Driver remove({Answer("&Yes")});
        remove.Run([&] { dialog.m_buttonDiffMergeDelete->click(); });
        QCOMPARE(dialog.GetWorkingDiffMerge().GetCount(), rows);
        // The record gets the working list only through GetUserOptions.
        QCOMPARE(options.GetDiffMergeSettings().GetCount(), rows);
    }

    void viewEditAndFilterPages() {
        CMOXUserOptions options(true);
        CMOXUserOptionsDlg dialog(nullptr, nullptr);
        dialog.SetUserOptions(options, false);
        QCOMPARE(dialog.GetWorkingViewEdit().GetCount(), 5u);
        Driver add({On<CMOXUserOptionsViewEditDlg>([](CMOXUserOptionsViewEditDlg& d) {
            d.m_editFileExtensions->setText("All other graphic files");
            d.m_comboViewEdit->setCurrentIndex(1);
            d.m_buttonOK->click();
            // The refusal leaves the dialog open, so the step has to cancel it; otherwise its
            // event loop would go on and the outer click would never return. The visibility check
            // avoids rejecting a dialog that OK has already closed.
            if (d.isVisible()) d.reject();
        })});
        const QStringList refused = add.Run([&] { dialog.m_buttonViewEditAdd->click(); });
        // A new row named like a catch-all is refused; the dialog stays open
        // and is then cancelled by the driver.
        QCOMPARE(refused.size(), 1);
        QCOMPARE(dialog.GetWorkingViewEdit().GetCount(), 5u);

        const uint32_t filters = dialog.GetWorkingFilters().GetCount();
        Driver filter({On<CMOXUserOptionsFilterExtensionsDlg>([](CMOXUserOptionsFilterExtensionsDlg& d) {
            d.m_editDescription->setText("Sources");
            d.m_editFileExtensions->setText("*.c; *.h");
            d.m_buttonOK->click();
        })});
        // Describes the page with no row selected: Add is the only enabled button. The lambda
        // captures by reference and reads the widgets anew on each call, so it serves both after
        // adding and after editing.
        auto onlyAddEnabled = [&] {
            if (!dialog.m_listAddFileExtensions->selectedItems().isEmpty()) return false;
            for (QPushButton* b : {dialog.m_buttonAddEdit, dialog.m_buttonAddDelete, dialog.m_buttonAddTop,
                                   dialog.m_buttonAddMoveUp, dialog.m_buttonAddMoveDown, dialog.m_buttonAddBottom})
                if (b->isEnabled()) return false;
            return dialog.m_buttonAddAdd->isEnabled();
        };
        filter.Run([&] { dialog.m_buttonAddAdd->click(); });
        QCOMPARE(dialog.GetWorkingFilters().GetCount(), filters + 1);
        // The new filter is at the bottom and no row is selected; selected,
        // Top moves it first.
        QVERIFY(onlyAddEnabled());
        // The old count is the 0-based index of the appended row: with n filters before, the new
        // one is topLevelItem(n).
        QTreeWidgetItem* added = dialog.m_listAddFileExtensions->topLevelItem(static_cast<int>(filters));
        QCOMPARE(added->text(0), QString("Sources"));
        added->setSelected(true);
        // The last row cannot go further down, so Bottom is disabled, and once Top has moved the
        // row to the front the Top button is disabled in its turn.
        QVERIFY(!dialog.m_buttonAddBottom->isEnabled());
        QVERIFY(dialog.m_buttonAddTop->isEnabled());
        dialog.m_buttonAddTop->click();
        // The list counts from 1 and the tree from 0, so FetchFilterAt(1) and topLevelItem(0) are
        // the same filter. Both are checked because a move has to reach the data and the display
        // alike.
        QCOMPARE(ToQString(dialog.GetWorkingFilters().FetchFilterAt(1)->m_description), QString("Sources"));
        QCOMPARE(dialog.m_listAddFileExtensions->topLevelItem(0)->text(0), QString("Sources"));
        QVERIFY(!dialog.m_buttonAddTop->isEnabled());
        QVERIFY(dialog.m_buttonAddMoveDown->isEnabled());
        // Edit changes the selected filter; afterwards no row is selected.
        Driver edit({On<CMOXUserOptionsFilterExtensionsDlg>([](CMOXUserOptionsFilterExtensionsDlg& d) {
            d.m_editFileExtensions->setText("*.c; *.h; *.cpp");
            d.m_buttonOK->click();
        })});
        edit.Run([&] { dialog.m_buttonAddEdit->click(); });
        QVERIFY(edit.Done());
        QCOMPARE(dialog.m_listAddFileExtensions->topLevelItem(0)->text(1), QString("*.c; *.h; *.cpp"));
        QVERIFY(onlyAddEnabled());
        // Editing cleared the selection, and Delete needs a selected row, so the filter is
        // selected again for the deletion below.
        dialog.m_listAddFileExtensions->topLevelItem(0)->setSelected(true);

        // The result goes into a second record, which shows that GetUserOptions carries the
        // working filters over in their new order and with the edited patterns, not merely their
        // number.
        CMOXUserOptions target(true);
        dialog.GetUserOptions(target);
        QCOMPARE(target.GetExtensionFilters().GetCount(), filters + 1);
        QCOMPARE(ToQString(target.GetExtensionFilters().FetchFilterAt(1)->m_fileExtensions), QString("*.c; *.h; *.cpp"));

        // Delete asks first: No keeps the filter, Yes takes it out.
        const QString question =
            "Are you sure you want to delete the selected file extension settings?\nThere is no undo available.";
        // (The box wraps its long first line; the wrap is not part of the text.)
        auto unwrapped = [](QStringList shown) { return shown.replaceInStrings(" \n", " "); };
        Driver keep({Answer("&No")});
        QCOMPARE(unwrapped(keep.Run([&] { dialog.m_buttonAddDelete->click(); })), QStringList{question});
        QCOMPARE(dialog.GetWorkingFilters().GetCount(), filters + 1);
        dialog.m_listAddFileExtensions->topLevelItem(0)->setSelected(true);
        Driver remove({Answer("&Yes")});
        QCOMPARE(unwrapped(remove.Run([&] { dialog.m_buttonAddDelete->click(); })), QStringList{question});
        QCOMPARE(dialog.GetWorkingFilters().GetCount(), filters);
        // The filter had been moved to the front, so a different one in first place shows that the
        // selected filter went and not some other.
        QVERIFY(ToQString(dialog.GetWorkingFilters().FetchFilterAt(1)->m_description) != "Sources");
    }

    // A filter the server made required is shown greyed and cannot be
    // selected, so nothing can edit, delete or move it by itself; a
    // neighbour moved past it swaps places with it.
    void requiredFilterCannotBeSelected() {
        CMOXExtensionFilterList list;
        list.AddFilter(new CMOXExtensionFilter(CZQString("Sources"), CZQString("*.c")));
        auto* required = new CMOXExtensionFilter(CZQString("Server"), CZQString("*.srv"));
        // The required filter sits between two ordinary ones, so that a neighbour can be moved
        // past it.
        required->m_required = true;
        list.AddFilter(required);
        list.AddFilter(new CMOXExtensionFilter(CZQString("Headers"), CZQString("*.h")));
        CMOXUserOptionsDlg dialog(nullptr, nullptr);
        dialog.SetExtensionFilters(list);
        // The page must be the current one and on screen, since the mouse clicks below are aimed
        // at the rectangles of visible rows.
        dialog.GetPageSwitcher()->SetCurrentPage("Add/Find In Files Extensions");
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTreeWidget* view = dialog.m_listAddFileExtensions;
        QCOMPARE(view->topLevelItemCount(), 3);
        QTreeWidgetItem* server = view->topLevelItem(1);
        QCOMPARE(server->text(0), QString("Server"));
        QVERIFY(!(server->flags() & Qt::ItemIsEnabled));
        QVERIFY(view->topLevelItem(0)->flags() & Qt::ItemIsEnabled);
        // A real click goes to the viewport, because visualItemRect gives viewport coordinates. It
        // takes the path a user's click takes, on which a row without ItemIsEnabled refuses
        // selection.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualItemRect(server).center());
        QVERIFY(view->selectedItems().isEmpty());
        for (QPushButton* button : {dialog.m_buttonAddEdit, dialog.m_buttonAddDelete, dialog.m_buttonAddTop,
                                    dialog.m_buttonAddMoveUp, dialog.m_buttonAddMoveDown, dialog.m_buttonAddBottom})
            QVERIFY2(!button->isEnabled(), qPrintable(button->text()));
        QVERIFY(dialog.m_buttonAddAdd->isEnabled());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          view->visualItemRect(view->topLevelItem(0)).center());
        QCOMPARE(view->selectedItems().size(), 1);
        QVERIFY(dialog.m_buttonAddMoveDown->isEnabled());
        // "Sources" moves down one place, giving Server, Sources, Headers. The grey state belongs
        // to the filter and not to the position, so row 0 must now be the disabled one.
        dialog.m_buttonAddMoveDown->click();
        QCOMPARE(ToQString(dialog.GetWorkingFilters().FetchFilterAt(1)->m_description), QString("Server"));
        QCOMPARE(ToQString(dialog.GetWorkingFilters().FetchFilterAt(2)->m_description), QString("Sources"));
        QVERIFY(!(view->topLevelItem(0)->flags() & Qt::ItemIsEnabled));
        dialog.hide();
    }

    // The filter list takes one row at a time (a Ctrl+click moves the
    // selection), so the move buttons always have one row to move; its
    // accessible texts, and none on its group box.
    void filterListTakesOneRow() {
        CMOXExtensionFilterList list;
        for (const char* name : {"A", "B", "C"})
            list.AddFilter(new CMOXExtensionFilter(CZQString(name), CZQString("*.x")));
        CMOXUserOptionsDlg dialog(nullptr, nullptr);
        dialog.SetExtensionFilters(list);
        dialog.GetPageSwitcher()->SetCurrentPage("Add/Find In Files Extensions");
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTreeWidget* view = dialog.m_listAddFileExtensions;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          view->visualItemRect(view->topLevelItem(0)).center());
        // In a list with extended selection, Ctrl+click would add the third row to the first. Here
        // the selection must move there instead, and Move Up is enabled because the last of three
        // rows can go up.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          view->visualItemRect(view->topLevelItem(2)).center());
        QCOMPARE(view->selectedItems().size(), 1);
        QVERIFY(view->topLevelItem(2)->isSelected());
        QVERIFY(dialog.m_buttonAddMoveUp->isEnabled());
        QCOMPARE(view->accessibleName(), QString("Add file extensions list"));
        QCOMPARE(view->accessibleDescription(), QString("Add files extensions"));
        QCOMPARE(dialog.m_groupAddFilesExtensions->accessibleName(), QString());
        QCOMPARE(dialog.m_groupAddFilesExtensions->accessibleDescription(), QString());
        dialog.hide();
    }

    // Each move selects the moved filter and hands the focus to the button
    // that moves it on: Move Up keeps it while it can go on up, Move Down
    // while it can go on down, else the other way; after Top it is on Move
    // Down, after Bottom on Move Up. Called for the first row, Move Up moves
    // nothing and selects that row; for the last row, Move Down moves
    // nothing and leaves no row selected.
    void filterMovesHandOnTheFocus() {
        CMOXExtensionFilterList list;
        for (const char* name : {"A", "B", "C", "D"})
            list.AddFilter(new CMOXExtensionFilter(CZQString(name), CZQString("*.x")));
        CMOXUserOptionsDlg dialog(nullptr, nullptr);
        dialog.SetExtensionFilters(list);
        dialog.GetPageSwitcher()->SetCurrentPage("Add/Find In Files Extensions");
        dialog.show();
        dialog.activateWindow();
        // QApplication::focusWidget() reports a widget only while the application has an active
        // window, so being exposed is not enough for this test.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTreeWidget* view = dialog.m_listAddFileExtensions;
        using Slot = void (CMOXUserOptionsDlg::*)();
        // The rows build on each other, so inserting or reordering one changes all that follow.
        // From ABCD, row 2 (C) moved up gives ACBD, again up gives CABD, then down gives ACBD. Row
        // 2 (B) moved down gives ACDB, row 1 (C) to the top CADB, and row 0 (C) to the bottom
        // ADBC, where the last two moves leave it.
        const struct {
            int row;  // 0-based, selected before the move
            QPushButton* button;
            QString order;
            int selected;  // -1: none
            QPushButton* focus;  // null: not looked at
            Slot slot;  // called where the button is disabled
        } moves[] = {
            {2, dialog.m_buttonAddMoveUp, "ACBD", 1, dialog.m_buttonAddMoveUp, nullptr},
            {1, dialog.m_buttonAddMoveUp, "CABD", 0, dialog.m_buttonAddMoveDown, nullptr},
            {0, dialog.m_buttonAddMoveDown, "ACBD", 1, dialog.m_buttonAddMoveDown, nullptr},
            {2, dialog.m_buttonAddMoveDown, "ACDB", 3, dialog.m_buttonAddMoveUp, nullptr},
            {1, dialog.m_buttonAddTop, "CADB", 0, dialog.m_buttonAddMoveDown, nullptr},
            {0, dialog.m_buttonAddBottom, "ADBC", 3, dialog.m_buttonAddMoveUp, nullptr},
            {0, dialog.m_buttonAddMoveUp, "ADBC", 0, dialog.m_buttonAddMoveDown,
             &CMOXUserOptionsDlg::slotAddExtFilterMoveUp},
            {3, dialog.m_buttonAddMoveDown, "ADBC", -1, nullptr, &CMOXUserOptionsDlg::slotAddExtFilterMoveDown},
        };
        for (const auto& move : moves) {
            const QString name = move.button->text() + " " + move.order;
            // The focus starts on the list each time. QPushButton::click() does not take the focus
            // by itself, so finding it on a button afterwards is the work of the move.
            view->setFocus();
            view->clearSelection();
            view->topLevelItem(move.row)->setSelected(true);
            // click() does nothing on a disabled button, and at either end of the list the button
            // is disabled. The slot is therefore called directly to test its own handling of the
            // edge.
            if (move.slot)
                (dialog.*move.slot)();
            else
                move.button->click();
            QString order;
            for (int i = 0; i < view->topLevelItemCount(); ++i) order += view->topLevelItem(i)->text(0);
            QCOMPARE(order, move.order);
            QCOMPARE(view->selectedItems().size(), move.selected < 0 ? 0 : 1);
            // With no row expected to be selected, the index is -1 and topLevelItem would return
            // null, so the remaining checks are skipped.
            if (move.selected < 0) continue;
            QVERIFY2(view->topLevelItem(move.selected)->isSelected(), qPrintable(name));
            if (move.focus) QVERIFY2(QApplication::focusWidget() == move.focus,
                     qPrintable(name + ": " + (QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                                           : QString("none"))));
        }
        dialog.hide();
    }

    void viewerSettings() {
        CMOXUserOptions options(true);
        // 150 is above what the spin box allows. It shows its maximum, 99, and reading the options
        // back writes that 99, so opening and confirming the dialog changes an oversized stored
        // width.
        options.SetViewerEditorTabWidth(150);
        // The font is stored as a description string and displayed in short form as family and
        // size. The full string must return unchanged, since rebuilding it from the short form
        // would lose the other parts.
        options.SetViewerEditorQFont(CZQString("Helvetica,12,-1,5,50,0,0,0,0,0"));
        CMOXUserOptionsDlg dialog(nullptr, nullptr);
        dialog.SetUserOptions(options, false);
        QCOMPARE(dialog.m_editViewEditFont->text(), QString("Helvetica, 12pt"));
        QCOMPARE(dialog.m_spinViewEditTabWidth->value(), 99);
        CMOXUserOptions target(true);
        dialog.GetUserOptions(target);
        QCOMPARE(target.GetViewerEditorTabWidth(), 99);  // written as the spin box shows it
        QCOMPARE(ToQString(target.GetViewerEditorQFont()), QString("Helvetica,12,-1,5,50,0,0,0,0,0"));
        // Highlighting starts switched on, so this click turns it off, and the size check and its
        // limit are disabled with it.
        dialog.m_checkboxUseSyntaxHighlighting->click();
        QVERIFY(!dialog.m_checkboxSyntaxHighlightingFileSizeCheck->isEnabled());
        QVERIFY(!dialog.m_lineEditSyntaxHighlightMaxFileSize->isEnabled());
        // An empty size field is written as -1, not 0, which keeps "no limit given" apart from a
        // real number. Setting the text from code works although the field is disabled, and its
        // value is still read.
        dialog.m_lineEditSyntaxHighlightMaxFileSize->setText(QString());
        dialog.GetUserOptions(target);
        QCOMPARE(target.GetViewerEditorDoNotUseSyntaxHighlightingMaxFileSize(), int64_t(-1));
    }
};

// The class has Q_OBJECT but is defined in a .cpp file, so the generated .moc must be included
// here, after the full class definition; without it the meta-object code would be missing at link
// time.
TMOX_QTEST_CLASS(CMOXUserOptionsToolDlgsTest)
#include "CMOXUserOptionsToolDlgs_test.moc"
