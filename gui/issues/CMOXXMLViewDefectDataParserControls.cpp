// The item data parser's controls: one value into one control, the stacked
// pages of records switched by a master control, the custom field controls
// and the finishing step after the walk.
#include <algorithm>

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextDocument>
#include <QTreeWidget>
#include <QUrl>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/VRQtLayoutUtils.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/views/CMOXQTextEdit.h"
#include "gui/framework/widgets/CVRQTabWidget.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "gui/issues/CMOXXMLViewDefectDataParser.h"

// The null at the end is what stops the loops over these tables. The finishing step reads the
// first three entries of this one by index, so it must keep at least three titles.
const char* const gslistDefaultColumnTextAttachments[] = {"File Name", "Last Modified", "Size", nullptr};
// The finishing step asks for the first four titles only, which leaves "Other Information" out of
// the default headings.
const char* const gslistDefaultColumnTextWorkflow[] = {"Event", "Date", "Who", "Notes", "Other Information",
                                                        nullptr};
// Serves both the source control list and, through ParseChangelistForZQVersion7, the changelist
// rows, so a change here shows in both.
const char* const gslistDefaultColumnTextZAZO[] = {"File Name", "Fixed Revision", "Date/Time Fixed", nullptr};
const char* const gslistDefaultColumnTextEmail[] = {"Sender", "Date/Time", "Replies", "Has Attachment", "Subject",
                                                     nullptr};
const char* const gslistDefaultColumnTextLinks[] = {"Definition", "Comment", nullptr};
const char* const gslistDefaultColumnTextLinkData[] = {"Relation", "#", "Item Type", "Summary", "Status", nullptr};
const char* const gslistDefaultColumnTextFolders[] = {"Path", nullptr};
const char* const gslistDefaultColumnTextHistory[] = {"Date", "Who", "Information about the modification", nullptr};

namespace {

// Month and day come without leading zeros, as in 3/7/2024. A text in another form gives an
// invalid date, which QDateEdit ignores, so the control keeps the date it had.
const char kDateFormat[] = "M/d/yyyy";
const char kDateTimeFormat[] = "M/d/yyyy hh:mm:ss";
// A number is added to make the name of each image, URLToReplace0 and so on; the text and the
// document's resources must use the same names.
const char kImageName[] = "URLToReplace";

// A negative count takes all titles up to the null; otherwise at most that many are taken, and
// never past the null.
QStringList Titles(const char* const* table, int count = -1) {
    QStringList titles;
    for (int i = 0; table[i] && (count < 0 || i < count); ++i) titles << QString::fromUtf8(table[i]);
    return titles;
}

// The value spans of the "src" attributes of the text's "img" tags (any
// letter case), as (start, length).
QList<QPair<int, int>> ImageSourceSpans(const QString& html) {
    // Spans are collected in the order of the text and don't overlap, which PopulateQTextEdit
    // needs to replace them from the back. For <img src="QUJD"> the value starts at 10 and the
    // span is (10, 4).
    QList<QPair<int, int>> spans;
    int at = 0;
    while ((at = html.indexOf(QLatin1String("<img"), at, Qt::CaseInsensitive)) >= 0) {
        // The tag ends at the first '>', even one within quotes. A tag that is never closed is
        // read to the end of the text.
        const int end = html.indexOf(QLatin1Char('>'), at);
        const int stop = end < 0 ? html.size() : end;
        int i = at + 4;
        while (i < stop) {
            while (i < stop && html.at(i).isSpace()) ++i;
            const int nameStart = i;
            while (i < stop && !html.at(i).isSpace() && html.at(i) != QLatin1Char('=') &&
                   html.at(i) != QLatin1Char('/'))
                ++i;
            const QString name = html.mid(nameStart, i - nameStart);
            while (i < stop && html.at(i).isSpace()) ++i;
            // An attribute without '=' has no value and is passed over. At a '/' the name is empty
            // and nothing has been consumed, so one step is forced; without it the loop would stay
            // on that character for ever.
            if (i >= stop || html.at(i) != QLatin1Char('=')) {
                if (i == nameStart) ++i;
                continue;
            }
            ++i;
            while (i < stop && html.at(i).isSpace()) ++i;
            int valueStart = i, valueEnd = i;
            // A quoted value runs to the same kind of quote, so the other kind may stand inside
            // it. If the closing quote is missing or lies beyond the tag, the value ends with the
            // tag.
            if (i < stop && (html.at(i) == QLatin1Char('"') || html.at(i) == QLatin1Char('\''))) {
                const QChar quote = html.at(i);
                valueStart = i + 1;
                valueEnd = html.indexOf(quote, valueStart);
                if (valueEnd < 0 || valueEnd > stop) valueEnd = stop;
                i = valueEnd + 1;
            } else {
                while (i < stop && !html.at(i).isSpace()) ++i;
                valueEnd = i;
            }
            if (name.compare(QLatin1String("src"), Qt::CaseInsensitive) == 0)
                spans.append(qMakePair(valueStart, valueEnd - valueStart));
        }
        // Goes on from the end of this tag, so the search moves forward even when the tag had no
        // attributes.
        at = stop;
    }
    return spans;
}

// Rich text of the tracker's data: links clicked in it open through the
// client document, web links only.
CMOXQTextEdit* Bound(CMOXQTextEdit* edit, CMOXClientDoc* doc) {
    // Hands back the pointer it was given, so that a new control can be bound in the same
    // expression that creates it.
    edit->SetClientDoc(doc);
    edit->SetOpensWebLinksOnly(true);
    return edit;
}

// A text of the tracker's data as a row of one line shows it.
QString ShownLine(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return ToShownQText(bytes.constData(), static_cast<size_t>(bytes.size()), false);
}

void ReadOnlyLook(QLineEdit* edit) { SetQtWidgetReadOnly(edit, QColor(), true); }
void ReadOnlyLook(QTextEdit* edit) { SetQtWidgetReadOnly(edit, QColor(), true); }
void ReadOnlyLook(QTreeWidget* tree) { SetQtWidgetReadOnly(tree, QColor(), true); }

}  // namespace

