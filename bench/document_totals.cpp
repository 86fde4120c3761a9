// The totals of a document of 100 lines against one of 1,000 lines, and the same document with every other line
// in a currency (four passes instead of two) against it without; ratios within one run, each figure the best of
// a few runs.
#include "bench_company.h"

#include "documents/lines/document.h"
#include "documents/lines/information_form.h"
#include "documents/lines/invoice_parameters.h"
#include "documents/lines/lines.h"
#include "family/family.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// Linear growth gives a ratio near 10, so 12 leaves a fifth for noise, while quadratic growth
// would come near 100 and fail.
constexpr double MostTimesForTenfold = 12;
// Twice the passes alone should come to about 2; the rest is room for the extra work on the
// currency lines.
constexpr double MostTimesWithCurrency = 2.5;

std::unique_ptr<documents::TGnlFat> Document(documents::THataForm& form, const documents::PARAM& prm, int lines,
                                             bool currency)
{
    auto doc = std::make_unique<documents::TGnlFat>(&form, 0, nullptr, false, documents::TAltFat::afSFat, prm);
    doc->QJDVal[core::QJDIndex(core::TQJDType::ndstTutar)] = 2;
    doc->QJDVal[core::QJDIndex(core::TQJDType::ndstFiyat)] = 2;
    doc->Ust.KDV_Dahilmi = false;
    for (int i = 0; i < lines; ++i) {
        documents::TGnlKalem line;
        // The codes repeat after 100 lines, so the long document has the same hundred stocks as
        // the short one, each ten times.
        line.STra_KOD = QStringLiteral("S%1").arg(i % 100);
        line.STra_GCMIK = 1 + i % 9;
        line.STra_BF = 5 + i % 7;
        line.Yed_Bf = line.STra_BF;
        line.STra_KDV = i % 3 == 0 ? 10 : 20;
        line.STra_SatIsk = 10;
        line.STra_SatIsk2 = 5;
        line.STra_ODEGUN = 30 * (i % 3);
        if (currency && i % 2 == 0) {
            line.STra_DOVTIP = 1;
            line.STra_DOVFIAT = line.STra_BF / 30;
        }
        doc->Kalemler()->KalemEkleDuzelt(&line, nullptr, true);
    }
    return doc;
}

// Microseconds for one totalling of the document, the best of a few runs.
double Micros(documents::TGnlFat& doc, int runs)
{
    // The first run replaces this zero; taking the minimum against it would always give 0.
    double best = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        doc.ToplamOlustur(true, false);
        const double micros = timer.nsecsElapsed() / 1e3;
        best = run == 0 ? micros : std::min(best, micros);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    // The information form is a window, so the document needs a widget application, shown nowhere.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    family::RegisterFamily();
    try {
        const bench::BenchCompany company(
            QStringLiteral("TOPLAM"), [](platform::db::Connection&) {},
            [](erp::TG_VClass& session) {
                session.SetSirketYili(2024);
                session.SetVorelk_Sube(0);
                session.SetMerkezMi(true);
                session.SetAdminMi(true);
            });
        // Declared before the documents, so the form outlives them when the block ends.
        documents::THataForm form;
        documents::PARAM prm;
        prm.vade_gun = u'E';
        auto small = Document(form, prm, 100, false);
        auto large = Document(form, prm, 1000, false);
        auto withCurrency = Document(form, prm, 1000, true);
        // Warm-up with the result dropped: first-time costs in the small figure, the divisor of
        // growth, would make growth look lower than it is.
        Micros(*small, 2);
        const double smallMicros = Micros(*small, 5);
        const double largeMicros = Micros(*large, 5);
        const double currencyMicros = Micros(*withCurrency, 5);
        const double growth = largeMicros / smallMicros;
        // Both documents have 1,000 lines, so only the currency lines tell them apart.
        const double currencyRatio = currencyMicros / largeMicros;
        std::printf("%-44s %12s\n", "totals of a document", "time (us)");
        std::printf("%-44s %12.1f\n", "100 lines", smallMicros);
        std::printf("%-44s %12.1f\n", "1,000 lines", largeMicros);
        std::printf("%-44s %12.1f\n", "1,000 lines, every other in a currency", currencyMicros);
        std::printf("1,000 lines take %.1f times as long as 100 (at most %.0f)\n", growth, MostTimesForTenfold);
        std::printf("currency lines take %.2f times as long (at most %.1f)\n", currencyRatio, MostTimesWithCurrency);
        // A ratio exactly at its limit still passes; 1 means too slow, while 2 below means the
        // measurement itself failed.
        return growth <= MostTimesForTenfold && currencyRatio <= MostTimesWithCurrency ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
}
