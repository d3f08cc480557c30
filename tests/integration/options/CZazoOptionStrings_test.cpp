// The option strings hosts keep for the integration's operations: the base
// part and the sets that write it alone, the add, remove and undo check-out
// sets, their limits, escapes and defaults.
#include <QtTest>

#include <string>

#include "integration/options/CZazoActionOptions.h"
#include "integration/options/CZazoAddOptions.h"
#include "integration/options/CZazoRemoveOptions.h"
#include "integration/options/CZazoUndoCheckoutOptions.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXDialogDefaults.h"
#include "support/qt/QtTestMain.h"

namespace {

QString Q(const CZQString& s) { return QString::fromUtf8(s.GetSafeStringPtr(), static_cast<int>(s.GetLength())); }

template <class Set>
QString Written(const Set& set) {
    CZQString text("junk to be replaced");
    set.ToString(text);
    return Q(text);
}

}  // namespace

class CZazoOptionStringsTest : public QObject {
    Q_OBJECT

private slots:
    void newSetsWriteTheBasePart() {
        const CMOXDialogDefaults defaults;
        QCOMPARE(Written(CZazoDifferencesOptions(defaults)), QString("10;4294967295;0;0;"));
        QCOMPARE(Written(CZazoHistoryOptions(defaults)), QString("9;4294967295;0;0;"));
        QCOMPARE(Written(CZazoPropertiesOptions(defaults)), QString("11;4294967295;0;0;"));
        QCOMPARE(Written(CZazoHistoryOptions(CZQString(""))), QString("9;4294967295;0;0;"));
        CZazoHistoryOptions history(defaults);
        QVERIFY(history.IsValid());
        QVERIFY(history.GetCancelAllowed());
        QVERIFY(!history.GetUseChangelist());
    }

    void readingTheBasePart() {
        struct Row {
            const char* text;
            bool ok;
            int32_t kind;
            uint32_t changelist;
            bool showPending;
            int64_t bits;
            const char* writtenBack;
        } rows[] = {
            {"11;7;1;6;", true, 11, 7, true, 6, "11;7;1;6;"},
            // The last ";" missing: the host bits keep the value they had (5).
            {"11;7;1;6", false, 11, 7, true, 5, "11;7;1;5;"},
            {";;;;", false, 0, 0xFFFFFFFFu, false, 5, "0;4294967295;0;5;"},
            {"99;0;0;0;", false, 0, 0xFFFFFFFFu, false, 5, "0;4294967295;0;5;"},
            // Kinds 1 and 11 are the edges of a record; 0 and 12 leave none.
            {"1;3;0;0;", true, 1, 3, false, 0, "1;3;0;0;"},
            {"12;3;0;0;", false, 0, 0xFFFFFFFFu, false, 5, "0;4294967295;0;5;"},
            {"0;3;0;0;", false, 0, 0xFFFFFFFFu, false, 5, "0;4294967295;0;5;"},
            {"4294967307;3;0;0;", false, 0, 0xFFFFFFFFu, false, 5, "0;4294967295;0;5;"},
            {"11;-1;0;0;", true, 11, 0xFFFFFFFFu, false, 0, "11;4294967295;0;0;"},
            {"11; 12abc;2;0;", true, 11, 12, true, 0, "11;12;1;0;"},
            {"11;4294967295;0;0;", true, 11, 0xFFFFFFFFu, false, 0, "11;4294967295;0;0;"},
            // Past 32 bits a changelist id is no changelist (it would wrap to 0).
            {"11;4294967296;0;0;", true, 11, 0xFFFFFFFFu, false, 0, "11;4294967295;0;0;"},
            {"11;0;0;9223372036854775807;", true, 11, 0, false, INT64_MAX, "11;0;0;9223372036854775807;"},
            {"11;0;0;-9223372036854775808;", true, 11, 0, false, INT64_MIN, "11;0;0;-9223372036854775808;"},
            {"11;0;0;x;trailing;fields;", true, 11, 0, false, 0, "11;0;0;0;"},
            {"", false, 11, 0xFFFFFFFFu, false, 5, "11;4294967295;0;5;"},
        };
        for (const Row& r : rows) {
            CZazoPropertiesOptions set{CMOXDialogDefaults()};
            set.SetHostOptionBits(5);
            QCOMPARE(set.FromString(CZQString(r.text)), r.ok);
            const QByteArray what = r.text;
            QVERIFY2(set.GetKind() == r.kind, what);
            QVERIFY2(set.GetChangelistID() == r.changelist, what);
            QVERIFY2(set.GetShowPendingChangelists() == r.showPending, what);
            QVERIFY2(set.GetHostOptionBits() == r.bits, what);
            QCOMPARE(Written(set), QString(r.writtenBack));
        }
        // A string of another kind leaves a record the set does not take.
        CZazoHistoryOptions history(CZQString("10;4294967295;0;0;"));
        QVERIFY(!history.IsValid());
        QCOMPARE(history.GetKind(), 10);
    }