// Writes a value into a control the form already has. Class and name must both match, so a name
// held by another kind of widget changes nothing. An invisible value hides the control, but a
// visible one doesn't show a control that is already hidden. Kinds without a case, such as check
// boxes, are ignored.
void CMOXXMLViewDefectDataParser::PopulateControl(const QString& controlName, int kind, const QString& text,
                                                  bool visible, bool readOnly, const QIcon& icon) {
    if (controlName.isEmpty()) return;
    switch (kind) {
        case kKindLineEdit:
            if (auto* edit = Find<QLineEdit>(controlName)) {
                if (!visible) edit->hide();
                if (readOnly) ReadOnlyLook(edit);
                edit->setText(ShownLine(text));
            }
            break;
        case kKindLabel:
            if (auto* label = Find<QLabel>(controlName)) {
                if (!visible) label->hide();
                label->setText(ShownLine(text));
            }
            break;
        case kKindComboBox:
            if (auto* combo = Find<QComboBox>(controlName)) {
                if (!visible) combo->hide();
                combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
                // Values are added, not replaced: a second value for the same box becomes another
                // entry, while the first stays the one shown.
                combo->addItem(ShownLine(text));
                combo->setCurrentIndex(0);
                if (readOnly) combo->setEnabled(false);
            }
            break;
        case kKindDate:
            if (auto* date = Find<QDateEdit>(controlName)) {
                if (!visible) date->hide();
                // An empty or unreadable text gives an invalid date, and the control then keeps
                // its present one.
                date->setDate(QDate::fromString(text, QLatin1String(kDateFormat)));
                if (readOnly) {
                    date->setReadOnly(true);
                    date->setEnabled(false);
                }
            }
            break;
        case kKindRichText:
            if (auto* edit = Find<CMOXQTextEdit>(controlName)) {
                Bound(edit, m_doc);
                // Hiding and the read-only look are left to PopulateQTextEdit, which applies them
                // around setting the text.
                PopulateQTextEdit(edit, text, visible, readOnly);
            }
            break;
        case kKindTree:
            if (auto* tree = Find<QTreeWidget>(controlName)) {
                if (!visible) tree->hide();
                // The walk passes an empty text for trees, as their rows are added by ParseRowsAt;
                // an empty row would otherwise stand on top.
                if (!text.isEmpty()) tree->addTopLevelItem(new QTreeWidgetItem(QStringList{ShownLine(text)}));
                if (readOnly) ReadOnlyLook(tree);
            }
            break;
        case kKindSpinBox:
            if (auto* spin = Find<QSpinBox>(controlName)) {
                if (!visible) spin->hide();
                // Text that is no number counts as 0, and the spin box holds the value to its own
                // range.
                spin->setValue(text.toInt());
                if (readOnly) {
                    spin->setReadOnly(true);
                    spin->setEnabled(false);
                }
            }
            break;
        case kKindPushButton:
            if (auto* button = Find<QPushButton>(controlName)) {
                if (!visible) button->hide();
                // A button keeps the caption and icon of the form unless the data brings its own.
                if (!text.isEmpty()) button->setText(ShownLine(text));
                if (!icon.isNull()) button->setIcon(icon);
                if (readOnly) button->setEnabled(false);
            }
            break;
        default: break;
    }
}

// Copies the look into the label. Both pointers are null when the data had no required field spec,
// and the label then keeps its normal look.
void CMOXXMLViewDefectDataParser::ApplyRequiredLook(QLabel* label) const {
    if (m_requiredFont) label->setFont(*m_requiredFont);
    if (m_requiredPalette) label->setPalette(*m_requiredPalette);
}

void CMOXXMLViewDefectDataParser::PopulateLabel(const QString& text, const QString& labelName, bool visible,
                                                bool required, int alignment) {
    auto* label = Find<QLabel>(labelName);
    if (!label) return;
    label->setAlignment(Qt::Alignment(alignment));
    if (!visible) label->hide();
    label->setText(ShownLine(text));
    if (required) ApplyRequiredLook(label);
}

