#include "gui/admin/login/CMOXAddBookmarkDlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextCursor>
#include <QTextEdit>
#include <memory>

#include "comms/CMOXComms.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXHyperlink.h"

namespace {

constexpr int kMaxName = 32;
constexpr int kMaxDescription = 512;
// The most text the address field widens the dialog for.
constexpr int kWidestAddressText = 1200;

QString Tr(const char* text) { return QCoreApplication::translate("AddBookmark", text); }

QString AlwaysGoTo(const CZQString& branch) { return Tr("Always go to %1 branch").arg(ToShownQString(branch)); }

// The connection's server address and port, as the links of code reviews
// and shelves carry them; empty without a connection.
void ServerOf(CMOXClientDoc* doc, CZQString& host, CZQString& port) {
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (!comms) return;
    host = comms->GetServerAddress();
    port += static_cast<unsigned int>(comms->GetServerPort());
}

// A source-view link names no server: bookmarks are the server's own
// records, and a link without a host opens in the current connection.
CZQString SourceViewLink(const CZQString& branch, const CZQString& path) {
    CZQString link;
    CMOXHyperlink::Build_SourceViewLink(
        link, CMOXHyperlinkData_SourceView(CZQString(), CZQString(), CZQString(), branch, path, CZQString()));
    return link;
}

}  // namespace

