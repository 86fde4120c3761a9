#include "family/receipt_library.h"

#include "core/family_entries.h"
#include "core/messages.h"
#include "core/sql_template.h"
#include "data/query.h"
#include "family/design_pages.h"
#include "messaging/receipt_print.h"
#include "platform/library.h"

namespace family {

namespace {

constexpr core::Message ReceiptTitle{core::Module::Kasa, 2714};

} // namespace

void RegisterReceiptLibrary()
{
    platform::Library library(core::KasaDizaynLibrary);
    library.Add(core::TahsilatMakbuzBasimEntry, [](core::DataGlobalRef, std::int32_t, std::int32_t,
                                                   const QString& selection, std::int32_t, std::int32_t, std::int32_t) {
        data::TXQuery head;
        head.RecSQL(core::Sql("SELECT BELGE_NO, CARI_KOD, TARIH FROM TAHSILAT WHERE {selection} ORDER BY INCKEYNO",
                              {{"selection", selection}}));
        const QString documentNo = head.Eof() ? QString() : head.FieldByName(QStringLiteral("BELGE_NO")).AsString();
        const QString customer = head.Eof() ? QString() : head.FieldByName(QStringLiteral("CARI_KOD")).AsString();
        const platform::TDateTime date =
            head.Eof() ? platform::TDateTime() : head.FieldByName(QStringLiteral("TARIH")).AsDateTime();
        const QString title = core::MesajGetir(ReceiptTitle) + QLatin1Char(' ') + documentNo;
        PrintPage(messaging::TahsilatMakbuzSayfasi(title, documentNo, customer, date, selection), title);
    });
    // A design renders the standard page under its name; designs made with a design editor do not exist here.
    library.Add(core::KasaEPostaBasimEntry, [](core::DataGlobalRef, std::int32_t, const void* receipt, std::int32_t,
                                               std::int32_t design, QString& html) {
        const auto& key = *static_cast<const messaging::TTahsilatBasim*>(receipt);
        html = messaging::TahsilatMakbuzSayfasi(
            DesignName(design), messaging::ShortStringText(key.BELGE_NO.data()),
            messaging::ShortStringText(key.CARI_KOD.data()), platform::TDateTime(key.TARIH),
            messaging::TahsilatSecimi(messaging::ShortStringText(key.ENTEGREFKEY.data())));
    });
    library.Add(core::VorelkDLLCanUnLoadEntry, [] { return true; });
    platform::RegisterLibrary(std::move(library));
}

} // namespace family