// The tracker's HTML is shown as sent: its escaped characters stay text. The
// images it carries as Base64 "src" values are registered with the control's
// document under names of their own, put in place of those values.
void CMOXXMLViewDefectDataParser::PopulateQTextEdit(QTextEdit* control, const QString& value, bool visible,
                                                    bool readOnly) {
    if (!control) return;
    QString html = value;
    // The spans belong to this state of the text. Until the replacing loop runs, the text must not
    // change, or the positions would point elsewhere.
    const QList<QPair<int, int>> spans = ImageSourceSpans(html);
    QStringList sources;
    for (const auto& span : spans) {
        const QString source = html.mid(span.first, span.second);
        // An image used several times is decoded and registered once, and all its places share one
        // name.
        if (!source.isEmpty() && !sources.contains(source)) sources.append(source);
    }
    // Sorting happens before the numbers are given out. From here on the list must keep its order,
    // as both loops below take an image's number from its position in it.
    std::sort(sources.begin(), sources.end());
    QList<QPair<QString, QPixmap>> kept;
    for (int n = 0; n < sources.size(); ++n) {
        const QString name = QLatin1String(kImageName) + QString::number(n);
        const QImage image = MOXDecodeBoundedBase64Image(sources.at(n));
        // An image that can't be decoded gets no resource, but its name is still used below. A
        // non-empty "src" is therefore replaced in any case, and its old value does not reach the
        // control.
        if (!image.isNull()) kept.append(qMakePair(name, QPixmap::fromImage(image)));
    }
    // Works from the back so that the spans still to come stay valid. URLToReplace0 has 13
    // characters: put in place of a value of 4, it would move everything after it by 9.
    for (int i = spans.size() - 1; i >= 0; --i) {
        const int n = sources.indexOf(html.mid(spans.at(i).first, spans.at(i).second));
        if (n >= 0) html.replace(spans.at(i).first, spans.at(i).second, QLatin1String(kImageName) + QString::number(n));
    }
    if (!visible) control->hide();
    control->setHtml(html);
    if (readOnly) ReadOnlyLook(control);
    for (const auto& image : kept)
        control->document()->addResource(QTextDocument::ImageResource, QUrl(image.first), image.second);
    // The text was set before its images were registered. Marking the whole document as changed
    // has it laid out again, this time with the images.
    if (!kept.isEmpty()) control->document()->markContentsDirty(0, control->document()->characterCount());
}

// Gets the control itself and not its name, since most pages of a stack have no name to be found
// by. The value is written according to the class of the widget; the kind only decides who hides
// it.
void CMOXXMLViewDefectDataParser::WriteConnectedValue(QWidget* control, int kind, const QString& text, bool visible,
                                                      bool readOnly) {
    // Rich text is left out because PopulateQTextEdit does its own hiding.
    if (kind != kKindRichText && !visible) control->hide();
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(ShownLine(text));
        if (readOnly) ReadOnlyLook(edit);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(ShownLine(text));
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // A new page's box is empty, and Qt makes the first entry added to it the current one.
        combo->addItem(ShownLine(text));
        if (readOnly) combo->setEnabled(false);
    } else if (auto* date = qobject_cast<QDateEdit*>(control)) {
        date->setDate(QDate::fromString(text, QLatin1String(kDateFormat)));
        if (readOnly) {
            date->setReadOnly(true);
            date->setEnabled(false);
        }
    } else if (auto* rich = qobject_cast<QTextEdit*>(control)) {
        PopulateQTextEdit(rich, text, visible, readOnly);
    } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
        spin->setValue(text.toInt());
        if (readOnly) {
            spin->setReadOnly(true);
            spin->setEnabled(false);
        }
    } else if (auto* tree = qobject_cast<QTreeWidget*>(control)) {
        // The text is not used for a tree: its rows follow from ParseRowsAt, which finds the tree
        // by name.
        if (readOnly) ReadOnlyLook(tree);
    }
}

// Makes the page for a later record, owned by the stack. Pages other than trees get no object
// name, so a search for the control's name keeps finding the first record's control and, through
// its parent, the stack. Null means that no page is to be added.
QWidget* CMOXXMLViewDefectDataParser::NewPageLike(QStackedWidget* stack, QWidget* control, int kind,
                                                  const QString& controlName) {
    switch (kind) {
        case kKindLineEdit: return new QLineEdit(stack);
        case kKindLabel: return new QLabel(stack);
        case kKindComboBox: {
            auto* combo = new QComboBox(stack);
            combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            return combo;
        }
        case kKindDate: return new QDateEdit(stack);
        case kKindRichText: return Bound(new CMOXQTextEdit(stack, m_doc), m_doc);
        case kKindSpinBox: return new QSpinBox(stack);
        case kKindTree: {
            // The counts hold the records or links finished before this one. For the third record
            // m_reportedByCount is 2, so the tree is named "m_pAttachmentsView2", the name
            // ParseGenericDataAt uses for the rows of index 2.
            QString name = controlName;
            if (controlName == ToQString(m_linkDetailsList) && m_itemLinkCount >= 1)
                name += QString::number(m_itemLinkCount);
            else if (controlName == ToQString(m_attachmentsTree) && m_reportedByCount >= 1)
                name += QString::number(m_reportedByCount);
            // A record with several attachments comes here once for each. The tree made for the
            // first is found again, no further page is added, and the rows gather in one list.
            if (Find<QTreeWidget>(name)) return nullptr;
            auto* original = qobject_cast<QTreeWidget*>(control);
            auto* tree = new QTreeWidget(stack);
            tree->setObjectName(name);
            // The new tree takes columns, headings and widths from the first one, so the list
            // looks the same whichever record is chosen. The column count is set before the
            // columns are filled.
            if (original) {
                tree->setRootIsDecorated(original->rootIsDecorated());
                tree->header()->setSortIndicatorShown(original->header()->isSortIndicatorShown());
                tree->setColumnCount(original->columnCount());
                const QTreeWidgetItem* from = original->headerItem();
                QTreeWidgetItem* to = tree->headerItem();
                for (int c = 0; c < original->columnCount(); ++c) {
                    to->setText(c, from->text(c));
                    to->setTextAlignment(c, from->textAlignment(c));
                    tree->setColumnWidth(c, original->columnWidth(c));
                }
            }
            return tree;
        }
        default: return nullptr;
    }
}

