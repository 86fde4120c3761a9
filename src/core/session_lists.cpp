#include "core/session_lists.h"

#include "core/family_entries.h"
#include "core/helper_library.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/text_codec.h"
#include "platform/dispatch.h"
#include "platform/library.h"

namespace core {

namespace {

const QString Marker = QStringLiteral("#ZXB#");
const QString KernelLibrary = QStringLiteral("ZXBExec.DLL");
constexpr platform::Entry<std::shared_ptr<platform::DispatchObject>(DataGlobalRef)> CurrentKernelEntry{"CurrentKernel"};

[[noreturn]] void IndexError(int index)
{
    throw platform::Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
}

} // namespace

void TIslemHesKodlari::Add(const TIslemHesKodRec& Rec)
{
    FList.push_back({Rec.IslemTipi.left(8), Rec.KaynakMuhKod.left(35), Rec.HedefMuhKod.left(35)});
}

const TIslemHesKodRec& TIslemHesKodlari::get_Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        IndexError(Index);
    return FList[static_cast<std::size_t>(Index)];
}

TZXBPrgObj::~TZXBPrgObj() = default;

void TZXBPrgObj::Add(const TZXBProgramlari& Rec)
{
    TZXBProgramlari copy = Rec;
    copy.GrupAdi.truncate(50);
    copy.NesneKod.truncate(8);
    copy.Baslik.truncate(50);
    FList.push_back(std::move(copy));
}

const TZXBProgramlari& TZXBPrgObj::get_Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        IndexError(Index);
    return FList[static_cast<std::size_t>(Index)];
}

std::shared_ptr<platform::DispatchObject> TZXBPrgObj::OpenKernel()
{
    const TBasisClass* session = CurrentSession();
    const QString folder = session ? session->OrtakProgDir() : QString();
    if (FRefCount == 0 && !FDLLHandle) {
        FDLLHandle = LoadDLL(folder + KernelLibrary);
        if (!FDLLHandle)
            RaiseWarning(folder + QStringLiteral("ZXBExec.DLL dosyası okunamadı"));
    }
    ++FRefCount;
    return CallDLLEntry(FDLLHandle, FDLLHandle->Get(CurrentKernelEntry), GetDataGlobal());
}

void TZXBPrgObj::CloseKernel(std::shared_ptr<platform::DispatchObject>& Kernel)
{
    Kernel.reset();
    --FRefCount;
    if (FRefCount <= 0 && FDLLHandle) {
        FRefCount = 0;
        FreeHelperDLL(FDLLHandle);
        FDLLHandle.reset();
    }
}

platform::Variant TZXBPrgObj::NewCurrentCompany(platform::DispatchObject& Kernel)
{
    return Kernel.Call(QStringLiteral("GetCompany"), {ZXBSirketAdi, OrtakKulAdi, OrtakKulSifre});
}

void ZXBCodingText(QString& Text, bool Encode, std::int32_t Key, bool Force)
{
    if (Text.trimmed().isEmpty())
        return;
    QString text = Text;
    if (!Encode) {
        if (text.startsWith(Marker))
            text.remove(0, Marker.size());
        else if (!Force)
            return;
    }
    const QByteArray result = CodingText(text.toLatin1(), Encode, static_cast<std::uint32_t>(Key));
    Text = Encode ? Marker + QString::fromLatin1(result) : QString::fromLatin1(result);
}

} // namespace core
