// The record actions of a form (lock, change log, tags, link), with the services of form links and record tags
// that they call, which those parts provide when they are built.
#pragma once

#include "core/modules.h"
#include "forms/basis_form.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace forms {

// Common messages of the record actions.
constexpr core::Message NoRecordKeyMessage{Module::Vorelk, 6135};
constexpr core::Message LinkCopiedMessage{Module::Vorelk, 6156};
constexpr core::Message LockMarkerMessage{Module::Vorelk, 6199};

// The link written to the clipboard starts with this.
inline const QString RecordLinkScheme = QStringLiteral("vorelkapp://");

// The key values joined: before each value "#$#" when the text so far is not empty.
QString RecordKeyText(const QStringList& values);

class RecordActionServices {
public:
    virtual ~RecordActionServices() = default;
    // Runs the document-based log report with the link values (dates, "-1", module, program, then the keys).
    virtual void OpenRecordLog(TBasisVrnForm& form, const QStringList& linkValues) = 0;
    // Shows the tag wizard: of the record (keys and its tables and views) or of the form's menu entry (caption).
    virtual void ShowTagWizard(TBasisVrnForm& form, TBasisVrnForm::TagType type, const QStringList& keys,
                               const std::vector<std::pair<QString, QString>>& tableViews, const QString& caption) = 0;
    // The link to the record: valid or not, its full JSON text and the value of its first control.
    struct Link {
        bool valid = false;
        QString json;
        QString firstValue;
    };
    virtual Link RecordLink(TBasisVrnForm& form, const QStringList& keys, const QString& description) = 0;
};

// The services, or none until the form links are built (the log, tag and link buttons stay disabled then).
RecordActionServices* CurrentRecordActions();
RecordActionServices* SetRecordActions(RecordActionServices* services);

} // namespace forms
