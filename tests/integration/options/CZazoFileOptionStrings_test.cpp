// The check-in, check-out and get option strings, the advanced check-in
// string of Java hosts, and every option set taken from the user's stored
// defaults as the desktop client's document reads them.
#include <QtTest>

#include <string>

#include "foundation/datetime/CVRDateTime.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "integration/options/CZazoAddOptions.h"
#include "integration/options/CZazoCheckinOptions.h"
#include "integration/options/CZazoCheckoutOptions.h"
#include "integration/options/CZazoGetOptions.h"
#include "integration/options/CZazoUndoCheckoutOptions.h"
#include "records/CMOXDialogDefaults.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/QtTestMain.h"

namespace {

// The length is passed along, so the conversion does not stop at a terminator, and the bytes are
// decoded as UTF-8 to match the non-ASCII comments in the rows below.
QString Q(const CZQString& s) { return QString::fromUtf8(s.GetSafeStringPtr(), static_cast<int>(s.GetLength())); }

// ToString fills a string of the caller's; this turns it into a value that QCOMPARE can print. Any
// set type with that method fits. The tests compare the whole string, so a field that is missing
// or has moved shows up as well as one with a wrong value.
template <class Set>
QString Written(const Set& set) {
    CZQString text;
    set.ToString(text);
    return Q(text);
}

// Fields 7, 8 and 9 of a check-in string (get, keep checked out, remove).
QString LocalCopyFields(const QString& written) { return written.section(';', 6, 8); }

// The same instant as field 14 of the get string in getStrings, so that comparing with it checks
// the time that was read and not merely that some time is set.
CVRDateTime March4th2021() {
    CVRDateTime when;
    when.SetDateTimeFromSoap("2021-03-04T05:06:07-00:00");
    return when;
}

}  // namespace

class CZazoFileOptionStringsTest : public QObject {
    Q_OBJECT

private slots:
    void checkinDefaults() {
        // Fields end with a semicolon and are counted from 1. Field 1 is the kind (5 for a
        // check-in), 4 the host option bits, 5 apply comment to all, 7 to 9 the local copy, 10
        // replace label, 11 skip auto-merge, 15 the comment, 16 the label and 18 the code review
        // id. 4294967295 is 0xFFFFFFFF, which stands for no id.
        QCOMPARE(Written(CZazoCheckinOptions(CMOXDialogDefaults())),
                 QString("5;4294967295;0;0;1;0;1;0;0;1;0;0;0;0;;;0;4294967295;"));
        // Keeping the file checked out also gets it (1;1;0), while removing the local copy does
        // not (0;0;1). A text that matches none of the choices, the empty one included, gives the
        // same 0;0;0 as leaving the copy alone. That differs from defaults whose choice was never
        // set: the string above has 1;0;0.
        struct Row {
            const char* handleLocal;
            const char* fields;
        } rows[] = {
            {"Get file after check in", "1;0;0"},
            {"Remove local copy", "0;0;1"},
            {"Keep checked out", "1;1;0"},
            {"Leave local copy as is", "0;0;0"},
            {"keep checked out", "0;0;0"},  // compared exactly
            {"", "0;0;0"},
        };
        for (const Row& r : rows) {
            CMOXDialogDefaults defaults;
            defaults.SetCheckInHandleLocal(r.handleLocal);
            QCOMPARE(LocalCopyFields(Written(CZazoCheckinOptions(defaults))), QString(r.fields));
        }
        CMOXDialogDefaults defaults;
        // Each of these eight values is the opposite of its default. Apply to all goes from 1 to 0
        // in field 5, and the other seven turn fields 3, 6, 11, 12, 13, 14 and 17 from 0 to 1. The
        // local copy and replace label fields stay as they were.
        defaults.SetValue(CMOXDialogDefaults::kCheckInApplyToAll, 0);
        defaults.SetValue(CMOXDialogDefaults::kCheckInRecursive, 1);
        defaults.SetValue(CMOXDialogDefaults::kCheckInSkipAutoMerge, 1);
        defaults.SetValue(CMOXDialogDefaults::kCheckInAllowNull, 1);
        defaults.SetValue(CMOXDialogDefaults::kCheckInMakeWritable, 1);
        defaults.SetValue(CMOXDialogDefaults::kCheckInPromptForLink, 1);
        defaults.SetValue(CMOXDialogDefaults::kChangelistUse, 1);
        defaults.SetValue(CMOXDialogDefaults::kChangelistViewPending, 1);
        CZazoCheckinOptions set(defaults);
        QCOMPARE(Written(set), QString("5;4294967295;1;0;0;1;1;0;0;1;1;1;1;1;;;1;4294967295;"));
        // The in-action answers, the state id and the two flags below have no field of their own
        // in the written string, so they are checked through their getters.
        QVERIFY(set.GetInActionAnswer(0) && set.GetInActionAnswer(1) && !set.GetInActionAnswer(2));
        QCOMPARE(set.GetStateID(), 0xFFFFFFFFu);
        QVERIFY(!set.GetChangeState() && !set.GetOverwriteIfRemoved());
    }