// Puts a record's value on its own page. The first record's control is wrapped into a new stack as
// page 0 and tied to its master; later records add pages behind it. Pages and master rows must
// come in the same order, since the row number picks the page.
void CMOXXMLViewDefectDataParser::PopulateConnectedControls(const QString& masterName, const QString& controlName,
                                                            int kind, const QString& text, bool visible,
                                                            bool readOnly) {
    if (masterName.isEmpty() || controlName.isEmpty()) return;
    QWidget* control = nullptr;
    switch (kind) {
        case kKindLineEdit: control = Find<QLineEdit>(controlName); break;
        case kKindLabel: control = Find<QLabel>(controlName); break;
        case kKindComboBox: control = Find<QComboBox>(controlName); break;
        case kKindDate: control = Find<QDateEdit>(controlName); break;
        case kKindRichText: control = Find<CMOXQTextEdit>(controlName); break;
        case kKindTree: control = Find<QTreeWidget>(controlName); break;
        case kKindSpinBox: control = Find<QSpinBox>(controlName); break;
        default: return;
    }
    if (!control) return;
    if (auto* combo = qobject_cast<QComboBox*>(control)) combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    if (auto* rich = qobject_cast<CMOXQTextEdit*>(control)) Bound(rich, m_doc);

    // A stack as parent means that an earlier record has wrapped the control already, so just a
    // page is added. The value is written before the page goes in, and the connection made for the
    // first record serves this page too.
    if (auto* stack = qobject_cast<QStackedWidget*>(control->parentWidget())) {
        QWidget* page = NewPageLike(stack, control, kind, controlName);
        if (!page) return;
        WriteConnectedValue(page, kind, text, visible, readOnly);
        stack->addWidget(page);
        return;
    }
    QWidget* parent = control->parentWidget();
    if (!parent) {
        WriteConnectedValue(control, kind, text, visible, readOnly);
        return;
    }
    auto* stack = new QStackedWidget(parent);
    // The layout is looked up, and the stack put into it, while the control still has its place
    // there; adding the control to the stack further down takes it away.
    QLayout* layout = VRQtFindLayoutForWidget(control);
    // In a box the stack goes to the control's position. With other layouts replaceWidget hands
    // back the old layout item, which then belongs to the caller and is deleted. Without a layout
    // the stack takes over the control's geometry.
    if (auto* box = qobject_cast<QBoxLayout*>(layout))
        box->insertWidget(box->indexOf(control), stack);
    else if (layout)
        // Any other layout (a grid, say) keeps the stack where the control was.
        delete layout->replaceWidget(control, stack);
    else
        stack->setGeometry(control->geometry());
    // Line edits, labels, drop-downs and dates are one line high, so their stack may not grow
    // above the control's height. A spin box gets a fixed vertical size policy for the same
    // purpose.
    if (kind >= kKindLineEdit && kind <= kKindDate) stack->setMaximumHeight(control->height());
    if (kind == kKindSpinBox) stack->setSizePolicy(stack->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    WriteConnectedValue(control, kind, text, visible, readOnly);
    stack->addWidget(control);
    // Must follow addWidget, as CreateConnection finds the stack as the control's parent.
    CreateConnection(masterName, controlName);
}

// Ties the stack to the master that switches it. A tree goes through the slot, a drop-down sets
// the page directly with its index; any other master leaves the stack on its current page.
void CMOXXMLViewDefectDataParser::CreateConnection(const QString& masterName, const QString& controlName) {
    auto* control = Find<QWidget>(controlName);
    auto* stack = control ? qobject_cast<QStackedWidget*>(control->parentWidget()) : nullptr;
    if (!stack) return;
    switch (GetWidgetTypeFromControlName(masterName)) {
        case kKindTree: {
            auto* tree = Find<QTreeWidget>(masterName);
            // Row numbers stand for page numbers, so the rows must stay in the order in which the
            // records came. Sorting would pair rows with the pages of other records.
            tree->setSortingEnabled(false);
            tree->setSelectionMode(QAbstractItemView::SingleSelection);
            // This runs once for each control of a record with the same master. The unique
            // connection keeps the slot from being called several times for one selection.
            connect(tree, &QTreeWidget::itemSelectionChanged, this,
                    &CMOXXMLViewDefectDataParser::slotTreeWidgetSelectionChanged, Qt::UniqueConnection);
            // Every stack the master switches (one per control of a record).
            QList<QStackedWidget*>& stacks = m_connectedStacks[masterName];
            // One master can switch many stacks, and each is listed once.
            if (!stacks.contains(stack)) stacks.append(stack);
            break;
        }
        case kKindComboBox:
            connect(Find<QComboBox>(masterName), QOverload<int>::of(&QComboBox::currentIndexChanged), stack,
                    &QStackedWidget::setCurrentIndex, Qt::UniqueConnection);
            break;
        default: break;
    }
}

// Serves all master trees and tells them apart by sender(). Choosing the third top-level row turns
// every stack of that master to page 2. With no selection, or with a sub row, for which the index
// is -1, the pages stay; a stack with fewer pages keeps its current one.
void CMOXXMLViewDefectDataParser::slotTreeWidgetSelectionChanged() {
    auto* tree = qobject_cast<QTreeWidget*>(sender());
    if (!tree || !m_connectedStacks.contains(tree->objectName())) return;
    const QList<QTreeWidgetItem*> selected = tree->selectedItems();
    if (selected.size() != 1) return;
    const int index = tree->indexOfTopLevelItem(selected.first());
    if (index < 0) return;
    for (QStackedWidget* stack : m_connectedStacks.value(tree->objectName())) stack->setCurrentIndex(index);
}

void CMOXXMLViewDefectDataParser::HideControl(const QString& controlName) {
    if (auto* widget = Find<QWidget>(controlName)) widget->hide();
}

// The casts accept derived classes as well. Rich text is asked for as CMOXQTextEdit, so a plain
// QTextEdit gives kKindNone, like a missing control.
int CMOXXMLViewDefectDataParser::GetWidgetTypeFromControlName(const QString& controlName) const {
    QWidget* widget = Find<QWidget>(controlName);
    if (!widget) return kKindNone;
    if (qobject_cast<QLineEdit*>(widget)) return kKindLineEdit;
    if (qobject_cast<QLabel*>(widget)) return kKindLabel;
    if (qobject_cast<QComboBox*>(widget)) return kKindComboBox;
    if (qobject_cast<QDateEdit*>(widget)) return kKindDate;
    if (qobject_cast<CMOXQTextEdit*>(widget)) return kKindRichText;
    if (qobject_cast<QTreeWidget*>(widget)) return kKindTree;
    if (qobject_cast<QCheckBox*>(widget)) return kKindCheckBox;
    if (qobject_cast<QSpinBox*>(widget)) return kKindSpinBox;
    if (qobject_cast<QPushButton*>(widget)) return kKindPushButton;
    return kKindNone;
}

// ------------------------------------------------------------ custom fields

void CMOXXMLViewDefectDataParser::CreateCustomFieldControl(const QString& receiverName, const QString& fieldName,
                                                           const QString& value, int kind, bool visible,
                                                           bool readOnly, bool required, bool onMainWindow,
                                                           int columns, int rows) {
    if (!m_parentWidget) return;
    QWidget* receiver = Find<QWidget>(receiverName);
    // Without the named receiver the widgets are made below the dialog, so they have an owner in
    // either case.
    if (!receiver) receiver = m_parentWidget;
    auto* label = new QLabel(receiver);
    label->setAlignment(Qt::Alignment(130));
    if (!visible) label->hide();
    label->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    // A check box shows the field name itself. Its label stays empty but still goes into the grid,
    // which keeps the columns of label and control in line.
    if (kind != kKindCheckBox) label->setText(ShownLine(fieldName) + QLatin1Char(':'));
    if (required) ApplyRequiredLook(label);

    QWidget* control = nullptr;
    switch (kind) {
        case kKindLineEdit: {
            auto* edit = new QLineEdit(ShownLine(value), receiver);
            if (!visible) edit->hide();
            edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            if (readOnly) ReadOnlyLook(edit);
            control = edit;
            break;
        }
        case kKindComboBox: {
            auto* combo = new QComboBox(receiver);
            combo->addItem(ShownLine(value));
            combo->setCurrentIndex(0);
            if (!visible) combo->hide();
            if (readOnly) combo->setEnabled(false);
            combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            control = combo;
            break;
        }
        case kKindDate: {
            // The form of the value picks the control: "3/7/2024" makes a date field, "3/7/2024
            // 14:05:00" one with date and time. A value that neither format reads leaves the
            // control showing the current time.
            const QDate date = QDate::fromString(value, QLatin1String(kDateFormat));
            QDateTimeEdit* edit = nullptr;
            if (date.isValid()) {
                edit = new QDateEdit(date, receiver);
            } else {
                QDateTime when = QDateTime::fromString(value, QLatin1String(kDateTimeFormat));
                if (!when.isValid()) when = QDateTime::currentDateTime();
                edit = new QDateTimeEdit(when, receiver);
            }
            if (!visible) edit->hide();
            if (readOnly) {
                edit->setReadOnly(true);
                edit->setEnabled(false);
            }
            control = edit;
            break;
        }
        case kKindRichText: {
            auto* edit = Bound(new CMOXQTextEdit(receiver, m_doc), m_doc);
            edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            // The text is set before the control is placed; AddCustomFieldWidgetsToDialog later
            // recognises it by its class and gives it a row of its own.
            PopulateQTextEdit(edit, value, visible, readOnly);
            control = edit;
            break;
        }
        case kKindCheckBox: {
            auto* box = new QCheckBox(ShownLine(fieldName), receiver);
            // The value of a check box is "yes", unlike the attributes, which say "true".
            box->setChecked(value == QLatin1String("yes"));
            if (!visible) box->hide();
            if (readOnly) box->setEnabled(false);
            control = box;
            break;
        }
        default: return;
    }
    AddCustomFieldWidgetsToDialog(receiverName, label, control, onMainWindow, columns, rows);
}

void CMOXXMLViewDefectDataParser::AddCustomFieldWidgetsToDialog(const QString& receiverName, QLabel* label,
                                                                QWidget* control, bool onMainWindow, int columns,
                                                                int rows) {
    // Fields fill the grid from left to right in slots of a label and its control; rich text takes
    // a whole row. The slot counters are members, so consecutive calls continue the same row, and
    // the main window and the tab each count for themselves.
    const bool richText = qobject_cast<CMOXQTextEdit*>(control) != nullptr;
    // Holds the rows to between 1 and 50: 0 or a negative count gives 1, and 400 gives 50.
    const int rowSpan = std::max(1, std::min(rows, kMaxCustomFieldRows));
    // The tracker's field count per row bounds the rich text span; left
    // unchecked, the grid would grow to that many columns (or the product
    // overflow).
    const int spanColumns = std::clamp(columns, 0, kMaxCustomFieldColumns);
    QGridLayout* grid = nullptr;
    int* slot = nullptr;
    int slotWidth = 0, richSpan = 0;
    if (onMainWindow) {
        // The main window has no receiver for its fields; they join the grid that holds the
        // summary control. The grid is looked up until found and then kept. If the summary is not
        // in a grid, the field is not placed.
        if (!m_mainWindowGrid)
            m_mainWindowGrid = qobject_cast<QGridLayout*>(VRQtFindLayoutForWidget(Find<QWidget>(ToQString(m_summaryControl))));
        grid = m_mainWindowGrid;
        slot = &m_mainWindowSlot;
        // Slots on the main window start at columns 0, 3 and 6: label, control and one column left
        // free. On the tab they start at 0, 2 and 4.
        slotWidth = 3;
        richSpan = std::max(1, spanColumns * 2);  // Qt takes a span of 0 for no cell
    } else {
        // Tells the finishing step to keep the tab; it is removed when no field has come this way.
        m_emptyTab = false;
        QWidget* receiver = Find<QWidget>(receiverName);
        if (!receiver) return;
        // Done for the first field of the tab only. The page is moved into the scroll area before
        // its grid is made, and later fields find the grid ready.
        if (!m_customFieldsTabGrid) {
            AddScrollAreaToCustomFieldsTab(receiver);
            m_customFieldsTabGrid = new QGridLayout();
            // A widget can have just one layout, so a page that already has one takes the grid as
            // an item of it.
            if (QLayout* existing = receiver->layout())
                existing->addItem(m_customFieldsTabGrid);
            else
                receiver->setLayout(m_customFieldsTabGrid);
        }
        grid = m_customFieldsTabGrid;
        slot = &m_tabSlot;
        slotWidth = 2;
        // With no count (0) the span is -1: to the grid's right edge.
        richSpan = spanColumns * 2 - 1;
    }
    if (!grid) return;
    // Rich text begins a row below all others and resets the slot, so that the next field opens a
    // new row too. On the tab with 3 fields per row the span is 5: columns 1 to 5, beside the
    // label in column 0.
    if (richText) {
        *slot = 0;
        const int row = grid->rowCount();
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row, 1, rowSpan, richSpan);
        return;
    }
    // Slot 0 opens a new row; any other slot goes on in the last one. With 2 fields per row on the
    // main window, the first takes columns 0 and 1, the second columns 3 and 4 of that row, and
    // the third starts the next row.
    const int row = *slot != 0 ? grid->rowCount() - 1 : grid->rowCount();
    grid->addWidget(label, row, *slot * slotWidth);
    if (onMainWindow || qobject_cast<QLineEdit*>(control)) {
        grid->addWidget(control, row, *slot * slotWidth + 1);
    } else {
        // On the tab, controls other than line edits sit in a box with an expanding spacer to
        // their right, which takes up spare width of the cell.
        auto* box = new QHBoxLayout();
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(control);
        box->addSpacerItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
        grid->addLayout(box, row, *slot * slotWidth + 1);
    }
    ++*slot;
    // Compared with the count as the data gave it, not with the bounded one, which serves the rich
    // text span alone.
    if (*slot == columns) *slot = 0;
}

