/*
 * Provides the shared half of the difference lists' input forms. The constructor lays out a query
 * group and an accounting group, and a derived form then adds its own inputs to the first. Codes
 * are checked on leaving a field and again on OK, through one query that follows the compared
 * company as it is typed. OK goes from the company to the codes, the list's other inputs, the
 * rounding accounts and the question, and stops at the first that fails. Only then are the inputs
 * gathered and the list started in a report window with its own worker.
 */
#include "yearend/difference_form.h"

#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "data/query_text.h"
#include "forms/basis_form.h"
#include "forms/lookup_button.h"
#include "platform/exceptions.h"
#include "platform/ui/control_properties.h"
#include "transfer/base/company_context.h"
#include "transfer/base/company_writer.h"
#include "yearend/difference_report.h"
#include "yearend/difference_voucher.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace yearend {

using core::Message;
using core::Module;

namespace {

constexpr core::Message PageWord{core::Module::Palso, 1911};

constexpr Message PostDifferences{Module::Palso, 437};
constexpr Message GoOn{Module::Vorelk, 1427};
constexpr int QueryGroupTag = 929;
constexpr int LedgerGroupTag = 931;
constexpr int RoundingDebitTag = 933;
constexpr int RoundingCreditTag = 935;
constexpr int PostTag = 937;

} // namespace

// Blank text passes without a call of check_, so a caller that requires a code must test for
// emptiness itself, as OkBtnClick does for the rounding accounts.
bool TFarkKodEdit::Check() const
{
    const QString code = text().trimmed();
    return code.isEmpty() || check_(code);
}

void TFarkKodEdit::LeaveControl()
{
    if (!Check())
        platform::Abort();
}

TFarkListeFrm::TFarkListeFrm(int program, const CodeLookup& accountLookup)
    : program_(program), accountLookup_(accountLookup)
{
    queryGroup_ = new QGroupBox(QStringLiteral("Ön Sorgu"), KisitGrp());
    queryGroup_->setObjectName(QStringLiteral("OnSorguGrp"));
    platform::ui::SetComponentTag(*queryGroup_, QueryGroupTag);
    queryLayout_ = new QFormLayout(queryGroup_);
    OptionsLayout()->addWidget(queryGroup_);

    auto* ledger = new QGroupBox(QStringLiteral("Muhasabe Bilgileri"), KisitGrp());
    ledger->setObjectName(QStringLiteral("MuhasebeGrp"));
    platform::ui::SetComponentTag(*ledger, LedgerGroupTag);
    auto* ledgerLayout = new QFormLayout(ledger);
    OptionsLayout()->addWidget(ledger);
    // The check runs later, on leaving the field or on OK, so it uses the company typed by then
    // and not the one at construction.
    const auto account = [this](const QString& code) { return AccountExists(code); };
    yuvBorcHesKod_ = AddCodeField(*ledgerLayout, QStringLiteral("Yuvarlama Borç Hesap Kodu"), RoundingDebitTag,
                                  "YuvBorcHesKod", "YuvBorcHesRhb", accountLookup_, account);
    yuvAlacHesKod_ = AddCodeField(*ledgerLayout, QStringLiteral("Yuvarlama Alacak Hesap Kodu"), RoundingCreditTag,
                                  "YuvAlacHesKod", "YuvAlacHesRhb", accountLookup_, account);
    // The list's own fields are checked first; the rounding accounts come last.
    codeFields_.clear();
    cbKayGec_ = new QCheckBox(QStringLiteral("Kayıtlara Geçsin"), ledger);
    cbKayGec_->setObjectName(QStringLiteral("cbKayGec"));
    platform::ui::SetComponentTag(*cbKayGec_, PostTag);
    ledgerLayout->addRow(cbKayGec_);
}

bool TFarkListeFrm::KayGec() const
{
    return cbKayGec_->isChecked();
}

TFarkKodEdit* TFarkListeFrm::AddCodeField(QFormLayout& layout, const QString& label, int labelTag, const char* name,
                                          const char* buttonName, const CodeLookup& lookup,
                                          std::function<bool(const QString&)> check)
{
    QWidget* parent = layout.parentWidget();
    auto* edit = new TFarkKodEdit(parent, std::move(check));
    edit->setObjectName(QLatin1String(name));

    auto* button = new forms::TRehberBtn(parent);
    button->setObjectName(QLatin1String(buttonName));
    button->LUTableName = lookup.table;
    button->LUFieldName[0] = lookup.keyColumn;
    button->LUDisStr[0] = lookup.keyTitle;
    button->LUFieldName[1] = lookup.displayColumn;
    button->LUDisStr[1] = lookup.displayTitle;
    // Slots 0 and 1 hold the key and the display column, so the further columns start at slot 2:
    // three of them go to slots 2, 3 and 4. Columns for which the array has no slot are left out.
    for (std::size_t extra = 0; extra < lookup.moreColumns.size() && extra + 2 < button->LUFieldName.size(); ++extra) {
        button->LUFieldName[extra + 2] = lookup.moreColumns[extra].first;
        button->LUDisStr[extra + 2] = lookup.moreColumns[extra].second;
    }
    button->SetLUFormCaption(lookup.caption);
    button->LUCustomEdit = edit;

    auto* row = new QHBoxLayout;
    row->addWidget(edit);
    row->addWidget(button);
    if (label.isEmpty()) {
        layout.addRow(QString(), row);
    } else {
        auto* caption = new QLabel(label, parent);
        caption->setObjectName(QLatin1String(name) + QLatin1String("_L"));
        platform::ui::SetComponentTag(*caption, labelTag);
        layout.addRow(caption, row);
    }
    codeFields_.push_back(edit);
    return edit;
}

