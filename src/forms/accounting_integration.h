// What a form asks of the accounting integration: whether it gives its record's integration key, whether an
// accounting voucher exists for that key, opening that voucher, and the condition that finds a key's rows.
#pragma once

#include <QString>
#include <functional>

class QObject;

namespace data {
class TXQuery;
}

namespace forms {

// The accounting-integration interface of a form whose records post to accounting.
class IIntegration {
public:
    virtual ~IIntegration() = default;
    // The record must not be changed (or may be again).
    virtual void SetKayitKilitli(bool Locked) = 0;
    // The integration reference key of the current record.
    virtual QString GetEntegRefKey() const = 0;
    // The form wants the voucher printed once it is saved, and whether it has printed it already.
    virtual bool MuhFisBasimIstegi() const = 0;
    virtual bool MuhFisBasildi() const = 0;
};

// Whether a key is scoped to a branch: it begins "11" and its characters 4 to 8 are "_____", which stand for any
// branch's digits.
bool BranchScopedKey(const QString& Key);
// The condition on Column that finds the rows of an integration key: with Exact the key alone, otherwise every
// key that begins with it. "%", "_" and "[" of the key match only themselves (the five "_" of a branch-scoped key
// stay wildcards).
QString KeyCondition(const QString& Column, const QString& Key, bool Exact);

// The session's accounting-integration flag (the form is not asked).
bool MuhEntegreAktif(const QObject& form);
bool IntegrationDestekliMi(const QObject& form);
// The form's key, at most 50 characters; false when the form gives none.
bool FormEntegRefKey(const QObject& form, QString& key);
// Whether an accounting voucher carries the integration key; false for an empty key.
bool MuhFisVarMi(const QString& key);
// The same question through the given query, which may be pointed at another company's database.
bool MuhFisVarMi(data::TXQuery& query, const QString& key);

// Whether the form's record is held by its accounting voucher, so that it may not be deleted: with integration
// active, a voucher carries the form's key, the running program does not post reverse entries and the user may
// not change vouchers. Raises an exception for a form without the integration interface while integration is on.
bool MuhFisliKayitKilitli(const QObject& form);

// Showing a voucher belongs to the accounting side, which sets the viewer with the month and the voucher number.
using VoucherViewer = std::function<void(const QString& month, const QString& number)>;
VoucherViewer SetVoucherViewer(VoucherViewer viewer);
bool VoucherViewerSet();
// Opens the voucher window on the key's latest direct voucher (month "0" and no number when it has none); without
// a voucher window it says so.
void MuhFisLinkAc(const QObject& form, const QString& key);
// With integration active and a form that gives its key: opens the voucher of that key.
void FormMuhFisGoster(const QObject& form);

} // namespace forms
