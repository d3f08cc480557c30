// The rule dialog of a restriction row, as the filter editor and the report
// editor open it: the built-in fields' dialogs by kind, a custom field's by
// its type. The dialog is filled from the rule shown when that is of the
// kind; on OK it writes into the target when that is of the kind, else into
// a new rule handed back in made (the caller adds it to its list).
#pragma once

#include <cstdint>
#include <memory>

#include <QString>

#include "records/CMOXRule.h"

class CMOXClientDoc;
class CMOXCustomField;
class QPixmap;
class QWidget;

// The built-in fields' dialogs.
enum class MOXRuleMatchKind {
    kNone,        // none: the row can only give up its rule
    kText,        // text match
    kVersion,     // number, at least 1
    kSize,        // number, in bytes
    kDate,        // date and time
    kFileType,    // the file types, in a list
    kState,       // the workflow states, in a list (deleted ones greyed)
    kShared,      // is shared / is not shared
    kUser,        // the users, in a list
    kStatus,      // the local file statuses, in a list
    kEvent,       // history event types
    kLabel,       // label match
    kItemNumber,  // issue tracker item number
    kExternalId,  // external attachment id
    kGroup,       // the security groups, in a list
};

struct MOXRuleMatchAsk {
    // A rule of field, shown and written by the dialog (written: the field
    // id the dialog writes; kKeepFieldID keeps the rule's own).
    MOXRuleMatchAsk(QWidget* parent, CMOXClientDoc* doc, const QString& title, const QPixmap* icon,
                    const QString& label, uint32_t field, uint32_t written, CMOXRule* rule)
        : parent(parent), doc(doc), title(title), icon(icon), label(label), field(field), writtenField(written),
          shown(rule), target(rule) {}

    QWidget* parent = nullptr;
    CMOXClientDoc* doc = nullptr;
    QString title;
    const QPixmap* icon = nullptr;
    QString label;  // the field's name in the dialog
    CMOXRule::RuleTypeCategory category = CMOXRule::kCategoryItem;
    uint32_t field = 0;         // a new rule's field id
    uint32_t writtenField = 0;  // the field id the dialog writes (kKeepFieldID: the rule's own)
    const CMOXRule* shown = nullptr;
    CMOXRule* target = nullptr;
};

// True on OK, with the choices written (see the file comment); false when
// cancelled, and for kNone.
bool MOXRunRuleMatchDialog(MOXRuleMatchKind kind, const MOXRuleMatchAsk& ask, std::unique_ptr<CMOXRule>& made);
// The dialog of a custom field's type (the ask's field is the field's id);
// offerNotSet adds "is not set" to number and list matches. False when
// cancelled or when this client has no dialog for the type.
bool MOXRunCustomFieldRuleDialog(const CMOXCustomField& field, bool offerNotSet, const MOXRuleMatchAsk& ask,
                                 std::unique_ptr<CMOXRule>& made);
