// The label boxes of the operation dialogs on a server holding a label
// whose name carries a right-to-left override and a line feed: Get by
// label, Add to Label and Check In with a label each list it escaped (so
// "ev<RLO>il<LF>rel" cannot pass for another name) and, chosen, send its own
// bytes, which the server knows it by. A label made there with "<New label>"
// is listed by its shown form and lands by its own bytes too, and so does a
// hidden label picked with Select....
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/operations/CMOXAddToLabelDlg.h"
#include "gui/operations/CMOXCheckInDlg.h"
#include "gui/operations/CMOXCreateLabelDlg.h"
#include "gui/operations/CMOXGetFilesDlg.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "protocol/CMOXRequestLabel.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXFileListObj.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"

namespace {

using Session = tmoxqtest::OperationSession;

// The label's bytes, the seed's escaped spelling of them and, literally,
// how the name shows.
const char kHostile[] = "ev\xE2\x80\xAEil\x0Arel";
const char kSeedName[] = "ev\\xE2\\x80\\xAEil\\x0Arel";
const char kShown[] = "ev\\u{202E}il\\x0Arel";
// A name typed into the create label dialog, and how it shows.
const char kTyped[] = "new\xE2\x80\xAElabel";
const char kTypedShown[] = "new\\u{202E}label";

QByteArray Bytes(const CZQString& text) { return QByteArray(text.GetSafeStringPtr(), int(text.GetLength())); }

// The versions the label (by its bytes) holds, as "repository/name@version".
// A list of one file of the Main repository, for the dialog to take over.
CMOXFileList* MainFileList(const char* name) {
    auto* files = new CMOXFileList();
    auto* file = new CMOXFileListObj();
    file->m_repositoryPath = "Main";
    file->m_name = name;
    files->AddMOXFileListObjToList(file, false, false);
    return files;
}

QStringList LabelFiles(CMOXClientDoc& doc, const char* name) {
    CMOXEnhancedLabelList* labels = nullptr;
    bool pending = false;
    doc.Comms()->GetEnhancedLabelList(labels, pending, "Main", "Main", CZQString());
    std::unique_ptr<CMOXEnhancedLabelList> ownedLabels(labels);
    const CMOXEnhancedLabel* label = labels ? labels->FindMOXLabelByName(CZQString(name), false) : nullptr;
    QStringList out;
    if (label) {
        CMOXEnhancedLabelFileList* files = nullptr;
        uint32_t position = 0, total = 0;
        doc.Comms()->GetLabelFileList(files, label->GetDBRecordID(), "Main", position, total);
        std::unique_ptr<CMOXEnhancedLabelFileList> owned(files);
        for (uint32_t i = 1; files && i <= files->GetCount(); ++i) {
            const CMOXEnhancedLabelFile* f = files->FetchMOXLabelFileAt(i);
            out << QString::fromUtf8(f->m_repository.GetSafeStringPtr()) + "/" +
                       QString::fromUtf8(f->m_fileName.GetSafeStringPtr()) + "@" + QString::number(f->m_version);
        }
    }
    if (labels) labels->EmptyListAndDeleteContents();
    out.sort();
    return out;
}

// Chooses the label entry: the seeded label by its bytes, or "<New label>".
// The texts of the box's entries are kept in listed.
bool ChooseLabel(QComboBox* combo, bool made, QStringList& listed) {
    for (int i = 0; i < combo->count(); ++i) listed << combo->itemText(i);
    const int row = made ? combo->findText(QStringLiteral("<New label>")) : FindShownName(*combo, kHostile);
    combo->setCurrentIndex(row);
    return row >= 0;
}

// The create label dialog answered with the typed name.
tmoxqtest::Step TypeNewLabel() {
    return tmoxqtest::On<CMOXCreateLabelDlg>([](CMOXCreateLabelDlg& d) {
        d.m_editName->setText(QString::fromUtf8(kTyped));
        d.m_buttonOK->click();
    });
}

}  // namespace

class ShownLabelNamesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { CMOXCreateLabelDlg::RegisterAsLabelCreator(); }

    // Each dialog from where its command opens it, with the seeded label
    // chosen or one made with "<New label>": the box lists the seeded name
    // escaped (and the made one by its shown form, current), and the
    // server's label of those very bytes is the one used.
    void labelBoxesShowAndSendTheName() {
        enum Dialog { kGet, kAddToLabel, kCheckIn };
        const struct Row {
            const char* name;
            Dialog dialog;
            bool made;
            QStringList labelled;  // the label's versions afterwards
        } rows[] = {
            {"get by label", kGet, false, {"Main/a.txt@1"}},
            {"add to label", kAddToLabel, false, {"Main/a.txt@1", "Main/b.txt@1"}},
            {"add to a new label", kAddToLabel, true, {"Main/b.txt@1"}},
            {"check in with the label", kCheckIn, false, {"Main/a.txt@3"}},
            {"check in with a new label", kCheckIn, true, {"Main/a.txt@3"}},
        };
        for (const Row& row : rows) {
            Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/a.txt text 2 2000 two\\n",
                       "file Main/b.txt text 1 1000 bee\\n", std::string("label ") + kSeedName + " Main/a.txt 1"});
            QVERIFY2(s.ok, row.name);
            QVERIFY2(s.LogInWithBranches(), row.name);
            const char* label = row.made ? kTyped : kHostile;
            QStringList listed, shown;
            QString current;
            bool chosen = false;
            int result = -1;
            if (row.dialog == kGet) {
                std::unique_ptr<CMOXFileListObj> item = tmoxqtest::RepositoryItem("Main", s.work.path());
                CMOXGetFilesDlg dialog(&s.doc, item.get(), "Main", false, nullptr);
                auto* list = new CMOXFileList();
                list->AddMOXFileListObjToList(item->Clone(), false, false);
                dialog.SetFilesToRetrieve(list, true);
                tmoxqtest::Driver driver({tmoxqtest::On<CMOXGetFilesDlg>([&](CMOXGetFilesDlg& d) {
                    d.m_comboGetByType->setCurrentIndex(2);
                    chosen = ChooseLabel(d.m_comboLabel, false, listed);
                    current = d.m_comboLabel->currentText();
                    d.m_buttonOK->click();
                })});
                shown = driver.Run([&] { result = dialog.exec(); });
                CMOXRequestGetFileList sent;
                QVERIFY2(s.record.ReadLast(CMOXRequestGetFileList::kType, sent), row.name);
                QVERIFY2(Bytes(sent.m_label) == QByteArray(kHostile), row.name);
                QVERIFY2(tmoxtest::TempDir::read(s.work.file("a.txt")) == "one\n", row.name);
            } else if (row.dialog == kAddToLabel) {
                CMOXAddToLabelDlg dialog(&s.doc, "Main", "Main", nullptr, true);
                dialog.SetFilesToLabel(MainFileList("b.txt"));
                dialog.InitializeCtrls();
                chosen = ChooseLabel(dialog.m_comboLabel, row.made, listed);
                tmoxqtest::Driver driver({TypeNewLabel()});
                shown = driver.Run([&] { dialog.accept(); });
                current = dialog.m_comboLabel->currentText();
                result = dialog.result();
                CMOXRequestLabelFileOrDirectory sent;
                QVERIFY2(s.record.ReadLast(CMOXRequestLabelFileOrDirectory::kType, sent), row.name);
                QVERIFY2(Bytes(sent.m_label) == QByteArray(label), row.name);
            } else {
                QVERIFY2(s.CheckOut({CZQString("/")}) == 0, row.name);
                tmoxqtest::EditFile(s.work, "a.txt", "edited\n");
                CMOXCheckInDlg dialog(nullptr, &s.doc, "Main", nullptr, false, "Main");
                auto* files = new CMOXFileList();
                CMOXFileListObj* a = tmoxqtest::FileItem("a.txt", kMOXFileTypeText);
                a->m_checkedOutBy = "ann";
                files->AddMOXFileListObjToList(a, false, false);
                dialog.SetFilesToCheckin(files);
                files->EmptyListAndDeleteContents();
                delete files;
                tmoxqtest::Driver driver({tmoxqtest::On<CMOXCheckInDlg>([&](CMOXCheckInDlg& d) {
                                              d.m_editComments->setPlainText("work");
                                              d.m_checkLabel->setChecked(true);
                                              chosen = ChooseLabel(d.m_comboLabel, row.made, listed);
                                              d.m_buttonOK->click();
                                              current = d.m_comboLabel->currentText();
                                              if (d.isVisible()) d.reject();
                                          }),
                                          TypeNewLabel()});
                shown = driver.Run([&] { result = dialog.exec(); });
                QVERIFY2(tmoxtest::TempDir::read(s.work.file("a.txt")) == "edited\n", row.name);
            }
            QVERIFY2(chosen, row.name);
            QVERIFY2(shown.isEmpty(), qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(result == 1, row.name);
            QVERIFY2(listed.contains(QString::fromUtf8(kShown)), qPrintable(QString(row.name) + ": " + listed.join("|")));
            QVERIFY2(!listed.contains(QString::fromUtf8(kHostile)), row.name);
            QVERIFY2(current == QString::fromUtf8(row.made ? kTypedShown : kShown),
                     qPrintable(QString(row.name) + ": " + current));
            QVERIFY2(LabelFiles(s.doc, label) == row.labelled,
                     qPrintable(QString(row.name) + ": " + LabelFiles(s.doc, label).join(",")));
        }
    }

    // Add to Label lists no hidden label; one picked with Select... is added
    // escaped, and labelling with it sends its own bytes.
    void hiddenLabelPickedWithSelect() {
        Session s({"file Main/b.txt text 1 1000 bee\\n"});
        QVERIFY(s.ok);
        QVERIFY(s.LogInWithBranches());
        CZQString name(kHostile), comment;
        uint32_t id = kMOXNoLabelID;
        QCOMPARE(int(s.doc.Comms()->UpdateLabel(name, comment, "Main", CZQString(), true, id, true, false, 0, 0)), 0);
        CMOXAddToLabelDlg dialog(&s.doc, "Main", "Main", nullptr, true);
        dialog.SetFilesToLabel(MainFileList("b.txt"));
        dialog.InitializeCtrls();
        QCOMPARE(FindShownName(*dialog.m_comboLabel, kHostile), -1);
        MOXOpeners::Install<CMOXLabelSelector>([](CMOXClientDoc*, QWidget*, const CZQString&, const CZQString&,
                                                  CMOXEnhancedLabelList* copy) {
            if (copy) copy->EmptyListAndDeleteContents();
            delete copy;
            CMOXLabelChoice choice;
            choice.accepted = true;
            choice.name = kHostile;
            return choice;
        });
        dialog.m_buttonBrowseLabels->click();
        MOXOpeners::Install<CMOXLabelSelector>({});
        QCOMPARE(dialog.m_comboLabel->currentText(), QString::fromUtf8(kShown));
        tmoxqtest::Driver driver({});
        const QStringList shown = driver.Run([&] { dialog.accept(); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        CMOXRequestLabelFileOrDirectory sent;
        QVERIFY(s.record.ReadLast(CMOXRequestLabelFileOrDirectory::kType, sent));
        QCOMPARE(Bytes(sent.m_label), QByteArray(kHostile));
        QCOMPARE(sent.m_labelId, id);
        QCOMPARE(LabelFiles(s.doc, kHostile), QStringList{"Main/b.txt@1"});
    }
};

TMOX_QTEST_CLASS(ShownLabelNamesTest)
#include "ShownLabelNames_test.moc"
