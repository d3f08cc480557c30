/*
 * Replaces codes in the texts that Qt widgets and actions already show, along two separate paths.
 * The term path goes from a widget, or a widget with all its descendants, through a choice by
 * widget type to Rewrite, where the document does the replacing. The integration path first puts
 * its code back into a text, then replaces it by the document's state and picks a matching icon.
 * Neither path stores the original texts: what a widget shows is the only input for the next call.
 */
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include <functional>
#include <vector>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CVRQCalendarCtrl.h"
#include "gui/framework/widgets/CVRQMultiFunctionComboBox.h"
#include "gui/framework/widgets/CVRQProgressiveDisclosureControl.h"
#include "records/CMOXFieldDisplayNameList.h"

namespace {

const char kIntegrationCode[] = "%INTG_L%";
// Taken out together with its blank, the code leaves no trailing blank: "Attach to %INTG_L%"
// becomes "Attach to".
const char kBlankIntegrationCode[] = " %INTG_L%";
const char kBrindelName[] = "Pelcor ALM";
constexpr int kProviderNameBytes = 12;

// One text of a widget: read, replaced and set again when it changed (a label
// showing a picture has an empty text, and setting one would drop it).
void Rewrite(CMOXClientDoc* doc, const std::function<QString()>& get, const std::function<void(const QString&)>& set) {
    // Both functions run before Rewrite returns, so the callers' lambdas can capture plain
    // pointers and tab indexes by value.
    const QString before = get();
    QString after = before;
    doc->ReplaceRenamableFieldCodesInQString(after);
    if (after != before) set(after);
}

void RewriteToolTip(QWidget* w, CMOXClientDoc* doc) {
    Rewrite(doc, [=] { return w->toolTip(); }, [=](const QString& t) { w->setToolTip(t); });
}

void RewriteAccessibleName(QWidget* w, CMOXClientDoc* doc) {
    Rewrite(doc, [=] { return w->accessibleName(); }, [=](const QString& t) { w->setAccessibleName(t); });
}

void RewriteAccessibleDescription(QWidget* w, CMOXClientDoc* doc) {
    Rewrite(doc, [=] { return w->accessibleDescription(); },
            [=](const QString& t) { w->setAccessibleDescription(t); });
}

// A label's or a button's text, then its tool tip and accessible texts.
template <class Widget>
void RewriteTextAndTips(Widget* w, CMOXClientDoc* doc) {
    Rewrite(doc, [=] { return w->text(); }, [=](const QString& t) { w->setText(t); });
    RewriteToolTip(w, doc);
    RewriteAccessibleName(w, doc);
    RewriteAccessibleDescription(w, doc);
}

void RewriteTabs(QTabWidget* tabs, CMOXClientDoc* doc) {
    // Covers only what the tab widget itself keeps; the contents of the pages are reached as
    // descendants by CollectDescendants.
    for (int i = 0; i < tabs->count(); ++i) {
        Rewrite(doc, [=] { return tabs->tabText(i); }, [=](const QString& t) { tabs->setTabText(i, t); });
        Rewrite(doc, [=] { return tabs->tabToolTip(i); }, [=](const QString& t) { tabs->setTabToolTip(i, t); });
    }
}

// The calendar's accessible texts go through its own setters, which reach
// its parts too.
void RewriteCalendar(CVRQCalendarCtrl* calendar, CMOXClientDoc* doc) {
    // RewriteAccessibleName would call the setter through QWidget, where it is not virtual, and so
    // miss the calendar's own.
    Rewrite(doc, [=] { return calendar->accessibleName(); },
            [=](const QString& t) { calendar->setAccessibleName(t); });
    Rewrite(doc, [=] { return calendar->accessibleDescription(); },
            [=](const QString& t) { calendar->setAccessibleDescription(t); });
}

void RewriteDisclosure(CVRQProgressiveDisclosureControl* control, CMOXClientDoc* doc) {
    Rewrite(doc, [=] { return control->GetLabelText(); }, [=](const QString& t) { control->SetLabelText(t); });
    RewriteAccessibleName(control, doc);
    RewriteAccessibleDescription(control, doc);
    RewriteToolTip(control, doc);
}

// The texts of the first type in the table that the widget is.
void RewriteTypeTexts(QWidget* w, CMOXClientDoc* doc) {
    // The first cast that succeeds decides, and a cast also accepts subclasses: a check box takes
    // the QAbstractButton branch. A new branch for a subclass of a listed type must therefore
    // stand above that type. A widget of no listed type is left alone here; its window title and
    // actions are still handled by the caller.
    if (auto* label = qobject_cast<QLabel*>(w)) {
        RewriteTextAndTips(label, doc);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        RewriteTextAndTips(button, doc);
    } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        RewriteTabs(tabs, doc);
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        Rewrite(doc, [=] { return group->title(); }, [=](const QString& t) { group->setTitle(t); });
    } else if (qobject_cast<QLineEdit*>(w) != nullptr || qobject_cast<QTextEdit*>(w) != nullptr) {
        RewriteToolTip(w, doc);
        RewriteAccessibleName(w, doc);
    } else if (qobject_cast<CVRQMultiFunctionComboBox*>(w) != nullptr) {
        RewriteAccessibleName(w, doc);
    } else if (qobject_cast<QTreeWidget*>(w) != nullptr) {
        RewriteAccessibleName(w, doc);
        RewriteToolTip(w, doc);
        Rewrite(doc, [=] { return w->statusTip(); }, [=](const QString& t) { w->setStatusTip(t); });
    } else if (auto* calendar = qobject_cast<CVRQCalendarCtrl*>(w)) {
        RewriteCalendar(calendar, doc);
    } else if (auto* control = qobject_cast<CVRQProgressiveDisclosureControl*>(w)) {
        RewriteDisclosure(control, doc);
    }
}

