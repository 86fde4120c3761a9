/*
 * Builds the SQL text that converts amounts by the redenomination divisor; no statement is run
 * here. Single columns go through YTLExpression, and TYTLColumn keeps such expressions by column
 * name for later lookup. Whole tables come from a static list that YTLTablolar expands into set
 * lists and YTLTableStatement turns into UPDATE statements. Divisor and dialect are decided when
 * the text is made, so expressions already held by a TYTLColumn do not follow a later change of
 * session.
 */
#include "transfer/base/redenomination.h"

#include "transfer/base/ascii_upper.h"
#include "transfer/base/company_context.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"

namespace transfer {

namespace {

// Without a current session the text is built in SQL Server syntax.
core::TDataBaseType DatabaseType()
{
    const auto* session = core::CurrentSession();
    return session ? session->DataBaseType() : core::TDataBaseType::dtMsSQL;
}

// The tables as data: items separated by "|"; an item with "=" stands as written, a name ending in "/" is
// divided plainly, any other name is divided and rounded to two decimals.
struct TableItems {
    const char* name;
    // YTLTablolar splits at every "|" without regard to quotes or parentheses, so an expression
    // may not contain one. Expressions must write the divisor as 1000000, the text that
    // YTLTableStatement looks for.
    const char* items;
};

// The CASE items convert only some rows: in BNKGKSSABIT a DOVTIP of null or 0 divides TUTAR, while
// 2 leaves it alone. An UPDATE reads the old column values on every right-hand side, so KUR in
// KASA must divide TUTAR itself although TUTAR is set in the same statement: TUTAR 3000000 with
// DOVIZTUT 2 gives TUTAR 3 and KUR 1.5.
constexpr TableItems Tables[] = {
    {"BNKGKSSABIT", "TUTAR=(CASE WHEN ISNULL(DOVTIP,0)<=0 THEN ROUND(TUTAR/1000000,2) ELSE TUTAR END)"},
    {"BNKSUBELIMIT",
     "KREDILIMIT=(CASE WHEN ISNULL(DOVIZTIPI,0)<=0 THEN ROUND(KREDILIMIT/1000000,2) ELSE KREDILIMIT END)"},
    {"BNKSUBESABIT", "GENELKREDILIMIT=(CASE WHEN ISNULL(GENKRDDOVIZTIPI,0)<=0 THEN ROUND(GENELKREDILIMIT/1000000,2) "
                     "ELSE GENELKREDILIMIT END)"},
    {"BNKTEMSABIT", "TUTAR"},
    {"BNKTEMTRA", "KOMTUTAR|DAMGATUTAR"},
    {"CARISK", "RISKLIMITI|TEMINATI|CARISK|CCRISK|SARISK|SCRISK|IRSRISK|SIPRISK"},
    {"CASABIT", "RISK_SINIRI|TEMINATI|CARISK|CCRISK|SARISK|AGIRLIK_ISK|SCRISK"},
    {"CASABITEK", "SALES_VOLUME|PRIM"},
    {"CIROPRIMHAKEDIS", "CIRO=(CASE WHEN CM='C' THEN ROUND(CIRO/1000000,2) ELSE CIRO END)"},
    {"KOSGENEL", "DEGER1=(CASE WHEN MIKTUT='T' THEN DEGER1/1000000 ELSE DEGER1 END)|"
                 "DEGER2=(CASE WHEN MIKTUT='T' THEN DEGER2/1000000 ELSE DEGER2 END)|"
                 "DEGER3=(CASE WHEN MIKTUT='T' THEN DEGER3/1000000 ELSE DEGER3 END)|"
                 "DEGER4=(CASE WHEN MIKTUT='T' THEN DEGER4/1000000 ELSE DEGER4 END)|"
                 "DEGER5=(CASE WHEN MIKTUT='T' THEN DEGER5/1000000 ELSE DEGER5 END)|"
                 "DEGER6=(CASE WHEN MIKTUT='T' THEN DEGER6/1000000 ELSE DEGER6 END)"},
    {"KOSDETAY", "DEGERI=(CASE WHEN ORANTUTAR='T' THEN DEGERI/1000000 ELSE DEGERI END)|"
                 "DEGER1=(CASE WHEN MIKTUT='T' THEN DEGER1/1000000 ELSE DEGER1 END)|"
                 "DEGER2=(CASE WHEN MIKTUT='T' THEN DEGER2/1000000 ELSE DEGER2 END)|"
                 "DEGER3=(CASE WHEN MIKTUT='T' THEN DEGER3/1000000 ELSE DEGER3 END)|"
                 "DEGER4=(CASE WHEN MIKTUT='T' THEN DEGER4/1000000 ELSE DEGER4 END)|"
                 "DEGER5=(CASE WHEN MIKTUT='T' THEN DEGER5/1000000 ELSE DEGER5 END)|"
                 "DEGER6=(CASE WHEN MIKTUT='T' THEN DEGER6/1000000 ELSE DEGER6 END)"},
    {"DAGVASITABILGI", "BIRIMLITREFIYAT/"},
    {"CEKSENDEK",
     "DEKTUTAR|DEKKURFARKI|"
     "DEKDOVKUR=(CASE WHEN ISNULL(DEKDOVTUT,0)>0 THEN ROUND(DEKTUTAR/1000000,2)/DEKDOVTUT ELSE DEKDOVKUR END)|"
     "TAHSILMASRAFTUT|BANKABORCBEDELI|PROTMASRAFTUT|GENGIDMASRAFTUT|TUTAR|KURFARKI"},
    {"DAMGASOZ", "DEGER=(CASE WHEN TUTAR_ORAN='T' THEN ROUND(DEGER/1000000,2) ELSE DEGER END)"},
    {"DAMGAVERGISI", "MASRAF|DVTUTAR|MATRAH"},
    {"DEKOTRA", "TUTAR|YEDEK3|YEDEK4|YEDEK5"},
    {"MUHAGEC", "TUTAR"},
    {"ARACTIP", "BIRIMMALIYET/"},
    {"FATUIRS", "BRUTTUTAR|SAT_ISKT|MFAZ_ISKT|GEN_ISK1T|GEN_ISK2T|GEN_ISK3T|KDV|FAT_ALTM1|FAT_ALTM2|"
                "kdv_dahil_brut_top|kdv_tenzil|malfazlasikdvsi|geneltoplam|yuvarlama|bag_tutar|F_YEDEK3|BRMALIYET/"},
    {"NAKLIYE", "BIRIMMALIYET/|TASIMABRUTMALIYET/|TASIMANETMALIYET/|EKMALIYET1/|EKMALIYET2/|EKMALIYET3/|"
                "EKMALIYET4/|TOPLAMMALIYET/"},
    {"PARAM", "YEDEK33/"},
    {"KAMYONSB", "BIRIMMALIYET/"},
    {"KASA", "TUTAR|KUR=(CASE WHEN ISNULL(DOVIZTUT,0)>0 THEN ROUND(TUTAR/1000000,2)/DOVIZTUT ELSE KUR END)|YEDEK5"},
    {"KASAMAS", "KSSONPZV_T"},
    {"MRPISCI", "BIRIMMALIYET/"},
    {"MRPMAKINE", "BIRIMMALIYET/"},
    {"KDVBEYAN",
     "KDV1_MATRAH|KDV1|KDV2_MATRAH|KDV2|KDV3_MATRAH|KDV3|KDV4_MATRAH|KDV4|KDV5_MATRAH|KDV5|ILAVE_KDV|"
     "ONCEKI_DONEM_INDIRILECEK|BU_DONEM_INDIRILECEK|SATISTAN_IADE_INDIRILECEK|T_IKAMET_ETM_YOLCU_IADE|"
     "OZEL_MATRAH_DAHIL_OLMAYAN|KISMI_ISTISNA|IHRACAT_ISTISNA|IHRACAT_ISTISNA_KDV|D_HAV_DEMYOL_ISTISNA|"
     "D_HAV_DEMYOL_ISTISNA_KDV|LIMAN_HAV_HIZM_IST|LIMAN_HAV_HIZM_IST_KDV|PETROL_ARAMA_ISTISNA|"
     "PETROL_ARAMA_ISTISNA_KDV|TES_MALLAR_ISTISNA|TES_MALLAR_ISTISNA_KDV|TRAN_TASIMA_ISTISNA|"
     "TRAN_TASIMA_ISTISNA_KDV|T_IKA_ETMYOLCU_ISTISNA|T_IKA_ETMYOLCU_ISTISNA_KDV|DIPL_KURULUS_ISTISNA|"
     "DIPL_KURULUS_ISTISNA_KDV|SHURDA_TESLIM_ISTISNA|SHURDA_TESLIM_ISTISNA_KDV|IHRAC1_MAT|IHRAC1|IHRAC2_MAT|"
     "IHRAC2|IHRAC3_MAT|IHRAC3|IHRAC4_MAT|IHRAC4|KREDIKARTMAT"},
    {"MUHTASAR", "MAT6|TUT6|MAT7|TUT7|MAT8|TUT8|MAT9|TUT9|MAT10|TUT10|MAT11|TUT11|MAT12|TUT12|MAT13|TUT13|MAT14|"
                 "TUT14|MAT15|TUT15|MAT16|TUT16|OZEL_GIDER_IND_MAHSUP|TEVKIFAT_DAMGA|MUHTASAR_DAMGA|"
                 "OZEL_GIDER_IND_DAMGA|EGITIM_KATKI|GELIR_TEVKIFAT_TUTAR"},
    {"MUHTASAR_TABLO3", "MATRAH|VERGI|FON"},
    {"TMPDAGIT", "TUTAR|TUTARVADE|TUTARDZLT"},
    {"MUSTAHSI", "BRUTTUTAR|FON|stopaj|borsa|avans|mera|URUN_FIATI/"},
    {"SAYIM", "SAYIM_FIAT/"},
    {"STOKABC", "TUTAR/"},
    {"STOKKOLI", "FIYAT"},
    {"BILDEG", "YENIISCILIKMAL/|YENIDIGERMAL/|YENIGENELMAL/"},
    {"ISTASYON", "ISCILIK_MAL/|GENELURETIM_MAL/"},
    {"STOKURM", "ISCILIKMAL/|DIGERMAL/|GENELMAL/"},
    {"STOKURMALT", "ISCILIKMAL/|DIGERMAL/|GENELMAL/"},
    {"STOKURS", "URETSON_MALY1/|URETSON_MALY2/"},
    {"CRMADAY", "SATISDEGER"},
    {"CRMADAYURUN", "FIYAT/"},
    {"CRMFIRSAT", "SATISDEGER"},
    {"CRMFIRSATURUN", "FIYAT/"},
    {"CRMPAZAKT", "BEKLENENBUTCE|PLANBUTCE|GERCEKBUTCE"},
};

// "TUTAR" becomes TUTAR=ROUND(TUTAR/1000000,2) and "FIYAT/" becomes FIYAT=FIYAT/1000000, which
// keeps the decimals that a unit price needs.
QString SetItem(const QString& item)
{
    if (item.contains(QLatin1Char('=')))
        return item;
    if (item.endsWith(QLatin1Char('/'))) {
        const QString column = item.chopped(1);
        return column + QLatin1Char('=') + column + QStringLiteral("/1000000");
    }
    return item + QStringLiteral("=ROUND(") + item + QStringLiteral("/1000000,2)");
}

} // namespace

// An amount of 10000000 becomes 2000 with the first divisor and 10 with the second.
double YTLBolen()
{
    return AzerbaycanMi() ? 5000.0 : 1000000.0;
}

// The whole text is put in upper case, quoted values included, so literals in an expression should
// be upper case already. ISNULL is exchanged only where a space precedes it, as in "WHEN
// ISNULL(DOVTIP,0)"; new expressions have to keep that space to work on Oracle.
QString IsNullToNVL(const QString& S)
{
    QString text = AsciiUpper(S);
    if (DatabaseType() == core::TDataBaseType::dtOracle)
        text.replace(QStringLiteral(" ISNULL"), QStringLiteral(" NVL"));
    return text;
}

// Fld is put before the division without parentheses, so a compound expression must bring its own:
// "A+B" would have only B divided. While redenomination is off, Fld comes back unchanged whatever
// the Kind.
QString YTLExpression(const QString& Fld, short Kind)
{
    if (!RedenominationOn())
        return Fld;
    const QString quotient = Fld + QLatin1Char('/') + core::DBFloatStr(YTLBolen());
    const bool msSql = DatabaseType() == core::TDataBaseType::dtMsSQL;
    switch (static_cast<Rounding>(Kind)) {
    case Rounding::Round: return QStringLiteral("ROUND(") + quotient + QStringLiteral(",2)");
    // A non-zero third argument makes SQL Server's ROUND cut off instead of rounding; Oracle has
    // TRUNC for this. For 1234567890 and a divisor of 1000000, Round gives 1234.57 and Truncate
    // 1234.56.
    case Rounding::Truncate:
        return msSql ? QStringLiteral("ROUND(") + quotient + QStringLiteral(",2,1)")
                     : QStringLiteral("TRUNC(") + quotient + QStringLiteral(",2)");
    case Rounding::Divide:
    case Rounding::Plain: return quotient;
    // Adding 0.009 before cutting lifts a started hundredth to the next one: 1.231 becomes 1.24,
    // while 1.23 stays 1.23. A remainder below 0.001 is dropped, so 1.2305 also gives 1.23. An
    // unknown Kind is treated the same way.
    case Rounding::RoundUp:
    default:
        return msSql ? QStringLiteral("ROUND((") + quotient + QStringLiteral(")+0.009,2,1)")
                     : QStringLiteral("TRUNC((") + quotient + QStringLiteral(")+0.009,2)");
    }
}

// FCol and FYTLCol are parallel lists, so each call must append to both or to neither. Register
// the bare column name, because GetYTLFld strips the table prefix before it searches. If a column
// is added twice, the first entry is the one found.
void TYTLColumn::AddYTLCol(const QString& Fld, const QString& YTLFld)
{
    if (Fld.isEmpty())
        return;
    const QString column = AsciiUpper(Fld).trimmed();
    FCol << column;
    const QString expression = YTLFld.isEmpty() ? YTLExpression(column, static_cast<short>(Rounding::Plain)) : YTLFld;
    FYTLCol << IsNullToNVL(expression).trimmed();
}

// "c.tutar" is looked up as "TUTAR". A column that was not registered comes back exactly as
// passed, with its prefix and case, so callers can send every column through here.
QString TYTLColumn::GetYTLFld(const QString& Fld) const
{
    if (!RedenominationOn())
        return Fld;
    QString name = AsciiUpper(Fld).trimmed();
    const int dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.remove(0, dot + 1);
    const int index = FCol.indexOf(name);
    return index >= 0 ? FYTLCol[index] : Fld;
}

void TYTLColumn::Clear()
{
    FCol.clear();
    FYTLCol.clear();
}

// Built once, at the first call, and shared from then on. For that reason the set lists keep the
// literal 1000000 and ISNULL, and whatever depends on the session is left to YTLTableStatement.
const std::vector<TYTLTablolar>& YTLTablolar()
{
    static const std::vector<TYTLTablolar> tables = [] {
        std::vector<TYTLTablolar> built;
        for (const auto& table : Tables) {
            QStringList items;
            for (const QString& item : QString::fromLatin1(table.items).split(QLatin1Char('|')))
                items << SetItem(item);
            built.push_back({QString::fromLatin1(table.name), items.join(QLatin1Char(',')), QString()});
        }
        return built;
    }();
    return tables;
}

// RedenominationOn is not asked here, so the caller decides whether the statement applies. With an
// empty Whr it covers the whole table, and running it twice divides the amounts twice.
QString YTLTableStatement(const TYTLTablolar& table, const QString& targetPrefix)
{
    QString setList = table.SetCol;
    // Works on a copy, as the table entry is shared. Every occurrence is replaced, those inside
    // CASE expressions too: with a divisor of 5000, TUTAR=ROUND(TUTAR/1000000,2) becomes
    // TUTAR=ROUND(TUTAR/5000,2).
    setList.replace(QStringLiteral("1000000"), core::DBFloatStr(YTLBolen()));
    QString statement = QStringLiteral("UPDATE ") + targetPrefix + AsciiUpper(table.Name) + QStringLiteral(" SET ") +
                        IsNullToNVL(setList);
    if (!table.Whr.isEmpty())
        statement += QStringLiteral("\nWHERE ") + IsNullToNVL(table.Whr);
    return statement;
}

} // namespace transfer
