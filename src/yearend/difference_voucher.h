// The difference voucher of the four difference lists: the helpers that number and date it, and the voucher of
// one group, gathered line by line and written whole, with its balancing line, or not at all.
#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace data {
class TXQuery;
class TZQKCall;
} // namespace data

namespace yearend {

// The list a voucher belongs to; it chooses the voucher's title.
enum class DifferenceKind { Customer = 1, Stock = 2, ChequeNote = 3, Bank = 4 };

// The voucher's title (its header text and line text) for a kind; empty for any other number.
QString FarkFisiBaslik(int Kind);

// BASAY of the session's accounting parameters, 0 counting as January; -1 when there is no parameter row.
int BasAyGetir();
// The next voucher number of the month (and, with branch accounting, the branch): the highest one plus one,
// fifteen characters padded with "0"; a missing or non-numeric highest number counts as 0.
QString SonrakiMasFisNo(data::TXQuery& Query, int AyKodu, int SubeKodu);
// The head-office branch of a business unit; -1 when it has none.
int MerkezSubeKodu(data::TXQuery& Query, int IsletmeKodu);
// The year of a company from the system database's company list; -1 when it is not listed.
int SirketYiliGetir(data::TXQuery& Query, const QString& Company);
void FarkFisiMasEkle(data::TXQuery& Query, const QString& FisNo, int AyKodu, const QString& Baslik, int SubeKodu);
// One voucher line through Zqk_Muhfisinsert; the header goes first when Sira becomes 1. A zero amount writes
// nothing. A positive amount debits BorcHesap, a negative one credits AlacakHesap; Ters swaps the sides. A failed
// header shows message 372, a failed line message 373, through ShowError; the failure is raised again.
using ShowError = std::function<void(const QString&)>;
void FarkFisiSatirEkle(data::TZQKCall& Call, data::TXQuery& Query, const QString& FisNo, int SubeKodu, int Tip,
                       bool Ters, int Ay, int& Sira, double Tutar, const QString& AlacakHesap, const QString& BorcHesap,
                       const ShowError& showError);

// What a voucher needs besides its lines; the queries and the call are on the compared company.
struct DifferenceVoucherSetup {
    int kind = 0;
    int basAy = 1;
    QString yuvBorcHesKod;
    QString yuvAlacakHesKod;
};

// The difference voucher of one group. Lines are kept until Finish, which writes the header, the lines and the
// balancing line in one transaction, so that a failed line leaves no half voucher behind.
class DifferenceVoucher {
public:
    DifferenceVoucher(const DifferenceVoucherSetup& setup, data::TXQuery& numbering, data::TZQKCall& call);

    // Starts the voucher of a group's voucher branch; lines not yet written are dropped.
    void Start(int subeKodu);
    // A difference on an account: a positive one debits it, a negative one credits it.
    void AddDifference(const QString& account, double fark);
    // The sum of the differences added since Start.
    double TopBakiyeTut() const { return total_; }
    // Writes the voucher with its balancing line; nothing when it has no line. Gives the voucher number, empty
    // when nothing was written. A failure rolls the whole voucher back and is raised again.
    QString Finish(const ShowError& showError);

private:
    struct Line {
        QString account;
        double amount;
    };
    DifferenceVoucherSetup setup_;
    data::TXQuery& numbering_;
    data::TZQKCall& call_;
    int subeKodu_ = 0;
    double total_ = 0;
    std::vector<Line> lines_;
};

// A difference rounded to six decimals, so that amounts that agree never show a difference of 0.00.
double RoundedDifference(double difference);

} // namespace yearend
