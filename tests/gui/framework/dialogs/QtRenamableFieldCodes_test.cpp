// The issue tracker's codes in the client's texts: the twelve term codes in
// one text, in a dialog's widget tree when the dialog runs, and the
// integration name code in texts, buttons and actions, with and without a
// document and by the server's integration state.
#include <QtTest>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <vector>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CVRQCalendarCtrl.h"
#include "gui/framework/widgets/CVRQMultiFunctionComboBox.h"
#include "gui/framework/widgets/CVRQProgressiveDisclosureControl.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"
#include "support/DevServer.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

// How a test's document stands: none, one without cached server options, or
// one whose server calls the issue terms "defect".
enum DocMode { kNoDoc, kDocWithoutOptions, kDocWithServerNames };

// The server's names: the four issue terms renamed, the rest left to the
// built-in names.
void NameIssuesDefects(CMOXOptions& options) {
    // The ids run in the order the code rows below expect: singular capitalised, singular, plural
    // capitalised, plural. So 26001 answers %DFUS_L% and 26004 answers %DFLP_L%. Other term codes
    // get no name here and must fall back to the built-in words even in this mode.
    options.SetDisplayNameValue(26001, CZQString("Defect"));
    options.SetDisplayNameValue(26002, CZQString("defect"));
    options.SetDisplayNameValue(26003, CZQString("Defects"));
    // The accented plural differs from the plain "defects" and takes two UTF-8 bytes for one
    // character, so a replacement that handled the bytes in another encoding would show up. The
    // literal is split because a hex escape takes in every hex digit that follows: without the
    // break, the f of "fauts" would become part of \xA9.
    options.SetDisplayNameValue(26004, CZQString("d\xC3\xA9" "fauts"));
}

// A document in the mode (null for kNoDoc).
std::unique_ptr<CMOXClientDoc> MakeDoc(DocMode mode) {
    // Callers pass doc.get() on, so this mode hands the tested functions a null document.
    if (mode == kNoDoc) return nullptr;
    auto doc = std::make_unique<CMOXClientDoc>();
    // The names go into the options object that the support helper hands back. In
    // kDocWithoutOptions the helper is not called at all, which is what sets the two document
    // modes apart.
    if (mode == kDocWithServerNames) NameIssuesDefects(*tmoxqtest::CacheServerOptions(*doc));
    return doc;
}

QString Q(const CZQString& text) { return ToQString(text); }
// Used to build input from test data; Q above is the way back, so the tests compare QStrings while
// the tested functions work on a CZQString.
CZQString Z(const QString& text) { return CZQStringFromQString(text); }

// The server's integration state as the document reads it.
struct IntegrationState {
    bool plugin;   // an active external plug-in
    bool brindel;  // the Brindel integration on
};

// Writes both fields on every call, so nothing of an earlier state is left over when a test
// switches the same document. The options are fetched anew each time instead of being held, since
// a logon can drop those put in before (see controlsFollowTheServer).
void SetIntegration(CMOXClientDoc& doc, IntegrationState state) {
    CMOXOptions* options = tmoxqtest::CacheServerOptions(doc);
    options->m_activeExternalIssuePluginUUID = state.plugin ? tmoxqtest::kDevPluginUUID : "";
    options->m_enableVUDurIntegration = state.brindel;
}

// Compares pixels, because an icon built from a pixmap does not hand back the same object. A
// missing pixmap or a null icon counts as not shown, so a control without an icon fails the check.
bool ShowsPixmap(const QIcon& icon, const QPixmap* pixmap) {
    if (pixmap == nullptr || icon.isNull()) return false;
    const QImage::Format format = QImage::Format_ARGB32;
    // The icon is asked for at the pixmap's own size so that no scaling alters the pixels. Both
    // images are brought to one format first, as images in different formats can compare unequal
    // though they look the same.
    return icon.pixmap(pixmap->size()).toImage().convertToFormat(format) == pixmap->toImage().convertToFormat(format);
}

}  // namespace

