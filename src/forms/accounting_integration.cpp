/*
 * Links forms to their accounting vouchers through a reference key that the form supplies by
 * implementing IIntegration. KeyCondition turns the key into the SQL condition that both the
 * existence check and the voucher lookup use. MuhFisliKayitKilitli uses the existence check to
 * decide whether a record is locked, and FormMuhFisGoster passes the voucher found to the
 * installed viewer. That viewer is one process-wide function, which has to be set before vouchers
 * can be opened.
 */
#include "forms/accounting_integration.h"

#include "core/localization.h"
#include "core/messages.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "core/switches.h"
#include "data/query.h"
#include "data/query_text.h"
#include "forms/form_session.h"
#include "platform/exceptions.h"

#include <QObject>
#include <utility>

namespace forms {

namespace {

constexpr int KeyLength = 50;
constexpr core::Message NoVoucherWindow{core::Module::Entegre, 1250};
// The escape character of key patterns; the key's own "!" is escaped too.
constexpr QChar EscapeChar = QLatin1Char('!');
// A branch-scoped key holds the branch wildcards at these places.
constexpr int BranchWildcardFrom = 3;
// The wildcards fill positions 3 to 7, counted from 0.
constexpr int BranchWildcardCount = 5;

VoucherViewer& Viewer()
{
    static VoucherViewer viewer;
    return viewer;
}

const IIntegration* IntegrationOf(const QObject& form)
{
    // A cross cast: the form need not derive from a common form class, and a form without the
    // interface gives null.
    return dynamic_cast<const IIntegration*>(&form);
}

} // namespace

bool MuhEntegreAktif(const QObject&)
{
    return core::CurrentSession() && core::MuhEntegVarMi();
}

bool IntegrationDestekliMi(const QObject& form)
{
    return IntegrationOf(form) != nullptr;
}

// The key is cut to 50 characters, and it is left untouched when the form has no interface.
bool FormEntegRefKey(const QObject& form, QString& key)
{
    const IIntegration* integration = IntegrationOf(form);
    if (!integration)
        return false;
    key = integration->GetEntegRefKey().left(KeyLength);
    return true;
}

// "110_____42" qualifies: it starts with "11" and has five underscores from position 3.
bool BranchScopedKey(const QString& Key)
{
    return Key.startsWith(QLatin1String("11")) &&
           Key.mid(BranchWildcardFrom, BranchWildcardCount) == QString(BranchWildcardCount, QLatin1Char('_'));
}

// Underscores in the branch places stay wildcards; pattern characters elsewhere are escaped. "A_1"
// compared exactly becomes a plain equality, while as a prefix it becomes the pattern "A!_1%" with
// an ESCAPE clause.
QString KeyCondition(const QString& Column, const QString& Key, bool Exact)
{
    const bool scoped = BranchScopedKey(Key);
    QString pattern;
    bool escaped = false;
    bool wildcards = false;
    for (qsizetype i = 0; i < Key.size(); ++i) {
        const QChar ch = Key[i];
        if (scoped && i >= BranchWildcardFrom && i < BranchWildcardFrom + BranchWildcardCount) {
            wildcards = true;
        } else if (ch == QLatin1Char('%') || ch == QLatin1Char('_') || ch == QLatin1Char('[') || ch == EscapeChar) {
            pattern += EscapeChar;
            escaped = true;
        }
        pattern += ch;
    }
    // A key that needs no pattern is compared as it is, and a prefix without escapes keeps the plain form that
    // an index on the column serves.
    if (Exact && !wildcards)
        return Column + QStringLiteral(" = ") + core::Trnk(Key);
    if (!Exact)
        pattern += QLatin1Char('%');
    QString condition = Column + QStringLiteral(" LIKE ") + core::Trnk(pattern);
    if (escaped)
        condition += QStringLiteral(" ESCAPE ") + core::Trnk(QString(EscapeChar));
    return condition;
}

bool MuhFisVarMi(const QString& key)
{
    data::TXQuery query;
    return MuhFisVarMi(query, key);
}

bool MuhFisVarMi(data::TXQuery& query, const QString& key)
{
    // An empty key is answered without a query, so records that have no reference don't match
    // vouchers stored with an empty one.
    if (key.isEmpty())
        return false;
    return query.RecSQL(QStringLiteral("SELECT FISNO FROM MUHFIS") + data::NoLockHint() + QStringLiteral(" WHERE ") +
                        KeyCondition(QStringLiteral("ENTEGREFKEY"), key, true));
}

bool MuhFisliKayitKilitli(const QObject& form)
{
    if (!MuhEntegreAktif(form))
        return false;
    QString key;
    if (!FormEntegRefKey(form, key))
        throw platform::Exception(QStringLiteral("Integration Interface is not supported!"));
    if (!MuhFisVarMi(key))
        return false;
    const FormSession& session = CurrentFormSession();
    // A voucher locks the record unless the session posts reverse entries or the user may update
    // vouchers; either one is enough.
    return !session.PostsReverseEntries() && !session.VoucherUpdateRight();
}

// The previous viewer is returned, so a caller can put it back later.
VoucherViewer SetVoucherViewer(VoucherViewer viewer)
{
    return std::exchange(Viewer(), std::move(viewer));
}

bool VoucherViewerSet()
{
    return static_cast<bool>(Viewer());
}

void MuhFisLinkAc(const QObject&, const QString& key)
{
    QString month = QStringLiteral("0");
    QString number;
    const QString condition = KeyCondition(QStringLiteral("ENTEGREFKEY"), key, true);
    const QString direct = core::Trnk(QStringLiteral("D"));
    data::TXQuery query;
    // Among the rows with KAYITSEKLI "D" the highest ISLEMSIRANO wins, and on a tie the highest
    // FISNO comes first.
    if (query.RecSQL(core::Sql(R"(
            SELECT FISNO,TARIH FROM MUHFIS WHERE {condition}
            AND KAYITSEKLI={direct}
            AND ISLEMSIRANO=(SELECT MAX(ISLEMSIRANO) FROM MUHFIS
            WHERE {condition}
            AND KAYITSEKLI={direct})
            ORDER BY FISNO DESC)",
                               {{"condition", condition}, {"direct", direct}}))) {
        // Going through a number drops a leading zero, so "03" becomes "3".
        month = QString::number(core::LocalizationConvert::GetLocalMonthFromDateTime(
                                    query.FieldByName(QStringLiteral("TARIH")).AsDateTime())
                                    .toInt());
        number = query.FieldByName(QStringLiteral("FISNO")).AsString();
    }
    if (!Viewer()) {
        core::ShowVorelkMesaj(CurrentFormSession().Text(NoVoucherWindow), core::MessageKind::Warning);
        return;
    }
    // Without a matching voucher the viewer is still called, with month "0" and an empty number.
    Viewer()(month, number);
}

void FormMuhFisGoster(const QObject& form)
{
    QString key;
    if (!MuhEntegreAktif(form) || !FormEntegRefKey(form, key))
        return;
    MuhFisLinkAc(form, key);
}

} // namespace forms
