// What the voucher of a depot or warehouse document reads of its own: the lines' description and, for a
// transfer, the receiving branch's transfer account.
#include "core/messages.h"
#include "core/sql_template.h"
#include "data/query.h"
#include "documents/lines/document.h"
#include "documents/lines/information_form.h"

namespace documents {

namespace {

constexpr core::Message AlanSubeBulundu{core::Module::Fatura, 1475};
constexpr core::Message AlanSubeYok{core::Module::Fatura, 1476};
constexpr int AciklamaUzunluk = 50;

} // namespace

QString TGnlFat::DepoAmbarMuhAciklama() const
{
    QString text;
    if (FAltFat == TAltFat::afAmbarG || FAltFat == TAltFat::afAmbarC) {
        if (!Ust.Aciklama.isEmpty() && Prm.Ambar_Acik_Kul == u'E')
            text = Ust.FatIrs_No + QLatin1Char(' ') + Ust.Aciklama;
        else
            text = Ust.FatIrs_No + QLatin1Char(' ') +
                   QLatin1String(FAltFat == TAltFat::afAmbarG ? "AMB.GIR." : "SARFIYAT");
    } else {
        text = Ust.FatIrs_No + QStringLiteral(" TALEP FISI");
    }
    return text.left(AciklamaUzunluk);
}

bool TGnlFat::AlanSubeTransferHesabi(bool IkinciGecis, QString& Hesap, QChar& Detay)
{
    const std::int16_t sube = IkinciGecis ? Ust.GirisCikisKod.Giris : Ust.GirisCikisKod.Cikis;
    data::TXQuery q;
    q.RecSQL(core::Sql("Select SAT_HES_KOD3,ALIS_HES_DET From TBLParam Where Sube_Kodu = {branch}",
                       {{"branch", QString::number(sube)}}));
    const bool found = !q.Eof();
    if (found) {
        Hesap = q.FieldByName(QStringLiteral("SAT_HES_KOD3")).AsString().trimmed();
        const QString detay = q.FieldByName(QStringLiteral("ALIS_HES_DET")).AsString();
        Detay = detay.isEmpty() ? QChar(u'H') : detay.at(0);
    }
    return FHata->EkleOK(found, QString::number(sube) + QLatin1Char(' ') + core::MesajGetir(AlanSubeBulundu),
                         QString::number(sube) + QLatin1Char(' ') + core::MesajGetir(AlanSubeYok));
}

} // namespace documents
