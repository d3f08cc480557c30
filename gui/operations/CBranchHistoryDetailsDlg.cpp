/*
 * Shows the events of one branch one at a time in a modal dialog. setupUi creates the widgets, the
 * constructor brings the 1-based position into range, and InitializeCtrls then styles and connects
 * the controls and shows the first event. After that the two slots move m_position, and each move
 * refreshes both the fields and the enabled state of the buttons. The dialog owns the event list
 * it is given and deletes it when it is destroyed.
 */
#include "gui/operations/CBranchHistoryDetailsDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextEdit>

#include "foundation/containers/LArray.h"
#include "foundation/datetime/CVRDateTime.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "records/CMOXEvent.h"
#include "records/CMOXEventKinds.h"

namespace {
// With ClickFocus, as set here, a field takes focus from the mouse but not from the Tab key.
QLineEdit* Edit(QDialog* dialog, const char* name, const char* accessible, const char* description, bool wide) {
    auto* edit = new QLineEdit(dialog);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setFocusPolicy(Qt::ClickFocus);
    edit->setAccessibleName(QString::fromLatin1(accessible));
    edit->setAccessibleDescription(QString::fromLatin1(description));
    if (wide) edit->setMinimumWidth(180);
    return edit;
}

QLabel* Label(QDialog* dialog, const char* name, const char* text, QWidget* buddy, bool right) {
    auto* label = new QLabel(QString::fromLatin1(text), dialog);
    label->setObjectName(QString::fromLatin1(name));
    if (right) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (buddy) label->setBuddy(buddy);
    return label;
}

QPushButton* Button(QDialog* dialog, const char* name, const char* text, const char* accessible,
                    const char* description) {
    auto* button = new QPushButton(QString::fromLatin1(text), dialog);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumSize(80, 25);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setAccessibleName(QString::fromLatin1(accessible));
    button->setAccessibleDescription(QString::fromLatin1(description));
    return button;
}
}  // namespace