// Tests the replacement on single strings, through the free function on a CZQString and through
// the document's own method on a QString. Both must give the same text for the same document.
class TermCodeTextTest : public QObject {
    Q_OBJECT

private slots:
    // A row holds one input and two results: builtIn is expected without a document and with a
    // document that has no options, serverNames when the issue terms are renamed. Test case and
    // requirement codes have the same word in both, as their names are not set.
    void oneText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("builtIn");
        QTest::addColumn<QString>("serverNames");
        struct Row {
            const char* code;
            const char* builtIn;
            const char* server;
        };
        const Row codes[] = {
            {"%DFUS_L%", "Issue", "Defect"},
            {"%DFLS_L%", "issue", "defect"},
            {"%DFUP_L%", "Issues", "Defects"},
            {"%DFLP_L%", "issues", "d\xC3\xA9" "fauts"},
            {"%TCUS_L%", "Test Case", "Test Case"},
            {"%TCLS_L%", "test case", "test case"},
            {"%TCUP_L%", "Test Cases", "Test Cases"},
            {"%TCLP_L%", "test cases", "test cases"},
            {"%RQUS_L%", "Requirement", "Requirement"},
            {"%RQLS_L%", "requirement", "requirement"},
            {"%RQUP_L%", "Requirements", "Requirements"},
            {"%RQLP_L%", "requirements", "requirements"},
        };
        // Puts each code in the middle of a sentence: the %DFLS_L% row reads "Attach to
        // %DFLS_L%..." and expects "Attach to issue..." or "Attach to defect...". The code also
        // names the row, so a failure tells which one broke.
        for (const Row& row : codes) {
            QTest::newRow(row.code) << QStringLiteral("Attach to %1...").arg(row.code)
                                    << QStringLiteral("Attach to %1...").arg(QString::fromUtf8(row.builtIn))
                                    << QStringLiteral("Attach to %1...").arg(QString::fromUtf8(row.server));
        }
        QTest::newRow("no percent sign") << "Attach to issue" << "Attach to issue" << "Attach to issue";
        // A match at position 0 must count as found.
        QTest::newRow("at the very start") << "%DFUS_L% number" << "Issue number" << "Defect number";
        // The repeated code stands on both sides of another one, so stopping after the first hit,
        // or after one hit per code, fails here.
        QTest::newRow("every occurrence") << "%DFLS_L%, %TCLS_L%, %DFLS_L%" << "issue, test case, issue"
                                          << "defect, test case, defect";
        // The integration code has its own replacement, tested in IntegrationCodeTest. It has to
        // survive this pass, or that later step would find nothing to fill in.
        QTest::newRow("integration code left alone") << "Attach to%INTG_L%..." << "Attach to%INTG_L%..."
                                                     << "Attach to%INTG_L%...";
        // The lone sign stands before something shaped like a code. Neither may be dropped or
        // paired with the other.
        QTest::newRow("unknown code and a lone sign") << "100% %DFXX_L%" << "100% %DFXX_L%" << "100% %DFXX_L%";
        QTest::newRow("lower-case code is no code") << "%dfls_l%" << "%dfls_l%" << "%dfls_l%";
    }
    void oneText() {
        QFETCH(QString, text);
        QFETCH(QString, builtIn);
        QFETCH(QString, serverNames);
        for (DocMode mode : {kNoDoc, kDocWithoutOptions, kDocWithServerNames}) {
            std::unique_ptr<CMOXClientDoc> doc = MakeDoc(mode);
            // A null document gives the built-in names here, unlike the widget functions, which
            // leave a text coded when they get no document.
            const QString& expected = mode == kDocWithServerNames ? serverNames : builtIn;
            CZQString bytes = Z(text);
            CZQString& result = QtReplaceRenamableFieldCodesInCZQString(bytes, doc.get());
            // Compares addresses: the function changes the caller's string and returns a reference
            // to that same object, not to a copy.
            QCOMPARE(&result, &bytes);
            QCOMPARE(Q(bytes), expected);
            // What follows calls a method of the document, so the null mode ends here.
            if (!doc) continue;
            QString qtText = text;
            QCOMPARE(&doc->ReplaceRenamableFieldCodesInQString(qtText), &qtText);
            QCOMPARE(qtText, expected);
        }
    }
};
TMOX_QTEST_CLASS(TermCodeTextTest)

// A dialog holding every widget type whose texts the replacement knows, and
// some it leaves alone, each text with a term code.
class TermDialog : public CMOXDialog {
public:
    // Each checked text: how to read it, and what it holds after the dialog
    // ran in each document mode.
    struct Check {
        const char* what;
        // Called when the check is evaluated, not when it is recorded, so it reads the widget's
        // text after the run. The getters capture the dialog or pointers into its widget tree and
        // must not be called once the dialog is gone.
        std::function<QString()> get;
        // The three expected texts in the order of the document modes: still coded without a
        // document, built-in names without options, server names with them.
        QString coded, builtIn, server;
    };

