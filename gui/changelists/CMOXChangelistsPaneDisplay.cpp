// The changelists pane's display: which buttons the shown list allows, the
// page selector, and one row per changelist and action with its texts and
// icons.
#include <QAction>
#include <QBitmap>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

#include "gui/changelists/CMOXChangelistTreeWidgetItem.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/MOXChangelistEventRows.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXMainlineOptions.h"
#include "records/MOX_Constants.h"

namespace {

// The dots that mark a cut text are added after the cut, so they come on top of this limit.
constexpr unsigned kDisplayTextLimit = 128;
// The one value of the mainline's changelist use option that turns m_changelistsUsable off; other
// values leave changelists usable.
constexpr int16_t kChangelistsNotUsable = 2;
// Marks a record that belongs to no code review. The tests compare with this value and not with 0,
// so an ID of 0 counts as being in a review.
constexpr uint32_t kNoCodeReview = 0xFFFFFFFFu;

// Line ends become blanks, the ends are trimmed, and a text longer than the
// limit is cut with "..." appended.
void MakeOneLine(CZQString& text) {
    // Line ends are replaced before trimming, so those at either end of the text vanish as blanks.
    // Trimming comes before the cut, so that outer blanks don't use up the limit. A "\r\n" inside
    // the text becomes two blanks.
    text.ReplaceChar('\n', ' ');
    text.ReplaceChar('\r', ' ');
    text.TrimLeft();
    text.TrimRight();
    if (text.TruncateAfterChar(kDisplayTextLimit)) text += "...";
}

QPixmap StatusIcon(const QPixmap* first, bool inCodeReview) {
    // Stays a null pixmap when the first icon is missing, which the callers test with isNull
    // before they set an icon.
    QPixmap result;
    CMOXChangelistsPane::MakeChangelistColumnPixmap(result, first, inCodeReview ? g_ppixmapAddToCodeReview : nullptr);
    return result;
}

bool EventInCodeReview(const CMOXChangelistEvent& event) {
    // Add and check-in actions are the two kinds looked at for a review ID; other kinds count as
    // outside a review.
    if (const auto* add = dynamic_cast<const CMOXChangelistAddEvent*>(&event))
        return add->m_codeReviewID != kNoCodeReview;
    if (const auto* checkIn = dynamic_cast<const CMOXChangelistCheckInEvent*>(&event))
        return checkIn->m_codeReviewID != kNoCodeReview;
    return false;
}

}  // namespace