    void checkinStrings() {
        struct Row {
            const char* text;
            bool ok;
            const char* writtenBack;  // null: the text itself
        } rows[] = {
            {"5;12;1;3;1;1;0;1;0;1;1;1;1;1;fixed it;REL;1;8;", true, nullptr},
            // Field 10 "0": replace label false, though new sets take true.
            {"5;4294967295;0;0;0;0;1;0;0;0;0;0;0;0;;;0;4294967295;", true, nullptr},
            {"5;4294967295;0;0;0;0;1;0;0;1;0;0;0;0;semi\\;colon\\\\;back\\\\slash;0;4294967295;", true, nullptr},
            {"5;4294967295;0;0;0;0;1;0;0;1;0;0;0;0;cut", false,
             "5;4294967295;0;0;0;0;1;0;0;1;0;0;0;0;;;0;4294967295;"},
            // The code review id at its edge and one past (none).
            {"5;0;0;0;0;0;1;0;0;1;0;0;0;0;;;0;4294967294;", true, nullptr},
            {"5;0;0;0;0;0;1;0;0;1;0;0;0;0;;;0;4294967296;", true, "5;0;0;0;0;0;1;0;0;1;0;0;0;0;;;0;4294967295;"},
        };
        // The constructor returns no result, so the text is read a second time with FromString on
        // a default set to learn whether it was complete. The written form is checked on the
        // constructed set. In the row ending in "cut", the comment has no closing semicolon: the
        // read fails, the fourteen fields before it are kept, and the comment is written back
        // empty.
        for (const Row& r : rows) {
            CZazoCheckinOptions set{CZQString(r.text)};
            CZazoCheckinOptions again{CMOXDialogDefaults()};
            QVERIFY2(again.FromString(CZQString(r.text)) == r.ok, r.text);
            QCOMPARE(Written(set), QString(r.writtenBack ? r.writtenBack : r.text));
        }
        CZazoCheckinOptions set(CZQString("5;12;1;3;1;1;0;1;0;1;1;1;1;1;fixed it;REL;1;8;"));
        const CMOXCheckInEventOptions* in = set.GetCheckInOptions();
        QVERIFY(set.GetApplyCommentToAll() && set.GetRecursive() && set.GetPromptForIntegration());
        // Field 7 says whether to get the file, but the record holds the opposite: the 0 in this
        // text makes m_doNotGet true. A change to either side has to keep that inversion.
        QVERIFY(in->m_doNotGet && in->m_keepCheckedOut && !in->m_removeLocalCopy);
        QVERIFY(in->m_updateLabelWithVersion && in->m_skipServerAutoMerge && in->m_updateVersionEvenIfUnchanged &&
                in->m_makeWritable);
        QCOMPARE(Q(in->GetComment()), QString("fixed it"));
        QCOMPARE(Q(in->m_label), QString("REL"));
        QCOMPARE(in->m_codeReviewID, 8u);
        QVERIFY(set.GetUseChangelist());
        QCOMPARE(set.GetHostOptionBits(), qint64(3));
        // Everything happens in one expression because the set is a temporary; a pointer from
        // GetCheckInOptions must not be used once the statement has ended.
        QVERIFY(!CZazoCheckinOptions(CZQString("5;4294967295;0;0;0;0;1;0;0;0;0;0;0;0;;;0;4294967295;"))
                     .GetCheckInOptions()
                     ->m_updateLabelWithVersion);
        CZazoCheckinOptions escaped(
            CZQString("5;4294967295;0;0;0;0;1;0;0;1;0;0;0;0;semi\\;colon\\\\;back\\\\slash;0;4294967295;"));
        QCOMPARE(Q(escaped.GetCheckInOptions()->GetComment()), QString("semi;colon\\"));
        QCOMPARE(Q(escaped.GetCheckInOptions()->m_label), QString("back\\\\slash"));
    }