    // Builds the widgets and records, next to each text it sets, what that text must become. A new
    // widget needs both steps here, since dialogTextsWhenItRuns looks at nothing but the recorded
    // checks.
    explicit TermDialog(CMOXClientDoc* doc) : CMOXDialog(doc, kMOXDialogType_None) {
        auto* layout = new QVBoxLayout(this);
        setWindowTitle("Find %DFUP_L%");
        // Has to stay the first check recorded: dialogTextsWhenItRuns takes checks.front() to be
        // the window title when it looks at the open dialog.
        Rewritten("window title", [this] { return windowTitle(); }, "Find %DFUP_L%", "Find Issues", "Find Defects");

        auto* label = Add(layout, new QLabel("%DFUS_L% number:"));
        CodedTips(label, "label");
        Rewritten("label text", [=] { return label->text(); }, "%DFUS_L% number:", "Issue number:", "Defect number:");
        auto* picture = Add(layout, new QLabel);
        picture->setPixmap(QPixmap(8, 8));
        // Setting a text on a QLabel clears its pixmap, so a replacement that wrote back even an
        // empty text would lose the picture. The getter turns "has a pixmap" into "1", which lets
        // it share the text comparison.
        Kept("picture label keeps its picture", [=] { return QString::number(!picture->pixmap(Qt::ReturnByValue).isNull()); }, "1");

        // The ampersand marks the shortcut letter and must come through the replacement unchanged.
        auto* push = Add(layout, new QPushButton("&Attach to %DFLS_L%"));
        CodedTips(push, "push button");
        Rewritten("push button text", [=] { return push->text(); }, "&Attach to %DFLS_L%", "&Attach to issue",
                  "&Attach to defect");
        auto* check = Add(layout, new QCheckBox("Fix %DFLP_L%"));
        Rewritten("check box text", [=] { return check->text(); }, "Fix %DFLP_L%", "Fix issues",
                  QString::fromUtf8("Fix d\xC3\xA9" "fauts"));
        auto* radio = Add(layout, new QRadioButton("%RQUP_L% only"));
        Rewritten("radio button text", [=] { return radio->text(); }, "%RQUP_L% only", "Requirements only",
                  "Requirements only");
        auto* tool = Add(layout, new QToolButton);
        tool->setText("%TCUS_L%");
        Rewritten("tool button text", [=] { return tool->text(); }, "%TCUS_L%", "Test Case", "Test Case");

        auto* tabs = Add(layout, new QTabWidget);
        auto* page = new QWidget;
        // The label is a child of the page, not of the dialog's layout, so its text changes only
        // if the replacement goes down through nested widgets.
        auto* pageLabel = new QLabel("On the %DFLS_L% page", page);
        tabs->addTab(page, "%DFUP_L%");
        tabs->addTab(new QWidget, "%RQUP_L%");
        // A tab's tip is stored per tab and is separate from the tab widget's own tip set below.
        // The first is rewritten, the second stays coded.
        tabs->setTabToolTip(0, "All %DFLP_L%");
        tabs->setToolTip("%DFLS_L% tabs");
        Rewritten("first tab title", [=] { return tabs->tabText(0); }, "%DFUP_L%", "Issues", "Defects");
        Rewritten("second tab title", [=] { return tabs->tabText(1); }, "%RQUP_L%", "Requirements", "Requirements");
        Rewritten("first tab tip", [=] { return tabs->tabToolTip(0); }, "All %DFLP_L%", "All issues",
                  QString::fromUtf8("All d\xC3\xA9" "fauts"));
        Kept("tab widget tip", [=] { return tabs->toolTip(); }, "%DFLS_L% tabs");
        Rewritten("label on a tab page", [=] { return pageLabel->text(); }, "On the %DFLS_L% page",
                  "On the issue page", "On the defect page");

        auto* group = Add(layout, new QGroupBox("%TCUP_L%"));
        // For a group box the title is rewritten but the tip is not, although the same kind of tip
        // on a label or button is.
        group->setToolTip("%DFLS_L% group");
        Rewritten("group box title", [=] { return group->title(); }, "%TCUP_L%", "Test Cases", "Test Cases");
        Kept("group box tip", [=] { return group->toolTip(); }, "%DFLS_L% group");

        // Tip and accessible name are rewritten for an edit field, while what is typed in it and
        // its placeholder stay as they are, even where they look like a code.
        auto* line = Add(layout, new QLineEdit("%DFLS_L% text"));
        line->setPlaceholderText("%DFLS_L% placeholder");
        Fields(line, "line edit");
        Kept("line edit contents", [=] { return line->text(); }, "%DFLS_L% text");
        Kept("line edit placeholder", [=] { return line->placeholderText(); }, "%DFLS_L% placeholder");

        auto* text = Add(layout, new QTextEdit);
        text->setPlainText("%DFLS_L% contents");
        Fields(text, "text edit");
        Kept("text edit contents", [=] { return text->toPlainText(); }, "%DFLS_L% contents");

        // This combo box has its accessible name rewritten; the plain QComboBox further down keeps
        // its coded tip and entry. The widget's type decides what is touched.
        auto* multi = Add(layout, new CVRQMultiFunctionComboBox(nullptr, "multi", 200));
        multi->setAccessibleName("%DFUS_L% kind");
        Rewritten("multi-function combo name", [=] { return multi->accessibleName(); }, "%DFUS_L% kind",
                  "Issue kind", "Defect kind");

        auto* tree = Add(layout, new QTreeWidget);
        tree->setHeaderLabels({"%DFUS_L%"});
        // The tree owns the row from its constructor on, so no pointer is kept; the check reads it
        // back as topLevelItem(0).
        new QTreeWidgetItem(tree, QStringList{"%DFLS_L% row"});
        // A tree has its name, tip and status tip rewritten. Its accessible description, header
        // and rows stay coded.
        tree->setAccessibleName("%DFUP_L% list");
        tree->setToolTip("%DFLP_L% tip");
        tree->setStatusTip("%DFLS_L% status");
        tree->setAccessibleDescription("%DFLS_L% described");
        Rewritten("tree name", [=] { return tree->accessibleName(); }, "%DFUP_L% list", "Issues list",
                  "Defects list");
        Rewritten("tree tip", [=] { return tree->toolTip(); }, "%DFLP_L% tip", "issues tip",
                  QString::fromUtf8("d\xC3\xA9" "fauts tip"));
        Rewritten("tree status tip", [=] { return tree->statusTip(); }, "%DFLS_L% status", "issue status",
                  "defect status");
        Kept("tree description", [=] { return tree->accessibleDescription(); }, "%DFLS_L% described");
        Kept("tree header", [=] { return tree->headerItem()->text(0); }, "%DFUS_L%");
        Kept("tree row", [=] { return tree->topLevelItem(0)->text(0); }, "%DFLS_L% row");

        auto* calendar = Add(layout, new CVRQCalendarCtrl);
        calendar->setAccessibleName("%DFUS_L% date");
        calendar->setAccessibleDescription("When the %DFLS_L% closed");
        Rewritten("calendar name", [=] { return calendar->accessibleName(); }, "%DFUS_L% date", "Issue date",
                  "Defect date");
        // Its own setters reach its parts; a date edit is no type of the table.
        Rewritten("calendar part description", [=] { return calendar->edit().accessibleDescription(); },
                  "When the %DFLS_L% closed", "When the issue closed", "When the defect closed");

        auto* disclosure = Add(layout, new CVRQProgressiveDisclosureControl(nullptr, "more", "More %DFLS_L% options",
                                                                            QPixmap(), QPixmap(), false));
        // The control's tips and its label are separate texts, so both are checked: the tips as
        // for a label, the label through GetLabelText.
        CodedTips(disclosure, "disclosure");
        Rewritten("disclosure label", [=] { return disclosure->GetLabelText(); }, "More %DFLS_L% options",
                  "More issue options", "More defect options");

        auto* combo = Add(layout, new QComboBox);
        combo->addItem("%DFLS_L% entry");
        combo->setToolTip("%DFLS_L% combo");
        Kept("combo box entry", [=] { return combo->itemText(0); }, "%DFLS_L% entry");
        Kept("plain combo box tip", [=] { return combo->toolTip(); }, "%DFLS_L% combo");
        auto* plain = Add(layout, new QWidget);
        // The same property that is rewritten on the tree stays coded on a bare QWidget.
        plain->setStatusTip("%DFLS_L% status");
        plain->setWhatsThis("%DFLS_L% help");
        Kept("plain widget status tip", [=] { return plain->statusTip(); }, "%DFLS_L% status");
        Kept("what's this", [=] { return plain->whatsThis(); }, "%DFLS_L% help");

        auto* action = new QAction("&New %DFUS_L%", this);
        action->setToolTip("Make a %DFLS_L%");
        action->setStatusTip("Makes a new %DFLS_L%");
        // Having the dialog as parent does not put an action in its actions() list; this call
        // does, so the action can be reached both ways.
        addAction(action);
        ActionTexts(action, "dialog action");
        // The menu is not opened. Its entry must be rewritten just because the menu belongs to the
        // dialog.
        auto* menu = new QMenu(this);
        ActionTexts(menu->addAction("&New %DFUS_L%"), "menu entry");
        // Set after the checks for this entry were recorded, which works because the getters read
        // the action later. The texts must match the strings in ActionTexts.
        menu->actions().first()->setToolTip("Make a %DFLS_L%");
        menu->actions().first()->setStatusTip("Makes a new %DFLS_L%");
    }