    void fetchingFields() {
        CZazoHistoryOptions set{CMOXDialogDefaults()};
        const CZQString text("a;;b\\;c;tail");
        uint32_t position = 0;
        auto field = set.FetchValue(text, position);
        QVERIFY(field);
        QCOMPARE(Q(*field), QString("a"));
        QCOMPARE(position, 2u);
        field = set.FetchValue(text, position);
        QVERIFY(field);
        QCOMPARE(Q(*field), QString(""));
        QCOMPARE(position, 3u);
        field = set.FetchValue(text, position);
        QVERIFY(field);
        QCOMPARE(Q(*field), QString("b;c"));
        QVERIFY(!set.FetchValue(text, position));
        position = 100;
        QVERIFY(!set.FetchValue(text, position));
    }

    void assignment() {
        CZazoAddOptions source{CMOXDialogDefaults()};
        source.GetAddOptions()->SetComment("new files");
        source.GetAddOptions()->m_label = "REL";
        source.SetChangelistID(4);
        source.SetUseChangelist(true);
        source.SetCancelAllowed(false);
        source.SetAskWhenExists(false);
        source.SetPromptForIntegration(true);
        CZazoAddOptions target(CZQString("5;1;1;1;"));  // a check-in kind: not valid
        QVERIFY(!target.IsValid());
        target = source;
        QVERIFY(target.IsValid());
        QCOMPARE(Q(target.GetAddOptions()->GetComment()), QString("new files"));
        QCOMPARE(Q(target.GetAddOptions()->m_label), QString("REL"));
        QCOMPARE(target.GetChangelistID(), 4u);
        QVERIFY(target.GetUseChangelist() && !target.GetCancelAllowed() && !target.GetAskWhenExists());
        QVERIFY(target.GetPromptForIntegration());
        QCOMPARE(Written(target), Written(source));
        // Records of other classes share the base fields only.
        CZazoHistoryOptions history{CMOXDialogDefaults()};
        history.GetEventOptions()->SetComment("why");
        CZazoPropertiesOptions properties{CMOXDialogDefaults()};
        static_cast<CZazoActionOptions&>(properties) = history;
        QCOMPARE(properties.GetKind(), 9);
        QCOMPARE(Q(properties.GetEventOptions()->GetComment()), QString("why"));
        QVERIFY(!properties.IsValid());
    }

