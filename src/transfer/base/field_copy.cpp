/*
 * Copies a record between two open queries by field position and turns a failure into a log entry
 * and a question to the user. The position of the field being copied is kept outside the try
 * block, so that the handler can name the field that failed.
 */
#include "transfer/base/field_copy.h"

#include "transfer/base/ascii_upper.h"

#include "core/messages.h"
#include "data/query.h"
#include "platform/exceptions.h"

namespace transfer {

using core::Message;
using core::Module;

namespace {

constexpr Message CopyFailed{Module::Vorelk, 4068};
constexpr Message GoOnQuestion{Module::Vorelk, 603};
// Any answer other than these two lets the run go on.
constexpr int AnswerNo = 7;
constexpr int AnswerCancel = 2;

// Identity columns that the server fills; a voucher line table keeps its own line numbers.
bool IsIdentityColumn(const QString& name, const QString& targetTable)
{
    static const QStringList always = {QStringLiteral("INCKEYNO"), QStringLiteral("INC_KEY_NUMBER"),
                                       QStringLiteral("AID")};
    if (always.contains(name))
        return true;
    // SIRA_NO is skipped for other tables but copied into DEKOTRA, whatever the letter case of the
    // target's name.
    return name == QLatin1String("SIRA_NO") && AsciiUpper(targetTable) != QLatin1String("DEKOTRA");
}

} // namespace

QString MasterAlanDegerleri(const data::TXQuery& Q)
{
    QString text;
    for (const QString& name : Q.MasterFields()) {
        if (name.trimmed().isEmpty())
            continue;
        text += QLatin1Char(' ') + name + QLatin1Char('=') + Q.FieldByName(name.trimmed()).DisplayText();
    }
    return text;
}

void FieldCopy(data::TXQuery& SourceQ, data::TXQuery& TargetQ, bool Kayit, bool Insert, const ErrorLog& HataYaz)
{
    // -1 means that no field is being copied, so a failure while opening or posting the record
    // names none.
    int index = -1;
    try {
        if (Insert)
            TargetQ.Insert();
        else
            TargetQ.Edit();
        const bool msSql = SourceQ.DataBaseType() == core::TDataBaseType::dtMsSQL;
        for (index = 0; index < SourceQ.FieldCount(); ++index) {
            if (index >= TargetQ.FieldCount())
                continue;
            const auto& source = SourceQ.Fields(index);
            auto& target = TargetQ.Fields(index);
            // Both queries must list their fields in the same order: with source A, B, C and
            // target A, C, position 1 pairs B with C and is skipped, and position 2 has no
            // partner, so C is not copied.
            if (source.FullName() != target.FullName())
                continue;
            if (source.AsVariant() == target.AsVariant())
                continue;
            if (msSql && IsIdentityColumn(source.FieldName(), TargetQ.TableName()))
                continue;
            target.SetAsVariant(source.AsVariant());
        }
        index = -1;
        // Without Kayit the record stays open, for the caller to complete and post.
        if (Kayit)
            TargetQ.Post();
    } catch (const platform::Exception& failure) {
        QString text = core::MesajGetir(CopyFailed) + core::MesajGetir(GoOnQuestion) + QLatin1Char('\n');
        if (index >= 0 && index < SourceQ.FieldCount()) {
            const auto& source = SourceQ.Fields(index);
            text += QStringLiteral("Alan : ") + source.FullName() + QStringLiteral("\nDegeri : ") + source.AsString() +
                    QLatin1Char('\n');
        }
        text += QStringLiteral("Hata : ") + failure.Message();
        const int answer = core::ShowVorelkMesaj(text, core::MessageKind::Question);
        // Logged before the answer is acted on, so a stopped run leaves its entry too. When the
        // user goes on, the call returns normally, but the remaining fields are not copied and the
        // record is not posted here.
        HataYaz(MasterAlanDegerleri(TargetQ) + QLatin1Char(' ') + failure.Message());
        if (answer == AnswerNo || answer == AnswerCancel)
            throw platform::EAbort();
    }
}

} // namespace transfer
