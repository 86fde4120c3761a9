/*
 * Turns a seed into a list of random document steps, runs them on a small company in an embedded
 * database and looks for the first step after which the books are wrong. RunSeed draws the steps
 * and Run plays them through one Simulator, whose Do performs a step, judges its outcome and then
 * checks the tables. Beside the tables the simulator keeps its own model of the stored documents
 * and collections, which the steps update when they report success and which the last check
 * compares with the tables. Each step carries its own seed, so steps can be dropped without
 * changing the random numbers the others draw. RunSeed relies on that when it replays ever shorter
 * sequences to find a small one with the same failure.
 */
#include "documents/simulation/document_simulator.h"

#include "app/company_setup.h"
#include "core/messages.h"
#include "core/number_helpers.h"
#include "core/number_kinds.h"
#include "core/process_parameters.h"
#include "core/session_binding.h"
#include "data/query.h"
#include "documents/lines/collections.h"
#include "documents/lines/document.h"
#include "documents/lines/information_form.h"
#include "documents/lines/lines.h"
#include "documents/lines/quick_collection.h"
#include "documents/model/doc_number.h"
#include "erp/erp_session.h"
#include "erp/integration.h"
#include "erp/session_services.h"
#include "family/connection_library.h"
#include "forms/vrn_edit.h"
#include "platform/db/driver.h"
#include "platform/settings_store.h"
#include "support/embedded_connection.h"
#include "support/family_fakes.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>

namespace simulation {

namespace {

using namespace documents;
namespace db = platform::db;

// The database name: the template creates the company under it, and the session and the checking
// connection open it.
const QString Company = QStringLiteral("SIM");
// What a save that changes a stored document's customer answers.
constexpr core::Message CustomerChangedOnSave{core::Module::Fatura, 2619};
// The last character picks the customer's account in SetCustomer, and the steps that change a
// customer count modulo 3, so a fourth customer needs changes there and in the template's rows.
const QStringList Customers{QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("C3")};
// The codes match the TBLSTSABIT rows the template inserts; a line with a code missing there would
// name a stock without a card.
const QStringList Stocks{QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("S3")};
// A whole number, because HeadOffice casts it to int for the session. The template's stock cards
// carry the same 18.
constexpr double Vat = 18;
// Amounts are kept to two decimals; a difference below this is rounding of the last digit.
constexpr double Cent = 0.005;

// The tables a step may write; a step that fails must leave all of them as they were.
const QStringList Written{QStringLiteral("TBLFATUIRS"), QStringLiteral("TBLSTHAR"),    QStringLiteral("TBLFATUVADE"),
                          QStringLiteral("TBLCAHAR"),   QStringLiteral("TBLMUHFIS"),   QStringLiteral("TBLMUHMAS"),
                          QStringLiteral("TBLSIPAMAS"), QStringLiteral("TBLSIPATRA"),  QStringLiteral("TBLSTOKPH"),
                          QStringLiteral("TBLKASA"),    QStringLiteral("TBLTAHSILAT"), QStringLiteral("TBLEVRAK"),
                          QStringLiteral("TBLFATUNO"),  QStringLiteral("TBLMUHAGEC")};

// Lines are compared as text made of stock and quantity, such as S1x5; prices are covered by the
// document's total.
struct Line {
    QString stock;
    double quantity = 0;
};

// A stored document as the steps that reported success left it.
struct Doc {
    TAltFat kind = TAltFat::afSFat; // afSSIrs: a waybill kept beside the invoice that took it
    // The number as the saved document holds it, which can differ from the one asked for.
    QString number;
    QString customer;
    std::vector<Line> lines;
    double total = 0;
    int generation = 0; // a new one for each document stored anew under a key
    int revision = 0;   // counts its re-saves
    QString keptIn;     // a kept waybill: its invoice
};

// A document loaded by a window that stays open while other steps run.
struct Held {
    // Declared before the document, which is built with a pointer to it: members are destroyed in
    // reverse order, so the document goes first.
    std::unique_ptr<THataForm> form;
    std::unique_ptr<TGnlFat> doc;
    TAltFat kind;
    QString number;
    QString customer;
    int generation = 0;
    int revision = 0;
};

// The code that opens the keys in Key and Integration, and that the FTIRSIP columns hold.
QString Code(TAltFat kind)
{
    return QString(AltFatKodu(kind));
}

// For the report's wording; a kind without a case of its own reads as an order.
QString KindName(TAltFat kind)
{
    switch (kind) {
    case TAltFat::afSFat: return QStringLiteral("invoice");
    case TAltFat::afSIrs: return QStringLiteral("waybill");
    case TAltFat::afSSIrs: return QStringLiteral("kept waybill");
    default: return QStringLiteral("order");
    }
}

// For messages; the checks compare the numbers themselves, with Cent as the tolerance.
QString Amount(double value)
{
    return QString::number(value, 'f', 2);
}

// An empty company with three customers, three stocks and accounts for the invoices' vouchers, made once per
// process; each run works on a copy of its files.
class Template {
public:
    // The local static is built on the first call and kept until the process ends, so the costly
    // creation of the company happens once however many runs the shrinking makes.
    static const Template& Get()
    {
        static const Template made;
        return made;
    }
    // Copies the files directly in the folder, not subfolders. QFile::copy does not overwrite, so
    // the target should be a fresh folder, as the simulator's own temporary one is.
    void CopyTo(const QString& folder) const
    {
        const QDir source(data_.path());
        for (const QString& name : source.entryList(QDir::Files))
            QFile::copy(source.filePath(name), QDir(folder).filePath(name));
    }

private:
    // The connections made here are temporaries that end with their statements, so the constructor
    // holds none of them when CopyTo copies the files.
    Template()
    {
        db::ConnectionSettings settings;
        settings.driver = QStringLiteral("embedded");
        settings.dataFolder = data_.path();
        // This connection names no database, since the company does not exist yet; the name is set
        // afterwards for the inserts.
        app::CreateCompany(*db::Connect(settings), Company, 2024, QStringLiteral("YONETICI"), 0);
        settings.database = Company;
        // These codes are used by name elsewhere: 600-01 and 391-01 in HeadOffice, 120-01 to
        // 120-03 in SetCustomer, and cash box 01 in Collect. A code changed here has to change
        // there too.
        db::Connect(settings)->Run(QStringLiteral(R"(
            INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM, M_KOD, CARI_TIP)
            VALUES ('C1', 'Bir', '120-01', 'A'), ('C2', 'Iki', '120-02', 'A'), ('C3', 'Uc', '120-03', 'A');
            INSERT INTO TBLCASABITEK (CARI_KOD) VALUES ('C1'), ('C2'), ('C3');
            INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI, MUH_DETAYKODU, KDV_ORANI, ALIS_KDV_KODU)
            VALUES ('S1', 'Vida', 1, 18, 18), ('S2', 'Somun', 1, 18, 18), ('S3', 'Pul', 1, 18, 18);
            INSERT INTO TBLSTSABITEK (STOK_KODU) VALUES ('S1'), ('S2'), ('S3');
            INSERT INTO TBLMUPLAN (HESAP_KODU, HS_ADI, AGM)
            VALUES ('600-01', 'Yurt içi satışlar', 'M'), ('391-01', 'Hesaplanan KDV', 'M'),
                   ('120-01', 'Alıcılar', 'M'), ('120-02', 'Alıcılar', 'M'), ('120-03', 'Alıcılar', 'M'),
                   ('100-01', 'Kasa', 'M');
            INSERT INTO TBLSTMUHDETAY (SUBE_KODU, MUH_DETAYKOD, SATIS_HESABI) VALUES (0, 1, '600-01');
            INSERT INTO TBLKASAMAS (KSMAS_KOD, SUBE_KODU, DOVIZLI, DOVIZTIPI, MUH_KOD) VALUES ('01', 0, 'H', 0, '100-01');
            UPDATE TBLMUHAPRM SET YEDEK4 = 'E')"));
    }

