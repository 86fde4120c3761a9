/*
 * Derives the transfer's fiscal years and checks entered dates against them. The year number comes
 * from TransferYear, YearEnd turns it into a closing day using the start month from the accounting
 * parameters, and CurrentCompanyYear pairs two such days into a range. The refusal functions test
 * dates against that range and return a message, or an empty text when the date is acceptable.
 * Nothing is kept here between calls.
 */
#include "transfer/base/transfer_date.h"

#include "transfer/base/company_context.h"

#include "core/localization.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "data/query.h"
#include "data/query_cache.h"
#include "erp/data_shortcuts.h"
#include "forms/mask_edit.h"
#include "platform/date_text.h"
#include "platform/format_settings.h"
#include "platform/text_format.h"

namespace transfer {

using core::Message;
using core::Module;

namespace {

constexpr Message BaseDateOutsideYear{Module::Palso, 1900};
constexpr Message BaseDateNotBeforeTransfer{Module::Palso, 1901};
constexpr Message DateOutsideYear{Module::Palso, 1902};
constexpr Message TransferDateOutsideNewYear{Module::Palso, 1914};

// The year whose end is the default transfer date: the stored transfer year, else the session's company year.
int TransferYear()
{
    if (const int stored = PalsoYilOku(); stored > 0)
        return stored;
    const auto* session = core::CurrentSession();
    return session ? session->SirketYili() : 0;
}

// The last day of the fiscal year that ends in Year.
platform::TDateTime YearEnd(int Year)
{
    using core::LocalizationConvert;
    const QString year = QString::number(Year);
    platform::TDateTime date = LocalizationConvert::GetLastDayDateOfYear(
        LocalizationConvert::EnCodeToLocalDate(year, QStringLiteral("1"), QStringLiteral("1")));
    // BASAY is the month in which the fiscal year starts; absent parameters, an empty value and
    // "0" count as January. For Year 2024, month 1 keeps 31 December 2024, while month 4 gives 1
    // April 2024 less one day, 31 March 2024.
    QString month;
    if (auto* parameters = erp::GetCachedPrmQuery(data::PRM_MUHASEBE, nullptr, false, -1))
        month = parameters->FieldByName(QStringLiteral("BASAY")).AsString();
    if (month.isEmpty() || month == QLatin1String("0"))
        month = QStringLiteral("1");
    if (month != QLatin1String("1"))
        date = LocalizationConvert::EnCodeToLocalDate(year, month, QStringLiteral("1")).AddDays(-1);
    return date;
}

QString Text(platform::TDateTime date)
{
    return platform::DateToStr(date);
}

} // namespace

QString PalsoTarihi()
{
    return platform::DateTimeToStr(YearEnd(TransferYear()));
}

CompanyYear CurrentCompanyYear()
{
    const int year = TransferYear();
    // The first day is the day after the previous year's end, so consecutive years meet without a
    // gap: with start month 4, year 2024 runs from 1 April 2023 to 31 March 2024.
    return {YearEnd(year - 1).AddDays(1), YearEnd(year)};
}

forms::TVrnMaskEdit* TransferDateEdit(QWidget* parent, const QString& name)
{
    // The parent given here owns the edit, as usual in Qt.
    auto* edit = new forms::TVrnMaskEdit(parent);
    edit->setObjectName(name);
    edit->SetEditMask(QStringLiteral("!99/99/00;1;_"));
    forms::UseSessionDateMask(*edit);
    edit->SetAllowNullDate(false);
    edit->SetCompletesDate(false);
    return edit;
}

std::optional<platform::TDateTime> EditDate(const forms::TVrnMaskEdit& edit)
{
    // Text that is not a complete date gives an empty result instead of an exception.
    return platform::TryStrToDate(edit.text().trimmed(), platform::FormatSettings());
}

QString BaseDateRefusal(platform::TDateTime base, std::optional<platform::TDateTime> transferDate)
{
    const CompanyYear year = CurrentCompanyYear();
    if (!year.Holds(base))
        return platform::Format(core::MesajGetir(BaseDateOutsideYear), {Text(base), Text(year.first), Text(year.last)});
    // Equal dates are refused too. Without a transfer date, this check and the next are skipped.
    if (transferDate && !(base < *transferDate))
        return platform::Format(core::MesajGetir(BaseDateNotBeforeTransfer), {Text(base), Text(*transferDate)});
    // What is carried is dated in the new company's year, the year after the current one.
    if (const CompanyYear next{year.last.AddDays(1), YearEnd(TransferYear() + 1)};
        transferDate && !next.Holds(*transferDate))
        return platform::Format(core::MesajGetir(TransferDateOutsideNewYear),
                                {Text(*transferDate), Text(next.first), Text(next.last)});
    // With calendar year 2024 and base 30 June 2024, a transfer on 15 December 2024 passes the
    // order check but fails the new year's range; 15 January 2025 passes both.
    return {};
}

QString CompanyDateRefusal(platform::TDateTime date)
{
    if (const CompanyYear year = CurrentCompanyYear(); !year.Holds(date))
        return platform::Format(core::MesajGetir(DateOutsideYear), {Text(date), Text(year.first), Text(year.last)});
    return {};
}

} // namespace transfer