void CMOXXMLViewDefectDataParser::AddScrollAreaToCustomFieldsTab(QWidget* page) {
    // Works once per dialog; a page that has no parent can't be wrapped and stays as it is.
    if (m_customFieldsScrollArea || !page || !page->parentWidget()) return;
    QLayout* layout = VRQtFindLayoutForWidget(page);
    // Only rows of a box or grid: a page of a stack (a tab, say) stays where it is.
    if (!qobject_cast<QBoxLayout*>(layout) && !qobject_cast<QGridLayout*>(layout)) return;
    // The position must be read before the page leaves the layout, as the scroll area is to take
    // its place. A page not found there counts as the first.
    const int index = std::max(0, layout->indexOf(page));
    auto* scroll = new QScrollArea(page->parentWidget());
    scroll->setWidgetResizable(true);
    scroll->setFrameStyle(16);
    scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    scroll->viewport()->setAutoFillBackground(false);
    layout->removeWidget(page);
    VRQt_InsertWidgetIntoRow(layout, scroll, index);
    // The scroll area takes the page over as its child. Qt switches on the page's background fill
    // in this call, so it has to be switched off after it; done earlier, the setting would be
    // lost.
    scroll->setWidget(page);
    page->setAutoFillBackground(false);
    m_customFieldsScrollArea = scroll;
}

