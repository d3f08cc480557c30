/*
 * Builds the shared base of the restriction dialogs and those for numbers, texts, check boxes and
 * choices from a list. The base makes the field label, the button row and the help key handling;
 * each derived constructor places the label first and the button row last in its own layout.
 * SetDataFromRule turns rule codes into list positions, accept checks the entries where a dialog
 * needs it, and GetDataIntoRule writes the header and the values back. Rules store plain numbers
 * that follow the order of the string lists, so that order is part of the stored format.
 */
#include "gui/admin/customfields/CMOXCustomFieldMatchDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegExp>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

#include "gui/panes/customfields/CMOXSetCustomFieldValuesPane.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"
#include "records/CMOXEvent.h"
#include "records/CMOXSecurityGroup.h"
#include "records/CMOXZQDatabaseConfiguration.h"

// Each list ends with a null pointer in place of a count. "is" stands at 0 and "is not" at 1 in
// both modifier lists, which are also the values stored in m_modifier.
const char* const gslistComboIsIsNot[] = {"is", "is not", nullptr};
const char* const gslistComboIsIsNotIsNotSet[] = {"is", "is not", "is not set", nullptr};
const char* const gslistComboDoesDoesNot[] = {"does", "does not", nullptr};
const char* const gslistComboEqualityComparator[] = {"equal to", "less than", "greater than", "between", nullptr};
const char* const gslistComboTextComparator[] = {"match", "match regular expression", nullptr};
const char* const gslistComboBoolComparator[] = {"is checked", "is not checked", nullptr};
const char* const gslistComboIsIsNotInList[] = {"is in list", "is not in list", nullptr};
const char* const gslistComboIsIsNotInListIsNotSet[] = {"is in list", "is not in list", "is not set", nullptr};
// The first four entries match gslistComboEqualityComparator, so a position up to 3 means the same
// comparison in both lists.
const char* const gslistComboEqualityComparatorPlusInList[] = {"equal to", "less than", "greater than", "between",
                                                                "in list", nullptr};

// The order here is the order of the rows FillListWithEventTypes adds. The rows carry no type
// number of their own, so a row is matched to its type by its position in this table.
const int32_t sgFilterEventTypes[kFilterEventTypeCount] = {1,  3,  2,  9,  38, 34, 33, 30, 31, 4,  35, 36, 14, 13,
                                                           12, 5,  6,  10, 20, 29, 27, 28, 39, 11, 16, 15, 41};

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("CustomFieldMatch", text); }

constexpr int kNotSetIndex = 2;
constexpr int kRegularExpressionIndex = 1;
// One above the smallest 32-bit integer, which makes the range the same on both sides of zero.
constexpr int kIntFloor = -2147483647;
constexpr int kIntCeiling = 2147483647;

}  // namespace

QVBoxLayout* MOXMatchDialogLayout(QWidget* dialog) {
    auto* outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(11, 11, 11, 11);
    outer->setSpacing(6);
    return outer;
}

// The row has no parent yet: it belongs to nobody until the caller adds it to an outer layout.
QHBoxLayout* MOXMatchDialogRow() {
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    return row;
}

// ---------------------------------------------------------------- base