    // This form has no kind and its length varies. Field 1 is the prompt, 2 replace label and 7
    // change state; a state id follows only when field 7 is 1. Then comes use changelist, followed
    // by an id only when it is 1, then show pending, the local copy choice and the label. In
    // "0;0;0;0;0;0;0;1;42;1;1;L\\;2;" there is no state id, so 1;42 is the changelist, and the
    // next two are show pending and the choice.
    void advancedJavaStrings() {
        struct Row {
            const char* text;
            bool ok;
            bool prompt, replaceLabel, keepCheckedOut, doNotGet, removeLocal, changeState, useChangelist, showPending;
            uint32_t stateID, changelistID;
            const char* label;
        } rows[] = {
            {"1;1;0;0;0;0;0;0;0;2;REL;", true, true, true, true, false, false, false, false, false, 0xFFFFFFFFu,
             0xFFFFFFFFu, "REL"},
            {"0;1;0;0;0;0;1;7;0;0;4;X;", true, false, true, false, true, true, true, false, false, 7, 0xFFFFFFFFu,
             "X"},
            {"0;0;0;0;0;0;0;1;42;1;1;L\\;2;", true, false, false, false, false, false, false, true, true,
             0xFFFFFFFFu, 42, "L;2"},
            {"0;0;0;0;0;0;0;0;1;3;;", true, false, false, false, true, false, false, false, true, 0xFFFFFFFFu,
             0xFFFFFFFFu, ""},
            // Change state named without its id: the read ends there.
            {"0;0;0;0;0;0;1;", false, false, false, false, false, false, true, false, false, 0xFFFFFFFFu,
             0xFFFFFFFFu, ""},
            // A state id past 32 signed bits is none.
            {"0;0;0;0;0;0;1;2147483648;0;0;1;;", true, false, false, false, false, false, true, false, false,
             0xFFFFFFFFu, 0xFFFFFFFFu, ""},
            {"0;0;0;0;0;0;1;2147483647;0;0;1;;", true, false, false, false, false, false, true, false, false,
             2147483647u, 0xFFFFFFFFu, ""},
        };
        for (const Row& r : rows) {
            // The second argument selects the advanced Java form. As with the ordinary strings, a
            // separate default set supplies the result of the read.
            CZazoCheckinOptions set(CZQString(r.text), true);
            CZazoCheckinOptions again{CMOXDialogDefaults()};
            QVERIFY2(again.FromStringAdvancedJava(CZQString(r.text)) == r.ok, r.text);
            const CMOXCheckInEventOptions* in = set.GetCheckInOptions();
            QVERIFY2(set.GetPromptForIntegration() == r.prompt, r.text);
            QVERIFY2(in->m_updateLabelWithVersion == r.replaceLabel, r.text);
            // The local copy choice is a number here: 1 gets the file, 2 keeps it checked out, 3
            // leaves it and 4 removes it. Only 1 leaves m_doNotGet false. So keeping the file
            // checked out does not get it here, unlike the stored "Keep checked out" default,
            // which writes 1;1;0.
            QVERIFY2(in->m_keepCheckedOut == r.keepCheckedOut, r.text);
            QVERIFY2(in->m_doNotGet == r.doNotGet, r.text);
            QVERIFY2(in->m_removeLocalCopy == r.removeLocal, r.text);
            QVERIFY2(set.GetChangeState() == r.changeState, r.text);
            QVERIFY2(set.GetUseChangelist() == r.useChangelist, r.text);
            QVERIFY2(set.GetShowPendingChangelists() == r.showPending, r.text);
            // A state id is accepted up to 2147483647. With 2147483648 the id becomes 0xFFFFFFFF,
            // but the read goes on and succeeds, and change state stays true.
            QVERIFY2(set.GetStateID() == r.stateID, r.text);
            QVERIFY2(set.GetChangelistID() == r.changelistID, r.text);
            QCOMPARE(Q(in->m_label), QString(r.label));
            // The text carries no kind, so the set has to supply the check-in kind itself.
            QCOMPARE(set.GetKind(), 5);
        }
    }

