// The cash-box movement of a closed or miscellaneous invoice, and the correction that cancels an earlier one.
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "data/query.h"
#include "documents/lines/document.h"
#include "documents/lines/information_form.h"
#include "documents/lines/kind_sets.h"
#include "documents/lines/lines.h"
#include "documents/model/query_defaults.h"
#include "documents/posting/document_sides.h"
#include "erp/erp_session.h"

#include <cmath>

namespace documents {

namespace {

// The session runs as administrator for as long as the scope lives, so that the cash movement is written
// whatever the user's cash rights.
class AdministratorScope {
public:
    AdministratorScope() : session_(core::CurrentSession())
    {
        // With no current session nothing is saved or changed, and the destructor makes the same
        // check.
        if (session_) {
            saved_ = session_->AdminMi();
            session_->SetAdminMi(true);
        }
    }
    // Puts back the flag found at entry instead of plain false, so a session that already ran as
    // administrator stays one, also when scopes are nested.
    ~AdministratorScope()
    {
        if (session_)
            session_->SetAdminMi(saved_);
    }
    AdministratorScope(const AdministratorScope&) = delete;
    AdministratorScope& operator=(const AdministratorScope&) = delete;

private:
    core::TBasisClass* session_;
    bool saved_ = false;
};

// The document's query borrowed for an insert into one table; its settings come back on every way out.
class BorrowedInsertQuery {
public:
    // The initialisers read the three settings before the body overwrites them. The query is held
    // by reference and must outlive this object.
    BorrowedInsertQuery(data::TXQuery& query, const QString& table, const QString& key)
        : query_(query), table_(query.TableName()), keys_(query.MasterFields()), after_(query.AfterInsertOpr)
    {
        query_.SetTableName(table);
        query_.SetMasterFields(QStringList{key});
        query_.AfterInsertOpr = data::aiNone;
    }
    ~BorrowedInsertQuery()
    {
        query_.SetMasterFields(keys_);
        query_.SetTableName(table_);
        query_.AfterInsertOpr = after_;
    }
    BorrowedInsertQuery(const BorrowedInsertQuery&) = delete;
    BorrowedInsertQuery& operator=(const BorrowedInsertQuery&) = delete;

private:
    data::TXQuery& query_;
    QString table_;
    QStringList keys_;
    data::TAfterInsertOpr after_;
};

// The customer name is cut to 20 characters; the trailing space separates the number from a suffix
// such as the correction mark.
QString Description(const TUstBilgiler& header, const QString& number)
{
    return header.Cari.Isim.left(20) + QStringLiteral(".FT.:") + number + QLatin1Char(' ');
}

} // namespace

// The sign of Amount selects the work: a positive amount writes a movement from the current
// header, a negative one writes a correction from the old header. The result is true when the row
// was posted or none was needed, and false when the box is not found or the post fails.
bool TGnlFat::KasayaIsle(const QString& KasaKodu, QChar /*Tip*/, double Amount, const QString& FisNo)
{
    const AdministratorScope administrator;
    using enum TAltFat;
    // Having nothing to post counts as success, so callers must not read true as proof that a row
    // exists.
    if (Amount == 0 || Flagler.Has(TFlag::fgKasayaIsleme) ||
        KindIn(Ust.FtIrSip, {afAlTalep, afAlTeklif, afSatTalep, afSatTeklif}) || KrediKartiVar())
        return true;

    data::TXQuery& q = *FQuery;
    q.RecSQL(core::Sql(R"(Select DOVIZLI, DOVIZTIPI From KasaMas
Where KSMAS_KOD = {code}
And sube_Kodu = {branch})",
                       {{"code", core::Trnk(KasaKodu)}, {"branch", QString::number(FSube_Kodu)}}));
    // The box is looked up by code and branch together, so a code known only in another branch
    // also ends here.
    if (q.Eof())
        return false;
    const bool currencyBox = q.FieldByName(QStringLiteral("DOVIZLI")).AsString().startsWith(u'E');
    const qint64 boxCurrency = q.FieldByName(QStringLiteral("DOVIZTIPI")).AsInteger();

