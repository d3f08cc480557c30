/*
 * Builds two XML texts for a tracker item, one of Qt Designer forms and one of values, and keeps
 * replacements for them per record. The small helpers return fragments of markup that are simply
 * joined, so nothing here checks that the result is well formed. The two texts meet in the control
 * names: a value names the widget it belongs to, so a widget renamed in a form must be renamed in
 * the item data as well. The replacements sit in one map behind one mutex, filled by the seed
 * directive and read by DevItemViewSeeded; neither builder looks at them.
 */
#include "devserver/DevTrackerItemView.h"

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>

#include "devserver/DevRepository.h"

namespace {

// Replaces the four characters that would break element text or a double-quoted attribute, so a<b
// becomes a&lt;b. It works on single bytes, which leaves UTF-8 sequences whole. Escaping twice
// gives a different text (&lt; turns into &amp;lt;), so each level of markup needs exactly one
// call.
std::string Esc(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

struct SeededView {
    std::string package;  // empty: the built-in one
    std::string data;
    // These flags, not the strings, decide whether a document is replaced. A seeded file of zero
    // bytes therefore still replaces the document, while "-" leaves it as it was.
    bool hasPackage = false;
    bool hasData = false;
};

// Made on first use and never destroyed, so it can be used during static initialization and until
// the process ends, whatever the order in which globals are built and torn down.
std::mutex& SeedLock() {
    static auto* lock = new std::mutex();
    return *lock;
}

// Hold SeedLock() for as long as the returned map, or an iterator into it, is in use.
std::map<uint32_t, SeededView>& Seeded() {
    static auto* views = new std::map<uint32_t, SeededView>();
    return *views;
}

// Returns false only when the file cannot be opened; an empty file gives true and empty bytes.
// Binary mode keeps line ends as they are on disk.
bool ReadWhole(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// trackerview RECORDID PACKAGEFILE|- DATAFILE|-
bool ApplyTrackerView(const std::string& rest, std::string& error) {
    // Words are split at white space, so a file path in this directive cannot contain a blank.
    std::istringstream in(rest);
    uint32_t recordID = 0;
    std::string package, data;
    // The comma operator sets the error text and then yields false, so one statement both reports
    // and refuses the line.
    if (!(in >> recordID >> package >> data)) return error = "trackerview needs RECORDID PACKAGEFILE|- DATAFILE|-", false;
    SeededView view;
    if (package != "-") {
        if (!ReadWhole(package, view.package)) return error = "trackerview cannot read " + package, false;
        view.hasPackage = true;
    }
    if (data != "-") {
        if (!ReadWhole(data, view.data)) return error = "trackerview cannot read " + data, false;
        view.hasData = true;
    }
    // Both files are read before the lock is taken, so a line that fails leaves an earlier seed of
    // the record in place and slow disk reads hold up nobody.
    std::lock_guard<std::mutex> guard(SeedLock());
    // The whole entry is replaced, not merged: after "5 a.xml -" and then "5 - b.xml", record 5
    // has only its data replaced.
    Seeded()[recordID] = view;
    return true;
}

// The variable exists for its initializer, which registers the directive during static
// initialization.
const bool gTrackerViewDirective = DevRepository::AddDirective("trackerview", ApplyTrackerView);

// ---- the form package: Designer forms ----

std::string Label(const std::string& name, const std::string& text, int row, int column) {
    // Name and text go in unescaped, here and in the other form helpers, so pass only text that is
    // already valid XML. Row and column count from 0, as in a QGridLayout.
    return "<item row=\"" + std::to_string(row) + "\" column=\"" + std::to_string(column) +
           "\"><widget class=\"QLabel\" name=\"" + name + "\"><property name=\"text\"><string>" + text +
           "</string></property></widget></item>";
}

// The widget is written without properties, so it starts with the defaults of its class. A span of
// 4 from column 1 covers columns 1 to 4, as the summary line does.
std::string Field(const std::string& cls, const std::string& name, int row, int column, int columnSpan = 1) {
    return "<item row=\"" + std::to_string(row) + "\" column=\"" + std::to_string(column) + "\" colspan=\"" +
           std::to_string(columnSpan) + "\"><widget class=\"" + cls + "\" name=\"" + name + "\"/></item>";
}

// The order of the columns matters: Cell() addresses them by index, so a column inserted here
// shifts the numbers that the item data must use.
std::string Tree(const std::string& name, const std::vector<std::string>& columns) {
    std::string text = "<widget class=\"QTreeWidget\" name=\"" + name + "\">";
    for (const std::string& column : columns)
        text += "<column><property name=\"text\"><string>" + column + "</string></property></column>";
    return text + "</widget>";
}

// The items must suit the layout: a QGridLayout takes items with row and column, as Label() and
// Field() make them, a QVBoxLayout the plain ones of BoxItem(). The name serves as the class, the
// widget and, with "Layout" added, the layout.
std::string Form(const std::string& name, const std::string& layout, const std::string& items) {
    return "<ui version=\"4.0\"><class>" + name + "</class><widget class=\"QWidget\" name=\"" + name +
           "\"><layout class=\"" + layout + "\" name=\"" + name + "Layout\">" + items + "</layout></widget></ui>";
}

std::string BoxItem(const std::string& widget) { return "<item>" + widget + "</item>"; }

std::string File(const std::string& parent, int position, const std::string& title, const std::string& ui) {
    std::string attributes;
    // An empty parent marks the main form, which gets no attributes; position and title are then
    // ignored. The other forms name the control they are placed in.
    if (!parent.empty())
        attributes = " parent-control-name=\"" + parent + "\" position=\"" + std::to_string(position) +
                     "\" window-title=\"" + title + "\" tooltip=\"" + title + " of the item\"";
    return "<vr-ui-file" + attributes + ">" + ui + "</vr-ui-file>";
}

}  // namespace

std::string DevItemViewFormPackage() {
    // The grid has five columns, 0 to 4, and the tab widget in row 3 spans them all. The number
    // box sets its maximum to the largest int32_t, the type of the item's number, because a
    // QSpinBox otherwise stops at 99.
    const std::string main = Form(
        "ZQQtViewDefectMain", "QGridLayout",
        Label("m_SummaryLabel", "Summary:", 0, 0) + Field("QLineEdit", "mSummaryEdit", 0, 1, 4) +
            Label("m_StatusLabel", "Status:", 1, 0) + Field("QLineEdit", "m_StatusEdit", 1, 1) +
            Label("m_PriorityLabel", "Priority:", 1, 3) + Field("QComboBox", "m_PriorityCombo", 1, 4) +
            Label("m_AssignedLabel", "Assigned To:", 2, 0) + Field("QLineEdit", "m_AssignedEdit", 2, 1) +
            Label("m_NumberLabel", "Number:", 2, 3) +
            "<item row=\"2\" column=\"4\"><widget class=\"QSpinBox\" name=\"m_NumberSpin\"><property "
            "name=\"maximum\"><number>2147483647</number></property></widget></item>" +
            "<item row=\"3\" column=\"0\" colspan=\"5\"><widget class=\"CVRQTabWidget\" name=\"m_IviewTabs\">"
            "<widget class=\"QWidget\" name=\"m_PlaceholderTab\"/></widget></item>");
    const std::string overview =
        Form("ZQQtCoreItemOverviewTab", "QVBoxLayout",
             BoxItem("<widget class=\"QLabel\" name=\"m_DescriptionLabel\"><property name=\"text\"><string>"
                     "Description:</string></property></widget>") +
                 BoxItem("<widget class=\"QTextEdit\" name=\"m_DescriptionEdit\"/>"));
    const std::string details = Form(
        "ZQQtDefectDetailTab", "QGridLayout",
        Label("m_RecordLabel", "Reported By Record:", 0, 0) + Field("QComboBox", "m_ReportedByRecordPopup", 0, 1) +
            Label("m_FoundByLabel", "Found By:", 1, 0) + Field("QLineEdit", "m_FoundByEdit", 1, 1) +
            Field("QPushButton", "m_FoundbyButton", 1, 2) + Label("m_DateFoundLabel", "Date Found:", 2, 0) +
            Field("QDateEdit", "m_DateFoundEdit", 2, 1) + Label("m_AttachmentsLabel", "Attachments:", 3, 0) +
            "<item row=\"3\" column=\"1\" colspan=\"2\">" +
            Tree("m_pAttachmentsView", {"File Name", "Last Modified", "Size"}) + "</item>");
    const std::string workflow = Form("ZQQtWorkFlowTab", "QVBoxLayout",
                                      BoxItem(Tree("mWorkflowEventsTable", {"Event", "Date", "Who", "Notes"})));
    // The form holds just an empty frame; the custom fields in the item data name it as their
    // parent-widget.
    const std::string custom = Form("ZQQtMOXCustomFieldsTab", "QVBoxLayout",
                                    BoxItem("<widget class=\"QWidget\" name=\"m_CustomFieldsFrame\"/>"));
    const std::string source = Form("ZQQtZAZODefectTab", "QVBoxLayout",
                                    BoxItem(Tree("m_zqsccicontrol", {"File Name", "Fixed Revision"})));
    const std::string history =
        Form("ZQQtHistoryTab", "QVBoxLayout", BoxItem(Tree("m_LogTable", {"Date", "Who", "Information"})));
    // The main form comes first because it contains m_IviewTabs, which the other six name as their
    // parent. Their positions run from 0 to 5 in the order of the tabs.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><vr-ui-interface>" + File("", 0, "", main) +
           File("m_IviewTabs", 0, "Overview", overview) + File("m_IviewTabs", 1, "Details", details) +
           File("m_IviewTabs", 2, "Workflow", workflow) + File("m_IviewTabs", 3, "Custom Fields", custom) +
           File("m_IviewTabs", 4, "Source Control", source) + File("m_IviewTabs", 5, "History", history) +
           "</vr-ui-interface>";
}

// ---- the item data ----

namespace {

std::string Value(const std::string& element, const std::string& control, const std::string& type,
                  const std::string& text, const std::string& extra = std::string()) {
    // Only the text is escaped. The extra attributes are inserted as they are, right after a
    // closing quote, so they must start with a blank and be valid XML already.
    return "<" + element + " control-name=\"" + control + "\" control-type=\"" + type +
           "\" visibility=\"true\" read-only=\"true\"" + extra + ">" + Esc(text) + "</" + element + ">";
}

std::string Cell(const std::string& element, int column, const std::string& label, const std::string& text) {
    // The column is the 0-based index into the list given to Tree() for the same control, and the
    // label gets its colon here.
    return "<" + element + " list-column=\"" + std::to_string(column) + "\" field-label=\"" + label + ":\">" +
           Esc(text) + "</" + element + ">";
}

std::string Row(const std::string& element, const std::string& tree, const std::string& cells,
                const std::string& extra = std::string()) {
    // The cells are finished markup from Cell() and must not be escaped again. The row itself
    // carries list-column -1, since the real column numbers are on its cells.
    return "<" + element + " control-name=\"" + tree +
           "\" control-type=\"QTreeWidget\" list-column=\"-1\" visibility=\"true\" read-only=\"true\"" + extra +
           ">" + cells + "</" + element + ">";
}

std::string Person(const std::string& login) {
    // "ann.tracker" reads as first name "ann", last name "tracker".
    const size_t dot = login.find('.');
    // Without a dot the whole login becomes the first name and no last name is written.
    if (dot == std::string::npos) return "<first-name>" + Esc(login) + "</first-name>";
    // The split is at the first dot, so "ann.b.tracker" gives first name "ann" and last name
    // "b.tracker".
    return "<last-name>" + Esc(login.substr(dot + 1)) + "</last-name><first-name>" + Esc(login.substr(0, dot)) +
           "</first-name>";
}

}  // namespace

std::string DevItemViewData(const DevItemViewModel& item) {
    // Fields are taken by position, 0 for priority and 1 for status. A shorter list gives empty
    // values instead of reading past its end.
    const std::string priority = item.fields.size() > 0 ? item.fields[0] : std::string();
    const std::string status = item.fields.size() > 1 ? item.fields[1] : std::string();
    // An item without an assignee shows this sample login, and the workflow events below use it
    // too, so the two places agree.
    const std::string assignee = item.assignee.empty() ? std::string("carl.tracker") : item.assignee;
    // Ties a value to the reported-by popup, so it belongs to one record and not to the item as a
    // whole. The leading blank is needed because Value() and Row() append it directly to other
    // attributes.
    const std::string master = " parent-control-name=\"m_ReportedByRecordPopup\"";
    std::string data = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><item-data>"
                       "<required-field-spec><font>Sans Serif</font><color>#a00000</color><bold>true</bold>"
                       "<italics>false</italics></required-field-spec><defect>";
    // The title is joined first and escaped once as a whole.
    data += "<window-title>" + Esc("View Defect #" + std::to_string(item.number) + ": " + item.summary) +
            "</window-title>";
    data += Value("summary", "mSummaryEdit", "QLineEdit", item.summary,
                  " required=\"true\" field-label=\"Summary:\" field-label-control-name=\"m_SummaryLabel\"");
    data += Value("status", "m_StatusEdit", "QLineEdit", status);
    data += Value("priority", "m_PriorityCombo", "QComboBox", priority);
    data += "<assigned-to control-name=\"m_AssignedEdit\" control-type=\"QLineEdit\" visibility=\"true\" "
            "read-only=\"true\">" +
            Person(assignee) + "</assigned-to>";
    data += Value("number", "m_NumberSpin", "QSpinBox", std::to_string(item.number));
    // The text is HTML inside XML, hence two levels of escaping: Esc() here protects the HTML and
    // Value() then protects the XML. A description a<b becomes a&lt;b in the HTML and a&amp;lt;b
    // in the document; with a single level the reader would take it for a tag.
    data += Value("overview", "m_DescriptionEdit", "CMOXQTextEdit",
                  "<p>" + Esc(item.description) + "</p><p>Reported against <b>" + Esc(item.summary) + "</b>.</p>");
    // Two reported-by records: the first with an attachment, the second without.
    const struct {
        const char* who;
        const char* date;
        const char* file;
    } records[] = {{"ann.tracker", "1/2/2024", "crash.log"}, {"bob.tracker", "2/3/2024", nullptr}};
    int index = 0;
    for (const auto& r : records) {
        data += "<reported-by-record>";
        // This value fills the popup itself, so it does not name the popup as its parent as the
        // others in the record do. The index is raised before use, giving "Record 1 (ann.tracker)"
        // and "Record 2 (bob.tracker)".
        data += Value("current-report-record", "m_ReportedByRecordPopup", "QComboBox",
                      "Record " + std::to_string(++index) + " (" + r.who + ")");
        data += "<found-by control-name=\"m_FoundByEdit\" control-type=\"QLineEdit\" visibility=\"true\" "
                "read-only=\"true\"" +
                master + ">" + Person(r.who) + "</found-by>";
        data += Value("date-found", "m_DateFoundEdit", "QDateEdit", r.date, master);
        if (r.file)
            data += Row("attachment", "m_pAttachmentsView",
                        Cell("file-name", 0, "File Name", r.file) + Cell("modified", 1, "Last Modified", r.date) +
                            Cell("size", 2, "Size", "2 KB"),
                        master);
        data += "</reported-by-record>";
    }
    data += Row("defect-event", "mWorkflowEventsTable",
                Cell("event", 0, "Event", "Assign") + Cell("date", 1, "Date", "1/3/2024") +
                    Cell("who", 2, "Who", "ann.tracker") + Cell("notes", 3, "Notes", "Assigned to " + assignee));
    // The second event is named after the current status, or "Open" if the item has none.
    data += Row("defect-event", "mWorkflowEventsTable",
                Cell("event", 0, "Event", status.empty() ? std::string("Open") : status) +
                    Cell("date", 1, "Date", "1/4/2024") + Cell("who", 2, "Who", assignee) +
                    Cell("notes", 3, "Notes", ""));
    // This block is a fixed literal that does not pass through Esc(), so markup in a value has to
    // be written escaped by hand, as in the "Analysis" field. A field with several values lists
    // them as child elements instead of using field-value.
    data += "<custom-fields>"
            "<custom-field field-name=\"Root Cause\" control-type=\"QLineEdit\" parent-widget=\"m_CustomFieldsFrame\" "
            "visibility=\"true\" read-only=\"true\" no-of-cols=\"2\" field-value=\"Null pointer\"/>"
            "<custom-field field-name=\"Platforms\" control-type=\"QComboBox\" parent-widget=\"m_CustomFieldsFrame\" "
            "visibility=\"true\" read-only=\"true\" no-of-cols=\"2\"><values><value>Linux</value><value>macOS"
            "</value></values></custom-field>"
            "<custom-field field-name=\"Due\" control-type=\"QDateEdit\" parent-widget=\"m_CustomFieldsFrame\" "
            "visibility=\"true\" read-only=\"true\" no-of-cols=\"2\" field-value=\"3/1/2024\"/>"
            "<custom-field field-name=\"Regression\" control-type=\"QCheckBox\" parent-widget=\"m_CustomFieldsFrame\" "
            "visibility=\"true\" read-only=\"true\" no-of-cols=\"2\" field-value=\"yes\"/>"
            "<custom-field field-name=\"Analysis\" control-type=\"CMOXQTextEdit\" "
            "parent-widget=\"m_CustomFieldsFrame\" visibility=\"true\" read-only=\"true\" no-of-cols=\"2\" "
            "multiline-rows=\"3\" field-value=\"&lt;p&gt;Seen on save.&lt;/p&gt;\"/>"
            "</custom-fields>";
    // Without linked files the whole scc-file-list element is left out, not written empty.
    if (!item.linkedFiles.empty()) {
        data += "<scc-file-list>";
        for (const auto& file : item.linkedFiles)
            data += Row("scc-file", "m_zqsccicontrol",
                        Cell("file", 0, "File Name", file.first) +
                            Cell("revision", 1, "Fixed Revision", std::to_string(file.second)));
        data += "</scc-file-list>";
    }
    // One fixed history row; its columns 0 to 2 match the tree m_LogTable.
    data += Row("historical-event", "m_LogTable",
                Cell("date", 0, "Date", "1/2/2024") + Cell("who", 1, "Who", "ann.tracker") +
                    Cell("information", 2, "Information about the modification", "Item added"));
    data += "</defect></item-data>";
    return data;
}

// Copies under the lock, so the caller's strings stay valid if the record is seeded again later.
void DevItemViewSeeded(uint32_t recordID, std::string& package, std::string& data) {
    std::lock_guard<std::mutex> guard(SeedLock());
    const auto found = Seeded().find(recordID);
    // Uses find() and not operator[], so asking about an unseeded record adds no entry to the map.
    if (found == Seeded().end()) return;
    if (found->second.hasPackage) package = found->second.package;
    if (found->second.hasData) data = found->second.data;
}
