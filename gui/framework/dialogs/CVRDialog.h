// Lists shown in a one-line field, cut to fit its width.
#pragma once

#include <QString>

class CZQStringList;
class QLineEdit;
class QWidget;

class CVRDialog {
public:
    CVRDialog() = default;
    explicit CVRDialog(bool flag) : m_flag(flag) {}
    virtual ~CVRDialog() = default;

    // The strings one after the other, separated by ", ", until the text no
    // longer fits the field (then cut and ended with "...").
    void BuildAndSetFileListForDisplay(const CZQStringList& strings, QLineEdit* edit);
    // False (and the text cut with "...") when the text is wider than the
    // field; otherwise ", " is appended when asked for.
    static bool MeasureStringFit(QLineEdit* edit, QString& text, bool appendSeparator);
    static bool OnBrowse(QWidget* parent, QLineEdit& edit);

protected:
    bool m_flag = false;
};