    // Initialised before the constructor's body runs, so its path can be used there; the folder is
    // removed with the object.
    QTemporaryDir data_;
};

// The session of the head office, posting sales invoices to the ledger as they are saved.
std::unique_ptr<erp::TG_VClass> HeadOffice()
{
    auto session = core::TBasisClass::Create<erp::TG_VClass>(core::TVorelkProgram::npProf);
    session->SetDataBaseName(Company);
    // The year the template creates the company for, and the year Date counts its days in.
    session->SetSirketYili(2024);
    session->SetVorelk_Sube(0);
    session->SetVorelk_User(1);
    session->SetVorelk_User_Name(QStringLiteral("YONETICI"));
    session->SetAdminMi(true);
    session->SetMerkezMi(true);
    session->SetLocal_Depo(QLatin1Char('H'));
    session->SetVorelk_Modul(1);
    session->SetMuhEnteg(true);
    session->SetMuhCevrimIci(true);
    session->SetMh_Hes_Ent(QLatin1Char('E'));
    session->Ent_C().Set_muh_mustd(QLatin1Char('E'));
    session->Ent_C().Set_must_hes_kod(QStringLiteral("120-01"));
    session->Ent_F().Set_satis_fatura_ent(QLatin1Char('E'));
    // Position 1 gets the rate the lines use, and the account 391-01 is set for the same position
    // below. The two belong together.
    session->SetKdvOranArr(1, static_cast<int>(Vat));
    session->Ent_F().Set_PromiseVATAccCode(1, QStringLiteral("391-01"));
    session->Ent_F().Set_kac_kdv(1);
    session->Ent_S().Set_satis_hes_det(QLatin1Char('H'));
    session->Ent_S().Set_satis_hes_kod(QStringLiteral("600-01"));
    // The quick collection's rows carry no project, salesman, reference or currency.
    session->SetProje_Uygulamasi(QLatin1Char('H'));
    session->SetPlasiyer_Var(QLatin1Char('H'));
    session->SetRefKullanim(false);
    session->SetDoviz_Takibi(QLatin1Char('H'));
    return session;
}

// A failed check: its name (the part that shrinking keeps) and what was seen.
struct Broken {
    // A fixed text without a colon: CheckOf cuts the failure at its first colon to get this name
    // back, and shrinking compares it as a whole. Anything that varies, such as keys or amounts,
    // belongs in detail.
    QString check;
    QString detail;
};

// Plays steps on its own copy of the company. It sets process-wide state, such as the current
// session and the machine settings folder, and its destructor resets it, so two simulators must
// not be alive at once.
class Simulator {
public:
    Simulator()
    {
        // The files have to be in place before the connection library is pointed at the folder and
        // anything connects to it.
        Template::Get().CopyTo(data_.path());
        platform::SetMachineSettingsFolder(settings_.path());
        core::SetProcessParameters({});
        family::InstallConnectionLibrary({QStringLiteral("embedded"), data_.path(), {}});
        erp::InstallSessionServices();
        session_ = HeadOffice();
        // The engine reaches the session through this process-wide pointer while session_ keeps
        // the ownership, so the destructor clears the pointer before it frees the session.
        core::SetCurrentG_V(session_.get());
        db::ConnectionSettings settings;
        settings.driver = QStringLiteral("embedded");
        settings.dataFolder = data_.path();
        settings.database = Company;
        // The checks read through a connection of their own, apart from the objects under test.
        checker_ = db::Connect(settings);
        // Make hands these parameters to every document the steps create or load. ConvertWaybill's
        // model counts on an invoiced waybill staying stored beside its invoice.
        prm_.IrsSaklansin = u'E';
        prm_.IrsaliyeVadeDegis = u'H';
        prm_.SIPTE_STOK_KONT = u'H';
        prm_.EKSI_BAKIYE_GOSTERIM = u'H';
    }
    // The order matters: held documents go while the session is still current, then the checking
    // connection, then the current session pointer is cleared before the session it points to is
    // freed. The temporary folders are members and go after this body.
    ~Simulator()
    {
        held_.clear();
        checker_.reset();
        core::SetCurrentG_V(nullptr);
        session_.reset();
        platform::SetMachineSettingsFolder(QString());
    }
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Runs one step and its checks; the failed check, if any.
    std::optional<Broken> Do(const Step& step, std::string& said)
    {
        // Reseeding makes a step's choices depend on its own seed and on the state it finds, not
        // on how many numbers earlier steps drew. Without it, dropping one step would change all
        // the later ones.
        rng_.seed(step.seed);
        told_.clear();
        mustSay_.clear();
        expect_ = Expect::Either;
        // Taken before every step, since it is not known yet whether the step will fail and need
        // the comparison.
        const QString before = Snapshot();
        bool done = false;
        try {
            done = Perform(step.action);
        } catch (const std::exception& error) {
            // An exception counts as a refusal: it is fine where the step may fail, as long as the
            // tables are unchanged.
            done = false;
            Tell(QStringLiteral("raised: ") + QString::fromUtf8(error.what()));
        }
        // Filled before the verdicts, so the report has the step's text whether it passes or not.
        said = told_.toStdString();
        // The step had nothing to work on or saved nothing, so neither its result nor the tables
        // are judged.
        if (expect_ == Expect::Nothing)
            return std::nullopt;
        // The verdict on the outcome comes before the table comparison, so a wrongly refused step
        // is reported as such even when it also left rows behind.
        if (!done && expect_ == Expect::Success)
            return Broken{QStringLiteral("a step that must succeed failed"), told_};
        // Tell folds the white space of what it records, so the wanted message is folded the same
        // way before the search.
        if (!done && !mustSay_.isEmpty() && !told_.contains(mustSay_.simplified()))
            return Broken{QStringLiteral("a refused step does not say why"), told_};
        if (done && expect_ == Expect::Failure)
            return Broken{QStringLiteral("a step that must be refused succeeded"), told_};
        // The text comparison decides; Difference only picks out the rows to show.
        if (!done && Snapshot() != before)
            return Broken{QStringLiteral("a failed step changed the tables"), Difference(before, Snapshot())};
        // Reached after success and after an allowed refusal alike, so the books have to be right
        // in both cases.
        return Check();
    }

private:
    // What a step foresees of its own result, worked out from the model before the engine is
    // called. Either stands for cases the model cannot decide, and Nothing skips all checks.
    enum class Expect { Either, Success, Failure, Nothing };

    // Gives 0 to n - 1 and needs n of at least 1, so callers rule out empty lists first. An extra
    // or reordered draw changes what the fixed seeds do from there on within a step.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    // Chance(30) holds for the draws 0 to 29 out of 0 to 99.
    bool Chance(int percent) { return Pick(100) < percent; }
    // Collects the step's story on one line: parts are joined by semicolons and line breaks inside
    // a part become spaces.
    void Tell(const QString& text)
    {
        told_ += (told_.isEmpty() ? QString() : QStringLiteral("; ")) + text.simplified();
    }

    // The form's warnings, to say why a step failed.
    static QString Warnings(const THataForm& form)
    {
        // Entries of type htBilgi are information, not reasons, and are left out; the result is
        // empty when nothing else was recorded.
        QStringList texts;
        for (const THataKayit& item : form.Hatalar())
            if (item.HataTip != THataTip::htBilgi)
                texts << item.Aciklama.simplified();
        return texts.join(QStringLiteral(" | "));
    }

    // The document keeps a pointer to the form, so the caller must keep the form alive longer.
    // Amounts and prices are both set to two decimals, which the tolerance Cent rests on.
    std::unique_ptr<TGnlFat> Make(THataForm& form, TAltFat kind)
    {
        auto doc = std::make_unique<TGnlFat>(&form, 0, nullptr, false, kind, prm_);
        doc->QJDVal[core::QJDIndex(core::TQJDType::ndstTutar)] = 2;
        doc->QJDVal[core::QJDIndex(core::TQJDType::ndstFiyat)] = 2;
        return doc;
    }
    // Reads the header first and then the lines; a failure of either gives null, and the reasons
    // stay in the form for Warnings.
    std::unique_ptr<TGnlFat> Load(THataForm& form, const Doc& d)
    {
        auto doc = Make(form, d.kind);
        if (!doc->BulVeGetir(d.kind, d.number, false, false, false, d.customer) || !doc->KalemleriGetir(true))
            return nullptr;
        return doc;
    }

    // Counts from zero: 0 is 1 January and 31 is 1 February 2024. SomeDate draws 0 to 149, so it
    // ends at 29 May in that leap year.
    platform::TDateTime Date(int dayOfYear) const
    {
        return platform::TDateTime::FromDate(2024, 1, 1).AddDays(dayOfYear);
    }
    // The inverse of Date, for the report.
    int Day(platform::TDateTime date) const { return static_cast<int>(date.Value() - Date(0).Value()); }
    // A day of the first five months, as a window's date field takes it.
    platform::TDateTime SomeDate() { return Date(Pick(150)); }

    // Sets code, type and account together, so that the account fits the customer: C2 gives
    // 120-02.
    void SetCustomer(TGnlFat& doc, const QString& customer)
    {
        doc.Ust.Cari.Kod = customer;
        doc.Ust.Cari.Tip = QLatin1Char('A');
        doc.Ust.Cari.M_KOD = QStringLiteral("120-0") + customer.right(1);
    }
    // Gives the header's dates and every line present the same day. Lines added later take the
    // header's date in AddLine, so a new document gets its date before its lines.
    void SetDate(TGnlFat& doc, platform::TDateTime date)
    {
        doc.Ust.Tarih = doc.Ust.OdemeTarihi = doc.Ust.Entegre_Trh = date;
        for (int i = 0; i < doc.Kalemler()->KalemAdedi(); ++i)
            doc.Kalemler()->GetKalem(i)->STra_TAR = date;
    }
    // Draws the stock, a quantity of 1 to 9 and a price, and tells what it added. The header's
    // date must be set already, as the line copies it.
    void AddLine(TGnlFat& doc, bool stored = false)
    {
        // 33.33 is there among round prices so that tax does not come out even: 18 percent of it
        // is 5.9994, which has to be rounded to 6.00.
        static const double prices[] = {10, 12.5, 20, 33.33, 100};
        TGnlKalem line;
        line.STra_KOD = Stocks[Pick(Stocks.size())];
        line.STra_GCMIK = 1 + Pick(9);
        line.STra_BF = line.Yed_Bf = prices[Pick(5)];
        line.STra_KDV = Vat;
        line.STra_TAR = doc.Ust.Tarih;
        // A line added to a stored document is marked new, as the entry window marks it.
        if (stored)
            line.KalemFlag |= KalemFlagOf(TKalemFlg::kfYeniKalem);
        doc.Kalemler()->KalemEkleDuzelt(&line, nullptr, true);
        Tell(QStringLiteral("line %1 x%2 at %3").arg(line.STra_KOD).arg(line.STra_GCMIK).arg(line.STra_BF));
    }
    // Splits an open invoice's total into one to three due sections, as the entry form's section grid does.
    void Sections(TGnlFat& doc)
    {
        // Returns before any draw, so waybills and orders use up no random number here.
        if (doc.Ust.FtIrSip != TAltFat::afSFat)
            return;
        // Percentages that add up to 100; the empty entry stands for an invoice that is not split.
        static const std::vector<std::vector<double>> shares{{}, {50, 50}, {30, 70}, {30, 30, 40}};
        const auto& chosen = shares[static_cast<std::size_t>(Pick(4))];
        doc.CarideBolunsun = !chosen.empty();
        // A loaded invoice may carry more sections than are chosen now, and the old ones would
        // otherwise stay behind the new.
        doc.Ust.Bolor.fill(0);
        doc.Ust.Gunler.fill(0);
        QStringList texts;
        for (std::size_t i = 0; i < chosen.size(); ++i) {
            doc.Ust.Bolor[i] = chosen[i];
            // Sections fall due 30 days apart: shares of 30, 30 and 40 come after 30, 60 and 90
            // days.
            doc.Ust.Gunler[i] = 30 * static_cast<int>(i + 1);
            texts << QString::number(chosen[i]);
        }
        Tell(chosen.empty() ? QStringLiteral("one due date") : QStringLiteral("due in ") + texts.join(u'/'));
    }

