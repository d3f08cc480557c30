// Lists shown in a one-line field, cut to fit its width.
#pragma once

#include <QString>

class CMOXFileList;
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
    // The same walk over the items' paths ("repository/name"); a repository
    // item reports itself through containsRepository (unless the flag is
    // set) and shows its path unless repositories are omitted.
    virtual void BuildAndSetFileListForDisplay(QLineEdit* edit, const CMOXFileList* list, bool* containsRepository,
                                               bool omitRepositories);
    // False (and the text cut with "...") when the text is wider than the
    // field; otherwise ", " is appended when asked for.
    static bool MeasureStringFit(QLineEdit* edit, QString& text, bool appendSeparator);
    static bool OnBrowse(QWidget* parent, QLineEdit& edit);

protected:
    bool m_flag = false;
};