CMOXCustomFieldMatchDlg::CMOXCustomFieldMatchDlg(QWidget* parent, CMOXClientDoc* doc, const QString& title,
                                                 const QPixmap* icon, bool /*firstFlag*/, MOXDialogType kind)
    : CMOXDialog(doc, kind, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    // An empty title or a null icon leaves the window's own. The label is created without text or
    // place, and the button row without an outer layout: the derived constructor has to lay out
    // both, or the buttons are not arranged.
    if (!title.isEmpty()) setWindowTitle(title);
    if (icon) setWindowIcon(QIcon(*icon));
    setModal(true);
    setSizeGripEnabled(true);
    m_labelField = new QLabel(this);
    m_layoutButtons = MOXMatchDialogRow();
    m_layoutButtons->addItem(new QSpacerItem(20, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    m_layoutButtons->addWidget(m_buttonBox);
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool CMOXCustomFieldMatchDlg::event(QEvent* event) {
    // Show events go straight to QDialog, so whatever CMOXDialog::event does on showing is left
    // out for these dialogs; all other events still pass through it.
    if (event->type() == QEvent::Show) return QDialog::event(event);
    return CMOXDialog::event(event);
}

// The flag is kept apart from the text so that an alias set to an empty string still counts as set
// and the window title is not used instead.
void CMOXCustomFieldMatchDlg::SetF1HelpString(const QString& alias) {
    m_helpAlias = alias;
    m_helpAliasSet = true;
}

// F1 opens the help under the alias, or under the window title when none was set. The event is
// accepted so that it does not travel on to the parent. Without a document the key is handled like
// any other.
void CMOXCustomFieldMatchDlg::keyPressEvent(QKeyEvent* event) {
    CMOXClientDoc* doc = GetClientDoc();
    if (event->key() == Qt::Key_F1 && doc) {
        const QString alias = m_helpAliasSet ? m_helpAlias : windowTitle();
        doc->OnF1HelpByAlias(CZQStringFromQString(alias), CZQString(), this);
        event->accept();
        return;
    }
    CMOXDialog::keyPressEvent(event);
}

// kKeepFieldID leaves the rule's field number alone, for callers that have set it already; any
// other value replaces it. The category is written in both cases.
void CMOXCustomFieldMatchDlg::WriteHeader(CMOXRule& rule, CMOXRule::RuleTypeCategory category, uint32_t fieldId) {
    rule.m_category = category;
    if (fieldId != kKeepFieldID) rule.m_fieldID = fieldId;
}

void CMOXCustomFieldMatchDlg::FillListWithEventTypes(QListWidget* list) const {
    if (!list) return;
    for (int32_t type : sgFilterEventTypes) {
        CZQString text(CMOXEvent::GetBasicDescription(static_cast<MOXEventType>(type), true));
        // The texts of these three types go through the replacement of renamable field codes,
        // which needs the document; the others are added as they come.
        if (type == 9 || type == 33 || type == 34) QtReplaceRenamableFieldCodesInCZQString(text, GetClientDoc());
        list->addItem(ToQString(text));
    }
}

void CMOXCustomFieldMatchDlg::FillListWithCheckableEventTypes(QListWidget* list) const {
    if (!list) return;
    // Rows already in the list are left as they are: with two rows present, the loop starts at
    // index 2 and makes just the added ones checkable.
    const int first = list->count();
    FillListWithEventTypes(list);
    for (int i = first; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // Needed besides the flag: Qt draws no check box for an item that has no check state set.
        item->setCheckState(Qt::Unchecked);
    }
}

// The list counts from 1. Each entry carries the raw pointer of its connection as a void*, so a
// reader has to ask for that type, and the records must live as long as the box's data is used.
void CMOXCustomFieldMatchDlg::FillComboWithZQConnections(QComboBox* box, CMOXZQDatabaseConfigurationList* list) {
    if (!box || !list) return;
    for (uint32_t i = 1; i <= list->GetCount(); ++i) {
        CMOXZQDatabaseConfiguration* connection = list->GetZQDatabaseConfiguration(i);
        if (!connection) continue;
        AddShownName(*box, connection->GetConnectionName(), QVariant::fromValue(static_cast<void*>(connection)));
    }
}

// Shortens a text of digits until it is at most 4294967295, the largest unsigned 32-bit number,
// and returns true if it cut anything. "50000000000" is first cut to ten digits, "5000000000", and
// then, since 5 is above 4, to nine, "500000000". Nine digits or fewer fit without a look at them.
// The digits are not checked, so the caller has to keep other characters out.
bool CMOXCustomFieldMatchDlg::EnsureStringIsLessThanINVALID(CZQString& text) {
    bool cut = false;
    if (text.GetLength() >= 11) {
        text.TruncateAfterByte(10);
        cut = true;
    }
    if (text.GetLength() == 10) {
        static const char kLargest[] = "4294967295";
        const char* digits = text.GetSafeStringPtr();
        for (int i = 0; i < 10; ++i) {
            // Equal digits decide nothing; the first difference settles it. "4294967296" differs
            // at the last digit and becomes "429496729", while "4199999999" is smaller at the
            // second digit and stays, whatever follows.
            if (digits[i] == kLargest[i]) continue;
            if (digits[i] > kLargest[i]) {
                text.TruncateAfterByte(9);
                cut = true;
            }
            break;
        }
    }
    return cut;
}

// ---------------------------------------------------------------- number

CMOXCustomFieldNumberMatchDlg::CMOXCustomFieldNumberMatchDlg(QWidget* parent, CMOXClientDoc* doc,
                                                             const QString& title, const QPixmap* icon,
                                                             bool firstFlag, bool offerNotSet)
    : CMOXCustomFieldMatchDlg(parent, doc, title, icon, firstFlag, kMOXDialogType_CustomFieldNumberMatchDlg) {
    Build(offerNotSet);
}

// The argument after firstFlag is floatMode here but offerNotSet in the other constructor, so
// adding or dropping one changes what the flag before it means. m_floatMode is set before Build
// runs, because Build chooses the validators by it.
CMOXCustomFieldNumberMatchDlg::CMOXCustomFieldNumberMatchDlg(QWidget* parent, CMOXClientDoc* doc,
                                                             const QString& title, const QPixmap* icon,
                                                             bool firstFlag, bool floatMode, bool offerNotSet)
    : CMOXCustomFieldMatchDlg(parent, doc, title, icon, firstFlag, kMOXDialogType_CustomFieldNumberMatchDlg),
      m_floatMode(floatMode) {
    Build(offerNotSet);
}

// QLocale is not a QObject, so no parent deletes it; the validators and widgets belong to the
// dialog.
CMOXCustomFieldNumberMatchDlg::~CMOXCustomFieldNumberMatchDlg() { delete m_locale; }

// Creates both validators whatever the mode, since the integer GetDataIntoRule takes its limits
// from m_intValidator. The signals are connected last, so filling the boxes runs no slot; exec
// sets the first state instead.
void CMOXCustomFieldNumberMatchDlg::Build(bool offerNotSet) {
    m_intValidator = new CVRLineEditNumericRangeValidator(this, kIntFloor, kIntCeiling);
    m_floatValidator = new CVRLineEditValidator(this, CVRLineEditValidator::TypeSignedDecimal, 20);
    m_locale = new QLocale();
    // Numbers are written without group separators and refused with them, so a text this locale
    // writes can be read back by it, and SettleFloat does not see a separator as a difference.
    m_locale->setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    m_comboModifier = new QComboBox(this);
    PopulateQtComboBoxFromCharStringList(m_comboModifier,
                                         offerNotSet ? gslistComboIsIsNotIsNotSet : gslistComboIsIsNot);
    m_comboComparator = new QComboBox(this);
    PopulateQtComboBoxFromCharStringList(m_comboComparator, gslistComboEqualityComparator);
    m_editValue = new QLineEdit(this);
    m_editEndValue = new QLineEdit(this);
    for (QLineEdit* edit : {m_editValue, m_editEndValue}) {
        edit->setMinimumWidth(100);
        if (m_floatMode)
            edit->setValidator(m_floatValidator);
        else
            edit->setValidator(m_intValidator);
    }
    m_labelAnd = new QLabel(Tr("and"), this);
    QVBoxLayout* outer = MOXMatchDialogLayout(this);
    m_row = MOXMatchDialogRow();
    for (QWidget* w : std::initializer_list<QWidget*>{m_labelField, m_comboModifier, m_comboComparator, m_editValue,
                                                      m_labelAnd, m_editEndValue})
        m_row->addWidget(w);
    outer->addLayout(m_row);
    outer->addLayout(m_layoutButtons);
    if (offerNotSet)
        connect(m_comboModifier, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &CMOXCustomFieldNumberMatchDlg::slotComboIsIsNotChanged);
    connect(m_comboComparator, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXCustomFieldNumberMatchDlg::slotComparatorComboChanged);
}

// The label goes to the right end of the row, after the second value. It has to be added before
// exec, which measures the dialog.
void CMOXCustomFieldNumberMatchDlg::SetDataDescriptorLabel(const QString& text) {
    m_labelDescriptor = new QLabel(text, this);
    m_row->addWidget(m_labelDescriptor);
}

// The size is fixed here and not in the constructor, because a descriptor label may have been
// added since. The slot call is needed for a dialog left at "equal to": its index never changed,
// so no signal has hidden the "and" and the second value yet.
int CMOXCustomFieldNumberMatchDlg::exec() {
    adjustSize();
    setMaximumHeight(sizeHint().height());
    slotComparatorComboChanged();
    return CMOXDialog::exec();
}

void CMOXCustomFieldNumberMatchDlg::slotComparatorComboChanged() {
    const bool between = m_comboComparator->currentIndex() == kBetween;
    m_labelAnd->setVisible(between);
    m_editEndValue->setVisible(between);
}

// The boxes are disabled but keep their text, and GetDataIntoRule still reads them when "is not
// set" is chosen.
void CMOXCustomFieldNumberMatchDlg::slotComboIsIsNotChanged(int index) {
    const bool set = index != kNotSetIndex;
    m_comboComparator->setEnabled(set);
    m_editValue->setEnabled(set);
    m_editEndValue->setEnabled(set);
}

// Empty or unreadable text gives 0 here, as in the three getters below, so a value left empty is
// stored as 0.
int CMOXCustomFieldNumberMatchDlg::GetIntValue() const { return m_editValue->text().toInt(); }

int CMOXCustomFieldNumberMatchDlg::GetIntEndValue() const { return m_editEndValue->text().toInt(); }

double CMOXCustomFieldNumberMatchDlg::GetFloatValue() const { return m_locale->toDouble(m_editValue->text()); }

double CMOXCustomFieldNumberMatchDlg::GetFloatEndValue() const { return m_locale->toDouble(m_editEndValue->text()); }

// A modifier other than 0 and 2 is shown as "is not", and 2 is skipped when the box has no third
// entry. An unknown comparison leaves its box alone. Values are shown with six significant digits:
// 1234.5678 appears as 1234.57. The second value is filled for "between" (4) and otherwise keeps
// its text.
void CMOXCustomFieldNumberMatchDlg::SetDataFromRule(const CMOXFloatRule& rule) {
    const int modifier = rule.m_modifier == 2 ? 2 : (rule.m_modifier != 0 ? 1 : 0);
    if (modifier < m_comboModifier->count()) m_comboModifier->setCurrentIndex(modifier);
    if (rule.m_comparison >= 1 && rule.m_comparison <= 4) m_comboComparator->setCurrentIndex(rule.m_comparison - 1);
    m_editValue->setText(m_locale->toString(rule.m_value, 'g', 6));
    if (rule.m_comparison == 4) m_editEndValue->setText(m_locale->toString(rule.m_secondValue, 'g', 6));
}

void CMOXCustomFieldNumberMatchDlg::GetDataIntoRule(CMOXFloatRule& rule, CMOXRule::RuleTypeCategory category,
                                                    uint32_t fieldId) const {
    WriteHeader(rule, category, fieldId);
    rule.m_modifier = static_cast<int16_t>(m_comboModifier->currentIndex());
    rule.m_comparison = static_cast<int16_t>(m_comboComparator->currentIndex() + 1);
    const double value = GetFloatValue();
    rule.m_value = value;
    // Outside "between" the rule's m_secondValue keeps what it held.
    if (m_comboComparator->currentIndex() != kBetween) return;
    const double end = GetFloatEndValue();
    // The ends are put in order, so 10 and 3 are stored as 3 and 10 and the user may enter them
    // either way round.
    rule.m_value = std::min(value, end);
    rule.m_secondValue = std::max(value, end);
}

// Brings the typed number into its canonical text and asks first if that changes anything. The
// texts are compared, not the values, so another spelling of the same number can raise the
// question too. An empty field passes without a question and is read as 0 later. Returns false
// when the user refuses, with the focus on the field and its text untouched.
bool CMOXCustomFieldNumberMatchDlg::SettleFloat(QLineEdit* edit) {
    const QString typed = edit->text();
    if (typed.isEmpty()) return true;
    const QString rounded = MOXCustomFieldCanonicalFloatText(m_locale->toDouble(typed), *m_locale);
    if (rounded == typed) return true;
    const QString question =
        QString("The float value needs to be rounded and will be modified from %1 to %2.").arg(typed, rounded);
    // The answer is the number of the button: 0 is OK, and anything else counts as a refusal.
    if (VRAskBox(CZQStringFromQString(question), this, QMessageBox::Warning, "OK", "Cancel", nullptr,
                 CZQString(kMOXProductName), 0, 1) != 0) {
        edit->setFocus(Qt::OtherFocusReason);
        return false;
    }
    edit->setText(rounded);
    return true;
}

// In decimal mode each value in use is settled before the dialog closes, and a refusal keeps it
// open. The second one is looked at for "between" alone: otherwise it is hidden, and a question
// about it would put the focus on a field the user cannot see.
void CMOXCustomFieldNumberMatchDlg::accept() {
    if (m_floatMode) {
        if (!SettleFloat(m_editValue)) return;
        if (m_comboComparator->currentIndex() == kBetween && !SettleFloat(m_editEndValue)) return;
    }
    QDialog::accept();
}

// Follows the same rules for modifier and comparison as the decimal version, but shows the
// integers in full.
void CMOXCustomFieldNumberMatchDlg::SetDataFromRule(const CMOXIntegerRule& rule) {
    const int modifier = rule.m_modifier == 2 ? 2 : (rule.m_modifier != 0 ? 1 : 0);
    if (modifier < m_comboModifier->count()) m_comboModifier->setCurrentIndex(modifier);
    if (rule.m_comparison >= 1 && rule.m_comparison <= 4) m_comboComparator->setCurrentIndex(rule.m_comparison - 1);
    m_editValue->setText(QString::number(rule.m_value));
    if (rule.m_comparison == 4) m_editEndValue->setText(QString::number(rule.m_secondValue));
}

void CMOXCustomFieldNumberMatchDlg::GetDataIntoRule(CMOXIntegerRule& rule, CMOXRule::RuleTypeCategory category,
                                                    uint32_t fieldId) const {
    WriteHeader(rule, category, fieldId);
    rule.m_modifier = static_cast<int16_t>(m_comboModifier->currentIndex());
    rule.m_comparison = static_cast<int16_t>(m_comboComparator->currentIndex() + 1);
    // Held within the validator's range: -2147483648 can be read as an int but lies below the
    // floor, so it becomes -2147483647.
    const int value = std::min(std::max(GetIntValue(), m_intValidator->GetFloor()), m_intValidator->GetCeiling());
    rule.m_value = value;
    if (m_comboComparator->currentIndex() != kBetween) return;
    const int end = GetIntEndValue();
    // Sorted as in the decimal version: 9 and 4 are stored as 4 and 9.
    rule.m_value = std::min(value, end);
    rule.m_secondValue = std::max(value, end);
}

// ---------------------------------------------------------------- text

CMOXCustomFieldTextMatchDlg::CMOXCustomFieldTextMatchDlg(QWidget* parent, CMOXClientDoc* doc, const QString& title,
                                                         const QPixmap* icon, bool firstFlag)
    : CMOXCustomFieldMatchDlg(parent, doc, title, icon, firstFlag, kMOXDialogType_CustomFieldTextMatchDlg) {
    m_comboDoes = new QComboBox(this);
    PopulateQtComboBoxFromCharStringList(m_comboDoes, gslistComboDoesDoesNot);
    m_comboMatchKind = new QComboBox(this);
    PopulateQtComboBoxFromCharStringList(m_comboMatchKind, gslistComboTextComparator);
    m_editText = new QLineEdit(this);
    m_editText->setMinimumWidth(150);
    m_checkMatchCase = new QCheckBox(Tr("&Match case"), this);
    QVBoxLayout* outer = MOXMatchDialogLayout(this);
    QHBoxLayout* row = MOXMatchDialogRow();
    for (QWidget* w : std::initializer_list<QWidget*>{m_labelField, m_comboDoes, m_comboMatchKind, m_editText})
        row->addWidget(w);
    outer->addLayout(row);
    outer->addWidget(m_checkMatchCase);
    outer->addLayout(m_layoutButtons);
    setMaximumHeight(sizeHint().height());
    connect(m_comboMatchKind, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXCustomFieldTextMatchDlg::slotComparatorComboChanged);
    // The box already stands at its first entry and sends no signal for it, so the length limit
    // and validator are set by this call.
    slotComparatorComboChanged();
}

// Sets the limit on the edit and on a fresh validator. QLineEdit cuts text that is longer than a
// new maximum, so lowering the limit can shorten what was typed. The former validator is deleted
// after the edit has the new one; as a child of the dialog it would otherwise stay until the
// dialog goes, one more for each change of kind.
void CMOXCustomFieldTextMatchDlg::SetTextLimit(int limit) {
    m_editText->setMaxLength(limit);
    auto* previous = m_lengthValidator;
    m_lengthValidator = new CQtLengthValidator(limit, this);
    m_editText->setValidator(m_lengthValidator);
    delete previous;
}

// A limit below 1 or above kDefaultLengthLimit is ignored and the former one stays. While a
// regular expression is chosen the new limit is just remembered and takes effect on the change
// back to "match".
void CMOXCustomFieldTextMatchDlg::SetCustomFieldLengthLimit(int limit) {
    if (limit < 1 || limit > kDefaultLengthLimit) return;
    m_lengthLimit = limit;
    slotComparatorComboChanged();
}

// A regular expression may use the full default length whatever the field's own limit is. Its
// choice also unticks and disables "Match case"; going back enables the box again but does not
// restore the tick.
void CMOXCustomFieldTextMatchDlg::slotComparatorComboChanged() {
    const bool expression = m_comboMatchKind->currentIndex() == kRegularExpressionIndex;
    SetTextLimit(expression ? kDefaultLengthLimit : m_lengthLimit);
    if (expression) m_checkMatchCase->setChecked(false);
    m_checkMatchCase->setEnabled(!expression);
}

// The order matters: a changed match kind runs slotComparatorComboChanged, which sets the length
// limit and can untick "Match case". The text comes after it, so that a long expression is not cut
// to the field's limit, and the tick comes last, so that it is not cleared again.
void CMOXCustomFieldTextMatchDlg::SetDataFromRule(const CMOXTextRule& rule) {
    m_comboDoes->setCurrentIndex(rule.m_does ? 0 : 1);
    m_comboMatchKind->setCurrentIndex(rule.m_regularExpression ? kRegularExpressionIndex : 0);
    SetShownTextField(m_editText, rule.m_pattern);
    m_checkMatchCase->setChecked(rule.m_matchCase != 0);
}

// "does" is position 0 in its box but is stored as 1, so the number is turned round here and in
// SetDataFromRule.
void CMOXCustomFieldTextMatchDlg::GetDataIntoRule(CMOXTextRule& rule, CMOXRule::RuleTypeCategory category,
                                                  uint32_t fieldId) const {
    WriteHeader(rule, category, fieldId);
    rule.m_does = m_comboDoes->currentIndex() == 0 ? 1 : 0;
    rule.m_regularExpression = m_comboMatchKind->currentIndex() == kRegularExpressionIndex ? 1 : 0;
    rule.m_pattern = ShownFieldValue(m_editText);
    rule.m_matchCase = m_checkMatchCase->isChecked() ? 1 : 0;
}

// A regular expression that QRegExp cannot parse is reported with its error text, and the dialog
// stays open. It is taken through ShownFieldValue, as in GetDataIntoRule, so the text checked is
// the text stored. Plain text is accepted without a check.
void CMOXCustomFieldTextMatchDlg::accept() {
    if (m_comboMatchKind->currentIndex() == kRegularExpressionIndex) {
        const QRegExp expression(ToQString(ShownFieldValue(m_editText)), Qt::CaseSensitive);
        if (!expression.isValid()) {
            const QString text = Tr("Invalid regular expression: ") + expression.errorString() + ".";
            VRMessageBox(CZQStringFromQString(text), this, QMessageBox::Warning);
            return;
        }
    }
    QDialog::accept();
}

// ---------------------------------------------------------------- check box

CMOXCustomFieldBoolMatchDlg::CMOXCustomFieldBoolMatchDlg(QWidget* parent, CMOXClientDoc* doc, const QString& title,
                                                         const QPixmap* icon, bool firstFlag, bool standardEntries)
    : CMOXCustomFieldMatchDlg(parent, doc, title, icon, firstFlag, kMOXDialogType_CustomFieldBoolMatchDlg) {
    m_comboChoice = new QComboBox(this);
    // Without the standard entries the box stays empty and the caller fills it through
    // AddToSelectionList. The first entry then has to be the one that means checked, because the
    // rule goes by position.
    if (standardEntries) PopulateQtComboBoxFromCharStringList(m_comboChoice, gslistComboBoolComparator);
    QVBoxLayout* outer = MOXMatchDialogLayout(this);
    QHBoxLayout* row = MOXMatchDialogRow();
    row->addWidget(m_labelField);
    row->addWidget(m_comboChoice);
    row->addItem(new QSpacerItem(20, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    outer->addLayout(row);
    outer->addLayout(m_layoutButtons);
    setMaximumHeight(sizeHint().height());
}

// The number is stored with the entry, but GetDataIntoRule does not read it.
void CMOXCustomFieldBoolMatchDlg::AddToSelectionList(const QString& text, int data) { m_comboChoice->addItem(text, data); }

void CMOXCustomFieldBoolMatchDlg::SetDataFromRule(const CMOXCheckBoxRule& rule) {
    m_comboChoice->setCurrentIndex(rule.m_checked ? 0 : 1);
}

void CMOXCustomFieldBoolMatchDlg::GetDataIntoRule(CMOXCheckBoxRule& rule, CMOXRule::RuleTypeCategory category,
                                                  uint32_t fieldId) const {
    WriteHeader(rule, category, fieldId);
    // The first position is stored as 1 and any other as 0, an empty box (-1) included.
    rule.m_checked = m_comboChoice->currentIndex() == 0 ? 1 : 0;
}

// ---------------------------------------------------------------- choice

CMOXCustomFieldComboMatchDlg::CMOXCustomFieldComboMatchDlg(QWidget* parent, CMOXClientDoc* doc, const QString& title,
                                                           const QPixmap* icon, bool firstFlag, bool alwaysPositive,
                                                           bool noModifier)
    : CMOXCustomFieldMatchDlg(parent, doc, title, icon, firstFlag, kMOXDialogType_CustomFieldComboMatchDlg),
      m_alwaysPositive(alwaysPositive) {
    // Three forms: a fixed "is" when just a positive match is possible, a box with "is" and "is
    // not" otherwise, and neither of them with noModifier. The pointers of what is not built stay
    // null, which the later code tests.
    if (alwaysPositive && !noModifier) m_labelIs = new QLabel(Tr("is"), this);
    if (!alwaysPositive && !noModifier) {
        m_comboModifier = new QComboBox(this);
        PopulateQtComboBoxFromCharStringList(m_comboModifier, gslistComboIsIsNot);
    }
    m_comboValue = new QComboBox(this);
    m_comboValue->setMinimumWidth(175);
    QVBoxLayout* outer = MOXMatchDialogLayout(this);
    m_row = MOXMatchDialogRow();
    m_row->addWidget(m_labelField);
    if (m_labelIs) m_row->addWidget(m_labelIs);
    if (m_comboModifier) m_row->addWidget(m_comboModifier);
    m_row->addWidget(m_comboValue);
    m_row->addItem(new QSpacerItem(20, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    outer->addLayout(m_row);
    outer->addLayout(m_layoutButtons);
    // The height is fixed by this one row; labels added later join the same row.
    setMaximumHeight(sizeHint().height());
}

// An alias given through SetF1HelpString comes before the fixed one; AddGroupListToSelectionList
// sets one of its own that way.
CZQString CMOXCustomFieldComboMatchDlg::GetF1HelpAlias() {
    return m_helpAliasSet ? CZQStringFromQString(m_helpAlias) : CZQString("RestrictionList");
}

void CMOXCustomFieldComboMatchDlg::SetSecondaryLabelText(const QString& text) {
    m_labelSecondary = new QLabel(text, this);
    // The value box is looked up at each call, so the two labels can be set in either order. With
    // the field label at 0, the modifier at 1 and the value at 2, this label takes 2 and moves the
    // value to 3; the tertiary label then goes to 4, ahead of the spacer.
    m_row->insertWidget(m_row->indexOf(m_comboValue), m_labelSecondary);
}

void CMOXCustomFieldComboMatchDlg::SetTertiaryLabelText(const QString& text) {
    m_labelTertiary = new QLabel(text, this);
    m_row->insertWidget(m_row->indexOf(m_comboValue) + 1, m_labelTertiary);
}

void CMOXCustomFieldComboMatchDlg::AddToSelectionList(const QString& text, int data) {
    m_comboValue->addItem(text, data);
}

// Adds the security groups in sorted order, each with its record number as data. The help alias is
// changed even if no document, cache or list is there and nothing can be added.
void CMOXCustomFieldComboMatchDlg::AddGroupListToSelectionList() {
    SetF1HelpString("RestrictionSecurityGroup");
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->ClientCache()) return;
    // The list is a copy owned here and freed on return; the entries keep just the shown name and
    // the number, so nothing in the box points into it.
    std::unique_ptr<CMOXSecurityGroupList> groups(doc->ClientCache()->GetSecurityGroupSummaryListCopyForEdit(nullptr));
    if (!groups) return;
    groups->Sort();
    for (uint32_t i = 1; i <= groups->GetCount(); ++i)
        if (const CMOXSecurityGroup* group = groups->FetchMOXSecurityGroupAt(i))
            AddToSelectionList(ToShownQString(group->m_name), static_cast<int>(group->GetDBRecordID()));
}

// Gives 0 when nothing is selected, which cannot be told from an entry whose own number is 0.
int CMOXCustomFieldComboMatchDlg::GetSelectedListData() const {
    return m_comboValue->currentIndex() < 0 ? 0 : m_comboValue->currentData(Qt::UserRole).toInt();
}

// Without a modifier box the match counts as positive.
bool CMOXCustomFieldComboMatchDlg::GetIsPositiveMatch() const {
    return m_alwaysPositive || !m_comboModifier || m_comboModifier->currentIndex() == 0;
}

// Takes the first entry with this number, should several carry it. If none does, the selection
// stays as it was, so the box has to be filled before a rule is loaded.
void CMOXCustomFieldComboMatchDlg::SelectData(int data) {
    for (int i = 0; i < m_comboValue->count(); ++i)
        if (m_comboValue->itemData(i, Qt::UserRole).toInt() == data) {
            m_comboValue->setCurrentIndex(i);
            return;
        }
}

void CMOXCustomFieldComboMatchDlg::SetDataFromRule(const CMOXIntegerRule& rule) {
    // Any modifier other than 0 is shown as "is not"; this dialog has no "is not set" entry.
    if (m_comboModifier) m_comboModifier->setCurrentIndex(rule.m_modifier != 0 ? 1 : 0);
    SelectData(rule.m_value);
}

// Selects by the event number among the entries' data and leaves the modifier box as it is.
void CMOXCustomFieldComboMatchDlg::SetDataFromTriggerEvent(short eventId) { SelectData(eventId); }

void CMOXCustomFieldComboMatchDlg::GetDataIntoRule(CMOXIntegerRule& rule, CMOXRule::RuleTypeCategory category,
                                                   uint32_t fieldId) const {
    WriteHeader(rule, category, fieldId);
    // Without a modifier box the rule gets 0, the same number as "is".
    rule.m_modifier = static_cast<int16_t>(m_comboModifier ? m_comboModifier->currentIndex() : 0);
    rule.m_value = GetSelectedListData();
}
