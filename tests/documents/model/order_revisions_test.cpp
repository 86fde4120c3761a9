// The last revision of an order chain: one whose previous revision exists and that no later revision names.
#include "documents/lines/document.h"
#include "documents/lines/rules_fixture.h"

namespace {

using namespace documents;
using namespace Qt::StringLiterals;

// Asks unsaved in-memory orders for SonRevizyonluSip against a small set of stored rows in which
// each S_YEDEK1 names the previous revision.
class OrderRevisions : public documents_test::RulesFixture {};

TEST_F(OrderRevisions, OnlyARevisionThatNoLaterOneNamesIsTheLast)
{
    Exec(u"ORNEK"_s, uR"(
        INSERT INTO TBLSIPAMAS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, S_YEDEK1)
        VALUES (0, '6', 'O1', 'C1', '2024-03-01', NULL), (0, '6', 'O2', 'C1', '2024-03-02', 'O1'),
               (0, '6', 'O3', 'C1', '2024-03-03', 'O2'), (0, '6', 'O4', 'C1', '2024-03-03', 'X9'),
               (0, '7', 'O5', 'C1', '2024-03-03', 'O2'))"_s);
    // O1 has no previous number, and O2 is itself named by O3, so both are false. O3 is true: its
    // previous O2 exists and nothing names O3. O4 is named by nobody either, but its previous X9
    // has no row, so it is false too.
    for (const auto& [number, previous, last] :
         {std::tuple{"O1", "", false}, {"O2", "O1", false}, {"O3", "O2", true}, {"O4", "X9", false}}) {
        auto order = Make(TAltFat::afSSip, QLatin1String(number), u"C1"_s);
        order->Ust.FtIrSip = TAltFat::afSSip;
        order->Ust.S_Yedek1 = QLatin1String(previous);
        EXPECT_EQ(order->SonRevizyonluSip(), last) << number;
    }
    // Another kind has no revisions.
    auto invoice = Make(TAltFat::afSFat, u"O3"_s, u"C1"_s);
    invoice->Ust.S_Yedek1 = u"O2"_s;
    EXPECT_FALSE(invoice->SonRevizyonluSip());
}

} // namespace
