// The confirmation prompts, answered by the modal driver: the file listing prompt
// (its texts, sorted list, Cancel as default) and the graphic option prompt
// (first option selected, data and text of the choice, the "Always perform
// this action" box never ticked by the prompt).
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <functional>

#include "foundation/containers/CZQStringList.h"
#include "gui/framework/dialogs/CMOXFileListingPrompt.h"
#include "gui/framework/dialogs/CMOXGraphicOptionPrompt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

// Runs the dialog; the answer comes from the event loop it starts.
int Answer(QDialog& dialog, std::function<void()> answer) {
    // The call blocks until the dialog closes and returns its result code, so the answer has to
    // close the dialog. Lambdas may capture the caller's locals by reference, because they run
    // before this returns.
    return tmoxqtest::ExecWith(dialog, std::move(answer));
}

// Keeps the list's own order, so comparing the result checks the sorting as well as the contents.
QStringList Rows(const QListWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
    return rows;
}

}  // namespace

class ConfirmationPromptsTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this once before the other slots. The prompts below are handed g_ppixmapMain,
    // which is filled by this load. A load on top of an already loaded set returns false, so the
    // icons must not have been loaded earlier in the process.
    void initTestCase() { QVERIFY(MOXLoadAllResources()); }

    // QtTest calls the test of the same name once for each row here. Without custom texts the
    // prompt gets empty strings and must show the form's own wording, which the first row spells
    // out.
    void fileListingPromptTexts_data() {
        QTest::addColumn<bool>("custom");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("the form's texts")
            << false << "The following files will be modified by your current action:"
            << "Are you sure you want to continue?" << "&Ok" << "&Cancel";
        QTest::newRow("the branch template's texts")
            << true << "The following existing repositories have been removed or excluded from the branch template:\n"
            << "All files and history in these repositories will be permanently destroyed.\nAre you sure you want to "
               "continue?"
            << "&Destroy" << "&Cancel";
    }
    void fileListingPromptTexts() {
        QFETCH(bool, custom);
        QFETCH(QString, message);
        QFETCH(QString, question);
        QFETCH(QString, confirm);
        QFETCH(QString, cancel);
        // Returns an empty string for the row without custom texts, whatever the expected text is,
        // so the expected wording never reaches the prompt in that case.
        auto text = [custom](const QString& s) { return custom ? CZQString(s.toUtf8().constData()) : CZQString(); };
        CMOXClientDoc doc;
        CZQStringList files;
        CMOXFileListingPrompt prompt(nullptr, &doc, files, text(message), text(question), text(confirm), text(cancel));
        QCOMPARE(prompt.windowTitle(), QString("Tavrin MOX"));
        QCOMPARE(prompt.ui.m_labelPrompt1->text(), message);
        QCOMPARE(prompt.ui.m_labelPrompt2->text(), question);
        QCOMPARE(prompt.ui.m_buttonConfirm->text(), confirm);
        QCOMPARE(prompt.ui.m_buttonCancel->text(), cancel);
        QCOMPARE(prompt.ui.m_listFiles->count(), 0);
        // Return must not confirm a change to files, so Cancel is the default and the confirm
        // button is not.
        QVERIFY(prompt.ui.m_buttonCancel->isDefault());
        QVERIFY(!prompt.ui.m_buttonConfirm->isDefault());
        QCOMPARE(prompt.GetDialogType(), kMOXDialogType_FileListingPrompt);
    }

    // The answer numbers select the branches in the lambda of fileListingPromptAnswers(), so a new
    // row needs a matching branch there. With no branch to close it, the dialog would get no
    // answer.
    void fileListingPromptAnswers_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("result");
        QTest::newRow("confirm clicked") << 0 << int(QDialog::Accepted);
        QTest::newRow("cancel clicked") << 1 << int(QDialog::Rejected);
        QTest::newRow("Return goes to Cancel") << 2 << int(QDialog::Rejected);
        QTest::newRow("Escape") << 3 << int(QDialog::Rejected);
    }
    void fileListingPromptAnswers() {
        QFETCH(int, answer);
        QFETCH(int, result);
        CMOXClientDoc doc;
        CZQStringList files;
        // Added out of order on purpose. The sort is case-sensitive, so "C.h" comes before
        // "a.cpp", as capitals have lower character codes than small letters.
        for (const char* name : {"Demo/src/b.cpp", "Demo/src/a.cpp", "Demo/docs", "Demo/src/C.h"})
            files.AddStringToList(name);
        CMOXFileListingPrompt prompt(nullptr, &doc, files);
        QCOMPARE(Rows(prompt.ui.m_listFiles),
                 QStringList({"Demo/docs", "Demo/src/C.h", "Demo/src/a.cpp", "Demo/src/b.cpp"}));
        QCOMPARE(prompt.ui.m_listFiles->selectionMode(), QAbstractItemView::NoSelection);
        const int got = Answer(prompt, [&]() {
            if (answer == 0) QTest::mouseClick(prompt.ui.m_buttonConfirm, Qt::LeftButton);
            if (answer == 1) QTest::mouseClick(prompt.ui.m_buttonCancel, Qt::LeftButton);
            // A real key press goes to the widget with focus, so Return is sent there, and to the
            // dialog itself if nothing has focus.
            if (answer == 2) QTest::keyClick(prompt.focusWidget() ? prompt.focusWidget() : &prompt, Qt::Key_Return);
            if (answer == 3) QTest::keyClick(&prompt, Qt::Key_Escape);
        });
        QCOMPARE(got, result);
        // Saved for one row alone, so the other answers don't overwrite the picture.
        if (answer == 0) QVERIFY(prompt.grab().save(tmoxqtest::TestOutputPath("file-listing-prompt.png")));
    }

    // Checks the option list without running the dialog. The steps build on each other: the
    // selection and the data variable carry over from one check to the next.
    void graphicOptionPromptChoices() {
        CMOXClientDoc doc;
        CMOXGraphicOptionPrompt prompt(nullptr, &doc);
        QCOMPARE(prompt.GetSelectedOptionIndex(), -1);
        // With nothing selected, the getter must leave its argument alone, so the 7 survives.
        QVariant data(7);
        prompt.GetSelectedOptionData(data);
        QCOMPARE(data, QVariant(7));
        // An option with an empty text is not added, even though it has an icon and data.
        prompt.AddOption(g_ppixmapMain, QString(), QVariant(9));
        QCOMPARE(prompt.ui.m_listwidgetGraphicOption->count(), 0);
        prompt.AddOption(g_ppixmapMain, "Share files", QVariant(1));
        // A missing icon is accepted. The invalid data is there for the check further down.
        prompt.AddOption(nullptr, "Move files", QVariant());
        QCOMPARE(prompt.GetSelectedOptionIndex(), 0);
        // Valid rows are 0 and 1. One below, one just past the end and one far past it must all
        // leave the selection at 0.
        for (int row : {-1, 2, 5}) {
            prompt.SetSelectedOption(row);
            QCOMPARE(prompt.GetSelectedOptionIndex(), 0);
        }
        prompt.SetSelectedOption(1);
        QCOMPARE(prompt.GetSelectedOptionIndex(), 1);
        prompt.GetSelectedOptionData(data);
        // The variable still held 7, so an invalid value here proves that an option without data
        // overwrites it.
        QVERIFY(!data.isValid());
        CZQString text;
        prompt.GetSelectedOptionText(text);
        QCOMPARE(QString(text.GetSafeStringPtr()), QString("Move files"));
        // The text is appended directly to "Always perform this action", so it must bring its own
        // leading space.
        prompt.ShowAlwaysPerformAction(true, true, CZQString(" when dragging and dropping files"));
        QCOMPARE(prompt.ui.m_checkAlwaysPerform->text(),
                 QString("Always perform this action when dragging and dropping files"));
        QVERIFY(!(prompt.windowFlags() & Qt::WindowContextHelpButtonHint));
        QVERIFY(prompt.ui.m_buttonCancel->isDefault());
        // An auto-default button takes over Return when it gets focus, which would take it away
        // from Cancel.
        QVERIFY(!prompt.ui.m_buttonOK->autoDefault());
        QCOMPARE(prompt.GetDialogType(), kMOXDialogType_GraphicOptionPromptDlg);
    }

    // As above, the answer numbers must match the branches in graphicOptionPromptAnswers(). The
    // Escape row also covers the prompt with its box hidden.
    void graphicOptionPromptAnswers_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("showBox");
        QTest::addColumn<int>("result");
        QTest::newRow("OK without a click takes the first option") << 0 << true << int(QDialog::Accepted);
        QTest::newRow("Cancel") << 1 << true << int(QDialog::Rejected);
        QTest::newRow("Escape") << 2 << false << int(QDialog::Rejected);
        QTest::newRow("Return goes to Cancel") << 3 << true << int(QDialog::Rejected);
    }
    void graphicOptionPromptAnswers() {
        QFETCH(int, answer);
        QFETCH(bool, showBox);
        QFETCH(int, result);
        CMOXClientDoc doc;
        CMOXGraphicOptionPrompt prompt(nullptr, &doc);
        // The first option added becomes the selected one, so OK without a click has to give data
        // 1.
        prompt.AddOption(g_ppixmapMain, "Share files", QVariant(1));
        prompt.AddOption(g_ppixmapMain, "Move files", QVariant(2));
        prompt.ShowAlwaysPerformAction(showBox, true, CZQString(" when dragging and dropping files"));
        bool boxShown = false;
        const int got = Answer(prompt, [&]() {
            // Read while the dialog is open, because isVisible() is false for every child once its
            // window has closed.
            boxShown = prompt.ui.m_checkAlwaysPerform->isVisible();
            if (answer == 0) {
                // The picture is taken before the click, while the dialog is still on screen.
                QVERIFY(prompt.grab().save(tmoxqtest::TestOutputPath("graphic-option-prompt.png")));
                QTest::mouseClick(prompt.ui.m_buttonOK, Qt::LeftButton);
            }
            if (answer == 1) QTest::mouseClick(prompt.ui.m_buttonCancel, Qt::LeftButton);
            if (answer == 2) QTest::keyClick(&prompt, Qt::Key_Escape);
            if (answer == 3) QTest::keyClick(prompt.focusWidget() ? prompt.focusWidget() : &prompt, Qt::Key_Return);
        });
        QCOMPARE(got, result);
        QCOMPARE(boxShown, showBox);
        QVERIFY(!prompt.ui.m_checkAlwaysPerform->isChecked());
        QVariant data;
        prompt.GetSelectedOptionData(data);
        // The data is 1 after Cancel and Escape too, so it can't tell whether the user agreed; the
        // result code does.
        QCOMPARE(data, QVariant(1));
    }
};

TMOX_QTEST_CLASS(ConfirmationPromptsTest)
#include "ConfirmationPrompts_test.moc"