// ------------------------------------------------------------ headers and finishing

void CMOXXMLViewDefectDataParser::GetValidHeaderLabels(const CZQString& treeName, QStringList& labels) const {
    // Visits the tree of the base name, then those with 1, 2 and so on added, and stops at the
    // first name that isn't there. The numbers given to the record pages must therefore have no
    // gaps.
    labels.clear();
    const QString base = ToQString(treeName);
    for (int n = 0;; ++n) {
        auto* tree = Find<QTreeWidget>(n == 0 ? base : base + QString::number(n));
        if (!tree) break;
        // Trees without rows or with a hidden header are passed over, since their headings need
        // not come from the data.
        if (tree->isHeaderHidden() || tree->topLevelItemCount() == 0) continue;
        QStringList texts;
        for (int c = 0; c < tree->columnCount(); ++c) texts << tree->headerItem()->text(c);
        // Each match replaces the one before, so the headings of the last suitable tree are
        // returned; with none, the list stays empty.
        labels = texts;
    }
}

// Walks the same run of numbered names, so that the trees of all records show the same headings
// when the master switches between them.
void CMOXXMLViewDefectDataParser::SetHeaderLabels(const CZQString& treeName, QStringList& labels) {
    const QString base = ToQString(treeName);
    for (int n = 0;; ++n) {
        auto* tree = Find<QTreeWidget>(n == 0 ? base : base + QString::number(n));
        if (!tree) break;
        tree->show();
        tree->setHeaderLabels(labels);
        tree->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        tree->header()->setStretchLastSection(true);
        tree->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        VRQt_ResizeQTreeWidgetColumnsToContents(tree, -1);
    }
}

