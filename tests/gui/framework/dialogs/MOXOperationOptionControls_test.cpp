// The option groups of the file-operation dialogs: the changelist group's
// refusal to uncheck a required changelist and its one fetch, the label
// group without the label right and its new label, the state group's
// entries and presets, the code review policies and new review, and the
// comment an accepted attach writes.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>
#include <QtTest>

#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "foundation/records/CVREvent.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "protocol/CMOXRequestChangelist.h"
#include "records/CMOXCodeReviewRepoSettings.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXState.h"
#include "support/qt/MessageBoxes.h"
#include "support/qt/OperationSession.h"
#include "support/qt/ComboTexts.h"
#include "support/qt/QtTestMain.h"

namespace {

// The controls of one group on a widget of their own.
struct Controls {
    QWidget host;
    QCheckBox* box = new QCheckBox(&host);
    QComboBox* combo = new QComboBox(&host);
    QCheckBox* extra = new QCheckBox(&host);
    QPushButton* button = new QPushButton(&host);
};

void CacheChangelistUse(CMOXClientDoc& doc, int16_t use) {
    auto* list = new CMOXMainlineOptionsList();
    auto* main = new CMOXMainlineOptions();
    main->SetMainlineName(CZQString("Main"));
    main->m_changelistUseOption = use;
    list->AddOptionsToList(main);
    doc.ClientCache()->GetClientCache().SetMainlineOptions(list, CVRDateTime());
}

CMOXStateList* States() {
    auto* states = new CMOXStateList();
    const char* names[] = {"New", "Gone", "Review", "Done"};
    for (uint32_t i = 0; i < 4; ++i) {
        auto* state = new CMOXState(10 + i, names[i]);
        state->SetMarkedForDeletion(i == 1);
        states->AddState(state);
    }
    return states;
}

using tmoxqtest::ComboTexts;

}  // namespace

class MOXOperationOptionControlsTest : public QObject {
    Q_OBJECT

private slots:
    // Unchecking: refused with its message while the mainline requires
    // changelists and the dialog refuses; otherwise the controls close.
    void changelistUnchecked() {
        struct Row {
            const char* name;
            int16_t use;
            bool refuse;
            bool checkedAfter;
            int messages;
        };
        const Row rows[] = {
            {"required, refused", 1, true, true, 1},
            {"required, the dialog never refuses", 1, false, false, 0},
            {"allowed", 0, true, false, 0},
        };
        for (const Row& row : rows) {
            CMOXClientDoc doc;
            CacheChangelistUse(doc, row.use);
            Controls c;
            CMOXChangelistOptionGroup group(&doc, c.box, c.combo, c.extra, nullptr);
            group.SetUp("Main");
            c.box->setChecked(true);
            c.extra->setChecked(true);
            QObject::connect(c.box, &QCheckBox::toggled, [&]() { group.Toggled(row.refuse, "Main", &c.host); });
            const QStringList shown = tmoxqtest::MessagesDuring([&]() { c.box->setChecked(false); });
            QVERIFY2(shown.size() == row.messages, row.name);
            if (row.messages) QCOMPARE(shown[0], QString(kMOXChangelistsRequiredText));
            QVERIFY2(c.box->isChecked() == row.checkedAfter, row.name);
            QVERIFY2(c.combo->isEnabled() == row.checkedAfter, row.name);
            QVERIFY2(c.extra->isChecked() == row.checkedAfter, row.name);
        }
    }

