/*
 * Sizes, places and remembers dialogs, and routes a few keys to them. The Show event leads to
 * ResizeBeforeShow, which runs once: it picks a restored or computed size, fits it to the screen,
 * shapes it, and centres the dialog. The same pass installs the dialog as event filter on its
 * combo boxes and item views, so their key presses reach the virtual key handlers. The Hide event
 * saves through the configuration object that the first show built. Later size changes, including
 * those of disclosure sections, go through AdjustGeometryBeforeResize, which moves or shrinks a
 * visible dialog to stay on its screen.
 */
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/VRQtUtils.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopWidget>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>

#include "foundation/containers/CZQStringList.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/framework/dialogs/CVRDialog.h"
#include "gui/framework/dialogs/VRQtLayoutUtils.h"
#include "gui/framework/dialogs/VRSaveAs.h"
#include "gui/framework/dialogs/CMOXDialogConfigurationManager.h"
#include "gui/framework/document/CMOXBrowsePathMgr.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"
#include "records/CMOXFileListObj.h"

namespace {

// The frame margins of a widget: frame geometry against client geometry.
struct Margins {
    int left, top, right, bottom;
    int Across() const { return left + right; }
    int Down() const { return top + bottom; }
};

Margins FrameMargins(const QWidget* widget) {
    // A window not yet created has no frame.
    if (!widget->testAttribute(Qt::WA_WState_Created)) return {0, 0, 0, 0};
    QRect frame = widget->frameGeometry();
    QRect client = widget->geometry();
    // Right and bottom of a QRect are inclusive (left + width - 1), but both rectangles share that
    // convention, so it cancels out. A frame from 92 to 708 around a client from 100 to 700 gives
    // 8 on either side.
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

// The requested value acts as a floor in every mode, and the default of -1 never wins. With a hint
// of 300 and a minimum hint of 200, kResizeRequested with 40 gives the mean, 250, while
// kResizeMinimumHint with 400 gives 400.
int AxisSize(CMOXDialog::ResizeMode mode, int requested, int hint, int minimumHint) {
    int mean = (hint + minimumHint) / 2;
    int size = mean;
    switch (mode) {
        case CMOXDialog::kResizeRequested: size = requested < 50 ? mean : requested; break;
        case CMOXDialog::kResizeMinimumHint: size = minimumHint; break;
        case CMOXDialog::kResizeMeanHint: size = mean; break;
        case CMOXDialog::kResizeSizeHint: size = hint; break;
    }
    return requested > size ? requested : size;
}

// The least first-show width: the width the dialog was built at (its
// form's), which its texts were laid out for; none where the dialog asks
// for a width of its own (mode 0 with a width of 50 or more) or was never
// given a size.
int LeastFirstWidth(const QWidget* dialog, CMOXDialog::ResizeMode across, int requested) {
    if (across == CMOXDialog::kResizeRequested && requested >= 50) return 0;
    // Qt sets WA_Resized once a size was given explicitly. Without it width() is only Qt's default
    // for a new widget and says nothing about the form.
    return dialog->testAttribute(Qt::WA_Resized) ? dialog->width() : 0;
}

QScreen* ScreenOfWidget(const QWidget* widget) {
    QRect frame = widget->frameGeometry();
    if (QScreen* screen = QGuiApplication::screenAt(frame.center())) return screen;
    // The centre of an empty rectangle can fall one pixel outside its corner, and so off every
    // screen when the corner lies on a screen edge. The corner itself is tried before giving up on
    // the primary screen.
    if (frame.width() == 0 && frame.height() == 0) {
        if (QScreen* screen = QGuiApplication::screenAt(frame.topLeft())) return screen;
    }
    return QGuiApplication::primaryScreen();
}

// The kindred dialogs a dialog of one type may turn into.
bool TypeChangeAllowed(int32_t from, int32_t to) {
    struct Pair {
        int32_t from, to;
    };
    // The pairs are directed: 2 may become 54, but 54 may not become 2. A change allowed both ways
    // needs both entries.
    static const Pair kPairs[] = {
        {2, 54},  {3, 55},  {5, 7},   {7, 5},   {19, 20}, {20, 19}, {21, 22}, {22, 21}, {40, 41}, {40, 42},
        {40, 56}, {41, 40}, {41, 42}, {41, 56}, {42, 40}, {42, 41}, {42, 56}, {56, 40}, {56, 41}, {56, 42},
        {40, 40}, {41, 41}, {42, 42}, {56, 56}, {53, 192}, {61, 62}, {62, 61}, {78, 190}, {78, 192},
    };
    for (const Pair& pair : kPairs)
        if (pair.from == from && pair.to == to) return true;
    return false;
}

// Read only while a dialog is sized for its first show, so switching it does not move dialogs that
// were already placed.
bool g_centredInScreen = false;

}  // namespace

CMOXDialog::CMOXDialog(CMOXClientDoc* doc, QWidget* parent, Qt::WindowFlags flags)
    : CMOXDialog(doc, kMOXDialogType_None, parent, flags) {}

CMOXDialog::CMOXDialog(CMOXClientDoc* doc, MOXDialogType type, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_doc(doc), m_dialogType(type) {
    // The dialog filters its own events too, so keys sent to it take the same path through
    // eventFilter as those of its combo boxes and item views.
    installEventFilter(this);
}

CMOXDialog::~CMOXDialog() {
    // Child widgets are deleted in the base class destructor, after this class's part of the
    // object is gone. Their connections have to be dealt with here, while the dialog is still
    // whole.
    VRQt_DisconnectChildrenFrom(this);
    delete m_configuration;
}

void CMOXDialog::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts.push_back(CMOXLayoutPart::Size());
}

void CMOXDialog::SetDialogType(MOXDialogType type) {
    // A refused change is silent: going from 5 to 7 works, going from 5 to 2 leaves 5. A caller
    // that depends on the change has to compare GetDialogType afterwards.
    if (type == kMOXDialogType_None || m_dialogType == kMOXDialogType_None || TypeChangeAllowed(m_dialogType, type))
        m_dialogType = type;
}

bool CMOXDialog::ResizeBeforeShow(ResizeMode across, ResizeMode down, int width, int height) {
    if (!m_firstShow) return false;
    // Taken before the size fixes below resize the dialog to its hint.
    const int leastWidth = LeastFirstWidth(this, across, width);
    // Only when both axes ask for at least 50 pixels are the size hints not needed, and the
    // widgets keep their sizes. Both branches install the key filter, but only on widgets that
    // exist by now; one added later needs InstallEventFilterForWidget.
    if (across != kResizeRequested || down != kResizeRequested || width < 50 || height < 50) {
        AdjustSizeForWidgetsRecursively(this);
    } else {
        InstallEventFilterForWidgetsRecursively(this);
    }
    if (!QApplication::desktop() || !QGuiApplication::primaryScreen()) {
        m_firstShow = false;
        return false;
    }

    // The reference window and the screen.
    QWidget* reference = nullptr;
    QScreen* screen = nullptr;
    QObject* parentObject = parent();
    // The order of the casts matters: dialogs and main windows are widgets as well, so the plain
    // widget case has to come last.
    if (auto* dialog = qobject_cast<QDialog*>(parentObject)) {
        reference = dialog;
    } else if (auto* mainWindow = qobject_cast<QMainWindow*>(parentObject)) {
        // The main window of a document may name another window (top-level
        // mode: the active document window).
        auto* doc = dynamic_cast<CMOXClientDoc*>(mainWindow);
        QWidget* named = doc ? doc->GetDialogReferenceWindow() : nullptr;
        reference = named ? named : mainWindow;
    } else if (auto* widget = qobject_cast<QWidget*>(parentObject)) {
        reference = widget;
    }
    // A parent that is not on the screen (a dialog object that runs its work
    // without being shown, say) has no place to centre on: its nearest shown
    // ancestor has.
    while (reference && !reference->isVisible()) reference = reference->parentWidget();
    screen = reference ? ScreenOfWidget(reference) : QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    const Margins m = FrameMargins(this);

    // The size: restored, or computed from the modes.
    QRect rect;
    bool restored = false;
    // Kept for the life of the dialog, because the Hide event saves through the same object. If
    // none is built, the layout is neither restored nor saved.
    if (!m_configuration) m_configuration = CMOXDialogConfigurationManager::BuildConfigurationObjForDialog(this);
    if (m_configuration && m_configuration->FindConfigurationForDialog(m_doc)) {
        m_configuration->RestoreConfiguration(m_doc);
        // Read back from the dialog so that the screen fit below applies to a restored size as
        // well. Only width and height survive; the position is computed afresh further down.
        rect = geometry();
        restored = true;
    } else {
        QSize hint = sizeHint(), minimumHint = minimumSizeHint();
        // With a width hint of 400 and a minimum hint of 300 the mean is 350, but a form built 380
        // wide still opens at 380. The height has no such floor.
        rect = QRect(0, 0, std::max(AxisSize(across, width, hint.width(), minimumHint.width()), leastWidth),
                     AxisSize(down, height, hint.height(), minimumHint.height()));
    }

    // Fit to the screen.
    bool reduced = false;
    // The frame counts towards the limit, while rect is the client area. On an area from 0 to 1919
    // with margins of 8, the client runs from 8 to 1911, which is 1904 pixels or 1920 - 16.
    if (rect.width() + m.Across() > area.width()) {
        rect.setLeft(area.left() + m.left);
        rect.setRight(area.right() - m.right);
        reduced = true;
    }
    if (rect.height() + m.Down() > area.height()) {
        rect.setTop(area.top() + m.top);
        rect.setBottom(area.bottom() - m.bottom);
        reduced = true;
    }

    // Keep the proportions of a computed size.
    if (!restored) {
        auto cap = [](int size, int frame, int available) { return size + frame > available ? available - frame : size; };
        // A dialog that is too flat gets taller: 900 x 400 becomes 900 x 600, unless the screen
        // caps it. The -1 is due to the inclusive bottom edge of QRect.
        if (m_verticalResizeMode != kResizeRequested && rect.width() > 1.5 * rect.height()) {
            int newHeight = cap(int(rect.width() / 1.5), m.Down(), area.height());
            rect.setBottom(rect.top() + newHeight - 1);
        }
        // A dialog that is too narrow is widened; its height is not cut. In size hint mode the
        // width is raised to 1.25 times the height, so 400 x 400 becomes 500 x 400. In the other
        // modes only a height above 1.25 times the width counts, so 300 x 500 becomes 400 x 500.
        if (across == kResizeSizeHint) {
            if (1.25 * rect.height() > rect.width()) {
                int newWidth = cap(int(1.25 * rect.height()), m.Across(), area.width());
                rect.setRight(rect.left() + newWidth - 1);
            }
        } else if (m_verticalResizeMode != kResizeRequested && rect.height() > 1.25 * rect.width()) {
            int newWidth = cap(int(rect.height() / 1.25), m.Across(), area.width());
            rect.setRight(rect.left() + newWidth - 1);
        }
    }

    // Fixed sizes.
    if (m_fixedHeight || sizePolicy().verticalPolicy() == QSizePolicy::Fixed || minimumHeight() == maximumHeight())
        rect.setBottom(rect.top() + minimumSizeHint().height() - 1);
    // The fixed axes are settled last and so override the restored, fitted or proportioned value.
    // A restored dialog drops the built width as a floor and takes its minimum hint alone.
    if (m_fixedWidth || sizePolicy().horizontalPolicy() == QSizePolicy::Fixed || minimumWidth() == maximumWidth())
        rect.setRight(rect.left() + std::max(minimumSizeHint().width(), restored ? 0 : leastWidth) - 1);

    // Placement: centred on the reference window, else on the screen.
    int x, y;
    if (reference && !g_centredInScreen) {
        QRect frame = reference->frameGeometry();
        // The frame of the dialog is included: a reference 1000 wide and a dialog of 600 plus 16
        // of frame give an offset of 192. The offset is negative when the dialog is the larger of
        // the two.
        int dx = (frame.width() - rect.width() - m.Across()) / 2;
        int dy = (frame.height() - rect.height() - m.Down()) / 2;
        QPoint p = reference->mapToGlobal(QPoint(dx, dy));
        x = p.x();
        // The left edge is tested before the right one, and below the top before the bottom, so
        // when a dialog breaks both limits its top left corner stays on the screen.
        if (p.x() - m.left < area.left()) {
            x = area.left() + m.left;
        } else if (p.x() + rect.width() + m.right > area.right()) {
            x = area.right() - m.right - rect.width();
        }
        y = p.y();
        if (p.y() - m.top < area.top()) {
            y = area.top() + m.top;
        } else if (p.y() + rect.height() + m.bottom > area.bottom()) {
            y = area.bottom() - m.bottom - rect.height();
        }
    } else {
        x = area.left() + m.left + (area.width() - m.Across() - rect.width()) / 2;
        y = area.top() + m.top + (area.height() - m.Down() - rect.height()) / 2;
    }
    setGeometry(x, y, rect.width(), rect.height());

    // The size is read back from the dialog instead of taken from rect, since setGeometry keeps
    // within the minimum and maximum sizes.
    if (m_fixedHeight) setFixedHeight(this->height());
    if (m_fixedWidth) setFixedWidth(this->width());
    m_firstShow = false;
    // Reports the screen fit alone; a size capped while the proportions were adjusted does not
    // count as reduced.
    return reduced;
}

void CMOXDialog::SetCentredInScreen(bool on) { g_centredInScreen = on; }

bool CMOXDialog::IsCentredInScreen() { return g_centredInScreen; }

bool CMOXDialog::event(QEvent* event) {
    if (event->type() == QEvent::Show) {
        // Runs before the base class handles the event. Qt also sends Show when a minimised window
        // comes back; the first-show flag makes those calls do nothing.
        ResizeBeforeShow(m_horizontalResizeMode, m_verticalResizeMode, m_requestedWidth, m_requestedHeight);
    } else if (event->type() == QEvent::Hide) {
        if (m_configuration) m_configuration->SaveCurrentConfiguration(m_doc);
    }
    return QDialog::event(event);
}

bool CMOXDialog::eventFilter(QObject*, QEvent* event) {
    // Returning false lets the key go on to its widget. A key press the widget ignores then
    // travels up to the dialog and passes this filter again, so a handler that returns false can
    // be called twice for one press. It also means F1 pressed in a line edit still arrives here.
    if (event->type() != QEvent::KeyPress) return false;
    switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Delete: return HandleDeleteKeyPressed();
        case Qt::Key_F1: return DisplayHelpForDialog();
        case Qt::Key_F5: return HandleF5Refresh();
        default: return false;
    }
}

