// The walk over the item data: the document, the elements read generically,
// the texts, list rows and changelist rows. The controls, stacks, custom
// fields and the finishing step are in CMOXXMLViewDefectDataParserControls.cpp.
#include "gui/issues/CMOXXMLViewDefectDataParser.h"

#include <algorithm>

#include <QBuffer>
#include <QColor>
#include <QDomDocument>
#include <QFont>
#include <QHeaderView>
#include <QPalette>
#include <QPixmap>
#include <QTreeWidget>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"

namespace {

// The tree a changelist row goes to when its element has no "control-name"; the same name is the
// default of m_sourceControlList.
const QString kChangelistFilesTree = QStringLiteral("m_zqsccicontrol");

// Only the exact text "true" counts: a missing attribute, "True" or "1" reads as false. An element
// without "visibility" therefore has its control hidden, and one without "read-only" stays
// editable.
bool BoolAttribute(const QDomElement& element, const char* name) {
    return element.attribute(QLatin1String(name)) == QLatin1String("true");
}

// The caller's default stands in only for an absent attribute. One that is there but holds no
// number gives 0, so "label-align" left out means 129, while an empty one means 0.
int IntAttribute(const QDomElement& element, const char* name, int missing) {
    if (!element.hasAttribute(QLatin1String(name))) return missing;
    bool ok = false;
    const int value = element.attribute(QLatin1String(name)).toInt(&ok);
    return ok ? value : 0;
}

// The detour through CZQString lets its own StripWhiteSpace decide what counts as white space, so
// these texts are stripped by the rule of that class and not by QString::trimmed().
QString Stripped(const QString& text) {
    CZQString bytes = CZQStringFromQString(text);
    bytes.StripWhiteSpace();
    return ToQString(bytes);
}

// An index past the end appends, so gaps close up: columns 0 and 2 end at positions 0 and 1. A
// column seen twice is put before the earlier one, which moves right. The index must not be
// negative; ParseRowsAt filters those out before it calls.
template <class List, class T>
void InsertAt(List& list, int index, const T& value) {
    if (index >= list.size())
        list.append(value);
    else
        list.insert(index, value);
}

}  // namespace

CMOXXMLViewDefectDataParser::CMOXXMLViewDefectDataParser(QWidget* dialog, CMOXClientDoc* doc, QBuffer* data)
    : CMOXXMLDataParser(dialog, data), m_doc(doc) {}

// The font and palette have no QObject parent, so nothing else frees them. Labels hold copies of
// both and don't depend on them here. Grids, stacks and the scroll area belong to the widget tree
// and must not be deleted from this place.
CMOXXMLViewDefectDataParser::~CMOXXMLViewDefectDataParser() {
    delete m_requiredFont;
    delete m_requiredPalette;
}

// Checks and parses everything before it touches a control, so a false result leaves the dialog as
// it was. A well-formed document without a "defect" element still runs the finishing step and
// returns true. Flags and counts are not reset here, so they run on over several items or calls.
bool CMOXXMLViewDefectDataParser::ParseDataToVUDurUserInterface() {
    if (!m_parentWidget || !m_buffer) return false;
    QDomDocument document;
    if (!document.setContent(m_buffer->data())) return false;
    // Has to come before the walk: the required look is copied onto a label when that label is
    // filled or created, and labels already done would not pick it up later.
    ParseRequiredFieldData(document);
    const QDomElement root = document.documentElement();
    for (QDomElement item = root.firstChildElement(QStringLiteral("defect")); !item.isNull();
         item = item.nextSiblingElement(QStringLiteral("defect"))) {
        for (QDomElement element = item.firstChildElement(); !element.isNull();
             element = element.nextSiblingElement()) {
            const QString name = element.tagName();
            if (name == QLatin1String("window-title")) {
                const QByteArray title = element.text().toUtf8();
                m_parentWidget->setWindowTitle(
                    ToShownQText(title.constData(), static_cast<size_t>(title.size()), false));
            } else if (name == QLatin1String("reported-by-record")) {
                // The count goes up only after the record is walked, so it equals the number of
                // records finished before. The first record gets index 0 and uses the form's own
                // tree; during the second the index and m_reportedByCount are both 1, and
                // NewPageLike and ParseGenericDataAt build the same name, "m_pAttachmentsView1".
                ParseGenericData(element, m_reportedByCount);
                m_reportedBy = true;
                m_firstPage = true;
                ++m_reportedByCount;
            } else if (name == QLatin1String("defect-link")) {
                // Item links follow the same order as the records above: index first, count
                // afterwards, so that the link details tree of the second link gets the suffix 1
                // in both places that build its name.
                ParseGenericData(element, m_itemLinkCount);
                m_links = true;
                ++m_itemLinkCount;
            } else {
                ParseGenericData(element, 0);
                // The element is walked in either case; only one that holds text marks its tab as
                // having data.
                if (name == QLatin1String("workaround") && !element.text().isEmpty()) m_workaround = true;
                if (name == QLatin1String("overview") && !element.text().isEmpty()) m_overview = true;
            }
        }
    }
    // Comes last because it reads the flags, control names and grids that the whole walk has left
    // behind.
    PolishViewDefectDialogBeforeShow();
    return true;
}

