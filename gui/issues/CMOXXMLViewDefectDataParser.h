// CMOXXMLViewDefectDataParser: the item data of one issue-tracker item, an
// XML document whose elements name the controls of the built form package
// (CMOXXMLZQProUIParser) that show their values. The walk writes each value
// into the control of its "control-name" and "control-type" (found by object
// name below the dialog; a missing control is skipped), fills list rows and
// changelist rows, puts the values of each reported-by record or item link
// on its own page of a stack that a master list or drop-down switches,
// creates the controls of the tracker's custom fields on the main window or
// the custom fields tab, and finishes with default list headers and the
// marks of the tabs that hold data.
//
// The values are the tracker's data: rich text is shown as the tracker sent
// it (escaped text stays text), its images are decoded within the bounds of
// MOXDecodeBoundedImage, and rows and elements nested deeper than
// kMaxNestingDepth are left out.
//
// The parser lives as long as the dialog: the stacks' masters call its slot.
#pragma once

#include <QDomElement>
#include <QIcon>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "foundation/text/CZQString.h"
#include "gui/issues/CMOXXMLDataParser.h"

class CMOXClientDoc;
class QDomDocument;
class QFont;
class QGridLayout;
class QLabel;
class QPalette;
class QScrollArea;
class QStackedWidget;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

extern const char* const gslistDefaultColumnTextAttachments[];
extern const char* const gslistDefaultColumnTextWorkflow[];
extern const char* const gslistDefaultColumnTextZAZO[];
extern const char* const gslistDefaultColumnTextEmail[];
extern const char* const gslistDefaultColumnTextLinks[];
extern const char* const gslistDefaultColumnTextLinkData[];
extern const char* const gslistDefaultColumnTextFolders[];
extern const char* const gslistDefaultColumnTextHistory[];

class CMOXXMLViewDefectDataParser : public CMOXXMLDataParser {
    Q_OBJECT

public:
    // Widget kinds, from the data's "control-type" or a control's class.
    enum WidgetKind {
        kKindNone = 0,
        kKindLineEdit = 1,
        kKindLabel = 2,
        kKindComboBox = 3,
        kKindDate = 4,
        kKindRichText = 5,
        kKindTree = 6,
        kKindCheckBox = 7,
        kKindSpinBox = 8,
        kKindPushButton = 9
    };
    // Elements and list rows below this depth are not read.
    static constexpr int kMaxNestingDepth = 32;
    // A multi-line custom field spans at most this many grid rows.
    static constexpr int kMaxCustomFieldRows = 50;
    // A rich text custom field is made at most this many fields wide.
    static constexpr int kMaxCustomFieldColumns = 50;

    CMOXXMLViewDefectDataParser(QWidget* dialog, CMOXClientDoc* doc, QBuffer* data);
    ~CMOXXMLViewDefectDataParser() override;

    // False without a dialog or buffer, or for XML that is not well formed.
    bool ParseDataToVUDurUserInterface();

    void SetHasDataIconList(const QList<QIcon*>& icons) { m_hasDataIcons = icons; }

    void ParseRequiredFieldData(QDomDocument& document);
    void SetRequiredFieldFont(const QString& family, const QString& colour, const QString& bold,
                              const QString& italics);
    void ParseGenericData(QDomElement& element, int index);
    QString ParseElementText(QDomElement& element);
    QString ParseStringForMultiselectData(QDomElement& element);
    bool FindTagNameRecursively(QDomElement& element, const QString& tagName);
    static int GetWidgetTypeFromTypeName(const QString& typeName);
    bool ParseGenericTreeWidgetItemsRecursively(QDomElement& element, const QString& treeName,
                                                QTreeWidgetItem* parentRow);
    QTreeWidgetItem* PopulateItemToTreeWidget(const QString& treeName, const QStringList& cells,
                                              const QStringList& headerLabels, QTreeWidgetItem* parentRow);
    static void SetTreeWidgetParameters(QTreeWidget* tree, const QStringList& headerLabels);
    void ParseChangelistForZQVersion7(QDomElement& element);