    void addStrings() {
        CMOXDialogDefaults defaults;
        QVERIFY(defaults.GetFlag(CMOXDialogDefaults::kAddGetAfterAdd));
        QVERIFY(defaults.GetFlag(CMOXDialogDefaults::kAddOverwrite));
        QCOMPARE(Written(CZazoAddOptions(defaults)),
                 QString("1;4294967295;0;0;1;0;0;0;1;0;0;;;0;;0;0;0;4294967295;"));

        struct Row {
            const char* text;
            bool ok;
            const char* writtenBack;  // null: the text itself
        } rows[] = {
            {"1;8;1;0;0;1;1;1;0;1;3;first add;1,12,abc|2,13,-4|;6;REL;1;1;1;77;", true, nullptr},
            // ";" in the comment, "|" and "," in a value: escaped, read back whole.
            {"1;4294967295;0;0;1;0;0;0;0;0;2;a\\;b;1,12,x\\|y\\,z|;0;L\\;1;0;0;0;4294967295;", true, nullptr},
            {"1;4294967295;0;0;1;0;0;0;0;0;2;cut;1,12,abc|", false,
             "1;4294967295;0;0;1;0;0;0;0;0;2;cut;;0;;0;0;0;4294967295;"},
            // The file type and the ids at their 32-bit edges and one past.
            {"1;0;0;0;0;0;0;0;0;0;2147483647;;;4294967295;;0;0;0;4294967295;", true, nullptr},
            {"1;0;0;0;0;0;0;0;0;0;2147483648;;;4294967296;;0;0;0;4294967296;", true,
             "1;0;0;0;0;0;0;0;0;0;0;;;0;;0;0;0;4294967295;"},
            // Another kind: the record fields are neither read nor written.
            {"5;0;0;0;1;1;1;1;1;1;3;c;1,12,abc|;6;REL;1;1;1;77;", true,
             "5;0;0;0;0;0;0;0;0;1;1;;;0;;0;1;1;4294967295;"},
        };
        for (const Row& r : rows) {
            CZazoAddOptions set{CZQString(r.text)};
            CZazoAddOptions again{CMOXDialogDefaults()};
            QVERIFY2(again.FromString(CZQString(r.text)) == r.ok, r.text);
            QCOMPARE(Written(set), QString(r.writtenBack ? r.writtenBack : r.text));
        }

        CZazoAddOptions read(CZQString("1;4294967295;0;0;1;0;0;0;0;0;2;a\\;b;1,12,x\\|y\\,z|;0;L\\;1;0;0;0;4294967295;"));
        QCOMPARE(Q(read.GetAddOptions()->GetComment()), QString("a;b"));
        QCOMPARE(Q(read.GetAddOptions()->m_label), QString("L;1"));
        const CMOXCustomFieldValueList& values = read.GetAddOptions()->GetCustomFieldValues();
        QCOMPARE(values.GetCount(), 1u);
        QCOMPARE(Q(values.FetchCustomFieldValueAt(1)->GetText()), QString("x|y,z"));

        CZazoAddOptions full(CZQString("1;8;1;0;0;1;1;1;0;1;3;first add;1,12,abc|2,13,-4|;6;REL;1;1;1;77;"));
        const CMOXAddEventOptions* add = full.GetAddOptions();
        QVERIFY(add->m_doNotGetAfterAdd && add->m_makeWritable && add->m_checkOutAfterAdd &&
                add->m_exclusiveCheckOut && !add->m_overwriteIfFoundRemoved);
        QVERIFY(full.GetRecursive() && full.GetPromptForIntegration() && full.GetUseChangelist());
        QCOMPARE(add->m_fileType, 3);
        QCOMPARE(add->m_stateID, 6u);
        QCOMPARE(add->m_codeReviewID, 77u);
        QVERIFY(add->m_updateLabelWithVersion);
        QCOMPARE(add->GetCustomFieldValues().GetCount(), 2u);
        QCOMPARE(full.GetChangelistID(), 8u);
        QVERIFY(full.GetShowPendingChangelists());
    }

    void addFromACheckinString() {
        CZazoAddOptions set(CZQString("1;4294967295;0;0;1;0;0;1;1;0;3;;1,12,abc|;6;;0;0;0;4294967295;"));
        QVERIFY(set.GetAddOptions()->m_overwriteIfFoundRemoved);
        CZQString text("5;7;1;0;1;1;1;1;0;1;0;0;1;1;the\\; comment;REL;1;33;");
        QVERIFY(set.FromCheckinOptionString(text));
        QCOMPARE(Q(text), QString("1;7;1;0;1;1;1;1;0;1;0;0;1;1;the\\; comment;REL;1;33;"));
        const CMOXAddEventOptions* add = set.GetAddOptions();
        QVERIFY(set.GetRecursive());
        QVERIFY(!add->m_doNotGetAfterAdd);
        QVERIFY(add->m_checkOutAfterAdd && add->m_makeWritable);
        QVERIFY(set.GetPromptForIntegration() && set.GetUseChangelist());
        QCOMPARE(Q(add->GetComment()), QString("the; comment"));
        QCOMPARE(Q(add->m_label), QString("REL"));
        QCOMPARE(add->m_codeReviewID, 33u);
        QCOMPARE(set.GetChangelistID(), 7u);
        // A fresh record: what the check-in string does not carry is back at
        // the record's defaults.
        QVERIFY(!add->m_overwriteIfFoundRemoved && !add->m_exclusiveCheckOut);
        QCOMPARE(add->m_fileType, 0);
        QCOMPARE(add->m_stateID, 0u);
        QCOMPARE(add->GetCustomFieldValues().GetCount(), 0u);

        CZQString noSeparator("5");
        QVERIFY(!set.FromCheckinOptionString(noSeparator));
        QCOMPARE(Q(noSeparator), QString("1;5"));
        CZQString cut("5;7;1;0;1;1;1;");
        QVERIFY(!set.FromCheckinOptionString(cut));
        QCOMPARE(Q(cut), QString("1;7;1;0;1;1;1;"));
        QVERIFY(set.GetRecursive());
    }