int CMOXDialog::exec() {
    QtReplaceRenamableFieldCodesInChildren(this, m_doc);
    // The value 0 equals QDialog::Rejected, so to the caller a suppressed dialog looks like a
    // cancelled one. The texts have been replaced by then all the same.
    if (m_doNotShow) return 0;
    return QDialog::exec();
}

// The default help topic follows the window title, so changing the title changes the topic unless
// a subclass overrides this.
CZQString CMOXDialog::GetF1HelpAlias() { return CZQString(windowTitle().toUtf8().constData()); }

CZQString CMOXDialog::GetF1HelpTabName() { return CZQString(); }

bool CMOXDialog::HandleDeleteKeyPressed() { return false; }

bool CMOXDialog::HandleF5Refresh() { return false; }

bool CMOXDialog::DisplayHelpForDialog() {
    if (!m_doc) return false;
    return m_doc->OnF1HelpByAlias(GetF1HelpAlias(), GetF1HelpTabName(), this);
}

// Values are reduced in place, and a null pointer leaves that axis alone. A dialog at left 1500
// asked for 600 plus 16 of frame would pass a right edge of 1919, so it moves to 1303 and keeps
// its width; only a size larger than the whole area is cut. A hidden dialog is left alone.
void CMOXDialog::AdjustGeometryBeforeResize(int* width, int* height) {
    if (!QApplication::desktop() || !isVisible()) return;
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const Margins m = FrameMargins(this);
    QRect frame = frameGeometry();
    if (width && frame.left() + *width + m.Across() > area.right()) {
        if (*width + m.Across() > area.width()) *width = area.width() - m.Across();
        move(area.right() - *width - m.Across(), frame.top());
        // The move changed the left edge, and the height step below passes that edge to move()
        // again; with the old value it would undo the horizontal shift.
        frame = frameGeometry();
    }
    if (height && frame.top() + *height + m.Down() > area.bottom()) {
        if (*height + m.Down() > area.height()) *height = area.height() - m.Down();
        move(frame.left(), area.bottom() - *height - m.Down());
    }
}