void CMOXChangelistsPane::slotUpdateDialogDisplay() {
    CVRChangeCursor cursor;
    if (CurrentFilterText() != QString::fromUtf8(kFilterSearch)) cursor.SetOverrideCursor(Qt::WaitCursor);

    if (m_doc) {
        std::shared_ptr<CMOXMainlineOptions> options =
            m_doc->ClientCache() ? m_doc->ClientCache()->GetMainlineOptions(m_mainline, true, this) : nullptr;
        // Without the mainline's options just the buttons are brought up to date: the tree keeps
        // its rows and m_changelistsUsable its last value.
        if (!options) {
            slotUpdateButtonEnables();
            return;
        }
        m_changelistsUsable = options->GetChangelistUseOption() != kChangelistsNotUsable;
    } else {
        m_changelistsUsable = false;
    }

    // Remembers the last filter chosen that is neither of the two search entries. While one of
    // those is current, m_searchFromFilter keeps the earlier index.
    const QString entry = CurrentFilterText();
    if (entry != QString::fromUtf8(kFilterSearch) && entry != QString::fromUtf8(kFilterSearchResults))
        m_searchFromFilter = static_cast<int16_t>(m_comboFilterChangelistsBy->currentIndex());

    ReplaceAttachTexts();

    const CMOXChangelistList* list = nullptr;
    // A false result ends the update with the old rows still in place. A true result may still
    // come with a null list, which empties the tree further down.
    if (!ObtainListToShow(list)) return;

    if (m_inDialog) {
        // As a chooser of changelists the dialog offers no commands but the details. Otherwise the
        // buttons follow the kind of list, pending or committed.
        const bool chooser = m_allMainlines || m_committedOnly;
        m_frameSelectClose->setVisible(m_committedOnly);
        m_buttonClose->setVisible(!m_committedOnly);
        if (m_committedOnly)
            m_buttonSelectClose->setDefault(true);
        else
            m_buttonClose->setDefault(true);
        if (chooser) {
            m_labelDetailsButtons->hide();
            m_labelChangelistsButtons->hide();
            m_labelActionsButtons->hide();
            // Every command but View Details, in the context menus too.
            for (const auto& command : m_commands)
                if (command.first != m_buttonDetails) SetCommandVisible(command.first, command.second, false);
            m_frameSavePrint->hide();
            FillPageCombo(m_showingPending, list);
        } else {
            // Shown here first and hidden again below for a committed list, so the label ends up
            // visible for pending changelists alone.
            m_labelChangelistsButtons->show();
            const bool pending = m_showingPending;
            for (QPushButton* button :
                 {m_buttonCommit, m_buttonRenameChangelist, m_buttonRemoveChangelist, m_buttonSetComment,
                  m_buttonEditActionDetails, m_buttonMoveAction, m_buttonRemoveAction, m_buttonEditFile,
                  m_buttonMerge})
                button->setVisible(pending);
            for (QPushButton* button : {m_buttonGet, m_buttonHistory, m_buttonViewFile, m_buttonLabel,
                                        m_buttonDuplicateChanges, m_buttonRollbackChanges})
                button->setVisible(!pending);
            // Shown for both kinds of list.
            m_buttonAttachToDefect->show();
            m_buttonDifferences->show();
            if (!pending) m_labelChangelistsButtons->hide();
            FillPageCombo(pending, list);
        }
    }

    // Rows start collapsed in one case: a dialog that shows committed changelists with none
    // preselected. The pane outside a dialog, a pending list or a preselected changelist each make
    // this true.
    m_expandByDefault = !(m_inDialog && !m_showingPending && m_preselectedChangelistID == kNoChangelist);

    // The rows hold plain pointers to the records of the list they were built from, so the old
    // rows go before m_shownList moves on to the new list.
    m_listChangelists->clear();
    m_shownList = list;
    if (list) AddChangelistRows(*list);

    slotUpdateButtonEnables();
    cursor.UnsetOverrideCursor();
    // Has to follow AddChangelistRows, because the clear above has thrown away the earlier rows
    // along with their selection and expansion.
    RestoreState();
}

// The button must exist, while the action may be null for a command that has none.
void CMOXChangelistsPane::SetCommandVisible(QPushButton* button, QAction* action, bool visible) {
    button->setVisible(visible);
    if (action) action->setVisible(visible);
}

void CMOXChangelistsPane::FillPageCombo(bool pending, const CMOXChangelistList* list) {
    m_comboShowingPage->clear();
    // Pending changelists aren't paged: a list with entries gets a single page, and an empty or
    // null list leaves the selector empty.
    if (pending) {
        if (list && list->GetCount() > 0) {
            m_comboShowingPage->addItem(QStringLiteral("Page 1 of 1"));
            m_comboShowingPage->setCurrentIndex(0);
        }
        return;
    }
    // A page count past any real list (a server's mistake) offers the first
    // pages only, rather than an entry per page it claims.
    const int64_t pages = std::min<int64_t>(m_pageCount, kMaxPageEntries);
    QStringList entries;
    for (int64_t page = 1; page <= pages; ++page) {
        CZQString text;
        // The text names the full m_pageCount even when the number of entries is capped. With 3
        // pages the entries run from "Page 1 of 3" to "Page 3 of 3".
        text.Format(128, "Page %d of %d", static_cast<int>(page), static_cast<int>(m_pageCount));
        entries << ToQString(text);
    }
    m_comboShowingPage->addItems(entries);
    // m_currentPage counts from 0 while the texts count from 1, so 0 selects "Page 1 of ...". A
    // negative page, or one past the entries offered, is not selected.
    if (m_currentPage >= 0 && m_currentPage < m_comboShowingPage->count())
        m_comboShowingPage->setCurrentIndex(m_currentPage);
}