// Marks the tab of a page as holding data. A CVRQTabWidget does it by itself; a plain one gets an
// icon from the list, where tab 2 uses entry 3. Entries beyond the list read as null and set
// nothing. A page that is missing or is not itself a tab is skipped.
void CMOXXMLViewDefectDataParser::MarkTab(QTabWidget* tabs, const QString& pageName, int) {
    auto* page = tabs->findChild<QWidget*>(pageName);
    const int index = page ? tabs->indexOf(page) : -1;
    if (index < 0) return;
    if (auto* marked = qobject_cast<CVRQTabWidget*>(tabs)) {
        marked->setTabHasData(index, true);
        return;
    }
    if (QIcon* icon = m_hasDataIcons.value(index + 1)) tabs->setTabIcon(index, *icon);
}

// Runs after the walk: hides controls, completes the headings and marks the tabs whose flags were
// set. The attachments trees come first because they are looked for below the whole dialog;
// everything after them needs the tab widget and is left out without it.
void CMOXXMLViewDefectDataParser::PolishViewDefectDialogBeforeShow() {
    for (const char* name :
         {"m_FoundbyButton", "m_FindcustomerButton", "m_ReportedbyVersionButton", "m_Configtypebutton", "m_zqstaticInfo"})
        HideControl(QLatin1String(name));

    QStringList labels;
    GetValidHeaderLabels(m_attachmentsTree, labels);
    // Headings from the data stay, and only blank or missing ones are filled up to three: "Name"
    // and a blank become "Name", "Last Modified" and "Size".
    for (int i = 0; i < 3; ++i) {
        const QString title = QString::fromUtf8(gslistDefaultColumnTextAttachments[i]);
        if (i >= labels.size())
            labels.append(title);
        else if (labels.at(i).isEmpty())
            labels[i] = title;
    }
    SetHeaderLabels(m_attachmentsTree, labels);

    auto* tabs = Find<QTabWidget>(QStringLiteral("m_IviewTabs"));
    if (!tabs) return;
    // A CVRQTabWidget is not given the overview icon further down; that step is for plain tab
    // widgets.
    const bool markedByData = qobject_cast<CVRQTabWidget*>(tabs) != nullptr;

    // Refers to the name members and not to fixed names, so that control names learned from the
    // data during the walk are the ones looked up.
    const struct {
        const CZQString* name;
        QStringList titles;
    } lists[] = {{&m_workflowTable, Titles(gslistDefaultColumnTextWorkflow, 4)},
                 {&m_sourceControlList, Titles(gslistDefaultColumnTextZAZO)},
                 {&m_emailList, Titles(gslistDefaultColumnTextEmail)},
                 {&m_linksList, Titles(gslistDefaultColumnTextLinks)},
                 {&m_linkDetailsList, Titles(gslistDefaultColumnTextLinkData)},
                 {&m_folderList, Titles(gslistDefaultColumnTextFolders)},
                 {&m_historyLog, Titles(gslistDefaultColumnTextHistory)}};
    for (const auto& list : lists)
        if (auto* tree = tabs->findChild<QTreeWidget*>(ToQString(*list.name))) {
            // With as many columns as titles this only fills blank headings, so those set during
            // the walk win over the defaults.
            SetTreeWidgetParameters(tree, list.titles);
            VRQt_ResizeQTreeWidgetColumnsToContents(tree, -1);
        }
    if (auto* recipients = tabs->findChild<QTreeWidget*>(ToQString(m_recipientsControl)))
        recipients->setHeaderHidden(true);

    if (m_overview && !markedByData) {
        auto* page = tabs->findChild<QWidget*>(QStringLiteral("ZQQtCoreItemOverviewTab"));
        const int index = page ? tabs->indexOf(page) : -1;
        if (index >= 0)
            if (QIcon* icon = m_hasDataIcons.value(index + 1)) tabs->setTabIcon(index, *icon);
    }

    if (auto* detail = tabs->findChild<QWidget*>(QStringLiteral("ZQQtDefectDetailTab"))) {
        auto* frame = tabs->findChild<QFrame*>(QStringLiteral("m_ViewStack"));
        auto* inner = tabs->findChild<QTabWidget*>(QStringLiteral("m_MOXVertTab"));
        // A widget takes a single layout, so the inner tabs are put into the frame only when it
        // has none yet.
        if (frame && inner && !frame->layout()) {
            auto* box = new QVBoxLayout(frame);
            box->setSpacing(-2);
            box->addWidget(inner);
        }
        if (m_reportedBy) {
            MarkTab(tabs, QStringLiteral("ZQQtDefectDetailTab"), 0);
            // The icon list holds the entries of the inner tabs behind those of the outer ones.
            // With 8 outer tabs these use entries 1 to 8, and inner page 0 uses entry 10. The
            // count is taken before the custom fields tab may be removed below, which would change
            // it.
            const int noted = tabs->count();
            if (inner) {
                // The pages are marked one by one from what the walk found; a page absent from the
                // inner tabs is passed over.
                const struct {
                    const char* page;
                    bool flag;
                } pages[] = {{"ZQQtReportedByTab1", m_firstPage},
                             {"ZQQtReportedByTab2", m_reproduction},
                             {"ZQQtReportedByTab3", m_configuration},
                             {"ZQQtReportedByTab4", m_attachment}};
                for (const auto& p : pages) {
                    if (!p.flag) continue;
                    auto* page = inner->findChild<QWidget*>(QLatin1String(p.page));
                    const int j = page ? inner->indexOf(page) : -1;
                    if (j < 0) continue;
                    if (auto* marked = qobject_cast<CVRQTabWidget*>(inner))
                        marked->setTabHasData(j, true);
                    else if (QIcon* icon = m_hasDataIcons.value(noted + j + 2))
                        inner->setTabIcon(j, *icon);
                }
            }
        }
        Q_UNUSED(detail);
    }

    if (auto* custom = tabs->findChild<QWidget*>(QStringLiteral("ZQQtMOXCustomFieldsTab"))) {
        // No custom field was meant for this tab. removeTab takes the page out of view but does
        // not delete it.
        if (m_emptyTab) {
            const int index = tabs->indexOf(custom);
            if (index >= 0) tabs->removeTab(index);
        } else {
            if (m_tabHasData) MarkTab(tabs, QStringLiteral("ZQQtMOXCustomFieldsTab"), 0);
            // Goes into a new row below the fields, across all columns, and takes the spare
            // height, so the fields stay together at the top. The layout that receives it owns it;
            // without one it is deleted here.
            auto* spacer = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
            if (m_customFieldsTabGrid)
                m_customFieldsTabGrid->addItem(spacer, m_customFieldsTabGrid->rowCount(), 0, 1,
                                               std::max(1, m_customFieldsTabGrid->columnCount()));
            else if (QLayout* layout = custom->layout())
                layout->addItem(spacer);
            else
                delete spacer;
        }
    }

    const struct {
        const char* page;
        bool flag;
    } marks[] = {{"ZQQtWorkaroundTab", m_workaround}, {"ZQQtZAZODefectTab", m_sourceControl},
                 {"m_NotifyStack", m_notification},  {"ZQQtDefectLinkTab", m_links},
                 {"ZQQtFoldersTab", m_folders},      {"ZQQtHistoryTab", m_history}};
    // The workflow page has one of two names, depending on the form; the first is used when it
    // exists.
    if (m_workflow)
        MarkTab(tabs,
                tabs->findChild<QWidget*>(QStringLiteral("ZQQtWorkFlowTab")) ? QStringLiteral("ZQQtWorkFlowTab")
                                                                             : QStringLiteral("ZQQtWorkflowEventsTab"),
                0);
    // MarkTab looks up the page's present index each time, so these calls also work after a tab
    // has been removed.
    for (const auto& mark : marks)
        if (mark.flag) MarkTab(tabs, QLatin1String(mark.page), 0);
}
