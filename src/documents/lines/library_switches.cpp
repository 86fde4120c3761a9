#include "documents/lines/library_switches.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "core/session_interface.h"
#include "core/switches.h"
#include "data/query.h"
#include "data/query_cache.h"
#include "erp/data_shortcuts.h"
#include "platform/format_settings.h"
#include "platform/number_text.h"

#include <QRegularExpression>

namespace documents {

namespace {

const QString Fatura = QStringLiteral("FATURA");
const QString EFatura = QStringLiteral("EFATURA");

bool On(const QString& section, const char* key)
{
    return core::PrgParamBool(section, QString::fromUtf8(key));
}

// The value of a switch; empty when it is off.
QString ValueOf(const QString& section, const char* key)
{
    const core::TBasisClass* session = core::CurrentSession();
    if (!session || !On(section, key))
        return {};
    const auto params = session->PrgParam();
    return params ? params->Get_GrpStrValue(section, QString::fromUtf8(key)).trimmed() : QString();
}

// A list given by ";" or by lines, without blank entries.
QStringList ListOf(const QString& value)
{
    static const QRegularExpression separators(QStringLiteral("[;\\r\\n]"));
    QStringList items;
    for (const QString& item : value.split(separators, Qt::SkipEmptyParts))
        if (!item.trimmed().isEmpty())
            items << item.trimmed();
    return items;
}

} // namespace

bool SatirBaziTevkifatVar()
{
    return On(Fatura, "SATIRBAZITEVKIFAT");
}
bool OtvAlisFiyatVar()
{
    return On(Fatura, "OTVALISFIYAT");
}
bool GumusTevkifatVar()
{
    return On(Fatura, "GUMUSTEVKIFATUYGULAMASI");
}
bool OtvBirimAgirlikVar()
{
    return On(Fatura, "OTVBIRIMAGIRLIK");
}
bool KdvOzelMatrahVar()
{
    return On(Fatura, "KDVOZELMATRAH");
}
bool EczaUygulamasiVar()
{
    return On(Fatura, "ECZAUYGULAMASI");
}
bool IadeSeriKontrol()
{
    if (On(Fatura, "IADESERI"))
        return true;
    const data::TXQuery* row = erp::GetCachedPrmQuery(data::PRM_SERI, nullptr, false, -1);
    const data::TXField* field =
        row && row->Active() && !row->Eof() ? row->FindField(QStringLiteral("IADESERI")) : nullptr;
    return field && field->AsString().startsWith(QLatin1Char('E'));
}
bool IrsIhrCariIsle()
{
    return On(Fatura, "IRS_IHR_CARI_ISLE");
}
bool OtoAlisFatNo()
{
    return On(Fatura, "OTOALISFATNO");
}
bool IhracatNumaraKontrol()
{
    return On(EFatura, "IHRACATNUMARAKONTROL");
}
bool RiskLimitOranVar()
{
    return On(Fatura, "RISKLIMITORAN");
}
bool MalFazlasiCiroPrimiVar()
{
    return On(QStringLiteral("CIROPRIMI"), "MALFAZLASI");
}
bool SonNumaraKullan()
{
    return On(EFatura, "SONNUMARAKULLAN");
}
bool FatNoSeriDegisken()
{
    return On(EFatura, "FATNOSERIDEGISKEN");
}
bool GibFatIrsNoKontrolYok()
{
    return On(Fatura, "GIBFATIRSNOKONTROL");
}
bool CariBarkodKontrolEtme()
{
    return On(Fatura, "CARIBARKODKONTROLETME");
}
bool TeslimCariGoster()
{
    return On(QStringLiteral("CARI"), "TESLIMCARIGOSTERME");
}
bool SigaraKdvVar()
{
    return On(Fatura, "SIGARA_KDV");
}
bool EczaciFiyatiVar()
{
    return On(Fatura, "ECZACIFATURASI_FIYAT");
}

int EczaciFiyatNo()
{
    const auto number = platform::TryStrToInt(ValueOf(Fatura, "ECZACIFATURASI_FIYAT"));
    return number ? static_cast<int>(*number) : 1;
}

namespace {

// The whole-number value of a switch; none when it is off or holds no number.
std::optional<int> IntOf(const QString& section, const char* key)
{
    const auto number = platform::TryStrToInt(ValueOf(section, key));
    return number ? std::optional<int>(static_cast<int>(*number)) : std::nullopt;
}

} // namespace

std::optional<int> KosulBilesikFaizGunu()
{
    return IntOf(Fatura, "KOSULBILESIKFAIZ");
}

std::optional<int> KosulFiyatYuvarlaHane()
{
    return IntOf(Fatura, "KOSULFIYATYUVARLA");
}

std::optional<int> B2BListeFiyat(const QString& Aciklama)
{
    const QString section = QStringLiteral("B2B");
    const QByteArray key = Aciklama.toUtf8();
    if (Aciklama.isEmpty() || !On(section, key.constData()))
        return std::nullopt;
    return IntOf(section, key.constData()).value_or(0);
}

QString EczaciSahasi()
{
    return ValueOf(Fatura, "ECZACIFATURASI_SAHA");
}

QString SigaraCariSahasi()
{
    return ValueOf(Fatura, "SIGARA_CARI");
}

int AmbalajKullSahasi()
{
    const auto number = platform::TryStrToInt(ValueOf(Fatura, "AMBALAJUYGULAMASI"));
    return number && *number >= 1 && *number <= 8 ? static_cast<int>(*number) : 0;
}

QString SigaraStokSahasi()
{
    return SigaraKdvVar() ? ValueOf(Fatura, "SIGARA_STOK") : QString();
}

QString HoldingTaxSahasi()
{
    return ValueOf(Fatura, "HOLDINGTAXSAHA");
}

QString SatirBaziTevkifatSahasi()
{
    return ValueOf(Fatura, "SATIRBAZITEVKIFAT");
}

bool OrtakYapKodVar()
{
    return On(QStringLiteral("ESNEKYAP"), "ORTAK_YAPKOD");
}

TAsortiAlan AsortiAlan()
{
    static const char* const columns[] = {"EKALAN", "EKALAN1", "S_YEDEK1", "S_YEDEK2"};
    QString value = ValueOf(Fatura, "ASORTISAHA");
    if (value.isEmpty())
        value = QStringLiteral("1");
    const auto number = platform::TryStrToInt(value);
    if (value.size() != 1 || !number || *number < 1 || *number > 4)
        return {QLatin1String(columns[0]), 0};
    return {QLatin1String(columns[*number - 1]), static_cast<int>(*number)};
}

QString AsortiAlanAdi()
{
    return AsortiAlan().AlanAdi;
}

double RiskLimitOrani()
{
    bool ok = false;
    const double value = ValueOf(Fatura, "RISKLIMITORAN").toDouble(&ok);
    return ok ? value : 0.0;
}

std::optional<int> EFatNoSubeKodu()
{
    if (!On(EFatura, "EFATNOSUBELERDEORTAK"))
        return std::nullopt;
    QString value = ValueOf(EFatura, "EFATNOSUBELERDEORTAK");
    value.remove(platform::FormatSettings().ThousandSeparator);
    const auto number = platform::TryStrToInt(value);
    return number ? static_cast<int>(*number) : 0;
}

QStringList NumaraKontrolYapma()
{
    return ListOf(ValueOf(EFatura, "NUMARAKONTROLYAPMA"));
}

bool DinamikDepoOtomatikIslem(int DepoKodu)
{
    return DinamikDepoOtomatikIslem(DepoKodu, 0);
}

bool DinamikDepoOtomatikIslem(int DepoA, int DepoB)
{
    if (!On(QStringLiteral("DINDEPO"), "OTOMATIKISLEM"))
        return false;
    const QStringList depots = ListOf(ValueOf(QStringLiteral("DINDEPO"), "OTOMATIKISLEM"));
    if (depots.contains(QStringLiteral("0")))
        return true;
    for (const QString& depot : depots) {
        const auto number = platform::TryStrToInt(depot);
        if (number && ((DepoA != 0 && *number == DepoA) || (DepoB != 0 && *number == DepoB)))
            return true;
    }
    return false;
}

QString MalFazlasiCiroPrimi()
{
    return ValueOf(QStringLiteral("CIROPRIMI"), "MALFAZLASI");
}

bool IsEmriKontrolYapilmasin()
{
    return On(Fatura, "ISEMRIKONTROLYAPILMASIN");
}

bool EPostadaKalemGoster()
{
    return On(Fatura, "EPOSTADAKALEMGOSTER");
}

std::optional<QString> IrFatSaklaSorgu()
{
    if (!On(Fatura, "IRFATSAKLASORGU"))
        return std::nullopt;
    return ValueOf(Fatura, "IRFATSAKLASORGU").toUpper();
}

bool IrsFatSakla()
{
    return On(Fatura, "IRSFATSAKLA");
}

bool IrsSeriBaglanti()
{
    return On(Fatura, "IRSSERIBAGLANTI");
}

bool YukTekrarKullan()
{
    return On(QStringLiteral("SEVKYUKLEME"), "YUKTEKRARKULLAN");
}

bool BirIrsCaharSil()
{
    return On(QStringLiteral("DEKONT"), "BIRIRSCAHARSIL");
}

bool DepoTransferCariOzel()
{
    return On(Fatura, "DEPTRANSCARIOZEL");
}

bool KalemPlasiyeri()
{
    return On(Fatura, "KALEMPLASIYER");
}

bool KonsinyeDepoHareketi()
{
    return On(Fatura, "KONSINYE");
}

QString SatisKdvDetayOzelKodu()
{
    return ValueOf(Fatura, "SATISKDVDETAY");
}

QStringList IadeOzelKod1HesapDegismeyenSirketler()
{
    QStringList companies;
    for (const QString& name : ValueOf(Fatura, "IADE_ISE_OZEL_KOD1_OLDUGUNDA_HESAP_DEGISMESIN").split(QLatin1Char(';')))
        if (!name.trimmed().isEmpty())
            companies << name.trimmed();
    return companies;
}

QString KdvIstisnaSahasi()
{
    return ValueOf(Fatura, "KDVISTISNASAHA");
}
QString KdvIstisnaLimiti(const QString& GrupKey)
{
    const core::TBasisClass* session = core::CurrentSession();
    const auto params = session ? session->PrgParam() : nullptr;
    const QString key = QStringLiteral("KDVISTISNA_") + GrupKey;
    if (!params || !core::PrgParamBool(Fatura, key))
        return {};
    return params->Get_GrpStrValue(Fatura, key).trimmed();
}
QString TevkifatCariSahasi()
{
    return ValueOf(Fatura, "TEVKIFATCARIBAZINDA");
}
QString TevkifatMuhasebeTipi()
{
    return ValueOf(Fatura, "TEVKİFAT");
}
QString EkMaliyetSahasi()
{
    return ValueOf(Fatura, "EKMALIYETSAHA");
}
QString NakliyeTonajSahasi()
{
    return ValueOf(Fatura, "NAKLIYETONAJSAHA");
}
QString NakliyeOranSahasi()
{
    return ValueOf(Fatura, "NAKLIYEORANSAHA");
}
bool OtvMaliyeteGirer()
{
    return ValueOf(Fatura, "OTVMALIYET").startsWith(u'E');
}

} // namespace documents