void CMOXChangelistsPane::AddChangelistRows(const CMOXChangelistList& list) {
    // Commit results are marked on pending changelists alone, as those are what a failed commit
    // leaves to look at.
    const bool marks = m_commitResults && m_showingPending;
    // Changelists, attachments, actions and commit results are all counted from 1 here, so these
    // loops run up to and including the count.
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        const CMOXChangelist* changelist = list.FetchChangelistAt(i);
        if (!changelist) continue;
        CZQString date;
        changelist->m_date.GetShortDateTimeLocal(date, false, false);
        CZQString dateText(m_showingPending ? "Created " : "Committed ");
        dateText += date;
        CZQString id;
        id += static_cast<unsigned int>(changelist->GetDBRecordID());
        auto* row = new CMOXChangelistTreeWidgetItem(
            m_listChangelists, QStringList{ToShownQString(changelist->m_name), ToShownQString(changelist->m_branch),
                                           ToQString(id), QString(), ToQString(dateText),
                                           ToShownQString(changelist->m_user)});
        // The row borrows the record: the list has to live as long as its rows do. The pointer is
        // stored as void*, so code that reads it back must ask the variant for void* and then cast
        // to the record's own type.
        row->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(const_cast<CMOXChangelist*>(changelist))));
        if (g_ppixmapChangelist) row->setIcon(0, QIcon(*g_ppixmapChangelist));

        const bool inReview = changelist->m_codeReviewID != kNoCodeReview;
        QPixmap status;
        // The changelist's own attachments take precedence over external ones, so a changelist
        // with both shows the first icon. The review icon, when it applies, is drawn to the right
        // of the attachment icon.
        if (changelist->m_attachActions.GetCount() > 0) {
            status = StatusIcon(g_ppixmapZQLogoAttached, inReview);
        } else if (changelist->m_externalAttachments.GetCount() > 0) {
            for (uint32_t a = 1; a <= changelist->m_externalAttachments.GetCount(); ++a) {
                const CMOXExternalIssueAttachment* attachment = changelist->m_externalAttachments.At(a);
                // External attachments can also belong to single files. One that covers the
                // changelist as a whole is enough for the icon, so the search stops there; the
                // others are matched to action rows by event ID below.
                if (attachment && attachment->m_changelistAttachment) {
                    status = StatusIcon(g_ppixmapAttachToExternal, inReview);
                    break;
                }
            }
        } else if (inReview && g_ppixmapAddToCodeReview) {
            status = *g_ppixmapAddToCodeReview;
        }
        if (!status.isNull()) row->setIcon(kColumnAction, QIcon(status));

        // Both the ID and the mainline must match, so that the results of one commit don't mark a
        // changelist with the same ID in another mainline.
        const bool resultsApply = marks && m_commitResults->m_changelistID == changelist->GetDBRecordID() &&
                                  m_commitResults->m_mainlineName.Compare(m_mainline, false) == 0;
        for (uint32_t e = 1; e <= changelist->GetEventCount(); ++e) {
            const CMOXChangelistEvent* event = changelist->GetEventAt(e);
            if (!event) continue;
            const char* kind = event->GetNameForEventType();
            CZQString actionText(kind ? kind : "");
            bool marked = false;
            if (resultsApply) {
                // Results are matched to actions by position. The counter moves on past a null
                // action too, which keeps the two lists in step.
                if (const CMOXCommitChangelistResult* result = m_commitResults->FetchCommitResultAt(e)) {
                    if (result->m_resultKind == CMOXCommitChangelistResult::kResultLocalFileMissing) {
                        actionText += " - Error: local file does not exist.";
                        marked = true;
                    } else if (result->m_resultKind == CMOXCommitChangelistResult::kResultServerError &&
                               result->m_commandStatus != 0) {
                        // The server's own text is preferred, and the default text for the status
                        // fills in when it is empty. An error entry with status 0 doesn't get here
                        // and leaves the row unmarked.
                        CZQString problem = result->m_errorText;
                        if (problem.IsEmpty()) MOXGetDefaultErrorTextForCmdStatus(result->m_commandStatus, problem);
                        // Error texts can hold several lines, and the row has room for one. The
                        // text is shortened before it is joined to the action, so the action's
                        // name isn't cut.
                        MakeOneLine(problem);
                        actionText += " - ";
                        actionText += problem;
                        marked = true;
                    }
                }
            }
            const int32_t type = event->GetType();
            // The version applies to adds and check-ins that carry one. It follows a possible
            // error text: a kind X with version 7 and no error reads "X (Version: 7)".
            if ((type == kEventOptionsAdd || type == kEventOptionsCheckIn) && !event->m_version.IsEmpty()) {
                actionText += " (Version: ";
                actionText += event->m_version;
                actionText += ")";
            }
            // The changelist's own pending state picks the path, as in
            // GetFilenamesForChangelistDetails, so the row and the details name the same file.
            const QString path = ToShownQString(MOXChangelistEventShownPath(event, changelist->m_pending));
            const QString comment = ToShownQText(GetCommentsDisplayString(event), false);
            auto* child = new CMOXChangelistTreeWidgetItem(
                row, QStringList{path, QString(), QString(), ToShownQText(actionText, false), comment});
            // Borrowed and stored as void* in the same way as the changelist on the parent row.
            child->setData(0, Qt::UserRole,
                           QVariant::fromValue(static_cast<void*>(const_cast<CMOXChangelistEvent*>(event))));
            if (const QPixmap* icon = MOXChangelistEventIcon(event)) child->setIcon(0, QIcon(*icon));
            if (marked && g_ppixmapListWarning) child->setIcon(kColumnBranch, QIcon(*g_ppixmapListWarning));

            const bool eventInReview = EventInCodeReview(*event);
            QPixmap eventStatus;
            // The same precedence as on the changelist row: the action's own attachments, then
            // external ones that list this event's ID, then the review icon by itself.
            if (event->m_attachActions.GetCount() > 0)
                eventStatus = StatusIcon(g_ppixmapZQLogoAttached, eventInReview);
            else if (changelist->m_externalAttachments.IsChangelistEventIdInFileList(event->m_eventID))
                eventStatus = StatusIcon(g_ppixmapAttachToExternal, eventInReview);
            else if (eventInReview && g_ppixmapAddToCodeReview)
                eventStatus = *g_ppixmapAddToCodeReview;
            if (!eventStatus.isNull()) child->setIcon(kColumnAction, QIcon(eventStatus));
        }
    }
}