    // Filled by the constructor alone, window title first.
    std::vector<Check> checks;

private:
    // Adding to the layout makes the dialog the widget's parent, so the dialog deletes it. The
    // pointer comes back in its own type, which lets callers use members such as setPixmap without
    // a cast.
    template <class W>
    W* Add(QVBoxLayout* layout, W* widget) {
        layout->addWidget(widget);
        return widget;
    }
    void Rewritten(const char* what, std::function<QString()> get, QString coded, QString builtIn, QString server) {
        checks.push_back({what, std::move(get), coded, builtIn, server});
    }
    // Stores one text for all three modes, so a change in any of them fails the check.
    void Kept(const char* what, std::function<QString()> get, QString text) {
        checks.push_back({what, std::move(get), text, text, text});
    }
    // Tool tip and both accessible texts, all rewritten.
    void CodedTips(QWidget* w, const char* what) {
        // Sets the three texts as well as recording them. One label serves all three checks; the
        // failure message adds the text found, which tells them apart.
        w->setToolTip("Pick a %DFLS_L%");
        w->setAccessibleName("%DFUS_L% name");
        w->setAccessibleDescription("Describes the %DFLS_L%");
        // The term alone is swapped and the article before it stays, hence "Pick a issue".
        Rewritten(what, [=] { return w->toolTip(); }, "Pick a %DFLS_L%", "Pick a issue", "Pick a defect");
        Rewritten(what, [=] { return w->accessibleName(); }, "%DFUS_L% name", "Issue name", "Defect name");
        Rewritten(what, [=] { return w->accessibleDescription(); }, "Describes the %DFLS_L%", "Describes the issue",
                  "Describes the defect");
    }
    // A field's tool tip and accessible name are rewritten, its description kept.
    void Fields(QWidget* w, const char* what) {
        w->setToolTip("Type a %DFLS_L%");
        w->setAccessibleName("%DFUS_L% field");
        w->setAccessibleDescription("%DFLS_L% field");
        Rewritten(what, [=] { return w->toolTip(); }, "Type a %DFLS_L%", "Type a issue", "Type a defect");
        Rewritten(what, [=] { return w->accessibleName(); }, "%DFUS_L% field", "Issue field", "Defect field");
        Kept(what, [=] { return w->accessibleDescription(); }, "%DFLS_L% field");
    }
    // Records checks but sets nothing: the caller gives the action exactly these three coded
    // texts, before or after this call.
    void ActionTexts(QAction* a, const char* what) {
        Rewritten(what, [=] { return a->text(); }, "&New %DFUS_L%", "&New Issue", "&New Defect");
        Rewritten(what, [=] { return a->toolTip(); }, "Make a %DFLS_L%", "Make a issue", "Make a defect");
        Rewritten(what, [=] { return a->statusTip(); }, "Makes a new %DFLS_L%", "Makes a new issue",
                  "Makes a new defect");
    }
};

