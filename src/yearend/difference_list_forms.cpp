// Each difference list's form: its own inputs with their lookups and checks, its question, caption and list.
#include "yearend/difference_list_forms.h"

#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "platform/ui/control_properties.h"
#include "yearend/difference_form.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>

namespace yearend {

using core::Message;
using core::Module;

namespace {

// A message number counts only together with its module, so both must be kept when an entry is
// changed.
constexpr Message AccountCodeTitle{Module::Palso, 598};
constexpr Message AccountNameTitle{Module::Palso, 599};
constexpr Message AccountingLookup{Module::Vorelk, 1930};
constexpr Message CustomerCodeTitle{Module::Vorelk, 618};
constexpr Message CustomerLookup{Module::Palso, 600};
constexpr Message CustomerNameTitle{Module::Vorelk, 243};
constexpr Message PostCustomerDifferences{Module::Palso, 440};
constexpr Message CustomerListCaption{Module::Palso, 597};
constexpr Message StockCodeTitle{Module::Vorelk, 241};
constexpr Message StockLookup{Module::Palso, 616};
constexpr Message StockNameTitle{Module::Palso, 615};
constexpr Message DetailLookup{Module::Palso, 610};
constexpr Message DetailCodeTitle{Module::Palso, 614};
constexpr Message PurchaseAccountTitle{Module::Palso, 611};
constexpr Message PurchaseReturnTitle{Module::Palso, 612};
constexpr Message SalesAccountTitle{Module::Palso, 613};
constexpr Message BranchCodeTitle{Module::Vorelk, 783};
constexpr Message PostStockDifferences{Module::Palso, 442};
constexpr Message StockListCaption{Module::Palso, 617};
// The order matters: the position in this array is the combo box index, which also goes to
// ChequeList as the portfolio. Moving an entry would show one portfolio's name over another one's
// list.
constexpr Message PortfolioItems[] = {
    {Module::Palso, 621}, {Module::Palso, 622}, {Module::Palso, 623}, {Module::Palso, 624}};
constexpr Message LedgerDifferenceList{Module::Palso, 625};
constexpr Message PostChequeDifferences{Module::Palso, 441};
constexpr Message BankCodeTitle{Module::Palso, 424};
constexpr Message BankLookup{Module::Palso, 628};
constexpr Message DescriptionTitle{Module::Vorelk, 201};
constexpr Message PostBankDifferences{Module::Palso, 438};
constexpr Message BankListCaption{Module::Palso, 629};
constexpr Message BankWindowCaption{Module::Palso, 957};

// The text is fetched at the call, which is why the lookups below are built while a form is being
// constructed and not kept as constants.
QString Text(Message message)
{
    return core::MesajGetir(message);
}

CodeLookup AccountLookup()
{
    // The values are positional: table, key column and title, display column and title, caption.
    // All six are strings, so a swapped pair would still compile. The further columns are left out
    // and stay empty.
    return {QStringLiteral("MUPLAN"), QStringLiteral("HESAP_KODU"), Text(AccountCodeTitle),
            QStringLiteral("HS_ADI"), Text(AccountNameTitle),       Text(AccountingLookup)};
}

// Program 15.
class TfrmCariFarkList : public TFarkListeFrm {
public:
    // The base constructor has already built the query group and emptied the list of checked
    // fields, so the fields added here are the ones OK checks first, in this order: customer
    // codes, then accounting codes.
    TfrmCariFarkList() : TFarkListeFrm(15, AccountLookup())
    {
        setWindowTitle(QStringLiteral("Cari-Muhasebe Fark Listesi"));
        platform::ui::SetComponentTag(*this, 939);
        const CodeLookup customers{QStringLiteral("CASABIT"),   QStringLiteral("CARI_KOD"), Text(CustomerCodeTitle),
                                   QStringLiteral("CARI_ISIM"), Text(CustomerNameTitle),    Text(CustomerLookup)};
        // The check uses the same table and key column as the lookup, so a code is compared in
        // full. A typed beginning of a code is refused unless it is a code itself.
        const auto customer = [this](const QString& code) {
            return CodeExists(QStringLiteral("CASABIT"), QStringLiteral("CARI_KOD"), code);
        };
        const auto account = [this](const QString& code) { return AccountExists(code); };
        QFormLayout& layout = *QueryLayout();
        cariKod1_ =
            AddCodeField(layout, QStringLiteral("Cari Kodu"), 941, "CariKod1", "CariKod1Rhb", customers, customer);
        // The second field of a pair has no label, so it gets an empty caption cell and the tag 0
        // is not used.
        cariKod2_ = AddCodeField(layout, QString(), 0, "CariKod2", "CariKod2Rhb", customers, customer);
        muhKod1_ = AddCodeField(layout, QStringLiteral("Cari Muhasebe Kodu"), 943, "MuhKod1", "MuhKod1Rhb",
                                AccountLookup(), account);
        muhKod2_ = AddCodeField(layout, QString(), 0, "MuhKod2", "MuhKod2Rhb", AccountLookup(), account);
    }

protected:
    QString ConfirmationText() const override { return Text(PostCustomerDifferences); }
    QString ReportCaption() const override { return Text(CustomerListCaption); }
    DifferenceList List() const override
    {
        // The four texts are passed by position, the customer pair before the accounting pair. A
        // field left blank goes on as an empty text, since a blank one passes its check.
        return CustomerList({cariKod1_->text().trimmed(), cariKod2_->text().trimmed(), muhKod1_->text().trimmed(),
                             muhKod2_->text().trimmed()});
    }

private:
    TFarkKodEdit* cariKod1_;
    TFarkKodEdit* cariKod2_;
    TFarkKodEdit* muhKod1_;
    TFarkKodEdit* muhKod2_;
};

// Program 16: its lookups carry fixed texts.
CodeLookup StockAccountLookup()
{
    // Reads the same table and columns as AccountLookup; only the titles differ in being fixed
    // texts and not messages.
    return {QStringLiteral("MUPLAN"), QStringLiteral("HESAP_KODU"), QStringLiteral("Hesap Kodu"),
            QStringLiteral("HS_ADI"), QStringLiteral("Hesap Adı"),  QStringLiteral("Muhasebe Rehberi")};
}

class TfrmStokFarkList : public TFarkListeFrm {
public:
    TfrmStokFarkList() : TFarkListeFrm(16, StockAccountLookup())
    {
        setWindowTitle(QStringLiteral("Stok-Muhasebe Fark Listesi"));
        platform::ui::SetComponentTag(*this, 945);
        const CodeLookup stock{QStringLiteral("STSABIT"),  QStringLiteral("STOK_KODU"), Text(StockCodeTitle),
                               QStringLiteral("STOK_ADI"), Text(StockNameTitle),        Text(StockLookup)};
        // The sales account takes the display column, and the two purchase accounts and the branch
        // follow as further columns. These are the three that CodeLookup is meant to carry at
        // most.
        const CodeLookup details{QStringLiteral("STMUHDETAY"),
                                 QStringLiteral("MUH_DETAYKOD"),
                                 Text(DetailCodeTitle),
                                 QStringLiteral("SATIS_HESABI"),
                                 Text(SalesAccountTitle),
                                 Text(DetailLookup),
                                 {{QStringLiteral("ALIS_IADE_HESABI"), Text(PurchaseReturnTitle)},
                                  {QStringLiteral("ALIS_HESABI"), Text(PurchaseAccountTitle)},
                                  {QStringLiteral("SUBE_KODU"), Text(BranchCodeTitle)}}};
        const CodeLookup groups{QStringLiteral("MALIGRUP"),  QStringLiteral("Grupkod"),
                                QStringLiteral("Grup Kodu"), QStringLiteral("Isim"),
                                QStringLiteral("İsim"),      QStringLiteral("Mali Grup Rehberi")};
        const auto item = [this](const QString& code) {
            return CodeExists(QStringLiteral("STSABIT"), QStringLiteral("STOK_KODU"), code);
        };
        // Detail codes need a check of their own: they are numbers, 0 is accepted, and the row
        // must also match the branch value of the session, which CodeExists cannot express.
        const auto detail = [this](const QString& code) { return DetailExists(code); };
        const auto group = [this](const QString& code) {
            return CodeExists(QStringLiteral("MALIGRUP"), QStringLiteral("GRUPKOD"), code);
        };
        QFormLayout& layout = *QueryLayout();
        stokKod1_ = AddCodeField(layout, QStringLiteral("Stok Kodu"), 947, "StokKod1", "StokKod1Rhb", stock, item);
        stokKod2_ = AddCodeField(layout, QString(), 0, "StokKod2", "StokKod2Rhb", stock, item);
        muhDetayKod1_ = AddCodeField(layout, QStringLiteral("Muhasebe Detay Kodu"), 949, "MuhDetayKod1",
                                     "MuhDetayKod1Rhb", details, detail);
        muhDetayKod2_ = AddCodeField(layout, QString(), 0, "MuhDetayKod2", "MuhDetayKod2Rhb", details, detail);
        // Both fields start at 0, which DetailExists accepts without a query, so an untouched form
        // sets no detail bound. Blanking a field comes to the same, because List turns an empty
        // text into 0.
        muhDetayKod1_->setText(QStringLiteral("0"));
        muhDetayKod2_->setText(QStringLiteral("0"));
        malGrupKod1_ =
            AddCodeField(layout, QStringLiteral("Mali Grup Kodu"), 951, "MalGrupKod1", "MalGrupKod1Rhb", groups, group);
        malGrupKod2_ = AddCodeField(layout, QString(), 0, "MalGrupKod2", "MalGrupKod2Rhb", groups, group);
    }

protected:
    QString ConfirmationText() const override { return Text(PostStockDifferences); }
    QString ReportCaption() const override { return Text(StockListCaption); }
    DifferenceList List() const override
    {
        // On OK a detail text that is not blank has already passed DetailExists, so toInt cannot
        // fail on it here: "12" gives 12 and a blank field gives 0. Called before those checks, a
        // text such as "12a" would silently become 0.
        return StockList({stokKod1_->text().trimmed(), stokKod2_->text().trimmed(),
                          muhDetayKod1_->text().trimmed().toInt(), muhDetayKod2_->text().trimmed().toInt(),
                          malGrupKod1_->text().trimmed(), malGrupKod2_->text().trimmed()});
    }

private:
    // A detail code is a number; 0 or less means no bound. It must exist in the session's record scope.
    bool DetailExists(const QString& text)
    {
        // toInt reports failure for text that is not a whole number or does not fit an int, so
        // "12a" is refused before a statement is built. Only the converted number goes into the
        // SQL, and it therefore needs no quoting.
        bool number = false;
        const int code = text.toInt(&number);
        if (!number)
            return false;
        // Such a value is never looked up: 0 and -3 both pass, whether or not a row with that code
        // exists.
        if (code <= 0)
            return true;
        // Without a session the branch value falls back to 0, so the check still runs, against the
        // rows of branch 0.
        const auto* session = core::CurrentSession();
        data::TXQuery& query = CheckQuery();
        // Runs on the query that follows the compared company, like the other code checks, so a
        // code is sought where the list will read.
        query.RecSQL(QStringLiteral("SELECT * FROM STMUHDETAY WHERE SUBE_KODU=") +
                     (session ? session->GetValue() : QStringLiteral("0")) + QStringLiteral(" AND MUH_DETAYKOD = ") +
                     QString::number(code));
        return !query.Eof();
    }