    void checkinAssignmentKeepsTheTargetsLists() {
        CZazoCheckinOptions source(CZQString("5;12;1;3;1;1;0;1;0;1;1;1;1;1;fixed it;REL;1;8;"));
        source.SetInActionAnswer(2, true);
        source.SetOverwriteIfRemoved(true);
        source.SetChangeState(true);
        source.SetStateID(3);
        CZazoCheckinOptions target{CMOXDialogDefaults()};
        // The target gets values that differ from the source's, so that the checks after the
        // assignment can tell a kept value from a copied one: state id 9 against 3, one fix and
        // two attach actions against none.
        target.SetStateID(9);
        CMOXFixDefectActionList fixes;
        fixes.AddFixDefectActionToList(new CMOXFixDefectAction());
        target.SetFixDefectActionList(fixes);
        CMOXAttachActionList attaches;
        attaches.AddAttachActionToList(new CMOXAttachAction());
        attaches.AddAttachActionToList(new CMOXAttachAction());
        target.SetAttachActionList(attaches);
        // Assignment takes over the fields of the option string and the in-action answers. The
        // overwrite flag, the change state flag, the state id and the two action lists stay the
        // target's own. Code that needs those as well has to copy-construct the set.
        target = source;
        QCOMPARE(Written(target), Written(source));
        QVERIFY(target.GetInActionAnswer(2));
        QVERIFY(!target.GetOverwriteIfRemoved() && !target.GetChangeState());
        QCOMPARE(target.GetStateID(), 9u);
        QCOMPARE(target.GetFixDefectActionList().GetCount(), 1u);
        QCOMPARE(target.GetAttachActionList().GetCount(), 2u);
        // Setting a list again replaces it.
        target.SetAttachActionList(CMOXAttachActionList());
        QCOMPARE(target.GetAttachActionList().GetCount(), 0u);
    }

