/*
 * Provides a search field that reports its text by signal after a pause in typing, with a
 * drop-down of earlier searches. The placeholder is real text in the field, so m_hasUserText tells
 * it apart from typed or chosen text, and the focus, reset and undo handling depend on that flag.
 * User edits restart the quiet timer, whose timeout emits the text; a reset or a choice from the
 * history emits at once. The history popup is a window of its own, and eventFilter decides which
 * of its keys it keeps and which go back to the field.
 */
#include "gui/framework/widgets/CVRQSearchLineEdit.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

#include "gui/framework/dialogs/MOXIconSet.h"

// ---- the rounded line edit ----

CVRQRoundedLineEdit::CVRQRoundedLineEdit(QWidget* parent) : QLineEdit(parent) {
    // Half the height less one rounds the ends: a hint of 24 pixels gives a radius of 11.
    setStyleSheet(QStringLiteral("QLineEdit { border: 1px inset gray; border-radius: %1px; padding: 0px 4px; }")
                      .arg(sizeHint().height() / 2 - 1));
    setAttribute(Qt::WA_MacShowFocusRect, false);
}

void CVRQRoundedLineEdit::paintEvent(QPaintEvent* event) { QLineEdit::paintEvent(event); }

// ---- the search field ----

namespace {

QToolButton* MakeButton(QWidget* parent, const QPixmap* picture) {
    auto* button = new QToolButton(parent);
    if (picture) {
        button->setIcon(QIcon(*picture));
        button->setIconSize(picture->size());
    }
    button->setCursor(Qt::ArrowCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0px; }"));
    // A click must not take the focus from the field, or focusOutEvent would store the unfinished
    // text as a search.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

CVRQSearchLineEdit::CVRQSearchLineEdit(QWidget* parent, QString placeholder)
    : CVRQRoundedLineEdit(parent),
      m_placeholder(std::move(placeholder)),
      m_quietTimer(new QTimer(this)),
      m_validator(nullptr, CVRLineEditValidator::TypeExcludeCustomChars, -1) {
    m_searchButton = MakeButton(this, g_ppixmapFileSearch);
    m_clearButton = MakeButton(this, g_ppixmapClearFileSearch);
    m_clearButton->hide();

    // Has no parent, so the destructor deletes it. The focus proxy passes focus given to the popup
    // on to the field.
    m_historyPopup = new QTreeWidget(nullptr);
    m_historyPopup->setWindowFlags(Qt::Popup);
    m_historyPopup->setFocusPolicy(Qt::NoFocus);
    m_historyPopup->setFocusProxy(this);
    m_historyPopup->setMouseTracking(true);
    m_historyPopup->setColumnCount(1);
    m_historyPopup->setIndentation(10);
    m_historyPopup->setUniformRowHeights(true);
    m_historyPopup->setRootIsDecorated(false);
    m_historyPopup->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_historyPopup->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_historyPopup->setFrameStyle(QFrame::Plain | QFrame::NoFrame);
    m_historyPopup->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_historyPopup->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_historyPopup->header()->hide();
    m_historyPopup->hide();
    m_historyTitle = new QTreeWidgetItem(m_historyPopup, QStringList(QStringLiteral("Recent Searches")));
    m_historyTitle->setForeground(0, QBrush(Qt::gray));
    m_historyTitle->setFlags(Qt::ItemIsEnabled);
    m_historyTitle->setExpanded(true);
    m_historyPopup->installEventFilter(this);

    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    // Replaces the base class's style sheet to keep text clear of the buttons, which therefore
    // have to exist by now. With a frame of 1 and buttons 16 wide, 18 pixels stay free on the
    // right and 17 on the left.
    setStyleSheet(
        QStringLiteral("QLineEdit { border: 1px inset gray; border-radius: %1px; padding: 0px %2px 0px %3px; }")
            .arg(sizeHint().height() / 2 - 1)
            .arg(frame + m_clearButton->sizeHint().width() + 1)
            .arg(m_searchButton->sizeHint().width() + 1));

    m_validator.SetCustomCharsToRestrict(CZQString("?*"));
    setValidator(&m_validator);
    // Puts in the placeholder. No signal is calling this object here, so sender() is not the clear
    // button.
    slotResetSearchText();
    m_quietTimer->setSingleShot(true);

    connect(m_quietTimer, &QTimer::timeout, this, &CVRQSearchLineEdit::slotUserStoppedInteraction);
    // textEdited and not textChanged: clear() and setText() do not emit it, so swapping the
    // placeholder in and out starts no search.
    connect(this, &QLineEdit::textEdited, this, &CVRQSearchLineEdit::slotTextEdited);
    connect(m_clearButton, &QToolButton::clicked, this, &CVRQSearchLineEdit::slotResetSearchText);
    connect(m_searchButton, &QToolButton::clicked, this, &CVRQSearchLineEdit::slotShowSearchHistory);
    connect(m_historyPopup, &QTreeWidget::itemClicked, this, &CVRQSearchLineEdit::slotHistoryRowClicked);
}

CVRQSearchLineEdit::~CVRQSearchLineEdit() {
    // The validator is a member and is destroyed before the QLineEdit base, which must not keep a
    // pointer to it.
    setValidator(nullptr);
    delete m_historyPopup;
}

void CVRQSearchLineEdit::SetTextColor(const QColor& colour) {
    QPalette p = palette();
    p.setBrush(QPalette::All, QPalette::Text, QBrush(colour));
    setPalette(p);
}

void CVRQSearchLineEdit::AddRecentSearch(const QString& text) {
    // Removing the text first moves a repeated search to the front: adding b to a, b, c gives b,
    // a, c. The comparison is case-sensitive.
    m_recentSearches.removeAll(text);
    m_recentSearches.prepend(text);
    while (m_recentSearches.size() > kMaxRecentSearches) m_recentSearches.removeLast();
}

void CVRQSearchLineEdit::slotTextEdited(const QString& text) {
    // Starting a running timer restarts it, so the signal waits for the pause after the last edit.
    m_quietTimer->start(m_quietTimeMs);
    m_hasUserText = !text.isEmpty();
    m_clearButton->setVisible(m_hasUserText);
}

void CVRQSearchLineEdit::slotUserStoppedInteraction() { emit signalSearchTextEntered(text()); }

void CVRQSearchLineEdit::slotResetSearchText() {
    const QString previous = text();
    clear();
    // Sent while the field is empty, before the placeholder goes in, so that listeners do not
    // search for the placeholder.
    emit signalSearchTextEntered(text());
    // From the clear button the field stays empty for new typing and the old text is remembered;
    // other callers get the placeholder back.
    if (sender() == m_clearButton) {
        if (!previous.isEmpty()) AddRecentSearch(previous);
    } else {
        SetTextColor(Qt::gray);
        setText(m_placeholder);
    }
    m_hasUserText = false;
    m_clearButton->hide();
}

void CVRQSearchLineEdit::undo() {
    // The ordinary undo applies to user text only. Without it the field is emptied and an empty
    // search reported.
    if (m_hasUserText) {
        QLineEdit::undo();
        return;
    }
    clear();
    emit signalSearchTextEntered(text());
    m_hasUserText = false;
    m_clearButton->hide();
}

void CVRQSearchLineEdit::keyPressEvent(QKeyEvent* event) {
    // QLineEdit's key handling would run its own undo and bypass the one above.
    if (event->matches(QKeySequence::Undo)) {
        undo();
        event->accept();
        return;
    }
    CVRQRoundedLineEdit::keyPressEvent(event);
}

void CVRQSearchLineEdit::focusInEvent(QFocusEvent* event) {
    // Takes the placeholder out before the user types. No search is signalled, as the field held
    // no user text.
    if (!m_hasUserText) {
        clear();
        SetTextColor(Qt::black);
    }
    CVRQRoundedLineEdit::focusInEvent(event);
}

void CVRQSearchLineEdit::focusOutEvent(QFocusEvent* event) {
    // Any text is remembered, also one the program put there, but never the
    // placeholder a reset left in the focused field.
    const bool placeholder = !m_hasUserText && text() == m_placeholder;
    if (!text().isEmpty() && !placeholder) AddRecentSearch(text());
    // Has to follow the line that remembers the text, because the reset clears it. Listeners get
    // an empty search each time the field loses focus without user text.
    if (!m_hasUserText) slotResetSearchText();
    CVRQRoundedLineEdit::focusOutEvent(event);
}

QSize CVRQSearchLineEdit::sizeHint() const {
    QSize size = CVRQRoundedLineEdit::sizeHint();
    size.rheight() += 2;
    return size;
}

QSize CVRQSearchLineEdit::minimumSizeHint() const {
    QSize size = CVRQRoundedLineEdit::minimumSizeHint();
    if (!m_placeholder.isEmpty()) {
        const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
        // With buttons 16 wide, 90 pixels of text and a frame of 1 this gives 16 + 90 + 16 + 2 + 2
        // = 126.
        const int wanted = m_searchButton->sizeHint().width() +
                           fontMetrics().horizontalAdvance(m_placeholder + QStringLiteral("...")) +
                           m_clearButton->sizeHint().width() + 2 * frame + 2;
        size.setWidth(std::max(size.width(), wanted));
    }
    return size;
}

void CVRQSearchLineEdit::resizeEvent(QResizeEvent* event) {
    CVRQRoundedLineEdit::resizeEvent(event);
    if (!m_searchButton || !m_clearButton) return;
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const QSize search = m_searchButton->sizeHint(), clearSize = m_clearButton->sizeHint();
    // The added 1 rounds the offset up: a button 16 high sits at y 4 in a field 23 or 24 high.
    m_searchButton->move(4, (height() - search.height() + 1) / 2);
    m_clearButton->move(width() - 1 - frame - clearSize.width(), (height() - clearSize.height() + 1) / 2);
}

void CVRQSearchLineEdit::slotShowSearchHistory() {
    if (!m_recentSearches.isEmpty()) {
        qDeleteAll(m_historyTitle->takeChildren());
        for (const QString& entry : m_recentSearches) new QTreeWidgetItem(m_historyTitle, QStringList(entry));
    }
    m_historyTitle->setExpanded(true);
    const QFontMetrics metrics(QApplication::font());
    int width = sizeHint().width() + m_searchButton->width();
    // The scroll bars are off, so the popup is made tall enough for the title and all entries:
    // four rows of 18 pixels give 75.
    int height = 3 + m_historyPopup->visualItemRect(m_historyTitle).height();
    width = std::max(width, metrics.horizontalAdvance(m_historyTitle->text(0)));
    for (int i = 0; i < m_historyTitle->childCount(); ++i) {
        QTreeWidgetItem* child = m_historyTitle->child(i);
        width = std::max(width, metrics.horizontalAdvance(child->text(0)));
        height += m_historyPopup->visualItemRect(child).height();
    }
    m_historyPopup->resize(width, height);

    const QRect desktop = QApplication::desktop()->availableGeometry(this);
    QPoint pos = mapToGlobal(QPoint(0, this->height()));
    // Keeps the popup on the screen: 200 wide at x 1800 on a desktop from 0 to 1920, it moves to
    // 1720.
    pos.setX(std::max(pos.x(), desktop.left()));
    pos.setY(std::max(pos.y(), desktop.top()));
    if (pos.x() + width > desktop.left() + desktop.width()) pos.setX(desktop.left() + desktop.width() - width);
    if (pos.y() + height > desktop.top() + desktop.height()) pos.setY(desktop.top() + desktop.height() - height);
    pos.ry() += 3;
    m_historyPopup->move(pos);
    m_historyPopup->setFocus();
    m_historyPopup->show();
}

void CVRQSearchLineEdit::HidePopupAndFocus() {
    m_historyPopup->hide();
    setFocus();
}

void CVRQSearchLineEdit::slotHistoryRowClicked() {
    // Focus comes back first, so that a focusInEvent it causes clears the placeholder and not the
    // chosen text.
    HidePopupAndFocus();
    QTreeWidgetItem* current = m_historyPopup->currentItem();
    if (current && current != m_historyTitle) {
        SetTextColor(Qt::black);
        setText(current->text(0));
        // setText does not emit textEdited, so the flag, the clear button and the signal are
        // handled here, without the quiet time.
        m_hasUserText = true;
    }
    m_clearButton->show();
    slotUserStoppedInteraction();
}

bool CVRQSearchLineEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_historyPopup) return CVRQRoundedLineEdit::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Escape:
            HidePopupAndFocus();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            slotHistoryRowClicked();
            HidePopupAndFocus();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // Left to the tree, which moves its current row.
            return false;
        default:
            // Any other key closes the popup and goes to the field, so the user can simply type
            // on.
            HidePopupAndFocus();
            QApplication::sendEvent(this, event);
            return false;
        }
    }
    // Presses on rows go to the tree's viewport and do not pass this filter; a press outside an
    // open popup is sent to the popup itself and closes it.
    if (event->type() == QEvent::MouseButtonPress) {
        HidePopupAndFocus();
        return true;
    }
    return CVRQRoundedLineEdit::eventFilter(watched, event);
}