void RewriteAction(QAction* action, CMOXClientDoc* doc) {
    // The text goes first because an action without a tool tip of its own reports one derived from
    // its text. Once the text is rewritten, that tip holds no code, nothing is set, and it goes on
    // following the text. In the other order the derived tip would be stored as a fixed one.
    Rewrite(doc, [=] { return action->text(); }, [=](const QString& t) { action->setText(t); });
    Rewrite(doc, [=] { return action->toolTip(); }, [=](const QString& t) { action->setToolTip(t); });
    Rewrite(doc, [=] { return action->statusTip(); }, [=](const QString& t) { action->setStatusTip(t); });
}

// Every widget below the parent, each followed at once by its own.
void CollectDescendants(const QWidget* parent, std::vector<QWidget*>& out) {
    // Layouts and other plain objects are passed over; widgets placed in a layout are children of
    // the widget that owns it, so they are still found.
    for (QObject* child : parent->children()) {
        if (auto* widget = qobject_cast<QWidget*>(child)) {
            out.push_back(widget);
            CollectDescendants(widget, out);
        }
    }
}

// Whether the text holds the string anywhere but at its very start.
bool HoldsPastStart(const CZQString& text, const char* what) { return text.Find(CZQString(what)) > 0; }

// Puts the code in place: a blank before a bare code, the code for a name
// written out earlier.
void RestoreIntegrationCode(CZQString& text) {
    // "Attach to %INTG_L%" stays as it is, "Attach(%INTG_L%)" becomes "Attach( %INTG_L%)", and
    // "Attach to Pelcor ALM" becomes "Attach to %INTG_L%". The blank form is tested first because
    // it contains the bare code, which would otherwise gain a second blank.
    if (HoldsPastStart(text, kBlankIntegrationCode)) return;
    if (HoldsPastStart(text, kIntegrationCode)) {
        text.Insert(' ', static_cast<unsigned int>(text.Find(CZQString(kIntegrationCode))));
    } else if (HoldsPastStart(text, kBrindelName)) {
        text.ReplaceCharSequence(kBrindelName, kIntegrationCode, 1);
    }
}

QIcon IntegrationIcon(bool external) {
    // A null pixmap gives an empty icon, and setting that clears the icon the button or action
    // had.
    const QPixmap* pixmap = external ? g_ppixmapAttachToExternal : g_ppixmapZQLogoAttached;
    return pixmap != nullptr ? QIcon(*pixmap) : QIcon();
}