    // A copy carries every choice, the issue links included: a check-in made
    // from a copy links what the dialog collected.
    void checkinCopyCarriesEverything() {
        CZazoCheckinOptions source(CZQString("5;12;1;3;1;1;0;1;0;1;1;1;1;1;fixed it;REL;1;8;"));
        source.SetInActionAnswer(2, true);
        source.SetOverwriteIfRemoved(true);
        source.SetChangeState(true);
        source.SetStateID(3);
        CMOXAttachActionList attaches;
        attaches.AddAttachActionToList(new CMOXAttachAction());
        attaches.AddAttachActionToList(new CMOXAttachAction());
        source.SetAttachActionList(attaches);
        CMOXFixDefectActionList fixes;
        fixes.AddFixDefectActionToList(new CMOXFixDefectAction());
        source.SetFixDefectActionList(fixes);
        CMOXExternalIssueAttachmentList external;
        // The pointer is kept after the list has taken the entry, only to compare addresses with
        // the copy's entry further down.
        auto* issue = new CMOXExternalIssueAttachment();
        issue->m_issueID = "EXT-7";
        external.AddIssueAttachmentToList(issue);
        source.SetExternalIssueAttachmentList(external);

        // Unlike operator=, the copy constructor also brings the overwrite flag, the change state
        // flag, the state id and all three lists. The counts differ, two attach actions and one
        // fix, so lists that were swapped would be noticed.
        const CZazoCheckinOptions copy(source);
        QCOMPARE(Written(copy), Written(source));
        QVERIFY(copy.GetInActionAnswer(2));
        QVERIFY(copy.GetOverwriteIfRemoved());
        QVERIFY(copy.GetChangeState());
        QCOMPARE(copy.GetStateID(), 3u);
        QCOMPARE(copy.GetAttachActionList().GetCount(), 2u);
        QCOMPARE(copy.GetFixDefectActionList().GetCount(), 1u);
        QCOMPARE(copy.GetExternalIssueAttachmentList().GetCount(), 1u);
        // Positions in this list start at 1, so 1 is the only entry. Its address must differ from
        // the original's: the entry is duplicated, not shared.
        const CMOXExternalIssueAttachment* copied = copy.GetExternalIssueAttachmentList().FetchIssueAttachmentAt(1);
        QVERIFY(copied && copied != issue);
        QCOMPARE(Q(copied->m_issueID), QString("EXT-7"));
        // The copies are the copy's own.
        source.SetExternalIssueAttachmentList(CMOXExternalIssueAttachmentList());
        QCOMPARE(copy.GetExternalIssueAttachmentList().GetCount(), 1u);
    }

    // Field 1 is 6 for a check-out, field 8 the writable choice, 9 the file time and 10 the
    // comment. Numbers in fields 8 and 9 are signed and not limited to a range, so -1 and 3 come
    // back unchanged. The comment with umlauts and a euro sign checks that multi-byte UTF-8 passes
    // through untouched.
    void checkoutStrings() {
        struct Row {
            const char* text;
            bool ok;
            const char* writtenBack;
            int32_t writable;
        } rows[] = {
            {"6;4294967295;0;0;1;1;0;2;1;co comment;1;", true, nullptr, 2},
            {"6;4294967295;0;0;1;0;1;1;2;a\\;b;0;", true, nullptr, 1},
            {"6;4294967295;0;0;0;0;0;0;0;Gr\xC3\xBC\xC3\x9F\xC3\xA9 \xE2\x82\xAC;0;", true, nullptr, 0},
            // The writable choice and the file time at their edges and past
            // are kept as read (the engines ask for a choice they do not know).
            {"6;4294967295;0;0;0;0;0;2;2;;0;", true, nullptr, 2},
            {"6;4294967295;0;0;0;0;0;3;3;;0;", true, nullptr, 3},
            {"6;4294967295;0;0;0;0;0;-1;-1;;0;", true, nullptr, -1},
            {"6;4294967295;0;0;1;1;1;2;", false, "6;4294967295;0;0;1;1;1;2;0;;0;", 2},
        };
        for (const Row& r : rows) {
            CZazoCheckoutOptions set{CZQString(r.text)};
            CZazoCheckoutOptions again{CMOXDialogDefaults()};
            QVERIFY2(again.FromString(CZQString(r.text)) == r.ok, r.text);
            // The last row stops after field 8. The read fails but keeps what it has, and the rest
            // is written from the defaults: file time 0, an empty comment and 0 for the last
            // field.
            QCOMPARE(Written(set), QString(r.writtenBack ? r.writtenBack : r.text));
            QCOMPARE(set.GetWritableFilesAnswer(), r.writable);
        }
        CZazoCheckoutOptions set(CZQString("6;4294967295;0;0;1;1;0;2;1;co comment;1;"));
        QVERIFY(set.GetCheckOutOptions()->m_recursive && set.GetCheckOutOptions()->m_exclusive);
        QCOMPARE(Q(set.GetCheckOutOptions()->GetComment()), QString("co comment"));
        // The answer can be changed while an operation runs without losing the user's choice. It
        // starts as 2 from field 8, is set to 1, and ResetInActionOptions brings it back to 2;
        // in-action answer 0 likewise returns to true.
        set.SetWritableFilesAnswer(1);
        set.SetInActionAnswer(0, false);
        set.ResetInActionOptions();
        QCOMPARE(set.GetWritableFilesAnswer(), 2);
        QVERIFY(set.GetInActionAnswer(0));
        // Not valid: the defaults are written and the answer is 0.
        CZazoCheckoutOptions other(CZQString("4;4294967295;0;0;1;1;0;2;1;co comment;1;"));
        QCOMPARE(Written(other), QString("4;4294967295;0;0;0;0;0;0;0;;1;"));
        QCOMPARE(other.GetWritableFilesAnswer(), 0);
    }

