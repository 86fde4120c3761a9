// What the condition readers share: typed reads of a condition row, the date and order texts of their
// statements, and the tiers of a range discount.
#pragma once

#include "core/field_types.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "core/switches.h"
#include "data/query.h"
#include "documents/lines/conditions.h"

#include <exception>
#include <map>
#include <vector>

namespace documents::kosul_satir {

inline const QChar Evet = QLatin1Char('E');

inline QChar FirstChar(const QString& text, QChar empty)
{
    return text.isEmpty() ? empty : text.at(0);
}

inline bool Isaretli(const data::TXQuery& q, const char* column)
{
    return FirstChar(q.FieldByName(QLatin1String(column)).AsString(), QLatin1Char('H')) == Evet;
}

inline bool VarsaIsaretli(const data::TXQuery& q, const char* column)
{
    const data::TXField* field = q.FindField(QLatin1String(column));
    return field && FirstChar(field->AsString(), QLatin1Char('H')) == Evet;
}

inline double Sayi(const data::TXQuery& q, const QString& column)
{
    return q.FieldByName(column).AsFloat();
}

inline qint64 Tamsayi(const data::TXQuery& q, const QString& column)
{
    return q.FieldByName(column).AsInteger();
}

inline QString Metin(const data::TXQuery& q, const char* column)
{
    return q.FieldByName(QLatin1String(column)).AsString();
}

inline platform::TDateTime Tarih(const data::TXQuery& q, const char* column)
{
    return q.FieldByName(QLatin1String(column)).AsDateTime();
}

inline QString Tarihi(platform::TDateTime date)
{
    return core::Trnk(core::DBDateStr(date));
}

inline QString N(const char* prefix, int n)
{
    return QLatin1String(prefix) + QString::number(n);
}

// The general conditions of a code valid on the date, the newest start first.
inline QString GenelSQL(const QString& Kod, platform::TDateTime Tarih_)
{
    return core::Sql("Select * From KosGenel Where Kosul_Kod = {code} and BASLANGICTAR <= {date} and ((BitisTar Is "
                     "Null) Or (BitisTar >= {date})) Order By BaslangicTar Desc",
                     {{"code", core::Trnk(Kod)}, {"date", Tarihi(Tarih_)}});
}

// The order of condition details: the item's rows before the report codes' on both databases, by start date
// first with TARIHEGOREKOSULSIRALA.
inline QString DetaySirasi()
{
    const core::TBasisClass* session = core::CurrentSession();
    const bool oracle = session && session->DataBaseType() == core::TDataBaseType::dtOracle;
    const QString stok = oracle ? QStringLiteral("STOKKODU ASC") : QStringLiteral("STOKKODU DESC");
    if (core::PrgParamBool(QStringLiteral("FATURA"), QStringLiteral("TARIHEGOREKOSULSIRALA")))
        return QStringLiteral("ORDER BY BASLANGICTARIHI DESC, ") + stok + QLatin1Char(' ');
    return QStringLiteral("ORDER BY ") + stok + QStringLiteral(", BASLANGICTARIHI DESC ");
}

// The range discount of a general or detail row: RANGEISK, MIKTUT, DEGERn, ISKn and HANGIISK.
inline TRangeIskonto RangeOku(const data::TXQuery& q)
{
    TRangeIskonto r;
    r.Varmi = Isaretli(q, "RANGEISK");
    r.MiktarmiTutarmi = FirstChar(Metin(q, "MIKTUT"), QChar());
    for (int i = 0; i < 3; ++i) {
        r.Degerler[static_cast<std::size_t>(i)] = Sayi(q, N("DEGER", i + 1));
        r.Iskler[static_cast<std::size_t>(i)] = Sayi(q, N("ISK", i + 1));
    }
    r.HangiIsk = static_cast<std::uint8_t>(Tamsayi(q, QStringLiteral("HANGIISK")));
    return r;
}

// Reads a record of a code into Hedef; false for no code or when the reader raises.
template <class Kayit, class Okuyucu>
inline bool KodlaOku(const QString& Kod, Kayit& Hedef, Okuyucu Oku)
{
    if (Kod.isEmpty())
        return false;
    try {
        Hedef = Oku();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The rate of the highest tier whose threshold is above 0 and not above the measure; false when none.
inline bool RangeKademe(const TRangeIskonto& Range, double Olcu, double& Oran)
{
    for (int i = 2; i >= 0; --i) {
        const double esik = Range.Degerler[static_cast<std::size_t>(i)];
        if (esik > 0 && esik <= Olcu) {
            Oran = Range.Iskler[static_cast<std::size_t>(i)];
            return true;
        }
    }
    return false;
}

// The result's slot of a range discount; null for a stored slot outside 1 to 6, which changes nothing.
inline double* RangeSlot(TIskontolar& R, std::uint8_t HangiIsk)
{
    return HangiIsk >= 1 && HangiIsk <= R.size() ? &R[HangiIsk - 1u] : nullptr;
}

inline bool Siparis(const char* key)
{
    return core::PrgParamBool(QStringLiteral("SIPARIS"), QLatin1String(key));
}

} // namespace documents::kosul_satir

namespace documents {

// The open details of one condition code valid on one date, in the order the choice of a line's detail reads
// them, with the rows of each item and of each report code; texts compare as the server's do, without the case
// of ASCII letters.
struct TDetaySatirlari {
    QString Kod;
    platform::TDateTime Tarih;
    QString Sira;
    data::TXQuery Query;
    struct Satir {
        bool StokVar = false;
        bool RaporVar = false;
        QString StokIliski;
    };
    std::vector<Satir> Satirlar;
    std::map<QString, std::vector<int>> Stoklar;  // rows of an item without a report code
    std::map<QString, std::vector<int>> Raporlar; // rows of a report code without an item
    std::vector<int> Raporlu;                     // every row with a report code

    static QString Anahtar(const QString& Text)
    {
        QString key = Text;
        for (QChar& c : key)
            if (c.unicode() < 128)
                c = c.toUpper();
        return key;
    }
};

} // namespace documents