// Without a "required-field-spec" the font and palette stay as they are, null at first, and
// ApplyRequiredLook then leaves labels alone. A spec that lacks "bold" or "italics" gives a
// normal, upright font.
void CMOXXMLViewDefectDataParser::ParseRequiredFieldData(QDomDocument& document) {
    const QDomElement spec = document.documentElement().firstChildElement(QStringLiteral("required-field-spec"));
    if (spec.isNull()) return;
    SetRequiredFieldFont(spec.firstChildElement(QStringLiteral("font")).text(),
                         spec.firstChildElement(QStringLiteral("color")).text(),
                         spec.firstChildElement(QStringLiteral("bold")).text(),
                         spec.firstChildElement(QStringLiteral("italics")).text());
}

// May be called again: the earlier pair is freed and replaced at once, and labels that were given
// the old look keep their copies.
void CMOXXMLViewDefectDataParser::SetRequiredFieldFont(const QString& family, const QString& colour,
                                                       const QString& bold, const QString& italics) {
    delete m_requiredFont;
    delete m_requiredPalette;
    m_requiredFont = new QFont(family);
    m_requiredFont->setWeight(bold == QLatin1String("true") ? QFont::Bold : QFont::Normal);
    m_requiredFont->setItalic(italics == QLatin1String("true"));
    m_requiredPalette = new QPalette();
    const QBrush brush{QColor(colour), Qt::SolidPattern};
    // All three colour groups are set, so that a required label keeps its colour in an inactive
    // window and when it is disabled.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        m_requiredPalette->setBrush(group, QPalette::WindowText, brush);
}

// Matches class names exactly, and two names each lead to the date and the rich text kind. An
// unknown or empty name gives kKindNone; such an element writes no control of its own, but its
// children are still walked.
int CMOXXMLViewDefectDataParser::GetWidgetTypeFromTypeName(const QString& typeName) {
    static const struct {
        const char* name;
        int kind;
    } kNames[] = {{"QLineEdit", kKindLineEdit},     {"QLabel", kKindLabel},       {"QComboBox", kKindComboBox},
                  {"QDateEdit", kKindDate},         {"CVRQCalendarCtrl", kKindDate}, {"QTextEdit", kKindRichText},
                  {"CMOXQTextEdit", kKindRichText}, {"QTreeWidget", kKindTree},   {"QCheckBox", kKindCheckBox},
                  {"QSpinBox", kKindSpinBox},       {"QPushButton", kKindPushButton}};
    for (const auto& entry : kNames)
        if (typeName == QLatin1String(entry.name)) return entry.kind;
    return kKindNone;
}