    void getStrings() {
        // A valid get set with no time writes nineteen blanks in field 14, not an empty field.
        // Reading either blanks or an empty field leaves the time unset.
        const QString blanks(19, ' ');
        QCOMPARE(Written(CZazoGetOptions(CMOXDialogDefaults())),
                 QString("4;4294967295;0;0;0;0;0;1;0;0;0;0;;%1;0;0;").arg(blanks));
        // Field 9 says what the get is based on. The value 4 is kept, while 5, 9 and -1 become 0
        // without failing the read. In the last row the escaped semicolon does not end the label,
        // so the label is L;1 and the text runs out before the time: the read fails, but the label
        // and the 2 in field 9 remain.
        struct Row {
            const char* text;
            bool ok;
            int32_t getBy;
            bool timestampSet;
            const char* writtenBack;  // null: the text itself
        } rows[] = {
            {"4;4294967295;0;0;1;1;1;1;3;1;1;2;REL;2021-03-04T05:06:07-00:00;5;1;", true, 3, true, nullptr},
            {"4;4294967295;0;0;0;0;0;0;4;0;0;0;;                   ;0;0;", true, 4, false, nullptr},
            {"4;4294967295;0;0;0;0;0;0;5;0;0;0;;;0;0;", true, 0, false,
             "4;4294967295;0;0;0;0;0;0;0;0;0;0;;                   ;0;0;"},
            {"4;4294967295;0;0;0;0;0;0;9;0;0;0;;;0;0;", true, 0, false,
             "4;4294967295;0;0;0;0;0;0;0;0;0;0;;                   ;0;0;"},
            {"4;4294967295;0;0;0;0;0;0;-1;0;0;0;;;0;0;", true, 0, false,
             "4;4294967295;0;0;0;0;0;0;0;0;0;0;;                   ;0;0;"},
            // The writable choice, the file time and the answer at their
            // edges and past, kept as read.
            {"4;4294967295;0;0;0;0;0;0;0;0;2;2;;                   ;0;2;", true, 0, false, nullptr},
            {"4;4294967295;0;0;0;0;0;0;0;0;3;3;;                   ;0;3;", true, 0, false, nullptr},
            // A malformed time leaves none.
            {"4;4294967295;0;0;0;0;0;0;3;0;0;0;;2021-13-04T05:06:07-00:00;0;0;", true, 3, false,
             "4;4294967295;0;0;0;0;0;0;3;0;0;0;;                   ;0;0;"},
            {"4;4294967295;0;0;0;0;0;0;2;0;0;0;L\\;1;", false, 2, false,
             "4;4294967295;0;0;0;0;0;0;2;0;0;0;L\\;1;                   ;0;0;"},
        };
        // Whether the time is set is checked by itself, since a malformed time such as month 13
        // neither fails the read nor changes field 9, which stays 3.
        for (const Row& r : rows) {
            CZazoGetOptions set{CZQString(r.text)};
            CZazoGetOptions again{CMOXDialogDefaults()};
            QVERIFY2(again.FromString(CZQString(r.text)) == r.ok, r.text);
            QVERIFY2(set.GetGetOptions()->m_getBy == r.getBy, r.text);
            QVERIFY2(set.GetGetOptions()->m_timestamp.IsDateTimeSet() == r.timestampSet, r.text);
            QCOMPARE(Written(set), QString(r.writtenBack ? r.writtenBack : r.text));
        }
        CZazoGetOptions set(CZQString("4;4294967295;0;0;1;1;1;1;3;1;1;2;REL;2021-03-04T05:06:07-00:00;5;1;"));
        const CMOXGetEventOptions* get = set.GetGetOptions();
        QVERIFY(get->m_timestamp == March4th2021());
        QVERIFY(get->m_recursive && get->m_forceFetch && get->m_makeWritable && get->m_autoMergeFirst &&
                get->m_historic);
        QCOMPARE(Q(get->m_label), QString("REL"));
        QCOMPARE(get->m_versionNumber, 5u);
        QCOMPARE(get->m_fileTimestamp, 2);
        // The string constructor takes the answer from the record's handling
        // (1); FromString on a set keeps the field (2).
        QCOMPARE(set.GetWritableFilesAnswer(), 1);
        QVERIFY(set.FromString(CZQString("4;4294967295;0;0;1;1;1;1;3;1;1;2;REL;2021-03-04T05:06:07-00:00;5;2;")));
        QCOMPARE(set.GetWritableFilesAnswer(), 2);
        // Without an argument the call clears the time but leaves the get based on a timestamp,
        // m_getBy 3. With one it stores the time given.
        set.SetGetBasedOn_Timestamp_Timestamp();
        QVERIFY(!set.GetGetOptions()->m_timestamp.IsDateTimeSet());
        QCOMPARE(set.GetGetOptions()->m_getBy, 3);
        const CVRDateTime when = March4th2021();
        set.SetGetBasedOn_Timestamp_Timestamp(&when);
        QVERIFY(set.GetGetOptions()->m_timestamp == when);
        // Not valid: the timestamp field is written empty.
        QCOMPARE(Written(CZazoGetOptions(CZQString("6;4294967295;0;0;"))),
                 QString("6;4294967295;0;0;0;0;0;0;0;0;0;0;;;0;0;"));
    }

