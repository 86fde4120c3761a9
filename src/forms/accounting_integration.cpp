#include "forms/accounting_integration.h"

#include "core/session_binding.h"
#include "core/sql_dialect.h"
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

VoucherViewer& Viewer()
{
    static VoucherViewer viewer;
    return viewer;
}

const IIntegration* IntegrationOf(const QObject& form)
{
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

bool FormEntegRefKey(const QObject& form, QString& key)
{
    const IIntegration* integration = IntegrationOf(form);
    if (!integration)
        return false;
    key = integration->EntegRefKey().left(KeyLength);
    return true;
}

bool MuhFisVarMi(const QString& key)
{
    if (key.isEmpty())
        return false;
    data::TXQuery query;
    return query.RecSQL(QStringLiteral("SELECT FISNO FROM MUHFIS") + data::NoLockHint() +
                        QStringLiteral(" WHERE ENTEGREFKEY LIKE ") + core::Trnk(key));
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
    return !session.PostsReverseEntries() && !session.VoucherUpdateRight();
}

VoucherViewer SetVoucherViewer(VoucherViewer viewer)
{
    return std::exchange(Viewer(), std::move(viewer));
}

bool VoucherViewerSet()
{
    return static_cast<bool>(Viewer());
}

void FormMuhFisGoster(const QObject& form)
{
    QString key;
    if (!MuhEntegreAktif(form) || !FormEntegRefKey(form, key) || !MuhFisVarMi(key) || !Viewer())
        return;
    Viewer()(key);
}

} // namespace forms