// Tests the replacement on widgets: a whole dialog when it is run, and the one-widget and children
// functions called directly.
class TermCodeWidgetTest : public QObject {
    Q_OBJECT

private slots:
    // Every text of the tree after the dialog ran (closed by the driver):
    // without a document nothing changes; a document without server options
    // gives the built-in names.
    void dialogTextsWhenItRuns_data() {
        // The mode travels through the data table as an int and is cast back in the test, which
        // spares registering the enum with Qt's type system.
        QTest::addColumn<int>("mode");
        QTest::newRow("no document") << int(kNoDoc);
        QTest::newRow("document without server options") << int(kDocWithoutOptions);
        QTest::newRow("server's names") << int(kDocWithServerNames);
    }
    void dialogTextsWhenItRuns() {
        QFETCH(int, mode);
        // Declared before the dialog so that it is destroyed after it, as the dialog is built on
        // this pointer.
        std::unique_ptr<CMOXClientDoc> doc = MakeDoc(DocMode(mode));
        TermDialog dialog(doc.get());
        bool shownCoded = false;
        QCOMPARE(tmoxqtest::ExecWith(dialog,
                                     [&] {
                                         // Runs while the dialog is open and notes whether the
                                         // title is still coded; rejecting then ends exec with
                                         // Rejected.
                                         shownCoded = dialog.windowTitle() == dialog.checks.front().coded;
                                         dialog.reject();
                                     }),
                 int(QDialog::Rejected));
        // With a document the names must already be in place while the dialog is open, not just
        // after it closes. Only the run without a document may show the code.
        QCOMPARE(shownCoded, mode == kNoDoc);
        for (const TermDialog::Check& check : dialog.checks) {
            const QString& expected =
                mode == kNoDoc ? check.coded : mode == kDocWithoutOptions ? check.builtIn : check.server;
            // The message carries the check's label and the text found, since the loop's position
            // would not tell which widget failed. The first mismatch ends the data row.
            QVERIFY2(check.get() == expected, qPrintable(QStringLiteral("%1: %2").arg(check.what, check.get())));
        }
    }