    // The desktop client's document reads the user's stored defaults; every
    // option set built from them takes its keys.
    void setsFromTheStoredOptions() {
        // The settings have to be written before the CMOXClientDoc below is constructed, because
        // the document reads them then. The values are mixed so that keys whose default is 1, such
        // as AutoMergeFirst and ApplyToAll, are seen to turn off.
        QVERIFY(tmoxqtest::WriteClientSettings(
            "ChangelistDefault_Use:true\nChangelistDefault_ViewPending:true\n"
            "GetFileDefault_Recursive:true\nGetFileDefault_MakeWritable:true\nGetFileDefault_ForceFetch:true\n"
            "GetFileDefault_AutoMergeFirst:false\nGetFileDefault_ReplaceWritable:Skip\n"
            "GetFileDefault_FileTimestamp:Modified\n"
            "CheckInFileDefault_Recursive:true\nCheckInFileDefault_ApplyToAll:false\n"
            "CheckInFileDefault_AllowNull:true\nCheckInFileDefault_MakeWritable:true\n"
            "CheckInFileDefault_PromptFromZazoForLink:true\nCheckInFileDefault_HandleLocal:Keep checked out\n"
            "CheckOutFileDefault_Recursive:true\nCheckOutFileDefault_Exclusive:true\n"
            "CheckOutFileDefault_ForceFetch:true\nCheckOutFileDefault_ReplaceWritable:Replace\n"
            "CheckOutFileDefault_FileTimestamp:Check In\n"
            "UndoCheckOutFileDefault_Recursive:true\nUndoCheckOutFileDefault_MakeWritable:true\n"
            "UndoCheckOutFileDefault_LocalFileOpt:Leave local file\n"
            "AddFilesDefault_Recursive:true\nAddFilesDefault_GetAfterAdd:false\nAddFilesDefault_MakeWritable:true\n"
            "AddFilesDefault_CheckoutAfterAdd:true\nAddFilesDefault_ExclusiveCheckout:true\n"
            "AddFilesDefault_Overwrite:false\n"));
        CMOXClientDoc doc;
        // Checked first, so that settings that could not be read are reported with the document's
        // own message instead of as wrong option strings.
        QVERIFY2(doc.GetUserOptionsError().IsEmpty(), doc.GetUserOptionsError().GetSafeStringPtr());
        const CMOXDialogDefaults& defaults = doc.GetUserOptions().GetDialogDefaults();
        const QString blanks(19, ' ');
        // The stored words become numbers: Skip gives 2 in field 11 and Modified gives 1 in field
        // 12. The last field, the writable files answer, repeats the 2 of field 11.
        QCOMPARE(Written(CZazoGetOptions(defaults)),
                 QString("4;4294967295;0;0;1;1;1;0;0;0;2;1;;%1;0;2;").arg(blanks));
        QCOMPARE(Written(CZazoCheckinOptions(defaults)),
                 QString("5;4294967295;1;0;0;1;1;1;0;1;0;1;1;1;;;1;4294967295;"));
        // Here Replace gives 1 in field 8 and Check In gives 2 in field 9; the answer checked
        // below is that same 1.
        QCOMPARE(Written(CZazoCheckoutOptions(defaults)), QString("6;4294967295;1;0;1;1;1;1;2;;1;"));
        QCOMPARE(CZazoCheckoutOptions(defaults).GetWritableFilesAnswer(), 1);
        QCOMPARE(Written(CZazoAddOptions(defaults)), QString("1;4294967295;1;0;0;1;1;1;0;1;0;;;0;;0;1;1;4294967295;"));
        // Kind 7 is an undo check-out; the 2 in field 6 comes from "Leave local file".
        QCOMPARE(Written(CZazoUndoCheckoutOptions(defaults)), QString("7;4294967295;0;0;1;2;1;"));
        // Empties the settings again, so that a document built by a later test does not pick up
        // these keys.
        QVERIFY(tmoxqtest::WriteClientSettings(""));
    }

