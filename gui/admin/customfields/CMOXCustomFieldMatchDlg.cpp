#include "gui/admin/customfields/CMOXCustomFieldMatchDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegExp>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/VRQtListUtils.h"

const char* const gslistComboIsIsNot[] = {"is", "is not", nullptr};
const char* const gslistComboIsIsNotIsNotSet[] = {"is", "is not", "is not set", nullptr};
const char* const gslistComboDoesDoesNot[] = {"does", "does not", nullptr};
const char* const gslistComboEqualityComparator[] = {"equal to", "less than", "greater than", "between", nullptr};
const char* const gslistComboTextComparator[] = {"match", "match regular expression", nullptr};

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("CustomFieldMatch", text); }

constexpr int kNotSetIndex = 2;
constexpr int kRegularExpressionIndex = 1;
constexpr int kIntFloor = -2147483647;
constexpr int kIntCeiling = 2147483647;

QVBoxLayout* OuterLayout(QWidget* dialog) {
    auto* outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(11, 11, 11, 11);
    outer->setSpacing(6);
    return outer;
}

QHBoxLayout* ValueRow() {
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    return row;
}

}  // namespace

// ---------------------------------------------------------------- base

CMOXCustomFieldMatchDlg::CMOXCustomFieldMatchDlg(QWidget* parent, CMOXClientDoc* doc, const QString& title,
                                                 const QPixmap* icon, bool /*firstFlag*/, MOXDialogType kind)
    : CMOXDialog(doc, kind, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    if (!title.isEmpty()) setWindowTitle(title);
    if (icon) setWindowIcon(QIcon(*icon));
    setModal(true);
    setSizeGripEnabled(true);
    m_labelField = new QLabel(this);
    m_layoutButtons = new QHBoxLayout();
    m_layoutButtons->setSpacing(6);
    m_layoutButtons->setContentsMargins(0, 0, 0, 0);
    m_layoutButtons->addItem(new QSpacerItem(20, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    m_layoutButtons->addWidget(m_buttonBox);
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CMOXCustomFieldMatchDlg::SetF1HelpString(const QString& alias) {
    m_helpAlias = alias;
    m_helpAliasSet = true;
}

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

void CMOXCustomFieldMatchDlg::WriteHeader(CMOXRule& rule, CMOXRule::RuleTypeCategory category, uint32_t fieldId) {
    rule.m_category = category;
    if (fieldId != kKeepFieldID) rule.m_fieldID = fieldId;
}

// ---------------------------------------------------------------- number

CMOXCustomFieldNumberMatchDlg::CMOXCustomFieldNumberMatchDlg(QWidget* parent, CMOXClientDoc* doc,
                                                             const QString& title, const QPixmap* icon,
                                                             bool firstFlag, bool offerNotSet)
    : CMOXCustomFieldMatchDlg(parent, doc, title, icon, firstFlag, kMOXDialogType_CustomFieldNumberMatchDlg) {
    m_intValidator = new CVRLineEditNumericRangeValidator(this, kIntFloor, kIntCeiling);
    m_comboModifier = new QComboBox(this);
    PopulateQtComboBoxFromCharStringList(m_comboModifier,
                                         offerNotSet ? gslistComboIsIsNotIsNotSet : gslistComboIsIsNot);
    m_comboComparator = new QComboBox(this);
    PopulateQtComboBoxFromCharStringList(m_comboComparator, gslistComboEqualityComparator);
    m_editValue = new QLineEdit(this);
    m_editEndValue = new QLineEdit(this);
    for (QLineEdit* edit : {m_editValue, m_editEndValue}) {
        edit->setMinimumWidth(100);
        edit->setValidator(m_intValidator);
    }
    m_labelAnd = new QLabel(Tr("and"), this);
    QVBoxLayout* outer = OuterLayout(this);
    m_row = ValueRow();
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

void CMOXCustomFieldNumberMatchDlg::SetDataDescriptorLabel(const QString& text) {
    m_labelDescriptor = new QLabel(text, this);
    m_row->addWidget(m_labelDescriptor);
}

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

void CMOXCustomFieldNumberMatchDlg::slotComboIsIsNotChanged(int index) {
    const bool set = index != kNotSetIndex;
    m_comboComparator->setEnabled(set);
    m_editValue->setEnabled(set);
    m_editEndValue->setEnabled(set);
}

int CMOXCustomFieldNumberMatchDlg::GetIntValue() const { return m_editValue->text().toInt(); }

int CMOXCustomFieldNumberMatchDlg::GetIntEndValue() const { return m_editEndValue->text().toInt(); }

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
    const int value = std::min(std::max(GetIntValue(), m_intValidator->GetFloor()), m_intValidator->GetCeiling());
    rule.m_value = value;
    if (m_comboComparator->currentIndex() != kBetween) return;
    const int end = GetIntEndValue();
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
    QVBoxLayout* outer = OuterLayout(this);
    QHBoxLayout* row = ValueRow();
    for (QWidget* w : std::initializer_list<QWidget*>{m_labelField, m_comboDoes, m_comboMatchKind, m_editText})
        row->addWidget(w);
    outer->addLayout(row);
    outer->addWidget(m_checkMatchCase);
    outer->addLayout(m_layoutButtons);
    setMaximumHeight(sizeHint().height());
    connect(m_comboMatchKind, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXCustomFieldTextMatchDlg::slotComparatorComboChanged);
    slotComparatorComboChanged();
}

void CMOXCustomFieldTextMatchDlg::SetTextLimit(int limit) {
    m_editText->setMaxLength(limit);
    auto* previous = m_lengthValidator;
    m_lengthValidator = new CQtLengthValidator(limit, this);
    m_editText->setValidator(m_lengthValidator);
    delete previous;
}

void CMOXCustomFieldTextMatchDlg::SetCustomFieldLengthLimit(int limit) {
    if (limit < 1 || limit > kDefaultLengthLimit) return;
    m_lengthLimit = limit;
    slotComparatorComboChanged();
}

void CMOXCustomFieldTextMatchDlg::slotComparatorComboChanged() {
    const bool expression = m_comboMatchKind->currentIndex() == kRegularExpressionIndex;
    SetTextLimit(expression ? kDefaultLengthLimit : m_lengthLimit);
    if (expression) m_checkMatchCase->setChecked(false);
    m_checkMatchCase->setEnabled(!expression);
}

void CMOXCustomFieldTextMatchDlg::SetDataFromRule(const CMOXTextRule& rule) {
    m_comboDoes->setCurrentIndex(rule.m_does ? 0 : 1);
    m_comboMatchKind->setCurrentIndex(rule.m_regularExpression ? kRegularExpressionIndex : 0);
    m_editText->setText(ToQString(rule.m_pattern));
    m_checkMatchCase->setChecked(rule.m_matchCase != 0);
}

void CMOXCustomFieldTextMatchDlg::GetDataIntoRule(CMOXTextRule& rule, CMOXRule::RuleTypeCategory category,
                                                  uint32_t fieldId) const {
    WriteHeader(rule, category, fieldId);
    rule.m_does = m_comboDoes->currentIndex() == 0 ? 1 : 0;
    rule.m_regularExpression = m_comboMatchKind->currentIndex() == kRegularExpressionIndex ? 1 : 0;
    rule.m_pattern = CZQStringFromQString(m_editText->text());
    rule.m_matchCase = m_checkMatchCase->isChecked() ? 1 : 0;
}

void CMOXCustomFieldTextMatchDlg::accept() {
    if (m_comboMatchKind->currentIndex() == kRegularExpressionIndex) {
        const QRegExp expression(m_editText->text(), Qt::CaseSensitive);
        if (!expression.isValid()) {
            const QString text = Tr("Invalid regular expression: ") + expression.errorString() + ".";
            VRMessageBox(CZQStringFromQString(text), this, QMessageBox::Warning);
            return;
        }
    }
    QDialog::accept();
}