    // The pending changelists fetched once, by name, each with its id; the
    // remembered one selected, one no longer pending leaves "<New changelist>".
    void changelistsFetchedOnce() {
        for (bool stale : {false, true}) {
            tmoxqtest::OperationSession s({});
            QVERIFY(s.ok);
            uint32_t second = kMOXNoChangelist, first = kMOXNoChangelist;
            QCOMPARE(int(s.doc.Comms()->NewChangelist("Main", "second", second, "Main")), 0);
            QCOMPARE(int(s.doc.Comms()->NewChangelist("Main", "first", first, "Main")), 0);
            Controls c;
            CMOXChangelistOptionGroup group(&s.doc, c.box, c.combo, c.extra, nullptr);
            group.SetUp("Main");
            const size_t before = s.record.Count(CMOXRequestGetChangelists::kType);
            group.Load("Main", "Main", stale ? 999u : second);
            group.Load("Main", "Main", first);
            QCOMPARE(s.record.Count(CMOXRequestGetChangelists::kType), before + 1);
            QCOMPARE(ComboTexts(c.combo), (QStringList{"<New changelist>", "first", "second"}));
            QCOMPARE(c.combo->itemData(1).toUInt(), first);
            QCOMPARE(c.combo->currentIndex(), stale ? 0 : 2);
            // Settled on an entry without attach actions: its id, no question asked.
            c.box->setChecked(true);
            // "<New changelist>" without the new-changelist dialog is not accepted.
            CMOXChangelistSettleRules rules;
            QCOMPARE(group.Settle(rules), !stale);
            QCOMPARE(group.m_chosenId, stale ? kMOXNoChangelist : second);
        }
    }

    // Without the label right the label box is unchecked and disabled, and
    // "Update label with selected version" shown checked but disabled;
    // "<New label>" asks the create-label dialog, whose refusal refuses the
    // accept; a preset selects by exact name.
    void labelGroup() {
        CMOXClientDoc doc;
        Controls c;
        QCheckBox* replace = c.extra;
        CMOXLabelOptionGroup group(&doc, c.box, c.combo, c.button, replace, "Main", "Main");
        group.SetUp(&c.host);
        QVERIFY(!c.box->isChecked() && !c.box->isEnabled());
        QVERIFY(!c.combo->isEnabled() && !c.button->isEnabled());
        QVERIFY(replace->isChecked() && !replace->isEnabled());
        QCOMPARE(ComboTexts(c.combo), QStringList{"<New label>"});
        QCOMPARE(group.AddHiddenLabelToCombo(CZQString()), 0u);
        QCOMPARE(group.AddHiddenLabelToCombo("REL"), 0u);

        c.box->setChecked(true);
        c.combo->setCurrentIndex(0);
        CZQString label;
        bool replaced = false;
        for (bool created : {false, true}) {
            MOXOpeners::Install<CMOXLabelCreator>([created](CMOXClientDoc*, QWidget*, const CZQString& mainline,
                                                            const CZQString&, uint32_t& id, CZQString& name) {
                id = 77;
                name = "REL-2";
                return created && mainline == "Main";
            });
            QCOMPARE(group.Settle(&c.host, label, replaced), created);
        }
        MOXOpeners::Install<CMOXLabelCreator>({});
        QCOMPARE(std::string(label.GetSafeStringPtr()), std::string("REL-2"));
        QCOMPARE(c.combo->currentData().toUInt(), 77u);
        QVERIFY(replaced);
        group.Preset("rel-2", 0);
        QCOMPARE(c.combo->currentIndex(), -1);
        QVERIFY(!replace->isChecked());
    }

    // States not marked for deletion, the default current and the combo
    // closed until the box is checked; none gives "<No State>" and a
    // disabled row; a preset of an unknown state keeps the default.
    void stateGroup() {
        Controls c;
        CMOXStateOptionGroup group(&c.host, c.box, c.combo);
        group.SetUp(States(), 2);
        QCOMPARE(ComboTexts(c.combo), (QStringList{"New", "Review", "Done"}));
        QCOMPARE(c.combo->currentText(), QString("Review"));
        QVERIFY(!c.combo->isEnabled() && c.box->isEnabled());
        QCOMPARE(group.StateId(), 0u);
        group.Preset(99);
        QVERIFY(c.box->isChecked());
        QCOMPARE(c.combo->currentText(), QString("Review"));
        QCOMPARE(group.StateId(), 12u);
        group.Preset(13);
        QCOMPARE(group.StateId(), 13u);
        group.Preset(0xFFFFFFFFu);
        QVERIFY(!c.box->isChecked());
        QCOMPARE(group.StateId(), 0u);

        Controls none;
        CMOXStateOptionGroup empty(&none.host, none.box, none.combo);
        empty.SetUp(nullptr, 0);
        QCOMPARE(ComboTexts(none.combo), QStringList{"<No State>"});
        QVERIFY(!none.host.isEnabled());
    }

