/*
 * Gives database columns a readable caption by looking up the table and column name in a fixed
 * list of message numbers and fetching the text through MesajGetir. ColumnCaption answers for one
 * column and returns an empty string when the list has no entry. ColumnCaptions applies it to each
 * field of a dataset and turns that empty answer into the column's own name, so its result has a
 * line for every field.
 */
#include "transfer/base/column_captions.h"

#include "core/messages.h"
#include "data/query.h"

#include <array>

namespace transfer {

namespace {

// One entry ties a column of one table to a message number. The table is part of the key because
// tables share column names: KILIT is listed for both MUPLAN and STSABIT. Different columns may
// also share a message, as DOV_TUR and DOVIZ_TURU do with 1952. The size of the list is deduced
// from its entries, so adding one needs no count changed.
struct Caption {
    const char* table;
    const char* column;
    int message; // a message of the module
};

// The captions, by table and column. A spare column (C_YEDEK1, B_YEDEK7 ...) keeps its name.
constexpr std::array Captions{
    Caption{"STSABIT", "STOK_KODU", 947},
    Caption{"STSABIT", "STOK_ADI", 615},
    Caption{"STSABIT", "GRUP_KODU", 1930},
    Caption{"STSABIT", "KOD_1", 1931},
    Caption{"STSABIT", "URUN_GRUBU", 1932},
    Caption{"STSABIT", "OLCU_BR1", 1933},
    Caption{"STSABIT", "OLCU_BR2", 1934},
    Caption{"STSABIT", "PAY_1", 1935},
    Caption{"STSABIT", "PAYDA_1", 1936},
    Caption{"STSABIT", "PAY2", 1937},
    Caption{"STSABIT", "PAYDA2", 1938},
    Caption{"STSABIT", "FIAT_BIRIMI", 1939},
    Caption{"STSABIT", "KDV_ORANI", 1940},
    Caption{"STSABIT", "ALIS_FIAT1", 1941},
    Caption{"STSABIT", "ALIS_FIAT2", 1942},
    Caption{"STSABIT", "ALIS_FIAT3", 1943},
    Caption{"STSABIT", "ALIS_FIAT4", 1944},
    Caption{"STSABIT", "NAKLIYET_TUT", 1945},
    Caption{"STSABIT", "SATIS_FIAT1", 1946},
    Caption{"STSABIT", "SATIS_FIAT2", 1947},
    Caption{"STSABIT", "SATIS_FIAT3", 1948},
    Caption{"STSABIT", "SATIS_FIAT4", 1949},
    Caption{"STSABIT", "DOV_ALIS_FIAT", 1950},
    Caption{"STSABIT", "DOV_SATIS_FIAT", 1951},
    Caption{"STSABIT", "DOV_TUR", 1952},
    Caption{"STSABIT", "MUH_DETAYKODU", 949},
    Caption{"STSABIT", "GIRIS_SERI", 1953},
    Caption{"STSABIT", "CIKIS_SERI", 1954},
    Caption{"STSABIT", "DEPO_KODU", 1955},
    Caption{"STSABIT", "BARKOD1", 1956},
    Caption{"STSABIT", "ISLETME_KODU", 609},
    Caption{"STSABIT", "KAYITYAPANKUL", 1957},
    Caption{"STSABIT", "KAYITTARIHI", 138},
    Caption{"CASABIT", "CARI_KOD", 941},
    Caption{"CASABIT", "CARI_ISIM", 1958},
    Caption{"CASABIT", "CARI_TIP", 1959},
    Caption{"CASABIT", "M_KOD", 1960},
    Caption{"CASABIT", "GRUP_KODU", 1930},
    Caption{"CASABIT", "RAPOR_KODU1", 1961},
    Caption{"CASABIT", "RAPOR_KODU2", 1962},
    Caption{"CASABIT", "RAPOR_KODU3", 1963},
    Caption{"CASABIT", "RAPOR_KODU4", 1964},
    Caption{"CASABIT", "RAPOR_KODU5", 1965},
    Caption{"CASABIT", "CM_BORCT", 1966},
    Caption{"CASABIT", "CM_ALACT", 1967},
    Caption{"CASABIT", "HESAPTUTMASEKLI", 1968},
    Caption{"CASABIT", "DOVIZLIMI", 1969},
    Caption{"CASABIT", "DOVIZ_TIPI", 1970},
    Caption{"CASABIT", "FIYATGRUBU", 1971},
    Caption{"CASABIT", "PLASIYER_KODU", 1972},
    Caption{"CASABIT", "VADE_GUNU", 1973},
    Caption{"CASABIT", "VERGI_NUMARASI", 1974},
    Caption{"CASABIT", "RISK_SINIRI", 1975},
    Caption{"CASABIT", "TEMINATI", 1976},
    Caption{"CASABIT", "CARI_IL", 1977},
    Caption{"CASABIT", "SUBE_KODU", 1978},
    Caption{"CASABIT", "ISLETME_KODU", 609},
    Caption{"CASABIT", "KAYITYAPANKUL", 1957},
    Caption{"CASABIT", "KAYITTARIHI", 138},
    Caption{"MUPLAN", "HESAP_KODU", 598},
    Caption{"MUPLAN", "HS_ADI", 599},
    Caption{"MUPLAN", "AGM", 1979},
    Caption{"MUPLAN", "HESAPTIPI", 1980},
    Caption{"MUPLAN", "KILIT", 1981},
    Caption{"MUPLAN", "ISLETME_KODU", 609},
    Caption{"MUPLAN", "KAYITYAPANKUL", 1957},
    Caption{"MUPLAN", "KAYITTARIHI", 138},
    Caption{"STSABIT", "KOD_2", 2100},
    Caption{"STSABIT", "KOD_3", 2101},
    Caption{"STSABIT", "KOD_4", 2102},
    Caption{"STSABIT", "KOD_5", 2103},
    Caption{"STSABIT", "OLCU_BR3", 2104},
    Caption{"STSABIT", "FIYATKODU", 2105},
    Caption{"STSABIT", "BIRIM_AGIRLIK", 2106},
    Caption{"STSABIT", "DOV_MAL_FIAT", 2107},
    Caption{"STSABIT", "SATICISIPKILIT", 2108},
    Caption{"STSABIT", "MUSTERISIPKILIT", 2109},
    Caption{"STSABIT", "SATINALMAKILIT", 2110},
    Caption{"STSABIT", "SATISKILIT", 2111},
    Caption{"STSABIT", "ALISTALTEKKILIT", 2112},
    Caption{"STSABIT", "SATISTALTEKKILIT", 2113},
    Caption{"STSABIT", "GUMRUKTARIFEKODU", 2114},
    Caption{"STSABIT", "MAMULMU", 2115},
    Caption{"STSABIT", "ALIS_KDV_KODU", 2116},
    Caption{"STSABIT", "SAT_DOV_TIP", 2117},
    Caption{"STSABIT", "ALIS_DOV_TIP", 2118},
    Caption{"STSABIT", "KUL_MIK", 2119},
    Caption{"STSABIT", "SATICI_KODU", 2120},
    Caption{"STSABIT", "URETICI_KODU", 2121},
    Caption{"STSABIT", "YAPILANDIR", 2122},
    Caption{"STSABIT", "KODTURU", 2123},
    Caption{"STSABIT", "ECZACI_KARI", 2124},
    Caption{"STSABIT", "SONRAKI_KOD", 2125},
    Caption{"CASABIT", "CARISK", 2126},
    Caption{"CASABIT", "CCRISK", 2127},
    Caption{"CASABIT", "SARISK", 2128},
    Caption{"CASABIT", "SCRISK", 2129},
    Caption{"CASABIT", "AGIRLIK_ISK", 2130},
    Caption{"CASABIT", "DUZELTMEYAPANKUL", 2131},
    Caption{"CASABIT", "DUZELTMETARIHI", 2132},
    Caption{"CASABIT", "CARI_TEL", 2133},
    Caption{"CASABIT", "CARI_ADRES", 2134},
    Caption{"CASABIT", "CARI_ILCE", 2135},
    Caption{"CASABIT", "VERGI_DAIRESI", 2136},
    Caption{"CASABIT", "FAX", 2137},
    Caption{"CASABIT", "POSTAKODU", 2138},
    Caption{"CASABIT", "ULKE_KODU", 2139},
    Caption{"CASABIT", "DETAY_KODU", 2140},
    Caption{"CASABIT", "NAKLIYE_KATSAYISI", 2141},
    Caption{"CASABIT", "CM_RAP_TARIH", 2142},
    Caption{"CASABIT", "KOSULKODU", 2143},
    Caption{"CASABIT", "ISKONTO_ORANI", 2144},
    Caption{"CASABIT", "LISTE_FIATI", 2145},
    Caption{"CASABIT", "ACIK1", 2146},
    Caption{"CASABIT", "ACIK2", 2147},
    Caption{"CASABIT", "ACIK3", 2148},
    Caption{"CASABIT", "UPDATE_KODU", 2149},
    Caption{"CASABIT", "LOKALDEPO", 2150},
    Caption{"CASABIT", "KURFARKIBORC", 2151},
    Caption{"CASABIT", "KURFARKIALAC", 2152},
    Caption{"CASABIT", "MUSTERIBAZIKDV", 2153},
    Caption{"CASABIT", "ODEKOD", 2154},
    Caption{"MUPLAN", "CALIS_BAG", 2155},
    Caption{"MUPLAN", "ENF_FARK_HESKOD", 2156},
    Caption{"MUPLAN", "HS_BLKZ", 2157},
    Caption{"STSABIT", "KILIT", 1981},
    Caption{"STSABIT", "SUBE_KODU", 1978},
    Caption{"CASABIT", "DOVIZ_TURU", 1952},
};

} // namespace

// Searches the list from the top and returns the first entry where both names match, ignoring
// case: "stsabit" with "stok_kodu" finds message 947. Table names must be given as the list has
// them, without a TBL prefix; "TBLSTSABIT" would match nothing. A second entry for the same pair
// would never be reached, so an existing one has to be changed in place.
QString ColumnCaption(const QString& Table, const QString& Column)
{
    for (const Caption& caption : Captions)
        if (Table.compare(QLatin1String(caption.table), Qt::CaseInsensitive) == 0 &&
            Column.compare(QLatin1String(caption.column), Qt::CaseInsensitive) == 0)
            return core::MesajGetir(core::Message{core::Module::Palso, caption.message});
    // Empty stands for "no caption"; ColumnCaptions relies on it to fall back to the column name.
    return {};
}

// Returns one "column=caption" line per field, in the order of the dataset's fields. Table only
// selects the captions; it is not checked against what the dataset reads, and with an unlisted
// table each line simply repeats the column name.
QStringList ColumnCaptions(const QString& Table, data::TXQuery& Dataset)
{
    // The field list is read from an open dataset, so a closed one is opened first. It is not
    // closed again here, and the caller gets it back open; one that was already open is used as it
    // is.
    if (!Dataset.Active())
        Dataset.Open();
    QStringList lines;
    for (int i = 0; i < Dataset.FieldCount(); ++i) {
        const QString name = Dataset.Fields(i).FieldName();
        const QString caption = ColumnCaption(Table, name);
        // STOK_KODU of STSABIT gives "STOK_KODU=" followed by the text of message 947, while the
        // spare column C_YEDEK1 gives "C_YEDEK1=C_YEDEK1". The left side keeps the field name as
        // the dataset spells it, and the fallback also covers a message whose text comes back
        // empty.
        lines << name + QLatin1Char('=') + (caption.isEmpty() ? name : caption);
    }
    return lines;
}

} // namespace transfer