    void removeAndUndoStrings() {
        CZazoRemoveOptions remove(CZQString("2;4294967295;0;0;1;0;gone;0;"));
        QVERIFY(remove.GetRemoveOptions()->m_destroy);
        QVERIFY(!remove.GetRemoveOptions()->m_forceRecursive);
        QCOMPARE(Q(remove.GetRemoveOptions()->GetComment()), QString("gone"));
        QCOMPARE(Written(remove), QString("2;4294967295;0;0;1;0;gone;0;"));
        QCOMPARE(Written(CZazoRemoveOptions(CMOXDialogDefaults())), QString("2;4294967295;0;0;0;0;;0;"));
        remove.SetShowErrors(false);
        remove.ResetInActionOptions();
        QVERIFY(remove.GetShowErrors());
        QVERIFY(!CZazoRemoveOptions(CZQString("2;4294967295;0;0;1;0;gone;")).GetUseChangelist());

        struct Row {
            const char* text;
            bool recursive;
            int32_t local;
            bool writable;
            const char* writtenBack;
        } rows[] = {
            {"7;4294967295;0;0;1;2;0;", true, kFileOverwriteLeave, false, "7;4294967295;0;0;1;2;0;"},
            {"7;4294967295;0;0;0;0;1;", false, kFileOverwriteOriginal, true, "7;4294967295;0;0;0;0;1;"},
            // A choice this client does not know leaves the local file alone.
            {"7;4294967295;0;0;0;3;1;", false, kFileOverwriteLeave, true, "7;4294967295;0;0;0;2;1;"},
            {"7;4294967295;0;0;0;-1;1;", false, kFileOverwriteLeave, true, "7;4294967295;0;0;0;2;1;"},
        };
        for (const Row& r : rows) {
            CZazoUndoCheckoutOptions undo{CZQString(r.text)};
            QVERIFY2(undo.GetUndoCheckOutOptions()->m_firstFlag == r.recursive, r.text);
            QVERIFY2(undo.GetUndoCheckOutOptions()->m_localFileOption == r.local, r.text);
            QVERIFY2(undo.GetUndoCheckOutOptions()->m_secondFlag == r.writable, r.text);
            QCOMPARE(Written(undo), QString(r.writtenBack));
        }
        CZazoUndoCheckoutOptions undo(CZQString("7;4294967295;0;0;1;2;0;"));
        undo.SetInActionAnswer(1, false);
        undo.SetLocalFileAnswer(2);
        undo.ResetInActionOptions();
        QVERIFY(undo.GetInActionAnswer(0) && undo.GetInActionAnswer(1));
        QCOMPARE(undo.GetLocalFileAnswer(), 0);
    }

    void storedDefaults() {
        CMOXDialogDefaults defaults;
        defaults.SetValue(CMOXDialogDefaults::kAddRecursive, 1);
        defaults.SetValue(CMOXDialogDefaults::kAddGetAfterAdd, 0);
        defaults.SetValue(CMOXDialogDefaults::kAddMakeWritable, 1);
        defaults.SetValue(CMOXDialogDefaults::kAddCheckoutAfterAdd, 1);
        defaults.SetValue(CMOXDialogDefaults::kAddExclusiveCheckout, 1);
        defaults.SetValue(CMOXDialogDefaults::kAddOverwrite, 0);
        defaults.SetValue(CMOXDialogDefaults::kCheckInPromptForLink, 1);
        defaults.SetValue(CMOXDialogDefaults::kChangelistUse, 1);
        defaults.SetValue(CMOXDialogDefaults::kChangelistViewPending, 1);
        defaults.SetValue(CMOXDialogDefaults::kUndoCheckOutRecursive, 1);
        defaults.SetValue(CMOXDialogDefaults::kUndoCheckOutMakeWritable, 1);
        defaults.SetValue(CMOXDialogDefaults::kUndoCheckOutLocalFileOpt, 1);
        CZazoAddOptions add(defaults);
        QCOMPARE(Written(add), QString("1;4294967295;1;0;0;1;1;1;0;1;0;;;0;;0;1;1;4294967295;"));
        QCOMPARE(Written(CZazoUndoCheckoutOptions(defaults)), QString("7;4294967295;0;0;1;1;1;"));
        // Remove has no defaults of its own; the changelist fields stay unset.
        QCOMPARE(Written(CZazoRemoveOptions(defaults)), QString("2;4294967295;0;0;0;0;;0;"));
        // The host bits are cleared by the defaults.
        add.SetHostOptionBits(9);
        add.InitFromDefaults(defaults);
        QCOMPARE(add.GetHostOptionBits(), qint64(0));
    }
};

TMOX_QTEST_CLASS(CZazoOptionStringsTest)
#include "CZazoOptionStrings_test.moc"