CMOXAddBookmarkDlg::CMOXAddBookmarkDlg(CMOXClientDoc* doc, const CZQString& branch, const CZQString& path,
                                       const CZQString& fileName, const CZQString& name, uint32_t recordID,
                                       uint32_t branchFileID, CMOXBookmarkInformation::eBookmarkType type,
                                       QWidget* parent)
    : CMOXDialog(doc, kMOXDialogType_AddBookmarkDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_branch(branch),
      m_repositoryPath(path),
      m_fileName(fileName),
      m_name(name),
      m_recordID(recordID),
      m_branchFileID(branchFileID),
      m_type(type),
      m_isNew(true) {
    setModal(true);
    BuildForm();
    setWindowTitle(Tr("Add Bookmark"));
    InitialCtrls();
}

CMOXAddBookmarkDlg::CMOXAddBookmarkDlg(CMOXClientDoc* doc, const CMOXBookmarkInformation* bookmark, QWidget* parent)
    : CMOXDialog(doc, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_address(bookmark->m_address),
      m_name(bookmark->m_name),
      m_description(bookmark->m_description),
      m_type(bookmark->m_type),
      m_isNew(false) {
    setModal(true);
    BuildForm();
    setWindowTitle(Tr("Edit Bookmark"));
    InitialCtrls();
}

CMOXAddBookmarkDlg::~CMOXAddBookmarkDlg() = default;

void CMOXAddBookmarkDlg::BuildForm() {
    setObjectName(QStringLiteral("AddBookmark"));
    resize(499, 356);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
    setSizeGripEnabled(true);
    setWindowTitle(Tr("Add Bookmark"));
    setAccessibleName(Tr("Add tavrin bookmark dialog"));
    setAccessibleDescription(Tr("Use this dialog to add a tavrin bookmark"));
    auto* outer = new QGridLayout(this);
    outer->setObjectName(QStringLiteral("gridLayout_2"));
    outer->setSpacing(6);
    outer->setContentsMargins(11, 11, 11, 11);
    auto* grid = new QGridLayout();
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    m_labelName = new QLabel(Tr("&Name:"), this);
    m_labelName->setObjectName(QStringLiteral("m_labelName"));
    m_labelName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lineeditName = new QLineEdit(this);
    m_lineeditName->setObjectName(QStringLiteral("m_lineeditName"));
    m_lineeditName->setAccessibleName(Tr("Server name editable text"));
    m_lineeditName->setAccessibleDescription(Tr("Enter server name"));
    m_lineeditName->setMaxLength(kMaxName);
    m_lineeditName->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    m_labelName->setBuddy(m_lineeditName);
    m_labelDescription = new QLabel(Tr("Description:"), this);
    m_labelDescription->setObjectName(QStringLiteral("label"));
    m_texteditDescription = new QTextEdit(this);
    m_texteditDescription->setObjectName(QStringLiteral("m_texteditDescription"));
    m_texteditDescription->setAccessibleName(Tr("Description editable text"));
    m_texteditDescription->setAccessibleDescription(Tr("Enter a description"));
    m_texteditDescription->setTabChangesFocus(true);
    m_labelAddress = new QLabel(Tr("&Address:"), this);
    m_labelAddress->setObjectName(QStringLiteral("m_labelAddress"));
    m_labelAddress->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lineeditAddress = new QLineEdit(this);
    m_lineeditAddress->setObjectName(QStringLiteral("m_lineeditAddress"));
    m_lineeditAddress->setAccessibleName(Tr("Server address editable text"));
    m_lineeditAddress->setAccessibleDescription(Tr("Enter server address"));
    m_lineeditAddress->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    m_labelAddress->setBuddy(m_lineeditAddress);
    m_labelNavigation = new QLabel(Tr("Navigation:"), this);
    m_labelNavigation->setObjectName(QStringLiteral("m_labelNavigation"));
    m_comboNavigation = new QComboBox(this);
    m_comboNavigation->setObjectName(QStringLiteral("m_comboNavigation"));
    m_comboNavigation->setAccessibleName(Tr("Bookmark navigation"));
    grid->addWidget(m_labelName, 0, 0);
    grid->addWidget(m_lineeditName, 0, 1);
    grid->addWidget(m_labelDescription, 1, 0, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(m_texteditDescription, 1, 1);
    grid->addWidget(m_labelAddress, 2, 0);
    grid->addWidget(m_lineeditAddress, 2, 1);
    grid->addWidget(m_labelNavigation, 3, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(m_comboNavigation, 3, 1);
    outer->addLayout(grid, 0, 0);
    auto* row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(6);
    row->addItem(new QSpacerItem(111, 21, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_buttonOk = new QPushButton(Tr("&OK"), this);
    m_buttonOk->setObjectName(QStringLiteral("m_buttonOk"));
    m_buttonOk->setAccessibleName(Tr("ok push button"));
    m_buttonOk->setAccessibleDescription(Tr("Save changes to tavrin mox server"));
    m_buttonOk->setDefault(true);
    m_buttonCancel = new QPushButton(Tr("&Cancel"), this);
    m_buttonCancel->setObjectName(QStringLiteral("m_buttonCancel"));
    m_buttonCancel->setAccessibleName(Tr("cancel push button"));
    m_buttonCancel->setAccessibleDescription(Tr("cancel changes to tavrin mox server"));
    m_buttonCancel->setAutoDefault(true);
    row->addWidget(m_buttonOk);
    row->addWidget(m_buttonCancel);
    outer->addLayout(row, 1, 0);
    QWidget::setTabOrder(m_lineeditName, m_texteditDescription);
    QWidget::setTabOrder(m_texteditDescription, m_lineeditAddress);
    QWidget::setTabOrder(m_lineeditAddress, m_comboNavigation);
    QWidget::setTabOrder(m_comboNavigation, m_buttonOk);
    QWidget::setTabOrder(m_buttonOk, m_buttonCancel);
}

CZQString CMOXAddBookmarkDlg::LinkPath() const {
    if (m_type != CMOXBookmarkInformation::kTypeFile || m_fileName.IsEmpty()) return m_repositoryPath;
    CZQString path;
    GetFullFilePathnameFromDirectoryAndFilename(m_repositoryPath, m_fileName, path);
    return path;
}

void CMOXAddBookmarkDlg::InitialCtrls() {
    if (g_ppixmapAddBookmark) setWindowIcon(*g_ppixmapAddBookmark);
    SwapQtOkCancelButtonsOnMac(m_buttonOk, m_buttonCancel);
    SetQtMacSizeFix(m_buttonOk);
    SetQtMacSizeFix(m_buttonCancel);
    if (m_isNew) {
        if (IsSourceViewBookmark()) {
            m_name = m_branch;
            if (m_type == CMOXBookmarkInformation::kTypeRepository) {
                const int slash = m_repositoryPath.ReverseFind('/');
                m_name += "::";
                m_name += slash < 0 ? m_repositoryPath
                                    : m_repositoryPath.Mid(slash + 1, static_cast<int>(m_repositoryPath.GetLength()));
            } else if (m_type == CMOXBookmarkInformation::kTypeFile) {
                m_name += "::";
                m_name += m_fileName;
            }
            m_address = SourceViewLink(m_branch, LinkPath());
            m_comboNavigation->addItem(AlwaysGoTo(m_branch));
            m_comboNavigation->addItem(Tr("Do not switch branches"));
            m_comboNavigation->setCurrentIndex(0);
        } else if (IsCodeReviewContainerBookmark() || IsCodeReviewFileBookmark() || IsShelfBookmark()) {
            CZQString host, port;
            ServerOf(GetClientDoc(), host, port);
            if (IsShelfBookmark())
                CMOXHyperlink::Build_ShelfLink(
                    m_address, CMOXHyperlinkData_Shelf(CZQString(), host, port, m_branch, m_recordID));
            else
                CMOXHyperlink::Build_CodeReviewLink(
                    m_address, CMOXHyperlinkData_CodeReview(CZQString(), host, port, m_branch, m_recordID,
                                                            m_branchFileID, IsCodeReviewDetailBookmark()));
        }
    } else {
        CMOXHyperlinkData_Base* parsed = nullptr;
        if (CMOXHyperlink::Parse(m_address, parsed)) {
            std::unique_ptr<CMOXHyperlinkData_Base> link(parsed);
            QString navigation;
            m_branch = link->m_branch;
            if (auto* shelf = dynamic_cast<CMOXHyperlinkData_Shelf*>(link.get())) {
                m_recordID = shelf->m_recordID;
            } else if (auto* review = dynamic_cast<CMOXHyperlinkData_CodeReview*>(link.get())) {
                m_recordID = review->m_recordID;
                m_branchFileID = review->m_branchFileID;
            } else if (auto* source = dynamic_cast<CMOXHyperlinkData_SourceView*>(link.get())) {
                m_repositoryPath = source->m_path;
                navigation = !m_branch.IsEmpty() && !(m_branch == " ") ? AlwaysGoTo(m_branch)
                                                                        : Tr("Do not switch branches");
            }
            m_comboNavigation->addItem(navigation);
        }
        m_comboNavigation->setEnabled(false);
    }
    // Only repository and file bookmarks offer the choice.
    if (m_type != CMOXBookmarkInformation::kTypeRepository && m_type != CMOXBookmarkInformation::kTypeFile) {
        m_labelNavigation->hide();
        m_comboNavigation->hide();
    }
    // The limit first: a longer shown form of the name raises it.
    m_lineeditName->setMaxLength(kMaxName);
    SetShownField(m_lineeditName, m_name);
    SetShownField(m_texteditDescription, m_description);
    SetShownTextField(m_lineeditAddress, m_address);
    SetQtWidgetReadOnly(m_lineeditAddress, palette().color(QPalette::Window), true);
    m_texteditDescription->setAcceptRichText(false);
    connect(m_texteditDescription, &QTextEdit::textChanged, this,
            &CMOXAddBookmarkDlg::slotDescriptionTextChanged);
    connect(m_buttonOk, &QPushButton::clicked, this, &CMOXAddBookmarkDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &CMOXAddBookmarkDlg::reject);
    connect(m_lineeditName, &QLineEdit::textChanged, this, &CMOXAddBookmarkDlg::lineEditTextChanged);
    if (m_isNew)
        connect(m_comboNavigation, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &CMOXAddBookmarkDlg::comboNavigationChanged);
    // At least 400 pixels, and as wide as the address needs to show whole.
    RequestWidthShowingFields({m_lineeditAddress}, 400, kWidestAddressText);
    m_requestedHeight = 0;
    m_verticalResizeMode = kResizeSizeHint;
    m_fixedHeight = true;
}

CZQString CMOXAddBookmarkDlg::GetBookmarkName() const {
    return m_lineeditName ? ShownFieldValue(m_lineeditName) : CZQString();
}

CZQString CMOXAddBookmarkDlg::GetBookmarkDescription() const {
    return m_texteditDescription ? ShownFieldValue(m_texteditDescription) : CZQString();
}

CZQString CMOXAddBookmarkDlg::GetBookmarkAddress() const {
    return m_lineeditAddress ? ShownFieldValue(m_lineeditAddress) : CZQString();
}

// Connected once the name is filled in: OK starts enabled whatever the name.
void CMOXAddBookmarkDlg::lineEditTextChanged(const QString& text) { m_buttonOk->setEnabled(!text.isEmpty()); }

void CMOXAddBookmarkDlg::slotDescriptionTextChanged() {
    const QString text = m_texteditDescription->toPlainText();
    if (text.size() <= kMaxDescription) return;
    m_texteditDescription->blockSignals(true);
    m_texteditDescription->setPlainText(text.left(kMaxDescription));
    m_texteditDescription->moveCursor(QTextCursor::End);
    m_texteditDescription->blockSignals(false);
}

void CMOXAddBookmarkDlg::comboNavigationChanged(int index) {
    // A blank branch: the source view keeps the branch it shows when it
    // shows the link's mainline.
    const CZQString branch = index == 1 ? CZQString(" ") : m_branch;
    m_address = SourceViewLink(branch, LinkPath());
    SetShownTextField(m_lineeditAddress, m_address);
}
