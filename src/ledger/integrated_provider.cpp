#include "ledger/integrated_provider.h"

#include "core/number_helpers.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "data/query_text.h"
#include "erp/data_shortcuts.h"
#include "erp/rights.h"
#include "ledger/voucher_helpers.h"

namespace ledger {

namespace {

// The voucher program whose decimal counts round the voucher amounts.
constexpr int VoucherForm = 12;
constexpr int VoucherFormPart = 4;
// Day value of 1 January 1900: a document date counts only when it is later.
constexpr double NoDocumentDate = 2.0;

QString Chr(QChar value)
{
    return value.isNull() ? QString() : QString(value);
}

bool Pair(const QString& d, const QString& t, const char* dv, const char* tv)
{
    return d == QLatin1String(dv) && t == QLatin1String(tv);
}

} // namespace

TQelmarARProvider::TQelmarARProvider(const PackAccountData& AccData, std::unique_ptr<Connect_Rec> Connect,
                                     const ProviderFlags& Flags)
    : TBaseARProvider(AccData, std::move(Connect), Flags), Work(NewQuery())
{
}

void TQelmarARProvider::DoProcessOldRecord(const QString& EntegrefKey)
{
    IsInverse = false;
    fProcessOld = true;
    const auto* session = core::CurrentSession();
    QString flag;
    if (session)
        erp::KulMuhTersKayit(session->Vorelk_Modul(), session->Vorelk_Program(), flag);
    const bool reverse = session && session->MuhTersKayit() ? flag != QLatin1String("H") : flag == QLatin1String("E");
    if (reverse)
        ReverseOldRecord(EntegrefKey);
    else
        ReplaceOldRecord(EntegrefKey);
}

void TQelmarARProvider::DoProcessNewRecord(const QString& SubeKodu)
{
    PostNewRecord(SubeKodu);
}

bool TQelmarARProvider::OldProcessingActive() const
{
    return ConnectInfo() ? fProcessOld && FOldRecFound : fProcessOld;
}

void TQelmarARProvider::ReadCurrencyAccountingSettings()
{
    const auto* session = core::CurrentSession();
    if (!session || session->VorelkPrg() == core::TVorelkProgram::npProf) {
        FDovizliMuhasebe.clear();
        data::TXQuery* parameters =
            ConnectInfo() ? nullptr : erp::GetCachedPrmQuery(data::PRM_MUHASEBE, nullptr, false, -1);
        if (parameters) {
            FTopYontem = parameters->FieldByName(QStringLiteral("YEDEK8")).AsString().left(1);
            return;
        }
    } else {
        FDovizliMuhasebe = Chr(session->Dovizli_Muhasebe());
    }
    FTopYontem = Work->RecSQL(QStringLiteral("Select Yedek8 From Muhaprm"))
                     ? Work->FieldByName(QStringLiteral("YEDEK8")).AsString().left(1)
                     : QString();
}

void TQelmarARProvider::NormalizeVoucherLine(VoucherLine& Line)
{
    const auto* session = core::CurrentSession();
    if (Line.PROJE_KODU.trimmed().isEmpty() || !session || session->Proje_Uygulamasi() != QLatin1Char('E'))
        Line.PROJE_KODU.clear();
    for (QChar* flag : {&Line.UPDATEKODU, &Line.YONTEM})
        if (flag->isNull())
            *flag = QLatin1Char(' ');
}

void TQelmarARProvider::PackMuhfisParams(const VoucherLine& Line)
{
    const posting::Decimals decimals = posting::UserDecimals(VoucherForm, VoucherFormPart);
    auto text = [](const QString& value) { return QLatin1Char('$') + value; };
    auto number = [](qint64 value) { return QLatin1Char('#') + QString::number(value); };
    auto amount = [](double value) { return QLatin1Char('#') + core::DBFloatStr(value); };
    const QString user = Line.KAYITYAPANKUL.trimmed().isEmpty() ? QStringLiteral("Null") : Line.KAYITYAPANKUL;
    const QStringList values = {
        number(DBAyKodu(Line.AY_KODU)),
        text(Line.FISNO),
        number(Line.SIRA),
        text(Line.HES_KOD.left(35)),
        text(core::DBDateStr(Line.TARIH)),
        text(Chr(Line.BA)),
        text(Line.ACIKLAMA.left(50)),
        amount(core::Yuvarla(static_cast<std::int16_t>(decimals.amount), Line.TUTAR)),
        amount(Line.MIKTAR),
        text(Line.REF_KOD.left(15)),
        text(Line.ACIKLAMA2.left(35)),
        number(Line.DOVIZTIP),
        amount(Line.DOVIZTUT),
        number(Line.FIRMADOVTIP),
        amount(Line.FIRMADOVTUT),
        text(Chr(Line.UPDATEKODU)),
        text(core::DBDateStr(Line.EVRAKTARIHI)),
        text(Line.HESAPISMI.left(50)),
        text(Chr(Line.YONTEM)),
        text(Line.ENTEGREFKEY.left(50)),
        text(QString()),
        text(QString()),
        amount(0),
        amount(0),
        number(0),
        number(0),
        number(0),
        text(QStringLiteral(" ")),
        text(QStringLiteral(" ")),
        number(0),
        text(QString()),
        text(Line.PROJE_KODU.left(15)),
        number(Line.SUBE_KODU),
        text(QStringLiteral(" ")),
        number(0),
        text(user.left(12)),
        QLatin1Char('#') + core::DBDateLiteral(true, Line.KAYITTARIHI),
        text(QString()),
        QStringLiteral("%"),
        text(QString()),
        text(QString()),
        number(Line.ISLEMSIRANO),
        text(Line.GUID.left(50)),
        text(Chr(Line.KAYITSEKLI)),
        QStringLiteral("$I"),
        text(Line.MGECDK.left(2)),
        number(Line.KULL_ID),
        text(Line.ISLEMTIPI.left(8)),
    };
    FZQKCall.StoredProcName = QStringLiteral("ZQK_MUHFIS_DBOP ");
    for (int i = 0; i < values.size(); ++i)
        FZQKCall.SetParams(i, values[i]);
}

void TQelmarARProvider::WriteVoucherLine(VoucherLine Line, bool& Written)
{
    QString& d = FDovizliMuhasebe;
    QString& t = FTopYontem;
    if (Line.ENTEGREFKEY.startsWith(QLatin1String("202"))) {
        d = QStringLiteral("I");
        t = QStringLiteral("H");
    }
    if (Pair(d, t, "E", "E") || Pair(d, t, "I", "I")) {
        if (!StokHesDegVarMi(Line.HES_KOD, *Work))
            t = QStringLiteral("H");
    } else if (d == QLatin1String("N")) {
        d = QStringLiteral("B");
    }
    // The inflation-difference second line is not made: with the company amount restored before every write
    // (below) its difference is always zero, so it would never be written.
    double companyAmount = Line.FIRMADOVTUT;
    Line.HESAPISMI.clear();
    if (Pair(d, t, "B", "B") || Pair(d, t, "E", "E") || Pair(d, t, "I", "I")) {
        Line.FIRMADOVTIP = 0;
        Line.FIRMADOVTUT = 0;
        companyAmount = 0;
        if (Line.DOVIZTIP == AccountData().FirmaDovTipi) {
            Line.DOVIZTIP = 0;
            Line.DOVIZTUT = 0;
        }
    }
    Line.FIRMADOVTUT = companyAmount;
    const auto* session = core::CurrentSession();
    Line.KAYITYAPANKUL = posting::UserName();
    Line.KAYITTARIHI = platform::TDateTime::Now();
    Line.KULL_ID = session ? static_cast<std::int16_t>(session->Vorelk_User()) : 0;
    if (Line.TUTAR == 0 && Line.DOVIZTUT == 0 && Line.FIRMADOVTUT == 0)
        return;

    try {
        PackMuhfisParams(Line);
        FZQKCall.Run();
    } catch (const platform::Exception& error) {
        FLastError = error.Message();
        core::RaiseWarning(FLastError);
    }
    Written = true;

    try {
        if (session && session->VorelkPrg() == core::TVorelkProgram::npPersonel &&
            Work->RecSQL(QStringLiteral("SELECT  DIGERDOVKUR FROM BFORMMAS ")))
            Line.KAYNAKDOVKUR = Work->FieldByName(QStringLiteral("DIGERDOVKUR")).AsString().left(100);
        const QString month = QString::number(DBAyKodu(Line.AY_KODU));
        Work->RecSQL(data::SQLWithNoLock(QStringLiteral("SELECT MAX(AYSIRA) FROM MUHFISEK WHERE MUHAY_KODU=") + month));
        const qint64 aySira = (Work->Eof() || Work->Fields(0).IsNull() ? 0 : Work->Fields(0).AsInteger()) + 1;
        Work->Execute(
            core::Sql(R"(
            INSERT INTO MUHFISEK (MUHAY_KODU, MUHFISNO, MUHSIRA, AYSIRA, BELGE_TIPI, BELGE_NO, TARIH, ISLEM_TIPI,
                                  SUBE_KODU, S_YEDEK1, KAYNAKDOVKUR)
            VALUES ({month}, {number}, {line}, {aySira}, {kind}, {document}, {date}, 1, {branch}, {payment}, {rate}))",
                      {{"month", month},
                       {"number", core::Trnk(Line.FISNO)},
                       {"line", QString::number(Line.SIRA)},
                       {"aySira", QString::number(aySira)},
                       {"kind", QuotedOrNull(Line.BELGE_TIPI.left(50))},
                       {"document", QuotedOrNull(Line.BELGE_NO.left(20))},
                       {"date", Line.BELGE_TARIH.Value() > NoDocumentDate ? core::DBDateLiteral(false, Line.BELGE_TARIH)
                                                                          : core::DBNullConstant()},
                       {"branch", QString::number(FSubeKodu.trimmed().toInt())},
                       {"payment", QuotedOrNull(Line.ODEME_TURU.left(50))},
                       {"rate", QuotedOrNull(Line.KAYNAKDOVKUR.left(100))}}));
    } catch (const core::EVorelkWarning&) {
        throw;
    } catch (const platform::Exception& error) {
        FLastError = error.Message();
        core::RaiseWarning(FLastError);
    }
}

} // namespace ledger
