/*
 * Keeps the pane's own sorted copy of the custom field definitions and a map of user names, both
 * filled from the document's client cache. The copy is taken on the first build and then reused
 * until a refresh is asked for. Both loads need a document with a connection. No rows are created
 * here, so a derived pane builds on this state.
 */
#include "gui/admin/customfields/CMOXSetCustomFieldValuesPane.h"

#include <QGridLayout>
#include <memory>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXUserDetail.h"

QLocale MOXCustomFieldNumberLocale() {
    QLocale locale;
    // This replaces the locale's whole set of number options. With English settings 1234 is
    // written as "1234", and "1,234" fails to convert.
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

CMOXSetCustomFieldValuesPane::CMOXSetCustomFieldValuesPane(CMOXClientDoc* doc, const CMOXFileListObj*,
                                                           QWidget* parent, bool readOnly, bool useDefaults,
                                                           bool deferBuild)
    : QWidget(parent),
      m_doc(doc),
      m_intValidator(new CVRLineEditValidator(this, CVRLineEditValidator::TypeSignedInteger, 11)),
      m_floatValidator(new CVRLineEditValidator(this, CVRLineEditValidator::TypeSignedDecimal, 20)),
      m_readOnly(readOnly),
      m_useDefaults(useDefaults),
      m_locale(MOXCustomFieldNumberLocale()) {
    setObjectName("SetCustomFieldValues");
    setWindowTitle("Set Custom Field Values");
    // A virtual call in a constructor runs this class's version, so a derived pane has to call its
    // own override once it is constructed.
    if (!deferBuild) BuildCustomFieldsPane(false);
}

CMOXSetCustomFieldValuesPane::~CMOXSetCustomFieldValuesPane() { delete m_definitions; }

bool CMOXSetCustomFieldValuesPane::BuildCustomFieldsPane(bool refresh) {
    if (!m_doc || !m_doc->Comms()) return false;
    if (refresh || !m_definitions) {
        // The old copy is deleted only once the cache has delivered a list, so a failed refresh
        // keeps the previous definitions. Sorting the clone leaves the shared cached list in its
        // own order.
        if (std::shared_ptr<CMOXCustomFieldList> cached = m_doc->ClientCache()->GetCustomFieldDefinitions(nullptr)) {
            delete m_definitions;
            m_definitions = cached->Clone();
            m_definitions->SortByOrderNumber(true);
        }
    }
    return false;
}

void CMOXSetCustomFieldValuesPane::ResizeControls() { StretchColumns(1, 2); }

void CMOXSetCustomFieldValuesPane::StretchColumns(int editors, int trailing) {
    auto* grid = qobject_cast<QGridLayout*>(layout());
    if (!grid) return;
    grid->setColumnStretch(editors, 5);
    grid->setColumnStretch(trailing, 1);
}

void CMOXSetCustomFieldValuesPane::InitializeCtrls() { BuildCustomFieldsPane(false); }

void CMOXSetCustomFieldValuesPane::BuildMOXUserQStringList() {
    // Cleared before the checks, so a lost connection leaves an empty map, not stale names.
    m_users.clear();
    if (!m_doc || !m_doc->Comms()) return;
    std::shared_ptr<const CMOXClientCacheManager::UserRow> users = m_doc->ClientCache()->GetUserSummaryList(this, false);
    if (!users) return;
    for (const CMOXUserDetail* user : *users)
        if (user && !user->IsMarkedForDeletion()) m_users.insert(ToQString(user->m_userName), user->m_active);
}