// Learns from the data which controls play the known roles, so that later steps look for those
// names and not for the built-in defaults. Attachments, workflow, source control and history take
// the first element of their kind; the other roles take the last one that names a control.
void CMOXXMLViewDefectDataParser::ApplySpecialElementName(const QDomElement& element) {
    const QString name = element.tagName();
    const bool named = element.hasAttribute(QStringLiteral("control-name"));
    const CZQString control = CZQStringFromQString(element.attribute(QStringLiteral("control-name")));
    // Without a "control-name" the default name stays, since an empty one would make every later
    // lookup by it find nothing.
    auto remember = [&](CZQString& field) {
        if (named) field = control;
    };
    // The flag closes this role after the first attachment, whether or not that one named a
    // control. Attachments of later records can't change the base name from which the numbered
    // trees are built.
    if (name == QLatin1String("attachment") && !m_attachment) {
        remember(m_attachmentsTree);
        m_attachment = true;
    } else if (name == QLatin1String("defect-event") && !m_workflow) {
        remember(m_workflowTable);
        m_workflow = true;
    } else if ((name == QLatin1String("scc-file-list") || name == QLatin1String("moxchangelistlist")) &&
               !m_sourceControl) {
        remember(m_sourceControlList);
        m_sourceControl = true;
    } else if (name == QLatin1String("historical-event") && !m_history) {
        remember(m_historyLog);
        m_history = true;
    } else if (name == QLatin1String("notify-user")) {
        remember(m_recipientsControl);
        m_notification = true;
    } else if (name == QLatin1String("email")) {
        remember(m_emailList);
        m_notification = true;
    } else if (name == QLatin1String("folder")) {
        remember(m_folderList);
        m_folders = true;
    } else if (name == QLatin1String("defect-link")) {
        // Only the name is learned here; m_links is set by the item loop, for links that stand
        // directly below the item.
        remember(m_linksList);
    } else if (name == QLatin1String("related-item")) {
        remember(m_linkDetailsList);
    } else if (name == QLatin1String("summary")) {
        remember(m_summaryControl);
    } else if (name == QLatin1String("current-report-record")) {
        remember(m_reportedBySelector);
    } else {
        // ParseElementText wants a non-const element. The copy refers to the same node of the
        // document, so it costs little and reads the same text.
        QDomElement copy = element;
        const QString text = ParseElementText(copy);
        // "<not set>" and "User's Test Config" count as no data, so such a value does not mark the
        // tab. Once m_reproduction is set the first test fails at once and the configuration test
        // gets its turn.
        if (!m_reproduction && !text.isEmpty() &&
            (name == QLatin1String("steps-to-reproduce") ||
             (name == QLatin1String("reproduced") && text != QLatin1String("<not set>"))))
            m_reproduction = true;
        else if (!m_configuration &&
                 (name == QLatin1String("other-hardware-and-software") ||
                  (name == QLatin1String("computer-config") && text != QLatin1String("User's Test Config"))))
            m_configuration = true;
    }
}

// The index is the position of the record or link among its kind, 0 for other elements. It picks
// the numbered tree that list rows go to.
void CMOXXMLViewDefectDataParser::ParseGenericData(QDomElement& element, int index) {
    ParseGenericDataAt(element, index, 0);
}