data::TXQuery& TFarkListeFrm::CheckQuery()
{
    // Codes are checked in the company typed as the compared one, once it is a listed company.
    const QString typed = PalsoSirket()->text().trimmed().toUpper();
    // The query is set up anew only when the text changes, and the text is remembered even if it
    // names no listed company. Without the else branch the query would stay on the company typed
    // before, and codes would be checked there.
    if (typed != checkCompany_) {
        checkCompany_ = typed;
        if (const auto company = transfer::TargetCompany::Listed(typed))
            company->TargetQAyarla(tmpQ_);
        else
            tmpQ_.SwitchMultiLogin(QString());
    }
    return tmpQ_;
}

// The table and column names go into the statement as they stand, so callers pass fixed names;
// only the code goes through Trnk. The result stays in the shared query until the next check
// replaces it.
bool TFarkListeFrm::CodeExists(const QString& table, const QString& keyColumn, const QString& code)
{
    data::TXQuery& query = CheckQuery();
    query.RecSQL(data::SQLWithNoLock(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + keyColumn +
                                     QStringLiteral(" = ") + core::Trnk(code)));
    return !query.Eof();
}

bool TFarkListeFrm::AccountExists(const QString& code)
{
    return CodeExists(QStringLiteral("MUPLAN"), QStringLiteral("HESAP_KODU"), code);
}

void TFarkListeFrm::FormCreate()
{
    TPzvOnSorFrm::FormCreate();
    basAy_ = BasAyGetir();
    CheckQuery();
}

bool TFarkListeFrm::event(QEvent* event)
{
    // The session is not this form's own, so its program number is set again whenever the window
    // becomes active. The event still goes on to the base class.
    if (event->type() == QEvent::WindowActivate)
        if (auto* session = core::CurrentSession())
            session->SetVorelk_Program(static_cast<std::int16_t>(program_));
    return TPzvOnSorFrm::event(event);
}

void TFarkListeFrm::OkBtnClick()
{
    if (!PalsoSirketKontrol(true))
        platform::Abort();
    // A code that passed when its field was left may not exist in a company typed afterwards, so
    // the codes are checked again here, after the company itself.
    for (TFarkKodEdit* field : codeFields_)
        if (!field->Check()) {
            field->setFocus();
            return;
        }
    if (!CheckOwnInputs())
        return;
    // With posting on, both rounding accounts are required; with it off, an empty one passes but a
    // typed one must still exist.
    for (TFarkKodEdit* field : {yuvBorcHesKod_, yuvAlacHesKod_})
        if ((KayGec() && field->text().trimmed().isEmpty()) || !field->Check()) {
            field->setFocus();
            return;
        }
    if (KayGec()) {
        const QString question = core::MesajGetir(PostDifferences) + QStringLiteral("\r\n") + ConfirmationText() +
                                 QStringLiteral("\r\n") + core::MesajGetir(GoOn);
        if (core::ShowVorelkMesaj(question, core::MessageKind::Question) != core::AnswerYes)
            return;
    }
    StartList();
}

void TFarkListeFrm::StartList()
{
    DifferenceRunOptions options;
    options.basAy = basAy_;
    options.kayGec = KayGec();
    options.yuvBorcHesKod = YuvBorcHesKod();
    options.yuvAlacakHesKod = YuvAlacHesKod();
    DifferenceList list = List();
    // A list that posts its differences writes the target: it is the target's only writer until its worker ends.
    const auto writer = std::make_shared<std::unique_ptr<transfer::CompanyWriter>>();
    // The company is claimed before the window is created, so a busy target leaves a message and
    // no empty window. Without posting, the inner pointer stays empty and nothing is claimed.
    if (options.kayGec) {
        try {
            *writer = std::make_unique<transfer::CompanyWriter>(Target().Name(), windowTitle());
        } catch (const transfer::ECompanyBusy& busy) {
            ShowBusy(busy.Message());
            return;
        }
    }

    auto* window = forms::TBasisVrnForm::Create<reports::TRaporForm>(nullptr, -1, -1);
    // The window, the saved book and the printed pages say which two companies the list compares.
    const QString companies = transfer::AktifSirket(true) + QStringLiteral(" - ") + Target().Name();
    window->setWindowTitle(ReportCaption() + QStringLiteral(": ") + companies);
    FarkRaporuHazirla(*window);
    reports::IRaporBook& book = window->RaporBook();
    book.SetTitle(window->windowTitle());
    book.SetSheetName(1, ReportCaption());
    // A list of a dozen columns: landscape, fitted to the page's width; its name, the companies, the date and
    // the page numbers on every page.
    book.SetPrintLandscape(true);
    book.SetPrintHeader(QStringLiteral("&L&B") + ReportCaption() + QStringLiteral("&B\n") + companies +
                        QStringLiteral("&R&D\n") + core::MesajGetir(PageWord) + QStringLiteral(" &P / &N"));
    const auto worker =
        reports::TRaporThread::Create<TDifferenceListThread>(false, window, Target(), std::move(list), options);
    // The worker may end before the connection is made, and its finished signal is then already
    // past; the isFinished check releases the writer in that case. If both paths run, the second
    // reset finds an empty pointer and does nothing.
    if (*writer) {
        connect(
            worker.get(), &QThread::finished, window, [writer] { writer->reset(); }, Qt::QueuedConnection);
        if (worker->isFinished())
            writer->reset();
    }
    // Nothing here waits for the worker, so the form's run is told as ended while the list may
    // still be filling.
    TellRunEnd(transfer::RunEnd::Finished);
}

} // namespace yearend