    // A state whose name holds a right-to-left override and a line feed
    // shows escaped; the choice is still that state's.
    void aHostileStateNameShowsEscaped() {
        Controls c;
        auto* states = new CMOXStateList();
        states->AddState(new CMOXState(10, "New"));
        states->AddState(new CMOXState(11, "Re\xE2\x80\xAEview\x0A"));
        CMOXStateOptionGroup group(&c.host, c.box, c.combo);
        group.SetUp(states, 1);
        QCOMPARE(ComboTexts(c.combo), (QStringList{"New", QString::fromUtf8("Re\\u{202E}view\\x0A")}));
        group.Preset(99);
        QCOMPARE(group.StateId(), 11u);
    }

    // Policy 2 leaves the box unchecked and disabled even when the default
    // asks for it; 3 checks and locks it; "<New code review>" needs the
    // create dialog, with the comment as its notes.
    void codeReviewPolicies() {
        struct Row {
            const char* name;
            int32_t policy;
            bool checked, enabled;
        };
        const Row rows[] = {
            {"unavailable", CMOXCodeReviewRepoSettings::kDisable, false, false},
            {"required", CMOXCodeReviewRepoSettings::kRequire, true, false},
            {"the user's choice", CMOXCodeReviewRepoSettings::kEnable, true, true},
            {"no settings", -1, false, false},
        };
        for (const Row& row : rows) {
            CMOXClientDoc doc;
            Controls c;
            c.box->setChecked(true);
            CMOXCodeReviewOptionGroup group(&doc, c.box, c.combo, c.button, "Main");
            group.SetUp(row.policy);
            QVERIFY2(c.box->isChecked() == row.checked, row.name);
            QVERIFY2(c.box->isEnabled() == row.enabled, row.name);
            QVERIFY2(c.combo->isEnabled() == row.checked, row.name);
        }
        CMOXClientDoc doc;
        Controls c;
        CMOXCodeReviewOptionGroup group(&doc, c.box, c.combo, c.button, "Main");
        group.SetUp(CMOXCodeReviewRepoSettings::kRequire);
        QCOMPARE(ComboTexts(c.combo), QStringList{"<New code review>"});
        CZQString notes;
        uint32_t id = 0;
        MOXOpeners::Install<CMOXCodeReviewCreator>(
            [&notes](CMOXClientDoc*, QWidget*, const CZQString&, const CZQString& given, uint32_t& made) {
                notes = given;
                made = 5;
                return false;
            });
        QVERIFY(!group.Settle(&c.host, "the comment", id));
        MOXOpeners::Install<CMOXCodeReviewCreator>({});
        QCOMPARE(std::string(notes.GetSafeStringPtr()), std::string("the comment"));
    }

    // The code review list dialog opens preset to the current entry; a
    // review chosen there for another mainline (or in another case) leaves
    // the combo as it was; one of the dialog's mainline refills it.
    void codeReviewChosenInItsDialog() {
        struct Row {
            const char* name;
            bool accepted;
            const char* mainline;
            bool refilled;
        };
        const Row rows[] = {
            {"same mainline", true, "Main", true},
            {"another mainline", true, "Other", false},
            {"another case", true, "main", false},
            {"not accepted", false, "Main", false},
        };
        for (const Row& row : rows) {
            CMOXClientDoc doc;
            Controls c;
            CMOXCodeReviewOptionGroup group(&doc, c.box, c.combo, c.button, "Main");
            group.SetUp(CMOXCodeReviewRepoSettings::kEnable);
            c.combo->addItem("Earlier review", QVariant(uint(7)));
            c.combo->setCurrentIndex(1);
            uint32_t preset = 0;
            MOXOpeners::Install<CMOXCodeReviewSelector>([&](CMOXClientDoc*, QWidget*, const CZQString&,
                                                            uint32_t selected, CZQString& chosen, uint32_t& id,
                                                            uint32_t) {
                preset = selected;
                chosen = row.mainline;
                id = 7;
                return row.accepted;
            });
            group.SelectCodeReview(&c.host);
            MOXOpeners::Install<CMOXCodeReviewSelector>({});
            QVERIFY2(preset == 7, row.name);
            QVERIFY2(ComboTexts(c.combo) == (row.refilled ? QStringList{"<New code review>"}
                                                           : QStringList{"<New code review>", "Earlier review"}),
                     row.name);
        }
    }