// Handles one element, then its children with the same index. A changelist has its own reader; a
// known "control-type" without "field-name" fills a control of the form; one with "field-name"
// creates a custom field. Depths 0 to 32 are read and deeper ones dropped, which bounds the
// recursion whatever the document's nesting.
void CMOXXMLViewDefectDataParser::ParseGenericDataAt(QDomElement& element, int index, int depth) {
    if (depth > kMaxNestingDepth) return;
    // A changelist is told by these four attributes together, not by its tag name. Its children
    // are file rows, so the walk must not go on into them.
    if (element.hasAttribute(QStringLiteral("committed")) && element.hasAttribute(QStringLiteral("mainlinename")) &&
        element.hasAttribute(QStringLiteral("name")) && element.hasAttribute(QStringLiteral("moxrecid"))) {
        ParseChangelistForZQVersion7(element);
        return;
    }
    QString text = ParseElementText(element);
    const QString controlName = element.attribute(QStringLiteral("control-name"));
    const bool visible = BoolAttribute(element, "visibility");
    const bool readOnly = BoolAttribute(element, "read-only");
    const bool required = BoolAttribute(element, "required");
    const QString masterName = element.attribute(QStringLiteral("parent-control-name"));
    const int listColumn = IntAttribute(element, "list-column", 0);
    // Must run before any control is filled: NewPageLike compares the control name with
    // m_attachmentsTree and m_linkDetailsList, which may get their names from this very element.
    ApplySpecialElementName(element);

    const int kind = GetWidgetTypeFromTypeName(element.attribute(QStringLiteral("control-type")));
    if (kind != kKindNone && !element.hasAttribute(QStringLiteral("field-name"))) {
        // The text above is stripped; when nothing is left of it, the raw text is taken instead.
        if (text.isEmpty()) text = element.text();
        if (element.hasAttribute(QStringLiteral("field-label-control-name")))
            PopulateLabel(element.attribute(QStringLiteral("field-label")),
                          element.attribute(QStringLiteral("field-label-control-name")), visible, required,
                          IntAttribute(element, "label-align", 129));
        // Set when ParseRowsAt met children that are rows themselves. It has turned them into list
        // rows by then, and walking them again below would add them twice.
        bool nested = false;
        // An element without a master is written straight into its control. One with a
        // "parent-control-name" belongs to a record and goes onto a page of a stack.
        if (!element.hasAttribute(QStringLiteral("parent-control-name"))) {
            if (!controlName.isEmpty()) {
                if (kind != kKindTree) {
                    QIcon icon;
                    if (element.hasAttribute(QStringLiteral("icon"))) {
                        const QImage image = MOXDecodeBoundedBase64Image(element.attribute(QStringLiteral("icon")));
                        if (!image.isNull()) icon = QIcon(QPixmap::fromImage(image));
                    }
                    PopulateControl(controlName, kind, text, visible, readOnly, icon);
                } else if (listColumn == -1) {
                    // The control is prepared with an empty text, since the rows come from the
                    // children. A "list-column" of -1 marks the element as holding rows; passing
                    // the depth on makes both recursions share one limit.
                    PopulateControl(controlName, kKindTree, QString(), visible, readOnly, QIcon());
                    nested = ParseRowsAt(element, controlName, nullptr, depth);
                }
            }
        } else {
            // Has to come before the rows: for a later record it creates the tree that they go to.
            // With index 2 and the attachments tree, the page is named with the suffix 2 and
            // ParseRowsAt then finds it by that name.
            PopulateConnectedControls(masterName, controlName, kind, text, visible, readOnly);
            if (kind == kKindTree && listColumn == -1)
                nested = ParseRowsAt(element, index > 0 ? controlName + QString::number(index) : controlName,
                                     nullptr, depth);
        }
        if (nested) return;
    } else if (kind != kKindNone) {
        // The value comes from the first source that has one: the joined choices of a multiple
        // selection, the "field-value" attribute, then the element's text.
        QString value = ParseStringForMultiselectData(element);
        if (value.isEmpty()) value = element.attribute(QStringLiteral("field-value"));
        if (value.isEmpty()) value = element.text();
        const bool onMainWindow = BoolAttribute(element, "on-main-window");
        // Fields on the main window don't count, because this flag marks the custom fields tab.
        if (!onMainWindow && !value.isEmpty()) m_tabHasData = true;
        CreateCustomFieldControl(element.attribute(QStringLiteral("parent-widget")),
                                 element.attribute(QStringLiteral("field-name")), value, kind, visible, readOnly,
                                 required, onMainWindow, IntAttribute(element, "no-of-cols", 0),
                                 IntAttribute(element, "multiline-rows", 1));
    }

    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        ParseGenericDataAt(child, index, depth + 1);

    // A record without attachments still needs its page, since the master's row number is used as
    // the page number. If the second of three records added none, the third record's tree would be
    // page 1 and show up for the second row.
    if (element.tagName() == QLatin1String("reported-by-record") &&
        !FindTagNameRecursively(element, QStringLiteral("attachment")))
        PopulateConnectedControls(ToQString(m_reportedBySelector), ToQString(m_attachmentsTree), kKindTree, QString(),
                                  visible, readOnly);
}