    // A dialog with nothing to show still gets its texts replaced.
    void aDialogWithNothingToShowIsStillReplaced() {
        auto doc = MakeDoc(kDocWithServerNames);
        class Empty : public CMOXDialog {
        public:
            // With m_doNotShow set, exec comes back with 0 without waiting for an answer, so no
            // driver is needed to close this dialog.
            explicit Empty(CMOXClientDoc* d) : CMOXDialog(d, kMOXDialogType_None) { m_doNotShow = true; }
        } dialog(doc.get());
        dialog.setWindowTitle("%DFUS_L% Properties");
        QCOMPARE(dialog.exec(), 0);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Defect Properties"));
    }

    // Shows how the two functions divide the work: the widget call rewrites the group's title and
    // leaves the label inside it coded, and the children call then reaches that label.
    void oneWidgetLeavesItsChildren() {
        auto doc = MakeDoc(kDocWithServerNames);
        QGroupBox group("%DFUP_L%");
        auto* inner = new QLabel("%DFLS_L%", &group);
        QtReplaceRenamableFieldCodesInWidget(&group, doc.get());
        QCOMPARE(group.title(), QStringLiteral("Defects"));
        QCOMPARE(inner->text(), QStringLiteral("%DFLS_L%"));
        QtReplaceRenamableFieldCodesInChildren(&group, doc.get());
        QCOMPARE(inner->text(), QStringLiteral("defect"));
        // Null widgets must be accepted by both functions without effect.
        QtReplaceRenamableFieldCodesInWidget(nullptr, doc.get());
        QtReplaceRenamableFieldCodesInChildren(nullptr, doc.get());
        QLabel alone("%DFLS_L%");
        // Without a document a widget's text stays coded, whereas the string function would put in
        // the built-in name.
        QtReplaceRenamableFieldCodesInWidget(&alone, nullptr);
        QtReplaceRenamableFieldCodesInChildren(&alone, nullptr);
        QCOMPARE(alone.text(), QStringLiteral("%DFLS_L%"));
    }
};
TMOX_QTEST_CLASS(TermCodeWidgetTest)

class IntegrationCodeTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other slots. The resources must be loaded first, as the
    // next line and the icon checks use the global pixmaps.
    void initTestCase() {
        QVERIFY(MOXLoadAllResources());
        // Guards the icon checks themselves: if the two pictures had equal pixels, ShowsPixmap
        // could not tell one integration from the other.
        QVERIFY(!ShowsPixmap(QIcon(*g_ppixmapZQLogoAttached), g_ppixmapAttachToExternal));
    }

    // Each text under each state: no document; Brindel only; an external
    // plug-in beside the Brindel integration; a plug-in alone whose provider
    // the server cannot name (no server here), which removes the code.
    void texts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("noDoc");
        QTest::addColumn<QString>("brindel");
        QTest::addColumn<QString>("both");
        QTest::addColumn<QString>("pluginUnnamed");
        // The text has no blank before the code, so naming the integration adds one. An unnamed
        // provider leaves that added blank: "&Attach to ...".
        QTest::newRow("code without its blank") << "&Attach to%INTG_L%..." << "&Attach to..."
                                                << "&Attach to Pelcor ALM..." << "&Attach to..." << "&Attach to ...";
        // Here the blank is already there and must not be doubled. Where the code is removed, its
        // blank goes too, giving "&Attach to...".
        QTest::newRow("code with its blank") << "&Attach to %INTG_L%..." << "&Attach to..."
                                             << "&Attach to Pelcor ALM..." << "&Attach to..." << "&Attach to ...";
        // A name put in by an earlier pass is treated like the code. This is what lets the same
        // button be replaced again after the server's integration changes.
        QTest::newRow("name written out earlier") << "&Attach to Pelcor ALM..." << "&Attach to..."
                                                  << "&Attach to Pelcor ALM..." << "&Attach to..."
                                                  << "&Attach to ...";
        // At position 0 the code can be named, without a leading blank, but it is not removed:
        // without a document or with both integrations the text stays coded.
        QTest::newRow("code at the very start") << "%INTG_L% items" << "%INTG_L% items" << "Pelcor ALM items"
                                                << "%INTG_L% items" << " items";
        // A blank at position 0 is not taken as part of the code. It survives removal, giving "
        // ...", and naming adds a second one, hence the two blanks in front of the name.
        QTest::newRow("blank and code at the very start") << " %INTG_L%..." << " ..." << "  Pelcor ALM..."
                                                          << " ..." << "  ...";
        // Unlike the code, a written-out name at the start is not recognised, so all four states
        // leave the text alone.
        QTest::newRow("name at the very start") << "Pelcor ALM items" << "Pelcor ALM items" << "Pelcor ALM items"
                                                << "Pelcor ALM items" << "Pelcor ALM items";
        // Without a document both codes go, each with its blank, leaving "To or". With a document
        // the first one is handled and the second stays. An unnamed provider leaves two blanks
        // between "To" and "or".
        QTest::newRow("two codes") << "To %INTG_L% or %INTG_L%" << "To or" << "To Pelcor ALM or %INTG_L%"
                                   << "To or %INTG_L%" << "To  or %INTG_L%";
        QTest::newRow("neither") << "Show History" << "Show History" << "Show History" << "Show History"
                                 << "Show History";
        QTest::newRow("empty") << "" << "" << "" << "" << "";
    }
    void texts() {
        QFETCH(QString, text);
        QFETCH(QString, noDoc);
        QFETCH(QString, brindel);
        QFETCH(QString, both);
        QFETCH(QString, pluginUnnamed);
        struct State {
            const char* name;
            bool doc;
            IntegrationState integration;
            bool external;
            QString expected;
        };
        // The external flag is expected for the plug-in alone, even though its provider cannot be
        // named. With both integrations on, it is false.
        const State states[] = {{"no document", false, {false, false}, false, noDoc},
                                {"Brindel only", true, {false, true}, false, brindel},
                                {"both", true, {true, true}, false, both},
                                {"plug-in alone", true, {true, false}, true, pluginUnnamed}};
        for (const State& state : states) {
            CMOXClientDoc doc;
            SetIntegration(doc, state.integration);
            CZQString bytes = Z(text);
            // Starts as the opposite of the expected value, so a call that does not write the flag
            // fails.
            bool external = !state.external;
            QtGetIntegrationFieldCodeStringAndPixmap(state.doc ? &doc : nullptr, bytes, &external);
            QVERIFY2(Q(bytes) == state.expected, qPrintable(QStringLiteral("%1: %2").arg(state.name, Q(bytes))));
            QCOMPARE(external, state.external);
            CZQString again = Z(text);
            // The flag pointer is optional: passing null must give the same text. A fresh copy is
            // needed because the first call changed its string in place.
            QtGetIntegrationFieldCodeStringAndPixmap(state.doc ? &doc : nullptr, again, nullptr);
            QCOMPARE(Q(again), state.expected);
        }
    }

    // The limit is 12 bytes, not characters, but a character is not split. With 11 letters before
    // it, the two-byte é fills bytes 12 and 13 and is kept whole, giving 13 bytes; with 10 letters
    // it ends exactly at 12.
    void providerNamesAreCut_data() {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("shown");
        QTest::newRow("20 bytes") << "ABCDEFGHIJKLMNOPQRST" << "ABCDEFGHIJKL";
        QTest::newRow("12 bytes") << "ABCDEFGHIJKL" << "ABCDEFGHIJKL";
        QTest::newRow("11 bytes") << "ABCDEFGHIJK" << "ABCDEFGHIJK";
        QTest::newRow("a character across the limit") << QString::fromUtf8("ABCDEFGHIJK\xC3\xA9XY")
                                                        << QString::fromUtf8("ABCDEFGHIJK\xC3\xA9");
        QTest::newRow("a character ending at the limit") << QString::fromUtf8("ABCDEFGHIJ\xC3\xA9XY")
                                                           << QString::fromUtf8("ABCDEFGHIJ\xC3\xA9");
        QTest::newRow("empty") << "" << "";
    }
    void providerNamesAreCut() {
        QFETCH(QString, provider);
        QFETCH(QString, shown);
        QCOMPARE(Q(QtIntegrationProviderName(Z(provider))), shown);
    }

    // Without a document the code goes and the Brindel icon comes; a null
    // control is left alone.
    void controlsWithoutADocument() {
        QPushButton button("&Attach to%INTG_L%...");
        // The tool tip is handled along with the text, by the same rules.
        button.setToolTip("Attach to%INTG_L%");
        QtReplaceIntegrationFieldCode(&button, nullptr);
        QCOMPARE(button.text(), QStringLiteral("&Attach to..."));
        QCOMPARE(button.toolTip(), QStringLiteral("Attach to"));
        QVERIFY(ShowsPixmap(button.icon(), g_ppixmapZQLogoAttached));
        // Holds no code, so its text stays, yet the icon is still set.
        QAction action("Show History", nullptr);
        QtReplaceIntegrationFieldCode(&action, nullptr);
        QCOMPARE(action.text(), QStringLiteral("Show History"));
        QVERIFY(ShowsPixmap(action.icon(), g_ppixmapZQLogoAttached));
        // The casts choose the overload; a bare nullptr would fit the button and the action
        // version equally well.
        QtReplaceIntegrationFieldCode(static_cast<QPushButton*>(nullptr), nullptr);
        QtReplaceIntegrationFieldCode(static_cast<QAction*>(nullptr), nullptr);
    }

    // Through the devserver: the button first names the Brindel integration;
    // once the server uses its plug-in, the same button names the plug-in's
    // provider and shows the external icon. The provider is remembered while
    // the same plug-in stays active.
    void controlsFollowTheServer() {
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw"}), server.error().c_str());
        CMOXClientDoc doc;
        QCOMPARE(tmoxqtest::PointAtDevServer(doc, server), uint8_t(0));
        QPushButton button("&Attach to%INTG_L%...");
        // The two texts cover both spellings, with and without the blank before the code, and must
        // end up with one blank before the name.
        QAction action("Attach to %INTG_L%", nullptr);
        action.setStatusTip(QStringLiteral("Attach to%INTG_L%..."));
        SetIntegration(doc, {false, false});
        QtReplaceIntegrationFieldCode(&button, &doc);
        QtReplaceIntegrationFieldCode(&action, &doc);
        QCOMPARE(button.text(), QStringLiteral("&Attach to Pelcor ALM..."));
        QCOMPARE(action.text(), QStringLiteral("Attach to Pelcor ALM"));
        QCOMPARE(action.statusTip(), QStringLiteral("Attach to Pelcor ALM..."));
        QVERIFY(ShowsPixmap(button.icon(), g_ppixmapZQLogoAttached));

        SetIntegration(doc, {true, false});
        // The button no longer holds the code but the name from the first pass, so this works
        // because a written-out name is replaced as well.
        QtReplaceIntegrationFieldCode(&button, &doc);
        QCOMPARE(button.text(), QStringLiteral("&Attach to Jira..."));
        QVERIFY(ShowsPixmap(button.icon(), g_ppixmapAttachToExternal));

        // The logon's timestamps dropped the options put in by hand.
        server.Stop();
        // Puts the same plug-in back as the active one. With the server stopped, the provider's
        // name can then come only from what the document remembered.
        SetIntegration(doc, {true, false});
        QCOMPARE(Q(doc.GetExternalIssuePluginProvider()), QStringLiteral("Jira"));
        QtReplaceIntegrationFieldCode(&action, &doc);
        // The action still had the first integration's name, as it was left out of the pass while
        // the server ran. It now gets the remembered provider and the external icon.
        QCOMPARE(action.text(), QStringLiteral("Attach to Jira"));
        QVERIFY(ShowsPixmap(action.icon(), g_ppixmapAttachToExternal));

        // Another plug-in: the list is asked for again, and without a server
        // no provider is known.
        tmoxqtest::CacheServerOptions(doc)->m_activeExternalIssuePluginUUID = "another-plugin";
        QCOMPARE(Q(doc.GetExternalIssuePluginProvider()), QString());
    }
};
TMOX_QTEST_CLASS(IntegrationCodeTest)

#include "QtRenamableFieldCodes_test.moc"
