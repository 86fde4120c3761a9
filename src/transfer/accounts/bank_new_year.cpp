// The bank transfer's records of the new year: movements and log rows due after the base date, under new keys
// and references, with the rows that hang on them, and the seed of the new year's reference numbers.
#include "transfer/accounts/bank_transfer.h"

#include "transfer/base/column_list.h"
#include "transfer/base/company_context.h"
#include "transfer/base/redenomination.h"

#include "core/messages.h"
#include "core/sql_dialect.h"
#include "core/switches.h"
#include "data/query.h"
#include "ledger/bank_references.h"

#include <map>
#include <set>

namespace transfer {

using core::Message;
using core::Module;

namespace {

constexpr Message CopyingNewYear{Module::Palso, 586};
constexpr Message SeedText{Module::Palso, 747};
// A new key is the first 5 characters of the old key followed by the new reference, cut to 50
// characters.
constexpr int KeyPrefixLength = 5;
constexpr int KeyLength = 50;
constexpr int SeedTextLength = 50;

// One log row of the new year.
struct NewYearLog {
    // Rows are filled by position from the log query below, so the order of these members must
    // follow its SELECT list. This is the source's ENTEGREFKEY, which is still needed to find the
    // source row after a new key has been made.
    QString key;
    QString reference;
    QString account;
    int branch = 0;
    // Taken from KARSIHESKOD and matched against CARI_KOD in the customer movements.
    QString customer;
    // Tells HedefAnaparaReferansi on which side, debit or credit, to look for the principal.
    int accountType = 0;
};

// Builds the inside of an IN list. The vector must not be empty, or the SQL would read "IN ()";
// both callers pass at least one key.
QString Keys(const std::vector<int>& keys)
{
    QStringList texts;
    for (int key : keys)
        texts << QString::number(key);
    return texts.join(QLatin1Char(','));
}

} // namespace

// Returns the reference after the largest one in the target's log, not the largest itself, and an
// empty text when the log holds none. The log is asked on each call, so a row inserted just before
// is taken into account.
QString BankTransfer::SonReferansNo()
{
    data::TXQuery query;
    query.RecSQL(QStringLiteral("SELECT ") + core::DBNull() + QStringLiteral("(MAX(REFERANSNO),") +
                 core::Trnk(QString()) + QStringLiteral(") FROM ") +
                 target_.KarsiSirket(QStringLiteral("TBLBNKLOGTRA")));
    const QString largest = query.Eof() ? QString() : query.Fields(0).AsString();
    return largest.isEmpty() ? QString() : ledger::SonrakiReferansNo(largest, target_.Name());
}

// Copies the movements first, then their detail rows, then the log rows, which receive new
// references and keys that are written back to the movements. It must run after the open deposits
// and loans, because carriedMovements_ and carriedLogKeys_ tell it which source rows are already
// in the target.
void BankTransfer::CopyNewYearRecords()
{
    const QString base = Date(options_.baseDate);
    const QString movements = target_.KarsiSirket(QStringLiteral("TBLBNKHESTRA"));
    data::TXQuery query;
    query.RecSQL(QStringLiteral("SELECT ") + core::DBNull() + QStringLiteral("(MAX(INCKEYNO),0), ") + core::DBNull() +
                 QStringLiteral("(MAX(OTOSIRANO),0) FROM ") + movements);
    // Added to the source keys so that they land past those the target holds: with a largest key
    // of 500, source key 12 becomes 512. An empty target gives 0, and the keys are then copied
    // unchanged.
    int shift = static_cast<int>(query.Fields(0).AsInteger());
    if (shift < 1)
        shift = 0;
    // Must be read before the copy. Later, rows with a higher OTOSIRANO are recognised as the ones
    // this method inserted.
    const int rowsBefore = static_cast<int>(query.Fields(1).AsInteger());
    QStringList map;
    if (shift > 0)
        map << QStringLiteral("INCKEYNO=INCKEYNO+") + QString::number(shift);
    // The log also has a TUTAR: the movement's is named with its table.
    TYTLColumn amounts;
    amounts.AddYTLCol(QStringLiteral("TUTAR"), YTLExpression(QStringLiteral("BNKHESTRA.TUTAR"), 0));
    // These columns are left out of both column lists. The INSERT names all but OTOSIRANO itself
    // with its own values, and a column named twice would make the statement fail. OTOSIRANO is
    // left to the database.
    const QString excluded = QStringLiteral("TARIH, OTOSIRANO, VADETARIH, YEDEK3,OTOINCKEYNO");
    // A loan's principal due in the new year was carried with the open loans already.
    QStringList carriedMovements;
    for (const qint64 key : carriedMovements_)
        carriedMovements << QString::number(key);
    QStringList carriedLogKeys;
    // Log keys are text and need quoting, unlike the numeric movement keys above.
    for (const QString& key : carriedLogKeys_)
        carriedLogKeys << core::Trnk(key);
    Show(core::MesajGetir(CopyingNewYear));
    // The outer join keeps movements that have no log row; the IS NULL tests on ODEPLAN and
    // ISLEMTIPI let them through. Under a payment plan, the plan's last payment date is both
    // tested and written as the due date: with the base on day 100, a movement due on day 90 whose
    // plan ends on day 180 is copied with day 180. A movement without a due date is judged by
    // TARIH. Types 8 and 9 also need the log's effective and due dates to lie after the base date.
    Execute(
        QStringLiteral(R"(
        INSERT INTO %1 (TARIH, %2, VADETARIH, YEDEK3, OTOINCKEYNO)
        SELECT %3, %4,
               (CASE WHEN LOGTRA.ODEPLAN = 'E'
                     THEN (SELECT MAX(ODEMETARIH) FROM TBLBNKODEPLAN
                           WHERE HESACREFERANSNO = LOGTRA.REFERANSNO AND VRNHESKODU = LOGTRA.VRNHESKODU)
                     ELSE BNKHESTRA.VADETARIH END) VADETARIHI, 1, 'H'
        FROM TBLBNKHESTRA BNKHESTRA
        LEFT OUTER JOIN TBLBNKLOGTRA LOGTRA
          ON (BNKHESTRA.ENTEGREFKEY = LOGTRA.ENTEGREFKEY AND BNKHESTRA.VRNHESKODU = LOGTRA.VRNHESKODU)
        WHERE (((BNKHESTRA.VADETARIH IS NOT NULL)
                AND ((((LOGTRA.ODEPLAN = 'H') OR (LOGTRA.ODEPLAN IS NULL)) AND (BNKHESTRA.VADETARIH > %5))
                     OR ((LOGTRA.ODEPLAN = 'E')
                         AND (%5 < (SELECT MAX(ODEMETARIH) FROM TBLBNKODEPLAN
                                    WHERE HESACREFERANSNO = LOGTRA.REFERANSNO AND VRNHESKODU = LOGTRA.VRNHESKODU)))))
               OR ((BNKHESTRA.VADETARIH IS NULL) AND (BNKHESTRA.TARIH > %5)))
          AND (((LOGTRA.ISLEMTIPI = 9 OR LOGTRA.ISLEMTIPI = 8) AND (LOGTRA.EFFEKTIFTARIH > %5)
                AND (LOGTRA.VADETARIH > %5))
               OR (LOGTRA.ISLEMTIPI <> 9 AND LOGTRA.ISLEMTIPI <> 8) OR (LOGTRA.ISLEMTIPI IS NULL)) %6 %7)")
            .arg(movements, KolonListesi(QStringLiteral("BNKHESTRA"), excluded, false),
                 options_.oldRowsOnTransferDate ? Date(options_.transferDate) : QStringLiteral("BNKHESTRA.TARIH"),
                 KolonListesi(QStringLiteral("BNKHESTRA"), excluded, true, map.join(QStringLiteral("\r\n")), &amounts),
                 base, Range(QStringLiteral("BNKHESTRA.VRNHESKODU")),
                 NotIn(QStringLiteral("BNKHESTRA.INCKEYNO"), carriedMovements)));
    // The next key lies past the copied ones, shifted or not.
    Execute(QStringLiteral("UPDATE %1 SET NEXTINCKEYNO = (SELECT %2(MAX(INCKEYNO),0)+1 FROM %3)")
                .arg(target_.KarsiSirket(QStringLiteral("TBLBNKHESTRASIRA")), core::DBNull(), movements));

    // Pairs each source movement that has YEDEK6 set with its copy, to learn the old and the new
    // INCKEYNO. The join uses ENTEGREFKEY, so it has to run before the copies are given new keys
    // further down.
    data::TXQuery details;
    details.SetSQL(QStringLiteral(R"(
        SELECT ESKITRA.INCKEYNO ESKINCKEY, YENITRA.INCKEYNO YENINCKEY, ESKITRA.VRNHESKODU VRNHESKODU,
               ESKITRA.ENTEGREFKEY ENTEGREFKEY
        FROM TBLBNKHESTRA ESKITRA
        INNER JOIN %1 YENITRA
          ON (ESKITRA.VRNHESKODU = YENITRA.VRNHESKODU AND ESKITRA.ENTEGREFKEY = YENITRA.ENTEGREFKEY
              AND ESKITRA.VADETARIH = YENITRA.VADETARIH AND ESKITRA.HARTURU = YENITRA.HARTURU)
        WHERE ESKITRA.YEDEK6 IS NOT NULL %2)")
                       .arg(movements, Range(QStringLiteral("ESKITRA.VRNHESKODU"))));
    details.Open();
    for (details.First(); !details.Eof(); details.Next()) {
        const QString table = QStringLiteral("TBLBNKHESKSTDETAY");
        // Field 0, the old movement key, selects the detail rows, and field 1, the new one,
        // replaces it in the copy. With a shift of 500, the details of movement 12 are attached to
        // movement 512.
        Execute(QStringLiteral(R"(
            INSERT INTO %1 (%2) SELECT %3 FROM TBLBNKHESKSTDETAY
            WHERE TBLBNKHESKSTDETAY.VRNHESKODU = %4 AND BNKHESTRAINCKEYNO = %5 AND ENTEGREFKEY = %6)")
                    .arg(target_.KarsiSirket(table), KolonListesi(table, QStringLiteral("INCKEYNO"), false),
                         KolonListesi(table, QStringLiteral("INCKEYNO"), false,
                                      QStringLiteral("BNKHESTRAINCKEYNO=") + details.Fields(1).AsString()),
                         core::Trnk(details.Fields(2).AsString()), details.Fields(0).AsString(),
                         core::Trnk(details.Fields(3).AsString())));
    }

    // The log rows of the new year.
    data::TXQuery logs;
    // Uses the same date rules as the movements, except that BNKOPTARIH stands in for a missing
    // due date. A log row without an ISLEMTIPI is not picked, since no comparison with null holds.
    // The outer join keeps log rows whose account has no TBLBNKHESSABIT record.
    logs.SetSQL(QStringLiteral(R"(
        SELECT BNKLOGTRA.ENTEGREFKEY, BNKLOGTRA.REFERANSNO, BNKLOGTRA.VRNHESKODU, BNKLOGTRA.SUBE_KODU,
               BNKLOGTRA.KARSIHESKOD, SAB.HESAPTIPI
        FROM TBLBNKLOGTRA BNKLOGTRA
        LEFT OUTER JOIN TBLBNKHESSABIT SAB ON (SAB.VRNHESKODU = BNKLOGTRA.VRNHESKODU)
        WHERE (((BNKLOGTRA.VADETARIH IS NOT NULL)
                AND ((((BNKLOGTRA.ODEPLAN = 'H') OR (BNKLOGTRA.ODEPLAN IS NULL)) AND (BNKLOGTRA.VADETARIH > %1))
                     OR ((BNKLOGTRA.ODEPLAN = 'E')
                         AND (%1 < (SELECT MAX(ODEMETARIH) FROM TBLBNKODEPLAN
                                    WHERE HESACREFERANSNO = BNKLOGTRA.REFERANSNO)))))
               OR ((BNKLOGTRA.VADETARIH IS NULL) AND (BNKLOGTRA.BNKOPTARIH > %1)))
          AND (((BNKLOGTRA.ISLEMTIPI = 9 OR BNKLOGTRA.ISLEMTIPI = 8) AND (BNKLOGTRA.EFFEKTIFTARIH > %1)
                AND (BNKLOGTRA.VADETARIH > %1))
               OR (BNKLOGTRA.ISLEMTIPI <> 9 AND BNKLOGTRA.ISLEMTIPI <> 8)) %2 %3)")
                    .arg(base, Range(QStringLiteral("BNKLOGTRA.VRNHESKODU")),
                         NotIn(QStringLiteral("BNKLOGTRA.ENTEGREFKEY"), carriedLogKeys)));
    logs.Open();
    std::vector<NewYearLog> rows;
    for (logs.First(); !logs.Eof(); logs.Next())
        rows.push_back({logs.Fields(0).AsString(), logs.Fields(1).AsString(), logs.Fields(2).AsString(),
                        static_cast<int>(logs.Fields(3).AsInteger()), logs.Fields(4).AsString(),
                        static_cast<int>(logs.Fields(5).AsInteger())});

    // The rows to re-key are read before any is re-keyed, so that a new key that equals a later row's old key
    // moves nothing twice: the movements copied above and the customer movements carried from the source.
    std::map<std::pair<QString, QString>, std::vector<int>> copiedMovements;
    data::TXQuery copied;
    // Picks the movements inserted above by their OTOSIRANO. Several of them may share a key and
    // account, so the map holds a list for each pair.
    copied.SetSQL(QStringLiteral("SELECT OTOSIRANO, ENTEGREFKEY, VRNHESKODU FROM %1 WHERE OTOSIRANO > %2")
                      .arg(movements, QString::number(rowsBefore)));
    copied.Open();
    for (copied.First(); !copied.Eof(); copied.Next())
        copiedMovements[{copied.Fields(1).AsString(), copied.Fields(2).AsString()}].push_back(
            static_cast<int>(copied.Fields(0).AsInteger()));
    // Runs parallel to rows: entry i holds the customer movements of log row i.
    std::vector<std::vector<int>> customerRows;
    const QString customerMovements = target_.KarsiSirket(QStringLiteral("TBLCAHAR"));
    for (const auto& row : rows) {
        data::TXQuery customers;
        customers.SetSQL(QStringLiteral("SELECT INC_KEY_NUMBER FROM %1 WHERE B_YEDEK1 = 1 AND ENT_REF_KEY = %2 AND "
                                        "CARI_KOD = %3")
                             .arg(customerMovements, core::Trnk(row.key), core::Trnk(row.customer)));
        customers.Open();
        std::vector<int> keys;
        for (customers.First(); !customers.Eof(); customers.Next())
            keys.push_back(static_cast<int>(customers.Fields(0).AsInteger()));
        // An empty list is pushed too; skipping it would shift all later entries against rows.
        customerRows.push_back(std::move(keys));
    }

    TYTLColumn logAmounts;
    for (const char* column : {"TUTAR", "GELGIDTUTAR", "VERGITUTAR1", "VERGITUTAR2", "YEDMASTUTAR1", "YEDMASTUTAR2"})
        logAmounts.AddYTLCol(QLatin1String(column), YTLExpression(QLatin1String(column), 0));
    // Built without a table name, so that it can be put in front of different source tables.
    const QString sourcePrefix = core::CrossDBTableName(AktifSirket(true), {});
    // Two log rows can lead to the same customer movement. The first one sets its key, and later
    // ones leave it alone.
    std::set<int> customerDone;
    // Lives outside the loop so that the previous reference remains at hand when SonReferansNo
    // returns nothing.
    QString newRef;
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const NewYearLog& row = rows[index];
        // Each pass inserts its log row before the next one asks, so the reference moves on from
        // row to row. If the target's log has no reference yet, the source row's own is used.
        if (const QString next = SonReferansNo(); !next.isEmpty())
            newRef = next;
        const QString loanRef = HedefAnaparaReferansi(row.account, row.branch, row.accountType);
        if (newRef.isEmpty())
            newRef = row.reference;
        // An old key ABCDE100 with the new reference 205 becomes ABCDE205.
        const QString key = (row.key.left(KeyPrefixLength) + newRef).left(KeyLength);
        // One "column=value" per line; KolonListesi selects these values in place of the source
        // columns. YEDEK15 ties the row to the principal found in the target.
        const QString logMap = QStringLiteral("YEDEK3=1\r\nREFERANSNO=%1\r\nYEDEK15=%2\r\nENTEGREFKEY=%3")
                                   .arg(core::Trnk(newRef), core::Trnk(loanRef), core::Trnk(key));
        Execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 WHERE ENTEGREFKEY = %5")
                    .arg(target_.KarsiSirket(QStringLiteral("TBLBNKLOGTRA")),
                         KolonListesi(QStringLiteral("TBLBNKLOGTRA"), QStringLiteral("INCKEYNO"), false),
                         KolonListesi(QStringLiteral("TBLBNKLOGTRA"), QStringLiteral("INCKEYNO"), false, logMap,
                                      &logAmounts),
                         sourcePrefix + QStringLiteral("TBLBNKLOGTRA"), core::Trnk(row.key)));
        // Expense, payment-plan and discount-credit rows are found by the old reference and
        // written under the new one.
        CopyReferenceRows(newRef, row.reference, sourcePrefix);
        // The movements are updated by OTOSIRANO, not by their old key, so a row that happens to
        // carry the same key is not touched. Erasing the entry stops a second log row with this
        // key and account from changing them again.
        if (auto found = copiedMovements.find({row.key, row.account}); found != copiedMovements.end()) {
            Execute(QStringLiteral("UPDATE %1 SET ENTEGREFKEY = %2 WHERE OTOSIRANO IN (%3)")
                        .arg(movements, core::Trnk(key), Keys(found->second)));
            copiedMovements.erase(found);
        }
        std::vector<int> customers;
        for (int customer : customerRows[index])
            if (customerDone.insert(customer).second)
                customers.push_back(customer);
        // All of these rows may have been re-keyed already, and an empty IN list would be an SQL
        // error.
        if (!customers.empty())
            Execute(QStringLiteral("UPDATE %1 SET ENT_REF_KEY = %2 WHERE INC_KEY_NUMBER IN (%3)")
                        .arg(customerMovements, core::Trnk(key), Keys(customers)));
    }
    // Comes last because the seed is worked out from the largest reference, which the loop has
    // just raised.
    WriteReferenceSeed();
}