    // An accepted attach with an empty comment writes, per fix action, its
    // item line and its text as typed (markup, entities and line breaks
    // kept), with a blank line between; a typed comment stays; the
    // cancel-operation answer ends the dialog.
    void attachWritesTheComment() {
        struct Row {
            const char* name;
            const char* first;
            const char* second;
        };
        const Row rows[] = {
            {"plain and rich-looking", "first fix", "second <b>fix</b>"},
            {"entities and comparisons", "size < 0 &amp; count > 3", "a & b"},
            {"two lines", "line one\nline two", "x"},
        };
        CMOXClientDoc doc;
        for (const Row& row : rows) {
            CMOXFixDefectActionList actions;
            for (int number : {12, 34}) {
                auto* action = new CMOXFixDefectAction();
                action->m_itemNumber = number;
                action->m_event.reset(new CZQEvent());
                action->m_event->m_eventText = number == 12 ? row.first : row.second;
                actions.AddFixDefectActionToList(action);
            }
            QTextEdit edit;
            edit.setHtml(CMOXAttachOptionGroup::FixActionParagraphs(actions, &doc));
            // A line break inside a paragraph is the line separator.
            const QString first = QString(row.first).replace('\n', QChar(QChar::LineSeparator));
            const QTextDocument* shown = edit.document();
            QVERIFY2(shown->blockCount() == 5, row.name);
            QVERIFY2(shown->findBlockByNumber(0).text().endsWith("#: 12"), row.name);
            QVERIFY2(shown->findBlockByNumber(1).text() == first, row.name);
            QVERIFY2(shown->findBlockByNumber(2).text() == QString(QChar(QChar::LineSeparator)), row.name);
            QVERIFY2(shown->findBlockByNumber(3).text().endsWith("#: 34"), row.name);
            QVERIFY2(shown->findBlockByNumber(4).text() == QString(row.second), row.name);
        }
        CMOXFixDefectActionList actions;
        auto* one = new CMOXFixDefectAction();
        one->m_itemNumber = 12;
        one->m_event.reset(new CZQEvent());
        one->m_event->m_eventText = "first fix";
        actions.AddFixDefectActionToList(one);

        Controls c;
        CMOXAttachOptionGroup group(&doc, c.button);
        for (CMOXAttachOutcome outcome : {CMOXAttachOutcome::kAccepted, CMOXAttachOutcome::kCancelOperation}) {
            CZQString cancelText;
            size_t placeholders = 0;
            MOXOpeners::Install<CMOXAttachOpener>([&](const CMOXAttachRequest& request) {
                cancelText = request.cancelText;
                placeholders = request.files ? request.files->GetCount() : 0;
                request.fixActions->AddFixDefectActionListToList(actions);
                return outcome;
            });
            QTextEdit comment;
            comment.setPlainText("typed");
            const bool goOn = group.Attach(&c.host, "Main", "Main", nullptr, &comment, "Cancel Add");
            QCOMPARE(goOn, outcome == CMOXAttachOutcome::kAccepted);
            QCOMPARE(comment.toPlainText(), QString("typed"));
            QCOMPARE(std::string(cancelText.GetSafeStringPtr()), std::string("Cancel Add"));
            QCOMPARE(placeholders, size_t(1));
        }
        MOXOpeners::Install<CMOXAttachOpener>({});
    }
};

TMOX_QTEST_CLASS(MOXOperationOptionControlsTest)
#include "MOXOperationOptionControls_test.moc"