    // Fills with zeros on the left to the field's length. It does not shorten a longer number,
    // which is why callers cut with left() first.
    static QString Padded(const QString& number) { return number.rightJustified(UstLength::FatIrsNo, u'0'); }
    // Answers for the whole series, whatever the customer: waybills and kept waybills count as one
    // series, and an invoice also collides with the numbers in eNumbers_.
    bool Taken(TAltFat kind, const QString& number) const
    {
        // Cut and filled as a stored number is, so that a short or overlong request compares with
        // what the documents hold.
        const QString padded = Padded(number.left(UstLength::FatIrsNo));
        if (kind == TAltFat::afSFat && eNumbers_.contains(padded))
            return true;
        return std::any_of(docs_.begin(), docs_.end(), [&](const Doc& d) {
            const bool sameSeries = d.kind == kind || (kind == TAltFat::afSIrs && d.kind == TAltFat::afSSIrs) ||
                                    (kind == TAltFat::afSSIrs && d.kind == TAltFat::afSIrs);
            return sameSeries && d.number == padded;
        });
    }
    // A number as users type them: the next ones of the series (often taken), one that ends in a letter, one
    // another document holds, or one longer than the field.
    QString AskedNumber(TAltFat kind)
    {
        // The small ranges below are deliberate for collisions: half the draws give one of six
        // numbers, so a series of a few documents soon asks for a taken one.
        const QChar prefix = kind == TAltFat::afSFat ? u'F' : kind == TAltFat::afSIrs ? u'W' : u'O';
        switch (Pick(6)) {
        // Ends in a letter, so once taken it has no trailing digits to count on from; Stuck looks
        // for this case.
        case 0: return QStringLiteral("2024A");
        case 1: {
            std::vector<const Doc*> same;
            for (const Doc& d : docs_)
                if (d.kind == kind)
                    same.push_back(&d);
            if (!same.empty())
                return same[static_cast<std::size_t>(Pick(static_cast<int>(same.size())))]->number;
            // With no stored document of the kind there is no number to repeat, and the overlong
            // one is asked for instead.
            [[fallthrough]];
        }
        // The digit that varies is the last one and is lost when the number is cut to the field,
        // so the four variants end up as the same number.
        case 2: return QString(prefix) + QString::number(1 + Pick(4)).rightJustified(17, u'0');
        default: return QString(prefix) + QString::number(1 + Pick(6)).rightJustified(14, u'0');
        }
    }
    // Whether a number cannot be moved on to a free one: taken, and without digits at its end.
    bool Stuck(TAltFat kind, const QString& asked) const
    {
        // For example 2024A asked for a second time: it is taken and its last character is not a
        // digit. A taken number that ends in a digit can still move on.
        const QString number = Padded(asked.left(UstLength::FatIrsNo));
        return Taken(kind, number) && !number.back().isDigit();
    }