// QWidget::resize is not virtual, so a call through a QWidget or QDialog pointer skips the screen
// check. The same holds for setFixedHeight.
void CMOXDialog::resize(int width, int height) {
    AdjustGeometryBeforeResize(&width, &height);
    QDialog::resize(width, height);
}

void CMOXDialog::setFixedHeight(int height) {
    AdjustGeometryBeforeResize(nullptr, &height);
    QDialog::setFixedHeight(height);
}

void CMOXDialog::AdjustSizeForWidget(QWidget* widget) {
    auto* combo = qobject_cast<QComboBox*>(widget);
    if (combo && !qobject_cast<CMOXComboBox*>(widget)) {
        // A self-sizing combo box fits itself to its entry at every commit.
        QFontMetrics metrics(combo->font());
        int widest = 0;
        for (int i = 0; i < combo->count(); ++i) {
            int w = metrics.horizontalAdvance(combo->itemText(i));
            if (!combo->itemIcon(i).isNull()) w += combo->iconSize().width() + 4;
            widest = qMax(widest, w);
        }
        QStyleOptionComboBox option;
        option.initFrom(combo);
        // The style adds frame and arrow to the widest entry, so the result depends on the
        // platform style and not on the text alone.
        int w = combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(widest, 0), combo).width();
        w = qMax(w, combo->minimumWidth());
        w = qMax(w, combo->sizeHint().width());
        // Up to 500 pixels the width becomes a minimum that layouts must respect. A wider combo
        // box is only resized, so a layout may still shrink it and one long entry does not force
        // the whole dialog wide.
        if (w <= 500) {
            combo->setMinimumWidth(w);
        } else {
            combo->resize(w, combo->height());
        }
    } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
        // Without scroll buttons the tab texts would be shortened with an ellipsis when space is
        // tight; this keeps them whole.
        if (!tabs->usesScrollButtons()) tabs->setElideMode(Qt::ElideNone);
    }
    widget->adjustSize();
}

