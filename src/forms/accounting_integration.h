// What a form asks of the accounting integration: whether it gives its record's integration key, whether an
// accounting voucher exists for that key, and opening that voucher.
#pragma once

#include <QString>
#include <functional>

class QObject;

namespace forms {

// The accounting-integration interface of a form: the integration reference key of its current record.
class IIntegration {
public:
    virtual ~IIntegration() = default;
    virtual QString EntegRefKey() const = 0;
};

// The session's accounting-integration flag (the form is not asked).
bool MuhEntegreAktif(const QObject& form);
bool IntegrationDestekliMi(const QObject& form);
// The form's key, at most 50 characters; false when the form gives none.
bool FormEntegRefKey(const QObject& form, QString& key);
// Whether an accounting voucher carries the integration key; false for an empty key.
bool MuhFisVarMi(const QString& key);

// Whether the form's record is held by its accounting voucher, so that it may not be deleted: with integration
// active, a voucher carries the form's key, the running program does not post reverse entries and the user may
// not change vouchers. Raises an exception for a form without the integration interface while integration is on.
bool MuhFisliKayitKilitli(const QObject& form);

// Showing a voucher belongs to the accounting side, which sets the viewer; nothing is shown without one.
using VoucherViewer = std::function<void(const QString& key)>;
VoucherViewer SetVoucherViewer(VoucherViewer viewer);
bool VoucherViewerSet();
// With integration active and a form that gives its key: shows the voucher of that key when one exists.
void FormMuhFisGoster(const QObject& form);

} // namespace forms