// Puts the target company's year into the next reference number and stores it as a log row marked
// BA 'D'. SonReferansNo reads that row like any other, so later numbers continue from it.
void BankTransfer::WriteReferenceSeed()
{
    if (!core::OnayliSurumKontrol(9, 0, 18, false))
        return;
    data::TXQuery year;
    year.RecSQL(QStringLiteral("SELECT SIRKETYILI FROM %1 WHERE SIRKET = %2")
                    .arg(core::CrossDBTableName(QStringLiteral("VORELK"), QStringLiteral("SIRKETLER30")),
                         core::Trnk(target_.Name().trimmed())));
    // Stays 0 when the company has no row in SIRKETLER30, and no seed is written then.
    const int y = year.Eof() ? 0 : static_cast<int>(year.Fields(0).AsInteger());
    QString next = SonReferansNo();
    // The last two digits of the year: 2025 gives 25.
    const QString digits = QString::number(y).mid(2, 2);
    const int zeros = static_cast<int>(next.indexOf(QStringLiteral("00")));
    // Stops when there is no "00" to replace, which includes an empty reference, when the number
    // already starts with the year's digits, or when the year is unknown. The test stands before
    // the DELETE, so an existing seed row survives in these cases.
    if (zeros < 0 || next.left(2) == digits || y <= 0)
        return;
    // Removes earlier seed rows so that one remains. The next number was read before this, so an
    // old seed row could still count as the largest reference.
    Execute(QStringLiteral("DELETE FROM %1 WHERE BA='D'").arg(target_.KarsiSirket(QStringLiteral("TBLBNKLOGTRA"))));
    // Replaces the first "00" and keeps the length: 0000124 for the year 2025 becomes 2500124.
    next = next.left(zeros) + digits + next.mid(zeros + 2);
    Execute(QStringLiteral("INSERT INTO %1 (REFERANSNO, ACIKLAMA, SUBE_KODU, BA) VALUES (%2, %3, 0, 'D')")
                .arg(target_.KarsiSirket(QStringLiteral("TBLBNKLOGTRA")), core::Trnk(next),
                     core::Trnk(core::MesajGetir(SeedText).left(SeedTextLength))));
}

} // namespace transfer