    // Reads the document object after its save, not the tables, so that Model can hold the tables
    // against what the program believes it saved. The result counts as a document of its own, with
    // a new generation, until the caller puts an earlier one back.
    Doc Stored(TGnlFat& doc, TAltFat kind)
    {
        Doc d;
        d.kind = kind;
        d.number = doc.Ust.FatIrs_No;
        d.customer = doc.Ust.Cari.Kod;
        d.total = doc.Ust.GenelToplam;
        for (int i = 0; i < doc.Kalemler()->KalemAdedi(); ++i)
            d.lines.push_back({doc.Kalemler()->GetKalem(i)->STra_KOD, doc.Kalemler()->GetKalem(i)->STra_GCMIK});
        d.generation = ++generations_;
        return d;
    }
    // Looks for the full key of kind, number and customer. The pointer goes into docs_ and is good
    // until that vector grows or shrinks.
    Doc* Find(TAltFat kind, const QString& number, const QString& customer)
    {
        for (Doc& d : docs_)
            if (d.kind == kind && d.number == number && d.customer == customer)
                return &d;
        return nullptr;
    }
    // One of the stored documents of the kinds, or none.
    Doc* Choose(std::initializer_list<TAltFat> kinds)
    {
        // The pointers lead into docs_ itself, so a step can update the chosen document in place,
        // but has to finish with it before it adds another.
        std::vector<Doc*> found;
        for (Doc& d : docs_)
            if (std::find(kinds.begin(), kinds.end(), d.kind) != kinds.end())
                found.push_back(&d);
        return found.empty() ? nullptr : found[static_cast<std::size_t>(Pick(static_cast<int>(found.size())))];
    }
    // A held copy of the kind, taken out of the held ones, sometimes; else none.
    std::unique_ptr<Held> TakeHeld(TAltFat kind)
    {
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < held_.size(); ++i)
            if (held_[i]->kind == kind)
                found.push_back(i);
        // Three times in ten a step passes over the held copies, so that freshly loaded documents
        // are used as well. With no copy of the kind nothing is drawn.
        if (found.empty() || Chance(30))
            return nullptr;
        const std::size_t i = found[static_cast<std::size_t>(Pick(static_cast<int>(found.size())))];
        // The copy leaves held_ for good: after the step its state no longer matches what was
        // noted when it was loaded.
        auto copy = std::move(held_[i]);
        held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(i));
        return copy;
    }
    // Whether the document a copy was loaded from is still the stored one, unchanged.
    enum class Freshness { Same, Changed, Gone };
    // The key alone is not enough. If an invoice is cancelled and another is stored under its
    // number and customer, the generation differs and the copy counts as Gone; a re-save raises
    // just the revision and makes it Changed.
    Freshness Compare(const Held& h)
    {
        const Doc* d = Find(h.kind, h.number, h.customer);
        if (!d || d->generation != h.generation)
            return Freshness::Gone;
        return d->revision == h.revision ? Freshness::Same : Freshness::Changed;
    }

    // Returns whether the engine reported success. The called step sets expect_ itself, before or
    // after it has looked for a document to work on.
    bool Perform(Action action)
    {
        switch (action) {
        case Action::NewInvoice: return New(TAltFat::afSFat, false);
        case Action::NewWaybill: return New(TAltFat::afSIrs, false);
        case Action::NewOrder: return New(TAltFat::afSSip, false);
        // Saves an invoice twice in seven cases of ten and a waybill otherwise.
        case Action::SaveTwice: return New(Chance(70) ? TAltFat::afSFat : TAltFat::afSIrs, true);
        case Action::Resave: return Resave();
        case Action::Hold: return Hold();
        case Action::ConvertWaybill: return ConvertWaybill();
        case Action::ConvertOrder: return ConvertOrder();
        case Action::Cancel: return Cancel();
        case Action::Renumber: return Renumber();
        case Action::Collect: return Collect();
        }
        return false;
    }

    // Builds a document as the entry window does, saves it and records it under the number it was
    // given. With twice set, the same object is saved again, which must update the stored document
    // and not add one.
    bool New(TAltFat kind, bool twice)
    {
        THataForm form;
        auto doc = Make(form, kind);
        const QString asked = AskedNumber(kind);
        const QString customer = Customers[Pick(Customers.size())];
        doc->Ust.FtIrSip = kind;
        doc->Ust.Tipi = TFatTip::ftAcik;
        doc->Ust.FatIrs_No = asked;
        SetCustomer(*doc, customer);
        SetDate(*doc, SomeDate());
        doc->Ust.KDV_Dahilmi = false;
        Tell(QStringLiteral("new %1 asked as %2 for %3 on day %4")
                 .arg(KindName(kind), asked, customer)
                 .arg(Day(doc->Ust.Tarih)));
        for (int i = 0, n = 1 + Pick(3); i < n; ++i)
            AddLine(*doc);
        // The totals are formed from the lines just added, and formed again after any later change
        // to them, so that the save and the model see the current amounts.
        doc->ToplamOlustur(true, false);
        Sections(*doc);
        // A taken number is moved on to a free one, which may still be refused (as an e-document's number).
        expect_ = Taken(kind, asked) ? Expect::Either : Expect::Success;
        if (!doc->HesaplaraOtoIsle(true)) {
            Tell(QStringLiteral("refused: ") + Warnings(form));
            return false;
        }
        Tell(QStringLiteral("saved as ") + doc->Ust.FatIrs_No);
        // Recorded with the number now in the document, which may have moved on from the one asked
        // for.
        docs_.push_back(Stored(*doc, kind));
        if (!twice)
            return true;
        // The window saves again, after a change or not, with the same object.
        if (Chance(60)) {
            TGnlKalem& line = *doc->Kalemler()->GetKalem(0);
            line.STra_GCMIK += 1;
            // The flag marks the line as changed, as is done wherever a step alters a line the
            // document already has.
            line.KalemFlag |= KalemFlagOf(TKalemFlg::kfGuncelle);
            doc->ToplamOlustur(true, false);
            Tell(QStringLiteral("first line now x%1").arg(line.STra_GCMIK));
        }
        // The document is stored by now, so there is no number conflict left that could excuse a
        // refusal.
        expect_ = Expect::Success;
        if (!doc->HesaplaraOtoIsle(true)) {
            Tell(QStringLiteral("second save refused: ") + Warnings(form));
            return false;
        }
        // The second save updates the document the first one stored.
        Tell(QStringLiteral("saved again as ") + doc->Ust.FatIrs_No);
        Doc again = Stored(*doc, kind);
        Doc& first = docs_.back();
        // Keeps the number of the first save. If the second save moved to another number or wrote
        // another document, the stored keys no longer match the model and the check finds it.
        again.number = first.number;
        again.generation = first.generation;
        // The generation stays and the revision rises, as for any re-save of the same document.
        again.revision = first.revision + 1;
        first = again;
        return true;
    }

    // One of the stored invoices, waybills and orders; with none the step does nothing.
    Doc* AnyDocument()
    {
        // Kept waybills are left out, since they belong to their invoice; ConvertWaybill looks for
        // them separately.
        Doc* d = Choose({TAltFat::afSFat, TAltFat::afSIrs, TAltFat::afSSip});
        if (!d)
            expect_ = Expect::Nothing;
        return d;
    }

    // Loads a stored document, makes one or two random changes, saves it and replaces the model's
    // entry. Apart from a changed customer, every such save must succeed.
    bool Resave()
    {
        Doc* d = AnyDocument();
        if (!d)
            return false;
        THataForm form;
        auto doc = Load(form, *d);
        Tell(QStringLiteral("re-save %1 %2 of %3").arg(KindName(d->kind), d->number, d->customer));
        if (!doc) {
            Tell(QStringLiteral("not loaded: ") + Warnings(form));
            // The model knows this document, so a failed load is itself a failure: expecting
            // success while returning false reports it.
            expect_ = Expect::Success;
            return false;
        }
        expect_ = Expect::Success;
        bool customerChanged = false;
        for (int changes = 1 + Pick(2); changes > 0; --changes) {
            TGnlKalemler& lines = *doc->Kalemler();
            switch (Pick(6)) {
            case 0: AddLine(*doc, true); break;
            case 1:
                // The last line stays, so the document is never saved empty and the draws over its
                // lines have something to choose from.
                if (lines.KalemAdedi() > 1) {
                    const int i = Pick(lines.KalemAdedi());
                    Tell(QStringLiteral("line %1 removed").arg(i + 1));
                    lines.KalemSil(i);
                }
                break;
            case 2: {
                const int i = Pick(lines.KalemAdedi());
                TGnlKalem& line = *lines.GetKalem(i);
                line.STra_GCMIK = 1 + Pick(9);
                line.KalemFlag |= KalemFlagOf(TKalemFlg::kfGuncelle);
                Tell(QStringLiteral("line %1 now x%2").arg(i + 1).arg(line.STra_GCMIK));
                break;
            }
            case 3: {
                const platform::TDateTime date = SomeDate();
                // SetDate changes the date on the lines as well, so all of them are then flagged
                // as changed.
                SetDate(*doc, date);
                for (int i = 0; i < lines.KalemAdedi(); ++i)
                    lines.GetKalem(i)->KalemFlag |= KalemFlagOf(TKalemFlg::kfGuncelle);
                Tell(QStringLiteral("moved to day %1").arg(Day(date)));
                break;
            }
            case 4:
                if (Chance(30)) {
                    // Gives one of the two other customers: from C3, at index 2, the sums 3 and 4
                    // modulo 3 lead to C1 and C2. It starts from the stored customer, so a second
                    // change cannot lead back to it.
                    const QString other = Customers[(Customers.indexOf(d->customer) + 1 + Pick(2)) % 3];
                    SetCustomer(*doc, other);
                    customerChanged = true;
                    Tell(QStringLiteral("customer now ") + other);
                }
                break;
            // One draw in six changes nothing, so plain re-saves occur too.
            default: break;
            }
        }
        doc->ToplamOlustur(true, false);
        Sections(*doc);
        // A customer is changed by renumbering: a save that changes it is refused, and says so.
        if (customerChanged) {
            // Replaces the expectation of success set above, whatever else was changed along with
            // the customer.
            expect_ = Expect::Failure;
            mustSay_ = core::MesajGetir(CustomerChangedOnSave);
        }
        if (!doc->HesaplaraOtoIsle(true)) {
            Tell(QStringLiteral("refused: ") + Warnings(form));
            return false;
        }
        Doc now = Stored(*doc, d->kind);
        // The same generation with a higher revision makes a copy held by another window count as
        // changed, not gone.
        now.generation = d->generation;
        now.revision = d->revision + 1;
        *d = now;
        Tell(QStringLiteral("saved"));
        return true;
    }

    // Loads a document and leaves it open, so that a later conversion or cancel may work on a
    // stale copy. Nothing is saved, so the step is not judged.
    bool Hold()
    {
        Doc* d = AnyDocument();
        expect_ = Expect::Nothing;
        if (!d)
            return false;
        auto h = std::make_unique<Held>();
        // On the heap, unlike the forms of the other steps, because the document must find its
        // form at the same address long after this step ends.
        h->form = std::make_unique<THataForm>();
        h->doc = Load(*h->form, *d);
        if (!h->doc)
            return false;
        h->kind = d->kind;
        h->number = d->number;
        h->customer = d->customer;
        h->generation = d->generation;
        h->revision = d->revision;
        Tell(QStringLiteral("a second window holds %1 %2 of %3").arg(KindName(d->kind), d->number, d->customer));
        // At most three copies stay open; the oldest gives way.
        if (held_.size() >= 3)
            held_.erase(held_.begin());
        held_.push_back(std::move(h));
        return true;
    }

    // The copy a step works on: a held one, or the document loaded now.
    struct Copy {
        // Owns the form and document the two pointers below refer to, so those are good as long as
        // this lives, also after the struct is moved.
        std::unique_ptr<Held> held;
        THataForm* form = nullptr;
        TGnlFat* doc = nullptr;
        Freshness freshness = Freshness::Same;
    };
    // Prefers a held copy of the kind and else loads one of the fresh kinds. Gives nothing when
    // there is no such document or it does not load; a document loaded here keeps the freshness
    // Same.
    std::optional<Copy> Open(TAltFat kind, std::initializer_list<TAltFat> fresh)
    {
        Copy copy;
        copy.held = TakeHeld(kind);
        if (copy.held) {
            copy.freshness = Compare(*copy.held);
            Tell(QStringLiteral("the second window's %1 %2 of %3 (%4)")
                     .arg(KindName(kind), copy.held->number, copy.held->customer,
                          copy.freshness == Freshness::Same      ? QStringLiteral("as stored")
                          : copy.freshness == Freshness::Changed ? QStringLiteral("re-saved since")
                                                                 : QStringLiteral("gone since")));
        } else {
            Doc* d = Choose(fresh);
            if (!d)
                return std::nullopt;
            copy.held = std::make_unique<Held>();
            copy.held->form = std::make_unique<THataForm>();
            copy.held->doc = Load(*copy.held->form, *d);
            copy.held->kind = d->kind;
            copy.held->number = d->number;
            copy.held->customer = d->customer;
            copy.held->generation = d->generation;
            copy.held->revision = d->revision;
            Tell(QStringLiteral("%1 %2 of %3").arg(KindName(d->kind), d->number, d->customer));
            if (!copy.held->doc)
                return std::nullopt;
        }
        copy.form = copy.held->form.get();
        copy.doc = copy.held->doc.get();
        return copy;
    }

    // Turns a waybill into an invoice. In the model the waybill stays, as a kept one tied to the
    // invoice, and the invoice is added.
    bool ConvertWaybill()
    {
        // If no waybill is kept yet, the step goes on with an ordinary conversion.
        if (Chance(25))
            if (Doc* kept = Choose({TAltFat::afSSIrs}))
                return ConvertKeptWaybill(*kept);
        auto copy = Open(TAltFat::afSIrs, {TAltFat::afSIrs});
        if (!copy) {
            expect_ = Expect::Nothing;
            return false;
        }
        TGnlFat& waybill = *copy->doc;
        // The conversion and renumbering windows offer numbers as the documents keep them.
        const QString number = Padded(AskedNumber(TAltFat::afSFat).left(UstLength::FatIrsNo));
        Tell(QStringLiteral("converted into invoice asked as ") + number);
        // A number another invoice holds is refused, as the conversion window says.
        const bool open = copy->freshness == Freshness::Same && !Taken(TAltFat::afSFat, number);
        // A copy whose document is gone must be refused, even if the number is free. An unchanged
        // copy with a free number must succeed; a re-saved one or a taken number may go either
        // way.
        expect_ = copy->freshness == Freshness::Gone ? Expect::Failure : open ? Expect::Success : Expect::Either;
        waybill.Kalemler()->KalemBackUp();
        waybill.Flagler.Include(TFlag::fgVrnOpen);
        TFaturaDocNumber numbers(copy->form);
        const platform::TDateTime date = waybill.Ust.Tarih.AddDays(3);
        if (!waybill.Irs_Fat(number, TAltFat::afSFat, &numbers, date, date, false, 0)) {
            Tell(QStringLiteral("refused: ") + Warnings(*copy->form));
            return false;
        }
        Tell(QStringLiteral("invoice ") + waybill.Ust.FatIrs_No);
        // Looked up by the key noted in the held copy, because the object itself carries the
        // invoice's number by now.
        Doc* source = Find(TAltFat::afSIrs, copy->held->number, copy->held->customer);
        if (source) {
            source->kind = TAltFat::afSSIrs;
            source->keptIn = waybill.Ust.FatIrs_No;
            // A new generation makes other windows' copies of the waybill count as gone, so
            // converting or cancelling it from there must be refused.
            source->generation = ++generations_;
        }
        // Comes after the last use of source, since adding to docs_ may move its elements and
        // leave that pointer dangling.
        docs_.push_back(Stored(waybill, TAltFat::afSFat));
        return true;
    }

    // A waybill already taken into an invoice, found again by its number as a waybill and invoiced again.
    bool ConvertKeptWaybill(const Doc& kept)
    {
        THataForm form;
        auto waybill = Make(form, TAltFat::afSIrs);
        Tell(QStringLiteral("waybill %1 of %2, kept beside invoice %3, found again")
                 .arg(kept.number, kept.customer, kept.keptIn));
        // If the lookup does not find the waybill there is nothing to refuse, and the step is not
        // judged. Once it is found the expectation becomes Failure.
        expect_ = Expect::Nothing;
        if (!waybill->BulVeGetir(TAltFat::afSIrs, kept.number, false, false, false, kept.customer))
            return false;
        waybill->KalemleriGetir(false);
        waybill->Flagler.Include(TFlag::fgVrnOpen);
        const QString number = Padded(AskedNumber(TAltFat::afSFat).left(UstLength::FatIrsNo));
        Tell(QStringLiteral("converted into invoice asked as ") + number);
        expect_ = Expect::Failure;
        TFaturaDocNumber numbers(&form);
        const platform::TDateTime date = waybill->Ust.Tarih.AddDays(3);
        if (!waybill->Irs_Fat(number, TAltFat::afSFat, &numbers, date, date, false, 0)) {
            Tell(QStringLiteral("refused: ") + Warnings(form));
            return false;
        }
        Tell(QStringLiteral("invoiced again as ") + waybill->Ust.FatIrs_No);
        docs_.push_back(Stored(*waybill, TAltFat::afSFat));
        return true;
    }

    // Delivers an order as a waybill. The order's own entry in the model is left as it is, so the
    // same order can be converted again later.
    bool ConvertOrder()
    {
        Doc* d = Choose({TAltFat::afSSip});
        if (!d) {
            expect_ = Expect::Nothing;
            return false;
        }
        THataForm form;
        auto order = Load(form, *d);
        const QString number = Padded(AskedNumber(TAltFat::afSIrs).left(UstLength::FatIrsNo));
        Tell(QStringLiteral("order %1 of %2 into a waybill asked as %3").arg(d->number, d->customer, number));
        if (!order) {
            expect_ = Expect::Success;
            return false;
        }
        // Open means that at least one row of the order has STHAR_GCMIK above FIRMA_DOVTUT. It is
        // read before the conversion, which may change those rows.
        const bool open = Value(QStringLiteral("SELECT COUNT(*) FROM TBLSIPATRA WHERE FISNO = '%1'"
                                               " AND STHAR_ACIKLAMA = '%2' AND STHAR_GCMIK > FIRMA_DOVTUT")
                                    .arg(d->number, d->customer)) != QStringLiteral("0");
        // A taken number alone does not excuse a refusal here, unlike in ConvertWaybill: it may
        // move on to a free one unless Stuck says it cannot.
        expect_ = open && !Stuck(TAltFat::afSIrs, number) ? Expect::Success : Expect::Either;
        order->Flagler.Include(TFlag::fgVrnOpen);
        data::TXQuery query;
        TFaturaDocNumber numbers(&form);
        if (!order->Sip_IrsFat(TAltFat::afSIrs, number, &numbers, order->Ust.Tarih.AddDays(2), {}, query, true)) {
            Tell(QStringLiteral("refused: ") + Warnings(form));
            return false;
        }
        Tell(QStringLiteral("waybill ") + order->Ust.FatIrs_No);
        docs_.push_back(Stored(*order, TAltFat::afSIrs));
        return true;
    }

    // Cancels a stored document, perhaps through a stale copy, and takes it out of the model on
    // success.
    bool Cancel()
    {
        // The kind is drawn first, so the step finds nothing to do when no document of that kind
        // exists, even if others do.
        const TAltFat kind = std::array{TAltFat::afSFat, TAltFat::afSIrs, TAltFat::afSSip}[Pick(3)];
        auto copy = Open(kind, {kind});
        if (!copy) {
            expect_ = Expect::Nothing;
            return false;
        }
        Tell(QStringLiteral("cancelled"));
        const Held& h = *copy->held;
        // An order is refused for its deliveries, among other reasons.
        expect_ = copy->freshness == Freshness::Gone                                 ? Expect::Failure
                  : copy->freshness == Freshness::Changed || kind == TAltFat::afSSip ? Expect::Either
                                                                                     : Expect::Success;
        if (!copy->doc->Iptal(nullptr, true, false, true, TFaturaIptal::fiFromvrnExtApi)) {
            Tell(QStringLiteral("refused: ") + Warnings(*copy->form));
            return false;
        }
        // Uses the key noted when the copy was loaded, not the document object, which the cancel
        // may have altered.
        docs_.erase(std::remove_if(docs_.begin(), docs_.end(),
                                   [&](const Doc& d) {
                                       return d.kind == h.kind && d.number == h.number && d.customer == h.customer;
                                   }),
                    docs_.end());
        // The waybills an invoice kept are standalone waybills again.
        for (Doc& d : docs_)
            if (d.kind == TAltFat::afSSIrs && d.keptIn == h.number && d.customer == h.customer) {
                d.kind = TAltFat::afSIrs;
                d.keptIn.clear();
                // A copy loaded before the waybill was invoiced matches its kind and key again
                // now; the new generation still marks it as gone.
                d.generation = ++generations_;
            }
        return true;
    }

    // Changes either the customer, three times in ten, or the number of a stored document, and
    // moves the model's entry to the new key.
    bool Renumber()
    {
        Doc* d = AnyDocument();
        if (!d)
            return false;
        THataForm form;
        auto doc = Load(form, *d);
        const bool customer = Chance(30);
        QString number = d->number;
        QString code = d->customer;
        if (customer)
            code = Customers[(Customers.indexOf(d->customer) + 1 + Pick(2)) % 3];
        else
            number = Padded(AskedNumber(d->kind).left(UstLength::FatIrsNo));
        Tell(QStringLiteral("%1 %2 of %3 renumbered as %4 of %5")
                 .arg(KindName(d->kind), d->number, d->customer, number, code));
        if (!doc) {
            // As in Resave, a document the model knows has to load; expecting success turns the
            // failed load into a reported failure.
            expect_ = Expect::Success;
            return false;
        }
        // A number typed longer than the field is not the renumbering's to cut.
        expect_ = customer || Stuck(d->kind, number) || number.size() > UstLength::FatIrsNo ? Expect::Either
                                                                                            : Expect::Success;
        TFaturaDocNumber numbers(&form);
        bool done = false;
        try {
            done = doc->KodNumaraDegistir(&numbers, customer ? 1 : 0, number, code, {}, false, false, false, true);
        } catch (const std::exception& error) {
            // Do would catch this as well, but catching it here lets the form's warnings be added
            // to the exception's text.
            Tell(QStringLiteral("raised: ") + QString::fromUtf8(error.what()));
        }
        if (!done) {
            Tell(QStringLiteral("refused: ") + Warnings(form));
            return false;
        }
        Tell(QStringLiteral("now %1 of %2").arg(number, code));
        // The waybills the invoice keeps follow its number and customer.
        for (Doc& kept : docs_)
            if (kept.kind == TAltFat::afSSIrs && kept.keptIn == d->number && kept.customer == d->customer) {
                kept.keptIn = Padded(number.left(UstLength::FatIrsNo));
                kept.customer = code;
                // Only the revision rises: the kept waybill is still the same document under a
                // changed key.
                ++kept.revision;
            }
        // An invoice keeps its e-document number, which no other invoice may take.
        if (d->kind == TAltFat::afSFat && d->number != Padded(number.left(UstLength::FatIrsNo)))
            eNumbers_.insert(d->number);
        // Renumbered, the document is the same one saved again under its new key: a window that holds it under
        // the old key finds nothing there, or, renumbered back, the same document changed.
        const QString now = Padded(number.left(UstLength::FatIrsNo));
        // The model's key changes last, because the loop over the kept waybills and the entry in
        // eNumbers_ both need the old number and customer.
        ++d->revision;
        d->number = now;
        d->customer = code;
        return true;
    }

    // A customer pays at the cash desk: the quick collection takes the rows, as a cashier types them (one of them
    // negative now and then), and the cash slip posts them.
    bool Collect()
    {
        const QString customer = Customers[Pick(Customers.size())];
        static const double totals[] = {100, 250, 80.5};
        const double total = totals[Pick(3)];
        std::vector<double> rows{total};
        // Every split adds up to the total: 80.5 becomes 130.5 and -50, or 40 and 40.5.
        if (Chance(35))
            rows = {total + 50, -50};
        else if (Chance(50))
            rows = {40, total - 40};
        TTahsilatFormInput input;
        input.KsKodu = QStringLiteral("01");
        input.KsTarihi = SomeDate();
        // The counter gives each collection its own slip number, T001, T002 and so on.
        input.BelgeNo = QStringLiteral("T%1").arg(++collections_, 3, 10, QLatin1Char('0'));
        input.CariKod = customer;
        input.TopTutar = total;
        Tell(QStringLiteral("collection %1 of %2 from %3").arg(input.BelgeNo, Amount(total), customer));
        expect_ = Expect::Success;
        const int module = session_->Vorelk_Modul();
        session_->SetVorelk_Modul(6);
        session_->SetVorelk_Program(15);
        // Without the amount check OK takes the rows as they are: the collection is what they make.
        std::unique_ptr<TfrmHizliTahsilat> window(TfrmHizliTahsilat::AlterCreate(input, true, nullptr, false, false));
        window->show();
        // Lets the window process its show events before rows are typed, so that its visibility
        // can later tell whether OK closed it.
        QApplication::processEvents();
        double taken = 0;
        // Types one row as the cashier would, with the amount as text, and adds it up only if the
        // window took it.
        const auto post = [&](double amount) {
            window->YeniSatir();
            window->TahsilatTipi->SetText(QString());
            window->TaksitSayisi->SetText(QStringLiteral("0"));
            window->Tutar->SetText(core::FloatToStrN(2, true, amount));
            window->KartNo->SetText(QString());
            const bool posted = window->SatirKaydet();
            Tell(QStringLiteral("row %1 %2")
                     .arg(Amount(amount), posted ? QStringLiteral("taken") : QStringLiteral("refused")));
            // If of 150 and -50 the negative row is refused, 150 was taken, and 150 is what the
            // cash box must show.
            if (posted)
                taken += amount;
        };
        for (const double amount : rows)
            post(amount);
        window->btnTamamClick();
        // The key and the visibility have to be read before the window is destroyed below.
        const QString key = window->TahsilatFormInput().Entegrefkey;
        const bool closed = !window->isVisible();
        window.reset();
        // Put back before the test for an open window, so both outcomes leave the module as the
        // other steps expect it.
        session_->SetVorelk_Modul(module);
        if (!closed) {
            Tell(QStringLiteral("the window stayed open"));
            return false;
        }
        // The cash slip posts the customer's side of its voucher as well.
        TKKObject slip;
        slip.FaturaCariyeYaz = true;
        TKrediObjInputRec& in = slip.FSourceObj.FInputRec;
        in.KaynakMdl = kmKasa;
        in.KsKodu = input.KsKodu;
        in.CKod = customer;
        in.BelgeNo = input.BelgeNo;
        in.BelgeTarih = input.KsTarihi;
        in.Entegrefkey = key;
        in.FQJDVal[3] = 2;
        in.FQJDVal[4] = 2;
        data::TXQuery query;
        // The slip works from the rows stored under the key, not from the amounts drawn above, so
        // a row lost in between shows up as a difference.
        slip.FSourceObj.FInputList = TahsilatListesiOku(query, key);
        slip.KKKayitlariOlustur();
        slip.KKHesaplaraIsle(true);
        // Kept by integration key, the key under which Model finds the cash, customer and voucher
        // rows.
        collected_[key] = taken;
        Tell(QStringLiteral("posted"));
        return true;
    }

    // --- What the checks read.

    std::vector<QStringList> Rows(const QString& sql) { return testing_support::RowTexts(checker_->Run(sql)); }
    // The first column of the first row, or an empty string when the query gives none.
    QString Value(const QString& sql)
    {
        const auto rows = Rows(sql);
        return rows.empty() || rows.front().isEmpty() ? QString() : rows.front().front();
    }
    // One text per row with its columns joined by bars, ready to compare or to print.
    QStringList Lines(const QString& sql)
    {
        QStringList lines;
        for (const QStringList& row : Rows(sql))
            lines << row.join(u'|');
        return lines;
    }

    // Every row of the written tables, each table's rows sorted.
    QString Snapshot()
    {
        // A query without ORDER BY promises no order, so each table's rows are sorted; otherwise
        // unchanged tables could give different texts.
        QStringList all;
        // Only tables in Written are compared, so a table the steps start to write has to be added
        // there.
        for (const QString& table : Written) {
            QStringList rows = Lines(QStringLiteral("SELECT * FROM ") + table);
            rows.sort();
            all << table + QStringLiteral(":\n") + rows.join(u'\n');
        }
        return all.join(u'\n');
    }
    // Shows rows that vanished with a minus and new ones with a plus, so a changed row appears as
    // both. The list stops after twelve lines.
    static QString Difference(const QString& before, const QString& after)
    {
        const QStringList a = before.split(u'\n');
        const QStringList b = after.split(u'\n');
        QStringList lines;
        for (const QString& row : a)
            if (!b.contains(row))
                lines << QStringLiteral("- ") + row;
        for (const QString& row : b)
            if (!a.contains(row))
                lines << QStringLiteral("+ ") + row;
        return lines.mid(0, 12).join(u'\n');
    }

    // Must match the text the queries in Model build from FTIRSIP, FATIRS_NO and CARI_KODU, bar
    // included, as the two are compared directly.
    static QString Key(const Doc& d) { return Code(d.kind) + d.number + QLatin1Char('|') + d.customer; }
    // The key an invoice's rows carry in TBLCAHAR and TBLMUHFIS. Unlike Key it has no separator.
    static QString Integration(const Doc& d) { return QStringLiteral("01") + Code(d.kind) + d.number + d.customer; }

    // For queries that select the offending rows: an empty result passes, and up to eight rows go
    // into the report.
    std::optional<Broken> Expect0(const QString& check, const QString& sql)
    {
        const QStringList found = Lines(sql);
        if (found.isEmpty())
            return std::nullopt;
        return Broken{check, found.mid(0, 8).join(u'\n')};
    }

    // The first broken rule ends the check, so the order decides which name a failure gets. The
    // rules that tables must keep among themselves come first, and the comparison with the model
    // follows.
    std::optional<Broken> Check()
    {
        // The query turns this code into '3', the waybills' code, before grouping, so a waybill
        // and a kept waybill with one number count as two and are reported.
        const QString sheet = Code(TAltFat::afSSIrs);
        // Numbers: one document per kind and series (a waybill and the waybills kept beside invoices share one).
        if (auto b = Expect0(QStringLiteral("two documents share a number"), QStringLiteral(R"(
                SELECT CASE WHEN FTIRSIP = '%1' THEN '3' ELSE FTIRSIP END, FATIRS_NO, COUNT(*) FROM TBLFATUIRS
                GROUP BY CASE WHEN FTIRSIP = '%1' THEN '3' ELSE FTIRSIP END, FATIRS_NO HAVING COUNT(*) > 1
                UNION ALL
                SELECT FTIRSIP, FATIRS_NO, COUNT(*) FROM TBLSIPAMAS GROUP BY FTIRSIP, FATIRS_NO HAVING COUNT(*) > 1)")
                                                                                 .arg(sheet)))
            return b;
        // Stock: the kept balance of each stock is the sum of its movements.
        if (auto b = Expect0(QStringLiteral("a stock's kept balance differs from its movements"), QStringLiteral(R"(
                SELECT K.STOK_KODU, ISNULL((SELECT SUM(P.TOP_GIRIS_MIK - P.TOP_CIKIS_MIK) FROM TBLSTOKPH P
                                            WHERE P.STOK_KODU = K.STOK_KODU AND P.DEPO_KODU = 0), 0),
                       ISNULL((SELECT SUM(CASE WHEN H.STHAR_GCKOD = 'G' THEN H.STHAR_GCMIK ELSE -H.STHAR_GCMIK END)
                               FROM TBLSTHAR H WHERE H.STOK_KODU = K.STOK_KODU AND ISNULL(H.STHAR_HTUR, '') <> 'E'), 0)
                FROM TBLSTSABIT K
                WHERE ISNULL((SELECT SUM(P.TOP_GIRIS_MIK - P.TOP_CIKIS_MIK) FROM TBLSTOKPH P
                              WHERE P.STOK_KODU = K.STOK_KODU AND P.DEPO_KODU = 0), 0)
                   <> ISNULL((SELECT SUM(CASE WHEN H.STHAR_GCKOD = 'G' THEN H.STHAR_GCMIK ELSE -H.STHAR_GCMIK END)
                              FROM TBLSTHAR H WHERE H.STOK_KODU = K.STOK_KODU AND ISNULL(H.STHAR_HTUR, '') <> 'E'), 0))")))
            return b;
        // Customers: the kept totals are the sums of the movements.
        if (auto b = Expect0(QStringLiteral("a customer's kept balance differs from its movements"), QStringLiteral(R"(
                SELECT C.CARI_KOD, C.CM_BORCT, C.CM_ALACT FROM TBLCASABIT C
                WHERE C.CM_BORCT <> ISNULL((SELECT SUM(H.BORC) FROM TBLCAHAR H WHERE H.CARI_KOD = C.CARI_KOD), 0)
                   OR C.CM_ALACT <> ISNULL((SELECT SUM(H.ALACAK) FROM TBLCAHAR H WHERE H.CARI_KOD = C.CARI_KOD), 0))")))
            return b;
        // Vouchers: each balances and none is left without lines.
        if (auto b = Expect0(QStringLiteral("a voucher does not balance"), QStringLiteral(R"(
                SELECT AY_KODU, FISNO, SUM(CASE WHEN BA = '1' THEN TUTAR ELSE -TUTAR END) FROM TBLMUHFIS
                GROUP BY AY_KODU, FISNO HAVING ABS(SUM(CASE WHEN BA = '1' THEN TUTAR ELSE -TUTAR END)) > 0.005)")))
            return b;
        // A voucher can balance and still have a line without an account, so this needs a query of
        // its own.
        if (auto b = Expect0(QStringLiteral("a voucher line has no account"),
                             QStringLiteral("SELECT AY_KODU, FISNO, SIRA, TUTAR FROM TBLMUHFIS"
                                            " WHERE LTRIM(RTRIM(HES_KOD)) = ''")))
            return b;
        // The balance query groups lines and cannot see a header that has none.
        if (auto b = Expect0(QStringLiteral("a voucher header has no lines"), QStringLiteral(R"(
                SELECT M.AY_KODU, M.MAS_FISNO FROM TBLMUHMAS M
                WHERE NOT EXISTS (SELECT 1 FROM TBLMUHFIS F WHERE F.AY_KODU = M.AY_KODU AND F.FISNO = M.MAS_FISNO))")))
            return b;
        // Due rows: those of a document sum to its amount, and none outlives its document.
        if (auto b = Expect0(QStringLiteral("the due rows of an invoice do not sum to its amount"), QStringLiteral(R"(
                SELECT V.FATIRSNO, V.CKOD, SUM(V.TUTAR), MAX(F.GENELTOPLAM) FROM TBLFATUVADE V
                JOIN TBLFATUIRS F ON F.FTIRSIP = V.FKOD AND F.FATIRS_NO = V.FATIRSNO AND F.CARI_KODU = V.CKOD
                WHERE V.FKOD = '1'
                GROUP BY V.FATIRSNO, V.CKOD HAVING ABS(SUM(V.TUTAR) - MAX(F.GENELTOPLAM)) > 0.005)")))
            return b;
        // The join in the query above drops due rows that have no document, so these are looked
        // for separately.
        if (auto b = Expect0(QStringLiteral("due rows outlive their document"), QStringLiteral(R"(
                SELECT V.FKOD, V.FATIRSNO, V.CKOD FROM TBLFATUVADE V
                WHERE NOT EXISTS (SELECT 1 FROM TBLFATUIRS F
                                  WHERE F.FTIRSIP = V.FKOD AND F.FATIRS_NO = V.FATIRSNO AND F.CARI_KODU = V.CKOD))")))
            return b;
        // Movements: none belongs to a document that is not stored.
        if (auto b = Expect0(QStringLiteral("a movement outlives its document"), QStringLiteral(R"(
                SELECT H.STHAR_FTIRSIP, H.FISNO, H.STHAR_ACIKLAMA, H.STOK_KODU FROM TBLSTHAR H
                WHERE NOT EXISTS (SELECT 1 FROM TBLFATUIRS F WHERE F.FTIRSIP = H.STHAR_FTIRSIP
                                  AND F.FATIRS_NO = H.FISNO AND F.CARI_KODU = H.STHAR_ACIKLAMA)
                UNION ALL
                SELECT L.STHAR_FTIRSIP, L.FISNO, L.STHAR_ACIKLAMA, L.STOK_KODU FROM TBLSIPATRA L
                WHERE NOT EXISTS (SELECT 1 FROM TBLSIPAMAS F WHERE F.FTIRSIP = L.STHAR_FTIRSIP
                                  AND F.FATIRS_NO = L.FISNO AND F.CARI_KODU = L.STHAR_ACIKLAMA))")))
            return b;
        return Model();
    }

    // The stored documents are those the steps reported, each with its lines, total, customer rows and voucher.
    std::optional<Broken> Model()
    {
        // Compared as sorted lists and not as sets, so a missing, an extra and a doubled document
        // all show. The kind is part of the key, so a waybill taken into an invoice must have
        // changed its code in the table too.
        QStringList stored = Lines(QStringLiteral("SELECT FTIRSIP + FATIRS_NO + '|' + CARI_KODU FROM TBLFATUIRS"
                                                  " UNION ALL SELECT FTIRSIP + FATIRS_NO + '|' + CARI_KODU"
                                                  " FROM TBLSIPAMAS"));
        QStringList expected;
        for (const Doc& d : docs_)
            expected << Key(d);
        stored.sort();
        expected.sort();
        if (stored != expected)
            return Broken{QStringLiteral("the stored documents differ from those the steps reported"),
                          QStringLiteral("stored: ") + stored.join(u' ') + QStringLiteral("\nreported: ") +
                              expected.join(u' ')};

        // Sums nothing up: each row is one entry, so two lines of the same stock must be two rows.
        // A kept waybill's quantity is read from F_YEDEK3 instead of STHAR_GCMIK.
        std::map<QString, QStringList> lines;
        for (const QStringList& row : Rows(QStringLiteral(R"(
                SELECT STHAR_FTIRSIP + FISNO + '|' + STHAR_ACIKLAMA, STOK_KODU,
                       CASE WHEN STHAR_FTIRSIP = '%1' THEN F_YEDEK3 ELSE STHAR_GCMIK END FROM TBLSTHAR
                UNION ALL
                SELECT STHAR_FTIRSIP + FISNO + '|' + STHAR_ACIKLAMA, STOK_KODU, STHAR_GCMIK FROM TBLSIPATRA)")
                                               .arg(Code(TAltFat::afSSIrs))))
            lines[row[0]] << row[1] + QLatin1Char('x') + QString::number(row[2].toDouble());
        std::map<QString, double> totals;
        for (const QStringList& row :
             Rows(QStringLiteral("SELECT FTIRSIP + FATIRS_NO + '|' + CARI_KODU, GENELTOPLAM FROM TBLFATUIRS UNION ALL"
                                 " SELECT FTIRSIP + FATIRS_NO + '|' + CARI_KODU, GENELTOPLAM FROM TBLSIPAMAS")))
            totals[row[0]] = row[1].toDouble();
        // Debit less credit for each key: an invoice comes out positive and a collection negative.
        std::map<QString, double> customer;
        for (const QStringList& row :
             Rows(QStringLiteral("SELECT ENT_REF_KEY, SUM(BORC - ALACAK) FROM TBLCAHAR GROUP BY ENT_REF_KEY")))
            customer[row[0]] = row[1].toDouble();
        // The debit side is enough, because Check has already made sure that each voucher
        // balances.
        std::map<QString, double> voucher;
        for (const QStringList& row :
             Rows(QStringLiteral("SELECT ENTEGREFKEY, SUM(TUTAR) FROM TBLMUHFIS WHERE BA = '1' GROUP BY ENTEGREFKEY")))
            voucher[row[0]] = row[1].toDouble();

        for (const Doc& d : docs_) {
            QStringList want;
            for (const Line& l : d.lines)
                want << l.stock + QLatin1Char('x') + QString::number(l.quantity);
            want.sort();
            // The index operator gives an empty list for a key without rows, and 0 in the maps of
            // amounts, so missing rows fail as a difference.
            QStringList have = lines[Key(d)];
            have.sort();
            if (want != have)
                return Broken{QStringLiteral("a document's movements differ from its lines"),
                              Key(d) + QStringLiteral(": stored ") + have.join(u' ') + QStringLiteral(", lines ") +
                                  want.join(u' ')};
            if (std::abs(totals[Key(d)] - d.total) > Cent)
                return Broken{QStringLiteral("a document's stored total differs from its own"),
                              Key(d) + QStringLiteral(": stored ") + Amount(totals[Key(d)]) +
                                  QStringLiteral(", document ") + Amount(d.total)};
            // The customer and voucher amounts below are demanded of invoices alone. Rows a
            // waybill or order posted by mistake stay in the maps and are reported further down.
            if (d.kind != TAltFat::afSFat)
                continue;
            const QString key = Integration(d);
            if (std::abs(customer[key] - d.total) > Cent)
                return Broken{QStringLiteral("an invoice's customer rows differ from its total"),
                              Key(d) + QStringLiteral(": customer ") + Amount(customer[key]) +
                                  QStringLiteral(", invoice ") + Amount(d.total)};
            if (std::abs(voucher[key] - d.total) > Cent)
                return Broken{QStringLiteral("an invoice's voucher differs from its total"),
                              Key(d) + QStringLiteral(": voucher ") + Amount(voucher[key]) +
                                  QStringLiteral(", invoice ") + Amount(d.total)};
            // What a document accounts for is taken out, so that whatever is left after the loops
            // belongs to nothing in the model.
            customer.erase(key);
            voucher.erase(key);
        }
        // Collections: the cash box holds what the window took, and the customer is credited as much.
        for (const auto& [key, amount] : collected_) {
            // Only rows with GECERLI at 'E' count; those with IO at 'G' add and the others
            // subtract.
            const double cash =
                Value(QStringLiteral("SELECT ISNULL(SUM(CASE WHEN IO = 'G' THEN TUTAR ELSE -TUTAR END), 0)"
                                     " FROM TBLKASA WHERE ENTEGREFKEY = '%1' AND GECERLI = 'E'")
                          .arg(key))
                    .toDouble();
            if (std::abs(cash - amount) > Cent)
                return Broken{QStringLiteral("the cash box differs from the collections that made it"),
                              key + QStringLiteral(": cash ") + Amount(cash) + QStringLiteral(", collected ") +
                                  Amount(amount)};
            // A collection is a credit and so negative here: for 100 collected the sum is -100,
            // and adding the amount gives zero.
            if (std::abs(customer[key] + amount) > Cent)
                return Broken{QStringLiteral("a customer's credit differs from the collections that made it"),
                              key + QStringLiteral(": credit ") + Amount(-customer[key]) +
                                  QStringLiteral(", collected ") + Amount(amount)};
            // Claimed in the same way as an invoice's rows, so the loops below do not take them
            // for leftovers.
            customer.erase(key);
            voucher.erase(key);
        }
        // Rows under one key that cancel each other out come to zero and pass; a remaining balance
        // without an owner does not.
        for (const auto& [key, amount] : customer)
            if (std::abs(amount) > Cent)
                return Broken{QStringLiteral("customer rows outlive their document"),
                              key + QLatin1Char(' ') + Amount(amount)};
        for (const auto& [key, amount] : voucher)
            if (std::abs(amount) > Cent)
                return Broken{QStringLiteral("a voucher outlives its document"),
                              key + QLatin1Char(' ') + Amount(amount)};
        // The last number of each series saved is kept for the next window.
        for (const Doc& d : docs_)
            if (d.kind == TAltFat::afSFat &&
                Value(QStringLiteral("SELECT COUNT(*) FROM TBLFATUNO WHERE TIP = '1'")) == QStringLiteral("0"))
                return Broken{QStringLiteral("a saved invoice's series has no last number"), Key(d)};
        return std::nullopt;
    }

    // The folders are declared first and so destroyed last, after the session and the connection
    // that may still use files in them.
    QTemporaryDir settings_;
    QTemporaryDir data_;
    std::unique_ptr<erp::TG_VClass> session_;
    std::unique_ptr<db::Connection> checker_;
    PARAM prm_;
    // Seeded again at the start of each step, so its state does not carry over.
    std::mt19937 rng_;
    QString told_;
    Expect expect_ = Expect::Either;
    // The message a refusal of the step must give.
    QString mustSay_;
    // The model: an entry is added, changed or removed when a step reports success, and Model
    // compares the whole with the tables.
    std::vector<Doc> docs_;
    // The oldest comes first, which is the one Hold drops.
    std::vector<std::unique_ptr<Held>> held_;
    // Only counts up within a run, so a document stored anew under an old key cannot be mistaken
    // for the earlier one.
    int generations_ = 0;
    // The collections taken, by their key, and how many.
    std::map<QString, double> collected_;
    // The e-document numbers that renumbered invoices keep.
    std::set<QString> eNumbers_;
    // Rises with every attempt, also one that fails later, so no slip number is used twice in a
    // run.
    int collections_ = 0;
    // The windows' messages are answered No and kept out of sight.
    testing_support::MessageBox boxes_{7};
};

// The words that open each step's line in the report.
const char* ActionName(Action action)
{
    switch (action) {
    case Action::NewInvoice: return "new invoice";
    case Action::NewWaybill: return "new waybill";
    case Action::NewOrder: return "new order";
    case Action::SaveTwice: return "save twice";
    case Action::Resave: return "re-save";
    case Action::Hold: return "hold";
    case Action::ConvertWaybill: return "waybill to invoice";
    case Action::ConvertOrder: return "order to waybill";
    case Action::Cancel: return "cancel";
    case Action::Renumber: return "renumber";
    case Action::Collect: return "collect";
    }
    return "";
}

} // namespace

// The same seed gives the same steps, and a smaller count gives the beginning of the same list.
// Each step uses a draw for its action and one for its own seed.
std::vector<Step> Steps(std::uint64_t seed, int count)
{
    // How often each action comes, in the order of Action.
    static const std::vector<int> weights{14, 10, 7, 6, 16, 12, 8, 6, 12, 7, 6};
    // The engine's numbers are fixed by the C++ standard but the distribution's use of them is
    // not, so another standard library may make different steps from the same seed.
    std::mt19937_64 rng(seed);
    std::discrete_distribution<int> action(weights.begin(), weights.end());
    std::vector<Step> steps;
    for (int i = 0; i < count; ++i) {
        // The weight's position is cast to the action, so the weights need one entry per
        // enumerator, counted from zero. The weights add up to 104, which gives a re-save, with
        // 16, about 15 percent.
        const auto chosen = static_cast<Action>(action(rng));
        steps.push_back({chosen, static_cast<std::uint32_t>(rng())});
    }
    return steps;
}

// Starts from a fresh copy of the company each time, so a replay depends on its steps alone. It
// stops at the first failure, as later steps would run on books already wrong.
Outcome Run(const std::vector<Step>& steps)
{
    Outcome outcome;
    Simulator simulator;
    for (const Step& step : steps) {
        std::string said;
        const auto broken = simulator.Do(step, said);
        // Added before the failure is looked at, so the list includes the failing step and its
        // length tells how many steps are needed to reach it.
        outcome.done.push_back(std::string(ActionName(step.action)) + ": " + said);
        if (broken) {
            outcome.failure = (broken->check + QStringLiteral(": ") + broken->detail).toStdString();
            break;
        }
    }
    return outcome;
}

namespace {

// For example "a voucher does not balance: 1|7|0.5" gives "a voucher does not balance".
std::string CheckOf(const std::string& failure)
{
    return failure.substr(0, failure.find(':'));
}

} // namespace

// Returns an empty text when every step passes, and otherwise a report with the failure and the
// shortest sequence found for it.
std::string RunSeed(std::uint64_t seed, int count)
{
    const std::vector<Step> all = Steps(seed, count);
    Outcome first = Run(all);
    if (first.Passed())
        return {};
    // A shorter sequence counts only if it breaks the same check; otherwise shrinking could wander
    // off to a different failure.
    const std::string check = CheckOf(first.failure);
    // The steps up to the failing one, then without each chunk that the failure does not need.
    std::vector<Step> best(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(first.done.size()));
    // Holds the run that belongs to best, so the report has something to show even if no step can
    // be dropped.
    Outcome shortest = first;
    // Shrinking replays the steps again and again: it stops after a number of replays or a few minutes, with the
    // shortest sequence found so far.
    int tries = 0;
    constexpr int MostTries = 150;
    constexpr qint64 MostMilliseconds = 3 * 60 * 1000;
    QElapsedTimer shrinking;
    shrinking.start();
    // Looked at between replays, so one that has begun is finished even when the time is up.
    const auto more = [&] { return tries < MostTries && shrinking.elapsed() < MostMilliseconds; };
    // Starts with half the sequence and goes down to single steps: large chunks remove much at
    // little cost, small ones finish the work.
    for (std::size_t chunk = std::max<std::size_t>(1, best.size() / 2); chunk >= 1 && more();) {
        bool shrunk = false;
        // The last step is the one that fails and is not dropped, hence the bound of one below the
        // size.
        for (std::size_t i = 0; i + 1 < best.size() && more();) {
            std::vector<Step> candidate = best;
            // With 40 steps and a chunk of 20, the first try drops steps 0 to 19. If those are
            // needed, the second starts at 20 and ends before 39, which keeps the last step.
            const std::size_t end = std::min(best.size() - 1, i + chunk);
            candidate.erase(candidate.begin() + static_cast<std::ptrdiff_t>(i),
                            candidate.begin() + static_cast<std::ptrdiff_t>(end));
            ++tries;
            Outcome tried = Run(candidate);
            if (!tried.Passed() && CheckOf(tried.failure) == check) {
                // The shorter run may fail before its end, so the steps after the failure are cut
                // as well. The position stays, because the steps that followed the chunk have
                // moved into its place.
                best.assign(candidate.begin(), candidate.begin() + static_cast<std::ptrdiff_t>(tried.done.size()));
                shortest = tried;
                shrunk = true;
            } else {
                // The failure needs something in this chunk, so it stays and the next one is
                // tried.
                i += chunk;
            }
        }
        // A size is repeated as long as it drops something, since one removal can make another
        // possible. When a pass over single steps drops nothing, the sequence is done.
        if (!shrunk) {
            if (chunk == 1)
                break;
            chunk /= 2;
        }
    }
    // The second count is the length of the first failing run, up to its failure, not the number
    // of steps asked for.
    std::string report = "seed " + std::to_string(seed) + ": " + shortest.failure + "\nshortest sequence (" +
                         std::to_string(shortest.done.size()) + " of " + std::to_string(first.done.size()) +
                         " steps):\n";
    for (std::size_t i = 0; i < shortest.done.size(); ++i)
        report += "  " + std::to_string(i + 1) + ". " + shortest.done[i] + "\n";
    return report;
}

} // namespace simulation