// Gives the element's stripped text, with ", " between the parts of a name. "last-name" Doe and
// "first-name" Jane join to "DoeJane" with a mark at 3, which becomes "Doe, Jane". An element
// without such marks gives its plain text.
QString CMOXXMLViewDefectDataParser::ParseElementText(QDomElement& element) {
    QString working;
    QList<int> separators;
    bool first = true;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString text = child.text();
        // Empty parts are passed over, so a missing middle name leaves no stray comma.
        if (text.isEmpty()) continue;
        const QString name = child.tagName();
        if (!first && (name == QLatin1String("last-name") || name == QLatin1String("first-name") ||
                       name == QLatin1String("middle-name")))
            separators.append(working.size());
        working += text;
        first = false;
    }
    QString result;
    if (!working.isEmpty() && !separators.isEmpty()) {
        const QString whole = element.text();
        // A longer whole means that the element has text of its own beside its children. The loop
        // compares by position and puts in what the joined text lacks: with "DoeJane" and the
        // whole "DoeJane x", the last two characters are added. Line breaks and characters from
        // 256 up are not copied, so the position may run ahead and is held to the end of the text.
        if (whole.size() > working.size()) {
            for (int i = 0; i < whole.size(); ++i) {
                const QChar c = whole.at(i);
                if (c.unicode() >= 256 || c.unicode() == 0 || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
                    continue;
                if (i >= working.size() || working.at(i) != c) working.insert(std::min(i, int(working.size())), c);
            }
        }
        // Goes backwards, so that an insertion doesn't move the marks still to come: "DoeJaneQ"
        // with marks 3 and 7 becomes "DoeJane, Q", then "Doe, Jane, Q".
        for (int i = separators.size() - 1; i >= 0; --i) working.insert(separators.at(i), QStringLiteral(", "));
        result = working;
    } else {
        result = element.text();
    }
    return Stripped(result);
}

// Joins the texts two levels down, so choices A and B give "A; B". Without grandchildren the
// result is empty, which tells the caller to look for the value elsewhere.
QString CMOXXMLViewDefectDataParser::ParseStringForMultiselectData(QDomElement& element) {
    QString text;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        for (QDomElement grandchild = child.firstChildElement(); !grandchild.isNull();
             grandchild = grandchild.nextSiblingElement())
            text += grandchild.text() + QStringLiteral("; ");
    if (text.endsWith(QLatin1String("; "))) text.chop(2);
    return text;
}

// Looks at descendants of any depth, but not at the element itself.
bool CMOXXMLViewDefectDataParser::FindTagNameRecursively(QDomElement& element, const QString& tagName) {
    return !element.elementsByTagName(tagName).isEmpty();
}

bool CMOXXMLViewDefectDataParser::ParseGenericTreeWidgetItemsRecursively(QDomElement& element,
                                                                         const QString& treeName,
                                                                         QTreeWidgetItem* parentRow) {
    return ParseRowsAt(element, treeName, parentRow, 0);
}

// Makes one row of the children with a "list-column" of 0 or more, then one row below it for each
// child with a negative one. The result says whether there were such nested children, even where
// the depth limit kept them from being read.
bool CMOXXMLViewDefectDataParser::ParseRowsAt(QDomElement& element, const QString& treeName,
                                              QTreeWidgetItem* parentRow, int depth) {
    QStringList cells, headers;
    bool nested = false;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (!child.hasAttribute(QStringLiteral("list-column"))) continue;
        const int column = IntAttribute(child, "list-column", 0);
        if (column < 0) {
            nested = true;
            continue;
        }
        InsertAt(cells, column, ParseElementText(child));
        // Labels are written for forms, as in "Date:", and lose their colons to serve as column
        // headings. An empty label still takes its place, which keeps headings and cells in step.
        QString label = Stripped(child.attribute(QStringLiteral("field-label")));
        while (label.endsWith(QLatin1Char(':'))) label.chop(1);
        InsertAt(headers, column, label);
    }
    // The row is made before the nested ones, as they need it as parent. An element with no cells
    // of its own gives a null row here, and its nested children then become top-level rows; a mere
    // container works this way.
    QTreeWidgetItem* row = PopulateItemToTreeWidget(treeName, cells, headers, parentRow);
    if (nested && depth < kMaxNestingDepth) {
        for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
            if (child.hasAttribute(QStringLiteral("list-column")) && IntAttribute(child, "list-column", 0) < 0)
                ParseRowsAt(child, treeName, row, depth + 1);
    }
    return nested;
}

