#include "gui/framework/dialogs/CMOXDirectoryComboBox.h"

#include <QDir>
#include <QListWidgetItem>
#include <QPainter>

#include "gui/framework/dialogs/MOXIconSet.h"

namespace {

const QString kRootSeparator = QStringLiteral("/");

QIcon FolderIcon() { return g_ppixmapFolderMac ? QIcon(*g_ppixmapFolderMac) : QIcon(); }

}  // namespace

CMOXDirectoryComboBox::CMOXDirectoryComboBox(QWidget* parent) : CMOXComboBox(parent, true) {
    GetListWidget()->setItemDelegate(new CMOXDirectoryComboBoxItemDelegate(GetListWidget(), GetListWidget()));
    Init();
}

CMOXDirectoryComboBox::~CMOXDirectoryComboBox() { qDeleteAll(m_rootItems); }

void CMOXDirectoryComboBox::Init() {
    if (!m_rootItems.isEmpty()) return;
    auto* root = new QListWidgetItem(FolderIcon(), kRootSeparator);
    root->setData(kPathRole, kRootSeparator);
    m_rootItems.append(root);
}

int CMOXDirectoryComboBox::AddEntry(const QIcon& icon, const QString& text, const QString& path, int level) {
    addItem(icon, text, path);
    const int row = count() - 1;
    setItemData(row, level, kLevelRole);
    return row;
}

bool CMOXDirectoryComboBox::SetPath(const QString& path) {
    clear();
    const QString native = QDir::toNativeSeparators(path);
    const QString sep = QDir::separator();
    int selected = 0;
    for (const QListWidgetItem* root : m_rootItems) {
        const QString rootPath = root->data(kPathRole).toString();
        int last = AddEntry(root->icon(), root->text(), rootPath, 0);
        if (!native.startsWith(rootPath, Qt::CaseInsensitive)) continue;
        if (native.length() != rootPath.length()) {
            const QString prefix = native.startsWith(sep) ? sep : QString();
            const QString rest = native.mid(prefix.length());
            QString joined = prefix;
            for (int n = 0;; ++n) {
                const QString component = rest.section(sep, n, n);
                if (component.isEmpty()) break;
                if (n > 0) joined += sep;
                joined += component;
                last = AddEntry(FolderIcon(), component, joined, n + 1);
            }
        }
        selected = last;
    }
    setCurrentIndex(selected);
    return true;
}

QString CMOXDirectoryComboBox::GetPath() const { return itemData(currentIndex(), kPathRole).toString(); }

int CMOXDirectoryComboBoxItemDelegate::IndentFor(const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (!index.model()) return 0;
    return index.data(CMOXDirectoryComboBox::kLevelRole).toInt() * option.decorationSize.width();
}

void CMOXDirectoryComboBoxItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                              const QModelIndex& index) const {
    const int indent = IndentFor(option, index);
    if (indent <= 0) {
        CMOXComboBoxListWidgetDelegate::paint(painter, option, index);
        return;
    }
    const QRect viewport = painter->viewport();
    painter->setViewport(viewport.translated(indent, 0));
    CMOXComboBoxListWidgetDelegate::paint(painter, option, index);
    painter->setViewport(viewport);
}