void CMOXDialog::AdjustSizeForWidgetsRecursively(QWidget* root) {
    if (!root) return;
    // Children come before their parent, so that adjustSize on the parent already sees their new
    // minimum widths. Each level looks up direct children only, as the recursion reaches the
    // deeper ones.
    for (QWidget* child : root->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        AdjustSizeForWidgetsRecursively(child);
    AdjustSizeForWidget(root);
    InstallEventFilterForWidget(root);
}

void CMOXDialog::InstallEventFilterForWidgetsRecursively(QWidget* root) {
    if (!root) return;
    for (QWidget* child : root->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        InstallEventFilterForWidgetsRecursively(child);
    InstallEventFilterForWidget(root);
}

void CMOXDialog::InstallEventFilterForWidget(QWidget* widget) {
    // Installing the same filter again does not make it run twice: Qt moves it to the front
    // instead. Repeated passes over the widgets are therefore harmless.
    if (qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractItemView*>(widget)) widget->installEventFilter(this);
}

bool CMOXDialog::OnSaveAs(CZQString& outputPath, int allowedFormats, int* chosenFormat) {
    // The branch maintenance list and the repository comparisons remember
    // their folder; every other dialog starts afresh.
    int kind = 0;
    if (m_dialogType == kMOXDialogType_BranchMaintenance) {
        kind = CMOXBrowsePathMgr::kBranchMaintSaveAs;
    } else if (m_dialogType == kMOXDialogType_WorkingDirDiff || m_dialogType == kMOXDialogType_PushToRepositoryDlg) {
        kind = CMOXBrowsePathMgr::kRepoDiffSaveAs;
    }
    // Without a kind or a document the pointer stays null, and the dialog asks for the file with
    // no remembered folder.
    CMOXBrowsePathMgr* browsePaths = kind && m_doc ? &m_doc->GetBrowsePathMgr() : nullptr;
    return VRAskForSaveAsFile(this, outputPath, allowedFormats, chosenFormat, QFileDialog::DontUseNativeDialog,
                              browsePaths, kind);
}

// The folder chosen is remembered: the next get of files starts there.
bool CMOXDialog::OnBrowse(QLineEdit& edit) {
    if (!m_doc) return VRBrowseForFolderIntoLineEdit(this, edit);
    const QString folder = m_doc->GetBrowsePathMgr().getExistingDirectory(
        CMOXBrowsePathMgr::kGetFileBrowse, this, QStringLiteral("Browse for folder"), edit.text(), QFileDialog::Options());
    // An empty result means the user cancelled, and the line edit keeps its text.
    if (folder.isEmpty()) return false;
    edit.setText(QDir::toNativeSeparators(folder));
    return true;
}

void CMOXDialog::RequestWidthShowingFields(std::initializer_list<const QLineEdit*> fields, int least,
                                           int maxText) {
    int missing = 0;
    for (const QLineEdit* field : fields) {
        // Tests isHidden and not isVisible, because before the first show no field is visible yet,
        // while only those hidden on purpose should be skipped.
        if (!field || field->isHidden()) continue;
        const QFontMetrics metrics = field->fontMetrics();
        // A line edit's hint holds 17 "x" and its frame and margins.
        const int chrome = field->sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
        const int text =
            std::min(metrics.horizontalAdvance(field->text()) + metrics.averageCharWidth(), maxText);
        // The frame part cancels out, leaving the text width minus the 17 "x". With an "x" of 6
        // pixels, a text of 306 limited to 250 lacks 250 - 102 = 148. The field lacking most
        // decides.
        missing = std::max(missing, text + chrome - field->sizeHint().width());
    }
    // Has to be called before the first show, which is when these values are read. A result of 50
    // or more also switches off the built width as a floor, so least takes its place.
    m_horizontalResizeMode = kResizeRequested;
    m_requestedWidth = std::max(least, sizeHint().width() + missing);
}

// Each path as it shows: the field is read-only.
void CMOXDialog::PopulateFileListToEditor(const CMOXFileList* list, QLineEdit* edit) {
    // An empty or null list leaves the previous text in the field instead of clearing it.
    if (!list || !edit || list->GetCount() == 0) return;
    const uint32_t count = list->GetCount();
    QStringList parts;
    // The list counts from 1, so the last index is count itself.
    for (uint32_t i = 1; i <= count; ++i) {
        const CMOXFileListObj* item = list->FetchMOXFileListObjAt(i);
        if (!item) continue;
        const QString path = ToShownQString(item->m_repositoryPath);
        if (item->IsRepository()) {
            if (count == 1) parts << path;
        } else {
            const QString name = ToShownQString(item->m_name);
            parts << (path.isEmpty() ? name : path + QLatin1Char('/') + name);
        }
    }
    edit->setText(parts.join(QStringLiteral(", ")));
    edit->setCursorPosition(0);
}

void CMOXDialog::PopulateStringListToEditor(const CZQStringList& strings, QLineEdit* edit) {
    if (!edit) return;
    CZQString text;
    strings.MakeCommaStringFromElements(text, false);
    edit->setText(ToShownQString(text));
    edit->setCursorPosition(0);
}

bool CMOXDialog::DoesStringFitInEditor(QString& text, QLineEdit* edit, bool appendSeparator) {
    return edit && CVRDialog::MeasureStringFit(edit, text, appendSeparator);
}

// ---------------------------------------------------------------------------
// Disclosure sections

void CMOXDialog::UpdateLayoutRecursivelyForControl(QWidget* control) {
    // Works from the control outwards and delivers the pending events at each level, so an outer
    // layout is computed from inner sizes that are up to date. Other handlers may run during
    // processEvents, so callers should read sizes only afterwards.
    for (QWidget* widget = control; widget && widget != this; widget = widget->parentWidget()) {
        QLayout* layout = VRQtFindLayoutForWidget(widget);
        if (!layout) continue;
        layout->update();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

void CMOXDialog::ResizeForDisclosure(int sign) {
    // sender() is set only while a slot runs in response to a signal; called directly, this does
    // nothing.
    auto* control = qobject_cast<CMOXProgressiveDisclosureControl*>(sender());
    if (!m_disclosureResize || !control) return;
    UpdateLayoutRecursivelyForControl(control);
    // The height is read after the layouts have settled. With a difference of 120, a dialog of 400
    // opens to 520 and closes back to 400.
    int newHeight = height() + sign * control->ExpandedCollapsedHeightDifferential();
    if (m_fixedHeight) {
        setFixedHeight(newHeight);
        return;
    }
    int newWidth = width();
    AdjustGeometryBeforeResize(&newWidth, &newHeight);
    // The base class version is enough here, because the line above has already fitted the size to
    // the screen.
    QDialog::resize(newWidth, newHeight);
}

// Growing happens before the section opens and shrinking after it has closed, so the dialog has
// room for the section whenever its contents show.
void CMOXDialog::slotProgressiveDisclosureAboutToExpand() { ResizeForDisclosure(1); }

void CMOXDialog::slotProgressiveDisclosureCollapsed() { ResizeForDisclosure(-1); }