// Returns the new row, owned by the tree or the parent row, or null when the tree is missing or
// there are no cells. The headings are applied before the cells are looked at, so a call without
// cells still changes the header.
QTreeWidgetItem* CMOXXMLViewDefectDataParser::PopulateItemToTreeWidget(const QString& treeName,
                                                                       const QStringList& cells,
                                                                       const QStringList& headerLabels,
                                                                       QTreeWidgetItem* parentRow) {
    if (treeName.isEmpty()) return nullptr;
    auto* tree = Find<QTreeWidget>(treeName);
    if (!tree) return nullptr;
    SetTreeWidgetParameters(tree, headerLabels);
    if (cells.isEmpty()) return nullptr;
    // The tracker's cells as rows of one line show them.
    QStringList shown;
    for (const QString& cell : cells) {
        const QByteArray bytes = cell.toUtf8();
        shown << ToShownQText(bytes.constData(), static_cast<size_t>(bytes.size()), false);
    }
    auto* row = new QTreeWidgetItem(shown);
    // Runs before the new row is added, so the first row of an empty tree selects nothing and
    // later ones select row 0. On a master tree that selection also brings up the first page of
    // its stacks.
    if (tree->isEnabled() && tree->topLevelItemCount() > 0) tree->topLevelItem(0)->setSelected(true);
    if (parentRow) {
        parentRow->addChild(row);
        tree->setRootIsDecorated(true);
    } else {
        tree->addTopLevelItem(row);
    }
    return row;
}

// No labels means a one-column list without a header. If there are several and the tree has just
// as many columns, only blank headings are filled and existing ones win; otherwise the labels are
// written over the headings from the first column on.
void CMOXXMLViewDefectDataParser::SetTreeWidgetParameters(QTreeWidget* tree, const QStringList& headerLabels) {
    if (!tree) return;
    tree->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    if (QHeaderView* header = tree->header()) {
        header->setStretchLastSection(true);
        header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (headerLabels.isEmpty()) {
        tree->setColumnCount(1);
        tree->setHeaderHidden(true);
        return;
    }
    tree->setHeaderHidden(false);
    QTreeWidgetItem* header = tree->headerItem();
    if (headerLabels.size() > 1 && header && tree->columnCount() == headerLabels.size()) {
        for (int i = 0; i < headerLabels.size(); ++i)
            if (header->text(i).isEmpty()) header->setText(i, headerLabels.at(i));
    } else {
        tree->setHeaderLabels(headerLabels);
    }
}

// Adds one row that describes the changelist. With committed "yes", record 42, name "Speedup" and
// mainline "main" it reads "Committed Changelist (#42): Speedup from main mainline branch". Any
// other value of "committed" counts as pending, and a pending changelist lists no files.
void CMOXXMLViewDefectDataParser::ParseChangelistForZQVersion7(QDomElement& element) {
    const QString treeName = element.hasAttribute(QStringLiteral("control-name"))
                                 ? element.attribute(QStringLiteral("control-name"))
                                 : kChangelistFilesTree;
    QStringList headers;
    for (int i = 0; gslistDefaultColumnTextZAZO[i]; ++i) headers << QString::fromUtf8(gslistDefaultColumnTextZAZO[i]);
    const bool committed = element.attribute(QStringLiteral("committed")) == QLatin1String("yes");
    const QString text = QString::fromLatin1(committed ? "Committed Changelist (#" : "Pending Changelist (#") +
                         element.attribute(QStringLiteral("moxrecid")) + QStringLiteral("): ") +
                         element.attribute(QStringLiteral("name")) + QStringLiteral(" from ") +
                         element.attribute(QStringLiteral("mainlinename")) + QStringLiteral(" mainline branch");
    // The row has one cell but is given the full set of file headings, because the file rows below
    // it share those columns.
    QTreeWidgetItem* row = PopulateItemToTreeWidget(treeName, QStringList{text}, headers, nullptr);
    if (!committed || !row) return;
    QDomElement files = element.firstChildElement();
    if (files.isNull()) return;
    // The files come in two shapes: a list element whose children are each a file, or another
    // first element, of which just the first child is read. Depth 1 is passed because the file
    // rows already sit below the changelist row.
    if (files.tagName() == QLatin1String("moxchangelistsccfilelist")) {
        for (QDomElement file = files.firstChildElement(); !file.isNull(); file = file.nextSiblingElement())
            ParseRowsAt(file, treeName, row, 1);
    } else {
        QDomElement file = files.firstChildElement();
        if (!file.isNull()) ParseRowsAt(file, treeName, row, 1);
    }
}