    void PopulateControl(const QString& controlName, int kind, const QString& text, bool visible, bool readOnly,
                         const QIcon& icon);
    void PopulateLabel(const QString& text, const QString& labelName, bool visible, bool required, int alignment);
    void PopulateQTextEdit(QTextEdit* control, const QString& value, bool visible, bool readOnly);
    void PopulateConnectedControls(const QString& masterName, const QString& controlName, int kind,
                                   const QString& text, bool visible, bool readOnly);
    void CreateConnection(const QString& masterName, const QString& controlName);
    void HideControl(const QString& controlName);
    int GetWidgetTypeFromControlName(const QString& controlName) const;
    void CreateCustomFieldControl(const QString& receiverName, const QString& fieldName, const QString& value,
                                  int kind, bool visible, bool readOnly, bool required, bool onMainWindow,
                                  int columns, int rows);
    void AddCustomFieldWidgetsToDialog(const QString& receiverName, QLabel* label, QWidget* control,
                                       bool onMainWindow, int columns, int rows);
    void AddScrollAreaToCustomFieldsTab(QWidget* page);
    void PolishViewDefectDialogBeforeShow();
    void GetValidHeaderLabels(const CZQString& treeName, QStringList& labels) const;
    void SetHeaderLabels(const CZQString& treeName, QStringList& labels);

    // The flags and counts the walk sets (for the finishing step and tests).
    bool m_emptyTab = true;
    bool m_tabHasData = false;
    bool m_overview = false;
    bool m_reportedBy = false;
    bool m_workflow = false;
    bool m_workaround = false;
    bool m_sourceControl = false;
    bool m_notification = false;
    bool m_links = false;
    bool m_folders = false;
    bool m_history = false;
    bool m_firstPage = false;
    bool m_reproduction = false;
    bool m_configuration = false;
    bool m_attachment = false;
    int m_reportedByCount = 0;
    int m_itemLinkCount = 0;

    CZQString m_summaryControl{"mSummaryEdit"};
    CZQString m_reportedBySelector{"m_ReportedByRecordPopup"};
    CZQString m_attachmentsTree{"m_pAttachmentsView"};
    CZQString m_workflowTable{"mWorkflowEventsTable"};
    CZQString m_sourceControlList{"m_zqsccicontrol"};
    CZQString m_recipientsControl{"m_RecipientsCtrl"};
    CZQString m_emailList{"m_EmailList"};
    CZQString m_linksList{"m_LinksListCtrl"};
    CZQString m_linkDetailsList{"m_LinkDetailsListCtrl"};
    CZQString m_folderList{"m_pathList"};
    CZQString m_historyLog{"m_LogTable"};

public slots:
    void slotTreeWidgetSelectionChanged();

private:
    // The first control of the class and name below the dialog.
    template <class T>
    T* Find(const QString& name) const {
        if (!m_parentWidget || name.isEmpty()) return nullptr;
        return m_parentWidget->findChild<T*>(name);
    }
    void ApplySpecialElementName(const QDomElement& element);
    void ParseGenericDataAt(QDomElement& element, int index, int depth);
    bool ParseRowsAt(QDomElement& element, const QString& treeName, QTreeWidgetItem* parentRow, int depth);
    void WriteConnectedValue(QWidget* control, int kind, const QString& text, bool visible, bool readOnly);
    QWidget* NewPageLike(QStackedWidget* stack, QWidget* control, int kind, const QString& controlName);
    void MarkTab(class QTabWidget* tabs, const QString& pageName, int iconIndex);
    void ApplyRequiredLook(QLabel* label) const;

    CMOXClientDoc* m_doc;
    int m_mainWindowSlot = 0;
    int m_tabSlot = 0;
    QGridLayout* m_mainWindowGrid = nullptr;
    QScrollArea* m_customFieldsScrollArea = nullptr;
    QGridLayout* m_customFieldsTabGrid = nullptr;
    QFont* m_requiredFont = nullptr;
    QPalette* m_requiredPalette = nullptr;
    QList<QIcon*> m_hasDataIcons;
    // Master tree name to the stacks it switches (every one of them).
    QMap<QString, QList<QStackedWidget*>> m_connectedStacks;
};