    TFarkKodEdit* stokKod1_;
    TFarkKodEdit* stokKod2_;
    TFarkKodEdit* muhDetayKod1_;
    TFarkKodEdit* muhDetayKod2_;
    TFarkKodEdit* malGrupKod1_;
    TFarkKodEdit* malGrupKod2_;
};

// Program 17: one of the four portfolios.
class TfrmCekSenList : public TFarkListeFrm {
public:
    // This form adds no code fields, so the first check loop of OK has nothing to go through and
    // the portfolio is checked by CheckOwnInputs alone.
    TfrmCekSenList() : TFarkListeFrm(17, AccountLookup())
    {
        setWindowTitle(QStringLiteral("Çek/Senet-Muhasebe Fark Listesi"));
        platform::ui::SetComponentTag(*this, 953);
        modul_ = new QComboBox(QueryGroup());
        modul_->setObjectName(QStringLiteral("Modul"));
        for (const Message& item : PortfolioItems)
            modul_->addItem(Text(item));
        // Adding the first item to an empty combo box makes it the current one. Setting -1 undoes
        // that, so the user must choose a portfolio and cannot start the first one by oversight.
        modul_->setCurrentIndex(-1);
        auto* modulLabel = new QLabel(QStringLiteral("Modül"), QueryGroup());
        modulLabel->setObjectName(QStringLiteral("Modul_L"));
        platform::ui::SetComponentTag(*modulLabel, 955);
        QueryLayout()->addRow(modulLabel, modul_);
    }

protected:
    QString ConfirmationText() const override { return Text(PostChequeDifferences); }
    QString ReportCaption() const override
    {
        // Needs a chosen portfolio, because the index goes straight into the array. OK calls
        // CheckOwnInputs before StartList asks for the caption. Index 2, for example, gives the
        // text of message 623, a hyphen and the text of message 625.
        return Text(PortfolioItems[modul_->currentIndex()]) + QLatin1Char('-') + Text(LedgerDifferenceList);
    }
    // Passes an index from 0 to 3 once CheckOwnInputs has let the form through; -1 would mean that
    // nothing was chosen.
    DifferenceList List() const override { return ChequeList(modul_->currentIndex()); }
    bool CheckOwnInputs() override
    {
        // The index is -1 until an item is chosen. Returning false makes OK stop without a
        // message, so the focus set below is what shows the user where input is needed.
        if (modul_->currentIndex() >= 0)
            return true;
        modul_->setFocus();
        return false;
    }

private:
    QComboBox* modul_;
};

// Program 18.
class TfrmBankaFarkList : public TFarkListeFrm {
public:
    TfrmBankaFarkList() : TFarkListeFrm(18, AccountLookup())
    {
        setWindowTitle(QStringLiteral("Banka-Muhasebe Fark Listesi"));
        platform::ui::SetComponentTag(*this, 957);
        InfoYaz(Text(BankWindowCaption));
        const CodeLookup banks{QStringLiteral("BNKHESSABIT"), QStringLiteral("VRNHESKODU"), Text(BankCodeTitle),
                               QStringLiteral("ACIKLAMA"),    Text(DescriptionTitle),       Text(BankLookup)};
        // Bank codes are checked against the key column the lookup offers, so a code picked there
        // also passes here as long as the compared company has it.
        const auto bank = [this](const QString& code) {
            return CodeExists(QStringLiteral("BNKHESSABIT"), QStringLiteral("VRNHESKODU"), code);
        };
        const auto account = [this](const QString& code) { return AccountExists(code); };
        QFormLayout& layout = *QueryLayout();
        // The order of these calls is the order of the checks on OK: the bank account pair first,
        // then the accounting pair, which is looked up in the account plan.
        hesapKod1_ =
            AddCodeField(layout, QStringLiteral("Banka Hesap Kodu"), 959, "HesapKod1", "BankaKod1Rhb", banks, bank);
        hesapKod2_ = AddCodeField(layout, QString(), 0, "HesapKod2", "BankaKod2Rhb", banks, bank);
        muhKod1_ = AddCodeField(layout, QStringLiteral("Hesap Muhasebe Kodu"), 961, "MuhKod1", "MuhKod1Rhb",
                                AccountLookup(), account);
        muhKod2_ = AddCodeField(layout, QString(), 0, "MuhKod2", "MuhKod2Rhb", AccountLookup(), account);
    }

protected:
    QString ConfirmationText() const override { return Text(PostBankDifferences); }
    QString ReportCaption() const override { return Text(BankListCaption); }
    DifferenceList List() const override
    {
        // The order must stay bank accounts, then accounting codes: the four values have one type,
        // and a swap would go unnoticed by the compiler.
        return BankList({hesapKod1_->text().trimmed(), hesapKod2_->text().trimmed(), muhKod1_->text().trimmed(),
                         muhKod2_->text().trimmed()});
    }

private:
    TFarkKodEdit* hesapKod1_;
    TFarkKodEdit* hesapKod2_;
    TFarkKodEdit* muhKod1_;
    TFarkKodEdit* muhKod2_;
};

} // namespace

// The form classes are local to this file, so other code opens them through these functions and
// gets a base class pointer. The prgNo given here goes to Create and is separate from the program
// number 15 that the form's constructor sets for the session.
forms::TVrnForm* OpenCustomerDifferenceList(forms::TBasGFrmDM* owner, int prgNo)
{
    return forms::TBasisVrnForm::Create<TfrmCariFarkList>(owner, 24, prgNo);
}

forms::TVrnForm* OpenStockDifferenceList(forms::TBasGFrmDM* owner, int prgNo)
{
    return forms::TBasisVrnForm::Create<TfrmStokFarkList>(owner, 24, prgNo);
}

forms::TVrnForm* OpenChequeDifferenceList(forms::TBasGFrmDM* owner, int prgNo)
{
    return forms::TBasisVrnForm::Create<TfrmCekSenList>(owner, 24, prgNo);
}

// The program number 18 comes from the form's constructor, not from prgNo.
forms::TVrnForm* OpenBankDifferenceList(forms::TBasGFrmDM* owner, int prgNo)
{
    return forms::TBasisVrnForm::Create<TfrmBankaFarkList>(owner, 24, prgNo);
}

} // namespace yearend
