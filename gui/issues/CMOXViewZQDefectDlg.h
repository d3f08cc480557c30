// CMOXViewZQDefectDlg: one issue-tracker item, read-only, in the tracker's
// own layout: the tracker's form package built into the dialog, filled with
// the item's data, and one OK button that closes it. InitializeUI reports
// what went wrong (the package, the connection, the data) and then the
// dialog is not to be shown.
#pragma once

#include <QDialog>

class CMOXClientDoc;
class CMOXXMLViewDefectDataParser;
class QBuffer;
class QPushButton;
class QVBoxLayout;

class CMOXViewZQDefectDlg : public QDialog {
    Q_OBJECT

public:
    CMOXViewZQDefectDlg(QWidget* parent, CMOXClientDoc* doc);
    ~CMOXViewZQDefectDlg() override;

    // True when the view is built and filled and may be shown.
    bool InitializeUI(QBuffer* formPackage, QBuffer* itemData);

    CMOXXMLViewDefectDataParser* GetDataParser() const { return m_dataParser; }
    QPushButton* m_buttonOK = nullptr;

private:
    void Initialize();
    void Report(const char* text);

    CMOXClientDoc* m_doc;
    QWidget* m_parent;
    CMOXXMLViewDefectDataParser* m_dataParser = nullptr;
    QVBoxLayout* m_layout = nullptr;
};