// The text and tool tip of a button or action rewritten; returns the icon.
QIcon ReplaceIntegrationInTexts(CMOXClientDoc* doc, QString& text, QString& toolTip) {
    CZQString textBytes = CZQStringFromQString(text), tipBytes = CZQStringFromQString(toolTip);
    bool external = false;
    QtGetIntegrationFieldCodeStringAndPixmap(doc, textBytes, &external);
    QtGetIntegrationFieldCodeStringAndPixmap(doc, tipBytes, nullptr);
    text = ToQString(textBytes);
    toolTip = ToQString(tipBytes);
    return IntegrationIcon(external);
}

}  // namespace

CZQString& QtReplaceRenamableFieldCodesInCZQString(CZQString& text, CMOXClientDoc* doc) {
    if (doc != nullptr) return doc->ReplaceRenamableFieldCodesInCZQString(text);
    CMOXFieldDisplayNameList::ReplaceRenamableFieldCodesInCZQString(text, nullptr);
    return text;
}

void QtReplaceRenamableFieldCodesInWidget(QWidget* widget, CMOXClientDoc* doc) {
    if (widget == nullptr || doc == nullptr) return;
    Rewrite(doc, [=] { return widget->windowTitle(); }, [=](const QString& t) { widget->setWindowTitle(t); });
    RewriteTypeTexts(widget, doc);
    for (QAction* action : widget->actions()) RewriteAction(action, doc);
}

void QtReplaceRenamableFieldCodesInChildren(QWidget* widget, CMOXClientDoc* doc) {
    if (widget == nullptr || doc == nullptr) return;
    // These are plain pointers taken before the first setter runs: a setter may add children
    // without disturbing the walk, but must not delete a widget still waiting in the list.
    std::vector<QWidget*> widgets{widget};
    CollectDescendants(widget, widgets);
    for (QWidget* each : widgets) QtReplaceRenamableFieldCodesInWidget(each, doc);
}

// Restoring the code first lets a text that names the built-in integration follow a later change
// of state. "Attach to Pelcor ALM" is restored to "Attach to %INTG_L%"; it then reads as before
// without an active external plug-in, becomes "Attach to IssueTracker" with one whose provider is
// "IssueTracker Pro", and becomes "Attach to" without a document.
void QtGetIntegrationFieldCodeStringAndPixmap(CMOXClientDoc* doc, CZQString& text, bool* external) {
    RestoreIntegrationCode(text);
    bool namesExternal = false;
    if (doc == nullptr) {
        text.ReplaceCharSequence(kBlankIntegrationCode, "");
    } else if (!doc->IsExternalIssuePluginActive()) {
        text.ReplaceCharSequence(kIntegrationCode, kBrindelName, 1);
    } else if (doc->IsVUDurIntegrationEnabled()) {
        // Reached only while an external plug-in is active; without one the built-in name is shown
        // whatever this setting says.
        text.ReplaceCharSequence(kBlankIntegrationCode, "", 1);
    } else {
        const CZQString provider = QtIntegrationProviderName(doc->GetExternalIssuePluginProvider());
        text.ReplaceCharSequence(kIntegrationCode, provider.GetSafeStringPtr(), 1);
        namesExternal = true;
    }
    if (external != nullptr) *external = namesExternal;
}

void QtReplaceIntegrationFieldCode(QPushButton* button, CMOXClientDoc* doc) {
    if (button == nullptr) return;
    QString text = button->text(), toolTip = button->toolTip();
    const QIcon icon = ReplaceIntegrationInTexts(doc, text, toolTip);
    button->setText(text);
    button->setToolTip(toolTip);
    button->setIcon(icon);
}

void QtReplaceIntegrationFieldCode(QAction* action, CMOXClientDoc* doc) {
    if (action == nullptr) return;
    // Read before the new text is set, so a tip derived from the action's text is replaced too,
    // and is stored from then on as a tip of its own.
    QString text = action->text(), toolTip = action->toolTip();
    const QIcon icon = ReplaceIntegrationInTexts(doc, text, toolTip);
    action->setText(text);
    action->setToolTip(toolTip);
    // The status bar's text names the integration as the entry does.
    CZQString status = CZQStringFromQString(action->statusTip());
    QtGetIntegrationFieldCodeStringAndPixmap(doc, status, nullptr);
    action->setStatusTip(ToQString(status));
    action->setIcon(icon);
}

CZQString QtIntegrationProviderName(const CZQString& provider) { return provider.Left(kProviderNameBytes); }