    // Stored writable choices and file times at their edge and past it go
    // into the check-out and get sets as they are.
    void storedChoicesAreKeptAsStored() {
        const QString blanks(19, ' ');
        for (int32_t value : {2, 3}) {
            CMOXDialogDefaults defaults;
            defaults.SetValue(CMOXDialogDefaults::kGetReplaceWritable, value);
            defaults.SetValue(CMOXDialogDefaults::kGetFileTimestamp, value);
            defaults.SetValue(CMOXDialogDefaults::kCheckOutReplaceWritable, value);
            defaults.SetValue(CMOXDialogDefaults::kCheckOutFileTimestamp, value);
            const QString v = QString::number(value);
            // For 3 this expects 3 in fields 11 and 12 and again in the last one: the writable
            // files answer follows the stored choice even when that is past the edge.
            QCOMPARE(Written(CZazoGetOptions(defaults)),
                     QString("4;4294967295;0;0;0;0;0;1;0;0;%1;%1;;%2;0;%1;").arg(v, blanks));
            QCOMPARE(Written(CZazoCheckoutOptions(defaults)), QString("6;4294967295;0;0;0;0;0;%1;%1;;0;").arg(v));
            QCOMPARE(CZazoCheckoutOptions(defaults).GetWritableFilesAnswer(), value);
        }
    }
};

TMOX_QTEST_CLASS(CZazoFileOptionStringsTest)
#include "CZazoFileOptionStrings_test.moc"
