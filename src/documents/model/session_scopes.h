// What a conversion changes of the session for the length of one step (the running module and program, the user
// name, the administrator flag), put back when the scope ends, whichever way it ends.
#pragma once

#include "core/modules.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "documents/lines/document.h"
#include "documents/lines/document_kinds.h"

#include <QString>
#include <cstdint>

namespace documents {

// The session runs the program of document kind Kind, when it runs the document engine's own module.
class BelgeProgramKapsami {
public:
    explicit BelgeProgramKapsami(TAltFat Kind) : session_(core::CurrentSession())
    {
        if (!session_)
            return;
        module_ = session_->Vorelk_Modul();
        program_ = session_->Vorelk_Program();
        if (module_ == static_cast<std::int16_t>(core::Module::Fatura))
            BelgeModulProgramAyarla(Kind);
    }
    ~BelgeProgramKapsami()
    {
        if (!session_)
            return;
        session_->SetVorelk_Modul(module_);
        session_->SetVorelk_Program(program_);
    }
    BelgeProgramKapsami(const BelgeProgramKapsami&) = delete;
    BelgeProgramKapsami& operator=(const BelgeProgramKapsami&) = delete;

private:
    core::TBasisClass* session_;
    std::int16_t module_ = 0;
    std::int16_t program_ = 0;
};

// The session writes under user name Name; nothing changes for an empty name.
class KullaniciAdiKapsami {
public:
    explicit KullaniciAdiKapsami(const QString& Name) : session_(core::CurrentSession())
    {
        if (!session_ || Name.isEmpty()) {
            session_ = nullptr;
            return;
        }
        saved_ = session_->Vorelk_User_Name();
        session_->SetVorelk_User_Name(Name);
    }
    ~KullaniciAdiKapsami()
    {
        if (session_)
            session_->SetVorelk_User_Name(saved_);
    }
    KullaniciAdiKapsami(const KullaniciAdiKapsami&) = delete;
    KullaniciAdiKapsami& operator=(const KullaniciAdiKapsami&) = delete;

private:
    core::TBasisClass* session_;
    QString saved_;
};

// The session counts as the administrator's.
class YoneticiKapsami {
public:
    YoneticiKapsami() : session_(core::CurrentSession())
    {
        if (!session_)
            return;
        saved_ = session_->AdminMi();
        session_->SetAdminMi(true);
    }
    ~YoneticiKapsami()
    {
        if (session_)
            session_->SetAdminMi(saved_);
    }
    YoneticiKapsami(const YoneticiKapsami&) = delete;
    YoneticiKapsami& operator=(const YoneticiKapsami&) = delete;

private:
    core::TBasisClass* session_;
    bool saved_ = false;
};

} // namespace documents
