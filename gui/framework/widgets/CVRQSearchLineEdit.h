// CVRQRoundedLineEdit: a single-line field with fully rounded ends.
//
// CVRQSearchLineEdit: the search box of the client's lists. It shows a grey
// placeholder while empty and unfocused (text() then returns the
// placeholder: users rely on signalSearchTextEntered), emits
// signalSearchTextEntered once the user has stopped typing for the quiet
// time (400 ms), remembers up to 10 recent searches (newest first, no
// duplicates) behind its search button, clears itself from its clear button,
// and refuses "?" and "*".
#pragma once

#include <QLineEdit>
#include <QStringList>
#include <QTimer>

#include "gui/framework/dialogs/CVRLineEditValidator.h"

class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class CVRQRoundedLineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit CVRQRoundedLineEdit(QWidget* parent = nullptr);

protected:
    // Qt's own drawing; this platform has no native focus ring to add.
    void paintEvent(QPaintEvent* event) override;
};

class CVRQSearchLineEdit : public CVRQRoundedLineEdit {
    Q_OBJECT

public:
    enum { kQuietTimeMs = 400, kMaxRecentSearches = 10 };

    CVRQSearchLineEdit(QWidget* parent, QString placeholder);
    ~CVRQSearchLineEdit() override;

    void SetTextColor(const QColor& colour);
    bool HasUserText() const { return m_hasUserText; }
    const QStringList& GetRecentSearches() const { return m_recentSearches; }
    // Takes the first kMaxRecentSearches texts, in order.
    void SetRecentSearches(const QStringList& texts) { m_recentSearches = texts.mid(0, kMaxRecentSearches); }
    // The characters the field refuses ("?" and "*" unless set; empty: none).
    void SetCharsToRestrict(const CZQString& chars) { m_validator.SetCustomCharsToRestrict(chars); }
    // The quiet time before the search is signalled (tests shorten it).
    void SetQuietTimeMs(int ms) { m_quietTimeMs = ms; }
    QToolButton* GetClearButton() const { return m_clearButton; }
    QToolButton* GetSearchButton() const { return m_searchButton; }
    QTreeWidget* GetHistoryPopup() const { return m_historyPopup; }

    bool eventFilter(QObject* watched, QEvent* event) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void signalSearchTextEntered(const QString& text);

public slots:
    void slotResetSearchText();
    void undo();
    void slotUserStoppedInteraction();
    void slotTextEdited(const QString& text);
    void slotShowSearchHistory();
    void slotHistoryRowClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void AddRecentSearch(const QString& text);
    void HidePopupAndFocus();

    bool m_hasUserText = false;
    QString m_placeholder;
    QTimer* m_quietTimer;
    int m_quietTimeMs = kQuietTimeMs;
    CVRLineEditValidator m_validator;
    QStringList m_recentSearches;
    QToolButton* m_clearButton;
    QToolButton* m_searchButton;
    QTreeWidget* m_historyPopup;
    QTreeWidgetItem* m_historyTitle;
};