    const bool correction = Amount < 0;
    const TUstBilgiler& header = correction ? EskiUst : Ust;
    const core::TBasisClass* session = core::CurrentSession();
    const erp::TG_VClass* gv = erp::CurrentGV();
    const TGnlKalem* first = FGnlKalemler->IlkKalem();
    const double rateBase = header.DovizTut;
    // The currency fields are filled only if the box is a currency box, its currency equals that
    // of the document's first line, and both headers in play have a positive DovizTut. That also
    // keeps the later division away from zero.
    const bool currency = currencyBox && first && boxCurrency == first->STra_DOVTIP && Ust.DovizTut > 0 && rateBase > 0;

    // Created after the box lookup, whose results are already copied into locals, and undone on
    // each return below.
    const BorrowedInsertQuery borrowed(q, QStringLiteral("Kasa"), QStringLiteral("SIRA"));
    const auto set = [&q](const char* column, const platform::Variant& value) {
        q.FieldByName(QLatin1String(column)).SetAsVariant(value);
    };
    // The condition is never true, so no row is fetched; the query only learns the columns of KASA
    // for the insert.
    q.RecSQL(QStringLiteral("SELECT * FROM KASA WHERE 1 = 2"));
    q.Insert();
    set("KsMas_Kod", KasaKodu);
    set("CARI_MUH", QStringLiteral("C"));
    set("KOD", header.Cari.Kod);
    if (!header.Pla_Kodu.isEmpty())
        set("PLASIYER_KODU", header.Pla_Kodu);
    set("Tutar", std::abs(Amount));
    set("FisNo", FisNo);
    set("Tarih", header.Tarih);
    set("KULL_ID", static_cast<long long>(session ? session->Vorelk_User() : 0));
    set("Aciklama", Description(header, FisNo) + (correction ? QStringLiteral("DÜZELTME") : QString()));
    set("KAYNAK", 0LL);
    set("ENTEGREFKEY", BelgeEntegrefkey());
    set("KRTSOZMASINCKEYNO", 0LL);
    set("TAKSIT", 0LL);
    set("GECERLI", correction ? QStringLiteral("H") : QStringLiteral("E"));
    // The update runs on a clone because q is holding the new row, which has not been posted yet.
    if (correction) {
        // Every earlier movement of the document stops counting; the correction row itself is not yet there.
        const std::unique_ptr<data::TXQuery> update = q.Clone();
        update->Execute(QStringLiteral("UPDATE KASA SET GECERLI = ") + core::Trnk(QStringLiteral("H")) +
                        QStringLiteral("\r\nWHERE ENTEGREFKEY = ") + core::Trnk(BelgeEntegrefkey()));
    }
    // Tutar is stored without its sign, so IO alone carries the direction. A document with
    // direction G gives C for 500 and G for a correction of -500; for the other direction the
    // letters swap.
    const bool incoming = BelgeYonu(Ust.FtIrSip) == u'G';
    set("IO", QString(QLatin1Char(incoming != correction ? 'C' : 'G')));
    set("Tip", QStringLiteral("F"));
    if (session && session->Proje_Uygulamasi() == u'E')
        set("Proje_Kodu", Ust.Proje_Kodu);
    // For an amount of 3000 and a DovizTut of 100, Kur becomes 30 and DovizTut 100.
    if (currency) {
        set("Kur", std::abs(Amount) / rateBase);
        set("DovizTut", rateBase);
    }

    // The branch default is supplied only when the query has no defaults of its own and the
    // session works in a different branch from the document.
    const bool otherBranch = q.DefaultDBValues.isEmpty() && gv && gv->Vorelk_Sube() != FSube_Kodu;
    try {
        const ScopedDefault branch(q, otherBranch ? QStringLiteral("Sube_Kodu=") + QString::number(FSube_Kodu)
                                                  : QString());
        q.Post();
    } catch (const platform::Exception&) {
        // A movement that cannot be written must not let the document commit without it.
        if (FHata)
            FHata->EkleOK(false, &q, {}, {});
        return false;
    }
    return true;
}

} // namespace documents