void Ui::BranchHistoryDetails::setupUi(QDialog* dialog) {
    dialog->setObjectName(QStringLiteral("BranchHistoryDetails"));
    dialog->setWindowTitle(QStringLiteral("History Details"));
    dialog->setAccessibleName(QStringLiteral("History details dialog"));
    dialog->setAccessibleDescription(QStringLiteral("Use this dialog to view history details"));
    dialog->resize(413, 373);
    gridLayout = new QGridLayout(dialog);
    // Each field is created before its label, because Label passes the field to setBuddy.
    meditBranch = Edit(dialog, "meditBranch", "Branch text", "display Branch", false);
    mlblBranch = Label(dialog, "mlblBranch", "Branch:", meditBranch, true);
    meditAction = Edit(dialog, "meditAction", "Action text", "display Action", true);
    mlblAction = Label(dialog, "mlblAction", "Action:", meditAction, false);
    meditTimestamp = Edit(dialog, "meditTimestamp", "Timestamp text", "display timestamp", true);
    mlblTimestamp = Label(dialog, "mlblTimestamp", "Timestamp:", meditTimestamp, false);
    meditUser = Edit(dialog, "meditUser", "User text", "display User", true);
    mlblUser = Label(dialog, "mlblUser", "User:", meditUser, false);
    meditFrom = Edit(dialog, "meditFrom", "Import from repository", "Import from repository", false);
    mlblFrom = Label(dialog, "mlblFrom", "Import From:", meditFrom, false);
    meditTo = Edit(dialog, "meditTo", "Import to repository", "Import to repository", false);
    mlblTo = Label(dialog, "mlblTo", "Import To:", meditTo, true);
    meditComments = new QTextEdit(dialog);
    meditComments->setObjectName(QStringLiteral("meditComments"));
    meditComments->setAccessibleName(QStringLiteral("Comments text"));
    meditComments->setAccessibleDescription(QStringLiteral("display comments"));
    // Tab moves the focus out of the comments box instead of being taken as a character of the
    // text.
    meditComments->setTabChangesFocus(true);
    meditComments->setAcceptRichText(false);
    mlblComments = Label(dialog, "mlblComments", "Comments:", meditComments, false);
    int row = 0;
    // The six pairs fill rows 0 to 5, and the comments label, comments box and buttons below use
    // the fixed rows 6, 7 and 8. Another pair here would land on row 6, so those three numbers
    // must move with it.
    for (auto pair : {std::make_pair(mlblBranch, meditBranch), std::make_pair(mlblAction, meditAction),
                      std::make_pair(mlblTimestamp, meditTimestamp), std::make_pair(mlblUser, meditUser),
                      std::make_pair(mlblFrom, meditFrom), std::make_pair(mlblTo, meditTo)}) {
        gridLayout->addWidget(pair.first, row, 0);
        gridLayout->addWidget(pair.second, row, 1);
        ++row;
    }
    gridLayout->addWidget(mlblComments, 6, 0, 1, 2);
    gridLayout->addWidget(meditComments, 7, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    mbtnPrevious = Button(dialog, "mbtnPrevious", "&Previous", "previous push button", "previous");
    mbtnNext = Button(dialog, "mbtnNext", "&Next", "next push button", "next");
    mbtnClose = Button(dialog, "mbtnClose", "Close", "close push button", "close History details");
    buttons->addWidget(mbtnPrevious);
    buttons->addWidget(mbtnNext);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttons->addWidget(mbtnClose);
    gridLayout->addLayout(buttons, 8, 0, 1, 2);
    // Close is connected here rather than in InitializeCtrls, so it works even when the
    // constructor skips that call.
    QObject::connect(mbtnClose, &QPushButton::clicked, dialog, &QDialog::reject);
    QWidget::setTabOrder(meditBranch, meditAction);
    QWidget::setTabOrder(meditAction, meditTimestamp);
    QWidget::setTabOrder(meditTimestamp, meditUser);
    // Next comes before Previous in the tab order, although Previous stands to its left in the
    // layout.
    QWidget::setTabOrder(meditUser, mbtnNext);
    QWidget::setTabOrder(mbtnNext, mbtnPrevious);
    QWidget::setTabOrder(mbtnPrevious, mbtnClose);
}

// Takes ownership of events, which may be null. The position is clamped before InitializeCtrls
// reads it: with 5 events, 0 becomes 1 and 9 becomes 5. With no events or an empty branch name
// InitializeCtrls is not run.
CBranchHistoryDetailsDlg::CBranchHistoryDetailsDlg(CMOXClientDoc* doc, QWidget* parent, const CZQString& branch,
                                                   LList* events, uint32_t position)
    : CMOXDialog(doc, kMOXDialogType_BranchHistoryDetailsDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_events(events),
      m_position(position),
      m_branch(branch) {
    setModal(true);
    setupUi(this);
    setWindowTitle(QStringLiteral("History Details"));
    if (Count() > 0 && !m_branch.IsEmpty()) {
        if (m_position == 0) m_position = 1;
        if (m_position > Count()) m_position = Count();
        InitializeCtrls();
    }
}

// The list must come from new and must not be deleted by the caller as well.
CBranchHistoryDetailsDlg::~CBranchHistoryDetailsDlg() { delete m_events; }

// A null list counts as empty, so the range tests elsewhere need no null check of their own.
uint32_t CBranchHistoryDetailsDlg::Count() const { return m_events ? m_events->GetCount() : 0; }

// Positions run from 1 to Count(). The result is null for 0, for a position past the end or when
// the fetch fails. The event stays with the list, and callers here do not delete it.
CMOXEvent* CBranchHistoryDetailsDlg::EventAt(uint32_t position) const {
    if (!m_events || position == 0 || position > Count()) return nullptr;
    CMOXEvent* event = nullptr;
    return m_events->FetchItemAt(position, &event) ? event : nullptr;
}

// Must run only once per dialog: a second run would connect the slots again, and one click would
// then move two events.
void CBranchHistoryDetailsDlg::InitializeCtrls() {
    setWindowTitle(QStringLiteral("History Details"));
    if (g_ppixmapHistory_Details) setWindowIcon(QIcon(*g_ppixmapHistory_Details));
    const QColor window = palette().color(QPalette::Window);
    for (QLineEdit* edit : {meditBranch, meditAction, meditTimestamp, meditUser, meditFrom, meditTo})
        SetQtWidgetReadOnly(edit, window, true);
    SetQtWidgetReadOnly(meditComments, window, true);
    for (QPushButton* button : {mbtnPrevious, mbtnNext, mbtnClose}) {
        // The button keeps its minimum of 80 from setupUi unless its text needs more; a size hint
        // of 95 raises it to 95.
        button->setMinimumWidth(qMax(button->minimumWidth(), button->sizeHint().width()));
        SetQtMacSizeFix(button);
    }
    connect(mbtnPrevious, &QPushButton::clicked, this, &CBranchHistoryDetailsDlg::slotPrevious);
    connect(mbtnNext, &QPushButton::clicked, this, &CBranchHistoryDetailsDlg::slotNext);
    // With the focus on Close, pressing Space at once closes the dialog instead of stepping to
    // another event.
    mbtnClose->setFocus();
    UpdatePrevNextButtons();
    ShowEventDetailsForIndex();
    m_horizontalResizeMode = kResizeSizeHint;
}

// An empty list returns 0, the value of QDialog::Rejected, without opening a window.
int CBranchHistoryDetailsDlg::exec() {
    if (Count() == 0) return 0;
    return CMOXDialog::exec();
}

// Previous goes up the list: with 5 events it moves from 4 to 5 and is then disabled. The guard
// keeps the position from passing Count().
void CBranchHistoryDetailsDlg::slotPrevious() {
    if (m_position >= Count()) return;
    ++m_position;
    ShowEventDetailsForIndex();
    UpdatePrevNextButtons();
}

// Next goes down towards position 1. The guard also matters because the position is unsigned:
// decrementing 0 would wrap to a huge value.
void CBranchHistoryDetailsDlg::slotNext() {
    if (m_position <= 1) return;
    --m_position;
    ShowEventDetailsForIndex();
    UpdatePrevNextButtons();
}

// Must follow each change of m_position. With 3 events both buttons are enabled at position 2;
// with a single event both are disabled.
void CBranchHistoryDetailsDlg::UpdatePrevNextButtons() {
    mbtnPrevious->setEnabled(m_position < Count());
    mbtnNext->setEnabled(m_position > 1);
}

void CBranchHistoryDetailsDlg::ShowEventDetailsForIndex() {
    // The import fields are hidden first, since the event shown before may have turned them on;
    // only the branch at the end shows them again.
    for (QWidget* widget : std::initializer_list<QWidget*>{mlblFrom, meditFrom, mlblTo, meditTo}) widget->hide();
    const CMOXEvent* event = EventAt(m_position);
    if (!event) return;
    meditBranch->setText(ToShownQString(m_branch));
    CZQString action;
    // The first four kinds use the event's own detailed description. A destroyed branch gets the
    // basic description, " - " and the destroyed name, and every other kind the basic description
    // alone.
    switch (event->GetEventType()) {
        case kMOXEventBranchRenamed:
        case kMOXEventBranchTypeChange:
        case kMOXEventBranchOwnerChange:
        case kMOXEventExportRepositoryToMainline:
            event->GetDetailedEventDescription(action);
            break;
        case kMOXEventBranchDestroyed: {
            action = CMOXEvent::GetBasicDescription(event->GetEventType(), false);
            action += " - ";
            // The name is appended only if the object really is a CMOXEventDestroyed; the type
            // code alone does not decide it.
            if (auto* destroyed = dynamic_cast<const CMOXEventDestroyed*>(event)) action += destroyed->GetDestroyedName();
            break;
        }
        default:
            action = CMOXEvent::GetBasicDescription(event->GetEventType(), false);
            break;
    }
    meditAction->setText(ToShownQText(action, false));
    // setText leaves the cursor at the end, which would scroll a long description to its tail;
    // position 0 brings its beginning into view.
    meditAction->setCursorPosition(0);
    CZQString when;
    event->GetTimestamp().GetShortDateTimeLocal(when, false, false);
    meditTimestamp->setText(ToQString(when));
    meditUser->setText(ToShownQString(event->GetUserName()));
    // Set as plain text, so any markup in a comment appears as typed and is not interpreted.
    meditComments->setPlainText(ToShownQText(event->GetComment(), true));
    // Both the type code and the class must match before the import fields appear, because their
    // texts come from the derived class.
    if (event->GetEventType() == kMOXEventExportRepositoryToMainline)
        if (auto* exported = dynamic_cast<const CMOXEventExportRepositoryToMainline*>(event)) {
            for (QWidget* widget : std::initializer_list<QWidget*>{mlblFrom, meditFrom, mlblTo, meditTo})
                widget->show();
            meditFrom->setText(ToShownQString(exported->GetImportFrom()));
            meditTo->setText(ToShownQString(exported->GetImportTo()));
        }
}

// The dialog lives on the stack, so the event list is deleted before this returns, even when it
// was empty and nothing was shown. Callers must not use events afterwards.
int MOXShowBranchHistoryDetails(CMOXClientDoc* doc, QWidget* parent, const CZQString& branch, LList* events,
                                uint32_t position) {
    CBranchHistoryDetailsDlg dialog(doc, parent, branch, events, position);
    return dialog.exec();
}
