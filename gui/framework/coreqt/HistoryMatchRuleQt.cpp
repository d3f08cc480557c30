/*
 * Fills list widgets for choosing history events and signature states. Each Populate function
 * clears its widget, filters its source and hands every accepted entry to the matching Add
 * function, which stores the id beside the label so that a selection can be read back without its
 * text.
 */
#include "gui/framework/coreqt/HistoryMatchRuleQt.h"

#include <QListWidget>

#include "records/CMOXFieldDisplayNameList.h"
#include "records/CMOXHistoryMatchRule.h"
#include "records/CMOXState.h"
#include "gui/framework/coreqt/CZQStringQt.h"

void PopulateListWidgetWithReportableEvents(QListWidget* widget, const CMOXFieldDisplayNameList* names,
                                            bool codeReviewCoverage) {
    if (!widget) return;
    widget->clear();
    for (const auto& item : CMOXHistoryMatchRule::kEventList) {
        if (codeReviewCoverage && item.fullListOnly) continue;
        CZQString text(item.text);
        CMOXFieldDisplayNameList::ReplaceRenamableFieldCodesInCZQString(text, names, true);
        AddEventToListWidget(widget, text.GetSafeStringPtr(), item.type);
    }
}

void AddEventToListWidget(QListWidget* widget, const char* text, int type) {
    if (!widget) return;
    // Passing the widget as parent appends the item and gives the widget ownership of it.
    auto* item = new QListWidgetItem(QString::fromUtf8(text ? text : ""), widget);
    item->setData(Qt::UserRole, type);
}

void PopulateListWidgetWithESigStates(QListWidget* widget, const CMOXStateList* states) {
    if (!widget) return;
    widget->clear();
    // Tested after the clear, so a missing state list also removes the old rows.
    if (!states) return;
    // FetchStateAt counts from 1.
    for (uint32_t i = 1; i <= states->GetCount(); ++i) {
        const CMOXState* state = states->FetchStateAt(i);
        if (state && state->GetRequiresElectronicSignature())
            AddStateToListWidget(widget, ToQString(state->GetName()), state->GetStateID());
    }
}

void AddStateToListWidget(QListWidget* widget, const QString& text, unsigned int stateID) {
    if (!widget) return;
    auto* item = new QListWidgetItem(text, widget);
    item->setData(Qt::UserRole, stateID);
}