const CZQString& CMOXChangelistsPane::GetCommentsDisplayString(const CMOXChangelistEvent* event) {
    // The returned reference points at this one shared text, which the next call with an action
    // overwrites. A caller must convert or copy it before calling again, as AddChangelistRows
    // does.
    static CZQString s_comment;
    if (!event) return s_comment;
    s_comment = event->GetComment();
    MakeOneLine(s_comment);
    return s_comment;
}

void CMOXChangelistsPane::MakeChangelistColumnPixmap(QPixmap& result, const QPixmap* first,
                                                     const QPixmap* second) {
    // Leaves the result as it was, so a caller that passes a null pixmap gets a null pixmap back.
    if (!first) return;
    // Two blank pixels follow the first icon even when there is no second. Two icons 16 wide give
    // 16 + 2 + 16 = 34, and one alone gives 18. The height is the first icon's, so a taller second
    // icon loses its lower part.
    const int width = first->width() + 2 + (second ? second->width() : 0);
    result = QPixmap(width, first->height());
    result.fill(Qt::white);
    {
        // The inner scope ends the painter before setMask runs, because Qt refuses to set a mask
        // on a pixmap that is still being painted on.
        QPainter painter(&result);
        painter.drawPixmap(0, 0, *first);
        if (second) painter.drawPixmap(first->width() + 2, 0, *second);
    }
    // The mask is worked out from the background colour at the edges inwards. This turns the white
    // fill around the icons transparent, while white enclosed by an icon's outline can stay.
    result.setMask(result.createHeuristicMask(true));
}
